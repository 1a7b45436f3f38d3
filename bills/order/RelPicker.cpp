/*
 * Builds the SQL text and bound values with which the related-bill picker lists, details and
 * searches source bills; no query runs here. RelSourceFor maps the form's type and the chosen kind
 * to a table and a condition, and BuildRelList wraps these into a complete select with filter,
 * flags and sort order. RelPropSql gives the rows below a chosen bill. GetRelSqlCon joins the date
 * range with the field conditions of GetRelFieldSql. Names joined into the text are checked as
 * identifiers where they come from the caller, while search texts travel as parameters.
 */
#include "bills/order/RelPicker.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/ui/Dialogs.h"

namespace {

// What narrows the list besides the bill type: the header's vendor, its customer, or a finished
// approval. None leaves the type as the only condition.
enum class Party { None, Vendor, Customer, Approved };

// Each piece ends in "And ", so it can only stand before another condition; billSource always adds
// the type test after it.
SqlPiece partyCondition(Party p, const QString& vender, const QString& customer)
{
    switch (p) {
    case Party::Vendor:
        return {QStringLiteral("Vender = ? And "), {vender}};
    case Party::Customer:
        return {QStringLiteral("Customer = ? And "), {customer}};
    case Party::Approved:
        return {QStringLiteral("AuthStatus = ? And "), {QStringLiteral("办理审结")}};
    case Party::None:
        break;
    }
    return {};
}

// Vendor with types 31 and 36 gives "Vender = ? And (OrderType = ? Or OrderType = ?)" with three
// values in that order. The parentheses keep the Or from undoing the vendor test; t2 of 0 means
// there is no second type.
RelSource billSource(const QString& table, Party p, long t1, long t2, long n, const QString& vender,
                     const QString& customer)
{
    RelSource s;
    s.ok = true;
    s.table = table;
    s.n = n;
    s.cond = partyCondition(p, vender, customer);
    s.cond.add(QStringLiteral("(OrderType = ?"), {qlonglong(t1)});
    if (t2 != 0)
        s.cond.add(QStringLiteral(" Or OrderType = ?"), {qlonglong(t2)});
    s.cond.add(QStringLiteral(")"));
    return s;
}

} // namespace

RelSource RelSourceFor(long orderType, long relOrderType, const QString& vender, const QString& customer,
                       const QString& tableRel)
{
    const QString order = QStringLiteral("JXC_Order");
    const QString iock = QStringLiteral("JXC_IOCK");
    RelSource s;
    auto bill = [&](const QString& table, Party p, long t1, long t2, long n) {
        s = billSource(table, p, t1, t2, n, vender, customer);
    };
    switch (orderType) {
    case 1:
        // Kinds 2 and 4 list the bills of every vendor and kind 9 only approved ones. Any other
        // kind falls back to type 5 bills of the header's vendor.
        if (relOrderType == 2 || relOrderType == 4)
            bill(order, Party::None, relOrderType, 0, relOrderType);
        else if (relOrderType == 9)
            bill(order, Party::Approved, 9, 0, 9);
        else
            bill(order, Party::Vendor, 5, 0, 5);
        break;
    case 2:
    case 48:
        bill(order, Party::Customer, 3, 0, 3);
        break;
    case 4:
    case 7:
        bill(order, Party::None, 7, 0, 7);
        break;
    case 5:
        if (relOrderType != 0)
            bill(order, Party::None, 4, 0, 4);
        else
            bill(order, Party::None, 7, 0, 7);
        break;
    case 31:
        if (relOrderType == 4)
            bill(order, Party::None, 4, 0, 1);
        else
            bill(order, Party::Vendor, 1, 0, 1);
        break;
    case 33:
        bill(iock, Party::Vendor, 31, 36, 31);
        break;
    case 41:
        bill(order, Party::Customer, 2, 0, 2);
        break;
    case 42:
        bill(iock, Party::Customer, 41, 44, 41);
        break;
    case 45:
        bill(iock, Party::Customer, 43, 0, 43);
        break;
    case 51: {
        // Only 6 and 11 are accepted as chosen; any other kind, 0 included, lists type 7.
        const long t = (relOrderType == 6 || relOrderType == 11) ? relOrderType : 7;
        bill(order, Party::None, t, 0, t);
        break;
    }
    case 71:
        if (relOrderType == 101) {
            bill(QStringLiteral("JXC_SQD"), Party::None, 101, 0, 101);
        } else {
            // Any kind but 101 is turned into 31 here, so that the caller gets back the kind that
            // is really listed.
            relOrderType = 31;
            bill(iock, Party::Vendor, 31, 0, 31);
        }
        break;
    case 81:
        bill(iock, Party::Customer, 41, 45, 41);
        break;
    case 101:
        bill(iock, Party::None, 31, 0, 31);
        break;
    // No condition is set for these two tables; BuildRelList writes their whole Where clause
    // itself.
    case 4702:
        s.ok = true;
        s.table = relOrderType == 4701 ? QStringLiteral("SC_JHD") : QStringLiteral("JXC_OrderCJB");
        s.n = 4701;
        break;
    case 4703:
    case 4704:
        s.ok = true;
        s.table = orderType == 4703 ? QStringLiteral("SC_YSD") : QStringLiteral("SC_JGD");
        // The customer argument carries the workshop for these types, as PrepareRelOrder fills it.
        s.cond = {QStringLiteral("SCCJ = ? "), {customer}};
        s.n = orderType == 4703 ? 0 : 4702;
        break;
    case -1:
        // This table name comes from the caller and goes into the statement as text, so anything
        // but a plain identifier leaves the source not ok.
        s.ok = db::IsSqlIdentifier(tableRel);
        s.table = tableRel;
        s.n = 0;
        break;
    default:
        break;
    }
    // Set after the switch because bill() replaces the whole of s.
    s.relOrderType = relOrderType;
    return s;
}

RelList BuildRelList(const RelListRequest& r)
{
    RelList out;
    const RelSource s = RelSourceFor(r.orderType, r.relOrderType, r.vender, r.customer, r.tableRel);
    out.relOrderType = s.relOrderType;
    // The caller's detail table and grid type are handed back unchanged unless a branch below sets
    // its own.
    out.tableProp = r.tablePropBefore;
    out.gridTypeProp = r.gridTypePropBefore;
    if (!s.ok)
        return out;
    out.ok = true;
    out.n = s.n;
    SqlPiece& sql = out.sql;
    const QString& t = s.table;
    // Tested before the table names, so that the record input form gets a plain select even on a
    // table that has its own branch. "Where 1=1" lets every later piece start with " And ".
    if (r.orderType == -1) {
        // The record input form's own table, whatever it is.
        sql.add(QStringLiteral("Select * From ") + t + QStringLiteral(" Where 1=1"));
    } else if (t == QLatin1String("JXC_Order")) {
        sql.add(QStringLiteral("Select * From JXC_Order Where FlagF=0 And "));
        sql.add(s.cond);
        out.tableProp = QStringLiteral("JXC_OrderCJB");
        out.gridTypeProp = 120;
    } else if (t == QLatin1String("JXC_IOCK")) {
        // Types 33 and 42 also list bills with nothing left to settle. The others need an open
        // amount: a total of 1000 less 600, 100 and an advance of 300 leaves 0, so that bill is
        // not shown.
        if (r.orderType == 33 || r.orderType == 42) {
            sql.add(QStringLiteral("Select *, (TotalPrice-YSFMoney-YTMoney) As WSFMoney From JXC_IOCK Where FlagF=0 And "));
        } else {
            sql.add(QStringLiteral("Select *, (TotalPrice-YSFMoney-YTMoney-YUSFK) As WSFMoney From JXC_IOCK "
                                   "Where (TotalPrice-YSFMoney-YTMoney-YUSFK)>0 And FlagF=0 And "));
        }
        sql.add(s.cond);
        out.tableProp = QStringLiteral("JXC_IOCKCJB");
        out.gridTypeProp = 120;
    } else if (t == QLatin1String("SC_JHD")) {
        sql.add(QStringLiteral("Select *, (JHAmount-YXDAmount) As BCAmount From SC_JHD Where (JHAmount-YXDAmount)>0 And FlagE=0"));
    } else if (t == QLatin1String("SC_YSD")) {
        sql.add(QStringLiteral("Select C.*, D.* From SC_YSD As C Inner Join SC_YSDetail As D On C.Code = D.BillCode "
                               "Where C.FlagF=0 And "));
        sql.add(s.cond);
        // In a join a column name may exist in both tables, so the conditions added further down
        // need this prefix.
        out.qualifier = QStringLiteral("C.");
    } else if (t == QLatin1String("SC_JGD")) {
        sql.add(QStringLiteral("Select * From SC_JGD Where FlagF=0 And "));
        sql.add(s.cond);
    } else if (t == QLatin1String("JXC_OrderCJB")) {
        // Lists single lines of type 2 bills that still have something open: Amount 10 with
        // YXDAmount 4 shows BCAmount 6.
        sql.add(QStringLiteral("Select C.*, M.OrderType, M.Code, M.OrderCaption, M.BillDate, M.Customer, M.CustomerCode, "
                               "C.Amount-C.YXDAmount As BCAmount From JXC_OrderCJB As C Inner Join JXC_Order As M "
                               "On C.BillCode=M.Code Where M.OrderType = ? And (C.Amount-C.YXDAmount)>0"),
                {qlonglong(2)});
        out.qualifier = QStringLiteral("M.");
    } else if (t == QLatin1String("JXC_SQD")) {
        sql.add(QStringLiteral("Select * From JXC_SQD Where FlagF=0 And "));
        sql.add(s.cond);
        out.tableProp = QStringLiteral("v_JXC_SQDetail");
        out.gridTypeProp = 37;
    } else {
        sql.add(QStringLiteral("Select * From ") + t + QStringLiteral(" Where 1=1"));
    }
    // The filter is placed after " And ", so it must start with a condition, as the result of
    // GetRelSqlCon does. An Or inside it needs its own parentheses.
    if (!r.filter.isEmpty()) {
        sql.add(QStringLiteral(" And "));
        sql.add(r.filter);
    }
    const QString& q = out.qualifier;
    if (r.yyCheck == 1)
        sql.add(QStringLiteral(" And ") + q + QStringLiteral("CheckFlag>0"));
    // FlagE and BillMan are tested only on tables whose name starts with JXC, in any letter case;
    // the SC tables skip both. FlagE is used only for sets above version 10.
    if (t.left(3).compare(QLatin1String("JXC"), Qt::CaseInsensitive) == 0) {
        if (r.dbVer > 10)
            sql.add(QStringLiteral(" And ") + q + QStringLiteral("FlagE>-1"));
        if (!r.billMan.isEmpty())
            sql.add(QStringLiteral(" And ") + q + QStringLiteral("BillMan = ?"), {r.billMan});
    }
    // The sort order closes the statement, so new conditions belong above this point.
    if (t == QLatin1String("JXC_OrderCJB"))
        sql.add(QStringLiteral(" Order By M.ID"));
    else if (t == QLatin1String("SC_YSD"))
        sql.add(QStringLiteral(" Order By C.ID"));
    else
        sql.add(QStringLiteral(" Order By ID"));
    out.tableRel = t;
    // With a detail grid the number of the source replaces the requested kind: a type 2 form
    // asking with kind 0 gets back 3.
    if (out.gridTypeProp >= 1)
        out.relOrderType = s.n;
    return out;
}

SqlPiece RelPropSql(long gridTypeProp, const QString& tableProp, const QString& code)
{
    if (!db::IsSqlIdentifier(tableProp))
        return {};
    // 37 is the grid type BuildRelList sets for requisitions, whose rows are read as they are.
    // Other detail tables get the open quantity as an extra column.
    if (gridTypeProp == 37)
        return {QStringLiteral("Select * From ") + tableProp + QStringLiteral(" Where BillCode = ? Order By ID"), {code}};
    return {QStringLiteral("Select *, Amount-AmountExec As UnAmountExec From ") + tableProp +
                QStringLiteral(" Where BillCode = ? Order By ID"),
            {code}};
}

namespace {

// The text is escaped, so a percent sign typed by the user matches itself. The leading " And " is
// exactly five characters, which the list branch of GetRelFieldSql cuts off.
SqlPiece containment(const QString& key, const QString& text)
{
    return {QStringLiteral(" And ") + key + QStringLiteral(" Like ?") + db::Connection::LikeEscapeClause() +
                QLatin1Char(' '),
            {QStringLiteral("%") + db::Connection::LikeEscape(text) + QStringLiteral("%")}};
}

} // namespace

// Each filled search field adds one piece starting with " And ", so the result has to follow
// another condition. The special cases come first and end in continue; only plain text fields
// reach the last three branches.
SqlPiece GetRelFieldSql(const RelSearchRequest& r)
{
    SqlPiece out;
    for (const RelSearchField& f : r.fields) {
        const QString& t = f.text;
        if (t.isEmpty() || t == QStringLiteral("所有"))
            continue;
        if (!db::IsSqlIdentifier(f.key))
            continue;
        const QString key = f.key;
        const QString lower = key.toLower();
        if (f.dataType == 11)
            continue;
        // These fields are matched by the data behind the chosen entry, not by its text. An entry
        // without data adds no condition.
        if (f.dataType == 3 || f.dataType == 5 || lower == QLatin1String("groupid")) {
            if (f.itemData.isValid() && !f.itemData.isNull())
                out.add(QStringLiteral(" And ") + key + QStringLiteral(" = ? "), {f.itemData});
            continue;
        }
        if (lower == QLatin1String("barcode") && r.autoCalcCMtlAmount == 1) {
            // The text is looked up in a range held by two columns: 105 finds the row whose
            // CusText1 is 100 and CusText2 is 199.
            out.add(QStringLiteral(" And CusText1 <= ? And CusText2 >= ?"), {t, t});
            continue;
        }
        if (lower == QLatin1String("outdepartment")) {
            if (r.deptRights || r.curDept.isEmpty() || t == r.curDept) {
                out.add(containment(key, t));
            } else {
                ui::MsgBox(QStringLiteral("用户") + r.userName +
                               QStringLiteral("没有对该操作的权限，只能查看自己部门的操作情况！\r\r"
                                              "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
                           ui::vbExclamation);
                // After the message the search goes on with the user's own department in place of
                // the one asked for.
                out.add(containment(key, r.curDept));
            }
            continue;
        }
        // "A;B" becomes " And (key Like ? Or key Like ?)", whatever sqlLike says. The parentheses
        // keep the alternatives together beside the other conditions.
        if (t.contains(QLatin1Char(';'))) {
            SqlPiece g;
            for (const QString& entry : t.split(QLatin1Char(';'))) {
                const SqlPiece one = containment(key, entry);
                g.add((g.text.isEmpty() ? QString() : QStringLiteral(" Or ")) + one.text.mid(5), one.params);
            }
            out.add(QStringLiteral(" And ("));
            out.add(g);
            out.add(QStringLiteral(")"));
        } else if (r.sqlLike) {
            out.add(containment(key, t));
        } else {
            out.add(QStringLiteral(" And ") + key + QStringLiteral(" = ? "), {t});
        }
    }
    return out;
}

SqlPiece GetRelSqlCon(const RelSearchRequest& r)
{
    SqlPiece c;
    // Without a usable date column the result is empty, field conditions included.
    if (r.dateCode.isEmpty() || !db::IsSqlIdentifier(r.dateCode))
        return c;
    QDateTime s = r.start;
    QDateTime e = r.end;
    // A picker without time gives the whole days.
    if (s.time() == QTime(0, 0) || !s.time().isValid())
        s = QDateTime(s.date(), QTime(0, 0, 0));
    // Both ends are inclusive, so an end at midnight moves to 23:59:59 of its day; an end at 14:30
    // stays as given.
    if (e.time() == QTime(0, 0) || !e.time().isValid())
        e = QDateTime(e.date(), QTime(23, 59, 59));
    const QString f = r.qualifier + r.dateCode;
    c.add(QStringLiteral(" ") + f + QStringLiteral(" >= ? And ") + f + QStringLiteral(" <= ? "), {s, e});
    c.add(GetRelFieldSql(r));
    return c;
}

QString RelGroupTableOf(const QString& caption, const QString& current)
{
    if (!current.isEmpty())
        return current;
    QString g;
    // The tests are not exclusive and the last match wins: a caption naming both customer and
    // goods gives Pub_CJGroup. A table already chosen is kept whatever the caption says.
    if (caption.contains(QStringLiteral("客户")))
        g = QStringLiteral("Pub_CusGroup");
    if (caption.contains(QStringLiteral("供应商")))
        g = QStringLiteral("Pub_VenGroup");
    if (caption.contains(QStringLiteral("商品")))
        g = QStringLiteral("Pub_CJGroup");
    return g.isEmpty() ? QStringLiteral("Pub_CJGroup") : g;
}

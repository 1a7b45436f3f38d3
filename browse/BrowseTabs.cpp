/*
 * Reads the tab definitions of a browse form into clsProp values and turns such a tab, with the
 * current record, into the statement its grid, child grid or picture list reads. Definitions,
 * layouts and widths go through the sys connection, records through the other one. The statement
 * builders run nothing; they hand back text with its bound values. The writing functions check
 * first, write afterwards and report through a Result, some with a finer outcome beside it. A
 * tab's order type decides how bills are matched, and TabGridStatement, ChildRowsStatement and
 * PropBill have to agree on it.
 */
#include "browse/BrowseTabs.h"
#include "bills/record/OrderStore.h"
#include "browse/BrowseList.h"
#include "lookup/OrderTables.h"
#include "trees/GroupTree.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include <QMap>
#include <cmath>

namespace {

// A column the table lacks reads as empty text, so definition tables with fewer columns can still
// be read.
QString TextOf(const db::Recordset& rs, const QString& field)
{
    return rs.HasField(field) ? rs.Text(field) : QString();
}

// A missing column gives 0, which the code below treats as "not set" for GridChild and OrderType.
long NumberOf(const db::Recordset& rs, const QString& field)
{
    return rs.HasField(field) ? long(rt::Val(rs.Text(field))) : 0;
}

// "True", "-1", "1" and any other number but 0 are true; "False" and "0"
// false; an empty or unreadable text keeps the default.
bool FlagOf(const db::Recordset& rs, const QString& field, bool deflt)
{
    if (!rs.HasField(field) || rs.IsNull(field))
        return deflt;
    // Traced: " -1 " is trimmed, is neither word, converts to -1 and is true; "0" converts to 0
    // and is false; "abc" does not convert and gives the default.
    const QString t = rs.Text(field).trimmed();
    if (t.isEmpty())
        return deflt;
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v != 0 : deflt;
}

// The columns of both definition tables, as the upgrade makes them.
struct TabColumn {
    const char* name;
    const char* type;
};
// This one list drives the creation of a table, the copying of shipped rows and the adding of
// lacking columns, so a column added here reaches all three. It is static, and UpgradeTabTables
// keeps pointers to its elements.
const QList<TabColumn>& TabColumns()
{
    static const QList<TabColumn> cols{
        {"ID", "INTEGER"},           {"SoftID", "INTEGER"},         {"ObjID", "INTEGER"},
        {"OrderNo", "INTEGER"},      {"TabData", "INTEGER"},        {"GridType", "INTEGER"},
        {"GridChild", "INTEGER"},    {"HasToolBar", "INTEGER"},     {"TabVisible", "INTEGER"},
        {"TabCaption", "VARCHAR(100)"}, {"TableName", "VARCHAR(100)"}, {"ChildTableName", "VARCHAR(100)"},
        {"ViewName", "VARCHAR(100)"}, {"GridChildWidth", "INTEGER"}, {"ControlType", "INTEGER"},
        {"OrderType", "INTEGER"}};
    return cols;
}

// The list is emptied before the read, so a refused statement leaves no tabs from an earlier call.
// TabIndex is the position among the rows read, counted from 0, not the stored OrderNo.
Result ReadTabs(db::Connection& sys, const QString& sql, const QVariantList& binds, bool fromDBTblList,
                QList<clsProp>& tabs)
{
    tabs.clear();
    db::RecordsetPtr rs = sys.OpenRecordset(sql, binds);
    if (!rs)
        return Result::Fail(sys.LastError());
    for (long i = 0; !rs->Eof(); rs->MoveNext(), ++i)
        tabs.append(ReadTabRow(*rs, fromDBTblList, i));
    return Result::Ok();
}

} // namespace

long BrowseTabSetID(long softID, long propID)
{
    // propID wins over softID unless it is 0, and softID 4213 overrides both: (82, 0) gives 82,
    // (82, 7) gives 7, (4213, 7) gives 34.
    long set = propID == 0 ? softID : propID;
    if (softID == 4213)
        set = 34;
    return set;
}

clsProp ReadTabRow(const db::Recordset& rs, bool fromDBTblList, long tabIndex)
{
    clsProp p;
    p.TabIndex = tabIndex;
    p.ID = NumberOf(rs, QStringLiteral("ID"));
    p.GridType = int(NumberOf(rs, QStringLiteral("GridType")));
    p.HasToolBar = FlagOf(rs, QStringLiteral("HasToolBar"), false);
    p.ControlType = int(NumberOf(rs, QStringLiteral("ControlType")));
    // DBTblList names its columns differently and has no counterpart read here for TabData,
    // TabVisible, GridChildWidth and OrderType; those keep the values a new clsProp starts with.
    if (fromDBTblList) {
        p.TabCaption = TextOf(rs, QStringLiteral("Caption"));
        p.GridChild = NumberOf(rs, QStringLiteral("GridTypeC"));
        p.TableName = TextOf(rs, QStringLiteral("tblName"));
        p.ChildTableName = TextOf(rs, QStringLiteral("TableSub"));
        p.ViewName = TextOf(rs, QStringLiteral("TableView"));
        return p;
    }
    p.TabCaption = TextOf(rs, QStringLiteral("TabCaption"));
    p.TabData = NumberOf(rs, QStringLiteral("TabData"));
    // A definition without the column, or with an empty value, counts as visible; HasToolBar above
    // defaults the other way.
    p.TabVisible = FlagOf(rs, QStringLiteral("TabVisible"), true);
    p.GridChild = NumberOf(rs, QStringLiteral("GridChild"));
    p.TableName = TextOf(rs, QStringLiteral("TableName"));
    p.ChildTableName = TextOf(rs, QStringLiteral("ChildTableName"));
    p.ViewName = TextOf(rs, QStringLiteral("ViewName"));
    p.GridChildWidth = NumberOf(rs, QStringLiteral("GridChildWidth"));
    p.OrderType = NumberOf(rs, QStringLiteral("OrderType"));
    return p;
}

Result ReadUpperTabs(db::Connection& sys, long setID, QList<clsProp>& tabs)
{
    // ID settles the order of tabs with the same OrderNo, so their positions stay the same from
    // one read to the next.
    return ReadTabs(sys, QStringLiteral("Select * From TabPropM Where SoftID=? Order By OrderNo, ID"),
                    {qlonglong(setID)}, false, tabs);
}

Result ReadDetailTabs(db::Connection& sys, long setID, long objID, const QString& idList, QList<clsProp>& tabs)
{
    // The set -1 stands for tabs given by an explicit list of DBTblList entries; objID is not used
    // then.
    if (setID == -1) {
        tabs.clear();
        QList<long> ids;
        if (const Result r = ParseIdList(idList, &ids); !r)
            return r;
        // Stops here because "In ()" with nothing between the brackets is not valid SQL in common
        // databases; the form simply has no tabs.
        if (ids.isEmpty())
            return Result::Ok();
        QStringList parts;
        for (long id : ids)
            parts << QString::number(id);
        // The parts were parsed to whole numbers, so joining them puts nothing but digits, signs
        // and commas into the statement. The tabs come in ID order, not list order: "9,4" gives 4,
        // then 9.
        return ReadTabs(sys,
                        QStringLiteral("Select * From DBTblList Where ID In (") + parts.join(u',') +
                            QStringLiteral(") Order By ID"),
                        {}, true, tabs);
    }
    // With a positive objID both fields must match. Without one the rows of the set are read
    // whatever their ObjID.
    if (objID > 0)
        return ReadTabs(sys,
                        QStringLiteral("Select * From TabPropInfo Where ObjID=? And SoftID=? Order By OrderNo, ID"),
                        {qlonglong(objID), qlonglong(setID)}, false, tabs);
    return ReadTabs(sys, QStringLiteral("Select * From TabPropInfo Where SoftID=? Order By OrderNo, ID"),
                    {qlonglong(setID)}, false, tabs);
}

int BrowseStartTab(const QList<clsProp>& tabs, int remembered)
{
    // The remembered index may come from a time when the form had more tabs. An empty list also
    // ends here and gives 0, so 0 does not prove that a tab exists.
    if (remembered < 0 || remembered >= tabs.size())
        return 0;
    int index = remembered;
    if (!tabs[index].TabVisible)
        ++index;
    // If the hidden tab was the last, the step leads past the end: of 3 tabs with a hidden tab 2
    // remembered, index becomes 3 and the result is 0.
    return index < tabs.size() ? index : 0;
}

// The two prefixes keep the upper and the detail tab remembered separately for the same softID; 82
// gives CurTabPropM82 and CurTabPropEx82.
QString UpperTabSetting(long softID) { return QStringLiteral("CurTabPropM") + QString::number(softID); }
QString DetailTabSetting(long softID) { return QStringLiteral("CurTabPropEx") + QString::number(softID); }

Result SaveGridChildWidth(db::Connection& sys, const clsProp& tab, long width)
{
    // A tab that was not read from a stored row has no ID to update; that is no failure, the width
    // is just not kept.
    if (tab.ID <= 0)
        return Result::Ok();
    if (!sys.Execute(QStringLiteral("Update TabPropInfo Set GridChildWidth=? Where ID=?"),
                     {qlonglong(width), qlonglong(tab.ID)}))
        return Result::Fail(sys.LastError());
    return Result::Ok();
}

long RecordTabLayoutID(db::Connection& sys, const clsProp& tab, long formGridType)
{
    // A layout counts only when it has field rows. A refused statement answers false as well, so
    // the search moves on instead of failing.
    const auto hasRows = [&sys](long id) {
        db::RecordsetPtr rs =
            sys.OpenRecordset(QStringLiteral("Select Count(*) From DBTblField Where ObjID=?"), {qlonglong(id)});
        return rs && !rs->Eof() && rt::Val(rs->Value(0).toString()) > 0;
    };
    // The tab's GridType is looked up as the ID of a DBTblList entry, while formGridType below is
    // compared with that table's GridType column. The tab's own layout goes first.
    if (tab.GridType > 0) {
        db::RecordsetPtr rs =
            sys.OpenRecordset(QStringLiteral("Select ID From DBTblList Where ID=?"), {qlonglong(tab.GridType)});
        if (rs && !rs->Eof() && hasRows(tab.GridType))
            return tab.GridType;
    }
    if (formGridType != 0) {
        db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select ID From DBTblList Where GridType=? Order By ID"),
                                                {qlonglong(formGridType)});
        // Several entries can share the form's grid type; the lowest ID that has field rows is
        // taken. If, say, entries 12 and 15 match and 12 has no fields, the result is 15. A
        // refused statement skips the loop and gives 0.
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const long id = long(rt::Val(rs->Value(0).toString()));
            if (id > 0 && hasRows(id))
                return id;
        }
    }
    return 0;
}

Result PictureRowsStatement(const clsProp& tab, long recordID, int browseMode, const QString& orderBy,
                            BrowseCondition& out)
{
    if (!IsBrowseName(tab.TableName))
        return Result::Fail(QStringLiteral("附件表名不正确：") + tab.TableName);
    // Mode 2 reads FileDate and NoteF in addition; the other modes use the shorter list, so code
    // reading the rows must not expect those two there.
    const QString cols = browseMode == 2
                             ? QStringLiteral("ID, ObjID, OrderNo, FileName, FilePath, FileDate, FileExt, FileLength, "
                                              "Cont, NoteF, EmpMan, Remark")
                             : QStringLiteral("ID, ObjID, OrderNo, FileName, FilePath, FileExt, FileLength, Cont, "
                                              "EmpMan, Remark");
    // orderBy is appended directly behind the placeholder, so it has to begin with a space or be
    // empty. It is joined as it stands and carries no bound values.
    out = BrowseCondition(QStringLiteral("Select ") + cols + QStringLiteral(" From ") + tab.TableName +
                              QStringLiteral(" Where ObjID=?") + orderBy,
                          {qlonglong(recordID)});
    return Result::Ok();
}

bool ChildRowsStatement(const clsProp& tab, const QString& code, long id, BrowseCondition& out)
{
    // Two ways to find child rows: a bill tab takes the lines whose BillCode is the bill's code,
    // another tab the rows of its child table whose PID is the row's id. False means there is
    // nothing to show, and out is then left as it was.
    if (tab.OrderType != 0) {
        if (tab.TabData != 7 && tab.TabData != 8)
            return false;
        // 3651 shares the line table of 51, so both ask for type 51; other types pass unchanged.
        const long type = tab.OrderType == 51 || tab.OrderType == 3651 ? 51 : tab.OrderType;
        const QString lines = GetOrderDetailTableName(type);
        if (!IsBrowseName(lines))
            return false;
        out = BrowseCondition(QStringLiteral("Select * From ") + lines + QStringLiteral(" Where BillCode=?"), {code});
        return true;
    }
    if (tab.GridChild == 0 || !IsBrowseName(tab.ChildTableName))
        return false;
    out = BrowseCondition(QStringLiteral("Select * From ") + tab.ChildTableName + QStringLiteral(" Where PID=?"),
                          {qlonglong(id)});
    return true;
}

Result ReadRemark(db::Connection& c, const QString& table, long recordID, QString& text, bool& found)
{
    text.clear();
    // found separates a missing record from one whose remark is empty, since both leave text empty
    // and return Ok. WriteRemark relies on that difference.
    found = false;
    if (!IsBrowseName(table))
        return Result::Fail(QStringLiteral("表名不正确：") + table);
    db::RecordsetPtr rs =
        c.OpenRecordset(QStringLiteral("Select Remark From ") + table + QStringLiteral(" Where ID=?"), {qlonglong(recordID)});
    if (!rs)
        return Result::Fail(c.LastError());
    if (rs->Eof())
        return Result::Ok();
    found = true;
    text = rs->Text(QStringLiteral("Remark"));
    return Result::Ok();
}

Result CheckRecordEdit(db::Connection& c, const QString& table, long recordID, const RecordEditFacts& facts)
{
    if (!IsBrowseName(table))
        return Result::Fail(QStringLiteral("表名不正确：") + table);
    db::RecordsetPtr rs =
        c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"), {qlonglong(recordID)});
    if (!rs)
        return Result::Fail(c.LastError());
    // A record that no longer exists has nothing to protect, so the check passes and the caller
    // finds out when it writes.
    if (rs->Eof())
        return Result::Ok();
    QString title = TextOf(*rs, QStringLiteral("Name"));
    // Title takes precedence over Name wherever the table has that column, even if it is empty.
    // The title is used in the refusal text and in the test for the admin user.
    if (rs->HasField(QStringLiteral("Title")))
        title = rs->Text(QStringLiteral("Title"));
    const QString maker = TextOf(*rs, QStringLiteral("BillMan"));
    // Stands before the mayAudit exit, so the right to audit does not open this record either.
    // Table name and title are compared in lower case.
    if (table.toLower() == QLatin1String("sys_users") && title.toLower() == QLatin1String("admin"))
        return Result::Fail(QStringLiteral("用户Admin为系统管理员不能删除，请勿修改或删除！"));
    if (facts.mayAudit)
        return Result::Ok();
    // Only tables with AuthStatus take part in approval. An empty AuthResult means nothing has
    // been decided and 未通过 means it was sent back; both leave the record open to editing, any
    // other text locks it.
    if (rs->HasField(QStringLiteral("AuthStatus"))) {
        const QString result = TextOf(*rs, QStringLiteral("AuthResult"));
        if (!result.isEmpty() && result != QStringLiteral("未通过"))
            return Result::Fail(title + QStringLiteral("已提交审核，不能修改或删除！\n如果想要删除该记录，除非取得相应的审核权限\n"
                                                       "或请下阶段审核不通过退回，修改后重新提交！"));
    }
    // A record without a maker stays editable even for an operator limited to own records, because
    // there is no name to compare. With onlyOwn set, maker "A" and user "B" is refused.
    if (facts.onlyOwn && !maker.isEmpty() && maker != facts.userName)
        return Result::Fail(QStringLiteral("该单据由[") + maker +
                            QStringLiteral("]制作，只有具有审核权限能够修改其他人的信息，无审核权限只能修改自己的信息！"));
    return Result::Ok();
}

Result WriteRemark(db::Connection& c, const QString& table, long recordID, const QString& text,
                   const RecordEditFacts& facts, RemarkWrite* outcome)
{
    // The reference is bound to the caller's variable or to the local one, so the steps below can
    // set it without testing for null.
    RemarkWrite local = RemarkWrite::Unchanged;
    RemarkWrite& what = outcome ? *outcome : local;
    what = RemarkWrite::Unchanged;
    QString stored;
    bool found = false;
    if (const Result r = ReadRemark(c, table, recordID, stored, found); !r)
        return r;
    if (!found) {
        what = RemarkWrite::NoRecord;
        return Result::Ok();
    }
    // Compared before the permission check, so leaving the text of a locked record as it was
    // reports Unchanged and no refusal.
    if (stored == text)
        return Result::Ok();
    if (const Result r = CheckRecordEdit(c, table, recordID, facts); !r) {
        // CheckRecordEdit fails for a refused edit and for a database error alike. An empty
        // LastError marks the refusal; otherwise the outcome stays Unchanged and the Result
        // carries the error.
        if (c.LastError().isEmpty())
            what = RemarkWrite::Refused;
        return r;
    }
    if (!c.Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set Remark=? Where ID=?"),
                   {text, qlonglong(recordID)}))
        return Result::Fail(c.LastError());
    // The record can be deleted by another station between the read and this update; no affected
    // row is then reported as NoRecord, with Ok.
    if (c.RowsAffected() < 1) {
        what = RemarkWrite::NoRecord;
        return Result::Ok();
    }
    what = RemarkWrite::Written;
    return Result::Ok();
}

Result UpgradeTabTables(db::Connection& sys, db::Connection* shipped)
{
    // Whole or not at all: a failure takes back the tables made and the
    // columns added before it.
    const auto failed = [](db::Connection& c) { return Result::Fail(c.LastError(), rt::errDatabase); };
    db::Transaction tr(sys);
    // Each table is either created and filled from the shipped database, or left with its rows and
    // given the columns it lacks. A second run finds nothing to do.
    for (const QString table : {QStringLiteral("TabPropM"), QStringLiteral("TabPropInfo")}) {
        if (!sys.TableExists(table)) {
            QStringList defs;
            for (const TabColumn& col : TabColumns())
                defs << QLatin1String(col.name) + QLatin1Char(' ') + QLatin1String(col.type);
            if (!sys.Execute(QStringLiteral("Create Table ") + table + QStringLiteral(" (") + defs.join(QStringLiteral(", ")) +
                             QStringLiteral(")")))
                return failed(sys);
            // Without a shipped table to copy from, the new table stays empty, which is not a
            // failure.
            if (!shipped || !shipped->IsOpen() || !shipped->TableExists(table))
                continue;
            db::RecordsetPtr rows = shipped->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Order By ID"));
            // The error is taken from the connection that failed, here the shipped one; the
            // transaction still belongs to sys.
            if (!rows)
                return failed(*shipped);
            QStringList names, marks;
            QList<int> at;
            // Only columns present on both sides are copied. names, marks and at grow together, so
            // the n-th placeholder always receives the value of the n-th name; a shipped table
            // without OrderType leaves that column Null in the new rows.
            for (const TabColumn& col : TabColumns()) {
                const int i = rows->FieldIndex(QLatin1String(col.name));
                if (i < 0)
                    continue;
                names << QLatin1String(col.name);
                marks << QStringLiteral("?");
                at << i;
            }
            const QString insert = QStringLiteral("Insert Into ") + table + QStringLiteral(" (") + names.join(u',') +
                                   QStringLiteral(") Values (") + marks.join(u',') + QStringLiteral(")");
            for (; !rows->Eof(); rows->MoveNext()) {
                QVariantList values;
                for (int i : at)
                    values << rows->Value(i);
                if (!sys.Execute(insert, values))
                    return failed(sys);
            }
            continue;
        }
        // An older table: the columns it lacks.
        db::RecordsetPtr probe = sys.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
        if (!probe)
            return failed(sys);
        QList<const TabColumn*> missing;
        for (const TabColumn& col : TabColumns())
            if (!probe->HasField(QLatin1String(col.name)))
                missing << &col;
        // The probe is released before the table is altered, since an open read can block such a
        // change. missing stays valid because it points into the static column list, not into the
        // recordset.
        probe.reset();
        for (const TabColumn* col : missing)
            if (!sys.Execute(QStringLiteral("Alter Table ") + table + QStringLiteral(" Add ") + QLatin1String(col->name) +
                             QLatin1Char(' ') + QLatin1String(col->type)))
                return failed(sys);
    }
    if (!tr.Commit())
        return failed(sys);
    return Result::Ok();
}

// ---- grid tabs ------------------------------------------------------------------

BillParty BillPartyOf(long orderType)
{
    // Decides which party field of a bill PropBill fills: 5 gives Vendor, 3651 gives OldCode, and
    // 3, 48 or an unlisted type gives Customer.
    switch (orderType) {
    case 1: case 4: case 5: case 31: case 33:
        return BillParty::Vendor;
    case 51: case 3651:
        return BillParty::OldCode;
    default:
        return BillParty::Customer;
    }
}

Result TabGridStatement(const clsProp& tab, long recordID, const QString& code, const QString& name, long formGridType,
                        const QString& orderBy, BrowseCondition& out)
{
    const qlonglong id = recordID;
    // A bill tab reads the bill table with its type as part of the condition; a tab with OrderType
    // 0 reads its view or table by ObjID further down.
    if (tab.OrderType != 0) {
        const QString& table = tab.TableName;
        if (!IsBrowseName(table))
            return Result::Fail(QStringLiteral("单据表名不正确：") + table);
        const QString head = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ");
        // This table is matched by the customer's code alone, so neither ObjID nor the order type
        // enters the condition.
        if (table == QLatin1String("Hotel_SFB")) {
            out = BrowseCondition(head + QStringLiteral("CustomerCode=?") + orderBy, {code});
            return Result::Ok();
        }
        switch (tab.OrderType) {
        case 3:
            // A bill also belongs to the record when code and name both match, even if its ObjID
            // does not. The outer brackets are needed because And binds tighter than Or: without
            // them a match on ObjID would list bills of every type.
            out = BrowseCondition(head + QStringLiteral("(ObjID=? Or (CustomerCode=? And Customer=?)) And OrderType=3") +
                                      orderBy,
                                  {id, code, name});
            break;
        case 48:
            // A tab of type 48 shows bills of three types, so the type of a row can differ from
            // the type of its tab. PropBill takes the row's type for this reason.
            out = BrowseCondition(head + QStringLiteral("(ObjID=? Or (CustomerCode=? And Customer=?)) And OrderType In "
                                                        "(48, 41, 44)") +
                                      orderBy,
                                  {id, code, name});
            break;
        case 5:
        case 31:
            out = BrowseCondition(head + QStringLiteral("(ObjID=? Or (CustomerCode=? And Vender=?)) And OrderType=?") +
                                      orderBy,
                                  {id, code, name, qlonglong(tab.OrderType)});
            break;
        case 51:
        case 3651:
            // Both tab types read bills stored under type 51, which is why the type is written out
            // here and not bound from the tab.
            out = BrowseCondition(head + QStringLiteral("(ObjID=? Or OldCode=?) And OrderType=51") + orderBy, {id, code});
            break;
        default:
            out = BrowseCondition(head + QStringLiteral("ObjID=? And OrderType=?") + orderBy,
                                  {id, qlonglong(tab.OrderType)});
            break;
        }
        return Result::Ok();
    }
    const QString source = tab.ViewName.isEmpty() ? tab.TableName : tab.ViewName;
    if (!IsBrowseName(source))
        return Result::Fail(QStringLiteral("表名不正确：") + source);
    // An empty field list means all columns. Otherwise each part must be a plain name once
    // trimmed: "ID, Name" passes, "Count(*)" is refused.
    QString list = tab.SqlFieldList.trimmed();
    if (list.isEmpty())
        list = QStringLiteral("*");
    // The field list comes from the table's own columns; anything else is refused.
    if (list != QLatin1String("*"))
        for (const QString& f : list.split(u','))
            if (!IsBrowseName(f.trimmed()))
                return Result::Fail(QStringLiteral("字段名不正确：") + f);
    QString text = QStringLiteral("Select ") + list + QStringLiteral(" From ") + source + QStringLiteral(" Where ObjID=?");
    QVariantList binds{id};
    // This table needs the form's grid type as well, because ObjID alone does not say which list
    // the record is from. The value is appended after id, in the order of the placeholders.
    if (tab.TableName.toUpper() == QLatin1String("OA_AUTHSTEP")) {
        text += QStringLiteral(" And DBID=?");
        binds << qlonglong(formGridType);
    }
    out = BrowseCondition(text + orderBy, binds);
    return Result::Ok();
}

Result PropBill(db::Connection& c, const clsProp& tab, const PropBillArgs& args, clsOrderPtr& bill, long& openType)
{
    auto order = std::make_shared<clsOrder>();
    // Only oper 3 opens a stored bill, and it is loaded before the fields below are set, so the
    // current record's values replace the stored ones. Any other oper starts from a new order. A
    // failure in this block leaves bill and openType as the caller had them.
    if (args.oper == 3) {
        order->Code = args.rowCode;
        // The lookup uses 51 for a tab of type 3651, but openType further down stays 3651.
        const long lookup = tab.OrderType == 3651 ? 51 : tab.OrderType;
        bool found = false;
        if (const Result r = GetOrderInfo(c, *order, lookup, found); !r)
            return r;
        if (!found)
            return Result::Fail(QStringLiteral("单据") + args.rowCode + QStringLiteral("不存在，可能已被删除！"));
    }
    order->ObjID = args.recordID;
    order->CustomerCode = args.code;
    // One party field is set and the others keep what was loaded. For OldCode it is the record's
    // code, not its name, that is written.
    switch (BillPartyOf(tab.OrderType)) {
    case BillParty::Vendor:
        order->Vender = args.name;
        break;
    case BillParty::OldCode:
        order->OldCode = args.code;
        break;
    case BillParty::Customer:
        order->Customer = args.name;
        break;
    }
    openType = tab.OrderType;
    // Opens the bill by the type of its row: on a tab of type 48 a row of type 41 opens as 41, and
    // without a row type it stays 48.
    if (openType == 48 && args.rowOrderType != 0)
        openType = args.rowOrderType;
    order->SetOrderType(openType);
    // The discount is replaced only for a member with one of its own; otherwise the loaded or
    // initial value remains.
    if (args.memberAgio)
        order->Agio = args.agio;
    bill = order;
    return Result::Ok();
}

// ---- property copy --------------------------------------------------------------

Result CopyTabRows(db::Connection& c, const QString& table, const QList<long>& sourceIDs, long currentID,
                   const QList<long>& targets, int& copied, const std::function<void(int)>& progress)
{
    copied = 0;
    if (!IsBrowseName(table))
        return Result::Fail(QStringLiteral("表名不正确：") + table);
    if (sourceIDs.isEmpty())
        return Result::Fail(QStringLiteral("请选择要拷贝的属性内容！"));
    QStringList ids;
    for (long id : sourceIDs)
        ids << QString::number(id);
    // Reading, numbering and inserting share one transaction, so an insert that fails for a later
    // target also takes back the rows of the earlier ones.
    db::Transaction tr(c);
    // The condition on ObjID leaves out rows that do not belong to the current record, even if
    // their IDs were passed in.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID In (") +
                                              ids.join(u',') + QStringLiteral(") And ObjID=?"),
                                          {qlonglong(currentID)});
    if (!rs)
        return Result::Fail(c.LastError());
    int idCol = -1, objCol = -1;
    QStringList names, marks;
    // Every column is kept, ID and ObjID included, so the index of a name equals the index of its
    // value. idCol and objCol are therefore valid positions in the rows stored below.
    for (int i = 0; i < rs->FieldCount(); ++i) {
        const QString n = rs->FieldName(i);
        if (n.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            idCol = i;
        else if (n.compare(QLatin1String("ObjID"), Qt::CaseInsensitive) == 0)
            objCol = i;
        names << n;
        marks << QStringLiteral("?");
    }
    if (idCol < 0 || objCol < 0)
        return Result::Fail(table + QStringLiteral("没有ID或ObjID字段，不能拷贝属性！"));
    // The rows in the order the grid listed them.
    QMap<long, QVariantList> byID;
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantList values;
        for (int i = 0; i < rs->FieldCount(); ++i)
            values << rs->Value(i);
        byID.insert(long(rt::Val(values[idCol].toString())), values);
    }
    rs.reset();
    // An ID without a row is skipped, and an ID listed twice is copied twice.
    QList<QVariantList> rows;
    for (long id : sourceIDs)
        if (byID.contains(id))
            rows << byID.value(id);
    // The new IDs from the table's numbering (on a server under its lock,
    // so another station's rows never take the same ones).
    const auto takes = [&](long target) { return target > 0 && target != currentID; };
    int others = 0;
    for (long t : targets)
        if (takes(t))
            ++others;
    // For 3 rows, currentID 5 and the targets 7, 5 and 0, only 7 takes a copy: others is 1 and
    // count is 3. The loop below uses the same test, so it draws exactly as many IDs as were
    // reserved.
    const int count = int(rows.size()) * others;
    qlonglong next = 0;
    if (count > 0) {
        next = GetNewIDs(&c, table, count);
        if (next < 1)
            return Result::Fail(QStringLiteral("无法取得新的编号：") + c.LastError());
    }
    const QString insert = QStringLiteral("Insert Into ") + table + QStringLiteral(" (") + names.join(u',') +
                           QStringLiteral(") Values (") + marks.join(u',') + QStringLiteral(")");
    int written = 0;
    for (int t = 0; t < targets.size(); ++t) {
        if (takes(targets[t])) {
            // values is a copy on purpose: the two replaced fields must not change rows, which the
            // next target reads again.
            for (QVariantList values : rows) {
                values[objCol] = qlonglong(targets[t]);
                values[idCol] = next++;
                if (!c.Execute(insert, values))
                    return Result::Fail(c.LastError());
                ++written;
            }
        }
        // The share counts the targets before this one, skipped ones included: 4 targets report 0,
        // 25, 50 and 75. It is called while the transaction is still open.
        if (progress)
            progress(int(std::lround(t * 100.0 / targets.size())));
    }
    if (!tr.Commit())
        return Result::Fail(c.LastError());
    // Set only after the commit, so the caller sees 0 whenever the call fails.
    copied = written;
    return Result::Ok();
}

// ---- relation rows --------------------------------------------------------------

bool IsRelationTab(const clsProp& tab) { return tab.TabData >= 9 && tab.TabData <= 11; }

Result WriteRelationCell(db::Connection& c, long id, const QString& key, const QString& text, RelationWrite* outcome)
{
    RelationWrite local = RelationWrite::Failed;
    RelationWrite& what = outcome ? *outcome : local;
    what = RelationWrite::Failed;
    // The key is compared in lower case because it comes from the grid column, whose spelling may
    // differ from the table's.
    const QString k = key.toLower();
    const bool dateColumn =
        k == QLatin1String("relbegintime") || k == QLatin1String("nextreldate") || k == QLatin1String("bookindate");
    QVariant value = text;
    if (dateColumn) {
        // Clearing a date cell stores Null instead of an empty text. Columns that are not dates
        // store the text exactly as typed, spaces included.
        if (text.trimmed().isEmpty()) {
            value = QVariant();
        } else if (!rt::IsDate(text.trimmed())) {
            what = RelationWrite::NotDate;
            return Result::Fail(QStringLiteral("请输入正确的日期，如 2026-12-01！"));
        } else {
            value = rt::CDate(text.trimmed());
        }
    }
    // The column must be one of the table's own.
    db::RecordsetPtr shape = c.OpenRecordset(QStringLiteral("Select * From CRM_RelInfo Where 1=0"));
    if (!shape)
        return Result::Fail(c.LastError());
    // The key is matched without regard to case, and the table's own spelling goes into the
    // statement, never the key itself. ID is refused, since changing it would detach the row from
    // whatever refers to it.
    QString column;
    for (int i = 0; i < shape->FieldCount(); ++i)
        if (shape->FieldName(i).compare(key, Qt::CaseInsensitive) == 0)
            column = shape->FieldName(i);
    shape.reset();
    if (column.isEmpty() || column.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 || !IsBrowseName(column)) {
        what = RelationWrite::NoColumn;
        return Result::Fail(QStringLiteral("联系记录没有可修改的字段：") + key);
    }
    if (!c.Execute(QStringLiteral("Update CRM_RelInfo Set ") + column + QStringLiteral("=? Where ID=?"),
                   {value, qlonglong(id)}))
        return Result::Fail(c.LastError());
    // A missing row is a failure here, unlike in WriteRemark, where the outcome alone tells it.
    if (c.RowsAffected() < 1) {
        what = RelationWrite::NoRow;
        return Result::Fail(QStringLiteral("该联系记录已不存在，可能已被删除！"));
    }
    what = RelationWrite::Written;
    return Result::Ok();
}

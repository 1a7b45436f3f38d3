/*
 * Builds the finder's statements as SQL text with bound values, and reads and writes the
 * visibility of the bill types. FindListSql joins table, bill type and date range, then appends
 * what FindSqlWhere makes of the remaining conditions, so values are bound in the order of their
 * "?" marks. The date bounds and the comparison signs that go with them must agree on whether the
 * end carries a time. The statement builders touch no database; the two functions at the end work
 * on the connection they are given.
 */
#include "bills/FindOrder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlNames.h"
#include "platform/runtime/Convert.h"
#include <QSet>
#include <algorithm>

namespace {

// Midnight counts as "no time given", so an end of exactly 00:00 means the whole day and not its
// first instant.
bool hasTime(const QDateTime& at) { return at.isValid() && at.time().isValid() && at.time() != QTime(0, 0); }

// A value typed into a value-list condition: bound as text, so that each
// engine reads it in the column's own type (a number column and a text
// column alike).
QVariant listValue(const QString& text) { return QVariant(text.trimmed()); }

// field goes into the statement as it stands, so the caller must have checked it as an identifier
// first; only the text is escaped and bound.
SqlPiece containment(const QString& field, const QString& text)
{
    // CStr: a contains-match on a number column compares its text on both kinds.
    return {QStringLiteral(" And CStr(") + field + QStringLiteral(") Like ?") + db::Connection::LikeEscapeClause(),
            {QStringLiteral("%") + db::Connection::LikeEscape(text) + QStringLiteral("%")}};
}

} // namespace

bool IsFindValueListField(const QString& field)
{
    // The names are kept in lower case and the field is trimmed and lowered before the lookup, so
    // " SKType " is found. A new entry must be written in lower case or it will never match.
    static const QSet<QString> fields = {
        QStringLiteral("fktype"),       QStringLiteral("sktype"), QStringLiteral("tktype"),
        QStringLiteral("sfktimelimit"), QStringLiteral("agio"),   QStringLiteral("cess"),
        QStringLiteral("inouttype"),    QStringLiteral("invoicetype"), QStringLiteral("zzcxtype")};
    return fields.contains(field.trimmed().toLower());
}

QDateTime FindStartBound(const FindListRequest& r)
{
    if (!r.start.isValid())
        return {};
    return hasTime(r.start) ? r.start : QDateTime(r.start.date(), QTime(0, 0));
}

QDateTime FindEndBound(const FindListRequest& r)
{
    if (!r.end.isValid())
        return {};
    // An end on the 31st without a time becomes midnight of the 1st, to be compared with "<"; an
    // end on the 31st at 18:00 stays as it is, to be compared with "<=".
    return hasTime(r.end) ? r.end : QDateTime(r.end.date().addDays(1), QTime(0, 0));
}

// Each part starts with " And ", so the piece can only follow another condition, as it follows the
// date range in FindListSql.
SqlPiece FindSqlWhere(const FindListRequest& r)
{
    SqlPiece w;
    if (r.auditIndex == 1)
        w.add(QStringLiteral(" And CheckFlag>0"));
    else if (r.auditIndex == 2)
        w.add(QStringLiteral(" And CheckFlag=0"));
    const QString man = r.billMan.trimmed();
    if (!man.isEmpty() && man != QStringLiteral("所有"))
        w.add(QStringLiteral(" And BillMan=?"), {man});
    const QString code = r.code.trimmed();
    if (!code.isEmpty())
        w.add(QStringLiteral(" And Code=?"), {code});
    if (r.table.toUpper() == QLatin1String("JXC_IOCK") && r.showWSFVisible && r.showWSF)
        w.add(QStringLiteral(" And (TotalPrice-YSFMoney-YTMoney)>0"));
    if (r.showDel)
        w.add(QStringLiteral(" And FlagE=-1"));
    else
        w.add(QStringLiteral(" And FlagE>-1"));
    if (!r.panelShown)
        return w;
    for (const FindCondition& c : r.conditions) {
        if (!db::IsSqlIdentifier(c.field))
            continue;
        const bool list = IsFindValueListField(c.field);
        // Control types other than 0 and 1 add no condition.
        if (c.controlType == 0) {
            if (c.text.isEmpty())
                continue;
            if (list)
                w.add(QStringLiteral(" And ") + c.field + QStringLiteral("=?"), {listValue(c.text)});
            else
                w.add(containment(c.field, c.text));
        } else if (c.controlType == 1) {
            if (c.text.isEmpty())
                continue;
            if (list) {
                // Text typed into the combo box without choosing an item carries no number to
                // compare, so it adds no condition. A chosen item with the number 3 is bound as
                // "3".
                if (c.itemChosen)
                    w.add(QStringLiteral(" And ") + c.field + QStringLiteral("=?"),
                          {QVariant(QString::number(c.itemData))});
            } else {
                w.add(containment(c.field, c.text));
            }
        }
    }
    return w;
}

Result FindListSql(const FindListRequest& r, SqlPiece& out)
{
    out = {};
    if (!db::IsSqlIdentifier(r.table))
        return Result::Fail(QStringLiteral("查询的表名无效：") + r.table);
    SqlPiece s;
    s.add(QStringLiteral("Select * From ") + r.table + QStringLiteral(" Where "));
    if (!r.approvalMode)
        s.add(QStringLiteral("OrderType=? And "), {qlonglong(r.orderType)});
    const QDateTime from = FindStartBound(r);
    const QDateTime to = FindEndBound(r);
    // The documents under approval keep their date as text: compared as
    // text, a date alone from its day on.
    const auto bound = [&](const QDateTime& at) -> QVariant {
        // As text, "yyyy-MM-dd" sorts before the same day with a time behind it. A first day
        // without a time therefore takes in all its times, and the day after the last one,
        // compared with "<", shuts out nothing of the last day.
        if (!r.approvalMode)
            return at;
        return at.time() == QTime(0, 0) ? at.toString(QStringLiteral("yyyy-MM-dd"))
                                         : at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    s.add(QStringLiteral("BillDate>=?"), {bound(from)});
    // Asks r.end and not the computed bound, which is a midnight when a whole day was meant. This
    // choice has to match the one in FindEndBound.
    if (hasTime(r.end))
        s.add(QStringLiteral(" And BillDate<=?"), {bound(to)});
    else
        s.add(QStringLiteral(" And BillDate<?"), {bound(to)});
    if (r.approvalMode) {
        s.add(QStringLiteral(" Order By BillDate Desc"));
    } else {
        s.add(FindSqlWhere(r));
        if (r.msgID != 0)
            s.add(QStringLiteral(" Order By CustomerCode, Customer, Vender, BillDate, ID"));
    }
    // Set only here, so a refused table name leaves out empty.
    out = s;
    return Result::Ok();
}

Result FindAttachmentSql(const QString& table, long id, SqlPiece& out)
{
    out = {};
    const QString fj = table + QStringLiteral("FJ");
    // The empty table is tested by itself because "FJ" alone would pass as a name.
    if (table.isEmpty() || !db::IsSqlIdentifier(fj))
        return Result::Fail(QStringLiteral("附件表名无效：") + fj);
    out.add(QStringLiteral("Select * From ") + fj + QStringLiteral(" Where ObjID=? Order By ID"), {qlonglong(id)});
    return Result::Ok();
}

Result FindProjectAuthSql(const QString& table, long projID, const QString& projCode, SqlPiece& out)
{
    out = {};
    if (!db::IsSqlIdentifier(table))
        return Result::Fail(QStringLiteral("查询的表名无效：") + table);
    // The project filter sits inside the joined subquery, so a template row without a document
    // still appears, with the A columns null. In an outer Where it would drop those rows.
    out.add(QStringLiteral(
                "SELECT T.AuthRequire, T.OrderType, T.OrderCaption, T.NeedAuth, A.ID, A.OrderNo, A.OrderID, A.ObjID, "
                "A.DBInputID, A.HTCode, A.ProjName, A.Cont, A.TableName, A.BillCode, A.FlowCurStep, A.FlowState, "
                "A.AuthMan, A.BillMan, A.BillDate, A.AuthDate, A.AuthResult, A.AuthMemo, A.FileName, A.RelPath, "
                "A.FilePath, A.FileExt, A.FileLength FROM HT_AUTHTemp AS T LEFT JOIN (Select * From ") +
                table + QStringLiteral(" Where ObjID=? Or HTCode=?) AS A ON T.OrderType = A.OrderType Order By T.ID"),
            {qlonglong(projID), projCode});
    return Result::Ok();
}

Result LoadFindOrderTypes(db::Connection& sys, bool visibleOnly, std::vector<FindOrderTypeRow>& out)
{
    out.clear();
    const QString sql = visibleOnly ? QStringLiteral("Select * From OrderList Where IsHide=0 Order By SoftID, ID")
                                    : QStringLiteral("Select * From OrderList Order By SoftID, ID");
    db::RecordsetPtr rs = sys.OpenRecordset(sql);
    if (!rs)
        return Result::Fail(sys.LastError());
    for (; !rs->Eof(); rs->MoveNext()) {
        FindOrderTypeRow row;
        row.id = long(rt::Val(rs->Text(QStringLiteral("ID"))));
        row.orderType = long(rt::Val(rs->Text(QStringLiteral("OrderType"))));
        row.name = rs->Text(QStringLiteral("Name"));
        row.hidden = rt::Val(rs->Text(QStringLiteral("IsHide"))) != 0;
        out.push_back(row);
    }
    return Result::Ok();
}

// With types 1, 2, 3 and 2 hidden, the rows get 0, 1, 0. No transaction is opened here, so types
// already written are not undone when a later one fails. The result names every failed type but
// gives only the last error.
Result SaveHiddenOrderTypes(db::Connection& sys, const std::vector<long>& allIDs, const std::vector<long>& hiddenIDs)
{
    QStringList failed;
    QString reason;
    for (long id : allIDs) {
        const bool hide = std::find(hiddenIDs.begin(), hiddenIDs.end(), id) != hiddenIDs.end();
        if (!sys.Execute(QStringLiteral("Update OrderList Set IsHide=? Where ID=?"), QVariantList{hide ? 1 : 0, qlonglong(id)}, 600)) {
            failed << QString::number(id);
            reason = sys.LastError();
        }
    }
    if (!failed.isEmpty())
        return Result::Fail(QStringLiteral("单据类型 ") + failed.join(QStringLiteral("、")) +
                            QStringLiteral(" 的显示设置没有保存：") + reason);
    return Result::Ok();
}

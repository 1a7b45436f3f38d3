/*
 * Builds the Select statements and search conditions of a goods list, and works out which groups
 * lie under a chosen one. The condition functions return an SqlCond, text with ? marks plus the
 * values in the same order; an empty one restricts nothing. GoodsListStatement takes such a
 * condition or a list of group ids and adds the permission condition and the order. Only
 * GroupWithDescendants reads the database; the rest assemble text and values.
 */
#include "goods/GoodsList.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include <QHash>
#include <QRegularExpression>
#include <QSet>

bool IsPlainFieldName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// Reads the whole group table once and walks the tree in memory. Both out parameters may be null,
// and a failure leaves them untouched.
Result GroupWithDescendants(db::Connection& c, const QString& groupTable, long groupID, QList<long>* ids, bool* topLevel)
{
    if (!IsPlainFieldName(groupTable))
        return Result::Fail(QStringLiteral("分组表名无效：") + groupTable);
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select ID, ParentID From ") + groupTable);
    if (!rs)
        return Result::Fail(c.LastError());
    QHash<long, QList<long>> children;
    QHash<long, long> parentOf;
    for (; !rs->Eof(); rs->MoveNext()) {
        const long id = long(rt::Val(rs->Text(QStringLiteral("ID"))));
        const long parent = long(rt::Val(rs->Text(QStringLiteral("ParentID"))));
        parentOf.insert(id, parent);
        if (id != parent)
            children[parent].append(id);
    }
    // A group that has no row counts as top level, just like one whose ParentID is 0.
    if (topLevel)
        *topLevel = !parentOf.contains(groupID) || parentOf.value(groupID) == 0;
    // The list is also the work queue: it grows while the loop runs. With 2 and 3 under 1 and 4
    // under 2, group 1 gives 1, 2, 3, 4. The seen set ends the walk when parents form a ring.
    QList<long> out{groupID};
    QSet<long> seen{groupID};
    for (int i = 0; i < out.size(); ++i)
        for (long child : children.value(out[i]))
            if (!seen.contains(child)) {
                seen.insert(child);
                out.append(child);
            }
    if (ids)
        *ids = out;
    return Result::Ok();
}

SqlCond TextSearchCond(const QString& field, const QString& text)
{
    if (text.isEmpty() || field.isEmpty())
        return {};
    // The escaping makes a % typed by the user match itself, and works only together with the
    // escape clause.
    return {field + QStringLiteral(" Like ?") + db::Connection::LikeEscapeClause(),
            {QStringLiteral("%") + db::Connection::LikeEscape(text) + QStringLiteral("%")}};
}

SqlCond ListSearchCond(const QString& field, const QString& text, long itemData)
{
    if (text == QStringLiteral("所有") || field.isEmpty())
        return {};
    // This field is compared with the entry's number, not with its shown text.
    if (field.compare(QStringLiteral("MemCardType"), Qt::CaseInsensitive) == 0)
        return {field + QStringLiteral("=?"), {qlonglong(itemData)}};
    return TextSearchCond(field, text);
}

SqlCond DateSearchCond(const QString& field, const QDateTime& start, const QDateTime& end)
{
    if (field.isEmpty())
        return {};
    // A picker without a time of day stands for the whole day.
    const QDateTime from = start.time() == QTime(0, 0) ? QDateTime(start.date(), QTime(0, 0, 0)) : start;
    // An end on the 5th at 00:00 becomes the 5th at 23:59:59; one at 14:30 stays.
    const QDateTime to = end.time() == QTime(0, 0) ? QDateTime(end.date(), QTime(23, 59, 59)) : end;
    return {field + QStringLiteral(">=? And ") + field + QStringLiteral("<=?"), {from, to}};
}

namespace {

// An empty list would give "In ()", which is no valid SQL, so the caller tests for that first.
QString IdList(const QList<long>& ids)
{
    QStringList parts;
    for (long id : ids)
        parts << QString::number(id);
    return parts.join(u',');
}

// The condition checked for the field names it names.
bool FieldOk(const SqlCond& c)
{
    static const QRegularExpression start(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_.]*)"));
    return c.IsEmpty() || start.match(c.text).hasMatch();
}

} // namespace

Result GoodsListStatement(const GoodsListQuery& q, SqlCond* out)
{
    if (!IsPlainFieldName(q.view))
        return Result::Fail(QStringLiteral("商品视图名无效：") + q.view);
    if (!FieldOk(q.condition))
        return Result::Fail(QStringLiteral("查询条件无效：") + q.condition.text);
    const QString groupCond =
        q.allGroups || q.groups.isEmpty() ? QString() : QStringLiteral("GroupID In (") + IdList(q.groups) + QStringLiteral(")");
    SqlCond s;
    if (q.stockLimitsOnly) {
        QString stock = QStringLiteral("(DownAmount<>0 Or UpAmount<>0)");
        if (!q.warehouseList.trimmed().isEmpty())
            stock += QStringLiteral(" And CKName In (") + q.warehouseList + QStringLiteral(")");
        // Grouping by CLCode yields one row per code, so goods with limits in three warehouses
        // still appear once. This form does not use q.condition.
        s.text = QStringLiteral("Select C.*, J.CLCode From ") + q.view +
                 QStringLiteral(" As C Inner Join (Select CLCode From JXC_CKCJB Where ") + stock +
                 QStringLiteral(" Group By CLCode) As J On C.Code = J.CLCode Where 1=1");
        if (!groupCond.isEmpty())
            s.text += QStringLiteral(" And C.") + groupCond;
    } else {
        s.text = QStringLiteral("Select * From ") + q.view + QStringLiteral(" Where 1=1");
        const QString cond = q.condition.text.trimmed();
        if (!cond.isEmpty()) {
            // The brackets keep an Or inside the condition from bypassing the permission condition
            // added later.
            if (cond.left(3).compare(QStringLiteral("and"), Qt::CaseInsensitive) == 0)
                s.text += QLatin1Char(' ') + cond;
            else
                s.text += QStringLiteral(" And (") + cond + QLatin1Char(')');
            s.params = q.condition.params;
        } else if (!groupCond.isEmpty()) {
            // Groups count only without a condition, so a search covers all groups.
            s.text += QStringLiteral(" And ") + groupCond;
        }
    }
    if (!q.groupPermSql.trimmed().isEmpty())
        s.text += QStringLiteral(" And (") + q.groupPermSql.trimmed() + QLatin1Char(')');
    // Appended without a separator, so orderBy must bring its own leading blank.
    s.text += q.orderBy;
    if (out)
        *out = s;
    return Result::Ok();
}

// The permission condition stands in both selects: a value held by one visible and one hidden row
// counts once and is not listed. The view must have a Code column for the sorting.
Result DuplicateStatement(const QString& view, const QString& field, const QString& groupPermSql, SqlCond* out)
{
    if (!IsPlainFieldName(view) || !IsPlainFieldName(field))
        return Result::Fail(QStringLiteral("查询字段无效：") + field);
    const QString perm = groupPermSql.trimmed();
    const QString scope = perm.isEmpty() ? QString() : QStringLiteral(" And (") + perm + QLatin1Char(')');
    SqlCond s;
    s.text = QStringLiteral("Select * From ") + view + QStringLiteral(" Where ") + field + QStringLiteral(" In (Select ") +
             field + QStringLiteral(" From ") + view + QStringLiteral(" Where 1=1") + scope + QStringLiteral(" Group By ") +
             field + QStringLiteral(" Having Count(*)>1)") + scope + QStringLiteral(" Order By ") + field +
             QStringLiteral(", Code");
    if (out)
        *out = s;
    return Result::Ok();
}

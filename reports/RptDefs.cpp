/*
 * Reads the report definitions from the system database and writes back their totals options. A
 * definitions table's name becomes part of the statement text, so each function that takes one
 * checks it with IsAnlyTable first, while ids and option values are bound. LoadAnlyLevel lists a
 * single tree level with a child count per row, and LoadAnlyDef reads the whole row of one report.
 * Both go through NumberOf and TextOf, which turn missing columns and Nulls into 0 or empty text.
 */
#include "reports/RptDefs.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"

namespace {

// The value goes through its text, so a number kept in a text column can be read too. A missing
// column, a Null and a stored 0 all give 0; a caller that must tell them apart has to test the
// field itself.
long NumberOf(const db::Recordset& rs, const char* field)
{
    const int f = rs.FieldIndex(QLatin1String(field));
    if (f < 0)
        return 0;
    const QVariant v = rs.Value(f);
    if (v.isNull())
        return 0;
    return long(rt::Val(v.toString()));
}

// A missing column reads like a Null, so a definitions table lacking some of the columns still
// loads.
QString TextOf(const db::Recordset& rs, const char* field)
{
    const int f = rs.FieldIndex(QLatin1String(field));
    if (f < 0)
        return {};
    const QVariant v = rs.Value(f);
    return v.isNull() ? QString() : v.toString();
}

Result Refused(const QString& table)
{
    return Result::Fail(QStringLiteral("报表定义表[%1]不存在").arg(table));
}

} // namespace

bool IsAnlyTable(const QString& table)
{
    return table.compare(QLatin1String("AnlyList"), Qt::CaseInsensitive) == 0
        || table.compare(QLatin1String("AnlyListEx"), Qt::CaseInsensitive) == 0;
}

Result LoadAnlyDef(db::Connection& sys, const QString& table, long id, AnlyDef& def)
{
    if (!IsAnlyTable(table))
        return Refused(table);
    db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select * From %1 Where ID=?").arg(table), {QVariant(qint64(id))});
    if (!rs)
        return Result::Fail(sys.LastError());
    // Reset only once the statement has succeeded: a failed read leaves the caller's def
    // untouched, a missing row leaves the defaults.
    def = AnlyDef();
    if (rs->Eof())
        return Result::Ok();
    def.found = true;
    def.ID = NumberOf(*rs, "ID");
    def.ParentID = NumberOf(*rs, "ParentID");
    def.Name = TextOf(*rs, "Name");
    def.GridType = NumberOf(*rs, "GridType");
    def.SqlQuery = TextOf(*rs, "SqlQuery");
    def.tblType = NumberOf(*rs, "tblType");
    // -1 stands for a missing column or a Null. NumberOf alone would give 0 there, which could not
    // be told from a 0 stored in the row.
    def.SqlConType = rs->FieldIndex(QStringLiteral("SqlConType")) >= 0 && !rs->Value(QStringLiteral("SqlConType")).isNull()
                         ? NumberOf(*rs, "SqlConType")
                         : -1;
    def.ShowPhoto = NumberOf(*rs, "ShowPhoto");
    def.RptFileName = TextOf(*rs, "RptFileName");
    def.TblName = TextOf(*rs, "TblName");
    def.DateCode = TextOf(*rs, "DateCode");
    def.BuildType = NumberOf(*rs, "BuildType");
    def.IsTip = NumberOf(*rs, "IsTip");
    def.TipDays = NumberOf(*rs, "TipDays");
    if (def.TipDays == 0)
        def.TipDays = 30;
    def.GroupCode = TextOf(*rs, "GroupCode");
    // Read as a number and written back as text, so the stored spelling does not matter: "03"
    // becomes "3".
    def.ChartType = QString::number(rt::Val(TextOf(*rs, "ChartType")));
    def.ShowXJ = NumberOf(*rs, "ShowXJ");
    def.ShowZJ = NumberOf(*rs, "ShowZJ");
    return Result::Ok();
}

Result LoadAnlyLevel(db::Connection& sys, const QString& table, long parentId, const QList<long>& idList,
                     bool remindOnly, bool showHidden, std::vector<AnlyNode>& nodes)
{
    nodes.clear();
    if (!IsAnlyTable(table))
        return Refused(table);
    // The child count must carry the same reminder and hidden tests as the listing of the level
    // below. Otherwise a node whose two children are both hidden would show HasChildren and then
    // open empty.
    QString sql = QStringLiteral("Select a.ID, a.Name, a.IsTip, a.IsHide, (Select Count(*) From %1 c Where c.ParentID=a.ID")
                      .arg(table);
    if (remindOnly)
        sql += QStringLiteral(" And c.IsTip=1");
    if (!showHidden)
        sql += QStringLiteral(" And (c.IsHide=0 Or c.IsHide Is Null)");
    sql += QStringLiteral(") As Children From %1 a Where a.ParentID=?").arg(table);
    // Values follow the order of the placeholders, the parent before the list. Top level with ids
    // 5 and 9: the text ends in "a.ParentID=? And a.ID In (?,?)" and the values are 0, 5, 9.
    QVariantList params{QVariant(qint64(parentId))};
    if (parentId == 0 && !idList.isEmpty()) {
        QStringList marks;
        for (long id : idList) {
            marks << QStringLiteral("?");
            params << QVariant(qint64(id));
        }
        sql += QStringLiteral(" And a.ID In (%1)").arg(marks.join(u','));
    }
    if (remindOnly)
        sql += QStringLiteral(" And a.IsTip=1");
    if (parentId != 0 && !showHidden)
        sql += QStringLiteral(" And (a.IsHide=0 Or a.IsHide Is Null)");
    // The ID settles the order of rows that share an OrderNo.
    sql += QStringLiteral(" Order By a.OrderNo, a.ID");
    db::RecordsetPtr rs = sys.OpenRecordset(sql, params);
    if (!rs)
        return Result::Fail(sys.LastError());
    for (; !rs->Eof(); rs->MoveNext()) {
        AnlyNode n;
        n.ID = NumberOf(*rs, "ID");
        n.Name = TextOf(*rs, "Name");
        n.IsTip = NumberOf(*rs, "IsTip");
        n.IsHide = NumberOf(*rs, "IsHide");
        n.HasChildren = NumberOf(*rs, "Children") > 0;
        nodes.push_back(n);
    }
    return Result::Ok();
}

Result SaveAnlyTotalsOption(db::Connection& sys, const QString& table, long id, const QString& column, int value)
{
    if (!IsAnlyTable(table))
        return Refused(table);
    // The column name is written into the statement, so only these two exact spellings pass;
    // "showxj" is refused.
    if (column != QLatin1String("ShowXJ") && column != QLatin1String("ShowZJ"))
        return Result::Fail(QStringLiteral("报表选项[%1]不存在").arg(column));
    if (!sys.Execute(QStringLiteral("Update %1 Set %2=? Where ID=?").arg(table, column),
                     {QVariant(value), QVariant(qint64(id))}))
        return Result::Fail(sys.LastError());
    return Result::Ok();
}

// A missing table, a failed read and a report without templates all give an empty list; no error
// reaches the caller.
QStringList LoadAnlyTemplates(db::Connection& sys, long id)
{
    QStringList files;
    if (!sys.TableExists(QStringLiteral("AnlyDftRptFile")))
        return files;
    db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select FileName From AnlyDftRptFile Where ObjID=? Order By OrderNo"),
                                            {QVariant(qint64(id))});
    if (!rs)
        return files;
    for (; !rs->Eof(); rs->MoveNext())
        files << rs->Value(0).toString();
    return files;
}

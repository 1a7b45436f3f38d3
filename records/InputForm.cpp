/*
 * Fills the shared form state from the definition row of its grid type and answers questions from
 * that state: caption, default reports, field lists and the kind of duplicate test.
 * ReadInputDefinition has to run first, because the caption and the field lists depend on the
 * table name, group and caption it stores. Columns the row lacks leave the state's values alone,
 * so what the opening set acts as the default.
 */
#include "records/InputForm.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include <QRegularExpression>

namespace {

// The column's value as text; a column the row lacks gives nothing (and
// keeps the variable as it was).
bool ReadText(db::Recordset& rs, const char* column, QString& out)
{
    const QString name = QString::fromLatin1(column);
    if (!rs.HasField(name))
        return false;
    out = rs.Text(name);
    return true;
}

bool ReadNumber(db::Recordset& rs, const char* column, long& out)
{
    QString text;
    if (!ReadText(rs, column, text))
        return false;
    // Val takes the leading number, so a column that is present but empty overwrites the earlier
    // value with 0; only a missing column keeps it.
    out = long(rt::Val(text));
    return true;
}

} // namespace

bool DefinitionFlag(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t.isEmpty())
        return false;
    bool ok = false;
    const double n = t.toDouble(&ok);
    // "-1" and "0.5" count as true, "0" and "yes" as false.
    return ok && n != 0;
}

bool IsPlainSqlName(const QString& name)
{
    // A table or column name cannot be bound as a parameter, so it is tested here before it is
    // joined into statement text. An empty name or one with a dot, such as "dbo.HTB", does not
    // match.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

Result ReadInputDefinition(db::Connection& sys, int sysVer, InputFormState& st)
{
    // Cleared first and set again only at the end, so both failing returns leave it false with the
    // other fields untouched.
    st.DefFound = false;
    db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select * From DBTblList Where ID=?"), {qlonglong(st.GridType)});
    if (!rs)
        return Result::Fail(sys.LastError());
    if (rs->Eof())
        return Result::Fail(QStringLiteral("没有表定义 %1").arg(st.GridType));
    db::Recordset& r = *rs;
    ReadText(r, "tblName", st.TableName);
    // Read into a local so that an empty column does not wipe the group the opening gave.
    QString group;
    if (ReadText(r, "TableGroup", group) && !group.isEmpty())
        st.TableGroup = group;
    ReadText(r, "Caption", st.Caption);
    ReadText(r, "ParentPath", st.ParentPath);
    ReadText(r, "RptFileName", st.RptFileName);
    QString autoCode;
    if (ReadText(r, "AutoCode", autoCode))
        st.AutoCode = DefinitionFlag(autoCode);
    ReadText(r, "PreCode", st.PreCode);
    ReadText(r, "DateField", st.DateField);
    ReadText(r, "Format", st.Format);
    ReadNumber(r, "NeedAuth", st.NeedAuth);
    // Set before the version test, so a definition of version 0 links its sub-records by PID
    // whatever the state held before.
    st.RelField = QStringLiteral("PID");
    if (sysVer >= 1) {
        ReadText(r, "TableView", st.TableView);
        ReadText(r, "TableSub", st.TableSub);
        ReadText(r, "TableSubView", st.TableSubView);
        ReadText(r, "DateCode", st.DateCode);
        ReadText(r, "TableRel", st.TableRel);
        ReadNumber(r, "GridTypeC", st.GridTypeC);
        ReadText(r, "TGField", st.TGField);
        QString rel;
        if (ReadText(r, "RelField", rel))
            st.RelField = rel.trimmed().isEmpty() ? QStringLiteral("PID") : rel.trimmed();
        ReadNumber(r, "PropType", st.PropType);
        // Only a positive number replaces the rights object given by the opening; 0 or an empty
        // column keeps it.
        long msg = 0;
        if (ReadNumber(r, "MsgID", msg) && msg > 0)
            st.MsgID = msg;
    }
    if (sysVer >= 4) {
        ReadNumber(r, "ShowSelObj", st.ShowSelObj);
        ReadNumber(r, "GridTypeG", st.GridTypeG);
        ReadNumber(r, "ShowExec", st.ShowExec);
    }
    // Has to follow the reading of TableGroup, since it overrides the definition's group. With
    // "equip_group" DuplicateCheckKind gives 1 for this table.
    if (st.TableName.compare(QLatin1String("Equip_DBM"), Qt::CaseInsensitive) == 0)
        st.TableGroup = QStringLiteral("equip_group");
    st.DefFound = true;
    return Result::Ok();
}

QString InputCaption(const InputFormState& st)
{
    if (!st.CaptionFlag.isEmpty())
        return st.Caption + QLatin1Char('_') + st.CaptionFlag;
    switch (st.Oper) {
    case 2:
    case 8:
        return st.Caption + QStringLiteral("_增加");
    case 3:
        return st.Caption + QStringLiteral("_修改");
    case 5:
        return st.Caption + QStringLiteral("_审批");
    default:
        return st.ViewOnly() ? st.Caption + QStringLiteral("查看") : st.Caption;
    }
}

QStringList InputDefaultReports(db::Connection& sys, long gridType)
{
    QStringList out;
    // A failed query gives the same empty list as a grid type without default reports.
    if (db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select * From DBTblDftRpt Where ObjID=? Order By ID"),
                                                {qlonglong(gridType)}))
        for (; !rs->Eof(); rs->MoveNext())
            if (rs->HasField(QStringLiteral("FileName")))
                out << rs->Text(QStringLiteral("FileName"));
    return out;
}

void ReadInputFieldLists(InputFormState& st)
{
    const QString dftList = st.TableGroup.compare(QLatin1String("Pub_CusGroup"), Qt::CaseSensitive) == 0
                                ? QStringLiteral("Code|Name|QQ|MobileTel|Phone|CorpWebUrl")
                                : QString();
    // This list is keyed by table name, so grid types on one table share it; the other two are
    // kept per grid type.
    st.FieldList = GetParmValue(QStringLiteral("fieldlist") + st.TableName, dftList);
    st.FieldCrypt = GetParmValue(QStringLiteral("fieldcrypt") + QString::number(st.GridType), QString());
    st.FieldStrict = GetParmValue(QStringLiteral("fieldstrict") + QString::number(st.GridType), QString());
}

bool FieldListHas(const QString& list, const QString& key)
{
    // Splitting an empty list, or one like "Code||Name", yields an empty entry that an empty key
    // would otherwise match.
    if (key.isEmpty())
        return false;
    // Entries are compared whole, so "Code" is not found in a list that holds only "BarCode".
    for (const QString& part : list.split(QLatin1Char('|')))
        if (part.trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int DuplicateCheckKind(const QString& tableGroup)
{
    const QString g = tableGroup.toLower();
    if (g == QLatin1String("sys_ugroup"))
        return 2;
    static const QStringList asking = {"pub_cusgroup", "rs_empgroup", "pub_vengroup", "ht_group", "equip_group", "pub_cjgroup"};
    return asking.contains(g) ? 1 : 0;
}

/*
 * Keeps the designer's fixed value lists and turns single edits of list rows, field rows and
 * report rows into bound Update statements. An edit first has its table name checked, then a rule
 * chosen from the column name decides how the typed text is converted, and updateRow runs the
 * statement and reports a row that has gone. Field captions and the check of saved codes draw on
 * the same static lists, so what the grid shows and what may be written agree. Templates go
 * through two steps: PlanTemplateCopy works out the target without touching the disk, and
 * CopyTemplate carries that plan out.
 */
#include "designers/DesignProps.h"
#include "core/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace dsg {

namespace {

// ---- value lists ----

struct CodeList {
    const char* column;
    // The codes and captions stand here and again in text, so a change must go into both: saving
    // checks a code against items, while the grid offers text.
    QList<CodeItem> items;
    const char* text; // as the property editor is given it
};

const QList<CodeList>& codeLists()
{
    // Built once on first use and never changed, so the pointers codeList hands out stay valid for
    // the whole run.
    static const QList<CodeList> lists = {
        {"Style",
         {{StyleText, QStringLiteral("文本型")},
          {StyleCombo, QStringLiteral("下拉框型")},
          {StyleDate, QStringLiteral("日期型")},
          {StyleCheck, QStringLiteral("CheckBox型")},
          {StyleRichText, QStringLiteral("富文本")},
          {StyleRemark, QStringLiteral("备注说明行")}},
         "|#0;文本型|#1;下拉框型|#2;日期型|#3;CheckBox型|#7;富文本|#8;备注说明行"},
        {"DataFormat",
         {{0, QStringLiteral("短整型2008-08-08")}, {1, QStringLiteral("长整型 2008-08-08 08:08:08")}},
         "|#0;短整型2008-08-08|#1;长整型 2008-08-08 08:08:08|"},
        {"HasButton",
         {{0, QStringLiteral("无按钮")}, {1, QStringLiteral("Button按钮")}, {2, QStringLiteral("UpDown按钮")}},
         "|#0;无按钮|#1;Button按钮|#2;UpDown按钮|"},
        {"DataType", {{0, QStringLiteral("普通文本型")}, {1, QStringLiteral("数字型")}}, "|#0;普通文本型|#1;数字型|"},
    };
    return lists;
}

// Null means the column is not coded; the public functions below turn that into an empty list, an
// empty text or false.
const CodeList* codeList(const QString& column)
{
    for (const CodeList& l : codeLists())
        if (column.compare(QLatin1String(l.column), Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

// ---- names ----

bool isIdentifier(const QString& name)
{
    // A column name cannot be bound as a parameter and has to go into the statement text, so a key
    // with a space, quote or bracket is turned away here.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

bool oneOf(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Refuses a table that is not one of the designer's own.
Result checkTable(const QString& table, bool known, const char* what)
{
    if (known)
        return Result::Ok();
    // Both values are filled in by one arg() call, so a "%2" inside the table name is shown as it
    // is and not replaced.
    return Result::Fail(QStringLiteral("“%1”不是%2").arg(table, QString::fromUtf8(what)));
}

// Runs the update of one row; fails when the statement fails or the row is
// not there.
Result updateRow(db::Connection* c, const QString& sql, const QVariantList& params)
{
    if (!c)
        return Result::Fail(QStringLiteral("没有打开系统数据库"));
    if (!c->Execute(sql, params))
        return Result::Fail(c->LastError());
    // An Update whose ID matches nothing still succeeds, with 0 rows affected; without this test
    // an edit of a deleted row would look saved.
    if (c->RowsAffected() < 1)
        return Result::Fail(QStringLiteral("要修改的记录已不存在"));
    return Result::Ok();
}

// A number written in full: blanks around it, a sign, digits with at most one
// decimal point, an exponent. Nothing else ("12kg", "1,5", "" are none).
bool fullNumber(const QString& text, double* value)
{
    const QString t = text.trimmed();
    // The pattern lets "5.", ".5" and "-1.2e3" through but not "." alone. It also keeps out "inf",
    // "nan" and grouped digits before the conversion sees them.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!re.match(t).hasMatch())
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // "1e400" fits the pattern but is too large for a double, so the result is tested as well. The
    // caller's value is set only on success.
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// The limit makes the later cast to int fit: 2147483647 passes, 2147483648 and 2.5 do not. NaN and
// infinity fail too.
bool isWhole(double v) { return std::floor(v) == v && std::fabs(v) <= 2147483647.0; }

// List columns that hold measures.
bool isMeasure(const QString& key)
{
    return oneOf(key, {"RowHeight", "ColWidth", "lblWidth", "SpaceColWidth", "SpaceRowHeight"});
}

} // namespace

// ---- value lists ----

QList<CodeItem> FieldCodeItems(const QString& column)
{
    const CodeList* l = codeList(column);
    return l ? l->items : QList<CodeItem>();
}

QString FieldCodeListText(const QString& column)
{
    const CodeList* l = codeList(column);
    return l ? QString::fromUtf8(l->text) : QString();
}

// Callers read an empty result as "code not listed", so no item may have an empty caption. For
// Style, 3 gives "CheckBox型" and 5 gives "".
QString FieldCodeCaption(const QString& column, int code)
{
    if (const CodeList* l = codeList(column))
        for (const CodeItem& i : l->items)
            if (i.code == code)
                return i.caption;
    return {};
}

bool IsFieldCodeColumn(const QString& column) { return codeList(column) != nullptr; }

QString CodeFormatListText()
{
    return QStringLiteral(
        "|yyyymmdd|yymmdd|yyyy0000|_yyyymmdd_|yyyymm0000|yyyymm-0000|yyyymmdd-0000|00000|000000|00000000||000000000");
}

QList<TypeEntry> BusinessAreas()
{
    return {{QStringLiteral("所有单据"), 0},
            {QStringLiteral("进货管理"), 1},
            {QStringLiteral("销售管理"), 2},
            {QStringLiteral("仓库管理"), 3},
            {QStringLiteral("现金银行"), 5}};
}

// ---- tables ----

bool IsListTable(const QString& table) { return oneOf(table, {"DBTblList", "OrderList"}); }
bool IsFieldTable(const QString& table) { return oneOf(table, {"DBTblField", "OrderField"}); }
bool IsReportTable(const QString& table) { return oneOf(table, {"DBTblDftRpt", "OrderDftRpt"}); }

// ---- list rows ----

ListPropRule ListPropRuleOf(const QString& key)
{
    if (oneOf(key, {"Name", "ID"}))
        return ListPropRule::Refused;
    if (oneOf(key, {"RptFileName"}))
        return ListPropRule::ButtonOnly;
    if (oneOf(key, {"tblName", "Caption", "PreCode", "DateField", "Format", "ParentPath"}))
        return ListPropRule::Text;
    if (oneOf(key, {"AutoCode"}))
        return ListPropRule::Truth;
    // Only a first answer for names not listed above: SaveListProp changes it to Text or Truth
    // when the table holds such a column.
    return ListPropRule::Number;
}

// Refuses by name first, then reads the column's type from the row itself, and only then converts
// the text. The type must come from the table because most columns have no rule of their own.
Result SaveListProp(db::Connection* c, const QString& listTable, int id, const QString& key,
                    const QString& text)
{
    if (Result r = checkTable(listTable, IsListTable(listTable), "表格或单据类型的列表"); !r)
        return r;
    if (!isIdentifier(key))
        return Result::Fail(QStringLiteral("列“%1”不能修改").arg(key));
    ListPropRule rule = ListPropRuleOf(key);
    if (rule == ListPropRule::Refused)
        return Result::Fail(QStringLiteral("列“%1”不能修改").arg(key));
    if (rule == ListPropRule::ButtonOnly)
        return Result::Fail(QStringLiteral("报表文件请单击单元格的按钮选择"));
    if (!c)
        return Result::Fail(QStringLiteral("没有打开系统数据库"));
    // The column as the table has it: a text or yes/no column that no rule
    // names (OrderCaption) is written as what it is, and a number column
    // tells whether it takes fractions.
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select [%1] From %2 Where ID =?").arg(key, listTable), {id});
    // A key that is no column of the table fails here, in the Select, before any Update is built.
    if (!rs)
        return Result::Fail(c->LastError());
    if (rs->Eof())
        return Result::Fail(QStringLiteral("要修改的记录已不存在"));
    const int type = rs->FieldType(0);
    // The recordset is let go before the Update touches the same row; the type was read out first
    // because it is needed below.
    rs.reset();
    // Only the Number default gives way to the table's type; columns named as Text or Truth keep
    // their rule whatever the table says.
    if (rule == ListPropRule::Number && (type == db::adVarWChar || type == db::adLongVarWChar))
        rule = ListPropRule::Text;
    if (rule == ListPropRule::Number && type == db::adBoolean)
        rule = ListPropRule::Truth;
    const QString set = QStringLiteral("Update  %1 Set [%2] =? Where ID =?").arg(listTable, key);
    if (rule == ListPropRule::Text)
        return updateRow(c, set, {text, id});
    if (rule == ListPropRule::Truth) {
        const QString t = text.trimmed();
        double v = 0;
        // Nothing is refused here: "1", "1.0" and "true" give True, while "-1", "2" and an empty
        // text give False.
        const bool on = (fullNumber(t, &v) && v == 1) || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        return updateRow(c, set, {QVariant(on), id});
    }
    // Must come before the number test, which would refuse an empty text; the invalid QVariant
    // clears the column instead of writing 0.
    if (text.trimmed().isEmpty())
        return updateRow(c, set, {QVariant(), id});
    double v = 0;
    if (!fullNumber(text, &v))
        return Result::Fail(QStringLiteral("“%1”不是数字，%2 只能输入数字").arg(text, key));
    // A negative number is refused for sizes and counts only; -1 in another number column goes
    // through.
    const bool sized = isMeasure(key) || oneOf(key, {"Rows", "Cols"});
    if (sized && v < 0)
        return Result::Fail(QStringLiteral("%1 不能小于0").arg(key));
    // For these types "1.5" is written as it is. All other types fall through to the whole-number
    // check, where "1.5" is refused and "2.0" is written as 2.
    const bool fractions = type == db::adDouble || type == db::adSingle || type == db::adNumeric ||
                           type == db::adDecimal || type == db::adCurrency;
    if (fractions)
        return updateRow(c, set, {v, id});
    if (!isWhole(v))
        return Result::Fail(QStringLiteral("%1 只能输入整数").arg(key));
    return updateRow(c, set, {qint64(v), id});
}

QString TemplateBaseName(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Without a separator lastIndexOf gives -1, so mid(0) keeps the whole text; a path ending in a
    // separator gives an empty name.
    const QString name = p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes: "C:\Rpt\Sale.v2.tab" gives "Sale.v2". A name whose only dot
    // comes first, such as ".tab", is kept whole.
    return dot > 0 ? name.left(dot) : name;
}

// The way to write RptFileName, which SaveListProp refuses as typed text. The name is stored as
// given, with no folder or extension cut off here.
Result SaveListRptFile(db::Connection* c, const QString& listTable, int id, const QString& baseName)
{
    if (Result r = checkTable(listTable, IsListTable(listTable), "表格或单据类型的列表"); !r)
        return r;
    return updateRow(c, QStringLiteral("Update  %1 Set RptFileName =? Where ID =?").arg(listTable), {baseName, id});
}

// ---- field rows ----

const QStringList& FieldPropNames()
{
    // Also the reference spelling for SaveFieldProp. A name added here is shown at once but stays
    // read-only until FieldPropRuleOf gives it a rule.
    static const QStringList names = {
        QStringLiteral("ID"),          QStringLiteral("Title"),    QStringLiteral("Code"),
        QStringLiteral("Row"),         QStringLiteral("Col"),      QStringLiteral("RowCount"),
        QStringLiteral("ColCount"),    QStringLiteral("Style"),    QStringLiteral("HasButton"),
        QStringLiteral("IsMultiLine"), QStringLiteral("CmbStyle"), QStringLiteral("IsLocked"),
        QStringLiteral("NotNull"),     QStringLiteral("DataFormat"), QStringLiteral("DataType"),
    };
    return names;
}

QList<FieldPropRow> LoadFieldProps(db::Connection* c, const QString& fieldTable, int id, Result* ok)
{
    // Stands in when the caller passes no ok, so the code below can set the result without testing
    // the pointer.
    Result dummy;
    Result& res = ok ? *ok : dummy;
    res = checkTable(fieldTable, IsFieldTable(fieldTable), "布局字段表");
    if (!res)
        return {};
    if (!c) {
        res = Result::Fail(QStringLiteral("没有打开系统数据库"));
        return {};
    }
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From %1 Where ID= ?").arg(fieldTable), {id});
    if (!rs) {
        res = Result::Fail(c->LastError());
        return {};
    }
    QList<FieldPropRow> rows;
    // A missing row is no error: the list is empty and the result stays Ok, which is how a caller
    // tells it from a failed read.
    if (rs->Eof())
        return rows;
    for (const QString& name : FieldPropNames()) {
        // A column the table lacks is shown empty.
        QString shown = rs->HasField(name) ? rs->Text(name) : QString();
        // Without the HasField test a missing column would read as code 0 and show that code's
        // caption instead of staying empty.
        if (IsFieldCodeColumn(name) && rs->HasField(name)) {
            const double v = rt::Val(shown);
            if (isWhole(v)) {
                const QString caption = FieldCodeCaption(name, int(v));
                // A code that is not listed keeps its stored text, so a Style of 5 is shown as
                // "5".
                if (!caption.isEmpty())
                    shown = caption;
            }
        }
        rows.append({name, shown});
    }
    return rows;
}

FieldPropRule FieldPropRuleOf(const QString& name)
{
    if (oneOf(name, {"Title"}))
        return FieldPropRule::Text;
    if (IsFieldCodeColumn(name))
        return FieldPropRule::Code;
    if (oneOf(name, {"RowCount", "ColCount", "IsMultiLine", "CmbStyle", "IsLocked", "NotNull"}))
        return FieldPropRule::Number;
    return FieldPropRule::Fixed;
}

Result SaveFieldProp(db::Connection* c, const QString& fieldTable, int id, const QString& name,
                     const QString& text, bool codeChosen, int code)
{
    if (Result r = checkTable(fieldTable, IsFieldTable(fieldTable), "布局字段表"); !r)
        return r;
    const FieldPropRule rule = FieldPropRuleOf(name);
    // Fixed and unknown names end here as Ok with nothing written, even without a connection.
    if (rule == FieldPropRule::Fixed)
        return Result::Ok();
    // The name is one of the known columns; written in the list's spelling.
    QString column = name;
    // Every name whose rule is not Fixed is in this list, so a match is always found: "style"
    // becomes "Style", and only the list's spelling reaches the statement.
    for (const QString& n : FieldPropNames())
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            column = n;
    const QString set = QStringLiteral("Update %1 Set %2 =? Where ID=?").arg(fieldTable, column);
    switch (rule) {
    case FieldPropRule::Text:
        return updateRow(c, set, {text, id});
    case FieldPropRule::Code:
        if (!codeChosen)
            return Result::Fail(QStringLiteral("“%1”不是%2的选项，请从列表中选择").arg(text, column));
        // The code is checked even when chosen, since it comes from the caller: Style 4 is refused
        // because the list goes from 3 to 7.
        if (FieldCodeCaption(column, code).isEmpty())
            return Result::Fail(QStringLiteral("%1 没有代码 %2").arg(column).arg(code));
        return updateRow(c, set, {code, id});
    case FieldPropRule::Number: {
        // More lenient than the list rows: an empty text is written as 0 here, not as Null, but
        // "1.5" is still refused.
        const double v = rt::Val(text);
        if (!isWhole(v))
            return Result::Fail(QStringLiteral("%1 只能输入整数").arg(column));
        return updateRow(c, set, {qint64(v), id});
    }
    case FieldPropRule::Fixed:
        break;
    }
    return Result::Ok();
}

// ---- default report lists ----

QString DftRptListSql(const QString& rptTable, int objId)
{
    // The statement is handed out as text without parameters, so the ID is written into it as an
    // int. The table name goes in as given and must be one that IsReportTable accepts.
    return QStringLiteral("Select * From %1 Where ObjID= %2 Order By OrderNo").arg(rptTable).arg(objId);
}

Result PlanTemplateCopy(const QString& rptFolder, const QString& parentPath, const QString& source,
                        TemplateCopy* plan)
{
    // Filled locally and handed over only at the end, so a refused plan leaves the caller's one
    // untouched.
    TemplateCopy p;
    p.source = source;
    p.baseName = TemplateBaseName(source);
    if (p.baseName.isEmpty())
        return Result::Fail(QStringLiteral("没有选择报表文件"));
    QString sub = parentPath.trimmed();
    sub.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A leading separator (as older rows were written, "\\Crm") still names a
    // folder below the report folder; only ".." could leave it.
    const QStringList parts = sub.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts)
        if (part == QLatin1String(".."))
            return Result::Fail(QStringLiteral("报表路径“%1”必须是报表文件夹下的文件夹").arg(parentPath));
    QString folder = rptFolder;
    // The size test keeps a bare "/" from being cut to nothing.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // With "/app/Report/" and "\Crm\.\Sale" the folder becomes "/app/Report/Crm/Sale".
    for (const QString& part : parts)
        if (part != QLatin1String("."))
            folder += QLatin1Char('/') + part;
    p.targetFolder = folder;
    p.target = folder + QLatin1Char('/') + p.baseName + QStringLiteral(".tab");
    QString src = source;
    src.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Equal text settles the plain case; canonical paths also catch links and "." steps. A missing
    // target has an empty canonical path, so it never equals an existing source.
    p.sameFile = src == p.target ||
                 (QFileInfo::exists(src) && QFileInfo(src).canonicalFilePath() == QFileInfo(p.target).canonicalFilePath());
    // For the caller's information; CopyTemplate looks again itself before it replaces anything.
    p.targetExists = QFileInfo::exists(p.target);
    if (!p.sameFile && !QFileInfo(src).isFile())
        return Result::Fail(QStringLiteral("文件[%1]不存在").arg(src));
    *plan = p;
    return Result::Ok();
}

Result CopyTemplate(const TemplateCopy& plan)
{
    if (plan.sameFile)
        return Result::Ok();
    QString src = plan.source;
    src.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly))
        return Result::Fail(QStringLiteral("无法读取文件[%1]：%2").arg(src, in.errorString()));
    if (!QDir().mkpath(plan.targetFolder))
        return Result::Fail(QStringLiteral("无法创建文件夹[%1]").arg(plan.targetFolder));
    // The temporary file lies in the target folder, so the final step is a rename within one
    // folder and not another copy.
    const QString temp = plan.targetFolder + QStringLiteral("/.velbo-tmp-") + plan.baseName + QStringLiteral(".tab");
    QFile::remove(temp);
    {
        // The inner block closes the file before the renames below; Windows does not normally
        // rename a file that is still open.
        QFile out(temp);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return Result::Fail(QStringLiteral("无法写入文件夹[%1]：%2").arg(plan.targetFolder, out.errorString()));
        while (!in.atEnd()) {
            // Copied in blocks of 65536 bytes, so 150000 bytes go as 65536, 65536 and 18928.
            const QByteArray block = in.read(1 << 16);
            // A failed read need not reach the end of the file, so the loop has to be left here;
            // the error is reported just after it.
            if (block.isEmpty() && in.error() != QFileDevice::NoError)
                break;
            if (out.write(block) != block.size()) {
                // The reason is taken before close(), which clears the error text.
                const QString why = out.errorString();
                out.close();
                QFile::remove(temp);
                return Result::Fail(QStringLiteral("无法写入文件[%1]：%2").arg(plan.target, why));
            }
        }
        if (in.error() != QFileDevice::NoError) {
            const QString why = in.errorString();
            out.close();
            QFile::remove(temp);
            return Result::Fail(QStringLiteral("无法读取文件[%1]：%2").arg(src, why));
        }
        // Writes are buffered, so a full disk may show only here; without this check a cut-off
        // file could replace the good one.
        if (!out.flush()) {
            out.close();
            QFile::remove(temp);
            return Result::Fail(QStringLiteral("无法写入文件[%1]").arg(plan.target));
        }
    }
    // rename() does not replace: the old file steps aside once the new one is
    // whole, and comes back when the new one cannot take its place.
    const QString old = plan.targetFolder + QStringLiteral("/.velbo-tmp-old-") + plan.baseName + QStringLiteral(".tab");
    const bool hadOld = QFileInfo::exists(plan.target);
    if (hadOld) {
        // A backup left by an earlier run would block the rename, which does not overwrite.
        QFile::remove(old);
        if (!QFile::rename(plan.target, old)) {
            QFile::remove(temp);
            return Result::Fail(QStringLiteral("无法替换文件[%1]").arg(plan.target));
        }
    }
    if (!QFile::rename(temp, plan.target)) {
        QFile::remove(temp);
        if (hadOld)
            QFile::rename(old, plan.target);
        return Result::Fail(QStringLiteral("无法写入文件[%1]").arg(plan.target));
    }
    // The new file is in place by now, so a failure to remove the backup does not matter; the next
    // copy clears it.
    if (hadOld)
        QFile::remove(old);
    return Result::Ok();
}

Result SaveDftRptFile(db::Connection* c, const QString& rptTable, int id, const QString& baseName)
{
    if (Result r = checkTable(rptTable, IsReportTable(rptTable), "缺省报表列表"); !r)
        return r;
    return updateRow(c, QStringLiteral("Update  %1 Set FileName =? Where ID =? ").arg(rptTable), {baseName, id});
}

QString DesignRptFolder()
{
    // Returned as set, with any trailing slash, which PlanTemplateCopy cuts off.
    const QString folder = SysSetting().DftPathRpt;
    if (!folder.isEmpty())
        return folder;
    QString prog = rt::App().Path;
    while (prog.size() > 1 && prog.endsWith(QLatin1Char('/')))
        prog.chop(1);
    return prog + QStringLiteral("/Report");
}

} // namespace dsg

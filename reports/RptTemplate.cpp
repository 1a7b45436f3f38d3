/*
 * Turns stored names and reserved cell values into the choices a print needs: the template's path,
 * its data kind, the header row, the padding and the number display of grid columns. Apart from
 * RptFolder, and RptTemplatePath which calls it, the results depend on the arguments alone.
 * RptTemplatePath only supplies the report folder; the path itself is put together in
 * RptTemplatePathIn.
 */
#include "reports/RptTemplate.h"
#include "core/Folders.h"
#include "core/Settings.h"
#include "platform/runtime/App.h"
#include <cmath>

QString RptFolder()
{
    const QString folder = SysSetting().DftPathRpt;
    return folder.isEmpty() ? JoinPath(rt::App().Path, QStringLiteral("Report")) : folder;
}

QString RptTemplatePath(const QString& groupFolder, const QString& templateName)
{
    return RptTemplatePathIn(RptFolder(), groupFolder, templateName);
}

QString RptTemplatePathIn(const QString& rptFolder, const QString& groupFolder, const QString& templateName)
{
    QString name = templateName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With no slash lastIndexOf gives -1, so mid(0) keeps the whole name. Only the last extension
    // goes: "old\Bill.v2.rpt" becomes "Bill.v2", and a dot in first place is kept.
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    QString group = groupFolder.trimmed();
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (group.startsWith(QLatin1Char('/')))
        group.remove(0, 1);
    while (group.endsWith(QLatin1Char('/')))
        group.chop(1);
    const QString folder = group.isEmpty() ? rptFolder : JoinPath(rptFolder, group);
    return JoinPath(folder, name + QStringLiteral(".tab"));
}

RptDataKind RptDataKindOf(const QString& userString)
{
    if (userString == QLatin1String("1000"))
        return RptDataKind::FromGrid;
    if (userString == QLatin1String("1001") || userString == QLatin1String("1003"))
        return RptDataKind::None;
    return RptDataKind::Records;
}

int RptGridHeaderRow(double cellValue)
{
    // Rounded before the comparison, so 3.6 gives row 4 while 2.4, 0 and negative values give 3.
    const int h = int(std::lround(cellValue));
    return h < 3 ? 3 : h;
}

int RptBlankRecords(int count, int minPerPage)
{
    if (minPerPage <= 0 || count < 0)
        return 0;
    // 7 records with 5 per page leave a remainder of 2 and need 3 blanks. An empty record set gets
    // none, so it never makes a page of blanks.
    const int r = count % minPerPage;
    return r > 0 ? minPerPage - r : 0;
}

QString MergeText(const QString& text)
{
    // Only the first CR divides the text, so "A\rA\rA" stays as it is because "A\rA" differs from
    // "A".
    const int cr = text.indexOf(QLatin1Char('\r'));
    if (cr < 0)
        return text;
    const QString before = text.left(cr);
    return text.mid(cr + 1) == before ? before : text;
}

RptNumberStyle RptGridColumnStyle(int dataType, const QString& format)
{
    if (dataType != 3 && dataType != 5)
        return {8, 0};
    struct Entry { const char* a; const char* b; int code; int decimals; };
    static const Entry table[] = {
        {"0,000.00", "#,###.##", 5, 2}, {"0.0", "#.#", 1, 1},       {"0.00", "#.##", 1, 2},
        {"100%", "#%", 4, 0},           {"100.00%", "#.##%", 4, 2}, {"0.000", "#.###", 1, 3},
    };
    for (const Entry& e : table)
        if (format == QLatin1String(e.a) || format == QLatin1String(e.b))
            return {e.code, e.decimals};
    return {1, 0};
}

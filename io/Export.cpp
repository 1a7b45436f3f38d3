#include "io/Export.h"
#include "platform/grid/GridModel.h"
#include <QFile>
#include <QStringList>

namespace {

QString CsvField(const QString& t)
{
    if (t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n')) ||
        t.contains(QLatin1Char('\r'))) {
        QString q = t;
        q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return QLatin1Char('"') + q + QLatin1Char('"');
    }
    return t;
}

} // namespace

bool ExportGridCsv(const grid::GridModel& g, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray out("\xEF\xBB\xBF"); // UTF-8 mark: spreadsheet programs then read the Chinese texts right
    for (int r = 0; r < g.Rows(); ++r) {
        QStringList fields;
        for (int c = 0; c < g.Cols(); ++c) {
            if (g.ColHidden(c))
                continue;
            fields << CsvField(r < g.FixedRows() ? g.TextMatrix(r, c) : g.DisplayText(r, c));
        }
        out += fields.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    return f.write(out) == out.size() && f.flush();
}


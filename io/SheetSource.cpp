#include "io/SheetSource.h"
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <cmath>

namespace io {

class SheetReader::Impl {
public:
    QString sheet;
    Result error;
    int columns = 0;
    qint64 rows = 0;
};

SourceKind SourceKindOfPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xlsm"))
        return SourceKind::Xlsx;
    if (suffix == QLatin1String("xls"))
        return SourceKind::Xls;
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt"))
        return SourceKind::Csv;
    if (suffix == QLatin1String("mdb") || suffix == QLatin1String("db") || suffix == QLatin1String("sqlite"))
        return SourceKind::ExchangeDb;
    return SourceKind::Unknown;
}

SourceKind SourceKindOfFile(const QString& path) { return SourceKindOfPath(path); }

Result ListSheets(const QString& path, SourceKind kind, QStringList* names)
{
    return ListSheets(path, kind, names, SheetReaderLimits());
}

Result ListSheets(const QString&, SourceKind, QStringList* names, const SheetReaderLimits&)
{
    if (names)
        names->clear();
    return Result::Fail(QStringLiteral("读取尚未实现"));
}

SheetReader::SheetReader() = default;
SheetReader::~SheetReader() = default;
void SheetReader::SetLimits(const SheetReaderLimits& limits) { m_limits = limits; }

Result SheetReader::Open(const QString&, SourceKind, const QString&)
{
    Close();
    return Result::Fail(QStringLiteral("读取尚未实现"));
}

bool SheetReader::Next(QVector<QVariant>*) { return false; }
Result SheetReader::Error() const { return m_impl ? m_impl->error : Result::Ok(); }
int SheetReader::ColumnCount() const { return m_impl ? m_impl->columns : 0; }
qint64 SheetReader::RowsRead() const { return m_impl ? m_impl->rows : 0; }
QString SheetReader::SheetName() const { return m_impl ? m_impl->sheet : QString(); }
bool SheetReader::IsOpen() const { return bool(m_impl); }
void SheetReader::Close() { m_impl.reset(); }

QString SheetCellText(const QVariant& cell)
{
    if (!cell.isValid() || cell.isNull())
        return {};
    switch (cell.typeId()) {
    case QMetaType::Bool:
        return cell.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = cell.toDouble();
        if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
            return QString::number(qint64(v));
        return QString::number(v, 'g', 15);
    }
    case QMetaType::QDate:
        return cell.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return cell.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default:
        return cell.toString();
    }
}

} // namespace io

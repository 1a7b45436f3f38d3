/*
 * Starts imports of master records or type trees, and reads loosely typed source cells as strict
 * values. The readers take one cell each and keep no state; those for numbers, dates and truth
 * values report through ok: a null value with ok true is an empty cell, ok false a cell that
 * cannot be read. The import runner calls them while it builds rows, and the outcome it returns
 * gives the ID range by which the added records are opened again.
 */
#include "io/ImportRecords.h"
#include "io/ImportRun.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

ImpOutcome ProcInsDataEx(const ImpRequest& request)
{
    return impdetail::Run(request, request.tree ? impdetail::Kind::Tree : impdetail::Kind::Records);
}

std::shared_ptr<db::Recordset> OpenImportedRecords(db::Connection& c, const QString& table, const ImpOutcome& outcome)
{
    // A table name cannot be bound as a parameter, so it goes into the statement as text and must
    // be a bare identifier; another name gives null before a statement is run.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(table).hasMatch())
        return nullptr;
    // With no new records the bounds become 1 and 0, which no ID satisfies, so the caller still
    // gets a record set, without rows.
    const bool none = outcome.newIDs.isEmpty();
    const qlonglong first = none ? 1 : outcome.firstNewID, last = none ? 0 : outcome.lastNewID;
    return c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID>=? And ID<=? Order By ID"),
                           {first, last});
}

namespace {

// A text of nothing but blanks counts as empty, like a missing cell; a number 0 or a false does
// not.
bool isEmptyCell(const QVariant& cell)
{
    if (cell.isNull() || !cell.isValid())
        return true;
    return cell.typeId() == QMetaType::QString && cell.toString().trimmed().isEmpty();
}

} // namespace

QVariant ImpNumber(const QVariant& cell, bool* ok)
{
    *ok = true;
    if (isEmptyCell(cell))
        return {};
    switch (cell.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const double d = cell.toDouble();
        if (std::isfinite(d))
            return d;
        break;
    }
    case QMetaType::QString: {
        QString t = cell.toString().trimmed();
        // Thousands separators only where they group three digits.
        static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
        // 1,234.5 becomes 1234.5, while 1,23 keeps its comma and then fails the plain pattern, so
        // a misplaced separator is refused and not dropped.
        if (grouped.match(t).hasMatch())
            t.remove(QLatin1Char(','));
        static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
        if (!plain.match(t).hasMatch())
            break;
        bool good = false;
        // The C locale keeps the point as decimal sign whatever the workstation's settings; a text
        // such as 1e999 passes the pattern but is no finite number and is refused.
        const double d = QLocale::c().toDouble(t, &good);
        if (good && std::isfinite(d))
            return d;
        break;
    }
    default:
        break;
    }
    *ok = false;
    return {};
}

QVariant ImpDate(const QVariant& cell, bool* ok)
{
    *ok = true;
    if (isEmptyCell(cell))
        return {};
    switch (cell.typeId()) {
    case QMetaType::QDate:
        if (cell.toDate().isValid())
            return cell.toDate().startOfDay();
        break;
    case QMetaType::QDateTime:
        if (cell.toDateTime().isValid())
            return cell.toDateTime();
        break;
    case QMetaType::QString: {
        static const QRegularExpression re(QStringLiteral(
            "^(\\d{4})\\s*[-/.年]\\s*(\\d{1,2})\\s*[-/.月]\\s*(\\d{1,2})\\s*日?(?:[\\sT]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
        const QRegularExpressionMatch m = re.match(cell.toString().trimmed());
        if (!m.hasMatch())
            break;
        // The pattern only checks digits; the calendar check here refuses 2024-02-30.
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!d.isValid())
            break;
        // Without a time the value is the start of the day; 2024年3月5日 8:30 gives 08:30:00, the
        // seconds counting as 0.
        if (m.captured(4).isEmpty())
            return d.startOfDay();
        const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
        if (!t.isValid())
            break;
        return QDateTime(d, t);
    }
    default:
        break;
    }
    *ok = false;
    return {};
}

QVariant ImpBool(const QVariant& cell, bool* ok)
{
    *ok = true;
    if (isEmptyCell(cell))
        return {};
    switch (cell.typeId()) {
    case QMetaType::Bool:
        return cell.toBool();
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return cell.toDouble() != 0;
    case QMetaType::QString: {
        const QString t = cell.toString().trimmed().toLower();
        static const QStringList yes = {QStringLiteral("true"), QStringLiteral("yes"), QStringLiteral("y"),
                                        QStringLiteral("t"),    QStringLiteral("1"),   QStringLiteral("-1"),
                                        QStringLiteral("是"),   QStringLiteral("√"),   QStringLiteral("真")};
        static const QStringList no = {QStringLiteral("false"), QStringLiteral("no"), QStringLiteral("n"),
                                       QStringLiteral("f"),     QStringLiteral("0"),  QStringLiteral("否"),
                                       QStringLiteral("×"),     QStringLiteral("假")};
        // Only the listed words count, compared in lower case: the text 2 is refused, though a
        // number cell 2 reads as true.
        if (yes.contains(t))
            return true;
        if (no.contains(t))
            return false;
        break;
    }
    default:
        break;
    }
    *ok = false;
    return {};
}

QString ImpText(const QVariant& cell)
{
    if (cell.isNull() || !cell.isValid())
        return {};
    switch (cell.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = cell.toDouble();
        // Whole numbers below 1e15 are written digit by digit, so a code read as the double 1001.0
        // becomes 1001; others take 15 significant digits, which turns 0.30000000000000004 into
        // 0.3.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qlonglong(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::Bool:
        return cell.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return cell.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime at = cell.toDateTime();
        return at.time() == QTime(0, 0) ? at.date().toString(QStringLiteral("yyyy-MM-dd"))
                                        : at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
        return cell.toString();
    }
}

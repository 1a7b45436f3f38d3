/*
 * Records an approval decision in a document's row and its register row, and takes a project from
 * its listed documents to the finished state. SaveAuthDecision works out the date and both column
 * names before its transaction opens, so a bad date or table name ends the call with nothing
 * written. For settlement, ReadSettleRows copies grid text into plain rows, CheckSettlement judges
 * them without a database, and SettleProject does the update. SettleProject checks no approvals
 * itself, so CheckSettlement has to pass first.
 */
#include "bills/FindSettle.h"
#include "bills/record/BillTxn.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/grid/GridModel.h"
#include <QDate>
#include <QDateTime>

namespace {

// The column of the table that keeps when a decision was made: AuthDate, or
// AuthTime in the tables that name it so (empty when the table has neither;
// the update then fails on AuthDate and says so).
Result dateColumn(db::Connection& c, const QString& table, QString& column)
{
    // A table name cannot be a bound parameter, so it is joined into the SQL here and in
    // writeDecision. This check serves both, which is why dateColumn must run first for each
    // table.
    if (!db::IsSqlIdentifier(table))
        return Result::Fail(QStringLiteral("表名[%1]无效，无法保存审核结果").arg(table));
    // The condition matches no row; only the field list is wanted.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1 = 0"));
    if (!rs)
        return DbFail(c, QStringLiteral("读取[%1]").arg(table));
    // A table with both columns gets AuthDate.
    column = !rs->HasField(QStringLiteral("AuthDate")) && rs->HasField(QStringLiteral("AuthTime"))
                 ? QStringLiteral("AuthTime")
                 : QStringLiteral("AuthDate");
    return Result::Ok();
}

// The decision into one row of one table; the row must be there.
Result writeDecision(db::Connection& c, const QString& table, const QString& dateCol, long id, const AuthDecision& d,
                     const QVariant& when)
{
    if (!c.Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set AuthResult = ?, AuthMan = ?, ") + dateCol +
                       QStringLiteral(" = ? Where ID = ?"),
                   QVariantList{d.result, d.man, when, qlonglong(id)}))
        return DbFail(c, QStringLiteral("保存审核结果"));
    // An update that matches nothing still counts as executed, so the row count is what reveals a
    // missing record.
    if (c.RowsAffected() == 0)
        return Result::Fail(QStringLiteral("[%1]中没有ID为%2的记录，可能已被其他用户删除").arg(table).arg(id));
    return Result::Ok();
}

bool wholeNumber(const QString& text, long& value)
{
    bool ok = false;
    // " 1 " and "1.0" give 1; "1.5", "abc" and an empty text return false and leave value
    // untouched.
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || v != double(long(v)))
        return false;
    value = long(v);
    return true;
}

} // namespace

Result SaveAuthDecision(db::Connection& c, const AuthDecision& d)
{
    // Only the first ten characters count: "2024-03-05 14:30" is stored as 2024-03-05 at midnight.
    const QDate day = QDate::fromString(d.date.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return Result::Fail(QStringLiteral("审核日期[%1]无效").arg(d.date));
    const QVariant when = QDateTime(day, QTime(0, 0));
    QString docDate, authDate;
    if (Result r = dateColumn(c, d.tableName, docDate); !r)
        return r;
    if (Result r = dateColumn(c, d.authTable, authDate); !r)
        return r;
    // A failure on the document's row returns before the register row is tried.
    return RunBillTransaction(c, [&]() -> Result {
        if (Result r = writeDecision(c, d.tableName, docDate, d.orderID, d, when); !r)
            return r;
        return writeDecision(c, d.authTable, authDate, d.authID, d, when);
    });
}

QList<SettleRow> ReadSettleRows(const grid::GridModel& g)
{
    const int need = g.ColIndex(QStringLiteral("NeedAuth")), caption = g.ColIndex(QStringLiteral("OrderCaption")),
              result = g.ColIndex(QStringLiteral("AuthResult"));
    // A missing column reads as empty text. Without NeedAuth, CheckSettlement therefore refuses at
    // the first row.
    const auto text = [&](int r, int c) { return c >= 0 ? g.TextMatrix(r, c) : QString(); };
    QList<SettleRow> rows;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        if (g.IsTotalsRow(r))
            continue;
        rows << SettleRow{text(r, need), text(r, caption), text(r, result)};
    }
    return rows;
}

Result CheckSettlement(const QList<SettleRow>& rows, const QString& projectType)
{
    const QString exempt = projectType == QStringLiteral("管线") ? QStringLiteral("罐清洗") : QStringLiteral("管线表");
    for (const SettleRow& row : rows) {
        long need = 0;
        if (!wholeNumber(row.needAuth, need))
            return Result::Fail(QStringLiteral("[") + row.caption +
                                QStringLiteral("]的审核要求无效，请先在审核模板中设置后再进行项目结算！"));
        // Only 1 demands approval; 0 or 2 passes whatever the result. The exemption is tested
        // after the number is parsed, so even an exempt document blocks when its NeedAuth is
        // unreadable. An empty list passes.
        if (need == 1 && row.caption != exempt && row.authResult != QStringLiteral("同意"))
            return Result::Fail(QStringLiteral("[") + row.caption +
                                QStringLiteral("]还有未审核的项目，请先审核完毕再进行项目结算！"));
    }
    return Result::Ok();
}

Result SettleProject(db::Connection& c, const QString& projectCode)
{
    if (!c.Execute(QStringLiteral("Update HTB Set WGState = ? Where Code = ?"),
                   QVariantList{QStringLiteral("完工"), projectCode}))
        return DbFail(c, QStringLiteral("项目结算"));
    // No match means the project code is gone, which must not be reported as settled.
    if (c.RowsAffected() == 0)
        return Result::Fail(QStringLiteral("没有编码为[%1]的项目，可能已被其他用户删除").arg(projectCode));
    return Result::Ok();
}

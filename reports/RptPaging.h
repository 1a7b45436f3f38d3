#pragma once
// A report result read page by page from the database: the rows are
// counted (and the summed columns totalled) with one statement over the
// report's statement, and each page is its own statement with LIMIT and
// OFFSET, so no more than one page is ever held.
#include "core/Result.h"
#include "platform/db/Recordset.h"
#include "reports/RptDefs.h"
#include <QHash>
#include <QStringList>

namespace db { class Connection; }

// Rows per page: a size of 0 or less stands for 600.
long RptPageSize(long size);
// Pages of a count: whole pages, plus one for a remainder (0 rows: 0 pages).
long RptPageCount(qint64 records, long pageSize);

class PagedQuery {
public:
    // countSql: the same rows without their order (counted faster); empty
    // counts over sql itself.
    PagedQuery(db::Connection& c, BoundSql sql, BoundSql countSql = {});

    // Counts the rows and sums the columns named (fields of the statement).
    Result Count(const QStringList& sumFields = {});
    qint64 RecordCount() const { return m_count; }
    // The sum of a column counted; 0 for one not summed.
    double Sum(const QString& field) const { return m_sums.value(field.toLower()); }
    bool HasSum(const QString& field) const { return m_sums.contains(field.toLower()); }

    // Page pageNo (from 1) of pageSize rows; null with the reason on failure.
    db::RecordsetPtr Page(long pageNo, long pageSize, Result* r = nullptr);
    // Every row (a report short enough to show whole).
    db::RecordsetPtr All(Result* r = nullptr);

    const BoundSql& Sql() const { return m_sql; }

private:
    db::Connection& m_c;
    BoundSql m_sql;
    BoundSql m_countSql;
    qint64 m_count = 0;
    QHash<QString, double> m_sums;
};

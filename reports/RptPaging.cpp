/*
 * Counts a report's rows, totals its columns and fetches the rows by page, by wrapping or
 * extending one SQL statement. PagedQuery keeps the connection by reference, so the connection
 * must outlive it. Count fills the number and sums that RecordCount, Sum and HasSum read; Page and
 * All work without it.
 */
#include "reports/RptPaging.h"
#include "platform/db/Connection.h"

long RptPageSize(long size)
{
    return size <= 0 ? 600 : size;
}

long RptPageCount(qint64 records, long pageSize)
{
    pageSize = RptPageSize(pageSize);
    if (records <= 0)
        return 0;
    // 1201 records at 600 a page: 2 whole pages and a remainder of 1 give 3.
    return long(records / pageSize + (records % pageSize ? 1 : 0));
}

PagedQuery::PagedQuery(db::Connection& c, BoundSql sql, BoundSql countSql)
    : m_c(c), m_sql(std::move(sql)), m_countSql(std::move(countSql))
{
    if (m_countSql.IsEmpty())
        m_countSql = m_sql;
}

Result PagedQuery::Count(const QStringList& sumFields)
{
    QString select = QStringLiteral("Count(*) As vb_count");
    for (int i = 0; i < sumFields.size(); ++i)
        select += QStringLiteral(", Sum(vb_q.%1) As vb_sum%2").arg(sumFields[i]).arg(i);
    db::RecordsetPtr rs =
        m_c.OpenRecordset(QStringLiteral("Select %1 From (%2) vb_q").arg(select, m_countSql.text), m_countSql.params);
    if (!rs)
        return Result::Fail(m_c.LastError());
    // Cleared only after the statement has succeeded, so a failed Count keeps the earlier number
    // and sums.
    m_sums.clear();
    m_count = rs->Eof() ? 0 : rs->Value(0).toLongLong();
    for (int i = 0; i < sumFields.size() && !rs->Eof(); ++i)
        m_sums.insert(sumFields[i].toLower(), rs->Value(i + 1).toDouble());
    return Result::Ok();
}

db::RecordsetPtr PagedQuery::Page(long pageNo, long pageSize, Result* r)
{
    pageSize = RptPageSize(pageSize);
    if (pageNo < 1)
        pageNo = 1;
    // Widened before multiplying, so a late page cannot overflow a 32-bit long. Page 3 of 600 rows
    // starts at offset 1200.
    const qint64 offset = qint64(pageNo - 1) * pageSize;
    db::RecordsetPtr rs = m_c.OpenRecordset(
        QStringLiteral("%1 Limit %2 Offset %3").arg(m_sql.text).arg(pageSize).arg(offset), m_sql.params);
    if (!rs && r)
        *r = Result::Fail(m_c.LastError());
    return rs;
}

db::RecordsetPtr PagedQuery::All(Result* r)
{
    db::RecordsetPtr rs = m_c.OpenRecordset(m_sql.text, m_sql.params);
    if (!rs && r)
        *r = Result::Fail(m_c.LastError());
    return rs;
}

#pragma once
// Beside the shared bill fixture (bills/BillTestSupport.h): a fresh set of
// the row's kind for the print data and member totals tests, a number read
// by statement, and a table made sure of when the set does not ship it yet.
#include "bills/BillTestSupport.h"
#include "platform/db/Recordset.h"

namespace fotest {

// The first column of the first row as a number (-99999 when there is none).
inline double Scalar(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs || rs->Eof())
        return -99999;
    return rt::Val(rs->Text(rs->FieldName(0)));
}

// The table with these columns when the set has none of that name; the
// columns a table of that name lacks are added.
inline bool EnsureTable(db::Connection& c, const QString& table, const QStringList& columns)
{
    if (!c.TableExists(table))
        return c.Execute(QStringLiteral("Create Table ") + table + QStringLiteral(" (") + columns.join(u',') +
                         QStringLiteral(")"));
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
    if (!rs)
        return false;
    for (const QString& col : columns)
        if (!rs->HasField(col.section(u' ', 0, 0)) &&
            !c.Execute(QStringLiteral("Alter Table ") + table + QStringLiteral(" Add ") + col))
            return false;
    return true;
}

} // namespace fotest

// A fresh set of the row's kind (skipped without a server), its connection in var.
#define FO_OPEN_SET(var)                              QFETCH(int, kind);                                OPEN_BILL_SET(m_scratch, kind);                   db::Connection* var = &billtest::Db()

#pragma once
// Brings an account set made before payroll up to its tables: the statements
// of the shipped payroll schema (Data/pgsql/payroll/schema.sql: account sets,
// items, employees, periods and sheets) are run one by one, so that what the
// set has already is passed over. A set that has them all is left alone.
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

// Whether the set has every payroll table.
bool HasPayrollTables(db::Connection& c);
// Runs the schema file's statements on a set that lacks them; fails when the
// file cannot be read or a table is still missing afterwards.
Result UpgradePayrollTables(db::Connection& c, const QString& schemaFile);
// The shipped payroll schema of the program folder.
QString PayrollSchemaFile();

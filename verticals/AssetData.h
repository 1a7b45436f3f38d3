#pragma once
// Brings an account set made before the asset sheets up to their tables: the
// statements of the shipped equipment schema (Data/pgsql/equipment/
// schema.sql: the sheets, their lines, the statistics and the register's
// state columns) are run one by one, each under a savepoint of its own, so
// that what the set has already is passed over. A set that has them all is
// left alone without running any.
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

// Whether the set has the asset sheets' tables and columns.
bool HasAssetTables(db::Connection& c);
// Runs the schema file's statements on a set that lacks them; fails when the
// file cannot be read or the tables are still missing afterwards.
Result UpgradeAssetTables(db::Connection& c, const QString& schemaFile);
// The shipped equipment schema of the program folder.
QString AssetSchemaFile();

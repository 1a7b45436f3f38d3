#pragma once
// The hospitality tables of an account set: a set made before them gets them
// (and the receipt columns of the stay record) when it is opened.
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

// Whether the set has the hospitality tables and views.
bool HasHotelTables(db::Connection& c);
// Runs the hospitality schema on a set that lacks it; nothing to do is success.
Result UpgradeHotelTables(db::Connection& c, const QString& schemaFile);
// The hospitality schema shipped with the program.
QString HotelSchemaFile();

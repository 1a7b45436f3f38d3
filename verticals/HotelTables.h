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

// The rate kinds of the "ratetype" value list (gdicRateType): the entries of
// the classification list "RateType" in their order, each with its Data as
// the kind. The list is emptied first; a set without the list leaves it empty.
Result LoadHotelRateTypes(db::Connection& c);

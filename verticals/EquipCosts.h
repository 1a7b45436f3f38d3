#pragma once
// The cost rows of the equipment (Equip_FY): written from fee allocations
// (Equip_FYM), repair sheets (Equip_WX) and fuel records (Equip_RY) after
// one of them was saved, on the connection given.
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

// The cost rows of the saved row `id` of `table` (compared without letter case).
Result EquipADDFYMX(db::Connection& c, const QString& table, long id);

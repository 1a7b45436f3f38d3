#pragma once
// The cost rows of the equipment (Equip_FY): written from fee allocations
// (Equip_FYM), repair sheets (Equip_WX) and fuel records (Equip_RY) after
// one of them was saved or deleted, on the connection given.
//
// A repair sheet or fuel record owns one cost row (WXID, RYID) with its
// amount, date and asset, rewritten at each save, so that it follows the
// document to another asset; the rows of documents that are gone are
// deleted. An allocation's three fees are shared out over its detail rows
// (PID) in cents, the cents an even share leaves over on the row entered
// first; an allocation without detail rows writes nothing. Each statement
// that fails is written to the error log (module word "mdlControl",
// "EquipADDFYMX", the statement) and ends the work with its reason; inside
// the caller's transaction only that statement is taken back.
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

// The cost rows of the saved row `id` of `table` (compared without letter
// case; other tables write nothing). `id` 0 (a delete) only removes the rows
// of deleted documents.
Result EquipADDFYMX(db::Connection& c, const QString& table, long id);

#pragma once
// The change number column (ChangeNo) of the bill header tables: it counts
// the writes of a stored bill (bills/order/OrderVersion.h). Sets made before
// it get it when they are opened.
#include "core/Result.h"
#include <QStringList>

namespace db { class Connection; }

// The header tables of every bill type (GetOrderTableName), which carry it.
QStringList BillHeadTables();

// Every table of BillHeadTables() the set holds without the column gets it,
// 0 for the bills stored. Nothing to do is success; a table that cannot take
// it is a failure naming it.
Result AddChangeNoColumns(db::Connection& c);

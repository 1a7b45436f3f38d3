#pragma once
// The indexes of an account set that the bill save, the bill finder and the
// look-ups read through: new identifiers (the largest ID of a table), the
// numbering of a bill type over its period (type and date), the party of a
// bill (CustomerCode), goods lines by goods code, the stock rows of a goods.
// The set's schema (data/stock, data/bills, data/goods) creates them with the
// tables; a set made before them gets the missing ones when it is opened.
#include "core/Result.h"
#include <QList>
#include <QString>

namespace db { class Connection; }

struct SetIndex {
    QString name;    // unique over the set
    QString table;
    QString columns; // "OrderType, BillDate"
};

// Every index of the list, in the order they are made.
QList<SetIndex> SetIndexes();

// Makes every index of the list that the set lacks, on a table the set holds
// (tables of modules a set does not hold are passed over). Another station
// making the same index at the same moment is no failure. Nothing to do is
// success; an index that cannot be made fails, naming it (the ones made
// before stay).
Result AddSetIndexes(db::Connection& c);

#pragma once
// The pieces of the stock balance that the stock builders share
// (AnlyStock.cpp): the grouped figures of the stock-moving lines (v_cjkc)
// into a copy of Anly_CKCJB, the units merged, and the stock-take lines of a
// stock-count bill.
#include "core/Result.h"
#include "reports/AnlyFrame.h"
#include <QDateTime>
#include <QString>

namespace db { class Connection; }
namespace grid { class GridModel; }

// What one stock balance sums.
struct StockBalanceSpec {
    bool perWarehouse = false;  // CKName leads the keys; transfers (57) count by direction
    QString groupFields;        // the group-field list (AnlyArgs::groupFields)
    QDateTime start;            // opening: the lines before it
    QDateTime end;              // the range: start <= BillDate <= end (endOpen: < end)
    bool endOpen = false;
    BoundSql condition;         // field pieces on v_cjkc's columns
};

// One row per key into table (emptied before): opening, in, out, net and
// closing, each as quantity, value at cost and the three user values. Keys
// with Null read as the empty text, so that Null and "" are one group and
// the opening and period figures of a goods item meet on one row. Purchase
// returns (33) count as incoming with their sign, sales and material returns
// (42, 52) as outgoing; transfers (57) only per warehouse.
Result FillStockBalance(db::Connection& c, const QString& table, const StockBalanceSpec& s);
// Quantities of table converted into the base units of their units (the
// unit conversion list); the unit becomes the base unit where the factor is
// not 1.
Result MergeStockUnits(db::Connection& c, const QString& table);
// The sums the merged and per-group lists show (SumQCAmount, ...).
QString StockMergedSums();
// The test of a closing quantity that counts as 0 (to 4 places).
QString StockZeroClosingTest(const QString& column);

// Whether the grid has a goods line with a code.
bool GridHasGoodsLines(const grid::GridModel& g);
// Replaces the goods lines of a stock-count bill's grid by one line per goods
// item of the warehouse's book stock (AnlyPDCKCJB): the book quantity in
// QMAmount, the counted quantity PDAmount preset to it, the quantity 0 and
// the goods' cost price. A failure before the old lines are removed leaves
// the grid as it was; replaced tells whether they were.
Result FillStockTakeGrid(db::Connection& c, const AnlyArgs& a, const QString& warehouse, grid::GridModel& g,
                         bool* replaced = nullptr);

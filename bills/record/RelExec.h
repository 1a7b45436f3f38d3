#pragma once
// Related-bill execution: the figures of a source bill that depend on the
// bills made from it - the executed quantity of each source line
// (AmountExec), its completion mark (FlagF), the amounts received or paid
// and returned (YSFMoney, YTMoney), production quantities - and the
// warehouse stock rows of the goods a bill moves.
//
// These figures are never entered and never taken from a form's copy: they
// are recomputed here from all stored bills, by one rule. A copied goods line
// names its source line by RelLineID and counts against that line alone (a
// line without one counts against the source line of the same goods, the
// first by OrderNo, and so does a line whose RelLineID is no line of the
// source it names); returns net against what they return (only return
// lines count as returned, not an issue made from a receipt); lines and bills
// that are void (EditFlag -1, FlagE -1) count for nothing.
//
// All run on the caller's connection inside the caller's transaction and
// return their failure.
#include "bills/record/clsOrder.h"
#include "core/Result.h"
#include "goods/line/clsMtl.h"
#include <QList>
#include <QString>

namespace db { class Connection; }
namespace grid { class GridModel; }

// A source bill named by the lines of a bill.
struct SourceRef {
    QString relCode;
    long relType = 0;
    bool operator==(const SourceRef& o) const { return relCode == o.relCode && relType == o.relType; }
};

// Recomputes the executed quantities, amounts and production figures of
// source bill relCode (type relType) after a bill of type savedType made from
// it was saved, deleted or voided.
Result UpdateRelOrderExec(db::Connection& c, const QString& relCode, long savedType, long relType,
                          const clsOrder& order);
// Sets FlagF of the source bill: 1 when none of its lines is open any more, 0 while one is.
Result UpdateRelOrderFlag(db::Connection& c, const QString& relCode, long relType, long referringType);
// Recomputes the source bill the line names by the same rule as a save
// (so the line counts against its source line only).
Result UpdateRelOrderByMtl(db::Connection& c, const clsOrder& order, const clsMtl& line);
// Recomputes the amount received or paid of a stock bill that money bills
// settle (the BCSFMoney of the fee lines of moneyType's line table that name
// it, void lines and bills left out); with AutoCalcCMtlAmount a receipt bill
// (81) gives the source's goods lines its remark. A payment requisition (101)
// pays nothing and changes no source.
Result UpdateRelOrderByFee(db::Connection& c, const QString& relCode, long moneyType, long relType,
                           const QString& remark);
// The sources that the bill's stored lines name (goods and fee lines), each
// once, in the order first met; read them before the lines are rewritten,
// deleted or voided.
QList<SourceRef> StoredSourcesOfBill(db::Connection& c, const clsOrder& order, Result* result = nullptr);
// Refreshes every source given (UpdateRelOrderExec, UpdateRelOrderFlag, or
// the fee rule for money sources) for the bill order.
Result RefreshSources(db::Connection& c, const clsOrder& order, const QList<SourceRef>& sources);
// After a delete or void: refreshes the sources of every line in the grid.
Result UpdateRelOrderInfo(db::Connection& c, const clsOrder& order, const grid::GridModel& g);

// The stock of a goods line just stored with the bill (its CKName, Amount
// and IOType as stored) into its kept stock row (goods/rules/MtlStock.h
// AddLineStock); for the types whose lines move the weighted-average cost
// (31, 33, 53) the line's share is added too, after the stock (AvgCost.h
// CalcMtlCostPrice) - the form a save uses. A line of EditFlag -1 moves
// nothing.
Result UpdateCKKCByMtl(db::Connection& c, const clsOrder& order, clsMtl& line);
// withCost false: the stock alone.
Result UpdateCKKCByMtl(db::Connection& c, const clsOrder& order, clsMtl& line, bool withCost);
// headerCounts: whether the bill's header counts in the stock, asked once
// for all of its lines (BillCountsInStock); null asks it for this line.
Result UpdateCKKCByMtl(db::Connection& c, const clsOrder& order, clsMtl& line, bool withCost, const bool* headerCounts);
// The stock rows of every goods line of the grid rebuilt from their lines
// (UpdateCkCLAmount in the warehouse or warehouses the bill type moves),
// with progress: the full sums, as a repair after a delete or void.
Result UpdateCKKCByOrder(db::Connection& c, const clsOrder& order, grid::GridModel& g);

// Whether another bill (not void) refers to this bill; message names the first one.
Result IsHasYY(db::Connection& c, const clsOrder& order, QString& message, bool& has);

#pragma once
// Weighted-average cost of goods (system parameter GoodsPriceCalcType not 0):
// stock-in lines move the stored cost price (Pub_CJB.CostPrice) of their
// goods, and a bill whose later stock bills depend on its cost may not have
// its lines rewritten.
//
// A rewrite, a delete and a void first take back the bill's old share (the
// stored lines as they were), then a save adds the new lines' share, so the
// cost never counts a bill twice. All run on the caller's connection inside
// the caller's transaction and return their failure.
#include "bills/record/clsOrder.h"
#include "core/Result.h"
#include "goods/line/clsMtl.h"
#include <QString>

namespace db { class Connection; }

// Adds the line's share to the cost price of its goods.
Result CalcMtlCostPrice(db::Connection& c, const clsOrder& order, const clsMtl& line);
// Takes back the share of the bill's stored lines (before they are rewritten, deleted or voided).
Result TakeBackMtlCost(db::Connection& c, const clsOrder& order);
// Whether later stock bills forbid rewriting the bill's lines; message names the first and why.
Result IsHasNextOrder(db::Connection& c, const clsOrder& order, QString& message, bool& has);

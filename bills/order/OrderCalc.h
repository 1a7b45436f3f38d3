#pragma once
// The totals of the bill in the form.
//
// Goods lines: the document's goods lines (read from the line grid first)
// are summed into the bill header record - TotalPrice from their goods sums
// at the money decimals, TotalSumHK from their SumHK (the total when that is
// 0), TotalJF from SumJF for bill type 47 - each as the line grid's amount
// cells show it. The document tells its views: each counted line changed
// (the grid rewrites its computed cells from the record), the totals
// changed (the header fields that show them: TotalPrice, TotalSumHK,
// Price = total over the header's Amount, 0 or no Amount counting as 1,
// TotalJF) and the lines were totalled (the totals row under the line grid:
// quantity and amount columns summed, nothing under the prices, rates and
// text columns).
// Subtotal rows and lines without a goods code are left out.
//
// Fee lines: TotalSumHK is the sum of the document's BCSFMoney cells; the
// header field the operator changed decides TotalPrice: "totalprice" takes
// the field's number (a text that is no number is an error), "yhmoney" the allowance
// (TotalPrice = TotalSumHK - allowance), "agio" the bill's discount times
// TotalSumHK, and any other key (the empty one after line changes) the sum
// itself, with the allowance field showing 0. RealSFMoney follows
// TotalPrice; its field shows the discount times the sum when the bill has a
// discount.
//
// Nothing is shown, nothing is written to the database; a missing header
// field is skipped. A failure is logged ("CalcOrderMtlPrice",
// "CalcOrderFeePrice") and the values written before it stay.
#include "bills/order/OrderContext.h"
#include <QString>

class clsFee;
namespace grid { class GridModel; }

void CalcOrderMtlPrice(OrderContext& ctx);

// What one line of the document adds to the goods totals, as
// CalcOrderMtlPrice counts it: all 0 for a subtotal row and a line without
// goods or without a goods code; SumJF only when withJF.
struct OrderLineSums {
    double p = 0, hk = 0, jf = 0;
};
OrderLineSums LineSums(const BillLine& l, bool withJF);
// The goods totals over the document's lines as they are now (no grid is
// read): into the header record and Totals, the views told as
// CalcOrderMtlPrice says.
void TotalGoodsLines(const BillType& type, BillDocument& doc);

// The refreshed amounts of one goods row (after its quantity or price changed).
void CalcOrderMtlRow(OrderContext& ctx, int row);

// The totals row under the line grid alone (as CalcOrderMtlPrice leaves it).
void ShowLineTotalsRow(OrderContext& ctx);

// What one row of the line grid adds to the bill's totals, as
// CalcOrderMtlPrice counts it: the row's SumP, SumHK and SumJF cells, or the
// line's own value where the grid has no such column (the goods sum at the
// money decimals for SumP). All 0 for a subtotal or totals row and a row
// without a goods code; SumJF is counted only when withJF.
OrderLineSums OrderRowSums(const grid::GridModel& g, int row, bool withJF);

// Writes the goods totals into the bill header record and the header fields
// that show them (TotalSumHK is the total when sumHK is 0; TotalJF for bill
// type 47 only), as CalcOrderMtlPrice does after summing the lines.
// The totals go into the document (its header record and Totals), which
// tells its views (totalsChanged); the form's header fields repaint from it
// (ShowOrderMtlTotals, connected by the context).
void SetOrderMtlTotals(OrderContext& ctx, double sumP, double sumHK, double sumJF);
void SetOrderMtlTotals(const BillType& type, BillDocument& doc, double sumP, double sumHK, double sumJF);
void ShowOrderMtlTotals(OrderContext& ctx);

// The fee totals after a change of fee lines (strKey empty) or of the header
// field strKey ("totalprice", "yhmoney" or "agio", any case).
void CalcOrderFeePrice(OrderContext& ctx, const QString& strKey);

// Fills fee from the cells of row of grid by column key: BillCode,
// RelBillCode, RelBillDate, Remark, FeeType and FeeName as text,
// RelTotalPrice, YSFMoney, YTMoney, WSFMoney and BCSFMoney by their leading
// number; other columns (the row's ID among them) and missing ones leave
// their members. A failure is logged ("GetFeeFromGridByRow", the row).
void GetFeeFromGridByRow(grid::GridModel& grid, int row, clsFee& fee);

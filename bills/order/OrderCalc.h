#pragma once
// The goods totals of the bill in the form: the amounts of every goods line
// of the line grid (its row's line record, through the line's own
// arithmetic) are written back into their rows and summed into the bill
// header record (TotalPrice from the lines' SumP, TotalSumHK from their
// SumHK, the total when that is 0; TotalJF for type 47), into the header
// fields that show them (TotalPrice, TotalSumHK, Price over Amount, TotalJF)
// and into the totals row under the line grid. Subtotal rows and rows
// without a goods line are left out. Nothing is shown, nothing is written to
// the database; a failure is logged ("CalcOrderMtlPrice") and the values
// written before it stay.
#include "bills/order/OrderContext.h"
#include <QString>

class clsFee;
namespace grid { class GridModel; }

void CalcOrderMtlPrice(OrderContext& ctx);

// The refreshed amounts of one goods row (after its quantity or price changed).
void CalcOrderMtlRow(OrderContext& ctx, int row);

// The fee totals after a change of fee lines (strKey empty) or of the header
// field strKey ("totalprice", "yhmoney" or "agio", any case).
void CalcOrderFeePrice(OrderContext& ctx, const QString& strKey);

// Fills fee from the cells of row of grid.
void GetFeeFromGridByRow(grid::GridModel& grid, int row, clsFee& fee);

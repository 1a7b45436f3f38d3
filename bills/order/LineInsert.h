#pragma once
// Goods and fee lines put into the bill form's line grid from outside the
// grid: a goods line handed in by a picker, the bill finder, the goods tree,
// the quick-entry boxes or a scan (InsertMtl, ReplaceMtl, SetMtl); the open
// lines of related source bills and requisitions (InsertRelOrderInfo,
// InsertMtlByRelOrder, InsertFeeBySQD); the add and delete commands of the
// line grid (ProcAddDelMtl, ProcAddDelFee). Every change of lines marks the
// bill changed and ends with the totals (CalcOrderMtlPrice or
// CalcOrderFeePrice). Nothing is written to the database: the save
// rewrites the lines.
#include "bills/order/OrderContext.h"
#include <QString>

namespace grid { class GridModel; }

// A new row holding a copy of tMtl: after the current row when bAddRow,
// else at the current row.
void InsertMtl(OrderContext& ctx, OrderView& view, const clsMtl& tMtl, bool bAddRow = true);
// The current row takes a copy of tMtl.
void ReplaceMtl(OrderContext& ctx, OrderView& view, const clsMtl& tMtl);
// The goods chosen in a picker opened for one goods (its Amount becomes 1).
void SetMtl(OrderContext& ctx, OrderView& view, clsMtl& tMtl);

// What every selected source bill of grdSrc (columns Code, OrderType) brings;
// false when the pass ended early.
bool InsertRelOrderInfo(OrderContext& ctx, OrderView& view, grid::GridModel& grdSrc);
// The open lines of source bill sCode of type lngOrderType, or its one line lID of goods sCLCode.
bool InsertMtlByRelOrder(OrderContext& ctx, OrderView& view, const QString& sCode, long lngOrderType,
                         const QString& sCLCode = {}, long lID = 0);
// The requisition rows that list bill sCode, as fee lines.
bool InsertFeeBySQD(OrderContext& ctx, OrderView& view, const QString& sCode, long lngOrderType);

// lngType 2 adds a line, 4 deletes the selected lines.
void ProcAddDelMtl(OrderContext& ctx, OrderView& view, long lngType);
void ProcAddDelFee(OrderContext& ctx, OrderView& view, long lngType);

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

// A new row holding a copy of tMtl (ID -1, tMtl itself unchanged): after
// the current row when bAddRow (in place of the current row when that is the
// empty row kept for typing), else at the current row and only when no line
// of that goods code is in the grid. The list price follows the bill's side:
// on the sales side the default price kind (SysSetting().DftPriceType 1
// Price1, 2 Price2, 3 the customer's last deal, else the sale price), on any
// other side the cost price; the discount is 1. A stock count (type 56)
// takes the quantity as counted and the book stock of the header's InCK
// warehouse, the bill's own rows left out (this updates the warehouse's
// stock row). The bill totals are left to the caller. A row or column the
// grid lacks is passed over; any other failure is logged ("InsertMtl").
void InsertMtl(OrderContext& ctx, OrderView& view, const clsMtl& tMtl, bool bAddRow = true);
// The current row takes a copy of tMtl, its ID kept, its list price the cost
// price on a stock-in bill, else the sale price; "没有可供替换的行！" without
// a current data row.
void ReplaceMtl(OrderContext& ctx, OrderView& view, const clsMtl& tMtl);
// The goods chosen in a picker opened for one goods: with PickForInput 1 the
// quick-entry boxes (view.ShowQuickEntryGoods), PickForInput back to 0;
// otherwise the header's goods fields (CLCode, or Custom10/Custom9/Custom8;
// CLName, Unit, XHType, JGAmount, Amount), HeaderMtl, and on a bill with
// lines the components of the goods' bill of materials. tMtl's Amount
// becomes 1. Failing steps are passed over.
void SetMtl(OrderContext& ctx, OrderView& view, clsMtl& tMtl);

// What every selected source bill of grdSrc (columns Code, OrderType) brings;
// false when the pass ended early.
bool InsertRelOrderInfo(OrderContext& ctx, OrderView& view, grid::GridModel& grdSrc);
// The open lines of source bill sCode of type lngOrderType, or its one line lID of goods sCLCode.
bool InsertMtlByRelOrder(OrderContext& ctx, OrderView& view, const QString& sCode, long lngOrderType,
                         const QString& sCLCode = {}, long lID = 0);
// The requisition rows that list bill sCode, as fee lines.
bool InsertFeeBySQD(OrderContext& ctx, OrderView& view, const QString& sCode, long lngOrderType);

// lngType 2 adds an empty line after the current row (its discount the
// bill's, 1 when the bill has none), 4 deletes the selected lines after the
// operator confirmed them. Both need the operator's right of that number on
// the form (MsgID) and refuse a bill that is audited, printed or executed
// ("已经审核或者执行的单据,不能再做增加删除操作!"). A delete writes nothing: the
// save rewrites the lines and gives the removed goods their stock and their
// sources back.
void ProcAddDelMtl(OrderContext& ctx, OrderView& view, long lngType);
void ProcAddDelFee(OrderContext& ctx, OrderView& view, long lngType);

#pragma once
// Lines taken from related bills into the bill form's line grid: the open
// goods lines of a source bill (goods bills, types below 60) and one fee line
// per source bill or per requisition row (every other type). The entry
// points the related-bill picker calls are declared in LineInsert.h; this
// header holds what they share.
//
// A source bill is taken once per bill ("不能重复引用单据！"); a single line
// of a bill already taken only when its goods is not in the grid yet
// ("不能重复引用商品资料！"). Copied goods lines keep the source line's ID in
// RelLineID and get temporary IDs below every ID of the form's line table
// and of the lines already in the grid, so that no two unsaved lines share
// one. Values are bound; nothing is written to the database. Failures are
// written to the error log under the procedure's name and the call answers
// false; rows already appended stay.
#include "bills/order/OrderContext.h"
#include <QString>

namespace grid { class GridModel; }

// The first temporary ID of a reference: one below the smaller of 0, the
// smallest ID of the form's line table and the smallest line ID in the grid.
long FirstRelLineID(const OrderContext& ctx);

// True when a row of the grid already takes source bill sCode (its
// RelBillCode cell, or its line's RelBillCode).
bool IsRelBillInGrid(const grid::GridModel& g, const QString& sCode);

// One fee line with the open amount of source bill sCode of type
// lngOrderType: YSFMoney the amount settled (advance included), WSFMoney the
// amount still open, BCSFMoney left for the operator.
bool InsertFeeByRelOrder(OrderContext& ctx, OrderView& view, const QString& sCode, long lngOrderType);

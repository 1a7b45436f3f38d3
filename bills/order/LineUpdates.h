#pragma once
// Header values that apply to every goods line of the bill form, and the
// discount of one line from the bill's discount and its goods-group
// discount list.
//
// UpdateAllMtlByKey pushes one header value into every line of the line
// grid, by the key of the grid column that shows it:
//   "Agio"   the bill's discount factor: a goods that may be discounted
//            (its AgioFlag in the goods table is 1) takes it, unless the
//            bill's discount list (the record's Remark) names its group;
//            any other goods keeps 1. A factor of 0 means no discount (1).
//   "Cess"   the tax rate in percent;
//   "Amount" a quantity factor: every quantity is multiplied by it.
// Every line changed counts as unsaved, its row's cells are rewritten, the
// bill is marked changed and the totals follow (CalcOrderMtlPrice). A grid
// without a column of the key changes nothing, not even the totals. Key
// letter case does not count. Lines of other kinds (fee, voucher) are left
// as they are; the totals are still recomputed. A row whose step fails is
// left as it was and the others go on; nothing is shown.
//
// The discount list is a text of entries "name:rate;" one after another
// ("饮料:0.8;礼盒:0.9;"). A line whose goods group is named by an entry,
// the whole name (blanks around it not counting), takes that entry's rate;
// a group named only as part of another name does not match. An entry
// without ":", or whose rate is no number above 0, gives the bill's
// discount; so does a line without a group and a group not named. The last
// entry may leave out its closing ";".
#include "bills/order/OrderContext.h"
#include <QString>

void UpdateAllMtlByKey(OrderContext& ctx, OrderView& view, const QString& strKey, double dValue);
void UpdateMtlAgio(OrderContext& ctx, clsMtl& cMtl, double dAgio, const QString& strAgioList);

// The rate of the group in the discount list, or dAgio (the rule above).
double GroupAgio(const QString& groupName, double dAgio, const QString& strAgioList);

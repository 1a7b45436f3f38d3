#pragma once
// The goods form's tools that write the set: the stock of one goods rebuilt
// in the warehouses of its stock tab, a price row made the goods' default
// prices, detail rows (price rows, bill-of-materials rows) deleted by their
// own identifiers, the bill of materials renumbered by component code, and
// a goods group deleted. Every value is bound; each function writes in one
// transaction on the connection given (nested in the caller's when one is
// open), so a failure leaves the set as it was and comes back with its
// reason.
#include "core/Result.h"
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

// Rebuilds the stock rows of the goods in the warehouses (names trimmed,
// empty ones and repeats passed over) from its stock-moving lines, as
// UpdateCkCLAmount does pair by pair, taking the rows in name order. With
// more than a few warehouses the progress is shown. An empty code is
// refused.
Result RecalcGoodsStock(db::Connection& c, const QString& code, const QStringList& warehouses);

// Makes the cost and sale price of the goods' price row (Pub_CJPrice by ID,
// of the goods' code) the CostPrice and SalePrice of the goods (an empty
// price as 0); cost and sale (when given) get what was stored. A price row
// that is not the goods', and a goods that is not there any more, are
// refused.
Result SetGoodsDefaultPrice(db::Connection& c, const QString& code, long priceRowID, double* cost = nullptr,
                            double* sale = nullptr);

// The detail tables whose rows the goods form deletes by identifier, each
// with the column naming its goods: Pub_CJPrice by Code, SC_BOM by
// ParentCode.
enum class DetailTable { Prices, Bom };

// Deletes the rows of the identifiers, each only when it belongs to the
// goods of ownerCode (its Code, or ParentCode for a bill of materials). An
// identifier below 1 names no stored row and is refused, as is a row that
// is not the goods' any more: nothing is deleted then.
Result DeleteDetailRows(db::Connection& c, DetailTable table, const QString& ownerCode, const QList<long>& ids);

// Numbers the product's bill-of-materials rows 1, 2, 3 ... in the order of
// their component codes (OrderNo), rows of equal codes in their former
// order.
Result SortBomByCode(db::Connection& c, const QString& productCode);

// Why a goods group may not be deleted; deleted when none.
enum class GroupDeleteRefusal { None, Missing, HasSubGroups, HasGoods };

// Whether the goods group (Pub_CJGroup) may be deleted: it is there, no
// group lies below it (its rights or IsHide do not matter) and no goods is
// in it. refusal (when given) tells which rule refused; the reason is the
// operator's text.
Result CheckGoodsGroupDelete(db::Connection& c, long groupID, GroupDeleteRefusal* refusal = nullptr);
// Deletes the group after the same checks, which the delete itself makes
// again, so a sub-group or goods another station adds meanwhile keeps it.
Result DeleteGoodsGroup(db::Connection& c, long groupID, GroupDeleteRefusal* refusal = nullptr);

#pragma once
// The detail rows of a goods on the open account set (gDbAdo()): its stock
// rows per warehouse with their limits, and the cells of its price rows.
// Every value is bound; column names come only from the fixed lists below.
//
// Warehouses are the rows of JXC_CK within the operator's data scope
// (GetGroupPermSql of JXC_CK on ID), in OrderNo order. A goods gets one
// JXC_CKCJB row per such warehouse; a missing row is added with the stock
// and both limits 0, its ID made by the database.
#include "core/Result.h"
#include "platform/db/Recordset.h"
#include <QString>
#include <QStringList>

// The warehouse names in the operator's data scope, in OrderNo order.
Result ScopedWarehouses(QStringList& names);

// Adds the missing stock rows of the goods in every warehouse of the
// operator's scope, in one transaction (a failure adds none), then opens
// the stock rows of those warehouses for the grid: CKName, ID, CLCode,
// Amount, UpAmount, DownAmount, Remark, in warehouse order.
Result OpenStockRows(const QString& code, db::RecordsetPtr& rs);

// Sets the upper (column "UpAmount") or lower ("DownAmount") limit of the
// goods in the warehouse to value for every code, adding a missing stock row
// first; all in one transaction, so either every goods has the limit or none
// changed. Any other column, an empty warehouse or code is refused.
Result SetStockLimit(const QStringList& codes, const QString& warehouse, const QString& column, double value);

// Writes one cell of a price row (Pub_CJPrice by its ID): column must be a
// column of Pub_CJPrice other than ID; a numeric column takes only a number
// ("1.5", " 2 ", "-3"; an empty text or letters are refused with
// "请输入数字！"), a text column any text. A row that is not there, or a
// write the database refuses, fails with the reason.
Result SetPriceCell(long id, const QString& column, const QString& text);

namespace db { class Connection; }

// Brings an account set made before the detail tabs up to them: the
// component columns of SC_BOM (BarCode, CodeEx, CusText1 to CusText3), the
// picture table Pub_CJImg and the unique stock row per warehouse and goods
// (JXC_CKCJB_CKCL; not made where a set holds a pair twice). Each step is
// tried on its own and a step already done is passed over; the reason of
// the first step that failed is given.
Result UpgradeGoodsDetailTables(db::Connection& c);

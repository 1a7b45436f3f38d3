#pragma once
// The detail rows of a goods: its stock rows per warehouse with their
// limits, and the cells of its price rows. Each works on the connection
// given (a goods file being browsed), the open account set (gDbAdo()) when
// none is. Every value is bound; column names come only from the fixed lists
// below.
//
// Warehouses are the rows of JXC_CK within the operator's data scope
// (GetGroupPermSql of JXC_CK on ID), in OrderNo order. A goods gets one
// JXC_CKCJB row per such warehouse; a missing row is added with the stock
// and both limits 0, its ID made by the database.
#include "core/Result.h"
#include "platform/db/Recordset.h"
#include <QDate>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

// The warehouse names in the operator's data scope, in OrderNo order.
Result ScopedWarehouses(QStringList& names, db::Connection* on = nullptr);

// Adds the missing stock rows of the goods in every warehouse of the
// operator's scope, in one transaction (a failure adds none), then opens
// the stock rows of those warehouses for the grid: CKName, ID, CLCode,
// Amount, UpAmount, DownAmount, Remark, in warehouse order.
Result OpenStockRows(const QString& code, db::RecordsetPtr& rs, db::Connection* on = nullptr);

// Sets the upper (column "UpAmount") or lower ("DownAmount") limit of the
// goods in the warehouse to value for every code, adding a missing stock row
// first; all in one transaction, so either every goods has the limit or none
// changed. Any other column, an empty warehouse or code is refused.
Result SetStockLimit(const QStringList& codes, const QString& warehouse, const QString& column, double value,
                     db::Connection* on = nullptr);

// Writes one cell of a price row (Pub_CJPrice by its ID): column must be a
// column of Pub_CJPrice other than ID; a numeric column takes only a number
// ("1.5", " 2 ", "-3"; an empty text or letters are refused with
// "请输入数字！"), a date column a date of the stored range (PriceCellDate;
// an empty text empties it), a text column any text. A row that is not
// there, or a write the database refuses, fails with the reason.
Result SetPriceCell(long id, const QString& column, const QString& text, db::Connection* on = nullptr);

// A date cell's text as a day: "2026-03-01", "2026-03-01 00:00:00",
// "2026/3/1" give 2026-03-01; a text that is no day of the calendar, or a
// day outside 1900-01-01 to 2099-12-31, is refused with a reason that
// names the form expected.
Result PriceCellDate(const QString& text, QDate& day);

// Brings an account set made before the detail tabs up to them: the
// component columns of SC_BOM (BarCode, CodeEx, CusText1 to CusText3), the
// dates a price row is valid from and to (Pub_CJPrice BeginDate, EndDate),
// the picture table Pub_CJImg and the unique stock row per warehouse and goods
// (JXC_CKCJB_CKCL; not made where a set holds a pair twice). Each step is
// tried on its own and a step already done is passed over; the reason of
// the first step that failed is given.
Result UpgradeGoodsDetailTables(db::Connection& c);

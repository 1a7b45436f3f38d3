#pragma once
// The lines of a stored bill: goods lines with their stock and source-bill
// upkeep, bar-code detail lines and the approval history shown beside them
// (goods), fee and voucher lines (money bills, vouchers).
//
// Every writing function runs on the caller's connection inside the caller's
// transaction (BillTxn.h), shows nothing while it runs but progress, and
// returns its failure; the caller rolls back. The writing functions take the
// bill document's content (BillDocument.h): its lines in order, a goods line
// with its clsMtl, a fee line with its clsFee, each with its values by column;
// the loading functions fill the detail grid the form shows.
#include "bills/record/BillDocument.h"
#include "bills/record/clsFee.h"
#include "bills/record/clsOrder.h"
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }
namespace grid { class GridModel; }

// Writes the goods lines of the document into the bill type's line table (the
// caller deleted the old ones): a line without a goods record takes the one
// read from its cells; removes empty lines (and, when the lines show a
// quantity, lines of quantity 0), numbers the lines, keeps
// or draws line IDs (freshID in and out: once 1 every further line gets a
// new ID), sets direction and warehouse for types above 10, stores the
// quantity at StockScale and AmountExec 0, rebuilds the stock of each line's
// goods there (with its weighted-average cost share, RelExec.h) and brings
// the source bills the lines name up to date. A line the table cannot take
// whole fails the save.
Result SaveMtls(db::Connection& c, clsOrder& order, BillContent& doc, int direction, const QString& warehouse,
                int& freshID);

// Rewrites the bill's bar-code detail rows (JXC_IOCKCJBAnti) from the document's detail rows.
Result SaveDetail(db::Connection& c, const BillContent& doc, const clsOrder& order);
// Fills the detail grid with the bill's bar-code detail rows / approval steps
// (a failure is logged, "mdlJXC" "LoadDetail" / "LoadOrderAuth", the rows read so far stay).
void LoadDetail(db::Connection& c, grid::GridModel& detail, const clsOrder& order);
void LoadOrderAuth(db::Connection& c, grid::GridModel& detail, long dbID, const clsOrder& order);

// Replaces the bill's rows of lineTable by one row per line of the document
// (fee lines: values by the field's type - numbers by their leading number,
// dates as dates or today - then the row's clsFee's FeeType, FeeName and
// RelOrderType, a new ID; the record takes the source code, source type and
// remark its row's cells store), and refreshes the source bill of every line
// that names one, and of every source the stored lines named before and the new
// ones do not.
Result SaveFee(db::Connection& c, const QString& billCode, BillContent& doc, long orderType, const QString& lineTable);
// The same for voucher lines (no sources).
Result SaveCWDetail(db::Connection& c, const QString& billCode, const BillContent& doc, long orderType,
                    const QString& lineTable);
// Replaces the bill's rows of lineTable by the one line fee describes (its
// BillCode and ID are set), and refreshes the source bill it names and the
// ones the stored lines named before.
Result AddFee(db::Connection& c, const QString& billCode, clsFee& fee, long orderType, const QString& lineTable);

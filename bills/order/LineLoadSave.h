#pragma once
// The lines of the bill shown in the bill form: their kind by bill type,
// loading them into the line grid, and rewriting them with the extras of the
// bill type (stock count, assembly, transfer, production, the generated issue
// bill, DDState of the allocation order, party totals, bar-code details).
#include "bills/order/OrderContext.h"
#include "core/Result.h"
#include "goods/rules/MtlStock.h"

namespace db { class Connection; }

// Line kind: 1 goods (below 60, 4701..5099), 2 fee (61..4699), 4 voucher (above 5100), 0 none (60, 4700, 5100).
int GetPropType(long orderType);

// Loads the stored lines of ctx.Order into ctx.grdPage (and the details into
// ctx.grdDetail), sets ctx.PropType; a failure is logged ("LoadProp"), the
// rows read so far stay. A transfer shows its outgoing rows, an assembly
// bill's product row fills the header (ctx.ProductLine, the header
// controls), a voucher its stored lines by column key.
void LoadProp(db::Connection& c, OrderContext& ctx);

// Rewrites every line of the bill document's header record from its lines,
// inside the caller's transaction: deletes the stored lines, writes the lines of the bill's kind,
// runs the extras of the type. Bills a save generates
// (the issue bill of a receipt) are appended to generated, to be opened once
// the transaction committed. The party totals follow the header's own write
// (bills/record/OrderStore.h), not the lines.
//
// The table names are the bill type's (lookup/OrderTables.h). In order:
// the stock pairs and the sources of the lines as stored are read, the stock
// rows of those pairs and of the document's lines are locked (LockStockRows),
// the stored lines' weighted-average cost share is taken back
// (TakeBackMtlCost), what they moved is taken out of the kept stock rows
// (TakeBillStockOut: a goods taken off the bill, or moved to another
// warehouse, gets its stock back), the stored lines are deleted, the new
// ones written (each adding its stock to its kept row, its cost share and
// refreshing the sources it names; a stock count's rows all at once), then
// the sources the old lines named and the new ones do not are
// refreshed. moves, when given, gets every pair old and new: the caller
// passes them to CheckStockInTransaction before its commit. The later-bills
// guard (IsHasNextOrder) is the caller's, before any write.
//
// The save works on doc (a copy of the document's content, or the content
// itself) and sees no grid: details writes the bar-code detail rows too
// (LineSaveDetails). Lines it drops (empty ones) are gone from doc, line
// records hold their new identifiers; the caller hands doc to the document
// (BillDocument::Adopt) once the transaction committed.
Result SaveProp(db::Connection& c, const BillType& type, BillContent& doc, bool details,
                QList<clsOrderPtr>* generated, QList<StockMove>* moves);
// What the caller knows of the number's stored lines, and what the save
// tells back of them.
struct LineSaveState {
    // In: no line is stored under the number (a new stock bill's header was
    // just written over none): the old lines are neither read nor deleted.
    bool noStoredLines = false;
    // Out: moves name every pair the lines stored now move (the lines were
    // all written from doc, one warehouse each), for CheckStockInTransaction.
    bool movesComplete = false;
};
Result SaveProp(db::Connection& c, const BillType& type, BillContent& doc, bool details,
                QList<clsOrderPtr>* generated, QList<StockMove>* moves, LineSaveState& state);
// The same on the form's document as the grids hold it now, taking the saved
// state at once (the caller's transaction is still open).
Result SaveProp(db::Connection& c, OrderContext& ctx, QList<clsOrderPtr>* generated = nullptr);
Result SaveProp(db::Connection& c, OrderContext& ctx, QList<clsOrderPtr>* generated, QList<StockMove>* moves);
// The form writes the bar-code detail rows with the lines: scanning with
// package codes, the quick-entry pane shown, goods lines.
bool LineSaveDetails(const OrderContext& ctx);

// The stock-count lines (54): one row per line, every column that names a
// column of the line table.
Result SavePDCJB(db::Connection& c, BillContent& doc, const QString& warehouse);

// The product line of an assembly bill (58) between the header controls and
// its line row (IsZZCX 1): load fills the controls, store writes the row.
Result SerailMtl(db::Connection& c, OrderContext& ctx, bool load);
// The header fields the save reads into the document: the product entry of
// an assembly bill (code, quantity, price), the warehouse field InCK.
void PullHeaderEntries(ControlItems* items, BillContent& doc);

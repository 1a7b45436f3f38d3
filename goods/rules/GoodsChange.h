#pragma once
// Changing and deleting goods master rows (Pub_CJB) and carrying the change
// into the rest of the account set, each in one transaction on the given
// connection; a failure leaves the set as it was and comes back as a Result
// with the reason the operator is shown.
//
// A goods is in use when a bill line names it: a row of one of the line
// tables (GoodsLineTables) whose CLCode, or whose ParentCode (the package or
// product the line was taken from), is the goods' code, whatever the state of
// its bill. Tables or columns the set lacks are passed over.
//
// The rule for a changed code: a goods in use keeps its code (the change is
// refused), so that the lines of audited, closed and voided bills, the stock
// built from them and the summaries keep naming the goods they were written
// for; a new code that lines already name (of a goods deleted before) is
// refused as well, so that two histories never merge. A goods not in use
// takes its new code together with its own rows: the bill-of-materials rows
// of its product and the component rows naming it (SC_BOM ParentCode and
// Code), its price rows (Pub_CJPrice) and its stock rows (JXC_CKCJB, the
// limits kept; stale rows of the new code without a goods are removed first).
//
// Values are always bound; table and column names come from this file.
#include "core/Result.h"
#include "goods/line/clsMtl.h"
#include <QString>
#include <QStringList>

namespace db { class Connection; }

// The tables of bill lines keyed by goods code.
const QStringList& GoodsLineTables();

// Where a goods code is named: the line tables with lines of it, and whether
// it is a component of another goods' bill of materials.
struct GoodsUse {
    QStringList lineTables;
    bool bomComponent = false;
    bool InLines() const { return !lineTables.isEmpty(); }
};
Result FindGoodsUse(db::Connection& c, const QString& code, GoodsUse& use);

// What SaveGoodsChange wrote.
struct GoodsChangeOutcome {
    bool written = false;     // false: the record equals its row, nothing was written
    bool codeChanged = false; // the code moved, with the goods' own rows
    bool inUse = false;       // the goods has bill lines
    int linesChanged = 0;     // bill lines that took the new descriptive values
};

// Stores an edited goods record into its Pub_CJB row (by ID; by oldCode when
// the record has no ID above 0) and carries the change on, in one transaction:
//   - nothing at all when every stored column equals the row's;
//   - the component rows of other goods' bills of materials (SC_BOM rows
//     whose Code is the old code) take the code, Name, Unit and, where the
//     table keeps them, XHType, CodeEx and BarCode;
//   - for a goods in use, its bill lines of every state take Name (CLName),
//     XHType, CodeEx, PinPai and Color where the line table keeps them;
//   - a code change follows the rule above.
// Refused: no row, an empty code, a code another goods has, a code change of
// a goods in use or to a code lines name.
Result SaveGoodsChange(db::Connection& c, const QString& oldCode, clsMtl& goods, GoodsChangeOutcome* outcome = nullptr);

// Deletes the goods of the codes with their own rows (bill-of-materials rows
// of the product, price rows, stock rows, pictures by Pub_CJImg.ObjID), all
// or none: refused, naming them, when any of them is in use or is a
// component of another goods' bill of materials. A row is found by its code,
// so a row without an ID is deleted only when its own code is given; a code
// no row has is passed over. deleted gets the codes whose rows went.
Result DeleteGoods(db::Connection& c, const QStringList& codes, QStringList* deleted = nullptr);

// Writes the goods' unit (unitOnly) or their descriptive values (Name as
// CLName, XHType, CodeEx, PinPai, Color) from their Pub_CJB rows into all
// their bill lines of every state, in one transaction. Codes without a row
// and empty codes are passed over. lines gets the number of lines written.
Result SyncGoodsLines(db::Connection& c, const QStringList& codes, bool unitOnly, int* lines = nullptr);

// Stores the record into its Pub_CJB row by ID (every column the record
// knows), nothing else; refused when no row has the ID.
Result UpdateMtl(db::Connection& c, clsMtl& goods);

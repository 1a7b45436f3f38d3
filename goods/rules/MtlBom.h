#pragma once
// Bills of materials outside the goods form's own editing: the check for
// circular references before a bill is saved, and the expansions that turn
// product lines of a bill's line grid into their components. They read the
// saved bills (SC_BOM: ParentCode the product, Code the component, Amount
// per unit of the product, OrderNo its place, Remark its note) on the
// account set's connection (gDbAdo()); every value is bound.
//
// The check walks the saved bills below each component of the grid being
// edited, with the path of codes from the product down; a code met again on
// its path is a cycle, reported as one line: the path down to the parent of
// the code whose bill repeats a code, then the repeated code, joined by "->".
// Codes are compared as the database compares them, without regard to
// letter case (the bill of "a" is the bill of A), whole codes only.
// The product itself is the first code of every path, so a grid row naming
// the product, or a component whose saved bill leads back to it, is a cycle.
// A code whose whole bill was walked without a cycle has none under any
// path (a cycle through a code on a later path would have been met below it
// the first time), so it is walked once per check: a shared sub-assembly
// (a diamond) costs one query. A query that fails refuses the save.
#include "core/Result.h"
#include <QSet>
#include <QString>

namespace grid { class GridModel; }
class clsMtl;

// The state of one check's walk.
struct BomWalk {
    QSet<QString> clean; // codes whose whole bill was walked without a cycle
    int queries = 0;     // bills read from the database
    int failures = 0;    // queries that failed (each logged)
    QString reason;      // what the first failure said
};

// The check before a bill of materials is saved: grid holds the components
// being edited (the column keyed "Code"), productCode the goods whose bill it
// is. True: no cycle, the caller may save. False: the cycles were shown
// ("该物料清单存在循环引用问题！" and one line per cycle, warning icon), or the
// check could not be made (logged and shown); the caller saves nothing.
// walk, when given, receives the walk's state (tests count its queries).
bool IsValidBOM(const grid::GridModel& grid, const QString& productCode, BomWalk* walk = nullptr);

// The walk below code: path is the codes from the product down to code's
// parent, joined by ","; every cycle found appends a carriage return and
// its path to cycles (never anything else). True when cycles is still
// empty and no query failed. The first form walks with a state of its own.
bool IsValidBOMCode(const QString& code, const QString& path, QString& cycles);
bool IsValidBOMCode(const QString& code, const QString& path, QString& cycles, BomWalk& walk);

// "展开物料清单(BOM)" of a bill's line grid, one level: every line whose goods
// has a saved bill is replaced by its components (quantity = the bill's
// Amount times the line's, OriginPrice = CostPrice, BarCode = the bill row's
// Remark, ID -1: a line not stored yet), added after all remaining rows, grouped by
// product in row order and within a product in OrderNo order. Only the
// expanded lines are removed; other rows, selected or not, stay. Rows
// without a goods line are passed over. All bills are read before the grid
// changes: a failure (logged) leaves it as it was.
Result ExpandGridBOM(grid::GridModel& grid);

// Fills the line grid with the components of productLine (Code the product,
// Amount the quantity to make): every row goes, the components come in
// OrderNo order with the IDs -1, -2, … A product without a bill leaves the
// grid untouched; so does a failure (logged).
Result ExpandMtlBOM(grid::GridModel& grid, const clsMtl& productLine);

// The hook of a bill's line grid after some validated cell edits: nothing.
void UpdateMtlRowNoOp(grid::GridModel& grid, int row);

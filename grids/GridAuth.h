#pragma once
// Approval columns and dictionary colours of the browse grids.
//
// Approval columns are computed check-box columns whose keys begin with "@"
// (no record-set field fills them): the operator ticks the rows to pass, to
// refuse or to submit; the approval flow reads them back. A hidden lock
// column comes with every set.
//
// Dictionary colours: a column whose GridDisp row has FlagC > 0 is keyed by
// the code of a classification list (Pub_TypeList.Code); each entry of that
// list (Pub_TypeDetail) may carry a colour in BackColor, and a data row whose
// cell in the column reads an entry's name takes that entry's colour across
// its non-fixed columns.
//
// The colour dictionaries are cached per list code while the account set
// they were read from stays open: opening or closing a set (the session's
// announcements) empties the cache, so another set shows its own colours.
#include "lookup/Lists.h"
#include <QString>
#include <memory>

namespace grid { class GridModel; }

// The colour dictionary of one list: entry name + "K" -> clsCalcParm whose
// Key is the same text and whose Value is the colour (0x00BBGGRR, or a system
// colour 0x800000nn). Only entries with a colour other than 0; of two entries
// of one name the first by OrderNo. Keys compare with letter case.
using ColorDict = CalcParmDict;

// Adds the approval columns, each moved to position 1 as it is added:
// mode 1 (review) adds "@AuthNote", "@AuthNoPass", "@AuthPass"; any other
// mode "@AuthSubmit"; every mode then "@IsLock" (1 twip wide, hidden). So the
// grid reads 0, @IsLock, then @AuthPass, @AuthNoPass, @AuthNote (mode 1) or
// @AuthSubmit, then its own columns in their old order. Captions stand in
// every fixed row; all are centred; every one but @AuthNoPass merges its
// headers. A second call adds a second set. An error is logged
// ("mdlGridEx", "GridAddAuthCols"); the columns added before it stay.
void GridAddAuthCols(grid::GridModel* g, int mode);

// Shows or hides the submission column "@AuthSubmit" when the grid has one
// after column 0; otherwise does nothing. Errors reach the caller.
void GridShowAuthSubmit(grid::GridModel* g, bool hidden);

// Colours the data rows after the colour-marked columns of the grid type
// (GridDisp rows with FlagC > 0 of the system database, in the order it gives
// them): a row whose text in such a column is an entry of that column's
// colour dictionary gets the entry's colour as back colour from FixedCols to
// the last column; a later column wins over an earlier one. The colouring
// stops at a definition whose dictionary cannot be read or whose column the
// grid lacks. An error is logged ("mdlGridEx", "GridSetColor"); colours set
// before it stay.
void GridSetColor(grid::GridModel* g, int gridType);

// The colour dictionary of a list code (exact text), read from the list's
// entries on the account set on first use and cached. Null after a failure
// (no set open, the entries cannot be read), which is logged ("mdlGridEx",
// "GetDicColorKey") and not cached, so the next call reads again.
std::shared_ptr<ColorDict> GetDicColorKey(const QString& listCode);

// Empties the colour-dictionary cache (the set-open path does it itself).
void ClearDicColorCache();
// How many list codes the cache holds (for tests).
int DicColorCacheCount();

#pragma once
// Setting grids up by grid type from the definition cache (grids/GridDisp.h):
// filling the cache at start, applying a grid type's columns to a grid,
// rebuilding a definition after its columns changed, keeping the widths the
// operator dragged, sizing the row-number column and hiding the cost and
// confidential columns from a user who may not see them.
//
// Errors: InitGridDispFromDB, GridInitByType, GridRefreshDisp and
// GridSaveColWidth log what fails (module "mdlGridEx") and go on; the other
// three let an error reach the caller.
#include <QString>

namespace grid { class GridModel; }

// The permission object whose right 6 decides the cost columns.
inline constexpr int kCostPermObject = 1245;
// The right that the cost and confidential tests ask for.
inline constexpr int kSeeRight = 6;
// The name of the grid property that keeps the permission object a grid was
// set up with (for the rebuild after its widths were saved).
inline constexpr const char* kGridPermObjProperty = "GridPermObj";

// Fills a new cache with the GridList rows of the running product (its
// SoftParm GridList index; every row when the product identifier is 0):
// header rows, word wrap and minimum row height, no columns yet.
void InitGridDispFromDB();

// Sets the grid up from its grid type: the cached definition (made with one
// fixed row and 300 twips when the grid type has no GridList row), its
// columns read from GridDisp on first use, applied with the captions flag;
// the grid type goes into the grid's Tag, the permission object into its
// kGridPermObjProperty; the grid is registered for the interface-language
// captions ("网格设置" + grid type) and the cost and confidential columns are
// hidden where the user lacks the right. A grid type without columns leaves
// the grid's own columns as they are. Nothing for grid type 0. True when the
// definition has columns.
bool GridInitByType(grid::GridModel* g, int gridType, bool caption = true, int permObj = 0);

// Reads the grid type's columns again into a new cached definition, takes the
// grid's minimum row height, word wrap and fixed rows into it, applies it to
// the grid by key (columns moved into definition order), clears its sort
// clause and hides the cost and confidential columns again. Nothing for grid
// type 0.
void GridRefreshDisp(grid::GridModel* g, int gridType, int permObj = 0);

// Stores the widths of the grid's columns (from FixedCols on) in GridDisp of
// the system database for every user, all in one transaction, then rebuilds
// the definition with the permission object the grid was set up with, so the
// confidential columns stay hidden. Nothing for grid type 0 or no grid.
void GridSaveColWidth(grid::GridModel* g, int gridType);

// Column 0 gets 125 twips per decimal digit of Rows, plus 125.
void GridFitRowNoCol(grid::GridModel* g);

// Hides the columns of the key and of "SumCost" when the user lacks right 6
// of the cost object. Column 0 and keys the grid lacks are left alone.
void GridHideCostCols(grid::GridModel* g, const QString& colKey);

// Hides the confidential columns of the grid type (system parameter
// "fieldcrypt<grid type>": keys each followed by "|") when the user lacks
// right 6 of the permission object.
void GridHideCryptCols(grid::GridModel* g, int gridType, int permObj);

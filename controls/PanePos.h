#pragma once
// Sizes of elastic panes kept across runs: one row of the window-position
// table RegPostion (system database) per pane name, holding the pane's state
// (1 open, any other value collapsed) and its size in twips: the size of
// selector 4 (row heights) in Height, of any other selector (5, column widths)
// in Width, so that one name can carry one size of each. Left and Top are not
// used by pane rows. The callers compose the name from the form's name, the
// pane's name and, for forms serving several grid or bill types, the type
// number ("dlgInputExelcTop12").
//
// The table is reached through the window-position store's database
// (core/ui/WinPos.h), the system database when the store has none. Failures
// (no database, a size the control refuses) are written to the error log and
// the call returns; nothing is shown.
#include <QString>

namespace panes { class ElasticModel; }

// Restores the size of pane (dim, index): with a stored row its State goes to
// state and its size is set when the state is 1, or 0 (collapsed) otherwise;
// without a row the pane keeps its size and state becomes 1. Writes nothing.
// A failed load leaves the pane as it was and state as far as it was set.
void RegLoadSaveElasticPos(const QString& regName, panes::ElasticModel* elc, int dim, int index, int& state);

// Stores state and the pane's current size under the name (the row is added
// when missing, never doubled). A size of 20 twips or less leaves the stored
// size as it was, so that collapsing a pane keeps the size it had.
void RegSaveElasticPos(const QString& regName, panes::ElasticModel* elc, int dim, int index, int state);

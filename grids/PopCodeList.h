#pragma once
// The code pick lists beside an input control or a grid cell: the rows of a
// code table whose Code, Name or SName contain the typed text, offered for a
// choice.
//
// The list window is reached through an installable chooser, so that the
// engine runs headless; without one every offer counts as cancelled.
#include "platform/db/Recordset.h"
#include <QString>
#include <functional>

namespace forms { class Control; }
namespace grid { class GridModel; }

// Where and how a list is offered.
struct PopCodeRequest {
    forms::Control* nearCtrl = nullptr;  // the list opens under this text box ...
    grid::GridModel* nearGrid = nullptr; // ... or under the current cell of this grid
    int gridType = 0;                    // the list's column layout (0: Code and Name)
    bool hideCostPrice = false;          // the CostPrice column stays hidden
};

// Shows the rows (from the first on) as the request says and gives the
// position (0-based) of the row the operator confirmed, or -1 for a cancel.
using PopCodeChooser = std::function<int(const PopCodeRequest& request, const db::RecordsetPtr& rows)>;
// Installs the chooser; returns the one before.
PopCodeChooser SetPopCodeChooser(PopCodeChooser chooser);

// One offer of a code list over table (its text fields Code, Name, SName):
// the rows whose Code, Name or SName contain typed literally (% and _ match
// themselves; the text is bound), within condition (a statement piece that
// follows " And "; empty for none), ordered by Code, are handed to the
// chooser. A confirmed row whose Code is found in the table ends the offer
// with chosen; a confirmed row whose code the table does not hold (an empty
// code) offers the list again.
enum class PopOutcome { NoMatch, Cancelled, Chosen, Failed };
struct PopChoice {
    PopOutcome outcome = PopOutcome::NoMatch;
    QString code;   // the chosen row's Code and Name
    QString name;
    QString reason; // Failed: what went wrong
};
PopChoice OfferCodeList(const PopCodeRequest& request, const QString& table, const QString& typed,
                        const QString& condition);

// The list of a code table under a text box, in the table's own layout
// (GetCodeTableByKey). No row: false at once, code keeps what was typed. A
// choice gives true, with code and name set to that row's Code and Name; a
// cancel gives false with code set to name as it was passed in. A failure is
// written to the error log ("ShowPopCodeListByTextBox") and gives false.
bool ShowPopCodeListByTextBoxEx(forms::Control* ctrl, QString& code, const QString& table, QString& name,
                                const QString& condition);

#pragma once
// The code pick list beside an input control: the rows of a master table
// whose Code, Name or SName contain the typed text, offered for a choice.
//
// The list window is reached through an installable chooser, so that the
// engine runs headless; without one every offer counts as cancelled.
#include "platform/db/Recordset.h"
#include <QString>
#include <functional>

namespace forms { class Control; }

// Shows the rows (columns Code, Name, ...) under the control and gives the
// position (0-based) of the row the operator confirmed, or -1 for a cancel.
using PopCodeChooser = std::function<int(forms::Control* near, const db::RecordsetPtr& rows)>;
// Installs the chooser; returns the one before.
PopCodeChooser SetPopCodeChooser(PopCodeChooser chooser);

// Opens on the account set the rows of table whose Code, Name or SName
// contain code literally (% and _ match themselves), within condition (a
// statement piece that follows " And "), ordered by Code. No row: false at
// once. Otherwise the chooser is asked: a confirmed row whose Code is found
// in the table gives true, with code and name set to that row's Code and
// Name; a cancel gives false with code set to name as it was passed in.
// A failure is written to the error log ("ShowPopCodeListByTextBox") and
// gives false.
bool ShowPopCodeListByTextBoxEx(forms::Control* ctrl, QString& code, const QString& table, QString& name,
                                const QString& condition);

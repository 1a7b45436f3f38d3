#pragma once
// The main window's Cut, Copy, Paste and Select all on the control that has the focus in
// the active window, the clearing of a form's input boxes for a new bill, and
// two settings of the workspace's navigation lists. The combo-box history
// (AddToComboBoxList) is in controls/ComboList.h.
//
// The three clipboard commands take the focused control as the form hands it
// over: a forms::TextBox, a hosted control (its model is looked at first, then
// its widget), a grid::GridModel or a rich text box (a QTextEdit) itself.
// Grids act only when they hold data rows; a locked text box lets nothing be
// cut or pasted but still copies. Any other control is left alone. The
// commands pass over every error and report nothing.
#include <QString>

class QObject;
namespace forms { class Form; }
namespace listview { class ListViewModel; }

void EditCut(QObject* control);
void EditCopy(QObject* control);
void EditPaste(QObject* control);
// Select all, taking the control the same way: a grid with data rows that
// allows selection gets every data cell selected (in list-box mode every data
// row marked), a text box or rich text box its whole text; anything else,
// no control at all included, is left alone. Errors are passed over.
void EditSelectAll(QObject* control);

// Every text box of the form (generated or not, remark boxes included) is
// emptied and every date picker set to now; other controls keep their state.
// A control that refuses the value is passed over.
void ResetFormControls(forms::Form* form);

// flag false lets the operator not rename the list's items in place (label
// editing manual, 1); true gives the automatic label editing back (0).
// Errors reach the caller.
void SetListViewFlag(listview::ListViewModel* list, bool flag);

// From the list's mouse-move event: the pointer becomes the list's own mouse
// icon (99) over an item and the default (0) elsewhere. x and y (twips) go to
// the hit test as they are; button and shift are not used.
void SetListViewCursor(listview::ListViewModel* list, int button, int shift, double x, double y);

#pragma once
// Pick lists and the pop-up cell editor beside a grid cell or a text box.
//
// The goods pick list (ShowPopCodeList, ShowPopCodeListByTextBox) offers the
// rows of Pub_CJB whose Code, Name or SName contain the typed text, in the
// layout of grid type 4; the list of any other code table is
// ShowPopCodeListByTextBoxEx (grids/PopCodeList.h). The windows are reached
// through installable services (the list chooser of PopCodeList.h and the
// pop-up editor below), so everything here runs headless.
//
// Placement: a pop-up opens under the current cell (or the text box) and
// above it when it would reach past the lower edge of the screen; PopPosUnder*
// give the position, the windows apply it (grids/forms/PopPlace.h).
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

namespace forms { class Control; }
namespace grid { class GridModel; }

// The grid type of the list layout of a code table, the name compared in
// lower case: member 3001, pub_customer 2013, pub_vender 1001,
// pub_typedetail 12, rs_employee 7001; 0 (none) for any other.
int GetCodeTableByKey(const QString& table);

// The goods pick list under the grid's current cell (the first data row is
// made current when there is none). A choice of a goods code that exists
// gives true with text set to the code; Esc or closing gives false with text
// set back to previous; no matching goods gives false with text as typed (no
// list shown); a failure is written to the error log ("mdlGridEx",
// "ShowPopCodeList") and gives false with text unchanged. The list hides its
// CostPrice column from a user denied operation 5 of permission object 1245.
// Writing the code into the cell is the caller's task.
bool ShowPopCodeList(grid::GridModel* g, QString& text, const QString& previous);
// The same under a text box; the cost rule of the list's own set-up applies
// alone. Failures are logged as "ShowPopCodeListByTextBox".
bool ShowPopCodeListByTextBox(forms::Control* box, QString& text, const QString& previous);

// The pop-up cell editor: kinds 0 free text, 1 a choice among the
// comma-separated items of the text, 2 the goods picker, 3 a list of goods
// codes and names.
struct PopEditorRequest {
    grid::GridModel* grid = nullptr; // its current cell is the one edited
    QString title;
    QString text;
    int kind = 0;
};
// Shows the editor for the request; true when confirmed, with result set to
// the chosen or typed text.
using PopEditorService = std::function<bool(const PopEditorRequest& request, QString& result)>;
// Installs the editor; returns the one before. Until one is installed the
// editor is reported as not built and nothing is confirmed.
PopEditorService SetPopEditorService(PopEditorService service);

// Opens the pop-up editor under the cell of the column keyed key (the grid's
// current column becomes that column): true when the editor was confirmed,
// with text set to its result; otherwise text stays. A failure is written to
// the error log ("mdlSystem", "ShowPopEditor") and gives false.
bool ShowPopEditor(grid::GridModel* g, const QString& key, const QString& title, QString& text, int kind);

// Where a pop-up form formHeight twips high goes under a grid cell: cell is
// the current cell in the grid's client area (twips), clientOrigin where that
// client area starts on the screen (pixels), screenHeight the screen's height
// in pixels. Below the cell when the form fits above the screen's lower
// edge, else above it, unless it would then start above the client area.
// Gives the form's left and top in twips (70 twips under the computed line).
QPoint PopPosUnderCell(const QRect& cellTwips, QPoint clientOrigin, int formHeightTwips, int screenHeight);
// The same under a text box whose top-left corner is at boxOrigin on the
// screen (pixels), boxHeight twips high: 300 twips under its top, or, when
// the form would pass the screen's lower edge, above it.
QPoint PopPosUnderTextBox(QPoint boxOrigin, int boxHeightTwips, int formHeightTwips, int screenHeight);

#pragma once
// The designer view: an editable sheet (the template itself, Sheet.h) with
// the template editing operations the design tool bars call, each on the
// selected range or the current cell.
//
// The designer edits the sheet it is given in place and does not own it;
// the sheet may be destroyed before the designer (not while it is shown).
// While it shows a sheet it holds the sheet's change callback: a change
// made through the designer, or directly on the sheet, is drawn again and
// announced by SheetChanged; after a change of the current cell or of its
// format CurrentCellChanged follows (the format boxes and tool buttons
// follow the current cell through it). After the sheet was replaced whole
// from outside (assignment, import) call Reload.
//
// Operations on a range outside the sheet do nothing; operations that the
// sheet refuses answer false (a merge of one cell, fixed rows across a
// merge, a border kind or style out of range).
#include "platform/report/Sheet.h"
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QWidget>
#include <functional>

class QMenu;

namespace report {

class SheetTableModel;

// The table view of the designer: paints the sheet's borders and pictures
// over the cells.
class SheetTableView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    void SetSheet(const Sheet* sheet) { m_sheet = sheet; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect rangeRect(const Range& range) const;
    const Sheet* m_sheet = nullptr;
};

class SheetDesigner : public QWidget {
    Q_OBJECT
public:
    explicit SheetDesigner(QWidget* parent = nullptr);
    ~SheetDesigner() override;

    // The sheet shown and edited (not owned; nullptr = none).
    void SetSheet(Sheet* sheet);
    Sheet* sheet() const { return m_sheet; }
    // Shows the sheet again from scratch: shape, sizes, merges, cells.
    void Reload();

    // The edit switch: off = the sheet is shown, cells cannot be typed into.
    bool IsEditable() const { return m_editable; }
    void SetEditable(bool on);

    // Selection and current cell.
    Range Selection() const;
    void SetSelection(const Range& range);
    int CurrentRow() const;
    int CurrentCol() const;
    void SetCurrentCell(int row, int col);

    // Cells.
    QString CellText(int row, int col) const;
    void SetCellText(int row, int col, const QString& text);
    double CellUserValue(int row, int col) const;
    void SetUserValue(const Range& range, double value);
    QString CellUserString(int row, int col) const;
    void SetCellUserString(int row, int col, const QString& text);

    // Format of the selection; the read side answers for the current cell.
    CellStyle CurrentStyle() const;
    bool Bold() const { return CurrentStyle().bold; }
    bool Italic() const { return CurrentStyle().italic; }
    bool Underline() const { return CurrentStyle().underline; }
    bool WordWrap() const { return CurrentStyle().wrap; }
    int HorzAlign() const { return CurrentStyle().hAlign; }
    int VertAlign() const { return CurrentStyle().vAlign; }
    QString FontName() const;   // the cell's font or the sheet's default
    double FontSize() const;
    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);
    void SetWordWrap(bool on);
    void SetHorzAlign(int align);  // 1 left, 2 centre, 3 right
    void SetVertAlign(int align);  // 1 top, 2 centre, 3 bottom
    void SetFontName(const QString& name);
    void SetFontSize(double points);
    void SetTextColor(const QColor& color);
    void SetBackColor(const QColor& color);
    void SetNumberStyle(int style, int decimals); // 1 plain, 4 percent, 5 thousands, 8 text
    void SetFinanceHeadType();
    void SetFinanceType();
    void SetNormalType();                         // every cell of the selection
    // The colour dialogs of the selection (the operator dialogs' colour
    // choice, ui::Ui().ColorDialog); false when cancelled.
    bool ChooseTextColor();
    bool ChooseBackColor();

    // Merges, inserting and deleting (at the selection or the current cell).
    bool Merge(bool on);           // true: merge the selection; false: split it
    void InsertCells(bool shiftDown = true);
    void InsertRow();              // before the current row
    void InsertCol();              // before the current column
    void ClearCells();             // texts of the selection emptied
    void DeleteCells(bool shiftUp = true);
    void DeleteRows();             // the selection's rows
    void DeleteCols();             // the selection's columns

    // Borders over the selection: kind 0..10, line style 0..6 (-1 = thin).
    bool DrawBorder(int kind, int lineStyle, const QColor& color = {});
    bool ClearBorder(int kind);

    // Page layout kept in the template.
    int FixedRows() const;
    bool SetFixedRows(int rows);
    int DetailRowsPerPage() const;
    void SetDetailRowsPerPage(int rows);
    int FooterRows() const;
    void SetFooterRows(int rows);
    int PreFooterRows() const;
    void SetPreFooterRows(int rows);

    // Pictures: an image file into the selection (inCell) or floating at its
    // first cell. False with the reason when the file is no image.
    bool InsertPicture(const QString& path, bool inCell, QString* reason = nullptr);
    // Sum formulas over the selection (kind 1 per row, 2 per column, 3 both).
    void RangeSum(int kind);

    // Formula shortcuts at the first cell (r, c) of the selection.
    // The column's sum below the selection: (r + 1, c) gets "=Sum(C5:C0)"
    // for r 5, c 3 (the sum down to the row above the formula); the sheet
    // grows by a row when r is its last. Columns past Z are named AA, AB ...
    void SumVert();
    static QString SumVertFormula(int row, int col);
    // (r, c) gets the page subtotal of the field SumP, the page number text
    // or the print time (the formulas below).
    void PageSubtotal();
    void PageNumber();
    void PrintTime();
    static QString PageSubtotalFormula();
    static QString PageNumberFormula();
    static QString PrintTimeFormula();

    // The colour of the border lines drawn from now on (invalid = black),
    // and the line dialog that chooses it; false when cancelled.
    QColor LineColor() const { return m_lineColor; }
    void SetLineColor(const QColor& color) { m_lineColor = color; }
    bool ChooseLineColor();
    // The page set-up dialog over the sheet's page set-up; false when cancelled.
    bool ChoosePageSetup();
    // The function list: the formulas of the sheet offered by name; the
    // chosen one goes into the current cell. False when cancelled.
    bool ChooseFunction();
    // The cell set-up dialog over the selection (number style, decimals,
    // alignment, word wrap, cell type), shown with the current cell's
    // format; false when cancelled.
    bool ChooseCellFormat();
    // Tests answer that dialog themselves: the hook gets the current cell's
    // format and answers false (cancel) or true with its choice.
    using CellFormatHook = std::function<bool(CellStyle& style)>;
    static CellFormatHook SetCellFormatHook(CellFormatHook hook);

    // A choice from a list (the function list, the data wizard's fields):
    // the chosen position, -1 when cancelled. Tests answer it through the hook.
    static int ChooseFromList(QWidget* owner, const QString& title, const QString& prompt, const QStringList& items);
    using ListChoiceHook = std::function<int(const QString& title, const QStringList& items)>;
    static ListChoiceHook SetListChoiceHook(ListChoiceHook hook);

    // Template state.
    bool IsModified() const;
    void SetModified(bool modified);
    QString Snapshot() const;
    bool Restore(const QString& snapshot);

    // The number display style dialog over the selection (style and
    // decimals, shown with the current cell's); false when cancelled.
    bool ChooseNumberStyle();
    // Tests answer that dialog themselves: the hook gets the current style
    // and decimals and answers false (cancel) or true with its choice.
    using NumberStyleHook = std::function<bool(int& style, int& decimals)>;
    static NumberStyleHook SetNumberStyleHook(NumberStyleHook hook);

    // Context-menu entries of the caller's own below the designer's: kind 1
    // command, 2 check item, 3 separator. Picking one emits ContextCommand
    // with its command text; commands the designer knows it also runs
    // itself: "…OnSetCellUserValue" and "…OnSetCellUserStringValue" (input
    // boxes for the current cell), "…OnChooseFont" (the font dialog),
    // "…OnSetCellShowStyle" (the number display style dialog), and a
    // command naming "AutoWrap" (word wrap of the selection switched).
    void AddContextMenuItem(const QString& caption, const QString& command, int kind, bool checked = false);
    void RemoveContextMenuItem(const QString& caption);
    void ClearContextMenu();
    struct MenuItem {
        QString caption, command;
        int kind = 1;
        bool checked = false;
    };
    QList<MenuItem> ContextMenuItems() const { return m_menu; }
    // Runs an entry's command as picking it does.
    void RunContextCommand(const QString& command);
    // The menu as it would pop up now (for the caller's and the tests' eyes).
    QMenu* BuildContextMenu(QWidget* parent);

    SheetTableView* view() const { return m_view; }

signals:
    void SheetChanged();
    void CurrentCellChanged(int row, int col);
    void SelectionChanged();
    void ContextCommand(const QString& command);

private:
    void listen();               // installs the sheet's change callback
    void changed();              // the sheet's change callback
    void sync();                 // redraws after an operation
    void syncSelectionToView();
    void viewCurrentChanged();
    void viewSelectionChanged();
    void formatDone();           // after a format operation: redraw and announce
    Range target() const;        // the selection, or the current cell
    Sheet* m_sheet = nullptr;
    SheetTableModel* m_model = nullptr;
    SheetTableView* m_view = nullptr;
    QList<MenuItem> m_menu;
    bool m_editable = true;
    bool m_syncing = false;
    bool m_pending = false;
    QColor m_lineColor;
    int m_lastShapeRows = -1, m_lastShapeCols = -1;
};

} // namespace report

#pragma once
// The grid: rows and columns of texts with fixed (header) rows and columns,
// per-column settings, outline (tree) rows, merges, selection, sorting and the
// editing cycle, as the forms drive it. This is the whole state of a grid; the
// view (GridView) only paints it and passes the operator's actions in.
//
// Storage is flat: one small record per row with its cell texts, and the rare
// per-cell extras (colours, pictures, hidden data) kept only for cells that
// have them, so 100,000 rows stay cheap.
//
// Rows and columns are 0-based; a bad row or column raises rt::Error 381.
// Geometry (widths, heights, cell rectangles) is in twips.
//
// Layout scale: a grid on a form laid out for a larger font shows its columns
// and rows LayoutScale times as wide and high. ColWidth, RowHeight,
// RowHeightMin and UserResize stay in design twips (the widths of the grid
// definitions and the ones the operator saved read back the same at any
// scale); what is measured on the screen (the pixels of the view, the cell
// rectangles Cell(cpLeft..cpHeight) and CellLeft.., the mouse positions) is
// scaled, in the same units as the form's own scaled layout.
//
// Events are signals emitted synchronously. Programmatic changes raise only
// AfterRowColChange and AfterSelChange (as the forms expect when they set Row);
// the other events come from the operator actions (the User* methods), which
// the view calls and which tests may call directly.
//
// Row data: RowData is a QVariant (the forms keep record identifiers and the
// placeholder marks -1/-2 there). A shared object (a goods line, a fee line)
// is kept with SetRowObject<T>(row, std::shared_ptr<T>) and read back with
// RowObject<T>(row), which gives null for another type. Setting one clears the
// other. A loader of many rows may hang a maker on each row instead
// (SetRowObjectMaker): the row's object is made when it is first asked for
// (RowObject, HasRowObject) and kept as if it had been set.
#include <QHash>
#include <QImage>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <typeinfo>
#include <vector>

namespace grid {

// Makes the objects of rows on first use, for a loader that fills many rows
// at once: each row carries the maker and its number n.
class RowObjectMaker {
public:
    virtual ~RowObjectMaker() = default;
    // The object of row number n and its type; null for none.
    virtual std::shared_ptr<void> Make(quint32 n, const std::type_info*& type) = 0;
};

// Column data types (ColDataType).
enum DataType : int {
    dtEmpty = 0, dtShort = 2, dtLong = 3, dtSingle = 4, dtDouble = 5, dtCurrency = 6, dtDate = 7,
    dtString = 8, dtBoolean = 11, dtDecimal = 14,
};

// Cell and column alignment (ColAlignment, picture alignment).
enum Alignment : int {
    alLeftTop = 0, alLeftCenter = 1, alLeftBottom = 2, alCenterTop = 3, alCenterCenter = 4,
    alCenterBottom = 5, alRightTop = 6, alRightCenter = 7, alRightBottom = 8, alGeneral = 9,
    alStretch = 9, // picture alignment only
};

// MergeCells modes. Modes other than these behave like mergeRestrictColumns.
enum MergeMode : int { mergeNever = 0, mergeFree = 1, mergeRestrictColumns = 3, mergeFixedOnly = 5 };

// SelectionMode.
enum SelectionMode : int { selFree = 0, selByRow = 1, selByColumn = 2, selListBox = 3 };

// Cell properties for Cell / SetCell.
enum CellProperty : int {
    cpText = 0, cpAlignment = 2, cpPicture = 3, cpPictureAlignment = 4, cpChecked = 5, cpBackColor = 6,
    cpForeColor = 7, cpData = 20,
    // Read only: the cell's rectangle relative to the grid's client area, in twips.
    cpLeft = 22, cpTop = 23, cpWidth = 24, cpHeight = 25,
};

// File kinds of SaveGrid / LoadGrid.
enum FileKind : int { fileCommaText = 3, fileTabText = 4, fileExcel = 6 };

// IsCollapsed states.
enum OutlineState : int { outlineExpanded = 0, outlineSubtotals = 1, outlineCollapsed = 2 };

// Node relations for GetNode / AddNode.
enum NodeRelation : int {
    ntParent = 1, ntFirstChild = 2, ntLastChild = 3, ntFirstSibling = 4, ntLastSibling = 5, ntNextSibling = 6,
    ntPreviousSibling = 7,
};
// Node moves for GridNode::Move.
enum NodeMove : int { nmUp = 2, nmDown = 3, nmFirst = 4, nmLast = 5 };

// Sort orders (Sort, header click).
enum SortOrder : int { sortNone = 0, sortAscending = 1, sortDescending = 2 };

// ExplorerBar bits: header click sorts, header drag moves columns.
enum ExplorerBar : int { exNone = 0, exSort = 1, exMove = 2, exSortAndMove = 3 };

// Editable.
enum Editable : int { edNone = 0, edKbd = 1, edKbdMouse = 2 };

// The mime type of rows dragged out of a grid; the data is UTF-8 text lines
// "form=<name>", "table=<name>", "rows=<r1>,<r2>,...".
inline constexpr const char* RowsMimeType = "application/x-velbo-grid-rows";

// One entry of a combo list: "#code;caption" gives data "code" and text
// "caption"; a plain entry has equal data and text.
struct ComboItem {
    QString data;
    QString text;
};
struct ComboListInfo {
    QList<ComboItem> items;
    bool freeTyping = false; // leading "|": the operator may type any text
    bool cellButton = false; // "...": the cell shows a button (CellButtonClick)
    bool isCombo() const { return !items.isEmpty() || freeTyping; }
};
ComboListInfo ParseComboList(const QString& list);

class GridModel;

// The outline node of a row: a handle that follows its row through inserts,
// removals and moves. A node that stands for no row (GetNode of a plain row,
// a missing relation) is invalid: Row() gives -1 and Children() 0.
class GridNode {
public:
    GridNode() = default;
    bool IsValid() const;
    explicit operator bool() const { return IsValid(); }
    int Row() const;
    int Level() const;
    int Children() const;
    bool Expanded() const;
    // The related node (NodeRelation); invalid when there is none.
    GridNode GetNode(int relation) const;
    // Inserts a node row (level and place by relation 2, 3, 4, 5, 6, 7) with
    // the text in the outline column and returns it. Invalid on an invalid node.
    GridNode AddNode(int relation, const QString& text = {});
    // Moves the node with its whole subtree among its siblings (NodeMove).
    void Move(int how);
    bool operator==(const GridNode& o) const { return m_model == o.m_model && m_id == o.m_id; }

private:
    friend class GridModel;
    GridNode(GridModel* m, quint32 id, int row) : m_model(m), m_id(id), m_hint(row) {}
    GridModel* m_model = nullptr;
    quint32 m_id = 0;
    mutable int m_hint = -1; // the row last seen; checked before any look-up
};

class GridModel : public QObject {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    // ---- shape
    int Rows() const { return int(m_rows.size()); }
    void SetRows(int n);
    int Cols() const { return int(m_cols.size()); }
    void SetCols(int n);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int n);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int n);

    int Row() const { return m_row; }
    void SetRow(int r);
    int Col() const { return m_col; }
    void SetCol(int c);
    int RowSel() const { return m_rowSel; }
    void SetRowSel(int r);
    int ColSel() const { return m_colSel; }
    void SetColSel(int c);
    // Sets the current cell and the selection end in one step.
    void Select(int row, int col, int rowSel = -1, int colSel = -1);
    // Selects every data cell (when there are data rows and selection is allowed).
    void SelectAll();

    int TopRow() const { return m_topRow; }
    void SetTopRow(int r);
    int BottomRow() const;
    int LeftCol() const { return m_leftCol; }
    void SetLeftCol(int c);
    // How many data rows the view shows at once (BottomRow depends on it).
    int VisibleRowCount() const { return m_visibleRowCount; }
    void SetVisibleRowCount(int n);

    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }
    void SetMousePosition(int row, int col);

    bool Redraw() const { return m_redraw; }
    void SetRedraw(bool on);
    int Editable() const { return m_editable; }
    void SetEditable(int mode) { m_editable = mode; }
    QVariant Tag() const { return m_tag; }
    void SetTag(const QVariant& tag) { m_tag = tag; }
    int SelectionMode() const { return m_selectionMode; }
    void SetSelectionMode(int mode);
    bool AllowSelection() const { return m_allowSelection; }
    void SetAllowSelection(bool on) { m_allowSelection = on; }
    bool AllowBigSelection() const { return m_allowBigSelection; }
    void SetAllowBigSelection(bool on) { m_allowBigSelection = on; }
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool on);
    int ExplorerBar() const { return m_explorerBar; }
    void SetExplorerBar(int bits) { m_explorerBar = bits; }
    qint64 BackColor() const { return m_backColor; }
    void SetBackColor(qint64 ole);
    qint64 ForeColor() const { return m_foreColor; }
    void SetForeColor(qint64 ole);
    // ---- background beyond the cells
    // The colour of the grid's area that no cell covers (right of the last
    // column, below the last row); the application workspace colour
    // (0x8000000C) unless set.
    qint64 BackColorBkg() const { return m_backColorBkg; }
    void SetBackColorBkg(qint64 ole);
    // ----
    void Clear(int where = 0); // 0 every cell, 1 data cells only (fixed rows and columns kept)
    // The font size of the grid's texts, in points.
    float FontSize() const { return m_fontSize; }
    void SetFontSize(float points);
    // How much wider and higher the columns and rows are shown than their
    // design twips (see the top of this file). Factors below 1 count as 1.
    double LayoutScale() const { return m_layoutScale; }
    void SetLayoutScale(double factor);

    // ---- files
    // Writes the cell texts to a file: fileCommaText (the program's CSV,
    // platform/runtime/CsvText.h: quoted where needed, formula-like texts
    // marked), fileTabText, or fileExcel (a one-sheet workbook in the
    // spreadsheet XML 2003 text, which is no .xls or .xlsx file: name it
    // ".xml"; the real workbook of an export is written by io/Export.h).
    // Flags 0 write the data cells only, any other value the whole grid with
    // its fixed rows and columns. Raises 75 when the file cannot be written,
    // 5 for another kind.
    void SaveGrid(const QString& fileName, int kind, int flags = 0);
    // Reads a file of those kinds. With flags other than 0 the file fills the
    // grid from cell (0, 0) (its first line becomes row 0), otherwise the data
    // cells from (FixedRows, FixedCols); Rows and Cols follow the file. Raises
    // 53 when the file cannot be read, 321 when it would give more than 16,384
    // columns or 4,000,000 cells (or names a cell index outside them; the grid
    // stays as it was), 5 for another kind.
    void LoadGrid(const QString& fileName, int kind, int flags = 0);

    // ---- columns
    QString ColKey(int c) const;
    void SetColKey(int c, const QString& key);
    int ColIndex(const QString& key) const; // case-insensitive, -1 when absent
    int ColWidth(int c) const;              // twips
    void SetColWidth(int c, int twips);     // -1 gives the default width
    int ColDataType(int c) const;
    void SetColDataType(int c, int type);
    QString ColFormat(int c) const;
    void SetColFormat(int c, const QString& format);
    bool ColHidden(int c) const;
    void SetColHidden(int c, bool hidden);
    int ColAlignment(int c) const;
    void SetColAlignment(int c, int alignment);
    QString ColComboList(int c) const;
    // A column list with coded entries ("#0;一般商品类|#1;人工服务类") makes the
    // column show the caption of the code a cell holds (DisplayText), opens
    // its editor on that caption and stores the code of the entry chosen or
    // typed (FinishEdit); a text that is no code of the list shows as it is.
    void SetColComboList(int c, const QString& list);
    // The caption the column's list gives the stored value; the value itself
    // when the list has no coded entry for it.
    QString ValueCaption(int c, const QString& value) const;
    bool MergeCol(int c) const;
    void SetMergeCol(int c, bool on);
    // Moves column c (with its settings and every cell) to position pos.
    void SetColPosition(int c, int pos);
    // The list of the editor that opens next (set in BeforeEdit); empty: the column's.
    QString ComboList() const { return m_comboList; }
    void SetComboList(const QString& list) { m_comboList = list; }
    // The list that applies to cell (row, col) now.
    ComboListInfo EffectiveComboList(int col) const;

    // ---- rows
    int RowHeight(int r) const; // twips, at least RowHeightMin
    void SetRowHeight(int r, int twips); // -1 gives the default height
    int RowHeightMin() const { return m_rowHeightMin; }
    void SetRowHeightMin(int twips);
    bool RowHidden(int r) const;
    void SetRowHidden(int r, bool hidden);
    bool MergeRow(int r) const;
    void SetMergeRow(int r, bool on);
    void SetRowPosition(int r, int pos);
    QVariant RowData(int r) const;
    void SetRowData(int r, const QVariant& data);
    template <class T> void SetRowObject(int r, std::shared_ptr<T> object)
    {
        const std::type_info* type = object ? &typeid(T) : nullptr;
        setRowObject(r, std::static_pointer_cast<void>(std::move(object)), type);
    }
    template <class T> std::shared_ptr<T> RowObject(int r) const
    {
        const RowRec& rec = madeRowAt(r);
        if (!rec.object || !rec.objectType || *rec.objectType != typeid(T))
            return {};
        return std::static_pointer_cast<T>(rec.object);
    }
    bool HasRowObject(int r) const { return bool(madeRowAt(r).object); }
    // The row's object made by the maker when first asked for, as number n;
    // setting an object or row data replaces it.
    void SetRowObjectMaker(int r, std::shared_ptr<RowObjectMaker> maker, quint32 n);
    // Whether the row's object is still to be made by its maker.
    bool RowObjectPending(int r) const { return rowAt(r).pending; }
    // Inserts a row at index (-1: at the end); the text fills the columns from
    // column 0 on, separated by tabs. Returns the new row.
    int AddItem(const QString& text = {}, int index = -1);
    void RemoveItem(int r);

    // ---- cells
    QString TextMatrix(int r, int c) const;
    void SetTextMatrix(int r, int c, const QString& text);
    // Every text of row r at once: texts[c] for column c, from column 0 on;
    // columns past the end of texts become empty, texts past the last column
    // are dropped. What SetTextMatrix on each column would leave, for loaders.
    void SetRowTexts(int r, std::vector<QString> texts);
    // Room for n more rows, for a loader that knows how many it adds.
    void ReserveRows(int n);
    // The cell's value: -1/0 for check cells, the date serial for dates, the
    // number for number texts ("1,234.5" included), else the leading number.
    double ValueMatrix(int r, int c) const;
    QString Text() const; // the current cell
    void SetText(const QString& text);
    // The text as shown: formatted by ColFormat for number and date cells.
    QString DisplayText(int r, int c) const;
    bool CellChecked(int r, int c) const;
    void SetCellChecked(int r, int c, bool checked);
    // Cell(property, r1, c1, r2, c2): reads the first cell of the range (text:
    // the range's texts, tab between columns and CR between rows); writes every
    // cell. A missing r2/c2 (-1) means r1/c1; a missing r1/c1 the current cell.
    QVariant Cell(int property, int r1 = -1, int c1 = -1, int r2 = -1, int c2 = -1) const;
    void SetCell(int property, const QVariant& value, int r1 = -1, int c1 = -1, int r2 = -1, int c2 = -1);
    qint64 CellBackColor(int r, int c) const; // stored colour, or the grid's
    qint64 CellForeColor(int r, int c) const;
    bool HasCellBackColor(int r, int c) const;
    QImage CellPicture(int r, int c) const;
    int CellPictureAlignment(int r, int c) const;
    int CellAlignment(int r, int c) const; // the cell's own, else the column's
    // The current cell's rectangle relative to the grid's client area, in twips.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;

    // ---- merges
    int MergeCells() const { return m_mergeCells; }
    void SetMergeCells(int mode);
    // The block (first row, first col, last row, last col) that cell (r, c)
    // belongs to under the current merge settings; a single cell when unmerged.
    struct Span {
        int r1, c1, r2, c2;
        bool single() const { return r1 == r2 && c1 == c2; }
        bool operator==(const Span& o) const { return r1 == o.r1 && c1 == o.c1 && r2 == o.r2 && c2 == o.c2; }
    };
    Span MergedRange(int r, int c) const;

    // ---- selection
    int SelectedRows() const;
    // The i-th selected row: ascending (default) or in the order selected.
    int SelectedRow(int i, bool inSelectionOrder = false) const;
    // The selected rows, ascending: a copy that stays as it is while rows
    // are selected, removed or moved.
    std::vector<int> SelectedRowList() const { return selectedList(); }
    bool IsSelected(int r) const;
    void SetIsSelected(int r, bool selected);

    // Row of the first match from start (< FixedRows: from FixedRows) in col;
    // a negative col searches the rows' RowData. -1 when none.
    int FindRow(const QString& text, int start = -1, int col = -1, bool caseSensitive = true,
                bool fullMatch = true) const;

    // ---- sort
    // Sorts the data rows by a column (SortOrder); numeric columns as numbers,
    // date columns as dates, check columns by state. Fixed rows stay.
    void Sort(int col, int order);
    int SortCol() const { return m_sortCol; }
    int SortOrderOf() const { return m_sortOrder; }

    // ---- outline
    bool IsSubtotal(int r) const;
    void SetIsSubtotal(int r, bool on);
    int RowOutlineLevel(int r) const;
    void SetRowOutlineLevel(int r, int level);
    int IsCollapsed(int r) const;
    void SetIsCollapsed(int r, int state);
    int OutlineCol() const { return m_outlineCol; }
    void SetOutlineCol(int c);
    int OutlineBar() const { return m_outlineBar; }
    void SetOutlineBar(int style);
    GridNode GetNode(int r);
    int GetNodeRow(int r, int relation);

    // ---- totals rows
    // A row marked as holding column totals: the totals operations of the
    // grid library write and recognise it and never count it in a total. The
    // mark moves with its row; a new row has none.
    bool IsTotalsRow(int r) const;
    void SetIsTotalsRow(int r, bool on);

    // ---- editing
    // Opens the editor on the current cell (BeforeEdit, StartEdit); false when cancelled.
    bool EditCell();
    bool IsEditing() const { return m_editing; }
    int EditRow() const { return m_editRow; }
    int EditCol() const { return m_editCol; }
    QString EditText() const { return m_editText; }
    void SetEditText(const QString& text);
    // The editor's own widget while a cell is edited (the view registers it),
    // null otherwise; cut, copy and paste go to it.
    QObject* EditWindow() const { return m_editing ? m_editWindow.data() : nullptr; }
    void SetEditWindow(QObject* editor) { m_editWindow = editor; }
    // The list of the last editor opened (kept after it closes, until the
    // next edit): its entries and the one chosen, -1 when the edit text is no
    // entry. ComboData gives the entry's data ("#code;caption": the code).
    int ComboCount() const { return int(m_comboItems.size()); }
    int ComboIndex() const { return m_comboIndex; }
    // Chooses entry i of the open editor's list: the edit text becomes its text.
    void SetComboIndex(int i);
    QString ComboData(int i = -1) const; // -1: the chosen entry; empty when none
    // Closes the editor: ValidateEdit, then the edit text goes into the cell,
    // then AfterEdit. False (editor stays open) when ValidateEdit cancels;
    // false too when a ValidateEdit handler closed the edit itself (removed
    // its row, cleared the grid) or asked to close it again from inside.
    bool FinishEdit();
    // Closes the editor, keeping the cell as it was (Esc).
    void CancelEdit();
    // Scrolls so that the cell is in view.
    void ShowCell(int r, int c);

    // ---- drag
    void SetDragSource(const QString& formName, const QString& tableName);
    bool DragEnabled() const { return !m_dragForm.isEmpty() || !m_dragTable.isEmpty(); }
    // The drag data of the selected rows; the caller owns it.
    QMimeData* CreateDragData() const;

    // ---- operator actions (the view calls these; they raise the events)
    // A mouse press on a cell: BeforeMouseDown (cancel), MouseDown, then the
    // cursor and selection move (shift: vbShiftMask extends, vbCtrlMask toggles
    // in list-box mode). Rows and columns below zero are outside any cell.
    void UserMouseDown(int row, int col, int button = 1, int shift = 0, double x = 0, double y = 0);
    void UserDblClick(int row, int col);
    // A key: KeyDown (the handler may change the code), then the grid acts on
    // the resulting code. Returns that code (0 when swallowed).
    int UserKeyDown(int keyCode, int shift = 0);
    int UserKeyUp(int keyCode, int shift = 0);
    // A typed character: KeyPress (changeable); a printable one opens the
    // editor with it. Returns the resulting character code.
    int UserKeyPress(int keyAscii);
    // The whole edit of a cell by the operator: moves there, opens the
    // editor, types the text and closes it. True when the text was stored.
    bool UserEdit(int row, int col, const QString& text);
    // The operator opens the list of the open editor: ComboDropDown.
    void UserComboDropDown();
    // The operator picks a combo entry (index into the list) in the open editor.
    void UserComboPick(int index);
    void UserCellButton(int row, int col);
    // Toggles a check cell through the edit events.
    bool UserToggleCheck(int row, int col);
    // Scrolls: BeforeScroll (cancel), AfterScroll. False when cancelled.
    bool UserScroll(int topRow, int leftCol);
    // Resizes a column (row -1) or a row (col -1): BeforeUserResize (cancel), AfterUserResize.
    bool UserResize(int row, int col, int twips);
    // A header click: sorts by the column, ascending first, then alternating.
    void UserHeaderClick(int col);
    // A header drag moved column from to position to.
    void UserMoveColumn(int from, int to);
    // Opens or closes an outline node: BeforeCollapse (cancel), AfterCollapse.
    bool UserSetCollapsed(int row, int state);
    // Starts dragging the selected rows: StartDrag, whose handler may narrow
    // the allowed effects (1 copy, 2 move; 0 refuses the drag). Null when
    // refused; *allowedEffects receives the effects left.
    QMimeData* UserStartDrag(int* allowedEffects = nullptr);

    // ---- for the view
    // The data rows that are shown (not hidden, not inside a collapsed node), in order.
    const std::vector<int>& VisibleRows() const;
    int VisibleIndexOf(int r) const; // -1 when hidden
    // Shown sizes: the design twips times LayoutScale, in pixels.
    int ColWidthPixels(int c) const;
    int RowHeightPixels(int r) const;
    // A size the view measured in pixels as design twips (for UserResize).
    int DesignTwips(int pixels) const;
    bool IsRowShown(int r) const; // not hidden and not collapsed away
    // How many times the row storage moved to a larger block (for tests of growth).
    int RowStorageMoves() const { return m_rowStorageMoves; }

signals:
    // Events.
    void BeforeEdit(int row, int col, bool& cancel);
    void StartEdit(int row, int col, bool& cancel);
    void ValidateEdit(int row, int col, bool& cancel);
    void AfterEdit(int row, int col);
    void AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void AfterSelChange(int oldRowSel, int oldColSel, int newRowSel, int newColSel);
    void BeforeMouseDown(int button, int shift, double x, double y, bool& cancel);
    void MouseDown(int button, int shift, double x, double y);
    void DblClick();
    void BeforeScroll(int oldTopRow, int oldLeftCol, int newTopRow, int newLeftCol, bool& cancel);
    void AfterScroll(int oldTopRow, int oldLeftCol, int newTopRow, int newLeftCol);
    void BeforeUserResize(int row, int col, bool& cancel);
    void AfterUserResize(int row, int col);
    void KeyDown(int& keyCode, int shift);
    void KeyUp(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void ComboDropDown(int row, int col);
    void ComboCloseUp(int row, int col, bool& finishEdit);
    void CellButtonClick(int row, int col);
    void BeforeCollapse(int row, int state, bool& cancel);
    void AfterCollapse(int row, int state);
    void BeforeSort(int col, int& order);
    void AfterSort(int col, int order);
    void StartDrag(QMimeData* data, int& allowedEffects);

    // Notifications for views (not emitted while Redraw is off; one
    // layoutChanged follows when it is switched on again).
    void layoutChanged();             // rows, columns, sizes, visibility
    void cellsChanged();              // texts or cell looks
    void scrolled();                  // TopRow / LeftCol
    void cursorChanged();             // Row, Col, selection
    void editorOpened(int row, int col);
    void editorClosed();
    void editTextChanged(const QString& text); // EditText set while the editor is open
    void columnMoved(int from, int to); // emitted with Redraw off as well

private:
    friend class GridNode;
    struct CellExtra {
        qint64 back = -1, fore = -1;
        QImage picture;
        int pictureAlignment = alLeftCenter;
        int alignment = -1;
        QVariant data;
    };
    struct RowRec {
        std::vector<QString> cells; // may be shorter than Cols: the rest is empty
        QVariant data;
        // The row's object; while pending, the maker that makes it (as number makeNo).
        mutable std::shared_ptr<void> object;
        mutable const std::type_info* objectType = nullptr;
        std::unique_ptr<QHash<int, CellExtra>> extras;
        quint32 id = 0;
        quint32 selSerial = 0; // 0: not flagged as selected
        int height = -1;
        mutable quint32 makeNo = 0;
        qint16 level = 0;
        quint8 collapsed = 0;
        bool subtotal = false;
        bool hidden = false;
        bool mergeRow = false;
        bool totals = false; // IsTotalsRow
        mutable bool pending = false;
        RowRec() = default;
        RowRec(RowRec&&) noexcept = default;
        RowRec& operator=(RowRec&&) noexcept = default;
    };
    struct ColRec {
        QString key;
        QString format;
        QString comboList;
        // The coded entries of comboList whose caption differs from the code:
        // code to caption; null when there are none.
        std::shared_ptr<const QHash<QString, QString>> captions;
        int width = -1;
        int dataType = dtEmpty;
        int alignment = alGeneral;
        bool hidden = false;
        bool mergeCol = false;
    };

    const RowRec& rowAt(int r) const;
    RowRec& rowAt(int r);
    // rowAt with the row's pending object made.
    const RowRec& madeRowAt(int r) const;
    void checkRow(int r) const;
    void checkCol(int c) const;
    RowRec newRow();
    CellExtra& extra(int r, int c);
    const CellExtra* extraOf(int r, int c) const;
    void setRowObject(int r, std::shared_ptr<void> object, const std::type_info* type);
    void setCursor(int row, int col, int rowSel, int colSel);
    void clearFlags();
    void structureChanged(); // rows inserted, removed, moved, hidden
    void notifyLayout();
    void notifyCells();
    int rowIndexOfId(quint32 id) const;
    int rowOfNode(quint32 id, int& hint) const; // rowIndexOfId, trying the hint and its neighbours first
    int subtreeEnd(int r) const; // last row of a node's subtree
    int parentRow(int r) const;
    int levelOf(int r) const { return m_rows[size_t(r)].level; }
    std::vector<int> childRows(int r) const; // r may be FixedRows-1 for the top level
    void moveRows(int first, int last, int to); // moves [first,last] so that it starts at to (before removal)
    int insertNode(int at, int level, const QString& text);
    GridNode addNode(int row, int relation, const QString& text);
    void moveNode(int row, int how);
    void applyKey(int keyCode, int shift);
    void moveCursorBy(int dRows, int dCols, int shift);
    bool colIsNumeric(int c) const;
    const QString& cellText(int r, int c) const; // unchecked
    bool mergeable(int r, int c) const;          // under the merge mode
    Span rowSpan(int r, int c) const;            // the block across row r around c
    bool joinsDown(int u, int c) const;          // (u, c) and (u + 1, c) in one block
    int cellLeft(int r, int c) const; // twips, relative to the client area
    int cellTop(int r, int c) const;
    int cellWidth(int r, int c) const;
    int cellHeight(int r, int c) const;
    const std::vector<int>& selectedList() const; // ascending, cached
    void selectionChanged() { ++m_selVersion; }
    void matchComboIndex(); // the chosen entry follows the edit text
    QString storedEditText(int c) const; // what FinishEdit stores of the edit text
    bool isDateEditor(int c) const;      // the column edits with the date editor

    std::vector<RowRec> m_rows;
    int m_rowStorageMoves = 0;
    std::vector<ColRec> m_cols;
    int m_fixedRows = 1, m_fixedCols = 1;
    int m_row = -1, m_col = -1, m_rowSel = -1, m_colSel = -1;
    int m_topRow = 1, m_leftCol = 1;
    int m_visibleRowCount = 20;
    int m_mouseRow = -1, m_mouseCol = -1;
    bool m_redraw = true, m_pendingLayout = false, m_pendingCells = false;
    int m_editable = edNone;
    QVariant m_tag;
    int m_selectionMode = selFree;
    bool m_allowSelection = true, m_allowBigSelection = true, m_wordWrap = false;
    int m_explorerBar = exNone;
    qint64 m_backColor = 0x80000005LL, m_foreColor = 0x80000008LL;
    qint64 m_backColorBkg = 0x8000000CLL;
    int m_rowHeightMin = 0;
    int m_mergeCells = mergeNever;
    int m_outlineCol = 0, m_outlineBar = 0;
    int m_sortCol = -1, m_sortOrder = sortNone;
    QString m_comboList;
    bool m_editing = false;
    bool m_validating = false; // inside ValidateEdit
    int m_editRow = -1, m_editCol = -1;
    QString m_editText;
    QPointer<QObject> m_editWindow;
    QList<ComboItem> m_comboItems;
    int m_comboIndex = -1;
    float m_fontSize = 9.0f;
    double m_layoutScale = 1;
    QString m_dragForm, m_dragTable;
    quint32 m_nextId = 1;
    quint32 m_nextSelSerial = 1;
    mutable bool m_visibleDirty = true;
    mutable std::vector<int> m_visible;
    mutable std::vector<int> m_visibleIndex; // per row, -1 hidden
    mutable bool m_visibleTailInside = false; // a plain row appended now falls inside a collapsed node
    mutable bool m_idDirty = true;
    mutable QHash<quint32, int> m_idIndex;
    // The ascending selected rows, kept while nothing that decides them changes.
    quint64 m_selVersion = 0;
    mutable quint64 m_selCacheVersion = ~quint64(0);
    mutable int m_selCacheRow = -2, m_selCacheRowSel = -2, m_selCacheMode = -1, m_selCacheFixed = -1, m_selCacheRows = -1;
    mutable std::vector<int> m_selCache;
    mutable std::vector<int> m_selOrderCache; // the same rows in selection order, made on demand
};

} // namespace grid

#pragma once
// One report sheet: a grid of cells, rows and columns counted from 1, with the
// formats, merges, borders, sizes, page layout, binding layout, pictures and
// page set-up that a template (.tab file, TabFormat.md) keeps. It needs no
// display: the designer view paints and edits it, the binding fills a copy of
// it with data (Binding.h) and the paginator prints that (Printout.h).
//
// Contract:
// - Calls outside the sheet do nothing and read as an empty cell (empty text,
//   0, default style); a range is clipped to the sheet.
// - A cell's text is what was typed: a text beginning with "=" is a formula
//   (Formula.h). A cell's value (SetCellValue) is what data and print
//   parameters put in: it prints as it stands and is never read as a formula.
//   Setting the text drops the value and the other way round.
// - Every change marks the sheet modified and calls the change callback;
//   opening, saving and restoring clear the mark. The selection and the
//   current cell are not changes.
// - Copies are independent; a copy carries no change callback, and
//   assigning a sheet keeps the target's own callback.
#include "platform/report/Types.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace report {

struct Cell {
    QString text;          // as typed; "=…" is a formula
    QVariant value;        // from data or parameters; invalid = none
    double userValue = 0;  // hidden numeric user value
    QString userString;    // hidden user string (print-parameter keys)
    CellStyle style;
    Borders borders;
    bool operator==(const Cell&) const = default;
};

class Sheet {
public:
    Sheet();
    Sheet(int rows, int cols);
    Sheet(const Sheet& other);
    Sheet& operator=(const Sheet& other);
    bool operator==(const Sheet& other) const; // every kept property, not the selection or the marks of state

    // Shape. New rows and columns are empty with default sizes; cutting the
    // sheet drops the cells, merges and pictures beyond it.
    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    void SetRows(int rows);
    void SetCols(int cols);
    bool IsCell(int row, int col) const { return row >= 1 && row <= m_rows && col >= 1 && col <= m_cols; }
    Range Whole() const { return {1, 1, m_rows, m_cols}; }

    // Cells.
    const Cell& At(int row, int col) const;
    void SetCell(int row, int col, const Cell& cell);
    QString CellText(int row, int col) const;
    void SetCellText(int row, int col, const QString& text);
    QVariant CellValue(int row, int col) const;
    void SetCellValue(int row, int col, const QVariant& value);
    bool IsFormula(int row, int col) const; // text begins with "=" and no value is set
    double CellUserValue(int row, int col) const;
    void SetCellUserValue(int row, int col, double value);
    void SetUserValue(const Range& range, double value);
    QString CellUserString(int row, int col) const;
    void SetCellUserString(int row, int col, const QString& text);
    // Texts, values and user data of the range emptied; formats kept.
    void ClearCells(const Range& range);

    // Formats. A range call sets one property on every cell of the range.
    CellStyle Style(int row, int col) const;
    void SetStyle(const Range& range, const CellStyle& style);
    void SetFontName(const Range& range, const QString& name);
    void SetFontSize(const Range& range, double points);
    void SetBold(const Range& range, bool on);
    void SetItalic(const Range& range, bool on);
    void SetUnderline(const Range& range, bool on);
    void SetHorzAlign(const Range& range, int align); // 1 left, 2 centre, 3 right (0 by content)
    void SetVertAlign(const Range& range, int align); // 1 top, 2 centre, 3 bottom
    void SetWordWrap(const Range& range, bool on);
    void SetTextColor(const Range& range, const QColor& color);
    void SetBackColor(const Range& range, const QColor& color);
    // style: 1 plain, 4 percent, 5 thousands separators, 8 text (0 general).
    void SetNumberStyle(const Range& range, int style, int decimals);
    void SetCellFinanceHeadType(const Range& range);
    void SetCellFinanceType(const Range& range);
    void SetCellNormalType(int row, int col);
    QString DefaultFontName() const { return m_fontName; }
    double DefaultFontSize() const { return m_fontSize; }
    void SetDefaultFont(const QString& name, double points);

    // Borders: kind 0..10 (BorderKind), line style 0..6 (LineStyle; -1, no
    // style chosen, draws thin lines). False for a kind or style out of range.
    bool DrawCellBorder(const Range& range, int lineStyle, int kind, const QColor& color = {});
    bool ClearCellBorder(const Range& range, int kind);
    Borders CellBorders(int row, int col) const;

    // Merges. Merging a range takes in the merges it overlaps; a one-cell
    // range merges nothing. The text, value and format of a merged range are
    // those of its top-left cell.
    bool MergeCells(const Range& range);
    void UnmergeCells(const Range& range); // splits every merge touching the range
    QList<Range> Merges() const { return m_merges; }
    Range MergeAt(int row, int col) const;  // the merge holding the cell, or the cell alone

    // Inserting and deleting. Whole rows and columns move their sizes, merges,
    // pictures and the cell references of formulas with them; cells shifted
    // inside a row or column move their content only.
    void InsertRows(int before, int count = 1);
    void InsertCols(int before, int count = 1);
    void DeleteRows(int first, int count = 1);
    void DeleteCols(int first, int count = 1);
    // Cells inserted over the range: the cells below move down by the range's
    // row count (the sheet grows by that many rows), or those right of it move
    // right by its column count. The range's columns may be a part of the row.
    void InsertCells(const Range& range, bool shiftDown);
    // Cells of the range removed: the cells below move up, or those right of it left.
    void DeleteCells(const Range& range, bool shiftUp);

    // Sizes in pixels (96 per inch).
    int RowHeight(int row) const;
    void SetRowHeight(int row, int pixels);
    int ColWidth(int col) const;
    void SetColWidth(int col, int pixels);
    void SetColWidth(int col1, int col2, int pixels);
    int DefaultRowHeight() const { return m_defRowHeight; }
    int DefaultColWidth() const { return m_defColWidth; }
    void SetDefaultRowHeight(int pixels);
    void SetDefaultColWidth(int pixels);

    // Page layout. Fixed header rows: rows 1..n print at the top of every
    // page; refused (false) when a merge crosses the line below row n; 0
    // cancels. Detail rows per page (0 = as many as the paper holds), footer
    // rows (the last rows of the sheet, at the foot of every page) and
    // pre-footer rows (the rows just above the footer, below the details of
    // every page); 16-bit whole numbers, negative values count as 0.
    int FixedRows() const { return m_fixedRows; }
    bool SetFixedRows(int rows);
    qint16 DetailRowsPerPage() const { return m_detailRowsPerPage; }
    void SetDetailRowsPerPage(qint16 rows);
    qint16 FooterRows() const { return m_footerRows; }
    void SetFooterRows(qint16 rows);
    qint16 PreFooterRows() const { return m_preFooterRows; }
    void SetPreFooterRows(qint16 rows);

    // Binding layout (TabFormat.md, "Data binding"). The detail band is the
    // template rows repeated once per record; first row 0 = found from the
    // field references. The group field splits a single record set into one
    // document per run of equal values; the link fields match sub records to
    // their main record (both empty: every sub record belongs to the first
    // main record).
    int DetailFirstRow() const { return m_detailFirst; }
    int DetailRowCount() const { return m_detailCount; }
    void SetDetailBand(int firstRow, int rowCount);
    QString GroupField() const { return m_groupField; }
    void SetGroupField(const QString& field);
    QString MasterField() const { return m_masterField; }
    QString DetailField() const { return m_detailField; }
    void SetLinkFields(const QString& masterField, const QString& detailField);

    // Page set-up.
    PageSetup Page() const { return m_page; }
    void SetPage(const PageSetup& page);

    // Pictures.
    QList<Picture> Pictures() const { return m_pictures; }
    int AddPicture(const Picture& picture);   // its index
    void SetPicture(int index, const Picture& picture);
    void RemovePicture(int index);
    // Reads an image file and places it in the cell range (inCell) or floating
    // at the range's first cell with the image's own size.
    Outcome InsertPictureFile(const QString& path, bool inCell, const Range& cells);

    // Formula shortcut: Sum formulas for the range, kind 1 one per row in the
    // column right of it, 2 one per column in the row below it, 3 both (and
    // the grand total in the corner). The sheet grows when the row or column
    // is missing.
    void RangeSum(const Range& range, int kind);

    // Selection and current cell (the designer's and the format boxes').
    Range Selection() const { return m_selection; }
    void SetSelection(const Range& range);
    int CurrentRow() const { return m_curRow; }
    int CurrentCol() const { return m_curCol; }
    void SetCurrentCell(int row, int col); // also selects the cell (or its merge)

    // Template state: the modified mark, the template mark kept in the file,
    // and a snapshot of the whole sheet (the template text) with its restore.
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    bool TemplateMark() const { return m_templateMark; }
    void SetTemplateMark(bool mark);
    QString Snapshot() const;
    bool Restore(const QString& snapshot); // false (sheet unchanged) for an unreadable text

    // Files: the .tab template format. Open replaces the sheet only when the
    // file reads whole; Save writes the whole file or reports why not.
    Outcome OpenFile(const QString& path);
    Outcome SaveFile(const QString& path);

    // Changes.
    quint64 Revision() const { return m_revision; } // grows on every change
    void SetChangedCallback(std::function<void()> callback) { m_changed = std::move(callback); }

private:
    void touch();
    Cell* cell(int row, int col);
    Range clip(const Range& range) const;
    template <typename F> void forRange(const Range& range, F&& f);
    void setEdge(int row, int col, int side, const Edge& edge);
    void shiftReferences(bool rows, int at, int delta);

    int m_rows = 0;
    int m_cols = 0;
    QList<QList<Cell>> m_cells;   // [row-1][col-1]
    QList<int> m_rowHeights;      // 0 = default
    QList<int> m_colWidths;       // 0 = default
    int m_defRowHeight = 24;
    int m_defColWidth = 72;
    QString m_fontName = QStringLiteral("宋体");
    double m_fontSize = 10;
    QList<Range> m_merges;
    QList<Picture> m_pictures;
    int m_fixedRows = 0;
    qint16 m_detailRowsPerPage = 0;
    qint16 m_footerRows = 0;
    qint16 m_preFooterRows = 0;
    int m_detailFirst = 0;
    int m_detailCount = 0;
    QString m_groupField;
    QString m_masterField;
    QString m_detailField;
    PageSetup m_page;
    bool m_templateMark = false;

    Range m_selection;
    int m_curRow = 0;
    int m_curCol = 0;
    bool m_modified = false;
    quint64 m_revision = 0;
    std::function<void()> m_changed;
};

} // namespace report

#pragma once
// clsExcel: a workbook held in memory and written as an .xlsx file, for the
// exporters that shape a sheet after writing it and the import that lists
// the sheets of a source. No spreadsheet program is started.
//
// OpenExcelBook reads an existing workbook (.xlsx or .xls, through the
// import's readers: the values of every sheet; formats, widths and merges
// of the file are not read) or starts a new one for a file that is not
// there. CloseExcel(true) writes the book to its file only when an operation
// changed it: a workbook that was only read (the sheet names of an import
// source) is never written.
//
// Addressing as a spreadsheet has it: sheets and rows are 1-based; columns
// are numbers 1…16384 or their letters A…XFD (ColumnLetters); a key is a
// column's name given by WriteToHead, column letters or a cell address; a
// cell name is "NAME" followed by the caller's text. Operations on an
// address that names nothing (sheet 0, column 16385, row 0, a key that
// resolves to no column) do nothing and read as empty.
//
// Sizes come and go in twips (15 a pixel): a row height of 300 is 20 points,
// a column width of 1500 is 100 characters of the standard font. Colours are
// the spreadsheet's colour indexes 1…56; -4142 is no fill, and the font of a
// coloured range is automatic (black).
#include "core/Result.h"
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <map>
#include <tuple>
#include <vector>

namespace io {

// Column letters of a column number: 1 → "A", 26 → "Z", 27 → "AA",
// 16384 → "XFD"; empty outside 1…16384.
QString ColumnLetters(int column);
// The column number of letters (either case): "A" → 1, "xfd" → 16384;
// 0 for anything else (empty, other characters, beyond XFD).
int ColumnNumber(QStringView letters);
// A cell address ("C7", "$C$7") as its column and row; false when it is
// none.
bool ParseCellAddress(QStringView address, int* column, int* row);

// The RGB colour of a colour index of the standard palette (1…56); -1 for
// any other index.
int ExcelColorRgb(int colorIndex);

class ExcelBook {
public:
    ExcelBook();
    ~ExcelBook();
    ExcelBook(const ExcelBook&) = delete;
    ExcelBook& operator=(const ExcelBook&) = delete;

    // Page margins, in points (0 at the start), applied by SetPageSetupMargin.
    double mHeaderMargin = 0, mFooterMargin = 0, mTopMargin = 0, mBottomMargin = 0, mLeftMargin = 0,
           mRightMargin = 0;

    // ---- the book ----
    // Holds the workbook of fileName: read when the file is there (false
    // when it cannot be read; LastError tells why), new with one sheet
    // "Sheet1" when it is not. isVisible has no effect (no window).
    bool OpenExcelBook(const QString& fileName, bool isVisible = false);
    // Ends the work on the book: with saveBooks, writes it to its file when
    // it was changed (a failure is the result and the file stays as it was).
    // The book is let go either way.
    Result CloseExcel(bool saveBooks = true);
    // Writes the book to path (.xlsx) whole or not at all.
    Result SaveAs(const QString& path);
    bool IsOpen() const { return m_open; }
    bool IsModified() const { return m_modified; }
    QString FileName() const { return m_file; }
    QString LastError() const { return m_error; }

    // ---- sheets ----
    int SheetCount() const;
    QString SheetName(int sheet) const; // empty outside 1…SheetCount
    // A new sheet before sheet 1; a name the book cannot take (empty, too
    // long, one of []:*?/\, or already there) leaves it the name "SheetN".
    void AddSheet(const QString& name);

    // ---- cells ----
    QVariant GetCell(int sheet, int row, const QString& columnLetters) const;
    QVariant GetCellByColumn(int sheet, int row, int column) const;
    QVariant GetCellByKey(int sheet, const QString& key, int row) const;
    int GetColumnByKey(int sheet, const QString& key) const; // 0 when the key resolves to nothing
    // A cell's value, or for a range of several cells a QVariantList of rows,
    // each a QVariantList of the row's cells.
    QVariant GetCellValue(int sheet, int rowStart, int columnStart, int columnEnd, int rowEnd) const;
    QVariant GetCellByName(int sheet, const QString& name) const;
    QString GetCellName(int sheet, const QString& columnLetters, int row) const;

    // Writes a value with its alignment (1 left, 4 centre, any other right;
    // always centred vertically) and word wrap.
    void WriteToCell(const QVariant& value, int sheet, const QString& columnLetters, int row, int alignment = 1,
                     bool wordWrap = false);
    void WriteToCellByColumn(const QVariant& value, int sheet, int column, int row, int alignment = 1,
                             bool wordWrap = false);
    void WriteToCellByKey(const QVariant& value, int sheet, const QString& key, int row, int alignment = 1,
                          bool wordWrap = false);
    // Names a whole column: the name is a key from then on.
    void WriteToHead(const QVariant& name, int sheet, const QString& columnLetters);
    // Names a cell "NAME" + name.
    void WriteCellName(const QVariant& name, int sheet, const QString& columnLetters, int row);
    // The value alone; row as text (as the single-column export passes it).
    void SetCell(int sheet, const QString& row, int column, const QVariant& data);
    // Every cell of the rectangle gets data.
    void SetCellText(int sheet, int rowStart, int columnStart, int rowEnd, int columnEnd, const QVariant& data);

    // ---- sizes and formats ----
    void SetRowHeight(int sheet, int rowStart, int rowEnd, double heightTwips);
    double GetRowHeight(int sheet, int row) const; // 0 when never set
    void SetColumnWidth(int sheet, const QString& columnStart, const QString& columnEnd, double widthTwips);
    void SetColumnWidthByColumn(int sheet, int columnStart, int columnEnd, double widthTwips);
    double GetColumnWidth(int sheet, const QString& column) const; // 0 when never set
    double GetColumnWidthByColumn(int sheet, int column) const;
    // The fill of the rectangle (-4142: none), its font automatic.
    void SetCellColorEx(int sheet, int rowStart, int columnStart, int rowEnd, int columnEnd, int colorIndex = -4142);
    void SetCellColor(int sheet, int rowStart, const QString& columnStart, int rowEnd, const QString& columnEnd,
                      int colorIndex = -4142);
    // Alignment and word wrap of the rectangle.
    void SetCellStateEx(int sheet, int rowStart, int columnStart, int rowEnd, int columnEnd, int alignment = 1,
                        bool wordWrap = false);
    void MergeCells(int sheet, int columnStart, int rowStart, int columnEnd, int rowEnd);
    void MergeCellsEx(int sheet, const QString& columnStart, int rowStart, const QString& columnEnd, int rowEnd);

    // ---- page margins ----
    void SetPageSetupMargin(int sheet); // the six members onto the sheet
    void SetPageSetupMarginEx();        // onto every sheet
    void ReadPageSetupMarin(int sheet); // the sheet's margins into the members
    void ReadPageSetupMarinByExcel(const ExcelBook& other);

    // What the cell holds of its format (for the tests and the writer).
    struct Style {
        int fill = -4142;    // colour index
        int alignment = 0;   // 0 as written by SetCell (none), else 1/4/7 as WriteToCell
        bool wrap = false;
        bool operator<(const Style& o) const
        {
            return std::tie(fill, alignment, wrap) < std::tie(o.fill, o.alignment, o.wrap);
        }
        bool operator==(const Style& o) const { return fill == o.fill && alignment == o.alignment && wrap == o.wrap; }
    };
    Style CellStyle(int sheet, int row, int column) const;
    struct Merge {
        int row1, col1, row2, col2;
    };
    QVector<Merge> Merges(int sheet) const;

private:
    struct Cell {
        QVariant value;
        Style style;
    };
    struct Margins {
        double header = 0.3, footer = 0.3, top = 0.75, bottom = 0.75, left = 0.7, right = 0.7; // inches
        bool set = false;
    };
    struct Sheet {
        QString name;
        std::map<int, std::map<int, Cell>> rows; // row → column → cell
        QMap<int, double> rowHeights;            // points
        QMap<int, double> columnWidths;          // characters
        QVector<Merge> merges;
        QMap<QString, int> columnNames; // WriteToHead names (upper case) → column
        Margins margins;
    };

    Sheet* sheetAt(int sheet);
    const Sheet* sheetAt(int sheet) const;
    Cell* cellAt(int sheet, int row, int column);
    const Cell* cellAt(int sheet, int row, int column) const;
    int keyColumn(int sheet, const QString& key) const;
    bool validName(const QString& name) const;
    void touch() { m_modified = true; }

    std::vector<Sheet> m_sheets;
    struct CellName {
        int sheet = 0, row = 0, column = 0;
        QString name; // as given, without "NAME"
    };
    QMap<QString, CellName> m_cellNames; // "NAME" + name in upper case → its cell
    QString m_file;
    QString m_error;
    bool m_open = false;
    bool m_modified = false;
};

} // namespace io

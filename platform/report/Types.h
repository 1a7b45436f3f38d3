#pragma once
// The value types of the report sheet: cell ranges, the outcome of sheet work,
// cell formats, border lines, pictures and the page set-up. Rows and columns
// count from 1, as the sheet does; a range names its first row, first column,
// last row and last column (both ends included).
#include <QByteArray>
#include <QColor>
#include <QString>

namespace report {

// The outcome of sheet work that can fail: file access, template text, data
// binding, export. A failure carries the reason as the operator may read it.
struct Outcome {
    bool ok = true;
    QString reason;

    static Outcome Ok() { return {}; }
    static Outcome Fail(const QString& reason) { return {false, reason}; }
    explicit operator bool() const { return ok; }
};

struct Range {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;

    Range() = default;
    Range(int r1, int c1, int r2, int c2) : row1(r1), col1(c1), row2(r2), col2(c2) {}
    static Range Cell(int r, int c) { return {r, c, r, c}; }
    // The same range with its ends in order.
    Range Normalized() const;
    bool IsEmpty() const { return row2 < row1 || col2 < col1; }
    bool Contains(int r, int c) const { return r >= row1 && r <= row2 && c >= col1 && c <= col2; }
    bool Contains(const Range& o) const { return Contains(o.row1, o.col1) && Contains(o.row2, o.col2); }
    bool Intersects(const Range& o) const;
    bool IsSingleCell() const { return row1 == row2 && col1 == col2; }
    int RowCount() const { return row2 - row1 + 1; }
    int ColCount() const { return col2 - col1 + 1; }
    bool operator==(const Range&) const = default;
};

// Number display style of a cell (with a number of decimals).
enum NumberStyle : int {
    nsGeneral = 0,    // the text or value as it stands
    nsNumber = 1,     // plain number: 1234.50
    nsPercent = 4,    // percent: 12.50%
    nsThousands = 5,  // thousands separators: 1,234.50
    nsText = 8,       // text, never read as a number
};

// Horizontal alignment 1 left, 2 centre, 3 right (0 = by content: numbers
// right, texts left); vertical 1 top, 2 centre, 3 bottom.
enum Align : int { alAuto = 0, alNear = 1, alCenter = 2, alFar = 3 };

// Kind of a cell: a plain cell, a finance header (the digit captions
// 亿千百十万千百十元角分 across the cell) or a finance cell (the amount's
// digits in the same columns).
enum CellType : int { ctNormal = 0, ctFinanceHeader = 1, ctFinance = 2 };

struct CellStyle {
    QString fontName;          // empty = the sheet's default font
    double fontSize = 0;       // points; 0 = the sheet's default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int hAlign = alAuto;
    int vAlign = alCenter;
    bool wrap = false;
    int numberStyle = nsGeneral;
    int decimals = 0;
    QColor textColor;          // invalid = black
    QColor backColor;          // invalid = no fill
    int cellType = ctNormal;

    bool operator==(const CellStyle&) const = default;
};

// Line styles of borders: 0 thin, 1 medium, 2 thick, 3 dotted, 4 dashed,
// 5 dash-dot, 6 dash-dot-dot; lsNone = no line.
enum LineStyle : int {
    lsNone = -1, lsThin = 0, lsMedium = 1, lsThick = 2, lsDot = 3, lsDash = 4, lsDashDot = 5, lsDashDotDot = 6,
};

// Border kinds over a range: which lines a border call draws or clears.
enum BorderKind : int {
    bkAll = 0,          // every line: frame and inner lines
    bkOuter = 1,        // the outer frame
    bkTop = 2,
    bkBottom = 3,
    bkLeft = 4,
    bkRight = 5,
    bkTopBottom = 6,
    bkLeftRight = 7,
    bkInner = 8,        // inner horizontal and vertical lines
    bkInnerHorz = 9,
    bkInnerVert = 10,
};

struct Edge {
    int style = lsNone;
    QColor color;              // invalid = black
    bool IsSet() const { return style != lsNone; }
    bool operator==(const Edge&) const = default;
};

// The four edges of one cell. A line between two cells is kept on both.
struct Borders {
    Edge left, top, right, bottom;
    bool IsEmpty() const { return !left.IsSet() && !top.IsSet() && !right.IsSet() && !bottom.IsSet(); }
    bool operator==(const Borders&) const = default;
};

// A picture of the sheet: either in a cell range (scaled into it, keeping its
// proportions) or floating at an offset from the top-left corner of a cell
// with a size of its own (pixels).
struct Picture {
    bool inCell = false;
    Range cells;               // inCell: the range it fills; floating: cells.row1/col1 is the anchor
    int x = 0, y = 0;          // floating: offset from the anchor cell's corner
    int width = 0, height = 0; // floating: size; 0 = the image's own size
    QByteArray data;           // the image file's bytes (PNG, JPEG, BMP ...)
    bool operator==(const Picture&) const = default;
};

// Page set-up. Sizes in millimetres.
struct PageSetup {
    QString paper = QStringLiteral("A4"); // A3, A4, A5, B5, Letter, Legal, or Custom
    double paperWidth = 210;   // Custom only (portrait width)
    double paperHeight = 297;  // Custom only (portrait height)
    bool landscape = false;
    double marginLeft = 15, marginTop = 15, marginRight = 15, marginBottom = 15;
    bool centerHorizontally = false;
    bool operator==(const PageSetup&) const = default;
};

// Column letters of formulas: 1 "A" … 26 "Z", 27 "AA"; and back (0 when the
// text is no column name).
QString ColumnName(int col);
int ColumnNumber(const QString& letters);

} // namespace report

#pragma once
// Row colour settings: the colour categories of the product, each with a fore
// and a back colour, kept in the colour table of the account set and shown
// on the colour page of the options as an outline grid (the colour grid).
//
// The colour table is named by the product parameter TableColor; its rows of
// the product are those whose ObjID is the product parameter ColorObjID.
// Fields: ID (also the row's index in the colour arrays, -1 to 20), ObjID,
// Name1 (category), Name (name), RowOutlineLevel, ForeColor, BackColor,
// OrderNo. Colours are stored as 32-bit signed numbers, as the colour values
// (0x00BBGGRR, or a system colour 0x800000nn) read as a signed 32-bit
// integer; ColorFromStored / ColorToStored convert.
//
// The colour arrays gForeColors / gBackColors are the colours in force. They
// are read from the colour table of the open set the first time either is
// used (so the colour grid shows, and saving writes back, the saved colours
// of the set) and emptied again when a set is opened or closed; a change of
// the product's TableColor or ColorObjID reads them again.
//
// Colour grid layout (the operations rely on these column numbers):
// 0 outline column (no key), 1 "Name1" 类别, 2 "Name2" 名称, 3 "ForeColor"
// 前景颜色 (the fore colour as the cell's back colour, a cell button),
// 4 "BackColor" 背景颜色 (the back colour as a swatch, a cell button),
// 5 "ID" hidden; RowData holds the row's ID. The grid's BackColorBkg holds
// the background colour of objects, saved as the setting "ObjBackColor9".
#include "core/Result.h"
#include <QString>
#include <array>

namespace grid { class GridModel; }

// A colour read from a stored number: negative numbers are the signed form
// of the colours with the top bit set.
qint64 ColorFromStored(double stored);
// The signed 32-bit number a colour is stored as.
qint64 ColorToStored(qint64 color);

// 22 colours indexed by a colour row's ID, -1 to 20; another index raises
// rt::Error 9.
class ColorArray {
public:
    static constexpr int First = -1;
    static constexpr int Last = 20;
    static bool Valid(int id) { return id >= First && id <= Last; }
    qint64& operator()(int id);
    qint64 operator()(int id) const;
    void Fill(qint64 color) { m_colors.fill(color); }

private:
    std::array<qint64, Last - First + 1> m_colors{};
};

// The colour arrays in force (read from the colour table on first use).
ColorArray& gForeColors();
ColorArray& gBackColors();
// Empties both arrays; the next use reads the colour table again.
void ClearRowColors();

// The key of the default colours in SysInfo.ini: section "Color", keys
// "ForeColor" and "BackColor".
inline constexpr const char* ColorIniSection = "Color";
// The settings value of the background colour of objects.
inline constexpr const char* ObjBackColorSetting = "ObjBackColor9";

// Sets the colour grid up (columns, captions, widths, keys, cell buttons).
void InitColorGrid(grid::GridModel* g);

// Fills the colour grid from the colour table (by OrderNo): one outline
// node per row at its RowOutlineLevel, the texts of columns 1 and 2, the
// colours of the arrays in columns 1 and 2 (fore and back) and the swatches
// of columns 3 and 4. ColorObjID 0 leaves it empty. A row whose ID lies
// outside -1 to 20 ends the filling (logged "mdlColor", "InitSetting",
// "ndParent"): the rows before it stay.
void InitSetting(grid::GridModel* g);

// Lets the operator choose the colour of a swatch cell in the colour dialog
// ("字体颜色" for the ForeColor column, else "背景颜色", starting at the
// cell's colour). A chosen colour goes into *chosen, the swatch and the fore
// (ForeColor column) or back colour of columns 1 and 2 of the row. Cancelling,
// or any error, changes nothing and leaves *chosen as it was.
void PickCellColor(grid::GridModel* g, int row, int col, qint64* chosen);

// Writes the colours of every data row (the fore and back colour of its
// column 1) into the colour table for the row's ID and the product's
// ColorObjID, with bound values, and into the arrays; then the grid's
// BackColorBkg as "ObjBackColor9". A failing row does not stop the others;
// the result tells the first failure.
Result SaveColorSetting(grid::GridModel* g);

// The default colours: entries 0 to 10 of the arrays take the integers of
// SysInfo.ini "Color" "ForeColor" / "BackColor" (0 when missing, the leading
// number of other text); the grid's BackColorBkg the window background
// 0x80000005; columns 1 and 2 of every data row the fore colour 0. Cells'
// back colours and the colour table stay until saved.
void ResetColorSetting(grid::GridModel* g);

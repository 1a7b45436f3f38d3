#pragma once
// The pinyin short codes (SName) of a master table, made from the names its
// list shows.
namespace grid { class GridModel; }
class QString;

// For every data row of the grid (columns keyed "ID" and "Name") writes the
// pinyin initials of the name into SName of the table's row of that ID, and
// into the grid's "SName" column when it has one after the first column.
// The main window's progress bar runs meanwhile; "拼音码生成成功！" ends it.
// A grid without data rows does nothing. A row whose update fails keeps its
// cell, the reason goes to the error log and the work goes on; the end
// message then counts the rows not saved instead of telling success.
void BuildPinYinCode(grid::GridModel* grid, const QString& table);

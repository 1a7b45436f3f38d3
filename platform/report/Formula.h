#pragma once
// Formulas of cells and the text a cell shows.
//
// A formula is a cell text beginning with "=". Operands: numbers, "texts" in
// double quotes, cell references (A1; a range A1:B3 inside Sum), record
// fields (@Field, @main.Field), the functions below and parentheses.
// Operators: + - * / on numbers, & joins texts. Arguments are separated by
// "," or the full-width "，". Function names are case-insensitive.
//   Sum(range or values, …)        the sum of the numbers (texts count as their number, else 0)
//   FieldPageCount("@Field", 0)    the sum of the field over the detail records of this page;
//                                  a second argument other than 0: over this and the pages before
//   Page()  MaxPage()              the page number and the page count of the document
//   Now()                          the print time, "yyyy-MM-dd hh:mm:ss"
// A reference to row 0 (C0) means the row just above the formula's cell.
// A formula that cannot be read or names something unknown shows "#错误".
#include "platform/report/Types.h"
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace report {

class Sheet;

struct FormulaContext {
    int row = 0, col = 0;                                   // the formula's own cell
    int rows = 0, cols = 0;                                 // the sheet's size, when known: ranges end there
    std::function<QVariant(int row, int col)> cell;         // value of a referenced cell
    std::function<QVariant(const QString& field, bool main)> field; // @Field / @main.Field
    std::function<double(const QString& field, bool upToHere)> pageFieldSum; // FieldPageCount
    int page = 1;
    int maxPage = 1;
    QDateTime now;                                          // invalid = rt::Now()
};

// The formula's value: a number (double), a text, or the error text "#错误".
// The text may begin with "=" or not.
QVariant EvaluateFormula(const QString& formula, const FormulaContext& context);
// Whether the formula's value depends on the page it prints on.
bool UsesPageFunctions(const QString& formula);
// Whether the formula names a cell reference, a field or a function at all.
bool IsFormulaText(const QString& text);

// The text a value shows under a cell style: numbers by the number style and
// decimals; style 8 (text) and non-numbers as they stand; a date and time
// as its date (yyyy-MM-dd).
QString FormatValue(const QVariant& value, const CellStyle& style);

// What a cell of a sheet without data shows: its value, the result of its
// formula (cell references evaluated within the sheet, Page() 1, MaxPage()
// 1, fields empty) or its text, formatted by its style.
QString DisplayText(const Sheet& sheet, int row, int col);

} // namespace report

#pragma once
// Anti-counterfeit package codes scanned into the bill form's bar-code box
// (the option "带防伪码混合输入"). Each accepted code becomes one row of the
// detail grid (BillCode, CLCode, AntiCode, BarCode, Amount) and adds its
// package quantity to its goods line; a code already in the detail grid is
// ignored. The package quantity follows from the code's length and, in
// scheme 1, from its first or last characters (compared as characters).
//
// Scheme 0 (InsertMtlByAntiCode): on a stock-in bill (InOutType 1) codes of
// 8 to 11 characters go to the goods of the current line, 13 characters are
// a goods bar code (its line, inserted at quantity 0 when missing); on any
// other bill the stock-in row of the code (JXC_IOCKCJBAnti, also under the
// code without its last two characters for 10 or 11) names the goods.
// Scheme 1 (InsertMtlByAntiCodeEx): codes of 8, 10 or 12 characters; on a
// stock-in bill they go to the current line's goods (other lengths are goods
// bar codes); on any other bill a code inside a carton (8) or pack (10 +
// "00") already scanned is ignored, and the line's quantity becomes the sum
// of its detail rows.
//
// A code of a goods the current line does not hold (no line, or a line
// without goods) is ignored. Failures are logged under "InsertMtlByCode".
#include "bills/order/OrderContext.h"
#include <QString>

// The package quantity of a code: scheme 0 by its length (0: no package code).
int AntiCodeAmount0(const QString& code);
// Scheme 1 by length and characters; stockIn for a stock-in bill (0: no package code).
int AntiCodeAmount1(const QString& code, bool stockIn);

// True when a line or a detail row changed.
bool InsertMtlByAntiCode(OrderContext& ctx, OrderView& view, const QString& code);
bool InsertMtlByAntiCodeEx(OrderContext& ctx, OrderView& view, const QString& code);

// Helpers the bar-code input shares: the first data row of the grid whose
// cell of column key equals text exactly (-1: none).
int FindGridRowByKey(const grid::GridModel& g, const QString& key, const QString& text);
// The first row of the line grid whose goods line has text as its bar code
// (BarCode), goods code (Code) or batch number (PiHao): by the lines the rows
// carry, so a grid type without that column finds its lines too (-1: none).
enum class LineKey { BarCode, Code, PiHao };
int FindLineRow(const grid::GridModel& g, LineKey key, const QString& text);

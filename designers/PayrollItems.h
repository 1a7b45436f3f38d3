#pragma once
// The items of a payroll account set (GZ_ZTDetail): one column of the
// account set's payroll sheet each. The columns the program fills itself
// carry protected codes and are never deleted from the item list; the
// automatic fill rebuilds an account set's items from the payroll sheet's
// column definitions (GridDisp of the sheet's grid type), whole or not at all.
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

// The note the grouped type-list editor shows for the payroll entry.
QString PayrollItemsNote();

// Whether the item code (in any letter case) is one of the protected ones.
bool IsProtectedPayrollCode(const QString& code);
// The refusal of deleting such an item.
QString ProtectedPayrollCodeMessage(const QString& code, const QString& name);

// Whether a sheet column of that key (exactly) holds text; every other
// column is a number.
bool IsPayrollTextColumn(const QString& key);

// The question asked before the fill.
QString AutoFillQuestion();

// Rebuilds the items of account set objID in itemTable (the entry's item
// table, GZ_ZTDetail) from the GridDisp rows of gridTypeCmb on sys: the
// account set's items are deleted and one item per sheet column is added
// (ID the next identifier, Code the key, Name the caption, OrderNo the
// column's, Width 1005; text columns Alignment 1 and an empty Format, other
// columns DataType 5, Alignment 7, Format "0.00"). One transaction on ado.
// Refused without an account set (objID 0) or without sheet columns; the
// items stay as they were on any failure. added gets the number of items.
Result AutoFillPayrollItems(db::Connection& ado, db::Connection& sys, const QString& itemTable, long objID,
                            long gridTypeCmb, int* added = nullptr);

#pragma once
// Writes of one goods line record as a goods row of the open account set
// (gDbAdo()), keyed by its Code: the row of that code is overwritten when
// there is one (of a code stored twice the one of the smallest ID),
// otherwise a row is added under a new identifier (the largest ID of the
// table plus 1), which the line takes as its ID. A row is written whole or not at all, in a
// transaction of its own (a savepoint inside the caller's); when the write
// fails the line keeps the ID it had.
//
// Failures come back as a Result with the reason, and are logged (source
// "clsMtl", the procedure's name): no open set, an empty code, a table name
// that is not a plain identifier, a statement or row write the database
// refuses, and for AddEditMtl a field the record could not store.
#include "core/Result.h"
#include "goods/line/clsMtl.h"
#include <QString>

// Writes the line into Pub_CJB through the record's own store (every column
// the record knows). An existing row keeps its ID: the line's ID is set to
// it before the row is written; an existing row without an ID gets a new
// identifier as an added row does.
Result AddEditMtl(clsMtl& line);

// Writes the goods columns ID (a new row only), CustomerID, Code, Name,
// ProductArea, XHType, GroupID, Unit, BuyPrice, SalePrice, CostPrice, JF,
// UpAmount, DefaultCK, Remark and AgioFlag into the named table, each from
// the member of the same name; a column the table lacks is left out. An
// existing row keeps its ID and the line's ID is left as it was.
Result AddEditRsMtl(clsMtl& line, const QString& table);

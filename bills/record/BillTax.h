#pragma once
// Tax on the goods lines of a bill, as the bill type's definition asks: a
// bill type adds tax when the definition of its line grid (the GridDisp rows
// of its ChildGridType) holds the tax-rate column Cess. Its lines carry the
// rate of their goods (or the one the header's tax rate or invoice type
// sets), and the grid shows 税率, 含税单价 and 税额 beside 金额. A bill type
// whose line grid has no Cess column (the production and stock bills of grid
// type 203) adds none: its new lines carry the rate 0, so their amount is
// the quantity times the deal price. A line stored before keeps its rate.
#include "goods/line/clsMtl.h"

// Whether bills whose line grid is of the type add tax: the grid type's
// definitions (the run's cache, else the system database) hold a column
// keyed Cess. A type without lines (0) adds none; when the definitions
// cannot be read the answer is true (the lines keep their rates).
bool LineGridAddsTax(long childGridType);

// A line not yet stored of a bill that adds no tax gets the rate 0.
void ApplyBillTax(bool addsTax, clsMtl& line);

#pragma once
// The template conventions read from and written into a report sheet
// (reports/RptTemplate.h lists them).
#include "platform/report/Sheet.h"
#include "reports/RptParms.h"
#include "reports/RptTemplate.h"

// Writes the print parameters into the cells whose user string names them
// (RptUserValue): the value goes in as the cell's value, so it prints as it
// stands and is never read as a formula. The number is not used.
void CalcRptUserValue(report::Sheet& sheet, int unused, const RptParms& parms);

// The main/sub flag (numeric user value of cell (1, 1)) is 1.
bool RptIsMainSub(const report::Sheet& sheet);
// The data kind (user string of cell (1, 1)).
RptDataKind RptSheetDataKind(const report::Sheet& sheet);
// The minimum records per page (numeric user value of cell (1, 2)); 0 or less = none.
int RptMinRecordsPerPage(const report::Sheet& sheet);

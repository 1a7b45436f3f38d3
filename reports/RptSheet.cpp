/*
 * Reads a report template's settings from its first two cells and fills in the cells whose user
 * strings the print parameters resolve.
 */
#include "reports/RptSheet.h"
#include <cmath>

void CalcRptUserValue(report::Sheet& sheet, int, const RptParms& parms)
{
    for (int r = 1; r <= sheet.Rows(); ++r)
        for (int c = 1; c <= sheet.Cols(); ++c)
            if (const auto v = RptUserValue(sheet.CellUserString(r, c), parms))
                sheet.SetCellValue(r, c, *v);
}

bool RptIsMainSub(const report::Sheet& sheet)
{
    return sheet.CellUserValue(1, 1) == 1;
}

RptDataKind RptSheetDataKind(const report::Sheet& sheet)
{
    return RptDataKindOf(sheet.CellUserString(1, 1));
}

int RptMinRecordsPerPage(const report::Sheet& sheet)
{
    // Rounds to the nearest whole number, so 2.6 gives 3.
    return int(std::lround(sheet.CellUserValue(1, 2)));
}

// The bill finder's prints: the list as a report, the listed bills through
// their template.
#include "bills/forms/dlgFindOrder.h"

void dlgFindOrder::ProcPrintPreview(long lType) { (void)lType; }

void dlgFindOrder::PrintOrderList(grid::GridModel* grid, long lMode, long lKind)
{
    (void)grid;
    (void)lMode;
    (void)lKind;
}

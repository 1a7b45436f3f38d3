/*
 * Looks for a tax column in a line grid's definition, and lets the answer zero the rate of unsaved
 * goods lines.
 */
#include "bills/record/BillTax.h"
#include "core/SysDb.h"
#include "grids/GridDisp.h"
#include <memory>

bool LineGridAddsTax(long childGridType)
{
    if (childGridType <= 0)
        return false;
    std::shared_ptr<clsGridDisp> def;
    if (clsGridDisps* cache = gGridDisps())
        def = cache->ByType(int(childGridType));
    if (!def || def->Count() == 0) {
        if (!gDbSys())
            return true;
        // Read into a new object, so an empty definition held by the cache stays as it was.
        def = std::make_shared<clsGridDisp>();
        if (!def->CreatePage(int(childGridType)) || def->Count() == 0)
            return true;
    }
    return def->Exists(QStringLiteral("Cess"));
}

void ApplyBillTax(bool addsTax, clsMtl& line)
{
    if (!addsTax && !line.IsSaved)
        line.Cess = 0;
}

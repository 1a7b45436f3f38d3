// The column definitions of the analysis grids.
#include "reports/AnlyColumns.h"
#include <QList>

long AnlyColumnsType(long gridType)
{
    static const QList<long> taken{51, 52, 53, 61, 62, 63, 64, 71, 81};
    return taken.contains(gridType) ? 30000 + gridType : gridType;
}

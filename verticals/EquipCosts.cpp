#include "verticals/EquipCosts.h"

// Stand-in until the equipment cost rows are built.
Result EquipADDFYMX(db::Connection&, const QString&, long) { return Result::Fail(QStringLiteral("not built")); }

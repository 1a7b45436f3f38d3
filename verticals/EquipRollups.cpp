#include "verticals/RollupCases.h"

// Stand-in until the equipment, staff, service and vendor roll-ups are built.
bool RunEquipStaffRollup(RollupCall&) { return false; }

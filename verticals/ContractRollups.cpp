#include "verticals/RollupCases.h"

// Stand-in until the contract roll-ups are built.
bool RunContractRollup(RollupCall&) { return false; }

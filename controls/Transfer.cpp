#include "controls/Transfer.h"
#include "controls/ControlItems.h"
#include "platform/db/Recordset.h"

bool SerialAdoRs(ControlItems*, db::Recordset*, bool) { return false; }

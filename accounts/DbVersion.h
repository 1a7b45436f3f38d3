#pragma once
// The data version of the open account set. The versions of the system
// database are read by GetDBSysVer / GetSysVer of core/SysDb.h; the switch
// that rights are held by permission groups is ParmSet().UsePermGroup of
// core/SysParm.h, which the system parameters set too.
#include "core/Session.h" // DataVersion()

namespace db { class Connection; }

// Reads the account set's data version, stores it in DataVersion().DBVer and,
// when it is 15 or more, sets ParmSet().UsePermGroup to 1 (it never sets it
// back to 0). Gives 0 when the table, its row or a numeric value is missing.
int GetDBVer(db::Connection* conn);

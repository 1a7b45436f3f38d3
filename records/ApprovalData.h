#pragma once
// Brings an account set made before the approval engine up to its tables:
// the history OA_AuthStep numbered by the database (an older table is
// rebuilt with its rows), the columns of the state rows OA_FlowAuthList and
// their one row per record, table and flow, the flow steps OA_FlowStep, the
// register HT_Auth and HT_AUTHTemp, the approval columns of the bills,
// customers and vendors, the equipment tables the effects of a concluded
// approval write, and the value lists "authresult" and "AuthCont". Each step
// is tried on its own and a step already done is passed over; the reason of
// the first step that failed is given.
#include "core/Result.h"

namespace db { class Connection; }

Result UpgradeApprovalTables(db::Connection& c);

#pragma once
// The one run behind the master-record, tree and detail-row imports
// (io/ImportRecords.h, io/ImportPayments.h): what differs between them is
// the kind of the run.
#include "io/ImportRecords.h"

namespace impdetail {

enum class Kind { Records, Tree, Payments };

ImpOutcome Run(const ImpRequest& request, Kind kind);

} // namespace impdetail

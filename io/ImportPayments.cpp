/*
 * Runs a request through the shared import engine as payments.
 */
#include "io/ImportPayments.h"
#include "io/ImportRun.h"

ImpOutcome ProcImpProp(const ImpRequest& request) { return impdetail::Run(request, impdetail::Kind::Payments); }

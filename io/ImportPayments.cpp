#include "io/ImportPayments.h"

ImpOutcome ProcImpProp(const ImpRequest&)
{
    ImpOutcome out;
    out.result = Result::Fail(QStringLiteral("未实现"));
    return out;
}

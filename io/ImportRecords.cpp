#include "io/ImportRecords.h"

ImpOutcome ProcInsDataEx(const ImpRequest&)
{
    ImpOutcome out;
    out.result = Result::Fail(QStringLiteral("未实现"));
    return out;
}

QVariant ImpNumber(const QVariant&, bool* ok)
{
    if (ok) *ok = false;
    return {};
}

QVariant ImpDate(const QVariant&, bool* ok)
{
    if (ok) *ok = false;
    return {};
}

QVariant ImpBool(const QVariant&, bool* ok)
{
    if (ok) *ok = false;
    return {};
}

QString ImpText(const QVariant& cell) { return cell.toString(); }

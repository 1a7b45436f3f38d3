#pragma once
// What the money analyses share with their callers beyond the builders
// themselves: the day buckets of the ageing.
#include <QDate>
#include <array>

// The ageing's nine buckets by the days a bill is past its due date (its
// bill date plus its payment term): bucket i (0-based) takes the ages up to
// and including AgeingUpper[i], above the bucket before it; the first takes
// every bill not due yet as well, the last every age above 730.
inline constexpr std::array<int, 8> AgeingUpper{30, 60, 90, 120, 180, 270, 365, 730};

// The bucket (0 to 8) of an age in days.
inline int AgeingBucket(long long age)
{
    int i = 0;
    while (i < int(AgeingUpper.size()) && age > AgeingUpper[size_t(i)])
        ++i;
    return i;
}

// The age in days of a bill on the given day: from its due date (billDate
// plus termDays; an empty bill date falls due on the day itself) to today,
// negative before the due date.
inline long long AgeingDays(const QDate& billDate, long long termDays, const QDate& today)
{
    if (!billDate.isValid())
        return 0;
    return billDate.addDays(termDays).daysTo(today);
}

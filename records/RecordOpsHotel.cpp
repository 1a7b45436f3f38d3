/*
 * Finds the bill type for a hospitality command in a fixed table, by command and then by product
 * column.
 */
#include "records/RecordOpsHotel.h"
#include "core/SoftParm.h"

namespace {

// A command and its bill types in the columns 21, 22, 24 and any other product.
struct HotelRow {
    long command;
    long types[4];
};

// The order of the four types must match the indexes columnOf returns. Each command stands here
// once, as the search stops at the first match.
constexpr HotelRow kRows[] = {
    {1162, {2102, 2202, 2402, 2602}}, {1163, {2101, 2201, 2401, 2601}}, {1164, {2103, 2203, 2403, 2603}},
    {1165, {2104, 2204, 2404, 2604}}, {1166, {2105, 2205, 2405, 2605}}, {1167, {2106, 2206, 2406, 2606}},
    {1168, {2107, 2207, 2407, 2607}}, {1171, {2110, 2210, 2410, 2610}}, {1173, {2108, 2208, 2408, 2608}},
    {1180, {2209, 2209, 2209, 2609}}, {1194, {2113, 2213, 2413, 2613}},
};

int columnOf(long force, int softID)
{
    if (force != 0 || softID == 21)
        return 0;
    if (softID == 22)
        return 1;
    if (softID == 24)
        return 2;
    return 3;
}

} // namespace

long HotelOrderType(long commandID, long force, int softID)
{
    // Command 1164 with product 22 and no force takes column 1, giving 2203; with force set it
    // takes column 0, giving 2103.
    for (const HotelRow& r : kRows)
        if (r.command == commandID)
            return r.types[columnOf(force, softID)];
    return 0;
}

long GetHotelOrderType(long commandID, long force)
{
    return HotelOrderType(commandID, force, SoftParm().SoftID);
}

// The grid's file load: comma text, tab text and the spreadsheet XML, each
// read or refused with an error.
#include "FuzzMain.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the kind.
    static const int kinds[] = {grid::fileCommaText, grid::fileTabText, grid::fileExcel};
    const QString file = fuzz::File(data + 1, size - 1, ".grid");
    grid::GridModel g;
    try {
        g.LoadGrid(file, kinds[data[0] % 3], data[0] & 4);
    } catch (const rt::Error&) {
    }
    return 0;
}

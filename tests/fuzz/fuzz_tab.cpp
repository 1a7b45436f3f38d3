// The .tab template reader: any text is read or refused, never more.
#include "FuzzMain.h"
#include "platform/report/TabFormat.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    report::Sheet s;
    if (report::FromTabText(fuzz::Text(data, size), s))
        (void)report::ToTabText(s); // a sheet read is written back whole
    return 0;
}

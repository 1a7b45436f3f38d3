// The .xls import as the program runs it: the workbook read by the helper
// program in a child, its frames read back here. The program's side must
// take or refuse every file.
#include "FuzzMain.h"
#include "platform/report/ExcelFiles.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    report::Sheet s(2, 2);
    (void)report::ImportXls(fuzz::File(data, size, ".xls"), s);
    return 0;
}

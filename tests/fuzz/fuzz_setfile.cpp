// The check of a file offered as an account set (a restore or an import):
// any file is taken or refused.
#include "FuzzMain.h"
#include "accounts/SetFiles.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = fuzz::File(data, size, ".sys");
    (void)SetFileRefusal(file, QStringLiteral("x.sys"));
    return 0;
}

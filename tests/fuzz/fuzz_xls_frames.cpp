// The frames the .xls reader program hands back, as the program reads them:
// whatever a faulty child writes is taken or refused.
#include "FuzzMain.h"
#include "platform/report/ExcelFiles.h"
#include "platform/report/XlsReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Half of the inputs behind a right start, so that the cells are reached.
    QByteArray frames(reinterpret_cast<const char*>(data), qsizetype(size));
    if (size > 0 && (data[0] & 1))
        frames = QByteArray(report::xls::kFrameStart) + frames.mid(1);
    report::Sheet s(2, 2);
    (void)report::SheetFromXlsFrames(frames, s);
    return 0;
}

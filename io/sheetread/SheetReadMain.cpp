// velbo-sheetread list|read FILE [SHEET]: the helper program that parses a
// workbook (.xlsx or .xls, told apart by the file's first bytes) for the
// program and writes its sheet names or the rows of one sheet as frames
// (io/SheetFrames.h) on the standard output. The program starts it with
// limits on memory, processor time and files (io/SheetSource.cpp).
#include "io/sheetread/SheetRead.h"
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4)
        return 2;
    const std::string mode = argv[1];
    const std::string path = argv[2];
    const std::string sheet = argc == 4 ? argv[3] : "";
    if (mode != "list" && mode != "read")
        return 2;
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    sheetread::FrameOut out(stdout);

    unsigned char magic[8] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    const std::size_t got = f ? std::fread(magic, 1, sizeof magic, f) : 0;
    if (f)
        std::fclose(f);
    static const unsigned char zip[4] = {'P', 'K', 3, 4};
    static const unsigned char ole[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (got >= 4 && std::memcmp(magic, zip, 4) == 0) {
        if (mode == "list")
            sheetread::ListXlsx(path, out);
        else
            sheetread::ReadXlsx(path, sheet, out);
    } else if (got == 8 && std::memcmp(magic, ole, 8) == 0) {
        if (mode == "list")
            sheetread::ListXls(path, out);
        else
            sheetread::ReadXls(path, sheet, out);
    } else {
        out.Refuse(io::frames::NotAWorkbook, "not a workbook");
    }
    if (!out.Ended())
        out.End();
    return out.Failed() ? 3 : 0;
}

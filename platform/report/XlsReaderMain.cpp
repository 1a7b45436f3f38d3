// velbo-xlsread FILE MAXCELLS: the helper program that reads an .xls workbook
// for the program (XlsReader.h) and writes its frames to the standard output.
// The program starts it with limits on memory, processor time and files.
#include "platform/report/XlsReader.h"
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const unsigned long long maxCells = std::strtoull(argv[2], nullptr, 10);
    std::string out;
    out.reserve(1 << 16);
    report::xls::ReadCells(argv[1], maxCells, out);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return 3;
    return 0;
}

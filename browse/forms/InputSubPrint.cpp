/*
 * Keeps one process-wide printer and the test of the grid types it prints in function-local
 * statics; the test is dropped whenever the printer is empty, so SubGridPrintsRows answers false
 * until both are installed.
 */
#include "browse/forms/InputSubPrint.h"
#include <utility>

namespace {
SubGridPrinter& installed()
{
    static SubGridPrinter p;
    return p;
}
std::function<bool(long)>& printsRows()
{
    static std::function<bool(long)> f;
    return f;
}
} // namespace

SubGridPrinter InstallSubGridPrinter(SubGridPrinter printer, std::function<bool(long gridType)> rows)
{
    SubGridPrinter before = std::move(installed());
    installed() = std::move(printer);
    printsRows() = installed() ? std::move(rows) : std::function<bool(long)>();
    return before;
}

const SubGridPrinter& InstalledSubGridPrinter() { return installed(); }

bool SubGridPrintsRows(long gridType) { return printsRows() && printsRows()(gridType); }

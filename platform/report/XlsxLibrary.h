#pragma once
// The .xlsx writer library (libxlsxwriter), loaded when the first workbook is
// made instead of with the program: a start, and every run that never writes
// a workbook, does without it and the libraries it brings (its zip and
// crypto libraries). The writers call the library's functions by their own
// names, as declared in its header; this library defines them, and each one
// calls the function of that name in the library once it is loaded.
//
// When the library cannot be loaded, a new workbook is null (the writers
// report that they cannot create the file) and lxw_strerror names what is
// missing; XlsxLibraryError gives the reason.
#include <QString>

namespace rpt {

// Loads the library the first time (false when it cannot be loaded or lacks
// a function); safe from any thread.
bool LoadXlsxLibrary();
// Why the last load failed, for the operator; empty after a load that worked.
QString XlsxLibraryError();

} // namespace rpt

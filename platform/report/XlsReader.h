#pragma once
// The reader of .xls workbooks that runs in the helper program velbo-xlsread,
// a short-lived child of the program: the workbook library parses files from
// anywhere and can fault on a hostile one, so it never runs inside the
// program's own process. It reads the first worksheet and writes its cells as
// frames, all numbers 32-bit little-endian:
//
//   "VXLS1\n"                         the start
//   'D' rows cols count               the cells in use: the last used row and
//                                     column (1-based) and how many cells follow
//   'C' row col length bytes          one cell, its text in UTF-8
//   'B' rows cols                     instead of the cells: more than maxCells
//   'F' code                          instead of the cells: the library refused
//                                     the file (its error code)
//   'E'                               the end
//
// The program (ExcelFiles.cpp) reads the frames back and takes anything else
// (a child that died, hung or wrote other bytes) as a file it cannot read.
#include <cstdint>
#include <string>

namespace report::xls {

inline constexpr char kFrameStart[] = "VXLS1\n";

// Reads path and appends its frames to out. Returns the library's error code
// (0 when the cells were written).
int ReadCells(const char* path, std::uint64_t maxCells, std::string& out);

} // namespace report::xls

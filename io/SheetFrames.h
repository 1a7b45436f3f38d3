#pragma once
// The frames the sheet reader program (velbo-sheetread) writes on its
// standard output, all numbers little-endian:
//
//   "VSHT1\n"                       the start
//   'N' u32 length, bytes           list mode: one sheet name (UTF-8), in order
//   'W' u32 columns                 read mode, before the rows: the name of the
//       u32 length, bytes           sheet read and its width as the file tells
//                                   it (0 when it does not)
//   'R' u32 row, u32 count, cells   one row: its 1-based row in the sheet and
//                                   the number of its cells, each one
//                                   u32 column (1-based), u8 type and:
//       's' u32 length, bytes       a text (UTF-8)
//       'n' 8 bytes                 a number (IEEE double)
//       'b' u8                      a boolean (0 or 1)
//       'd' u32 length, bytes       a date "yyyy-MM-dd"
//       't' u32 length, bytes       a date and time "yyyy-MM-dd hh:mm:ss"
//       'h' u32 length, bytes       a time of day "hh:mm:ss"
//   'F' u32 code, u32 length, bytes instead of what is left: the file was
//                                   refused (the library's code and words)
//   'E'                             the end
//
// Rows come in sheet order with rising row numbers; cells of a row in rising
// column order; empty cells are left out. The program reads the frames as
// they come and takes anything else (a child that died, hung or wrote other
// bytes) as a file it cannot read.
#include <cstdint>

namespace io::frames {

inline constexpr char kStart[] = "VSHT1\n";
inline constexpr std::uint32_t kMaxRows = 1048576;
inline constexpr std::uint32_t kMaxColumns = 16384;

// Refusal codes of the reader program ('F' frames).
enum Refusal : std::uint32_t {
    NotAWorkbook = 1,  // neither a zip archive nor a compound document
    Damaged = 2,       // the library could not parse it
    NoSuchSheet = 3,   // the sheet named is not in the workbook
    TooLarge = 4,      // beyond 1048576 rows or 16384 columns
    NoSheets = 5,      // a workbook without worksheets
    OutOfMemory = 6,   // the reader ran out of the memory it may take
};

} // namespace io::frames

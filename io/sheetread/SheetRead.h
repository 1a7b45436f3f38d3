#pragma once
// The readers of the sheet reader program: each writes the frames of
// io/SheetFrames.h for a file. sheet empty = the first sheet.
#include "io/sheetread/FrameOut.h"
#include <string>

namespace sheetread {

void ListXlsx(const std::string& path, FrameOut& out);
void ReadXlsx(const std::string& path, const std::string& sheet, FrameOut& out);
void ListXls(const std::string& path, FrameOut& out);
void ReadXls(const std::string& path, const std::string& sheet, FrameOut& out);

} // namespace sheetread

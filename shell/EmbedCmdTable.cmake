# cmake -DIN=<CmdTable.csv> -DOUT=<file.cpp> -P EmbedCmdTable.cmake
# Writes the rows of the command table as a C++ text constant.
file(READ ${IN} text)
file(WRITE ${OUT}.new
  "// Made by the build from data/vqcfg/rows/CmdTable.csv.\n"
  "extern const char* const kCmdTableCsv;\n"
  "const char* const kCmdTableCsv = R\"cmdtable(${text})cmdtable\";\n")
file(RENAME ${OUT}.new ${OUT})

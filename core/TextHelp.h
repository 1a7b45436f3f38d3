#pragma once
// Small text helpers shared by the subsystems: the pinyin mnemonic code of a
// name, line-break removal and the next code after a given one. Pure
// functions: text in, text out.
#include <QString>

// One output character per input character: the upper-case first letter of
// the pinyin reading for a Chinese character (by its code-page-936 code), a
// Latin letter as it is, "*" for anything else. "中国 Ab1" gives "ZG*Ab*".
QString GetPyInitials(const QString& text);

// The letter GetPyInitials gives for one code-page-936 code (a two-byte code
// is lead * 256 + trail, a one-byte code the byte itself).
QChar PyInitialOfCode(int code);

// The text without line feeds and carriage returns.
QString StripCrLf(const QString& text);

// The proposed code after the given one: the number that starts at the first
// digit is counted up and written at least as wide as the tail from that digit
// ("A001" -> "A002", "A999" -> "A1000", "P001-A" -> "P00002"); a code with
// no digit gives "1".
QString GetNextCode(const QString& code);

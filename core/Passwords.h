#pragma once
// The reversible transform of stored passwords (user passwords, the server
// password in SysInfo.ini, a remembered login password). Two letters of a
// 62-letter alphabet per plain byte, with a random salt in 0..5.
//
// The plain bytes are the password in code page 936. A character that code
// page lacks takes four bytes of a form code page 936 never produces: lead
// byte 0x81..0xFE, a digit 0x30..0x39, 0x81..0xFE, a digit, together its
// Unicode code point as n = ((b1-0x81)*10 + (b2-0x30))*1260 + (b3-0x81)*10 +
// (b4-0x30). So any text reads back whole, and the stored text of a password
// code page 936 holds is the same as ever.
#include <QString>
#include <optional>

QString EncodePwd(const QString& plain);

// The plain password of a stored text; nothing for a text the encoder never
// writes (a character outside the alphabet, a pair above 255, an odd length,
// a salt above 5, bytes that are no character). An empty stored text is the
// empty password.
std::optional<QString> TryDecodePwd(const QString& stored);

// The same, with "" for an empty or malformed text: for filling a password
// box. It also reads an odd length (the last letter with an empty second one)
// and a salt of 6 or 7, which the encoder never writes.
QString DecodePwd(const QString& stored);

// True when the typed password opens the stored value. Blanks and tabs at
// either end count on neither side (a field that pads the stored text with
// blanks reads the same). A stored value that does not decode, blanks alone
// among them, matches nothing, not even the empty password.
bool PwdMatches(const QString& stored, const QString& typed);

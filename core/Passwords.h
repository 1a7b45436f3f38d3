#pragma once
// The reversible transform of stored passwords (user passwords, the server
// password in SysInfo.ini, a remembered login password). Two letters of a
// 62-letter alphabet per code-page-936 byte, with a random salt in 0..5.
#include <QString>

QString EncodePwd(const QString& plain);
QString DecodePwd(const QString& stored); // "" for an empty or malformed text

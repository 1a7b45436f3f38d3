#pragma once
// Facts of the local computer: who runs the program and where. The start
// sequence asks once (InitSysInfo) and keeps the answers for the run; they go
// into the system log, the login records and the login dialog's remembered
// values. None of these functions shows a message or writes the error log.
#include <QString>

// The first IPv4 address of a host as dotted text ("192.168.1.5"); the host
// name is trimmed of blanks, an empty one means this computer. Every failure
// (no socket layer, no host name, a name that does not resolve) gives "".
QString GetLocalIP(const QString& hostName = {});
// The computer's name.
QString GetPCName();
// The login name of the operating-system user: the environment variable
// USERNAME, else USER (the name Linux keeps it under); "" when neither is set.
QString GetWinUserName();

// The socket layer. StartWinsock is true when the layer is usable; false with
// an English reason in the message. EndWinsock releases it again.
bool StartWinsock(QString& message);
void EndWinsock();
// The tests StartWinsock makes of what the layer reports: at least one socket
// and version 1.1 or later (the version word: major in the low byte, minor in
// the high byte). False with the reason in the message.
bool CheckWinsock(int maxSockets, quint16 versionWord, QString& message);
inline int WordLowByte(quint16 word) { return word & 255; }
inline int WordHighByte(quint16 word) { return (word & 65280) / 256; }

// The answers the start sequence keeps for the run (steps 12 to 14 of
// InitSysInfo fill Start().LocalIP, PCName and WinUserName; empty before).
const QString& gstrWinUserName();
const QString& gstrPCName();
const QString& gstrLocalIP();

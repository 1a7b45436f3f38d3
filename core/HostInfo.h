#pragma once
// Facts of the local computer.
#include <QString>

QString GetLocalIP(const QString& hostName = {}); // first IPv4 address, "" when unknown
QString GetPCName();
QString GetWinUserName();                          // the login name of the operating-system user

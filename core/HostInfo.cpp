#include "core/HostInfo.h"
#include <QHostAddress>
#include <QHostInfo>
#include <QSysInfo>

QString GetLocalIP(const QString& hostName)
{
    const QString name = hostName.isEmpty() ? QHostInfo::localHostName() : hostName;
    if (name.isEmpty())
        return {};
    const QHostInfo info = QHostInfo::fromName(name);
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    return {};
}

QString GetPCName()
{
    return QSysInfo::machineHostName();
}

QString GetWinUserName()
{
    QString u = qEnvironmentVariable("USERNAME");
    if (u.isEmpty())
        u = qEnvironmentVariable("USER");
    return u;
}

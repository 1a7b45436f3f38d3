#include "core/HostInfo.h"
#include "core/System.h"
#include <QHostAddress>
#include <QHostInfo>
#include <QSysInfo>

namespace {
// What the socket layer of this platform reports when it starts: Qt's network
// layer is always there, with no limit worth naming and the version asked for.
constexpr int kSocketsAvailable = 32767;
constexpr quint16 kVersionAsked = 257; // 1.1
} // namespace

bool CheckWinsock(int maxSockets, quint16 versionWord, QString& message)
{
    if (maxSockets < 1) {
        message = QStringLiteral("This application requires a minimum of ") + QStringLiteral("1") +
                  QStringLiteral(" supported sockets.");
        return false;
    }
    const int major = WordLowByte(versionWord);
    const int minor = WordHighByte(versionWord);
    if (major < 1 || (major == 1 && minor < 1)) {
        message = QStringLiteral("Sockets version ") + QString::number(major) + QLatin1Char('.') + QString::number(minor) +
                  QStringLiteral(" is not supported by 32-bit Windows Sockets.");
        return false;
    }
    return true;
}

bool StartWinsock(QString& message)
{
    return CheckWinsock(kSocketsAvailable, kVersionAsked, message);
}

void EndWinsock() {}

QString GetLocalIP(const QString& hostName)
{
    QString message;
    if (!StartWinsock(message))
        return {};
    QString name = hostName.trimmed();
    if (name.isEmpty()) {
        name = QHostInfo::localHostName().trimmed();
        if (name.isEmpty()) {
            EndWinsock();
            return {};
        }
    }
    // A dotted address stands for itself; a name is resolved and its first
    // IPv4 address taken.
    QHostAddress literal;
    if (literal.setAddress(name))
        return literal.protocol() == QAbstractSocket::IPv4Protocol ? literal.toString() : QString();
    const QHostInfo info = QHostInfo::fromName(name);
    if (info.error() != QHostInfo::NoError)
        return {};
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

const QString& gstrWinUserName() { return Start().WinUserName; }
const QString& gstrPCName() { return Start().PCName; }
const QString& gstrLocalIP() { return Start().LocalIP; }

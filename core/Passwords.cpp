#include "core/Passwords.h"
#include "platform/runtime/Gbk.h"
#include <QRandomGenerator>

static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz";

QString EncodePwd(const QString& plain)
{
    if (plain.isEmpty())
        return {};
    const QByteArray bytes = rt::ToGbk(plain);
    QString out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const int s = int(QRandomGenerator::global()->bounded(6));
        const int v = (static_cast<unsigned char>(c)) ^ s;
        out += QLatin1Char(kAlphabet[v % 62]);
        out += QLatin1Char(kAlphabet[8 * (v / 62) + s]);
    }
    return out;
}

static int position(QChar ch)
{
    for (int i = 0; i < 62; ++i)
        if (QLatin1Char(kAlphabet[i]) == ch)
            return i;
    return -1;
}

QString DecodePwd(const QString& stored)
{
    QByteArray bytes;
    for (int i = 0; i < stored.size(); i += 2) {
        const int p1 = position(stored[i]);
        const int p2 = i + 1 < stored.size() ? position(stored[i + 1]) : 0;
        if (p1 < 0 || p2 < 0)
            return {};
        const int h = p2 / 8;
        const int s = p2 - 8 * h;
        const int v = h * 62 + p1;
        if (v > 255)
            return {};
        bytes.append(char(v ^ s));
    }
    return rt::FromGbk(bytes);
}

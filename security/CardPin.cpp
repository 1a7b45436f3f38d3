/*
 * Turns a card password into a stored text and checks a typed password against such a text.
 * HashCardPin draws the salt and passes it to HashCardPinWith; CardPinMatches reads salt and
 * rounds back out of the stored text and repeats the same derivation, so texts made with another
 * round count still match.
 */
#include "security/CardPin.h"
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace {

constexpr int kRounds = 20000;
constexpr int kSaltBytes = 16;
const QLatin1String kScheme("pbkdf2-sha256");

// PBKDF2 with HMAC-SHA256, one block (32 bytes).
QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int rounds)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    // The block number 1, big-endian, as PBKDF2 appends it to the salt. The length 4 is explicit
    // because the literal starts with zero bytes.
    mac.addData(QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray out = u;
    for (int i = 1; i < rounds; ++i) {
        // Reset drops the data but keeps the key, so each round is again keyed by the password.
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int k = 0; k < out.size(); ++k)
            out[k] = char(out[k] ^ u[k]);
    }
    return out;
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString HashCardPinWith(const QString& pin, const QByteArray& salt, int rounds)
{
    // CardPinMatches refuses this empty text, since it does not split into four parts.
    if (pin.isEmpty())
        return {};
    if (rounds < 1)
        rounds = 1;
    const QByteArray hash = pbkdf2(pin.toUtf8(), salt, rounds);
    return kScheme + QLatin1Char('$') + QString::number(rounds) + QLatin1Char('$') +
           QString::fromLatin1(salt.toHex()) + QLatin1Char('$') + QString::fromLatin1(hash.toHex());
}

QString HashCardPin(const QString& pin)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator* g = QRandomGenerator::system();
    for (int i = 0; i < salt.size(); ++i)
        salt[i] = char(g->bounded(256));
    return HashCardPinWith(pin, salt, kRounds);
}

bool CardPinMatches(const QString& stored, const QString& typed)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int rounds = parts[1].toInt(&ok);
    // The upper bound limits how long a stored row can keep the check computing.
    if (!ok || rounds < 1 || rounds > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray hash = QByteArray::fromHex(parts[3].toLatin1());
    if (salt.isEmpty() || hash.size() != 32)
        return false;
    return sameBytes(pbkdf2(typed.toUtf8(), salt, rounds), hash);
}

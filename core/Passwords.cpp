#include "core/Passwords.h"
#include "platform/runtime/Gbk.h"
#include <QRandomGenerator>

static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz";

namespace {

constexpr uint kMaxCodePoint = 0x10FFFF;

bool IsLead(uchar b) { return b >= 0x81 && b <= 0xFE; }
bool IsDigit(uchar b) { return b >= 0x30 && b <= 0x39; }

// The four bytes that carry a character code page 936 lacks.
void AppendWide(QByteArray& out, uint cp)
{
    out.append(char(0x81 + cp / 12600));
    out.append(char(0x30 + cp / 1260 % 10));
    out.append(char(0x81 + cp / 10 % 126));
    out.append(char(0x30 + cp % 10));
}

// The plain bytes of a password: code page 936 where it holds the character.
QByteArray PlainBytes(const QString& plain)
{
    QByteArray out;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        qsizetype len = 1;
        if (plain[i].isHighSurrogate() && i + 1 < plain.size() && plain[i + 1].isLowSurrogate())
            len = 2;
        const QString ch = plain.mid(i, len);
        const QByteArray gbk = rt::ToGbk(ch);
        // Code page 936 where the character comes back from its bytes as it was.
        if (rt::FromGbk(gbk) == ch)
            out += gbk;
        else
            AppendWide(out, len == 2 ? QChar::surrogateToUcs4(plain[i], plain[i + 1]) : plain[i].unicode());
        i += len - 1;
    }
    return out;
}

// The text of plain bytes; nothing for bytes that are no character.
std::optional<QString> PlainText(const QByteArray& bytes)
{
    QString out;
    QByteArray run; // code page 936 bytes not yet converted
    auto flush = [&]() {
        if (run.isEmpty())
            return true;
        const QString text = rt::FromGbk(run);
        run.clear();
        if (text.contains(QChar(QChar::ReplacementCharacter)))
            return false;
        out += text;
        return true;
    };
    const auto n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const uchar b = uchar(bytes[i]);
        if (!IsLead(b)) {
            run.append(char(b));
            ++i;
            continue;
        }
        if (i + 1 < n && IsDigit(uchar(bytes[i + 1]))) {
            if (i + 3 >= n || !IsLead(uchar(bytes[i + 2])) || !IsDigit(uchar(bytes[i + 3])))
                return std::nullopt;
            const uint cp = ((uint(uchar(bytes[i])) - 0x81) * 10 + (uint(uchar(bytes[i + 1])) - 0x30)) * 1260 +
                            (uint(uchar(bytes[i + 2])) - 0x81) * 10 + (uint(uchar(bytes[i + 3])) - 0x30);
            if (cp > kMaxCodePoint || !flush())
                return std::nullopt;
            if (QChar::requiresSurrogates(cp)) {
                out += QChar(QChar::highSurrogate(cp));
                out += QChar(QChar::lowSurrogate(cp));
            } else {
                out += QChar(char16_t(cp)); // a lone surrogate of the typed text stays as it was
            }
            i += 4;
            continue;
        }
        // A double-byte character of code page 936 (or a lead byte left alone,
        // which the conversion refuses).
        run.append(bytes.mid(i, 2));
        i += 2;
    }
    if (!flush())
        return std::nullopt;
    return out;
}

int position(QChar ch)
{
    for (int i = 0; i < 62; ++i)
        if (QLatin1Char(kAlphabet[i]) == ch)
            return i;
    return -1;
}

} // namespace

QString EncodePwd(const QString& plain)
{
    if (plain.isEmpty())
        return {};
    const QByteArray bytes = PlainBytes(plain);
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

namespace {

// The plain text of a stored text. Strict: only what the encoder writes, two
// letters per byte with a salt of 0 to 5; otherwise an odd length reads its
// last letter with an empty second one, and any salt counts.
std::optional<QString> decode(const QString& stored, bool strict)
{
    if (strict && stored.size() % 2 != 0)
        return std::nullopt;
    QByteArray bytes;
    for (int i = 0; i < stored.size(); i += 2) {
        const int p1 = position(stored[i]);
        const int p2 = i + 1 < stored.size() ? position(stored[i + 1]) : 0;
        if (p1 < 0 || p2 < 0)
            return std::nullopt;
        const int h = p2 / 8;
        const int s = p2 - 8 * h;
        const int v = h * 62 + p1;
        if (v > 255 || (strict && s > 5))
            return std::nullopt;
        bytes.append(char(v ^ s));
    }
    return PlainText(bytes);
}

} // namespace

std::optional<QString> TryDecodePwd(const QString& stored)
{
    return decode(stored, true);
}

QString DecodePwd(const QString& stored)
{
    return decode(stored, false).value_or(QString());
}

bool PwdMatches(const QString& stored, const QString& typed)
{
    if (stored.isEmpty())
        return typed.trimmed().isEmpty();
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return false; // blanks alone: not a stored password
    const std::optional<QString> plain = TryDecodePwd(text);
    return plain && plain->trimmed() == typed.trimmed();
}

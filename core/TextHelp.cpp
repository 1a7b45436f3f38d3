#include "core/TextHelp.h"
#include "platform/runtime/Gbk.h"
#include <array>

namespace {

struct PyBoundary {
    const char16_t* ch; // the first character that starts the letter
    char letter;
};

// Level 1 of GB2312 stands sorted by pinyin; each row's character starts its
// letter. No reading begins with I, U or V.
constexpr std::array<PyBoundary, 23> kBoundaries{{
    {u"啊", 'A'}, {u"芭", 'B'}, {u"擦", 'C'}, {u"搭", 'D'}, {u"蛾", 'E'}, {u"发", 'F'},
    {u"噶", 'G'}, {u"哈", 'H'}, {u"击", 'J'}, {u"喀", 'K'}, {u"垃", 'L'}, {u"妈", 'M'},
    {u"拿", 'N'}, {u"哦", 'O'}, {u"啪", 'P'}, {u"期", 'Q'}, {u"然", 'R'}, {u"撒", 'S'},
    {u"塌", 'T'}, {u"挖", 'W'}, {u"昔", 'X'}, {u"压", 'Y'}, {u"匝", 'Z'},
}};

int gbkCode(const QByteArray& bytes)
{
    if (bytes.size() >= 2)
        return (uchar(bytes[0]) << 8) | uchar(bytes[1]);
    if (bytes.size() == 1)
        return uchar(bytes[0]);
    return '?';
}

// The boundary codes, converted once from the characters.
const std::array<int, 23>& boundaryCodes()
{
    static const std::array<int, 23> codes = [] {
        std::array<int, 23> c{};
        for (size_t i = 0; i < kBoundaries.size(); ++i)
            c[i] = gbkCode(rt::ToGbk(QString::fromUtf16(kBoundaries[i].ch)));
        return c;
    }();
    return codes;
}

} // namespace

QChar PyInitialOfCode(int code)
{
    if (code > 0xFF) {
        const auto& codes = boundaryCodes();
        if (code < codes[0])
            return QLatin1Char('*');
        char letter = kBoundaries[0].letter;
        for (size_t i = 0; i < codes.size() && codes[i] <= code; ++i)
            letter = kBoundaries[i].letter;
        return QLatin1Char(letter);
    }
    if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'))
        return QLatin1Char(char(code));
    return QLatin1Char('*');
}

QString GetPyInitials(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // One conversion of the whole text: in code page 936 a lead byte (0x81 to
    // 0xFE) starts a two-byte character, any other byte is one character.
    const QByteArray bytes = rt::ToGbk(text);
    for (qsizetype p = 0; p < bytes.size();) {
        const uchar b = uchar(bytes[p]);
        if (b >= 0x81 && b <= 0xFE && p + 1 < bytes.size()) {
            out += PyInitialOfCode((b << 8) | uchar(bytes[p + 1]));
            p += 2;
        } else {
            out += PyInitialOfCode(b);
            p += 1;
        }
    }
    if (out.size() == text.size())
        return out;
    // A character the code page lacks may have taken two code units (a
    // surrogate pair): convert one code unit at a time.
    out.clear();
    for (const QChar ch : text)
        out += PyInitialOfCode(gbkCode(rt::ToGbk(QString(ch))));
    return out;
}

QString StripCrLf(const QString& text)
{
    QString out = text;
    out.remove(QChar(10));
    out.remove(QChar(13));
    return out;
}

QString GetNextCode(const QString& code)
{
    qsizetype first = -1;
    for (qsizetype i = 0; i < code.size(); ++i)
        if (code[i] >= u'0' && code[i] <= u'9') {
            first = i;
            break;
        }
    if (first < 0)
        return QStringLiteral("1");
    const QString prefix = code.left(first);
    const QString tail = code.mid(first);
    // The run of digits at the start of the tail is its number; kept as text
    // so that a long run counts up without overflow.
    qsizetype end = 0;
    while (end < tail.size() && tail[end] >= u'0' && tail[end] <= u'9')
        ++end;
    QString digits = tail.left(end);
    qsizetype i = digits.size() - 1;
    for (; i >= 0; --i) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            break;
        }
    }
    if (i < 0)
        digits.prepend(u'1');
    // Leading zeros of the number are not significant; the width rule adds
    // them back up to the tail's length.
    qsizetype nz = 0;
    while (nz < digits.size() - 1 && digits[nz] == u'0')
        ++nz;
    digits = digits.mid(nz);
    if (digits.size() < tail.size())
        digits = QString(tail.size() - digits.size(), u'0') + digits;
    return prefix + digits;
}

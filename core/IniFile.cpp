#include "core/IniFile.h"
#include "platform/runtime/Gbk.h"
#include "platform/runtime/KeptFile.h"
#include <QFile>
#include <QSaveFile>

namespace profile {

// ---- the file's lines -----------------------------------------------------
//
// A line is a section header "[name]", an entry "key=value", or anything else
// (kept as it stands). Blanks around names and values do not count, and one
// pair of double or single quotes around a value is taken off.
//
// A name or value that would not come back from such a line as it was given
// (a line break or other control character, blanks at its ends, surrounding
// quotes, a character code page 936 lacks; in a key "=" or a leading "[", in
// a section name "]") is written in the escaped form $'...': between single
// quotes after a dollar sign, with \\ \' \n \r \t \xHH \uHHHH \UHHHHHHHH for
// the backslash, the quote, the line breaks, the tab and the characters that
// cannot stand in the file; everything else as it stands. An escaped value is
// taken exactly, blanks and all (ReadStringEx still trims what it returns).

static bool isAsciiBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

// Blanks off both ends, as the file's readers have always taken them.
static QString asciiTrimmed(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isAsciiBlank(s[b]))
        ++b;
    while (e > b && isAsciiBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b).toString();
}

static bool isControl(char32_t u)
{
    return u < 0x20 || u == 0x7F;
}

// The length of the character at i: 2 for a surrogate pair.
static qsizetype charLength(const QString& s, qsizetype i)
{
    return s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate() ? 2 : 1;
}

static bool inCodePage(const QString& text)
{
    return rt::FromGbk(rt::ToGbk(text)) == text;
}

static QString hex(char32_t code, int digits)
{
    return QString::number(uint(code), 16).toUpper().rightJustified(digits, u'0');
}

static QString escaped(const QString& text)
{
    QString out = QStringLiteral("$'");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        switch (u) {
        case u'\\': out += QStringLiteral("\\\\"); continue;
        case u'\'': out += QStringLiteral("\\'"); continue;
        case u'\n': out += QStringLiteral("\\n"); continue;
        case u'\r': out += QStringLiteral("\\r"); continue;
        case u'\t': out += QStringLiteral("\\t"); continue;
        default: break;
        }
        if (isControl(u)) {
            out += QStringLiteral("\\x") + hex(u, 2);
        } else if (u < 0x80) {
            out += QChar(u);
        } else {
            const qsizetype n = charLength(text, i);
            const QString ch = text.mid(i, n);
            if (inCodePage(ch))
                out += ch;
            else if (n == 2)
                out += QStringLiteral("\\U") + hex(QChar::surrogateToUcs4(text[i], text[i + 1]), 8);
            else
                out += QStringLiteral("\\u") + hex(u, 4);
            i += n - 1;
        }
    }
    return out + u'\'';
}

// Reads the escaped form starting at s[from]; on success *end is the index
// after its closing quote. False when s holds no well-formed one there.
static bool unescape(const QString& s, qsizetype from, qsizetype* end, QString* out)
{
    if (!QStringView(s).mid(from).startsWith(u"$'"))
        return false;
    QString r;
    for (qsizetype i = from + 2; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'') {
            *end = i + 1;
            *out = r;
            return true;
        }
        if (c != u'\\') {
            r += c;
            continue;
        }
        if (++i >= s.size())
            return false;
        switch (s[i].unicode()) {
        case u'\\': r += u'\\'; break;
        case u'\'': r += u'\''; break;
        case u'n': r += u'\n'; break;
        case u'r': r += u'\r'; break;
        case u't': r += u'\t'; break;
        case u'x':
        case u'u':
        case u'U': {
            const int digits = s[i] == u'x' ? 2 : s[i] == u'u' ? 4 : 8;
            if (i + digits >= s.size())
                return false;
            char32_t code = 0;
            for (int d = 1; d <= digits; ++d) {
                const char16_t h = s[i + d].unicode();
                int v = -1;
                if (h >= u'0' && h <= u'9')
                    v = h - u'0';
                else if (h >= u'a' && h <= u'f')
                    v = h - u'a' + 10;
                else if (h >= u'A' && h <= u'F')
                    v = h - u'A' + 10;
                if (v < 0)
                    return false;
                code = code * 16 + char32_t(v);
            }
            if (code > 0x10FFFF)
                return false;
            if (code > 0xFFFF) {
                r += QChar(QChar::highSurrogate(code));
                r += QChar(QChar::lowSurrogate(code));
            } else {
                r += QChar(char16_t(code));
            }
            i += digits;
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

static bool hasControl(const QString& s)
{
    for (QChar c : s)
        if (isControl(c.unicode()))
            return true;
    return false;
}

static bool looksEscaped(const QString& s)
{
    return s.startsWith(u"$'");
}

static QString sectionText(const QString& section)
{
    const QString s = section.trimmed();
    const bool plain = !s.isEmpty() && !hasControl(s) && !s.contains(u']') && !looksEscaped(s) && asciiTrimmed(s) == s
                       && inCodePage(s);
    return plain ? s : escaped(s);
}

static QString keyText(const QString& key)
{
    const QString k = key.trimmed();
    const bool plain = !hasControl(k) && !k.contains(u'=') && !k.startsWith(u'[') && !looksEscaped(k)
                       && asciiTrimmed(k) == k && inCodePage(k);
    return plain ? k : escaped(k);
}

static QString valueText(const QString& value)
{
    const bool quoted = value.size() >= 2 && value.front() == value.back()
                        && (value.front() == u'"' || value.front() == u'\'');
    const bool plain = !hasControl(value) && value.trimmed() == value && !quoted && !looksEscaped(value)
                       && inCodePage(value);
    return plain ? value : escaped(value);
}

struct Line {
    enum Kind { Other, Section, Entry } kind = Other;
    QString name;  // the section's or the key's
    QString value; // of an entry
};

static Line parseLine(const QByteArray& raw)
{
    Line l;
    const QString t = asciiTrimmed(rt::FromGbk(raw));
    if (t.startsWith(u'[')) {
        qsizetype end = 0;
        QString name;
        if (unescape(t, 1, &end, &name)) {
            while (end < t.size() && isAsciiBlank(t[end]))
                ++end;
            if (end < t.size() && t[end] == u']') {
                l.kind = Line::Section;
                l.name = name;
                return l;
            }
        }
        const qsizetype close = t.indexOf(u']');
        if (close > 0) {
            name = asciiTrimmed(QStringView(t).mid(1, close - 1));
            if (!name.isEmpty()) {
                l.kind = Line::Section;
                l.name = name;
                return l;
            }
        }
    }
    qsizetype eq = -1;
    qsizetype end = 0;
    QString key;
    if (unescape(t, 0, &end, &key)) {
        while (end < t.size() && isAsciiBlank(t[end]))
            ++end;
        if (end < t.size() && t[end] == u'=')
            eq = end;
    }
    if (eq < 0) {
        eq = t.indexOf(u'=');
        if (eq < 0)
            return l;
        key = asciiTrimmed(QStringView(t).left(eq));
    }
    l.kind = Line::Entry;
    l.name = key;
    QString v = asciiTrimmed(QStringView(t).mid(eq + 1));
    QString plain;
    if (unescape(v, 0, &end, &plain) && end == v.size()) {
        l.value = plain;
    } else {
        if (v.size() >= 2 && ((v.startsWith(u'"') && v.endsWith(u'"')) || (v.startsWith(u'\'') && v.endsWith(u'\''))))
            v = v.mid(1, v.size() - 2);
        l.value = v;
    }
    return l;
}

// A file's lines as read (line ends taken off) and what each of them is.
struct FileLines {
    QList<QByteArray> raw;
    QList<Line> lines;
};

static FileLines parseFile(const QByteArray& bytes)
{
    FileLines f;
    QByteArray all = bytes;
    all.replace("\r\n", "\n");
    f.raw = all.split('\n');
    if (!f.raw.isEmpty() && f.raw.last().isEmpty())
        f.raw.removeLast();
    f.lines.reserve(f.raw.size());
    for (const QByteArray& raw : f.raw)
        f.lines.append(parseLine(raw));
    return f;
}

// The files as last read: a read looks at the file every time and parses it
// again only when it has changed (platform/runtime/KeptFile.h).
static rt::KeptFile<FileLines>& keptFiles()
{
    static rt::KeptFile<FileLines> kept(parseFile);
    return kept;
}

void ForgetKeptFiles()
{
    keptFiles().Forget();
}

static bool sameName(const QString& a, const QString& b)
{
    return a.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool Lookup(const QString& file, const QString& section, const QString& key, QString* value)
{
    const std::shared_ptr<const FileLines> kept = keptFiles().Read(file);
    if (!kept)
        return false;
    bool inSection = false;
    for (const Line& line : kept->lines) {
        if (line.kind == Line::Section) {
            inSection = sameName(line.name, section);
            continue;
        }
        if (!inSection || line.kind != Line::Entry || !sameName(line.name, key))
            continue;
        *value = line.value;
        return true;
    }
    return false;
}

// The length of v cut to at most max bytes without splitting a double-byte
// character: a lead byte whose trail byte falls beyond the cut goes too.
static qsizetype gbkCut(const QByteArray& v, qsizetype max)
{
    qsizetype i = 0;
    while (i < v.size() && i < max) {
        const uchar b = uchar(v[i]);
        const qsizetype len = (b >= 0x81 && b <= 0xFE && i + 1 < v.size()) ? 2 : 1;
        if (i + len > max)
            break;
        i += len;
    }
    return i;
}

// The text cut to what max bytes of code page 936 hold, whole characters only.
static QString cutToBytes(const QString& v, qsizetype max)
{
    const QByteArray bytes = rt::ToGbk(v);
    if (bytes.size() <= max)
        return v;
    if (rt::FromGbk(bytes) == v)
        return rt::FromGbk(bytes.left(gbkCut(bytes, max)));
    // Characters the code page lacks take one byte each, as their stand-in would.
    QString out;
    qsizetype used = 0;
    for (qsizetype i = 0; i < v.size();) {
        const qsizetype n = charLength(v, i);
        const QString ch = v.mid(i, n);
        const qsizetype b = inCodePage(ch) ? rt::ToGbk(ch).size() : 1;
        if (used + b > max)
            break;
        used += b;
        out += ch;
        i += n;
    }
    return out;
}

QString ReadString(const QString& file, const QString& section, const QString& key, int bufBytes)
{
    QString v;
    if (!Lookup(file, section, key, &v))
        return {};
    return cutToBytes(v, bufBytes - 1);
}

int ReadInt(const QString& file, const QString& section, const QString& key, int deflt)
{
    QString v;
    if (!Lookup(file, section, key, &v))
        return deflt;
    // Leading decimal digits with an optional sign; anything else gives 0.
    int i = 0;
    bool neg = false;
    if (i < v.size() && (v[i] == u'-' || v[i] == u'+'))
        neg = v[i++] == u'-';
    qint64 n = 0;
    while (i < v.size() && v[i] >= u'0' && v[i] <= u'9' && n < 0x7fffffff)
        n = n * 10 + (v[i++].unicode() - u'0');
    return int(neg ? -n : n);
}

bool WriteString(const QString& file, const QString& section, const QString& key, const QString& value)
{
    const std::shared_ptr<const FileLines> kept = keptFiles().Read(file);
    QList<QByteArray> lines = kept ? kept->raw : QList<QByteArray>();
    const QByteArray newLine = rt::ToGbk(keyText(key) + u'=' + valueText(value));
    int secStart = -1, secEnd = -1, keyLine = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const Line& line = kept->lines[i];
        if (line.kind == Line::Section) {
            if (secStart >= 0 && secEnd < 0)
                secEnd = i;
            if (secStart < 0 && sameName(line.name, section))
                secStart = i;
            continue;
        }
        if (secStart >= 0 && secEnd < 0 && keyLine < 0 && line.kind == Line::Entry && sameName(line.name, key))
            keyLine = i;
    }
    if (secStart >= 0 && secEnd < 0)
        secEnd = lines.size();
    if (keyLine >= 0) {
        lines[keyLine] = newLine;
    } else if (secStart >= 0) {
        int at = secEnd;
        while (at > secStart + 1 && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, newLine);
    } else {
        lines.append(rt::ToGbk(u'[' + sectionText(section) + u']'));
        lines.append(newLine);
    }
    QByteArray bytes;
    for (const QByteArray& l : lines) {
        bytes += l;
        bytes += "\r\n";
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return false;
    keptFiles().Wrote(file, bytes);
    return true;
}

} // namespace profile

void clsIniFile::SpecifyIni(const QString& FilePathName, bool bForce)
{
    m_path = FilePathName.trimmed();
    m_force = bForce;
}

bool clsIniFile::hasNoFile()
{
    if (m_path.isEmpty()) {
        ErrorMsg = QStringLiteral("没有指定 INI 文件");
        return true;
    }
    ErrorMsg.clear();
    return false;
}

bool clsIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const bool noFile = hasNoFile();
    if (noFile && !m_force)
        return false;
    if (noFile || !profile::WriteString(m_path, section, key, value)) {
        ErrorMsg = QStringLiteral("写入失败");
        return false;
    }
    return true;
}

QString clsIniFile::ReadString(const QString& section, const QString& key)
{
    if (hasNoFile())
        return {};
    return profile::ReadString(m_path, section, key, 256);
}

QVariant clsIniFile::ReadStringEx(const QString& section, const QString& key, const QVariant& Default)
{
    if (hasNoFile())
        return QString();
    // A value of blanks alone is an empty value, as it always read.
    const QString v = profile::ReadString(m_path, section, key, 512).trimmed();
    if (v.isEmpty())
        return Default;
    return v;
}

int clsIniFile::ReadInt(const QString& section, const QString& key)
{
    int v = profile::ReadInt(m_path, section, key, 0);
    if (v != 0)
        return v;
    if (profile::ReadInt(m_path, section, key, 1) == 1)
        ErrorMsg = QStringLiteral("不能读取");
    return 0;
}

#include "core/IniFile.h"
#include "platform/runtime/Gbk.h"
#include <QFile>
#include <QSaveFile>

namespace profile {

static QList<QByteArray> readLines(const QString& file, bool* exists)
{
    QFile f(file);
    *exists = f.open(QIODevice::ReadOnly);
    if (!*exists)
        return {};
    QByteArray all = f.readAll();
    all.replace("\r\n", "\n");
    QList<QByteArray> lines = all.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

static QByteArray sectionName(const QByteArray& line)
{
    QByteArray t = line.trimmed();
    if (t.startsWith('[')) {
        int end = t.indexOf(']');
        if (end > 0)
            return t.mid(1, end - 1).trimmed();
    }
    return {};
}

static bool sameName(const QByteArray& a, const QString& b)
{
    return rt::FromGbk(a).compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool Lookup(const QString& file, const QString& section, const QString& key, QByteArray* value)
{
    bool exists = false;
    const QList<QByteArray> lines = readLines(file, &exists);
    bool inSection = false;
    for (const QByteArray& line : lines) {
        QByteArray sec = sectionName(line);
        if (!sec.isEmpty()) {
            inSection = sameName(sec, section);
            continue;
        }
        if (!inSection)
            continue;
        int eq = line.indexOf('=');
        if (eq < 0 || !sameName(line.left(eq).trimmed(), key))
            continue;
        QByteArray v = line.mid(eq + 1).trimmed();
        if (v.size() >= 2 && ((v.startsWith('"') && v.endsWith('"')) || (v.startsWith('\'') && v.endsWith('\''))))
            v = v.mid(1, v.size() - 2);
        *value = v;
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

QString ReadString(const QString& file, const QString& section, const QString& key, int bufBytes)
{
    QByteArray v;
    if (!Lookup(file, section, key, &v))
        return {};
    if (v.size() > bufBytes - 1)
        v.truncate(gbkCut(v, bufBytes - 1));
    return rt::FromGbk(v);
}

int ReadInt(const QString& file, const QString& section, const QString& key, int deflt)
{
    QByteArray v;
    if (!Lookup(file, section, key, &v))
        return deflt;
    // Leading decimal digits with an optional sign; anything else gives 0.
    int i = 0;
    bool neg = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+'))
        neg = v[i++] == '-';
    qint64 n = 0;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9' && n < 0x7fffffff)
        n = n * 10 + (v[i++] - '0');
    return int(neg ? -n : n);
}

bool WriteString(const QString& file, const QString& section, const QString& key, const QString& value)
{
    bool exists = false;
    QList<QByteArray> lines = readLines(file, &exists);
    // The file is line-based: a line break inside the value would start a new
    // line (even a section header) and cut the keys after it off their section.
    QString oneLine = value;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray newLine = rt::ToGbk(key.trimmed()) + '=' + rt::ToGbk(oneLine);
    int secStart = -1, secEnd = -1, keyLine = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray sec = sectionName(lines[i]);
        if (!sec.isEmpty()) {
            if (secStart >= 0 && secEnd < 0)
                secEnd = i;
            if (secStart < 0 && sameName(sec, section))
                secStart = i;
            continue;
        }
        if (secStart >= 0 && secEnd < 0 && keyLine < 0) {
            int eq = lines[i].indexOf('=');
            if (eq >= 0 && sameName(lines[i].left(eq).trimmed(), key))
                keyLine = i;
        }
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
        lines.append('[' + rt::ToGbk(section.trimmed()) + ']');
        lines.append(newLine);
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray& l : lines) {
        out.write(l);
        out.write("\r\n");
    }
    return out.commit();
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
    const QString v = profile::ReadString(m_path, section, key, 512);
    if (v.isEmpty())
        return Default;
    return v.trimmed();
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

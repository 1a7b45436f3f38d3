/*
 * Answers registry-style calls from one text file that holds keys and typed values. A call turns
 * its handle into a full path, loads the tree through the kept file and looks the path up in lower
 * case, so a handle never points into the tree itself. A change alters a copy of the tree and save
 * writes the whole file back. The handle table, the handle counter and the store path override are
 * statics shared by all callers.
 */
#include "platform/runtime/Registry.h"
#include "platform/runtime/Gbk.h"
#include "platform/runtime/KeptFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSaveFile>
#include <QStandardPaths>

namespace rt::reg {

namespace {

// Only the field that belongs to type carries data; the others keep their defaults.
struct Value {
    QString name;
    int type = REG_NONE;
    QString text;
    qint32 dword = 0;
    QByteArray bytes;
};

// The map keys are lower case for lookup, while path and Value::name keep the caller's spelling
// for writing the file and for EnumKey.
struct Key {
    QString path;                 // full path with the hive's name first
    QMap<QString, Value> values;  // by lower-case name
};

using Tree = QMap<QString, Key>;  // by lower-case full path

QString& storeOverride()
{
    static QString s;
    return s;
}

QHash<HKEY, QString>& handles()
{
    static QHash<HKEY, QString> h;
    return h;
}

// Counts up without reusing the numbers of closed handles, so an old handle does not come to mean
// another key. It starts at 1, far below the hive constants.
HKEY& nextHandle()
{
    static HKEY n = 1;
    return n;
}

QString hiveName(HKEY h)
{
    switch (h) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    default: return QString();
    }
}

// An empty path also passes this test, so callers check for "" first.
bool isHive(const QString& path) { return !path.contains(QLatin1Char('\\')); }

// The full path of a handle, or "" for an unknown one.
QString pathOf(HKEY h)
{
    const QString hive = hiveName(h);
    if (!hive.isEmpty())
        return hive;
    // A closed or unknown handle gives the empty string here, which the callers take as failure.
    return handles().value(h);
}

QString joinPath(const QString& base, const QString& sub)
{
    QString out = base;
    // Skipping empty parts drops leading, trailing and doubled backslashes: "\Soft\\App\" below
    // HKEY_CURRENT_USER gives "HKEY_CURRENT_USER\Soft\App", and "" gives the base itself.
    const QStringList parts = sub.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString& p : parts)
        out += QLatin1Char('\\') + p;
    return out;
}

QString escape(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        const ushort u = c.unicode();
        // These characters would break the line format: "a=b" is stored as "a%3Db" and a line feed
        // as "%0A". The percent sign must be among them, or a text "%41" would be read back as
        // "A".
        if (u < 0x20 || u == '%' || u == '=' || u == '[' || u == ']' || u == 0x7f)
            out += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString unescape(const QString& s)
{
    // Percent decoding works on bytes, hence the way through UTF-8; characters that escape left
    // alone pass unchanged.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(s.toUtf8()));
}

Tree parse(const QByteArray& bytes)
{
    Tree t;
    Key* cur = nullptr;
    const QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray raw : lines) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = QString::fromUtf8(raw);
        // Blank and comment lines do not enter the tree, so the next save writes the file without
        // them.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // A value line cannot be taken for a header, because escape turns a "[" in its name into
        // "%5B".
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString path = unescape(line.mid(1, line.size() - 2));
            // A header that occurs twice leads to the same key, so its values are merged. The
            // pointer kept in cur stays good while more keys are inserted, as map nodes do not
            // move.
            Key& k = t[path.toLower()];
            k.path = path;
            cur = &k;
            continue;
        }
        if (!cur)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // The search starts behind the "=", so a colon in the name does no harm. For
        // "Width=dword:120", eq is 5 and colon is 11, which gives the kind "dword" and the payload
        // "120".
        const int colon = line.indexOf(QLatin1Char(':'), eq + 1);
        if (eq < 0 || colon < 0)
            continue;
        Value v;
        v.name = unescape(line.left(eq));
        const QString kind = line.mid(eq + 1, colon - eq - 1);
        const QString payload = line.mid(colon + 1);
        if (kind == QLatin1String("sz")) {
            v.type = REG_SZ;
            v.text = unescape(payload);
        } else if (kind == QLatin1String("dword")) {
            v.type = REG_DWORD;
            v.dword = payload.toInt();
        } else if (kind == QLatin1String("hex")) {
            v.type = REG_BINARY;
            v.bytes = QByteArray::fromHex(payload.toLatin1());
        } else {
            continue;
        }
        cur->values.insert(v.name.toLower(), v);
    }
    return t;
}

// The store as last read: every call looks at the file and parses it again
// only when it has changed (KeptFile.h).
KeptFile<Tree>& keptStore()
{
    // KeptFile can run parse while holding its mutex, so parse must not read the store itself.
    static KeptFile<Tree> kept(parse);
    return kept;
}

Tree load()
{
    // The returned tree shares its data with the kept one until it is changed; a caller's insert
    // or remove detaches the copy and leaves the kept tree as it was. A file that cannot be read
    // counts as an empty store.
    const std::shared_ptr<const Tree> t = keptStore().Read(StoreFile());
    return t ? *t : Tree();
}

bool save(const Tree& t)
{
    const QString file = StoreFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    // QSaveFile writes to a temporary file and replaces the real one at commit, so a failed write
    // leaves the old store in place.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    for (const Key& k : t) {
        out += '[' + escape(k.path).toUtf8() + "]\n";
        for (const Value& v : k.values) {
            out += escape(v.name).toUtf8() + '=';
            switch (v.type) {
            case REG_SZ: out += "sz:" + escape(v.text).toUtf8(); break;
            case REG_DWORD: out += "dword:" + QByteArray::number(v.dword); break;
            default: out += "hex:" + v.bytes.toHex(); break;
            }
            out += '\n';
        }
        out += '\n';
    }
    if (f.write(out) != out.size() || !f.commit())
        return false;
    // Told only after the commit, so the kept tree never runs ahead of the file.
    keptStore().Wrote(file, out);
    return true;
}

// Hives exist without an entry in the tree, so keys can be created in an empty store.
bool exists(const Tree& t, const QString& path) { return isHive(path) || t.contains(path.toLower()); }

HKEY newHandle(const QString& path)
{
    HKEY h = nextHandle()++;
    handles().insert(h, path);
    return h;
}

// The existing key of a handle, or null.
const Key* keyOf(const Tree& t, HKEY h)
{
    const QString p = pathOf(h);
    if (p.isEmpty() || isHive(p))
        return nullptr;
    // Looked up anew at each call: the key may have been deleted since the handle was opened. The
    // pointer returned is good only as long as the caller's tree.
    auto it = t.find(p.toLower());
    return it == t.end() ? nullptr : &*it;
}

bool setValue(HKEY key, const Value& v)
{
    const QString p = pathOf(key);
    if (p.isEmpty() || isHive(p))
        return false;
    Tree t = load();
    auto it = t.find(p.toLower());
    if (it == t.end())
        return false;
    // Setting "WIDTH" replaces an existing "Width" and takes over the new spelling.
    it->values.insert(v.name.toLower(), v);
    return save(t);
}

bool findValue(HKEY key, const QString& name, Value* out)
{
    const Tree t = load();
    const Key* k = keyOf(t, key);
    if (!k)
        return false;
    auto it = k->values.find(name.toLower());
    if (it == k->values.end())
        return false;
    *out = *it;
    return true;
}

} // namespace

QString StoreFile()
{
    if (!storeOverride().isEmpty())
        return storeOverride();
    const QString env = qEnvironmentVariable("VELBO_REGISTRY_FILE");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/velbo/registry.ini");
}

// Open handles hold paths only, so after a switch they refer to the same paths in the new file.
void SetStoreFile(const QString& path) { storeOverride() = path; }

bool OpenKey(HKEY parent, const QString& subKey, HKEY* result)
{
    const QString base = pathOf(parent);
    if (base.isEmpty() || !result)
        return false;
    const QString path = joinPath(base, subKey);
    if (!exists(load(), path))
        return false;
    *result = newHandle(path);
    return true;
}

bool CreateKey(HKEY parent, const QString& subKey, HKEY* result)
{
    const QString base = pathOf(parent);
    if (base.isEmpty() || !result)
        return false;
    Tree t = load();
    // The parent's own key may have been deleted after its handle was opened; it is not created
    // again here.
    if (!exists(t, base))
        return false;
    QString path = base;
    bool changed = false;
    const QStringList parts = subKey.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        path += QLatin1Char('\\') + part;
        // Creating "A\B" adds "A" and then "A\B", and both are written by the one save below. Keys
        // already there keep their spelling.
        if (!t.contains(path.toLower())) {
            t[path.toLower()].path = path;
            changed = true;
        }
    }
    // Saved before the handle is made, so a failed write leaves no handle behind.
    if (changed && !save(t))
        return false;
    *result = newHandle(path);
    return true;
}

void CloseKey(HKEY key) { handles().remove(key); }

bool QueryValueInfo(HKEY key, const QString& valueName, int* type, int* bytes)
{
    Value v;
    if (!findValue(key, valueName, &v))
        return false;
    if (type)
        *type = v.type;
    // Text is measured in GBK, not in QString units: "中a" gives 3, two bytes and one.
    if (bytes)
        *bytes = v.type == REG_SZ ? int(rt::ToGbk(v.text).size()) : v.type == REG_DWORD ? 4 : int(v.bytes.size());
    return true;
}

bool QueryString(HKEY key, const QString& valueName, QString* text)
{
    Value v;
    // A value of another type is refused, not converted. A null text pointer merely asks whether a
    // string of that name exists.
    if (!findValue(key, valueName, &v) || v.type != REG_SZ)
        return false;
    if (text)
        *text = v.text;
    return true;
}

bool QueryDword(HKEY key, const QString& valueName, qint32* value)
{
    Value v;
    if (!findValue(key, valueName, &v) || v.type != REG_DWORD)
        return false;
    if (value)
        *value = v.dword;
    return true;
}

bool QueryBinary(HKEY key, const QString& valueName, QByteArray* bytes)
{
    Value v;
    if (!findValue(key, valueName, &v) || v.type != REG_BINARY)
        return false;
    if (bytes)
        *bytes = v.bytes;
    return true;
}

bool SetString(HKEY key, const QString& valueName, const QString& text)
{
    Value v;
    v.name = valueName;
    v.type = REG_SZ;
    v.text = text;
    return setValue(key, v);
}

bool SetDword(HKEY key, const QString& valueName, qint32 value)
{
    Value v;
    v.name = valueName;
    v.type = REG_DWORD;
    v.dword = value;
    return setValue(key, v);
}

bool SetBinary(HKEY key, const QString& valueName, const QByteArray& bytes)
{
    Value v;
    v.name = valueName;
    v.type = REG_BINARY;
    v.bytes = bytes;
    return setValue(key, v);
}

bool DeleteValue(HKEY key, const QString& valueName)
{
    const QString p = pathOf(key);
    if (p.isEmpty() || isHive(p))
        return false;
    Tree t = load();
    auto it = t.find(p.toLower());
    // remove gives the number of entries taken out; with none, the file is not written.
    if (it == t.end() || !it->values.remove(valueName.toLower()))
        return false;
    return save(t);
}

bool DeleteKey(HKEY parent, const QString& subKey)
{
    const QString base = pathOf(parent);
    if (base.isEmpty())
        return false;
    const QString path = joinPath(base, subKey);
    // An empty subKey names the parent itself: an open key can be deleted that way, a hive cannot.
    if (isHive(path))
        return false;
    Tree t = load();
    const QString lower = path.toLower();
    if (!t.contains(lower))
        return false;
    const QString prefix = lower + QLatin1Char('\\');
    // Keys are sorted, so the first one at or behind the prefix is a subkey if there is one at
    // all. The backslash in the prefix keeps "app2" from counting as a subkey of "app".
    auto next = t.lowerBound(prefix);
    if (next != t.end() && next.key().startsWith(prefix))
        return false; // the key still has subkeys
    t.remove(lower);
    return save(t);
}

bool EnumKey(HKEY key, int index, QString* name)
{
    const QString base = pathOf(key);
    if (base.isEmpty() || index < 0)
        return false;
    const Tree t = load();
    if (!exists(t, base))
        return false;
    const QString prefix = base.toLower() + QLatin1Char('\\');
    int i = 0;
    // Walks the sorted run of keys below the base and counts direct subkeys only: with "a", "a\b"
    // and "c" there, index 1 gives "c". As each call counts from the start, deleting a subkey
    // shifts the indexes of those behind it.
    for (auto it = t.lowerBound(prefix); it != t.end() && it.key().startsWith(prefix); ++it) {
        if (it.key().indexOf(QLatin1Char('\\'), prefix.size()) >= 0)
            continue; // deeper than one level
        if (i++ == index) {
            if (name)
                *name = it->path.mid(prefix.size());
            return true;
        }
    }
    return false;
}

} // namespace rt::reg

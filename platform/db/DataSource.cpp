/*
 * Loads a source folder into an open connection as a single unit of work. LoadDataSource starts
 * the transaction and loadFolder walks the folders depth first, so the tables of a used folder
 * exist before the folder that names it runs its own schema. For each folder the texts from
 * SplitSchema are executed first; loadTable then turns the records of ParseCsv into bound inserts,
 * with fieldValue converting each field to its column's type. Failure travels up as a non-empty
 * reason, and the first one ends the load before Commit is reached.
 */
#include "platform/db/DataSource.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlTranslate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace db {

// Scans once, collecting characters into field, fields into record and records into the result.
// The text a,"", gives three fields: "a", the empty text and Null. On failure the records
// completed before the error stay in the list.
bool ParseCsv(const QString& textIn, QList<QList<CsvField>>* records, QString* error)
{
    records->clear();
    QString text = textIn;
    // A mark left in place would become part of the first column name, or keep a quote from being
    // the first character of its field.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const int n = int(text.size());
    int i = 0, line = 1;
    QList<CsvField> record;
    CsvField field;
    bool fieldStarted = false;
    auto endField = [&] {
        record << field;
        field = CsvField();
        fieldStarted = false;
    };
    auto endRecord = [&] {
        // Closing the pending field first guarantees that record[0] exists for the test below. A
        // line holding just "" is quoted, so it stays a record.
        endField();
        // A line with nothing on it is no record.
        if (!(record.size() == 1 && record[0].isNull())) records->push_back(record);
        record.clear();
    };
    while (i < n) {
        const QChar c = text[i];
        // A quote opens a quoted field only as its first character; in ab"c it is ordinary text.
        if (!fieldStarted && c == u'"') {
            field.quoted = true;
            fieldStarted = true;
            // A quoted field may span lines, so an unclosed one is reported where it opened, not
            // at the end of the text.
            const int startLine = line;
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == u'"') {
                    // A doubled quote stands for one: "a""b" reads as a"b.
                    if (i + 1 < n && text[i + 1] == u'"') {
                        field.text += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (text[i] == u'\n') ++line;
                field.text += text[i++];
            }
            if (!closed) {
                *error = QStringLiteral("第 %1 行：引号未闭合").arg(startLine);
                return false;
            }
            // The separator is only checked here and left for the branches below to consume.
            // fieldStarted stays true, so a quoted field that ends the text is still recorded.
            if (i < n && text[i] != u',' && text[i] != u'\n' && text[i] != u'\r') {
                *error = QStringLiteral("第 %1 行：引号后应为逗号或行尾").arg(line);
                return false;
            }
            continue;
        }
        if (c == u',') {
            endField();
            fieldStarted = false;
            ++i;
            // The next field exists even when it is empty.
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            endRecord();
            // CRLF is taken as one line end, otherwise the line number would advance twice.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            ++i;
            ++line;
            continue;
        }
        fieldStarted = true;
        field.text += c;
        ++i;
    }
    // Covers a last line without a line end. The second test matters for "a,": no field has
    // started after the comma, yet the record needs its second, Null field.
    if (fieldStarted || !record.isEmpty()) endRecord();
    return true;
}

// Cuts only where ";" is the last code on a line, so "a; b;" on one line comes out as the single
// text "a; b".
QStringList SplitSchema(const QString& text)
{
    QStringList out;
    QString current;
    bool inString = false;
    const QStringList lines = text.split(u'\n');
    for (const QString& rawLine : lines) {
        QString line = rawLine;
        if (line.endsWith(u'\r')) line.chop(1);
        // Where the code of the line ends: before a "--" comment outside a string.
        int codeEnd = int(line.size());
        // The string state carries over from the previous line, since a literal may span lines. A
        // doubled '' flips it twice and so leaves it unchanged.
        bool q = inString;
        for (int i = 0; i < line.size(); ++i) {
            if (line[i] == u'\'') q = !q;
            else if (!q && line[i] == u'-' && i + 1 < line.size() && line[i + 1] == u'-') {
                codeEnd = i;
                break;
            }
        }
        inString = q;
        QString code = line.left(codeEnd);
        while (!code.isEmpty() && code.back().isSpace()) code.chop(1);
        // Inside an open literal a ";" at the line's end is data and does not close the statement.
        if (!inString && code.endsWith(u';')) {
            current += code.left(code.size() - 1);
            if (!current.trimmed().isEmpty()) out << current.trimmed();
            current.clear();
        } else {
            // The whole line is kept, not the trimmed code, because trailing spaces may belong to
            // a literal still open.
            current += line + u'\n';
        }
    }
    // A last statement without ";" counts too, unless it is only comments.
    QString rest;
    // The filtered text only decides whether anything but comments remains; what is returned is
    // the unfiltered text.
    for (const QString& l : current.split(u'\n'))
        if (!l.trimmed().startsWith(QLatin1String("--"))) rest += l + u'\n';
    if (!rest.trimmed().isEmpty()) out << current.trimmed();
    return out;
}

namespace {

// Table and column names are pasted unquoted into the SQL text, where a bound parameter cannot
// stand, so they must pass this test first.
bool isIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// A CSV field as the value of a column of the given type.
bool fieldValue(const CsvField& f, int type, QVariant* out)
{
    // Null fits every type and is settled before any conversion. A quoted empty field goes on: it
    // is the empty text for a text column but fails for a number.
    if (f.isNull()) {
        *out = QVariant();
        return true;
    }
    const QString t = f.text.trimmed();
    switch (GetFieldKind(type)) {
    case 1: {
        bool ok = false;
        if (type == adDouble || type == adSingle || type == adNumeric || type == adCurrency || type == adDecimal) {
            const double d = t.toDouble(&ok);
            *out = d;
            return ok;
        }
        // The integer parse comes first because a double loses digits beyond 2^53. The fallback
        // accepts whole numbers written otherwise: "1e3" gives 1000, "2.5" is refused.
        const qlonglong x = t.toLongLong(&ok);
        if (ok) {
            *out = x;
            return true;
        }
        const double d = t.toDouble(&ok);
        if (!ok || d != std::floor(d)) return false;
        *out = qlonglong(d);
        return true;
    }
    case 2: {
        const QDateTime d = sql::ParseDateLiteral(t);
        *out = d;
        return d.isValid();
    }
    case 3: {
        // Any non-zero number counts as true, so "-1" is stored as 1.
        const QString l = t.toLower();
        if (l == QLatin1String("true")) { *out = 1; return true; }
        if (l == QLatin1String("false")) { *out = 0; return true; }
        bool ok = false;
        const double d = t.toDouble(&ok);
        *out = d != 0 ? 1 : 0;
        return ok;
    }
    default:
        *out = f.text;
        return true;
    }
}

QString loadTable(Connection& c, const QString& table, const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return QStringLiteral("无法读取 %1").arg(QDir::toNativeSeparators(file));
    QList<QList<CsvField>> records;
    QString err;
    if (!ParseCsv(QString::fromUtf8(in.readAll()), &records, &err)) return QStringLiteral("%1：%2").arg(QFileInfo(file).fileName(), err);
    if (records.isEmpty()) return {};

    // The condition is never true: the query yields no rows, just the names and types of the
    // columns.
    RecordsetPtr shape = c.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE 1=-1").arg(table));
    if (!shape) return QStringLiteral("%1：表 %2 不存在（%3）").arg(QFileInfo(file).fileName(), table, c.LastError());
    QStringList cols;
    QList<int> types;
    for (const CsvField& h : records.first()) {
        const QString name = h.text.trimmed();
        const int idx = shape->FieldIndex(name);
        // The index is checked before FieldType uses it. Columns the header omits are absent from
        // the INSERT too and get their defaults.
        if (!isIdentifier(name) || idx < 0)
            return QStringLiteral("%1：表 %2 没有字段“%3”").arg(QFileInfo(file).fileName(), table, name);
        cols << name;
        types << shape->FieldType(idx);
    }
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u','));
    // Record 0 is the header, so r in the messages counts data records from 1, not lines of the
    // file.
    for (int r = 1; r < records.size(); ++r) {
        const QList<CsvField>& rec = records[r];
        // Must precede the loop below, which indexes rec by the column count.
        if (rec.size() != cols.size())
            return QStringLiteral("%1 第 %2 条记录：有 %3 个字段，应为 %4 个").arg(QFileInfo(file).fileName()).arg(r).arg(rec.size()).arg(cols.size());
        QVariantList values;
        for (int i = 0; i < cols.size(); ++i) {
            QVariant v;
            if (!fieldValue(rec[i], types[i], &v))
                return QStringLiteral("%1 第 %2 条记录：字段“%3”的值“%4”不符合类型").arg(QFileInfo(file).fileName()).arg(r).arg(cols[i], rec[i].text);
            values << v;
        }
        if (!c.Execute(sql, values)) return QStringLiteral("%1 第 %2 条记录：%3").arg(QFileInfo(file).fileName()).arg(r).arg(c.LastError());
    }
    return {};
}

} // namespace

// Loads one folder: first the folders its uses.txt names (one relative path
// a line), then its own schema and rows. "seen" stops a folder loading twice.
static QString loadFolder(Connection& c, const QString& dir, QStringList& seen)
{
    const QDir d(dir);
    if (!d.exists()) return QStringLiteral("数据源文件夹不存在：%1").arg(QDir::toNativeSeparators(dir));
    // The canonical form resolves links and "..", so different spellings of one folder compare
    // equal.
    const QString canonical = d.canonicalPath();
    if (seen.contains(canonical)) return {};
    // Noted before uses.txt is followed, so folders that name each other end the recursion: the
    // second visit returns at once as a success.
    seen << canonical;

    QFile uses(d.filePath(QStringLiteral("uses.txt")));
    if (uses.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(uses.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const QString used = line.trimmed();
            if (used.isEmpty() || used.startsWith(QLatin1Char('#'))) continue;
            // The path is relative to the folder holding this uses.txt, not to the one the load
            // began with.
            const QString reason = loadFolder(c, QDir::cleanPath(d.filePath(used)), seen);
            if (!reason.isEmpty()) return reason;
        }
    }

    const QString schemaFile = d.filePath(QStringLiteral("schema.sql"));
    if (QFileInfo::exists(schemaFile)) {
        QFile f(schemaFile);
        if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("无法读取 %1").arg(QDir::toNativeSeparators(schemaFile));
        const QStringList statements = SplitSchema(QString::fromUtf8(f.readAll()));
        for (const QString& st : statements)
            if (!c.Execute(st)) return QStringLiteral("schema.sql：%1\n%2").arg(c.LastError(), st);
    }
    const QDir rows(d.filePath(QStringLiteral("rows")));
    // Tables are filled in file name order, not in schema order. A missing rows folder gives an
    // empty list and is no error.
    const QStringList files = rows.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        // "Table.csv", or "Table.part.csv" for rows of one table kept apart.
        const QString table = QFileInfo(name).baseName();
        if (!isIdentifier(table)) return QStringLiteral("%1：文件名不是表名").arg(name);
        const QString reason = loadTable(c, table, rows.filePath(name));
        if (!reason.isEmpty()) return reason;
    }
    return {};
}

QString LoadDataSource(Connection& c, const QString& dir)
{
    if (!QDir(dir).exists()) return QStringLiteral("数据源文件夹不存在：%1").arg(QDir::toNativeSeparators(dir));
    if (!c.IsOpen()) return QStringLiteral("连接未打开");
    Transaction t(c);
    if (!c.InTransaction()) return c.LastError();
    // One list serves the whole recursion, so a folder named by several others runs its schema and
    // inserts once.
    QStringList seen;
    const QString reason = loadFolder(c, dir, seen);
    // Returning here leaves t uncommitted, on which the promise that a failed load leaves nothing
    // behind depends.
    if (!reason.isEmpty()) return reason;
    if (!t.Commit()) return c.LastError();
    return {};
}

} // namespace db

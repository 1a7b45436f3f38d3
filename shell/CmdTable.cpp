/*
 * Turns the stored command rows into CmdEntry values and answers lookups by identifier. The
 * database reader and the CSV reader each supply only a function from column name to value, so
 * EntryOf converts both sources alike, and both pass their rows through Finish, which checks and
 * sorts them. CmdTableEntries keeps one table for the process, and FindCmdEntry searches it by
 * bisection, relying on that sort order.
 */
#include "shell/CmdTable.h"
#include "core/ErrorLog.h"
#include "core/SysDb.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include <QHash>
#include <functional>
#include <QSet>
#include <algorithm>

namespace {

using ValueOf = std::function<QVariant(const char*)>;

QString TextOf(const ValueOf& value, const char* name) { return value(name).toString().trimmed(); }

// Null, blank or non-numeric content gives 0. Whole numbers are parsed as integers first, and
// other numeric text goes through double and loses its fraction, so "12.9" becomes 12.
long NumberOf(const ValueOf& value, const char* name)
{
    const QVariant v = value(name);
    if (v.isNull())
        return 0;
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    return ok ? long(n) : long(v.toDouble());
}

// Blank pieces are dropped, so "HideProp; SetPropID 2;" gives two calls, "HideProp" and "SetPropID
// 2".
QStringList CallsOf(const QString& text)
{
    QStringList calls;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            calls << part.trimmed();
    return calls;
}

CmdEntry EntryOf(const ValueOf& v)
{
    CmdEntry e;
    e.CmdID = int(NumberOf(v, "CmdID"));
    e.Pattern = int(NumberOf(v, "Pattern"));
    e.Kind = TextOf(v, "Kind");
    e.Caption = TextOf(v, "Caption");
    e.Instance = TextOf(v, "Instance");
    e.RightID = NumberOf(v, "RightID");
    e.InitName = TextOf(v, "InitName");
    e.NumArg = NumberOf(v, "NumArg");
    e.TextArg = TextOf(v, "TextArg");
    e.TextArg2 = TextOf(v, "TextArg2");
    e.KeyField = TextOf(v, "KeyField");
    e.Flag = int(NumberOf(v, "Flag"));
    e.Conn = TextOf(v, "Conn");
    // NumberOf alone would turn an empty cell into 0. Testing for content first keeps "no MsgID"
    // (unset optional) apart from a stored 0.
    if (!v("MsgID").isNull() && !v("MsgID").toString().trimmed().isEmpty())
        e.MsgID = NumberOf(v, "MsgID");
    e.Setting = TextOf(v, "Setting");
    e.ParentValue = NumberOf(v, "ParentValue");
    e.Modal = int(NumberOf(v, "Modal"));
    e.Before = CallsOf(TextOf(v, "Before"));
    e.After = CallsOf(TextOf(v, "After"));
    return e;
}

// Checks and sorts the rows read.
Result Finish(QList<CmdEntry>* entries)
{
    QSet<int> seen;
    for (const CmdEntry& e : *entries) {
        // A missing, empty or unreadable CmdID has become 0 in NumberOf, so it is caught here too.
        if (e.CmdID <= 0)
            return Result::Fail(QStringLiteral("CmdTable: 命令号无效"));
        if (seen.contains(e.CmdID))
            return Result::Fail(QStringLiteral("CmdTable: 命令号重复 %1").arg(e.CmdID));
        seen.insert(e.CmdID);
    }
    // FindCmdEntry needs ascending order. Duplicates are already excluded, so the result does not
    // depend on how the sort treats equal keys.
    std::sort(entries->begin(), entries->end(), [](const CmdEntry& a, const CmdEntry& b) { return a.CmdID < b.CmdID; });
    return Result::Ok();
}

struct LoadedTable {
    bool loaded = false;
    QList<CmdEntry> entries;
};

// A function-local static, built on first use, holds the one table that CmdTableEntries fills and
// ResetCmdTable empties.
LoadedTable& Loaded()
{
    static LoadedTable table;
    return table;
}

} // namespace

Result ReadCmdTable(db::Connection& c, QList<CmdEntry>* entries)
{
    entries->clear();
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From CmdTable Order By CmdID"));
    if (!rs)
        return Result::Fail(c.LastError());
    for (; !rs->Eof(); rs->MoveNext())
        entries->append(EntryOf([&](const char* name) { return rs->Value(QLatin1String(name)); }));
    // Finish leaves the rows in place when it refuses them, so they are cleared below and the
    // caller never receives a partly checked list.
    const Result r = Finish(entries);
    if (!r.ok)
        entries->clear();
    return r;
}

Result ReadCmdTableCsv(const QString& text, QList<CmdEntry>* entries)
{
    entries->clear();
    QList<QList<db::CsvField>> records;
    QString why;
    if (!db::ParseCsv(text, &records, &why))
        return Result::Fail(QStringLiteral("CmdTable: ") + why);
    if (records.isEmpty())
        return Result::Fail(QStringLiteral("CmdTable: 没有列名"));
    // Columns are found by lower-cased, trimmed name, so their order and letter case in the file
    // do not matter. If a name stands twice, the later column wins.
    QHash<QString, int> column;
    for (int i = 0; i < records.first().size(); ++i)
        column.insert(records.first().at(i).text.trimmed().toLower(), i);
    for (int r = 1; r < records.size(); ++r) {
        const QList<db::CsvField>& row = records.at(r);
        if (row.size() == 1 && row.first().isNull())
            continue; // an empty line
        entries->append(EntryOf([&](const char* name) -> QVariant {
            // An absent column, a row shorter than the heading line and a null field all read as a
            // null value, which EntryOf turns into 0, empty text or an unset MsgID.
            const int i = column.value(QString::fromLatin1(name).toLower(), -1);
            if (i < 0 || i >= row.size() || row.at(i).isNull())
                return {};
            return row.at(i).text;
        }));
    }
    const Result r = Finish(entries);
    if (!r.ok)
        entries->clear();
    return r;
}

const QList<CmdEntry>& CmdTableEntries()
{
    LoadedTable& t = Loaded();
    if (t.loaded)
        return t.entries;
    db::Connection* sys = gDbSys();
    if (sys && sys->IsOpen() && sys->TableExists(QStringLiteral("CmdTable"))) {
        const Result r = ReadCmdTable(*sys, &t.entries);
        // An empty table falls through to the shipped rows without a log line, whereas a failed
        // read is logged first. ReadCmdTable clears the list at its start, so nothing of this
        // attempt mixes with the second one.
        if (r.ok && !t.entries.isEmpty()) {
            t.loaded = true;
            return t.entries;
        }
        if (!r.ok)
            WriteErrorLog("mdlNav", QStringLiteral("CmdTableEntries"), QString(), r.reason);
    }
    // Before the system database of the run is open: the shipped one.
    const std::unique_ptr<db::Connection> shipped = OpenShippedSysDb();
    const Result r = shipped ? ReadCmdTable(*shipped, &t.entries)
                             : Result::Fail(QStringLiteral("CmdTable: 没有系统数据库"));
    // After a failure the flag stays false, so the next call tries both sources again and the
    // empty list is returned meanwhile.
    if (r.ok)
        t.loaded = true;
    else
        WriteErrorLog("mdlNav", QStringLiteral("CmdTableEntries"), QString(), r.reason);
    return t.entries;
}

// The pointer refers into the kept list, so it must not be used after ResetCmdTable.
const CmdEntry* FindCmdEntry(int cmdID)
{
    const QList<CmdEntry>& entries = CmdTableEntries();
    auto it = std::lower_bound(entries.begin(), entries.end(), cmdID,
                               [](const CmdEntry& e, int id) { return e.CmdID < id; });
    return it != entries.end() && it->CmdID == cmdID ? &*it : nullptr;
}

void ResetCmdTable()
{
    Loaded().loaded = false;
    Loaded().entries.clear();
}

// Only the first space separates: "Name a b" gives the value "a b", and a call without a space,
// such as "HideProp", gives an empty value.
CmdCall SplitCmdCall(const QString& call)
{
    const QString t = call.trimmed();
    const int sp = t.indexOf(QLatin1Char(' '));
    if (sp < 0)
        return {t, {}};
    return {t.left(sp), t.mid(sp + 1).trimmed()};
}

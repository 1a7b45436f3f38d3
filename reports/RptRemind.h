#pragma once
// Reminder reports and their marks on the report tree.
//
// A reminder report is a row of the report definitions (AnlyList, system
// database) with IsTip 1, whose SqlQuery lists what the operator should be
// reminded of on the account set. A refresh runs each reminder report below
// a parent, at any depth, at most one row each ("*" becomes "Top 1 * "; a
// statement that will not run so is run as stored), and keeps the run's
// marks: the node key of every reminder report that found a row (ID + "K",
// item "*"). The report tree shows the mark after the node text ("X[*]").
//
// A reminder row without a statement (a folder of reminders) counts no rows.
// A parent chain of AnlyList that loops is walked once: a row met again is
// not counted or entered again. A reminder report whose statement fails both
// ways counts no rows and loses its mark; the failure goes to the error log
// (module "mdlRpt", "UpdateRemindCount") and the refresh goes on.
#include "core/Result.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace db { class Connection; }

// The marks of the reminder reports: created by the first refresh and kept
// for the rest of the run; a refresh changes only the reports it visits.
class RemindMarks {
public:
    bool Exists() const { return m_created; }
    void Create() { m_created = true; }
    bool Has(const QString& key) const { return m_items.contains(key); }
    QString Item(const QString& key) const { return m_items.value(key); }
    void Mark(const QString& key) { m_items.insert(key, QStringLiteral("*")); }
    void Unmark(const QString& key) { m_items.remove(key); }
    QStringList Keys() const;
    // Back to "not created" (tests).
    void Reset();

private:
    bool m_created = false;
    QHash<QString, QString> m_items;
};

// The run's marks.
RemindMarks& RunRemindMarks();

// The node key of a report: its ID followed by "K".
QString RemindKey(long id);

// The statement with every "*" replaced by "Top 1 * " (case counts, every
// occurrence), so that it returns at most one row.
QString RemindTopOne(const QString& sql);

// The stock-limit reminder: stock rows below their lower limit or above a
// set upper limit, at most one row, with the goods' name and prices. Limited
// to the named warehouses unless allWarehouses (names bound into params; no
// names at all matches none).
QString RemindStockLimitSql(bool allWarehouses, const QStringList& warehouses, QVariantList* params);

// Where a refresh reads and runs.
struct RemindSources {
    db::Connection* sys = nullptr; // the report definitions
    db::Connection* set = nullptr; // the account set the reminder statements run on
    QString table = QStringLiteral("AnlyList");
    // The stored statement as it runs (the report statements' own marks
    // resolved, with no conditions); the statement as stored when unset.
    std::function<QString(const QString&)> statement;
    // The operator's warehouses for the stock-limit reminder.
    bool allWarehouses = true;
    QStringList warehouses;
};

// The run's sources: gDbSys(), gDbAdo(), the report statements' resolver and
// the logged-in operator's warehouse scope.
RemindSources RunRemindSources();

// Refreshes the marks of the reminder reports below parentID, at any depth.
// With parentID 0 the top-level rows, limited to idList ("38", "5,7") when
// it is given; an idList of exactly "406" runs the stock-limit reminder in
// place of each reminder report's statement. Fails when the definitions
// cannot be read or idList is not a list of numbers; marks set before stay.
Result UpdateRemindCount(const RemindSources& src, RemindMarks& marks, long parentID, const QString& idList);
// The same on the run's sources and marks.
Result UpdateRemindCount(long parentID, const QString& idList);

// The text a tree node shows: text + "[" + item + "]" when the marks hold
// the key, the text unchanged otherwise (also before the first refresh).
QString RemindMarkedText(const RemindMarks& marks, const QString& key, const QString& text);

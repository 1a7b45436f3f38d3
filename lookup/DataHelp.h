#pragma once
// Small data operations that many windows share: whether a row with a value
// exists, row counts, per-user work tables, group views, pictures into
// fields, opening web addresses and files through the desktop, and the days
// of a month. They work on the open account set (gDbAdo()) unless a
// connection is passed.
//
// Values go into the statements bound; table and column names are the
// program's own and stand in the text.
#include "core/Result.h"
#include "platform/db/Recordset.h"
#include <QString>
#include <QUrl>
#include <functional>

namespace db { class Connection; }

// Whether a row of the table has the value in the column, on the given
// connection: exists is set when the test ran; a test that cannot run (no
// such table or column, no open set) is a failure with the database's reason.
Result FindRs(db::Connection* c, const QString& table, const QString& value, const QString& column, bool& exists);

// The same on the open set, as a flag: a failed test is written to the error
// log ("IsExistRs", the value as context) and answers false.
bool IsExistRs(const QString& table, const QString& value, const QString& column);

// "Select Count(*) From " + fromText (a table, optionally with its Where
// clause); 0 when the count cannot be read.
int GetRsCount(const QString& fromText);

// The per-user name of a work table: table, the logged-in user's identifier
// as "000" (at least three digits), then the suffix ("Anly_CKCJB", user 5,
// "1" gives "Anly_CKCJB0051").
QString UserWorkTableName(const QString& table, const QString& suffix = {});

// The table the caller is to fill and read: on a server set, or when forced,
// a fresh per-user copy of the table (dropped first when it exists); on a
// file set without force the table itself. A failed drop or copy raises
// rt::Error (errDatabase) with the database's reason.
QString CopyToTempTable(const QString& table, bool force, const QString& suffix = {});

// Creates the view of the master table's rows with the Code and Name of
// their group row (GroupCode, GroupName), joined on the group column, unless
// the name is empty or the view exists. A failed creation is passed over.
void CreateGroupView(db::Connection* c, const QString& groupTable, const QString& masterTable,
                     const QString& viewName, const QString& groupColumn);

// Stores the bytes of the file in the field of the record set's current row
// (the caller updates the row). An empty file leaves the field as it was and
// tells the operator (path + " 无 内 容 或 不 存 在 !"): true. A file that
// cannot be read or a field that refuses the bytes is written to the error
// log ("SavePicToField"): false.
bool SavePicToField(const db::RecordsetPtr& rs, const QString& field, const QString& path);

// Opens a web address, an e-mail address or a file (the target trimmed) with
// the program the desktop has for it, the busy pointer shown meanwhile. The
// desktop's answer is not examined; a failure is written to the error log
// ("GoWebURL", the target as context).
void GoWebURL(const QString& target);

// What the desktop is asked to open; tests replace it for the life of a scope.
using WebOpener = std::function<void(const QUrl& url)>;
class WebOpenerScope {
public:
    explicit WebOpenerScope(WebOpener opener);
    ~WebOpenerScope();
    WebOpenerScope(const WebOpenerScope&) = delete;
    WebOpenerScope& operator=(const WebOpenerScope&) = delete;

private:
    WebOpener m_previous;
};

// The days of a month: 28 or 29 for February, 30 or 31 otherwise; 0 for a
// month outside 1..12.
int GetMonthDays(int year, int month);

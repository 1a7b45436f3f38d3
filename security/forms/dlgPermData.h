#pragma once
// The stored side of the permission editor: the rights letters of one grid
// row, the report list, and the rewrites of Sys_Permission and Sys_Users the
// editor makes. Every rewrite runs in one transaction: it is written whole
// or not at all, and a failure comes back with the connection's reason.
// Values are bound; table names are the program's own.
#include "core/Result.h"
#include <QList>
#include <QMap>
#include <QString>

namespace db { class Connection; }

namespace permdata {

// The object of the report rights: 100000 + the product's software identifier.
long RptRoleID();

// The letter at 1-based position n, a null character past the end.
QChar LetterAt(const QString& rights, int n);

// The ten letters saved for a row: "A" where ticked, "X" where not ticked or
// without a column, "S" kept wherever current has "S". ticked maps letter
// positions (1 to 10) to the cell's state; other positions are refused
// (an empty result).
QString BuildPermString(const QString& current, const QMap<int, bool>& ticked);

// "|" followed by each id and "|"; "|" alone for none.
QString BuildIdList(const QList<long>& ids);
// Whether the list holds the id ("|" id "|").
bool ListHasID(const QString& list, long id);

struct RightsRow {
    QString roleID;     // Sys_Roles.ID
    QString permString; // the ten letters
};

// Rewrites the function rows and the report row of one subject; newIDs gives
// new rows the largest ID + 1 (permission groups), else the database numbers
// them. The report row is marked IsRpt=1 and every row's PermID = UserID.
Result SaveRights(db::Connection* c, long rightsID, const QList<RightsRow>& rows, const QString& rptList,
                  bool newIDs);

// Replaces every rights row of target by a copy of the rows of source.
Result CopyRights(db::Connection* c, long source, long target);

// Deletes the row of a subject table; a user's (Sys_Users) rights rows go
// with it; members of relTable (when given) move to group 1.
Result DeleteSubject(db::Connection* c, const QString& table, long id, const QString& relTable);

// Marks a user as a template (1) or clears the mark (0). On a database
// without the template columns they are added, upgraded is set and the
// mark is not written.
Result SetTemplateMark(db::Connection* c, long user, int temp, bool& upgraded);

// The template a user takes (0: the user's own rights).
Result SetTemplateOf(db::Connection* c, long user, long templateID);

} // namespace permdata

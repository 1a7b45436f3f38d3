#pragma once
// The statements of the bill finder: the list of one bill type between two
// dates under the finder's conditions, the attachments of a listed bill, the
// documents of a project under approval, and the bill types of the finder's
// type list.
//
// Every value the operator gives (dates, bill maker, bill number, condition
// texts, numbers of value lists) is bound ("?"); a LIKE text is escaped
// (Connection::LikeEscape) so that "%" and "_" match themselves; table and
// field names taken from definitions are checked with db::IsSqlIdentifier
// and a condition on a name that is none is left out. Dates are bound as
// date-time values: the list holds the bills from midnight of the first day
// (inclusive) to the end of the last day (every time of that day).
// Nothing here writes to the database except SaveHiddenOrderTypes.
#include "bills/order/RelPicker.h"
#include "core/Result.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace db { class Connection; }

// One condition control of the header-field panel.
struct FindCondition {
    int controlType = 0;   // 0 text box, 1 combo box, 2 date picker, others
    QString field;         // the record column
    QString text;          // what the control shows
    bool itemChosen = false; // combo box: a list item is chosen (and shows its text)
    long itemData = 0;     // combo box: the number the chosen item carries
};

// What one list load needs.
struct FindListRequest {
    long orderType = 0;
    QString table;         // source table or view
    bool approvalMode = false;
    bool relatedMode = false;
    long msgID = 0;        // not 0: receivables or payables, ordered by party
    QDateTime start;       // a time of 00:00 (or none) means the whole first day
    QDateTime end;         // a time of 00:00 (or none) means the whole last day
    int auditIndex = 0;    // 0 all, 1 audited, 2 not audited
    QString billMan;       // empty or "所有": any
    QString code;          // bill number, blanks around it dropped
    bool showWSFVisible = false;
    bool showWSF = false;  // only bills with an open amount (JXC_IOCK)
    bool showDel = false;  // voided bills only; otherwise voided bills left out
    bool panelShown = false;
    std::vector<FindCondition> conditions;
};

// True for the header fields compared by equality (their values come from a list).
bool IsFindValueListField(const QString& field);

// The lower and upper date bounds of the request: [from, to), to being the
// midnight after the last day when the end carries no time.
QDateTime FindStartBound(const FindListRequest& r);
QDateTime FindEndBound(const FindListRequest& r);

// The conditions after the date range (audit state, maker, number, open
// amount, voided state, the panel's fields).
SqlPiece FindSqlWhere(const FindListRequest& r);

// The whole list statement; fails when the source table is no name.
Result FindListSql(const FindListRequest& r, SqlPiece& out);

// The attachments of bill id in the table's attachment table (table + "FJ").
Result FindAttachmentSql(const QString& table, long id, SqlPiece& out);

// The approval template rows with the project's documents (project id or code).
Result FindProjectAuthSql(const QString& table, long projID, const QString& projCode, SqlPiece& out);

// The bill types of the finder's list (visible only, or all), in SoftID, ID order.
struct FindOrderTypeRow {
    long id = 0;
    long orderType = 0;
    QString name;
    bool hidden = false;
};
Result LoadFindOrderTypes(db::Connection& sys, bool visibleOnly, std::vector<FindOrderTypeRow>& out);

// Writes IsHide for every listed type (1 for those in hiddenIDs), one
// statement each; a failing one is passed over and named in the result.
Result SaveHiddenOrderTypes(db::Connection& sys, const std::vector<long>& allIDs, const std::vector<long>& hiddenIDs);

#pragma once
// The batch approval of a browse list: every ticked row of the list is
// submitted, passed or rejected through the one-record action
// (approval::SaveAuthInfoOne), and one summary tells how many rows carried a
// decision and how many of them could not be done. The engine works on the
// rows the caller hands in (a copy of the grid's cells, no widgets); the
// caller writes the @IsLock and FlowID cells back into its grid, shows the
// summary (or the refusal) and reloads.
//
// Columns read by key (letter case ignored): OrderCaption (optional: the
// caption row by row), DBID (optional: the row's table; the record is then
// ObjID, else ID), BillMan (the maker), FlowID (required once a row is
// ticked), AuthStepNo (optional: the step the row showed; a record that has
// moved on since is refused), the check cells @AuthSubmit, @AuthPass,
// @AuthNoPass ("True" or "False"; empty is not ticked), the note @AuthNote
// and the hidden @IsLock, set to "True" on each row whose action was done.
#include "core/Result.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace db { class Connection; }

namespace approval {

struct BatchGrid {
    QStringList keys;        // the column keys, one per cell of a row
    QList<QStringList> rows; // the scrollable rows, in grid order
    // The first row is the batch row standing for all rows (never acted on).
    bool firstIsBatchRow = true;
    int Col(const QString& key) const; // -1 when the grid has no such column
};

struct BatchRequest {
    // 1: the records waiting for the user (pass or reject with a note);
    // 0: the user's own records, submitted to chosenFlow; any other value:
    // submitted to the row's own flow, or the maker's first flow of the table.
    int authState = 0;
    long chosenFlow = 0;  // state 0: the flow chosen for the whole batch
    QString caption;      // of the list (a row's OrderCaption replaces it)
    long tableID = 0;     // of the list (a row's DBID replaces it)
    QString table;        // of the list
    // The table of a row's DBID in a list of several tables; empty when
    // unknown. Unset: TableOfDBID on the system database.
    std::function<QString(long dbID)> tableOf;
    QString user;         // empty: the logged-in user
};

struct BatchReport {
    int ticked = 0;   // rows passed or submitted
    int rejected = 0; // rows rejected
    int failed = 0;   // rows whose action was refused or failed, or whose cells were bad
    QStringList reasons; // one line per failed row: "第n行：reason"
    // "已经提交[n]条记录" (with "\r[m]条记录信息不全不能通过审批!" when rows
    // failed), or "没有明确审核意见，不能批量提交,请至少选定一条记录进行审核!"
    QString Summary() const;
};

// The table a list row of DBID belongs to: the DBTblList table of that grid
// type on the system database, else the header table of that bill type.
QString TableOfDBID(long dbID);

// Runs the batch over the grid's rows. Fails without touching a record when
// state 0 has no flow ("还未选定审核流程!") and, at the first ticked row, when
// the grid has no FlowID column (the message to show, information icon).
// Otherwise every ticked row is done on its own (a failed row is counted and
// the next goes on) and the report holds the counts and the reasons. In state
// 0 the FlowID cell of every ticked row takes the chosen flow.
Result SaveAuthInfoAll(db::Connection& c, const BatchRequest& request, BatchGrid& grid, BatchReport& report);

} // namespace approval

#pragma once
// The condition text of the report window's condition panel: the date
// piece of the report's panel kind on its date column, then the field
// pieces of the six condition slots. Every value the operator gives is
// bound ("?"), never written into the text; dates are bound as date-times.
//
// Panel kinds: 0, 2, 4 a date and time range; 1 a year and a period (month
// 1..12, quarter 101..104, year 201, halves 202, 203); 3 a range of months
// (the column holds yyyymm numbers); 5 one year; 6 a year and a quarter
// (1..4); any other kind no date piece.
//
// Every range is half-open: a period ends before the first moment of the
// next one ("F < ?"), a range given to the second before the next second,
// and an end that is a date alone (midnight) takes in its whole business
// day. Anniversaries (birthday, comday) compare month and day, so a 29
// February date is as good as any other.
//
// The department scope: an operator without the right to see every
// department (IsAdministrator) sees the rows of his own department only,
// compared exactly, whatever an "outdepartment" slot holds.
#include "reports/RptDefs.h"
#include <QDate>
#include <QDateTime>
#include <array>
#include <functional>
#include <vector>

namespace db { class Connection; }

struct RptSlot {
    bool visible = false;
    QString key;        // the column key (the combo's tag)
    QString text;       // what the slot shows
    int itemData = 0;   // the selected item's data; hasItem false when none
    bool hasItem = false;
    int dataType = 0;   // the grid column's data type: 3, 5 numbers, 11 Boolean
};

struct RptPanel {
    long kind = -1;           // SqlConType
    QString dateCode;         // the date column
    long isTip = 0;
    long tipDays = 30;
    long anlyId = 0;
    QString dayTimeStart = QStringLiteral("00:00:00");
    QDateTime start, end;     // kinds 0, 2, 3, 4
    int year = 0;             // kinds 1, 5, 6
    int period = 0;           // kinds 1, 6: the chosen period's item data; 0 none
    std::array<RptSlot, 6> cond;
    int sqlLike = 1;
    int showUnExec = 0;
    int kindOfDb = 0;         // the account set: 0 file, 1 server
    QDate today;              // empty: the current date
    // The department rule of "outdepartment": the operator's own department
    // (empty: no limit) and whether he may see every department.
    QString curDept;
    bool allDepartments = true;
    bool autoCalcBarcode = false;
};

// One piece of the condition. Its text names its columns as %1, %2 … in
// the order of columns, so that a caller can write each column as its own
// source spells it (behind a table alias, or a view's column).
struct RptPiece {
    QStringList columns;
    QString text;
    QVariantList params;
};

// A column as a caller's source spells it; an empty text: the source has
// no such column.
using RptColumnMap = std::function<QString(const QString& column)>;

// The condition of a panel as pieces: the date piece (none or one, without
// a leading "And"), then the field pieces (each beginning " And ").
struct RptCond {
    std::vector<RptPiece> date;
    std::vector<RptPiece> fields;
    // Not empty: the panel gives no condition and the report is not run
    // (what to tell the operator).
    QString refusal;
    // An "outdepartment" slot asked for another department than the
    // operator's own, and was held to his own.
    bool deptLimited = false;

    bool Refused() const { return !refusal.isEmpty(); }
    // The columns the field pieces name, each once, in order.
    QStringList FieldColumns() const;
    // Date piece and field pieces (FieldSql: the field pieces alone), each
    // column as alias.column (alias empty: as the grid spells it; a column
    // named behind a table of the report's own query, "H.BillDate", goes
    // behind the alias instead).
    BoundSql Sql(const QString& alias = {}) const;
    BoundSql FieldSql(const QString& alias = {}) const;
    // The same with each column as columnOf gives it; fails, naming them,
    // when the source lacks columns a piece names (out then stays empty).
    Result Sql(const RptColumnMap& columnOf, BoundSql& out) const;
    Result FieldSql(const RptColumnMap& columnOf, BoundSql& out) const;
};

// The condition of the panel. Kind 1 without a period, and kinds 1, 5, 6
// without a year, are refused.
RptCond RptConditionOf(const RptPanel& p);

// The half-open range [from, before) of the panel's frame, for a caller that
// binds its own date bounds: a range as its date piece (without reminder
// days), a period, the months of kind 3, the year of kind 5. False when the
// frame gives none (no frame, no period).
bool RptPanelRange(const RptPanel& p, QDateTime& from, QDateTime& before);

// A column map over a source whose columns are known (see RptSourceColumns):
// a column it holds (compared without case, without a table name before
// it) as alias.column in the source's spelling; any other is missing.
RptColumnMap RptColumnsIn(const QStringList& sourceColumns, const QString& alias = {});
// The column names of a table or view of the connection (e.g. "v_cjkc");
// empty when it cannot be read.
QStringList RptSourceColumns(db::Connection& c, const QString& tableOrView);

// The same as texts with their values: the date piece; the field pieces
// (deptRefused: see RptCond::deptLimited); both (empty when refused).
BoundSql RptDatePiece(const RptPanel& p);
BoundSql RptFieldPieces(const RptPanel& p, bool* deptRefused = nullptr);
BoundSql RptCondition(const RptPanel& p, bool* deptRefused = nullptr);
// The project of the last visible "xmname" slot with a value; empty when none.
QString RptProjectName(const RptPanel& p);

// The start and end of a business day starting at dayStart ("hh:mm:ss").
QDateTime RptDayStart(const QDate& d, const QString& dayStart);
QDateTime RptDayEnd(const QDate& d, const QString& dayStart); // one second before the next day's start

// The range of a date preset of the query menu (key in any case, e.g.
// "daycur", "lastweek"); false for a key without a range.
bool RptPresetRange(const QString& key, const QDate& today, const QString& dayStart, QDateTime& start, QDateTime& end);

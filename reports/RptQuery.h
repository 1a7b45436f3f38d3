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
#include "reports/RptDefs.h"
#include <QDate>
#include <QDateTime>
#include <array>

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

// The date piece (empty when the panel has none; kind 1 and 6 with no
// period chosen: kind 1 gives nothing at all, kind 6 takes today's quarter).
BoundSql RptDatePiece(const RptPanel& p);
// The field pieces, each beginning " And "; deptRefused is set when an
// "outdepartment" slot was limited to the operator's own department.
BoundSql RptFieldPieces(const RptPanel& p, bool* deptRefused = nullptr);
// The date piece followed by the field pieces.
BoundSql RptCondition(const RptPanel& p, bool* deptRefused = nullptr);
// The project of the last visible "xmname" slot with a value; empty when none.
QString RptProjectName(const RptPanel& p);

// The start and end of a business day starting at dayStart ("hh:mm:ss").
QDateTime RptDayStart(const QDate& d, const QString& dayStart);
QDateTime RptDayEnd(const QDate& d, const QString& dayStart); // one second before the next day's start

// The range of a date preset of the query menu (key in any case, e.g.
// "daycur", "lastweek"); false for a key without a range.
bool RptPresetRange(const QString& key, const QDate& today, const QString& dayStart, QDateTime& start, QDateTime& end);

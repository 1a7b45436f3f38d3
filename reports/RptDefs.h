#pragma once
// The report definitions of the report window: one row of "AnlyList" (or
// its second copy "AnlyListEx") of the system database, the rows of one
// level of the report tree, and the statement text a report runs with the
// values it binds.
#include "core/Result.h"
#include <QList>
#include <QString>
#include <QVariantList>
#include <vector>

namespace db { class Connection; }

// A statement and the values of its "?" placeholders, in order.
struct BoundSql {
    QString text;
    QVariantList params;
    bool IsEmpty() const { return text.trimmed().isEmpty(); }
};

// One report (or report folder) row.
struct AnlyDef {
    bool found = false;
    long ID = 0;
    long ParentID = 0;
    QString Name;
    long GridType = 0;
    QString SqlQuery;
    long tblType = 0;
    long SqlConType = -1;
    long ShowPhoto = 0;
    QString RptFileName;
    QString TblName;
    QString DateCode;
    long BuildType = 0;
    long IsTip = 0;
    long TipDays = 30; // 0 or empty in the row counts as 30
    QString GroupCode;
    QString ChartType = QStringLiteral("0"); // the text of its number
    long ShowXJ = 0;
    long ShowZJ = 0;
};

// One node of the report tree.
struct AnlyNode {
    long ID = 0;
    QString Name;
    bool HasChildren = false;
    long IsTip = 0;
    long IsHide = 0;
};

// Whether the name is one of the two definitions tables; other names are
// refused by every function below (the name is written into the statement).
bool IsAnlyTable(const QString& table);

// The row of report id; def.found false (and Ok) when there is none.
Result LoadAnlyDef(db::Connection& sys, const QString& table, long id, AnlyDef& def);

// The children of parentId in OrderNo order. The top level (parentId 0)
// keeps to idList when it is not empty and is listed without the hidden
// test; the levels below leave out hidden rows unless showHidden. With
// remindOnly only reminder rows (IsTip = 1) on every level.
Result LoadAnlyLevel(db::Connection& sys, const QString& table, long parentId, const QList<long>& idList,
                     bool remindOnly, bool showHidden, std::vector<AnlyNode>& nodes);

// Writes the subtotal ("ShowXJ") or grand-total ("ShowZJ") option of a report.
Result SaveAnlyTotalsOption(db::Connection& sys, const QString& table, long id, const QString& column, int value);

// The templates offered for a report (AnlyDftRptFile by OrderNo): file names.
QStringList LoadAnlyTemplates(db::Connection& sys, long id);

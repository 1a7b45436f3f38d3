#pragma once
// The project commands of the bill finder's approval list: recording an
// approval decision on a listed project document, and allowing the project's
// settlement once every document it requires is agreed.
//
// The decision is written into the document's own record (its table and ID
// as the list row names them) and into its register row of HT_Auth, both in
// one transaction: each update must find its row, or nothing is written and
// the failure is returned. The caller writes the decision into its list row
// only after this succeeded. Values are bound; the table name is taken only
// when it is a plain identifier.
#include "core/Result.h"
#include <QList>
#include <QString>

namespace db { class Connection; }
namespace grid { class GridModel; }

// One decision on one listed document.
struct AuthDecision {
    QString tableName;   // the document's table (the row's TableName)
    long orderID = 0;    // the document's ID in it (the row's OrderID)
    QString authTable = QStringLiteral("HT_Auth");  // the register (the finder's source table)
    long authID = 0;     // the register row (the row's ID)
    QString result;      // the decision text
    QString man;         // who decided
    QString date;        // when (yyyy-MM-dd)
};
Result SaveAuthDecision(db::Connection& c, const AuthDecision& d);

// One row of the project's document list, as the settlement check reads it.
struct SettleRow {
    QString needAuth;    // the row's NeedAuth cell
    QString caption;     // OrderCaption
    QString authResult;  // AuthResult
};
// The rows of the list (NeedAuth, OrderCaption, AuthResult by key).
QList<SettleRow> ReadSettleRows(const grid::GridModel& g);
// The first row that keeps the project from its settlement, in list order:
// a document that needs approval (NeedAuth 1) and is not agreed ("同意"),
// unless it is the one document its kind of project goes without (a
// pipeline project "管线" needs no tank cleaning "罐清洗", every other one no
// pipeline sheet "管线表"). A NeedAuth that is no whole number blocks too.
// Ok when nothing blocks; else the message for the operator.
Result CheckSettlement(const QList<SettleRow>& rows, const QString& projectType);
// Marks the project finished (HTB.WGState "完工"); fails when no project has
// that code.
Result SettleProject(db::Connection& c, const QString& projectCode);

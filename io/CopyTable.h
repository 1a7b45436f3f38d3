#pragma once
// Copying the tables of a browse form (its group table, main table and detail
// tables) between two databases: the open account set and an exchange file
// (io/ExchangeFile.h), in either direction.
//
// The source is only read. Everything written goes to the target in one
// transaction: a failure anywhere (a table missing on the target, a row the
// target refuses, a cancel) takes back every row of every table, and the
// outcome says why.
//
// Export (direction -1): each table of the target is emptied and refilled
// with all rows of the source table as they are, identifiers kept.
//
// Import (direction 1): the rows are appended to the target under new
// identifiers, taken from the target (GetNewIDs) one per row in the order of
// the source identifiers, and the references inside the set follow them in
// memory: a group row's ParentID and a main row's GroupID take the new group
// identifiers (and so do the identifiers of a group's path RelKey, ",1,4"), a main row's ParentID the new main identifiers, a detail row's
// ObjID the new main identifiers (a detail row whose ObjID names no main row
// of the source is left out and counted). A reference to a row outside the
// imported set (a ParentID of 0, a GroupID when no group table is imported)
// stays as it is. A detail table the source does not hold is passed over and
// named in the outcome.
//
// Fields are matched by name (case-insensitive); fields only one side has are
// passed over. Every value is bound.
#include "core/Result.h"
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }
namespace rt { class Feedback; }

// The tables of a browse form.
struct CopyTableSet {
    QString group;       // empty: no group table
    QString main;
    QStringList details; // the detail tables, ObjID pointing to the main rows

    // From the browse form's list of detail tables, "A|B|C": empty names,
    // the main and the group table (a tab that shows the record itself) and
    // a table named twice are left out.
    static CopyTableSet Of(const QString& group, const QString& main, const QString& detailList);
};

// What a copy did, table by table.
struct CopiedTable {
    QString table;
    int rows = 0;      // rows written
    int leftOut = 0;   // detail rows without their main row (import only)
    bool missing = false; // not in the source: passed over
};

struct CopyTableOutcome {
    Result result;
    QList<CopiedTable> tables;

    int Rows(const QString& table) const;
    int TotalRows() const;
    // One line per table for the operator: "客户分组：3 条" …, the tables
    // passed over and the rows left out named.
    QString Summary() const;
};

// The whole set in one transaction of target; direction -1 exports, 1 imports.
CopyTableOutcome CopyTables(int direction, db::Connection& source, db::Connection& target, const CopyTableSet& set,
                            rt::Feedback* feedback = nullptr);

// One table with its detail tables ("A|B", may be empty): CopyTables of a set
// without a group table.
CopyTableOutcome CopyTable(int direction, db::Connection& source, db::Connection& target, const QString& table,
                           const QString& detailList, rt::Feedback* feedback = nullptr);

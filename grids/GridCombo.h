#pragma once
// Value lists of grid columns and the batch edit of one column over the
// selected rows.
//
// Value-list text is the grid's list syntax: items separated by "|", an item
// "#code;caption" shows the caption and stores the code, a list that begins
// with "|" lets the operator type a value that is not in the list.
//
// The batch edit asks for the column and the value in the common input
// dialog (batch-edit mode), reached through an installable service so that
// the engine runs headless; until one is installed the dialog is reported as
// not built and nothing changes.
#include "core/Result.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace grid { class GridModel; }

// The entry appended for the bill form's own edit command.
inline const QString kComboEditEntry = QStringLiteral("|      编辑...|");

// Gives every column from FixedCols on the value list its key calls for: a
// fixed list for a few known keys (sex, checkflag, useflag, zzstate, ygstyle,
// htsftype, htsftypeex, state, jhtype, jhstate), or the classification list of
// the key (olddepartment and newdepartment take "department", idclass takes
// "certtype"), which wins over a fixed one and is built once and kept in the
// lookup-list cache. clcode, customer and vender are left alone, as is a
// column for which no list is found. A list gets a leading "|" (free typing);
// a list of nothing but "|" gives none; editEntry appends kComboEditEntry.
// A failure is written to the error log ("InitGridComboList"); the columns
// before it keep their lists.
void InitGridComboList(grid::GridModel* g, int gridType, bool editEntry);

// What the batch-edit dialog is given and gives back.
struct BatchEditRequest {
    int gridType = 0;     // the grid's type (its Tag); the last choice is kept per type
    QString groupTable;   // the table whose rows give the values of GroupID (may be empty)
    QStringList fields;   // "key|caption" per column, in column order
};
struct BatchEditAnswer {
    bool confirmed = false;
    QString field;        // the chosen column key
    QString text;         // the value box's text
    int index = -1;       // the chosen entry of the value box (-1: typed)
    int itemData = 0;     // that entry's code
};
using BatchEditDialog = std::function<BatchEditAnswer(const BatchEditRequest& request)>;
// Installs the dialog; returns the one before.
BatchEditDialog SetBatchEditDialog(BatchEditDialog dialog);

// The keys whose chosen entry stores its code, not its caption: htsftype,
// groupid, objid, mtltype, colorgroupid, sizegroupid, permid.
bool IsCodedBatchField(const QString& key);

// The batch-edit items of the grid: key + "|" + the caption in the last
// fixed row, for every column from FixedCols on, hidden ones included.
QStringList BatchEditFields(const grid::GridModel* g);

// Batch edit of the selected rows against the table: after the operator
// confirmed a column and a value, writes the value into the field of every
// selected row (by its ID column) in one transaction, the value bound: the
// leading number of the value for a numeric field, else the text; a coded
// field stores the code of the chosen entry, and so does a numeric field
// given an entry whose caption is no number (CheckFlag "已审核" stores 1).
// Totals rows are not edited. Only when every row was written do the cells
// of the column get the text. A failure (a field the table lacks, a failing
// statement, a row whose ID names no record) writes nothing, leaves the grid
// as it was, is written to the error log ("GridBatchEdit") and told to the
// operator. Cancelling is ok and changes nothing.
Result GridBatchEdit(grid::GridModel* g, const QString& table, const QString& groupTable);

// Batch edit of a bill's goods lines, in memory only: the cells of the chosen
// column in every selected row (totals rows left out) get the value and each
// row's goods line is read back from its row. A column the grid lacks is a failure, logged
// ("GridBatchEditMtl"), before any row changed.
Result GridBatchEditMtl(grid::GridModel* g, int gridType);

#pragma once
// Re-coding of master records: new codes for chosen rows of a table, all in
// one transaction on the given connection. A failure writes nothing and
// comes back with the reason the operator is shown.
//
// The rules:
//   0  the code field (Code or BarCode) := prefix + a serial number, padded
//      with leading zeros to the width (a longer number keeps its digits,
//      width 0 gives the plain number), counting from the start number in
//      the order of the IDs given;
//   1  Code := CodeEx, with "_" + ID appended when asked;
//   2  CodeEx := Code, with "_" + ID appended when asked.
// With onlyEmpty only the records whose code field is empty (or blanks) are
// re-coded; the others keep their values and take no number.
//
// A new Code or BarCode is unique against every row of the table, and a new
// Code is none that the uses below name (the history of a record deleted
// before); codes compare as the database compares them, without letter case
// (every letter on the server, the ASCII letters in the file), here and for
// the uses. Rule 0 passes over the numbers whose code is taken that way;
// rules 1 and 2 refuse the run, naming the code. Codes may change places
// within one run (A to B and B to A).
//
// Uses: columns of other tables that name the records by their Code. Rows
// of a use that follows take the new code together with the record; a code
// named by a use that does not follow stays as it is, so the run is refused
// when it would change such a code. Tables or columns the set lacks are
// passed over. Uses apply only where the run writes Code.
//
// Table, field and use names come from the program's definitions, never from
// the operator; a name that is no plain identifier fails without a statement.
// Values are bound.
#include "core/Result.h"
#include <QList>
#include <QString>

namespace db { class Connection; }

// A column of another table that names the records by their code.
struct CodeUse {
    QString table;
    QString column;
    bool follows = false; // true: its rows take the new code; false: a code named there is kept
};

struct ReCodeOptions {
    int rule = 0;           // 0 prefix and number, 1 Code := CodeEx, 2 CodeEx := Code
    QString prefix;         // rule 0
    int width = 6;          // rule 0: digits of the number (0: as it is)
    qint64 startNo = 1;     // rule 0: the first number
    bool appendId = false;  // rules 1 and 2: "_" + ID appended
    bool onlyEmpty = false; // only the records whose code field is empty
    QList<CodeUse> uses;    // where the table's codes are named
};

// One record that took a new value.
struct ReCodeChange {
    long id = 0;
    QString field;    // the field written: the code field, Code or CodeEx
    QString oldValue; // of that field, before the run
    QString newValue;
    QString oldCode;  // the record's Code before the run (empty when the table has none)
};

struct ReCodeOutcome {
    QList<ReCodeChange> changes; // in the order of the IDs given
    QList<long> passedOver;      // kept by onlyEmpty
    QList<long> unchanged;       // the new value equals the old one
    QList<long> missing;         // no row has the ID (deleted meanwhile)
};

// The value rule 0 gives the number n: prefix + n padded to width digits.
QString ReCodeNumbered(const QString& prefix, qint64 n, int width);

// Re-codes the records of table whose IDs are given, in that order (an ID
// given twice counts once). codeField is the field rule 0 writes and the
// empty-code choice tests: "Code" or "BarCode".
Result ReCodeRecords(db::Connection& c, const QString& table, const QString& codeField, const QList<long>& ids,
                     const ReCodeOptions& options, ReCodeOutcome* outcome = nullptr);

// The uses of a simple document's codes: the lines of its detail table
// (BillCode) follow their header. Empty for an empty detail table name.
QList<CodeUse> DetailCodeUses(const QString& detailTable);

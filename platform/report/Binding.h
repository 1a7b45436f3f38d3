#pragma once
// Data binding: a template sheet and its data become filled documents, ready
// for the paginator (Printout.h). The rules are written once, in TabFormat.md
// ("Data binding"); in short:
// - "@Field" in a cell names a field of the record of its band: the current
//   detail record in the detail band, elsewhere the document's main record
//   (main/sub) or its first detail record. "@main.Field" always names the
//   main record. Values from records print as they are, never as formulas.
// - The detail band repeats once per detail record. A main/sub binding makes
//   one document per main record (with the sub records linked to it); a
//   single record set makes one document, or one per group when the sheet
//   names a group field.
// - Main/sub documents are padded with blank records to a whole multiple of
//   the minimum records per page.
// - Print parameters go into the cells whose user string names their keys
//   (ApplyParameters), in a copy of the template made for the fill.
#include "platform/db/Recordset.h"
#include "platform/report/Sheet.h"
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace report {

// The rows of a record set, read once. The record set is only read: its
// cursor stays where it was (also at BOF or EOF) and a pending edit stays
// pending, unwritten; the rows show the edit's values as the set does.
struct DataTable {
    QStringList fields;
    QList<QVariantList> rows;

    int FieldIndex(const QString& name) const; // case-insensitive, -1 when absent
    bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }
    QVariant Value(int row, const QString& field) const; // invalid outside or for a blank row
    int Count() const { return int(rows.size()); }
    static DataTable FromRecordset(db::Recordset& rs);
};

struct BoundData {
    enum Kind : int { Nothing = 0, Single = 1, MainSub = 2 };
    int kind = Nothing;
    DataTable main;   // MainSub: the main (header) records
    DataTable sub;    // Single: the records; MainSub: the sub (detail) records
    int minRecordsPerPage = 0; // MainSub: pad each document's records to a whole multiple (0 = none)
};

// Roles of the rows of a filled document.
enum RowRole : int {
    rrHeader = 0,    // fixed header rows: top of every page
    rrTop = 1,       // rows above the details: once, on the first page
    rrDetail = 2,    // detail rows (one unit per record)
    rrSummary = 3,   // rows below the details: once, after the last detail
    rrPreFooter = 4, // below the details of every page
    rrFooter = 5,    // foot of every page
};

struct Document {
    Sheet sheet;              // the filled rows (page functions still formulas)
    QList<int> roles;         // per row (index row-1): RowRole
    QList<int> units;         // per row: the detail unit it belongs to, -1 outside the details
    QList<int> unitRecords;   // per unit: index into records, -1 for a blank (padding) record
    DataTable records;        // the detail records of the document
    QDateTime printTime;
};

struct FilledReport {
    QList<Document> documents;
};

struct FillOptions {
    QDateTime now;            // invalid = rt::Now()
};

// Fills the template with the data. Kind Nothing gives one document of the
// template as it stands (formulas evaluated). Fails with a reason for a sheet
// without rows, a group or link field the data lacks, or a detail band
// outside the sheet; out is then empty.
Outcome Fill(const Sheet& templ, const BoundData& data, FilledReport& out, const FillOptions& options = {});

// Writes print parameters into the sheet given, a copy of the template made
// for one fill (a template that keeps them would save and reprint them; see
// ReportControl::ApplyParameters): for every cell whose user
// string, lower-cased and trimmed, is a key of params, the cell's value
// becomes that parameter; a user string with "|" joins the values of the
// keys it holds (parts not trimmed again, missing keys add nothing) and the
// cell gets the joined text even when it is empty. A single missing key
// leaves the cell alone. Keys are matched exactly, so only lower-case keys
// can match.
void ApplyParameters(Sheet& sheet, const QVariantMap& params);

} // namespace report

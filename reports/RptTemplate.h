#pragma once
// What a report template says about itself and where templates live.
//
// Templates are sheet files (".tab") in the report folder, one sub-folder per
// group of bill types, tables or reports. A template keeps its own data rules
// in reserved cells (rows and columns count from 1):
//
//   numeric user value of (1, 1)  main/sub flag: 1 = a main record set (the
//                                 header) with a sub record set (the lines)
//   numeric user value of (1, 2)  minimum records per page: the lines are
//                                 padded with blank records to a whole
//                                 multiple of it; 0 or less = no padding
//   user string of (1, 1)         data kind: "1000" = built from a grid,
//                                 "1001" or "1003" = nothing is bound,
//                                 anything else (also "") = the record sets
//   numeric user value of (2, 1)  the sheet row of the first grid header row
//                                 of a sheet built from a grid (below 3: 3)
//   user string of any cell       print parameter key(s) joined by "|"
//                                 (RptParms.h, RptUserValue)
#include <QString>

// The report folder: the operator's setting DftPathRpt, by default the
// folder Report under the program folder.
QString RptFolder();
// The template of a group folder and a template name: the report folder +
// "/" + the group folder + "/" + the base name of the name (without folder
// and extension) + ".tab". "\" in the stored group folder and name counts as
// a folder separator; an empty group folder puts the file in the report
// folder itself.
QString RptTemplatePath(const QString& groupFolder, const QString& templateName);
// The same under another report folder.
QString RptTemplatePathIn(const QString& rptFolder, const QString& groupFolder, const QString& templateName);

// Data kinds of the user string of cell (1, 1).
enum class RptDataKind { Records, FromGrid, None };
RptDataKind RptDataKindOf(const QString& userString);

// The sheet row of the first grid header row for the value of cell (2, 1).
int RptGridHeaderRow(double cellValue);

// Blank records that pad count records to a whole multiple of minPerPage
// (0 when minPerPage is 0 or less, or the count is a multiple already).
int RptBlankRecords(int count, int minPerPage);

// A header caption stored twice around a carriage return ("单价\r单价")
// shows once: when the text after the first CR equals the text before it,
// the text before it; otherwise the text unchanged.
QString MergeText(const QString& text);

// The number display of a grid column in a sheet built from it: a style code
// (1 plain number, 4 percent, 5 thousands separators, 8 text) and decimals.
struct RptNumberStyle {
    int code = 8;
    int decimals = 0;
    bool operator==(const RptNumberStyle& o) const { return code == o.code && decimals == o.decimals; }
};
// Whole-number (3) and number (5) columns by their display format (exact
// comparison; an unknown format gives plain with 0 decimals); every other
// data type gives text.
RptNumberStyle RptGridColumnStyle(int dataType, const QString& format);

#pragma once
// The bill types and their print styles as their editor changes them,
// without widgets.
//
// Bill types are the OrderList rows of the system database, one business
// area (BusinessType) at a time, each named by its OrderType (not its ID):
// the editor writes their Caption, PreCode (the bill-number prefix) and
// RptFileName (the default report template, a base name). The print style
// of a bill type is its twelve OrderStyle rows, FieldNo 0 to 11: three body
// rows and one footer row of three title-and-field pairs each (FieldNo =
// 3 × (row − 1) + (pair − 1)); a field is a field name of the bill type
// (OrderField.Name, an "@" before it allowed) and Code its OrderField.Code.
// The style's caption is kept in OrderList.OrderCaption.
//
// Every value goes into the statements bound; a failure gives its reason.
#include "core/Result.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

namespace db { class Connection; }

// Makes the table OrderStyle in a system database that lacks it (one made
// before the print styles were kept).
Result EnsureOrderStyleTable(db::Connection& sys);

// The business areas offered are the designers' (dsg::BusinessAreas in
// designers/DesignProps.h).

// The bill-type list rows of one area, by ID.
struct OrderTypeRow {
    long orderType = 0;
    QString name, caption, preCode, rptFileName;
};
Result ReadOrderTypes(db::Connection& sys, long businessType, QList<OrderTypeRow>& rows);

// Whether the column keyed key of the bill-type list may be edited and is
// written per edit: PreCode, Caption, RptFileName (compared exactly).
bool OrderListColumnEditable(const QString& key);
// Writes text into the column key (one of the editable ones) of the bill
// type's OrderList rows.
Result SetOrderTypeValue(db::Connection& sys, long orderType, const QString& key, const QString& text);

// The base name of a chosen report file: no folder ("/" or "\"), no
// extension. D:\rpt\销售单.tab gives 销售单.
QString ReportBaseName(const QString& path);

// Style positions.
inline constexpr int kStyleRows = 4;
inline constexpr int kStylePairs = 3;
inline constexpr int kStyleCells = kStyleRows * kStylePairs;
inline int StyleFieldNo(int row, int pair) { return 3 * (row - 1) + (pair - 1); } // row 1..4, pair 1..3

// One title-and-field pair.
struct StyleCell {
    QString title, field;
};

// The style of a bill type as the editor shows it.
struct OrderStyleData {
    bool found = false;               // the bill type has an OrderList row
    QString caption;                  // its Caption (what the caption box shows)
    QVector<StyleCell> cells;         // kStyleCells pairs by FieldNo
};
// Reads the bill type's Caption and its OrderStyle rows; rows whose FieldNo
// lies outside 0 to 11 are passed over. A bill type without an OrderList row
// reads found = false, nothing else.
Result ReadOrderStyle(db::Connection& sys, long orderType, OrderStyleData& out);

// The code of a field named in a style cell (one leading "@" removed):
// OrderField.Code of the bill type's row of that name; a Null value when the
// bill type has no such field (or the text is empty).
QVariant OrderFieldCode(db::Connection& sys, long orderType, const QString& fieldText);

// Saves the style of the bill type in one transaction: caption into
// OrderCaption, then its OrderStyle rows replaced by the twelve pairs of
// cells (missing pairs empty), each with the code of its field. A bill type
// without an OrderList row, or a refused statement, fails and leaves
// OrderList and OrderStyle as they were.
Result SaveOrderStyle(db::Connection& sys, long orderType, const QString& caption, const QVector<StyleCell>& cells);

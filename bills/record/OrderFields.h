#pragma once
// The bill header's field table: one row per field of clsOrder, walked by
// the copy (clsOrder::Clone), the record sets (clsOrder::Serial, by column
// name) and the header controls of the bill form (OrderControls.h, by the
// controls' field names). Forms that show a bill header bind to the same rows.
//
// How to use it:
//   - OrderFields() is the whole table; iterate it for every field.
//   - OrderFieldByKey("TotalSumHK") finds a row by its key in any letter case
//     (a header control's field name); OrderFieldLoading("reamrk") and
//     OrderFieldStoring("remark") find the row that loads or stores a
//     record-set column. Each gives null for a name the table does not hold.
//     The look-ups are hashes built once, on first use.
//   - A row's get gives the field's value (a QString, a long as int, a double
//     or a bool, by its kind: goods/line/FieldKind.h); set takes a value (a
//     text reads by the kind).
//
// A key in lower case is the record-set column and the control field name.
// A row's load and store carry its own readings: a plain text, the leading
// number of a text, a whole number (halves to even), or a strict reading that
// refuses a text that is no number (Serial then keeps the member). A column
// no row loads or stores belongs to the header's extensions (OrderCompanion);
// a control no row shows or reads, too.
#include "bills/record/clsOrder.h"
#include "goods/line/FieldKind.h"

#include <QString>
#include <QVariant>
#include <vector>

// How a header control shows the field (OrderToControls).
enum class HeaderShow : quint8 {
    Offer,   // not the transfer's: offered to the header's extensions
    Skip,    // the transfer's, and nothing to show
    Text,    // the control's text: the value as text (a number in the general number text)
    BoxText, // as Text, into a text box only
    Code,    // the combo entry whose item data is the value
    Caption, // the combo entry whose caption is the value
    Date,    // the date picker's value; an empty date leaves it
    Own,     // a rule of the transfer's own
};

// How a header control is read back into the field (SerialOrderControlsSave).
enum class HeaderRead : quint8 {
    Offer,   // not the transfer's: offered to the header's extensions
    Skip,    // the transfer's, and never read back
    Text,    // the control's text
    Leading, // the number the text begins with
    Strict,  // the text as a number; no number keeps the member
    Rounded, // the text as a whole number
    Date,    // the date picker's date; none keeps the member
    Own,     // a rule of the transfer's own (refusals, look-ups)
};

struct OrderField {
    const char* key = nullptr;
    FieldKind kind = FieldKind::Text;
    QVariant (*get)(clsOrder&) = nullptr; // may settle the record first (YHMoney)
    void (*set)(clsOrder&, const QVariant&) = nullptr;
    void (*copy)(const clsOrder& from, clsOrder& to) = nullptr; // null: Clone leaves it
    void (*load)(clsOrder&, const QString& text) = nullptr;     // null: never loaded
    QVariant (*store)(clsOrder&) = nullptr;                      // null: never stored; an invalid value keeps the column
    const char* loadAlso = nullptr;                              // a second column it loads from
    HeaderShow show = HeaderShow::Offer;
    HeaderRead read = HeaderRead::Offer;
    bool list = false;                                           // the combo box's list is filled from the field's value list first
    QString name;                                                // the key as a QString
};

const std::vector<OrderField>& OrderFields();
const OrderField* OrderFieldByKey(const QString& key);
const OrderField* OrderFieldLoading(const QString& column);
const OrderField* OrderFieldStoring(const QString& column);

#pragma once
// The goods line's field table: one row per field of clsMtl, and every
// transfer of a goods line walks it instead of naming the fields again: the
// copy (clsMtl::Clone), the record sets (clsMtl::Serial, by column name), the
// grid rows (goods/line/MtlGrid.h: UpdateMtlToGrid, UpdateTailGridByRow,
// UpdateGridRowToMtl, UpdateGridRowToMtlEx) and the cell edits of the bill
// form (by key). Forms that show goods lines bind to the same rows.
//
// How to use it:
//   - MtlFields() is the whole table, in the order the grid write fills a row;
//     iterate it for every field.
//   - MtlFieldByKey("CJPrice") finds a row by its key, letter case exact (a
//     grid column key); MtlFieldByColumn("cjprice") by a record-set column,
//     any letter case. Both give null for a name the table does not hold.
//     The look-ups are hashes built once, on first use.
//   - MtlPassFields(pass) gives the rows of one ordered transfer in the order
//     it runs them (see MtlPass).
//   - A row's get gives the field's value (a QString, an int or a double by
//     its kind, see goods/line/FieldKind.h); set takes a value: a text reads
//     by the kind (the leading number of a text for the numbers), a number is
//     taken as it is. set goes through the record's property functions where
//     the field has one, so the record's rules follow (SetCJPrice moves the
//     discount, SetUAmount2 the quantity, …); setText is the same from a
//     text. MtlCellText gives a value as a grid cell shows it.
//
// A key is the grid column key; in lower case it is also the record-set
// column. Two keys may name one member (Code and CLCode, Name and CLName).
// A row that is only computed (the sums, PerJS) has no set; a row that is
// only typed (UPrice2) has no get. The one row without a key is the step of
// the grid reads that gives the line the row index as its number.
#include "goods/line/FieldKind.h"
#include "goods/line/clsMtl.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

// What a Serial load remembers from one column to the next: a "clcode"
// column, once loaded, wins over a "code" column.
struct MtlLoadState {
    bool clCodeLoaded = false;
    double dealPrice = 0;         // the stored deal price (CJPrice), when loaded
    bool dealPriceLoaded = false;
};

// The transfers a row takes part in that need no order of their own.
enum MtlUse : quint8 {
    MtlLoads = 1,        // Serial loads the column
    MtlStores = 2,       // Serial stores the column
    MtlGridWrites = 4,   // UpdateMtlToGrid writes the cell
    MtlListUnchecked = 8 // the goods list read takes the cell without looking for the column first
};

// The ordered transfers: a row with a step number above 0 takes part, the
// steps run from the lowest number.
enum class MtlPass {
    Tail,     // UpdateTailGridByRow: the computed cells
    GridRead, // UpdateGridRowToMtl
    ListRead, // UpdateGridRowToMtlEx
    Clone,    // clsMtl::Clone: step 1 for the plain fields (any order), then the
              // property fields whose setters depend on each other
};

// Rounding of a row in the computed cells: none, or the places of the money
// setting (ParmSet().MoneyLen); any other value from 0 up is the places.
constexpr qint8 MtlNoRounding = -1;
constexpr qint8 MtlMoneyPlaces = -2;

struct MtlField {
    const char* key = nullptr;
    FieldKind kind = FieldKind::Text;
    QVariant (*get)(clsMtl&) = nullptr;
    void (*set)(clsMtl&, const QVariant&) = nullptr;
    void (*setText)(clsMtl&, const QString&) = nullptr; // set from a text, without a QVariant
    // A field that holds a number: set from the number itself, which is what
    // setText does with the leading number of its text (rt::Val). Null for
    // the fields that hold a text.
    void (*setNumber)(clsMtl&, double) = nullptr;
    void (*copy)(const clsMtl& from, clsMtl& to) = nullptr;
    // The cell text of the field, MtlCellText(kind, get), without the
    // QVariant between; null where the text goes through get.
    QString (*cellText)(clsMtl&, FieldKind) = nullptr;
    // A plain member, read, written and copied as it is: its name in the
    // record, and what it holds (MtlMemberText, Whole, Number); null and 0
    // for the rows with rules of their own.
    const char* plain = nullptr;
    quint8 memberType = 0;
    quint8 uses = 0;        // MtlUse flags
    quint8 tail = 0;        // step numbers of the MtlPass transfers
    quint8 read = 0;
    quint8 list = 0;
    quint8 clone = 0;
    qint8 round = MtlNoRounding;
    // Where a transfer differs from get and set:
    void (*load)(clsMtl&, const QString& text, MtlLoadState&) = nullptr; // Serial load
    void (*loadNumber)(clsMtl&, double value, MtlLoadState&) = nullptr;  // Serial load of a number (rt::Val of the text)
    QVariant (*store)(clsMtl&) = nullptr;                                  // Serial store
    void (*readCell)(clsMtl&, const QString& text, int row) = nullptr;    // the grid reads
    QVariant (*tailValue)(clsMtl&) = nullptr;                              // the computed cells
    QString name;           // the key as a QString (empty for the row-index step)

    bool Has(MtlUse u) const { return (uses & u) != 0; }
};

// What a plain member holds.
enum MtlMemberType : quint8 { MtlMemberText = 1, MtlMemberWhole = 2, MtlMemberNumber = 3 };

const std::vector<MtlField>& MtlFields();
const MtlField* MtlFieldByKey(const QString& key);
const MtlField* MtlFieldByColumn(const QString& column);
const std::vector<const MtlField*>& MtlPassFields(MtlPass pass);
// Copies the fields of the copy pass from one line to another, in its order.
void MtlCopyFields(const clsMtl& from, clsMtl& to);

// The value rounded as the row's computed cell is (MtlMoneyPlaces reads the
// setting at each call).
double MtlRounded(const MtlField& f, double value);
// The value a store writes into the field's column: a computed amount that
// the money setting rounds as its cell shows it, other money to the
// database's money scale, prices to its price scale (core/Money.h), any
// other value as it is.
QVariant MtlStoredValue(const MtlField& f, const QVariant& value);
// A value as a cell shows it: a whole number in digits, a floating number in
// the general number text, a text as it is.
QString MtlCellText(FieldKind kind, const QVariant& value);
// The same of a member's value, as MtlCellText(kind, QVariant(value)) gives it.
QString MtlCellText(FieldKind kind, const QString& value);
QString MtlCellText(FieldKind kind, int value);
QString MtlCellText(FieldKind kind, double value);
// QString::number of a whole number and rt::NumText of a number, made
// without the general formatting where they can be.
QString MtlWholeText(qint64 value);
QString MtlNumberText(double value);
// The text of the row's field as a grid cell shows it (MtlCellText of get).
QString MtlFieldText(const MtlField& f, clsMtl& line);

// Whether a Serial load of the row's column sets its member from that value
// alone and as it is: a plain member holding what its kind shows (a text, a
// whole number, a floating number), without a load rule of its own.
bool MtlLoadsPlain(const MtlField& f);
// For such a row: the cell text it shows after a load of the value (Serial,
// then MtlFieldText), and the number it then holds; both raise where the
// load does (a whole number out of range, a number text past the range).
QString MtlLoadedText(const MtlField& f, const QVariant& value);
double MtlLoadedNumber(const MtlField& f, const QVariant& value);

// The date a text names, as rt::CDate reads it; none for a text that names
// no date (rt::IsDate false). Each text is read once a thread (the texts a
// save meets repeat: a bill's lines share their dates), up to some
// thousands of texts.
std::optional<QDateTime> MtlDateOfText(const QString& text);

// A record-set value as a Serial load takes it: the text rt::CStr gives of
// it, and the number rt::Val reads in that text, without the text between
// where the value is a number.
QString MtlValueText(const QVariant& value);
double MtlValueNumber(const QVariant& value);

/*
 * Describes the fields of a goods line (clsMtl) as rows of one table and turns their values
 * between record, stored value, grid cell and text. The table is built on first use inside a
 * static Index, which also keeps lookups by key and by column name and one ordered field list per
 * pass; after that it is only read, and the pointers handed out stay valid while the program runs.
 * The value functions below the table pick their path by field kind, member type and variant type.
 * Their hand-made number and date texts are short cuts that must give the same result as the rt
 * functions they stand in for.
 */
#include "goods/line/MtlFields.h"

#include "core/Money.h"
#include "core/SysParm.h"
#include "platform/runtime/Decimals.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>

namespace {

using K = FieldKind;

// The number a value holds: the leading number of a text, else the value itself.
double number(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return rt::Val(v.toString());
    return v.toDouble();
}

// Rounds to a 32-bit whole number, halves to the even neighbour; overflow outside the range.
qint32 roundWhole(double v)
{
    // Rounding comes before the range test, so 2147483647.4 still fits while 2147483647.5 goes to
    // the even 2147483648 and overflows. In the same way 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(v); // the default rounding mode rounds halves to even
    // The finite test is needed on its own: both comparisons are false for a NaN, and converting
    // one to qint32 is undefined.
    if (!std::isfinite(r) || r > std::numeric_limits<qint32>::max() || r < std::numeric_limits<qint32>::min())
        rt::Raise(rt::errOverflow);
    return qint32(r);
}

qint32 whole(const QVariant& v) { return roundWhole(number(v)); }

// The assign and assignText overloads let the MEMBER macro use one expression for each member; the
// member's type picks the conversion at compile time. An int member rounds and can raise an
// overflow, a double takes the leading number, and a QString takes the text unchanged.
void assign(QString& member, const QVariant& v) { member = v.toString(); }
void assign(int& member, const QVariant& v) { member = whole(v); }
void assign(double& member, const QVariant& v) { member = number(v); }
void assignText(QString& member, const QString& t) { member = t; }
void assignText(int& member, const QString& t) { member = roundWhole(rt::Val(t)); }
void assignText(double& member, const QString& t) { member = rt::Val(t); }

QString nowText() { return rt::CStr(rt::Now()); }
bool isDateText(const QString& t) { return MtlDateOfText(t).has_value(); }
// Built at midnight so that the text carries the date alone. XQDate stores this when it is empty,
// where XFDate stores the full moment from nowText.
QString todayText() { return rt::CStr(QDateTime(rt::Now().date(), QTime(0, 0))); }
// An empty date becomes a null variant, not an empty text. Any other text is passed on as it
// stands, with no test that it reads as a date.
QVariant dateOrNull(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// Used by numberSetter for values that are numbers already, which saves the way through a variant
// or a text. The int overload keeps the rounding and the overflow of the other paths.
void assignNumber(int& member, double v) { member = roundWhole(v); }
void assignNumber(double& member, double v) { member = v; }

// The number setter of a member that holds a number; null for a text.
template <auto Member>
constexpr void (*numberSetter())(clsMtl&, double)
{
    using T = std::remove_reference_t<decltype(std::declval<clsMtl&>().*Member)>;
    // A text member gets no number setter, so setNumber must be tested for null before it is
    // called.
    if constexpr (std::is_same_v<T, QString>)
        return nullptr;
    else
        return [](clsMtl& m, double v) { assignNumber(m.*Member, v); };
}

// What a member holds, as MtlMemberType.
template <auto Member>
constexpr quint8 memberTypeOf()
{
    using T = std::remove_reference_t<decltype(std::declval<clsMtl&>().*Member)>;
    // The type is taken from the member itself, so a member changed from int to double in clsMtl
    // changes its row too. MtlLoadsPlain compares this type with the declared kind.
    if constexpr (std::is_same_v<T, QString>)
        return MtlMemberText;
    else if constexpr (std::is_same_v<T, int>)
        return MtlMemberWhole;
    else if constexpr (std::is_same_v<T, double>)
        return MtlMemberNumber;
    else
        return 0;
}

// A plain member: read, written and copied as it is.
#define MEMBER(member)                                                  \
    .get = [](clsMtl& m) -> QVariant { return QVariant(m.member); },    \
    .set = [](clsMtl& m, const QVariant& v) { assign(m.member, v); },   \
    .setText = [](clsMtl& m, const QString& t) { assignText(m.member, t); }, \
    .setNumber = numberSetter<&clsMtl::member>(),                      \
    .copy = [](const clsMtl& f, clsMtl& t) { t.member = f.member; },    \
    .cellText = [](clsMtl& m, FieldKind k) { return MtlCellText(k, m.member); }, \
    .plain = #member, .memberType = memberTypeOf<&clsMtl::member>()

// A number behind the record's property functions.
#define PROP(getter, setter)                                            \
    .get = [](clsMtl& m) -> QVariant { return QVariant(m.getter()); },  \
    .set = [](clsMtl& m, const QVariant& v) { m.setter(number(v)); },   \
    .setText = [](clsMtl& m, const QString& t) { m.setter(rt::Val(t)); }, \
    .setNumber = [](clsMtl& m, double v) { m.setter(v); },              \
    .copy = [](const clsMtl& f, clsMtl& t) { t.setter(f.getter()); },   \
    .cellText = [](clsMtl& m, FieldKind k) { return MtlCellText(k, m.getter()); }

// A figure the record computes: read only.
#define SUM(getter) .get = [](clsMtl& m) -> QVariant { return QVariant(m.getter()); }

// Short names for the bits of uses, joined with | in the rows below. A field missing from one use
// can still have a place in a pass: Cess has no W, yet it has a read step.
constexpr quint8 L = MtlLoads;
constexpr quint8 S = MtlStores;
constexpr quint8 W = MtlGridWrites;
constexpr quint8 U = MtlListUnchecked;

// Builds the rows. The numbers tail, read, list and clone are places in the four passes, 0 meaning
// not in that pass, and rows sharing a number run in table order. Plain members are cloned at step
// 1, and the fields written through the record's setters follow at 2 to 9 (FZUnit, UAmount1,
// UAmount2, UPrice1, Amount, Agio, OriginPrice, CJPrice), so a setter runs on a record that
// already has its plain members. Keep that order when adding a row.
std::vector<MtlField> buildTable()
{
    std::vector<MtlField> t = {
        {.key = "ID", .kind = K::Whole, MEMBER(ID), .uses = L | S | W, .read = 1, .clone = 1,
         .readCell = [](clsMtl& m, const QString& text, int) {
             // A blank, zero or negative cell leaves the ID the record already has instead of
             // clearing it.
             if (rt::Val(text) > 0) // an ID cell counts only above 0
                 m.ID = roundWhole(rt::Val(text));
         }},
        {.key = "OrderNo", .kind = K::Whole, MEMBER(OrderNo), .uses = L | S | W, .read = 3, .clone = 1},
        {.key = "Code", .kind = K::Text, MEMBER(Code), .uses = L | S | W | U, .read = 2, .list = 1, .clone = 1,
         .load = [](clsMtl& m, const QString& text, MtlLoadState& s) {
             // The Code and CLCode columns both land in the member Code, and CLCode wins in either
             // order: coming first, it sets the flag that makes this row skip; coming second, it
             // overwrites. The state must therefore start fresh for each record, or a flag left
             // from the one before would drop this record's Code.
             if (!s.clCodeLoaded)
                 m.Code = text;
         }},
        {.key = "CodeEx", .kind = K::Text, MEMBER(CodeEx), .uses = L | S | W, .read = 6, .clone = 1},
        {.key = "BarCode", .kind = K::Text, MEMBER(BarCode), .uses = L | S | W, .read = 7, .clone = 1},
        {.key = "Color", .kind = K::Text, MEMBER(Color), .uses = L | S | W, .read = 8, .clone = 1},
        {.key = "SizeEx", .kind = K::Text, MEMBER(SizeEx), .uses = L | S | W, .read = 9, .clone = 1},
        {.key = "PinPai", .kind = K::Text, MEMBER(PinPai), .uses = L | S | W, .read = 10, .clone = 1},
        {.key = "PiHao", .kind = K::Text, MEMBER(PiHao), .uses = L | S | W, .read = 11, .clone = 1},
        {.key = "FCode", .kind = K::Text, MEMBER(FCode), .uses = L | S | W, .read = 13, .clone = 1},
        {.key = "PosCode", .kind = K::Text, MEMBER(PosCode), .uses = L | S | W, .read = 14, .clone = 1},
        {.key = "EmpMan", .kind = K::Text, MEMBER(EmpMan), .uses = L | S | W, .read = 15, .clone = 1},
        {.key = "MoneyType", .kind = K::Text, MEMBER(MoneyType), .uses = L | S | W, .read = 16, .clone = 1},
        {.key = "SName", .kind = K::Text, MEMBER(sName), .uses = L | S | W, .read = 17},
        {.key = "Name", .kind = K::Text, MEMBER(Name), .uses = L | S | W | U, .read = 18, .list = 2, .clone = 1},
        {.key = "CLCode", .kind = K::Text, MEMBER(Code), .uses = L | S | W, .read = 5,
         .load = [](clsMtl& m, const QString& text, MtlLoadState& s) {
             m.Code = text;
             s.clCodeLoaded = true;
         }},
        {.key = "CLName", .kind = K::Text, MEMBER(Name), .uses = L | S | W, .read = 4},
        // The step that reads no cell: the line's number is the row index.
        {.uses = 0, .read = 19, .list = 3, .readCell = [](clsMtl& m, const QString&, int row) { m.OrderNo = row; }},
        {.key = "GroupName", .kind = K::Text, MEMBER(GroupName), .uses = L | S | W, .clone = 1},
        {.key = "ProductArea", .kind = K::Text, MEMBER(ProductArea), .uses = L | S | W | U, .read = 34, .list = 13,
         .clone = 1},
        {.key = "Unit", .kind = K::Text, MEMBER(Unit), .uses = L | S | W | U, .read = 33, .list = 12, .clone = 1},
        {.key = "XHType", .kind = K::Text, MEMBER(XHType), .uses = L | S | W | U, .read = 32, .list = 11, .clone = 1},
        {.key = "MtlType", .kind = K::Flag, MEMBER(MtlType), .uses = L | S | W, .clone = 1},
        {.key = "Amount", .kind = K::Quantity, PROP(Amount, SetAmount), .uses = L | S | W | U, .tail = 1, .read = 27,
         .list = 8, .clone = 6},
        {.key = "AmountExec", .kind = K::Quantity, MEMBER(AmountExec), .uses = L | S | W},
        {.key = "PDAmount", .kind = K::Quantity, MEMBER(PDAmount), .uses = L | S | W},
        // The closing stock a count shows: the counted quantity less the line's.
        {.key = "QMAmount", .kind = K::Quantity,
         .get = [](clsMtl& m) -> QVariant { return QVariant(m.PDAmount - m.Amount()); }, .uses = W},
        {.key = "OriginPrice", .kind = K::Price, PROP(OriginPrice, SetOriginPrice), .uses = L | S | W, .tail = 8,
         .read = 24, .list = 5, .clone = 8},
        {.key = "CJPrice", .kind = K::Price, PROP(CJPrice, SetCJPrice), .uses = L | S | W, .tail = 10, .read = 25,
         .list = 6, .clone = 9,
         .loadNumber = [](clsMtl& m, double value, MtlLoadState& s) {
             // The loaded price is also kept in the state, with a flag beside it, so that a loaded
             // 0 can be told from a record set without this column. The value is noted before the
             // setter runs, so the state holds it exactly as it came.
             s.dealPrice = value;
             s.dealPriceLoaded = true;
             m.SetCJPrice(s.dealPrice);
         }},
        {.key = "RateType", .kind = K::Flag, MEMBER(RateType), .uses = L | S | W, .clone = 1},
        // The tax-inclusive price; a grid read takes its cell as the selling price.
        {.key = "Price", .kind = K::Price, PROP(Price, UpdatePrice), .uses = S | W, .tail = 11, .read = 23,
         .round = 4, .readCell = [](clsMtl& m, const QString& text, int) { m.SalePrice = rt::Val(text); }},
        {.key = "Price1", .kind = K::Price, MEMBER(Price1), .uses = L | S | W, .read = 21, .clone = 1},
        {.key = "Price2", .kind = K::Price, MEMBER(Price2), .uses = L | S | W, .read = 22, .clone = 1},
        {.key = "Agio", .kind = K::Number, PROP(Agio, SetAgio), .uses = L | S | W, .tail = 6, .read = 29, .list = 9,
         .clone = 7},
        {.key = "AgioFlag", .kind = K::Flag, MEMBER(AgioFlag), .uses = L | S | W, .read = 30, .clone = 1},
        {.key = "CostPrice", .kind = K::Price, MEMBER(CostPrice), .uses = L | S | W, .tail = 9, .read = 20, .list = 4,
         .clone = 1},
        {.key = "BuyPrice", .kind = K::Price, MEMBER(BuyPrice), .uses = L | S | W, .clone = 1},
        {.key = "SalePrice", .kind = K::Price, MEMBER(SalePrice), .uses = L | S | W, .clone = 1},
        {.key = "JF", .kind = K::Number, MEMBER(JF), .uses = L | S | W, .read = 31, .list = 10},
        {.key = "Remark", .kind = K::Text, MEMBER(Remark), .uses = L | S | W, .read = 35, .clone = 1},
        {.key = "Memos", .kind = K::Text, MEMBER(Memos), .uses = L | S | W, .read = 36, .clone = 1},
        {.key = "UseDate", .kind = K::Whole, MEMBER(UseDate), .uses = L | S | W, .read = 37, .list = 14, .clone = 1},
        {.key = "XFDate", .kind = K::Date, MEMBER(XFDate), .uses = L | S | W, .clone = 1,
         .store = [](clsMtl& m) -> QVariant {
             // This changes the record: a text that is no date is replaced by the present moment
             // in the line itself, so the line and its stored row agree and a second store gives
             // the same time. RelBillDate below falls back to the present moment too, but leaves
             // the record untouched.
             if (!isDateText(m.XFDate))
                 m.XFDate = nowText();
             return m.XFDate;
         }},
        {.key = "ColorGroupID", .kind = K::Whole, MEMBER(ColorGroupID), .uses = L | S | W, .clone = 1},
        {.key = "SizeGroupID", .kind = K::Whole, MEMBER(SizeGroupID), .uses = L | S | W, .clone = 1},
        {.key = "JS", .kind = K::Number, MEMBER(JS), .uses = L | S | W, .read = 28, .clone = 1},
        // Reading it turns a JS of 0 into 1: written after JS.
        {.key = "PerJS", .kind = K::Quantity, SUM(PerJS), .uses = W},
        {.key = "FZUnit", .kind = K::Text, .get = [](clsMtl& m) -> QVariant { return m.FZUnit(); },
         .set = [](clsMtl& m, const QVariant& v) { m.SetFZUnit(v.toString()); },
         .setText = [](clsMtl& m, const QString& t) { m.SetFZUnit(t); },
         .copy = [](const clsMtl& f, clsMtl& t) { t.SetFZUnit(f.FZUnit()); },
         .cellText = [](clsMtl& m, FieldKind k) { return MtlCellText(k, m.FZUnit()); }, .uses = L | S | W, .clone = 2},
        // The computed cell splits the quantity into its units first.
        {.key = "UBAmount", .kind = K::Quantity, PROP(UBAmount, SetUBAmount), .uses = L | S | W, .tail = 2,
         .tailValue = [](clsMtl& m) -> QVariant {
             // Order matters: the flag is raised, the split is made, and then the result is read.
             // In the tail pass this is step 2, after Amount at 1 and before UAmount1 and UAmount2
             // at 3 and 4, so those two are read after the split.
             m.IsNeedCalcUnit = true;
             m.CalcFJAmount();
             return m.UBAmount();
         }},
        {.key = "UAmount1", .kind = K::Quantity, PROP(UAmount1, SetUAmount1), .uses = L | S | W, .tail = 3, .clone = 3},
        {.key = "UAmount2", .kind = K::Quantity, PROP(UAmount2, SetUAmount2), .uses = L | S | W, .tail = 4, .clone = 4},
        {.key = "CusVal1", .kind = K::Money, MEMBER(CusVal1), .uses = L | S | W, .read = 38, .clone = 1},
        {.key = "CusVal2", .kind = K::Money, MEMBER(CusVal2), .uses = L | S | W, .read = 39, .clone = 1},
        {.key = "CusVal3", .kind = K::Money, MEMBER(CusVal3), .uses = L | S | W, .read = 40, .clone = 1},
        {.key = "CusText1", .kind = K::Text, MEMBER(CusText1), .uses = L | S | W, .read = 41, .clone = 1},
        {.key = "CusText2", .kind = K::Text, MEMBER(CusText2), .uses = L | S | W, .read = 42, .clone = 1},
        {.key = "CusText3", .kind = K::Text, MEMBER(CusText3), .uses = L | S | W, .read = 43, .clone = 1},
        {.key = "CusText4", .kind = K::Text, MEMBER(CusText4), .uses = L | S | W, .read = 44, .clone = 1},
        {.key = "CusText5", .kind = K::Text, MEMBER(CusText5), .uses = L | S | W, .read = 45, .clone = 1},
        {.key = "XQDate", .kind = K::Date, MEMBER(XQDate), .uses = L | S | W, .read = 47, .clone = 1,
         .store = [](clsMtl& m) -> QVariant { return m.XQDate.isEmpty() ? todayText() : m.XQDate; }},
        {.key = "SJJHDate", .kind = K::Date, MEMBER(SJJHDate), .uses = L | S | W, .read = 46, .clone = 1,
         .store = [](clsMtl& m) -> QVariant {
             // Only an empty text is replaced by the fixed early date; the record itself keeps its
             // empty text.
             return m.SJJHDate.isEmpty() ? QStringLiteral("1901-01-01") : m.SJJHDate;
         }},
        {.key = "RelBillCode", .kind = K::Text, MEMBER(RelBillCode), .uses = L | S | W, .clone = 1},
        {.key = "RelBillDate", .kind = K::Date, MEMBER(RelBillDate), .uses = L | S | W,
         .store = [](clsMtl& m) -> QVariant {
             // The two arms give different variant types, the text of the record or a QDateTime,
             // so whoever takes the stored value must accept both.
             return isDateText(m.RelBillDate) ? QVariant(m.RelBillDate) : QVariant(rt::Now());
         }},
        {.key = "RelOrderType", .kind = K::Whole, MEMBER(RelOrderType), .uses = L | S | W},

        // Fields no grid shows.
        {.key = "ObjID", .kind = K::Whole, MEMBER(ObjID), .uses = L | S},
        {.key = "CheckFlag", .kind = K::Flag, MEMBER(CheckFlag), .uses = L | S, .clone = 1},
        {.key = "AuthMan", .kind = K::Text, MEMBER(AuthMan), .uses = L | S},
        {.key = "AuthDate", .kind = K::Date, MEMBER(AuthDate), .uses = L | S,
         .store = [](clsMtl& m) { return dateOrNull(m.AuthDate); }},
        {.key = "BillMan", .kind = K::Text, MEMBER(BillMan), .uses = L | S, .clone = 1},
        {.key = "BillDate", .kind = K::Date, MEMBER(BillDate), .uses = L | S,
         .store = [](clsMtl& m) { return dateOrNull(m.BillDate); }},
        {.key = "RowLevel", .kind = K::Whole, MEMBER(RowLevel), .uses = L | S},
        {.key = "ParentID", .kind = K::Whole, MEMBER(ParentID), .uses = L | S},
        {.key = "IOType", .kind = K::Flag, MEMBER(IOType), .uses = L | S},
        {.key = "ParentCode", .kind = K::Text, MEMBER(ParentCode), .uses = L | S},
        {.key = "SNPre", .kind = K::Text, MEMBER(SNPre), .uses = L | S, .clone = 1},
        // Held as text, stored as the number it begins with.
        {.key = "SNLen", .kind = K::Text, MEMBER(SNLen), .uses = L | S, .clone = 1,
         .store = [](clsMtl& m) -> QVariant { return rt::Val(m.SNLen); }},
        {.key = "GroupID", .kind = K::Whole, MEMBER(GroupID), .uses = L | S},
        {.key = "BillCode", .kind = K::Text, MEMBER(BillCode), .uses = L | S, .clone = 1},
        {.key = "RelLineID", .kind = K::Whole, MEMBER(RelLineID), .uses = L | S, .clone = 1},
        {.key = "CustomerID", .kind = K::Whole, MEMBER(CustomerID), .clone = 1},
        {.key = "Provide", .kind = K::Text, MEMBER(Provide), .uses = L | S, .clone = 1},
        {.key = "UpAmount", .kind = K::Quantity, MEMBER(UpAmount), .uses = L | S, .clone = 1},
        {.key = "DownAmount", .kind = K::Quantity, MEMBER(DownAmount), .uses = L | S, .clone = 1},
        {.key = "Cess", .kind = K::Number, MEMBER(Cess), .uses = L | S, .tail = 7, .read = 26, .list = 7, .clone = 1},
        {.key = "DefaultCK", .kind = K::Text, MEMBER(DefaultCK), .uses = L | S, .clone = 1},
        {.key = "TDFlag", .kind = K::Flag, MEMBER(TDFlag), .uses = L | S, .clone = 1},
        {.key = "IsRoom", .kind = K::Flag, MEMBER(IsRoom), .uses = L | S, .clone = 1},
        {.key = "ExpDate", .kind = K::Date, MEMBER(ExpDate), .uses = L | S, .read = 12,
         .store = [](clsMtl& m) { return isDateText(m.ExpDate) ? QVariant(m.ExpDate) : QVariant(); }},
        // Stock names a warehouse without blanks.
        {.key = "CKName", .kind = K::Text, MEMBER(CKName), .uses = L | S,
         .store = [](clsMtl& m) -> QVariant { return m.CKName.trimmed(); }},
        {.key = "StopJS", .kind = K::Flag, MEMBER(StopJS), .uses = L | S, .clone = 1},
        {.key = "HourJF", .kind = K::Whole, MEMBER(HourJF), .uses = L | S, .clone = 1},
        {.key = "ColorID", .kind = K::Whole, MEMBER(ColorID), .uses = L | S, .clone = 1},
        {.key = "UPrice1", .kind = K::Price, PROP(UPrice1, SetUPrice1), .uses = L | S, .tail = 5, .clone = 5},
        {.key = "UPrice2", .kind = K::Price, .set = [](clsMtl& m, const QVariant& v) { m.SetUPrice2(number(v)); },
         .setText = [](clsMtl& m, const QString& t) { m.SetUPrice2(rt::Val(t)); },
         .setNumber = [](clsMtl& m, double v) { m.SetUPrice2(v); }},
        {.key = "PrintFlag", .kind = K::Flag, MEMBER(PrintFlag), .uses = L | S},
        {.key = "EditFlag", .kind = K::Flag, MEMBER(EditFlag), .uses = L | S, .clone = 1},

        // The sums: computed at each read.
        {.key = "SumCess", .kind = K::Money, SUM(SumCess), .uses = S, .tail = 12, .round = MtlMoneyPlaces},
        {.key = "SumP", .kind = K::Money, SUM(SumP), .uses = S, .tail = 13, .round = MtlMoneyPlaces},
        {.key = "SumJF", .kind = K::Number, SUM(SumJF), .uses = S, .tail = 14},
        {.key = "SumYH", .kind = K::Money, SUM(SumYH), .tail = 15},
        {.key = "SumHK", .kind = K::Money, SUM(SumHK), .tail = 16, .round = MtlMoneyPlaces},
        {.key = "SumPEx", .kind = K::Money, SUM(SumPEx), .uses = S, .tail = 17, .round = MtlMoneyPlaces},
        {.key = "SumLR", .kind = K::Money, SUM(SumLR), .tail = 18},
        {.key = "SumLRRate", .kind = K::Number, SUM(SumLRRate), .tail = 19},
        {.key = "SumCost", .kind = K::Money, SUM(SumCost), .tail = 20},
    };
    // The names are made once here, so lookups and callers need not convert the key again. The row
    // that only sets the line number has no key and keeps an empty name.
    for (MtlField& f : t)
        if (f.key)
            f.name = QString::fromLatin1(f.key);
    return t;
}

#undef MEMBER
#undef PROP
#undef SUM

// The table with its lookups. The hashes and the pass lists hold pointers into the table's own
// storage, so the table must not grow or be reordered after the constructor, and an Index must not
// be copied: the copy's pointers would still lead into the original.
struct Index {
    // Declared first because members are initialised in the order of their declaration; the table
    // is complete before the constructor body takes addresses from it.
    std::vector<MtlField> table = buildTable();
    QHash<QString, const MtlField*> byKey;
    QHash<QString, const MtlField*> byColumn;
    // Indexed by the number of the MtlPass value, so a further pass needs a larger array here and
    // a line of its own in the constructor.
    std::vector<const MtlField*> passes[4];
    // Only the function pointers, so that copying a line walks one compact array and does not
    // visit the wide table rows.
    std::vector<void (*)(const clsMtl&, clsMtl&)> copies; // the copy pass, packed

    Index()
    {
        for (const MtlField& f : table) {
            // The row without a key stays out of both hashes, but the pass lists below still take
            // it.
            if (!f.key)
                continue;
            // Inserting an existing key replaces its entry, so two rows with the same key, or with
            // column names differing only in case, would leave just the later one to be found.
            byKey.insert(f.name, &f);
            // A column spelled as the key, or in lower case, is found without lowering it first.
            byColumn.insert(f.name, &f);
            byColumn.insert(f.name.toLower(), &f);
        }
        // Collects the rows whose step is above 0 and sorts them by it. The sort has to be stable
        // because many rows share a step, as nearly the whole clone pass does with 1, and those
        // must keep their table order.
        const auto ordered = [this](quint8 MtlField::*step) {
            std::vector<const MtlField*> rows;
            for (const MtlField& f : table)
                if (f.*step > 0)
                    rows.push_back(&f);
            std::stable_sort(rows.begin(), rows.end(),
                             [step](const MtlField* a, const MtlField* b) { return a->*step < b->*step; });
            return rows;
        };
        passes[int(MtlPass::Tail)] = ordered(&MtlField::tail);
        // In the grid read OrderNo is step 3 and the row without a key is step 19, so the row
        // index replaces what the OrderNo cell gave. Users of this pass and of the list read must
        // expect a field with no key and no getter.
        passes[int(MtlPass::GridRead)] = ordered(&MtlField::read);
        passes[int(MtlPass::ListRead)] = ordered(&MtlField::list);
        passes[int(MtlPass::Clone)] = ordered(&MtlField::clone);
        // A row with a clone step must have a copy function, since MtlCopyFields calls each entry
        // without a test. Computed rows made by SUM have none and so must stay out of this pass.
        for (const MtlField* f : passes[int(MtlPass::Clone)])
            copies.push_back(f->copy);
    }
};

const Index& index()
{
    // A local static is built once, at the first call, even when several threads arrive together,
    // and being const it can then be read by them without a lock.
    static const Index i;
    return i;
}

} // namespace

const std::vector<MtlField>& MtlFields() { return index().table; }

// Matches the exact spelling of the key and gives null for an unknown one.
const MtlField* MtlFieldByKey(const QString& key) { return index().byKey.value(key); }

const MtlField* MtlFieldByColumn(const QString& column)
{
    const Index& i = index();
    // The first lookup answers a name spelled as the key or all in lower case: "BarCode" and
    // "barcode" are found here, while "BARCODE" needs the second lookup with its lowered copy. An
    // unknown column costs both and gives null.
    if (const MtlField* f = i.byColumn.value(column))
        return f;
    return i.byColumn.value(column.toLower());
}

const std::vector<const MtlField*>& MtlPassFields(MtlPass pass) { return index().passes[int(pass)]; }

// Copies the fields of the clone pass only. Others, such as AmountExec, JF or RelBillDate, keep
// the value the target had, so a target that is not new can end up with a mix of both lines.
void MtlCopyFields(const clsMtl& from, clsMtl& to)
{
    for (const auto copy : index().copies)
        copy(from, to);
}

double MtlRounded(const MtlField& f, double value)
{
    // MtlMoneyPlaces is a marker and not a number of digits, so it is tested before round is used
    // as one. Price, for instance, has a round of 4 and goes to rt::RoundAway with 4 places; a
    // field with any other negative round comes back unchanged.
    if (f.round == MtlMoneyPlaces)
        return RoundMoney(value);
    if (f.round >= 0)
        return rt::RoundAway(value, f.round);
    return value;
}

namespace {

// Whether v is already a number of that many decimals (k / 10^places for a
// whole k well inside the doubles' exact range), which the decimal rounding
// gives back as it is: most stored prices and amounts are.
bool onPlaces(double v, int places)
{
    static constexpr double scale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
    // Keeps the index inside the table. Answering false is harmless, since the caller then does
    // the full rounding.
    if (places < 0 || places >= int(std::size(scale)))
        return false;
    const double k = v * scale[places];
    // With 2 places, 12.25 gives 1225, which is whole and divides back to 12.25, so it passes;
    // 12.125 gives 1212.5 and fails. Dividing back catches a value whose product merely rounded to
    // a whole number. Some values that do have the right places fail as well, such as 1.1, whose
    // product is 110.00000000000001; they only take the slower path. An infinity or a NaN fails
    // the first test.
    return std::fabs(k) < 0x1p50 && k == std::nearbyint(k) && k / scale[places] == v;
}

} // namespace

// Prepares a value for storing: money and prices are rounded to their decimals, while quantities,
// rates, texts and whole numbers pass through unchanged.
QVariant MtlStoredValue(const MtlField& f, const QVariant& value)
{
    if (f.kind != FieldKind::Money && f.kind != FieldKind::Price)
        return value;
    // Only numbers are rounded (a variant of these types is never a null one).
    const int t = value.typeId();
    // A price given as a text, a whole number or a null is returned with its type kept, so a null
    // stays a null and does not become 0.
    if (t != QMetaType::Double && t != QMetaType::Float)
        return value;
    const double v = value.toDouble();
    const bool places = f.round == MtlMoneyPlaces; // the line amount as the grid shows it
    // These digits must match the rounding chosen at the end of the function. If they differed,
    // onPlaces would let a value through that the rounding would still change. Only the marker
    // MtlMoneyPlaces counts here: Price, with its round of 4, is stored at the price scale.
    const int digits = places ? MoneyPlaces() : f.kind == FieldKind::Money ? rt::kMoneyScale : rt::kPriceScale;
    if (v == 0)
        return 0.0; // as the rounding gives it (never -0)
    if (onPlaces(v, digits))
        return v;
    if (places)
        return RoundMoney(v);
    return f.kind == FieldKind::Money ? RoundStoredMoney(v) : RoundPrice(v);
}

// The general form, going through the conversions of QVariant. The overloads for int and double
// below give the same kind of text without building a variant, and the cellText entries of the
// table reach them through the type of the member.
QString MtlCellText(FieldKind kind, const QVariant& value)
{
    if (IsTextKind(kind))
        return value.toString();
    if (IsWholeKind(kind))
        return QString::number(value.toInt());
    return rt::NumText(value.toDouble());
}

namespace {

// QString::number of a whole number, made by hand.
QString wholeText(qint64 v)
{
    // The longest 64-bit number takes 20 characters with its sign, so 24 are enough. std::to_chars
    // writes no closing zero, which is why the length comes from the end pointer.
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return QString::fromLatin1(buf, end - buf);
}

// rt::NumText of a number: the general number text of its 15 significant
// digits. A number whose shortest text has 15 digits or fewer has those as
// its 15 digits; in the range that text shows without an exponent it is
// the shortest plain text, made without the rounding to 15 digits. Any other
// goes through rt::NumText.
QString numberText(double v)
{
    // Zero is left to rt::NumText because std::to_chars would write a negative zero as "-0".
    if (v == 0 || !std::isfinite(v))
        return rt::NumText(v);
    char buf[64];
    const auto sci = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    if (sci.ec != std::errc())
        return rt::NumText(v);
    // Counts the digits before the exponent: 1234.5 is written as "1.2345e+03", which has 5 digits
    // and the exponent 3.
    int digits = 0;
    const char* p = buf;
    for (; p < sci.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            ++digits;
    int exponent = 0;
    // std::from_chars accepts a minus sign but no plus sign, so a plus is stepped over together
    // with the e, while a minus is left to be read.
    if (p >= sci.ptr || std::from_chars(p + (p[1] == '+' ? 2 : 1), sci.ptr, exponent).ec != std::errc())
        return rt::NumText(v);
    // The sum 0.1 + 0.2 has 17 digits in its shortest text and must be rounded to 15, so it goes
    // to rt::NumText. With 15 digits or fewer and an exponent from -4 to 14 the plain form below
    // holds the same digits: 1234.5 comes out as "1234.5".
    if (digits > 15 || exponent < -4 || exponent >= 15)
        return rt::NumText(v);
    const auto fixed = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (fixed.ec != std::errc())
        return rt::NumText(v);
    return QString::fromLatin1(buf, fixed.ptr - buf);
}

} // namespace

QString MtlWholeText(qint64 value) { return wholeText(value); }
QString MtlNumberText(double value) { return numberText(value); }

QString MtlCellText(FieldKind kind, const QString& value)
{
    if (IsTextKind(kind))
        return value;
    // The text is converted by QVariant here and not by rt::Val, so for a number kind a text that
    // is not wholly a number shows as 0.
    return MtlCellText(kind, QVariant(value));
}

QString MtlCellText(FieldKind, int value)
{
    // Every 32-bit whole number shows in its digits, as a number too.
    return wholeText(value);
}

QString MtlCellText(FieldKind kind, double value)
{
    // A whole kind held in a double has to be rounded to an int first, which the variant form
    // does; numberText would show its decimals.
    if (IsTextKind(kind) || IsWholeKind(kind))
        return MtlCellText(kind, QVariant(value));
    return numberText(value);
}

// Uses the direct cellText where the row has one; computed rows such as the sums have none and go
// through get. A field with neither, like UPrice2, must not be passed in. The line is not const
// because some getters change it: reading PerJS can alter JS.
QString MtlFieldText(const MtlField& f, clsMtl& line)
{
    return f.cellText ? f.cellText(line, f.kind) : MtlCellText(f.kind, f.get(line));
}

namespace {

// n as w digits, zeros in front, at out.
void putDigits(QChar* out, int n, int w)
{
    // Fills from the right, so 7 in 2 places becomes "07". A number wider than w would lose its
    // front digits, which is why the caller limits the year to 4 digits.
    for (int i = w - 1; i >= 0; --i, n /= 10)
        out[i] = QChar(u'0' + n % 10);
}

// rt::CStr of a date and time: "yyyy-MM-dd HH:mm:ss", or "yyyy-MM-dd" at
// midnight; made by hand for the years 1 to 9999 (a list can hold a date in
// every row), by rt::CStr otherwise.
QString dateTimeText(const QVariant& value)
{
    // Reads the variant's own storage without a copy, which is valid only when it holds a
    // QDateTime; the switch in MtlValueText sees to that.
    const QDateTime& dt = *static_cast<const QDateTime*>(value.constData());
    const QDate day = dt.date();
    const QTime time = dt.time();
    int y = 0, m = 0, d = 0;
    day.getDate(&y, &m, &d);
    if (!day.isValid() || !time.isValid() || y < 1 || y > 9999)
        return rt::CStr(value);
    const bool midnight = time == QTime(0, 0);
    // The characters start out uninitialised, so each of the 10 or 19 places must be written
    // below. A change of the format has to change this length and the fixed offsets together.
    QString s(midnight ? 10 : 19, Qt::Uninitialized);
    QChar* p = s.data();
    putDigits(p, y, 4);
    p[4] = u'-';
    putDigits(p + 5, m, 2);
    p[7] = u'-';
    putDigits(p + 8, d, 2);
    if (!midnight) {
        p[10] = u' ';
        putDigits(p + 11, time.hour(), 2);
        p[13] = u':';
        putDigits(p + 14, time.minute(), 2);
        p[16] = u':';
        putDigits(p + 17, time.second(), 2);
    }
    return s;
}

} // namespace

QString MtlValueText(const QVariant& value)
{
    // The two commonest cheap cases are taken directly, a text being returned as a shared copy;
    // the rest, nulls included, is left to rt::CStr.
    switch (value.typeId()) {
    case QMetaType::QString:
        return *static_cast<const QString*>(value.constData());
    case QMetaType::QDateTime:
        return dateTimeText(value);
    default:
        return rt::CStr(value);
    }
}

namespace {

// rt::Val(rt::NumText(v)): the number to the 15 significant digits of its
// text, read back. No digits (an infinity, not a number) read as 0; a text
// past the range of a double is an overflow, or 0 below it, as rt::Val
// reads them.
double numberOfDouble(double v)
{
    if (v == 0 || !std::isfinite(v))
        return 0.0;
    // A whole number below 10^15 has at most 15 digits: its text is exact.
    if (std::fabs(v) < 1e15 && v == std::trunc(v))
        return v;
    char buf[64];
    // So is a number whose shortest text has 15 digits or fewer.
    const auto shortest = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    // If this conversion fails or finds more than 15 digits, the number goes on to the rounding
    // below, so the quick exit is taken only when the text would lose nothing.
    if (shortest.ec == std::errc()) {
        int digits = 0;
        for (const char* p = buf; p < shortest.ptr && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9')
                ++digits;
        if (digits <= 15)
            return v;
    }
    // Here the value really changes: 0.30000000000000004 is written as "0.3" and read back as 0.3.
    // A number loaded directly thus equals one loaded through its text.
    const auto text = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    double read = 0;
    const auto res = std::from_chars(buf, text.ptr, read, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Both ends of the range report the same error, and the size of v tells them apart. The
        // largest double, about 1.7976931348623157e308, rounds up at 15 digits to a text no double
        // can hold and overflows; a tiny number gives 0.
        if (std::fabs(v) >= 1)
            rt::Raise(rt::errOverflow);
        return 0.0;
    }
    return read;
}

} // namespace

// Gives what rt::Val would read from the value's text, but takes the common types straight from
// the variant's storage. Each cast must match its case exactly, as nothing else checks the type
// behind the pointer.
double MtlValueNumber(const QVariant& value)
{
    const void* p = value.constData();
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
    case QMetaType::Bool: // the words True and False hold no number
        return 0.0;
    case QMetaType::QString:
        return rt::Val(*static_cast<const QString*>(p));
    case QMetaType::Int:
        return double(*static_cast<const int*>(p));
    case QMetaType::UInt:
        return double(*static_cast<const uint*>(p));
    case QMetaType::LongLong:
        return double(*static_cast<const qlonglong*>(p));
    case QMetaType::ULongLong:
        return double(*static_cast<const qulonglong*>(p));
    case QMetaType::Double:
        // Doubles need the 15-digit step to agree with the text path; the whole-number types above
        // convert directly.
        return numberOfDouble(*static_cast<const double*>(p));
    default:
        return rt::Val(rt::CStr(value));
    }
}

// Tells whether a loaded value may be written straight into the member. That takes a plain member,
// no load function of its own and the loading use: Color qualifies, while Code does not, because
// its load has to watch the CLCode flag.
bool MtlLoadsPlain(const MtlField& f)
{
    if (!f.plain || f.load || f.loadNumber || !f.Has(MtlLoads))
        return false;
    // The declared kind must also agree with the C++ type of the member, so a row that pairs, say,
    // a price kind with an int member is not treated as plain.
    switch (f.memberType) {
    case MtlMemberText: return IsTextKind(f.kind);
    case MtlMemberWhole: return IsWholeKind(f.kind);
    case MtlMemberNumber: return !IsTextKind(f.kind) && !IsWholeKind(f.kind);
    default: return false;
    }
}

double MtlLoadedNumber(const MtlField& f, const QVariant& value)
{
    if (f.memberType == MtlMemberWhole) {
        // Every 32-bit whole number is one already.
        if (value.typeId() == QMetaType::Int)
            return *static_cast<const int*>(value.constData());
        // Rounds and checks the range as assign does, so a value of 2.5 loads as 2 and one beyond
        // 32 bits raises the overflow. The double returned holds any 32-bit whole number exactly.
        return roundWhole(MtlValueNumber(value));
    }
    if (f.memberType == MtlMemberNumber)
        return MtlValueNumber(value);
    // Reached for text members and for fields without a member type, such as those behind property
    // functions: the leading number of the value's text is used.
    return rt::Val(MtlValueText(value));
}

// Gives the text the member would show after loading, not the raw text of the value: 2.5 for a
// whole member gives "2". A whole member can therefore raise an overflow here too.
QString MtlLoadedText(const MtlField& f, const QVariant& value)
{
    switch (f.memberType) {
    case MtlMemberWhole: return wholeText(qint64(MtlLoadedNumber(f, value)));
    case MtlMemberNumber: return numberText(MtlValueNumber(value));
    default: return MtlValueText(value);
    }
}

std::optional<QDateTime> MtlDateOfText(const QString& text)
{
    // Remembers the answers per thread, so no lock is needed. Texts that are no date are kept as
    // well, as an empty optional, which spares repeated tests of blank or wrong cells. A
    // remembered answer stays in use until the store is cleared, even if rt::CDate would by then
    // read the text differently.
    thread_local QHash<QString, std::optional<QDateTime>> read;
    if (const auto it = read.constFind(text); it != read.constEnd())
        return *it;
    std::optional<QDateTime> at;
    if (rt::IsDate(text))
        at = rt::CDate(text);
    // Keeps the store bounded by emptying it whole at 4096 texts, before the new one goes in. The
    // result is returned by value, so clearing cannot disturb an answer already given.
    if (read.size() >= 4096)
        read.clear();
    read.insert(text, at);
    return at;
}

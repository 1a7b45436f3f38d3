/*
 * Turns the members of a bill header into rows of small functions, so that copying, loading,
 * storing and showing a field go through its row rather than through code written per member.
 * Macros generate most of these functions from a member's name, and overloads chosen by the
 * member's type convert between it and a QVariant. The table and three hashes pointing into it sit
 * in one static Index, built at the first call and constant afterwards. The public functions hand
 * out that table or pointers to its rows, which callers share and must not free. The rows'
 * functions keep no state: they work on the clsOrder passed in.
 */
#include "bills/record/OrderFields.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

#include <QDateTime>
#include <QHash>
#include <cmath>
#include <limits>

namespace {

using K = FieldKind;
using Show = HeaderShow;
using Read = HeaderRead;

// Rounds to a 32-bit whole number, halves to the even neighbour.
qint32 roundInt(double v)
{
    // 2.5 gives 2 and 3.5 gives 4. The range is tested on the rounded value, not on v:
    // 2147483647.4 still passes as 2147483647, while 2147483647.5 rounds up to 2147483648 and
    // raises. NaN and infinity stay what they are here and raise too.
    const double r = std::nearbyint(v); // the default rounding mode rounds halves to even
    if (!std::isfinite(r) || r > std::numeric_limits<qint32>::max() || r < std::numeric_limits<qint32>::min())
        rt::Raise(rt::errOverflow);
    // Converting a double outside the qint32 range is undefined in C++, so the test above has to
    // come before this cast.
    return qint32(r);
}

// Midnight replaces the time of day, so two bills dated on the same day get the same text whatever
// the hour.
QString todayText() { return rt::CStr(QDateTime(rt::Now().date(), QTime(0, 0))); }

// The load readings. "strict" raises on an empty or non-numeric text or a
// value that does not fit; Serial then skips the column and the member keeps
// what it had.
double leading(const QString& t) { return rt::Val(t); }
// Reads leniently but can still raise: roundInt refuses a number beyond 32 bits. "2.5" gives 2.
qint32 rounded(const QString& t) { return roundInt(rt::Val(t)); }
double strictDouble(const QString& t) { return rt::CDbl(t); }
qint32 strictLong(const QString& t) { return rt::CLng(t); }

// The discount column holds |TotalSumHK - TotalPrice| to two places. When the
// totals loaded before it give that figure, their own difference is the
// discount: a total above the amount before discount (a negative discount)
// and the places beyond the second come back as stored.
double storedDiscount(const clsOrder& o, double stored)
{
    // Signed on purpose. With a total of 100 and a price of 105 the column holds 5 and diff is -5;
    // rounded without its sign it matches, so -5 comes back. With 100 and 66.667 the column holds
    // 33.33 and the full 33.333 comes back.
    const double diff = o.TotalSumHK - o.TotalPrice;
    if (o.TotalSumHK != 0 && std::isfinite(diff) && std::fabs(rt::Round(std::fabs(diff), 2) - stored) < 1e-9)
        return diff;
    // Reached when the totals do not explain the column: 100 and 90 with a stored 8 keep 8. A zero
    // total also ends here, since the difference would then be just the negated price: 0 and 30
    // with a stored 30 give 30, not -30. The small tolerance above absorbs binary rounding of the
    // two-place figures.
    return stored;
}

// The number a value holds: the leading number of a text, else the value itself.
double number(const QVariant& v)
{
    // Text is taken apart here because QVariant's own conversion gives 0 for a text with anything
    // after the number, where Val keeps the leading part.
    if (v.typeId() == QMetaType::QString)
        return rt::Val(v.toString());
    // An invalid QVariant arrives here as 0, so setting a numeric field from one clears it.
    return v.toDouble();
}

// The assign overloads are picked by the member's type, not by the row's kind, so MEMBER needs no
// type argument.
void assign(QString& member, const QVariant& v) { member = v.toString(); }
// The number is rounded and checked before the assignment, so a value that raises leaves the
// member as it was.
void assign(long& member, const QVariant& v) { member = roundInt(number(v)); }
void assign(double& member, const QVariant& v) { member = number(v); }
// Does not go through number(): Qt reads the texts "", "0" and "false" as false and other text as
// true, so even "0.0" sets the flag.
void assign(bool& member, const QVariant& v) { member = v.toBool(); }

QVariant value(const QString& v) { return v; }
// Narrowed to qint32 so that the variant holds an int on platforms where long has 64 bits as well.
QVariant value(long v) { return QVariant(qint32(v)); }
QVariant value(double v) { return v; }
QVariant value(bool v) { return v; }

// A plain member: read, written and (with CLONED) copied as it is.
#define MEMBER(member)                                                      \
    .get = [](clsOrder& o) { return value(o.member); },                     \
    .set = [](clsOrder& o, const QVariant& v) { assign(o.member, v); }
// Starts with a comma so that it can follow MEMBER directly, or be left out without leaving a
// stray comma; TEXT_FIELD relies on this when it is given no third argument. Designated
// initializers must follow the order of declaration in OrderField, so copy comes after get and set
// and before load.
#define CLONED(member) , .copy = [](const clsOrder& f, clsOrder& t) { t.member = f.member; }

// The column readings and writings.
#define L_TEXT(member) .load = [](clsOrder& o, const QString& t) { o.member = t; }
// For a bool member the rounded number counts as true unless it is 0: "1" and "-1" set it, "0.4"
// rounds to 0 and clears it.
#define L_ROUND(member) .load = [](clsOrder& o, const QString& t) { o.member = rounded(t); }
#define L_LEAD(member) .load = [](clsOrder& o, const QString& t) { o.member = leading(t); }
// The strict reading finishes before the assignment, so when it raises the member has not been
// touched.
#define L_STRL(member) .load = [](clsOrder& o, const QString& t) { o.member = strictLong(t); }
#define L_STRD(member) .load = [](clsOrder& o, const QString& t) { o.member = strictDouble(t); }
// A bool member goes out as the whole number 0 or 1, the form L_ROUND reads back.
#define S_LONG(member) .store = [](clsOrder& o) { return QVariant(qint32(o.member)); }
#define S_DBL(member) .store = [](clsOrder& o) { return QVariant(double(o.member)); }
// An empty text is still a valid value and overwrites the column with an empty one. S_TEXTNE below
// returns an invalid QVariant instead, which leaves the column alone.
#define S_TEXT(member) .store = [](clsOrder& o) { return QVariant(o.member); }
// An empty optional date keeps the stored one.
#define S_TEXTNE(member) \
    .store = [](clsOrder& o) { return o.member.isEmpty() ? QVariant() : QVariant(o.member); }

// A text column shown and read as the control's text.
#define TEXT_FIELD(key_, member, ...) \
    {.key = key_, .kind = K::Text, MEMBER(member) __VA_ARGS__, L_TEXT(member), S_TEXT(member), \
     .show = Show::Text, .read = Read::Text}

// Builds the rows by value and hands them over; no pointer to a row may be taken before the vector
// has reached its final place in Index.
std::vector<OrderField> buildTable()
{
    // What a row leaves out keeps its default: a null function means the step does not apply, and
    // show and read fall back to Offer. Walkers must therefore test copy, load and store before
    // calling them, while get and set are filled in for all rows. SFKDate shares the member JHDate
    // and so has no copy, load or store of its own; setting it changes the delivery date.
    std::vector<OrderField> t = {
        {.key = "ID", .kind = K::Whole, MEMBER(ID) CLONED(ID), L_STRL(ID)},
        // Read with the stored bill, never stored from the record nor given to a bill made from it.
        {.key = "ChangeNo", .kind = K::Whole, MEMBER(ChangeNo), L_ROUND(ChangeNo)},
        {.key = "ObjID", .kind = K::Whole, MEMBER(ObjID) CLONED(ObjID), S_LONG(ObjID)},
        {.key = "Code", .kind = K::Text, MEMBER(Code) CLONED(Code), L_TEXT(Code), S_TEXT(Code), .show = Show::Skip,
         .read = Read::Skip},
        {.key = "OrderType", .kind = K::Whole, .get = [](clsOrder& o) { return QVariant(qint32(o.OrderType())); },
         .set = [](clsOrder& o, const QVariant& v) { o.SetOrderType(roundInt(number(v))); },
         .copy = [](const clsOrder& f, clsOrder& t) { t.SetOrderType(f.OrderType()); },
         .load = [](clsOrder& o, const QString& t) { o.SetOrderType(rounded(t)); },
         .store = [](clsOrder& o) { return QVariant(qint32(o.OrderType())); }},
        TEXT_FIELD("RelBillCode", RelBillCode),
        TEXT_FIELD("InDepartMent", InDepartMent, CLONED(InDepartMent)),
        TEXT_FIELD("OutDepartMent", OutDepartMent, CLONED(OutDepartMent)),
        TEXT_FIELD("CustomerCode", CustomerCode, CLONED(CustomerCode)),
        {.key = "Vender", .kind = K::Text, MEMBER(Vender) CLONED(Vender), L_TEXT(Vender), S_TEXT(Vender),
         .show = Show::Text, .read = Read::Own},
        {.key = "Customer", .kind = K::Text, MEMBER(Customer) CLONED(Customer), L_TEXT(Customer), S_TEXT(Customer),
         .show = Show::Text, .read = Read::Own},
        TEXT_FIELD("LinkMan", LinkMan, CLONED(LinkMan)),
        TEXT_FIELD("LinkCall", LinkCall, CLONED(LinkCall)),
        TEXT_FIELD("CorpAddress", CorpAddress),
        TEXT_FIELD("CorpFax", CorpFax),
        TEXT_FIELD("HeadShip", HeadShip),
        {.key = "DHDate", .kind = K::Date, MEMBER(DHDate) CLONED(DHDate), S_TEXTNE(DHDate), .show = Show::Date,
         .read = Read::Date},
        {.key = "JHDate", .kind = K::Date, MEMBER(JHDate) CLONED(JHDate), L_TEXT(JHDate), S_TEXTNE(JHDate),
         .show = Show::Date, .read = Read::Date},
        // The settlement date control shows the delivery date; its reading belongs to the extensions.
        {.key = "SFKDate", .kind = K::Date, MEMBER(JHDate), .show = Show::Date},
        TEXT_FIELD("JHAddress", JHAddress, CLONED(JHAddress)),
        {.key = "TotalSumHK", .kind = K::Money, MEMBER(TotalSumHK), L_LEAD(TotalSumHK), S_DBL(TotalSumHK),
         .show = Show::Text, .read = Read::Strict},
        {.key = "TotalPrice", .kind = K::Money, MEMBER(TotalPrice) CLONED(TotalPrice), L_LEAD(TotalPrice),
         S_DBL(TotalPrice), .show = Show::Text, .read = Read::Strict},
        // Loaded after the totals it is their difference (see storedDiscount).
        {.key = "YHMoney", .kind = K::Money, .get = [](clsOrder& o) { return QVariant(o.YHMoney()); },
         .set = [](clsOrder& o, const QVariant& v) { o.SetYHMoney(number(v)); },
         .load = [](clsOrder& o, const QString& t) { o.SetYHMoney(storedDiscount(o, leading(t))); },
         .store = [](clsOrder& o) { return QVariant(o.YHMoney()); }, .show = Show::Text, .read = Read::Own},
        {.key = "YUSFK", .kind = K::Money, MEMBER(YUSFK) CLONED(YUSFK), L_LEAD(YUSFK), S_DBL(YUSFK),
         .show = Show::Text, .read = Read::Leading},
        {.key = "RealSFMoney", .kind = K::Money, MEMBER(RealSFMoney) CLONED(RealSFMoney), L_LEAD(RealSFMoney),
         S_DBL(RealSFMoney), .show = Show::BoxText, .read = Read::Leading},
        {.key = "FlagE", .kind = K::Flag, MEMBER(FlagE), L_ROUND(FlagE), S_LONG(FlagE)},
        {.key = "JSTypeEx", .kind = K::Text, MEMBER(JSTypeEx) CLONED(JSTypeEx), S_TEXT(JSTypeEx)},
        {.key = "YSFMoney", .kind = K::Money, MEMBER(YSFMoney), L_LEAD(YSFMoney), S_DBL(YSFMoney)},
        {.key = "YTMoney", .kind = K::Money, MEMBER(YTMoney), L_LEAD(YTMoney), S_DBL(YTMoney)},
        {.key = "EmpCode", .kind = K::Text, MEMBER(EmpCode) CLONED(EmpCode), L_TEXT(EmpCode), S_TEXT(EmpCode),
         .show = Show::Text},
        {.key = "EmpMan", .kind = K::Text, MEMBER(EmpMan) CLONED(EmpMan), L_TEXT(EmpMan), S_TEXT(EmpMan),
         .show = Show::Text, .read = Read::Own},
        TEXT_FIELD("BGMan", BGMan, CLONED(BGMan)),
        TEXT_FIELD("YSMan", YSMan, CLONED(YSMan)),
        {.key = "CheckFlag", .kind = K::Flag, MEMBER(CheckFlag), L_ROUND(CheckFlag), S_LONG(CheckFlag)},
        TEXT_FIELD("OldCode", OldCode, CLONED(OldCode)),
        TEXT_FIELD("CheckCode", CheckCode, CLONED(CheckCode)),
        TEXT_FIELD("MoneyType", MoneyType, CLONED(MoneyType)),
        {.key = "FlagY", .kind = K::Flag, MEMBER(FlagY), L_ROUND(FlagY), S_LONG(FlagY)},
        {.key = "FlagF", .kind = K::Flag, MEMBER(FlagF) CLONED(FlagF), L_ROUND(FlagF), S_LONG(FlagF)},
        TEXT_FIELD("DDState", DDState),
        // "reamrk": the column as older account sets spell it.
        {.key = "Remark", .kind = K::Text, MEMBER(Remark) CLONED(Remark), L_TEXT(Remark), S_TEXT(Remark),
         .loadAlso = "reamrk", .show = Show::Text, .read = Read::Text},
        {.key = "OrderCaption", .kind = K::Text, MEMBER(OrderCaption) CLONED(OrderCaption), L_TEXT(OrderCaption),
         S_TEXT(OrderCaption)},
        TEXT_FIELD("SHType", SHType, CLONED(SHType)),
        {.key = "JHQX", .kind = K::Whole, MEMBER(JHQX) CLONED(JHQX), L_STRL(JHQX), S_LONG(JHQX)},
        {.key = "InCK", .kind = K::Text, MEMBER(InCK) CLONED(InCK), L_TEXT(InCK), S_TEXT(InCK), .show = Show::Own,
         .read = Read::Own},
        TEXT_FIELD("Branch", Branch),
        {.key = "OutCK", .kind = K::Text, MEMBER(OutCK) CLONED(OutCK), L_TEXT(OutCK), S_TEXT(OutCK),
         .show = Show::Text, .read = Read::Own},
        {.key = "SRType", .kind = K::Text, MEMBER(SRType) CLONED(SRType), L_TEXT(SRType), S_TEXT(SRType)},
        {.key = "ZCType", .kind = K::Text, MEMBER(ZCType) CLONED(ZCType), L_TEXT(ZCType), S_TEXT(ZCType)},
        TEXT_FIELD("Custom1", Custom1, CLONED(Custom1)),
        TEXT_FIELD("Custom2", Custom2, CLONED(Custom2)),
        TEXT_FIELD("Custom3", Custom3, CLONED(Custom3)),
        TEXT_FIELD("Custom4", Custom4, CLONED(Custom4)),
        TEXT_FIELD("Custom5", Custom5, CLONED(Custom5)),
        TEXT_FIELD("Custom6", Custom6),
        TEXT_FIELD("Custom7", Custom7),
        TEXT_FIELD("Custom8", Custom8),
        TEXT_FIELD("Custom9", Custom9),
        TEXT_FIELD("Custom10", Custom10),
        TEXT_FIELD("HTCode", HTCode, CLONED(HTCode)),
        TEXT_FIELD("ProjName", ProjName, CLONED(ProjName)),
        {.key = "InAccount", .kind = K::Text, MEMBER(InAccount) CLONED(InAccount), L_TEXT(InAccount),
         S_TEXT(InAccount), .show = Show::Text, .read = Read::Own},
        {.key = "OutAccount", .kind = K::Text, MEMBER(OutAccount) CLONED(OutAccount), L_TEXT(OutAccount),
         S_TEXT(OutAccount), .show = Show::Text, .read = Read::Own},
        TEXT_FIELD("FKMode", FKMode, CLONED(FKMode)),
        // Shown as its text and its entry.
        {.key = "SKMode", .kind = K::Text, MEMBER(SKMode) CLONED(SKMode), L_TEXT(SKMode), S_TEXT(SKMode),
         .show = Show::Own, .read = Read::Text},
        {.key = "FKType", .kind = K::Whole, MEMBER(FKType) CLONED(FKType), L_STRL(FKType), S_LONG(FKType),
         .show = Show::Code, .read = Read::Own, .list = true},
        {.key = "SKType", .kind = K::Whole, MEMBER(SKType) CLONED(SKType), L_STRL(SKType), S_LONG(SKType),
         .show = Show::Code, .read = Read::Own, .list = true},
        {.key = "TKType", .kind = K::Whole, MEMBER(TKType) CLONED(TKType), L_ROUND(TKType), S_LONG(TKType),
         .show = Show::Code, .read = Read::Own, .list = true},
        TEXT_FIELD("FKTypeT", FKTypeT, CLONED(FKTypeT)),
        TEXT_FIELD("SKTypeT", SKTypeT, CLONED(SKTypeT)),
        // Loaded as the number it begins with, in the general number text.
        {.key = "TKTypeT", .kind = K::Text, MEMBER(TKTypeT) CLONED(TKTypeT),
         .load = [](clsOrder& o, const QString& t) { o.TKTypeT = rt::NumText(rt::Val(t)); }, S_TEXT(TKTypeT),
         .show = Show::Text, .read = Read::Text},
        {.key = "JSType", .kind = K::Whole, MEMBER(JSType) CLONED(JSType), L_ROUND(JSType), S_LONG(JSType),
         .show = Show::Code, .read = Read::Own, .list = true},
        {.key = "SFKTimeLimit", .kind = K::Whole, MEMBER(SFKTimeLimit) CLONED(SFKTimeLimit), L_ROUND(SFKTimeLimit),
         S_LONG(SFKTimeLimit), .show = Show::Text, .read = Read::Rounded},
        {.key = "AgioType", .kind = K::Text, MEMBER(AgioType) CLONED(AgioType), L_TEXT(AgioType), S_TEXT(AgioType),
         .show = Show::Text, .read = Read::Own},
        // "yhagio": the member discount column.
        {.key = "Agio", .kind = K::Number, MEMBER(Agio) CLONED(Agio), L_STRD(Agio), S_DBL(Agio),
         .loadAlso = "yhagio", .show = Show::Text, .read = Read::Leading},
        {.key = "Cess", .kind = K::Number, MEMBER(Cess) CLONED(Cess), L_STRD(Cess), S_DBL(Cess), .show = Show::Text,
         .read = Read::Leading},
        {.key = "ChangeType", .kind = K::Text, MEMBER(ChangeType) CLONED(ChangeType), L_TEXT(ChangeType),
         S_TEXT(ChangeType), .show = Show::Caption, .read = Read::Own, .list = true},
        {.key = "InOutType", .kind = K::Flag, MEMBER(InOutType) CLONED(InOutType), L_ROUND(InOutType),
         S_LONG(InOutType), .show = Show::Code, .read = Read::Own, .list = true},
        TEXT_FIELD("InvoiceType", InvoiceType, CLONED(InvoiceType)),
        // Its combo box's entries: 0 assembly, 1 dismantling.
        {.key = "ZZCXType", .kind = K::Flag, MEMBER(ZZCXType) CLONED(ZZCXType), L_ROUND(ZZCXType), S_LONG(ZZCXType),
         .show = Show::Own, .read = Read::Own, .list = true},
        {.key = "TotalJF", .kind = K::Number, MEMBER(TotalJF) CLONED(TotalJF), L_LEAD(TotalJF), S_DBL(TotalJF),
         .show = Show::Text, .read = Read::Leading},
        {.key = "FlowID", .kind = K::Whole, MEMBER(FlowID), L_STRL(FlowID), S_LONG(FlowID)},
        {.key = "AuthStatus", .kind = K::Text, MEMBER(AuthStatus), L_TEXT(AuthStatus), S_TEXT(AuthStatus)},
        // The maker is the operator who saves.
        {.key = "BillMan", .kind = K::Text, MEMBER(BillMan) CLONED(BillMan), L_TEXT(BillMan), S_TEXT(BillMan),
         .show = Show::BoxText, .read = Read::Own},
        // An empty bill date is stored as today.
        {.key = "BillDate", .kind = K::Date, MEMBER(BillDate) CLONED(BillDate), L_TEXT(BillDate),
         .store =
             [](clsOrder& o) {
                 // The date is written into the record and not only returned, so after storing the
                 // record and the column agree. This is one reason why store takes a clsOrder it
                 // may change.
                 if (o.BillDate.isEmpty())
                     o.BillDate = todayText();
                 // Valid in both cases, so the bill date column is written on each store, unlike
                 // the dates that use S_TEXTNE.
                 return QVariant(o.BillDate);
             },
         .show = Show::Date, .read = Read::Skip},
        {.key = "AuthMan", .kind = K::Text, MEMBER(AuthMan) CLONED(AuthMan), L_TEXT(AuthMan), S_TEXT(AuthMan),
         .show = Show::BoxText, .read = Read::Skip},
        {.key = "AuthDate", .kind = K::Date, MEMBER(AuthDate) CLONED(AuthDate), L_TEXT(AuthDate), S_TEXTNE(AuthDate),
         .show = Show::Date, .read = Read::Skip},

        // Fields no record set holds.
        // The member grade: its discount rate becomes the bill's.
        {.key = "MemGrade", .kind = K::Text, MEMBER(MemGrade) CLONED(MemGrade), .show = Show::Own},
        {.key = "HasRelOrder", .kind = K::Flag, MEMBER(HasRelOrder) CLONED(HasRelOrder)},
        {.key = "OperType", .kind = K::Flag, MEMBER(OperType)},
        {.key = "JSState", .kind = K::Text, MEMBER(JSState)},
        {.key = "DJQMoney", .kind = K::Money, MEMBER(DJQMoney)},
        {.key = "SSMoney", .kind = K::Money, MEMBER(SSMoney)},
        {.key = "QDMoney", .kind = K::Money, MEMBER(QDMoney)},
        {.key = "SKMoney", .kind = K::Money, MEMBER(SKMoney)},
        {.key = "BKZFMoney", .kind = K::Money, MEMBER(BKZFMoney)},
    };
    // Derived from key in one place so the rows need not spell it twice. It must be done before
    // Index is filled, since the hashes are keyed by name.
    for (OrderField& f : t)
        f.name = QString::fromLatin1(f.key);
    return t;
}

#undef MEMBER
#undef CLONED
#undef L_TEXT
#undef L_ROUND
#undef L_LEAD
#undef L_STRL
#undef L_STRD
#undef S_LONG
#undef S_DBL
#undef S_TEXT
#undef S_TEXTNE
#undef TEXT_FIELD

// The hashes hold pointers into table, so table must not grow, shrink or be reordered once they
// are filled, and a copied Index would still point into the one it was copied from.
struct Index {
    // Declared first and initialized before the constructor body runs, which walks it.
    std::vector<OrderField> table = buildTable();
    QHash<QString, const OrderField*> byKey;
    // Holds only rows with a load, under their own names and under loadAlso.
    QHash<QString, const OrderField*> loading;
    // Second columns are not entered here: "reamrk" finds the Remark row for loading, but nothing
    // for storing.
    QHash<QString, const OrderField*> storing;

    Index()
    {
        // Must be a reference: the addresses taken below have to be those of the table's elements,
        // not of a loop copy.
        for (const OrderField& f : table) {
            // A name spelled as the key, or in lower case, is found without lowering it first.
            for (const QString& column : {f.name, f.name.toLower()}) {
                // A later insert replaces an earlier one, so of two rows whose keys differ only in
                // letter case the later would win the lower-case name. Keep keys distinct without
                // regard to case.
                byKey.insert(column, &f);
                if (f.load)
                    loading.insert(column, &f);
                if (f.store)
                    storing.insert(column, &f);
            }
            // Entered only as written, so loadAlso has to be spelled in lower case; otherwise
            // find(), which falls back to the lowered name, would miss other spellings.
            if (f.load && f.loadAlso)
                loading.insert(QString::fromLatin1(f.loadAlso), &f);
        }
    }
};

const Index& index()
{
    // A local static is built once, on the first call, even when several threads arrive together.
    // Row pointers taken from it stay valid until the program's statics are destroyed.
    static const Index i;
    return i;
}

} // namespace

// The same vector the look-ups point into, so a row met while iterating and one found by name can
// be compared by address.
const std::vector<OrderField>& OrderFields() { return index().table; }
namespace {

// Tries the name as given, then in lower case. "InCK" and "inck" hit at once, while "INCK" misses
// first and is found as "inck".
const OrderField* find(const QHash<QString, const OrderField*>& hash, const QString& name)
{
    // A missing name yields a null pointer from QHash::value, and null is never inserted, so null
    // here can only mean absent.
    if (const OrderField* f = hash.value(name))
        return f;
    return hash.value(name.toLower());
}

} // namespace

// Finds rows whether or not they load or store. "ID" is found here and by OrderFieldLoading but
// not by OrderFieldStoring; "SFKDate" is found only here.
const OrderField* OrderFieldByKey(const QString& key) { return find(index().byKey, key); }
const OrderField* OrderFieldLoading(const QString& column) { return find(index().loading, column); }
const OrderField* OrderFieldStoring(const QString& column) { return find(index().storing, column); }

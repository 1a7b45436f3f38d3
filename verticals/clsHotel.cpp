/*
 * Carries the values of a clsHotel object between its members, a database row and the controls of
 * a form, and derives its prices and amounts. One table of fields, keyed by lower-cased name, says
 * for each member which transfers touch it and how typed text is converted; Serial walks a row's
 * columns against it and SerialControls walks the controls. Amounts that are computed, not stored,
 * are handled by name before the table is consulted. Dates are held as text, so the two date
 * helpers sit under both transfers and the date arithmetic.
 */
#include "verticals/clsHotel.h"
#include "controls/ControlItems.h"
#include "controls/ValueLists.h"
#include "core/ErrorLog.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include <cmath>
#include <limits>
#include <vector>

// Writes the first format HotelParseDate tries, so a stored date reads back the same to the
// second.
QString HotelDateText(const QDateTime& at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Returns an invalid QDateTime for empty or unreadable text; callers test isValid and choose
// between Null, a blank and error 13.
QDateTime HotelParseDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // Each format must fit the whole text, so the padded forms fail on single digits and the later
    // ones catch them: "2024-3-5 9:05" is taken by "yyyy-M-d H:mm".
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy/MM/dd HH:mm:ss", "yyyy/MM/dd HH:mm",
                          "yyyy/MM/dd", "yyyy-M-d H:mm:ss", "yyyy-M-d H:mm", "yyyy-M-d", "yyyy/M/d H:mm:ss", "yyyy/M/d"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    QDateTime d = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(t, Qt::ISODate);
    // Rebuilding from date and time drops any zone in the ISO text and keeps the clock reading as
    // local time: "2024-03-05T09:05:00Z" gives 09:05 local.
    return d.isValid() ? QDateTime(d.date(), d.time()) : QDateTime();
}

namespace {

// A number rounded to a whole 32-bit number, halves to even; raises 6 when
// it does not fit.
long toLong(double v)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(v);
    // The finite test is needed beside the range tests because comparisons with NaN are false and
    // would let it through.
    if (!std::isfinite(r) || r > double(std::numeric_limits<qint32>::max()) ||
        r < double(std::numeric_limits<qint32>::min()))
        throw rt::Error(6, rt::ErrorText(6));
    return long(r);
}

// The whole text as a number (blanks, groups and exponent allowed); raises 13 otherwise.
double strictNumber(const QString& text)
{
    return rt::CDbl(text);
}

// What a transfer may do with a field: RowIn is row to member, RowOut member to row, Show member
// to control. The way back from a control is set by Read, not by a flag.
enum Flags : unsigned {
    RowIn = 1,
    RowOut = 2,
    Show = 4,
    ShowIfSet = 8,        // shown only when not empty
    ShowRounded = 16,     // shown to 2 places
    SelectFirst = 32,     // a combo box left empty selects its first entry
    OutIfSet = 64,        // written only when not empty
    AlsoRemarkBox = 128,
};
// How a control's text becomes the member. None leaves the member alone, Text takes the text as it
// is, Leading takes the number at its start, and Strict wants the whole text to be a number.
// "12abc" gives 12 under Leading and raises 13 under Strict.
enum class Read { None, Text, Leading, Strict };

// Exactly one of l, d and s is set, which the builders L, D and S ensure. Users test s, then l,
// and otherwise follow d, so an entry with none set would dereference a null member pointer.
struct Field {
    const char* name;
    long clsHotel::*l = nullptr;
    double clsHotel::*d = nullptr;
    QString clsHotel::*s = nullptr;
    unsigned flags = 0;
    Read read = Read::None;
};

Field L(const char* n, long clsHotel::*m, unsigned f, Read r = Read::None) { return {n, m, nullptr, nullptr, f, r}; }
Field D(const char* n, double clsHotel::*m, unsigned f, Read r = Read::None) { return {n, nullptr, m, nullptr, f, r}; }
Field S(const char* n, QString clsHotel::*m, unsigned f, Read r = Read::None) { return {n, nullptr, nullptr, m, f, r}; }

constexpr unsigned IO = RowIn | RowOut;
constexpr unsigned IOS = RowIn | RowOut | Show;

// The members the transfers know, by lower-cased name, with what each
// transfer does with them. Carried-only members are left out: no transfer
// moves them.
const std::vector<Field>& fields()
{
    using C = clsHotel;
    // Built on first use and never changed, so the pointers fieldOf returns stay valid. Names must
    // be written in lower case, since fieldOf compares them exactly with a lower-cased key.
    static const std::vector<Field> list = {
        L("id", &C::ID, IO, Read::Strict),
        L("ordertype", &C::OrderType, IO),
        L("objid", &C::ObjID, IO),
        L("parentid", &C::ParentID, IO),
        S("parentcode", &C::ParentCode, IO, Read::Text),
        S("billcode", &C::BillCode, IOS),
        S("code", &C::Code, IOS, Read::Text),
        S("name", &C::Name, IOS, Read::Text),
        S("groupname", &C::GroupName, IOS, Read::Text),
        L("state", &C::State, IOS),
        S("roomtel", &C::RoomTel, IO),
        S("gatekeycode", &C::GateKeyCode, RowIn),
        S("address", &C::Address, IOS, Read::Text),
        S("begindate", &C::BeginDate, IOS, Read::Text),
        S("enddate", &C::EndDate, IOS | OutIfSet, Read::Text),
        L("yzdays", &C::YZDays, IOS, Read::Leading),
        L("xzdays", &C::XZDays, RowOut, Read::Leading),
        S("ydlkdate", &C::YDLKDate, IOS, Read::Text),
        S("billman", &C::BillMan, IOS),
        S("billdate", &C::BillDate, IOS | OutIfSet),
        S("remaintimes", &C::RemainTimes, IO), // shown and read by the control's DateType
        S("rzstate", &C::RZState, IO),
        L("autocancel", &C::AutoCancel, IOS, Read::Strict),
        S("outdepartment", &C::OutDepartMent, IOS, Read::Text),
        S("indepartment", &C::InDepartMent, IOS, Read::Text),
        S("remark", &C::Remark, IOS | AlsoRemarkBox, Read::Text),
        L("flagf", &C::FlagF, IO),
        D("zlmoney", &C::ZLMoney, Show),
        S("empman", &C::EmpMan, IOS, Read::Text),
        S("ordercaption", &C::OrderCaption, IO),
        D("minconsume", &C::MinConsume, IOS, Read::Strict),
        D("maxmans", &C::MaxMans, IOS, Read::Strict),
        D("priceday", &C::PriceDay, IOS),
        D("pricehalf", &C::PriceHalf, IOS),
        D("pricehour", &C::PriceHour, IOS),
        D("priceyj", &C::PriceYJ, IO),
        D("originprice", &C::OriginPrice, IO),
        D("price", &C::Price, IOS, Read::Leading),
        L("amountbed", &C::AmountBed, IOS),
        L("canhourjf", &C::CanHourJF, IOS, Read::Leading),
        D("totalsumhk", &C::TotalSumHK, IOS | ShowRounded, Read::Strict),
        D("totalprice", &C::TotalPrice, IOS, Read::Leading),
        S("invoiceflag", &C::InvoiceFlag, IO),
        D("yjmoney", &C::YJMoney, IOS, Read::Leading),
        D("djqmoney", &C::DJQMoney, IOS, Read::Strict),
        D("qdmoney", &C::QDMoney, IOS, Read::Strict),
        D("skmoney", &C::SKMoney, RowIn | Show, Read::Strict),
        D("bkzfmoney", &C::BKZFMoney, RowIn | Show, Read::Leading),
        S("jsstate", &C::JSState, IO),
        L("hourjf", &C::HourJF, IOS, Read::Leading),
        S("skmode", &C::SKMode, IO | Show | ShowIfSet, Read::Text),
        S("fkmode", &C::FKMode, IOS, Read::Text),
        S("sex", &C::Sex, IOS | SelectFirst, Read::Text),
        S("cussource", &C::CusSource, IOS | SelectFirst, Read::Text),
        S("custype", &C::CusType, IOS | SelectFirst, Read::Text),
        S("cusgrade", &C::CusGrade, IOS | SelectFirst, Read::Text),
        S("cusarea", &C::CusArea, Show | SelectFirst, Read::Text),
        S("customercode", &C::CustomerCode, IOS, Read::Text),
        S("customer", &C::Customer, IOS, Read::Text),
        S("corpname", &C::CorpName, IOS, Read::Text),
        L("cuscount", &C::CusCount, IOS, Read::Leading),
        S("cusaddress", &C::CusAddress, IOS, Read::Text),
        S("tel", &C::Tel, IOS, Read::Text),
        S("idclass", &C::IDClass, IOS | SelectFirst, Read::Text),
        S("idnumber", &C::IDNumber, IOS, Read::Text),
        D("agio", &C::Agio, IOS, Read::Leading),
        D("cess", &C::Cess, IO),
        S("inck", &C::InCK, IOS, Read::Text),
        S("outck", &C::OutCK, IOS, Read::Text),
        S("inaccount", &C::InAccount, IOS, Read::Text),
        S("outaccount", &C::OutAccount, IOS, Read::Text),
        L("ratetype", &C::RateType, IO),
        L("ishotel", &C::IsHotel, IO),
        S("custom1", &C::Custom1, IOS, Read::Text),
        S("custom2", &C::Custom2, IOS, Read::Text),
        S("custom3", &C::Custom3, IOS, Read::Text),
        S("custom4", &C::Custom4, IOS, Read::Text),
        S("custom5", &C::Custom5, IOS, Read::Text),
    };
    return list;
}

// A null result means the name is not a known field, and the transfers then pass the column or
// control over.
const Field* fieldOf(const QString& lowerName)
{
    for (const Field& f : fields())
        if (lowerName == QLatin1String(f.name))
            return &f;
    return nullptr;
}

// A member's value as the controls show it: plain decimal text.
QString memberText(const clsHotel& h, const Field& f)
{
    if (f.s)
        return h.*(f.s);
    if (f.l)
        return QString::number(h.*(f.l));
    double v = h.*(f.d);
    if (f.flags & ShowRounded)
        v = rt::Round(v, 2);
    return rt::NumText(v);
}

// Sets a member from a number (Long rounded, halves to even) or a text.
void setMember(clsHotel& h, const Field& f, const QString& text, double number)
{
    // Text members ignore number and numeric members ignore text. When toLong raises 6, the member
    // still holds its old value.
    if (f.s)
        h.*(f.s) = text;
    else if (f.l)
        h.*(f.l) = toLong(number);
    else
        h.*(f.d) = number;
}

// Whole clock hours from one time to another: the hour boundaries crossed.
long hourBoundaries(const QDateTime& from, const QDateTime& to)
{
    auto hourOf = [](const QDateTime& t) {
        // Counting hours from the Julian day keeps the count right across midnight: 23:30 to 00:10
        // gives 1, as does 10:59 to 11:01, while 10:00 to 10:59 gives 0.
        return qint64(t.date().toJulianDay()) * 24 + t.time().hour();
    };
    return long(hourOf(to) - hourOf(from));
}

} // namespace

// Derived from the two totals on each call, so it follows any change to either of them.
double clsHotel::YHMoney() const
{
    return rt::Round(TotalSumHK - TotalPrice, 2);
}

// Works by moving TotalPrice, from which YHMoney is derived. With TotalSumHK 300, setting 20 makes
// TotalPrice 280, and YHMoney then returns 20.
void clsHotel::SetYHMoney(double dYHMoeny)
{
    mYHMoney = dYHMoeny;
    TotalPrice = TotalSumHK - dYHMoeny;
}

// JSState is tested before SKMode, so a 挂账 record follows its own formula even when SKMode is 免费.
// With TotalPrice 500, YJMoney 100, QDMoney 50, DJQMoney 20 and GZMoney 200, 挂账 gives 130, or 230
// when mbTYJ is 1 because YJMoney is then not taken off; the ordinary case gives 330. The result
// is not held at zero and can be negative.
double clsHotel::SSMoney()
{
    double v = 0;
    if (JSState == u"退单" || JSState == u"免费")
        v = 0;
    else if (JSState == u"挂账") {
        if (GZMoney == 0)
            v = 0;
        else if (mbTYJ == 1)
            v = TotalPrice - QDMoney - DJQMoney - GZMoney;
        else
            v = TotalPrice - YJMoney - QDMoney - DJQMoney - GZMoney;
    } else if (SKMode == u"免费")
        v = 0;
    else
        v = TotalPrice - YJMoney - QDMoney - DJQMoney;
    // The member keeps the unrounded amount; only the returned value is cut to 2 places.
    mSSMoney = v;
    return rt::Round(v, 2);
}

// Returns the difference without storing it in ZLMoney; through SSMoney it also refreshes
// mSSMoney.
double clsHotel::GetZLMoney()
{
    return rt::Round(BKZFMoney - SSMoney(), 2);
}

// Days since BeginDate as text, fractions included: 36 hours give 1.5. Raises 13 when BeginDate is
// empty or no date.
QString clsHotel::HasXHSJ() const
{
    const QDateTime begin = HotelParseDate(BeginDate);
    if (!begin.isValid())
        throw rt::Error(13, rt::ErrorText(13));
    const double days = double(begin.msecsTo(rt::Now())) / 86400000.0;
    return rt::NumText(days);
}

// Replaces BillCode with Code and the current time to the second: "A01" on 5 March 2024 at
// 14:07:09 gives "A01240305140709".
QString clsHotel::GenNewBillCode()
{
    BillCode = Code + rt::Now().toString(QStringLiteral("yyMMddHHmmss"));
    return BillCode;
}

// OriginPrice must be refreshed first, as Price is built on it. Agio is a factor, and 0 counts as
// no factor: a PriceDay of 200 gives 160 at 0.8 and 200 at 0.
void clsHotel::UpdatePrice()
{
    GetOriginPrice();
    Price = OriginPrice * (Agio == 0 ? 1.0 : Agio);
}

// Any nonzero HourJF selects the hourly price. The choice is also stored in OriginPrice, so
// calling this changes the object.
double clsHotel::GetOriginPrice()
{
    OriginPrice = HourJF != 0 ? PriceHour : PriceDay;
    return OriginPrice;
}

// With bLoad the current row fills the members; without it the members fill the row. It only sets
// field values, so saving the row is left to the caller. Columns are matched by name in any case,
// and unknown ones are skipped.
void clsHotel::Serial(bool bLoad, db::Recordset& rs)
{
    int count = 0;
    try {
        count = rs.FieldCount();
    } catch (...) {
        // Without a column count there is nothing to walk, and the members and the row stay as
        // they were.
        return;
    }
    for (int i = 0; i < count; ++i) {
        // The try stands inside the loop so that a failing column costs only itself and the rest
        // are still transferred.
        try {
            const QString key = rs.FieldName(i).toLower();
            if (bLoad) {
                const Field* f = fieldOf(key);
                if (!f || !(f->flags & RowIn))
                    continue;
                const QString text = rt::CStr(rs.Value(i));
                setMember(*this, *f, text, f->s ? 0.0 : rt::Val(text));
                continue;
            }
            const bool isDate = db::GetFieldKind(rs.FieldType(i)) == 2;
            auto writeText = [&](const QString& text) {
                // A date column receives a real date or an empty variant, never the raw text.
                if (isDate) {
                    const QDateTime at = HotelParseDate(text);
                    rs.SetValue(i, at.isValid() ? QVariant(at) : QVariant());
                } else
                    rs.SetValue(i, text);
            };
            // The computed amounts have no entry in the field table, so they must be caught before
            // the lookup, which would skip them.
            if (key == u"ssmoney") {
                rs.SetValue(i, SSMoney());
                continue;
            }
            if (key == u"yhmoney") {
                rs.SetValue(i, YHMoney());
                continue;
            }
            const Field* f = fieldOf(key);
            if (!f || !(f->flags & RowOut))
                continue;
            if (f->s) {
                // A reference, so a default date filled in below stays in the object as well as
                // going to the row.
                QString& v = this->*(f->s);
                if (v.isEmpty()) {
                    // An empty value leaves the column as it is, so an unset EndDate or BillDate
                    // does not overwrite what the row holds.
                    if (f->flags & OutIfSet)
                        continue;
                    // Empty dates get defaults counted from now: the start is now, RemainTimes a
                    // day later, and YDLKDate YZDays later, so 3 gives three days from now.
                    if (key == u"begindate")
                        v = HotelDateText(rt::Now());
                    else if (key == u"remaintimes")
                        v = HotelDateText(rt::Now().addDays(1));
                    else if (key == u"ydlkdate")
                        v = HotelDateText(rt::Now().addDays(YZDays));
                }
                writeText(v);
            } else if (f->l)
                rs.SetValue(i, qlonglong(this->*(f->l)));
            else
                rs.SetValue(i, this->*(f->d));
        } catch (...) {
            // A column that cannot be read or written is passed over.
        }
    }
}

// Here bLoad means members to controls, the reverse direction of Serial, where it fills the
// members. Returns false without a collection or on the first error; controls handled before the
// error keep their effect.
bool clsHotel::SerialControls(bool bLoad, ControlItems* mCtrlItems)
{
    if (!mCtrlItems)
        return false;
    try {
        // Items are numbered from 1, while the remark boxes further down are numbered from 0.
        for (int n = 1; n <= mCtrlItems->Count(); ++n) {
            ControlItem* item = mCtrlItems->Item(n);
            if (!item)
                continue;
            if (item->ControlType == ctlLabel || item->ControlType == ctlCommandButton || item->ControlType == ctlUpDown)
                continue;
            const QString key = item->FieldName.toLower();
            if (bLoad) {
                // The list is filled before the value is shown, so that SetText below acts on a
                // ready box. IsLoadList is set only when entries came, so an empty list is tried
                // again at the next load.
                if (item->ControlType == ctlComboBox && !item->IsLoadList && item->cmbBox) {
                    LoadCmbList(item->cmbBox, item->FieldName, true, 0);
                    if (item->cmbBox->ListCount() > 0) {
                        item->cmbBox->SetListIndex(0);
                        item->IsLoadList = true;
                    }
                }
                if (key == u"ssmoney") {
                    item->SetText(rt::NumText(SSMoney()));
                    continue;
                }
                if (key == u"yhmoney") {
                    item->SetText(rt::NumText(YHMoney()));
                    continue;
                }
                // DateType decides the form: 2 shows the end time itself, 0 the clock hours from
                // BeginDate to it, blank when either is no date. Other types leave the control
                // untouched.
                if (key == u"remaintimes") {
                    if (item->DateType == 2)
                        item->SetText(RemainTimes);
                    else if (item->DateType == 0) {
                        const QDateTime b = HotelParseDate(BeginDate), e = HotelParseDate(RemainTimes);
                        item->SetText(b.isValid() && e.isValid() ? QString::number(hourBoundaries(b, e)) : QString());
                    }
                    continue;
                }
                const Field* f = fieldOf(key);
                if (!f || !(f->flags & Show))
                    continue;
                if ((f->flags & ShowIfSet) && f->s && (this->*(f->s)).isEmpty())
                    continue;
                item->SetText(memberText(*this, *f));
                // Tested after SetText, so the first entry is chosen only when the member's own
                // value left the box empty.
                if ((f->flags & SelectFirst) && item->ControlType == ctlComboBox && item->cmbBox &&
                    item->Text().isEmpty() && item->cmbBox->ListCount() > 0)
                    item->cmbBox->SetListIndex(0);
                continue;
            }
            // These amounts are not read back from their controls; SSMoney is worked out afresh
            // whenever it is needed.
            if (key == u"ssmoney" || key == u"realsfmoney")
                continue;
            const QString text = item->Text();
            if (key == u"remaintimes") {
                if (item->DateType == 2)
                    RemainTimes = text;
                else if (item->DateType == 0) {
                    // The reverse of the hours shown on load, but fractions count: 2.5 hours after
                    // a BeginDate of 14:00:00 gives 16:30:00. BeginDate is used as it stands now,
                    // so a begindate control counts only if it comes earlier in the collection.
                    const double hours = strictNumber(text);
                    const QDateTime b = HotelParseDate(BeginDate);
                    if (!b.isValid())
                        throw rt::Error(13, rt::ErrorText(13));
                    RemainTimes = HotelDateText(b.addSecs(qint64(std::llround(hours * 3600.0))));
                }
                continue;
            }
            const Field* f = fieldOf(key);
            if (!f || f->read == Read::None)
                continue;
            switch (f->read) {
            case Read::Text:
                setMember(*this, *f, text, 0);
                break;
            case Read::Leading:
                setMember(*this, *f, text, rt::Val(text));
                break;
            case Read::Strict:
                setMember(*this, *f, text, strictNumber(text));
                break;
            case Read::None:
                break;
            }
            // A day count just read moves YDLKDate to that many days from now, so 2 means the day
            // after tomorrow at this hour. A ydlkdate control later in the collection overwrites
            // it with its own text.
            if (key == u"yzdays" || key == u"xzdays")
                YDLKDate = HotelDateText(rt::Now().addDays(f->l ? this->*(f->l) : 0));
        }
        // Remark boxes lie outside the item collection and are found by their Tag. When reading,
        // the last matching box wins, also over a remark item read above.
        for (int i = 0; i < mCtrlItems->RemarkCount(); ++i) {
            forms::TextBox* box = mCtrlItems->txtRemark(i);
            if (!box || box->Tag().toLower() != u"remark")
                continue;
            if (bLoad)
                box->SetText(Remark);
            else
                Remark = box->Text();
        }
    } catch (const rt::Error& e) {
        // One unreadable number, such as letters in a Strict field, ends the whole transfer here,
        // unlike in Serial, and the caller learns of it by the false.
        WriteErrorLog("clsHotel", QStringLiteral("SerialControls"), {}, e.description());
        return false;
    } catch (const std::exception& e) {
        WriteErrorLog("clsHotel", QStringLiteral("SerialControls"), {}, QString::fromLocal8Bit(e.what()));
        return false;
    }
    return true;
}

std::shared_ptr<clsHotel> clsHotel::Clone() const
{
    // Every member, the computed ones and the rate kind included: the copy
    // stands for the same resource and stay, and a member left at its
    // initial value would be written back as a change.
    return std::make_shared<clsHotel>(*this);
}

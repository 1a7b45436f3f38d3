#include "goods/line/clsMtl.h"
#include "goods/line/MtlFields.h"
#include "goods/line/MtlStore.h"

#include "core/ErrorLog.h"
#include "platform/db/FieldValue.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"

#include <QDate>
#include <QStringList>
#include <optional>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The record logs as an object does: its class name and a dot.
const char* const kLogSource = "clsMtl.";

// Every result of the record's arithmetic passes through here: an infinity or
// a not-a-number is an overflow, never a value.
double checked(double v)
{
    if (!std::isfinite(v))
        rt::Raise(rt::errOverflow);
    return v;
}

double divide(double a, double b)
{
    if (b == 0)
        rt::Raise(rt::errDivByZero);
    return checked(a / b);
}

// Rounds to a 32-bit whole number, halves to the even neighbour; overflow outside the range.
qint32 roundInt(double v)
{
    const double r = std::nearbyint(v); // the default rounding mode rounds halves to even
    if (!std::isfinite(r) || r > std::numeric_limits<qint32>::max() || r < std::numeric_limits<qint32>::min())
        rt::Raise(rt::errOverflow);
    return qint32(r);
}

// The integer remainder whose sign follows the dividend.
qint32 intMod(qint32 a, qint32 b)
{
    if (b == 0)
        rt::Raise(rt::errDivByZero);
    if (b == -1)
        return 0;
    return a % b;
}

// The texts of a new record's two dates: the moment of creation and the day
// of it, made again only when the clock shows another moment (records are
// made by the thousand in a load, each text costs a date formatting).
// The texts follow the clock's day and time of day alone.
struct CreationTexts {
    QDate day;
    QTime time;
    bool made = false;
    QString momentText;
    QString dayText;
};

const CreationTexts& creationTexts()
{
    thread_local CreationTexts c;
    const QDateTime now = rt::Now();
    const QDate day = now.date();
    const QTime time = now.time();
    if (!c.made || day != c.day || time != c.time) {
        c.momentText = rt::CStr(now);
        c.dayText = rt::CStr(QDateTime(day, QTime(0, 0)));
        c.day = day;
        c.time = time;
        c.made = true;
    }
    return c;
}

} // namespace

clsMtl::clsMtl()
{
    SetAgio(1);
    const CreationTexts& created = creationTexts();
    XFDate = created.momentText;
    AgioFlag = 1;
    XQDate = created.dayText;
}

clsMtl::clsMtl(ForCopy)
{
    SetAgio(1);
    AgioFlag = 1;
}

clsMtl::Created clsMtl::CreatedNow()
{
    const CreationTexts& created = creationTexts();
    return {created.momentText, created.dayText};
}

clsMtl::clsMtl(const Created& at)
{
    SetAgio(1);
    XFDate = at.moment;
    AgioFlag = 1;
    XQDate = at.day;
}

void clsMtl::SetFZUnit(const QString& text)
{
    if (text.isEmpty())
        return;
    mstrFZUnit = text;
    CalcUnitXS();
}

namespace {

// rt::Val of a part of a text: a part of plain digits (a point among them
// allowed) is read as it stands, anything else through rt::Val.
double valOfPart(QStringView part)
{
    char buf[32];
    const qsizetype n = part.size();
    bool plain = n > 0 && n < qsizetype(sizeof buf);
    bool digit = false, point = false;
    for (qsizetype i = 0; plain && i < n; ++i) {
        const char16_t c = part[i].unicode();
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else
            plain = false;
        buf[i] = char(c);
    }
    if (!plain || !digit)
        return rt::Val(part.toString());
    double v = 0;
    const auto res = std::from_chars(buf, buf + n, v, std::chars_format::fixed);
    if (res.ec != std::errc() || res.ptr != buf + n)
        return rt::Val(part.toString());
    return v;
}

} // namespace

void clsMtl::CalcUnitXS()
{
    // The fields of "names=n1=n2" between the signs, as a split gives them.
    const QStringView text(mstrFZUnit);
    const qsizetype first = text.indexOf(u'=');
    if (first < 0)
        return;
    const qsizetype second = text.indexOf(u'=', first + 1);
    mdUXS1 = valOfPart(text.mid(first + 1, second < 0 ? -1 : second - first - 1));
    if (second < 0)
        return;
    const qsizetype third = text.indexOf(u'=', second + 1);
    mdUXS2 = valOfPart(text.mid(second + 1, third < 0 ? -1 : third - second - 1));
}

void clsMtl::SetUAmount2(double v)
{
    mdUAmount2 = v;
    CalcSumAmount();
}

double clsMtl::UPrice1() const { return checked(CJPrice() * mdUXS1); }

void clsMtl::SetUPrice1(double p)
{
    if (mdUXS1 != 0)
        SetCJPrice(divide(p, mdUXS1));
}

void clsMtl::SetUPrice2(double p)
{
    if (mdUXS2 != 0)
        SetCJPrice(divide(p, mdUXS2));
}

void clsMtl::CalcSumAmount()
{
    if (mstrFZUnit.isEmpty())
        return;
    SetAmount(checked(mdUXS1 * mdUAmount1 + mdUBAmount + mdUXS2 * mdUAmount2));
}

void clsMtl::CalcFJAmount()
{
    const double a = Amount();
    qint32 r;
    if (mdUXS2 != 0) {
        r = intMod(roundInt(a), roundInt(mdUXS2));
        mdUAmount2 = divide(a - r, mdUXS2);
    } else {
        r = roundInt(a);
    }
    if (mdUXS1 != 0) {
        mdUBAmount = intMod(r, roundInt(mdUXS1));
        mdUAmount1 = divide(r - mdUBAmount, mdUXS1);
    } else {
        mdUBAmount = r;
    }
}

double clsMtl::PerJS()
{
    if (MtlType == 7)
        return 0;
    if (JS == 0)
        JS = 1;
    return divide(Amount(), JS);
}

QString clsMtl::GetWarnMsg(const QString& warehouse)
{
    if (UpAmount != 0 && CurCkSumAmount > UpAmount) {
        const double e = CurCkSumAmount - UpAmount;
        KCFlag = 1;
        if (e > 0)
            return QStringLiteral("商品[") + Code + QStringLiteral("]在仓库 [") + warehouse + QStringLiteral("]中上限是")
                   + rt::NumText(UpAmount) + QStringLiteral("新库存将超过") + rt::NumText(e);
        return {};
    }
    if (DownAmount != 0 && CurCkSumAmount < DownAmount) {
        KCFlag = -1;
        return QStringLiteral("商品[") + Code + QStringLiteral("]在仓库 [") + warehouse + QStringLiteral("]中下限是")
               + rt::NumText(DownAmount) + QStringLiteral("新库存量") + rt::NumText(CurCkSumAmount);
    }
    return {};
}

void clsMtl::SetCJPrice(double v)
{
    checked(v); // a price that is no number leaves the record as it was
    mCJPrice = v;
    if (v == 0)
        mOriginPrice = 0;
    if (mOriginPrice != 0)
        mAgio = divide(v, mOriginPrice);
    else
        mOriginPrice = divide(mCJPrice, mAgio == 0 ? 1 : mAgio);
}

void clsMtl::SetOriginPrice(double v)
{
    mOriginPrice = v;
    mCJPrice = checked((mAgio == 0 ? 1 : mAgio) * mOriginPrice);
}

void clsMtl::SetAgio(double v)
{
    mAgio = v;
    mCJPrice = checked((mAgio == 0 ? 1 : mAgio) * mOriginPrice);
}

double clsMtl::Price() const { return checked((Cess / 100 + 1) * CJPrice()); }

void clsMtl::SetPrice(double v)
{
    if (CJPrice() == 0)
        SetCJPrice(divide(v, Cess / 100 + 1));
}

void clsMtl::UpdatePrice(double v) { SetCJPrice(divide(v, Cess / 100 + 1)); }

double clsMtl::SumHK() const { return checked(OriginPrice() * Amount()); }

double clsMtl::SumP() const
{
    if (mAgio == 0)
        return 0;
    return checked(Amount() * Price());
}

void clsMtl::UpdateSumP(double s)
{
    const double p = Price();
    if (p != 0)
        SetAmount(divide(s, p));
}

double clsMtl::SumPEx() const { return checked(SumP() + CusVal1 + CusVal2 + CusVal3); }
double clsMtl::SumJF() const { return checked(Amount() * JF); }
double clsMtl::SumYH() const { return checked((OriginPrice() - Price()) * Amount()); }
double clsMtl::SumDiffPrice() const { return checked((PriceNew - Price()) * Amount()); }
double clsMtl::SumCess() const { return checked(Amount() * CJPrice() * Cess / 100); }
double clsMtl::SumLR() const { return checked((Price() - CostPrice) * Amount()); }

double clsMtl::SumLRRate() const
{
    if (CostPrice == 0)
        return 0;
    return divide((Price() - CostPrice) * 100, CostPrice);
}

double clsMtl::SumCost() const { return checked(Amount() * CostPrice); }

QString clsMtl::GetCellText() const
{
    return Code + QStringLiteral("\r\n") + Name + QStringLiteral("\r\n") + QStringLiteral("价格:") + rt::NumText(SalePrice);
}

std::shared_ptr<clsMtl> clsMtl::Clone() const
{
    // The copy pass gives both dates: a new record's own are not needed.
    auto c = std::make_shared<clsMtl>(ForCopy{});
    MtlCopyFields(*this, *c);
    return c;
}

namespace {

void logSerial(const std::exception& e, const QString& name)
{
    rt::Err().Set(e);
    WriteErrorLog(kLogSource, QStringLiteral("Serial"), QStringLiteral("sFiled=") + name,
                  QStringLiteral("可能是数据库字段长度不够") + rt::Err().Description);
}

} // namespace

namespace {

// Whether v stands in a column of that type code as it is (what FieldValueOf
// gives back unchanged): a number or text already of the column's form.
bool keptAsIs(int type, const QVariant& v)
{
    // A variant of these types is never a null one.
    switch (type) {
    case db::adSingle:
    case db::adDouble:
    case db::adCurrency:
    case db::adDecimal:
    case db::adNumeric:
        return v.typeId() == QMetaType::Double;
    case db::adVarWChar:
    case db::adLongVarWChar:
        return v.typeId() == QMetaType::QString;
    case db::adSmallInt:
    case db::adInteger:
    case db::adTinyInt:
        return v.typeId() == QMetaType::Int;
    default:
        return false;
    }
}

} // namespace

int MtlStoreValues(clsMtl& line, const MtlColumnPlan& plan, const std::vector<int>& types, QVariantList& values,
                   std::vector<char>& set)
{
    int failed = 0;
    for (const MtlColumnPlan::Column& col : plan.Cols()) {
        const MtlField* f = col.field;
        const size_t at = size_t(col.index);
        if (!f->Has(MtlStores) || col.index < 0 || col.index >= values.size() || at >= set.size() || at >= types.size())
            continue;
        try {
            // As Serial stores it: rounded to the field's places, a date text
            // in a date column as its date (read once for all lines that hold it).
            QVariant v = f->store ? f->store(line) : f->get(line);
            if (f->kind == FieldKind::Money || f->kind == FieldKind::Price)
                v = MtlStoredValue(*f, v);
            if (col.date && f->kind == FieldKind::Date && v.typeId() == QMetaType::QString)
                if (std::optional<QDateTime> when = MtlDateOfText(*static_cast<const QString*>(v.constData())))
                    v = *when;
            // A value of the column's form goes in as it is, without a copy.
            if (keptAsIs(types[at], v))
                values[col.index] = std::move(v);
            else
                values[col.index] = db::FieldValueOf(types[at], v);
            set[at] = 1;
        } catch (const std::exception& e) {
            ++failed;
            logSerial(e, col.name);
        }
    }
    return failed;
}

int clsMtl::Serial(bool load, db::Recordset& rs)
{
    // The plan of the last set met, kept while the sets have its columns
    // (by name and type): a save stores line after line into one set.
    struct Layout {
        QStringList names;
        std::vector<int> types;
        MtlColumnPlan plan;
        bool made = false;
    };
    thread_local Layout last;
    try {
        const int count = rs.FieldCount();
        bool same = last.made && last.names.size() == count;
        for (int i = 0; same && i < count; ++i)
            same = last.types[size_t(i)] == rs.FieldType(i) && last.names[i] == rs.FieldName(i);
        if (!same) {
            last.made = false;
            last.names.clear();
            last.types.clear();
            for (int i = 0; i < count; ++i) {
                last.names << rs.FieldName(i);
                last.types.push_back(rs.FieldType(i));
            }
            resolvePlan(rs, count, last.plan);
            last.made = true;
        }
    } catch (const std::exception& e) {
        last.made = false;
        logSerial(e, QString());
        return 1;
    }
    return serial(load, rs, last.plan);
}

bool MtlColumnPlan::Follow(const std::shared_ptr<db::Recordset>& rs)
{
    try {
        if (!rs)
            rt::Raise(rt::errObjectNotSet);
        const int count = rs->FieldCount();
        // Another set (or a new one) than the plan was made for: resolve again.
        if (count != m_count || m_set.owner_before(rs) || rs.owner_before(m_set) || m_set.expired()) {
            m_set.reset();
            m_count = -1;
            clsMtl::resolvePlan(*rs, count, *this);
            m_set = rs;
            m_count = count;
        }
    } catch (const std::exception& e) {
        m_set.reset();
        m_count = -1;
        logSerial(e, QString());
        return false;
    }
    return true;
}

QString MtlColumnPlan::LoadText(db::Recordset& rs, const Column& col) const
{
    if (col.date)
        return clsMtl::dateText(rs, col, m_count >= 0);
    return MtlValueText(rs.ListValue(col.index));
}

int clsMtl::Serial(bool load, const std::shared_ptr<db::Recordset>& rs, MtlColumnPlan& plan)
{
    if (!plan.Follow(rs))
        return 1;
    return serial(load, *rs, plan);
}

void clsMtl::resolvePlan(db::Recordset& rs, int count, MtlColumnPlan& plan)
{
    plan.m_columns.clear();
    for (int i = 0; i < count; ++i) {
        QString name = rs.FieldName(i);
        const MtlField* f = MtlFieldByColumn(name);
        if (!f || !(f->Has(MtlLoads) || f->Has(MtlStores)))
            continue;
        plan.m_columns.push_back({i, f, db::GetFieldKind(rs.FieldType(i)) == 2, std::move(name)});
    }
}

namespace {

// "yyyy-MM-dd HH:mm:ss", the form the engines hand dates in.
bool storedDateForm(const QString& s)
{
    if (s.size() != 19)
        return false;
    static constexpr char16_t form[] = u"9999-99-99 99:99:99";
    for (qsizetype i = 0; i < 19; ++i) {
        const char16_t c = s[i].unicode();
        if (form[i] == u'9' ? (c < u'0' || c > u'9') : c != form[i])
            return false;
    }
    return true;
}

// The most texts a date column keeps of the texts it met.
constexpr qsizetype kDateTexts = 4096;

} // namespace

// The text of a date column's value as rt::CStr gives it of what Value
// reads (the database's text made a date): a text in the engines' form met
// before in the column gives the text it gave then.
QString clsMtl::dateText(db::Recordset& rs, const MtlColumnPlan::Column& col, bool remember)
{
    const QVariant& held = rs.ListValue(col.index);
    if (held.typeId() != QMetaType::QString || !storedDateForm(*static_cast<const QString*>(held.constData())))
        return MtlValueText(held); // what Value gives already
    if (!remember)
        return MtlValueText(rs.Value(col.index));
    const QString stored = *static_cast<const QString*>(held.constData());
    if (const auto it = col.dateTexts.constFind(stored); it != col.dateTexts.constEnd())
        return it.value();
    const QString text = MtlValueText(rs.Value(col.index));
    if (col.dateTexts.size() < kDateTexts)
        col.dateTexts.insert(stored, text);
    return text;
}

// One field's load from a value's text (rt::CStr of the value).
void clsMtl::loadText(const MtlField& f, const QString& text, MtlLoadState& state)
{
    if (f.load)
        f.load(*this, text, state);
    else if (f.loadNumber)
        f.loadNumber(*this, rt::Val(text), state);
    else if (f.setNumber)
        f.setNumber(*this, rt::Val(text));
    else
        f.setText(*this, text);
}

int clsMtl::serial(bool load, db::Recordset& rs, const MtlColumnPlan& plan)
{
    int failed = 0;
    MtlLoadState state;
    for (const MtlColumnPlan::Column& col : plan.m_columns) {
        const MtlField* f = col.field;
        try {
            if (load) {
                if (!f->Has(MtlLoads))
                    continue;
                if (col.date) {
                    loadText(*f, dateText(rs, col, plan.m_count >= 0), state);
                    continue;
                }
                const QVariant& v = rs.ListValue(col.index);
                if (f->load)
                    f->load(*this, MtlValueText(v), state);
                else if (f->loadNumber)
                    f->loadNumber(*this, MtlValueNumber(v), state);
                else if (f->setNumber)
                    f->setNumber(*this, MtlValueNumber(v));
                else if (v.typeId() == QMetaType::QString)
                    f->setText(*this, *static_cast<const QString*>(v.constData()));
                else
                    f->setText(*this, MtlValueText(v));
            } else {
                if (!f->Has(MtlStores))
                    continue;
                QVariant v = MtlStoredValue(*f, f->store ? f->store(*this) : f->get(*this));
                // A date column takes the date of the text, read once for all lines that hold it.
                if (col.date && f->kind == FieldKind::Date && v.typeId() == QMetaType::QString)
                    if (std::optional<QDateTime> at = MtlDateOfText(*static_cast<const QString*>(v.constData())))
                        v = *at;
                rs.SetValue(col.index, v);
            }
        } catch (const std::exception& e) {
            ++failed;
            logSerial(e, col.name);
        }
    }
    // The discount loaded after the deal price takes the deal price again
    // from the price before the discount; that price is stored to the price
    // scale, so the product can lie a hair below the stored deal price the
    // amounts were computed of: the stored one stays.
    if (load && state.dealPriceLoaded && state.dealPrice != 0 && mCJPrice != state.dealPrice &&
        std::fabs(mCJPrice - state.dealPrice) <= 1e-6)
        mCJPrice = state.dealPrice;
    return failed;
}

QString clsMtlSL::Key() const { return QString::number(ColorID) + QLatin1Char('_') + QString::number(SizeID); }

#include "goods/line/clsMtl.h"
#include "goods/line/MtlFields.h"

#include "core/ErrorLog.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"

#include <QDate>
#include <QStringList>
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

QString nowText() { return rt::CStr(rt::Now()); }
QString todayText() { return rt::CStr(QDateTime(rt::Now().date(), QTime(0, 0))); }

} // namespace

clsMtl::clsMtl()
{
    SetAgio(1);
    XFDate = nowText();
    AgioFlag = 1;
    XQDate = todayText();
}

clsMtl::clsMtl(ForCopy)
{
    SetAgio(1);
    AgioFlag = 1;
}

void clsMtl::SetFZUnit(const QString& text)
{
    if (text.isEmpty())
        return;
    mstrFZUnit = text;
    CalcUnitXS();
}

void clsMtl::CalcUnitXS()
{
    const QStringList fields = mstrFZUnit.split(QLatin1Char('='));
    if (fields.size() > 1)
        mdUXS1 = rt::Val(fields.at(1));
    if (fields.size() > 2)
        mdUXS2 = rt::Val(fields.at(2));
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

int clsMtl::Serial(bool load, db::Recordset& rs)
{
    int failed = 0;
    MtlLoadState state;
    int count = 0;
    try {
        count = rs.FieldCount();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kLogSource, QStringLiteral("Serial"), QStringLiteral("sFiled="),
                      QStringLiteral("可能是数据库字段长度不够") + rt::Err().Description);
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        QString name;
        try {
            name = rs.FieldName(i);
            const MtlField* f = MtlFieldByColumn(name);
            if (load) {
                if (!f || !f->Has(MtlLoads))
                    continue;
                const QString text = rt::CStr(rs.Value(i));
                if (f->load)
                    f->load(*this, text, state);
                else
                    f->setText(*this, text);
            } else {
                if (!f || !f->Has(MtlStores))
                    continue;
                rs.SetValue(i, MtlStoredValue(*f, f->store ? f->store(*this) : f->get(*this)));
            }
        } catch (const std::exception& e) {
            ++failed;
            rt::Err().Set(e);
            WriteErrorLog(kLogSource, QStringLiteral("Serial"), QStringLiteral("sFiled=") + name,
                          QStringLiteral("可能是数据库字段长度不够") + rt::Err().Description);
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

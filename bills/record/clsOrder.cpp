#include "bills/record/clsOrder.h"
#include "bills/record/OrderFields.h"
#include "core/Money.h"

#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

#include <cmath>

namespace {

// Every result of the record's arithmetic passes through here: an infinity or
// a not-a-number is an overflow, never a value.
double checked(double v)
{
    if (!std::isfinite(v))
        rt::Raise(rt::errOverflow);
    return v;
}

} // namespace

double clsOrder::YHMoney()
{
    if (TotalSumHK == 0)
        TotalSumHK = TotalPrice;
    return rt::Round(std::fabs(checked(TotalSumHK - TotalPrice)), 2);
}

void clsOrder::SetYHMoney(double dYHMoeny)
{
    m_yhMoney = dYHMoeny;
    if (TotalSumHK == 0)
        TotalSumHK = checked(TotalPrice + dYHMoeny);
    TotalPrice = checked(TotalSumHK - dYHMoeny);
}

double clsOrder::GetZLMoney() const { return rt::Round(checked(BKZFMoney - SSMoney), 2); }

double clsOrder::WSFMoney() const { return checked(TotalPrice - YSFMoney - YTMoney - YUSFK); }

void clsOrder::SetOrderType(long vNewValue)
{
    m_orderType = vNewValue;
    if (vNewValue >= 4701 && vNewValue <= 4704)
        HasSCD = true;
    if (vNewValue == 5101)
        HasCW = true;
}

void clsOrder::Serial(bool bLoad, db::Recordset& rs)
{
    int count = 0;
    try {
        count = rs.FieldCount();
    } catch (...) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        try {
            const QString key = rs.FieldName(i);
            const OrderField* loading = OrderFieldLoading(key);
            const OrderField* storing = OrderFieldStoring(key);
            if (bLoad && loading) {
                loading->load(*this, rt::CStr(rs.Value(i)));
                continue;
            }
            if (!bLoad && storing) {
                QVariant v = storing->store(*this);
                if (v.typeId() == QMetaType::Double && storing->kind == FieldKind::Money)
                    v = RoundStoredMoney(v.toDouble()); // to the places the database keeps
                else if (v.typeId() == QMetaType::Double && storing->kind == FieldKind::Price)
                    v = RoundPrice(v.toDouble());
                if (v.isValid()) // an empty optional date keeps the stored one
                    rs.SetValue(i, v);
                continue;
            }
            if (loading || storing)
                continue; // a column of the other direction: never moved this way
        } catch (...) {
            continue; // a failing step is skipped; the walk goes on
        }
        // A column the record does not know goes to the companions in use.
        try {
            if (HasSCD && mcSCD)
                mcSCD->SerialRsField(bLoad, rs, i);
        } catch (...) {
        }
        try {
            if (HasCW && mCW)
                mCW->SerialRsField(bLoad, rs, i);
        } catch (...) {
        }
    }
}

std::shared_ptr<clsOrder> clsOrder::Clone() const
{
    auto c = std::make_shared<clsOrder>();
    for (const OrderField& f : OrderFields())
        if (f.copy)
            f.copy(*this, *c);
    return c;
}

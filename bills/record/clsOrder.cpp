#include "bills/record/clsOrder.h"

#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

#include <QDateTime>
#include <QHash>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Every result of the record's arithmetic passes through here: an infinity or
// a not-a-number is an overflow, never a value.
double checked(double v)
{
    if (!std::isfinite(v))
        rt::Raise(rt::errOverflow);
    return v;
}

// Rounds to a 32-bit whole number, halves to the even neighbour.
qint32 roundInt(double v)
{
    const double r = std::nearbyint(v); // the default rounding mode rounds halves to even
    if (!std::isfinite(r) || r > std::numeric_limits<qint32>::max() || r < std::numeric_limits<qint32>::min())
        rt::Raise(rt::errOverflow);
    return qint32(r);
}

QString todayText() { return rt::CStr(QDateTime(rt::Now().date(), QTime(0, 0))); }

// The load conversions. "strict" raises on an empty or non-numeric text or a
// value that does not fit; Serial then skips the column and the member keeps
// what it had.
double leading(const QString& t) { return rt::Val(t); }
qint32 rounded(const QString& t) { return roundInt(rt::Val(t)); }
double strictDouble(const QString& t) { return rt::CDbl(t); }
qint32 strictLong(const QString& t) { return rt::CLng(t); }
QString numericText(const QString& t) { return rt::NumText(rt::Val(t)); }

// The discount column holds |TotalSumHK - TotalPrice| to two places. When the
// totals loaded before it give that figure, their own difference is the
// discount: a total above the amount before discount (a negative discount)
// and the places beyond the second come back as stored.
double storedDiscount(const clsOrder& o, double stored)
{
    const double diff = o.TotalSumHK - o.TotalPrice;
    if (o.TotalSumHK != 0 && std::isfinite(diff) && std::fabs(rt::Round(std::fabs(diff), 2) - stored) < 1e-9)
        return diff;
    return stored;
}

using LoadFn = std::function<void(clsOrder&, const QString&)>;
using StoreFn = std::function<QVariant(clsOrder&)>;

#define TXT(name, member) {QStringLiteral(name), [](clsOrder& o, const QString& t) { o.member = t; }}
#define RND(name, member) {QStringLiteral(name), [](clsOrder& o, const QString& t) { o.member = rounded(t); }}
#define LEAD(name, member) {QStringLiteral(name), [](clsOrder& o, const QString& t) { o.member = leading(t); }}
#define STRL(name, member) {QStringLiteral(name), [](clsOrder& o, const QString& t) { o.member = strictLong(t); }}
#define STRD(name, member) {QStringLiteral(name), [](clsOrder& o, const QString& t) { o.member = strictDouble(t); }}

// Column name (lower case) -> load conversion into its member.
const QHash<QString, LoadFn>& loadMap()
{
    static const QHash<QString, LoadFn> map = {
        STRL("id", ID),
        TXT("code", Code),
        TXT("relbillcode", RelBillCode),
        TXT("indepartment", InDepartMent),
        TXT("outdepartment", OutDepartMent),
        TXT("customercode", CustomerCode),
        TXT("vender", Vender),
        TXT("customer", Customer),
        TXT("linkman", LinkMan),
        TXT("linkcall", LinkCall),
        TXT("corpaddress", CorpAddress),
        TXT("corpfax", CorpFax),
        TXT("headship", HeadShip),
        TXT("jhdate", JHDate),
        TXT("jhaddress", JHAddress),
        LEAD("totalsumhk", TotalSumHK),
        LEAD("totalprice", TotalPrice),
        LEAD("yusfk", YUSFK),
        LEAD("realsfmoney", RealSFMoney),
        RND("flage", FlagE),
        LEAD("ysfmoney", YSFMoney),
        LEAD("ytmoney", YTMoney),
        TXT("empcode", EmpCode),
        TXT("empman", EmpMan),
        TXT("bgman", BGMan),
        TXT("ysman", YSMan),
        RND("checkflag", CheckFlag),
        TXT("oldcode", OldCode),
        TXT("checkcode", CheckCode),
        TXT("moneytype", MoneyType),
        RND("flagy", FlagY),
        RND("flagf", FlagF),
        TXT("ddstate", DDState),
        TXT("reamrk", Remark),
        TXT("remark", Remark),
        TXT("ordercaption", OrderCaption),
        TXT("shtype", SHType),
        STRL("jhqx", JHQX),
        TXT("inck", InCK),
        TXT("branch", Branch),
        TXT("outck", OutCK),
        TXT("srtype", SRType),
        TXT("zctype", ZCType),
        TXT("custom1", Custom1),
        TXT("custom2", Custom2),
        TXT("custom3", Custom3),
        TXT("custom4", Custom4),
        TXT("custom5", Custom5),
        TXT("custom6", Custom6),
        TXT("custom7", Custom7),
        TXT("custom8", Custom8),
        TXT("custom9", Custom9),
        TXT("custom10", Custom10),
        TXT("htcode", HTCode),
        TXT("projname", ProjName),
        TXT("inaccount", InAccount),
        TXT("outaccount", OutAccount),
        TXT("fkmode", FKMode),
        TXT("skmode", SKMode),
        STRL("fktype", FKType),
        STRL("sktype", SKType),
        RND("tktype", TKType),
        TXT("fktypet", FKTypeT),
        TXT("sktypet", SKTypeT),
        {QStringLiteral("tktypet"), [](clsOrder& o, const QString& t) { o.TKTypeT = numericText(t); }},
        RND("jstype", JSType),
        RND("sfktimelimit", SFKTimeLimit),
        TXT("agiotype", AgioType),
        STRD("agio", Agio),
        STRD("yhagio", Agio),
        STRD("cess", Cess),
        TXT("changetype", ChangeType),
        RND("inouttype", InOutType),
        TXT("invoicetype", InvoiceType),
        RND("zzcxtype", ZZCXType),
        LEAD("totaljf", TotalJF),
        STRL("flowid", FlowID),
        TXT("authstatus", AuthStatus),
        TXT("billman", BillMan),
        TXT("billdate", BillDate),
        TXT("authman", AuthMan),
        TXT("authdate", AuthDate),
        {QStringLiteral("yhmoney"), [](clsOrder& o, const QString& t) { o.SetYHMoney(storedDiscount(o, leading(t))); }},
        {QStringLiteral("ordertype"), [](clsOrder& o, const QString& t) { o.SetOrderType(rounded(t)); }},
    };
    return map;
}

#undef TXT
#undef RND
#undef LEAD
#undef STRL
#undef STRD

// A column the record writes. An invalid value leaves the column as stored.
#define LNG(name, member) {QStringLiteral(name), [](clsOrder& o) { return QVariant(qint32(o.member)); }}
#define DBL(name, member) {QStringLiteral(name), [](clsOrder& o) { return QVariant(double(o.member)); }}
#define STR(name, member) {QStringLiteral(name), [](clsOrder& o) { return QVariant(o.member); }}
#define STRNE(name, member) \
    {QStringLiteral(name), [](clsOrder& o) { return o.member.isEmpty() ? QVariant() : QVariant(o.member); }}

// Column name (lower case) -> the value stored, as the column's type.
const QHash<QString, StoreFn>& storeMap()
{
    static const QHash<QString, StoreFn> map = {
        LNG("objid", ObjID),
        STR("code", Code),
        STR("relbillcode", RelBillCode),
        STR("indepartment", InDepartMent),
        STR("outdepartment", OutDepartMent),
        STR("customercode", CustomerCode),
        STR("vender", Vender),
        STR("customer", Customer),
        STR("linkman", LinkMan),
        STR("linkcall", LinkCall),
        STR("corpaddress", CorpAddress),
        STR("corpfax", CorpFax),
        STR("headship", HeadShip),
        STRNE("dhdate", DHDate),
        STRNE("jhdate", JHDate),
        STR("jhaddress", JHAddress),
        DBL("totalsumhk", TotalSumHK),
        DBL("totalprice", TotalPrice),
        DBL("yusfk", YUSFK),
        DBL("realsfmoney", RealSFMoney),
        LNG("flage", FlagE),
        STR("jstypeex", JSTypeEx),
        DBL("ysfmoney", YSFMoney),
        DBL("ytmoney", YTMoney),
        STR("empcode", EmpCode),
        STR("empman", EmpMan),
        STR("bgman", BGMan),
        STR("ysman", YSMan),
        LNG("checkflag", CheckFlag),
        STR("oldcode", OldCode),
        STR("checkcode", CheckCode),
        STR("moneytype", MoneyType),
        LNG("flagy", FlagY),
        LNG("flagf", FlagF),
        STR("ddstate", DDState),
        STR("remark", Remark),
        STR("ordercaption", OrderCaption),
        STR("shtype", SHType),
        LNG("jhqx", JHQX),
        STR("inck", InCK),
        STR("branch", Branch),
        STR("outck", OutCK),
        STR("srtype", SRType),
        STR("zctype", ZCType),
        STR("custom1", Custom1),
        STR("custom2", Custom2),
        STR("custom3", Custom3),
        STR("custom4", Custom4),
        STR("custom5", Custom5),
        STR("custom6", Custom6),
        STR("custom7", Custom7),
        STR("custom8", Custom8),
        STR("custom9", Custom9),
        STR("custom10", Custom10),
        STR("htcode", HTCode),
        STR("projname", ProjName),
        STR("inaccount", InAccount),
        STR("outaccount", OutAccount),
        STR("fkmode", FKMode),
        STR("skmode", SKMode),
        LNG("fktype", FKType),
        LNG("sktype", SKType),
        LNG("tktype", TKType),
        STR("fktypet", FKTypeT),
        STR("sktypet", SKTypeT),
        STR("tktypet", TKTypeT),
        LNG("jstype", JSType),
        LNG("sfktimelimit", SFKTimeLimit),
        STR("agiotype", AgioType),
        DBL("agio", Agio),
        DBL("cess", Cess),
        STR("changetype", ChangeType),
        LNG("inouttype", InOutType),
        STR("invoicetype", InvoiceType),
        LNG("zzcxtype", ZZCXType),
        DBL("totaljf", TotalJF),
        LNG("flowid", FlowID),
        STR("authstatus", AuthStatus),
        STR("billman", BillMan),
        {QStringLiteral("billdate"),
         [](clsOrder& o) {
             if (o.BillDate.isEmpty())
                 o.BillDate = todayText();
             return QVariant(o.BillDate);
         }},
        STR("authman", AuthMan),
        STRNE("authdate", AuthDate),
        {QStringLiteral("yhmoney"), [](clsOrder& o) { return QVariant(o.YHMoney()); }},
        {QStringLiteral("ordertype"), [](clsOrder& o) { return QVariant(qint32(o.OrderType())); }},
    };
    return map;
}

#undef LNG
#undef DBL
#undef STR
#undef STRNE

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
            const QString key = rs.FieldName(i).toLower();
            if (bLoad) {
                const auto it = loadMap().constFind(key);
                if (it != loadMap().constEnd()) {
                    (*it)(*this, rt::CStr(rs.Value(i)));
                    continue;
                }
                if (storeMap().contains(key))
                    continue; // store-only columns: never loaded
            } else {
                const auto it = storeMap().constFind(key);
                if (it != storeMap().constEnd()) {
                    const QVariant v = (*it)(*this);
                    if (v.isValid()) // an empty optional date keeps the stored one
                        rs.SetValue(i, v);
                    continue;
                }
                if (key == QLatin1String("id") || loadMap().contains(key))
                    continue; // load-only columns: never written
            }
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
    c->ID = ID;
    c->ObjID = ObjID;
    c->Code = Code;
    c->HTCode = HTCode;
    c->ProjName = ProjName;
    c->InDepartMent = InDepartMent;
    c->OutDepartMent = OutDepartMent;
    c->CustomerCode = CustomerCode;
    c->Vender = Vender;
    c->Customer = Customer;
    c->LinkMan = LinkMan;
    c->LinkCall = LinkCall;
    c->DHDate = DHDate;
    c->JHDate = JHDate;
    c->JHAddress = JHAddress;
    c->BillMan = BillMan;
    c->BillDate = BillDate;
    c->AuthMan = AuthMan;
    c->AuthDate = AuthDate;
    c->TotalPrice = TotalPrice;
    c->YUSFK = YUSFK;
    c->RealSFMoney = RealSFMoney;
    c->EmpCode = EmpCode;
    c->EmpMan = EmpMan;
    c->OldCode = OldCode;
    c->CheckCode = CheckCode;
    c->MoneyType = MoneyType;
    c->BGMan = BGMan;
    c->YSMan = YSMan;
    c->FlagF = FlagF;
    c->Remark = Remark;
    c->SetOrderType(OrderType());
    c->OrderCaption = OrderCaption;
    c->SHType = SHType;
    c->JHQX = JHQX;
    c->InCK = InCK;
    c->OutCK = OutCK;
    c->SRType = SRType;
    c->ZCType = ZCType;
    c->InAccount = InAccount;
    c->OutAccount = OutAccount;
    c->FKMode = FKMode;
    c->SKMode = SKMode;
    c->FKType = FKType;
    c->SKType = SKType;
    c->TKType = TKType;
    c->JSType = JSType;
    c->JSTypeEx = JSTypeEx;
    c->SFKTimeLimit = SFKTimeLimit;
    c->AgioType = AgioType;
    c->Agio = Agio;
    c->Cess = Cess;
    c->ChangeType = ChangeType;
    c->InOutType = InOutType;
    c->InvoiceType = InvoiceType;
    c->ZZCXType = ZZCXType;
    c->TotalJF = TotalJF;
    c->MemGrade = MemGrade;
    c->HasRelOrder = HasRelOrder;
    c->Custom1 = Custom1;
    c->Custom2 = Custom2;
    c->Custom3 = Custom3;
    c->Custom4 = Custom4;
    c->Custom5 = Custom5;
    c->FKTypeT = FKTypeT;
    c->SKTypeT = SKTypeT;
    c->TKTypeT = TKTypeT;
    return c;
}

#include "goods/line/clsMtl.h"

#include "core/ErrorLog.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"

#include <QDate>
#include <QStringList>
#include <cmath>
#include <functional>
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
    auto c = std::make_shared<clsMtl>();
    c->ID = ID;
    c->StopJS = StopJS;
    c->CheckFlag = CheckFlag;
    c->CustomerID = CustomerID;
    c->OrderNo = OrderNo;
    c->BillCode = BillCode;
    c->RelBillCode = RelBillCode;
    c->RelLineID = RelLineID;
    c->Code = Code;
    c->EditFlag = EditFlag;
    c->MoneyType = MoneyType;
    c->IsRoom = IsRoom;
    c->RateType = RateType;
    c->CodeEx = CodeEx;
    c->BarCode = BarCode;
    c->Color = Color;
    c->SizeEx = SizeEx;
    c->PinPai = PinPai;
    c->PiHao = PiHao;
    c->SNLen = SNLen;
    c->SNPre = SNPre;
    c->PosCode = PosCode;
    c->FCode = FCode;

    c->SetFZUnit(FZUnit());
    c->SetUAmount1(UAmount1());
    c->SetUAmount2(UAmount2());
    c->SetUPrice1(UPrice1());

    c->Name = Name;
    c->GroupName = GroupName;
    c->ProductArea = ProductArea;
    c->Provide = Provide;
    c->Unit = Unit;
    c->XHType = XHType;
    c->MtlType = MtlType;

    c->SetAmount(Amount());

    c->UpAmount = UpAmount;
    c->DownAmount = DownAmount;
    c->BuyPrice = BuyPrice;
    c->SalePrice = SalePrice;
    c->CostPrice = CostPrice;

    c->SetAgio(Agio());

    c->Cess = Cess;
    c->Price1 = Price1;
    c->Price2 = Price2;
    c->DefaultCK = DefaultCK;

    c->SetOriginPrice(OriginPrice());
    c->SetCJPrice(CJPrice());

    c->UseDate = UseDate;
    c->BillMan = BillMan;
    c->EmpMan = EmpMan;
    c->AgioFlag = AgioFlag;
    c->TDFlag = TDFlag;
    c->Remark = Remark;
    c->CusText1 = CusText1;
    c->CusText2 = CusText2;
    c->CusText3 = CusText3;
    c->CusText4 = CusText4;
    c->CusText5 = CusText5;
    c->CusVal1 = CusVal1;
    c->CusVal2 = CusVal2;
    c->CusVal3 = CusVal3;
    c->StopJS = StopJS;
    c->HourJF = HourJF;
    c->ColorID = ColorID;
    c->SizeGroupID = SizeGroupID;
    c->ColorGroupID = ColorGroupID;
    c->JS = JS;
    c->Memos = Memos;
    c->XFDate = XFDate;
    c->XQDate = XQDate;
    c->SJJHDate = SJJHDate;
    return c;
}

// ---------------------------------------------------------------------------
// Record sets, by field name in lower case.

namespace {

struct LoadState {
    bool clCodeLoaded = false;
};

using LoadFn = std::function<void(clsMtl&, const QString&, LoadState&)>;
using StoreFn = std::function<QVariant(clsMtl&)>;

double num(const QString& t) { return rt::Val(t); }
qint32 whole(const QString& t) { return roundInt(rt::Val(t)); }

#define TXT(name, member) {QStringLiteral(name), [](clsMtl& m, const QString& t, LoadState&) { m.member = t; }}
#define INT(name, member) {QStringLiteral(name), [](clsMtl& m, const QString& t, LoadState&) { m.member = whole(t); }}
#define DBL(name, member) {QStringLiteral(name), [](clsMtl& m, const QString& t, LoadState&) { m.member = num(t); }}
#define SETD(name, setter) {QStringLiteral(name), [](clsMtl& m, const QString& t, LoadState&) { m.setter(num(t)); }}

const QHash<QString, LoadFn>& loadMap()
{
    static const QHash<QString, LoadFn> map = {
        INT("orderno", OrderNo),
        INT("id", ID),
        INT("objid", ObjID),
        INT("checkflag", CheckFlag),
        TXT("authman", AuthMan),
        TXT("authdate", AuthDate),
        TXT("billman", BillMan),
        TXT("billdate", BillDate),
        INT("rowlevel", RowLevel),
        INT("parentid", ParentID),
        INT("iotype", IOType),
        {QStringLiteral("code"),
         [](clsMtl& m, const QString& t, LoadState& s) {
             if (!s.clCodeLoaded)
                 m.Code = t;
         }},
        TXT("parentcode", ParentCode),
        INT("mtltype", MtlType),
        TXT("barcode", BarCode),
        TXT("color", Color),
        TXT("sizeex", SizeEx),
        TXT("pinpai", PinPai),
        TXT("pihao", PiHao),
        TXT("fcode", FCode),
        TXT("snpre", SNPre),
        TXT("snlen", SNLen),
        TXT("poscode", PosCode),
        TXT("moneytype", MoneyType),
        TXT("sname", sName),
        TXT("name", Name),
        INT("groupid", GroupID),
        TXT("groupname", GroupName),
        {QStringLiteral("clcode"),
         [](clsMtl& m, const QString& t, LoadState& s) {
             m.Code = t;
             s.clCodeLoaded = true;
         }},
        TXT("clname", Name),
        TXT("billcode", BillCode),
        TXT("relbillcode", RelBillCode),
        TXT("relbilldate", RelBillDate),
        INT("relordertype", RelOrderType),
        INT("rellineid", RelLineID),
        TXT("productarea", ProductArea),
        TXT("provide", Provide),
        TXT("xhtype", XHType),
        TXT("unit", Unit),
        TXT("codeex", CodeEx),
        SETD("amount", SetAmount),
        DBL("amountexec", AmountExec),
        DBL("pdamount", PDAmount),
        DBL("upamount", UpAmount),
        DBL("downamount", DownAmount),
        SETD("cjprice", SetCJPrice),
        SETD("originprice", SetOriginPrice),
        DBL("buyprice", BuyPrice),
        DBL("costprice", CostPrice),
        DBL("saleprice", SalePrice),
        DBL("price1", Price1),
        DBL("price2", Price2),
        SETD("agio", SetAgio),
        DBL("cess", Cess),
        TXT("defaultck", DefaultCK),
        INT("agioflag", AgioFlag),
        INT("tdflag", TDFlag),
        TXT("empman", EmpMan),
        INT("isroom", IsRoom),
        INT("ratetype", RateType),
        TXT("remark", Remark),
        TXT("memos", Memos),
        INT("usedate", UseDate),
        TXT("expdate", ExpDate),
        TXT("xfdate", XFDate),
        TXT("ckname", CKName),
        DBL("jf", JF),
        DBL("cusval1", CusVal1),
        DBL("cusval2", CusVal2),
        DBL("cusval3", CusVal3),
        TXT("custext1", CusText1),
        TXT("custext2", CusText2),
        TXT("custext3", CusText3),
        TXT("custext4", CusText4),
        TXT("custext5", CusText5),
        TXT("xqdate", XQDate),
        TXT("sjjhdate", SJJHDate),
        INT("stopjs", StopJS),
        INT("hourjf", HourJF),
        INT("colorid", ColorID),
        INT("sizegroupid", SizeGroupID),
        INT("colorgroupid", ColorGroupID),
        DBL("js", JS),
        {QStringLiteral("fzunit"), [](clsMtl& m, const QString& t, LoadState&) { m.SetFZUnit(t); }},
        SETD("uamount1", SetUAmount1),
        SETD("uamount2", SetUAmount2),
        SETD("ubamount", SetUBAmount),
        SETD("uprice1", SetUPrice1),
        INT("printflag", PrintFlag),
        INT("editflag", EditFlag),
    };
    return map;
}

#undef TXT
#undef INT
#undef DBL
#undef SETD

#define PUT(name, expr) {QStringLiteral(name), [](clsMtl& m) -> QVariant { return QVariant(expr); }}

QVariant dateOrNull(const QString& t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

const QHash<QString, StoreFn>& storeMap()
{
    static const QHash<QString, StoreFn> map = {
        PUT("orderno", m.OrderNo),
        PUT("id", m.ID),
        PUT("objid", m.ObjID),
        PUT("checkflag", m.CheckFlag),
        PUT("authman", m.AuthMan),
        {QStringLiteral("authdate"), [](clsMtl& m) { return dateOrNull(m.AuthDate); }},
        PUT("billman", m.BillMan),
        {QStringLiteral("billdate"), [](clsMtl& m) { return dateOrNull(m.BillDate); }},
        PUT("rowlevel", m.RowLevel),
        PUT("parentid", m.ParentID),
        PUT("iotype", m.IOType),
        PUT("code", m.Code),
        PUT("clcode", m.Code),
        PUT("parentcode", m.ParentCode),
        PUT("mtltype", m.MtlType),
        PUT("barcode", m.BarCode),
        PUT("color", m.Color),
        PUT("sizeex", m.SizeEx),
        PUT("pinpai", m.PinPai),
        PUT("pihao", m.PiHao),
        PUT("snpre", m.SNPre),
        PUT("snlen", rt::Val(m.SNLen)),
        PUT("fcode", m.FCode),
        PUT("poscode", m.PosCode),
        PUT("name", m.Name),
        PUT("clname", m.Name),
        PUT("sname", m.sName),
        PUT("groupid", m.GroupID),
        PUT("groupname", m.GroupName),
        PUT("billcode", m.BillCode),
        PUT("relbillcode", m.RelBillCode),
        {QStringLiteral("relbilldate"),
         [](clsMtl& m) -> QVariant { return rt::IsDate(m.RelBillDate) ? QVariant(m.RelBillDate) : QVariant(rt::Now()); }},
        PUT("relordertype", m.RelOrderType),
        PUT("rellineid", m.RelLineID),
        PUT("productarea", m.ProductArea),
        PUT("provide", m.Provide),
        PUT("xhtype", m.XHType),
        PUT("unit", m.Unit),
        PUT("moneytype", m.MoneyType),
        PUT("codeex", m.CodeEx),
        PUT("amount", m.Amount()),
        PUT("amountexec", m.AmountExec),
        PUT("pdamount", m.PDAmount),
        PUT("upamount", m.UpAmount),
        PUT("downamount", m.DownAmount),
        PUT("originprice", m.OriginPrice()),
        PUT("cjprice", m.CJPrice()),
        PUT("buyprice", m.BuyPrice),
        PUT("costprice", m.CostPrice),
        PUT("saleprice", m.SalePrice),
        PUT("price", m.Price()),
        PUT("price1", m.Price1),
        PUT("price2", m.Price2),
        PUT("agio", m.Agio()),
        PUT("cess", m.Cess),
        PUT("sumcess", m.SumCess()),
        PUT("defaultck", m.DefaultCK),
        PUT("agioflag", m.AgioFlag),
        PUT("tdflag", m.TDFlag),
        PUT("empman", m.EmpMan),
        PUT("isroom", m.IsRoom),
        PUT("ratetype", m.RateType),
        PUT("remark", m.Remark),
        PUT("memos", m.Memos),
        PUT("sump", m.SumP()),
        PUT("sumpex", m.SumPEx()),
        PUT("usedate", m.UseDate),
        {QStringLiteral("expdate"), [](clsMtl& m) { return rt::IsDate(m.ExpDate) ? QVariant(m.ExpDate) : QVariant(); }},
        {QStringLiteral("xfdate"),
         [](clsMtl& m) -> QVariant {
             if (!rt::IsDate(m.XFDate))
                 m.XFDate = nowText();
             return m.XFDate;
         }},
        PUT("ckname", m.CKName.trimmed()), // stock names a warehouse without blanks
        PUT("jf", m.JF),
        PUT("sumjf", m.SumJF()),
        PUT("cusval1", m.CusVal1),
        PUT("cusval2", m.CusVal2),
        PUT("cusval3", m.CusVal3),
        PUT("custext1", m.CusText1),
        PUT("custext2", m.CusText2),
        PUT("custext3", m.CusText3),
        PUT("custext4", m.CusText4),
        PUT("custext5", m.CusText5),
        {QStringLiteral("xqdate"), [](clsMtl& m) -> QVariant { return m.XQDate.isEmpty() ? todayText() : m.XQDate; }},
        {QStringLiteral("sjjhdate"),
         [](clsMtl& m) -> QVariant { return m.SJJHDate.isEmpty() ? QStringLiteral("1901-01-01") : m.SJJHDate; }},
        PUT("stopjs", m.StopJS),
        PUT("hourjf", m.HourJF),
        PUT("colorid", m.ColorID),
        PUT("sizegroupid", m.SizeGroupID),
        PUT("colorgroupid", m.ColorGroupID),
        PUT("js", m.JS),
        PUT("fzunit", m.FZUnit()),
        PUT("uamount1", m.UAmount1()),
        PUT("uamount2", m.UAmount2()),
        PUT("ubamount", m.UBAmount()),
        PUT("uprice1", m.UPrice1()),
        PUT("printflag", m.PrintFlag),
        PUT("editflag", m.EditFlag),
    };
    return map;
}

#undef PUT

} // namespace

int clsMtl::Serial(bool load, db::Recordset& rs)
{
    int failed = 0;
    LoadState state;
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
            const QString key = name.toLower();
            if (load) {
                const auto it = loadMap().constFind(key);
                if (it == loadMap().constEnd())
                    continue;
                (*it)(*this, rt::CStr(rs.Value(i)), state);
            } else {
                const auto it = storeMap().constFind(key);
                if (it == storeMap().constEnd())
                    continue;
                rs.SetValue(i, (*it)(*this));
            }
        } catch (const std::exception& e) {
            ++failed;
            rt::Err().Set(e);
            WriteErrorLog(kLogSource, QStringLiteral("Serial"), QStringLiteral("sFiled=") + name,
                          QStringLiteral("可能是数据库字段长度不够") + rt::Err().Description);
        }
    }
    return failed;
}

QString clsMtlSL::Key() const { return QString::number(ColorID) + QLatin1Char('_') + QString::number(SizeID); }

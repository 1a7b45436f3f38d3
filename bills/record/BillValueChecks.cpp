/*
 * Checks a bill's content before it is written and stops at the first refusal. CheckBillValues
 * takes the header first, then the lines in order, handing each to the goods or fee check; these
 * walk the stored fields and pass single values to numberRefusal or textRefusal, which build the
 * operator's message. Two lookup tables keyed by lower-case column name supply the number limits
 * and the Chinese captions. The goods path also rounds the quantity in the document itself, so the
 * content can differ after the call.
 */
#include "bills/record/BillValueChecks.h"
#include "bills/record/OrderFields.h"
#include "bills/record/clsFee.h"
#include "core/Money.h"
#include "goods/line/MtlFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Decimals.h"
#include <QHash>
#include <QSet>
#include <cmath>
#include <exception>

namespace {

const QString kDateField = QStringLiteral("单据日期");

// The fixed decimals of data/*/schema.sql by column: NUMERIC(18,4) of the
// line quantities, MONEYDEC and PRICEDEC as the server holds them.
const QHash<QString, StoredNumber>& storedNumbers()
{
    // Built once, on the first call. Keys must be lower case, because StoredNumberOf lowers the
    // column name before looking it up; a key with a capital would never match.
    static const QHash<QString, StoredNumber> map = [] {
        QHash<QString, StoredNumber> m;
        // Total digits less scale gives the whole digits allowed: 18 - 4 = 14 for a quantity, 19 -
        // 4 = 15 for money, 24 - 8 = 16 for a price.
        const StoredNumber quantity{18, kQuantityScale};
        const StoredNumber money{19, rt::kMoneyScale};
        const StoredNumber price{24, rt::kPriceScale};
        for (const char* c : {"amount", "amountexec", "pdamount", "qmamount"})
            m.insert(QString::fromLatin1(c), quantity);
        for (const char* c : {"bcjhmoney", "bcsfmoney", "creditmoney", "cusval1", "cusval2", "cusval3", "debitmoney",
                              "realsfmoney", "reltotalprice", "sumcess", "sump", "sumpex", "totalje", "totalprice",
                              "totalsumhk", "totalwsfmoney", "totalxf", "totalxfczk", "totalysfmoney", "wsfmoney",
                              "yhmoney", "yishoumoney", "ysfmoney", "ysmoney", "ytmoney", "yusfk"})
            m.insert(QString::fromLatin1(c), money);
        for (const char* c : {"buyprice", "cjprice", "originprice", "price", "price1", "price2", "saleprice", "uprice1"})
            m.insert(QString::fromLatin1(c), price);
        return m;
    }();
    return map;
}

const QHash<QString, QString>& captions()
{
    // Keys are lower case for the same reason as in storedNumbers. A column left out here is still
    // reported, under its own name.
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        const char* const pairs[][2] = {
            {"amount", "数量"}, {"amountexec", "执行数量"}, {"pdamount", "盘点数量"}, {"qmamount", "期末数量"},
            {"ubamount", "基本单位数量"}, {"uamount1", "辅助单位数量1"}, {"uamount2", "辅助单位数量2"},
            {"upamount", "库存上限"}, {"downamount", "库存下限"}, {"originprice", "原价"}, {"cjprice", "成交价"},
            {"price", "单价"}, {"price1", "价格1"}, {"price2", "价格2"}, {"costprice", "成本价"}, {"buyprice", "进价"},
            {"saleprice", "售价"}, {"uprice1", "辅助单位单价"}, {"agio", "折扣"}, {"cess", "税率"}, {"jf", "积分"},
            {"js", "件数"}, {"sumcess", "税额"}, {"sump", "金额"}, {"sumpex", "合计金额"}, {"sumjf", "积分合计"},
            {"cusval1", "自定义数值1"}, {"cusval2", "自定义数值2"}, {"cusval3", "自定义数值3"},
            {"clcode", "商品编码"}, {"code", "编号"}, {"clname", "商品名称"}, {"name", "名称"}, {"unit", "单位"},
            {"fzunit", "辅助单位"}, {"xhtype", "规格型号"}, {"barcode", "条码"}, {"color", "颜色"}, {"sizeex", "尺码"},
            {"pinpai", "品牌"}, {"pihao", "批号"}, {"fcode", "副编码"}, {"poscode", "货位"}, {"codeex", "自编码"},
            {"groupname", "商品类别"}, {"productarea", "产地"}, {"provide", "供应商"}, {"moneytype", "币种"},
            {"remark", "备注"}, {"memos", "说明"}, {"custext1", "自定义文本1"}, {"custext2", "自定义文本2"},
            {"custext3", "自定义文本3"}, {"custext4", "自定义文本4"}, {"custext5", "自定义文本5"},
            {"ckname", "仓库"}, {"defaultck", "默认仓库"}, {"relbillcode", "源单编号"}, {"empman", "经办人"},
            {"billman", "制单人"}, {"snpre", "序列号前缀"}, {"totalsumhk", "货款合计"}, {"totalprice", "总金额"},
            {"yhmoney", "优惠金额"}, {"yusfk", "预收付款"}, {"realsfmoney", "实收付金额"}, {"ysfmoney", "已收付金额"},
            {"ytmoney", "已退金额"}, {"wsfmoney", "未收付金额"}, {"totaljf", "积分合计"}, {"vender", "供应商"},
            {"customer", "客户"}, {"empcode", "经办人编号"}, {"inck", "入库仓库"}, {"outck", "出库仓库"},
            {"ordercaption", "单据名称"}, {"authstatus", "审批状态"}, {"agiotype", "折扣类型"}, {"memgrade", "会员等级"},
            {"jstypeex", "结算方式"}, {"srtype", "收入类型"}, {"zctype", "支出类型"}, {"inaccount", "收款帐户"},
            {"outaccount", "付款帐户"}, {"skmode", "收款方式"}, {"changetype", "变更类型"}, {"jsstate", "结算状态"},
            {"tktypet", "退款类型"}, {"billdate", "单据日期"}, {"dhdate", "到货日期"}, {"jhdate", "交货日期"},
            {"sfkdate", "收付款日期"}, {"authman", "审核人"}, {"authdate", "审核日期"}, {"djqmoney", "代金券金额"},
            {"ssmoney", "实收金额"}, {"qdmoney", "签单金额"}, {"skmoney", "刷卡金额"}, {"bkzfmoney", "现金支付金额"},
            {"feetype", "费用类型"}, {"feename", "费用名称"}, {"reltotalprice", "源单金额"}, {"bcsfmoney", "本次收付金额"},
            {"bcjhmoney", "本次核销金额"}, {"relbilldate", "源单日期"}};
        for (const auto& p : pairs)
            m.insert(QString::fromLatin1(p[0]), QString::fromUtf8(p[1]));
        return m;
    }();
    return map;
}

bool isNumberKind(FieldKind k)
{
    return k == FieldKind::Quantity || k == FieldKind::Price || k == FieldKind::Money || k == FieldKind::Number;
}

QString lineHead(int place)
{
    return QStringLiteral("第%1行").arg(place);
}

QString fieldText(const QString& column)
{
    return QStringLiteral("[") + BillFieldCaption(column) + QStringLiteral("]");
}

QString numberShown(double v)
{
    // NaN and the infinities get words of their own, since numberRefusal shows this text to the
    // operator.
    if (std::isnan(v))
        return QStringLiteral("非数字");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("无穷大") : QStringLiteral("负无穷大");
    // 17 significant digits tell any two different doubles apart, at the price of showing 0.1 as
    // 0.10000000000000001.
    return QString::number(v, 'g', 17);
}

// A number of a field, as it is to be stored: refused when it is not finite
// or the column cannot hold it.
Result numberRefusal(const QString& where, const QString& column, double v)
{
    // Tested before the range, because FitsStoredNumber also answers false for a value that is not
    // finite and the operator would then read the wrong reason.
    if (!std::isfinite(v))
        return Result::Fail(where + fieldText(column) + QStringLiteral("的值[") + numberShown(v) +
                            QStringLiteral("]不是有效的数字，请重新输入！"));
    if (!FitsStoredNumber(column, v)) {
        // A finite value fails to fit only in a fixed-decimal column, so digits is not 0 here and
        // the count shown is real: 14 for Amount.
        const StoredNumber s = StoredNumberOf(column);
        return Result::Fail(where + fieldText(column) + QStringLiteral("的值[") + numberShown(v) +
                            QStringLiteral("]超出数据库可以保存的范围（整数部分最多%1位），请重新输入！")
                                .arg(s.digits - s.scale));
    }
    return Result::Ok();
}

Result textRefusal(const QString& where, const QString& column, const QString& text)
{
    // Fails on a surrogate without its partner, which a QString can hold but which has no valid
    // Unicode encoding.
    if (text.isValidUtf16())
        return Result::Ok();
    return Result::Fail(where + fieldText(column) + QStringLiteral("含有无效的字符（不是有效的Unicode文本），请重新输入！"));
}

// The header's stored fields.
Result checkHeader(clsOrder& order, const QString& billDate)
{
    if (Result r = CheckBillDate(billDate); !r)
        return r;
    const QString where = QStringLiteral("单据");
    for (const OrderField& f : OrderFields()) {
        // A field without a store function is passed over: it has no value to write that could be
        // checked.
        if (!f.store)
            continue;
        QVariant v;
        // The store function may compute or convert, so an exception from it is reported as a
        // refusal of this field instead of leaving the check.
        try {
            v = f.store(order);
        } catch (const std::exception&) {
            return Result::Fail(where + fieldText(f.name) + QStringLiteral("的值不是有效的数字，请重新输入！"));
        }
        if (IsTextKind(f.kind)) {
            // Only a variant that really holds a double goes to the number check; a number field
            // stored as another type passes here unchecked.
            if (Result r = textRefusal(where, f.name, v.toString()); !r)
                return r;
        } else if (isNumberKind(f.kind) && v.typeId() == QMetaType::Double) {
            if (Result r = numberRefusal(where, f.name, v.toDouble()); !r)
                return r;
        }
    }
    return Result::Ok();
}

Result checkMtl(clsMtl& m, int place)
{
    // The message names the goods code only when there is one; a line with just a name is
    // identified by its place.
    const QString where = lineHead(place) + (m.Code.isEmpty() ? QString() : QStringLiteral("商品[") + m.Code + QStringLiteral("]"));
    for (const MtlField& f : MtlFields()) {
        if (!f.Has(MtlStores) || f.name.isEmpty())
            continue;
        QVariant v;
        try {
            // The store function takes precedence over the plain getter, so the value checked is
            // the one meant for the column where the two differ.
            v = f.store ? f.store(m) : f.get(m);
        } catch (const std::exception&) {
            return Result::Fail(where + fieldText(f.name) + QStringLiteral("的值超出可以计算的范围，请重新输入！"));
        }
        if (IsTextKind(f.kind)) {
            if (Result r = textRefusal(where, f.name, v.toString()); !r)
                return r;
        } else if (isNumberKind(f.kind) && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)) {
            // The range is judged on the value as stored, after MtlStoredValue. A value that was
            // not finite to begin with is passed on as it was, so that the message shows it and
            // the conversion cannot hide it.
            const double stored = MtlStoredValue(f, v).toDouble();
            if (Result r = numberRefusal(where, f.name, std::isfinite(v.toDouble()) ? stored : v.toDouble()); !r)
                return r;
        }
    }
    return Result::Ok();
}

Result checkFee(clsFee& fee, int place)
{
    const QString where = lineHead(place);
    const std::pair<const char*, double> numbers[] = {{"RelTotalPrice", fee.RelTotalPrice}, {"YSFMoney", fee.YSFMoney},
                                                      {"WSFMoney", fee.WSFMoney},           {"YTMoney", fee.YTMoney},
                                                      {"BCSFMoney", fee.BCSFMoney},         {"BCJHMoney", fee.BCJHMoney}};
    // Rounded to stored money first, so the limit is applied to the amount to be written and not
    // to the one in memory.
    for (const auto& [column, v] : numbers)
        if (Result r = numberRefusal(where, QString::fromLatin1(column), RoundStoredMoney(v)); !r)
            return r;
    const std::pair<const char*, const QString*> texts[] = {{"BillCode", &fee.BillCode}, {"RelBillCode", &fee.RelBillCode},
                                                            {"Remark", &fee.Remark},     {"Memos", &fee.Memos},
                                                            {"FeeType", &fee.FeeType},   {"FeeName", &fee.FeeName}};
    for (const auto& [column, t] : texts)
        if (Result r = textRefusal(where, QString::fromLatin1(column), *t); !r)
            return r;
    return Result::Ok();
}

bool isStockBill(const BillValueKind& kind)
{
    // Goods bills with a type number of 10 or below, such as type 4, are not held to the goods
    // table; type 31 is.
    return kind.propType == 1 && kind.orderType > 10;
}

} // namespace

QDate FirstBillDate() { return QDate(1900, 1, 1); }
QDate LastBillDate() { return QDate(2099, 12, 31); }

Result CheckBillDate(const QString& text)
{
    const QString t = text.trimmed();
    QDate d;
    // The encoding is tested first, so malformed text never reaches the date parser. IsDate
    // accepting the text is not taken as proof that CDate can convert it, hence the catch, which
    // leaves d invalid and leads to the ordinary refusal.
    if (t.isValidUtf16() && rt::IsDate(t)) {
        try {
            d = rt::CDate(t).date();
        } catch (const std::exception&) {
            d = QDate();
        }
    }
    // Only the date part is compared, so a time on the last day, such as 2099-12-31 18:00, is
    // still in range.
    if (d.isValid() && d >= FirstBillDate() && d <= LastBillDate())
        return Result::Ok();
    // Malformed text is replaced by a question mark, which keeps the message itself valid Unicode.
    const QString shown = t.isValidUtf16() ? t : QStringLiteral("?");
    return Result::Fail(kDateField + QStringLiteral("[") + shown + QStringLiteral("]不是有效的日期，请输入") +
                        FirstBillDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("至") +
                        LastBillDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("之间的日期！"));
}

double RoundQuantity(double value) { return rt::RoundAway(value, kQuantityScale); }

StoredNumber StoredNumberOf(const QString& column)
{
    // A column not in the table yields a default StoredNumber, whose digits of 0 mean a double
    // without a decimal limit.
    return storedNumbers().value(column.toLower());
}

bool FitsStoredNumber(const QString& column, double value)
{
    if (!std::isfinite(value))
        return false;
    const StoredNumber s = StoredNumberOf(column);
    if (s.digits == 0)
        return true;
    const double rounded = rt::RoundAway(value, s.scale);
    // The limit itself does not fit: with 14 whole digits, 99999999999999 passes and
    // 100000000000000 is refused. The sign is dropped, so negative values have the same bound.
    return std::fabs(rounded) < std::pow(10.0, s.digits - s.scale);
}

QString BillFieldCaption(const QString& column)
{
    // The fallback is the column as given, not its lower-case form.
    return captions().value(column.toLower(), column);
}

bool IsReturnBillType(long orderType)
{
    return orderType == 33 || orderType == 42 || orderType == 52;
}

bool NegativeQuantityAllowed(long orderType)
{
    return IsReturnBillType(orderType) || orderType == 54 || orderType == 56 || orderType == 58;
}

Result CheckBillValues(db::Connection& c, const BillValueKind& kind, BillContent& doc, int* failedLine)
{
    // Set before any check, so a header refusal or a success leaves -1 and never an index from an
    // earlier call.
    if (failedLine)
        *failedLine = -1;
    // The checks read the values as the write would, on copies: reading
    // some of them settles the record (the discount amount its total).
    if (doc.Order) {
        clsOrder copy = *doc.Order;
        if (Result r = checkHeader(copy, doc.Order->BillDate); !r)
            return r;
    }
    QSet<QString> known;
    // place counts the lines the operator would count, while i is the index in doc.Lines. With
    // goods, subtotal, goods, the third entry has i = 2 but place = 2 as well, since the subtotal
    // is skipped; without it, i = 1 and place = 2.
    int place = 0;
    for (size_t i = 0; i < doc.Lines.size(); ++i) {
        BillLine& line = doc.Lines[i];
        if (line.subtotal)
            continue;
        // Line refusals return through this, so failedLine and the message always concern the same
        // line.
        auto fail = [&](const Result& r) {
            if (failedLine)
                *failedLine = int(i);
            return r;
        };
        // Tested before mtl, so a line with a fee record is treated as a fee line and the goods
        // rules below do not apply to it.
        if (line.fee) {
            ++place;
            if (Result r = checkFee(*line.fee, place); !r) // plain members: read as they are
                return fail(r);
            continue;
        }
        if (!line.mtl)
            continue;
        clsMtl& m = *line.mtl;
        if (m.Code.isEmpty() && m.Name.isEmpty())
            continue; // an empty row: the line check leaves it out
        ++place;
        const QString where = lineHead(place) + QStringLiteral("商品[") + m.Code + QStringLiteral("]");
        const double typed = m.Amount();
        // Checked before rounding, so that NaN or infinity is not written back to the line.
        if (!std::isfinite(typed))
            return fail(numberRefusal(lineHead(place) + QStringLiteral("商品[") + m.Code + QStringLiteral("]"),
                                      QStringLiteral("Amount"), typed));
        const double amount = RoundQuantity(typed);
        // Written to the document's line, not to a copy, and it stays rounded even if a later
        // check refuses the bill. A typed 1.23456 becomes 1.2346.
        m.SetAmount(amount);
        if (kind.propType == 1 && !m.Code.isEmpty()) {
            // A quantity lost by rounding is refused: 0.00004 becomes 0. A typed 0 passes this
            // test, and the stock count (56) may round to 0.
            if (typed != 0 && amount == 0 && kind.orderType != 56)
                return fail(Result::Fail(where + QStringLiteral("数量[") + rt::NumText(typed) +
                                         QStringLiteral("]按数据库保存的%1位小数为0,请输入数量或者删除！")
                                             .arg(kQuantityScale)));
            // Uses the rounded amount. For -2, type 41 is refused while its return type 42 goes on
            // to the next checks.
            if (amount < 0 && !NegativeQuantityAllowed(kind.orderType))
                return fail(Result::Fail(where + QStringLiteral("数量[") + rt::NumText(amount) +
                                         QStringLiteral("]不能为负数，退回的商品请用退货单据（采购退货、销售退货、退料）！")));
        }
        // Copied after SetAmount, so checkMtl sees the rounded quantity and whatever else it
        // settles while reading stays out of the document.
        clsMtl copy = m;
        if (Result r = checkMtl(copy, place); !r)
            return fail(r);
        // Each code is looked up once per call; a line repeating a code already found needs no
        // second query. Codes are compared exactly, so a different letter case is queried again.
        if (isStockBill(kind) && !m.Code.isEmpty() && !known.contains(m.Code)) {
            db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Code From Pub_CJB Where Code = ?"), {m.Code});
            // No recordset means the query failed and gives the connection's reason; an empty one
            // means the code does not exist.
            if (!rs)
                return fail(Result::Fail(c.LastError()));
            if (rs->Eof())
                return fail(Result::Fail(where + QStringLiteral("不在商品资料中，请选择已有的商品！")));
            known.insert(m.Code);
        }
    }
    return Result::Ok();
}

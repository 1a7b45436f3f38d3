/*
 * Decides by table identifier what an equipment record needs before and after its approval. The
 * two checks work on a RecordRow, as ReadRecord fills it, and talk to the operator through message
 * boxes; SaveAuthInfoOneAfter then writes the effects by record ID. CalcEquipSBAmount stands apart
 * and derives an equipment's quantities from its sheets. The only state kept between calls is the
 * payment hook, which has to be installed before a payment record is concluded if its contract is
 * to be updated.
 */
#include "records/ApprovalEquip.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace approval {

namespace {

const QString kCR = QStringLiteral("\r");

// A table name cannot be bound as a parameter and is joined into the SQL text, so it must pass
// this test first: ASCII letters, digits and underscore, not starting with a digit.
bool plainName(const QString& name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

// Call it directly after the failing statement, since it reads the connection's last error and
// another statement could change that.
Result dbFail(db::Connection& c)
{
    return Result::Fail(c.LastError(), rt::errDatabase);
}

// The first column of a one-row statement as a number; empty counts 0.
bool sum(db::Connection& c, const QString& sql, const QVariantList& params, double& value)
{
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs)
        return false;
    // SQL Sum over no rows gives one row holding null, so an equipment without sheets counts 0 and
    // is not taken for a failure.
    value = rs->Eof() || rs->Value(0).isNull() ? 0.0 : rt::Val(rs->Value(0).toString());
    return true;
}

// Appends the identifiers after the given values, so the In list must be the last part of the
// statement. The list is taken by value and the caller's copy stays unchanged.
QVariantList withIds(QVariantList params, const QList<qlonglong>& ids)
{
    for (qlonglong id : ids)
        params << QVariant(id);
    return params;
}

// For 3 it gives "?,?,?". For 0 it gives nothing, and "In ()" is not valid in standard SQL, so
// callers must handle an empty list beforehand.
QString placeholders(int n)
{
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

} // namespace

// An absent column and a null value both give an empty text; Has() tells them apart.
QString RecordRow::Text(const QString& column) const
{
    const QVariant v = values.value(column.toLower());
    if (v.isNull())
        return {};
    // A QVariant would write a date-time in ISO form with a "T" between date and time; this fixes
    // the form with a blank.
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString();
}

double RecordRow::Number(const QString& column) const
{
    return rt::Val(Text(column));
}

// The row is replaced only after the record was found, so on failure it still holds what it held
// before.
Result ReadRecord(db::Connection& c, const QString& table, long recordID, RecordRow& row)
{
    if (!plainName(table))
        return Result::Fail(QStringLiteral("表名无效：") + table, rt::errInvalidCall);
    db::RecordsetPtr rs =
        c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"),
                                           QVariantList{qlonglong(recordID)});
    if (!rs)
        return dbFail(c);
    if (rs->Eof())
        return Result::Fail(QStringLiteral("记录不存在或已被删除！"));
    row.values.clear();
    // Keys are stored in lower case to match the lookup in Text() and Has(), whatever case the
    // database reports.
    for (int i = 0; i < rs->FieldCount(); ++i)
        row.values.insert(rs->FieldName(i).toLower(), rs->Value(i));
    return Result::Ok();
}

// The list ",12, 13,12" gives 12 and 13. An empty list succeeds without identifiers, and after a
// failure ids holds the entries read before the bad one, so it should be used only on success.
Result ParseMXList(const QString& list, QList<qlonglong>& ids)
{
    ids.clear();
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    for (const QString& part : list.split(QLatin1Char(','))) {
        const QString p = part.trimmed();
        if (p.isEmpty())
            continue;
        // The pattern admits digits alone, so a sign or a decimal point, as in "-5" or "1.5", is
        // refused and not cut down to some other unit's number.
        if (!whole.match(p).hasMatch())
            return Result::Fail(QStringLiteral("资产明细列表中的[") + p + QStringLiteral("]不是有效的明细编号！"));
        const qlonglong id = p.toLongLong();
        if (!ids.contains(id))
            ids << id;
    }
    return Result::Ok();
}

// Table identifiers without a case of their own pass without a question. The function may open a
// modal dialog, so it belongs before the work on the transaction, not inside it.
bool CheckEquipSubmit(db::Connection& c, long tableID, const RecordRow& record)
{
    if (tableID == 5101) {
        const double amount = record.Number(QStringLiteral("Amount"));
        const double price = record.Number(QStringLiteral("Price"));
        const double sumP = record.Number(QStringLiteral("SumP"));
        QString text = QStringLiteral("请确认提交审核部门是否正确，数量 单价 金额 是否吻合，单击确定继续提交！");
        // The tolerance is a thousandth of SumP. With Amount 10 and Price 100, a SumP of 1000.5
        // differs by 0.5 and stays within 1.0005, while 1002 differs by 2 and exceeds 1.002. The
        // deviation only adds a warning to the question; the operator can still confirm.
        if (std::abs(sumP - amount * price) > sumP * 0.001)
            text = QStringLiteral("数量 * 单价 <> 金额 ,相差太大") + text;
        return ui::MsgBox(text, ui::vbOKCancel | ui::vbQuestion) == ui::vbOK;
    }
    if (tableID == 5301) {
        double units = 0;
        if (!sum(c, QStringLiteral("Select Count(*) From Equip_MX Where ObjID=?"),
                 {qlonglong(record.Number(QStringLiteral("ID")))}, units))
            units = -1; // unknown: refused below unless the registration counts none
        // The match must be exact, so a fractional AmountDJ such as 2.5 can never agree with a
        // count of rows.
        if (units != record.Number(QStringLiteral("AmountDJ"))) {
            ui::MsgBox(QStringLiteral("登记入库数量跟资产明细数量不一致，请检查确保生产的资产明细数量跟登记数量一致！"),
                       ui::vbExclamation);
            return false;
        }
        return true;
    }
    if (tableID == 5303) {
        const QString tail = QStringLiteral("不能提交审核，请完善这些字段信息，再重新提交审批！");
        // The findings are collected in one text, so the operator sees all of them in a single
        // dialog.
        QString text;
        if (record.Number(QStringLiteral("AmountEx")) < 1)
            text = QStringLiteral("出库数量必须大于0！ ") + kCR + tail;
        if (record.Text(QStringLiteral("InCK")).isEmpty())
            text += QStringLiteral("做出库时候，转入仓库等字段不能为空！ ") + kCR + tail;
        // Equal warehouses are refused for this one LYType only; other kinds of out sheet may name
        // the same warehouse twice.
        if (record.Text(QStringLiteral("LYType")) == QStringLiteral("调拨出库") &&
            record.Text(QStringLiteral("InCK")) == record.Text(QStringLiteral("OutCK")))
            text += QStringLiteral("转入仓库不能跟转出仓库是同一个仓库，请重新选择转入仓库！");
        if (!text.isEmpty()) {
            ui::MsgBox(text, ui::vbExclamation);
            return false;
        }
    }
    return true;
}

// For 5101 and 5106 the required fields are not fixed here but follow the layout rows of
// DBTblField, so a change to the layout changes what the final pass demands.
bool CheckEquipAuthEnd(db::Connection& c, db::Connection* sys, long tableID, const RecordRow& record)
{
    (void)c;
    const QString closing = QStringLiteral("等字段不能为空，不能通过终审，请完善这些字段信息，再重新审批通过！");
    if (tableID == 5101 || tableID == 5106) {
        QString text = QStringLiteral("资产编码[") + record.Text(QStringLiteral("Code")) + QStringLiteral("]名称[") +
                       record.Text(QStringLiteral("Name")) + QStringLiteral("]  ");
        bool refused = false;
        db::RecordsetPtr rs = sys ? sys->OpenRecordset(QStringLiteral("Select * From DBTblField Where ObjID=?"),
                                                       QVariantList{qlonglong(tableID)})
                                  : nullptr;
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            if (rs->Text(QStringLiteral("Field")) == QStringLiteral("@备注说明行"))
                continue;
            const QString code = rs->Text(QStringLiteral("Code"));
            const QString lower = code.toLower();
            // These four columns are optional although the layout lists them; rows without a
            // column code have nothing to test.
            if (lower.isEmpty() || lower == QLatin1String("equiptype1") || lower == QLatin1String("equiptype2") ||
                lower == QLatin1String("remark2") || lower == QLatin1String("emcust1"))
                continue;
            // Blanks alone count as empty, and so does a layout column that the record does not
            // have, while the number 0 becomes "0" and counts as filled. The loop goes on after a
            // hit to name every missing title.
            if (record.Text(code).trimmed().isEmpty()) {
                text += kCR + rs->Text(QStringLiteral("Title")) + QStringLiteral(",");
                refused = true;
            }
        }
        if (refused) {
            ui::MsgBox(text + kCR + closing, ui::vbExclamation);
            return false;
        }
        return true;
    }
    if (tableID == 5303 && record.Text(QStringLiteral("InCK")).isEmpty()) {
        ui::MsgBox(QStringLiteral("转入仓库") + kCR + closing, ui::vbExclamation);
        return false;
    }
    return true;
}

namespace {
// The hook lives inside the function and is constructed on first use, so a module may install it
// even during static initialisation.
PaymentConcludedHook& paymentHook()
{
    static PaymentConcludedHook hook;
    return hook;
}
} // namespace

// A later call replaces the earlier hook, and an empty one switches the payment step off.
void InstallPaymentConcluded(PaymentConcludedHook hook) { paymentHook() = std::move(hook); }

// It opens no transaction of its own and returns at the first failure, so earlier updates of the
// same call are undone only if the caller rolls back.
Result SaveAuthInfoOneAfter(db::Connection& c, long tableID, const QString& table, long recordID)
{
    const QVariant id = qlonglong(recordID);
    auto run = [&](const QString& sql, const QVariantList& params) { return c.Execute(sql, params); };
    switch (tableID) {
    case 5101:
        // Fixes the approved quantity as the registered one. CalcEquipSBAmount later starts from
        // AmountDJ and overwrites Amount, so without this step the totals would be worked out from
        // an old figure.
        if (!run(QStringLiteral("Update EquipMent Set AmountDJ=Amount Where ID=?"), {id}))
            return dbFail(c);
        break;
    case 5105: {
        RecordRow sheet;
        if (ReadRecord(c, table, recordID, sheet).ok &&
            !run(QStringLiteral("Update EquipMent Set SumP=Amount*Price Where ID=?"),
                 {qlonglong(sheet.Number(QStringLiteral("ObjID")))}))
            return dbFail(c);
        break;
    }
    case 5106: {
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select ObjID From Equip_FS Where PID=? Order By ID"), QVariantList{id});
        if (!rs)
            return dbFail(c);
        // One sheet can concern several equipments. An equipment that occurs on two lines is
        // updated twice with the same result.
        for (; !rs->Eof(); rs->MoveNext())
            if (!run(QStringLiteral("Update EquipMent Set SumP=Amount*Price Where ID=?"),
                     {qlonglong(rt::Val(rs->Text(QStringLiteral("ObjID"))))}))
                return dbFail(c);
        break;
    }
    case 5301:
        if (!run(QStringLiteral("Update Equip_MX Set DBState=?, LYType=? Where ObjID=?"),
                 {QStringLiteral("完成"), QStringLiteral("入库"), id}))
            return dbFail(c);
        break;
    case 5302:
    case 5303: {
        RecordRow sheet;
        if (const Result r = ReadRecord(c, table, recordID, sheet); !r)
            return r;
        QList<qlonglong> units;
        if (const Result r = ParseMXList(sheet.Text(QStringLiteral("MXList")), units); !r)
            return r;
        // Leaves the switch, not the function, and keeps placeholders() from being asked for an
        // empty In list.
        if (units.isEmpty())
            break;
        const QVariant equip = qlonglong(sheet.Number(QStringLiteral("ObjID")));
        // The ObjID condition keeps a listed unit that belongs to another equipment unchanged.
        const QString where = QStringLiteral(" Where ObjID=? And ID In (") + placeholders(int(units.size())) +
                              QStringLiteral(")");
        // Values must be added in the order of the question marks. For 5303 with MXList "12,13"
        // they are InCK, Address, LYType, the state, ObjID, 12 and 13; 5302 leaves out LYType and
        // the state.
        QVariantList set{sheet.Text(QStringLiteral("InCK")), sheet.Text(QStringLiteral("Address"))};
        QString sql = QStringLiteral("Update Equip_MX Set CKName=?, Address=?");
        if (tableID == 5303) {
            sql += QStringLiteral(", LYType=?, DBState=?");
            set << sheet.Text(QStringLiteral("LYType")) << QStringLiteral("完成");
        }
        set << equip;
        if (!run(sql + where, withIds(set, units)))
            return dbFail(c);
        break;
    }
    case 4249: {
        if (!paymentHook())
            break;
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select ObjID From HT_FKB Where ID=?"), QVariantList{id});
        if (!rs)
            return dbFail(c);
        const long contract = rs->Eof() || rs->IsNull(QStringLiteral("ObjID")) ? 0 : long(rt::Val(rs->Text(QStringLiteral("ObjID"))));
        if (const Result r = paymentHook()(c, contract, QStringLiteral("HT_FKB"), recordID); !r)
            return r;
        break;
    }
    default:
        break;
    }
    // Chosen by table name, not by identifier, and reached after whichever case ran above.
    if (table.compare(QLatin1String("JXC_Order"), Qt::CaseInsensitive) == 0 ||
        table.compare(QLatin1String("JXC_IOCK"), Qt::CaseInsensitive) == 0)
        if (plainName(table) && !run(QStringLiteral("Update ") + table + QStringLiteral(" Set CheckFlag=1 Where ID=?"), {id}))
            return dbFail(c);
    return Result::Ok();
}

// The totals are cleared first, so nothing from an earlier equipment remains. After a failure they
// may be partly filled and must not be used.
Result CalcEquipSBAmount(db::Connection& c, long equipID, long tableID, long excludedSheet, EquipTotals& t)
{
    t = EquipTotals{};
    const QVariant e = qlonglong(equipID);
    const QVariant x = qlonglong(excludedSheet);
    const bool excluding = excludedSheet > 0;
    const bool ioKind = tableID == 5102 || tableID == 5103 || tableID == 5302 || tableID == 5303;
    // Sums AmountEx of one source for the equipment. The parameters follow the marks in the text:
    // ObjID, then those of extra, then the excluded ID.
    auto total = [&](const QString& from, const QString& extra, const QVariantList& extraParams, bool exclude,
                     double& value) {
        QString sql = QStringLiteral("Select Sum(AmountEx) From ") + from + QStringLiteral(" Where ObjID=?") + extra;
        QVariantList params{e};
        params << extraParams;
        if (exclude) {
            sql += QStringLiteral(" And ID<>?");
            params << x;
        }
        return sum(c, sql, params, value);
    };
    const QString zcio = QStringLiteral("v_Equip_ZCIO");
    const QString byType = QStringLiteral(" And ZCIOType=?");
    const QString posted = QStringLiteral(" And CWCode<>'' And ZCIOType=?");
    double direct = 0;
    if (!total(zcio, byType, {QStringLiteral("入库")}, excluding && ioKind, t.in) ||
        !total(zcio, byType, {QStringLiteral("出库")}, excluding && ioKind, t.out) ||
        !total(zcio, byType, {QStringLiteral("直接领用")}, excluding && ioKind, direct) ||
        !total(zcio, posted, {QStringLiteral("入库")}, excluding, t.inReal) ||
        !total(zcio, posted, {QStringLiteral("出库")}, excluding, t.outReal) ||
        !total(QStringLiteral("v_Equip_ZCBG"), {}, {}, excluding && tableID == 5107, t.change) ||
        !total(QStringLiteral("v_Equip_ZCCZ"), {}, {}, excluding && tableID == 5105, t.disposal) ||
        !total(QStringLiteral("Equip_FS"), {}, {}, excluding && tableID == 5106, t.lines))
        return dbFail(c);
    t.in += direct;
    t.out += direct;
    // Must follow the addition of direct use to out. In sheets count only when posted, out sheets
    // in any case: with 10 posted in, 3 out and 2 used directly, out is 5 and the stock 5.
    t.stock = t.inReal - t.out;
    if (excluding)
        return Result::Ok(); // a sheet being edited: the totals of the others only
    db::Transaction tr(c);
    if (!c.Execute(QStringLiteral("Update EquipMent Set AmountIn=?, AmountOut=?, AmountInReal=?, AmountOutReal=?, "
                                  "AmountKC=?, AmountBG=?, AmountCZ=?, AmountHB=? Where ID=?"),
                   QVariantList{t.in, t.out, t.inReal, t.outReal, t.stock, t.change, t.disposal, t.lines, e}) ||
        !c.Execute(QStringLiteral("Update EquipMent Set Amount=AmountDJ-AmountHB-AmountCZ-AmountBG Where ID=?"),
                   QVariantList{e}) ||
        !c.Execute(QStringLiteral("Update EquipMent Set SumP=Amount*Price Where ID=?"), QVariantList{e}))
        return dbFail(c);
    if (!tr.Commit())
        return dbFail(c);
    return Result::Ok();
}

} // namespace approval

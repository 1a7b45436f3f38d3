/*
 * Recomputes stored figures of assets, lent movements, premises and employees, and creates the
 * unit rows of an asset. A calculation reads its rows inside its own transaction, writes them with
 * bound values and commits; its outcome is gathered in a local and handed to the caller after the
 * commit, or together with a refusal. Row-by-row work goes through Step, which survives a failed
 * statement, while unit rows and premises states stop at the first failure. RunDailyCalc picks a
 * calculation by table name and stores the day's date once it has succeeded. The commands at the
 * end wrap these calls with the busy pointer, the error log and the message boxes.
 */
#include "verticals/AutoCalc.h"
#include "core/ErrorLog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Decimals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QRegularExpression>
#include <cfenv>
#include <cmath>

namespace {

const char* const kModule = "mdlSystem";

// These texts are compared with stored column values, and kScrapped is also written. Its spelling
// in the filter and in the update must stay the same, or a second run would pick up assets already
// marked.
const QString kScrapped = QStringLiteral("已报废");
const QString kLent = QStringLiteral("借出");
const QString kNotSubmitted = QStringLiteral("未提交/未通过");
const QString kInService = QStringLiteral("在职");

// A statement of a calculation that may fail on its own: logged, and the
// calculation goes on (inside the transaction under its own savepoint).
bool Step(db::Connection& c, const char* proc, const QString& sql, const QVariantList& params)
{
    // The result tells the caller whether the row was written, so that rows that failed stay out
    // of its count.
    if (c.TryExecute(sql, params, 600))
        return true;
    WriteErrorLog(kModule, QString::fromLatin1(proc), sql, c.LastError());
    return false;
}

// Callers fill their outcome only after this succeeds, so a count is not reported for work that
// did not commit.
Result Commit(db::Transaction& tr, db::Connection& c)
{
    if (!tr.Commit())
        return Result::Fail(c.LastError());
    return Result::Ok();
}

// A table name cannot be bound like a value and has to be joined into the statement text, so its
// form is checked first. "Unit_1" passes; an empty name, "1Unit" and "a b" do not.
bool IsTableName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// The nearest whole number, a half to the even one.
long long RoundHalfEven(double v)
{
    // The rounding mode belongs to the thread's floating-point environment, so it is put back
    // after use; otherwise later arithmetic on this thread would round differently. 2.5 gives 2
    // and 3.5 gives 4.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(mode);
    return static_cast<long long>(r);
}

// Unlike RoundHalfEven, std::round takes a half away from zero: with two decimals 1.125 becomes
// 1.13 and -1.125 becomes -1.13.
double RoundMoney(double v)
{
    const double f = std::pow(10.0, rt::kMoneyScale);
    return std::round(v * f) / f;
}

// Drops the time of day. Null and unreadable text give an invalid date, which callers must test
// before counting with it.
QDate DateOf(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    const QString t = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (dt.isValid())
        return dt.date();
    // Only the first ten characters are tried here, so a date followed by text the first parse
    // refuses still yields its date.
    return QDate::fromString(t.left(10), Qt::ISODate);
}

// Keeps the time of day, which scrapping needs for its end of life; a value with only a date
// starts at midnight.
QDateTime DateTimeOf(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString t = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

} // namespace

// ---- scrapping ----------------------------------------------------------------------------

Result ScrapExpiredAssets(db::Connection& c, AutoCalcOutcome* out)
{
    AutoCalcOutcome o;
    // A year of service counts 365 days; the life is over when its end lies
    // before the start of today.
    const QDateTime today(rt::Date(), QTime(0, 0));
    db::Transaction tr(c);
    const db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select ID, Code, Name, BeginDate, UseYears From EquipMent "
                       "Where BeginDate Is Not Null And UseYears Is Not Null And UseState<>? Order By ID"),
        {kScrapped});
    if (!rs)
        return Result::Fail(c.LastError());
    const QString update = QStringLiteral("Update EquipMent Set UseState=? Where ID=?");
    for (; !rs->Eof(); rs->MoveNext()) {
        const QDateTime begin = DateTimeOf(rs->Value(QStringLiteral("BeginDate")));
        // A start date stored as text that cannot be read passes the Null test of the query, so it
        // is caught here and the asset is left alone.
        if (!begin.isValid())
            continue;
        const double years = rs->Value(QStringLiteral("UseYears")).toDouble();
        // Counting in milliseconds keeps the fraction of a year: 2.5 years are 912.5 days, so a
        // start at midnight ends at noon. One year from 2020-01-01 ends on 2020-12-31, because
        // that leap year has 366 days.
        const QDateTime end = begin.addMSecs(qint64(std::llround(years * 365.0 * 86400000.0)));
        // The comparison is strict: an asset whose life ends today at 00:00 is kept and is
        // scrapped from tomorrow on.
        if (!(today > end))
            continue;
        if (!Step(c, "EquipAutoBF", update, {kScrapped, rs->Value(QStringLiteral("ID"))}))
            continue;
        ++o.count;
        o.items << QLatin1Char('[') + rs->Text(QStringLiteral("Code")) + QLatin1Char(']') + rs->Text(QStringLiteral("Name"));
    }
    if (const Result r = Commit(tr, c); !r)
        return r;
    if (out)
        *out = o;
    return Result::Ok();
}

// ---- rent of lent assets ---------------------------------------------------------------

Result CalcLentAssetRents(db::Connection& c, AutoCalcOutcome* out)
{
    AutoCalcOutcome o;
    const QDate today = rt::Date();
    db::Transaction tr(c);
    // Each row is one lent movement, so an asset with two such movements is updated and counted
    // twice.
    const db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select M.DayRent As DayRent, P.ObjID As ObjID, P.ID As ID, P.JCDate As JCDate "
                       "From v_EquipMent M Inner Join Equip_IO P On M.ID=P.ObjID Where P.ZCIOType=? Order By P.ID"),
        {kLent});
    if (!rs)
        return Result::Fail(c.LastError());
    const QString update = QStringLiteral("Update Equip_IO Set SumRent=? Where ID=? And ObjID=?");
    for (; !rs->Eof(); rs->MoveNext()) {
        const QDate lent = DateOf(rs->Value(QStringLiteral("JCDate")));
        if (!lent.isValid()) {
            WriteErrorLog(kModule, QStringLiteral("EquipAutoCalcRent"), update,
                          QStringLiteral("借出记录") + rs->Text(QStringLiteral("ID")) + QStringLiteral("没有借出日期"));
            continue;
        }
        // Whole dates are subtracted, so the hour of lending plays no part: lent on 1 March at
        // 23:00 with a DayRent of 12.5, the rent on 5 March is 4 × 12.5 = 50. A Null DayRent reads
        // as 0 and writes a rent of 0.
        const double rent = RoundMoney(double(lent.daysTo(today)) * rs->Value(QStringLiteral("DayRent")).toDouble());
        if (!Step(c, "EquipAutoCalcRent", update,
                  {rent, rs->Value(QStringLiteral("ID")), rs->Value(QStringLiteral("ObjID"))}))
            continue;
        ++o.count;
    }
    if (const Result r = Commit(tr, c); !r)
        return r;
    if (out)
        *out = o;
    return Result::Ok();
}

// ---- unit rows -------------------------------------------------------------------------

Result GetDBTblCodeInfo(db::Connection& sys, long entry, DBTblCodeInfo* info)
{
    DBTblCodeInfo i;
    const db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select * From DBTblList Where ID=?"), {qlonglong(entry)});
    if (!rs)
        return Result::Fail(sys.LastError());
    // A missing definition row is no failure: the result is Ok with an empty tblName, so the
    // caller has to check the name before using it.
    if (!rs->Eof()) {
        const QVariant ac = rs->Value(QStringLiteral("AutoCode"));
        const QString act = ac.toString().trimmed().toLower();
        // The flag may arrive as a Boolean, a number or a text, so "True", -1 and 1 all count as
        // set, while Null, 0 and "false" do not.
        i.autoCode = act == QLatin1String("true") || act == QLatin1String("-1") || ac.toDouble() != 0;
        i.preCode = rs->Text(QStringLiteral("PreCode"));
        i.dateField = rs->Text(QStringLiteral("DateField"));
        i.tblName = rs->Text(QStringLiteral("tblName")).trimmed();
        i.format = rs->Text(QStringLiteral("Format"));
    }
    if (info)
        *info = i;
    return Result::Ok();
}

Result BuildAssetUnitRows(db::Connection& c, db::Connection& sys, long assetID, long entry, AutoCalcOutcome* out)
{
    AutoCalcOutcome o;
    // A refusal returns Ok, so the caller must look at the refusal text before it trusts the
    // count. Used after the transaction has begun, it leaves without a commit.
    const auto refuse = [&](const QString& why) {
        o.refusal = why;
        if (out)
            *out = o;
        return Result::Ok();
    };
    if (assetID < 1)
        return refuse(QStringLiteral("请选定资产！"));
    DBTblCodeInfo info;
    if (const Result r = GetDBTblCodeInfo(sys, entry, &info); !r)
        return r;
    // An entry without a definition row ends here as well, since its name is empty. This is a
    // failure and not a refusal, because the operator's choice of asset did not cause it.
    if (!IsTableName(info.tblName))
        return Result::Fail(QStringLiteral("业务表") + QString::number(entry) + QStringLiteral("没有定义资产明细表"));
    const QString table = info.tblName;

    db::Transaction tr(c);
    const db::RecordsetPtr asset = c.OpenRecordset(
        QStringLiteral("Select ID, Code, Amount, AuthStatus, Address, CKName From EquipMent Where ID=?"), {qlonglong(assetID)});
    if (!asset)
        return Result::Fail(c.LastError());
    if (asset->Eof())
        return refuse(QStringLiteral("请选定资产！"));
    // Worked out here but judged only after the other refusals, so the operator sees the reason
    // about state, code or existing rows first.
    const long long n = RoundHalfEven(asset->Value(QStringLiteral("Amount")).toDouble());
    const QString code = asset->Text(QStringLiteral("Code"));
    if (asset->Text(QStringLiteral("AuthStatus")) != kNotSubmitted)
        return refuse(QStringLiteral("只有未提交未审核状态才能做生成操作,切勿重复生成资产明细！"));
    if (code.isEmpty())
        return refuse(QStringLiteral("资产编码不能为空！"));
    // An asset's units are generated once: a second run would repeat their
    // bar codes.
    const db::RecordsetPtr had =
        c.OpenRecordset(QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where ObjID=?"), {qlonglong(assetID)});
    if (!had)
        return Result::Fail(c.LastError());
    if (!had->Eof() && had->Value(0).toLongLong() > 0)
        return refuse(QStringLiteral("该资产已经生成过资产明细，切勿重复生成资产明细！"));
    // Zero is let through: an Amount of 0.5 or -0.4 rounds to 0, the loop adds nothing, and the
    // calculation ends Ok with a count of 0.
    if (n < 0)
        return refuse(QStringLiteral("无有效生成资产！"));

    // The IDs are assigned here and not by the insert. With a largest ID of 41, three units get
    // 42, 43 and 44; in an empty table Max is Null, reads as 0, and numbering starts at 1.
    const db::RecordsetPtr max = c.OpenRecordset(QStringLiteral("Select Max(ID) From ") + table);
    if (!max)
        return Result::Fail(c.LastError());
    const long long first = (max->Eof() ? 0 : max->Value(0).toLongLong()) + 1;
    const QString insert = QStringLiteral("Insert Into ") + table +
                           QStringLiteral(" (ID, Code, BarCode, Address, CKName, Amount, ObjID, LYType, DBState) "
                                          "Values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QVariant address = asset->Value(QStringLiteral("Address"));
    const QVariant store = asset->Value(QStringLiteral("CKName"));
    for (long long u = 1; u <= n; ++u) {
        // The number is padded to three digits but not cut: for code "A01", unit 7 gives "A01007"
        // and unit 1000 gives "A011000". Only the literal goes through arg, so a percent sign in
        // the code is left as it is.
        const QString barCode = code + QStringLiteral("%1").arg(u, 3, 10, QLatin1Char('0'));
        // The units are one set: a unit that cannot be stored takes the others back.
        if (!c.Execute(insert, {first + u - 1, code, barCode, address, store, 1.0, qlonglong(assetID), QStringLiteral("入库"),
                                QStringLiteral("调拨中")},
                       600)) {
            // The error text is taken before logging, so the log and the caller get the same
            // reason.
            const QString why = c.LastError();
            WriteErrorLog(kModule, QStringLiteral("EquipAutoBuildFS"), insert, why);
            return Result::Fail(why);
        }
    }
    if (const Result r = Commit(tr, c); !r)
        return r;
    o.count = int(n);
    if (out)
        *out = o;
    return Result::Ok();
}

// ---- employees -------------------------------------------------------------------------

int CompletedYears(const QDate& from, const QDate& to)
{
    // The difference of the years is one too many until the anniversary is reached: from
    // 2000-06-15 to 2024-06-14 it is 24 - 1 = 23, and a day later 24. A start after the end gives
    // a negative number.
    int years = to.year() - from.year();
    if (to.month() < from.month() || (to.month() == from.month() && to.day() < from.day()))
        --years;
    return years;
}

Result CalcEmployeeYears(db::Connection& c, AutoCalcOutcome* out)
{
    AutoCalcOutcome o;
    const QDate today = rt::Date();
    db::Transaction tr(c);
    const db::RecordsetPtr rs =
        c.OpenRecordset(QStringLiteral("Select ID, RZDate, Birthday, ZZState From RS_Employee Order By ID"));
    if (!rs)
        return Result::Fail(c.LastError());
    const QString age = QStringLiteral("Update RS_Employee Set Age=? Where ID=?");
    const QString work = QStringLiteral("Update RS_Employee Set WorkYears=? Where ID=?");
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant id = rs->Value(QStringLiteral("ID"));
        const QDate born = DateOf(rs->Value(QStringLiteral("Birthday")));
        // Without a readable birthday a typed Null is bound, which clears an Age stored earlier
        // instead of leaving it stale.
        bool done = Step(c, "RSAutoCalcAge", age,
                         {born.isValid() ? QVariant(double(CompletedYears(born, today))) : QVariant(QMetaType(QMetaType::Double)),
                          id});
        if (rs->Text(QStringLiteral("ZZState")) == kInService) {
            const QDate entered = DateOf(rs->Value(QStringLiteral("RZDate")));
            // Step stands before "&& done" on purpose: the other way round, a failed Age update
            // would short-circuit and WorkYears would never be written.
            done = Step(c, "RSAutoCalcAge", work,
                        {entered.isValid() ? QVariant(double(CompletedYears(entered, today)))
                                           : QVariant(QMetaType(QMetaType::Double)),
                         id}) && done;
        }
        // An employee counts only when every statement tried for him succeeded; if just one
        // failed, the other's value is still written.
        if (done)
            ++o.count;
    }
    if (const Result r = Commit(tr, c); !r)
        return r;
    if (out)
        *out = o;
    return Result::Ok();
}

// ---- premises --------------------------------------------------------------------------

Result CalcPremisesState(db::Connection& c, AutoCalcOutcome* out)
{
    AutoCalcOutcome o;
    // One moment is bound for both kinds of contract, so a contract that starts or ends during the
    // run is judged alike in both statements.
    const QDateTime now = rt::Now();
    // The states are put back and set again as one: a statement that fails
    // takes the others back, so that no premises loses the state it had.
    db::Transaction tr(c);
    // Unlike Step, this hands the failure back, and each caller below returns on it before the
    // commit.
    const auto run = [&c](const QString& sql, const QVariantList& params) {
        if (c.Execute(sql, params, 600))
            return Result::Ok();
        const QString why = c.LastError();
        WriteErrorLog(kModule, QStringLiteral("HTZWAutoCalc"), sql, why);
        return Result::Fail(why);
    };
    // Clears the states left by contracts that no longer run. Premises in some other state are not
    // touched here, but a running contract below overwrites whatever state they have.
    if (const Result r = run(QStringLiteral("Update HT_ZWB Set ZLState=? Where ZLState=? Or ZLState=?"),
                             {QStringLiteral("未租"), QStringLiteral("出租"), QStringLiteral("承租")});
        !r)
        return r;
    // Renting in first, so that premises also let out end "出租".
    const QString running = QStringLiteral("Update HT_ZWB Set ZLState=? Where Code In (Select ZLCode From v_htzlb "
                                           "Where HTSFType=? And BeginDate<? And EndDate>?)");
    if (const Result r = run(running, {QStringLiteral("承租"), -1, now, now}); !r)
        return r;
    // RowsAffected speaks of the last statement, so it is read before the next one runs. The reset
    // is not counted, and premises both rented in and let out count twice.
    o.count += c.RowsAffected();
    if (const Result r = run(running, {QStringLiteral("出租"), 1, now, now}); !r)
        return r;
    o.count += c.RowsAffected();
    if (const Result r = Commit(tr, c); !r)
        return r;
    if (out)
        *out = o;
    return Result::Ok();
}

// ---- once a day ------------------------------------------------------------------------

QString DailyCalcCode(const QString& table)
{
    // The name is compared without regard to case or outer blanks, so " RS_Employee" is found too.
    const QString t = table.trimmed().toLower();
    if (t == QLatin1String("rs_employee"))
        return QStringLiteral("RSAutoCalcAge");
    if (t == QLatin1String("ht_zwb"))
        return QStringLiteral("HT_ZWBCalc");
    return {};
}

namespace {

Result StoreRunDate(db::Connection& c, const QString& code, const QString& value)
{
    // Update first, insert only when no row carried the code: the first run ever creates the
    // parameter row and later runs reuse it.
    if (!c.Execute(QStringLiteral("Update Pub_ParmSet Set Value=? Where Code=?"), {value, code}))
        return Result::Fail(c.LastError());
    if (c.RowsAffected() > 0)
        return Result::Ok();
    if (!c.Execute(QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, Name, OrderNo, Value, IsSys) "
                                  "Values (?, ?, ?, ?, ?, ?, ?)"),
                   {1, 0, code, QString(), 0, value, 1}))
        return Result::Fail(c.LastError());
    return Result::Ok();
}

} // namespace

Result RunDailyCalc(db::Connection& c, const QString& table, bool forced, bool* ran)
{
    if (ran)
        *ran = false;
    const QString code = DailyCalcCode(table);
    if (code.isEmpty())
        return Result::Ok();
    // Taken before the calculation starts, so a run that passes midnight is stored under the day
    // it began, and the next call calculates again for the new day.
    const QDate today = rt::Date();
    if (!forced) {
        const db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Value From Pub_ParmSet Where Code=?"), {code});
        if (!rs)
            return Result::Fail(c.LastError());
        const QDate last = rs->Eof() ? QDate() : DateOf(rs->Value(0));
        // Only equality stops the run: an invalid date from a missing row never equals today, and
        // a stored date in the future does not hold the calculation back either.
        if (last == today)
            return Result::Ok();
    }
    // The second branch relies on DailyCalcCode knowing just two codes; a further code added there
    // needs its own branch here, or it would run the premises calculation.
    const Result r = code == QLatin1String("RSAutoCalcAge") ? CalcEmployeeYears(c, nullptr) : CalcPremisesState(c, nullptr);
    if (!r)
        return r;
    // Set before the date is stored: when storing fails, the caller gets a failure although the
    // calculation has been committed, and the next call runs it again.
    if (ran)
        *ran = true;
    return StoreRunDate(c, code, today.toString(Qt::ISODate));
}

// ---- the commands ----------------------------------------------------------------------

void RunScrapExpiredAssets(db::Connection& c)
{
    AutoCalcOutcome o;
    ui::BusyScope busy;
    const Result r = ScrapExpiredAssets(c, &o);
    // The pointer is restored before any message box opens, so the operator does not face an
    // hourglass while the box waits. The other commands keep the same order.
    busy.Restore();
    if (!r) {
        WriteErrorLog(kModule, QStringLiteral("EquipAutoBF"), {}, r.reason);
        ui::MsgBox(QStringLiteral("自动报废没有完成：") + r.reason, ui::vbExclamation);
        return;
    }
    // A count of 0 means that no asset was due or that the updates tried all failed; the failures
    // are then found in the error log.
    if (o.count == 0) {
        ui::MsgBox(QStringLiteral("无有效的报废资产信息！"), ui::vbExclamation);
        return;
    }
    ui::MsgBox(QStringLiteral("自动报废成功，共报废 ") + QString::number(o.count) + QStringLiteral("个资产！") +
                   QStringLiteral("\r\n") + o.items.join(QStringLiteral("\r\n")),
               ui::vbExclamation);
}

void RunCalcLentAssetRents(db::Connection& c)
{
    AutoCalcOutcome o;
    ui::BusyScope busy;
    const Result r = CalcLentAssetRents(c, &o);
    busy.Restore();
    if (!r) {
        WriteErrorLog(kModule, QStringLiteral("EquipAutoCalcRent"), {}, r.reason);
        ui::MsgBox(QStringLiteral("自动计算日租金没有完成：") + r.reason, ui::vbExclamation);
        return;
    }
    // Movements skipped for want of a lending date are not counted, so this message can also
    // appear when lent movements exist.
    if (o.count == 0) {
        ui::MsgBox(QStringLiteral("无有效的资产借出信息！"), ui::vbExclamation);
        return;
    }
    ui::MsgBox(QStringLiteral("自动计算日租金成功，共有 ") + QString::number(o.count) + QStringLiteral("个资产！"),
               ui::vbExclamation);
}

void RunBuildAssetUnitRows(db::Connection& c, db::Connection& sys, long assetID, long entry)
{
    AutoCalcOutcome o;
    ui::BusyScope busy;
    const Result r = BuildAssetUnitRows(c, sys, assetID, entry, &o);
    busy.Restore();
    if (!r) {
        WriteErrorLog(kModule, QStringLiteral("EquipAutoBuildFS"), QString::number(assetID), r.reason);
        ui::MsgBox(QStringLiteral("生成资产明细没有完成：") + r.reason, ui::vbExclamation);
        return;
    }
    // Must come before the success message, because a refusal arrives with an Ok result and a
    // count of 0.
    if (!o.refusal.isEmpty()) {
        ui::MsgBox(o.refusal, ui::vbExclamation);
        return;
    }
    ui::MsgBox(QStringLiteral("自动生成，共有 ") + QString::number(o.count) + QStringLiteral("个资产！"), ui::vbExclamation);
}

void ProcAutoCalc(db::Connection& c, const QString& table, bool forced)
{
    bool ran = false;
    ui::BusyScope busy;
    const Result r = RunDailyCalc(c, table, forced, &ran);
    busy.Restore();
    // A failure is logged in both modes, but the quiet run shows no box, so that opening a list is
    // not interrupted.
    if (!r) {
        WriteErrorLog(kModule, QStringLiteral("ProcAutoCalc"), table, r.reason);
        if (forced)
            ui::MsgBox(QStringLiteral("自动计算没有完成：") + r.reason, ui::vbExclamation);
        return;
    }
    if (forced)
        ui::MsgBox(QStringLiteral("重算成功，请重新加载！") + QStringLiteral("\r\n") +
                       QStringLiteral("注意：系统会每天自动计算一次，所以不必每次点击这个自动重算按钮！"),
                   ui::vbInformation);
}

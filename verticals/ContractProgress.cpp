// Contract progress, acceptance and profit.
//
// Every figure is read and written with bound values. Each statement stands
// on its own: inside the caller's transaction it runs under a savepoint of
// its own, so that a statement the database refuses is taken back alone,
// written to the error log, and the work goes on with the next one.
//
// The rules that hold for every figure here:
// - the basis of a contract is its approved amount (AuthMoney) once that is
//   above 0, else its contract amount (TotalPrice), for the balances, the
//   share received, the profit and its rate alike;
// - a Null amount counts as 0 (a contract whose costs were never summed has
//   the profit of its basis, not an unknown one);
// - the month and the year are calendar periods, from their first day at
//   00:00:00 up to (not including) the first day of the next one.
#include "verticals/ContractProgress.h"
#include "core/ErrorLog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "records/ApprovalEquip.h"
#include "verticals/RollupCases.h"
#include "verticals/RollupSteps.h"

#include <QRegularExpression>

namespace {

const QString kConcluded = QStringLiteral("办理审结");

// The statements of one procedure or case, each on its own, with the first
// failure kept for the caller and every failure logged.
class Steps {
public:
    Steps(db::Connection& c, const char* moduleWord, const char* proc) : c(c), module(moduleWord), proc(proc) {}

    // A query; null when it failed (logged).
    db::RecordsetPtr Open(const QString& sql, const QVariantList& params)
    {
        QString why;
        db::RecordsetPtr rs = rollupsql::OpenAlone(c, sql, params, &why);
        if (!rs)
            fail(sql, why);
        return rs;
    }
    // A write; false when it failed (logged).
    bool Exec(const QString& sql, const QVariantList& params)
    {
        if (c.TryExecute(sql, params))
            return true;
        fail(sql, c.LastError());
        return false;
    }
    Result Outcome() const { return first; }
    void Fail(const QString& context, const QString& why) { fail(context, why); }

    db::Connection& c;

private:
    void fail(const QString& context, const QString& why)
    {
        WriteErrorLog(LogSource(module), QString::fromLatin1(proc), context, why);
        if (first.ok)
            first = Result::Fail(why.isEmpty() ? context : why);
    }
    const char* module;
    const char* proc;
    Result first;
};

// A field's number: 0 for Null, a missing field or a text that is no number.
double Num(const db::Recordset& rs, const QString& field)
{
    if (!rs.HasField(field) || rs.IsNull(field))
        return 0;
    const QVariant v = rs.Value(field);
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : rt::Val(rs.Text(field));
}
// A field's text: the empty text (not Null) for Null or a missing field.
QString Txt(const db::Recordset& rs, const QString& field)
{
    const QString t = rs.HasField(field) ? rs.Text(field) : QString();
    return t.isNull() ? QStringLiteral("") : t;
}
// A date field as a value to bind: the date, or a Null date.
QVariant DateValue(const db::Recordset& rs, const QString& field)
{
    if (rs.HasField(field) && !rs.IsNull(field)) {
        const QVariant v = rs.Value(field);
        if (v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate)
            return v.toDateTime();
        const QDateTime t = QDateTime::fromString(v.toString().trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (t.isValid())
            return t;
        const QDate d = QDate::fromString(v.toString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return QVariant(QMetaType(QMetaType::QDateTime));
}

QVariant Id(long id) { return qlonglong(id); }

// A table name fit to stand in a statement as it is.
bool PlainName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// The calendar periods of the moment: this month and this year, half open.
struct Periods {
    QDateTime monthStart, monthEnd, yearStart, yearEnd;
};
Periods PeriodsOf(const QDateTime& now)
{
    const QDate d = now.date();
    const QDate month(d.year(), d.month(), 1);
    const QDate year(d.year(), 1, 1);
    return {QDateTime(month, QTime(0, 0)), QDateTime(month.addMonths(1), QTime(0, 0)), QDateTime(year, QTime(0, 0)),
            QDateTime(year.addYears(1), QTime(0, 0))};
}

// The sums of one amount of a contract's rows in all, this month and this
// year (by the rows' date column); false when the query failed.
bool PeriodSums(Steps& s, const QString& table, const QString& dateCol, const QString& amountCol, long contractID,
                double& all, double& month, double& year)
{
    all = month = year = 0;
    const Periods p = PeriodsOf(rt::Now());
    const QString inPeriod = QStringLiteral("Sum(Case When %1>=? And %1<? Then %2 Else 0 End)").arg(dateCol, amountCol);
    db::RecordsetPtr rs = s.Open(QStringLiteral("Select Sum(%1) As SumAll, ").arg(amountCol) + inPeriod +
                                     QStringLiteral(" As SumMonth, ") + inPeriod + QStringLiteral(" As SumYear From ") +
                                     table + QStringLiteral(" Where ObjID=?"),
                                 {p.monthStart, p.monthEnd, p.yearStart, p.yearEnd, Id(contractID)});
    if (!rs)
        return false;
    if (!rs->Eof()) {
        all = Num(*rs, QStringLiteral("SumAll"));
        month = Num(*rs, QStringLiteral("SumMonth"));
        year = Num(*rs, QStringLiteral("SumYear"));
    }
    return true;
}

// The newest row first: rows without a date after every dated one, the
// later saved first among equal dates.
QString NewestFirst(const QString& dateCol)
{
    return QStringLiteral(" Order By Case When %1 Is Null Then 1 Else 0 End, %1 Desc, ID Desc").arg(dateCol);
}
// The earliest row first: rows without a date before every dated one.
QString EarliestFirst(const QString& dateCol)
{
    return QStringLiteral(" Order By Case When %1 Is Null Then 0 Else 1 End, %1, ID").arg(dateCol);
}

} // namespace

double ContractBasis(double totalPrice, double authMoney) { return authMoney > 0 ? authMoney : totalPrice; }

Result UpdateHTXMB(db::Connection& c, long projectID)
{
    Steps s(c, "mdlControl", "UpdateHTXMB");
    db::RecordsetPtr rs = s.Open(QStringLiteral("Select Sum(SumExec) As SumExecEx, Sum(SumYSFMoney) As SumYSF, "
                                                "Sum(CurMonExec) As MonthExec, Sum(CurMonYSF) As MonthYSF, "
                                                "Sum(CurYearYSF) As YearSJTZ, Sum(CurYearExec) As YearSJExec "
                                                "From HTB Where XMID=?"),
                                 {Id(projectID)});
    if (!rs)
        return s.Outcome();
    // The project's figures are in units of ten thousand.
    auto wan = [&](const char* f) { return rs->Eof() ? 0.0 : Num(*rs, QString::fromLatin1(f)) / 10000.0; };
    s.Exec(QStringLiteral("Update HT_XMB Set SumExec=?, MonthExec=?, MonthYSF=?, YearSJExec=?, YearSJTZ=?, SumYSF=? "
                          "Where ID=?"),
           {wan("SumExecEx"), wan("MonthExec"), wan("MonthYSF"), wan("YearSJExec"), wan("YearSJTZ"), wan("SumYSF"),
            Id(projectID)});
    // A plan of 0 or none leaves its share as it was.
    s.Exec(QStringLiteral("Update HT_XMB Set PerYearExec=100*YearSJExec/YearJHExec Where YearJHExec<>0 And ID=?"),
           {Id(projectID)});
    s.Exec(QStringLiteral("Update HT_XMB Set PerYearTZ=100*YearSJTZ/YearJHTZ Where YearJHTZ<>0 And ID=?"),
           {Id(projectID)});
    return s.Outcome();
}

Result UpdateJDFK(db::Connection& c, const QString& table, long contractID)
{
    Steps s(c, "mdlControl", "UpdateJDFK");
    const QString name = table.toUpper();
    const QString read = QStringLiteral("Select XMID, TotalPrice, AuthMoney From HTB Where ID=?");
    db::RecordsetPtr rs = s.Open(read, {Id(contractID)});
    if (!rs)
        return s.Outcome();
    if (rs->Eof()) {
        s.Fail(read, QStringLiteral("合同不存在: %1").arg(contractID));
        return s.Outcome();
    }
    const double tp = Num(*rs, QStringLiteral("TotalPrice"));
    const double am = Num(*rs, QStringLiteral("AuthMoney"));
    const long project = long(Num(*rs, QStringLiteral("XMID")));

    if (name == QLatin1String("HT_JDGL") || name == QLatin1String("HTB")) {
        double all, month, year;
        if (PeriodSums(s, QStringLiteral("HT_JDGL"), QStringLiteral("JDDate"), QStringLiteral("CurExec"), contractID,
                       all, month, year))
            s.Exec(QStringLiteral("Update HTB Set SumExec=?, CurMonExec=?, CurYearExec=? Where ID=?"),
                   {all, month, year, Id(contractID)});
    }
    if (name == QLatin1String("HT_SFB") || name == QLatin1String("HTB")) {
        double all, month, year;
        if (PeriodSums(s, QStringLiteral("HT_SFB"), QStringLiteral("SSDate"), QStringLiteral("SSMoney"), contractID,
                       all, month, year)) {
            const double basis = ContractBasis(tp, am);
            const double share = basis > 0 ? 100.0 * all / basis : 0.0;
            s.Exec(QStringLiteral("Update HTB Set SumYSFMoney=?, SumWSFMoney=?, CurMonYSF=?, CurYearYSF=?, PerYSF=? "
                                  "Where ID=?"),
                   {all, basis - all, month, year, share, Id(contractID)});
        }
    }
    if (project > 0)
        if (const Result r = UpdateHTXMB(c, project); !r && s.Outcome())
            return r;
    return s.Outcome();
}

Result UpdateHTLR(db::Connection& c, const QString& contractTable, long contractID, const QString& detailTable,
                  long detailID)
{
    Steps s(c, "mdlControl", "UpdateHTLR");
    // The saved payment's paid amount is its two shares.
    if (detailTable.toUpper() == QLatin1String("HT_FKB") && detailID > 0)
        s.Exec(QStringLiteral("Update HT_FKB Set FKMoneySJ=Coalesce(FKFBF,0)+Coalesce(FKCLF,0) Where ID=?"),
               {Id(detailID)});
    if (!PlainName(contractTable)) {
        s.Fail(contractTable, QStringLiteral("表名无效"));
        return s.Outcome();
    }
    db::RecordsetPtr rs = s.Open(QStringLiteral("Select TotalPrice, AuthMoney, FBF, CLF, SumCost From ") +
                                     contractTable + QStringLiteral(" Where ID=?"),
                                 {Id(contractID)});
    if (!rs || rs->Eof())
        return s.Outcome(); // no such contract: nothing to write
    const double basis = ContractBasis(Num(*rs, QStringLiteral("TotalPrice")), Num(*rs, QStringLiteral("AuthMoney")));
    const double fbf = Num(*rs, QStringLiteral("FBF"));
    const double clf = Num(*rs, QStringLiteral("CLF"));
    const double cost = Num(*rs, QStringLiteral("SumCost"));

    // Every receipt counts, whatever its state.
    double received = 0;
    if (db::RecordsetPtr r = s.Open(QStringLiteral("Select Sum(SSMoney) As YS From HT_SKB Where ObjID=?"),
                                    {Id(contractID)});
        r && !r->Eof())
        received = Num(*r, QStringLiteral("YS"));
    else if (!r)
        return s.Outcome();
    // Payments count once concluded; the paid shares once executed too.
    double paidFBF = 0, paidCLF = 0, asked = 0;
    if (db::RecordsetPtr r = s.Open(QStringLiteral("Select Sum(Case When FlagE=1 Then FKFBF Else 0 End) As YFFBF, "
                                                   "Sum(Case When FlagE=1 Then FKCLF Else 0 End) As YFCLF, "
                                                   "Sum(FKMoneySQ) As SQ From HT_FKB Where ObjID=? And AuthStatus=?"),
                                    {Id(contractID), kConcluded});
        r && !r->Eof()) {
        paidFBF = Num(*r, QStringLiteral("YFFBF"));
        paidCLF = Num(*r, QStringLiteral("YFCLF"));
        asked = Num(*r, QStringLiteral("SQ"));
    } else if (!r)
        return s.Outcome();

    const double profit = basis - cost;
    QString sql = QStringLiteral("Update ") + contractTable +
                  QStringLiteral(" Set SumYSMoney=?, SumWSMoney=?, SumFKMoneySQ=?, SumFKMoneySJ=?, SumYFFBF=?, "
                                 "SumYFCLF=?, SumWFFBF=?, SumWFCLF=?, LR=?, LRL=?");
    QVariantList values{received, basis - received, asked, paidFBF + paidCLF, paidFBF, paidCLF, fbf - paidFBF,
                        clf - paidCLF, profit, basis > 0 ? 100.0 * profit / basis : 0.0};
    // A budget of 0 or none leaves its share paid as it was.
    if (fbf != 0) {
        sql += QStringLiteral(", PerYFFBF=?");
        values << 100.0 * paidFBF / fbf;
    }
    if (clf != 0) {
        sql += QStringLiteral(", PerYFCLF=?");
        values << 100.0 * paidCLF / clf;
    }
    values << Id(contractID);
    s.Exec(sql + QStringLiteral(" Where ID=?"), values);
    return s.Outcome();
}

namespace {

// Progress reports: the newest report's figures, the start date and memo of
// the first one by start date, then the contract's period totals.
void ProgressCase(Steps& s, const QString& table, long contract)
{
    const QVariant id = Id(contract);
    if (db::RecordsetPtr rs = s.Open(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ObjID=?") +
                                         NewestFirst(QStringLiteral("JDDate")),
                                     {id});
        rs && !rs->Eof()) {
        const QString state = Txt(*rs, QStringLiteral("GCState"));
        s.Exec(QStringLiteral("Update HTB Set PerExec=?, GCState=?, JDMemo=? Where ID=?"),
               {Num(*rs, QStringLiteral("PerExec")), state, Txt(*rs, QStringLiteral("JDMemo")), id});
        s.Exec(QStringLiteral("Update HTB Set CurCont=?, CurExec=?, SumCont=? Where ID=?"),
               {Num(*rs, QStringLiteral("CurCont")), Num(*rs, QStringLiteral("CurExec")),
                Num(*rs, QStringLiteral("LJCont")), id});
        // Finished work dates the contract's completion; no other state clears it.
        if (state == QStringLiteral("竣工"))
            s.Exec(QStringLiteral("Update HTB Set WGDate=? Where ID=?"), {DateValue(*rs, QStringLiteral("EDate")), id});
        if (db::RecordsetPtr first = s.Open(QStringLiteral("Select * From ") + table +
                                                QStringLiteral(" Where ObjID=?") + EarliestFirst(QStringLiteral("SDate")),
                                            {id});
            first && !first->Eof())
            s.Exec(QStringLiteral("Update HTB Set KGDate=?, JDMemo=? Where ID=?"),
                   {DateValue(*first, QStringLiteral("SDate")), Txt(*first, QStringLiteral("JDMemo")), id});
    }
    // The totals follow also when the last report was deleted.
    UpdateJDFK(s.c, table, contract);
}

// Seven agreed completion records mark the contract complete; fewer clear it.
void CompletionCase(Steps& s, long contract)
{
    db::RecordsetPtr rs = s.Open(QStringLiteral("Select Count(*) As N From HT_XMJS Where AuthResult=? And ObjID=?"),
                                 {QStringLiteral("通过"), Id(contract)});
    if (!rs)
        return;
    const double n = rs->Eof() ? 0 : Num(*rs, QStringLiteral("N"));
    s.Exec(QStringLiteral("Update HTB Set WGState=? Where ID=?"),
           {n >= 7 ? QStringLiteral("完工") : QStringLiteral(""), Id(contract)});
}

void ApprovalCase(Steps& s, long contract)
{
    db::RecordsetPtr rs = s.Open(QStringLiteral("Select * From OA_AUTH Where ObjID=?") + NewestFirst(QStringLiteral("AuthDate")),
                                 {Id(contract)});
    if (!rs || rs->Eof())
        return;
    s.Exec(QStringLiteral("Update HTB Set AuthResult=?, FlowState=?, FlowCurStep=? Where ID=?"),
           {Txt(*rs, QStringLiteral("AuthResult")), Txt(*rs, QStringLiteral("FlowState")),
            Txt(*rs, QStringLiteral("FlowCurStep")), Id(contract)});
}

// The approvers in their seven places, joined by "|".
void ApproversCase(Steps& s, const QString& table, long contract)
{
    db::RecordsetPtr rs =
        s.Open(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ObjID=? Order By ID"), {Id(contract)});
    if (!rs || rs->Eof())
        return;
    QStringList names;
    for (int i = 1; i <= 7; ++i)
        names << Txt(*rs, QStringLiteral("EmpMan%1").arg(i));
    s.Exec(QStringLiteral("Update HTB Set AuthManList=? Where ID=?"), {names.join(QLatin1Char('|')), Id(contract)});
}

void ChangeCase(Steps& s, const QString& table, long contract)
{
    db::RecordsetPtr rs = s.Open(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ObjID=?") +
                                     NewestFirst(QStringLiteral("BGDate")),
                                 {Id(contract)});
    if (!rs || rs->Eof())
        return;
    s.Exec(QStringLiteral("Update HTB Set BGDate=? Where ID=?"), {DateValue(*rs, QStringLiteral("BGDate")), Id(contract)});
}

void ArchiveCase(Steps& s, const QString& table, long contract)
{
    db::RecordsetPtr rs = s.Open(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ObjID=?") +
                                     NewestFirst(QStringLiteral("GDDate")),
                                 {Id(contract)});
    if (!rs || rs->Eof())
        return;
    s.Exec(QStringLiteral("Update HTB Set GDCode=?, GDDate=? Where ID=?"),
           {Txt(*rs, QStringLiteral("GDCode")), DateValue(*rs, QStringLiteral("GDDate")), Id(contract)});
}

} // namespace

bool RunContractProgressRollup(RollupCall& call)
{
    const QString& label = call.Label;
    Steps s(call.Conn, "mdlRollup", "RunContractProgressRollup");
    if (label == QLatin1String("HT_JDGL") || label == QLatin1String("HT_FJ_GZZB"))
        ProgressCase(s, label, call.ObjID);
    else if (label == QLatin1String("HT_XMJS"))
        CompletionCase(s, call.ObjID);
    else if (label == QLatin1String("OA_AUTH"))
        ApprovalCase(s, call.ObjID);
    else if (label == QLatin1String("HT_SCS"))
        ApproversCase(s, label, call.ObjID);
    else if (label == QLatin1String("HT_CBG"))
        ChangeCase(s, label, call.ObjID);
    else if (label == QLatin1String("HT_GD"))
        ArchiveCase(s, label, call.ObjID);
    else
        return false;
    return true;
}

void InstallContractProgress()
{
    approval::InstallPaymentConcluded([](db::Connection& c, long contract, const QString& table, long record) {
        UpdateHTLR(c, QStringLiteral("HTB"), contract, table, record);
        return Result::Ok();
    });
}

// The contract, project and seal cases of the roll-up dispatcher: a
// contract's settled, open, cost and latest-row fields, its project's name
// and custom values, the plan rows' received amounts and a seal's lending.
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "verticals/ContractProgress.h"
#include "verticals/RollupCases.h"
#include "verticals/RollupSteps.h"

using rollupsql::Exec;
using rollupsql::Num;
using rollupsql::Number;
using rollupsql::Open;
using rollupsql::Text;

namespace {

const QString kProc = QStringLiteral("RunContractRollup");
const QString kLent = QStringLiteral("借出");
const QString kOut = QStringLiteral("出库");
const QString kDone = QStringLiteral("已完成");
// The empty text a field gets when no detail row is left (not Null).
const QString kEmpty = QStringLiteral("");

// The approved amount stands for the contract amount once it is set (0.1 or more).
double OpenAmount(double contractAmount, double approvedAmount, double settled)
{
    return (approvedAmount >= 0.1 ? approvedAmount : contractAmount) - settled;
}

void logged(const QString& what, const Result& r) { rollupsql::LogFailure(kProc, what, r); }

QString itemText(ControlItems* items, const QString& field, bool* found = nullptr)
{
    ControlItem* it = items ? items->GetItem(field) : nullptr;
    if (found)
        *found = it != nullptr;
    const QString text = it ? it->Text() : QString();
    return text.isNull() ? kEmpty : text;
}

// A project was saved: its contracts carry its name and ten custom values.
void projectSaved(RollupCall& call)
{
    db::Connection& c = call.Conn;
    db::RecordsetPtr rs = Open(c, kProc, QStringLiteral("Select * From HT_XMB Where ID=?"), {qlonglong(call.ID)});
    const bool found = rs && !rs->Eof();
    Exec(c, kProc, QStringLiteral("Update HTB Set XMName=? Where XMID=?"),
         {found ? Text(*rs, QStringLiteral("Name")) : kEmpty, qlonglong(call.ID)});
    if (found) {
        QVariantList values;
        for (int i = 1; i <= 5; ++i)
            values << Text(*rs, QStringLiteral("HTCust%1").arg(i));
        for (int i = 1; i <= 5; ++i)
            values << Num(*rs, QStringLiteral("XMVal%1").arg(i));
        values << qlonglong(call.ID);
        Exec(c, kProc,
             QStringLiteral("Update HTB Set HTCust1=?, HTCust2=?, HTCust3=?, HTCust4=?, HTCust5=?, "
                            "XMVal1=?, XMVal2=?, XMVal3=?, XMVal4=?, XMVal5=? Where XMID=?"),
             values);
    }
    logged(QStringLiteral("UpdateHTXMB %1").arg(call.ID), UpdateHTXMB(c, call.ID));
}

void returnSeal(db::Connection& c, const QString& code)
{
    Exec(c, kProc, QStringLiteral("Update HT_YZB Set YZState='正常', ProjName='', DepartMent='' Where Code=?"), {code});
}

// A seal use record was saved (its controls) or deleted (none): a completed
// outbound use lends the seal to the record's department, person and
// project; any other use puts it back in place. After a delete each lent
// seal is judged again by its latest remaining use record, so that a seal
// whose lending record went is back in place.
void sealUse(RollupCall& call)
{
    db::Connection& c = call.Conn;
    if (!call.Items) {
        db::RecordsetPtr lent = Open(c, kProc, QStringLiteral("Select Code From HT_YZB Where YZState=?"), {kLent});
        if (!lent)
            return;
        for (; !lent->Eof(); lent->MoveNext()) {
            const QString code = Text(*lent, QStringLiteral("Code"));
            db::RecordsetPtr last = Open(
                c, kProc, QStringLiteral("Select Top 1 * From HT_FJ_YZSP Where YZCode=? Order By ID Desc"), {code});
            if (!last)
                continue;
            const bool stillLent = !last->Eof() && Text(*last, QStringLiteral("ZCIOType")) == kOut &&
                                   Text(*last, QStringLiteral("JCState")) == kDone;
            if (!stillLent)
                returnSeal(c, code);
        }
        return;
    }
    const QString type = itemText(call.Items, QStringLiteral("ZCIOType"));
    const QString code = itemText(call.Items, QStringLiteral("YZCode"));
    // A record without a seal names none: seals whose code is empty are not touched.
    if (code.isEmpty())
        return;
    if (type != kOut) {
        returnSeal(c, code);
        return;
    }
    if (itemText(call.Items, QStringLiteral("JCState")) != kDone)
        return;
    bool hasDate = false, hasMan = false, hasProject = false;
    const QString date = itemText(call.Items, QStringLiteral("JCDate"), &hasDate);
    const QString man = itemText(call.Items, QStringLiteral("LYMan"), &hasMan);
    const QString project = itemText(call.Items, QStringLiteral("projname"), &hasProject);
    if (!hasDate || !hasMan || !hasProject) {
        rollupsql::LogFailure(kProc, QStringLiteral("HT_FJ_YZSP ") + code,
                              Result::Fail(QStringLiteral("JCDate, LYMan or ProjName is not in the layout")));
        return;
    }
    Exec(c, kProc,
         QStringLiteral("Update HT_YZB Set DepartMent=?, JCDate=?, LYMan=?, YZState=?, ProjName=? Where Code=?"),
         {itemText(call.Items, QStringLiteral("DepartMent")), rollupsql::DateValue(date), man, kLent, project, code});
}

// The contract's amounts: contract and approved amount (0 when it is not there).
void contractAmounts(db::Connection& c, long id, double& contractAmount, double& approvedAmount, bool* read = nullptr)
{
    contractAmount = approvedAmount = 0;
    db::RecordsetPtr rs =
        Open(c, kProc, QStringLiteral("Select TotalPrice, AuthMoney From HTB Where ID=?"), {qlonglong(id)});
    if (read)
        *read = rs != nullptr;
    if (rs && !rs->Eof()) {
        contractAmount = Num(*rs, QStringLiteral("TotalPrice"));
        approvedAmount = Num(*rs, QStringLiteral("AuthMoney"));
    }
}

// A contract was saved: its settled and open amounts; its settlement status stays.
void contractSaved(RollupCall& call)
{
    db::Connection& c = call.Conn;
    const QVariant id = qlonglong(call.ID);
    const double settled = Number(c, kProc, QStringLiteral("Select Sum(JSMoney) From HT_YJS Where ObjID=?"), {id});
    double amount = 0, approved = 0;
    contractAmounts(c, call.ID, amount, approved);
    Exec(c, kProc, QStringLiteral("Update HTB Set SumJSMoney=? Where ID=?"), {settled, id});
    Exec(c, kProc, QStringLiteral("Update HTB Set SumWJSMoney=? Where ID=?"),
         {OpenAmount(amount, approved, settled), id});
    logged(QStringLiteral("UpdateHTLR HTB %1").arg(call.ID), UpdateHTLR(c, QStringLiteral("HTB"), call.ID, {}, 0));
    logged(QStringLiteral("UpdateJDFK HTB %1").arg(call.ID), UpdateJDFK(c, QStringLiteral("HTB"), call.ID));
}

// A settlement row was saved or deleted: settled and open amounts and the
// status of the latest settlement (empty when none is left).
void settlement(RollupCall& call)
{
    db::Connection& c = call.Conn;
    const QVariant id = qlonglong(call.ObjID);
    QString status = kEmpty;
    if (db::RecordsetPtr rs = Open(
            c, kProc, QStringLiteral("Select Top 1 * From HT_YJS Where ObjID=? Order By JSDate Desc, ID Desc"), {id});
        rs && !rs->Eof())
        status = Text(*rs, QStringLiteral("GCJSQK"));
    const double settled = Number(c, kProc, QStringLiteral("Select Sum(JSMoney) From HT_YJS Where ObjID=?"), {id});
    Exec(c, kProc, QStringLiteral("Update HTB Set SumJSMoney=?, GCJSQK=? Where ID=?"), {settled, status, id});
    double amount = 0, approved = 0;
    bool read = false;
    contractAmounts(c, call.ObjID, amount, approved, &read);
    if (read)
        Exec(c, kProc, QStringLiteral("Update HTB Set SumWJSMoney=? Where ID=?"),
             {OpenAmount(amount, approved, settled), id});
    else
        Exec(c, kProc, QStringLiteral("Update HTB Set SumWJSMoney=TotalPrice-? Where ID=?"), {settled, id});
}

// A plan row was saved: the contract's receipts of its item carry its amount due.
void planSaved(RollupCall& call)
{
    db::Connection& c = call.Conn;
    QString item;
    double due = 0;
    long contract = call.ObjID;
    db::RecordsetPtr rs =
        call.ID > 0 ? Open(c, kProc, QStringLiteral("Select * From HT_SFJH Where ID=?"), {qlonglong(call.ID)})
                    : nullptr;
    if (rs && !rs->Eof()) {
        item = Text(*rs, QStringLiteral("Name"));
        due = Num(*rs, QStringLiteral("YSMoney"));
        if (contract <= 0)
            contract = long(Num(*rs, QStringLiteral("HTID")));
    } else if (call.Items) {
        bool found = false;
        item = itemText(call.Items, QStringLiteral("SFKName"), &found);
        if (!found)
            item = itemText(call.Items, QStringLiteral("Name"));
        due = rt::Val(itemText(call.Items, QStringLiteral("YSMoney")));
    } else {
        return;
    }
    Exec(c, kProc, QStringLiteral("Update HT_SFB Set YSMoney=? Where SFKName=? And ObjID=?"),
         {due, item, qlonglong(contract)});
}

// Cost rows or product rows: the contract's cost total, then its profit.
void costTotal(RollupCall& call, const QString& table, const QString& field)
{
    db::Connection& c = call.Conn;
    const QVariant id = qlonglong(call.ObjID);
    const double sum =
        Number(c, kProc, QStringLiteral("Select Sum(") + field + QStringLiteral(") From ") + table +
                             QStringLiteral(" Where ObjID=?"),
               {id});
    Exec(c, kProc, QStringLiteral("Update HTB Set SumCost=? Where ID=?"), {sum, id});
    logged(QStringLiteral("UpdateHTLR %1 %2").arg(call.Label).arg(call.ObjID),
           UpdateHTLR(c, QStringLiteral("HTB"), call.ObjID, call.Label, call.ID));
}

// A receipt row against the plan was saved or deleted: the contract's state
// of its latest receipt (empty when none is left), each plan row's received
// and outstanding amounts, then the receipt totals.
void receipt(RollupCall& call)
{
    db::Connection& c = call.Conn;
    const QVariant id = qlonglong(call.ObjID);
    if (db::RecordsetPtr rs = Open(
            c, kProc, QStringLiteral("Select Top 1 * From HT_SFB Where ObjID=? Order By SSDate Desc, ID Desc"), {id})) {
        Exec(c, kProc, QStringLiteral("Update HTB Set GCJSState=? Where ID=?"),
             {rs->Eof() ? kEmpty : Text(*rs, QStringLiteral("GCJSState")), id});
    }
    if (db::RecordsetPtr plan = Open(c, kProc, QStringLiteral("Select * From HT_SFJH Where HTID=?"), {id})) {
        for (; !plan->Eof(); plan->MoveNext()) {
            const QString item = Text(*plan, QStringLiteral("Name"));
            const double received = Number(
                c, kProc, QStringLiteral("Select Sum(SSMoney) From HT_SFB Where ObjID=? And SFKName=?"), {id, item});
            Exec(c, kProc,
                 QStringLiteral("Update HT_SFJH Set YiShouMoney=?, WSFMoney=Coalesce(YSMoney,0)-? Where ID=?"),
                 {received, received, qlonglong(Num(*plan, QStringLiteral("ID")))});
        }
    }
    logged(QStringLiteral("UpdateJDFK HT_SFB %1").arg(call.ObjID), UpdateJDFK(c, QStringLiteral("HT_SFB"), call.ObjID));
}

// Material issues: the latest issue's text and the issues' total (empty and 0 when none is left).
void materialIssues(RollupCall& call)
{
    db::Connection& c = call.Conn;
    const QVariant id = qlonglong(call.ObjID);
    db::RecordsetPtr rs =
        Open(c, kProc, QStringLiteral("Select Top 1 * From HT_CLGY Where ObjID=? Order By CLDate Desc, ID Desc"), {id});
    if (!rs)
        return;
    const QString latest = rs->Eof() ? kEmpty : Text(*rs, QStringLiteral("CLGY"));
    Exec(c, kProc, QStringLiteral("Update HTB Set CLGY=? Where ID=?"), {latest, id});
    const double sum = Number(c, kProc, QStringLiteral("Select Sum(SumP) From HT_CLGY Where ObjID=?"), {id});
    Exec(c, kProc, QStringLiteral("Update HTB Set SumCLCB=? Where ID=?"), {sum, id});
}

// Settlement records: the two values of the latest one (empty when none is left).
void settlementRecords(RollupCall& call)
{
    db::Connection& c = call.Conn;
    const QVariant id = qlonglong(call.ObjID);
    db::RecordsetPtr rs = Open(
        c, kProc, QStringLiteral("Select Top 1 * From HT_JSGL Where ObjID=? Order By BookinDate Desc, ID Desc"), {id});
    if (!rs)
        return;
    const bool any = !rs->Eof();
    Exec(c, kProc, QStringLiteral("Update HTB Set CusVal1=?, CusVal2=? Where ID=?"),
         {any ? Text(*rs, QStringLiteral("CusVal1")) : kEmpty, any ? Text(*rs, QStringLiteral("CusVal2")) : kEmpty,
          id});
}

// The cost sheet: its three cost kinds and their total, then the profit.
void costSheet(RollupCall& call)
{
    db::Connection& c = call.Conn;
    const QVariant id = qlonglong(call.ObjID);
    db::RecordsetPtr rs = Open(
        c, kProc,
        QStringLiteral("Select Sum(RGF) As SumRGF, Sum(CLF) As SumCLF, Sum(FBF) As SumFBF From HT_CBF Where ObjID=?"),
        {id});
    if (!rs)
        return;
    const double rgf = Num(*rs, QStringLiteral("SumRGF"));
    const double clf = Num(*rs, QStringLiteral("SumCLF"));
    const double fbf = Num(*rs, QStringLiteral("SumFBF"));
    // A set whose contracts have no subcontract column keeps the other two.
    if (Exec(c, kProc, QStringLiteral("Update HTB Set SumRGF=?, SumCLF=?, SumFBF=? Where ID=?"), {rgf, clf, fbf, id}))
        Exec(c, kProc, QStringLiteral("Update HTB Set SumCost=? Where ID=?"), {rgf + clf + fbf, id});
    else if (Exec(c, kProc, QStringLiteral("Update HTB Set SumRGF=?, SumCLF=? Where ID=?"), {rgf, clf, id}))
        Exec(c, kProc, QStringLiteral("Update HTB Set SumCost=? Where ID=?"), {rgf + clf, id});
    logged(QStringLiteral("UpdateHTLR HT_CBF %1").arg(call.ObjID),
           UpdateHTLR(c, QStringLiteral("HTB"), call.ObjID, call.Label, call.ID));
}

} // namespace

bool RunContractRollup(RollupCall& call)
{
    const QString& t = call.Label;
    if (t == QLatin1String("HT_XMB"))
        projectSaved(call);
    else if (t == QLatin1String("HT_FJ_YZSP"))
        sealUse(call);
    else if (t == QLatin1String("HTB"))
        contractSaved(call);
    else if (t == QLatin1String("HT_YJS"))
        settlement(call);
    else if (t == QLatin1String("HT_SFJH"))
        planSaved(call);
    else if (t == QLatin1String("HT_COST"))
        costTotal(call, QStringLiteral("HT_COST"), QStringLiteral("CBMoney"));
    else if (t == QLatin1String("HT_PRODUCT"))
        costTotal(call, QStringLiteral("HT_PRODUCT"), QStringLiteral("SumP"));
    else if (t == QLatin1String("HT_FPGL"))
        logged(QStringLiteral("UpdateJDFK HT_FPGL %1").arg(call.ObjID),
               UpdateJDFK(call.Conn, QStringLiteral("HT_FPGL"), call.ObjID));
    else if (t == QLatin1String("HT_SFB"))
        receipt(call);
    else if (t == QLatin1String("HT_SKB") || t == QLatin1String("HT_FKB"))
        logged(QStringLiteral("UpdateHTLR %1 %2").arg(t).arg(call.ObjID),
               UpdateHTLR(call.Conn, QStringLiteral("HTB"), call.ObjID, t, call.ID));
    else if (t == QLatin1String("HT_CLGY"))
        materialIssues(call);
    else if (t == QLatin1String("HT_JSGL"))
        settlementRecords(call);
    else if (t == QLatin1String("HT_CBF"))
        costSheet(call);
    else
        return false;
    return true;
}

// The defaults of a new record in the record input form.
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "records/Approval.h"
#include "records/InputEquipment.h"
#include "records/InputRules.h"
#include "records/InputRulesSupport.h"
#include "security/Permissions.h"
#include <functional>

namespace inputrules {

using namespace detail;

namespace {

// Goes into the log entries made here as the procedure name; the name of the default goes beside
// it, so an entry tells which one failed.
const QString kProc = QStringLiteral("PreLoadSerialControl");

// One default: a failure is logged and the next default is still set.
void step(const QString& what, const std::function<void()>& f)
{
    // f runs within this call, which is why the lambdas below may capture locals by reference. A
    // lambda that returns early counts as done and leaves no log entry.
    try {
        f();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kLog, kProc, what);
    }
}

// The default department group of a grouped table: with UseDftDept 1, the
// row of the group table named like the operator's group; 0 otherwise.
long defaultGroupID(const InputContext& ctx)
{
    // A table name cannot be bound as a parameter and goes into the SQL text, so it has to pass
    // PlainName first; the group name is bound. An operator without a group leaves here and cannot
    // match a row whose Name is blank.
    if (ParmSet().UseDftDept != 1 || !ctx.Conn || !PlainName(ctx.TableGroup) || gstrUserGroupName().isEmpty())
        return 0;
    db::RecordsetPtr rs = ctx.Conn->OpenRecordset(
        QStringLiteral("Select ID From ") + ctx.TableGroup + QStringLiteral(" Where Name=?"), {gstrUserGroupName()});
    // A query that failed and a name that was not found both give 0, which the callers take as no
    // default group.
    if (!rs || rs->Eof())
        return 0;
    return long(rt::Val(rs->Text(QStringLiteral("ID"))));
}

// The owner's row: the one the form holds, else read by OwnerID from the group table.
db::RecordsetPtr ownerRow(InputContext& ctx)
{
    // A row held by the form is used only while it stands on a record, past neither end of the
    // set.
    if (ctx.Owner && !ctx.Owner->Eof() && !ctx.Owner->Bof())
        return ctx.Owner;
    if (ctx.OwnerID <= 0 || !ctx.Conn || !PlainName(ctx.TableGroup))
        return {};
    db::RecordsetPtr rs = ctx.Conn->OpenRecordset(
        QStringLiteral("Select * From ") + ctx.TableGroup + QStringLiteral(" Where ID=?"), {qlonglong(ctx.OwnerID)});
    if (!rs || rs->Eof())
        return {};
    // Kept in the context, so a later call finds the row there and needs no second query.
    ctx.Owner = rs;
    return rs;
}

// A missing row or column gives empty text instead of an error, so a default copied from a table
// without that column becomes blank.
QString fieldText(const db::RecordsetPtr& rs, const QString& name)
{
    return rs && rs->HasField(name) ? rs->Text(name) : QString();
}


// The next approval step of a record whose approvals table is table: step 1
// without approvals, else the last one, one further when it passed.
QString nextFlowStep(InputContext& ctx, long flowID, long recordID, const QString& table, int& stepNo)
{
    // Set before the first exit, so the caller has a valid number even when no approval can be
    // read.
    stepNo = 1;
    if (!ctx.Conn)
        return {};
    if (PlainName(table)) {
        // The newest approval has the highest ID, so the first row of this order alone decides the
        // step.
        db::RecordsetPtr rs = ctx.Conn->OpenRecordset(
            QStringLiteral("Select * From ") + table + QStringLiteral(" Where ObjID=? Order By ID Desc"), {qlonglong(recordID)});
        if (rs && !rs->Eof() && rs->HasField(QStringLiteral("StepNo"))) {
            stepNo = int(rt::Val(rs->Text(QStringLiteral("StepNo"))));
            // With a last approval of StepNo 2, the result 通过 leads to step 3; any other result
            // stays at 2, and that step is due again.
            if (fieldText(rs, QStringLiteral("AuthResult")).trimmed() == u"通过")
                ++stepNo;
        }
    }
    return approval::GetFlowStepName(*ctx.Conn, flowID, stepNo);
}

}  // namespace

// Sets the common defaults first, then those of the grid type, then AuthMan and AuthDate. The
// order matters: a later default may replace an earlier one, and the ObjID default reads the
// ParentID that the GroupID default may have filled in. Besides the controls, the run can change
// ctx.ParentID and ctx.Owner.
void ApplyDefaults(InputContext& ctx)
{
    if (!ctx.Ctrls)
        return;
    const QString user = UserName();
    step(QStringLiteral("BillMan"), [&] { Put(ctx, QStringLiteral("BillMan"), user); });
    step(QStringLiteral("EmpMan"), [&] { Put(ctx, QStringLiteral("EmpMan"), user); });
    step(QStringLiteral("DepartMent"), [&] { Put(ctx, QStringLiteral("DepartMent"), gstrUserGroupName()); });

    step(QStringLiteral("LJYZHours"), [&] {
        ControlItem* hours = Item(ctx, QStringLiteral("LJYZHours"));
        if (!hours || !EquipmentOwner(ctx))
            return;
        const QDate today = rt::Now().date();
        // The optional keeps "no figure" apart from a figure of 0: a 0 is shown, while no figure
        // leaves the control as it was.
        std::optional<double> value;
        const Result r = InputEquipmentServices().CalcEquipTJ(*ctx.Conn, QStringLiteral("ljyzhours"), ctx.OwnerID,
                                                         today.year(), today.month(), 0, value);
        if (!r)
            WriteErrorLog(kLog, kProc, QStringLiteral("LJYZHours"), r.reason);
        else if (value)
            Put(hours, rt::NumText(*value));
    });

    if (ctx.GridType == 6060)
        step(QStringLiteral("PeriodUnit"), [&] { Put(ctx, QStringLiteral("PeriodUnit"), QStringLiteral("小时")); });

    step(QStringLiteral("GroupID"), [&] {
        ControlItem* group = Item(ctx, QStringLiteral("GroupID"));
        if (!group)
            return;
        // A parent chosen by the caller wins; the operator's group is looked up only when there is
        // none. The result is stored in the context because the ObjID default below needs it too.
        if (ctx.ParentID == 0)
            ctx.ParentID = defaultGroupID(ctx);
        ChooseID(group, ctx.ParentID);
    });
    step(QStringLiteral("ObjID"), [&] {
        // The owner goes before the parent: OwnerID 12 with ParentID 7 gives 12, OwnerID 0 with
        // ParentID 7 gives 7.
        Put(ctx, QStringLiteral("ObjID"), QString::number(ctx.OwnerID != 0 ? ctx.OwnerID : ctx.ParentID));
    });

    switch (ctx.GridType) {
    case 4077:
        step(QStringLiteral("JCState"), [&] { Put(ctx, QStringLiteral("JCState"), QStringLiteral("进行中")); });
        break;
    case 4108:
        step(QStringLiteral("ZCIOType"), [&] { Put(ctx, QStringLiteral("ZCIOType"), QStringLiteral("出库")); });
        step(QStringLiteral("JCState"), [&] { Put(ctx, QStringLiteral("JCState"), QStringLiteral("进行中")); });
        break;
    case 4162:
        // The prices of the record the form holds (none for a new record on an empty set).
        for (const char* f : {"CQPrice1", "CQPrice2", "BQPrice"})
            step(QString::fromLatin1(f), [&] {
                const QString name = QString::fromLatin1(f);
                if (ctx.Record && !ctx.Record->Eof() && !ctx.Record->Bof() && ctx.Record->HasField(name))
                    Put(ctx, name, ctx.Record->Text(name));
            });
        break;
    case 5008:
        // The values the owner has now are put in as the old ones, so the sheet shows the state
        // before the change. Without an owner row the three controls are left alone.
        step(QStringLiteral("owner"), [&] {
            if (const db::RecordsetPtr owner = ownerRow(ctx)) {
                Put(ctx, QStringLiteral("OldDepartMent"), fieldText(owner, QStringLiteral("UseDepartMent")));
                Put(ctx, QStringLiteral("OldEmpMan"), fieldText(owner, QStringLiteral("BGMan")));
                Put(ctx, QStringLiteral("OldAddress"), fieldText(owner, QStringLiteral("Address")));
            }
        });
        break;
    case 5101:
    case 5106:
        // Runs after the common GroupID default and is stronger: here the operator's own group
        // replaces even a parent the caller gave. When no such group is found, the ParentID
        // already set stays in force.
        step(QStringLiteral("GroupID"), [&] {
            // The operator's own group, when the group table names it.
            if (const long own = defaultGroupID(ctx); own > 0)
                ctx.ParentID = own;
            // If the list has no entry for that ID, the control shows the operator's group name as
            // text instead.
            ControlItem* group = Item(ctx, QStringLiteral("GroupID"));
            if (group && !ChooseID(group, ctx.ParentID))
                Put(group, gstrUserGroupName());
        });
        step(QStringLiteral("UseDepartMent"), [&] { Put(ctx, QStringLiteral("UseDepartMent"), gstrUserGroupName()); });
        break;
    case 6085:
        {
            int stepNo = 1;
            QString name;
            step(QStringLiteral("FlowCurStep"), [&] { name = nextFlowStep(ctx, ctx.GridType, ctx.OwnerID, ctx.TableName, stepNo); });
            // An empty name means there is no further step to approve. The form is closed and the
            // function left at once, so AuthMan and AuthDate below are not filled in.
            if (name.isEmpty()) {
                ui::MsgBox(QStringLiteral("已经审核完毕，无需再审核！"), ui::vbExclamation);
                if (ctx.Host)
                    ctx.Host->CloseForm();
                return;
            }
            // Number and name come from the same lookup and are set together, so that they
            // describe the same step.
            step(QStringLiteral("FlowCurNo"), [&] { Put(ctx, QStringLiteral("FlowCurNo"), QString::number(stepNo)); });
            step(QStringLiteral("FlowCurStep"), [&] { Put(ctx, QStringLiteral("FlowCurStep"), name); });
        }
        break;
    case 7002:
        step(QStringLiteral("owner"), [&] {
            if (const db::RecordsetPtr owner = ownerRow(ctx)) {
                Put(ctx, QStringLiteral("OldDepartMent"), fieldText(owner, QStringLiteral("NewDepartMent")));
                Put(ctx, QStringLiteral("OldHeadShip"), fieldText(owner, QStringLiteral("HeadShip")));
            }
        });
        break;
    default:
        break;
    }

    step(QStringLiteral("AuthMan"), [&] { Put(ctx, QStringLiteral("AuthMan"), user); });
    step(QStringLiteral("AuthDate"), [&] {
        ControlItem* d = Item(ctx, QStringLiteral("AuthDate"));
        if (!d)
            return;
        // A control with a date picker takes the date and time as a value; a plain one takes them
        // as text, such as 2024-03-05 14:07:09.
        const QDateTime now = rt::Now();
        if (d->dtp)
            d->dtp->SetValue(now);
        else
            Put(d, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    });
}

}  // namespace inputrules

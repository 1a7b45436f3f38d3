/*
 * Connects menu commands to the windows they open and gives other modules a way to add or change
 * records. Install publishes the record window service and sets three callbacks: the batch edit
 * dialog, the opening of an attached file and the recomputing of an equipment's quantities.
 * Commands binds the command numbers to the handlers above it. Most handlers borrow one shared
 * browse form, so they fetch it through SharedBrowse, which clears it first, then initialise it,
 * adjust it and show it only if that succeeded. The equipment commands fill an argument record for
 * ObjectAddEdit instead.
 */
#include "records/forms/Module.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "core/ui/ModuleWindows.h"
#include "core/ErrorLog.h"
#include "grids/GridCombo.h"
#include "grids/GridRows.h"
#include "platform/db/Connection.h"
#include "records/ApprovalEquip.h"
#include "platform/forms/Form.h"
#include "records/RecordOpsEdit.h"
#include "records/forms/RecordPictures.h"
#include "records/forms/dlgInput.h"
#include "controls/ControlItems.h"
#include "records/InputContext.h"
#include "records/InputRules.h"
#include "security/Permissions.h"

namespace {

// The menu commands of this module.
enum : int {
    cmdPerson = 1043,
    cmdRooms = 1161,
    cmdTypeSet = 1182,
    cmdMembers = 1189,
    cmdEmployees = 1192,
    cmdTechnicians = 1198,
    cmdGroupedTypes = 1199,
    cmdEquipIO = 1205,
    cmdEquipUse = 1207,
    cmdEquipRepair = 1208,
    cmdStockCount = 1219,
    cmdTranslate = 1902,
};

// The windows of this folder: a record added or changed from a command or
// another module goes through the record operations (without a caller
// grid), which test the operation's right and open the record input form.
class Windows : public RecordWindowService {
public:
    // Copies the arguments one by one into the call of the record operations, so a field added to
    // both structures also needs a line here. The leading :: on the last call picks the free
    // function; without it the name would find this member.
    void ObjectAddEdit(const ObjectAddEditArgs& args) override
    {
        RecordEditCall call;
        call.Oper = args.Oper;
        call.ParentValue = args.ParentValue;
        call.GridType = args.GridType;
        call.TableName = args.TableName;
        call.Detail = args.Detail;
        call.TableGroup = args.TableGroup;
        call.MsgID = args.MsgID;
        call.Conn = args.Conn;
        call.AddChild = args.AddChild;
        call.RelID = args.RelID;
        call.NeedAuth = args.NeedAuth;
        call.RecordID = args.RecordID;
        call.Grid = args.Grid;
        call.Owner = args.Owner;
        ::ObjectAddEdit(call);
    }
};

// The shared browse form from clean settings.
CustomerBrowse& SharedBrowse()
{
    // The form is one object for all its commands and a handler sets only what it needs. Without
    // the clearing, a setting such as SetLoadAll(1) from Technicians could reach Person, which
    // sets nothing.
    CustomerBrowse& c = Openers().SharedCustomer();
    c.ClearSettings();
    return c;
}

// Opens the same list number as Employees, but neither passes on the command's identifier nor
// calls SetShowProp.
void Person(const CommandCall& cmd)
{
    CustomerBrowse& c = SharedBrowse();
    if (c.Init(7, nullptr).ok)
        c.Show(forms::vbModeless, cmd.owner);
}

void Employees(const CommandCall& cmd)
{
    CustomerBrowse& c = SharedBrowse();
    // The identifier is set before Init, so it is in place while Init runs. The setter after Init
    // runs even when Init failed; only Show depends on the result.
    c.SetMsgID(cmd.id);
    const bool ok = c.Init(7, nullptr).ok;
    c.SetShowProp(false);
    if (ok)
        c.Show(forms::vbModeless, cmd.owner);
}

// One identifier, three lists by the caption of the entry.
void Members(const CommandCall& cmd)
{
    CustomerBrowse& c = SharedBrowse();
    c.SetMsgID(cmd.id);
    bool ok;
    // The caption must match exactly. "往来单位" gives list 2 with SetShowProp(false), "会员管理" gives
    // list 3, and any other caption gives list 2 without touching that setting.
    if (cmd.caption == QStringLiteral("往来单位")) {
        ok = c.Init(2, nullptr).ok;
        c.SetShowProp(false);
    } else if (cmd.caption == QStringLiteral("会员管理")) {
        ok = c.Init(3, nullptr).ok;
    } else {
        ok = c.Init(2, nullptr).ok;
    }
    c.SetParm(cmd.caption);
    if (ok)
        c.Show(forms::vbModeless, cmd.owner);
}

void Rooms(const CommandCall& cmd)
{
    CustomerBrowse& c = SharedBrowse();
    const bool ok = c.InitEx(4018, QStringLiteral("DBTblList"), nullptr).ok;
    c.SetShowNav(true);
    c.SetShowProp(true);
    if (ok)
        c.Show(forms::vbModeless, cmd.owner);
}

void Technicians(const CommandCall& cmd)
{
    CustomerBrowse& c = SharedBrowse();
    c.SetMsgID(cmd.id);
    const bool ok = c.InitEx(604, QStringLiteral("DBTblList"), nullptr).ok;
    c.SetShowProp(false);
    c.SetShowNav(true);
    c.SetLoadAll(1);
    c.SetParm(cmd.caption);
    if (ok)
        c.Show(forms::vbModeless, cmd.owner);
}

void StockCount(const CommandCall& cmd)
{
    // Shown modally, unlike the other uses of the shared form here, so the operator must close it
    // before going on.
    CustomerBrowse& c = SharedBrowse();
    if (c.InitEx(5036, QStringLiteral("DBTblList"), nullptr).ok)
        c.Show(forms::vbModal, cmd.owner);
}

void TypeSet(const CommandCall& cmd)
{
    // The right is tested before the window is fetched, so a refusal leaves a type window that is
    // already open as it was.
    if (IsOperDeniedMsg(cmd.id, 1))
        return;
    TypeSetWindow& t = Openers().TypeSet();
    if (t.Init(QString(), cmd.session.Db(), QStringLiteral("Pub_TypeDetail"), true).ok)
        t.Show(forms::vbModeless, cmd.owner);
}

void GroupedTypes(const CommandCall& cmd)
{
    // Translate uses this same window with another number, with the language connection in place
    // of a null one, and modeless.
    TypeSetExWindow& t = Openers().TypeSetEx();
    if (t.Init(261, nullptr, 0).ok)
        t.Show(forms::vbModal, cmd.owner);
}

void Translate(const CommandCall& cmd)
{
    TypeSetExWindow& t = Openers().TypeSetEx();
    if (t.Init(81, gDbLan(), 0).ok)
        t.Show(forms::vbModeless, cmd.owner);
}

// The equipment records: going out or in by the caption, use, repair.
void Equipment(const CommandCall& cmd)
{
    ObjectAddEditArgs a;
    a.Oper = 2;
    if (cmd.id == cmdEquipIO) {
        // Both directions write to the same table and differ in grid type and rights object:
        // "设备出库" gives 6027 and 217338, any other caption 6073 and 221338.
        const bool out = cmd.caption == QStringLiteral("设备出库");
        a.TableName = QStringLiteral("Equip_IOM");
        a.GridType = out ? 6027 : 6073;
        a.MsgID = out ? 217338 : 221338;
    } else if (cmd.id == cmdEquipUse) {
        a.TableName = QStringLiteral("Equip_SYM");
        a.GridType = 6026;
        a.MsgID = 218138;
    } else {
        a.TableName = QStringLiteral("Equip_WX");
        a.GridType = 6003;
        a.MsgID = 218038;
        a.ParentValue = -1;
    }
    Openers().ObjectAddEdit(a);
}

} // namespace

void RecordsModule::Install(Services& services)
{
    // Provide receives only the address, so the object must outlive this call; a local that is not
    // static would leave the service pointing at nothing.
    static Windows windows;
    services.Provide<RecordWindowService>(&windows);
    // The batch edit of the grids asks the operator through this dialog.
    SetBatchEditDialog(&ShowBatchEditDialog);
    // The input form's "查看" beside a path field opens the record's file:
    // the path as the field shows it, else the stored row's.
    inputrules::InstallAttachedFileOpen([](InputContext& ctx) {
        // The form's own connection comes first, so the file is looked up where its record was
        // read; gDbAdo is the fallback.
        db::Connection* c = ctx.Conn ? ctx.Conn : gDbAdo();
        if (!c)
            return;
        QString shown;
        // The loop does not stop at a match, so with several such fields the last one counts.
        // Without one, shown stays empty and RsOpenFile falls back to the record's FilePath.
        if (ctx.Ctrls)
            for (const ControlItem* item : ctx.Ctrls->Items())
                if (item && item->FieldName.compare(QStringLiteral("FilePath"), Qt::CaseInsensitive) == 0)
                    shown = item->Text();
        RsOpenFile(ctx.Record.get(), *c, ctx.TableName, shown);
    });
    // A sheet deleted from a grid recomputes its equipment's quantities.
    SetCalcEquipSBAmount([](long equipID, int gridType, long skipSheetID) {
        db::Connection* c = gDbAdo();
        if (!c)
            return;
        approval::EquipTotals totals;
        // The callback returns nothing, so a failure is only logged and the code that deleted the
        // sheet does not learn of it. The totals are not read here.
        if (const Result r = approval::CalcEquipSBAmount(*c, equipID, gridType, skipSheetID, totals); !r)
            WriteErrorLog("mdlRecords", QStringLiteral("CalcEquipSBAmount"), QString::number(equipID), r.reason);
    });
}

void RecordsModule::Commands(CommandTable& table)
{
    table.Add(cmdPerson, Person);
    table.Add(cmdEmployees, Employees);
    table.Add(cmdMembers, Members);
    table.Add(cmdRooms, Rooms);
    table.Add(cmdTechnicians, Technicians);
    table.Add(cmdStockCount, StockCount);
    table.Add(cmdTypeSet, TypeSet);
    table.Add(cmdGroupedTypes, GroupedTypes);
    table.Add(cmdTranslate, Translate);
    // Equipment tells these numbers apart by cmd.id and treats one it does not test for as a
    // repair, so a number added here needs its own branch there.
    for (const int id : {cmdEquipIO, cmdEquipUse, cmdEquipRepair})
        table.Add(id, Equipment);
}

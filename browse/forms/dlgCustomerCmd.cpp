// The browse form's command dispatch: every menu entry, tool-bar button and
// key of the form ends in WinCmdMsg with a command identifier. Commands of
// the detail pane and of the navigation side go to their areas; commands
// whose windows or record operations are not part of this build say so.
#include "browse/forms/dlgCustomer.h"
#include "bills/forms/OrderFormOpener.h"
#include "bills/forms/dlgOrder.h"
#include "browse/BrowseList.h"
#include "browse/BrowseListLayout.h"
#include "browse/BrowseListRows.h"
#include "core/ErrorLog.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/DesktopOpen.h"
#include "records/InputContext.h"
#include "records/InputSave.h"
#include "records/RecordInputForm.h"
#include "records/RecordOpsEdit.h"
#include "platform/db/Connection.h"
#include "core/NotBuilt.h"
#include "core/Session.h"
#include "core/ui/ModuleWindows.h"
#include "designers/forms/dlgPropSet.h"
#include "grids/GridCombo.h"
#include "grids/GridMarks.h"
#include "grids/GridOrder.h"
#include "grids/PinYin.h"
#include "grids/forms/dlgGridSet.h"
#include "io/forms/ProcExport.h"
#include "io/forms/ImportEntry.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/panes/ElasticModel.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/RecordPickers.h"
#include "records/RecordRules.h"
#include "records/forms/RecordPictures.h"
#include "records/forms/dlgReCode.h"
#include "controls/PanePos.h"
#include "security/Permissions.h"
#include <QPointer>
#include <QSet>

namespace {

// What stays enabled in a view-only or approval list.
const QSet<long>& ViewOnlyCommands()
{
    // Read by CmdBars_Update alone. An identifier missing from this set is greyed once
    // mlngBrowState or mlngAuthState is 1, so a new command meant for such lists has to be added
    // here.
    static const QSet<long> ids{1034, 1035, 1036, 1037, 1038, 1040, 1042, 1127, 1142, 1155};
    return ids;
}

// Identifiers the form takes and does nothing with.
const QSet<long>& NoOpCommands()
{
    // Tested in WinCmdMsg ahead of the switch, so a case written there for one of these
    // identifiers would not be reached until it is taken out of this set.
    static const QSet<long> ids{1,    143,  1065, 1073, 1078, 1081, 1133, 1154, 1156, 1182, 1025, 1026, 1027,
                                1028, 1029, 1030, 1140, 1143, 1533, 1855, 1901, 57600, 57601, 57602, 57604, 57664, 57665};
    return ids;
}

// Closing part of the refusal texts; callers join it after a blank line made of two \r.
const QString kRightsHint = QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");

// Both user-administration objects allow browsing.
bool UserAdminAllowed() { return !IsOperDenied(1073, 1) && !IsOperDenied(1249, 1); }

} // namespace

// Sets the enabled state of one control from the form's state. Two rules apply in turn, and the
// later one wins.
void dlgCustomer::CmdBars_Update(cmdbars::CommandBarControl* control)
{
    if (!control)
        return;
    if (control->Id() == 1158)
        control->SetEnabled(mbShowProp);
    // Has to come after the rule for 1158: that identifier is not in ViewOnlyCommands, so in a
    // view-only list it ends disabled even with mbShowProp true. Controls other than 1158 are only
    // switched off here, not on again.
    if ((mlngBrowState == 1 || mlngAuthState == 1) && !ViewOnlyCommands().contains(control->Id()))
        control->SetEnabled(false);
}

// Returns true when right 6 on the form's object is refused. The user has then been told, so the
// caller simply returns. The tail completes the sentence after the form's caption and names what
// the right is needed for.
bool dlgCustomer::BatchRightDenied(const QString& tail)
{
    // The fallback is stored in the member, not in a local as in ObjectAddDelEx and DeleteCallOf.
    // After one batch command on a form without an object, later tests of mlngMsgID therefore see
    // 1133 instead of 0.
    if (mlngMsgID == 0)
        mlngMsgID = 1133;
    if (!IsOperDenied(mlngMsgID, 6))
        return false;
    ui::MsgBox(QStringLiteral("用户") + LoginUser().UserName + QStringLiteral("需要有") + Caption() + tail +
                   QStringLiteral("\r\r") + kRightsHint,
               ui::vbExclamation);
    return true;
}

// The operation must be allowed on 1133 and on the form's own object. The first refusal ends the
// test, so the second object is not asked about as well.
bool dlgCustomer::DoubleRightDenied(int oper)
{
    if (IsOperDeniedMsg(1133, oper))
        return true;
    // Zero means the form has no object of its own; the test of 1133 then decides alone.
    return mlngMsgID != 0 && IsOperDeniedMsg(mlngMsgID, oper);
}

// Opens the layout dialog for a grid. The dialog has no owner in this code: it is freed through
// its own Unloaded signal, which lets a modeless one outlive this call.
void dlgCustomer::ShowGridSet(grid::GridModel* g, long gridType, long flag, bool modal)
{
    auto* d = new dlgGridSet;
    // A modal dialog can be unloaded and deleted before Show returns. The guarded pointer turns
    // null in that case, where d would dangle.
    QPointer<dlgGridSet> keep(d);
    QObject::connect(d, &forms::Form::Unloaded, d, &QObject::deleteLater);
    d->SetMsgID(mlngMsgID);
    d->Init(g, gridType, flag, nullptr);
    d->Show(modal ? forms::vbModal : forms::vbModeless, ui::MainShell().OwnerWindow());
    // A modal dialog that was closed but is still loaded is unloaded here, so that the connection
    // above can free it. A modeless one is still in use and must be left alone.
    if (modal && keep && keep->IsLoaded())
        keep->Unload();
}

// Common path of the add and change commands: WinCmdMsg passes 2 for a new record (12, 1134), 8
// for 1135 and 3 for a change (1136). Only command 12 passes addChild as 1.
void dlgCustomer::ObjectAddDelEx(int oper, long addChild)
{
    const long obj = mlngMsgID != 0 ? mlngMsgID : 1133;
    // Operation 8 is tested as right 2, the one for adding, yet goes on to the input form as 8.
    // Operations 2 and 3 are tested under their own numbers.
    if (IsOperDeniedMsg(obj, oper == 8 ? 2 : oper))
        return;
    // -1 stands for no chosen group. It must become 0 before InputCallOf runs, because that copies
    // mCurGroupIndex into the call as the parent value.
    if (mCurGroupIndex == -1)
        mCurGroupIndex = 0;
    // Orders are edited in their own window, so the generic input call below is skipped and the
    // detail pane is not refreshed here.
    if (mstrDefTable == QLatin1String("OrderList")) {
        OpenOrderDlg(oper, mlngOrderType, grdPage);
        return;
    }
    // The input form writes the record into the list: a new record as a
    // new row, a changed one over its row; the row it leaves current is
    // then shown below.
    RecordEditCall call = InputCallOf(oper, obj);
    // A child request makes sense only for an added record; for a change the call carries 0
    // whatever was passed in.
    call.AddChild = oper == 2 || oper == 8 ? addChild : 0;
    if (::ObjectAddEdit(call) == inputSaved)
        ShowCurrentRecord();
}

// Fills the part of an input call that comes from the form's state. Callers first turn a group
// index of -1 into 0, then add or replace what is special to them: ScrapEquipment, for one,
// replaces GridType and sets Detail and RecordID. Conn is not set here.
RecordEditCall dlgCustomer::InputCallOf(int oper, long msgID)
{
    RecordEditCall call;
    call.Oper = oper;
    call.ParentValue = mCurGroupIndex;
    call.Grid = grdPage;
    call.GridType = mlngGridType;
    call.TableName = mstrTableName;
    call.TableGroup = mstrTableGroup;
    call.MsgID = msgID;
    call.Owner = this;
    return call;
}

// Opens the order window. Operations 3 and 5 work on the order in the grid's current row; with
// another operation the order pointer stays null and Init receives it that way.
void dlgCustomer::OpenOrderDlg(int eOper, long orderType, grid::GridModel* g)
{
    // The order type doubles as the permission object, and the right tested is 1 whatever eOper
    // is.
    if (IsOperDeniedMsg(orderType, 1))
        return;
    clsOrderPtr order;
    if (eOper == 3 || eOper == 5) {
        // The current row must be a data row. With 1 fixed row and 5 rows in all, rows 1 to 4
        // pass, while 0, -1 and 5 end the command without a message.
        if (!g || g->Row() < g->FixedRows() || g->Row() >= g->Rows())
            return;
        const int codeCol = g->ColIndex(QStringLiteral("Code"));
        order = std::make_shared<clsOrder>();
        // The order is identified by its code alone; its type and operation are added and no other
        // field is read from the grid. Without a Code column the code is empty.
        order->Code = codeCol >= 0 ? g->TextMatrix(g->Row(), codeCol) : QString();
        order->SetOrderType(orderType);
        order->OperType = eOper;
    }
    auto* form = new dlgOrder;
    form->Init(order, orderType, 1, 0, {});
    form->SetNeedAuth(int(mlngNeedAuth));
    ShowOrderForm(form, true, this);
}

// Scrapping runs in three steps: the record is confirmed in the input form under layout 5010, the
// equipment is copied to the scrap records, and the detail pane is read again. Each step depends
// on the success of the one before.
void dlgCustomer::ScrapEquipment()
{
    db::Connection* c = Db();
    // One message covers a missing connection, no current record and a current row within the
    // fixed rows.
    if (!c || mlngCurID <= 0 || grdPage->Row() < grdPage->FixedRows()) {
        ui::MsgBox(QStringLiteral("请选定要报废的资产设备！"), ui::vbExclamation);
        return;
    }
    if (IsOperDeniedMsg(mlngMsgID != 0 ? mlngMsgID : 1133, 4))
        return;
    if (mCurGroupIndex == -1)
        mCurGroupIndex = 0;
    // Taken before the input form opens, so that the copy below is made for the record that was
    // confirmed, whatever mlngCurID holds by then.
    const long id = mlngCurID;
    RecordEditCall call = InputCallOf(3, 0);
    // Replaces the list's own layout, which InputCallOf has just filled in.
    call.GridType = 5010;
    call.Detail = GetDetailInfo();
    call.RecordID = id;
    // Only a scrapping confirmed with OK is written.
    if (::ObjectAddEdit(call) != inputSaved)
        return;
    // Runs after the input form has saved, so a failure here concerns the scrap record only. It is
    // logged with the record's ID and shown, and the detail pane is not read again.
    if (const Result r = CopyEquipmentToScrap(*c, id); !r) {
        WriteErrorLog(this, QStringLiteral("ScrapEquipment"), QString::number(id), r.reason);
        ui::MsgBox(QStringLiteral("资产清理失败，报废记录未写入：") + r.reason, ui::vbExclamation);
        return;
    }
    if (mlngCurID > 0)
        LoadProp(mcurPropPage, mlngCurID, true);
}

// Lets the user choose a grid layout for the current tree group. The present state is gathered
// into ask, the rights are tested, and the choice is stored. Mode comes from the command: 0 for
// 1903, 1 for 1904.
void dlgCustomer::SetGroupGridType(int mode)
{
    db::Connection* c = Db();
    if (!c || mstrTableGroup.isEmpty())
        return;
    const tree::Node node = treeGroup->SelectedItem();
    GroupLayoutAsk ask;
    ask.gridType = mlngGridType;
    ask.softID = mlngSoftID;
    ask.gridTypeOrg = mlngGridTypeBase;
    ask.groupName = node.IsNothing() ? QString() : node.Text();
    // The table name is joined into the statement and so must pass IsBrowseName; the ID is bound
    // as a parameter. With no group chosen or no row found, ask.current keeps its initial value.
    if (mCurGroupIndex >= 0 && IsBrowseName(mstrTableGroup))
        if (db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select GridType From ") + mstrTableGroup +
                                                       QStringLiteral(" Where ID=?"),
                                                   {qlonglong(mCurGroupIndex)});
            rs && !rs->Eof())
            ask.current = long(rt::Val(rs->Text(QStringLiteral("GridType"))));
    // The opposite of UserAdminAllowed, written out: a refusal on either object is enough. A
    // change to that rule has to be made in both places.
    if (IsOperDenied(1073, 1) || IsOperDenied(1249, 1)) {
        ui::MsgBox(QStringLiteral("用户") + LoginUser().UserName + QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\r\r") +
                       kRightsHint,
                   ui::vbExclamation);
        return;
    }
    long chosen = 0;
    // Cancelling the choice ends the command with the stored layout untouched.
    if (!ChooseGroupLayout(this, ask, &chosen))
        return;
    if (const Result r = SetGroupLayout(*c, mstrTableGroup, chosen, mode, mCurGroupIndex, mstrNodeIndexs); !r)
        ui::MsgBox(QStringLiteral("分组布局没有保存：") + r.reason, ui::vbExclamation);
}

// Describes this list to the delete operations. Both ways of deleting in DeleteRecords use the
// same description, so they treat rights and dependent rows alike.
DeleteCall dlgCustomer::DeleteCallOf() const
{
    DeleteCall call;
    call.ListID = mlngGridType;
    // A form without an object of its own answers to 1133, as its other commands do.
    call.MsgID = mlngMsgID != 0 ? mlngMsgID : 1133;
    call.Grid = grdPage;
    call.TableName = mstrTableName;
    call.DelDependents = true;
    // The detail tabs tell where rows belonging to a record are kept: a table plus an order type
    // for each tab. Empty entries of the collection are skipped.
    for (const clsPropPtr& tab : mColProp.Items())
        if (tab)
            call.Tabs.append({tab->TableName, tab->OrderType});
    return call;
}

// Deletes either the selected rows or, with emptyNames, the rows whose name is blank. The owners
// are collected first, because ObjID can no longer be read once the records are gone; their
// roll-ups are renewed after the delete.
void dlgCustomer::DeleteRecords(bool emptyNames)
{
    int deleted = 0;
    const DeleteCall call = DeleteCallOf();
    // The records the rows to delete belong to (ObjID), when the table has
    // owners: their roll-ups follow the delete.
    QList<long> owners;
    // With a table name that fails the check, or while a transaction is open, the owners are not
    // looked up. The list then stays empty and the delete runs without renewing roll-ups.
    if (db::Connection* c = Db(); c && IsBrowseName(mstrTableName) && !c->InTransaction()) {
        const int idCol = grdPage->ColIndex(QStringLiteral("ID"));
        const int nameCol = grdPage->ColIndex(QStringLiteral("Name"));
        QList<qlonglong> ids;
        for (int r = grdPage->FixedRows(); idCol >= 0 && r < grdPage->Rows(); ++r) {
            // Names the rows about to go, and has to agree with the choice the delete below makes,
            // or the wrong owners would be renewed. A name of spaces only counts as blank.
            const bool gone = emptyNames ? nameCol >= 0 && grdPage->TextMatrix(r, nameCol).trimmed().isEmpty()
                                         : grdPage->IsSelected(r);
            // A row without a positive ID has no stored record to ask about.
            if (gone && rt::Val(grdPage->TextMatrix(r, idCol)) > 0)
                ids << qlonglong(rt::Val(grdPage->TextMatrix(r, idCol)));
        }
        // An empty result, for a record already gone, just moves on to the next ID. A null
        // recordset ends the loop, since the same statement would fail for the remaining IDs too.
        for (qlonglong id : ids)
            if (db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select ObjID From ") + mstrTableName +
                                                           QStringLiteral(" Where ID=?"),
                                                       {id});
                rs && !rs->Eof()) {
                const long owner = long(rt::Val(rs->Text(QStringLiteral("ObjID"))));
                // Each owner is kept once, and 0 means none: records with ObjID 7, 7, 0 and 9
                // leave 7 and 9, so two roll-ups run instead of four.
                if (owner > 0 && !owners.contains(owner))
                    owners << owner;
            } else if (!rs) {
                break; // a table without owners
            }
    }
    if (emptyNames)
        ObjectDelNull(call, QStringLiteral("Name"), &deleted);
    else
        ObjectDel(call, &deleted);
    if (deleted > 0)
        for (long owner : owners) {
            // A fresh context for each owner, with the owner given as both OwnerID and ParentID. A
            // failed roll-up is only logged, and the remaining owners still get theirs.
            InputContext ctx;
            ctx.Conn = Db();
            ctx.TableName = mstrTableName;
            ctx.OwnerID = owner;
            ctx.ParentID = owner;
            if (ctx.Conn)
                if (const Result r = Rollups().AfterSave(ctx, 0); !r)
                    WriteErrorLog(this, QStringLiteral("DeleteRecords"), mstrTableName, r.reason);
        }
    // The operation has told its refusals and failures; what went is gone
    // from the list, which is read again for the rows and the totals.
    if (deleted > 0)
        LoadList(mLastCond, 0);
}

// Lists the columns in related tables that hold this table's code, each flagged whether it follows
// a new code.
Result dlgCustomer::ReCodeUses(QList<CodeUse>& uses) const
{
    // Cleared first, so after a failure the list is empty. The caller must test the result,
    // because an empty list by itself would read as a code used nowhere.
    uses.clear();
    QList<TableRelation> relations;
    if (Result r = LoadTableRelations(mstrTableName, relations); !r)
        return r;
    // The columns that name a record by its code: rows deleted with the
    // record take its new code; rows that keep the record from being
    // deleted (the bills naming a customer or vendor) keep the code they
    // were written with, so such a code is not changed. Rows of a table
    // several masters share (RelKey2) may name another master's code: they
    // are kept too.
    for (const TableRelation& r : relations)
        for (int i = 0; i < r.keys.size(); ++i) {
            // Keys and fields are paired by position. A key without a matching field gets an empty
            // name here and is skipped by the comparison below.
            const QString field = i < r.fields.size() ? r.fields[i].trimmed() : QString();
            if (field.compare(QLatin1String("Code"), Qt::CaseInsensitive) != 0)
                continue;
            // A relation of two tables with one code key gives two entries. With mode 0 and an
            // empty key2 both are flagged true; with another mode, or with key2 set, both are
            // flagged false.
            for (const QString& t : r.tables)
                uses.append(CodeUse{t, r.keys[i].trimmed(), r.mode == 0 && r.key2.isEmpty()});
        }
    return Result::Ok();
}

void dlgCustomer::ReCodeRows()
{
    db::Connection* c = Db();
    if (!c)
        return;
    // Without the uses no code in use could be told from a free one.
    QList<CodeUse> uses;
    if (const Result r = ReCodeUses(uses); !r) {
        ui::MsgBox(QStringLiteral("重新编码失败，编码未作任何修改：\n") + r.reason, ui::vbExclamation);
        return;
    }
    // The grid shows the new codes as written; nothing to reload.
    ObjectReCode(*grdPage, mstrTableName, *c, uses,
                 [this](grid::GridModel& g) { ProcExport(this, &g, Caption()); });
}

void dlgCustomer::FindSame(const QString& field)
{
    // The detail pane, the current ID and the recordset are dropped before the grid is refilled.
    // Otherwise a command working on mlngCurID could reach a record the list no longer shows.
    ClearProp();
    mlngCurID = -1;
    mAdoRs.reset();
    // The view is searched when the list has one, otherwise the table itself.
    const Result r = FindSameRecords(field, grdPage, mstrViewName.isEmpty() ? mstrTableName : mstrViewName);
    // A failure that carries no reason is passed over in silence; the same convention is used in
    // WinCmdMsg for batch editing and renumbering.
    if (!r && !r.reason.isEmpty())
        ui::MsgBox(QStringLiteral("查找失败：") + r.reason, ui::vbExclamation);
    // With 1 fixed row and 1 row in all nothing was found, and the pane stays cleared.
    if (grdPage->Rows() > grdPage->FixedRows())
        ShowCurrentRecord();
}

// Opens or closes the detail pane and stores the new state under the pane's name, so that the
// position can be read back from there.
void dlgCustomer::ToggleDetailPane()
{
    // Only 1 counts as open: 1 becomes 0, and whatever else the member holds becomes 1.
    mlngElcState = mlngElcState == 1 ? 0 : 1;
    const QString name = PaneName("elcRight");
    RegSaveElasticPos(name, elcRight, panes::elcRowHeight, 2, mlngElcState);
    // The position is read back through a local, which keeps mlngElcState as just chosen for the
    // test below.
    int state = mlngElcState;
    RegLoadSaveElasticPos(name, elcRight, panes::elcRowHeight, 2, state);
    // Closing sets row 2 to height 1. Opening loads the current record into the pane, provided
    // there is one.
    if (mlngElcState == 0)
        elcRight->SetRowHeight(2, 1);
    else if (mlngCurID > 0)
        LoadProp(mcurPropPage, mlngCurID, false);
}

// Rights are tested in the single cases or in the methods they call, not once at the top, so a new
// case has to bring its own test. An identifier without a case is ignored silently.
void dlgCustomer::WinCmdMsg(long iMsgID)
{
    if (NoOpCommands().contains(iMsgID))
        return;
    switch (iMsgID) {
    // ---- the detail pane
    case -3: case 7: case 14: case 20: case 21: case 1044: case 1052:
    case 1124: case 1125: case 1126: case 1127: case 1129: case 1131:
        ProcPropCommand(iMsgID);
        return;
    // ---- search, duplicates, navigation, groups
    case 0: case 1146:
        ProcFindDup(QStringLiteral("Name"));
        return;
    case 1147:
        ProcFindDup(QStringLiteral("Mobile"));
        return;
    case 1148:
        ProcFindDup(QStringLiteral("Email"));
        return;
    case 1152:
        ProcFindDup(QStringLiteral("Code"));
        return;
    case 1153:
        ProcFindDup(QStringLiteral("CorpName"));
        return;
    case 1144:
        ProcAdvSearch(0);
        return;
    case 1123:
        ChooseNavLists();
        return;
    case 1216:
        RebuildNavigate();
        return;
    case 1034:
        // 1034 and 1037 need both user-administration objects before they go on to
        // ProcGroupCommand. They differ only in the text of the refusal.
        if (!UserAdminAllowed()) {
            ui::MsgBox(QStringLiteral("用户") + LoginUser().UserName +
                           QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\r\r") + kRightsHint,
                       ui::vbExclamation);
            return;
        }
        ProcGroupCommand(iMsgID);
        return;
    case 1037:
        if (!UserAdminAllowed()) {
            ui::MsgBox(QStringLiteral("您没有权限执行此项操作，请联系管理员为您开通此权限， 只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"),
                       ui::vbExclamation);
            return;
        }
        ProcGroupCommand(iMsgID);
        return;
    case 1035: case 1036: case 1038: case 1039: case 1040: case 1041: case 1042:
        ProcGroupCommand(iMsgID);
        return;
    // ---- the list
    case -2:
        if (BatchRightDenied(QStringLiteral("操作【执行】权限,才能批量修改数据！")))
            return;
        if (const Result r = GridBatchEdit(grdPage, mstrTableName, mstrTableGroup); !r && !r.reason.isEmpty())
            ui::MsgBox(r.reason, ui::vbExclamation);
        return;
    case 2:
        ProcExportByField(this, grdPage, Caption());
        return;
    case 3: {
        // The range covers all data rows: with 1 fixed row and 5 rows it runs from 1 to 4. In an
        // empty list it is 1 to 0, so the end lies before the start.
        int from = grdPage->FixedRows();
        int to = grdPage->Rows() - 1;
        QString table = mstrTableName;
        if (const Result r = RefreshOrderNo(grdPage, from, to, true, Db(), table); !r && !r.reason.isEmpty())
            ui::MsgBox(r.reason, ui::vbExclamation);
        return;
    }
    case 9:
        FindSame(QStringLiteral("Code"));
        return;
    case 10:
        FindSame(QStringLiteral("Name"));
        return;
    case 11:
        FindSame(QStringLiteral("BarCode"));
        return;
    case 12:
        ObjectAddDelEx(2, 1);
        return;
    case 13:
        // The attachment the current row names (its FilePath column).
        if (db::Connection* c = Db(); c && grdPage->Row() >= grdPage->FixedRows())
            GridOpenFile(*grdPage, *c, mstrTableName);
        return;
    case 15:
        ProcSelect(1);
        return;
    case 17: case 18: case 19: {
        // A new equipment stock-in (17) or issue (18, 19) sheet.
        RecordEditCall call;
        // Not built with InputCallOf, because the sheet is stored in Equip_IOM and not in this
        // list's table. No grid is passed, so the new sheet has no row to fill here. Command 17
        // uses layout 6073 with object 1813; 18 and 19 use 6027 with 1814.
        call.Oper = 2;
        call.GridType = iMsgID == 17 ? 6073 : 6027;
        call.TableName = QStringLiteral("Equip_IOM");
        call.MsgID = iMsgID == 17 ? 1813 : 1814;
        call.Conn = Db();
        call.Owner = this;
        ::ObjectAddEdit(call);
        return;
    }
    case 1031:
        Openers().ShowSysLog(110);
        return;
    case 1066:
        GridGotoMarkRow(grdPage, 1);
        return;
    case 1067:
        GridGotoMarkRow(grdPage, 2);
        return;
    case 1068:
        GridClearMark(grdPage, Db(), mstrTableName);
        return;
    case 1069:
        GridMarkSelRows(grdPage, Db(), mstrTableName);
        return;
    case 1075: case 1094:
        ProcExport(this, grdPage, Caption());
        return;
    case 1076:
        if (BatchRightDenied(QStringLiteral("操作【执行】权限,才能批量导入数据！")))
            return;
        // A group index of -1 or 0 is passed as 0; only a positive one names a group to import
        // into.
        ProcImport(this, mCurGroupIndex > 0 ? mCurGroupIndex : 0, mlngGridType, mstrTableGroup, mstrTableName, grdPage,
                   Caption());
        return;
    case 1077:
        Openers().ShowReport(-1, true);
        return;
    case 1080:
        SendEmail(0);
        return;
    case 1149:
        SendEmail(1);
        return;
    case 1092:
        BuildPinYinCode(grdPage, mstrTableName);
        return;
    case 1134:
        ObjectAddDelEx(2, 0);
        return;
    case 1135:
        ObjectAddDelEx(8, 0);
        return;
    case 1136:
        ObjectAddDelEx(3, 0);
        return;
    case 1137:
        // The delete right of the records' object first; the delete then
        // tests the right of the form's own object.
        if (IsOperDeniedMsg(1133, 4))
            return;
        DeleteRecords(false);
        return;
    case 1138:
        if (DoubleRightDenied(4))
            return;
        DeleteRecords(true);
        return;
    case 1142:
        // Takes the layout number from the grid's Tag with flag 0, whereas 1155 takes the form's
        // mlngGridType with flag 1.
        ShowGridSet(grdPage, long(rt::Val(grdPage->Tag().toString())), 0, false);
        return;
    case 1145:
        ProcSelect(0);
        return;
    case 1150:
        // The detail tabs of the set this form reads (its product's, or the
        // set its PropID names).
        ShowPropSet(this, 112, mlngPropID > 0 ? mlngPropID : mlngSoftID);
        return;
    case 1151:
        ScrapEquipment();
        return;
    case 1155:
        ShowGridSet(grdPage, mlngGridType, 1, false);
        return;
    case 1158:
        // The condition that enables the control in CmdBars_Update is tested again, because a key
        // press reaches this case without passing through the control.
        if (mbShowProp)
            ToggleDetailPane();
        return;
    case 1159:
        if (DoubleRightDenied(6))
            return;
        ReCodeRows();
        return;
    case 1467: case 1468: case 1515: case 1829:
        RunAutoCalcCommand(iMsgID);
        return;
    case 1903: case 1904:
        SetGroupGridType(iMsgID == 1903 ? 0 : 1);
        return;
    case 20031: case 20032:
        ProcCardLoss(iMsgID == 20031);
        return;
    case 20033: {
        // The current member's card changed in the card layout of the input form.
        if (mlngCurID <= 0)
            return;
        RecordEditCall call;
        // Operation 3 on the current record, with layout 3008 in place of the list's own. RecordID
        // pins the call to mlngCurID.
        call.Oper = 3;
        call.Grid = grdPage;
        call.GridType = 3008;
        call.TableName = mstrTableName;
        call.Detail = GetDetailInfo();
        call.TableGroup = mstrTableGroup;
        call.RecordID = mlngCurID;
        call.Conn = Db();
        call.Owner = this;
        ::ObjectAddEdit(call);
        return;
    }
    case 65532:
        // The search value is entered in one of two controls; the visible one gets the focus, the
        // text box being asked first.
        if (txtValue->Visible())
            txtValue->SetFocus();
        else if (cmbValue->Visible())
            cmbValue->SetFocus();
        return;
    default:
        return;
    }
}

// Gathers addresses and hands them to the desktop's mail program. Mode 1 (command 1149) takes the
// selected rows, mode 0 (command 1080) the chosen group or the table. Without a connection mode 0
// finds no addresses and ends in the same message as an empty result.
void dlgCustomer::SendEmail(int mode)
{
    QStringList addresses;
    if (mode == 1) {
        // The selected rows in the list's order of selection, the current
        // row when none is selected; rows without an address are left out.
        const int col = grdPage->ColIndex(QStringLiteral("Email"));
        std::vector<int> rows = grdPage->SelectedRowList();
        if (rows.empty() && grdPage->Row() >= grdPage->FixedRows())
            rows.push_back(grdPage->Row());
        QStringList cells;
        QList<long> ids;
        const int idCol = grdPage->ColIndex(QStringLiteral("ID"));
        for (int r : rows) {
            // Fixed rows and rows beyond the end are dropped, since they hold no record.
            if (r < grdPage->FixedRows() || r >= grdPage->Rows())
                continue;
            // Only one of the two lists gets filled: the cell texts when the Email column is
            // shown, otherwise the IDs for the query below.
            if (col >= 0)
                cells << grdPage->TextMatrix(r, col);
            else if (idCol >= 0)
                ids << long(rt::Val(grdPage->TextMatrix(r, idCol)));
        }
        addresses = MailAddresses(cells);
        // A list that does not show the addresses: the records' own.
        if (col < 0 && !ids.isEmpty())
            if (db::Connection* c = Db())
                if (const Result r = MailAddressesOfRecords(*c, mstrTableName, ids, &addresses); !r) {
                    WriteErrorLog(this, QStringLiteral("SendEmail"), mstrTableName, r.reason);
                    ui::MsgBox(QStringLiteral("读取Email失败：") + r.reason, ui::vbExclamation);
                    return;
                }
    } else if (db::Connection* c = Db()) {
        // Every record of the chosen group (and its sub-groups), or of the
        // table when no group is chosen.
        const QString field = !mstrParentKey.isEmpty() ? mstrParentKey : QStringLiteral("GroupID");
        if (const Result r = RecordMailAddresses(*c, mstrTableName, field, mstrNodeIndexs, &addresses); !r) {
            WriteErrorLog(this, QStringLiteral("SendEmail"), mstrTableName, r.reason);
            ui::MsgBox(QStringLiteral("读取Email失败：") + r.reason, ui::vbExclamation);
            return;
        }
    }
    if (addresses.isEmpty()) {
        ui::MsgBox(QStringLiteral("在选定的用户中没有Email，请重新选择！"), ui::vbExclamation);
        return;
    }
    const QString text = MailtoText(addresses);
    // When the mail program does not open, the message lists the addresses separated by
    // semicolons, so the user still has them.
    if (!ui::OpenUrlWithDesktop(QUrl(text))) {
        WriteErrorLog(this, QStringLiteral("SendEmail"), text, QStringLiteral("no mail program"));
        ui::MsgBox(QStringLiteral("没有打开邮件程序，收件人：") + addresses.join(u';'), ui::vbExclamation);
    }
}

// Marks the current member's card as lost (command 20031) or usable again (20032). The database is
// written first and the grid cell after it.
void dlgCustomer::ProcCardLoss(bool lose)
{
    // The member password is asked for before the row or the card's state is looked at.
    if (!IsValidMemPwd())
        return;
    const int row = grdPage->Row();
    if (row < grdPage->FixedRows() || row >= grdPage->Rows())
        return;
    // Stays -1 when the list does not show UseFlag. The cell text is then empty, the test for an
    // unchanged state cannot match, and the update still runs.
    int col = -1;
    for (int c = 0; c < grdPage->Cols(); ++c)
        if (grdPage->ColKey(c).compare(QLatin1String("UseFlag"), Qt::CaseInsensitive) == 0)
            col = c;
    const QString cell = col >= 0 ? grdPage->TextMatrix(row, col) : QString();
    const QString target = lose ? QStringLiteral("不可用") : QStringLiteral("可用");
    // Nothing to do when the card is already in the wanted state. With lose true and a cell of 不可用
    // the user hears that the card is already reported lost; with lose false and 可用, that it was
    // not.
    if (cell == target) {
        ui::MsgBox(lose ? QStringLiteral("该卡已经挂失!") : QStringLiteral("该卡还未挂失!"), ui::vbExclamation);
        return;
    }
    db::Connection* c = Db();
    if (!c || mlngCurID <= 0 || !IsBrowseName(mstrTableName))
        return;
    // The table name is joined in and was therefore checked above; the value and the ID are bound.
    // The record is found by mlngCurID but the cell by the grid's row, so both must stand for the
    // same member.
    if (!c->Execute(QStringLiteral("Update ") + mstrTableName + QStringLiteral(" Set UseFlag=? Where ID=?"),
                    {target, qlonglong(mlngCurID)})) {
        ui::MsgBox(c->LastError(), ui::vbExclamation);
        return;
    }
    // Reached only after a successful update, so the grid does not show a state the database
    // refused.
    if (col >= 0)
        grdPage->SetTextMatrix(row, col, target);
}

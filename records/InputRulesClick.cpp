// The field rules of clicks, focus and pickers of the record input form.
#include "controls/ClickDispatch.h"
#include "controls/ComboList.h"
#include "controls/ControlItems.h"
#include "controls/DropDown.h"
#include "controls/FillIns.h"
#include "controls/Pickers.h"
#include "core/ErrorLog.h"
#include "core/NotBuilt.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "records/ApprovalNames.h"
#include "records/InputRules.h"
#include "records/InputRulesSupport.h"
#include "security/Permissions.h"

namespace inputrules {

using namespace detail;

namespace {

PickerPlanShow& installedShow()
{
    static PickerPlanShow show;
    return show;
}

// Works like installedShow, for the opener that the filepathopen button uses.
AttachedFileOpen& installedOpen()
{
    static AttachedFileOpen open;
    return open;
}

// Every picker described by a PickerPlan goes through here. Callers set ctx.SelKey first, because
// the picker is modal and its choice comes back before this call returns.
void showPlan(const PickerPlan& plan, forms::Form* caller)
{
    if (installedShow())
        installedShow()(plan, caller);
    else
        ShowNotBuilt(QStringLiteral("资料选择"));
}

PickerCall call(PickerCall::Kind kind, long number = 0, const QString& text = {}) { return {kind, number, text}; }

// A plan is only a list of calls in the order they are to be made on the browse form. Building one
// opens nothing, so LinkedObjectOf can be called just to read the table or the kind.
PickerPlan browseList(long softID)
{
    PickerPlan p;
    p.calls << call(PickerCall::Init, softID);
    return p;
}

// Unlike browseList, the list is named by a table ID, and the calls after InitEx set how the
// browse form appears. Keep InitEx first, since the list is replayed in order.
PickerPlan tableList(long tableID)
{
    PickerPlan p;
    p.calls << call(PickerCall::InitEx, tableID, QStringLiteral("DBTblList")) << call(PickerCall::SetShowNav, 1)
            << call(PickerCall::SetShowProp, 0) << call(PickerCall::SetHideToolBar, 1);
    return p;
}

// The one map of the objid and objname fields: grid-type range, picker and table together.
struct LinkedRange {
    // Both ends belong to the range, so a single grid type is written as from equal to to.
    long from, to;
    LinkedObject::Kind kind;
};
// LinkedObjectOf takes the first range that fits, so 4261 must stay above the contract range 4001
// to 4999 that also contains it: 4261 gives Equipment, 4260 gives Contract. Numbers between the
// ranges, such as 2999 or 7999, link to nothing.
constexpr LinkedRange kLinked[] = {
    {4261, 4261, LinkedObject::Equipment},  // the equipment sheet among the contract tables
    {2001, 2998, LinkedObject::Customer},
    {3001, 3998, LinkedObject::Member},
    {4001, 4999, LinkedObject::Contract},
    {5001, 6999, LinkedObject::Equipment},
    {7001, 7998, LinkedObject::Employee},
};

// Table, detail columns and picker are set side by side because PickedRecord reads the chosen ID
// from o.table: a picker listing another table would make that ID fetch an unrelated row. A new
// kind needs a case here and a range in kLinked.
LinkedObject linkedOfKind(LinkedObject::Kind kind)
{
    LinkedObject o;
    o.kind = kind;
    switch (kind) {
    case LinkedObject::Customer:
        o.table = QStringLiteral("Pub_Customer");
        o.detailGridType = 2013;
        o.picker = browseList(2);
        break;
    case LinkedObject::Member:
        o.table = QStringLiteral("Member");
        o.detailGridType = 3001;
        o.picker = browseList(3);
        break;
    case LinkedObject::Contract:
        o.table = QStringLiteral("HTB");
        o.detailGridType = 4001;
        o.picker = tableList(4247);
        break;
    case LinkedObject::Equipment:
        o.table = QStringLiteral("EquipMent");
        o.detailGridType = 6001;
        o.picker = tableList(5011);
        break;
    case LinkedObject::Employee:
        o.table = QStringLiteral("RS_Employee");
        o.detailGridType = 7001;
        o.picker = browseList(7);
        break;
    case LinkedObject::None:
        break;
    }
    return o;
}

// Sets a check box back without raising its rule again.
bool g_settingBack = false;
// Writing the value raises the box's Click, which comes back into ButtonClicked and returns at
// once while g_settingBack is set. Without the flag, a refused click would run its rule a second
// time and mark the record changed.
void setCheck(ControlItem& item, int value)
{
    g_settingBack = true;
    rt::PassOver([&] { item.SetValue(value); });
    g_settingBack = false;
}

// The result starts at 0, so a value that cannot be converted counts as not ticked.
int checkValue(const ControlItem& item)
{
    int v = 0;
    rt::PassOver([&] { v = rt::CInt(item.Value()); });
    return v;
}

// The users of a group with a grade, as the custodian list (BGMan) of the form.
void loadGroupUsers(InputContext& ctx, long groupID)
{
    // The form may lack BGMan or hold it as something other than a combo box; then there is
    // nothing to fill. These tests come before Clear, so without a connection the existing entries
    // stay.
    ControlItem* bg = Item(ctx, QStringLiteral("BGMan"));
    if (!bg || !bg->cmbBox || !ctx.Conn)
        return;
    bg->cmbBox->Clear();
    db::RecordsetPtr rs = ctx.Conn->OpenRecordset(
        QStringLiteral("Select ID, Name From Sys_Users Where GroupID=? And AuthGrade>0 Order By OrderNo, ID"),
        {qlonglong(groupID)});
    if (!rs) {
        WriteErrorLog(kLog, QStringLiteral("mCtrlItems_Click"), QStringLiteral("BGMan"), ctx.Conn->LastError());
        return;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        bg->cmbBox->AddItem(rs->Text(QStringLiteral("Name")));
        // The user's ID goes with the entry just added, so a choice can be traced to the user even
        // when two users share a name.
        bg->cmbBox->SetItemData(bg->cmbBox->NewIndex(), int(rt::Val(rs->Text(QStringLiteral("ID")))));
    }
    // Set only after a successful read. This is the same flag by which ListFocused recognises a
    // filled list.
    bg->IsLoadList = true;
}

// The form's own rule for the field runs first, then the control engine's click for every combo
// box, and last the changed mark. A rule that returns early skips both of the later steps.
void comboClicked(InputContext& ctx, ControlItem& item, const QString& key)
{
    if (key == u"jystate") {
        // Any text other than "在检" counts as done, the empty text included.
        ctx.JYDone = TextOf(&item).trimmed() != u"在检";
    } else if (key == u"groupid") {
        if (ctx.GridType == 5107 && UseUserGroups()) {
            // The group is taken from the chosen entry's ID, not from its text. With no entry
            // chosen the custodian list stays as it was.
            const std::optional<int> id = ChosenID(&item);
            if (!id) {
                WriteErrorLog(kLog, QStringLiteral("mCtrlItems_Click"), item.FieldName, QStringLiteral("no group chosen"));
                return;
            }
            loadGroupUsers(ctx, *id);
        }
    } else if (key == u"zciotype") {
        if (ctx.GridType == 6027 && ctx.Host) {
            // The two switches are opposites: "出库" hides the add-like function and enables OK,
            // while any other text, also an empty one, shows it and disables OK.
            const bool shown = TextOf(&item).trimmed() != u"出库";
            ctx.Host->ShowAddLike(shown);
            ctx.Host->EnableOK(!shown);
        }
    } else if (key == u"jffrom" || key == u"lytype") {
        // The header totals are split by these two fields, so a new choice moves the sums to other
        // fields although no grid row has changed.
        UpdateTotalFromGrid(ctx);
    }
    if (ctx.Ctrls)
        CtrlItems_Click(*ctx.Ctrls, item);
    ctx.Changed = true;
}

// Differs from comboClicked in that the control engine's click runs only for keys without a rule
// here. The branches that take a click back return before the changed mark.
void checkClicked(InputContext& ctx, ControlItem& item, const QString& key)
{
    const bool ticked = checkValue(item) == 1;
    if (key == u"dbtype") {
        grid::GridModel* g = ctx.SubGrid;
        // Fixed rows are headings and do not count: 3 rows with 1 fixed row make two devices, so
        // the tick is refused; 2 rows with 1 fixed make one device, and it stands.
        if (ticked && g && g->Rows() - g->FixedRows() >= 2) {
            ui::MsgBox(QStringLiteral("多台设备不能做部门级之间调拨！"), ui::vbExclamation);
            setCheck(item, 0);
            return;
        }
    } else if (key == u"dbtype1") {
        ControlItem* group = Item(ctx, QStringLiteral("GroupID"));
        if (ticked) {
            if (group) {
                Put(group, QString());
                rt::PassOver([&] { group->SetEnabled(false); });
            }
        } else {
            ui::MsgBox(QStringLiteral("是否取消临时调拨，取消后，调入单位自动变成为调拨来源了"), ui::vbOKOnly);
            // Once the temporary transfer is given up, the receiving department becomes the source
            // department again, as the message announces. The group field, emptied and locked by
            // the tick, is only unlocked; its former value is not restored.
            Put(ctx, QStringLiteral("newdepartment"), TextOf(ctx, QStringLiteral("olddepartment")));
            if (group)
                rt::PassOver([&] { group->SetEnabled(true); });
        }
    } else if (key == u"delflag") {
        grid::GridModel* g = ctx.SubGrid;
        // The column is -1 without a grid or without a UseState column, and the loop is then
        // skipped. Unticking leaves the states in the grid as they are.
        const int c = g ? g->ColIndex(QStringLiteral("UseState")) : -1;
        if (ticked && c >= 0)
            for (int r = g->FixedRows(); r < g->Rows(); ++r)
                g->SetTextMatrix(r, c, QStringLiteral("已报废"));
    } else if (key == u"cwflag") {
        // Looks at the record as it was read, not at the box. A tick made in this session and not
        // yet stored can therefore be removed without the write-off permission; one already stored
        // as 1 cannot.
        const bool stored = ctx.Record && !ctx.Record->Eof() && !ctx.Record->Bof() &&
                            ctx.Record->HasField(QStringLiteral("CWFlag")) &&
                            rt::Val(ctx.Record->Text(QStringLiteral("CWFlag"))) == 1;
        if (!ticked && stored && IsOperDenied(ctx.MsgID, 6)) {
            // The tick goes back before the message appears, so the operator reads it with the box
            // already showing the stored state.
            setCheck(item, 1);
            ui::MsgBox(QStringLiteral("需要取得财务核销执行权限，才能反核销操作!"), ui::vbExclamation);
            return;
        }
    } else if (ctx.Ctrls) {
        CtrlItems_Click(*ctx.Ctrls, item);
    }
    ctx.Changed = true;
}

void buttonClicked(InputContext& ctx, ControlItem& item, const QString& key)
{
    // Noted before any picker opens, since the choice is filled into the field named here. The
    // spelling of FieldName is kept; PickedRecord lowers the case itself.
    ctx.SelKey = item.FieldName;
    if (key == u"objid" || key == u"objname") {
        // A grid type outside the ranges opens no picker, yet the click still counts as a change,
        // as it does when a picker is closed without a choice.
        const LinkedObject o = LinkedObjectOf(ctx.GridType);
        if (o.kind != LinkedObject::None)
            showPlan(o.picker, ctx.Form);
    } else if (key == u"filepathopen") {
        if (installedOpen())
            installedOpen()(ctx);
        else
            ShowNotBuilt(QStringLiteral("打开附件"));
    } else if (key == u"authmanlist" || key == u"userlistsee" || key == u"userlistperm") {
        showPlan(UserPicker(true, UseUserGroups()), ctx.Form);
    } else if (key == u"groupid" || key == u"oldgroupid") {
        Pickers().SelectTreeNode(ctx.Form, int(ctx.MsgID), int(ctx.ParentID), ctx.TableGroup, 0);
    } else if (key == u"lbsubject") {
        showPlan(UserExPicker(UseUserGroups()), ctx.Form);
    } else if (ctx.Ctrls) {
        CtrlItems_Click(*ctx.Ctrls, item);
    }
    ctx.Changed = true;
}

// The group rule of a pick: the text, a text box's tag, a combo's entry of that ID.
void putGroup(ControlItem* item, const QString& text, long id)
{
    if (!item)
        return;
    // The text alone does not identify a group, so the ID follows it: in the tag of a text box, or
    // as the chosen entry of a combo box. The entry is chosen after the text is written, so the ID
    // decides between groups of the same name.
    Put(item, text);
    if (item->ControlType == ctlTextBox)
        rt::PassOver([&] { item->SetTag(QString::number(id)); });
    else if (item->ControlType == ctlComboBox)
        rt::PassOver([&] { ChooseID(item, id); });
}

// Gives the row, or an empty pointer when there is no connection, the name is not plain, the
// statement fails or no row has that ID. Callers therefore need one test only; of these cases just
// the failed statement is logged.
db::RecordsetPtr rowByID(InputContext& ctx, const QString& table, long id)
{
    // A table name cannot be bound as a parameter and is joined into the statement, hence the
    // check on it; the ID is bound.
    if (!ctx.Conn || !PlainName(table))
        return {};
    db::RecordsetPtr rs =
        ctx.Conn->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"), {qlonglong(id)});
    if (!rs)
        WriteErrorLog(kLog, QStringLiteral("SetControlText"), table, ctx.Conn->LastError());
    return rs && !rs->Eof() ? rs : db::RecordsetPtr{};
}

}  // namespace

void InstallPickerPlanShow(PickerPlanShow show) { installedShow() = std::move(show); }

void InstallAttachedFileOpen(AttachedFileOpen open) { installedOpen() = std::move(open); }

// Walks kLinked from the top and returns at the first fit. The default result has kind None, which
// callers test before using the table or the picker.
LinkedObject LinkedObjectOf(long gridType)
{
    for (const LinkedRange& r : kLinked)
        if (gridType >= r.from && gridType <= r.to)
            return linkedOfKind(r.kind);
    return {};
}

void ButtonClicked(InputContext& ctx, ControlItem& item)
{
    // g_settingBack is true only while setCheck writes a box, so the click raised by that write
    // ends here.
    if (!ctx.Ready || g_settingBack)
        return;
    const QString key = item.FieldName.toLower();
    try {
        switch (item.ControlType) {
        case ctlComboBox:
            comboClicked(ctx, item, key);
            break;
        case ctlCheckBox:
            checkClicked(ctx, item, key);
            break;
        case ctlCommandButton:
            buttonClicked(ctx, item, key);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        // An exception ends the rule at the point it was thrown. The changed mark is the last step
        // of each click rule, so it is not set in that case, though fields written earlier keep
        // their values.
        rt::Err().Set(e);
        WriteErrorLog(kLog, QStringLiteral("mCtrlItems_Click"), item.FieldName);
    }
}

// IsLoadList keeps the two lists handled here from being read again at each focus. The sfkname
// branch adds entries without clearing, so dropping the flag would double them. Unlike the click
// rules, this one does not wait for ctx.Ready.
void ListFocused(InputContext& ctx, ControlItem& item)
{
    const QString key = item.FieldName.toLower();
    if (key == u"groupid") {
        if (item.IsLoadList || ctx.TableGroup.isEmpty() || !item.cmbBox)
            return;
        if (!PlainName(ctx.TableGroup)) {
            WriteErrorLog(kLog, QStringLiteral("mCtrlItems_GotFocus"), ctx.TableGroup, QStringLiteral("no table name"));
            return;
        }
        const QString group = ctx.TableGroup.toLower();
        QString filter;
        // Only these four group tables are narrowed by the permissions on groups; any other table
        // is listed whole. For Equip_Group the statement becomes "Select * From Equip_Group
        // Where", the filter, then the order; an empty filter drops the Where part.
        if (group == u"pub_cusgroup" || group == u"equip_group" || group == u"mem_group" || group == u"ht_group")
            filter = GetGroupPermSql(ctx.TableGroup, QStringLiteral("ID"), 0, ctx.MsgID, 0).trimmed();
        const QString sql = QStringLiteral("Select * From ") + ctx.TableGroup +
                            (filter.isEmpty() ? QString() : QStringLiteral(" Where ") + filter) +
                            QStringLiteral(" Order By ParentID, OrderNo");
        LoadComboListBySql(item.cmbBox, ctx.Conn, sql, QStringLiteral("Name"));
        item.IsLoadList = true;
    } else if (key == u"sfkname") {
        if (item.IsLoadList || !item.cmbBox || !ctx.Conn)
            return;
        // The owner record is preferred, provided it stands on a row and has an ID; otherwise
        // ctx.OwnerID serves. After a pick in objid, PickedRecord has put the chosen row into
        // ctx.Owner, so that contract's plan rows are listed.
        long contract = 0;
        if (ctx.Owner && !ctx.Owner->Eof() && !ctx.Owner->Bof() && ctx.Owner->HasField(QStringLiteral("ID")))
            contract = long(rt::Round(rt::Val(ctx.Owner->Text(QStringLiteral("ID")))));
        else
            contract = ctx.OwnerID;
        db::RecordsetPtr rs = ctx.Conn->OpenRecordset(QStringLiteral("Select * From HT_SFJH Where HTID=? Order By ID"),
                                                      {qlonglong(contract)});
        // IsLoadList stays false after a failure, so the next focus tries again.
        if (!rs) {
            WriteErrorLog(kLog, QStringLiteral("mCtrlItems_GotFocus"), QStringLiteral("sfkname"), ctx.Conn->LastError());
            return;
        }
        const QString shown = rs->HasField(QStringLiteral("SFKName")) ? QStringLiteral("SFKName") : QStringLiteral("Name");
        for (; !rs->Eof(); rs->MoveNext()) {
            item.cmbBox->AddItem(rs->Text(shown));
            item.cmbBox->SetItemData(item.cmbBox->NewIndex(), int(rt::Val(rs->Text(QStringLiteral("ID")))));
        }
        item.IsLoadList = true;
    } else if (ctx.Ctrls) {
        CtrlItems_GotFocus(ctx.Ctrls, &item, ctx.GridType);
    }
}

// Goes by the group table, not by the grid type as the objid button does, and its equipment list
// is browse list 6 rather than the table list of linkedOfKind. SelKey is set only when a picker
// really opens.
void SelectObject(InputContext& ctx)
{
    const QString group = ctx.TableGroup.toLower();
    if (group == u"equipment") {
        ctx.SelKey = QStringLiteral("objid");
        showPlan(browseList(6), ctx.Form);
    } else if (group == u"htb") {
        ctx.SelKey = QStringLiteral("objid");
        showPlan(linkedOfKind(LinkedObject::Contract).picker, ctx.Form);
    }
}

// Reached after a picker has closed. Most branches look the row up first and return without
// writing fields if it is gone. The outcome's detail flag is set only for the objid and objname
// keys; for others the caller leaves the detail text alone.
PickOutcome PickedRecord(InputContext& ctx, const QString& keyAsGiven, const QString& code, const QString& text, long id)
{
    PickOutcome out;
    const QString key = keyAsGiven.toLower();
    ControlItem* field = Item(ctx, keyAsGiven);
    try {
        if (key == u"objid" || key == u"objname") {
            // Set before the row is looked up, so the owner ID changes even when the grid type
            // links to nothing or the row is missing. The contract branch below sets it only after
            // the row was found.
            ctx.OwnerID = id;
            const LinkedObject o = LinkedObjectOf(ctx.GridType);
            if (o.kind == LinkedObject::None)
                return out;
            // The contract's dependent controls are filled first; objid and objname are written
            // afterwards, so the values from the row read here are the ones that remain.
            if (o.kind == LinkedObject::Contract && ctx.Ctrls) {
                int contract = int(id);
                UpdateCtrlByHTB(*ctx.Ctrls, QString(), contract);
            }
            db::RecordsetPtr rs = rowByID(ctx, o.table, id);
            if (!rs)
                return out;
            Put(ctx, QStringLiteral("objid"), QString::number(id));
            Put(ctx, QStringLiteral("objname"), rs->HasField(QStringLiteral("Name")) ? rs->Text(QStringLiteral("Name")) : QString());
            // The recordset stays on the chosen row and serves as the owner from now on;
            // ListFocused reads the contract ID from it.
            ctx.Owner = rs;
            // Set even if FillDetailInfo gives nothing: the detail text is then empty and so
            // replaces that of the former owner.
            out.detail = true;
            out.detailID = id;
            QString first, second;
            if (FillDetailInfo(rs.get(), o.detailGridType, first, second))
                out.detailText = first + second;
        } else if (key == u"htcode" || key == u"projname") {
            // Here the row serves only as proof that the contract exists; the control engine fills
            // the fields from the ID.
            if (!rowByID(ctx, QStringLiteral("HTB"), id))
                return out;
            int contract = int(id);
            if (ctx.Ctrls)
                UpdateCtrlByHTB(*ctx.Ctrls, QString(), contract);
            ctx.OwnerID = id;
        } else if (key == u"xmname") {
            if (!rowByID(ctx, QStringLiteral("HT_XMB"), id))
                return out;
            int project = int(id);
            if (ctx.Ctrls)
                UpdateCtrlByXMB(*ctx.Ctrls, QString(), project);
        } else if (key == u"zlcode" || key == u"zlname") {
            Put(ctx, QStringLiteral("zlcode"), code);
            Put(ctx, QStringLiteral("zlname"), text);
        } else if (key == u"yzname" || key == u"yzcode") {
            db::RecordsetPtr rs = rowByID(ctx, QStringLiteral("HT_YZB"), id);
            if (!rs)
                return out;
            // A missing YZState column reads as empty and refuses the seal, while a missing
            // ProjName column reads as empty and counts as not lent. Both tests come before the
            // first write, so a refused seal leaves code and name untouched.
            const QString state = rs->HasField(QStringLiteral("YZState")) ? rs->Text(QStringLiteral("YZState")) : QString();
            const QString project = rs->HasField(QStringLiteral("ProjName")) ? rs->Text(QStringLiteral("ProjName")) : QString();
            if (state != u"正常") {
                ui::MsgBox(QStringLiteral("印章【") + code + QStringLiteral("】不是正常状态,请选择完好状态印章！"), ui::vbExclamation);
                return out;
            }
            if (!project.isEmpty()) {
                ui::MsgBox(QStringLiteral("印章【") + code + QStringLiteral("】已经借出工程【") + project +
                               QStringLiteral("】了,请选择还未使用的工程！"),
                           ui::vbExclamation);
                return out;
            }
            Put(ctx, QStringLiteral("yzcode"), code);
            Put(ctx, QStringLiteral("yzname"), text);
        } else if (key == u"authmanlist" || key == u"userlistsee" || key == u"userlistperm") {
            // The comparison is by whole names: a list holding Anna still takes Ann, but a second
            // Anna is not added.
            if (field && !NameListContains(TextOf(field), text))
                Put(field, MergeNameList(TextOf(field), text));
        } else if (key == u"groupid") {
            putGroup(field, text, id);
            if (UseUserGroups())
                loadGroupUsers(ctx, id);
        } else if (key == u"usedepartment") {
            putGroup(field, text, id);
            loadGroupUsers(ctx, id);
        } else if (key == u"empman") {
            Put(field, text);
            if (ctx.Conn) {
                // The department is looked up by the picked name, not by the ID. The form may hold
                // the department under either of two keys, so both are written; without a matching
                // row they keep their values.
                db::RecordsetPtr rs = ctx.Conn->OpenRecordset(
                    QStringLiteral("Select NewDepartMent From RS_Employee Where Name=?"), {text});
                if (rs && !rs->Eof()) {
                    const QString dept = rs->Text(QStringLiteral("NewDepartMent"));
                    Put(ctx, QStringLiteral("DepartMent"), dept);
                    Put(ctx, QStringLiteral("NewDepartMent"), dept);
                }
            }
        } else {
            Put(field, text);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kLog, QStringLiteral("SetControlText"), keyAsGiven);
    }
    return out;
}

}  // namespace inputrules

// The operator's commands of the permission editor: the two tool bars, the
// user commands, the tree events, the right-button menus, the templates and
// the copy of a group's rights.
#include "core/ErrorLog.h"
#include "core/SysDb.h"
#include "core/Session.h"
#include "core/ui/ModuleWindows.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/forms/dlgInput.h"
#include "security/Permissions.h"
#include "security/forms/dlgPerm.h"
#include "security/forms/dlgPermData.h"
#include "security/forms/dlgPermUsers.h"
#include "trees/forms/TreeIndex.h"
#include "trees/forms/TreeMaint.h"
#include "trees/forms/TreeMove.h"
#include "trees/forms/TreeRights.h"
#include <QCursor>

// Refills the rights grid for the current subject and role. The rows are cut back to the header
// before LoadPerm runs, so nothing of the previous subject is left in the grid. A negative
// mlngCurUserID means no subject, and then the caption stays as it is.
void dlgPerm::ReloadGrid()
{
    if (mlngCurUserID >= 0)
        SetCaption(QStringLiteral("权限管理[") + mstrCurUserName + QStringLiteral("]"));
    grdPage->SetRows(grdPage->FixedRows());
    LoadPerm();
}

void dlgPerm::tbrTop_ButtonClick(cmdbars::ToolbarButton* button)
{
    try {
        // Keys are compared in lower case, so AddUser arrives as adduser; a new branch must spell
        // its key in lower case or it will not match.
        const QString key = button->Key().toLower();
        if (key == u"addperm") {
            AddGroup();
        } else if (key == u"adduser") {
            ProcUserAdd(treeUser, 0);
        } else if (key == u"editpwd") {
            ProcEditPwd();
        } else if (key == u"deluser") {
            UserDel(treeUser, gDbAdo(), QString(), true);
        } else if (key == u"userset") {
            // The browse form of the user maintenance entry (534 of DBTblList),
            // modal over the editor.
            CustomerBrowse* users = Openers().NewCustomer();
            if (users->InitEx(534, QStringLiteral("DBTblList"), nullptr).ok) {
                users->SetShowProp(false);
                users->SetShowNav(true);
                users->Show(forms::vbModal, this);
            } else {
                users->Unload();
            }
        } else if (key == u"exit") {
            Unload();
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"));
    }
}

void dlgPerm::tblSel_ButtonClick(cmdbars::ToolbarButton* button)
{
    try {
        const QString key = button->Key().toLower();
        // In group mode the grid is hidden, so the selection buttons act on the tree alone and
        // Save goes to SaveUserGroupPerm; otherwise SelectPerm and SavePermission handle grid and
        // report tree together. The separator has an empty key and matches nothing.
        if (mlngGroupMode == 1) {
            if (key == u"selall" || key == u"unselall" || key == u"unsel")
                SelectTree(treeRpt, key);
            else if (key == u"save")
                SaveUserGroupPerm(treeUser, treeRpt, mlngGroupRoleBase, mlngCurUserID);
            else if (key == u"exit")
                Unload();
        } else {
            if (key == u"selall" || key == u"unselall" || key == u"unsel")
                SelectPerm(key);
            else if (key == u"save")
                SavePermission();
            else if (key == u"exit")
                Unload();
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tblSel_ButtonClick"));
    }
}

void dlgPerm::ProcEditPwd()
{
    tree::Node sel = treeUser->SelectedItem();
    if (sel.IsNothing()) {
        ui::MsgBox(QStringLiteral("请选择用户 ！"), ui::vbExclamation);
        return;
    }
    PermEditPassword(sel.Text());
}

void dlgPerm::AddGroup()
{
    IndexAdd(treeUser, gDbAdo(), 0);
    tree::Node sel = treeUser->SelectedItem();
    // IndexAdd may leave the selection where it was; rights are loaded when the selected node
    // differs from the subject on show.
    if (!sel.IsNothing() && NodeKeyID(sel.Key()) != mlngCurUserID)
        treeUser_NodeClick(sel);
}

// With lMode 1 the user gets parent 0 and a node at the end of the top level; otherwise it goes
// under the selected node, which is then opened. The node is added after PermAddUser has
// succeeded, so a cancelled or refused entry leaves the tree unchanged.
void dlgPerm::ProcUserAdd(tree::TreeModel* t, int lMode)
{
    try {
        tree::Node sel = t->SelectedItem();
        if (sel.IsNothing()) {
            ui::MsgBox(QStringLiteral("请选定要增加的节点！"), ui::vbExclamation);
            return;
        }
        const long parentID = lMode == 1 ? 0 : NodeKeyID(sel.Key());
        long newID = 0;
        QString newName;
        if (!PermAddUser(parentID, newID, newName))
            return;
        // Tree keys are the row ID followed by K, so ID 57 becomes 57K; NodeKeyID is given such a
        // key when a method needs the ID back.
        const QString key = QString::number(newID) + QStringLiteral("K");
        tree::Node n = lMode == 1 ? t->Nodes().Add(tree::Node(), tree::tvwLast, key, newName, 1, 2)
                                  : t->Nodes().Add(sel, tree::tvwChild, key, newName, 1, 2);
        n.SetTag(sel.Tag().toInt() + 1);
        if (lMode != 1)
            sel.SetExpanded(true);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcUserAdd"));
    }
}

void dlgPerm::UserDel(tree::TreeModel* treeIndex, db::Connection* c, const QString& strRelTblName, bool bAllow)
{
    tree::Node sel = treeIndex->SelectedItem();
    if (sel.IsNothing())
        return;
    // Three cases share one refusal: a node with tag 0, a node that still has children, and a call
    // with bAllow false. A group must therefore be emptied before it can go.
    if (sel.Tag().toInt() == 0 || sel.Children() > 0 || !bAllow) {
        ui::MsgBox(QStringLiteral("不能删除管理员分组,请先删除该分组的用户!\r\r"), ui::vbExclamation);
        return;
    }
    // The administrator keeps its row whatever the letter case of its name.
    if (sel.Text().trimmed().compare(QStringLiteral("Admin"), Qt::CaseInsensitive) == 0) {
        ui::MsgBox(QStringLiteral("系统管理员不能删除!\r\r"), ui::vbExclamation);
        return;
    }
    if (ui::MsgBox(QStringLiteral("确实要删除用户：\r\r") + sel.Text(), ui::vbQuestion | ui::vbOKCancel) != ui::vbOK)
        return;
    const long id = NodeKeyID(sel.Key());
    // The tree's tag supplies the table, Sys_Users or Sys_PermGroup for the subject tree. The node
    // is removed after the row is gone, so a failed delete leaves the tree matching the table.
    const Result done = permdata::DeleteSubject(c, treeIndex->Tag().toString(), id, strRelTblName);
    if (!done) {
        ui::MsgBox(QStringLiteral("删除失败：") + done.reason, ui::vbExclamation);
        return;
    }
    treeIndex->Nodes().Remove(sel);
    // If the deleted subject was on show, its ID must not stay current; -1 and the emptied grid
    // mark that nobody is shown, and the next click loads normally.
    if (id == mlngCurUserID) {
        mlngCurUserID = -1;
        grdPage->SetRows(grdPage->FixedRows());
    }
}

void dlgPerm::treeUser_Expand(const tree::Node& node)
{
    LoadIndex(treeUser, gDbAdo(), node, 0, 0);
}

void dlgPerm::treeUser_MouseDown(int button, int, double, double)
{
    if (button == 2)
        ShowPopupMenu(0);
}

void dlgPerm::treeUser_NodeClick(const tree::Node& node)
{
    try {
        const long id = NodeKeyID(node.Key());
        // A repeated click on the shown subject returns here, so ticks not yet saved are not
        // overwritten by a reload.
        if (id == mlngCurUserID)
            return;
        mlngCurUserID = id;
        mstrCurUserName = node.Text();
        SetCaption(QStringLiteral("权限管理[") + mstrCurUserName + QStringLiteral("]"));
        if (mlngGroupMode == 1) {
            LoadUserGroupPerm(treeUser, treeRpt, mlngGroupRoleBase, mlngCurUserID);
        } else {
            ReloadGrid();
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("treeUser_NodeClick"));
    }
}

void dlgPerm::treeRole_Expand(const tree::Node& node)
{
    // Nodes with tag 2 or more get no children loaded. The child under the temporary key is
    // removed instead, and the Exists test covers a second expansion, when it is already gone.
    if (node.Tag().toInt() >= 2) {
        const QString temp = GetTempNodeKey(node.Key());
        if (treeRole->Nodes().Exists(temp))
            treeRole->Nodes().Remove(temp);
        return;
    }
    LoadIndex(treeRole, gDbAdo(), node, 0, 0);
}

void dlgPerm::treeRole_NodeCheck(const tree::Node& node)
{
    try {
        for (tree::Node ch = node.Child(); !ch.IsNothing(); ch = ch.Next())
            ch.SetChecked(node.Checked());
    } catch (...) {
        rt::Err().Clear();
    }
}

void dlgPerm::treeRole_NodeClick(const tree::Node& node)
{
    try {
        const long id = NodeKeyID(node.Key());
        // The starting role is the SoftID set in Form_Load, so a click on the node with that ID
        // changes nothing until another role has been chosen.
        if (id == mlngCurRoleID)
            return;
        mlngCurRoleID = id;
        ReloadGrid();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("treeRole_NodeClick"));
    }
}

void dlgPerm::treeRpt_Expand(const tree::Node& node)
{
    LoadIndex(treeRpt, mlngGroupMode == 1 ? gDbAdo() : gDbSys(), node, 0, 0);
}

// A tick goes down to the direct children and up to the ancestors; clearing goes down and leaves
// the ancestors ticked. With A above B above C, ticking B also ticks A and C, while clearing B
// clears C and keeps A.
void dlgPerm::treeRpt_NodeCheck(const tree::Node& node)
{
    try {
        const bool on = node.Checked();
        for (tree::Node ch = node.Child(); !ch.IsNothing(); ch = ch.Next())
            ch.SetChecked(on);
        if (on)
            for (tree::Node p = node.Parent(); !p.IsNothing(); p = p.Parent())
                p.SetChecked(true);
    } catch (...) {
        rt::Err().Clear();
    }
}

void dlgPerm::ShowPopupMenu(int lType)
{
    try {
        cmdbars::CommandBars bars;
        cmdbars::CommandBar* bar = bars.Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        auto add = [bar](int id, const char* caption, bool group = false) {
            cmdbars::CommandBarControl* c = bar->Controls().Add(cmdbars::ControlButton, id, QString::fromUtf8(caption));
            if (group)
                c->SetBeginGroup(true);
        };
        if (lType == 1) {
            add(5, "全选");
            add(6, "全清");
            add(7, "选中选定行");
            add(8, "全清选定行", true);
        } else if (lType == 0) {
            // The tree's tag is asked rather than the switch in ParmSet, because the tag says what
            // the tree was loaded with and the tick box may have changed since.
            const bool permGroups = treeUser->Tag().toString() == u"Sys_PermGroup";
            add(1035, "增加分组");
            if (!permGroups)
                add(1036, "增加用户");
            add(1037, "删除");
            add(1038, "重命名");
            add(1041, "上移");
            add(1042, "下移", true);
            if (!permGroups) {
                // The template and copy commands of a user.
                add(11, "复制组权限", true);
                add(12, "设为权限模板");
                add(13, "取消权限模板");
                add(14, "选择权限模板");
            }
        }
        // TPM_RETURNCMD makes the popup hand back the chosen ID, with 0 for a menu closed without
        // a choice. The IDs given to add above must therefore match the cases in PopupCommand.
        const int id = bar->ShowPopup(cmdbars::TPM_RETURNCMD | cmdbars::TPM_NONOTIFY, QCursor::pos());
        if (id != 0)
            PopupCommand(id);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ShowPopupMenu"));
    }
}

void dlgPerm::PopupCommand(int id)
{
    try {
        const bool permGroups = treeUser->Tag().toString() == u"Sys_PermGroup";
        switch (id) {
        case 5: SelectPerm(QStringLiteral("selall")); break;
        case 6: SelectPerm(QStringLiteral("unselall")); break;
        case 7: SelectPerm(QStringLiteral("selrow")); break;
        case 8: SelectPerm(QStringLiteral("unselrow")); break;
        case 1035:
            // The same menu entry adds a permission group or a top-level user row with parent 0,
            // depending on the table in the tree.
            if (permGroups)
                AddGroup();
            else
                ProcUserAdd(treeUser, 1);
            break;
        case 1036: ProcUserAdd(treeUser, 0); break;
        case 1037: UserDel(treeUser, gDbAdo(), QString(), true); break;
        case 1038: IndexReName(treeUser, gDbAdo(), QString()); break;
        case 1041: IndexMoveUpDown(treeUser, gDbAdo(), 0); break;
        case 1042: IndexMoveUpDown(treeUser, gDbAdo(), 1); break;
        case 11: ProcPermCopyGroup(); break;
        case 12: ProcPermCopyPaste(1, 0); break;
        case 13: ProcPermCopyPaste(0, 0); break;
        case 14: ProcPermCopyPaste(0, 1); break;
        default: break;
        }
    } catch (...) {
        rt::Err().Clear();
    }
}

bool dlgPerm::CheckUserSelection()
{
    tree::Node sel = treeUser->SelectedItem();
    if (!IsRightsUserChosen(sel))
        return false;
    // ProcPermCopyGroup reads the parent as the source of the rights, so a node without one is
    // refused here, for the template commands as well.
    if (sel.Parent().IsNothing()) {
        ui::MsgBox(QStringLiteral("该选择没有组"), ui::vbExclamation);
        return false;
    }
    return true;
}

// PopupCommand uses three combinations: lTemp 1 marks the user as a template, lTemp 0 removes the
// mark, and lChoose 1 lets the operator pick a template and ignores lTemp.
void dlgPerm::ProcPermCopyPaste(int lTemp, int lChoose)
{
    if (!CheckUserSelection())
        return;
    try {
        // The subject on show; a selection not yet clicked is the one meant.
        const long user = mlngCurUserID >= 0 ? mlngCurUserID : NodeKeyID(treeUser->SelectedItem().Key());
        if (lChoose == 1) {
            dlgInput dlg;
            dlg.Init(22, QVariant(), QString());
            dlg.Show(forms::vbModal, this);
            if (dlg.mRet == 2)
                return;
            const int i = dlg.cmbEdit->ListIndex();
            // With nothing chosen in the list, ListIndex is negative and 0 is passed as the
            // template.
            const long tmpl = i >= 0 ? dlg.cmbEdit->ItemData(i) : 0;
            // A refused write is raised as an error, so it ends in the log and the refresh below
            // is skipped.
            const Result r = permdata::SetTemplateOf(gDbAdo(), user, tmpl);
            if (!r)
                rt::Raise(rt::errDatabase, r.reason);
        } else {
            bool upgraded = false;
            const Result r = permdata::SetTemplateMark(gDbAdo(), user, lTemp, upgraded);
            if (!r)
                rt::Raise(rt::errDatabase, r.reason);
            // The message after an upgrade asks the operator to repeat the command, so neither
            // success message is shown.
            if (upgraded)
                ui::MsgBox(QStringLiteral("系统检测到您，目前使用的是旧版本的数据库，已经自动升级为支持设置模板权限，请重新设置一次！"),
                           ui::vbExclamation);
            else if (lTemp == 1)
                ui::MsgBox(QStringLiteral("已经成功设置权限模板,其他用户可以选择该用户作为权限模板！"), ui::vbInformation);
            else
                ui::MsgBox(QStringLiteral("已经取消设置权限模板,其他用户将不能再选择该用户作为权限模板！"), ui::vbInformation);
        }
        InitUserPermAll(0);
        ReloadGrid();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcPermCopyPaste"));
    }
}

void dlgPerm::ProcPermCopyGroup()
{
    if (!CheckUserSelection())
        return;
    try {
        // Source and target come from the selection, not from mlngCurUserID: for user 57K under
        // group 3K the call copies from 3 to 57.
        tree::Node sel = treeUser->SelectedItem();
        const long source = NodeKeyID(sel.Parent().Key());
        const long target = NodeKeyID(sel.Key());
        const Result r = permdata::CopyRights(gDbAdo(), source, target);
        if (!r) {
            ui::MsgBox(QStringLiteral("复制权限失败，用户的权限没有改变：") + r.reason, ui::vbExclamation);
            // The operator has been told already; raising carries the reason into the log and
            // skips the success message and the reload.
            rt::Raise(rt::errDatabase, r.reason);
        }
        ui::MsgBox(QStringLiteral("已经成功复制了权限！"), ui::vbInformation);
        InitUserPermAll(0);
        ReloadGrid();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcPermCopyPaste"));
    }
}

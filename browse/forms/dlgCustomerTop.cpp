// The browse form's tool bars: the record commands and the search buttons
// of the top bars with their menus, the group tree's bar and the group
// commands, and rows of the list dropped onto a group.
#include "bills/order/BillWindows.h"
#include "browse/BrowseFilter.h"
#include "browse/BrowseTabs.h"
#include "browse/forms/dlgCustomer.h"
#include "controls/DateRange.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/ui/WinPos.h"
#include "grids/GridSetup.h"
#include "controls/Pickers.h"
#include "core/ErrorLog.h"
#include "core/NotBuilt.h"
#include "core/Session.h"
#include "core/ui/ModuleWindows.h"
#include "grids/GridOrder.h"
#include "io/forms/ProcExport.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include "trees/forms/TreeIndex.h"
#include "trees/forms/TreeMaint.h"
#include "trees/forms/TreeMove.h"
#include <QMimeData>
#include <QSet>

namespace {

// Closing sentence of the refusal messages. Callers put the user name and the reason before it,
// parted by two carriage returns, so it has to stand as a sentence of its own.
const QString kTail = QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");

QString UserName() { return LoginUser().UserName; }

} // namespace

// The format under which rows of the list travel in a drag. DraggedRows expects at least four
// lines of UTF-8 text: the word dlgCustomer, the address of the form as a number, the table name
// and the row IDs parted by commas. The code that starts the drag must keep that order.
QString dlgCustomer::DragMimeType() { return QStringLiteral("application/x-velbo-browse-rows"); }

// ---- top tool bars ---------------------------------------------------------------------

void dlgCustomer::tbrTop_ButtonClick(cmdbars::ToolbarButton* button)
{
    if (!button)
        return;
    try {
        // Keys are compared in lower case, so the literals below must be in lower case too: a
        // button keyed AddLike is found as addlike.
        const QString key = button->Key().toLower();
        static const QSet<QString> moves{QStringLiteral("first"), QStringLiteral("last"), QStringLiteral("pre"),
                                         QStringLiteral("next"),  QStringLiteral("top"),  QStringLiteral("bottom"),
                                         QStringLiteral("up"),    QStringLiteral("down")};
        if (key == QLatin1String("zcjt")) {
            // The accrual computes nothing.
        } else if (key == QLatin1String("add")) {
            // Record commands are handed on as numbers to WinCmdMsg instead of being carried out
            // here, so a change to what adding, editing or deleting does belongs behind that
            // number and not in this handler.
            WinCmdMsg(1134);
        } else if (key == QLatin1String("addlike") || key == QLatin1String("addsame")) {
            WinCmdMsg(1135);
        } else if (key == QLatin1String("edit")) {
            WinCmdMsg(1136);
        } else if (key == QLatin1String("delete")) {
            WinCmdMsg(1137);
        } else if (key == QLatin1String("set")) {
            WinCmdMsg(1182);
        } else if (key == QLatin1String("delnull")) {
            WinCmdMsg(1138);
        } else if (key == QLatin1String("excel") || key == QLatin1String("export")) {
            ExportList(true);
        } else if (key == QLatin1String("import")) {
            WinCmdMsg(1076);
        } else if (moves.contains(key)) {
            // The key itself is passed on as the move to make. A further move needs an entry in
            // the set above and has to be understood by GridReOrderNo as well.
            GridReOrderNo(grdPage, key, Db(), mstrTableName);
        } else if (key == QLatin1String("searchorder")) {
            WinCmdMsg(1155);
        } else if (key == QLatin1String("recode")) {
            WinCmdMsg(1159);
        } else if (key == QLatin1String("printpreview")) {
            Openers().ShowReport(-1, true);
        } else if (key == QLatin1String("design")) {
            if (IsOperDenied(mlngMsgID, 6)) {
                ui::MsgBox(QStringLiteral("您没有权限执行此项操作，需要获得相应的操作执行权限！"), ui::vbExclamation);
                return;
            }
            BillWins().ShowDBStyle(this, mlngGridType, mlngSoftID, QStringLiteral("DBTblDftRpt"));
        } else if (key == QLatin1String("find")) {
            RunSearch(true);
        } else if (key == QLatin1String("advsql")) {
            ProcAdvSearch(0);
        } else if (key == QLatin1String("exit")) {
            Unload();
        } else if (key == QLatin1String("findprojio")) {
            // The project is chosen in the project list; its pick comes
            // back through SetControlText as the project field.
            mstrCurCtrlKey = QStringLiteral("projname");
            Pickers().SelectXMObj(this, nullptr, nullptr, 0);
        } else if (key == QLatin1String("advsqlfind")) {
            ProcAdvSearch(1);
        } else if (key == QLatin1String("batchsubmit")) {
            // A submission that does not succeed ends here and leaves the list as it stands. After
            // a successful one the selected tree node is clicked again from code to show the new
            // state; with no node selected the list is loaded with an empty condition.
            if (!SaveBatchAuth(int(mlngAuthState)))
                return;
            const tree::Node nav = treeNavigate->SelectedItem();
            if (!nav.IsNothing())
                treeNavigate_NodeClick(nav);
            else
                LoadList({}, 0);
        }
        // audit, cancel, unaudit, impsep: nothing.
    } catch (const std::exception& e) {
        // The error is kept in Err and logged under the handler's name. It goes no further,
        // because Qt does not support exceptions thrown through its event handling.
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"));
    }
}

void dlgCustomer::tbrTop_ButtonMenuClick(cmdbars::ButtonMenu* menu)
{
    if (!menu)
        return;
    try {
        const QString key = menu->Key().toLower();
        if (key == QLatin1String("exportfield")) {
            // A form with no module number (mlngMsgID of 0) has no rights of its own to test, so
            // the test is skipped for it.
            if (mlngMsgID != 0 && IsOperDeniedMsg(mlngMsgID, 7))
                return;
            ProcExportByField(this, grdPage, Caption());
        } else if (key == QLatin1String("export")) {
            // 导出所有 exports the same rows as the button: the same rights.
            ExportList(true);
        } else if (key == QLatin1String("advsql")) {
            ProcAdvSearch(0);
        } else if (key == QLatin1String("impgroup") || key == QLatin1String("imptable")) {
            if (mlngMsgID != 0 && IsOperDeniedMsg(mlngMsgID, 7))
                return;
            // Importing also asks for right 1 on both 1073 and 1249; being denied one of them is
            // enough to refuse.
            if (IsOperDenied(1073, 1) || IsOperDenied(1249, 1)) {
                ui::MsgBox(QStringLiteral("用户") + UserName() + QStringLiteral("没有对该操作的权限，只有高级管理员才有此权限！") +
                               QStringLiteral("\r\r") + kTail,
                           ui::vbExclamation);
                return;
            }
            // The entry 导入主表信息 brings the group table too; 导入数据 the
            // main table and its detail tables only.
            if (ProcImportTable(key == QLatin1String("impgroup") ? GetTableGroup() : QString(), GetTableName(),
                                GetTablePropList())) {
                // The imported groups and records show.
                InitNav();
                // The last condition is used again, so the list keeps the selection the user was
                // working with and does not fall back to an empty one.
                LoadList(mLastCond, 0);
            }
        } else if (key == QLatin1String("printset")) {
            // nothing
        } else {
            // A period of the search button's menu (counted from the day start).
            if (!TbrButtonMenuClick(key, dtpStart, dtpEnd))
                return;
            // Reached when the key was accepted as a period. A key that TbrButtonMenuClick turns
            // down has already returned, so it starts no search.
            RunSearch(false);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrTop_ButtonMenuClick"));
    }
}

// Exports the rows of grdPage under the form's caption. With testRights false the rights are
// skipped and the export starts at once, so a caller passing false must have tested them itself.
void dlgCustomer::ExportList(bool testRights)
{
    if (testRights) {
        if (mlngMsgID != 0 && IsOperDeniedMsg(mlngMsgID, 7))
            return;
        // One denial among these is enough to refuse. Mind the different numbers: right 7 is asked
        // for on the form's module and on 1073, but right 1 on 1249.
        if ((mlngMsgID != 0 && IsOperDenied(mlngMsgID, 7)) || IsOperDenied(1073, 7) || IsOperDenied(1249, 1)) {
            ui::MsgBox(QStringLiteral("用户") + UserName() + QStringLiteral("需要有操作员管理权限,才能导出数据！") +
                           QStringLiteral("\r\r") + kTail,
                       ui::vbExclamation);
            return;
        }
    }
    ProcExport(this, grdPage, Caption());
}

// ---- group tree -------------------------------------------------------------------------

void dlgCustomer::tbrGroup_ButtonClick(cmdbars::ToolbarButton* button)
{
    if (!button)
        return;
    try {
        // The add, add child and rename buttons make the same calls as commands 1035, 1036 and
        // 1038 in ProcGroupCommand. Change both places together, or the tool bar and the numbered
        // commands drift apart.
        const QString key = button->Key().toLower();
        if (key == QLatin1String("groupadd"))
            IndexAdd(treeGroup, Db(), 0);
        else if (key == QLatin1String("groupaddchild"))
            IndexAddEx(treeGroup, Db(), 1);
        else if (key == QLatin1String("groupedit"))
            IndexReName(treeGroup, Db(), {});
        else if (key == QLatin1String("groupdel"))
            IndexDel(treeGroup, Db(), mstrTableName, true, false);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrGroup_ButtonClick"));
    }
}

// Carries out the group commands numbered 1034 to 1042 on treeGroup; other numbers are ignored
// without a message. Commands 1034 and 1037 ask for an administrator before doing anything.
void dlgCustomer::ProcGroupCommand(long iMsgID)
{
    try {
        switch (iMsgID) {
        case 1034:
            if (!IsAdministrator()) {
                ui::MsgBox(QStringLiteral("用户") + UserName() + QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！") +
                               QStringLiteral("\r\r") + kTail,
                           ui::vbExclamation);
                return;
            }
            Openers().ShowPerm(forms::vbModal);
            return;
        case 1035:
            IndexAdd(treeGroup, Db(), 0);
            return;
        case 1036:
            IndexAddEx(treeGroup, Db(), 1);
            return;
        case 1037:
            if (!IsAdministrator()) {
                ui::MsgBox(QStringLiteral("您没有权限执行此项操作，请联系管理员为您开通此权限， "
                                          "只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"),
                           ui::vbExclamation);
                return;
            }
            IndexDel(treeGroup, Db(), mstrTableName, true, false);
            return;
        case 1038:
            IndexReName(treeGroup, Db(), {});
            return;
        case 1039:
            ExpandNode(treeGroup);
            return;
        case 1040:
            ColapseNode(treeGroup);
            return;
        case 1041:
            // Commands 1041 and 1042 differ just in the last argument, 0 or 1, which gives
            // IndexMoveUpDown the direction.
            IndexMoveUpDown(treeGroup, Db(), 0);
            return;
        case 1042:
            IndexMoveUpDown(treeGroup, Db(), 1);
            return;
        default:
            return;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcGroupCommand"));
    }
}

// ---- rows dropped onto a group ------------------------------------------------------------

namespace {

// The row IDs of a drag when it carries rows of this form's list of the table.
bool DraggedRows(const QMimeData* data, const QString& token, const QString& table, QList<long>* ids)
{
    // Cleared first, so that a false result always comes with an empty list and never with IDs
    // left from an earlier call.
    ids->clear();
    if (!data || !data->hasFormat(dlgCustomer::DragMimeType()))
        return false;
    // The second part must equal the receiving form's own token. Rows dragged from another window
    // are therefore refused even when it lists the same table. The table name is compared without
    // regard to case, and parts after the fourth are ignored.
    const QStringList parts = QString::fromUtf8(data->data(dlgCustomer::DragMimeType())).split(u'\n');
    if (parts.size() < 4 || parts[0] != QLatin1String("dlgCustomer") || parts[1] != token ||
        parts[2].compare(table, Qt::CaseInsensitive) != 0)
        return false;
    // Empty pieces and pieces that are not numbers are dropped one by one: "12,,x,15" gives 12 and
    // 15. If nothing is left the drag counts as foreign.
    for (const QString& p : parts[3].split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const long id = p.toLong(&ok);
        if (ok)
            ids->append(id);
    }
    return !ids->isEmpty();
}

} // namespace

// Accepts the drag while it carries this form's rows and comes from grdPage; IndexDragOver then
// sets the effect for the point. Otherwise the effect is 0 and the highlight is removed, which
// matters because the drop takes the highlighted node as its target.
void dlgCustomer::treeGroup_OLEDragOver(const QMimeData* data, int& effect, double x, double y)
{
    rt::PassOver([&] {
        QList<long> ids;
        if (!DraggedRows(data, QString::number(quintptr(this)), mstrTableName, &ids) || gobjDragSource() != grdPage) {
            effect = 0;
            treeGroup->SetDropHighlight(tree::Node());
            return;
        }
        IndexDragOver(treeGroup, x, y, effect);
    });
}

void dlgCustomer::treeGroup_OLEDragDrop(const QMimeData* data, int& effect, double x, double y)
{
    // The effect is reported as 0 whether or not rows are moved: the move is made here in the
    // database and the list is read again below.
    effect = 0;
    // The highlighted group is what the user saw as the target, so it goes before the node under
    // the pointer, which is used when nothing is highlighted.
    tree::Node target = treeGroup->DropHighlight();
    if (target.IsNothing())
        target = treeGroup->HitTest(x, y);
    QList<long> ids;
    if (!target.IsNothing() && IsGroupNodeKey(target.Key()) &&
        DraggedRows(data, QString::number(quintptr(this)), mstrTableName, &ids)) {
        if (db::Connection* c = Db()) {
            // The column that receives the group's ID: mstrTGField if set, else mstrParentKey,
            // else GroupID. With mstrTGField empty and mstrParentKey "DeptID", rows dropped on
            // group 12 get 12 in DeptID.
            const QString field = !mstrTGField.isEmpty() ? mstrTGField
                                  : !mstrParentKey.isEmpty() ? mstrParentKey
                                                             : QStringLiteral("GroupID");
            int moved = 0;
            if (const Result r = MoveRowsToGroup(*c, mstrTableName, field, NodeKeyID(target.Key()), ids,
                                                 mstrGroupPermList, &moved);
                !r) {
                WriteErrorLog(this, QStringLiteral("treeGroup_OLEDragDrop"), mstrTableName, r.reason);
                ui::MsgBox(QStringLiteral("移动到分组失败，记录保持原分组：") + r.reason, ui::vbExclamation);
            }
        }
        // Selected after a failed move too, so the list then shows the target group without the
        // rows that stayed behind.
        treeGroup->SetSelectedItem(target);
    }
    // Also runs for a drop that was refused: the highlight goes away and the group selected before
    // is listed again.
    const tree::Node selected = treeGroup->SelectedItem();
    treeGroup->SetDropHighlight(tree::Node());
    if (!selected.IsNothing()) {
        mCurGroupIndex = -2; // the selected group is listed again
        treeGroup_NodeClick(selected);
    }
}

// ---- report templates and closing -------------------------------------------------------

void dlgCustomer::LoadDftRpt()
{
    rt::PassOver([&] { cmbFile->SetText(mstrRptFileName); });
    rt::PassOver([&] {
        cmbFile->Clear();
        if (db::Connection* sys = gDbSys())
            if (db::RecordsetPtr rs = sys->OpenRecordset(QStringLiteral("Select FileName From DBTblDftRpt Where ObjID=?"),
                                                         {qlonglong(mlngGridType)}))
                for (; !rs->Eof(); rs->MoveNext())
                    cmbFile->AddItem(rs->Text(QStringLiteral("FileName")));
        // The template chosen last time, the first one when none was kept;
        // without templates the table's own stays.
        if (cmbFile->ListCount() > 0) {
            // The setting name ends in the grid type, so each type keeps its own choice;
            // SaveClosing writes the same name. A kept index that no longer fits falls back to the
            // first template: 3 kept with two templates gives 0.
            const int kept = GetRegSetting(QStringLiteral("dlgCustomercmbFile") + QString::number(mlngGridType), 0).toInt();
            cmbFile->SetListIndex(kept >= 0 && kept < cmbFile->ListCount() ? kept : 0);
            mstrRptFileName = cmbFile->Text();
        }
    });
    rt::PassOver([&] {
        // The preview button and the template list are hidden although the list was filled. The
        // choice still counts through mstrRptFileName, and SaveClosing reads the list's index.
        if (tbrTop->Buttons().Exists(QStringLiteral("PrintPreview")))
            tbrTop->Buttons().Item(QStringLiteral("PrintPreview"))->SetVisible(false);
        cmbFile->SetVisible(false);
    });
}

void dlgCustomer::SaveClosing()
{
    const QString gt = QString::number(mlngGridType);
    rt::PassOver([&] { GridSaveColWidth(grdPage, int(mlngGridType)); });
    // With a parent form its name is added to the key, so the same grid type keeps one position
    // for each parent it is opened from: 4051 under a parent named frmMain is kept as 4051frmMain.
    rt::PassOver([&] { SaveFormPosEx(this, mfrmParent ? gt + mfrmParent->Name() : gt); });
    rt::PassOver([&] {
        if (TabPropEx && mColProp.Count() > 0)
            SaveRegSetting(DetailTabSetting(mlngSoftID), int(mcurPropPage));
        // An empty list has no index worth keeping, so the choice saved earlier is left alone.
        if (cmbFile->ListCount() > 0)
            SaveRegSetting(QStringLiteral("dlgCustomercmbFile") + gt, cmbFile->ListIndex());
    });
}

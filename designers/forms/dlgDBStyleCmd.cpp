// The layout designer's commands: the type list, the tool bars, the pop-up
// menus, the group variants, the layout rows and the confirm check.
#include "designers/forms/dlgDBStyle.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "designers/DesignProps.h"
#include "core/ui/ModuleWindows.h"
#include "grids/GridOrder.h"
#include "grids/GridRows.h"
#include "grids/forms/dlgGridSet.h"
#include "io/Export.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include <algorithm>

namespace {

const QString kAdminOnly =
    QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！");

// The browse rights of both user-management commands: only administrators
// change the layout types.
bool adminDenied()
{
    if (IsOperDenied(1249, 1) || IsOperDenied(1073, 1)) {
        ui::MsgBox(kAdminOnly, ui::vbExclamation);
        return true;
    }
    return false;
}

} // namespace

// ---- type list -------------------------------------------------------------------

void dlgDBStyle::LoadTypeList()
{
    db::Connection* sys = gDbSys();
    if (!sys)
        return;
    m_fillingTypes = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_fillingTypes};
    cmbType->Clear();
    if (BillMode()) {
        for (const dsg::TypeEntry& a : dsg::BusinessAreas()) {
            cmbType->AddItem(a.text);
            cmbType->SetItemData(cmbType->ListCount() - 1, a.number);
        }
    } else {
        db::RecordsetPtr rs = SoftParm().SoftID == 117
                                  ? sys->OpenRecordset(QStringLiteral("Select * From SoftParm Where SoftID=7"))
                                  : sys->OpenRecordset(QStringLiteral("Select * From SoftParm Order By SoftID"));
        if (!rs) {
            LogFailure(QStringLiteral("LoadTypeList"), sys->LastError());
            return;
        }
        if (rs->Eof())
            return;
        for (; !rs->Eof(); rs->MoveNext()) {
            cmbType->AddItem(rs->Text(QStringLiteral("Name")));
            cmbType->SetItemData(cmbType->ListCount() - 1, int(rt::Val(rs->Text(QStringLiteral("SoftID")))));
        }
    }
    layout::ListRow row;
    bool found = false;
    if (const Result r = layout::ReadListRow(*sys, Tables(), mlngObjID, &row, &found); r && found)
        mlngSoftID = Tables().BillMode() ? row.BusinessType : row.SoftID;
    for (int i = 0; i < cmbType->ListCount(); ++i)
        if (cmbType->ItemData(i) == mlngSoftID) {
            cmbType->SetListIndex(i);
            m_fillingTypes = false;
            cmbType_Click();
            return;
        }
}

void dlgDBStyle::cmbType_Click()
{
    if (m_fillingTypes)
        return;
    const int i = cmbType->ListIndex();
    if (i < 0)
        return;
    mlngSoftID = cmbType->ItemData(i);
    LoadTableList(mlngSoftID);
}

// ---- tool bars ------------------------------------------------------------------

void dlgDBStyle::tbrToolBar_ButtonClick(const QString& key)
{
    try {
        if (key == QLatin1String("OK")) {
            mRet = 1;
            Hide();
            if (HasSame())
                Unload();
        } else if (key == QLatin1String("Close")) {
            mRet = 2;
            Unload();
        } else if (key == QLatin1String("Help")) {
            ui::MsgBox(QStringLiteral("注意 对于分组ID( GroupID )在设计字段时注意，注意不要随便删除！"), ui::vbOKOnly);
        } else if (key == QLatin1String("PrintPreview")) {
            ProcPreview();
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        LogFailure(QStringLiteral("tbrToolBar_ButtonClick"), rt::Err().Description);
        rt::Err().Clear();
    }
}

void dlgDBStyle::ProcPreview()
{
    if (mstrTblName.isEmpty())
        return;
    // The input form on a new record of the table, laid out from the rows
    // as they stand (every change is stored already).
    ObjectAddEditArgs args;
    args.Oper = 2;
    args.GridType = mlngObjID;
    args.ParentValue = 1;
    args.TableName = mstrTblName;
    args.Owner = this;
    SetTopMost(false);
    Openers().ObjectAddEdit(args);
    SetTopMost(true);
}

void dlgDBStyle::tbrTop_ButtonClick(const QString& key)
{
    db::Connection* sys = gDbSys();
    try {
        if (key == QLatin1String("Add")) {
            if (sys)
                GridSaveNewRows(grdProp, 0, sys, mstrRptTable, QStringLiteral("ObjID"), qlonglong(mlngObjID));
        } else if (key == QLatin1String("Delete")) {
            if (sys)
                GridDelFromDB(grdProp, sys, mstrRptTable);
        } else if (key == QLatin1String("Top") || key == QLatin1String("First") || key == QLatin1String("Up") ||
                   key == QLatin1String("Down") || key == QLatin1String("Bottom") || key == QLatin1String("Last")) {
            const int kind = (key == QLatin1String("Top") || key == QLatin1String("First")) ? grid::nmFirst
                             : key == QLatin1String("Up")                                    ? grid::nmUp
                             : key == QLatin1String("Down")                                  ? grid::nmDown
                                                                                              : grid::nmLast;
            if (sys)
                if (const Result r = ProcGridMove(grdProp, kind, true, sys, mstrRptTable); !r && !r.reason.isEmpty())
                    LogFailure(QStringLiteral("tbrTop_ButtonClick"), r.reason);
        } else if (key == QLatin1String("Export") || key == QLatin1String("Excel")) {
            const QString path = ShowSaveFileDlg(Caption() + QStringLiteral(".xlsx"), QStringLiteral("xlsx"));
            if (!path.isEmpty())
                if (const Result r = ExportGridXlsx(*grdProp, ExportFileName(path, 0), Caption()); !r && !r.reason.isEmpty())
                    ui::MsgBox(QStringLiteral("导出失败：") + r.reason, ui::vbExclamation);
        } else if (key == QLatin1String("Exit")) {
            Unload();
        }
    } catch (const std::exception&) {
        rt::Err().Clear();
    }
}

void dlgDBStyle::tbrTop2_ButtonClick(const QString& key)
{
    if (key != QLatin1String("GridSet"))
        return;
    if (!HasListRow()) {
        ui::MsgBox(QStringLiteral("请选定要设置的表格！"), ui::vbExclamation);
        viewPage->setFocus();
        return;
    }
    const int c = grdPage->ColIndex(QStringLiteral("GridType"));
    const long gridType = c >= 0 ? long(rt::Val(grdPage->TextMatrix(grdPage->Row(), c))) : 0;
    try {
        ShowGridSet(nullptr, gridType, 0, nullptr, true);
    } catch (const std::exception&) {
        rt::Err().Clear();
    }
}

// ---- pop-up menus ---------------------------------------------------------------

void dlgDBStyle::ShowPopupMenu(int kind)
{
    try {
        cmdbars::CommandBar* bar = CmdBars->Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        auto add = [bar](int id, const char* caption) {
            bar->Controls().Add(cmdbars::ControlButton, id, QString::fromUtf8(caption));
        };
        if (kind == 0) {
            add(1, "显示隐藏列");
            if (mlngGroupMode == 1) {
                add(6, "增加录入界面样式");
                const int r = grdPage->Row();
                if (r > grdPage->FixedRows() && r < grdPage->Rows() && grdPage->RowOutlineLevel(r) > 0)
                    add(7, "删除界面录入样式");
            }
        } else {
            add(5, "增加一行");
            add(4, "删除选定行");
            add(3, "删除选定字段");
            add(2, "自动填充");
        }
        bar->ShowPopup();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(QStringLiteral("mdlPublic"), QStringLiteral("ShowPopupMenu"), {}, rt::Err().Description);
    }
}

void dlgDBStyle::CmdBars_Execute(long id)
{
    switch (id) {
    case 1:
        ShowGridSet(grdPage, mlngListGridType, 0, nullptr, true);
        break;
    case 2:
        grdLeft();
        break;
    case 3:
        ProcDel(3);
        break;
    case 4:
        ProcDel(4);
        break;
    case 5:
        ProcAdd();
        break;
    case 6:
        ProcAddDelGridType(0);
        break;
    case 7:
        ProcAddDelGridType(1);
        break;
    default:
        break;
    }
}

// ---- layout types ---------------------------------------------------------------

void dlgDBStyle::GenNewType(const QString& listTable, const QString& parent, long& newID)
{
    newID = 0;
    db::Connection* sys = gDbSys();
    if (!sys)
        return;
    layout::LayoutTables t = Tables();
    t.list = listTable;
    if (const Result r = layout::MakeVariant(*sys, t, long(rt::Val(parent)), &newID); !r) {
        LogFailure(QStringLiteral("GenNewType"), r.reason);
        ui::MsgBox(QStringLiteral("增加录入界面样式失败：") + r.reason, ui::vbExclamation);
    }
}

void dlgDBStyle::ProcAddDelGridType(long mode)
{
    if (adminDenied())
        return;
    db::Connection* sys = gDbSys();
    const int first = grdPage->FixedRows();
    if (!sys || first >= grdPage->Rows())
        return;
    const int idCol = grdPage->ColIndex(QStringLiteral("ID"));
    auto idOf = [this, idCol](int r) {
        return idCol >= 0 ? long(rt::Val(grdPage->TextMatrix(r, idCol))) : long(grdPage->RowData(r).toLongLong());
    };
    const long baseID = idOf(first);
    if (mode == 0) {
        long n = 0;
        GenNewType(mstrListTable, QString::number(baseID), n);
        // The grid shows the variant only when it was made with its copies.
        if (n <= 0)
            return;
        const int r = grdPage->AddItem(QString());
        for (int c = grdPage->FixedCols(); c < grdPage->Cols(); ++c)
            grdPage->SetTextMatrix(r, c, grdPage->TextMatrix(first, c));
        auto set = [this, r](const char* key, const QString& text) {
            const int c = grdPage->ColIndex(QLatin1String(key));
            if (c >= 0)
                grdPage->SetTextMatrix(r, c, text);
        };
        set("ParentID", QString::number(baseID));
        set("ID", QString::number(n));
        set("GridType", QString::number(n));
        grdPage->SetRowData(r, qlonglong(n));
        grdPage->SetIsSubtotal(r, true);
        grdPage->SetRowOutlineLevel(r, 1);
        grdPage->Select(r, grdPage->FixedCols());
        grdPage->ShowCell(r, grdPage->FixedCols());
        return;
    }
    if (grdPage->Row() == first)
        return;
    // The group's own layout is never part of a delete.
    grdPage->SetIsSelected(first, false);
    QString text;
    std::vector<int> rows;
    if (!ShowDelMsg(grdPage, text, 0, rows) || rows.empty())
        return;
    QList<long> ids;
    for (int r : rows)
        if (r != first)
            ids << idOf(r);
    if (ids.isEmpty())
        return;
    if (const Result r = layout::DeleteVariants(*sys, Tables(), baseID, ids); !r) {
        LogFailure(QStringLiteral("ProcAddDelGridType"), r.reason);
        ui::MsgBox(QStringLiteral("删除录入界面样式失败：") + r.reason, ui::vbExclamation);
        return;
    }
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int r : rows)
        if (r != first)
            grdPage->RemoveItem(r);
    grdPage->Select(first, grdPage->FixedCols());
}

// ---- layout rows ----------------------------------------------------------------

void dlgDBStyle::ProcAdd()
{
    const int r = grdField->Row();
    db::Connection* sys = gDbSys();
    if (!sys || r < grdField->FixedRows() || r >= grdField->Rows())
        return;
    if (const Result res = layout::InsertLayoutRow(*sys, Tables(), mlngObjID, r); !res) {
        LogFailure(QStringLiteral("ProcAdd"), res.reason);
        ui::MsgBox(QStringLiteral("增加一行失败：") + res.reason, ui::vbExclamation);
        return;
    }
    const QSignalBlocker block(grdField);
    grdField->AddItem(QString(), r);
}

void dlgDBStyle::ProcDel(long mode)
{
    const int r = grdField->Row();
    db::Connection* sys = gDbSys();
    if (!sys || r < grdField->FixedRows() || r >= grdField->Rows())
        return;
    if (mode == 4) {
        QString text;
        std::vector<int> rows;
        if (!ShowDelMsg(grdField, text, 0, rows) || rows.empty())
            return;
        if (const Result res = layout::DeleteLayoutRows(*sys, Tables(), mlngObjID, QList<int>(rows.begin(), rows.end())); !res) {
            LogFailure(QStringLiteral("ProcAdd"), res.reason);
            ui::MsgBox(QStringLiteral("删除选定行失败：") + res.reason, ui::vbExclamation);
            return;
        }
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        const QSignalBlocker block(grdField);
        for (int x : rows)
            if (x >= grdField->FixedRows() && x < grdField->Rows())
                grdField->RemoveItem(x);
        return;
    }
    int c = grdField->Col();
    if (c < 1)
        return;
    if (c % 2 != 0)
        ++c;
    if (c >= grdField->Cols())
        return;
    if (const Result res = layout::DeleteFieldAt(*sys, Tables(), mlngObjID, r, c); !res) {
        LogFailure(QStringLiteral("ProcAdd"), res.reason);
        ui::MsgBox(QStringLiteral("删除选定字段失败：") + res.reason, ui::vbExclamation);
        return;
    }
    const QSignalBlocker block(grdField);
    grdField->SetTextMatrix(r, c - 1, QString());
    grdField->SetTextMatrix(r, c, QString());
}

bool dlgDBStyle::HasSame()
{
    db::Connection* sys = gDbSys();
    if (!sys)
        return false;
    QList<layout::PlacedCell> cells;
    for (int r = grdField->FixedRows(); r < grdField->Rows(); ++r)
        for (int c = 2; c < grdField->Cols(); c += 2) {
            const QString t = grdField->TextMatrix(r, c);
            if (!t.isEmpty())
                cells.append({r, c, t, long(grdField->Cell(grid::cpData, r, c).toLongLong())});
        }
    bool removed = false;
    for (const layout::SameFinding& f : layout::FindSame(cells)) {
        ui::MsgBox(f.Message(), f.kind == layout::SameFinding::IdField ? ui::vbOKOnly : ui::vbExclamation);
        if (const Result r = layout::DeleteFieldOf(*sys, Tables(), mlngObjID, f.cell.id); !r) {
            LogFailure(QStringLiteral("HasSame"), r.reason);
            return removed;
        }
        if (f.kind == layout::SameFinding::Repeated)
            removed = true;
    }
    return removed;
}

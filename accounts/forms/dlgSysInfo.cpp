#include "accounts/forms/dlgSysInfo.h"
#include "reports/forms/PrintGrid.h"
#include "accounts/DbOpen.h"
#include "accounts/OpenSet.h"
#include "core/ErrorLog.h"
#include "core/ui/WinPos.h"
#include "grids/GridRows.h"
#include "grids/GridOrder.h"
#include "grids/GridSetup.h"
#include "io/forms/ProcExport.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/forms/WaitCursor.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include "controls/forms/DlgToolBar.h"
#include <QCursor>
#include <QPointer>

namespace {

QPointer<dlgSysInfo> shared;

// The form's own layout of the grid: key, caption, width, hidden.
struct DesignCol {
    const char* key;
    const char* caption;
    int width;
    bool hidden;
    int alignment;
};
const DesignCol designCols[] = {
    {"", "", 315, false, grid::alGeneral},
    {"", "", 900, true, grid::alGeneral},
    {"IsOrg", "系统数据", 900, false, grid::alCenterCenter},
    {"ID", "", 900, true, grid::alGeneral},
    {"Code", "编码", 1560, false, grid::alLeftCenter},
    {"Name", "名称", 2535, false, grid::alLeftCenter},
    {"Cont", "内容", 2985, false, grid::alLeftCenter},
};

// The region and project rows show no content (and never write it back).
bool ContentHidden(const QString& code)
{
    const QString upper = code.trimmed().toUpper();
    return upper == QLatin1String("RGNTYPE") || upper == QLatin1String("PROJTYPE");
}

} // namespace

dlgSysInfo* dlgSysInfo::instance()
{
    if (!shared)
        shared = new dlgSysInfo();
    return shared;
}

dlgSysInfo::dlgSysInfo(QWidget* parent) : forms::Form(QStringLiteral("dlgSysInfo"), parent)
{
    SetCaption(QStringLiteral("单位资料"));
    Move(0, 0, 9600, 6000);
    tbrTop = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    struct B { const char* caption; const char* key; };
    const B buttons[] = {{"增加", "Add"}, {"修改", "Edit"}, {"删除", "Delete"}, {"导出", "Export"},
                         {"顶部", "First"}, {"向上", "Up"}, {"向下", "Down"}, {"底部", "Last"},
                         {"保存", "Save"}, {"打印", "PrintPreview"}, {"取消", "Cancel"}};
    for (const B& b : buttons)
        tbrTop->Buttons().Add(0, QString::fromUtf8(b.key), QString::fromUtf8(b.caption));
    tbrTop->Buttons().Item(QStringLiteral("Export"))->SetToolTipText(QStringLiteral("导出到电子表格"));
    tbrTop->Buttons().Add(0, QString(), QString(), cmdbars::tbrSeparator);
    tbrTop->Buttons().Add(0, QStringLiteral("Set"), QStringLiteral("设置"));
    tbrTop->Buttons().Add(0, QStringLiteral("Exit"), QStringLiteral("退出"));
    // The dialog has nothing to set: the button stays, greyed.
    tbrTop->Buttons().Item(QStringLiteral("Set"))->SetEnabled(false);
    auto* barView = new cmdbars::ToolbarView(tbrTop);
    barView->setGeometry(0, 0, 640, barView->sizeHint().height()); // captions whole under the pictures
    const int gridTop = barView->height() + 2;
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), barView, tbrTop);

    grdPage = new grid::GridModel(this);
    m_view = new grid::GridView(grdPage);
    m_view->setGeometry(0, gridTop, 640, 390 - gridTop);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), m_view, grdPage);
    grdPage->SetCols(int(std::size(designCols)));
    grdPage->SetFixedCols(1);
    grdPage->SetRows(1);
    for (int c = 0; c < int(std::size(designCols)); ++c) {
        grdPage->SetColKey(c, QString::fromUtf8(designCols[c].key));
        grdPage->SetTextMatrix(0, c, QString::fromUtf8(designCols[c].caption));
        grdPage->SetColWidth(c, designCols[c].width);
        grdPage->SetColHidden(c, designCols[c].hidden);
        grdPage->SetColAlignment(c, designCols[c].alignment);
    }
    grdPage->SetColDataType(2, grid::dtBoolean);
    grdPage->SetEditable(grid::edKbdMouse);

    connect(this, &forms::Form::LoadEvent, this, &dlgSysInfo::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgSysInfo::Form_Unload);
    connect(this, &forms::Form::QueryUnload, this, &dlgSysInfo::Form_QueryUnload);
    connect(tbrTop, &cmdbars::Toolbar::ButtonClick, this, &dlgSysInfo::tbrTop_ButtonClick);
    connect(grdPage, &grid::GridModel::BeforeEdit, this, &dlgSysInfo::grdPage_BeforeEdit);
    connect(grdPage, &grid::GridModel::MouseDown, this, &dlgSysInfo::grdPage_MouseDown);
}

dlgSysInfo::~dlgSysInfo() = default;

void dlgSysInfo::Init(long lGridType) { m_gridType = lGridType; }
void dlgSysInfo::SetMsgID(long lMsgID) { m_msgID = lMsgID; }
db::Connection* dlgSysInfo::Connection() const { return m_db ? m_db : gDbAdo(); }
bool dlgSysInfo::GridEditable() const { return grdPage->Editable() != grid::edNone; }

void dlgSysInfo::Form_Load()
{
    try {
        SetDlgToolBar(tbrTop);
        m_loaded.clear();
        m_deleted.clear();
        grdPage->SetRows(grdPage->FixedRows());
        db::Connection* c = Connection();
        if (!c || !c->IsOpen()) {
            ui::MsgBox(NoOpenSetText(), ui::vbExclamation);
            Unload();
            return;
        }
        if (IsOperDenied(1073, 1) || IsOperDenied(1249, 1)) {
            ui::MsgBox(QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"),
                       ui::vbExclamation);
            grdPage->SetRows(grdPage->FixedRows());
            Unload();
            return;
        }
        grdPage->SetEditable(grid::edKbdMouse);
        if (m_msgID > 0 && IsOperDenied(int(m_msgID), 3))
            grdPage->SetEditable(grid::edNone);
        LoadFormPos(this);
        GridInitByType(grdPage, 529, true, 0);
        LoadSysInfo();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("Form_Load"));
    }
}

void dlgSysInfo::LoadSysInfo()
{
    try {
        if (grdPage->IsEditing())
            grdPage->CancelEdit();
        m_loaded.clear();
        m_deleted.clear();
        grdPage->SetOutlineCol(1);
        grdPage->SetOutlineBar(5);
        grdPage->SetRows(grdPage->FixedRows());
        QList<SysInfoRow> rows;
        if (const Result r = LoadSysInfoRows(Connection(), &rows); !r)
            rt::Raise(r.number ? r.number : rt::errDatabase, r.reason);
        const int cID = grdPage->ColIndex(QStringLiteral("ID")), cCode = grdPage->ColIndex(QStringLiteral("Code")),
                  cName = grdPage->ColIndex(QStringLiteral("Name")), cIsOrg = grdPage->ColIndex(QStringLiteral("IsOrg")),
                  cCont = grdPage->ColIndex(QStringLiteral("Cont"));
        for (SysInfoRow row : rows) {
            const int r = grdPage->AddItem();
            grdPage->SetTextMatrix(r, cID, QString::number(row.ID));
            grdPage->SetTextMatrix(r, cCode, row.Code);
            grdPage->SetTextMatrix(r, cName, row.Name);
            grdPage->SetTextMatrix(r, cIsOrg, rt::CStr(QVariant(row.IsOrg)));
            grdPage->SetRowData(r, qint64(row.ID));
            grdPage->SetIsSubtotal(r, true);
            if (ContentHidden(row.Code))
                row.Cont.clear(); // shown empty, and never written back
            grdPage->SetTextMatrix(r, cCont, row.Cont);
            m_loaded.insert(row.ID, row);
        }
        forms::SetScreenMousePointer(forms::vbDefault);
    } catch (const std::exception& e) {
        forms::SetScreenMousePointer(forms::vbDefault);
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("LoadSysInfo"));
    }
}

bool dlgSysInfo::IsSystemRow(int row) const
{
    const long id = long(grdPage->RowData(row).toLongLong());
    return id > 0 && m_loaded.contains(id) && m_loaded.value(id).IsOrg;
}

SysInfoChanges dlgSysInfo::PendingChanges() const
{
    SysInfoChanges ch;
    ch.deleted = m_deleted;
    const int cCode = grdPage->ColIndex(QStringLiteral("Code")), cName = grdPage->ColIndex(QStringLiteral("Name")),
              cCont = grdPage->ColIndex(QStringLiteral("Cont"));
    for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r) {
        const QString code = grdPage->TextMatrix(r, cCode), name = grdPage->TextMatrix(r, cName),
                      cont = grdPage->TextMatrix(r, cCont);
        const long id = long(grdPage->RowData(r).toLongLong());
        if (id <= 0 || !m_loaded.contains(id)) {
            ch.added.append({code, name, cont});
            continue;
        }
        const SysInfoRow& was = m_loaded[id];
        SysInfoEdit e;
        e.ID = id;
        if (code != was.Code)
            e.Code = code;
        if (name != was.Name)
            e.Name = name;
        if (cont != was.Cont)
            e.Cont = cont;
        if (e.Code || e.Name || e.Cont)
            ch.edits.append(e);
    }
    return ch;
}

void dlgSysInfo::FinishOpenEdit()
{
    if (grdPage->IsEditing() && !grdPage->FinishEdit())
        grdPage->CancelEdit();
}

bool dlgSysInfo::SaveChanges()
{
    FinishOpenEdit();
    const SysInfoChanges ch = PendingChanges();
    if (ch.isEmpty())
        return true;
    Result r;
    {
        forms::WaitCursor wait;
        r = SaveSysInfo(Connection(), ch);
    }
    if (!r) {
        ui::MsgBox(QStringLiteral("单位资料未能保存：") + r.reason, ui::vbExclamation);
        return false;
    }
    const int row = grdPage->Row(), col = grdPage->Col();
    LoadSysInfo();
    if (row >= grdPage->FixedRows() && row < grdPage->Rows())
        grdPage->Select(row, col);
    return true;
}

void dlgSysInfo::grdPage_BeforeEdit(int row, int col, bool& cancel)
{
    const QString key = grdPage->ColKey(col);
    if (key.compare(QLatin1String("Cont"), Qt::CaseInsensitive) == 0) {
        const QString code = grdPage->TextMatrix(row, grdPage->ColIndex(QStringLiteral("Code")));
        // The region and project rows show no content, so an edit of it could never be seen again.
        const bool hidden = grdPage->RowData(row).toLongLong() > 0 && ContentHidden(code);
        cancel = code == QLatin1String("ZYLB") || hidden;
    } else if (key.compare(QLatin1String("IsOrg"), Qt::CaseInsensitive) == 0) {
        cancel = true;
    } else if (key.compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0) {
        cancel = IsSystemRow(row); // other windows find the system rows by their codes
    }
    grdPage->SetComboList(QString());
    forms::SetScreenMousePointer(forms::vbDefault);
}

void dlgSysInfo::tbrTop_ButtonClick(cmdbars::ToolbarButton* button)
{
    try {
        RunCommand(button->Key());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"));
    }
}

void dlgSysInfo::RunCommand(const QString& keyIn)
{
    const QString key = keyIn.toLower();
    // A move the table cannot follow is told, and the rows stay where they were.
    const auto move = [this](int how) {
        const Result r = ProcGridMove(grdPage, how, true, Connection(), QStringLiteral("Sys_Info"));
        if (!r && !r.reason.isEmpty())
            ui::MsgBox(QStringLiteral("移动失败：") + r.reason, ui::vbExclamation);
    };
    if (key == QLatin1String("add"))
        ProcAddCLInfo();
    else if (key == QLatin1String("delete"))
        ProcDelCLInfo();
    else if (key == QLatin1String("excel") || key == QLatin1String("export"))
        ExportSysInfo();
    else if (key == QLatin1String("first"))
        move(grid::nmFirst);
    else if (key == QLatin1String("up"))
        move(grid::nmUp);
    else if (key == QLatin1String("down"))
        move(grid::nmDown);
    else if (key == QLatin1String("last"))
        move(grid::nmLast);
    else if (key == QLatin1String("edit"))
        ProcEditCell();
    else if (key == QLatin1String("save"))
        SaveChanges();
    else if (key == QLatin1String("printpreview"))
        PrintSysInfo();
    else if (key == QLatin1String("cancel"))
        ProcCancel();
    else if (key == QLatin1String("exit"))
        Unload();
}

void dlgSysInfo::ProcAddCLInfo()
{
    if (m_msgID > 0 && IsOperDeniedMsg(int(m_msgID), 2))
        return;
    if (!GridEditable())
        return;
    FinishOpenEdit();
    const int r = grdPage->AddItem();
    grdPage->SetRowData(r, qint64(0)); // no ID until it is saved
    grdPage->SetIsSubtotal(r, true);
    grdPage->Select(r, grdPage->ColIndex(QStringLiteral("Code")));
    grdPage->ShowCell(r, grdPage->Col());
    grdPage->EditCell();
}

void dlgSysInfo::ProcDelCLInfo()
{
    try {
        if (m_msgID > 0 && IsOperDeniedMsg(int(m_msgID), 4))
            return;
        if (!GridEditable())
            return;
        FinishOpenEdit();
        // The rows the deletion takes: the selected ones, or the current range.
        QList<int> rows;
        for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r)
            if (grdPage->IsSelected(r))
                rows << r;
        if (rows.isEmpty() && grdPage->Row() >= grdPage->FixedRows() && grdPage->Row() < grdPage->Rows()) {
            const int lo = std::min(grdPage->Row(), std::max(grdPage->RowSel(), grdPage->FixedRows()));
            const int hi = std::max(grdPage->Row(), std::min(grdPage->RowSel(), grdPage->Rows() - 1));
            for (int r = lo; r <= hi; ++r)
                rows << r;
        }
        const int cName = grdPage->ColIndex(QStringLiteral("Name"));
        for (int r : rows)
            if (IsSystemRow(r)) {
                ui::MsgBox(QStringLiteral("[") + grdPage->TextMatrix(r, cName) +
                               QStringLiteral("]是系统数据，不能删除！只能删除自己增加的参数。"),
                           ui::vbExclamation);
                return;
            }
        QList<long> ids;
        for (int r : rows)
            ids << long(grdPage->RowData(r).toLongLong());
        if (!GridDelSelRows(grdPage, QString(), cName))
            return;
        for (long id : ids)
            if (id > 0 && m_loaded.contains(id) && !m_deleted.contains(id))
                m_deleted << id;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcDelCLInfo"));
    }
}

void dlgSysInfo::ProcEditCell()
{
    if (!GridEditable())
        return;
    int row = grdPage->Row(), col = grdPage->Col();
    if (row < grdPage->FixedRows() || row >= grdPage->Rows()) {
        ui::MsgBox(QStringLiteral("请选定要修改的行！"), ui::vbExclamation);
        return;
    }
    // Outside the columns the operator types into, the content is meant.
    const QString key = grdPage->ColKey(col);
    if (key != QLatin1String("Code") && key != QLatin1String("Name") && key != QLatin1String("Cont")) {
        col = grdPage->ColIndex(QStringLiteral("Cont"));
        grdPage->Select(row, col);
    }
    if (grdPage->IsEditing())
        return;
    grdPage->ShowCell(row, col);
    if (!grdPage->EditCell())
        ui::MsgBox(QStringLiteral("[") + grdPage->TextMatrix(0, col) + QStringLiteral("]这一项不能修改！"), ui::vbExclamation);
}

void dlgSysInfo::ProcCancel()
{
    FinishOpenEdit();
    if (IsDirty() &&
        ui::MsgBox(QStringLiteral("确实要放弃未保存的修改吗？单击是放弃修改，重新显示已保存的单位资料！"),
                   ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
        return;
    LoadSysInfo();
}

void dlgSysInfo::PrintSysInfo()
{
    // What the grid shows, unsaved edits included (the one being typed as
    // well), on the grid template.
    FinishOpenEdit();
    PrintGridPreview(this, grdPage, Caption());
}

void dlgSysInfo::ExportSysInfo()
{
    // What the grid shows, the cell being typed included.
    FinishOpenEdit();
    ProcExport(this, grdPage, Caption());
}

void dlgSysInfo::PopupCommand(int id)
{
    switch (id) {
    case 1: ProcAddCLInfo(); break;
    case 2: ProcDelCLInfo(); break;
    case 3: ExportSysInfo(); break;
    default: break;
    }
}

void dlgSysInfo::ShowPopupMenu()
{
    try {
        cmdbars::CommandBars bars;
        cmdbars::CommandBar* bar = bars.Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        bar->Controls().Add(cmdbars::ControlButton, 1, QStringLiteral("增加参数"))->SetParameter(QStringLiteral("Add"));
        bar->Controls().Add(cmdbars::ControlButton, 2, QStringLiteral("删除参数"))->SetParameter(QStringLiteral("Delete"));
        cmdbars::CommandBarControl* exportInfo = bar->Controls().Add(cmdbars::ControlButton, 3, QStringLiteral("导出信息"));
        exportInfo->SetBeginGroup(true);
        exportInfo->SetParameter(QStringLiteral("Export"));
        SetDlgPopupIcons(bars);
        const int id = bar->ShowPopup(cmdbars::TPM_RETURNCMD | cmdbars::TPM_NONOTIFY, QCursor::pos());
        PopupCommand(id);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlPublic", QStringLiteral("ShowPopupMenu"));
    }
}

void dlgSysInfo::grdPage_MouseDown(int button, int, double, double)
{
    if (button == 2)
        ShowPopupMenu();
}

void dlgSysInfo::Form_QueryUnload(int& cancel, int)
{
    try {
        FinishOpenEdit();
        if (!IsDirty())
            return;
        switch (ui::MsgBox(QStringLiteral("单位资料已经修改，是否保存？") + QStringLiteral("\r\r") +
                               QStringLiteral("单击是保存修改，单击否放弃修改，单击取消返回继续编辑。"),
                           ui::vbYesNoCancel | ui::vbQuestion)) {
        case ui::vbYes:
            if (!SaveChanges())
                cancel = 1;
            break;
        case ui::vbNo:
            LoadSysInfo();
            break;
        default:
            cancel = 1;
            break;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("Form_QueryUnload"));
    }
}

void dlgSysInfo::Form_Unload(int&)
{
    try {
        SaveFormPos(this);
    } catch (...) {
        rt::Err().Clear();
    }
}

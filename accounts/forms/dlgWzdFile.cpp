#include "accounts/forms/dlgWzdFile.h"
#include "accounts/DbOpen.h"
#include "accounts/LoginLog.h"
#include "accounts/SetMaint.h"
#include "accounts/WzdFile.h"
#include "accounts/forms/dlgLogin.h"
#include "core/ErrorLog.h"
#include "core/SysDb.h"
#include "core/System.h"
#include "core/ui/WinPos.h"
#include "grids/GridEx.h"
#include "grids/GridLoad.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/forms/WaitCursor.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "security/forms/frmLoginDB.h"
#include "controls/forms/DlgToolBar.h"
#include "platform/ui/Shell.h"
#include <QCursor>
#include <QPointer>
#include <QDir>
#include <QFileInfo>

namespace {

// The windows at work on the open set close before another set takes its
// place, each with its own question (unsaved edits go to their own set);
// false when one of them stays open.
bool CloseOpenSetWindows(const forms::Form* list)
{
    QList<QPointer<forms::Form>> open;
    for (forms::Form* f : forms::OpenForms())
        if (f != list && f->IsShown() && !f->IsModal())
            open.append(f);
    for (const QPointer<forms::Form>& f : open)
        if (f && f->IsLoaded() && !f->Unload())
            return false;
    return true;
}

// Whether two connections reach the same account set: the same file, or the
// same database on the same server.
bool SameSet(const db::Connection& a, const db::Connection& b)
{
    if (a.Kind() != b.Kind())
        return false;
    if (a.Kind() == db::KindServer)
        return a.Source().compare(b.Source(), Qt::CaseInsensitive) == 0 &&
               a.DBName().compare(b.DBName(), Qt::CaseInsensitive) == 0;
    return QFileInfo(a.Source()).canonicalFilePath() == QFileInfo(b.Source()).canonicalFilePath();
}

// The design layout of the grid; the grid definition of 'wzdFile' then sets
// captions, widths and hidden state of the columns of the same keys.
struct DesignCol {
    const char* key;
    const char* caption;
    int width;
};
const DesignCol designCols[] = {
    {"", "", 270},
    {"IsDft", "设置缺省", 1050},
    {"DBName", "帐套代号", 900},
    {"ChineseName", "帐套名称", 1485},
    {"DBSource", "帐套位置", 2355},
    {"CreateTime", "创建时间", 2040},
};

} // namespace

dlgWzdFile::dlgWzdFile(QWidget* parent) : forms::Form(QStringLiteral("dlgWzdFile"), parent)
{
    SetCaption(QStringLiteral("帐套选择"));
    Move(0, 0, 8700, 5400);
    tbrTop = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    tbrTop->Buttons().Add(0, QStringLiteral("OK"), QStringLiteral("确定"));
    tbrTop->Buttons().Add(0, QStringLiteral("Cancel"), QStringLiteral("取消"));
    tbrTop->Buttons().Add(0, QString(), QString(), cmdbars::tbrSeparator);
    cmdbars::ToolbarButton* add = tbrTop->Buttons().Add(0, QStringLiteral("Add"), QStringLiteral("增加"), cmdbars::tbrDropdown);
    add->ButtonMenus().Add(0, QStringLiteral("AddExist"), QStringLiteral("增加已存在帐套"));
    tbrTop->Buttons().Add(0, QStringLiteral("Delete"), QStringLiteral("删除"))->SetToolTipText(QStringLiteral("删除"));
    tbrTop->Buttons().Add(0, QStringLiteral("Import"), QStringLiteral("导入"));
    tbrTop->Buttons().Add(0, QStringLiteral("Set"), QStringLiteral("设置"))
        ->SetToolTipText(QStringLiteral("设置连接数据库服务器 项目库"));
    auto* barView = new cmdbars::ToolbarView(tbrTop);
    barView->setGeometry(0, 0, 580, barView->sizeHint().height()); // captions whole under the pictures
    const int gridTop = barView->height() + 2;
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), barView, tbrTop);

    grdPage = new grid::GridModel(this);
    m_view = new grid::GridView(grdPage);
    m_view->setGeometry(0, gridTop, 580, 360 - gridTop);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), m_view, grdPage);
    grdPage->SetCols(int(std::size(designCols)));
    grdPage->SetFixedCols(1);
    grdPage->SetRows(1);
    grdPage->SetFixedRows(1);
    for (int c = 0; c < int(std::size(designCols)); ++c) {
        grdPage->SetColKey(c, QString::fromUtf8(designCols[c].key));
        grdPage->SetTextMatrix(0, c, QString::fromUtf8(designCols[c].caption));
        grdPage->SetColWidth(c, designCols[c].width);
    }
    grdPage->SetColDataType(grdPage->ColIndex(QStringLiteral("IsDft")), grid::dtBoolean);
    grdPage->SetSelectionMode(grid::selByRow);
    grdPage->SetEditable(grid::edKbdMouse);

    connect(this, &forms::Form::LoadEvent, this, &dlgWzdFile::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgWzdFile::Form_Unload);
    connect(tbrTop, &cmdbars::Toolbar::ButtonClick, this, &dlgWzdFile::tbrTop_ButtonClick);
    connect(tbrTop, &cmdbars::Toolbar::ButtonMenuClick, this, &dlgWzdFile::tbrTop_ButtonMenuClick);
    connect(grdPage, &grid::GridModel::BeforeEdit, this, &dlgWzdFile::grdPage_BeforeEdit);
    connect(grdPage, &grid::GridModel::AfterEdit, this, &dlgWzdFile::grdPage_AfterEdit);
    connect(grdPage, &grid::GridModel::DblClick, this, &dlgWzdFile::grdPage_DblClick);
    connect(grdPage, &grid::GridModel::MouseDown, this, &dlgWzdFile::grdPage_MouseDown);
}

dlgWzdFile::~dlgWzdFile() = default;

db::Connection* dlgWzdFile::Connection() const { return m_db ? m_db : gDbMng(); }

QString dlgWzdFile::CellText(int row, const QString& key) const
{
    const int c = grdPage->ColIndex(key);
    return c < 0 ? QString() : grdPage->TextMatrix(row, c);
}

void dlgWzdFile::Form_Load()
{
    try {
        ModalResult = 0;
        LoadFormPos(this);
        if (db::Connection* sys = gDbSys()) {
            db::RecordsetPtr rs = sys->OpenRecordset(QStringLiteral("Select * From GridList Where tblName ='wzdFile'"));
            if (rs && rs->RecordCount() > 0) {
                m_caption = rs->Text(QStringLiteral("ChineseName"));
                SetCaption(m_caption + QStringLiteral("选择"));
                m_gridType = long(rt::Val(rs->Text(QStringLiteral("GridType"))));
                GridInitByType(grdPage, int(m_gridType), true, 0);
            }
        }
        LoadDbList();
        if (grdPage->Rows() == grdPage->FixedRows()) {
            if (ui::MsgBox(QStringLiteral("系统检测到您还未创建帐套数据！单击确定将自动创建一个新的帐套！"),
                           ui::vbOKCancel | ui::vbQuestion) == ui::vbOK) {
                long op = 2;
                ProcAddDelFile(op);
            }
        }
        tbrTop->Buttons().Item(QStringLiteral("Set"))->SetVisible(DBSetting().DBType != 0);
        LoadFormPos(this);
        SetDlgToolBar(tbrTop);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("Form_Load"));
    }
}

void dlgWzdFile::Form_Unload(int&)
{
    try {
        SaveFormPos(this);
        GridSaveColWidth(grdPage, int(m_gridType));
    } catch (...) {
        rt::Err().Clear();
    }
}

void dlgWzdFile::LoadDbList()
{
    try {
        grdPage->SetRows(grdPage->FixedRows());
        db::Connection* c = Connection();
        if (!c)
            rt::Raise(rt::errObjectRequired);
        // A list from before the key gets it; what creations cut short left is settled.
        if (const Result key = EnsureDbListKey(c); !key)
            WriteErrorLog(this, QStringLiteral("LoadDbList"), QString(), key.reason);
        ResolveLeftSets(c, DBSetting().DBType != 0);
        if (!LoadGridBySQL(grdPage, c, QStringLiteral("Select * From DBList"), true, 0, true))
            rt::Raise(rt::errDatabase, c->LastError());
        SelectDefaultRow();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("LoadDbList"));
    }
}

void dlgWzdFile::SelectDefaultRow()
{
    const int first = grdPage->FixedRows();
    if (grdPage->Rows() <= first)
        return;
    int row = first;
    const int mark = grdPage->ColIndex(QStringLiteral("IsDft"));
    if (mark >= 0)
        for (int r = first; r < grdPage->Rows(); ++r)
            if (grdPage->CellChecked(r, mark)) {
                row = r;
                break;
            }
    grdPage->SetRow(row);
    grdPage->ShowCell(row, grdPage->FixedCols());
}

void dlgWzdFile::ListNewSet(const QString& dbName, const QString& chineseName, const QString& source)
{
    const QDateTime now = rt::Now();
    QString error;
    if (!AddDbListRow(Connection(), dbName, chineseName, source, now, &error)) {
        if (error != SetListedText(dbName))
            rt::Raise(rt::errDatabase, error);
        ui::MsgBox(error, ui::vbExclamation);
        return;
    }
    AddListRow(dbName, chineseName, source, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void dlgWzdFile::AddListRow(const QString& dbName, const QString& chineseName, const QString& source,
                            const QString& created)
{
    int r = grdPage->Row() >= grdPage->FixedRows() ? grdPage->Row() + 1 : grdPage->Rows();
    if (r > grdPage->Rows())
        r = grdPage->Rows();
    r = grdPage->AddItem(QString(), r);
    grdPage->SetTextMatrix(r, grdPage->ColIndex(QStringLiteral("ChineseName")), chineseName);
    grdPage->SetTextMatrix(r, grdPage->ColIndex(QStringLiteral("DBName")), dbName);
    grdPage->SetTextMatrix(r, grdPage->ColIndex(QStringLiteral("DBSource")), source);
    grdPage->SetTextMatrix(r, grdPage->ColIndex(QStringLiteral("CreateTime")), created);
    grdPage->SetCellChecked(r, grdPage->ColIndex(QStringLiteral("IsDft")), false);
    grdPage->SetRow(r);
}

void dlgWzdFile::ProcOpenFile()
{
    DBSettingValues& s = DBSetting();
    // The settings of the set open before come back unless another one opens.
    const DBSettingValues before = s;
    try {
        const int row = grdPage->Row();
        if (row < grdPage->FixedRows() || row >= grdPage->Rows()) {
            ui::MsgBox(QStringLiteral("请选定要打开的帐套！"), ui::vbExclamation);
            return;
        }
        const QString dbName = CellText(row, QStringLiteral("DBName")).trimmed();
        const QString source = CellText(row, QStringLiteral("DBSource")).trimmed();
        if (gDbAdo() && !CloseOpenSetWindows(this))
            return;
        // The chosen set is connected and logged in to on a connection of its
        // own; only then does it take the place of the set open before, which
        // stays open and usable when the login is cancelled.
        std::unique_ptr<db::Connection> set;
        if (const Result r = ConnectListedSet(Connection(), dbName, source, set); !r) {
            s = before;
            ui::MsgBox(r.reason, ui::vbExclamation);
            return;
        }
        if (!ShowLogin(set.get())) {
            s = before;
            return;
        }
        Session& session = CurrentSession();
        // The run is no longer logged in on the set it leaves.
        if (db::Connection* left = session.Db(); left && left->IsOpen() && !SameSet(*left, *set))
            SetLoginResult(QString(), 0, left);
        session.CloseSet();
        session.DbRef() = std::move(set);
        session.SetSetName(CellText(row, QStringLiteral("ChineseName")));
        ModalResult = 2;
        Hide();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        ui::MsgBox(QStringLiteral("打开文件 ") + s.DBSource + QStringLiteral(" 失败！") + rt::Err().Description,
                   ui::vbExclamation);
        WriteErrorLog(this, QStringLiteral("ProcOpenFile"));
        s = before;
    }
}

void dlgWzdFile::ProcRenameFile()
{
    const int row = grdPage->Row();
    if (row < grdPage->FixedRows() || row >= grdPage->Rows()) {
        ui::MsgBox(QStringLiteral("请选定要修改的帐套！"), ui::vbExclamation);
        return;
    }
    const QString current = CellText(row, QStringLiteral("ChineseName"));
    const QString name = ui::Ui().InputBox(QStringLiteral("请输入新的帐套名称"), rt::App().Title, current);
    if (name.isEmpty() || name == current)
        return;
    const QString dbName = CellText(row, QStringLiteral("DBName"));
    if (const Result r = RenameListedSet(Connection(), dbName, name); !r) {
        WriteErrorLog(this, QStringLiteral("ProcRenameFile"), dbName, r.number == rt::errDatabase ? r.reason : QString());
        ui::MsgBox(QStringLiteral("帐套名称未能修改：") + r.reason, ui::vbExclamation);
        return;
    }
    grdPage->SetTextMatrix(row, grdPage->ColIndex(QStringLiteral("ChineseName")), name);
    // The main window's caption names the open set.
    if (IsOpenSet(dbName.trimmed(), CellText(row, QStringLiteral("DBSource")).trimmed()))
        CurrentSession().SetSetName(name);
}

void dlgWzdFile::grdPage_BeforeEdit(int, int col, bool& cancel)
{
    if (grdPage->ColKey(col).compare(QLatin1String("IsDft"), Qt::CaseInsensitive) != 0)
        cancel = true;
}

void dlgWzdFile::grdPage_AfterEdit(int row, int col)
{
    db::Connection* c = Connection();
    if (!c)
        return;
    const QString dbName = CellText(row, QStringLiteral("DBName"));
    const bool isDefault = grdPage->CellChecked(row, col);
    const Result r = SetDefaultSet(c, dbName, isDefault);
    if (!r) {
        WriteErrorLog(this, QStringLiteral("grdPage_AfterEdit"), dbName, r.reason);
        if (isDefault)
            grdPage->SetCellChecked(row, col, false);
        return;
    }
    if (isDefault)
        for (int other = grdPage->FixedRows(); other < grdPage->Rows(); ++other)
            if (other != row)
                grdPage->SetCellChecked(other, col, false);
}

void dlgWzdFile::grdPage_DblClick()
{
    ProcOpenFile();
}

void dlgWzdFile::grdPage_MouseDown(int button, int, double, double)
{
    if (button != 2)
        return;
    // The menu acts on the row under the pointer, which becomes the current
    // one; outside the rows there is nothing to act on.
    const int row = grdPage->MouseRow();
    if (row < grdPage->FixedRows() || row >= grdPage->Rows())
        return;
    grdPage->SetRow(row);
    ShowPopupMenu(0);
}

void dlgWzdFile::ShowPopupMenu(int)
{
    try {
        cmdbars::CommandBars bars;
        cmdbars::CommandBar* bar = bars.Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        bar->Controls().Add(cmdbars::ControlButton, 1, QStringLiteral("修改名称"))->SetParameter(QStringLiteral("Rename"));
        SetDlgPopupIcons(bars);
        const int id = bar->ShowPopup(cmdbars::TPM_RETURNCMD | cmdbars::TPM_NONOTIFY, QCursor::pos());
        PopupCommand(id);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlPublic", QStringLiteral("ShowPopupMenu"));
    }
}

void dlgWzdFile::PopupCommand(int id)
{
    if (id == 1)
        ProcRenameFile();
}

void dlgWzdFile::tbrTop_ButtonClick(cmdbars::ToolbarButton* button)
{
    if (button)
        RunCommand(button->Key());
}

void dlgWzdFile::RunCommand(const QString& key)
{
    try {
        const QString k = key.toLower();
        if (k == QLatin1String("ok")) {
            ProcOpenFile();
        } else if (k == QLatin1String("cancel") || k == QLatin1String("exit")) {
            Unload();
        } else if (k == QLatin1String("add")) {
            long op = 2;
            ProcAddDelFile(op);
        } else if (k == QLatin1String("addexist")) {
            ProcAddExistFile();
        } else if (k == QLatin1String("delete") || k == QLatin1String("del")) {
            long op = 4;
            ProcAddDelFile(op);
        } else if (k == QLatin1String("import")) {
            ProcImportDB();
        } else if (k == QLatin1String("refresh")) {
            LoadDbList();
        } else if (k == QLatin1String("set")) {
            frmLoginDB dlg;
            dlg.Init(Connection());
            dlg.Show(forms::vbModal, ui::MainShell().OwnerWindow());
            dlg.Unload();
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"), key);
    }
}

void dlgWzdFile::tbrTop_ButtonMenuClick(cmdbars::ButtonMenu* menu)
{
    if (menu)
        RunCommand(menu->Key());
}

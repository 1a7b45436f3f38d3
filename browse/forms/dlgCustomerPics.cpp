// The picture pane of a pictures tab of the browse form (kind 6).
//
// The mode strip TabPropPic over the pane chooses how the record's pictures
// and files show, for the whole run and the next start (the setting
// "ImgBrowMode"): 传统模式 the list view lstProp of thumbnails, with a tab per
// picture group (HT_FileGroup) above it; 预览模式 the thumbnail page in
// WebBrowser1; 列表模式 the file grid grdPropPic with the files' dates and
// notes. The 查看 button's drop-down items 网页模式浏览 and 表格式浏览 choose
// the page and the grid likewise. With pictures kept on the server
// (ImgSaveMode 1) the list is not offered and the page links to the file
// server; otherwise the page shows the files of this computer.
//
// Every file opens through the checked opener of records/forms/
// RecordPictures.h (a stored path may not leave the picture folder, a file
// that would run is confirmed), from the list, the page, the grid and the
// main picture's 预览 alike.
#include "browse/BrowseTabs.h"
#include "browse/forms/dlgCustomer.h"
#include "core/ErrorLog.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "grids/GridLoad.h"
#include "grids/GridMarks.h"
#include "grids/GridSetup.h"
#include "io/forms/ProcExport.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/grid/GridModel.h"
#include "platform/listview/ListViewModel.h"
#include "platform/panes/Elastic.h"
#include "platform/panes/TabControl.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "records/forms/RecordPictures.h"
#include "security/Permissions.h"
#include <QStackedWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kForm = QStringLiteral("dlgCustomer");

// Pages of stkPic, by mode.
enum PicPage : int { picList = 0, picPage = 1, picGrid = 2 };

QWidget* viewOf(forms::Form& f, const char* name)
{
    forms::Control* c = f.Controls().Item(QString::fromLatin1(name));
    return c ? c->View() : nullptr;
}

// Resets a flag on every way out.
struct FlagScope {
    bool& flag;
    bool before;
    explicit FlagScope(bool& f) : flag(f), before(f) { flag = true; }
    ~FlagScope() { flag = before; }
};

} // namespace

void dlgCustomer::SetupPics()
{
    TabPropPic = new panes::TabModel(this);
    auto* modeView = new panes::TabControl(TabPropPic);
    Host(QStringLiteral("TabStrip"), QStringLiteral("TabPropPic"), modeView, TabPropPic);
    TabPropPic->SetCaption(QStringLiteral("传统模式|预览模式|列表模式"));
    TabLstPic = new panes::TabModel(this);
    auto* groupView = new panes::TabControl(TabLstPic);
    Host(QStringLiteral("TabStrip"), QStringLiteral("TabLstPic"), groupView, TabLstPic);
    TabLstPic->SetCaption(QStringLiteral("图片1"));

    // The list and the grid leave the pane the form first put them in; the
    // thumbnail page leaves its page. The pane holds all three by mode.
    QWidget* listView = viewOf(*this, "lstProp");
    QWidget* gridView = viewOf(*this, "grdPropPic");
    QWidget* first = stkProp->widget(1);
    if (auto* e = qobject_cast<panes::Elastic*>(first)) {
        e->SetCellWidget(0, 0, nullptr);
        e->SetCellWidget(1, 0, nullptr);
    }
    stkProp->removeWidget(WebBrowser1);
    stkPic = new QStackedWidget;
    for (QWidget* w : {listView, static_cast<QWidget*>(WebBrowser1), gridView}) {
        w->show();
        stkPic->addWidget(w);
    }
    fraPic = new QWidget;
    fraPic->setObjectName(QStringLiteral("fraPic"));
    auto* l = new QVBoxLayout(fraPic);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(modeView);
    l->addWidget(groupView);
    l->addWidget(stkPic, 1);
    if (first) {
        stkProp->removeWidget(first);
        first->setParent(fraPic);
        first->hide();
    }
    stkProp->insertWidget(1, fraPic);
    groupView->setVisible(false);

    connect(TabPropPic, &panes::TabModel::Switch, this, &dlgCustomer::TabPropPic_Switch);
    connect(TabLstPic, &panes::TabModel::Switch, this, &dlgCustomer::TabLstPic_Switch);
    connect(tbrPropEx, &cmdbars::Toolbar::ButtonMenuClick, this, &dlgCustomer::tbrPropEx_ButtonMenuClick);
    // A file of the page opens through the checked opener, never by the
    // browser itself.
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        if (mcurProp && Db() && ParmSet().ImgSaveMode == 0)
            OpenThumbnailLink(link, *Db(), mcurProp->TableName);
    });
}

int dlgCustomer::PicMode() const
{
    int mode = SysSetting().ImgBrowMode;
    if (mode != 1 && mode != 2)
        mode = 0;
    if (mode == 0 && ParmSet().ImgSaveMode != 0)
        mode = 2;
    return mode;
}

void dlgCustomer::SetImgBrowMode(int mode)
{
    SysSetting().ImgBrowMode = mode;
    SaveRegSetting(QStringLiteral("ImgBrowMode"), mode);
    // The chosen mode's view is filled at once: each mode has a page of its own.
    if (mcurProp && mcurProp->ControlType == tabPictures && mcurPropPage >= 0)
        LoadProp(mcurPropPage, mlngCurID, true);
}

void dlgCustomer::TabPropPic_Switch(int oldTab, int newTab, bool& cancel)
{
    (void)cancel;
    if (mbPicSyncing || newTab < 0 || oldTab == newTab || newTab == PicMode())
        return;
    SetImgBrowMode(newTab);
}

void dlgCustomer::TabLstPic_Switch(int oldTab, int newTab, bool& cancel)
{
    (void)cancel;
    if (mbPicSyncing || newTab < 0 || oldTab == newTab)
        return;
    mcurPropGroupID = long(rt::Val(TabLstPic->TabData(newTab).toString()));
    if (mcurProp && mcurProp->ControlType == tabPictures && PicMode() == 0)
        LoadProp(mcurPropPage, mlngCurID, false);
}

void dlgCustomer::tbrPropEx_ButtonMenuClick(cmdbars::ButtonMenu* menu)
{
    if (!menu)
        return;
    try {
        const QString key = menu->Key();
        if (key == QLatin1String("FindHttp"))
            SetImgBrowMode(1);
        else if (key == QLatin1String("FindGrid"))
            SetImgBrowMode(2);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kForm, QStringLiteral("tbrPropEx_ButtonMenuClick"), {}, rt::Err().Description);
    }
}

void dlgCustomer::LoadPropPic()
{
    QWidget* strip = viewOf(*this, "TabLstPic");
    const auto none = [&] {
        mcurPropGroupID = 0;
        if (strip)
            strip->setVisible(false);
    };
    db::Connection* c = Db();
    if (!c || !c->TableExists(QStringLiteral("HT_FileGroup"))) {
        none();
        return;
    }
    QString sql = QStringLiteral("Select ID, Name From HT_FileGroup Where ParentID<>0");
    const QString scope = GetGroupPermSql(QStringLiteral("HT_FileGroup"), QStringLiteral("ID"), 0, 0, 0);
    if (!scope.trimmed().isEmpty())
        sql += QStringLiteral(" And ") + scope;
    db::RecordsetPtr rs = c->OpenRecordset(sql + QStringLiteral(" Order By OrderNo, ID"));
    if (!rs) {
        WriteErrorLog("mdlControl", QStringLiteral("LoadPropPic"), sql, c->LastError());
        none();
        return;
    }
    // The first tab shows every picture of the record, grouped or not.
    QStringList captions{QStringLiteral("全部")};
    QList<long> groups{0};
    for (; !rs->Eof(); rs->MoveNext()) {
        captions << rs->Text(QStringLiteral("Name")).trimmed();
        groups << long(rt::Val(rs->Text(QStringLiteral("ID"))));
    }
    if (groups.size() == 1) {
        none();
        return;
    }
    const QString joined = captions.join(u'|');
    if (TabLstPic->Caption() != joined || long(rt::Val(TabLstPic->TabData(0).toString())) != 0) {
        FlagScope syncing(mbPicSyncing);
        TabLstPic->SetCaption(joined);
        for (int i = 0; i < groups.size(); ++i)
            TabLstPic->SetTabData(i, qlonglong(groups[i]));
    }
    // The group chosen before stays chosen while it is listed.
    const int at = std::max(0, int(groups.indexOf(mcurPropGroupID)));
    {
        FlagScope syncing(mbPicSyncing);
        TabLstPic->SetCurrTab(at);
    }
    mcurPropGroupID = groups[at];
    if (strip)
        strip->setVisible(true);
}

void dlgCustomer::ShowPicPane(const clsProp& tab)
{
    FlagScope syncing(mbPicSyncing);
    const long gridType = tab.GridType != 0 ? tab.GridType : mlngPicGridType;
    if (gridType > 0 && long(rt::Val(grdPropPic->Tag().toString())) != gridType)
        GridInitByType(grdPropPic, int(gridType), true, 0);
    const int mode = PicMode();
    TabPropPic->SetTabVisible(0, ParmSet().ImgSaveMode == 0);
    TabPropPic->SetCurrTab(mode);
    stkPic->setCurrentIndex(mode == 1 ? picPage : mode == 2 ? picGrid : picList);
    if (mode == 0)
        LoadPropPic();
    else if (QWidget* strip = viewOf(*this, "TabLstPic"))
        strip->setVisible(false);
}

void dlgCustomer::LoadPicRows(const clsProp& tab, long lID)
{
    db::Connection* c = Db();
    if (!c)
        return;
    const int mode = PicMode();
    const long orderType = tab.GridType != 0 ? tab.GridType : mlngPicGridType;
    const QString orderBy = GridGetOrderBy(int(orderType), true);
    BrowseCondition st;
    if (mode == 0 && mcurPropGroupID > 0) {
        // The pictures of the chosen group.
        if (!db::IsSqlIdentifier(tab.TableName)) {
            WriteErrorLog(kForm, QStringLiteral("LoadProp"), tab.TableName, QStringLiteral("表名无效"));
            lstProp->ListItems().Clear();
            return;
        }
        st = BrowseCondition(QStringLiteral("Select ID, ObjID, GroupID, OrderNo, FileName, FilePath, FileExt, FileLength, Cont, "
                                            "EmpMan, Remark From ") +
                                 tab.TableName + QStringLiteral(" Where ObjID=? And GroupID=?") + orderBy,
                             {qlonglong(lID), qlonglong(mcurPropGroupID)});
    } else if (const Result r = PictureRowsStatement(tab, lID, mode, orderBy, st); !r) {
        WriteErrorLog(kForm, QStringLiteral("LoadProp"), {}, r.reason);
        lstProp->ListItems().Clear();
        grdPropPic->SetRows(grdPropPic->FixedRows());
        return;
    }
    db::RecordsetPtr rs = c->OpenRecordset(st.text, st.binds);
    if (!rs)
        WriteErrorLog(kForm, QStringLiteral("LoadProp"), st.text, c->LastError());
    if (mode == 0) {
        grdPropPic->SetRows(grdPropPic->FixedRows());
        LoadListViewPic(*lstProp, rs.get());
        return;
    }
    // The list is not shown: nothing of another record stays in it.
    lstProp->ListItems().Clear();
    if (lID == 0 || !rs) {
        grdPropPic->SetRows(grdPropPic->FixedRows());
        if (mode == 1)
            LoadLocalPic(WebBrowser1, nullptr, nullptr, nullptr, tab.TableName);
        return;
    }
    if (mode == 2)
        LoadGridByRs(grdPropPic, rs.get(), true);
    else if (ParmSet().ImgSaveMode != 0)
        LoadHttpPic(WebBrowser1, grdPropPic, rs.get());
    else
        LoadLocalPic(WebBrowser1, grdPropPic, rs.get(), c, tab.TableName);
}

void dlgCustomer::ProcPicProp(const clsProp& tab, int oper)
{
    db::Connection* c = Db();
    if (!c || IsOperDeniedMsg(GetPropPermID(tab), oper))
        return;
    const int mode = PicMode();
    bool changed = false;
    if (oper == 2) {
        if (mlngCurID <= 0) {
            ui::MsgBox(QStringLiteral("无主项目或者主属性，无法增加图片"), ui::vbExclamation);
            return;
        }
        // A new picture joins the group the list shows.
        changed = ListViewAddPic(*lstProp, *c, tab.TableName, mlngCurID, mode == 0 ? mcurPropGroupID : 0) > 0;
    } else if (oper == 3 || oper == 4) {
        if (mode == 1) {
            ui::MsgBox(QStringLiteral("请切换预览模式为列表模式执行此操作！"), ui::vbExclamation);
            return;
        }
        if (mode == 2)
            changed = oper == 3 ? GridReNamePic(*grdPropPic, *c, tab.TableName) : GridDelPic(*grdPropPic, *c, tab.TableName);
        else
            changed = oper == 3 ? ListViewReNamePic(*lstProp, *c, tab.TableName) : ListViewDelPic(*lstProp, *c, tab.TableName);
    }
    if (changed)
        LoadProp(mcurPropPage, mlngCurID, false);
}

void dlgCustomer::OpenPicFile()
{
    db::Connection* c = Db();
    if (!mcurProp || !c)
        return;
    if (mcurProp->ControlType == tabPictures && PicMode() == 2)
        GridOpenFile(*grdPropPic, *c, mcurProp->TableName);
    else
        ListViewOpenPic(*lstProp, *c, mcurProp->TableName);
}

void dlgCustomer::ExportPicGrid()
{
    // Every tab but a detail grid exports the file grid.
    ProcExport(this, grdPropPic, mcurProp ? mcurProp->TabCaption : QString());
}

void dlgCustomer::PreviewObjPhoto()
{
    db::Connection* c = Db();
    if (!c)
        return;
    if (PicMode() == 2) {
        if (mcurProp && mcurProp->ControlType == tabPictures)
            GridOpenFile(*grdPropPic, *c, mcurProp->TableName);
        return;
    }
    if (mlngCurID > 0)
        OpenObjPhoto(*c, PictureTableOf(mstrTableName), mlngCurID);
}

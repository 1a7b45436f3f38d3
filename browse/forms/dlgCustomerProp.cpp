// The detail pane of the browse form: the tabs of the current record, their
// grids, pictures and files, and the pane's tool bars.
//
// The tabs come from the system database (browse/BrowseTabs.h): the upper
// strip TabProp shows the TabPropM tabs of the set when it has any, the
// detail strip TabPropEx the tabs of mColProp. A tab of kind 0 shows the
// current record in controls laid out from its layout rows (changes there go
// into the list's cell, not into the database); kind 6 the record's pictures
// and files (the picture pane, dlgCustomerPics.cpp); kind 7 its remark,
// which is written back when the operator changed it, after the edit right
// of the form's object and the record's edit rules. The other kinds show an
// empty page.
#include "browse/BrowseTabs.h"
#include "browse/forms/dlgCustomer.h"
#include "controls/ClickDispatch.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/DropDown.h"
#include "controls/Layout.h"
#include "controls/Transfer.h"
#include "core/ErrorLog.h"
#include "core/NotBuilt.h"
#include "records/InputContext.h"
#include "records/InputSave.h"
#include "records/RecordOpsEdit.h"
#include "records/RecordInputForm.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "core/ui/ModuleWindows.h"
#include "grids/GridLoad.h"
#include "grids/GridMarks.h"
#include "grids/GridSetup.h"
#include "grids/GridCombo.h"
#include "grids/GridSum.h"
#include "grids/GridDisp.h"
#include "bills/forms/OrderFormOpener.h"
#include "bills/order/BillWindows.h"
#include "bills/forms/dlgOrder.h"
#include "core/SoftParm.h"
#include "io/forms/ProcExport.h"
#include "io/forms/ImportEntry.h"
#include "lookup/BillServices.h"
#include "records/RecordRules.h"
#include "lookup/Lists.h"
#include "records/RecordPickers.h"
#include "browse/BrowseList.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/listview/ListViewModel.h"
#include "platform/panes/ElasticModel.h"
#include "platform/panes/TabControl.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/forms/RecordPictures.h"
#include "security/Permissions.h"
#include <QLabel>
#include <QSet>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString kForm = QStringLiteral("dlgCustomer");

// The empty page of the kinds this pane does not show.
QLabel* EmptyPage(QStackedWidget* stack)
{
    auto* page = stack->findChild<QLabel*>(QStringLiteral("lblPropEmpty"));
    if (!page) {
        page = new QLabel;
        page->setObjectName(QStringLiteral("lblPropEmpty"));
        page->setAlignment(Qt::AlignCenter);
        stack->addWidget(page);
    }
    return page;
}

int CurrentDataRow(grid::GridModel* g)
{
    const int r = g->Row();
    return r >= g->FixedRows() && r < g->Rows() ? r : -1;
}

// Keeps the system databases whose tab tables were brought up to date this run.
QSet<QString>& UpgradedSysDbs()
{
    static QSet<QString> done;
    return done;
}

void EnsureTabTables(db::Connection& sys)
{
    const QString key = sys.ConnectionText();
    if (UpgradedSysDbs().contains(key))
        return;
    UpgradedSysDbs().insert(key);
    std::unique_ptr<db::Connection> shipped = OpenShippedSysDb();
    db::Connection* from = shipped && shipped->Source() != sys.Source() ? shipped.get() : nullptr;
    if (const Result r = UpgradeTabTables(sys, from); !r)
        WriteErrorLog("mdlControl", QStringLiteral("InitTabProp"), {}, r.reason);
}

void SetButton(cmdbars::Toolbar* bar, const char* key, bool visible)
{
    const QString k = QString::fromLatin1(key);
    if (bar->Buttons().Exists(k))
        bar->Buttons().Item(k)->SetVisible(visible);
}

} // namespace

// ---- set-up ---------------------------------------------------------------------

void dlgCustomer::SetupProp()
{
    const QList<std::tuple<const char*, const char*, const char*>> buttons{
        {"Add", "增加", "增加记录"},       {"Edit", "修改", "修改记录"}, {"ReName", "更名", ""},
        {"Delete", "删除", "删除记录"},    {"Find", "查看", "点击查看大图"}, {"Import", "导入", ""},
        {"Export", "导出", "导出到Excel"}, {"Design", "设计", "设计输入框形式"}};
    for (const auto& [key, caption, tip] : buttons)
        tbrPropEx->Buttons().Add(0, QString::fromLatin1(key), QString::fromUtf8(caption))->SetToolTipText(QString::fromUtf8(tip));
    cmdbars::ToolbarButton* find = tbrPropEx->Buttons().Item(QStringLiteral("Find"));
    find->SetStyle(cmdbars::tbrDropdown);
    find->ButtonMenus().Add(0, QStringLiteral("FindHttp"), QStringLiteral("网页模式浏览"));
    find->ButtonMenus().Add(0, QStringLiteral("FindGrid"), QStringLiteral("表格式浏览"));
    tbrProp->Buttons().Add(0, QStringLiteral("Open"), QStringLiteral("打开"))->SetToolTipText(QStringLiteral("选择图片文件"));
    tbrProp->Buttons().Add(0, QStringLiteral("Preview"), QStringLiteral("预览"));
    connect(tbrPropEx, &cmdbars::Toolbar::ButtonClick, this, &dlgCustomer::tbrPropEx_ButtonClick);
    connect(tbrProp, &cmdbars::Toolbar::ButtonClick, this, &dlgCustomer::tbrProp_ButtonClick);

    connect(TabProp, &panes::TabModel::Switch, this, &dlgCustomer::TabProp_Switch);
    connect(TabProp, &panes::TabModel::Click, this, &dlgCustomer::TabProp_Click);
    connect(TabPropEx, &panes::TabModel::Switch, this, &dlgCustomer::TabPropEx_Switch);
    connect(TabPropEx, &panes::TabModel::Click, this, &dlgCustomer::TabPropEx_Click);
    connect(TabPropEx, &panes::TabModel::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPropPopupMenu(6);
    });
    connect(lstProp, &listview::ListViewModel::DblClick, this, [this] {
        if (mcurProp && Db())
            ListViewOpenPic(*lstProp, *Db(), mcurProp->TableName);
    });
    connect(lstProp, &listview::ListViewModel::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPropPopupMenu(7);
    });
    connect(grdPropPic, &grid::GridModel::DblClick, this, [this] { ProcPropCommand(1131); });
    connect(grdPropPic, &grid::GridModel::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPropPopupMenu(10);
    });
    connect(grdPropEx, &grid::GridModel::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPropPopupMenu(9);
    });
    // The detail grid is read-only but on relation tabs; its totals follow
    // its widths and scroll; a double click changes or opens its row.
    connect(grdProp, &grid::GridModel::BeforeEdit, this, &dlgCustomer::grdProp_BeforeEdit);
    connect(grdProp, &grid::GridModel::ValidateEdit, this, &dlgCustomer::grdProp_ValidateEdit);
    connect(grdProp, &grid::GridModel::DblClick, this, [this] {
        if (CurrentDataRow(grdProp) >= 0)
            ProcProp(3);
    });
    connect(grdProp, &grid::GridModel::AfterUserResize, this, [this](int, int col) {
        if (col >= 1 && col < grdPropSum->Cols())
            grdPropSum->SetColWidth(col, grdProp->ColWidth(col));
    });
    // A row of a grid tab: its child rows.
    connect(grdProp, &grid::GridModel::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        if (oldRow == newRow || !mcurProp || newRow < grdProp->FixedRows() || newRow >= grdProp->Rows())
            return;
        const int codeCol = grdProp->ColIndex(QStringLiteral("Code"));
        const int idCol = grdProp->ColIndex(QStringLiteral("ID"));
        const QString code = codeCol >= 0 ? grdProp->TextMatrix(newRow, codeCol) : QString();
        const long id = idCol >= 0 ? long(rt::Val(grdProp->TextMatrix(newRow, idCol))) : 0;
        BrowseCondition st;
        db::Connection* c = Db();
        if (!c || !ChildRowsStatement(*mcurProp, code, id, st))
            return;
        ui::BusyScope busy;
        // A statement that cannot be opened leaves the child grid as it was.
        if (db::RecordsetPtr rs = c->OpenRecordset(st.text, st.binds))
            LoadGridByRs(grdPropEx, rs.get(), true);
        else
            WriteErrorLog(kForm, QStringLiteral("grdProp_AfterRowColChange"), st.text, c->LastError());
    });
    connect(grdPropSum, &grid::GridModel::AfterScroll, this, [this](int, int, int, int newLeftCol) {
        if (newLeftCol >= grdProp->FixedCols() && newLeftCol < grdProp->Cols())
            grdProp->SetLeftCol(newLeftCol);
    });
    connect(grdSum, &grid::GridModel::AfterScroll, this, [this](int, int, int, int newLeftCol) {
        if (newLeftCol >= grdPage->FixedCols() && newLeftCol < grdPage->Cols())
            grdPage->SetLeftCol(newLeftCol);
    });
    connect(rtfProp, &forms::Control::Validate, this, [this](bool& cancel) {
        cancel = false;
        SavePropRemark();
    });
    // At unload: the remark typed last, the detail tab shown.
    connect(this, &forms::Form::UnloadEvent, this, [this](int& cancel) {
        if (cancel)
            return;
        SavePropRemark();
        if (mColProp.Count() > 0 && mcurPropPage >= 0)
            SaveRegSetting(DetailTabSetting(mlngSoftID), int(mcurPropPage));
    });
    SetupPics();
    SetupMenus();
    EmptyPage(stkProp);
    // The summary page: the record's lines of caption and value in two boxes.
    txtDetail = Create<forms::TextBox>(QStringLiteral("txtDetail"));
    txtDetailEx = Create<forms::TextBox>(QStringLiteral("txtDetailEx"));
    fraDetail = new QWidget;
    {
        auto* l = new QHBoxLayout(fraDetail);
        l->setContentsMargins(0, 0, 0, 0);
        for (forms::TextBox* box : {txtDetail, txtDetailEx}) {
            box->SetMultiLine(true);
            box->SetLocked(true);
            l->addWidget(box->View(), 1);
        }
        stkProp->addWidget(fraDetail);
    }
    // The record tab's controls are laid out in a picture box of the page.
    auto* box = Create<forms::PictureBox>(QStringLiteral("picPropRecord"));
    if (QWidget* v = box->View()) {
        auto* l = new QVBoxLayout(fraPropInput);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(v);
    }
    // The upper strip shows only when the set has upper tabs.
    if (forms::Control* c = Controls().Item(QStringLiteral("TabProp")))
        c->SetVisible(false);
    if (forms::Control* c = Controls().Item(QStringLiteral("TabPropEx")))
        c->SetVisible(true);
}

// ---- the tab strips -------------------------------------------------------------

void dlgCustomer::InitTabProp()
{
    mColPropM.Clear();
    mlngHasTabPropM = 0;
    mlngPropID = BrowseTabSetID(mlngSoftID, mlngPropID);
    db::Connection* sys = gDbSys();
    if (sys)
        EnsureTabTables(*sys);
    QList<clsProp> upper;
    if (sys && mlngPropID != -1) {
        if (const Result r = ReadUpperTabs(*sys, mlngPropID, upper); !r)
            WriteErrorLog("mdlControl", QStringLiteral("InitTabProp"), {}, r.reason);
    }
    forms::Control* upperView = Controls().Item(QStringLiteral("TabProp"));
    if (upper.isEmpty()) {
        TabProp->Clear();
        if (upperView)
            upperView->SetVisible(false);
        InitTabPropEx(0);
        return;
    }
    mlngHasTabPropM = 1;
    QStringList captions;
    for (const clsProp& p : upper) {
        mColPropM.Add(std::make_shared<clsProp>(p));
        captions << p.TabCaption;
    }
    TabProp->SetCaption(captions.join(u'|'));
    for (const clsProp& p : upper) {
        TabProp->SetTabVisible(int(p.TabIndex), p.TabVisible);
        TabProp->SetTabData(int(p.TabIndex), qlonglong(p.TabData));
    }
    if (upperView)
        upperView->SetVisible(true);
    // The upper tab chosen builds its detail tabs: through the switch, or
    // here when it is the current tab already.
    const int start = BrowseStartTab(upper, GetRegSetting(UpperTabSetting(mlngSoftID), 0).toInt());
    const int before = TabProp->CurrTab();
    TabProp->SetCurrTab(start);
    if (before == start) {
        bool cancel = false;
        TabProp_Switch(-1, start, cancel);
    }
}

void dlgCustomer::TabProp_Switch(int oldTab, int newTab, bool& cancel)
{
    (void)cancel;
    if (mlngHasTabPropM <= 0 || oldTab == newTab || newTab < 0)
        return;
    SavePropRemark();
    const long data = long(rt::Val(TabProp->TabData(newTab).toString()));
    if (data > 0) {
        InitTabPropEx(data);
        return;
    }
    // An upper tab without detail tabs: none remains.
    mColProp.Clear();
    mcurProp.reset();
    mcurPropPage = -1;
    TabPropEx->SetCaption({});
    EmptyPage(stkProp)->clear();
    stkProp->setCurrentWidget(EmptyPage(stkProp));
}

void dlgCustomer::InitTabPropEx(long lID)
{
    // Asked from outside (the detail-tab editor): the tabs of the upper tab
    // on screen, not every tab of the set.
    if (lID == 0 && mlngHasTabPropM > 0 && TabProp->CurrTab() >= 0)
        lID = long(rt::Val(TabProp->TabData(TabProp->CurrTab()).toString()));
    SavePropRemark();
    mColProp.Clear();
    mcurProp.reset();
    db::Connection* sys = gDbSys();
    QList<clsProp> tabs;
    if (sys) {
        if (const Result r = ReadDetailTabs(*sys, mlngPropID, lID, mstrPropIDList, tabs); !r)
            WriteErrorLog("mdlControl", QStringLiteral("InitTabPropEx"), {}, r.reason);
    }
    // No tab is being left while the strip is rebuilt.
    mcurPropPage = -1;
    if (tabs.isEmpty()) {
        // Nothing of an earlier set stays on the strip or the page.
        TabPropEx->SetCaption({});
        EmptyPage(stkProp)->clear();
        stkProp->setCurrentWidget(EmptyPage(stkProp));
        return;
    }
    QStringList captions;
    for (const clsProp& p : tabs) {
        mColProp.Add(std::make_shared<clsProp>(p));
        captions << p.TabCaption;
    }
    TabPropEx->SetCaption(captions.join(u'|'));
    for (const clsProp& p : tabs)
        TabPropEx->SetTabVisible(int(p.TabIndex), p.TabVisible);
    // The tab chosen is loaded by the switch, or here when it is the
    // current tab already.
    const int start = BrowseStartTab(tabs, GetRegSetting(DetailTabSetting(mlngSoftID), 0).toInt());
    const int before = TabPropEx->CurrTab();
    TabPropEx->SetCurrTab(start);
    if (before == start) {
        mcurPropPage = start;
        if (mbShowProp)
            LoadProp(mcurPropPage, mlngCurID, true);
    }
}

void dlgCustomer::TabPropEx_Switch(int oldTab, int newTab, bool& cancel)
{
    (void)cancel;
    if (oldTab == newTab)
        return;
    // The tab being left: a grid tab keeps its column widths and its band.
    if (mcurPropPage >= 0 && mcurPropPage < mColProp.Count()) {
        if (clsPropPtr left = mColProp.Item(QString::number(mcurPropPage) + QLatin1Char('K'))) {
            if (left->ControlType == tabGrid) {
                if (left->GridType > 0)
                    GridSaveColWidth(grdProp, left->GridType);
                if (left->GridChild > 0) {
                    GridSaveColWidth(grdPropEx, int(left->GridChild));
                    // The band lands in the row of this tab only.
                    left->GridChildWidth = elcGrid->RowHeight(0);
                    if (db::Connection* sys = gDbSys())
                        if (const Result r = SaveGridChildWidth(*sys, *left, left->GridChildWidth); !r)
                            WriteErrorLog(kForm, QStringLiteral("TabPropEx_Switch"), {}, r.reason);
                }
            } else if (left->ControlType == tabRemark) {
                SavePropRemark();
            }
        }
    }
    if (mlngCurID < 1)
        if (const int r = CurrentDataRow(grdPage); r >= 0)
            mlngCurID = long(rt::Val(grdPage->TextMatrix(r, grdPage->ColIndex(QStringLiteral("ID")))));
    mcurPropPage = newTab;
    if (mcurPropPage >= 0 && mbShowProp)
        LoadProp(mcurPropPage, mlngCurID, true);
}

void dlgCustomer::TabProp_Click() {}

void dlgCustomer::TabPropEx_Click() {}

// ---- loading a tab --------------------------------------------------------------

namespace {

// The pane laid out for the tab: its page, the tool bar and its buttons.
void LoadPropDisp(dlgCustomer& f, const clsProp& tab)
{
    cmdbars::Toolbar* bar = f.tbrPropEx;
    bool barShown = tab.HasToolBar;
    SetButton(bar, "ReName", false);
    SetButton(bar, "Find", false);
    bar->Buttons().Item(QStringLiteral("Edit"))->SetCaption(QStringLiteral("修改"));
    QWidget* page = EmptyPage(f.stkProp);
    EmptyPage(f.stkProp)->clear();
    switch (tab.ControlType) {
    case 0:
    case 1:
    case 2:
    case 3:
        SetButton(bar, "Add", false);
        SetButton(bar, "Edit", true);
        SetButton(bar, "Delete", false);
        SetButton(bar, "Export", false);
        SetButton(bar, "Design", true);
        barShown = true;
        if (tab.ControlType == tabRecord)
            page = f.fraPropInput;
        break;
    case tabText:
        barShown = false;
        page = f.fraDetail;
        break;
    case 9:
        // No page of its own: the empty page, without the tool bar.
        barShown = false;
        break;
    case tabGrid:
        // The columns of the tab's grid type, its totals row and lists.
        GridInitByType(f.grdProp, tab.GridType, true, 0);
        GridInitByType(f.grdPropSum, tab.GridType, false, 0);
        f.grdPropSum->SetFixedRows(0);
        f.grdPropSum->SetRows(1);
        InitGridComboList(f.grdProp, tab.GridType, false);
        // Relation rows are typed over in the grid; other rows only read.
        f.grdProp->SetEditable(IsRelationTab(tab) ? grid::edKbd : grid::edNone);
        // The child grid's band as the tab keeps it (the detail grid takes
        // the rest of the page); none without a child grid.
        f.elcGrid->SetFixed(panes::elcRowHeight, 0, true);
        if (tab.GridChild != 0) {
            GridInitByType(f.grdPropEx, int(tab.GridChild), true, 0);
            InitGridComboList(f.grdPropEx, int(tab.GridChild), false);
            if (forms::Control* c = f.Controls().Item(QStringLiteral("grdPropEx")))
                c->SetVisible(true);
            f.elcGrid->SetRowHeight(0, tab.GridChildWidth > 1 ? int(tab.GridChildWidth) : 1500);
        } else {
            f.elcGrid->SetRowHeight(0, 1);
        }
        for (const char* k : {"Add", "Edit", "Delete", "Export", "Design"})
            SetButton(bar, k, true);
        SetButton(bar, "Import", tab.GridType == 3034 || tab.GridType == 3004);
        f.chkShowPropSum->SetVisible(true);
        page = f.stkProp->widget(0);
        break;
    case tabPictures:
        for (const char* k : {"Add", "Edit", "Delete"})
            SetButton(bar, k, true);
        for (const char* k : {"Import", "Export", "Design"})
            SetButton(bar, k, false);
        SetButton(bar, "ReName", f.PicMode() == 0);
        SetButton(bar, "Find", true);
        f.lstProp->SetTag(QString::number(tab.ID));
        f.chkShowPropSum->SetVisible(false);
        f.ShowPicPane(tab);
        page = f.fraPic;
        break;
    case tabRemark:
        for (const char* k : {"Add", "Delete", "Import", "Export", "Design"})
            SetButton(bar, k, false);
        SetButton(bar, "Edit", true);
        bar->Buttons().Item(QStringLiteral("Edit"))->SetCaption(QStringLiteral("保存修改"));
        f.chkShowPropSum->SetVisible(false);
        barShown = true;
        page = f.rtfProp->View();
        break;
    default:
        break;
    }
    if (forms::Control* c = f.Controls().Item(QStringLiteral("tbrPropEx")))
        c->SetVisible(barShown);
    if (page)
        f.stkProp->setCurrentWidget(page);
}

} // namespace

void dlgCustomer::LoadProp(long tabIndex, long lID, bool setUp)
{
    try {
        // A remark typed on the page being replaced is not lost.
        SavePropRemark();
        db::Connection* c = Db();
        mAdoRs = c ? OpenRsByID(int(lID), c, mstrTableName) : nullptr;
        if (mColProp.Count() == 0 || tabIndex < 0 || tabIndex >= mColProp.Count())
            return;
        clsPropPtr tab = mColProp.Item(QString::number(tabIndex) + QLatin1Char('K'));
        if (!tab)
            return;
        mcurPropType = tab->TabData;
        mcurProp = tab;
        if (setUp)
            LoadPropDisp(*this, *tab);
        // Without the browse right the tab shows nothing of the record.
        if (IsOperDenied(GetPropPermID(*tab), 1)) {
            grdProp->SetRows(grdProp->FixedRows());
            grdPropEx->SetRows(grdPropEx->FixedRows());
            txtDetail->SetText({});
            txtDetailEx->SetText({});
            lstProp->ListItems().Clear();
            rtfProp->SetText({});
            mlngRemarkID = -1;
            if (mCtrlItems)
                mCtrlItems->ClearText();
            return;
        }
        switch (tab->ControlType) {
        case tabRecord: {
            db::Connection* sys = gDbSys();
            const long layout = sys ? RecordTabLayoutID(*sys, *tab, mlngGridType) : 0;
            if (!mCtrlItems) {
                mCtrlItems = new ControlItems(this);
                connect(mCtrlItems, &ControlItems::Click, this, &dlgCustomer::mCtrlItems_Click);
                connect(mCtrlItems, &ControlItems::GotFocus, this, &dlgCustomer::mCtrlItems_GotFocus);
                connect(mCtrlItems, &ControlItems::Validate, this, &dlgCustomer::mCtrlItems_Validate);
            }
            if (layout != mlngPropLayoutID) {
                mCtrlItems->Clear();
                mlngPropLayoutID = 0;
                if (layout > 0) {
                    mCtrlItems->SetForm(this, Controls().Item(QStringLiteral("picPropRecord")));
                    if (db::RecordsetPtr rs = sys->OpenRecordset(FieldLayoutSql(int(layout))); rs && !rs->Eof()) {
                        InitControls(*mCtrlItems, *rs);
                        mlngPropLayoutID = layout;
                    }
                }
            }
            if (mAdoRs && !mAdoRs->Eof())
                SerialAdoRs(mCtrlItems, mAdoRs.get(), true);
            else
                mCtrlItems->ClearText();
            break;
        }
        case tabText:
            LoadPropText(*tab, lID);
            break;
        case tabGrid:
            LoadPropGrid(*tab, lID);
            break;
        case tabPictures:
            LoadPicRows(*tab, lID);
            break;
        case tabRemark: {
            QString text;
            bool found = false;
            if (c) {
                if (const Result r = ReadRemark(*c, mstrTableName, lID, text, found); !r)
                    WriteErrorLog(kForm, QStringLiteral("LoadProp"), {}, r.reason);
            }
            rtfProp->SetText(found ? text : QString());
            mlngRemarkID = found ? lID : -1;
            mstrRemarkShown = found ? text : QString();
            // View-only and approval lists, and operators without the edit
            // right, read the remark only.
            rtfProp->SetLocked(!found || mlngBrowState == 1 || mlngAuthState == 1 || IsOperDenied(mlngMsgID, 3));
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kForm, QStringLiteral("LoadProp"), {}, rt::Err().Description);
    }
}

void dlgCustomer::LoadPropText(const clsProp& tab, long lID)
{
    (void)lID;
    QString first, second;
    db::Connection* c = Db();
    db::RecordsetPtr rs = mAdoRs;
    long gridType = mlngGridType;
    if (c && !mstrViewName.isEmpty())
        rs = OpenRsByID(int(lID), c, mstrViewName);
    if (!tab.ViewName.isEmpty()) {
        // A field of the record names another record (by its Name) of the
        // tab's table: that record's summary by the tab's grid type.
        if (!rs || rs->Eof() || !rs->HasField(tab.ViewName)) {
            txtDetail->SetText({});
            txtDetailEx->SetText({});
            return;
        }
        const QString name = rs->Text(tab.ViewName);
        rs = IsBrowseName(tab.TableName) ? GetRsByName(name, tab.TableName, c) : nullptr;
        gridType = tab.GridType;
    }
    // The grid type's columns are read into the definition cache with a
    // grid's set-up: a grid of the form that is never shown takes them.
    if (gGridDisps() && gridType != 0) {
        const auto disp = gGridDisps()->ByType(int(gridType));
        if (!disp || disp->Count() == 0) {
            auto* defs = findChild<grid::GridModel*>(QStringLiteral("grdDetailDefs"));
            if (!defs) {
                defs = new grid::GridModel(this);
                defs->setObjectName(QStringLiteral("grdDetailDefs"));
            }
            GridInitByType(defs, int(gridType), false, 0);
        }
    }
    if (rs && !rs->Eof())
        if (const Result r = FillDetailInfo(rs.get(), gridType, first, second); !r)
            WriteErrorLog(kForm, QStringLiteral("LoadProp"), {}, r.reason);
    txtDetail->SetText(first);
    txtDetailEx->SetText(second);
}

void dlgCustomer::LoadPropGrid(const clsProp& tab, long lID)
{
    grdPropEx->SetRows(grdPropEx->FixedRows());
    if (lID == 0) {
        grdProp->SetRows(grdProp->FixedRows());
        GridCalcSumRow(grdProp, grdPropSum);
        return;
    }
    db::Connection* c = Db();
    if (!c)
        return;
    // The columns of a sub-table tab, read once per tab set.
    if (tab.OrderType == 0 && tab.SqlFieldList.isEmpty()) {
        const QString source = tab.ViewName.isEmpty() ? tab.TableName : tab.ViewName;
        QString list;
        try {
            list = IsBrowseName(source) ? GetTableFieldList(source) : QString();
        } catch (const std::exception& e) {
            rt::Err().Set(e);
            WriteErrorLog(kForm, QStringLiteral("LoadProp"), {}, rt::Err().Description);
        }
        if (clsPropPtr p = mColProp.Item(tab.Key()))
            p->SqlFieldList = list.isEmpty() ? QStringLiteral("*") : list;
    }
    const clsPropPtr kept = mColProp.Item(tab.Key());
    const clsProp& t = kept ? *kept : tab;
    const QString code = mAdoRs && !mAdoRs->Eof() && mAdoRs->HasField(QStringLiteral("Code"))
                             ? mAdoRs->Text(QStringLiteral("Code"))
                             : QString();
    const QString name = mAdoRs && !mAdoRs->Eof() && mAdoRs->HasField(QStringLiteral("Name"))
                             ? mAdoRs->Text(QStringLiteral("Name"))
                             : QString();
    BrowseCondition st;
    if (const Result r = TabGridStatement(t, lID, code, name, mlngGridType, GridGetOrderBy(t.GridType, true), st); !r) {
        WriteErrorLog(kForm, QStringLiteral("LoadProp"), {}, r.reason);
        return;
    }
    ui::BusyScope busy;
    db::RecordsetPtr rs = c->OpenRecordset(st.text, st.binds);
    if (!rs) {
        // The grid keeps what it showed; the statement goes to the log.
        WriteErrorLog(kForm, QStringLiteral("LoadProp"), QStringLiteral("[数据库应该升级]") + st.text, c->LastError());
        return;
    }
    LoadGridByRs(grdProp, rs.get(), true);
    GridCalcSumRow(grdProp, grdPropSum);
}

bool dlgCustomer::SavePropRemark()
{
    if (mlngRemarkID <= 0 || !rtfProp)
        return true;
    const QString text = rtfProp->Text();
    if (text == mstrRemarkShown)
        return true;
    const long id = mlngRemarkID;
    db::Connection* c = Db();
    if (!c)
        return false;
    // Refused: the box shows the stored remark again.
    const auto putBack = [this] { rtfProp->SetText(mstrRemarkShown); };
    if (rtfProp->Locked() || IsOperDeniedMsg(mlngMsgID, 3)) {
        putBack();
        return false;
    }
    RecordEditFacts facts;
    facts.mayAudit = !IsOperDenied(mlngMsgID, 5);
    facts.onlyOwn = ParmSet().OnlyOperMe == 1;
    facts.userName = LoginUser().UserName;
    RemarkWrite what = RemarkWrite::Unchanged;
    if (const Result r = WriteRemark(*c, mstrTableName, id, text, facts, &what); !r) {
        // The rules' refusal puts the stored text back; a failed write keeps
        // the typed text for another try.
        if (what == RemarkWrite::Refused)
            putBack();
        ui::MsgBox(r.reason, ui::vbExclamation);
        return false;
    }
    if (what == RemarkWrite::NoRecord) {
        mlngRemarkID = -1;
        return true;
    }
    mstrRemarkShown = text;
    // The list's own cell of the record follows.
    const int idCol = grdPage->ColIndex(QStringLiteral("ID"));
    const int remCol = grdPage->ColIndex(QStringLiteral("Remark"));
    if (idCol >= 0 && remCol >= 0)
        for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r)
            if (long(rt::Val(grdPage->TextMatrix(r, idCol))) == id) {
                grdPage->SetTextMatrix(r, remCol, text);
                break;
            }
    return true;
}

// ---- the record tab's controls --------------------------------------------------

void dlgCustomer::mCtrlItems_Click(ControlItem* item)
{
    if (!item || !mCtrlItems)
        return;
    mstrCurCtrlKey = item->FieldName;
    CtrlItems_Click(*mCtrlItems, *item);
}

void dlgCustomer::mCtrlItems_GotFocus(ControlItem* item)
{
    if (mCtrlItems && item)
        CtrlItems_GotFocus(mCtrlItems, item, 0);
}

void dlgCustomer::mCtrlItems_Validate(ControlItem* item, bool& cancel)
{
    cancel = false;
    if (!item)
        return;
    const int col = grdPage->ColIndex(item->FieldName);
    const int row = CurrentDataRow(grdPage);
    if (row < 0 || col <= 0)
        return;
    if (item->ControlType == ctlTextBox || item->ControlType == ctlComboBox)
        grdPage->SetTextMatrix(row, col, item->Text());
    else if (item->ControlType == ctlDTPicker)
        grdPage->SetTextMatrix(row, col, item->Value().toString());
}

// ---- commands -------------------------------------------------------------------

void dlgCustomer::ProcProp(int oper)
{
    if (!mcurProp)
        return;
    db::Connection* c = Db();
    if (!c)
        return;
    const clsProp tab = *mcurProp;
    switch (tab.ControlType) {
    case tabRecord:
        // Changing the record shown goes through the record input form.
        if (oper == 3 && mlngCurID > 0) {
            if (IsOperDeniedMsg(mlngMsgID == 0 ? 1133 : mlngMsgID, 3))
                return;
            ObjectAddEditArgs args;
            args.Oper = mlngAuthState == 1 ? 5 : 3;
            args.ParentValue = mCurGroupIndex < 0 ? 0 : mCurGroupIndex;
            args.GridType = mlngGridType;
            args.TableName = mstrTableName;
            args.TableGroup = mstrTableGroup;
            args.MsgID = mlngMsgID;
            args.RecordID = mlngCurID;
            Openers().ObjectAddEdit(args);
            LoadProp(mcurPropPage, mlngCurID, false);
        }
        return;
    case tabPictures:
        ProcPicProp(tab, oper);
        return;
    case tabRemark:
        if (oper == 3)
            SavePropRemark();
        return;
    case tabGrid:
        ProcPropGrid(tab, oper);
        return;
    default:
        return;
    }
}

void dlgCustomer::ProcPropGrid(const clsProp& tab, int oper)
{
    long perm = GetPropPermID(tab);
    if (IsOperDeniedMsg(perm, oper))
        return;
    if (CurrentDataRow(grdPage) < 0) {
        ui::MsgBox(QStringLiteral("没有选择主表内容！"), ui::vbExclamation);
        return;
    }
    const int row = CurrentDataRow(grdProp);
    if (oper == 2 || oper == 3) {
        if (tab.OrderType != 0) {
            OpenPropBill(oper);
        } else {
            if (oper == 3 && row < 0)
                return;
            const int idCol = grdProp->ColIndex(QStringLiteral("ID"));
            ObjectAddEditArgs args;
            args.Oper = oper;
            args.ParentValue = mlngCurID;
            args.GridType = tab.GridType;
            args.TableName = tab.TableName;
            args.Detail = GetDetailInfo();
            args.MsgID = perm;
            if (oper == 3)
                args.RecordID = idCol >= 0 ? long(rt::Val(grdProp->TextMatrix(row, idCol))) : 0;
            Openers().ObjectAddEdit(args);
            LoadProp(mcurPropPage, mlngCurID, false);
            // The input form's save rolled the record up: the selected row shows it.
            RefreshCurRow(tab.TableName, nullptr);
        }
    } else if (oper == 4) {
        if (tab.OrderType != 0) {
            // A bill's delete takes back its stock and the party's amounts:
            // only the bill form does that.
            ui::MsgBox(QStringLiteral("单据请双击打开后在单据窗口中删除！"), ui::vbExclamation);
            return;
        }
        if (row < 0)
            return;
        DeleteCall call;
        call.ListID = tab.GridType;
        call.MsgID = perm;
        call.Grid = grdProp;
        call.TableName = tab.TableName;
        call.DelDependents = true;
        call.DetailTable = tab.ChildTableName;
        int deleted = 0;
        ObjectDel(call, &deleted);
        if (deleted > 0) {
            RollUpDetail(tab.TableName);
            LoadProp(mcurPropPage, mlngCurID, false);
            RefreshCurRow(tab.TableName, nullptr);
        }
    }
    GridCalcSumRow(grdProp, grdPropSum);
}

void dlgCustomer::RollUpDetail(const QString& table)
{
    db::Connection* c = Db();
    if (!c || mlngCurID <= 0)
        return;
    // The bills of a browse roll up to a member card only in the member browse.
    if (table.compare(QLatin1String("jxc_iock"), Qt::CaseInsensitive) == 0 &&
        mstrTableName.compare(QLatin1String("Member"), Qt::CaseInsensitive) != 0)
        return;
    InputContext ctx;
    ctx.Conn = c;
    ctx.TableName = table;
    ctx.OwnerID = mlngCurID;
    ctx.ParentID = mlngCurID;
    if (const Result r = Rollups().AfterSave(ctx, 0); !r)
        WriteErrorLog(this, QStringLiteral("RollUpDetail"), table, r.reason);
}

namespace {

dlgCustomer::PropBillOpener& BillOpener()
{
    static dlgCustomer::PropBillOpener opener = [](dlgCustomer& owner, const clsOrderPtr& bill, long orderType,
                                                   long objID, const QString& message, long msgID) {
        auto* form = new dlgOrder();
        form->SetParentForm(&owner);
        form->Init(bill, orderType, 1, objID, message);
        if (msgID != 0)
            form->SetMsgID(msgID);
        ShowOrderForm(form, true, &owner);
    };
    return opener;
}

} // namespace

dlgCustomer::PropBillOpener dlgCustomer::SetPropBillOpener(PropBillOpener opener)
{
    PropBillOpener before = BillOpener();
    BillOpener() = std::move(opener);
    return before;
}

void dlgCustomer::OpenPropBill(int oper)
{
    if (!mcurProp || mcurProp->OrderType == 0)
        return;
    db::Connection* c = Db();
    if (!c)
        return;
    const clsProp tab = *mcurProp;
    const int row = CurrentDataRow(grdProp);
    if (oper == 3 && row < 0)
        return;
    const int mainRow = CurrentDataRow(grdPage);
    if (mainRow < 0) {
        ui::MsgBox(QStringLiteral("没有选择主表内容！"), ui::vbExclamation);
        return;
    }
    // The main row's code and name (a column at 0 is no column).
    const auto mainCell = [&](const char* key) {
        const int col = grdPage->ColIndex(QString::fromLatin1(key));
        return col > 0 ? grdPage->TextMatrix(mainRow, col) : QString();
    };
    const auto rowCell = [&](const char* key) {
        const int col = grdProp->ColIndex(QString::fromLatin1(key));
        return col >= 0 && row >= 0 ? grdProp->TextMatrix(row, col) : QString();
    };
    PropBillArgs args;
    args.oper = oper;
    args.recordID = mlngCurID;
    args.code = mainCell("Code");
    args.name = mainCell("Name");
    args.rowCode = rowCell("Code");
    args.rowOrderType = row >= 0 ? long(rt::Val(rowCell("OrderType"))) : 0;
    args.memberAgio = SoftParm().SoftID == 3;
    if (args.memberAgio && mAdoRs && !mAdoRs->Eof() && mAdoRs->HasField(QStringLiteral("YHAgio")))
        args.agio = rt::Val(mAdoRs->Text(QStringLiteral("YHAgio")));
    clsOrderPtr bill;
    long openType = 0;
    if (const Result r = PropBill(*c, tab, args, bill, openType); !r) {
        ui::MsgBox(r.reason, ui::vbExclamation);
        return;
    }
    const long perm = GetOrderCmdID(int(openType));
    if (IsOperDeniedMsg(perm, 1))
        return;
    BillOpener()(*this, bill, openType, mlngCurID, QString(), perm);
    // What the bill form saved shows in the tab.
    if (IsLoaded() && mcurProp && mcurProp->ControlType == tabGrid)
        LoadProp(mcurPropPage, mlngCurID, false);
}

void dlgCustomer::PropPropCopy()
{
    if (!mcurProp)
        return;
    db::Connection* c = Db();
    if (!c)
        return;
    QList<long> sources;
    const int idCol = grdProp->ColIndex(QStringLiteral("ID"));
    std::vector<int> detailRows = grdProp->SelectedRowList();
    if (detailRows.empty() && CurrentDataRow(grdProp) >= 0)
        detailRows.push_back(CurrentDataRow(grdProp));
    for (int r : detailRows)
        if (idCol >= 0 && r >= grdProp->FixedRows() && r < grdProp->Rows())
            if (const long id = long(rt::Val(grdProp->TextMatrix(r, idCol))); id > 0)
                sources << id;
    if (sources.isEmpty()) {
        ui::MsgBox(QStringLiteral("请选择要拷贝的属性内容！"), ui::vbExclamation);
        return;
    }
    QList<long> targets;
    const int mainID = grdPage->ColIndex(QStringLiteral("ID"));
    // Rows that name no record (the batch row, a totals row) are no targets.
    for (int r : grdPage->SelectedRowList())
        if (mainID >= 0 && r >= grdPage->FixedRows() && r < grdPage->Rows())
            if (const long id = long(rt::Val(grdPage->TextMatrix(r, mainID))); id > 0)
                targets << id;
    if (targets.isEmpty())
        return;
    int copied = 0;
    Result r;
    {
        ui::ProgressScope progress(QStringLiteral("开始拷贝属性内容"));
        r = CopyTabRows(*c, mcurProp->TableName, sources, mlngCurID, targets, copied,
                        [&progress](int percent) { progress.SetValue(percent); });
    }
    if (!r) {
        ui::MsgBox(QStringLiteral("拷贝失败，没有拷贝任何内容：\n") + r.reason, ui::vbExclamation);
        return;
    }
    ui::MsgBox(QStringLiteral("拷贝成功!共拷贝") + QString::number(copied) + QStringLiteral("条记录。"), ui::vbInformation);
}

void dlgCustomer::grdProp_BeforeEdit(int row, int col, bool& cancel)
{
    (void)row;
    // Only the cells of relation rows are edited here, and not in view-only lists.
    cancel = !(mcurProp && IsRelationTab(*mcurProp) && mcurProp->ControlType == tabGrid) || mlngBrowState == 1 ||
             mlngAuthState == 1 || grdProp->ColKey(col).compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0;
}

void dlgCustomer::grdProp_ValidateEdit(int row, int col, bool& cancel)
{
    if (!mcurProp || !IsRelationTab(*mcurProp))
        return;
    db::Connection* c = Db();
    const int idCol = grdProp->ColIndex(QStringLiteral("ID"));
    const long id = idCol >= 0 ? long(rt::Val(grdProp->TextMatrix(row, idCol))) : 0;
    if (!c || id <= 0) {
        cancel = true;
        ui::MsgBox(QStringLiteral("该行没有联系记录的ID，不能修改！"), ui::vbExclamation);
        return;
    }
    if (grdProp->EditText() == grdProp->TextMatrix(row, col))
        return;
    RelationWrite what = RelationWrite::Failed;
    if (const Result r = WriteRelationCell(*c, id, grdProp->ColKey(col), grdProp->EditText(), &what); !r) {
        cancel = true;
        if (what != RelationWrite::NotDate)
            WriteErrorLog(kForm, QStringLiteral("grdProp_ValidateEdit"), grdProp->ColKey(col), r.reason);
        ui::MsgBox(r.reason, ui::vbExclamation);
    }
}

void dlgCustomer::ClearProp()
{
    SavePropRemark();
    grdProp->SetRows(grdProp->FixedRows());
    grdPropPic->SetRows(grdPropPic->FixedRows());
    lstProp->ListItems().Clear();
    WebBrowser1->clear();
    rtfProp->SetText({});
    mlngRemarkID = -1;
    mstrRemarkShown.clear();
    if (mCtrlItems)
        mCtrlItems->ClearText();
}

void dlgCustomer::ProcPropCommand(long iMsgID)
{
    switch (iMsgID) {
    case 1124:
        ProcProp(2);
        return;
    case 1125:
        ProcProp(3);
        return;
    case 1126:
        ProcProp(4);
        return;
    case 1131:
        // The file of the picture grid's row, or the picture list's item.
        OpenPicFile();
        return;
    case 1129:
        if (mcurProp && mcurProp->ControlType == tabGrid)
            ProcExport(this, grdProp, mcurProp->TabCaption);
        else
            ExportPicGrid();
        return;
    case 21:
        // The pictures kept on the server: the page links to the file server.
        ParmSet().ImgSaveMode = 1;
        if (mcurProp && mcurProp->ControlType == tabPictures)
            LoadProp(mcurPropPage, mlngCurID, true);
        return;
    case 7:
        // The columns of the file grid.
        ShowGridSet(grdPropPic, mcurProp && mcurProp->GridType != 0 ? mcurProp->GridType : mlngPicGridType, 0, false);
        return;
    case 14:
        PropPropCopy();
        return;
    case 1127:
        ShowGridSet(grdProp, mcurProp ? mcurProp->GridType : 0, 0, false);
        return;
    case -3:
        ShowGridSet(grdPropEx, mcurProp ? mcurProp->GridChild : 0, 0, false);
        return;
    case 20:
        if (mcurProp && mcurProp->ControlType == tabPictures)
            ShowGridSet(grdPropPic, mcurProp->GridType != 0 ? mcurProp->GridType : mlngPicGridType, 1, false);
        else if (mcurProp)
            ShowGridSet(grdProp, mcurProp->GridType, 1, false);
        return;
    case 1044:
        // The selected plan row carried out: its repair or inspection record
        // added through the record input form, the tab read again after.
        if (mcurProp && mlngCurID > 0 &&
            ObjectAddExec(grdProp, mcurProp->TableName, mlngCurID, GetDetailInfo()) == inputSaved)
            LoadProp(mcurPropPage, mlngCurID, true);
        return;
    default:
        return;
    }
}

void dlgCustomer::tbrProp_ButtonClick(cmdbars::ToolbarButton* button)
{
    if (!button || CurrentDataRow(grdPage) < 0)
        return;
    db::Connection* c = Db();
    if (button->Key() == QLatin1String("Open")) {
        if (c && mlngCurID > 0)
            SetObjPhoto(picPhoto, *c, mstrTableName + QStringLiteral("Img"), mlngCurID);
    } else if (button->Key() == QLatin1String("Preview")) {
        // The stored picture, through the same checks as every attachment.
        PreviewObjPhoto();
    }
}

void dlgCustomer::tbrPropEx_ButtonClick(cmdbars::ToolbarButton* button)
{
    if (!button)
        return;
    const QString key = button->Key().toLower();
    if (key == QLatin1String("rename")) {
        if (mcurProp && Db())
            ListViewReNamePic(*lstProp, *Db(), mcurProp->TableName);
    } else if (key == QLatin1String("find")) {
        if (PicMode() == 2)
            ProcPropCommand(1131);
        else if (mcurProp && Db())
            ListViewOpenPic(*lstProp, *Db(), mcurProp->TableName);
    } else if (key == QLatin1String("add")) {
        ProcPropCommand(1124);
    } else if (key == QLatin1String("edit")) {
        ProcPropCommand(1125);
    } else if (key == QLatin1String("delete")) {
        ProcPropCommand(1126);
    } else if (key == QLatin1String("export")) {
        ProcPropCommand(1129);
    } else if (key == QLatin1String("design")) {
        // The layout designer on the detail tab's own table.
        if (mcurProp && mcurProp->GridType != 0)
            BillWins().ShowDBStyle(this, mcurProp->GridType, mlngSoftID, QStringLiteral("DBTblDftRpt"));
    } else if (key == QLatin1String("import")) {
        // The current tab's rows of the current record; the rows name their
        // owners by code among the records of this form's table.
        if (mcurProp && mcurProp->ControlType == tabGrid)
            ProcImportProp(this, mlngCurID, mcurProp->GridType, mstrTableName, mcurProp->TableName, grdProp,
                           mcurProp->TabCaption);
    }
}

void dlgCustomer::ShowPropPopupMenu(int kind) { ShowPopupMenu(kind); }

void dlgCustomer::ShowPopupEntries(const QList<PopupEntry>& entries)
{
    try {
        cmdbars::CommandBar* bar = CmdBars->Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        for (const PopupEntry& e : entries)
            bar->Controls().Add(cmdbars::ControlButton, e.id, QString::fromUtf8(e.caption))->SetBeginGroup(e.group);
        bar->ShowPopup();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kForm, QStringLiteral("ShowPopupMenu"), {}, rt::Err().Description);
    }
}

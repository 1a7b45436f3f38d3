/*
 * Shows and edits the details of the goods handed to ShowGoods: stock, prices, bill of materials
 * and pictures. ShowGoods reads the first code into m_goods, then LoadProp fills the current tab's
 * grid and the picture pane; a tab switch loads the new tab the same way. Stock limits and prices
 * are written to the database as each cell is validated, while structure lines stay in the grid
 * and its row objects until SaveBom. Database() gives either the session's database or a goods
 * file's, and BrowsingFile tells them apart. ApplyRights works out visibility and enabling from
 * the form's mode, the rights, the audit state and the database.
 */
#include "goods/forms/GoodsDetailTabs.h"
#include "core/ErrorLog.h"
#include "core/NotBuilt.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/BomSave.h"
#include "goods/rules/GoodsDetailRows.h"
#include "goods/rules/MtlLookup.h"
#include "grids/GridLoad.h"
#include "grids/GridOrder.h"
#include "grids/GridPop.h"
#include "grids/GridRows.h"
#include "grids/GridSetup.h"
#include "io/forms/ProcExport.h"
#include "io/forms/ImportEntry.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/listview/ListView.h"
#include "platform/listview/ListViewModel.h"
#include "platform/panes/TabControl.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/forms/RecordPictures.h"
#include "reports/RptParms.h"
#include "reports/RptTemplate.h"
#include "reports/forms/frmPreview.h"
#include "security/Permissions.h"
#include <QFileInfo>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The grid definition of each tab that has a grid, indexed by the tab number (stock, price,
// structure). The loaders store the same numbers in m_loadedGridType, and the component import
// passes 154, so a changed number has to be changed there too.
const int kGridTypes[3] = {21, 22, 154};

// The column's key, or empty text for a column outside the grid. An empty key equals none of the
// field names tested by the edit handlers.
QString Key(const grid::GridModel& g, int col) { return col >= 0 && col < g.Cols() ? g.ColKey(col) : QString(); }

// Reads a cell by column key. A grid definition without that column gives empty text, which the
// callers then treat as 0 or as no match.
QString Cell(const grid::GridModel& g, int row, const QString& key)
{
    const int c = g.ColIndex(key);
    return c < 0 ? QString() : g.TextMatrix(row, c);
}

// Writes a cell by column key and does nothing when the definition lacks the column, so the
// loaders need not know which columns a layout carries.
void SetCell(grid::GridModel& g, int row, const QString& key, const QString& text)
{
    const int c = g.ColIndex(key);
    if (c >= 0)
        g.SetTextMatrix(row, c, text);
}

// A number as the grids show it: the general form.
QString NumberText(double v) { return rt::CStr(QVariant(v)); }

} // namespace

GoodsDetailTabs::GoodsDetailTabs(Session& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("GoodsDetailTabs"));
    Build();
}

GoodsDetailTabs::~GoodsDetailTabs() = default;

// Builds the models first, then their views, then the connections. The order of the AddTab calls
// has to match the tab constants, because those constants index m_grids, m_views and the pages.
void GoodsDetailTabs::Build()
{
    m_tabs = new panes::TabModel(this);
    m_tabs->AddTab(QStringLiteral("库存信息"));
    m_tabs->AddTab(QStringLiteral("价格信息"));
    m_tabs->AddTab(QStringLiteral("物料结构(BOM)"));
    m_tabs->AddTab(QStringLiteral("进出信息"));
    m_tabView = new panes::TabControl(m_tabs);
    m_tabView->setObjectName(QStringLiteral("TabProp"));

    // Three grids for four tabs: the in/out tab gets an empty page further down and has no grid,
    // so an index into m_grids or m_views has to stay within 0 to 2.
    for (int i = 0; i < 3; ++i) {
        auto* g = new grid::GridModel(this);
        GridInitByType(g, kGridTypes[i], true);
        g->SetEditable(grid::edKbdMouse);
        g->SetSelectionMode(grid::selByRow);
        m_grids[i] = g;
        m_views[i] = new grid::GridView(g);
        m_views[i]->setObjectName(QStringLiteral("grdProp%1").arg(i));
    }
    m_tabView->SetPage(tabStock, m_views[tabStock]);
    m_tabView->SetPage(tabPrice, m_views[tabPrice]);
    m_tabView->SetPage(tabIO, new QWidget);

    // The bill of materials: tool bar, approval display, grid.
    m_tbrProp = new cmdbars::Toolbar(QStringLiteral("tbrProp"), this);
    auto& b = m_tbrProp->Buttons();
    // The keys are what BomButtonClick compares, case included; a renamed key needs the same
    // change there. The captions are UTF-8 literals and go through fromUtf8, while the plain ASCII
    // keys go through fromLatin1.
    const QList<std::pair<const char*, const char*>> buttons{
        {"Add", "增加"},  {"Delete", "删除"}, {"Import", "导入"}, {"Export", "导出"}, {"Top", "顶部"},
        {"Up", "向上"},   {"Down", "向下"},   {"Bottom", "底部"}, {"Save", "保存"},   {"Audit", "审核"},
        {"PrintPreview", "打印"}};
    for (const auto& [key, caption] : buttons) {
        cmdbars::ToolbarButton* btn =
            b.Add(0, QString::fromLatin1(key), QString::fromUtf8(caption),
                  QLatin1String(key) == QLatin1String("PrintPreview") ? cmdbars::tbrDropdown : cmdbars::tbrDefault);
        if (QLatin1String(key) == QLatin1String("Export"))
            btn->SetToolTipText(QStringLiteral("导出到Excel"));
    }
    b.Item(QStringLiteral("PrintPreview"))->ButtonMenus().Add(0, QStringLiteral("printset"), QStringLiteral("报表设置"));
    connect(m_tbrProp, &cmdbars::Toolbar::ButtonClick, this, &GoodsDetailTabs::BomButtonClick);
    connect(m_tbrProp, &cmdbars::Toolbar::ButtonMenuClick, this, &GoodsDetailTabs::BomMenuClick);

    auto* bomPage = new QWidget;
    auto* bomLayout = new QVBoxLayout(bomPage);
    bomLayout->setContentsMargins(0, 0, 0, 0);
    bomLayout->addWidget(new cmdbars::ToolbarView(m_tbrProp));
    auto* stamp = new QHBoxLayout;
    m_lblFlag = new QLabel(QStringLiteral("未审核"));
    m_lblFlag->setObjectName(QStringLiteral("lblFlag"));
    stamp->addWidget(m_lblFlag);
    // Makes one read-only box with its caption and adds both to the stamp row. ShowAudit fills the
    // four boxes from m_goods; nothing is typed into them.
    auto box = [&](const char* caption, const char* name) {
        stamp->addWidget(new QLabel(QString::fromUtf8(caption)));
        auto* t = new QLineEdit;
        t->setObjectName(QString::fromLatin1(name));
        t->setReadOnly(true);
        stamp->addWidget(t);
        return t;
    };
    m_txtBillMan = box("制单人", "txtBillMan");
    m_txtBillDate = box("制单日期", "txtBillDate");
    m_txtAuthMan = box("审核人", "txtAuthMan");
    m_txtAuthDate = box("审核日期", "txtAuthDate");
    bomLayout->addLayout(stamp);
    bomLayout->addWidget(m_views[tabBom], 1);
    // The structure tab's page is the whole panel of tool bar, stamp row and grid, which is why
    // its grid view was not set as a page together with the stock and price views.
    m_tabView->SetPage(tabBom, bomPage);
    // The component code cell carries the picker's button.
    if (const int c = m_grids[tabBom]->ColIndex(QStringLiteral("Code")); c >= 0)
        m_grids[tabBom]->SetColComboList(c, QStringLiteral("..."));

    // The picture pane.
    m_pictures = new listview::ListViewModel(this);
    m_tbrPropEx = new cmdbars::Toolbar(QStringLiteral("tbrPropEx"), this);
    const QList<std::tuple<const char*, const char*, const char*>> pictureButtons{
        {"Add", "增加", "增加记录"}, {"ReName", "更名", ""},  {"Delete", "删除", "删除记录"},
        {"Find", "查看", "点击查看大图"}};
    for (const auto& [key, caption, tip] : pictureButtons)
        m_tbrPropEx->Buttons().Add(0, QString::fromLatin1(key), QString::fromUtf8(caption))->SetToolTipText(QString::fromUtf8(tip));
    connect(m_tbrPropEx, &cmdbars::Toolbar::ButtonClick, this, &GoodsDetailTabs::PictureButtonClick);
    // A double click does the same as the "Find" button, under the same condition: an open
    // database that is not a goods file.
    connect(m_pictures, &listview::ListViewModel::DblClick, this, [this] {
        if (db::Connection* c = Database(); c && !BrowsingFile())
            ListViewOpenPic(*m_pictures, *c, QStringLiteral("Pub_CJImg"));
    });
    auto* picPane = new QWidget;
    picPane->setObjectName(QStringLiteral("elcPic"));
    auto* picLayout = new QVBoxLayout(picPane);
    picLayout->setContentsMargins(0, 0, 0, 0);
    picLayout->addWidget(new QLabel(QStringLiteral("图片信息")));
    picLayout->addWidget(new cmdbars::ToolbarView(m_tbrPropEx));
    auto* list = new listview::ListView(m_pictures);
    list->setObjectName(QStringLiteral("lstProp"));
    picLayout->addWidget(list, 1);

    // The picture pane keeps room for its tool bar and a column of names.
    picPane->setMinimumWidth(220);
    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(m_tabView);
    split->addWidget(picPane);
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    split->setCollapsible(1, false);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(split);

    connect(m_tabs, &panes::TabModel::Switch, this, &GoodsDetailTabs::TabSwitch);
    connect(m_grids[tabStock], &grid::GridModel::BeforeEdit, this, &GoodsDetailTabs::StockBeforeEdit);
    connect(m_grids[tabStock], &grid::GridModel::ValidateEdit, this, &GoodsDetailTabs::StockValidate);
    connect(m_grids[tabPrice], &grid::GridModel::BeforeEdit, this, &GoodsDetailTabs::PriceBeforeEdit);
    connect(m_grids[tabPrice], &grid::GridModel::ValidateEdit, this, &GoodsDetailTabs::PriceValidate);
    connect(m_grids[tabBom], &grid::GridModel::ValidateEdit, this, &GoodsDetailTabs::BomValidate);
    connect(m_grids[tabBom], &grid::GridModel::CellButtonClick, this,
            [this](int row, int) { PickComponent(row); });
    // The connections are already made here, but m_goods is still empty, so a switch event loads
    // nothing. ApplyRights comes last because it touches the tabs, the tool bar and all three
    // views.
    m_tabs->SetCurrTab(tabStock);
    ApplyRights();
}

// Sets the number under which the rights are looked up. With 0 no right is checked: ApplyRights,
// Audit and PrintPreview each skip the lookup.
void GoodsDetailTabs::SetMsgID(long msgID)
{
    m_msgID = msgID;
    ApplyRights();
}

void GoodsDetailTabs::SetBomMode(bool on)
{
    m_bomMode = on;
    ApplyRights();
}

void GoodsDetailTabs::SetNoBom(bool on)
{
    m_noBom = on;
    ApplyRights();
}

// Takes a function rather than a connection: Database() calls it anew at each use, so the caller
// can change the database between calls. An empty function means the session's own database. Data
// already shown is not loaded again here; that takes ShowGoods or Reload.
void GoodsDetailTabs::SetDatabase(std::function<db::Connection*()> database)
{
    m_database = std::move(database);
    ApplyRights();
}

db::Connection* GoodsDetailTabs::Database() const
{
    // A closed connection counts as none, so callers test for null alone and need not ask IsOpen
    // themselves.
    db::Connection* c = m_database ? m_database() : m_session.Db();
    return c && c->IsOpen() ? c : nullptr;
}

bool GoodsDetailTabs::BrowsingFile() const
{
    db::Connection* c = Database();
    // True when the open database is another one than the session's. It is also false when no
    // database is open, so code that needs a connection still has to test for one.
    return c && c != m_session.Db();
}

// A goods file's bill of materials is shown, not changed.
bool GoodsDetailTabs::RefuseFileBom() const
{
    // Returns true after telling the user, so a caller just stops. Because it shows a message,
    // callers put it behind their silent tests.
    if (!BrowsingFile())
        return false;
    ui::MsgBox(QStringLiteral("正在浏览商品库文件，不能修改其中的物料结构！"), ui::vbExclamation);
    return true;
}

// A date cell takes a day of the calendar only; the edit text becomes that
// day ("2026-01-31"). True (told) when the text is refused.
bool GoodsDetailTabs::RefuseDateCell(grid::GridModel& g, int col)
{
    // Columns of another type and an emptied cell pass unchanged; clearing a date is therefore
    // allowed here.
    if (col < 0 || col >= g.Cols() || g.ColDataType(col) != grid::dtDate)
        return false;
    const QString text = g.EditText().trimmed();
    if (text.isEmpty())
        return false;
    QDate day;
    if (const Result r = PriceCellDate(text, day); !r) {
        ui::MsgBox(r.reason, ui::vbExclamation);
        return true;
    }
    // The normalised text goes back into the edit, so what follows compares and stores one form of
    // the date whatever accepted form was typed.
    g.SetEditText(day.toString(Qt::ISODate));
    return false;
}

// Works out everything afresh from the current state, so it may be called at any time and in any
// order with the setters. It has to run after each change of the mode, the rights, the database or
// the audit flag; ShowAudit calls it for the last of these.
void GoodsDetailTabs::ApplyRights()
{
    // Operation 6 decides whether the structure tab is shown, operation 3 whether the tool bar and
    // grids can be used. SetNoBom hides the structure tab whatever the rights say.
    const bool bomAllowed = !m_noBom && (m_msgID == 0 || !IsOperDenied(m_msgID, 6));
    m_tabs->SetTabVisible(tabStock, !m_bomMode);
    m_tabs->SetTabVisible(tabPrice, !m_bomMode);
    m_tabs->SetTabVisible(tabBom, bomAllowed);
    // Structure mode brings its tab to the front. Otherwise a structure tab that has just been
    // hidden must not stay current, so the stock tab takes its place.
    if (m_bomMode && bomAllowed)
        m_tabs->SetCurrTab(tabBom);
    else if (!bomAllowed && m_tabs->CurrTab() == tabBom)
        m_tabs->SetCurrTab(tabStock);
    const bool modify = m_msgID == 0 || !IsOperDenied(m_msgID, 3);
    m_tbrProp->SetEnabled(modify);
    for (grid::GridView* v : m_views)
        v->setEnabled(modify);
    // Runs after the loop, which has just enabled all three views. An audited bill or one from a
    // goods file locks the structure grid alone; its tool bar stays usable, so that the audit can
    // be taken back and the bill printed or exported.
    if (modify && (Audited() || BrowsingFile()))
        m_views[tabBom]->setEnabled(false);
}

int GoodsDetailTabs::CurrentTab() const { return m_tabs->CurrTab(); }

void GoodsDetailTabs::SetCurrentTab(int tab)
{
    // A number out of range or a hidden tab is ignored and the current tab stays. A remembered tab
    // that the user may no longer see therefore has no effect.
    if (tab >= 0 && tab < m_tabs->Count() && m_tabs->TabVisible(tab))
        m_tabs->SetCurrTab(tab); // the switch event loads it
}

void GoodsDetailTabs::LoadTabSetting(const QString& formName)
{
    // With nothing stored the default 0 selects the stock tab. ApplyRights follows so that
    // structure mode wins over the remembered tab.
    SetCurrentTab(int(rt::Val(GetRegSetting(formName + QStringLiteral("TabPropCurTab"), 0).toString())));
    ApplyRights();
}

void GoodsDetailTabs::SaveTabSetting(const QString& formName) const
{
    SaveRegSetting(formName + QStringLiteral("TabPropCurTab"), CurrentTab());
}

// Null for the in/out tab and for any number outside 0 to 2; callers have to test the result.
grid::GridModel* GoodsDetailTabs::Grid(int tab) const { return tab >= 0 && tab < 3 ? m_grids[tab] : nullptr; }
grid::GridView* GoodsDetailTabs::View(int tab) const { return tab >= 0 && tab < 3 ? m_views[tab] : nullptr; }
QString GoodsDetailTabs::FlagText() const { return m_lblFlag->text(); }
QString GoodsDetailTabs::BillManText() const { return m_txtBillMan->text(); }
QString GoodsDetailTabs::AuthManText() const { return m_txtAuthMan->text(); }

// Any flag other than 0 counts as audited; without goods the answer is false.
bool GoodsDetailTabs::Audited() const { return m_goods && m_goods->CheckFlag != 0; }

// Takes the selected codes, trimmed, without blanks and repeats: " A1", "A1" and "" leave the
// single code A1. The first code is the goods whose details are shown; the complete list is kept
// because a stock limit is written for all of them.
void GoodsDetailTabs::ShowGoods(const QStringList& codes)
{
    m_codes.clear();
    for (const QString& c : codes)
        if (!c.trimmed().isEmpty() && !m_codes.contains(c.trimmed()))
            m_codes << c.trimmed();
    // Dropped before the query, so a code that is not found or a missing database leaves no goods
    // of the previous selection behind.
    m_goods.reset();
    db::Connection* c = Database();
    if (!m_codes.isEmpty() && c) {
        if (db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Pub_CJB Where Code = ?"), {m_codes.first()});
            rs && !rs->Eof()) {
            m_goods = std::make_shared<clsMtl>();
            m_goods->Serial(true, *rs);
            m_goods->IsSaved = true;
        }
    }
    // No goods: the grids go back to their heading rows and the pictures and stamp are cleared.
    // LoadProp is not used here because the loaders read m_goods->Code.
    if (!m_goods) {
        for (grid::GridModel* g : m_grids)
            g->SetRows(g->FixedRows());
        m_pictures->ListItems().Clear();
        ShowAudit();
        return;
    }
    LoadProp(m_tabs->CurrTab());
}

void GoodsDetailTabs::Reload()
{
    if (m_goods)
        LoadProp(m_tabs->CurrTab());
}

void GoodsDetailTabs::TabSwitch(int oldTab, int newTab, bool&)
{
    // LoadBom ends in ApplyRights, which can set the structure tab again while it is already
    // current. This test keeps such a repeat from loading the tab once more.
    if (oldTab == newTab)
        return;
    if (m_goods)
        LoadProp(newTab);
}

// Loads one tab and then the pictures, which belong to the goods and not to a tab. The in/out tab
// has no loader, so there the pictures alone are refreshed. An exception from a tab's loader skips
// the pictures and ends in the error log, without leaving the event handler that called.
void GoodsDetailTabs::LoadProp(int tab)
{
    try {
        switch (tab) {
        case tabStock: LoadStock(); break;
        case tabPrice: LoadPrices(); break;
        case tabBom: LoadBom(); break;
        default: break;
        }
        LoadPictures();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("LoadProp"), m_goods ? m_goods->Code : QString());
    }
}

void GoodsDetailTabs::LoadStock()
{
    grid::GridModel& g = *m_grids[tabStock];
    m_loadedGridType = 21;
    // Emptied before the first return, so that a goods file or a failed query shows no rows
    // instead of those of the goods shown before.
    g.SetRows(g.FixedRows());
    // A goods file holds no warehouses and no stock.
    if (BrowsingFile())
        return;
    db::RecordsetPtr rs;
    if (const Result r = OpenStockRows(m_goods->Code, rs, Database()); !r)
        return;
    LoadGridByRs(&g, rs.get(), true, 0, false);
    // Rewrites the three quantities in the general number form, so an empty value reads 0 and
    // 12.50 reads 12.5, the same form StockValidate gives an edited limit.
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        for (const char* key : {"Amount", "UpAmount", "DownAmount"})
            SetCell(g, r, QString::fromLatin1(key), NumberText(rt::Val(Cell(g, r, QString::fromLatin1(key)))));
    }
}

void GoodsDetailTabs::LoadPrices()
{
    grid::GridModel& g = *m_grids[tabPrice];
    m_loadedGridType = 22;
    g.SetRows(g.FixedRows());
    db::Connection* c = Database();
    if (!c)
        return;
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Pub_CJPrice Where Code = ? Order By OrderNo, ID"),
                                           {m_goods->Code});
    // A failed query gives no recordset; raising hands the database's message to LoadProp, which
    // logs it. A goods without prices gives a recordset with no rows and is no error.
    if (!rs)
        rt::Raise(rt::errDatabase, c->LastError());
    LoadGridByRs(&g, rs.get(), true, 0, false);
}

void GoodsDetailTabs::LoadBom()
{
    grid::GridModel& g = *m_grids[tabBom];
    // Names the report template PrintPreview looks for. It stays set after another tab is loaded.
    m_rptName = QStringLiteral("物料结构清单");
    m_loadedGridType = 154;
    g.SetRows(g.FixedRows());
    db::Connection* c = Database();
    if (!c)
        return;
    db::RecordsetPtr rs =
        c->OpenRecordset(QStringLiteral("Select * From SC_BOM Where ParentCode = ? Order By OrderNo, ID"), {m_goods->Code});
    if (!rs)
        rt::Raise(rt::errDatabase, c->LastError());
    LoadGridByRs(&g, rs.get(), true, 0, false);
    // Gives each loaded row its own object, which BomValidate then changes along with the cell.
    // The ID is that of the SC_BOM line and IsSaved marks it as stored, in contrast to added
    // lines, which start with ID 0.
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        auto line = std::make_shared<clsMtl>();
        UpdateGridRowToMtl(g, r, *line);
        line->ID = int(rt::Val(Cell(g, r, QStringLiteral("ID"))));
        line->IsSaved = true;
        g.SetRowObject<clsMtl>(r, line);
    }
    // Comes after the rows because it also runs ApplyRights, which locks the grid when the bill is
    // audited.
    ShowAudit();
}

void GoodsDetailTabs::LoadPictures()
{
    m_pictures->ListItems().Clear();
    // A goods file holds no pictures.
    db::Connection* c = Database();
    if (!c || BrowsingFile() || !m_goods)
        return;
    LoadPictureList(*m_pictures, *c, QStringLiteral("Pub_CJImg"), m_goods->ID);
}

void GoodsDetailTabs::ShowAudit()
{
    const bool audited = Audited();
    m_lblFlag->setText(audited ? QStringLiteral("已审核") : QStringLiteral("未审核"));
    // The button names the step it will take next, the reverse of the state shown in the label: an
    // unaudited bill offers the audit, an audited one its withdrawal.
    m_tbrProp->Buttons().Item(QStringLiteral("Audit"))->SetCaption(audited ? QStringLiteral("反审") : QStringLiteral("审核"));
    m_txtBillMan->setText(m_goods ? m_goods->BillMan : QString());
    // Ten characters are the day of a date-time text: "2026-01-31 08:15:00" shows as "2026-01-31".
    m_txtBillDate->setText(m_goods ? m_goods->BillDate.left(10) : QString());
    m_txtAuthMan->setText(m_goods ? m_goods->AuthMan : QString());
    m_txtAuthDate->setText(m_goods ? m_goods->AuthDate.left(10) : QString());
    ApplyRights();
}

// ---- the stock and price grids: written at once

void GoodsDetailTabs::StockBeforeEdit(int, int col, bool& cancel)
{
    const QString key = Key(*m_grids[tabStock], col);
    // The two limits can be edited; the other columns come from the stock query and are locked.
    if (key != QLatin1String("UpAmount") && key != QLatin1String("DownAmount"))
        cancel = true;
}

void GoodsDetailTabs::StockValidate(int row, int col, bool& cancel)
{
    grid::GridModel& g = *m_grids[tabStock];
    const QString key = Key(g, col);
    if (!m_goods || (key != QLatin1String("UpAmount") && key != QLatin1String("DownAmount")))
        return;
    const double x = rt::Val(g.EditText());
    g.SetEditText(NumberText(x));
    // The warehouse comes from the row, the goods from m_codes: with three goods selected, one
    // edit sets the limit of that warehouse for all three, although the rows show the first. A
    // refusal without a reason keeps the cell in edit without a message.
    if (const Result r = SetStockLimit(m_codes, Cell(g, row, QStringLiteral("CKName")), key, x, Database()); !r) {
        if (!r.reason.isEmpty())
            ui::MsgBox(r.reason, ui::vbExclamation);
        cancel = true;
    }
}

void GoodsDetailTabs::PriceBeforeEdit(int, int col, bool& cancel)
{
    const QString key = Key(*m_grids[tabPrice], col);
    // ID finds the price row to write and Code ties it to its goods, so neither may change. Case
    // is ignored, unlike in the stock grid's test.
    if (key.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0 || key.compare(QStringLiteral("Code"), Qt::CaseInsensitive) == 0)
        cancel = true;
}

void GoodsDetailTabs::PriceValidate(int row, int col, bool& cancel)
{
    grid::GridModel& g = *m_grids[tabPrice];
    if (!m_goods)
        return;
    // Has to come before the text is read, since it may rewrite the edit text. A date retyped in
    // another accepted form then equals the cell and is not written again.
    if (RefuseDateCell(g, col)) {
        cancel = true;
        return;
    }
    const QString text = g.EditText();
    if (text == g.TextMatrix(row, col))
        return;
    // The row is addressed by its ID cell, so the price grid's definition has to carry that
    // column.
    const long id = long(rt::Val(Cell(g, row, QStringLiteral("ID"))));
    if (const Result r = SetPriceCell(id, Key(g, col), text, Database()); !r) {
        ui::MsgBox(r.reason, ui::vbExclamation);
        cancel = true;
    }
}

// ---- the bill of materials: edited in memory

bool GoodsDetailTabs::RefuseComponent(const QString& code, int row, const QString& retry)
{
    grid::GridModel& g = *m_grids[tabBom];
    // Compares without regard to case, so "a01" is refused when A01 is listed. The line being
    // edited is left out through its row; with -1 no row is left out and every line is compared.
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (r != row && Cell(g, r, QStringLiteral("Code")).compare(code, Qt::CaseInsensitive) == 0) {
            ui::MsgBox(QStringLiteral("编码【") + code + QStringLiteral("】 已经存在！") + retry, ui::vbExclamation);
            return true;
        }
    // A goods cannot be its own direct component. Deeper loops, through the structure of a
    // component, are not looked for here.
    if (m_goods && m_goods->Code.compare(code, Qt::CaseInsensitive) == 0) {
        ui::MsgBox(QStringLiteral("编码【") + code + QStringLiteral("】 跟主编码相同，请重新选择!"), ui::vbExclamation);
        return true;
    }
    return false;
}

void GoodsDetailTabs::BomValidate(int row, int col, bool& cancel)
{
    grid::GridModel& g = *m_grids[tabBom];
    if (!m_goods)
        return;
    if (RefuseFileBom()) {
        cancel = true;
        return;
    }
    const QString key = Key(g, col);
    clsMtlPtr line = RowMtl(g, row);
    // A row without an object gets one built from its cells, so the branches below can write to it
    // without testing.
    if (!line) {
        line = std::make_shared<clsMtl>();
        UpdateGridRowToMtl(g, row, *line);
        g.SetRowObject<clsMtl>(row, line);
    }
    const QString text = g.EditText();
    if (key == QLatin1String("Code")) {
        const QString code = text.trimmed();
        g.SetEditText(code);
        // An emptied code clears the whole line by writing blank goods over it. The row itself
        // stays in the grid.
        if (code.isEmpty()) {
            UpdateMtlToGrid(g, std::make_shared<clsMtl>(), row, false);
            return;
        }
        if (RefuseComponent(code, row, QStringLiteral("请重新输入!"))) {
            cancel = true;
            return;
        }
        // The found goods replace the line's object and cells, so the name and the other fields
        // follow the code.
        clsMtlPtr goods = GetMtlFromDBByCode(code, 0, {}, QStringLiteral("Code"));
        if (!goods || goods->Code.isEmpty()) {
            // A component must be a goods of the list.
            ui::MsgBox(QStringLiteral("编码【") + code + QStringLiteral("】 的商品不存在！请重新输入!"), ui::vbExclamation);
            cancel = true;
            return;
        }
        goods->SetAmount(1);
        // The goods come with their ID from the goods table, which must not pass for the ID of a
        // structure line. The quantity starts at 1.
        goods->ID = 0;
        UpdateMtlToGrid(g, goods, row, false);
        // The edit text takes the code as stored: typing a01 for goods A01 leaves A01 in the cell.
        g.SetEditText(goods->Code);
    } else if (key == QLatin1String("Amount")) {
        // From here on the edited text is copied into the row's object as well. A column without a
        // branch leaves the object as it was, so a new editable field needs its own branch.
        line->SetAmount(rt::Val(text));
    } else if (key == QLatin1String("BarCode")) {
        line->BarCode = text;
    } else if (key == QLatin1String("CodeEx")) {
        line->CodeEx = text;
    } else if (key == QLatin1String("CusText1")) {
        line->CusText1 = text;
    } else if (key == QLatin1String("CusText2")) {
        line->CusText2 = text;
    } else if (key == QLatin1String("CusText3")) {
        line->CusText3 = text;
    } else if (key == QLatin1String("Remark")) {
        line->Remark = text;
    }
}

void GoodsDetailTabs::PickComponent(int row)
{
    grid::GridModel& g = *m_grids[tabBom];
    // The file test stands last because it shows a message; a click on an audited bill or outside
    // the rows ends silently before it.
    if (!m_goods || Audited() || row < g.FixedRows() || row >= g.Rows() || RefuseFileBom())
        return;
    g.SetRow(row);
    QString result;
    if (!ShowPopEditor(&g, QStringLiteral("Code"), QStringLiteral("请选择商品"), result, 2))
        return;
    // Three outcomes of the picker: empty text clears the line, "Find" asks the owner through the
    // signal to offer a larger choice, and anything else is taken as a goods code.
    if (result.isEmpty()) {
        UpdateMtlToGrid(g, std::make_shared<clsMtl>(), row, false);
    } else if (result == QLatin1String("Find")) {
        emit BomPickRequested();
    } else if (!RefuseComponent(result, -1, QStringLiteral("请重新选择!"))) {
        clsMtlPtr goods = GetMtlFromDBByCode(result, 0, {}, QStringLiteral("Code"));
        if (!goods || goods->Code.isEmpty()) {
            ui::MsgBox(QStringLiteral("编码【") + result + QStringLiteral("】 的商品不存在！请重新选择!"), ui::vbExclamation);
        } else {
            goods->SetAmount(1);
            goods->ID = 0;
            UpdateMtlToGrid(g, goods, row, false);
        }
    }
    g.SetIsSelected(row, true);
}

bool GoodsDetailTabs::InsertMtlBom(const clsMtl& goods)
{
    grid::GridModel& g = *m_grids[tabBom];
    if (!m_goods || goods.Code.trimmed().isEmpty() || RefuseFileBom())
        return false;
    if (Audited()) {
        ui::MsgBox(QStringLiteral("已经审核不能再增加"));
        return false;
    }
    // Tested before AddItem, so a refused goods leaves no blank row. The new line has no row yet,
    // hence -1.
    if (RefuseComponent(goods.Code, -1, QStringLiteral("请重新选择!")))
        return false;
    // Works on a copy: quantity, ID and saved mark are set for the new line, and the caller's
    // goods stay as they were.
    auto line = goods.Clone();
    line->SetAmount(1);
    line->ID = 0;
    line->IsSaved = false;
    const int row = g.AddItem();
    return UpdateMtlToGrid(g, line, row, false);
}

void GoodsDetailTabs::BomButtonClick(cmdbars::ToolbarButton* button)
{
    grid::GridModel& g = *m_grids[tabBom];
    const QString key = button->Key();
    try {
        // The keys that change the bill are refused together for a goods file; moving, printing
        // and exporting stay possible.
        const bool changes = key == QLatin1String("Add") || key == QLatin1String("Delete") ||
                             key == QLatin1String("Audit") || key == QLatin1String("Import") ||
                             key == QLatin1String("Save");
        if (changes && RefuseFileBom())
            return;
        if (key == QLatin1String("Add")) {
            if (Audited()) {
                ui::MsgBox(QStringLiteral("已经审核不能再增加"));
                return;
            }
            if (!m_goods)
                return;
            auto line = std::make_shared<clsMtl>();
            line->SetAmount(1);
            UpdateMtlToGrid(g, line, g.AddItem(), false);
            g.SetRow(g.Rows() - 1);
        } else if (key == QLatin1String("Delete")) {
            if (Audited()) {
                ui::MsgBox(QStringLiteral("已经审核不能再删除"));
                return;
            }
            GridDelSelRows(&g, QString(), g.ColIndex(QStringLiteral("Code")));
        } else if (key == QLatin1String("Top") || key == QLatin1String("First")) {
            GridGotoPos(&g, QStringLiteral("first"));
        } else if (key == QLatin1String("Up")) {
            GridGotoPos(&g, QStringLiteral("pre"));
        } else if (key == QLatin1String("Down")) {
            GridGotoPos(&g, QStringLiteral("next"));
        } else if (key == QLatin1String("Bottom") || key == QLatin1String("Last")) {
            GridGotoPos(&g, QStringLiteral("bottom"));
        } else if (key == QLatin1String("PrintPreview")) {
            PrintPreview(0, 0);
        } else if (key == QLatin1String("Export")) {
            // The in/out tab has number 3 and no grid, so the index is held to 0 to 2.
            ProcExport(nullptr, m_grids[std::clamp(m_tabs->CurrTab(), 0, 2)], m_tabs->TabCaption(m_tabs->CurrTab()));
        } else if (key == QLatin1String("Audit")) {
            if (m_goods)
                Audit(m_goods->CheckFlag != 1 ? 1 : 0);
        } else if (key == QLatin1String("Import")) {
            // Components of the goods shown, as lines of its structure list.
            GridImportMtl(nullptr, &g, 154, QStringLiteral("SC_BOM"), m_goods ? m_goods->ID : 0);
        } else if (key == QLatin1String("Save")) {
            if (SaveBom())
                ui::MsgBox(QStringLiteral("已经成功保存！"), ui::vbExclamation);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrProp_ButtonClick"), key);
    }
}

void GoodsDetailTabs::BomMenuClick(cmdbars::ButtonMenu* menu)
{
    const QString key = menu->Key().toLower();
    if (key == QLatin1String("printset") || key == QLatin1String("rptdesign"))
        PrintPreview(1, 0);
}

bool GoodsDetailTabs::SaveBom()
{
    if (!m_goods) {
        ui::MsgBox(QStringLiteral("表格上方还未选择货品！"), ui::vbExclamation);
        return false;
    }
    if (RefuseFileBom())
        return false;
    grid::GridModel& g = *m_grids[tabBom];
    // An open cell is finished first, so its text passes BomValidate and is part of what is saved.
    // When the cell refuses its text, nothing is saved.
    if (g.IsEditing() && !g.FinishEdit())
        return false;
    const Result r = SaveBomGrid(g, *m_goods, LoginUser().UserName);
    if (!r) {
        // A failure without a reason ends without a message; the false result still keeps the
        // caller from reporting success.
        if (!r.reason.isEmpty())
            ui::MsgBox(r.reason, ui::vbExclamation);
        return false;
    }
    ShowAudit();
    return true;
}

// Kind 1 audits the bill, 0 takes the audit back. The right is checked first, then the goods and
// the database; the user name and the AuditSame setting go to StoreBomAudit, which decides.
void GoodsDetailTabs::Audit(int kind)
{
    if (m_msgID != 0 && IsOperDeniedMsg(m_msgID, 5))
        return;
    if (!m_goods || RefuseFileBom())
        return;
    const Result r = StoreBomAudit(*m_goods, kind, LoginUser().UserName, ParmSet().AuditSame);
    if (!r) {
        ui::MsgBox(r.reason, r.number == 1 ? ui::vbInformation : ui::vbExclamation);
    } else {
        ui::MsgBox(kind == 1 ? QStringLiteral("单据审核成功！") : QStringLiteral("单据反审核成功！"), ui::vbInformation);
    }
    // Runs after a refusal too, so the label, the button and the grid's lock match the flag
    // m_goods holds now.
    ShowAudit();
}

// Kind 1 opens the report's settings from the button's menu, kind 0 the preview; "direct" is
// passed on for kind 0 alone. The template is looked up before any query, so a missing file ends
// with a message and no work done.
void GoodsDetailTabs::PrintPreview(int kind, int direct)
{
    if (m_msgID != 0 && IsOperDeniedMsg(m_msgID, 7))
        return;
    try {
        // The company is the account set's; the rows come from the database shown.
        RptParms parms;
        if (!AddCompanyParms(parms, m_session.Db()))
            rt::Raise(rt::errDatabase, m_session.Db() ? m_session.Db()->LastError() : QString());
        db::Connection* c = Database();
        if (!c)
            return;
        const QString file = RptTemplatePath(QStringLiteral("仓库管理"), QFileInfo(m_rptName).completeBaseName());
        if (!QFileInfo::exists(file)) {
            ui::MsgBox(QStringLiteral("报表文件[") + file + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"),
                       ui::vbExclamation);
            return;
        }
        db::RecordsetPtr main, sub;
        if (m_goods && m_loadedGridType > 0) {
            main = c->OpenRecordset(QStringLiteral("Select * From Pub_CJB Where ID = ?"), {m_goods->ID});
            if (m_tabs->CurrTab() == tabBom)
                sub = c->OpenRecordset(QStringLiteral("Select * From SC_BOM Where ParentCode = ? Order By OrderNo, ID"),
                                       {m_goods->Code});
            // Away from the structure tab, or when the component query failed, the goods row
            // serves as the second recordset too. Without loaded goods both stay null.
            if (!sub)
                sub = c->OpenRecordset(QStringLiteral("Select * From Pub_CJB Where ID = ?"), {m_goods->ID});
        }
        frmPreview* p = frmPreview::instance();
        p->Init(kind == 1 ? 1 : 0, file, c->Source(), main, sub);
        if (kind == 0)
            p->SetDirectToPrint(direct);
        p->SetParms(parms);
        p->Show(forms::vbModal, ui::MainShell().OwnerWindow());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcPrintPreview"), m_rptName);
    }
}

void GoodsDetailTabs::PictureButtonClick(cmdbars::ToolbarButton* button)
{
    // Lower case because the button's key is "ReName" and the tests below are exact.
    const QString key = button->Key().toLower();
    // Pictures are filed under the goods' ID, so adding needs goods that are loaded and have one.
    // The other buttons act on the pictures in the list and need no such test.
    if (key == QLatin1String("add") && (!m_goods || m_goods->ID <= 0)) {
        ui::MsgBox(QStringLiteral("无主项目或者主属性，无法增加图片"));
        return;
    }
    // The pictures of a goods file are not kept.
    db::Connection* c = Database();
    if (!c || BrowsingFile())
        return;
    const QString table = QStringLiteral("Pub_CJImg");
    if (key == QLatin1String("add"))
        ListViewAddPic(*m_pictures, *c, table, m_goods->ID);
    else if (key == QLatin1String("rename"))
        ListViewReNamePic(*m_pictures, *c, table);
    else if (key == QLatin1String("delete"))
        ListViewDelPic(*m_pictures, *c, table);
    else if (key == QLatin1String("find") || key == QLatin1String("edit"))
        ListViewOpenPic(*m_pictures, *c, table);
}

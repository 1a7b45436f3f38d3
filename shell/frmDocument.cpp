/*
 * Runs the navigation window: a column of business-area tabs selects a page number, and that page
 * fills two function lists and one report list. A click on a function turns the digits of its item
 * key into a command number, which goes to an installed sink or to the global WinCmdMsg; reports
 * go straight to the report opener. Init must run before the window loads, because the mode it
 * sets decides whether the tabs or the given page fill the lists. Drag mode is one flag shared by
 * both function lists, and it also governs whether clicks run commands and whether icon positions
 * are saved.
 */
#include "shell/frmDocument.h"
#include "controls/ControlItems.h"
#include "controls/EditCmds.h"
#include "platform/runtime/Convert.h"
#include "controls/forms/frmPubRes.h"
#include "core/ErrorLog.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/System.h"
#include "core/ui/Language.h"
#include "core/ui/WinPos.h"
#include "lookup/DataHelp.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/listview/ListView.h"
#include "platform/listview/ListViewModel.h"
#include "platform/panes/Elastic.h"
#include "platform/panes/TabControl.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"
#include "shell/CmdRouter.h"
#include "shell/MainState.h"
#include "shell/NavCatalog.h"
#include "core/ui/ModuleWindows.h"
#include "shell/WorkspacePos.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Holds the one sink shared by all instances of the window. It starts empty, and an empty sink
// makes WinCmdMsg use the global function.
frmDocument::CommandSink& commandSink()
{
    static frmDocument::CommandSink sink;
    return sink;
}

constexpr int kDragModeId = 3;
const char16_t kTabCaptions[] = u"采购管理|销售管理|仓库管理|生产管理|现金银行|固定资产|经营分析|人事管理|工资管理|基本资料|系统维护";
// Runs parallel to kTabCaptions before Form_Load removes tabs, so an entry added to one needs its
// partner at the same place in the other. The numbers are attached to the tabs as data, because
// positions shift: once the first tab is gone, 销售管理 stands at position 0 but still means page 2.
const int kTabPages[] = {1, 2, 3, 4, 5, 6, 107, 7, 8, 108, 109};
const QRgb kUrlBlue = 0x0000FF; // &HFF0000 as a stored colour: blue
const QRgb kUrlRed = 0xFF0000;  // &HFF: red

// The business-area tabs as a column of buttons with their captions written
// across: every click goes through the tab model, which decides the switch.
class TabColumn : public QWidget {
public:
    explicit TabColumn(panes::TabModel* model, QWidget* parent = nullptr) : QWidget(parent), m_model(model)
    {
        setObjectName(QStringLiteral("TabMain"));
        m_box = new QVBoxLayout(this);
        m_box->setContentsMargins(2, 4, 2, 4);
        m_box->setSpacing(2);
        connect(model, &panes::TabModel::TabsChanged, this, &TabColumn::rebuild);
        connect(model, &panes::TabModel::TabChanged, this, &TabColumn::rebuild);
        connect(model, &panes::TabModel::CurrentChanged, this, &TabColumn::syncCurrent);
        connect(model, &panes::TabModel::StripChanged, this, &TabColumn::syncStrip);
        connect(model, &panes::TabModel::FontChanged, this, [this] { setFont(m_model->Font()); });
        rebuild();
    }

private:
    // Discards the buttons and makes a new set from the model. It runs whenever tabs are added,
    // removed or altered, which is what keeps the index captured by each click handler equal to
    // the position of its tab.
    void rebuild()
    {
        for (QToolButton* b : std::as_const(m_buttons))
            delete b;
        m_buttons.clear();
        // Deleting a widget takes it out of its layout, but a plain spacer has to be removed by
        // hand before it is deleted, or the layout would keep a dangling pointer. It is added
        // again after the last button so that the buttons stay packed at the top.
        if (m_stretch) {
            m_box->removeItem(m_stretch);
            delete m_stretch;
            m_stretch = nullptr;
        }
        for (int i = 0; i < m_model->Count(); ++i) {
            auto* b = new QToolButton(this);
            b->setText(m_model->TabCaption(i));
            b->setCheckable(true);
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            b->setMinimumHeight(34);
            b->setVisible(m_model->TabVisible(i));
            b->setEnabled(m_model->TabEnabled(i));
            if (ui::ImageList* images = m_model->ImageList(); images && m_model->TabPicture(i).isValid())
                b->setIcon(images->IconOrNull(m_model->TabPicture(i)));
            // A checkable button flips its own state on a click, whatever the model decides.
            // Syncing after ClickTab puts the check marks back on the model's current tab, for
            // instance when the clicked tab was already current and would otherwise appear
            // unchecked.
            connect(b, &QToolButton::clicked, this, [this, i] {
                m_model->ClickTab(i);
                syncCurrent();
            });
            m_box->addWidget(b);
            m_buttons.append(b);
        }
        m_stretch = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
        m_box->addItem(m_stretch);
        syncCurrent();
    }
    // With a current tab of -1 no index matches and every button ends up unchecked. setChecked
    // does not emit clicked, so this cannot feed back into the model.
    void syncCurrent()
    {
        for (int i = 0; i < m_buttons.size(); ++i)
            m_buttons[i]->setChecked(i == m_model->CurrTab());
    }
    // The tabs stand on the left, so the model's tab height is measured across the column and
    // becomes its width, converted from twips to pixels. A height of 0 or less leaves the previous
    // width in place.
    void syncStrip()
    {
        if (m_model->TabHeight() > 0)
            setFixedWidth(std::max(0, ui::ToPixels(m_model->TabHeight())));
    }
    panes::TabModel* m_model;
    QVBoxLayout* m_box;
    QList<QToolButton*> m_buttons;
    QSpacerItem* m_stretch = nullptr;
};

void SetUrlColour(QLabel* label, QRgb colour)
{
    QPalette p = label->palette();
    // QColor ignores the alpha part of a QRgb, so the two link constants, which have none, still
    // give opaque colours.
    p.setColor(QPalette::WindowText, QColor(colour));
    label->setPalette(p);
}

// Drag mode of a function list: the icons' own moving while it is on; off,
// a drag starts as a drag-and-drop, which the list refuses, so the icons stay.
void SetDragFlag(listview::ListViewModel* list, bool flag)
{
    list->SetOLEDragMode(flag ? listview::ccOLEDragManual : listview::ccOLEDragAutomatic);
}

} // namespace

// Reads the leading ASCII digits and stops at the first other character: "1703K" gives 1703. A key
// without leading digits gives 0 because the empty text fails to convert, and "3000000000K" gives
// 0 because the value exceeds an int. The test against 128 is needed because isDigit also accepts
// digits of other scripts.
int CmdIdOfKey(const QString& key)
{
    int i = 0;
    while (i < key.size() && key.at(i).isDigit() && key.at(i).unicode() < 128)
        ++i;
    bool ok = false;
    const qlonglong v = key.left(std::min(i, 10)).toLongLong(&ok);
    return ok && v <= std::numeric_limits<int>::max() ? int(v) : 0;
}

// Hands back the sink that was installed before, so a caller can put it back afterwards. Passing
// an empty sink returns commands to the global WinCmdMsg.
frmDocument::CommandSink frmDocument::SetCommandSink(CommandSink sink)
{
    CommandSink before = std::move(commandSink());
    commandSink() = std::move(sink);
    return before;
}

frmDocument::frmDocument(QWidget* parent) : forms::Form(QStringLiteral("frmDocument"), parent)
{
    SetCaption(QStringLiteral("导航窗口"));
    BuildControls();
    connect(this, &forms::Form::LoadEvent, this, &frmDocument::Form_Load);
    connect(this, &forms::Form::QueryUnload, this, &frmDocument::Form_QueryUnload);
    connect(this, &forms::Form::UnloadEvent, this, &frmDocument::Form_Unload);
}

frmDocument::~frmDocument() = default;

void frmDocument::BuildControls()
{
    m_tabs = new panes::TabModel(this);
    m_tabs->SetTabsPosition(panes::tabsLeft);
    m_tabs->SetCaption(QString::fromUtf16(kTabCaptions));
    m_imgTab = new ui::ImageList(QStringLiteral("imgTab"), QSize(16, 16));
    m_imgTab->Add(frmPubRes::CommandIcon(1206));
    m_tabs->SetImageList(m_imgTab);
    for (int i = 0; i < m_tabs->Count() && i < int(std::size(kTabPages)); ++i) {
        m_tabs->SetTabData(i, QString::number(kTabPages[i]));
        m_tabs->SetTabPicture(i, 1);
    }
    // Connected while building, so that the tab selection made in Form_Load already reaches
    // TabMain_Switch and fills the lists.
    connect(m_tabs, &panes::TabModel::Switch, this, &frmDocument::TabMain_Switch);

    m_nav = new listview::ListViewModel(this);
    m_rel = new listview::ListViewModel(this);
    m_rpt = new listview::ListViewModel(this);
    // The two function lists share their handlers because their keys are both command numbers. The
    // report list is wired separately below, since its keys go to the report opener.
    for (listview::ListViewModel* l : {m_nav, m_rel}) {
        l->SetView(listview::lvwIcon);
        l->SetLabelEdit(listview::lvwManual);
        connect(l, &listview::ListViewModel::ItemClick, this, &frmDocument::lst_ItemClick);
        connect(l, &listview::ListViewModel::DblClick, this, &frmDocument::lst_DblClick);
        // Clearing the allowed effects is the refusal that SetDragFlag relies on: with drag mode
        // off a drag still starts, but it can drop nowhere.
        connect(l, &listview::ListViewModel::OLEStartDrag, this,
                [](QMimeData*, int& allowedEffects) { allowedEffects = 0; });
        connect(l, &listview::ListViewModel::MouseMove, this, [l](int button, int shift, double x, double y) {
            rt::PassOver([&] { SetListViewCursor(l, button, shift, x, y); });
        });
    }
    connect(m_nav, &listview::ListViewModel::MouseDown, this, [this](int button, int, double, double) {
        if (button == ui::vbRightButton)
            ShowPopupMenu(0);
    });
    m_imgRpt = new ui::ImageList(QStringLiteral("imgRpt"), QSize(16, 16));
    m_imgRpt->Add(frmPubRes::CommandIcon(1309));
    m_imgRpt->Add(frmPubRes::CommandIcon(1305));
    m_rpt->SetView(listview::lvwReport);
    m_rpt->SetLabelEdit(listview::lvwManual);
    m_rpt->SetIcons(m_imgRpt);
    m_rpt->SetSmallIcons(m_imgRpt);
    m_rpt->ColumnHeaders().Add(0, QStringLiteral("Name"), QStringLiteral("报表名称"), 3000);
    connect(m_rpt, &listview::ListViewModel::ItemClick, this, &frmDocument::lstRpt_ItemClick);
    connect(m_rpt, &listview::ListViewModel::MouseMove, this, [this](int button, int shift, double x, double y) {
        rt::PassOver([&] { SetListViewCursor(m_rpt, button, shift, x, y); });
    });

    m_bars = new cmdbars::CommandBars(this);
    connect(m_bars, &cmdbars::CommandBars::Update, this, &frmDocument::CmdBars_Update);
    connect(m_bars, &cmdbars::CommandBars::Execute, this, &frmDocument::CmdBars_Execute);

    // Banner.
    auto* banner = new QFrame(this);
    banner->setObjectName(QStringLiteral("picBanner"));
    banner->setAutoFillBackground(true);
    QPalette bp = banner->palette();
    bp.setColor(QPalette::Window, QColor(0xe8f0fb));
    banner->setPalette(bp);
    auto* bl = new QHBoxLayout(banner);
    bl->setContentsMargins(10, 6, 14, 6);
    m_image = new QLabel(banner);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setPixmap(frmPubRes::CommandIcon(1238).pixmap(40, 40));
    // A QLabel reports mouse movement without a pressed button only when tracking is on. The event
    // filter uses movement over this image to turn the link blue again.
    m_image->setMouseTracking(true);
    m_image->installEventFilter(this);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_title = new QLabel(banner);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont tf = m_title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.5);
    tf.setBold(true);
    m_title->setFont(tf);
    m_slogan = new QLabel(banner);
    m_slogan->setObjectName(QStringLiteral("lblSlogan"));
    // Both labels stay hidden while they have no text; Form_Load fills them and then shows them.
    m_title->hide();
    m_slogan->hide();
    texts->addWidget(m_title);
    texts->addWidget(m_slogan);
    m_url = new QLabel(QStringLiteral("关于我们"), banner);
    m_url->setObjectName(QStringLiteral("lblUrl"));
    m_url->setCursor(Qt::PointingHandCursor);
    m_url->installEventFilter(this);
    SetUrlColour(m_url, kUrlBlue);
    bl->addWidget(m_image);
    bl->addLayout(texts, 1);
    bl->addWidget(m_url, 0, Qt::AlignRight | Qt::AlignBottom);

    // The elastic layout: the tab column, the two function lists, the reports.
    m_elc = new panes::ElasticModel(this);
    m_elc->SetGridCols(3);
    m_elc->SetColWidth(0, 1800);
    m_elc->SetFixed(panes::elcColWidth, 0, true);
    m_elc->SetColWidth(1, 9000);
    m_elc->SetColWidth(2, 3600);
    m_elc->SetFixed(panes::elcColWidth, 2, true);
    auto* elc = new panes::Elastic(m_elc, this);
    elc->setObjectName(QStringLiteral("elcMain"));
    auto* tabView = new TabColumn(m_tabs);
    elc->SetCellWidget(0, 0, tabView);

    auto* lists = new QWidget;
    auto* ll = new QVBoxLayout(lists);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(4);
    auto* navView = new listview::ListView(m_nav);
    navView->setObjectName(QStringLiteral("lstNav"));
    auto* relView = new listview::ListView(m_rel);
    relView->setObjectName(QStringLiteral("lstRelFunc"));
    auto* relCaption = new QLabel(QStringLiteral("相关功能"));
    relCaption->setObjectName(QStringLiteral("lblRelFunc"));
    ll->addWidget(navView, 3);
    ll->addWidget(relCaption);
    ll->addWidget(relView, 2);
    elc->SetCellWidget(0, 1, lists);

    auto* reports = new QWidget;
    auto* rl = new QVBoxLayout(reports);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(4);
    auto* rptCaption = new QLabel(QStringLiteral("相关报表"));
    rptCaption->setObjectName(QStringLiteral("lblRpt"));
    auto* rptView = new listview::ListView(m_rpt);
    rptView->setObjectName(QStringLiteral("lstRpt"));
    rl->addWidget(rptCaption);
    rl->addWidget(rptView, 1);
    elc->SetCellWidget(0, 2, reports);
    connect(m_elc, &panes::ElasticModel::Layout, this, [this] { elcMain_Layout(true); });

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(banner);
    root->addWidget(elc, 1);
}

// Gives the page number stored with the tab, so a tab carrying "107" yields 107 wherever it now
// stands. A position outside the strip, including -1, yields 0.
int frmDocument::PageOfTab(int tab) const
{
    if (tab < 0 || tab >= m_tabs->Count())
        return 0;
    return int(rt::Val(m_tabs->TabData(tab).toString()));
}

// Has an effect only before the window is loaded; later calls are ignored. With lngHideNav equal
// to 1, lngPage is the page shown for good and the tab column is folded away. With other values
// the tab chosen during loading replaces lngPage.
void frmDocument::Init(int lngPage, int lngHideNav)
{
    if (IsLoaded())
        return;
    mcurPage = lngPage;
    mlngHideNav = lngHideNav;
}

// The leading :: in the fallback matters: without it the name would resolve to this method and
// call itself without end.
void frmDocument::WinCmdMsg(int iMsgID, const QString& wParam, const QString& lParam)
{
    if (commandSink())
        commandSink()(iMsgID, wParam, lParam);
    else
        ::WinCmdMsg(iMsgID, wParam, lParam);
}

// Selecting the tab fills the lists through TabMain_Switch, so the strip is trimmed and the lists
// get their tags and icons before that selection. The final layout call comes last, once the form
// position has been restored.
void frmDocument::Form_Load()
{
    // The product's tailoring of the strip: "采购管理", "人事管理" and
    // "工资管理" go (positions 0, 6 and 6 in turn), eight tabs stay.
    rt::PassOver([&] {
        m_tabs->RemoveTab(0);
        m_tabs->RemoveTab(6);
        m_tabs->RemoveTab(6);
        InitDocTabs(m_tabs);
    });
    m_nav->SetTag(QStringLiteral("ListViewPos"));
    m_rel->SetTag(QStringLiteral("ListRelViewPos"));
    m_nav->SetIcons(&frmPubRes::imgListSamll());
    m_rel->SetIcons(&frmPubRes::imgListSamll());
    // Clears the selection first, so that choosing the stored tab counts as a change even if it is
    // already current. TabMain_Switch ignores the step to -1, and the next step then arrives with
    // an old tab of -1, which loads the lists without saving any icon positions.
    rt::PassOver([&] { m_tabs->SetCurrTab(-1); });
    rt::PassOver([&] {
        int tab = int(rt::Val(GetRegSetting(QStringLiteral("CurTab"), 0).toString()));
        if (tab < 0 || tab >= m_tabs->Count())
            tab = 0; // a position the strip no longer has: the first tab
        m_tabs->SetCurrTab(tab);
    });
    SetDragFlag(m_nav, false);
    SetDragFlag(m_rel, false);
    mbCanDrag = false;
    // In this mode TabMain_Switch returns before loading anything, so the lists are filled here
    // from the page given to Init.
    if (mlngHideNav == 1) {
        LoadNavFuncList(m_nav, mcurPage);
        LoadRelFuncList(m_rel, mcurPage);
        LoadRptList(*m_rpt, mcurPage);
    }
    QFont f = m_url->font();
    f.setUnderline(true);
    m_url->setFont(f);
    // The address travels with the label as a property; eventFilter reads it back when the link is
    // pressed.
    m_url->setProperty("Tag", SysIni().URL);
    m_title->setText(rt::App().Title);
    m_slogan->setText(QStringLiteral("采购、销售、库存、往来与资金，一处管好"));
    m_title->show();
    m_slogan->show();
    setWindowIcon(QApplication::windowIcon());
    SetCaption(QStringLiteral("导航窗口"));
    rt::PassOver([&] { LoadFormPos(this); });
    rt::PassOver([&] {
        // The language entry is looked up under a name joined from three parts,
        // "NavfrmDocumentTabMain" for this form, so renaming the form changes the key.
        SetFormLanguage(m_tabs, QStringLiteral("Nav") + Name() + QStringLiteral("TabMain"), Caption());
    });
    elcMain_Layout(true);
}

// Leaves cancel untouched, so this handler does not refuse a switch. It does nothing when the tab
// is unchanged, when the selection is cleared, or when the window shows one fixed page.
void frmDocument::TabMain_Switch(int oldTab, int newTab, bool& cancel)
{
    Q_UNUSED(cancel);
    if (oldTab == newTab || newTab == -1 || mlngHideNav == 1)
        return;
    // Icons can be moved by the user only in drag mode, so positions are saved only then. They go
    // under the page being left, and this must happen before the lists are reloaded, or the new
    // page's layout would be stored under the old number.
    if (oldTab != -1 && mbCanDrag) {
        const int oldPage = PageOfTab(oldTab);
        SaveListViewPos(*m_nav, oldPage);
        SaveListViewPos(*m_rel, oldPage);
    }
    mcurPage = PageOfTab(newTab);
    LoadRptList(*m_rpt, mcurPage);
    LoadListViewPos(*m_nav, mcurPage);
    LoadListViewPos(*m_rel, mcurPage);
    rt::PassOver([&] {
        // Entry 1704K is dropped only together with 1703K; a page that has 1704K alone keeps it.
        // This follows the loading of the lists because each switch fills them afresh.
        if (IsExistListItem(QStringLiteral("1703K"), *m_nav)) {
            m_nav->ListItems().Remove(QStringLiteral("1703K"));
            if (m_nav->ListItems().Exists(QStringLiteral("1704K")))
                m_nav->ListItems().Remove(QStringLiteral("1704K"));
        }
    });
}

namespace {

// The windows of the program on screen now.
QList<QWidget*> ShownWindows()
{
    // Popups and tooltips are left out so that lst_ItemClick does not mistake a passing menu or
    // hint for the window a command opened.
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            out << w;
    return out;
}

// Raises the window over the others and gives it the keyboard.
void BringToFront(QWidget* w)
{
    // Null is accepted, and a hidden window is left alone, so callers may pass a window that was
    // closed in the meantime without it being activated.
    if (!w || !w->isVisible())
        return;
    w->raise();
    w->activateWindow();
}

} // namespace

// Runs the command of the clicked item, then finds the window it produced by comparing the visible
// windows before and after. In drag mode a click does nothing here, so icons can be moved without
// starting their commands.
void frmDocument::lst_ItemClick(const listview::ListItem& item)
{
    if (item.IsNothing() || mbCanDrag)
        return;
    const QList<QWidget*> before = ShownWindows();
    // The command may destroy this window while it runs. The guarded pointer reveals that, and no
    // member may be used after the call until it has been tested.
    QPointer<frmDocument> alive(this);
    WinCmdMsg(CmdIdOfKey(item.Key()), QString(), QString());
    if (!alive)
        return;
    // The window the command opened; else the one it brought up, when that
    // is not the main window.
    QWidget* opened = nullptr;
    const QList<QWidget*> after = ShownWindows();
    // Walks the list backwards, so if a command opens several windows the last one listed is
    // taken: with M before and M, A, B after, B is chosen. The main window is excluded even if it
    // has only just become visible.
    for (auto it = after.crbegin(); it != after.crend() && !opened; ++it)
        if (!before.contains(*it) && *it != window())
            opened = *it;
    if (!opened)
        if (QWidget* active = QApplication::activeWindow(); active && active != window() && active->isVisible())
            opened = active;
    // Stored even when null, so that a command which opened nothing also clears the window
    // remembered from an earlier click.
    m_openedByClick = opened;
    BringToFront(opened);
}

// The first click of the pair has already run the command through lst_ItemClick, so nothing is
// started again here. The raise waits for the event loop through a zero timer, after the current
// mouse event has been handled. The window is also the timer's context object, so the call is
// dropped if it is destroyed first.
void frmDocument::lst_DblClick()
{
    // The second click went to the main window, which the desktop raised
    // over the window the first one opened.
    if (QPointer<QWidget> w = m_openedByClick)
        QTimer::singleShot(0, w, [w] { BringToFront(w); });
}

// Unlike the function lists, this one responds to clicks in drag mode too, because that mode
// covers only those two lists.
void frmDocument::lstRpt_ItemClick(const listview::ListItem& item)
{
    if (item.IsNothing())
        return;
    Openers().ShowReport(CmdIdOfKey(item.Key()), true);
}

// Type 0 offers the drag mode entry; another type would show a bar without entries. The check mark
// and the effect of the entry come from CmdBars_Update and CmdBars_Execute, which recognise it by
// kDragModeId. A standard exception is recorded in the error log and goes no further.
void frmDocument::ShowPopupMenu(int lType)
{
    try {
        cmdbars::CommandBar* bar = m_bars->Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        if (lType == 0) {
            cmdbars::CommandBarControl* c =
                bar->Controls().Add(cmdbars::ControlButton, kDragModeId, QStringLiteral("设置为拖动模式"), 0, false);
            c->SetBeginGroup(true);
        }
        bar->ShowPopup(QCursor::pos());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlPublic", QStringLiteral("ShowPopupMenu"));
    }
}

// Changes the flag and both lists together. They must agree, since lst_ItemClick and
// TabMain_Switch test the flag while the lists act on their own drag setting.
void frmDocument::SetDragMode(bool on)
{
    mbCanDrag = on;
    SetDragFlag(m_nav, mbCanDrag);
    SetDragFlag(m_rel, mbCanDrag);
}

void frmDocument::CmdBars_Update(cmdbars::CommandBarControl* control)
{
    if (control && control->Id() == kDragModeId)
        control->SetChecked(mbCanDrag);
}

void frmDocument::CmdBars_Execute(cmdbars::CommandBarControl* control)
{
    if (control && control->Id() == kDragModeId)
        SetDragMode(!mbCanDrag);
}

// Copies the width of the first column to the tab height, which TabColumn turns into its own
// width. The copy comes before the folding, so the strip takes the width the column had until
// then. Folding itself may cause another layout, and the IsCollapsed test stops the width from
// being set again.
void frmDocument::elcMain_Layout(bool plain)
{
    rt::PassOver([&] {
        m_tabs->SetTabHeight(m_elc->ColWidth(0));
        if (plain && mlngHideNav == 1 && !m_elc->IsCollapsed(panes::elcColWidth, 0))
            m_elc->SetColWidth(0, 0);
    });
}

// Colours the link and opens its address on a press, then passes every event on to the base class,
// so the labels still handle them as usual.
bool frmDocument::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_url) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
            SetUrlColour(m_url, kUrlRed);
        else if (event->type() == QEvent::MouseButtonPress)
            rt::PassOver([&] { GoWebURL(m_url->property("Tag").toString()); });
    } else if (watched == m_image && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)) {
        SetUrlColour(m_url, kUrlBlue);
    }
    return forms::Form::eventFilter(watched, event);
}

// Refuses to close on its own: the main window has to set gblnMainClosing before this window is
// unloaded, otherwise the user gets a message and the unload is cancelled.
void frmDocument::Form_QueryUnload(int& cancel, int unloadMode)
{
    Q_UNUSED(unloadMode);
    if (!gblnMainClosing) {
        ui::MsgBox(QStringLiteral("主窗体还未关闭，工作台不能关闭!"), ui::vbExclamation, rt::App().Title);
        cancel = 1;
    }
}

void frmDocument::Form_Unload(int& cancel)
{
    // An unload that was already cancelled leaves the window open, so nothing is stored for it.
    if (cancel)
        return;
    // Stores a position in the shortened strip, not a page number. Form_Load therefore reads it
    // only after removing the same tabs, and checks it against the remaining count.
    rt::PassOver([&] { SaveRegSetting(QStringLiteral("CurTab"), m_tabs->CurrTab()); });
    rt::PassOver([&] { SaveFormPos(this); });
}

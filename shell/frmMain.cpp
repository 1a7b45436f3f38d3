/*
 * Builds and runs the program's main window: caption, command bars, status bar with progress
 * display, child window handling, two timers and the closing sequence. The constructor puts
 * everything together and then listens to the current Session, whose signals refresh the panels
 * and caption and start or stop the login check. Menus and toolbar come from rows of the system
 * database, and a rule table decides which commands are enabled on each update. The global flag
 * gblnMainClosing must be true while the workspace is unloaded, so the closing paths here set it
 * first and put it back when a window refuses.
 */
#include "shell/frmMain.h"
#include "accounts/LoginLog.h"
#include "accounts/OpenSet.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/ui/Language.h"
#include "core/System.h"
#include "lookup/DataHelp.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/CommandBarsView.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/IconTheme.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Twips.h"
#include "core/ui/WinPos.h"
#include "shell/MainState.h"
#include "shell/MenuIconTable.h"
#include "core/ui/ModuleWindows.h"
#include "shell/Skin.h"
#include "shell/frmDocument.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

// The one main window. The constructor sets it and the destructor clears it, so exists() and
// instance() follow the real lifetime of the object.
static frmMain* theMain = nullptr;

namespace {
// How often the single-login check runs.
constexpr int LoginCheckMs = 60 * 1000;
// The reminder timer ticks once a minute.
constexpr int ReminderTickMs = 60 * 1000;
// The panels of the status bar, their design widths in twips.
constexpr int PanelTwips[7] = {2540, 8820, 2540, 2646, 7056, 882, 882};

// Reads the login user at the moment of the call. The panel does not follow later changes by
// itself, which is why UserChanged and ShowSetInfo set the text again.
QString UserPanelText() { return QStringLiteral("当前用户：") + LoginUser().UserName; }

// The support line of panel 2 from the contact values of SysInfo.ini.
QString SupportLine()
{
    // Blank values leave no gap: with only a telephone number there is one part and no separator,
    // and with neither value the panel text is empty.
    QStringList parts;
    if (!SysIni().TelePhone.trimmed().isEmpty())
        parts << QStringLiteral("技术支持电话：") + SysIni().TelePhone.trimmed();
    if (!SysIni().QQ.trimmed().isEmpty())
        parts << QStringLiteral("QQ：") + SysIni().QQ.trimmed();
    return parts.join(QStringLiteral("    "));
}
} // namespace

// Creates the window on first use. Callers that must not bring it into being ask exists() first.
frmMain* frmMain::instance()
{
    if (!theMain)
        theMain = new frmMain();
    return theMain;
}

bool frmMain::exists() { return theMain != nullptr; }

// Does nothing when there is no window. The destructor resets theMain, so a later instance()
// builds a fresh one.
void frmMain::destroy() { delete theMain; }

QString frmMain::MainCaption(const QString& setName)
{
    const rt::AppInfo& a = rt::App();
    // Minor and revision are joined without a separator: major 3, minor 2, revision 5 gives
    // "V3.25", and revision 15 would give "V3.215".
    const QString head = a.Title + QStringLiteral("V") + QString::number(a.Major) + QLatin1Char('.') + QString::number(a.Minor) +
                         QString::number(a.Revision);
    // The test is for a null text, not an empty one. QString() gives the head with a trailing
    // space, while an empty but non-null set name still gets the underscore.
    return setName.isNull() ? head + QLatin1Char(' ') : head + QLatin1Char('_') + setName;
}

frmMain::frmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    // Set here as well as in instance(), because code called further down in this constructor may
    // ask for the main window. Without it that call would find null and construct a second window.
    theMain = this;
    // 1. the skin; 2. the place saved at the last close, else maximised over
    // a normal place of 10000 by 7000 twips.
    InitSkin(this);
    // These values stay in force for whatever LoadWindowPlace does not fill in. Positions and
    // sizes are in twips and are converted just before use.
    WindowPlace place{forms::vbMaximized, 1000, 1000, 10000, 7000};
    LoadWindowPlace(objectName(), &place);
    // A stored place under 500 twips in either direction would give a window too small to use, so
    // the whole place is replaced, state included.
    if (place.width < 500 || place.height < 500)
        place = WindowPlace{forms::vbMaximized, 1000, 1000, 10000, 7000};
    move(ui::ToPixels(place.left), ui::ToPixels(place.top));
    resize(ui::SizeFromTwips(place.width, place.height));
    // Maximising comes after move and resize, so the window has a normal place to return to when
    // the user restores it.
    if (place.state == forms::vbMaximized)
        setWindowState(Qt::WindowMaximized);
    // 5, 6. the caption and the program's icon.
    setWindowTitle(MainCaption(QString()));
    if (!QApplication::windowIcon().isNull())
        setWindowIcon(QApplication::windowIcon());

    // The client area: the workspace comes here once a set is open.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("MDIClient"));
    auto* clientLayout = new QVBoxLayout(m_client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(m_client);

    // The status bar: seven panels, the progress bar over panel 2 while shown.
    for (int i = 0; i < 7; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("sbStatusBarPanel%1").arg(i + 1));
        // The design width is only a minimum and is capped at 220 pixels, so that the wide panels
        // do not force a large minimum width on the whole window.
        label->setMinimumWidth(qMin(ui::ToPixels(PanelTwips[i]), 220));
        m_panels << label;
    }
    // m_panels counts from 0, while the object names and PanelText count from 1: index 0 is the
    // status line, 1 support, 2 mode, 3 database, 4 user.
    m_panels[0]->setText(QStringLiteral("就绪..."));
    m_panels[5]->setText(QStringLiteral("NUM"));
    m_panels[6]->setText(QStringLiteral("SCRL"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pgbProgress"));
    m_progress->setRange(0, 100);
    m_progress->setVisible(false);
    statusBar()->setObjectName(QStringLiteral("sbStatusBar"));
    statusBar()->addWidget(m_panels[0]);
    // The progress bar and the support line have the same stretch and stand side by side in the
    // layout. One of them is hidden at a time, so they seem to share one place.
    statusBar()->addWidget(m_progress, 2);
    statusBar()->addWidget(m_panels[1], 2);
    for (int i = 2; i < 7; ++i)
        statusBar()->addPermanentWidget(m_panels[i], i == 4 ? 1 : 0);

    // Both timers are only prepared here. The login check starts when a set is opened, the
    // reminder timer through StartReminderTimer.
    m_loginTimer = new QTimer(this);
    m_loginTimer->setInterval(LoginCheckMs);
    connect(m_loginTimer, &QTimer::timeout, this, &frmMain::CheckLoginNow);
    m_timUpdate = new QTimer(this);
    m_timUpdate->setObjectName(QStringLiteral("timUpdate"));
    m_timUpdate->setInterval(ReminderTickMs);
    connect(m_timUpdate, &QTimer::timeout, this, &frmMain::timUpdate_Timer);

    // 3, 4, 7. the command bars from their definitions, adjusted.
    BuildBars();
    // 8. the support line and the user.
    m_panels[1]->setText(SupportLine());
    m_panels[4]->setText(UserPanelText());

    ui::Ui().SetOwner(this);
    // The shell that was installed before is kept, so the destructor can put it back.
    m_previousShell = ui::InstallShell(this);
    Session& session = CurrentSession();
    // The window is the context object of these connections, so Qt drops them when it is destroyed
    // and the longer-lived session never calls into a deleted window.
    connect(&session, &Session::SetOpened, this, [this] {
        ShowSetInfo();
        StartLoginTimer();
    });
    connect(&session, &Session::SetClosed, this, [this] {
        StopLoginTimer();
        // Work under way (the account-set list) keeps its progress line.
        const QString working = ProgressVisible() ? StatusText() : QString();
        ShowSetInfo();
        if (!working.isEmpty())
            m_panels[0]->setText(working);
    });
    connect(&session, &Session::SetNameChanged, this, [this] {
        // With no set open the caption stays the plain one, so a name change is ignored until
        // ShowSetInfo runs for an opened set.
        if (gDbAdo())
            setWindowTitle(MainCaption(CurrentSession().DisplayName()));
    });
    connect(&session, &Session::UserChanged, this, [this] {
        if (gDbAdo())
            m_panels[4]->setText(UserPanelText());
    });
}

frmMain::~frmMain()
{
    // The view was built on the raw pointer of m_bars, so it goes first, while the bars still
    // exist.
    m_view.reset();
    if (m_doc) {
        // The workspace refuses to close while this flag is false. It is reset below so that a
        // main window created later starts with the normal state.
        gblnMainClosing = true; // the workspace closes with the window
        delete m_doc.data();
    }
    gblnMainClosing = false;
    // Owner and shell are given back only if they are still this window. Another one installed in
    // the meantime is left alone.
    if (ui::Ui().Owner() == this)
        ui::Ui().SetOwner(nullptr);
    if (&ui::MainShell() == this)
        ui::InstallShell(m_previousShell);
    theMain = nullptr;
}

// Reads all rows once into a flat list and then builds the tree of each bar in memory. An empty
// result, whether from a closed database, no rows or an error, makes BuildBars turn to the shipped
// database.
QList<cmdbars::BarDef> frmMain::LoadBarDefs(db::Connection* sys)
{
    QList<cmdbars::BarDef> bars;
    if (!sys || !sys->IsOpen())
        return bars;
    try {
        db::RecordsetPtr rs = sys->OpenRecordset(QStringLiteral(
            "Select ItemNo, BarID, ParentNo, CmdID, Caption, CmdKey, Category, BeginGroup, IsPopup From CmdBarItem "
            "Order By BarID, ParentNo, OrderNo, ItemNo"));
        if (!rs)
            return bars;
        // Keeps the link numbers next to the definition: parent holds the ItemNo of the entry
        // above within the same bar, and 0 marks an entry directly on the bar.
        struct Row {
            int item, bar, parent;
            cmdbars::ControlDef def;
        };
        std::vector<Row> rows;
        for (; !rs->Eof(); rs->MoveNext()) {
            Row r;
            r.item = rs->Value(QStringLiteral("ItemNo")).toInt();
            r.bar = rs->Value(QStringLiteral("BarID")).toInt();
            r.parent = rs->Value(QStringLiteral("ParentNo")).toInt();
            r.def.type = rs->Value(QStringLiteral("IsPopup")).toInt() == 1 ? cmdbars::ControlPopup : cmdbars::ControlButton;
            r.def.id = rs->Value(QStringLiteral("CmdID")).toInt();
            r.def.caption = rs->Text(QStringLiteral("Caption"));
            r.def.toolTip = rs->Text(QStringLiteral("CmdKey"));
            r.def.category = rs->Text(QStringLiteral("Category"));
            r.def.beginGroup = rs->Value(QStringLiteral("BeginGroup")).toInt() == 1;
            rows.push_back(std::move(r));
        }
        // A control's entries, in their order, built from the deepest up.
        std::function<cmdbars::ControlDef(const Row&, int)> build = [&](const Row& row, int depth) {
            cmdbars::ControlDef def = row.def;
            if (def.type != cmdbars::ControlButton && depth < 8)
                for (const Row& child : rows)
                    if (child.bar == row.bar && child.parent == row.item && child.item != row.item)
                        def.controls << build(child, depth + 1);
            return def;
        };
        // The menu bar is put in first, and InitMenuTheme and InitToolBarTherme rely on that by
        // taking the bars by position, 1 and 2. Rows of other bar numbers are not used.
        for (int barId : {int(IDR_MENUBAR), int(IDR_STANDARD)}) {
            cmdbars::BarDef bar;
            bar.barId = barId;
            bar.menuBar = barId == IDR_MENUBAR;
            bar.title = bar.menuBar ? QStringLiteral("Menu Bar") : QStringLiteral("标准");
            for (const Row& row : rows)
                if (row.bar == barId && row.parent == 0)
                    bar.controls << build(row, 0);
            if (!bar.controls.isEmpty())
                bars << bar;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("frmMain", QStringLiteral("LoadBarDefs"));
        // A half-read set of bars is thrown away, so the caller sees the empty list and can fall
        // back.
        bars.clear();
    }
    return bars;
}

// Maps a command identifier to its rule word for CmdBars_Update. If a command appears in several
// rows, the last one read replaces the earlier ones.
QHash<int, QString> frmMain::LoadBarRules(db::Connection* sys)
{
    QHash<int, QString> rules;
    if (!sys || !sys->IsOpen())
        return rules;
    try {
        db::RecordsetPtr rs = sys->OpenRecordset(QStringLiteral("Select CmdID, Rule From CmdBarState"));
        for (; rs && !rs->Eof(); rs->MoveNext())
            rules.insert(rs->Value(QStringLiteral("CmdID")).toInt(), rs->Text(QStringLiteral("Rule")).trimmed());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("frmMain", QStringLiteral("LoadBarRules"));
        rules.clear();
    }
    return rules;
}

// The order matters: icons and definitions first, then the signal handlers and the window list,
// then the run-time changes to the menus, then the translation, and the view last, over bars that
// are already complete.
void frmMain::BuildBars()
{
    m_bars = std::make_unique<cmdbars::CommandBars>();
    m_icons = std::make_unique<ui::ImageList>(QStringLiteral("imlMenuIcons"));
    for (const menuicons::Entry& e : menuicons::kTable) {
        const QString key = QString::number(e.id);
        // Pictures are keyed by the command identifier as text. The first entry for a command
        // wins, so neither a repeated table entry nor a module's icon replaces it.
        if (!m_icons->HasKey(key))
            m_icons->Add(ui::ThemeIcon(QString::fromLatin1(e.icon)), key);
    }
    // The pictures of the commands the modules add.
    for (const int id : InstalledCommands().Ids()) {
        const CommandTable::Entry* e = InstalledCommands().Find(id);
        if (e && !e->icon.isEmpty() && !m_icons->HasKey(QString::number(id)))
            m_icons->Add(ui::ThemeIcon(e->icon), QString::number(id));
    }
    m_bars->SetIcons(m_icons.get());
    // The definitions: the system database of the run, else the one of the
    // program folder.
    QList<cmdbars::BarDef> defs = LoadBarDefs(gDbSys());
    m_barRules = LoadBarRules(gDbSys());
    if (defs.isEmpty()) {
        if (const std::unique_ptr<db::Connection> shipped = OpenShippedSysDb()) {
            defs = LoadBarDefs(shipped.get());
            // The rules are read again from the same database as the definitions, so the two
            // belong together. If that database cannot be opened either, the window has no bars.
            m_barRules = LoadBarRules(shipped.get());
        }
    }
    for (const cmdbars::BarDef& def : defs)
        m_bars->Add(def);
    connect(m_bars.get(), &cmdbars::CommandBars::Execute, this, &frmMain::CmdBars_Execute);
    connect(m_bars.get(), &cmdbars::CommandBars::Update, this, &frmMain::CmdBars_Update);
    // The client area keeps the status bar free below it.
    connect(m_bars.get(), &cmdbars::CommandBars::GetClientBordersWidth, this, [this](int&, int&, int&, int& bottom) {
        if (StatusBarShown())
            bottom = statusBar()->height();
    });
    // The list is made anew at each request. Every entry holds a QPointer rather than the bare
    // pointer, because the window may be closed between the showing of the list and the click.
    m_bars->SetListProvider(cmdbars::WindowListId, [this] {
        QList<cmdbars::ListEntry> entries;
        for (forms::Form* f : ChildWindows()) {
            QPointer<forms::Form> w(f);
            cmdbars::ListEntry e;
            e.caption = f->Caption();
            e.checked = f == ActiveChild();
            e.activate = [w] {
                if (w) {
                    w->raise();
                    w->activateWindow();
                }
            };
            entries << e;
        }
        return entries;
    });
    InitMenuTheme(*m_bars);
    InitToolBarTherme(*m_bars, 2);
    // 9. the captions of the interface language.
    m_bars->setObjectName(QStringLiteral("CmdBars"));
    try {
        // This comes after InitMenuTheme, so the entries added there are already present when the
        // captions are set.
        SetFormLanguage(m_bars.get(), QStringLiteral("CmdBars"), QStringLiteral("菜单"));
    } catch (const std::exception& e) {
        rt::Err().Set(e); // the designed captions stay
    }
    m_view = std::make_unique<cmdbars::CommandBarsView>(m_bars.get(), this); // builds the bars
}

// Gives null when the bars are not built or no control has this identifier, so callers must check
// the result.
cmdbars::CommandBarControl* frmMain::FindCommand(int id) const
{
    return m_bars ? m_bars->FindControl(0, id, false, true) : nullptr;
}

bool frmMain::MenuCommand(int id) { return m_bars && m_bars->ExecuteCommand(id); }

void frmMain::InitMenuTheme(cmdbars::CommandBars& bars)
{
    try {
        if (bars.Count() < 1)
            return;
        cmdbars::CommandBar* menu = bars.Item(1);
        cmdbars::CommandBarControl* address = menu->FindControl(0, ID_ADDRESS);
        cmdbars::CommandBarControl* tools = menu->FindControl(0, ID_TOOL);
        // Everything below depends on this popup. A menu without it, or where it is no popup, is
        // left untouched, and the tools menu is then not extended either.
        if (!address || !address->CommandBar())
            return;
        address->Delete();
        if (!tools || !tools->CommandBar())
            return;
        cmdbars::CommandBar* toolBar = tools->CommandBar();
        for (int id : {int(ID_TOOL_QUERYIP), int(ID_TOOL_QUERYMOBILE), int(ID_TOOL_QUERYPOSTCODE), int(ID_TOOL_QUERYIDCARD)})
            if (cmdbars::CommandBarControl* c = toolBar->FindControl(0, id))
                c->Delete();
        tools->SetEnabled(true);
        const QStringList& exe = SysIni().ExternExe;
        for (int i = 1; i <= 5; ++i) {
            const QString entry = exe.value(i - 1);
            if (entry.isEmpty())
                continue;
            // An entry is split at the bars and its second part is the caption. An entry with
            // fewer than two parts or an empty caption gets no menu item.
            const QStringList parts = entry.split(QLatin1Char('|'));
            if (parts.size() >= 2 && !parts[1].isEmpty())
                toolBar->Controls().Add(cmdbars::ControlButton, ID_EXTERN_FIRST - 1 + i, parts[1]);
        }
        if (SysIni().LanDebug == 1) {
            toolBar->Controls().Add(cmdbars::ControlButton, ID_LAN_TRANSLATE, QStringLiteral("语言翻译"));
            toolBar->Controls().Add(cmdbars::ControlButton, ID_LAN_SWITCH, QStringLiteral("切换为中英文"));
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e); // passed over: the menus stay as they are
    }
}

void frmMain::InitToolBarTherme(cmdbars::CommandBars& bars, int lShowIconSize)
{
    try {
        // The setting is stored before the check for the toolbar, so it is kept even when there is
        // no second bar to apply it to.
        SysSetting().ShowIconSize = lShowIconSize;
        if (bars.Count() < 2)
            return;
        cmdbars::CommandBar* bar = bars.Item(2);
        // Choice to pixels: 2 gives icons of 32 by 32. Any other number than these three leaves
        // the icon size as it is, and only the layout is worked out again.
        static const std::map<int, int> sizes{{0, 16}, {1, 24}, {2, 32}};
        if (const auto it = sizes.find(lShowIconSize); it != sizes.end())
            bar->SetIconSize(it->second, it->second);
        bar->RecalcLayout();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
    }
}

// Sets the state of one control from its rule word. A word that matches none of the branches
// changes nothing, like a command without a rule.
void frmMain::CmdBars_Update(cmdbars::CommandBarControl* control)
{
    if (!control)
        return;
    const auto rule = m_barRules.constFind(control->Id());
    if (rule == m_barRules.constEnd())
        return; // every other control keeps its state
    const QString& r = *rule;
    if (r == u"Never")
        control->SetEnabled(false);
    else if (r == u"ActiveChild")
        control->SetEnabled(ActiveChild() != nullptr);
    else if (r == u"FileDB")
        control->SetEnabled(DBSetting().DBType == 0);
    else if (r == u"ShowDebug")
        control->SetEnabled(SysIni().ShowDebug == 1);
    else if (r == u"SoftID")
        control->SetEnabled(SoftParm().SoftID >= 13 && SoftParm().SoftID <= 15);
    else if (r == u"LanKind") {
        control->SetEnabled(true);
        // The caption names the language the command would switch to, not the current one.
        control->SetCaption(SysIni().LanKind == 1 ? QStringLiteral("切换为中文") : QStringLiteral("切换为英文"));
    }
}

// --- the progress display ---

void frmMain::SetProgressOn(const QString& strProg)
{
    m_panels[0]->setText(strProg);
    try {
        if (!statusBar()->isVisible())
            statusBar()->setVisible(true);
    } catch (...) {
    }
    m_progress->setValue(0);
    m_panels[1]->setVisible(false);
    m_progress->setVisible(true);
    // The caller is usually about to work without returning to the event loop, so pending events
    // are handled here to get the bar painted.
    rt::DoEvents();
}

void frmMain::SetProgressValue(int lngProg)
{
    if (lngProg < 0)
        return; // a value the bar refuses is passed over
    m_progress->setValue(lngProg > 99 ? 100 : lngProg);
}

void frmMain::SetProgressStep(int lngStep)
{
    // Adds to the current value and stops at 100: 95 with a step of 10 gives 105, shown as 100. A
    // negative step may move the bar back, but one that would go below 0 is ignored.
    const int sum = m_progress->value() + lngStep;
    if (sum >= 100)
        m_progress->setValue(100);
    else if (sum >= 0)
        m_progress->setValue(sum);
}

int frmMain::GetProgressValue() const { return m_progress->value(); }

void frmMain::SetProgressOff(const QString&)
{
    m_panels[0]->clear();
    m_progress->setVisible(false);
    m_panels[1]->setVisible(true);
}

QString frmMain::StatusText() const { return m_panels[0]->text(); }
// isHidden rather than isVisible: the answer is then right even while the main window itself is
// not on the screen. StatusBarShown does the same.
bool frmMain::ProgressVisible() const { return !m_progress->isHidden(); }
QString frmMain::SupportText() const { return m_panels[1]->text(); }
QString frmMain::ModeText() const { return m_panels[2]->text(); }
QString frmMain::DatabaseText() const { return m_panels[3]->text(); }
QString frmMain::UserText() const { return m_panels[4]->text(); }
// The index counts from 1, so PanelText(2) is the support line. QList::value gives null outside
// the list, and the result is then an empty text.
QString frmMain::PanelText(int index) const { return m_panels.value(index - 1) ? m_panels[index - 1]->text() : QString(); }
int frmMain::PanelCount() const { return int(m_panels.size()); }
void frmMain::SetSetName(const QString& name) { CurrentSession().SetSetName(name); }
void frmMain::SetStatusText(const QString& text) { m_panels[0]->setText(text); }

bool frmMain::StatusBarShown() const { return !statusBar()->isHidden(); }

void frmMain::SetStatusBarShown(bool shown)
{
    statusBar()->setVisible(shown);
    // The bars leave room for the status bar through the GetClientBordersWidth handler, so their
    // layout has to be worked out again when it comes or goes.
    if (m_bars)
        m_bars->RecalcLayout();
}

// Brings the panels and the caption in line with the connection of the moment. Without an open set
// the mode, database and status texts are emptied and the user panel keeps only its label.
void frmMain::ShowSetInfo()
{
    db::Connection* c = gDbAdo();
    if (!c) {
        m_panels[0]->clear();
        m_panels[2]->clear();
        m_panels[3]->clear();
        m_panels[3]->setToolTip(QString());
        m_panels[4]->setText(QStringLiteral("当前用户："));
        setWindowTitle(MainCaption(QString()));
        return;
    }
    if (c->Kind() == db::KindServer) {
        m_panels[2]->setText(QStringLiteral("网络版"));
        m_panels[3]->setText(QStringLiteral("服务器[") + c->Source() + QStringLiteral("] 数据库[") + c->DBName() + QStringLiteral("]"));
    } else {
        m_panels[2]->setText(QStringLiteral("单机版"));
        m_panels[3]->setText(c->Source());
    }
    // A long path or server name may not fit its panel: the whole text on hover.
    m_panels[3]->setToolTip(m_panels[3]->text());
    m_panels[4]->setText(UserPanelText());
    // The panels say which set and user; the status line is free for the next piece of work.
    m_panels[0]->clear();
    setWindowTitle(MainCaption(CurrentSession().DisplayName()));
}

// --- windows ---

frmDocument* frmMain::Workspace() const { return m_doc && m_doc->IsLoaded() ? m_doc.data() : nullptr; }

// Gives the workspace only if it is the window in front. Workspace() gives it whenever it is
// loaded.
frmDocument* frmMain::GetActiveDoc() const
{
    frmDocument* doc = Workspace();
    if (!doc)
        return nullptr;
    forms::Form* active = ActiveChild();
    return active == doc ? doc : nullptr;
}

// The shown, non-modal top-level forms other than the workspace, in the order of OpenForms.
// ActiveChild and Arrange both build on this order.
QList<forms::Form*> frmMain::ChildWindows() const
{
    QList<forms::Form*> out;
    for (forms::Form* f : forms::OpenForms())
        if (f->IsShown() && !f->IsModal() && f->isWindow() && f != m_doc)
            out << f;
    return out;
}

forms::Form* frmMain::ActiveChild() const
{
    QWidget* active = QApplication::activeWindow();
    // An active form that passes the test is the answer at once. A modal form does not count, and
    // the search goes on below.
    if (auto* f = qobject_cast<forms::Form*>(active); f && f->IsShown() && !f->IsModal() && f->isWindow())
        return f;
    // The main window itself (or nothing) is active: a child window opened
    // last stands in front of the workspace.
    const QList<forms::Form*> children = ChildWindows();
    // When the main window itself is active, the workspace is preferred and a child is returned
    // only if no workspace is shown.
    if (active != this && !children.isEmpty())
        return children.last();
    if (frmDocument* doc = Workspace(); doc && doc->IsShown())
        return doc;
    return children.isEmpty() ? nullptr : children.last();
}

// Unlike ActiveChild, this puts the loaded workspace first even when another window stands in
// front of it.
QWidget* frmMain::ActiveWindow()
{
    if (frmDocument* doc = Workspace())
        return doc;
    return ActiveChild();
}

// Returns false as soon as a window refuses. The child in front is asked before the workspace, so
// its refusal leaves the workspace open.
bool frmMain::CloseSetWindows()
{
    forms::Form* child = ActiveChild();
    if (child && child != m_doc && !child->Unload())
        return false;
    frmDocument* doc = Workspace();
    if (!doc)
        return true;
    // The workspace refuses a close only while the program goes on with the
    // set; here the set is taken away under it.
    const bool before = gblnMainClosing;
    gblnMainClosing = true;
    const bool closed = doc->Unload();
    // The old value is put back whether or not the workspace closed, because the program itself
    // goes on.
    gblnMainClosing = before;
    return closed;
}

void frmMain::ShowSetWindows()
{
    if (mblnDBOpened && gDbAdo() && gDbAdo()->IsOpen())
        ShowWorkspace();
}

forms::Form* frmMain::GetActiveFormByName(const QString& sName) const
{
    for (forms::Form* f : forms::OpenForms())
        if (f->Name() == sName)
            return f;
    return nullptr;
}

// Unloads the first open form of that name. No such form is no error, and a refusal by the form is
// not reported to the caller.
void frmMain::UnloadDlg(const QString& sDlgName)
{
    try {
        if (forms::Form* f = GetActiveFormByName(sDlgName))
            f->Unload();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
    }
}

void frmMain::Arrange(int how)
{
    const QList<forms::Form*> windows = ChildWindows();
    if (windows.isEmpty())
        return;
    // The children are top-level windows, so the area is in screen coordinates: the main window's
    // own rectangle less 60 pixels at the top and the status bar's height at the bottom.
    const QRect area = geometry().adjusted(0, 60, 0, -statusBar()->height());
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        forms::Form* f = windows[i];
        if (f->WindowState() != forms::vbNormal)
            f->SetWindowState(forms::vbNormal);
        QRect r;
        if (how == 0) { // cascade
            // Each window is shifted by 26 pixels both ways, so the third starts 52 pixels in. All
            // have two thirds of the area, and raising them in turn leaves the last on top.
            const int step = 26;
            r = QRect(area.left() + i * step, area.top() + i * step, area.width() * 2 / 3, area.height() * 2 / 3);
        } else if (how == 1) { // tile, one above the other
            const int h = area.height() / n;
            r = QRect(area.left(), area.top() + i * h, area.width(), h);
        } else { // in a row along the bottom, at their size
            const QSize s = f->size();
            // Six columns to a row, with each further row 30 pixels higher. The window with i = 7
            // lands in the second column, one row up.
            r = QRect(area.left() + (i % 6) * (area.width() / 6), area.bottom() - s.height() - (i / 6) * 30, s.width(), s.height());
        }
        f->setGeometry(r);
        f->raise();
    }
}

// --- the timers ---

bool frmMain::ReminderTimerActive() const { return m_timUpdate->isActive(); }
int frmMain::ReminderTimerInterval() const { return m_timUpdate->interval(); }
void frmMain::StartReminderTimer() { m_timUpdate->start(); }

void frmMain::timUpdate_Timer()
{
    try {
        ++m_ticks;
        const SysSettingValues& s = SysSetting();
        if (s.ShowRemind == 1) {
            // The first tick shows the reminder regardless of the interval and returns, so an
            // interval of one minute does not show it twice.
            if (m_ticks == 1) {
                Openers().ShowRemind();
                return;
            }
            // One tick is one minute, so RemindMinutes 15 shows the reminder at ticks 15, 30 and
            // so on. The test for 0 must stand before the remainder, which would otherwise divide
            // by zero.
            if (s.ShowRemindMinutesFlag == 1 && s.RemindMinutes != 0 && m_ticks % s.RemindMinutes == 0)
                Openers().ShowRemind();
        }
        // Only the third tick looks at this, and the stored date limits it to once a day across
        // restarts. With no stored date the default differs from today, so the page opens.
        if (m_ticks == 3) {
            const QDate shown = QDate::fromString(GetRegSetting(QStringLiteral("ShowDate"), QStringLiteral("2010-10-01")).toString(),
                                                  Qt::ISODate);
            const QDate today = rt::Now().date();
            if (shown != today) {
                GoWebURL(SysIni().URL);
                // The date is stored after the page was opened. If opening throws, the day is not
                // marked as done and the next run tries again.
                SaveRegSetting(QStringLiteral("ShowDate"), today.toString(Qt::ISODate));
            }
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("frmMain", QStringLiteral("timUpdate_Timer"), QString(), rt::Err().Description);
    }
}

void frmMain::StartLoginTimer()
{
    // Without both a set and a logged-in user there is nothing to check, and the timer is not
    // started.
    if (gDbAdo() && LoginUser().LoggedIn)
        m_loginTimer->start();
}

void frmMain::StopLoginTimer() { m_loginTimer->stop(); }
bool frmMain::LoginTimerActive() const { return m_loginTimer->isActive(); }
int frmMain::LoginTimerInterval() const { return m_loginTimer->interval(); }

void frmMain::CheckLoginNow()
{
    // Only while a set is open and a user logged in to it.
    if (!gDbAdo() || !LoginUser().LoggedIn)
        return;
    QString user, address;
    // Runs once a minute while a set is open. A failed check ends the program through rt::End.
    if (!CheckSingleLogin(user, address))
        rt::End(0);
}

// --- closing ---

void frmMain::closeEvent(QCloseEvent* e)
{
    if (ui::MsgBox(QStringLiteral("确定要退出系统吗？"), ui::vbOKCancel | ui::vbQuestion) != ui::vbOK) {
        e->ignore();
        return;
    }
    gblnMainClosing = true;
    if (!MDIForm_Unload()) {
        // A window kept open (its own question cancelled): so does the program.
        gblnMainClosing = false;
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

// Returns false, with the timers still running and no place saved, when a window stays open.
// Windows already closed by then are not reopened. An error thrown while unloading is recorded and
// the closing goes on.
bool frmMain::MDIForm_Unload()
{
    try {
        // The other windows first, each asked in turn; the workspace goes last,
        // once nothing has stayed open.
        const QList<forms::Form*> open = forms::OpenForms();
        for (int i = int(open.size()) - 1; i >= 0; --i) {
            forms::Form* f = open[i];
            if (f == m_doc || !forms::OpenForms().contains(f))
                continue;
            // A refusal counts only if the form is still listed and loaded. The look-up comes
            // before IsLoaded, which must not be called on a form that is gone.
            if (!f->Unload(forms::vbFormMDIForm) && forms::OpenForms().contains(f) && f->IsLoaded())
                return false;
        }
        if (m_doc && forms::OpenForms().contains(m_doc.data()))
            m_doc->Unload(forms::vbFormMDIForm);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
    }
    StopLoginTimer();
    m_timUpdate->stop();
    // This has its own try block, so a database error here does not keep the window place from
    // being saved.
    try {
        if (gDbAdo() && LoginUser().LoggedIn)
            SetLoginResult(LoginUser().UserName, 0);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
    }
    // The place for the next start.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    SaveWindowPlace(objectName(), WindowPlace{isMaximized() ? forms::vbMaximized : isMinimized() ? forms::vbMinimized : forms::vbNormal,
                                              ui::ToTwips(normal.x()), ui::ToTwips(normal.y()),
                                              ui::ToTwips(normal.width()), ui::ToTwips(normal.height())});
    return true;
}

// The workspace window and the navigation pane, driven as the operator does:
// tabs, icon clicks, the drag mode and its saved layout, the report list, the
// close refused while the main window stays.
#include "core/Settings.h"
#include "core/SysDb.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/db/Connection.h"
#include "platform/listview/ListViewModel.h"
#include "platform/panes/Elastic.h"
#include "platform/panes/ShortcutBar.h"
#include "platform/panes/TabControl.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Shell.h"
#include "shell/MainState.h"
#include "core/ui/ModuleWindows.h"
#include "shell/frmDocument.h"
#include "shell/paneDoc.h"
#include "TestSupport.h"
#include "controls/SettingsHome.h"
#include <QLabel>
#include <QTest>
#include <memory>

namespace {

struct Command {
    int id;
    QString wParam, lParam;
    bool operator==(const Command& o) const { return id == o.id && wParam == o.wParam && lParam == o.lParam; }
};

// Records what the workspace hands to the router.
class CommandRecorder {
public:
    // SetCommandSink returns the sink it replaces, which is kept for the destructor. The lambda
    // holds this, so the recorder must stay where it was built while installed, and nested
    // recorders must end in reverse order.
    CommandRecorder()
    {
        m_before = frmDocument::SetCommandSink([this](int id, const QString& w, const QString& l) {
            sent.append({id, w, l});
        });
    }
    ~CommandRecorder() { frmDocument::SetCommandSink(std::move(m_before)); }
    QList<Command> sent;

private:
    frmDocument::CommandSink m_before;
};

// Takes the place of the program's window openers for the length of a scope, in the same way as
// CommandRecorder: the earlier openers are kept and put back at the end.
class ReportRecorder : public WindowOpeners {
public:
    ReportRecorder() { m_before = InstallOpeners(this); }
    ~ReportRecorder() override { InstallOpeners(m_before); }
    void ShowReport(long lAnlyType, bool bShowNav) override { reports.append({lAnlyType, bShowNav}); }
    QList<QPair<long, bool>> reports;

private:
    WindowOpeners* m_before = nullptr;
};

// The keys come in list order, so comparing two results also shows a changed order.
QStringList Keys(const listview::ListViewModel* l)
{
    QStringList out;
    for (int i = 1; i <= l->ListItems().Count(); ++i)
        out << l->ListItems().Item(i).Key();
    return out;
}

// The workspace as the main window opens it, closed and destroyed with its scope.
struct Workspace {
    // With both arguments 0 Init is skipped and the workspace opens on its stored or first tab.
    // Otherwise Init must come before Load, which fills the lists for the page chosen.
    explicit Workspace(int page = 0, int hideNav = 0)
    {
        if (page || hideNav)
            doc->Init(page, hideNav);
        doc->Load();
    }
    // Unload is refused while gblnMainClosing is false, so the flag is raised just for this call.
    // Lowering it again lets a second workspace in the same test start from the normal state. doc
    // is deleted after this body, when the window is already unloaded.
    ~Workspace()
    {
        gblnMainClosing = true;
        doc->Unload();
        gblnMainClosing = false;
    }
    frmDocument* operator->() const { return doc.get(); }
    std::unique_ptr<frmDocument> doc = std::make_unique<frmDocument>();
};

} // namespace

class TstFrmDocument : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function. The folder and the settings are in place before the
    // databases are opened. The flag is cleared because a check that fails between raising and
    // lowering it leaves the test at once, with the flag still true.
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>(true);
        m_settings = std::make_unique<testsupport::SettingsHome>();
        QVERIFY(OpenDbSys());
        gblnMainClosing = false;
    }
    // Undoes init() in reverse order, so the databases are closed before the settings and the
    // folder are released.
    void cleanup()
    {
        CloseSysDbs();
        m_settings.reset();
        m_folder.reset();
    }

    void opensOnTheFirstTailoredTab()
    {
        Workspace w;
        panes::TabModel* tabs = w->TabMain();
        QCOMPARE(tabs->Caption(), QStringLiteral("销售管理|仓库管理|生产管理|现金银行|固定资产|经营分析|基本资料|系统维护"));
        QCOMPARE(tabs->CurrTab(), 0);
        // Tab index and page number are different things: tab 0 is page 2.
        QCOMPARE(w->mcurPage, 2);
        QCOMPARE(w->Caption(), QStringLiteral("导航窗口"));
        QCOMPARE(w->lstNav()->ListItems().Item(1).Key(), QStringLiteral("1083K"));
        QVERIFY(w->lstRelFunc()->ListItems().Count() > 0);
        QVERIFY(w->lstRpt()->ListItems().Count() > 0);
        QCOMPARE(w->lstRpt()->ColumnHeaders().Item(1).Text(), QStringLiteral("报表名称"));
        QCOMPARE(w->lblUrl()->text(), QStringLiteral("关于我们"));
        QVERIFY(w->lblUrl()->font().underline());
    }

    // Each tab shows its own page: its saved icons and its reports; the
    // pages shipped are never empty.
    void everyTabShowsItsPage()
    {
        Workspace w;
        // Indexed by tab. The numbers are not one run: tabs 0 to 4 are pages 2 to 6, tabs 5 to 7
        // are pages 107 to 109, so the page cannot be worked out by adding a constant to the tab.
        const int pages[] = {2, 3, 4, 5, 6, 107, 108, 109};
        for (int tab = 0; tab < 8; ++tab) {
            w->TabMain()->ClickTab(tab);
            QCOMPARE(w->mcurPage, pages[tab]);
            QVERIFY2(w->lstNav()->ListItems().Count() > 0, qPrintable(QString::number(tab)));
            QVERIFY2(w->lstRelFunc()->ListItems().Count() > 0, qPrintable(QString::number(tab)));
            QVERIFY2(w->lstRpt()->ListItems().Count() > 0, qPrintable(QString::number(tab)));
        }
    }

    void storedTabIsRestoredAndSaved()
    {
        // The setting holds the tab index, not the page: 7 must open page 109.
        SaveRegSetting(QStringLiteral("CurTab"), 7);
        {
            // The inner scope matters, because the tab is written when the workspace closes.
            // Clicking tab 3 and leaving the scope must turn the stored 7 into 3.
            Workspace w;
            QCOMPARE(w->TabMain()->CurrTab(), 7);
            QCOMPARE(w->mcurPage, 109);
            QVERIFY(w->lstNav()->ListItems().Exists(QStringLiteral("1266K")));
            w->TabMain()->ClickTab(3);
        }
        QCOMPARE(GetRegSetting(QStringLiteral("CurTab"), 0).toInt(), 3);
        // A stored 0 loads the first tab too: the tab passes through none first.
        SaveRegSetting(QStringLiteral("CurTab"), 0);
        Workspace again;
        QCOMPARE(again->mcurPage, 2);
        QVERIFY(again->lstNav()->ListItems().Count() > 0);
    }

    void iconClickSendsItsCommand()
    {
        Workspace w;
        CommandRecorder router;
        listview::ListViewModel* nav = w->lstNav();
        nav->OperatorClick(nav->ListItems().Item(QStringLiteral("1084K")));
        w->lstRelFunc()->OperatorClick(w->lstRelFunc()->ListItems().Item(QStringLiteral("1242K")));
        // The number in the icon's key is the command id, so 1084K arrives as 1084 with both
        // parameters empty. Clicks in the two lists reach the same sink, in the order they were
        // made.
        QCOMPARE(router.sent, QList<Command>({{1084, "", ""}, {1242, "", ""}}));
        // In drag mode a click moves nothing to the router; after it, it does again.
        w->SetDragMode(true);
        nav->OperatorClick(nav->ListItems().Item(QStringLiteral("1084K")));
        QCOMPARE(router.sent.size(), 2);
        w->SetDragMode(false);
        nav->OperatorClick(nav->ListItems().Item(QStringLiteral("1084K")));
        QCOMPARE(router.sent.size(), 3);
        // Handed on as it came.
        w->WinCmdMsg(1266, QStringLiteral("a"), QStringLiteral("b"));
        // The parentheses round Command{...} are needed: the preprocessor would otherwise split
        // the macro's arguments at the commas inside the braces.
        QCOMPARE(router.sent.last(), (Command{1266, "a", "b"}));
    }

    void reportClickOpensTheReportWithItsTree()
    {
        Workspace w;
        ReportRecorder openers;
        listview::ListViewModel* rpt = w->lstRpt();
        const listview::ListItem item = rpt->ListItems().Item(1);
        rpt->OperatorClick(item);
        QCOMPARE(openers.reports.size(), 1);
        // Which report comes first depends on the shipped data, so the expected type is worked out
        // from the clicked item's key instead of being written as a fixed number.
        QCOMPARE(openers.reports[0].first, long(CmdIdOfKey(item.Key())));
        QVERIFY(openers.reports[0].second);
    }

    // The pop-up of the function list switches the drag mode and shows it
    // checked; the related list has no pop-up.
    void popupSwitchesDragMode()
    {
        Workspace w;
        cmdbars::ScriptedPopupsScope popups;
        // The choice must be queued before the mouse press, since the pop-up takes its answer
        // while the press is handled. Entry 3 is a switch: the first choice turns drag mode on,
        // the second turns it off.
        popups->QueueChoice(3);
        w->lstNav()->OperatorMouseDown(ui::vbRightButton, 0, 100, 100);
        QVERIFY(w->mbCanDrag);
        QCOMPARE(w->lstNav()->OLEDragMode(), int(listview::ccOLEDragManual));
        popups->QueueChoice(3);
        w->lstNav()->OperatorMouseDown(ui::vbRightButton, 0, 100, 100);
        QCOMPARE(popups->shown().size(), 2);
        QCOMPARE(popups->shown()[0].items, QStringList({"设置为拖动模式"}));
        QCOMPARE(popups->shown()[1].items, QStringList({"设置为拖动模式[v]"}));
        QVERIFY(!w->mbCanDrag);
        QCOMPARE(w->lstNav()->OLEDragMode(), int(listview::ccOLEDragAutomatic));
        // Two presses that must open nothing: the right button on the related list and the left
        // button on the function list. The number of pop-ups shown therefore stays at 2.
        w->lstRelFunc()->OperatorMouseDown(ui::vbRightButton, 0, 100, 100);
        w->lstNav()->OperatorMouseDown(ui::vbLeftButton, 0, 100, 100);
        QCOMPARE(popups->shown().size(), 2);
    }

    // Moving icons in drag mode and leaving the tab stores both lists of
    // that page; a new workspace shows them where they were put. Without
    // drag mode, and at close, nothing is stored.
    void dragModeLayoutIsSavedAndRestored()
    {
        {
            Workspace w;
            listview::ListViewModel* nav = w->lstNav();
            listview::ListViewModel* rel = w->lstRelFunc();
            // Off: a move is not kept.
            nav->OperatorMoveItem(nav->ListItems().Item(1), 4000, 2000);
            // Leaving the tab and coming back fills the list again, so the first icon returns to
            // 240 and the move to 4000 is lost.
            w->TabMain()->ClickTab(1);
            w->TabMain()->ClickTab(0);
            QCOMPARE(nav->ListItems().Item(1).Left(), 240.0);

            w->SetDragMode(true);
            // One icon is moved in each list, since leaving the tab has to store both lists and
            // not just the one with the pop-up.
            nav->OperatorMoveItem(nav->ListItems().Item(QStringLiteral("1084K")), 5160, 2580);
            rel->OperatorMoveItem(rel->ListItems().Item(QStringLiteral("1242K")), 3870, 1410);
            w->TabMain()->ClickTab(1); // leaves 销售管理 in drag mode: stored
            nav->OperatorMoveItem(nav->ListItems().Item(1), 9000, 9000);
        } // closed in drag mode: 仓库管理 is not stored
        Workspace w;
        listview::ListViewModel* nav = w->lstNav();
        // The first workspace was closed on tab 1, so this one opens on page 3. Closing stores the
        // current tab even though it does not store the layout.
        QCOMPARE(w->mcurPage, 3);
        // The move to 9000 was made in drag mode, but the tab was never left before the close, so
        // the old position 240 is still there.
        QCOMPARE(nav->ListItems().Item(1).Left(), 240.0);
        w->TabMain()->ClickTab(0);
        QCOMPARE(nav->ListItems().Item(QStringLiteral("1084K")).Left(), 5160.0);
        QCOMPARE(nav->ListItems().Item(QStringLiteral("1084K")).Top(), 2580.0);
        // The picture key has to survive the round trip along with the position, otherwise the
        // icon would come back in the right place without its picture.
        QCOMPARE(nav->ListItems().Item(QStringLiteral("1084K")).Icon().toString(), QStringLiteral("1084K"));
        QCOMPARE(w->lstRelFunc()->ListItems().Item(QStringLiteral("1242K")).Left(), 3870.0);
        // The full count shows that storing the layout neither dropped nor doubled icons that were
        // not moved.
        QCOMPARE(nav->ListItems().Count(), 23); // the shipped icons of 销售管理 with the purchase road and contract
    }

    void memberIconsGoWithTheFirstOne()
    {
        db::Connection* c = gDbSys();
        // The row has to exist before the workspace loads page 108. Key, Left and Top are in
        // brackets because they are also words of the SQL language.
        QVERIFY(c->Execute(QStringLiteral("Insert Into ListViewPos (CurPage, No, [Key], Name, [Left], [Top]) "
                                          "Values (108, 98, '1703K', 'x', 0, 0)")));
        Workspace w;
        w->TabMain()->ClickTab(6);
        QCOMPARE(w->mcurPage, 108);
        // The stored 1703K row takes 1704K off the page together with 1703K itself, while an
        // unrelated icon such as 1242K stays.
        QVERIFY(!w->lstNav()->ListItems().Exists(QStringLiteral("1703K")));
        QVERIFY(!w->lstNav()->ListItems().Exists(QStringLiteral("1704K")));
        QVERIFY(w->lstNav()->ListItems().Exists(QStringLiteral("1242K")));
        // Without 1703K the member list stays.
        QVERIFY(c->Execute(QStringLiteral("Delete From ListViewPos Where [Key]='1703K'")));
        // Going to another tab and back makes page 108 load again, now without the deleted row.
        w->TabMain()->ClickTab(7);
        w->TabMain()->ClickTab(6);
        QVERIFY(w->lstNav()->ListItems().Exists(QStringLiteral("1704K")));
    }

    // Opened for one page without tabs, the lists come from the catalogue
    // and tab changes leave them.
    void singlePageMode()
    {
        // Page 4 with the navigation hidden; both values reach Init before Load.
        Workspace w(4, 1);
        QCOMPARE(w->mcurPage, 4);
        QCOMPARE(w->lstNav()->ListItems().Item(1).Text(), QStringLiteral("期末结账"));
        QCOMPARE(w->lstRelFunc()->ListItems().Count(), 0);
        QCOMPARE(w->lstRpt()->ListItems().Count(), 3); // the shipped reports of group 4
        const QStringList keys = Keys(w->lstNav());
        // In the normal mode tab 3 would bring page 5. Here the page must stay 4 and the icons
        // must keep their keys and order.
        w->TabMain()->ClickTab(3);
        QCOMPARE(w->mcurPage, 4);
        QCOMPARE(Keys(w->lstNav()), keys);
        QVERIFY(w->elcMain()->IsCollapsed(panes::elcColWidth, 0));
    }

    // Uses frmDocument directly, because the Workspace helper raises gblnMainClosing and would
    // never meet the refusal. Each of the two refused closes shows its message once, hence two
    // equal texts.
    void closesOnlyWithTheMainWindow()
    {
        ui::ScriptedDialogsScope dialogs;
        auto doc = std::make_unique<frmDocument>();
        doc->Load();
        doc->TabMain()->ClickTab(2);
        QVERIFY(!doc->Unload(forms::vbFormOwner));
        QVERIFY(!doc->Unload(forms::vbFormControlMenu));
        QCOMPARE(dialogs->messages(), QStringList(2, QStringLiteral("主窗体还未关闭，工作台不能关闭!")));
        QVERIFY(doc->IsLoaded());
        // -5 is no tab index, so getting it back proves that the setting does not exist yet,
        // although tab 2 was clicked and two closes were tried. Only the permitted close below
        // writes the 2.
        QCOMPARE(GetRegSetting(QStringLiteral("CurTab"), -5).toInt(), -5); // nothing stored
        gblnMainClosing = true;
        QVERIFY(doc->Unload());
        gblnMainClosing = false;
        QCOMPARE(GetRegSetting(QStringLiteral("CurTab"), -5).toInt(), 2);
    }

    // --- the navigation pane ---

    void paneStartsOnSellingWithItsTree()
    {
        paneDoc pane;
        pane.Load();
        panes::ShortcutBarModel* bar = pane.wndShortcutBar();
        QCOMPARE(bar->ItemCount(), 8);
        QCOMPARE(bar->Item(4)->Caption(), QStringLiteral("帐务系统"));
        QCOMPARE(bar->Selected()->Id(), 2);
        QCOMPARE(bar->ExpandedLinesCount(), 9);
        // isVisibleTo tells whether a tree would show if the pane did, so the test does not depend
        // on the pane being on the screen. The loop checks that the tree of the selected id shows
        // and that the others are hidden.
        for (int i = 0; i < paneDoc::kTrees; ++i)
            QCOMPARE(pane.treeNavigateView(i)->isVisibleTo(&pane), i == 2);
        bar->ClickItem(7);
        for (int i = 0; i < paneDoc::kTrees; ++i)
            QCOMPARE(pane.treeNavigateView(i)->isVisibleTo(&pane), i == 7);
        // A command sent through the pane must leave the selected group alone.
        pane.WinCmdMsg(1221);
        QCOMPARE(bar->Selected()->Id(), 7);
    }

    void paneExpandMenu()
    {
        paneDoc pane;
        pane.Load();
        panes::ShortcutBarModel* bar = pane.wndShortcutBar();
        cmdbars::ScriptedPopupsScope popups;
        // Command 301 is the entry for fewer buttons: the expanded lines go from 9 to 8. It is
        // queued before the click because the menu is answered while the click is handled.
        popups->QueueChoice(301);
        QVERIFY(!bar->ClickExpandButton()); // no default menu
        QCOMPARE(popups->shown()[0].items, QStringList({"显示更多按钮(x)", "显示更少按钮"}));
        QCOMPARE(bar->ExpandedLinesCount(), 8);
        // With one line left the (x) mark moves from the first entry to the second, and the menu
        // also offers seven groups below its two commands, hence 2 + 7 ids. Choosing 6 selects
        // that group and shows its tree.
        bar->SetExpandedLinesCount(1);
        popups->QueueChoice(6);
        bar->ClickExpandButton();
        QCOMPARE(popups->shown()[1].items.mid(0, 4), QStringList({"显示更多按钮", "显示更少按钮(x)", "-", "销售管理"}));
        QCOMPARE(popups->shown()[1].ids.size(), 2 + 7);
        QCOMPARE(bar->Selected()->Id(), 6);
        QVERIFY(pane.treeNavigateView(6)->isVisibleTo(&pane));
        // A menu closed without a choice must change neither the selected group nor the number of
        // lines.
        popups->QueueDismiss();
        bar->ClickExpandButton();
        QCOMPARE(bar->Selected()->Id(), 6);
        QCOMPARE(bar->ExpandedLinesCount(), 1);
    }

    void paneNodeCheck()
    {
        ui::RecordingShell shell;
        // The recording shell is put in place before the pane exists, so the progress calls made
        // by the checks below land in shell.calls.
        ui::ShellScope scope(&shell);
        paneDoc pane;
        pane.Load();
        tree::TreeModel* t = pane.treeNavigate(2);
        t->SetCheckboxes(true);
        // The tree is root, mid, then leaf and leaf2 under mid, and grand under leaf. Checking mid
        // thus has a parent, two children and a grandchild to act on or leave alone.
        tree::Node root = t->Nodes().Add(tree::Node(), tree::tvwLast, QStringLiteral("r"), QStringLiteral("root"));
        tree::Node mid = t->Nodes().Add(root, tree::tvwChild, QStringLiteral("m"), QStringLiteral("mid"));
        tree::Node leaf = t->Nodes().Add(mid, tree::tvwChild, QStringLiteral("l"), QStringLiteral("leaf"));
        tree::Node leaf2 = t->Nodes().Add(mid, tree::tvwChild, QStringLiteral("l2"), QStringLiteral("leaf2"));
        tree::Node grand = t->Nodes().Add(leaf, tree::tvwChild, QStringLiteral("g"), QStringLiteral("grand"));
        // OperatorCheck switches the box, so the same call checks mid now and unchecks it the next
        // time. The children take mid's new state, whereas the parent ends up checked in both
        // cases.
        t->OperatorCheck(mid); // checked
        QVERIFY(root.Checked());
        QVERIFY(leaf.Checked() && leaf2.Checked());
        QVERIFY(!grand.Checked()); // grandchildren keep theirs
        QVERIFY(mid.Selected());
        t->OperatorCheck(mid); // unchecked: the children follow, the parent is checked
        QVERIFY(!leaf.Checked() && !leaf2.Checked());
        QVERIFY(root.Checked());
        QVERIFY(!shell.progressVisible);
        QVERIFY2(shell.calls.contains(QStringLiteral("progress on 正在生成报表")), qPrintable(shell.calls.join('|')));
        QVERIFY2(shell.calls.contains(QStringLiteral("progress 100")), qPrintable(shell.calls.join('|')));
        // leaf is child 1 of 2 and would give 50, but it has a child and reports no progress;
        // leaf2 is 2 of 2 and gives the 100 found above.
        QVERIFY(!shell.calls.contains(QStringLiteral("progress 50"))); // the first child has children of its own
    }

private:
    // Held by pointer so that init() can build new ones for each test and cleanup() can release
    // them in a chosen order.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<testsupport::SettingsHome> m_settings;
};

QTEST_MAIN(TstFrmDocument)
#include "tst_frmdocument.moc"

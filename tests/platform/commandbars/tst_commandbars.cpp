// The command-bar model: bars from data, finding, adding and deleting
// controls, the Update and Execute events, key bindings, pop-up menus built
// per click, icon sizes and the walk over every bar and control.
#include "RtErrorCheck.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/runtime/Error.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/KeyCodes.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace cmdbars;

namespace {

// Builds the data for a plain button. The type is left at the default of ControlDef, which
// barsFromData expects to come out as ControlButton. Note that key is stored as the tool tip, so
// import->ToolTipText() gives "Import".
ControlDef button(int id, const QString& caption, const QString& key = {}, const QString& category = {},
                  bool group = false)
{
    ControlDef d;
    d.id = id;
    d.caption = caption;
    d.toolTip = key;
    d.category = category;
    d.beginGroup = group;
    return d;
}

// Builds the data for a pop-up whose entries become the controls of its own bar. Entries may be
// pop-ups again, which is how design gets a second level below the Edit menu.
ControlDef popup(int id, const QString& caption, QList<ControlDef> entries, const QString& category = {})
{
    ControlDef d;
    d.type = ControlPopup;
    d.id = id;
    d.caption = caption;
    d.category = category;
    d.controls = std::move(entries);
    return d;
}

// A main window's menu bar and standard tool bar.
void design(CommandBars& bars)
{
    // Several tests depend on details of this data: 57634 and 1029 occur both in a menu and on the
    // tool bar with different captions or parents, and 1069 sits two levels below the menu bar.
    // Changing an id or its place here changes what the search tests find.
    BarDef menu;
    menu.title = QStringLiteral("Menu Bar");
    menu.barId = 1;
    menu.menuBar = true;
    menu.controls = {
        popup(-1, QStringLiteral("文件(&F)"),
              {button(1078, QStringLiteral("切换用户"), QStringLiteral("convertUser"), QStringLiteral("File")),
               button(1076, QStringLiteral("导入数据"), QStringLiteral("Import"), QStringLiteral("File"), true),
               button(57602, QStringLiteral("退出(&C)"), QStringLiteral("Close"), QStringLiteral("File"), true)},
              QStringLiteral("Built-in Menus")),
        popup(1064, QStringLiteral("编辑(&E)"),
              {button(57634, QStringLiteral("复制(&C)"), QStringLiteral("Copy"), QStringLiteral("Edit")),
               popup(1065, QStringLiteral("书签"),
                     {button(1069, QStringLiteral("设置书签"), QStringLiteral("Set"), QStringLiteral("BookMark")),
                      button(1066, QStringLiteral("上一书签"), QStringLiteral("Pre"), QStringLiteral("BookMark"))},
                     QStringLiteral("Built-in Menus"))}),
        popup(1079, QStringLiteral("操作"),
              {button(1035, QStringLiteral("增加分组")), button(1041, QStringLiteral("分组上移"), {}, {}, true)},
              QStringLiteral("Address")),
        popup(1025, QStringLiteral("工具(&T)"),
              {button(1026, QStringLiteral("计算器")), button(1027, QStringLiteral("电话号码归属地")),
               button(1028, QStringLiteral("IP地址查询")), button(1104, QStringLiteral("邮编查询")),
               button(1160, QStringLiteral("身份证验证")), button(1029, QStringLiteral("系统选项"))},
              QStringLiteral("Tool")),
    };
    BarDef standard;
    standard.title = QStringLiteral("标准");
    standard.barId = 143;
    standard.controls = {button(57635, QStringLiteral("剪切"), QStringLiteral("Cut")),
                         button(57634, QStringLiteral("复制"), QStringLiteral("Copy")),
                         button(57603, QStringLiteral("保存(&S)"), QStringLiteral("Save"), QStringLiteral("File"), true),
                         button(1029, QStringLiteral("系统选项"), QStringLiteral("Setting"), QStringLiteral("Tool"), true)};
    // The order of adding gives the index: the menu bar becomes Item(1) and the tool bar Item(2),
    // and the tests address them by these numbers.
    bars.Add(menu);
    bars.Add(standard);
}

// Lists the captions of the bar's own controls in order, without going into pop-ups. Positions
// count from 1 up to and including Count().
QStringList captions(const CommandBar* bar)
{
    QStringList list;
    for (int i = 1; i <= bar->Controls().Count(); ++i)
        list << bar->Controls().Item(i)->Caption();
    return list;
}

// The pop-up of a goods grid, built per click.
CommandBar* goodsPopup(CommandBars& bars)
{
    // Covers the cases the pop-up tests need: plain entries, two group starts, a hidden entry
    // (1261) and a sub-menu (1139) holding 31 and 32. The bar joins the collection at the end, so
    // its index depends on how many bars were there before.
    CommandBar* bar = bars.Add(QStringLiteral("Popup"), BarPopup);
    CommandBarControls& c = bar->Controls();
    c.Add(ControlButton, 1060, QStringLiteral("增加"));
    c.Add(ControlButton, 1062, QStringLiteral("删除"));
    c.Add(ControlButton, 1262, QStringLiteral("查找"))->SetBeginGroup(true);
    c.Add(ControlButton, 1261, QStringLiteral("显示隐藏列"))->SetVisible(false);
    CommandBarControl* move = c.Add(ControlButtonPopup, 1139, QStringLiteral("移动"));
    move->SetBeginGroup(true);
    move->CommandBar()->Controls().Add(ControlButton, 31, QStringLiteral("上移"));
    move->CommandBar()->Controls().Add(ControlButton, 32, QStringLiteral("下移"));
    return bar;
}

} // namespace

// Each test builds its own CommandBars, mostly through design or goodsPopup, and then drives it
// without a user. Menus are answered by ScriptedPopupsScope: a test queues a choice or a dismissal
// first, calls ShowPopup, and then reads what was shown and which answers could not be carried
// out. State is decided in Update handlers and commands are observed through Execute, so most
// tests connect a lambda before they act.
class TestCommandBars : public QObject {
    Q_OBJECT
private slots:
    void barsFromData()
    {
        CommandBars bars;
        design(bars);
        QCOMPARE(bars.Count(), 2);
        QCOMPARE(bars.ActiveMenuBar(), bars.Item(1));
        QVERIFY(bars.Item(1)->IsMenuBar());
        QCOMPARE(bars.Item(2)->Title(), QStringLiteral("标准"));
        QCOMPARE(bars.Item(2)->BarId(), 143);
        QCOMPARE(bars.Item(2)->Index(), 2);
        // Two bars exist, so 3 is the first position past the end and must raise an error, not
        // return null.
        QCOMPARE(ErrorOf([&] { bars.Item(3); }), int(rt::errElementNotFound));

        CommandBar* menu = bars.ActiveMenuBar();
        QCOMPARE(captions(menu),
                 QStringList({QStringLiteral("文件(&F)"), QStringLiteral("编辑(&E)"), QStringLiteral("操作"),
                              QStringLiteral("工具(&T)")}));
        CommandBarControl* file = menu->Controls().Item(1);
        QCOMPARE(file->Type(), int(ControlPopup));
        QCOMPARE(file->Category(), QStringLiteral("Built-in Menus"));
        // The bar of a pop-up control is not a member of the bars collection, so its index is 0.
        // It is reached through its parent control, and ParentControl leads back the same way.
        QCOMPARE(file->CommandBar()->Index(), 0);
        QCOMPARE(file->CommandBar()->ParentControl(), file);
        CommandBarControl* import = file->CommandBar()->Controls().Item(2);
        QCOMPARE(import->Id(), 1076);
        QCOMPARE(import->ToolTipText(), QStringLiteral("Import"));
        QCOMPARE(import->Category(), QStringLiteral("File"));
        QVERIFY(import->BeginGroup());
        QCOMPARE(import->Index(), 2);
        QCOMPARE(import->Parent(), file->CommandBar());
        QCOMPARE(import->Owner(), &bars);
        QCOMPARE(import->Type(), int(ControlButton));
        // The data set none of these three, so this pins the defaults of a new control: visible,
        // enabled and unchecked.
        QVERIFY(import->Visible() && import->Enabled() && !import->Checked());
        QCOMPARE(ErrorOf([&] { menu->Controls().Item(5); }), int(rt::errElementNotFound));
    }

    // Each row searches the bars of design after findControl has hidden the button 1026 and the
    // pop-up 1079. A type of 0 matches any type.
    void findControl_data()
    {
        QTest::addColumn<int>("scope"); // 0 all bars, else that bar
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("visibleOnly");
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QString>("found"); // caption, empty for none
        QTest::addColumn<int>("foundIn");   // bar index of the bar holding it, 0 for a pop-up's bar
        QTest::newRow("two levels down") << 0 << 0 << 1069 << false << true << "设置书签" << 0;
        // 1069 lies below the Edit menu. Without recursion the search stops at the bar's own
        // controls and gives null.
        QTest::newRow("not searched below the bar") << 1 << 0 << 1069 << false << false << "" << 0;
        // 57634 exists twice. The search enters the Edit menu of bar 1 before it reaches bar 2, so
        // the menu's caption with the (&C) wins over the one on the tool bar.
        QTest::newRow("first in bar order") << 0 << 0 << 57634 << false << true << "复制(&C)" << 0;
        QTest::newRow("within the tool bar") << 2 << 0 << 57634 << false << false << "复制" << 2;
        QTest::newRow("a pop-up by type") << 1 << int(ControlPopup) << 1079 << false << false << "操作" << 1;
        QTest::newRow("wrong type") << 1 << int(ControlButton) << 1079 << false << false << "" << 0;
        QTest::newRow("hidden skipped") << 0 << 0 << 1026 << true << true << "" << 0;
        QTest::newRow("hidden found") << 0 << 0 << 1026 << false << true << "计算器" << 0;
        // 1035 is itself visible, but its parent 1079 is hidden. A search for visible controls
        // must not go into a hidden pop-up.
        QTest::newRow("inside a hidden pop-up") << 0 << 0 << 1035 << true << true << "" << 0;
        QTest::newRow("unknown id") << 0 << 0 << 4711 << false << true << "" << 0;
    }
    void findControl()
    {
        QFETCH(int, scope);
        QFETCH(int, type);
        QFETCH(int, id);
        QFETCH(bool, visibleOnly);
        QFETCH(bool, recursive);
        QFETCH(QString, found);
        QFETCH(int, foundIn);
        CommandBars bars;
        design(bars);
        // Hidden before the search, since the last rows depend on it: 1026 is hidden itself, 1079
        // hides what lies below it.
        bars.FindControl(0, 1026, false, true)->SetVisible(false);
        bars.FindControl(ControlPopup, 1079)->SetVisible(false);
        CommandBarControl* c = scope == 0 ? bars.FindControl(type, id, visibleOnly, recursive)
                                          : bars.Item(scope)->FindControl(type, id, visibleOnly, recursive);
        if (found.isEmpty()) {
            QVERIFY(!c);
            return;
        }
        QVERIFY(c);
        QCOMPARE(c->Caption(), found);
        QCOMPARE(c->Id(), id);
        // Tells apart two controls with the same id: 2 means it lies directly on the tool bar, 0
        // that it came out of a pop-up's bar.
        QCOMPARE(c->Parent()->Index(), foundIn);
    }

    // What the main window does to its designed menus at load.
    void addAndDelete()
    {
        CommandBars bars;
        design(bars);
        CommandBar* menu = bars.ActiveMenuBar();
        // Counts every Changed from here on; the bars built by design are not included.
        QSignalSpy changed(&bars, &CommandBars::Changed);
        CommandBarControl* group = menu->FindControl(0, 1079);
        CommandBarControl* tools = menu->FindControl(0, 1025);
        QVERIFY(group && group->CommandBar() && tools);
        group->Delete();
        // The deleted control can still be read by whoever holds it.
        QCOMPARE(group->Id(), 1079);
        // After Delete the control belongs to no bar, so its position is 0 while its id remains
        // readable.
        QCOMPARE(group->Index(), 0);
        // 1035 was an entry of the deleted pop-up and has to disappear from the search together
        // with it.
        QVERIFY(!bars.FindControl(0, 1035, false, true));
        CommandBar* toolBar = tools->CommandBar();
        // Of the six entries of the tools menu, 1026 and 1029 remain.
        for (int id : {1028, 1027, 1104, 1160})
            toolBar->FindControl(0, id)->Delete();
        tools->SetEnabled(true);
        toolBar->Controls().Add(ControlButton, 1651, QStringLiteral("图片浏览"));
        // An explicit position one past the end is allowed and appends: three controls are there,
        // so the position is 4. Leaving the position out, as in the line above, gives the same
        // place.
        toolBar->Controls().Add(ControlButton, 1902, QStringLiteral("语言翻译"), toolBar->Controls().Count() + 1);
        QCOMPARE(captions(toolBar), QStringList({QStringLiteral("计算器"), QStringLiteral("系统选项"),
                                                 QStringLiteral("图片浏览"), QStringLiteral("语言翻译")}));
        QCOMPARE(captions(menu),
                 QStringList({QStringLiteral("文件(&F)"), QStringLiteral("编辑(&E)"), QStringLiteral("工具(&T)")}));
        // One for the deleted group, four for the deleted tools and two for the added ones.
        // SetEnabled in between adds none, so a change of state is not reported as a change of
        // structure.
        QCOMPARE(changed.count(), 7);

        // Before a position; the others move on.
        CommandBarControl* first = toolBar->Controls().Add(ControlButton, 1185, QStringLiteral("记事本"), 1);
        QCOMPARE(first->Index(), 1);
        QCOMPARE(toolBar->FindControl(0, 1026)->Index(), 2);
        // The menu now holds five controls, so 6 would be the last position allowed for adding; 7
        // leaves a gap and is refused. The next check refuses an unknown control type in the same
        // way.
        QCOMPARE(ErrorOf([&] { toolBar->Controls().Add(ControlButton, 1, QStringLiteral("x"), 7); }),
                 int(rt::errInvalidCall));
        QCOMPARE(ErrorOf([&] { toolBar->Controls().Add(9, 1, QStringLiteral("x")); }), int(rt::errInvalidCall));
        // A pop-up added at run time brings its own bar.
        CommandBarControl* sub = toolBar->Controls().Add(ControlPopup, 1650, QStringLiteral("外部程序"));
        QVERIFY(sub->CommandBar());
        QCOMPARE(sub->CommandBar()->Title(), QStringLiteral("外部程序"));
        sub->CommandBar()->Controls().Add(ControlButton, 1652, QStringLiteral("记录"));
        QCOMPARE(bars.FindControl(0, 1652, false, true)->Caption(), QStringLiteral("记录"));
        // Removing the controls takes their sub-menus along: 1652, found through the pop-up 1650
        // just before, must be gone from the search.
        toolBar->Controls().DeleteAll();
        QCOMPARE(toolBar->Controls().Count(), 0);
        QVERIFY(!bars.FindControl(0, 1652, false, true));
    }

    void updateDecidesState()
    {
        CommandBars bars;
        design(bars);
        QList<int> asked;
        bool childOpen = false;
        // Records the order in which controls are asked and sets their state. childOpen is
        // captured by reference, so a later change of it takes effect at the next asking.
        connect(&bars, &CommandBars::Update, this, [&](CommandBarControl* c) {
            asked << c->Id();
            switch (c->Id()) {
            case 57603:
            case 1028: c->SetEnabled(false); break;
            case 1078: c->SetEnabled(childOpen); break;
            case 1029: c->SetChecked(true); break;
            default: break;
            }
        });
        bars.RecalcLayout();
        // The controls of the docked bars, the menu bar's own and the tool bar's.
        QCOMPARE(asked, QList<int>({-1, 1064, 1079, 1025, 57635, 57634, 57603, 1029}));
        QVERIFY(!bars.Item(2)->FindControl(0, 57603)->Enabled());
        QVERIFY(bars.Item(2)->FindControl(0, 1029)->Checked());
        // The handler would disable 1028, so its still being enabled proves that the layout pass
        // did not go down into the closed tools menu.
        QVERIFY(bars.FindControl(0, 1028, false, true)->Enabled()); // not asked yet

        // A menu asks for its entries as it opens.
        asked.clear();
        CommandBar* file = bars.ActiveMenuBar()->Controls().Item(1)->CommandBar();
        bars.UpdateControls(file);
        QCOMPARE(asked, QList<int>({1078, 1076, 57602}));
        QVERIFY(!file->FindControl(0, 1078)->Enabled());
        childOpen = true;
        // Nothing is remembered from the first asking: the same entry, disabled a moment ago, is
        // enabled again because childOpen is now true.
        bars.UpdateControls(file);
        QVERIFY(file->FindControl(0, 1078)->Enabled());

        // A hidden bar is not asked on the idle tick.
        bars.Item(2)->SetVisible(false);
        asked.clear();
        // The tool bar was hidden above, so of the eight controls of the first pass just the menu
        // bar's four are asked.
        bars.UpdateDocked();
        QCOMPARE(asked, QList<int>({-1, 1064, 1079, 1025}));
    }

    void updateBeforeAPopupIsShown()
    {
        ScriptedPopupsScope popups;
        CommandBars bars;
        // Disables 1062, checks 1262 and hides 32. All three are created visible, enabled and
        // unchecked, so whatever the menu shows differently comes from Update.
        connect(&bars, &CommandBars::Update, this, [](CommandBarControl* c) {
            if (c->Id() == 1062)
                c->SetEnabled(false);
            if (c->Id() == 1262)
                c->SetChecked(true);
            if (c->Id() == 32)
                c->SetVisible(false);
        });
        QSignalSpy executed(&bars, &CommandBars::Execute);
        goodsPopup(bars);
        popups->QueueChoice(1062);
        // The queued choice is an entry that Update has disabled just before the menu is shown.
        // The answer can't be carried out: the result is 0, no command is sent and the script
        // notes a problem.
        QCOMPARE(bars.Item(1)->ShowPopup(QPoint(100, 200)), 0);
        QCOMPARE(executed.count(), 0);
        QCOMPARE(popups->problems().size(), 1);
        const ScriptedPopups::Shown shown = popups->shown().value(0);
        QCOMPARE(shown.title, QStringLiteral("Popup"));
        QCOMPARE(shown.pos, QPoint(100, 200));
        // How the script writes a menu: (x) marks a disabled entry, [v] a checked one and "-" the
        // line before a group. The hidden 1261 is left out altogether, and the ids below contain
        // no place for the lines.
        QCOMPARE(shown.items, QStringList({QStringLiteral("增加"), QStringLiteral("删除(x)"), QStringLiteral("-"),
                                           QStringLiteral("查找[v]"), QStringLiteral("-"), QStringLiteral("移动")}));
        QCOMPARE(shown.ids, QList<int>({1060, 1062, 1262, 1139}));
        // The sub-menu is asked as it opens: its hidden entry cannot be chosen.
        goodsPopup(bars);
        popups->QueueChoice(32);
        // The first pop-up removed itself after being shown, so the newly built one is Item(1)
        // again.
        QCOMPARE(bars.Item(1)->ShowPopup(), 0);
        QCOMPARE(popups->problems().size(), 2);
    }

    // answer is a code for the script, not always an id: -1 queues nothing, 0 queues a dismissal
    // and -1000 stands for choosing the sub-menu's own entry 1139.
    void popupResult_data()
    {
        QTest::addColumn<int>("answer"); // -1: nothing queued, 0: dismissed, else the chosen id
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("problem");
        QTest::newRow("chosen") << 1060 << 1060 << "增加" << false;
        QTest::newRow("chosen in a group") << 1262 << 1262 << "查找" << false;
        QTest::newRow("from the sub-menu") << 32 << 32 << "下移" << false;
        QTest::newRow("dismissed") << 0 << 0 << "" << false;
        // An empty queue counts as a dismissal and not as a problem, unlike the rows below, where
        // an answer was queued but no entry could take it.
        QTest::newRow("no answer") << -1 << 0 << "" << false;
        QTest::newRow("hidden entry") << 1261 << 0 << "" << true;
        QTest::newRow("not in the menu") << 999 << 0 << "" << true;
        // 1139 opens a sub-menu and isn't a command, so it cannot be a result.
        QTest::newRow("a pop-up itself") << -1000 << 0 << "" << true;
    }
    void popupResult()
    {
        QFETCH(int, answer);
        QFETCH(int, result);
        QFETCH(QString, caption);
        QFETCH(bool, problem);
        ScriptedPopupsScope popups;
        CommandBars bars;
        design(bars);
        QList<QPair<int, QString>> executed;
        connect(&bars, &CommandBars::Execute, this,
                [&](CommandBarControl* c) { executed.append({c->Id(), c->Caption()}); });
        CommandBar* popup = goodsPopup(bars);
        QCOMPARE(bars.Count(), 3);
        QCOMPARE(popup->Index(), 3);
        if (answer == -1000)
            popups->QueueChoice(1139);
        else if (answer == 0)
            popups->QueueDismiss();
        else if (answer > 0)
            popups->QueueChoice(answer);
        // For a choice the result and the id sent through Execute must agree; in every other case
        // the result is 0 and Execute stays silent.
        QCOMPARE(popup->ShowPopup(), result);
        if (result) {
            QCOMPARE(executed, (QList<QPair<int, QString>>{{result, caption}}));
        } else {
            QVERIFY(executed.isEmpty());
        }
        QCOMPARE(popups->problems().isEmpty(), !problem);
        // An answer is used up even if it could not be carried out, so it can't slip into the next
        // menu.
        QCOMPARE(popups->pending(), 0);
        // The pop-up lived for this one click.
        QCOMPARE(bars.Count(), 2);
        // The pointer is still readable after the bar has left the collection; index 0 shows that
        // it no longer belongs there.
        QCOMPARE(popup->Index(), 0);
        QVERIFY(!bars.FindControl(0, 1060, false, true));
    }

    // A pop-up that hands back the chosen id without sending a command, as
    // the expand button of a shortcut bar uses it.
    void popupReturnsWithoutNotify_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("answer"); // 0: dismissed
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("executed");
        // TPM_NONOTIFY decides whether Execute is sent. The rows with one flag at a time show it:
        // alone it already keeps the command back, while TPM_RETURNCMD alone does not. The chosen
        // id is returned in both cases.
        const int quiet = TPM_NONOTIFY | TPM_RETURNCMD;
        QTest::newRow("quiet: chosen") << quiet << 3 << 3 << false;
        QTest::newRow("quiet: dismissed") << quiet << 0 << 0 << false;
        // 301 is disabled when the bar is built. It gives 0 in quiet mode too, so the caller can't
        // mistake a disabled entry for a choice.
        QTest::newRow("quiet: disabled entry") << quiet << 301 << 0 << false;
        QTest::newRow("quiet: from a sub-menu") << int(TPM_NONOTIFY) << 32 << 32 << false;
        QTest::newRow("return only still notifies") << int(TPM_RETURNCMD) << 3 << 3 << true;
        QTest::newRow("no flags notifies") << 0 << 300 << 300 << true;
    }
    void popupReturnsWithoutNotify()
    {
        QFETCH(int, flags);
        QFETCH(int, answer);
        QFETCH(int, result);
        QFETCH(bool, executed);
        ScriptedPopupsScope popups;
        CommandBars bars;
        int executions = 0;
        connect(&bars, &CommandBars::Execute, this, [&](CommandBarControl*) { ++executions; });
        CommandBar* bar = bars.Add(QStringLiteral("Popup"), BarPopup);
        CommandBarControls& c = bar->Controls();
        c.Add(ControlButton, 300, QStringLiteral("显示更多按钮"));
        c.Add(ControlButton, 301, QStringLiteral("显示更少按钮"))->SetEnabled(false);
        CommandBarControl* group = c.Add(ControlButton, 3, QStringLiteral("仓库管理"));
        group->SetBeginGroup(true);
        group->SetCategory(QStringLiteral("Controls"));
        CommandBarControl* more = c.Add(ControlButtonPopup, 40, QStringLiteral("其他"));
        more->CommandBar()->Controls().Add(ControlButton, 32, QStringLiteral("下移"));
        // Here 0 means dismissed, so it must go to QueueDismiss and not be queued as an id.
        if (answer)
            popups->QueueChoice(answer);
        else
            popups->QueueDismiss();
        QCOMPARE(bar->ShowPopup(flags, QPoint(10, 20)), result);
        QCOMPARE(executions, executed ? 1 : 0);
        QCOMPARE(popups->shown().value(0).pos, QPoint(10, 20));
        // The second item is the disabled 301. No line comes before it, as the first group starts
        // at the third entry.
        QCOMPARE(popups->shown().value(0).items.value(1), QStringLiteral("显示更少按钮(x)"));
        // Built for one click either way.
        QCOMPARE(bars.Count(), 0);
    }

    void clientBordersAndThemeColours()
    {
        CommandBars bars;
        QCOMPARE(bars.ClientBordersWidth(), QMargins());
        bool statusBarShown = true;
        // The widths are passed by reference and the handler writes its share into them; the
        // unnamed three stay at 0. The handler is asked again on each call, so hiding the status
        // bar takes effect at once.
        connect(&bars, &CommandBars::GetClientBordersWidth, this, [&](int&, int&, int&, int& bottom) {
            if (statusBarShown)
                bottom = 24;
        });
        QCOMPARE(bars.ClientBordersWidth(), QMargins(0, 0, 0, 24));
        statusBarShown = false;
        QCOMPARE(bars.ClientBordersWidth(), QMargins());

        // Colours for windows that match the bars: system colours by number,
        // the face colour for the rest.
        QCOMPARE(bars.ThemeColor(5), qint64(0x80000005));
        QCOMPARE(bars.ThemeColor(30), qint64(0x8000001E));
        QCOMPARE(bars.ThemeColor(55), qint64(0x8000000F));
        QCOMPARE(bars.ThemeColor(-1), qint64(0x8000000F));
    }

    void popupsOneAfterAnother()
    {
        ScriptedPopupsScope popups;
        CommandBars bars;
        // -1 is no possible answer of a menu here, so the 3 expected later proves that the inner
        // menu was really opened.
        int nestedResult = -1;
        connect(&bars, &CommandBars::Execute, this, [&](CommandBarControl* c) {
            // A command that opens another menu while the first is being answered.
            if (c->Id() == 1060) {
                // Runs while the outer ShowPopup has not returned yet. The inner menu takes the
                // second queued answer; its own Execute, with id 3, passes through this handler
                // without effect.
                CommandBar* next = bars.Add(QStringLiteral("Popup"), BarPopup);
                next->Controls().Add(ControlButton, 3, QStringLiteral("设置为拖动模式"))->SetBeginGroup(true);
                nestedResult = next->ShowPopup();
            }
        });
        goodsPopup(bars);
        popups->QueueChoice(1060);
        popups->QueueChoice(3);
        // The outer call must still return its own 1060 and not the inner 3. Afterwards both bars
        // are gone.
        QCOMPARE(bars.Item(1)->ShowPopup(), 1060);
        QCOMPARE(nestedResult, 3);
        QCOMPARE(bars.Count(), 0);
        // A menu without entries is not shown.
        bars.Add(QStringLiteral("Popup"), BarPopup);
        // Still two menus shown, so the empty one never reached the script. It is removed all the
        // same: the count of 1 below is the bar added after it.
        QCOMPARE(bars.Item(1)->ShowPopup(), 0);
        QCOMPARE(popups->shown().size(), 2);
        // A bar that is never shown stays (the bill form's bar of bound commands).
        CommandBar* hidden = bars.Add(QStringLiteral("Popup"), BarPopup);
        hidden->Controls().Add(ControlButton, 2, QStringLiteral("保存"));
        // Removal is tied to showing, not to the pop-up position. This bar keeps its controls
        // findable for commands bound to keys.
        QCOMPARE(bars.Count(), 1);
        QCOMPARE(bars.FindControl(0, 2)->Caption(), QStringLiteral("保存"));
    }

    void keyBindings_data()
    {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("id"); // 0: not bound
        QTest::addColumn<QString>("caption");
        // 5 is bound but no control has this id. Execute is still sent, with a control that
        // carries the id and an empty caption; F4 and Esc work the same way.
        QTest::newRow("F3, no control") << int(ui::vbKeyF3) << 0 << 5 << "";
        QTest::newRow("F4") << int(ui::vbKeyF4) << 0 << 6 << "";
        QTest::newRow("F5") << int(ui::vbKeyF5) << 0 << 1 << "确定";
        QTest::newRow("F7") << int(ui::vbKeyF7) << 0 << 1 << "确定";
        QTest::newRow("F9, control of the hidden bar") << int(ui::vbKeyF9) << 0 << 2 << "保存";
        QTest::newRow("F10") << int(ui::vbKeyF10) << 0 << 3 << "打印";
        QTest::newRow("Esc") << int(ui::vbKeyEscape) << 0 << 7 << "";
        QTest::newRow("Ctrl+P") << int('P') << int(ui::vbCtrlMask) << 8 << "打印预览";
        // Modifiers must match exactly. The binding is Ctrl+P, so P alone and Ctrl+Shift+P both
        // miss it, as Shift+F9 misses F9.
        QTest::newRow("P alone") << int('P') << 0 << 0 << "";
        QTest::newRow("Shift+F9") << int(ui::vbKeyF9) << int(ui::vbShiftMask) << 0 << "";
        QTest::newRow("Ctrl+Shift+P") << int('P') << int(ui::vbCtrlMask | ui::vbShiftMask) << 0 << "";
        QTest::newRow("F6") << int(ui::vbKeyF6) << 0 << 0 << "";
    }
    void keyBindings()
    {
        QFETCH(int, keyCode);
        QFETCH(int, shift);
        QFETCH(int, id);
        QFETCH(QString, caption);
        CommandBars bars;
        CommandBar* hidden = bars.Add(QStringLiteral("Popup"), BarPopup);
        // These controls give the bound commands their captions. 1166 has no key, and 5, 6 and 7
        // are left out on purpose to cover bindings without a control.
        for (auto [cid, text] : QList<QPair<int, QString>>{{1166, QStringLiteral("宾客结账")},
                                                           {1, QStringLiteral("确定")},
                                                           {2, QStringLiteral("保存")},
                                                           {3, QStringLiteral("打印")},
                                                           {8, QStringLiteral("打印预览")}})
            hidden->Controls().Add(ControlButton, cid, text);
        CommandBarKeyBindings& keys = bars.KeyBindings();
        // FVIRTKEY says nothing about modifiers, so this binding behaves like those added with 0.
        keys.Add(FVIRTKEY, ui::vbKeyF3, 5);
        keys.Add(0, ui::vbKeyF4, 6);
        // Several keys may share one command; each is a binding of its own, so these three count
        // separately in the nine below.
        for (int k : {int(ui::vbKeyF5), int(ui::vbKeyF7), int(ui::vbKeyF8)})
            keys.Add(0, k, 1);
        keys.Add(0, ui::vbKeyF9, 2);
        keys.Add(0, ui::vbKeyF10, 3);
        keys.Add(0, ui::vbKeyEscape, 7);
        keys.Add(FCONTROL, 'P', 8);
        QCOMPARE(keys.Count(), 9);

        QList<QPair<int, QString>> executed;
        connect(&bars, &CommandBars::Execute, this,
                [&](CommandBarControl* c) { executed.append({c->Id(), c->Caption()}); });
        // The return value tells whether the key was taken: true for a bound key, false for one
        // that others may still handle.
        QCOMPARE(bars.PressKey(keyCode, shift), id != 0);
        if (id)
            QCOMPARE(executed, (QList<QPair<int, QString>>{{id, caption}}));
        else
            QVERIFY(executed.isEmpty());
    }

    void keyBindingsRebindAndUpdate()
    {
        CommandBars bars;
        bars.Add(QStringLiteral("Popup"), BarPopup)->Controls().Add(ControlButton, 2, QStringLiteral("保存"));
        bars.KeyBindings().Add(0, ui::vbKeyF3, 5);
        // A binding is identified by modifiers and key, so the command changes from 5 to 65532
        // while the count stays at 2 and the entry keeps its first place.
        bars.KeyBindings().Add(0, ui::vbKeyF3, 65532); // the same key again replaces the binding
        bars.KeyBindings().Add(0, ui::vbKeyF9, 2);
        QCOMPARE(bars.KeyBindings().Count(), 2);
        QCOMPARE(bars.KeyBindings().Item(1).id, 65532);
        bool saveAllowed = false;
        QList<int> executed;
        connect(&bars, &CommandBars::Update, this, [&](CommandBarControl* c) {
            if (c->Id() == 2)
                c->SetEnabled(saveAllowed);
        });
        connect(&bars, &CommandBars::Execute, this, [&](CommandBarControl* c) { executed << c->Id(); });
        // 65532 has no control that Update could disable, so the command goes through.
        QVERIFY(bars.PressKey(ui::vbKeyF3));
        // A bound command that Update disables takes the key but does nothing.
        QVERIFY(bars.PressKey(ui::vbKeyF9));
        saveAllowed = true;
        QVERIFY(bars.PressKey(ui::vbKeyF9));
        // F9 was pressed twice, but 2 appears once: the first press came while saveAllowed was
        // false. Update is therefore asked at each press.
        QCOMPARE(executed, QList<int>({65532, 2}));
        QCOMPARE(ErrorOf([&] { bars.KeyBindings().Item(3); }), int(rt::errElementNotFound));
        // With the bindings gone, a key that worked before is no longer taken.
        bars.KeyBindings().DeleteAll();
        QVERIFY(!bars.PressKey(ui::vbKeyF3));
    }

    void iconSizes_data()
    {
        QTest::addColumn<bool>("large");
        QTest::addColumn<int>("barSize"); // 0: none of its own
        QTest::addColumn<int>("shown");
        QTest::newRow("small by default") << false << 0 << 16;
        QTest::newRow("large icons") << true << 0 << 32;
        // A size set on the bar itself wins over the large-icons option, in both directions: 16
        // stays 16 with large icons on, and 32 is used with them off.
        QTest::newRow("size code 0") << true << 16 << 16;
        QTest::newRow("size code 1") << false << 24 << 24;
        QTest::newRow("size code 2") << false << 32 << 32;
    }
    void iconSizes()
    {
        QFETCH(bool, large);
        QFETCH(int, barSize);
        QFETCH(int, shown);
        CommandBars bars;
        design(bars);
        bars.Options().SetLargeIcons(large);
        // 0 leaves the bar without a size of its own, so the option decides between 16 and 32.
        if (barSize)
            bars.Item(2)->SetIconSize(barSize, barSize);
        QCOMPARE(bars.EffectiveIconSize(*bars.Item(2)), QSize(shown, shown));
    }

    void iconsById()
    {
        // Declared before the bars and so destroyed after them, which keeps the pointer given to
        // SetIcons valid for as long as they exist.
        ui::ImageList icons(QStringLiteral("cmd"));
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        // The picture's key is the control's id written as decimal text; this is how ControlIcon
        // finds it.
        icons.Add(red, QStringLiteral("1029"));
        CommandBars bars;
        design(bars);
        CommandBarControl* setting = bars.Item(2)->FindControl(0, 1029);
        CommandBarControl* cut = bars.Item(2)->FindControl(0, 57635);
        QVERIFY(bars.ControlIcon(*setting).isNull());
        bars.SetIcons(&icons);
        QVERIFY(!bars.ControlIcon(*setting).isNull());
        QVERIFY(bars.ControlIcon(*cut).isNull());
        // The tool button 57635 has no picture under its own id. An icon id set on the control is
        // looked up instead, so it now shows the one of 1029.
        cut->SetIconId(1029);
        QCOMPARE(cut->IconId(), 1029);
        QVERIFY(!bars.ControlIcon(*cut).isNull());
    }

    void listControls()
    {
        CommandBars bars;
        design(bars);
        // Gives the list something to leave out: after design the hidden bar is number 3 and the
        // pop-up number 4, and the menu bar is number 1.
        bars.Add(QStringLiteral("查询"), BarTop)->SetVisible(false);
        bars.Add(QStringLiteral("Popup"), BarPopup);
        CommandBarControl* view = bars.ActiveMenuBar()->Controls().Add(ControlPopup, -1, QStringLiteral("视图(&V)"));
        CommandBarControl* barList = view->CommandBar()->Controls().Add(
            popup(-1, QStringLiteral("工具条"), {button(ToolBarListId, {})}));
        CommandBarControl* list = barList->CommandBar()->Controls().Item(1);
        CommandBarControl* windows = view->CommandBar()->Controls().Add(ControlButton, WindowListId, {});
        QVERIFY(bars.IsList(*list));
        QVERIFY(!bars.IsList(*windows)); // until the program supplies its list
        QVERIFY(!bars.IsList(*barList));

        // The docked tool bars, checked while shown; choosing one flips it.
        const QList<ListEntry> entries = bars.ListEntries(*list);
        // The menu bar and the pop-up are not offered. The hidden bar is, since otherwise nobody
        // could switch it on again from this menu.
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).caption, QStringLiteral("标准"));
        QVERIFY(entries.at(0).checked);
        QCOMPARE(entries.at(1).caption, QStringLiteral("查询"));
        QVERIFY(!entries.at(1).checked);
        entries.at(1).activate();
        QVERIFY(bars.Item(3)->Visible());
        entries.at(0).activate();
        QVERIFY(!bars.Item(2)->Visible());

        QStringList activated;
        // The provider is called when the entries are asked for. Its entries hold references to
        // activated, which is declared before and outlives their use.
        bars.SetListProvider(WindowListId, [&] {
            return QList<ListEntry>{{QStringLiteral("1 销售单"), true, [&] { activated << QStringLiteral("1"); }},
                                    {QStringLiteral("2 商品"), false, [&] { activated << QStringLiteral("2"); }}};
        });
        QVERIFY(bars.IsList(*windows));
        bars.ListEntries(*windows).at(1).activate();
        QCOMPARE(activated, QStringList{QStringLiteral("2")});
        // An empty function takes the provider away again, and the list has no entries from then
        // on.
        bars.SetListProvider(WindowListId, {});
        QVERIFY(bars.ListEntries(*windows).isEmpty());
    }

    // The caption walk of the language switch: each bar, each control with
    // its id and position; right after a pop-up (looked up by id within the
    // bar) the entries of its own bar, one level down.
    void walkOverBarsAndControls()
    {
        CommandBars bars;
        BarDef menu;
        menu.menuBar = true;
        menu.controls = {popup(1001, QStringLiteral("文件"),
                               {button(1078, QStringLiteral("切换用户")),
                                popup(1065, QStringLiteral("书签"), {button(1069, QStringLiteral("设置书签"))})}),
                         button(1022, QStringLiteral("帮助"))};
        bars.Add(menu);
        CommandBar* tools = bars.Add(QStringLiteral("标准"), BarTop);
        // Ten buttons first, so that the next control lands at position 11, which the clash of
        // codes checked below needs.
        for (int i = 1; i <= 10; ++i)
            tools->Controls().Add(ControlButton, 2000 + i, QStringLiteral("b%1").arg(i));
        tools->Controls().Add(ControlButton, 100, QStringLiteral("第十一"));

        QStringList codes;
        QStringList texts;
        for (int b = 1; b <= bars.Count(); ++b) {
            CommandBar* bar = bars.Item(b);
            for (int i = 1; i <= bar->Controls().Count(); ++i) {
                CommandBarControl* c = bar->Controls().Item(i);
                // The code is id and position joined as text without a separator: 1022 at position
                // 2 gives "10222". Entries of a pop-up, added further down, get the bare id.
                codes << QString::number(c->Id()) + QString::number(i);
                texts << c->Caption();
                CommandBarControl* found = bar->FindControl(0, c->Id());
                if (found)
                    QCOMPARE(found->TypeName() != QStringLiteral("ICommandBarButton"), found->Type() != ControlButton);
                if (found && found->TypeName() != QStringLiteral("ICommandBarButton"))
                    for (int k = 1; k <= found->CommandBar()->Controls().Count(); ++k) {
                        CommandBarControl* item = found->CommandBar()->Controls().Item(k);
                        codes << QString::number(item->Id());
                        texts << item->Caption();
                    }
            }
        }
        QCOMPARE(codes.mid(0, 5), QStringList({QStringLiteral("10011"), QStringLiteral("1078"),
                                               QStringLiteral("1065"), QStringLiteral("10222"),
                                               QStringLiteral("20011")}));
        QCOMPARE(texts.mid(0, 4), QStringList({QStringLiteral("文件"), QStringLiteral("切换用户"),
                                               QStringLiteral("书签"), QStringLiteral("帮助")}));
        // Identifier 1001 at position 1 and 100 at position 11 share a code.
        QCOMPARE(codes.last(), QStringLiteral("10011"));
        // Two controls of the menu bar, two entries of the first pop-up and eleven tool buttons.
        // 1069 is not among them, as it lies one level deeper than the walk goes.
        QCOMPARE(codes.size(), 15);
        // Captions set during the walk are what the views show.
        bars.Item(1)->Controls().Item(1)->SetCaption(QStringLiteral("File"));
        // A pop-up and its bar share the text: a new caption on the control shows up as the title
        // of the bar.
        QCOMPARE(bars.Item(1)->Controls().Item(1)->CommandBar()->Title(), QStringLiteral("File"));
        bars.Item(1)->Controls().Item(1)->SetFontSize(13);
        QCOMPARE(bars.Item(1)->Controls().Item(1)->FontSize(), 13.0);
    }

    // Handlers that change the bars from inside an event.
    void handlersThatChangeTheBars()
    {
        ScriptedPopupsScope popups;
        CommandBars bars;
        // An Update handler that takes out the control being asked: the
        // controls after it are still asked, each once.
        CommandBar* bar = bars.Add(QStringLiteral("标准"), BarTop);
        for (int id : {1, 2, 3, 4})
            bar->Controls().Add(ControlButton, id, QString::number(id));
        QList<int> asked;
        auto update = connect(&bars, &CommandBars::Update, this, [&](CommandBarControl* c) {
            asked << c->Id();
            if (c->Id() == 2)
                c->Delete();
        });
        bars.UpdateControls(bar);
        // When 2 is deleted, 3 moves from the third place to the second. A walk that just counted
        // positions would step over it, so this list pins that the deletion disturbs nobody else's
        // turn.
        QCOMPARE(asked, QList<int>({1, 2, 3, 4}));
        QCOMPARE(captions(bar), QStringList({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}));
        // Keeps this handler out of the pop-up part, where Update is raised again for other
        // controls.
        disconnect(update);

        // An Execute handler that throws the shown pop-up away and opens the
        // next one: the first menu still answers with its choice.
        int nested = -1;
        connect(&bars, &CommandBars::Execute, this, [&](CommandBarControl* c) {
            if (c->Id() != 1060)
                return;
            // Runs from the end because each deletion moves the later bars down by one; going
            // upwards would skip the bar after a deleted one.
            for (int b = bars.Count(); b >= 1; --b)
                if (bars.Item(b)->Position() == BarPopup)
                    bars.Item(b)->Delete();
            CommandBar* next = bars.Add(QStringLiteral("Popup"), BarPopup);
            next->Controls().Add(ControlButton, 7, QStringLiteral("下一个"));
            nested = next->ShowPopup();
        });
        goodsPopup(bars);
        popups->QueueChoice(1060);
        popups->QueueChoice(7);
        // The tool bar is Item(1), so the pop-up is Item(2). Its bar may be gone by the time the
        // handler returns, yet the call must still answer 1060.
        QCOMPARE(bars.Item(2)->ShowPopup(), 1060);
        QCOMPARE(nested, 7);
        QCOMPARE(bars.Count(), 1);
    }

    // Whoever hears Changed sees a control or bar made from data complete.
    void changedSeesControlsFromDataComplete()
    {
        CommandBars bars;
        BarDef def;
        def.title = QStringLiteral("查询");
        def.barId = 7;
        def.row = 2;
        // Every property differs from what a new control starts with: hidden, disabled, checked,
        // with a group start, an icon and texts. A Changed sent before the data was applied would
        // therefore be noticed.
        ControlDef hidden = button(1, QStringLiteral("hidden"), QStringLiteral("tip"), QStringLiteral("cat"), true);
        hidden.visible = false;
        hidden.enabled = false;
        hidden.checked = true;
        hidden.iconId = 99;
        // The same definition is used on the bar and inside the pop-up, so the nested level is
        // checked as well.
        def.controls = {hidden, popup(2, QStringLiteral("pop"), {hidden})};
        QStringList wrong;
        // Looks through all bars at the moment of each Changed. Deviations are collected in a
        // list, because a QVERIFY in here would leave the lambda and not the test.
        connect(&bars, &CommandBars::Changed, this, [&] {
            for (int b = 1; b <= bars.Count(); ++b) {
                CommandBar* bar = bars.Item(b);
                if (bar->BarId() != 7 || bar->Row() != 2)
                    wrong << QStringLiteral("bar %1/%2").arg(bar->BarId()).arg(bar->Row());
                // A std::function held by name, so that the lambda can call itself for the bar of
                // a pop-up. The pop-up control itself has another caption and isn't compared, just
                // entered.
                std::function<void(CommandBar*)> check = [&](CommandBar* in) {
                    for (int i = 1; i <= in->Controls().Count(); ++i) {
                        CommandBarControl* c = in->Controls().Item(i);
                        if (c->Caption() == QStringLiteral("hidden")
                            && (c->Visible() || c->Enabled() || !c->Checked() || !c->BeginGroup()
                                || c->IconId() != 99 || c->ToolTipText() != QStringLiteral("tip")
                                || c->Category() != QStringLiteral("cat")))
                            wrong << QStringLiteral("control %1").arg(c->Id());
                        if (c->CommandBar())
                            check(c->CommandBar());
                    }
                };
                check(bar);
            }
        });
        bars.Add(def);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
        // The search meets the control on the bar before the one in the pop-up, so the index is
        // that of the first. The line below then confirms that the nested one arrived too.
        QCOMPARE(bars.FindControl(0, 1, false, true)->Index(), 1);
        QCOMPARE(bars.Item(1)->FindControl(0, 2)->CommandBar()->Controls().Count(), 1);
    }
};

QTEST_MAIN(TestCommandBars)
#include "tst_commandbars.moc"

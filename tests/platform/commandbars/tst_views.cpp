// The views on screen (offscreen): they render, follow the model, and hand
// the operator's clicks, menu choices and keys back to it.
#include "platform/commandbars/CommandBarsView.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/ui/ImageList.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QLayout>
#include <QPixmap>

using namespace cmdbars;

namespace {

// The size matters to the tests that put 32 pixel pictures in the list while the bar draws them at
// another size.
QImage picture(QColor colour, int size = 16)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Tells whether anything was drawn: every second pixel in both directions is compared with the top
// left one, and the first that differs settles it. A flat area gives false, and a mark lying
// wholly on odd rows or columns goes unseen.
bool hasInk(const QImage& image)
{
    // There is no pixel (0, 0) in an empty image, so a failed grab has to be answered before it is
    // read.
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

// Separators become "-", so one list comparison checks the captions, their order and the places of
// the separators together.
QStringList texts(const QList<QAction*>& actions)
{
    QStringList list;
    for (QAction* a : actions)
        list << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return list;
}

} // namespace

// Each slot sets up a model, puts a view on it and then works from both sides: it changes the
// model and looks at the Qt actions, or works the actions and looks at the model's signals. Checks
// that follow a change in the model often use the QTRY_ macros, because the view may catch up
// later in the event loop.
class TestViews : public QObject {
    Q_OBJECT
private slots:
    void toolbarView()
    {
        ui::ImageList icons(QStringLiteral("tb"));
        icons.Add(picture(Qt::red), QStringLiteral("Add"));
        Toolbar model(QStringLiteral("tbrTop"));
        model.SetImageList(&icons);
        model.Buttons().Add(0, QStringLiteral("Add"), QStringLiteral("增加"), tbrDefault, QStringLiteral("Add"));
        model.Buttons().Add(0, QStringLiteral("Edit"), QStringLiteral("修改"))->SetEnabled(false);
        model.Buttons().Add(0, QStringLiteral("sep1"), {}, tbrSeparator);
        model.Buttons().Add(0, QStringLiteral("Audit"), QStringLiteral("审核"))->SetVisible(false);
        ToolbarButton* print = model.Buttons().Add(0, QStringLiteral("Print"), QStringLiteral("打印"), tbrDropdown);
        print->ButtonMenus().Add(0, QStringLiteral("PrintDirect"), QStringLiteral("直接打印"));
        print->ButtonMenus().Add(0, QStringLiteral("PrintSet"), QStringLiteral("报表设置"))->SetVisible(false);
        print->ButtonMenus().Add(0, QStringLiteral("Design"), QStringLiteral("设计"))->SetEnabled(false);

        // The model is filled before the view exists, so the first build has to show all of it
        // without any change being announced. The view is declared after the model it points to
        // and is therefore destroyed before it.
        ToolbarView view(&model);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(hasInk(view.grab().toImage()));
        QCOMPARE(texts(view.actions()), QStringList({QStringLiteral("增加"), QStringLiteral("修改"),
                                                     QStringLiteral("-"), QStringLiteral("打印")}));
        // A hidden button gets no action at all, and actionFor() returns null for it. A disabled
        // one does get an action, which is greyed.
        QVERIFY(!view.actionFor(model.Buttons().Item(QStringLiteral("Audit"))));
        QVERIFY(!view.actionFor(model.Buttons().Item(QStringLiteral("Edit")))->isEnabled());
        QVERIFY(!view.actionFor(model.Buttons().Item(QStringLiteral("Add")))->icon().isNull());

        QSignalSpy clicks(&model, &Toolbar::ButtonClick);
        QSignalSpy menuClicks(&model, &Toolbar::ButtonMenuClick);
        // The click goes to the widget that the tool bar made for the action, so the whole way
        // from mouse to widget, action and model signal is covered.
        QWidget* addButton = view.widgetForAction(view.actionFor(model.Buttons().Item(QStringLiteral("Add"))));
        QTest::mouseClick(addButton, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).value<ToolbarButton*>()->Key(), QStringLiteral("Add"));

        QMenu* menu = view.actionFor(print)->menu();
        QVERIFY(menu);
        // PrintSet is hidden and left out, so the disabled Design entry stands at index 1 and not
        // 2.
        QCOMPARE(texts(menu->actions()), QStringList({QStringLiteral("直接打印"), QStringLiteral("设计")}));
        QVERIFY(!menu->actions().at(1)->isEnabled());
        // Triggering the action directly spares the test from opening the menu, which would wait
        // for the operator.
        menu->actions().at(0)->trigger();
        QCOMPARE(menuClicks.count(), 1);
        QCOMPARE(menuClicks.at(0).at(0).value<ButtonMenu*>()->Key(), QStringLiteral("PrintDirect"));

        // The view follows the model once the event loop runs.
        model.Buttons().Item(QStringLiteral("Audit"))->SetVisible(true);
        model.Buttons().Item(QStringLiteral("Add"))->SetCaption(QStringLiteral("新增"));
        // QTRY_COMPARE keeps the event loop running until the lists match or the time is up. Audit
        // has to appear at its own place in the model, between the separator and Print, and not at
        // the end.
        QTRY_COMPARE(texts(view.actions()),
                     QStringList({QStringLiteral("新增"), QStringLiteral("修改"), QStringLiteral("-"),
                                  QStringLiteral("审核"), QStringLiteral("打印")}));
    }

    void commandBarsOnAMainWindow()
    {
        QMainWindow window;
        window.setCentralWidget(new QWidget);
        window.resize(640, 400);
        CommandBars model;
        ui::ImageList icons(QStringLiteral("cmd"));
        // The list is keyed by command id written as text: the control with id 57603 takes the
        // picture with the key "57603".
        icons.Add(picture(Qt::blue, 32), QStringLiteral("57603"));
        model.SetIcons(&icons);
        CommandBar* menu = model.AddMenuBar(QStringLiteral("Menu Bar"));
        CommandBarControl* file = menu->Controls().Add(ControlPopup, -1, QStringLiteral("文件(&F)"));
        // A popup control carries a command bar of its own, and the entries of the menu are added
        // to that one.
        file->CommandBar()->Controls().Add(ControlButton, 1078, QStringLiteral("切换用户"));
        // A control that begins a group is shown with a separator in front of it; the model itself
        // holds no control for the separator.
        file->CommandBar()->Controls().Add(ControlButton, 1186, QStringLiteral("备份数据"))->SetBeginGroup(true);
        file->CommandBar()->Controls().Add(ControlButton, 1187, QStringLiteral("恢复数据"))->SetVisible(false);
        menu->Controls().Add(ControlPopup, -1, QStringLiteral("帮助(&H)"))
            ->CommandBar()
            ->Controls()
            .Add(ControlButton, 57664, QStringLiteral("关于"));
        CommandBar* standard = model.Add(QStringLiteral("标准"), BarTop);
        standard->Controls().Add(ControlButton, 57635, QStringLiteral("剪切"));
        standard->Controls().Add(ControlButton, 57603, QStringLiteral("保存(&S)"))->SetBeginGroup(true);
        CommandBar* second = model.Add(QStringLiteral("查询"), BarTop);
        // The second bar goes to row 1, which on the window shows as a tool bar break before it.
        second->SetRow(1);
        second->Controls().Add(ControlButton, 1077, QStringLiteral("统计查询"));
        model.KeyBindings().Add(0, 120 /* F9 */, 57603);

        // The handler captures this flag by reference, so a change made later in the test counts
        // from the next Update on.
        bool canCut = true;
        connect(&model, &CommandBars::Update, this, [&](CommandBarControl* c) {
            if (c->Id() == 57635)
                c->SetEnabled(canCut);
            if (c->Id() == 1078)
                c->SetEnabled(false);
        });
        // The id and caption are copied out of the control, so the record stays readable after a
        // control is deleted further down.
        QList<QPair<int, QString>> executed;
        connect(&model, &CommandBars::Execute, this,
                [&](CommandBarControl* c) { executed.append({c->Id(), c->Caption()}); });

        // Declared after the window and the model it works on, so it is destroyed before both.
        CommandBarsView view(&model, &window);
        view.setIdleInterval(0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(hasInk(window.grab().toImage()));
        // The captions keep their "&", which Qt reads as the mark of the mnemonic letter.
        QCOMPARE(texts(view.menuBar()->actions()), QStringList({QStringLiteral("文件(&F)"), QStringLiteral("帮助(&H)")}));
        QCOMPARE(view.toolBars().size(), 2);
        QCOMPARE(window.toolBarBreak(view.toolBars().at(1)), true);
        QCOMPARE(texts(view.toolBars().at(0)->actions()),
                 QStringList({QStringLiteral("剪切"), QStringLiteral("-"), QStringLiteral("保存(&S)")}));

        // A tool-bar button reaches Execute with its id and caption.
        QAction* save = view.actionFor(standard->FindControl(0, 57603));
        QVERIFY(save && !save->icon().isNull());
        QTest::mouseClick(view.toolBars().at(0)->widgetForAction(save), Qt::LeftButton);
        QCOMPARE(executed, (QList<QPair<int, QString>>{{57603, QStringLiteral("保存(&S)")}}));

        // Update decides what the tool bar offers.
        canCut = false;
        // Changing canCut has no effect by itself. UpdateDocked() raises Update, the handler sets
        // the control's state and the action shows it at once, so no wait is needed here.
        model.UpdateDocked();
        QVERIFY(!view.actionFor(standard->FindControl(0, 57635))->isEnabled());
        canCut = true;
        model.UpdateDocked();
        QVERIFY(view.actionFor(standard->FindControl(0, 57635))->isEnabled());

        // A menu asks Update as it opens, and its entries reach Execute.
        QMenu* fileMenu = view.menuBar()->actions().at(0)->menu();
        // The signal is emitted by hand, so the menu prepares its entries as if it were opening,
        // with no popup on screen to hold up the test.
        emit fileMenu->aboutToShow();
        QCOMPARE(texts(fileMenu->actions()),
                 QStringList({QStringLiteral("切换用户"), QStringLiteral("-"), QStringLiteral("备份数据")}));
        QVERIFY(!fileMenu->actions().at(0)->isEnabled());
        // The separator is an action too: index 0 is the entry with id 1078, 1 the separator and 2
        // the entry with id 1186.
        fileMenu->actions().at(2)->trigger();
        QCOMPARE(executed.last(), (QPair<int, QString>{1186, QStringLiteral("备份数据")}));

        // The tool-bar list of a menu: one checked entry per shown bar.
        CommandBarControl* viewMenu = menu->Controls().Add(ControlPopup, -1, QStringLiteral("视图(&V)"), 2);
        // The control with ToolBarListId has no caption, for it is not shown itself: the names of
        // the bars take its place when the menu opens.
        viewMenu->CommandBar()->Controls().Add(ControlButton, ToolBarListId, {});
        view.Refresh();
        // Positions in the model start at 1 and indexes in Qt at 0, so the menu added at position
        // 2 is found at index 1.
        QMenu* barsMenu = view.menuBar()->actions().at(1)->menu();
        emit barsMenu->aboutToShow();
        // The menu bar does not appear in the list, just the two tool bars.
        QCOMPARE(texts(barsMenu->actions()), QStringList({QStringLiteral("标准"), QStringLiteral("查询")}));
        QVERIFY(barsMenu->actions().at(1)->isChecked());
        // Choosing a checked entry hides its bar; the change is made in the model first and the
        // window follows.
        barsMenu->actions().at(1)->trigger();
        QVERIFY(!second->Visible());
        // The hidden bar keeps its QToolBar, so the count stays 2. The size is tested before at(1)
        // is called, because the list is read again and again while the view may be rebuilding.
        QTRY_VERIFY(view.toolBars().size() == 2 && !view.toolBars().at(1)->isVisible());
        second->SetVisible(true);

        // Icon sizes take effect when the layout is recalculated.
        standard->SetIconSize(32, 32);
        model.RecalcLayout();
        // value(0) gives null when the list is empty, where at(0) would fail an assertion, so a
        // poll during a rebuild yields a plain mismatch and is tried again.
        QTRY_COMPARE(view.toolBars().value(0) ? view.toolBars().at(0)->iconSize() : QSize(), QSize(32, 32));
        QCOMPARE(view.toolBars().at(1)->iconSize(), QSize(16, 16));

        // An action whose control was deleted does nothing, also before the view is rebuilt.
        QPointer<QAction> cut = view.actionFor(standard->FindControl(0, 57635));
        standard->FindControl(0, 57635)->Delete();
        model.Add(QStringLiteral("Popup"), BarPopup); // frees what was deleted
        executed.clear();
        // No event loop has run since the control was deleted, so the old action is still there to
        // be triggered; it must not reach the freed control.
        cut->trigger();
        QVERIFY(executed.isEmpty());
        // The QPointer turns null when the action is destroyed, which marks the moment the view
        // has been rebuilt.
        QTRY_VERIFY(!cut);
        // The separator has gone as well: the control that begins a group is now the first one,
        // and no separator is shown at the start of a bar.
        QTRY_COMPARE(texts(view.toolBars().value(0) ? view.toolBars().at(0)->actions() : QList<QAction*>()),
                     QStringList({QStringLiteral("保存(&S)")}));

        // A bound key reaches Execute through the window's shortcut.
        window.activateWindow();
        // Qt delivers a window shortcut to the active window, so the key press has to wait for the
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        executed.clear();
        QTest::keyClick(&window, Qt::Key_F9);
        // The binding was given just the id 57603, yet Execute hands over a control that has the
        // caption of the tool-bar button.
        QCOMPARE(executed, (QList<QPair<int, QString>>{{57603, QStringLiteral("保存(&S)")}}));
    }

    void popupMenuOnScreen()
    {
        // The presenter is shared by the whole program, so the one in place before is kept and put
        // back at the end.
        auto previous = ReplacePopupPresenter(CreateQtPopupPresenter());
        CommandBars model;
        CommandBar* popup = model.Add(QStringLiteral("Popup"), BarPopup);
        popup->Controls().Add(ControlButton, 1, QStringLiteral("增加参数"));
        popup->Controls().Add(ControlButton, 2, QStringLiteral("删除参数"));
        QList<int> executed;
        connect(&model, &CommandBars::Execute, this, [&](CommandBarControl* c) { executed << c->Id(); });
        bool rendered = false;
        // The operator moves down to the second entry and presses Enter.
        QTimer::singleShot(100, this, [&] {
            // The timer is started before ShowPopup(), which returns when the menu closes; this
            // code therefore runs in the event loop of the open menu. If no popup is open,
            // rendered stays false.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            rendered = hasInk(menu->grab().toImage());
            // The menu opens with no entry selected: the first Down goes to entry 1, the second to
            // entry 2.
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        const int chosen = popup->ShowPopup(QPoint(50, 50));
        // The old presenter goes back before the checks, because a failing QVERIFY or QCOMPARE
        // leaves the function at once and would skip it.
        ReplacePopupPresenter(std::move(previous));
        QVERIFY(rendered);
        // ShowPopup() returns the id of the chosen control, and the same choice has also raised
        // Execute exactly once.
        QCOMPARE(chosen, 2);
        QCOMPARE(executed, QList<int>({2}));
    }

    // At every font size the bar is as high as its buttons with the picture
    // above the caption, even before the buttons have pictures, and the
    // pictures grow with the font; a drop-down entry shows its key's picture.
    void toolbarFitsItsFont_data()
    {
        QTest::addColumn<double>("points");
        QTest::newRow("9") << 9.0;
        QTest::newRow("11") << 11.0;
        QTest::newRow("13") << 13.0;
    }
    void toolbarFitsItsFont()
    {
        QFETCH(double, points);
        ui::ImageList images(QStringLiteral("imgSizes"));
        images.Add(picture(Qt::red), QStringLiteral("Add"));
        // This picture is twice as large as the others and has the key of the menu entry, not of a
        // button.
        images.Add(QIcon(QPixmap::fromImage(picture(Qt::blue, 32))), QStringLiteral("AddExist"));
        images.Add(picture(Qt::green), QStringLiteral("Delete"));
        Toolbar model(QStringLiteral("tbrTop"));
        ToolbarButton* add = model.Buttons().Add(0, QStringLiteral("Add"), QStringLiteral("增加"), tbrDropdown);
        add->ButtonMenus().Add(0, QStringLiteral("AddExist"), QStringLiteral("增加已存在帐套"));
        model.Buttons().Add(0, QStringLiteral("Delete"), QStringLiteral("删除"));
        QWidget window;
        // The window is the parent and deletes the view. It is declared after the model and the
        // pictures, so the view is gone before they are.
        auto* view = new ToolbarView(&model, &window);
        QFont font = view->font();
        font.setPointSizeF(points);
        view->setFont(font);
        view->Refresh();
        // The height is taken while the model has no image list, to be compared once the pictures
        // are there; a bar that grew when they arrived would shift what lies below it.
        const int bareHeight = view->sizeHint().height(); // no pictures yet
        model.SetImageList(&images);
        model.Buttons().Item(QStringLiteral("Add"))->SetImage(QStringLiteral("Add"));
        model.Buttons().Item(QStringLiteral("Delete"))->SetImage(QStringLiteral("Delete"));
        view->Refresh();
        QCOMPARE(view->sizeHint().height(), bareHeight);
        // The picture is 16 pixels at 9 points and grows in proportion, rounded: 11 points give
        // 19.56, so 20, and 13 points give 23.1, so 23.
        QCOMPARE(view->iconSize(), QSize(qRound(16 * points / 9), qRound(16 * points / 9)));
        view->setGeometry(0, 0, 400, 10); // a design height too small for the buttons
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Activating the layout settles the sizes now, so the heights below are final and not
        // those of a pending layout.
        view->layout()->activate();
        // The height of 10 asked for above must have given way to what the buttons need.
        QVERIFY(view->height() >= view->sizeHint().height());
        for (const ToolbarButton* b : {model.Buttons().Item(1), model.Buttons().Item(2)}) {
            QAction* action = view->actionFor(b);
            QVERIFY(action && !action->icon().isNull());
            auto* button = qobject_cast<QToolButton*>(view->widgetForAction(action));
            QVERIFY(button);
            const QFontMetrics fm(button->font());
            // With the picture above the caption a button needs the height of both: at 11 points
            // that is 20 pixels plus one line of text.
            QVERIFY2(button->height() >= view->iconSize().height() + fm.height(), qPrintable(b->Caption()));
            QVERIFY2(button->width() >= fm.horizontalAdvance(b->Caption()), qPrintable(b->Caption()));
            // The button must fit within the bar as well, or its lower edge with the caption would
            // be cut off.
            QVERIFY(button->sizeHint().height() <= view->height());
        }
        QMenu* menu = view->actionFor(model.Buttons().Item(1))->menu();
        QVERIFY(menu && !menu->actions().isEmpty());
        // No picture was set for this entry; it has one because its key "AddExist" is in the image
        // list.
        QVERIFY(!menu->actions().first()->icon().isNull());
    }

    // A drop-down entry whose handler clears the tool bar; refreshes leave
    // no actions behind.
    void toolbarViewSurvivesItsHandlers()
    {
        Toolbar model(QStringLiteral("tbrTop"));
        model.Buttons().Add(0, QStringLiteral("Add"), QStringLiteral("增加"));
        ToolbarButton* print = model.Buttons().Add(0, QStringLiteral("Print"), QStringLiteral("打印"), tbrDropdown);
        print->ButtonMenus().Add(0, QStringLiteral("PrintDirect"), QStringLiteral("直接打印"));
        print->ButtonMenus().Add(0, QStringLiteral("PrintSet"), QStringLiteral("报表设置"));
        ToolbarView view(&model);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // Objects given to deleteLater() stay children until their deferred delete event is
        // handled. Sending those events first means that the count covers just the actions still
        // in use.
        const auto actionsNow = [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return view.findChildren<QAction*>().size();
        };
        const qsizetype before = actionsNow();
        for (int i = 0; i < 5; ++i)
            view.Refresh();
        // Each refresh may replace the actions, but the number has to stay the same; a leak of one
        // action per refresh would show as five more.
        QCOMPARE(actionsNow(), before);

        int clicks = 0;
        // The handler removes the very button whose menu entry is being reported, while the
        // trigger() call is still running. After the signal returns, the view must not use the
        // button or the entry any more.
        connect(&model, &Toolbar::ButtonMenuClick, this, [&](ButtonMenu*) {
            ++clicks;
            model.Buttons().Clear();
        });
        // The variable print points to a button that is gone after this call, so it is not used
        // again below.
        view.actionFor(print)->menu()->actions().at(0)->trigger();
        QCOMPARE(clicks, 1);
        QTRY_VERIFY(view.actions().isEmpty());
    }

    // The command-bar view follows bars and controls that come and go.
    void commandBarsViewFollowsTheModel()
    {
        QMainWindow window;
        window.setCentralWidget(new QWidget);
        CommandBars model;
        CommandBar* menu = model.AddMenuBar(QStringLiteral("Menu Bar"));
        menu->Controls().Add(ControlPopup, -1, QStringLiteral("文件(&F)"))
            ->CommandBar()
            ->Controls()
            .Add(ControlButton, 1078, QStringLiteral("切换用户"));
        // This button sits directly on the menu bar, with no popup in between, so its action
        // belongs to the menu bar itself.
        menu->Controls().Add(ControlButton, 1022, QStringLiteral("帮助"));
        CommandBar* standard = model.Add(QStringLiteral("标准"), BarTop);
        standard->Controls().Add(ControlButton, 57635, QStringLiteral("剪切"));
        CommandBarControl* audit = standard->Controls().Add(ControlButton, 1100, QStringLiteral("审核"));
        audit->SetVisible(false);
        QList<int> executed;
        connect(&model, &CommandBars::Execute, this, [&](CommandBarControl* c) { executed << c->Id(); });
        // Created with new, so that the test can delete the view while the window and the model
        // live on.
        auto* view = new CommandBarsView(&model, &window);
        view->setIdleInterval(0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Rebuilding the menu bar leaves no actions behind.
        const auto menuBarActions = [&] {
            // The same way of counting as for the tool bar: pending deletions are carried out
            // first, then the actions left under the menu bar are counted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return window.menuBar()->findChildren<QAction*>().size();
        };
        const qsizetype before = menuBarActions();
        for (int i = 0; i < 5; ++i)
            view->Refresh();
        QCOMPARE(menuBarActions(), before);

        // A hidden button that is shown again appears.
        QVERIFY(!view->actionFor(audit));
        audit->SetVisible(true);
        // A hidden button has no action, so waiting for actionFor() to return one means waiting
        // for the rebuild.
        QTRY_VERIFY(view->actionFor(audit));
        QCOMPARE(texts(view->toolBars().at(0)->actions()), QStringList({QStringLiteral("剪切"), QStringLiteral("审核")}));

        // The menu bar taken away leaves nothing on the window that could
        // still reach its controls.
        QPointer<QAction> help = view->actionFor(menu->FindControl(0, 1022));
        QVERIFY(help);
        menu->Delete();
        model.Add(QStringLiteral("Popup"), BarPopup); // frees what was deleted
        QTRY_VERIFY(window.menuBar()->actions().isEmpty());
        // The action may have been destroyed with the menu bar or may still exist somewhere. Both
        // are accepted, as long as a trigger no longer reaches Execute.
        if (help)
            help->trigger();
        QVERIFY(executed.isEmpty());

        // The view gone, the bars it built do nothing any more.
        QPointer<QAction> cut = view->actionFor(standard->FindControl(0, 57635));
        QVERIFY(cut);
        // The model and its Execute handler are still alive here, so an action that outlived the
        // view and still reached its control would be recorded in executed.
        delete view;
        if (cut)
            cut->trigger();
        QVERIFY(executed.isEmpty());
    }
};

QTEST_MAIN(TestViews)
#include "tst_views.moc"

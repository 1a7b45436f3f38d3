// The pane views on the offscreen platform: each one paints, follows its
// model, and hands the operator's action to the model's events.
#include "platform/panes/DockingPanes.h"
#include "platform/panes/Elastic.h"
#include "platform/panes/ShortcutBar.h"
#include "platform/panes/StatusBar.h"
#include "platform/panes/TabControl.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Twips.h"
#include <QAbstractButton>
#include <algorithm>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using namespace panes;

namespace {

bool paintsSomething(QWidget* w)
{
    const QImage img = w->grab().toImage();
    if (img.isNull() || img.width() == 0)
        return false;
    const QRgb first = img.pixel(0, 0);
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            if (img.pixel(x, y) != first)
                return true;
    return false;
}

// Drags a splitter handle by `dx`/`dy` pixels with real mouse events.
void dragHandle(QSplitterHandle* handle, int dx, int dy)
{
    const QPointF start(handle->width() / 2.0, handle->height() / 2.0);
    const QPointF end = start + QPointF(dx, dy);
    QMouseEvent press(QEvent::MouseButtonPress, start, handle->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    QMouseEvent move(QEvent::MouseMove, end, handle->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, end, handle->mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
}

// What the window system delivers for a double click (QTest::mouseDClick
// leaves out the releases).
void doubleClick(QWidget* w, QPointF at = QPointF(5, 5))
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

QImage swatch(QColor c)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

} // namespace

class TestPaneViews : public QObject {
    Q_OBJECT
private slots:
    void elasticFollowsModelAndDrag();
    void elasticNestsAndAligns();
    void elasticCellWidgetReplacedAndHidden();
    void elasticReshapedAfterADrag();
    void elasticCollapsedPaneHasNoBar();
    void tabClickGoesThroughTheModel();
    void tabMnemonicGoesThroughTheModel();
    void tabHidingTheCurrentTab();
    void tabDoubleClick();
    void tabStripMouseDownAndSize();
    void dockingPaneHostsTheForm();
    void dockingPaneDestroyedByItsCloseButton();
    void shortcutBarButtonsSelect();
    void statusBarPanelsAndProgress();
    void statusBarSimpleTextKeepsThePanels();
    void statusBarProgressFollowsItsPanel();
    void statusBarDoubleClick();
};

void TestPaneViews::elasticFollowsModelAndDrag()
{
    ElasticModel model;
    model.SetGridCols(2);
    model.SetGripperSize(60);
    model.SetColWidth(0, 3000);
    Elastic view(&model);
    auto* left = new QLabel(QStringLiteral("左"));
    left->setAutoFillBackground(true);
    left->setStyleSheet(QStringLiteral("background: #336699"));
    view.SetCellWidget(0, 0, left);
    view.SetCellWidget(0, 1, new QLabel(QStringLiteral("右")));
    QSignalSpy layoutSpy(&model, &ElasticModel::Layout);
    view.resize(604, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(layoutSpy.count() >= 1);
    QCOMPARE(model.Width(), ui::ToTwips(604));
    QVERIFY(paintsSomething(&view));
    QSplitter* cols = view.colSplitter(0);
    QVERIFY(cols);
    QCOMPARE(cols->sizes().value(0), 200); // 3000 twips
    QCOMPARE(left->width(), 200);

    // The model sets a width: the splitter follows.
    model.SetColWidth(0, 4500);
    QCOMPARE(cols->sizes().value(0), 300);

    // The operator drags the bar 50 pixels to the left.
    QSignalSpy resized(&model, &ElasticModel::AfterUserResize);
    dragHandle(cols->handle(1), -50, 0);
    QCOMPARE(resized.count(), 1);
    QCOMPARE(model.ColWidth(0), ui::ToTwips(250));
    QCOMPARE(model.ColWidth(0) + model.ColWidth(1), ui::ToTwips(600));

    // Collapsing in the model hides the column in the view.
    model.Collapse(elcColWidth, 0);
    QCOMPARE(cols->sizes().value(0), 0);
    model.Restore(elcColWidth, 0);
    QCOMPARE(cols->sizes().value(0), 250);
}

void TestPaneViews::elasticNestsAndAligns()
{
    QWidget form;
    form.resize(400, 300);
    ElasticModel outer, inner;
    outer.SetAlign(elcAlignClient);
    outer.SetGridRows(2);
    inner.SetGridCols(2);
    auto* outerView = new Elastic(&outer, &form);
    auto* innerView = new Elastic(&inner);
    outerView->SetCellWidget(1, 0, innerView);
    outerView->SetCellWidget(0, 0, new QLabel(QStringLiteral("上")));
    innerView->SetCellWidget(0, 1, new QLabel(QStringLiteral("内")));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.resize(500, 360);
    QTRY_COMPARE(outerView->geometry(), QRect(0, 0, 500, 360));
    outer.SetRowHeight(0, 1500); // 100 pixels
    QTRY_COMPARE(innerView->height(), 360 - 100 - ui::ToPixels(outer.GripperSize()));
    QTRY_COMPARE(inner.Height(), ui::ToTwips(innerView->height()));
    QVERIFY(inner.Width() > 0);
    // A new shape keeps the cell widgets that still have a cell.
    outer.SetGridCols(2);
    QCOMPARE(outerView->CellWidget(1, 0), innerView);
    QCOMPARE(innerView->parentWidget()->parentWidget(), outerView->colSplitter(1));
}

// A cell shows the widget put there last; a widget the form hid stays hidden
// when the panes are rebuilt for a new shape.
void TestPaneViews::elasticCellWidgetReplacedAndHidden()
{
    ElasticModel model;
    model.SetGridCols(2);
    Elastic view(&model);
    auto* first = new QLabel(QStringLiteral("旧"));
    auto* second = new QLabel(QStringLiteral("新"));
    auto* right = new QLabel(QStringLiteral("右"));
    view.SetCellWidget(0, 0, first);
    view.SetCellWidget(0, 1, right);
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.SetCellWidget(0, 0, second);
    QCOMPARE(view.CellWidget(0, 0), second);
    QVERIFY(second->isVisible());
    QVERIFY(!first->isVisible());
    QCOMPARE(second->size(), view.colSplitter(0)->widget(0)->size());
    right->hide();
    model.SetGridRows(2);
    QVERIFY(second->isVisible());
    QVERIFY(!right->isVisible());
    QCOMPARE(view.CellWidget(0, 1), right);
    QCOMPARE(right->parentWidget(), view.colSplitter(0)->widget(1));
}

// A form that answers the operator's drag with a new shape: the splitter the
// operator is dragging is replaced while its handle is still in the move.
void TestPaneViews::elasticReshapedAfterADrag()
{
    ElasticModel model;
    model.SetGridCols(2);
    Elastic view(&model);
    auto* cell = new QLabel(QStringLiteral("左"));
    view.SetCellWidget(0, 0, cell);
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    int resized = 0;
    connect(&model, &ElasticModel::AfterUserResize, this, [&](int dim, int) {
        ++resized;
        if (dim == elcColWidth)
            model.SetGridRows(model.GridRows() + 1);
    });
    dragHandle(view.colSplitter(0)->handle(1), -30, 0);
    QVERIFY(resized >= 1);
    QCOMPARE(model.GridRows(), 1 + resized);
    QTRY_COMPARE(view.rowSplitter()->count(), model.GridRows());
    QCOMPARE(view.CellWidget(0, 0), cell);
    QVERIFY(cell->isVisible());
    QVERIFY(paintsSomething(&view));
}

// A collapsed pane takes no bar in the model; the view shows as many bars as
// there are open panes less one, so the pixel sizes match the model's.
void TestPaneViews::elasticCollapsedPaneHasNoBar()
{
    ElasticModel model;
    model.SetGridCols(3);
    Elastic view(&model);
    view.resize(606, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSplitter* cols = view.colSplitter(0);
    const auto check = [&] {
        QCoreApplication::processEvents(); // the splitter places its bars on a posted layout request
        int open = 0, bars = 0, px = 0;
        for (int i = 0; i < 3; ++i) {
            open += model.IsCollapsed(elcColWidth, i) ? 0 : 1;
            if (i > 0 && !cols->handle(i)->isHidden())
                ++bars;
            px += cols->sizes().value(i);
        }
        QCOMPARE(bars, open - 1);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(cols->sizes().value(i),
                     model.IsCollapsed(elcColWidth, i) ? 0 : ui::ToPixels(model.ColWidth(i)));
        QCOMPARE(px + bars * cols->handleWidth(), cols->width());
    };
    check();
    for (int i : {1, 0, 2}) {
        model.Collapse(elcColWidth, i);
        check();
        model.Restore(elcColWidth, i);
        check();
    }
    model.Collapse(elcColWidth, 0);
    model.Collapse(elcColWidth, 1);
    check();

    // With the middle pane collapsed, the one bar moves the outer two.
    model.Restore(elcColWidth, 0);
    model.Restore(elcColWidth, 1);
    model.Collapse(elcColWidth, 1);
    check();
    const int left = cols->sizes().value(0), right = cols->sizes().value(2);
    dragHandle(cols->handle(2), -30, 0);
    QCOMPARE(cols->sizes().value(0), left - 30);
    QCOMPARE(cols->sizes().value(2), right + 30);
    QCOMPARE(model.ColWidth(0), ui::ToTwips(left - 30));
    QVERIFY(model.IsCollapsed(elcColWidth, 1));
    check();
}

void TestPaneViews::tabClickGoesThroughTheModel()
{
    TabModel model;
    model.SetCaption(QStringLiteral("库存信息|价格信息|BOM信息"));
    model.SetCurrTab(0);
    TabControl view(&model);
    auto* stock = new QLabel(QStringLiteral("库存"));
    auto* prices = new QLabel(QStringLiteral("价格"));
    view.SetPage(0, stock);
    view.SetPage(1, prices);
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(paintsSomething(&view));
    QVERIFY(stock->isVisible());

    bool cancel = true;
    QList<int> asked;
    connect(&model, &TabModel::BeforeSwitch, this, [&](int newTab, bool& c) {
        asked << newTab;
        c = cancel;
    });
    QTabBar* bar = view.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(asked, QList<int>{1});
    QCOMPARE(model.CurrTab(), 0);
    QCOMPARE(bar->currentIndex(), 0);
    QVERIFY(stock->isVisible());

    cancel = false;
    QSignalSpy clicked(&model, &TabModel::Click);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(model.CurrTab(), 1);
    QCOMPARE(bar->currentIndex(), 1);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(prices->isVisible());
    QVERIFY(!stock->isVisible());

    // The model's changes reach the bar.
    model.SetTabVisible(2, false);
    QVERIFY(!bar->isTabVisible(2));
    model.SetTabCaption(0, QStringLiteral("库存"));
    QCOMPARE(bar->tabText(0), QStringLiteral("库存"));
    model.SetFontSize(14);
    QCOMPARE(bar->font().pointSizeF(), 14.0);
    model.SetCurrTab(2);
    QCOMPARE(bar->currentIndex(), 2);

    // Pages stay with their tabs when tabs come and go.
    model.SetCurrTab(1);
    model.RemoveTab(0);
    QCOMPARE(view.Page(0), prices);
    QCOMPARE(model.CurrTab(), 0);
    QVERIFY(prices->isVisible());
    model.AddTab(QStringLiteral("新"), 0);
    QCOMPARE(view.Page(0), nullptr);
    QCOMPARE(view.Page(1), prices);
    QCOMPARE(bar->currentIndex(), 1);
    QVERIFY(prices->isVisible());
}

// A caption with an access key: Alt+key switches through the model too, so
// that a cancelled switch leaves bar and page as they were.
void TestPaneViews::tabMnemonicGoesThroughTheModel()
{
    TabModel model;
    model.SetCaption(QStringLiteral("基本(&B)|库存(&S)"));
    model.SetCurrTab(0);
    TabControl view(&model);
    auto* basic = new QLabel(QStringLiteral("基本"));
    auto* stock = new QLabel(QStringLiteral("库存"));
    view.SetPage(0, basic);
    view.SetPage(1, stock);
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    bool cancel = true;
    QList<int> asked;
    connect(&model, &TabModel::BeforeSwitch, this, [&](int newTab, bool& c) {
        asked << newTab;
        c = cancel;
    });
    QTest::keyClick(&view, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(asked, QList<int>{1});
    QCOMPARE(model.CurrTab(), 0);
    QCOMPARE(view.tabBar()->currentIndex(), 0);
    QVERIFY(basic->isVisible());
    cancel = false;
    QTest::keyClick(&view, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(model.CurrTab(), 1);
    QCOMPARE(view.tabBar()->currentIndex(), 1);
    QVERIFY(stock->isVisible());
}

// The program hides the current tab: the strip must not mark another tab as
// current while the page and the model still show the hidden one.
void TestPaneViews::tabHidingTheCurrentTab()
{
    TabModel model;
    model.SetCaption(QStringLiteral("a|b|c"));
    model.SetCurrTab(1);
    TabControl view(&model);
    auto* page = new QLabel(QStringLiteral("b"));
    view.SetPage(1, page);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    model.SetTabVisible(1, false);
    QCOMPARE(model.CurrTab(), 1);
    QCOMPARE(view.tabBar()->currentIndex(), model.CurrTab());
    QVERIFY(page->isVisible());
    model.SetTabVisible(1, true);
    QCOMPARE(view.tabBar()->currentIndex(), 1);
    model.SetCurrTab(2);
    QCOMPARE(view.tabBar()->currentIndex(), 2);
}

// A double click on a tab: the two presses each switch or click once.
void TestPaneViews::tabDoubleClick()
{
    TabModel model;
    model.SetCaption(QStringLiteral("a|b"));
    model.SetCurrTab(0);
    TabControl view(&model);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    int clicks = 0, downs = 0;
    connect(&model, &TabModel::Click, this, [&] { ++clicks; });
    connect(&model, &TabModel::MouseDown, this, [&](int, int, double, double) { ++downs; });
    QTabBar* bar = view.tabBar();
    const QPointF at = QPointF(bar->tabRect(1).center());
    doubleClick(bar, at);
    QCOMPARE(model.CurrTab(), 1);
    // Each press gives one MouseDown and one Click; the double click adds none.
    QCOMPARE(downs, 2);
    QCOMPARE(clicks, 2);
}

void TestPaneViews::tabStripMouseDownAndSize()
{
    TabModel model;
    model.SetCaption(QStringLiteral("销售管理|仓库管理|生产管理"));
    model.SetCurrTab(0);
    TabControl view(&model);
    auto* page = new QLabel(QStringLiteral("销售"));
    view.SetPage(0, page);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTabBar* bar = view.tabBar();

    // A right press is reported (for a pop-up menu) and leaves the tab as it is.
    QList<QList<double>> downs;
    connect(&model, &TabModel::MouseDown, this, [&](int button, int shift, double x, double y) {
        downs.append({double(button), double(shift), x, y});
    });
    const QPoint at = bar->tabRect(1).center();
    QTest::mouseClick(bar, Qt::RightButton, Qt::ShiftModifier, at);
    QCOMPARE(downs.size(), 1);
    QCOMPARE(downs[0][0], 2.0);
    QCOMPARE(downs[0][1], 1.0);
    QCOMPARE(downs[0][2], double(ui::ToTwips(at.x())));
    QCOMPARE(downs[0][3], double(ui::ToTwips(at.y())));
    QCOMPARE(model.CurrTab(), 0);
    // A left press is reported too, then switches.
    QTest::mouseClick(bar, Qt::LeftButton, {}, at);
    QCOMPARE(downs.size(), 2);
    QCOMPARE(downs[1][0], 1.0);
    QCOMPARE(model.CurrTab(), 1);

    // A column of tabs at the left whose width the program sets.
    model.SetTabsPosition(tabsLeft);
    model.SetTabHeight(1500);
    QApplication::processEvents();
    QCOMPARE(bar->width(), ui::ToPixels(1500));
    QCOMPARE(bar->shape(), QTabBar::RoundedWest);
    QVERIFY(bar->geometry().right() < view.width() / 2);
    QVERIFY(paintsSomething(&view));
    model.SetCurrTab(0);
    QVERIFY(page->mapTo(&view, QPoint(0, 0)).x() > bar->geometry().right());

    // A strip of the smallest size is not shown; the pages take the room.
    model.SetTabsPosition(tabsTop);
    model.SetTabHeight(1);
    QApplication::processEvents();
    QVERIFY(!bar->isVisible());
    QVERIFY(page->isVisible());
    QCOMPARE(page->mapTo(&view, QPoint(0, 0)).y(), 0);
    model.SetTabHeight(0);
    QApplication::processEvents();
    QVERIFY(bar->isVisible());
    QVERIFY(bar->height() > 0);
}

void TestPaneViews::dockingPaneHostsTheForm()
{
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("工作区")));
    window.resize(800, 600);
    ui::ImageList icons(QStringLiteral("imlPaneIcons"));
    icons.Add(swatch(Qt::red), QStringLiteral("nav"));
    DockingPanesModel model;
    model.SetIcons(&icons);
    DockingPaneManager manager(&model, &window);
    DockingPane* pane = model.CreatePane(1, 3000, 6000, DockLeftOf);
    pane->SetTitle(QStringLiteral("导航"));
    pane->SetIconId(QStringLiteral("nav"));
    auto* form = new QLabel(QStringLiteral("paneDoc"));
    connect(&model, &DockingPanesModel::AttachPane, this, [&](DockingPane* p) { p->Attach(form); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QDockWidget* dock = manager.DockWidget(1);
    QVERIFY(dock);
    QVERIFY(!dock->isVisible()); // closed until shown
    model.ShowPane(1);
    QTRY_VERIFY(dock->isVisible());
    QCOMPARE(dock->widget(), form);
    QCOMPARE(dock->windowTitle(), QStringLiteral("导航"));
    QVERIFY(!dock->windowIcon().isNull());
    QCOMPARE(window.dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    QVERIFY(paintsSomething(&window));

    // The dock's close button asks the model; a cancelled close keeps it.
    bool cancel = true;
    int closing = 0;
    connect(&model, &DockingPanesModel::Closing, this, [&](DockingPane*, bool& c) {
        ++closing;
        c = cancel;
    });
    dock->close();
    QCOMPARE(closing, 1);
    QVERIFY(dock->isVisible());
    cancel = false;
    dock->close();
    QCOMPARE(closing, 2);
    QVERIFY(pane->IsClosed());
    QVERIFY(!dock->isVisible());

    // Moving the pane in the model moves the dock.
    pane->SetDirection(DockBottomOf);
    QCOMPARE(window.dockWidgetArea(dock), Qt::BottomDockWidgetArea);
}

// The operator closes a pane whose form destroys it on Closed: the dock goes
// away without being deleted inside its own close event.
void TestPaneViews::dockingPaneDestroyedByItsCloseButton()
{
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("工作区")));
    window.resize(600, 400);
    DockingPanesModel model;
    DockingPaneManager manager(&model, &window);
    model.CreatePane(7, 3000, 3000, DockRightOf);
    QPointer<QLabel> form = new QLabel(QStringLiteral("paneDoc"));
    model.FindPane(7)->Attach(form);
    connect(&model, &DockingPanesModel::Closed, this, [&](DockingPane* p) { model.DestroyPane(p->Id()); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    model.ShowPane(7);
    QPointer<QDockWidget> dock = manager.DockWidget(7);
    QTRY_VERIFY(dock && dock->isVisible());
    auto* closeButton = dock->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
    QVERIFY(closeButton);
    QTest::mouseClick(closeButton, Qt::LeftButton);
    QVERIFY(model.FindPane(7) == nullptr);
    QVERIFY(manager.DockWidget(7) == nullptr);
    QVERIFY(!dock || !dock->isVisible());
    QTRY_VERIFY(!dock);
    QVERIFY(window.findChildren<QDockWidget*>().isEmpty());
    // The form is the caller's again.
    QVERIFY(form);
    QVERIFY(!form->isVisible());
    delete form.data();
}

void TestPaneViews::shortcutBarButtonsSelect()
{
    ShortcutBarModel model;
    QList<QLabel*> trees;
    for (int id = 1; id <= 4; ++id) {
        trees << new QLabel(QStringLiteral("树%1").arg(id));
        model.AddItem(id, QStringLiteral("组%1").arg(id), trees.last());
    }
    model.SetExpandedLinesCount(3);
    model.SelectId(2);
    ShortcutBar view(&model);
    view.resize(200, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(paintsSomething(&view));
    QVERIFY(trees[1]->isVisible());
    QVERIFY(view.Button(2)->isChecked());
    QCOMPARE(view.Button(1)->text(), QStringLiteral("组1"));
    QVERIFY(view.Button(4)); // in the small row

    QList<int> changes;
    connect(&model, &ShortcutBarModel::SelectedChanged, this, [&](ShortcutBarItem* i) { changes << i->Id(); });
    QTest::mouseClick(view.Button(4), Qt::LeftButton);
    QCOMPARE(changes, QList<int>{4});
    QVERIFY(trees[3]->isVisible());
    QVERIFY(!trees[1]->isVisible());
    QVERIFY(view.Button(4)->isChecked());
    QVERIFY(!view.Button(2)->isChecked());
    // Clicking the selected group again leaves it selected and checked.
    QTest::mouseClick(view.Button(4), Qt::LeftButton);
    QCOMPARE(changes, QList<int>{4});
    QVERIFY(view.Button(4)->isChecked());

    int expand = 0;
    connect(&model, &ShortcutBarModel::ExpandButtonDown, this, [&](bool&) { ++expand; });
    QTest::mouseClick(view.ExpandButton(), Qt::LeftButton);
    QCOMPARE(expand, 1);

    ShortcutCaption caption;
    caption.SetCaption(QStringLiteral("销售管理"));
    caption.resize(200, caption.sizeHint().height());
    QVERIFY(paintsSomething(&caption));
    QCOMPARE(caption.Caption(), QStringLiteral("销售管理"));
}

void TestPaneViews::statusBarPanelsAndProgress()
{
    StatusBarModel model;
    for (int w : {2540, 8820, 2540})
        model.AddPanel()->SetWidth(w);
    model.Panels(1)->SetText(QStringLiteral("就绪..."));
    model.Panels(2)->SetText(QStringLiteral("联系电话"));
    model.Panels(3)->SetStyle(sbrDate);
    StatusBar view(&model);
    ProgressBarModel progress;
    progress.SetVisible(false);
    view.PlaceProgressBar(&progress, 2);
    view.resize(1000, 30);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(paintsSomething(&view));
    QCOMPARE(view.PanelLabel(1)->text(), QStringLiteral("就绪..."));
    QCOMPARE(view.PanelLabel(1)->width(), ui::ToPixels(2540));
    QCOMPARE(view.PanelLabel(3)->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QVERIFY(view.PanelLabel(2)->isVisible());
    QVERIFY(!view.progressWidget()->isVisible());

    // Progress on: the bar takes panel 2's place at panel 2's width.
    model.Panels(1)->SetText(QStringLiteral("开始加载数据"));
    progress.SetValue(0);
    progress.SetVisible(true);
    QTRY_VERIFY(view.progressWidget()->isVisible());
    QVERIFY(!view.PanelLabel(2)->isVisible());
    QCOMPARE(view.progressWidget()->width(), ui::ToPixels(8820));
    QCOMPARE(view.PanelLabel(1)->text(), QStringLiteral("开始加载数据"));
    progress.SetValue(50);
    QCOMPARE(view.progressWidget()->bar()->value(), 5000);
    progress.SetVisible(false);
    QTRY_VERIFY(view.PanelLabel(2)->isVisible());

    // A click on a panel reaches the model.
    QSignalSpy click(&model, &StatusBarModel::PanelClick);
    QTest::mouseClick(view.PanelLabel(3), Qt::LeftButton);
    QCOMPARE(click.count(), 1);
    QCOMPARE(click[0][0].value<Panel*>(), model.Panels(3));

    // Simple style shows the one text.
    model.SetStyle(sbrSimple);
    model.SetSimpleText(QStringLiteral("正在生成报表"));
    QCOMPARE(view.PanelLabel(1), nullptr);
    model.SetVisible(false);
    QVERIFY(!view.isVisible());
}

// Long loops set the simple text once per record without the event loop
// running: that must not rebuild the panels each time.
void TestPaneViews::statusBarSimpleTextKeepsThePanels()
{
    StatusBarModel model;
    model.AddPanel(0, QStringLiteral("state"), QStringLiteral("就绪"));
    model.AddPanel(0, QStringLiteral("user"), QStringLiteral("张三"));
    StatusBar view(&model);
    view.resize(600, 30);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QLabel* first = view.PanelLabel(1);
    const qsizetype labels = view.findChildren<QLabel*>().size();
    for (int i = 0; i < 200; ++i)
        model.SetSimpleText(QStringLiteral("正在导入第%1行").arg(i));
    QCOMPARE(view.PanelLabel(1), first);
    QCOMPARE(view.PanelLabel(1)->text(), QStringLiteral("就绪"));
    model.SetStyle(sbrSimple);
    const qsizetype simpleLabels = view.findChildren<QLabel*>().size();
    for (int i = 0; i < 200; ++i)
        model.SetSimpleText(QStringLiteral("正在导入第%1行").arg(i));
    QVERIFY(view.findChildren<QLabel*>().size() <= simpleLabels);
    const QList<QLabel*> shown = view.bar()->findChildren<QLabel*>();
    QVERIFY(std::any_of(shown.begin(), shown.end(), [](QLabel* l) {
        return l->isVisible() && l->text() == QStringLiteral("正在导入第199行");
    }));
    model.SetStyle(sbrNormal);
    QTRY_VERIFY(view.findChildren<QLabel*>().size() <= labels);
    QCOMPARE(view.PanelLabel(2)->text(), QStringLiteral("张三"));
}

// The progress bar sits on a panel; when that panel goes, so does the bar.
void TestPaneViews::statusBarProgressFollowsItsPanel()
{
    StatusBarModel model;
    for (int w : {2000, 3000})
        model.AddPanel()->SetWidth(w);
    StatusBar view(&model);
    ProgressBarModel progress;
    view.PlaceProgressBar(&progress, 2);
    view.resize(600, 30);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(view.progressWidget()->isVisible());
    model.RemovePanel(2);
    QVERIFY(!view.progressWidget()->isVisible());
    QVERIFY(view.PanelLabel(1)->isVisible());
    model.AddPanel();
    model.ClearPanels();
    QVERIFY(!view.progressWidget()->isVisible());
}

// A double click on a panel is one PanelClick and one PanelDblClick, as on
// the classic control.
void TestPaneViews::statusBarDoubleClick()
{
    StatusBarModel model;
    model.AddPanel(0, QStringLiteral("state"), QStringLiteral("就绪"));
    StatusBar view(&model);
    view.resize(300, 30);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QStringList events;
    connect(&model, &StatusBarModel::PanelClick, this, [&](Panel*) { events << QStringLiteral("Click"); });
    connect(&model, &StatusBarModel::PanelDblClick, this, [&](Panel*) { events << QStringLiteral("DblClick"); });
    doubleClick(view.PanelLabel(1));
    QCOMPARE(events, (QStringList{"Click", "DblClick"}));
    // A plain click after it is a click again, also when the double click
    // rebuilt the panels.
    events.clear();
    QTest::mouseClick(view.PanelLabel(1), Qt::LeftButton);
    QCOMPARE(events, QStringList{"Click"});
    connect(&model, &StatusBarModel::PanelDblClick, this, [&](Panel*) { model.AddPanel(); });
    events.clear();
    doubleClick(view.PanelLabel(1));
    QCOMPARE(events, (QStringList{"Click", "DblClick"}));
    QTest::mouseClick(view.PanelLabel(1), Qt::LeftButton);
    QCOMPARE(events, (QStringList{"Click", "DblClick", "Click"}));
}

QTEST_MAIN(TestPaneViews)
#include "tst_panes_views.moc"

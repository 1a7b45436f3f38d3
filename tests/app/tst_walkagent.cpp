// The walk agent: where a named control stands on the screen, which windows
// are up, and the same answers over its local socket.
#include "app/WalkAgent.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/tree/TreeView.h"
#include <QDialog>
#include <QLabel>
#include <QLocalSocket>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Puts real windows, forms and trees on the screen and compares the points WalkAgent gives with
// centres worked out from the widgets themselves, in global screen coordinates. The agent is
// handed no window: it searches whatever is up, so each test keeps its windows as locals that are
// gone before the next one starts. Where gives a point or nothing, Answer puts the same result
// into text, and the socket test sends such a request through a running agent. Each test waits
// until its window is exposed, because positions are not settled before that.
QPoint centre(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }

// A main window with a menu bar, a tool bar, a captioned button, a label and a grid.
struct MainWindow {
    // Owns all that the pointers below refer to: they are children deleted with the window, so
    // they are valid only as long as this struct.
    QMainWindow window;
    QPushButton* ok;
    QLabel* label;
    QToolBar* tools;
    QAction* import;
    QAction* file;
    grid::GridView* gridView;
    MainWindow()
    {
        window.setObjectName(QStringLiteral("frmMain"));
        window.setWindowTitle(QStringLiteral("演示帐套_Velbo销售管理"));
        // The "&" marks the shortcut letter; the tests ask for the caption with and without the
        // "(&F)" kind of ending.
        file = window.menuBar()->addMenu(QStringLiteral("文件(&F)"))->menuAction();
        tools = window.addToolBar(QStringLiteral("tbrTop"));
        import = tools->addAction(QStringLiteral("导入"));
        auto* body = new QWidget;
        auto* layout = new QVBoxLayout(body);
        ok = new QPushButton(QStringLiteral("确定(&Y)"));
        ok->setObjectName(QStringLiteral("cmdOK"));
        label = new QLabel(QStringLiteral("帐套管理..."));
        // A child of body, so the model goes away together with the view that shows it.
        auto* model = new grid::GridModel(body);
        model->SetCols(2);
        model->SetRows(3);
        model->SetFixedRows(1);
        model->SetTextMatrix(0, 1, QStringLiteral("帐套名称"));
        // Row 0 is the fixed heading and row 1 stays blank, so the text searched for stands in the
        // second data row.
        model->SetTextMatrix(2, 1, QStringLiteral("演示帐套"));
        gridView = new grid::GridView(model);
        layout->addWidget(ok);
        layout->addWidget(label);
        layout->addWidget(gridView);
        window.setCentralWidget(body);
        window.resize(640, 480);
        window.show();
        window.activateWindow();
    }
};

} // namespace

class TstWalkAgent : public QObject {
    Q_OBJECT

private slots:
    // Each way of naming finds the centre of what the operator would click.
    void whereFindsNamedControls()
    {
        MainWindow m;
        QVERIFY(QTest::qWaitForWindowExposed(&m.window));
        // One button, three names: the object name, the caption as written, and the caption
        // without its shortcut part. The label after it is found without its trailing dots.
        QCOMPARE(WalkAgent::Where(QStringLiteral("cmdOK")), std::optional<QPoint>(centre(m.ok)));
        QCOMPARE(WalkAgent::Where(QStringLiteral("确定(&Y)")), std::optional<QPoint>(centre(m.ok)));
        QCOMPARE(WalkAgent::Where(QStringLiteral("确定")), std::optional<QPoint>(centre(m.ok)));
        QCOMPARE(WalkAgent::Where(QStringLiteral("帐套管理")), std::optional<QPoint>(centre(m.label)));
        // An action is no widget and has no place of its own; the tool button made for it has.
        QCOMPARE(WalkAgent::Where(QStringLiteral("导入")), std::optional<QPoint>(centre(m.tools->widgetForAction(m.import))));
        // A menu title is not a widget either, only a rectangle in the menu bar's coordinates.
        const QRect fileItem = m.window.menuBar()->actionGeometry(m.file);
        QCOMPARE(WalkAgent::Where(QStringLiteral("文件")),
                 std::optional<QPoint>(m.window.menuBar()->mapToGlobal(fileItem.center())));
        const QRect cell = m.gridView->CellRect(2, 1);
        // An empty rectangle would mean the cell is out of view, and its centre would be no point
        // to compare with.
        QVERIFY(!cell.isEmpty());
        QCOMPARE(WalkAgent::Where(QStringLiteral("演示帐套")),
                 std::optional<QPoint>(m.gridView->viewport()->mapToGlobal(cell.center())));
        QCOMPARE(WalkAgent::Where(QStringLiteral("no such control")), std::nullopt);
        // A hidden control is not there to click.
        m.ok->hide();
        QCOMPARE(WalkAgent::Where(QStringLiteral("cmdOK")), std::nullopt);
        // "none" answers a well-formed request that found nothing; a malformed one gets a text
        // starting with "error ".
        QCOMPARE(WalkAgent::Answer(QStringLiteral("where cmdOK")), QStringLiteral("none"));
    }

    // The modal dialog is searched before the window under it, whose button
    // has the same caption.
    void modalDialogComesFirst()
    {
        // Its button "确定(&Y)" also answers to "确定", so both windows hold a match and the search
        // order decides.
        MainWindow m;
        QDialog dlg(&m.window);
        dlg.setObjectName(QStringLiteral("frmLogin"));
        dlg.setWindowTitle(QStringLiteral("登录"));
        auto* ok = new QPushButton(QStringLiteral("确定"), &dlg);
        ok->move(20, 20);
        // Must precede show(), as a change of modality has no effect on a window already visible.
        dlg.setModal(true);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(WalkAgent::Where(QStringLiteral("确定")), std::optional<QPoint>(centre(ok)));
        const QPoint p = centre(ok);
        // The answer is the two global coordinates with a space between, such as "120 45".
        QCOMPARE(WalkAgent::Answer(QStringLiteral("where 确定")),
                 QString::number(p.x()) + QLatin1Char(' ') + QString::number(p.y()));
        const QStringList windows = WalkAgent::Windows();
        QVERIFY2(windows.size() == 2, qPrintable(windows.join(u'|')));
        // Each entry has three fields split by tabs: state, object name and title. The dialog has
        // to be listed first; its state is left open here.
        QVERIFY2(windows.first().endsWith(QStringLiteral("\tfrmLogin\t登录")), qPrintable(windows.first()));
        // Which window is active depends on the window system, so both states are accepted.
        QVERIFY(windows.contains(QStringLiteral("-\tfrmMain\t演示帐套_Velbo销售管理")) ||
                windows.contains(QStringLiteral("active\tfrmMain\t演示帐套_Velbo销售管理")));
        // A window's title is the last resort.
        QCOMPARE(WalkAgent::Where(QStringLiteral("登录")), std::optional<QPoint>(dlg.frameGeometry().center()));
    }

    // The controls of a form by the names the form gives them: a tree view
    // hosted on it (its widget carries no name), its nodes by text and key,
    // controls made at run time and members of a control array.
    void findsFormControlsAndTreeNodes()
    {
        forms::Form form(QStringLiteral("dlgPerm"));
        form.SetCaption(QStringLiteral("权限设置"));
        form.Move(0, 0, 9000, 6000);
        auto* users = new tree::TreeModel(&form);
        auto* view = new tree::TreeView(users);
        // Far too low for over forty rows, which forces the scrolling checked below.
        view->setGeometry(10, 10, 240, 150);
        // The name is given to the form, not to the widget, so the agent has to ask the form to
        // find "treeUser".
        form.Host(QStringLiteral("TreeView"), QStringLiteral("treeUser"), view, users);
        // The key comes before the text, and an empty node as the relative makes a top-level node.
        const tree::Node top = users->Nodes().Add(tree::Node(), tree::tvwLast, QStringLiteral("G1"), QStringLiteral("管理组"));
        const tree::Node admin = users->Nodes().Add(top, tree::tvwChild, QStringLiteral("U2"), QStringLiteral("Admin"));
        tree::Node last;
        // Keys run from U100 to U139 and texts from 用户0 to 用户39; last ends up as the bottom one.
        for (int i = 0; i < 40; ++i)
            last = users->Nodes().Add(top, tree::tvwChild, QStringLiteral("U%1").arg(100 + i), QStringLiteral("用户%1").arg(i));
        const tree::Node hidden = users->Nodes().Add(admin, tree::tvwChild, QStringLiteral("H"), QStringLiteral("隐藏"));
        // Only the top node is opened. Admin stays closed, which keeps its child off the screen.
        top.SetExpanded(true);
        auto* code = form.Controls().Add<forms::TextBox>(QStringLiteral("txtCode"));
        code->Move(4000, 300, 1500, 300);
        // The last argument is the index in the control array: two controls share one name, told
        // apart by 0 and 1.
        auto* first = form.Controls().Add<forms::TextBox>(QStringLiteral("txtField"), nullptr, 0);
        first->Move(4000, 900, 1500, 300);
        auto* second = form.Controls().Add<forms::TextBox>(QStringLiteral("txtField"), nullptr, 1);
        second->Move(4000, 1500, 1500, 300);
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QCOMPARE(WalkAgent::Where(QStringLiteral("treeUser")), std::optional<QPoint>(centre(view)));
        // Letter case does not matter in a control's name.
        QCOMPARE(WalkAgent::Where(QStringLiteral("TREEUSER")), std::optional<QPoint>(centre(view)));
        // Worked out before any request that scrolls the tree, since scrolling would move the
        // node. visualRect is in viewport coordinates, hence the viewport's mapToGlobal.
        const QPoint adminAt = view->viewport()->mapToGlobal(view->visualRect(view->indexOfNode(admin)).center());
        QCOMPARE(WalkAgent::Where(QStringLiteral("Admin")), std::optional<QPoint>(adminAt));
        QCOMPARE(WalkAgent::Where(QStringLiteral("U2")), std::optional<QPoint>(adminAt));
        // A node below the bottom of the view is scrolled into sight.
        const auto lastAt = WalkAgent::Where(QStringLiteral("用户39"));
        QVERIFY(lastAt);
        // The rectangle is read only now, after Where has scrolled; read earlier, it would give
        // the node's old place.
        QCOMPARE(*lastAt, view->viewport()->mapToGlobal(view->visualRect(view->indexOfNode(last)).center()));
        QVERIFY(view->viewport()->rect().contains(view->viewport()->mapFromGlobal(*lastAt)));
        // A node under a closed parent is not on the screen.
        QCOMPARE(WalkAgent::Where(QStringLiteral("隐藏")), std::nullopt);
        Q_UNUSED(hidden);

        QCOMPARE(WalkAgent::Where(QStringLiteral("txtCode")), std::optional<QPoint>(centre(code->View())));
        // An index in brackets picks that member, the bare name gives member 0, and an index
        // nobody holds finds nothing.
        QCOMPARE(WalkAgent::Where(QStringLiteral("txtField(1)")), std::optional<QPoint>(centre(second->View())));
        QCOMPARE(WalkAgent::Where(QStringLiteral("txtField")), std::optional<QPoint>(centre(first->View())));
        QCOMPARE(WalkAgent::Where(QStringLiteral("txtField(2)")), std::nullopt);
    }

    // A form laid out at run time by the control collection: its controls
    // by the names the collection gives them (frame name and field code).
    void findsControlsTheCollectionMade()
    {
        forms::Form form(QStringLiteral("frmInput"));
        form.Move(0, 0, 9000, 6000);
        auto* frame = form.Create<forms::Frame>(QStringLiteral("fraMain"));
        frame->Move(120, 120, 8000, 4000);
        ControlItems items;
        // The frame given here supplies the first half of each control's name: "fraMain" and
        // "Code" make "fraMainCode".
        items.SetForm(&form, frame);
        forms::Control* code = items.AddCtrl(ctlTextBox, QStringLiteral("Code"), QStringLiteral("编号"), 1200, 300, 2000, 300);
        forms::Control* man = items.AddCtrl(ctlComboBox, QStringLiteral("EmpMan"), QStringLiteral("经手人"), 1200, 900, 2000, 300);
        QVERIFY(code && man);
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Checked ahead of the search, so that a wrong name is not mistaken for a failed search.
        QCOMPARE(code->Name(), QStringLiteral("fraMainCode"));
        QCOMPARE(WalkAgent::Where(QStringLiteral("fraMainCode")), std::optional<QPoint>(centre(code->View())));
        QCOMPARE(WalkAgent::Where(QStringLiteral("fraMainEmpMan")), std::optional<QPoint>(centre(man->View())));
    }

    void answersOtherRequestsWithAnError_data()
    {
        QTest::addColumn<QString>("request");
        QTest::newRow("unknown") << "press cmdOK";
        // The trailing space matters: the command word is complete and only the name is empty.
        QTest::newRow("where without a name") << "where ";
        QTest::newRow("empty") << "";
    }
    void answersOtherRequestsWithAnError()
    {
        QFETCH(QString, request);
        // Only the prefix is fixed; the wording after it may change.
        QVERIFY(WalkAgent::Answer(request).startsWith(QStringLiteral("error ")));
    }

    // Over the socket: one line asked, one answer, the connection closed.
    void answersOverItsSocket()
    {
        MainWindow m;
        QVERIFY(QTest::qWaitForWindowExposed(&m.window));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("agent.sock"));
        qputenv(WalkAgent::EnvName, path.toLocal8Bit());
        std::unique_ptr<WalkAgent> agent = WalkAgent::FromEnvironment();
        // Cleared as soon as the agent has read it, so the variable does not outlast this step and
        // the last check finds it unset.
        qunsetenv(WalkAgent::EnvName);
        QVERIFY(agent);
        QLocalSocket s;
        s.connectToServer(path);
        QVERIFY(s.waitForConnected(2000));
        // The newline ends the request.
        s.write("where cmdOK\n");
        QByteArray answer;
        // The agent lives in this same process, so the wait has to keep the event loop running for
        // it to answer. The closed connection, not the first bytes, marks the answer as complete.
        QVERIFY(QTest::qWaitFor([&] {
            answer += s.readAll();
            return s.state() == QLocalSocket::UnconnectedState;
        }, 5000));
        // Picks up bytes that came in between the last read and the closing.
        answer += s.readAll();
        const QPoint p = centre(m.ok);
        QCOMPARE(answer, QString::number(p.x()).toUtf8() + ' ' + QByteArray::number(p.y()) + '\n');
        // Off without the variable.
        QVERIFY(!WalkAgent::FromEnvironment());
    }
};

// Unlike the tests that start the program as a child, this one shows widgets itself and needs a
// full QApplication.
QTEST_MAIN(TstWalkAgent)
#include "tst_walkagent.moc"

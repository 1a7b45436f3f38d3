// Controls of the other families on a form: the grid, the tree, the tool bar,
// the tab control and the list view take part in the form's control
// collection under their type names, with their models, geometry in twips,
// the tab order and key strokes sent to the focused control.
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Form.h"
#include "platform/grid/GridView.h"
#include "platform/listview/ListView.h"
#include "platform/panes/TabControl.h"
#include "platform/tree/TreeView.h"

#include <QPointer>
#include <QTest>

using namespace forms;

class TestHosted : public QObject {
    Q_OBJECT
private slots:
    void familiesOnAForm();
};

void TestHosted::familiesOnAForm()
{
    grid::GridModel gridModel;
    gridModel.SetCols(3);
    gridModel.SetRows(5);
    tree::TreeModel treeModel;
    cmdbars::Toolbar toolbar(QStringLiteral("tbrTop"));
    panes::TabModel tabModel;
    listview::ListViewModel listModel;

    auto form = std::make_unique<Form>(QStringLiteral("frmBrowse"));
    form->Move(0, 0, 12000, 9000);
    auto* txtFind = form->Create<TextBox>(QStringLiteral("txtFind"));
    auto* fraList = form->Create<Frame>(QStringLiteral("fraList"));
    fraList->Move(0, 600, 9000, 6000);
    QPointer<QWidget> gridView = new grid::GridView(&gridModel);
    gridView->setGeometry(4, 8, 200, 100);
    QPointer<QWidget> treeView = new tree::TreeView(&treeModel);
    QPointer<QWidget> barView = new cmdbars::ToolbarView(&toolbar);
    QPointer<QWidget> tabView = new panes::TabControl(&tabModel);
    QPointer<QWidget> listView = new listview::ListView(&listModel);

    struct Hosted {
        const char* type;
        const char* name;
        QWidget* widget;
        QObject* model;
    };
    const Hosted hosted[] = {
        {"VSFlexGrid", "grdPage", gridView, &gridModel}, {"TreeView", "treeNav", treeView, &treeModel},
        {"Toolbar", "tbrTop", barView, &toolbar},        {"TabStrip", "tabProp", tabView, &tabModel},
        {"ListView", "lstNav", listView, &listModel},
    };
    for (const Hosted& h : hosted)
        form->Host(QString::fromLatin1(h.type), QString::fromLatin1(h.name), h.widget, h.model,
                   h.widget == gridView ? fraList : nullptr);

    // In the flat collection in creation order, each with its family's type name and model.
    const QList<Control*>& all = form->Controls().List();
    QCOMPARE(all.size(), 7);
    QCOMPARE(all[0], txtFind);
    QCOMPARE(all[1], fraList);
    for (int i = 0; i < 5; ++i) {
        auto* c = qobject_cast<HostedControl*>(all[i + 2]);
        QVERIFY(c);
        QCOMPARE(c->Name(), QString::fromLatin1(hosted[i].name));
        QCOMPARE(c->TypeName(), QString::fromLatin1(hosted[i].type));
        QCOMPARE(c->ControlKind(), Kind::Hosted);
        QCOMPARE(c->Model(), hosted[i].model);
        QCOMPARE(c->View(), hosted[i].widget);
        QCOMPARE(c->Parent(), form.get());
        QCOMPARE(form->Controls().Item(c->Name().toUpper()), c); // found by name, any case
    }
    // A walk by type name, as the form helpers make it, tells them apart.
    QStringList types;
    for (Control* c : form->Controls())
        types << c->TypeName();
    QCOMPARE(types, (QStringList{"TextBox", "Frame", "VSFlexGrid", "TreeView", "Toolbar", "TabStrip", "ListView"}));

    // The grid sits in the frame, placed in twips from its widget.
    Control* grdPage = form->Controls().Item(QStringLiteral("grdPage"));
    QCOMPARE(grdPage->Container(), fraList);
    QCOMPARE(gridView->parentWidget(), fraList->View());
    QCOMPARE(QRect(grdPage->Left(), grdPage->Top(), grdPage->Width(), grdPage->Height()), QRect(60, 120, 3000, 1500));
    grdPage->Move(150, 300, 7500, 4500);
    QCOMPARE(gridView->geometry(), QRect(10, 20, 500, 300));
    QCOMPARE(treeView->parentWidget(), form.get());

    // The tab order runs through them; the text box hands the focus on to the grid.
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    txtFind->SetFocus();
    SendKeys(QStringLiteral("{TAB}"));
    QCOMPARE(form->ActiveControl(), grdPage);
    QCOMPARE(FocusedControl(), grdPage);
    // Key strokes sent to the focused grid reach the grid's own handling.
    gridModel.SetRow(1);
    SendKeys(QStringLiteral("{DOWN}"));
    QCOMPARE(gridModel.Row(), 2);

    // The widgets go with the form.
    form->Unload();
    form.reset();
    QVERIFY(!gridView && !treeView && !barView && !tabView && !listView);
}

QTEST_MAIN(TestHosted)
#include "tst_hosted.moc"

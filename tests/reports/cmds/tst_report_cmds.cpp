// The report window's condition-field pickers, its pop-up commands over the
// tree and the grid, the reminder marks of the tree, and the report and
// reminder openers as the workspace and the main window's timer call them:
// the window offscreen, driven by mouse clicks and keys on its widgets, the
// reminder statements on an account set of each kind.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "controls/ControlHost.h"
#include "controls/Pickers.h"
#include "core/Module.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/ui/ModuleWindows.h"
#include "goods/line/clsMtl.h"
#include "grids/PopCodeList.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/grid/GridModel.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "platform/db/DbFixture.h"
#include "reports/RptRemind.h"
#include "reports/forms/Module.h"
#include "reports/forms/frmRemind.h"
#include "reports/forms/frmReport.h"
#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>

namespace {

// Pickers that answer at once, as the operator's choice would.
class AnsweringPickers : public PickerService {
public:
    // Names the picker that ran last. No picker resets it, so a test that expects none to open has
    // to clear it first.
    QString opened;
    // Starts at -1 so that a picker opened on group 0 can be told from one that never ran.
    int nodeID = -1;
    QString table;
    // The answer goes back through the host of the form passed in, as code, name and id. The
    // picker is not told which field asked; the window has to put the name into the field whose
    // button was clicked.
    void SelectCustomer(forms::Form* frm, bool, const QString&) override
    {
        opened = QStringLiteral("customer");
        HostOf(frm)->SetControlText(QStringLiteral("C01"), QStringLiteral("甲公司"), 7);
    }
    void SelectVender(forms::Form* frm, bool, const QString&) override
    {
        opened = QStringLiteral("vender");
        HostOf(frm)->SetControlText(QStringLiteral("V01"), QStringLiteral("乙厂"), 8);
    }
    // Keeps the start node and the table for the test to compare, then answers with id 12 and an
    // empty code. The window can place this answer only by matching 12 against the item data of
    // its group list.
    void SelectTreeNode(forms::Form* frm, int, int node, const QString& t, int) override
    {
        opened = QStringLiteral("tree");
        nodeID = node;
        table = t;
        HostOf(frm)->SetControlText(QString(), QStringLiteral("华东"), 12);
    }
    // Fills in only the code and the name, so a single answer can be checked in both the CLCode
    // and the CLName field.
    void SelectGoods(forms::Form* frm) override
    {
        opened = QStringLiteral("goods");
        clsMtl m;
        m.Code = QStringLiteral("G1");
        m.Name = QStringLiteral("螺丝");
        HostOf(frm)->SetMtl(m);
    }
};

// InstallPickers returns the service it replaces, and the destructor installs that one again, even
// when a failed check leaves the test early. Declare the scope after the picker object it is
// given, so that it ends first and no pointer to a destroyed picker stays installed.
class PickersScope {
public:
    explicit PickersScope(PickerService* p) : m_before(InstallPickers(p)) {}
    ~PickersScope() { InstallPickers(m_before); }

private:
    PickerService* m_before;
};

// Returns the widget of the first control with this name, or nullptr when there is none. Members
// of a control array share their name and differ by Index(); the default of -1 takes the first
// one, whatever its index.
QWidget* ViewOf(forms::Form& f, const QString& name, int index = -1)
{
    for (forms::Control* c : f.Controls())
        if (c->Name() == name && (index < 0 || c->Index() == index))
            return c->View();
    return nullptr;
}

} // namespace

// QtTest runs the slots in the order they are declared, on one system database, one SoftParm() and
// one set of saved settings. A test that needs settings at their defaults therefore clears them
// itself, and a test that adds AnlyList rows deletes them again, using an id range of its own:
// 7050 to 7059 or 7060 to 7069.
class TstReportCmds : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    testsupport::ProgramFolder m_folder{true};
    ui::RecordingShellScope m_shell;

    // A report window of its own, shown, on a report unknown to the tree.
    frmReport* NewWindow(long id = 999999)
    {
        // The caller owns the window; the tests hold it in a unique_ptr, so it is gone before
        // cleanup() looks through the open forms.
        auto* w = new frmReport();
        w->Init(id, QStringLiteral("AnlyList"), QString(), true);
        w->Show(forms::vbModeless, nullptr);
        return w;
    }

    // Condition field i keyed as a report's grid column would key it.
    static void Field(frmReport& w, int i, const QString& key, const QString& groupTable = {})
    {
        // The combo box carries the column key and the button of the same index carries the group
        // table. In buttonsOpenTheirPickers the table tagged on button 2 has to arrive in
        // SelectTreeNode.
        w.cmbField[size_t(i)]->SetTag(key);
        w.cmbField[size_t(i)]->SetVisible(true);
        w.cmdField[size_t(i)]->SetTag(groupTable);
        w.cmdField[size_t(i)]->SetVisible(true);
    }

private slots:
    void initTestCase()
    {
        // The tests dereference gDbSys(), so nothing can run without this database. A check that
        // fails here makes QtTest leave out the test functions.
        QVERIFY(OpenDbSys());
        ReportsModule().Install(InstalledServices());
        // The reminder tests save their option as ShowRemind12, with this number at the end;
        // change both together.
        SoftParm().SoftID = 12;
        SetRegBase(QStringLiteral("SOFTWARE\\Pelvarin\\velbo"),
                   {QStringLiteral("Postion"), QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile")});
    }
    void cleanupTestCase() { CloseSysDbs(); }
    // Runs after each test function and after each data row. Openers leave their windows open, so
    // these are unloaded by form name here; otherwise the next test would find a window with the
    // settings of the last one.
    void cleanup()
    {
        for (forms::Form* f : forms::OpenForms())
            if (f->Name() == QLatin1String("frmReport"))
                f->Unload();
    }

    void buttonsOpenTheirPickers()
    {
        ui::ScriptedDialogsScope dialogs;
        AnsweringPickers pickers;
        PickersScope scope(&pickers);
        // Declared after the pickers and their scope, so the window is destroyed while the
        // answering pickers are still installed.
        std::unique_ptr<frmReport> w(NewWindow());
        Field(*w, 0, QStringLiteral("Customer"));
        Field(*w, 1, QStringLiteral("JSDW")); // a vendor field by its alias
        Field(*w, 2, QStringLiteral("GroupID"), QStringLiteral("Pub_CusGroup"));
        Field(*w, 3, QStringLiteral("CLCode"));
        Field(*w, 4, QStringLiteral("CLName"));
        Field(*w, 5, QStringLiteral("GroupName"));
        forms::ComboBox* group = w->cmbField[2];
        group->Clear();
        group->AddItem(QStringLiteral("所有"));
        group->AddItem(QStringLiteral("华东"));
        group->SetItemData(1, 12);
        group->AddItem(QStringLiteral("华南"));
        group->SetItemData(2, 13);
        // Index 2 holds group 13, so the picker must be opened on 13. Its answer, 12, is the item
        // data of index 1, which is where the list has to stand afterwards.
        group->SetListIndex(2);

        QTest::mouseClick(ViewOf(*w, QStringLiteral("cmdField"), 0), Qt::LeftButton);
        QCOMPARE(pickers.opened, QStringLiteral("customer"));
        // PickField() gives the key of the field whose button was clicked, not its index.
        QCOMPARE(w->PickField(), QStringLiteral("Customer"));
        QCOMPARE(w->cmbField[0]->Text(), QStringLiteral("甲公司"));

        QTest::mouseClick(ViewOf(*w, QStringLiteral("cmdField"), 1), Qt::LeftButton);
        QCOMPARE(pickers.opened, QStringLiteral("vender"));
        QCOMPARE(w->cmbField[1]->Text(), QStringLiteral("乙厂"));
        // The second answer must reach field 1 only and leave the first field as it was.
        QCOMPARE(w->cmbField[0]->Text(), QStringLiteral("甲公司"));

        // The group picker opens on the chosen group; its answer picks the list item.
        QTest::mouseClick(ViewOf(*w, QStringLiteral("cmdField"), 2), Qt::LeftButton);
        QCOMPARE(pickers.opened, QStringLiteral("tree"));
        QCOMPARE(pickers.nodeID, 13);
        QCOMPARE(pickers.table, QStringLiteral("Pub_CusGroup"));
        QCOMPARE(group->ListIndex(), 1);
        // With "所有" chosen it opens on group 0.
        group->SetListIndex(0);
        QTest::mouseClick(ViewOf(*w, QStringLiteral("cmdField"), 2), Qt::LeftButton);
        QCOMPARE(pickers.nodeID, 0);

        QTest::mouseClick(ViewOf(*w, QStringLiteral("cmdField"), 3), Qt::LeftButton);
        QCOMPARE(pickers.opened, QStringLiteral("goods"));
        // One answer fills two fields: the button belongs to field 3, keyed CLCode, yet the name
        // also lands in field 4, keyed CLName.
        QCOMPARE(w->cmbField[3]->Text(), QStringLiteral("G1"));
        QCOMPARE(w->cmbField[4]->Text(), QStringLiteral("螺丝"));

        // opened still reads "goods" from the click before. GroupName has no picker, so this click
        // must leave the text empty and show no dialog either.
        pickers.opened.clear();
        QTest::mouseClick(ViewOf(*w, QStringLiteral("cmdField"), 5), Qt::LeftButton);
        QCOMPARE(pickers.opened, QString());
        QVERIFY(dialogs->shown().isEmpty());
    }

    void enterLooksUpTheName_data()
    {
        // listOffered tells whether the chooser must be called, and after is the text the field
        // must end with. A full name is accepted without a list, a part of one brings up the list
        // and is replaced by the chosen row's name, and a text that matches nothing stays as
        // typed.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("listOffered");
        QTest::addColumn<QString>("after");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            QTest::newRow(qPrintable(k + " exact name")) << kind << QStringLiteral("O'Brien商行") << false
                                                        << QStringLiteral("O'Brien商行");
            QTest::newRow(qPrintable(k + " part of a name")) << kind << QStringLiteral("Brien") << true
                                                            << QStringLiteral("O'Brien商行");
            QTest::newRow(qPrintable(k + " nothing like it")) << kind << QStringLiteral("无此客户") << false
                                                             << QStringLiteral("无此客户");
        }
    }
    void enterLooksUpTheName()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(bool, listOffered);
        QFETCH(QString, after);
        OPEN_REUSED_BILL_SET(m_scratch, kind, QStringList{QStringLiteral("Pub_Customer")});
        // The apostrophe is deliberate: in the exact-name row the typed text carries it too, so
        // the lookup has to cope with a quote inside the value. Here it is bound as a parameter.
        QVERIFY(billtest::Exec(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 0, 'C01', ?)"),
                               {QStringLiteral("O'Brien商行")}));
        int offers = 0;
        // Stands in for the operator: it counts the calls and picks row 0, or -1 for no choice
        // when there are no rows. The chooser it replaces is kept in before.
        const PopCodeChooser before = SetPopCodeChooser([&](const PopCodeRequest&, const db::RecordsetPtr& rows) {
            ++offers;
            return rows && !rows->Eof() ? 0 : -1;
        });
        std::unique_ptr<frmReport> w(NewWindow());
        Field(*w, 0, QStringLiteral("Customer"));
        w->cmbField[0]->SetText(typed);
        QWidget* view = ViewOf(*w, QStringLiteral("cmbField"), 0);
        QVERIFY(view);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
        // Put back ahead of the comparisons, because a failed QCOMPARE returns at once and the
        // lambda refers to the local counter offers.
        SetPopCodeChooser(before);
        // Only whether a list was offered counts here, not how many times.
        QCOMPARE(offers > 0, listOffered);
        QCOMPARE(w->cmbField[0]->Text(), after);
    }

    void remindWindowFromTheTimer()
    {
        ui::ScriptedDialogsScope dialogs;
        // Removes settings saved by earlier tests, so that the reminder option is really off for
        // the first call.
        ClearRegSetting();
        // The reminder option off: nothing opens.
        Openers().ShowRemind();
        QVERIFY(!RemindWindow());
        QVERIFY(!forms::FindForm(QStringLiteral("frmReport")));

        // The first setting switches the reminder on; the second is the report it opens on, seen
        // below as ID() 7000.
        SaveRegSetting(QStringLiteral("ShowRemind12"), 1);
        SaveRegSetting(QStringLiteral("TipAnlyType"), 7000);
        // An open report window is closed first.
        Openers().ShowReport(-1, true);
        frmReport* shared = frmReport::instance();
        QVERIFY(shared->IsLoaded());
        QCOMPARE(shared->RemindFlag(), 0);
        Openers().ShowRemind();
        // The pointer is read again after the window was closed: the object is expected to outlive
        // its unloading, with only IsLoaded() turning false. On failure the program's log lines
        // are printed.
        QVERIFY2(!shared->IsLoaded(), qPrintable(m_folder.logLines().join(QLatin1Char('\n'))));
        frmReport* r = RemindWindow();
        QVERIFY(r);
        // The reminder has a window object of its own, apart from the shared one that ShowReport
        // uses.
        QVERIFY(r != shared);
        QVERIFY(r->IsShown());
        QCOMPARE(r->Caption(), QStringLiteral("提醒显示"));
        QCOMPARE(r->RemindFlag(), 1);
        QCOMPARE(r->ID(), 7000L);
        QVERIFY(r->ShowNav());
        // The next tick replaces it.
        QPointer<frmReport> first = r;
        Openers().ShowRemind();
        QVERIFY(RemindWindow());
        // The QPointer turns null if the first window was deleted, so the check passes whether the
        // old window was destroyed or merely unloaded.
        QVERIFY(!first || !first->IsLoaded());
        QVERIFY(dialogs->shown().isEmpty());
    }

    void remindersWithRowsMarked_data() { dbtest::AddKindRows(); }
    void remindersWithRowsMarked()
    {
        QFETCH(int, kind);
        ui::ScriptedDialogsScope dialogs;
        OPEN_REUSED_BILL_SET(m_scratch, kind, QStringList());
        // The account set is reused between runs, so the table may still be there from an earlier
        // one, and Create Table would then fail.
        billtest::Exec(QStringLiteral("Drop Table If Exists vbt_tip"));
        QVERIFY(billtest::Exec(QStringLiteral("Create Table vbt_tip (ID INTEGER, Flag INTEGER)")));
        // This single row decides the marks: the query of 7051 returns it, while that of 7052 asks
        // for Flag=9 and returns nothing. 7053 would find it too, but has IsTip 0.
        QVERIFY(billtest::Exec(QStringLiteral("Insert Into vbt_tip (ID, Flag) Values (1, 2)")));
        db::Connection& sys = *gDbSys();
        // The report list goes into the system database, while the queries in SqlQuery read
        // vbt_tip, which exists in the account set. The folder 7050 has no query of its own.
        QVERIFY(sys.Execute(QStringLiteral("Insert Into AnlyList (ID, ParentID, OrderNo, Code, Name, IsTip, IsHide, SqlQuery) Values "
                                           "(7050, 0, 1, 'F', '测试提醒', 1, 0, Null), "
                                           "(7051, 7050, 1, 'A', '有记录', 1, 0, 'Select * From vbt_tip'), "
                                           "(7052, 7050, 2, 'B', '无记录', 1, 0, 'Select * From vbt_tip Where Flag=9'), "
                                           "(7053, 7050, 3, 'C', '不是提醒', 0, 0, 'Select * From vbt_tip')")));
        SoftParm().RptStrIndex = QStringLiteral("7050");
        SaveRegSetting(QStringLiteral("ShowRemind12"), 1);
        SaveRegSetting(QStringLiteral("TipAnlyType"), 7050);
        Openers().ShowRemind();
        frmReport* w = RemindWindow();
        QVERIFY(w);
        // Deleted as soon as the window has built its tree and before the checks that may return
        // early, so a failure leaves no rows behind. The checks below read only the tree's nodes.
        QVERIFY(sys.Execute(QStringLiteral("Delete From AnlyList Where ID Between 7050 And 7059")));
        tree::TreeModel& t = *w->treeGroup;
        QVERIFY(t.Nodes().Exists(QStringLiteral("7051K")));
        // The mark is added to the node's text when the report's query returns at least one row.
        // 7052 finds none, and the folder stays unmarked although a report below it has rows.
        QCOMPARE(t.Nodes().Item(QStringLiteral("7051K")).Text(), QStringLiteral("有记录[*]"));
        QCOMPARE(t.Nodes().Item(QStringLiteral("7052K")).Text(), QStringLiteral("无记录"));
        QCOMPARE(t.Nodes().Item(QStringLiteral("7050K")).Text(), QStringLiteral("测试提醒"));
        // Only reminder reports are listed.
        QVERIFY(!t.Nodes().Exists(QStringLiteral("7053K")));
        QVERIFY(dialogs->problems().isEmpty());
    }

    void hiddenReportsFromTheTreeMenu()
    {
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        db::Connection& sys = *gDbSys();
        // A folder with two reports: 7061 starts hidden with IsHide 1, 7062 starts shown with
        // IsHide 0.
        QVERIFY(sys.Execute(QStringLiteral("Insert Into AnlyList (ID, ParentID, OrderNo, Code, Name, IsTip, IsHide) Values "
                                           "(7060, 0, 1, 'F', '组', 0, 0), (7061, 7060, 1, 'A', '隐藏的', 0, 1), "
                                           "(7062, 7060, 2, 'B', '显示的', 0, 0)")));
        // A saved ShowHideRpt of 1 would list the hidden report from the start, so the settings
        // are cleared before the window is created.
        ClearRegSetting();
        std::unique_ptr<frmReport> w(new frmReport());
        w->Init(7062, QStringLiteral("AnlyList"), QStringLiteral("7060"), true);
        w->Show(forms::vbModeless, nullptr);
        tree::TreeModel& t = *w->treeGroup;
        QVERIFY(t.Nodes().Exists(QStringLiteral("7062K")));
        QVERIFY(!t.Nodes().Exists(QStringLiteral("7061K")));
        auto* area = qobject_cast<QAbstractScrollArea*>(ViewOf(*w, QStringLiteral("treeGroup")));
        QVERIFY(area);
        // In a QAbstractScrollArea the mouse events arrive at the viewport, so the clicks are sent
        // there and not to the view itself.
        QWidget* tree = area->viewport();

        // 显示所有报表: check boxes on, the hidden report listed and ticked.
        popups->QueueChoice(8);
        // The choice is queued before the click because the menu is answered while the click is
        // being handled; its effects can be checked on the next line.
        QTest::mouseClick(tree, Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(popups->shown().size(), 1);
        QCOMPARE(popups->shown().first().ids, (QList<int>{1038, 1041, 1042, 8, 7, 13, 14}));
        QCOMPARE(w->ShowHideRpt(), 1);
        QVERIFY(t.Checkboxes());
        // The ticks follow IsHide: a ticked node is a hidden report.
        QVERIFY(t.Nodes().Item(QStringLiteral("7061K")).Checked());
        QVERIFY(!t.Nodes().Item(QStringLiteral("7062K")).Checked());
        // The state is saved as a setting as well as held in the window.
        QCOMPARE(GetRegSetting(QStringLiteral("ShowHideRpt")).toString(), QStringLiteral("1"));

        // 隐藏选中报表: the ticked one goes, the unticked ones are shown.
        t.Nodes().Item(QStringLiteral("7061K")).SetChecked(false);
        // Swaps the two ticks, so that command 7 has one report to hide and one to bring back.
        t.Nodes().Item(QStringLiteral("7062K")).SetChecked(true);
        popups->clear();
        popups->QueueChoice(7);
        QTest::mouseClick(tree, Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(!t.Nodes().Exists(QStringLiteral("7062K")));
        QVERIFY(t.Nodes().Exists(QStringLiteral("7061K")));
        // The ticks are written to IsHide: 7061 goes from 1 to 0 and 7062 from 0 to 1, while the
        // unticked folder keeps its 0.
        QCOMPARE(dbtest::Rows(sys, QStringLiteral("Select ID, IsHide From AnlyList Where ID Between 7060 And 7069 Order By ID")),
                 (QStringList{QStringLiteral("7060|0"), QStringLiteral("7061|0"), QStringLiteral("7062|1")}));

        // Again: the check boxes go off, the tree stays.
        popups->clear();
        popups->QueueChoice(8);
        QTest::mouseClick(tree, Qt::RightButton, {}, QPoint(5, 5));
        // Command 8 is a toggle: the first choice made ShowHideRpt() 1, this one takes it back to
        // 0.
        QCOMPARE(w->ShowHideRpt(), 0);
        QVERIFY(!t.Checkboxes());
        QVERIFY(t.Nodes().Exists(QStringLiteral("7061K")));
        QVERIFY(sys.Execute(QStringLiteral("Delete From AnlyList Where ID Between 7060 And 7069")));
        QVERIFY(popups->problems().isEmpty());
    }

    void reportOpener()
    {
        ui::ScriptedDialogsScope dialogs;
        // The opener takes the list of reports from here; the window gives it back as RptIndex().
        SoftParm().RptStrIndex = QStringLiteral("1,2,3");
        Openers().ShowReport(2, false);
        frmReport* w = frmReport::instance();
        QVERIFY(w->IsShown());
        QCOMPARE(w->TablName(), QStringLiteral("AnlyList"));
        QCOMPARE(w->RptIndex(), QStringLiteral("1,2,3"));
        QVERIFY(!w->ShowNav());
        QCOMPARE(w->RemindFlag(), 0);
        // A second call finds it open and hands it the new settings.
        Openers().ShowReport(-1, true);
        // The shared window is used again and not replaced, so w stays valid and its ID() and
        // ShowNav() change in place.
        QCOMPARE(frmReport::instance(), w);
        QCOMPARE(w->ID(), -1L);
        QVERIFY(w->ShowNav());
        QVERIFY(dialogs->shown().isEmpty());
    }

    void gridMenuOfAPlanReport()
    {
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        std::unique_ptr<frmReport> w(NewWindow(6043));
        // Queued before ShowPopupMenu, which shows the menu and carries out the choice in the same
        // call. The message checked further down comes from that command.
        popups->QueueChoice(15);
        QWidget* grid = ViewOf(*w, QStringLiteral("grdPage"));
        QVERIFY(grid);
        w->ShowPopupMenu(0);
        QCOMPARE(popups->shown().size(), 1);
        QCOMPARE(popups->shown().first().ids, (QList<int>{1, 15, 12, 11, 1155}));
        QCOMPARE(popups->shown().first().items.mid(0, 4), (QStringList{QStringLiteral("显示隐藏列"), QStringLiteral("执行维修计划"),
                                                                       QStringLiteral("-"), QStringLiteral("导出网格样式")}));
        // No row to carry out.
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("请选定要执行的计划")});
        // A row of the plan opens the record input for it.
        std::unique_ptr<frmReport> plans(NewWindow(6043));
        grid::GridModel& g = *plans->grdPage;
        // Builds the least grid the command needs: column 1 keyed ObjID and one data row under the
        // fixed ones, made the current row. With one fixed row, for example, that gives two rows,
        // and "17" stands in row 1.
        g.SetCols(2);
        g.SetColKey(1, QStringLiteral("ObjID"));
        g.SetRows(g.FixedRows() + 1);
        g.SetTextMatrix(g.FixedRows(), 1, QStringLiteral("17"));
        g.SetRow(g.FixedRows());
        // The message from the first window is still recorded, and the comparison below expects
        // exactly one.
        dialogs->clear();
        plans->ExecuteCommand(15);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("「资料录入」功能模块尚未构建。")});

        std::unique_ptr<frmReport> other(NewWindow(100));
        // Empties shown(), so that first() below is this window's menu. Report 100 must get the
        // same menu as 6043 but without command 15.
        popups->clear();
        popups->QueueDismiss();
        other->ShowPopupMenu(0);
        QCOMPARE(popups->shown().first().ids, (QList<int>{1, 12, 11, 1155}));
    }

    void commandsOfLaterModulesSaySo_data()
    {
        // The column is a long, so the rows need the L suffix: QtTest checks the type of each
        // value against its column, and int is another type.
        QTest::addColumn<long>("id");
        QTest::addColumn<QString>("caption");
        QTest::newRow("issue bill") << 9L << QStringLiteral("生成领用单");
        QTest::newRow("equipment days") << 18L << QStringLiteral("重新计算完好利用天数");
    }
    void commandsOfLaterModulesSaySo()
    {
        QFETCH(long, id);
        QFETCH(QString, caption);
        ui::ScriptedDialogsScope dialogs;
        std::unique_ptr<frmReport> w(NewWindow());
        w->ExecuteCommand(id);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("「%1」功能模块尚未构建。").arg(caption)});
    }

    void recalcWithoutARunDoesNothing()
    {
        ui::ScriptedDialogsScope dialogs;
        std::unique_ptr<frmReport> w(NewWindow(202));
        // Report 202 is open but has not been run, so there is no recordset to work on; the
        // command must return without a message and without creating one.
        w->ExecuteCommand(2);
        QVERIFY(dialogs->shown().isEmpty());
        QVERIFY(!w->ReportRs());
    }
};

// Written out because widgets need a QApplication, which must exist before the first window. The
// test object is created after it and destroyed before it. The exit code is the number of failed
// tests.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstReportCmds t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_report_cmds.moc"

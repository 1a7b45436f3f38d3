// The payroll windows driven with keys and clicks, on sets of both kinds: the
// year-and-month picker, the period window of the main window's command
// (add through the picker, the refusals, close and reopen, the default, the
// hand-entered days, delete, the opening mode's top-up) and the import
// selection.
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/ui/ModuleWindows.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "verticals/forms/Module.h"
#include "verticals/forms/dlgImpSet.h"
#include "verticals/forms/dlgInputDate.h"
#include "verticals/forms/dlgWzdGZ.h"
#include "../../ControlInput.h"
#include "../../TestSupport.h"
#include "../../bills/BillTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolButton>

using namespace billtest;

namespace {

const QStringList kTables{QStringLiteral("GZ_ZTB"), QStringLiteral("GZ_ZTDetail"), QStringLiteral("GZ_ZTRYB"),
                          QStringLiteral("GZ_GZZT"), QStringLiteral("GZ_GZDetail"), QStringLiteral("RS_Employee")};

// Staff 1..3; account set 1 (employees 1, 2, 3) with the default period 10
// holding employee 1's and 2's values; account set 2 without periods; items
// of account set 1 of each kind.
bool seed()
{
    return Exec(QStringLiteral("Insert Into RS_Employee (ID, Code, Name) Values (1, 'E01', '张一'), (2, 'E02', '李二'), "
                               "(3, 'E03', '王三')")) &&
           Exec(QStringLiteral("Insert Into GZ_ZTB (ID, OrderNo, Code, Name) Values (1, 1, '01', '管理人员'), "
                               "(2, 2, '02', '销售人员')")) &&
           Exec(QStringLiteral("Insert Into GZ_ZTRYB (ID, ZTID, EmpID) Values (1, 1, 1), (2, 1, 2), (3, 1, 3)")) &&
           Exec(QStringLiteral("Insert Into GZ_GZZT (ID, ZTID, OrderNo, Name, GZYear, GZMonth, GZDays, IsDft) "
                               "Values (10, 1, 1, '2017年1月', 2017, 1, 31, 1)")) &&
           Exec(QStringLiteral("Insert Into GZ_GZDetail (ID, ObjID, ZTID, EmpID, JBGZ) Values (1, 10, 1, 1, 3000), "
                               "(2, 10, 1, 2, 4000)")) &&
           Exec(QStringLiteral("Insert Into GZ_ZTDetail (ID, ObjID, OrderNo, Code, Name, TypeF, IsUse) Values "
                               "(1, 1, 1, 'EmpMan', '姓名', 2, 1), (2, 1, 2, 'JBGZ', '基本工资', 0, 1), "
                               "(3, 1, 3, 'JJ', '奖金', 0, 0), (4, 1, 4, 'SJ', '实发工资', 1, 1), (5, 2, 1, 'JBGZ', '基本工资', 0, 1)"));
}

QToolButton* toolButton(forms::Form& f, cmdbars::Toolbar* bar, const char* key)
{
    for (auto* view : f.findChildren<cmdbars::ToolbarView*>()) {
        view->Refresh();
        if (view->model() != bar || !bar->Buttons().Exists(QString::fromLatin1(key)))
            continue;
        QAction* a = view->actionFor(bar->Buttons().Item(QString::fromLatin1(key)));
        return a && a->isVisible() && a->isEnabled() ? qobject_cast<QToolButton*>(view->widgetForAction(a)) : nullptr;
    }
    return nullptr;
}

bool clickTool(forms::Form& f, cmdbars::Toolbar* bar, const char* key)
{
    QToolButton* b = toolButton(f, bar, key);
    if (!b)
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
    return true;
}

void clickCell(grid::GridModel* g, int row, int col, Qt::MouseButton button = Qt::LeftButton)
{
    grid::GridView* view = grid::GridView::Find(g);
    QVERIFY(view);
    g->ShowCell(row, col);
    const QPoint at = view->CellRect(row, col).center();
    QWidget* w = view->viewport()->childAt(at);
    QWidget* target = w ? w : view->viewport();
    QTest::mouseClick(target, button, {}, target->mapFrom(view->viewport(), at));
    QApplication::processEvents();
}

// Types into the cell as the operator does: the cell chosen, F2, the text, Enter.
void typeCell(grid::GridModel* g, int row, int col, const QString& text)
{
    grid::GridView* view = grid::GridView::Find(g);
    QVERIFY(view);
    QApplication::setActiveWindow(view->window());
    view->setFocus();
    clickCell(g, row, col);
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    for (QChar ch : text) {
        QTest::keyClick(QApplication::focusWidget(), char(ch.toLatin1()));
        QApplication::processEvents();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
}

int rowOf(grid::GridModel* g, const QString& name)
{
    const int col = g->ColIndex(QStringLiteral("Name"));
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, col) == name)
            return r;
    return -1;
}

// Answers the picker: the year and month typed, then Enter.
forms::ModalHook pickMonth(const QString& year, const QString& month)
{
    return [year, month](forms::Form& form) {
        auto* p = qobject_cast<dlgInputDate*>(&form);
        if (!p) {
            form.Unload();
            return;
        }
        controlinput::typeInto(p->txtYear, year);
        p->cmbPeriod->SetText(month);
        controlinput::click(p->cmdOK);
    };
}

} // namespace

class TstPayrollWindows : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;

    bool openSet(int kind) { return OpenReusedSet(m_scratch, kind, kTables) && seed(); }

private slots:
    void initTestCase()
    {
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        SetRegBase(QStringLiteral("SOFTWARE\\Pelvarin\\tst_payroll_windows"), QStringLiteral("Postion"),
                   QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
    }
    // The shared period window starts unloaded in every case.
    void cleanup()
    {
        if (dlgWzdGZ::instance()->IsLoaded())
            dlgWzdGZ::instance()->Unload();
    }
    void cleanupTestCase()
    {
        for (forms::Form* f : {static_cast<forms::Form*>(dlgWzdGZ::instance()), static_cast<forms::Form*>(dlgInputDate::instance())})
            if (f->IsLoaded())
                f->Unload();
        CurrentSession().Reset();
        CloseSysDbs();
        m_prog.reset();
        m_shell.reset();
    }

    // The picker starts at the current month, steps the year, hands back
    // leading numbers and keeps an out-of-range month as typed; empty texts
    // keep it open; Esc and the close box leave it unconfirmed.
    void pickerKeysAndAnswers()
    {
        testsupport::FixedClock clock(QDateTime(QDate(2017, 3, 15), QTime(10, 0)));
        ui::ScriptedDialogsScope dialogs;
        dlgInputDate* p = dlgInputDate::instance();
        QString shownYear, shownMonth, stepped;
        {
            forms::ModalHookScope hook([&](forms::Form&) {
                shownYear = p->txtYear->Text();
                shownMonth = p->cmbPeriod->Text();
                p->UpDownYear->OperatorUp();
                stepped = p->txtYear->Text();
                controlinput::typeInto(p->txtYear, QString());
                controlinput::click(p->cmdOK); // empty year: stays open
                QVERIFY(p->IsShown());
                controlinput::typeInto(p->txtYear, QStringLiteral("2017年"));
                p->cmbPeriod->SetText(QString());
                controlinput::click(p->cmdOK); // empty month: stays open
                QVERIFY(p->IsShown());
                p->cmbPeriod->SetText(QStringLiteral("13"));
                p->txtYear->View()->setFocus();
                QTest::keyClick(p->txtYear->View(), Qt::Key_Return);
            });
            p->Init();
            p->Show(forms::vbModal);
        }
        QCOMPARE(shownYear, QStringLiteral("2017"));
        QCOMPARE(shownMonth, QStringLiteral("3"));
        QCOMPARE(stepped, QStringLiteral("2018"));
        QCOMPARE(dialogs->messages(), (QStringList{QStringLiteral("年份不能为空!"), QStringLiteral("月份不能为空!")}));
        QCOMPARE(p->Modal, 1);
        QCOMPARE(p->mlngYear, QStringLiteral("2017"));
        QCOMPARE(p->mlngMonth, QStringLiteral("13"));
        QCOMPARE(p->cmbPeriod->ListCount(), 12);

        // A year of blanks is not empty: it gives 0.
        {
            forms::ModalHookScope hook([&](forms::Form&) {
                controlinput::typeInto(p->txtYear, QStringLiteral("  "));
                controlinput::click(p->cmdOK);
            });
            p->Init();
            p->Show(forms::vbModal);
        }
        QCOMPARE(p->Modal, 1);
        QCOMPARE(p->mlngYear, QStringLiteral("0"));

        {
            forms::ModalHookScope hook([&](forms::Form&) {
                p->txtYear->View()->setFocus();
                QTest::keyClick(p->txtYear->View(), Qt::Key_Escape);
            });
            p->Init();
            p->Show(forms::vbModal);
        }
        QCOMPARE(p->Modal, 2);
        {
            forms::ModalHookScope hook([&](forms::Form& f) { f.close(); });
            p->Init();
            p->Show(forms::vbModal);
        }
        QCOMPARE(p->Modal, 2);
        QVERIFY(!p->IsShown());
    }

    // The main window's command: month-end mode through the module's
    // window service; a month added through the picker with its sheet,
    // refusals, close and reopen, the default, QQDays, delete.
    void monthEndRoad_data() { dbtest::AddKindRows(); }
    void monthEndRoad()
    {
        QFETCH(int, kind);
        if (SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(openSet(kind));
        testsupport::FixedClock clock(QDateTime(QDate(2017, 3, 28), QTime(9, 0)));
        SaveRegSetting(QStringLiteral("dlgWzdGZcmbZT"), 0);
        Services services;
        VerticalsModule().Install(services);
        VerticalWindowService* windows = services.Find<VerticalWindowService>();
        QVERIFY(windows);
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;

        QVERIFY(windows->WzdGZ().Init(1));
        windows->WzdGZ().Show(0, nullptr);
        dlgWzdGZ& w = *dlgWzdGZ::instance();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.Caption(), QStringLiteral("月末处理"));
        QVERIFY(!toolButton(w, w.tbrTop, "OK") && !toolButton(w, w.tbrTop, "Cancel"));
        for (const char* key : {"Add", "Delete", "Audit", "UnAudit"})
            QVERIFY2(toolButton(w, w.tbrTop, key), key);
        QCOMPARE(w.cmbZT->ListCount(), 2);
        QCOMPARE(w.cmbZT->Text(), QStringLiteral("管理人员"));
        grid::GridModel* g = w.grdPage;
        QCOMPARE(g->Rows() - g->FixedRows(), 1);

        // 新建 through the picker.
        {
            forms::ModalHookScope hook(pickMonth(QStringLiteral("2017"), QStringLiteral("3")));
            QVERIFY(clickTool(w, w.tbrTop, "Add"));
        }
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join('|')));
        const int added = rowOf(g, QStringLiteral("2017年3月"));
        QVERIFY(added > 0);
        QCOMPARE(g->TextMatrix(added, g->ColIndex(QStringLiteral("GZDays"))), QStringLiteral("31"));
        const QString id = g->TextMatrix(added, g->ColIndex(QStringLiteral("ID")));
        QCOMPARE(Count(QStringLiteral("GZ_GZZT"), QStringLiteral("ZTID=1 And GZYear=2017 And GZMonth=3")), 1);
        QCOMPARE(Column(QStringLiteral("GZ_GZDetail"), QStringLiteral("EmpID"), QStringLiteral("ObjID=?"), {id.toLongLong()}),
                 (QStringList{"1", "2", "3"}));
        QCOMPARE(Value(QStringLiteral("GZ_GZDetail"), QStringLiteral("JBGZ"), QStringLiteral("ObjID=? And EmpID=2"), {id.toLongLong()})
                     .toDouble(),
                 4000.0);

        // The same month again, month 13, and a cancelled picker add nothing.
        const QStringList before = Snapshot({QStringLiteral("GZ_GZZT"), QStringLiteral("GZ_GZDetail")});
        {
            forms::ModalHookScope hook(pickMonth(QStringLiteral("2017"), QStringLiteral("3")));
            QVERIFY(clickTool(w, w.tbrTop, "Add"));
        }
        {
            forms::ModalHookScope hook(pickMonth(QStringLiteral("2017"), QStringLiteral("13")));
            QVERIFY(clickTool(w, w.tbrTop, "Add"));
        }
        {
            forms::ModalHookScope hook([](forms::Form& f) { controlinput::click(qobject_cast<dlgInputDate*>(&f)->cmdCancel); });
            QVERIFY(clickTool(w, w.tbrTop, "Add"));
        }
        QCOMPARE(dialogs->messages(),
                 (QStringList{QStringLiteral("帐套 已经存在,请重新输入!"), QStringLiteral("月份必须在1到12之间！")}));
        QCOMPARE(Snapshot({QStringLiteral("GZ_GZZT"), QStringLiteral("GZ_GZDetail")}), before);
        QCOMPARE(g->Rows() - g->FixedRows(), 2);

        // 结账 and 反结账 on the chosen row.
        const int nameCol = g->ColIndex(QStringLiteral("Name"));
        clickCell(g, rowOf(g, QStringLiteral("2017年3月")), nameCol);
        QVERIFY(clickTool(w, w.tbrTop, "Audit"));
        QCOMPARE(Value(QStringLiteral("GZ_GZZT"), QStringLiteral("IsJZ"), QStringLiteral("ID=?"), {id.toLongLong()}).toInt(), 1);
        QCOMPARE(Value(QStringLiteral("GZ_GZZT"), QStringLiteral("IsJZ"), QStringLiteral("ID=10")).toInt(), 0);
        clickCell(g, rowOf(g, QStringLiteral("2017年3月")), nameCol);
        QVERIFY(clickTool(w, w.tbrTop, "UnAudit"));
        QCOMPARE(Value(QStringLiteral("GZ_GZZT"), QStringLiteral("IsJZ"), QStringLiteral("ID=?"), {id.toLongLong()}).toInt(), 0);

        // The pop-up makes it the only default, then clears that.
        popups->QueueChoice(2);
        clickCell(g, rowOf(g, QStringLiteral("2017年3月")), nameCol, Qt::RightButton);
        QCOMPARE(popups->shown().size(), 1);
        QCOMPARE(popups->shown().first().items,
                 (QStringList{QStringLiteral("显示隐藏列"), QStringLiteral("设置为缺省帐套"), QStringLiteral("取消缺省帐套")}));
        QCOMPARE(Column(QStringLiteral("GZ_GZZT"), QStringLiteral("ID"), QStringLiteral("IsDft=1")), QStringList{id});
        popups->QueueChoice(3);
        clickCell(g, rowOf(g, QStringLiteral("2017年3月")), nameCol, Qt::RightButton);
        QCOMPARE(Count(QStringLiteral("GZ_GZZT"), QStringLiteral("IsDft=1")), 0);

        // QQDays: a number is written, other text refused; other columns do not edit.
        const int qq = g->ColIndex(QStringLiteral("QQDays"));
        dialogs->clear();
        typeCell(g, rowOf(g, QStringLiteral("2017年3月")), qq, QStringLiteral("21"));
        QCOMPARE(Value(QStringLiteral("GZ_GZZT"), QStringLiteral("QQDays"), QStringLiteral("ID=?"), {id.toLongLong()}).toDouble(),
                 21.0);
        typeCell(g, rowOf(g, QStringLiteral("2017年3月")), qq, QStringLiteral("x1"));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("天数必须是数字！")});
        QCOMPARE(Value(QStringLiteral("GZ_GZZT"), QStringLiteral("QQDays"), QStringLiteral("ID=?"), {id.toLongLong()}).toDouble(),
                 21.0);
        if (QWidget* editor = QApplication::focusWidget())
            QTest::keyClick(editor, Qt::Key_Escape); // the refused edit given up
        typeCell(g, rowOf(g, QStringLiteral("2017年3月")), nameCol, QStringLiteral("zz"));
        QCOMPARE(Value(QStringLiteral("GZ_GZZT"), QStringLiteral("Name"), QStringLiteral("ID=?"), {id.toLongLong()}),
                 QStringLiteral("2017年3月"));

        // 删除: declined keeps both; agreed removes the period and its sheet.
        dialogs->clear();
        clickCell(g, rowOf(g, QStringLiteral("2017年3月")), nameCol);
        dialogs->QueueMsgResult(ui::vbNo);
        QVERIFY(clickTool(w, w.tbrTop, "Delete"));
        QCOMPARE(Count(QStringLiteral("GZ_GZDetail"), QStringLiteral("ObjID=?"), {id.toLongLong()}), 3);
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(clickTool(w, w.tbrTop, "Delete"));
        QCOMPARE(Count(QStringLiteral("GZ_GZZT"), QStringLiteral("ID=?"), {id.toLongLong()}), 0);
        QCOMPARE(Count(QStringLiteral("GZ_GZDetail"), QStringLiteral("ObjID=?"), {id.toLongLong()}), 0);
        QCOMPARE(Count(QStringLiteral("GZ_GZDetail"), QStringLiteral("ObjID=10")), 2);
        QCOMPARE(rowOf(g, QStringLiteral("2017年3月")), -1);

        // The other account set: no periods; its choice is kept at close.
        w.cmbZT->ChooseEntry(1);
        QApplication::processEvents();
        QCOMPARE(w.mlngZTID, 2L);
        QCOMPARE(g->Rows() - g->FixedRows(), 0);
        w.close();
        QApplication::processEvents();
        QVERIFY(!w.IsShown());
        QCOMPARE(GetRegSetting(QStringLiteral("dlgWzdGZcmbZT")).toInt(), 1);
        windows->WzdGZ().Show(0, nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.cmbZT->Text(), QStringLiteral("销售人员"));
        w.Unload();
    }

    // Opening mode: 打开 tops the sheet up with the missing employee after
    // the question and hands the period back.
    void openingModeHandsThePeriodBack_data() { dbtest::AddKindRows(); }
    void openingModeHandsThePeriodBack()
    {
        QFETCH(int, kind);
        if (SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(openSet(kind));
        QVERIFY(Exec(QStringLiteral("Update GZ_GZZT Set IsJZ=1 Where ID=10")));
        SaveRegSetting(QStringLiteral("dlgWzdGZcmbZT"), 9); // past the end: the last account set
        ui::ScriptedDialogsScope dialogs;
        dlgWzdGZ& w = *dlgWzdGZ::instance();
        w.Init(0);
        w.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.Caption(), QStringLiteral("打开"));
        QVERIFY(!toolButton(w, w.tbrTop, "Audit"));
        QCOMPARE(w.cmbZT->Text(), QStringLiteral("销售人员"));
        w.cmbZT->ChooseEntry(0);
        QApplication::processEvents();
        grid::GridModel* g = w.grdPage;
        dialogs->QueueMsgResult(ui::vbYes);
        clickCell(g, rowOf(g, QStringLiteral("2017年1月")), g->ColIndex(QStringLiteral("Name")));
        QVERIFY(clickTool(w, w.tbrTop, "OK"));
        QCOMPARE(dialogs->messages(),
                 QStringList{QStringLiteral("帐套的员工数[3]大于工资表的员工数[2]，是否把那些员工加入到工资表中？")});
        QCOMPARE(w.ModalResult, 1L);
        QCOMPARE(w.mlngGZZTID, 10L);
        QCOMPARE(w.mlngIsJZ, 1L);
        QCOMPARE(w.FileName, QStringLiteral("2017年1月"));
        QVERIFY(!w.IsShown());
        QCOMPARE(Column(QStringLiteral("GZ_GZDetail"), QStringLiteral("EmpID"), QStringLiteral("ObjID=10")),
                 (QStringList{"1", "2", "3"}));
        // Again: nothing is missing, nothing is asked.
        dialogs->clear();
        w.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        clickCell(g, rowOf(g, QStringLiteral("2017年1月")), g->ColIndex(QStringLiteral("Name")));
        QVERIFY(clickTool(w, w.tbrTop, "OK"));
        QVERIFY(dialogs->messages().isEmpty());
        QVERIFY(!w.IsShown());
        w.Unload();
    }

    // The import selection: the periods and wage items of the chosen
    // account set, the ticks of the pop-up, 确定 without a period refused.
    void importSelection_data() { dbtest::AddKindRows(); }
    void importSelection()
    {
        QFETCH(int, kind);
        if (SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(openSet(kind));
        QVERIFY(Exec(QStringLiteral("Insert Into GZ_GZZT (ID, ZTID, OrderNo, Name, GZYear, GZMonth) Values "
                                    "(11, 1, 2, '2017年2月', 2017, 2)")));
        SaveRegSetting(QStringLiteral("dlgImpSetcmbZT"), 1);
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        dlgImpSet d;
        d.Init(8003);
        d.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.cmbZT->Text(), QStringLiteral("销售人员"));
        QCOMPARE(d.cmbGZZT->ListCount(), 0);
        QVERIFY(clickTool(d, d.tbrTop, "OK"));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("请选择要导入的工资帐套！")});
        QVERIFY(d.IsShown());

        d.cmbZT->ChooseEntry(0);
        QApplication::processEvents();
        QCOMPARE(d.cmbGZZT->ListCount(), 2);
        QCOMPARE(d.cmbGZZT->Text(), QStringLiteral("2017年1月"));
        grid::GridModel* g = d.grdPage;
        const int code = g->ColIndex(QStringLiteral("Code")), use = g->ColIndex(QStringLiteral("IsUse"));
        QVERIFY(code > 0 && use > 0);
        QStringList codes;
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            codes << g->TextMatrix(r, code);
        QCOMPARE(codes, (QStringList{"JBGZ", "JJ"}));
        auto ticks = [&] {
            QList<bool> out;
            for (int r = g->FixedRows(); r < g->Rows(); ++r)
                out << g->CellChecked(r, use);
            return out;
        };
        popups->QueueChoice(2);
        clickCell(g, g->FixedRows(), code, Qt::RightButton);
        QCOMPARE(popups->shown().first().items,
                 (QStringList{QStringLiteral("选择所有"), QStringLiteral("取消所有选择"), QStringLiteral("-"), QStringLiteral("显示隐藏列")}));
        QCOMPARE(ticks(), (QList<bool>{true, true}));
        popups->QueueChoice(3);
        clickCell(g, g->FixedRows(), code, Qt::RightButton);
        QCOMPARE(ticks(), (QList<bool>{false, false}));

        d.cmbGZZT->ChooseEntry(1);
        QVERIFY(clickTool(d, d.tbrTop, "OK"));
        QCOMPARE(d.mRet, 1L);
        QCOMPARE(d.mlngGZZTID, 11L);
        QVERIFY(!d.IsShown());
        QCOMPARE(Count(QStringLiteral("GZ_ZTDetail"), QStringLiteral("IsUse=0")), 1); // nothing written
        d.Unload();
        QCOMPARE(GetRegSetting(QStringLiteral("dlgImpSetcmbZT")).toInt(), 0);
    }
};

QTEST_MAIN(TstPayrollWindows)
#include "tst_payroll_windows.moc"

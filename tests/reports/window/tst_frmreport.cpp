// The report window driven as the operator does, on each kind: 统计报表
// opened through the openers, a report clicked in the tree, 查询, the pages
// stepped through, the totals of the whole result, a typed condition with
// a quote, a pie chart, a report without rights, and the print into a PDF
// file through the preview.
#include "reports/forms/frmReport.h"
#include "TestSupport.h"
#include "reports/ReportWindowSupport.h"
#include "bills/BillTestSupport.h"
#include "controls/SettingsHome.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridSetup.h"
#include "grids/GridSum.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "reports/forms/Module.h"
#include "reports/forms/frmPreview.h"
#include <QApplication>
#include <QChartView>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>

using namespace billtest;

namespace {
using reportwin::allowReports;
using reportwin::clickNode;

// Sales bills of one line each over the last days: bill i on day i % 20 ago,
// customer "客户" + i % 4, amount i % 10 + 1 at 2.
bool sales(int n)
{
    if (!Db().BeginTrans())
        return false;
    const QDateTime base(QDate::currentDate(), QTime(9, 0));
    for (int i = 1; i <= n; ++i) {
        const QString code = QStringLiteral("XS%1").arg(i, 5, 10, QLatin1Char('0'));
        const QString customer = i == 7 ? QStringLiteral("O'Brien") : QStringLiteral("客户%1").arg(i % 4);
        const double amount = i % 10 + 1;
        if (!Exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, OrderCaption, Code, BillDate, FlagE, Customer, BillMan) "
                                 "Values (?, 41, '销售开单', ?, ?, 0, ?, 'Admin')"),
                  {qlonglong(i), code, base.addDays(-(i % 20)).addSecs(i), customer}) ||
            !Exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, Amount, Price, SumP, IOType, EditFlag) "
                                 "Values (?, ?, '总仓', ?, ?, '个', ?, 2, ?, -1, 0)"),
                  {qlonglong(i), code, QStringLiteral("A%1").arg(i % 3), QStringLiteral("商品%1").arg(i % 3), amount, amount * 2}))
            return false;
    }
    return Db().CommitTrans();
}

// The report rights of the operator: the reports listed, nothing else.

QAbstractButton* toolButton(QWidget* w, const QString& text)
{
    for (QToolBar* bar : w->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->text() == text)
                if (auto* b = qobject_cast<QAbstractButton*>(bar->widgetForAction(a)))
                    return b;
    return nullptr;
}

// A real click on a tool-bar button of the window (found anew: the bar
// rebuilds its buttons when it changes).
bool clickButton(QWidget* w, const QString& text)
{
    QAbstractButton* b = toolButton(w, text);
    if (!b)
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

// A real click on a node of the report tree.

int column(const frmReport& f, const char* key) { return f.grdPage->ColIndex(QLatin1String(key)); }

double totalsCell(const frmReport& f, const char* key)
{
    const int last = f.grdPage->Rows() - 1;
    return IsGridTotalsRow(f.grdPage, last) ? f.grdPage->ValueMatrix(last, column(f, key)) : -1;
}

bool startsAsPdf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-" && file.size() > 1000;
}

} // namespace

class TstFrmReport : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    std::unique_ptr<testsupport::SettingsHome> m_settings;
    ReportsModule m_module;
    QTemporaryDir m_out;

private slots:
    void initTestCase()
    {
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        m_settings = std::make_unique<testsupport::SettingsHome>();
        SysSetting().DftPathRpt = testsupport::ProgramFolder::builtProgramDir() + QStringLiteral("/Report");
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
        m_module.Install(InstalledServices());
    }
    void cleanupTestCase()
    {
        if (frmReport::instance()->IsLoaded())
            frmReport::instance()->Unload();
        InstalledServices().Provide<ReportWindowService>(nullptr);
        CurrentSession().Reset();
        CloseSysDbs();
        m_settings.reset();
        m_prog.reset();
    }
    void cleanup()
    {
        if (frmReport::instance()->IsLoaded())
            frmReport::instance()->Unload();
        if (frmPreview::instance()->IsLoaded())
            frmPreview::instance()->Unload();
    }

    // 统计报表 → 销售明细表 → 查询 → 后页 → 末页 → 首页 → 打印 into a PDF file.
    void salesDetailRoad_data() { dbtest::AddKindRows(); }
    void salesDetailRoad()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")}));
        QVERIFY(sales(1250));
        allowReports(QStringLiteral("|9006|9008|"));
        ui::ScriptedDialogsScope dialogs;

        ReportWindow& opened = Openers().Report();
        auto* f = dynamic_cast<frmReport*>(&opened);
        QVERIFY(f);
        QVERIFY(opened.Init(2, QStringLiteral("AnlyList"), SoftParm().RptStrIndex, true).ok);
        opened.Show(forms::vbModeless, nullptr);
        QVERIFY(f->IsShown());
        QCOMPARE(f->Caption(), QStringLiteral("报表统计"));
        // The folder asked for is selected, its reports listed under it.
        QCOMPARE(f->treeGroup->SelectedItem().Key(), QStringLiteral("2K"));
        QVERIFY(f->treeGroup->Nodes().Exists(QStringLiteral("9006K")));
        QVERIFY(f->frameSql[0]->Visible() == false);

        QVERIFY(clickNode(*f, QStringLiteral("9006K")));
        QCOMPARE(f->ID(), 9006L);
        QCOMPARE(f->GridType(), 20006L);
        QVERIFY(f->frameSql[0]->Visible());
        QCOMPARE(f->cmbField[0]->Tag(), QStringLiteral("Code"));
        QCOMPARE(f->cmbField[1]->Tag(), QStringLiteral("Customer"));
        QCOMPARE(f->grdPage->Rows(), f->grdPage->FixedRows()); // nothing run on a click

        QVERIFY(clickButton(f, QStringLiteral("查询")));
        // The first page at once, its count right after.
        QCOMPARE(f->grdPage->Rows(), f->grdPage->FixedRows() + 600 + 1);
        QCOMPARE(f->PageInfo(), QStringLiteral("当前页[1]"));
        QVERIFY(f->CountPending());
        QTRY_VERIFY(!f->CountPending());
        QCOMPARE(dialogs->messages(), QStringList{});
        QCOMPARE(f->RecordCount(), qint64(1250));
        QCOMPARE(f->PageCount(), 3L);
        QCOMPARE(f->PageFlag(), 0);
        QCOMPARE(f->PageInfo(), QStringLiteral("当前页[1]共[3]页：共[1250]条记录"));
        const int fixed = f->grdPage->FixedRows();
        QCOMPARE(f->grdPage->Rows(), fixed + 600 + 1); // the page and its totals row
        // The totals row sums the whole result: 125 rounds of 1..10, at 2.
        QCOMPARE(totalsCell(*f, "Amount"), 6875.0);
        QCOMPARE(totalsCell(*f, "SumP"), 13750.0);

        QVERIFY(clickButton(f, QStringLiteral("后页")));
        QCOMPARE(f->CurPage(), 2L);
        QCOMPARE(f->PageInfo(), QStringLiteral("当前页[2]共[3]页"));
        QCOMPARE(f->grdPage->TextMatrix(fixed, 0), QStringLiteral("601"));
        QCOMPARE(totalsCell(*f, "Amount"), 6875.0);
        QVERIFY(clickButton(f, QStringLiteral("末页")));
        QCOMPARE(f->CurPage(), 3L);
        QCOMPARE(f->grdPage->Rows(), fixed + 50 + 1);
        QVERIFY(clickButton(f, QStringLiteral("后页")));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经是最末页了")});
        QCOMPARE(f->CurPage(), 3L);
        QVERIFY(clickButton(f, QStringLiteral("首页")));
        QCOMPARE(f->CurPage(), 1L);
        QCOMPARE(f->grdPage->TextMatrix(fixed, 0), QStringLiteral("1"));

        // A page size typed in: the next run pages by it; 0 is refused (the size before stays).
        f->txtPageSize->SetText(QStringLiteral("500"));
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QTRY_VERIFY(!f->CountPending());
        QCOMPARE(f->PageCount(), 3L);
        QCOMPARE(f->grdPage->Rows(), fixed + 500 + 1);
        f->txtPageSize->SetText(QStringLiteral("0"));
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QTRY_VERIFY(!f->CountPending());
        QCOMPARE(f->PageSize(), 500L);
        QCOMPARE(f->grdPage->Rows(), fixed + 500 + 1);

        // A typed customer with a quote finds its one bill, shown whole.
        f->cmbField[1]->SetText(QStringLiteral("O'Brien"));
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QCOMPARE(f->RecordCount(), qint64(1));
        QCOMPARE(f->grdPage->Rows(), fixed + 1 + 1);
        QCOMPARE(f->grdPage->TextMatrix(fixed, column(*f, "Code")), QStringLiteral("XS00007"));
        f->cmbField[1]->SetText(QStringLiteral("所有"));

        // 打印: the preview over the grid, printed into a PDF file.
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QTRY_VERIFY(!f->CountPending());
        const QString pdf = m_out.filePath(QStringLiteral("report-%1.pdf").arg(kind));
        QVERIFY(clickButton(f, QStringLiteral("打印")));
        frmPreview* p = frmPreview::instance();
        QVERIFY(p->IsShown());
        QVERIFY2(p->BuildResult(), qPrintable(p->BuildResult().reason));
        QCOMPARE(p->Title(), QStringLiteral("销售明细表"));
        QVERIFY(p->PageCount() > 1);
        dialogs->QueueMsgResult(ui::vbYes);
        dialogs->QueueText(pdf);
        QVERIFY(p->PrintShown());
        QVERIFY(p->PrintSent());
        QVERIFY(startsAsPdf(pdf));
        // The PDF holds the title and the rows of the page printed (the oldest bill first).
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (!tool.isEmpty()) {
            QProcess text;
            text.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
            QVERIFY(text.waitForFinished(30000));
            const QString printed = QString::fromUtf8(text.readAllStandardOutput());
            QVERIFY2(printed.contains(QStringLiteral("销售明细表")), qPrintable(printed.left(300)));
            QVERIFY(printed.contains(QStringLiteral("XS00019")));
        }
        p->Unload();
        f->Unload();
        // The page size typed last is kept.
        QCOMPARE(GetRegSetting(QStringLiteral("frmReportPageSize"), 0).toInt(), 0);
    }

    // The pie chart of a ranking; a report the operator may not run runs nothing.
    void chartAndRights_data() { dbtest::AddKindRows(); }
    void chartAndRights()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")}));
        QVERIFY(sales(40));
        allowReports(QStringLiteral("|9008|"));
        ui::ScriptedDialogsScope dialogs;
        frmReport* f = frmReport::instance();
        QVERIFY(f->Init(9008, QStringLiteral("AnlyList"), QString(), false).ok);
        f->Show(forms::vbModeless, nullptr);
        QCOMPARE(f->Caption(), QStringLiteral("客户销售排行"));
        QCOMPARE(f->ResultTab(), 0);
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QCOMPARE(f->RecordCount(), qint64(5)); // 客户0..3 and O'Brien
        QCOMPARE(f->ChartSlices(), 5);
        QVERIFY(f->ChartLabels().first().startsWith(QStringLiteral("1. 客户")));
        QVERIFY(f->ChartLabels().first().endsWith(QStringLiteral("%")));
        QVERIFY(!f->ChartPicture().isNull());
        // A summed double is labelled as the grid shows it, without its binary leftovers.
        {
            db::RecordsetPtr rs = gDbAdo()->OpenRecordset(
                QStringLiteral("Select 'A' As Name, Cast(791.24 As Float) * 3 / 3 + Cast(0.1 As Float) + 0.2 - 0.3 As SumCount"));
            QVERIFY(rs);
            f->LoadCharToGrid(rs.get());
            QCOMPARE(f->ChartLabels(), QStringList{QStringLiteral("1. A[791.24] 100.00%")});
        }
        f->Unload();

        // A report the rights do not list: the refusal, nothing loaded.
        QVERIFY(f->Init(9006, QStringLiteral("AnlyList"), QString(), false).ok);
        f->Show(forms::vbModeless, nullptr);
        dialogs->clear();
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().contains(QStringLiteral("没有对该报表查询的权限")));
        QCOMPARE(f->grdPage->Rows(), f->grdPage->FixedRows());
        f->Unload();
    }

    // A page size typed after 查询 pages the result shown at once, also
    // while its count is still to come.
    void pageSizeTypedAfterRun_data() { dbtest::AddKindRows(); }
    void pageSizeTypedAfterRun()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")}));
        QVERIFY(sales(130));
        allowReports(QStringLiteral("|9006|"));
        ui::ScriptedDialogsScope dialogs;
        frmReport* f = frmReport::instance();
        QVERIFY(f->Init(9006, QStringLiteral("AnlyList"), QString(), false).ok);
        f->Show(forms::vbModeless, nullptr);
        f->txtPageSize->SetText(QStringLiteral("60"));
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        f->txtPageSize->SetText(QStringLiteral("25")); // before the count came in
        QTRY_VERIFY(!f->CountPending());
        QCOMPARE(f->PageCount(), 6L);
        const int fixed = f->grdPage->FixedRows();
        QVERIFY(clickButton(f, QStringLiteral("末页")));
        QCOMPARE(f->CurPage(), 6L);
        QCOMPARE(f->grdPage->Rows(), fixed + 5 + 1);
        QCOMPARE(f->grdPage->TextMatrix(fixed, 0), QStringLiteral("126"));
        QVERIFY(clickButton(f, QStringLiteral("前页")));
        QCOMPARE(f->grdPage->Rows(), fixed + 25 + 1);
        QCOMPARE(f->grdPage->TextMatrix(fixed, 0), QStringLiteral("101"));
        QCOMPARE(f->PageInfo(), QStringLiteral("当前页[5]共[6]页"));
        QCOMPARE(dialogs->messages(), QStringList{});
        // The next run pages by the size typed.
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QTRY_VERIFY(!f->CountPending());
        QCOMPARE(f->PageCount(), 6L);
        QCOMPARE(f->grdPage->Rows(), fixed + 25 + 1);
        f->Unload();
    }

    // The reminder window: only reminder reports in the tree, the report
    // asked for run at once; a reminder's end date reaches its days ahead.
    void reminderWindow_data() { dbtest::AddKindRows(); }
    void reminderWindow()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")}));
        QVERIFY(sales(3));
        const QDate today = QDate::currentDate();
        QVERIFY(Exec(QStringLiteral("Update JXC_IOCKCJB Set IOType=1, ExpDate=? Where ID=1"), {QDateTime(today.addDays(10), QTime(0, 0))}));
        QVERIFY(Exec(QStringLiteral("Update JXC_IOCKCJB Set IOType=1, ExpDate=? Where ID=2"), {QDateTime(today.addDays(60), QTime(0, 0))}));
        allowReports(QStringLiteral("|406|"));
        ui::ScriptedDialogsScope dialogs;
        frmReport* f = frmReport::instance();
        QVERIFY(f->Init(406, QStringLiteral("AnlyList"), QString(), true).ok);
        f->SetRemindFlag();
        f->SetCaption(QStringLiteral("提醒显示"));
        f->Show(forms::vbModeless, nullptr);
        QCOMPARE(f->Caption(), QStringLiteral("提醒显示"));
        QVERIFY(f->chkShowRemind->Visible());
        QVERIFY(f->treeGroup->Nodes().Exists(QStringLiteral("3K")));
        QVERIFY(!f->treeGroup->Nodes().Exists(QStringLiteral("2K")));
        QVERIFY(f->treeGroup->Nodes().Exists(QStringLiteral("406K")));
        QVERIFY(!f->treeGroup->Nodes().Exists(QStringLiteral("9012K")));
        QCOMPARE(f->treeGroup->SelectedItem().Key(), QStringLiteral("406K"));
        QCOMPARE(f->RecordCount(), qint64(1)); // run at once: due within 30 days
        QCOMPARE(dialogs->messages(), QStringList{});
        f->Unload();
    }

    // 设置提前提醒天数: the days typed are stored in the report's row and
    // taken by the window; a row that cannot be written keeps both as they
    // were and says why.
    void reminderDays_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("stored") << false;
        QTest::newRow("refused") << true;
    }
    void reminderDays()
    {
        QFETCH(bool, refused);
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, (QStringList{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")}));
        allowReports(QStringLiteral("|406|"));
        db::Connection& sys = *gDbSys();
        const auto storedDays = [&sys] {
            db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select TipDays From AnlyList Where ID=406"));
            return rs && !rs->Eof() ? rs->Value(0).toLongLong() : -1;
        };
        const qlonglong before = storedDays();
        QVERIFY(before >= 0 && before != 12);
        if (refused)
            QVERIFY(sys.Execute(QStringLiteral("Create Trigger vbt_refuse_days Before Update On AnlyList "
                                               "Begin Select Raise(Abort, 'injected failure'); End")));
        const auto restore = qScopeGuard([&sys, before, refused] {
            if (refused)
                sys.Execute(QStringLiteral("Drop Trigger vbt_refuse_days"));
            sys.Execute(QStringLiteral("Update AnlyList Set TipDays=? Where ID=406"), {before});
        });
        ui::ScriptedDialogsScope dialogs;
        frmReport* f = frmReport::instance();
        QVERIFY(f->Init(406, QStringLiteral("AnlyList"), QString(), false).ok);
        f->Show(forms::vbModeless, nullptr);
        const long shown = f->Def().TipDays;
        dialogs->clear();
        dialogs->QueueText(QStringLiteral("12"));
        QVERIFY(f->tbrTop->ClickButtonMenu(QStringLiteral("Set"), QStringLiteral("settipdays")));
        if (refused) {
            QCOMPARE(dialogs->messages().size(), 1);
            QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("提醒天数没有保存")));
            QCOMPARE(f->Def().TipDays, shown);
            QCOMPARE(storedDays(), before);
        } else {
            QCOMPARE(dialogs->messages(), QStringList{});
            QCOMPARE(f->Def().TipDays, 12L);
            QCOMPARE(storedDays(), qlonglong(12));
        }
        f->Unload();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstFrmReport t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_frmreport.moc"

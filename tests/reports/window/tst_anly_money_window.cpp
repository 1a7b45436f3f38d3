// 往来分析 driven as the operator does, on each kind: the area opened on its
// definitions, 应收款统计 clicked in the tree, its dates given, 查询 clicked,
// the balances and their totals row in the grid, the chart page clicked;
// then 应收款帐龄分析 run over bills of known ages.
#include "reports/forms/frmReport.h"
#include "TestSupport.h"
#include "reports/ReportWindowSupport.h"
#include "bills/BillTestSupport.h"
#include "controls/SettingsHome.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridSetup.h"
#include "grids/GridSum.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "reports/forms/Module.h"
#include <QApplication>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

using namespace billtest;

namespace {
using reportwin::allowReports;
using reportwin::clickButton;
using reportwin::clickNode;

double cell(const frmReport& f, int row, const char* key)
{
    return f.grdPage->ValueMatrix(row, f.grdPage->ColIndex(QLatin1String(key)));
}

// The grid row of a customer; -1 when none.
int rowOf(const frmReport& f, const QString& customer)
{
    const int col = f.grdPage->ColIndex(QStringLiteral("Customer"));
    for (int r = f.grdPage->FixedRows(); r < f.grdPage->Rows(); ++r)
        if (f.grdPage->TextMatrix(r, col) == customer)
            return r;
    return -1;
}

bool bill(const char* table, int type, const QString& code, const QDateTime& date, const QString& customer,
          double total, int flagE = 0, double paid = 0)
{
    static int id = 0;
    return Exec(QStringLiteral("Insert Into %1 (ID, OrderType, Code, BillDate, Customer, TotalPrice, FlagE, YSFMoney, "
                               "SFKTimeLimit) Values (?, ?, ?, ?, ?, ?, ?, ?, 0)")
                    .arg(QLatin1String(table)),
                {qlonglong(++id), qlonglong(type), code, date, customer, total, qlonglong(flagE), paid});
}

} // namespace

class TstAnlyMoneyWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    std::unique_ptr<testsupport::SettingsHome> m_settings;
    ReportsModule m_module;

private slots:
    void initTestCase()
    {
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        m_settings = std::make_unique<testsupport::SettingsHome>();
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

    void receivablesAndAgeing_data() { dbtest::AddKindRows(); }
    void receivablesAndAgeing()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_SFB")}));
        const QDate today = QDate::currentDate();
        const QDateTime noon(today, QTime(12, 0));
        // 客户甲: 1000 sold 100 days ago (a quarter of it paid on the bill),
        // 300 sold today, 200 received today, a credit note of -40 today, a
        // void sale of 5000; 客户乙: 60 sold 10 days ago.
        QVERIFY(bill("JXC_IOCK", 41, QStringLiteral("S1"), noon.addDays(-100), QStringLiteral("客户甲"), 1000, 0, 250));
        QVERIFY(bill("JXC_IOCK", 41, QStringLiteral("S2"), noon, QStringLiteral("客户甲"), 300));
        QVERIFY(bill("JXC_SFB", 81, QStringLiteral("R1"), noon, QStringLiteral("客户甲"), 200));
        QVERIFY(bill("JXC_IOCK", 41, QStringLiteral("S3"), noon, QStringLiteral("客户甲"), -40));
        QVERIFY(bill("JXC_IOCK", 41, QStringLiteral("S4"), noon, QStringLiteral("客户甲"), 5000, -1));
        QVERIFY(bill("JXC_IOCK", 41, QStringLiteral("S5"), noon.addDays(-10), QStringLiteral("客户乙"), 60));
        allowReports(QStringLiteral("|83|191|"));
        ui::ScriptedDialogsScope dialogs;

        ReportWindow& opened = Openers().Report();
        auto* f = dynamic_cast<frmReport*>(&opened);
        QVERIFY(f);
        QVERIFY(opened.Init(5, QStringLiteral("AnlyListEx"), SoftParm().RptStrIndex, true).ok);
        opened.Show(forms::vbModeless, nullptr);
        QVERIFY(f->IsShown());
        QVERIFY(f->treeGroup->Nodes().Exists(QStringLiteral("83K")));
        QVERIFY(f->treeGroup->Nodes().Exists(QStringLiteral("191K")));

        // 应收款统计 over the last 30 days.
        QVERIFY(clickNode(*f, QStringLiteral("83K")));
        QCOMPARE(f->GridType(), 83L);
        f->dtpStart[0]->SetValue(QDateTime(today.addDays(-30), QTime(0, 0)));
        f->dtpEnd[0]->SetValue(QDateTime(today, QTime(0, 0)));
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QCOMPARE(dialogs->messages(), QStringList{});
        const int fixed = f->grdPage->FixedRows();
        QCOMPARE(f->grdPage->Rows(), fixed + 2 + 1);
        // 客户甲: opening 1000 (what was paid on the bill is not a receipt),
        // arisen 300 - 40, received 200, closing 1060; 客户乙 60 in the period.
        int jia = rowOf(*f, QStringLiteral("客户甲")), yi = rowOf(*f, QStringLiteral("客户乙"));
        QVERIFY(jia >= fixed && yi >= fixed);
        QCOMPARE(cell(*f, jia, "QCMoney"), 1000.0);
        QCOMPARE(cell(*f, jia, "BQMoney"), 260.0);
        QCOMPARE(cell(*f, jia, "BQSFMoney"), 200.0);
        QCOMPARE(cell(*f, jia, "QMMoney"), 1060.0);
        QCOMPARE(cell(*f, yi, "QCMoney"), 0.0);
        QCOMPARE(cell(*f, yi, "BQMoney"), 60.0);
        QVERIFY(IsGridTotalsRow(f->grdPage, fixed + 2));
        QCOMPARE(cell(*f, fixed + 2, "QMMoney"), 1120.0);

        // The chart page: one slice a customer.
        auto* tabs = f->findChild<QTabBar*>();
        QVERIFY(tabs && tabs->isVisible());
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        QCOMPARE(f->ResultTab(), 0);
        QCOMPARE(f->ChartSlices(), 2);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(f->ResultTab(), 1);

        // 应收款帐龄分析: the open 750 of 100 days in 91-120, the rest in the first bucket.
        QVERIFY(clickNode(*f, QStringLiteral("191K")));
        QCOMPARE(f->GridType(), 191L);
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QCOMPARE(dialogs->messages(), QStringList{});
        QCOMPARE(f->grdPage->Rows(), fixed + 2 + 1);
        jia = rowOf(*f, QStringLiteral("客户甲"));
        yi = rowOf(*f, QStringLiteral("客户乙"));
        QVERIFY(jia >= fixed && yi >= fixed);
        QCOMPARE(cell(*f, jia, "Days1"), 260.0);
        QCOMPARE(cell(*f, jia, "Days4"), 750.0);
        QCOMPARE(cell(*f, jia, "TotalMoney"), 1010.0);
        QCOMPARE(cell(*f, yi, "Days1"), 60.0);
        QCOMPARE(cell(*f, fixed + 2, "TotalMoney"), 1070.0);
        f->Unload();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstAnlyMoneyWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_anly_money_window.moc"

// The sales analyses in the report window, driven as the operator does, on
// each kind: 销售分析 opened through the openers, 销售月度分析 clicked in the
// tree, the year typed, 查询 with real clicks; the grid shows the month
// columns of the sales analysis (not the columns of the bill list that
// shares its number), the pie chart of the year's values, and the print
// into a PDF file. The period comparison without a chosen month tells why
// and leaves an empty grid.
#include "reports/forms/frmReport.h"
#include "TestSupport.h"
#include "reports/ReportWindowSupport.h"
#include "bills/BillTestSupport.h"
#include "controls/SettingsHome.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridSetup.h"
#include "grids/GridSum.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "reports/engine/AnlyFlowsFixture.h"
#include "reports/forms/Module.h"
#include "reports/forms/frmPreview.h"
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QToolBar>

using namespace billtest;

namespace {
using reportwin::allowReports;
using reportwin::clickButton;
using reportwin::clickNode;

// The grid row whose goods code and unit are those given; -1 when none.
int rowOf(const frmReport& f, const QString& code, const QString& unit)
{
    const int cc = f.grdPage->ColIndex(QStringLiteral("CLCode"));
    const int uc = f.grdPage->ColIndex(QStringLiteral("Unit"));
    for (int r = f.grdPage->FixedRows(); r < f.grdPage->Rows(); ++r)
        if (f.grdPage->TextMatrix(r, cc) == code && f.grdPage->TextMatrix(r, uc) == unit)
            return r;
    return -1;
}

double cell(const frmReport& f, int row, const char* key)
{
    return f.grdPage->ValueMatrix(row, f.grdPage->ColIndex(QLatin1String(key)));
}

} // namespace

class TstAnlyFlowsWindow : public QObject {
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

    // 销售分析 → 销售月度分析 → 2026 → 查询 → 图解式 → 打印 into a PDF file.
    void salesByMonthRoad_data() { dbtest::AddKindRows(); }
    void salesByMonthRoad()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")}));
        QVERIFY(flowstest::fixture());
        allowReports(QStringLiteral("|62|63|"));
        ui::ScriptedDialogsScope dialogs;

        ReportWindow& opened = Openers().Report();
        auto* f = dynamic_cast<frmReport*>(&opened);
        QVERIFY(f);
        QVERIFY(opened.Init(2, QStringLiteral("AnlyListEx"), SoftParm().RptStrIndex, true).ok);
        opened.Show(forms::vbModeless, nullptr);
        QVERIFY(f->treeGroup->Nodes().Exists(QStringLiteral("62K")));
        QVERIFY(clickNode(*f, QStringLiteral("62K")));
        QCOMPARE(f->ID(), 62L);
        // The columns of the sales analysis, not those of the bill list 62.
        QVERIFY(f->grdPage->ColIndex(QStringLiteral("Amount12")) > 0);
        QVERIFY(f->grdPage->ColIndex(QStringLiteral("TotalPrice")) > 0);
        QCOMPARE(f->grdPage->ColIndex(QStringLiteral("Code")), -1);
        // The year panel.
        QVERIFY(f->frameSql[5]->Visible());
        f->txtYear[5]->SetText(QStringLiteral("2026"));

        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QCOMPARE(dialogs->messages(), QStringList{});
        const int fixed = f->grdPage->FixedRows();
        QCOMPARE(f->grdPage->Rows(), fixed + 2 + 1); // A, B and the totals row
        const int a = rowOf(*f, QStringLiteral("A"), QStringLiteral("个"));
        QVERIFY(a >= fixed);
        QCOMPARE(cell(*f, a, "Amount2"), 3.0);
        QCOMPARE(cell(*f, a, "Amount3"), 3.0);
        QCOMPARE(cell(*f, a, "Sum4"), 24.0);
        QCOMPARE(cell(*f, a, "TotalPrice"), 81.0);
        const int last = f->grdPage->Rows() - 1;
        QVERIFY(IsGridTotalsRow(f->grdPage, last));
        QCOMPARE(cell(*f, last, "TotalPrice"), 93.0); // 81 + 12
        // The pie chart: one slice per goods.
        QCOMPARE(f->ChartSlices(), 2);
        QVERIFY(!f->ChartPicture().isNull());

        // 打印: the preview over the grid, printed into a PDF file.
        const QString pdf = m_out.filePath(QStringLiteral("flows-%1.pdf").arg(kind));
        QVERIFY(clickButton(f, QStringLiteral("打印")));
        frmPreview* p = frmPreview::instance();
        QVERIFY(p->IsShown());
        QVERIFY2(p->BuildResult(), qPrintable(p->BuildResult().reason));
        dialogs->QueueMsgResult(ui::vbYes);
        dialogs->QueueText(pdf);
        QVERIFY(p->PrintShown());
        QVERIFY(p->PrintSent());
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(5), QByteArray("%PDF-"));
        p->Unload();

        // The month comparison without a month chosen: told, an empty grid.
        QVERIFY(clickNode(*f, QStringLiteral("63K")));
        QCOMPARE(f->ID(), 63L);
        QVERIFY(f->frameSql[1]->Visible());
        f->cmbPeriod[1]->SetListIndex(-1);
        dialogs->clear();
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("请选择时期")});
        QCOMPARE(f->grdPage->Rows(), fixed);
        // March against February.
        for (int i = 0; i < f->cmbPeriod[1]->ListCount(); ++i)
            if (f->cmbPeriod[1]->ItemData(i) == 3)
                f->cmbPeriod[1]->SetListIndex(i);
        f->txtYear[1]->SetText(QStringLiteral("2026"));
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        const int row = rowOf(*f, QStringLiteral("A"), QStringLiteral("个"));
        QVERIFY(row >= fixed);
        QCOMPARE(cell(*f, row, "PreSumPrice"), 27.0);
        QCOMPARE(cell(*f, row, "SumPrice"), 30.0);
        f->Unload();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstAnlyFlowsWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_anly_flows_window.moc"

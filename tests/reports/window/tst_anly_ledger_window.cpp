// 仓库分析 driven as the operator does, on each kind: the stock ledger
// clicked in the tree, its period set, 查询 with a small page size, the
// pages stepped through with the paging bar, "本期发生额为0不显示" ticked,
// the ledger per warehouse, printed into a PDF file; the stock structure
// with its pie chart and the stock by month.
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
#include "platform/runtime/Convert.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "reports/LedgerFixture.h"
#include "reports/forms/Module.h"
#include "reports/forms/frmPreview.h"
#include <QAbstractButton>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QToolBar>

using namespace billtest;

namespace {
using reportwin::allowReports;
using reportwin::clickButton;
using reportwin::clickNode;

// Reads a cell by data row, so row 0 is the first one below the fixed rows. Text that parses as a
// number is written again without padding, so "10.00" and "10" compare equal whatever decimals the
// grid shows. Empty text does not parse and comes back empty, which lets a test tell a blank cell
// from a 0.
QString cell(const frmReport& f, int row, const char* key)
{
    const QString t = f.grdPage->TextMatrix(f.grdPage->FixedRows() + row, f.grdPage->ColIndex(QLatin1String(key)));
    bool number = false;
    const double v = t.toDouble(&number);
    return number ? QString::number(v, 'g', 10) : t;
}

// The rows of the page shown: goods, caption or bill, quantity.
QStringList shownRows(const frmReport& f)
{
    QStringList out;
    for (int r = 0; r < f.grdPage->Rows() - f.grdPage->FixedRows(); ++r) {
        const QString caption = cell(f, r, "OrderCaption");
        // Opening and closing rows are told by their caption and print it in place of a bill code:
        // "A 期初 10" beside "A B2 -4". The comparisons below thus cover the order of the rows as
        // well as their figures.
        const bool groupRow = caption == QStringLiteral("期初") || caption == QStringLiteral("期末");
        out << cell(f, r, "CLCode") + u' ' + (groupRow ? caption : cell(f, r, "BillCode")) + u' ' + cell(f, r, "Amount");
    }
    return out;
}

} // namespace

// The folders, system databases and report module are set up once; the data functions then run
// each test per database kind. A test fills the bill set, allows the reports it needs, opens the
// window, picks a tree node, sets the criteria and clicks 查询, then reads the grid. The window is a
// shared instance, so it must be unloaded between rows.
class TstAnlyLedgerWindow : public QObject {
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
        // Reports are taken from the built program's own Report folder, not from the ProgramFolder
        // made above. It has to be set before a test prints.
        SysSetting().DftPathRpt = testsupport::ProgramFolder::builtProgramDir() + QStringLiteral("/Report");
        // A failed check returns from initTestCase here, and Qt Test then runs none of the test
        // functions, so no window is opened without the system databases.
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
        m_module.Install(InstalledServices());
    }
    void cleanupTestCase()
    {
        if (frmReport::instance()->IsLoaded())
            frmReport::instance()->Unload();
        // The service is withdrawn while m_module is still alive, and only after the window has
        // been unloaded.
        InstalledServices().Provide<ReportWindowService>(nullptr);
        CurrentSession().Reset();
        CloseSysDbs();
        // Released in the reverse order of initTestCase: the settings go before the program
        // folder, and both after the databases are closed.
        m_settings.reset();
        m_prog.reset();
    }
    void cleanup()
    {
        // Runs after each data row, also after a failed one. QVERIFY and QCOMPARE return at once,
        // so the Unload at the end of a test may not be reached, and the next kind would meet a
        // window still loaded with the old criteria.
        if (frmReport::instance()->IsLoaded())
            frmReport::instance()->Unload();
        if (frmPreview::instance()->IsLoaded())
            frmPreview::instance()->Unload();
    }

    // 仓库分析 → 商品库存明细账 → March → 查询 by pages of 5 → 后页 → 末页 →
    // 本期发生额为0不显示 → per warehouse → 打印 into a PDF file.
    void ledgerRoad_data() { dbtest::AddKindRows(); }
    void ledgerRoad()
    {
        QFETCH(int, kind);
        // The parentheses around the QStringList are needed: the preprocessor does not treat
        // braces as grouping, so the comma inside them would split the macro argument.
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")}));
        QVERIFY(ledgertest::Fill());
        allowReports(QStringLiteral("|413|405|"));
        ui::ScriptedDialogsScope dialogs;
        ReportWindow& opened = Openers().Report();
        // The window is opened through the ReportWindow interface, as the program does it; the
        // cast gives access to the grid and criteria the test reads.
        auto* f = dynamic_cast<frmReport*>(&opened);
        QVERIFY(f);
        QVERIFY(opened.Init(3, QStringLiteral("AnlyListEx"), QString(), true).ok);
        opened.Show(forms::vbModeless, nullptr);
        QVERIFY(clickNode(*f, QStringLiteral("413K")));
        QCOMPARE(f->GridType(), 413L);
        QVERIFY(f->frameSql[0]->Visible());
        QVERIFY(f->chkShowZero->Visible());
        QVERIFY(!f->chkShowZJ->Visible());
        // The box is a toggle, so it is clicked only when ticked. The later click relies on
        // starting from 0 to arrive at 1.
        if (f->chkShowZero->Value() != 0)
            QTest::mouseClick(f->chkShowZero->View(), Qt::LeftButton);
        f->dtpStart[0]->SetValue(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        // The end carries the last second of the day, so bills of 31 March at any hour stay inside
        // the period.
        f->dtpEnd[0]->SetValue(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)));
        f->txtPageSize->SetText(QStringLiteral("5"));

        QVERIFY(clickButton(f, QStringLiteral("查询")));
        // Goods A runs 10 - 4 + 1 + 2 - 1 = 8. Its closing row is the sixth, so it falls on the
        // next page: a page break may cut through the rows of one goods.
        QCOMPARE(shownRows(*f), (QStringList{"A 期初 10", "A B2 -4", "A B3 1", "A B5 2", "A B6 -1"}));
        // The count arrives apart from the first page, so the rows can be compared at once while
        // the record and page figures must wait. QTRY_VERIFY keeps the event loop running
        // meanwhile.
        QTRY_VERIFY(!f->CountPending());
        QCOMPARE(dialogs->messages(), QStringList{});
        // Lines in March plus an opening and a closing row per goods: A 4 + 2, B 2 + 2, C 1 + 2, D
        // 0 + 2, together 15, which makes three pages of 5.
        QCOMPARE(f->RecordCount(), qint64(15));
        QCOMPARE(f->PageCount(), 3L);
        QCOMPARE(f->PageInfo(), QStringLiteral("当前页[1]共[3]页：共[15]条记录"));
        QCOMPARE(cell(*f, 1, "CorpName"), QStringLiteral("K1"));
        QCOMPARE(cell(*f, 1, "SumPrice"), QStringLiteral("36"));

        QVERIFY(clickButton(f, QStringLiteral("后页")));
        QCOMPARE(f->CurPage(), 2L);
        QCOMPARE(shownRows(*f), (QStringList{"A 期末 8", "B 期初 0", "B B8 3", "B B9 -1", "B 期末 2"}));
        // Column 0 numbers the rows across pages: the first row of page 2 is 5 + 1 = 6.
        QCOMPARE(f->grdPage->TextMatrix(f->grdPage->FixedRows(), 0), QStringLiteral("6"));
        QVERIFY(clickButton(f, QStringLiteral("末页")));
        QCOMPARE(shownRows(*f), (QStringList{"C 期初 2", "C B11 1", "C 期末 3", "D 期初 12", "D 期末 12"}));
        // On the last page the button only tells the operator so. The message is cleared
        // afterwards so that the later check for no messages starts from an empty list.
        QVERIFY(clickButton(f, QStringLiteral("后页")));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经是最末页了")});
        dialogs->clear();

        // Goods without a line in March left out: D goes, its stock of before stays out of view.
        QTest::mouseClick(f->chkShowZero->View(), Qt::LeftButton);
        QCOMPARE(f->chkShowZero->Value(), 1);
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QTRY_VERIFY(!f->CountPending());
        // D has just its opening and closing rows, so 15 - 2 = 13 remain.
        QCOMPARE(f->RecordCount(), qint64(13));

        // Per warehouse: A's first arrival in 仓2 has an opening row of its own;
        // 仓1's C and D, without lines in March, are left out.
        QVERIFY(clickNode(*f, QStringLiteral("405K")));
        QCOMPARE(f->GridType(), 405L);
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QTRY_VERIFY(!f->CountPending());
        QCOMPARE(f->RecordCount(), qint64(15));
        QVERIFY(clickButton(f, QStringLiteral("后页")));
        // A's closing 8 is now split by warehouse: B5 alone makes the 2 in 仓2, and the first page
        // holds A's other three lines between their own opening and closing rows.
        QCOMPARE(shownRows(*f), (QStringList{"A 期初 0", "A B5 2", "A 期末 2", "B 期初 0", "B B8 3"}));
        QCOMPARE(cell(*f, 0, "CKName"), QStringLiteral("仓2"));
        QCOMPARE(dialogs->messages(), QStringList{});

        // 打印: the preview over the ledger, printed into a PDF file.
        const QString pdf = m_out.filePath(QStringLiteral("ledger-%1.pdf").arg(kind));
        QVERIFY(clickButton(f, QStringLiteral("打印")));
        frmPreview* p = frmPreview::instance();
        QVERIFY(p->IsShown());
        QVERIFY2(p->BuildResult(), qPrintable(p->BuildResult().reason));
        // The answers are queued before PrintShown because the dialogs come up inside that call:
        // first the yes to a message, then the path of the file.
        dialogs->QueueMsgResult(ui::vbYes);
        dialogs->QueueText(pdf);
        QVERIFY(p->PrintShown());
        QVERIFY(p->PrintSent());
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(5), QByteArray("%PDF-"));
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // pdftotext is optional. Where it is not installed, the file header above is the whole
        // check of the print.
        if (!tool.isEmpty()) {
            QProcess text;
            // The last "-" sends the text to standard output, and the UTF-8 encoding matches the
            // fromUtf8 below, without which the Chinese caption might not be found.
            text.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
            QVERIFY(text.waitForFinished(30000));
            const QString printed = QString::fromUtf8(text.readAllStandardOutput());
            QVERIFY2(printed.contains(QStringLiteral("期初")), qPrintable(printed.left(300)));
        }
        p->Unload();
        f->Unload();
    }

    // The ledger's own statement failing when the window reads its first
    // page (the builder's run went well: a column of the lines only, over a
    // stock view of the connection, cannot be worked out): told once, and
    // the rows of the run before are gone with the result.
    void ledgerPageFailure_data() { dbtest::AddKindRows(); }
    void ledgerPageFailure()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")}));
        QVERIFY(ledgertest::Fill());
        allowReports(QStringLiteral("|413|"));
        ui::ScriptedDialogsScope dialogs;
        ReportWindow& opened = Openers().Report();
        auto* f = dynamic_cast<frmReport*>(&opened);
        QVERIFY(f);
        QVERIFY(opened.Init(3, QStringLiteral("AnlyListEx"), QString(), true).ok);
        opened.Show(forms::vbModeless, nullptr);
        QVERIFY(clickNode(*f, QStringLiteral("413K")));
        f->dtpStart[0]->SetValue(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        f->dtpEnd[0]->SetValue(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)));
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QTRY_VERIFY(!f->CountPending());
        QCOMPARE(dialogs->messages(), QStringList{});
        // The first run must leave rows in the grid; otherwise the empty grid after the failure
        // would prove nothing.
        QVERIFY(f->grdPage->Rows() > f->grdPage->FixedRows());

        // A condition that is never true: the fields of the view are wanted, not its rows. BarCode
        // is left out of the list because the failing expression takes its name, and a view cannot
        // be relied on with that name twice.
        db::RecordsetPtr rs = Db().OpenRecordset(QStringLiteral("Select * From v_cjkc Where 1=-1"));
        QVERIFY(rs);
        QStringList cols;
        for (int i = 0; i < rs->FieldCount(); ++i)
            if (rs->FieldName(i).compare(QLatin1String("BarCode"), Qt::CaseInsensitive) != 0)
                cols << rs->FieldName(i);
        rs.reset();
        const bool file = Db().Kind() == db::KindFile;
        // An expression that fails for every line it is worked out for.
        cols << (file ? QStringLiteral("json('not json') As BarCode") : QStringLiteral("Cast(1/(Amount-Amount) As varchar) As BarCode"));
        // An unqualified v_cjkc finds the temporary view before the real one, and only on this
        // connection. The select names main or public explicitly, so that the new view reads the
        // real one and not itself.
        QVERIFY(Exec(QStringLiteral("CREATE TEMP VIEW v_cjkc AS SELECT %1 FROM %2")
                         .arg(cols.join(u','), file ? QStringLiteral("main.v_cjkc") : QStringLiteral("public.v_cjkc"))));
        // The guard drops the view also when a check below returns early; left in place, it would
        // go on hiding the real view on this connection.
        auto restore = qScopeGuard([] { Exec(QStringLiteral("DROP VIEW v_cjkc")); });
        ui::RecordingShellScope shell;
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(f->grdPage->Rows(), f->grdPage->FixedRows());
        QVERIFY(!f->ReportRs());
        QCOMPARE(f->RecordCount(), qint64(0));
        QVERIFY(!shell->progressVisible);
        f->Unload();
    }

    // 库存结构分析 for 2026 with its pie chart; 库存按月分析 for 2026.
    void structureAndMonths_data() { dbtest::AddKindRows(); }
    void structureAndMonths()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")}));
        QVERIFY(ledgertest::Fill());
        allowReports(QStringLiteral("|71|72|"));
        ui::ScriptedDialogsScope dialogs;
        frmReport* f = frmReport::instance();
        QVERIFY(f->Init(3, QStringLiteral("AnlyListEx"), QString(), true).ok);
        f->Show(forms::vbModeless, nullptr);
        QVERIFY(clickNode(*f, QStringLiteral("71K")));
        // Here the type differs from the number of the node: 71K opens grid type 181, while 72K
        // below gives 72.
        QCOMPARE(f->GridType(), 181L);
        QVERIFY(f->frameSql[5]->Visible());
        f->txtYear[5]->SetText(QStringLiteral("2026"));
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QCOMPARE(dialogs->messages(), QStringList{});
        const int fixed = f->grdPage->FixedRows();
        // Four goods and one totals row, the latter at index fixed + 4.
        QCOMPARE(f->grdPage->Rows(), fixed + 4 + 1);
        QCOMPARE(cell(*f, 0, "CLCode"), QStringLiteral("A"));
        // A's share is 100 * 25 / 37, about 67.57 percent; the tolerance takes up the rounding of
        // the shown text. The 37 is the same total that Sum12 gives in the report by month.
        QVERIFY(qAbs(rt::Val(cell(*f, 0, "PerPrice")) - 100.0 * 25 / 37) < 0.01);
        QVERIFY(IsGridTotalsRow(f->grdPage, fixed + 4));
        QCOMPARE(f->ChartSlices(), 4);
        QVERIFY(f->ChartLabels().first().startsWith(QStringLiteral("1. 商品A[")));
        QVERIFY(!f->ChartPicture().isNull());

        QVERIFY(clickNode(*f, QStringLiteral("72K")));
        QCOMPARE(f->GridType(), 72L);
        f->txtYear[5]->SetText(QStringLiteral("2026"));
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QCOMPARE(dialogs->messages(), QStringList{});
        QCOMPARE(f->grdPage->Rows(), fixed + 4 + 1);
        QCOMPARE(cell(*f, 2, "CLCode"), QStringLiteral("A"));
        // A month before the first line is blank, not 0. March shows 8, the figure with which the
        // ledger closes A.
        QCOMPARE(cell(*f, 2, "Amount1"), QString());
        QCOMPARE(cell(*f, 2, "Amount3"), QStringLiteral("8"));
        QCOMPARE(cell(*f, 4, "Sum12"), QStringLiteral("37"));
        // A year without lines: the grid empties.
        f->txtYear[5]->SetText(QStringLiteral("2020"));
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        // The totals row goes too: only the fixed rows are left.
        QCOMPARE(f->grdPage->Rows(), fixed);
        f->Unload();
    }
};

QTEST_MAIN(TstAnlyLedgerWindow)
#include "tst_anly_ledger_window.moc"

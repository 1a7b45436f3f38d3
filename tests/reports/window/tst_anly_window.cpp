// The analyses in the report window as the operator runs them, on each
// kind: 仓库分析 opened, the stock balance clicked in the tree, its dates
// set, 查询: the goods rows and the grand total; the warehouse condition
// typed; the goods-group report with its pie chart; a run whose statement
// fails told and the grid emptied; an empty result empties the grid.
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
#include "platform/ui/Shell.h"
#include "reports/forms/Module.h"
#include "security/Permissions.h"
#include <QApplication>
#include <QToolBar>
#include <QToolButton>

using namespace billtest;

namespace {
using reportwin::allowReports;
using reportwin::clickButton;
using reportwin::clickNode;

// Both ends carry a time of day: the range starts at midnight on 1 March and ends at the last
// second of 31 March, so bills dated anywhere in the month fall inside it.
const QDateTime kStart(QDate(2026, 3, 1), QTime(0, 0));
const QDateTime kEnd(QDate(2026, 3, 31), QTime(23, 59, 59));

// Purchases before and in March, sales in March, a transfer between two
// warehouses and a void sale.
bool stockBills()
{
    // The caller opens the bill set with an empty table list, so the rows of an earlier run are
    // deleted here. Lines and heads are inserted below with fixed IDs from 1 up.
    for (const char* t : {"JXC_IOCKCJB", "JXC_IOCK", "Pub_CJGroup"})
        if (!Exec(QStringLiteral("DELETE FROM ") + QLatin1String(t)))
            return false;
    // Only goods A and B are replaced. Other goods may stay in the table, as the emptied line
    // table leaves them no movements.
    if (!Exec(QStringLiteral("DELETE FROM Pub_CJB WHERE Code IN ('A','B')")) ||
        !Exec(QStringLiteral("INSERT INTO Pub_CJGroup (ID, Code, Name) VALUES (901, 'g1', '饮料'), (902, 'g2', '食品')")) ||
        !Exec(QStringLiteral("INSERT INTO Pub_CJB (ID, GroupID, Code, Name, CostPrice) VALUES (9001, 901, 'A', '可乐', 2), "
                             "(9002, 902, 'B', '饼干', 5)")))
        return false;
    struct B {
        long id, type;
        const char* code;
        QDateTime date;
        long flagE;
    };
    // P0 falls on 19 February, before the range, and so makes the opening stock; the other four
    // fall between 3 and 8 March. V1 is the void one, with FlagE -1.
    const QList<B> heads{{1, 31, "P0", kStart.addDays(-10), 0}, {2, 31, "P1", kStart.addDays(2), 0},
                         {3, 41, "S1", kStart.addDays(5), 0},   {4, 57, "T1", kStart.addDays(6), 0},
                         {5, 41, "V1", kStart.addDays(7), -1}};
    for (const B& h : heads)
        if (!Exec(QStringLiteral("INSERT INTO JXC_IOCK (ID, OrderType, Code, BillDate, FlagE) VALUES (?, ?, ?, ?, ?)"),
                  {qlonglong(h.id), qlonglong(h.type), QString::fromLatin1(h.code), h.date, qlonglong(h.flagE)}))
            return false;
    // The amount is kept positive and io gives the direction: 1 into the warehouse, -1 out of it.
    struct L {
        const char* bill;
        const char* wh;
        const char* code;
        double amount;
        int io;
        double cost;
    };
    // T1 has two lines, 2 out of 总仓 and 2 into 分仓, so it cancels over all warehouses but shows per
    // warehouse. V1 takes out 50 of A, more than was ever in stock, so counting it by mistake
    // would turn the closing 13 into -37.
    const QList<L> lines{{"P0", "总仓", "A", 10, 1, 2}, {"P0", "总仓", "B", 4, 1, 5},   {"P1", "总仓", "A", 6, 1, 2},
                         {"S1", "总仓", "A", 3, -1, 2}, {"S1", "总仓", "B", 1, -1, 5},  {"T1", "总仓", "A", 2, -1, 2},
                         {"T1", "分仓", "A", 2, 1, 2},  {"V1", "总仓", "A", 50, -1, 2}};
    long id = 1;
    // Warehouse names are not ASCII and go through fromUtf8; bill and goods codes are plain ASCII,
    // for which fromLatin1 is enough.
    for (const L& l : lines)
        if (!Exec(QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, Amount, IOType, CostPrice, "
                                 "EditFlag) VALUES (?, ?, ?, ?, ?, '个', ?, ?, ?, 0)"),
                  {qlonglong(id++), QString::fromLatin1(l.bill), QString::fromUtf8(l.wh), QString::fromLatin1(l.code),
                   QString::fromLatin1(l.code) == QLatin1String("A") ? QStringLiteral("可乐") : QStringLiteral("饼干"),
                   l.amount, qlonglong(l.io), l.cost}))
            return false;
    return true;
}

// The data rows of the grid as "cell|cell|…" of the keyed columns.
QStringList gridRows(const frmReport& f, const QStringList& keys)
{
    QStringList out;
    const grid::GridModel* g = f.grdPage;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        // The totals row is recognised by the grid's own test and not by its position, so the
        // result holds data rows only, and is an empty list when there are none.
        if (IsGridTotalsRow(g, r))
            continue;
        QStringList cells;
        // Cells come in the order of the keys asked for, whatever the order of the grid's columns.
        for (const QString& k : keys)
            cells << g->TextMatrix(r, g->ColIndex(k));
        out << cells.join(u'|');
    }
    return out;
}

// Gives -1 when the last row is no totals row, so a missing total fails the comparison with the
// positive sums expected.
double totalsCell(const frmReport& f, const char* key)
{
    const int last = f.grdPage->Rows() - 1;
    return IsGridTotalsRow(f.grdPage, last) ? f.grdPage->ValueMatrix(last, f.grdPage->ColIndex(QLatin1String(key))) : -1;
}

// Call it after the report's node is clicked: the pair of date boxes is picked by the SqlConType()
// the window has at that moment.
void setRange(frmReport& f, const QDateTime& from, const QDateTime& to)
{
    const size_t k = size_t(f.SqlConType());
    f.dtpStart[k]->SetValue(from);
    f.dtpEnd[k]->SetValue(to);
}

} // namespace

// One window object, frmReport::instance(), serves all data rows, so the fixture is set up once
// and the window is unloaded after each row.
class TstAnlyWindow : public QObject {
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
        SysSetting().DftPathRpt = testsupport::ProgramFolder::builtProgramDir() + QStringLiteral("/Report");
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
        m_module.Install(InstalledServices());
    }
    // Undoes initTestCase() from the top down: the window goes before its service and the
    // databases, and the program folder, created first, is released last.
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
    // Qt Test runs this after each data row, also when a failed check has left the test function
    // early. The test itself never unloads the window, so the next kind relies on this.
    void cleanup()
    {
        if (frmReport::instance()->IsLoaded())
            frmReport::instance()->Unload();
    }

    // 仓库分析 → 商品库存统计 → 查询; 分仓库存统计 with a warehouse typed;
    // 商品类别库存汇总 with its chart; a failing run; an empty range.
    void stockBalanceRoad_data() { dbtest::AddKindRows(); }
    // The steps share one window and one bill set and build on each other; the step that drops the
    // view has to stay last.
    void stockBalanceRoad()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, QStringList{});
        QVERIFY(stockBills());
        // These are the IDs of the three reports run below; their tree nodes are keyed by the ID
        // followed by K.
        allowReports(QStringLiteral("|73|74|423|"));
        ui::ScriptedDialogsScope dialogs;

        ReportWindow& opened = Openers().Report();
        // The opener hands out the ReportWindow interface; the cast reaches the form's own
        // controls, which the test drives and reads.
        auto* f = dynamic_cast<frmReport*>(&opened);
        QVERIFY(f);
        QVERIFY(opened.Init(3, QStringLiteral("AnlyListEx"), SoftParm().RptStrIndex, true).ok);
        opened.Show(forms::vbModeless, nullptr);
        QVERIFY(f->IsShown());
        QVERIFY(f->treeGroup->Nodes().Exists(QStringLiteral("73K")));

        QVERIFY(clickNode(*f, QStringLiteral("73K")));
        QCOMPARE(f->ID(), 73L);
        QCOMPARE(f->GridType(), 73L);
        QCOMPARE(f->Def().BuildType, 1L);
        QCOMPARE(f->SqlConType(), 0L);
        setRange(*f, kStart, kEnd);
        f->chkShowZJ->SetValue(1);
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QCOMPARE(dialogs->messages(), QStringList{});
        // A: 10 opening, 6 in, 3 out (the transfer and the void sale count
        // nothing); B: 4 opening, 1 out.
        QCOMPARE(gridRows(*f, {QStringLiteral("CLCode"), QStringLiteral("CLName"), QStringLiteral("QCAmount"),
                               QStringLiteral("BQAmountIn"), QStringLiteral("BQAmountOut"), QStringLiteral("QMAmount"),
                               QStringLiteral("QMSumPrice")}),
                 (QStringList{QStringLiteral("A|可乐|10|6|3|13|26"), QStringLiteral("B|饼干|4|0|1|3|15")}));
        // A closes at 10 + 6 - 3 = 13, worth 26 at cost 2, and B at 4 - 1 = 3, worth 15 at cost 5;
        // hence 16 and 41.
        QCOMPARE(totalsCell(*f, "QMAmount"), 16.0);
        QCOMPARE(totalsCell(*f, "QMSumPrice"), 41.0);
        QVERIFY(f->ReportRs());
        // The result holds the two goods only; the totals row exists in the grid alone.
        QCOMPARE(f->ReportRs()->RecordCount(), 2);

        // Per warehouse, the warehouse typed into its condition slot.
        QVERIFY(clickNode(*f, QStringLiteral("74K")));
        QCOMPARE(f->GridType(), 74L);
        setRange(*f, kStart, kEnd);
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        // Here the transfer shows: A in 总仓 is 10 + 6 - 3 - 2 = 11 and in 分仓 2, together the 13 of
        // the report before.
        QCOMPARE(gridRows(*f, {QStringLiteral("CKName"), QStringLiteral("CLCode"), QStringLiteral("QMAmount")}),
                 (QStringList{QStringLiteral("分仓|A|2"), QStringLiteral("总仓|A|11"), QStringLiteral("总仓|B|3")}));
        // The condition box is looked up by its field tag among the visible ones, so the test does
        // not depend on its position. The check on -1 must come before slot is used as an array
        // index.
        int slot = -1;
        for (int i = 0; i < 6; ++i)
            if (f->cmbField[size_t(i)]->Visible() && f->cmbField[size_t(i)]->Tag() == QLatin1String("CKName"))
                slot = i;
        QVERIFY(slot >= 0);
        f->cmbField[size_t(slot)]->SetText(QStringLiteral("分仓"));
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QCOMPARE(gridRows(*f, {QStringLiteral("CKName"), QStringLiteral("CLCode"), QStringLiteral("QMAmount")}),
                 QStringList{QStringLiteral("分仓|A|2")});
        // Put back before the next report, whose expected figures cover both warehouses.
        f->cmbField[size_t(slot)]->SetText(QStringLiteral("所有"));

        // One row per goods group, and its pie chart of the closing values.
        QVERIFY(clickNode(*f, QStringLiteral("423K")));
        setRange(*f, kStart, kEnd);
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        // Each group holds a single item, so its sums equal that item's closing figures, and the
        // chart gets one slice per group.
        QCOMPARE(gridRows(*f, {QStringLiteral("GroupName"), QStringLiteral("SumQMAmount"), QStringLiteral("SumQMSumPrice")}),
                 (QStringList{QStringLiteral("饮料|13|26"), QStringLiteral("食品|3|15")}));
        QCOMPARE(f->ChartSlices(), 2);

        // A range before every bill: no rows, the grid emptied.
        setRange(*f, QDateTime(QDate(2020, 1, 1), QTime(0, 0)), QDateTime(QDate(2020, 1, 31), QTime(0, 0)));
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        // The message list has not been cleared since the window opened, so this also shows that
        // no run so far, the empty one included, told the operator anything.
        QCOMPARE(dialogs->messages(), QStringList{});
        QCOMPARE(gridRows(*f, {QStringLiteral("GroupName")}), QStringList{});

        // A run whose statement fails (the set's stock view gone; the set
        // is not used after this): told, the grid and the result emptied,
        // the progress off.
        setRange(*f, kStart, kEnd);
        // Fills the grid again first; otherwise the emptied grid checked after the failure could
        // be left over from the empty range.
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QCOMPARE(gridRows(*f, {QStringLiteral("GroupName")}).size(), 2);
        QVERIFY(Exec(QStringLiteral("DROP VIEW v_cjkc")));
        // Installed after the good run, so the calls recorded belong to the failing run alone.
        ui::RecordingShellScope shell;
        dialogs->clear();
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().contains(QStringLiteral("库存统计失败")), qPrintable(dialogs->messages().first()));
        // No row beyond the fixed ones, so the totals row has gone too.
        QCOMPARE(f->grdPage->Rows(), f->grdPage->FixedRows());
        QVERIFY(!f->ReportRs());
        // Both checks are needed: the recorded call proves that the progress was shown, and only
        // then does its being hidden mean that the failure path took it down.
        QVERIFY(shell->calls.contains(QStringLiteral("progress on 正在进行商品库存统计")));
        QVERIFY(!shell->progressVisible);
    }
};

int main(int argc, char** argv)
{
    // The application object must exist before any widget is made; declared first, it also
    // outlives the test object and its members.
    QApplication app(argc, argv);
    TstAnlyWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_anly_window.moc"

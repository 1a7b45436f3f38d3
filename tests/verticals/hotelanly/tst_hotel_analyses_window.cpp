// The hospitality analyses in the report window, driven with real clicks on
// each kind: the occupancy report run with 查询 over a departed stay shows
// its guest source and the totals row and offers no condition slots (its
// builder's sources have none of the grid's columns); the consumption list
// offers its room and guest slots, and its rows close with the totals row.
#include "reports/forms/frmReport.h"
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "controls/SettingsHome.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "grids/GridSetup.h"
#include "grids/GridSum.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "reports/ReportWindowSupport.h"
#include "reports/forms/Module.h"
#include "verticals/HotelAnalyses.h"
#include <QApplication>

using namespace billtest;

namespace {

using reportwin::allowReports;
using reportwin::clickButton;

// Returns the first row below the fixed header rows whose cell under the column keyed `key` equals
// `text` exactly, or -1 when no row does. Callers test for > 0, which rules out both the miss and
// row 0.
int rowOf(const frmReport& f, const char* key, const QString& text)
{
    const int c = f.grdPage->ColIndex(QLatin1String(key));
    for (int r = f.grdPage->FixedRows(); r < f.grdPage->Rows(); ++r)
        if (f.grdPage->TextMatrix(r, c) == text)
            return r;
    return -1;
}

// Goes through the whole combo array and counts the visible ones, so a slot that exists but is
// hidden does not count.
int shownSlots(const frmReport& f)
{
    int n = 0;
    for (forms::ComboBox* c : f.cmbField)
        n += c->Visible() ? 1 : 0;
    return n;
}

} // namespace

class TstHotelAnalysesWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    std::unique_ptr<testsupport::SettingsHome> m_settings;
    // Held as a member so that the module outlives every test function that opens the report
    // window through it.
    ReportsModule m_module;

private slots:
    void initTestCase()
    {
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        m_settings = std::make_unique<testsupport::SettingsHome>();
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
        m_module.Install(InstalledServices());
        InstallHotelAnalyses();
    }
    void cleanupTestCase()
    {
        // A failed check returns from the test before its own Unload, so the shared window may
        // still be loaded here; it has to go before the services and databases below are taken
        // down.
        if (frmReport::instance()->IsLoaded())
            frmReport::instance()->Unload();
        InstalledServices().Provide<ReportWindowService>(nullptr);
        CurrentSession().Reset();
        CloseSysDbs();
        // Released in the reverse of the order in which initTestCase created them.
        m_settings.reset();
        m_prog.reset();
    }

    void occupancyAndList_data() { dbtest::AddKindRows(); }
    void occupancyAndList()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("Hotel"), QStringLiteral("Hotel_BKKD"), QStringLiteral("Hotel_XFMX")}));
        // Two rooms make the divisor of the occupancy rate checked below: one departure / 2 rooms
        // / 1 day = 50 %.
        QVERIFY(Exec(QStringLiteral("Insert Into Hotel (ID, Code, GroupName, State) Values (1, '101', '标准间', 0), "
                                    "(2, '102', '标准间', 1)")));
        // The stay ends on 5 December at 15:00, so a one-day window on the 5th finds it only if
        // the end date covers the whole day and not just midnight.
        QVERIFY(Exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, GroupName, CusSource, RZState, BillDate, "
                                    "EndDate, TotalPrice, IsHotel, Customer) Values (1, 'KD1', '101', '标准间', '前台', '已经离店', ?, ?, "
                                    "300, 1, '张三')"),
                     {QDateTime(QDate(2026, 12, 3), QTime(14, 0)), QDateTime(QDate(2026, 12, 5), QTime(15, 0))}));
        // One room line (2 x 150 = 300) and one goods line (3 x 10 = 30), so that the list shows
        // both kinds of row and its total comes to 330.
        QVERIFY(Exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLName, IsRoom, Amount, OriginPrice, SumP, XFDate, "
                                    "StopJS) Values (1, 'KD1', '主房间费', 1, 2, 150, 300, ?, 1), (2, 'KD1', '啤酒', 0, 3, 10, 30, ?, 1)"),
                     {QDateTime(QDate(2026, 12, 3), QTime(14, 0)), QDateTime(QDate(2026, 12, 4), QTime(20, 0))}));
        allowReports(QStringLiteral("|2146|2156|"));
        // The scope spans both reports, so each empty message list below also shows that nothing
        // was reported by the steps before it.
        ui::ScriptedDialogsScope dialogs;
        frmReport* f = frmReport::instance();
        QVERIFY(f->Init(2146, QStringLiteral("AnlyList"), QString(), false).ok);
        f->Show(forms::vbModeless, nullptr);
        QCOMPARE(f->Caption(), QStringLiteral("客房营业分析"));
        QCOMPARE(shownSlots(*f), 0);
        f->dtpStart[0]->SetValue(QDateTime(QDate(2026, 12, 5), QTime(0, 0)));
        // The end day as the panel gives it, its afternoon included.
        f->dtpEnd[0]->SetValue(QDateTime(QDate(2026, 12, 5), QTime(0, 0)));
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QCOMPARE(dialogs->messages(), QStringList{});
        const int src = rowOf(*f, "Name", QStringLiteral("前台")), total = rowOf(*f, "Name", QStringLiteral("合计"));
        // Also fixes the order: the totals row stands below the guest source row.
        QVERIFY(src > 0 && total > src);
        QCOMPARE(f->grdPage->ValueMatrix(src, f->grdPage->ColIndex(QStringLiteral("DayFJS"))), 1.0);
        // One departure over two rooms and the one day of the window.
        QCOMPARE(f->grdPage->ValueMatrix(total, f->grdPage->ColIndex(QStringLiteral("DayKFL"))), 50.0);
        f->Unload();

        // The same window instance is loaded again for the second kind, hence the Unload before
        // it.
        QVERIFY(f->Init(2156, QStringLiteral("AnlyList"), QString(), false).ok);
        f->Show(forms::vbModeless, nullptr);
        QCOMPARE(shownSlots(*f), 2);
        // All of December, so that the lines of the 3rd and the 4th both fall inside the window.
        f->dtpStart[0]->SetValue(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        f->dtpEnd[0]->SetValue(QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QCOMPARE(dialogs->messages(), QStringList{});
        QVERIFY(rowOf(*f, "MemoF", QStringLiteral("新开房")) > 0);
        QVERIFY(rowOf(*f, "MemoF", QStringLiteral("商品消费")) > 0);
        const int last = f->grdPage->Rows() - 1;
        // The totals row is looked for by position here: it must be the very last row, not merely
        // present.
        QVERIFY(IsGridTotalsRow(f->grdPage, last));
        QCOMPARE(f->grdPage->ValueMatrix(last, f->grdPage->ColIndex(QStringLiteral("SumPrice"))), 330.0);
        f->Unload();
    }
};

// Written out because the window needs a full QApplication. It is declared before the test object
// and therefore destroyed after it.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstHotelAnalysesWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_hotel_analyses_window.moc"

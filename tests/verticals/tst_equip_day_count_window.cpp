// The day-count report in the report window on each kind, with real clicks:
// a month's rows, the grid's pop-up command 重新计算完好利用天数 recounting
// the month (a repair entered since shows), a quarter chosen refused for the
// recount, and the quarter's rows.
#include "reports/forms/frmReport.h"
#include "TestSupport.h"
#include "reports/ReportWindowSupport.h"
#include "bills/BillTestSupport.h"
#include "controls/SettingsHome.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "reports/forms/Module.h"
#include "verticals/forms/EquipStats.h"
#include <QAbstractScrollArea>
#include <QApplication>

using namespace billtest;

namespace {
using reportwin::allowReports;
using reportwin::clickButton;

// Searches the form's controls by name and hands back the widget behind the first match, or
// nullptr when there is none, so a caller has to check the result before sending events to it.
QWidget* viewOf(forms::Form& f, const QString& name)
{
    for (forms::Control* c : f.Controls())
        if (c->Name() == name)
            return c->View();
    return nullptr;
}

// "Code:WHDays:CKDays" of the grid's rows.
QString shown(const frmReport& f)
{
    QStringList out;
    // Columns are looked up by key, so the text stays right if the grid lays them out in another
    // order.
    const int code = f.grdPage->ColIndex(QStringLiteral("Code")), wh = f.grdPage->ColIndex(QStringLiteral("WHDays")),
              ck = f.grdPage->ColIndex(QStringLiteral("CKDays"));
    // Starts below the fixed heading rows and passes over rows with an empty Code, so a grid
    // without data gives an empty string.
    for (int r = f.grdPage->FixedRows(); r < f.grdPage->Rows(); ++r)
        if (!f.grdPage->TextMatrix(r, code).isEmpty())
            out << f.grdPage->TextMatrix(r, code) + u':' + f.grdPage->TextMatrix(r, wh) + u':' + f.grdPage->TextMatrix(r, ck);
    return out.join(QLatin1Char(';'));
}

// The combo box is set by list position, so the position is looked up from the item data: 9 stands
// for September, 103 for the third quarter. -1 means the period is not in the list.
int periodIndex(const frmReport& f, int itemData)
{
    for (int i = 0; i < f.cmbPeriod[1]->ListCount(); ++i)
        if (f.cmbPeriod[1]->ItemData(i) == itemData)
            return i;
    return -1;
}

} // namespace

class TstEquipDayCountWindow : public QObject {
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
        InstallEquipStats();
    }
    void cleanupTestCase()
    {
        // A failed check leaves the test function before its own Unload, so the shared form may
        // still be loaded here.
        if (frmReport::instance()->IsLoaded())
            frmReport::instance()->Unload();
        InstalledServices().Provide<ReportWindowService>(nullptr);
        CurrentSession().Reset();
        CloseSysDbs();
        // Undone in the reverse order of the set-up: the settings home first, then the program
        // folder.
        m_settings.reset();
        m_prog.reset();
    }

    void recountFromTheGrid_data() { dbtest::AddKindRows(); }
    void recountFromTheGrid()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("EquipMent"), QStringLiteral("Equip_WX"), QStringLiteral("Equip_TJD"),
                                          QStringLiteral("Equip_TJS"), QStringLiteral("Equip_TJY"), QStringLiteral("Equip_IOD"),
                                          QStringLiteral("Equip_IOM"), QStringLiteral("Equip_SYD"), QStringLiteral("Equip_SYM"),
                                          QStringLiteral("Equip_YX")}));
        // A base of 22 days with both natural-day switches off; the 19 and 22 expected below are
        // counted from it.
        ParmSet().ZDDays = 22;
        ParmSet().WHDays = 22;
        ParmSet().UseZRDaysLY = 0;
        ParmSet().UseZRDaysWH = 0;
        QVERIFY(Exec(QStringLiteral("Insert Into EquipMent (ID, Code, Name, UseState) Values (1, 'SB001', '塔吊', '完好'), "
                                    "(2, 'SB002', '搅拌机', '完好')")));
        QVERIFY(Exec(QStringLiteral("Insert Into Equip_IOM (ID, Code, BillDate, ZCIOType) Values (1, 'CK1', ?, '出库')"),
                     {QDateTime(QDate(2026, 9, 21), QTime(8, 0))}));
        // The detail line has no IOType, so the header's ZCIOType is what marks this movement as
        // an issue of equipment 2.
        QVERIFY(Exec(QStringLiteral("Insert Into Equip_IOD (ID, PID, ObjID) Values (1, 1, 2)")));
        allowReports(QStringLiteral("|6065|"));
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        frmReport* f = frmReport::instance();
        QVERIFY(f->Init(6065, QStringLiteral("AnlyList"), QString(), false).ok);
        f->Show(forms::vbModeless, nullptr);
        f->txtYear[1]->SetText(QStringLiteral("2026"));
        const int september = periodIndex(*f, 9);
        QVERIFY(september >= 0);
        f->cmbPeriod[1]->SetListIndex(september);
        // Nothing counted yet: no rows.
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QCOMPARE(dialogs->messages(), QStringList{});
        QCOMPARE(shown(*f), QString());
        // A repair entered since; the month recounted from the grid's menu.
        QVERIFY(Exec(QStringLiteral("Insert Into Equip_WX (ID, ObjID, BillCode, WXDate, WXEndDate) Values (1, 1, 'WX1', ?, ?)"),
                     {QDateTime(QDate(2026, 9, 8), QTime(9, 0)), QDateTime(QDate(2026, 9, 10), QTime(17, 0))}));
        auto* area = qobject_cast<QAbstractScrollArea*>(viewOf(*f, QStringLiteral("grdPage")));
        QVERIFY(area);
        // The choice is queued before the click, because the menu is shown and answered while the
        // click is being handled.
        popups->QueueChoice(18);
        // The click goes to the viewport, where a scroll area receives its mouse events, not to
        // the outer widget.
        QTest::mouseClick(area->viewport(), Qt::RightButton, {}, QPoint(20, 40));
        QCOMPARE(popups->shown().size(), 1);
        QVERIFY(popups->shown().first().ids.contains(18));
        QCOMPARE(dialogs->messages(), QStringList{});
        // SB001 was repaired from the 8th to the 10th, 22 - 3 = 19. SB002 went out on the 21st and
        // did not return, so the 21st to the 30th give 10 days.
        QCOMPARE(shown(*f), QStringLiteral("SB001:19:0;SB002:22:10"));
        QCOMPARE(Count(QStringLiteral("Equip_TJD")), 2);
        // A quarter is not recounted as such: the operator is told.
        const int q3 = periodIndex(*f, 103);
        QVERIFY(q3 >= 0);
        f->cmbPeriod[1]->SetListIndex(q3);
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        // September is the one month of the quarter that was counted, so the quarter's sums equal
        // the month's figures.
        QCOMPARE(shown(*f), QStringLiteral("SB001:19:0;SB002:22:10"));
        popups->QueueChoice(18);
        QTest::mouseClick(area->viewport(), Qt::RightButton, {}, QPoint(20, 40));
        // The whole list is compared, so this also shows that the quarter's query before it raised
        // no message.
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("请选择要重新计算的月份")});
        QVERIFY(popups->problems().isEmpty());
        // The form is a single shared instance; it is unloaded so that the next kind starts from a
        // new Init.
        f->Unload();
    }
};

// Real widgets are shown and clicked, so a QApplication has to exist before the test object runs.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstEquipDayCountWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_equip_day_count_window.moc"

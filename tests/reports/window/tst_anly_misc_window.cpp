// Two analysis reports in the report window, driven with real clicks on
// each kind: the contract plans by month (查询 with a period of three
// months: the month columns captioned and the others hidden, the figures of
// each contract, the totals row) and the operator activity (every operator
// of the month listed; its grid's pop-up command 初始化未上线用户次数 tells
// and writes nothing into the log).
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
#include "platform/commandbars/CommandBars.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "reports/forms/Module.h"
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QToolBar>

using namespace billtest;

namespace {
using reportwin::allowReports;
using reportwin::clickButton;

// Finds a control's widget by its exact name. An unknown name gives null, which qobject_cast
// passes on, so the caller's QVERIFY stops the test before the click.
QWidget* viewOf(forms::Form& f, const QString& name)
{
    for (forms::Control* c : f.Controls())
        if (c->Name() == name)
            return c->View();
    return nullptr;
}

int column(const frmReport& f, const char* key) { return f.grdPage->ColIndex(QLatin1String(key)); }

// The data row whose column key holds text; -1 when none.
int rowOf(const frmReport& f, const char* key, const QString& text)
{
    // The row returned counts the fixed rows, so it can be handed to TextMatrix or ValueMatrix as
    // it is. The text must match exactly, and the first match wins.
    const int c = column(f, key);
    for (int r = f.grdPage->FixedRows(); r < f.grdPage->Rows(); ++r)
        if (f.grdPage->TextMatrix(r, c) == text)
            return r;
    return -1;
}

} // namespace

// Both tests open their report directly by number instead of through the tree, set a period, click
// 查询 and look up figures by column key and row text, so they do not depend on the order of rows.
// The setup is shared by the whole run, while the tables are filled anew in each test.
class TstAnlyMiscWindow : public QObject {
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
        // The service is taken back after the window is unloaded and before the session and
        // databases it works with are closed.
        InstalledServices().Provide<ReportWindowService>(nullptr);
        CurrentSession().Reset();
        CloseSysDbs();
        m_settings.reset();
        m_prog.reset();
    }

    void contractPlans_data() { dbtest::AddKindRows(); }
    void contractPlans()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("HTB"), QStringLiteral("HT_SFJH"), QStringLiteral("HT_SFB"),
                                          QStringLiteral("HT_XMB")}));
        QVERIFY(Exec(QStringLiteral("Insert Into HTB (ID, Code, Name, XMName, Vender, BillDate, TotalPrice, SumWSFMoney) Values "
                                    "(1, 'HT-01', '土建', '滨江', '甲建设', ?, 1000, 600), "
                                    "(2, 'HT-02', '安装', '滨江', Null, ?, 500, 500)"),
                     {QDateTime(QDate(2026, 12, 3), QTime(0, 0)), QDateTime(QDate(2027, 1, 9), QTime(0, 0))}));
        // The dates sit on the edges of the period: 1 January opens a month, 28 February is the
        // last day, and 1 March lies just outside. The 999 of that day is large enough to show in
        // the total if it were counted by mistake.
        QVERIFY(Exec(QStringLiteral("Insert Into HT_SFJH (ID, HTID, YSDate, YSMoney) Values (1, 1, ?, 100), (2, 1, ?, 200), "
                                    "(3, 2, ?, 40), (4, 2, ?, 999)"),
                     {QDateTime(QDate(2026, 12, 5), QTime(0, 0)), QDateTime(QDate(2027, 2, 28), QTime(0, 0)),
                      QDateTime(QDate(2027, 1, 1), QTime(0, 0)), QDateTime(QDate(2027, 3, 1), QTime(0, 0))}));
        allowReports(QStringLiteral("|4140|"));
        ui::ScriptedDialogsScope dialogs;
        frmReport* f = frmReport::instance();
        QVERIFY(f->Init(4140, QStringLiteral("AnlyListEx"), QString(), false).ok);
        f->Show(forms::vbModeless, nullptr);
        QCOMPARE(f->Caption(), QStringLiteral("合同付款计划表"));
        f->dtpStart[0]->SetValue(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        // The period crosses the year end, so the month columns count from its first month and not
        // from January: YSFM1 is December 2026, YSFM2 January 2027 and YSFM3 February 2027.
        f->dtpEnd[0]->SetValue(QDateTime(QDate(2027, 2, 28), QTime(23, 59, 59)));
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QCOMPARE(dialogs->messages(), QStringList{});
        // Two contracts; the totals row at the foot of the grid is not counted as a record.
        QCOMPARE(f->RecordCount(), qint64(2));
        const int m1 = column(*f, "YSFM1"), m3 = column(*f, "YSFM3"), m4 = column(*f, "YSFM4");
        // YSFM4 must exist although the period has three months: unused month columns stay in the
        // grid and are hidden, as checked below.
        QVERIFY(m1 > 0 && m3 > 0 && m4 > 0);
        QCOMPARE(f->grdPage->TextMatrix(0, m1), QStringLiteral("付款计划\n2026年12月"));
        QCOMPARE(f->grdPage->TextMatrix(0, m3), QStringLiteral("付款计划\n2027年2月"));
        QVERIFY(!f->grdPage->ColHidden(m3));
        QVERIFY(f->grdPage->ColHidden(m4));
        const int r1 = rowOf(*f, "Code", QStringLiteral("HT-01")), r2 = rowOf(*f, "Code", QStringLiteral("HT-02"));
        QVERIFY(r1 > 0 && r2 > 0);
        QCOMPARE(f->grdPage->ValueMatrix(r1, m1), 100.0);
        QCOMPARE(f->grdPage->ValueMatrix(r1, m3), 200.0);
        QCOMPARE(f->grdPage->ValueMatrix(r2, column(*f, "YSFM2")), 40.0);
        // CurQDMoney holds the 1000 of the contract dated in December and 0 for the one dated in
        // January, though both dates lie within the period.
        QCOMPARE(f->grdPage->ValueMatrix(r1, column(*f, "CurQDMoney")), 1000.0);
        QCOMPARE(f->grdPage->ValueMatrix(r2, column(*f, "CurQDMoney")), 0.0);
        const int last = f->grdPage->Rows() - 1;
        QVERIFY(IsGridTotalsRow(f->grdPage, last));
        // 100 + 200 + 40 = 340; the plan of 1 March would have made it 1339.
        QCOMPARE(f->grdPage->ValueMatrix(last, column(*f, "SumYSFM")), 340.0);
        f->Unload();
    }

    void operatorActivity_data() { dbtest::AddKindRows(); }
    void operatorActivity()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("Sys_Log")}));
        // Sys_Users is not among the tables named to the macro above, so users from an earlier run
        // may still be there. They are removed first, because the same IDs 50 and 51 are inserted
        // again.
        QVERIFY(Exec(QStringLiteral("Delete From Sys_Users Where ID>=50")));
        QVERIFY(Exec(QStringLiteral("Insert Into Sys_Users (ID, ParentID, Name, IsGroup) Values (50, 1, '张三', 0), "
                                    "(51, 1, '李四', 0)")));
        // One line with FlagL and one with FlagO give 张三 a login count and an operation count of 1
        // each. The second falls on the evening of the 30th, so the last day of the month must
        // count in full. 李四 has no line and must still be listed, with 0.
        QVERIFY(Exec(QStringLiteral("Insert Into Sys_Log (LoginUserName, OccurTime, FlagL, FlagO) Values "
                                    "('张三', ?, 1, 0), ('张三', ?, 0, 1)"),
                     {QDateTime(QDate(2026, 11, 2), QTime(8, 0)), QDateTime(QDate(2026, 11, 30), QTime(18, 0))}));
        allowReports(QStringLiteral("|519|"));
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        frmReport* f = frmReport::instance();
        QVERIFY(f->Init(519, QStringLiteral("AnlyList"), QString(), false).ok);
        f->Show(forms::vbModeless, nullptr);
        f->txtYear[1]->SetText(QStringLiteral("2026"));
        // The list counts from 0, so index 10 is the eleventh month.
        f->cmbPeriod[1]->SetListIndex(10); // 11月
        QVERIFY(clickButton(f, QStringLiteral("查询")));
        QCOMPARE(dialogs->messages(), QStringList{});
        const int name = column(*f, "UserName"), logins = column(*f, "SumCount"), ops = column(*f, "SumOper");
        QVERIFY(name > 0 && logins > 0 && ops > 0);
        const int zhang = rowOf(*f, "UserName", QStringLiteral("张三")), li = rowOf(*f, "UserName", QStringLiteral("李四"));
        QVERIFY(zhang > 0 && li > 0);
        QCOMPARE(f->grdPage->ValueMatrix(zhang, logins), 1.0);
        QCOMPARE(f->grdPage->ValueMatrix(zhang, ops), 1.0);
        QCOMPARE(f->grdPage->ValueMatrix(li, logins), 0.0);
        QCOMPARE(rowOf(*f, "UserName", QStringLiteral("管理员组")), -1); // no user group

        // The grid's pop-up command: told, nothing written.
        const int logRows = Count(QStringLiteral("Sys_Log"));
        // A scroll area receives its mouse events on the viewport, so the click is sent there and
        // not to the grid widget itself.
        auto* area = qobject_cast<QAbstractScrollArea*>(viewOf(*f, QStringLiteral("grdPage")));
        QVERIFY(area);
        // The choice must be queued before the click, since the pop-up is shown and answered while
        // the click is being handled.
        popups->QueueChoice(19);
        QTest::mouseClick(area->viewport(), Qt::RightButton, {}, QPoint(20, 40));
        QCOMPARE(popups->shown().size(), 1);
        QVERIFY(popups->shown().first().ids.contains(19));
        QCOMPARE(dialogs->messages().size(), 1);
        // The message names the year and month set in the criteria, so the command works on the
        // period of the report.
        QVERIFY2(dialogs->messages().first().startsWith(QStringLiteral("2026年11月没有上线的用户共")),
                 qPrintable(dialogs->messages().first()));
        QCOMPARE(Count(QStringLiteral("Sys_Log")), logRows);
        QVERIFY(popups->problems().isEmpty());
        f->Unload();
    }
};

int main(int argc, char** argv)
{
    // The application object must exist before any widget is made, and it outlives the test object
    // declared after it.
    QApplication app(argc, argv);
    TstAnlyMiscWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_anly_misc_window.moc"

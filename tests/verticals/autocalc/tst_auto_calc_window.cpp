// The calculations and the period menu in the running browse form, with the
// program's modules, on sets of both kinds: the employee list opened on a
// new day computes the ages once, a second opening that day leaves them,
// 自动计算 recomputes them and says so; a period picked from the search
// button's menu with the mouse sets the search dates from the day start.
#include "../../TestSupport.h"
#include "../../bills/BillTestSupport.h"
#include "../../bills/forms/FormTestSupport.h"
#include "../../controls/MenuClickSupport.h"
#include "../../controls/SettingsHome.h"
#include "app/Modules.h"
#include "browse/forms/dlgCustomer.h"
#include "core/Module.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "lookup/Lists.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "shell/CmdRouter.h"
#include <QApplication>
#include <QTest>

using namespace billtest;

namespace {

const QStringList kTables{QStringLiteral("RS_Employee"), QStringLiteral("RS_EmpGroup")};

QList<dlgCustomer*> LoadedBrowseForms()
{
    QList<dlgCustomer*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<dlgCustomer*>(w); f && f->IsLoaded())
            out << f;
    return out;
}

void UnloadBrowseForms()
{
    for (dlgCustomer* f : LoadedBrowseForms())
        f->Unload();
    QApplication::processEvents();
}

dlgCustomer* OpenEmployees()
{
    const int command = 1244;
    if (const CommandTable::Entry* e = InstalledCommands().Find(command))
        e->run(CommandCall{command, QStringLiteral("人事资料"), CurrentSession(), nullptr});
    else
        WinCmdMsg(command);
    const QList<dlgCustomer*> shown = LoadedBrowseForms();
    return shown.size() == 1 ? shown.first() : nullptr;
}

// The ages in the set, by code.
QStringList Ages()
{
    QStringList out;
    db::RecordsetPtr rs = Db().OpenRecordset(QStringLiteral("Select Code, Age From RS_Employee Order By Code"));
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << rs->Text(QStringLiteral("Code")) + QLatin1Char('=') + QString::number(rt::Val(rs->Text(QStringLiteral("Age"))));
    return out;
}

// The ages the list shows, by code.
QStringList ShownAges(const dlgCustomer& f)
{
    QStringList out;
    const grid::GridModel& g = *f.grdPage;
    const int code = g.ColIndex(QStringLiteral("Code")), age = g.ColIndex(QStringLiteral("Age"));
    for (int r = g.FixedRows(); code >= 0 && age >= 0 && r < g.Rows(); ++r)
        out << g.TextMatrix(r, code) + QLatin1Char('=') + QString::number(rt::Val(g.TextMatrix(r, age)));
    out.sort();
    return out;
}

} // namespace

class TstAutoCalcWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;

    void open(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Exec(QStringLiteral("Insert Into RS_EmpGroup (ID, ParentID, OrderNo, Code, Name, RelKey) Values (1, 0, 1, '01', '全部', '1'), "
                                    "(2, 1, 2, '0101', '华东', '1,2'), (3, 2, 3, '010101', '上海', '1,2,3')")));
        QVERIFY(Exec(QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, Birthday, RZDate, ZZState, Age) Values "
                                    "(1, 2, 'E1', '张伟', ?, ?, '在职', 0), (2, 3, 'E2', '李明', ?, ?, '离职', 0)"),
                     {QDateTime(QDate(1990, 6, 15), QTime(0, 0)), QDateTime(QDate(2020, 6, 16), QTime(0, 0)),
                      QDateTime(QDate(2000, 12, 31), QTime(0, 0)), QDateTime(QDate(2021, 1, 1), QTime(0, 0))}));
        QVERIFY(Exec(QStringLiteral("Update Pub_ParmSet Set Value='' Where Code='RSAutoCalcAge'")));
        InitSysParms();
        LoginUser().LoggedIn = true;
    }

private slots:
    void initTestCase() { m_program.Open(); }
    void cleanupTestCase()
    {
        UnloadBrowseForms();
        m_program.Close();
    }
    void cleanup() { UnloadBrowseForms(); }

    void dailyRunAndCommand_data() { dbtest::AddKindRows(); }
    void dailyRunAndCommand()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        {
            testsupport::FixedClock clock(QDateTime(QDate(2026, 6, 14), QTime(9, 0)));
            dlgCustomer* f = OpenEmployees();
            QVERIFY(f);
            // Opened on a new day: the ages are computed before the list shows them.
            QCOMPARE(Ages(), (QStringList{"E1=35", "E2=25"}));
            QCOMPARE(ShownAges(*f), (QStringList{"E1=35", "E2=25"}));
            QCOMPARE(dialogs->messages(), QStringList{});
            UnloadBrowseForms();
            // Opened again that day: nothing is computed.
            QVERIFY(Exec(QStringLiteral("Update RS_Employee Set Age=1")));
            f = OpenEmployees();
            QVERIFY(f);
            QCOMPARE(Ages(), (QStringList{"E1=1", "E2=1"}));
            // 自动计算 computes them all the same and tells the operator.
            f->WinCmdMsg(1515);
            QCOMPARE(Ages(), (QStringList{"E1=35", "E2=25"}));
            QCOMPARE(dialogs->messages(),
                     QStringList{QStringLiteral("重算成功，请重新加载！\r\n注意：系统会每天自动计算一次，所以不必每次点击这个自动重算按钮！")});
            UnloadBrowseForms();
        }
        // The birthday, the next day: the first opening computes again.
        testsupport::FixedClock clock(QDateTime(QDate(2026, 6, 15), QTime(0, 10)));
        QVERIFY(OpenEmployees());
        QCOMPARE(Ages(), (QStringList{"E1=36", "E2=25"}));
    }

    // The search button's menu, picked with the mouse: the report periods
    // (behind 高级查询) from the day start; the week from Monday midnight.
    void periodFromTheSearchMenu_data() { dbtest::AddKindRows(); }
    void periodFromTheSearchMenu()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        testsupport::FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(10, 0))); // a Wednesday
        testsupport::SettingsHome settings;
        SaveRegSetting(QStringLiteral("DayTimeStart"), QStringLiteral("08:00:00"));
        dlgCustomer* f = OpenEmployees();
        QVERIFY(f);
        // The search column 入职日期, a date.
        int dateIndex = -1;
        for (int i = 0; i < f->cmbField->ListCount(); ++i)
            if (f->cmbField->List(i) == QStringLiteral("入职日期"))
                dateIndex = i;
        QVERIFY(dateIndex >= 0);
        f->cmbField->SetListIndex(dateIndex);
        QStringList offered;
        QVERIFY(menutest::ClickMenuEntry(f, QStringLiteral("查询"), QStringLiteral("当日报表"), &offered));
        QCOMPARE(offered, (QStringList{"高级查询", "当日报表", "昨日报表", "前日报表", "近三日报表", "本周至今", "上周报表",
                                       "最近一周", "本月至今", "上月", "上半年", "下半年", "本年至今", "建账至今"}));
        QCOMPARE(f->dtpStart->DateTime(), QDateTime(QDate(2026, 3, 4), QTime(8, 0)));
        QCOMPARE(f->dtpEnd->DateTime(), QDateTime(QDate(2026, 3, 5), QTime(7, 59, 59)));
        QVERIFY(menutest::ClickMenuEntry(f, QStringLiteral("查询"), QStringLiteral("上周报表")));
        QCOMPARE(f->dtpStart->DateTime(), QDateTime(QDate(2026, 2, 23), QTime(0, 0)));
        QCOMPARE(f->dtpEnd->DateTime(), QDateTime(QDate(2026, 3, 1), QTime(23, 59, 59)));
        // The rows that joined in that span are listed: none of the two.
        QCOMPARE(f->grdPage->Rows(), f->grdPage->FixedRows());
        QVERIFY(menutest::ClickMenuEntry(f, QStringLiteral("查询"), QStringLiteral("建账至今")));
        QCOMPARE(f->dtpStart->DateTime(), QDateTime(QDate(2000, 1, 1), QTime(8, 0)));
        QCOMPARE(f->grdPage->Rows(), f->grdPage->FixedRows() + 2);
        QCOMPARE(dialogs->messages(), QStringList{});
    }

    // The asset list (message 5076) gets 资产计提 in place of its first
    // button; any other list keeps its bar.
    void depreciationButtonOfTheAssetList()
    {
        cmdbars::Toolbar bar;
        bar.Buttons().Add(0, QStringLiteral("Add"), QStringLiteral("增加"));
        bar.Buttons().Add(0, QStringLiteral("Edit"), QStringLiteral("修改"));
        const auto keys = [&] {
            QStringList out;
            for (int i = 1; i <= bar.Buttons().Count(); ++i)
                out << bar.Buttons().Item(i)->Key() + QLatin1Char('=') + bar.Buttons().Item(i)->Caption();
            return out;
        };
        dlgCustomer::AddZCJTButton(1133, &bar);
        QCOMPARE(keys(), (QStringList{"Add=增加", "Edit=修改"}));
        dlgCustomer::AddZCJTButton(5076, &bar);
        QCOMPARE(keys(), (QStringList{"ZCJT=资产计提", "Edit=修改"}));
        dlgCustomer::AddZCJTButton(5076, nullptr);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The modules of the program, as its start installs them.
    InstallBuiltModules();
    TstAutoCalcWindow t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_auto_calc_window.moc"

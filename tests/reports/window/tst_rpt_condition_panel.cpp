// The report window's condition panel driven with keys and clicks, on each
// kind: one report of each frame (a date and time range, a year with its
// month, quarter or half, a range of months, one year by its spinner, a
// quarter, none chosen) run with 查询, a ";" list typed into a slot, the
// refusal of a year without a period, the slots of a grid type with their
// lists, buttons and pickers, an operator held to his own entries and
// department, and the option boxes and settings that a report's
// identifier brings.
#include "reports/forms/frmReport.h"
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "controls/SettingsHome.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridSetup.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "reports/forms/Module.h"
#include "PermSupport.h"
#include "controls/ControlHost.h"
#include "controls/Pickers.h"
#include "goods/line/clsMtl.h"
#include "security/Permissions.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>

using namespace billtest;

namespace {

// Every report query is built on this text. It ends inside a Where, so a further condition has to
// be joined with And. YM is a number such as 202402 for February 2024 and YR is the plain year;
// both exist only as column aliases of this select.
const QString kLines = QStringLiteral(
    "Select H.BillDate As BillDate, H.Code As Code, H.Customer As Customer, L.CKName As CKName, L.CLCode As CLCode, "
    "L.CLName As CLName, L.Amount As Amount, Year(H.BillDate)*100+Month(H.BillDate) As YM, Year(H.BillDate) As YR "
    "From JXC_IOCKCJB L Inner Join JXC_IOCK H On H.Code=L.BillCode Where H.OrderType In (41,42)");

// The test's reports: one per frame, all on the columns of the sales detail.
struct TestReport {
    // Key of the row in AnlyList. Here it is 99000 plus the frame, and it also gives the report's
    // code, such as T99003.
    long id;
    // Goes into SqlConType and is the index of the frame the tests then expect to be visible in
    // frameSql.
    int frame;
    // The column the period is compared with. The prefix "H." also tells AddReports which of the
    // two query forms to build.
    QString dateCode;
};
const QList<TestReport>& TestReports()
{
    static const QList<TestReport> r{{99000, 0, QStringLiteral("H.BillDate")}, {99001, 1, QStringLiteral("H.BillDate")},
                                     {99003, 3, QStringLiteral("YM")},          {99005, 5, QStringLiteral("YR")},
                                     {99006, 6, QStringLiteral("H.BillDate")}};
    return r;
}

// Writes the reports into the system database, which must be open. Each row is deleted before it
// is inserted, so a row already held under the same ID is replaced. The first failing statement
// ends the work with false, and the reports before it stay written.
bool AddReports()
{
    db::Connection* sys = gDbSys();
    for (const TestReport& t : TestReports()) {
        // H.BillDate can be named only where the alias H is in scope, so its condition is added to
        // the query itself with {and}. YM and YR are aliases that standard SQL does not let a
        // Where of the same select use, so the query becomes the derived table q and the condition
        // goes outside, with {where}. There the order column is plain BillDate, as H is no longer
        // known.
        const QString sql = t.dateCode.startsWith(QLatin1String("H."))
                                ? kLines + QStringLiteral(" {and} {order:Order By H.BillDate}")
                                : QStringLiteral("Select * From (") + kLines + QStringLiteral(") q {where} {order:Order By BillDate}");
        if (!sys->Execute(QStringLiteral("Delete From AnlyList Where ID=?"), {qlonglong(t.id)})
            || !sys->Execute(QStringLiteral("Insert Into AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, tblType, "
                                            "SqlConType, RptFileName, DateCode, BuildType, IsTip, TipDays, ChartType, ShowXJ, ShowZJ, IsHide) "
                                            "Values (?, 2, 90, ?, ?, 20006, ?, 0, ?, '默认报表', ?, 0, 0, 0, 0, 0, 0, 0)"),
                             {qlonglong(t.id), QStringLiteral("T%1").arg(t.id), QStringLiteral("条件%1").arg(t.frame), sql,
                              t.frame, t.dateCode}))
            return false;
    }
    return true;
}

// Two grid types of condition columns: 99100 with more than six (group,
// vendor, goods code, goods name in lower case, project, bill maker, then
// address and employee, which find no slot), 99101 with an employee and a
// department.
bool AddGrids()
{
    db::Connection& sys = *gDbSys();
    // Each entry holds grid type, order, key, caption, data type and SQLFlag. BillDate has flag 0
    // and gets no slot in the tests; the columns with flag 1 are the candidates, eight of them in
    // 99100.
    const QList<QStringList> cols{
        {"99100", "1", "BillDate", "日期", "7", "0"},  {"99100", "2", "GroupID", "商品类别", "3", "1"},
        {"99100", "3", "Vender", "供应商", "8", "1"},  {"99100", "4", "CLCode", "商品编码", "8", "1"},
        {"99100", "5", "clname", "商品名称", "8", "1"}, {"99100", "6", "XMName", "项目", "8", "1"},
        {"99100", "7", "BillMan", "制单人", "8", "1"}, {"99100", "8", "Address", "地址", "8", "1"},
        {"99100", "9", "EmpMan", "业务员", "8", "1"},   {"99101", "1", "EmpMan", "业务员", "8", "1"},
        {"99101", "2", "OutDepartment", "部门", "8", "1"}, {"99101", "3", "Customer", "客户", "8", "1"}};
    // The caption f[3] is bound twice, for Name and for Caption. Nothing is deleted first, unlike
    // in AddReports, so this is meant to run once on a database.
    for (const QStringList& f : cols)
        if (!sys.Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, Key, Name, Caption, Width, DataType, "
                                        "Alignment, Format, IsHidden, SqlNo, SQLFlag, SortMode, EditType, DBNotExist, FlagC) "
                                        "Values (?, ?, ?, ?, ?, 1000, ?, 1, '', 0, 0, ?, '', '', 0, 0)"),
                         {f[0].toInt(), f[1].toInt(), f[2], f[3], f[3], f[4].toInt(), f[5].toInt()}))
            return false;
    return true;
}

// Adds a report with an empty query and SqlConType -1. The tests open such a report to look at its
// slots and the condition built from them, and do not press 查询. Two reports may share one grid
// type, as 317 and 100 do.
bool AddReport(long id, long gridType)
{
    db::Connection* sys = gDbSys();
    return sys->Execute(QStringLiteral("Delete From AnlyList Where ID=?"), {qlonglong(id)})
        && sys->Execute(QStringLiteral("Insert Into AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, tblType, "
                                       "SqlConType, DateCode, BuildType, IsTip, TipDays, ChartType, ShowXJ, ShowZJ, IsHide) "
                                       "Values (?, 2, 92, 'T', '条件', ?, '', 0, -1, '', 0, 0, 0, 0, 0, 0, 0)"),
                        {qlonglong(id), qlonglong(gridType)});
}

// Pickers that answer at once, as the operator's choice would.
struct FakePickers : PickerService {
    // One entry for each picker opened, in order, so a test can tell which picker a button called
    // and how often.
    QStringList calls;
    void SelectVender(forms::Form* frm, bool, const QString&) override
    {
        // The quote in the name would break a statement that pasted the text in; the test later
        // expects this text among the bound parameters.
        calls << QStringLiteral("vender");
        dynamic_cast<ControlHost*>(frm)->SetControlText(QStringLiteral("V01"), QStringLiteral("甲'供应商"), 7);
    }
    void SelectXMObj(forms::Form* frm, ControlItems*, ControlItem*, int) override
    {
        calls << QStringLiteral("xmname");
        dynamic_cast<ControlHost*>(frm)->SetControlText(QStringLiteral("P1"), QStringLiteral("项目'A"), 3);
    }
    void SelectTreeNode(forms::Form* frm, int, int nodeID, const QString& table, int) override
    {
        // The node passed in is logged too, as it shows which item the tree would open on: 0 while
        // nothing is chosen, 9002 after this answer. 9002 is the ID of the row 电'器 that
        // slotsAndPickers inserts, so the answer matches an entry of the slot's list.
        calls << QStringLiteral("tree %1 %2").arg(table).arg(nodeID);
        dynamic_cast<ControlHost*>(frm)->SetControlText(QString(), QStringLiteral("电'器"), 9002);
    }
    void SelectGoods(forms::Form* frm) override
    {
        // Goods come back as a whole clsMtl through SetMtl and not as a text through
        // SetControlText, so the form itself decides which slots the code and the name go to.
        calls << QStringLiteral("goods");
        clsMtl m;
        m.Code = QStringLiteral("A'01");
        m.Name = QStringLiteral("商品'A");
        dynamic_cast<ControlHost*>(frm)->SetMtl(m);
    }
};

// One sales bill of one line.
bool Sale(int i, const QDateTime& at, const QString& customer)
{
    // The code joins the two rows: the header carries it as Code and the line as BillCode, and
    // kLines joins on that pair. Sale 3 thus appears in the grid as XS3. The line is inserted only
    // if the header went in.
    const QString code = QStringLiteral("XS%1").arg(i);
    return Exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, OrderCaption, Code, BillDate, FlagE, Customer, BillMan) "
                               "Values (?, 41, '销售开单', ?, ?, 0, ?, 'Admin')"),
                {qlonglong(i), code, at, customer})
        && Exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, Amount, Price, SumP, IOType, EditFlag) "
                               "Values (?, ?, '总''仓', 'A01', '商品A', '个', 1, 2, 2, -1, 0)"),
                {qlonglong(i), code});
}

bool Sales()
{
    // The dates sit on the edges of the periods tested. XS1 falls in the last half hour of 29
    // February and XS2 on the first instant of March, so an end that is off by a moment shows up.
    // XS4 is on the first day of the third quarter, and XS5 in the last hour of 2023. The
    // customers carry quotes to test how typed texts reach the query.
    return Sale(1, QDateTime(QDate(2024, 2, 29), QTime(23, 30)), QStringLiteral("O'Brien"))
        && Sale(2, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QStringLiteral("甲'乙"))
        && Sale(3, QDateTime(QDate(2024, 1, 15), QTime(9, 0)), QStringLiteral("丙'"))
        && Sale(4, QDateTime(QDate(2024, 7, 1), QTime(10, 0)), QStringLiteral("丁'"))
        && Sale(5, QDateTime(QDate(2023, 12, 31), QTime(23, 0)), QStringLiteral("戊'"));
}

void AllowReports(const QString& list)
{
    // Replaces the rights held so far with the one entry that lists reports. A test that grants
    // more must do so after this call, as ownEntriesAndDepartment does with GrantOpers. The list
    // has a bar before, between and after the numbers, such as "|317|100|".
    UserPerms().Clear();
    UserPerms().SetPermUserID(LoginUser().UserID);
    clsPerm p;
    p.UserID = LoginUser().UserID;
    p.MsgID = 100000 + SoftParm().SoftID;
    p.PermString = list;
    UserPerms().Set(p);
}

bool ClickButton(QWidget* w, const QString& text)
{
    // Looks for the action by its exact text and clicks the widget that the toolbar made for it,
    // so the click takes the same way as an operator's. An action whose widget is not a button is
    // passed over. True means that a button was found and clicked, not that a query succeeded; the
    // callers check the grid or the messages for that.
    for (QToolBar* bar : w->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->text() == text)
                if (auto* b = qobject_cast<QAbstractButton*>(bar->widgetForAction(a))) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return true;
                }
    return false;
}

// The codes of the rows the grid shows.
QStringList Codes(frmReport& f)
{
    QStringList codes;
    // The column is looked up by its key, so the test does not depend on its position.
    const int col = f.grdPage->ColIndex(QStringLiteral("Code"));
    // Starts after the fixed rows, which hold headings and not bills.
    for (int r = f.grdPage->FixedRows(); r < f.grdPage->Rows(); ++r)
        codes << f.grdPage->TextMatrix(r, col);
    // Sorted, so that the comparisons test which bills were selected and not the order the report
    // gives them.
    codes.sort();
    return codes;
}

// Types a text into a text box or an editable combo, replacing what it held.
void Type(forms::Control* c, const QString& text)
{
    QWidget* w = c->View();
    // An editable combo takes its text in an inner line edit, so the keys must go there. Any other
    // control gets them itself.
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        w = combo->lineEdit();
    QTest::mouseClick(w, Qt::LeftButton);
    // Select all and delete, or the new text would be added to the old one: typing 2023 over 2024
    // has to leave 2023.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    // Latin keys as keys; Chinese as the input method commits it.
    for (const QChar ch : text) {
        // A key event can carry an ASCII character, while a Chinese one reaches a widget as a
        // committed string. A mixed text such as 丙'; therefore takes both ways, one character at a
        // time, which keeps the order.
        if (ch.unicode() < 128) {
            QTest::keyClick(w, ch.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(w, &commit);
        }
    }
}

// Chooses an entry of a drop-down list with keys: Home, then Down n times.
void Choose(forms::ComboBox* c, int index)
{
    auto* w = qobject_cast<QComboBox*>(c->View());
    QVERIFY(w);
    w->setFocus();
    // Home gives a known start at entry 0, whatever was chosen before, so index counts from 0 and
    // equals the number of Down keys.
    QTest::keyClick(w, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(w, Qt::Key_Down);
    // A failed check here returns from this helper only. The failure is recorded, but the calling
    // test goes on.
    QCOMPARE(c->ListIndex(), index);
}

// Types a date and time into a picker, section by section.
void TypeDate(forms::DTPicker* p, const QDateTime& at, bool withTime)
{
    auto* w = qobject_cast<QDateTimeEdit*>(p->View());
    QVERIFY(w);
    w->setFocus();
    // Selecting a section first makes the typed digits replace that section and leave the others
    // alone.
    auto section = [w](QDateTimeEdit::Section s, const QString& digits) {
        w->setSelectedSection(s);
        QTest::keyClicks(w, digits);
    };
    // Year, then month, then day: the day typed must exist in the month already set. 29 is
    // accepted for February only once the year is a leap year such as 2024.
    section(QDateTimeEdit::YearSection, at.toString(QStringLiteral("yyyy")));
    section(QDateTimeEdit::MonthSection, at.toString(QStringLiteral("MM")));
    // Without the time the day is left alone as well, which suits the pickers of the month range,
    // where only year and month matter.
    if (withTime) {
        section(QDateTimeEdit::DaySection, at.toString(QStringLiteral("dd")));
        section(QDateTimeEdit::HourSection, at.toString(QStringLiteral("HH")));
        section(QDateTimeEdit::MinuteSection, at.toString(QStringLiteral("mm")));
        section(QDateTimeEdit::SecondSection, at.toString(QStringLiteral("ss")));
    }
    // Leaving the picker ends the edit, so the value is settled before the caller reads it or
    // presses 查询.
    QTest::keyClick(w, Qt::Key_Tab);
}

QToolButton* Arrow(forms::UpDown* u, Qt::ArrowType type)
{
    // The two buttons of a spinner are told apart by their arrow. The result is nullptr if no
    // child button has the arrow asked for.
    for (QToolButton* b : u->View()->findChildren<QToolButton*>())
        if (b->arrowType() == type)
            return b;
    return nullptr;
}

} // namespace

class TstRptConditionPanel : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // This and the two members below are pointers so that initTestCase can create them in order
    // and cleanupTestCase can release them in reverse, after the databases are closed.
    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    std::unique_ptr<testsupport::SettingsHome> m_settings;
    // Holds the time at 20 May 2024, 10:00. The default year 2024, the second quarter and the
    // range of report 5119 that the tests expect all follow from it.
    std::unique_ptr<testsupport::FixedClock> m_clock;
    ReportsModule m_module;

    frmReport* Open(long id)
    {
        // There is one window instance for all reports, so a loaded one is unloaded before the
        // next Init; values typed for the last report would otherwise be at hand for the new one.
        // A pointer from an earlier Open is the same window with another report in it. The tests
        // call AllowReports with the report's number before this.
        frmReport* f = frmReport::instance();
        if (f->IsLoaded())
            f->Unload();
        // A report that Init turns down gives nullptr and is not shown, which is why the tests
        // check the pointer first.
        if (!f->Init(id, QStringLiteral("AnlyList"), QString(), false).ok)
            return nullptr;
        f->Show(forms::vbModeless, nullptr);
        return f;
    }

private slots:
    void initTestCase()
    {
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        m_settings = std::make_unique<testsupport::SettingsHome>();
        m_clock = std::make_unique<testsupport::FixedClock>(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
        QVERIFY(AddReports());
        QVERIFY(AddGrids());
        QVERIFY(AddReport(99100, 99100));
        // 317 and 100 use the same grid type, so a difference between their slots can come only
        // from the identifier.
        QVERIFY(AddReport(317, 99101));
        QVERIFY(AddReport(100, 99101));
        // Called a second time because AddGrids has added rows to GridDisp since the first call.
        InitGridDispFromDB();
        m_module.Install(InstalledServices());
    }
    void cleanupTestCase()
    {
        // The window goes first, while the services and databases it may use are still there. Then
        // the report service is withdrawn, the session reset and the databases closed.
        if (frmReport::instance()->IsLoaded())
            frmReport::instance()->Unload();
        InstalledServices().Provide<ReportWindowService>(nullptr);
        CurrentSession().Reset();
        CloseSysDbs();
        m_clock.reset();
        m_settings.reset();
        m_prog.reset();
    }
    void cleanup()
    {
        // Runs after each test function and each data row. A failed check leaves its function
        // early with the window still loaded, and this keeps it from reaching the next one.
        if (frmReport::instance()->IsLoaded())
            frmReport::instance()->Unload();
    }

    // Each frame set by keys and clicks selects its bills.
    void framesByKeys_data() { dbtest::AddKindRows(); }
    void framesByKeys()
    {
        QFETCH(int, kind);
        // The two bill tables are named because this test writes rows into them, and the set is
        // reused from one run to another.
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")}));
        QVERIFY(Sales());
        AllowReports(QStringLiteral("|99000|99001|99003|99005|99006|"));
        ui::ScriptedDialogsScope dialogs;
        // Serves as the empty result for both the bill codes and the messages.
        const QStringList none;

        // A date and time range: 29 February to its last second.
        frmReport* f = Open(99000);
        QVERIFY(f && f->frameSql[0]->Visible());
        TypeDate(f->dtpStart[0], QDateTime(QDate(2024, 2, 29), QTime(0, 0)), true);
        // XS1 at 23:30 lies within the range. XS2, one second after its end, must stay out.
        TypeDate(f->dtpEnd[0], QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)), true);
        QCOMPARE(f->dtpEnd[0]->DateTime(), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
        QVERIFY(ClickButton(f, QStringLiteral("查询")));
        QCOMPARE(Codes(*f), QStringList{QStringLiteral("XS1")});

        // A year and a period: the year typed, the month, then the first half
        // chosen, with a list of customers typed into a slot.
        f = Open(99001);
        QVERIFY(f && f->frameSql[1]->Visible());
        QCOMPARE(f->cmbPeriod[1]->ListCount(), 19);
        // The year is filled in from the fixed clock before anything is typed.
        QCOMPARE(f->txtYear[1]->Text(), QStringLiteral("2024"));
        Type(f->txtYear[1], QStringLiteral("2024"));
        Choose(f->cmbPeriod[1], 1);
        QCOMPARE(f->cmbPeriod[1]->Text(), QStringLiteral("2月"));
        QVERIFY(ClickButton(f, QStringLiteral("查询")));
        QCOMPARE(Codes(*f), QStringList{QStringLiteral("XS1")});
        // The first half of 2024 holds XS1, XS2 and XS3. The customer list keeps O'Brien and 丙',
        // so XS2 of 甲'乙 drops out. The empty items, between the two semicolons and after the last
        // one, must neither fail nor let other customers in.
        Choose(f->cmbPeriod[1], 17);
        QCOMPARE(f->cmbPeriod[1]->Text(), QStringLiteral("上半年"));
        QCOMPARE(f->cmbField[1]->Tag(), QStringLiteral("Customer"));
        Type(f->cmbField[1], QStringLiteral("O'Brien;;丙';"));
        QCOMPARE(f->cmbField[1]->Text(), QStringLiteral("O'Brien;;丙';"));
        QVERIFY(ClickButton(f, QStringLiteral("查询")));
        QCOMPARE(Codes(*f), (QStringList{QStringLiteral("XS1"), QStringLiteral("XS3")}));
        // 所有 lifts the customer condition. With the old list still in the slot XS5, whose customer
        // is 戊', would not be found.
        Type(f->cmbField[1], QStringLiteral("所有"));
        Type(f->txtYear[1], QStringLiteral("2023"));
        Choose(f->cmbPeriod[1], 18); // 下半年
        QVERIFY(ClickButton(f, QStringLiteral("查询")));
        QCOMPARE(Codes(*f), QStringList{QStringLiteral("XS5")});
        QCOMPARE(dialogs->messages(), none);
        // No period: refused and told, the grid emptied of nothing new.
        f->cmbPeriod[1]->SetListIndex(-1);
        QVERIFY(ClickButton(f, QStringLiteral("查询")));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("请选择时期")});
        // Emptied here so that the check at the end of the test sees only messages from the later
        // frames.
        dialogs->clear();

        // A range of months: February to March.
        f = Open(99003);
        QVERIFY(f && f->frameSql[3]->Visible());
        // The range runs from 202402 to 202403 in YM, so XS3 with 202401 and XS4 with 202407 are
        // left out.
        TypeDate(f->dtpStart[3], QDateTime(QDate(2024, 2, 1), QTime(0, 0)), false);
        TypeDate(f->dtpEnd[3], QDateTime(QDate(2024, 3, 1), QTime(0, 0)), false);
        QCOMPARE(f->dtpEnd[3]->DateTime().date().month(), 3);
        QVERIFY(ClickButton(f, QStringLiteral("查询")));
        QCOMPARE(Codes(*f), (QStringList{QStringLiteral("XS1"), QStringLiteral("XS2")}));

        // One year, by a click on the spinner's down arrow.
        f = Open(99005);
        QVERIFY(f && f->frameSql[5]->Visible());
        QToolButton* down = Arrow(f->UpDownYear[5], Qt::DownArrow);
        QVERIFY(down);
        QTest::mouseClick(down, Qt::LeftButton);
        QCOMPARE(f->txtYear[5]->Text(), QStringLiteral("2023"));
        QVERIFY(ClickButton(f, QStringLiteral("查询")));
        QCOMPARE(Codes(*f), QStringList{QStringLiteral("XS5")});

        // A quarter: none chosen takes today's (the second, shown), then the third.
        f = Open(99006);
        QVERIFY(f && f->frameSql[6]->Visible());
        QVERIFY(f->UpDownYear[6]);
        // Unlike the year frame above, this one does not refuse a missing period. On 20 May it
        // falls back to the second quarter and shows it in the list; no bill is dated from April
        // to June, so the grid stays empty.
        f->cmbPeriod[6]->SetListIndex(-1);
        QVERIFY(ClickButton(f, QStringLiteral("查询")));
        QCOMPARE(f->cmbPeriod[6]->Text(), QStringLiteral("2季度"));
        QCOMPARE(Codes(*f), none);
        // Entries count from 0, so 2 is the third quarter. XS4 of 1 July is its only bill.
        Choose(f->cmbPeriod[6], 2);
        QVERIFY(ClickButton(f, QStringLiteral("查询")));
        QCOMPARE(Codes(*f), QStringList{QStringLiteral("XS4")});
        QTest::mouseClick(Arrow(f->UpDownYear[6], Qt::UpArrow), Qt::LeftButton);
        QCOMPARE(f->txtYear[6]->Text(), QStringLiteral("2025"));
        QVERIFY(ClickButton(f, QStringLiteral("查询")));
        QCOMPARE(Codes(*f), none);
        QCOMPARE(dialogs->messages(), none);
    }

    // The slots of a grid type with more condition columns than slots, their
    // lists, buttons and pickers, and what they put into the condition.
    void slotsAndPickers_data() { dbtest::AddKindRows(); }
    void slotsAndPickers()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("Pub_CJGroup")}));
        // The doubled quotes are SQL escapes; the names stored are 五'金 and 电'器. The IDs matter
        // later, as the group is put into the condition by its ID.
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (9001, 0, 1, 'G1', '五''金')")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (9002, 0, 2, 'G2', '电''器')")));
        AllowReports(QStringLiteral("|99100|"));
        ui::ScriptedDialogsScope dialogs;
        FakePickers picker;
        // The fake lives on this function's stack, so the service installed before must come back
        // on every way out, also after a failed check. The guard sees to that.
        PickerService* before = InstallPickers(&picker);
        const auto restore = qScopeGuard([before] { InstallPickers(before); });

        frmReport* f = Open(99100);
        QVERIFY(f);
        QStringList tags, captions, buttons;
        // Grid type 99100 offers eight condition columns for six slots. They are filled in column
        // order, so Address and EmpMan are the ones left over. BillMan gets a slot but no button.
        for (int i = 0; i < 6; ++i) {
            QVERIFY(f->cmbField[size_t(i)]->Visible());
            tags << f->cmbField[size_t(i)]->Tag();
            captions << f->lblField[size_t(i)]->Caption();
            if (f->cmdField[size_t(i)]->Visible())
                buttons << f->cmbField[size_t(i)]->Tag();
            QCOMPARE(f->cmdField[size_t(i)]->Tag(), QStringLiteral("Pub_CJGroup")); // from the first caption
        }
        QCOMPARE(tags, (QStringList{"GroupID", "Vender", "CLCode", "clname", "XMName", "BillMan"}));
        QCOMPARE(captions, (QStringList{"商品类别", "供应商", "商品编码", "商品名称", "项目", "制单人"}));
        QCOMPARE(buttons, (QStringList{"GroupID", "Vender", "CLCode", "clname", "XMName"}));
        forms::ComboBox* group = f->cmbField[0];
        // 所有 comes first, then the two groups inserted above.
        QCOMPARE(group->ListCount(), 3);
        QCOMPARE(group->List(0), QStringLiteral("所有"));
        QCOMPARE(group->List(1), QStringLiteral("五'金"));
        QCOMPARE(f->cmbField[5]->Text(), QStringLiteral("所有")); // not the operator's name

        // The buttons, clicked: each picker's choice lands in its slot.
        for (int i : {0, 1, 2, 4})
            QTest::mouseClick(f->cmdField[size_t(i)]->View(), Qt::LeftButton);
        QCOMPARE(picker.calls, (QStringList{"tree Pub_CJGroup 0", "vender", "goods", "xmname"}));
        QCOMPARE(group->Text(), QStringLiteral("电'器"));
        // The answer names an entry of the list, so that entry is selected and not just its text
        // shown. The ID for the condition depends on this.
        QCOMPARE(group->ListIndex(), 2);
        QCOMPARE(f->cmbField[1]->Text(), QStringLiteral("甲'供应商"));
        QCOMPARE(f->cmbField[2]->Text(), QStringLiteral("A'01"));
        QCOMPARE(f->cmbField[3]->Text(), QString()); // "clname" is not "CLName"
        QCOMPARE(f->cmbField[4]->Text(), QStringLiteral("项目'A"));
        // The tree opens on the item chosen.
        QTest::mouseClick(f->cmdField[0]->View(), Qt::LeftButton);
        QCOMPARE(picker.calls.last(), QStringLiteral("tree Pub_CJGroup 9002"));
        QCOMPARE(f->GetRptProjectName(), QStringLiteral("项目'A"));

        // The condition: the group by its identifier, the texts bound.
        f->chkSqlLike->SetValue(1);
        QTest::mouseClick(f->chkSqlLike->View(), Qt::LeftButton);
        QCOMPARE(f->chkSqlLike->Value(), 0);
        const RptCond cond = f->GetRptCond();
        // clname is empty and BillMan stands at 所有, so neither adds a condition.
        QCOMPARE(cond.FieldColumns(), (QStringList{"GroupID", "Vender", "CLCode", "XMName"}));
        QCOMPARE(cond.FieldSql().text, QStringLiteral(" And GroupID=? And Vender=? And CLCode=? And XMName=?"));
        // The parameters follow the order of the question marks. The group appears as the number
        // 9002 and the other slots as their texts, quotes and all.
        QCOMPARE(cond.FieldSql(QStringLiteral("k")).params,
                 (QVariantList{9002, QStringLiteral("甲'供应商"), QStringLiteral("A'01"), QStringLiteral("项目'A")}));
        // A group text that names no item: only the text, and no condition.
        f->SetControlText(QString(), QStringLiteral("别的"), 4711L);
        QCOMPARE(group->Text(), QStringLiteral("别的"));
        QVERIFY(!f->GetRptCond().FieldColumns().contains(QStringLiteral("GroupID")));
        QCOMPARE(dialogs->messages(), QStringList{});
    }

    // Reports 305, 306, 317, 318 show an operator without the rights of the
    // user editors his own entries only; the department slot keeps him to
    // his own department.
    void ownEntriesAndDepartment()
    {
        OPEN_REUSED_BILL_SET(m_scratch, int(db::KindFile), QStringList{});
        AllowReports(QStringLiteral("|317|100|"));
        testsupport::GrantOpers(LoginUser().UserID, 1073, {});
        QVERIFY(!IsAdministrator());
        // Set before the report is opened. It is shared by the whole program, so the guard below
        // clears it again along with the rights.
        SysSetting().CurDept = QStringLiteral("销'售部");
        const auto restore = qScopeGuard([] {
            SysSetting().CurDept.clear();
            UserPerms().Clear();
        });
        ui::ScriptedDialogsScope dialogs;

        frmReport* f = Open(317);
        QVERIFY(f);
        f->chkSqlLike->SetValue(1);
        QTest::mouseClick(f->chkSqlLike->View(), Qt::LeftButton);
        QCOMPARE(f->chkSqlLike->Value(), 0);
        QCOMPARE(f->cmbField[0]->Tag(), QStringLiteral("EmpMan"));
        // His own name is the only entry and the slot is disabled, so he can neither pick nor type
        // another.
        QCOMPARE(f->cmbField[0]->ListCount(), 1);
        QCOMPARE(f->cmbField[0]->Text(), LoginUser().UserName);
        QVERIFY(!f->cmbField[0]->Enabled());
        QCOMPARE(f->cmbField[1]->Tag(), QStringLiteral("OutDepartment"));
        // Nothing typed: his own department all the same, exactly.
        RptCond cond = f->GetRptCond();
        QCOMPARE(cond.FieldSql().text, QStringLiteral(" And EmpMan=? And OutDepartment=?"));
        QCOMPARE(cond.FieldSql().params, (QVariantList{LoginUser().UserName, QStringLiteral("销'售部")}));
        QCOMPARE(dialogs->messages(), QStringList{});
        // Another department typed: told, and held to his own.
        Type(f->cmbField[1], QStringLiteral("采'购部"));
        cond = f->GetRptCond();
        // The department is the last condition. The text typed is not used; his own department is
        // still the one bound.
        QCOMPARE(cond.FieldSql().params.last(), QVariant(QStringLiteral("销'售部")));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().contains(QStringLiteral("只能查看自己部门的操作情况")));

        // Report 100 on the same columns: the slot is free.
        f = Open(100);
        QVERIFY(f);
        QVERIFY(f->cmbField[0]->Enabled());
        // Only the locked state of report 317, a single entry with his own name, is ruled out
        // here. What else the list holds is left open.
        QVERIFY(f->cmbField[0]->ListCount() != 1 || f->cmbField[0]->Text() != LoginUser().UserName);
    }

    // The option boxes and settings a report's identifier brings.
    void optionsById_data()
    {
        QTest::addColumn<long>("id");
        QTest::addColumn<QStringList>("shown");
        // The names in these lists must stand in the order in which optionsById walks the boxes,
        // as the two lists are compared entry by entry.
        const QStringList totals{QStringLiteral("chkShowXJ"), QStringLiteral("chkShowZJ")};
        const QStringList stock = totals + QStringList{QStringLiteral("chkUnitHB"), QStringLiteral("chkQMShowZero"),
                                                       QStringLiteral("chkShowSizeColor"), QStringLiteral("chkNotShowDel")};
        for (long id : {73L, 76L, 183L, 186L, 420L})
            QTest::newRow(qPrintable(QString::number(id))) << id << stock;
        // These reports show no totals boxes, although their row sets ShowXJ to 1. The value of
        // chkShowXJ is checked for them all the same.
        for (long id : {405L, 413L, 415L})
            QTest::newRow(qPrintable(QString::number(id)))
                << id << QStringList{QStringLiteral("chkShowZero"), QStringLiteral("chkShowSizeColor")};
        for (long id : {202L, 218L, 310L})
            QTest::newRow(qPrintable(QString::number(id))) << id << totals + QStringList{QStringLiteral("chkShowUnExec")};
        for (long id : {305L, 5119L, 5313L, 219L})
            QTest::newRow(qPrintable(QString::number(id))) << id << totals;
    }
    void optionsById()
    {
        QFETCH(long, id);
        QFETCH(QStringList, shown);
        OPEN_REUSED_BILL_SET(m_scratch, int(db::KindFile), QStringList{});
        db::Connection* sys = gDbSys();
        // The system database may already hold a report with this number, so it is replaced by a
        // plain row. What differs between the data rows then comes from the identifier alone.
        QVERIFY(sys->Execute(QStringLiteral("Delete From AnlyList Where ID=?"), {qlonglong(id)}));
        QVERIFY(sys->Execute(QStringLiteral("Insert Into AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlConType, "
                                            "DateCode, BuildType, IsTip, TipDays, ChartType, ShowXJ, ShowZJ, IsHide) "
                                            "Values (?, 2, 91, 'T', '选项', 20006, 0, 'H.BillDate', 0, 0, 0, 0, 1, 0, 0)"),
                             {qlonglong(id)}));
        AllowReports(QStringLiteral("|%1|").arg(id));
        frmReport* f = Open(id);
        QVERIFY(f);
        QCOMPARE(f->ID(), id);
        QCOMPARE(f->Def().TipDays, 30L); // 0 counts as 30
        QStringList visible;
        // chkShowPiHao and chkHideBF are in none of the expected lists, so including them here
        // checks that they stay hidden.
        for (forms::CheckBox* c : {f->chkShowXJ, f->chkShowZJ, f->chkShowZero, f->chkUnitHB, f->chkQMShowZero,
                                   f->chkShowUnExec, f->chkShowSizeColor, f->chkShowPiHao, f->chkNotShowDel, f->chkHideBF})
            if (c->Visible())
                visible << c->Name();
        QCOMPARE(visible, shown);
        QCOMPARE(f->chkShowXJ->Value(), 1);
        QCOMPARE(f->PageFlag(), id == 5313 ? 1 : 0);
        // This report starts with a range of its own: from the first of the current month to the
        // midnight that ends today. With the clock at 20 May that is 1 May 0:00 to 21 May 0:00.
        if (id == 5119) {
            QCOMPARE(f->dtpStart[0]->DateTime(), QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
            QCOMPARE(f->dtpEnd[0]->DateTime(), QDateTime(QDate(2024, 5, 21), QTime(0, 0)));
        }
    }
};

int main(int argc, char** argv)
{
    // Widgets need the application object first. The test object is made after it and so is
    // destroyed before it.
    QApplication app(argc, argv);
    TstRptConditionPanel t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_rpt_condition_panel.moc"

// Fill-ins from linked records, the required-field check, list-view keys,
// date-range presets and the record-by-id service, on account sets made
// from the shipped template (both database kinds).
#include "TestSupport.h"
#include "controls/ControlItems.h"
#include "controls/DateRange.h"
#include "controls/FillIns.h"
#include "core/Session.h"
#include "lookup/BillServices.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/listview/ListViewModel.h"
#include "platform/ui/Dialogs.h"
#include <QRandomGenerator>
#include <QTest>

namespace {

// The record input form: a ContractHost with generated fields.
struct InputForm : forms::Form, ContractHost {
    // Tying the items to this form is what lets a fill that receives only the items reach SetObjID
    // here.
    InputForm() : forms::Form(QStringLiteral("dlgInputEx")) { items.SetForm(this); }
    ControlItems items;
    // Stays 0 until a fill reports a contract, so a test can tell "never told" from a reported
    // identifier.
    int objId = 0;
    void SetObjID(int id) override { objId = id; }
    // Adds a text box and returns the item looked up under the same name. The starting text "old"
    // lets a test tell a box that was left alone from one that was filled with an empty value.
    ControlItem* text(const QString& field, const QString& value = QStringLiteral("old"))
    {
        items.AddCtrl(ctlTextBox, field, QString(), 0, 0, 1000, 300);
        ControlItem* it = items.GetItem(field);
        it->SetText(value);
        return it;
    }
};

QString templateDir() { return qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq"); }

// openSet runs these one by one, in this order, so the table is dropped and created before its
// rows go in. Neighbouring literals without a comma between them form one statement. The data
// holds the edge cases on purpose: names that occur twice (projects 8 and 9, contracts 13 and 14),
// Null beside empty text, a seal that is normal but lent, and a code with a quote in it.
const char* const kRows[] = {
    // Projects belong to the contract module, which adds the table to the
    // template; this one lacks XMVal4.
    "DROP TABLE IF EXISTS HT_XMB",
    "CREATE TABLE HT_XMB (ID INTEGER, Code VARCHAR(50), Name VARCHAR(255), HTCust1 VARCHAR(255), HTCust2 VARCHAR(255), "
    "HTCust3 VARCHAR(255), HTCust4 VARCHAR(255), HTCust5 VARCHAR(255), XMVal1 FLOAT, XMVal2 FLOAT, XMVal3 FLOAT, "
    "XMVal5 FLOAT)",
    "INSERT INTO HT_XMB (ID, Code, Name, HTCust1, HTCust2, HTCust5, XMVal1, XMVal5) VALUES "
    "(7, 'XM7', '东区工程', '甲方', NULL, '五', 12.5, 3), (8, 'XM8', '西区工程', 'w1', 'w2', '', 1, 2), "
    "(9, 'XM9', '西区工程', 'dup', '', '', 0, 0)",
    "INSERT INTO HTB (ID, Code, Name, Custom1, Custom2, Custom3) VALUES "
    "(12, 'HT-12', '城东合同', 'c1', 'c2', NULL), (13, 'HT-13', '同名合同', 'a', 'b', 'c'), (14, 'HT-14', '同名合同', 'x', 'y', 'z')",
    "INSERT INTO HT_YZB (ID, Code, Name, YZState, ProjName) VALUES "
    "(1, 'YZ1', '合同章', '正常', ''), (2, 'YZ2', '旧章', '作废', '北区'), (3, 'YZ3', '财务章', '正常', '东区工程')",
    "INSERT INTO RS_Employee (ID, Code, Name, NewDepartMent) VALUES (1, 'E1', '张三', '财务部'), (2, 'O''1', '李四', '仓库')",
    "INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Code, Name) VALUES (9041, 3, 90, 'D-01', '销售部')",
};

} // namespace

// The tests share one global connection, gDbAdoRef(). A test that needs data calls openSet first,
// and cleanup() closes the set afterwards, so no test sees rows that another one changed. Tests
// with a kind column run once for each database kind.
class TstFillIns : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    // Held by pointer so that its life runs from initTestCase to cleanupTestCase.
    // requiredFieldWithoutLabelFails reads the log lines through it.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

    // A fresh account set from the template, with the linked records, as
    // the open set.
    bool openSet(int kind)
    {
        // The connection stays local until all the rows are in. Any early return destroys it and
        // leaves the global one as it was, so a half-filled set never becomes the open one.
        auto c = std::make_unique<db::Connection>();
        c->SetKind(kind);
        if (kind == db::KindFile) {
            // The random hexadecimal part gives each call its own file, since openSet runs many
            // times in one run.
            const QString file = m_scratch.file(QStringLiteral("set%1.sys").arg(QRandomGenerator::global()->generate(), 0, 16));
            // CreateDatabase returns the reason of a failure as text; an empty text means success.
            if (!c->CreateDatabase(file, templateDir()).isEmpty())
                return false;
            c->SetSource(file);
        } else {
            const dbtest::Server s = dbtest::TestServer();
            if (!s.ok)
                return false;
            dbtest::SetServer(*c, s);
            const QString name = QStringLiteral("vbt_fill_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
            const QString why = c->CreateDatabase(name, templateDir());
            if (!why.isEmpty()) {
                qWarning() << why;
                return false;
            }
            // Handed to the scratch object only once the database exists, but before Open and the
            // rows, which can still fail.
            m_scratch.own(name);
            c->SetDBName(name);
        }
        if (!c->Open())
            return false;
        // Stops at the first statement that fails and logs the database error with the statement,
        // because the caller sees only false.
        for (const char* sql : kRows)
            if (!c->Execute(QString::fromUtf8(sql))) {
                qWarning() << c->LastError() << sql;
                return false;
            }
        // From here on the code under test finds this set through gDbAdo().
        gDbAdoRef() = std::move(c);
        return true;
    }

    // Only the server kind can be skipped, when no test server is available; the file kind runs
    // everywhere.
    bool skipKind(int kind) { return kind == db::KindServer && !dbtest::TestServer().ok; }

private slots:
    void initTestCase() { m_folder = std::make_unique<testsupport::ProgramFolder>(true); }
    void cleanupTestCase()
    {
        // The connection goes first, while the program folder still exists.
        gDbAdoRef().reset();
        m_folder.reset();
    }
    // Qt Test calls this after each test function and each data row, also when one has failed or
    // been skipped. Resetting an already empty pointer does nothing, so tests that open no set are
    // fine too.
    void cleanup() { gDbAdoRef().reset(); }

    // The rows supply the "kind" value that project() fetches; each one gets a fresh account set.
    void project_data() { dbtest::AddKindRows(); }
    void project()
    {
        QFETCH(int, kind);
        if (skipKind(kind)) QSKIP("VELBO_TEST_PG not set");
        QVERIFY(openSet(kind));
        InputForm f;
        ControlItem* name = f.text(QStringLiteral("XMName"));
        ControlItem* cust1 = f.text(QStringLiteral("HTCust1"));
        ControlItem* cust2 = f.text(QStringLiteral("HTCust2"));
        ControlItem* val1 = f.text(QStringLiteral("XMVal1"));
        // Written in lower case and missing from HT_XMB, so the fill must pass over it without an
        // error and without clearing it.
        ControlItem* val4 = f.text(QStringLiteral("xmval4"));
        ControlItem* val5 = f.text(QStringLiteral("XMVal5"));

        // The identifier goes in and out. With an empty name it selects the record; with 0 and a
        // name, the record is sought by name and its identifier is written back.
        int id = 7;
        UpdateCtrlByXMB(f.items, QString(), id);
        QCOMPARE(id, 7);
        QCOMPARE(name->Text(), QStringLiteral("东区工程"));
        // The name box also carries the identifier of the project in its tag.
        QCOMPARE(name->Tag(), QStringLiteral("7"));
        QCOMPARE(cust1->Text(), QStringLiteral("甲方"));
        QCOMPARE(cust2->Text(), QString()); // Null comes as the empty text
        QCOMPARE(val1->Text(), QStringLiteral("12.5"));
        QCOMPARE(val4->Text(), QStringLiteral("old")); // a field the record lacks
        QCOMPARE(val5->Text(), QStringLiteral("3"));
        QCOMPARE(f.objId, 0); // a project tells the form nothing

        // By name: the first of two projects of the name.
        id = 0;
        UpdateCtrlByXMB(f.items, QStringLiteral("西区工程"), id);
        QCOMPARE(id, 8);
        QCOMPARE(cust1->Text(), QStringLiteral("w1"));

        // An identifier or a name that no project has: nothing changes.
        id = 99;
        // The identifier is left at 99, not reset to 0, so a caller can't tell from it that
        // nothing was found.
        UpdateCtrlByXMB(f.items, QString(), id);
        QCOMPARE(id, 99);
        id = 0;
        // The quotes must count as part of the name. Were they read as SQL, the condition would
        // hold for every row and id would no longer be 0.
        UpdateCtrlByXMB(f.items, QStringLiteral("x' Or '1'='1"), id);
        QCOMPARE(id, 0);
        QCOMPARE(name->Text(), QStringLiteral("西区工程"));
    }

    void contract_data() { dbtest::AddKindRows(); }
    void contract()
    {
        QFETCH(int, kind);
        if (skipKind(kind)) QSKIP("VELBO_TEST_PG not set");
        QVERIFY(openSet(kind));
        InputForm f;
        ControlItem* code = f.text(QStringLiteral("HTCode"));
        ControlItem* proj = f.text(QStringLiteral("ProjName"));
        ControlItem* c3 = f.text(QStringLiteral("Custom3"));
        int id = 0;
        // Contracts 13 and 14 share this name; the first one wins, and the form is told 13 through
        // SetObjID.
        UpdateCtrlByHTB(f.items, QStringLiteral("同名合同"), id);
        QCOMPARE(id, 13);
        QCOMPARE(f.objId, 13);
        QCOMPARE(code->Text(), QStringLiteral("HT-13"));
        QCOMPARE(c3->Text(), QStringLiteral("c"));
        // An assignment yields the variable itself in C++, so this sets id to 12 and still binds
        // to the reference parameter.
        UpdateCtrlByHTB(f.items, QString(), id = 12);
        QCOMPARE(proj->Text(), QStringLiteral("城东合同"));
        // Contract 12 has Null in Custom3, which must wipe the "c" left by contract 13. Otherwise
        // the form would mix two records.
        QCOMPARE(c3->Text(), QString());
        id = 404;
        UpdateCtrlByHTB(f.items, QString(), id);
        QCOMPARE(id, 404);
        // The form still holds 12 from the last contract found: a failed search neither reports
        // 404 nor empties the boxes.
        QCOMPARE(f.objId, 12);
        QCOMPARE(code->Text(), QStringLiteral("HT-12"));

        // A form that is no ContractHost is filled all the same.
        forms::Form plain(QStringLiteral("frmBill"));
        ControlItems items;
        items.SetForm(&plain);
        // The lower-case name is found as well as HTCode above: fields match whatever their case.
        items.AddCtrl(ctlTextBox, QStringLiteral("htcode"), QString(), 0, 0, 1000, 300);
        id = 14;
        UpdateCtrlByHTB(items, QString(), id);
        QCOMPARE(items.GetItem(QStringLiteral("htcode"))->Text(), QStringLiteral("HT-14"));
    }

    void sealsAndDepartments()
    {
        QVERIFY(openSet(db::KindFile));
        // Records the messages raised while it lives, so that their text and order can be
        // compared.
        ui::ScriptedDialogsScope dialogs;
        InputForm f;
        ControlItem* code = f.text(QStringLiteral("yzcode"), QStringLiteral("keep"));
        // Not normal and lent: only the first warning.
        QVERIFY(!UpdateCtrlCodeByName(f.items, QStringLiteral("YZName"), 2));
        // Normal but lent: the warning names the seal and the project.
        QVERIFY(!UpdateCtrlCodeByName(f.items, QStringLiteral("yzname"), 3));
        // Two calls, two messages. Seal 2 is both void and lent to a project, yet gives one
        // message, so the state is tested before the loan and ends the check.
        QCOMPARE(dialogs->messages(), (QStringList{"印章【YZ2】不是正常状态,请选择正常状态印章！",
                                                   "印章【YZ3】已经借出工程【东区工程】了,请选择还未使用的工程！"}));
        // A refused seal must not leave its code on the form.
        QCOMPARE(code->Text(), QStringLiteral("keep"));
        QVERIFY(UpdateCtrlCodeByName(f.items, QStringLiteral("yzname"), 1));
        QCOMPARE(code->Text(), QStringLiteral("YZ1"));
        // A department pick on a form without deptcode stands.
        QVERIFY(UpdateCtrlCodeByName(f.items, QStringLiteral("department"), 9041));
        // Added only now, so the same pick is tried first without and then with a box to receive
        // the code.
        ControlItem* dept = f.text(QStringLiteral("DeptCode"));
        QVERIFY(UpdateCtrlCodeByName(f.items, QStringLiteral("Department"), 9041));
        QCOMPARE(dept->Text(), QStringLiteral("D-01"));
        QVERIFY(!UpdateCtrlCodeByName(f.items, QStringLiteral("department"), 9999));
        // The count is still 2: an unknown department is refused by the return value alone,
        // without a dialog.
        QCOMPARE(dialogs->messages().size(), 2);
    }

    void employeeByCode_data() { dbtest::AddKindRows(); }
    void employeeByCode()
    {
        QFETCH(int, kind);
        if (skipKind(kind)) QSKIP("VELBO_TEST_PG not set");
        QVERIFY(openSet(kind));
        InputForm f;
        ControlItem* man = f.text(QStringLiteral("empman"));
        // Stored as O'1; the doubled quote in the insert statement is only SQL notation. The form
        // has no department box yet, and that does not make the call fail.
        QVERIFY(UpdateEmpByCode(f.items, QStringLiteral("O'1"))); // a quote in the code is a value
        QCOMPARE(man->Text(), QStringLiteral("李四"));
        ControlItem* dept = f.text(QStringLiteral("DepartMent"));
        QVERIFY(UpdateEmpByCode(f.items, QStringLiteral("E1")));
        QCOMPARE(man->Text(), QStringLiteral("张三"));
        QCOMPARE(dept->Text(), QStringLiteral("财务部"));
        QVERIFY(!UpdateEmpByCode(f.items, QStringLiteral("E9")));
        // An unknown code leaves the last employee on the form.
        QCOMPARE(man->Text(), QStringLiteral("张三"));
        // With no set open, the call must return false and not touch a null connection.
        gDbAdoRef().reset();
        QVERIFY(!UpdateEmpByCode(f.items, QStringLiteral("E1")));
    }

    void recordById()
    {
        QVERIFY(openSet(db::KindFile));
        // A null connection stands for the open account set, as the contract found here shows.
        db::RecordsetPtr rs = OpenRsByID(13, nullptr, QStringLiteral("HTB"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Text(QStringLiteral("Code")), QStringLiteral("HT-13"));
        // No such record gives a recordset at its end, while a table that does not exist gives a
        // null pointer. Callers have to test both before reading a field.
        rs = OpenRsByID(404, gDbAdo(), QStringLiteral("HTB"));
        QVERIFY(rs && rs->Eof());
        QVERIFY(!OpenRsByID(1, nullptr, QStringLiteral("NoSuchTable")));
        // The week has no interval here and gives an empty text, just as an empty word does.
        const QList<QPair<QString, QString>> units = {{"年", "yyyy"}, {"月", "m"}, {"日", "d"}, {"小时", "h"}, {"周", ""}, {"", ""}};
        for (const auto& [word, unit] : units)
            QCOMPARE(GetDateAddInterval(word), unit);
    }

    // The check stops at the first required item left empty, in creation order.
    void requiredFields()
    {
        // Each case changes a freshly built form through set, then states the result and the one
        // message expected; message is compared only when ok is false.
        struct Case {
            const char* name;
            std::function<void(ControlItems&)> set;
            bool ok;
            const char* message;
        };
        // Three blanks count as empty. A disabled item is skipped, so with Code disabled the
        // complaint moves on to Kind. A combo box passes with typed text that is not in its list,
        // or with a chosen entry even if that entry's text is blank.
        const QList<Case> cases = {
            {"blanks only", [](ControlItems& i) { i.GetItem("Code")->SetText("   "); }, false, "编码：不能为空"},
            {"disabled and empty", [](ControlItems& i) { i.GetItem("Code")->SetEnabled(false); }, false, "类别：不能为空"},
            {"combo with typed text", [](ControlItems& i) {
                 i.GetItem("Code")->SetText("A1");
                 i.GetItem("Kind")->SetText("新类别");
             }, true, ""},
            {"combo chosen with blank text", [](ControlItems& i) {
                 i.GetItem("Code")->SetText("A1");
                 i.GetItem("Kind")->cmbBox->SetListIndex(0);
             }, true, ""},
            {"two empty: the first one", [](ControlItems&) {}, false, "编码：不能为空"},
        };
        for (const Case& c : cases) {
            forms::Form f(QStringLiteral("dlgInputEx"));
            ControlItems items;
            items.SetForm(&f);
            // The label and the box share a name. That is how the check finds the caption: "编码："
            // followed by "不能为空" makes the message.
            items.AddCtrl(ctlLabel, QStringLiteral("Code"), QStringLiteral("编码："), 0, 0, 900, 300);
            items.AddCtrl(ctlTextBox, QStringLiteral("Code"), QString(), 1000, 0, 900, 300, 0, 0, 1);
            items.AddCtrl(ctlLabel, QStringLiteral("Kind"), QStringLiteral("类别："), 0, 400, 900, 300);
            items.AddCtrl(ctlComboBox, QStringLiteral("Kind"), QString(), 1000, 400, 900, 300, 0, 0, 1);
            // The blank entry at index 0 serves the case that chooses it; its text alone would
            // count as empty.
            items.GetItem(QStringLiteral("Kind"))->cmbBox->AddItem(QStringLiteral(" "));
            // The date picker and the check box are never filled in, yet the passing cases give no
            // message, so neither is reported as empty.
            items.AddCtrl(ctlDTPicker, QStringLiteral("BillDate"), QString(), 1000, 800, 900, 300, 0, 0, 1);
            items.AddCtrl(ctlCheckBox, QStringLiteral("IsStop"), QString(), 1000, 1200, 900, 300, 0, 0, 1);
            c.set(items);
            ui::ScriptedDialogsScope dialogs;
            // All cases run inside one test function, so the case name has to be printed to show
            // which one failed. The first failure ends the loop.
            QVERIFY2(IsValidData(items) == c.ok, c.name);
            QCOMPARE(dialogs->messages(), c.ok ? QStringList() : QStringList{QString::fromUtf8(c.message)});
        }
    }

    // A check that cannot be made refuses the save and says so.
    void requiredFieldWithoutLabelFails()
    {
        forms::Form f(QStringLiteral("dlgInputEx"));
        ControlItems items;
        items.SetForm(&f);
        items.AddCtrl(ctlTextBox, QStringLiteral("Code"), QString(), 1000, 0, 900, 300, 0, 0, 1);
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(!IsValidData(items));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().contains(QStringLiteral("Code")));
        // The failure must also reach the program log, with the name of the item that could not be
        // checked; a user sees only the dialog.
        const QStringList log = m_folder->logLines();
        QVERIFY(!log.isEmpty());
        QVERIFY2(log.last().contains(QStringLiteral("mdlControlIsValidData(Code)")), qPrintable(log.last()));
    }

    void listViewKeys()
    {
        listview::ListViewModel list;
        QVERIFY(!IsExistListItem(QStringLiteral("a"), list));
        list.ListItems().Add(0, QStringLiteral("Bill12"), QStringLiteral("单据"));
        list.ListItems().Add(0, QStringLiteral("Goods"), QStringLiteral("商品"));
        QVERIFY(IsExistListItem(QStringLiteral("Goods"), list));
        // Keys are compared with their case, unlike the field names of the fills.
        QVERIFY(!IsExistListItem(QStringLiteral("goods"), list));
        QVERIFY(!IsExistListItem(QString(), list));
    }

    void dateRangePresets_data()
    {
        // accYear and accMonth of 0 mean that no accounting period is set. An empty "from" marks a
        // row that expects an error.
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<int>("accYear");
        QTest::addColumn<int>("accMonth");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const QDate dec10(2026, 12, 10); // a Thursday
        // February lies in the first quarter, so the quarter before it is October to December of
        // the year before.
        QTest::newRow("上季 in February") << QDate(2026, 2, 14) << "上季" << 0 << 0 << "2025-10-01 00:00:00" << "2025-12-31 23:59:59";
        QTest::newRow("上季 in May") << QDate(2026, 5, 3) << "上季" << 0 << 0 << "2026-01-01 00:00:00" << "2026-03-31 23:59:59";
        QTest::newRow("上年") << dec10 << "上年" << 0 << 0 << "2025-01-01 00:00:00" << "2025-12-31 23:59:59";
        // The week begins on Monday: from Thursday the 10th it goes back three days to the 7th.
        // The next row checks that a Monday goes back none.
        QTest::newRow("本周至今") << dec10 << "本周至今" << 0 << 0 << "2026-12-07 00:00:00" << "2026-12-10 23:59:59";
        QTest::newRow("本周至今 on a Monday") << QDate(2026, 12, 7) << "本周至今" << 0 << 0 << "2026-12-07 00:00:00" << "2026-12-07 23:59:59";
        QTest::newRow("本月至今 on the 1st") << QDate(2026, 3, 1) << "本月至今" << 0 << 0 << "2026-03-01 00:00:00" << "2026-03-01 23:59:59";
        QTest::newRow("本年至今") << dec10 << "本年至今" << 0 << 0 << "2026-01-01 00:00:00" << "2026-12-10 23:59:59";
        QTest::newRow("会计本期 month 12") << dec10 << "会计本期" << 2025 << 12 << "2025-12-01 00:00:00" << "2025-12-31 23:59:59";
        // Accounting month 5 lies in the second quarter, hence April to June, although today is in
        // December.
        QTest::newRow("会计本季") << dec10 << "会计本季" << 2026 << 5 << "2026-04-01 00:00:00" << "2026-06-30 23:59:59";
        QTest::newRow("会计本年") << dec10 << "会计本年" << 2025 << 3 << "2025-01-01 00:00:00" << "2025-12-31 23:59:59";
        QTest::newRow("会计上期 in January") << dec10 << "会计上期" << 2026 << 1 << "2025-12-01 00:00:00" << "2025-12-31 23:59:59";
        QTest::newRow("会计上季 first quarter") << dec10 << "会计上季" << 2026 << 2 << "2025-10-01 00:00:00" << "2025-12-31 23:59:59";
        QTest::newRow("会计上年") << dec10 << "会计上年" << 2026 << 6 << "2025-01-01 00:00:00" << "2025-12-31 23:59:59";
        // Without an accounting period the preset falls back on the month of today.
        QTest::newRow("会计本期 unset: this month") << dec10 << "会计本期" << 0 << 0 << "2026-12-01 00:00:00" << "2026-12-31 23:59:59";
        QTest::newRow("所有") << dec10 << "所有" << 0 << 0 << "1900-01-01 00:00:00" << "2026-12-10 23:59:59";
        QTest::newRow("自定义") << dec10 << "自定义" << 0 << 0 << "1900-01-01 00:00:00" << "2026-12-10 23:59:59";
        QTest::newRow("unknown: an error, nothing set") << dec10 << "下月" << 0 << 0 << "" << "";
    }
    void dateRangePresets()
    {
        QFETCH(QDate, today);
        QFETCH(QString, preset);
        QFETCH(int, accYear);
        QFETCH(int, accMonth);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // The clock stands at 15:20, so an end of 23:59:59 shows that the range covers whole days
        // and does not stop at the present time.
        testsupport::FixedClock clock(QDateTime(today, QTime(15, 20)));
        AccountingYear() = accYear;
        AccountingMonth() = accMonth;
        forms::ComboBox cmb;
        LoadDateRangeCombo(&cmb);
        // The preset is chosen by its text. Most of those tested are not among the entries
        // LoadDateRangeCombo adds, so the text decides and not the list index.
        cmb.SetText(preset);
        forms::DTPicker a, b;
        // A value that no preset yields, so that untouched pickers can be recognised after an
        // error.
        const QDateTime before(QDate(2000, 6, 6), QTime(6, 6));
        a.SetValue(before);
        b.SetValue(before);
        bool raised = false;
        try {
            SetDateRangeByCombo(&cmb, &a, &b);
        } catch (const rt::Error&) {
            raised = true;
        }
        // Restored before the first check, because a failed QCOMPARE or QVERIFY returns at once
        // and would leave the period set for later tests. The chained form works because both
        // functions return references.
        AccountingYear() = AccountingMonth() = 0;
        const QString f = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        if (from.isEmpty()) {
            QVERIFY(raised);
            QCOMPARE(a.DateTime(), before);
            QCOMPARE(b.DateTime(), before);
            return;
        }
        QVERIFY(!raised);
        QCOMPARE(a.DateTime().toString(f), from);
        QCOMPARE(b.DateTime().toString(f), to);
    }

    // The accounting quarters lie in the accounting year, which need not be
    // the calendar year of today (a year not yet closed, a year ahead).
    void accountingQuartersInTheAccountingYear_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<int>("accYear");
        QTest::addColumn<int>("accMonth");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Month 11 of 2025 gives October to December 2025, though the clock stands in December
        // 2026.
        QTest::newRow("本季, year behind") << "会计本季" << 2025 << 11 << "2025-10-01 00:00:00" << "2025-12-31 23:59:59";
        QTest::newRow("本季, year ahead") << "会计本季" << 2027 << 2 << "2027-01-01 00:00:00" << "2027-03-31 23:59:59";
        QTest::newRow("上季, year behind") << "会计上季" << 2025 << 8 << "2025-04-01 00:00:00" << "2025-06-30 23:59:59";
        // Month 3 lies in the first quarter of 2025, so the previous quarter falls in 2024: one
        // year before the accounting year, two before today.
        QTest::newRow("上季 of a first quarter") << "会计上季" << 2025 << 3 << "2024-10-01 00:00:00" << "2024-12-31 23:59:59";
    }
    void accountingQuartersInTheAccountingYear()
    {
        QFETCH(QString, preset);
        QFETCH(int, accYear);
        QFETCH(int, accMonth);
        QFETCH(QString, from);
        QFETCH(QString, to);
        testsupport::FixedClock clock(QDateTime(QDate(2026, 12, 10), QTime(15, 20)));
        AccountingYear() = accYear;
        AccountingMonth() = accMonth;
        forms::ComboBox cmb;
        LoadDateRangeCombo(&cmb);
        cmb.SetText(preset);
        forms::DTPicker a, b;
        SetDateRangeByCombo(&cmb, &a, &b);
        // As in dateRangePresets, the shared period is cleared before a check can leave the
        // function.
        AccountingYear() = AccountingMonth() = 0;
        const QString f = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        QCOMPARE(a.DateTime().toString(f), from);
        QCOMPARE(b.DateTime().toString(f), to);
    }

    // Only the "#" that delimit dates turn into quotes: a "#" or a function
    // name inside a text literal stays, so that a typed text neither breaks
    // the statement nor ends its literal.
    void serverTextKeepsLiterals_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("server");
        QTest::newRow("hash in a text") << " and Name='A#1' and D>=#2026-01-01#" << " and Name='A#1' and D>='2026-01-01'";
        // Both "#" lie between the quotes. Turned into quotes, they would close the text after
        // "%x" and make the rest part of the condition.
        QTest::newRow("hashes that would end the literal")
            << " and Name like '%x# or 1=1 or Name=#%' Escape '!'" << " and Name like '%x# or 1=1 or Name=#%' Escape '!'";
        // The doubled quote does not end the text, so the "#" after Neil stays. The real end comes
        // one character later, and now() beyond it is converted.
        QTest::newRow("doubled quote") << " and N='O''Neil#' and E<now()" << " and N='O''Neil#' and E<getdate()";
        QTest::newRow("function name in a text") << " and Memo='date()' and F<date()" << " and Memo='date()' and F<getdate()";
    }
    void serverTextKeepsLiterals()
    {
        QFETCH(QString, sql);
        QFETCH(QString, server);
        // The statement is converted in place; the return value is an error text, empty on
        // success.
        QCOMPARE(ConvertSqlToServer(sql), QString());
        QCOMPARE(sql, server);
    }

    void dateRangeListAndServerText()
    {
        forms::ComboBox cmb;
        // An entry from before the load shows that loading appends and does not clear the list, so
        // loading twice would list the presets twice.
        cmb.AddItem(QStringLiteral("旧"));
        LoadDateRangeCombo(&cmb);
        QStringList got;
        for (int i = 0; i < cmb.ListCount(); ++i)
            got << cmb.List(i) + QLatin1Char('=') + QString::number(cmb.ItemData(i));
        QCOMPARE(got, (QStringList{"旧=0", "所有=0", "本年至今=1", "本月至今=2", "自定义=3"}));
        // A null combo box is accepted and ignored.
        LoadDateRangeCombo(nullptr);

        // now(), date() and time() in lower case all become getdate(). Date() with a capital stays
        // as it is, and so does a getdate() already there.
        QString sql = QStringLiteral("Select * From T Where D>=#2026-01-01# And E<now() And F<Date() And G<date() And H<getdate() And I<time()");
        QCOMPARE(ConvertSqlToServer(sql), QString());
        QCOMPARE(sql, QStringLiteral("Select * From T Where D>='2026-01-01' And E<getdate() And F<Date() And G<getdate() And H<getdate() And I<getdate()"));
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc file must be
// included below it; without that the meta-object code is missing and the program does not link.
QTEST_MAIN(TstFillIns)
#include "tst_fillins.moc"

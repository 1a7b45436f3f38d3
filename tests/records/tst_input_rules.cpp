// The field rules of the record input form over generated controls on an
// offscreen form: value changes and their chains, keys, leaving a field, the
// check before the save, clicks, pickers and what a pick fills, the defaults
// of a new record per table.
#include "controls/ControlItems.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "platform/ui/Dialogs.h"
#include "records/InputEquipment.h"
#include "records/InputRules.h"
#include "PermSupport.h"
#include "TestSupport.h"
#include <QApplication>
#include <QTest>

namespace {

// An input form with its generated fields and the fixed controls the rules reach.
struct Host : forms::Form, InputFormHost {
    // Ties form, collection and context together and connects the Change event alone, so a SetText
    // in a test runs the value rules and their chains at once. Keys, leaving and clicks reach the
    // rules through direct calls, or through wireAll.
    Host() : forms::Form(QStringLiteral("dlgInputEx"))
    {
        items.SetForm(this);
        ctx.Form = this;
        ctx.Ctrls = &items;
        ctx.Host = this;
        // Ready from the start, since these tests have no layout phase; add() lowers it for a
        // moment while it presets a value.
        ctx.Ready = true;
        QObject::connect(&items, &ControlItems::Change, [this](ControlItem* it) { inputrules::ValueChanged(ctx, *it); });
    }
    ControlItems items;
    InputContext ctx;
    // -1 means the rules have not called the host, which 0 and 1 could not tell from a call with
    // false or true. closed counts the calls, so closing twice would show.
    int addLike = -1, ok = -1, closed = 0;
    // The collection's events to the rules, as the form wires them.
    void wireAll()
    {
        // The key goes on by reference, so a rule that sets it to 0 swallows it for the widget as
        // well.
        QObject::connect(&items, &ControlItems::KeyPress,
                         [this](ControlItem* it, int& k) { inputrules::KeyPressed(ctx, *it, k); });
        // ValidateValue answers whether the field may be left, while the event asks whether to
        // cancel, hence the negation.
        QObject::connect(&items, &ControlItems::Validate,
                         [this](ControlItem* it, bool& cancel) { cancel = !inputrules::ValidateValue(ctx, *it); });
        QObject::connect(&items, &ControlItems::Click, [this](ControlItem* it) { inputrules::ButtonClicked(ctx, *it); });
    }
    void ShowAddLike(bool shown) override { addLike = shown ? 1 : 0; }
    void EnableOK(bool enabled) override { ok = enabled ? 1 : 0; }
    void CloseForm() override { ++closed; }

    // "key" a text box, "key#" a numeric text box, "key@" a date picker,
    // "key?" a check box, "key^" a combo box, "key!" a button; "=value" its text.
    ControlItem* add(const QString& control)
    {
        // The kind mark belongs to the name in front of the first "=", as in
        // "BeginDate@=2026-03-01". The value is the rest of the string, so it may hold further "="
        // signs.
        QString name = control.section(u'=', 0, 0);
        const QString value = control.contains(u'=') ? control.section(u'=', 1) : QString();
        int kind = ctlTextBox, dataType = 0;
        const QChar last = name.isEmpty() ? QChar() : name.back();
        // "#" changes the data type and leaves the kind a text box; the other marks change the
        // kind and leave the type 0.
        if (last == u'#') dataType = 1;
        if (last == u'@') kind = ctlDTPicker;
        if (last == u'?') kind = ctlCheckBox;
        if (last == u'^') kind = ctlComboBox;
        if (last == u'!') kind = ctlCommandButton;
        // The mark is cut off before the control is made, so tests look the field up by its bare
        // name: "Qty#" is found as "Qty".
        if (QStringLiteral("#@?^!").contains(last))
            name.chop(1);
        // The count is taken before the new control joins, so the tops run 120, 520, 920. With a
        // height of 300 the controls do not overlap, which the typed and clicked test needs.
        items.AddCtrl(kind, name, QString(), 1200, 120 + 400 * items.Count(), 1500, 300, 0, dataType);
        ControlItem* it = items.Items().last();
        if (!value.isEmpty()) {
            // A preset must not set off the rules, otherwise "usemonths=6" would already rewrite
            // useyears before the test begins. The earlier state is put back rather than true, so
            // a host that is not ready stays so.
            const bool ready = ctx.Ready;
            ctx.Ready = false;
            // A check box takes its state as a number; the other kinds, date pickers included,
            // take the text.
            if (kind == ctlCheckBox)
                it->SetValue(value.toInt());
            else
                it->SetText(value);
            ctx.Ready = ready;
        }
        return it;
    }
    void addAll(const QStringList& controls)
    {
        for (const QString& s : controls)
            add(s);
    }
    QString text(const QString& key) const
    {
        ControlItem* it = items.GetItem(key);
        return it ? it->Text() : QStringLiteral("<none>");
    }
    // "key=value" pairs compared with the fields.
    void expect(const QStringList& pairs) const
    {
        // The pair is rebuilt with the field's present text, so a failure shows the field's name
        // beside both values. "creditmoney=" expects an empty field. A failed comparison leaves
        // this function and marks the test failed, but the calling test runs on.
        for (const QString& p : pairs)
            QCOMPARE(QString(p.section(u'=', 0, 0) + u'=' + text(p.section(u'=', 0, 0))), p);
    }
};

// The pickers shown, as "Init 2", "InitEx 4247 DBTblList", ... joined by "; ".
QStringList g_plans;
void recordPlan(const PickerPlan& plan, forms::Form*)
{
    // Takes the place of the real picker display: the plan is written down as one line of text and
    // no window opens. The text part is left out when empty, which gives "Init 2" rather than
    // "Init 2 " with a trailing blank.
    QStringList calls;
    for (const PickerCall& c : plan.calls) {
        // Indexed by the call's kind, so the order here must follow the kinds of PickerCall; a
        // kind added there needs its name at the same place.
        static const char* names[] = {"Init", "InitEx", "SetParm", "SetHideToolBar", "SetShowProp", "SetShowNav",
                                      "SetShowTree", "SetMulInsert", "SetSqlCont"};
        calls << (QString::fromLatin1(names[c.kind]) + u' ' + QString::number(c.number) +
                  (c.text.isEmpty() ? QString() : u' ' + c.text));
    }
    g_plans << calls.join(QStringLiteral("; "));
}

// Equipment services that give fixed running hours and note every question.
struct FixedHours : InputEquipment {
    // Static, because the object itself is handed over to the installed services and the tests
    // keep no pointer to it. Both values outlive a test, so each test that uses them sets them
    // first.
    static inline QStringList asked;
    static inline bool fail = false;
    Result CalcEquipTJ(db::Connection&, const QString& key, long equipID, int, int, long leaveOut,
                       std::optional<double>& value) override
    {
        // Noted before the failure is thrown, so a failing question is also on record. The three
        // parts are key, equipment and the record to leave out, as in "ljyzhours 7 42".
        asked << QStringLiteral("%1 %2 %3").arg(key).arg(equipID).arg(leaveOut);
        if (fail)
            throw std::runtime_error("statistics table missing");
        value = 120;
        return Result::Ok();
    }
};

// The statements openSet runs, in order, so a table comes before its rows. Customer, vender,
// equipment and contract all have a row with ID 5 but different names; a lookup in the wrong table
// therefore shows in the name. In Equip_SH, object 20 has passed step 1, 21 was refused at step 2
// and 22 has passed both; object 19 has no row.
const char* const kTables[] = {
    "CREATE TABLE Pub_Customer (ID INTEGER, Code VARCHAR(50), Name VARCHAR(100))",
    "INSERT INTO Pub_Customer VALUES (5, 'C5', '城东客户')",
    "CREATE TABLE Pub_Vender (ID INTEGER, Code VARCHAR(50), Name VARCHAR(100))",
    "INSERT INTO Pub_Vender VALUES (5, 'V5', '城西供应商')",
    "CREATE TABLE EquipMent (ID INTEGER, Code VARCHAR(50), Name VARCHAR(100), UseDepartMent VARCHAR(50), "
    "BGMan VARCHAR(50), Address VARCHAR(100))",
    "INSERT INTO EquipMent VALUES (5, 'E5', '数控车床', '一车间', '王五', '东厂房'), (7, 'E7', '立铣', '二车间', '赵六', '西厂房')",
    "CREATE TABLE HTB (ID INTEGER, Code VARCHAR(50), Name VARCHAR(255), Custom1 VARCHAR(50), Custom2 VARCHAR(50), "
    "Custom3 VARCHAR(50))",
    "INSERT INTO HTB VALUES (5, 'HT-5', '城东项目', 'c1', 'c2', NULL)",
    "CREATE TABLE HT_YZB (ID INTEGER, Code VARCHAR(50), Name VARCHAR(100), YZState VARCHAR(50), ProjName VARCHAR(255))",
    "INSERT INTO HT_YZB VALUES (1, 'YZ1', '合同章', '正常', ''), (2, 'YZ2', '财务章', '作废', ''), "
    "(3, 'YZ3', '公章', '正常', '东区工程')",
    "CREATE TABLE HT_SFJH (ID INTEGER, HTID INTEGER, Name VARCHAR(100), HTSFType INTEGER, YSMoney NUMERIC(18,2), "
    "WSFMoney NUMERIC(18,2), YSDate DATE, YiShouMoney NUMERIC(18,2))",
    "INSERT INTO HT_SFJH VALUES (8, 5, '首付款', 1, 1500.5, 300, '2026-04-30', 1200.5), "
    "(9, 5, '尾款', 1, 800, 800, '2026-09-30', NULL), (10, 6, '别的合同', 1, 1, 1, '2026-09-30', 0)",
    "CREATE TABLE RS_Employee (ID INTEGER, Code VARCHAR(50), Name VARCHAR(50), NewDepartMent VARCHAR(100))",
    "INSERT INTO RS_Employee VALUES (1, 'E1', '张三', '财务部'), (2, 'E2', 'O''Neil', '仓库')",
    "CREATE TABLE OA_FlowStep (ID INTEGER, ObjID INTEGER, StepNo INTEGER, Name VARCHAR(50))",
    "INSERT INTO OA_FlowStep VALUES (1, 6085, 1, '部门审核'), (2, 6085, 2, '经理审批')",
    "CREATE TABLE Equip_SH (ID INTEGER, ObjID INTEGER, StepNo INTEGER, AuthResult VARCHAR(20))",
    "INSERT INTO Equip_SH VALUES (1, 20, 1, '通过'), (2, 21, 1, '通过'), (3, 21, 2, '不通过'), (4, 22, 1, '通过'), "
    "(5, 22, 2, '通过')",
    "CREATE TABLE HT_SK (ID INTEGER, CWFlag INTEGER)",
    "INSERT INTO HT_SK VALUES (1, 1), (2, 0)",
    "CREATE TABLE RS_EmpGroup (ID INTEGER, ParentID INTEGER, OrderNo INTEGER, Name VARCHAR(50))",
    "INSERT INTO RS_EmpGroup VALUES (3, 1, 2, '二部'), (1, 0, 1, '公司'), (2, 1, 1, '一部')",
    "CREATE TABLE Sys_Users (ID INTEGER, OrderNo INTEGER, Name VARCHAR(50), GroupID INTEGER, AuthGrade INTEGER)",
    "INSERT INTO Sys_Users VALUES (1, 1, '李四', 3, 1), (2, 2, '王五', 3, 0), (3, 3, '赵六', 4, 2), (4, 4, '钱七', 3, 2)",
};

} // namespace

// Most tests make a fresh Host, preset its fields and call one function of inputrules, then
// compare fields, messages and the Changed flag. Those that read data call openSet first, many of
// them for both kinds of database. Shared between tests are the program folder, the login, the
// picker recorder and the global connection.
class TstInputRules : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    // Made before the system databases are opened and dropped after they are closed.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

    // Builds a scratch database of the given kind with all of kTables and makes it the global
    // connection. The global is replaced only when the last statement has succeeded; on a failure
    // the previous connection stays and false comes back. Fetch gDbAdo() after this call, since a
    // pointer taken earlier belongs to the connection being replaced.
    bool openSet(int kind)
    {
        std::unique_ptr<db::Connection> c = m_scratch.make(kind);
        if (!c)
            return false;
        for (const char* sql : kTables)
            if (!c->Execute(QString::fromUtf8(sql))) {
                qWarning() << c->LastError() << sql;
                return false;
            }
        gDbAdoRef() = std::move(c);
        return true;
    }

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        // This login name is what the defaults are expected to put into BillMan, EmpMan and
        // AuthMan.
        LoginUser().UserName = QStringLiteral("张三");
        // From here on a picker rule ends in g_plans, so no test can hang on an open picker.
        inputrules::InstallPickerPlanShow(&recordPlan);
    }
    void cleanupTestCase()
    {
        // Taken down in reverse: recorder and services first, then the connections, and the folder
        // last.
        inputrules::InstallPickerPlanShow({});
        InstallEquipmentServices(nullptr);
        gDbAdoRef().reset();
        CloseSysDbs();
        m_folder.reset();
    }
    // Runs before each data row too, so g_plans holds the plans of one row.
    void init() { g_plans.clear(); }

    // A field changes -> the fields derived from it (rules chain through the
    // change of what they write).
    void valueChanges_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("expect");
        // 2 years give 24 months. Writing the months sets off the reverse rule, 24 / 12 = 2, so
        // useyears must still read 2.
        QTest::newRow("years to months") << QStringList{"useyears", "usemonths"} << "useyears" << "2"
                                         << QStringList{"usemonths=24", "useyears=2"};
        // 18 / 12 = 1.5 years, which in turn gives 1.5 * 12 = 18 months: the two rules settle
        // instead of driving each other on.
        QTest::newRow("months to years, at rest") << QStringList{"useyears", "usemonths"} << "usemonths" << "18"
                                                  << QStringList{"useyears=1.5", "usemonths=18"};
        // "2年" is not a number as a whole, so the leading 2 is not used and the months keep their
        // 6.
        QTest::newRow("years not a number") << QStringList{"useyears", "usemonths=6"} << "useyears" << "2年"
                                            << QStringList{"usemonths=6"};
        // Three months after January 31 would be April 31; the day falls back to the last of
        // April.
        QTest::newRow("probation end clamps the day") << QStringList{"rzdate@", "syenddate@"} << "rzdate" << "2026-01-31"
                                                      << QStringList{"syenddate=2026-04-30"};
        // A man's date lies 60 years after birth, a woman's 50. Without the sex field the 50 years
        // apply, as the third row shows.
        QTest::newRow("retirement of a man") << QStringList{"sex=男", "birthday@", "txdate"} << "birthday"
                                             << "1970-05-01" << QStringList{"txdate=2030-05-01"};
        QTest::newRow("retirement of a woman") << QStringList{"sex=女", "birthday@", "txdate"} << "birthday"
                                               << "1970-05-01" << QStringList{"txdate=2020-05-01"};
        QTest::newRow("retirement without sex") << QStringList{"birthday@", "txdate"} << "birthday" << "1970-05-01"
                                                << QStringList{"txdate=2020-05-01"};
        // The plain difference of the dates, without counting the first day: March 1 to March 31
        // is 30. Backwards it turns negative and is not cut to 0.
        QTest::newRow("days of a period") << QStringList{"BeginDate@=2026-03-01", "EndDate@", "GCDays"} << "EndDate"
                                          << "2026-03-31" << QStringList{"GCDays=30"};
        QTest::newRow("days backwards") << QStringList{"BeginDate@=2026-03-31", "EndDate@", "GCDays"} << "EndDate"
                                        << "2026-03-01" << QStringList{"GCDays=-30"};
        QTest::newRow("works days") << QStringList{"JHKGDate@=2026-01-01", "JHWGDate@", "GCDays"} << "JHWGDate"
                                    << "2027-01-01" << QStringList{"GCDays=365"};
        QTest::newRow("received sum") << QStringList{"ssmoney1=100.5", "ssmoney2", "ssmoney"} << "ssmoney2" << "-20"
                                      << QStringList{"ssmoney=80.5"};
        // ysmoney2 does not exist in this form and counts as nothing in the sum, 70 + 0 = 70.
        QTest::newRow("receivable sum, one part missing") << QStringList{"ysmoney1", "ysmoney"} << "ysmoney1" << "70"
                                                          << QStringList{"ysmoney=70"};
        // 1000 - 300 = 700.
        QTest::newRow("owed after advance") << QStringList{"rkmoney=1000", "YUFUMoney", "YINFUMoney"} << "YUFUMoney"
                                            << "300" << QStringList{"YINFUMoney=700"};
        // "3/4" is neither worked out nor read as 3; the result field keeps its old 5.
        QTest::newRow("operand with a slash") << QStringList{"rkmoney=1000", "YUFUMoney", "YINFUMoney=5"} << "YUFUMoney"
                                              << "3/4" << QStringList{"YINFUMoney=5"};
        // An approved amount of 0 falls back to the total: 5000 * 10 / 100 = 500. In the next row
        // 3000 is approved and wins over the total, giving 300.
        QTest::newRow("guarantee of the total") << QStringList{"authmoney=0", "totalprice=5000", "bzrate", "bzmoney"}
                                                << "bzrate" << "10" << QStringList{"bzmoney=500"};
        QTest::newRow("guarantee of the approved") << QStringList{"authmoney=3000", "totalprice=5000", "bzrate", "bzmoney"}
                                                   << "bzrate" << "10" << QStringList{"bzmoney=300"};
        // One month after January 31 is clamped to February 28, as 2026 is no leap year.
        QTest::newRow("next date by period") << QStringList{"DateL@=2026-01-31", "PeriodUnit=月", "Period", "DateN@"}
                                             << "Period" << "1" << QStringList{"DateN=2026-02-28"};
    }
    void valueChanges()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, changed);
        QFETCH(QString, value);
        QFETCH(QStringList, expect);
        Host h;
        h.addAll(fields);
        // Cleared after the presets, so the check at the end proves that this one change marked
        // the record.
        h.ctx.Changed = false;
        // No rule is called by hand; the Change connection made by Host starts the chain.
        h.items.GetItem(changed)->SetText(value);
        h.expect(expect);
        QVERIFY(h.ctx.Changed);
    }

    // Before the form is laid out nothing is derived and nothing is marked.
    void changesWaitForTheForm()
    {
        Host h;
        h.addAll({"useyears", "usemonths=6", "perexec"});
        // Lowered after the fields are in place; the months must keep 6 where a ready form would
        // compute 24.
        h.ctx.Ready = false;
        h.items.GetItem("useyears")->SetText("2");
        QCOMPARE(h.text("usemonths"), QStringLiteral("6"));
        ui::ScriptedDialogsScope dialogs;
        // 500 is far outside 0 to 100, yet leaving the field is allowed and silent while the form
        // is not ready.
        h.items.GetItem("perexec")->SetText("500");
        QVERIFY(inputrules::ValidateValue(h.ctx, *h.items.GetItem("perexec")));
        QVERIFY(!h.ctx.Changed);
        QVERIFY(dialogs->messages().isEmpty());
    }

    // Keys typed into a field: what passes (the key as it comes back) and what Enter computes.
    void keys_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("passed");
        QTest::addColumn<QStringList>("expect");
        const QStringList numeric{"Qty#"};
        QTest::newRow("digit") << numeric << "Qty" << int('7') << int('7') << QStringList{};
        QTest::newRow("point") << numeric << "Qty" << int('.') << int('.') << QStringList{};
        QTest::newRow("minus") << numeric << "Qty" << int('-') << int('-') << QStringList{};
        // Slash and colon are the characters directly before "0" and after "9", so these two rows
        // pin both ends of the digit range.
        QTest::newRow("slash") << numeric << "Qty" << int('/') << 0 << QStringList{};
        QTest::newRow("colon") << numeric << "Qty" << int(':') << 0 << QStringList{};
        QTest::newRow("letter") << numeric << "Qty" << int('a') << 0 << QStringList{};
        // Key 8 is the backspace; it must pass a numeric field although it is no digit.
        QTest::newRow("backspace") << numeric << "Qty" << 8 << 8 << QStringList{};
        QTest::newRow("text field takes letters") << QStringList{"Memo"} << "Memo" << int('a') << int('a') << QStringList{};
        // Four characters are the limit of Period: a fifth digit is swallowed, a fourth passes,
        // and the backspace still works in a full field.
        QTest::newRow("period of four") << QStringList{"Period=1234"} << "Period" << int('5') << 0 << QStringList{};
        QTest::newRow("period of three") << QStringList{"Period=123"} << "Period" << int('5') << int('5') << QStringList{};
        QTest::newRow("period backspace") << QStringList{"Period=1234"} << "Period" << 8 << 8 << QStringList{};
        // 13 is Enter. 3 * 2.5 = 7.5 goes to both targets; in the next row OriginValue is absent
        // and SumP is still filled.
        QTest::newRow("amount times price")
            << QStringList{"Amount=3", "Price=2.5", "SumP", "OriginValue"} << "Price" << 13 << 13
            << QStringList{"SumP=7.5", "OriginValue=7.5"};
        QTest::newRow("product without its target") << QStringList{"Amount=3", "Price=2.5", "SumP"} << "Amount" << 13
                                                    << 13 << QStringList{"SumP=7.5"};
        // bqsump = 10 * 20 = 200, cqje1 = 2 * 5 = 10, cqje2 = 1 * 7 = 7. The total adds the
        // deduction with its own sign and the extra: 200 + 10 + 7 - 3 + 1 = 215.
        QTest::newRow("settlement")
            << QStringList{"bqdays=10", "bqprice=20", "cqamount1=2", "cqprice1=5", "cqamount2=1", "cqprice2=7",
                           "sykk=-3", "jcf=1", "bqsump", "cqje1", "cqje2", "sumjs"}
            << "bqdays" << 13 << 13 << QStringList{"bqsump=200", "cqje1=10", "cqje2=7", "sumjs=215"};
        // The product 4 * 2 = 8 is written first and the numeric filter then drops the Enter. With
        // the filter in front, a numeric field would not compute at all.
        QTest::newRow("numeric Enter is dropped after its rule")
            << QStringList{"Amount#=4", "Price#=2", "SumP"} << "Amount" << 13 << 0 << QStringList{"SumP=8"};
    }
    void keys()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(int, passed);
        QFETCH(QStringList, expect);
        Host h;
        h.addAll(fields);
        // A copy, because the rule writes its verdict back into the key: unchanged when it passes,
        // 0 when it is swallowed.
        int k = key;
        inputrules::KeyPressed(h.ctx, *h.items.GetItem(field), k);
        QCOMPARE(k, passed);
        h.expect(expect);
    }

    void priceFromSum_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("price");
        // 100 / 3 is rounded to two places. An amount of 0, or one that is no number as a whole
        // such as "3件", leaves the price at 9, so nothing is divided by zero.
        QTest::newRow("thirds") << "3" << "33.33";
        QTest::newRow("no amount") << "0" << "9";
        QTest::newRow("amount no number") << "3件" << "9";
    }
    void priceFromSum()
    {
        QFETCH(QString, amount);
        QFETCH(QString, price);
        Host h;
        h.addAll({"sump=100", "amount=" + amount, "price=9"});
        // Called for sump, the field just typed into; the price follows from sum and amount, the
        // reverse of the product that Enter computes.
        inputrules::KeyReleased(h.ctx, *h.items.GetItem("sump"), 0, 0);
        QCOMPARE(h.text("price"), price);
    }

    // Leaving a field: whether it keeps the focus, what is shown, what is cleared.
    void leaving_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("expect");
        // 101 and -1 are refused, while 100 and 0 themselves are accepted.
        QTest::newRow("progress above 100") << QStringList{"PerExec=101"} << "PerExec" << false
                                            << "进度描述在0到100之间，请正确输入！" << QStringList{};
        QTest::newRow("progress below 0") << QStringList{"PerExec=-1"} << "PerExec" << false
                                          << "进度描述在0到100之间，请正确输入！" << QStringList{};
        QTest::newRow("progress 100") << QStringList{"PerExec=100"} << "PerExec" << true << "" << QStringList{};
        QTest::newRow("progress 0") << QStringList{"PerExec=0"} << "PerExec" << true << "" << QStringList{};
        // The presets get past the key filter, as a pasted text could. This check therefore judges
        // the whole text: "1/2", "1:30" and "12kg" are refused, "-2.5" and an empty field are not.
        QTest::newRow("numeric with a slash") << QStringList{"Qty#=1/2"} << "Qty" << false << "【Qty】请输入数字！"
                                              << QStringList{};
        QTest::newRow("numeric with a colon") << QStringList{"Qty#=1:30"} << "Qty" << false << "【Qty】请输入数字！"
                                              << QStringList{};
        QTest::newRow("numeric leading number") << QStringList{"Qty#=12kg"} << "Qty" << false << "【Qty】请输入数字！"
                                                << QStringList{};
        QTest::newRow("numeric negative") << QStringList{"Qty#=-2.5"} << "Qty" << true << "" << QStringList{};
        QTest::newRow("numeric empty") << QStringList{"Qty#"} << "Qty" << true << "" << QStringList{};
        // Debit and credit exclude each other, and the field being left wins. An empty one clears
        // nothing, so merely passing through it does not lose the other amount.
        QTest::newRow("debit clears credit") << QStringList{"debitmoney=5", "creditmoney=7"} << "debitmoney" << true
                                             << "" << QStringList{"creditmoney=", "debitmoney=5"};
        QTest::newRow("empty debit leaves credit") << QStringList{"debitmoney", "creditmoney=7"} << "debitmoney" << true
                                                   << "" << QStringList{"creditmoney=7"};
        QTest::newRow("credit clears debit") << QStringList{"debitmoney=5", "creditmoney=7"} << "creditmoney" << true
                                             << "" << QStringList{"debitmoney=", "creditmoney=7"};
    }
    void leaving()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, field);
        QFETCH(bool, leaves);
        QFETCH(QString, message);
        QFETCH(QStringList, expect);
        // Collects the messages instead of showing them, so a refused field can be compared by its
        // text.
        ui::ScriptedDialogsScope dialogs;
        Host h;
        h.addAll(fields);
        QCOMPARE(inputrules::ValidateValue(h.ctx, *h.items.GetItem(field)), leaves);
        QCOMPARE(dialogs->messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        h.expect(expect);
        // Holds for the refused rows as well: leaving a field marks the record whether or not the
        // value is accepted.
        QVERIFY(h.ctx.Changed);
    }

    // The check before the save refuses what leaving a field refuses, without a message.
    void checkBeforeSave_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("reason");
        // A sign and a missing leading zero are fine in numeric fields, and "1/2" is fine in Memo,
        // which is plain text and not checked for numbers.
        QTest::newRow("numbers") << QStringList{"Qty#=-3", "Price#=.5", "Memo=1/2"} << "";
        // The first field is good, so the reason shows that the check goes on and names the field
        // that fails.
        QTest::newRow("a date in a numeric field") << QStringList{"Qty#=3", "Price#=2026/1/1"} << "【Price】请输入数字！";
        QTest::newRow("progress") << QStringList{"PerExec=150"} << "进度描述在0到100之间，请正确输入！";
        // Progress is checked as a number although its box is a plain text box; text that is no
        // number gets the same reason as one out of range.
        QTest::newRow("progress as text") << QStringList{"PerExec=一半"} << "进度描述在0到100之间，请正确输入！";
    }
    void checkBeforeSave()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, reason);
        ui::ScriptedDialogsScope dialogs;
        Host h;
        h.addAll(fields);
        const Result r = inputrules::CheckBeforeSave(h.ctx);
        // The result counts as success exactly when the reason is empty. The reason travels back
        // to the caller, which decides how to show it, so no dialog may appear here.
        QCOMPARE(bool(r), reason.isEmpty());
        QCOMPARE(r.reason, reason);
        QVERIFY(dialogs->messages().isEmpty());
    }

    // Check boxes and combo boxes of the asset sheets.
    void clicks()
    {
        ui::ScriptedDialogsScope dialogs;
        // Declared before the hosts that point to it, so the grid outlives them.
        grid::GridModel lines;
        lines.SetCols(2);
        lines.SetFixedRows(1);
        // Three rows with one fixed make two lines, that is two devices on the sheet.
        lines.SetRows(3);
        lines.SetColKey(1, QStringLiteral("UseState"));
        Host h;
        h.ctx.SubGrid = &lines;
        ControlItem* dbtype = h.add("DBType?");
        h.ctx.Changed = false;
        dbtype->SetValue(1);
        // Called by hand, because wireAll is not used here and the Click event reaches no rule.
        inputrules::ButtonClicked(h.ctx, *dbtype);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("多台设备不能做部门级之间调拨！")});
        // The refusal takes the tick back and must leave the record unmarked, as if the click had
        // not happened.
        QCOMPARE(dbtype->Value().toInt(), 0);
        QVERIFY(!h.ctx.Changed);

        // One fixed row and one line: a single device may be moved between departments, so the
        // tick stays and marks the record.
        lines.SetRows(2);
        dbtype->SetValue(1);
        inputrules::ButtonClicked(h.ctx, *dbtype);
        QCOMPARE(dbtype->Value().toInt(), 1);
        QVERIFY(h.ctx.Changed);

        ControlItem* del = h.add("DelFlag?");
        // Two lines again, to see that the write-off reaches each line and not just the first. The
        // column is found by its key UseState.
        lines.SetRows(3);
        del->SetValue(1);
        inputrules::ButtonClicked(h.ctx, *del);
        QCOMPARE(lines.TextMatrix(1, 1), QStringLiteral("已报废"));
        QCOMPARE(lines.TextMatrix(2, 1), QStringLiteral("已报废"));

        // A temporary transfer empties and locks the group; taken back, the
        // department goes back to where it came from.
        h.addAll({"GroupID=一车间", "OldDepartMent=二车间", "NewDepartMent=三车间"});
        ControlItem* temp = h.add("DBType1?");
        temp->SetValue(1);
        inputrules::ButtonClicked(h.ctx, *temp);
        QCOMPARE(h.text("GroupID"), QString());
        QVERIFY(!h.items.GetItem("GroupID")->Enabled());
        // Drops the earlier messages, so the next comparison sees the question about the cancelled
        // transfer alone.
        dialogs->clear();
        temp->SetValue(0);
        inputrules::ButtonClicked(h.ctx, *temp);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("是否取消临时调拨，取消后，调入单位自动变成为调拨来源了")});
        h.expect({"NewDepartMent=二车间"});
        QVERIFY(h.items.GetItem("GroupID")->Enabled());

        ControlItem* jy = h.add("JYState^");
        jy->cmbBox->AddItem(QStringLiteral("在检"));
        jy->cmbBox->AddItem(QStringLiteral("合格"));
        // The flag follows the chosen entry both ways: "合格" sets JYDone, and going back to "在检"
        // clears it again.
        jy->cmbBox->SetListIndex(1);
        inputrules::ButtonClicked(h.ctx, *jy);
        QVERIFY(h.ctx.JYDone);
        jy->cmbBox->SetListIndex(0);
        inputrules::ButtonClicked(h.ctx, *jy);
        QVERIFY(!h.ctx.JYDone);
    }

    // The issue sheet's type: "出库" hides 入库确定 and opens OK; another type the other way.
    void issueType_data()
    {
        QTest::addColumn<long>("gridType");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("addLike");
        QTest::addColumn<int>("ok");
        QTest::newRow("issue") << 6027L << "出库" << 0 << 1;
        QTest::newRow("stock-in") << 6027L << "入库" << 1 << 0;
        // Another sheet with the same field must not touch the buttons; -1 is the host's mark for
        // a method that was not called.
        QTest::newRow("other sheet") << 6026L << "入库" << -1 << -1;
    }
    void issueType()
    {
        QFETCH(long, gridType);
        QFETCH(QString, type);
        QFETCH(int, addLike);
        QFETCH(int, ok);
        Host h;
        h.ctx.GridType = gridType;
        ControlItem* io = h.add("ZCIOType^");
        io->cmbBox->AddItem(QStringLiteral("出库"));
        io->cmbBox->AddItem(QStringLiteral("入库"));
        // The indexes match the order in which the two entries were added above.
        io->cmbBox->SetListIndex(type == u"出库" ? 0 : 1);
        inputrules::ButtonClicked(h.ctx, *io);
        QCOMPARE(h.addLike, addLike);
        QCOMPARE(h.ok, ok);
    }

    // The header totals from the sub-record grid, split by the source of funds.
    void totals_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("expect");
        const QStringList totals{"TotalPrice", "TotalAmount", "TotalPrice1", "TotalPrice2", "TotalPrice11",
                                 "TotalPrice12", "TotalPrice21", "TotalPrice22"};
        // The first digit of a TotalPrice field follows JFFrom, the second LYType. The price
        // column gives 10 + 20 = 30 and the amounts 1 + 2 = 3; 30 lands in TotalPrice1 and
        // TotalPrice11, and the fields of the other branches are emptied.
        QTest::newRow("higher, army") << totals + QStringList{"JFFrom=上级调拨", "LYType=供应部队"}
                                      << QStringList{"TotalPrice=30", "TotalAmount=3", "TotalPrice1=30", "TotalPrice11=30",
                                                     "TotalPrice12=", "TotalPrice2=", "TotalPrice21=", "TotalPrice22="};
        // The other branch: own funds select 2, and a source other than the army selects the
        // second part, so the 30 goes to TotalPrice2 and TotalPrice22.
        QTest::newRow("own, other") << totals + QStringList{"JFFrom=本级自筹", "LYType=采购"}
                                    << QStringList{"TotalPrice2=30", "TotalPrice22=30", "TotalPrice1=", "TotalPrice21="};
        // A source that is neither of the two fills no part, but it still clears what stood there.
        QTest::newRow("other source") << totals + QStringList{"JFFrom=捐赠"}
                                      << QStringList{"TotalPrice1=", "TotalPrice2=", "TotalPrice11=", "TotalPrice22="};
        // Without the JFFrom field the two parts come from the grid's own columns: SumP1 gives 4 +
        // 8 = 12 and SumP2 gives 6 + 12 = 18.
        QTest::newRow("no source field") << totals << QStringList{"TotalPrice1=12", "TotalPrice2=18", "TotalPrice11="};
    }
    void totals()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, expect);
        grid::GridModel lines;
        lines.SetCols(5);
        lines.SetFixedRows(1);
        lines.SetRows(3);
        // Column 0 has no key, so the loop starts at 1 and the empty first name is not used.
        const char* keys[] = {"", "SumP", "Amount", "SumP1", "SumP2"};
        for (int c = 1; c < 5; ++c)
            lines.SetColKey(c, QString::fromLatin1(keys[c]));
        const char* rows[2][4] = {{"10", "1", "4", "6"}, {"20", "2", "8", "12"}};
        // Shifted by one both ways: row 0 is the fixed heading and column 0 has no key.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c)
                lines.SetTextMatrix(r + 1, c + 1, QString::fromLatin1(rows[r][c]));
        Host h;
        h.ctx.SubGrid = &lines;
        h.addAll(fields);
        // A visible old value in each part, so an expected empty field proves that the rule
        // cleared it and did not merely skip it.
        for (const char* k : {"TotalPrice1", "TotalPrice2", "TotalPrice11", "TotalPrice12", "TotalPrice21", "TotalPrice22"})
            h.items.GetItem(QString::fromLatin1(k))->SetText(QStringLiteral("old"));
        inputrules::UpdateTotalFromGrid(h.ctx);
        h.expect(expect);
    }

    // The object button of a grid type opens the list its range names (bounds included).
    void objectPicker_data()
    {
        QTest::addColumn<long>("gridType");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("table");
        // The calls are compared in order, so a changed sequence of the same calls also fails.
        const QString contract = QStringLiteral("InitEx 4247 DBTblList; SetShowNav 1; SetShowProp 0; SetHideToolBar 1");
        const QString equipment = QStringLiteral("InitEx 5011 DBTblList; SetShowNav 1; SetShowProp 0; SetHideToolBar 1");
        // The rows stand on and just outside the bounds: 2001 and 2998 open the list, 2000 and
        // 2999 open nothing.
        QTest::newRow("2000") << 2000L << "" << "";
        QTest::newRow("2001") << 2001L << "Init 2" << "Pub_Customer";
        QTest::newRow("2998") << 2998L << "Init 2" << "Pub_Customer";
        QTest::newRow("2999") << 2999L << "" << "";
        QTest::newRow("3001") << 3001L << "Init 3" << "Member";
        QTest::newRow("4000") << 4000L << "" << "";
        QTest::newRow("4001") << 4001L << contract << "HTB";
        // Lies inside the contract range 4001 to 4999 but belongs to equipment, so this one type
        // has to be decided before the range.
        QTest::newRow("4261") << 4261L << equipment << "EquipMent";
        QTest::newRow("4999") << 4999L << contract << "HTB";
        QTest::newRow("5000") << 5000L << "" << "";
        QTest::newRow("5001") << 5001L << equipment << "EquipMent";
        QTest::newRow("6999") << 6999L << equipment << "EquipMent";
        QTest::newRow("7000") << 7000L << "" << "";
        QTest::newRow("7001") << 7001L << "Init 7" << "RS_Employee";
        QTest::newRow("7998") << 7998L << "Init 7" << "RS_Employee";
        QTest::newRow("7999") << 7999L << "" << "";
    }
    void objectPicker()
    {
        QFETCH(long, gridType);
        QFETCH(QString, plan);
        QFETCH(QString, table);
        Host h;
        h.ctx.GridType = gridType;
        ControlItem* button = h.add("ObjName!");
        inputrules::ButtonClicked(h.ctx, *button);
        QCOMPARE(g_plans, plan.isEmpty() ? QStringList{} : QStringList{plan});
        // Set even when no list opens, as for 2000; selectObject differs and leaves the key empty
        // in that case.
        QCOMPARE(h.ctx.SelKey, QStringLiteral("ObjName"));
        // The table a pick is read from must agree with the list that was opened, or the ID would
        // be looked up among the wrong records.
        QCOMPARE(inputrules::LinkedObjectOf(gridType).table, table);
    }

    // The object button of the form by its group table.
    void selectObject_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("plan");
        // Equipment opens as "Init 6" here, whereas the object button of a grid type uses the
        // longer InitEx plan for it.
        QTest::newRow("equipment") << "EquipMent" << "Init 6";
        QTest::newRow("contract") << "HTB" << "InitEx 4247 DBTblList; SetShowNav 1; SetShowProp 0; SetHideToolBar 1";
        QTest::newRow("other") << "Pub_CusGroup" << "";
    }
    void selectObject()
    {
        QFETCH(QString, group);
        QFETCH(QString, plan);
        Host h;
        h.ctx.TableGroup = group;
        inputrules::SelectObject(h.ctx);
        QCOMPARE(g_plans, plan.isEmpty() ? QStringList{} : QStringList{plan});
        // The key is fixed to objid rather than taken from a control, and it stays empty if the
        // group table has no picker.
        QCOMPARE(h.ctx.SelKey, plan.isEmpty() ? QString() : QStringLiteral("objid"));
    }

    // A picked object is read from the table the picker listed.
    void pickedObject_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("gridType");
        QTest::addColumn<QString>("name");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            QTest::newRow(qPrintable(k + " customer")) << kind << 2001L << "城东客户";
            // Type 4261 again: read as a contract, ID 5 would give the contract's name instead of
            // the equipment's.
            QTest::newRow(qPrintable(k + " equipment among contracts")) << kind << 4261L << "数控车床";
            QTest::newRow(qPrintable(k + " contract")) << kind << 4100L << "城东项目";
        }
    }
    void pickedObject()
    {
        QFETCH(int, kind);
        QFETCH(long, gridType);
        QFETCH(QString, name);
        QVERIFY(openSet(kind));
        Host h;
        h.ctx.Conn = gDbAdo();
        h.ctx.GridType = gridType;
        h.addAll({"ObjID", "ObjName"});
        // The code and text handed in are dummies; the expected name can come only from the row
        // with ID 5 in the linked table.
        const inputrules::PickOutcome out = inputrules::PickedRecord(h.ctx, "ObjName", "x", "x", 5);
        h.expect({"ObjID=5", "ObjName=" + name});
        // The pick also moves the owner, so later rules and defaults work on the picked object.
        QCOMPARE(h.ctx.OwnerID, 5L);
        QVERIFY(out.detail);
        QCOMPARE(out.detailID, 5L);
    }

    // What a pick fills, by the field the picker was opened for.
    void picks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("picks"); // key|code|text|id, in order
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("expect");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + u' ';
            // The return type is written out so that the lambda gives a reference to the new row;
            // a deduced type would ask for a copy, and the values must be streamed into the
            // table's own row.
            auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(k + QLatin1String(name))); };
            // The seal is in the normal state and bound to no project, so code and name are both
            // filled, whichever of the two fields opened the picker.
            row("seal") << kind << QStringList{"YZCode", "YZName"} << QStringList{"YZName|YZ1|合同章|1"} << ""
                        << QStringList{"YZCode=YZ1", "YZName=合同章"};
            // The state is checked before anything is written, so both fields keep x and y.
            row("seal not in order") << kind << QStringList{"YZCode=x", "YZName=y"} << QStringList{"YZName|YZ2|财务章|2"}
                                     << "印章【YZ2】不是正常状态,请选择完好状态印章！" << QStringList{"YZCode=x", "YZName=y"};
            // This seal's state is normal but its ProjName is filled, so it counts as lent; the
            // message names the project.
            row("seal lent") << kind << QStringList{"YZCode=x", "YZName=y"} << QStringList{"YZCode|YZ3|公章|3"}
                             << "印章【YZ3】已经借出工程【东区工程】了,请选择还未使用的工程！"
                             << QStringList{"YZCode=x", "YZName=y"};
            // Names are compared whole between the commas. The second pick is only the beginning
            // of the first name and is still added, while the repeated first name is not.
            row("persons by whole names")
                << kind << QStringList{"AuthManList"}
                << QStringList{"AuthManList||李四|1", "AuthManList||李|9", "AuthManList||李四|1", "AuthManList||王五|2"} << ""
                << QStringList{"AuthManList=李四,李,王五"};
            // Both department fields are filled from the one column NewDepartMent of the
            // employee's row.
            row("employee and department") << kind << QStringList{"EmpMan", "DepartMent", "NewDepartMent"}
                                           << QStringList{"EmpMan|E1|张三|1"} << ""
                                           << QStringList{"EmpMan=张三", "DepartMent=财务部", "NewDepartMent=财务部"};
            // The quote in the name must not break the lookup of the department.
            row("employee with a quote") << kind << QStringList{"EmpMan", "DepartMent"} << QStringList{"EmpMan|E2|O'Neil|2"}
                                         << "" << QStringList{"EmpMan=O'Neil", "DepartMent=仓库"};
            // The remaining contract fields are filled by the column of the same name, so Custom1
            // gets "c1" from the row with ID 5.
            row("contract fields") << kind << QStringList{"HTCode", "ProjName", "Custom1"} << QStringList{"HTCode|HT-5|城东项目|5"}
                                   << "" << QStringList{"HTCode=HT-5", "ProjName=城东项目", "Custom1=c1"};
            // A field without a rule of its own simply takes the picked text.
            row("any other field") << kind << QStringList{"Vender"} << QStringList{"Vender|V5|城西供应商|5"} << ""
                                   << QStringList{"Vender=城西供应商"};
        }
    }
    void picks()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, picks);
        QFETCH(QString, message);
        QFETCH(QStringList, expect);
        QVERIFY(openSet(kind));
        ui::ScriptedDialogsScope dialogs;
        Host h;
        h.ctx.Conn = gDbAdo();
        h.addAll(fields);
        // The picks go into the same host one after another, which lets the list of persons build
        // up.
        for (const QString& p : picks) {
            // Splitting keeps empty parts, so a pick without a code, as in "key||text|id", still
            // has its four places.
            const QStringList f = p.split(u'|');
            inputrules::PickedRecord(h.ctx, f[0], f[1], f[2], f[3].toLong());
        }
        QCOMPARE(dialogs->messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        h.expect(expect);
    }

    // The group list is filled at the first focus, by parent and order, and only then.
    void groupListOnFocus()
    {
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            QVERIFY(openSet(kind));
            Host h;
            h.ctx.Conn = gDbAdo();
            h.ctx.TableGroup = QStringLiteral("RS_EmpGroup");
            ControlItem* group = h.add("GroupID^");
            inputrules::ListFocused(h.ctx, *group);
            const auto entries = [&] {
                QStringList out;
                for (int i = 0; i < group->cmbBox->ListCount(); ++i)
                    out << group->cmbBox->List(i) + u':' + QString::number(group->cmbBox->ItemData(i));
                return out;
            };
            // The rows were inserted as 3, 1, 2. The parent decides first, 0 before 1, and the
            // order number then puts 2 before 3.
            QCOMPARE(entries(), (QStringList{"公司:1", "一部:2", "二部:3"}));
            QVERIFY(group->IsLoadList);
            // The second focus must add nothing; without the loaded mark the list would grow to
            // six entries.
            inputrules::ListFocused(h.ctx, *group);
            QCOMPARE(entries().size(), 3);
            // A table name that is no name reads nothing.
            Host h2;
            h2.ctx.Conn = gDbAdo();
            h2.ctx.TableGroup = QStringLiteral("RS_EmpGroup; Drop Table HTB");
            ControlItem* other = h2.add("GroupID^");
            inputrules::ListFocused(h2.ctx, *other);
            QCOMPARE(other->cmbBox->ListCount(), 0);
        }
    }

    // A group chosen in the custodian sheet lists that group's users with a
    // grade as custodians, only while the user groups are in use.
    void groupChoice_data()
    {
        QTest::addColumn<long>("gridType");
        QTest::addColumn<QString>("useGroup");
        QTest::addColumn<QStringList>("custodians");
        // Group 3 has three users, one of them with grade 0, who is left out; the user of group 4
        // does not appear either.
        QTest::newRow("custodian sheet") << 5107L << "1" << QStringList{"李四", "钱七"};
        QTest::newRow("no user groups") << 5107L << "0" << QStringList{"旧名单"};
        QTest::newRow("other table") << 5106L << "1" << QStringList{"旧名单"};
    }
    void groupChoice()
    {
        QFETCH(long, gridType);
        QFETCH(QString, useGroup);
        QFETCH(QStringList, custodians);
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            QVERIFY(openSet(kind));
            SetParmValue(QStringLiteral("UseGroup"), useGroup);
            Host h;
            h.ctx.Conn = gDbAdo();
            h.ctx.GridType = gridType;
            ControlItem* group = h.add("GroupID^");
            group->cmbBox->AddItem(QStringLiteral("二车间"));
            // The entry's item data is the group's ID, and that is what the users are looked up
            // by, not the name shown.
            group->cmbBox->SetItemData(0, 3);
            ControlItem* bg = h.add("BGMan^");
            // An old entry in advance: it must be gone when the list is refilled and still be
            // there when the rule does not apply.
            bg->cmbBox->AddItem(QStringLiteral("旧名单"));
            group->cmbBox->SetListIndex(0);
            inputrules::ButtonClicked(h.ctx, *group);
            // Put back before the comparisons, because a failed one leaves the function and would
            // keep the user groups switched on for later tests.
            SetParmValue(QStringLiteral("UseGroup"), QStringLiteral("0"));
            QStringList users;
            for (int i = 0; i < bg->cmbBox->ListCount(); ++i)
                users << bg->cmbBox->List(i);
            QCOMPARE(users, custodians);
            QVERIFY(h.ctx.Changed);
        }
    }

    // Unticking the write-off of a record stored as written off needs the execute right.
    void writeOff_data()
    {
        QTest::addColumn<long>("record");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("told");
        // Without the right the tick comes back and the user is told; with it the box stays empty
        // and no message appears. For a record not stored as written off the right is not asked at
        // all.
        QTest::newRow("written off, no right") << 1L << false << 1 << true;
        QTest::newRow("written off, execute right") << 1L << true << 0 << false;
        QTest::newRow("not stored as written off") << 2L << false << 0 << false;
    }
    void writeOff()
    {
        QFETCH(long, record);
        QFETCH(bool, right);
        QFETCH(int, after);
        QFETCH(bool, told);
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            QVERIFY(openSet(kind));
            // The two lists differ in operation 6, which makes up the execute right here. It is
            // granted for 4301, the same number the context carries as MsgID.
            testsupport::GrantOpers(1, 4301, right ? QList<int>{1, 6} : QList<int>{1});
            ui::ScriptedDialogsScope dialogs;
            Host h;
            h.ctx.Conn = gDbAdo();
            h.ctx.MsgID = 4301;
            // The stored state is read from this record, not from the box: the box starts ticked
            // for both records, but only record 1 has the flag in the table.
            h.ctx.Record = gDbAdo()->OpenRecordset(QStringLiteral("Select * From HT_SK Where ID=?"), {qlonglong(record)});
            ControlItem* flag = h.add("CWFlag?=1");
            h.ctx.Changed = false;
            flag->SetValue(0);
            inputrules::ButtonClicked(h.ctx, *flag);
            // The rights are shared by the process, so they are dropped before a comparison can
            // end the test early.
            UserPerms().Clear();
            QCOMPARE(flag->Value().toInt(), after);
            QCOMPARE(dialogs->messages(),
                     told ? QStringList{QStringLiteral("需要取得财务核销执行权限，才能反核销操作!")} : QStringList{});
            // A refused click leaves the record unmarked, an accepted one marks it.
            QCOMPARE(h.ctx.Changed, !told);
        }
    }

    // A department picked: the custodian list holds that group's users with a grade.
    void departmentPick()
    {
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            QVERIFY(openSet(kind));
            Host h;
            h.ctx.Conn = gDbAdo();
            ControlItem* dept = h.add("UseDepartMent^");
            dept->cmbBox->AddItem(QStringLiteral("一车间"));
            dept->cmbBox->SetItemData(0, 4);
            dept->cmbBox->AddItem(QStringLiteral("二车间"));
            // The second entry carries group 3, the ID of the pick below, so the rule has to find
            // and select it instead of staying at the first.
            dept->cmbBox->SetItemData(1, 3);
            ControlItem* bg = h.add("BGMan^");
            bg->cmbBox->AddItem(QStringLiteral("旧名单"));
            inputrules::PickedRecord(h.ctx, "UseDepartMent", "", "二车间", 3);
            QCOMPARE(dept->cmbBox->ListIndex(), 1);
            QStringList users;
            for (int i = 0; i < bg->cmbBox->ListCount(); ++i)
                users << bg->cmbBox->List(i);
            QCOMPARE(users, (QStringList{"李四", "钱七"}));
            // The refilled list counts as loaded, the same mark groupListOnFocus finds after a
            // first focus.
            QVERIFY(bg->IsLoadList);
        }
    }

    // The payment plan chosen in a contract receipt: the receipt typed in two
    // parts gives the received amount, and that the plan's open amount.
    void paymentPlan()
    {
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            QVERIFY(openSet(kind));
            Host h;
            h.ctx.Conn = gDbAdo();
            // The plans are listed by contract: two belong to contract 5, and the third row of the
            // table belongs to 6 and must not appear.
            h.ctx.OwnerID = 5;
            ControlItem* plan = h.add("SFKName^");
            h.addAll({"ssmoney1", "ssmoney2", "ssmoney", "YSMoney", "YiShouMoney", "WSFMoney"});
            inputrules::ListFocused(h.ctx, *plan);
            QCOMPARE(plan->cmbBox->ListCount(), 2);
            QVERIFY(plan->IsLoadList);
            // Chosen without calling a rule by hand; the amounts below arrive through the chain
            // that starts at ssmoney1 and ssmoney2.
            plan->cmbBox->SetListIndex(0);
            h.items.GetItem("ssmoney1")->SetText("100");
            h.items.GetItem("ssmoney2")->SetText("50.5");
            // 100 + 50.5 = 150.5 is received. The open amount is the planned one less what came in
            // before and now: 1500.5 - 1200.5 - 150.5 = 149.5.
            h.expect({"ssmoney=150.5", "YSMoney=1500.5", "YiShouMoney=1200.5", "WSFMoney=149.5"});
            // A plan without the received amount stops before the open amount.
            plan->cmbBox->SetListIndex(1);
            // 100 + 0 = 100 sets the chain off again. YSMoney changes to the second plan's 800,
            // but its received amount is NULL, so WSFMoney still shows 149.5 from the first plan.
            h.items.GetItem("ssmoney2")->SetText("0");
            h.expect({"ssmoney=100", "YSMoney=800", "WSFMoney=149.5"});
        }
    }

    // The defaults of a new record, per table.
    void defaults_data()
    {
        QTest::addColumn<long>("gridType");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("expect");
        const QStringList people{"BillMan", "EmpMan", "AuthMan"};
        // The login name goes into the three person fields for a table without defaults of its
        // own, and the fields special to other tables stay empty.
        QTest::newRow("any table") << 2001L << people + QStringList{"JCState", "PeriodUnit"}
                                   << QStringList{"BillMan=张三", "EmpMan=张三", "AuthMan=张三", "JCState=", "PeriodUnit="};
        QTest::newRow("4077") << 4077L << QStringList{"JCState", "ZCIOType"} << QStringList{"JCState=进行中", "ZCIOType="};
        // 4108 gets the state like 4077 and the issue type on top.
        QTest::newRow("4108") << 4108L << QStringList{"JCState", "ZCIOType"}
                              << QStringList{"JCState=进行中", "ZCIOType=出库"};
        QTest::newRow("6060") << 6060L << QStringList{"PeriodUnit"} << QStringList{"PeriodUnit=小时"};
        // With no owner set in the context, ObjID is written as 0 and not left empty.
        QTest::newRow("object") << 6003L << QStringList{"ObjID"} << QStringList{"ObjID=0"};
    }
    void defaults()
    {
        QFETCH(long, gridType);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, expect);
        Host h;
        h.ctx.GridType = gridType;
        h.addAll(fields);
        // Added for each row, as the date default does not depend on the table.
        h.add("AuthDate@");
        // The clock has to stand still before the defaults are applied, since date and time are
        // compared to the minute and second.
        testsupport::FixedClock clock(QDateTime(QDate(2026, 12, 28), QTime(9, 30)));
        inputrules::ApplyDefaults(h.ctx);
        h.expect(expect);
        QCOMPARE(h.items.GetItem("AuthDate")->dtp->DateTime(), QDateTime(QDate(2026, 12, 28), QTime(9, 30)));
    }

    // The running hours are asked only with their field and an equipment
    // owner; a failing statistic leaves the other defaults set.
    void runningHours_data()
    {
        QTest::addColumn<bool>("field");
        QTest::addColumn<QString>("group");
        QTest::addColumn<long>("owner");
        QTest::addColumn<bool>("fail");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("hours");
        // The last number of the question is the record to leave out, 0 here because the context
        // names none.
        QTest::newRow("equipment owner") << true << "EquipMent" << 7L << false << "ljyzhours 7 0" << "120";
        QTest::newRow("no field") << false << "EquipMent" << 7L << false << "" << "<none>";
        QTest::newRow("no owner") << true << "EquipMent" << 0L << false << "" << "";
        QTest::newRow("owner of another table") << true << "Pub_CusGroup" << 7L << false << "" << "";
        // The question was asked and failed, so the hours stay empty; the unit and the person
        // below must be filled all the same.
        QTest::newRow("statistic fails") << true << "EquipMent" << 7L << true << "ljyzhours 7 0" << "";
    }
    void runningHours()
    {
        QFETCH(bool, field);
        QFETCH(QString, group);
        QFETCH(long, owner);
        QFETCH(bool, fail);
        QFETCH(QString, asked);
        QFETCH(QString, hours);
        QVERIFY(openSet(db::KindFile));
        // The services take over the object, so the test reads the questions from the static list.
        InstallEquipmentServices(std::make_unique<FixedHours>());
        FixedHours::asked.clear();
        FixedHours::fail = fail;
        Host h;
        h.ctx.Conn = gDbAdo();
        h.ctx.GridType = 6060;
        h.ctx.TableGroup = group;
        h.ctx.OwnerID = owner;
        if (field)
            h.add("LJYZHours");
        h.addAll({"PeriodUnit", "AuthMan"});
        inputrules::ApplyDefaults(h.ctx);
        // Removed before the comparisons, so a failing one cannot leave the fixed hours installed
        // for later tests.
        InstallEquipmentServices(nullptr);
        QCOMPARE(FixedHours::asked.join(u';'), asked);
        h.expect({"LJYZHours=" + hours, "PeriodUnit=小时", "AuthMan=张三"});
    }

    // Leaving the period of a running record: the equipment's hours without
    // this record, plus its period.
    void runningHoursOfPeriod()
    {
        QVERIFY(openSet(db::KindFile));
        InstallEquipmentServices(std::make_unique<FixedHours>());
        FixedHours::asked.clear();
        // Needed, as the last row of runningHours leaves the flag set to true.
        FixedHours::fail = false;
        Host h;
        h.ctx.Conn = gDbAdo();
        h.ctx.OwnerID = 7;
        h.ctx.TableGroup = QStringLiteral("EquipMent");
        // An existing record is being edited, so its own hours, already part of the statistic,
        // have to be left out: record 42 appears in the question.
        h.ctx.Oper = 3;
        h.ctx.RecordID = 42;
        h.addAll({"Period=8", "LJYZHours"});
        QVERIFY(inputrules::ValidateValue(h.ctx, *h.items.GetItem("Period")));
        QCOMPARE(FixedHours::asked, QStringList{QStringLiteral("ljyzhours 7 42")});
        // 120 hours without this record and its period of 8 make 128.
        QCOMPARE(h.text("LJYZHours"), QStringLiteral("128"));
        // A record of another owner asks nothing.
        FixedHours::asked.clear();
        h.ctx.TableGroup = QStringLiteral("RS_EmpGroup");
        h.items.GetItem("Period")->SetText("9");
        // The period is now 9, but the hours stay at 128 and do not become 129, because the owner
        // is no equipment.
        QVERIFY(inputrules::ValidateValue(h.ctx, *h.items.GetItem("Period")));
        QVERIFY(FixedHours::asked.isEmpty());
        QCOMPARE(h.text("LJYZHours"), QStringLiteral("128"));
        InstallEquipmentServices(nullptr);
    }

    // The rules through the shown form's widgets: typed keys, Enter, a click.
    void typedIntoTheForm()
    {
        ui::ScriptedDialogsScope dialogs;
        grid::GridModel lines;
        lines.SetFixedRows(1);
        lines.SetRows(3);
        Host h;
        h.ctx.SubGrid = &lines;
        // The connections hang on the collection, so they also serve the controls added
        // afterwards.
        h.wireAll();
        h.addAll({"Qty#", "useyears", "usemonths", "Amount=4", "Price=2.5", "SumP", "DBType?"});
        // Modeless, so that Show returns and the test can go on; the events are then worked off to
        // bring the widgets up.
        h.Show(forms::vbModeless);
        QApplication::processEvents();
        // Gives the widget the focus and sends the text key by key, so each character meets the
        // filter on its own. Use it for Latin characters, as the keys are sent as Latin-1.
        const auto type = [&](const QString& key, const QString& text) {
            QWidget* w = h.items.GetItem(key)->mCtrl->View();
            QVERIFY(w && w->isVisible());
            w->setFocus();
            for (const QChar ch : text)
                QTest::keyClick(w, ch.toLatin1());
            QApplication::processEvents();
        };
        type("Qty", "-12/3:5a.5");
        // Slash, colon and "a" are swallowed one by one and the rest stays in order: -1235.5.
        QCOMPARE(h.text("Qty"), QStringLiteral("-1235.5"));
        type("useyears", "3");
        QCOMPARE(h.text("usemonths"), QStringLiteral("36"));
        QWidget* price = h.items.GetItem("Price")->mCtrl->View();
        price->setFocus();
        // Enter in Price alone starts the product, 4 * 2.5 = 10; no key changed the price itself.
        QTest::keyClick(price, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(h.text("SumP"), QStringLiteral("10"));
        QWidget* box = h.items.GetItem("DBType")->mCtrl->View();
        // Aimed near the left edge, where the box is drawn; the middle of the wide widget may lie
        // outside the part that reacts.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QApplication::processEvents();
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("多台设备不能做部门级之间调拨！")});
        // The click ticks the box and the rule, finding two lines in the grid, takes it back, the
        // same outcome as in clicks().
        QCOMPARE(h.items.GetItem("DBType")->Value().toInt(), 0);
        h.Unload();
    }

    // The approval sheet of a record: its next step, or, with every step
    // done, a message and the form closed before the last defaults.
    void approvalStep_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("record");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("expect");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + u' ';
            // Record 19 has no approval row, so the flow starts at step 1.
            QTest::newRow(qPrintable(k + "no approval yet")) << kind << 19L << ""
                                                             << QStringList{"FlowCurNo=1", "FlowCurStep=部门审核", "AuthMan=张三"};
            QTest::newRow(qPrintable(k + "first passed")) << kind << 20L << ""
                                                          << QStringList{"FlowCurNo=2", "FlowCurStep=经理审批", "AuthMan=张三"};
            // A refused step does not move the flow on: step 2 is offered again.
            QTest::newRow(qPrintable(k + "second refused")) << kind << 21L << ""
                                                            << QStringList{"FlowCurNo=2", "FlowCurStep=经理审批"};
            // Both steps have passed. The form closes and the defaults stop there, which is why
            // AuthMan stays empty although it is a default of other tables.
            QTest::newRow(qPrintable(k + "all passed")) << kind << 22L << "已经审核完毕，无需再审核！"
                                                        << QStringList{"FlowCurNo=", "FlowCurStep=", "AuthMan="};
        }
    }
    void approvalStep()
    {
        QFETCH(int, kind);
        QFETCH(long, record);
        QFETCH(QString, message);
        QFETCH(QStringList, expect);
        QVERIFY(openSet(kind));
        ui::ScriptedDialogsScope dialogs;
        Host h;
        h.ctx.Conn = gDbAdo();
        // The flow's steps are kept under the grid type, 6085, while the approvals are kept under
        // the record given as the owner below.
        h.ctx.GridType = 6085;
        h.ctx.TableName = QStringLiteral("Equip_SH");
        h.ctx.OwnerID = record;
        h.addAll({"FlowCurNo", "FlowCurStep", "AuthMan"});
        inputrules::ApplyDefaults(h.ctx);
        QCOMPARE(dialogs->messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        // Closed exactly once when the message appears, and not at all otherwise.
        QCOMPARE(h.closed, message.isEmpty() ? 0 : 1);
        h.expect(expect);
    }

    // The owner's row fills what a transfer sheet moves from.
    void ownerDefaults()
    {
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            QVERIFY(openSet(kind));
            Host h;
            h.ctx.Conn = gDbAdo();
            h.ctx.GridType = 5008;
            h.ctx.TableGroup = QStringLiteral("EquipMent");
            // The second equipment row, so a rule that just read the first one would show the
            // wrong department, person and address.
            h.ctx.OwnerID = 7;
            h.addAll({"OldDepartMent", "OldEmpMan", "OldAddress", "ObjID"});
            inputrules::ApplyDefaults(h.ctx);
            // The old values come from UseDepartMent, BGMan and Address of the owner's row; ObjID
            // is the owner's ID itself.
            h.expect({"OldDepartMent=二车间", "OldEmpMan=赵六", "OldAddress=西厂房", "ObjID=7"});
        }
    }
};

QTEST_MAIN(TstInputRules)
#include "tst_input_rules.moc"

// The equipment, staff, personnel-file, customer-service, vendor, flow-code
// and hand-over roll-ups on account sets of both kinds: each case after a
// save and after a delete of its detail rows, run inside the save's
// transaction as the record input form runs it, with the parent rows read
// back; and a statement that fails, logged while the case goes on.
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include "platform/ui/Shell.h"
#include "verticals/RollupCases.h"
#include "../TestSupport.h"
#include "EquipRollupSupport.h"
#include <QCoreApplication>
#include <QTest>

using rolluptest::Exec;
using rolluptest::RowsText;

namespace {

// The kinds of account set the data functions loop over, so a case added once is tested on both.
// otherLabels alone stays with the file kind.
const int kKinds[] = {db::KindFile, db::KindServer};

// The parents every case starts from.
const char* const kFixture[] = {
    "Delete From EquipMent", "Delete From Equip_WX", "Delete From Equip_BY", "Delete From Equip_IO",
    "Delete From EQUIP_DBGL", "Delete From Equip_DBM", "Delete From EQUIP_DBAUTH", "Delete From Equip_ZCJJ",
    "Delete From Equip_ZCIO", "Delete From Equip_ZCCZ", "Delete From Equip_ZCBG", "Delete From Equip_FY",
    "Delete From HTB", "Delete From HT_ZLZW", "Delete From RS_Employee", "Delete From RS_DDGL", "Delete From rs_kqb",
    "Delete From RS_DAB", "Delete From RS_DAIO", "Delete From Pub_Customer", "Delete From CRM_NOTE",
    "Delete From Crm_SaleSvc", "Delete From CRM_SALEBY", "Delete From CRM_SALEBY2", "Delete From Pub_Vender",
    "Delete From VEN_GRADE", "Delete From Equip_LSM", "Delete From Equip_RY", "Delete From Equip_FYM",
    "Insert Into EquipMent (ID, Code, Name, BeginDate, WXPeriod, UseState, UseDepartMent, BGMan, Address, BillMan) Values "
    "(1, 'SB001', '挖掘机', #2016-01-31#, 6, '完好', '工程部', '张建国', '滨江路18号', '王芳'),"
    "(2, 'SB002', '装载机', #2016-02-10#, 3, '完好', '工程部', '张建国', '滨江路18号', '王芳'),"
    "(3, 'SB003', '旧吊车', #2010-05-01#, 6, '已报废', '设备部', '李强', '仓库', '李强')",
    "Insert Into Equip_DBM (ID, Code, AuthResult, FlowState, FlowCurNo) Values (1, 'DB001', '', '未提交', 0)",
    "Insert Into HTB (ID, Code, Name, ZLList) Values (1, 'HT001', '商铺租赁合同', 'C09')",
    "Insert Into RS_Employee (ID, Code, Name, NewDepartMent, HeadShip, HSTxDays) Values (1, 'E001', '周杰', '财务部', '会计', 7)",
    "Insert Into RS_DAB (ID, Code, Name, ZCIOType, JYManL) Values (1, 'DA001', '周杰档案', '在库', '')",
    "Insert Into Pub_Customer (ID, Code, Name, LastRelDate) Values (1, 'C001', '华联商厦', #2015-12-01#)",
    "Insert Into Crm_SaleSvc (ID, Code, Customer, BYDate1, BYDate2) Values (1, 'SV001', '华联商厦', #2016-01-05#, #2016-02-05#)",
    "Insert Into Pub_Vender (ID, Code, Name, SumGrade) Values (1, 'V001', '宏达机械', 3)",
};

} // namespace

// Drives RunEquipStaffRollup from outside: set() puts an account set back to the fixture, the test
// adds detail rows, run() makes the call in a transaction, and RowsText reads the result back
// after the commit. The sets, the shell scope and the program folder are shared by all tests of
// the class, so a test that changes more than rows has to undo it itself.
class TstEquipStaffRollups : public QObject {
    Q_OBJECT

    rolluptest::Sets m_sets;
    // Held by pointer so that the scope begins in initTestCase and ends in cleanupTestCase, not
    // with the life of the test object.
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    // The folder whose log failedStatementLogged deletes and reads back.
    std::unique_ptr<testsupport::ProgramFolder> m_program;

    // Brings the account set of this kind to the starting state and returns its connection, or
    // null as soon as a step fails. Callers check the pointer before use. Calling it again in the
    // same test would wipe the detail rows added so far.
    db::Connection* set(int kind)
    {
        // The connection stays with m_sets; callers use the pointer but do not delete it.
        db::Connection* c = m_sets.Get(kind);
        if (!c)
            return nullptr;
        // The fixture deletes from Equip_LSM, so a set without that table would fail there and no
        // case could start. The table is made once per set and found by the check on later calls.
        if (!c->TableExists(QStringLiteral("Equip_LSM"))
            && !Exec(*c, QStringLiteral("Create Table Equip_LSM (ID INTEGER, CWCode VARCHAR(50), ObjIDList TEXT, "
                                        "tblName VARCHAR(50), CWFlag INTEGER DEFAULT 0)")))
            return nullptr;
        // Order matters: the deletes stand before the inserts, because the parents come back under
        // the same fixed IDs and rows of the case before are still in the set. The texts hold
        // Chinese values, hence fromUtf8. A refused statement ends the setup, and the next call
        // starts again with the deletes.
        for (const char* sql : kFixture)
            if (!Exec(*c, QString::fromUtf8(sql)))
                return nullptr;
        // No transaction of this class is open at this point; run() opens its own.
        return c;
    }

    // The case as the save runs it: inside the transaction, committed after.
    bool run(db::Connection& c, const QString& label, long objID, long id)
    {
        // Opened before the call, so that what the roll-up writes through this connection and the
        // commit below belong to one transaction.
        db::Transaction tr(c);
        // The values go in by position: connection, a pointer left null in these tests, label,
        // parent row, saved row. An id of 0 stands for a delete.
        RollupCall call{c, nullptr, label, objID, id};
        // False means that the label was not taken. The answer is kept, not acted on, because the
        // commit has to be tried in either case.
        const bool took = RunEquipStaffRollup(call);
        // qFail is called directly since the QFAIL macro contains a plain return, which does not
        // compile in a function returning bool. It marks the test as failed but does not leave
        // run().
        if (!tr.Commit())
            QTest::qFail(qPrintable(QStringLiteral("commit: ") + c.LastError()), __FILE__, __LINE__);
        // After a failed commit this still gives the roll-up's answer, so the caller carries on to
        // its compare and may report a second failure.
        return took;
    }

private slots:
    // Qt Test runs this once, before the first test function, so the login name and the clock set
    // here hold for all cases.
    void initTestCase()
    {
        // The shell scope is up before the program folder and before any account set is opened,
        // and it is the last to go in cleanupTestCase.
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_program = std::make_unique<testsupport::ProgramFolder>();
        // Expected values depend on this name: the case "approval row naming no approver" reads
        // back Admin as AuthMan.
        LoginUser().UserName = QStringLiteral("Admin");
        // Expected values depend on this moment too. The approval row without a date reads back
        // 2026-06-15 14:20, and the attendance cases count June 2026 as the current month. Moving
        // the clock means changing those rows.
        rt::FixClock(QDateTime(QDate(2026, 6, 15), QTime(14, 20)));
    }
    // Also run once, after the last test function, even when tests have failed.
    void cleanupTestCase()
    {
        // Undoes FixClock, so the teardown below no longer runs on the fixed time.
        rt::SetClock({});
        // Dropped by hand while the folder and the shell scope still exist. Left to the
        // destructors, m_sets would go last, as it is the first member declared.
        m_sets.Drop();
        // Follows the drop of the sets; from here on m_program is null and file() or logLines()
        // must not be called.
        m_program.reset();
        // Last to go, the reverse of the order in initTestCase.
        m_shell.reset();
    }

    // Each case: the detail rows as a save or a delete left them, the call
    // (parent, saved row; 0 after a delete), and the parent read back.
    void cases_data()
    {
        // The columns have to keep the names and types that cases() fetches, and the order in
        // which the loop at the end streams the values.
        QTest::addColumn<int>("kind");
        // Passed on exactly as written, in upper case; otherLabels shows that another spelling is
        // not taken.
        QTest::addColumn<QString>("label");
        // The parent row. It is 0 where a case has no single parent: fee allocations, flow-code
        // batches and hand-overs.
        QTest::addColumn<int>("objID");
        // The saved detail row, 0 after a delete. It need not be the row that decides the result:
        // "file lent" saves row 1 and the later day makes it win over row 2.
        QTest::addColumn<int>("id");
        // SQL run in list order after the fixture and before the roll-up. It may change parents as
        // well as add details, as "no repair, month end" does with WXPeriod=1: 2016-01-31 plus one
        // month gives 2016-02-29, the last day of that month.
        QTest::addColumn<QStringList>("rows");
        // Run after the commit. Queries that can return several rows need an Order By, or the
        // expected text would hang on the order the database picks.
        QTest::addColumn<QString>("query");
        // Cells are joined by | and rows by ;, with an empty cell for null. So "|2016-05-10" is an
        // empty EditDate followed by a WXDateN.
        QTest::addColumn<QString>("expected");

        // Two repairs of asset 1, shared by several cases. With both present the later one counts:
        // 2016-07-15 plus the fixture's 6 months gives 2017-01-15. With row 2 deleted the result
        // falls back to 2016-03-01 and 2016-09-01.
        const QString repairs = QStringLiteral("Insert Into Equip_WX (ID, ObjID, WXDate, TotalPrice) Values "
                                               "(1, 1, #2016-03-01#, 250), (2, 1, #2016-07-15#, 300)");
        // Reads asset 1 whatever parent the case passes. "repair of another asset" relies on this:
        // the call names asset 2, and asset 1 must stay empty in both cells.
        const QString asset = QStringLiteral("Select EditDate, WXDateN From EquipMent Where ID=1");
        // A case without its kind, so that the table is written once and the loop below adds the
        // kinds.
        struct Row {
            // Must be unique in the table, as it becomes part of the name of the test row.
            const char* name;
            // Plain ASCII, so fromLatin1 is enough below.
            const char* label;
            // Same order as in the call: parent first, saved row second, so {1, 0} is a delete
            // under parent 1.
            int objID, id;
            // The table mixes QString values and bare literals here, which leans on QString's
            // implicit conversion from UTF-8 text.
            QStringList rows;
            // Both are QString because the queries and results carry Chinese text that is compared
            // as it stands.
            QString query, expected;
        };
        // Some results need working out. A fee of 10 over three rows is 3.33 each, and the odd
        // 0.01 goes to the first row: 3.34;3.33;3.33. Attendance adds JBDays less TXDays for June:
        // (2 - 1) + (0 - 0.5) = 0.5, with 30 June 18:00 counted and 31 May and 1 July left out.
        // The grading adds the latest row's scores, 10 + 8.5 = 18.5, not the older 50 and 40.
        const QList<Row> table = {
            // Repairs: the last repair's day, the next one 6 months on.
            {"repair saved", "EQUIP_WX", 1, 1, {repairs}, asset, "2016-07-15|2017-01-15"},
            {"latest repair deleted", "EQUIP_WX", 1, 0, {repairs, "Delete From Equip_WX Where ID=2"}, asset,
             "2016-03-01|2016-09-01"},
            {"no repair: from the start of use", "EQUIP_WX", 2, 0, {}, "Select EditDate, WXDateN From EquipMent Where ID=2",
             "|2016-05-10"},
            {"no repair, month end", "EQUIP_WX", 1, 0, {"Update EquipMent Set WXPeriod=1 Where ID=1"}, asset, "|2016-02-29"},
            {"no repair left: the last day kept", "EQUIP_WX", 1, 0, {"Update EquipMent Set EditDate=#2016-05-10# Where ID=1"},
             asset, "2016-05-10|2016-11-10"},
            {"repair without a day", "EQUIP_WX", 1, 3,
             {"Update EquipMent Set EditDate=#2016-05-10# Where ID=1", "Insert Into Equip_WX (ID, ObjID) Values (3, 1)"}, asset,
             "2016-05-10|2016-11-10"},
            {"repair of another asset", "EQUIP_WX", 2, 1, {repairs}, asset, "|"},
            // Fuel records and fee allocations: their cost rows only.
            {"fuel record saved", "EQUIP_RY", 1, 5,
             {"Insert Into Equip_RY (ID, ObjID, JYDate, SumP) Values (5, 1, #2016-03-02#, 60)"},
             "Select RYID, ObjID, TJDate, RANYOU, FYLY From Equip_FY", "5|1|2016-03-02|60|燃油费"},
            {"fuel record deleted", "EQUIP_RY", 1, 0,
             {"Insert Into Equip_FY (ID, RYID, ObjID, RANYOU) Values (1, 5, 1, 60), (2, 0, 1, 9)"},
             "Select ID From Equip_FY", "2"},
            {"fee allocation saved", "EQUIP_FYM", 0, 4,
             {"Insert Into Equip_FYM (ID, RYFY, TJDate) Values (4, 10, #2016-06-30#)",
              "Insert Into Equip_FY (ID, PID, ObjID) Values (1, 4, 1), (2, 4, 2), (3, 4, 3)"},
             "Select RYFY From Equip_FY Order By ID", "3.34;3.33;3.33"},
            {"fee allocation deleted", "EQUIP_FYM", 0, 0,
             {"Insert Into Equip_FY (ID, PID, ObjID) Values (1, 4, 1), (2, 4, 2)"}, "Select Count(*) From Equip_FY", "0"},
            // Maintenance.
            {"maintenance saved", "EQUIP_BY", 1, 2,
             {"Insert Into Equip_BY (ID, ObjID, BYDateN) Values (1, 1, #2016-04-01#), (2, 1, #2016-10-01#)"},
             "Select BYDateN From EquipMent Where ID=1", "2016-10-01"},
            {"latest maintenance deleted", "EQUIP_BY", 1, 0,
             {"Insert Into Equip_BY (ID, ObjID, BYDateN) Values (1, 1, #2016-04-01#)"},
             "Select BYDateN From EquipMent Where ID=1", "2016-04-01"},
            {"no maintenance", "EQUIP_BY", 1, 0, {"Update EquipMent Set BYDateN=#2016-08-08# Where ID=1"},
             "Select BYDateN From EquipMent Where ID=1", "2016-08-08"},
            // Movements: checked out after 出库, in stock after anything else.
            {"checked out", "EQUIP_IO", 1, 2,
             {"Insert Into Equip_IO (ID, ObjID, ZCIOType, JCDate) Values (1, 1, '入库', #2016-03-01#), (2, 1, '出库', #2016-04-01#)"},
             "Select UseState From EquipMent Where ID=1", "出库"},
            {"lent", "EQUIP_IO", 1, 1, {"Insert Into Equip_IO (ID, ObjID, ZCIOType, JCDate) Values (1, 1, '借出', #2016-03-01#)"},
             "Select UseState From EquipMent Where ID=1", "库存"},
            {"movement without a kind", "EQUIP_IO", 1, 1, {"Insert Into Equip_IO (ID, ObjID, JCDate) Values (1, 1, #2016-03-01#)"},
             "Select UseState From EquipMent Where ID=1", "库存"},
            {"check-out deleted", "EQUIP_IO", 1, 0,
             {"Insert Into Equip_IO (ID, ObjID, ZCIOType, JCDate) Values (1, 1, '入库', #2016-03-01#)"},
             "Select UseState From EquipMent Where ID=1", "库存"},
            {"no movement", "EQUIP_IO", 1, 0, {}, "Select UseState From EquipMent Where ID=1", "完好"},
            {"scrapped stays scrapped", "EQUIP_IO", 3, 1,
             {"Insert Into Equip_IO (ID, ObjID, ZCIOType, JCDate) Values (1, 3, '入库', #2016-03-01#)"},
             "Select UseState From EquipMent Where ID=3", "已报废"},
            // Transfers.
            {"transfer saved", "EQUIP_DBGL", 1, 2,
             {"Insert Into EQUIP_DBGL (ID, ObjID, DBDate, NewDepartment, NewEmpMan, NewAddress) Values "
              "(1, 1, #2016-03-01#, '二分公司', '刘洋', '江北路2号'), (2, 1, #2016-06-01#, '三分公司', '陈晨', '江南路9号')"},
             "Select UseDepartMent, BGMan, Address From EquipMent Where ID=1", "三分公司|陈晨|江南路9号"},
            {"no transfer left", "EQUIP_DBGL", 1, 0, {}, "Select UseDepartMent, BGMan, Address From EquipMent Where ID=1",
             "工程部|张建国|滨江路18号"},
            {"transfer naming no place", "EQUIP_DBGL", 1, 1,
             {"Insert Into EQUIP_DBGL (ID, ObjID, DBDate, NewDepartment, NewEmpMan, NewAddress) Values "
              "(1, 1, #2016-03-01#, '二分公司', '', NULL)"},
             "Select UseDepartMent, BGMan, Address From EquipMent Where ID=1", "二分公司|张建国|滨江路18号"},
            // Approval of a transfer document: the latest step, its approver and time.
            {"approval saved", "EQUIP_DBAUTH", 1, 2,
             {"Insert Into EQUIP_DBAUTH (ID, ObjID, FlowCurNo, FlowCurStep, FlowState, AuthResult, AuthMan, AuthDate, AuthManList) "
              "Values (1, 1, 1, '部门审批', '审批中', '同意', '李强', #2016-05-01 10:00:00#, '李强'),"
              "(2, 1, 2, '总经理审批', '办理审结', '同意', '赵敏', #2016-05-03 09:30:00#, '李强,赵敏')"},
             "Select AuthResult, FlowState, FlowCurStep, FlowCurNo, AuthMan, AuthDate, AuthManList From Equip_DBM Where ID=1",
             "同意|办理审结|总经理审批|2|赵敏|2016-05-03 09:30|李强,赵敏"},
            {"approval row naming no approver", "EQUIP_DBAUTH", 1, 1,
             {"Insert Into EQUIP_DBAUTH (ID, ObjID, FlowCurNo, FlowCurStep, FlowState, AuthResult) "
              "Values (1, 1, 1, '部门审批', '审批中', '同意')"},
             "Select FlowState, FlowCurNo, AuthMan, AuthDate From Equip_DBM Where ID=1", "审批中|1|Admin|2026-06-15 14:20"},
            {"no approval row", "EQUIP_DBAUTH", 1, 0, {}, "Select FlowState, FlowCurNo, AuthMan From Equip_DBM Where ID=1",
             "未提交|0|"},
            // Premises of a contract.
            {"premises in code order", "HT_ZLZW", 1, 2,
             {"Insert Into HT_ZLZW (ID, ObjID, ZLCode) Values (1, 1, 'B02'), (2, 1, 'A01'), (3, 2, 'A05')"},
             "Select ZLList From HTB Where ID=1", "A01,B02"},
            {"last premises deleted", "HT_ZLZW", 1, 0, {}, "Select ZLList From HTB Where ID=1", ""},
            // Staff transfers and attendance.
            {"staff transfer", "RS_DDGL", 1, 2,
             {"Insert Into RS_DDGL (ID, ObjID, ddDate, NewDepartment, NewHeadShip) Values "
              "(1, 1, #2016-01-01#, '销售部', '业务员'), (2, 1, #2016-05-01#, '市场部', '经理')"},
             "Select NewDepartMent, HeadShip From RS_Employee Where ID=1", "市场部|经理"},
            {"no staff transfer", "RS_DDGL", 1, 0, {}, "Select NewDepartMent, HeadShip From RS_Employee Where ID=1", "财务部|会计"},
            {"attendance of this month", "RS_KQB", 1, 3,
             {"Insert Into rs_kqb (ID, ObjID, TXDate, JBDays, TXDays) Values (1, 1, #2026-06-01#, 2, 1), "
              "(2, 1, #2026-06-30 18:00:00#, 0, 0.5), (3, 1, #2026-05-31#, 3, 0), (4, 1, #2026-07-01#, 4, 0)"},
             "Select HSTxDays From RS_Employee Where ID=1", "0.5"},
            {"attendance of last month only", "RS_KQB", 1, 1,
             {"Insert Into rs_kqb (ID, ObjID, TXDate, JBDays, TXDays) Values (1, 1, #2026-05-20#, 2, 0)"},
             "Select HSTxDays From RS_Employee Where ID=1", "0"},
            // Personnel files.
            {"file lent", "RS_DAIO", 1, 1,
             {"Insert Into RS_DAIO (ID, ObjID, JCDate, ZCIOType, EmpMan) Values (1, 1, #2016-04-02#, '借出', '孙伟'),"
              "(2, 1, #2016-03-02#, '归还', '刘洋')"},
             "Select ZCIOType, JYManL, JYDate From RS_DAB Where ID=1", "借出|孙伟|2016-04-02"},
            {"file returned, lending rows deleted", "RS_DAIO", 1, 0, {},
             "Select ZCIOType, JYManL From RS_DAB Where ID=1", "在库|"},
            // Customer service.
            {"contact note", "CRM_NOTE", 1, 2,
             {"Insert Into CRM_NOTE (ID, ObjID, RelDate) Values (1, 1, #2016-02-01#), (2, 1, #2016-01-15#)"},
             "Select LastRelDate From Pub_Customer Where ID=1", "2016-02-01"},
            {"no contact note", "CRM_NOTE", 1, 0, {}, "Select LastRelDate From Pub_Customer Where ID=1", "2015-12-01"},
            {"first visits", "CRM_SALEBY", 1, 1, {"Insert Into CRM_SALEBY (ID, ObjID, BYDate1) Values (1, 1, #2016-06-05#)"},
             "Select BYDate1, BYDate2 From Crm_SaleSvc Where ID=1", "2016-06-05|2016-02-05"},
            {"second visits", "CRM_SALEBY2", 1, 1, {"Insert Into CRM_SALEBY2 (ID, ObjID, BYDate2) Values (1, 1, #2016-07-05#)"},
             "Select BYDate1, BYDate2 From Crm_SaleSvc Where ID=1", "2016-01-05|2016-07-05"},
            // Vendor grades: the latest grading's scores only.
            {"grading", "VEN_GRADE", 1, 2,
             {"Insert Into VEN_GRADE (ID, ObjID, GradeDate, Grade0, Grade1) Values (1, 1, #2016-01-01#, 50, 40)",
              "Insert Into VEN_GRADE (ID, ObjID, GradeDate, Grade1, Grade15) Values (2, 1, #2016-03-01#, 10, 8.5)"},
             "Select SumGrade, LastGradeDate From Pub_Vender Where ID=1", "18.5|2016-03-01"},
            {"no grading", "VEN_GRADE", 1, 0, {}, "Select SumGrade, LastGradeDate From Pub_Vender Where ID=1", "3|"},
            // A flow-code batch marks the documents it lists.
            {"batch marked", "EQUIP_LSM", 0, 7,
             {"Insert Into Equip_ZCIO (ID, ObjID, Code) Values (1, 1, 'ZC1'), (2, 1, 'ZC2'), (3, 2, 'ZC3')",
              "Insert Into Equip_LSM (ID, CWCode, ObjIDList, tblName, CWFlag) Values (7, '7', '1,3,', 'Equip_ZCIO', 1)"},
             "Select ID, CWFlag From Equip_ZCIO Order By ID", "1|1;2|0;3|1"},
            {"batch with a broken list", "EQUIP_LSM", 0, 7,
             {"Insert Into Equip_ZCIO (ID, ObjID, Code) Values (1, 1, 'ZC1'), (2, 1, 'ZC2')",
              "Insert Into Equip_LSM (ID, CWCode, ObjIDList, tblName, CWFlag) Values (7, '7', '1) Or (1=1', 'Equip_ZCIO', 1)"},
             "Select ID, CWFlag From Equip_ZCIO Order By ID", "1|0;2|0"},
            {"batch naming no table", "EQUIP_LSM", 0, 7,
             {"Insert Into Equip_LSM (ID, CWCode, ObjIDList, tblName, CWFlag) Values (7, '7', '1', 'EquipMent Set Code=''x''--', 1)"},
             "Select Code From EquipMent Where ID=1", "SB001"},
            {"batch of no saved row", "EQUIP_LSM", 0, 0,
             {"Insert Into Equip_ZCIO (ID, ObjID, Code) Values (1, 1, 'ZC1')",
              "Insert Into Equip_LSM (ID, CWCode, ObjIDList, tblName, CWFlag) Values (7, '7', '1', 'Equip_ZCIO', 1)"},
             "Select CWFlag From Equip_ZCIO", "0"},
            // A hand-over: every asset and document of the old person.
            {"hand-over", "EQUIP_ZCJJ", 0, 5,
             {"Insert Into Equip_ZCIO (ID, ObjID, Code, BillMan) Values (1, 1, 'ZC1', '王芳'), (2, 3, 'ZC2', '李强')",
              "Insert Into Equip_ZCCZ (ID, ObjID, Code, BillMan) Values (1, 1, 'CZ1', '王芳')",
              "Insert Into Equip_ZCBG (ID, ObjID, Code, BillMan) Values (1, 1, 'BG1', '王芳')",
              "Insert Into Equip_ZCJJ (ID, OldBillMan, NewBillMan, OldBGMan, NewBGMan) Values (5, '王芳', '赵敏', '张建国', '孙伟')"},
             "Select E.ID, E.BillMan, E.BGMan, I.BillMan, C.BillMan, B.BillMan From EquipMent E "
             "Left Join Equip_ZCIO I On I.ObjID=E.ID Left Join Equip_ZCCZ C On C.ObjID=E.ID Left Join Equip_ZCBG B On B.ObjID=E.ID "
             "Order By E.ID",
             "1|赵敏|孙伟|赵敏|赵敏|赵敏;2|赵敏|孙伟|||;3|李强|李强|李强||"},
            {"hand-over naming no old maker", "EQUIP_ZCJJ", 0, 5,
             {"Update EquipMent Set BillMan='' Where ID=2", "Update EquipMent Set BGMan=NULL Where ID=2",
              "Insert Into Equip_ZCJJ (ID, OldBillMan, NewBillMan, OldBGMan, NewBGMan) Values (5, '', '赵敏', '  ', '孙伟')"},
             "Select ID, BillMan, BGMan From EquipMent Order By ID", "1|王芳|张建国;2||;3|李强|李强"},
            {"hand-over of no saved row", "EQUIP_ZCJJ", 0, 0,
             {"Insert Into Equip_ZCJJ (ID, OldBillMan, NewBillMan, OldBGMan, NewBGMan) Values (5, '王芳', '赵敏', '张建国', '孙伟')"},
             "Select BillMan, BGMan From EquipMent Where ID=1", "王芳|张建国"},
        };
        // The kind goes in front of the name, which keeps the two rows made from one case apart in
        // the report and lets either be run by name.
        for (int kind : kKinds)
            for (const Row& r : table)
                QTest::newRow(qPrintable(dbtest::KindName(kind) + QStringLiteral(": ") + QString::fromUtf8(r.name)))
                    << kind << QString::fromLatin1(r.label) << r.objID << r.id << r.rows << r.query << r.expected;
    }
    // Runs for each row of cases_data: fixture, detail rows, roll-up with commit, then the
    // compare.
    void cases()
    {
        QFETCH(int, kind);
        QFETCH(QString, label);
        QFETCH(int, objID);
        QFETCH(int, id);
        QFETCH(QStringList, rows);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        // Asked before set(), which would otherwise give null and fail the row. QSKIP leaves the
        // current data row alone, so the file rows still run.
        if (rolluptest::NoServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        // Resets the set, so the result does not depend on which case ran before.
        db::Connection* c = set(kind);
        QVERIFY(c);
        // Written outside the roll-up's transaction, so these rows are already in the set when it
        // opens.
        for (const QString& sql : rows)
            QVERIFY(Exec(*c, sql));
        // This check has to stand beside the compare. A case that expects nothing to change, such
        // as "no movement" with 完好, would pass the compare even if the label had not been taken.
        QVERIFY(run(*c, label, objID, id));
        QCOMPARE(RowsText(*c, query), expected);
    }

    // A saved repair writes its cost row through the cost rows' service.
    void repairWritesItsCostRow_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : kKinds)
            QTest::newRow(qPrintable(dbtest::KindName(kind))) << kind;
    }
    // Follows one repair through save and delete in the same set, where cases() looks at one call
    // at a time.
    void repairWritesItsCostRow()
    {
        QFETCH(int, kind);
        if (rolluptest::NoServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        // ID 4 differs from the asset's ID 1, so a mix-up of WXID and ObjID would show in the
        // compare.
        QVERIFY(Exec(*c, QStringLiteral("Insert Into Equip_WX (ID, ObjID, WXDate, TotalPrice) Values (4, 1, #2016-12-01#, 250)")));
        // The saved row's ID is passed, which is what the cost row is to be written from.
        QVERIFY(run(*c, QStringLiteral("EQUIP_WX"), 1, 4));
        // The fixture empties Equip_FY, so the query needs no Where and a second cost row would
        // show as well.
        QCOMPARE(RowsText(*c, QStringLiteral("Select WXID, ObjID, TJDate, WXF, FYLY, IOType From Equip_FY")),
                 QStringLiteral("4|1|2016-12-01|250|维修费|-1"));
        // The sheet deleted from the browse form: its cost row goes with it.
        QVERIFY(Exec(*c, QStringLiteral("Delete From Equip_WX Where ID=4")));
        // The repair is gone by now and its ID is not passed, only asset 1 and 0. The roll-up has
        // to find the left-over cost row without being told which it was.
        QVERIFY(run(*c, QStringLiteral("EQUIP_WX"), 1, 0));
        // Counts the whole table, so a cost row kept under another WXID would fail the test too.
        QCOMPARE(RowsText(*c, QStringLiteral("Select Count(*) From Equip_FY")), QStringLiteral("0"));
    }

    // Labels are matched as given (upper case, untrimmed); others are left
    // to the other groups.
    void otherLabels_data()
    {
        // No kind column: the test is about the matching of the label, which the file set alone
        // shows.
        QTest::addColumn<QString>("label");
        QTest::newRow("lower case") << QStringLiteral("equip_wx");
        QTest::newRow("leading blank") << QStringLiteral(" EQUIP_WX");
        // HTB is a table the HT_ZLZW case writes to, but as a label it is not taken here.
        QTest::newRow("contract case") << QStringLiteral("HTB");
        // A null QString, the emptiest label that can be passed.
        QTest::newRow("empty") << QString();
    }
    void otherLabels()
    {
        QFETCH(QString, label);
        db::Connection* c = set(db::KindFile);
        QVERIFY(c);
        // Gives a wrongly taken label something to do: with this repair, EQUIP_WX would set
        // EditDate to 2016-03-01.
        QVERIFY(Exec(*c, QStringLiteral("Insert Into Equip_WX (ID, ObjID, WXDate) Values (1, 1, #2016-03-01#)")));
        // The transaction is committed here as well, so a write made in spite of the false answer
        // would be seen below.
        QVERIFY(!run(*c, label, 1, 1));
        // EditDate is null in the fixture and reads as empty text. QString treats null and empty
        // as equal, so QString() matches.
        QCOMPARE(RowsText(*c, QStringLiteral("Select EditDate From EquipMent Where ID=1")), QString());
    }

    // A statement the database refuses is logged; the case goes on with its
    // next statement and the save's transaction stays good to commit.
    void failedStatementLogged_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : kKinds)
            QTest::newRow(qPrintable(dbtest::KindName(kind))) << kind;
    }
    // Makes one part of the repair roll-up fail by taking its table away, then checks that the
    // other part was still saved.
    void failedStatementLogged()
    {
        QFETCH(int, kind);
        if (rolluptest::NoServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(Exec(*c, QStringLiteral("Insert Into Equip_WX (ID, ObjID, WXDate, TotalPrice) Values (1, 1, #2016-03-01#, 80)")));
        // Statements that name Equip_FY now fail, while those on EquipMent and Equip_WX still
        // work.
        QVERIFY(Exec(*c, QStringLiteral("Alter Table Equip_FY Rename To Equip_FYGone")));
        // Done after the setup and just before the call, so the first log line read below comes
        // from this run.
        QFile::remove(m_program->file(QStringLiteral("Log/ErrorOper.log")));
        // Kept in a variable because a failing QVERIFY returns at once, and the table would then
        // stay renamed.
        const bool took = run(*c, QStringLiteral("EQUIP_WX"), 1, 1);
        // Has to come before the other checks. With Equip_FY missing, the fixture's delete would
        // fail and later tests on this set could not start.
        QVERIFY(Exec(*c, QStringLiteral("Alter Table Equip_FYGone Rename To Equip_FY")));
        QVERIFY(took);
        // The asset's part went through: the repair day, and 6 months on. On PostgreSQL a failed
        // statement blocks the rest of its transaction unless it is rolled back to a savepoint, so
        // these values also show that the failure was contained.
        QCOMPARE(RowsText(*c, QStringLiteral("Select EditDate, WXDateN From EquipMent Where ID=1")),
                 QStringLiteral("2016-03-01|2016-09-01"));
        const QStringList log = m_program->logLines();
        // Guards the next check, since first() must not be called on an empty list.
        QVERIFY2(!log.isEmpty(), "nothing logged");
        // The line has to name both the step that failed and the table, so that a reader of the
        // log can find the cause.
        QVERIFY2(log.first().contains(QStringLiteral("EquipADDFYMX")) && log.first().contains(QStringLiteral("Equip_FY")),
                 qPrintable(log.first()));
    }
};

int main(int argc, char** argv)
{
    // Created before the test object and so destroyed after it. The core application is enough, as
    // no widgets are shown here.
    QCoreApplication app(argc, argv);
    TstEquipStaffRollups t;
    // Returns 0 when no test failed, which becomes the exit code of the program.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_equip_staff_rollups.moc"

/*
 * Checks how LoadCmbList fills a drop-down from a field name, and how a field name leads to its
 * classification list. The code under test finds its database through a global connection, so each
 * database test first moves a filled one there. Read-only rows borrow a shared set per kind and
 * hand it back, while tests that write get a fresh set. Session state, member mode and the rate
 * table are global as well and are reset after each test.
 */
#include "ListDb.h"
#include "TestSupport.h"
#include "controls/SettingsHome.h"
#include "controls/ComboList.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "core/Settings.h"
#include "core/System.h"
#include "controls/ValueLists.h"
#include "platform/db/DbFixture.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Registry.h"
#include "platform/ui/Dialogs.h"
#include <map>

using namespace testsupport;

namespace {

// "caption=code" per entry, "|" between them.
QString entries(const forms::ComboBox* c)
{
    // An empty list gives an empty string, and an entry without a code shows as 0, as in
    // "男=0|女=0". Order, text and code are thus compared in one go.
    QStringList out;
    for (int i = 0; i < c->ListCount(); ++i)
        out << c->List(i) + u'=' + QString::number(c->ItemData(i));
    return out.join(u'|');
}

} // namespace

class TstValueLists : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::SettingsHome> m_settings;

    // Holds a connection only while no test is using it; during a test the global owns it and the
    // entry here is null.
    std::map<int, std::unique_ptr<db::Connection>> m_shared;

    // One filled set per kind for the read-only rows of a table.
    bool openShared(int kind)
    {
        CurrentSession().Reset();
        // A reference into the map, so that creating the set and moving it out both act on the
        // stored entry.
        std::unique_ptr<db::Connection>& c = m_shared[kind];
        if (!c) {
            c = m_scratch.make(kind);
            if (!c || !listdb::Fill(*c))
                return false;
        }
        // The move leaves the entry null. If a check fails before giveBack() runs, the next call
        // finds null and builds a new set.
        gDbAdoRef() = std::move(c);
        return true;
    }
    // Must be the last step of a test that used openShared(), since the global connection is empty
    // afterwards.
    void giveBack(int kind) { m_shared[kind] = std::move(gDbAdoRef()); }

    // Makes a new filled set on each call, for tests whose inserts must not reach other tests.
    bool openSet(int kind)
    {
        CurrentSession().Reset();
        std::unique_ptr<db::Connection> c = m_scratch.make(kind);
        if (!c || !listdb::Fill(*c))
            return false;
        gDbAdoRef() = std::move(c);
        return true;
    }

private slots:
    void initTestCase()
    {
        m_settings = std::make_unique<testsupport::SettingsHome>();
    }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        m_shared.clear();
        m_settings.reset();
    }
    // Runs after every test row, including failed ones, so a member mode or rate table set by one
    // row cannot change the lists of the next.
    void cleanup()
    {
        CurrentSession().Reset();
        glngUseMember() = 0;
        gdicRateType().clear();
    }

    // field, context value, data version, member mode -> entries, chosen position, tag
    void lists_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("param");
        QTest::addColumn<int>("dbVer");
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("tag");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1() + ": ";
            // Puts the kind in first, so each row below supplies the seven columns that remain.
            auto row = [&](const char* name) -> QTestData& { return QTest::newRow(k + name) << kind; };
            // fixed lists, in any letter case
            row("checkflag") << "checkflag" << 0 << 15 << 0 << "未审核=0|已审核=1" << -1 << "";
            row("CHECKFLAG") << "CHECKFLAG" << 0 << 15 << 0 << "未审核=0|已审核=1" << -1 << "";
            // The expected position separates two groups of fields: some select their first entry
            // once loaded, others stay at -1 with nothing chosen.
            row("sex selects the first") << "Sex" << 0 << 15 << 0 << "男=0|女=0" << 0 << "";
            row("action codes") << "action" << 0 << 15 << 0 << "Login=1|增加操作=2|修改操作=2|删除操作=2" << -1 << "";
            row("periodunit 6060") << "periodunit" << 6060 << 15 << 0 << "小时=0|公里=0" << 0 << "";
            row("periodunit other") << "PeriodUnit" << 7 << 15 << 0 << "日=0|月=0|年=0|小时=0|公里=0" << 0 << "";
            row("clcode untouched") << "clcode" << 0 << 15 << 0 << "" << -1 << "";
            // fixed entries, then the classification list of the same code
            row("jcflag then its list") << "jcflag" << 0 << 15 << 0 << "奖励=1|惩罚=-1|请假=-2|记功=101|警告=102" << 0 << "1";
            // classification lists
            row("skmode reads SFKMode") << "skmode" << 0 << 15 << 0 << "现金=201|支票=202" << 0 << "2";
            // Codes come from a fractional column here and halves round to the even number: 2.5
            // becomes 2 and 3.5 becomes 4.
            row("memcerttype codes from Data") << "memcerttype" << 0 << 15 << 0 << "身份证=2|护照=4" << -1 << "3";
            // This list points to table JXC_CK. The names come from there, but the codes are 0 and
            // so is the tag, unlike the "inck" row, which gives the real IDs.
            row("list over a table") << "CkList" << 0 << 15 << 0 << "总仓=0|二号仓=0|退货仓=0" << -1 << "0";
            row("empty list") << "Empty" << 0 << 15 << 0 << "" << -1 << "0";
            row("quote in the code") << "O'Brien" << 0 << 15 << 0 << "引号项=601" << -1 << "6";
            row("oldheadship reads HeadShip") << "oldheadship" << 0 << 15 << 0 << "经理=701" << -1 << "7";
            row("unknown code") << "NoSuchList" << 0 << 15 << 0 << "" << -1 << "";
            // master tables
            row("department from user groups") << "InDepartMent" << 0 << 15 << 0 << "总部=1|销售部=2" << 0 << "";
            // The same field on the same data: only the data version differs, and below 15 the
            // list stays empty.
            row("department before version 15") << "InDepartMent" << 0 << 14 << 0 << "" << -1 << "";
            row("warehouses") << "inck" << 0 << 15 << 0 << "总仓=10|二号仓=11|退货仓=12" << 0 << "";
            row("customers") << "customer" << 0 << 15 << 0 << "甲客户=1|乙客户=2|丙客户=3" << 0 << "";
            row("members") << "J_CorpName" << 0 << 15 << 1 << "会员一=1|会员二=2" << 0 << "";
            // The master table comes first, then the entries of the classification list with the
            // same code are added. The tag is that list's ID, 8.
            row("vendors then their list") << "vender" << 0 << 15 << 0
                                           << "华南100%纸业=1|O'Neil贸易=2|华北纸业=3|外协=801" << 0 << "8";
            // The context value filters by direction: -1 leaves only the row whose InOutType is
            // -1, while 0 in the next row keeps both.
            row("changetype by in/out type") << "changetype" << -1 << 15 << 0 << "盘亏=7202" << 0 << "";
            row("changetype all") << "changetype" << 0 << 15 << 0 << "盘盈=7201|盘亏=7202" << 0 << "";
            row("ratetype without rates") << "ratetype" << 0 << 15 << 0 << "" << -1 << "";
            row("missing table") << "color" << 0 << 15 << 0 << "" << -1 << "";
        }
    }
    void lists()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(int, param);
        QFETCH(int, dbVer);
        QFETCH(int, member);
        QFETCH(QString, expected);
        QFETCH(int, index);
        QFETCH(QString, tag);
        QVERIFY(openShared(kind));
        // Version and member mode are set after openShared(), which begins by resetting the
        // session.
        DataVersion().DBVer = dbVer;
        glngUseMember() = member;
        ProgramFolder folder;
        forms::Form f(QStringLiteral("frmTest"));
        auto* cmb = f.Create<forms::ComboBox>(QStringLiteral("cmbField"));
        LoadCmbList(cmb, field, true, param);
        QCOMPARE(entries(cmb), expected);
        QCOMPARE(cmb->ListIndex(), index);
        QCOMPARE(cmb->Tag(), tag);
        // The table behind "color" does not exist in the set, so its log is not compared. The
        // other fields must leave the log empty, even those that yield no entries.
        if (field != u"color")
            QCOMPARE(folder.logLines(), QStringList());
        giveBack(kind);
    }

    // These lists need no database: years and hours are computed and rates come from memory. The
    // years run from the current one to twelve ahead, 2024 to 2036, and the hours from 0 to 24
    // inclusive, which makes 25. Reusing one drop-down also shows that loading clears it by
    // default.
    void generatedLists()
    {
        FixedClock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
        forms::Form f(QStringLiteral("frmTest"));
        auto* cmb = f.Create<forms::ComboBox>(QStringLiteral("cmbField"));
        LoadCmbList(cmb, QStringLiteral("tjyear"));
        QCOMPARE(cmb->ListCount(), 13);
        QCOMPARE(cmb->List(0), QStringLiteral("2024"));
        QCOMPARE(cmb->List(12), QStringLiteral("2036"));
        QCOMPARE(cmb->ItemData(12), 2036);
        LoadCmbList(cmb, QStringLiteral("PointTimeB"));
        QCOMPARE(cmb->ListCount(), 25);
        QCOMPARE(cmb->List(0), QStringLiteral("00:00:00"));
        QCOMPARE(cmb->List(24), QStringLiteral("24:00:00"));
        QCOMPARE(cmb->ItemData(9), 9);
        gdicRateType() = {{QStringLiteral("美元"), 4}, {QStringLiteral("港币"), 9}};
        LoadCmbList(cmb, QStringLiteral("ratetype"));
        QCOMPARE(entries(cmb), QStringLiteral("美元=4|港币=9"));
        QCOMPARE(cmb->ListIndex(), 0);
    }

    // Without clearing, the old entry stays in front, so selecting the first entry picks "旧" and
    // not one of those just loaded.
    void appendsWithoutClear()
    {
        forms::Form f(QStringLiteral("frmTest"));
        auto* cmb = f.Create<forms::ComboBox>(QStringLiteral("cmbField"));
        cmb->AddItem(QStringLiteral("旧"));
        LoadCmbList(cmb, QStringLiteral("jstype"), false);
        QCOMPARE(entries(cmb), QStringLiteral("旧=0|往来结算=0|现款结算=1"));
        QCOMPARE(cmb->ListIndex(), 0); // the oldest entry
        LoadCmbList(cmb, QStringLiteral("jstype"), true);
        QCOMPARE(entries(cmb), QStringLiteral("往来结算=0|现款结算=1"));
    }

    void warehousePicker_data()
    {
        QTest::addColumn<int>("kind");
        // The scope is a list of warehouse IDs between bars. "|11|" grants one, and a bare "|" is
        // a stored scope that grants none, which differs from having no stored row.
        QTest::addColumn<QString>("stored"); // the stored scope; "-" none stored, "fail" after a failed rights load
        QTest::addColumn<QString>("expected");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1() + ": ";
            QTest::newRow(k + "every warehouse") << kind << "-" << "总仓=10|二号仓=11|退货仓=12";
            QTest::newRow(k + "one") << kind << "|11|" << "二号仓=11";
            QTest::newRow(k + "grants none") << kind << "|" << "";
            QTest::newRow(k + "failed load") << kind << "fail" << "";
        }
    }
    // The warehouse list of a bill's warehouse field holds the warehouses
    // of the operator's data scope only, and none after a failed rights load.
    void warehousePicker()
    {
        QFETCH(int, kind);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        // A fresh set for each row, because a permission row is inserted below and would otherwise
        // still apply to later rows.
        QVERIFY(openSet(kind));
        DataVersion().DBVer = 15;
        UserPerms().SetPermUserID(8);
        // A failed load must give an empty list. Treating it like a missing scope would offer
        // every warehouse.
        if (stored == QLatin1String("fail"))
            UserPerms().SetLoadFailed(true);
        else if (stored != QLatin1String("-"))
            QVERIFY(gDbAdo()->Execute(
                QStringLiteral("INSERT INTO Sys_Permission (ID, UserID, RoleID, PermString) VALUES (1, 8, ?, ?)"),
                {qlonglong(102000 + SoftParm().SoftID), stored}));
        forms::Form f(QStringLiteral("frmTest"));
        // Three field names lead to the same scoped list, written in mixed case because the lookup
        // ignores case.
        for (const char* field : {"InCK", "outck", "CKName"}) {
            auto* cmb = f.Create<forms::ComboBox>(QStringLiteral("cmb") + QLatin1String(field));
            LoadCmbList(cmb, QLatin1String(field), true, 0);
            QCOMPARE(entries(cmb), expected);
        }
    }

    void tableListsRememberTheirPosition()
    {
        QVERIFY(openSet(db::KindFile));
        forms::Form f(QStringLiteral("frmBill"));
        auto* cmb = f.Create<forms::ComboBox>(QStringLiteral("cmbCk"));
        // The key is the form name followed by the control name, so renaming either one loses the
        // saved position. The saved 2 wins over the usual first entry.
        SaveRegSetting(QStringLiteral("frmBillcmbCk"), 2);
        LoadCmbList(cmb, QStringLiteral("outck"));
        QCOMPARE(cmb->ListIndex(), 2);
        // No position is saved for cmbMan, so the login name decides and "张三" is chosen over the
        // first entry. The group row with ParentID 0 is not offered.
        LoginUser().UserName = QStringLiteral("张三");
        auto* man = f.Create<forms::ComboBox>(QStringLiteral("cmbMan"));
        LoadCmbList(man, QStringLiteral("BillMan"));
        QCOMPARE(entries(man), QStringLiteral("Admin=2|张三=3"));
        QCOMPARE(man->Text(), QStringLiteral("张三"));
    }

    void typeListOfField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("code");
        QTest::newRow("department alias") << "InDepartMent" << "Department";
        QTest::newRow("pzdepartment") << "pzdepartment" << "Department";
        QTest::newRow("j_corpname") << "j_corpname" << "customer";
        QTest::newRow("y_corpname") << "Y_CorpName" << "customer";
        QTest::newRow("warehouse") << "OutCk" << "CkSet";
        QTest::newRow("accounts") << "inaccount" << "Bank";
        QTest::newRow("reqman") << "ReqMan" << "empman";
        QTest::newRow("pzempman unchanged") << "PzEmpMan" << "PzEmpMan";
        QTest::newRow("other unchanged") << "Remark" << "Remark";
    }
    // Several fields share one classification list, and the match ignores case. A name without an
    // alias comes back exactly as given, letter case included, as PzEmpMan shows.
    void typeListOfField()
    {
        QFETCH(QString, field);
        QFETCH(QString, code);
        QCOMPARE(TypeListCodeOfField(field), code);
    }

    void createsAMissingTypeList_data() { dbtest::AddKindRows(); }
    // A missing list is created only after the operator agrees. The result is the list's ID, or 0
    // when the operator cancels.
    void createsAMissingTypeList()
    {
        QFETCH(int, kind);
        QVERIFY(openSet(kind));
        ui::ScriptedDialogsScope dialogs;
        QCOMPARE(GetTypeListIDByField(QStringLiteral("jcflag")), 1L); // present: nobody is asked
        QVERIFY(dialogs->shown().isEmpty());

        // Answers are queued before the call that raises the question. The message names the
        // resolved code, Department, not the field that was asked for.
        dialogs->QueueMsgResult(ui::vbCancel);
        QCOMPARE(GetTypeListIDByField(QStringLiteral("InDepartMent")), 0L);
        QCOMPARE(dialogs->messages(),
                 QStringList{QStringLiteral("系统中不存在 字段 【Department】的下拉内容！单击确定将会自动添加下拉内容")});

        // the smallest ID in use is 1: the new list must not get 0
        dialogs->QueueMsgResult(ui::vbOK);
        // One below the smallest ID would be 1 - 1 = 0, which already stands for a refused
        // creation, so the new list gets -1.
        QCOMPARE(GetTypeListIDByField(QStringLiteral("InDepartMent")), -1L);
        db::RecordsetPtr rs =
            gDbAdo()->OpenRecordset(QStringLiteral("Select GridType, Code, Name From Pub_TypeList Where ID=-1"));
        QVERIFY(rs && rs->RecordCount() == 1);
        QCOMPARE(rs->Value(0).toInt(), 12);
        QCOMPARE(rs->Text(QStringLiteral("Code")), QStringLiteral("Department"));
        QCOMPARE(rs->Text(QStringLiteral("Name")), QStringLiteral("Department"));
        // Clears the recorded dialogs so that the next check covers only the following call.
        // newdepartment resolves to the same code, so the list just made is found and no question
        // is asked.
        dialogs->clear();
        QCOMPARE(GetTypeListIDByField(QStringLiteral("newdepartment")), -1L);
        QVERIFY(dialogs->shown().isEmpty());

        // the next one goes below it; a quote in the code is stored as typed
        dialogs->QueueMsgResult(ui::vbOK);
        // The smallest ID is now -1, so the next list gets -2.
        QCOMPARE(GetTypeListIDByField(QStringLiteral("It's")), -2L);
        QCOMPARE(dbtest::Scalar(*gDbAdo(), QStringLiteral("Select Code From Pub_TypeList Where ID=-2")).toString(),
                 QStringLiteral("It's"));
    }
};

// The test class is declared in a .cpp, so the generated moc code has to be included after it.
QTEST_MAIN(TstValueLists)
#include "tst_valuelists.moc"

// The rights cache loaded from the rights tables on both engines, the letter
// rules of rights texts, the function, report and supervisor tests, and the
// data-scope filters of grouped tables.
#include "TestSupport.h"
#include "PermSupport.h"
#include "core/Passwords.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include "trees/GroupTree.h"

namespace {

// Tail shared by the refusal messages. The tests put 用户 and the operator's name in front and
// compare the whole text, so the two carriage returns and the full-width punctuation count as
// well.
const QString kRefusal = QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\r\r"
                                        "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");

// Runs one statement with its values bound to the ? marks. On failure it logs the statement and
// the database's own error before returning false, because the callers only see the bool.
bool Run(db::Connection* c, const QString& sql, const QVariantList& params = {})
{
    if (c->Execute(sql, params))
        return true;
    qWarning() << sql << c->LastError();
    return false;
}

// The rights tables with a small role tree:
//   1 heading (Code 0)
//     2  1073  AAAAAAAXAA
//     3  heading "0"
//        4  heading ""
//           5  1249  XXXXXXXXXX
//        6  1073  XXXXXXXXXX   (same object as node 2: node 2 is read first)
//     7  1034  AXXXXXXXXX
//     8  1811  AAAAXAAXAA
//     9  100012 |1|           (default report list)
// Users: 5 Clerk (permission group 9, delegates to 7), 7 Temp (a template,
// delegates to 8), 8 Other, 10 Plain. Rows: subject 5 on 1034, subject 7 on
// the deep 1249 node and reports |3|, group 9 on 1073, subject 8 on 1034.
bool MakeRightsSet(db::Connection* c)
{
    // These are plain tables without keys or NOT NULL, so tests can insert partial rows and reuse
    // IDs. The fixture leaves IsRpt and PermID of Sys_Permission unfilled.
    const QStringList ddl{
        QStringLiteral("CREATE TABLE Sys_Users (ID INTEGER, ParentID INTEGER, Name VARCHAR(50), Pwd VARCHAR(255), "
                       "IsGroup INTEGER, GroupID INTEGER, PermID INTEGER, UserAuthID INTEGER, IsTemp INTEGER)"),
        QStringLiteral("CREATE TABLE Sys_Roles (ID INTEGER, ParentID INTEGER, OrderNo INTEGER, Code VARCHAR(50), "
                       "Name VARCHAR(100), PermString VARCHAR(50))"),
        QStringLiteral("CREATE TABLE Sys_Permission (ID INTEGER, UserID INTEGER, RoleID INTEGER, PermString TEXT, "
                       "IsRpt INTEGER, PermID INTEGER)"),
        QStringLiteral("CREATE TABLE Sys_PermGroup (ID INTEGER, ParentID INTEGER, Name VARCHAR(50))"),
        QStringLiteral("CREATE TABLE Sys_UGroup (ID INTEGER, ParentID INTEGER, OrderNo INTEGER, Name VARCHAR(50))"),
    };
    for (const QString& s : ddl)
        if (!Run(c, s))
            return false;
    // Values run ID, ParentID, OrderNo, Code, Name, PermString. In PermString an A grants and an X
    // refuses the right at that position, so node 2 refuses only right 8 of 1073. Node 6 refuses
    // all ten, which makes it visible which of the two nodes supplied the default.
    const QList<QVariantList> roles{
        {1, 0, 1, QStringLiteral("0"), QStringLiteral("系统"), QString()},
        {2, 1, 1, QStringLiteral("1073"), QStringLiteral("用户设置"), QStringLiteral("AAAAAAAXAA")},
        {3, 1, 2, QStringLiteral("0"), QStringLiteral("子目录"), QString()},
        {4, 3, 1, QString(), QStringLiteral("下级目录"), QString()},
        {5, 4, 1, QStringLiteral("1249"), QStringLiteral("操作员管理"), QStringLiteral("XXXXXXXXXX")},
        {6, 3, 2, QStringLiteral("1073"), QStringLiteral("用户设置"), QStringLiteral("XXXXXXXXXX")},
        {7, 1, 3, QStringLiteral("1034"), QStringLiteral("分组管理"), QStringLiteral("AXXXXXXXXX")},
        {8, 1, 4, QStringLiteral("1811"), QStringLiteral("用户分组"), QStringLiteral("AAAAXAAXAA")},
        {9, 1, 5, QStringLiteral("100012"), QStringLiteral("报表"), QStringLiteral("|1|")},
    };
    for (const QVariantList& r : roles)
        if (!Run(c, QStringLiteral("INSERT INTO Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) VALUES (?, ?, ?, ?, ?, ?)"), r))
            return false;
    // Values run ID, ParentID, Name, Pwd, IsGroup, GroupID, PermID, UserAuthID, IsTemp. For Clerk
    // the tail 0, 2, 9, 7, 0 means permission group 9 and delegation to user 7. Row 11 is a group
    // row without a password, which supervisorCheck tries to log in with.
    const QList<QVariantList> users{
        {5, 1, QStringLiteral("Clerk"), EncodePwd(QStringLiteral("pw 5")), 0, 2, 9, 7, 0},
        {7, 1, QStringLiteral("Temp"), QString(), 0, 0, 0, 8, 1},
        {8, 1, QStringLiteral("Other"), QString(), 0, 0, 0, 0, 0},
        {10, 1, QStringLiteral("O'Brien"), EncodePwd(QStringLiteral("x")), 0, 0, 0, 0, 0},
        {11, 0, QStringLiteral("管理员组"), QString(), 1, 0, 0, 0, 0},
    };
    for (const QVariantList& r : users)
        if (!Run(c, QStringLiteral("INSERT INTO Sys_Users (ID, ParentID, Name, Pwd, IsGroup, GroupID, PermID, UserAuthID, IsTemp) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"), r))
            return false;
    // Values run ID, UserID, RoleID, PermString. RoleID holds the tree node's ID, not its Code:
    // row 1 names node 7, which is object 1034. The report list is the exception and is stored
    // under 100012 itself, not under node 9. UserID may also be a permission group's ID, as the 9
    // in row 4.
    const QList<QVariantList> rows{
        {1, 5, 7, QStringLiteral("AAXXXXXXXX")},
        {2, 7, 5, QStringLiteral("AAAAAAAXAA")},
        {3, 7, 100012, QStringLiteral("|3|")},
        {4, 9, 2, QStringLiteral("XXXXXXXXXX")},
        {5, 8, 7, QStringLiteral("AAAAAAAAAA")},
    };
    for (const QVariantList& r : rows)
        if (!Run(c, QStringLiteral("INSERT INTO Sys_Permission (ID, UserID, RoleID, PermString) VALUES (?, ?, ?, ?)"), r))
            return false;
    return Run(c, QStringLiteral("INSERT INTO Sys_PermGroup (ID, ParentID, Name) VALUES (9, 0, ?)"), {QStringLiteral("库管组")});
}

// Replaces the whole login identity, so nothing of an earlier login stays behind. It checks no
// password and loads no rights; a test must afterwards call InitUserPermAll or fill the cache
// itself before it asks for a right.
void LogIn(const QString& name, long id)
{
    LoginUser() = LoginIdentity();
    LoginUser().UserName = name;
    LoginUser().UserID = id;
    LoginUser().LoggedIn = true;
}

} // namespace

// Most tests open a scratch database of one engine, log a user in, load the rights cache with
// InitUserPermAll and then ask the permission functions. Others fill the cache directly and need
// no database. Session, parameters and cache are global state, so init and cleanup frame every
// data row.
class TstPerm : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

    // A rights set of the kind in the session; false (skipped) without a server.
    bool OpenRightsSet(int kind)
    {
        // Checked before anything is created, so that machines without a test server skip the
        // server rows and still run the file rows.
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            return false;
        // The session takes over the new connection, since the permission functions reach the
        // database through gDbAdo() and get no connection passed in. The rights tables are then
        // created on that same connection.
        gDbAdoRef() = m_scratch.make(kind);
        return gDbAdo() && MakeRightsSet(gDbAdo());
    }

private slots:
    void init()
    {
        // Several object numbers in these tests end in this 12: the report record 100012 and the
        // data scopes 102012, 120012 and 150012, which are a table's base plus SoftID. Changing it
        // here means changing the stored rows too.
        SoftParm().SoftID = 12;
        SoftParm().RoleStrIndex = QStringLiteral("0");
        // Group mode off and data version 15 are the setting in which a user's delegation is
        // followed. cacheLoad overrides both after this has run.
        ParmSet().UsePermGroup = 0;
        DataVersion().DBVer = 15;
    }
    // Qt Test calls this after each data row, also after a failed or skipped one, so the group
    // name set by ownGroupRule cannot reach the next row.
    void cleanup()
    {
        CurrentSession().Reset();
        gstrUserGroupName().clear();
    }

    // Right n is decided by letter n alone. Only a capital A grants: X, S and a lower case a
    // refuse, and so does a position past the end of the text. With "AA" rights 1 and 2 are
    // granted and 3 to 11 refused.
    void letterRules_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("granted"); // the rights 1..11 granted, as digits of a mask "1010..."
        QTest::newRow("alternating") << "AXAXAXAXAX" << "10101010100";
        QTest::newRow("two letters") << "AA" << "11000000000";
        QTest::newRow("not applicable") << "ASAAAAAXAA" << "10111110110";
        QTest::newRow("lower case") << "aAaAaAaAaA" << "01010101010";
        QTest::newRow("four of ten") << "AAAAXXXXXX" << "11110000000";
        QTest::newRow("empty") << "" << "00000000000";
        // The text is not cut at ten letters: the A in position 11 still grants right 11.
        QTest::newRow("longer than ten") << "XXXXXXXXXXA" << "00000000001";
    }
    void letterRules()
    {
        QFETCH(QString, letters);
        QFETCH(QString, granted);
        clsPerm p;
        p.PermString = letters;
        // Runs to 11, one past the usual ten letters, to cover both the missing and the extra
        // letter. The key form "R1" to "R11" must agree with the numeric form.
        for (int n = 1; n <= 11; ++n) {
            const bool want = granted.at(n - 1) == QLatin1Char('1');
            QCOMPARE(p.IsValidOper(n), want);
            QCOMPARE(p.IsValidOperByKey(QStringLiteral("R") + QString::number(n)), want);
        }
        // A key without a number and right 0 are refused whatever the letters say, even where the
        // first letter is an A.
        QVERIFY(!p.IsValidOperByKey(QStringLiteral("R")));
        QVERIFY(!p.IsValidOper(0));
    }

    void listRules_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<int>>("in");
        QTest::addColumn<QList<int>>("out");
        // An identifier must match a whole entry between bars. In "|4|12|" neither 1 nor 2 may be
        // found inside 12, and 41 must not be taken for 4.
        QTest::newRow("two reports") << "|4|12|" << QList<int>{4, 12} << QList<int>{1, 41, 2};
        QTest::newRow("nothing") << "|" << QList<int>{} << QList<int>{0, 1, 4};
        QTest::newRow("empty") << "" << QList<int>{} << QList<int>{1};
    }
    void listRules()
    {
        QFETCH(QString, stored);
        QFETCH(QList<int>, in);
        QFETCH(QList<int>, out);
        clsPerm p;
        p.UserID = 12;
        p.MsgID = 1073;
        // The key joins subject and object with a K. cacheLoad relies on this form when it checks
        // whose records the cache holds.
        QCOMPARE(p.Key(), QStringLiteral("12K1073"));
        p.PermString = stored;
        for (int id : in)
            QVERIFY2(p.IsValidRpt(id), qPrintable(QString::number(id)));
        for (int id : out)
            QVERIFY2(!p.IsValidRpt(id), qPrintable(QString::number(id)));
    }

    // Each row gives the user who logs in and the subject whose rows must then apply. The checks
    // are chosen so that a wrong subject shows: Clerk's own row would grant right 2 of 1034, the
    // template's rights leave it at the refusing default.
    void cacheLoad_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("dbVer");
        QTest::addColumn<int>("groupMode");
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("subject");
        // object, right, denied, ... triples
        QTest::addColumn<QList<int>>("checks");
        QTest::addColumn<QList<int>>("reports"); // reports allowed (1, 3 asked)
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1();
            // Delegation: the template user's rights, at every depth; defaults elsewhere.
            QTest::newRow(k + " template user") << kind << 15 << 0 << 5 << 7
                                                << QList<int>{1249, 1, 0, 1249, 10, 0, 1073, 1, 0, 1073, 8, 1, 1034, 1, 0, 1034, 2, 1, 999999, 1, 0}
                                                << QList<int>{3};
            // One step only: the template's own delegation is not followed.
            QTest::newRow(k + " template itself") << kind << 15 << 0 << 7 << 8
                                                  << QList<int>{1034, 2, 0, 1249, 1, 1}
                                                  << QList<int>{1};
            // In group mode Clerk's PermID 9 wins over the delegation to 7. The group's row
            // refuses right 1 of 1073, which the role default grants, and 1249 falls back to its
            // refusing default, although the template's row would grant it.
            QTest::newRow(k + " permission group") << kind << 15 << 1 << 5 << 9
                                                   << QList<int>{1073, 1, 1, 1249, 1, 1, 1034, 2, 1, 999999, 4, 0}
                                                   << QList<int>{1};
            // User 8 has PermID 0, so group mode leaves the user as the subject and the user's own
            // row on 1034 applies.
            QTest::newRow(k + " group mode, no group") << kind << 15 << 1 << 8 << 8
                                                       << QList<int>{1034, 10, 0, 1073, 1, 0}
                                                       << QList<int>{1};
            // With data version 13 neither group nor delegation is followed, even in group mode.
            // Clerk's own row AAXXXXXXXX counts: right 2 of 1034 is granted and right 3 refused.
            QTest::newRow(k + " old data version") << kind << 13 << 1 << 5 << 5
                                                   << QList<int>{1034, 2, 0, 1034, 3, 1, 1249, 1, 1}
                                                   << QList<int>{1};
            // No rows: exactly the defaults; the first node of 1073 wins.
            QTest::newRow(k + " defaults") << kind << 15 << 0 << 10 << 10
                                           << QList<int>{1073, 1, 0, 1073, 9, 0, 1073, 8, 1, 1249, 1, 1, 1034, 1, 0, 1034, 2, 1}
                                           << QList<int>{1};
        }
    }
    void cacheLoad()
    {
        QFETCH(int, kind);
        QFETCH(int, dbVer);
        QFETCH(int, groupMode);
        QFETCH(int, user);
        QFETCH(int, subject);
        QFETCH(QList<int>, checks);
        QFETCH(QList<int>, reports);
        if (!OpenRightsSet(kind))
            QSKIP("VELBO_TEST_PG is not set");
        // Both settings must be in place before InitUserPermAll, which picks the subject from
        // them.
        DataVersion().DBVer = dbVer;
        ParmSet().UsePermGroup = groupMode;
        // The name stays Clerk in every row; the subject follows from the user ID alone.
        LogIn(QStringLiteral("Clerk"), user);
        QVERIFY(InitUserPermAll(0).ok);
        QCOMPARE(glngPermUserID(), long(subject));
        // One record per object of the tree and the report record, all keyed by the subject.
        QCOMPARE(UserPerms().Count(), 5);
        for (const clsPerm& p : UserPerms().Records())
            QVERIFY(p.Key().startsWith(QString::number(subject) + QLatin1Char('K')));
        // Walks the list in steps of three: object, right, and 1 where a refusal is expected.
        // Object 999999 has no record and counts as allowed.
        for (int i = 0; i + 2 < checks.size(); i += 3)
            QVERIFY2(IsOperDenied(checks[i], checks[i + 1]) == bool(checks[i + 2]),
                     qPrintable(QStringLiteral("object %1 right %2").arg(checks[i]).arg(checks[i + 1])));
        // CheckRptPerm shows a message when it refuses, so the dialogs must be captured before the
        // first call.
        ui::ScriptedDialogsScope dialogs;
        for (int id : {1, 3})
            QCOMPARE(CheckRptPerm(id), reports.contains(id));
    }

    void reloadFollowsTheRows_data() { dbtest::AddKindRows(); }
    // Shows that the cache is a copy: changed rows take effect with the next InitUserPermAll and
    // not before. User 8 starts with all ten letters A on 1034 and falls back to the default
    // AXXXXXXXXX once the row is gone, so right 2 tells the two states apart.
    void reloadFollowsTheRows()
    {
        QFETCH(int, kind);
        if (!OpenRightsSet(kind))
            QSKIP("VELBO_TEST_PG is not set");
        LogIn(QStringLiteral("Other"), 8);
        QVERIFY(InitUserPermAll(0).ok);
        QVERIFY(!IsOperDenied(1034, 2));
        // The editor removed the row and the report list became empty.
        QVERIFY(Run(gDbAdo(), QStringLiteral("DELETE FROM Sys_Permission WHERE UserID=8")));
        QVERIFY(Run(gDbAdo(), QStringLiteral("UPDATE Sys_Roles SET PermString='|' WHERE ID=9")));
        QVERIFY(!IsOperDenied(1034, 2)); // until the rebuild
        QVERIFY(InitUserPermAll(0).ok);
        QVERIFY(IsOperDenied(1034, 2));
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(!CheckRptPerm(1));
        // An empty role index list reads every node.
        SoftParm().RoleStrIndex.clear();
        QVERIFY(InitUserPermAll(0).ok);
        QCOMPARE(UserPerms().Count(), 5);
    }

    void failedLoadRefusesEverything_data() { dbtest::AddKindRows(); }
    // After a failed load the cache must refuse, and not treat the objects as having no record,
    // which would allow them. Object 999999 shows the difference: allowed after a good load,
    // refused after the failed one.
    void failedLoadRefusesEverything()
    {
        QFETCH(int, kind);
        if (!OpenRightsSet(kind))
            QSKIP("VELBO_TEST_PG is not set");
        LogIn(QStringLiteral("Other"), 8);
        QVERIFY(InitUserPermAll(0).ok);
        QVERIFY(!IsOperDenied(999999, 1)); // an object without a record is allowed

        QVERIFY(Run(gDbAdo(), QStringLiteral("DROP TABLE Sys_Permission")));
        // Opened before the failing load, so a message from the load itself would be counted below
        // as well.
        ui::ScriptedDialogsScope dialogs;
        const Result r = InitUserPermAll(0);
        QVERIFY(!r.ok);
        QVERIFY(UserPerms().LoadFailed());
        for (long obj : {1073L, 1034L, 999999L})
            QVERIFY(IsOperDenied(obj, 1));
        // IsAdministrator rests on right 1 of object 1249, so the failed load takes it away too.
        QVERIFY(!IsAdministrator());
        QVERIFY(!CheckRptPerm(1));
        QVERIFY(IsOperDeniedMsg(999999, 1));
        // The two messages come from CheckRptPerm and IsOperDeniedMsg. IsOperDenied,
        // IsAdministrator and the failed load show none.
        QCOMPARE(dialogs->messages().size(), 2);
        QCOMPARE(dialogs->messages().last(), QStringLiteral("用户Other") + kRefusal);

        // A later successful load lifts it.
        QVERIFY(Run(gDbAdo(), QStringLiteral("CREATE TABLE Sys_Permission (ID INTEGER, UserID INTEGER, RoleID INTEGER, PermString TEXT)")));
        // The table was created again without IsRpt and PermID, so this also shows that the load
        // manages without these two columns.
        QVERIFY(InitUserPermAll(0).ok);
        QVERIFY(!IsOperDenied(999999, 1));
        QVERIFY(!IsOperDenied(1073, 1));
    }

    // Opens no database; GrantOpers puts the records straight into the cache.
    void refusalNamesTheUser()
    {
        // The router's path: a clerk without right 1 of 1249 is refused with one message.
        LogIn(QStringLiteral("张三"), 5);
        testsupport::GrantOpers(5, 1249, {2, 3});
        testsupport::GrantOpers(5, 1073, {1});
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(IsOperDeniedMsg(1249, 1));
        QVERIFY(!IsOperDeniedMsg(1249, 2));
        QVERIFY(!IsOperDeniedMsg(1073, 1));
        // Three questions, one message: only the refused right 1 of 1249 speaks, the two granted
        // ones stay silent.
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("用户张三") + kRefusal});
        QVERIFY(!IsAdministrator());
        testsupport::GrantOpers(5, 1249, {1});
        QVERIFY(IsAdministrator());
        // The bill-maker filter quotes the name.
        LoginUser().UserName = QStringLiteral("O'Brien");
        testsupport::GrantOpers(5, 1083, {1});
        // With right 1 of object 1083 the operator sees only bills made under the own name. The
        // apostrophe is doubled because the name stands as a literal in the condition.
        QCOMPARE(GetBillManFilter(6082, 1083), QStringLiteral("billman = 'O''Brien'"));
        testsupport::GrantOpers(5, 1083, {5});
        // Right 5 of 1083 lifts the restriction, and an empty text means no condition.
        QCOMPARE(GetBillManFilter(6082, 1083), QString());
    }

    void reportRights()
    {
        LogIn(QStringLiteral("Clerk"), 5);
        // No load runs in this test, so the subject has to be set by hand; the record added below
        // is found only under the same user, 5.
        UserPerms().SetPermUserID(5);
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(!CheckRptPerm(4)); // no report record refuses every report
        QCOMPARE(dialogs->messages(),
                 QStringList{QStringLiteral("用户Clerk没有对该报表查询的权限，请联系管理员为您开通权限！\r\r"
                                            "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！")});
        clsPerm rpt;
        rpt.UserID = 5;
        rpt.MsgID = 100012;
        rpt.PermString = QStringLiteral("|4|12|");
        // The record is filed under the key built from UserID and MsgID, so both must be set
        // before this call. 100012 is the object under which CheckRptPerm looks for the report
        // list.
        UserPerms().Set(rpt);
        QVERIFY(CheckRptPerm(4));
        QVERIFY(CheckRptPerm(12));
        QVERIFY(!CheckRptPerm(1));
        QVERIFY(!CheckRptPerm(41));
        // One message for the check without a record and one each for reports 1 and 41; the
        // granted reports 4 and 12 add none.
        QCOMPARE(dialogs->messages().size(), 3);
    }

    // CheckUserPwdPerm gives two answers. The return value says whether name and password match,
    // the output flag whether that user holds the right. A user may pass the first and fail the
    // second, as in the row "default only".
    void supervisorCheck_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<long>("obj");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("granted"); // -1 untouched
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1();
            // Clerk's subject is template user 7, whose row grants 1249 right 1.
            QTest::newRow(k + " right held") << kind << "Clerk" << "pw 5" << 1249L << true << 1;
            // No row for 1073: the role default is not consulted.
            QTest::newRow(k + " default only") << kind << "Clerk" << "pw 5" << 1073L << true << 0;
            // The lower case name still finds Clerk, and with object 0 no right is looked up, so
            // the flag stays as the caller left it.
            QTest::newRow(k + " no object") << kind << "clerk" << "pw 5" << 0L << true << -1;
            // The blank inside the password counts: "pw5" does not open "pw 5".
            QTest::newRow(k + " wrong password") << kind << "Clerk" << "pw5" << 1249L << false << -1;
            QTest::newRow(k + " quote in name") << kind << "O'Brien" << "x" << 0L << true << -1;
            QTest::newRow(k + " pasted condition") << kind << "x' Or '1'='1" << "" << 1073L << false << -1;
            // The group row has no password, so an empty one would match it; it is refused because
            // it is a group and not a user.
            QTest::newRow(k + " group row") << kind << "管理员组" << "" << 1073L << false << -1;
            QTest::newRow(k + " unknown") << kind << "Nobody" << "" << 1073L << false << -1;
            // A row without a name is no one's, as at login.
            QTest::newRow(k + " nameless row") << kind << "" << "" << 1249L << false << -1;
        }
    }
    void supervisorCheck()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, pwd);
        QFETCH(long, obj);
        QFETCH(bool, ok);
        QFETCH(int, granted);
        if (!OpenRightsSet(kind))
            QSKIP("VELBO_TEST_PG is not set");
        // A row without name or password, holding the right of 1249.
        QVERIFY(gDbAdo()->Execute(QStringLiteral("INSERT INTO Sys_Users (ID, ParentID, IsGroup) VALUES (99, 0, 0)")));
        // Copies both rows of template user 7. If the nameless row could log in, it would also
        // hold right 1 of 1249, so the row "nameless row" tests a case with something to gain.
        QVERIFY(gDbAdo()->Execute(QStringLiteral("INSERT INTO Sys_Permission (UserID, RoleID, PermString) "
                                                 "Select 99, RoleID, PermString From Sys_Permission Where UserID = 7")));
        ui::ScriptedDialogsScope dialogs;
        // Starts as true so that both outcomes can be seen: a missing right must turn it to false,
        // and the rows marked -1 must leave it true.
        bool out = true;
        bool* const untouched = &out;
        QCOMPARE(CheckUserPwdPerm(name, pwd, obj, 1, untouched), ok);
        if (granted < 0)
            QVERIFY(out);
        else
            QCOMPARE(out, bool(granted));
        // A missing right alone shows no message. A wrong password, an unknown name and a group
        // row get the same text, so it does not tell which of them it was.
        if (ok)
            QVERIFY(dialogs->messages().isEmpty());
        else
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("用户") + name + QStringLiteral("不存在或者密码错误！请重新输入")});
    }

    // The stored bars become a comma list, and the condition adds a 0 at its end: "|3|5|" gives
    // "3,5" and then GroupID In (3,5,0). No row and an empty text both mean no restriction.
    void dataScopes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("stored"); // "-" = no row
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("sql");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1();
            QTest::newRow(k + " two groups") << kind << "|3|5|" << "3,5" << "GroupID In (3,5,0)";
            // A lone bar is a stored scope that grants no group. It must not be read like the
            // empty text: the list becomes "0", and the condition matches only group 0.
            QTest::newRow(k + " lone bar") << kind << "|" << "0" << "GroupID In (0,0)";
            QTest::newRow(k + " no row") << kind << "-" << "all" << "";
            QTest::newRow(k + " empty row") << kind << "" << "all" << "";
            // Entries that are not plain numbers are dropped, as the list goes into the SQL text
            // unbound. Only the 3 is left.
            QTest::newRow(k + " not identifiers") << kind << "|3|1) Or (1=1|" << "3" << "GroupID In (3,0)";
        }
    }
    void dataScopes()
    {
        QFETCH(int, kind);
        QFETCH(QString, stored);
        QFETCH(QString, list);
        QFETCH(QString, sql);
        if (!OpenRightsSet(kind))
            QSKIP("VELBO_TEST_PG is not set");
        LogIn(QStringLiteral("Other"), 8);
        // The load comes before the scope row is inserted, yet the functions below see the row:
        // they read the table for a scope and use the load only for the subject.
        QVERIFY(InitUserPermAll(0).ok);
        if (stored != QLatin1String("-"))
            QVERIFY(Run(gDbAdo(), QStringLiteral("INSERT INTO Sys_Permission (ID, UserID, RoleID, PermString) VALUES (20, 8, ?, ?)"),
                        {120012, stored}));
        // With offset 0 the row is found under base plus SoftID, here 120000 + 12 = 120012.
        QCOMPARE(GetGroupPermList(GetGroupPermType(QStringLiteral("Pub_Customer")), 0), list);
        // Pub_CusGroup and Pub_Customer share one base, so the scope stored for the one also
        // filters the other.
        QCOMPARE(GetGroupPermSql(QStringLiteral("Pub_CusGroup"), QStringLiteral("GroupID")), sql);
        // An offset names the RoleID itself; another base or no base reads nothing.
        QCOMPARE(GetGroupPermList(120000, 12), list);
        QCOMPARE(GetGroupPermSql(QStringLiteral("Pub_Vender"), QStringLiteral("GroupID")), QString());
        QCOMPARE(GetGroupPermSql(QStringLiteral("NoGroups"), QStringLiteral("GroupID")), QString());
        QCOMPARE(GetGroupPermList(0, 0), QString());
        // The cache keeps the record of a base on request.
        QVERIFY(InitUserGroupPerm(120000, 8));
        const clsPerm* rec = UserPerms().Find(8, 120012);
        // Even an empty stored text gives a record in the cache; only a missing row gives none.
        QCOMPARE(rec != nullptr, stored != QLatin1String("-"));
    }

    // When the scope cannot be read, the condition must match nothing. An empty text would mean
    // every group, so the result is " 1=0" and the error goes out through the last parameter.
    void dataScopeReadFails()
    {
        if (!OpenRightsSet(db::KindFile))
            QFAIL("no set");
        LogIn(QStringLiteral("Other"), 8);
        QVERIFY(InitUserPermAll(0).ok);
        QVERIFY(Run(gDbAdo(), QStringLiteral("DROP TABLE Sys_Permission")));
        Result err;
        QCOMPARE(GetGroupPermSql(QStringLiteral("Pub_Customer"), QStringLiteral("GroupID"), 0, 0, 0, &err),
                 QStringLiteral(" 1=0"));
        QVERIFY(!err.ok);
    }

    // With no stored scope on Sys_UGroup, a user without right 5 of object 1811 is limited to the
    // own user group, found by the name in gstrUserGroupName. With flag 1 the parent groups are
    // added.
    void ownGroupRule_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("refused1811");
        QTest::addColumn<QString>("sql");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1();
            QTest::newRow(k + " top group") << kind << "顶级" << 1 << true << "ID In (7,0)";
            // Group 9 lies under 4, which lies under 2. The parents come first, nearest one
            // leading, then the group itself and the closing 0.
            QTest::newRow(k + " deep group with parents") << kind << "三级" << 1 << true << "ID In (4,2,9,0)";
            QTest::newRow(k + " deep group alone") << kind << "三级" << 0 << true << "ID In (9,0)";
            // Right 5 of 1811 lifts the rule, so the condition is empty.
            QTest::newRow(k + " right held") << kind << "三级" << 1 << false << "";
            QTest::newRow(k + " quoted name") << kind << "O'Group" << 0 << true << "ID In (12,0)";
            QTest::newRow(k + " unknown group") << kind << "无此组" << 1 << true << "";
        }
    }
    void ownGroupRule()
    {
        QFETCH(int, kind);
        QFETCH(QString, group);
        QFETCH(int, flag);
        QFETCH(bool, refused1811);
        QFETCH(QString, sql);
        if (!OpenRightsSet(kind))
            QSKIP("VELBO_TEST_PG is not set");
        const QList<QVariantList> groups{{2, 0, QStringLiteral("一级")}, {4, 2, QStringLiteral("二级")},
                                         {9, 4, QStringLiteral("三级")}, {7, 0, QStringLiteral("顶级")},
                                         {12, 0, QStringLiteral("O'Group")}};
        for (const QVariantList& g : groups)
            QVERIFY(Run(gDbAdo(), QStringLiteral("INSERT INTO Sys_UGroup (ID, ParentID, Name) VALUES (?, ?, ?)"), g));
        // Gives the parents from the nearest up to the root, without the group itself; a top group
        // has none and gives an empty text.
        QCOMPARE(GetParentIndexS(gDbAdo(), 9, QStringLiteral("Sys_UGroup")), QStringLiteral("4,2"));
        QCOMPARE(GetParentIndexS(gDbAdo(), 7, QStringLiteral("Sys_UGroup")), QString());
        LogIn(QStringLiteral("Other"), 8);
        QVERIFY(InitUserPermAll(0).ok);
        // Must follow the load, which fills 1811 from the role default AAAAXAAXAA, where right 5
        // is refused.
        testsupport::GrantOpers(8, 1811, refused1811 ? QList<int>{1, 2} : QList<int>{5});
        gstrUserGroupName() = group;
        QCOMPARE(GetGroupPermSql(QStringLiteral("Sys_UGroup"), QStringLiteral("ID"), 0, 0, flag), sql);
        // A stored scope stays as it is.
        QVERIFY(Run(gDbAdo(), QStringLiteral("INSERT INTO Sys_Permission (ID, UserID, RoleID, PermString) VALUES (21, 8, 150012, '|5|')")));
        // The stored "|5|" replaces the own-group rule in all rows, also where right 5 is held.
        // The lower case table name finds the same scope.
        QCOMPARE(GetGroupPermSql(QStringLiteral("sys_ugroup"), QStringLiteral("ID"), 0, 0, flag), QStringLiteral("ID In (5,0)"));
    }

    void warehouseList_data() { dbtest::AddKindRows(); }
    // The list holds quoted names in the order of OrderNo, not of the stored IDs: "|1|2|" gives
    // O'库 (OrderNo 1) before 东库 (OrderNo 2), with the apostrophe doubled.
    void warehouseList()
    {
        QFETCH(int, kind);
        if (!OpenRightsSet(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(Run(gDbAdo(), QStringLiteral("CREATE TABLE JXC_CK (ID INTEGER, OrderNo INTEGER, Name VARCHAR(50))")));
        for (const QVariantList& r : QList<QVariantList>{{1, 2, QStringLiteral("东库")}, {2, 1, QStringLiteral("O'库")}, {3, 3, QStringLiteral("西库")}})
            QVERIFY(Run(gDbAdo(), QStringLiteral("INSERT INTO JXC_CK (ID, OrderNo, Name) VALUES (?, ?, ?)"), r));
        LogIn(QStringLiteral("Other"), 8);
        QVERIFY(InitUserPermAll(0).ok);
        QCOMPARE(gstrPermCKList(), QString()); // every warehouse
        QVERIFY(Run(gDbAdo(), QStringLiteral("INSERT INTO Sys_Permission (ID, UserID, RoleID, PermString) VALUES (22, 8, 102012, '|1|2|')")));
        QVERIFY(InitUserPermAll(0).ok);
        QCOMPARE(gstrPermCKList(), QStringLiteral("'O''库','东库'"));
    }

    void warehouseScope_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("stored"); // the stored scope; "-" none stored, "fail" a load that fails
        QTest::addColumn<QString>("inScope"); // the warehouses it holds, "|"-joined
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s nothing stored", k) << kind << "-" << "东库|O'库|西库";
            QTest::addRow("%s two", k) << kind << "|1|2|" << "东库|O'库";
            QTest::addRow("%s one", k) << kind << "|3|" << "西库";
            QTest::addRow("%s grants none", k) << kind << "|" << "";
            // A scope that names only a warehouse which does not exist holds none; it must not
            // fall back to all of them.
            QTest::addRow("%s unknown warehouse", k) << kind << "|99|" << "";
            QTest::addRow("%s failed load", k) << kind << "fail" << "";
        }
    }
    // The warehouse data scope: the names it holds, the condition on a name
    // column and the pickers' condition on JXC_CK; a scope granting no
    // warehouse and a failed load match none, never every warehouse.
    void warehouseScope()
    {
        QFETCH(int, kind);
        QFETCH(QString, stored);
        QFETCH(QString, inScope);
        if (!OpenRightsSet(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(Run(gDbAdo(), QStringLiteral("CREATE TABLE JXC_CK (ID INTEGER, OrderNo INTEGER, Name VARCHAR(50))")));
        const QStringList all = {QStringLiteral("东库"), QStringLiteral("O'库"), QStringLiteral("西库")};
        for (int i = 0; i < all.size(); ++i)
            QVERIFY(Run(gDbAdo(), QStringLiteral("INSERT INTO JXC_CK (ID, OrderNo, Name) VALUES (?, ?, ?)"),
                        {i + 1, i + 1, all[i]}));
        LogIn(QStringLiteral("Other"), 8);
        if (stored != QLatin1String("-") && stored != QLatin1String("fail"))
            QVERIFY(Run(gDbAdo(), QStringLiteral("INSERT INTO Sys_Permission (ID, UserID, RoleID, PermString) VALUES (22, 8, 102012, ?)"),
                        {stored}));
        if (stored == QLatin1String("fail")) {
            // The table has to be gone before the load, so that the load itself fails.
            QVERIFY(Run(gDbAdo(), QStringLiteral("DROP TABLE Sys_Permission")));
            ui::ScriptedDialogsScope dialogs;
            QVERIFY(!InitUserPermAll(0).ok);
            // The table back: the pickers still match nothing until a load succeeds.
            QVERIFY(Run(gDbAdo(), QStringLiteral("CREATE TABLE Sys_Permission (ID INTEGER, UserID INTEGER, RoleID INTEGER, PermString TEXT)")));
        } else {
            QVERIFY(InitUserPermAll(0).ok);
        }
        // Splitting an empty text would give a list with one empty name, so the empty case is
        // handled apart.
        const QStringList want = inScope.isEmpty() ? QStringList() : inScope.split(QLatin1Char('|'));
        // True only when nothing is stored. After a failed load it must be false, or the refusal
        // would turn into access to every warehouse.
        QCOMPARE(PermCKAll(), stored == QLatin1String("-"));
        for (const QString& name : all)
            QVERIFY2(IsCKInScope(name) == want.contains(name), qPrintable(name));
        QVERIFY2(IsCKInScope(QStringLiteral(" ") + all[0] + QStringLiteral(" ")) == want.contains(all[0]), "blanks around");
        // Part of a name is not a match: 东 is not 东库. With nothing stored there is no restriction,
        // so that case is left out of the check.
        QVERIFY(!IsCKInScope(QStringLiteral("东")) || stored == QLatin1String("-"));

        // Runs a condition against the real table and returns the names it lets through, so the
        // tests compare the effect and not the SQL text. An empty condition leaves out the Where
        // and returns every warehouse.
        auto names = [](const QString& where, const QVariantList& params) {
            QStringList out;
            db::RecordsetPtr rs = gDbAdo()->OpenRecordset(
                QStringLiteral("Select Name From JXC_CK") + (where.isEmpty() ? QString() : QStringLiteral(" Where ") + where) +
                    QStringLiteral(" Order By OrderNo"),
                params);
            for (; rs && !rs->Eof(); rs->MoveNext())
                out << rs->Text(QStringLiteral("Name"));
            return out;
        };
        QVariantList params;
        // Fills params with the values for the condition's placeholders, so the two must be handed
        // to the query together.
        const QString byName = PermCKCondition(QStringLiteral("Name"), params);
        QCOMPARE(names(byName, params), stored == QLatin1String("-") ? all : want);
        QCOMPARE(names(GetCKPermSql(QStringLiteral("ID")), {}), stored == QLatin1String("-") ? all : want);
    }

    void shippedRoleTree()
    {
        // The template's role tree under the product's role index: every bill
        // command and the administrator objects are protected; a row of the
        // operator refuses and the refusal names the operator.
        testsupport::ProgramFolder prog(true);
        const QString file = prog.file(QStringLiteral("Data/tmpvq.sys"));
        // The test inserts a row into this file below, which fails if the file is read-only.
        QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner);
        auto c = std::make_unique<db::Connection>();
        c->SetKind(db::KindFile);
        c->SetSource(file);
        QVERIFY(c->Open());
        gDbAdoRef() = std::move(c);
        // Sys_Permission refers to nodes by ID, and the ID in the template is not fixed here, so
        // it is looked up by object code.
        db::RecordsetPtr node = gDbAdo()->OpenRecordset(QStringLiteral("Select ID From Sys_Roles Where Code='1073'"));
        QVERIFY(node && !node->Eof());
        // The first and the eighth letter refuse. Right 1 must therefore be refused and right 2
        // granted below.
        QVERIFY(Run(gDbAdo(), QStringLiteral("INSERT INTO Sys_Permission (UserID, RoleID, PermString) VALUES (2, ?, 'XAAAAAAXAA')"),
                    {node->Value(QStringLiteral("ID"))}));
        LogIn(QStringLiteral("Admin"), 2);
        QVERIFY(InitUserPermAll(0).ok);
        QList<long> objects{1073, 1249, 1034, 1811, 100012};
        // Adds the command object of each bill type to the list. Types that share a command, such
        // as 3, 41 and 48 with 1084, are simply checked more than once.
        for (int type : {1, 2, 3, 4, 9, 31, 33, 35, 36, 41, 42, 43, 44, 45, 48, 51, 52, 53, 54, 55, 56, 57, 58, 71, 81, 101,
                         2451, 4701, 4702, 4703, 4704})
            objects << GetOrderCmdID(type);
        // The record must exist in the cache, since an object without one would be allowed for
        // everybody.
        for (long obj : objects)
            QVERIFY2(UserPerms().Find(2, obj), qPrintable(QString::number(obj)));
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(IsOperDeniedMsg(1073, 1));
        QVERIFY(!IsOperDeniedMsg(1073, 2));
        QVERIFY(!IsOperDeniedMsg(1221, 1));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("用户Admin") + kRefusal});
        // The name Admin gives nothing by itself; the rights decide.
        QVERIFY(!IsAdministrator());
    }

    // Pins the fixed numbers. They are part of stored rights rows, so a changed number would
    // detach rows already saved.
    void fixedTables()
    {
        // Several bill types may share one command, and a type without a command gives 0.
        const QList<QPair<int, long>> cmds{{1, 1221}, {3, 1084}, {41, 1084}, {48, 1084}, {46, 0}, {101, 1612},
                                           {2451, 1602}, {4704, 1424}, {20, 0}, {0, 0}};
        for (const auto& [type, cmd] : cmds)
            QCOMPARE(GetOrderCmdID(type), cmd);
        // Table names are matched without regard to case, and an unknown or empty name gives 0,
        // which the scope functions treat as no scope. A base plus SoftID is the stored RoleID:
        // 102000 + 12 = 102012.
        const QList<QPair<QString, long>> bases{{QStringLiteral("JXC_CK"), 102000}, {QStringLiteral("Pub_CJB"), 105000},
                                                {QStringLiteral("sys_ugroup"), 150000}, {QStringLiteral("RS_DAB"), 370000},
                                                {QStringLiteral("yl_sp"), 2740000}, {QStringLiteral("v_equipmentex"), 0},
                                                {QString(), 0}};
        for (const auto& [table, base] : bases)
            QCOMPARE(GetGroupPermType(table), base);
        clsProp tab;
        tab.ID = 3;
        tab.GridType = 6082;
        tab.ControlType = 5;
        SoftParm().SoftID = 82;
        // The same property gets a different object depending on SoftID: 200382 under 82, and
        // 16082 under 12, which is GridType 6082 plus 10000.
        QCOMPARE(GetPropPermID(tab), 200382L);
        SoftParm().SoftID = 12;
        QCOMPARE(GetPropPermID(tab), 16082L);
        tab.ControlType = 1;
        // With ControlType 1 the property has no object of its own, so the result is 0.
        QCOMPARE(GetPropPermID(tab), 0L);
    }
};

// Runs without a GUI application, so real message boxes cannot be shown; a test that expects a
// refusal message needs a ScriptedDialogsScope. The moc include below is needed because the
// Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TstPerm)
#include "tst_perm.moc"

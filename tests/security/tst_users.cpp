// User names: one name whatever its letter case, on both engines.
#include "platform/db/DbFixture.h"
#include "SetFixture.h"
#include "core/Passwords.h"
#include "security/Users.h"
#include <QSet>
#include <memory>
#include <thread>

// Exercises user-name matching, user creation, passwords and the user list, checking both the
// returned Result and the rows left in Sys_Users. Test functions with a _data partner run once per
// row it adds, and the database ones take the engine from the kind column. newUserNames builds its
// own table through m_scratch; the later tests open a template set, work on gDbAdo() and read
// stored values back with plain SQL through sectest::Scalar. addUserTwoWorkstations adds two
// connections to the same server database, drives them from two threads and is skipped when no
// test server is configured.
class TstUsers : public QObject {
    Q_OBJECT
private slots:
    // picked is a zero-based index into names, with -1 for no choice. An exact match wins; failing
    // that, a match in another letter case counts if a single entry has it. CLERK fits entries 0
    // and 1 and gives -1, while ADMIN fits entry 2 alone and gives 2.
    void pickUserName_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("picked");
        const QStringList both{QStringLiteral("clerk"), QStringLiteral("Clerk"), QStringLiteral("Admin")};
        QTest::newRow("exact of two variants") << both << QStringLiteral("Clerk") << 1;
        QTest::newRow("the other exact") << both << QStringLiteral("clerk") << 0;
        QTest::newRow("no exact of two variants") << both << QStringLiteral("CLERK") << -1;
        QTest::newRow("one variant in another case") << both << QStringLiteral("ADMIN") << 2;
        QTest::newRow("none") << both << QStringLiteral("Walker") << -1;
        // Repeated exact matches are not ambiguous: a stands at indexes 1 and 2, and the lower one
        // is expected.
        QTest::newRow("the first of one exact name twice") << QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("a")}
                                                           << QStringLiteral("a") << 1;
        QTest::newRow("letters beyond ascii") << QStringList{QStringLiteral("Jörg")} << QStringLiteral("JÖRG") << 0;
        QTest::newRow("chinese") << QStringList{QStringLiteral("管理员")} << QStringLiteral("管理员") << 0;
        QTest::newRow("empty list") << QStringList{} << QStringLiteral("x") << -1;
    }
    void pickUserName()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, typed);
        QFETCH(int, picked);
        QCOMPARE(PickUserName(names, typed), picked);
    }

    void newUserNames_data() { dbtest::AddKindRows(); }
    void newUserNames()
    {
        QFETCH(int, kind);
        // The server row is skipped, not failed, when no test server is configured; the other kind
        // goes on without one.
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = m_scratch.open(kind);
        QVERIFY(c);
        QVERIFY(c->Execute(QStringLiteral("CREATE TABLE Sys_Users (ID INTEGER, Name VARCHAR(50), Pwd VARCHAR(255), IsGroup INTEGER)")));
        // Groups and users share one set of names: this row has IsGroup 1, and its name is refused
        // below like a user's.
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO Sys_Users (ID, Name, Pwd, IsGroup) VALUES (1, '管理员组', '', 1)")));
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO Sys_Users (ID, Name, Pwd, IsGroup) VALUES (2, 'clerk', '', 0)")));
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO Sys_Users (ID, Name, Pwd, IsGroup) VALUES (3, 'Jörg', '', 0)")));
        // ok is the expected answer. Blanks around a name do not make it new, and O'Neil has to
        // pass although its quote would end an SQL literal early if it were pasted in unescaped.
        const struct { const char* name; bool ok; } cases[] = {
            {"clerk", false}, {"Clerk", false}, {"CLERK", false}, {" clerk ", false}, {"JÖRG", false},
            {"管理员组", false}, {"clerk2", true}, {"O'Neil", true}, {"walker", true},
        };
        for (const auto& t : cases) {
            const QString name = QString::fromUtf8(t.name);
            const Result r = CheckNewUserName(c, name);
            QVERIFY2(r.ok == t.ok, t.name);
            // The message carries the name as typed, without its outer blanks, and not the stored
            // spelling: CLERK is reported as CLERK although the row says clerk.
            if (!t.ok)
                QCOMPARE(r.reason, QStringLiteral("用户名") + name.trimmed() + QStringLiteral("已经存在，请重新输入！"));
        }
        // The table cannot be read: no answer of yes.
        QVERIFY(c->Execute(QStringLiteral("DROP TABLE Sys_Users")));
        QVERIFY(!CheckNewUserName(c, QStringLiteral("walker")).ok);
        QVERIFY(!CheckNewUserName(nullptr, QStringLiteral("walker")).ok);
    }

    // Passwords are read and written for the user a name stands for; an
    // unknown user is a failure, never a silent success.
    void userPasswords_data() { dbtest::AddKindRows(); }
    void userPasswords()
    {
        QFETCH(int, kind);
        sectest::TemplateSet set;
        SEC_OPEN(set, kind);
        db::Connection* c = gDbAdo();
        // Starts as x, so the empty text compared two lines down must have been written by
        // ReadUserPwd.
        QString plain = QStringLiteral("x");
        QVERIFY(ReadUserPwd(c, QStringLiteral("Admin"), &plain).ok);
        QCOMPARE(plain, QString());
        // The row is found although the name is typed in another case, and the blanks around the
        // password are dropped before it is encoded, which is why s3cret is expected below.
        QVERIFY(SetUserPwd(c, QStringLiteral("admin"), QStringLiteral("  s3cret ")).ok);
        const QString stored = sectest::Scalar(QStringLiteral("Select Pwd From Sys_Users Where ID=2"));
        QVERIFY(stored != QStringLiteral("s3cret"));
        QCOMPARE(DecodePwd(stored), QStringLiteral("s3cret"));
        QVERIFY(ReadUserPwd(c, QStringLiteral("Admin"), &plain).ok);
        QCOMPARE(plain, QStringLiteral("s3cret"));
        // Clearing a password leaves the column empty instead of holding an encoded empty text.
        QVERIFY(SetUserPwd(c, QStringLiteral("Admin"), QString()).ok);
        QCOMPARE(sectest::Scalar(QStringLiteral("Select Pwd From Sys_Users Where ID=2")), QString());
        // A row without a name is no one's: an empty name does not reach it.
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO Sys_Users (ID, ParentID) VALUES (9, 0)")));
        // None of the three stands for a user. The second would make a Where clause true for all
        // rows if it were pasted in unescaped, and the empty one must not match the nameless row
        // 9.
        for (const QString& who : {QStringLiteral("Nobody"), QStringLiteral("x' Or '1'='1"), QString()}) {
            const Result r = SetUserPwd(c, who, QStringLiteral("p"));
            QVERIFY(!r.ok);
            QCOMPARE(r.reason, QStringLiteral("用户") + who + QStringLiteral("不存在！"));
            QVERIFY(!ReadUserPwd(c, who, &plain).ok);
        }
        // The refused calls must have written nothing: row 2 keeps its empty password and row 9
        // its Null.
        QCOMPARE(sectest::Scalar(QStringLiteral("Select Pwd From Sys_Users Where ID=2")), QString());
        QCOMPARE(sectest::Scalar(QStringLiteral("Select Count(*) From Sys_Users Where ID=9 And Pwd Is Null")), QStringLiteral("1"));
    }

    void addUser_data() { dbtest::AddKindRows(); }
    void addUser()
    {
        QFETCH(int, kind);
        sectest::TemplateSet set;
        SEC_OPEN(set, kind);
        db::Connection* c = gDbAdo();
        long id = 0;
        QVERIFY(AddUser(c, QStringLiteral("  Walker "), 3, QStringLiteral(" pw "), &id).ok);
        QCOMPARE(id, 3L);
        // Joining the columns with a bar checks both in one comparison. The 3 is the ParentID
        // passed in; that the new ID is also 3 is a coincidence of the template's two users.
        QCOMPARE(sectest::Scalar(QStringLiteral("Select Name || '|' || ParentID From Sys_Users Where ID=3")), QStringLiteral("Walker|3"));
        QCOMPARE(DecodePwd(sectest::Scalar(QStringLiteral("Select Pwd From Sys_Users Where ID=3"))), QStringLiteral("pw"));
        QVERIFY(AddUser(c, QStringLiteral("O'Neil"), 1, QString(), &id).ok);
        QCOMPARE(id, 4L);
        QCOMPARE(sectest::Scalar(QStringLiteral("Select Pwd From Sys_Users Where ID=4")), QString());
        // Refusals leave the table as it was.
        const struct { const char* name; const char* reason; } refused[] = {
            {"", "用户名不能为空！"},
            {"   ", "用户名不能为空！"},
            {" walker", "用户名walker已经存在，请重新输入！"},
            {"ADMIN ", "用户名ADMIN已经存在，请重新输入！"},
        };
        for (const auto& t : refused) {
            const Result r = AddUser(c, QString::fromUtf8(t.name), 1, QString(), &id);
            QVERIFY2(!r.ok, t.name);
            QCOMPARE(r.reason, QString::fromUtf8(t.reason));
        }
        // Two users from the template and the two added above; the four refusals add no row.
        QCOMPARE(sectest::Scalar(QStringLiteral("Select Count(*) From Sys_Users")), QStringLiteral("4"));
    }

    // Two workstations adding users at the same moment on the server: every
    // new user gets an identifier of its own, and of two asking for the same
    // name exactly one gets it.
    void addUserTwoWorkstations()
    {
        if (!dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        sectest::TemplateSet set;
        SEC_OPEN(set, db::KindServer);
        db::Connection* c = gDbAdo();
        const int before = sectest::Scalar(QStringLiteral("Select Count(*) From Sys_Users")).toInt();
        // One connection per thread, so that the two compete in the database. Both open the
        // database of the set just made, taken from DBName().
        std::unique_ptr<db::Connection> pc[2];
        for (auto& p : pc) {
            p = std::make_unique<db::Connection>();
            dbtest::SetServer(*p, dbtest::TestServer(), c->DBName());
            QVERIFY2(p->Open(), qPrintable(p->LastError()));
        }
        constexpr int perPC = 12;
        // Each thread touches only the slots of its own index, so these arrays need no lock; the
        // main thread reads them after both joins.
        QList<long> ids[2];
        QStringList errors[2];
        int sharedWon[2] = {0, 0};
        auto work = [&](int i) {
            for (int n = 0; n < perPC; ++n) {
                long id = 0;
                const QString own = QStringLiteral("pc%1-%2").arg(i).arg(n);
                if (const Result r = AddUser(pc[i].get(), own, 1, QString(), &id); r.ok)
                    ids[i] << id;
                else
                    errors[i] << own + QStringLiteral(": ") + r.reason;
                // Both threads ask for this name, so losing it is a normal outcome, but with the
                // already-exists reason alone; another reason is collected as an error.
                const QString shared = QStringLiteral("both-%1").arg(n);
                if (const Result r = AddUser(pc[i].get(), shared, 1, QString(), &id); r.ok) {
                    ids[i] << id;
                    ++sharedWon[i];
                } else if (r.reason != QStringLiteral("用户名") + shared + QStringLiteral("已经存在，请重新输入！")) {
                    errors[i] << shared + QStringLiteral(": ") + r.reason;
                }
            }
        };
        std::thread a(work, 0), b(work, 1);
        // Both joins come before the first check, because a failing QVERIFY returns at once and
        // destroying a std::thread that is still joinable ends the program.
        a.join();
        b.join();
        QVERIFY2(errors[0].isEmpty() && errors[1].isEmpty(), qPrintable((errors[0] + errors[1]).join(u'\n')));
        // A set drops repeats, so its size equals the two list sizes together just when no
        // identifier was given out twice.
        QSet<long> distinct(ids[0].begin(), ids[0].end());
        distinct.unite(QSet<long>(ids[1].begin(), ids[1].end()));
        QCOMPARE(int(distinct.size()), int(ids[0].size() + ids[1].size()));
        QCOMPARE(sharedWon[0] + sharedWon[1], perPC);
        // Twelve own names for each workstation and twelve shared names won once: 24 + 12 = 36.
        const int added = 2 * perPC + perPC;
        QCOMPARE(int(distinct.size()), added);
        QCOMPARE(sectest::Scalar(QStringLiteral("Select Count(*) From Sys_Users")).toInt(), before + added);
        QCOMPARE(sectest::Scalar(QStringLiteral("Select Count(Distinct ID) From Sys_Users")).toInt(), before + added);
        // Counting in lower case makes two names that differ only in case show up as one too few.
        QCOMPARE(sectest::Scalar(QStringLiteral("Select Count(Distinct Lower(Name)) From Sys_Users")).toInt(), before + added);
    }

    // The simple user list reads and deletes by UserName.
    void userList_data() { dbtest::AddKindRows(); }
    void userList()
    {
        QFETCH(int, kind);
        sectest::TemplateSet set;
        SEC_OPEN(set, kind);
        db::Connection* c = gDbAdo();
        // Rows 3 and 4 differ in Name but have the same UserName, so the one delete below has to
        // remove both and bring the count from 4 to 2.
        QVERIFY(c->Execute(QStringLiteral("Insert Into Sys_Users (ID, ParentID, Name, UserName, Grade) Values (3, 1, 'b', 'O''Brien', 1)")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into Sys_Users (ID, ParentID, Name, UserName, Grade) Values (4, 1, 'c', 'O''Brien', 0)")));
        QList<UserListRow> rows;
        QVERIFY(LoadUserList(c, &rows).ok);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[1].UserName, QStringLiteral("Admin"));
        QCOMPARE(rows[1].Grade, QString());
        QCOMPARE(rows[2].UserName, QStringLiteral("O'Brien"));
        QCOMPARE(rows[2].Grade, QStringLiteral("1"));
        QVERIFY(DeleteUserByUserName(c, QStringLiteral("O'Brien")).ok);
        QCOMPARE(sectest::Scalar(QStringLiteral("Select Count(*) From Sys_Users")), QStringLiteral("2"));
        // A row listed without a user name is not deleted, and the delete says so.
        QVERIFY(c->Execute(QStringLiteral("Insert Into Sys_Users (ID, ParentID, Name) Values (5, 1, '王五')")));
        QVERIFY(!DeleteUserByUserName(c, QString()).ok);
        QVERIFY(!DeleteUserByUserName(c, QStringLiteral("nobody")).ok);
        // The two rows left after the delete plus row 5: neither refused call removed anything.
        QCOMPARE(sectest::Scalar(QStringLiteral("Select Count(*) From Sys_Users")), QStringLiteral("3"));
    }

private:
    // Provides the connection of newUserNames, which uses the pointer from open() and does not
    // delete it.
    dbtest::Scratch m_scratch;
};

QTEST_GUILESS_MAIN(TstUsers)
#include "tst_users.moc"

// User names: one name whatever its letter case, on both engines.
#include "platform/db/DbFixture.h"
#include "security/Users.h"

class TstUsers : public QObject {
    Q_OBJECT
private slots:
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
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = m_scratch.open(kind);
        QVERIFY(c);
        QVERIFY(c->Execute(QStringLiteral("CREATE TABLE Sys_Users (ID INTEGER, Name VARCHAR(50), Pwd VARCHAR(255), IsGroup INTEGER)")));
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO Sys_Users (ID, Name, Pwd, IsGroup) VALUES (1, '管理员组', '', 1)")));
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO Sys_Users (ID, Name, Pwd, IsGroup) VALUES (2, 'clerk', '', 0)")));
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO Sys_Users (ID, Name, Pwd, IsGroup) VALUES (3, 'Jörg', '', 0)")));
        const struct { const char* name; bool ok; } cases[] = {
            {"clerk", false}, {"Clerk", false}, {"CLERK", false}, {" clerk ", false}, {"JÖRG", false},
            {"管理员组", false}, {"clerk2", true}, {"O'Neil", true}, {"walker", true},
        };
        for (const auto& t : cases) {
            const QString name = QString::fromUtf8(t.name);
            const Result r = CheckNewUserName(c, name);
            QVERIFY2(r.ok == t.ok, t.name);
            if (!t.ok)
                QCOMPARE(r.reason, QStringLiteral("用户名") + name.trimmed() + QStringLiteral("已经存在，请重新输入！"));
        }
        // The table cannot be read: no answer of yes.
        QVERIFY(c->Execute(QStringLiteral("DROP TABLE Sys_Users")));
        QVERIFY(!CheckNewUserName(c, QStringLiteral("walker")).ok);
        QVERIFY(!CheckNewUserName(nullptr, QStringLiteral("walker")).ok);
    }

private:
    dbtest::Scratch m_scratch;
};

QTEST_GUILESS_MAIN(TstUsers)
#include "tst_users.moc"

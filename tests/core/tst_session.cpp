// The session of the run: its start state, the announcements of a closed set
// and of a changed user, and the name the caption shows for the open set.
#include "core/Session.h"
#include "platform/db/Connection.h"
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
// A connection that names a set without opening it.
std::unique_ptr<db::Connection> NamedSet(int kind, const QString& source, const QString& dbName = {})
{
    // The fields are only filled in and no open is called, so the paths and server addresses used
    // below need not exist. A test that only needs a held set can leave dbName out.
    auto c = std::make_unique<db::Connection>();
    c->SetKind(kind);
    c->SetSource(source);
    c->SetDBName(dbName);
    return c;
}
} // namespace

class TstSession : public QObject {
    Q_OBJECT

private slots:
    // Every test works on the one session CurrentSession() returns, so it is emptied before and
    // after each test and each data row. Without this, a set left by one displayName row would
    // still be held in the "no set" row.
    void init() { CurrentSession().Reset(); }
    void cleanup() { CurrentSession().Reset(); }

    void resetGivesTheStartStateWithoutAnnouncing()
    {
        Session& s = CurrentSession();
        s.DbRef() = NamedSet(db::KindFile, QStringLiteral("/sets/Acct.sys"));
        LoginIdentity who;
        who.UserName = QStringLiteral("Clerk");
        who.UserPwd = QStringLiteral("secret");
        who.UserID = 5;
        who.BranchName = QStringLiteral("东区");
        // Each value set in this block differs from the start state, so a field that Reset()
        // forgets shows up in the comparisons below.
        s.LogIn(who);
        clsPerm perm;
        perm.UserID = 5;
        perm.MsgID = 42;
        perm.PermString = QStringLiteral("AAXXXXXXXX");
        s.Perms().Set(perm);
        s.Perms().SetPermUserID(5);
        s.Perms().SetLoadFailed(true);
        s.Version().DBVer = 15;
        s.SetSetName(QStringLiteral("总账"));

        // The spies are attached after the set-up because LogIn() itself sends UserChanged, which
        // would otherwise be counted against Reset().
        QSignalSpy opened(&s, &Session::SetOpened), closed(&s, &Session::SetClosed), user(&s, &Session::UserChanged);
        s.Reset();
        QCOMPARE(opened.count() + closed.count() + user.count(), 0);
        QVERIFY(!s.Db());
        QCOMPARE(s.User().UserName, QString());
        QCOMPARE(s.User().UserPwd, QString());
        QCOMPARE(s.User().UserID, 0L);
        // The branch goes back to a default name, not to an empty text like the user name.
        QCOMPARE(s.User().BranchName, QStringLiteral("总部"));
        QVERIFY(!s.User().LoggedIn);
        QCOMPARE(s.Perms().Count(), 0);
        QCOMPARE(s.Perms().PermUserID(), 0L);
        QVERIFY(!s.Perms().LoadFailed());
        QCOMPARE(s.Version().DBVer, 0);
        QCOMPARE(s.SetName(), QString());
        QCOMPARE(s.DisplayName(), QString());
    }

    void classicAccessorsAreTheSession()
    {
        Session& s = CurrentSession();
        // Addresses are compared, not contents: an accessor that returned an equal copy would pass
        // a value check, but writes through it would be lost to the session.
        QCOMPARE(&gDbAdoRef(), &s.DbRef());
        QCOMPARE(&LoginUser(), &s.User());
        QCOMPARE(&UserPerms(), &s.Perms());
        QCOMPARE(&DataVersion(), &s.Version());
        gDbAdoRef() = NamedSet(db::KindFile, QStringLiteral("/sets/Acct.sys"));
        QCOMPARE(gDbAdo(), s.Db());
        QSignalSpy closed(&s, &Session::SetClosed);
        CloseDbAdo();
        QVERIFY(!s.Db());
        QCOMPARE(closed.count(), 1);
    }

    void closeSetAnnouncesOnlyAHeldSet()
    {
        Session& s = CurrentSession();
        QSignalSpy closed(&s, &Session::SetClosed);
        s.CloseSet();
        QCOMPARE(closed.count(), 0);

        s.DbRef() = NamedSet(db::KindFile, QStringLiteral("/sets/Acct.sys"));
        bool setGoneWhenAnnounced = false;
        QObject listener;
        // The lambda runs inside CloseSet() and looks through the classic accessor, so it records
        // what a listener sees at that moment. The flag starts false, so a missing signal fails as
        // well. The local listener object ends the connection before the captured variable goes
        // away.
        connect(&s, &Session::SetClosed, &listener, [&] { setGoneWhenAnnounced = gDbAdo() == nullptr; });
        s.CloseSet();
        QCOMPARE(closed.count(), 1);
        QVERIFY(setGoneWhenAnnounced); // listeners that show the set see none
        QVERIFY(!s.Db());
        // The set is already gone, so a second close stays silent and the count remains 1.
        s.CloseSet();
        QCOMPARE(closed.count(), 1);
    }

    void announceOpenedEachTime()
    {
        Session& s = CurrentSession();
        QSignalSpy opened(&s, &Session::SetOpened), closed(&s, &Session::SetClosed);
        // No set is held here: the announcement depends only on the call, and two calls give two
        // signals.
        s.AnnounceOpened();
        s.AnnounceOpened();
        QCOMPARE(opened.count(), 2);
        QCOMPARE(closed.count(), 0);
    }

    void logInAndOutAreAnnounced()
    {
        Session& s = CurrentSession();
        QSignalSpy user(&s, &Session::UserChanged);
        bool loggedInWhenAnnounced = false;
        QObject listener;
        connect(&s, &Session::UserChanged, &listener, [&] { loggedInWhenAnnounced = LoginUser().LoggedIn; });

        LoginIdentity who; // as the login dialog fills it, not yet marked
        who.UserName = QStringLiteral("Admin");
        who.UserID = 2;
        s.LogIn(who);
        QCOMPARE(user.count(), 1);
        QVERIFY(loggedInWhenAnnounced);
        QVERIFY(s.User().LoggedIn);
        QCOMPARE(s.User().UserName, QStringLiteral("Admin"));
        QCOMPARE(s.User().UserID, 2L);

        s.LogOut();
        QCOMPARE(user.count(), 2);
        // The listener overwrites the flag at each signal, so false here proves that LogOut()
        // clears the mark before it announces.
        QVERIFY(!loggedInWhenAnnounced);
        QVERIFY(!s.User().LoggedIn);
    }

    void displayName_data()
    {
        QTest::addColumn<bool>("withSet");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("dbName");
        QTest::addColumn<QString>("setName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("named by the list") << true << int(db::KindFile) << "/sets/a1.sys" << "/sets/a1.sys" << "总账" << "总账";
        QTest::newRow("server set named by the list")
            << true << int(db::KindServer) << "10.0.0.5:5432" << "vq_books" << "总账" << "总账";
        // Only the last suffix is dropped: "Books.2026.sys" shows as "Books.2026", not as "Books".
        QTest::newRow("file without name") << true << int(db::KindFile) << "/sets/Books.2026.sys" << "/sets/Books.2026.sys" << ""
                                           << "Books.2026";
        // Without a list name a server set falls back on its database name, not on the server
        // address in source.
        QTest::newRow("server without name") << true << int(db::KindServer) << "10.0.0.5:5432" << "vq_books" << ""
                                             << "vq_books";
        QTest::newRow("no set") << false << int(db::KindFile) << "" << "" << "" << "";
    }
    void displayName()
    {
        QFETCH(bool, withSet);
        QFETCH(int, kind);
        QFETCH(QString, source);
        QFETCH(QString, dbName);
        QFETCH(QString, setName);
        QFETCH(QString, expected);
        Session& s = CurrentSession();
        // In the row without a set the session keeps the null connection that init() left.
        if (withSet)
            s.DbRef() = NamedSet(kind, source, dbName);
        s.SetSetName(setName);
        QCOMPARE(s.DisplayName(), expected);
    }
};

QTEST_GUILESS_MAIN(TstSession)
#include "tst_session.moc"

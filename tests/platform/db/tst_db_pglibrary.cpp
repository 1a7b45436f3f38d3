// The PostgreSQL client library is loaded when a server connection first
// opens: a run on a database file never loads it, a missing or wrong library
// fails the connection with a reason the operator can act on, and the load is
// tried again (and then works) once the library can be found.
#include "DbFixture.h"
#include "platform/db/PgLibrary.h"

#include <QTest>
#include <dlfcn.h>

using namespace dbtest;

namespace {

// Whether libpq is in the process already (looked up without loading it).
bool libpqLoaded()
{
    void* h = dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

} // namespace

class TstDbPgLibrary : public QObject {
    Q_OBJECT
    Scratch m_db;

private slots:
    void fileSetLeavesLibpqUnloaded()
    {
        QVERIFY2(!libpqLoaded(), "libpq is loaded before any server connection");
        DB_OPEN(c, m_db, db::KindFile);
        QVERIFY2(c->Execute(QStringLiteral("CREATE TABLE T (A INTEGER)")), qPrintable(c->LastError()));
        QCOMPARE(Scalar(*c, QStringLiteral("SELECT Count(*) FROM T")).toInt(), 0);
        QVERIFY(!libpqLoaded());
    }

    void missingLibraryFailsTheConnection_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("detail");
        QTest::newRow("no such file") << QByteArray("/nonexistent/libpq.so.5") << QStringLiteral("/nonexistent/libpq.so.5");
        // A library that loads but has none of the client's functions.
        QTest::newRow("not libpq") << QByteArray("libsqlite3.so.0") << QStringLiteral("PQclear");
    }
    void missingLibraryFailsTheConnection()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, detail);
        db::detail::SetPgLibraryFile(file);
        // The load fails before any server is asked, so any address will do.
        Server s = TestServer();
        if (!s.ok) s.source = QStringLiteral("127.0.0.1");
        db::Connection c;
        SetServer(c, s, QStringLiteral("postgres"));
        QVERIFY(!c.Open());
        QVERIFY(!c.IsOpen());
        QVERIFY2(c.LastError().contains(QStringLiteral("无法加载PostgreSQL客户端库libpq")), qPrintable(c.LastError()));
        QVERIFY2(c.LastError().contains(detail), qPrintable(c.LastError()));
        // The server's own services (making a set's database) meet the same reason.
        db::Connection maker;
        SetServer(maker, s);
        const QString why = maker.CreateDatabase(QStringLiteral("vbt_never_made"), {});
        QVERIFY2(why.contains(QStringLiteral("无法加载PostgreSQL客户端库libpq")), qPrintable(why));
        QVERIFY(!libpqLoaded());
    }

    void libraryLoadsAtFirstServerConnection()
    {
        db::detail::SetPgLibraryFile("libpq.so.5");
        DB_OPEN(c, m_db, db::KindServer);
        QVERIFY(libpqLoaded());
        QVERIFY2(c->Execute(QStringLiteral("CREATE TABLE T (A INTEGER, B VARCHAR(10))")), qPrintable(c->LastError()));
        QVERIFY2(c->Execute(QStringLiteral("INSERT INTO T (A, B) VALUES (?, ?)"), QVariantList{7, QStringLiteral("甲")}), qPrintable(c->LastError()));
        QCOMPARE(Scalar(*c, QStringLiteral("SELECT B FROM T WHERE A = 7")).toString(), QStringLiteral("甲"));
        // Once loaded it stays: a later change of file does not unload it.
        db::detail::SetPgLibraryFile("/nonexistent/libpq.so.5");
        db::Connection again;
        SetServer(again, TestServer(), c->DBName());
        QVERIFY2(again.Open(), qPrintable(again.LastError()));
        db::detail::SetPgLibraryFile("libpq.so.5");
    }
};

QTEST_GUILESS_MAIN(TstDbPgLibrary)
#include "tst_db_pglibrary.moc"

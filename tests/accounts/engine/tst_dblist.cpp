/*
 * Checks an account-set entry and the keyed list that holds such entries. An entry opens its
 * database on first request and keeps that connection object, whether or not the opening worked,
 * until another is set. The list finds entries by a text key made from the ID or by position, and
 * its failures are read as runtime error numbers. Copies of a list hold the same entries, so a
 * change to an entry shows in both.
 */
#include "accounts/DBList.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"
#include <QTemporaryDir>
#include <QTest>

namespace {
// The ID decides the key: entry(7) is found in a list under "7K".
clsDbListPtr entry(long id, const QString& name = {})
{
    auto e = std::make_shared<clsDbList>();
    e->ID = id;
    e->Name = name;
    return e;
}

// Gives 0 when nothing is thrown. An exception of another type passes through and isn't turned
// into a number.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const rt::Error& e) {
        return e.number();
    }
    return 0;
}
} // namespace

class TstDbList : public QObject {
    Q_OBJECT

private slots:
    void dbToolOpensOnceAndKeepsTheObject()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("list.sys"));
        db::Connection maker;
        QCOMPARE(maker.CreateDatabase(file, {}), QString());

        clsDbList e;
        e.Connect = file;
        auto first = e.DbTool();
        QVERIFY(first);
        QVERIFY(first->IsOpen());
        QCOMPARE(first->Source(), file);
        QCOMPARE(e.DbTool(), first);

        auto other = std::make_shared<db::Connection>();
        // The replacement was never opened, and DbTool still returns it as it is.
        e.SetDbTool(other);
        QCOMPARE(e.DbTool(), other);
    }

    void dbToolKeepsAnObjectThatDidNotOpen()
    {
        QTemporaryDir dir;
        clsDbList e;
        e.Connect = dir.filePath(QStringLiteral("missing.sys"));
        auto first = e.DbTool();
        QVERIFY(first);
        QVERIFY(!first->IsOpen());
        // The failed connection is handed out again, so callers must check IsOpen rather than test
        // for null.
        QCOMPARE(e.DbTool(), first);
        QVERIFY(!QFile::exists(e.Connect)); // a missing file is not made
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("province");
        QTest::addColumn<QString>("expected");
        // Both kinds of slash end the folder part of the name, but the province folder is joined
        // with "/", giving the mixed "D:\p/b.cfg".
        QTest::newRow("windows path") << "C:\\a\\b.sys" << "D:\\p" << "D:\\p/b.cfg";
        QTest::newRow("posix path") << "/a/b.sys" << "/p" << "/p/b.cfg";
        // Just the last extension is replaced: b.v2.sys becomes b.v2.cfg.
        QTest::newRow("two dots") << "/a/b.v2.sys" << "/p" << "/p/b.v2.cfg";
        QTest::newRow("no extension") << "b" << "/p" << "/p/b.cfg";
    }
    void fileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, province);
        clsDbList e;
        e.Name = name;
        e.Province = province;
        QTEST(e.FileName(), "expected");
    }

    void keyedCollection()
    {
        clsDbLists l;
        QCOMPARE(l.Count(), 0L);
        l.Add(entry(7, QStringLiteral("seven")));
        l.Add(entry(3, QStringLiteral("three")));
        QCOMPARE(l.Count(), 2L);
        // A text looks up the key, a number the position. Positions start at 1 and follow the
        // order of adding, so ID 7 stands before ID 3.
        QCOMPARE(l.Item(QStringLiteral("7K"))->Name, QStringLiteral("seven"));
        QCOMPARE(l.Item(1)->Name, QStringLiteral("seven"));
        QCOMPARE(l.Item(2)->Name, QStringLiteral("three"));

        QStringList order;
        for (const clsDbListPtr& e : l)
            order << e->Name;
        QCOMPARE(order, QStringList({QStringLiteral("seven"), QStringLiteral("three")}));

        // A second entry with ID 7 is refused with 457 and the list stays at two.
        QCOMPARE(errorOf([&] { l.Add(entry(7)); }), 457);
        QCOMPARE(l.Count(), 2L);
        // A position outside 1 to Count gives a subscript error, while an unknown key gives an
        // invalid call.
        QCOMPARE(errorOf([&] { l.Item(3); }), int(rt::errSubscript));
        QCOMPARE(errorOf([&] { l.Item(0); }), int(rt::errSubscript));
        QCOMPARE(errorOf([&] { l.Item(QStringLiteral("9K")); }), int(rt::errInvalidCall));
        QCOMPARE(errorOf([&] { l.Remove(QStringLiteral("9K")); }), int(rt::errInvalidCall));

        l.Remove(QStringLiteral("7K"));
        QCOMPARE(l.Count(), 1L);
        QCOMPARE(l.Item(1)->Name, QStringLiteral("three"));
        l.Add(entry(7)); // the key is free again
        // The re-added entry went to the end, so position 1 is "three" and removing it leaves ID
        // 7.
        l.Remove(1);
        QCOMPARE(l.Item(1)->ID, 7L);
        l.Clear();
        QCOMPARE(l.Count(), 0L);
    }

    void cloneSharesTheEntries()
    {
        clsDbLists empty;
        QCOMPARE(empty.Clone().Count(), 0L);

        clsDbLists l;
        l.Add(entry(1, QStringLiteral("a")));
        l.Add(entry(2, QStringLiteral("b")));
        clsDbLists c = l.Clone();
        QCOMPARE(c.Count(), 2L);
        // The change made through the copy shows in the original, because both hold the same
        // shared pointer.
        c.Item(QStringLiteral("2K"))->Name = QStringLiteral("changed");
        QCOMPARE(l.Item(2)->Name, QStringLiteral("changed"));
        c.Remove(1); // the lists themselves are apart
        QCOMPARE(l.Count(), 2L);
    }
};

QTEST_GUILESS_MAIN(TstDbList)
#include "tst_dblist.moc"

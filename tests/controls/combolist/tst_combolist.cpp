/*
 * Checks how a combo box takes a typed text into its history list, and how it is filled from an
 * SQL statement and gets a saved selection back. The statement tests share one scratch database
 * through listDb(), which makes table T only when it is missing. Saved indexes go through the
 * settings home that stands from initTestCase to cleanupTestCase, so a value saved by one data row
 * is still there for the next. Tests that look at the log create their ProgramFolder before the
 * call under test and read its lines afterwards.
 */
#include "TestSupport.h"
#include "controls/SettingsHome.h"
#include "controls/ComboList.h"
#include "core/Settings.h"
#include "platform/db/DbFixture.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Gbk.h"
#include "platform/runtime/Registry.h"

using namespace testsupport;

namespace {

// Copies the rows in list order, so one QCOMPARE covers both content and order.
QStringList items(const forms::ComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->ListCount(); ++i)
        out << c->List(i);
    return out;
}

} // namespace

class TstComboList : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    // Held by pointer so that its life runs from initTestCase to cleanupTestCase and not with the
    // test object.
    std::unique_ptr<testsupport::SettingsHome> m_settings;

    // May return null when the scratch database does not open, so callers check it with QVERIFY
    // before use.
    db::Connection* listDb()
    {
        db::Connection* c = m_scratch.open(db::KindFile);
        if (c && !c->TableExists(QStringLiteral("T"))) {
            c->Execute(QStringLiteral("CREATE TABLE T (ID INTEGER, Name VARCHAR(50))"));
            // The IDs are out of order on purpose of the sort: by ID the names come as 乙 (3), 甲
            // (7), 丙 (12), which differs from the order of insertion.
            c->Execute(QStringLiteral("INSERT INTO T VALUES (7, '甲'), (3, '乙'), (12, '丙')"));
        }
        return c;
    }

private slots:
    void initTestCase()
    {
        m_settings = std::make_unique<testsupport::SettingsHome>();
    }
    void cleanupTestCase()
    {
        m_settings.reset();
    }

    // The index column is the value AddToComboBoxList returns, the row where the text stands after
    // the call.
    void history_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("after");
        const QStringList eight = {"1", "2", "3", "4", "5", "6", "7", "8"};
        QTest::newRow("empty") << QStringList{} << "a" << 0 << QStringList{"a"};
        // A match keeps the stored spelling and its place; the typed lower-case form is not taken
        // over.
        QTest::newRow("found without case") << QStringList{"x", "D:\\Data"} << "d:\\data" << 1 << QStringList{"x", "D:\\Data"};
        QTest::newRow("new goes first") << QStringList{"x", "y"} << "z" << 0 << QStringList{"z", "x", "y"};
        // Eight entries are the limit: "n" takes row 0, "1" to "7" move down one and "8" falls
        // out.
        QTest::newRow("ninth drops the oldest") << eight << "n" << 0 << (QStringList{"n"} + eight.mid(0, 7));
        // A text already present, even in the last row, is neither moved to the front nor causes a
        // drop.
        QTest::newRow("found in a full list") << eight << "8" << 7 << eight;
        QTest::newRow("empty text") << QStringList{"x"} << "" << 0 << QStringList{"", "x"};
    }
    void history()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(QStringList, after);
        forms::Form f(QStringLiteral("dlgExport"));
        auto* c = f.Create<forms::ComboBox>(QStringLiteral("cmbFilePath"));
        for (const QString& s : before)
            c->AddItem(s);
        QCOMPARE(AddToComboBoxList(c, text), index);
        QCOMPARE(items(c), after);
    }

    // The 0 returned for a null combo is also what a new first entry returns, so only the log line
    // tells the two apart.
    void historyWithoutComboIsLogged()
    {
        ProgramFolder folder;
        QCOMPARE(AddToComboBoxList(nullptr, QStringLiteral("a")), 0);
        const QStringList lines = folder.logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].contains(QStringLiteral("mdlPublicAddToComboBoxList()")));
    }

    void listFromStatement()
    {
        ProgramFolder folder;
        db::Connection* c = listDb();
        QVERIFY(c);
        forms::Form f(QStringLiteral("dlgLogin"));
        auto* cmb = f.Create<forms::ComboBox>(QStringLiteral("cmbDept"));
        // An item put in beforehand shows that the loader appends: the three rows of T land at 1
        // to 3.
        cmb->AddItem(QStringLiteral("kept"));
        LoadComboListBySql(cmb, c, QStringLiteral("Select * From T Order By ID"), QStringLiteral("Name"));
        QCOMPARE(items(cmb), (QStringList{"kept", "乙", "甲", "丙"}));
        // The item data carries the row's ID, 3 for 乙 at row 1 and 12 for 丙 at row 3.
        QCOMPARE(cmb->ItemData(1), 3);
        QCOMPARE(cmb->ItemData(3), 12);
        QCOMPARE(cmb->ListIndex(), -1); // no restore asked
        // The condition is never true, so no row comes back; that leaves the four items alone and
        // is not logged.
        LoadComboListBySql(cmb, c, QStringLiteral("Select * From T Where 1=-1"), QStringLiteral("Name"));
        QCOMPARE(cmb->ListCount(), 4);
        QVERIFY(folder.logLines().isEmpty());
    }

    void restoresTheSavedIndex_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("saved");
        QTest::addColumn<int>("expected");
        QTest::newRow("own key") << "LastDept" << QVariant(1) << 1;
        // With an empty key the index is kept under the form name followed by the combo name.
        QTest::newRow("form and combo name") << "" << QVariant(2) << 2;
        QTest::newRow("negative") << "Neg" << QVariant(-3) << 0;
        // Three rows give the indexes 0 to 2, so 40 is cut to 2, just as -3 above is raised to 0.
        QTest::newRow("past the end") << "Far" << QVariant(40) << 2;
        // Needs a key no other row saves under, because the settings outlive the single row.
        QTest::newRow("nothing saved") << "Unsaved" << QVariant() << 0;
    }
    void restoresTheSavedIndex()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, saved);
        QFETCH(int, expected);
        db::Connection* c = listDb();
        QVERIFY(c);
        if (saved.isValid())
            SaveRegSetting(key.isEmpty() ? QStringLiteral("dlgLogincmbDept") : key, saved);
        // These two names must join to the key saved above, or the row with the empty key finds
        // nothing.
        forms::Form f(QStringLiteral("dlgLogin"));
        auto* cmb = f.Create<forms::ComboBox>(QStringLiteral("cmbDept"));
        LoadComboListBySql(cmb, c, QStringLiteral("Select * From T Order By ID"), QStringLiteral("Name"), key, true);
        QCOMPARE(cmb->ListIndex(), expected);
    }

    void failures()
    {
        ProgramFolder folder;
        db::Connection* c = listDb();
        QVERIFY(c);
        forms::Form f(QStringLiteral("dlgLogin"));
        auto* cmb = f.Create<forms::ComboBox>(QStringLiteral("cmbDept"));
        // a missing display field is passed over
        LoadComboListBySql(cmb, c, QStringLiteral("Select ID From T"), QStringLiteral("Name"));
        QVERIFY(folder.logLines().isEmpty());
        // a failing statement is logged with the field and the statement
        LoadComboListBySql(cmb, c, QStringLiteral("Select * From NoSuchTable"), QStringLiteral("Name"), {}, true);
        // The folder is the same for both calls and was empty after the first, so the single line
        // belongs to the failed statement.
        const QStringList lines = folder.logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QStringLiteral("LoadComboListBySql(Name|Select * From NoSuchTable)")), qPrintable(lines[0]));
        // Restoring was asked for, yet a failed load selects nothing.
        QCOMPARE(cmb->ListIndex(), -1);
    }
};

QTEST_MAIN(TstComboList)
#include "tst_combolist.moc"

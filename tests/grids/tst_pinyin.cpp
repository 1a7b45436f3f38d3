// The pinyin short codes of a listed table, written into the table and the grid.
#include "TestSupport.h"
#include "core/Session.h"
#include "grids/PinYin.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QTest>

namespace {

// Checks BuildPinYinCode by running it on a prepared table and an in-memory grid that list the
// same rows. A test opens Pub_Goods through openSet, builds the grid with fillGrid, makes the
// call, then compares the grid text, the table as tableCodes reads it, and what the dialog and
// shell scopes recorded. Short codes start as "old" in both places, so a cell the call skipped can
// be told from one it wrote. The open connection sits in a global, which is why the session is
// reset around the tests.
struct Row {
    int id;
    QString name, sname;
};
// Names and the short codes they give (Latin letters stay, anything else is "*").
const QList<Row> kRows = {
    {1, QStringLiteral("张三"), QStringLiteral("ZS")},
    {2, QStringLiteral("中国 Ab1"), QStringLiteral("ZG*Ab*")},
    {3, QStringLiteral("O'Neil贸易"), QStringLiteral("O*NeilMY")},
    {4, QString(), QString()},
};

// A grid of the columns given (keys), a header row and one data row per row.
void fillGrid(grid::GridModel& g, const QStringList& keys, const QList<Row>& rows)
{
    // Only the header row exists at first; data rows are added below it, so rows[i] lands in grid
    // row i + 1.
    g.SetCols(int(keys.size()));
    g.SetRows(1);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    for (int c = 0; c < keys.size(); ++c)
        g.SetColKey(c, keys[c]);
    for (const Row& r : rows) {
        // Rows() before growing is the index of the row about to be added.
        const int at = g.Rows();
        g.SetRows(at + 1);
        for (int c = 0; c < keys.size(); ++c) {
            if (keys[c] == u"ID")
                g.SetTextMatrix(at, c, QString::number(r.id));
            else if (keys[c] == u"Name")
                g.SetTextMatrix(at, c, r.name);
            else if (keys[c] == u"SName")
                g.SetTextMatrix(at, c, QStringLiteral("old"));
        }
    }
}

QMap<int, QString> tableCodes(db::Connection& c)
{
    QMap<int, QString> out;
    // A query that gives no recordset leaves the map empty, so a comparison with expected codes
    // fails instead of crashing.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select ID, SName From Pub_Goods Order By ID"));
    for (; rs && !rs->Eof(); rs->MoveNext())
        out.insert(int(rs->Value(QStringLiteral("ID")).toLongLong()), rs->Text(QStringLiteral("SName")));
    return out;
}

} // namespace

class TstPinYin : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

    // The returned pointer is borrowed: the global slot owns the connection. Null means the set
    // could not be made or filled, and nothing was put in the slot.
    db::Connection* openSet(int kind)
    {
        CurrentSession().Reset();
        std::unique_ptr<db::Connection> c = m_scratch.make(kind);
        if (!c)
            return nullptr;
        if (!c->Execute(QStringLiteral("CREATE TABLE Pub_Goods (ID INTEGER, Name VARCHAR(50), SName VARCHAR(50))")))
            return nullptr;
        // Names are bound as parameters, so the quote in O'Neil貿易 needs no escaping.
        for (const Row& r : kRows)
            if (!c->Execute(QStringLiteral("INSERT INTO Pub_Goods VALUES (?, ?, 'old')"), QVariantList{r.id, r.name}))
                return nullptr;
        // The local pointer is empty after the move, so the connection has to be fetched back
        // through gDbAdo().
        gDbAdoRef() = std::move(c);
        return gDbAdo();
    }

private slots:
    void init() { m_folder = std::make_unique<testsupport::ProgramFolder>(); }
    void cleanup()
    {
        // The session is reset while the program folder still exists; the folder goes last.
        CurrentSession().Reset();
        m_folder.reset();
    }

    void writesTableAndGrid_data() { dbtest::AddKindRows(); }
    void writesTableAndGrid()
    {
        QFETCH(int, kind);
        db::Connection* c = openSet(kind);
        QVERIFY(c);
        // Both scopes must stand before the call, or its messages and progress would not be
        // recorded.
        ui::ScriptedDialogsScope dialogs;
        ui::RecordingShellScope shell;
        grid::GridModel g;
        fillGrid(g, {"ID", "Name", "SName"}, kRows);
        BuildPinYinCode(&g, QStringLiteral("Pub_Goods"));
        QMap<int, QString> expected;
        // Column 2 is SName in this key order, and i + 1 steps over the header.
        for (int i = 0; i < kRows.size(); ++i) {
            expected.insert(kRows[i].id, kRows[i].sname);
            QCOMPARE(g.TextMatrix(i + 1, 2), kRows[i].sname);
        }
        QCOMPARE(tableCodes(*c), expected);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("拼音码生成成功！")});
        // The mask 0x70 keeps just the icon bits of the message box style, so the button choice
        // does not matter here.
        QCOMPARE(dialogs->shown().first().style & 0x70, int(ui::vbInformation));
        QCOMPARE(shell->calls.first(), QStringLiteral("progress on 开始转换，请耐心等待！"));
        // With four rows, two done make 50 percent and four make 100.
        QVERIFY(shell->calls.contains(QStringLiteral("progress 50")));
        QVERIFY(shell->calls.contains(QStringLiteral("progress 100")));
        QVERIFY(!shell->progressVisible);
    }

    // Without an SName column the table is still filled and the grid kept;
    // with an SName column in first place the grid keeps it too.
    void gridWithoutSNameColumn_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("no SName") << QStringList{"ID", "Name"};
        QTest::newRow("SName first") << QStringList{"SName", "ID", "Name"};
    }
    void gridWithoutSNameColumn()
    {
        QFETCH(QStringList, keys);
        db::Connection* c = openSet(db::KindFile);
        QVERIFY(c);
        ui::ScriptedDialogsScope dialogs;
        ui::RecordingShellScope shell;
        grid::GridModel g;
        // Only IDs 1 and 2 are listed; ID 3 stays in the table as the row that must keep its old
        // code.
        fillGrid(g, keys, kRows.mid(0, 2));
        const int cols = g.Cols();
        BuildPinYinCode(&g, QStringLiteral("Pub_Goods"));
        QCOMPARE(g.Cols(), cols);
        for (int r = 1; r < g.Rows(); ++r)
            for (int col = 0; col < g.Cols(); ++col)
                QVERIFY(g.TextMatrix(r, col) != kRows[r - 1].sname || kRows[r - 1].sname.isEmpty());
        const QMap<int, QString> codes = tableCodes(*c);
        QCOMPARE(codes.value(1), QStringLiteral("ZS"));
        QCOMPARE(codes.value(2), QStringLiteral("ZG*Ab*"));
        QCOMPARE(codes.value(3), QStringLiteral("old")); // not listed, not touched
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("拼音码生成成功！")});
    }

    // A grid with its header only: no progress, no message, no change.
    void gridWithoutRowsDoesNothing()
    {
        db::Connection* c = openSet(db::KindFile);
        QVERIFY(c);
        ui::ScriptedDialogsScope dialogs;
        ui::RecordingShellScope shell;
        grid::GridModel g;
        fillGrid(g, {"ID", "Name", "SName"}, {});
        BuildPinYinCode(&g, QStringLiteral("Pub_Goods"));
        // Recorded lists that are still empty show that the call returned before any progress or
        // message.
        QVERIFY(dialogs->shown().isEmpty());
        QVERIFY(shell->calls.isEmpty());
        QCOMPARE(tableCodes(*c).value(1), QStringLiteral("old"));
    }

    // Updates that fail are not told as a success, and the grid does not
    // show codes the table did not take.
    void failedUpdatesAreNotASuccess()
    {
        QVERIFY(openSet(db::KindFile));
        ui::ScriptedDialogsScope dialogs;
        ui::RecordingShellScope shell;
        grid::GridModel g;
        fillGrid(g, {"ID", "Name", "SName"}, kRows.mid(0, 2));
        // The set itself is good; the updates fail because the table named here does not exist.
        BuildPinYinCode(&g, QStringLiteral("No_Such_Table"));
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("old"));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first() != QStringLiteral("拼音码生成成功！"));
        // Both listed rows fail, so the one message must hold the digit 2.
        QVERIFY(dialogs->messages().first().contains(u'2'));
        QVERIFY(!shell->progressVisible);
    }
};

QTEST_MAIN(TstPinYin)
#include "tst_pinyin.moc"

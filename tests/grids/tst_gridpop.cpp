// The pick lists and the pop-up editor beside a cell, headless: which rows a
// typed text offers, what a choice, a cancel or a failure hands back, the
// list layout per code table and where a pop-up goes on the screen.
#include "TestSupport.h"
#include "core/Session.h"
#include "grids/GridPop.h"
#include "grids/PopCodeList.h"
#include "platform/db/DbFixture.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include <QCoreApplication>
#include <QTest>

using testsupport::ProgramFolder;

namespace {

// The six rows each serve a search case below: row 3 holds a percent sign, row 4 an underscore,
// row 5 a quote (doubled only for SQL), row 6 a NULL code. Adding a row that fits one of the typed
// texts changes the expected offers.
bool fillGoods(db::Connection& c)
{
    const QStringList sql = {
        "CREATE TABLE Pub_CJB (ID INTEGER, Code VARCHAR(50), Name VARCHAR(50), SName VARCHAR(50), CostPrice FLOAT)",
        "INSERT INTO Pub_CJB VALUES (1, 'A001', '红色衬衫', 'HSCS', 10), (2, 'A002', '蓝色衬衫', 'LSCS', 12),"
        " (3, 'B100', '100%棉袜', 'MW', 3), (4, 'C_1', '下划线笔', 'XHXB', 1), (5, 'D01', 'O''Neil帽', 'ONM', 8),"
        " (6, NULL, '无码衬衫', 'WMCS', 0)",
    };
    // Stops at the first refused statement, so openSet never installs a half-filled database as
    // the session's connection.
    for (const QString& s : sql)
        if (!c.Execute(s))
            return false;
    return true;
}

// Answers the offers in turn: a code to choose ("" the row without one), or
// "-" to cancel; records what each offer held.
struct FakeList {
    QStringList answers;
    QList<QStringList> offered;
    QList<PopCodeRequest> requests;
    int operator()(const PopCodeRequest& req, const db::RecordsetPtr& rows)
    {
        requests << req;
        QStringList codes;
        // Rewinds first, since the position the rows arrive in is not assumed, and leaves them at
        // the end. The choice therefore goes back as an index, not as the current row.
        for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext())
            codes << rows->Text(QStringLiteral("Code"));
        offered << codes;
        // The offer was appended above, so the first offer reads answer 0. An offer beyond the
        // scripted answers counts as a cancel, which ends a list that keeps coming back.
        const QString a = answers.value(offered.size() - 1, QStringLiteral("-"));
        if (a == u"-")
            return -1;
        // The index counts from 0 in the order offered: "A002" out of A001, A002 gives 1. A code
        // that was not offered gives -1, the same as a cancel.
        return int(codes.indexOf(a));
    }
};

} // namespace

// Tests reach the code through session-wide hooks: each installs its own chooser or editor, calls
// the function and compares what the hook recorded. Only m_scratch lives across tests.
class TstGridPop : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

    bool openSet(int kind)
    {
        // The old session state goes before a new database is made, and the connection is handed
        // over only once it is filled. From then on the session owns it.
        CurrentSession().Reset();
        std::unique_ptr<db::Connection> c = m_scratch.make(kind);
        if (!c || !fillGoods(*c))
            return false;
        gDbAdoRef() = std::move(c);
        return true;
    }

    // Row 0 and column 0 are fixed, which leaves data rows 1 and 2. The key CLCode sits on column
    // 1, the column popEditor expects to become current.
    static void goodsGrid(grid::GridModel& g)
    {
        g.SetCols(3);
        g.SetRows(3);
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        g.SetColKey(1, QStringLiteral("CLCode"));
        g.SetColKey(2, QStringLiteral("Amount"));
    }

private slots:
    // Qt Test runs this after each data row as well as each plain test. The installed lambdas
    // refer to locals of the test that has just ended, so they must not stay installed.
    void cleanup()
    {
        SetPopCodeChooser({});
        SetPopEditorService({});
        CurrentSession().Reset();
    }

    void codeTableLayouts_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("gridType");
        QTest::newRow("member") << "member" << 3001;
        QTest::newRow("customers, mixed case") << "Pub_Customer" << 2013;
        QTest::newRow("vendors") << "Pub_Vender" << 1001;
        QTest::newRow("type details, upper case") << "PUB_TYPEDETAIL" << 12;
        QTest::newRow("employees") << "rs_employee" << 7001;
        QTest::newRow("goods have none") << "Pub_CJB" << 0;
        QTest::newRow("empty name") << "" << 0;
    }
    void codeTableLayouts()
    {
        QFETCH(QString, table);
        QFETCH(int, gridType);
        // Mixed and upper case names must find their layout as well, while an unlisted or empty
        // name gives 0 rather than an error.
        QCOMPARE(GetCodeTableByKey(table), gridType);
    }

    // typed text, the answers to each offer -> result, text afterwards, the offers made
    void goodsList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("offered");
        // Every case runs on both database kinds, because matching and quoting of the typed text
        // happen in SQL. The kind name in front keeps the row tags distinct.
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1() + ": ";
            // Fills the kind column and returns the row, so the values streamed after it start at
            // "typed".
            auto row = [&](const char* name) -> QTestData& { return QTest::newRow(k + name) << kind; };
            const QList<QStringList> none;
            row("part of a code, second row") << "A00" << QStringList{"A002"} << true << "A002"
                                              << QList<QStringList>{{"A001", "A002"}};
            row("by name") << "红色" << QStringList{"A001"} << true << "A001" << QList<QStringList>{{"A001"}};
            row("by short name") << "MW" << QStringList{"B100"} << true << "B100" << QList<QStringList>{{"B100"}};
            // A cancel puts the previous text in place of the typed one, whereas a search without
            // a match, as in the next case, leaves the typed text standing.
            row("cancel gives the previous text") << "A00" << QStringList{"-"} << false << "旧码"
                                                  << QList<QStringList>{{"A001", "A002"}};
            row("no match: no list, text as typed") << "赵" << QStringList{} << false << "赵" << none;
            row("percent is literal") << "100%" << QStringList{"B100"} << true << "B100" << QList<QStringList>{{"B100"}};
            // As a wildcard the underscore would stand for any character, and "C_" would also fit
            // the "CS" inside the short name HSCS. One offered row shows that it was escaped.
            row("underscore is literal") << "C_" << QStringList{"C_1"} << true << "C_1" << QList<QStringList>{{"C_1"}};
            row("quote in the text") << "O'N" << QStringList{"D01"} << true << "D01" << QList<QStringList>{{"D01"}};
            // Pasted unescaped into the condition, this text would close the string and make the
            // condition true for every row. No offer at all is the proof that it stayed text.
            row("quote breaks nothing") << "x' Or '1'='1" << QStringList{} << false << "x' Or '1'='1" << none;
            // A row without a code cannot be taken: the list comes again.
            row("row without a code, then a choice") << "无码" << QStringList{"", "-"} << false << "旧码"
                                                     << QList<QStringList>{{""}, {""}};
        }
    }
    void goodsList()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QStringList, answers);
        QFETCH(bool, result);
        QFETCH(QString, text);
        QFETCH(QList<QStringList>, offered);
        QVERIFY(openSet(kind));
        ProgramFolder folder;
        FakeList list{answers, {}, {}};
        // Captured by reference, so that the offers and requests recorded during the call can be
        // read from the list afterwards.
        SetPopCodeChooser([&](const PopCodeRequest& r, const db::RecordsetPtr& rows) { return list(r, rows); });
        grid::GridModel g;
        goodsGrid(g);
        QString t = typed;
        QCOMPARE(ShowPopCodeList(&g, t, QStringLiteral("旧码")), result);
        QCOMPARE(t, text);
        QCOMPARE(list.offered, offered);
        for (const PopCodeRequest& r : list.requests) {
            QCOMPARE(r.nearGrid, &g);
            // The goods list has layout 4 of its own, although GetCodeTableByKey gives 0 for the
            // goods table.
            QCOMPARE(r.gridType, 4);
        }
        // The same under a text box.
        FakeList again{answers, {}, {}};
        // A fresh recorder starts again at the first answer, and t is set back because the first
        // call may have replaced it.
        SetPopCodeChooser([&](const PopCodeRequest& r, const db::RecordsetPtr& rows) { return again(r, rows); });
        t = typed;
        QCOMPARE(ShowPopCodeListByTextBox(nullptr, t, QStringLiteral("旧码")), result);
        QCOMPARE(t, text);
        QCOMPARE(again.offered, offered);
        for (const PopCodeRequest& r : again.requests)
            QVERIFY(!r.nearGrid);
        // Neither a cancel nor an empty search may count as a failure: the log must still be empty
        // after both calls.
        QCOMPARE(folder.logLines(), QStringList());
    }

    // The list of a user denied the cost right hides its cost column; a grid
    // without a current row gets its first data row current.
    void costRightAndCurrentRow()
    {
        QVERIFY(openSet(db::KindFile));
        FakeList list{{"-", "-"}, {}, {}};
        SetPopCodeChooser([&](const PopCodeRequest& r, const db::RecordsetPtr& rows) { return list(r, rows); });
        grid::GridModel g;
        goodsGrid(g);
        g.SetRow(-1);
        QString t = QStringLiteral("衬衫");
        // "衬衫" fits three goods, so a list is offered and cancelled. The previous text is empty
        // here, so t comes back empty and the second call searches with an empty text; it must
        // still offer a list.
        QVERIFY(!ShowPopCodeList(&g, t, {}));
        QCOMPARE(g.Row(), 1);
        UserPerms().SetLoadFailed(true); // rights that cannot be read refuse everything
        QVERIFY(!ShowPopCodeList(&g, t, {}));
        QCOMPARE(list.requests.size(), 2);
        QVERIFY(!list.requests[0].hideCostPrice);
        QVERIFY(list.requests[1].hideCostPrice);
    }

    // A list that cannot be read is logged and answers false, the text kept.
    void failureIsLogged()
    {
        ProgramFolder folder;
        CurrentSession().Reset();
        std::unique_ptr<db::Connection> c = m_scratch.make(db::KindFile); // no goods table
        QVERIFY(c);
        gDbAdoRef() = std::move(c);
        int shows = 0;
        // Would choose the first row if it were ever asked, so a list shown in spite of the failed
        // query cannot pass as a cancel.
        SetPopCodeChooser([&](const PopCodeRequest&, const db::RecordsetPtr&) { return ++shows, 0; });
        grid::GridModel g;
        goodsGrid(g);
        QString t = QStringLiteral("A");
        QVERIFY(!ShowPopCodeList(&g, t, QStringLiteral("旧")));
        // Unlike a cancel, a failure does not bring back the previous text.
        QCOMPARE(t, QStringLiteral("A"));
        QVERIFY(!ShowPopCodeListByTextBox(nullptr, t, QStringLiteral("旧")));
        QCOMPARE(shows, 0);
        const QStringList log = folder.logLines();
        QCOMPARE(log.size(), 2);
        QVERIFY(log[0].contains(QStringLiteral("ShowPopCodeList")) && log[0].contains(QStringLiteral("mdlGridEx")));
        QVERIFY(log[1].contains(QStringLiteral("ShowPopCodeListByTextBox")));
    }

    // The other code tables: the condition narrows, the list layout follows
    // the table, a cancel restores the name passed in.
    void codeTableList()
    {
        QVERIFY(openSet(db::KindFile));
        QVERIFY(gDbAdo()->Execute(QStringLiteral(
            "CREATE TABLE Pub_Vender (ID INTEGER, GroupID INTEGER, Code VARCHAR(20), Name VARCHAR(50), SName VARCHAR(20))")));
        QVERIFY(gDbAdo()->Execute(QStringLiteral(
            "INSERT INTO Pub_Vender VALUES (1, 1, 'V01', '华南纸业', 'HNZY'), (2, 2, 'V02', '华北纸业', 'HBZY')")));
        FakeList list{{"V01"}, {}, {}};
        SetPopCodeChooser([&](const PopCodeRequest& r, const db::RecordsetPtr& rows) { return list(r, rows); });
        QString code = QStringLiteral("纸业"), name = QStringLiteral("原名");
        // Both vendors contain "纸业", so only the condition can reduce the offer to V01. The choice
        // overwrites code and name together.
        QVERIFY(ShowPopCodeListByTextBoxEx(nullptr, code, QStringLiteral("Pub_Vender"), name, QStringLiteral(" GroupID=1")));
        QCOMPARE(code, QStringLiteral("V01"));
        QCOMPARE(name, QStringLiteral("华南纸业"));
        QCOMPARE(list.offered, (QList<QStringList>{{"V01"}}));
        QCOMPARE(list.requests[0].gridType, 1001);
        // The chooser refers to this same variable, so assigning a new value resets answers and
        // records without installing it again.
        list = FakeList{{"-"}, {}, {}};
        code = QStringLiteral("纸业");
        name = QStringLiteral("原名");
        QVERIFY(!ShowPopCodeListByTextBoxEx(nullptr, code, QStringLiteral("Pub_Vender"), name, QString()));
        QCOMPARE(list.offered, (QList<QStringList>{{"V01", "V02"}})); // no condition: all of them
        // After a cancel the code variable receives the old name, not the text typed into it.
        QCOMPARE(code, QStringLiteral("原名"));
    }

    // The pop-up editor: the current column follows the key, the kind and
    // text reach the editor, a confirmation hands its text back.
    void popEditor_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("text, confirmed") << 0 << true << true << "新值";
        QTest::newRow("choice, confirmed") << 1 << true << true << "新值";
        QTest::newRow("goods list, cancelled") << 3 << false << false << "旧值";
    }
    void popEditor()
    {
        QFETCH(int, kind);
        QFETCH(bool, confirm);
        QFETCH(bool, result);
        QFETCH(QString, text);
        grid::GridModel g;
        goodsGrid(g);
        PopEditorRequest seen;
        SetPopEditorService([&](const PopEditorRequest& r, QString& out) {
            seen = r;
            // Written even when the editor is cancelled: the cancelled case passes only if
            // ShowPopEditor drops this text and keeps the old value.
            out = QStringLiteral("新值");
            return confirm;
        });
        QString t = QStringLiteral("旧值");
        // The key is given in lower case while the column is CLCode, so the lookup must ignore
        // case to make column 1 current.
        QCOMPARE(ShowPopEditor(&g, QStringLiteral("clcode"), QStringLiteral("请选择商品"), t, kind), result);
        QCOMPARE(t, text);
        QCOMPARE(seen.grid, &g);
        QCOMPARE(seen.kind, kind);
        QCOMPARE(seen.text, QStringLiteral("旧值"));
        QCOMPARE(seen.title, QStringLiteral("请选择商品"));
        QCOMPARE(g.Col(), 1);
    }

    void popEditorWithoutEditorOrColumn()
    {
        ProgramFolder folder;
        grid::GridModel g;
        goodsGrid(g);
        ui::ScriptedDialogsScope dialogs;
        QString t = QStringLiteral("旧值");
        // No editor is installed at this point, so the call must tell the user and answer false.
        QVERIFY(!ShowPopEditor(&g, QStringLiteral("CLCode"), QStringLiteral("请选择商品"), t, 2));
        QCOMPARE(dialogs->messages().size(), 1); // not built yet
        int calls = 0;
        SetPopEditorService([&](const PopEditorRequest&, QString&) { return ++calls, true; });
        QVERIFY(!ShowPopEditor(&g, QStringLiteral("NoSuchKey"), QStringLiteral("标题"), t, 0));
        // An unknown column key has to stop the call before the editor is asked, since this editor
        // would confirm.
        QCOMPARE(calls, 0);
        QCOMPARE(t, QStringLiteral("旧值"));
        const QStringList log = folder.logLines();
        QCOMPARE(log.size(), 1);
        QVERIFY(log[0].contains(QStringLiteral("ShowPopEditor")) && log[0].contains(QStringLiteral("mdlSystem")));
    }

    // cell (twips), client origin and screen height (pixels) -> form position (twips)
    void placeUnderCell_data()
    {
        // One pixel is 15 twips. For the first case x is 100*15 + 1500 = 3000, and y is 200*15 +
        // 600 + 300 = 3900 plus a gap of 70, which gives 3970.
        QTest::addColumn<QRect>("cell");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<QPoint>("at");
        // A list 3600 twips (240 pixels) high on a screen 768 pixels high.
        QTest::newRow("room below") << QRect(1500, 600, 1000, 300) << QPoint(100, 200) << QPoint(3000, 3970);
        // Below, the list would end past the screen's 768*15 = 11520 twips. The cell top is at
        // 4500 + 4500 = 9000, so the form goes to 9000 - 3600 + 70 = 5470.
        QTest::newRow("near the bottom: above") << QRect(1500, 4500, 1000, 300) << QPoint(100, 300) << QPoint(3000, 5470);
        // The cell top is only 600 twips below the client origin, less than the list's 3600, and
        // the list stays below at 9000 + 600 + 300 + 70 = 9970.
        QTest::newRow("no room above either: below") << QRect(1500, 600, 1000, 300) << QPoint(100, 600)
                                                     << QPoint(3000, 9970);
        // 508*15 + 300 + 3600 is exactly 11520, which still fits. The gap of 70 is in the
        // position, 7990, but does not count in the comparison.
        QTest::newRow("exactly at the edge fits") << QRect(0, 0, 1000, 300) << QPoint(0, 508) << QPoint(0, 7990);
    }
    void placeUnderCell()
    {
        QFETCH(QRect, cell);
        QFETCH(QPoint, origin);
        QFETCH(QPoint, at);
        QCOMPARE(PopPosUnderCell(cell, origin, 3600, 768), at);
    }

    // Under a text box 300 twips high there is no gap below: 100*15 + 300 = 1800. Above, it is
    // 600*15 - 3600 + 105 = 5505.
    void placeUnderTextBox_data()
    {
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("room below") << QPoint(50, 100) << QPoint(750, 1800);
        QTest::newRow("near the bottom: above") << QPoint(50, 600) << QPoint(750, 5505);
    }
    void placeUnderTextBox()
    {
        QFETCH(QPoint, origin);
        QFETCH(QPoint, at);
        QCOMPARE(PopPosUnderTextBox(origin, 300, 3600, 768), at);
    }
};

// Supplies main. The moc include after it is needed because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(TstGridPop)
#include "tst_gridpop.moc"

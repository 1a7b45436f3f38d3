// Column value lists and the batch edit of a column over the selected rows:
// the lists per key, what the batch edit writes (bound, in one transaction,
// the database before the grid) and the goods-line variant in memory.
#include "TestSupport.h"
#include "GridFixture.h"
#include "core/Session.h"
#include "grids/GridRowGoods.h"
#include "grids/GridCombo.h"
#include "lookup/Lists.h"
#include "platform/db/DbFixture.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include <QTest>

using testsupport::ProgramFolder;

namespace {

// Builds one entry for gdicTypeList. valueLists passes an empty table name with finished list text
// for most entries, and names Pub_CertType with the text "null" for the one whose list is expected
// to be built from that table.
std::shared_ptr<clsCalcParm> listEntry(const QString& table, const QString& text)
{
    auto p = std::make_shared<clsCalcParm>();
    p->Name = table;
    p->Key = QStringLiteral("ID");
    p->Func = text;
    return p;
}

// ID, Code, Name, GroupID, Remark, HTSFType, CheckFlag (hidden)
void customerGrid(grid::GridModel& g)
{
    // The order here fixes the column numbers: key i goes to column i + 1, because column 0 is the
    // fixed one. Tests address cells by literal number (1 ID, 4 GroupID, 5 Remark, 7 CheckFlag),
    // so a key added anywhere but at the end shifts what they read.
    const QStringList keys = {"ID", "Code", "Name", "GroupID", "Remark", "HTSFType", "CheckFlag"};
    g.SetCols(int(keys.size()) + 1);
    g.SetFixedCols(1);
    // One header row and four data rows, one for each Pub_Customer record that openSet inserts.
    g.SetRows(5);
    g.SetFixedRows(1);
    // batchEdit expects this tag back as the gridType of the request handed to the dialog.
    g.SetTag(2013);
    g.SetSelectionMode(grid::selListBox); // the marked rows alone are selected
    for (int i = 0; i < keys.size(); ++i) {
        g.SetColKey(i + 1, keys[i]);
        // The heading differs from the key by its suffix, so a request entry such as "ID|ID名"
        // shows which half is the key and which the heading.
        g.SetTextMatrix(0, i + 1, keys[i] + QStringLiteral("名"));
    }
    // Column 7 is CheckFlag. It stays in the list of fields offered and can be edited although it
    // is hidden.
    g.SetColHidden(7, true);
    for (int r = 1; r <= 4; ++r) {
        // The ID equals the row number, so grid row r stands for record r, and the expected table
        // values and cells can be listed in the same order.
        g.SetTextMatrix(r, 1, QString::number(r));
        g.SetTextMatrix(r, 2, QStringLiteral("C0%1").arg(r));
        g.SetTextMatrix(r, 4, QStringLiteral("1"));
        g.SetTextMatrix(r, 5, QStringLiteral("原备注"));
        // The cell holds the caption while the table holds the code 1. Edits of this column must
        // therefore write a code to the table and a caption to the grid.
        g.SetTextMatrix(r, 6, QStringLiteral("收款"));
    }
}

// A goods line that remembers what was read back into it.
class FakeLine : public GoodsLineRecord {
public:
    int ID() const override { return id; }
    void SetID(int v) override { id = v; }
    // From here on only Remark keeps a value. The other getters return constants and their setters
    // drop the argument, as the test looks at nothing else of a line.
    int OrderNo() const override { return 0; }
    void SetOrderNo(int) override {}
    double Amount() const override { return 0; }
    void SetAmount(double) override {}
    QString Remark() const override { return remark; }
    void SetRemark(const QString& r) override { remark = r; }
    QString XQDate() const override { return {}; }
    void SetXQDate(const QString&) override {}
    int ObjID() const override { return 0; }
    void SetObjID(int) override {}
    void UpdatePrice(double) override {}
    int id = 0;
    // Starts empty, unlike the remark in the grid cells, so a line that was never read back can be
    // told from one that was.
    QString remark;
};

} // namespace

// Each test opens its own tables through openSet, installs a dialog handler that answers in place
// of the user, runs the edit, and then compares the table, the grid, the messages and the log. The
// handler, the goods-line services, the type list and the session are global, so cleanup resets
// them between tests.
class TstGridCombo : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

    // Creates the customer and certificate type tables on the given kind of database; the result
    // must be checked before gDbAdo is used. In Pub_CertType the OrderNo runs against the ID, so
    // the list expected for idclass, with 身份证 first, follows OrderNo and not ID.
    bool openSet(int kind)
    {
        return gridtest::OpenSetWith(m_scratch, kind, {
            // Row 3 refuses the group 99, so that a batch edit can fail half-way.
            "CREATE TABLE Pub_Customer (ID INTEGER, Code VARCHAR(20), Name VARCHAR(50), GroupID INTEGER CHECK (GroupID <> 99 OR ID <> 3),"
            " Remark VARCHAR(100), HTSFType INTEGER, CheckFlag INTEGER)",
            "INSERT INTO Pub_Customer VALUES (1, 'C01', '甲', 1, '原备注', 1, 0), (2, 'C02', '乙', 1, '原备注', 1, 0),"
            " (3, 'C03', '丙', 1, '原备注', 1, 0), (4, 'C04', '丁', 1, '原备注', 1, 0)",
            "CREATE TABLE Pub_CertType (ID INTEGER, OrderNo INTEGER, Name VARCHAR(20))",
            "INSERT INTO Pub_CertType VALUES (1, 2, '护照'), (2, 1, '身份证')",
        });
    }

    // Reads one field of all customers in ID order, so element 0 belongs to record 1. The field
    // name is joined into the statement because a column name cannot be a bound parameter; callers
    // pass only columns the table has.
    QStringList column(const QString& field)
    {
        QStringList out;
        db::RecordsetPtr rs = gDbAdo()->OpenRecordset(QStringLiteral("Select ") + field +
                                                      QStringLiteral(" From Pub_Customer Order By ID"));
        // A query that gave no recordset leaves the list empty, which then fails the comparison
        // with four expected values.
        for (; rs && !rs->Eof(); rs->MoveNext())
            out << rs->Text(field);
        return out;
    }

private slots:
    // Qt Test runs this after every test function and every data row. The dialog handlers capture
    // locals of the test by reference, so they must be dropped before another test could call
    // them.
    void cleanup()
    {
        SetBatchEditDialog({});
        SetGoodsLineServices({});
        gdicTypeList().Clear();
        CurrentSession().Reset();
    }

    // key -> list without and with the edit entry (a column's list before
    // the call is "|旧|表")
    void valueLists_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("withEdit");
        // The edit entry brings its own leading and closing bar. It is appended as it stands:
        // after a list that ends with a bar two bars meet, and for an empty list it is the whole
        // result.
        const QString e = QStringLiteral("|      编辑...|");
        QTest::newRow("sex gets a leading bar") << "Sex" << "|男|女" << "|男|女" + e;
        QTest::newRow("state keeps its one bar") << "State" << "|#0;可供|#1;开单|#2;预订|#3;整理清洁|#4;维修|#5;保留|#6;停用"
                                                 << "|#0;可供|#1;开单|#2;预订|#3;整理清洁|#4;维修|#5;保留|#6;停用" + e;
        QTest::newRow("coded audit flag") << "CheckFlag" << "|#1;已审核|#0;未审核" << "|#1;已审核|#0;未审核" + e;
        QTest::newRow("employee style ends with a bar") << "ygstyle" << "|#0;临时工|#1;正式员工|#2;离休|#3;退休|"
                                                        << "|#0;临时工|#1;正式员工|#2;离休|#3;退休|" + e;
        QTest::newRow("receipt or payment") << "HTSFType" << "|#1;收款|#-1;付款" << "|#1;收款|#-1;付款" + e;
        // No entry is registered for this key itself; the expected text is that of the
        // "department" entry.
        QTest::newRow("old department takes department") << "OldDepartment" << "||财务部|仓库" << "||财务部|仓库" + e;
        // The "certtype" entry holds no usable list, only its table name, so this text has to come
        // from the rows of Pub_CertType.
        QTest::newRow("idclass built from its table") << "idclass" << "||身份证|护照" << "||身份证|护照" + e;
        // The "unit" entry is a single bar, which counts as no values: the plain list comes out
        // empty instead of "|".
        QTest::newRow("empty classification") << "Unit" << "" << e;
        QTest::newRow("a classification beats a fixed list") << "UseFlag" << "||自定" << "||自定" + e;
        // For this key and the three after it even the edit entry is not added: the column keeps
        // the list it had in both passes.
        QTest::newRow("goods code left alone") << "CLCode" << "|旧|表" << "|旧|表";
        QTest::newRow("customer left alone") << "Customer" << "|旧|表" << "|旧|表";
        QTest::newRow("vendor left alone") << "vender" << "|旧|表" << "|旧|表";
        QTest::newRow("no list for the key") << "Remark" << "|旧|表" << "|旧|表";
    }
    void valueLists()
    {
        QFETCH(QString, key);
        QFETCH(QString, plain);
        QFETCH(QString, withEdit);
        QVERIFY(openSet(db::KindFile));
        for (bool edit : {false, true}) {
            // Filled afresh for each pass, because the idclass pass writes the list it built back
            // into the entry. Without this the second pass would find the finished list and no
            // longer test the building.
            gdicTypeList().Clear();
            // The entries are registered in lower case while the columns have keys such as Unit
            // and UseFlag, so finding them must not depend on case.
            gdicTypeList().Add(QStringLiteral("department"), listEntry({}, QStringLiteral("||财务部|仓库")));
            gdicTypeList().Add(QStringLiteral("certtype"), listEntry(QStringLiteral("Pub_CertType"), QStringLiteral("null")));
            gdicTypeList().Add(QStringLiteral("unit"), listEntry({}, QStringLiteral("|")));
            gdicTypeList().Add(QStringLiteral("useflag"), listEntry({}, QStringLiteral("||自定")));
            grid::GridModel g;
            g.SetCols(2);
            g.SetFixedCols(1);
            g.SetColKey(1, key);
            // A list set beforehand separates a column that was left alone, which still has this
            // text, from one whose list was emptied, as Unit without the edit entry.
            g.SetColComboList(1, QStringLiteral("|旧|表"));
            InitGridComboList(&g, 0, edit);
            QCOMPARE(g.ColComboList(1), edit ? withEdit : plain);
        }
        // A list built from its table is kept for the next grid.
        if (key == u"idclass")
            QCOMPARE(gdicTypeList().Item(QStringLiteral("certtype"))->Func, QStringLiteral("||身份证|护照"));
    }

    // field, typed text, chosen entry and its code, selected rows -> the
    // field in the table afterwards, the column in the grid afterwards
    void batchEdit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("table");
        QTest::addColumn<QStringList>("cells");
        const QStringList before = {"原备注", "原备注", "原备注", "原备注"};
        const QStringList ones = {"1", "1", "1", "1"};
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            // The kind goes into the row name so that the same case stays distinguishable on the
            // two kinds of database.
            const QByteArray k = dbtest::KindName(kind).toLatin1() + ": ";
            // Streams the kind first because it is the first column declared; each case then goes
            // on with the field.
            auto row = [&](const char* name) -> QTestData& { return QTest::newRow(k + name) << kind; };
            // Index -1 stands for typed text with no entry chosen. The quotes must arrive in the
            // table as data: rows 2 and 4 would change too if the text became part of the
            // statement's condition.
            row("text with quotes") << "Remark" << "O'Neil's ' Or '1'='1" << -1 << 0 << QList<int>{1, 3} << true
                                    << QStringList{"O'Neil's ' Or '1'='1", "原备注", "O'Neil's ' Or '1'='1", "原备注"}
                                    << QStringList{"O'Neil's ' Or '1'='1", "原备注", "O'Neil's ' Or '1'='1", "原备注"};
            // The table and the grid differ on purpose: "12kg" is stored as 12, while the cell
            // shows the text as typed.
            row("number from its leading digits") << "GroupID" << "12kg" << -1 << 0 << QList<int>{2} << true
                                                  << QStringList{"1", "12", "1", "1"} << QStringList{"1", "12kg", "1", "1"};
            row("no number gives 0") << "GroupID" << "abc" << -1 << 0 << QList<int>{4} << true
                                     << QStringList{"1", "1", "1", "0"} << QStringList{"1", "1", "1", "abc"};
            // Entry 0 with code -1 checks both borders: the first index counts as a choice, and a
            // negative code is stored as it is.
            row("coded: the first entry stores its code") << "HTSFType" << "付款" << 0 << -1 << QList<int>{1, 2} << true
                                                          << QStringList{"-1", "-1", "1", "1"}
                                                          << QStringList{"付款", "付款", "收款", "收款"};
            // The caption has no leading digits and would give 0 as a number, so the 7 in the
            // table can only come from the code of the entry.
            row("coded group by its code") << "GroupID" << "华东" << 2 << 7 << QList<int>{3} << true
                                           << QStringList{"1", "1", "7", "1"} << QStringList{"1", "1", "华东", "1"};
            row("hidden column edited too") << "CheckFlag" << "已审核" << 0 << 1 << QList<int>{1, 2, 3, 4} << true
                                            << QStringList{"1", "1", "1", "1"}
                                            << QStringList{"已审核", "已审核", "已审核", "已审核"};
            // Row 3 refuses: nothing is written, not even rows 1 and 2.
            row("one row refused, none written") << "GroupID" << "99" << -1 << 0 << QList<int>{1, 2, 3, 4} << false
                                                 << ones << ones;
            // The expected table is left empty because the field cannot be selected; batchEdit
            // then skips the read and checks only the failure, the message, the log and the cells.
            row("field the table lacks") << "Phone" << "123" << -1 << 0 << QList<int>{1} << false << QStringList{} << QStringList{};
        }
        Q_UNUSED(before);
    }
    void batchEdit()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(int, code);
        QFETCH(QList<int>, rows);
        QFETCH(bool, ok);
        QFETCH(QStringList, table);
        QFETCH(QStringList, cells);
        QVERIFY(openSet(kind));
        // Must exist before the edit runs, as the log lines checked below are read through it.
        ProgramFolder folder;
        grid::GridModel g;
        customerGrid(g);
        g.SetTextMatrix(3, 1, QStringLiteral("3")); // IDs as the grid holds them
        for (int r : rows)
            g.SetIsSelected(r, true);
        BatchEditRequest asked;
        // Stands in for the user: it keeps the request for the checks below and returns the
        // confirmed answer of the data row.
        SetBatchEditDialog([&](const BatchEditRequest& req) {
            asked = req;
            BatchEditAnswer a;
            a.confirmed = true;
            a.field = field;
            a.text = text;
            a.index = index;
            a.itemData = code;
            return a;
        });
        // Is -1 for the field the grid lacks. Both snapshots then hold empty strings, so their
        // comparison still works.
        const int col = g.ColIndex(field);
        QStringList cellsBefore;
        for (int r = 1; r <= 4; ++r)
            cellsBefore << (col >= 0 ? g.TextMatrix(r, col) : QString());
        ui::ScriptedDialogsScope dialogs;
        const Result r = GridBatchEdit(&g, QStringLiteral("Pub_Customer"), QStringLiteral("Pub_CusGroup"));
        QCOMPARE(r.ok, ok);
        QCOMPARE(asked.gridType, 2013);
        QCOMPARE(asked.groupTable, QStringLiteral("Pub_CusGroup"));
        // The fixed column 0 is not offered, the hidden CheckFlag is. Each entry is the key, a bar
        // and the heading.
        QCOMPARE(asked.fields, (QStringList{"ID|ID名", "Code|Code名", "Name|Name名", "GroupID|GroupID名", "Remark|Remark名",
                                            "HTSFType|HTSFType名", "CheckFlag|CheckFlag名"}));
        QStringList cellsAfter;
        for (int rr = 1; rr <= 4; ++rr)
            cellsAfter << (col >= 0 ? g.TextMatrix(rr, col) : QString());
        // A success must be silent, with no message and no log line; a failure gives exactly one
        // of each.
        if (ok) {
            QCOMPARE(column(field), table);
            QCOMPARE(cellsAfter, cells);
            QCOMPARE(dialogs->messages(), QStringList());
            QCOMPARE(folder.logLines(), QStringList());
        } else {
            if (!table.isEmpty())
                QCOMPARE(column(field), table);
            QCOMPARE(cellsAfter, cellsBefore); // the grid as it was
            QCOMPARE(dialogs->messages().size(), 1);
            QVERIFY(dialogs->messages()[0].startsWith(QStringLiteral("批量修改失败")));
            QCOMPARE(folder.logLines().size(), 1);
            QVERIFY(folder.logLines()[0].contains(QStringLiteral("GridBatchEdit")));
        }
    }

    // A number field whose value list shows captions over codes (CheckFlag:
    // 未审核 0, 已审核 1) stores the code of the chosen caption; a number
    // typed or chosen as its own caption stores that number.
    // chosen text, its entry and code -> CheckFlag of rows 1 and 2
    void batchEditNumberFieldOfAList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("stored");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1() + ": ";
            // The tables start with CheckFlag 0 everywhere, so the last two values, of the rows
            // not selected, must stay 0.
            QTest::newRow(k + "caption of code 1") << kind << "已审核" << 1 << 1 << QStringList{"1", "1", "0", "0"};
            QTest::newRow(k + "first entry, code 1") << kind << "已审核" << 0 << 1 << QStringList{"1", "1", "0", "0"};
            // With index -1 the code 0 means nothing, and the 1 comes from the text.
            QTest::newRow(k + "number typed") << kind << "1" << -1 << 0 << QStringList{"1", "1", "0", "0"};
            // Entry 3 is chosen and carries code 0, yet 2 is stored: a caption that is itself a
            // number goes before the code.
            QTest::newRow(k + "entry that is a number") << kind << "2" << 3 << 0 << QStringList{"2", "2", "0", "0"};
        }
    }
    void batchEditNumberFieldOfAList()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(int, code);
        QFETCH(QStringList, stored);
        QVERIFY(openSet(kind));
        grid::GridModel g;
        customerGrid(g);
        g.SetIsSelected(1, true);
        g.SetIsSelected(2, true);
        SetBatchEditDialog([&](const BatchEditRequest&) {
            BatchEditAnswer a;
            a.confirmed = true;
            a.field = QStringLiteral("CheckFlag");
            a.text = text;
            a.index = index;
            a.itemData = code;
            return a;
        });
        QVERIFY(GridBatchEdit(&g, QStringLiteral("Pub_Customer"), {}).ok);
        QCOMPARE(column(QStringLiteral("CheckFlag")), stored);
        // The cell takes the chosen text, not the stored code: for 已审核 the table has 1 and the
        // grid the caption.
        QCOMPARE(g.TextMatrix(1, 7), text);
    }

    // Only rows of records are edited: a totals row among the selected rows
    // keeps its cells; a row whose ID names no record fails the edit before
    // anything is written or shown.
    void batchEditRowsOfRecordsOnly_data() { dbtest::AddKindRows(); }
    void batchEditRowsOfRecordsOnly()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_PG(kind);
        QVERIFY(openSet(kind));
        ProgramFolder folder;
        grid::GridModel g;
        customerGrid(g);
        // Adds row 5 below the four records; it becomes the totals row.
        g.SetRows(6);
        // The ID cell of this row stays empty. It is passed over because it is marked as a totals
        // row, not for the missing ID: further down an unmarked row without an ID makes the edit
        // fail.
        g.SetIsTotalsRow(5, true);
        g.SetIsSubtotal(5, true);
        g.SetTextMatrix(5, 3, QStringLiteral("合计："));
        g.SetTextMatrix(5, 4, QStringLiteral("4"));
        for (int r = 1; r <= 5; ++r)
            g.SetIsSelected(r, true);
        SetBatchEditDialog([](const BatchEditRequest&) {
            BatchEditAnswer a;
            a.confirmed = true;
            a.field = QStringLiteral("GroupID");
            a.text = QStringLiteral("5");
            return a;
        });
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(GridBatchEdit(&g, QStringLiteral("Pub_Customer"), {}).ok);
        QCOMPARE(column(QStringLiteral("GroupID")), (QStringList{"5", "5", "5", "5"}));
        QCOMPARE(g.TextMatrix(4, 4), QStringLiteral("5"));
        QCOMPARE(g.TextMatrix(5, 4), QStringLiteral("4")); // the totals row as it was
        QCOMPARE(dialogs->messages(), QStringList());

        // A row of no record (its ID gone, or none at all).
        for (const QString id : {QStringLiteral("9"), QString()}) {
            // The selection from above still stands, so rows 1, 2 and 4 are valid and selected
            // next to the broken row 3. None of them may change.
            g.SetTextMatrix(3, 1, id);
            SetBatchEditDialog([](const BatchEditRequest&) {
                BatchEditAnswer a;
                a.confirmed = true;
                a.field = QStringLiteral("GroupID");
                // Differs from the 5 written before, so a partial write to the table or the grid
                // would show.
                a.text = QStringLiteral("6");
                return a;
            });
            const Result r = GridBatchEdit(&g, QStringLiteral("Pub_Customer"), {});
            QVERIFY(!r.ok);
            QCOMPARE(column(QStringLiteral("GroupID")), (QStringList{"5", "5", "5", "5"}));
            for (int row = 1; row <= 4; ++row)
                QCOMPARE(g.TextMatrix(row, 4), QStringLiteral("5"));
        }
        // One message for each of the two failed edits; the successful one before them added none.
        QCOMPARE(dialogs->messages().size(), 2);
    }

    // Cancelling, or no dialog yet, changes nothing.
    void batchEditCancelled()
    {
        QVERIFY(openSet(db::KindFile));
        grid::GridModel g;
        customerGrid(g);
        g.SetIsSelected(1, true);
        ui::ScriptedDialogsScope dialogs;
        // No handler is installed yet. The call reports that with one message but still returns
        // ok, as nothing failed.
        QVERIFY(GridBatchEdit(&g, QStringLiteral("Pub_Customer"), {}).ok);
        QCOMPARE(dialogs->messages().size(), 1); // the dialog is not built
        // A default answer is not confirmed, which is how a cancelled dialog looks to the edit.
        SetBatchEditDialog([](const BatchEditRequest&) { return BatchEditAnswer{}; });
        QVERIFY(GridBatchEdit(&g, QStringLiteral("Pub_Customer"), {}).ok);
        QCOMPARE(column(QStringLiteral("Remark")), (QStringList{"原备注", "原备注", "原备注", "原备注"}));
        QCOMPARE(g.TextMatrix(1, 5), QStringLiteral("原备注"));
    }

    // The goods lines of a bill: the cells change and each line is read back
    // from its row; nothing goes to a database.
    void batchEditGoodsLines()
    {
        ProgramFolder folder;
        grid::GridModel g;
        customerGrid(g);
        std::vector<std::shared_ptr<FakeLine>> lines;
        for (int r = 1; r <= 4; ++r) {
            lines.push_back(std::make_shared<FakeLine>());
            // Stored under the base type, the same type RowLine asks for when it fetches the
            // object of the row.
            g.SetRowObject<GoodsLineRecord>(r, lines.back());
        }
        GoodsLineServices s;
        s.RowLine = [](const grid::GridModel& m, int row) { return m.RowObject<GoodsLineRecord>(row); };
        // Copies only the remark from the row into the line, which is enough to see which lines
        // were read back.
        s.UpdateGridRowToMtl = [](const grid::GridModel& m, int row, GoodsLineRecord& line) {
            line.SetRemark(m.TextMatrix(row, m.ColIndex(QStringLiteral("Remark"))));
        };
        SetGoodsLineServices(s);
        int asks = 0;
        // Captured by reference, so changing it between the two calls makes the same handler
        // answer with another field.
        QString field = QStringLiteral("Remark");
        SetBatchEditDialog([&](const BatchEditRequest& req) {
            ++asks;
            // QCOMPARE leaves by a plain return when it fails, which would not compile in a
            // handler that returns an answer. The inner lambda gives it a void function to leave.
            [&] { QCOMPARE(req.gridType, 5001); }();
            BatchEditAnswer a;
            a.confirmed = true;
            a.field = field;
            a.text = QStringLiteral("加急");
            return a;
        });
        g.SetIsSelected(2, true);
        g.SetIsSelected(4, true);
        QVERIFY(GridBatchEditMtl(&g, 5001).ok);
        QCOMPARE(g.TextMatrix(2, 5), QStringLiteral("加急"));
        QCOMPARE(g.TextMatrix(3, 5), QStringLiteral("原备注"));
        // Lines count from 0 and data rows from 1, so lines[1] belongs to row 2 and lines[3] to
        // row 4.
        QCOMPARE(lines[1]->remark, QStringLiteral("加急"));
        QCOMPARE(lines[3]->remark, QStringLiteral("加急"));
        QCOMPARE(lines[0]->remark, QString());
        field = QStringLiteral("NoSuch");
        QVERIFY(!GridBatchEditMtl(&g, 5001).ok);
        // The second call asked too: a field the grid lacks is found out only after the dialog has
        // answered.
        QCOMPARE(asks, 2);
        QCOMPARE(folder.logLines().size(), 1);
        QVERIFY(folder.logLines()[0].contains(QStringLiteral("GridBatchEditMtl")));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below it.
QTEST_MAIN(TstGridCombo)
#include "tst_gridcombo.moc"

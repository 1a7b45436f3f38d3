// The grouped type lists without a window, on both kinds: the entry and
// its Code drop-down read from the definitions, item and group cells
// written with their values bound (numbers checked, truth values 1/0,
// quotes kept, the Name that goes with a known Code), the delete checks of
// occupied rows and protected payroll codes, a tree group deleted with its
// items, and the automatic fill of payroll items kept whole or not at all.
#include "designers/PayrollItems.h"
#include "designers/TypeListsEx.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include <QCoreApplication>
#include <QTest>

namespace {

// Each database test rebuilds small tables on a scratch connection, calls one engine function, and
// reads the table back as plain text to compare it with the expected rows. Most tables are made by
// the helpers here, which drop what is there first, so a test does not rely on what an earlier one
// stored. Qt repeats the tests for the file and the server kind. Results are judged twice where it
// matters: by the returned value and by the stored rows, so a call that reports failure must also
// have left the data alone.
bool Run(db::Connection& c, const QString& sql, const QVariantList& binds = {})
{
    if (c.Execute(sql, binds))
        return true;
    // The statement is logged here because callers pass on only false, and a failing QVERIFY would
    // otherwise not show which statement of a chain was refused.
    qWarning() << c.LastError() << sql;
    return false;
}

// Gives one string per record with the cells joined by a bar, such as "4|1|1|EmpCode". NULL
// becomes <null>, so it stays distinct from an empty text, which several expectations depend on.
QStringList Rows(db::Connection& c, const QString& sql, const QVariantList& binds = {})
{
    QStringList out;
    db::RecordsetPtr rs = c.OpenRecordset(sql, binds);
    // A failed query returns a single marked line instead of an empty list. A test expecting rows
    // then fails with the database's own error in the comparison, and a failure cannot pass for an
    // empty table.
    if (!rs)
        return {QStringLiteral("<failed> ") + c.LastError()};
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QVariant v = rs->Value(i);
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        out << cells.join(u'|');
    }
    return out;
}

// Tables that do not exist are skipped, so the same call works on a fresh database and on one
// where an earlier data row left its tables.
bool Drop(db::Connection& c, const QStringList& tables)
{
    for (const QString& t : tables)
        if (c.TableExists(t) && !Run(c, QStringLiteral("Drop Table ") + t))
            return false;
    return true;
}

// The definitions: two entries, the payroll sheet's columns (grid 900) and
// a grid without columns (901).
bool MakeDefinitions(db::Connection& c)
{
    // The rows are picked for their edge cases. OrderNo runs against ID for rows 2 and 3, which
    // tells the two sort orders apart; 'EmpCode' and 'empcode' differ only in case; row 4 has no
    // key and row 5 no caption. Entry 261 has Null for GridTypeCmb. The chain stops at the first
    // statement that fails.
    return Drop(c, {QStringLiteral("TypeList"), QStringLiteral("GridDisp")}) &&
           Run(c, QStringLiteral("Create Table TypeList (ID INTEGER, Code VARCHAR(50), Name VARCHAR(100), "
                                 "TableName VARCHAR(50), TableGroup VARCHAR(50), GridType INTEGER, GridTypeG INTEGER, "
                                 "GridTypeCmb INTEGER)")) &&
           Run(c, QStringLiteral("Insert Into TypeList Values (21, ' ztsz', '帐套设置', 'GZ_ZTDetail', 'GZ_ZTB', 8003, "
                                 "44100, 900), (261, 'SP', '手牌管理', 'YL_SP', 'YL_SPGroup', 44104, 44103, Null)")) &&
           Run(c, QStringLiteral("Create Table GridDisp (ID INTEGER, GridType INTEGER, OrderNo INTEGER, "
                                 "[Key] VARCHAR(50), Caption VARCHAR(100))")) &&
           Run(c, QStringLiteral("Insert Into GridDisp Values (1, 900, 1, 'EmpCode', '员工编号'), "
                                 "(2, 900, 3, 'YFGZ', '应发工资'), (3, 900, 2, 'empcode', '小写编号'), "
                                 "(4, 900, 4, '', '无键'), (5, 900, 5, 'Signer', ''), (6, 900, 6, 'Sum', '扣款合计')"));
}

// Items of two account sets; the item table refuses a Code of '坏'.
bool MakeItems(db::Connection& c)
{
    // The Insert leaves most columns to their defaults, so item 1 starts as Width 1005, Alignment
    // 1, TypeF 0, IsUse 1, the baseline of the expected rows below. Format has no default and
    // stays NULL. Item 3 belongs to account set 2 and must survive whatever is done to set 1.
    return Drop(c, {QStringLiteral("GZ_ZTDetail")}) &&
           Run(c, QStringLiteral("Create Table GZ_ZTDetail (ID INTEGER, ObjID INTEGER DEFAULT 0, OrderNo INTEGER DEFAULT 0, "
                                 "Code VARCHAR(50) CHECK (Code <> '坏'), Name VARCHAR(100), Width INTEGER DEFAULT 1005, "
                                 "Alignment INTEGER DEFAULT 1, Format VARCHAR(50), DataType INTEGER DEFAULT 0, "
                                 "TypeF INTEGER DEFAULT 0, IsUse INTEGER DEFAULT 1)")) &&
           Run(c, QStringLiteral("Insert Into GZ_ZTDetail (ID, ObjID, OrderNo, Code, Name) Values "
                                 "(1, 1, 1, 'JBGZ', '基本工资'), (2, 1, 2, 'SJ', '实发'), (3, 2, 1, 'Other', '别的帐套')"));
}

const QString kItems = QStringLiteral("Select ID, ObjID, OrderNo, Code, Name, Width, Alignment, Format, DataType "
                                      "From GZ_ZTDetail Order By ID");

} // namespace

class TstTypeSetExEngine : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

    // Returns null for the server kind when no test server answers. The caller has to do the
    // skipping, because QSKIP leaves only the function it is written in.
    db::Connection* open()
    {
        QFETCH_GLOBAL(int, kind);
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            return nullptr;
        return m_scratch.open(kind);
    }

private slots:
    // This is global data: Qt runs each test slot once per row here, multiplied by the slot's own
    // rows. The 17 rows of itemCellWrites therefore make 34 runs. The column name must match the
    // QFETCH_GLOBAL calls.
    void initTestCase_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("file") << int(db::KindFile);
        QTest::newRow("server") << int(db::KindServer);
    }

    void entryAndCodeList()
    {
        db::Connection* c = open();
        if (!c)
            QSKIP("no test server");
        QVERIFY(MakeDefinitions(*c));
        GroupedListDef def;
        QVERIFY(ReadGroupedListDef(*c, 21, &def));
        QVERIFY(def.found);
        QVERIFY(def.IsPayroll());
        QCOMPARE(def.tableName, QStringLiteral("GZ_ZTDetail"));
        QCOMPARE(def.gridType, 8003L);
        QCOMPARE(def.gridTypeCmb, 900L);
        GroupedListDef other;
        QVERIFY(ReadGroupedListDef(*c, 261, &other));
        QVERIFY(!other.IsPayroll());
        // The stored Null is read as 0, so an entry without a Code drop-down needs no separate
        // flag.
        QCOMPARE(other.gridTypeCmb, 0L);
        // An unknown entry is not an error: the call succeeds, found stays false and the fields
        // already in the struct are left as they were. Callers must test found as well as the
        // result.
        GroupedListDef none;
        none.name = QStringLiteral("kept");
        QVERIFY(ReadGroupedListDef(*c, 999, &none));
        QVERIFY(!none.found);
        QCOMPARE(none.name, QStringLiteral("kept"));

        // Keys in OrderNo order, an empty key keeps its place; names by key and caption.
        const CodeLookup codes = ReadCodeLookup(*c, 900);
        // Every key is preceded by a bar, so the list opens with one, and the empty key of OrderNo
        // 4 shows as the double bar between YFGZ and Signer.
        QCOMPARE(codes.list, QStringLiteral("|EmpCode|empcode|YFGZ||Signer|Sum"));
        QCOMPARE(codes.names.value(QStringLiteral("YFGZ")), QStringLiteral("应发工资"));
        QCOMPARE(codes.names.value(QStringLiteral("应发工资")), QStringLiteral("应发工资"));
        QCOMPARE(codes.names.value(QStringLiteral("无键")), QStringLiteral("无键"));
        QCOMPARE(codes.names.value(QStringLiteral("Signer")), QString());
        // value() also returns an empty string for a missing key, so contains() is needed to show
        // that Signer is known with an empty caption.
        QVERIFY(codes.names.contains(QStringLiteral("Signer")));
        QVERIFY(!codes.names.contains(QString()));
        // A grid without columns gives a wholly empty list, without even the leading bar.
        QCOMPARE(ReadCodeLookup(*c, 901).list, QString());
    }

    void itemCellWrites_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("row"); // Code|Name|Width|Alignment|TypeF|IsUse of item 1 afterwards
        // The enum values travel as int, a type Qt Test can already fetch, and are cast back to
        // CellKind in the test.
        const int num = int(CellKind::Number), truth = int(CellKind::Truth), text = int(CellKind::Text);
        // Blanks around a number are dropped before it is stored; further down, an empty text
        // counts as 0 while "12a" is refused whole rather than cut to 12.
        QTest::newRow("number") << "Width" << num << " 1200 " << "" << true << "JBGZ|基本工资|1200|1|0|1";
        QTest::newRow("not a number") << "Width" << num << "12a" << "" << false << "JBGZ|基本工资|1005|1|0|1";
        QTest::newRow("empty number") << "Width" << num << "" << "" << true << "JBGZ|基本工资|0|1|0|1";
        QTest::newRow("infinite number") << "Width" << num << "inf" << "" << false << "JBGZ|基本工资|1005|1|0|1";
        // With no entry code given, the typed caption is looked up in the column's own list: 右对齐
        // is stored as 7. A caption that is not in the list, as in "caption unknown", is refused.
        QTest::newRow("caption typed") << "Alignment" << num << "右对齐" << "" << true << "JBGZ|基本工资|1005|7|0|1";
        QTest::newRow("entry chosen") << "TypeF" << num << "所得税项目" << "-1" << true << "JBGZ|基本工资|1005|1|-1|1";
        QTest::newRow("caption unknown") << "TypeF" << num << "随便" << "" << false << "JBGZ|基本工资|1005|1|0|1";
        QTest::newRow("False") << "IsUse" << truth << "False" << "" << true << "JBGZ|基本工资|1005|1|0|0";
        QTest::newRow("True") << "IsUse" << truth << "True" << "" << true << "JBGZ|基本工资|1005|1|0|1";
        // Any of the usual spellings of true ends as 1, so -1 is not stored as it was typed.
        QTest::newRow("-1") << "IsUse" << truth << "-1" << "" << true << "JBGZ|基本工资|1005|1|0|1";
        QTest::newRow("0") << "IsUse" << truth << "0" << "" << true << "JBGZ|基本工资|1005|1|0|0";
        QTest::newRow("quote") << "Name" << text << "O'Brien's pay" << "" << true << "JBGZ|O'Brien's pay|1005|1|0|1";
        QTest::newRow("code by key") << "Code" << text << "YFGZ" << "" << true << "YFGZ|应发工资|1005|1|0|1";
        // Code keeps the caption exactly as typed and is not turned into the key 'Sum'; only the
        // Name is looked up. The row below shows that an unknown code leaves the old Name in
        // place.
        QTest::newRow("code by caption") << "Code" << text << "扣款合计" << "" << true << "扣款合计|扣款合计|1005|1|0|1";
        QTest::newRow("code other") << "Code" << text << "XYZ" << "" << true << "XYZ|基本工资|1005|1|0|1";
        // This text is valid as far as the cell's kind goes; the refusal comes from the table's
        // CHECK, so it covers the path where the database reports the error.
        QTest::newRow("refused by table") << "Code" << text << "坏" << "" << false << "JBGZ|基本工资|1005|1|0|1";
        // A column name cannot be bound like a value, so a key that is no plain field name has to
        // be refused. Reading the row afterwards also proves that the table still exists.
        QTest::newRow("bad field") << "Name; Drop Table GZ_ZTDetail" << text << "x" << "" << false
                                   << "JBGZ|基本工资|1005|1|0|1";
    }
    void itemCellWrites()
    {
        QFETCH(QString, key);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, entry);
        QFETCH(bool, ok);
        QFETCH(QString, row);
        db::Connection* c = open();
        if (!c)
            QSKIP("no test server");
        // Both tables are remade for every data row, so each case starts from the same item 1 and
        // the rows can run singly or in any order.
        QVERIFY(MakeDefinitions(*c));
        QVERIFY(MakeItems(*c));
        const CodeLookup codes = ReadCodeLookup(*c, 900);
        CellWrite w;
        w.table = QStringLiteral("GZ_ZTDetail");
        w.id = 1;
        w.key = key;
        w.caption = key;
        w.kind = CellKind(kind);
        w.text = text;
        w.entryCode = entry;
        // The list of choices depends on the column key; it is what lets a caption such as 右对齐 be
        // resolved to its number.
        w.list = ItemColumnList(key);
        // The old content shows that the output is always reset: it must come back empty when the
        // write fails, when another column is written and when the code is unknown.
        QString name = QStringLiteral("stale");
        const Result r = WriteItemCell(*c, w, codes, &name);
        QCOMPARE(r.ok, ok);
        if (!ok)
            QVERIFY(!r.reason.isEmpty());
        QCOMPARE(Rows(*c, QStringLiteral("Select Code, Name, Width, Alignment, TypeF, IsUse From GZ_ZTDetail Where ID=1")),
                 QStringList{row});
        // Only a successful write of a known code hands back a name. The expected one is the
        // second field of the row, so for "YFGZ|应发工资|1005|1|0|1" it is 应发工资.
        if (ok && key == QLatin1String("Code") && text != QLatin1String("XYZ"))
            QCOMPARE(name, row.section(u'|', 1, 1));
        else
            QCOMPARE(name, QString());
        // The other rows are never touched.
        QCOMPARE(Rows(*c, QStringLiteral("Select Code, Name From GZ_ZTDetail Where ID<>1 Order By ID")),
                 (QStringList{"SJ|实发", "Other|别的帐套"}));
    }

    // A row someone else deleted is no success; groups store truth values as 1/0.
    void missingRowAndGroupCells()
    {
        db::Connection* c = open();
        if (!c)
            QSKIP("no test server");
        QVERIFY(MakeItems(*c));
        CellWrite w;
        w.table = QStringLiteral("GZ_ZTDetail");
        w.id = 77;
        w.key = QStringLiteral("Name");
        w.text = QStringLiteral("x");
        // An Update that matches no row is no error in SQL, so the failure expected here cannot
        // come from the database refusing the statement.
        QVERIFY(!WriteItemCell(*c, w, CodeLookup{}));
        QVERIFY(Drop(*c, {QStringLiteral("GZ_ZTB")}));
        QVERIFY(Run(*c, QStringLiteral("Create Table GZ_ZTB (ID INTEGER, OrderNo INTEGER, Name VARCHAR(50), IsStop INTEGER, "
                                       "Rate FLOAT)")));
        QVERIFY(Run(*c, QStringLiteral("Insert Into GZ_ZTB Values (1, 1, 'A', 0, 0)")));
        // The same struct is used for all the following writes, so fields that are not set again
        // keep their last value; kind must change along with key.
        w.table = QStringLiteral("GZ_ZTB");
        w.id = 1;
        w.key = QStringLiteral("IsStop");
        w.kind = CellKind::Truth;
        w.text = QStringLiteral("True");
        QVERIFY(WriteGroupCell(*c, w));
        w.key = QStringLiteral("Rate");
        w.kind = CellKind::Number;
        // 0.125 is exact in binary, so it reads back as the same text from a FLOAT column on both
        // kinds. The refused text after it must leave this value in place.
        w.text = QStringLiteral("0.125");
        QVERIFY(WriteGroupCell(*c, w));
        w.text = QStringLiteral("一半");
        QVERIFY(!WriteGroupCell(*c, w));
        w.key = QStringLiteral("Name");
        w.kind = CellKind::Text;
        w.text = QStringLiteral("It's");
        QVERIFY(WriteGroupCell(*c, w));
        QCOMPARE(Rows(*c, QStringLiteral("Select Name, IsStop, Rate From GZ_ZTB")), QStringList{"It's|1|0.125"});
        // Code and Name are written together, and a null QString is stored as empty text: the row
        // reads "A'2|" and not "A'2|<null>".
        QVERIFY(WriteItemCodeName(*c, QStringLiteral("GZ_ZTDetail"), 2, QStringLiteral("A'2"), QString()));
        QCOMPARE(Rows(*c, QStringLiteral("Select Code, Name From GZ_ZTDetail Where ID=2")), QStringList{"A'2|"});
    }

    // A tree group goes with its items; the root and a group with
    // sub-groups stay.
    void treeGroupDelete()
    {
        db::Connection* c = open();
        if (!c)
            QSKIP("no test server");
        QVERIFY(Drop(*c, {QStringLiteral("AreaGroup"), QStringLiteral("AreaCity")}));
        QVERIFY(Run(*c, QStringLiteral("Create Table AreaGroup (ID INTEGER, ParentID INTEGER, OrderNo INTEGER, Code VARCHAR(20), "
                                       "Name VARCHAR(50))")));
        // Group 1 is the root with 2 and 4 below it, and 3 lies under 2. Group 4 is thus the one
        // below the root that has items and no sub-groups.
        QVERIFY(Run(*c, QStringLiteral("Insert Into AreaGroup Values (1, 0, 1, 'CN', '中国'), (2, 1, 1, '32', '江苏'), "
                                       "(3, 2, 1, '3201', '南京'), (4, 1, 2, '11', '北京')")));
        QVERIFY(Run(*c, QStringLiteral("Create Table AreaCity (ID INTEGER, ObjID INTEGER, OrderNo INTEGER, City VARCHAR(50))")));
        QVERIFY(Run(*c, QStringLiteral("Insert Into AreaCity Values (1, 4, 1, '朝阳'), (2, 4, 2, '海淀'), (3, 3, 1, '玄武')")));
        // Starts at -1 so that a count which was never written cannot be taken for a result.
        int items = -1;
        // The root has sub-groups too, so either refusal would fit; the message compared here
        // fixes that the root is tested first.
        const Result root = DeleteGroupWithItems(*c, QStringLiteral("AreaGroup"), QStringLiteral("AreaCity"), 1);
        QCOMPARE(root.reason, QStringLiteral("根目录不能删除！"));
        const Result parent = DeleteGroupWithItems(*c, QStringLiteral("AreaGroup"), QStringLiteral("AreaCity"), 2);
        QCOMPARE(parent.reason, QStringLiteral("不能删除此目录,请先删除该目录的子目录!"));
        QVERIFY(CountGroupItems(*c, QStringLiteral("AreaGroup"), QStringLiteral("AreaCity"), 4, &items));
        QCOMPARE(items, 2);
        QVERIFY(DeleteGroupWithItems(*c, QStringLiteral("AreaGroup"), QStringLiteral("AreaCity"), 4));
        QCOMPARE(Rows(*c, QStringLiteral("Select ID From AreaGroup Order By ID")), (QStringList{"1", "2", "3"}));
        QCOMPARE(Rows(*c, QStringLiteral("Select City From AreaCity")), QStringList{"玄武"});
        // The group is already gone, so a second delete must report failure instead of passing as
        // done.
        QVERIFY(!DeleteGroupWithItems(*c, QStringLiteral("AreaGroup"), QStringLiteral("AreaCity"), 4));
    }

    // Occupied rows and protected payroll codes refuse the whole delete.
    void deleteChecks_data()
    {
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("payroll");
        QTest::addColumn<QString>("refusal");
        const QString occupied = QStringLiteral("该手牌已处于占用状态，无法删除！");
        // An empty refusal means the delete may go ahead. In the refusing cases the cause lies in
        // the second row, which is why selecting row 1 alone must be accepted in each case.
        QTest::newRow("free") << QStringList{"0", "0"} << QStringList{"A", "B"} << true << "";
        QTest::newRow("one booked") << QStringList{"0", "2"} << QStringList{"A", "B"} << false << occupied;
        // Protected codes are matched without regard to case, but the message quotes the code as
        // it stands in the grid, along with the name of that row, 名称2.
        QTest::newRow("Sum any case") << QStringList{"0", "0"} << QStringList{"A", "sUm"} << true
                                      << ProtectedPayrollCodeMessage(QStringLiteral("sUm"), QStringLiteral("名称2"));
        QTest::newRow("Sum not payroll") << QStringList{"0", "0"} << QStringList{"A", "Sum"} << false << "";
        QTest::newRow("EmpCode not protected") << QStringList{"0", "0"} << QStringList{"EmpCode", "EmpName"} << true << "";
    }
    void deleteChecks()
    {
        QFETCH_GLOBAL(int, kind);
        // The check reads only the grid, so running it for the server kind as well would repeat
        // the same work.
        if (kind != db::KindFile)
            QSKIP("no database involved");
        QFETCH(QStringList, states);
        QFETCH(QStringList, codes);
        QFETCH(bool, payroll);
        QFETCH(QString, refusal);
        grid::GridModel g;
        g.SetCols(4);
        g.SetRows(1 + int(states.size()));
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        // Column 0 is the fixed one and has no key. The other keys are those of the item columns,
        // while the headings are only texts in row 0.
        const char* keys[] = {"", "Code", "Name", "State"};
        const char* heads[] = {"", "编号", "手牌名称", "状态"};
        for (int c = 0; c < 4; ++c) {
            g.SetColKey(c, QLatin1String(keys[c]));
            g.SetTextMatrix(0, c, QString::fromUtf8(heads[c]));
        }
        for (int i = 0; i < states.size(); ++i) {
            // Row 0 holds the headings, so entry i of the lists goes to grid row i + 1; the row
            // numbers passed to the check below are grid rows.
            g.SetTextMatrix(i + 1, 1, codes[i]);
            g.SetTextMatrix(i + 1, 2, QStringLiteral("名称%1").arg(i + 1));
            g.SetTextMatrix(i + 1, 3, states[i]);
        }
        QCOMPARE(ItemDeleteRefusal(g, {1, 2}, payroll), refusal);
        // Only the selected rows count.
        QCOMPARE(ItemDeleteRefusal(g, {1}, payroll), QString());
    }

    void autoFill()
    {
        db::Connection* c = open();
        if (!c)
            QSKIP("no test server");
        QVERIFY(MakeDefinitions(*c));
        QVERIFY(MakeItems(*c));
        int added = 0;
        // One connection is passed for both parameters, since the definitions and the items lie in
        // the same scratch database here.
        QVERIFY(AutoFillPayrollItems(*c, *c, QStringLiteral("GZ_ZTDetail"), 1, 900, &added));
        QCOMPARE(added, 6);
        // Set 1 lost its old items 1 and 2, set 2 kept item 3, and the new identifiers go on from
        // 4. EmpCode and Signer count as text: Alignment 1, empty Format, DataType 0. The rest
        // become amounts with 7, 0.00 and 5, including 'empcode', because the text columns are
        // matched by exact case.
        const QStringList filled{
            "3|2|1|Other|别的帐套|1005|1|<null>|0",
            "4|1|1|EmpCode|员工编号|1005|1||0",
            "5|1|2|empcode|小写编号|1005|7|0.00|5",
            "6|1|3|YFGZ|应发工资|1005|7|0.00|5",
            "7|1|4||无键|1005|7|0.00|5",
            "8|1|5|Signer||1005|1||0",
            "9|1|6|Sum|扣款合计|1005|7|0.00|5",
        };
        QCOMPARE(Rows(*c, kItems), filled);
        // A second run gives the same items under new identifiers; edits are lost.
        QVERIFY(Run(*c, QStringLiteral("Update GZ_ZTDetail Set Name='改过' Where ID=6")));
        QVERIFY(AutoFillPayrollItems(*c, *c, QStringLiteral("GZ_ZTDetail"), 1, 900, &added));
        // ID is left out because the refill gives new ones. Sorted by OrderNo, YFGZ is the third
        // item, and its caption from the definitions has replaced the edited name.
        QStringList again = Rows(*c, QStringLiteral("Select ObjID, OrderNo, Code, Name, DataType From GZ_ZTDetail "
                                                      "Where ObjID=1 Order By OrderNo"));
        QCOMPARE(again.size(), 6);
        QCOMPARE(again[2], QStringLiteral("1|3|YFGZ|应发工资|5"));

        // No account set, no columns, a column the table refuses: nothing changes.
        const QStringList before = Rows(*c, kItems);
        QVERIFY(!AutoFillPayrollItems(*c, *c, QStringLiteral("GZ_ZTDetail"), 0, 900));
        QVERIFY(!AutoFillPayrollItems(*c, *c, QStringLiteral("GZ_ZTDetail"), 1, 901));
        // The refused column has the highest OrderNo, 7, after six acceptable ones. Keeping the
        // items whole therefore means undoing the removal of the old items and any inserts already
        // made.
        QVERIFY(Run(*c, QStringLiteral("Insert Into GridDisp Values (7, 900, 7, '坏', '坏列')")));
        const Result r = AutoFillPayrollItems(*c, *c, QStringLiteral("GZ_ZTDetail"), 1, 900, &added);
        QVERIFY(!r);
        QVERIFY2(r.reason.contains(QStringLiteral("坏")), qPrintable(r.reason));
        // added still held 6 from the run before, so 0 shows that it is reset on failure too.
        QCOMPARE(added, 0);
        QCOMPARE(Rows(*c, kItems), before);
        // A transaction left open would still show the right rows on this connection, so the
        // comparison above cannot reveal it.
        QVERIFY(!c->InTransaction());
    }

    void textColumnsAndProtectedCodes()
    {
        QFETCH_GLOBAL(int, kind);
        if (kind != db::KindFile)
            QSKIP("no database involved");
        // The two tests treat case differently: 'EmpCode' is a text column and 'empcode' is not,
        // whereas 'gzdate', 'SUM' and 'sj' are all protected. The sets also overlap only in part,
        // as EmpMan is in both but EmpCode is not protected. The key is passed as the message so a
        // failure names it.
        for (const char* k : {"ID", "GZDate", "EmpCode", "EmpMan", "IDCard", "HeadShip", "TechPost", "Department", "Func",
                              "GZBankNumber", "Signer"})
            QVERIFY2(IsPayrollTextColumn(QLatin1String(k)), k);
        for (const char* k : {"empcode", "YFGZ", "EmpName", ""})
            QVERIFY2(!IsPayrollTextColumn(QLatin1String(k)), k);
        for (const char* k : {"ID", "ZTID", "gzdate", "GZYear", "GZMonth", "QQDays", "HSTXDays", "GZDays", "CQDays",
                              "CurMonQJDays", "CurMonTXDays", "EmpID", "EmpMan", "YFGZ", "SUM", "sj"})
            QVERIFY2(IsProtectedPayrollCode(QLatin1String(k)), k);
        for (const char* k : {"EmpCode", "EmpName", "JBGZ", ""})
            QVERIFY2(!IsProtectedPayrollCode(QLatin1String(k)), k);
    }
};

// No widgets are used, so a QCoreApplication is enough. It is declared before the test object and
// thus outlives the scratch database held in it. The exit code is nonzero when a test fails.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstTypeSetExEngine t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_typesetex_engine.moc"

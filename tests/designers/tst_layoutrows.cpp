// The layout rows engine on a copy of the shipped system database: fields
// placed, replaced and removed with the operator's text bound, layout rows
// inserted and deleted, group variants made and deleted whole or not at all,
// the confirm check, the columns an older database is given.
#include "TestSupport.h"
#include "core/SysDb.h"
#include "designers/LayoutRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include <QTemporaryDir>
#include <QTest>

using namespace layout;

namespace {

// Hands out the connection behind gDbSys, which init() opens through OpenDbSys and cleanup()
// closes through CloseSysDbs. The pointer is dereferenced without a check, so the helpers below
// can be called only between those two. olderDatabaseGetsTheColumns works on a connection of its
// own instead.
db::Connection& sys() { return *gDbSys(); }

QString scalar(const QString& sql, const QVariantList& params = {})
{
    db::RecordsetPtr rs = sys().OpenRecordset(sql, params);
    if (!rs)
        return QStringLiteral("<error: ") + sys().LastError() + QLatin1Char('>');
    if (rs->Eof())
        return QStringLiteral("<none>");
    return rs->Text(rs->FieldName(0));
}

// The markers of scalar() are not numbers and turn into 0 here. Where a failed statement must be
// told from a count of zero, call scalar() itself.
int count(const QString& sql, const QVariantList& params = {}) { return scalar(sql, params).toInt(); }

// A table entry of its own (list row ID = GridType) with a GridList row and
// three column definitions.
void addTable(long id, int cols = 6, int rows = 5)
{
    // One number serves as ID and GridType, and ParentID 0 makes the entry a base rather than a
    // variant. The parameters are bound rows first, then cols, the reverse of the argument order:
    // addTable(8806, 8, 7) stores Cols 8 and Rows 7. A QVERIFY that fails in here returns from
    // this helper only, while the calling test runs on.
    QVERIFY(sys().Execute(QStringLiteral("Insert Into DBTblList (ID, ParentID, GridType, SoftID, Name, Caption, tblName, Rows, Cols) "
                                         "Values (?, 0, ?, 0, ?, ?, 'Cust_Test', ?, ?)"),
                          {qlonglong(id), qlonglong(id), QStringLiteral("表%1").arg(id), QStringLiteral("资料%1").arg(id), rows, cols}));
    // MakeVariant needs this row: variantIsWholeOrNothing deletes it and expects the call to fail.
    QVERIFY(sys().Execute(QStringLiteral("Insert Into GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) "
                                         "Values (?, 0, 1, 300, 0, 'Cust_Test', ?)"),
                          {qlonglong(id), QStringLiteral("表格%1").arg(id)}));
    // The three keys are the 3 that the variant tests count in GridDisp, so a key added here
    // changes those expected numbers too.
    const QStringList keys{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Tel")};
    for (int i = 0; i < keys.size(); ++i)
        QVERIFY(sys().Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Caption, Width, DataType, IsHidden) "
                                             "Values (?, ?, ?, ?, 1000, 8, 0)"),
                              {qlonglong(id), i + 1, keys[i], keys[i] + QStringLiteral("名")}));
}

// Places one field and returns the id of its row. A cellID of 0 asks for a new row, any other
// value names the row to be replaced. On a refusal the reason is logged and -1 returned, which is
// why callers test for an id above 0.
long placeAt(const LayoutTables& t, long objID, int row, int col, const QString& code, const QString& name, long cellID = 0)
{
    long id = 0;
    const Result r = PlaceField(sys(), t, objID, cellID, row, col, {1, code, name}, &id);
    if (!r)
        qWarning("%s", qPrintable(r.reason));
    return r ? id : -1;
}

// Gives the (row, column) pairs in the order ReadFieldRows delivers them. Callers use first() and
// last(), so they count on that order running from the top layout row down.
QList<QPair<int, int>> placesOf(const LayoutTables& t, long objID)
{
    QList<FieldRow> rows;
    ReadFieldRows(sys(), t, objID, &rows);
    QList<QPair<int, int>> out;
    for (const FieldRow& f : rows)
        out << qMakePair(f.Row, f.Col);
    return out;
}

} // namespace

// QTest runs init() and cleanup() around each test function, and around each data row of one, so
// m_folder is made anew every time and rows added by one test are not there for the next. Table
// ids from 8801 up can therefore be picked per test without clearing them afterwards.
class TstLayoutRows : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    void init()
    {
        // The folder comes first because the system database is opened afterwards and has to find
        // its files. EnsureLayoutColumns comes last since it needs the open connection. If one of
        // the checks fails, QTest does not run the test function itself.
        m_folder = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        QVERIFY(EnsureLayoutColumns(sys()));
    }
    void cleanup()
    {
        // The connections are closed before the folder goes, as some platforms refuse to delete a
        // file that is still open.
        CloseSysDbs();
        m_folder.reset();
    }

    // Operator text reaches the rows as typed: quotes and statement
    // fragments are values, never part of the statement.
    void hostileTextIsStoredAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophe") << QStringLiteral("O'Brien的电话");
        // Pasted into a Values list, this text would end the literal and the list, run the Delete
        // and turn the rest into a comment. The row count at the end of the test would then not be
        // the old count plus one.
        QTest::newRow("closing quote and statement") << QStringLiteral("x'); Delete From DBTblField; --");
        QTest::newRow("double quotes and brackets") << QStringLiteral("\"[名称]\" ''");
        // Percent and underscore are wildcards in a Like pattern; here they have to come back as
        // plain characters.
        QTest::newRow("percent and underscore") << QStringLiteral("100%_折扣");
    }
    void hostileTextIsStoredAsTyped()
    {
        QFETCH(QString, text);
        addTable(8801);
        const int before = count(QStringLiteral("Select Count(*) From DBTblField"));
        const long id = placeAt(LayoutTables::Tables(), 8801, 1, 2, text, text);
        QVERIFY(id > 0);
        QCOMPARE(scalar(QStringLiteral("Select Title From DBTblField Where ID=?"), {qlonglong(id)}), text);
        QCOMPARE(scalar(QStringLiteral("Select Code From DBTblField Where ID=?"), {qlonglong(id)}), text);
        // Field is "@" plus the caption, not plus the code. Here both are the same text;
        // placeReplaceAndRemark tells them apart, where code Name with caption 名称 gives @名称.
        QCOMPARE(scalar(QStringLiteral("Select Field From DBTblField Where ID=?"), {qlonglong(id)}), QLatin1Char('@') + text);
        const QString title = text + QStringLiteral(" 改");
        QVERIFY(SetFieldTitle(sys(), LayoutTables::Tables(), id, title));
        QCOMPARE(scalar(QStringLiteral("Select Title From DBTblField Where ID=?"), {qlonglong(id)}), title);
        // Exactly one row more: the placing added one, the new title was written into that same
        // row, and no statement hidden in the text removed any.
        QCOMPARE(count(QStringLiteral("Select Count(*) From DBTblField")), before + 1);
    }

    // Placing, replacing in place and the remark line, in both modes.
    void placeReplaceAndRemark()
    {
        addTable(8802);
        const LayoutTables t = LayoutTables::Tables();
        const long first = placeAt(t, 8802, 1, 2, QStringLiteral("Code"), QStringLiteral("编号"));
        QCOMPARE(QString::number(first), QString::number(long(scalar(QStringLiteral("Select Max(ID) From DBTblField")).toLong())));
        // Properties set on the row survive a replacement; the title is the new caption.
        QVERIFY(sys().Execute(QStringLiteral("Update DBTblField Set Style=3, RowCount=2, NotNull=1 Where ID=?"), {qlonglong(first)}));
        // Passing the old id as the cell makes this an update of that row, so the same id comes
        // back. Code, Title and Field change, while Style 3, RowCount 2 and NotNull 1 from the
        // update above stay: Name|名称|@名称|3|2|1.
        QCOMPARE(placeAt(t, 8802, 1, 2, QStringLiteral("Name"), QStringLiteral("名称"), first), first);
        QCOMPARE(scalar(QStringLiteral("Select Code || '|' || Title || '|' || Field || '|' || Style || '|' || RowCount || '|' || NotNull "
                                       "From DBTblField Where ID=?"),
                        {qlonglong(first)}),
                 QStringLiteral("Name|名称|@名称|3|2|1"));
        // A cell identifier whose row has gone gets a new row.
        QVERIFY(RemoveField(sys(), t, first));
        const long again = placeAt(t, 8802, 1, 2, QStringLiteral("Code"), QStringLiteral("编号"), first);
        QVERIFY(again > 0);
        QCOMPARE(count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=8802")), 1);
        // The remark line takes the place whole and always gets a new row.
        long remark = 0;
        // The first call replaces the field at row 1, column 2 with a remark line at row 12,
        // column 4. The second replaces that one with a remark line back at row 1, column 2. Each
        // time the old id goes in as the cell and a new one comes out through the pointer.
        QVERIFY(PlaceField(sys(), t, 8802, again, 12, 4, {-1, {}, RemarkText()}, &remark));
        QVERIFY(PlaceField(sys(), t, 8802, remark, 1, 2, {-1, {}, RemarkText()}, &remark));
        QVERIFY(remark != again);
        QCOMPARE(count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=8802 And Row=1 And Col=2")), 1);
        QCOMPARE(scalar(QStringLiteral("Select Code || '|' || Style || '|' || Field From DBTblField Where ID=?"), {qlonglong(remark)}),
                 QStringLiteral("rem_ark12|8|@备注说明行"));
        // The code is the prefix followed by row and column without a separator: 12 and 4 give
        // rem_ark124, and the line at row 1, column 2 carries rem_ark12.
        QCOMPARE(RemarkCode(12, 4), QStringLiteral("rem_ark124"));
        // Only control columns take fields.
        long id = 0;
        // Columns go in pairs, a label column followed by its control column: 1 and 2, 3 and 4,
        // and so on. Column 3 is a label column, so the field is refused.
        QVERIFY(!PlaceField(sys(), t, 8802, 0, 1, 3, {1, QStringLiteral("Code"), QStringLiteral("编号")}, &id));

        // Bill-type mode writes OrderType too.
        const long bill = placeAt(LayoutTables::Bills(), 1, 9, 2, QStringLiteral("Remark"), QStringLiteral("备注"));
        QVERIFY(bill > 0);
        // The one object number passed in lands in all three columns, ObjID, GridType and
        // OrderType.
        QCOMPARE(scalar(QStringLiteral("Select ObjID || ',' || GridType || ',' || OrderType From OrderField Where ID=?"), {qlonglong(bill)}),
                 QStringLiteral("1,1,1"));
    }

    void tablesOutsideTheModesAreRefused()
    {
        // The list table is a real one but the field table belongs to neither Tables() nor
        // Bills(). Table names cannot be bound as parameters, so placing, deleting and inserting
        // each have to refuse the pair before building a statement.
        LayoutTables t;
        t.list = QStringLiteral("DBTblList");
        t.field = QStringLiteral("GridDisp");
        long id = 0;
        QVERIFY(!PlaceField(sys(), t, 1, 0, 1, 2, {1, QStringLiteral("x"), QStringLiteral("x")}, &id));
        QVERIFY(!DeleteLayoutRows(sys(), t, 1, {1}));
        QVERIFY(!InsertLayoutRow(sys(), t, 1, 1));
    }

    // Insert above a row moves it and the rows below; deleting rows 2 and 4
    // moves 3 and 5 up to 2 and 3; another layout is never touched.
    void insertAndDeleteLayoutRows()
    {
        // Both layouts get fields at the same places, so a statement that forgot the layout in its
        // condition would show up in 8804.
        addTable(8803);
        addTable(8804);
        const LayoutTables t = LayoutTables::Tables();
        for (int r = 1; r <= 5; ++r) {
            QVERIFY(placeAt(t, 8803, r, 2, QStringLiteral("F%1").arg(r), QStringLiteral("字段%1").arg(r)) > 0);
            QVERIFY(placeAt(t, 8804, r, 2, QStringLiteral("G%1").arg(r), QStringLiteral("其他%1").arg(r)) > 0);
        }
        // Row 5 is emptied: F5 moves from 5 to 6, and F4 above it stays at 4.
        QVERIFY(InsertLayoutRow(sys(), t, 8803, 5));
        QCOMPARE(scalar(QStringLiteral("Select Row From DBTblField Where ObjID=8803 And Code='F5'")), QStringLiteral("6"));
        QCOMPARE(scalar(QStringLiteral("Select Row From DBTblField Where ObjID=8803 And Code='F4'")), QStringLiteral("4"));
        // The numbers mean rows as they stand before the call, whatever order they are given in.
        // F1 to F4 are at 1 to 4 and F5 at 6. Without rows 2 and 4, F3 has one deleted row above
        // it and goes to 2, F5 has two and goes from 6 to 4.
        QVERIFY(DeleteLayoutRows(sys(), t, 8803, {4, 2}));
        QStringList codes;
        db::RecordsetPtr rs = sys().OpenRecordset(QStringLiteral("Select Code, Row From DBTblField Where ObjID=8803 Order By Row"));
        for (; rs && !rs->Eof(); rs->MoveNext())
            codes << rs->Text(QStringLiteral("Code")) + QLatin1Char('@') + rs->Text(QStringLiteral("Row"));
        QCOMPARE(codes, (QStringList{QStringLiteral("F1@1"), QStringLiteral("F3@2"), QStringLiteral("F5@4")}));
        QCOMPARE(placesOf(t, 8804).size(), 5);
        QCOMPARE(placesOf(t, 8804).last(), qMakePair(5, 2));
        // The field of a pair, named by its label column or its control column.
        QVERIFY(DeleteFieldAt(sys(), t, 8804, 1, 1));
        // Column 1 in the line above names the field in control column 2 of row 1, while this call
        // names its control column directly. The fields below do not move up: the first one left
        // is still at row 3.
        QVERIFY(DeleteFieldAt(sys(), t, 8804, 2, 2));
        QCOMPARE(placesOf(t, 8804).first(), qMakePair(3, 2));
    }

    // A failing delete inside the run leaves every row as it was.
    void deletingRowsIsWholeOrNothing()
    {
        addTable(8805);
        const LayoutTables t = LayoutTables::Tables();
        for (int r = 1; r <= 3; ++r)
            QVERIFY(placeAt(t, 8805, r, 2, QStringLiteral("F%1").arg(r), QStringLiteral("字段%1").arg(r)) > 0);
        // The trigger refuses the move of row 3, after row 2 was already deleted.
        QVERIFY(sys().Execute(QStringLiteral("Create Trigger refuse_move Before Update On DBTblField When Old.Code='F3' "
                                             "Begin Select Raise(Abort, 'refused'); End")));
        QVERIFY(!DeleteLayoutRows(sys(), t, 8805, {2}));
        // Raise(Abort) undoes only the statement that fired the trigger, not the earlier delete of
        // F2. That F2 is back, making three, shows that the engine rolled back the whole run.
        QCOMPARE(placesOf(t, 8805).size(), 3);
        QCOMPARE(scalar(QStringLiteral("Select Row From DBTblField Where ObjID=8805 And Code='F3'")), QStringLiteral("3"));
    }

    void confirmCheckFindings()
    {
        // Each cell is row, column, field and id. The list holds an ID field, one field used twice
        // and three remark lines, and only the first two of these may be reported.
        const QList<PlacedCell> cells{{1, 2, QStringLiteral("@名称"), 11},      {1, 4, RemarkField(), 12},
                                      {2, 2, RemarkField(), 13},               {2, 4, QStringLiteral("@ID"), 14},
                                      {3, 4, QStringLiteral("@名称"), 15},      {3, 6, RemarkField(), 16}};
        const QList<SameFinding> found = FindSame(cells);
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].kind, SameFinding::IdField);
        QCOMPARE(found[0].cell.id, 14L);
        QCOMPARE(found[0].Message(), QStringLiteral("ID不能放在设计录入界面！"));
        QCOMPARE(found[1].kind, SameFinding::Repeated);
        // The finding carries the later cell, id 15, while the message names the earlier place
        // first: row 1, column 2, then row 3, column 4.
        QCOMPARE(found[1].cell.id, 15L);
        QCOMPARE(found[1].Message(), QStringLiteral("@名称 在第[1行，第2列]和第[3行，第4列]已经有该字段 重复选择使用了！"));
        QVERIFY(FindSame({{1, 2, RemarkField(), 1}, {1, 4, RemarkField(), 2}, {2, 2, RemarkField(), 3}}).isEmpty());
    }

    // The identifier of a new variant: the parent padded to four digits,
    // then a serial from the number of variants + 1, skipping taken ones.
    void variantIdentifiers_data()
    {
        QTest::addColumn<long>("parent");
        QTest::addColumn<QList<long>>("existing"); // variants already there
        QTest::addColumn<long>("expected");
        QTest::newRow("first of 7001") << 7001L << QList<long>{} << 700101L;
        QTest::newRow("second of 7001") << 7001L << QList<long>{700101} << 700102L;
        // One variant is left, so the serial starts at 1 + 1 = 2. 700102 is taken, which leads to
        // 700103; the gap at 700101 is not filled.
        QTest::newRow("01 deleted, 02 left") << 7001L << QList<long>{700102} << 700103L;
        // The padding goes on the right: 82 becomes 8200, and serial 01 makes 820001.
        QTest::newRow("two digits") << 82L << QList<long>{} << 820001L;
        // The 99 variants 910001 to 910099 lead to serial 100, which takes three digits after 9100
        // and gives 9100100.
        QTest::newRow("serial 100") << 91L << [] {
            QList<long> l;
            for (long i = 1; i <= 99; ++i)
                l << 910000 + i;
            return l;
        }() << 9100100L;
    }
    void variantIdentifiers()
    {
        QFETCH(long, parent);
        QFETCH(QList<long>, existing);
        QFETCH(long, expected);
        for (long v : existing)
            QVERIFY(sys().Execute(QStringLiteral("Insert Into DBTblList (ID, ParentID, GridType, SoftID) Values (?, ?, ?, 0)"),
                                  {qlonglong(v), qlonglong(parent), qlonglong(v)}));
        long id = 0;
        QVERIFY(NextVariantID(sys(), LayoutTables::Tables(), parent, &id));
        QCOMPARE(id, expected);
    }

    void variantOfALongParentIsRefused()
    {
        // Five digits do not fit the four-digit prefix. The id starts at 7 so that the 0 checked
        // below can only come from the refused call.
        long id = 7;
        QVERIFY(!NextVariantID(sys(), LayoutTables::Tables(), 12345, &id));
        QCOMPARE(id, 0L);
    }

    void variantCopiesItsParent()
    {
        addTable(8806, 8, 7);
        long n = 0;
        QVERIFY(MakeVariant(sys(), LayoutTables::Tables(), 8806, &n));
        QCOMPARE(n, 880601L);
        // ID and GridType take the new number and ParentID names the base, while caption and size
        // are copied from it.
        QCOMPARE(scalar(QStringLiteral("Select ID || ',' || GridType || ',' || ParentID || ',' || Caption || ',' || Cols || ',' || Rows "
                                       "From DBTblList Where ID=?"),
                        {qlonglong(n)}),
                 QStringLiteral("880601,880601,8806,资料8806,8,7"));
        QCOMPARE(scalar(QStringLiteral("Select ChineseName From GridList Where GridType=?"), {qlonglong(n)}), QStringLiteral("表格8806"));
        QCOMPARE(count(QStringLiteral("Select Count(*) From GridDisp Where GridType=?"), {qlonglong(n)}), 3);
        QCOMPARE(count(QStringLiteral("Select Count(*) From GridDisp Where GridType=8806")), 3);
        QCOMPARE(count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=?"), {qlonglong(n)}), 0);
        // The parent keeps its own rows.
        QCOMPARE(count(QStringLiteral("Select Count(*) From DBTblList Where ID=8806 And ParentID=0")), 1);
    }

    // A variant is made with all its copies or not at all.
    void variantIsWholeOrNothing_data()
    {
        QTest::addColumn<QString>("breakIt");
        QTest::newRow("no GridList row") << QStringLiteral("Delete From GridList Where GridType=8807");
        QTest::newRow("no list row") << QStringLiteral("Delete From DBTblList Where ID=8807");
        // 880701 is the number the first variant of 8807 gets, so the trigger lets other columns
        // in and stops just this copy.
        QTest::newRow("column copy refused")
            << QStringLiteral("Create Trigger refuse_disp Before Insert On GridDisp When New.GridType=880701 "
                              "Begin Select Raise(Abort, 'refused'); End");
    }
    void variantIsWholeOrNothing()
    {
        QFETCH(QString, breakIt);
        addTable(8807);
        QVERIFY(sys().Execute(breakIt));
        // Starts away from 0 so that the check below proves that the failed call reset it.
        long n = 5;
        QVERIFY(!MakeVariant(sys(), LayoutTables::Tables(), 8807, &n));
        QCOMPARE(n, 0L);
        // Whichever step failed, none of the three tables may keep a row under the variant's
        // number.
        for (const char* table : {"GridList", "DBTblList", "GridDisp"})
            QCOMPARE(count(QStringLiteral("Select Count(*) From %1 Where GridType=880701").arg(QLatin1String(table))), 0);
    }

    void deletingVariantsNeverTakesTheBase()
    {
        addTable(8808);
        addTable(8809);
        const LayoutTables t = LayoutTables::Tables();
        long a = 0, b = 0, other = 0;
        QVERIFY(MakeVariant(sys(), t, 8808, &a));
        QVERIFY(MakeVariant(sys(), t, 8808, &b));
        QVERIFY(MakeVariant(sys(), t, 8809, &other));
        // Gives variant a a row in DBTblField, so that the last count in the loop below has
        // something to prove.
        QVERIFY(placeAt(t, a, 1, 2, QStringLiteral("Code"), QStringLiteral("编号")) > 0);
        // The base among the ids, or a variant of another layout: nothing goes.
        QVERIFY(!DeleteVariants(sys(), t, 8808, {a, 8808}));
        // b alone could be deleted, but the other id belongs to 8809, and one foreign id refuses
        // the whole call. The count of 4 below is the base, a, b and the variant of 8809.
        QVERIFY(!DeleteVariants(sys(), t, 8808, {b, other}));
        QCOMPARE(count(QStringLiteral("Select Count(*) From DBTblList Where ID In (8808, ?, ?, ?)"),
                       {qlonglong(a), qlonglong(b), qlonglong(other)}),
                 4);
        QVERIFY(DeleteVariants(sys(), t, 8808, {a, b}));
        for (long v : {a, b}) {
            QCOMPARE(count(QStringLiteral("Select Count(*) From DBTblList Where ID=?"), {qlonglong(v)}), 0);
            QCOMPARE(count(QStringLiteral("Select Count(*) From GridList Where GridType=?"), {qlonglong(v)}), 0);
            QCOMPARE(count(QStringLiteral("Select Count(*) From GridDisp Where GridType=?"), {qlonglong(v)}), 0);
            QCOMPARE(count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=?"), {qlonglong(v)}), 0);
        }
        QCOMPARE(count(QStringLiteral("Select Count(*) From GridDisp Where GridType=8808")), 3);
        QCOMPARE(count(QStringLiteral("Select Count(*) From GridList Where GridType=8808")), 1);
    }

    // The list of the designer: group mode lists the group's type and its
    // variants from every product; product 117 only the entry 7001.
    void listRowsOfTheModes()
    {
        addTable(8810);
        long v = 0;
        QVERIFY(MakeVariant(sys(), LayoutTables::Tables(), 8810, &v));
        // Moves the variant to another product, so that group mode has to list it across products
        // and the last read below can find it by its product alone.
        QVERIFY(sys().Execute(QStringLiteral("Update DBTblList Set SoftID=44 Where ID=?"), {qlonglong(v)}));
        QList<ListRow> rows;
        QVERIFY(ReadListRows(sys(), LayoutTables::Tables(), 0, 8810, 0, &rows));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].ID, 8810L);
        QCOMPARE(rows[1].ParentID, 8810L);
        QVERIFY(ReadListRows(sys(), LayoutTables::Tables(), 0, 0, 117, &rows));
        for (const ListRow& r : rows)
            QCOMPARE(r.ID, 7001L);
        // The same list is passed to each read and holds one row now, so a read replaces what was
        // there rather than adding to it. The row is the variant, with the 6 columns copied from
        // its base.
        QVERIFY(ReadListRows(sys(), LayoutTables::Tables(), 44, 0, 0, &rows));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].Cols, 6);
    }

    // An older system database gets the layout and report columns it lacks.
    void olderDatabaseGetsTheColumns()
    {
        // Declared before the connection, so the folder is destroyed after it and the file is no
        // longer in use by then.
        QTemporaryDir dir;
        db::Connection c;
        c.SetKind(db::KindFile);
        const QString file = dir.filePath(QStringLiteral("old.sys"));
        // CreateDatabase returns an error text, and an empty one means success.
        QCOMPARE(c.CreateDatabase(file, {}), QString());
        c.SetSource(file);
        QVERIFY(c.Open());
        QVERIFY(c.Execute(QStringLiteral("Create Table OrderDftRpt (ID INTEGER, ObjID INTEGER, OrderNo INTEGER, FileName VARCHAR(255))")));
        QVERIFY(c.Execute(QStringLiteral("Create Table OrderList (ID INTEGER, ParentID INTEGER, Name VARCHAR(100))")));
        QVERIFY(c.Execute(QStringLiteral("Create Table DBTblField (ID INTEGER, ObjID INTEGER, Row INTEGER, Col INTEGER)")));
        // A row present before the columns are added shows what existing rows get: IsSys has to
        // read as False and not as Null.
        QVERIFY(c.Execute(QStringLiteral("Insert Into OrderDftRpt (ID, ObjID, OrderNo, FileName) Values (1, 1, 1, 'a')")));
        QVERIFY(EnsureLayoutColumns(c));
        // The second call finds the columns in place and must still succeed, since adding a column
        // that exists is an error in SQL.
        QVERIFY(EnsureLayoutColumns(c));
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select IsSys From OrderDftRpt"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Text(QStringLiteral("IsSys")), QStringLiteral("False"));
        rs.reset();
        // Selecting a column that does not exist fails to open and gives a null recordset, so
        // opening is check enough. The column name is the message, which tells which one of the
        // loop is lacking.
        for (const char* col : {"Rows", "Cols", "RowHeight", "ColWidth", "lblWidth", "SpaceColWidth", "SpaceRowHeight", "AutoCode",
                                "PreCode", "Format", "BusinessType", "OrderCaption"})
            QVERIFY2(c.OpenRecordset(QStringLiteral("Select %1 From OrderList").arg(QLatin1String(col))), col);
        for (const char* col : {"IsMultiLine", "CmbStyle", "IsLocked", "NotNull", "DataFormat", "DataType"})
            QVERIFY2(c.OpenRecordset(QStringLiteral("Select %1 From DBTblField").arg(QLatin1String(col))), col);
        c.Close();
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstLayoutRows)
#include "tst_layoutrows.moc"

// The detail-tab settings and the bill print styles without a window, on
// both kinds: how a shown flag reads, which tab-list columns may be edited,
// captions with quotes and statement text saved as typed, a save refused
// midway leaving every row as it was; the bill-type list of an area, its
// cell writes, the style saved whole or not at all, field codes looked up
// within the bill type.
#include "designers/DesignProps.h"
#include "designers/OrderStyles.h"
#include "designers/TabProps.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include <QCoreApplication>
#include <QTest>

namespace {

// Runs a statement that returns no rows. A failure is logged with the database's own message and
// the statement, because the callers only see false and could not tell which part of a long &&
// chain broke.
bool Run(db::Connection& c, const QString& sql, const QVariantList& binds = {})
{
    if (c.Execute(sql, binds))
        return true;
    qWarning() << c.LastError() << sql;
    return false;
}

// The rows of a statement, each as its values joined by "|" (Null as "<null>").
QStringList Rows(db::Connection& c, const QString& sql, const QVariantList& binds = {})
{
    QStringList out;
    db::RecordsetPtr rs = c.OpenRecordset(sql, binds);
    // A statement that fails gives one marker element instead of an empty list, so a broken query
    // cannot pass for a table without rows.
    if (!rs) {
        qWarning() << c.LastError() << sql;
        return {QStringLiteral("<failed>")};
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QVariant v = rs->Value(i);
            // Null and empty text stay apart: a style row with empty title and field but no code
            // reads "1|||<null>". The bar is not escaped, so the expected strings rely on test
            // values that contain none.
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        out << cells.join(u'|');
    }
    return out;
}

// A caption of "坏" is refused by the table, so that a save can be made to
// fail after some rows were written.
bool DropTables(db::Connection& c, const QStringList& tables)
{
    // Tables that do not exist are passed over, so the Make functions work on a new database as
    // well as on one that still holds an earlier data row's tables. The name goes into the
    // statement as it is; only literals belong here.
    for (const QString& t : tables)
        if (c.TableExists(t) && !Run(c, QStringLiteral("Drop Table ") + t))
            return false;
    return true;
}

// Rows 1 to 3 belong to SoftID 2 and row 4 to SoftID 1, which lets a test see whether a save
// strays to another product. The check on TabCaption is what makes the caption "坏" fail in the
// database itself.
bool MakeTabTable(db::Connection& c)
{
    return DropTables(c, {QStringLiteral("TabPropInfo")}) && Run(c, QStringLiteral("Create Table TabPropInfo (ID INTEGER, SoftID INTEGER, OrderNo INTEGER, "
                                 "TabVisible INTEGER DEFAULT 1, TabCaption VARCHAR(100) CHECK (TabCaption <> '坏'), "
                                 "TableName VARCHAR(100))")) &&
           Run(c, QStringLiteral("Insert Into TabPropInfo (ID, SoftID, OrderNo, TabVisible, TabCaption, TableName) Values "
                                 "(1, 2, 1, 1, '基本信息', 'Pub_Customer'), (2, 2, 2, 1, '图片', 'Pub_CustomerFJ'), "
                                 "(3, 2, 3, 1, '备注', 'Pub_Customer'), (4, 1, 1, 1, '基本信息', 'Pub_Vender')"));
}

// Bill types of two areas (41 twice, as two products list it), their fields,
// and a style table that refuses a title of "坏".
bool MakeBillTables(db::Connection& c)
{
    // The rows are chosen for their overlaps. Type 41 has the list rows 41 and 4841 with different
    // captions, type 42 holds Nulls, and only 11200 has BusinessType 0. The field name 经办人 exists
    // for types 31 and 41 with different codes, so a lookup that ignored the bill type could
    // return the wrong one. OrderStyle starts empty.
    return DropTables(c, {QStringLiteral("OrderList"), QStringLiteral("OrderField"), QStringLiteral("OrderStyle")}) &&
           Run(c, QStringLiteral("Create Table OrderList (ID INTEGER, OrderType INTEGER, Name VARCHAR(100), "
                                 "Caption VARCHAR(100), OrderCaption VARCHAR(100), BusinessType INTEGER, "
                                 "PreCode VARCHAR(50), RptFileName VARCHAR(255))")) &&
           Run(c, QStringLiteral("Insert Into OrderList (ID, OrderType, Name, Caption, OrderCaption, BusinessType, PreCode, "
                                 "RptFileName) Values (31, 31, '采购收货', '采购收货', '采购收货', 1, 'JH', '采购收货'), "
                                 "(41, 41, '销售开单', '销售开单', '销售开单', 2, 'XS', '销售开单'), "
                                 "(42, 42, '销售退货', '销售退货', Null, 2, Null, Null), "
                                 "(4841, 41, '销售开单', '零售单', '零售单', 2, 'LS', ''), "
                                 "(11200, 11200, '样例', '样例单据', '', 0, '', '')")) &&
           Run(c, QStringLiteral("Create Table OrderField (ID INTEGER, ObjID INTEGER, OrderType INTEGER, "
                                 "Code VARCHAR(50), Name VARCHAR(100))")) &&
           Run(c, QStringLiteral("Insert Into OrderField (ID, ObjID, OrderType, Code, Name) Values "
                                 "(1, 31, 31, 'Vender', '供应商'), (2, 31, 31, 'EmpMan31', '经办人'), "
                                 "(3, 41, 41, 'Customer', '客户'), (4, 41, 41, 'EmpMan', '经办人'), "
                                 "(5, 41, 41, 'Remark', '客户''s 备注')")) &&
           Run(c, QStringLiteral("Create Table OrderStyle (OrderType INTEGER, FieldNo INTEGER, "
                                 "Title VARCHAR(100) CHECK (Title <> '坏'), Field VARCHAR(100), Code VARCHAR(50))"));
}

// Builds a full grid of kStyleCells blank pairs and fills in the places named, so a test lists
// only the cells it cares about. Places count from 0 and must lie below kStyleCells, since
// indexing does not enlarge the vector.
QVector<StyleCell> Cells(std::initializer_list<std::pair<int, StyleCell>> placed)
{
    QVector<StyleCell> cells(kStyleCells);
    for (const auto& [n, cell] : placed)
        cells[n] = cell;
    return cells;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first for its rows. m_scratch is shared by all tests, so those that need tables build them
// themselves instead of relying on what an earlier one left.
class TstStylesEngine : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

    // Null for the server kind when no test server is available. The callers must do the skip
    // themselves, because QSKIP returns from the function it is written in.
    db::Connection* open(int kind)
    {
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            return nullptr;
        return m_scratch.open(kind);
    }

private slots:
    // The rule these rows pin: "false" in any letter case, with blanks around it or not, and any
    // number equal to zero give 0. Everything else gives 1, even empty text and words, so an
    // unreadable flag leaves the tab shown.
    void visibleValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("True") << "True" << 1;
        QTest::newRow("true") << "true" << 1;
        QTest::newRow("FALSE") << "FALSE" << 0;
        QTest::newRow("False padded") << " False " << 0;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("0.0") << "0.0" << 0;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("-1") << "-1" << 1;
        QTest::newRow("2.5") << "2.5" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("blank") << "  " << 1;
        QTest::newRow("word") << "显示" << 1;
    }
    void visibleValue()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(TabVisibleValue(text), value);
    }

    // Only the two columns the save writes can be edited.
    void editableColumns()
    {
        for (const char* key : {"TabVisible", "TabCaption"})
            QVERIFY2(TabPropColumnEditable(QString::fromLatin1(key)), key);
        // Keys are matched exactly, letter case included: "tabcaption" is refused although
        // "TabCaption" is allowed.
        for (const char* key : {"IsShow", "DataType", "Alignment", "ID", "OrderNo", "TableName", "tabcaption", ""})
            QVERIFY2(!TabPropColumnEditable(QString::fromLatin1(key)), key);
        for (const char* key : {"PreCode", "Caption", "RptFileName"})
            QVERIFY2(OrderListColumnEditable(QString::fromLatin1(key)), key);
        // OrderCaption is refused here even though SaveOrderStyle writes it: it changes with the
        // style, not through the list. The last key shows that a permitted name followed by
        // statement text does not pass.
        for (const char* key : {"Name", "OrderType", "OrderCaption", "caption", "Caption=1 --"})
            QVERIFY2(!OrderListColumnEditable(QString::fromLatin1(key)), key);
    }

    // Captions are stored as typed, quotes and statement text included;
    // other products' rows and the columns not edited stay.
    void saveHostileCaptions_data() { dbtest::AddKindRows(); }
    void saveHostileCaptions()
    {
        QFETCH(int, kind);
        db::Connection* c = open(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(MakeTabTable(*c));
        // The third edit has a null flag, which counts as shown, so its row is expected with
        // TabVisible 1. The second turns its tab off and carries a caption that would empty the
        // table if it were pasted into the statement.
        const QList<TabPropEdit> rows{{1, QStringLiteral("True"), QStringLiteral("客户's 资料")},
                                      {2, QStringLiteral("False"), QStringLiteral("'; Delete From TabPropInfo; --")},
                                      {3, QString(), QStringLiteral("a\"b\\c")}};
        const Result r = SaveTabProps(*c, rows);
        QVERIFY2(r.ok, qPrintable(r.reason));
        // All columns are read, not just the two edited, to show that SoftID, OrderNo and
        // TableName stay. Row 4 is not among the edits and must come back unchanged.
        QCOMPARE(Rows(*c, QStringLiteral("Select ID, SoftID, OrderNo, TabVisible, TabCaption, TableName From TabPropInfo "
                                         "Order By ID")),
                 (QStringList{"1|2|1|1|客户's 资料|Pub_Customer", "2|2|2|0|'; Delete From TabPropInfo; --|Pub_CustomerFJ",
                              "3|2|3|1|a\"b\\c|Pub_Customer", "4|1|1|1|基本信息|Pub_Vender"}));
    }

    // A save refused at any row (by the table, or a row gone meanwhile)
    // leaves every row as it was and says why.
    void saveRefusedLeavesAll_data()
    {
        // Each row places one bad edit among three. With the bad one last, two good edits come
        // before it, which is the case that shows whether earlier writes are undone. The column
        // "why" is text the reason must contain.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("badRow");   // 0-based place of the bad row in the save
        QTest::addColumn<bool>("goneRow"); // the bad row names no row (else its caption is refused)
        QTest::addColumn<QString>("why");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            QTest::newRow(qPrintable(k + "-refused first")) << kind << 0 << false << "坏";
            QTest::newRow(qPrintable(k + "-refused last")) << kind << 2 << false << "坏";
            QTest::newRow(qPrintable(k + "-gone middle")) << kind << 1 << true << "不存在";
        }
    }
    void saveRefusedLeavesAll()
    {
        QFETCH(int, kind);
        QFETCH(int, badRow);
        QFETCH(bool, goneRow);
        QFETCH(QString, why);
        db::Connection* c = open(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(MakeTabTable(*c));
        const QStringList before = Rows(*c, QStringLiteral("Select * From TabPropInfo Order By ID"));
        QList<TabPropEdit> rows{{1, QStringLiteral("False"), QStringLiteral("一")},
                                {2, QStringLiteral("False"), QStringLiteral("二")},
                                {3, QStringLiteral("False"), QStringLiteral("三")}};
        // ID 99 is not in the table. An update that matches no row is no error to the database, so
        // the save has to notice this by itself; a refused caption, in contrast, fails in the
        // statement.
        if (goneRow)
            rows[badRow].id = 99;
        else
            rows[badRow].caption = QStringLiteral("坏");
        const Result r = SaveTabProps(*c, rows);
        QVERIFY(!r.ok);
        QVERIFY2(r.reason.contains(why), qPrintable(r.reason));
        QCOMPARE(Rows(*c, QStringLiteral("Select * From TabPropInfo Order By ID")), before);
        // The connection is fit for the next save.
        QVERIFY(SaveTabProps(*c, {{1, QStringLiteral("0"), QStringLiteral("再来")}}).ok);
        // Row 1 takes the new values after the refused save, so nothing of the failed attempt is
        // left open on the connection.
        QCOMPARE(Rows(*c, QStringLiteral("Select TabVisible, TabCaption From TabPropInfo Where ID=1")),
                 QStringList{"0|再来"});
    }

    void saveBadTableName()
    {
        db::Connection* c = open(db::KindFile);
        QVERIFY(c && MakeTabTable(*c));
        // A table name cannot be bound like a value, so a name that carries a second statement has
        // to be refused before anything runs. The table must still be there afterwards.
        const Result r = SaveTabProps(*c, {{1, QStringLiteral("1"), QStringLiteral("x")}},
                                      QStringLiteral("TabPropInfo; Drop Table TabPropInfo"));
        QVERIFY(!r.ok);
        QVERIFY(c->TableExists(QStringLiteral("TabPropInfo")));
    }

    void listSql() { QCOMPARE(TabPropListSql(2), QStringLiteral("Select * From TabPropInfo Where SoftID=2 Order By OrderNo")); }

    void reportBaseName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // Both kinds of slash end the folder part, whatever platform the test runs on. Only the
        // last extension is cut, so "/r/a.b.tab" gives "a.b", and the empty path of a cancelled
        // dialog stays empty.
        QTest::newRow("windows path") << "D:\\rpt\\销售单.tab" << "销售单";
        QTest::newRow("unix path") << "/home/a/Report/销售/销售开单.tab" << "销售开单";
        QTest::newRow("two dots") << "/r/a.b.tab" << "a.b";
        QTest::newRow("no extension") << "/r/清单" << "清单";
        QTest::newRow("cancelled") << "" << "";
    }
    void reportBaseName()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(ReportBaseName(path), name);
    }

    // Pins the texts, numbers and order of the areas. The numbers go from 3 to 5, so a place in
    // the list cannot stand in for the area number: the entry at index 4 has number 5.
    void businessAreas()
    {
        QStringList areas;
        for (const dsg::TypeEntry& a : dsg::BusinessAreas())
            areas << a.text + QLatin1Char('=') + QString::number(a.number);
        QCOMPARE(areas, (QStringList{"所有单据=0", "进货管理=1", "销售管理=2", "仓库管理=3", "现金银行=5"}));
    }

    // The list of an area by ID; 所有单据 lists the bill types of area 0 only.
    void orderTypesOfArea_data() { dbtest::AddKindRows(); }
    void orderTypesOfArea()
    {
        QFETCH(int, kind);
        db::Connection* c = open(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(MakeBillTables(*c));
        // Reads an area into one line of text per bill type. If the read fails, its reason becomes
        // the only element, so the failed comparison shows it.
        const auto list = [&](long area) {
            QList<OrderTypeRow> rows;
            const Result r = ReadOrderTypes(*c, area, rows);
            QStringList out;
            if (!r)
                return QStringList{r.reason};
            for (const OrderTypeRow& t : rows)
                out << QStringLiteral("%1|%2|%3|%4|%5").arg(t.orderType).arg(t.name, t.caption, t.preCode, t.rptFileName);
            return out;
        };
        // Ordering by ID puts 4841 last, so type 41 appears on both sides of 42 and its two rows
        // are not merged. The Null PreCode and RptFileName of type 42 read as empty text.
        QCOMPARE(list(2), (QStringList{"41|销售开单|销售开单|XS|销售开单", "42|销售退货|销售退货||", "41|销售开单|零售单|LS|"}));
        QCOMPARE(list(0), QStringList{"11200|样例|样例单据||"});
        // No bill type of the test data has area 4. That is a successful read with an empty list,
        // not a failure.
        QCOMPARE(list(4), QStringList{});
    }

    // A list edit writes the column of every row of the bill type, the text
    // bound; other columns and the name are not written.
    void orderTypeValue_data() { dbtest::AddKindRows(); }
    void orderTypeValue()
    {
        QFETCH(int, kind);
        db::Connection* c = open(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(MakeBillTables(*c));
        QVERIFY(SetOrderTypeValue(*c, 41, QStringLiteral("Caption"), QStringLiteral("销售单'A")).ok);
        QVERIFY(SetOrderTypeValue(*c, 41, QStringLiteral("PreCode"), QStringLiteral("X'; --")).ok);
        QVERIFY(SetOrderTypeValue(*c, 42, QStringLiteral("RptFileName"), QStringLiteral("销售单")).ok);
        // Both refusals must come from the column check: Name is a real column that the list may
        // not change, and the next call passes a column text that would otherwise rewrite every
        // row.
        QVERIFY(!SetOrderTypeValue(*c, 41, QStringLiteral("Name"), QStringLiteral("改名")).ok);
        QVERIFY(!SetOrderTypeValue(*c, 41, QStringLiteral("Caption='x' Where 1=1 --"), QStringLiteral("y")).ok);
        // Rows 41 and 4841 both carry the new caption and prefix, as the write goes by OrderType
        // and not by ID. Row 4841 keeps its empty RptFileName, and the PreCode of type 42 is still
        // Null because only its report name was set.
        QCOMPARE(Rows(*c, QStringLiteral("Select ID, Name, Caption, PreCode, RptFileName From OrderList "
                                         "Where OrderType In (41, 42) Order By ID")),
                 (QStringList{"41|销售开单|销售单'A|X'; --|销售开单", "42|销售退货|销售退货|<null>|销售单",
                              "4841|销售开单|销售单'A|X'; --|"}));
    }

    // Field codes come from the bill type's own fields: one "@" removed, the
    // name as typed (quotes included); another bill type's field of the same
    // name is not taken.
    void fieldCode_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("orderType");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("code"); // "<null>": no value
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + QLatin1Char('-');
            QTest::newRow(qPrintable(k + "with @")) << kind << 41 << "@客户" << "Customer";
            QTest::newRow(qPrintable(k + "without @")) << kind << 41 << "客户" << "Customer";
            QTest::newRow(qPrintable(k + "own bill type")) << kind << 31 << "@经办人" << "EmpMan31";
            QTest::newRow(qPrintable(k + "other bill type's field")) << kind << 31 << "@客户" << "<null>";
            // Only one "@" is taken off, which leaves "@客户", and no field has that name.
            QTest::newRow(qPrintable(k + "two @")) << kind << 41 << "@@客户" << "<null>";
            QTest::newRow(qPrintable(k + "quote")) << kind << 41 << "@客户's 备注" << "Remark";
            QTest::newRow(qPrintable(k + "statement text")) << kind << 41 << "@' Or '1'='1" << "<null>";
            QTest::newRow(qPrintable(k + "empty")) << kind << 41 << "" << "<null>";
            // Once the "@" is gone the name is empty, which gives no code, just as an empty field
            // does.
            QTest::newRow(qPrintable(k + "only @")) << kind << 41 << "@" << "<null>";
        }
    }
    void fieldCode()
    {
        QFETCH(int, kind);
        QFETCH(int, orderType);
        QFETCH(QString, field);
        QFETCH(QString, code);
        db::Connection* c = open(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        // The tables are built only when missing, so data rows can share them. This works because
        // no statement in this file changes OrderField after MakeBillTables has filled it.
        if (!c->TableExists(QStringLiteral("OrderField")))
            QVERIFY(MakeBillTables(*c));
        const QVariant v = OrderFieldCode(*c, orderType, field);
        QCOMPARE(v.isNull() ? QStringLiteral("<null>") : v.toString(), code);
    }

    // The style save replaces the bill type's twelve rows, codes looked up,
    // and its OrderCaption (both product rows of the type); another type's
    // rows stay; read back as saved.
    void saveStyle_data() { dbtest::AddKindRows(); }
    void saveStyle()
    {
        QFETCH(int, kind);
        db::Connection* c = open(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(MakeBillTables(*c));
        // Old rows for the save to deal with: place 0 of type 41 must be replaced, place 13 lies
        // beyond the grid and must go too, and the row of type 31 must stay.
        QVERIFY(Run(*c, QStringLiteral("Insert Into OrderStyle (OrderType, FieldNo, Title, Field, Code) Values "
                                       "(41, 0, '旧', '@旧', 'Old'), (41, 13, '多', '', Null), (31, 0, '供应商', '@供应商', 'Vender')")));
        // Four of the cells are filled. Cell 4 names its field without "@" and must get EmpMan,
        // the code of type 41, not EmpMan31. Cell 11 names a field that only type 31 has, so it is
        // saved as typed but without a code.
        const QVector<StyleCell> cells = Cells({{0, {QStringLiteral("客户"), QStringLiteral("@客户")}},
                                                {4, {QStringLiteral("经手'人"), QStringLiteral("经办人")}},
                                                {9, {QStringLiteral("备注"), QStringLiteral("@客户's 备注")}},
                                                {11, {QStringLiteral("签收"), QStringLiteral("@供应商")}}});
        const Result r = SaveOrderStyle(*c, 41, QStringLiteral("销售单'(样式)"), cells);
        QVERIFY2(r.ok, qPrintable(r.reason));
        const QStringList rows = Rows(*c, QStringLiteral("Select FieldNo, Title, Field, Code From OrderStyle "
                                                         "Where OrderType=41 Order By FieldNo"));
        // Exactly kStyleCells rows shows that the old rows at 0 and 13 are gone and that blank
        // cells are stored as well. It also stops the test before the indexed checks below could
        // run past the end.
        QCOMPARE(rows.size(), kStyleCells);
        QCOMPARE(rows[0], QStringLiteral("0|客户|@客户|Customer"));
        QCOMPARE(rows[1], QStringLiteral("1|||<null>"));
        QCOMPARE(rows[4], QStringLiteral("4|经手'人|经办人|EmpMan"));
        QCOMPARE(rows[9], QStringLiteral("9|备注|@客户's 备注|Remark"));
        QCOMPARE(rows[11], QStringLiteral("11|签收|@供应商|<null>"));
        QCOMPARE(Rows(*c, QStringLiteral("Select ID, OrderCaption From OrderList Where OrderType=41 Order By ID")),
                 (QStringList{"41|销售单'(样式)", "4841|销售单'(样式)"}));
        QCOMPARE(Rows(*c, QStringLiteral("Select FieldNo, Title From OrderStyle Where OrderType=31")), QStringList{"0|供应商"});

        OrderStyleData back;
        QVERIFY(ReadOrderStyle(*c, 41, back).ok);
        QVERIFY(back.found);
        // The save wrote OrderCaption, but the read returns Caption, so the caption just saved
        // does not come back here. Of the two list rows of type 41, the expected text is that of
        // ID 41; row 4841 has 零售单.
        QCOMPARE(back.caption, QStringLiteral("销售开单")); // the caption box shows Caption
        QCOMPARE(back.cells.size(), kStyleCells);
        for (int n = 0; n < kStyleCells; ++n) {
            QCOMPARE(back.cells[n].title, cells[n].title);
            QCOMPARE(back.cells[n].field, cells[n].field);
        }
    }

    // A save refused midway (the eighth row's title) or for a bill type
    // without a list row leaves the caption and the old rows.
    void saveStyleRefused_data() { dbtest::AddKindRows(); }
    void saveStyleRefused()
    {
        QFETCH(int, kind);
        db::Connection* c = open(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(MakeBillTables(*c));
        QVERIFY(Run(*c, QStringLiteral("Insert Into OrderStyle (OrderType, FieldNo, Title, Field, Code) Values "
                                       "(41, 0, '旧', '@客户', 'Customer'), (41, 1, '旧2', '', Null)")));
        const QString style = QStringLiteral("Select * From OrderStyle Order By OrderType, FieldNo");
        const QString list = QStringLiteral("Select * From OrderList Order By ID");
        // Both tables are recorded because the save touches both: a new caption left in OrderList
        // beside the old style rows would be half a save.
        const QStringList styleBefore = Rows(*c, style), listBefore = Rows(*c, list);

        // Cell 0 is valid and cell 7 breaks the check on Title, so the refusal comes from the
        // database while the save is under way, not from a test of the input beforehand.
        Result r = SaveOrderStyle(*c, 41, QStringLiteral("新标题"),
                                  Cells({{0, {QStringLiteral("新"), QString()}}, {7, {QStringLiteral("坏"), QString()}}}));
        QVERIFY(!r.ok);
        QVERIFY(!r.reason.isEmpty());
        QCOMPARE(Rows(*c, style), styleBefore);
        QCOMPARE(Rows(*c, list), listBefore);

        // Type 77 is not in OrderList. The reason must name the number, and the unchanged style
        // table shows that no style rows were left for a type that does not exist.
        r = SaveOrderStyle(*c, 77, QStringLiteral("无"), Cells({{0, {QStringLiteral("甲"), QString()}}}));
        QVERIFY(!r.ok);
        QVERIFY2(r.reason.contains(QStringLiteral("77")), qPrintable(r.reason));
        QCOMPARE(Rows(*c, style), styleBefore);
    }

    // A bill type without a list row reads nothing; stored positions outside
    // the grid are passed over; an empty style reads twelve empty pairs.
    void readStyle_data() { dbtest::AddKindRows(); }
    void readStyle()
    {
        QFETCH(int, kind);
        db::Connection* c = open(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(MakeBillTables(*c));
        // Places -1 and 12 lie just outside the grid on either side and 11 is its last cell, so a
        // bound that is off by one shows up. Cell 11 also has a Null field, which must read as
        // empty text.
        QVERIFY(Run(*c, QStringLiteral("Insert Into OrderStyle (OrderType, FieldNo, Title, Field, Code) Values "
                                       "(42, -1, '前', '', Null), (42, 12, '后', '', Null), (42, 11, '尾', Null, Null), "
                                       "(42, 3, '中', '@客户', Null)")));
        OrderStyleData s;
        // An unknown bill type is no error: the read succeeds and only found tells that there was
        // nothing. A caller has to check both.
        QVERIFY(ReadOrderStyle(*c, 77, s).ok);
        QVERIFY(!s.found);
        QVERIFY(ReadOrderStyle(*c, 42, s).ok);
        QVERIFY(s.found);
        QCOMPARE(s.cells.size(), kStyleCells);
        QCOMPARE(s.cells[3].title, QStringLiteral("中"));
        QCOMPARE(s.cells[3].field, QStringLiteral("@客户"));
        QCOMPARE(s.cells[11].title, QStringLiteral("尾"));
        QCOMPARE(s.cells[11].field, QString());
        for (int n : {0, 1, 2, 4, 10})
            QCOMPARE(s.cells[n].title, QString());
        // The same s is reused after type 42 was read into it. Type 31 has no style rows, so 中 and
        // 尾 would still be there if the read did not clear the cells first.
        QVERIFY(ReadOrderStyle(*c, 31, s).ok);
        QCOMPARE(s.caption, QStringLiteral("采购收货"));
        for (const StyleCell& cell : s.cells)
            QVERIFY(cell.title.isEmpty() && cell.field.isEmpty());
    }

    // An older system database gets the table; a second call leaves it.
    void ensureTable()
    {
        db::Connection* c = open(db::KindFile);
        QVERIFY(c);
        // Other tests make OrderStyle through the same m_scratch, so this check needs opening the
        // file kind to give a database without their tables.
        QVERIFY(!c->TableExists(QStringLiteral("OrderStyle")));
        QVERIFY(EnsureOrderStyleTable(*c).ok);
        QVERIFY(Run(*c, QStringLiteral("Insert Into OrderStyle (OrderType, FieldNo, Title, Field, Code) Values (1, 0, 'a', 'b', 'c')")));
        QVERIFY(EnsureOrderStyleTable(*c).ok);
        // The row written between the two calls is still there, so the second call neither dropped
        // nor emptied the table. Selecting every column also pins their number and order.
        QCOMPARE(Rows(*c, QStringLiteral("Select * From OrderStyle")), QStringList{"1|0|a|b|c"});
    }
};

// No window is needed, so a QCoreApplication is enough. The test object is declared after it and
// is therefore destroyed first. The exit code is what qExec returns, 0 when no test failed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstStylesEngine t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_styles_engine.moc"

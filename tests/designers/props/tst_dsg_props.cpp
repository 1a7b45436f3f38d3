// The designer's property statements: the value lists as the editors get
// them; list-row edits by column rule (text as typed, hostile text stored as
// it stands, numbers checked, ID, Name and RptFileName never typed); the
// field properties shown and written; the default report templates copied
// into the report folder and recorded. Statements on both kinds.
#include "PropsFixture.h"
#include "TestSupport.h"
#include "designers/DesignProps.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// One string that carries a single quote, a non-Latin character, a closing bracket with a
// semicolon, and a comment marker. Spliced raw into a quoted SQL value, the quote after O would
// end the literal early. It must read back character for character wherever it is stored as a
// caption, a title or a report file name.
const QString kHostile = QStringLiteral("O'Brien's 表'); Delete From DBTblList; --");

// Puts one row with ID 7 into each list table. The tests count on these start values: Cols 6, Name
// 名, Caption 旧 and RptFileName old are what they expect to find after a refused edit. A failing
// QVERIFY2 records the failure but leaves only this helper, so the calling test runs on.
void seedLists(db::Connection& c)
{
    // Both tables get the same ID on purpose: a write that went to the wrong table would then find
    // a row to change and show up there.
    for (const QString& list : {QStringLiteral("DBTblList"), QStringLiteral("OrderList")})
        QVERIFY2(c.Execute(QStringLiteral("Insert Into %1 (ID, GridType, SoftID, Name, Caption, tblName, Rows, Cols, "
                                          "RowHeight, AutoCode, RptFileName, ParentPath) Values (7, 7, 0, '名', '旧', "
                                          "'T', 4, 6, 300, False, 'old', 'Crm')")
                               .arg(list)),
                 qPrintable(c.LastError()));
}

// Reads one column of the seeded row as text. With no row found, value(0) gives an empty string
// instead of failing, while a Null column comes back as "<null>", which the emptied Rows edit
// relies on.
QString listValue(db::Connection& c, const QString& list, const QString& column)
{
    const QStringList rows = propstest::Rows(c, QStringLiteral("Select [%1] From %2 Where ID = 7").arg(column, list));
    return rows.value(0);
}

// Inserts field 9, owned by object 7. Style 3, HasButton 1, DataType 1 and DataFormat 0 are codes
// that appear in the value lists, so fieldPropsShown can expect their captions; the Row 2 and Col
// 4 values must outlive the edits in fieldPropEdits.
void seedField(db::Connection& c, const QString& field)
{
    QVERIFY2(c.Execute(QStringLiteral("Insert Into %1 (ID, ObjID, Row, Col, Code, Title, Field, Style, RowCount, "
                                      "ColCount, HasButton, DataType, DataFormat, IsMultiLine, CmbStyle, IsLocked, "
                                      "NotNull) Values (9, 7, 2, 4, 'Name', '名称', '@名称', 3, 1, 2, 1, 1, 0, 0, 0, 1, 0)")
                           .arg(field)),
             qPrintable(c.LastError()));
}

// The counterpart of listValue for the field seeded under ID 9; here too a row that is gone reads
// as an empty string.
QString fieldValue(db::Connection& c, const QString& field, const QString& column)
{
    return propstest::Rows(c, QStringLiteral("Select %1 From %2 Where ID = 9").arg(column, field)).value(0);
}

// A file that cannot be opened yields a marker text rather than empty bytes, so a comparison can
// tell a missing file from an empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces the whole content of the file. The bytes are flushed when the QFile goes out of scope,
// so the file is complete once the call returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    // Opening a file for writing does not create its folders, so the parents are made first;
    // mkpath also succeeds when they are there already.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

// Qt Test runs each private slot as a test, once per row when a slot of the same name ending in
// _data supplies rows. The scratch databases belong to the whole run, whereas the program folder
// is replaced around every test.
class TstDsgProps : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // Set only between init and cleanup, so it may be used inside a test body but not in a _data
    // slot.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    // Called before each test function and again before each of its data rows. Without a new
    // folder, the Crm/a.tab left by one template test could decide what the next one finds.
    void init() { m_folder = std::make_unique<testsupport::ProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    // The lists exactly as the editors are given them, and their codes.
    void valueLists()
    {
        // Each entry reads "#code;caption" after a bar. The codes are not consecutive (3 is
        // followed by 7), so an entry's position cannot stand in for its code. This list ends
        // without a bar, unlike the three below, and the comparison is exact.
        QCOMPARE(dsg::FieldCodeListText(QStringLiteral("Style")),
                 QStringLiteral("|#0;文本型|#1;下拉框型|#2;日期型|#3;CheckBox型|#7;富文本|#8;备注说明行"));
        // The odd casing here and in HASBUTTON is deliberate: the property name must be matched
        // without regard to case.
        QCOMPARE(dsg::FieldCodeListText(QStringLiteral("dataformat")),
                 QStringLiteral("|#0;短整型2008-08-08|#1;长整型 2008-08-08 08:08:08|"));
        QCOMPARE(dsg::FieldCodeListText(QStringLiteral("HASBUTTON")), QStringLiteral("|#0;无按钮|#1;Button按钮|#2;UpDown按钮|"));
        QCOMPARE(dsg::FieldCodeListText(QStringLiteral("DataType")), QStringLiteral("|#0;普通文本型|#1;数字型|"));
        // A property without codes gives an empty list text.
        QCOMPARE(dsg::FieldCodeListText(QStringLiteral("Title")), QString());
        QList<int> styles;
        for (const dsg::CodeItem& i : dsg::FieldCodeItems(QStringLiteral("Style")))
            styles << i.code;
        // The item form must keep the same order and the same gap as the text form, codes 4 to 6
        // being absent from both.
        QCOMPARE(styles, (QList<int>{0, 1, 2, 3, 7, 8}));
        // An unlisted code has no caption. LoadFieldProps must then fall back to the stored
        // number, as fieldPropsShown checks with this same code 5.
        QCOMPARE(dsg::FieldCodeCaption(QStringLiteral("Style"), 5), QString());
        QCOMPARE(dsg::FieldCodeCaption(QStringLiteral("HasButton"), 2), QStringLiteral("UpDown按钮"));

        const QString formats = dsg::CodeFormatListText();
        QVERIFY(formats.startsWith(QLatin1Char('|')));
        // The leading bar is cut off first; otherwise split would return an empty first entry and
        // move every index below by one.
        const QStringList entries = formats.mid(1).split(QLatin1Char('|'));
        QCOMPARE(entries.size(), 12);
        // An empty entry inside the list counts as one of the twelve. Dropping empty parts while
        // splitting would break both the count and the position of the last entry.
        QCOMPARE(entries.at(10), QString());
        QCOMPARE(entries.at(3), QStringLiteral("_yyyymmdd_"));

        QStringList areas;
        for (const dsg::TypeEntry& e : dsg::BusinessAreas())
            areas << e.text + QString::number(e.number);
        // Text and number are joined so that one comparison covers both along with the order. The
        // numbers jump from 3 to 5, so they must be carried with the entry and not taken from its
        // index.
        QCOMPARE(areas, (QStringList{"所有单据0", "进货管理1", "销售管理2", "仓库管理3", "现金银行5"}));
    }

    void listPropRules()
    {
        // ID is listed in two casings because the rule lookup ignores case. Refused and ButtonOnly
        // are separate answers, yet neither may be typed: RptFileName is written through
        // SaveListRptFile instead.
        const QList<QPair<const char*, dsg::ListPropRule>> rules = {
            {"ID", dsg::ListPropRule::Refused},         {"id", dsg::ListPropRule::Refused},
            {"Name", dsg::ListPropRule::Refused},       {"RptFileName", dsg::ListPropRule::ButtonOnly},
            {"Caption", dsg::ListPropRule::Text},       {"ParentPath", dsg::ListPropRule::Text},
            {"Format", dsg::ListPropRule::Text},        {"AutoCode", dsg::ListPropRule::Truth},
            {"Rows", dsg::ListPropRule::Number},        {"GridType", dsg::ListPropRule::Number},
            {"SpaceRowHeight", dsg::ListPropRule::Number}};
        for (const auto& [key, rule] : rules)
            QVERIFY2(dsg::ListPropRuleOf(QLatin1String(key)) == rule, key);
        QVERIFY(!dsg::ListPropTypable(QStringLiteral("RptFileName")));
        QVERIFY(!dsg::ListPropTypable(QStringLiteral("ID")));
        QVERIFY(dsg::ListPropTypable(QStringLiteral("Cols")));
    }

    // Each edit: what the column holds afterwards ("=" + the old value when
    // refused), in both list tables and on both kinds.
    void listPropEdits_data()
    {
        // The column names must match the QFETCH names in the tests. fieldPropEdits_data calls
        // this slot too, so a renamed column has to be changed in both tests.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("list");
        // Two database kinds times two list tables make four rows, each named after its pair so
        // that a failure tells which one broke.
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const char* list : {"DBTblList", "OrderList"})
                QTest::newRow(qPrintable(dbtest::KindName(kind) + QLatin1Char(' ') + QLatin1String(list)))
                    << kind << QString::fromLatin1(list);
    }
    void listPropEdits()
    {
        QFETCH(int, kind);
        QFETCH(QString, list);
        DEFS_OPEN(c, m_scratch, kind);
        seedLists(*c);
        // One typed edit and its outcome. The stored value is compared whether the edit is
        // accepted or refused.
        struct Case {
            const char* key;
            QString text;
            bool ok;
            QString stored; // as read back
        };
        // The cases run in order against one row with no reset, so their order matters. Rows takes
        // " 12 " as 12, and the four refusals after it expect that 12; RowHeight goes from 320.5
        // to 1e3, read back as 1000, which the refused -1 must leave. Rows takes whole numbers
        // only, RowHeight also fractions, and GridType may be negative. An empty text writes Null
        // to a number column but an empty string to Format. A truth column accepts everything and
        // stores False for texts such as 2 or abc.
        const QList<Case> cases = {
            {"Caption", kHostile, true, kHostile},
            {"Caption", QStringLiteral("新"), true, QStringLiteral("新")},
            {"Format", QString(), true, QString()},
            {"Format", QStringLiteral("yyyymmdd-0000"), true, QStringLiteral("yyyymmdd-0000")},
            {"PreCode", QStringLiteral("KH'"), true, QStringLiteral("KH'")},
            {"AutoCode", QStringLiteral("1"), true, QStringLiteral("True")},
            {"AutoCode", QStringLiteral("0"), true, QStringLiteral("False")},
            {"AutoCode", QStringLiteral("True"), true, QStringLiteral("True")},
            {"AutoCode", QStringLiteral("2"), true, QStringLiteral("False")},
            {"AutoCode", QStringLiteral("abc"), true, QStringLiteral("False")},
            {"Rows", QStringLiteral(" 12 "), true, QStringLiteral("12")},
            {"Rows", QStringLiteral("12abc"), false, QStringLiteral("12")},
            {"Rows", QStringLiteral("abc"), false, QStringLiteral("12")},
            {"Rows", QStringLiteral("1.5"), false, QStringLiteral("12")},
            {"Rows", QStringLiteral("1; Drop Table GridDisp"), false, QStringLiteral("12")},
            {"Cols", QStringLiteral("-2"), false, QStringLiteral("6")},
            {"Cols", QStringLiteral("8"), true, QStringLiteral("8")},
            {"RowHeight", QStringLiteral("320.5"), true, QStringLiteral("320.5")},
            {"RowHeight", QStringLiteral("1e3"), true, QStringLiteral("1000")},
            {"RowHeight", QStringLiteral("-1"), false, QStringLiteral("1000")},
            {"GridType", QStringLiteral("-3"), true, QStringLiteral("-3")},
            {"Rows", QString(), true, QStringLiteral("<null>")},
            // Columns no rule names, as the table holds them.
            {"TableGroup", QStringLiteral("Pub_'组"), true, QStringLiteral("Pub_'组")},
            {"SoftID", QStringLiteral("2"), true, QStringLiteral("2")},
            {"SoftID", QStringLiteral("2.5"), false, QStringLiteral("2")},
            {"ID", QStringLiteral("99"), false, QStringLiteral("7")},
            {"Name", QStringLiteral("改"), false, QStringLiteral("名")},
            {"RptFileName", QStringLiteral("typed"), false, QStringLiteral("old")},
        };
        for (const Case& cs : cases) {
            const QString key = QString::fromLatin1(cs.key);
            const Result r = dsg::SaveListProp(c, list, 7, key, cs.text);
            // Built after the call so that a failure message shows the key, the text and the
            // reason given.
            const QString what = key + QStringLiteral(" <- ") + cs.text + QStringLiteral(": ") + r.reason;
            QVERIFY2(bool(r) == cs.ok, qPrintable(what));
            // A refusal without a reason counts as a failure, since the reason is what explains it
            // to the caller.
            if (!cs.ok)
                QVERIFY2(!r.reason.isEmpty(), qPrintable(what));
            // Read back after refused edits as well, which proves that a refusal wrote nothing.
            QString got = listValue(*c, list, key);
            // The text of a stored truth value may differ between databases, so both sides are
            // reduced to True or False before they are compared.
            if (key == QLatin1String("AutoCode"))
                got = rt::StrToBool(got) ? QStringLiteral("True") : QStringLiteral("False");
            QVERIFY2(got == cs.stored, qPrintable(what + QStringLiteral(" stored ") + got));
        }
        // Every other row of the tables as it was.
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From %1").arg(list)).toInt(), 1);
        // Nothing here seeds GridDisp, so it has to be empty still.
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From GridDisp")).toInt(), 0);
    }

    // Names that are no column, tables that are not the designer's, a list
    // row that is not there: refused with a reason, nothing written.
    void listPropRefusals_data() { dbtest::AddKindRows(); }
    void listPropRefusals()
    {
        QFETCH(int, kind);
        DEFS_OPEN(c, m_scratch, kind);
        seedLists(*c);
        // A key goes into the statement as a column name, where it cannot be bound as a value. The
        // first one would close a square bracket around it and add a statement of its own.
        // GridDisp is a real table but not a list table, so it is refused by name, as is a table
        // name with a second statement attached.
        const QList<QPair<QString, QString>> refused = {
            {QStringLiteral("DBTblList"), QStringLiteral("Caption] = 1; --")},
            {QStringLiteral("DBTblList"), QStringLiteral("Cap tion")},
            {QStringLiteral("DBTblList"), QString()},
            {QStringLiteral("DBTblList"), QStringLiteral("NoSuchColumn")},
            {QStringLiteral("GridDisp"), QStringLiteral("Caption")},
            {QStringLiteral("DBTblList; Drop Table GridDisp"), QStringLiteral("Caption")},
        };
        for (const auto& [table, key] : refused) {
            // The value is harmless and valid for Caption, so only the table or the key can be the
            // cause of the refusal.
            const Result r = dsg::SaveListProp(c, table, 7, key, QStringLiteral("1"));
            QVERIFY2(!r && !r.reason.isEmpty(), qPrintable(table + QLatin1Char(' ') + key));
        }
        // Still the seeded caption; had any of the calls above got through to it, it would read 1.
        QCOMPARE(listValue(*c, QStringLiteral("DBTblList"), QStringLiteral("Caption")), QStringLiteral("旧"));
        // There is no row 8. An update that reaches no row has to be reported as a failure, not as
        // a success that changed nothing.
        QVERIFY(!dsg::SaveListProp(c, QStringLiteral("DBTblList"), 8, QStringLiteral("Caption"), QStringLiteral("x")));
        // A null connection must come back as a failed result, not be dereferenced.
        QVERIFY(!dsg::SaveListProp(nullptr, QStringLiteral("DBTblList"), 7, QStringLiteral("Caption"), QStringLiteral("x")));
        QVERIFY(c->TableExists(QStringLiteral("GridDisp")));
    }

    void templateBaseName()
    {
        // The name starts after the last slash or backslash, whichever system the test runs on,
        // and loses only its last extension: "/x/a.b.tab" gives "a.b". A dot at the very start
        // does not begin an extension, so ".tab" keeps its whole name rather than becoming empty.
        const QList<QPair<QString, QString>> cases = {
            {QStringLiteral("D:\\rpt\\invoice.tab"), QStringLiteral("invoice")},
            {QStringLiteral("/x/a.b.tab"), QStringLiteral("a.b")},
            {QStringLiteral("/x/noext"), QStringLiteral("noext")},
            {QStringLiteral("客户's 单.tab"), QStringLiteral("客户's 单")},
            {QStringLiteral("/x/.tab"), QStringLiteral(".tab")},
            {QString(), QString()},
        };
        for (const auto& [path, base] : cases)
            QVERIFY2(dsg::TemplateBaseName(path) == base, qPrintable(path));
    }

    // The main report file is recorded by its base name, hostile or not; the
    // report rows likewise, each in its own table.
    void reportFileNames_data() { dbtest::AddKindRows(); }
    void reportFileNames()
    {
        QFETCH(int, kind);
        DEFS_OPEN(c, m_scratch, kind);
        seedLists(*c);
        // The route for the column that SaveListProp refuses; the name is stored as given, with no
        // check of its characters.
        QVERIFY(dsg::SaveListRptFile(c, QStringLiteral("OrderList"), 7, kHostile));
        QCOMPARE(listValue(*c, QStringLiteral("OrderList"), QStringLiteral("RptFileName")), kHostile);
        // The row with the same ID in the other list table must keep its seeded value.
        QCOMPARE(listValue(*c, QStringLiteral("DBTblList"), QStringLiteral("RptFileName")), QStringLiteral("old"));
        QVERIFY(!dsg::SaveListRptFile(c, QStringLiteral("DBTblList"), 70, QStringLiteral("x")));

        // The same ID 3 in both report tables, so that the next write has a row to hit if it picks
        // the wrong table.
        for (const QString& t : {QStringLiteral("DBTblDftRpt"), QStringLiteral("OrderDftRpt")})
            EXEC(*c, QStringLiteral("Insert Into %1 (ID, ObjID, OrderNo, FileName) Values (3, 7, 1, 'a')").arg(t));
        QVERIFY(dsg::SaveDftRptFile(c, QStringLiteral("DBTblDftRpt"), 3, kHostile));
        QCOMPARE(propstest::Rows(*c, QStringLiteral("Select FileName From DBTblDftRpt")), QStringList{kHostile});
        QCOMPARE(propstest::Rows(*c, QStringLiteral("Select FileName From OrderDftRpt")), QStringList{"a"});
        QVERIFY(!dsg::SaveDftRptFile(c, QStringLiteral("DBTblDftRpt"), 4, QStringLiteral("b")));
        // Row 7 does exist in DBTblList, so it is the table that gets this refused: it is not one
        // of the default report tables.
        QVERIFY(!dsg::SaveDftRptFile(c, QStringLiteral("DBTblList"), 7, QStringLiteral("b")));
        // The 7 is the owner's ID, matched against ObjID; the report row itself has ID 3.
        QCOMPARE(propstest::Rows(*c, dsg::DftRptListSql(QStringLiteral("OrderDftRpt"), 7)).size(), 1);
    }

    // The fifteen rows in order; the coded columns by their captions where
    // the code is listed.
    void fieldPropsShown_data() { dbtest::AddKindRows(); }
    void fieldPropsShown()
    {
        QFETCH(int, kind);
        DEFS_OPEN(c, m_scratch, kind);
        seedField(*c, QStringLiteral("DBTblField"));
        // Loads from the database on every call, so the updates made below through plain SQL are
        // seen by the next call.
        auto shown = [&] {
            QStringList out;
            for (const dsg::FieldPropRow& r : dsg::LoadFieldProps(c, QStringLiteral("DBTblField"), 9))
                out << r.name + QLatin1Char('=') + r.shown;
            return out;
        };
        // Style 3 shows as CheckBox型 and HasButton 1 as Button按钮, while flags such as IsLocked
        // have no value list and stay numbers. The checks below pick rows by their position in
        // this order.
        QCOMPARE(shown(), (QStringList{"ID=9", "Title=名称", "Code=Name", "Row=2", "Col=4", "RowCount=1", "ColCount=2",
                                       "Style=CheckBox型", "HasButton=Button按钮", "IsMultiLine=0", "CmbStyle=0",
                                       "IsLocked=1", "NotNull=0", "DataFormat=短整型2008-08-08",
                                       "DataType=数字型"}));
        // A code not in the list shows as stored; Null reads as code 0.
        EXEC(*c, QStringLiteral("Update DBTblField Set Style = 5, HasButton = Null, DataType = 9, Title = Null Where ID = 9"));
        // Positions follow the order above: 1 is Title, 7 Style, 8 HasButton and 14 DataType.
        // value() returns an empty string for a position past the end, so a short list fails the
        // comparison instead of crashing.
        const QStringList s = shown();
        QCOMPARE(s.value(7), QStringLiteral("Style=5"));
        QCOMPARE(s.value(8), QStringLiteral("HasButton=无按钮"));
        QCOMPARE(s.value(14), QStringLiteral("DataType=9"));
        // A Null in a column without codes shows as empty text, not as 0.
        QCOMPARE(s.value(1), QStringLiteral("Title="));
        // Style again, now Null: it has to show the caption of code 0, where the unlisted 5 showed
        // as a number.
        EXEC(*c, QStringLiteral("Update DBTblField Set Style = Null Where ID = 9"));
        QCOMPARE(shown().value(7), QStringLiteral("Style=文本型"));

        Result ok;
        // Identifier 0 stands for a cell without a field. That gives no rows but is no error, so
        // the result must be read to tell it from the refused table below.
        QVERIFY(dsg::LoadFieldProps(c, QStringLiteral("DBTblField"), 0, &ok).isEmpty());
        QVERIFY(ok);
        QVERIFY(dsg::LoadFieldProps(c, QStringLiteral("GridDisp"), 9, &ok).isEmpty());
        QVERIFY(!ok);
    }

    // Each edit and what the column holds afterwards, in both field tables.
    void fieldPropEdits_data() { listPropEdits_data(); }
    void fieldPropEdits()
    {
        QFETCH(int, kind);
        QFETCH(QString, list);
        // Each list table has its own field table: OrderList goes with OrderField, DBTblList with
        // DBTblField.
        const QString field = list == QLatin1String("OrderList") ? QStringLiteral("OrderField") : QStringLiteral("DBTblField");
        DEFS_OPEN(c, m_scratch, kind);
        seedField(*c, field);
        // chosen tells whether the entry was picked from a value list, and code is the code
        // picked. For uncoded properties the text alone decides.
        struct Case {
            const char* name;
            QString text;
            bool chosen;
            int code;
            bool ok;
            QString stored;
        };
        // These too run in order on one row. Numbers are more lenient than in the list rows: "abc"
        // becomes 0 and "12abc" becomes 12, but "1.5" is refused and leaves that 12. A coded
        // property needs a listed code that was really picked: 富文本 stores 7, then the unlisted
        // code 5 and the text typed without a choice are both refused. ID, Code, Row and Col
        // report success yet stay as they were, so success alone does not mean that something was
        // written.
        const QList<Case> cases = {
            {"Title", kHostile, false, 0, true, kHostile},
            {"title", QStringLiteral("标题"), false, 0, true, QStringLiteral("标题")},
            {"RowCount", QStringLiteral("2"), false, 0, true, QStringLiteral("2")},
            {"RowCount", QStringLiteral("abc"), false, 0, true, QStringLiteral("0")},
            {"ColCount", QStringLiteral("12abc"), false, 0, true, QStringLiteral("12")},
            {"ColCount", QStringLiteral("1.5"), false, 0, false, QStringLiteral("12")},
            {"NotNull", QStringLiteral("-1"), false, 0, true, QStringLiteral("-1")},
            {"IsLocked", QStringLiteral("0; Delete From DBTblField"), false, 0, true, QStringLiteral("0")},
            {"Style", QStringLiteral("富文本"), true, 7, true, QStringLiteral("7")},
            {"Style", QStringLiteral("5"), true, 5, false, QStringLiteral("7")},
            {"Style", QStringLiteral("别的"), false, 0, false, QStringLiteral("7")},
            {"DataFormat", QStringLiteral("长整型 2008-08-08 08:08:08"), true, 1, true, QStringLiteral("1")},
            {"HasButton", QStringLiteral("UpDown按钮"), true, 2, true, QStringLiteral("2")},
            {"DataType", QStringLiteral("普通文本型"), true, 0, true, QStringLiteral("0")},
            {"ID", QStringLiteral("99"), false, 0, true, QStringLiteral("9")},
            {"Code", QStringLiteral("Other"), false, 0, true, QStringLiteral("Name")},
            {"Row", QStringLiteral("5"), false, 0, true, QStringLiteral("2")},
            {"Col", QStringLiteral("6"), false, 0, true, QStringLiteral("4")},
        };
        for (const Case& cs : cases) {
            const QString name = QString::fromLatin1(cs.name);
            const Result r = dsg::SaveFieldProp(c, field, 9, name, cs.text, cs.chosen, cs.code);
            const QString what = name + QStringLiteral(" <- ") + cs.text + QStringLiteral(": ") + r.reason;
            QVERIFY2(bool(r) == cs.ok, qPrintable(what));
            // Read by the name the case used, so "title" checks the same column as "Title".
            const QString got = fieldValue(*c, field, name);
            QVERIFY2(got == cs.stored, qPrintable(what + QStringLiteral(" stored ") + got));
        }
        // Still exactly one field, after texts that contain Delete statements.
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From %1").arg(field)).toInt(), 1);
        // A row that is not there (an emptied cell's identifier) is refused.
        QVERIFY(!dsg::SaveFieldProp(c, field, 0, QStringLiteral("Title"), QStringLiteral("x")));
        // A list table is not a field table, so SaveFieldProp must not write to it.
        QVERIFY(!dsg::SaveFieldProp(c, QStringLiteral("DBTblList"), 9, QStringLiteral("Title"), QStringLiteral("x")));
    }

    // The copy into the report folder: the sub-folder made, the file
    // replaced, the same file left alone, folders outside refused.
    void templateCopy()
    {
        // The report folder is passed in explicitly, so this test does not depend on what
        // DesignRptFolder returns.
        const QString root = m_folder->file(QStringLiteral("Report"));
        const QString src = m_folder->file(QStringLiteral("x/a.tab"));
        writeFile(src, "first");
        dsg::TemplateCopy plan;
        // Planning only works out the target and what stands there; the file appears with
        // CopyTemplate. That leaves the caller room to ask before a replacement.
        QVERIFY(dsg::PlanTemplateCopy(root, QStringLiteral("Crm"), src, &plan));
        QCOMPARE(plan.baseName, QStringLiteral("a"));
        QCOMPARE(plan.target, root + QStringLiteral("/Crm/a.tab"));
        QVERIFY(!plan.targetExists);
        QVERIFY(!plan.sameFile);
        QVERIFY(dsg::CopyTemplate(plan));
        QCOMPARE(readFile(root + QStringLiteral("/Crm/a.tab")), QByteArray("first"));

        // The same name again: the replacement is announced and made, and no
        // temporary file stays beside it.
        writeFile(src, "second");
        // Planned anew because targetExists describes the moment of planning, and the first plan
        // still says false.
        QVERIFY(dsg::PlanTemplateCopy(root, QStringLiteral("Crm"), src, &plan));
        QVERIFY(plan.targetExists);
        QVERIFY(dsg::CopyTemplate(plan));
        QCOMPARE(readFile(plan.target), QByteArray("second"));
        // Hidden files are included, so a leftover temporary file with a dot name would be noticed
        // as well.
        QCOMPARE(QDir(root + QStringLiteral("/Crm")).entryList(QDir::Files | QDir::Hidden), QStringList{"a.tab"});

        // A template already at its place: nothing to copy.
        QVERIFY(dsg::PlanTemplateCopy(root, QStringLiteral("\\Crm\\"), plan.target, &plan));
        QVERIFY(plan.sameFile);
        QCOMPARE(plan.target, root + QStringLiteral("/Crm/a.tab"));
        // Copying a file onto itself could truncate it before it is read. For such a plan the call
        // has to succeed and leave the content alone.
        QVERIFY(dsg::CopyTemplate(plan));
        QCOMPARE(readFile(plan.target), QByteArray("second"));

        // No ParentPath: the report folder itself; a nested one in "\" form.
        QVERIFY(dsg::PlanTemplateCopy(root, QString(), src, &plan));
        QCOMPARE(plan.target, root + QStringLiteral("/a.tab"));
        // The backslash separates two folder levels, neither of which exists yet; the copy has to
        // make both.
        QVERIFY(dsg::PlanTemplateCopy(root, QStringLiteral("销售\\月报"), src, &plan));
        QVERIFY(dsg::CopyTemplate(plan));
        QCOMPARE(readFile(root + QStringLiteral("/销售/月报/a.tab")), QByteArray("second"));

        // A leading slash does not make the path absolute: "/etc" becomes the folder etc below the
        // report root.
        QVERIFY(dsg::PlanTemplateCopy(root, QStringLiteral("/etc"), src, &plan));
        QCOMPARE(plan.target, root + QStringLiteral("/etc/a.tab"));
        // The second path starts inside the root, but its two steps up lead from Crm to the root
        // and then above it, so checking only how a path begins would let it pass. The third does
        // the same with backslashes.
        for (const QString& outside : {QStringLiteral("../x"), QStringLiteral("Crm/../../x"), QStringLiteral("\\..\\x")}) {
            const Result r = dsg::PlanTemplateCopy(root, outside, src, &plan);
            QVERIFY2(!r && !r.reason.isEmpty(), qPrintable(outside));
        }
        // Without a source there is no name to build a target from, so the plan fails.
        QVERIFY(!dsg::PlanTemplateCopy(root, QStringLiteral("Crm"), QString(), &plan));
    }

    // A source that cannot be read leaves the template of that name as it was.
    void aFailedCopyKeepsTheOldTemplate()
    {
        const QString root = m_folder->file(QStringLiteral("Report"));
        // The older template whose content must survive both failures below.
        writeFile(root + QStringLiteral("/Crm/a.tab"), "kept");
        dsg::TemplateCopy plan;
        // A missing file is refused when the copy is planned, before anything is told or done.
        QVERIFY(!dsg::PlanTemplateCopy(root, QStringLiteral("Crm"), m_folder->file(QStringLiteral("gone/a.tab")), &plan));
        // One that goes between the plan and the copy.
        writeFile(m_folder->file(QStringLiteral("gone/a.tab")), "new");
        QVERIFY(dsg::PlanTemplateCopy(root, QStringLiteral("Crm"), m_folder->file(QStringLiteral("gone/a.tab")), &plan));
        // The plan is now out of date, so CopyTemplate has to notice the missing source by itself
        // and cannot lean on the check made when planning.
        QVERIFY(QFile::remove(m_folder->file(QStringLiteral("gone/a.tab"))));
        const Result r = dsg::CopyTemplate(plan);
        QVERIFY(!r);
        QVERIFY(!r.reason.isEmpty());
        // The old file may only be given up once the new content is complete; removing it first
        // would lose it here.
        QCOMPARE(readFile(root + QStringLiteral("/Crm/a.tab")), QByteArray("kept"));
        QCOMPARE(QDir(root + QStringLiteral("/Crm")).entryList(QDir::Files | QDir::Hidden), QStringList{"a.tab"});

        // A target folder that cannot be made (a file stands in its way).
        writeFile(root + QStringLiteral("/Blocked"), "file");
        writeFile(m_folder->file(QStringLiteral("x/b.tab")), "b");
        // Planning succeeds although Blocked is a file, since folders are not made until the copy.
        QVERIFY(dsg::PlanTemplateCopy(root, QStringLiteral("Blocked"), m_folder->file(QStringLiteral("x/b.tab")), &plan));
        QVERIFY(!dsg::CopyTemplate(plan));
        // The file in the way must not be deleted or replaced to make room for the folder.
        QCOMPARE(readFile(root + QStringLiteral("/Blocked")), QByteArray("file"));
    }

    // The report folder follows the setting, else Report in the program folder.
    void reportFolder()
    {
        // This test writes no setting, so it expects the fallback below the program path.
        QCOMPARE(dsg::DesignRptFolder(), rt::App().Path + QStringLiteral("/Report"));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstDsgProps)
#include "tst_dsg_props.moc"

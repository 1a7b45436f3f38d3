/*
 * Checks the search pane in both directions: the builders turn a recordset of searchable columns
 * into positioned inputs and labels, and GetCtrlsSqlWhere turns what those inputs hold into SQL
 * terms. The layout tests compare the controls as short strings made by the helpers at the top.
 * The condition tests fill a pane, compare the term text and, in the table-driven test, also run
 * it against a small table, so that wrong text and wrong rows both show. Tests that call a builder
 * directly set the form on the collection first, and tests whose result depends on today pin the
 * clock.
 */
#include "TestSupport.h"
#include "controls/ControlItems.h"
#include "controls/Search.h"
#include "core/SysDb.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"

using namespace testsupport;

namespace {

// One searchable column. The type decides which inputs it becomes: in the layouts below 202 gives
// one drop-down, 3 and 5 give a start and end pair, and 7 gives a period drop-down with two date
// inputs.
struct Col {
    QString key, title;
    int type;
};

// Column rows as the searchable-columns statement gives them, with one set
// of layout values: lblWidth 1000, ColWidth 2000, RowHeight 300,
// SpaceColWidth 100, SpaceRowHeight 60 (pitch 3100, input width 2100).
db::RecordsetPtr ColumnRows(const QList<Col>& cols)
{
    using F = db::Recordset::FieldDef;
    // The names matter, not only the order: missingColumnStopsTheBuildAndIsLogged leaves out the
    // type and layout fields and gets no controls at all.
    auto rs = db::Recordset::CreateDetached({F{"Key", db::adVarWChar}, F{"Title", db::adVarWChar}, F{"DataType", db::adInteger},
                                             F{"lblWidth", db::adDouble}, F{"ColWidth", db::adDouble},
                                             F{"RowHeight", db::adDouble}, F{"SpaceColWidth", db::adDouble},
                                             F{"SpaceRowHeight", db::adDouble}});
    // Every row carries the same layout numbers, so the expected positions depend only on column
    // order and column type.
    for (const Col& c : cols) {
        rs->AddNew();
        rs->SetValue(QStringLiteral("Key"), c.key);
        rs->SetValue(QStringLiteral("Title"), c.title);
        rs->SetValue(QStringLiteral("DataType"), c.type);
        rs->SetValue(QStringLiteral("lblWidth"), 1000.0);
        rs->SetValue(QStringLiteral("ColWidth"), 2000.0);
        rs->SetValue(QStringLiteral("RowHeight"), 300.0);
        rs->SetValue(QStringLiteral("SpaceColWidth"), 100.0);
        rs->SetValue(QStringLiteral("SpaceRowHeight"), 60.0);
        rs->Update();
    }
    // Adding rows leaves the cursor on the last one, so it goes back to the start for the reader.
    // An empty set has no first row to move to, hence the check.
    if (!cols.isEmpty()) rs->MoveFirst();
    return rs;
}

// Packs type, key, position and size into one string, such as "1 Name 1020,120 2100x300", so that
// a whole pane fits in one comparison. The control is used without a null check, so it must still
// exist.
QString Rect(const ControlItem* item)
{
    const forms::Control* c = item->mCtrl.data();
    // Chained arg() calls fill the lowest numbered marker that is left, so the calls must stay in
    // the order of %1 to %6.
    return QStringLiteral("%1 %2 %3,%4 %5x%6")
        .arg(item->ControlType)
        .arg(item->Key)
        .arg(c->Left())
        .arg(c->Top())
        .arg(c->Width())
        .arg(c->Height());
}

// Keeps the order of Items(), so the layout tests check the order of creation along with the
// positions. Labels are held in a separate list and do not appear here.
QStringList Inputs(const ControlItems& items)
{
    QStringList out;
    for (const ControlItem* i : items.Items())
        out << Rect(i);
    return out;
}

// Adds the caption, which is what tells a field label from the "至" between the two ends of a
// range.
QStringList Labels(const ControlItems& items)
{
    QStringList out;
    for (const ControlItem* i : items.LabelItems())
        out << Rect(i) + QStringLiteral(" ") + i->mCtrl->Caption();
    return out;
}

// Kind is declared with the same type as Name, but table T stores it as an integer. The two
// therefore look alike in the pane and differ only in the term that is built.
const QList<Col> kSearchCols = {{"Name", "名称", 202}, {"Kind", "类别", 202}, {"Amount", "金额", 5}, {"BillDate", "日期", 7}};

} // namespace

// Holds one scratch database holder for the whole run, which only conditions() uses. The tests
// create the form before the collection, so the collection is destroyed first.
class TstSearch : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;

    // A data table with the searched columns, and rows that hold Null,
    // negative and future values, a quote and a percent sign.
    db::Connection* dataDb(int kind)
    {
        // The table is made only where it does not exist yet, so later data rows can reuse it;
        // they only read it. A failed open comes back as null, which conditions() checks.
        db::Connection* c = m_scratch.open(kind);
        if (c && !c->TableExists(QStringLiteral("T"))) {
            c->Execute(QStringLiteral("CREATE TABLE T (ID INTEGER, Name VARCHAR(50), Kind INTEGER, Amount FLOAT, BillDate DATETIME)"));
            c->Execute(QStringLiteral("INSERT INTO T VALUES (1, 'Zhang', 1, 10, #2026-01-05#)"));
            c->Execute(QStringLiteral("INSERT INTO T VALUES (2, 'Li', 2, -5, #2030-06-01#)"));
            // Only the ID is given, so the other columns are Null. A comparison with Null is not
            // true, so this row appears only in cases that build no term.
            c->Execute(QStringLiteral("INSERT INTO T (ID) VALUES (3)"));
            // The time of day counts: an upper bound of 2026-12-19 12:00:00 leaves this row out,
            // while 2026-12-31 keeps it.
            c->Execute(QStringLiteral("INSERT INTO T VALUES (4, 'O''Brien', 2, 0, #2026-12-19 15:30:00#)"));
            c->Execute(QStringLiteral("INSERT INTO T VALUES (5, '50%off', 1, 200, #2025-03-01#)"));
            // Differs from row 5 only in the character after 50. A percent sign left unescaped
            // would act as a wildcard and find both rows.
            c->Execute(QStringLiteral("INSERT INTO T VALUES (6, '50 off', 1, 3.5, #2025-03-02#)"));
        }
        return c;
    }

private slots:
    void twoColumnLayout()
    {
        forms::Form f(QStringLiteral("dlgAdvSql"));
        ControlItems items;
        items.SetForm(&f);
        // Memo follows a full line and comes before the date range, which needs a line of its own.
        // It therefore stands alone at 840 and BillDate moves on to 1200.
        auto rs = ColumnRows({{"Name", "名称", 202}, {"Kind", "类别", 202}, {"Amount", "金额", 5}, {"Memo", "备注", 202},
                              {"BillDate", "日期", 7}});
        InitControlsEx(items, *rs);
        // Two drop-downs share the first line, the number range takes the
        // second, the date range leaves the second slot of its line empty.
        QCOMPARE(Inputs(items), (QStringList{
                                    "1 Name 1020,120 2100x300",
                                    "1 Kind 4120,120 2100x300",
                                    "0 Amountstart 1020,480 2100x300",
                                    "0 Amountend 4120,480 2100x300",
                                    "1 Memo 1020,840 2100x300",
                                    "1 BillDate 1020,1200 1200x300",
                                    "2 BillDatestart 2320,1200 1500x300",
                                    "2 BillDateend 4120,1200 1500x300",
                                }));
        // A field label sits 50 below the top of its input (170 against 120), while the "至" label
        // of a range keeps the top of its line (480).
        QCOMPARE(Labels(items), (QStringList{
                                    "-1 lblName 120,170 1000x300 名称",
                                    "-1 lblKind 3220,170 1000x300 类别",
                                    "-1 lblAmount 120,530 1000x300 金额",
                                    "-1 lblAmountend 3220,480 1000x300 至",
                                    "-1 lblMemo 120,890 1000x300 备注",
                                    "-1 lblBillDate 120,1250 1000x300 日期",
                                    "-1 lblBillDateend 4120,1200 1000x300 至",
                                }));
        // The tag carries the bare field name for inputs whose key may have a suffix: Amountstart
        // is tagged Amount. A plain drop-down such as Name has an empty tag, so code that reads
        // tags must cope with that.
        ControlItem* period = items.Item(QStringLiteral("BillDate"));
        QCOMPARE(period->Text(), QStringLiteral("所有"));
        QCOMPARE(period->Tag(), QStringLiteral("BillDate"));
        QCOMPARE(items.Item(QStringLiteral("Amountstart"))->Tag(), QStringLiteral("Amount"));
        QCOMPARE(items.Item(QStringLiteral("BillDatestart"))->dtp->DateTime().date(), QDate(1900, 1, 1));
        // Position 0 is the show-all entry; choosing it adds no condition. Entries added later
        // start at position 1.
        QCOMPARE(items.Item(QStringLiteral("Name"))->cmbBox->List(0), QStringLiteral("所有"));
        QVERIFY(items.Item(QStringLiteral("Name"))->Tag().isEmpty());
    }

    // Lines again lie 360 apart, starting at 180. A number range shares one line, each half 2100 /
    // 2 = 1050 wide, while a date range takes two: its to date drops to 1260 + 360 = 1620 and
    // pushes Memo to 1980.
    void oneColumnLayout()
    {
        // The to date starts at the midnight after today, here 2026-12-20 00:00, so without a
        // fixed clock the last check would change from day to day.
        FixedClock clock(QDateTime(QDate(2026, 12, 19), QTime(10, 0)));
        forms::Form f(QStringLiteral("dlgAdvSql"));
        ControlItems items;
        items.SetForm(&f);
        auto rs = ColumnRows({{"Name", "名称", 202}, {"Department", "部门", 202}, {"Amount", "金额", 3}, {"BillDate", "日期", 7},
                              {"Memo", "备注", 202}});
        InitControlsEx1(items, *rs);
        // Only the department drop-down gets its "..." button.
        QCOMPARE(Inputs(items), (QStringList{
                                    "1 Name 1020,180 2100x300",
                                    "1 Department 1020,540 2100x300",
                                    "4 cmdDepartment 3120,540 350x300",
                                    "0 Amountstart 1020,900 1050x300",
                                    "0 Amountend 2020,900 1050x300",
                                    "1 BillDate 1020,1260 1200x300",
                                    "2 BillDatestart 2320,1260 1500x300",
                                    "2 BillDateend 1020,1620 1500x300",
                                    "1 Memo 1020,1980 2100x300",
                                }));
        // Skips the labels of Name and Department and stops before Memo, leaving just the four
        // that belong to the two ranges.
        QCOMPARE(Labels(items).mid(2, 4), (QStringList{
                                              "-1 lblAmount 120,950 1000x300 金额",
                                              "-1 lblAmountend 2170,900 1000x300 至",
                                              "-1 lblBillDate 120,1310 1000x300 日期",
                                              "-1 lblBillDateend 220,1620 1000x300 至",
                                          }));
        QCOMPARE(items.Item(QStringLiteral("cmdDepartment"))->mCtrl->Caption(), QStringLiteral("..."));
        QCOMPARE(items.Item(QStringLiteral("BillDateend"))->dtp->DateTime(), QDateTime(QDate(2026, 12, 20), QTime(0, 0)));
    }

    // Runs the whole way from stored rows to controls: the measures come from DBTblList and the
    // columns from GridDisp, both stored under grid type 11300.
    void buildsFromTheSystemDatabase()
    {
        ProgramFolder folder(true);
        QVERIFY(OpenDbSys());
        db::Connection& sys = *gDbSys();
        QVERIFY(sys.Execute(QStringLiteral("INSERT INTO DBTblList (ID, GridType, lblWidth, ColWidth, RowHeight, SpaceColWidth, "
                                           "SpaceRowHeight) VALUES (11300, 11300, 1000, 2000, 300, 100, 60)")));
        const QString row = QStringLiteral("INSERT INTO GridDisp (ID, GridType, OrderNo, [Key], Caption, DataType, SQLFlag) "
                                           "VALUES (?, 11300, ?, ?, ?, ?, ?)");
        // Amount, second by OrderNo, is inserted before Name, so insertion order cannot pass for
        // the expected order.
        QVERIFY(sys.Execute(row, {11301, 2, "Amount", "金额", 5, 1}));
        QVERIFY(sys.Execute(row, {11302, 1, "Name", "名称", 202, 1}));
        QVERIFY(sys.Execute(row, {11303, 3, "Memo", "备注", 202, 0}));

        forms::Form f(QStringLiteral("dlgAdvSql"));
        ControlItems items;
        // With nothing to build, the form must stay unset as well as the collection empty. The
        // same collection then serves for the real build below.
        InitDynamicControlSql(&items, &f, nullptr, 11399, 2); // no searchable column
        QCOMPARE(items.Count(), 0);
        QVERIFY(items.mForm.isNull());

        InitDynamicControlSql(nullptr, &f, nullptr, 11300, 2); // no collection: nothing
        InitDynamicControlSql(&items, &f, nullptr, 11300, 2);
        QCOMPARE(items.mForm.data(), &f);
        QStringList keys;
        for (const ControlItem* i : items.Items())
            keys << i->Key;
        QCOMPARE(keys, (QStringList{"Name", "Amountstart", "Amountend"})); // OrderNo order, SQLFlag 1 only
        QVERIFY(folder.logLines().isEmpty());
        // sys refers to the object behind gDbSys(), so it must not be used after this call.
        CloseSysDbs();
    }

    // The row has a key and a title field but no type or measures. The failure must come out as
    // one log line naming the builder, with no partly built item left in the collection.
    void missingColumnStopsTheBuildAndIsLogged()
    {
        ProgramFolder folder;
        forms::Form f(QStringLiteral("dlgAdvSql"));
        ControlItems items;
        items.SetForm(&f);
        auto rs = db::Recordset::CreateDetached({{"Key", db::adVarWChar}, {"Title", db::adVarWChar}});
        rs->AddNew();
        rs->SetValue(QStringLiteral("Key"), QStringLiteral("Name"));
        rs->Update();
        rs->MoveFirst();
        InitControlsEx(items, *rs);
        QCOMPARE(items.Count(), 0);
        const QStringList lines = folder.logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].contains(QStringLiteral("mdlControlInitControlsEx()")));
    }

    // Each case fills the search pane, builds the condition and runs it on
    // both kinds: the term text and the rows it leaves.
    void conditions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fill"); // key=value;... ("Kind" takes a list position)
        // 0 asks for an equal text and 1 for a text contained anywhere, as in '%han%'. Numbers and
        // dates are compared the same way in either mode.
        QTest::addColumn<int>("like");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QList<int>>("ids");
        struct Case {
            const char* name;
            const char* fill;
            int like;
            const char* where;
            QList<int> ids;
        };
        // In the amount range "3.5元" is read as 3.5 and "1e2" as 100, so 10 and 3.5 pass and 200
        // does not. In the percent case "!" makes the next "%" literal, while the outer two stay
        // wildcards. With only a lower date given, the to date keeps its starting value and must
        // not become a bound, or the row of 2030 would be lost.
        const QList<Case> cases = {
            {"untouched pane", "", 0, "", {1, 2, 3, 4, 5, 6}},
            {"period choice alone", "BillDate=本年至今", 0, "", {1, 2, 3, 4, 5, 6}},
            {"lower amount", "Amountstart=0", 0, " and Amount>=0", {1, 4, 5, 6}},
            {"upper amount", "Amountend=10", 0, " and Amount<=10", {1, 2, 4, 6}},
            {"amount range, leading number", "Amountstart=3.5元;Amountend=1e2", 0, " and Amount>=3.5 and Amount<=100", {1, 6}},
            {"name equal", "Name=Zhang", 0, " and Name='Zhang'", {1}},
            {"name contains", "Name=han", 1, " and Name like '%han%' Escape '!'", {1}},
            {"quote in the text", "Name=O'Brien", 0, " and Name='O''Brien'", {4}},
            {"percent matched literally", "Name=50%", 1, " and Name like '%50!%%' Escape '!'", {5}},
            {"numeric list by item data", "Kind=2", 0, " and Kind=2", {2, 4}},
            {"numeric list showing all", "Kind=0", 0, "", {1, 2, 3, 4, 5, 6}},
            {"date range", "BillDatestart=2026-01-01;BillDateend=2026-12-31", 0,
             " and BillDate>=#2026-01-01# and BillDate<=#2026-12-31#", {1, 4}},
            {"upper date with a time", "BillDateend=2026-12-19 12:00:00", 0, " and BillDate<=#2026-12-19 12:00:00#", {1, 5, 6}},
            {"lower date only keeps future rows", "BillDatestart=2026-06-01", 0, " and BillDate>=#2026-06-01#", {2, 4}},
        };
        // Fourteen cases on two kinds give 28 rows. The kind goes into the row name, so a failure
        // shows which database it came from.
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const Case& c : cases)
                QTest::newRow(qPrintable(dbtest::KindName(kind) + QStringLiteral(": ") + QString::fromUtf8(c.name)))
                    << kind << QString::fromUtf8(c.fill) << c.like << QString::fromUtf8(c.where) << c.ids;
    }
    void conditions()
    {
        QFETCH(int, kind);
        QFETCH(QString, fill);
        QFETCH(int, like);
        QFETCH(QString, where);
        QFETCH(QList<int>, ids);
        // The skip has to come before dataDb(), since a server that is not set up would otherwise
        // count as a failed open.
        if (kind == db::KindServer && !dbtest::TestServer().ok) QSKIP("VELBO_TEST_PG not set");
        FixedClock clock(QDateTime(QDate(2026, 12, 19), QTime(10, 0)));
        db::Connection* c = dataDb(kind);
        QVERIFY(c);

        forms::Form f(QStringLiteral("dlgAdvSql"));
        ControlItems items;
        items.SetForm(&f);
        auto cols = ColumnRows(kSearchCols);
        InitControlsEx(items, *cols);
        // The show-all entry already holds position 0, so the added entries land at 1 and 2. Their
        // item data equals their position, which is why "Kind=2" serves both as the position to
        // choose and as the number in the term.
        forms::ComboBox* kindList = items.Item(QStringLiteral("Kind"))->cmbBox;
        QVERIFY(kindList);
        kindList->AddItem(QStringLiteral("甲"));
        kindList->SetItemData(1, 1);
        kindList->AddItem(QStringLiteral("乙"));
        kindList->SetItemData(2, 2);
        for (const QString& part : fill.split(u';', Qt::SkipEmptyParts)) {
            // The value is everything after the first "=", so a date with spaces and colons comes
            // through whole.
            const QString key = part.section(u'=', 0, 0), value = part.section(u'=', 1);
            ControlItem* item = items.Item(key);
            QVERIFY2(item, qPrintable(key));
            // Kind is set by position and date inputs through their own value. What remains,
            // including the BillDate period drop-down, is set as text.
            if (key == QStringLiteral("Kind"))
                kindList->SetListIndex(value.toInt());
            else if (item->dtp)
                item->dtp->SetValue(value);
            else
                item->SetText(value);
        }

        // Returns no rows, only the fields and their types. From these GetCtrlsSqlWhere learns
        // that Name needs a quoted text and Kind a plain number.
        db::RecordsetPtr shape = c->OpenRecordset(QStringLiteral("Select * From T Where 1=-1"));
        QVERIFY2(shape, qPrintable(c->LastError()));
        const QString built = GetCtrlsSqlWhere(items, shape.get(), like);
        QCOMPARE(built, where);

        // The built text is empty or begins with " and ", so the statement needs a condition in
        // front of it; 1=1 leaves the rows alone. Sorting by ID makes the result comparable with
        // the expected list.
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select ID From T Where 1=1") + built + QStringLiteral(" Order By ID"));
        QVERIFY2(rs, qPrintable(c->LastError()));
        QList<int> got;
        for (; !rs->Eof(); rs->MoveNext())
            got << rs->Value(0).toInt();
        QCOMPARE(got, ids);
    }

    // A pane left open over midnight still holds the to date of the day it was built, 2026-12-20.
    // Comparing that with a starting value worked out anew, now 2026-12-21, would turn it into a
    // bound nobody chose.
    void untouchedPaneBuiltYesterdayStillRestrictsNothing()
    {
        forms::Form f(QStringLiteral("dlgAdvSql"));
        ControlItems items;
        items.SetForm(&f);
        {
            // The inner block ends this clock before the next one is set.
            FixedClock built(QDateTime(QDate(2026, 12, 19), QTime(23, 59)));
            auto cols = ColumnRows(kSearchCols);
            InitControlsEx(items, *cols);
        }
        FixedClock now(QDateTime(QDate(2026, 12, 20), QTime(0, 1)));
        QCOMPARE(GetCtrlsSqlWhere(items, nullptr, 0), QString());
        // A to date the operator moves is a bound again.
        items.Item(QStringLiteral("BillDateend"))->dtp->SetValue(QStringLiteral("2026-12-21"));
        // 2026-12-21 is also what a pane built today would start with. It still counts as a bound,
        // because this pane started with another date.
        QCOMPARE(GetCtrlsSqlWhere(items, nullptr, 0), QStringLiteral(" and BillDate<=#2026-12-21#"));
    }

    // Inside a frame the controls are named after it; the terms still name
    // the fields.
    void conditionInsideAFrameNamesTheFields()
    {
        FixedClock clock(QDateTime(QDate(2026, 12, 19), QTime(10, 0)));
        forms::Form f(QStringLiteral("dlgAdvSql"));
        auto* frame = f.Create<forms::Frame>(QStringLiteral("frameParent"));
        ControlItems items;
        // Passing the frame puts its name before each key, so Name becomes frameParentName.
        items.SetForm(&f, frame);
        auto cols = ColumnRows(kSearchCols);
        InitControlsEx(items, *cols);
        QCOMPARE(items.Items().first()->Key, QStringLiteral("frameParentName"));
        // GetItem takes the bare field name and finds the prefixed item, so the calls here read
        // the same as without a frame.
        items.GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("Li"));
        items.GetItem(QStringLiteral("Amountend"))->SetText(QStringLiteral("9"));
        items.GetItem(QStringLiteral("BillDate"))->SetText(QStringLiteral("本年至今"));
        items.GetItem(QStringLiteral("BillDatestart"))->dtp->SetValue(QStringLiteral("2026-01-01"));
        // Only Name is described. The number and date terms still come out, so they do not depend
        // on the shape having their fields.
        auto shape = db::Recordset::CreateDetached({{"Name", db::adVarWChar}});
        QCOMPARE(GetCtrlsSqlWhere(items, shape.get(), 0),
                 QStringLiteral(" and Name='Li' and Amount<=9 and BillDate>=#2026-01-01#"));
    }

    // Grade is absent from the shape, so there is no field type to go by and the term uses the
    // number behind the entry, not its text. This holds even in contains mode: the result is
    // Grade=7, not a like term.
    void dropDownOfAnUnknownFieldComparesItemData()
    {
        forms::Form f(QStringLiteral("dlgAdvSql"));
        ControlItems items;
        items.SetForm(&f);
        auto cols = ColumnRows({{"Grade", "等级", 202}});
        InitControlsEx(items, *cols);
        forms::ComboBox* cmb = items.Item(QStringLiteral("Grade"))->cmbBox;
        cmb->AddItem(QStringLiteral("A"));
        cmb->SetItemData(1, 7);
        auto shape = db::Recordset::CreateDetached({{"Name", db::adVarWChar}});
        QCOMPARE(GetCtrlsSqlWhere(items, shape.get(), 1), QString()); // nothing chosen
        cmb->SetListIndex(1);
        QCOMPARE(GetCtrlsSqlWhere(items, shape.get(), 1), QStringLiteral(" and Grade=7"));
    }
};

QTEST_MAIN(TstSearch)
#include "tst_search.moc"

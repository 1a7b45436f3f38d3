// The condition of the report window's panel run against a table of rows on
// each kind: every frame (ranges to the second and by business day, the
// reminder horizon, the end-date columns, year and period, months as
// yyyymm, one year, quarters), the date presets, month ends and 29 February
// (bills and anniversaries), ";" lists with empty items, patterns typed as
// text, numbers and groups by their codes, the department scope, the open
// quantity rule, and the pieces written behind a table alias or checked
// against the columns of a view. Every text value holds a quote.
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "reports/RptQuery.h"
#include <QCoreApplication>
#include <QTest>
#include <functional>

namespace {

// One row of the fixture.
struct Row {
    // Cases name the rows they expect by this number, so renumbering a row means changing the
    // expected lists in Cases() too.
    int id;
    // Written to both BillDate and EndDate, so the end-date cases run on the same moments as the
    // bill-date ones.
    QDateTime billDate;
    // The month as yyyymm and the year of billDate, kept by hand: 29 February 2024 is 202402 and
    // 2024. They must follow billDate, because the month and year frames are tested on these
    // columns alone.
    int ym, yr;
    // Variants, so that a column can be null. Rows 4 and 5 differ on purpose: one department is
    // null and the other an empty string, and the case of a user without a department expects
    // both.
    QVariant customer, ckName, dept, birthday;
    int groupId;
    // The open quantity cases compare the first two: row 2 has 5 against 2 and row 3 has 3 against
    // 0, so both are open; row 1 has 5 against 5 and is not. The two texts are the ends of a code
    // range, such as A'100 to A'199.
    QVariant amount, amountExec, cusText1, cusText2;
};

// An invalid variant, which is bound as a database null.
QVariant Null() { return QVariant(); }

// The bill dates sit on the edges the frames must get right: half a second before March, the first
// moment of March and of July, 08:00 sharp, and the last hour of a year. The names overlap as
// well, so that a pattern and an exact match give different rows. A change to one value can alter
// the expected rows of many cases.
const QList<Row>& Rows()
{
    static const QList<Row> rows{
        // The last moment of a leap February, a fraction of a second before March.
        {1, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 500)), 202402, 2024, QStringLiteral("O'Brien"),
         QStringLiteral("总'仓"), QStringLiteral("销'售部"), QDate(1992, 2, 29), 12, 5, 5, QStringLiteral("A'100"),
         QStringLiteral("A'199")},
        {2, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), 202403, 2024, QStringLiteral("甲%公'司"), QStringLiteral("分'仓"),
         QStringLiteral("销'售部二组"), QDate(1990, 3, 1), 13, 5, 2, QStringLiteral("B'100"), QStringLiteral("B'199")},
        {3, QDateTime(QDate(2024, 1, 15), QTime(8, 0)), 202401, 2024, QStringLiteral("乙_公'司"), QStringLiteral("总'仓二"),
         QStringLiteral("采'购部"), QDate(1985, 12, 31), 12, 3, 0, Null(), Null()},
        {4, QDateTime(QDate(2024, 6, 30), QTime(12, 0)), 202406, 2024, QStringLiteral("丙'"), QString(), Null(), Null(), 0,
         Null(), Null(), Null(), Null()},
        {5, QDateTime(QDate(2024, 7, 1), QTime(0, 0)), 202407, 2024, QStringLiteral("丁#'"), QStringLiteral("分'仓"), QString(),
         QDate(2000, 1, 2), 13, 1, 1, Null(), Null()},
        {6, QDateTime(QDate(2023, 12, 31), QTime(23, 0)), 202312, 2023, QStringLiteral("' Or '1'='1"),
         QStringLiteral("总'仓"), QStringLiteral("采'购部"), Null(), 0, Null(), Null(), Null(), Null()},
    };
    return rows;
}

// Creates the table, fills it from Rows() and then adds the view. It stops at the first statement
// that fails, and the caller reads the error from the connection.
bool MakeFixture(db::Connection& c)
{
    if (!c.Execute(QStringLiteral(
            "CREATE TABLE TstCond (ID INTEGER, BillDate DATETIME, EndDate DATETIME, YM INTEGER, Yr INTEGER, "
            "Customer VARCHAR(50), CKName VARCHAR(50), OutDepartment VARCHAR(50), Birthday DATETIME, GroupID INTEGER, "
            "Amount NUMERIC(18,4), AmountExec NUMERIC(18,4), CusText1 VARCHAR(50), CusText2 VARCHAR(50))")))
        return false;
    // The insert names no columns, so the 14 values must stay in the order of the CREATE TABLE
    // statement. billDate appears twice because it fills EndDate as well.
    for (const Row& r : Rows()) {
        // The column takes a date and time, so a birthday is stored as midnight of its day; a
        // missing one stays null instead of turning into an invalid date.
        const QVariant birthday = r.birthday.isValid() ? QVariant(QDateTime(r.birthday.toDate(), QTime(0, 0))) : QVariant();
        if (!c.Execute(QStringLiteral("Insert Into TstCond Values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                       {r.id, r.billDate, r.billDate, r.ym, r.yr, r.customer, r.ckName, r.dept, birthday, r.groupId,
                        r.amount, r.amountExec, r.cusText1, r.cusText2}))
            return false;
    }
    // A view over some of its columns, as a builder's source.
    return c.Execute(QStringLiteral("CREATE VIEW v_TstCond AS Select ID, BillDate, Customer, CKName From TstCond"));
}

// Builds one visible field of the panel. An item of -1 means that the text was typed and not
// picked from a list, so hasItem is false; with 12, for example, the condition can use the code 12
// in place of the shown text. Item 0 counts as picked.
RptSlot Slot(const QString& key, const QString& text, int dataType = 8, int item = -1)
{
    RptSlot s;
    s.visible = true;
    s.key = key;
    s.text = text;
    s.dataType = dataType;
    s.hasItem = item >= 0;
    s.itemData = item;
    return s;
}

// With the time left out this is midnight, which the panel reads as a date alone when both ends
// have it.
QDateTime At(int y, int m, int d, int h = 0, int mi = 0, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi, s)); }

// The panel of a case: a range frame on BillDate unless the case says otherwise.
struct Case {
    // Becomes part of the test row's name after the kind, so it has to be unique within Cases().
    const char* name;
    // Changes a panel on which runs() has set only today; whatever a case leaves alone keeps the
    // panel's default.
    std::function<void(RptPanel&)> set;
    // In ascending order, because Ids() sorts by ID and the lists are compared item by item. Not
    // looked at when refused is true.
    QList<int> ids;   // the rows it selects
    bool refused = false;
    // Expected only where the typed department gives way to the user's own one.
    bool deptLimited = false;
};

// Overwrites kind and dateCode, so a case that needs another frame or column has to set it after
// this call, not before.
void Range(RptPanel& p, const QDateTime& s, const QDateTime& e)
{
    p.kind = 0;
    p.dateCode = QStringLiteral("BillDate");
    p.start = s;
    p.end = e;
}

// Turns a preset key into start and end the way the panel would, with the clock given by today:
// "MonthOne" on 15 March 2024 yields February, which holds row 1 only. If the key is not known,
// QVERIFY records the failure and leaves this helper, but not the test that called it.
void Preset(RptPanel& p, const char* key, const QDate& today)
{
    QDateTime s, e;
    QVERIFY(RptPresetRange(QLatin1String(key), today, p.dayTimeStart, s, e));
    Range(p, s, e);
    p.today = today;
}

// The meaning of period depends on kind. For kind 1 the cases use 1 to 12 for a month, 101 for the
// first quarter, 201 for the whole year and 202 and 203 for its halves; for kind 6 it is the
// quarter itself, and kind 5 needs the year only. Zero means nothing chosen.
void Period(RptPanel& p, int kind, int year, int period)
{
    p.kind = kind;
    p.dateCode = QStringLiteral("BillDate");
    p.year = year;
    p.period = period;
}

// Selects by day and month from today over the given number of days. From 30 December 2024 with 3
// days the horizon ends on 2 January, so the birthdays of 31 December (row 3) and 2 January (row
// 5) are found whatever their year. The range in 2000 is a filler that must not affect the result;
// dateCode is set after Range(), which would overwrite it.
void Birthdays(RptPanel& p, const QDate& today, long days)
{
    Range(p, At(2000, 1, 1), At(2000, 1, 1));
    p.dateCode = QStringLiteral("Birthday");
    p.today = today;
    p.tipDays = days;
}

// A user held to his own department: own is that department, typed is what stands in the field.
// His own is matched exactly, so 销'售部 finds row 1 but not row 2, whose 销'售部二组 merely begins with
// it. The field is put into slot 3.
void OnlyDept(RptPanel& p, const QString& own, const QString& typed)
{
    p.allDepartments = false;
    p.curDept = own;
    p.cond[3] = Slot(QStringLiteral("OutDepartment"), typed);
}

// The list is built on the first call and shared afterwards. runs_data() passes positions in it
// and runs() reads the same positions back, so both must use this one list.
const QList<Case>& Cases()
{
    const QList<int> all{1, 2, 3, 4, 5, 6};
    static const QList<Case> cases{
        // Date and time ranges.
        {"range to the second takes in its fractions", [](RptPanel& p) { Range(p, At(2024, 2, 29), At(2024, 2, 29, 23, 59, 59)); }, {1}},
        {"a date alone at both ends: the business day from 08:00",
         [](RptPanel& p) {
             // Both ends are midnight, so the range becomes 15 January 08:00 up to, but not
             // including, 1 March 08:00. Row 3 lies exactly on the lower edge, and row 2, at 1
             // March 00:00, still belongs to the business day of 29 February.
             p.dayTimeStart = QStringLiteral("08:00:00");
             Range(p, At(2024, 1, 15), At(2024, 2, 29));
         },
         {1, 2, 3}},
        {"a start at 08:00:01 leaves the bill of 08:00 out", [](RptPanel& p) { Range(p, At(2024, 1, 15, 8, 0, 1), At(2024, 3, 31, 1)); }, {1, 2}},
        {"reminder: the end 30 days ahead",
         [](RptPanel& p) {
             // The one second keeps the end from being a date alone. Moved on by 30 days it is 1
             // July 00:00:01, which just takes in row 5 at 1 July 00:00; without the move neither
             // row 4 nor row 5 would be reached.
             Range(p, At(2024, 6, 1), At(2024, 6, 1, 0, 0, 1));
             p.kind = 2;
             p.isTip = 1;
             p.tipDays = 30;
         },
         {4, 5}},
        {"end date: the upper bound only, days ahead",
         [](RptPanel& p) {
             // Rows 3 and 6 both lie before this start of 20 January, so they are found only if
             // the lower bound is left out.
             Range(p, At(2024, 1, 20), At(2024, 1, 31));
             p.kind = 4;
             p.dateCode = QStringLiteral("EndDate");
             p.tipDays = 1;
         },
         {3, 6}},
        {"no date column: every row", [](RptPanel& p) { Range(p, At(2030, 1, 1), At(2030, 1, 2)); p.dateCode.clear(); }, all},
        // Presets (clock injected through today).
        {"preset yesterday after a leap day", [](RptPanel& p) { Preset(p, "DayPre", QDate(2024, 3, 1)); }, {1}},
        {"preset last month in March", [](RptPanel& p) { Preset(p, "MonthOne", QDate(2024, 3, 15)); }, {1}},
        {"preset this month on its first day", [](RptPanel& p) { Preset(p, "MonthCur", QDate(2024, 3, 1)); }, {2}},
        {"preset last week over the month end", [](RptPanel& p) { Preset(p, "lastweek", QDate(2024, 3, 6)); }, {1, 2}},
        {"preset first half", [](RptPanel& p) { Preset(p, "HalfYear", QDate(2024, 5, 1)); }, {1, 2, 3, 4}},
        {"preset second half to today", [](RptPanel& p) { Preset(p, "halfyearnext", QDate(2024, 7, 2)); }, {5}},
        // Year and period.
        {"February of a leap year", [](RptPanel& p) { Period(p, 1, 2024, 2); }, {1}},
        {"March from its first moment", [](RptPanel& p) { Period(p, 1, 2024, 3); }, {2}},
        {"December at the year end", [](RptPanel& p) { Period(p, 1, 2023, 12); }, {6}},
        {"first quarter", [](RptPanel& p) { Period(p, 1, 2024, 101); }, {1, 2, 3}},
        {"whole year", [](RptPanel& p) { Period(p, 1, 2024, 201); }, {1, 2, 3, 4, 5}},
        {"first half ends with June", [](RptPanel& p) { Period(p, 1, 2024, 202); }, {1, 2, 3, 4}},
        {"second half", [](RptPanel& p) { Period(p, 1, 2024, 203); }, {5}},
        {"no period chosen: refused", [](RptPanel& p) { Period(p, 1, 2024, 0); }, {}, true},
        {"no year: refused", [](RptPanel& p) { Period(p, 1, 0, 2); }, {}, true},
        {"months as yyyymm", [](RptPanel& p) {
             // The days do not count: 10 February to 5 March means the months 202402 to 202403,
             // both included.
             p.kind = 3;
             p.dateCode = QStringLiteral("YM");
             p.start = At(2024, 2, 10);
             p.end = At(2024, 3, 5);
         }, {1, 2}},
        {"one year", [](RptPanel& p) { Period(p, 5, 2023, 0); p.dateCode = QStringLiteral("Yr"); }, {6}},
        {"third quarter", [](RptPanel& p) { Period(p, 6, 2024, 3); }, {5}},
        {"no quarter chosen: today's", [](RptPanel& p) { Period(p, 6, 2024, 0); p.today = QDate(2024, 5, 20); }, {4}},
        {"no frame: the fields only", [](RptPanel& p) { p.kind = -1; p.dateCode = QStringLiteral("BillDate"); }, all},
        // Anniversaries.
        {"29 February in a year without one", [](RptPanel& p) { Birthdays(p, QDate(2025, 2, 27), 2); }, {1, 2}},
        {"on 29 February itself", [](RptPanel& p) { Birthdays(p, QDate(2024, 2, 29), 0); }, {1}},
        {"across the year end", [](RptPanel& p) { Birthdays(p, QDate(2024, 12, 30), 3); }, {3, 5}},
        {"a horizon of a year or more: every date", [](RptPanel& p) { Birthdays(p, QDate(2024, 6, 1), 400); }, {1, 2, 3, 5}},
        // Slots.
        {"equal, a quote in the value", [](RptPanel& p) { p.sqlLike = 0; p.cond[0] = Slot(QStringLiteral("Customer"), QStringLiteral("O'Brien")); }, {1}},
        {"pattern: a typed % matches itself", [](RptPanel& p) { p.cond[0] = Slot(QStringLiteral("Customer"), QStringLiteral("%公'")); }, {2}},
        {"pattern: a typed _ matches itself", [](RptPanel& p) { p.cond[0] = Slot(QStringLiteral("Customer"), QStringLiteral("_公")); }, {3}},
        {"pattern: a part of the name", [](RptPanel& p) { p.cond[0] = Slot(QStringLiteral("CKName"), QStringLiteral("总'仓")); }, {1, 3, 6}},
        {"a # typed stays a #", [](RptPanel& p) { p.sqlLike = 0; p.cond[0] = Slot(QStringLiteral("Customer"), QStringLiteral("丁#'")); }, {5}},
        {"a statement typed is a value", [](RptPanel& p) {
             // This text is the customer name of row 6. Bound as a value it finds that row alone;
             // as part of the statement it would make the condition true for every row.
             p.sqlLike = 0;
             p.cond[0] = Slot(QStringLiteral("Customer"), QStringLiteral("' Or '1'='1"));
         }, {6}},
        {"list with empty items", [](RptPanel& p) { p.cond[0] = Slot(QStringLiteral("Customer"), QStringLiteral(";O'Brien;;甲%公'司;")); }, {1, 2}},
        {"list of empty items only: no piece", [](RptPanel& p) { p.cond[0] = Slot(QStringLiteral("Customer"), QStringLiteral(";; ;")); }, all},
        {"two lists, each its own group", [](RptPanel& p) {
             // Each list needs brackets of its own. Without them the last Or would stand alone and
             // bring in rows 2 and 5, which are in 分'仓 but belong to other customers. Row 4 fits
             // the first list only, as it has no warehouse name.
             p.cond[0] = Slot(QStringLiteral("Customer"), QStringLiteral("O'Brien;丙'"));
             p.cond[5] = Slot(QStringLiteral("CKName"), QStringLiteral("总'仓;分'仓"));
         }, {1}},
        {"all, empty and hidden slots add nothing", [](RptPanel& p) {
             // Three separate reasons to leave a slot out: the word for "all", no text, and not
             // visible. Were the hidden one used, only row 1 would remain.
             p.cond[0] = Slot(QStringLiteral("Customer"), QStringLiteral("所有"));
             p.cond[1] = Slot(QStringLiteral("CKName"), QString());
             p.cond[2] = Slot(QStringLiteral("Customer"), QStringLiteral("O'Brien"));
             p.cond[2].visible = false;
         }, all},
        {"group by its code", [](RptPanel& p) { p.cond[1] = Slot(QStringLiteral("GroupID"), QStringLiteral("五'金"), 8, 12); }, {1, 3}},
        {"number by its code", [](RptPanel& p) { p.cond[1] = Slot(QStringLiteral("Yr"), QStringLiteral("2023'"), 3, 2023); }, {6}},
        {"number typed, not in its list: nothing", [](RptPanel& p) { p.cond[1] = Slot(QStringLiteral("Yr"), QStringLiteral("2023"), 3); }, all},
        {"truth value: nothing", [](RptPanel& p) { p.cond[1] = Slot(QStringLiteral("GroupID"), QStringLiteral("是'"), 11, 1); }, all},
        {"bar code within the code range", [](RptPanel& p) {
             // The table has no BarCode column, so the key must be turned into a test on the code
             // range: A'150 lies between A'100 and A'199 of row 1 and outside B'100 to B'199 of
             // row 2. Rows without a range are not found.
             p.autoCalcBarcode = true;
             p.cond[1] = Slot(QStringLiteral("BarCode"), QStringLiteral("A'150"));
         }, {1}},
        // The department scope.
        {"every department: a part of the name", [](RptPanel& p) { p.cond[3] = Slot(QStringLiteral("OutDepartment"), QStringLiteral("销'售部")); }, {1, 2}},
        {"own department exactly, the slot empty", [](RptPanel& p) { OnlyDept(p, QStringLiteral("销'售部"), QString()); }, {1}},
        {"own department typed", [](RptPanel& p) { OnlyDept(p, QStringLiteral("销'售部"), QStringLiteral("销'售部")); }, {1}},
        {"another department typed: held to his own", [](RptPanel& p) { OnlyDept(p, QStringLiteral("采'购部"), QStringLiteral("销'售部")); }, {3, 6}, false, true},
        {"no department of his own: the rows of none", [](RptPanel& p) { OnlyDept(p, QString(), QStringLiteral("所有")); }, {4, 5}},
        // The open quantity.
        {"open quantity of report 218", [](RptPanel& p) { p.anlyId = 218; p.showUnExec = 1; }, {2, 3}},
        {"report 219 has none", [](RptPanel& p) { p.anlyId = 219; p.showUnExec = 1; }, all},
        {"date and fields together", [](RptPanel& p) {
             // The quarter alone gives rows 1, 2 and 3 and the name pattern 1, 3 and 6; joined by
             // And, 1 and 3 remain.
             Period(p, 1, 2024, 101);
             p.cond[0] = Slot(QStringLiteral("CKName"), QStringLiteral("总'仓"));
         }, {1, 3}},
    };
    return cases;
}

// Runs the condition and returns the IDs found, in order. The source gets the alias t, so the
// condition passed in must be written for t or without an alias.
QList<int> Ids(db::Connection& c, const QString& from, const BoundSql& cond)
{
    // A condition may be empty or start with And, neither of which can follow Where directly. An
    // opening 1=1 makes both valid without changing the result.
    QString where = cond.text;
    if (where.trimmed().isEmpty())
        where = QStringLiteral("1=1");
    else if (where.trimmed().startsWith(QLatin1String("And"), Qt::CaseInsensitive))
        where = QStringLiteral("1=1") + where;
    QList<int> ids;
    // Both parts are put in by a single arg() call, so a %1 or %2 within the condition would not
    // be taken for a placeholder, as it could be with two calls in a row.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select t.ID From %1 t Where %2 Order By t.ID").arg(from, where), cond.params);
    if (!rs) {
        qWarning() << c.LastError() << where;
        // No row has this ID, so a statement that fails can't pass for one that finds nothing.
        return {-1};
    }
    for (; !rs->Eof(); rs->MoveNext())
        ids << rs->Value(0).toInt();
    return ids;
}

// True only for the server kind when no test server is available; the file kind always runs.
bool NoServer(int kind) { return kind == db::KindServer && !dbtest::TestServer().ok; }

} // namespace

class TstRptCondition : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

    // Opens the database of a kind and builds the fixture only when its table is not there yet, so
    // the many cases can share one set of rows without adding them twice. Returns null if either
    // the opening or the building fails.
    db::Connection* Fixture(int kind)
    {
        db::Connection* c = m_scratch.open(kind);
        if (c && !c->TableExists(QStringLiteral("TstCond")) && !MakeFixture(*c)) {
            qWarning() << c->LastError();
            return nullptr;
        }
        return c;
    }

private slots:
    void runs_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("index");
        // Every case runs on both kinds, since the same condition has to select the same rows on
        // each.
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (int i = 0; i < Cases().size(); ++i)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(dbtest::KindName(kind), QLatin1String(Cases()[i].name))))
                    << kind << i;
    }
    // Each case selects its rows, its columns behind the alias of the statement.
    void runs()
    {
        QFETCH(int, kind);
        QFETCH(int, index);
        if (NoServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = Fixture(kind);
        QVERIFY(c);
        const Case& k = Cases()[index];
        RptPanel p;
        // A fixed day makes the result independent of the real date. It is set before the case is
        // applied, so that a case can put its own day in its place.
        p.today = QDate(2024, 3, 10);
        k.set(p);
        const RptCond cond = RptConditionOf(p);
        QCOMPARE(cond.Refused(), k.refused);
        QCOMPARE(cond.deptLimited, k.deptLimited);
        // A refused panel must give an empty condition through RptCondition() as well. There are
        // no rows to compare, so the test ends here.
        if (k.refused) {
            QVERIFY(RptCondition(p).IsEmpty());
            return;
        }
        // No value is ever written into the text.
        const QString text = cond.Sql().text;
        // Empty texts are left out because every string contains the empty one, and the word for
        // "all" because it is no value. A ";" list is looked for as a whole, not item by item.
        for (const RptSlot& s : p.cond)
            if (!s.text.isEmpty() && s.text != QStringLiteral("所有"))
                QVERIFY2(!text.contains(s.text), qPrintable(text));
        // The user's own department comes from the panel and not from a slot, so the loop above
        // does not cover it.
        QVERIFY(p.curDept.isEmpty() || !text.contains(p.curDept));
        QCOMPARE(Ids(*c, QStringLiteral("TstCond"), cond.Sql(QStringLiteral("t"))), k.ids);
        // The table must outlast the query, whatever text was typed into the panel.
        QVERIFY(c->TableExists(QStringLiteral("TstCond")));
    }

    // The half-open range a builder binds for itself, per frame.
    void panelRanges_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("period");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("before");
        // An invalid date and time plays two parts: an end the frame does not need, and the
        // expected answer when there is no range.
        const QDateTime none;
        // The upper bound is exclusive: 23:59:59 plus one second is 1 March 00:00, which keeps the
        // fractions of the last second inside. The 08:00 start of day set in the test does not
        // shift these ends, because they carry times of their own.
        QTest::newRow("range to the second") << 0 << 0 << 0 << At(2024, 2, 1, 9) << At(2024, 2, 29, 23, 59, 59)
                                             << At(2024, 2, 1, 9) << At(2024, 3, 1);
        // Dates alone do follow the start of day: the last day, 29 February, runs until 1 March
        // 08:00.
        QTest::newRow("range of dates alone, the day from 08:00") << 4 << 0 << 0 << At(2024, 2, 1) << At(2024, 2, 29)
                                                                 << At(2024, 2, 1, 8) << At(2024, 3, 1, 8);
        QTest::newRow("leap February") << 1 << 2024 << 2 << none << none << At(2024, 2, 1) << At(2024, 3, 1);
        QTest::newRow("second half") << 1 << 2024 << 203 << none << none << At(2024, 7, 1) << At(2025, 1, 1);
        QTest::newRow("no period") << 1 << 2024 << 0 << none << none << none << none;
        // Widened to whole months: 5 December to 3 February becomes 1 December up to, but not
        // including, 1 March.
        QTest::newRow("months") << 3 << 0 << 0 << At(2023, 12, 5) << At(2024, 2, 3) << At(2023, 12, 1) << At(2024, 3, 1);
        QTest::newRow("year") << 5 << 2023 << 0 << none << none << At(2023, 1, 1) << At(2024, 1, 1);
        // With no quarter chosen, the one of today is taken; the test sets 10 March, hence January
        // to March.
        QTest::newRow("quarter, none chosen") << 6 << 2024 << 0 << none << none << At(2024, 1, 1) << At(2024, 4, 1);
        QTest::newRow("fourth quarter") << 6 << 2024 << 4 << none << none << At(2024, 10, 1) << At(2025, 1, 1);
        // Start, end, year and period are all filled in here, to show that without a frame none of
        // them yields a range.
        QTest::newRow("no frame") << -1 << 2024 << 2 << At(2024, 1, 1) << At(2024, 1, 2) << none << none;
    }
    void panelRanges()
    {
        QFETCH(int, kind);
        QFETCH(int, year);
        QFETCH(int, period);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, before);
        RptPanel p;
        p.kind = kind;
        p.year = year;
        p.period = period;
        p.start = start;
        p.end = end;
        p.dayTimeStart = QStringLiteral("08:00:00");
        p.today = QDate(2024, 3, 10);
        QDateTime a, b;
        // The return value tells whether there is a range. When there is none, both ends must also
        // stay invalid, which the two comparisons below check against the invalid expected values.
        QCOMPARE(RptPanelRange(p, a, b), from.isValid());
        QCOMPARE(a, from);
        QCOMPARE(b, before);
    }

    // The field pieces over a view's columns: a column the view lacks is
    // told, not dropped; the columns found keep the view's spelling.
    void piecesOverAView_data() { dbtest::AddKindRows(); }
    // Takes one panel through three steps: the whole condition over the view, its field pieces
    // alone, and then two fields the view does not have.
    void piecesOverAView()
    {
        QFETCH(int, kind);
        if (NoServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = Fixture(kind);
        QVERIFY(c);
        const QStringList cols = RptSourceColumns(*c, QStringLiteral("v_TstCond"));
        QCOMPARE(cols.size(), 4);
        // Anything but a plain source name yields no columns.
        QVERIFY(RptSourceColumns(*c, QStringLiteral("v_TstCond; Drop")).isEmpty());
        RptPanel p;
        Period(p, 1, 2024, 3);
        // The prefix H and the lower-case spelling both differ from the view. The column is still
        // found and written behind the alias t.
        p.dateCode = QStringLiteral("H.billdate"); // as the report's own query names it
        p.sqlLike = 0;
        p.cond[0] = Slot(QStringLiteral("customer"), QStringLiteral("甲%公'司"));
        RptCond cond = RptConditionOf(p);
        // The date column belongs to the frame and is not listed among the fields.
        QCOMPARE(cond.FieldColumns(), QStringList{QStringLiteral("customer")});
        BoundSql sql;
        const Result r = cond.Sql(RptColumnsIn(cols, QStringLiteral("t")), sql);
        QVERIFY2(r, qPrintable(r.reason));
        // The third column of the view is the customer. The slot says "customer", but the
        // statement must carry the name as the view reports it.
        QVERIFY(sql.text.contains(QStringLiteral("t.") + cols[2]));
        QCOMPARE(Ids(*c, QStringLiteral("v_TstCond"), sql), (QList<int>{2}));
        BoundSql fields;
        QVERIFY(cond.FieldSql(RptColumnsIn(cols, QStringLiteral("t")), fields));
        // The pieces are meant to be appended to an existing condition, hence the leading And. The
        // single parameter below shows that the bounds of the date frame are not part of them.
        QVERIFY(fields.text.startsWith(QStringLiteral(" And ")));
        QCOMPARE(fields.params, (QVariantList{QStringLiteral("甲%公'司")}));

        // Neither column is in the view, though both are in the table beneath it. Two are used so
        // that the message is seen to name all of them, in slot order, and not just the first.
        p.cond[1] = Slot(QStringLiteral("OutDepartment"), QStringLiteral("销'售部"));
        p.cond[2] = Slot(QStringLiteral("GroupID"), QStringLiteral("五金"), 3, 12);
        cond = RptConditionOf(p);
        const Result missing = cond.FieldSql(RptColumnsIn(cols, QStringLiteral("t")), fields);
        QVERIFY(!missing);
        QVERIFY(missing.reason.contains(QStringLiteral("OutDepartment,GroupID")));
        // The same object still held the pieces of the successful call above, so a failure has to
        // clear it; otherwise a caller could run on with an outdated condition.
        QVERIFY(fields.IsEmpty());
    }
};

// The application object has to exist before the tests run and outlive them. A QCoreApplication is
// enough, as nothing here opens a window.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstRptCondition t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_rpt_condition.moc"

// Receipt and payment bills from the bill finder's list, on both kinds of
// set: one bill per party (grouped by the party's code, whatever lies
// between), each through the bill save in a transaction of its own, so that
// a failure in the second party's bill leaves the first's saved whole (its
// sources paid, its party's totals following) and the second's not at all;
// the amount typed refused above what is open of the bill, also when
// another station paid it meanwhile.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "bills/FindPay.h"
#include "bills/record/OrderStore.h"
#include "core/SysDb.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QCoreApplication>

using namespace billtest;

namespace {

// Each test that opens a bill set hands this list to OPEN_REUSED_BILL_SET. The tests count whole
// tables, such as two lines in all of JXC_SFDetail, so a row left there by an earlier data row
// would spoil the figures.
const QStringList kTouched{QStringLiteral("JXC_IOCK"),    QStringLiteral("JXC_SFB"),     QStringLiteral("JXC_SFDetail"),
                           QStringLiteral("Pub_Customer"), QStringLiteral("Pub_Vender"), QStringLiteral("Sys_Log"),
                           QStringLiteral("TP_OrderCodeTaken")};

// A listed stock bill of the side's type, stored as the list shows it.
struct Source {
    // The code comes back in the stored bills as RelBillCode and OldCode. The partyCode decides
    // the grouping, and party is only the name shown beside it.
    QString code, partyCode, party;
    double total = 0, paid = 0;
};

bool storeSource(const PaySide& side, long id, const Source& s)
{
    // A column name cannot be bound as a parameter, so side.partyKey is joined into the text. It
    // stands last in the column list, which is why s.party is the last value. The day is the ID
    // behind a fixed 0, so ID 3 gives 2026-03-03 and the IDs have to stay between 1 and 9.
    return Exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, BillDate, FlagE, CheckFlag, TotalPrice, "
                               "YSFMoney, YTMoney, YUSFK, InOutType, CustomerCode, ") +
                    side.partyKey + QStringLiteral(") Values (?, ?, ?, ?, 0, 0, ?, ?, 0, 0, ?, ?, ?)"),
                {qlonglong(id), qlonglong(side.listedType), s.code, QStringLiteral("2026-03-0%1 10:00:00").arg(id),
                 s.total, s.paid, side.receipt ? -1 : 1, s.partyCode, s.party});
}

// Also a name to be joined into statements: receipts are settled with customers, payments with
// vendors.
QString partyTable(const PaySide& side) { return side.receipt ? QStringLiteral("Pub_Customer") : QStringLiteral("Pub_Vender"); }

// The party with totals that agree with its bills.
bool storeParty(const PaySide& side, long id, const QString& code, const QString& name, double je)
{
    // The amount je is bound twice, as the total and as the open part, with nothing paid. It must
    // therefore be the sum of the party's unpaid bills: 100 + 80 + 200 = 380 for P01 below.
    return Exec(QStringLiteral("Insert Into ") + partyTable(side) +
                    QStringLiteral(" (ID, Code, Name, TotalJE, TotalYSFMoney, TotalWSFMoney) Values (?, ?, ?, ?, 0, ?)"),
                {qlonglong(id), code, name, je, je});
}

// The list as the finder loads it: the columns the build reads, one row a bill.
void fillList(grid::GridModel& g, const PaySide& side, const QList<Source>& rows)
{
    // The place in this list is the column number, and the cell writes below use those numbers
    // directly, so a key added in the middle moves them all. Place 0 is the fixed column and gets
    // no key.
    const QStringList keys{QString(),         paycol::Code,     side.partyKey,    paycol::CustomerCode, paycol::TotalPrice,
                           paycol::YSFMoney,  paycol::YTMoney,  paycol::YUSFK,    paycol::WSFMoney,     paycol::SFKFlag,
                           paycol::BCSFMoney};
    g.SetCols(int(keys.size()));
    g.SetFixedCols(1);
    // One row more than there are bills: row 0 is the heading, so rows[0] stands in grid row 1.
    g.SetRows(int(rows.size()) + 1);
    g.SetFixedRows(1);
    for (int c = 1; c < keys.size(); ++c)
        g.SetColKey(c, keys[c]);
    for (int i = 0; i < rows.size(); ++i) {
        const int r = i + 1;
        g.SetTextMatrix(r, 1, rows[i].code);
        g.SetTextMatrix(r, 2, rows[i].party);
        g.SetTextMatrix(r, 3, rows[i].partyCode);
        // QString::number keeps six significant digits by default, enough for the small amounts
        // used here; 1234567 would come out as 1.23457e+06.
        g.SetTextMatrix(r, 4, QString::number(rows[i].total));
        g.SetTextMatrix(r, 5, QString::number(rows[i].paid));
        g.SetTextMatrix(r, 6, QStringLiteral("0"));
        g.SetTextMatrix(r, 7, QStringLiteral("0"));
    }
    // Has to come after the amounts are in place, since it works out the open column from them: a
    // total of 10 with nothing paid shows 10. The tick and the amount to pay stay empty until mark
    // is called.
    ShowOpenAmounts(g);
}

void mark(grid::GridModel& g, int row, const QString& amount)
{
    // Writes the amount straight into the cell, past the checks made on typing, which is how
    // marksAndGroups can put a negative one there. The tick column is left alone.
    g.SetTextMatrix(row, g.ColIndex(paycol::BCSFMoney), amount);
}

QList<PayGroup> groupsOf(const grid::GridModel& g, const PaySide& side)
{
    QList<PayRow> marked;
    // When the rows are refused, the reason is only logged and the grouping goes on with what was
    // read, so the caller notices by its own comparison of the groups.
    const Result r = ReadPayRows(g, side, marked);
    if (!r)
        qWarning() << r.reason;
    return GroupPayRows(marked);
}

// Makes the line inserts of one source bill fail (the second party's), on both kinds.
bool failLinesOf(const QString& relCode)
{
    // In SQLite the condition stands in the trigger itself. RAISE(ABORT) undoes the failing insert
    // but leaves the transaction open, so taking back the rest of the bill is up to the bill save,
    // and that is what the test is after.
    if (Db().Kind() == db::KindFile)
        return Exec(QStringLiteral("CREATE TRIGGER vbt_fail_line BEFORE INSERT ON JXC_SFDetail WHEN NEW.RelBillCode = '%1' "
                                   "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                        .arg(relCode));
    // PostgreSQL wants a function behind the trigger. RETURN NEW is needed for the lines of other
    // bills: a BEFORE trigger that returns null would drop them silently. The words of the
    // exception are the same on both kinds, because the test looks for them in the failure text.
    return Exec(QStringLiteral("CREATE OR REPLACE FUNCTION vbt_fail_line() RETURNS trigger AS $$ BEGIN IF NEW.RelBillCode = "
                               "'%1' THEN RAISE EXCEPTION 'injected failure'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                    .arg(relCode)) &&
           Exec(QStringLiteral("CREATE TRIGGER vbt_fail_line BEFORE INSERT ON JXC_SFDetail FOR EACH ROW EXECUTE FUNCTION "
                               "vbt_fail_line()"));
}

bool stopFailingLines()
{
    if (Db().Kind() == db::KindFile)
        return Exec(QStringLiteral("DROP TRIGGER vbt_fail_line"));
    // The trigger depends on the function, so PostgreSQL would refuse to drop the function alone;
    // CASCADE takes the trigger with it.
    return Exec(QStringLiteral("DROP FUNCTION vbt_fail_line() CASCADE"));
}

double paidOf(const QString& code)
{
    // Turned into a number, so that the tests compare amounts and not the way each database writes
    // them.
    return rt::Val(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("YSFMoney"), QStringLiteral("Code = ?"), {code}));
}

QStringList partyDiffs()
{
    QList<PartyDiff> diffs;
    // A failed run adds its reason to the list. Without that, a rebuild that never got to compare
    // anything would return an empty list and pass for full agreement.
    const Result r = RebuildPartyTotals(Db(), true, &diffs);
    QStringList out;
    if (!r)
        out << r.reason;
    for (const PartyDiff& d : diffs)
        out << d.code;
    return out;
}

void addSideRows()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<long>("msgID");
    // Two kinds of set times two sides makes four rows, named from receipts-file to
    // payments-server.
    for (const auto& [kind, name] : {std::pair{int(db::KindFile), "file"}, std::pair{int(db::KindServer), "server"}}) {
        // The L matters: the column is declared as long and QtTest compares the types of column
        // and value exactly, as it does again at QFETCH(long, msgID).
        QTest::newRow(qPrintable(QStringLiteral("receipts-%1").arg(QLatin1String(name)))) << kind << 1404L;
        QTest::newRow(qPrintable(QStringLiteral("payments-%1").arg(QLatin1String(name)))) << kind << 1405L;
    }
}

} // namespace

// The tests of typed amounts and of grouping open no bill set. The other three open one for each
// data row, store the same two parties in it through storeTwoParties, build the bills and then
// read the tables back. What they share over the whole run is the scratch area, the program folder
// and the recording shell.
class TstFindPay : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // Held by pointer because the folder is made in initTestCase and must go in cleanupTestCase,
    // while the test object itself lives until the end of main.
    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

    // Party A (two bills, one unmarked bill of its own between), party B
    // (one bill) listed between A's bills.
    void storeTwoParties(const PaySide& side, grid::GridModel& g)
    {
        // The marks further down take 60 + 180 = 240 of P01's 380 and all of P02's 50, so the
        // build has to come to 290 and leave P01 with 140 open. S3 stands between P01's bills to
        // show that grouping does not depend on neighbouring rows.
        const QList<Source> list{{QStringLiteral("S1"), QStringLiteral("P01"), QStringLiteral("甲方"), 100, 0},
                                 {QStringLiteral("S2"), QStringLiteral("P01"), QStringLiteral("甲方"), 80, 0},
                                 {QStringLiteral("S3"), QStringLiteral("P02"), QStringLiteral("乙方"), 50, 0},
                                 {QStringLiteral("S4"), QStringLiteral("P01"), QStringLiteral("甲方"), 200, 0}};
        // The IDs run from 1 in list order, so bill S4 has ID 4 and also grid row 4. A QVERIFY
        // that fails in this helper leaves only the helper; the calling test is marked as failed
        // but runs on.
        for (int i = 0; i < list.size(); ++i)
            QVERIFY(storeSource(side, i + 1, list[i]));
        QVERIFY(storeParty(side, 1, QStringLiteral("P01"), QStringLiteral("甲方"), 380));
        QVERIFY(storeParty(side, 2, QStringLiteral("P02"), QStringLiteral("乙方"), 50));
        fillList(g, side, list);
        mark(g, 1, QStringLiteral("60"));   // S1 in part
        mark(g, 3, QStringLiteral("50"));   // S3 whole
        mark(g, 4, QStringLiteral("180"));  // S4 in part; S2 not marked
    }

private slots:
    void initTestCase()
    {
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        m_shell = std::make_unique<ui::RecordingShellScope>();
    }
    void cleanupTestCase()
    {
        // The databases are closed and the session is reset first; the program folder, made before
        // everything else, goes last.
        CloseSysDbs();
        CurrentSession().Reset();
        m_shell.reset();
        m_prog.reset();
    }
    // QtTest calls this after each data row, also after one that failed halfway, so no bill set
    // stays open for the next.
    void cleanup() { CloseDbAdo(); }

    // What the operator types or ticks against what is open of the bill.
    void editChecks_data()
    {
        QTest::addColumn<QString>("typed");  // "tick" / "untick" for the tick column
        QTest::addColumn<double>("open");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString tooMuch = QStringLiteral("收付款金额不能大于未收付金额，请重新输入！");
        const QString nothing = QStringLiteral("无未收付款金额不能收付！");
        // These first rows fix the limit: the whole open amount may be taken, and a cent more is
        // refused.
        QTest::newRow("below the open amount") << "30.5" << 100.0 << int(PayEdit::Accept) << "30.5" << "";
        QTest::newRow("exactly the open amount") << "100" << 100.0 << int(PayEdit::Accept) << "100" << "";
        // The number in front is read and the rest dropped. The text to show is written anew from
        // the number, hence 12.5 and not 12.50.
        QTest::newRow("its number taken") << "12.50元" << 100.0 << int(PayEdit::Accept) << "12.5" << "";
        QTest::newRow("above the open amount") << "100.01" << 100.0 << int(PayEdit::Refuse) << "" << tooMuch;
        QTest::newRow("negative") << "-5" << 100.0 << int(PayEdit::Refuse) << ""
                                  << QStringLiteral("收付款金额必须大于0，请重新输入！");
        // Zero is no error: the cell is emptied without a message.
        QTest::newRow("zero clears") << "0" << 100.0 << int(PayEdit::Clear) << "" << "";
        // The same message as for a tick with nothing open, but a different outcome: a typed
        // amount is cleared, whereas the tick is refused.
        QTest::newRow("nothing open") << "10" << 0.0 << int(PayEdit::Clear) << "" << nothing;
        QTest::newRow("tick takes the open amount") << "tick" << 75.25 << int(PayEdit::Accept) << "75.25" << "";
        // An open amount below zero, as on a bill paid beyond its total, counts as nothing open.
        QTest::newRow("tick with nothing open") << "tick" << -3.0 << int(PayEdit::Refuse) << "" << nothing;
        QTest::newRow("untick clears") << "untick" << 75.0 << int(PayEdit::Clear) << "" << "";
    }
    void editChecks()
    {
        QFETCH(QString, typed);
        QFETCH(double, open);
        // The two words stand for clicks on the tick column and go to CheckPayTick; whatever else
        // the row holds is checked as typed text.
        const PayEdit e = typed == QLatin1String("tick")     ? CheckPayTick(true, open)
                          : typed == QLatin1String("untick") ? CheckPayTick(false, open)
                                                             : CheckPayAmount(typed, open);
        QTEST(int(e.kind), "kind");
        // The text means something only when the edit is accepted, so for the other outcomes an
        // empty one is compared.
        QTEST(e.kind == PayEdit::Accept ? e.amountText : QString(), "text");
        QTEST(e.message, "message");
    }

    // Grouping by the party's code, marks and the columns the build needs.
    void marksAndGroups()
    {
        const PaySide side = PaySideOf(1404);
        grid::GridModel g;
        // Three cases in four rows: A1 and A2 share a code under different names, B1 stands
        // between them, and N1 has no code at all.
        fillList(g, side,
                 {{QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("甲"), 10, 0},
                  {QStringLiteral("B1"), QStringLiteral("C2"), QStringLiteral("乙"), 10, 0},
                  {QStringLiteral("A2"), QStringLiteral("C1"), QStringLiteral("甲（改名）"), 10, 0},
                  {QStringLiteral("N1"), QString(), QStringLiteral("无编码"), 10, 0}});
        QCOMPARE(g.TextMatrix(1, g.ColIndex(paycol::WSFMoney)), QStringLiteral("10"));
        QCOMPARE(g.CellBackColor(1, g.ColIndex(paycol::WSFMoney)), kOpenAmountColor);
        mark(g, 1, QStringLiteral("4"));
        mark(g, 2, QStringLiteral("5"));
        mark(g, 3, QStringLiteral("6"));
        mark(g, 4, QStringLiteral("7"));
        const QList<PayGroup> groups = groupsOf(g, side);
        // The marks 4 and 6 meet in C1 although the name changed, which gives 10. C2 has 5, and
        // the row without a code forms a group of its own with 7, known by its name; together 22.
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups[0].partyCode, QStringLiteral("C1"));
        QCOMPARE(groups[0].rows.size(), 2);
        QCOMPARE(groups[0].total, 10.0);
        QCOMPARE(groups[1].partyCode, QStringLiteral("C2"));
        QCOMPARE(groups[2].party, QStringLiteral("无编码"));
        QCOMPARE(PayTotal(groups), 22.0);

        // A negative amount and a missing column refuse the whole build.
        QList<PayRow> marked;
        // One bad row is enough to refuse the reading, though the other three are in order, and
        // the reason names the bill.
        mark(g, 2, QStringLiteral("-5"));
        Result r = ReadPayRows(g, side, marked);
        QVERIFY(!r);
        QVERIFY2(r.reason.contains(QStringLiteral("B1")), qPrintable(r.reason));
        // Renaming the key makes the column impossible to find. This has to be the last step,
        // since mark looks the column up by the same key.
        g.SetColKey(g.ColIndex(paycol::BCSFMoney), QStringLiteral("Other"));
        r = ReadPayRows(g, side, marked);
        QVERIFY(!r);
        QVERIFY2(r.reason.contains(QStringLiteral("BCSFMoney")), qPrintable(r.reason));
    }

    void onePerParty_data() { addSideRows(); }
    void onePerParty()
    {
        QFETCH(int, kind);
        QFETCH(long, msgID);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched);
        const PaySide side = PaySideOf(msgID);
        grid::GridModel g;
        storeTwoParties(side, g);

        // The groups follow the first appearance of each party: P01 with rows 1 and 4, then P02
        // with row 3. The parties of the outcome and the stored bills keep that order.
        const QList<PayGroup> groups = groupsOf(g, side);
        QCOMPARE(groups.size(), 2);
        QCOMPARE(PayTotal(groups), 290.0);
        const PayBuildOutcome out = BuildPayBills(Db(), side, groups, QStringLiteral("2026-03-10"));
        QCOMPARE(out.Failed(), 0);
        QCOMPARE(out.parties.size(), 2);
        QVERIFY(out.Last());
        QCOMPARE(out.Last()->CustomerCode, QStringLiteral("P02"));

        // Two bills, A's first: totals, the first source bill's number and the cash account.
        const QString where = QStringLiteral("OrderType = %1").arg(side.newType);
        // Read in the order of the IDs, so that the list also proves which bill was stored first.
        QCOMPARE(Column(QStringLiteral("JXC_SFB"), QStringLiteral("CustomerCode"), where, {}, QStringLiteral("ID")),
                 (QStringList{QStringLiteral("P01"), QStringLiteral("P02")}));
        QCOMPARE(Column(QStringLiteral("JXC_SFB"), QStringLiteral("TotalPrice"), where, {}, QStringLiteral("ID")),
                 (QStringList{QStringLiteral("240"), QStringLiteral("50")}));
        // A bill for several sources keeps only the first one's number here: S1 for the bill that
        // pays S1 and S4. The remark is made from the same number.
        QCOMPARE(Column(QStringLiteral("JXC_SFB"), QStringLiteral("OldCode"), where, {}, QStringLiteral("ID")),
                 (QStringList{QStringLiteral("S1"), QStringLiteral("S3")}));
        QCOMPARE(Value(QStringLiteral("JXC_SFB"), QStringLiteral("Remark"), QStringLiteral("CustomerCode = 'P01'")),
                 QStringLiteral("直接生成[S1]"));
        // Money comes into an account with a receipt and leaves one with a payment, so the account
        // stands in a different column on each side.
        QCOMPARE(Value(QStringLiteral("JXC_SFB"), side.receipt ? QStringLiteral("InAccount") : QStringLiteral("OutAccount"),
                       QStringLiteral("CustomerCode = 'P01'")),
                 QStringLiteral("现金"));
        // Sorted like the columns above, so codes[0] is P01's bill; the checks of the lines rely
        // on it.
        const QStringList codes = Column(QStringLiteral("JXC_SFB"), QStringLiteral("Code"), where, {}, QStringLiteral("ID"));
        QCOMPARE(codes.size(), 2);
        QVERIFY(codes[0] != codes[1]);
        QVERIFY2(codes[0].startsWith(side.receipt ? QStringLiteral("SK") : QStringLiteral("FK")), qPrintable(codes[0]));

        // Lines: A's bill has S1 and S4 (S2 unmarked gave none), B's S3.
        QCOMPARE(Column(QStringLiteral("JXC_SFDetail"), QStringLiteral("RelBillCode"), QStringLiteral("BillCode = ?"),
                        {codes[0]}, QStringLiteral("ID")),
                 (QStringList{QStringLiteral("S1"), QStringLiteral("S4")}));
        QCOMPARE(Column(QStringLiteral("JXC_SFDetail"), QStringLiteral("BCSFMoney"), QStringLiteral("BillCode = ?"),
                        {codes[0]}, QStringLiteral("ID")),
                 (QStringList{QStringLiteral("60"), QStringLiteral("180")}));
        QCOMPARE(Column(QStringLiteral("JXC_SFDetail"), QStringLiteral("RelBillCode"), QStringLiteral("BillCode = ?"),
                        {codes[1]}),
                 QStringList{QStringLiteral("S3")});

        // The sources are paid, the parties' totals follow and agree with the bills.
        QCOMPARE(paidOf(QStringLiteral("S1")), 60.0);
        QCOMPARE(paidOf(QStringLiteral("S2")), 0.0);
        QCOMPARE(paidOf(QStringLiteral("S3")), 50.0);
        QCOMPARE(paidOf(QStringLiteral("S4")), 180.0);
        QCOMPARE(Value(partyTable(side), QStringLiteral("TotalYSFMoney"), QStringLiteral("Code = 'P01'")), QStringLiteral("240"));
        // 380 less the 240 just received or paid. The unmarked S2 accounts for 80 of it, S1 for 40
        // and S4 for 20.
        QCOMPARE(Value(partyTable(side), QStringLiteral("TotalWSFMoney"), QStringLiteral("Code = 'P01'")), QStringLiteral("140"));
        QCOMPARE(partyDiffs(), QStringList{});
        QCOMPARE(Count(QStringLiteral("TP_OrderCodeTaken")), 0);
    }

    // The second party's line fails: the first party's bill stays whole, the
    // second's is not written at all, and the outcome names the party.
    void failureInSecondParty_data() { addSideRows(); }
    void failureInSecondParty()
    {
        QFETCH(int, kind);
        QFETCH(long, msgID);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched);
        const PaySide side = PaySideOf(msgID);
        grid::GridModel g;
        storeTwoParties(side, g);
        // Set after the sources are stored and before the build. S3 is the only line of P02's
        // bill, so P01's two lines pass.
        QVERIFY(failLinesOf(QStringLiteral("S3")));
        // The whole row is kept, so that a change in whatever column of the party would show in
        // the comparison later.
        const QStringList partyBefore = dbtest::Rows(Db(), QStringLiteral("Select * From ") + partyTable(side) +
                                                               QStringLiteral(" Where Code = 'P02'"));

        const PayBuildOutcome out = BuildPayBills(Db(), side, groupsOf(g, side));
        // Taken away before the first check on the outcome, because a failed check leaves the test
        // at once and the trigger would stay in the set. The second build below also needs S3 to
        // go through.
        QVERIFY(stopFailingLines());
        QCOMPARE(out.Failed(), 1);
        QVERIFY(out.parties[0].result.ok);
        QVERIFY(!out.parties[1].result.ok);
        QVERIFY2(out.FailureText(side).contains(QStringLiteral("乙方")), qPrintable(out.FailureText(side)));
        QVERIFY2(out.FailureText(side).contains(QStringLiteral("injected failure")), qPrintable(out.FailureText(side)));
        // The last bill is the last one that was stored, so the failed party is passed over and
        // P01's is returned.
        QVERIFY(out.Last());
        QCOMPARE(out.Last()->CustomerCode, QStringLiteral("P01"));

        // The first bill whole; nothing of the second.
        QCOMPARE(Column(QStringLiteral("JXC_SFB"), QStringLiteral("CustomerCode")), QStringList{QStringLiteral("P01")});
        QCOMPARE(Count(QStringLiteral("JXC_SFDetail")), 2);
        QCOMPARE(paidOf(QStringLiteral("S1")), 60.0);
        QCOMPARE(paidOf(QStringLiteral("S4")), 180.0);
        QCOMPARE(paidOf(QStringLiteral("S3")), 0.0);
        QCOMPARE(Value(partyTable(side), QStringLiteral("TotalYSFMoney"), QStringLiteral("Code = 'P01'")), QStringLiteral("240"));
        QCOMPARE(dbtest::Rows(Db(), QStringLiteral("Select * From ") + partyTable(side) + QStringLiteral(" Where Code = 'P02'")),
                 partyBefore);
        QCOMPARE(Count(QStringLiteral("TP_OrderCodeTaken")), 0);

        // Built again, the second party's bill follows and takes a number of its own.
        grid::GridModel again;
        // A fresh list with only the party that failed, still wholly open at 50, as the operator
        // would find it on the next try.
        fillList(again, side,
                 {{QStringLiteral("S3"), QStringLiteral("P02"), QStringLiteral("乙方"), 50, 0}});
        mark(again, 1, QStringLiteral("50"));
        const PayBuildOutcome second = BuildPayBills(Db(), side, groupsOf(again, side));
        QCOMPARE(second.Failed(), 0);
        QVERIFY(second.Last()->Code != out.Last()->Code);
        QCOMPARE(paidOf(QStringLiteral("S3")), 50.0);
        QCOMPARE(partyDiffs(), QStringList{});
    }

    // The list showed more open than the bill holds now (another station
    // received meanwhile), or the bill was voided: that party's bill is refused.
    void storedOpenAmountRules_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        for (const auto& [kind, name] : {std::pair{int(db::KindFile), "file"}, std::pair{int(db::KindServer), "server"}}) {
            // With 70 of 100 paid in the meantime, 30 is left, less than the 60 marked in the
            // list; the reason has to give the amount open now.
            QTest::newRow(qPrintable(QStringLiteral("paid meanwhile-%1").arg(QLatin1String(name))))
                << kind << "Update JXC_IOCK Set YSFMoney = 70 Where Code = 'S1'" << QStringLiteral("大于未收金额[30]");
            QTest::newRow(qPrintable(QStringLiteral("voided meanwhile-%1").arg(QLatin1String(name))))
                << kind << "Update JXC_IOCK Set FlagE = -1 Where Code = 'S1'" << QStringLiteral("已经作废");
            QTest::newRow(qPrintable(QStringLiteral("deleted meanwhile-%1").arg(QLatin1String(name))))
                << kind << "Delete From JXC_IOCK Where Code = 'S1'" << QStringLiteral("已不存在");
        }
    }
    void storedOpenAmountRules()
    {
        QFETCH(int, kind);
        QFETCH(QString, change);
        QFETCH(QString, reason);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched);
        const PaySide side = PaySideOf(1404);
        grid::GridModel g;
        storeTwoParties(side, g);
        // The change comes after the grid was filled, so the list still shows 100 open for S1 and
        // only the stored bill knows better.
        QVERIFY(Exec(change));
        const PayBuildOutcome out = BuildPayBills(Db(), side, groupsOf(g, side));
        QCOMPARE(out.Failed(), 1);
        QVERIFY2(out.parties[0].result.reason.contains(reason), qPrintable(out.parties[0].result.reason));
        QCOMPARE(Column(QStringLiteral("JXC_SFB"), QStringLiteral("CustomerCode")), QStringList{QStringLiteral("P02")});
        // S4 belongs to the same party and had nothing wrong with it, yet its 180 is not booked
        // either: a party's bill is stored whole or not at all. P02's bill is not held up by this.
        QCOMPARE(paidOf(QStringLiteral("S4")), 0.0);
    }
};

int main(int argc, char** argv)
{
    // The grid models and dialog checks here need no windows, so the core application will do. The
    // result of qExec becomes the exit code, zero when all tests passed.
    QCoreApplication app(argc, argv);
    TstFindPay t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_find_pay.moc"

// The lines of a stored bill on account sets of both kinds: goods lines
// (identifiers, empty rows, direction, warehouse and cost price by bill
// type, quantities at the stored scale), bar-code detail lines and approval
// steps, fee and voucher lines with their conversions, and a failing step
// taking the whole bill operation back.
#include "bills/record/BillTxn.h"
#include "bills/record/StoredLines.h"
#include "bills/record/RelExec.h"
#include "platform/ui/Shell.h"
#include "StoredLinesSupport.h"

#include <QCoreApplication>
#include <algorithm>
#include <QDate>
#include <QMap>

using namespace linestest;

namespace {

// Wraps SaveMtls in a bill transaction, so a failed Result undoes the writes of that one call. The
// flag fresh goes in and out by reference: the caller's value decides whether identifiers are
// redrawn, and the value left behind is carried into a later save that reuses the variable.
Result save(db::Connection& c, clsOrder& o, grid::GridModel& g, int direction, const QString& wh, int& fresh)
{
    return RunBillTransaction(c, [&] { return SaveMtls(c, o, g, direction, wh, fresh); });
}

// The table name is concatenated because SQL cannot bind a name, while the bill code is bound.
// Sorting by OrderNo makes position i of the result match line i of the grid. A bill without lines
// gives an empty string, which split turns into one empty entry, so a caller's size check would
// see 1 and not 0.
QString storedIDs(db::Connection& c, const QString& table, const QString& code)
{
    return rows(c, QStringLiteral("Select ID From ") + table + QStringLiteral(" Where BillCode=? Order By OrderNo"), {code})
        .join(QLatin1Char(','));
}

// Column 0 and row 0 are fixed, so keys and data both count from 1: keys[0] is column 1, and with
// 2 rows the grid has 3, the header included. The tests below address cells by these numbers, so
// inserting a key shifts the columns after it.
void layOut(grid::GridModel& g, const QStringList& keys, int rows)
{
    g.SetCols(int(keys.size()) + 1);
    g.SetFixedCols(1);
    g.SetRows(1);
    g.SetFixedRows(1);
    for (int i = 0; i < keys.size(); ++i)
        g.SetColKey(i + 1, keys[i]);
    g.SetRows(1 + rows);
}

} // namespace

// Each test slot has a _data partner that adds the rows for the kinds of account set, and QtTest
// runs the body once for each of those rows. A body therefore has to pass unchanged on every kind,
// which is why the SQL uses COALESCE and bound values, and it stores the bills, goods and sources
// it needs itself.
class TestOrderLines : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    // Held by pointer so that the scope begins in initTestCase and ends in cleanupTestCase, not
    // with the lifetime of the test object.
    std::unique_ptr<ui::RecordingShellScope> m_shell;

private slots:
    void initTestCase() { m_shell = std::make_unique<ui::RecordingShellScope>(); }
    // Runs once after the last test. The session is reset first, while the recording shell is
    // still in place.
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        m_shell.reset();
    }

    // Line identifiers: kept, drawn for a line never stored, and once one is
    // drawn (or the flag comes in as 1) for every line after it.
    void lineIdentifiers_data() { dbtest::AddKindRows(); }
    // A case gives the identifiers that lines come in with, -1 standing for a line never stored.
    // With 5, -1, 7 and flag 0 the first keeps 5, the second draws a new one, and the third is
    // redrawn although it brought 7, leaving the flag at 1.
    void lineIdentifiers()
    {
        LINES_OPEN_SET(c);
        struct Case {
            QList<int> ids;
            int flagIn;
            QString kept; // K kept, N new, per line
            int flagOut;
        };
        const QList<Case> cases{{{5, -1, 7}, 0, QStringLiteral("KNN"), 1},
                                {{5, 7}, 0, QStringLiteral("KK"), 0},
                                {{5, 7}, 1, QStringLiteral("NN"), 1},
                                // A kept identifier above every stored one: the new ones come above it.
                                {{90, -1, -1}, 0, QStringLiteral("KNN"), 1}};
        // Another bill holds larger identifiers: new ones come above them.
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, Amount) Values (40, 'X', 'G9', 1)")));
        int n = 0;
        for (const Case& k : cases) {
            auto o = order(31, QStringLiteral("RK%1").arg(++n), n);
            QVERIFY(head(*c, *o));
            QList<clsMtlPtr> lines;
            for (int id : k.ids) {
                lines << line(QStringLiteral("G1"), 1);
                lines.back()->ID = id;
            }
            // The grid is filled from the same shared line objects that stay in the list, so what
            // the save writes into them can be read from lines[i] afterwards.
            grid::GridModel g;
            fill(g, lines);
            int fresh = k.flagIn;
            LINES_OK(save(*c, *o, g, 1, ZC, fresh));
            QCOMPARE(fresh, k.flagOut);
            // Read back from the table so that the check covers the stored row as well as the
            // object in memory.
            const QStringList stored = storedIDs(*c, QStringLiteral("JXC_IOCKCJB"), o->Code).split(QLatin1Char(','));
            QCOMPARE(stored.size(), k.ids.size());
            // New identifiers must exceed both the other bill's 40 and the largest one brought in.
            // For 5, -1, 7 the bound is 40; for 90, -1, -1 it is 90, so a number drawn from the
            // stored rows alone could be too low.
            const int above = std::max(40, *std::max_element(k.ids.begin(), k.ids.end()));
            for (int i = 0; i < k.ids.size(); ++i) {
                // PreID holds the identifier the line came in with, for kept and redrawn lines
                // alike, so the old number is still known after ID has changed.
                QCOMPARE(lines[i]->PreID, k.ids[i]);
                QCOMPARE(lines[i]->ID, stored[i].toInt());
                if (k.kept[i] == QLatin1Char('K'))
                    QCOMPARE(lines[i]->ID, k.ids[i]);
                else
                    QVERIFY2(lines[i]->ID > above, qPrintable(stored.join(QLatin1Char(','))));
                QCOMPARE(lines[i]->OrderNo, i + 1);
            }
            // The bill's lines are taken off again, so the kept identifiers are free for the next case.
            QVERIFY(c->Execute(QStringLiteral("Delete From JXC_IOCKCJB Where BillCode=? And ID<40"), QVariantList{o->Code}));
        }
        // The cleanup between cases removes identifiers below 40 only, so the drawn ones pile up
        // in the table. This last pass checks that no later case drew a number that an earlier one
        // had already used.
        QSet<QString> all;
        for (const QString& id : rows(*c, QStringLiteral("Select ID From JXC_IOCKCJB"))) {
            QVERIFY2(!all.contains(id), qPrintable(id));
            all.insert(id);
        }
    }

    // Empty rows go; a quantity of 0 goes only where the grid shows Amount;
    // quantities are stored at the stored scale; an empty grid stores nothing.
    void emptyRowsAndQuantities_data() { dbtest::AddKindRows(); }
    void emptyRowsAndQuantities()
    {
        LINES_OPEN_SET(c);
        auto o = order(31, QStringLiteral("RK1"), 1);
        QVERIFY(head(*c, *o));
        // This row does carry a line object, but one without goods, so it shows that a row counts
        // as empty by its content and not by a missing object.
        auto blank = std::make_shared<clsMtl>();
        blank->ID = -1;
        grid::GridModel g;
        fill(g, {line(QStringLiteral("G1"), 1.234567), blank, line(QStringLiteral("G2"), 0)});
        // One flag serves the four saves of this test without being set back, so each save starts
        // from what the one before it left. The checks here look at goods and quantities and do
        // not depend on the identifiers.
        int fresh = 0;
        LINES_OK(save(*c, *o, g, 1, ZC, fresh));
        // The save removes rows from the grid itself: of three data rows only G1 remains, which
        // with the header makes 2. The quantity 1.234567 is stored with four decimals, as 1.2346.
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(rows(*c, QStringLiteral("Select CLCode, Amount From JXC_IOCKCJB Where BillCode='RK1'")),
                 QStringList{QStringLiteral("G1|1.2346")});

        // Without an Amount column the zero line stays.
        auto o2 = order(31, QStringLiteral("RK2"), 2);
        QVERIFY(head(*c, *o2));
        grid::GridModel g2;
        // The third argument replaces the column keys, leaving out Amount. The quantity is the
        // same 0 that was dropped above, so the visible column alone makes the difference.
        fill(g2, {line(QStringLiteral("G2"), 0)}, {QStringLiteral("CLCode"), QStringLiteral("CLName")});
        LINES_OK(save(*c, *o2, g2, 1, ZC, fresh));
        QCOMPARE(num(*c, QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode='RK2'")), 1.0);

        // A row without a line gets one from its cells.
        auto o3 = order(31, QStringLiteral("RK3"), 3);
        QVERIFY(head(*c, *o3));
        grid::GridModel g3;
        layOut(g3, {QStringLiteral("CLCode"), QStringLiteral("CLName"), QStringLiteral("Amount")}, 1);
        g3.SetTextMatrix(1, 1, QStringLiteral("G3"));
        g3.SetTextMatrix(1, 2, QStringLiteral("商品G3"));
        g3.SetTextMatrix(1, 3, QStringLiteral("2"));
        LINES_OK(save(*c, *o3, g3, 1, ZC, fresh));
        // The row had text cells and no object before the save; afterwards the line built from
        // them is attached to the row.
        QVERIFY(g3.RowObject<clsMtl>(1));
        QCOMPARE(rows(*c, QStringLiteral("Select CLCode, Amount From JXC_IOCKCJB Where BillCode='RK3'")),
                 QStringList{QStringLiteral("G3|2")});

        grid::GridModel empty;
        fill(empty, {});
        auto o4 = order(31, QStringLiteral("RK4"), 4);
        QVERIFY(head(*c, *o4));
        LINES_OK(save(*c, *o4, empty, 1, ZC, fresh));
        QCOMPARE(num(*c, QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode='RK4'")), 0.0);
    }

    // By bill type: orders keep direction and warehouse and move no stock;
    // stock bills take both and rebuild the stock; the cost price follows
    // the price on stock-in lines except for sales returns.
    void directionWarehouseAndCost_data() { dbtest::AddKindRows(); }
    // The cost is set to 3 and the price to 8, so the stored figure tells which one was used. Type
    // 41 coming in stores 8, while type 42 coming in and type 41 going out keep 3. Type 10 stores
    // direction 0 and no warehouse although 1 and a warehouse are passed in.
    void directionWarehouseAndCost()
    {
        LINES_OPEN_SET(c);
        struct Case {
            int type;
            int direction;
            QString stored; // IOType|CKName|CostPrice
            double stock;   // of the goods in 总仓 afterwards
        };
        const QList<Case> cases{{10, 1, QStringLiteral("0||8"), -99999.0},
                                {41, 1, QStringLiteral("1|总仓|8"), 2.0},
                                {42, 1, QStringLiteral("1|总仓|3"), 2.0},
                                {41, -1, QStringLiteral("-1|总仓|3"), -2.0}};
        int n = 0;
        for (const Case& k : cases) {
            // Each case has its own goods code, so its stock starts from nothing and the expected
            // 2 or -2 is the effect of that one bill.
            const QString code = QStringLiteral("B%1").arg(++n), goodsCode = QStringLiteral("G%1").arg(n);
            auto o = order(k.type, code, n, k.direction, ZC, ZC);
            QVERIFY(head(*c, *o));
            auto l = line(goodsCode, 2, 8);
            l->CostPrice = 3;
            grid::GridModel g;
            fill(g, {l});
            int fresh = 0;
            LINES_OK(save(*c, *o, g, k.direction, ZC, fresh));
            // Types below 20 keep their lines in the order table, the other types used here in the
            // stock table.
            const QString table = k.type < 20 ? QStringLiteral("JXC_OrderCJB") : QStringLiteral("JXC_IOCKCJB");
            // COALESCE makes a null warehouse and an empty one read the same, so the expected text
            // holds whichever the account set stores.
            QCOMPARE(rows(*c, QStringLiteral("Select IOType, COALESCE(CKName,''), CostPrice From ") + table +
                                  QStringLiteral(" Where BillCode=?"),
                          {code}),
                     QStringList{k.stored});
            QCOMPARE(l->AmountExec, 0.0);
            QCOMPARE(num(*c, QStringLiteral("Select Amount From JXC_CKCJB Where CKName=? And CLCode=?"), {ZC, goodsCode}),
                     k.stock);
        }
    }

    // Three lines from two sources: each source is brought up to date.
    void sourcesOncePerBill_data() { dbtest::AddKindRows(); }
    // The receipt takes G1 5 from PA, G1 2 from PB and G2 1 from PA. PA comes first and last with
    // PB between, so finding each source once cannot rest on equal neighbours.
    void sourcesOncePerBill()
    {
        LINES_OPEN_SET(c);
        auto a = order(1, QStringLiteral("PA"), 1, 1, QString());
        auto b = order(1, QStringLiteral("PB"), 2, 1, QString());
        QVERIFY(head(*c, *a));
        QVERIFY(head(*c, *b));
        grid::GridModel ga, gb;
        fill(ga, {line(QStringLiteral("G1"), 5), line(QStringLiteral("G2"), 5)});
        fill(gb, {line(QStringLiteral("G1"), 5)});
        int fresh = 0;
        LINES_OK(save(*c, *a, ga, 1, {}, fresh));
        LINES_OK(save(*c, *b, gb, 1, {}, fresh));
        auto r = order(31, QStringLiteral("RK1"), 1);
        QVERIFY(head(*c, *r));
        grid::GridModel g;
        fill(g, {line(QStringLiteral("G1"), 5, 1, a->Code, 1), line(QStringLiteral("G1"), 2, 1, b->Code, 1),
                 line(QStringLiteral("G2"), 1, 1, a->Code, 1)});
        LINES_OK(save(*c, *r, g, 1, ZC, fresh));
        QCOMPARE(rows(*c, QStringLiteral("Select AmountExec From JXC_OrderCJB Where BillCode='PA' Order By OrderNo")),
                 (QStringList{QStringLiteral("5"), QStringLiteral("1")}));
        QCOMPARE(num(*c, QStringLiteral("Select AmountExec From JXC_OrderCJB Where BillCode='PB'")), 2.0);
        // One PA line is executed 5 of 5 but the other only 1 of 5, so FlagF of the order stays 0.
        QCOMPARE(num(*c, QStringLiteral("Select FlagF From JXC_Order Where Code='PA'")), 0.0);
        // Three stored lines give two sources: PA is listed once, and PA comes before PB.
        const QList<SourceRef> stored = StoredSourcesOfBill(*c, *r);
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0].relCode, QStringLiteral("PA"));
        QCOMPARE(stored[1].relCode, QStringLiteral("PB"));
    }

    // Lines of a bill that set different columns (with and without a source,
    // one after the other) each keep their own values.
    void linesOfMixedShapes_data() { dbtest::AddKindRows(); }
    // Lines with and without a source alternate, so a source left over from the line before would
    // show up as MA on G3 or on the last G2.
    void linesOfMixedShapes()
    {
        LINES_OPEN_SET(c);
        auto a = order(1, QStringLiteral("MA"), 1, 1, QString());
        QVERIFY(head(*c, *a));
        grid::GridModel ga;
        fill(ga, {line(QStringLiteral("G1"), 9), line(QStringLiteral("G2"), 9)});
        int fresh = 0;
        LINES_OK(save(*c, *a, ga, 1, {}, fresh));
        auto r = order(31, QStringLiteral("MK1"), 1);
        QVERIFY(head(*c, *r));
        grid::GridModel g;
        fill(g, {line(QStringLiteral("G1"), 1, 2), line(QStringLiteral("G2"), 2, 3, a->Code, 1),
                 line(QStringLiteral("G3"), 3, 4), line(QStringLiteral("G1"), 4, 5, a->Code, 1),
                 line(QStringLiteral("G2"), 5, 6)});
        LINES_OK(save(*c, *r, g, 1, ZC, fresh));
        // The quantities 1 to 5 are all different, which ties each stored row to its own grid line
        // even though G1 and G2 appear twice.
        QCOMPARE(rows(*c, QStringLiteral("Select CLCode, Amount, Coalesce(RelBillCode, '') From JXC_IOCKCJB "
                                         "Where BillCode='MK1' Order By OrderNo")),
                 (QStringList{"G1|1|", "G2|2|MA", "G3|3|", "G1|4|MA", "G2|5|"}));
        // Only the lines that name MA count towards it: G1 reaches 4, not 1 + 4, and G2 reaches 2,
        // not 2 + 5.
        QCOMPARE(rows(*c, QStringLiteral("Select AmountExec From JXC_OrderCJB Where BillCode='MA' Order By OrderNo")),
                 (QStringList{"4", "2"}));
    }

    // Bar-code details written from and read into the detail grid; approval
    // steps read into it, a grid without a result column leaves that out.
    void detailsAndApprovalSteps_data() { dbtest::AddKindRows(); }
    void detailsAndApprovalSteps()
    {
        LINES_OPEN_SET(c);
        auto o = order(31, QStringLiteral("RK1"), 7);
        o->FlowID = 3;
        grid::GridModel d;
        layOut(d, {QStringLiteral("BillCode"), QStringLiteral("CLCode"), QStringLiteral("BarCode"), QStringLiteral("AntiCode"),
                   QStringLiteral("Amount")},
               2);
        // Column 1, BillCode, is left blank on purpose of the check further down: the RK1 read
        // back there comes from the order passed to the save or load, not from a cell.
        d.SetTextMatrix(1, 2, QStringLiteral("G1"));
        d.SetTextMatrix(1, 3, QStringLiteral("690001"));
        d.SetTextMatrix(1, 4, QStringLiteral("F1"));
        d.SetTextMatrix(1, 5, QStringLiteral("2"));
        LINES_OK(RunBillTransaction(*c, [&] { return SaveDetail(*c, d, *o); }));
        LINES_OK(RunBillTransaction(*c, [&] { return SaveDetail(*c, d, *o); }));
        QCOMPARE(num(*c, QStringLiteral("Select Count(*) From JXC_IOCKCJBAnti Where BillCode='RK1'")), 2.0);
        grid::GridModel back;
        // The grid starts with five blank data rows. Loading must cut it to the two stored ones,
        // and a bill without details must leave just the header, so no rows of an earlier load
        // survive.
        layOut(back, {QStringLiteral("BillCode"), QStringLiteral("CLCode"), QStringLiteral("BarCode"),
                      QStringLiteral("AntiCode"), QStringLiteral("Amount")},
               5);
        LoadDetail(*c, back, *o);
        QCOMPARE(back.Rows(), 3);
        QCOMPARE(back.TextMatrix(1, 1), QStringLiteral("RK1"));
        QCOMPARE(back.TextMatrix(1, 3), QStringLiteral("690001"));
        QCOMPARE(back.TextMatrix(1, 5), QStringLiteral("2"));
        auto other = order(31, QStringLiteral("RK9"), 9);
        LoadDetail(*c, back, *other);
        QCOMPARE(back.Rows(), 1);

        // The step with ID 2 is inserted before the one with ID 1, so the order of the loaded rows
        // shows sorting by ID and not by insertion. The third step differs in ObjID alone, 8
        // instead of 7, and must stay out.
        QVERIFY(c->Execute(QStringLiteral("Insert Into OA_AuthStep (ID, DBID, FlowID, ObjID, AuthMan, AuthResult, AuthCont) "
                                          "Values (2, 31, 3, 7, '李四', '通过', '好'), (1, 31, 3, 7, '张三', '发起申请', ''), "
                                          "(3, 31, 3, 8, '王五', '通过', '')")));
        grid::GridModel steps;
        layOut(steps, {QStringLiteral("BillCode"), QStringLiteral("AuthMan"), QStringLiteral("AuthTime"),
                       QStringLiteral("AuthCont")},
               0);
        LoadOrderAuth(*c, steps, 31, *o);
        // The grid began without data rows, so the load also has to add them: header plus two
        // steps makes 3.
        QCOMPARE(steps.Rows(), 3);
        QCOMPARE(steps.TextMatrix(1, 2), QStringLiteral("张三"));
        QCOMPARE(steps.TextMatrix(2, 2), QStringLiteral("李四"));
        QCOMPARE(steps.TextMatrix(2, 4), QStringLiteral("好"));
    }

    // Fee lines: cells by the field's type, unknown keys skipped, the record's
    // fee type and name over the cells', consecutive identifiers; voucher lines.
    void feeAndVoucherLines_data() { dbtest::AddKindRows(); }
    void feeAndVoucherLines()
    {
        LINES_OPEN_SET(c);
        grid::GridModel g;
        layOut(g, {QStringLiteral("BCSFMoney"), QStringLiteral("RelBillDate"), QStringLiteral("NoSuchField"),
                   QStringLiteral("FeeType"), QStringLiteral("Remark")},
               2);
        // Text after a number is ignored, so this cell is stored as 12.5; the second row's cell
        // has no digits at all and is stored as 0. Neither makes the save fail.
        g.SetTextMatrix(1, 1, QStringLiteral("12.5元"));
        g.SetTextMatrix(1, 2, QStringLiteral("不是日期"));
        g.SetTextMatrix(1, 3, QStringLiteral("x"));
        g.SetTextMatrix(1, 4, QStringLiteral("格子"));
        g.SetTextMatrix(1, 5, QStringLiteral("一"));
        g.SetTextMatrix(2, 1, QStringLiteral("元"));
        g.SetTextMatrix(2, 2, QStringLiteral("2024-03-05"));
        // Only row 1 gets a fee object. Its fee type wins over the text in the cell, while the
        // remark, not set on the object, still comes from the cell.
        auto f = std::make_shared<clsFee>();
        f->FeeType = QStringLiteral("记录");
        g.SetRowObject<clsFee>(1, f);
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_SFDetail (ID, BillCode) Values (1, 'FK1'), (2, 'FK1')")));
        LINES_OK(RunBillTransaction(*c, [&] { return SaveFee(*c, QStringLiteral("FK1"), g, 71, QStringLiteral("JXC_SFDetail")); }));
        const QStringList stored = rows(*c, QStringLiteral("Select BCSFMoney, FeeType, Remark, ID From JXC_SFDetail Where "
                                                           "BillCode='FK1' Order By ID"));
        // The two rows put in beforehand under the same bill are gone, so saving fees replaces a
        // bill's lines and does not append to them.
        QCOMPARE(stored.size(), 2);
        QVERIFY(stored[0].startsWith(QStringLiteral("12.5|记录|一|")));
        QVERIFY(stored[1].startsWith(QStringLiteral("0|")));
        QCOMPARE(stored[1].section(QLatin1Char('|'), 3).toInt(), stored[0].section(QLatin1Char('|'), 3).toInt() + 1);
        // A cell that is no date is stored as the current day, while the readable date in the
        // second row is kept. Comparing the start of the text leaves out any time part.
        QVERIFY(rows(*c, QStringLiteral("Select RelBillDate From JXC_SFDetail Where BillCode='FK1' Order By ID"))[0].startsWith(
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
        QVERIFY(rows(*c, QStringLiteral("Select RelBillDate From JXC_SFDetail Where BillCode='FK1' Order By ID"))[1].startsWith(
            QStringLiteral("2024-03-05")));

        grid::GridModel v;
        layOut(v, {QStringLiteral("Summary"), QStringLiteral("DebitMoney"), QStringLiteral("CreditMoney")}, 2);
        v.SetTextMatrix(1, 1, QStringLiteral("付款"));
        v.SetTextMatrix(1, 2, QStringLiteral("100"));
        v.SetTextMatrix(2, 3, QStringLiteral("100"));
        LINES_OK(RunBillTransaction(*c, [&] { return SaveCWDetail(*c, QStringLiteral("PZ1"), v, 0, QStringLiteral("CW_CertDetail")); }));
        // An amount cell left blank is stored as 0, so the debit line has credit 0 and the credit
        // line has debit 0.
        QCOMPARE(rows(*c, QStringLiteral("Select Summary, DebitMoney, CreditMoney From CW_CertDetail Where BillCode='PZ1' "
                                         "Order By ID")),
                 (QStringList{QStringLiteral("付款|100|0"), QStringLiteral("|0|100")}));
    }

    // A line row as the save writes it is the row a record set of the table
    // writes from the same line (every column but the row's own ID, number
    // and order): values of every kind, prices and amounts off the stored
    // places, dates as texts, an empty and a given source, columns the line
    // never sets at their defaults. Then a column added to the table through
    // the connection is there for the next save (at its default).
    void linesAsTheRecordSetWritesThem_data() { dbtest::AddKindRows(); }
    void linesAsTheRecordSetWritesThem()
    {
        LINES_OPEN_SET(c);
        const QString table = QStringLiteral("JXC_IOCKCJB");
        struct Case {
            const char* tag;
            double amount, price, cess, agio;
            QString rel, date, text;
        };
        const QList<Case> cases{
            {"plain", 2, 12.5, 0, 1, {}, QStringLiteral("2026-03-04 00:00:00"), QStringLiteral("备注")},
            {"off the places", 3.33333, 8.123456789123, 13, 0.87654321, {}, QStringLiteral("2026-03-04 10:11:12"),
             QString()},
            {"negative, with a source", -1.5, 0.1, 17, 1, QStringLiteral("PO9"), QStringLiteral("2025-12-31 23:59:59"),
             QStringLiteral("x'y\"z")},
            {"no date", 1, 99999.99995, 6, 0.5, {}, QString(), QStringLiteral("长")},
        };
        int n = 0;
        for (const Case& k : cases) {
            ++n;
            const QString code = QStringLiteral("LS%1").arg(n), other = QStringLiteral("LR%1").arg(n);
            auto o = order(31, code, 100 + n);
            QVERIFY(head(*c, *o));
            // Builds a new object on each call, because the save changes the line it is given. The
            // comparison line starts from the same inputs, and the values the save worked out are
            // then copied to it one by one.
            const auto make = [&] {
                auto l = line(QStringLiteral("G%1").arg(n), k.amount, 1, k.rel, k.rel.isEmpty() ? 0 : 1);
                l->Cess = k.cess;
                l->SetAgio(k.agio);
                l->SetCJPrice(k.price);
                l->XQDate = k.date;
                l->SJJHDate = k.date;
                l->Remark = k.text;
                // Dividing by 3 gives decimals without end, such as 12.5 / 3 = 4.1666..., so a
                // difference in rounding between the two ways of writing would show.
                l->CusVal1 = k.price / 3;
                l->ColorID = n;
                return l;
            };
            auto saved = make();
            grid::GridModel g;
            fill(g, {saved});
            int fresh = 0;
            LINES_OK(save(*c, *o, g, 1, ZC, fresh));
            // The same line (as the save left it) through a record set.
            auto l = make();
            l->OrderNo = saved->OrderNo;
            l->IOType = saved->IOType;
            l->CKName = saved->CKName;
            l->CostPrice = saved->CostPrice;
            l->SetAmount(saved->Amount());
            l->BillCode = other;
            // The condition is never true, so the record set brings the table's columns but no
            // rows, which is enough to add one.
            db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
            QVERIFY(rs);
            MtlColumnPlan plan;
            rs->AddNew();
            QCOMPARE(l->Serial(false, rs, plan), 0);
            // Set after Serial so that these values stand in the row. The identifiers start at
            // 900001, far from those drawn by the saves, and RelBillCode is set only when the case
            // has a source, leaving the column untouched otherwise.
            rs->SetValue(QStringLiteral("ID"), 900000 + n);
            rs->SetValue(QStringLiteral("BillCode"), other);
            if (!k.rel.isEmpty())
                rs->SetValue(QStringLiteral("RelBillCode"), k.rel);
            rs->Update();
            rs.reset();
            const auto stored = [&](const QString& bill) {
                db::RecordsetPtr r = c->OpenRecordset(QStringLiteral("Select * From ") + table +
                                                          QStringLiteral(" Where BillCode=?"),
                                                      {bill});
                // Names are lower-cased so both reads use the same keys, and the sorted map lets
                // the key lists be compared directly. A bill without a row gives an empty map,
                // which the check on mine catches, since two empty maps would otherwise count as
                // equal.
                QMap<QString, QVariant> out;
                if (!r || r->Eof())
                    return out;
                for (int i = 0; i < r->FieldCount(); ++i) {
                    const QString name = r->FieldName(i).toLower();
                    if (name != u"id" && name != u"billcode" && name != u"orderno")
                        out.insert(name, r->Value(i));
                }
                return out;
            };
            const QMap<QString, QVariant> mine = stored(code), theirs = stored(other);
            QVERIFY2(!mine.isEmpty(), k.tag);
            QCOMPARE(mine.keys(), theirs.keys());
            // A time the write takes itself (a column's "now" default) may
            // fall into the next second between the two writes.
            const auto sameClockTime = [](const QVariant& a, const QVariant& b) {
                // The tolerance applies only where the saved value is a date and time and both
                // sides are valid. The difference is taken without sign, so 10:11:12 against
                // 10:11:14 passes in either order.
                const QDateTime x = a.toDateTime(), y = b.toDateTime();
                return a.metaType().id() == QMetaType::QDateTime && x.isValid() && y.isValid() &&
                       qAbs(x.secsTo(y)) <= 5;
            };
            for (auto it = mine.constBegin(); it != mine.constEnd(); ++it)
                QVERIFY2(it.value() == theirs.value(it.key()) ||
                             (it.value().isNull() && theirs.value(it.key()).isNull()) ||
                             sameClockTime(it.value(), theirs.value(it.key())),
                         qPrintable(QStringLiteral("%1: %2 %3 / %4")
                                        .arg(QLatin1String(k.tag), it.key(), it.value().toString(),
                                             theirs.value(it.key()).toString())));
        }

        // A column added through the connection: the next save knows it.
        QVERIFY(c->Execute(QStringLiteral("Alter Table JXC_IOCKCJB Add Column LsExtra INTEGER Default 7")));
        auto o = order(31, QStringLiteral("LSX"), 200);
        QVERIFY(head(*c, *o));
        grid::GridModel g;
        fill(g, {line(QStringLiteral("G1"), 1)});
        int fresh = 0;
        LINES_OK(save(*c, *o, g, 1, ZC, fresh));
        // The line never sets this column, so 7 can only come from the table's default; writing an
        // explicit null for it would not give 7.
        QCOMPARE(rows(*c, QStringLiteral("Select LsExtra From JXC_IOCKCJB Where BillCode='LSX'")), QStringList{"7"});
    }

    // A step that fails takes back the whole operation: lines, stock and sources.
    void failureTakesEverythingBack_data() { dbtest::AddKindRows(); }
    // The order of 10 has 4 received before the snapshot. Each round then tries to replace that
    // line with one of 6, so after the failure the old line, its stock and the executed 4 must all
    // be back.
    void failureTakesEverythingBack()
    {
        LINES_OPEN_SET(c);
        auto po = order(1, QStringLiteral("PO1"), 1, 1, QString());
        QVERIFY(head(*c, *po));
        grid::GridModel gp;
        fill(gp, {line(QStringLiteral("G1"), 10)});
        int fresh = 0;
        LINES_OK(save(*c, *po, gp, 1, {}, fresh));
        auto r = order(31, QStringLiteral("RK1"), 1);
        QVERIFY(head(*c, *r));
        grid::GridModel g1;
        fill(g1, {line(QStringLiteral("G1"), 4, 1, po->Code, 1)});
        LINES_OK(save(*c, *r, g1, 1, ZC, fresh));
        const QStringList before = snapshot(*c);

        // The statements range from the bill's own lines through the stock to the source's lines
        // and head. Each must really occur during the save: if one did not, nothing would fail and
        // the check on res.ok would report it.
        const QList<QPair<QString, QString>> steps{{QStringLiteral("JXC_IOCKCJB"), QStringLiteral("INSERT")},
                                                   {QStringLiteral("JXC_CKCJB"), QStringLiteral("UPDATE")},
                                                   {QStringLiteral("JXC_OrderCJB"), QStringLiteral("UPDATE")},
                                                   {QStringLiteral("JXC_Order"), QStringLiteral("UPDATE")}};
        for (const auto& step : steps) {
            const QString tag = step.first + QLatin1Char(' ') + step.second;
            QVERIFY2(failOn(*c, step.first, step.second), qPrintable(tag));
            // A new grid and line for every round, since a save writes into the line objects and a
            // failed one may have left changes in them that the database no longer has.
            grid::GridModel g2;
            fill(g2, {line(QStringLiteral("G1"), 6, 1, po->Code, 1)});
            // The delete runs inside the same transaction as the save, so it too must be undone.
            // The return type is spelled out because the two returns come from different calls.
            const Result res = RunBillTransaction(*c, [&]() -> Result {
                if (!c->Execute(QStringLiteral("Delete From JXC_IOCKCJB Where BillCode='RK1'")))
                    return DbFail(*c);
                return SaveMtls(*c, *r, g2, 1, ZC, fresh);
            });
            QVERIFY2(!res.ok, qPrintable(tag));
            QVERIFY2(!res.reason.isEmpty(), qPrintable(tag));
            // The forced failure is taken off before the next round, so that each round has a
            // single failing statement.
            QVERIFY2(dropFail(*c, step.first, step.second), qPrintable(tag));
            QVERIFY2(snapshot(*c) == before, qPrintable(tag));
        }
    }
};

int main(int argc, char** argv)
{
    // The application object is created before the test object and outlives it. The result of
    // qExec becomes the exit code, which is 0 only when no test failed.
    QCoreApplication app(argc, argv);
    TestOrderLines t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_stored_lines.moc"

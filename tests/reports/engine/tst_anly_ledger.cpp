// The stock ledger, stock by month and stock structure over a small set of
// stock bills, on each kind, against figures worked out by hand: Null keys
// (a goods without unit, lines without colour), sales and purchase returns,
// a void bill, lines on the first and the last second of the period, lines
// of other years; the ledger's rows and their order (opening row of every
// group, also one that first moves inside the period, lines, closing row),
// the no-movement rule per group, conditions with bound values, the query
// paged; the month cells and the shares; and a failure in the middle of a
// run that leaves neither rows nor a result behind.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "controls/SettingsHome.h"
#include "core/SysDb.h"
#include "grids/GridSetup.h"
#include "grids/GridSum.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Shell.h"
#include "reports/AnlyBuilders.h"
#include "reports/AnlyFrame.h"
#include "reports/AnlyWork.h"
#include "reports/RptPaging.h"
#include "reports/LedgerFixture.h"

using namespace billtest;
using ledgertest::Fill;

namespace {

QString num(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("-") : QString::number(rt::Val(rt::CStr(v)), 'g', 10);
}

// The ledger's arguments for March 2026.
AnlyArgs March(long gridType, bool showZero = false)
{
    AnlyArgs a;
    a.gridType = gridType;
    a.start = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    a.end = QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59));
    a.showZero = showZero;
    a.userId = LoginUser().UserID;
    return a;
}

// The rows of a ledger query: [warehouse] goods, then the caption of an
// opening or closing row or the bill of a line, the quantity and the value.
QStringList LedgerRows(const BoundSql& q, bool warehouse)
{
    db::RecordsetPtr rs = Db().OpenRecordset(q.text, q.params);
    if (!rs)
        return {QStringLiteral("<error> ") + Db().LastError()};
    QStringList out;
    for (; !rs->Eof(); rs->MoveNext()) {
        const int kind = int(rt::Val(rs->Text(QStringLiteral("RowKind"))));
        QStringList row;
        if (warehouse)
            row << rs->Text(QStringLiteral("CKName"));
        row << rs->Text(QStringLiteral("CLCode"))
            << (kind == 1 ? rs->Text(QStringLiteral("BillCode")) : rs->Text(QStringLiteral("OrderCaption")))
            << num(rs->Value(QStringLiteral("Amount"))) << num(rs->Value(QStringLiteral("SumP")));
        out << row.join(QLatin1Char(' '));
    }
    return out;
}

// A grid set up from the shipped definition of the grid type, with one stale
// row below its header.
std::unique_ptr<grid::GridModel> StaleGrid(long gridType)
{
    auto g = std::make_unique<grid::GridModel>();
    GridInitByType(g.get(), int(gridType), true);
    g->SetRows(g->FixedRows() + 1);
    g->SetTextMatrix(g->FixedRows(), 1, QStringLiteral("stale"));
    return g;
}

// Makes every delete of a row with MoveCount 0 from table fail (a trigger of the connection).
bool FailZeroDeletes(const QString& table, bool on)
{
    if (Db().Kind() == db::KindFile)
        return on ? Exec(QStringLiteral("CREATE TEMP TRIGGER vbt_fail_zero BEFORE DELETE ON %1 WHEN OLD.MoveCount = 0 "
                                        "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                             .arg(table))
                  : Exec(QStringLiteral("DROP TRIGGER vbt_fail_zero"));
    if (!on)
        return Exec(QStringLiteral("DROP FUNCTION vbt_fail_zero() CASCADE"));
    return Exec(QStringLiteral("CREATE OR REPLACE FUNCTION vbt_fail_zero() RETURNS trigger AS $$ BEGIN "
                               "IF OLD.MoveCount = 0 THEN RAISE EXCEPTION 'injected failure'; END IF; RETURN OLD; END $$ "
                               "LANGUAGE plpgsql")) &&
           Exec(QStringLiteral("CREATE TRIGGER vbt_fail_zero BEFORE DELETE ON %1 FOR EACH ROW EXECUTE FUNCTION vbt_fail_zero()")
                    .arg(table));
}

// The stock-movement view of the connection without one of its columns (a
// view of the connection over the set's own, which it hides until dropped).
bool HideViewColumn(const QString& column, bool on)
{
    if (!on)
        return Exec(QStringLiteral("DROP VIEW v_cjkc"));
    db::RecordsetPtr rs = Db().OpenRecordset(QStringLiteral("Select * From v_cjkc Where 1=-1"));
    if (!rs)
        return false;
    QStringList cols;
    for (int i = 0; i < rs->FieldCount(); ++i)
        if (rs->FieldName(i).compare(column, Qt::CaseInsensitive) != 0)
            cols << rs->FieldName(i);
    const QString base = Db().Kind() == db::KindFile ? QStringLiteral("main.v_cjkc") : QStringLiteral("public.v_cjkc");
    return Exec(QStringLiteral("CREATE TEMP VIEW v_cjkc AS SELECT %1 FROM %2").arg(cols.join(QLatin1Char(',')), base));
}

} // namespace

class TstAnlyLedger : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    std::unique_ptr<testsupport::SettingsHome> m_settings;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

    bool open(int kind)
    {
        if (!OpenReusedSet(m_scratch, kind, {QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")}))
            return false;
        return Fill();
    }

private slots:
    void initTestCase()
    {
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        m_settings = std::make_unique<testsupport::SettingsHome>();
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
        m_shell = std::make_unique<ui::RecordingShellScope>();
    }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        CloseSysDbs();
        m_shell.reset();
        m_settings.reset();
        m_prog.reset();
    }

    // The rows of the ledger and their order, per kind of report and option.
    void ledgerRows_data() { dbtest::AddKindRows(); }
    void ledgerRows()
    {
        QFETCH(int, kind);
        if (SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(open(kind));
        const QStringList byGoods{
            "A 期初 10 50", "A B2 -4 20", "A B3 1 5", "A B5 2 10", "A B6 -1 5", "A 期末 8 40",
            "B 期初 0 0",   "B B8 3 6",   "B B9 -1 2", "B 期末 2 4",
            "C 期初 2 2",   "C B11 1 1",  "C 期末 3 3",
            "D 期初 12 12", "D 期末 12 12",
        };
        const QStringList byWarehouse{
            "仓1 A 期初 10 50", "仓1 A B2 -4 20", "仓1 A B3 1 5", "仓1 A B6 -1 5", "仓1 A 期末 6 30",
            "仓1 C 期初 2 2",   "仓1 C 期末 2 2",
            "仓1 D 期初 12 12", "仓1 D 期末 12 12",
            "仓2 A 期初 0 0",   "仓2 A B5 2 10",  "仓2 A 期末 2 10",
            "仓2 B 期初 0 0",   "仓2 B B8 3 6",   "仓2 B B9 -1 2", "仓2 B 期末 2 4",
            "仓2 C 期初 0 0",   "仓2 C B11 1 1",  "仓2 C 期末 1 1",
        };
        auto without = [](QStringList rows, const QStringList& prefixes) {
            rows.erase(std::remove_if(rows.begin(), rows.end(),
                                      [&](const QString& r) {
                                          return std::any_of(prefixes.begin(), prefixes.end(),
                                                             [&](const QString& p) { return r.startsWith(p); });
                                      }),
                       rows.end());
            return rows;
        };
        // Lines without colour form their own group (Null read as ''), with
        // its own opening row, before the coloured ones on both kinds.
        QStringList noColour{"A 期初 10 50", "A B2 -4 20", "A B3 1 5", "A B6 -1 5", "A 期末 6 30"};
        QStringList red{"A 期初 0 0", "A B5 2 10", "A 期末 2 10"};
        QStringList byColour = noColour + red;
        byColour += byGoods.mid(6);

        struct Case {
            const char* name;
            long gridType;
            bool showZero;
            QString fields;
            BoundSql condition;
            QStringList rows;
        };
        const QString goods = QStringLiteral("CLCode,Unit,CLName,XHType ");
        const QList<Case> cases{
            {"per goods", 413, false, goods, {}, byGoods},
            {"per goods, no movement left out", 415, true, goods, {}, without(byGoods, {"D "})},
            {"per warehouse", 405, false, goods, {}, byWarehouse},
            {"per warehouse, no movement left out per group", 405, true, goods, {}, without(byWarehouse, {"仓1 C", "仓1 D"})},
            {"colours", 413, false, QStringLiteral("CLCode,Unit,CLName,XHType,Color,SizeEx "), {}, byColour},
            {"batches", 413, false, goods + QStringLiteral(",PiHao"), {}, byGoods},
            {"a goods", 413, false, goods, {QStringLiteral(" And CLCode = ?"), {QStringLiteral("C")}}, byGoods.mid(10, 3)},
            {"a quote in the value", 405, false, goods, {QStringLiteral(" And CKName = ?"), {QStringLiteral("仓1' Or 'a'='a")}}, {}},
        };
        for (const Case& c : cases) {
            AnlyArgs a = March(c.gridType, c.showZero);
            a.groupFields = c.fields;
            a.fieldSqlCon = c.condition;
            AnlyOutput out;
            const Result r = RunAnly(Db(), a, out, nullptr);
            QVERIFY2(r, qPrintable(QString::fromUtf8(c.name) + QStringLiteral(": ") + r.reason));
            QVERIFY(!out.pagedQuery.IsEmpty());
            QCOMPARE(LedgerRows(out.pagedQuery, c.gridType == 405), c.rows);
            // The window counts the same rows and pages them in that order.
            PagedQuery paged(Db(), out.pagedQuery, out.countQuery);
            QVERIFY(paged.Count({QStringLiteral("Amount")}).ok);
            QCOMPARE(paged.RecordCount(), qint64(c.rows.size()));
            if (c.rows.size() > 5) {
                Result pr;
                db::RecordsetPtr page = paged.Page(2, 5, &pr);
                QVERIFY2(page, qPrintable(pr.reason));
                QCOMPARE(page->RecordCount(), int(std::min<qsizetype>(5, c.rows.size() - 5)));
                QCOMPARE(page->Text(QStringLiteral("CLCode")), c.rows[5].section(QLatin1Char(' '), c.gridType == 405 ? 1 : 0, c.gridType == 405 ? 1 : 0));
            }
        }
        QCOMPARE((**m_shell).progressVisible, false);
    }

    // What the rows carry besides quantity and value.
    void ledgerColumns_data() { dbtest::AddKindRows(); }
    void ledgerColumns()
    {
        QFETCH(int, kind);
        if (SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(open(kind));
        AnlyOutput out;
        const AnlyArgs a = March(413);
        QVERIFY(RunAnly(Db(), a, out, nullptr));
        db::RecordsetPtr rs = Db().OpenRecordset(out.pagedQuery.text, out.pagedQuery.params);
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 15);
        // The opening row: the start date, no bill; the sale after it.
        QCOMPARE(rs->Text(QStringLiteral("OrderCaption")), QStringLiteral("期初"));
        QCOMPARE(rs->Value(QStringLiteral("BillDate")).toDateTime(), a.start);
        QCOMPARE(num(rs->Value(QStringLiteral("SumHK"))), QStringLiteral("70"));
        QCOMPARE(num(rs->Value(QStringLiteral("SumPrice"))), QStringLiteral("60"));
        QVERIFY(rs->Text(QStringLiteral("BillCode")).isEmpty());
        rs->MoveNext();
        const QList<QPair<const char*, QString>> texts{
            {"BillCode", "B2"}, {"OrderCaption", "销售出库"}, {"CorpName", "K1"}, {"Customer", "K1"},
            {"CKName", "仓1"},  {"CLName", "商品A"},       {"Unit", "个"},     {"XHType", ""},
        };
        for (const auto& [field, want] : texts)
            QCOMPARE(rs->Text(QString::fromLatin1(field)), want);
        const QList<QPair<const char*, QString>> numbers{
            {"Amount", "-4"}, {"CostPrice", "5"}, {"Price", "9"}, {"SumP", "20"}, {"SumPrice", "36"}, {"SumHK", "40"},
        };
        for (const auto& [field, want] : numbers)
            QVERIFY2(num(rs->Value(QString::fromLatin1(field))) == want, field);
        QCOMPARE(rs->Value(QStringLiteral("BillDate")).toDateTime(), QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        // The red line keeps its colour though colours do not group here; the
        // closing row carries the end date.
        rs->MoveNext();
        rs->MoveNext();
        QCOMPARE(rs->Text(QStringLiteral("Color")), QStringLiteral("红"));
        rs->MoveNext();
        rs->MoveNext();
        QCOMPARE(rs->Text(QStringLiteral("OrderCaption")), QStringLiteral("期末"));
        QCOMPARE(rs->Value(QStringLiteral("BillDate")).toDateTime(), a.end);
        QCOMPARE(num(rs->Value(QStringLiteral("SumPrice"))), QStringLiteral("39"));

        // A period that ends before it starts, and a field list that names no goods column.
        AnlyArgs back = a;
        back.end = a.start.addDays(-1);
        QVERIFY(!RunAnly(Db(), back, out, nullptr));
        AnlyArgs odd = a;
        odd.groupFields = QStringLiteral("CLCode,Amount) From x;--");
        QVERIFY(!RunAnly(Db(), odd, out, nullptr));
    }

    // A failure half way (the rows of the groups written, then the delete of
    // the groups without movement refused): no result and an empty grid, the
    // reason told; the next run after it is whole again.
    void ledgerFailure_data() { dbtest::AddKindRows(); }
    void ledgerFailure()
    {
        QFETCH(int, kind);
        if (SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(open(kind));
        AnlyArgs a = March(413, true);
        a.fieldSqlCon = {QStringLiteral(" And CLCode = ?"), {QStringLiteral("A")}};
        AnlyOutput out;
        QVERIFY(RunAnly(Db(), a, out, nullptr));
        const QString t1 = AnlyWorkName(QStringLiteral("Anly_CJMX"), a.userId, QStringLiteral("1"));
        QVERIFY(FailZeroDeletes(t1, true));
        auto restore = qScopeGuard([&] { FailZeroDeletes(t1, false); });
        a.fieldSqlCon = {};
        auto g = StaleGrid(413);
        const Result r = RunAnly(Db(), a, out, g.get());
        QVERIFY(!r);
        QVERIFY2(r.reason.contains(QStringLiteral("injected failure")), qPrintable(r.reason));
        QVERIFY(out.pagedQuery.IsEmpty());
        QCOMPARE(g->Rows(), g->FixedRows());
        QCOMPARE((**m_shell).progressVisible, false);
        restore.dismiss();
        QVERIFY(FailZeroDeletes(t1, false));
        QVERIFY(RunAnly(Db(), a, out, nullptr));
        QCOMPARE(LedgerRows(out.pagedQuery, false).size(), 13);
    }

    // A key left empty ('') and a key never given (Null) are one group of
    // the same goods in every report of the stock ledger family, as in the
    // stock balance: one opening and one closing row in the ledger, one row
    // by month and in the structure, in the same order on both kinds.
    void emptyAndNullKeys_data() { dbtest::AddKindRows(); }
    void emptyAndNullKeys()
    {
        QFETCH(int, kind);
        if (SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(open(kind));
        // A receipt of A in 仓1 whose colour is the empty text (the other lines of A there have none).
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, OrderCaption, Code, BillDate, FlagE, Vender) "
                                    "Values (99, 31, '采购入库', 'B16', ?, 0, 'V1')"),
                     {QDateTime(QDate(2026, 3, 22), QTime(10, 0))}));
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, Color, Amount, IOType, "
                                    "CostPrice, Price, OriginPrice, SumP, SumCess, EditFlag) "
                                    "Values (99, 'B16', '仓1', 'A', '商品A', '个', '', 1, 1, 5, 6, 7, 5, 0.5, 0)")));
        const QString colours = QStringLiteral("CLCode,Unit,CLName,XHType,Color,SizeEx ");
        AnlyArgs a = March(413);
        a.groupFields = colours;
        AnlyOutput out;
        QVERIFY(RunAnly(Db(), a, out, nullptr));
        QCOMPARE(LedgerRows(out.pagedQuery, false).mid(0, 9),
                 (QStringList{"A 期初 10 50", "A B2 -4 20", "A B3 1 5", "A B16 1 5", "A B6 -1 5", "A 期末 7 35",
                              "A 期初 0 0", "A B5 2 10", "A 期末 2 10"}));

        AnlyArgs y;
        y.year = 2026;
        y.groupFields = colours;
        y.userId = a.userId;
        for (long gridType : {72L, 181L}) {
            y.gridType = gridType;
            QVERIFY(RunAnly(Db(), y, out, nullptr));
            QStringList rows;
            for (out.rs->MoveFirst(); !out.rs->Eof(); out.rs->MoveNext())
                if (out.rs->Text(QStringLiteral("CLCode")) == QLatin1String("A"))
                    rows << out.rs->Text(QStringLiteral("Color")) + u' ' + num(out.rs->Value(QStringLiteral("SumAmount")));
            // 10 in, 4 out, 1 back, 1 more in, 1 returned, 3 out in April (the void bill not at all); 2 red.
            QCOMPARE(rows, (QStringList{QStringLiteral(" 4"), QStringLiteral("红 2")}));
        }
    }

    // Stock by month: the month cells, one grid row per group, the order of
    // first months, the totals row; a year without lines; a failure.
    void byMonth_data() { dbtest::AddKindRows(); }
    void byMonth()
    {
        QFETCH(int, kind);
        if (SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(open(kind));
        QVERIFY(Exec(QStringLiteral("Update JXC_IOCKCJB Set ProductArea=? Where CLCode=?"), {QStringLiteral("江苏"), QStringLiteral("A")}));
        auto g = StaleGrid(72);
        AnlyArgs a;
        a.gridType = 72;
        a.year = 2026;
        AnlyOutput out;
        QVERIFY2(RunAnly(Db(), a, out, g.get()), "stock by month");
        const int fixed = g->FixedRows();
        auto cells = [&](int row, const char* prefix) {
            QStringList out;
            for (int m = 1; m <= 12; ++m) {
                const QString t = g->TextMatrix(row, g->ColIndex(QString::fromLatin1(prefix) + QString::number(m)));
                out << (t.isEmpty() ? QStringLiteral("-") : QString::number(rt::Val(t), 'g', 10));
            }
            return out.join(QLatin1Char(' '));
        };
        // C and D first move in January, A in February, B in March; the
        // earlier year's line of D and the void bill count nowhere.
        QCOMPARE(g->Rows(), fixed + 4 + 1);
        const QStringList codes{"C", "D", "A", "B"};
        const QStringList amounts{"2 2 3 3 3 3 3 3 3 3 3 3", "5 5 5 5 5 5 5 5 5 5 5 5", "- 10 8 5 5 5 5 5 5 5 5 5",
                                  "- - 2 2 2 2 2 2 2 2 2 2"};
        const QStringList sums{"2 2 3 3 3 3 3 3 3 3 3 3", "5 5 5 5 5 5 5 5 5 5 5 5", "- 50 40 25 25 25 25 25 25 25 25 25",
                               "- - 4 4 4 4 4 4 4 4 4 4"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(g->TextMatrix(fixed + i, g->ColIndex(QStringLiteral("CLCode"))), codes[i]);
            QCOMPARE(cells(fixed + i, "Amount"), amounts[i]);
            QCOMPARE(cells(fixed + i, "Sum"), sums[i]);
        }
        QCOMPARE(g->TextMatrix(fixed + 3, g->ColIndex(QStringLiteral("XHType"))), QStringLiteral("X1"));
        QCOMPARE(g->TextMatrix(fixed + 2, g->ColIndex(QStringLiteral("ProductArea"))), QStringLiteral("江苏"));
        const int total = fixed + 4;
        QVERIFY(IsGridTotalsRow(g.get(), total));
        QCOMPARE(cells(total, "Amount"), QStringLiteral("7 17 18 15 15 15 15 15 15 15 15 15"));
        QCOMPARE(cells(total, "Sum"), QStringLiteral("7 57 52 37 37 37 37 37 37 37 37 37"));
        QVERIFY(out.rs);
        QCOMPARE(out.rs->RecordCount(), 4);

        // With colours A's red line is a group of its own, in a row of its own.
        a.groupFields = QStringLiteral("CLCode,Unit,CLName,XHType,Color,SizeEx ");
        QVERIFY(RunAnly(Db(), a, out, g.get()));
        QCOMPARE(g->Rows(), fixed + 5 + 1);
        QStringList aRows;
        for (int r = fixed; r < fixed + 5; ++r)
            if (g->TextMatrix(r, g->ColIndex(QStringLiteral("CLCode"))) == QLatin1String("A"))
                aRows << g->TextMatrix(r, g->ColIndex(QStringLiteral("Color"))) + QLatin1Char(':') + cells(r, "Amount");
        QCOMPARE(aRows, (QStringList{":- 10 6 3 3 3 3 3 3 3 3 3", "红:- - 2 2 2 2 2 2 2 2 2 2"}));

        // A year without lines: an empty grid and an empty result.
        a.year = 2024;
        QVERIFY(RunAnly(Db(), a, out, g.get()));
        QCOMPARE(g->Rows(), fixed);
        QVERIFY(out.rs);
        QCOMPARE(out.rs->RecordCount(), 0);

        // The view without its value column: the run fails, the grid is emptied.
        a.year = 2026;
        g = StaleGrid(72);
        QVERIFY(HideViewColumn(QStringLiteral("SumP"), true));
        const Result r = RunAnly(Db(), a, out, g.get());
        QVERIFY(HideViewColumn(QString(), false));
        QVERIFY(!r);
        QVERIFY(!r.reason.isEmpty());
        QCOMPARE(g->Rows(), fixed);
        QVERIFY(!out.rs);
    }

    // Stock structure: quantity, tax, value and their shares of the same
    // year's totals; no share of a total of 0; a failure after the totals.
    void structure_data() { dbtest::AddKindRows(); }
    void structure()
    {
        QFETCH(int, kind);
        if (SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(open(kind));
        auto g = StaleGrid(181);
        AnlyArgs a;
        a.gridType = 181;
        a.year = 2026;
        AnlyOutput out;
        QVERIFY(RunAnly(Db(), a, out, g.get()));
        QVERIFY(out.rs);
        QStringList rows;
        for (out.rs->MoveFirst(); !out.rs->Eof(); out.rs->MoveNext())
            rows << QStringList{out.rs->Text(QStringLiteral("CLCode")), num(out.rs->Value(QStringLiteral("SumAmount"))),
                                QString::number(rt::Val(out.rs->Text(QStringLiteral("PerAmount"))), 'f', 2),
                                num(out.rs->Value(QStringLiteral("SumCessP"))), num(out.rs->Value(QStringLiteral("SumPrice"))),
                                QString::number(rt::Val(out.rs->Text(QStringLiteral("PerPrice"))), 'f', 2),
                                out.rs->Text(QStringLiteral("Name")), num(out.rs->Value(QStringLiteral("SumCount")))}
                        .join(QLatin1Char(' '));
        // Totals of 2026: quantity 15, value 37 (D's line of 2025 is not in them).
        QCOMPARE(rows, (QStringList{"A 5 33.33 2.5 25 67.57 商品A 25", "B 2 13.33 0.4 4 10.81 商品B 4",
                                    "C 3 20.00 0.3 3 8.11 商品C 3", "D 5 33.33 0.5 5 13.51 商品D 5"}));
        const int fixed = g->FixedRows();
        QCOMPARE(g->Rows(), fixed + 4 + 1);
        QVERIFY(IsGridTotalsRow(g.get(), fixed + 4));
        QCOMPARE(g->ValueMatrix(fixed + 4, g->ColIndex(QStringLiteral("SumPrice"))), 37.0);

        // 2027: E in and out again, totals of 0: no shares, no failure.
        a.year = 2027;
        QVERIFY(RunAnly(Db(), a, out, g.get()));
        QCOMPARE(out.rs->RecordCount(), 1);
        QVERIFY(out.rs->IsNull(QStringLiteral("PerAmount")));
        QVERIFY(out.rs->IsNull(QStringLiteral("PerPrice")));
        // A year without lines: an empty grid.
        a.year = 2024;
        QVERIFY(RunAnly(Db(), a, out, g.get()));
        QCOMPARE(g->Rows(), fixed);
        // The tax column missing: the totals are read, the rows are not; nothing stays.
        a.year = 2026;
        g = StaleGrid(181);
        QVERIFY(HideViewColumn(QStringLiteral("SumCess"), true));
        const Result r = RunAnly(Db(), a, out, g.get());
        QVERIFY(HideViewColumn(QString(), false));
        QVERIFY(!r);
        QCOMPARE(g->Rows(), fixed);
        QVERIFY(!out.rs);
        // A year out of range is refused.
        a.year = 0;
        QVERIFY(!RunAnly(Db(), a, out, g.get()));
    }
};

QTEST_MAIN(TstAnlyLedger)
#include "tst_anly_ledger.moc"

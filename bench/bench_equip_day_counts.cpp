// The equipment day counts of one month against raw set-based statements,
// in the same run: N pieces of equipment (default 10,000) with repairs
// (overlapping ones, ones from the month before, maintenance left out),
// issues and returns over the year, use sheets and running records; the
// whole-month run of the program (every count of every piece recomputed,
// month rows written, quarter and year rows rewritten, one transaction)
// beside the same figures from a handful of set-based statements (window
// functions for the covered days, the checked-out spans and their overlap
// with the repairs) in one transaction. Both start from no statistic rows of
// the month; their figures are compared once before the timing.
#include "BenchSupport.h"
#include "core/Session.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "verticals/EquipDayCounts.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using bench::Pair;
using bench::Seconds;

// The statements of both fill and raw pass through here. Callers chain the results with && or
// return at the first false, so only the first failure is printed.
bool run(db::Connection& c, const QString& sql)
{
    if (c.Execute(sql))
        return true;
    std::printf("statement failed: %s\n%s\n", qPrintable(c.LastError()), qPrintable(sql));
    return false;
}

// Holds the few expressions that SQLite and PostgreSQL write differently. The methods only build
// text, so fill and rawStatements can be written once for both engines.
struct Dialect {
    bool server = false;
    // The day number of a date and time.
    QString Day(const QString& x) const
    {
        // The two engines count from different days: 2026-09-01 is 9740 on the server and 2461284
        // in SQLite. That does no harm as long as the numbers are only compared with or subtracted
        // from each other: 30 September is 29 higher in both. Casting to a date first drops the
        // time of day.
        return server ? QStringLiteral("(CAST(%1 AS date) - DATE '2000-01-01')").arg(x)
                      : QStringLiteral("CAST(julianday(date(%1)) AS INTEGER)").arg(x);
    }
    QString Max2(const QString& a, const QString& b) const
    {
        // The engines treat NULL differently: GREATEST skips it, while SQLite's max with two
        // arguments returns NULL. Both arguments must therefore be non-null, which the filters in
        // rawStatements see to. The same holds for Min2.
        return (server ? QStringLiteral("GREATEST(%1, %2)") : QStringLiteral("max(%1, %2)")).arg(a, b);
    }
    QString Min2(const QString& a, const QString& b) const
    {
        return (server ? QStringLiteral("LEAST(%1, %2)") : QStringLiteral("min(%1, %2)")).arg(a, b);
    }
    // A date of 2026 k days after the given day ("2026-09-01").
    QString Date(const QString& base, const QString& k) const
    {
        // make_interval takes years, months, weeks and days in that order, so the offset is the
        // fourth argument. In SQLite || binds tighter than + and %, so the brackets around the
        // offset are needed: an offset of 3 must become '+3 days'.
        return server ? QStringLiteral("(date_trunc('day', timestamp '%1') + make_interval(0, 0, 0, %2))").arg(base, k)
                      : QStringLiteral("datetime('%1', '+' || (%2) || ' days')").arg(base, k);
    }
    QString Series(int last, const QString& insert, const QString& select) const
    {
        // Supplies g from 0 to last, both included. SQLite has the recursive query in front of the
        // Insert, which is why insert and select are passed separately. The .arg(last) applies
        // only to the piece holding the series, so percent signs in the select text are left
        // alone.
        return server ? insert + u' ' + select + QStringLiteral(" From generate_series(0, %1) g").arg(last)
                      : QStringLiteral("With Recursive s(g) As (Select 0 Union All Select g + 1 From s Where g < %1) ")
                                .arg(last) +
                            insert + u' ' + select + QStringLiteral(" From s");
    }
};

bool fill(db::Connection& c, int n)
{
    // The dialect is picked from the connection, so the same fill serves both engines and gives
    // them the same data.
    const Dialect q{c.Kind() == db::KindServer};
    db::Transaction t(c);
    const int last = n - 1;
    // With last = n - 1 the expression g + 1 runs through the IDs 1 to n, which are also the IDs
    // of the equipment.
    auto series = [&](const QString& insert, const QString& select) { return run(c, q.Series(last, insert, select)); };
    // The template's demo equipment and its records leave.
    for (const char* table : {"EquipMent", "Equip_WX", "Equip_IOD", "Equip_IOM", "Equip_SYD", "Equip_SYM", "Equip_YX",
                              "Equip_TJD", "Equip_TJS", "Equip_TJY"})
        if (!run(c, QStringLiteral("Delete From ") + QLatin1String(table)))
            return false;
    // Each repair batch has its own ID range (from 1, n + 1 and 2n + 1), so the deletes can work g
    // back out of the ID. Piece 4 (g = 3) gets repairs from 4 to 7 and from 6 to 10 September,
    // seven days together, and is out from 21 August to 13 September. Modulo is written "g % 26"
    // with a space, because a later .arg would take "%26" for a place marker.
    const bool ok =
        series(QStringLiteral("Insert Into EquipMent (ID, Code, Name, UseState)"),
               QStringLiteral("Select g + 1, 'SB' || g, '设备' || g, '完好'")) &&
        // Repairs: one of 1 to 4 days, one overlapping it every third piece,
        // one from the month before every fifth, maintenance every seventh.
        series(QStringLiteral("Insert Into Equip_WX (ID, ObjID, BillCode, WXDate, WXEndDate, WXType)"),
               QStringLiteral("Select g + 1, g + 1, 'WX' || g, %1, %2, Null")
                   .arg(q.Date(QStringLiteral("2026-09-01"), QStringLiteral("g % 26")),
                        q.Date(QStringLiteral("2026-09-01"), QStringLiteral("g % 26 + g % 4")))) &&
        series(QStringLiteral("Insert Into Equip_WX (ID, ObjID, BillCode, WXDate, WXEndDate, WXType)"),
               QStringLiteral("Select %3 + g + 1, g + 1, 'WXB' || g, %1, %2, '大修'")
                   .arg(q.Date(QStringLiteral("2026-09-01"), QStringLiteral("g % 26 + 2")),
                        q.Date(QStringLiteral("2026-09-01"), QStringLiteral("g % 26 + 6 + g % 3")))
                   .arg(n)) &&
        run(c, QStringLiteral("Delete From Equip_WX Where ID > %1 And (ID - %1 - 1) % 3 <> 0").arg(n)) &&
        series(QStringLiteral("Insert Into Equip_WX (ID, ObjID, BillCode, WXDate, WXEndDate, WXType)"),
               QStringLiteral("Select %3 + g + 1, g + 1, 'WXC' || g, %1, %2, Case When g % 7 = 0 Then '保养' Else Null End")
                   .arg(q.Date(QStringLiteral("2026-08-25"), QStringLiteral("g % 5")),
                        q.Date(QStringLiteral("2026-09-01"), QStringLiteral("g % 4")))
                   .arg(2 * n)) &&
        run(c, QStringLiteral("Delete From Equip_WX Where ID > %1 And (ID - %1 - 1) % 5 <> 0 And (ID - %1 - 1) % 7 <> 0")
                   .arg(2 * n)) &&
        // Movements, seven a piece: returned in January, issued in February,
        // returned in April, issued in May, returned in July, issued from
        // 18 August into September, returned between 10 and 24 September.
        run(c, q.Series(7 * n - 1, QStringLiteral("Insert Into Equip_IOM (ID, Code, BillDate, ZCIOType)"),
                        QStringLiteral("Select g + 1, 'IO' || g, %1, Case When g % 7 In (0, 2, 4, 6) Then '入库' Else '出库' End")
                            .arg(q.Date(QStringLiteral("2026-01-05"),
                                        QStringLiteral("Case When g % 7 = 6 Then 248 + CAST(g / 7 AS INTEGER) % 15 When g % 7 = 5 Then 225 + "
                                                       "CAST(g / 7 AS INTEGER) % 40 Else (g % 7) * 45 + CAST(g / 7 AS INTEGER) % 20 End"))))) &&
        run(c, q.Series(7 * n - 1, QStringLiteral("Insert Into Equip_IOD (ID, PID, ObjID, IOType)"),
                        QStringLiteral("Select g + 1, g + 1, CAST(g / 7 AS INTEGER) % %1 + 1, Null").arg(n))) &&
        // Use sheets, one every second piece.
        series(QStringLiteral("Insert Into Equip_SYM (ID, Code, SYBeginDate, SYEndDate)"),
               QStringLiteral("Select g + 1, 'SY' || g, %1, %2")
                   .arg(q.Date(QStringLiteral("2026-08-20"), QStringLiteral("g % 30")),
                        q.Date(QStringLiteral("2026-09-05"), QStringLiteral("g % 30")))) &&
        run(c, QStringLiteral("Delete From Equip_SYM Where ID % 2 = 0")) &&
        series(QStringLiteral("Insert Into Equip_SYD (ID, PID, ObjID)"), QStringLiteral("Select g + 1, g + 1, g + 1")) &&
        run(c, QStringLiteral("Delete From Equip_SYD Where ID % 2 = 0")) &&
        // Running records, three a piece, hours with fractions.
        run(c, q.Series(3 * n - 1, QStringLiteral("Insert Into Equip_YX (ID, ObjID, DateL, DateN, Period)"),
                        QStringLiteral("Select g + 1, g % %1 + 1, %2, %3, (g % 7) + 0.25")
                            .arg(n)
                            .arg(q.Date(QStringLiteral("2026-09-01"), QStringLiteral("g % 30")),
                                 q.Date(QStringLiteral("2026-09-01"), QStringLiteral("g % 30 + g % 2"))))) &&
        run(c, QStringLiteral("Create Index Equip_IOD_PID On Equip_IOD (PID)"));
    // Analyze comes after the commit, when the rows are in place, so that both sides are planned
    // with statistics of the filled tables.
    return ok && t.Commit() && c.Execute(QStringLiteral("Analyze"));
}

bool clearMonth(db::Connection& c)
{
    // Empties the three tables completely, not just September. Both sides call it before starting
    // their timer, so each writes into empty tables and the clearing costs neither of them
    // anything.
    return run(c, QStringLiteral("Delete From Equip_TJD")) && run(c, QStringLiteral("Delete From Equip_TJS")) &&
           run(c, QStringLiteral("Delete From Equip_TJY"));
}

// The union of clipped day spans of a source "Select ObjID, S, E ..." as islands (ObjID, S, E).
QString islands(const QString& name, const QString& source)
{
    // A span opens a new island when it starts later than the day after the highest end so far;
    // the running sum of those starts numbers the islands. 4–7 and 6–10 become 4–10, and 4–7 and
    // 8–10 join as well, being adjacent. The maximum of all earlier ends is needed because a long
    // span may contain later short ones. Islands of one piece do not overlap, so their lengths,
    // and their overlaps with another set of islands, can be added up without counting a day
    // twice.
    return QStringLiteral("%1_0 As (%2), "
                          "%1_1 As (Select ObjID, S, E, Max(E) Over (Partition By ObjID Order By S, E Rows Between "
                          "Unbounded Preceding And 1 Preceding) As PM From %1_0 Where S <= E), "
                          "%1_2 As (Select ObjID, S, E, Sum(Case When PM Is Null Or S > PM + 1 Then 1 Else 0 End) Over "
                          "(Partition By ObjID Order By S, E Rows Unbounded Preceding) As G From %1_1), "
                          "%1 As (Select ObjID, Min(S) As S, Max(E) As E From %1_2 Group By ObjID, G)")
        .arg(name, source);
}

// The raw statements: the month rows, the quarter rows and the year rows of September 2026.
QStringList rawStatements(bool server)
{
    const Dialect q{server};
    // The quotes are part of the text, as both go straight into the SQL. next is the first moment
    // after the month and is used as an exclusive bound, so the times of 30 September still count.
    const QString first = QStringLiteral("'2026-09-01 00:00:00'"), next = QStringLiteral("'2026-10-01 00:00:00'");
    const QString f = q.Day(first), l = q.Day(QStringLiteral("'2026-09-30 00:00:00'"));
    // Cuts a span to the month: 25 August to 3 September becomes the day numbers of 1 and 3
    // September, three days by E - S + 1. Its arguments are column expressions, not values.
    auto clip = [&](const QString& s, const QString& e) {
        return QStringLiteral("%1 As S, %2 As E").arg(q.Max2(q.Day(s), f), q.Min2(q.Day(e), l));
    };
    // Builds the chain of named queries, each using only earlier ones. RI, UI and OI are the
    // repair, use and checked-out days. For OI the movements up to the month's end are ordered,
    // repeats of the same direction are dropped and each issue is paired with the next movement;
    // the day of return still counts as out. GD adds up the overlaps of repairs and out spans. For
    // piece 4 that makes 13 days out and 7 of them under repair. X joins the sums to every piece,
    // with 0 where one is missing.
    const QString with =
        QStringLiteral("With ") +
        islands(QStringLiteral("RI"), QStringLiteral("Select ObjID, %1 From Equip_WX Where Coalesce(WXType, '') <> '保养' "
                                                     "And WXEndDate >= %2 And WXDate < %3")
                                          .arg(clip(QStringLiteral("WXDate"), QStringLiteral("WXEndDate")), first, next)) +
        QStringLiteral(", ") +
        islands(QStringLiteral("UI"), QStringLiteral("Select D.ObjID, %1 From Equip_SYD D Inner Join Equip_SYM M On M.ID = D.PID "
                                                     "Where M.SYEndDate >= %2 And M.SYBeginDate < %3")
                                          .arg(clip(QStringLiteral("M.SYBeginDate"), QStringLiteral("M.SYEndDate")), first,
                                               next)) +
        QStringLiteral(", MV As (Select D.ObjID, Coalesce(M.BillDate, D.IODate) As BD, Coalesce(M.ZCIOType, D.IOType) As T, "
                       "D.ID From Equip_IOD D Left Join Equip_IOM M On M.ID = D.PID), "
                       "MV1 As (Select ObjID, BD, T, ID, Lag(T) Over (Partition By ObjID Order By BD, ID) As PT From MV "
                       "Where T In ('出库', '入库') And BD < %1), "
                       "TR As (Select ObjID, BD, T, Lead(BD) Over (Partition By ObjID Order By BD, ID) As NB From MV1 "
                       "Where T <> Coalesce(PT, '入库')), ")
            .arg(next) +
        islands(QStringLiteral("OI"),
                QStringLiteral("Select ObjID, %1 As S, Case When NB Is Null Then %2 Else %3 End As E From TR "
                               "Where T = '出库' And (NB Is Null Or NB >= %4)")
                    .arg(q.Max2(q.Day(QStringLiteral("BD")), f), l, q.Min2(q.Day(QStringLiteral("NB")), l), first)) +
        QStringLiteral(", RD As (Select ObjID, Sum(E - S + 1) As N From RI Group By ObjID), "
                       "UD As (Select ObjID, Sum(E - S + 1) As N From UI Group By ObjID), "
                       "OD As (Select ObjID, Sum(E - S + 1) As N From OI Group By ObjID), "
                       "GD As (Select R.ObjID, Sum(%1 - %2 + 1) As N From RI R Inner Join OI O On O.ObjID = R.ObjID "
                       "And O.S <= R.E And R.S <= O.E Group By R.ObjID), "
                       "HD As (Select ObjID, Sum(Period) As N From Equip_YX Where Coalesce(DateN, DateL) >= %3 "
                       "And Coalesce(DateN, DateL) < %4 Group By ObjID), "
                       "CD As (Select ObjID, Count(*) As N From Equip_YX Where DateL >= %3 And DateL < %4 Group By ObjID), "
                       "X As (Select E.ID As ObjID, Case When 22 - Coalesce(RD.N, 0) > 0 Then 22 - Coalesce(RD.N, 0) Else 0 End As WH, "
                       "Case When Coalesce(OD.N, 0) > 22 Then 22 Else Coalesce(OD.N, 0) End As CK, Coalesce(UD.N, 0) As SY, "
                       "Coalesce(GD.N, 0) As GZ, Coalesce(CD.N, 0) As CL, Coalesce(HD.N, 0) As YZ From EquipMent E "
                       "Left Join RD On RD.ObjID = E.ID Left Join UD On UD.ObjID = E.ID Left Join OD On OD.ObjID = E.ID "
                       "Left Join GD On GD.ObjID = E.ID Left Join HD On HD.ObjID = E.ID Left Join CD On CD.ObjID = E.ID)")
            .arg(q.Min2(QStringLiteral("R.E"), QStringLiteral("O.E")), q.Max2(QStringLiteral("R.S"), QStringLiteral("O.S")),
                 first, next);
    // The order matters: the quarter and year rows are summed from Equip_TJD, so the month rows
    // have to be written first.
    QStringList out;
    out << QStringLiteral("Delete From Equip_TJD Where TJYear = 2026 And TJMonth = 9");
    // IDs continue from the highest one present by adding a row number. XCWHDays is the days out
    // less those under repair, not below 0: 13 - 7 = 6 for piece 4. The figure 22 is the value
    // main sets in ParmSet, and the two have to change together.
    out << QStringLiteral("Insert Into Equip_TJD (ID, ObjID, TJYear, TJMonth, TJSeason, TJDate, ZDDays, LJYZHours, WHDays, "
                          "CKDays, SYDays, LYDays, XCGZDays, XCWHDays, XCLYDays, YZHours) ") +
               with +
               QStringLiteral(", Y As (Select X.*, Row_Number() Over (Order By ObjID) As RN From X) "
                              "Select (Select Coalesce(Max(ID), 0) From Equip_TJD) + RN, "
                              "ObjID, 2026, 9, 3, %1, 22, 0, WH, CK, SY, CK + SY, GZ, Case When CK > GZ Then CK - GZ Else 0 End, "
                              "CL, YZ From Y")
                   .arg(first);
    // The column names come from the program's own list, so a count added there is summed and
    // compared here without a change to the quarter and year statements.
    QStringList counts = daycounts::CountColumns();
    QStringList sCols, sSel, yCols, ySel;
    QStringList sOut, yOut;
    // Column names and sums are appended in the same order, because the Insert matches them by
    // position alone.
    for (const QString& k : counts) {
        sCols << k << k + u'1' << k + u'2' << k + u'3';
        sSel << QStringLiteral("Sum(%1) As S_%1").arg(k);
        // Months 7 to 9 map to the suffixes 1 to 3. For WHDays and August this gives "Sum(Case
        // When TJMonth = 8 Then WHDays Else 0 End) As S_WHDays2".
        for (int m = 7; m <= 9; ++m)
            sSel << QStringLiteral("Sum(Case When TJMonth = %1 Then %2 Else 0 End) As S_").arg(m).arg(k) + k + QString::number(m - 6);
        yCols << k << k + u'1' << k + u'2' << k + u'3' << k + u'4';
        ySel << QStringLiteral("Sum(%1) As S_%1").arg(k);
        // The year rows work the same way by quarter, with the suffixes 1 to 4. A quarter without
        // month rows gives 0, not NULL, thanks to the Else.
        for (int s = 1; s <= 4; ++s)
            ySel << QStringLiteral("Sum(Case When TJSeason = %1 Then %2 Else 0 End) As S_").arg(s).arg(k) + k + QString::number(s);
    }
    // The outer select picks the sums up under their S_ aliases, in the order of the column list.
    for (const QString& c : sCols)
        sOut << QStringLiteral("T.S_") + c;
    for (const QString& c : yCols)
        yOut << QStringLiteral("T.S_") + c;
    out << QStringLiteral("Delete From Equip_TJS Where TJYear = 2026 And TJSeason = 3");
    // The grouping and numbering sit in the inner query, so each piece has exactly one number by
    // the time it is added to the highest ID. All three lists are filled in one .arg call, so no
    // inserted text is searched for markers again.
    out << QStringLiteral("Insert Into Equip_TJS (ID, ObjID, TJYear, TJSeason, TJDate, ZDDays, %1) "
                          "Select (Select Coalesce(Max(ID), 0) From Equip_TJS) + T.RN, T.ObjID, 2026, 3, '2026-07-01 00:00:00', T.Z, %3 "
                          "From (Select Row_Number() Over (Order By ObjID) As RN, ObjID, Sum(ZDDays) As Z, %2 From Equip_TJD "
                          "Where TJYear = 2026 And TJSeason = 3 Group By ObjID) T")
               .arg(sCols.join(QLatin1Char(',')), sSel.join(QLatin1Char(',')), sOut.join(QLatin1Char(',')));
    out << QStringLiteral("Delete From Equip_TJY Where TJYear = 2026");
    out << QStringLiteral("Insert Into Equip_TJY (ID, ObjID, TJYear, %1) "
                          "Select (Select Coalesce(Max(ID), 0) From Equip_TJY) + T.RN, T.ObjID, 2026, %3 "
                          "From (Select Row_Number() Over (Order By ObjID) As RN, ObjID, %2 From Equip_TJD "
                          "Where TJYear = 2026 Group By ObjID) T")
               .arg(yCols.join(QLatin1Char(',')), ySel.join(QLatin1Char(',')), yOut.join(QLatin1Char(',')));
    return out;
}

double raw(db::Connection& c, const QStringList& statements)
{
    // Clearing is not timed, and a failure at any point returns -1, which measure takes as a
    // failed side.
    if (!clearMonth(c))
        return -1;
    QElapsedTimer t;
    t.start();
    // One transaction around all six statements, so the raw side pays for a single commit.
    db::Transaction tr(c);
    for (const QString& s : statements)
        if (!run(c, s))
            return -1;
    if (!tr.Commit())
        return -1;
    return Seconds(t);
}

double program(db::Connection& c)
{
    if (!clearMonth(c))
        return -1;
    QElapsedTimer t;
    t.start();
    // No transaction is opened here, so the measured time is that of the call as a caller would
    // make it.
    const Result r = daycounts::CalcEquipTJAll(c, 2026, 9);
    // Read before the result is examined, so printing a failure does not enter the time.
    const double s = Seconds(t);
    if (!r) {
        std::printf("  the run failed: %s\n", qPrintable(r.reason));
        return -1;
    }
    return s;
}

// Every stored figure of the month, quarter and year rows as one text.
QString figures(db::Connection& c)
{
    QStringList out;
    const QString counts = daycounts::CountColumns().join(QLatin1Char(','));
    // IDs are left out because the two sides may number their rows differently. Ordering by ObjID
    // puts the same piece on the same line of both texts. The columns ending in 3 show that
    // September landed in the third month of the quarter and the third quarter of the year.
    for (const QString& sql :
         {QStringLiteral("Select ObjID, ZDDays, %1 From Equip_TJD Order By ObjID").arg(counts),
          QStringLiteral("Select ObjID, ZDDays, %1, WHDays3, YZHours3 From Equip_TJS Order By ObjID").arg(counts),
          QStringLiteral("Select ObjID, %1, WHDays3, CKDays3, YZHours3 From Equip_TJY Order By ObjID").arg(counts)}) {
        db::RecordsetPtr rs = c.OpenRecordset(sql);
        if (!rs)
            return QStringLiteral("<error %1>").arg(c.LastError());
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            // Twelve significant digits hide the last-place noise that sums of doubles pick up
            // when added in another order. A NULL reads as 0, so the comparison does not tell the
            // two apart.
            for (int i = 0; i < rs->FieldCount(); ++i)
                cells << QString::number(rs->Value(i).toDouble(), 'g', 12);
            out << cells.join(QLatin1Char('|'));
        }
    }
    return out.join(QLatin1Char('\n'));
}

// One comparison of the two sides' figures, then the timing.
void measure(bench::Results& results, const QString& kind, db::Connection& c, int n, int reps)
{
    const QStringList statements = rawStatements(c.Kind() == db::KindServer);
    const QString what = QStringLiteral("whole-month day counts of %1 pieces").arg(bench::Thousands(n));
    // This untimed run supplies the figures to compare. They must be read before raw is called,
    // because raw starts by emptying the same tables.
    if (program(c) < 0) {
        results.Failed(what + QStringLiteral(", ") + kind, QStringLiteral("≤ 2× raw"));
        return;
    }
    const QString mine = figures(c);
    if (raw(c, statements) < 0) {
        results.Failed(what + QStringLiteral(", ") + kind, QStringLiteral("≤ 2× raw"));
        return;
    }
    const QString theirs = figures(c);
    const bool same = mine == theirs;
    // The rows are joined by line breaks without a final one, hence the 1 added to the count.
    std::printf("  %s: the figures of both sides %s (%lld rows)\n", qPrintable(kind), same ? "agree" : "DIFFER",
                qlonglong(mine.count(QLatin1Char('\n')) + 1));
    if (!same) {
        const QStringList a = mine.split(QLatin1Char('\n')), b = theirs.split(QLatin1Char('\n'));
        // value(i) gives an empty text past the end of a list, so texts of different length can be
        // walked together. Printing stops after five differing rows.
        for (int i = 0, shown = 0; i < std::max(a.size(), b.size()) && shown < 5; ++i)
            if (a.value(i) != b.value(i)) {
                std::printf("    program %s\n    raw     %s\n", qPrintable(a.value(i)), qPrintable(b.value(i)));
                ++shown;
            }
    }
    // The timing goes ahead even when the figures differ; the remark on the result then says so.
    const Pair p = bench::Alternate(qPrintable(what), reps, [&] { return program(c); }, [&] { return raw(c, statements); });
    results.Time(what + QStringLiteral(", ") + kind, p, 2.0,
                 QStringLiteral("CalcEquipTJAll beside set-based statements in one transaction%1")
                     .arg(same ? QString() : QStringLiteral(" (figures differ)")));
}

} // namespace

int main(int argc, char** argv)
{
    // Declared first in main, so it is the last local to be destroyed and the folder outlasts the
    // connections opened further down.
    QTemporaryDir state;
    // Set before anything else runs, so code that looks up the variable finds the temporary
    // folder.
    qputenv("VELBO_STATE_DIR", state.path().toUtf8());
    QCoreApplication app(argc, argv);
    bench::Options o;
    // Has to precede ParseOptions, which can then replace the default with the number given on the
    // command line.
    o.rows = 10000;
    if (!bench::ParseOptions(argc, argv, &o))
        return 2;
    const int n = o.rows;
    LoginUser().UserID = 1;
    LoginUser().UserName = QStringLiteral("Admin");
    // The raw statements have these settings written into them, 22 days among them. Other values
    // here would make the two sides compute different things and the comparison of figures would
    // fail.
    ParmSet().ZDDays = 22;
    ParmSet().WHDays = 22;
    ParmSet().UseZRDaysLY = 0;
    ParmSet().UseZRDaysWH = 0;
    bench::Results results;
    std::printf("bench_equip_day_counts: %s pieces of equipment, September 2026; %d runs a side, alternating; load average %s\n",
                qPrintable(bench::Thousands(n)), o.reps, qPrintable(bench::LoadAverage()));
    QTemporaryDir tmp(bench::BenchFolderTemplate(o));
    // Wraps fill with the chosen number of pieces, so the SQLite and the server set are filled by
    // the same code.
    const bench::FillSet filled = [&](db::Connection& c) { return fill(c, n); };
    if (o.sqlite) {
        const QString file = QDir(tmp.path()).filePath(QStringLiteral("daycounts.sys"));
        // A null pointer means the set could not be made or filled. It is entered as failed, so
        // the gap shows in the summary.
        auto c = bench::NewFileSet(file, filled);
        if (!c)
            results.Failed(QStringLiteral("whole-month day counts, SQLite"), QStringLiteral("≤ 2× raw"));
        else
            measure(results, QStringLiteral("SQLite"), *c, n, o.reps);
    }
    const QString pg = qEnvironmentVariable("VELBO_TEST_PG").trimmed();
    if (o.server && !pg.isEmpty()) {
        const QString name = bench::NewServerSetName(QStringLiteral("vbdaycounts"));
        auto c = bench::NewServerSet(pg, name, filled);
        if (!c) {
            results.Failed(QStringLiteral("whole-month day counts, PostgreSQL"), QStringLiteral("≤ 2× raw"));
        } else {
            measure(results, QStringLiteral("PostgreSQL"), *c, n, o.reps);
            // Ownership of the connection moves into the call, so c must not be used after this.
            // It comes after measure, which still needs the database.
            bench::DropServerSet(std::move(c), name);
        }
    } else if (o.server) {
        std::printf("PostgreSQL: VELBO_TEST_PG is not set, the server figures are left out\n");
    }
    results.PrintSummary(QStringLiteral("Equipment day counts against raw statements (median of %1, alternating)").arg(o.reps));
    return 0;
}

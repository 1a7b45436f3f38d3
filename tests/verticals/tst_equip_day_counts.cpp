// The equipment day counts: the month's figures from repairs, movements, use
// sheets and running records (overlaps, month edges, spans, the settings),
// the month, quarter and year rows on account sets of both kinds, the
// whole-month run, the movement state, the use state and the maintenance
// marks of running records, the inspection dates, and the day-count report.
#include "core/Session.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Shell.h"
#include "reports/AnlyFrame.h"
#include "verticals/EquipDayCountReport.h"
#include "verticals/EquipDayCounts.h"
#include "verticals/EquipServices.h"
#include "../platform/db/DbFixture.h"
#include "../TestSupport.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTest>

using namespace daycounts;

namespace {

// Tells a data row to skip when it wants the server and none is available; rows of the file kind
// are not held back by it.
bool noServer(int kind) { return kind == db::KindServer && !dbtest::TestServer().ok; }

// Text that is not a full yyyy-MM-dd date gives a null QDate. The maintenance rows rely on it: an
// empty end date reaches the service as "no end".
QDate d(const QString& text) { return QDate::fromString(text, QStringLiteral("yyyy-MM-dd")); }

// "2026-03-25..2026-04-03;2026-04-10..2026-04-12" as spans.
QList<Span> spans(const QString& text)
{
    QList<Span> out;
    // Empty pieces are skipped, so the empty text of a data row gives an empty list and not one
    // span of null dates.
    for (const QString& s : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out.push_back({d(s.section(QStringLiteral(".."), 0, 0)), d(s.section(QStringLiteral(".."), 1, 1))});
    return out;
}

// "2026-09-10 出;2026-09-12 入" as movements.
QList<Movement> moves(const QString& text)
{
    QList<Movement> out;
    // The word 出 makes a movement an issue and other text a return. The order written is kept, so
    // two movements of one day arrive in that order.
    for (const QString& m : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out.push_back({d(m.section(QLatin1Char(' '), 0, 0)), m.section(QLatin1Char(' '), 1, 1) == QStringLiteral("出")});
    return out;
}

// The year is left out of the text; the spans compared lie within one month, so month and day tell
// them apart.
QString spansText(const QList<Span>& list)
{
    QStringList out;
    for (const Span& s : list)
        out << s.from.toString(QStringLiteral("MM-dd")) + QStringLiteral("..") + s.to.toString(QStringLiteral("MM-dd"));
    return out.join(QLatin1Char(';'));
}

// Turns a result into one line of text, cells joined by | and rows by ;, so that a whole table is
// compared with one string. A query giving several rows needs an Order By, or the text may change
// between runs and kinds.
QString rowsText(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    QStringList out;
    // A query that cannot be opened gives an error text in place of rows, which fails the caller's
    // comparison and shows the database's message in it.
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs)
        return QStringLiteral("<error: %1>").arg(c.LastError());
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QVariant v = rs->Value(i);
            // Dates are cut to the day, so a time of day does not show in a comparison. Nulls
            // become empty cells and look the same as empty strings. Floating-point cells go
            // through CStr, so 22.0 reads 22 as in the expected texts.
            if (v.metaType().id() == QMetaType::QDateTime)
                cells << v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
            else if (v.isNull())
                cells << QString();
            else if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
                cells << rt::CStr(v);
            else
                cells << v.toString();
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

// On failure the database's message and the statement are reported and false is returned. qFail
// records the failure but does not leave the calling test function, so callers have to check the
// result and stop.
bool exec(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    if (c.Execute(sql, params))
        return true;
    QTest::qFail(qPrintable(c.LastError() + QStringLiteral(" in ") + sql), __FILE__, __LINE__);
    return false;
}

// Needs the full form with seconds; a date alone would give an invalid moment, which is why fill()
// treats ten-character dates apart.
QDateTime t(const QString& text) { return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Writes to the process-wide parameters, not to the connection, so the values last beyond the test
// that sets them until set() puts the usual ones back.
void setSettings(double zd, double wh, bool ly, bool whNatural)
{
    ParmSet().ZDDays = zd;
    ParmSet().WHDays = wh;
    ParmSet().UseZRDaysLY = ly ? 1 : 0;
    ParmSet().UseZRDaysWH = whNatural ? 1 : 0;
}

} // namespace

// The tests fall into two groups. Those for covered days, checked-out spans, figures and seasons
// call the calculation with plain values and touch no database. The others take the account set of
// a kind from set(), enter records through fill() or exec(), call the service and compare tables
// as text through rowsText(). Connections are kept from test to test, so independence rests on
// set() emptying the tables at each call.
class TstEquipDayCounts : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Names of the server databases to drop at the end. File sets lie in m_dir and are removed
    // with it.
    QStringList m_created;
    // One connection per kind, shared by the tests. An entry is stored after creating and opening
    // have both succeeded, so a failed attempt is made anew at the next call of set().
    QMap<int, std::shared_ptr<db::Connection>> m_sets;
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<testsupport::ProgramFolder> m_program;

    // The set of the kind, made from the shipped template once; emptied of
    // equipment and its records, with three pieces of equipment.
    db::Connection* set(int kind)
    {
        if (!m_sets.contains(kind)) {
            auto c = std::make_shared<db::Connection>();
            // The random hexadecimal tail keeps runs that share a server from meeting on the same
            // database name.
            const QString name = QStringLiteral("vbt_tj%1").arg(QRandomGenerator::global()->generate(), 0, 16);
            const QString source = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq");
            QString why;
            if (kind == db::KindFile) {
                c->SetKind(db::KindFile);
                const QString file = m_dir.filePath(name + QStringLiteral(".sys"));
                // CreateDatabase answers with a reason, and an empty text means success. The
                // source of the new database is set after the file has been made.
                why = c->CreateDatabase(file, source);
                c->SetSource(file);
            } else {
                dbtest::SetServer(*c, dbtest::TestServer());
                why = c->CreateDatabase(name, source);
                c->SetDBName(name);
                // Noted before the result is looked at, so that a database left behind by a failed
                // creation is dropped at the end too.
                m_created << name;
            }
            if (!why.isEmpty()) {
                QTest::qFail(qPrintable(why), __FILE__, __LINE__);
                return nullptr;
            }
            if (!c->Open()) {
                QTest::qFail(qPrintable(c->LastError()), __FILE__, __LINE__);
                return nullptr;
            }
            m_sets[kind] = c;
        }
        db::Connection* c = m_sets[kind].get();
        // The computed month, quarter and year tables are emptied together with the source
        // records: a row left there would keep its identifier and scheduled days in the next
        // calculation and change the expected text.
        for (const char* sql : {"Delete From Equip_TJD", "Delete From Equip_TJS", "Delete From Equip_TJY",
                                "Delete From Equip_WX", "Delete From Equip_YX", "Delete From Equip_IOD",
                                "Delete From Equip_IOM", "Delete From Equip_SYD", "Delete From Equip_SYM",
                                "Delete From Equip_JYJH", "Delete From EquipMent"})
            if (!exec(*c, QString::fromUtf8(sql)))
                return nullptr;
        // IDs 1 to 3 carry the codes SB001 to SB003. Tests that work on one piece use the others
        // to show that equipment not asked for stays as it was.
        for (int id = 1; id <= 3; ++id)
            if (!exec(*c, QStringLiteral("Insert Into EquipMent (ID, Code, Name, UseState) Values (?, ?, ?, '完好')"),
                      {id, QStringLiteral("SB00%1").arg(id), QStringLiteral("设备%1").arg(id)}))
                return nullptr;
        // Back to a base of 22 days with both natural-day switches off. The database tests count
        // from it: three repair days give 22 - 3 = 19.
        setSettings(22, 22, false, false);
        return c;
    }

    // Source records in a short form, each "table:values" with values by position:
    // "wx:obj,start,end[,kind]", "io:obj,day time,出库|入库", "sy:obj,begin,end",
    // "yx:obj,DateL,DateN,hours" (DateN may be empty).
    bool fill(db::Connection& c, const QStringList& records)
    {
        // Records are numbered by their place in the list whatever their table, so the third
        // record has ID 3 even as the first of its table. For io and sy the same number serves the
        // header, the detail line and its PID. Numbering starts at 1 again with each call, so call
        // this once per emptied set.
        int id = 0;
        for (const QString& rec : records) {
            ++id;
            const QString kind = rec.section(QLatin1Char(':'), 0, 0);
            // A trailing comma leaves an empty last value, so "wx:1,2026-09-05," still has a v[2],
            // which then means no end date.
            const QStringList v = rec.section(QLatin1Char(':'), 1).split(QLatin1Char(','));
            // Takes three forms: empty text gives a null of the date-time type, ten characters
            // mean midnight of that day, and longer text is read with its time.
            auto when = [](const QString& s) -> QVariant {
                if (s.isEmpty())
                    return QVariant(QMetaType(QMetaType::QDateTime));
                return s.size() == 10 ? QDateTime(d(s), QTime(0, 0)) : t(s);
            };
            bool ok = true;
            // A record written without the fourth value gets a null WXType, not an empty text.
            if (kind == QLatin1String("wx"))
                ok = exec(c, QStringLiteral("Insert Into Equip_WX (ID, ObjID, BillCode, WXDate, WXEndDate, WXType) "
                                            "Values (?, ?, ?, ?, ?, ?)"),
                          {id, v[0].toInt(), QStringLiteral("WX%1").arg(id), when(v[1]), when(v[2]),
                           v.size() > 3 ? QVariant(v[3]) : QVariant(QMetaType(QMetaType::QString))});
            else if (kind == QLatin1String("io"))
                ok = exec(c, QStringLiteral("Insert Into Equip_IOM (ID, Code, BillDate, ZCIOType) Values (?, ?, ?, ?)"),
                          {id, QStringLiteral("IO%1").arg(id), when(v[1]), v[2]}) &&
                     exec(c, QStringLiteral("Insert Into Equip_IOD (ID, PID, ObjID, IOType) Values (?, ?, ?, ?)"),
                          {id, id, v[0].toInt(), v[2]});
            else if (kind == QLatin1String("sy"))
                ok = exec(c, QStringLiteral("Insert Into Equip_SYM (ID, Code, SYBeginDate, SYEndDate) Values (?, ?, ?, ?)"),
                          {id, QStringLiteral("SY%1").arg(id), when(v[1]), when(v[2])}) &&
                     exec(c, QStringLiteral("Insert Into Equip_SYD (ID, PID, ObjID) Values (?, ?, ?)"), {id, id, v[0].toInt()});
            else if (kind == QLatin1String("yx"))
                ok = exec(c, QStringLiteral("Insert Into Equip_YX (ID, ObjID, DateL, DateN, Period) Values (?, ?, ?, ?, ?)"),
                          {id, v[0].toInt(), when(v[1]), when(v[2]), v[3].toDouble()});
            // Stops at the first failed insert, which exec() has already reported; the caller's
            // QVERIFY then ends the test.
            if (!ok)
                return false;
        }
        return true;
    }

    // Fixes the cell order of the expected month rows. In 9|3|22|19|15|0|15|3|12|0|0 the month is
    // 9 and the season 3, with ZDDays 22, WHDays 19, CKDays 15, SYDays 0, LYDays 15, XCGZDays 3,
    // XCWHDays 12, XCLYDays 0 and YZHours 0.
    const QString monthCols = QStringLiteral("Select TJMonth, TJSeason, ZDDays, WHDays, CKDays, SYDays, LYDays, XCGZDays, "
                                             "XCWHDays, XCLYDays, YZHours From Equip_TJD Where ObjID=? Order By TJYear, TJMonth");

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_program = std::make_unique<testsupport::ProgramFolder>();
        LoginUser().UserName = QStringLiteral("Admin");
    }
    void cleanupTestCase()
    {
        // The connections are let go before the databases are dropped, since a server normally
        // refuses to drop a database that still has a session on it.
        m_sets.clear();
        if (dbtest::TestServer().ok) {
            // A new connection does the dropping; the name of a database to be dropped is not set
            // on it.
            db::Connection admin;
            dbtest::SetServer(admin, dbtest::TestServer());
            for (const QString& n : m_created)
                admin.DropDatabase(n);
        }
        m_program.reset();
        m_shell.reset();
    }

    // The covered days of a month: spans cut to the month, overlaps once.
    void coveredDays_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("covered");
        // Month: September 2026 (30 days).
        QTest::newRow("none") << "" << 0 << "";
        // Both ends of a span count, so a repair that starts and ends on the 8th is one day, not
        // none.
        QTest::newRow("one day") << "2026-09-08..2026-09-08" << 1 << "09-08..09-08";
        // Days before the 1st are cut off: 25 August to 3 September leaves the 1st to the 3rd.
        QTest::newRow("from the previous month") << "2026-08-25..2026-09-03" << 3 << "09-01..09-03";
        QTest::newRow("into the next month") << "2026-09-28..2026-10-05" << 3 << "09-28..09-30";
        QTest::newRow("over the whole month") << "2026-08-01..2026-11-30" << 30 << "09-01..09-30";
        QTest::newRow("outside") << "2026-08-01..2026-08-31;2026-10-01..2026-10-02" << 0 << "";
        // Added up singly the spans would give 10 + 8 = 18 days; the 5th to the 10th lie in both,
        // so the month has 12.
        QTest::newRow("overlapping, once") << "2026-09-01..2026-09-10;2026-09-05..2026-09-12" << 12 << "09-01..09-12";
        QTest::newRow("one inside another") << "2026-09-01..2026-09-20;2026-09-05..2026-09-06" << 20 << "09-01..09-20";
        // The 4th follows straight on the 3rd, so the two spans come back as one, though they
        // share no day: 3 + 2 = 5.
        QTest::newRow("touching days join") << "2026-09-01..2026-09-03;2026-09-04..2026-09-05" << 5 << "09-01..09-05";
        // The result is in date order even when the records are not.
        QTest::newRow("apart, out of order") << "2026-09-20..2026-09-21;2026-09-01..2026-09-02" << 4
                                             << "09-01..09-02;09-20..09-21";
        QTest::newRow("same day twice") << "2026-09-08..2026-09-08;2026-09-08..2026-09-08" << 1 << "09-08..09-08";
        // A span that ends before it starts is dropped; it is neither turned round nor taken off
        // the total.
        QTest::newRow("end before start counts nothing") << "2026-09-10..2026-09-08" << 0 << "";
    }
    void coveredDays()
    {
        QFETCH(QString, list);
        QFETCH(int, days);
        QFETCH(QString, covered);
        const QDate first(2026, 9, 1), last(2026, 9, 30);
        // The number and the spans are checked on the same input, so a change to one function that
        // leaves the other behind shows up here.
        QCOMPARE(CoveredDays(spans(list), first, last), days);
        QCOMPARE(spansText(Covered(spans(list), first, last)), covered);
    }

    // The checked-out spans of a month: only an issue opens one.
    void checkedOut_data()
    {
        // outAtStart is the state carried in from before the month; the list holds the movements
        // within it.
        QTest::addColumn<bool>("outAtStart");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("spansOut");
        // Month: September 2026.
        QTest::newRow("in, no movement") << false << "" << "";
        QTest::newRow("out, no movement") << true << "" << "09-01..09-30";
        // The day of issue and the day of return both count, so a trip out and back on one day is
        // one day out.
        QTest::newRow("out and back the same day") << false << "2026-09-10 出;2026-09-10 入" << "09-10..09-10";
        QTest::newRow("out on the 10th, no return") << false << "2026-09-10 出" << "09-10..09-30";
        // With the equipment already out, the span opens on the 1st and the return on the 10th
        // closes it, the 10th included.
        QTest::newRow("out before, back on the 10th") << true << "2026-09-10 入" << "09-01..09-10";
        QTest::newRow("in before, a return opens nothing") << false << "2026-09-10 入" << "";
        // After the 10th the equipment is in, so the return on the 20th finds no open span and
        // must not stretch the first one.
        QTest::newRow("two returns: the second adds nothing") << true << "2026-09-10 入;2026-09-20 入" << "09-01..09-10";
        // An issue while already out neither opens a second span nor moves the start: the return
        // on the 15th closes the span from the 5th.
        QTest::newRow("two issues: from the first") << false << "2026-09-05 出;2026-09-12 出;2026-09-15 入"
                                                    << "09-05..09-15";
        // The 1st to the 10th and the 10th to the 12th share a day. They have to come out as one
        // span of 12 days, not 10 + 3 = 13.
        QTest::newRow("back and out the same day, once") << true << "2026-09-10 入;2026-09-10 出;2026-09-12 入"
                                                         << "09-01..09-12";
        QTest::newRow("two trips") << false << "2026-09-02 出;2026-09-04 入;2026-09-20 出" << "09-02..09-04;09-20..09-30";
    }
    void checkedOut()
    {
        QFETCH(bool, outAtStart);
        QFETCH(QString, list);
        QFETCH(QString, spansOut);
        QCOMPARE(spansText(CheckedOutSpans(outAtStart, moves(list), QDate(2026, 9, 1), QDate(2026, 9, 30))), spansOut);
    }

    // The month's figures from the sources and the settings.
    void figures_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("repairs");
        QTest::addColumn<bool>("outAtStart");
        QTest::addColumn<QString>("movements");
        QTest::addColumn<QString>("uses");
        QTest::addColumn<QString>("settings"); // ZDDays,WHDays,UseZRDaysLY,UseZRDaysWH
        QTest::addColumn<QString>("expected"); // WH,CK,SY,LY,XCGZ,XCWH
        // Three relations hold through these rows and help when adding one: WH is the base less
        // the repair days but not below 0, LY is CK plus SY, and XCWH is CK less XCGZ.
        QTest::newRow("nothing: the base") << 9 << "" << false << "" << "" << "22,22,0,0" << "22,0,0,0,0,0";
        // The fourth setting replaces the base of 22 by the length of the month, 31 for August.
        QTest::newRow("nothing, natural days") << 8 << "" << false << "" << "" << "22,22,0,1" << "31,0,0,0,0,0";
        // With both natural-day settings on, the 29 days of the month are the base for WH and the
        // days out are not capped.
        QTest::newRow("February of a leap year, natural") << 2 << "" << true << "" << "" << "22,22,1,1"
                                                          << "29,29,0,29,0,29";
        QTest::newRow("repair of three days") << 9 << "2026-09-08..2026-09-10" << false << "" << "" << "22,22,0,0"
                                              << "19,0,0,0,0,0";
        QTest::newRow("overlapping repairs once") << 9 << "2026-09-01..2026-09-10;2026-09-05..2026-09-12" << false << ""
                                                  << "" << "22,22,0,0" << "10,0,0,0,0,0";
        // The repair covers all 30 days of September; 22 - 30 would be -8 and is held at 0.
        QTest::newRow("more repair days than the base: 0") << 9 << "2026-08-20..2026-10-10" << false << "" << ""
                                                           << "22,22,0,0" << "0,0,0,0,0,0";
        // Out for the 31 days of August, but with the natural-day settings off the days are cut to
        // 22, in LY and XCWH as well as in CK.
        QTest::newRow("checked out all month, capped") << 8 << "" << true << "" << "" << "22,22,0,0" << "22,22,0,22,0,22";
        // The third setting lifts that cap, giving 31 for CK, LY and XCWH, while WH keeps its own
        // base of 22.
        QTest::newRow("checked out all month, natural") << 8 << "" << true << "" << "" << "22,22,1,0"
                                                        << "22,31,0,31,0,31";
        // The repair takes 3 days from the base, 22 - 3 = 19. It also lies within the 11 days out
        // from the 10th to the 20th, so 3 of those are XCGZ and 8 are left for XCWH.
        QTest::newRow("repair while out") << 9 << "2026-09-12..2026-09-14" << false << "2026-09-10 出;2026-09-20 入" << ""
                                          << "22,22,0,0" << "19,11,0,11,3,8";
        // Five repair days bring WH to 17, but the equipment went out on the 10th, so the 10th to
        // the 12th alone count as repaired on site: 21 - 3 = 18.
        QTest::newRow("repair partly while out") << 9 << "2026-09-08..2026-09-12" << false << "2026-09-10 出" << ""
                                                 << "22,22,0,0" << "17,21,0,21,3,18";
        // The repair was over before the issue, so it lowers WH to 19 and leaves the 21 days out
        // untouched.
        QTest::newRow("repair before the issue") << 9 << "2026-09-02..2026-09-04" << false << "2026-09-10 出" << ""
                                                 << "22,22,0,0" << "19,21,0,21,0,21";
        // The first sheet is cut to the 1st to the 5th and joined with the 3rd to the 8th, which
        // gives 8 days and not 5 + 6 = 11.
        QTest::newRow("use sheets overlapping once") << 9 << "" << false << ""
                                                     << "2026-08-28..2026-09-05;2026-09-03..2026-09-08" << "22,22,0,0"
                                                     << "22,0,8,8,0,0";
        // Ten days out from the 21st and two days of use make LY 12. The use days do not enter
        // XCWH, which stays at 10.
        QTest::newRow("used and checked out") << 9 << "" << false << "2026-09-21 出" << "2026-09-01..2026-09-02"
                                              << "22,22,0,0" << "22,10,2,12,0,10";
    }
    void figures()
    {
        QFETCH(int, month);
        QFETCH(QString, repairs);
        QFETCH(bool, outAtStart);
        QFETCH(QString, movements);
        QFETCH(QString, uses);
        QFETCH(QString, settings);
        QFETCH(QString, expected);
        const QStringList st = settings.split(QLatin1Char(','));
        // The settings are filled by position, in the order written in the data: the two bases,
        // then the two switches, on for "1".
        Settings set{st[0].toDouble(), st[1].toDouble(), st[2] == QLatin1String("1"), st[3] == QLatin1String("1")};
        Sources s;
        s.repairs = spans(repairs);
        s.outAtStart = outAtStart;
        s.moves = moves(movements);
        s.uses = spans(uses);
        // February is taken in 2028, a leap year with 29 days; the other rows use 2026, the year
        // of their dates.
        const int year = month == 2 ? 2028 : 2026;
        const Figures f = FiguresOf(s, year, month, set);
        QStringList got;
        // This order has to match the expected column: WH, CK, SY, LY, XCGZ, XCWH.
        for (double v : {f.whDays, f.ckDays, f.syDays, f.lyDays, f.xcgzDays, f.xcwhDays})
            got << rt::CStr(QVariant(v));
        QCOMPARE(got.join(QLatin1Char(',')), expected);
    }

    void seasonOfMonth()
    {
        // The first and last months of quarters are tried, and numbers outside 1 to 12 give 0.
        const QList<QPair<int, int>> cases{{0, 0}, {1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {9, 3}, {10, 4}, {12, 4}, {13, 0}, {-1, 0}};
        for (const auto& [m, q] : cases)
            QCOMPARE(GetSeasonOfMonth(m), q);
    }

    // One key computed on a set: the month row from the stored sources (times
    // of day at the month's edges), with its derived columns.
    void keysOnSet_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QStringList>("keys"); // key@year-month, in order
        QTest::addColumn<QString>("expected"); // month rows of equipment 1
        // The cases are entered for both kinds with the same expected text, so the file and the
        // server sets have to agree.
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + QStringLiteral(": ");
            // Times of day are dropped: the 28th to the 30th are 3 days for September, 22 - 3 =
            // 19, and the 1st and 2nd are 2 for October, 22 - 2 = 20. The month-long repair
            // belongs to equipment 2 and must not show. The key is accepted in mixed and in lower
            // case.
            QTest::newRow(qPrintable(k + "repair over a month's end"))
                << kind << QStringList{"wx:1,2026-09-28 14:00:00,2026-10-02 09:00:00", "wx:2,2026-09-01,2026-09-30"}
                << QStringList{"WHDays@2026-9", "whdays@2026-10"}
                << "9|3|22|19|0|0|0|0|0|0|0;10|4|22|20|0|0|0|0|0|0|0";
            // Repair days come to 3, so 22 - 3 = 19: the record without a kind gives the 20th, and
            // one of the two-day records gives 2. The record without an end adds nothing, and 保养
            // and 大修 are not both counted.
            QTest::newRow(qPrintable(k + "maintenance, unfinished and other repairs"))
                << kind
                << QStringList{"wx:1,2026-09-02,2026-09-03,保养", "wx:1,2026-09-05,", "wx:1,2026-09-10,2026-09-11,大修",
                               "wx:1,2026-09-20,2026-09-20"}
                << QStringList{"whdays@2026-9"} << "9|3|22|19|0|0|0|0|0|0|0";
            // Midnight of 1 October belongs to October: September keeps 22 and October loses one
            // day, 21.
            QTest::newRow(qPrintable(k + "a repair ending at midnight of the next month's first day"))
                << kind << QStringList{"wx:1,2026-10-01 00:00:00,2026-10-01 00:00:00"}
                << QStringList{"whdays@2026-9", "whdays@2026-10"} << "9|3|22|22|0|0|0|0|0|0|0;10|4|22|21|0|0|0|0|0|0|0";
            // Out since August and back on the 15th makes 15 days; the repair from the 3rd to the
            // 5th gives 19 for WHDays, 3 for XCGZDays and 15 - 3 = 12 for XCWHDays. The movement
            // of equipment 2 stays out of it.
            QTest::newRow(qPrintable(k + "checked out, repaired on site"))
                << kind
                << QStringList{"io:1,2026-08-20 08:00:00,出库", "io:1,2026-09-15 17:30:00,入库",
                               "io:2,2026-09-02 08:00:00,出库", "wx:1,2026-09-03,2026-09-05"}
                << QStringList{"ckdays@2026-9", "whdays@2026-9"} << "9|3|22|19|15|0|15|3|12|0|0";
            // One second before the month's end still makes the 30th a day out. October has no
            // movement of its own; it starts out from September's issue, and its 31 days are
            // capped at 22.
            QTest::newRow(qPrintable(k + "an issue on the last evening counts that day"))
                << kind << QStringList{"io:1,2026-09-30 23:59:59,出库"} << QStringList{"ckdays@2026-9", "ckdays@2026-10"}
                << "9|3|22|22|1|0|1|0|1|0|0;10|4|22|22|22|0|22|0|22|0|0";
            // The sheet into October is cut to the 25th to the 30th, 6 days; the second sheet lies
            // inside it and adds none.
            QTest::newRow(qPrintable(k + "use sheets"))
                << kind << QStringList{"sy:1,2026-09-25,2026-10-03", "sy:1,2026-09-29,2026-09-30", "sy:2,2026-09-01,2026-09-30"}
                << QStringList{"sydays@2026-9"} << "9|3|22|22|0|6|6|0|0|0|0";
            // The record that runs past midnight on 30 September is split by column. Its 4 hours
            // go to October, 4 + 3 = 7, and leave 8.5 for September. Its running day stays on the
            // 30th, which with the 10th gives September 2 days, against 1 for October.
            QTest::newRow(qPrintable(k + "running records by their days"))
                << kind
                << QStringList{"yx:1,2026-09-30 22:00:00,2026-10-01 02:00:00,4", "yx:1,2026-09-10 08:00:00,,8.5",
                               "yx:1,2026-10-01 00:00:00,,3", "yx:2,2026-09-10,,100"}
                << QStringList{"yzhours@2026-9", "xclydays@2026-9", "yzhours@2026-10", "xclydays@2026-10"}
                << "9|3|22|22|0|0|0|0|0|2|8.5;10|4|22|22|0|0|0|0|0|1|7";
        }
    }
    void keysOnSet()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, records);
        QFETCH(QStringList, keys);
        QFETCH(QString, expected);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(fill(*c, records));
        // The keys run in the order listed, and a later key works on the row an earlier one has
        // left, so derived columns are checked after several updates.
        for (const QString& k : keys) {
            const QString ym = k.section(QLatin1Char('@'), 1);
            // The text before @ is the key; "2026-9" after it is cut at the hyphen into the year
            // 2026 and the month 9.
            const Result r = EquipmentServices().CalcEquipTJ(*c, k.section(QLatin1Char('@'), 0, 0), 1,
                                                             ym.section(QLatin1Char('-'), 0, 0).toInt(),
                                                             ym.section(QLatin1Char('-'), 1).toInt(), 0);
            QVERIFY2(r.ok, qPrintable(r.reason));
        }
        QCOMPARE(rowsText(*c, monthCols, {1}), expected);
        // Only the equipment asked for has rows.
        QCOMPARE(rowsText(*c, QStringLiteral("Select Count(*) From Equip_TJD Where ObjID<>1")), QStringLiteral("0"));
    }

    // The quarter and year rows follow the month rows: sums, each month and
    // quarter in its place, hours unrounded; a row there already keeps its
    // scheduled days; ljyzhours writes nothing; an unknown key changes nothing.
    void rollUps_data() { dbtest::AddKindRows(); }
    void rollUps()
    {
        QFETCH(int, kind);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        // Hours with quarter fractions make a rounded sum visible. The repair is laid over a
        // quarter's end: 30 and 31 March fall in the first quarter, 1 April in the second.
        QVERIFY(fill(*c, {"yx:1,2026-01-10,,6.25", "yx:1,2026-03-10,,6.25", "yx:1,2026-04-10,,0.5", "yx:1,2026-12-31 23:00:00,,0.5",
                          "wx:1,2026-03-30,2026-04-01"}));
        // A month row made earlier, with other scheduled days.
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_TJD (ID, ObjID, TJYear, TJMonth, TJSeason, ZDDays, WHDays) "
                                        "Values (40, 1, 2026, 3, 1, 25, 25)")));
        EquipServices& s = EquipmentServices();
        double v = -1;
        // v is overwritten at each call and ends with December's 0.5, the figure of the month
        // asked for and not a running total.
        for (const int m : {1, 3, 4, 12})
            QVERIFY(s.CalcEquipTJ(*c, QStringLiteral("YZHours"), 1, 2026, m, 0, &v).ok);
        QCOMPARE(v, 0.5);
        // Counted from the WHDays setting of 22 and not from the 25 in the stored row: 22 - 2 =
        // 20.
        QVERIFY(s.CalcEquipTJ(*c, QStringLiteral("whdays"), 1, 2026, 3, 0, &v).ok);
        QCOMPARE(v, 20.0);
        QVERIFY(s.CalcEquipTJ(*c, QStringLiteral("whdays"), 1, 2026, 4, 0, &v).ok);
        QCOMPARE(v, 21.0);
        // The row made by hand is updated in place: it keeps ID 40 and its 25 scheduled days while
        // the counts are new.
        QCOMPARE(rowsText(*c, QStringLiteral("Select ID, TJMonth, ZDDays, WHDays, YZHours From Equip_TJD Where TJMonth=3")),
                 QStringLiteral("40|3|25|20|6.25"));
        // In the first quarter ZDDays is 22 + 25 = 47 and WHDays 22 + 0 + 20 = 42, February having
        // no month row and so 0 in its place. Hours are 6.25 + 6.25 = 12.5. December fills the
        // third place of the fourth quarter, and the third quarter, without month rows, has no
        // row.
        QCOMPARE(rowsText(*c, QStringLiteral("Select TJSeason, TJDate, ZDDays, WHDays, WHDays1, WHDays2, WHDays3, YZHours, "
                                             "YZHours1, YZHours2, YZHours3 From Equip_TJS Where ObjID=1 Order By TJSeason")),
                 QStringLiteral("1|2026-01-01|47|42|22|0|20|12.5|6.25|0|6.25;2|2026-04-01|22|21|21|0|0|0.5|0.5|0|0;"
                                "4|2026-10-01|22|22|0|0|22|0.5|0|0|0.5"));
        // The year adds up the quarters: hours 12.5 + 0.5 + 0 + 0.5 = 13.5 and WHDays 42 + 21 + 22
        // = 85.
        QCOMPARE(rowsText(*c, QStringLiteral("Select YZHours, YZHours1, YZHours2, YZHours3, YZHours4, WHDays, WHDays1 "
                                             "From Equip_TJY Where ObjID=1 And TJYear=2026")),
                 QStringLiteral("13.5|12.5|0.5|0|0.5|85|42"));
        // The hours of all other running records, nothing written.
        const QString before = rowsText(*c, QStringLiteral("Select * From Equip_TJD Order By ID"));
        // The last number names the running record left out: 13.5 hours in total less the 6.25 of
        // record 2 is 7.25. December's record is included, so the month passed does not limit the
        // sum.
        QVERIFY(s.CalcEquipTJ(*c, QStringLiteral("LJYZHours"), 1, 2026, 5, 2, &v).ok);
        QCOMPARE(v, 7.25);
        // A key is matched as a whole: text that merely begins with a known name is refused, and
        // the month rows and the three pieces of equipment stay as they were.
        QVERIFY(!s.CalcEquipTJ(*c, QStringLiteral("YZHours; Delete From EquipMent"), 1, 2026, 5, 0, &v).ok);
        QCOMPARE(rowsText(*c, QStringLiteral("Select * From Equip_TJD Order By ID")), before);
        QCOMPARE(rowsText(*c, QStringLiteral("Select Count(*) From EquipMent")), QStringLiteral("3"));
    }

    // The whole-month run: every piece of equipment, each count from its
    // sources, a row there already keeping its identifier and scheduled
    // days, the derived columns as one key at a time gives them.
    void wholeMonth_data() { dbtest::AddKindRows(); }
    void wholeMonth()
    {
        QFETCH(int, kind);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        // Each piece of equipment has its own case: 1 is out and repaired, 2 has a use sheet and
        // running records, and 3 is under repair for the whole month.
        QVERIFY(fill(*c, {"io:1,2026-08-20 08:00:00,出库", "io:1,2026-09-15 17:30:00,入库", "wx:1,2026-09-03,2026-09-05",
                          "sy:2,2026-09-25,2026-10-03", "yx:2,2026-09-10,,8", "yx:2,2026-09-11,,4.5",
                          "wx:3,2026-08-01,2026-12-31"}));
        // WHDays 1 and XCGZDays 9 are wrong on purpose, to show that they are replaced; ID 7,
        // ZDDays 25 and LJYZHours 33 are there to be kept.
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_TJD (ID, ObjID, TJYear, TJMonth, TJSeason, ZDDays, WHDays, "
                                        "XCGZDays, LJYZHours) Values (7, 1, 2026, 9, 3, 25, 1, 9, 33)")));
        // Month 0 is accepted and adds no rows, so the one row made by hand is still alone; month
        // 13 is refused.
        QVERIFY(daycounts::CalcEquipTJAll(*c, 2026, 0).ok);
        QCOMPARE(rowsText(*c, QStringLiteral("Select Count(*) From Equip_TJD")), QStringLiteral("1"));
        QVERIFY(!daycounts::CalcEquipTJAll(*c, 2026, 13).ok);
        QList<int> steps;
        // The callback collects the progress values; the run has to begin at 0 and finish at 100.
        const Result r = daycounts::CalcEquipTJAll(*c, 2026, 9, [&](int v) { steps << v; });
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(steps.first(), 0);
        QCOMPARE(steps.last(), 100);
        // The row there keeps its identifier; the new ones take new identifiers.
        const QString all = QStringLiteral("Select ObjID, Case When ID = 7 Then 'kept' When ID > 7 Then 'new' Else '?' End, TJMonth, TJSeason, ZDDays, WHDays, CKDays, SYDays, LYDays, "
                                           "XCGZDays, XCWHDays, XCLYDays, YZHours, LJYZHours From Equip_TJD Order By ObjID");
        // For equipment 1 the 1 and 9 have become 19 and 3, while 25 and 33 stand. Equipment 2 has
        // 6 use days, 2 running days and 8 + 4.5 = 12.5 hours. Equipment 3 is under repair all
        // month and comes to 0 WHDays.
        QCOMPARE(rowsText(*c, all), QStringLiteral("1|kept|9|3|25|19|15|0|15|3|12|0|0|33;2|new|9|3|22|22|0|6|6|0|0|2|12.5|0;"
                                                   "3|new|9|3|22|0|0|0|0|0|0|0|0|0"));
        // One key at a time gives the same figures.
        const QString figures = QStringLiteral("Select ObjID, WHDays, CKDays, SYDays, LYDays, XCGZDays, XCWHDays, XCLYDays, "
                                               "YZHours From Equip_TJD Order By ObjID");
        // ZDDays and LJYZHours are left out of this comparison: the hand-made 25 and 33 go with
        // the deleted row, so the rebuilt rows could not match in those columns.
        const QString whole = rowsText(*c, figures);
        QVERIFY(exec(*c, QStringLiteral("Delete From Equip_TJD")));
        // The five keys are written one after the other for each piece of equipment, starting
        // without month rows, and must end at the figures of the whole-month run.
        for (long e : {1L, 2L, 3L})
            for (const char* k : {"ckdays", "whdays", "sydays", "yzhours", "xclydays"})
                QVERIFY(EquipmentServices().CalcEquipTJ(*c, QString::fromLatin1(k), e, 2026, 9, 0).ok);
        QCOMPARE(rowsText(*c, figures), whole);
        // September is the third month of its quarter, so its figures stand in the columns ending
        // in 3 and equal the quarter's sums.
        QCOMPARE(rowsText(*c, QStringLiteral("Select ObjID, TJSeason, WHDays, WHDays3, CKDays, YZHours3 From Equip_TJS "
                                             "Order By ObjID")),
                 QStringLiteral("1|3|19|19|15|0;2|3|22|22|0|12.5;3|3|0|0|0|0"));
        // The run again on the recounted rows: the same, no more rows, the
        // quarter and year rows under their identifiers.
        const QString ids = QStringLiteral("Select 'S', ObjID, ID From Equip_TJS Union All Select 'Y', ObjID, ID From Equip_TJY "
                                           "Order By 1, 2");
        // The identifiers are taken before the second run; a run that deleted and re-entered the
        // rows would give the same figures and be caught by this text alone.
        const QString before = rowsText(*c, ids);
        QVERIFY(daycounts::CalcEquipTJAll(*c, 2026, 9).ok);
        QCOMPARE(rowsText(*c, figures), whole);
        // As many different identifiers as rows: no two quarter rows share an ID.
        QCOMPARE(rowsText(*c, QStringLiteral("Select Count(*), Count(Distinct ID) From Equip_TJS")), QStringLiteral("3|3"));
        QCOMPARE(rowsText(*c, ids), before);
        QCOMPARE(rowsText(*c, QStringLiteral("Select ObjID, TJYear, WHDays, WHDays3, YZHours From Equip_TJY Order By ObjID")),
                 QStringLiteral("1|2026|19|19|0;2|2026|22|22|12.5;3|2026|0|0|0"));
    }

    // The movement state at a moment: a bill of that moment counts.
    void movementState_data() { dbtest::AddKindRows(); }
    // GetSBIOState takes the latest movement up to the given moment. Before the first issue the
    // answer is 入库, one second later, at 08:00:00, it is 出库, and the return at 08:00:00 on the
    // 20th is in force at that very second.
    void movementState()
    {
        QFETCH(int, kind);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(fill(*c, {"io:1,2026-09-10 08:00:00,出库", "io:1,2026-09-20 08:00:00,入库"}));
        const QList<QPair<QString, QString>> cases{{"2026-09-10 07:59:59", "入库"}, {"2026-09-10 08:00:00", "出库"},
                                                   {"2026-09-19 23:00:00", "出库"}, {"2026-09-20 08:00:00", "入库"}};
        for (const auto& [when, state] : cases) {
            QString got;
            QVERIFY(GetSBIOState(*c, 1, t(when), got).ok);
            QCOMPARE(got, state);
        }
    }

    // The use state after a repair or inspection record: only a repair or
    // inspection under way is ended; other states stay.
    void useState_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + QStringLiteral(": ");
            // Written as state passed, state before, state after. 在修 and 在检 take hold on 完好 but
            // not on 已报废 or 出库. Another state ends 正在维修或检验 and leaves the rest alone. " 在修" with a
            // leading blank is not recognised as 在修 and so ends the repair, as the empty text
            // does.
            const QList<QStringList> cases{{"在修", "完好", "正在维修或检验"},     {"在检", "完好", "正在维修或检验"},
                                           {"在修", "已报废", "已报废"},           {"在修", "出库", "出库"},
                                           {"完好", "正在维修或检验", "完好"},     {"完好", "已报废", "已报废"},
                                           {"完好", "出库", "出库"},               {" 在修", "正在维修或检验", "完好"},
                                           {"", "正在维修或检验", "完好"},         {"在修", "正在维修或检验", "正在维修或检验"}};
            for (const QStringList& cs : cases)
                QTest::newRow(qPrintable(k + "'" + cs[0] + "' on " + cs[1])) << kind << cs[0] << cs[1] << cs[2];
        }
    }
    void useState()
    {
        QFETCH(int, kind);
        QFETCH(QString, state);
        QFETCH(QString, before);
        QFETCH(QString, after);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        // The three pieces get the same starting state, so the count of 2 at the end shows that
        // the update touched ID 2 alone.
        QVERIFY(exec(*c, QStringLiteral("Update EquipMent Set UseState=?"), {before}));
        QVERIFY(EquipmentServices().UpdateEquipMentState(*c, state, 2).ok);
        QCOMPARE(rowsText(*c, QStringLiteral("Select UseState From EquipMent Where ID=2")), after);
        QCOMPARE(rowsText(*c, QStringLiteral("Select Count(*) From EquipMent Where ID<>2 And UseState=?"), {before}),
                 QStringLiteral("2"));
    }

    // The maintenance marks of running records: the days of the maintenance,
    // from its start to its end, whichever record was saved.
    void marks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("calls"); // mode,code,kind,from,to
        QTest::addColumn<QString>("expected");  // ID|BY1|BY2 of the running records
        // Running records of equipment 1: 1 on 5 May 00:00, 2 on 6 May 00:00,
        // 3 on 6 May 23:59:59, 4 on 7 May 00:00, 5 on 8 May 12:00; 6 is of
        // equipment 2 on 6 May.
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + QStringLiteral(": ");
            // The day is taken from its first second to its last: the records at 00:00 and at
            // 23:59:59 on the 6th are marked, the one at 00:00 on the 7th is not.
            QTest::newRow(qPrintable(k + "一保 of one day"))
                << kind << QStringList{"0,WX1,一保,2026-05-06,2026-05-06"} << "1||;2|WX1|;3|WX1|;4||;5||;6||";
            // The second call has to take WX1 off the records of the 6th before it marks the 8th,
            // or the old day would keep its mark.
            QTest::newRow(qPrintable(k + "moved to another day"))
                << kind << QStringList{"0,WX1,一保,2026-05-06,2026-05-06", "0,WX1,一保,2026-05-08,2026-05-08"}
                << "1||;2||;3||;4||;5|WX1|;6||";
            // 一保 is written to BY1 and 二保 to BY2, so a change of kind has to empty the one column
            // as well as fill the other.
            QTest::newRow(qPrintable(k + "一保 becomes 二保"))
                << kind << QStringList{"0,WX1,一保,2026-05-06,2026-05-06", "0,WX1,二保,2026-05-06,2026-05-06"}
                << "1||;2||WX1;3||WX1;4||;5||;6||";
            // 大修 has no column of its own here: the earlier marks of WX1 go and no new ones are
            // set.
            QTest::newRow(qPrintable(k + "another kind only clears"))
                << kind << QStringList{"0,WX1,一保,2026-05-06,2026-05-06", "0,WX1,大修,2026-05-06,2026-05-06"}
                << "1||;2||;3||;4||;5||;6||";
            // The last day counts in full, so record 4 at 00:00 on the 7th is marked and record 5
            // on the 8th is not.
            QTest::newRow(qPrintable(k + "every day of the span"))
                << kind << QStringList{"0,WX1,二保,2026-05-05,2026-05-07"} << "1||WX1;2||WX1;3||WX1;4||WX1;5||;6||";
            QTest::newRow(qPrintable(k + "no end: the start day"))
                << kind << QStringList{"0,WX1,一保,2026-05-06,"} << "1||;2|WX1|;3|WX1|;4||;5||;6||";
            // Maintenance record WX9 (一保, 5 to 7 May) is stored; running records are saved.
            QTest::newRow(qPrintable(k + "a running record inside the span marks the whole span"))
                << kind << QStringList{"1,,,2026-05-06,2026-05-06"} << "1|WX9|;2|WX9|;3|WX9|;4|WX9|;5||;6||";
            // WX9 ends on the 7th at 16:00, yet days are compared and not times, so a running
            // record of that day brings the marks to the whole span.
            QTest::newRow(qPrintable(k + "a running record on the end day likewise"))
                << kind << QStringList{"1,,,2026-05-07,2026-05-07"} << "1|WX9|;2|WX9|;3|WX9|;4|WX9|;5||;6||";
            QTest::newRow(qPrintable(k + "a running record outside changes nothing"))
                << kind << QStringList{"1,,,2026-05-08,2026-05-08"} << "1||;2||;3||;4||;5||;6||";
        }
    }
    void marks()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, calls);
        QFETCH(QString, expected);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        // BY1 and BY2 start as empty texts, and record 6 of equipment 2 lies on a marked day, so a
        // mark that ignored the equipment would show in the expected text.
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_YX (ID, ObjID, DateL, BY1, BY2) Values (1, 1, ?, '', ''), "
                                        "(2, 1, ?, '', ''), (3, 1, ?, '', ''), (4, 1, ?, '', ''), (5, 1, ?, '', ''), "
                                        "(6, 2, ?, '', '')"),
                     {t("2026-05-05 00:00:00"), t("2026-05-06 00:00:00"), t("2026-05-06 23:59:59"), t("2026-05-07 00:00:00"),
                      t("2026-05-08 12:00:00"), t("2026-05-06 10:00:00")}));
        // WX9 is there in each case, but calls with mode 0 work from the code, kind and dates
        // passed to them, so it leaves no mark in those rows.
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_WX (ID, ObjID, BillCode, BYType, WXDate, WXEndDate) "
                                        "Values (9, 1, 'WX9', '一保', ?, ?)"),
                     {t("2026-05-05 09:00:00"), t("2026-05-07 16:00:00")}));
        for (const QString& call : calls) {
            const QStringList a = call.split(QLatin1Char(','));
            // The calls run in order on the same records, equipment 1 throughout, so a second call
            // meets the marks of the first. An empty last field becomes a null end date.
            const Result r = EquipmentServices().UpdateEquipYXBY(*c, a[0].toInt(), 1, a[1], a[2], d(a[3]), d(a[4]));
            QVERIFY2(r.ok, qPrintable(r.reason));
        }
        QCOMPARE(rowsText(*c, QStringLiteral("Select ID, BY1, BY2 From Equip_YX Order By ID")), expected);
    }

    // The inspection dates from the plan.
    void inspectionDates_data() { dbtest::AddKindRows(); }
    void inspectionDates()
    {
        QFETCH(int, kind);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        // The three pieces start with the same dates and period, so an asset left alone is known
        // by its 2025-01-01, 2026-01-01 and 1年.
        QVERIFY(exec(*c, QStringLiteral("Update EquipMent Set JYDateL=?, JYDateN=?, JYPeriod='1年'"),
                     {t("2025-01-01 00:00:00"), t("2026-01-01 00:00:00")}));
        // Plan 1 is complete; plan 2 has no next date.
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_JYJH (ID, ObjID, DateL, DateN, Period, PeriodUnit) Values "
                                        "(1, 1, ?, ?, 6, '月'), (2, 2, ?, Null, 6, '月')"),
                     {t("2026-03-01 00:00:00"), t("2026-09-01 00:00:00"), t("2026-03-01 00:00:00")}));
        EquipServices& s = EquipmentServices();
        QVERIFY(s.UpdateEquipMentJYDate(*c, 1, 1).ok);
        QVERIFY(s.UpdateEquipMentJYDate(*c, 2, 2).ok); // no next date: the asset keeps its own
        QVERIFY(s.UpdateEquipMentJYDate(*c, 3, 0).ok); // no plan
        // Equipment 1 takes both dates and a period joined from number and unit, 6 and 月. For
        // equipment 2 the missing next date holds back the whole update, the last date and the
        // period included.
        QCOMPARE(rowsText(*c, QStringLiteral("Select ID, JYDateL, JYDateN, JYPeriod From EquipMent Order By ID")),
                 QStringLiteral("1|2026-03-01|2026-09-01|6月;2|2025-01-01|2026-01-01|1年;3|2025-01-01|2026-01-01|1年"));
    }

    // The day-count report: the month, quarter and year rows by the period chosen.
    void report_data() { dbtest::AddKindRows(); }
    void report()
    {
        QFETCH(int, kind);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        // The repair has two days in July and two in August, so WHDays is 20, 20 and 22 for the
        // three months, 62 in total.
        QVERIFY(fill(*c, {"wx:1,2026-07-30,2026-08-02", "yx:2,2026-08-10,,2.5", "yx:2,2026-09-10,,1"}));
        QVERIFY(daycounts::CalcEquipTJAll(*c, 2026, 7).ok);
        QVERIFY(daycounts::CalcEquipTJAll(*c, 2026, 8).ok);
        QVERIFY(daycounts::CalcEquipTJAll(*c, 2026, 9).ok);
        // 8 is August and 103 the third quarter: 3 x 22 = 66 scheduled days, and 2.5 + 1 = 3.5
        // hours for SB002. Periods 201 and 203 give the same sums, as no month outside July to
        // September was counted; 202 gives no rows.
        const QList<QPair<int, QString>> cases{
            {8, "SB001|22|20|0;SB002|22|22|2.5;SB003|22|22|0"},
            {103, "SB001|66|62|0;SB002|66|66|3.5;SB003|66|66|0"},
            {201, "SB001|66|62|0;SB002|66|66|3.5;SB003|66|66|0"},
            {203, "SB001|66|62|0;SB002|66|66|3.5;SB003|66|66|0"},
            {202, ""}};
        for (const auto& [period, rows] : cases) {
            AnlyArgs a;
            a.gridType = 6065;
            a.conKind = 1;
            a.year = 2026;
            a.period = period;
            AnlyOutput out;
            const Result r = AnlyEquipTJ(*c, a, out, nullptr);
            QVERIFY2(r.ok, qPrintable(r.reason));
            QStringList got;
            for (; !out.rs->Eof(); out.rs->MoveNext())
                got << out.rs->Text(QStringLiteral("Code")) + u'|' + rt::CStr(out.rs->Value(QStringLiteral("ZDDays"))) + u'|' +
                           rt::CStr(out.rs->Value(QStringLiteral("WHDays"))) + u'|' +
                           rt::CStr(out.rs->Value(QStringLiteral("YZHours")));
            QCOMPARE(got.join(QLatin1Char(';')), rows);
        }
        // A field condition of the panel narrows it.
        AnlyArgs a;
        a.conKind = 1;
        a.year = 2026;
        a.period = 8;
        // The condition is a piece of SQL beginning with And, with its value passed apart as a
        // parameter for the question mark.
        a.fieldSqlCon = {QStringLiteral(" And Code=?"), {QStringLiteral("SB002")}};
        AnlyOutput out;
        QVERIFY(AnlyEquipTJ(*c, a, out, nullptr).ok);
        QCOMPARE(out.rs->Text(QStringLiteral("Name")), QStringLiteral("设备2"));
        // The first row was SB002's; after one step the result has to be at its end, so the
        // condition left a single row.
        out.rs->MoveNext();
        QVERIFY(out.rs->Eof());
        QVERIFY(InstallEquipDayCountReport());
        // After the installation the catalogue leads report 6065 to the same function that was
        // called directly above.
        QVERIFY(AnlyCatalogue(6065) && AnlyCatalogue(6065)->builder == &AnlyEquipTJ);
    }
};

// These tests open no window, so they run under a QCoreApplication and need no display.
QTEST_GUILESS_MAIN(TstEquipDayCounts)
#include "tst_equip_day_counts.moc"

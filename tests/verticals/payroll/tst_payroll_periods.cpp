// Payroll periods and their sheets on account sets of both kinds: a new
// period's sheet with the default period's values carried over, the
// refusals, a failing write that leaves nothing, topping a sheet up with
// missing employees, the default and closed flags, and the tables brought
// to a set made before payroll.
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "verticals/PayrollData.h"
#include "verticals/PayrollPeriods.h"
#include "../../bills/BillTestSupport.h"

#include <QCoreApplication>
#include <QTest>

using namespace billtest;

namespace {

const QStringList kTables{QStringLiteral("GZ_ZTB"), QStringLiteral("GZ_ZTDetail"), QStringLiteral("GZ_ZTRYB"),
                          QStringLiteral("GZ_GZZT"), QStringLiteral("GZ_GZDetail"), QStringLiteral("RS_Employee")};

// Staff 1..3; account set 1 lists 1, 2, 3 and 99 (who left the staff),
// account set 2 lists 2.
bool seedStaff()
{
    return Exec(QStringLiteral("Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values "
                               "(1, 'E01', '张一', '财务部'), (2, 'E02', '李二', '销售部'), (3, 'E03', '王三', '销售部')")) &&
           Exec(QStringLiteral("Insert Into GZ_ZTB (ID, OrderNo, Code, Name) Values (1, 1, '01', '管理人员'), "
                               "(2, 2, '02', '销售人员')")) &&
           Exec(QStringLiteral("Insert Into GZ_ZTRYB (ID, ZTID, EmpID) Values (1, 1, 1), (2, 1, 2), (3, 1, 99), "
                               "(4, 1, 3), (5, 2, 2)"));
}

// Period 10 of account set 1 as the default, its sheet for employees 1 and 2.
bool seedDefault()
{
    return Exec(QStringLiteral("Insert Into GZ_GZZT (ID, ZTID, OrderNo, Name, GZYear, GZMonth, GZDays, IsDft) "
                               "Values (10, 1, 1, '2017年1月', 2017, 1, 31, 1)")) &&
           Exec(QStringLiteral("Insert Into GZ_GZDetail (ID, ObjID, ZTID, EmpID, EmpCode, JBGZ, JJ, GLGZ, YFGZ, SJ, "
                               "QQDays, CQDays, WorkYears, Remark) Values "
                               "(1, 10, 1, 1, 'OLD1', 3000, 200.5, 50, 3250.5, 3100, 22, 21, 5, '备注'), "
                               "(2, 10, 1, 2, 'OLD2', 4000, 0, 80, 4080, 3900, 22, 20, 7, null)"));
}

// The period's sheet by employee: EmpID:EmpMan:JBGZ:JJ:GLGZ:YFGZ:SJ:QQDays:CQDays:WorkYears.
QString sheet(long period)
{
    db::RecordsetPtr rs = Db().OpenRecordset(
        QStringLiteral("Select EmpID, EmpMan, JBGZ, JJ, GLGZ, YFGZ, SJ, QQDays, CQDays, WorkYears From GZ_GZDetail "
                       "Where ObjID=? Order By EmpID"),
        {qlonglong(period)});
    if (!rs)
        return Db().LastError();
    QStringList rows;
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells{rs->Text(QStringLiteral("EmpID")), rs->Text(QStringLiteral("EmpMan"))};
        for (int i = 2; i < rs->FieldCount(); ++i)
            cells << QString::number(rs->Value(i).toDouble());
        rows << cells.join(QLatin1Char(':'));
    }
    return rows.join(QLatin1Char('|'));
}

// One value of a row as a number's text.
QString number(const QString& table, const QString& column, const QString& where)
{
    return QString::number(Value(table, column, where).toDouble());
}

} // namespace

class TstPayrollPeriods : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

    bool openSet(int kind) { return OpenReusedSet(m_scratch, kind, kTables) && seedStaff(); }

private slots:
    void cleanupTestCase() { CurrentSession().Reset(); }

    // The new period's row and its sheet: one row per employee on the
    // staff, the first one included, with the default period's numbers
    // carried over except the day counts, totals and keys.
    void addPeriodCarriesTheDefaultSheet_data() { dbtest::AddKindRows(); }
    void addPeriodCarriesTheDefaultSheet()
    {
        QFETCH(int, kind);
        if (SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(openSet(kind));
        QVERIFY(seedDefault());
        PayrollPeriod p;
        bool exists = true;
        const Result r = AddPayrollPeriod(Db(), 1, 2017, 3, QDate(2017, 3, 28), &p, &exists);
        QVERIFY2(r, qPrintable(r.reason));
        QVERIFY(!exists);
        QCOMPARE(p.id, 11L);
        QCOMPARE(p.name, QStringLiteral("2017年3月"));
        QCOMPARE(p.days, 31);
        QCOMPARE(Value(QStringLiteral("GZ_GZZT"), QStringLiteral("Name"), QStringLiteral("ID=11")), QStringLiteral("2017年3月"));
        for (const auto& [col, want] : {std::pair{"GZYear", 2017}, {"GZMonth", 3}, {"GZDays", 31}, {"ZTID", 1}, {"IsDft", 0}, {"IsJZ", 0}})
            QCOMPARE(number(QStringLiteral("GZ_GZZT"), QString::fromLatin1(col), QStringLiteral("ID=11")), QString::number(want));
        QVERIFY(Value(QStringLiteral("GZ_GZZT"), QStringLiteral("GZDate"), QStringLiteral("ID=11")).startsWith("2017-03-28"));
        // Employee 99 left the staff; 3 is new to the default sheet.
        const QString got = sheet(11);
        QVERIFY2(got.startsWith(QStringLiteral("1:张一:3000:200.5:50:0:0:0:0:0|2:李二:4000:0:80:0:0:0:0:0|3:王三:0:0:0:0:0:0:0:0")),
                 qPrintable(got));
        QCOMPARE(Column(QStringLiteral("GZ_GZDetail"), QStringLiteral("ID"), QStringLiteral("ObjID=11")),
                 (QStringList{"3", "4", "5"}));
        QCOMPARE(Count(QStringLiteral("GZ_GZDetail"), QStringLiteral("ObjID=11 And (EmpCode='OLD1' Or Remark Is Not Null)")), 0);
        // The default sheet itself is untouched.
        QCOMPARE(Count(QStringLiteral("GZ_GZDetail"), QStringLiteral("ObjID=10")), 2);
    }

    // Without a default period the sheet has only the employees; the same
    // month of another account set is a period of its own.
    void withoutDefaultOnlyEmployees_data() { dbtest::AddKindRows(); }
    void withoutDefaultOnlyEmployees()
    {
        QFETCH(int, kind);
        if (SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(openSet(kind));
        PayrollPeriod a, b;
        QVERIFY(AddPayrollPeriod(Db(), 1, 2016, 2, QDate(2016, 2, 1), &a, nullptr));
        QVERIFY(AddPayrollPeriod(Db(), 2, 2016, 2, QDate(2016, 2, 1), &b, nullptr));
        QCOMPARE(a.days, 29);
        QCOMPARE(sheet(a.id), QStringLiteral("1:张一:0:0:0:0:0:0:0:0|2:李二:0:0:0:0:0:0:0:0|3:王三:0:0:0:0:0:0:0:0"));
        QCOMPARE(sheet(b.id), QStringLiteral("2:李二:0:0:0:0:0:0:0:0"));
        // An account set without employees: an empty sheet.
        PayrollPeriod c;
        QVERIFY(AddPayrollPeriod(Db(), 7, 2017, 2, QDate(2017, 2, 1), &c, nullptr));
        QCOMPARE(c.days, 28);
        QCOMPARE(Count(QStringLiteral("GZ_GZDetail"), QStringLiteral("ObjID=?"), {qlonglong(c.id)}), 0);
    }

    // Refused years and months and a month the account set has already:
    // nothing is written.
    void refusalsWriteNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("reason"); // empty: the month exists
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "sqlite" : "pg";
            QTest::addRow("%s year 0", k) << kind << 0 << 3 << "年份不能为0！";
            QTest::addRow("%s month 13", k) << kind << 2017 << 13 << "月份必须在1到12之间！";
            QTest::addRow("%s month 0", k) << kind << 2017 << 0 << "月份必须在1到12之间！";
            QTest::addRow("%s month -1", k) << kind << 2017 << -1 << "月份必须在1到12之间！";
            QTest::addRow("%s existing", k) << kind << 2017 << 1 << "";
        }
    }
    void refusalsWriteNothing()
    {
        QFETCH(int, kind);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, reason);
        if (SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(openSet(kind));
        QVERIFY(seedDefault());
        const QStringList before = Snapshot({QStringLiteral("GZ_GZZT"), QStringLiteral("GZ_GZDetail")});
        bool exists = false;
        const Result r = AddPayrollPeriod(Db(), 1, year, month, QDate(2017, 5, 1), nullptr, &exists);
        if (reason.isEmpty()) {
            QVERIFY(r);
            QVERIFY(exists);
        } else {
            QVERIFY(!r);
            QCOMPARE(r.reason, reason);
            QVERIFY(!exists);
        }
        QCOMPARE(Snapshot({QStringLiteral("GZ_GZZT"), QStringLiteral("GZ_GZDetail")}), before);
    }

    // A sheet write that fails takes the period back with it; a rebuild
    // that fails leaves the old sheet.
    void failingSheetLeavesNothing_data() { dbtest::AddKindRows(); }
    void failingSheetLeavesNothing()
    {
        QFETCH(int, kind);
        if (SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(openSet(kind));
        QVERIFY(seedDefault());
        const QStringList before = Snapshot({QStringLiteral("GZ_GZZT"), QStringLiteral("GZ_GZDetail")});
        QVERIFY(FailWritesOf(QStringLiteral("GZ_GZDetail")));
        const Result add = AddPayrollPeriod(Db(), 1, 2017, 4, QDate(2017, 4, 1), nullptr, nullptr);
        const Result rebuild = InitGZZTInfo(Db(), 10, 1);
        QVERIFY(StopFailing(QStringLiteral("GZ_GZDetail")));
        QVERIFY(!add);
        QVERIFY2(add.reason.contains(QStringLiteral("injected failure")), qPrintable(add.reason));
        QVERIFY(!rebuild);
        QCOMPARE(Snapshot({QStringLiteral("GZ_GZZT"), QStringLiteral("GZ_GZDetail")}), before);
    }

    // A rebuild discards what was entered and numbers the rows anew; the
    // default period rebuilt carries nothing from itself.
    void rebuildDiscardsTheSheet_data() { dbtest::AddKindRows(); }
    void rebuildDiscardsTheSheet()
    {
        QFETCH(int, kind);
        if (SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(openSet(kind));
        QVERIFY(seedDefault());
        PayrollPeriod p;
        QVERIFY(AddPayrollPeriod(Db(), 1, 2017, 2, QDate(2017, 2, 1), &p, nullptr));
        QVERIFY(Exec(QStringLiteral("Update GZ_GZDetail Set JBGZ=1, JJ=2 Where ObjID=?"), {qlonglong(p.id)}));
        QVERIFY(InitGZZTInfo(Db(), p.id, 1));
        QVERIFY(sheet(p.id).startsWith(QStringLiteral("1:张一:3000:200.5:50")));
        QCOMPARE(Count(QStringLiteral("GZ_GZDetail"), QStringLiteral("ObjID=? And JBGZ=1"), {qlonglong(p.id)}), 0);
        QVERIFY(InitGZZTInfo(Db(), 10, 1));
        QCOMPARE(sheet(10), QStringLiteral("1:张一:0:0:0:0:0:0:0:0|2:李二:0:0:0:0:0:0:0:0|3:王三:0:0:0:0:0:0:0:0"));
    }

    // Opening a period: the counts see only employees on the staff, the
    // missing ones are added (and only they), rows without an identifier go
    // from every sheet.
    void openingTopsUpTheSheet_data() { dbtest::AddKindRows(); }
    void openingTopsUpTheSheet()
    {
        QFETCH(int, kind);
        if (SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(openSet(kind));
        QVERIFY(seedDefault());
        QVERIFY(Exec(QStringLiteral("Insert Into GZ_GZDetail (ID, ObjID, EmpID) Values (0, 10, 3), (0, 55, 1)")));
        QVERIFY(RemoveUnnumberedSheetRows(Db()));
        QCOMPARE(Count(QStringLiteral("GZ_GZDetail"), QStringLiteral("ID=0")), 0);
        PayrollSheetCounts n;
        QVERIFY(CountPayrollSheet(Db(), 1, 10, &n));
        QCOMPARE(n.employees, 3L);
        QCOMPARE(n.sheet, 2L);
        int added = 0;
        QVERIFY(AddMissingEmployees(Db(), 10, 1, &added));
        QCOMPARE(added, 1);
        QCOMPARE(Column(QStringLiteral("GZ_GZDetail"), QStringLiteral("EmpID"), QStringLiteral("ObjID=10")),
                 (QStringList{"1", "2", "3"}));
        // Nothing carried or changed for those already there.
        QVERIFY(sheet(10).startsWith(QStringLiteral("1:")));
        QCOMPARE(number(QStringLiteral("GZ_GZDetail"), QStringLiteral("JBGZ"), QStringLiteral("ObjID=10 And EmpID=1")),
                 QStringLiteral("3000"));
        QVERIFY(CountPayrollSheet(Db(), 1, 10, &n));
        QCOMPARE(n.sheet, 3L);
        QVERIFY(AddMissingEmployees(Db(), 10, 1, &added));
        QCOMPARE(added, 0);
    }

    // Default and closed flags, the hand-entered days (a number, bound), and
    // the sheets of deleted periods.
    void flagsDaysAndDeletedSheets_data() { dbtest::AddKindRows(); }
    void flagsDaysAndDeletedSheets()
    {
        QFETCH(int, kind);
        if (SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(openSet(kind));
        QVERIFY(seedDefault());
        PayrollPeriod p, q;
        QVERIFY(AddPayrollPeriod(Db(), 1, 2017, 2, QDate(2017, 2, 1), &p, nullptr));
        QVERIFY(AddPayrollPeriod(Db(), 2, 2017, 2, QDate(2017, 2, 1), &q, nullptr));
        QVERIFY(Exec(QStringLiteral("Update GZ_GZZT Set IsDft=1 Where ID=?"), {qlonglong(q.id)}));
        QVERIFY(SetDefaultPeriod(Db(), 1, p.id, true));
        QCOMPARE(Column(QStringLiteral("GZ_GZZT"), QStringLiteral("ID"), QStringLiteral("IsDft=1")),
                 (QStringList{QString::number(p.id), QString::number(q.id)})); // one default per account set
        QVERIFY(SetDefaultPeriod(Db(), 1, p.id, false));
        QCOMPARE(Count(QStringLiteral("GZ_GZZT"), QStringLiteral("ZTID=1 And IsDft=1")), 0);

        QVERIFY(SetPeriodsClosed(Db(), {10, p.id}, true));
        QCOMPARE(Count(QStringLiteral("GZ_GZZT"), QStringLiteral("IsJZ=1")), 2);
        QVERIFY(SetPeriodsClosed(Db(), {p.id}, false));
        QCOMPARE(Column(QStringLiteral("GZ_GZZT"), QStringLiteral("ID"), QStringLiteral("IsJZ=1")), QStringList{"10"});

        QVERIFY(SetPeriodQQDays(Db(), 10, QStringLiteral(" 21.5 ")));
        QCOMPARE(number(QStringLiteral("GZ_GZZT"), QStringLiteral("QQDays"), QStringLiteral("ID=10")), QStringLiteral("21.5"));
        for (const char* bad : {"abc", "", "1; Delete From GZ_GZZT", "2天"}) {
            const Result r = SetPeriodQQDays(Db(), 10, QString::fromUtf8(bad));
            QVERIFY2(!r, bad);
            QCOMPARE(r.reason, QStringLiteral("天数必须是数字！"));
        }
        QCOMPARE(Count(QStringLiteral("GZ_GZZT")), 3);
        QCOMPARE(number(QStringLiteral("GZ_GZZT"), QStringLiteral("QQDays"), QStringLiteral("ID=10")), QStringLiteral("21.5"));

        // Only the sheets of periods that are gone go.
        QVERIFY(Exec(QStringLiteral("Delete From GZ_GZZT Where ID=?"), {qlonglong(p.id)}));
        QVERIFY(DeletePeriodSheets(Db(), {p.id, 10}));
        QCOMPARE(Count(QStringLiteral("GZ_GZDetail"), QStringLiteral("ObjID=?"), {qlonglong(p.id)}), 0);
        QCOMPARE(Count(QStringLiteral("GZ_GZDetail"), QStringLiteral("ObjID=10")), 2);
    }

    // A set made before payroll gets its tables when upgraded; one that has
    // them is left alone.
    void olderSetGetsTheTables_data() { dbtest::AddKindRows(); }
    void olderSetGetsTheTables()
    {
        QFETCH(int, kind);
        if (SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        dbtest::Scratch scratch;
        QVERIFY(OpenSet(scratch, kind));
        QVERIFY(HasPayrollTables(Db()));
        for (const char* t : {"GZ_GZDetail", "GZ_ZTRYB"})
            QVERIFY(Exec(QStringLiteral("Drop Table ") + QString::fromLatin1(t)));
        QVERIFY(!HasPayrollTables(Db()));
        const QString schema = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/payroll/schema.sql");
        const Result r = UpgradePayrollTables(Db(), schema);
        QVERIFY2(r, qPrintable(r.reason));
        QVERIFY(HasPayrollTables(Db()));
        QVERIFY(UpgradePayrollTables(Db(), QStringLiteral("/no/such/schema.sql")));
        QVERIFY(seedStaff());
        QVERIFY(AddPayrollPeriod(Db(), 1, 2018, 1, QDate(2018, 1, 2), nullptr, nullptr));
        QCOMPARE(Count(QStringLiteral("GZ_GZDetail")), 3);
        CurrentSession().Reset();
    }
};

QTEST_GUILESS_MAIN(TstPayrollPeriods)
#include "tst_payroll_periods.moc"

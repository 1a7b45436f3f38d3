// The contract totals on account sets of both kinds, with the clock fixed:
// executed progress and receipts in all, this month and this year at the
// edges of the periods; the approved amount as the one basis of balances,
// share received and profit; profit and the paid shares with missing
// figures; the dispatcher's progress, completion, approval, approver,
// change and archive cases after a save and after a delete; a concluded
// payment approval; a failing statement logged while the rest is written.
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Shell.h"
#include "records/ApprovalEquip.h"
#include "verticals/ContractProgress.h"
#include "verticals/RollupCases.h"
#include "../../platform/db/DbFixture.h"
#include "../../TestSupport.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTest>
#include <cmath>

namespace {

QDateTime at(const QString& text)
{
    if (text == QLatin1String("~"))
        return {};
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        t = QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return t;
}
QVariant dateValue(const QString& text)
{
    const QDateTime t = at(text);
    return t.isValid() ? QVariant(t) : QVariant(QMetaType(QMetaType::QDateTime));
}
// A number of a table cell: "~" is Null.
QVariant numValue(const QString& text)
{
    return text == QLatin1String("~") ? QVariant(QMetaType(QMetaType::Double)) : QVariant(text.toDouble());
}

// The rows of a query as "a|b;c|d": Null as "~", dates as yyyy-MM-dd,
// numbers to four places.
QString rowsText(db::Connection& c, const QString& sql)
{
    QStringList out;
    db::RecordsetPtr rs = c.OpenRecordset(sql);
    if (!rs)
        return QStringLiteral("<error: %1>").arg(c.LastError());
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QVariant v = rs->Value(i);
            const int type = v.metaType().id();
            if (!v.isValid() || v.isNull())
                cells << QStringLiteral("~");
            else if (type == QMetaType::QDateTime || type == QMetaType::QDate)
                cells << v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
            else if (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int ||
                     type == QMetaType::LongLong)
                cells << rt::NumText(std::round(v.toDouble() * 10000) / 10000);
            else
                cells << v.toString();
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

bool exec(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    if (c.Execute(sql, params))
        return true;
    QTest::qFail(qPrintable(c.LastError() + QStringLiteral(" in ") + sql), __FILE__, __LINE__);
    return false;
}

const char* const kTables[] = {"HTB", "HT_XMB", "HT_JDGL", "HT_FJ_GZZB", "HT_XMJS", "OA_AUTH", "HT_SCS",
                               "HT_CBG", "HT_GD", "HT_SKB", "HT_FKB", "HT_SFB", "HT_FPGL"};

// Contract 10 of project 1; contract 11 of the same project with stored
// figures of its own.
const QString kContract = QStringLiteral("Select SumExec, CurMonExec, CurYearExec From HTB Where ID=10");

} // namespace

class TstContractProgress : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_created;
    QMap<int, std::shared_ptr<db::Connection>> m_sets;
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<testsupport::ProgramFolder> m_program;

    // The set of the kind, made from the shipped template once, emptied of
    // contracts and their rows, with project 1 and its contracts 10 and 11.
    db::Connection* set(int kind)
    {
        if (kind == db::KindServer && !dbtest::TestServer().ok) {
            QTest::qSkip("VELBO_TEST_PG not set", __FILE__, __LINE__);
            return nullptr;
        }
        if (!m_sets.contains(kind)) {
            auto c = std::make_shared<db::Connection>();
            const QString name = QStringLiteral("vbt_htjd%1").arg(QRandomGenerator::global()->generate(), 0, 16);
            const QString source = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq");
            QString why;
            if (kind == db::KindFile) {
                c->SetKind(db::KindFile);
                const QString file = m_dir.filePath(name + QStringLiteral(".sys"));
                why = c->CreateDatabase(file, source);
                c->SetSource(file);
            } else {
                dbtest::SetServer(*c, dbtest::TestServer());
                why = c->CreateDatabase(name, source);
                c->SetDBName(name);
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
        for (const char* t : kTables)
            if (!exec(*c, QStringLiteral("Delete From ") + QString::fromLatin1(t)))
                return nullptr;
        if (!exec(*c, QStringLiteral("Insert Into HT_XMB (ID, Code, Name, YearJHExec, YearJHTZ) "
                                     "Values (1, 'XM01', '滨江花园', 10, 0)")) ||
            !exec(*c, QStringLiteral("Insert Into HTB (ID, Code, Name, XMID, TotalPrice, AuthMoney, FBF, CLF, SumCost) "
                                     "Values (10, 'HT001', '主体工程', 1, 1000, 0, 400, 200, 300)")) ||
            !exec(*c, QStringLiteral("Insert Into HTB (ID, Code, Name, XMID, TotalPrice, SumExec, CurMonExec, "
                                     "CurYearExec, SumYSFMoney, CurMonYSF, CurYearYSF) "
                                     "Values (11, 'HT002', '附属工程', 1, 500, 20000, 5000, 10000, 30000, 0, 15000)")))
            return nullptr;
        return c;
    }

    // The dispatcher's call as the input form's save makes it: inside the
    // save's transaction, committed after.
    bool dispatch(db::Connection& c, const QString& table, long objID, long id = 0)
    {
        db::Transaction tr(c);
        RollupCall call{c};
        call.Label = table.toUpper();
        call.ObjID = objID;
        call.ID = id;
        const bool taken = RunContractProgressRollup(call);
        if (!tr.Commit())
            QTest::qFail(qPrintable(QStringLiteral("commit: ") + c.LastError()), __FILE__, __LINE__);
        return taken;
    }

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
        m_sets.clear();
        if (dbtest::TestServer().ok) {
            db::Connection admin;
            dbtest::SetServer(admin, dbtest::TestServer());
            for (const QString& n : m_created)
                admin.DropDatabase(n);
        }
        m_program.reset();
        m_shell.reset();
    }

    // Executed progress of contract 10 by report date against the clock:
    // the month and the year from their first day at 00:00:00 up to the
    // first day of the next one; undated reports count in all only. Then
    // the project's sums over both contracts, in ten thousands, and the
    // share of its year's plan (10).
    void progressPeriods_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QStringList>("reports"); // date=amount
        QTest::addColumn<QString>("expected");    // SumExec|CurMonExec|CurYearExec
        QTest::addColumn<QString>("project");     // SumExec|MonthExec|YearSJExec|PerYearExec
        struct Row {
            const char* name;
            const char* clock;
            QStringList reports;
            const char* expected;
            const char* project;
        };
        const Row rows[] = {
            {"new year at midnight", "2026-01-20 09:00:00", {"2026-01-01 00:00:00=100"}, "100|100|100", "2.01|0.51|1.01|10.1"},
            {"last second of the old year", "2026-01-20 09:00:00", {"2025-12-31 23:59:59=100"}, "100|0|0", "2.01|0.5|1|10"},
            {"later in the month than the clock", "2026-01-20 09:00:00", {"2026-01-31 23:59:59=100"}, "100|100|100",
             "2.01|0.51|1.01|10.1"},
            {"first day of the next month", "2026-01-20 09:00:00", {"2026-02-01 00:00:00=100"}, "100|0|100",
             "2.01|0.5|1.01|10.1"},
            {"month start and the day before", "2026-03-15 10:00:00",
             {"2026-03-01 00:00:00=30", "2026-02-28 23:59:59=20"}, "50|30|50", "2.005|0.503|1.005|10.05"},
            {"leap day", "2028-02-10 08:00:00", {"2028-02-29 12:00:00=40", "2028-03-01 00:00:00=5"}, "45|40|45",
             "2.0045|0.504|1.0045|10.045"},
            {"next year and undated", "2026-12-31 23:59:59", {"2027-01-01 00:00:00=7", "~=3", "2026-12-31 23:59:59=1"},
             "11|1|1", "2.0011|0.5001|1.0001|10.001"},
            {"no reports", "2026-06-01 00:00:00", {}, "0|0|0", "2|0.5|1|10"},
        };
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const Row& r : rows)
                QTest::newRow(qPrintable(dbtest::KindName(kind) + QStringLiteral(": ") + QString::fromUtf8(r.name)))
                    << kind << QString::fromLatin1(r.clock) << r.reports << QString::fromLatin1(r.expected)
                    << QString::fromLatin1(r.project);
    }
    void progressPeriods()
    {
        QFETCH(int, kind);
        QFETCH(QString, clock);
        QFETCH(QStringList, reports);
        QFETCH(QString, expected);
        QFETCH(QString, project);
        db::Connection* c = set(kind);
        if (!c)
            return;
        testsupport::FixedClock fixed(at(clock));
        int id = 1;
        for (const QString& r : reports)
            QVERIFY(exec(*c, QStringLiteral("Insert Into HT_JDGL (ID, ObjID, JDDate, CurExec) Values (?, 10, ?, ?)"),
                         {id++, dateValue(r.section(u'=', 0, 0)), r.section(u'=', 1).toDouble()}));
        QVERIFY(dispatch(*c, QStringLiteral("HT_JDGL"), 10));
        QCOMPARE(rowsText(*c, kContract), expected);
        QCOMPARE(rowsText(*c, QStringLiteral("Select SumExec, MonthExec, YearSJExec, PerYearExec From HT_XMB Where ID=1")),
                 project);
    }

    // Receipts (HT_SFB) over the same periods, and the balance and share
    // received of the basis: the approved amount once above 0, else the
    // contract amount. The balances of the receipts (HT_SKB) and the
    // profit take the same basis, so the two balances agree.
    void approvedAmount_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("totalPrice");
        QTest::addColumn<QString>("authMoney");
        QTest::addColumn<QString>("receipts"); // SumYSFMoney|SumWSFMoney|CurMonYSF|CurYearYSF|PerYSF
        QTest::addColumn<QString>("balance");  // SumYSMoney|SumWSMoney|LR|LRL
        struct Row {
            const char* name;
            const char* tp;
            const char* am;
            const char* receipts;
            const char* balance;
        };
        // Receipts of 200 (this month), 100 (earlier this year) and 50
        // (last year), costs of 300.
        const Row rows[] = {
            {"no approved amount", "1000", "0", "350|650|200|300|35", "350|650|700|70"},
            {"approved amount below 0.1", "1000", "0.05", "350|-349.95|200|300|700000", "350|-349.95|-299.95|-599900"},
            {"approved amount of 0.1", "1000", "0.1", "350|-349.9|200|300|350000", "350|-349.9|-299.9|-299900"},
            {"approved amount", "1000", "800", "350|450|200|300|43.75", "350|450|500|62.5"},
            {"approved amount none", "1000", "~", "350|650|200|300|35", "350|650|700|70"},
            {"neither amount", "0", "0", "350|-350|200|300|0", "350|-350|-300|0"},
        };
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const Row& r : rows)
                QTest::newRow(qPrintable(dbtest::KindName(kind) + QStringLiteral(": ") + QString::fromUtf8(r.name)))
                    << kind << QString::fromLatin1(r.tp) << QString::fromLatin1(r.am) << QString::fromLatin1(r.receipts)
                    << QString::fromLatin1(r.balance);
    }
    void approvedAmount()
    {
        QFETCH(int, kind);
        QFETCH(QString, totalPrice);
        QFETCH(QString, authMoney);
        QFETCH(QString, receipts);
        QFETCH(QString, balance);
        db::Connection* c = set(kind);
        if (!c)
            return;
        testsupport::FixedClock fixed(at(QStringLiteral("2026-05-20 15:00:00")));
        QVERIFY(exec(*c, QStringLiteral("Update HTB Set TotalPrice=?, AuthMoney=? Where ID=10"),
                     {numValue(totalPrice), numValue(authMoney)}));
        const char* dates[] = {"2026-05-02", "2026-01-01", "2025-12-31 23:59:59"};
        const double amounts[] = {200, 100, 50};
        for (int i = 0; i < 3; ++i) {
            QVERIFY(exec(*c, QStringLiteral("Insert Into HT_SFB (ID, ObjID, SSDate, SSMoney) Values (?, 10, ?, ?)"),
                         {i + 1, dateValue(QString::fromLatin1(dates[i])), amounts[i]}));
            QVERIFY(exec(*c, QStringLiteral("Insert Into HT_SKB (ID, ObjID, SSDate, SSMoney) Values (?, 10, ?, ?)"),
                         {i + 1, dateValue(QString::fromLatin1(dates[i])), amounts[i]}));
        }
        QVERIFY(UpdateJDFK(*c, QStringLiteral("ht_sfb"), 10).ok);
        QVERIFY(UpdateHTLR(*c, QStringLiteral("HTB"), 10, QString(), 0).ok);
        QCOMPARE(rowsText(*c, QStringLiteral("Select SumYSFMoney, SumWSFMoney, CurMonYSF, CurYearYSF, PerYSF From HTB "
                                             "Where ID=10")),
                 receipts);
        QCOMPARE(rowsText(*c, QStringLiteral("Select SumYSMoney, SumWSMoney, LR, LRL From HTB Where ID=10")), balance);
        // The project: received in all and this year over both contracts.
        QCOMPARE(rowsText(*c, QStringLiteral("Select SumYSF, YearSJTZ, PerYearTZ From HT_XMB Where ID=1")),
                 QStringLiteral("3.035|1.53|0"));
    }

    // Payments and profit: only concluded payments count, the paid shares
    // only when executed too; the saved payment's paid amount is its two
    // shares; a cost, budget or share that is missing counts as 0, and a
    // budget of 0 or none leaves its share paid as it was (55 before).
    void profit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("contract"); // TotalPrice|AuthMoney|SumCost|FBF|CLF
        QTest::addColumn<QStringList>("payments"); // FKFBF|FKCLF|FKMoneySQ|FlagE|AuthStatus
        QTest::addColumn<QString>("paid");         // SumFKMoneySQ|SumFKMoneySJ|SumYFFBF|SumYFCLF|SumWFFBF|SumWFCLF|PerYFFBF|PerYFCLF
        QTest::addColumn<QString>("profit");       // LR|LRL
        QTest::addColumn<QString>("saved");        // FKMoneySJ of payment 1
        const QString concluded = QStringLiteral("办理审结");
        struct Row {
            const char* name;
            const char* contract;
            QStringList payments;
            const char* paid;
            const char* profit;
            const char* saved;
        };
        const Row rows[] = {
            {"executed and concluded", "1000|0|300|400|200", {"100|50|150|1|" + concluded}, "150|150|100|50|300|150|25|25",
             "700|70", "150"},
            {"concluded, not executed", "1000|0|300|400|200", {"100|50|160|0|" + concluded},
             "160|0|0|0|400|200|0|0", "700|70", "150"},
            {"not concluded", "1000|0|300|400|200", {"100|50|150|1|正在审批"}, "0|0|0|0|400|200|0|0", "700|70", "150"},
            {"a share missing", "1000|0|300|400|200", {"100|~|100|1|" + concluded, "~|20|~|1|" + concluded},
             "100|120|100|20|300|180|25|10", "700|70", "100"},
            {"costs never summed", "1000|0|~|400|200", {}, "0|0|0|0|400|200|0|0", "1000|100", "~"},
            {"budgets of 0 and none", "1000|0|300|0|~", {"100|50|150|1|" + concluded}, "150|150|100|50|-100|-50|55|55",
             "700|70", "150"},
            {"approved amount", "1000|800|300|400|200", {}, "0|0|0|0|400|200|0|0", "500|62.5", "~"},
            {"nothing to take of", "0|0|300|400|200", {}, "0|0|0|0|400|200|0|0", "-300|0", "~"},
        };
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const Row& r : rows)
                QTest::newRow(qPrintable(dbtest::KindName(kind) + QStringLiteral(": ") + QString::fromUtf8(r.name)))
                    << kind << QString::fromLatin1(r.contract) << r.payments << QString::fromUtf8(r.paid)
                    << QString::fromLatin1(r.profit) << QString::fromLatin1(r.saved);
    }
    void profit()
    {
        QFETCH(int, kind);
        QFETCH(QString, contract);
        QFETCH(QStringList, payments);
        QFETCH(QString, paid);
        QFETCH(QString, profit);
        QFETCH(QString, saved);
        db::Connection* c = set(kind);
        if (!c)
            return;
        const QStringList k = contract.split(u'|');
        QVERIFY(exec(*c, QStringLiteral("Update HTB Set TotalPrice=?, AuthMoney=?, SumCost=?, FBF=?, CLF=?, "
                                        "PerYFFBF=55, PerYFCLF=55 Where ID=10"),
                     {numValue(k[0]), numValue(k[1]), numValue(k[2]), numValue(k[3]), numValue(k[4])}));
        int id = 1;
        for (const QString& p : payments) {
            const QStringList f = p.split(u'|');
            QVERIFY(exec(*c, QStringLiteral("Insert Into HT_FKB (ID, ObjID, FKFBF, FKCLF, FKMoneySQ, FlagE, AuthStatus) "
                                            "Values (?, 10, ?, ?, ?, ?, ?)"),
                         {id, numValue(f[0]), numValue(f[1]), numValue(f[2]), f[3].toInt(), f[4]}));
            // Each payment saved refreshes itself and the contract.
            db::Transaction tr(*c);
            QVERIFY(UpdateHTLR(*c, QStringLiteral("HTB"), 10, QStringLiteral("ht_fkb"), id).ok);
            QVERIFY(tr.Commit());
            ++id;
        }
        if (payments.isEmpty())
            QVERIFY(UpdateHTLR(*c, QStringLiteral("HTB"), 10, QString(), 0).ok);
        QCOMPARE(rowsText(*c, QStringLiteral("Select SumFKMoneySQ, SumFKMoneySJ, SumYFFBF, SumYFCLF, SumWFFBF, SumWFCLF, "
                                             "PerYFFBF, PerYFCLF From HTB Where ID=10")),
                 paid);
        QCOMPARE(rowsText(*c, QStringLiteral("Select LR, LRL From HTB Where ID=10")), profit);
        if (saved != QLatin1String("~"))
            QCOMPARE(rowsText(*c, QStringLiteral("Select FKMoneySJ From HT_FKB Where ID=1")), saved);
        // The other contract is left alone.
        QCOMPARE(rowsText(*c, QStringLiteral("Select LR, SumFKMoneySQ From HTB Where ID=11")), QStringLiteral("0|0"));
    }

    // Each case of the dispatcher after a save and after a delete: the rows
    // the contract has, the fields read back, then a delete and the fields
    // again.
    void casesOnSaveAndDelete_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("rows"); // insert statements
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("deleteWhere");
        QTest::addColumn<QString>("deleted");
        struct Row {
            const char* name;
            const char* table;
            QStringList rows;
            const char* query;
            const char* saved;
            const char* deleteWhere;
            const char* deleted;
        };
        const QString progress = QStringLiteral(
            "Select PerExec, GCState, JDMemo, CurCont, CurExec, SumCont, WGDate, KGDate, SumExec From HTB Where ID=10");
        const QString report = QStringLiteral("Insert Into %1 (ID, ObjID, JDDate, SDate, EDate, GCState, PerExec, "
                                              "CurExec, CurCont, LJCont, JDMemo) Values ");
        const QString first = QStringLiteral("(1, 10, '2026-01-10', '2026-01-05', '2026-01-09', '施工中', 40, 100, 10, "
                                             "10, '首期')");
        const QString second = QStringLiteral("(2, 10, '2026-02-10', '2026-02-01', '2026-02-09', '竣工', 100, 50, 5, 15, "
                                              "'收尾')");
        const QString other = QStringLiteral("(3, 11, '2026-03-01', '2025-12-01', '2026-03-01', '竣工', 90, 9, 9, 9, "
                                             "'别的合同')");
        QStringList passed;
        for (int i = 1; i <= 7; ++i)
            passed << QStringLiteral("Insert Into HT_XMJS (ID, ObjID, Name, AuthResult) Values (%1, 10, '资料%1', '通过')")
                          .arg(i);
        passed << QStringLiteral("Insert Into HT_XMJS (ID, ObjID, Name, AuthResult) Values (8, 10, '资料8', '不通过')")
               << QStringLiteral("Insert Into HT_XMJS (ID, ObjID, Name, AuthResult) Values (9, 11, '资料9', '通过')");
        const Row rows[] = {
            // The newest report's figures; the first by start date gives
            // the start date and the memo; a finished one the end date.
            // Once the finished report is gone the end date stays; once
            // the last report is gone the copied fields stay and the sum
            // follows.
            {"progress", "HT_JDGL", {report.arg(QStringLiteral("HT_JDGL")) + first + QLatin1Char(',') + second + QLatin1Char(',') + other},
             "", "100|竣工|首期|5|50|15|2026-02-09|2026-01-05|150", "ID=2", "40|施工中|首期|10|100|10|2026-02-09|2026-01-05|100"},
            {"progress, last report deleted", "HT_JDGL", {report.arg(QStringLiteral("HT_JDGL")) + first},
             "", "40|施工中|首期|10|100|10|~|2026-01-05|100", "ID=1", "40|施工中|首期|10|100|10|~|2026-01-05|0"},
            // Weekly reports are copied alike; the sums read HT_JDGL only.
            {"weekly reports", "HT_FJ_GZZB", {report.arg(QStringLiteral("HT_FJ_GZZB")) + first + QLatin1Char(',') + second},
             "", "100|竣工|首期|5|50|15|2026-02-09|2026-01-05|0", "ID=2", "40|施工中|首期|10|100|10|2026-02-09|2026-01-05|0"},
            // Seven agreed completion records mark the contract complete.
            {"completion", "HT_XMJS", passed, "Select WGState From HTB Where ID=10", "完工", "ID=3", ""},
            {"approval", "OA_AUTH",
             {"Insert Into OA_AUTH (ID, ObjID, AuthDate, AuthResult, FlowState, FlowCurStep) Values "
              "(1, 10, '2026-03-01 09:00:00', '同意', '审批中', '部门经理'), "
              "(2, 10, '2026-03-02 10:00:00', '通过', '办理审结', '总经理'), "
              "(3, 10, NULL, '退回', '未提交', '经办人'), "
              "(4, 11, '2026-04-01 10:00:00', '不同意', '未通过', '总经理')"},
             "Select AuthResult, FlowState, FlowCurStep From HTB Where ID=10", "通过|办理审结|总经理", "ID=2",
             "同意|审批中|部门经理"},
            {"approval, none left", "OA_AUTH",
             {"Insert Into OA_AUTH (ID, ObjID, AuthDate, AuthResult, FlowState, FlowCurStep) Values "
              "(1, 10, '2026-03-01 09:00:00', '同意', '审批中', '部门经理')"},
             "Select AuthResult, FlowState, FlowCurStep From HTB Where ID=10", "同意|审批中|部门经理", "ID=1",
             "同意|审批中|部门经理"},
            {"approvers", "HT_SCS",
             {"Insert Into HT_SCS (ID, ObjID, EmpMan1, EmpMan3) Values (1, 10, '张三', '李四')",
              "Insert Into HT_SCS (ID, ObjID, EmpMan1) Values (2, 10, '王五')"},
             "Select AuthManList From HTB Where ID=10", "张三||李四||||", "ID=1", "王五||||||"},
            {"changes", "HT_CBG",
             {"Insert Into HT_CBG (ID, ObjID, BGDate) Values (1, 10, '2026-02-01'), (2, 10, '2026-04-01'), "
              "(3, 10, NULL), (4, 11, '2026-06-01')"},
             "Select BGDate From HTB Where ID=10", "2026-04-01", "ID=2", "2026-02-01"},
            {"archive", "HT_GD",
             {"Insert Into HT_GD (ID, ObjID, GDCode, GDDate) Values (1, 10, 'GD-A', '2026-02-01'), "
              "(2, 10, 'GD-B', '2026-05-01'), (3, 10, 'GD-C', NULL)"},
             "Select GDCode, GDDate From HTB Where ID=10", "GD-B|2026-05-01", "ID=2", "GD-A|2026-02-01"},
        };
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const Row& r : rows)
                QTest::newRow(qPrintable(dbtest::KindName(kind) + QStringLiteral(": ") + QString::fromUtf8(r.name)))
                    << kind << QString::fromLatin1(r.table) << r.rows
                    << (QByteArray(r.query).isEmpty() ? progress : QString::fromUtf8(r.query))
                    << QString::fromUtf8(r.saved) << QString::fromLatin1(r.deleteWhere) << QString::fromUtf8(r.deleted);
    }
    void casesOnSaveAndDelete()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(QStringList, rows);
        QFETCH(QString, query);
        QFETCH(QString, saved);
        QFETCH(QString, deleteWhere);
        QFETCH(QString, deleted);
        db::Connection* c = set(kind);
        if (!c)
            return;
        testsupport::FixedClock fixed(at(QStringLiteral("2026-06-15 12:00:00")));
        const QString before = rowsText(*c, query);
        // A contract without rows of the table keeps its fields (without
        // completion records it is not complete: the empty state).
        QVERIFY(dispatch(*c, table, 10));
        QCOMPARE(rowsText(*c, query), table == QLatin1String("HT_XMJS") ? QString() : before);
        for (const QString& sql : rows)
            QVERIFY(exec(*c, sql));
        QVERIFY(dispatch(*c, table.toLower(), 10));
        QCOMPARE(rowsText(*c, query), saved);
        QVERIFY(exec(*c, QStringLiteral("Delete From ") + table + QStringLiteral(" Where ") + deleteWhere));
        QVERIFY(dispatch(*c, table, 10));
        QCOMPARE(rowsText(*c, query), deleted);
        // The other contract of the project is never written.
        QCOMPARE(rowsText(*c, QStringLiteral("Select GCState, WGState, AuthResult, AuthManList, BGDate, GDCode, SumExec "
                                             "From HTB Where ID=11")),
                 QStringLiteral("~|~|~|~|~|~|20000"));
    }

    // Labels the group does not carry are left to the others.
    void otherLabels()
    {
        db::Connection* c = set(db::KindFile);
        if (!c)
            return;
        for (const char* label : {"HTB", "HT_SFB", " HT_JDGL", "HT_JDGL ", "ht_jdgl", ""}) {
            RollupCall call{*c};
            call.Label = QString::fromLatin1(label);
            call.ObjID = 10;
            QVERIFY2(!RunContractProgressRollup(call), label);
        }
    }

    // A payment whose approval concludes refreshes its contract, inside the
    // approval's transaction; a payment row that is gone changes nothing.
    void concludedPayment_data() { dbtest::AddKindRows(); }
    void concludedPayment()
    {
        QFETCH(int, kind);
        db::Connection* c = set(kind);
        if (!c)
            return;
        InstallContractProgress();
        QVERIFY(exec(*c, QStringLiteral("Insert Into HT_FKB (ID, ObjID, FKFBF, FKCLF, FKMoneySQ, FlagE, AuthStatus) "
                                        "Values (5, 10, 80, 20, 120, 1, '办理审结')")));
        {
            db::Transaction tr(*c);
            QVERIFY(approval::SaveAuthInfoOneAfter(*c, 4249, QStringLiteral("HT_FKB"), 5).ok);
            QVERIFY(approval::SaveAuthInfoOneAfter(*c, 4249, QStringLiteral("HT_FKB"), 99).ok);
            QVERIFY(tr.Commit());
        }
        QCOMPARE(rowsText(*c, QStringLiteral("Select FKMoneySJ From HT_FKB Where ID=5")), QStringLiteral("100"));
        QCOMPARE(rowsText(*c, QStringLiteral("Select SumFKMoneySQ, SumFKMoneySJ, SumYFFBF, PerYFFBF, LR From HTB "
                                             "Where ID=10")),
                 QStringLiteral("120|100|80|20|700"));
        approval::InstallPaymentConcluded({});
    }

    // A statement the database refuses inside the save's transaction is
    // logged and taken back alone: the contract's figures are written and
    // the transaction commits.
    void failedStatementLogged_data() { dbtest::AddKindRows(); }
    void failedStatementLogged()
    {
        QFETCH(int, kind);
        db::Connection* c = set(kind);
        if (!c)
            return;
        testsupport::FixedClock fixed(at(QStringLiteral("2026-06-15 12:00:00")));
        QVERIFY(exec(*c, QStringLiteral("Insert Into HT_JDGL (ID, ObjID, JDDate, CurExec, GCState) "
                                        "Values (1, 10, '2026-06-01 00:00:00', 70, '施工中')")));
        QVERIFY(exec(*c, QStringLiteral("Alter Table HT_XMB Rename To HT_XMB_away")));
        const int logged = int(m_program->logLines().size());
        QVERIFY(dispatch(*c, QStringLiteral("HT_JDGL"), 10));
        QVERIFY(exec(*c, QStringLiteral("Alter Table HT_XMB_away Rename To HT_XMB")));
        QCOMPARE(rowsText(*c, QStringLiteral("Select GCState, SumExec, CurMonExec, CurYearExec From HTB Where ID=10")),
                 QStringLiteral("施工中|70|70|70"));
        const QStringList lines = m_program->logLines().mid(logged);
        QVERIFY2(!lines.isEmpty() && lines.join(u'\n').contains(QStringLiteral("UpdateHTXMB")), qPrintable(lines.join(u'\n')));
        QCOMPARE(rowsText(*c, QStringLiteral("Select SumExec From HT_XMB Where ID=1")), QStringLiteral("0"));
        // A query the database refuses leaves the save's transaction able to
        // commit (dispatch fails the test when the commit fails).
        QVERIFY(exec(*c, QStringLiteral("Alter Table HT_SCS Rename To HT_SCS_away")));
        const int before = int(m_program->logLines().size());
        QVERIFY(dispatch(*c, QStringLiteral("HT_SCS"), 10));
        QVERIFY(exec(*c, QStringLiteral("Alter Table HT_SCS_away Rename To HT_SCS")));
        QCOMPARE(m_program->logLines().size(), before + 1);
    }

    // A missing contract: the totals fail, told and logged; profit has
    // nothing to write.
    void missingContract_data() { dbtest::AddKindRows(); }
    void missingContract()
    {
        QFETCH(int, kind);
        db::Connection* c = set(kind);
        if (!c)
            return;
        QVERIFY(!UpdateJDFK(*c, QStringLiteral("HTB"), 77).ok);
        QVERIFY(UpdateHTLR(*c, QStringLiteral("HTB"), 77, QString(), 0).ok);
        QVERIFY(!UpdateHTLR(*c, QStringLiteral("HTB;Delete From HTB"), 10, QString(), 0).ok);
        QCOMPARE(rowsText(*c, QStringLiteral("Select Count(*) From HTB")), QStringLiteral("2"));
    }
};

QTEST_GUILESS_MAIN(TstContractProgress)
#include "tst_contract_progress.moc"

#pragma once
// Shared fixtures of the bill tests: a fresh account set made from the
// shipped template, opened as the session's set (gDbAdo()) with a logged-in
// user, on SQLite or on the PostgreSQL server of VELBO_TEST_PG; bill headers
// and goods lines written straight by SQL; row counts and column readers;
// and a trigger that makes every write of one table fail, on both kinds.
#include "DemoYearSupport.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/runtime/Convert.h"
#include <QHash>
#include <QRandomGenerator>
#include <QTest>
#include <memory>

namespace billtest {

inline QString TemplateDir() { return qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq"); }

inline bool SkipKind(int kind) { return kind == db::KindServer && !dbtest::TestServer().ok; }

// Opens c and makes it the session's set, with "Admin" (ID 1) logged in, the
// data version and action logging off. False, with a warning, when it will not open.
inline bool UseAsSession(std::unique_ptr<db::Connection> c, int dataVersion)
{
    if (!c->Open()) {
        qWarning() << c->LastError();
        return false;
    }
    gDbAdoRef() = std::move(c);
    LoginUser().UserID = 1;
    LoginUser().UserName = QStringLiteral("Admin");
    DataVersion().DBVer = dataVersion;
    SysSetting().AutoLog = 0;
    return true;
}

// Makes a new set of the kind from the template, without its demo year
// (DemoYearSupport.h), and opens it as the session's set; the user "Admin" (ID 1) is logged in, the data version is
// dataVersion and action logging is off. The set lives as long as scratch
// (a server database is dropped with it). False, with a warning, when a
// step fails.
inline bool OpenSet(dbtest::Scratch& scratch, int kind, int dataVersion = 13)
{
    auto c = std::make_unique<db::Connection>();
    c->SetKind(kind);
    const QString name = QStringLiteral("vbt_bill_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
    QString why;
    if (kind == db::KindFile) {
        const QString file = scratch.file(name + QStringLiteral(".sys"));
        why = c->CreateDatabase(file, TemplateDir());
        c->SetSource(file);
    } else {
        dbtest::SetServer(*c, dbtest::TestServer());
        why = c->CreateDatabase(name, TemplateDir());
        if (why.isEmpty())
            scratch.own(name);
        c->SetDBName(name);
    }
    if (!why.isEmpty()) {
        qWarning() << why;
        return false;
    }
    if (!c->Open() || !demoyear::TakeOut(*c)) {
        qWarning() << c->LastError();
        return false;
    }
    c->Close();
    return UseAsSession(std::move(c), dataVersion);
}

// As OpenSet, for tests that leave nothing behind but rows of the listed
// tables: the first call of a kind makes the set, later calls open it again
// with those tables emptied (a new server database takes seconds to make).
inline bool OpenReusedSet(dbtest::Scratch& scratch, int kind, const QStringList& emptied, int dataVersion = 13)
{
    static QHash<QPair<const dbtest::Scratch*, int>, QString> made;
    const auto key = qMakePair(&scratch, kind);
    if (!made.contains(key)) {
        if (!OpenSet(scratch, kind, dataVersion))
            return false;
        made.insert(key, kind == db::KindFile ? gDbAdo()->Source() : gDbAdo()->DBName());
    } else {
        auto c = std::make_unique<db::Connection>();
        if (kind == db::KindFile) {
            c->SetKind(kind);
            c->SetSource(made.value(key));
        } else {
            dbtest::SetServer(*c, dbtest::TestServer(), made.value(key));
        }
        if (!UseAsSession(std::move(c), dataVersion))
            return false;
    }
    for (const QString& t : emptied)
        if (!gDbAdo()->Execute(QStringLiteral("Delete From ") + t)) {
            qWarning() << gDbAdo()->LastError();
            return false;
        }
    return true;
}

// The open set's connection.
inline db::Connection& Db() { return *gDbAdo(); }

// Another station's own connection to the open server set (for tests of
// two stations at once); null when it will not open.
inline std::unique_ptr<db::Connection> OpenStation()
{
    auto c = std::make_unique<db::Connection>();
    dbtest::SetServer(*c, dbtest::TestServer(), Db().DBName());
    return c->Open() ? std::move(c) : nullptr;
}

// Runs a statement on the open set; false with a warning when refused.
inline bool Exec(const QString& sql, const QVariantList& params = {})
{
    if (Db().Execute(sql, params))
        return true;
    qWarning() << Db().LastError() << sql;
    return false;
}

// The number of rows of table matching where (a condition with "?" for
// params; empty: all rows); -1 when the query fails.
inline int Count(const QString& table, const QString& where = {}, const QVariantList& params = {})
{
    const QString sql = QStringLiteral("Select Count(*) As N From ") + table +
                        (where.isEmpty() ? QString() : QStringLiteral(" Where ") + where);
    db::RecordsetPtr rs = Db().OpenRecordset(sql, params);
    if (!rs || rs->Eof()) {
        qWarning() << Db().LastError() << sql;
        return -1;
    }
    return int(rt::Val(rs->Text(QStringLiteral("N"))));
}

// The texts of one column of the rows of table matching where, ordered by
// order (default: the column itself); "<null>" for a Null.
inline QStringList Column(const QString& table, const QString& column, const QString& where = {},
                          const QVariantList& params = {}, const QString& order = {})
{
    const QString sql = QStringLiteral("Select ") + column + QStringLiteral(" As V From ") + table +
                        (where.isEmpty() ? QString() : QStringLiteral(" Where ") + where) + QStringLiteral(" Order By ") +
                        (order.isEmpty() ? column : order);
    db::RecordsetPtr rs = Db().OpenRecordset(sql, params);
    if (!rs) {
        qWarning() << Db().LastError() << sql;
        return {QStringLiteral("<error>")};
    }
    QStringList out;
    for (; !rs->Eof(); rs->MoveNext())
        out << (rs->IsNull(QStringLiteral("V")) ? QStringLiteral("<null>") : rs->Text(QStringLiteral("V")));
    return out;
}

// The single text of column in the first row matching where; "<none>" when no row matches.
inline QString Value(const QString& table, const QString& column, const QString& where, const QVariantList& params = {})
{
    const QStringList v = Column(table, column, where, params);
    return v.isEmpty() ? QStringLiteral("<none>") : v.first();
}

// Every row of the tables, as text: a snapshot to compare before and after an operation.
inline QStringList Snapshot(const QStringList& tables)
{
    QStringList out;
    for (const QString& t : tables) {
        out << QStringLiteral("== ") + t;
        out += dbtest::Rows(Db(), QStringLiteral("Select * From ") + t + QStringLiteral(" Order By ID"));
    }
    return out;
}

// A bill header as a test writes it straight into its header table.
struct Head {
    QString table = QStringLiteral("JXC_IOCK");
    long id = 0;
    long type = 21;
    QString code;
    long flagE = 0;
    double totalPrice = 0;
    long inOutType = 1;
    QString customerCode;
    QString vender;
    QString customer;
};

inline bool InsertHead(const Head& h)
{
    return Exec(QStringLiteral("Insert Into ") + h.table +
                    QStringLiteral(" (ID, OrderType, Code, FlagE, TotalPrice, InOutType, CustomerCode, Vender, Customer) "
                                   "Values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {qlonglong(h.id), qlonglong(h.type), h.code, qlonglong(h.flagE), h.totalPrice, qlonglong(h.inOutType),
                 h.customerCode, h.vender, h.customer});
}

// A goods line of a bill, straight into its line table.
inline bool InsertLine(const QString& table, long id, const QString& billCode, const QString& goodsCode, double amount,
                       long ioType = 1, const QString& warehouse = QStringLiteral("总仓"))
{
    return Exec(QStringLiteral("Insert Into ") + table +
                    QStringLiteral(" (ID, BillCode, CKName, CLCode, CLName, Amount, IOType, EditFlag) "
                                   "Values (?, ?, ?, ?, ?, ?, ?, 0)"),
                {qlonglong(id), billCode, warehouse, goodsCode, QStringLiteral("商品") + goodsCode, amount, qlonglong(ioType)});
}

// Makes every insert, update and delete of table fail (the trigger "vbt_fail_<table>"), on both kinds.
inline bool FailWritesOf(const QString& table)
{
    const QString name = QStringLiteral("vbt_fail_") + table;
    if (Db().Kind() == db::KindFile) {
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            if (!Exec(QStringLiteral("CREATE TRIGGER %1_%2 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                          .arg(name, QLatin1String(op), table)))
                return false;
        return true;
    }
    return Exec(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                               "'injected failure'; END $$ LANGUAGE plpgsql")
                    .arg(name)) &&
           Exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT OR UPDATE OR DELETE ON %2 FOR EACH ROW EXECUTE "
                               "FUNCTION %1()")
                    .arg(name, table));
}

// Takes FailWritesOf's trigger away again.
inline bool StopFailing(const QString& table)
{
    const QString name = QStringLiteral("vbt_fail_") + table;
    if (Db().Kind() == db::KindFile) {
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            if (!Exec(QStringLiteral("DROP TRIGGER %1_%2").arg(name, QLatin1String(op))))
                return false;
        return true;
    }
    return Exec(QStringLiteral("DROP FUNCTION %1() CASCADE").arg(name)); // the trigger goes with it
}

} // namespace billtest

// The same with the set made before for the kind, the tables given emptied.
#define OPEN_REUSED_BILL_SET(scratch, kind, tables, ...)                                 \
    do {                                                                                 \
        if (billtest::SkipKind(kind))                                                    \
            QSKIP("VELBO_TEST_PG is not set");                                           \
        QVERIFY(billtest::OpenReusedSet(scratch, kind, tables __VA_OPT__(, ) __VA_ARGS__)); \
    } while (false)

// Opens a fresh set of the row's kind as the session's set, or skips the
// network row without a server.
#define OPEN_BILL_SET(scratch, kind, ...)                                  \
    do {                                                                   \
        if (billtest::SkipKind(kind))                                      \
            QSKIP("VELBO_TEST_PG is not set");                             \
        QVERIFY(billtest::OpenSet(scratch, kind __VA_OPT__(, ) __VA_ARGS__)); \
    } while (false)

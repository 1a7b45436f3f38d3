// Database layer figures: filling a table through bound inserts, loading it
// into a record set (time and memory), walking it, and translating statements.
#include "platform/db/Connection.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

long rssKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void report(const char* what, qint64 ms, long rows)
{
    std::printf("  %-34s %7lld ms  %9.0f rows/s\n", what, static_cast<long long>(ms), ms > 0 ? rows * 1000.0 / ms : 0.0);
}

bool run(db::Connection& c, const char* name, int rows)
{
    std::printf("%s, %d rows\n", name, rows);
    if (!c.Execute(QStringLiteral("CREATE TABLE JXC_BillMtl (ID INTEGER, BillCode VARCHAR(30), CLCode VARCHAR(50), "
                                  "CLName VARCHAR(100), Qty FLOAT, Price NUMERIC(18,4), BillDate DATETIME, Memo TEXT)"))) {
        std::printf("  create failed: %s\n", qPrintable(c.LastError()));
        return false;
    }
    QElapsedTimer t;
    t.start();
    {
        db::Transaction tr(c);
        const QDateTime base(QDate(2026, 1, 1), QTime(8, 0));
        for (int i = 1; i <= rows; ++i) {
            if (!c.Execute(QStringLiteral("Insert Into JXC_BillMtl (ID, BillCode, CLCode, CLName, Qty, Price, BillDate, Memo) "
                                          "Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                           {i, QStringLiteral("XS%1").arg(i / 10, 8, 10, QLatin1Char('0')), QStringLiteral("SP%1").arg(i % 5000),
                            QStringLiteral("商品名称%1").arg(i % 5000), double(i % 97), 12.5 + i % 13, base.addSecs(i * 60),
                            i % 7 ? QVariant() : QVariant(QStringLiteral("备注"))})) {
                std::printf("  insert failed: %s\n", qPrintable(c.LastError()));
                return false;
            }
        }
        tr.Commit();
    }
    report("bound inserts in one transaction", t.elapsed(), rows);

    const long before = rssKiB();
    t.restart();
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From JXC_BillMtl Order By ID"));
    const qint64 loadMs = t.elapsed();
    if (!rs) {
        std::printf("  load failed: %s\n", qPrintable(c.LastError()));
        return false;
    }
    report("open record set (all rows)", loadMs, rs->RecordCount());
    std::printf("  %-34s %7ld KiB (%.0f bytes a row)\n", "memory of the loaded set", rssKiB() - before,
                (rssKiB() - before) * 1024.0 / qMax(1, rs->RecordCount()));

    t.restart();
    double sum = 0;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        sum += rs->Value(QStringLiteral("Qty")).toDouble() * rs->Value(QStringLiteral("Price")).toDouble();
    report("walk, two fields by name a row", t.elapsed(), rs->RecordCount());

    t.restart();
    const int n = 10000;
    int len = 0;
    for (int i = 0; i < n; ++i)
        len += c.Translate(QStringLiteral("Select Top 20 * From JXC_BillMtl Where BillDate>=#2026-01-01# And CLCode Like 'SP1%' "
                                          "And IIf(Qty>0,1,0)=1 Order By [ID] Desc")).size();
    report("translate a typical statement", t.elapsed(), n);
    return sum > 0 && len > 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    db::Connection file;
    file.SetKind(db::KindFile);
    const QString path = dir.filePath(QStringLiteral("bench.sys"));
    if (!file.CreateDatabase(path, {}).isEmpty()) {
        std::printf("cannot make %s: %s\n", qPrintable(path), qPrintable(file.LastError()));
        return 1;
    }
    file.SetSource(path);
    if (!file.Open() || !run(file, "SQLite file", rows))
        return 1;

    const QString pg = qEnvironmentVariable("VELBO_TEST_PG");
    if (pg.isEmpty())
        return 0;
    QString host = QStringLiteral("127.0.0.1"), port, user;
    for (const QString& part : pg.split(u' ', Qt::SkipEmptyParts)) {
        const QString key = part.section(u'=', 0, 0), value = part.section(u'=', 1);
        if (key == u"host") host = value;
        else if (key == u"port") port = value;
        else if (key == u"user") user = value;
    }
    db::Connection server;
    server.SetKind(db::KindServer);
    server.SetSource(port.isEmpty() ? host : host + u':' + port);
    server.SetUser(user);
    const QString name = QStringLiteral("vbbench_%1").arg(QRandomGenerator::global()->generate(), 0, 16);
    if (!server.CreateDatabase(name, {}).isEmpty()) {
        std::printf("cannot make database %s: %s\n", qPrintable(name), qPrintable(server.LastError()));
        return 1;
    }
    server.SetDBName(name);
    const bool ok = server.Open() && run(server, "PostgreSQL server", rows);
    server.Close();
    server.SetDBName({});
    server.DropDatabase(name);
    return ok ? 0 : 1;
}

#pragma once
// Shared pieces of the account-set engine tests: databases made from the
// shipped data sources, and small query helpers.
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include <QDir>
#include <QTest>
#include <memory>

namespace enginetest {

inline QString SourceData(const QString& folder)
{
    return qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/") + folder;
}

// A new database file made from data/<folder>; "" for an empty one.
inline bool MakeFile(const QString& file, const QString& folder)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    db::Connection c;
    c.SetKind(db::KindFile);
    const QString why = c.CreateDatabase(file, folder.isEmpty() ? QString() : SourceData(folder));
    if (!why.isEmpty())
        qWarning("cannot make %s: %s", qPrintable(file), qPrintable(why));
    return why.isEmpty();
}

inline std::unique_ptr<db::Connection> OpenFile(const QString& file)
{
    auto c = std::make_unique<db::Connection>();
    c->SetKind(db::KindFile);
    c->SetSource(file);
    if (!c->Open())
        qWarning("cannot open %s: %s", qPrintable(file), qPrintable(c->LastError()));
    return c;
}

// A new empty database file, opened; nullptr when it cannot be made.
inline std::unique_ptr<db::Connection> OpenNewFile(const QString& file)
{
    if (!MakeFile(file, QString()))
        return nullptr;
    return OpenFile(file);
}

// The rows of a query, each row its fields' texts joined by "|".
inline QStringList Rows(db::Connection* c, const QString& sql) { return dbtest::Rows(*c, sql); }

inline QString Scalar(db::Connection* c, const QString& sql)
{
    const QStringList r = Rows(c, sql);
    return r.isEmpty() ? QStringLiteral("<none>") : r.first();
}

} // namespace enginetest

#define EXEC_ON(conn, sql) QVERIFY2((conn)->Execute(sql), qPrintable((conn)->LastError()))

// Network-mode rows skip without the test server.
#define SKIP_WITHOUT_SERVER(kind)                                                                                     \
    do {                                                                                                             \
        if ((kind) == db::KindServer && qEnvironmentVariable("VELBO_TEST_PG").trimmed().isEmpty())                   \
            QSKIP("VELBO_TEST_PG is not set");                                                                       \
    } while (false)

#pragma once
// Scratch databases for the database-layer tests: a fresh SQLite file (kind 0)
// or a fresh database on the PostgreSQL server named by VELBO_TEST_PG
// (kind 1), made on first use in a test function and dropped when the next
// function starts or the test case ends.
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace dbtest {

// The server settings of VELBO_TEST_PG ("host=… port=… user=… [password=…]").
struct Server {
    QString source, user, password;
    bool ok = false;
};

inline Server TestServer()
{
    Server s;
    const QString text = qEnvironmentVariable("VELBO_TEST_PG");
    if (text.trimmed().isEmpty()) return s;
    QString host = QStringLiteral("127.0.0.1"), port;
    for (const QString& part : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString key = part.section(u'=', 0, 0), value = part.section(u'=', 1);
        if (key == u"host") host = value;
        else if (key == u"port") port = value;
        else if (key == u"user") s.user = value;
        else if (key == u"password") s.password = value;
    }
    s.source = port.isEmpty() ? host : host + u':' + port;
    s.ok = true;
    return s;
}

inline void SetServer(db::Connection& c, const Server& s, const QString& dbName = {})
{
    c.SetKind(db::KindServer);
    c.SetSource(s.source);
    c.SetUser(s.user);
    c.SetPassword(s.password);
    c.SetDBName(dbName);
}

inline QString KindName(int kind) { return kind == db::KindServer ? QStringLiteral("pg") : QStringLiteral("sqlite"); }

// Adds the column "kind" with one row per engine.
inline void AddKindRows()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("sqlite") << int(db::KindFile);
    QTest::newRow("pg") << int(db::KindServer);
}

class Scratch {
public:
    ~Scratch() { dropAll(); }

    // A fresh empty database of that kind for the current test function
    // (the same one for every data row of the function). nullptr after a
    // QFAIL-style failure has been recorded.
    db::Connection* open(int kind)
    {
        const QString fn = QString::fromLatin1(QTest::currentTestFunction());
        if (fn != m_function) {
            dropAll();
            m_function = fn;
        }
        if (auto it = m_open.find(kind); it != m_open.end()) return it->get();
        auto c = make(kind);
        if (!c) return nullptr;
        db::Connection* p = c.get();
        m_open.insert(kind, std::shared_ptr<db::Connection>(std::move(c)));
        return p;
    }

    // Another fresh database, owned by the caller (dropped with the scratch).
    std::unique_ptr<db::Connection> make(int kind)
    {
        auto c = std::make_unique<db::Connection>();
        const QString name = QStringLiteral("vbt_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
        if (kind == db::KindFile) {
            const QString file = m_dir.filePath(name + QStringLiteral(".sys"));
            c->SetKind(db::KindFile);
            const QString why = c->CreateDatabase(file, {});
            if (!why.isEmpty()) {
                QTest::qFail(qPrintable(QStringLiteral("cannot make %1: %2").arg(file, why)), __FILE__, __LINE__);
                return nullptr;
            }
            c->SetSource(file);
        } else {
            const Server s = TestServer();
            if (!s.ok) {
                QTest::qFail("VELBO_TEST_PG is not set: the network-mode tests need a PostgreSQL server", __FILE__, __LINE__);
                return nullptr;
            }
            SetServer(*c, s);
            const QString why = c->CreateDatabase(name, {});
            if (!why.isEmpty()) {
                QTest::qFail(qPrintable(QStringLiteral("cannot make database %1: %2").arg(name, why)), __FILE__, __LINE__);
                return nullptr;
            }
            m_serverDbs << name;
            c->SetDBName(name);
        }
        if (!c->Open()) {
            QTest::qFail(qPrintable(QStringLiteral("cannot open the scratch database: %1").arg(c->LastError())), __FILE__, __LINE__);
            return nullptr;
        }
        return c;
    }

    QString dir() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // Remembers a server database to drop at the end.
    void own(const QString& serverDb) { m_serverDbs << serverDb; }

    void dropAll()
    {
        m_open.clear();
        if (m_serverDbs.isEmpty()) return;
        const Server s = TestServer();
        db::Connection admin;
        SetServer(admin, s);
        for (const QString& name : std::as_const(m_serverDbs)) {
            if (admin.DatabaseExists(name)) admin.DropDatabase(name);
        }
        m_serverDbs.clear();
    }

private:
    QTemporaryDir m_dir;
    QString m_function;
    QMap<int, std::shared_ptr<db::Connection>> m_open;
    QStringList m_serverDbs;
};

// Opens the scratch database of the row's kind, or ends the test function.
#define DB_OPEN(var, scratch, kind)            \
    db::Connection* var = (scratch).open(kind); \
    if (!var) return

// The single value of a one-row statement.
inline QVariant Scalar(db::Connection& c, const QString& sql)
{
    db::RecordsetPtr rs = c.OpenRecordset(sql);
    if (!rs) {
        QTest::qFail(qPrintable(QStringLiteral("statement failed: %1\n  %2\n  sent: %3").arg(c.LastError(), sql, c.Translate(sql))),
                     __FILE__, __LINE__);
        return QStringLiteral("<failed>");
    }
    if (rs->RecordCount() < 1) return QStringLiteral("<no row>");
    return rs->Value(0);
}

// The rows of a query, each row its fields' texts joined by "|", a Null as
// "<null>"; a statement that fails gives the one row "<error: …>".
inline QStringList Rows(db::Connection& c, const QString& sql)
{
    db::RecordsetPtr rs = c.OpenRecordset(sql);
    if (!rs) return {QStringLiteral("<error: ") + c.LastError() + QLatin1Char('>')};
    QStringList out;
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList f;
        for (int i = 0; i < rs->FieldCount(); ++i)
            f << (rs->Value(i).isValid() ? rs->Text(rs->FieldName(i)) : QStringLiteral("<null>"));
        out << f.join(QLatin1Char('|'));
    }
    return out;
}

// The temporary files of the program's own form in a folder.
inline QStringList OwnTemps(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".velbo-tmp-*")}, QDir::Files | QDir::Hidden);
}

// The id of a process that has ended.
inline qint64 DeadPid()
{
    QProcess p;
    p.start(QStringLiteral("true"), QStringList());
    if (!p.waitForStarted()) return 0;
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

// Damages a file so that it no longer passes an integrity check. An SQLite
// file keeps its schema and its user table readable: the first page of the
// table stored last (by page number) other than those is overwritten with
// bytes that make no page, whatever tables the file holds. Any other file
// gets 8 KiB in its middle overwritten.
inline bool Damage(const QString& file)
{
    qint64 offset = -1, length = 8192;
    {
        db::Connection c;
        c.SetKind(db::KindFile);
        c.SetSource(file);
        if (c.Open()) {
            const db::RecordsetPtr ps = c.OpenRecordset(QStringLiteral("pragma page_size"));
            const db::RecordsetPtr rs = c.OpenRecordset(
                QStringLiteral("select max(rootpage) from sqlite_master where type = 'table' and rootpage > 1 "
                               "and lower(name) <> 'sys_users'"));
            if (ps && rs && !ps->Eof() && !rs->Eof()) {
                const qint64 pageSize = ps->Value(0).toLongLong();
                const qint64 root = rs->Value(0).toLongLong();
                if (pageSize > 0 && root > 1) {
                    offset = (root - 1) * pageSize;
                    length = pageSize;
                }
            }
            c.Close();
        }
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite)) return false;
    if (offset < 0) {
        if (f.size() < 24 * 1024) return false;
        offset = (f.size() / 2) & ~qint64(4095);
    }
    f.seek(offset);
    QByteArray junk(int(length), '\0');
    for (int i = 0; i < junk.size(); ++i) junk[i] = char((i * 131 + 7) & 0xff);
    return f.write(junk) == junk.size();
}

#define EXEC(c, sql) QVERIFY2((c).Execute(sql), qPrintable((c).LastError() + QStringLiteral("\n  ") + (c).Translate(sql)))

} // namespace dbtest

#include "platform/db/Connection.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/db/DataSource.h"
#include "platform/db/Engine.h"
#include "platform/db/LruCache.h"
#include "platform/db/RecordsetImpl.h"
#include "platform/db/SqlNames.h"
#include "platform/db/SqlTranslate.h"
#include "platform/db/TableColumns.h"
#include "platform/db/TableFound.h"
#include "platform/db/TempFiles.h"
#include "platform/db/WholeTransaction.h"
#include "platform/runtime/Feedback.h"
#include <QHash>
#include <QSet>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <QVersionNumber>
#include <cmath>
#include <cstdio>
#include <functional>

namespace db {

static_assert(DefaultTimeout == detail::ConnectionTimeout);

namespace {
LinkWatcher& linkWatcher()
{
    static LinkWatcher w;
    return w;
}
} // namespace

LinkWatcher SetLinkWatcher(LinkWatcher watcher)
{
    LinkWatcher before = std::move(linkWatcher());
    linkWatcher() = std::move(watcher);
    return before;
}

void detail::NoteLink(bool lost, const QString& server)
{
    if (const LinkWatcher& w = linkWatcher()) w(lost ? LinkEvent::Lost : LinkEvent::Answered, server);
}

namespace {

QString failedLevelText() { return QStringLiteral("事务中已有语句失败，请先撤销该事务"); }

// The time-out an engine of kind is given: the file engine has no session to
// keep one, it is told the connection's.
int engineTimeout(int kind, int timeoutSec)
{
    return timeoutSec < 0 && kind == KindFile ? detail::ConnectionTimeoutSec : timeoutSec;
}

// The engine as the record sets of a connection see it: every call goes on
// to the connection's engine, and a write that fails is noted, so that the
// connection counts it as a failed statement of its transaction. While the
// connection's innermost transaction level has failed, writes are refused.
class WriterEngine final : public detail::Engine {
public:
    explicit WriterEngine(std::shared_ptr<detail::Engine> inner) : m_inner(std::move(inner)) {}
    bool failed = false;   // a write failed since the connection last looked
    bool refuse = false;   // the connection's innermost level has failed

    int kind() const override { return m_inner->kind(); }
    bool open(const detail::Settings& s, QString* err) override { return m_inner->open(s, err); }
    void close() override { m_inner->close(); }
    bool isOpen() const override { return m_inner->isOpen(); }
    bool run(const QString& sql, const QVariantList& params, int timeoutSec, detail::Result* out, QString* err) override
    {
        if (refused(out, err)) return false;
        if (m_inner->run(sql, params, engineTimeout(m_inner->kind(), timeoutSec), out, err)) return true;
        failed = true;
        return false;
    }
    bool tryRun(const QString& sql, const QVariantList& params, int timeoutSec, detail::Result* out, QString* err) override
    {
        if (refused(out, err)) return false;
        return m_inner->tryRun(sql, params, engineTimeout(m_inner->kind(), timeoutSec), out, err);
    }
    bool control(const QString& sql, QString* err) override { return m_inner->control(sql, err); }
    void setWhole(bool whole) override { m_inner->setWhole(whole); }
    bool inTransaction() const override { return m_inner->inTransaction(); }
    QString marker(int n) const override { return m_inner->marker(n); }
    bool lost() const override { return m_inner->lost(); }
    QString backupTo(const QString& file, rt::Feedback* feedback) override { return m_inner->backupTo(file, feedback); }
    QString restoreFrom(const QString& file, rt::Feedback* feedback) override { return m_inner->restoreFrom(file, feedback); }
    bool createTableAs(const QString& table, const QString& query, const QVariantList& params, int timeoutSec,
                       qint64* affected, QString* err) override
    {
        return m_inner->createTableAs(table, query, params, timeoutSec, affected, err);
    }

private:
    bool refused(detail::Result* out, QString* err) const
    {
        if (!refuse) return false;
        *out = detail::Result();
        *err = failedLevelText();
        return true;
    }

    std::shared_ptr<detail::Engine> m_inner;
};

} // namespace

struct Connection::Impl {
    int kind = KindFile;
    QString source, dbName, user, password;
    std::shared_ptr<detail::Engine> engine;
    std::shared_ptr<WriterEngine> writer; // what the record sets write through
    QString lastError;
    int rowsAffected = 0;
    // Statements run in loops are translated once; the texts used last are kept.
    // Each with whether its text may drop or alter a table (asked once per text).
    struct KeptTranslation {
        sql::Translation tr;
        bool dropsOrAlters = false;
    };
    detail::LruCache<QString, KeptTranslation> translations{1024};
    int depth = 0;       // transaction nesting
    quint64 levelsTakenBack = 0; // levels whose work was taken back (LevelsTakenBack)
    // The levels begun by BeginWholeTrans, innermost last: the plain levels
    // inside the innermost are no savepoints.
    QList<int> wholeLevels;
    // Tables TableFound found: committed ones, and those found inside the
    // transaction (kept once it commits, forgotten when any level rolls back).
    QSet<QString> tablesFound, tablesFoundInTransaction;
    // The column lists TableColumns read, by lower-case table name.
    QHash<QString, std::shared_ptr<const TableColumnList>> columnsFound;
    bool broken = false; // the engine lost the transaction (a lost session, a fatal error)
    bool failed = false; // a statement of the innermost level failed

    detail::Settings settings() const { return {source, dbName, user, password, false}; }

    const KeptTranslation& translateKept(const QString& sql)
    {
        if (const KeptTranslation* kept = translations.find(sql)) return *kept;
        KeptTranslation t;
        t.tr = sql::Translate(sql, kind);
        t.dropsOrAlters = t.tr.text.contains(QLatin1String("drop"), Qt::CaseInsensitive) ||
                          t.tr.text.contains(QLatin1String("alter"), Qt::CaseInsensitive);
        return translations.insert(sql, std::move(t));
    }

    bool fail(const QString& why)
    {
        lastError = why.isEmpty() ? QStringLiteral("数据库操作失败") : why;
        return false;
    }

    int timeoutFor(int timeoutSec) const { return engineTimeout(kind, timeoutSec); }

    // A statement that may drop or alter a table (its text names either):
    // what TableFound found and the column lists TableColumns read are asked again.
    void mayDrop(bool dropsOrAlters)
    {
        if (!dropsOrAlters)
            return;
        tablesFound.clear();
        tablesFoundInTransaction.clear();
        columnsFound.clear();
    }

    void setFailed(bool f)
    {
        failed = f && depth > 0;
        if (writer) writer->refuse = failed;
    }

    // A statement failed: inside a transaction its level has failed.
    bool failStatement(const QString& why)
    {
        columnsFound.clear();
        if (depth > 0) setFailed(true);
        return fail(why);
    }

    // Takes in the writes of record sets that failed since the last look.
    void takeWrites()
    {
        if (!writer || !writer->failed) return;
        writer->failed = false;
        columnsFound.clear();
        if (depth > 0) setFailed(true);
    }

    // Notices a transaction that the engine ended on its own.
    void checkTransaction()
    {
        if (depth > 0 && engine && !engine->inTransaction()) broken = true;
    }

    bool ready()
    {
        lastError.clear();
        if (!engine || !engine->isOpen()) return fail(QStringLiteral("连接未打开"));
        takeWrites();
        checkTransaction();
        return true;
    }

    // Ready for statements: after a lost transaction nothing runs until the
    // caller ends it, so that the rest of its work does not go in on its own;
    // after a failed statement nothing runs at its level until the caller
    // rolls the level back.
    bool usable()
    {
        if (!ready()) return false;
        if (broken) return fail(QStringLiteral("事务已中断（连接断开或数据库撤销了事务），请先结束该事务"));
        if (failed) return fail(failedLevelText());
        return true;
    }

    // Ready to end a transaction level. Without an open engine the
    // transaction is lost, but its level still ends: the connection must
    // never stay "in a transaction" for good.
    bool readyToEnd()
    {
        if (!ready()) {
            if (depth == 0) return false;
            broken = true;
            return true;
        }
        if (depth == 0) return fail(QStringLiteral("没有进行中的事务"));
        return true;
    }

    // A level inside a whole transaction: no savepoint of its own.
    bool partOfWhole() const { return !wholeLevels.isEmpty() && depth > wholeLevels.last(); }

    // One level fewer; a whole transaction ends with its level.
    void leaveLevel()
    {
        --depth;
        if (depth <= 0) tablesFoundInTransaction.clear();
        if (!wholeLevels.isEmpty() && wholeLevels.last() > depth) {
            wholeLevels.removeLast();
            if (engine) engine->setWhole(!wholeLevels.isEmpty());
        }
    }

    // Ends one level of a lost transaction.
    void endBroken()
    {
        columnsFound.clear();
        setFailed(false);
        leaveLevel();
        if (depth > 0) return;
        depth = 0;
        broken = false;
        QString ignore;
        if (engine && engine->isOpen()) engine->control(QStringLiteral("ROLLBACK"), &ignore);
    }

    // Takes back the work of the innermost level (the engine's statement).
    bool rollbackLevel(QString* err)
    {
        ++levelsTakenBack;
        tablesFoundInTransaction.clear();
        columnsFound.clear();
        const QString sql = depth == 1 ? QStringLiteral("ROLLBACK")
                                       : QStringLiteral("ROLLBACK TO SAVEPOINT vb_t%1; RELEASE SAVEPOINT vb_t%1").arg(depth - 1);
        return engine->control(sql, err);
    }
};

namespace {

QString asciiLower(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c.unicode() < 128) c = c.toLower();
    return r;
}

// A name as it is given to the tests of existence: brackets, quotes and an
// owner prefix ("dbo.") are not part of it.
QString plainName(const QString& name)
{
    QString n = name.trimmed();
    const qsizetype dot = n.lastIndexOf(u'.');
    if (dot >= 0 && !n.endsWith(u']')) n = n.mid(dot + 1);
    else if (dot >= 0 && n.lastIndexOf(QStringLiteral("].[")) >= 0) n = n.mid(n.lastIndexOf(QStringLiteral("].[")) + 2);
    if (n.startsWith(u'[') && n.endsWith(u']')) n = n.mid(1, n.size() - 2);
    if (n.startsWith(u'"') && n.endsWith(u'"')) n = n.mid(1, n.size() - 2);
    return n;
}

QString pgTool(const QString& name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty()) return onPath;
    const QDir base(QStringLiteral("/usr/lib/postgresql"));
    QString best;
    QVersionNumber bestVersion;
    for (const QString& v : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString p = base.filePath(v + QStringLiteral("/bin/") + name);
        const QVersionNumber ver = QVersionNumber::fromString(v);
        if (QFileInfo(p).isExecutable() && (best.isEmpty() || ver > bestVersion)) {
            best = p;
            bestVersion = ver;
        }
    }
    return best;
}

struct HostPort {
    QString host, port;
};

HostPort splitSource(const QString& source)
{
    HostPort hp;
    hp.host = source.trimmed();
    const qsizetype sep = qMax(hp.host.lastIndexOf(u':'), hp.host.lastIndexOf(u','));
    if (sep > 0) {
        hp.port = hp.host.mid(sep + 1).trimmed();
        hp.host = hp.host.left(sep).trimmed();
    }
    if (hp.host.isEmpty()) hp.host = QStringLiteral("localhost");
    return hp;
}

// Runs a PostgreSQL client program; the password goes through the environment.
// Each line the program writes goes to seen (when given) as it comes; the
// program is stopped (and the run fails with CanceledReason()) once the
// feedback asks for it.
QString runPgTool(const QString& tool, const QStringList& args, const QString& password, rt::Feedback* feedback = nullptr,
                  const std::function<void(const QString&)>& seen = {})
{
    const QString exe = pgTool(tool);
    if (exe.isEmpty()) return QStringLiteral("找不到程序 %1").arg(tool);
    if (feedback && feedback->IsCanceled()) return CanceledReason();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!password.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), password);
    else env.remove(QStringLiteral("PGPASSWORD"));
    // The lines read for progress are the program's own, untranslated.
    if (seen) env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(exe, args);
    if (!p.waitForStarted(30000)) return QStringLiteral("无法启动 %1").arg(exe);
    p.closeWriteChannel();
    // What the program wrote, kept for the reason of a failure (the last lines).
    QStringList written;
    QByteArray pending;
    const auto take = [&](bool all) {
        pending += p.readAll();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0 || (all && !pending.isEmpty())) {
            if (end < 0) end = pending.size();
            const QString line = QString::fromLocal8Bit(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (line.isEmpty()) continue;
            if (seen) seen(line);
            written << line;
            if (written.size() > 40) written.removeFirst();
        }
    };
    QElapsedTimer running;
    running.start();
    while (!p.waitForFinished(100)) {
        take(false);
        const bool canceled = feedback && feedback->IsCanceled();
        if (canceled || p.state() == QProcess::NotRunning || running.elapsed() > qint64(6) * 3600 * 1000) {
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished();
            }
            if (canceled) return CanceledReason();
            if (p.exitStatus() == QProcess::NormalExit && p.state() == QProcess::NotRunning && p.exitCode() == 0) break;
            return QStringLiteral("%1 未能完成").arg(tool);
        }
    }
    take(true);
    if (feedback && feedback->IsCanceled()) return CanceledReason();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // Verbose lines only say what the program was doing: the reason is
        // from its first error on (or its last lines when it names none).
        qsizetype from = 0;
        if (seen) {
            from = qMax<qsizetype>(0, written.size() - 5);
            for (qsizetype i = 0; i < written.size(); ++i)
                if (written[i].contains(QLatin1String("error:"), Qt::CaseInsensitive)) {
                    from = i;
                    break;
                }
        }
        const QString out = written.mid(from).join(u'\n').trimmed();
        return out.isEmpty() ? QStringLiteral("%1 失败（退出码 %2）").arg(tool).arg(p.exitCode()) : out;
    }
    return {};
}

QStringList connectionArgs(const detail::Settings& s, const QString& db)
{
    const HostPort hp = splitSource(s.source);
    QStringList a{QStringLiteral("-h"), hp.host};
    if (!hp.port.isEmpty()) a << QStringLiteral("-p") << hp.port;
    if (!s.user.isEmpty()) a << QStringLiteral("-U") << s.user;
    a << QStringLiteral("-d") << db << QStringLiteral("--no-password");
    return a;
}

} // namespace

// --- settings ---------------------------------------------------------------

Connection::Connection() : d(std::make_unique<Impl>()) {}
Connection::~Connection() { Close(); }

int Connection::Kind() const { return d->kind; }
void Connection::SetKind(int kind)
{
    d->kind = kind == KindServer ? KindServer : KindFile;
    d->translations.clear();
}
QString Connection::Source() const { return d->source; }
void Connection::SetSource(const QString& source) { d->source = source; }
QString Connection::DBName() const { return d->dbName; }
void Connection::SetDBName(const QString& name) { d->dbName = name; }
QString Connection::User() const { return d->user; }
void Connection::SetUser(const QString& user) { d->user = user; }
QString Connection::Password() const { return d->password; }
void Connection::SetPassword(const QString& password) { d->password = password; }

QString Connection::ConnectionText() const
{
    if (d->kind == KindFile) return QStringLiteral("Provider=SQLite;Data Source=%1").arg(d->source);
    const HostPort hp = splitSource(d->source);
    QString t = QStringLiteral("host=%1").arg(hp.host);
    if (!hp.port.isEmpty()) t += QStringLiteral(" port=%1").arg(hp.port);
    t += QStringLiteral(" dbname=%1").arg(asciiLower(d->dbName.isEmpty() ? QStringLiteral("postgres") : d->dbName));
    if (!d->user.isEmpty()) t += QStringLiteral(" user=%1").arg(d->user);
    return t;
}

// --- open / close -------------------------------------------------------------

bool Connection::Open()
{
    Close();
    d->lastError.clear();
    std::shared_ptr<detail::Engine> e(d->kind == KindServer ? detail::MakePgEngine() : detail::MakeSqliteEngine());
    QString err;
    if (!e->open(d->settings(), &err)) return d->fail(err);
    d->engine = std::move(e);
    d->writer = std::make_shared<WriterEngine>(d->engine);
    return true;
}

bool Connection::IsOpen() const { return d->engine && d->engine->isOpen(); }

void Connection::Close()
{
    if (d->engine) {
        d->engine->close();
        d->engine.reset();
    }
    d->writer.reset();
    d->tablesFound.clear();
    d->tablesFoundInTransaction.clear();
    d->columnsFound.clear();
    d->depth = 0;
    d->wholeLevels.clear();
    d->broken = false;
    d->failed = false;
}

// --- statements ---------------------------------------------------------------

RecordsetPtr Connection::OpenRecordset(const QString& sql, int timeoutSec)
{
    return OpenRecordset(sql, QVariantList(), timeoutSec);
}

RecordsetPtr Connection::OpenRecordset(const QString& sql, const QVariantList& params, int timeoutSec)
{
    if (!d->usable()) return nullptr;
    const Impl::KeptTranslation& kept = d->translateKept(sql);
    const sql::Translation tr = kept.tr;
    const bool dropsOrAlters = kept.dropsOrAlters;
    if (tr.paramCount != params.size()) {
        d->failStatement(QStringLiteral("参数个数不符：语句需要 %1 个，给了 %2 个").arg(tr.paramCount).arg(params.size()));
        return nullptr;
    }
    d->mayDrop(dropsOrAlters);
    detail::Result r;
    QString err;
    if (!d->engine->run(tr.text, params, d->timeoutFor(timeoutSec), &r, &err)) {
        d->failStatement(err);
        d->checkTransaction();
        return nullptr;
    }
    d->rowsAffected = int(r.affected);
    return Recordset::Impl::FromResult(d->writer, std::move(r));
}

bool Connection::Execute(const QString& sql, int timeoutSec)
{
    return Execute(sql, QVariantList(), timeoutSec);
}

namespace {

// Runs a statement of the caller's; tryOnly: the engine's form for a
// statement whose failure leaves a transaction as it was, and is no failed
// statement of the transaction.
bool runStatement(Connection::Impl& d, const QString& sql, const QVariantList& params, int timeoutSec, bool tryOnly)
{
    d.rowsAffected = 0;
    if (!d.usable()) return false;
    const auto failed = [&](const QString& why) { return tryOnly ? d.fail(why) : d.failStatement(why); };
    const Connection::Impl::KeptTranslation& kept = d.translateKept(sql);
    const sql::Translation tr = kept.tr;
    const bool dropsOrAlters = kept.dropsOrAlters;
    if (tr.paramCount != params.size())
        return failed(QStringLiteral("参数个数不符：语句需要 %1 个，给了 %2 个").arg(tr.paramCount).arg(params.size()));
    d.mayDrop(dropsOrAlters);
    detail::Engine& e = *d.engine;
    const int timeout = d.timeoutFor(timeoutSec);
    QString err;
    qint64 affected = 0;
    bool ok;
    if (!tr.intoTable.isEmpty()) {
        const auto create = [&] { return e.createTableAs(tr.intoTable, tr.intoQuery, params, timeout, &affected, &err); };
        ok = tryOnly ? e.underTrySavepoint(create, &err) : create();
    } else {
        detail::Result r;
        ok = tryOnly ? e.tryRun(tr.text, params, timeout, &r, &err) : e.run(tr.text, params, timeout, &r, &err);
        affected = r.affected;
    }
    if (!ok) {
        d.checkTransaction(); // also an engine that lost the transaction all the same
        return failed(err);
    }
    d.rowsAffected = int(affected);
    return true;
}

} // namespace

bool Connection::Execute(const QString& sql, const QVariantList& params, int timeoutSec)
{
    return runStatement(*d, sql, params, timeoutSec, false);
}

bool Connection::TryExecute(const QString& sql, const QVariantList& params, int timeoutSec)
{
    return runStatement(*d, sql, params, timeoutSec, true);
}

int Connection::RowsAffected() const { return d->rowsAffected; }

bool Connection::EmptyTable(const QString& table, int timeoutSec)
{
    return Execute(QStringLiteral("DELETE FROM ") + table, timeoutSec);
}

namespace {

// The count of an internal catalog query (engine SQL, not translated); -1 on failure.
qint64 catalogCount(Connection::Impl& d, const QString& sqliteSql, const QString& pgSql, const QString& name)
{
    if (!d.usable()) return -1;
    detail::Result r;
    QString err;
    if (!d.engine->run(d.kind == KindFile ? sqliteSql : pgSql, {name}, d.timeoutFor(DefaultTimeout), &r, &err)) {
        d.failStatement(err);
        return -1;
    }
    return r.rows.isEmpty() ? 0 : r.rows.first().value(0).toLongLong();
}

} // namespace

// Whether a relation of the given kinds exists (SQLite type, PostgreSQL relkinds).
static bool relationExists(Connection::Impl& d, const QString& name, const char* sqliteType, const char* pgKinds)
{
    const QString n = plainName(name);
    return catalogCount(d,
                        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = '%1' AND name = ? COLLATE NOCASE")
                            .arg(QLatin1String(sqliteType)),
                        QStringLiteral("SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace s ON s.oid = c.relnamespace "
                                       "WHERE c.relkind IN (%1) AND s.nspname = ANY (current_schemas(false)) AND c.relname = $1")
                            .arg(QLatin1String(pgKinds)),
                        d.kind == KindFile ? n : asciiLower(n))
           > 0;
}

bool Connection::TableExists(const QString& name)
{
    return relationExists(*d, name, "table", "'r', 'p'");
}

bool TableFound(Connection& c, const QString& name)
{
    Connection::Impl& d = *c.impl();
    const QString key = asciiLower(plainName(name));
    if (d.tablesFound.contains(key) || d.tablesFoundInTransaction.contains(key)) return true;
    if (!c.TableExists(name)) return false;
    if (d.depth > 0) d.tablesFoundInTransaction.insert(key);
    else if (d.engine && !d.engine->inTransaction()) d.tablesFound.insert(key);
    return true;
}

std::shared_ptr<const TableColumnList> TableColumns(Connection& c, const QString& table)
{
    if (!IsSqlIdentifier(table)) {
        c.impl()->fail(QStringLiteral("表名无效：%1").arg(table));
        return nullptr;
    }
    const QString key = asciiLower(table);
    if (const auto kept = c.impl()->columnsFound.constFind(key); kept != c.impl()->columnsFound.constEnd())
        return *kept;
    RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
    if (!rs)
        return nullptr;
    auto list = std::make_shared<TableColumnList>();
    const int n = rs->FieldCount();
    for (int i = 0; i < n; ++i) {
        list->names << rs->FieldName(i);
        list->types.push_back(rs->FieldType(i));
    }
    c.impl()->columnsFound.insert(key, list);
    return list;
}

bool Connection::ViewExists(const QString& name)
{
    return relationExists(*d, name, "view", "'v', 'm'");
}

namespace {

// A server-level session on the maintenance database of the connection's server.
std::unique_ptr<detail::Engine> serverSession(const detail::Settings& base, QString* err)
{
    detail::Settings s = base;
    s.maintenance = true;
    for (const char* db : {"postgres", "template1"}) {
        s.dbName = QString::fromLatin1(db);
        auto e = detail::MakePgEngine();
        if (e->open(s, err)) return e;
    }
    return nullptr;
}

bool serverRun(detail::Engine& e, const QString& sql, const QVariantList& params, QString* err, detail::Result* out = nullptr)
{
    detail::Result r;
    return e.run(sql, params, 0, out ? out : &r, err);
}

// Whether the server has a database of that name; false with the reason when
// it cannot be asked.
bool serverHas(detail::Engine& s, const QString& db, bool* has, QString* err)
{
    detail::Result r;
    if (!serverRun(s, QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = $1"), {db}, err, &r)) return false;
    *has = !r.rows.isEmpty() && r.rows.first().value(0).toLongLong() > 0;
    return true;
}

// Ends the server's sessions on db but the asking one and the one of process keepPid.
bool endSessionsOn(detail::Engine& s, const QString& db, QString* err, int keepPid = 0)
{
    return serverRun(s, QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                       "WHERE datname = $1 AND pid <> pg_backend_pid() AND pid <> $2"),
                     {db, keepPid}, err);
}

// Drops the database when it is there, its sessions ended.
bool dropIfThere(detail::Engine& s, const QString& name, QString* err)
{
    return serverRun(s, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(detail::Engine::quoteIdent(name)), {}, err);
}

// The first column of a query on a server-level session of the connection's
// server; empty with the connection's LastError set when the server cannot
// be asked.
QVariantList serverColumn(Connection::Impl& d, const QString& sql, const QVariantList& params)
{
    QString err;
    auto s = serverSession(d.settings(), &err);
    detail::Result r;
    if (!s || !serverRun(*s, sql, params, &err, &r)) {
        d.fail(err);
        return {};
    }
    QVariantList column;
    for (const QVariantList& row : std::as_const(r.rows)) column << row.value(0);
    return column;
}

// Databases the program makes beside a set for its own work (a restore or a
// creation under way) are named after the set, a "$" and what they are for
// ("vbnew", "vbrestore", "vbold"). No set can have such a name, since set
// names take no "$" (IsValidDatabaseName), and PostgreSQL's 63 bytes hold the
// longest set name with the longest suffix. The comment (or the connection
// limit it is created with, below) marks a database as the program's own:
// only one that carries a mark is dropped as a leftover.
QString helperDatabaseName(const QString& db, const char* purpose)
{
    return db + QLatin1Char('$') + QLatin1String(purpose);
}

const QString& helperMark()
{
    static const QString mark = QStringLiteral("velbo helper database");
    return mark;
}

// The connection limit a helper database is created with: a mark that comes
// with the creation itself, since the comment can only follow it (a program
// killed in between leaves a helper that carries this one alone). It is no
// limit in practice; a helper that takes a set's name gets the default back.
constexpr int helperConnectionLimit = 1000003;

// Creates the helper database and marks it as the program's own.
bool createHelperDatabase(detail::Engine& s, const QString& name, QString* err)
{
    const QString q = detail::Engine::quoteIdent(name);
    if (!serverRun(s, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' CONNECTION LIMIT %2").arg(q).arg(helperConnectionLimit),
                   {}, err))
        return false;
    if (serverRun(s, QStringLiteral("COMMENT ON DATABASE %1 IS %2").arg(q, Connection::Quote(helperMark())), {}, err)) return true;
    const QString why = *err;
    dropIfThere(s, name, err);
    *err = why;
    return false;
}

// 1 when the database exists and carries the program's mark, 0 when it does
// not exist, -1 when it exists unmarked (not ours: never to be dropped), -2
// when the server could not be asked.
int helperState(detail::Engine& s, const QString& name, QString* err)
{
    detail::Result r;
    if (!serverRun(s, QStringLiteral("SELECT coalesce(shobj_description(oid, 'pg_database'), ''), datconnlimit FROM pg_database WHERE datname = $1"),
                   {name}, err, &r))
        return -2;
    if (r.rows.isEmpty()) return 0;
    const QVariantList& row = r.rows.first();
    return row.value(0).toString() == helperMark() || row.value(1).toInt() == helperConnectionLimit ? 1 : -1;
}

// Drops the helper database when it is the program's own; true when it is
// gone (or was never there). An unmarked database of that name stays, and
// the answer is false with the reason.
bool dropOwnHelper(detail::Engine& s, const QString& name, QString* err)
{
    const int state = helperState(s, name, err);
    if (state == 0) return true;
    if (state == -2) return false;
    if (state == -1) {
        *err = QStringLiteral("数据库%1不是本程序建立的，不能删除").arg(name);
        return false;
    }
    return dropIfThere(s, name, err);
}

// A whole helper (a build, a restored copy) takes the set's name db and
// loses the marks, all or nothing.
bool helperTakesName(detail::Engine& s, const QString& helper, const QString& db, QString* err)
{
    if (!s.control(QStringLiteral("BEGIN"), err)) return false;
    const QString qDb = detail::Engine::quoteIdent(db);
    if (serverRun(s, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(detail::Engine::quoteIdent(helper), qDb), {}, err)
        && serverRun(s, QStringLiteral("COMMENT ON DATABASE %1 IS NULL").arg(qDb), {}, err)
        && serverRun(s, QStringLiteral("ALTER DATABASE %1 CONNECTION LIMIT -1").arg(qDb), {}, err)
        && s.control(QStringLiteral("COMMIT"), err))
        return true;
    QString ignore;
    s.control(QStringLiteral("ROLLBACK"), &ignore);
    return false;
}

// The lock that lets one restore of db run at a time on the whole server; it
// goes with the session that holds it.
QString restoreLockKey(const QString& db) { return QStringLiteral("velbo restore ") + db; }

// Tries the restore lock of db on the session; *held tells whether it was got.
bool tryRestoreLock(detail::Engine& s, const QString& db, bool* held, QString* err)
{
    detail::Result r;
    if (!serverRun(s, QStringLiteral("SELECT pg_try_advisory_lock(hashtext($1))"), {restoreLockKey(db)}, err, &r)) return false;
    *held = !r.rows.isEmpty() && r.rows.first().value(0).toBool();
    return true;
}

// Puts right what a restore of db that was killed left behind; the caller
// holds the restore lock of db. The fresh copy of a restore that did not
// swap is dropped. A marked old database is the replaced data of a finished
// swap: dropped while db is there; should db be missing, it takes the name
// back rather than go.
bool recoverHelpers(detail::Engine& s, const QString& db, QString* err)
{
    const QString fresh = helperDatabaseName(db, "vbrestore");
    const QString old = helperDatabaseName(db, "vbold");
    const int freshState = helperState(s, fresh, err);
    if (freshState == -2) return false;
    if (freshState == 1 && !dropIfThere(s, fresh, err)) return false;
    const int oldState = helperState(s, old, err);
    if (oldState == -2) return false;
    if (oldState != 1) return true;
    bool exists = false;
    if (!serverHas(s, db, &exists, err)) return false;
    if (exists) return dropIfThere(s, old, err);
    const QString qOld = detail::Engine::quoteIdent(old), qDb = detail::Engine::quoteIdent(db);
    return s.control(QStringLiteral("ALTER DATABASE %1 RENAME TO %2; COMMENT ON DATABASE %2 IS NULL").arg(qOld, qDb), err);
}

} // namespace

bool Connection::DatabaseExists(const QString& name)
{
    d->lastError.clear();
    if (d->kind == KindFile) return QFileInfo(name).isFile();
    QString err;
    auto s = serverSession(d->settings(), &err);
    bool exists = false;
    if (!s || !serverHas(*s, asciiLower(name.trimmed()), &exists, &err)) return d->fail(err);
    return exists;
}

QString FileBusyText() { return QStringLiteral("帐套文件正被另一个程序使用，请稍后再试"); }

QString Connection::LastError() const { return d->lastError; }

bool Connection::LinkLost() const { return d->engine && d->engine->lost(); }

// --- transactions ---------------------------------------------------------------

namespace {

bool beginLevel(Connection::Impl& d, bool whole)
{
    if (!d.usable()) return false;
    if (!whole && !d.wholeLevels.isEmpty()) {
        // A part of the whole transaction: nothing to tell the engine.
        ++d.depth;
        return true;
    }
    QString err;
    // The file's write lock is taken at once: a transaction that read first
    // could not wait for another writer and would fail at its first write.
    const QString begin = d.kind == KindFile ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    const QString sql = d.depth == 0 ? begin : QStringLiteral("SAVEPOINT vb_t%1").arg(d.depth);
    if (!d.engine->control(sql, &err)) return d.failStatement(err);
    ++d.depth;
    if (whole) {
        d.wholeLevels << d.depth;
        d.engine->setWhole(true);
    }
    return true;
}

} // namespace

bool Connection::BeginTrans()
{
    return beginLevel(*d, false);
}

bool BeginWholeTrans(Connection& c)
{
    return beginLevel(*c.impl(), true);
}

bool InWholeTrans(const Connection& c)
{
    return !c.impl()->wholeLevels.isEmpty();
}

WholeTransaction::WholeTransaction(Connection& c) : m_conn(c), m_active(BeginWholeTrans(c)) {}

WholeTransaction::~WholeTransaction()
{
    if (m_active) m_conn.RollbackTrans();
}

bool WholeTransaction::Commit()
{
    if (!m_active) return false;
    m_active = false;
    return m_conn.CommitTrans();
}

bool Connection::CommitTrans()
{
    if (!d->readyToEnd()) return false;
    if (d->broken) {
        const bool lost = d->engine && d->engine->lost();
        d->endBroken();
        return d->fail(lost ? QStringLiteral("与数据库服务器的连接已断开，事务未能提交，其中的修改已撤销")
                            : QStringLiteral("事务已中断，未能提交"));
    }
    if (d->partOfWhole()) {
        // Its work stays in the whole transaction; a failed part fails the level it stands in.
        const bool ok = !d->failed;
        d->leaveLevel();
        d->setFailed(!ok);
        return ok ? true : d->fail(QStringLiteral("事务中有语句失败，事务未能提交，其中的修改已撤销"));
    }
    QString err;
    bool ok = !d->failed;
    if (ok) {
        const QString sql = d->depth == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT vb_t%1").arg(d->depth - 1);
        ok = d->engine->control(sql, &err);
        if (ok && d->depth == 1) d->tablesFound += d->tablesFoundInTransaction;
    } else {
        err = QStringLiteral("事务中有语句失败，事务未能提交，其中的修改已撤销");
    }
    if (!ok) {
        // A refused commit leaves nothing half done: the level's work is
        // taken back, and for the level above it is a failed statement.
        QString ignore;
        if (d->depth > 1 || d->engine->inTransaction()) d->rollbackLevel(&ignore);
        if (d->depth > 1 && !d->engine->inTransaction()) d->broken = true;
    }
    d->leaveLevel();
    d->setFailed(!ok);
    return ok ? true : d->fail(err);
}

bool Connection::RollbackTrans()
{
    if (!d->readyToEnd()) return false;
    if (d->broken) {
        // The work is gone already: the rollback has nothing left to undo.
        d->endBroken();
        d->lastError.clear();
        return true;
    }
    if (d->partOfWhole()) {
        // Its work cannot be taken back alone: the level it stands in has failed.
        d->leaveLevel();
        d->setFailed(true);
        return true;
    }
    QString err;
    const bool ok = d->rollbackLevel(&err);
    d->leaveLevel();
    d->setFailed(false);
    if (ok) return true;
    if (!d->engine->inTransaction()) {
        // The session went with the transaction (a lost connection): the work
        // is undone all the same, and outer levels have lost theirs.
        if (d->depth > 0) d->broken = true;
        return true;
    }
    return d->fail(err);
}

bool Connection::InTransaction() const { return d->depth > 0; }

quint64 Connection::LevelsTakenBack() const { return d->levelsTakenBack; }

Transaction::Transaction(Connection& c) : m_conn(c), m_active(c.BeginTrans()) {}

Transaction::~Transaction()
{
    if (m_active) m_conn.RollbackTrans();
}

bool Transaction::Commit()
{
    if (!m_active) return false;
    m_active = false;
    return m_conn.CommitTrans();
}

// --- text -------------------------------------------------------------------------

QString Connection::Translate(const QString& sql) const
{
    return sql::Translate(sql, d->kind).text;
}

QString Connection::Quote(const QString& text)
{
    QString t = text;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

QString Connection::LikeEscape(const QString& text)
{
    QString t;
    t.reserve(text.size() + 4);
    for (QChar ch : text) {
        if (ch == u'!' || ch == u'%' || ch == u'_')
            t += u'!';
        t += ch;
    }
    return t;
}

QString Connection::LikeEscapeClause()
{
    return QStringLiteral(" Escape '!'");
}

QString Connection::DateLiteral(const QDateTime& at) const
{
    if (!at.isValid()) return QStringLiteral("Null");
    const QString t = detail::StoredDateText(at);
    return d->kind == KindFile ? u'#' + t + u'#' : u'\'' + t + u'\'';
}

QString Connection::NumberLiteral(double value)
{
    if (!std::isfinite(value)) return QStringLiteral("Null");
    if (value == 0) return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

QString Connection::Literal(const QVariant& value) const
{
    if (!value.isValid() || value.isNull()) return QStringLiteral("Null");
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return value.toString();
    case QMetaType::Double: case QMetaType::Float: return NumberLiteral(value.toDouble());
    case QMetaType::QDateTime: return DateLiteral(value.toDateTime());
    case QMetaType::QDate: return DateLiteral(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QByteArray: {
        const QByteArray hex = value.toByteArray().toHex();
        return d->kind == KindFile ? QStringLiteral("X'%1'").arg(QString::fromLatin1(hex))
                                   : QStringLiteral("'\\x%1'::bytea").arg(QString::fromLatin1(hex));
    }
    default: return Quote(value.toString());
    }
}

// --- whole-database services -------------------------------------------------------

QString Connection::Compact()
{
    if (!d->ready()) return d->lastError;
    if (d->depth > 0) return d->lastError = QStringLiteral("事务进行中，不能压缩数据库");
    QString err;
    if (!d->engine->control(QStringLiteral("VACUUM"), &err)) return d->lastError = err;
    // The rewritten pages are in the log: folded into the file, the file shrinks.
    if (d->kind == KindFile) d->engine->control(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), &err);
    return {};
}

QString Connection::CheckIntegrity()
{
    if (!d->ready()) return d->lastError;
    if (d->kind != KindFile) return {};
    detail::Result r;
    QString err;
    if (!d->engine->run(QStringLiteral("PRAGMA integrity_check(20)"), {}, 0, &r, &err))
        return d->lastError = QStringLiteral("数据库文件已损坏：%1").arg(err);
    QStringList faults;
    for (const QVariantList& row : std::as_const(r.rows)) faults << row.value(0).toString();
    if (faults == QStringList{QStringLiteral("ok")}) return {};
    return d->lastError = QStringLiteral("数据库文件已损坏：%1").arg(faults.join(u'\n'));
}

QString Connection::BackupTo(const QString& file, rt::Feedback* feedback)
{
    if (!d->ready()) return d->lastError;
    return BackupDatabase(d->dbName, file, feedback);
}

namespace {

// The size of every table of the database db on the connection's server
// (by "schema.table", as pg_dump names them in its verbose lines), and their
// sum; false when the database cannot be asked (the progress is then not known).
bool dumpWeights(const detail::Settings& settings, const QString& db, QHash<QString, qint64>* sizes, qint64* total)
{
    detail::Settings s = settings;
    s.dbName = db;
    s.maintenance = true;
    auto e = detail::MakePgEngine();
    QString err;
    if (!e->open(s, &err)) return false;
    detail::Result r;
    // A table weighs at least a page, so that small ones move the progress too.
    if (!serverRun(*e, QStringLiteral("SELECT n.nspname || '.' || c.relname, greatest(pg_table_size(c.oid), 8192) "
                                      "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                      "WHERE c.relkind IN ('r', 'm') AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
                                      "AND n.nspname NOT LIKE 'pg_toast%'"),
                   {}, &err, &r))
        return false;
    *total = 0;
    for (const QVariantList& row : std::as_const(r.rows)) {
        const qint64 size = row.value(1).toLongLong();
        sizes->insert(row.value(0).toString(), size);
        *total += size;
    }
    return *total > 0;
}

// The name inside the first pair of double quotes of a line, empty when none.
QString quotedName(const QString& line)
{
    const qsizetype open = line.indexOf(u'"');
    const qsizetype close = open < 0 ? -1 : line.indexOf(u'"', open + 1);
    return close < 0 ? QString() : line.mid(open + 1, close - open - 1);
}

} // namespace

QString Connection::BackupDatabase(const QString& dbName, const QString& file, rt::Feedback* feedback)
{
    d->lastError.clear();
    if (d->kind == KindFile) {
        if (!d->ready()) return d->lastError;
        return d->lastError = d->engine->backupTo(file, feedback);
    }
    if (!IsValidDatabaseName(dbName.trimmed())) return d->lastError = QStringLiteral("数据库名称无效：%1").arg(dbName);
    if (file.trimmed().isEmpty()) return d->lastError = QStringLiteral("未指定备份文件");
    const QString db = asciiLower(dbName.trimmed());
    // The progress: the tables dumped so far, weighed by their size.
    QHash<QString, qint64> sizes;
    qint64 total = 0, done = 0, current = 0;
    std::function<void(const QString&)> seen;
    if (feedback) {
        feedback->SetProgress(-1);
        if (feedback->IsCanceled()) return d->lastError = CanceledReason();
        if (dumpWeights(d->settings(), db, &sizes, &total)) feedback->SetProgress(0);
        seen = [&](const QString& line) {
            if (total <= 0 || !line.contains(QLatin1String("dumping contents of table"))) return;
            done += current;
            current = sizes.value(quotedName(line), 8192);
            feedback->SetProgress(qMin(done, total - 1), total);
        };
    }
    const QString tmp = NewTempBeside(file);
    QStringList args = connectionArgs(d->settings(), db);
    args << QStringLiteral("-Fc") << QStringLiteral("-f") << tmp;
    if (feedback) args << QStringLiteral("-v");
    QString reason = runPgTool(QStringLiteral("pg_dump"), args, d->password, feedback, seen);
    // A dump asked to stop once it is written does not take the name.
    if (reason.isEmpty() && feedback) {
        feedback->SetProgress(99);
        if (feedback->IsCanceled()) reason = CanceledReason();
    }
    if (reason.isEmpty() && std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(file).constData()) != 0)
        reason = QStringLiteral("无法写入备份文件：%1").arg(QDir::toNativeSeparators(file));
    if (!reason.isEmpty()) QFile::remove(tmp);
    if (reason.isEmpty() && feedback) feedback->SetProgress(100);
    return d->lastError = reason;
}

QString Connection::RestoreFrom(const QString& file, rt::Feedback* feedback)
{
    if (!d->ready()) return d->lastError;
    if (d->depth > 0) return d->lastError = QStringLiteral("事务进行中，不能恢复数据库");
    if (d->kind == KindFile) return d->lastError = d->engine->restoreFrom(file, feedback);
    return RestoreDatabase(file, d->dbName, true, feedback);
}

QString Connection::RestoreDatabase(const QString& file, const QString& dbName, bool replace, rt::Feedback* feedback)
{
    d->lastError.clear();
    if (d->kind == KindFile) return d->lastError = QStringLiteral("单机版数据库不能这样恢复");
    if (d->depth > 0) return d->lastError = QStringLiteral("事务进行中，不能恢复数据库");
    if (!IsValidDatabaseName(dbName.trimmed())) return d->lastError = QStringLiteral("数据库名称无效：%1").arg(dbName);
    if (const QString fault = detail::BackupFileFault(file); !fault.isEmpty()) return d->lastError = fault;

    const QString db = asciiLower(dbName.trimmed());
    const bool ownOnIt = IsOpen() && asciiLower(d->dbName.trimmed()) == db;
    QString err;
    auto s = serverSession(d->settings(), &err);
    if (!s) return d->lastError = err;
    // One restore of a database at a time, on the whole server: the lock goes
    // with the session, also when the program is killed, so helper databases
    // found while holding it are leftovers of a restore that did not finish.
    // The session of a program killed a moment ago may take a little while to
    // end on the server.
    for (QElapsedTimer waited; ; ) {
        if (!waited.isValid()) waited.start();
        bool held = false;
        if (!tryRestoreLock(*s, db, &held, &err)) return d->lastError = err;
        if (held) break;
        if (waited.elapsed() > 3000) return d->lastError = QStringLiteral("数据库%1正在由另一个程序恢复，请稍后再试").arg(db);
        QThread::msleep(100);
    }

    // The backup goes into a new database beside the live one, and the names
    // are swapped in one transaction once it is complete, so that a failed or
    // killed restore leaves the live database as it was. The helpers carry
    // names no set can have ("$") and the program's mark.
    const QString fresh = helperDatabaseName(db, "vbrestore");
    const QString old = helperDatabaseName(db, "vbold");
    const QString qFresh = detail::Engine::quoteIdent(fresh), qOld = detail::Engine::quoteIdent(old),
                  qDb = detail::Engine::quoteIdent(db);
    bool exists = false;
    if (!recoverHelpers(*s, db, &err) || !serverHas(*s, db, &exists, &err)) return d->lastError = err;
    if (exists && !replace) return d->lastError = QStringLiteral("数据库已经存在!");
    // An unmarked database of a helper's name is not ours: it stays, and so does the live one.
    if (!dropOwnHelper(*s, fresh, &err) || !dropOwnHelper(*s, old, &err) || !createHelperDatabase(*s, fresh, &err))
        return d->lastError = err;
    // The progress: the archive's entries restored so far, of those it lists.
    int entries = 0, restored = 0;
    std::function<void(const QString&)> seen;
    if (feedback) {
        feedback->SetProgress(-1);
        if (!feedback->IsCanceled()) {
            const auto listed = [&](const QString& line) {
                if (!line.startsWith(u';')) ++entries;
            };
            if (!runPgTool(QStringLiteral("pg_restore"), {QStringLiteral("-l"), file}, d->password, feedback, listed).isEmpty())
                entries = 0;
        }
        if (entries > 0) feedback->SetProgress(0);
        seen = [&](const QString& line) {
            if (entries <= 0) return;
            if (line.contains(QLatin1String(": creating ")) || line.contains(QLatin1String(": processing data for "))
                || line.contains(QLatin1String(": executing ")))
                feedback->SetProgress(qMin(++restored, entries - 1) * qint64(95) / entries);
        };
        if (feedback->IsCanceled()) {
            dropOwnHelper(*s, fresh, &err);
            return d->lastError = CanceledReason();
        }
    }
    QStringList args = connectionArgs(d->settings(), fresh);
    args << QStringLiteral("--no-owner") << QStringLiteral("--no-privileges") << QStringLiteral("--exit-on-error")
         << QStringLiteral("--single-transaction");
    if (feedback) args << QStringLiteral("-v");
    args << file;
    QString reason = runPgTool(QStringLiteral("pg_restore"), args, d->password, feedback, seen);
    // Asked to stop before the restored data takes the name: the live database stays.
    if (reason.isEmpty() && feedback) {
        feedback->SetProgress(95);
        if (feedback->IsCanceled()) reason = CanceledReason();
    }
    if (!reason.isEmpty()) {
        dropOwnHelper(*s, fresh, &err);
        return d->lastError = reason;
    }
    if (ownOnIt) Close();
    if (!exists) {
        if (!helperTakesName(*s, fresh, db, &err)) {
            reason = err;
            dropOwnHelper(*s, fresh, &err);
        }
    } else {
        // The live database becomes the marked helper in the same transaction
        // in which the restored one takes its name: at no moment is the set's
        // data only in a database that a clean-up would drop.
        const QString swap = QStringLiteral("ALTER DATABASE %1 RENAME TO %2; ALTER DATABASE %3 RENAME TO %1; "
                                            "COMMENT ON DATABASE %1 IS NULL; ALTER DATABASE %1 CONNECTION LIMIT -1; "
                                            "COMMENT ON DATABASE %2 IS %4")
                                 .arg(qDb, qOld, qFresh, Quote(helperMark()));
        bool swapped = false;
        // A session that comes in between the ending and the renaming makes the
        // rename fail: end them again, a few times.
        for (int attempt = 0; attempt < 3 && !swapped; ++attempt) {
            if (!endSessionsOn(*s, db, &err)) break;
            swapped = s->control(swap, &err);
        }
        if (!swapped) {
            reason = err;
            dropOwnHelper(*s, fresh, &err);
        } else {
            dropOwnHelper(*s, old, &err); // a failure leaves a marked helper for the next attempt
        }
    }
    s.reset();
    if (ownOnIt && !Open() && reason.isEmpty()) reason = d->lastError;
    if (reason.isEmpty() && feedback) feedback->SetProgress(100);
    return d->lastError = reason;
}

QString Connection::ClearRestoreLeftovers()
{
    d->lastError.clear();
    if (d->kind == KindFile) return {};
    QString err;
    auto s = serverSession(d->settings(), &err);
    if (!s) return d->lastError = err;
    detail::Result r;
    if (!serverRun(*s, QStringLiteral("SELECT datname FROM pg_database "
                                      "WHERE (shobj_description(oid, 'pg_database') = $1 OR datconnlimit = $2) "
                                      "AND (datname LIKE '%$vbrestore' OR datname LIKE '%$vbold') ORDER BY datname"),
                   {helperMark(), helperConnectionLimit}, &err, &r))
        return d->lastError = err;
    QStringList sets;
    for (const QVariantList& row : std::as_const(r.rows)) {
        const QString name = row.value(0).toString();
        const QString db = name.left(name.lastIndexOf(u'$'));
        if (!sets.contains(db)) sets << db;
    }
    QString reason;
    for (const QString& db : std::as_const(sets)) {
        // A restore of that set that is under way (here or on another computer) keeps its helpers.
        bool held = false;
        if (!tryRestoreLock(*s, db, &held, &err)) return d->lastError = err;
        if (!held) continue;
        if (!recoverHelpers(*s, db, &err) && reason.isEmpty()) reason = err;
        serverRun(*s, QStringLiteral("SELECT pg_advisory_unlock(hashtext($1))"), {restoreLockKey(db)}, &err);
    }
    return d->lastError = reason;
}

QList<int> Connection::DatabaseSessions(const QString& dbName)
{
    d->lastError.clear();
    QList<int> pids;
    if (d->kind == KindFile) return pids;
    const QVariantList column = serverColumn(*d, QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = $1 AND pid <> pg_backend_pid() ORDER BY pid"),
                                             {asciiLower(dbName.trimmed())});
    for (const QVariant& pid : column) pids << pid.toInt();
    return pids;
}

QString Connection::EndSessions(const QString& dbName)
{
    d->lastError.clear();
    if (d->kind == KindFile) return {};
    const QString db = asciiLower(dbName.trimmed());
    if (IsOpen() && asciiLower(d->dbName.trimmed()) == db) Close();
    QString err;
    auto s = serverSession(d->settings(), &err);
    if (!s) return d->lastError = err;
    if (!endSessionsOn(*s, db, &err)) return d->lastError = err;
    return {};
}

QString Connection::EndOtherSessions(const QString& dbName)
{
    d->lastError.clear();
    if (d->kind == KindFile) return {};
    QString err;
    auto s = serverSession(d->settings(), &err);
    if (!s) return d->lastError = err;
    // Our own session on that database stays.
    int ownPid = 0;
    if (IsOpen()) {
        detail::Result r;
        if (d->engine->run(QStringLiteral("SELECT pg_backend_pid()"), {}, 60, &r, &err) && !r.rows.isEmpty())
            ownPid = r.rows.first().value(0).toInt();
    }
    if (!endSessionsOn(*s, asciiLower(dbName.trimmed()), &err, ownPid)) return d->lastError = err;
    return {};
}

QString Connection::CreateDatabase(const QString& dbName, const QString& templateDir)
{
    d->lastError.clear();
    if (d->kind == KindFile) {
        // A new database file made from the data source.
        if (QFileInfo::exists(dbName)) return d->lastError = QStringLiteral("数据库文件已存在：%1").arg(QDir::toNativeSeparators(dbName));
        const QString tmp = NewTempBeside(dbName);
        {
            QFile f(tmp);
            if (!f.open(QIODevice::WriteOnly)) return d->lastError = QStringLiteral("无法创建数据库文件：%1").arg(QDir::toNativeSeparators(dbName));
        }
        QString reason;
        {
            Connection c;
            c.SetKind(KindFile);
            c.SetSource(tmp);
            if (!c.Open()) reason = c.LastError();
            else if (!templateDir.isEmpty()) reason = LoadDataSource(c, templateDir);
        }
        // The new file takes its name as one file, its log folded in.
        if (reason.isEmpty()) reason = SettleDatabaseFile(tmp);
        if (reason.isEmpty() && !ReplaceDatabaseFile(tmp, dbName).isEmpty())
            reason = QStringLiteral("无法创建数据库文件：%1").arg(QDir::toNativeSeparators(dbName));
        if (!reason.isEmpty()) RemoveDatabaseFile(tmp);
        return d->lastError = reason;
    }
    return CreateDatabase(dbName, templateDir, CreateSteps{});
}

namespace {

// Creations of one database name on a server take their turns: a lock that
// a session holds until it lets go or ends, also when the program is killed.
// The server keeps such locks per database: the turn of the server is taken
// on a session of the maintenance database, where the creation's own
// statements run, and the connection's own session (the caller's record of
// the new database goes in on it) takes the same turn of its database, so
// that a statement the program sent before it was killed is over before
// either turn is free. own is null when there is no such session. wait false
// only tries: held() tells whether both turns are held.
class CreationTurn {
public:
    CreationTurn(detail::Engine& server, detail::Engine* own, const QString& db)
        : m_sessions{&server, own}, m_key(QStringLiteral("velbo create ") + db)
    {
    }
    ~CreationTurn()
    {
        QString ignore;
        for (int i = 1; i >= 0; --i)
            if (m_held[i] && m_sessions[i])
                serverRun(*m_sessions[i], QStringLiteral("SELECT pg_advisory_unlock(hashtext($1)::bigint)"), {m_key}, &ignore);
    }
    bool take(bool wait, QString* err)
    {
        for (int i = 0; i < 2; ++i) {
            if (!m_sessions[i]) {
                m_held[i] = true;
                continue;
            }
            detail::Result r;
            const QString sql = wait ? QStringLiteral("SELECT true, pg_advisory_lock(hashtext($1)::bigint)")
                                     : QStringLiteral("SELECT pg_try_advisory_lock(hashtext($1)::bigint)");
            if (!serverRun(*m_sessions[i], sql, {m_key}, err, &r)) return false;
            m_held[i] = wait || (!r.rows.isEmpty() && r.rows.first().value(0).toBool());
        }
        return true;
    }
    bool held() const { return m_held[0] && m_held[1]; }

private:
    detail::Engine* m_sessions[2]; // the server's, the connection's own
    QString m_key;
    bool m_held[2] = {false, false};
};

// The connection's own session when it is open outside a transaction on a
// database of its own (on a maintenance database the server's turn is that
// database's turn already).
detail::Engine* ownSession(Connection::Impl& d)
{
    if (!d.engine || !d.engine->isOpen() || d.depth > 0 || d.engine->lost()) return nullptr;
    detail::Result r;
    QString err;
    if (!serverRun(*d.engine, QStringLiteral("SELECT current_database()"), {}, &err, &r) || r.rows.isEmpty()) return nullptr;
    const QString db = r.rows.first().value(0).toString();
    return db == QLatin1String("postgres") || db == QLatin1String("template1") ? nullptr : d.engine.get();
}

} // namespace

QString Connection::BuildName(const QString& dbName)
{
    return helperDatabaseName(asciiLower(dbName.trimmed()), "vbnew");
}

QString Connection::CreateDatabase(const QString& dbName, const QString& templateDir, const CreateSteps& steps)
{
    d->lastError.clear();
    if (d->kind == KindFile) return d->lastError = QStringLiteral("单机版数据库不能这样创建");
    if (!IsValidDatabaseName(dbName)) return d->lastError = QStringLiteral("数据库名称无效：%1").arg(dbName);
    const QString db = asciiLower(dbName.trimmed());
    const QString build = BuildName(db);
    QString err;
    auto s = serverSession(d->settings(), &err);
    if (!s) return d->lastError = err;
    CreationTurn turn(*s, ownSession(*d), db);
    bool exists = false;
    if (!turn.take(true, &err) || !serverHas(*s, db, &exists, &err)) return d->lastError = err;
    if (exists) return d->lastError = QStringLiteral("数据库已存在：%1").arg(dbName);
    // A creation that had recorded its build was killed while this one waited for its turn.
    if (steps.recorded) {
        const int state = helperState(*s, build, &err);
        if (state == -2) return d->lastError = err;
        if (state == 1) {
            const int recorded = steps.recorded();
            if (recorded < 0) return d->lastError = QStringLiteral("无法确定数据库%1是否已经登记，请稍后再试").arg(build);
            if (recorded == 1) {
                if (!helperTakesName(*s, build, db, &err)) return d->lastError = err;
                return d->lastError = QStringLiteral("数据库已存在：%1").arg(dbName);
            }
        }
    }
    if (!dropOwnHelper(*s, build, &err) || !createHelperDatabase(*s, build, &err)) return d->lastError = err;

    QString reason;
    {
        Connection c;
        c.SetKind(KindServer);
        c.SetSource(d->source);
        c.SetUser(d->user);
        c.SetPassword(d->password);
        c.SetDBName(build);
        if (!c.Open()) reason = c.LastError(); // opening installs the extension and the functions
        else if (!templateDir.isEmpty()) reason = LoadDataSource(c, templateDir);
    }
    if (reason.isEmpty() && steps.fill) reason = steps.fill(build);
    bool published = false;
    if (reason.isEmpty() && steps.publish) {
        reason = steps.publish();
        published = reason.isEmpty();
    }
    if (reason.isEmpty() && !helperTakesName(*s, build, db, &err)) reason = err;
    // A published build stays for ResolveBuild: its record names it already.
    if (!reason.isEmpty() && !published) dropIfThere(*s, build, &err);
    return d->lastError = reason;
}

QStringList Connection::PendingBuilds()
{
    d->lastError.clear();
    QStringList names;
    if (d->kind == KindFile) return names;
    const QString suffix = BuildName(QString());
    for (const QVariant& each : serverColumn(*d, QStringLiteral("SELECT datname FROM pg_database ORDER BY datname"), {})) {
        const QString name = each.toString();
        if (name.size() > suffix.size() && name.endsWith(suffix)) names << name.left(name.size() - suffix.size());
    }
    return names;
}

QString Connection::ResolveBuild(const QString& dbName, const std::function<int()>& published)
{
    d->lastError.clear();
    if (d->kind == KindFile) return {};
    const QString db = asciiLower(dbName.trimmed());
    const QString build = BuildName(db);
    QString err;
    auto s = serverSession(d->settings(), &err);
    if (!s) return d->lastError = err;
    CreationTurn turn(*s, ownSession(*d), db);
    if (!turn.take(false, &err)) return d->lastError = err;
    if (!turn.held()) return {}; // a creation is at work on it
    const int state = helperState(*s, build, &err);
    if (state == 0) return {};
    if (state == -2) return d->lastError = err;
    // Asked only now: a record that a killed creation was writing is in by now.
    const int recorded = published ? published() : 0;
    if (recorded < 0) return {};
    bool exists = false;
    if (!serverHas(*s, db, &exists, &err)) return d->lastError = err;
    if (recorded == 1 && state == 1 && !exists) {
        if (!helperTakesName(*s, build, db, &err)) return d->lastError = err;
        return {};
    }
    if (!dropOwnHelper(*s, build, &err)) return d->lastError = err;
    return {};
}

QString Connection::DropDatabase(const QString& dbName)
{
    d->lastError.clear();
    if (d->kind == KindFile) {
        if (IsOpen() && QFileInfo(dbName) == QFileInfo(d->source)) return d->lastError = QStringLiteral("不能删除当前打开的数据库");
        if (!QFileInfo::exists(dbName)) return d->lastError = QStringLiteral("数据库文件不存在：%1").arg(QDir::toNativeSeparators(dbName));
        if (!RemoveDatabaseFile(dbName)) return d->lastError = QStringLiteral("无法删除数据库文件：%1").arg(QDir::toNativeSeparators(dbName));
        return {};
    }
    if (!IsValidDatabaseName(dbName)) return d->lastError = QStringLiteral("数据库名称无效：%1").arg(dbName);
    const QString db = asciiLower(dbName.trimmed());
    if (IsOpen() && asciiLower(d->dbName.trimmed()) == db) return d->lastError = QStringLiteral("不能删除当前打开的数据库");
    QString err;
    auto s = serverSession(d->settings(), &err);
    if (!s) return d->lastError = err;
    if (!serverRun(*s, QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(detail::Engine::quoteIdent(db)), {}, &err))
        return d->lastError = err;
    return {};
}

bool Connection::IsValidDatabaseName(const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty() || n != name || n.toUtf8().size() > 50) return false;
    for (const QChar c : n)
        if (!(c.isLetterOrNumber() || c == u'_')) return false;
    static const QStringList reserved{QStringLiteral("postgres"), QStringLiteral("template0"), QStringLiteral("template1")};
    return !reserved.contains(n, Qt::CaseInsensitive);
}

} // namespace db

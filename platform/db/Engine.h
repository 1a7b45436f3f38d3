#pragma once
// The engines behind a connection (internal to the database layer).
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace rt { class Feedback; }

namespace db::detail {

// The time-out a statement gets when its caller names none: the
// connection's own (ConnectionTimeoutSec), which the server's sessions keep
// between statements.
inline constexpr int ConnectionTimeout = -1;
inline constexpr int ConnectionTimeoutSec = 600;

struct Column {
    QString name;
    int type = 0;        // field type code (adInteger …)
    QString table;       // base table of the column, quoted for the engine; empty for an expression
    QString column;      // base column name, quoted for the engine
    bool caseless = false; // a text column compared without regard to case (PostgreSQL citext)
};

struct Result {
    QList<Column> columns;
    QList<QVariantList> rows;
    qint64 affected = 0;
    bool hasRows = false; // the statement returned a result set (possibly empty)
};

struct Settings {
    QString source, dbName, user, password;
    bool maintenance = false; // kind 1: a server-level session (no function install)
};

class Engine {
public:
    virtual ~Engine() = default;
    virtual int kind() const = 0;
    virtual bool open(const Settings& s, QString* err) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Runs translated SQL. With parameters it must be one statement; without,
    // several statements separated by ";" are run in order and the result is
    // that of the last one. timeoutSec: seconds, or ConnectionTimeout (the
    // connection gives the file engine seconds always).
    virtual bool run(const QString& sql, const QVariantList& params, int timeoutSec, Result* out, QString* err) = 0;
    // As run, for a statement whose failure the caller expects and goes on
    // after: inside a transaction it runs under its own savepoint, so that a
    // failure takes back its own work only and leaves the transaction as it
    // was (usable on every engine); outside one it is run.
    virtual bool tryRun(const QString& sql, const QVariantList& params, int timeoutSec, Result* out, QString* err)
    {
        return underTrySavepoint([&] { return run(sql, params, timeoutSec, out, err); }, err);
    }
    // Runs step (true when it went through; its reason in *err otherwise)
    // as tryRun runs its statement: inside a transaction under its own
    // savepoint, taken back when step fails; outside one as it is.
    template <typename Step>
    bool underTrySavepoint(Step&& step, QString* err)
    {
        if (!inTransaction()) return step();
        if (!control(QStringLiteral("SAVEPOINT vb_try"), err)) return false;
        if (step()) return control(QStringLiteral("RELEASE SAVEPOINT vb_try"), err);
        QString ignore;
        control(QStringLiteral("ROLLBACK TO SAVEPOINT vb_try; RELEASE SAVEPOINT vb_try"), &ignore);
        return false;
    }
    // The connection's transaction is kept whole (Connection::BeginWholeTrans):
    // the engine sets no savepoints of its own around statements (a failure
    // fails the transaction); the caller's tryRun keeps its savepoint.
    virtual void setWhole(bool whole) { (void)whole; }
    // Transaction control and statements that must run as they are.
    virtual bool control(const QString& sql, QString* err) = 0;
    virtual bool inTransaction() const = 0;
    // A bound parameter marker for the n-th (1-based) parameter.
    virtual QString marker(int n) const = 0;
    // The session to the server is gone (the server or the network ended it)
    // and no new one could be opened yet; cleared by the next call that gets
    // through. The embedded engine has no link to lose.
    virtual bool lost() const { return false; }
    // Whole-file services of the embedded engine (the server's are in Connection).
    // feedback (may be null) as DatabaseFiles.h tells of copies.
    virtual QString backupTo(const QString& file, rt::Feedback* feedback)
    {
        (void)file, (void)feedback;
        return QStringLiteral("not supported");
    }
    virtual QString restoreFrom(const QString& file, rt::Feedback* feedback)
    {
        (void)file, (void)feedback;
        return QStringLiteral("not supported");
    }
    // "Select … Into T From …": kind 0 keeps the declared types of the source columns.
    virtual bool createTableAs(const QString& table, const QString& query, const QVariantList& params, int timeoutSec,
                               qint64* affected, QString* err)
    {
        Result r;
        if (!run(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" AS ") + query, params, timeoutSec, &r, err))
            return false;
        *affected = r.affected;
        return true;
    }
    // Quoted identifier.
    static QString quoteIdent(const QString& name)
    {
        QString n = name;
        n.replace(u'"', QStringLiteral("\"\""));
        return u'"' + n + u'"';
    }
};

std::unique_ptr<Engine> MakeSqliteEngine();
// The statements the SQLite engines of this process keep prepared (each
// connection keeps at most a fixed number of them).
int SqliteStatementsKept();
std::unique_ptr<Engine> MakePgEngine();

// Tells the link watcher (Connection.h) of a lost session or a server that
// answers; server is the engine's source (host[:port]).
void NoteLink(bool lost, const QString& server);

// The reason a statement is refused for a division by zero, on either engine.
inline QString DivisionByZeroText() { return QStringLiteral("除数为零"); }

// The server's text cannot hold the character 0 (its client library would cut
// the text there). So that both engines keep the same data, neither takes
// it: false with the reason in err when the statement text or a text
// parameter holds one. Binary values (QByteArray) may hold zero bytes.
inline bool RefuseNul(const QString& sql, const QVariantList& params, QString* err)
{
    bool nul = sql.contains(QChar(0));
    for (qsizetype i = 0; i < params.size() && !nul; ++i) {
        const QVariant& v = params[i];
        switch (v.typeId()) {
        case QMetaType::QString: nul = static_cast<const QString*>(v.constData())->contains(QChar(0)); break;
        case QMetaType::UnknownType: case QMetaType::Nullptr: case QMetaType::Bool: case QMetaType::Int:
        case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Double:
        case QMetaType::Float: case QMetaType::QDateTime: case QMetaType::QDate: case QMetaType::QByteArray:
            break;
        default: nul = !v.isNull() && v.toString().contains(QChar(0)); // bound as its text
        }
    }
    if (nul) *err = QStringLiteral("文本中含有空字符（字符代码 0），数据库不能接受");
    return !nul;
}

// Numbers in the text the server gives them in, read as QByteArray's toInt,
// toLongLong and toDouble read them (the same value for every text, 0 for
// one that is no number or does not fit), without copying the text.
int ServerWhole(const char* s, int len);
qint64 ServerBig(const char* s, int len);
double ServerNumber(const char* s, int len);

// The stored text form of a date: "yyyy-MM-dd HH:mm:ss".
QString StoredDateText(const QDateTime& at);

// A date as an engine gives it in text: "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd",
// "yyyy-MM-ddTHH:mm:ss" (anything after the seconds ignored), a fraction of
// the second after a space form (".f…", rounded to the millisecond, rounding
// up into the next second or day), else any text sql::ParseDateLiteral
// takes. Local time. Invalid when the text is no date or names no real
// day or time (2026-02-30, 24:00:00).
QDateTime ParseStoredDate(QStringView s);

// Whether s is exactly "yyyy-MM-dd HH:mm:ss" in ASCII digits: the form only,
// the day and time it names are not checked.
bool IsStoredDateForm(QStringView s);

// Why file cannot be the backup of a restore (a folder, or no file at all);
// empty when it is a file.
QString BackupFileFault(const QString& file);

// A value read from an engine in the form of a field type (dates as QDateTime,
// truth values as bool …); values that do not fit stay as they are.
QVariant NormalizeValue(int type, const QVariant& v);

} // namespace db::detail

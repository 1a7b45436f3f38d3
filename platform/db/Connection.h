#pragma once
// One database connection: kind 0 is an embedded SQLite file (single-user
// mode), kind 1 a PostgreSQL server (network mode). Statements are written in
// the program's own SQL (file-database flavour for kind 0, server flavour for
// kind 1); the connection translates the idioms before they reach the engine
// (see SqlTranslate.h). Values from operators or files go in through "?"
// parameters or Quote/Literal, never pasted in raw.
//
// Both kinds refuse alike what only one of them could take: a statement
// whose text or text parameter holds the character 0 (the server's text
// cannot hold it), and a division by zero ("除数为零"); the statement fails
// and writes nothing.
//
// Kind 0 opens its file in the write-ahead-log form (a "-wal" file beside it
// while it is open), synced at every commit; copies, renames and deletions of
// such a file go through DatabaseFiles.h.
//
// Kind 1: Source is host[:port], DBName the database (names are folded to
// lower case, as the server does with unquoted names; empty = the server's
// maintenance database). Every database a connection opens gets the citext
// extension and the statement functions installed when it lacks them.
//
// Operations never throw: they return false / a null record set and leave the
// reason in LastError(), which is empty after a success.
#include "platform/db/Recordset.h"
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <memory>

namespace rt { class Feedback; }

namespace db {

enum Kind : int { KindFile = 0, KindServer = 1 };

// Kind 0: a statement that meets another program's lock on the file (a
// second copy of the program, a backup, a report reader) waits this long for
// it to go, then fails with FileBusyText() as its reason. A transaction
// takes the file's write lock at its start, so that it waits there rather
// than fail half way.
constexpr int FileBusyWaitMs = 5000;
// "帐套文件正被另一个程序使用，请稍后再试"
QString FileBusyText();

// The time-out of a statement whose caller names none: the connection's own
// (600 seconds), which a server session keeps from one statement to the
// next. A statement given another time-out runs under that one; the
// statements after it get the connection's again.
inline constexpr int DefaultTimeout = -1;

// The link to a database server, as the connections find it: Lost when a
// session that was open is found gone (the server stopped, the network
// broke) and cannot be opened again at once; Answered when a session is
// opened, and when a lost one is back.
enum class LinkEvent { Lost, Answered };
using LinkWatcher = std::function<void(LinkEvent event, const QString& server)>;
// Installs the one watcher of every connection (empty: none); returns the one
// before. It is called in the middle of the operation that found the change,
// on the thread of that operation, and must not use the connection.
LinkWatcher SetLinkWatcher(LinkWatcher watcher);

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Settings (readable after a failed open and after close).
    int Kind() const;
    void SetKind(int kind);
    QString Source() const;          // kind 0: file path; kind 1: host[:port]
    void SetSource(const QString& source);
    QString DBName() const;          // kind 1 only
    void SetDBName(const QString& name);
    QString User() const;
    void SetUser(const QString& user);
    QString Password() const;
    void SetPassword(const QString& password);
    QString ConnectionText() const;  // read-only description of the target

    bool Open();
    bool IsOpen() const;
    void Close();

    // A buffered record set with an exact row count; nullptr when the statement fails.
    RecordsetPtr OpenRecordset(const QString& sql, int timeoutSec = DefaultTimeout);
    RecordsetPtr OpenRecordset(const QString& sql, const QVariantList& params, int timeoutSec = DefaultTimeout);
    // A braced list of values of one type ({id}, {code, name}) binds as parameters, not as a time-out.
    template <typename T>
    RecordsetPtr OpenRecordset(const QString& sql, std::initializer_list<T> params, int timeoutSec = DefaultTimeout)
    {
        return OpenRecordset(sql, toList(params), timeoutSec);
    }
    bool Execute(const QString& sql, int timeoutSec = DefaultTimeout);
    bool Execute(const QString& sql, const QVariantList& params, int timeoutSec = DefaultTimeout); // "?" placeholders
    template <typename T>
    bool Execute(const QString& sql, std::initializer_list<T> params, int timeoutSec = DefaultTimeout)
    {
        return Execute(sql, toList(params), timeoutSec);
    }
    // A statement that may fail while the work around it goes on (a step
    // that adds a column the database may have already): as Execute, but
    // inside a transaction it runs under its own savepoint, so that a
    // failure takes back only its own work and leaves the transaction
    // usable. The failure is reported as by Execute.
    bool TryExecute(const QString& sql, const QVariantList& params = {}, int timeoutSec = DefaultTimeout);
    int RowsAffected() const;        // of the last Execute
    bool EmptyTable(const QString& table, int timeoutSec = DefaultTimeout);
    bool TableExists(const QString& name);
    bool ViewExists(const QString& name);
    bool DatabaseExists(const QString& name); // kind 1: on the server; kind 0: the file exists
    QString LastError() const;

    // Kind 1: the session to the server was found gone and no new one could
    // be opened yet. The operation that found it failed, with LastError()
    // beginning "与数据库服务器的连接已断开"; it is not run again on its own.
    // Outside a transaction every later operation first tries a new session,
    // and the first one that gets through clears LinkLost(). A transaction
    // open at the loss went with the session: see below.
    bool LinkLost() const;

    // Transactions, nestable: the outermost level is the engine's transaction,
    // inner levels are savepoints, so an inner rollback takes back only the
    // work since its own BeginTrans.
    //
    // A statement that fails inside a transaction (Execute, OpenRecordset,
    // BeginTrans, TableExists, ViewExists, and the writes of record sets
    // opened on this connection, which raise their error) fails the
    // innermost level, on both kinds: every later statement at that level
    // fails with "事务中已有语句失败，请先撤销该事务", also record-set writes
    // and those questions, until the caller ends the level. RollbackTrans of a failed level succeeds and leaves the level
    // above as it was (inside a transaction kept whole, see WholeTransaction.h); CommitTrans of a failed level fails and takes the
    // level's work back, and for the level above that is a failed statement
    // in turn, so that a failure never goes unseen into a commit. Statements
    // whose failure the caller expects go through TryExecute.
    //
    // A session the
    // server ends inside a transaction takes the work with it: statements
    // fail, also the writes of record sets opened on this connection, until
    // the caller has ended every level (CommitTrans fails,
    // RollbackTrans succeeds), then the next statement opens a new session.
    bool BeginTrans();
    bool CommitTrans();
    bool RollbackTrans();
    bool InTransaction() const;
    // How many transaction levels (savepoints or whole transactions) have had
    // their work taken back on this connection: a value that remembers what
    // was written inside a transaction is stale once this count moves.
    quint64 LevelsTakenBack() const;

    // The statement as the engine of this connection receives it.
    QString Translate(const QString& sql) const;

    // Literals in the form this kind's statements expect.
    static QString Quote(const QString& text);     // 'text' with inner quotes doubled
    // A LIKE pattern piece that matches text literally: %, _ and the escape
    // character ! are each preceded by "!". Compare as "X Like ? Escape '!'"
    // (LikeEscapeClause()) with the pattern bound, e.g. "%" + LikeEscape(t) + "%".
    static QString LikeEscape(const QString& text);
    static QString LikeEscapeClause();               // " Escape '!'"
    QString DateLiteral(const QDateTime& at) const; // #yyyy-MM-dd HH:mm:ss# or 'yyyy-MM-dd HH:mm:ss'
    static QString NumberLiteral(double value);    // locale-free, up to 15 significant digits
    QString Literal(const QVariant& value) const;  // Null, number, bool (as 0/1), date or quoted text

    // Whole-database services: each returns the empty text on success, otherwise the reason.
    QString Compact();                                     // VACUUM (kind 0: the log folded in after it)
    // Kind 0: a copy through the engine's backup, with the rows still in the
    // log, as one file with nothing beside it (see DatabaseFiles.h); kind 1:
    // pg_dump -Fc. Both copy the committed state: inside a transaction of the
    // connection, its work is not in the backup.
    //
    // The backups and restores take an rt::Feedback (null: nobody watches):
    // kind 0 reports the pages copied, kind 1 the dump's tables weighed by
    // their size (a restore: the archive's entries done). Asked to stop, a
    // backup leaves no file (an earlier one at that path as it was) and a
    // restore leaves the database as it was; the reason is then
    // CanceledReason() (DatabaseFiles.h). A restore is stopped only before
    // the restored data takes the database's place.
    QString BackupTo(const QString& file, rt::Feedback* feedback = nullptr);
    // Replaces the open database with the backup and reopens it; a failed
    // restore leaves the database as it was. Kind 0: the backup is copied into
    // a temporary file beside the live one and, only when that passes the
    // integrity check, written over the live database in one transaction, so
    // that other connections on the file see the restored data;
    // kind 1: pg_restore into a new database, then renamed.
    QString RestoreFrom(const QString& file, rt::Feedback* feedback = nullptr);
    QString EndOtherSessions(const QString& dbName);       // kind 1: end the server's other sessions of that database; kind 0: nothing to do
    // Kind 0: the file's integrity check (every page and index read); the
    // empty text when the file is sound, otherwise the first faults found.
    // Kind 1: the server keeps its own files sound, nothing to check.
    QString CheckIntegrity();

    // Server-level services (kind 1) on the server this connection names
    // (Source, User, Password); the connection itself need not be open.
    // A custom-format dump of the database dbName into file, written beside
    // it first, so that a failed dump leaves an earlier file as it was.
    // Kind 0: a copy of the open database file (dbName is not used).
    QString BackupDatabase(const QString& dbName, const QString& file, rt::Feedback* feedback = nullptr);
    // Creates dbName from a dump (pg_restore), or with replace overwrites it.
    // The dump goes into a new database that takes the name once it is
    // complete; every session on dbName is ended then, this connection's own
    // included (it is reopened when it was open on dbName). A failed restore
    // leaves an existing dbName as it was. Without replace an existing
    // database gives "数据库已经存在!". The helper databases are named
    // dbName + "$vbrestore" and "$vbold", names no set can have, and carry
    // the program's mark; what a killed restore left of them is put right at
    // the next restore of dbName (a marked copy dropped, the set's data given
    // its name back), and databases of those names without the mark are
    // never dropped (the restore fails, telling which). One restore of a
    // database runs at a time; another one waits a moment, then fails.
    QString RestoreDatabase(const QString& file, const QString& dbName, bool replace = true,
                            rt::Feedback* feedback = nullptr);
    // Puts right what killed restores left on the server (see RestoreDatabase)
    // for every set whose restore is not under way; kind 0: nothing to do.
    QString ClearRestoreLeftovers();
    // The server's sessions on dbName (process ids), this connection's own
    // included; empty with LastError() set when the server cannot be asked.
    QList<int> DatabaseSessions(const QString& dbName);
    // Ends every session on dbName, this connection's own included.
    QString EndSessions(const QString& dbName);
    // A new database filled from a data source folder (see DataSource.h; empty
    // = no tables). Kind 1: dbName on this connection's server, with the
    // extension and functions; kind 0: dbName is the path of a new file.
    // Nothing is left behind when it fails.
    //
    // Kind 1: the database is built under BuildName(dbName), marked as the
    // program's own, and takes dbName only when it is whole, so that a
    // creation cut short (the program killed, the server gone) never leaves a
    // database of that name. A build of dbName that such a creation left is
    // dropped first. Creations of one name on one server take their turns.
    QString CreateDatabase(const QString& dbName, const QString& templateDir);
    // The caller's steps of a creation (kind 1). fill works on the database
    // under its build name once the data source is in; publish records the
    // whole database (in a list of the caller's) just before it takes its
    // name. Each gives the empty text or the reason; a failure drops the
    // build. A build that was published and then cut short is finished by
    // ResolveBuild. recorded, when given, is asked (in this creation's turn)
    // about a marked build of dbName found there, left by a creation that was
    // cut short: as ResolveBuild's published, 1 when it is whole and recorded
    // (it takes the name dbName, and this creation gives "数据库已存在"), -1
    // when that cannot be told (it stays, and this creation fails); 0, or no
    // recorded, drops it.
    struct CreateSteps {
        std::function<QString(const QString& buildName)> fill;
        std::function<QString()> publish;
        std::function<int()> recorded;
    };
    QString CreateDatabase(const QString& dbName, const QString& templateDir, const CreateSteps& steps);
    // The name a server database is built under until it is whole: the name,
    // "$" and "vbnew" (no database a set can be named has a "$").
    static QString BuildName(const QString& dbName);
    // Kind 1: the names of the databases whose builds lie on the server (left
    // by creations cut short, or under way).
    QStringList PendingBuilds();
    // Kind 1: settles a build of dbName that a creation cut short. published,
    // asked once no creation of dbName is at work any more, tells whether the
    // build was whole and recorded (1: it takes the name dbName, when dbName
    // is free), not recorded (0: it is dropped) or cannot tell (-1: it stays).
    // A build that a creation is still at work on, and a database of the
    // build name that is not the program's, stay. The empty text when nothing
    // is left to settle or the build stays.
    QString ResolveBuild(const QString& dbName, const std::function<int()>& published);
    QString DropDatabase(const QString& dbName);           // kind 1: on the server; kind 0: deletes the file and its log (not the open one)

    // A database name that may be used as an identifier (letters, digits, '_', CJK; no quotes).
    static bool IsValidDatabaseName(const QString& name);

    struct Impl;
    Impl* impl() const { return d.get(); }

private:
    template <typename T>
    static QVariantList toList(std::initializer_list<T> params)
    {
        QVariantList l;
        for (const T& v : params) l << QVariant(v);
        return l;
    }
    std::unique_ptr<Impl> d;
};

// Runs a transaction for the life of the guard: rolls back unless Commit() was called.
class Transaction {
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    bool Commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& m_conn;
    bool m_active = false;
};

} // namespace db

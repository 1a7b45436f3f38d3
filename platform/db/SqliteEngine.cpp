// Kind 0: an embedded SQLite file.
#include "platform/db/Engine.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/runtime/Feedback.h"
#include "platform/db/LruCache.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlTranslate.h"
#include "platform/db/TempFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>
#include <atomic>
#include <cstdio>
#include <utility>
#include <vector>

namespace db::detail {

void RegisterSqliteFunctions(sqlite3* h); // SqliteFunctions.cpp

QString BackupFileFault(const QString& file)
{
    if (QFileInfo(file).isDir()) return QStringLiteral("所选的是文件夹，不是备份文件：%1").arg(QDir::toNativeSeparators(file));
    if (!QFileInfo(file).isFile()) return QStringLiteral("备份文件不存在：%1").arg(QDir::toNativeSeparators(file));
    return {};
}

QString StoredDateText(const QDateTime& at)
{
    const QDate d = at.date();
    const int year = d.year();
    if (!at.isValid() || year < 1 || year > 9999) return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QTime t = at.time();
    char16_t text[19] = {};
    auto put = [&text](int pos, int width, int value) {
        for (int i = pos + width - 1; i >= pos; --i, value /= 10) text[i] = char16_t(u'0' + value % 10);
    };
    put(0, 4, year);
    text[4] = u'-';
    put(5, 2, d.month());
    text[7] = u'-';
    put(8, 2, d.day());
    text[10] = u' ';
    put(11, 2, t.hour());
    text[13] = u':';
    put(14, 2, t.minute());
    text[16] = u':';
    put(17, 2, t.second());
    return QString(reinterpret_cast<const QChar*>(text), 19);
}

namespace {

// The values of date columns leave the engine as the text stored in the
// file; the record set turns them into dates when they are first read.

bool isDateKind(int type) { return type == adDate || type == adDBDate || type == adDBTime || type == adDBTimeStamp; }

// The field type code of a declared column type (its first word, brackets
// left out; SQLite's affinity rules for the words we do not know).
int typeOfDecl(const QString& declIn)
{
    QString decl = declIn.trimmed().toUpper();
    decl.remove(u'[').remove(u']');
    qsizetype wordEnd = 0;
    while (wordEnd < decl.size() && decl[wordEnd] != u' ' && decl[wordEnd] != u'(') ++wordEnd;
    const QString word = decl.left(wordEnd);
    static const QHash<QString, int> h = {
        {"INTEGER", adInteger}, {"INT", adInteger}, {"LONG", adInteger}, {"INT4", adInteger}, {"MEDIUMINT", adInteger},
        {"SMALLINT", adSmallInt}, {"SHORT", adSmallInt}, {"INT2", adSmallInt}, {"TINYINT", adSmallInt}, {"BYTE", adSmallInt},
        {"BIGINT", adBigInt}, {"INT8", adBigInt},
        {"REAL", adSingle}, {"SINGLE", adSingle}, {"FLOAT4", adSingle},
        {"DOUBLE", adDouble}, {"FLOAT", adDouble}, {"FLOAT8", adDouble}, {"NUMBER", adDouble},
        {"NUMERIC", adNumeric}, {"DECIMAL", adNumeric}, {"DEC", adNumeric},
        {"MONEY", adCurrency}, {"CURRENCY", adCurrency}, {"SMALLMONEY", adCurrency},
        {"DATETIME", adDate}, {"DATE", adDate}, {"TIME", adDate}, {"TIMESTAMP", adDate}, {"SMALLDATETIME", adDate},
        {"DATETIME2", adDate},
        {"BIT", adBoolean}, {"BOOLEAN", adBoolean}, {"BOOL", adBoolean}, {"YESNO", adBoolean}, {"LOGICAL", adBoolean},
        {"VARCHAR", adVarWChar}, {"NVARCHAR", adVarWChar}, {"CHAR", adVarWChar}, {"NCHAR", adVarWChar},
        {"CHARACTER", adVarWChar}, {"VARCHAR2", adVarWChar},
        {"TEXT", adLongVarWChar}, {"MEMO", adLongVarWChar}, {"NTEXT", adLongVarWChar}, {"LONGTEXT", adLongVarWChar},
        {"CLOB", adLongVarWChar},
        {"BLOB", adBinary}, {"IMAGE", adBinary}, {"BINARY", adBinary}, {"VARBINARY", adBinary}, {"LONGBINARY", adBinary},
    };
    const auto it = h.find(word);
    if (it != h.end()) return *it;
    if (decl.contains(QLatin1String("INT"))) return adInteger;
    if (decl.contains(QLatin1String("CHAR")) || decl.contains(QLatin1String("CLOB")) || decl.contains(QLatin1String("TEXT")))
        return adVarWChar;
    if (decl.contains(QLatin1String("REAL")) || decl.contains(QLatin1String("FLOA")) || decl.contains(QLatin1String("DOUB")))
        return adDouble;
    if (decl.isEmpty()) return 0;
    return adNumeric;
}

const QRegularExpression& storedDateRe()
{
    static const QRegularExpression re(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)"));
    return re;
}

// Whether a text has the stored form of a date ("yyyy-MM-dd HH:mm:ss"), as
// storedDateRe() tells; plain ASCII is checked by hand, anything else (other
// scripts' digits) goes to the expression.
bool isStoredDateText(const QString& s)
{
    const qsizetype n = s.size();
    if (n < 19 || n > 20) return false;
    const char16_t* c = reinterpret_cast<const char16_t*>(s.constData());
    for (qsizetype i = 0; i < n; ++i)
        if (c[i] >= 0x80) return storedDateRe().match(s).hasMatch();
    if (n == 20 && c[19] != u'\n') return false; // "$" also matches before a final line break
    return IsStoredDateForm(QStringView(s).first(19));
}

bool textTruth(const QString& s)
{
    const QString t = s.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && d != 0;
}

} // namespace

QVariant NormalizeValue(int type, const QVariant& v)
{
    if (v.isNull()) return {};
    const int mt = v.typeId();
    const bool isNum = mt == QMetaType::LongLong || mt == QMetaType::Double || mt == QMetaType::Int;
    switch (type) {
    case adDate:
    case adDBDate:
    case adDBTime:
    case adDBTimeStamp:
        if (mt == QMetaType::QString) {
            const QDateTime d = ParseStoredDate(v.toString());
            if (d.isValid()) return d;
        }
        return v;
    case adBoolean:
        if (isNum || mt == QMetaType::Bool) return v.toDouble() != 0;
        if (mt == QMetaType::QString) return textTruth(v.toString());
        return v;
    case adSmallInt:
    case adInteger:
        if (mt == QMetaType::LongLong) {
            const qlonglong x = v.toLongLong();
            if (x >= INT_MIN && x <= INT_MAX) return int(x);
        }
        return v;
    case adBigInt:
        if (mt == QMetaType::Int) return qlonglong(v.toInt());
        return v;
    case adSingle:
    case adDouble:
    case adNumeric:
    case adCurrency:
    case adDecimal:
        if (isNum) return v.toDouble();
        return v;
    case adVarWChar:
    case adLongVarWChar:
        if (mt == QMetaType::LongLong || mt == QMetaType::Int) return QString::number(v.toLongLong());
        if (mt == QMetaType::Double) return QString::number(v.toDouble(), 'g', 17);
        return v;
    default:
        return v;
    }
}

namespace {

std::atomic<int> statementsKept{0};

// A prepared statement with its result columns (type: the declared type
// code, 0 for an expression column); finalized with its holder.
struct Prepared {
    sqlite3_stmt* st = nullptr;
    QList<Column> columns;
    int prepared = -1; // sqlite3's count of preparing it again when the columns were read

    explicit Prepared(sqlite3_stmt* s) : st(s) { ++statementsKept; }
    Prepared(Prepared&& o) noexcept : st(std::exchange(o.st, nullptr)), columns(std::move(o.columns)), prepared(o.prepared) {}
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    Prepared& operator=(Prepared&&) = delete;
    ~Prepared()
    {
        if (!st) return;
        sqlite3_finalize(st);
        --statementsKept;
    }
};

// Statements kept prepared per connection.
constexpr qsizetype kStatementsKept = 256;

class SqliteEngine final : public Engine {
public:
    ~SqliteEngine() override { close(); }
    int kind() const override { return 0; }

    bool open(const Settings& s, QString* err) override
    {
        close();
        m_path = s.source;
        if (m_path.isEmpty()) {
            *err = QStringLiteral("未指定数据库文件");
            return false;
        }
        if (!QFileInfo(m_path).isFile()) {
            *err = QStringLiteral("数据库文件不存在：%1").arg(QDir::toNativeSeparators(m_path));
            return false;
        }
        return openHandle(err);
    }

    void close() override
    {
        m_statements.clear(); // the handle closes only once its statements are finalized
        if (m_db) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
    }

    bool isOpen() const override { return m_db != nullptr; }
    bool inTransaction() const override { return m_db && !sqlite3_get_autocommit(m_db); }
    QString marker(int) const override { return QStringLiteral("?"); }

    bool control(const QString& sql, QString* err) override
    {
        Result r;
        return run(sql, {}, 0, &r, err);
    }

    bool run(const QString& sql, const QVariantList& params, int timeoutSec, Result* out, QString* err) override
    {
        if (!m_db) {
            *err = QStringLiteral("连接未打开");
            return false;
        }
        *out = Result();
        m_deadline.start();
        m_timeoutMs = timeoutSec > 0 ? qint64(timeoutSec) * 1000 : 0;
        if (m_statementsOf != m_db) {
            m_statements.clear();
            m_statementsOf = m_db;
        }
        // A kept text passed the check for the character 0 when it was prepared.
        if (Prepared* kept = m_statements.find(sql))
            return RefuseNul(QString(), params, err) && runPrepared(*kept, params, out, err);
        if (!RefuseNul(sql, params, err)) return false;

        const QByteArray text = sql.toUtf8();
        const char* p = text.constData();
        const char* end = p + text.size();
        bool first = true;
        while (p < end) {
            sqlite3_stmt* st = nullptr;
            const char* tail = nullptr;
            const int rc = sqlite3_prepare_v3(m_db, p, int(end - p), first ? SQLITE_PREPARE_PERSISTENT : 0, &st, &tail);
            if (rc != SQLITE_OK) {
                *err = errorText();
                return false;
            }
            p = tail;
            if (!st) continue; // blanks or a comment
            Prepared one(st);
            if (!first && !params.isEmpty()) {
                *err = QStringLiteral("带参数的语句只能有一条");
                return false;
            }
            // A text of one statement is kept for its next run.
            if (first && onlyBlanks(p, end))
                return runPrepared(m_statements.insert(sql, std::move(one)), params, out, err);
            first = false;
            if (!runPrepared(one, params, out, err)) return false;
        }
        return true;
    }

    bool createTableAs(const QString& table, const QString& query, const QVariantList& params, int timeoutSec,
                       qint64* affected, QString* err) override
    {
        if (!m_db) {
            *err = QStringLiteral("连接未打开");
            return false;
        }
        if (!RefuseNul(table + query, params, err)) return false;
        // The new table's columns carry the declared types and collations of the source columns.
        sqlite3_stmt* st = nullptr;
        const QByteArray q = query.toUtf8();
        if (sqlite3_prepare_v2(m_db, q.constData(), int(q.size()), &st, nullptr) != SQLITE_OK || !st) {
            *err = errorText();
            sqlite3_finalize(st);
            return false;
        }
        QStringList defs;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            QString def = quoteIdent(QString::fromUtf8(sqlite3_column_name(st, i)));
            const char* decl = sqlite3_column_decltype(st, i);
            if (decl) def += u' ' + QString::fromUtf8(decl);
            const char* dbName = sqlite3_column_database_name(st, i);
            const char* table = sqlite3_column_table_name(st, i);
            const char* origin = sqlite3_column_origin_name(st, i);
            const char* coll = nullptr;
            if (dbName && table && origin
                && sqlite3_table_column_metadata(m_db, dbName, table, origin, nullptr, &coll, nullptr, nullptr, nullptr) == SQLITE_OK
                && coll && qstricmp(coll, "BINARY") != 0)
                def += QStringLiteral(" COLLATE ") + QString::fromUtf8(coll);
            defs << def;
        }
        sqlite3_finalize(st);
        Result r;
        if (!control(QStringLiteral("SAVEPOINT vb_into"), err)) return false;
        QString e;
        if (!run(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs.join(QStringLiteral(", "))), {}, timeoutSec, &r, err)
            || !run(QStringLiteral("INSERT INTO %1 %2").arg(table, query), params, timeoutSec, &r, err)) {
            control(QStringLiteral("ROLLBACK TO vb_into; RELEASE vb_into"), &e);
            return false;
        }
        *affected = r.affected;
        return control(QStringLiteral("RELEASE vb_into"), err);
    }

    QString backupTo(const QString& file, rt::Feedback* feedback) override
    {
        if (!m_db) return QStringLiteral("连接未打开");
        const QString tmp = NewTempBeside(file);
        // Inside a transaction its own work is not copied: the committed
        // state is read through a connection of the copy's own.
        QString reason = inTransaction() ? CopyDatabaseFile(m_path, tmp, nullptr, feedback)
                                         : CopyOpenDatabase(m_db, tmp, feedback);
        // A copy asked to stop after its last page does not take the name.
        if (reason.isEmpty() && feedback && feedback->IsCanceled()) reason = CanceledReason();
        if (reason.isEmpty() && !ReplaceDatabaseFile(tmp, file).isEmpty())
            reason = QStringLiteral("无法写入备份文件：%1").arg(QDir::toNativeSeparators(file));
        if (!reason.isEmpty()) RemoveDatabaseFile(tmp);
        return reason;
    }

    // The backup is copied beside the live file and checked there; only a
    // sound copy is then written over the live database, through the engine
    // in one transaction, so that connections of other programs on the file
    // see the restored data (the log beside the file stays its own). Asked
    // to stop before that transaction is committed, the live database stays
    // as it was: the copy is 0..45 of the progress, the check 45..50, the
    // writing over the live database 50..100.
    QString restoreFrom(const QString& file, rt::Feedback* feedback) override
    {
        if (!m_db) return QStringLiteral("连接未打开");
        if (inTransaction()) return QStringLiteral("事务进行中，不能恢复数据库");
        if (const QString fault = BackupFileFault(file); !fault.isEmpty()) return fault;
        const auto canceled = [feedback] { return feedback && feedback->IsCanceled(); };
        QString reason;
        bool notDb = false;
        sqlite3* src = OpenCopySource(file, &reason, &notDb);
        if (!src) return reason;
        const QString tmp = NewTempBeside(m_path);
        {
            rt::FeedbackPart part(feedback, 0, 45);
            reason = CopyOpenDatabase(src, tmp, feedback);
        }
        sqlite3_close_v2(src);
        if (reason.isEmpty()) reason = integrityFaults(tmp, feedback);
        if (reason.isEmpty() && canceled()) reason = CanceledReason();
        if (reason.isEmpty() && feedback) feedback->SetProgress(50);
        if (reason.isEmpty() && !SideNamesFit(m_path)) return replaceWhole(tmp);
        if (reason.isEmpty()) reason = fitPageSize(tmp);
        if (reason.isEmpty()) {
            sqlite3* copy = nullptr;
            if (sqlite3_open_v2(QFile::encodeName(tmp).constData(), &copy, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                reason = QString::fromUtf8(sqlite3_errmsg(copy));
            else {
                m_timeoutMs = 0;
                rt::FeedbackPart part(feedback, 50, 100);
                reason = BackupInto(m_db, copy, feedback);
            }
            sqlite3_close_v2(copy);
        }
        RemoveDatabaseFile(tmp);
        if (!reason.isEmpty()) return reason;
        QString e;
        control(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), &e);
        close();
        if (!openHandle(&e)) return e;
        return {};
    }

    // The checked copy takes the live file's place: for a file beside which
    // no log can be (see SideNamesFit), so that none is left to replay.
    QString replaceWhole(const QString& tmp)
    {
        close();
        QString e;
        if (!ReplaceDatabaseFile(tmp, m_path).isEmpty()) {
            RemoveDatabaseFile(tmp);
            openHandle(&e);
            return QStringLiteral("无法替换数据库文件：%1").arg(QDir::toNativeSeparators(m_path));
        }
        if (!openHandle(&e)) return e;
        return {};
    }

    // The faults the integrity check finds in a database file of the
    // program's own (a copy it made); empty when it is sound.
    static QString integrityFaults(const QString& file, rt::Feedback* feedback = nullptr)
    {
        sqlite3* h = nullptr;
        QStringList faults;
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            faults << QString::fromUtf8(sqlite3_errmsg(h));
        } else {
            // The check stops when the feedback asks to.
            if (feedback)
                sqlite3_progress_handler(h, 10000, [](void* f) { return static_cast<rt::Feedback*>(f)->IsCanceled() ? 1 : 0; },
                                         feedback);
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(h, "PRAGMA integrity_check(20)", -1, &st, nullptr) != SQLITE_OK) {
                faults << QString::fromUtf8(sqlite3_errmsg(h));
            } else {
                int rc;
                while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                    faults << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                if (rc != SQLITE_DONE) faults << QString::fromUtf8(sqlite3_errmsg(h));
            }
            sqlite3_finalize(st);
        }
        sqlite3_close_v2(h);
        if (feedback && feedback->IsCanceled()) return CanceledReason();
        if (faults == QStringList{QStringLiteral("ok")}) return {};
        return QStringLiteral("备份文件已损坏：%1").arg(faults.join(u'\n'));
    }

private:
    bool openHandle(QString* err)
    {
        const bool logFits = SideNamesFit(m_path);
        if (!logFits) LeaveLogForm(m_path);
        // A connection is used by one thread at a time (a long work opens its
        // own): sqlite3 need not lock it at every call.
        const int rc =
            sqlite3_open_v2(QFile::encodeName(m_path).constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            *err = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("无法打开数据库");
            close();
            return false;
        }
        int read = readSchema();
        // A file in a folder that cannot be written has no log beside it: it is read as it is.
        if (IsUnwritable(read)) {
            if (sqlite3* as = ReadUnwritable(m_path)) {
                sqlite3_close_v2(m_db);
                m_db = as;
                read = readSchema();
            }
        }
        if (read != SQLITE_OK) {
            *err = QStringLiteral("不是有效的数据库文件：%1").arg(errorText());
            close();
            return false;
        }
        // Commits go to the log beside the file and are synced there at every
        // commit; a file system that cannot keep the log keeps its journal.
        if (logFits) sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            *err = errorText();
            close();
            return false;
        }
        // A page cache of up to 64 MiB (the engine's own default is 2 MiB):
        // the indexes a set's look-ups walk stay in memory once read, so a
        // large set answers one goods or bill about as fast as a small one.
        sqlite3_exec(m_db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
        RegisterSqliteFunctions(m_db);
        return true;
    }

    // Sets the handle up and reads its schema; the engine's code of that read.
    int readSchema()
    {
        sqlite3_extended_result_codes(m_db, 1);
        // Another program on the file (a second copy, a backup, a report
        // reader) holding its lock is waited for a few seconds, no longer.
        sqlite3_busy_timeout(m_db, FileBusyWaitMs);
        sqlite3_progress_handler(m_db, 2000, &SqliteEngine::progress, this);
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(m_db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) rc = SQLITE_OK;
            else if (rc == SQLITE_DONE) rc = SQLITE_ERROR;
        }
        sqlite3_finalize(st);
        return rc;
    }

    static int progress(void* self)
    {
        auto* e = static_cast<SqliteEngine*>(self);
        return e->m_timeoutMs > 0 && e->m_deadline.isValid() && e->m_deadline.elapsed() > e->m_timeoutMs;
    }

    QString errorText() const
    {
        const int code = sqlite3_errcode(m_db);
        if ((code & 0xff) == SQLITE_INTERRUPT) return QStringLiteral("查询超时");
        if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) return FileBusyText();
        return QString::fromUtf8(sqlite3_errmsg(m_db));
    }

    // A copy written over the live database must have its page size: the
    // engine copies pages into a logged database only of the same size.
    QString fitPageSize(const QString& copyFile)
    {
        const int live = pageSize(m_db);
        sqlite3* h = nullptr;
        QString reason;
        if (sqlite3_open_v2(QFile::encodeName(copyFile).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            reason = QString::fromUtf8(sqlite3_errmsg(h));
        } else if (live > 0 && pageSize(h) != live) {
            // The page size changes only by a rewrite outside the log form.
            const QByteArray sql = "PRAGMA journal_mode=DELETE; PRAGMA page_size=" + QByteArray::number(live) + "; VACUUM";
            if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                reason = QString::fromUtf8(sqlite3_errmsg(h));
        }
        sqlite3_close_v2(h);
        return reason;
    }

    static int pageSize(sqlite3* h)
    {
        sqlite3_stmt* st = nullptr;
        int size = 0;
        if (sqlite3_prepare_v2(h, "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            size = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return size;
    }

    // Binds one value; a text is bound in place from its UTF-8 copy in
    // texts, which outlives the statement's run (runPrepared).
    static void bind(sqlite3_stmt* st, int i, const QVariant& v, std::vector<QByteArray>& texts)
    {
        // A variant made of a type without a value (QVariant(QMetaType(...)),
        // the form of a Null date or number) or a null pointer is Null; the
        // usual forms are then read in place.
        if (v.isNull()) {
            sqlite3_bind_null(st, i);
            return;
        }
        switch (v.typeId()) {
        case QMetaType::QString:
            bindText(st, i, *static_cast<const QString*>(v.constData()), texts);
            break;
        case QMetaType::Double:
            sqlite3_bind_double(st, i, *static_cast<const double*>(v.constData()));
            break;
        case QMetaType::Int:
            sqlite3_bind_int64(st, i, *static_cast<const int*>(v.constData()));
            break;
        case QMetaType::LongLong:
            sqlite3_bind_int64(st, i, *static_cast<const qlonglong*>(v.constData()));
            break;
        case QMetaType::Bool:
            sqlite3_bind_int(st, i, v.toBool() ? 1 : 0);
            break;
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Long:
        case QMetaType::ULong:
            sqlite3_bind_int64(st, i, v.toLongLong());
            break;
        case QMetaType::Float:
            sqlite3_bind_double(st, i, v.toDouble());
            break;
        case QMetaType::QDateTime:
            bindText(st, i, StoredDateText(*static_cast<const QDateTime*>(v.constData())), texts);
            break;
        case QMetaType::QDate:
            bindText(st, i, StoredDateText(QDateTime(v.toDate(), QTime(0, 0))), texts);
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            bindText(st, i, v.toString(), texts);
        }
    }

    static void bindText(sqlite3_stmt* st, int i, const QString& s, std::vector<QByteArray>& texts)
    {
        if (s.isEmpty()) {
            sqlite3_bind_text(st, i, "", 0, SQLITE_STATIC);
            return;
        }
        texts.push_back(s.toUtf8());
        const QByteArray& u = texts.back();
        sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_STATIC);
    }

    // Binds params (when given: one for every marker, so no earlier value is
    // left) and steps the statement through; the statement is reset
    // afterwards, so a kept one holds no lock between runs.
    bool runPrepared(Prepared& p, const QVariantList& params, Result* out, QString* err)
    {
        if (!params.isEmpty()) {
            const int wanted = sqlite3_bind_parameter_count(p.st);
            if (wanted != params.size()) {
                *err = QStringLiteral("参数个数不符：语句需要 %1 个，给了 %2 个").arg(wanted).arg(params.size());
                return false;
            }
            // The texts bound in place live here until the statement is reset
            // and its bindings cleared.
            std::vector<QByteArray> texts;
            texts.reserve(size_t(params.size()));
            for (int i = 0; i < params.size(); ++i) bind(p.st, i + 1, params[i], texts);
            const bool ok = step(p, out, err);
            sqlite3_reset(p.st);
            if (!texts.empty()) sqlite3_clear_bindings(p.st);
            return ok;
        }
        if (sqlite3_bind_parameter_count(p.st) > 0)
            sqlite3_clear_bindings(p.st); // markers without values are Null, as in a fresh statement
        const bool ok = step(p, out, err);
        sqlite3_reset(p.st);
        return ok;
    }

    // The result columns of a statement: names, declared types, base table and column.
    static void readColumns(Prepared& p)
    {
        const int n = sqlite3_column_count(p.st);
        p.columns.clear();
        p.columns.reserve(n);
        for (int i = 0; i < n; ++i) {
            Column c;
            c.name = QString::fromUtf8(sqlite3_column_name(p.st, i));
            const char* decl = sqlite3_column_decltype(p.st, i);
            c.type = decl ? typeOfDecl(QString::fromUtf8(decl)) : 0;
            const char* table = sqlite3_column_table_name(p.st, i);
            const char* origin = sqlite3_column_origin_name(p.st, i);
            if (table && origin) {
                c.table = quoteIdent(QString::fromUtf8(table));
                c.column = quoteIdent(QString::fromUtf8(origin));
            }
            p.columns << c;
        }
    }

    // A value of the current row in the form of its column's declared type
    // (NormalizeValue's forms, made straight from the stored value); type 0
    // (an expression column) gives the value as stored.
    static QVariant readValue(sqlite3_stmt* st, int i, int type)
    {
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: {
            const qlonglong x = sqlite3_column_int64(st, i);
            switch (type) {
            case adSmallInt:
            case adInteger:
                if (x >= INT_MIN && x <= INT_MAX) return int(x);
                return x;
            case adBoolean: return x != 0;
            case adSingle:
            case adDouble:
            case adNumeric:
            case adCurrency:
            case adDecimal: return double(x);
            case adVarWChar:
            case adLongVarWChar: return QString::number(x);
            default: return x;
            }
        }
        case SQLITE_FLOAT: {
            const double x = sqlite3_column_double(st, i);
            switch (type) {
            case adBoolean: return x != 0;
            case adVarWChar:
            case adLongVarWChar: return QString::number(x, 'g', 17);
            default: return x;
            }
        }
        case SQLITE_TEXT: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            const int size = sqlite3_column_bytes(st, i);
            if (type == adBoolean) return textTruth(QString::fromUtf8(text, size));
            return QString::fromUtf8(text, size);
        }
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
        default: return {};
        }
    }

    bool step(Prepared& p, Result* out, QString* err)
    {
        sqlite3_stmt* st = p.st;
        int rc = sqlite3_step(st);
        // sqlite3 prepares a statement again when the schema changed since
        // (only ever in its first step); its columns may have changed with it.
        const int prepared = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (prepared != p.prepared) {
            readColumns(p);
            p.prepared = prepared;
        }
        const QList<Column>& cols = p.columns;
        const int n = int(cols.size());
        QList<QVariantList> rows;
        for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
            QVariantList& row = rows.emplaceBack();
            row.reserve(n);
            for (int i = 0; i < n; ++i) row.append(readValue(st, i, cols[i].type));
        }
        if (rc != SQLITE_DONE) {
            *err = errorText();
            return false;
        }
        if (!sqlite3_stmt_readonly(st)) out->affected = sqlite3_changes64(m_db);
        if (n == 0) return true;

        // An expression column is typed from its values.
        out->columns = cols;
        for (int i = 0; i < n; ++i) {
            if (cols[i].type != 0) continue;
            bool anyInt = false, anyFloat = false, anyText = false, anyBlob = false, allDates = true, big = false;
            for (const QVariantList& r : std::as_const(rows)) {
                const QVariant& v = r[i];
                if (v.isNull()) continue;
                switch (v.typeId()) {
                case QMetaType::LongLong: {
                    anyInt = true;
                    const qlonglong x = v.toLongLong();
                    if (x < INT_MIN || x > INT_MAX) big = true;
                    break;
                }
                case QMetaType::Double: anyFloat = true; break;
                case QMetaType::QString:
                    anyText = true;
                    if (allDates && !isStoredDateText(v.toString())) allDates = false;
                    break;
                default: anyBlob = true;
                }
            }
            int type;
            if (anyBlob) type = adBinary;
            else if (anyText) type = (allDates && !anyInt && !anyFloat) ? adDate : adVarWChar;
            else if (anyFloat) type = adDouble;
            else if (anyInt) type = big ? adBigInt : adInteger;
            else type = adVarWChar;
            out->columns[i].type = type;
            if (isDateKind(type)) continue; // made dates when first read
            for (QVariantList& r : rows) r[i] = NormalizeValue(type, r[i]);
        }
        out->rows = std::move(rows);
        out->hasRows = true;
        return true;
    }

    // Whether only blanks and statement ends are left of a text.
    static bool onlyBlanks(const char* p, const char* end)
    {
        for (; p < end; ++p)
            if (*p != ';' && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') return false;
        return true;
    }

    sqlite3* m_db = nullptr;
    QString m_path;
    LruCache<QString, Prepared> m_statements{kStatementsKept}; // by statement text
    sqlite3* m_statementsOf = nullptr;                          // the handle they were prepared on
    QElapsedTimer m_deadline;
    qint64 m_timeoutMs = 0;
};

} // namespace

std::unique_ptr<Engine> MakeSqliteEngine()
{
    return std::make_unique<SqliteEngine>();
}

int SqliteStatementsKept()
{
    return statementsKept.load();
}

} // namespace db::detail

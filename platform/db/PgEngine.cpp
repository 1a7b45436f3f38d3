// Kind 1: a PostgreSQL server through libpq.
#include "platform/db/Engine.h"
#include "platform/db/LruCache.h"
#include "platform/db/PgInstall.h"
#include "platform/db/PgLibrary.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>
#include <charconv>
#include <cmath>

namespace db::detail {

namespace {

// Type OIDs of the built-in types we read.
enum : Oid {
    oidBool = 16, oidBytea = 17, oidName = 19, oidInt8 = 20, oidInt2 = 21, oidInt4 = 23, oidText = 25, oidOid = 26,
    oidFloat4 = 700, oidFloat8 = 701, oidUnknown = 705, oidMoney = 790, oidBpchar = 1042, oidVarchar = 1043,
    oidDate = 1082, oidTime = 1083, oidTimestamp = 1114, oidTimestamptz = 1184, oidNumeric = 1700,
};

struct TableInfo {
    QString quotedName; // "schema"."table"
    QHash<int, QPair<QString, Oid>> columns; // attnum -> (name, declared type)
};

struct PgResult {
    PGresult* r = nullptr;
    explicit PgResult(PGresult* p = nullptr) : r(p) {}
    ~PgResult() { if (r) PQclear(r); }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    PgResult(PgResult&& o) noexcept : r(o.r) { o.r = nullptr; }
    PgResult& operator=(PgResult&& o) noexcept { std::swap(r, o.r); return *this; }
    bool ok() const
    {
        const auto s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_EMPTY_QUERY;
    }
};

QString resultError(PGconn* c, PGresult* r)
{
    QString m;
    // The same reason as the file engine gives.
    if (r && qstrcmp(PQresultErrorField(r, PG_DIAG_SQLSTATE), "22012") == 0) return DivisionByZeroText();
    // A kept statement whose tables another session changed (a transaction
    // kept whole runs it without a guard): the next try prepares it again.
    if (r && qstrcmp(PQresultErrorField(r, PG_DIAG_SQLSTATE), "0A000") == 0
        && QByteArray(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)).contains("cached plan"))
        return QStringLiteral("数据库的表结构刚被其他用户修改，请再试一次");
    if (r) {
        const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
        if (primary) m = QString::fromUtf8(primary);
        else m = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    }
    if (m.isEmpty()) m = QString::fromUtf8(PQerrorMessage(c)).trimmed();
    if (m.isEmpty()) m = QStringLiteral("数据库操作失败");
    return m;
}

QDateTime parseTimestamp(const QString& s, bool withZone)
{
    // "yyyy-MM-dd HH:mm:ss[.ffffff][+hh[:mm]]"
    if (s.size() < 10) return {};
    const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) return {};
    if (s.size() < 19) return QDateTime(d, QTime(0, 0));
    QTime t = QTime::fromString(s.mid(11, 8), QStringLiteral("HH:mm:ss"));
    int i = 19;
    int ms = 0;
    if (i < s.size() && s[i] == u'.') {
        int j = i + 1;
        QString frac;
        while (j < s.size() && s[j].isDigit()) frac += s[j++];
        ms = qRound((QStringLiteral("0.") + frac).toDouble() * 1000);
        i = j;
    }
    QDateTime r(d, t.addMSecs(ms));
    if (ms >= 1000 || t.addMSecs(ms) < t) r = QDateTime(d, t).addMSecs(ms);
    if (withZone && i < s.size()) {
        const int sign = s[i] == u'-' ? -1 : 1;
        const QString z = s.mid(i + 1);
        const int hh = z.left(2).toInt();
        const int mm = z.size() >= 5 ? z.mid(3, 2).toInt() : 0;
        QDateTime utc(r.date(), r.time(), Qt::UTC);
        utc = utc.addSecs(-sign * (hh * 3600 + mm * 60));
        return utc.toLocalTime();
    }
    return r;
}

QByteArray hexDecode(const char* s, int len)
{
    if (len >= 2 && s[0] == '\\' && s[1] == 'x') return QByteArray::fromHex(QByteArray(s + 2, len - 2));
    return QByteArray(s, len);
}

} // namespace

int ServerWhole(const char* s, int len)
{
    int v = 0;
    const auto [end, ec] = std::from_chars(s, s + len, v);
    if (ec == std::errc() && end == s + len) return v;
    return QByteArray(s, len).toInt();
}

qint64 ServerBig(const char* s, int len)
{
    qint64 v = 0;
    const auto [end, ec] = std::from_chars(s, s + len, v);
    if (ec == std::errc() && end == s + len) return v;
    return QByteArray(s, len).toLongLong();
}

namespace {

// Whether s is [-]digits[.digits][e(+|-)digits], the form the server writes
// finite numbers in.
bool plainNumberForm(const char* s, int len)
{
    int i = 0;
    if (i < len && s[i] == '-') ++i;
    auto digits = [&] {
        const int from = i;
        while (i < len && s[i] >= '0' && s[i] <= '9') ++i;
        return i > from;
    };
    if (!digits()) return false;
    if (i < len && s[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < len && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < len && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == len;
}

} // namespace

double ServerNumber(const char* s, int len)
{
    // Both readings round to the nearest double; the one without the copy is
    // taken where the two cannot differ otherwise: a normal number in the
    // plain form (zero, underflow, overflow and the named values are left to
    // the general reader, which has its own rules for them).
    if (plainNumberForm(s, len)) {
        double v = 0;
        const auto [end, ec] = std::from_chars(s, s + len, v);
        if (ec == std::errc() && end == s + len && std::isnormal(v)) return v;
        if (len == 1 && s[0] == '0') return 0.0;
    }
    return QByteArray(s, len).toDouble();
}

namespace {

class PgEngine final : public Engine {
public:
    ~PgEngine() override { close(); }
    int kind() const override { return 1; }

    bool open(const Settings& s, QString* err) override
    {
        close();
        if (!LoadPgLibrary(err)) return false;
        QString host = s.source.trimmed(), port;
        const qsizetype sep = host.lastIndexOf(QRegularExpression(QStringLiteral("[:,]")));
        if (sep > 0) {
            port = host.mid(sep + 1).trimmed();
            host = host.left(sep).trimmed();
        }
        if (host.isEmpty()) host = QStringLiteral("localhost");
        QString db = s.dbName.trimmed();
        for (QChar& c : db)
            if (c.unicode() < 128) c = c.toLower();
        if (db.isEmpty()) db = QStringLiteral("postgres");
        // Keep-alives and a limit on unacknowledged data let a broken network
        // show as a lost session within seconds instead of the system's minutes.
        QList<QByteArray> keys{"host", "dbname", "connect_timeout", "application_name", "client_encoding",
                               "keepalives", "keepalives_idle", "keepalives_interval", "keepalives_count",
                               "tcp_user_timeout"};
        QList<QByteArray> vals{host.toUtf8(), db.toUtf8(), "10", "velbo", "UTF8", "1", "30", "10", "3", "30000"};
        if (!port.isEmpty()) { keys << "port"; vals << port.toUtf8(); }
        if (!s.user.isEmpty()) { keys << "user"; vals << s.user.toUtf8(); }
        if (!s.password.isEmpty()) { keys << "password"; vals << s.password.toUtf8(); }
        std::vector<const char*> k, v;
        for (int i = 0; i < keys.size(); ++i) {
            k.push_back(keys[i].constData());
            v.push_back(vals[i].constData());
        }
        k.push_back(nullptr);
        v.push_back(nullptr);
        m_server = s.source.trimmed();
        m_conn = PQconnectdbParams(k.data(), v.data(), 0);
        if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
            *err = m_conn ? QString::fromUtf8(PQerrorMessage(m_conn)).trimmed() : QStringLiteral("无法连接数据库服务器");
            close();
            return false;
        }
        PQsetNoticeProcessor(m_conn, [](void*, const char*) {}, nullptr);
        QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        if (zone.isEmpty()) zone = QStringLiteral("UTC");
        const QString setup = QStringLiteral(
            "SET datestyle = 'ISO, YMD'; SET standard_conforming_strings = on; SET extra_float_digits = 1; "
            "SET client_min_messages = warning; SET intervalstyle = postgres; SET statement_timeout = %1")
            .arg(qint64(ConnectionTimeoutSec) * 1000);
        if (!command(setup, err)) { close(); return false; }
        QString ignore;
        QString zoneSql = QStringLiteral("SET TimeZone = '%1'").arg(QString(zone).replace(u'\'', QStringLiteral("''")));
        if (!command(zoneSql, &ignore)) {
            const int off = QDateTime::currentDateTime().offsetFromUtc();
            zoneSql = QStringLiteral("SET TIME ZONE INTERVAL '%1%2:%3' HOUR TO MINUTE")
                          .arg(off < 0 ? u'-' : u'+').arg(qAbs(off) / 3600, 2, 10, QChar(u'0')).arg(qAbs(off) % 3600 / 60, 2, 10, QChar(u'0'));
            command(zoneSql, &ignore);
        }
        m_setup = setup + QStringLiteral("; ") + zoneSql;
        m_timeout = ConnectionTimeoutSec;
        if (!s.maintenance && !ensureFunctions(err)) { close(); return false; }
        if (!loadTypeOids(err)) { close(); return false; }
        m_lost = false;
        m_transactionLost = false;
        NoteLink(false, m_server);
        return true;
    }

    void close() override
    {
        if (m_conn) {
            PQfinish(m_conn);
            m_conn = nullptr;
        }
        m_tables.clear();
        forgetPrepared();
        m_timeout = -1;
        m_lost = false;
        m_transactionLost = false;
    }

    // Open until closed: a lost session is opened again by the next statement.
    bool isOpen() const override { return m_conn != nullptr; }
    bool inTransaction() const override
    {
        if (!m_conn) return false;
        const auto s = PQtransactionStatus(m_conn);
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
    }
    QString marker(int n) const override { return QStringLiteral("$%1").arg(n); }
    bool lost() const override { return m_lost; }

    bool run(const QString& sql, const QVariantList& params, int timeoutSec, Result* out, QString* err) override
    {
        *out = Result();
        if (!ready(sql, params, timeoutSec, err)) return false;
        // The counters an insert gives values to catch up in the same round trip.
        bool unknown = false;
        const QList<QByteArray> catchUp = counterCalls(sql, &unknown);
        if (params.isEmpty() && endsTransaction(sql)) ++m_transactionNo;
        PgResult r = params.isEmpty() ? execPlain(sql, catchUp) : execBound(sql, params, catchUp);
        if (!r.ok()) {
            // The table may have been made again elsewhere: its counters are read anew.
            if (!catchUp.isEmpty()) m_counters.clear();
            *err = resultError(m_conn, r.r);
            sessionGone(err);
            return false;
        }
        if (!finish(r, sql, params.isEmpty(), out, err)) return false;
        // A table the text made itself was not there to be asked before.
        return !unknown || catchUpCounters(sql, err);
    }

    // A text that may begin or end a transaction, or roll back to a savepoint.
    static bool endsTransaction(const QString& sql)
    {
        for (const char* w : {"COMMIT", "ROLLBACK", "BEGIN", "ABORT", "START"})
            if (sql.contains(QLatin1String(w), Qt::CaseInsensitive)) return true;
        return false;
    }

    // Without parameters: the simple protocol (the text may hold several
    // statements), the statements of extra after it.
    PgResult execPlain(const QString& sql, const QList<QByteArray>& extra)
    {
        if (extra.isEmpty()) return PgResult(PQexec(m_conn, sql.toUtf8().constData()));
        QByteArray text = sql.toUtf8();
        for (const QByteArray& e : extra) text += "\n;" + e;
        std::vector<PgResult> all = sendPlain(text);
        return pick(all, int(all.size()) - int(extra.size()) - 1);
    }

    // The results of the statements of text, sent in the simple protocol;
    // none when it could not be sent.
    std::vector<PgResult> sendPlain(const QByteArray& text)
    {
        std::vector<PgResult> all;
        if (PQsendQuery(m_conn, text.constData()))
            while (PGresult* p = PQgetResult(m_conn)) all.emplace_back(p);
        return all;
    }

    // The first failure among the results, else the one at main.
    static PgResult pick(std::vector<PgResult>& all, int main)
    {
        for (PgResult& each : all)
            if (!each.ok()) return std::move(each);
        if (main < 0 || main >= int(all.size())) return PgResult();
        return std::move(all[main]);
    }

    // Inside a transaction the savepoint, the statement and its release go
    // in one round trip; only a failure takes a second one, to roll back to
    // the savepoint.
    bool tryRun(const QString& sql, const QVariantList& params, int timeoutSec, Result* out, QString* err) override
    {
        if (!m_conn || PQtransactionStatus(m_conn) != PQTRANS_INTRANS) return run(sql, params, timeoutSec, out, err);
        *out = Result();
        if (!ready(sql, params, timeoutSec, err)) return false;
        PgResult r;
        if (params.isEmpty()) {
            if (endsTransaction(sql)) ++m_transactionNo;
            // Simple protocol: the text may hold several statements.
            std::vector<PgResult> all = sendPlain("SAVEPOINT vb_try;\n" + sql.toUtf8() + "\n;RELEASE SAVEPOINT vb_try");
            r = pick(all, all.size() >= 3 ? int(all.size()) - 2 : -1);
        } else {
            const Bound b = bind(params);
            const QString key = keyOf(sql, b);
            // A write is kept prepared as execBound keeps it (a write's rows
            // follow the columns it names, so it needs no guard): prepared in
            // the round trip of its first run, then run by name. While older
            // statements wait to be let go it runs unnamed.
            const Prepared* kept = isRead(sql) ? nullptr : m_prepared.find(key);
            const bool prepare = !kept && !isRead(sql) && m_prepared.size() < m_prepared.bound() && !m_deallocateAll &&
                                 m_deallocate.isEmpty();
            const QByteArray name = kept ? kept->name : prepare ? "vbs" + QByteArray::number(++m_statementNo) : QByteArray();
            const int sent = prepare ? 4 : 3;
            std::vector<PgResult> all;
            if (PQenterPipelineMode(m_conn)) {
                PQsendQueryParams(m_conn, "SAVEPOINT vb_try", 0, nullptr, nullptr, nullptr, nullptr, 0);
                if (prepare) PQsendPrepare(m_conn, name.constData(), sql.toUtf8().constData(), b.count(), b.types.data());
                if (!name.isEmpty())
                    PQsendQueryPrepared(m_conn, name.constData(), b.count(), b.values.data(), b.lengths.data(),
                                        b.formats.data(), 0);
                else
                    b.send(m_conn, sql.toUtf8());
                PQsendQueryParams(m_conn, "RELEASE SAVEPOINT vb_try", 0, nullptr, nullptr, nullptr, nullptr, 0);
                all = pipelineResults(sent);
            }
            // A statement prepared stays prepared whatever its run gave (the
            // session keeps it through a rollback).
            if (prepare && int(all.size()) >= 2 && all[1].ok())
                m_prepared.insert(key, Prepared{name, false, 0});
            // A kept statement the server no longer has is prepared again next time.
            if (kept && int(all.size()) == sent && !all[1].ok() && planChanged(all[1].r)) {
                if (!missing(all[1].r)) m_deallocate << name;
                m_prepared.remove(key);
            }
            r = pick(all, int(all.size()) == sent ? sent - 2 : -1);
        }
        if (!r.ok()) {
            *err = resultError(m_conn, r.r);
            if (sessionGone(err)) return false;
            QString ignore;
            if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
                ++m_transactionNo;
                command(QStringLiteral("ROLLBACK TO SAVEPOINT vb_try; RELEASE SAVEPOINT vb_try"), &ignore);
            }
            if (m_timeoutInTransaction) m_timeout = -1; // SET is undone with it
            return false;
        }
        return finish(r, sql, params.isEmpty(), out, err) && catchUpCounters(sql, err);
    }

    void setWhole(bool whole) override { m_whole = whole; }

    bool control(const QString& sql, QString* err) override
    {
        if (!m_conn) {
            *err = QStringLiteral("连接未打开");
            return false;
        }
        const QString verb = sql.trimmed().toUpper();
        const bool begins = verb == QLatin1String("BEGIN");
        const bool ends = verb == QLatin1String("COMMIT") || verb == QLatin1String("ROLLBACK");
        // What a transaction holds may be let go here (a rollback to a
        // savepoint lets go of what was taken after it).
        if (!verb.startsWith(QLatin1String("SAVEPOINT")) && !verb.startsWith(QLatin1String("RELEASE"))) ++m_transactionNo;
        if (m_transactionLost && !begins) {
            // The lost transaction's work is gone: rolling it back is done,
            // committing it fails, its savepoints are refused.
            if (!ends) {
                *err = transactionLostText();
                return false;
            }
            m_transactionLost = false;
            m_inTransaction = false;
            if (verb == QLatin1String("ROLLBACK")) return true;
            *err = transactionLostText();
            return false;
        }
        m_transactionLost = false;
        // Work that starts outside a transaction may go to a new session.
        if (!m_inTransaction && !revive(err)) return false;
        if (sql.contains(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) && m_timeoutInTransaction)
            m_timeout = -1; // SET is undone with it
        bool ok;
        if (verb == QLatin1String("COMMIT") && PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
            // The server would take the commit of a failed transaction for a rollback.
            QString ignore;
            command(QStringLiteral("ROLLBACK"), &ignore);
            *err = QStringLiteral("事务中有语句失败，事务未能提交，其中的修改已撤销");
            ok = false;
        } else {
            ok = command(sql, err);
        }
        if (ok) noteLink(false);
        m_inTransaction = PQtransactionStatus(m_conn) == PQTRANS_INTRANS || PQtransactionStatus(m_conn) == PQTRANS_INERROR;
        if (ends) m_transactionLost = false;
        if (!m_inTransaction) m_timeoutInTransaction = false;
        return ok;
    }

    // Statements that must not be wrapped.
    bool command(const QString& sql, QString* err)
    {
        PgResult r(PQexec(m_conn, sql.toUtf8().constData()));
        if (!r.ok()) {
            *err = resultError(m_conn, r.r);
            sessionGone(err);
            return false;
        }
        return true;
    }

private:
    // The reason a statement failed on a session that has gone away.
    static QString lostText(const QString& detail)
    {
        const QString first = detail.section(u'\n', 0, 0).trimmed();
        return first.isEmpty() ? QStringLiteral("与数据库服务器的连接已断开")
                               : QStringLiteral("与数据库服务器的连接已断开：") + first;
    }

    static QString transactionLostText() { return QStringLiteral("与数据库服务器的连接已断开，进行中的事务已撤销"); }

    void noteLink(bool lost)
    {
        if (lost == m_lost) return;
        m_lost = lost;
        NoteLink(lost, m_server);
    }

    // After a failed call: when the session went with it, the reason says so
    // and the loss is noted. true when the session is gone.
    bool sessionGone(QString* err)
    {
        if (PQstatus(m_conn) == CONNECTION_OK) return false;
        if (m_inTransaction) m_transactionLost = true;
        if (!err->startsWith(QStringLiteral("与数据库服务器的连接已断开"))) *err = lostText(*err);
        noteLink(true);
        return true;
    }

    // Before a call: a session the server or the network ended is opened
    // again, but not in the middle of a transaction, whose work is gone with
    // the session and must not go on outside it. false with the reason when
    // no new session could be opened, or when a transaction was lost.
    bool revive(QString* err)
    {
        // A session ended while it was idle (a restore, "kill", a server
        // that went away) shows as lost once its pending input is read;
        // nothing was sent on it, so the call can go to a new session.
        if (PQstatus(m_conn) == CONNECTION_OK && PQtransactionStatus(m_conn) == PQTRANS_IDLE) {
            // The farewell message first, then the end of the stream.
            for (int i = 0; i < 2 && PQstatus(m_conn) == CONNECTION_OK; ++i)
                if (!PQconsumeInput(m_conn)) break;
        }
        if (PQstatus(m_conn) == CONNECTION_OK) return true;
        const bool hadTransaction = m_inTransaction;
        if (hadTransaction) m_transactionLost = true;
        PQreset(m_conn);
        m_timeout = -1;
        m_tables.clear();
        forgetPrepared();
        m_inTransaction = false;
        if (PQstatus(m_conn) != CONNECTION_OK) {
            *err = lostText(QString::fromUtf8(PQerrorMessage(m_conn)));
            noteLink(true);
            return false;
        }
        QString ignore;
        if (command(m_setup, &ignore)) m_timeout = ConnectionTimeoutSec;
        if (hadTransaction) {
            *err = transactionLostText();
            noteLink(true);
            return false;
        }
        noteLink(false);
        return true;
    }

    // Parameters in the form the server takes them: text, with the type of
    // the program's value (none for text, which takes the column's).
    struct Bound {
        std::vector<Oid> types;
        std::vector<QByteArray> store;
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
        int count() const { return int(types.size()); }
        bool send(PGconn* c, const QByteArray& text) const
        {
            return PQsendQueryParams(c, text.constData(), count(), types.data(), values.data(), lengths.data(), formats.data(), 0);
        }
        // The statement sent whole, not prepared, and its result.
        PgResult exec(PGconn* c, const QByteArray& text) const
        {
            return PgResult(PQexecParams(c, text.constData(), count(), types.data(), values.data(), lengths.data(), formats.data(), 0));
        }
    };

    static Bound bind(const QVariantList& params)
    {
        Bound b;
        const int n = int(params.size());
        b.types.assign(n, 0);
        b.store.resize(n);
        b.values.assign(n, nullptr);
        b.lengths.assign(n, 0);
        b.formats.assign(n, 0);
        for (int i = 0; i < n; ++i) {
            const QVariant& v = params[i];
            if (!v.isValid() || v.isNull()) continue;
            switch (v.typeId()) {
            case QMetaType::Bool: b.types[i] = oidInt2; b.store[i] = v.toBool() ? "1" : "0"; break;
            case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
            case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
            case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
                b.types[i] = oidInt8; b.store[i] = QByteArray::number(v.toLongLong()); break;
            case QMetaType::Double: case QMetaType::Float:
                b.types[i] = oidFloat8;
                b.store[i] = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest).toLatin1();
                break;
            case QMetaType::QDateTime: b.types[i] = oidTimestamp; b.store[i] = StoredDateText(v.toDateTime()).toLatin1(); break;
            case QMetaType::QDate: b.types[i] = oidTimestamp; b.store[i] = StoredDateText(QDateTime(v.toDate(), QTime(0, 0))).toLatin1(); break;
            case QMetaType::QByteArray: b.types[i] = oidBytea; b.store[i] = "\\x" + v.toByteArray().toHex(); break;
            default: b.types[i] = 0; b.store[i] = v.toString().toUtf8();
            }
            b.values[i] = b.store[i].constData();
            b.lengths[i] = int(b.store[i].size());
        }
        return b;
    }

    // Checks before a statement, and the time-out it is to run under.
    bool ready(const QString& sql, const QVariantList& params, int timeoutSec, QString* err)
    {
        if (!m_conn) {
            *err = QStringLiteral("连接未打开");
            return false;
        }
        if (!RefuseNul(sql, params, err)) return false;
        // Nothing of a transaction that went with its session goes in on a
        // new session, not even through a record set, until it is ended.
        if (m_transactionLost) {
            *err = transactionLostText();
            return false;
        }
        if (!revive(err)) return false;
        // The session keeps the connection's time-out; another one is set
        // only for the statement that asks for it.
        const int want = timeoutSec < 0 ? ConnectionTimeoutSec : timeoutSec;
        if (want != m_timeout) {
            QString e;
            if (command(QStringLiteral("SET statement_timeout = %1").arg(qint64(qMax(want, 0)) * 1000), &e)) {
                m_timeout = want;
                if (PQtransactionStatus(m_conn) != PQTRANS_IDLE) m_timeoutInTransaction = true;
            } else if (PQstatus(m_conn) != CONNECTION_OK) {
                *err = e;
                return false;
            }
        }
        return true;
    }

    // What a statement that went through leaves behind.
    bool finish(const PgResult& r, const QString& sql, bool plain, Result* out, QString* err)
    {
        noteLink(false);
        const QByteArray tag = PQcmdStatus(r.r);
        if (tag.startsWith("CREATE") || tag.startsWith("ALTER") || tag.startsWith("DROP")
            || (plain && sql.contains(u';') && changesSchema(sql)))
            schemaChanged();
        const char* affected = PQcmdTuples(r.r);
        if (affected && *affected) out->affected = QByteArray(affected).toLongLong();
        if (PQresultStatus(r.r) == PGRES_TUPLES_OK) return readResult(r.r, out, err);
        return true;
    }

    // A counter column given its value by an insert moves its sequence on
    // to the highest value, so that the next generated one follows it.
    bool catchUpCounters(const QString& sql, QString* err)
    {
        const QList<QByteArray> calls = counterCalls(sql);
        if (calls.isEmpty()) return true;
        return command(QString::fromUtf8(calls.join("; ")), err);
    }

    // The statements that move on the counters the inserts of sql give
    // values to; *unknown tells of a table that is not there (yet).
    QList<QByteArray> counterCalls(const QString& sql, bool* unknown = nullptr)
    {
        QList<QByteArray> calls;
        if (unknown) *unknown = false;
        if (!mayInsert(sql)) return calls;
        // A text's targets are read once (the record sets' writes come again and again).
        const QList<InsertTarget>* kept = m_insertTargets.find(sql);
        if (!kept) kept = &m_insertTargets.insert(sql, insertTargets(sql));
        const QList<InsertTarget> targets = *kept;
        for (const InsertTarget& t : targets) {
            const CounterColumns* cc = counterColumns(t.table);
            if (!cc) {
                if (unknown) *unknown = true;
                continue;
            }
            for (const QString& col : cc->columns)
                if (t.allColumns || t.columns.contains(col))
                    calls << "SELECT vb_counter_catch_up('" + QString(t.table).replace(u'\'', QStringLiteral("''")).toUtf8()
                                 + "'::regclass, '" + QString(col).replace(u'\'', QStringLiteral("''")).toUtf8() + "')";
        }
        return calls;
    }

    struct InsertTarget {
        QString table;      // as written, a name without quotes folded to lower case
        QStringList columns; // the names given, as the server stores them
        bool allColumns = false; // no list: every column
    };

    // Reads a name (quoted or not, dotted) at i; empty when there is none.
    static QString readName(const QString& s, qsizetype& i, bool keepQuotes)
    {
        QString out;
        for (;;) {
            if (i < s.size() && s[i] == u'"') {
                qsizetype j = i + 1;
                QString part;
                while (j < s.size()) {
                    if (s[j] == u'"') {
                        if (j + 1 < s.size() && s[j + 1] == u'"') {
                            part += u'"';
                            j += 2;
                            continue;
                        }
                        break;
                    }
                    part += s[j++];
                }
                if (j >= s.size()) return {};
                out += keepQuotes ? s.mid(i, j + 1 - i) : part;
                i = j + 1;
            } else {
                const qsizetype b = i;
                while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == u'_' || s[i] == u'$')) ++i;
                if (i == b) return {};
                QString part = s.mid(b, i - b);
                for (QChar& c : part)
                    if (c.unicode() < 128) c = c.toLower();
                out += part;
            }
            if (i < s.size() && s[i] == u'.') {
                out += u'.';
                ++i;
                continue;
            }
            return out;
        }
    }

    static void skipBlanks(const QString& s, qsizetype& i)
    {
        while (i < s.size() && s[i].isSpace()) ++i;
    }

    static bool word(const QString& s, qsizetype& i, QLatin1String w)
    {
        if (s.size() - i < w.size() || QStringView(s).mid(i, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
        if (i + w.size() < s.size() && (s[i + w.size()].isLetterOrNumber() || s[i + w.size()] == u'_')) return false;
        i += w.size();
        return true;
    }

    // Whether a statement text may hold an insert: one that begins with
    // insert, or several statements.
    static bool mayInsert(const QString& sql)
    {
        if (sql.contains(u';')) return true;
        qsizetype at = 0;
        skipBlanks(sql, at);
        return sql.size() - at >= 6 && QStringView(sql).mid(at, 6).compare(QLatin1String("insert"), Qt::CaseInsensitive) == 0;
    }

    // The tables and columns the inserts of a statement text write.
    static QList<InsertTarget> insertTargets(const QString& sql)
    {
        QList<InsertTarget> out;
        if (!mayInsert(sql)) return out;
        for (qsizetype start = 0; start < sql.size();) {
            qsizetype end = sql.indexOf(u';', start);
            if (end < 0) end = sql.size();
            qsizetype i = start;
            skipBlanks(sql, i);
            InsertTarget t;
            if (word(sql, i, QLatin1String("insert")) && (skipBlanks(sql, i), word(sql, i, QLatin1String("into")))) {
                skipBlanks(sql, i);
                t.table = readName(sql, i, true);
                skipBlanks(sql, i);
                if (!t.table.isEmpty()) {
                    if (i < end && sql[i] == u'(' && !(skipBlanks(sql, ++i), word(sql, i, QLatin1String("select")))) {
                        for (;;) {
                            skipBlanks(sql, i);
                            const QString col = readName(sql, i, false);
                            if (col.isEmpty()) break;
                            t.columns << col.section(u'.', -1);
                            skipBlanks(sql, i);
                            if (i < end && sql[i] == u',') {
                                ++i;
                                continue;
                            }
                            break;
                        }
                    } else if (!word(sql, i, QLatin1String("default"))) {
                        t.allColumns = true; // VALUES or a query for every column
                    }
                    out << t;
                }
            }
            start = end + 1;
        }
        return out;
    }

    struct CounterColumns {
        QString table;       // its oid
        QStringList columns; // the counter columns
    };

    // The counter columns of a table, read once (again after a schema
    // change); null when there is no such table or it cannot be asked.
    const CounterColumns* counterColumns(const QString& table)
    {
        auto it = m_counters.constFind(table);
        if (it != m_counters.constEnd()) return &*it;
        if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) return nullptr;
        const QByteArray name = table.toUtf8();
        const char* values[1] = {name.constData()};
        PgResult r(PQexecParams(m_conn,
                                "SELECT c.oid, a.attname FROM pg_class c LEFT JOIN pg_attribute a ON a.attrelid = c.oid "
                                "AND a.attnum > 0 AND NOT a.attisdropped "
                                "AND pg_get_serial_sequence(c.oid::regclass::text, a.attname) IS NOT NULL "
                                "WHERE c.oid = to_regclass($1)",
                                1, nullptr, values, nullptr, nullptr, 0));
        if (!r.ok() || PQntuples(r.r) == 0) return nullptr;
        CounterColumns cc;
        cc.table = QString::fromLatin1(PQgetvalue(r.r, 0, 0));
        for (int row = 0; row < PQntuples(r.r); ++row)
            if (!PQgetisnull(r.r, row, 1)) cc.columns << QString::fromUtf8(PQgetvalue(r.r, row, 1));
        return &*m_counters.insert(table, cc);
    }

    static bool changesSchema(const QString& sql)
    {
        for (const char* w : {"CREATE ", "ALTER ", "DROP "})
            if (sql.contains(QLatin1String(w), Qt::CaseInsensitive)) return true;
        return false;
    }

    // The tables' columns may have changed: what was read or prepared of
    // them is forgotten (the prepared statements go with the next statement
    // that is prepared).
    void schemaChanged()
    {
        m_tables.clear();
        m_counters.clear();
        if (m_prepared.size() > 0) m_deallocateAll = true;
        m_prepared.clear();
    }

    void forgetPrepared()
    {
        m_counters.clear();
        m_prepared.clear();
        m_deallocate.clear();
        m_deallocateAll = false;
    }

    // The results of the statements sent in pipeline mode, one each, up to
    // the sync; leaves pipeline mode.
    std::vector<PgResult> pipelineResults(int statements)
    {
        std::vector<PgResult> all;
        if (!PQpipelineSync(m_conn)) {
            PQexitPipelineMode(m_conn);
            return all;
        }
        int ends = 0;
        for (;;) {
            PGresult* p = PQgetResult(m_conn);
            if (!p) {
                // The end of one statement's results; a broken session gives no more.
                if (PQstatus(m_conn) != CONNECTION_OK || ++ends > statements + 1) break;
                continue;
            }
            if (PQresultStatus(p) == PGRES_PIPELINE_SYNC) {
                PQclear(p);
                break;
            }
            all.emplace_back(p);
        }
        if (!PQexitPipelineMode(m_conn) && PQstatus(m_conn) == CONNECTION_OK) {
            // Results that were not told apart: read up to the sync, so
            // that the session takes statements again.
            for (int guard = 0; guard < 4 * statements + 8; ++guard) {
                PGresult* p = PQgetResult(m_conn);
                const bool sync = p && PQresultStatus(p) == PGRES_PIPELINE_SYNC;
                if (p) PQclear(p);
                if (sync) break;
            }
            PQexitPipelineMode(m_conn);
        }
        return all;
    }

    // A statement with parameters: prepared on the server the first time
    // (in the same round trip as its first run), then run by name.
    // The kept statements' key: the text and the parameters' types.
    static QString keyOf(const QString& sql, const Bound& b)
    {
        QString key;
        key.reserve(sql.size() + 1 + b.count() * 11);
        key += sql;
        key += QChar(0);
        // The type numbers written in place: a bill's line binds some
        // ninety values, each a text made and dropped otherwise.
        char digits[16];
        for (Oid t : b.types) {
            const auto end = std::to_chars(digits, digits + sizeof digits, t).ptr;
            key += QLatin1StringView(digits, end - digits);
            key += u',';
        }
        return key;
    }

    PgResult execBound(const QString& sql, const QVariantList& params, const QList<QByteArray>& extra)
    {
        const Bound b = bind(params);
        const QString key = keyOf(sql, b);
        // An aborted transaction takes nothing but its end: the statement
        // only fetches the reason.
        if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) return b.exec(m_conn, sql.toUtf8());
        if (PQtransactionStatus(m_conn) == PQTRANS_IDLE) ++m_transactionNo;
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (const Prepared* kept = m_prepared.find(key)) {
                // A read kept from before may find its tables changed by
                // another session, so that its rows would change their type,
                // which the server refuses for a kept statement; inside a
                // transaction that refusal would fail the transaction. So
                // there its first run goes under a savepoint (in the same
                // round trip). Once it has run, the transaction holds its
                // tables: no other session changes their columns before the
                // transaction ends, and it runs plainly by name.
                // A transaction kept whole takes no guard: the failure fails it.
                const bool guarded =
                    kept->read && extra.isEmpty() && !m_whole && PQtransactionStatus(m_conn) == PQTRANS_INTRANS;
                if (guarded && kept->heldIn != m_transactionNo) {
                    const QByteArray name = kept->name;
                    PgResult r = runUnderSavepoint(name, b);
                    if (r.ok()) {
                        if (Prepared* now = m_prepared.find(key)) now->heldIn = m_transactionNo;
                        return r;
                    }
                    if (!planChanged(r.r) || PQtransactionStatus(m_conn) != PQTRANS_INERROR) return r;
                    // Back to the savepoint; prepared again inside the
                    // transaction, which then holds the tables.
                    QString ignore;
                    if (!command(QStringLiteral("ROLLBACK TO SAVEPOINT vb_kept; RELEASE SAVEPOINT vb_kept"), &ignore))
                        return r;
                    if (!missing(r.r)) m_deallocate << name;
                    m_prepared.remove(key);
                    return prepareAndRun(key, sql, b, extra);
                }
                PgResult r;
                if (extra.isEmpty()) {
                    r = PgResult(PQexecPrepared(m_conn, kept->name.constData(), b.count(), b.values.data(),
                                                b.lengths.data(), b.formats.data(), 0));
                } else if (PQenterPipelineMode(m_conn)) {
                    PQsendQueryPrepared(m_conn, kept->name.constData(), b.count(), b.values.data(), b.lengths.data(),
                                        b.formats.data(), 0);
                    sendAll(extra);
                    std::vector<PgResult> all = pipelineResults(1 + int(extra.size()));
                    r = pick(all, 0);
                }
                // The tables changed under the statement (elsewhere): it is
                // prepared again and run once more where nothing was lost.
                if (!r.ok() && attempt == 0 && planChanged(r.r)) {
                    if (!missing(r.r)) m_deallocate << kept->name;
                    m_prepared.remove(key);
                    if (PQtransactionStatus(m_conn) == PQTRANS_IDLE) continue;
                }
                return r;
            }
            return prepareAndRun(key, sql, b, extra);
        }
        return PgResult();
    }

    // The kept statement run under the savepoint vb_kept, released after it
    // in the same round trip; on failure the transaction is left failed
    // inside the savepoint.
    PgResult runUnderSavepoint(const QByteArray& name, const Bound& b)
    {
        if (!PQenterPipelineMode(m_conn)) return PgResult();
        PQsendQueryParams(m_conn, "SAVEPOINT vb_kept", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQsendQueryPrepared(m_conn, name.constData(), b.count(), b.values.data(), b.lengths.data(), b.formats.data(), 0);
        PQsendQueryParams(m_conn, "RELEASE SAVEPOINT vb_kept", 0, nullptr, nullptr, nullptr, nullptr, 0);
        std::vector<PgResult> all = pipelineResults(3);
        return pick(all, all.size() == 3 ? 1 : -1);
    }

    // Whether a statement is no write, so that the rows it gives may follow
    // its tables' columns (a write returns the columns it names).
    static bool isRead(const QString& sql)
    {
        qsizetype i = 0;
        skipBlanks(sql, i);
        for (const char* w : {"insert", "update", "delete"})
            if (word(sql, i, QLatin1String(w))) return false;
        return true;
    }

    void sendAll(const QList<QByteArray>& statements)
    {
        for (const QByteArray& each : statements)
            PQsendQueryParams(m_conn, each.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    }

    static bool missing(PGresult* r)
    {
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        return state && qstrcmp(state, "26000") == 0;
    }

    static bool planChanged(PGresult* r)
    {
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
        return (state && qstrcmp(state, "0A000") == 0 && primary && QByteArray(primary).contains("cached plan"))
               || (state && qstrcmp(state, "26000") == 0); // the statement is not there any more
    }

    PgResult prepareAndRun(const QString& key, const QString& sql, const Bound& b, const QList<QByteArray>& extra)
    {
        // The least recently used statement makes room; it is deallocated
        // in the same round trip.
        while (m_prepared.size() >= m_prepared.bound()) m_deallocate << m_prepared.takeLeastRecent().name;
        const QByteArray name = "vbs" + QByteArray::number(++m_statementNo);
        const QByteArray text = sql.toUtf8();
        if (!PQenterPipelineMode(m_conn)) return b.exec(m_conn, text);
        QList<QByteArray> deallocations;
        if (m_deallocateAll) deallocations << "DEALLOCATE ALL";
        else
            for (const QByteArray& g : std::as_const(m_deallocate)) deallocations << "DEALLOCATE " + g;
        sendAll(deallocations);
        const int sent = int(deallocations.size());
        PQsendPrepare(m_conn, name.constData(), text.constData(), b.count(), b.types.data());
        PQsendQueryPrepared(m_conn, name.constData(), b.count(), b.values.data(), b.lengths.data(), b.formats.data(), 0);
        sendAll(extra);
        std::vector<PgResult> results = pipelineResults(sent + 2 + int(extra.size()));
        if (int(results.size()) != sent + 2 + int(extra.size())) return pick(results, -1);
        // Tried once: a statement that cannot be deallocated is not there.
        m_deallocate.clear();
        m_deallocateAll = false;
        for (int i = 0; i < sent; ++i)
            if (!results[i].ok()) return std::move(results[i]);
        if (!results[sent].ok()) return std::move(results[sent]); // not prepared: the reason
        // Prepared inside a transaction: the transaction holds its tables.
        m_prepared.insert(key, Prepared{name, isRead(sql),
                                        PQtransactionStatus(m_conn) == PQTRANS_INTRANS ? m_transactionNo : 0});
        for (int i = sent + 2; i < int(results.size()); ++i)
            if (!results[i].ok()) return std::move(results[i]);
        return std::move(results[sent + 1]);
    }

    bool ensureFunctions(QString* err)
    {
        PgResult r(PQexec(m_conn, "SELECT prosrc FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                  "WHERE p.proname = 'vb_functions_version' AND n.nspname = current_schema()"));
        if (r.ok() && PQntuples(r.r) == 1 && QByteArray(PQgetvalue(r.r, 0, 0)).trimmed() == PgFunctionsVersionBody())
            return true;
        QString e;
        if (!command(QStringLiteral("BEGIN"), &e)) { *err = e; return false; }
        if (!command(QStringLiteral("SELECT pg_advisory_xact_lock(770516)"), &e) || !command(PgInstallScript(), &e)) {
            QString ignore;
            command(QStringLiteral("ROLLBACK"), &ignore);
            *err = QStringLiteral("无法在数据库中安装函数：%1").arg(e);
            return false;
        }
        if (!command(QStringLiteral("COMMIT"), &e)) { *err = e; return false; }
        return true;
    }

    bool loadTypeOids(QString* err)
    {
        PgResult r(PQexec(m_conn, "SELECT t.typname, t.oid FROM pg_type t "
                                  "WHERE t.typname IN ('citext', 'vb_memo', 'vb_bit')"));
        if (!r.ok()) {
            *err = resultError(m_conn, r.r);
            return false;
        }
        for (int i = 0; i < PQntuples(r.r); ++i) {
            const QByteArray name = PQgetvalue(r.r, i, 0);
            const Oid oid = Oid(QByteArray(PQgetvalue(r.r, i, 1)).toUInt());
            if (name == "citext") m_citext = oid;
            else if (name == "vb_memo") m_memo = oid;
            else if (name == "vb_bit") m_bit = oid;
        }
        return true;
    }

    const TableInfo* tableInfo(Oid table, int attnum)
    {
        auto it = m_tables.find(table);
        if (it != m_tables.end() && it->columns.contains(attnum)) return &*it;
        const QByteArray q = "SELECT n.nspname, c.relname, a.attnum, a.attname, a.atttypid FROM pg_class c "
                             "JOIN pg_namespace n ON n.oid = c.relnamespace "
                             "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                             "WHERE c.oid = " + QByteArray::number(table);
        PgResult r(PQexec(m_conn, q.constData()));
        if (!r.ok() || PQntuples(r.r) == 0) return nullptr;
        TableInfo info;
        info.quotedName = quoteIdent(QString::fromUtf8(PQgetvalue(r.r, 0, 0))) + u'.'
                          + quoteIdent(QString::fromUtf8(PQgetvalue(r.r, 0, 1)));
        for (int i = 0; i < PQntuples(r.r); ++i)
            info.columns.insert(QByteArray(PQgetvalue(r.r, i, 2)).toInt(),
                                {QString::fromUtf8(PQgetvalue(r.r, i, 3)), Oid(QByteArray(PQgetvalue(r.r, i, 4)).toUInt())});
        it = m_tables.insert(table, info);
        return &*it;
    }

    // The forms a column's texts are read into.
    enum class Read : quint8 { Text, Truth, Whole, WholeTruth, Big, Number, StoredDate, ZonedTime, TimeOfDay, Binary };

    // The form of a column of result type t and field type code.
    static Read readOf(Oid t, int code)
    {
        switch (t) {
        case oidBool: return Read::Truth;
        case oidInt2: case oidInt4: case oidOid: return code == adBoolean ? Read::WholeTruth : Read::Whole;
        case oidInt8: return Read::Big;
        case oidFloat4: case oidFloat8: case oidNumeric: return Read::Number;
        case oidDate: case oidTimestamp: return Read::StoredDate;
        case oidTimestamptz: return Read::ZonedTime;
        case oidTime: return Read::TimeOfDay;
        case oidBytea: return Read::Binary;
        default: return Read::Text;
        }
    }

    int typeCode(Oid t) const
    {
        if (t == m_citext && t) return adVarWChar;
        if (t == m_memo && t) return adLongVarWChar;
        if (t == m_bit && t) return adBoolean;
        switch (t) {
        case oidBool: return adBoolean;
        case oidInt2: return adSmallInt;
        case oidInt4: case oidOid: return adInteger;
        case oidInt8: return adBigInt;
        case oidFloat4: return adSingle;
        case oidFloat8: return adDouble;
        case oidNumeric: return adNumeric;
        case oidMoney: return adCurrency;
        case oidDate: return adDBDate;
        case oidTime: return adDBTime;
        case oidTimestamp: case oidTimestamptz: return adDBTimeStamp;
        case oidBytea: return adBinary;
        default: return adVarWChar;
        }
    }

    bool readResult(PGresult* r, Result* out, QString* err)
    {
        (void)err;
        const int n = PQnfields(r);
        std::vector<Oid> oids(n);
        std::vector<Oid> declared(n);
        for (int i = 0; i < n; ++i) {
            Column c;
            c.name = QString::fromUtf8(PQfname(r, i));
            oids[i] = PQftype(r, i);
            declared[i] = oids[i];
            const Oid table = PQftable(r, i);
            const int col = PQftablecol(r, i);
            if (table != InvalidOid && col > 0) {
                if (const TableInfo* ti = tableInfo(table, col)) {
                    const auto cinfo = ti->columns.value(col);
                    c.table = ti->quotedName;
                    c.column = quoteIdent(cinfo.first);
                    declared[i] = cinfo.second;
                }
            }
            c.type = typeCode(declared[i]);
            c.caseless = (oids[i] == m_citext && m_citext) || declared[i] == m_memo;
            out->columns << c;
        }
        // How each column's texts become values, decided once for the column.
        std::vector<Read> read(size_t(n), Read::Text);
        for (int i = 0; i < n; ++i) read[size_t(i)] = readOf(oids[size_t(i)], out->columns[i].type);
        const int rows = PQntuples(r);
        out->rows.reserve(rows);
        for (int row = 0; row < rows; ++row) {
            QVariantList values(n); // Null until read
            QVariant* v = values.data();
            for (int i = 0; i < n; ++i) {
                if (PQgetisnull(r, row, i)) continue;
                const char* s = PQgetvalue(r, row, i);
                const int len = PQgetlength(r, row, i);
                switch (read[size_t(i)]) {
                case Read::Truth: v[i] = QVariant(s[0] == 't'); break;
                case Read::Whole: v[i] = QVariant(ServerWhole(s, len)); break;
                case Read::WholeTruth: v[i] = QVariant(ServerWhole(s, len) != 0); break;
                case Read::Big: v[i] = QVariant(qlonglong(ServerBig(s, len))); break;
                case Read::Number: v[i] = QVariant(ServerNumber(s, len)); break;
                case Read::StoredDate: v[i] = QVariant(QString::fromLatin1(s, len)); break; // made a date when first read
                case Read::ZonedTime: v[i] = QVariant(parseTimestamp(QString::fromLatin1(s, len), true)); break;
                case Read::TimeOfDay: {
                    const QTime t = QTime::fromString(QString::fromLatin1(s, len).left(8), QStringLiteral("HH:mm:ss"));
                    v[i] = QVariant(QDateTime(QDate(1899, 12, 30), t));
                    break;
                }
                case Read::Binary: v[i] = QVariant(hexDecode(s, len)); break;
                case Read::Text: v[i] = QVariant(QString::fromUtf8(s, len)); break;
                }
            }
            out->rows.push_back(std::move(values));
        }
        out->hasRows = true;
        return true;
    }

    PGconn* m_conn = nullptr;
    QString m_server;             // host[:port], for the link watcher
    bool m_lost = false;          // the session is gone and not yet opened again
    bool m_transactionLost = false; // a transaction went with its session and is not yet ended
    QString m_setup;              // the session settings, again after a reconnect
    bool m_inTransaction = false; // as last seen by a transaction command
    bool m_whole = false;         // the connection's transaction is kept whole: no guards of kept statements
    int m_timeout = -1;           // the session's statement time-out; -1 unknown
    bool m_timeoutInTransaction = false; // set inside the open transaction (a rollback undoes it)
    // Statements prepared on the server, by text and parameter types, the
    // most recently used first; deallocations that are still to be sent.
    static constexpr int PreparedLimit = 256;
    struct Prepared {
        QByteArray name;
        bool read = false; // not a write: its rows follow the tables' columns
        qint64 heldIn = 0;  // the transaction (m_transactionNo) it last ran in whole, holding its tables
    };
    LruCache<QString, Prepared> m_prepared{PreparedLimit};
    LruCache<QString, QList<InsertTarget>> m_insertTargets{PreparedLimit}; // by statement text
    QList<QByteArray> m_deallocate;
    bool m_deallocateAll = false;
    qint64 m_statementNo = 0;
    qint64 m_transactionNo = 1;   // counts the transactions begun or ended (and rollbacks to savepoints)
    Oid m_citext = 0, m_memo = 0, m_bit = 0;
    QHash<Oid, TableInfo> m_tables;
    QHash<QString, CounterColumns> m_counters; // by the name an insert gives
};

} // namespace

std::unique_ptr<Engine> MakePgEngine()
{
    return std::make_unique<PgEngine>();
}

} // namespace db::detail

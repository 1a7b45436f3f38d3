// Kind 1: a PostgreSQL server through libpq.
#include "platform/db/Engine.h"
#include "platform/db/PgInstall.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>
#include <libpq-fe.h>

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

class PgEngine final : public Engine {
public:
    ~PgEngine() override { close(); }
    int kind() const override { return 1; }

    bool open(const Settings& s, QString* err) override
    {
        close();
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
            "SET client_min_messages = warning; SET intervalstyle = postgres");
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
        if (timeoutSec != m_timeout) {
            QString e;
            if (command(QStringLiteral("SET statement_timeout = %1").arg(qint64(qMax(timeoutSec, 0)) * 1000), &e))
                m_timeout = timeoutSec;
            else if (PQstatus(m_conn) != CONNECTION_OK) {
                *err = e;
                return false;
            }
        }
        // In a transaction a failed statement must not end the transaction, as
        // with the other engine: each statement runs under a savepoint.
        const bool guard = PQtransactionStatus(m_conn) == PQTRANS_INTRANS;
        if (guard && !command(QStringLiteral("SAVEPOINT vb_stmt"), err)) return false;

        PgResult r = exec(sql, params);
        if (!r.ok()) {
            *err = resultError(m_conn, r.r);
            if (sessionGone(err)) return false;
            if (guard) {
                QString e;
                command(QStringLiteral("ROLLBACK TO SAVEPOINT vb_stmt; RELEASE SAVEPOINT vb_stmt"), &e);
            }
            return false;
        }
        if (guard) {
            QString e;
            command(QStringLiteral("RELEASE SAVEPOINT vb_stmt"), &e);
        }
        noteLink(false);
        const QByteArray tag = PQcmdStatus(r.r);
        if (tag.startsWith("CREATE") || tag.startsWith("ALTER") || tag.startsWith("DROP")) m_tables.clear();
        const char* affected = PQcmdTuples(r.r);
        if (affected && *affected) out->affected = QByteArray(affected).toLongLong();
        if (PQresultStatus(r.r) == PGRES_TUPLES_OK) {
            if (!readResult(r.r, out, err)) return false;
        }
        return true;
    }

    bool control(const QString& sql, QString* err) override
    {
        if (!m_conn) {
            *err = QStringLiteral("连接未打开");
            return false;
        }
        const QString verb = sql.trimmed().toUpper();
        const bool begins = verb == QLatin1String("BEGIN");
        const bool ends = verb == QLatin1String("COMMIT") || verb == QLatin1String("ROLLBACK");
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
        if (sql.contains(QLatin1String("ROLLBACK"), Qt::CaseInsensitive)) m_timeout = -1; // SET is undone with it
        const bool ok = command(sql, err);
        if (ok) noteLink(false);
        m_inTransaction = PQtransactionStatus(m_conn) == PQTRANS_INTRANS || PQtransactionStatus(m_conn) == PQTRANS_INERROR;
        if (ends) m_transactionLost = false;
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
        m_inTransaction = false;
        if (PQstatus(m_conn) != CONNECTION_OK) {
            *err = lostText(QString::fromUtf8(PQerrorMessage(m_conn)));
            noteLink(true);
            return false;
        }
        QString ignore;
        command(m_setup, &ignore);
        if (hadTransaction) {
            *err = transactionLostText();
            noteLink(true);
            return false;
        }
        noteLink(false);
        return true;
    }

    PgResult exec(const QString& sql, const QVariantList& params)
    {
        const QByteArray text = sql.toUtf8();
        // PQexecParams runs one statement; without parameters PQexec allows several.
        if (params.isEmpty()) return PgResult(PQexec(m_conn, text.constData()));
        std::vector<Oid> types(params.size());
        std::vector<QByteArray> store(params.size());
        std::vector<const char*> values(params.size());
        std::vector<int> lengths(params.size()), formats(params.size(), 0);
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& v = params[i];
            if (!v.isValid() || v.isNull()) {
                types[i] = 0;
                values[i] = nullptr;
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Bool: types[i] = oidInt2; store[i] = v.toBool() ? "1" : "0"; break;
            case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
            case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
            case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
                types[i] = oidInt8; store[i] = QByteArray::number(v.toLongLong()); break;
            case QMetaType::Double: case QMetaType::Float:
                types[i] = oidFloat8;
                store[i] = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest).toLatin1();
                break;
            case QMetaType::QDateTime: types[i] = oidTimestamp; store[i] = StoredDateText(v.toDateTime()).toLatin1(); break;
            case QMetaType::QDate: types[i] = oidTimestamp; store[i] = StoredDateText(QDateTime(v.toDate(), QTime(0, 0))).toLatin1(); break;
            case QMetaType::QByteArray: types[i] = oidBytea; store[i] = "\\x" + v.toByteArray().toHex(); break;
            default: types[i] = 0; store[i] = v.toString().toUtf8();
            }
            values[i] = store[i].constData();
            lengths[i] = int(store[i].size());
        }
        return PgResult(PQexecParams(m_conn, text.constData(), int(params.size()), types.data(), values.data(),
                                     lengths.data(), formats.data(), 0));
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
        const int rows = PQntuples(r);
        out->rows.reserve(rows);
        for (int row = 0; row < rows; ++row) {
            QVariantList values;
            values.reserve(n);
            for (int i = 0; i < n; ++i) {
                if (PQgetisnull(r, row, i)) {
                    values << QVariant();
                    continue;
                }
                const char* s = PQgetvalue(r, row, i);
                const int len = PQgetlength(r, row, i);
                const int code = out->columns[i].type;
                switch (oids[i]) {
                case oidBool: values << QVariant(s[0] == 't'); continue;
                case oidInt2: case oidInt4: case oidOid:
                    if (code == adBoolean) values << QVariant(QByteArray(s, len).toInt() != 0);
                    else values << QVariant(QByteArray(s, len).toInt());
                    continue;
                case oidInt8: values << QVariant(QByteArray(s, len).toLongLong()); continue;
                case oidFloat4: case oidFloat8: case oidNumeric: values << QVariant(QByteArray(s, len).toDouble()); continue;
                case oidDate: case oidTimestamp: values << QVariant(parseTimestamp(QString::fromLatin1(s, len), false)); continue;
                case oidTimestamptz: values << QVariant(parseTimestamp(QString::fromLatin1(s, len), true)); continue;
                case oidTime: {
                    const QTime t = QTime::fromString(QString::fromLatin1(s, len).left(8), QStringLiteral("HH:mm:ss"));
                    values << QVariant(QDateTime(QDate(1899, 12, 30), t));
                    continue;
                }
                case oidBytea: values << QVariant(hexDecode(s, len)); continue;
                default: values << QVariant(QString::fromUtf8(s, len));
                }
            }
            out->rows << values;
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
    int m_timeout = -1;
    Oid m_citext = 0, m_memo = 0, m_bit = 0;
    QHash<Oid, TableInfo> m_tables;
};

} // namespace

std::unique_ptr<Engine> MakePgEngine()
{
    return std::make_unique<PgEngine>();
}

} // namespace db::detail

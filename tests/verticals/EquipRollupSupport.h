#pragma once
// The account sets of the roll-up tests: one of each kind made from the
// shipped template (the server one only when VELBO_TEST_PG is set), rows
// read back as text, statements that fail the test when refused.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "../platform/db/DbFixture.h"
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace rolluptest {

inline bool NoServer(int kind) { return kind == db::KindServer && !dbtest::TestServer().ok; }

// The rows of a query: cells joined by "|", rows by ";"; dates as
// yyyy-MM-dd (with HH:mm when not midnight), numbers in their general text.
inline QString RowsText(db::Connection& c, const QString& sql)
{
    db::RecordsetPtr rs = c.OpenRecordset(sql);
    if (!rs)
        return QStringLiteral("<error: %1>").arg(c.LastError());
    QStringList out;
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QVariant v = rs->Value(i);
            const int type = rs->FieldType(i);
            if (!v.isValid() || v.isNull())
                cells << QString();
            else if (v.metaType().id() == QMetaType::QDateTime) {
                const QDateTime at = v.toDateTime();
                cells << at.toString(at.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm"));
            } else if (type == db::adDouble || type == db::adSingle || type == db::adNumeric || type == db::adDecimal
                       || type == db::adCurrency || v.metaType().id() == QMetaType::Double)
                cells << rt::NumText(rt::Val(v.toString()));
            else
                cells << v.toString();
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

inline bool Exec(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    if (c.Execute(sql, params))
        return true;
    QTest::qFail(qPrintable(c.LastError() + QStringLiteral(" in ") + sql), __FILE__, __LINE__);
    return false;
}

// One set of each kind, made once per test program and dropped at its end.
class Sets {
public:
    ~Sets() { Drop(); }
    db::Connection* Get(int kind)
    {
        if (!m_sets.contains(kind)) {
            auto c = std::make_shared<db::Connection>();
            const QString name = QStringLiteral("vbt_rollup%1").arg(QRandomGenerator::global()->generate(), 0, 16);
            const QString source = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq");
            QString why;
            if (kind == db::KindFile) {
                c->SetKind(db::KindFile);
                const QString file = m_dir.filePath(name + QStringLiteral(".sys"));
                why = c->CreateDatabase(file, source);
                c->SetSource(file);
            } else {
                dbtest::SetServer(*c, dbtest::TestServer());
                why = c->CreateDatabase(name, source);
                c->SetDBName(name);
                m_created << name;
            }
            if (!why.isEmpty()) {
                QTest::qFail(qPrintable(why), __FILE__, __LINE__);
                return nullptr;
            }
            if (!c->Open()) {
                QTest::qFail(qPrintable(c->LastError()), __FILE__, __LINE__);
                return nullptr;
            }
            m_sets[kind] = c;
        }
        return m_sets[kind].get();
    }
    void Drop()
    {
        m_sets.clear();
        if (!m_created.isEmpty() && dbtest::TestServer().ok) {
            db::Connection admin;
            dbtest::SetServer(admin, dbtest::TestServer());
            for (const QString& n : std::as_const(m_created))
                admin.DropDatabase(n);
        }
        m_created.clear();
    }

private:
    QTemporaryDir m_dir;
    QStringList m_created;
    QMap<int, std::shared_ptr<db::Connection>> m_sets;
};

} // namespace rolluptest

/*
 * Gives each test one open account set per kind, kept across test methods, so rows one test leaves
 * are still there for the next. HOTEL_SET, placed first in a data-driven test, skips or leaves the
 * test when no set can be had, and text() then reads single values through the connection.
 */
#pragma once
// Shared steps of the hospitality tests: one account set of each kind made
// from the shipped template for the whole test case, and small queries.
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include <QMap>
#include <QRandomGenerator>
#include <QTest>
#include <memory>

namespace hoteltest {

inline bool noServer(int kind) { return kind == db::KindServer && !dbtest::TestServer().ok; }

class Sets {
public:
    // The set of that kind, made on first use; null after a recorded failure.
    db::Connection* get(int kind)
    {
        if (auto it = m_sets.find(kind); it != m_sets.end())
            return it->get();
        auto c = std::make_shared<db::Connection>();
        // Hexadecimal random suffix, so 255 gives vbt_hotff; runs sharing a server are unlikely to
        // collide.
        const QString name = QStringLiteral("vbt_hot%1").arg(QRandomGenerator::global()->generate(), 0, 16);
        const QString source = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq");
        QString why;
        if (kind == db::KindFile) {
            c->SetKind(db::KindFile);
            const QString file = m_scratch.file(name + QStringLiteral(".sys"));
            why = c->CreateDatabase(file, source);
            c->SetSource(file);
        } else {
            dbtest::SetServer(*c, dbtest::TestServer());
            why = c->CreateDatabase(name, source);
            // Handed over before the error check, so a failed creation is covered too.
            m_scratch.own(name);
            c->SetDBName(name);
        }
        if (!why.isEmpty()) {
            // qFail only records the failure, so the return is still needed. Nothing was stored,
            // and the next call tries again under a new name.
            QTest::qFail(qPrintable(why), __FILE__, __LINE__);
            return nullptr;
        }
        if (!c->Open()) {
            QTest::qFail(qPrintable(c->LastError()), __FILE__, __LINE__);
            return nullptr;
        }
        m_sets.insert(kind, c);
        return c.get();
    }
    // Pointers from get() must not be used after this.
    void close() { m_sets.clear(); }

private:
    // Declared before m_sets, so it is destroyed after the connections are released.
    dbtest::Scratch m_scratch;
    QMap<int, std::shared_ptr<db::Connection>> m_sets;
};

inline QString text(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    const db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs || rs->Eof())
        return QStringLiteral("<none>");
    return rs->Text(rs->FieldName(0));
}

} // namespace hoteltest

#define HOTEL_SET(var)                                  \
    QFETCH(int, kind);                                  \
    if (hoteltest::noServer(kind))                      \
        QSKIP("VELBO_TEST_PG is not set");              \
    db::Connection* var = m_sets.get(kind);             \
    if (!var)                                           \
        return

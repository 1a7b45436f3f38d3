#pragma once
// An account set made from the shipped template, as the open set (gDbAdo()),
// on SQLite or on the PostgreSQL of VELBO_TEST_PG, with a few goods of the
// test's own.
#include "DemoYearSupport.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include <QHash>
#include <QRandomGenerator>
#include <QTest>

namespace mtltest {

inline QString TemplateDir() { return qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq"); }

inline bool SkipKind(int kind) { return kind == db::KindServer && !dbtest::TestServer().ok; }

// Makes the set (without the template's demo year, DemoYearSupport.h) and
// runs the statements on it; false (with a warning) when
// any step fails. With reuse, the rows of one test function that only read
// share the set made for its first row of that kind.
inline bool OpenSet(dbtest::Scratch& scratch, int kind, const QStringList& statements, bool reuse = false)
{
    auto c = std::make_unique<db::Connection>();
    c->SetKind(kind);
    static QHash<QString, QString> made; // test function and kind -> file or database
    const QString key = QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('/') + QString::number(kind);
    if (reuse && made.contains(key)) {
        if (kind == db::KindFile) {
            c->SetSource(made.value(key));
        } else {
            dbtest::SetServer(*c, dbtest::TestServer());
            c->SetDBName(made.value(key));
        }
        if (!c->Open())
            return false;
        gDbAdoRef() = std::move(c);
        return true;
    }
    const QString name = QStringLiteral("vbt_mtl_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
    if (kind == db::KindFile) {
        const QString file = scratch.file(name + QStringLiteral(".sys"));
        const QString why = c->CreateDatabase(file, TemplateDir());
        if (!why.isEmpty()) {
            qWarning() << why;
            return false;
        }
        c->SetSource(file);
        made.insert(key, file);
    } else {
        dbtest::SetServer(*c, dbtest::TestServer());
        const QString why = c->CreateDatabase(name, TemplateDir());
        if (!why.isEmpty()) {
            qWarning() << why;
            return false;
        }
        scratch.own(name);
        c->SetDBName(name);
        made.insert(key, name);
    }
    if (!c->Open() || !demoyear::TakeOut(*c)) {
        qWarning() << c->LastError();
        return false;
    }
    for (const QString& sql : statements)
        if (!c->Execute(sql)) {
            qWarning() << c->LastError() << sql;
            return false;
        }
    gDbAdoRef() = std::move(c);
    return true;
}

} // namespace mtltest

#define OPEN_SET(scratch, kind, ...)                                    \
    do {                                                                \
        if (mtltest::SkipKind(kind))                                    \
            QSKIP("VELBO_TEST_PG is not set");                          \
        QVERIFY(mtltest::OpenSet(scratch, kind, QStringList(__VA_ARGS__))); \
    } while (false)

// As OPEN_SET, for test functions whose rows only read the set.
#define OPEN_SHARED_SET(scratch, kind, ...)                                   \
    do {                                                                      \
        if (mtltest::SkipKind(kind))                                          \
            QSKIP("VELBO_TEST_PG is not set");                                \
        QVERIFY(mtltest::OpenSet(scratch, kind, QStringList(__VA_ARGS__), true)); \
    } while (false)

#pragma once
// A fresh account set of either kind, made the open set, for the tests of
// the generated bills, the print data and the member totals; and the small
// reads those tests make.
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"

#include <QRandomGenerator>
#include <QTest>
#include <memory>

namespace fotest {

inline bool NoServer(int kind) { return kind == db::KindServer && !dbtest::TestServer().ok; }

// A new set of the kind from the shipped source, made the open set; null
// (the test failed) when it cannot be made.
inline db::Connection* OpenSet(dbtest::Scratch& scratch, int kind)
{
    CurrentSession().Reset();
    auto c = std::make_unique<db::Connection>();
    const QString name = QStringLiteral("vbt_fo%1").arg(QRandomGenerator::global()->generate(), 0, 16);
    const QString source = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq");
    QString why;
    if (kind == db::KindFile) {
        c->SetKind(db::KindFile);
        const QString file = scratch.file(name + QStringLiteral(".sys"));
        why = c->CreateDatabase(file, source);
        c->SetSource(file);
    } else {
        dbtest::SetServer(*c, dbtest::TestServer());
        why = c->CreateDatabase(name, source);
        scratch.own(name);
        c->SetDBName(name);
    }
    if (!why.isEmpty()) {
        QTest::qFail(qPrintable(why), __FILE__, __LINE__);
        return nullptr;
    }
    if (!c->Open()) {
        QTest::qFail(qPrintable(c->LastError()), __FILE__, __LINE__);
        return nullptr;
    }
    gDbAdoRef() = std::move(c);
    return gDbAdo();
}

// The first column of the first row as a number (-99999 when there is none).
inline double Scalar(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs || rs->Eof())
        return -99999;
    return rt::Val(rs->Text(rs->FieldName(0)));
}

inline QString Text(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs || rs->Eof())
        return QStringLiteral("<none>");
    return rs->Text(rs->FieldName(0));
}

// The table with these columns when the set has none of that name; the
// columns a table of that name lacks are added.
inline bool EnsureTable(db::Connection& c, const QString& table, const QStringList& columns)
{
    if (!c.TableExists(table))
        return c.Execute(QStringLiteral("Create Table ") + table + QStringLiteral(" (") + columns.join(u',') +
                         QStringLiteral(")"));
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
    if (!rs)
        return false;
    for (const QString& col : columns)
        if (!rs->HasField(col.section(u' ', 0, 0)) &&
            !c.Execute(QStringLiteral("Alter Table ") + table + QStringLiteral(" Add ") + col))
            return false;
    return true;
}

// Makes every statement of that kind (INSERT, UPDATE or DELETE) on the table
// fail, to see a step fail inside an operation.
inline bool FailOn(db::Connection& c, const QString& table, const QString& event)
{
    const QString name = QStringLiteral("fail_") + table + QStringLiteral("_") + event;
    if (c.Kind() == db::KindFile)
        return c.Execute(QStringLiteral("Create Trigger ") + name + QStringLiteral(" Before ") + event +
                         QStringLiteral(" On ") + table + QStringLiteral(" Begin Select Raise(Abort, 'injected failure'); End"));
    return c.Execute(QStringLiteral("Create Or Replace Function ") + name +
                     QStringLiteral("() Returns trigger As $$ Begin Raise Exception 'injected failure'; End $$ Language plpgsql")) &&
           c.Execute(QStringLiteral("Create Trigger ") + name + QStringLiteral(" Before ") + event + QStringLiteral(" On ") +
                     table + QStringLiteral(" For Each Row Execute Function ") + name + QStringLiteral("()"));
}

} // namespace fotest

#define FO_OPEN_SET(var)                              \
    QFETCH(int, kind);                                \
    if (fotest::NoServer(kind))                       \
        QSKIP("VELBO_TEST_PG is not set");            \
    db::Connection* var = fotest::OpenSet(m_scratch, kind); \
    if (!var)                                         \
        return

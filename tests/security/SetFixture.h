#pragma once
// A fresh account set made from the shipped template, on either database
// kind, opened as the run's account set; dropped when the fixture ends.
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace sectest {

inline QString TemplateDir()
{
    return qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq");
}

class TemplateSet {
public:
    ~TemplateSet() { close(); }

    // false (with a warning) when the set cannot be made or opened.
    bool open(int kind)
    {
        close();
        auto c = std::make_unique<db::Connection>();
        if (kind == db::KindFile) {
            const QString file = m_dir.filePath(QStringLiteral("set%1.sys").arg(++m_count));
            c->SetKind(db::KindFile);
            const QString why = c->CreateDatabase(file, TemplateDir());
            if (!why.isEmpty()) {
                qWarning("%s", qPrintable(why));
                return false;
            }
            c->SetSource(file);
        } else {
            const dbtest::Server s = dbtest::TestServer();
            db::Connection admin;
            dbtest::SetServer(admin, s);
            m_serverDb = QStringLiteral("vbt_sec_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
            const QString why = admin.CreateDatabase(m_serverDb, TemplateDir());
            if (!why.isEmpty()) {
                qWarning("%s", qPrintable(why));
                m_serverDb.clear();
                return false;
            }
            dbtest::SetServer(*c, s, m_serverDb);
        }
        if (!c->Open()) {
            qWarning("%s", qPrintable(c->LastError()));
            return false;
        }
        gDbAdoRef() = std::move(c);
        return true;
    }

    void close()
    {
        CloseDbAdo();
        if (m_serverDb.isEmpty())
            return;
        db::Connection admin;
        dbtest::SetServer(admin, dbtest::TestServer());
        admin.DropDatabase(m_serverDb);
        m_serverDb.clear();
    }

private:
    QTemporaryDir m_dir;
    QString m_serverDb;
    int m_count = 0;
};

// The first field of the first row of a query, as text; "<none>" without a row.
inline QString Scalar(const QString& sql, const QVariantList& params = {})
{
    db::RecordsetPtr rs = gDbAdo()->OpenRecordset(sql, params);
    if (!rs)
        return QStringLiteral("<error: ") + gDbAdo()->LastError() + QLatin1Char('>');
    if (rs->Eof())
        return QStringLiteral("<none>");
    return rs->Text(rs->FieldName(0));
}

} // namespace sectest

// Network-mode rows skip without the test server.
#define SEC_OPEN(set, kind)                                                                                          \
    do {                                                                                                             \
        if ((kind) == db::KindServer && !dbtest::TestServer().ok)                                                    \
            QSKIP("VELBO_TEST_PG is not set");                                                                       \
        QVERIFY((set).open(kind));                                                                                   \
    } while (false)

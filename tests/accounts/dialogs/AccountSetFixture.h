/*
 * Makes a file account set in a temporary folder and installs it as the one the program works on,
 * filling the process-wide settings, start values, session and connection that the code under test
 * reads. The object has to outlive every use of that connection. As this state is shared, keep
 * just one such object alive at a time.
 */
#pragma once
// A scratch account set made from the shipped template sources, opened as
// the run's account set, with the settings store in a file of its own.
#include "accounts/DbOpen.h"
#include "accounts/forms/dlgLogin.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Registry.h"
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace acctest {

inline QString TemplateDir(const QString& folder = QStringLiteral("tmpvq"))
{
    return qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/") + folder;
}

class AccountSet {
public:
    // Without the template the set is created with no template folder. qFatal stops the whole run,
    // because a constructor has no result to report and no test makes sense without the set.
    explicit AccountSet(bool fromTemplate = true)
    {
        // The store is redirected before anything touches a setting, so the tests do not write to
        // the settings of the user running them.
        rt::reg::SetStoreFile(m_dir.filePath(QStringLiteral("registry.ini")));
        ResetSettingsStore();
        SetRegBase(QStringLiteral("SOFTWARE\\Pelvarin\\velbo"),
                   {QStringLiteral("Postion"), QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile")});
        Start().WinUserName = QStringLiteral("tester");
        Start().StartTimeKey = QStringLiteral("2026-01-02 03:04:05");
        Start().LocalIP = QStringLiteral("10.0.0.1");
        CurrentSession().Reset();
        m_file = m_dir.filePath(QStringLiteral("Acct.sys"));
        auto c = std::make_unique<db::Connection>();
        c->SetKind(db::KindFile);
        const QString why = c->CreateDatabase(m_file, fromTemplate ? TemplateDir() : QString());
        if (!why.isEmpty())
            qFatal("cannot make the account set: %s", qPrintable(why));
        c->SetSource(m_file);
        if (!c->Open())
            qFatal("cannot open the account set: %s", qPrintable(c->LastError()));
        DBSettingValues& s = DBSetting();
        s.DBType = 0;
        s.DBSource = m_file;
        s.DBName = m_file;
        // The holder owns the connection from here on; conn() only lends it.
        gDbAdoRef() = std::move(c);
    }
    ~AccountSet()
    {
        // This body runs before the members are destroyed, so the session is reset while the
        // folder with the file still exists.
        CurrentSession().Reset();
        ResetSettingsStore();
    }
    db::Connection* conn() const { return gDbAdo(); }
    QString file() const { return m_file; }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The first field of the first row of a query, as text ("" when none).
    QString scalar(const QString& sql, const QVariantList& params = {}) const
    {
        db::RecordsetPtr rs = gDbAdo()->OpenRecordset(sql, params);
        if (!rs || rs->Eof())
            return {};
        return rs->Text(rs->FieldName(0));
    }

private:
    QTemporaryDir m_dir;
    QString m_file;
};

} // namespace acctest

#pragma once
// A program folder with the shipped template and management database made
// from the data sources, a work folder, the settings store in a file of its
// own and the management connection opened on the operator's copy. Modal
// windows are answered by name through a queue of handlers.
#include "TestSupport.h"
#include "accounts/DbOpen.h"
#include "accounts/WzdFile.h"
#include "accounts/forms/dlgLogin.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Registry.h"
#include "security/Permissions.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace listtest {

inline QString SourceDir(const QString& folder)
{
    return qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/") + folder;
}

// The row of the list grid that shows the set code, -1 when none does.
inline int RowOf(grid::GridModel* g, const QString& code)
{
    const int c = g->ColIndex(QStringLiteral("DBName"));
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, c) == code)
            return r;
    return -1;
}

// Answers the modal windows in the order they come up; each handler names
// the window it expects. A window nobody expected is unloaded and noted.
class ModalScript {
public:
    using Handler = std::function<void(forms::Form&)>;
    ModalScript()
        : m_hook([this](forms::Form& f) {
              if (m_queue.isEmpty() || m_queue.first().first != f.Name()) {
                  unexpected << f.Name();
                  f.Unload();
                  return;
              }
              Handler h = m_queue.takeFirst().second;
              seen << f.Name();
              h(f);
              // A check that failed inside the handler returned early: close the
              // window so the test ends instead of waiting on it.
              if (QTest::currentTestFailed() && f.IsShown())
                  f.Unload();
          })
    {
    }
    void Expect(const QString& formName, Handler h) { m_queue.append({formName, std::move(h)}); }
    int pending() const { return int(m_queue.size()); }
    QStringList seen, unexpected;

private:
    QList<QPair<QString, Handler>> m_queue;
    forms::ModalHookScope m_hook;
};

class Installation {
public:
    explicit Installation(bool withManagementFile = true)
    {
        m_oldPath = rt::App().Path;
        m_oldExe = rt::App().EXEName;
        rt::App().Path = m_dir.path();
        rt::App().EXEName = QStringLiteral("velbo");
        QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
        QDir(m_dir.path()).mkpath(QStringLiteral("Log"));
        QDir(m_dir.path()).mkpath(QStringLiteral("work/Data"));
        rt::reg::SetStoreFile(m_dir.filePath(QStringLiteral("registry.ini")));
        ResetSettingsStore();
        SetRegBase(QStringLiteral("SOFTWARE\\Pelvarin\\velbo"),
                   {QStringLiteral("Postion"), QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile")});
        QFile ini(m_dir.filePath(QStringLiteral("SysInfo.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[SysInfo]\r\nRunInfo=0\r\n[DBSet]\r\nDBType=0\r\n");
        ini.close();
        gIniSys().SpecifyIni(ini.fileName(), true);
        SysIni().RunInfo = 0;
        SysIni().ShowDebug = 0;
        SysSetting().DftPathWork = m_dir.filePath(QStringLiteral("work"));
        DBSetting() = DBSettingValues();
        Start().LocalIP = QStringLiteral("10.0.0.1");
        Start().WinUserName = QStringLiteral("tester");
        CurrentSession().Reset();
        make(QStringLiteral("tmpvq"), program(QStringLiteral("Data/tmpvq.sys")));
        if (withManagementFile)
            make(QStringLiteral("dbmng"), program(QStringLiteral("Data/dbmng.sys")));
    }
    ~Installation()
    {
        CurrentSession().Reset();
        gDbMngRef().reset();
        DBSetting() = DBSettingValues();
        ResetSettingsStore();
        rt::App().Path = m_oldPath;
        rt::App().EXEName = m_oldExe;
    }

    QString program(const QString& name) const { return m_dir.filePath(name); }
    QString work(const QString& name) const { return m_dir.filePath(QStringLiteral("work/") + name); }

    static void make(const QString& source, const QString& file)
    {
        db::Connection c;
        c.SetKind(db::KindFile);
        const QString why = c.CreateDatabase(file, SourceDir(source));
        if (!why.isEmpty())
            qFatal("cannot make %s: %s", qPrintable(file), qPrintable(why));
    }

    // The management connection on the operator's copy (made from the shipped file).
    db::Connection* mng()
    {
        db::Connection* c = gDbMng();
        if (!c->IsOpen()) {
            const QString copy = work(QStringLiteral("Data/dbmng.sys"));
            if (!QFile::exists(copy))
                QFile::copy(program(QStringLiteral("Data/dbmng.sys")), copy);
            c->SetKind(db::KindFile);
            c->SetSource(copy);
            if (!c->Open())
                qFatal("cannot open the management copy: %s", qPrintable(c->LastError()));
        }
        return c;
    }

    // Adds a listed single-user set, with its file made from the template unless told not to.
    QString addSet(const QString& code, const QString& name, bool withFile = true)
    {
        const QString file = work(code + QStringLiteral(".sys"));
        if (withFile)
            QFile::copy(program(QStringLiteral("Data/tmpvq.sys")), file);
        mng()->Execute(QStringLiteral("Insert Into DBList (DBName, ChineseName, DBSource, CreateTime, IsDft) Values (?, ?, ?, ?, 0)"),
                       QVariantList{code, name, file, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))});
        return file;
    }

    QStringList listed()
    {
        QStringList out;
        db::RecordsetPtr rs = mng()->OpenRecordset(QStringLiteral("Select DBName From DBList Order By DBName"));
        for (; rs && !rs->Eof(); rs->MoveNext())
            out << rs->Text(QStringLiteral("DBName"));
        return out;
    }
    QString field(const QString& code, const QString& name)
    {
        db::RecordsetPtr rs = mng()->OpenRecordset(QStringLiteral("Select * From DBList Where DBName=?"), QVariantList{code});
        return rs && !rs->Eof() ? rs->Text(name) : QStringLiteral("<none>");
    }

private:
    QTemporaryDir m_dir;
    QString m_oldPath, m_oldExe;
};

// Confirms the login dialog as the administrator of the shipped template.
inline void LoginAsAdmin(forms::Form& f)
{
    auto& d = static_cast<frmLogin&>(f);
    d.cmbUserID->SetText(QStringLiteral("Admin"));
    d.txtPwd->SetText(QString());
    d.cmdOK->OperatorClick();
}

} // namespace listtest

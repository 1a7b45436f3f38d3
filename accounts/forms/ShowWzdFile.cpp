/*
 * Brings the program from its settings to a connected management database and then to the
 * account-set list. In network mode ShowWzdFile tries the stored login, then the login dialog, and
 * creates a missing project database; if the server can't be reached, the operator may carry on in
 * single-user mode. In that mode it makes the working file from the shipped one when it is
 * missing. Both ways use the connection of gDbMng and the run's DBSetting(), which are changed in
 * place. The outcome is an opened set, the earlier set left as it was, or the end of the program.
 */
#include "accounts/forms/ShowWzdFile.h"
#include "accounts/DbMaint.h"
#include "accounts/SetFiles.h"
#include "accounts/WzdFile.h"
#include "accounts/forms/dlgWzdFile.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/db/TempFiles.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/forms/dlgInputDB.h"
#include "security/forms/frmLoginDB.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Creates the missing project database. False ends the program, except for a
// cancelled name dialog (*cancelled set), after which no list is shown.
bool CreateProjectDatabase(db::Connection& c, bool* cancelled)
{
    *cancelled = false;
    if (ui::MsgBox(QStringLiteral("已经连接上远程数据库服务器，但是未创建项目库,单击确定创建项目库!"),
                   ui::vbOKCancel | ui::vbQuestion) != ui::vbOK)
        return false;
    // The shipped source comes first; the operator is asked for a file only when it is missing.
    QString source = MngBackupPath();
    if (!QFileInfo::exists(source))
        source = ShowOpenFileDlg(source, QStringLiteral("mdf"));
    if (source.isEmpty() || !QFileInfo::exists(source))
        return false;

    QString code = DBSetting().DBProj;
    QString name;
    // Cancelling here returns true together with *cancelled, since a plain false would make the
    // caller end the program.
    if (!ShowInputDB(QStringLiteral("创建项目库"), code, name)) {
        *cancelled = true;
        return true;
    }
    if (!db::Connection::IsValidDatabaseName(code)) {
        ui::MsgBox(QStringLiteral("数据库名称[") + code + QStringLiteral("]不合法,只能由字母、数字、下划线或汉字组成！"),
                   ui::vbExclamation);
        *cancelled = true;
        return true;
    }
    // The name is read back from the connection, so that the settings, the ini file, the registry
    // and the creation below all use the same text.
    c.SetDBName(code);
    const QString dbName = c.DBName();
    // The next start reads the project database from SysInfo.ini.
    DBSetting().DBProj = dbName;
    gIniSys().WriteString(QStringLiteral("DBSet"), QStringLiteral("DBProj"), dbName);
    SaveRegSetting(QStringLiteral("DBProj"), dbName);

    QString reason;
    // A folder is a data source from which the database is built, a single file is a backup to be
    // restored. Both calls report success with an empty text.
    if (QFileInfo(source).isDir())
        reason = c.CreateDatabase(dbName, source);
    else
        reason = DBRestoreDatabase(source, dbName, QString(), 1, true);
    if (!reason.isEmpty()) {
        WriteErrorLog("mdlSystem", QStringLiteral("ShowWzdFile"), dbName, reason);
        ui::MsgBox(QStringLiteral("创建项目库出现错误，请联系系统管理员！"), ui::vbInformation);
        return false;
    }
    ui::MsgBox(QStringLiteral("已经成功创建项目库！"), ui::vbInformation);
    return true;
}

} // namespace

// Closes no earlier connection itself; ShowWzdFile does that before it sets the kind. With ask
// false the database name stays as it is, with ask true it is cleared. Errors are shown and logged
// here, so the caller sees just true or false.
bool ConnectDBMng(bool ask)
{
    bool ok = false;
    try {
        db::Connection* c = gDbMng();
        DBSettingValues& s = DBSetting();
        if (!ask) {
            c->SetSource(s.DBSource);
            c->SetUser(s.DBUser);
            c->SetPassword(s.DBPwd);
        } else {
            frmLoginDB dlg;
            dlg.Init(c);
            dlg.Show(forms::vbModal);
            // Any result but 1 counts as a cancel: neither the connection nor the settings have
            // been changed by the entries yet.
            if (dlg.Modal != 1) {
                dlg.Unload();
                ui::MainShell().ProgressOff();
                return false;
            }
            // The entries are taken before Unload, while the controls still hold them. Spaces
            // around them are cut off, in the password too.
            c->SetSource(dlg.txtServer->Text().trimmed());
            c->SetUser(dlg.txtUserName->Text().trimmed());
            c->SetPassword(dlg.txtPwd->Text().trimmed());
            c->SetDBName(QString()); // the server's maintenance database
            // The run's settings take over the entries before the connection is tried, so they
            // keep them even if Open fails.
            s.DBPwd = c->Password();
            s.DBUser = c->User();
            s.DBSource = c->Source();
            dlg.Unload();
        }
        ok = c->Open();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        ui::MsgBox(rt::Err().Description, ui::vbExclamation);
        WriteErrorLog("mdlSystem", QStringLiteral("ConnectDBMng"));
        ok = false;
    }
    ui::MainShell().ProgressOff();
    return ok;
}

bool ShowWzdFile(bool showList)
{
    bool result = false;
    // The list opened over a set that is open (the main window's command):
    // closing it without opening another leaves that set open, as it was.
    const bool setWasOpen = gDbAdo() && gDbAdo()->IsOpen() && LoginUser().LoggedIn;
    // A copy by value, since DBSetting() is changed in place below through the reference s.
    const DBSettingValues settingsBefore = DBSetting();
    // Off on every way out, the end of the program included.
    ui::ProgressScope progress(QStringLiteral("正在连接数据库，请稍候..."));
    try {
        DBSettingValues& s = DBSetting();
        db::Connection* c = gDbMng();
        bool showTheList = true;

        if (s.DBType != 0) {
            if (SysIni().RunInfo == 1)
                s.DBProj = QStringLiteral("vq_dbmng");
            // The connection may still be open from an earlier call, so it is closed before its
            // kind changes.
            c->Close();
            c->SetKind(db::KindServer);
            ui::MainShell().ProgressOn(QStringLiteral("正在连接远程数据库，请稍后！"));
            if (SysIni().ShowDebug == 1)
                WriteErrorLog("mdlSystem", QStringLiteral("ShowWzdFile"), QStringLiteral("开始连接 ConnectDBMng"), QString());
            bool connected = ConnectDBMng(false);
            // From here on the run's project name counts: "vq_dbmng" in the
            // data-root mode, or the settings dialog's entry once confirmed.
            if (!connected) {
                // The name is set before the dialog gets the connection. A confirmed dialog clears
                // it again, which is why it is set once more after connecting.
                c->SetDBName(s.DBProj);
                connected = ConnectDBMng(true);
            }
            if (!connected) {
                ui::MsgBox(QStringLiteral("连接服务器错误，请确定数据库服务器是否开启以及网络连接是否正确!") +
                               QStringLiteral("\r\r") + QStringLiteral("错误信息：") + c->LastError(),
                           ui::vbExclamation);
                const int answer = ui::MsgBox(
                    QStringLiteral("系统可以自动切换到单机版模式下运行,您是否愿意将本次运行自动切换到单机版模式下运行? ") +
                        QStringLiteral("\r\r") +
                        QStringLiteral("如果您想永久转化为单机版模式，可以在程序文件夹的SysInfo.ini文件【DBSet】一节里面把DBType设为0，重新设置成为单机版！") +
                        QStringLiteral("\r\r") + QStringLiteral("单击是自动转为单机版，单击否将退出程序"),
                    ui::vbYesNo | ui::vbQuestion);
                if (answer != ui::vbYes)
                    rt::End(0);
                // The test of DBType further down reads the same settings object, so this 0 leads
                // straight into the single-user part within the same call.
                s.DBType = 0; // this run only
            } else {
                c->SetDBName(s.DBProj);
                // Helper databases that restores killed in an earlier run left on the server.
                c->ClearRestoreLeftovers();
                if (!c->DatabaseExists(c->DBName())) {
                    bool cancelled = false;
                    // False ends the program. True with cancelled set keeps it running without a
                    // list, and the function returns false.
                    if (!CreateProjectDatabase(*c, &cancelled))
                        rt::End(0);
                    if (cancelled)
                        showTheList = false;
                }
                if (showTheList) {
                    // The connection was opened before the project name was set on it; it is
                    // opened anew under that name so that the list reads the project database.
                    c->Close();
                    if (!c->Open()) {
                        ui::MsgBox(QStringLiteral("数据库可能处于装载状态中,请先删除") + c->DBName() +
                                       QStringLiteral("再重新创建项目库！") + QStringLiteral("\r") + c->LastError());
                        rt::End(0);
                    }
                }
            }
        }

        // Not an else of the network part: it is reached with a stored 0 as well as after the
        // switch to single-user mode above.
        if (s.DBType == 0) {
            // Temporary copies beside the set files and the backups left by a run that was killed.
            db::RemoveLeftoverTemps(WorkFolder());
            if (!SysSetting().DftPathBackup.isEmpty())
                db::RemoveLeftoverTemps(SysSetting().DftPathBackup);
            const QString file = MngFilePath();
            if (!QFileInfo::exists(file)) {
                QDir().mkpath(QFileInfo(file).absolutePath());
                // Copied whole beside its place, then given its name.
                db::RemoveDatabaseFile(file);
                // A copy that breaks off leaves its remains under the temporary name, never under
                // the real one. The real name then stays missing, and the check below reports it.
                const QString tmp = db::NewTempBeside(file);
                if (db::CopyDatabaseFile(MngSourcePath(), tmp).isEmpty())
                    db::ReplaceDatabaseFile(tmp, file);
                db::RemoveDatabaseFile(tmp);
            }
            if (!QFileInfo::exists(file)) {
                ui::MsgBox(QFileInfo(file).absoluteFilePath() + QStringLiteral(" 文件丢失，请修复或重新安装！"), ui::vbCritical);
                showTheList = false;
            } else {
                ClearFileAttributes(file);
                // Kind and source are changed on a closed connection, as in the network part.
                c->Close();
                c->SetKind(db::KindFile);
                c->SetSource(file);
                c->Open();
                // showList counts only in this part; network mode does not look at it.
                if (!showList) {
                    result = ui::MainShell().OpenFile();
                    showTheList = false;
                } else if (!c->IsOpen()) {
                    WriteErrorLog("mdlSystem", QStringLiteral("ShowWzdFile"), file, c->LastError());
                    ui::MsgBox(QStringLiteral("打开系统文件失败,请确认是否安装好！"), ui::vbExclamation);
                    rt::End(0);
                }
            }
        }

        // Left out after a cancelled creation, with a missing management file, or when showList is
        // false in single-user mode.
        if (showTheList) {
            // The connecting is over: no progress while the operator works in the list.
            progress.Off();
            ui::MainShell().SetStatusText(QStringLiteral("请在帐套列表中选择要打开的帐套，或新建、导入帐套"));
            auto* dlg = new dlgWzdFile();
            dlg->SetConnection(c);
            dlg->Show(forms::vbModal, ui::MainShell().OwnerWindow());
            // Read before Unload and deleteLater give the dialog up.
            const long modalResult = dlg->ModalResult;
            dlg->Unload();
            dlg->deleteLater();
            ui::MainShell().SetStatusText(QString());
            // Result 2 goes on to open the chosen set. Any other result keeps the program alive
            // only if a set was open at the start and still is.
            if (modalResult == 2) {
                result = ui::MainShell().OpenFile();
            } else if (setWasOpen && gDbAdo() && gDbAdo()->IsOpen()) {
                // Takes back what this call changed for the run. With DBType 1 before and a switch
                // to 0 during the call, it is 1 again for the set that stays open.
                DBSetting() = settingsBefore;
            } else {
                rt::End(0);
            }
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        // Held in a local, so that the message and the log entry carry the same text.
        const QString text = rt::Err().Description;
        ui::MsgBox(text, ui::vbExclamation);
        WriteErrorLog("mdlSystem", QStringLiteral("ShowWzdFile"), QString(), text);
    }
    return result;
}

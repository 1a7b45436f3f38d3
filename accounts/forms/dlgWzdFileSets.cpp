// The add, add-existing and delete commands of the account-set list.
#include "accounts/forms/dlgWzdFile.h"
#include "accounts/DbOpen.h"
#include "accounts/ImportSet.h"
#include "accounts/SetFiles.h"
#include "accounts/SetMaint.h"
#include "accounts/forms/dlgBackRestore.h"
#include "accounts/forms/dlgLogin.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/SoftParm.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/forms/WaitCursor.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "records/forms/dlgInputDB.h"
#include "security/Permissions.h"
#include <QFileInfo>

namespace {

// Asks before the set of the current row is deleted, naming it by code and
// name and saying what goes with it: true for Yes.
bool ConfirmDelSet(const QString& code, const QString& name, const QString& consequence)
{
    QString text = QStringLiteral("删除下列帐套：") + QStringLiteral("\r") + QStringLiteral("帐套代号：") + code;
    if (!name.isEmpty())
        text += QStringLiteral("\r") + QStringLiteral("帐套名称：") + name;
    text += QStringLiteral("\r\r") + consequence;
    return ui::MsgBox(text, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2) == ui::vbYes;
}

// The run's connection settings, and the logged-in identity with its rights,
// as they were when the object was made, put back when it goes: the work on
// another set of the list (deleting it) leaves the open set as it was.
class RunStateKeeper {
public:
    RunStateKeeper() : m_settings(DBSetting()), m_user(LoginUser()), m_perms(UserPerms()) {}
    ~RunStateKeeper()
    {
        DBSetting() = m_settings;
        if (m_identityTaken) {
            UserPerms() = m_perms;
            if (m_user.LoggedIn) {
                CurrentSession().LogIn(m_user);
            } else {
                LoginUser() = m_user;
                CurrentSession().LogOut();
            }
        }
    }
    // A login for the work is about to replace the identity.
    void IdentityTaken() { m_identityTaken = true; }

private:
    DBSettingValues m_settings;
    LoginIdentity m_user;
    UserPermCache m_perms;
    bool m_identityTaken = false;
};

// Creates and lists the set of the code under the hourglass; a refusal or a
// failure is told here. *source and *created are what the list row shows.
bool CreateNewSet(db::Connection* mng, bool network, const QString& tmpl, const QString& code, const QString& name,
                  QString* source, QDateTime* created)
{
    *created = rt::Now();
    Result r;
    {
        forms::WaitCursor wait;
        r = CreateListedSet(mng, network, tmpl, code, name, *created, source);
    }
    if (r)
        return true;
    if (r.number == errSetListed)
        ui::MsgBox(r.reason, ui::vbExclamation);
    else
        ui::MsgBox(QStringLiteral("帐套") + code + QStringLiteral("未成功增加!错误原因:") + r.reason, ui::vbInformation);
    return false;
}

} // namespace

bool dlgWzdFile::CodeAccepted(const QString& refusal)
{
    if (!refusal.isEmpty())
        ui::MsgBox(refusal, ui::vbExclamation);
    return refusal.isEmpty();
}

void dlgWzdFile::ProcAddDelFile(long& operation, long)
{
    try {
        db::Connection* mng = Connection();
        DBSettingValues& s = DBSetting();
        if (!mng)
            rt::Raise(rt::errObjectRequired);

        if (operation == 2) {
            const QString tmpl = NewSetTemplate(s.DBType);
            if (!QFileInfo::exists(tmpl)) {
                ui::MsgBox(QStringLiteral("模板文件[") + tmpl + QStringLiteral("]") + QStringLiteral("不存在!请修复之后再运行！"),
                           ui::vbExclamation);
                return;
            }
            // What a creation cut short left is settled before codes are proposed.
            ResolveLeftSets(mng, s.DBType != 0);
            int n = 0;
            QString code = ProposeFreeListCode(mng, &n);
            if (code.isEmpty())
                rt::Raise(rt::errDatabase, mng->LastError());
            QString name;
            QString source;
            const QString caption = QStringLiteral("新建") + m_caption;
            if (s.DBType == 0) {
                do
                    code = rt::App().EXEName + QString::number(n++);
                while (QFileInfo::exists(SetFilePath(code)));
                const auto check = [&](const QString& entered, const QString&) {
                    return CodeAccepted(SetCodeRefusal(mng, false, entered));
                };
                if (!ShowInputDB(caption, code, name, check))
                    return;
                QDateTime created;
                if (!CreateNewSet(mng, false, tmpl, code, name, &source, &created))
                    return;
                ui::MsgBox(QStringLiteral("帐套") + code + QStringLiteral("增加成功"), ui::vbInformation);
                AddListRow(code, name, source, created.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                return;
            } else {
                QString resolved;
                if (!ServerIsLocal(true, &resolved)) {
                    ui::MsgBox(QStringLiteral("只能在安装数据库服务器的机器上创建帐套，不能在客户端机器创建帐套！") + QStringLiteral("\r") +
                                   QStringLiteral("服务器IP [") + resolved + QStringLiteral("],本机IP[") + Start().LocalIP +
                                   QStringLiteral("],请到服务器上去执行创建帐套操作！"),
                               ui::vbExclamation);
                    return;
                }
                while (mng->DatabaseExists(code))
                    code = rt::App().EXEName + QString::number(n++);
                if (SysIni().RunInfo == 1 && !mng->DatabaseExists(QStringLiteral("vq_tmpdata")))
                    code = QStringLiteral("vq_tmpdata");
                // A database of the code that is there already is listed as it
                // is once the operator agrees; No lets him enter another code.
                bool existing = false;
                const auto check = [&](const QString& entered, const QString&) {
                    if (!CodeAccepted(SetCodeRefusal(mng, true, entered)))
                        return false;
                    existing = mng->DatabaseExists(entered);
                    return !existing ||
                           ui::MsgBox(QStringLiteral("数据库中已经存在帐套[") + entered + QStringLiteral("],是否添加到帐套列表！"),
                                      ui::vbYesNo | ui::vbQuestion) == ui::vbYes;
                };
                if (!ShowInputDB(caption, code, name, check))
                    return;
                if (!existing) {
                    QDateTime created;
                    if (!CreateNewSet(mng, true, tmpl, code, name, &source, &created))
                        return;
                    ui::MsgBox(QStringLiteral("帐套") + code + QStringLiteral("增加成功"), ui::vbInformation);
                    AddListRow(code, name, source, created.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                    return;
                }
                source = mng->Source();
            }
            ListNewSet(code, name, source);
            return;
        }

        if (operation != 4)
            return;

        const int row = grdPage->Row();
        if (row < grdPage->FixedRows() || row >= grdPage->Rows()) {
            ui::MsgBox(QStringLiteral("请选定要删除的帐套！"), ui::vbExclamation);
            return;
        }
        const QString code = CellText(row, QStringLiteral("DBName")).trimmed();
        const QString setName = CellText(row, QStringLiteral("ChineseName")).trimmed();
        const QString source = CellText(row, QStringLiteral("DBSource")).trimmed();
        const bool network = s.DBType != 0;
        // The set the main window works on stays: it cannot be deleted under it.
        if (IsOpenSet(code, source)) {
            ui::MsgBox(QStringLiteral("帐套") + code + (setName.isEmpty() ? QString() : QStringLiteral("（") + setName + QStringLiteral("）")) +
                           QStringLiteral("是当前正在使用的帐套，不能删除！") + QStringLiteral("\r") +
                           QStringLiteral("请先打开其他帐套，再删除该帐套。"),
                       ui::vbExclamation);
            return;
        }
        // The set to delete is connected on its own connection, and the run's
        // settings and identity come back afterwards, so that the open set
        // stays as it was.
        RunStateKeeper keeper;
        std::unique_ptr<db::Connection> set;
        // A server set is always on the server of the run; its listed source
        // is only where it was written from (and empty for an imported one).
        if (!network)
            s.DBSource = source;
        s.DBName = code;
        const bool validName = !network || db::Connection::IsValidDatabaseName(code);
        const bool connected = validName && DBAdoConnect(set);

        if (connected) {
            QString note;
            if (network) {
                QString resolved;
                if (!ServerIsLocal(false, &resolved)) {
                    ui::MsgBox(QStringLiteral("只能在安装数据库服务器的机器上删除帐套，在删除帐套前，请先备份该帐套，然后再删除该帐套") +
                                   QStringLiteral("\r") + QStringLiteral("服务器IP [") + resolved + QStringLiteral("],本机IP[") +
                                   Start().LocalIP + QStringLiteral("],请到服务器上去执行删除帐套操作！"),
                               ui::vbExclamation);
                    return;
                }
                note = QStringLiteral("只能在安装数据库服务器的机器上删除帐套，在删除帐套前，请先备份该帐套，然后再删除该帐套，点击确定开始备份帐套");
            } else {
                note = QStringLiteral("在删除帐套前，请先备份该帐套，然后再删除该帐套，点击确定开始备份帐套");
            }
            // Cancel on the note stops the deletion before the backup.
            if (ui::MsgBox(note + QStringLiteral("\r\r") + QStringLiteral("单击取消则不删除该帐套。"),
                           ui::vbOKCancel | ui::vbExclamation) != ui::vbOK)
                return;
            {
                dlgBackRestore backup;
                backup.Init(set.get(), 0);
                backup.Show(forms::vbModal, ui::Ui().Owner());
            }
            if (ui::MsgBox(QStringLiteral("删除帐套需要有该帐套管理员权限才可以删除,如果选择是将会弹出登录对话确认框确认您是否有删除权限！确信要删除帐套吗？"),
                           ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
                return;
            keeper.IdentityTaken();
            if (!ShowLogin(set.get()))
                return;
            InitUserPermAll(0, set.get());
            if (IsOperDenied(1073, 1) || IsOperDenied(1249, 1)) {
                ui::MsgBox(QStringLiteral("用户") + LoginUser().UserName +
                               QStringLiteral("没有对该操作的权限，需要具有管理员权限的才能删除帐套！") + QStringLiteral("\r\r") +
                               QStringLiteral("管理员可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
                           ui::vbExclamation);
                return;
            }
            set->Close();
            set.reset();
            if (!ConfirmDelSet(code, setName,
                               network ? QStringLiteral("该帐套的数据库将一并删除，无法恢复。确实要删除吗？")
                                       : QStringLiteral("该帐套的文件将一并删除，无法恢复。确实要删除吗？")))
                return;
            // The set goes first: a file or database that cannot be removed keeps its row.
            if (const Result r = RemoveSetStorage(mng, network, code, source); !r) {
                WriteErrorLog(this, QStringLiteral("ProcAddDelFile"), code, r.reason);
                ui::MsgBox(QStringLiteral("帐套") + code + QStringLiteral("未能删除!错误原因:") + r.reason, ui::vbExclamation);
                return;
            }
            if (const Result r = RemoveDbListRow(mng, code); !r)
                rt::Raise(rt::errDatabase, r.reason);
            grdPage->RemoveItem(row);
            return;
        }

        ui::MsgBox(QStringLiteral("连接数据库服务器 ") + (network ? s.DBSource : source) + QStringLiteral(" 失败,无法删除！"),
                   ui::vbExclamation);
        // A row whose file or database is gone is taken off the list; a
        // server that cannot be asked is no proof that the database is gone.
        bool dangling = !QFileInfo::exists(source);
        if (network)
            dangling = !validName || (!mng->DatabaseExists(code) && mng->LastError().isEmpty());
        if (dangling && ConfirmDelSet(code, setName, QStringLiteral("该帐套已不存在，只从帐套列表中去掉。确实要删除吗？"))) {
            if (const Result r = RemoveDbListRow(mng, code); !r)
                rt::Raise(rt::errDatabase, r.reason);
            grdPage->RemoveItem(row);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcAddDelFile"));
    }
}

void dlgWzdFile::ProcAddExistFile()
{
    try {
        db::Connection* mng = Connection();
        if (!mng)
            rt::Raise(rt::errObjectRequired);
        const bool network = DBSetting().DBType != 0;
        QString code;
        QString name;
        QString source;
        const QString caption = QStringLiteral("增加已存在") + m_caption;
        if (!network) {
            // A set file that lies anywhere is listed where it is, not copied.
            const QString file = ShowOpenFileDlg(QString(), QStringLiteral("sys"), false, QString());
            if (file.isEmpty())
                return;
            QString reason;
            if (!CheckImportFile(file, &reason)) {
                ui::MsgBox(reason, ui::vbExclamation);
                return;
            }
            source = CleanFilePath(file);
            if (const QString listed = ListedCodeOfFile(mng, source); !listed.isEmpty()) {
                ui::MsgBox(QStringLiteral("帐套文件[") + source + QStringLiteral("]已经在帐套列表中,帐套代号为") + listed +
                               QStringLiteral("！"),
                           ui::vbExclamation);
                return;
            }
            // The file's own name is the proposal when it can be the code.
            code = QFileInfo(source).completeBaseName();
            if (!SetCodeRefusal(mng, false, code, source).isEmpty()) {
                int n = 0;
                code = ProposeFreeListCode(mng, &n);
            }
            const auto check = [&](const QString& entered, const QString&) {
                return CodeAccepted(SetCodeRefusal(mng, false, entered, source));
            };
            if (!ShowInputDB(caption, code, name, check))
                return;
        } else {
            // A database on the server of the list, named by its code.
            const auto check = [&](const QString& entered, const QString&) {
                if (!CodeAccepted(SetCodeRefusal(mng, true, entered)))
                    return false;
                if (!mng->DatabaseExists(entered))
                    return CodeAccepted(QStringLiteral("数据库中不存在帐套[") + entered + QStringLiteral("],请重新输入!"));
                if (!IsServerAccountSet(mng, entered))
                    return CodeAccepted(QStringLiteral("数据库[") + entered + QStringLiteral("]不是") + SoftParm().CompanyName +
                                        QStringLiteral("系列的帐套,请重新输入!"));
                return true;
            };
            if (!ShowInputDB(caption, code, name, check))
                return;
            source = mng->Source();
        }
        ListNewSet(code, name, source);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        ui::MsgBox(QStringLiteral("增加帐套失败 失败原因[") + rt::Err().Description + QStringLiteral("]"), ui::vbExclamation);
        WriteErrorLog(this, QStringLiteral("ProcAddExistFile"));
    }
}

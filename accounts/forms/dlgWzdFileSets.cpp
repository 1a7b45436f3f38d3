// The add and delete commands of the account-set list.
#include "accounts/forms/dlgWzdFile.h"
#include "accounts/DbOpen.h"
#include "accounts/SetMaint.h"
#include "accounts/NewSet.h"
#include "accounts/forms/BackRestore.h"
#include "accounts/forms/dlgLogin.h"
#include "core/ErrorLog.h"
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

// Asks before the current row of the list is removed: true for Yes.
bool ConfirmDelRow(grid::GridModel* g)
{
    const int r = g->Row();
    if (r < g->FixedRows() || r >= g->Rows()) {
        ui::MsgBox(QStringLiteral("请选定要删除的行！"), ui::vbExclamation);
        return false;
    }
    QStringList cells;
    for (int c = g->FixedCols(); c < g->Cols(); ++c)
        if (!g->ColHidden(c))
            cells << g->TextMatrix(r, c);
    return ui::MsgBox(QStringLiteral("删除下列行：") + QStringLiteral("\r") + cells.join(QLatin1Char(' ')),
                      ui::vbYesNo | ui::vbQuestion) == ui::vbYes;
}

QString InvalidNameText(const QString& code)
{
    return QStringLiteral("帐套代号[") + code + QStringLiteral("]不合法,只能由字母、数字、下划线或汉字组成！");
}

} // namespace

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
                if (!ShowInputDB(caption, code, name) || code.isEmpty())
                    return;
                if (!db::Connection::IsValidDatabaseName(code)) {
                    ui::MsgBox(InvalidNameText(code), ui::vbExclamation);
                    return;
                }
                const QString path = SetFilePath(code);
                bool failed = false;
                if (QFileInfo::exists(path) || ListedInDbList(mng, code, &failed) || failed) {
                    ui::MsgBox(QStringLiteral("帐套") + path + QStringLiteral(" 已经存在,请重新输入!"), ui::vbExclamation);
                    return;
                }
                if (const Result r = CreateSetFile(tmpl, path, name); !r) {
                    ui::MsgBox(QStringLiteral("帐套") + code + QStringLiteral("未成功增加!错误原因:") + r.reason,
                               ui::vbInformation);
                    return;
                }
                source = path;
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
                if (!ShowInputDB(caption, code, name) || code.isEmpty())
                    return;
                if (!db::Connection::IsValidDatabaseName(code)) {
                    ui::MsgBox(InvalidNameText(code), ui::vbExclamation);
                    return;
                }
                bool failed = false;
                if (ListedInDbList(mng, code, &failed) || failed) {
                    ui::MsgBox(QStringLiteral("帐套") + code + QStringLiteral(" 已经存在,请重新输入!"), ui::vbExclamation);
                    return;
                }
                if (mng->DatabaseExists(code)) {
                    if (ui::MsgBox(QStringLiteral("数据库中已经存在帐套[") + code + QStringLiteral("],是否添加到帐套列表！"),
                                   ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
                        return;
                } else {
                    QString reason;
                    {
                        forms::WaitCursor wait;
                        reason = mng->CreateDatabase(code, tmpl);
                    }
                    if (!reason.isEmpty()) {
                        ui::MsgBox(QStringLiteral("帐套") + code + QStringLiteral("未成功增加!错误原因:") + reason, ui::vbInformation);
                        return;
                    }
                    ui::MsgBox(QStringLiteral("帐套") + code + QStringLiteral("增加成功"), ui::vbInformation);
                    DBInitMtl(mng->Source(), mng->User(), code, name);
                }
                source = mng->Source();
            }
            const QDateTime now = rt::Now();
            QString error;
            if (!AddDbListRow(mng, code, name, source, now, &error))
                rt::Raise(rt::errDatabase, error);
            AddListRow(code, name, source, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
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
        const QString source = CellText(row, QStringLiteral("DBSource")).trimmed();
        const bool network = s.DBType != 0;
        // A server set is always on the server of the run; its listed source
        // is only where it was written from (and empty for an imported one).
        if (!network)
            s.DBSource = source;
        s.DBName = code;
        const bool validName = !network || db::Connection::IsValidDatabaseName(code);
        const bool connected = validName && DBAdoConnect(gDbAdoRef());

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
            ui::MsgBox(note, ui::vbExclamation);
            ShowBackRestore(0, forms::vbModal);
            if (ui::MsgBox(QStringLiteral("删除帐套需要有该帐套管理员权限才可以删除,如果选择是将会弹出登录对话确认框确认您是否有删除权限！确信要删除帐套吗？"),
                           ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
                return;
            if (!ShowLogin(gDbAdo()))
                return;
            InitUserPermAll(0);
            if (IsOperDenied(1073, 1) || IsOperDenied(1249, 1)) {
                ui::MsgBox(QStringLiteral("用户") + LoginUser().UserName +
                               QStringLiteral("没有对该操作的权限，需要具有管理员权限的才能删除帐套！") + QStringLiteral("\r\r") +
                               QStringLiteral("管理员可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
                           ui::vbExclamation);
                return;
            }
            CloseDbAdo();
            if (!ConfirmDelRow(grdPage))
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
        if (dangling && ConfirmDelRow(grdPage)) {
            if (const Result r = RemoveDbListRow(mng, code); !r)
                rt::Raise(rt::errDatabase, r.reason);
            grdPage->RemoveItem(row);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcAddDelFile"));
    }
}

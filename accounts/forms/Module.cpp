/*
 * Ties the windows and commands of the account sets to the program. Install hands over one Windows
 * object as the window service and registers the parameter table copy; Commands binds the menu
 * numbers to the small handlers. The handlers do not create dialogs themselves but go through
 * Openers(), after a rights check where the command has one.
 */
#include "accounts/forms/Module.h"
#include "accounts/NewSet.h"
#include "accounts/SysLock.h"
#include "accounts/forms/BackRestore.h"
#include "accounts/forms/dlgDBClear.h"
#include "accounts/forms/dlgSysInfo.h"
#include "core/Session.h"
#include "core/SysParm.h"
#include "core/ui/ModuleWindows.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "security/Permissions.h"
#include "security/forms/Module.h"

namespace {

enum : int {
    cmdClear = 1184,
    cmdBackup = 1186,
    cmdRestore = 1187,
    cmdCorpSet = 1191,
    cmdDBUpdate = 1193,
};

QWidget* Owner() { return ui::MainShell().OwnerWindow(); }

class Windows : public SetWindowService {
public:
    // The message ID is set before the window is shown, and also when it is open already, so the
    // one shared instance takes the new ID each time.
    void ShowSysInfo(long lMsgID, int modal) override
    {
        dlgSysInfo* dlg = dlgSysInfo::instance();
        dlg->SetMsgID(lMsgID);
        if (!dlg->IsShown()) {
            dlg->Show(modal, Owner());
        } else if (dlg->isVisible()) { // open already: it comes to the front
            dlg->raise();
            dlg->activateWindow();
        }
    }
    // The leading :: is needed here and in ProcSysLock: without it the name would mean the member
    // itself, which hides the free function.
    void ShowBackRestore(int operKind, int modal) override { ::ShowBackRestore(operKind, modal); }
    void ShowDBClear(db::Connection* conn) override
    {
        dlgDBClear dlg;
        dlg.Init(conn);
        dlg.Show(forms::vbModal, Owner());
    }
    void ProcSysLock() override { ::ProcSysLock(); }
};

// One handler serves both commands: 1186 gives operKind 0, a backup, and 1187 gives 1, a restore.
void BackupRestore(const CommandCall& cmd) { Openers().ShowBackRestore(cmd.id == cmdBackup ? 0 : 1, forms::vbModeless); }

void Clear(const CommandCall& cmd)
{
    if (IsOperDeniedMsg(cmd.id, 2))
        return;
    Openers().ShowDBClear(cmd.session.Db());
}

void CorpSet(const CommandCall&) { Openers().ShowSysInfo(0, forms::vbModal); }

// The upgrade offers a backup first; the schema itself is brought up to date
// when a set is opened, so there is nothing further to run here.
void DBUpdate(const CommandCall&)
{
    if (!UserAdminAllowed())
        return;
    const int answer = ui::MsgBox(QStringLiteral("数据库升级可能会导致意外的失败，建议您在升级之前做好数据库备份！\r\r"
                                                 "单击是备份数据库后再升级，单击否则直接升级数据库，取消则退出升级！"),
                                  ui::vbYesNoCancel | ui::vbQuestion);
    // Modal, unlike the backup menu command, so the handler goes on only after the dialog has
    // closed.
    if (answer == ui::vbYes)
        Openers().ShowBackRestore(0, forms::vbModal);
}

} // namespace

void AccountsModule::Install(Services& services)
{
    // Static, because the service registry is given a bare pointer that must outlive this call.
    static Windows windows;
    services.Provide<SetWindowService>(&windows);
    // The parameter tables come from the set template into the open set.
    SetParmTableCopy(&DBUpdateTableSysToAdo);
}

void AccountsModule::Commands(CommandTable& table)
{
    table.Add(cmdBackup, BackupRestore, CommandTable::NeedsOpenSet);
    table.Add(cmdRestore, BackupRestore, CommandTable::NeedsOpenSet);
    table.Add(cmdClear, Clear, CommandTable::NeedsOpenSet);
    table.Add(cmdCorpSet, CorpSet, CommandTable::NeedsOpenSet);
    table.Add(cmdDBUpdate, DBUpdate, CommandTable::NeedsOpenSet);
}

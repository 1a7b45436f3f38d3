/*
 * Turns a command number into an opened window or a started tool. WinCmdMsg is the entry: it
 * checks for an open set and a login, then the right for the number, and looks up the row in the
 * command table; numbers without a row go to the commands that modules registered. RunEntry tests
 * the row's further right and picks a branch by Kind, and the branch gets its window from
 * Openers(), initialises it, applies the row's settings and shows it. One Steps object travels
 * through all of this, collecting failures so that a command writes at most one log line here.
 */
#include "shell/CmdRouter.h"
#include "accounts/OpenSet.h"
#include "controls/ValueLists.h"
#include "core/ErrorLog.h"
#include "core/Module.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "security/Permissions.h"
#include "shell/CmdTable.h"
#include "core/ui/ModuleWindows.h"
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <exception>
#include <functional>

namespace {

// The steps of one command under the continue-on-failure rule: each failure
// is noted and the command goes on; the notes make the one log line.
class Steps {
public:
    // Runs a step; false when it raised an error.
    bool Run(const std::function<void()>& step)
    {
        // Both handlers turn the error into a note, so nothing thrown by a step reaches the
        // branch. The return value lets the branch decide whether its later steps still make
        // sense.
        try {
            step();
            return true;
        } catch (const std::exception& e) {
            Note(QString::fromUtf8(e.what()));
        } catch (...) {
            Note(QStringLiteral("未知错误"));
        }
        return false;
    }
    // Runs an initialisation; false when it failed or raised an error.
    bool Init(const std::function<Result()>& step)
    {
        // Run has already noted a raised error, so that case returns without a second note. An
        // initialisation that fails without giving a reason gets a general text, so that no
        // failure goes unrecorded.
        Result r = Result::Fail();
        if (!Run([&] { r = step(); }))
            return false;
        if (!r.ok)
            Note(r.reason.isEmpty() ? QStringLiteral("初始化失败") : r.reason);
        return r.ok;
    }
    void Note(const QString& why) { m_failures << why; }
    bool Failed() const { return !m_failures.isEmpty(); }
    // Notes stay in the order they occurred: failures a and b give "a; b".
    QString Text() const { return m_failures.join(QStringLiteral("; ")); }

private:
    QStringList m_failures;
};

QWidget* Owner() { return ui::MainShell().OwnerWindow(); }

// Names are compared without regard to case; a name other than these two, the empty one included,
// gives null, which the branches pass on as it is.
db::Connection* ConnectionOf(const QString& conn)
{
    if (conn.compare(QLatin1String("ado"), Qt::CaseInsensitive) == 0)
        return gDbAdo();
    if (conn.compare(QLatin1String("sys"), Qt::CaseInsensitive) == 0)
        return gDbSys();
    return nullptr;
}

// Only 1 counts as modal; other values of the row become 0.
int ModalOf(const CmdEntry& e) { return e.Modal == 1 ? 1 : 0; }

// Blank text and "0", with or without spaces around, are false; "1" and "-1" are true.
bool FlagOf(const QString& value) { return value.trimmed() != QLatin1String("0") && !value.trimmed().isEmpty(); }

// The text of the refusal box of the permission tests.
QString DeniedText()
{
    return QStringLiteral("用户") + LoginUser().UserName +
           QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\r\r您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}

// The further rights test of a row: false when it refused (told already).
bool RowRightGranted(const CmdEntry& e)
{
    // SilentRight is an entry in the row's Before list that works as a marker for this test, not
    // as a setter call.
    const bool silent = e.Before.contains(QStringLiteral("SilentRight"));
    if (silent) {
        // Both objects tested without a box; a refusal of either gets the
        // router's own box once.
        if (IsOperDenied(e.CmdID, 1) || (e.RightID > 0 && IsOperDenied(e.RightID, 1))) {
            ui::MsgBox(DeniedText(), ui::vbExclamation);
            return false;
        }
        return true;
    }
    // A RightID of 0 or less means no further right is needed. IsOperDeniedMsg tells the user
    // about the refusal itself, so no box follows here.
    return e.RightID <= 0 || !IsOperDeniedMsg(e.RightID, 1);
}

// ---- Patterns -------------------------------------------------------------

void ShowOrderDlg(long lngID, long lngMsgID, Steps& steps)
{
    // The right belongs to the window's message number, which RunEntry takes from the row's MsgID
    // or, without one, from the command number. It can therefore differ from the right WinCmdMsg
    // has tested.
    if (IsOperDeniedMsg(lngMsgID, 1))
        return;
    OrderWindow* dlg = nullptr;
    // Stops both when creating the window raised an error and when it gave null; the steps below
    // use dlg without another test.
    if (!steps.Run([&] { dlg = Openers().NewOrder(); }) || !dlg)
        return;
    // The window was made for this command alone and has not been shown, so after a failed Init it
    // is unloaded here.
    if (!steps.Init([&] { return dlg->Init(lngID, 0, 0, QString()); })) {
        steps.Run([&] { dlg->Unload(); });
        return;
    }
    steps.Run([&] { dlg->SetMsgID(lngMsgID); });
    steps.Run([&] { dlg->Show(0, Owner()); });
}

// Closes a search window that is still open before asking for one, so the command does not
// continue with the old one. A failed Init prevents only the Show: the setting and the message
// number are still stored. With another InitName no initialisation runs and the window is shown as
// it is.
void FindOrderBranch(const CmdEntry& e, Steps& steps)
{
    steps.Run([&] { Openers().UnloadDlg(QStringLiteral("dlgFindOrder")); });
    // Not wrapped in a step: an error here leaves the branch and is noted by WinCmdMsg.
    FindOrderWindow& dlg = Openers().FindOrder();
    bool ok = true;
    if (e.InitName == QLatin1String("Init"))
        ok = steps.Init([&] { return dlg.Init(e.NumArg); });
    else if (e.InitName == QLatin1String("InitAuth"))
        ok = steps.Init([&] { return dlg.InitAuth(); });
    if (!e.Setting.isEmpty())
        steps.Run([&] { SaveRegSetting(QStringLiteral("OrderListIndex"), e.Setting); });
    if (e.MsgID)
        steps.Run([&] { dlg.SetMsgID(*e.MsgID); });
    if (ok)
        steps.Run([&] { dlg.Show(0, Owner()); });
}

void CustomerCall(CustomerBrowse& dlg, const QString& call, const QString& wParam, Steps& steps)
{
    const CmdCall c = SplitCmdCall(call);
    // The whole chain is one step, so an unknown name thrown at its end becomes a note and the
    // row's next call still runs.
    steps.Run([&] {
        if (c.Name == QLatin1String("HideProp")) {
            // Acts only when the command's argument is the same word; otherwise the call has no
            // effect.
            if (wParam == QLatin1String("HideProp"))
                dlg.SetShowProp(false);
        } else if (c.Name == QLatin1String("SetShowProp")) {
            dlg.SetShowProp(FlagOf(c.Value));
        } else if (c.Name == QLatin1String("SetShowNav")) {
            dlg.SetShowNav(FlagOf(c.Value));
        } else if (c.Name == QLatin1String("SetShowTree")) {
            // toInt and toLong give 0 for text that is not a number, so a mistyped value in the
            // table sets 0 and raises no error.
            dlg.SetShowTree(c.Value.toInt());
        } else if (c.Name == QLatin1String("SetPropID")) {
            dlg.SetPropID(c.Value.toLong());
        } else if (c.Name == QLatin1String("SetAuthState")) {
            dlg.SetAuthState(c.Value.toInt());
        } else if (c.Name == QLatin1String("SetBrowState")) {
            dlg.SetBrowState(c.Value.toInt());
        } else if (c.Name == QLatin1String("SetLoadAll")) {
            dlg.SetLoadAll(c.Value.toInt());
        } else if (c.Name == QLatin1String("SetParm")) {
            dlg.SetParm(c.Value);
        } else {
            throw std::runtime_error(("CmdTable: unknown call " + call).toStdString());
        }
    });
}

// The approval lists of project documents: a new browse form each time.
void ApprovalBranch(const CmdEntry& e, CustomerBrowse& dlg, Steps& steps)
{
    // Navigation and property panes are switched off before InitEx; the property pane comes back
    // just before Show, the navigation depends on the list.
    steps.Run([&] { dlg.SetShowNav(false); });
    steps.Run([&] { dlg.SetShowProp(false); });
    steps.Run([&] { dlg.SetShowTree(1); });
    if (!steps.Init([&] { return dlg.InitEx(e.NumArg, e.TextArg, nullptr); })) {
        steps.Run([&] { dlg.Unload(); });
        return;
    }
    const QString list = e.TextArg2;
    int authState = 0;
    // Waiting ends with the navigation hidden and authState 1. Approved ends with it hidden too,
    // but with BrowState 1 and authState 0. Another list, such as the user's own documents, ends
    // with it shown and authState 0.
    if (list == QLatin1String("Waiting")) {
        authState = 1;
    } else {
        steps.Run([&] { dlg.SetShowNav(true); });
        if (list == QLatin1String("Approved")) {
            steps.Run([&] { dlg.SetBrowState(1); });
            steps.Run([&] { dlg.SetShowNav(false); });
        }
    }
    const QString filter = ApprovalFilter(list, LoginUser().UserName);
    steps.Run([&] { dlg.SetSqlCont(filter); });
    steps.Run([&] { dlg.SetAuthState(authState); });
    steps.Run([&] { dlg.SetAuthAuthBatch(1); });
    steps.Run([&] { dlg.SetShowProp(true); });
    steps.Run([&] { dlg.Show(0, Owner()); });
}

// A row asks either for a window of its own or for the shared one, and that decides the clean-up:
// a new window is unloaded when its Init fails, while the shared one is kept for the next command.
void CustomerBranch(const CmdEntry& e, const QString& wParam, Steps& steps)
{
    const bool isNew = e.NewInstance();
    CustomerBrowse* dlg = nullptr;
    if (!steps.Run([&] { dlg = isNew ? Openers().NewCustomer() : &Openers().SharedCustomer(); }) || !dlg)
        return;
    // The shared form keeps its setters' values from one command to the
    // next; every command starts it from clean settings.
    if (!isNew)
        steps.Run([&] { dlg->ClearSettings(); });
    // A filled TextArg2 marks an approval list. ApprovalBranch then does everything, and the row's
    // InitName, Before, MsgID and After are not used.
    if (!e.TextArg2.isEmpty()) {
        ApprovalBranch(e, *dlg, steps);
        return;
    }
    const bool ok = e.InitName == QLatin1String("InitEx")
                        ? steps.Init([&] { return dlg->InitEx(e.NumArg, e.TextArg, nullptr); })
                        : steps.Init([&] { return dlg->Init(e.NumArg, nullptr); });
    if (!ok) {
        if (isNew)
            steps.Run([&] { dlg->Unload(); });
        return;
    }
    // Before and After are meant relative to SetMsgID, not to Init: both lists run on a window
    // that is already initialised.
    for (const QString& call : e.Before)
        CustomerCall(*dlg, call, wParam, steps);
    if (e.MsgID)
        steps.Run([&] { dlg->SetMsgID(*e.MsgID); });
    for (const QString& call : e.After)
        CustomerCall(*dlg, call, wParam, steps);
    steps.Run([&] { dlg->Show(0, Owner()); });
}

void TypeSetBranch(const CmdEntry& e, const QString& wParam, Steps& steps)
{
    QString key = e.TextArg;
    bool showNav = e.Flag != 0;
    QString field = e.KeyField;
    // The word "wParam" in the table stands for the argument of the command. If that argument is
    // empty, field is empty too and the row's TextArg stays the key.
    if (field == QLatin1String("wParam"))
        field = wParam;
    if (!field.isEmpty()) {
        long listID = 0;
        if (!steps.Run([&] { listID = GetTypeListIDByField(field); }))
            return;
        // 0: the operator declined to add the missing list, or it could not
        // be read or stored (logged there): there is no list to open.
        if (listID == 0)
            return;
        // The key of a list is its number followed by K, so list 12 gives "12K". A single list is
        // shown without navigation, whatever the row's Flag says.
        key = QString::number(listID) + QLatin1Char('K');
        showNav = false;
    }
    TypeSetWindow& dlg = Openers().TypeSet();
    const bool ok = steps.Init([&] { return dlg.Init(key, ConnectionOf(e.Conn), e.TextArg2, showNav); });
    if (e.MsgID)
        steps.Run([&] { dlg.SetMsgID(*e.MsgID); });
    if (ok)
        steps.Run([&] { dlg.Show(ModalOf(e), Owner()); });
}

// Of the row's Before calls only SetParm is applied, after Init in spite of the list's name; other
// names are skipped without a note, unlike in CustomerCall.
void TypeSetExBranch(const CmdEntry& e, Steps& steps)
{
    TypeSetExWindow& dlg = Openers().TypeSetEx();
    const bool ok = steps.Init([&] { return dlg.Init(e.NumArg, ConnectionOf(e.Conn), e.Flag); });
    for (const QString& call : e.Before) {
        const CmdCall c = SplitCmdCall(call);
        if (c.Name == QLatin1String("SetParm"))
            steps.Run([&] { dlg.SetParm(c.Value.toLong()); });
    }
    if (ok)
        steps.Run([&] { dlg.Show(0, Owner()); });
}

void ReportBranch(const CmdEntry& e, Steps& steps)
{
    ReportWindow& dlg = Openers().Report();
    // The table may name a setting instead of giving a value: RptStrIndex is replaced by the text
    // from SoftParm(), and further down ShowDebug by the number from SysIni().
    const QString index = e.TextArg2 == QLatin1String("RptStrIndex") ? SoftParm().RptStrIndex : e.TextArg2;
    const bool ok = steps.Init([&] { return dlg.Init(e.NumArg, e.TextArg, index, e.Flag != 0); });
    for (const QString& call : e.After) {
        const CmdCall c = SplitCmdCall(call);
        if (c.Name == QLatin1String("SetParm"))
            steps.Run([&] { dlg.SetParm(c.Value == QLatin1String("ShowDebug") ? SysIni().ShowDebug : c.Value.toInt()); });
    }
    if (ok)
        steps.Run([&] { dlg.Show(0, Owner()); });
}

// 1077: one report without the tree for a positive argument, else all with it.
void ShowReportBranch(const QString& wParam, Steps& steps)
{
    bool isNumber = false;
    const double value = wParam.trimmed().toDouble(&isNumber);
    if (isNumber && value > 0) {
        // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
        const long id = long(std::nearbyint(value)); // half to the even neighbour
        steps.Run([&] { Openers().ShowReport(id, false); });
    } else {
        steps.Run([&] { Openers().ShowReport(-1, true); });
    }
}

void AddRecordBranch(const CmdEntry& e, Steps& steps)
{
    ObjectAddEditArgs args;
    args.Oper = 2;
    args.ParentValue = e.ParentValue;
    args.GridType = e.NumArg;
    args.TableName = e.TextArg;
    args.TableGroup = e.TextArg2;
    // 0 stands for a row without a message number.
    args.MsgID = e.MsgID.value_or(0);
    args.Conn = nullptr;
    steps.Run([&] { Openers().ObjectAddEdit(args); });
}

void ShareFolderBranch(Steps& steps)
{
    const QString path = ParmSet().ServerSharePath;
    bool opened = false;
    // The tests run from left to right, so a blank path is never looked up and only an existing
    // folder is opened. An error raised here leaves opened false: the user gets the box below and
    // the log gets the note.
    steps.Run([&] { opened = !path.trimmed().isEmpty() && QFileInfo(path).isDir() && Openers().OpenFolder(path); });
    if (!opened)
        ui::MsgBox(QStringLiteral("无法打开") + path + QStringLiteral("请确保能够正确访问该共享资源\r可在【工具】-【系统选项】-【文件设置】设置共享资源"),
                   ui::vbExclamation);
}

// Takes the kinds that RunEntry does not handle itself. Kinds that end in a single call run as one
// step, while the two windows with an Init are shown only if it succeeded. A kind found in neither
// chain is noted, so a mistake in the table shows up in the log.
void ToolBranch(const CmdEntry& e, Steps& steps)
{
    const QString& k = e.Kind;
    if (k == QLatin1String("dlgSysLog")) {
        steps.Run([&] { Openers().ShowSysLog(e.NumArg); });
    } else if (k == QLatin1String("dlgPerm")) {
        steps.Run([&] { Openers().ShowPerm(ModalOf(e)); });
    } else if (k == QLatin1String("ShowBackRestore")) {
        steps.Run([&] { Openers().ShowBackRestore(int(e.NumArg), ModalOf(e)); });
    } else if (k == QLatin1String("frmGoods")) {
        GoodsWindow& dlg = Openers().Goods();
        const bool ok = steps.Init([&] { return dlg.Init(e.NumArg, nullptr); });
        if (e.MsgID)
            steps.Run([&] { dlg.SetMsgID(*e.MsgID); });
        if (ok)
            steps.Run([&] { dlg.Show(0, Owner()); });
    } else if (k == QLatin1String("dlgSysSet")) {
        steps.Run([&] { Openers().ShowSysSet(e.TextArg); });
    } else if (k == QLatin1String("dlgPwd")) {
        steps.Run([&] { Openers().ShowPwd(ConnectionOf(e.Conn), LoginUser().UserName, e.NumArg); });
    } else if (k == QLatin1String("dlgSysInfo")) {
        // Falls back to the command number when the row has no message number.
        steps.Run([&] { Openers().ShowSysInfo(e.MsgID.value_or(e.CmdID), ModalOf(e)); });
    } else if (k == QLatin1String("dlgWzdGZ")) {
        WzdGZWindow& dlg = Openers().WzdGZ();
        if (steps.Init([&] { return dlg.Init(e.NumArg); }))
            steps.Run([&] { dlg.Show(0, Owner()); });
    } else if (k == QLatin1String("ShareFolder")) {
        ShareFolderBranch(steps);
    } else if (k == QLatin1String("ProcSysLock")) {
        steps.Run([&] { Openers().ProcSysLock(); });
    } else {
        steps.Note(QStringLiteral("CmdTable: unknown kind ") + k);
    }
}

// The right comes first, so a refused command creates no window. A row with an empty Kind ends
// after that test, because it has nothing to open. A new kind needs a branch here or in
// ToolBranch.
void RunEntry(const CmdEntry& e, const QString& wParam, Steps& steps)
{
    if (!RowRightGranted(e))
        return;
    const QString& k = e.Kind;
    if (k.isEmpty())
        return;
    if (k == QLatin1String("dlgOrder"))
        ShowOrderDlg(e.NumArg, e.MsgID.value_or(e.CmdID), steps);
    else if (k == QLatin1String("dlgFindOrder"))
        FindOrderBranch(e, steps);
    else if (k == QLatin1String("dlgCustomer"))
        CustomerBranch(e, wParam, steps);
    else if (k == QLatin1String("dlgTypeSet"))
        TypeSetBranch(e, wParam, steps);
    else if (k == QLatin1String("dlgTypeSetEx"))
        TypeSetExBranch(e, steps);
    else if (k == QLatin1String("frmReport"))
        ReportBranch(e, steps);
    else if (k == QLatin1String("ShowReport"))
        ShowReportBranch(wParam, steps);
    else if (k == QLatin1String("ObjectAddEdit"))
        AddRecordBranch(e, steps);
    else
        ToolBranch(e, steps);
}

bool SetOpenAndLoggedIn()
{
    db::Connection* c = gDbAdo();
    // The null test has to stay first, since the next one calls through the pointer.
    return c && c->IsOpen() && LoginUser().LoggedIn;
}

} // namespace

// Commas are put around both the stored list and the name. For user Li the list "Wang,Li," becomes
// ",Wang,Li,," and contains ",Li,", while "Lin," becomes ",Lin,," and does not. LikeEscape makes
// wildcard characters in a name count as plain text and belongs together with LikeEscapeClause at
// the end of the condition; change one only with the other. A list that is neither Waiting nor
// Approved selects the user's own documents by plain equality.
QString ApprovalFilter(const QString& list, const QString& userName)
{
    // The name lists hold names joined by "," (often with one at the end):
    // the user is one whole entry of the list, never a piece of another name.
    const QString entry = db::Connection::Quote(QStringLiteral("%,") + db::Connection::LikeEscape(userName) + QStringLiteral(",%"));
    QString filter;
    if (list == QLatin1String("Waiting"))
        filter = QStringLiteral("(','+NextAuthMan+',') Like ") + entry + db::Connection::LikeEscapeClause();
    else if (list == QLatin1String("Approved"))
        filter = QStringLiteral(" (','+AuthEdManList+',') Like ") + entry + db::Connection::LikeEscapeClause();
    else
        filter = QStringLiteral("BillMan=") + db::Connection::Quote(userName);
    // Joined to whichever condition was chosen, so all the lists are limited to rows with ParentID
    // 0.
    return filter + QStringLiteral(" And ParentID=0");
}

// The return value says whether a module knows the command, not whether it ran: a command stopped
// by RequireOpenSet still gives true, and false is left for a number nobody registered.
bool RunModuleCommand(int id, const QString& caption, QWidget* owner)
{
    const CommandTable::Entry* e = InstalledCommands().Find(id);
    if (!e)
        return false;
    if (e->need == CommandTable::NeedsOpenSet && !RequireOpenSet())
        return true;
    e->run(CommandCall{id, caption, CurrentSession(), owner});
    return true;
}

void WinCmdMsg(int iMsgID, const QString& wParam, const QString&)
{
    Steps steps;
    try {
        // Without an open set and a login nothing runs. RequireOpenSet is called only for a row
        // that would open something, and the command ends here whatever it answers, so it has to
        // be given again afterwards.
        if (!SetOpenAndLoggedIn()) {
            const CmdEntry* e = FindCmdEntry(iMsgID);
            if (e && !e->Kind.isEmpty())
                RequireOpenSet();
            return;
        }
        // Tested before the lookup, so it covers the commands of modules as well as the rows of
        // the table.
        if (IsOperDeniedMsg(iMsgID, 1))
            return;
        const CmdEntry* e = FindCmdEntry(iMsgID);
        if (!e) {
            // A command a module registers (a workspace picture of its window).
            RunModuleCommand(iMsgID, QString(), Owner());
            return;
        }
        RunEntry(*e, wParam, steps);
    } catch (const std::exception& e) {
        // Catches what was raised outside a step, for instance while fetching a shared window;
        // notes made before that are kept and logged with it.
        steps.Note(QString::fromUtf8(e.what()));
    }
    // A refused right is not a note, so it leaves no line here; only failed steps do.
    if (steps.Failed())
        WriteErrorLog("mdlNav", QStringLiteral("WinCmdMsg"), QString(), steps.Text());
}

/*
 * Opens the shell's secondary windows for callers that know only the WindowOpeners interface.
 * Openers() yields the installed service, or a default instance when none is installed; its
 * methods show a real dialog, hand out a window object, or report a module as not built. Shared
 * dialogs are reused and shown only when not already on screen, while dialogs made on the stack
 * are shown modally. Window objects returned by pointer destroy themselves in Show or Unload,
 * whereas those returned by reference are statics that callers must not delete.
 */
#include "shell/Openers.h"
#include "accounts/forms/BackRestore.h"
#include "accounts/forms/dlgDBClear.h"
#include "accounts/forms/dlgSysInfo.h"
#include "bills/forms/OrderFormOpener.h"
#include "bills/forms/dlgOrder.h"
#include "core/NotBuilt.h"
#include "core/System.h"
#include "platform/forms/Form.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Shell.h"
#include "security/Permissions.h"
#include "security/forms/dlgPerm.h"
#include "security/forms/dlgPwd.h"
#include "security/forms/dlgSysLog.h"
#include "shell/dlgSysSet.h"
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <memory>

// Turns an internal window name into the caption the operator reads. A name without an entry comes
// back unchanged, so the message still names something.
QString NotBuiltCaption(const QString& windowName)
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("dlgOrder"), QStringLiteral("单据")},
        {QStringLiteral("dlgFindOrder"), QStringLiteral("业务查找")},
        {QStringLiteral("dlgCustomer"), QStringLiteral("资料浏览")},
        {QStringLiteral("frmGoods"), QStringLiteral("商品资料")},
        {QStringLiteral("dlgTypeSet"), QStringLiteral("类别维护")},
        {QStringLiteral("dlgTypeSetEx"), QStringLiteral("分组类别维护")},
        {QStringLiteral("dlgWzdGZ"), QStringLiteral("月度处理")},
        {QStringLiteral("frmReport"), QStringLiteral("报表")},
        {QStringLiteral("frmRemind"), QStringLiteral("提醒")},
        {QStringLiteral("dlgInputEx"), QStringLiteral("资料录入")},
        {QStringLiteral("ProcSysLock"), QStringLiteral("系统锁定")},
    };
    return captions.value(windowName, windowName);
}

namespace {

// Asked anew at each call, so a dialog gets the owner window that is current when it is shown.
QWidget* Owner() { return ui::MainShell().OwnerWindow(); }

// The bill form behind the opener interface: a new dlgOrder on a bill type.
class BillFormWindow : public OrderWindow {
public:
    // The form is created together with the wrapper, so SetMsgID and Init can reach it before
    // anything is visible.
    BillFormWindow() : m_form(new dlgOrder()) {}
    Result Init(long lngID, int lngModal, long lngObjID, const QString& strMsg) override
    {
        // The form reports no result itself, so the order type it has loaded is inspected: 0 means
        // the bill type was not found. On that failure neither object is freed, and the caller
        // still has to call Unload.
        m_form->Init(nullptr, lngID, lngModal, lngObjID, strMsg);
        if (m_form->Context().OrderType == 0)
            return Result::Fail(QStringLiteral("单据类型不存在：") + QString::number(lngID));
        return Result::Ok();
    }
    void SetMsgID(long lMsgID) override { m_form->SetMsgID(lMsgID); }
    void Show(int modal, QWidget* owner) override
    {
        // The wrapper deletes itself when this method ends, even if showing the form throws. The
        // form is a raw pointer and is passed on to ShowOrderForm, so it outlives the wrapper. The
        // caller must not touch the wrapper after Show, nor call Unload on it.
        std::unique_ptr<BillFormWindow> self(this);
        dlgOrder* form = m_form;
        m_form = nullptr;
        ShowOrderForm(form, modal != 0, owner);
    }
    void Unload() override
    {
        // For a window that was initialised but not shown: the form goes first, then the wrapper,
        // which is why both must have come from new.
        delete m_form;
        delete this;
    }

private:
    dlgOrder* m_form = nullptr;
};

// Stand-ins of the windows of later modules: they keep nothing beyond what
// the interface keeps and name their module when shown.
class NotBuiltFindOrder : public FindOrderWindow {
public:
    // Success lets the caller carry on to Show, where the operator gets the message.
    Result Init(long) override { return Result::Ok(); }
    Result InitAuth() override { return Result::Ok(); }
    void SetMsgID(long) override {}
    void Show(int, QWidget*) override { ShowNotBuilt(NotBuiltCaption(QStringLiteral("dlgFindOrder"))); }
};

// Serves both as the shared customer window and as a separately created one; m_owned decides
// whether the object may delete itself.
class NotBuiltCustomer : public CustomerBrowse {
public:
    explicit NotBuiltCustomer(bool owned) : m_owned(owned) {}
    Result Init(long, forms::Form*) override
    {
        // Init and InitEx differ in ShowNav alone: true here, false there. Callers can read these
        // settings, so they are kept even though no window appears.
        m_settings.ShowNav = true;
        m_settings.ShowProp = true;
        return Result::Ok();
    }
    Result InitEx(long, const QString&, forms::Form*) override
    {
        m_settings.ShowNav = false;
        m_settings.ShowProp = true;
        return Result::Ok();
    }
    void Show(int, QWidget*) override
    {
        // A text in Parm takes precedence over the general caption. It is copied into a local
        // before the object can delete itself.
        const QString caption = m_settings.Parm.isEmpty() ? NotBuiltCaption(QStringLiteral("dlgCustomer")) : m_settings.Parm;
        if (m_owned) {
            std::unique_ptr<NotBuiltCustomer> self(this);
            ShowNotBuilt(caption);
        } else {
            ShowNotBuilt(caption);
        }
    }
    void Unload() override
    {
        // The shared instance is a static, and deleting it would be undefined behaviour, so Unload
        // leaves it alone.
        if (m_owned)
            delete this;
    }

private:
    bool m_owned;
};

class NotBuiltGoods : public GoodsWindow {
public:
    Result Init(long, forms::Form*) override { return Result::Ok(); }
    void SetMsgID(long) override {}
    void Show(int, QWidget*) override { ShowNotBuilt(NotBuiltCaption(QStringLiteral("frmGoods"))); }
};

class NotBuiltTypeSet : public TypeSetWindow {
public:
    Result Init(const QString&, db::Connection*, const QString&, bool) override { return Result::Ok(); }
    void SetMsgID(long) override {}
    void Show(int, QWidget*) override { ShowNotBuilt(NotBuiltCaption(QStringLiteral("dlgTypeSet"))); }
};

class NotBuiltTypeSetEx : public TypeSetExWindow {
public:
    Result Init(long, db::Connection*, long) override { return Result::Ok(); }
    void SetParm(long) override {}
    void Show(int, QWidget*) override { ShowNotBuilt(NotBuiltCaption(QStringLiteral("dlgTypeSetEx"))); }
};

class NotBuiltWzdGZ : public WzdGZWindow {
public:
    Result Init(long) override { return Result::Ok(); }
    void Show(int, QWidget*) override { ShowNotBuilt(NotBuiltCaption(QStringLiteral("dlgWzdGZ"))); }
};

class NotBuiltReport : public ReportWindow {
public:
    Result Init(long, const QString&, const QString&, bool) override { return Result::Ok(); }
    void SetParm(int) override {}
    void SetClickSql(const QString&) override {}
    void Show(int, QWidget*) override { ShowNotBuilt(NotBuiltCaption(QStringLiteral("frmReport"))); }
};

WindowOpeners& DefaultOpeners()
{
    static WindowOpeners service;
    return service;
}

// Null means that the default service is in use. The pointer is not owned, so an installed service
// must stay alive until it is replaced.
WindowOpeners* g_installed = nullptr;

// The one stand-in of a shared window, made when first asked for.
template <class T>
T& Shared()
{
    static T w;
    return w;
}

} // namespace

OrderWindow* WindowOpeners::NewOrder() { return new BillFormWindow; }

FindOrderWindow& WindowOpeners::FindOrder() { return Shared<NotBuiltFindOrder>(); }

CustomerBrowse& WindowOpeners::SharedCustomer()
{
    // Shared<T>() needs a default constructor, and this class takes the ownership flag, hence a
    // separate static.
    static NotBuiltCustomer w(false);
    return w;
}

CustomerBrowse* WindowOpeners::NewCustomer() { return new NotBuiltCustomer(true); }

GoodsWindow& WindowOpeners::Goods() { return Shared<NotBuiltGoods>(); }

TypeSetWindow& WindowOpeners::TypeSet() { return Shared<NotBuiltTypeSet>(); }

TypeSetExWindow& WindowOpeners::TypeSetEx() { return Shared<NotBuiltTypeSetEx>(); }

WzdGZWindow& WindowOpeners::WzdGZ() { return Shared<NotBuiltWzdGZ>(); }

ReportWindow& WindowOpeners::Report() { return Shared<NotBuiltReport>(); }

void WindowOpeners::ShowReport(long, bool) { ShowNotBuilt(NotBuiltCaption(QStringLiteral("frmReport"))); }

// The reminder window belongs to the report module; until it is built there
// is nothing to remind of, and the minute timer must not interrupt the
// operator with a message.
void WindowOpeners::ShowRemind() {}

// The add right of the identifier named comes first, as the record input
// form will ask it; a refusal has been told by the test.
void WindowOpeners::ObjectAddEdit(const ObjectAddEditArgs& args)
{
    // An identifier of 0 or less names no right to test, so the check is skipped and the message
    // follows directly.
    if (args.MsgID > 0 && IsOperDeniedMsg(args.MsgID, 2))
        return;
    ShowNotBuilt(NotBuiltCaption(QStringLiteral("dlgInputEx")));
}

void WindowOpeners::ProcSysLock() { ShowNotBuilt(NotBuiltCaption(QStringLiteral("ProcSysLock"))); }

// The plan states are kept by the equipment module; the plan report that
// follows names the missing module.
void WindowOpeners::UpdateJHStateAll(const QString&) {}

bool WindowOpeners::RunExternExe(long cmdID)
{
    // Commands 1651 to 1655 map to entries 1 to 5: 1652 gives n = 2 and reads list index 1. A
    // number outside that range or beyond the configured list returns true, as there is nothing to
    // start and so no failure to report.
    const long n = cmdID - 1650;
    if (n < 1 || n > 5 || n > SysIni().ExternExe.size())
        return true;
    const QString entry = SysIni().ExternExe.at(int(n - 1));
    // Only the part before the first bar is the program; the rest of the entry is not used here.
    const QString program = entry.section(QLatin1Char('|'), 0, 0).trimmed();
    if (program.isEmpty())
        return true;
    const QFileInfo fi(program);
    // An executable file is started detached, with its own folder as working directory and no
    // arguments. Anything else, such as a document, goes to the desktop's handler, and either way
    // the result tells whether the start succeeded.
    if (fi.isFile() && fi.isExecutable())
        return QProcess::startDetached(fi.absoluteFilePath(), {}, fi.absolutePath());
    return ui::OpenWithDesktop(program);
}

void WindowOpeners::ShowSysLog(long lGridType)
{
    dlgSysLog* dlg = dlgSysLog::instance();
    // Runs even when the log is already on screen, so an open window is set to the requested grid
    // type.
    dlg->Init(lGridType);
    if (!dlg->IsShown())
        dlg->Show(forms::vbModeless, Owner());
}

void WindowOpeners::ShowPerm(int modal)
{
    dlgPerm* dlg = dlgPerm::instance();
    // While the window is shown a further call does nothing, and the modal argument is then
    // ignored.
    if (!dlg->IsShown())
        dlg->Show(modal, Owner());
}

void WindowOpeners::ShowPwd(db::Connection* conn, const QString& strUsrName, long lPermType)
{
    // The dialog lives on the stack and therefore has to be modal: a modeless Show would return at
    // once and the dialog would be destroyed.
    dlgPwd dlg;
    dlg.Init(conn, strUsrName, lPermType);
    dlg.Show(forms::vbModal, Owner());
}

void WindowOpeners::ShowSysInfo(long lMsgID, int modal)
{
    dlgSysInfo* dlg = dlgSysInfo::instance();
    dlg->SetMsgID(lMsgID);
    if (!dlg->IsShown())
        dlg->Show(modal, Owner());
}

// The leading colons select the free function; without them the method would call itself
// endlessly.
void WindowOpeners::ShowBackRestore(int operKind, int modal) { ::ShowBackRestore(operKind, modal); }

void WindowOpeners::ShowSysSet(const QString& strKey)
{
    // QPointer becomes null when the dialog is destroyed, so the next call creates a new one
    // instead of using a dangling pointer.
    static QPointer<dlgSysSet> shared;
    dlgSysSet* dlg = nullptr;
    // An options dialog opened by other code is preferred to the one kept here, so that no second
    // one appears beside it.
    for (forms::Form* f : forms::OpenForms())
        if (f->Name() == QLatin1String("dlgSysSet"))
            dlg = qobject_cast<dlgSysSet*>(f);
    if (!dlg) {
        if (!shared)
            shared = new dlgSysSet;
        dlg = shared;
    }
    // An empty key leaves the dialog on its current page.
    if (!strKey.isEmpty())
        dlg->Init(strKey);
    if (!dlg->IsShown())
        dlg->Show(forms::vbModeless, Owner());
}

void WindowOpeners::ShowDBClear(db::Connection* conn)
{
    dlgDBClear dlg;
    dlg.Init(conn);
    dlg.Show(forms::vbModal, Owner());
}

void WindowOpeners::UnloadDlg(const QString& name)
{
    // Every open form of that name is unloaded, not just the first; a name that matches none has
    // no effect.
    for (forms::Form* f : forms::OpenForms())
        if (f->Name() == name)
            f->Unload();
}

bool WindowOpeners::OpenFolder(const QString& path)
{
    // A path that names a file is refused as well, since the desktop would open the file itself.
    if (path.trimmed().isEmpty() || !QFileInfo(path).isDir())
        return false;
    return ui::OpenWithDesktop(path);
}

WindowOpeners& Openers() { return g_installed ? *g_installed : DefaultOpeners(); }

WindowOpeners* InstallOpeners(WindowOpeners* service)
{
    // The earlier service is returned so that the caller can put it back later; passing null
    // returns to the default one.
    WindowOpeners* before = g_installed;
    g_installed = service;
    return before;
}

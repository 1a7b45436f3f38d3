#include "core/ui/ModuleWindows.h"
#include "core/NotBuilt.h"
#include "core/System.h"
#include "platform/forms/Form.h"
#include "platform/ui/DesktopOpen.h"
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <memory>

QString NotBuiltCaption(const QString& windowName)
{
    // Built once, at the first call. The keys are matched exactly, case included, so a key must be
    // spelled as the callers below pass it.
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
        // Windows of this build, named only when their module is left out.
        {QStringLiteral("dlgSysLog"), QStringLiteral("系统日志")},
        {QStringLiteral("dlgPerm"), QStringLiteral("用户权限")},
        {QStringLiteral("dlgPwd"), QStringLiteral("密码设置")},
        {QStringLiteral("dlgSysInfo"), QStringLiteral("单位信息")},
        {QStringLiteral("dlgBackRestore"), QStringLiteral("备份恢复")},
        {QStringLiteral("dlgDBClear"), QStringLiteral("数据清理")},
        {QStringLiteral("dlgSysSet"), QStringLiteral("系统选项")},
    };
    // The name doubles as the default value: "dlgOrder" gives 单据, while a name absent from the
    // table comes back unchanged, so the message is never left without a subject.
    return captions.value(windowName, windowName);
}

namespace {

void TellNotBuilt(const char* windowName) { ShowNotBuilt(NotBuiltCaption(QString::fromLatin1(windowName))); }

// Stand-ins of the windows of modules not built: they keep nothing beyond
// what the interface keeps and name their module when shown.
class NotBuiltOrder : public OrderWindow {
public:
    Result Init(long, int, long, const QString&) override { return Result::Ok(); }
    void SetMsgID(long) override {}
    void Show(int, QWidget*) override
    {
        // Takes ownership before the message appears, so the object is freed when Show returns,
        // even if showing the message throws.
        std::unique_ptr<NotBuiltOrder> self(this);
        TellNotBuilt("dlgOrder");
    }
    void Unload() override { delete this; }
};

class NotBuiltFindOrder : public FindOrderWindow {
public:
    Result Init(long) override { return Result::Ok(); }
    Result InitAuth() override { return Result::Ok(); }
    void SetMsgID(long) override {}
    void Show(int, QWidget*) override { TellNotBuilt("dlgFindOrder"); }
};

// Serves both lifetimes of the browse form: m_owned is true for a heap object that ends itself,
// false for the static shared one that must never be deleted.
class NotBuiltCustomer : public CustomerBrowse {
public:
    explicit NotBuiltCustomer(bool owned) : m_owned(owned) {}
    Result Init(long, forms::Form*) override
    {
        // Only these two flags are set. Other settings left by an earlier command survive Init, so
        // a user of the shared instance calls ClearSettings first, and calls setters for these
        // flags after Init, or they are overwritten.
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
        // A caption set through SetParm wins, so the message names the list the command asked for.
        // It is copied here, before the object can go away.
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
        // On the shared instance this does nothing, since deleting a static object would be
        // undefined behaviour.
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
    void Show(int, QWidget*) override { TellNotBuilt("frmGoods"); }
};

class NotBuiltTypeSet : public TypeSetWindow {
public:
    Result Init(const QString&, db::Connection*, const QString&, bool) override { return Result::Ok(); }
    void SetMsgID(long) override {}
    void Show(int, QWidget*) override { TellNotBuilt("dlgTypeSet"); }
};

class NotBuiltTypeSetEx : public TypeSetExWindow {
public:
    Result Init(long, db::Connection*, long) override { return Result::Ok(); }
    void SetParm(long) override {}
    void Show(int, QWidget*) override { TellNotBuilt("dlgTypeSetEx"); }
};

class NotBuiltWzdGZ : public WzdGZWindow {
public:
    Result Init(long) override { return Result::Ok(); }
    void Show(int, QWidget*) override { TellNotBuilt("dlgWzdGZ"); }
};

class NotBuiltReport : public ReportWindow {
public:
    Result Init(long, const QString&, const QString&, bool) override { return Result::Ok(); }
    void SetParm(int) override {}
    void SetClickSql(const QString&) override {}
    void Show(int, QWidget*) override { TellNotBuilt("frmReport"); }
};

// The one stand-in of a shared window, made when first asked for.
template <class T>
T& Shared()
{
    // Each T has its own static, built on the first call and kept until the program ends. T needs
    // a default constructor.
    static T w;
    return w;
}

WindowOpeners& DefaultOpeners()
{
    static WindowOpeners service;
    return service;
}

// Null means the default openers are in use. The pointer is not owned: nothing here deletes the
// object.
WindowOpeners* g_installed = nullptr;

} // namespace

// ---- The stand-ins of the module services ------------------------------------

OrderWindow* BillWindowService::NewOrder() { return new NotBuiltOrder; }
FindOrderWindow& BillWindowService::FindOrder() { return Shared<NotBuiltFindOrder>(); }

CustomerBrowse& RecordWindowService::SharedCustomer()
{
    // Made here rather than through Shared, because the constructor needs the ownership flag.
    static NotBuiltCustomer w(false);
    return w;
}
CustomerBrowse* RecordWindowService::NewCustomer() { return new NotBuiltCustomer(true); }
void RecordWindowService::ObjectAddEdit(const ObjectAddEditArgs&) { TellNotBuilt("dlgInputEx"); }
TypeSetWindow& RecordWindowService::TypeSet() { return Shared<NotBuiltTypeSet>(); }
TypeSetExWindow& RecordWindowService::TypeSetEx() { return Shared<NotBuiltTypeSetEx>(); }

GoodsWindow& GoodsWindowService::Goods() { return Shared<NotBuiltGoods>(); }

ReportWindow& ReportWindowService::Report() { return Shared<NotBuiltReport>(); }
// Does not go through Report(): a module that overrides Report() alone still gets this message
// from ShowReport, so it overrides both.
void ReportWindowService::ShowReport(long, bool) { TellNotBuilt("frmReport"); }
// Until the report module is built there is nothing to remind of, and the
// minute timer must not interrupt the operator with a message.
void ReportWindowService::ShowRemind() {}

WzdGZWindow& VerticalWindowService::WzdGZ() { return Shared<NotBuiltWzdGZ>(); }
// The plan states are kept by the equipment module; the plan report that
// follows names the missing module.
void VerticalWindowService::UpdateJHStateAll(const QString&) {}

void RightsWindowService::ShowSysLog(long) { TellNotBuilt("dlgSysLog"); }
void RightsWindowService::ShowPerm(int) { TellNotBuilt("dlgPerm"); }
void RightsWindowService::ShowPwd(db::Connection*, const QString&, long) { TellNotBuilt("dlgPwd"); }

void SetWindowService::ShowSysInfo(long, int) { TellNotBuilt("dlgSysInfo"); }
void SetWindowService::ShowBackRestore(int, int) { TellNotBuilt("dlgBackRestore"); }
void SetWindowService::ShowDBClear(db::Connection*) { TellNotBuilt("dlgDBClear"); }
void SetWindowService::ProcSysLock() { TellNotBuilt("ProcSysLock"); }

void OptionsWindowService::ShowSysSet(const QString&) { TellNotBuilt("dlgSysSet"); }

// ---- The default openers ---------------------------------------------------------

OrderWindow* WindowOpeners::NewOrder() { return ModuleWindows<BillWindowService>().NewOrder(); }
// The service is looked up anew here and not cached, so the answer follows what the registry holds
// at the time of the call.
FindOrderWindow& WindowOpeners::FindOrder() { return ModuleWindows<BillWindowService>().FindOrder(); }
CustomerBrowse& WindowOpeners::SharedCustomer() { return ModuleWindows<RecordWindowService>().SharedCustomer(); }
CustomerBrowse* WindowOpeners::NewCustomer() { return ModuleWindows<RecordWindowService>().NewCustomer(); }
GoodsWindow& WindowOpeners::Goods() { return ModuleWindows<GoodsWindowService>().Goods(); }
TypeSetWindow& WindowOpeners::TypeSet() { return ModuleWindows<RecordWindowService>().TypeSet(); }
TypeSetExWindow& WindowOpeners::TypeSetEx() { return ModuleWindows<RecordWindowService>().TypeSetEx(); }
WzdGZWindow& WindowOpeners::WzdGZ() { return ModuleWindows<VerticalWindowService>().WzdGZ(); }
ReportWindow& WindowOpeners::Report() { return ModuleWindows<ReportWindowService>().Report(); }
void WindowOpeners::ShowReport(long lAnlyType, bool bShowNav) { ModuleWindows<ReportWindowService>().ShowReport(lAnlyType, bShowNav); }
void WindowOpeners::ShowRemind() { ModuleWindows<ReportWindowService>().ShowRemind(); }
void WindowOpeners::ObjectAddEdit(const ObjectAddEditArgs& args) { ModuleWindows<RecordWindowService>().ObjectAddEdit(args); }
void WindowOpeners::ProcSysLock() { ModuleWindows<SetWindowService>().ProcSysLock(); }
void WindowOpeners::UpdateJHStateAll(const QString& planTable) { ModuleWindows<VerticalWindowService>().UpdateJHStateAll(planTable); }

void WindowOpeners::ShowSysLog(long lGridType) { ModuleWindows<RightsWindowService>().ShowSysLog(lGridType); }
void WindowOpeners::ShowPerm(int modal) { ModuleWindows<RightsWindowService>().ShowPerm(modal); }
void WindowOpeners::ShowPwd(db::Connection* conn, const QString& strUsrName, long lPermType)
{
    ModuleWindows<RightsWindowService>().ShowPwd(conn, strUsrName, lPermType);
}
void WindowOpeners::ShowSysInfo(long lMsgID, int modal) { ModuleWindows<SetWindowService>().ShowSysInfo(lMsgID, modal); }
void WindowOpeners::ShowBackRestore(int operKind, int modal) { ModuleWindows<SetWindowService>().ShowBackRestore(operKind, modal); }
void WindowOpeners::ShowDBClear(db::Connection* conn) { ModuleWindows<SetWindowService>().ShowDBClear(conn); }
void WindowOpeners::ShowSysSet(const QString& strKey) { ModuleWindows<OptionsWindowService>().ShowSysSet(strKey); }

bool WindowOpeners::RunExternExe(long cmdID)
{
    // Turns the command identifier into a position counted from 1: 1653 gives 3, which reads entry
    // 2 of the list. The size test guards at() when fewer entries are configured.
    const long n = cmdID - 1650;
    if (n < 1 || n > 5 || n > SysIni().ExternExe.size())
        return true;
    const QString entry = SysIni().ExternExe.at(int(n - 1));
    // An entry such as "calc.exe|Calculator" yields "calc.exe". An entry without a "|" is taken
    // whole.
    const QString program = entry.section(QLatin1Char('|'), 0, 0).trimmed();
    if (program.isEmpty())
        return true;
    const QFileInfo fi(program);
    // An existing executable starts detached, without arguments and with its own folder as working
    // directory, so it outlives this program. Anything else, such as a document, is handed to the
    // desktop.
    if (fi.isFile() && fi.isExecutable())
        return QProcess::startDetached(fi.absoluteFilePath(), {}, fi.absolutePath());
    return ui::OpenWithDesktop(program);
}

void WindowOpeners::UnloadDlg(const QString& name)
{
    // The loop does not stop at the first match, so several open forms of the same name are all
    // unloaded. No match is not an error.
    for (forms::Form* f : forms::OpenForms())
        if (f->Name() == name)
            f->Unload();
}

bool WindowOpeners::OpenFolder(const QString& path)
{
    // A path to a file is refused too, as the desktop would otherwise open the file itself.
    // Trimming serves the blank test only; the path is passed on as given.
    if (path.trimmed().isEmpty() || !QFileInfo(path).isDir())
        return false;
    return ui::OpenWithDesktop(path);
}

WindowOpeners& Openers() { return g_installed ? *g_installed : DefaultOpeners(); }

WindowOpeners* InstallOpeners(WindowOpeners* service)
{
    // The returned pointer can be passed back to undo the installation, also when it is null,
    // which restores the default. Nested installations are undone in reverse order, and an
    // installed object must outlive its installation.
    WindowOpeners* before = g_installed;
    g_installed = service;
    return before;
}

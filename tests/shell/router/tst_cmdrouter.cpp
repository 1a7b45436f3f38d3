// The command router: every identifier of the command table is driven
// through WinCmdMsg with a recording window service, and the windows it
// reaches, their arguments and the rights it tests are compared with what
// each command must do; then the gates, the command arguments, the failure
// handling, the approval filters on both engines and the default openers.
#include "app/Modules.h"
#include "shell/CmdRouter.h"
#include "PermSupport.h"
#include "TestSupport.h"
#include "accounts/OpenSet.h"
#include "accounts/dialogs/AccountSetFixture.h"
#include "controls/ValueLists.h"
#include "core/ErrorLog.h"
#include "core/NotBuilt.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/forms/Form.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "security/forms/dlgSysLog.h"
#include "shell/CmdTable.h"
#include "core/ui/ModuleWindows.h"
#include <QApplication>
#include <QScopeGuard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

using acctest::AccountSet;

namespace {

// Sends the identifiers of the command table through WinCmdMsg and compares the outcome with
// expectations written out by hand. Recorder replaces the window service and turns calls on
// windows and actions into lines of text, so arguments and order are checked by comparing string
// lists; RecorderScope installs it and puts the former service back. ScriptedDialogsScope collects
// message boxes and ReadLog returns the error log. init gives each test a new account set, login
// and settings. defaultOpeners leaves the recorder out and looks for real windows, which depends
// on main having installed the modules.
QString Bool(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// Names a connection by identity, so a log line shows which database a window was given. The null
// test comes first: if gDbAdo() were null as well, a null argument would otherwise read as ado.
QString ConnName(db::Connection* c)
{
    if (!c)
        return QStringLiteral("none");
    if (c == gDbAdo())
        return QStringLiteral("ado");
    if (c == gDbSys())
        return QStringLiteral("sys");
    return QStringLiteral("other");
}

// Records every call made on the windows and actions, in order.
class Recorder : public WindowOpeners {
public:
    QStringList log;
    // The widget that Show has to be given. A different one adds the words wrong owner to the
    // line, which then no longer equals the expected text.
    QWidget* expectedOwner = nullptr;
    // Compared as a prefix: dlgCustomer fails the shared browse form and also the new ones, which
    // are logged as dlgCustomer*. Empty means that no window fails.
    QString failInit;   // a window whose initialisation fails ("dlgCustomer" ...)
    // Matched together with the opening bracket, so dlgTypeSet.SetMsgID hits that operation
    // whatever its arguments are.
    QString throwIn;    // "window.Operation" that raises an error
    int newOrders = 0;
    int newCustomers = 0;
    // The answer OpenFolder gives; false plays a folder that exists but cannot be opened.
    bool folderOpens = true;

    // Logs before it raises, so a step scripted to fail still appears in log and a test can see
    // that the router got that far.
    void add(const QString& what)
    {
        log << what;
        // With an empty throwIn the prefix would be a lone bracket; the second condition makes
        // sure that empty means nothing raises.
        if (what.startsWith(throwIn + QLatin1Char('(')) && !throwIn.isEmpty())
            throw std::runtime_error("scripted failure");
    }
    void shown(const QString& window, int modal, QWidget* owner)
    {
        add(window + QStringLiteral(".Show(%1)").arg(modal) + (owner == expectedOwner ? QString() : QStringLiteral(" wrong owner")));
    }
    // The call is logged whether or not it is scripted to fail, so a failed window leaves its Init
    // line, and the lines after it show what the router did next.
    Result init(const QString& window, const QString& call)
    {
        add(window + QStringLiteral(".") + call);
        return window.startsWith(failInit) && !failInit.isEmpty() ? Result::Fail(QStringLiteral("定义行不存在")) : Result::Ok();
    }

    // A bill window with no form behind it. The recorder owns it through orders, so the plain
    // pointer back stays valid for as long as the window exists.
    class Order : public OrderWindow {
    public:
        explicit Order(Recorder* r) : r(r) {}
        Result Init(long id, int modal, long obj, const QString& msg) override
        {
            return r->init(QStringLiteral("dlgOrder"), QStringLiteral("Init(%1,%2,%3,%4)").arg(id).arg(modal).arg(obj).arg(msg));
        }
        void SetMsgID(long id) override { r->add(QStringLiteral("dlgOrder.SetMsgID(%1)").arg(id)); }
        void Show(int modal, QWidget* owner) override { r->shown(QStringLiteral("dlgOrder"), modal, owner); }
        void Unload() override { r->add(QStringLiteral("dlgOrder.Unload()")); }
        Recorder* r;
    };
    class FindOrderW : public FindOrderWindow {
    public:
        explicit FindOrderW(Recorder* r) : r(r) {}
        Result Init(long t) override { return r->init(QStringLiteral("dlgFindOrder"), QStringLiteral("Init(%1)").arg(t)); }
        Result InitAuth() override { return r->init(QStringLiteral("dlgFindOrder"), QStringLiteral("InitAuth()")); }
        void SetMsgID(long id) override { r->add(QStringLiteral("dlgFindOrder.SetMsgID(%1)").arg(id)); }
        // Adds a second line with the OrderListIndex setting as it stands at the moment of
        // showing. This catches a router that saves the bill type only after the window has come
        // up.
        void Show(int modal, QWidget* owner) override
        {
            r->shown(QStringLiteral("dlgFindOrder"), modal, owner);
            r->add(QStringLiteral("OrderListIndex=") + GetRegSetting(QStringLiteral("OrderListIndex"), QStringLiteral("-")).toString());
        }
        Recorder* r;
    };
    // Unlike the other recorded windows this one has working state: its setters log and then hand
    // the value on to CustomerBrowse. Tests can therefore compare the calls and also look at the
    // settings that were in force when the form was shown.
    class Customer : public CustomerBrowse {
    public:
        Customer(Recorder* r, const QString& name) : r(r), name(name) {}
        void ClearSettings() override
        {
            r->add(name + QStringLiteral(".ClearSettings()"));
            CustomerBrowse::ClearSettings();
        }
        // Switches both panes on before it answers, which gives later setters something to change:
        // HideProp has a visible effect in lastShown because ShowProp is true here.
        Result Init(long t, forms::Form* p) override
        {
            m_settings.ShowNav = true;
            m_settings.ShowProp = true;
            return r->init(name, QStringLiteral("Init(%1%2)").arg(t).arg(p ? QStringLiteral(",form") : QString()));
        }
        // Leaves the navigation pane off, unlike Init. A SetShowNav or SetShowProp made before
        // InitEx is overwritten here, so commands that want another state have to set it
        // afterwards.
        Result InitEx(long t, const QString& table, forms::Form* p) override
        {
            m_settings.ShowNav = false;
            m_settings.ShowProp = true;
            return r->init(name, QStringLiteral("InitEx(%1,%2%3)").arg(t).arg(table, p ? QStringLiteral(",form") : QString()));
        }
        void SetMsgID(long v) override { r->add(name + QStringLiteral(".SetMsgID(%1)").arg(v)); CustomerBrowse::SetMsgID(v); }
        void SetShowProp(bool v) override { r->add(name + QStringLiteral(".SetShowProp(%1)").arg(Bool(v))); CustomerBrowse::SetShowProp(v); }
        void SetShowNav(bool v) override { r->add(name + QStringLiteral(".SetShowNav(%1)").arg(Bool(v))); CustomerBrowse::SetShowNav(v); }
        void SetShowTree(int v) override { r->add(name + QStringLiteral(".SetShowTree(%1)").arg(v)); CustomerBrowse::SetShowTree(v); }
        void SetPropID(long v) override { r->add(name + QStringLiteral(".SetPropID(%1)").arg(v)); CustomerBrowse::SetPropID(v); }
        void SetSqlCont(const QString& v) override { r->add(name + QStringLiteral(".SetSqlCont(%1)").arg(v)); CustomerBrowse::SetSqlCont(v); }
        void SetAuthState(int v) override { r->add(name + QStringLiteral(".SetAuthState(%1)").arg(v)); CustomerBrowse::SetAuthState(v); }
        void SetAuthAuthBatch(int v) override { r->add(name + QStringLiteral(".SetAuthAuthBatch(%1)").arg(v)); CustomerBrowse::SetAuthAuthBatch(v); }
        void SetBrowState(int v) override { r->add(name + QStringLiteral(".SetBrowState(%1)").arg(v)); CustomerBrowse::SetBrowState(v); }
        void SetLoadAll(int v) override { r->add(name + QStringLiteral(".SetLoadAll(%1)").arg(v)); CustomerBrowse::SetLoadAll(v); }
        void Show(int modal, QWidget* owner) override
        {
            r->shown(name, modal, owner);
            // A copy taken at Show, because the shared form's own settings go on changing with the
            // next command. If the log call above raises, the earlier copy stays.
            lastShown = Settings();
        }
        void Unload() override { r->add(name + QStringLiteral(".Unload()")); }
        Recorder* r;
        QString name;
        // Holds default values until the form has been shown once.
        CustomerBrowseSettings lastShown;
    };
    class Goods : public GoodsWindow {
    public:
        explicit Goods(Recorder* r) : r(r) {}
        Result Init(long t, forms::Form* p) override { return r->init(QStringLiteral("frmGoods"), QStringLiteral("Init(%1%2)").arg(t).arg(p ? QStringLiteral(",form") : QString())); }
        void SetMsgID(long id) override { r->add(QStringLiteral("frmGoods.SetMsgID(%1)").arg(id)); }
        void Show(int modal, QWidget* owner) override { r->shown(QStringLiteral("frmGoods"), modal, owner); }
        Recorder* r;
    };
    class TypeSetW : public TypeSetWindow {
    public:
        explicit TypeSetW(Recorder* r) : r(r) {}
        Result Init(const QString& key, db::Connection* c, const QString& table, bool nav) override
        {
            // The connection is logged by name, so a list opened on the system database instead of
            // the set's would read sys where ado is expected.
            return r->init(QStringLiteral("dlgTypeSet"), QStringLiteral("Init(%1,%2,%3,%4)").arg(key, ConnName(c), table, Bool(nav)));
        }
        void SetMsgID(long id) override { r->add(QStringLiteral("dlgTypeSet.SetMsgID(%1)").arg(id)); }
        void Show(int modal, QWidget* owner) override { r->shown(QStringLiteral("dlgTypeSet"), modal, owner); }
        Recorder* r;
    };
    class TypeSetExW : public TypeSetExWindow {
    public:
        explicit TypeSetExW(Recorder* r) : r(r) {}
        Result Init(long id, db::Connection* c, long show) override
        {
            return r->init(QStringLiteral("dlgTypeSetEx"), QStringLiteral("Init(%1,%2,%3)").arg(id).arg(ConnName(c)).arg(show));
        }
        void SetParm(long v) override { r->add(QStringLiteral("dlgTypeSetEx.SetParm(%1)").arg(v)); }
        void Show(int modal, QWidget* owner) override { r->shown(QStringLiteral("dlgTypeSetEx"), modal, owner); }
        Recorder* r;
    };
    class WzdGZW : public WzdGZWindow {
    public:
        explicit WzdGZW(Recorder* r) : r(r) {}
        Result Init(long t) override { return r->init(QStringLiteral("dlgWzdGZ"), QStringLiteral("Init(%1)").arg(t)); }
        void Show(int modal, QWidget* owner) override { r->shown(QStringLiteral("dlgWzdGZ"), modal, owner); }
        Recorder* r;
    };
    class ReportW : public ReportWindow {
    public:
        explicit ReportW(Recorder* r) : r(r) {}
        Result Init(long t, const QString& table, const QString& index, bool nav) override
        {
            return r->init(QStringLiteral("frmReport"), QStringLiteral("Init(%1,%2,%3,%4)").arg(t).arg(table, index, Bool(nav)));
        }
        void SetParm(int v) override { r->add(QStringLiteral("frmReport.SetParm(%1)").arg(v)); }
        void SetClickSql(const QString& s) override { r->add(QStringLiteral("frmReport.SetClickSql(%1)").arg(s)); }
        void Show(int modal, QWidget* owner) override { r->shown(QStringLiteral("frmReport"), modal, owner); }
        Recorder* r;
    };

    // Returns a plain pointer and keeps the ownership, so the router may simply drop it. Each call
    // makes a separate window, counted in newOrders.
    OrderWindow* NewOrder() override
    {
        ++newOrders;
        orders.push_back(std::make_unique<Order>(this));
        return orders.back().get();
    }
    FindOrderWindow& FindOrder() override { return findOrder; }
    CustomerBrowse& SharedCustomer() override { return sharedCustomer; }
    // The star in the name tells a new form from the shared one in the log, where the calls may
    // otherwise be identical. Unload merely logs, so a test can still read lastShown of a form the
    // router has given back.
    CustomerBrowse* NewCustomer() override
    {
        ++newCustomers;
        customers.push_back(std::make_unique<Customer>(this, QStringLiteral("dlgCustomer*")));
        return customers.back().get();
    }
    GoodsWindow& Goods() override { return goods; }
    TypeSetWindow& TypeSet() override { return typeSet; }
    TypeSetExWindow& TypeSetEx() override { return typeSetEx; }
    WzdGZWindow& WzdGZ() override { return wzdGZ; }
    ReportWindow& Report() override { return report; }
    void ShowReport(long t, bool nav) override { add(QStringLiteral("ShowReport(%1,%2)").arg(t).arg(Bool(nav))); }
    void ShowRemind() override { add(QStringLiteral("ShowRemind()")); }
    // The ninth place is itself four values joined by commas, so a line has twelve in all. For
    // command 1478 it reads ObjectAddEdit(2,0,4088,HT_SJSQD,,,1507,none,0,0,0,0), where the two
    // gaps are the empty Detail and TableGroup.
    void ObjectAddEdit(const ObjectAddEditArgs& a) override
    {
        add(QStringLiteral("ObjectAddEdit(%1,%2,%3,%4,%5,%6,%7,%8,%9)")
                .arg(a.Oper)
                .arg(a.ParentValue)
                .arg(a.GridType)
                .arg(a.TableName, a.Detail, a.TableGroup)
                .arg(a.MsgID)
                .arg(ConnName(a.Conn))
                .arg(QStringLiteral("%1,%2,%3,%4").arg(a.AddChild).arg(a.RelID).arg(a.NeedAuth).arg(a.RecordID)));
    }
    void ProcSysLock() override { add(QStringLiteral("ProcSysLock()")); }
    void UpdateJHStateAll(const QString& t) override { add(QStringLiteral("UpdateJHStateAll(%1)").arg(t)); }
    // Reports success without starting a program; externalPrograms therefore uses a plain
    // WindowOpeners instead of this class.
    bool RunExternExe(long id) override
    {
        add(QStringLiteral("RunExternExe(%1)").arg(id));
        return true;
    }
    void ShowSysLog(long t) override { add(QStringLiteral("ShowSysLog(%1)").arg(t)); }
    void ShowPerm(int modal) override { add(QStringLiteral("ShowPerm(%1)").arg(modal)); }
    void ShowPwd(db::Connection* c, const QString& user, long t) override
    {
        add(QStringLiteral("ShowPwd(%1,%2,%3)").arg(ConnName(c), user).arg(t));
    }
    void ShowSysInfo(long id, int modal) override { add(QStringLiteral("ShowSysInfo(%1,%2)").arg(id).arg(modal)); }
    void ShowBackRestore(int op, int modal) override { add(QStringLiteral("ShowBackRestore(%1,%2)").arg(op).arg(modal)); }
    void ShowSysSet(const QString& key) override { add(QStringLiteral("ShowSysSet(%1)").arg(key)); }
    void ShowDBClear(db::Connection* c) override { add(QStringLiteral("ShowDBClear(%1)").arg(ConnName(c))); }
    void UnloadDlg(const QString& name) override { add(QStringLiteral("UnloadDlg(%1)").arg(name)); }
    bool OpenFolder(const QString& path) override
    {
        add(QStringLiteral("OpenFolder(%1)").arg(path));
        return folderOpens;
    }

    // Held by pointer so that growing the vector does not move the windows already handed out.
    std::vector<std::unique_ptr<Order>> orders;
    std::vector<std::unique_ptr<Customer>> customers;
    // The single instances behind the accessor functions. Their constructors store the recorder's
    // address without calling through it, which matters because the recorder is still being built
    // at that point.
    FindOrderW findOrder{this};
    Customer sharedCustomer{this, QStringLiteral("dlgCustomer")};
    // The word class is needed: the member function Goods() hides the nested class of the same
    // name.
    class Goods goods{this};
    TypeSetW typeSet{this};
    TypeSetExW typeSetEx{this};
    WzdGZW wzdGZ{this};
    ReportW report{this};
};

// Puts the recorder, a main-window widget and a recording shell in place for one block. Scopes
// must end in the reverse order of their start, since each one restores the service it found.
class RecorderScope {
public:
    // m_before is declared last, so the service is installed after rec, the widget and the shell
    // are complete. The body then makes the shell and the recorder agree on the owner.
    RecorderScope() : m_before(InstallOpeners(&rec)) { shell.owner = &owner; rec.expectedOwner = &owner; }
    // The former service returns in the destructor body, while rec still exists, so the installed
    // pointer does not outlive its object.
    ~RecorderScope() { InstallOpeners(m_before); }
    Recorder rec;
    QWidget owner;
    ui::RecordingShell shell;
    // Declared after shell and so destroyed before it, which keeps the pointer it was given valid
    // to the end.
    ui::ShellScope shellScope{&shell};

private:
    WindowOpeners* m_before;
};

// LogIn and the GrantOpers calls must use the same identifier, or the rights granted would belong
// to someone other than the logged-in operator.
const long kUser = 2;

// Also empties UserPerms() and sets whose rights it holds, so that rights from an earlier test do
// not count in this one.
void LogIn()
{
    LoginUser().UserName = QStringLiteral("李四");
    LoginUser().UserID = kUser;
    LoginUser().LoggedIn = true;
    UserPerms().Clear();
    UserPerms().SetPermUserID(kUser);
}

// Uses the name of the current login, so it has to be called while the operator under test is
// still logged in. The text is compared exactly, including its two carriage returns.
QString DeniedText()
{
    return QStringLiteral("用户") + LoginUser().UserName +
           QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\r\r您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}

// A log that cannot be opened reads as empty. Tests that expect silence can therefore compare with
// an empty string even when no log file was created.
QString ReadLog()
{
    QFile f(ErrorLogPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// What each command must do, written from the command list itself (not from
// the table the router reads): the calls in order.
QMap<int, QStringList> ExpectedCalls(const QString& rptIndex, int debug, const QString* custom, const QString& sharePath)
{
    // Keyed by command identifier. A command that must do nothing still gets an entry, an empty
    // list, so that an absent key means an identifier nobody expected. custom must point to three
    // strings.
    QMap<int, QStringList> x;
    // Pairs of command and bill type. Command 1221 with type 1 gives Init(1,0,0,), SetMsgID(1221)
    // and Show(0). A type may occur twice: 1056 and 1381 both open 31 and differ in the identifier
    // they report.
    const QList<QPair<int, int>> bills = {
        {1047, 52}, {1049, 54}, {1051, 55}, {1056, 31}, {1063, 61}, {1064, 62}, {1079, 35}, {1080, 33}, {1081, 36},
        {1082, 71}, {1083, 2}, {1084, 41}, {1085, 81}, {1086, 42}, {1087, 43}, {1088, 45}, {1089, 44}, {1090, 51},
        {1091, 53}, {1092, 58}, {1094, 57}, {1095, 63}, {1221, 1}, {1268, 64}, {1381, 31}, {1382, 56}, {1400, 4881},
        {1401, 4871}, {1402, 4841}, {1403, 4831}, {1474, 7}, {1475, 8}, {1485, 6}, {1601, 2453}, {1602, 2451},
        {1603, 5}, {1604, 3}, {1605, 4}, {1611, 9}, {1612, 101}, {1613, 10}};
    for (const auto& [cmd, type] : bills)
        x[cmd] = {QStringLiteral("dlgOrder.Init(%1,0,0,)").arg(type), QStringLiteral("dlgOrder.SetMsgID(%1)").arg(cmd),
                  QStringLiteral("dlgOrder.Show(0)")};

    // There is one finder window for all these commands, so each is expected to unload it before
    // it is set up again.
    const QString unload = QStringLiteral("UnloadDlg(dlgFindOrder)");
    const QString show = QStringLiteral("dlgFindOrder.Show(0)");
    // The dash is what ClearRegSetting writes before each command, so it shows that the command
    // saved no bill type. 1606 to 1609 do save one and end in 9, 7, 4 and 1 instead.
    const QString kept = QStringLiteral("OrderListIndex=-");
    x[1076] = {unload, show, kept};
    x[1404] = {unload, "dlgFindOrder.Init(41)", "dlgFindOrder.SetMsgID(1404)", show, kept};
    x[1405] = {unload, "dlgFindOrder.Init(31)", "dlgFindOrder.SetMsgID(1405)", show, kept};
    x[1473] = {unload, "dlgFindOrder.InitAuth()", "dlgFindOrder.SetMsgID(1473)", show, kept};
    x[1606] = {unload, "dlgFindOrder.Init(9)", show, "OrderListIndex=9"};
    x[1607] = {unload, "dlgFindOrder.Init(7)", show, "OrderListIndex=7"};
    x[1608] = {unload, "dlgFindOrder.Init(4)", show, "OrderListIndex=4"};
    x[1609] = {unload, "dlgFindOrder.Init(1)", show, "OrderListIndex=1"};

    // Browse form: shared ones start from clean settings.
    auto shared = [&](int cmd, const QString& init, const QStringList& before, const QStringList& after, int msg = 0) {
        // before lists the setters expected ahead of SetMsgID and after those that follow it; the
        // order counts, because the whole list is compared. msg replaces the reported identifier,
        // with 0 for the command's own: 46100 passes 1133 and so expects SetMsgID(1133).
        QStringList c{QStringLiteral("dlgCustomer.ClearSettings()"), QStringLiteral("dlgCustomer.") + init};
        for (const QString& b : before)
            c << QStringLiteral("dlgCustomer.") + b;
        c << QStringLiteral("dlgCustomer.SetMsgID(%1)").arg(msg ? msg : cmd);
        for (const QString& a : after)
            c << QStringLiteral("dlgCustomer.") + a;
        c << QStringLiteral("dlgCustomer.Show(0)");
        x[cmd] = c;
    };
    shared(1206, "InitEx(610,)", {"SetShowProp(1)"}, {});
    shared(1220, "InitEx(4139,DBTblList)", {}, {"SetShowNav(1)"});
    shared(46100, "InitEx(46100,DBTblList)", {}, {"SetShowProp(1)"}, 1133);
    // The contracts (rows file of the contract module).
    shared(46200, "InitEx(46200,DBTblList)", {"SetPropID(-1)", "SetLoadAll(1)"}, {"SetShowNav(1)"});
    // New forms, so no ClearSettings is expected. This command and the next set PropID on opposite
    // sides of SetMsgID, and the comparison would notice if they were swapped.
    x[1242] = {"dlgCustomer*.Init(2)", "dlgCustomer*.SetMsgID(1242)", "dlgCustomer*.SetPropID(2)", "dlgCustomer*.Show(0)"};
    x[1243] = {"dlgCustomer*.Init(1)", "dlgCustomer*.SetPropID(1)", "dlgCustomer*.SetMsgID(1243)", "dlgCustomer*.Show(0)"};
    shared(1244, "Init(7)", {}, {"SetShowProp(0)"});
    shared(1310, "InitEx(7016,DBTblList)", {}, {});
    shared(1311, "InitEx(7020,DBTblList)", {}, {});
    shared(1312, "Init(7)", {}, {"SetShowProp(1)"});
    shared(1313, "InitEx(7019,DBTblList)", {}, {});
    shared(1314, "InitEx(7021,DBTblList)", {}, {});
    shared(1315, "InitEx(7018,DBTblList)", {}, {});
    shared(1316, "InitEx(71,)", {}, {});
    shared(46401, "InitEx(5101,DBTblList)", {}, {}, 1133);
    const QString user = LoginUser().UserName;
    auto approval = [&](int cmd, const QStringList& middle, const QString& filter, int state) {
        // Three setters come before InitEx. middle follows it, then the filter and the approval
        // state. ShowProp is set again near the end because InitEx replaces the pane settings. No
        // SetMsgID is expected from these commands.
        QStringList c{"dlgCustomer*.SetShowNav(0)", "dlgCustomer*.SetShowProp(0)", "dlgCustomer*.SetShowTree(1)",
                      "dlgCustomer*.InitEx(4213,DBTblList)"};
        c << middle;
        c << QStringLiteral("dlgCustomer*.SetSqlCont(%1)").arg(filter) << QStringLiteral("dlgCustomer*.SetAuthState(%1)").arg(state)
          << "dlgCustomer*.SetAuthAuthBatch(1)" << "dlgCustomer*.SetShowProp(1)" << "dlgCustomer*.Show(0)";
        x[cmd] = c;
    };
    // The column and the name are both wrapped in commas, so the name must be a whole entry of the
    // list: ab is found in x,ab, but not in x,abc,. The exclamation mark is the escape sign for
    // wildcards inside a name.
    approval(1431, {}, QStringLiteral("(','+NextAuthMan+',') Like '%,李四,%' Escape '!' And ParentID=0"), 1);
    // Reports 1711 and not its own identifier, and switches both panes on after InitEx.
    x[1432] = {"dlgCustomer*.InitEx(8164,DBTblList)", "dlgCustomer*.SetMsgID(1711)", "dlgCustomer*.SetShowProp(1)",
               "dlgCustomer*.SetShowNav(1)", "dlgCustomer*.Show(0)"};
    approval(1434, {"dlgCustomer*.SetShowNav(1)"}, QStringLiteral("BillMan='李四' And ParentID=0"), 0);
    // The navigation pane goes on and off again, and the filter begins with a blank; both are part
    // of the exact text compared.
    approval(1435, {"dlgCustomer*.SetShowNav(1)", "dlgCustomer*.SetBrowState(1)", "dlgCustomer*.SetShowNav(0)"},
             QStringLiteral(" (','+AuthEdManList+',') Like '%,李四,%' Escape '!' And ParentID=0"), 0);
    Q_UNUSED(user);
    // Reports 1476, which makes its calls identical to those of command 1476 in the list below.
    shared(1470, "InitEx(402,)", {}, {}, 1476);
    // Pairs of command and first InitEx argument. 1479 and 1508 share 404, so the SetMsgID line
    // alone tells them apart.
    const QList<QPair<int, int>> typeRows = {{1476, 402}, {1477, 401}, {1479, 404}, {1493, 406}, {1495, 403}, {1497, 414},
                                             {1503, 407}, {1504, 408}, {1506, 409}, {1507, 410}, {1508, 404}, {1509, 411},
                                             {1510, 412}, {1511, 413}, {1513, 416}, {1514, 417}, {1610, 78}, {1806, 415},
                                             {8111, 8111}};
    for (const auto& [cmd, row] : typeRows)
        shared(cmd, QStringLiteral("InitEx(%1,)").arg(row), {}, {});
    shared(1491, "Init(82)", {"SetShowProp(1)"}, {});
    shared(1704, "Init(3)", {}, {});
    shared(1711, "Init(34)", {"SetAuthState(2)"}, {});
    shared(1714, "Init(5)", {}, {});

    // These commands report 1246 in place of their own identifier. all becomes the last Init
    // argument and modal the argument of Show, where 1500 alone passes 1.
    auto typeSet = [&](int cmd, const QString& key, const QString& table, bool all, int modal = 0) {
        x[cmd] = {QStringLiteral("dlgTypeSet.Init(%1,ado,%2,%3)").arg(key, table, Bool(all)), "dlgTypeSet.SetMsgID(1246)",
                  QStringLiteral("dlgTypeSet.Show(%1)").arg(modal)};
    };
    typeSet(1067, "82K", "Pub_TypeDetail", false);
    typeSet(1071, "Bank", "Pub_TypeDetail", true);
    typeSet(1246, "", "Pub_TypeDetail", true);
    typeSet(1295, "71K", "Pub_TypeDetail", true);
    typeSet(1296, "72K", "Pub_TypeDetail", true);
    typeSet(1297, "83K", "Pub_TypeDetail", true);
    typeSet(1298, "81K", "Pub_TypeDetail", true);
    typeSet(1317, "131K", "GZ_GZSZ", false);
    typeSet(1406, "82K", "Pub_TypeDetail", false);
    typeSet(1409, "141K", "Pub_TypeDetail", false);
    typeSet(1410, "142K", "Pub_TypeDetail", false);
    typeSet(1416, "123K", "Pub_TypeDetail", false);
    typeSet(1417, "124K", "Pub_TypeDetail", false);
    typeSet(1500, "197K", "Pub_TypeDetail", false, 1);
    // The keys of these three are not fixed: init looks the lists up for Custom1 to Custom3 and
    // passes identifier plus K, so they can differ from one account set to another.
    typeSet(1516, custom[0], "Pub_TypeDetail", false);
    typeSet(1517, custom[1], "Pub_TypeDetail", false);
    typeSet(1518, custom[2], "Pub_TypeDetail", false);

    x[1218] = {"dlgTypeSetEx.Init(79,none,0)", "dlgTypeSetEx.Show(0)"};
    x[1303] = {"dlgTypeSetEx.Init(21,none,0)", "dlgTypeSetEx.Show(0)"};
    x[1355] = {"dlgTypeSetEx.Init(27,none,0)", "dlgTypeSetEx.Show(0)"};
    // Of the four grouped lists this one gets the system database and a parameter; the other three
    // are given no connection.
    x[1357] = {"dlgTypeSetEx.Init(30,sys,0)", "dlgTypeSetEx.SetParm(1)", "dlgTypeSetEx.Show(0)"};

    x[1077] = {"ShowReport(-1,1)"};
    auto report = [&](int cmd, int type, const QString& table, const QString& index, bool tree) {
        x[cmd] = {QStringLiteral("frmReport.Init(%1,%2,%3,%4)").arg(type).arg(table, index, Bool(tree)), "frmReport.Show(0)"};
    };
    report(1237, 1, "AnlyListEx", rptIndex, true);
    report(1238, 2, "AnlyListEx", rptIndex, true);
    report(1239, 3, "AnlyListEx", rptIndex, true);
    report(1240, 5, "AnlyListEx", rptIndex, true);
    report(1309, 2, "AnlyList", rptIndex, true);
    report(1418, 74, "AnlyList", rptIndex, false);
    // SetParm carries the ShowDebug setting, which init puts at 1. The index argument is empty
    // here although RptStrIndex is set.
    x[1656] = {"frmReport.Init(315,AnlyList,,0)", QStringLiteral("frmReport.SetParm(%1)").arg(debug), "frmReport.Show(0)"};

    // The leading 2, the none for the connection and the four closing zeros are the same for all
    // additions. msg names the identifier whose add right is tested, and 0 means no such test.
    // 1499 and 1505 differ only in the parent, 0 against -1.
    auto add = [&](int cmd, int parent, int grid, const QString& table, const QString& group, int msg) {
        x[cmd] = {QStringLiteral("ObjectAddEdit(2,%1,%2,%3,,%4,%5,none,0,0,0,0)").arg(parent).arg(grid).arg(table, group).arg(msg)};
    };
    add(1478, 0, 4088, "HT_SJSQD", "", 1507);
    add(1486, 0, 4072, "HT_FJ_ANLY", "HTB", 1504);
    add(1487, 0, 4074, "HT_FJ_GQX", "HTB", 1511);
    add(1488, 0, 4076, "HT_FJ_SGFA", "HTB", 1509);
    add(1492, 0, 4073, "HT_FJ_GXB", "HTB", 1510);
    add(1494, 0, 4078, "HT_FJ_DSQD", "HTB", 0);
    add(1498, 0, 4080, "HT_FJ_GCZJ", "HTB", 1513);
    add(1499, 0, 4081, "HT_FJ_GSHY", "HTB", 1506);
    add(1501, 0, 4048, "HTB", "HT_Group", 1491);
    add(1502, 0, 4087, "HT_FBJH", "HTB", 1503);
    add(1505, -1, 4081, "HT_FJ_GSHY", "HTB", 1506);
    add(1512, -3, 4104, "HTB", "HTB", 1491);
    add(1804, 0, 6027, "Equip_IOM", "", 0);
    add(1805, 0, 6073, "Equip_IOM", "", 0);

    // Two identifiers may lead to the same call: 1031 and 1293 here, 1186 with 1247 and 1187 with
    // 1248 below. 1073 and 1249 look alike but differ in the modal argument.
    x[1031] = {"ShowSysLog(110)"};
    x[1293] = {"ShowSysLog(110)"};
    x[1073] = {"ShowPerm(1)"};
    x[1249] = {"ShowPerm(0)"};
    x[1186] = {"ShowBackRestore(0,0)"};
    x[1247] = {"ShowBackRestore(0,0)"};
    x[1187] = {"ShowBackRestore(1,0)"};
    x[1248] = {"ShowBackRestore(1,0)"};
    x[1245] = {"frmGoods.Init(0)", "frmGoods.SetMsgID(1245)", "frmGoods.Show(0)"};
    x[1266] = {"ShowSysSet(01K)"};
    x[1292] = {QStringLiteral("ShowPwd(ado,%1,0)").arg(LoginUser().UserName)};
    x[1294] = {"ShowSysInfo(1294,0)"};
    x[1308] = {"dlgWzdGZ.Init(1)", "dlgWzdGZ.Show(0)"};
    // The router tests that the folder exists before it calls OpenFolder, so sharePath must be a
    // real directory for this line to appear.
    x[1419] = {QStringLiteral("OpenFolder(%1)").arg(sharePath)};
    x[1906] = {"ProcSysLock()"};

    // Identifiers that are in the table but have no effect: 8 here and 9, 18, 4 and 5 from the
    // loops make 44. The gaps count: 1829, 1834 and 1850 are left out because they are unknown to
    // the router.
    QList<int> none = {1175, 1219, 1433, 1619, 1623, 1625, 1841, 1842};
    for (int i = 1540; i <= 1548; ++i)
        none << i;
    for (int i = 1811; i <= 1828; ++i)
        none << i;
    for (int i = 1830; i <= 1833; ++i)
        none << i;
    for (int i = 1851; i <= 1855; ++i)
        none << i;
    for (int cmd : none)
        x[cmd] = {};
    return x;
}

} // namespace

// Qt Test finds the four set-up and clean-up slots by name. The program folder and the system
// database are made once for the run, while init and cleanup surround each test function and each
// data row.
class TstCmdRouter : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    // Replaced by init and released by cleanup, so changes a test makes to its account set do not
    // reach the next one.
    std::unique_ptr<AccountSet> m_set;
    // An existing empty folder that serves as the server's shared folder.
    QTemporaryDir m_share;
    // Keys of the lists for Custom1 to Custom3, an identifier followed by K, filled by init and
    // handed to ExpectedCalls.
    QString m_custom[3];

private slots:
    void initTestCase()
    {
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        ResetCmdTable();
    }
    // Fixes the settings that reappear as arguments in the expected calls: RptStrIndex in the
    // report lines, ShowDebug in SetParm and ServerSharePath in OpenFolder. A test that changes
    // one of them needs no restoring, since the next init writes it again.
    void init()
    {
        m_set = std::make_unique<AccountSet>();
        LogIn();
        SoftParm().RptStrIndex = QStringLiteral("0,12");
        SysIni().ShowDebug = 1;
        ParmSet().ServerSharePath = m_share.path();
        // Starting without a log means that a line found later was written after this point.
        QFile::remove(ErrorLogPath());
        // The classification lists of the user fields (added when missing).
        ui::ScriptedDialogsScope dialogs;
        for (int i = 0; i < 3; ++i) {
            // One answer for each field, for the question that comes up when its list does not
            // exist yet.
            dialogs->QueueMsgResult(ui::vbOK);
            m_custom[i] = QString::number(GetTypeListIDByField(QStringLiteral("Custom%1").arg(i + 1))) + QLatin1Char('K');
            // An identifier of 0 means that no list was found or added; a key built from it would
            // make the later comparisons meaningless.
            QVERIFY(m_custom[i] != QLatin1String("0K"));
        }
    }
    void cleanup()
    {
        UserPerms().Clear();
        m_set.reset();
    }
    // Runs while m_prog still exists, so the databases opened by initTestCase are closed before
    // their program folder goes.
    void cleanupTestCase() { CloseSysDbs(); }

    // The table of the system database and its rows files under data/ (the
    // program's CmdTable.csv, 191 identifiers in their groups, and the
    // modules' CmdTable.<module>.csv) are one table.
    void tableIsWholeInBothPlaces()
    {
        // fromMain keeps the rows of the program's own file for the counts at the end; fromRows
        // collects those of all files for the comparison with the database.
        QList<CmdEntry> fromDb, fromRows, fromMain;
        QVERIFY(gDbSys());
        const Result r = ReadCmdTable(*gDbSys(), &fromDb);
        QVERIFY2(r.ok, qPrintable(r.reason));
        // VELBO_SOURCE_DIR must name the source folder. If it is not set the path shrinks to
        // /data/vqcfg/rows, and with no file found there the check for 191 rows fails.
        const QDir dir(qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/vqcfg/rows"));
        for (const QString& name : dir.entryList({QStringLiteral("CmdTable*.csv")}, QDir::Files, QDir::Name)) {
            QFile rows(dir.filePath(name));
            QVERIFY2(rows.open(QIODevice::ReadOnly), qPrintable(rows.fileName()));
            QList<CmdEntry> entries;
            const Result r2 = ReadCmdTableCsv(QString::fromUtf8(rows.readAll()), &entries);
            QVERIFY2(r2.ok, qPrintable(name + QStringLiteral(": ") + r2.reason));
            if (name == QLatin1String("CmdTable.csv"))
                fromMain = entries;
            fromRows += entries;
        }
        // The lists are compared position by position. The files are read in name order, so the
        // modules' identifiers would stand after the program's own; sorting by CmdID brings them
        // into the order expected from the database.
        std::sort(fromRows.begin(), fromRows.end(), [](const CmdEntry& a, const CmdEntry& b) { return a.CmdID < b.CmdID; });
        QCOMPARE(fromMain.size(), 191);
        // Must hold before the loop, which runs to the size of fromDb and uses the same index for
        // both lists.
        QCOMPARE(fromRows.size(), fromDb.size());
        QMap<int, int> perPattern;
        for (int i = 0; i < fromDb.size(); ++i) {
            const CmdEntry& a = fromDb.at(i);
            const CmdEntry& b = fromRows.at(i);
            QCOMPARE(a.CmdID, b.CmdID);
            QCOMPARE(a.Kind, b.Kind);
            QCOMPARE(a.NumArg, b.NumArg);
            QCOMPARE(a.TextArg, b.TextArg);
            QCOMPARE(a.TextArg2, b.TextArg2);
            QCOMPARE(a.MsgID, b.MsgID);
            QCOMPARE(a.Before, b.Before);
            QCOMPARE(a.After, b.After);
        }
        // Counts the program's own file alone, so a module can add commands without touching these
        // numbers. They add up to the 191 rows checked above: 41 + 8 + 40 + 17 + 4 + 8 + 14 + 15 +
        // 44.
        for (const CmdEntry& a : std::as_const(fromMain))
            ++perPattern[a.Pattern];
        // bills, finders, browse forms, type lists, grouped lists, reports,
        // record additions, tool dialogs and actions, no effect
        QCOMPARE(perPattern.value(1), 41);
        QCOMPARE(perPattern.value(2), 8);
        QCOMPARE(perPattern.value(3), 40);
        QCOMPARE(perPattern.value(4), 17);
        QCOMPARE(perPattern.value(5), 4);
        QCOMPARE(perPattern.value(6), 8);
        QCOMPARE(perPattern.value(7), 14);
        // Patterns 8 and 9 are counted as one group, so a row may move between the two without
        // changing the sum.
        QCOMPARE(perPattern.value(8) + perPattern.value(9), 15);
        QCOMPARE(perPattern.value(10), 44);
    }

    void readingRefusesBrokenTables_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::newRow("identifier twice") << "CmdID,Pattern,Kind\n1221,1,dlgOrder\n1221,1,dlgOrder\n";
        QTest::newRow("no identifier") << "CmdID,Pattern,Kind\n,1,dlgOrder\n";
        QTest::newRow("bad quoting") << "CmdID,Pattern,Kind\n1221,1,\"dlgOrder\n";
    }
    // A refusal must not hand out a partial table: in the row with the identifier twice the first
    // 1221 is valid, yet entries has to come back empty.
    void readingRefusesBrokenTables()
    {
        QFETCH(QString, csv);
        QList<CmdEntry> entries;
        QVERIFY(!ReadCmdTableCsv(csv, &entries).ok);
        QVERIFY(entries.isEmpty());
    }

    // Every identifier of the table reaches its window or action with its
    // arguments, owned by the main window; nothing is told or logged.
    void everyCommandReachesItsWindow()
    {
        // Has to be built after init, because settings and list keys go into the expected text.
        const QMap<int, QStringList> expected = ExpectedCalls(SoftParm().RptStrIndex, SysIni().ShowDebug, m_custom, m_share.path());
        const QList<CmdEntry>& table = CmdTableEntries();
        // Equal sizes and the contains test in the loop together show that neither side has an
        // identifier the other lacks.
        QCOMPARE(table.size(), expected.size());
        for (const CmdEntry& e : table) {
            QVERIFY2(expected.contains(e.CmdID), qPrintable(QString::number(e.CmdID)));
            // Without this reset the bill type saved by 1606 would appear in the line of the next
            // finder command, where a dash or another type is expected.
            ClearRegSetting();
            // A new recorder for each command, so that log holds the calls of this one alone and
            // the shared browse form starts from default settings.
            RecorderScope scope;
            ui::ScriptedDialogsScope dialogs;
            WinCmdMsg(e.CmdID, QString(), QString());
            // The identifier is added to both sides so that a failure message names the command
            // next to its calls.
            QCOMPARE(scope.rec.log.join(QLatin1String(" | ")) + QStringLiteral(" #%1").arg(e.CmdID),
                     expected.value(e.CmdID).join(QLatin1String(" | ")) + QStringLiteral(" #%1").arg(e.CmdID));
            QVERIFY2(dialogs->messages().isEmpty(), qPrintable(QString::number(e.CmdID)));
        }
        // One check after the loop is enough, since the log is not removed between commands.
        QCOMPARE(ReadLog(), QString());
    }

    // A refused browse right: the refusal box once, nothing opens, whatever
    // the command (also those without effect).
    void refusedRightOpensNothing()
    {
        for (const CmdEntry& e : CmdTableEntries()) {
            // Starts each round without the rights recorded for the commands before it.
            UserPerms().Clear();
            // Rights 2 to 5 are granted and 1, the browse right, is left out: holding the others
            // must not open the window.
            testsupport::GrantOpers(kUser, e.CmdID, {2, 3, 4, 5});
            RecorderScope scope;
            ui::ScriptedDialogsScope dialogs;
            WinCmdMsg(e.CmdID);
            QVERIFY2(scope.rec.log.isEmpty(), qPrintable(QString::number(e.CmdID) + scope.rec.log.join(u',')));
            QCOMPARE(dialogs->messages(), QStringList{DeniedText()});
        }
    }

    // The rights tested besides the command's own: a refusal of that object
    // ends the command with one box.
    void furtherRightsTests_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("object");
        QTest::newRow("warehouses: type lists") << 1295 << 1246;
        QTest::newRow("stock movement types: type lists") << 1296 << 1246;
        QTest::newRow("finder of type 7") << 1607 << 1474;
        QTest::newRow("finder of type 4") << 1608 << 1605;
        QTest::newRow("finder of type 1") << 1609 << 1221;
        QTest::newRow("users: operators") << 1073 << 1249;
    }
    void furtherRightsTests()
    {
        QFETCH(int, command);
        QFETCH(int, object);
        {
            // An empty list is a record that refuses the object. Having no record at all lets a
            // command through, as everyCommandReachesItsWindow relies on, so the command's own
            // right does not stand in the way here.
            testsupport::GrantOpers(kUser, object, {});
            RecorderScope scope;
            ui::ScriptedDialogsScope dialogs;
            WinCmdMsg(command);
            QVERIFY(scope.rec.log.isEmpty());
            QCOMPARE(dialogs->messages(), QStringList{DeniedText()});
        }
        // With the right granted the command goes through.
        testsupport::GrantOpers(kUser, object, {1});
        // The block above has ended by now, so its recorder has been removed and the former
        // service restored before this one is installed.
        RecorderScope scope;
        ui::ScriptedDialogsScope dialogs;
        WinCmdMsg(command);
        QVERIFY(!scope.rec.log.isEmpty());
        QVERIFY(dialogs->messages().isEmpty());
    }

    // Operator management asks only for its own right: an operator who may
    // manage operators but not open the user settings is not refused.
    void operatorManagementNeedsOnlyItsOwnRight()
    {
        // The reverse of the users row in furtherRightsTests: there 1249 is refused and stops
        // 1073, here 1073 is refused and must not stop 1249.
        testsupport::GrantOpers(kUser, 1073, {});
        testsupport::GrantOpers(kUser, 1249, {1});
        {
            RecorderScope scope;
            ui::ScriptedDialogsScope dialogs;
            WinCmdMsg(1249);
            QCOMPARE(scope.rec.log, QStringList{QStringLiteral("ShowPerm(0)")});
            QVERIFY(dialogs->messages().isEmpty());
        }
        // The user settings still need both rights.
        RecorderScope scope;
        ui::ScriptedDialogsScope dialogs;
        WinCmdMsg(1073);
        QVERIFY(scope.rec.log.isEmpty());
        QCOMPARE(dialogs->messages(), QStringList{DeniedText()});
    }

    void unknownIdentifiersDoNothing_data()
    {
        QTest::addColumn<int>("command");
        // Besides zero, a negative and a very large number the list takes close neighbours of
        // known identifiers: 1829 and 1834 lie on either side of 1830 to 1833, and 1850 comes just
        // before 1851.
        for (int id : {0, -1, 999999, 1030, 1304, 1319, 1829, 1834, 1850, 1907, 8110})
            QTest::newRow(QByteArray::number(id)) << id;
    }
    void unknownIdentifiersDoNothing()
    {
        QFETCH(int, command);
        RecorderScope scope;
        ui::ScriptedDialogsScope dialogs;
        // The arguments are filled in to show that they make no difference when the identifier is
        // unknown.
        WinCmdMsg(command, QStringLiteral("12"), QStringLiteral("x"));
        QVERIFY(scope.rec.log.isEmpty());
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(ReadLog(), QString());
        // A recorded refusal of an unknown identifier is told, as for any.
        testsupport::GrantOpers(kUser, command, {});
        // The right is tested before the identifier is looked up, so a refusal is reported even
        // where there would be nothing to open.
        WinCmdMsg(command);
        QVERIFY(scope.rec.log.isEmpty());
        QCOMPARE(dialogs->messages(), QStringList{DeniedText()});
    }

    // A command the router has no row for goes to the module that registered
    // it (a workspace picture of a module's window), once.
    void moduleCommandsWithoutARowReachTheirModule()
    {
        RecorderScope scope;
        ui::ScriptedDialogsScope dialogs;
        int runs = 0;
        // The registered handler outlives this function, so it must not capture the local runs. It
        // has no capture and goes through this static pointer, which is set again each time the
        // test runs.
        static int* counter = nullptr;
        counter = &runs;
        // Registers once per process; a second run finds the handler in place and counts through
        // the renewed pointer.
        if (!InstalledCommands().Find(44990))
            QVERIFY(InstalledCommands().Add(44990, [](const CommandCall& call) {
                if (call.id == 44990 && counter)
                    ++*counter;
            }).ok);
        WinCmdMsg(44990);
        QCOMPARE(runs, 1);
        QVERIFY(dialogs->messages().isEmpty());
        // Its right is tested first, as for the router's own.
        testsupport::GrantOpers(kUser, 44990, {});
        WinCmdMsg(44990);
        // Still 1: the refused second call did not reach the handler.
        QCOMPARE(runs, 1);
        QCOMPARE(dialogs->messages(), QStringList{DeniedText()});
    }

    void withoutAnOpenSetNothingOpens()
    {
        // Takes away the login flag alone; the account set stays in place, and init logs the
        // operator in again for the next test.
        LoginUser().LoggedIn = false;
        RecorderScope scope;
        ui::ScriptedDialogsScope dialogs;
        WinCmdMsg(1221);
        WinCmdMsg(1186);
        // A bill command and an action each give one notice, which shows that the test is not tied
        // to one kind of command.
        QCOMPARE(dialogs->messages(), (QStringList{NoOpenSetText(), NoOpenSetText()}));
        WinCmdMsg(1175); // no effect: nothing to tell
        WinCmdMsg(4242); // unknown
        // The count is still 2, so neither the command without effect nor the unknown one added a
        // notice.
        QCOMPARE(dialogs->messages().size(), 2);
        QVERIFY(scope.rec.log.isEmpty());
    }

    void reportListArgument_data()
    {
        QTest::addColumn<QString>("wParam");
        QTest::addColumn<QString>("call");
        QTest::newRow("empty") << "" << "ShowReport(-1,1)";
        QTest::newRow("report 12") << "12" << "ShowReport(12,0)";
        // A half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Rounding halves up
        // would turn 2.5 into 3.
        QTest::newRow("2.5 to even") << "2.5" << "ShowReport(2,0)";
        QTest::newRow("3.5 to even") << "3.5" << "ShowReport(4,0)";
        QTest::newRow("2.6") << "2.6" << "ShowReport(3,0)";
        // Zero, negative and unreadable arguments behave like an empty one: the report is -1 and
        // the second argument 1. A usable number gives that report and 0.
        QTest::newRow("zero") << "0" << "ShowReport(-1,1)";
        QTest::newRow("negative") << "-3" << "ShowReport(-1,1)";
        QTest::newRow("not a number") << "abc" << "ShowReport(-1,1)";
    }
    void reportListArgument()
    {
        QFETCH(QString, wParam);
        QFETCH(QString, call);
        RecorderScope scope;
        WinCmdMsg(1077, wParam);
        QCOMPARE(scope.rec.log, QStringList{call});
    }

    // "HideProp" (exactly) keeps the detail pane of the customer and vendor
    // lists hidden; anything else leaves it as Init set it.
    void hidePropArgument_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("wParam");
        QTest::addColumn<bool>("paneShown");
        // Both commands get the same three arguments; the row with small letters shows that the
        // word is compared with regard to case.
        for (int cmd : {1242, 1243}) {
            const QByteArray c = QByteArray::number(cmd);
            QTest::newRow(c + " HideProp") << cmd << "HideProp" << false;
            QTest::newRow(c + " empty") << cmd << "" << true;
            QTest::newRow(c + " other case") << cmd << "hideprop" << true;
        }
    }
    void hidePropArgument()
    {
        QFETCH(int, command);
        QFETCH(QString, wParam);
        QFETCH(bool, paneShown);
        RecorderScope scope;
        WinCmdMsg(command, wParam);
        // Checked first because front() on an empty vector is undefined.
        QCOMPARE(scope.rec.customers.size(), size_t(1));
        // The recorder's Init switches the pane on. True therefore means that the router left it
        // alone, and false that it switched the pane off before Show.
        QCOMPARE(scope.rec.customers.front()->lastShown.ShowProp, paneShown);
        QCOMPARE(scope.rec.customers.front()->lastShown.PropID, long(command == 1242 ? 2 : 1));
        QCOMPARE(scope.rec.customers.front()->lastShown.MsgID, long(command));
    }

    // 1246 with a field opens only that field's list.
    void classificationListOfAField()
    {
        ui::ScriptedDialogsScope dialogs;
        // Answers the question that comes up if CkName has no list yet, so that the identifier is
        // known before the command is sent.
        dialogs->QueueMsgResult(ui::vbOK);
        const long id = GetTypeListIDByField(QStringLiteral("CkName"));
        QVERIFY(id != 0);
        RecorderScope scope;
        WinCmdMsg(1246, QStringLiteral("CkName"));
        // The last argument is 0 here but 1 when 1246 comes without a field, and that is the
        // difference between one list and all of them. value(0) gives an empty string if nothing
        // was logged, so the test fails instead of crashing.
        QCOMPARE(scope.rec.log.value(0), QStringLiteral("dlgTypeSet.Init(%1K,ado,Pub_TypeDetail,0)").arg(id));
        // A field whose missing list the operator declines to add opens nothing.
        scope.rec.log.clear();
        // Forgets the first half's boxes, so the count of 1 below belongs to the declined question
        // alone.
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbCancel);
        WinCmdMsg(1246, QStringLiteral("NoSuchFieldAnywhere"));
        QCOMPARE(dialogs->shown().size(), 1);
        QVERIFY(scope.rec.log.isEmpty());
    }

    // New windows for bills and some browse commands, the one shared
    // instance for the others.
    void newAndSharedInstances()
    {
        RecorderScope scope;
        WinCmdMsg(1221);
        WinCmdMsg(1221);
        QCOMPARE(scope.rec.newOrders, 2);
        WinCmdMsg(1244);
        // Two runs of the same command are needed to show reuse: the shared form is shown twice
        // while newCustomers stays 0.
        WinCmdMsg(1244);
        QCOMPARE(scope.rec.newCustomers, 0);
        QCOMPARE(scope.rec.log.count(QStringLiteral("dlgCustomer.Show(0)")), 2);
        WinCmdMsg(1431);
        WinCmdMsg(1242);
        // One form each for 1431 and 1242; the two runs of 1244 contributed none.
        QCOMPARE(scope.rec.newCustomers, 2);
    }

    // The shared browse form starts each command from clean settings: the
    // approval state 2 of 1711 does not carry over into the next list.
    void sharedBrowseFormStartsClean()
    {
        // One recorder for all four commands, unlike in everyCommandReachesItsWindow, because
        // settings can carry over only if the shared form stays the same object.
        RecorderScope scope;
        WinCmdMsg(1711);
        QCOMPARE(scope.rec.sharedCustomer.lastShown.AuthState, 2);
        WinCmdMsg(1704);
        // 1704 does not set an approval state itself, so 0 can come only from the form having been
        // cleared.
        QCOMPARE(scope.rec.sharedCustomer.lastShown.AuthState, 0);
        QCOMPARE(scope.rec.sharedCustomer.lastShown.MsgID, 1704L);
        WinCmdMsg(1244);
        // 1244 switches the pane off after Init; the next command has to show it on again.
        QCOMPARE(scope.rec.sharedCustomer.lastShown.ShowProp, false);
        WinCmdMsg(1312);
        QCOMPARE(scope.rec.sharedCustomer.lastShown.ShowProp, true);
    }

    // A window whose initialisation failed is not shown (a new one is given
    // back); the command writes one log line; a step that raises an error is
    // passed over and the next steps run.
    void failuresAreLoggedOnce_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("failInit");
        QTest::addColumn<QString>("throwIn");
        QTest::addColumn<QStringList>("calls");
        // The shared form is simply left unshown after a failed Init. The new forms in the next
        // two rows are expected to get Unload as well, since they were made for this command
        // alone.
        QTest::newRow("shared browse form") << 1244 << "dlgCustomer" << ""
                                            << QStringList{"dlgCustomer.ClearSettings()", "dlgCustomer.Init(7)"};
        QTest::newRow("new browse form") << 1242 << "dlgCustomer" << ""
                                         << QStringList{"dlgCustomer*.Init(2)", "dlgCustomer*.Unload()"};
        QTest::newRow("bill form") << 1221 << "dlgOrder" << "" << QStringList{"dlgOrder.Init(1,0,0,)", "dlgOrder.Unload()"};
        // Here and in the type list row the setter after the failed Init still runs; the step left
        // out is Show.
        QTest::newRow("report") << 1656 << "frmReport" << ""
                                << QStringList{"frmReport.Init(315,AnlyList,,0)", "frmReport.SetParm(1)"};
        QTest::newRow("type list") << 1067 << "dlgTypeSet" << ""
                                   << QStringList{"dlgTypeSet.Init(82K,ado,Pub_TypeDetail,0)", "dlgTypeSet.SetMsgID(1246)"};
        // An error raised in a setter is not a failed initialisation, so this window is still
        // shown. The row differs from the one above in its last call.
        QTest::newRow("setter raises") << 1067 << "" << "dlgTypeSet.SetMsgID"
                                       << QStringList{"dlgTypeSet.Init(82K,ado,Pub_TypeDetail,0)", "dlgTypeSet.SetMsgID(1246)",
                                                      "dlgTypeSet.Show(0)"};
        QTest::newRow("action raises") << 1906 << "" << "ProcSysLock" << QStringList{"ProcSysLock()"};
    }
    void failuresAreLoggedOnce()
    {
        QFETCH(int, command);
        QFETCH(QString, failInit);
        QFETCH(QString, throwIn);
        QFETCH(QStringList, calls);
        RecorderScope scope;
        // Both scripts are set before the command runs; a row fills one of them and leaves the
        // other empty, which switches it off.
        scope.rec.failInit = failInit;
        scope.rec.throwIn = throwIn;
        ui::ScriptedDialogsScope dialogs;
        WinCmdMsg(command);
        QCOMPARE(scope.rec.log, calls);
        QVERIFY(dialogs->messages().isEmpty());
        // Empty parts are skipped so that the line break at the end of the log does not count as a
        // second line.
        const QStringList lines = ReadLog().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        // The procedure name is accepted with or without the dot.
        QVERIFY2(lines.first().contains(QLatin1String("mdlNavWinCmdMsg")) || lines.first().contains(QLatin1String("mdlNav.WinCmdMsg")),
                 qPrintable(lines.first()));
    }

    // The bill finder writes its bill type for the finder before it shows;
    // 1076 opens it on the type kept there.
    void finderKeepsItsBillType()
    {
        RecorderScope scope;
        // 33 is not among the types the finder commands save, so seeing it in the line of 1076
        // shows that the kept value was left as it was.
        SaveRegSetting(QStringLiteral("OrderListIndex"), QStringLiteral("33"));
        WinCmdMsg(1076);
        // The last line is the one Recorder adds after Show, with the setting read at that moment.
        QCOMPARE(scope.rec.log.last(), QStringLiteral("OrderListIndex=33"));
        WinCmdMsg(1606);
        QCOMPARE(GetRegSetting(QStringLiteral("OrderListIndex")).toString(), QStringLiteral("9"));
        WinCmdMsg(1076);
        QCOMPARE(scope.rec.log.last(), QStringLiteral("OrderListIndex=9"));
    }

    void sharedFolder_data()
    {
        // exists tells whether OpenFolder is expected to be called. The first two rows let it
        // answer true, so their message can come only from the test of the path.
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("exists");
        QTest::newRow("empty") << "" << true << false;
        QTest::newRow("missing") << "/no/such/share" << true << false;
        QTest::newRow("not opened") << "*share*" << false << true;
    }
    void sharedFolder()
    {
        QFETCH(QString, path);
        QFETCH(bool, opens);
        QFETCH(bool, exists);
        // The mark is replaced here with the path of the temporary folder, which exists, so that
        // the answer of OpenFolder decides the outcome.
        if (path == QLatin1String("*share*"))
            path = m_share.path();
        ParmSet().ServerSharePath = path;
        RecorderScope scope;
        scope.rec.folderOpens = opens;
        ui::ScriptedDialogsScope dialogs;
        WinCmdMsg(1419);
        // An empty or absent path must not be handed to OpenFolder, while an existing one is tried
        // first. The three rows end in the same box, naming the path.
        QCOMPARE(scope.rec.log, exists ? QStringList{QStringLiteral("OpenFolder(%1)").arg(path)} : QStringList{});
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("无法打开") + path +
                                                  QStringLiteral("请确保能够正确访问该共享资源\r可在【工具】-【系统选项】-【文件设置】设置共享资源")});
    }

    // Through the default openers the windows of modules not built yet say
    // so; the windows of this build, which their modules provide, open for real.
    void defaultOpeners()
    {
        // No RecorderScope here: the openers stay as they are, and only the shell is replaced, so
        // that the windows get a known owner.
        ui::RecordingShell shell;
        QWidget owner;
        shell.owner = &owner;
        ui::ShellScope shellScope(&shell);
        ui::ScriptedDialogsScope dialogs;
        // 系统锁定 (1906) is the accounts module's: it asks before it locks
        // (answered Cancel here), never the not-built notice.
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbCancel);
        WinCmdMsg(1906);
        QVERIFY(!dialogs->messages().contains(NotBuiltText(NotBuiltCaption("ProcSysLock"))));
        // The size is tested first, so that the first message is not read from an empty list.
        QVERIFY2(dialogs->messages().size() == 1 && dialogs->messages()[0].startsWith(QStringLiteral("是否确定锁定系统？")),
                 qPrintable(dialogs->messages().join(u'|')));
        QCOMPARE(ReadLog(), QString());
        // The type-list editor of the designers module.
        dialogs->clear();
        WinCmdMsg(1067);
        QCOMPARE(dialogs->messages(), QStringList{});
        // Counts the shown forms of that name and unloads them at once, so that later steps do not
        // find them again. topLevelWidgets() returns its own list, which unloading does not change
        // while the loop runs.
        int editors = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<forms::Form*>(w); f && f->Name() == QLatin1String("dlgTypeSet") && f->IsShown()) {
                ++editors;
                f->Unload();
            }
        QCOMPARE(editors, 1);
        // The grouped type-list editor of the designers module (地区设置).
        dialogs->clear();
        WinCmdMsg(1357);
        QCOMPARE(dialogs->messages(), QStringList{});
        int grouped = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<forms::Form*>(w); f && f->Name() == QLatin1String("dlgTypeSetEx") && f->IsShown()) {
                ++grouped;
                f->Unload();
            }
        QCOMPARE(grouped, 1);
        // The report window of the reports module (采购分析), and through its
        // report opener (统计查询).
        for (int cmd : {1237, 1077}) {
            dialogs->clear();
            WinCmdMsg(cmd);
            QCOMPARE(dialogs->messages(), QStringList{});
            // Starts at 0 for both commands: the first pass unloads its window, so a report
            // counted in the second was opened by 1077.
            int reports = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<forms::Form*>(w); f && f->Name() == QLatin1String("frmReport") && f->IsShown()) {
                    ++reports;
                    f->Unload();
                }
            QCOMPARE(reports, 1);
        }
        // Removes what has been logged so far, so that the check below sees the lines of the
        // record input form.
        QFile::remove(ErrorLogPath());
        // The record input form on a table this build has no definition of:
        // told (and logged), and no empty form stays open.
        dialogs->clear();
        WinCmdMsg(1478);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("系统无相关设置配置，请检查系统文件或者重新配置！")});
        // inherits compares class names at run time, so this needs no header of the form. A hidden
        // instance is allowed; a visible one is not.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!(w->inherits("dlgInputEx") && w->isVisible()));
        QVERIFY(ReadLog().contains(QStringLiteral("InitDynamicControl")));
        // The lines just checked were expected and are taken out of the way of the next step.
        QFile::remove(ErrorLogPath());
        // The browse form of the browse module, shared (1244) and new (1431).
        for (int cmd : {1244, 1431}) {
            dialogs->clear();
            WinCmdMsg(cmd);
            QCOMPARE(dialogs->messages(), QStringList{});
            int shown = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<forms::Form*>(w); f && w->inherits("dlgCustomer") && f->IsShown()) {
                    ++shown;
                    f->Unload();
                }
            // Handles events still pending after the unload before the next command opens its
            // form.
            QApplication::processEvents();
            QCOMPARE(shown, 1);
        }
        WinCmdMsg(1293);
        dlgSysLog* log = dlgSysLog::instance();
        QVERIFY(log->IsShown());
        // Modeless and owned by the shell's widget, as the tools commands expect.
        QVERIFY(!log->IsModal());
        QCOMPARE(log->Owner(), &owner);
        // Unloaded by hand because owner is a local of this function and ends with it.
        log->Unload();
        // The goods form of the goods module, modeless over the main window.
        dialogs->clear();
        WinCmdMsg(1245);
        // Stays null if no visible window has the name; the check after the loop then stops the
        // test before the pointer is used.
        forms::Form* goods = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("frmGoods") && w->isVisible())
                goods = qobject_cast<forms::Form*>(w);
        QVERIFY(goods);
        QVERIFY(goods->IsShown());
        QVERIFY(!goods->IsModal());
        QCOMPARE(dialogs->messages(), QStringList{});
        goods->Unload();
        // The bill finder of the bills module: 1404 opens its receivables list.
        WinCmdMsg(1404);
        forms::Form* finder = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("dlgFindOrder") && w->isVisible())
                finder = qobject_cast<forms::Form*>(w);
        QVERIFY(finder);
        // The caption shows that the finder was set up for the type 1404 passes, not just that
        // some finder came up.
        QCOMPARE(finder->Caption(), QStringLiteral("应收管理"));
        QCOMPARE(dialogs->messages(), QStringList{});
        finder->Unload();
    }

    // Adding a record asks for the add right of the identifier the command
    // names before the input form comes;
    // a command naming none goes straight on.
    void recordAdditionTestsTheAddRight()
    {
        ui::RecordingShell shell;
        QWidget owner;
        shell.owner = &owner;
        ui::ShellScope shellScope(&shell);
        ui::ScriptedDialogsScope dialogs;
        // Command 1478 names 1507 as its MsgID. Right 1 alone lets an operator browse, but adding
        // needs right 2, so the refusal is expected.
        testsupport::GrantOpers(kUser, 1507, {1});
        WinCmdMsg(1478);
        QCOMPARE(dialogs->messages(), QStringList{DeniedText()});
        dialogs->clear();
        testsupport::GrantOpers(kUser, 1507, {1, 2});
        // The input form comes: these tables have no definition in this
        // build, which it tells (and logs).
        const QString noDefinition = QStringLiteral("系统无相关设置配置，请检查系统文件或者重新配置！");
        WinCmdMsg(1478);
        // A different box from the one before: the add right has passed and the input form was
        // reached, which is as far as this table allows.
        QCOMPARE(dialogs->messages(), QStringList{noDefinition});
        dialogs->clear();
        WinCmdMsg(1494); // MsgID 0: no add-right test
        QCOMPARE(dialogs->messages(), QStringList{noDefinition});
        // Lines about the absent definition are the only ones allowed; the refusal at the start
        // must have logged nothing.
        for (const QString& line : ReadLog().split(u'\n', Qt::SkipEmptyParts))
            QVERIFY2(line.contains(QStringLiteral("InitDynamicControl")), qPrintable(line));
        QFile::remove(ErrorLogPath());
    }

    // The external programs of the Tools menu: number identifier - 1650, the
    // part of the entry before "|"; nothing for an empty entry or another
    // identifier; a program that is not there cannot be started.
    void externalPrograms()
    {
        // SysIni() is shared by the tests of this process, so the list is kept here and put back
        // at the end.
        const QStringList before = SysIni().ExternExe;
        QTemporaryDir dir;
        // The script creates this file next to itself, so its existence is the proof that the
        // program ran.
        const QString marker = dir.filePath(QStringLiteral("ran"));
        const QString script = dir.filePath(QStringLiteral("tool.sh"));
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
        // Closing writes out the buffered text; the script has to be complete before it is
        // started.
        f.close();
        // A newly created file has no execute right, and without it the system would refuse to
        // start the script.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        // The list counts from 0 and the program number from 1: identifier 1653 gives number 3,
        // the entry at index 2, and 1655 the one at index 4. The text after the bar must not
        // become part of the path.
        SysIni().ExternExe = {QString(), QString(), script + QStringLiteral("|工具三"), QString(), dir.filePath(QStringLiteral("none")) + QStringLiteral("|缺")};
        WindowOpeners service;
        // Having nothing to start is a success, here and in the next two calls; false is kept for
        // a program that could not be started.
        QVERIFY(service.RunExternExe(1651));   // empty entry: nothing to start
        QVERIFY(service.RunExternExe(1650));   // not one of the five
        QVERIFY(service.RunExternExe(1656));
        // Checked before 1653 is sent, so a marker found here would have come from one of the
        // calls that must start nothing.
        QVERIFY(!QFileInfo::exists(marker));
        QVERIFY(service.RunExternExe(1653));
        // The script runs as a process of its own and may finish after the call has returned, so
        // the test waits for the marker instead of looking once.
        QTRY_VERIFY(QFileInfo::exists(marker));
        QVERIFY(!service.RunExternExe(1655)); // the program is not there
        SysIni().ExternExe = before;
    }

    // The approval filters select by whole names from the name lists, with
    // the name quoted, on both engines.
    void approvalFiltersMatchWholeNames_data() { dbtest::AddKindRows(); }
    void approvalFiltersMatchWholeNames()
    {
        QFETCH(int, kind);
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = m_scratch.open(kind);
        QVERIFY(c);
        QVERIFY(c->Execute(QStringLiteral("CREATE TABLE OA_Doc (ID INTEGER, ParentID INTEGER, BillMan VARCHAR(50), "
                                          "NextAuthMan VARCHAR(200), AuthEdManList VARCHAR(200))")));
        // The rows are near misses of one another: row 1 waits for a name that is part of the one
        // in row 2, row 3 has its last name without a closing comma, row 5 has a parent, and rows
        // 4 and 6 hold the Like wildcards % and _ inside names.
        const QList<QVariantList> rows = {
            {1, 0, "李四", "李,", "王五,"},
            {2, 0, "李", "李四,王五,", "李四,"},
            {3, 0, "王五", "王五,李四", "李,李四,"},
            {4, 0, "O'Brien", "O'Brien,", "a%b,"},
            {5, 7, "李四", "李四,", "李四,"},     // not a top row
            {6, 0, "x", "aXb,", "a_b,"},
        };
        // The values go in as parameters, so the quote in row 4 needs no doubling here; quoting is
        // left to ApprovalFilter, which is what is being tested.
        for (const QVariantList& r : rows)
            QVERIFY(c->Execute(QStringLiteral("INSERT INTO OA_Doc VALUES (?,?,?,?,?)"), r));
        // Runs the filter as a real Where clause and returns the identifiers found, in ID order,
        // joined by commas. A query that fails returns a text starting with failed, so it cannot
        // be mistaken for one that found nothing.
        auto ids = [&](const QString& list, const QString& user) {
            QStringList found;
            db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select ID From OA_Doc Where ") + ApprovalFilter(list, user) +
                                                   QStringLiteral(" Order By ID"));
            if (!rs)
                return QStringLiteral("failed: ") + c->LastError();
            for (; !rs->Eof(); rs->MoveNext())
                found << rs->Value(0).toString();
            return found.join(u',');
        };
        // Row 1 holds only part of this name and row 5 is not a top row, so both stay out. Row 3
        // is found although no comma follows the name there.
        QCOMPARE(ids("Waiting", "李四"), QStringLiteral("2,3"));
        QCOMPARE(ids("Waiting", "李"), QStringLiteral("1"));
        QCOMPARE(ids("Waiting", "O'Brien"), QStringLiteral("4"));
        QCOMPARE(ids("Own", "李"), QStringLiteral("2"));
        QCOMPARE(ids("Own", "O'Brien"), QStringLiteral("4"));
        QCOMPARE(ids("Approved", "李四"), QStringLiteral("2,3"));
        // Unescaped, the percent sign would also match the a_b of row 6. The next line is the
        // counterpart: an unescaped underscore would also match the a%b of row 4.
        QCOMPARE(ids("Approved", "a%b"), QStringLiteral("4"));
        QCOMPARE(ids("Approved", "a_b"), QStringLiteral("6"));
        // A lone wildcard is taken as a name and matches none; as a pattern it would return all
        // five top rows.
        QCOMPARE(ids("Approved", "%"), QString());
        // The quotes must stay inside the literal: the condition would otherwise turn true and
        // return rows instead of nothing.
        QCOMPARE(ids("Own", "x' Or '1'='1"), QString());
    }

private:
    // Writes a dash instead of removing the entry. FindOrderW uses the same dash as its default,
    // so both cases read alike in the log.
    static void ClearRegSetting() { SaveRegSetting(QStringLiteral("OrderListIndex"), QStringLiteral("-")); }
    // Supplies the connection of approvalFiltersMatchWholeNames, where OA_Doc is created by hand
    // instead of coming from the account set.
    dbtest::Scratch m_scratch;
};

// The application object has to exist before the first widget, and the modules before the first
// test, since defaultOpeners opens their windows.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The modules of the program, as its start installs them.
    InstallBuiltModules();
    // Covers the whole run, for tests such as reportListArgument that set up no dialog scope of
    // their own. Inner scopes take over while they last.
    ui::ScriptedDialogsScope dialogs;
    TstCmdRouter t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_cmdrouter.moc"

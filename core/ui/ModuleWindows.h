#pragma once
// The windows that commands open, as services the modules provide.
//
// Code that opens another module's window never creates it itself: it asks
// Openers(), the one installed WindowOpeners. The default WindowOpeners finds
// each window in the run's registry (core/Module.h) under the service of the
// module that owns it (BillWindowService, RecordWindowService, GoodsWindowService,
// ReportWindowService, VerticalWindowService, RightsWindowService, SetWindowService,
// OptionsWindowService); what nobody provided, and what a provided service does not
// build itself, answers through the stand-ins of this file (core/ui/ModuleWindows.cpp): their Init and
// setters only keep what they are given, and Show tells the operator that the
// module is not built yet ("「…」功能模块尚未构建。", NotBuiltCaption).
// A module that builds a window overrides that one function of its service;
// tests install a recorder with InstallOpeners.
//
// Order of the calls on a window: Init or InitEx (some windows are shown
// without it), the setters, SetMsgID, then Show with the main window as
// owner. An Init that fails returns the failure; the caller writes it to the
// error log and does not show the window (a new window is then given back
// with Unload).
//
// Shared windows (one per class for the run) are reached by reference;
// "new" windows (bill form, the browse form of some commands) are created by
// the service for each command and belong to the service: a shown window
// lives until the operator closes it, one that is not shown is given back
// with Unload. The callers keep no reference to them.
#include "core/Module.h"
#include "core/Result.h"
#include <QString>

class QWidget;
namespace db { class Connection; }
namespace grid { class GridModel; }
namespace forms { class Form; }

// ---- Windows of later modules ------------------------------------------------

// The bill form dlgOrder, a new one for every bill.
class OrderWindow {
public:
    virtual ~OrderWindow() = default;
    // Starts the form on a bill type (OrderList identifier) without a header
    // record; modal flag, object identifier and message as the caller gives.
    virtual Result Init(long lngID, int lngModal, long lngObjID, const QString& strMsg) = 0;
    // The command identifier the form tests its own rights against.
    virtual void SetMsgID(long lMsgID) = 0;
    virtual void Show(int modal, QWidget* owner) = 0;
    // Gives back a window that is not going to be shown.
    virtual void Unload() = 0;
};

// The bill finder dlgFindOrder, one shared instance. When it loads it starts
// on the bill type of the setting "OrderListIndex" (default 41) and writes
// its bill type back there when it unloads.
class FindOrderWindow {
public:
    virtual ~FindOrderWindow() = default;
    // The bills of a bill type (no header record).
    virtual Result Init(long lngOrderType) = 0;
    // The bills awaiting the operator's approval.
    virtual Result InitAuth() = 0;
    virtual void SetMsgID(long lMsgID) = 0;
    virtual void Show(int modal, QWidget* owner) = 0;
};

// The values the setters of the browse form keep until it loads.
struct CustomerBrowseSettings {
    long MsgID = 0;
    bool ShowProp = true;    // detail pane
    bool ShowNav = true;     // navigation tree
    int ShowTree = 0;
    long PropID = 0;         // detail-pane page
    QString SqlCont;         // extra filter joined to the list's query
    int AuthState = 0;       // 0, 1 or 2
    int AuthBatch = 0;
    int BrowState = 0;
    int LoadAll = 0;
    QString Parm;            // caption
};

// The master-data browse form dlgCustomer: one shared instance for most
// commands, a new one for a few. Init(lType) reads the product-parameter row
// SoftParm.SoftID = lType; InitEx(lType, table) the row lType of the named
// definition table ("DBTblList"; empty means "TypeList"). Init sets the tree
// and the detail pane shown, InitEx the tree hidden and the pane shown. The
// setters only store their values (the base class keeps them in Settings()).
class CustomerBrowse {
public:
    virtual ~CustomerBrowse() = default;
    // Every setter's value back to its default: the shared instance starts
    // each command from these, not from what an earlier command left.
    virtual void ClearSettings() { m_settings = CustomerBrowseSettings{}; }
    virtual Result Init(long lType, forms::Form* frmP) = 0;
    virtual Result InitEx(long lType, const QString& strTable, forms::Form* frmP) = 0;
    virtual void SetMsgID(long lMsgID) { m_settings.MsgID = lMsgID; }
    virtual void SetShowProp(bool bShow) { m_settings.ShowProp = bShow; }
    virtual void SetShowNav(bool bShow) { m_settings.ShowNav = bShow; }
    virtual void SetShowTree(int bShow) { m_settings.ShowTree = bShow; }
    virtual void SetPropID(long lPropID) { m_settings.PropID = lPropID; }
    virtual void SetSqlCont(const QString& cont) { m_settings.SqlCont = cont; }
    virtual void SetAuthState(int lAuthState) { m_settings.AuthState = lAuthState; }
    virtual void SetAuthAuthBatch(int lAuthBatch) { m_settings.AuthBatch = lAuthBatch; }
    virtual void SetBrowState(int lBrowState) { m_settings.BrowState = lBrowState; }
    virtual void SetLoadAll(int lLoadAll) { m_settings.LoadAll = lLoadAll; }
    virtual void SetParm(const QString& caption) { m_settings.Parm = caption; }
    virtual void Show(int modal, QWidget* owner) = 0;
    // Gives back a new window that is not going to be shown.
    virtual void Unload() = 0;

    const CustomerBrowseSettings& Settings() const { return m_settings; }

protected:
    CustomerBrowseSettings m_settings;
};

// The goods form frmGoods, one shared instance; Init(0, no parent) is the
// browse mode without a goods line.
class GoodsWindow {
public:
    virtual ~GoodsWindow() = default;
    virtual Result Init(long lngType, forms::Form* frmParent) = 0;
    virtual void SetMsgID(long lMsgID) = 0;
    virtual void Show(int modal, QWidget* owner) = 0;
};

// The type-list editor dlgTypeSet, one shared instance. The key is a list
// identifier followed by "K" ("82K"), a list code ("Bank"), or empty (the
// list used last).
class TypeSetWindow {
public:
    virtual ~TypeSetWindow() = default;
    virtual Result Init(const QString& strKey, db::Connection* conn, const QString& strDetailTable, bool bShowNav) = 0;
    virtual void SetMsgID(long lMsgID) = 0;
    virtual void Show(int modal, QWidget* owner) = 0;
    // The grouped-table mode on a TypeList row of the system database (28:
    // the report list), starting on the key strCu; the stand-in keeps nothing.
    virtual Result InitEx(long lTypeID, const QString& strCu)
    {
        (void)lTypeID;
        (void)strCu;
        return Result::Ok();
    }
};

// The grouped type-list editor dlgTypeSetEx, one shared instance.
class TypeSetExWindow {
public:
    virtual ~TypeSetExWindow() = default;
    virtual Result Init(long lTypeID, db::Connection* conn, long lShowType) = 0;
    virtual void SetParm(long lParm) = 0;
    virtual void Show(int modal, QWidget* owner) = 0;
};

// Payroll month-end processing dlgWzdGZ, one shared instance.
class WzdGZWindow {
public:
    virtual ~WzdGZWindow() = default;
    virtual Result Init(long lType) = 0;
    virtual void Show(int modal, QWidget* owner) = 0;
};

// The report window frmReport, one shared instance.
class ReportWindow {
public:
    virtual ~ReportWindow() = default;
    // Analysis type, definition table ("AnlyList" or "AnlyListEx"), report
    // index list, show-navigation flag.
    virtual Result Init(long lAnlyType, const QString& strTablName, const QString& strRptIndex, bool bShowNav) = 0;
    // The debug switch.
    virtual void SetParm(int lParm) = 0;
    virtual void SetClickSql(const QString& sql = {}) = 0;
    virtual void Show(int modal, QWidget* owner) = 0;
};

// The arguments of adding a record through the record input form. A
// caller with a list names its grid (the saved record's row follows) and
// the window the form stands over.
struct ObjectAddEditArgs {
    int Oper = 2;                  // 2 = add
    long ParentValue = 0;
    long GridType = 0;             // the table's definition identifier
    QString TableName;
    QString Detail;
    QString TableGroup;
    long MsgID = 0;                // above 0: its add right is tested first
    db::Connection* Conn = nullptr; // null: the open account set
    long AddChild = 0;
    long RelID = 0;
    long NeedAuth = 0;
    long RecordID = 0;
    grid::GridModel* Grid = nullptr; // the caller's list, or none
    QWidget* Owner = nullptr;        // null: the main window
};

// ---- The services of the modules -------------------------------------------
// Every function's own body is the stand-in; a module overrides what it builds.

// The bill form and the bill finder (bills).
class BillWindowService {
public:
    virtual ~BillWindowService() = default;
    virtual OrderWindow* NewOrder();
    virtual FindOrderWindow& FindOrder();
};

// The master-data browse form, the record input form and the type-list
// editors (records).
class RecordWindowService {
public:
    virtual ~RecordWindowService() = default;
    virtual CustomerBrowse& SharedCustomer();
    virtual CustomerBrowse* NewCustomer();
    // The record input form, modal.
    virtual void ObjectAddEdit(const ObjectAddEditArgs& args);
    virtual TypeSetWindow& TypeSet();
    virtual TypeSetExWindow& TypeSetEx();
};

// The goods form (goods).
class GoodsWindowService {
public:
    virtual ~GoodsWindowService() = default;
    virtual GoodsWindow& Goods();
};

// The report window and the reminders (reports).
class ReportWindowService {
public:
    virtual ~ReportWindowService() = default;
    virtual ReportWindow& Report();
    virtual void ShowReport(long lAnlyType, bool bShowNav);
    virtual void ShowRemind();
};

// Payroll and equipment (verticals).
class VerticalWindowService {
public:
    virtual ~VerticalWindowService() = default;
    virtual WzdGZWindow& WzdGZ();
    virtual void UpdateJHStateAll(const QString& planTable);
};

// The system log, the permission editor and the password dialog (security).
class RightsWindowService {
public:
    virtual ~RightsWindowService() = default;
    virtual void ShowSysLog(long lGridType);
    virtual void ShowPerm(int modal);
    virtual void ShowPwd(db::Connection* conn, const QString& strUsrName, long lPermType);
};

// Company information, backup and restore, clean-up and the set lock (accounts).
class SetWindowService {
public:
    virtual ~SetWindowService() = default;
    virtual void ShowSysInfo(long lMsgID, int modal);
    virtual void ShowBackRestore(int operKind, int modal);
    virtual void ShowDBClear(db::Connection* conn);
    virtual void ProcSysLock();
};

// The options dialog (the main window's own).
class OptionsWindowService {
public:
    virtual ~OptionsWindowService() = default;
    virtual void ShowSysSet(const QString& strKey);
};

// The service of type T in the run's registry, or the stand-in of T.
template <class T>
T& ModuleWindows()
{
    if (T* provided = InstalledServices().Find<T>())
        return *provided;
    static T standIn;
    return standIn;
}

// ---- The openers ------------------------------------------------------------
// What the command router and the command handlers call. Each function of the
// default passes the call to the module service named beside it; RunExternExe,
// UnloadDlg and OpenFolder are the same in every build.

class WindowOpeners {
public:
    virtual ~WindowOpeners() = default;

    // Through BillWindowService (the first two), RecordWindowService, GoodsWindowService,
    // RecordWindowService, VerticalWindowService and ReportWindowService.
    virtual OrderWindow* NewOrder();
    virtual FindOrderWindow& FindOrder();
    virtual CustomerBrowse& SharedCustomer();
    virtual CustomerBrowse* NewCustomer();
    virtual GoodsWindow& Goods();
    virtual TypeSetWindow& TypeSet();
    virtual TypeSetExWindow& TypeSetEx();
    virtual WzdGZWindow& WzdGZ();
    virtual ReportWindow& Report();

    // ReportWindowService: the report window on one report (lAnlyType > 0, without the report
    // tree) or on all reports (-1, with the tree): definition table
    // "AnlyList", the product's report index list, the debug switch.
    virtual void ShowReport(long lAnlyType, bool bShowNav);
    // ReportWindowService: the reminder window, when the reminder settings ask for it.
    virtual void ShowRemind();
    // RecordWindowService: the record input form, modal (its add right tested first when MsgID > 0).
    virtual void ObjectAddEdit(const ObjectAddEditArgs& args);
    // SetWindowService: locks or unlocks the account set after asking.
    virtual void ProcSysLock();
    // VerticalWindowService: recomputes the states of the active plans of "Equip_WXJH" or
    // "Equip_JYJH" before the plan report opens.
    virtual void UpdateJHStateAll(const QString& planTable);
    // Starts external program number cmdID - 1650 (1 to 5) of SysInfo.ini:
    // the part of its entry before the first "|"; nothing when the entry is
    // empty or the identifier lies outside 1651..1655. False when a program
    // was named and could not be started.
    virtual bool RunExternExe(long cmdID);

    // RightsWindowService, SetWindowService, OptionsWindowService.
    virtual void ShowSysLog(long lGridType);                 // dlgSysLog, modeless
    virtual void ShowPerm(int modal);                        // dlgPerm without Init
    virtual void ShowPwd(db::Connection* conn, const QString& strUsrName, long lPermType); // dlgPwd, modal
    virtual void ShowSysInfo(long lMsgID, int modal);        // dlgSysInfo without Init
    virtual void ShowBackRestore(int operKind, int modal);   // 0 backup, other restore
    virtual void ShowSysSet(const QString& strKey);          // dlgSysSet, modeless; empty key: no Init
    virtual void ShowDBClear(db::Connection* conn);          // dlgDBClear, modal
    // Closes a loaded window of that name (the main window's UnloadDlg).
    virtual void UnloadDlg(const QString& name);
    // Opens a folder with the desktop; false when it does not exist or
    // nothing opened it.
    virtual bool OpenFolder(const QString& path);
};

// The installed service (the default one unless another is installed).
WindowOpeners& Openers();
// Installs a service (null: the default again); returns the one before.
WindowOpeners* InstallOpeners(WindowOpeners* service);

// The caption a stand-in names to the operator for a window (its class
// name); a name without a caption stands for itself.
QString NotBuiltCaption(const QString& windowName);

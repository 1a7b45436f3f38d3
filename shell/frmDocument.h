#pragma once
// The workspace window "导航窗口": the home page of an open account set,
// shown in the main window's client area. A column of business-area tabs
// (TabMain) chooses the page; for the page the window shows the icons of its
// functions (lstNav) with the related functions below (lstRelFunc), both from
// the page's saved layout (WorkspacePos.h), and at the right the page's
// reports (lstRpt, "相关报表"). A banner across the top carries the link
// "关于我们" to the configured web address.
//
// A click on an icon sends the command identifier (the leading digits of the
// item key, "1221K" gives 1221) with two empty texts through WinCmdMsg to the
// command router; a click on a report opens the report window on it with its
// report tree. The pop-up menu of lstNav switches the drag mode, in which
// icons are moved instead of clicked; leaving a page in drag mode saves both
// lists of that page.
//
// The window closes only together with the main window: while
// gblnMainClosing is false a close is refused with
// "主窗体还未关闭，工作台不能关闭!". At unload it stores the current tab
// position under "CurTab" (read back at load, default 0: "销售管理").
#include "platform/forms/Form.h"
#include <QPointer>
#include <functional>

class QLabel;
namespace cmdbars { class CommandBars; class CommandBarControl; }
namespace listview { class ListViewModel; class ListItem; }
namespace panes { class TabModel; class ElasticModel; }
namespace ui { class ImageList; }

class frmDocument : public forms::Form {
    Q_OBJECT
public:
    explicit frmDocument(QWidget* parent = nullptr);
    ~frmDocument() override;

    // The page to open on and the single-page switch (1: no tab column, the
    // lists come from the built-in catalogue). Only before the window loads.
    void Init(int lngPage, int lngHideNav);
    // Hands a command identifier on to the command router unchanged.
    void WinCmdMsg(int iMsgID, const QString& wParam = {}, const QString& lParam = {});

    int mcurPage = 0;
    bool mbCanDrag = false;
    int mlngHideNav = 0;

    // The controls.
    panes::TabModel* TabMain() const { return m_tabs; }
    listview::ListViewModel* lstNav() const { return m_nav; }
    listview::ListViewModel* lstRelFunc() const { return m_rel; }
    listview::ListViewModel* lstRpt() const { return m_rpt; }
    QLabel* lblUrl() const { return m_url; }
    cmdbars::CommandBars* CmdBars() const { return m_bars; }
    panes::ElasticModel* elcMain() const { return m_elc; }
    // The page number a tab carries (its tab data); 0 for a bad position.
    int PageOfTab(int tab) const;

    // The pop-up menu of the function list: 0 offers "设置为拖动模式"
    // (checked while drag mode is on); any other value an empty menu.
    void ShowPopupMenu(int lType);
    // Drag mode on or off, as the pop-up menu's entry does.
    void SetDragMode(bool on);

    // Where WinCmdMsg sends the commands instead of the router, for tests;
    // an empty one gives the router back. Returns the one before.
    using CommandSink = std::function<void(int iMsgID, const QString& wParam, const QString& lParam)>;
    static CommandSink SetCommandSink(CommandSink sink);

    // The window the last click on an icon opened or brought up (null when
    // it opened none or it has closed). It stands over the main window; the
    // second click of a double click, which the desktop gives to the main
    // window, brings it back to the front.
    QWidget* OpenedByClick() const { return m_openedByClick; }

private:
    void Form_Load();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload(int& cancel);
    void TabMain_Switch(int oldTab, int newTab, bool& cancel);
    void lst_ItemClick(const listview::ListItem& item);
    void lst_DblClick();
    void lstRpt_ItemClick(const listview::ListItem& item);
    void CmdBars_Update(cmdbars::CommandBarControl* control);
    void CmdBars_Execute(cmdbars::CommandBarControl* control);
    void elcMain_Layout(bool plain);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void BuildControls();

    panes::TabModel* m_tabs = nullptr;
    listview::ListViewModel* m_nav = nullptr;
    listview::ListViewModel* m_rel = nullptr;
    listview::ListViewModel* m_rpt = nullptr;
    panes::ElasticModel* m_elc = nullptr;
    cmdbars::CommandBars* m_bars = nullptr;
    ui::ImageList* m_imgRpt = nullptr;
    ui::ImageList* m_imgTab = nullptr;
    QLabel* m_image = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_slogan = nullptr;
    QLabel* m_url = nullptr;
    QPointer<QWidget> m_openedByClick;
};

// The command identifier of a workspace item key: the numeric value of its
// leading digits ("1221K" gives 1221; a key without leading digits gives 0).
int CmdIdOfKey(const QString& key);

#pragma once
// The bill finder ("查找订单"): the bills of one bill type whose bill date lies
// in a date range and that pass the conditions of the filter panel, listed in
// grdPage with a totals row (grdSum) and the attachments of the current bill
// (grdProp). One shared window serves five modes, chosen by the opener:
//   plain          Init(no record, type), or no Init: the saved bill type;
//   receivables    Init(41) then SetMsgID(1404): "应收管理", open amounts;
//   payables       Init(31) then SetMsgID(1405): "应付管理";
//   related orders InitEx(bill form, its type): goods lines of earlier
//                  stock bills (v_cjStock, v_cjSale) handed to the bill form;
//   approval       InitAuth() then SetMsgID(1473): the documents of projects.
// The mode holds until the window closes; closing clears the message
// identifier and both mode flags. The list statements are built by the
// engine (bills/FindOrder.h), every value bound.
//
// Files: dlgFindOrder.cpp (widgets, opening and closing, modes),
// dlgFindOrderList.cpp (conditions, list load, current row, opening a bill,
// the related-orders hand-over), dlgFindOrderTypes.cpp (the print menu and
// the bill-type visibility); the receipts and payments, the commands and the
// prints in dlgFindOrderPay.cpp, dlgFindOrderCmd.cpp, dlgFindOrderPrint.cpp.
#include "bills/FindOrder.h"
#include "bills/record/clsOrder.h"
#include "controls/ControlHost.h"
#include "platform/forms/Form.h"
#include <QPointer>
#include <QString>
#include <vector>

class ControlItem;
class ControlItems;
namespace grid { class GridModel; class GridView; class TotalsGrid; }
namespace cmdbars { class Toolbar; class ToolbarButton; class ButtonMenu; }
namespace forms {
class DTPicker; class ComboBox; class CheckBox; class Label; class Frame; class CommandButton; class TextBox;
}

class dlgFindOrder : public forms::Form, public ControlHost {
    Q_OBJECT
public:
    explicit dlgFindOrder(QWidget* parent = nullptr);
    ~dlgFindOrder() override;

    // The one window of the run (created at the first call).
    static dlgFindOrder* instance();

    // ---- opening (the callers' calls, before Show) ----
    // Plain and money modes: the bills of lngOrderType; an open bill form is
    // closed first.
    void Init(const clsOrderPtr& cOrder, long lngOrderType);
    // Related-orders mode for the bill form frmP of type lngOrderType.
    void InitEx(forms::Form* frmP, long lngOrderType);
    void InitJH(forms::Form* frmP, long lngOrderType, const QString& strTable, long lGridType);
    // Project-approval mode.
    void InitAuth();
    void SetMsgID(long lMsgID);

    // ---- ControlHost: the pickers' answers ----
    void SetControlText(const QString& sCode, const QString& sText, int lID) override;
    // The goods picker of a goods-code condition: its code goes into the condition.
    void SetMtl(const clsMtl& cMtl) override;
    int GetMsgID() const override { return int(mlngMsgID); }

    // ---- the bill-type list and the list ----
    // The OrderList row of a bill type: sets the report folder part and file
    // name, returns its list grid type (31 without a row).
    long ReadOrderListRow(long lngOrderType);
    // Fills cmbType with the visible bill types, the saved one chosen.
    void LoadOrderList();
    void cmbType_Click();
    void cmbFile_Click();
    void cmdSql_Click();
    void cmdSelHT_Click();
    // Builds or clears the header-field condition panel.
    void InitDynamicControl();
    void mCtrlItems_Click(ControlItem* ctrlItem);
    void mCtrlItems_GotFocus(ControlItem* ctrlItem);
    // The conditions of the window as the engine's request.
    FindListRequest ListRequest() const;
    // The condition text appended to the list statement, with its values.
    SqlPiece GetFindSqlWhere() const;
    // Builds and runs the list statement into grdPage.
    void LoadRsOrderToGrid();
    // The attachments of bill lID into grdProp.
    void LoadProp(long lID);
    // Opens the bill of the current row (the approval mode: its record).
    void ProcSeeOrder();
    // Double click on the list: related-orders mode hands the row's lines to
    // the bill form, the other modes open the bill.
    void grdPage_DblClick();
    // The current row changed: the attachments of its bill.
    void grdPage_AfterRowColChange(int oldRow, int oldCol, int newRow);
    // Related-orders mode: the selected rows' lines go to the calling form.
    void ProcInsertMtl();

    // ---- the print menu and the bill-type visibility ----
    void tbrTop_ButtonMenuClick(const QString& key);
    // "设置显示订单": the types to hide, written to OrderList.IsHide.
    void ProcSetOrderList();

    // ---- state (read by the commands and the tests) ----
    clsOrderPtr BillRecord() const { return mcOrder; }
    long OrderType() const { return mlngOrderType; }
    long GridType() const { return mlngGridType; }
    long GridTypeProp() const { return mlngGridTypeProp; }
    QString TableName() const { return mstrTableName; }
    QString RptFileName() const { return mstrRptFileName; }
    QString ParentPath() const { return mstrParentPath; }
    long MsgID() const { return mlngMsgID; }
    int RelFlag() const { return mlngRelFlag; }
    int AuthFlag() const { return mlngAuthFlag; }
    forms::Form* CallerForm() const { return mfrmCaller; }
    bool FilterShown() const { return mbShowFilter; }
    long CurID() const { return mlngCurID; }
    QString PickerKey() const { return mstrPickKey; }
    long ProjID() const { return mlngHTID; }
    QString ProjCode() const { return mstrHTCode; }
    QString ProjName() const { return mstrHTName; }
    QString ProjType() const { return mstrGCType; }
    // The statement and values of the last list load (the list print reads them).
    SqlPiece LastListSql() const { return mLastSql; }
    // The name the window position is kept under: grid type and related flag.
    QString PosName() const;
    // Width of the attachment pane in twips (15: closed).
    int PropPaneWidth() const { return mlngPropWidth; }
    void SetPropPaneWidth(int twips);

    // The condition controls of the header layout (none while the panel is hidden).
    ControlItems* mCtrlItems = nullptr;

    // ---- the controls ----
    cmdbars::Toolbar* tbrTop = nullptr;
    cmdbars::Toolbar* tbrPropEx = nullptr;
    forms::Frame* Frame2 = nullptr;     // bill type, check boxes, audit state, bill maker
    forms::Label* lblType = nullptr;
    forms::ComboBox* cmbType = nullptr;
    forms::Label* lblFile = nullptr;
    forms::ComboBox* cmbFile = nullptr;
    forms::CheckBox* chkShowWSF = nullptr; // "仅显示未收付"
    forms::CheckBox* chkShowDel = nullptr; // "显示作废"
    forms::Label* lblAudit = nullptr;
    forms::ComboBox* cmbAutdit = nullptr;
    forms::Label* lblUserID = nullptr;
    forms::ComboBox* cmbUserID = nullptr;
    forms::Frame* frameSql = nullptr;   // "查询条件": the dates, the bill number
    forms::Label* lblStart = nullptr;
    forms::DTPicker* dtpStart = nullptr;
    forms::Label* lblEnd = nullptr;
    forms::DTPicker* dtpEnd = nullptr;
    forms::Label* lblCode = nullptr;    // "单号：" (the approval mode: the project's code)
    forms::TextBox* txtCode = nullptr;
    forms::CommandButton* cmdSql = nullptr; // "设置过滤条件" / "隐藏过滤条件"
    forms::Frame* frameLine = nullptr;  // the header-field condition panel
    forms::Frame* frameHT = nullptr;    // "请选择项目"
    forms::CommandButton* cmdSelHT = nullptr;
    forms::Label* lblGCType = nullptr;
    forms::CommandButton* cmdAudid = nullptr;    // "允许项目结算"
    forms::CommandButton* cmdAuthTemp = nullptr; // "编辑审核模板"
    grid::GridModel* grdPage = nullptr;
    grid::GridModel* grdSum = nullptr;
    grid::GridModel* grdProp = nullptr;

    // ---- receipts and payments, commands, prints (dlgFindOrderPay/Cmd/Print.cpp) ----
    // Open amounts (WSFMoney) of every row, ticks cleared.
    void UpdateWSFMoney(grid::GridModel* grid, long lType);
    // Receipt (1404) or payment bills from the marked rows, one per party.
    void ProcBuildOrder(long lMsgID);
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_ValidateEdit(int row, int col, bool& cancel);
    void grdPage_MouseDown(int button, int shift, double x, double y);
    void grdProp_MouseDown(int button, int shift, double x, double y);
    // Pop-up menus: 0 the list, 3 the attachments.
    void ShowPopupMenu(int kind);
    void CmdBars_Execute(int id);
    void tbrTop_ButtonClick(const QString& key);
    void tbrPropEx_ButtonClick(const QString& key);
    void WinCmdMsg(long iMsgID, long wParam = 0, long lParam = 0);
    void ProcAuthItem(grid::GridModel* grid);
    void cmdAudid_Click();
    void cmdAuthTemp_Click();
    void grdSum_AfterScroll(int oldTopRow, int oldLeftCol, int newTopRow, int newLeftCol);
    // The list as a report (lType 0), the bills through their template.
    void ProcPrintPreview(long lType);
    void PrintOrderList(grid::GridModel* grid, long lMode, long lKind);
    // The open amount (WSFMoney) of a list row; 0 without the column.
    double RowOpenAmount(int row) const;
    // The amount this time (BCSFMoney) of a list row, the totals row following.
    void SetRowPayAmount(int row, const QString& text);
    // The attachments of the current row's bill, the pane opened ("附件管理").
    void ShowCurrentAttachments();
    // The template of the bill type as the report combo names it.
    QString ReportFilePath() const;
    // ---- end of receipts and payments, commands, prints ----

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void ApplyMode();
    // cmbFile: the templates of the bill type, the remembered or configured one chosen.
    void LoadReportFiles();
    // The goods of the rows to the calling form's InsertMtl; returns how many went.
    int InsertRowGoods(const std::vector<int>& rows, bool withAmount);
    void layoutWidgets();

    clsOrderPtr mcOrder;
    long mlngOrderType = 0;
    long mlngGridType = 0;
    long mlngGridTypeProp = 517;
    QString mstrTableName;
    QString mstrRptFileName;
    QString mstrParentPath;
    long mlngMsgID = 0;
    int mlngRelFlag = 0;
    int mlngAuthFlag = 0;
    QPointer<forms::Form> mfrmCaller;
    bool mbShowFilter = false;
    long mlngCurID = 0;
    QString mstrPickKey;
    long mlngHTID = 0;
    QString mstrHTCode;
    QString mstrHTName;
    QString mstrGCType;
    SqlPiece mLastSql;
    int mlngPropWidth = 15;

    QWidget* m_topView = nullptr;
    QWidget* m_propBarView = nullptr;
    grid::GridView* m_pageView = nullptr;
    grid::GridView* m_sumView = nullptr;
    grid::GridView* m_propView = nullptr;
};

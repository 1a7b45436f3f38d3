#pragma once
// The bill form: one window for every bill type of OrderList (orders, stock
// bills, money bills, production bills, vouchers). A caller makes a new
// form, calls Init, the setters, then shows it; the form keeps its state in
// an OrderContext and leaves the work on the bill to the engine of
// bills/order, answering it as its OrderView.
//
// Opening: Init only fills the state (the bill type's OrderList row, the
// table names of the type, the line kind); the load event then builds the
// tool bars, the line grids of the type's ChildGridType (detail grid 90, 92
// for type 9), the generated header of the type's layout rows, starts a new
// numbered bill (no record given, or a record whose Code is not stored: its
// party, discount and grade are kept) or shows the stored one, and sets the
// tool bars (SetToolBarState). Closing a changed, unaudited bill outside
// view and find mode asks whether to save it; Yes keeps the form open.
//
// Goods lines: typing a code into the "CLCode" cell looks the goods up and
// fills the row with a new line (ID -1); the other cells update the row's
// line by their keys (bills/order/LineEdit.h); every change recomputes the
// amounts and the bill totals (CalcOrderMtlPrice). Typing into a cell not
// open replaces its text; Enter opens a cell with its text selected, F2 and a
// double click with the caret after it. Esc in an open cell editor takes back
// that cell's edit; outside one it closes the form. A command of the tool
// bars or the keys takes what is typed into an open cell first (取消 drops
// it); 取消 shows the stored bill again as the database holds it. The stock
// tip beside the grid shows the stock per warehouse of the current line's
// goods.
//
// Failures of the load and of the tool-bar commands are written to the
// error log under the form; the form goes on with what it has.
#include "bills/order/HotelMode.h"
#include "bills/order/OrderContext.h"
#include "controls/ControlHost.h"
#include "goods/forms/GoodsReceiver.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include <QImage>
#include <QString>

namespace cmdbars { class Toolbar; class ToolbarButton; class ButtonMenu; class CommandBars; class CommandBarControl; }
namespace grid { class GridModel; class GridView; class TotalsGrid; }
namespace forms { class TextBox; class DTPicker; class Label; class Frame; class ComboBox; class CheckBox; class OptionButton; class CommandButton; }
namespace tree { class TreeModel; class TreeView; }
namespace listview { class ListViewModel; class ListView; }
namespace panes { class ElasticModel; class Elastic; }
class ControlItem;

class dlgOrder : public forms::Form, public OrderView, public ControlHost, public GoodsReceiver, public RelOrderHost,
                 public BarCodeImportHost {
    Q_OBJECT
public:
    explicit dlgOrder(QWidget* parent = nullptr);
    ~dlgOrder() override;

    // ---- opening ----
    void SetParentForm(forms::Form* mfrmParent);
    void SetNeedAuth(int lNeedAuth);
    void SetMsgID(long lRoleID);
    void SetSeeMode(int lSeeMode);
    int GetMsgID() const override;
    void Init(const clsOrderPtr& cOrder, long lngID, int lngModal = 0, long lngObjID = 0, const QString& strMsg = {});
    // The hospitality opening (bills/order/HotelMode.h): one operation on a
    // copy of the stay; lngOrderType is the hospitality bill type.
    void InitEx(const clsHotelPtr& cHotle, long lngOrderType, int lngModal = 0, long lngObjID = 0,
                const QString& strMsg = {});
    // The stay is handled as a hotel room (1) or not (0).
    void SetKDModal(long lType);
    void SetModal();
    // Outcome read by a caller after the form closed: 2 cancelled, 1 confirmed.
    int mRet() const { return m_ctx.mRet; }
    int mlngRelOper() const { return m_ctx.mlngRelOper; }

    OrderContext& Context() { return m_ctx; }
    const OrderContext& Context() const { return m_ctx; }
    forms::Form* ParentForm() const { return m_parent; }

    // ---- what the engine asks of the window ----
    void LoadUIFromOrder(const clsOrderPtr& order) override;
    void LockOrderUI(bool lock) override;
    void ShowOrderFlag() override;
    QString CodeText() const override;
    void SetCodeText(const QString& code) override;
    QString DateText() const override;
    void SetDateText(const QString& date) override;
    void ResetFormControls() override;
    void CalcOrderMtlPrice() override;
    void SelectLine(int row) override;
    void CloseForm() override;
    // The review-note box (the common input box in its review mode) and the
    // flow chooser over the flows of the grid type the operator may start;
    // false when the operator cancelled.
    bool AskReviewNote(QString& text) override;
    bool ChooseFlow(long gridType, long& flowID) override;
    // The list the bill came from (else the active window) shows the bill's
    // new approval state.
    void TellParent(const clsOrderPtr& order, long msgID) override;

    // Generated header controls to (bLoad) or from the current row of rs by
    // field name; false when rs has no current row or a step failed.
    bool SerialOrderEx(ControlItems* mCtrlItems, db::Recordset& rs, bool bLoad);
    // 5 (F3): the bar-code box; 6 (F4): edit the quantity cell of the current line.
    void SetInputFocus(int lWhere);
    // Runs the command of a tool-bar key (the buttons and the drop-down items).
    void RunCommand(const QString& key);

    // ---- the controls ----
    cmdbars::Toolbar* tbrTop[3] = {nullptr, nullptr, nullptr};
    cmdbars::Toolbar* tbrRelOper = nullptr;
    forms::Label* lblOrderName = nullptr;
    forms::TextBox* txtCode = nullptr;
    forms::DTPicker* dtpDate = nullptr;
    forms::TextBox* txtBillMan = nullptr;
    forms::TextBox* txtBillDate = nullptr;
    forms::TextBox* txtAuthMan = nullptr;
    forms::TextBox* txtAuthDate = nullptr;
    forms::Label* lblFlag = nullptr;
    forms::Label* lblFlagF = nullptr;
    forms::Label* lblSFK = nullptr;
    forms::Label* lblAuthMan = nullptr;
    forms::Label* lblAuthDate = nullptr;
    forms::Frame* frameLine = nullptr;
    forms::Frame* frameInput = nullptr;
    forms::TextBox* txtBarCode = nullptr;
    forms::Label* lblCKInfo = nullptr;
    grid::GridModel* grdPage = nullptr;
    grid::GridModel* grdSum = nullptr;
    grid::GridModel* grdDetail = nullptr;
    // The procedures of the tool bars and the form's events.
    void SetToolBarState();
    void InitDynamicControl();

    // ---- more controls of the form (created by the constructor) ----
    grid::GridModel* grdDetailSum = nullptr;   // totals row under the detail grid
    grid::GridModel* grdLeft = nullptr;        // side list (left list grid)
    cmdbars::Toolbar* tbrProp = nullptr;       // line tool bar
    cmdbars::Toolbar* tbrPropEx = nullptr;     // second line tool bar
    tree::TreeModel* treeNavigate = nullptr;   // goods tree beside the grid
    listview::ListViewModel* lstProp = nullptr;      // attachment list
    // quick-entry pane (frameInput): manual boxes and the bar-code box
    forms::TextBox* txtCLCode = nullptr;
    forms::TextBox* txtCLName = nullptr;
    forms::TextBox* txtAmount = nullptr;
    forms::TextBox* txtPrice = nullptr;
    forms::ComboBox* cmbUnit = nullptr;
    forms::CommandButton* cmdBrow = nullptr;
    forms::ComboBox* cmbSep = nullptr;              // "Tab键", "逗号"
    forms::OptionButton* optInputMode[2] = {nullptr, nullptr}; // "条码扫描模式", "手工模式"
    forms::Label* lblTXM = nullptr;
    forms::Label* lblTip = nullptr;
    // option boxes
    forms::CheckBox* chkPriintDirect = nullptr;  // "直接到打印机"
    forms::CheckBox* chkShowFZInPut = nullptr;   // "辅助输入"
    forms::CheckBox* chkPrintGroup = nullptr;    // "按照商品类别打印" (hidden)
    forms::CheckBox* chkMergeCode = nullptr;     // "编码相同打印合并"
    forms::CheckBox* chkGCLInPutType = nullptr;  // "显示尺码" (hidden)
    forms::CheckBox* chkBCard = nullptr;         // "开单时制作门卡"
    forms::CheckBox* chkShowCode = nullptr;      // "显示编码"
    forms::CheckBox* chkBarCodeMode = nullptr;   // "带防伪码混合输入"
    forms::CheckBox* chkPrintOrder = nullptr;    // "确定后打印"
    forms::CheckBox* chkFZUnit = nullptr;        // "多单位" (hidden)
    forms::CheckBox* chkRelOper = nullptr;       // "开单后添加消费"
    forms::ComboBox* cmbFile = nullptr;          // report template of the bill type
    forms::Frame* frameQD = nullptr;             // sign-bill frame "签单金额"
    forms::CommandButton* cmdExit = nullptr;
    forms::Frame* frameFkType = nullptr;         // payment frame (hospitality)
    // elastic panes (laid out by ArrangePanes)
    panes::ElasticModel* elcMain = nullptr;
    panes::ElasticModel* elcGrid = nullptr;
    panes::ElasticModel* elcTop = nullptr;
    panes::ElasticModel* elcBottom = nullptr;

    // Each block below belongs to one part of the form: declare your part's
    // members inside your own block only; its code lives in its own file
    // (named in the block).
    // ==== form set-up, options and commands (dlgOrder.cpp, dlgOrderOptions.cpp, dlgOrderCommands.cpp) ====
    // The line pop-up menu of a kind and the one handler of its commands and
    // of the key bindings.
    void ShowPopupMenu(int kind);
    void CmdBars_Execute(int id);
    // The goods finder over the current line.
    void ProcFindMtl();
    // The OK path: save, hand the bill back, close.
    void ProcOrderOK();
    // The form's command bars: the hidden bar "Popup" that owns the commands
    // of the key bindings (F3, F4, F5/F7/F8, F9, F10, Esc, Ctrl+P), and the
    // pop-up menus of the grids. Every command arrives at CmdBars_Execute.
    cmdbars::CommandBars* CmdBars = nullptr;
    // Enables the refund and consumption-delete entries by the current line.
    void CmdBars_Update(cmdbars::CommandBarControl* control);
    // A button of the top tool bars by its key (exact), a drop-down item by
    // its key (any letter case).
    void RunButton(const QString& key, const QString& caption);
    void RunMenuItem(const QString& key);
    // The tool bars for the bill's state.
    void UpdateToolBarState();
    // The elastic panes: header, option row, line area (quick-entry pane in
    // row 0, side list, line grid, stock tip, detail grid, attachments),
    // totals, bill makers.
    void ArrangePanes();
    // The options: the boxes from the context, a box's click into it.
    void ShowOptions();
    void chkOption_Click(forms::CheckBox* box);
    void cmbFile_Click();
    void cmbSep_Click();
    void cmbUnit_GotFocus();
    void cmdBrow_Click();
    void cmdExit_Click();
    void dtpDate_Change();
    void optInputMode_Click(int index);
    // The line tool bar and the attachment tool bar, by key (any letter case).
    void tbrProp_ButtonClick(const QString& key);
    void tbrProp_ButtonMenuClick(const QString& key);
    void tbrPropEx_ButtonClick(const QString& key);
    // The bill's attachments (the header table + "FJ"): the pane opened or
    // closed by the top tool bar's "附件", the list of a stored bill while it
    // is open.
    void ToggleAttachPane();
    void LoadAttachments();
    QString AttachTable() const;
    // The number of the line grid's current row when it is a line row, else -1.
    int CurrentLineRow() const;
    panes::Elastic* m_elcView[4] = {nullptr, nullptr, nullptr, nullptr}; // elcMain, elcTop, elcGrid, elcBottom
    QWidget* m_paneSlot[12] = {};
    bool m_placing = false;
    void PlaceInPanes();
    QWidget* m_propViews[2] = {nullptr, nullptr}; // views of tbrProp, tbrPropEx
    void BuildPanes();
    void WireForm();
    // The report templates of the bill type in cmbFile, the one in use selected.
    void LoadReportFiles();


    // ==== header keys and fill-in (dlgOrderKeys.cpp) ====
    // Connects the key events of the header collection (called when it is made).
    void WireHeaderKeys(ControlItems& items);
    void HeaderFocusNext(ControlItem* item) override;


    // ==== header events, pickers, bill-wide updates, side list (dlgOrderEvents.cpp) ====
    // Connects the other events of the header collection (called when it is made).
    void WireHeaderEvents(ControlItems& items);
    void SetControlText(const QString& sCode, const QString& sText, int lID) override;
    void SetControlText(const QString& sCode, const QString& sText, long lID, double dPrice);
    void UpdateMtlAgio(clsMtl& cMtl, double dAgio, const QString& strAgioList);
    forms::Form* PickerOwner() override;
    void InsertTreeGoods() override;
    void ShowLinePopup(int kind) override;
    // The side list's transfer buttons ">>" (0) and "<<" (1), hidden with it.
    forms::CommandButton* cmdSelect[2] = {nullptr, nullptr};
    void cmdSelect_Click(int index);
    // Connects the side list and makes its buttons (once).
    void WireSideList();
    bool m_sideWired = false;


    // ==== line editing, totals, grid mouse and keys (dlgOrderLines.cpp) ====
    void WireLines();
    // The open amount label of purchase receipts and sales issues ("未收付款："
    // and the bill's open amount, or "无欠款"), from the bill as it is now:
    // it follows the totals as they change, a save and 取消.
    void ShowOpenAmount();
    // The stock text of the current line's goods (the stock tip).
    QString StockTipText() const;
    // The line grid's events: edit permission and validation (the engine's
    // LineBeforeEdit / LineValidateEdit), the in-cell buttons of the goods
    // code (goods picker) and price cells (price dialog), the keys, the
    // right button (pop-up menu of the grid's kind).
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_ValidateEdit(int row, int col, bool& cancel);
    void grdPage_BeforeMouseDown(int button, int shift, double x, double y, bool& cancel);
    void grdPage_MouseDown(int button, int shift, double x, double y);
    // A right click makes the row under the pointer current first, as a left
    // click would (an open edit finished, the row-change handling run), so
    // that the grid's menu is built for and acts on that row. False when the
    // edit could not be finished: no menu then.
    static bool TakeRowUnderMouse(grid::GridModel& g);
    void grdPage_KeyDown(int& keyCode, int shift);
    void grdPage_KeyUp(int& keyCode, int shift);
    // The pop-up menu kind of the line grid (by the command and grid type).
    int LinePopupKind() const;
    // The raised and the pressed picture of the in-cell button.
    QImage imgBtnUp;
    QImage imgBtnDn;


    // ==== line insertion, related lines, add/delete, goods tree, cell editors (dlgOrderInsert.cpp) ====
    void WireInsert();
    void SetMtl(const clsMtl& cMtl) override;
    void InsertMtl(const clsMtl& tMtl, bool bAddRow = true) override;
    void ReplaceMtl(const clsMtl& tMtl) override;
    void InsertMtlEx(const QString& code, const QString& name, const QString& queue = {}) override;
    bool InsertRelOrderInfo(grid::GridModel& grdSrc) override;
    bool InsertMtlByRelOrder(const QString& sCode, long lngOrderType, const QString& sCLCode = {}, long lID = 0) override;
    bool InsertFeeBySQD(const QString& sCode, long lngOrderType) override;
    // The goods picked for the quick-entry boxes (code, name, unit, price).
    void ShowQuickEntryGoods(const clsMtl& goods) override;
    // Line commands: 2 adds a line, 4 deletes the selected lines (goods or fee lines by the line kind).
    void ProcAddDelLine(long lngType);


    // ==== printing, price dialog, unique codes (dlgOrderPrint.cpp) ====
    void WirePrint();
    // Prints the bill through its report template: mode 0 print or preview,
    // 1 template set-up, 2 export to an Excel file.
    void ProcPrintPreview(long mode, long direct, long merge, long newOnly);
    // The lines of the bill with their size quantities (size printing).
    db::RecordsetPtr GetSubRsEx();
    db::RecordsetPtr GetSubRsSel();
    // The report template of the print: the report folder, the bill type's
    // folder and the base name of its template with ".tab".
    QString OrderTemplatePath() const;
    forms::CheckBox* chkPrintCM = nullptr;       // "打印尺码" (made hidden: the layout places it)
    void FocusLineGrid() override;


    // ==== related-order menu and picker (dlgOrderRel.cpp, dlgRelOrder.*) ====
    void WireRel();
    bool IsExistRelOrder() const;
    void ProcRelOrder(long& lngRelType);


    // ==== bar codes, detail grid, batch input (dlgOrderBarCode.cpp) ====
    void WireBarCode();
    void ProcEditMtlAmount();
    void ProcImpBarCodeList();
    void GridImpMtlByBarCode(grid::GridModel& grdSrc) override;
    void GridLinesImported(grid::GridModel& grid) override;
    bool PickInputCode(QString& code, const QString& search) override;
    // What the operator typed into the manual quick-entry boxes.
    struct QuickEntry QuickBoxes() const;
    void txtBarCode_KeyPress(int& keyAscii);
    void txtCLCode_KeyPress(int& keyAscii);
    void txtAmount_KeyPress(int& keyAscii);
    void txtPrice_KeyPress(int& keyAscii);
    void InsertMtlByInput();
    void lstProp_DblClick();


protected:
    OrderContext m_ctx;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void LoadOrder();
    void tbrTop_ButtonClick(cmdbars::ToolbarButton* button);
    void tbrTop_ButtonMenuClick(cmdbars::ButtonMenu* menu);
    void layoutWidgets();
    void resizeEvent(QResizeEvent* event) override;
    void CreateMoreControls();

    // ---- line editing (dlgOrderLines.cpp) ----
    void grdPage_AfterEdit(int row, int col);
    void grdPage_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void EnsureInputRow();
    void UpdateStockTip();

    forms::Form* m_parent = nullptr;
    grid::GridView* m_pageView = nullptr;
    grid::TotalsGrid* m_sumView = nullptr;
    grid::GridView* m_detailView = nullptr;
    QWidget* m_barViews[4] = {nullptr, nullptr, nullptr, nullptr};
    int m_barHeight = 0;
};

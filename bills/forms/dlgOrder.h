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
// Goods lines: typing a code into the "Code" cell looks the goods up and
// fills the row with a new line (ID -1); the quantity ("Amount") and price
// ("Price") cells update the row's line; every change recomputes the
// amounts and the bill totals (CalcOrderMtlPrice). The stock tip beside the
// grid shows the stock per warehouse of the current line's goods.
//
// Failures of the load and of the tool-bar commands are written to the
// error log under the form; the form goes on with what it has.
#include "bills/order/OrderContext.h"
#include "platform/forms/Form.h"
#include <QString>

namespace cmdbars { class Toolbar; class ToolbarButton; class ButtonMenu; }
namespace grid { class GridModel; class GridView; class TotalsGrid; }
namespace forms { class TextBox; class DTPicker; class Label; class Frame; }
namespace db { class Recordset; }

class dlgOrder : public forms::Form, public OrderView {
    Q_OBJECT
public:
    explicit dlgOrder(QWidget* parent = nullptr);
    ~dlgOrder() override;

    // ---- opening ----
    void SetParentForm(forms::Form* mfrmParent);
    void SetNeedAuth(int lNeedAuth);
    void SetMsgID(long lRoleID);
    void SetSeeMode(int lSeeMode);
    long GetMsgID() const;
    void Init(const clsOrderPtr& cOrder, long lngID, int lngModal = 0, long lngObjID = 0, const QString& strMsg = {});
    // The hospitality opening: not built in this system yet (tells so).
    void InitEx(const clsOrderPtr& cOrder, long lngID);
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

    // Generated header controls to (bLoad) or from the current row of rs by
    // field name; false when rs has no current row or a step failed.
    bool SerialOrderEx(ControlItems* mCtrlItems, db::Recordset& rs, bool bLoad);
    // 5 (F3): the bar-code box; 6 (F4): edit the quantity cell of the current line.
    void SetInputFocus(int lWhere);
    // Runs the command of a tool-bar key (the buttons and the drop-down items).
    void RunCommand(const QString& key);
    // The stock text of the current line's goods (the stock tip).
    QString StockTipText() const;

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

protected:
    OrderContext m_ctx;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void LoadOrder();
    void tbrTop_ButtonClick(cmdbars::ToolbarButton* button);
    void tbrTop_ButtonMenuClick(cmdbars::ButtonMenu* menu);
    void grdPage_AfterEdit(int row, int col);
    void grdPage_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void EnsureInputRow();
    void UpdateStockTip();
    void layoutWidgets();
    void resizeEvent(QResizeEvent* event) override;
    int PriceSide() const;

    forms::Form* m_parent = nullptr;
    grid::GridView* m_pageView = nullptr;
    grid::TotalsGrid* m_sumView = nullptr;
    grid::GridView* m_detailView = nullptr;
    QWidget* m_barViews[4] = {nullptr, nullptr, nullptr, nullptr};
    int m_barHeight = 0;
    bool m_loaded = false;
    bool m_inEdit = false;
};

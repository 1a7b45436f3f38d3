#pragma once
// The bill form's state and what its engine asks of the window.
//
// The bill form (bills/forms/dlgOrder) keeps one OrderContext: the bill type
// read from OrderList (BillType), the modes it was opened in (OpenMode), the
// bill document (BillDocument: the header record, the copy of it as loaded,
// the lines, the changed marks), the models of its grids and header
// controls (BillGrids) and the state each part of the form keeps. The
// context keeps the grids following the document (LineGridSync) and the
// header's total fields repainting when the totals change. The save, the
// line rewrite, the totals and the stock check take the bill type and the
// document; the commands (this folder) work on the context and ask the
// window through OrderView for what only the window can do (show a bill,
// lock it, read the date picker). Tests and the benchmark drive the engine
// with a context of their own and a view that records.
#include "bills/order/LineGridSync.h"
#include "bills/record/BillDocument.h"
#include "bills/record/clsOrder.h"
#include "core/Result.h"
#include "goods/line/clsMtl.h"
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ControlItems;
class ControlItem;
class HotelModeState;
namespace forms { class Form; }
namespace grid { class GridModel; }

// The bill type: the OrderList row the form was opened for (Init).
struct BillType {
    long DefID = 0;          // definition identifier (OrderList.ID)
    long OrderType = 0;
    long BusinessType = 0;
    long GridType = 0;
    long ChildGridType = 0;  // 0: the type keeps no lines
    long RelGridType = 0;
    long SoftID = 0;
    long InOutType = 0;
    QString Caption;
    QString PreCode;
    QString Format;
    QString ParentPath;
    QString RptFileName;
    QString TableGroup;
    QString TableGroupEx;
    QString TableSubView;
    QString HeadTable;       // GetOrderTableName(OrderType)
    QString LineTable;       // GetOrderDetailTableName(OrderType)
    int PropType = 0;        // line kind: 1 goods, 2 fee, 4 voucher, 0 none (GetPropType)
    bool AddsTax = true;     // its line grid shows the tax rate: lines carry tax (bills/record/BillTax.h)
};

// How the form was opened.
struct OpenMode {
    QString Message;         // strMsg
    long ObjID = 0;          // lngObjID, written into the header's ObjID before each write
    int Modal = 0;           // 1 = modal use
    int SeeMode = 0;         // 0 normal, 1 view, 2 find
    int AuthMode = 0;        // 1 = opened for an approval decision (OperType 5)
    int NeedAuth = 0;
    long MsgID = 0;          // permission object (SetMsgID)
    bool HotelMode = false;  // InitEx: one hospitality operation (bills/order/HotelMode.h)
    int mRet = 2;            // 2 cancelled, 1 confirmed
    int mlngRelOper = 0;
};

// The models of the window the form's line grid binding shows the document in.
struct BillGrids {
    grid::GridModel* grdPage = nullptr;    // line grid
    grid::GridModel* grdDetail = nullptr;  // bar-code details or approval steps
    grid::GridModel* grdSum = nullptr;     // totals row under the line grid
    ControlItems* mCtrlItems = nullptr;    // generated header controls (may be null)
};

// The bill type, the opening mode, the bill document (header record, lines,
// marks) and the state each part of the form owns. The engine parts that
// save, total and check the stock take the bill type and the document only.
struct OrderContext : BillDocument, BillType, OpenMode, BillGrids {
    OrderContext();
    ~OrderContext() override;
    OrderContext(const OrderContext&) = delete;
    OrderContext& operator=(const OrderContext&) = delete;

    // The document read from the grids now (the lines as the grids hold them).
    BillDocument& Doc()
    {
        Flush();
        return *this;
    }

    int DetailGridType = 90; // 92 for bill type 9 (approval steps), else 90
    bool FormLoaded = false; // the load event has finished (header events act only then)

    // ---- the operator's options (restored by the load event, stored on unload) ----
    int ShowFZInput = 0;     // "辅助输入" (quick-entry pane)
    int PrintDirect = 0;     // "直接到打印机"
    int PrintGroup = 0;      // "按照商品类别打印"
    int PrintOrder = 0;      // "确定后打印"
    int PrintMergeCode = 0;  // "编码相同打印合并"
    int BCard = 0;           // "开单时制作门卡"
    int BarCodeMode = 0;     // "带防伪码混合输入"
    int InputMode = 0;       // 0 "条码扫描模式", 1 "手工模式"
    int ShowCode = 1;        // "显示编码"
    QString BarCodeSep = QStringLiteral("Tab键"); // scanner separator: "Tab键" or "逗号"

    // ---- header entry ----
    clsMtlPtr HeaderMtl;     // the header's goods record (mcMtl)
    QString PickField;       // key of the header field whose picker is open (mstrPickField)
    int PickForInput = 0;    // 1: a goods pick from the quick-entry browse button is pending

    // Each block below belongs to one part of the form's engine: add the
    // fields your part needs inside your own block only.
    // ---- form set-up, options and commands ----
    int GCLInPutType = 1;       // "显示尺码" (shared by every bill type)
    bool LinesImported = false; // lines were imported since the totals were last recomputed
    long AttachObjID = 0;       // owner of the bill's attachment rows (the bill's ID)
    // The hospitality mode's state (HotelMode.h), made by its InitEx.
    std::shared_ptr<HotelModeState> HotelState;

    // ---- header keys and fill-in ----
    // Keys were typed into the header goods code or quantity since it was
    // last looked up (by Enter or by the focus leaving the field); a bill
    // shown or started anew clears them (its texts need no look-up).
    bool HeaderGoodsTyped = false;
    bool HeaderAmountTyped = false;
    bool HeaderLookingUp = false; // a header look-up runs (its pick list takes the focus)

    // ---- header events, pickers and bill-wide line updates ----
    grid::GridModel* grdLeft = nullptr; // side list beside the line grid (may be null)
    int JZMode = 0;          // 1: the side list lists the bills settled together (hospitality check-out)

    // ---- line editing and totals ----

    // ---- line insertion, related lines, adding and deleting ----

    // ---- printing, price dialog, unique codes ----
    int PrintCM = 0;         // "打印尺码": print the size columns of the lines

    // ---- related-bill picker ----

    // ---- bar codes and the detail grid ----
    QString PosCode;         // position code scanned last in batch-number mode (mstrPosCode)
    clsMtlPtr ScanMtl;       // the line the scanned packages and imported codes go to (mcMtl)
    grid::GridModel* grdDetailSum = nullptr; // totals row under the detail grid
    // The goods sums as the scanner box left them, so that a scan adds only
    // what it changed: good while the bill, its row count and its totals
    // are still the ones noted.
    struct ScanTotals {
        const void* order = nullptr;
        int rows = -1;
        double sumP = 0, sumHK = 0, sumJF = 0; // of the lines
        double total = 0, totalHK = 0;         // as written into the bill
    } ScanSums;
    // The rows of the bar codes on the bill as the scanner box left them
    // (the first row of each code, with its line); rebuilt whenever the
    // lines may have changed elsewhere.
    struct ScanRow {
        int row = -1;
        const void* line = nullptr;
    };
    struct ScanRowIndex {
        bool valid = false;
        const void* grid = nullptr;
        int rows = -1;
        QHash<QString, ScanRow> rowOf;
    } ScanIndex;

private:
    LineGridSync* m_sync = nullptr; // the grids following the document (a child of it)
};

// What the engine of the form asks of the window. Every member has a quiet
// default, so a test's view overrides only what it watches.
class OrderView {
public:
    virtual ~OrderView() = default;
    // Shows the record in the whole header, the status texts and the lines (LoadUIFromOrder).
    virtual void LoadUIFromOrder(const clsOrderPtr& order) { (void)order; }
    // Locks (true) or unlocks the header controls and the line grid.
    virtual void LockOrderUI(bool lock) { (void)lock; }
    // Shows the audit and execution state of the current record (lblFlag).
    virtual void ShowOrderFlag() {}
    // The fixed header boxes: number, date picker (as text), maker.
    virtual QString CodeText() const { return {}; }
    virtual void SetCodeText(const QString& code) { (void)code; }
    virtual QString DateText() const { return {}; }
    virtual void SetDateText(const QString& date) { (void)date; }
    // Empties the form's text boxes and sets its date pickers to now (ResetFormControls).
    virtual void ResetFormControls() {}
    // Recomputes the line amounts and the bill totals into the record and the grids.
    virtual void CalcOrderMtlPrice() {}
    virtual void CalcOrderFeePrice() {}
    // Makes a grid row the current row (a refused line).
    virtual void SelectLine(int row) { (void)row; }
    // The review-note box (mode 16): false when cancelled; text in and out.
    virtual bool AskReviewNote(QString& text) { (void)text; return false; }
    // The flow chooser (mode 21) over the flows of the grid type: false when cancelled.
    virtual bool ChooseFlow(long gridType, long& flowID) { (void)gridType; (void)flowID; return false; }
    // The list form that opened the bill is told of the bill's new values (approval decisions).
    virtual void TellParent(const clsOrderPtr& order, long msgID) { (void)order; (void)msgID; }
    // Closes the form (after a confirming save in modal use, an approval decision).
    virtual void CloseForm() {}

    // Each block below belongs to one part of the form's engine: add the
    // window services your part needs inside your own block only, each with
    // a quiet default.
    // ---- form set-up, options and commands ----

    // ---- header keys and fill-in ----
    // Moves the focus from a header item to the next control in tab order
    // (the Tab after an Enter in the header).
    virtual void HeaderFocusNext(ControlItem* item) { (void)item; }

    // ---- header events, pickers and bill-wide line updates ----
    // The window pickers open over and answer to (null: the pickers have no owner).
    virtual forms::Form* PickerOwner() { return nullptr; }
    // Inserts the goods chosen in the goods tree beside the grid.
    virtual void InsertTreeGoods() {}
    // Opens the line pop-up menu of a kind.
    virtual void ShowLinePopup(int kind) { (void)kind; }

    // ---- line editing and totals ----

    // ---- line insertion, related lines, adding and deleting ----
    // The goods picked for the quick-entry boxes: its code, name, unit and price.
    virtual void ShowQuickEntryGoods(const clsMtl& goods) { (void)goods; }

    // ---- printing, price dialog, unique codes ----
    // Gives the focus back to the line grid (after a refused batch command).
    virtual void FocusLineGrid() {}

    // ---- related-bill picker ----

    // ---- bar codes and the detail grid ----
    // The goods pick list under the quick-entry code box, searching for
    // search: true with the chosen goods code in code.
    virtual bool PickInputCode(QString& code, const QString& search) { (void)code; (void)search; return false; }
};

// Opens a stored bill in a new bill form (the generated follow-on and advance
// bills, after their transaction committed): the window layer installs the
// opener; without one nothing opens. lngID is the OrderList identifier,
// msgID the permission object (0: none set), modal as the caller shows it.
using OrderOpener = std::function<void(const clsOrderPtr& order, long lngID, long msgID, bool modal)>;
void SetOrderOpener(OrderOpener opener);
void OpenOrderForm(const clsOrderPtr& order, long lngID, long msgID, bool modal);

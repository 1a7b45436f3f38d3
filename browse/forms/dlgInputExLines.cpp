// The detail lines of the record input form: the detail tool bar, goods
// lines (picked, added by hand, by bar code or goods code), asset lines by
// bar code, the lines the related-document picker hands over, and the
// stock-take fill. The asset and related lines are the engine's
// (records/InputDetail.h, records/InputStockTake.h); the goods lines need
// the goods line record and are kept here.
#include "browse/forms/InputSubGrid.h"
#include "browse/forms/dlgInputEx.h"
#include "bills/forms/dlgRelOrder.h"
#include "controls/ControlItems.h"
#include "controls/Pickers.h"
#include "core/ErrorLog.h"
#include "goods/line/MtlGrid.h"
#include "goods/line/clsMtl.h"
#include "goods/rules/MtlLookup.h"
#include "grids/GridLoad.h"
#include "io/forms/ProcExport.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/InputDetail.h"
#include "records/InputRules.h"
#include "records/InputStockTake.h"
#include "records/InputSubRowsEdit.h"
#include "records/RecordOpsEdit.h"
#include "records/RecordPickers.h"
#include "reports/RptTemplate.h"
#include "reports/forms/PrintGrid.h"
#include "browse/forms/InputSubPrint.h"
#include "security/Permissions.h"
#include <QCursor>
#include <QPointer>

namespace {

// The asset sheets whose 引用 lists the equipment.
bool EquipPickSheet(long gridType)
{
    switch (gridType) {
    case 6026:
    case 6027:
    case 6038:
    case 6053:
    case 6073:
    case 6074:
    case 6022:
        return true;
    default:
        return false;
    }
}

} // namespace

// Completes the table's settings, then wires the bar-code and remark boxes. The settings part may
// run repeatedly; the wiring runs once. For example, GridType 5036 with PropType 0 and an empty
// TableRel and DateCode ends with v_EquipMent, BookInDate and PropType 6, which sends ProcBarCode
// to its asset branch.
void dlgInputEx::SetupDetailLines()
{
    // The asset sheets and the inspection records take their lines from the
    // equipment register.
    if (m_st.TableRel.isEmpty() && (m_st.PropType == 6 || m_st.GridType == 5036 || m_st.GridType == 6022)) {
        // Reached only when the table names no related source, so a configured TableRel or
        // DateCode is kept.
        m_st.TableRel = QStringLiteral("v_EquipMent");
        if (m_st.DateCode.isEmpty())
            m_st.DateCode = QStringLiteral("BookInDate");
    }
    if (m_st.GridType == 5036 && m_st.PropType == 0)
        m_st.PropType = 6;
    // Copied after the defaults above, because the engine functions receive m_ctx and would
    // otherwise see the old kind.
    m_ctx.PropType = int(m_st.PropType);
    // One 引用 on the detail tool bar: the related records' (Sel) where there are any.
    if (!m_st.TableRel.isEmpty() && tbrProp->Buttons().Exists(QStringLiteral("Import")))
        tbrProp->Buttons().Item(QStringLiteral("Import"))->SetVisible(false);
    static const char* kBoxProp = "velboDetailLines";
    // The mark on the box prevents a second round of connections, which would run ProcBarCode
    // twice for one Enter.
    if (txtBarCode->property(kBoxProp).toBool())
        return;
    txtBarCode->setProperty(kBoxProp, true);
    connect(txtBarCode, &forms::Control::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 13) {
            // Zeroing the key swallows the Enter, so the box does not process it as well.
            keyAscii = 0;
            ProcBarCode();
        }
    });
    // Read once for the menu policy below; the key and mouse handlers ask again at each event.
    const bool denied = RemarkPasteDenied();
    for (int i = 0; i < 3; ++i)
        if (auto* box = qobject_cast<forms::TextBox*>(Controls().Find(QStringLiteral("txtRemark"), i))) {
            connect(box, &forms::Control::KeyDown, this, [this, i](int& keyCode, int shift) { txtRemark_KeyDown(i, keyCode, shift); });
            connect(box, &forms::Control::KeyPress, this, [this, i](int& keyAscii) { txtRemark_KeyPress(i, keyAscii); });
            connect(box, &forms::Control::MouseDown, this, [this, box](int button, int, double, double) {
                if (button == 2 && RemarkPasteDenied()) {
                    box->SetFocus();
                    ShowRemarkMenu();
                }
            });
            // The box's own menu would paste: the form's edit menu stands in for it.
            if (QWidget* view = denied ? box->View() : nullptr) {
                // PreventContextMenu still delivers the right button press, which the MouseDown
                // handler above needs. The children get it too, because the click lands on the
                // innermost widget.
                view->setContextMenuPolicy(Qt::PreventContextMenu);
                for (QWidget* child : view->findChildren<QWidget*>())
                    child->setContextMenuPolicy(Qt::PreventContextMenu);
            }
        }
}

// ---- goods lines -------------------------------------------------------------------

void dlgInputEx::InsertMtl(const clsMtl& tMtl, bool bAddRow)
{
    if (!grdPage)
        return;
    try {
        // Price and quantity are set on a clone, so the caller's goods object stays as it was.
        clsMtlPtr line = tMtl.Clone();
        line->SetOriginPrice(line->CostPrice);
        // Goods already listed are left alone, and their quantity is not raised. Raising it on a
        // repeated scan is done in InsertMtlByCode.
        if (inputdetail::FindLine(*grdPage, QStringLiteral("CLCode"), line->Code) >= 0)
            return;
        const int row = GridInsertRow(grdPage, bAddRow);
        // A row inside the fixed heading rows means that no line was made, so nothing is written.
        if (row < grdPage->FixedRows())
            return;
        // Only a zero quantity is replaced: goods arriving with 5 keep 5.
        if (line->Amount() == 0)
            line->SetAmount(1);
        UpdateMtlToGrid(*grdPage, line, row, true);
        // The new line may stand in the middle, so every row is renumbered. With one fixed row,
        // grid row 3 gets 3 - 1 + 1 = 3.
        if (grdPage->FixedCols() > 0)
            for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r)
                grdPage->SetTextMatrix(r, 0, QString::number(r - grdPage->FixedRows() + 1));
        inputrules::UpdateTotalFromGrid(m_ctx);
        // Lines inserted while mblnElcInit is false do not count as a user's change.
        if (mblnElcInit)
            m_st.Changed = true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("InsertMtl"));
    }
}

bool dlgInputEx::TakeDetailGoods(const clsMtl& cMtl)
{
    // A goods pick for the detail grid (no field chosen) becomes a line.
    if (!m_ctx.SelKey.isEmpty() || m_st.GridTypeC <= 0 || m_st.PropType != 1)
        return false;
    InsertMtl(cMtl, true);
    return true;
}

// A bar code already in the grid adds 1 to that line; otherwise the goods are looked up and
// inserted. Scanning the same bar code twice thus gives one line with quantity 1, then 2.
void dlgInputEx::InsertMtlByCode()
{
    if (!grdPage)
        return;
    try {
        const QString code = txtBarCode->Text();
        const int line = inputdetail::FindLine(*grdPage, QStringLiteral("BarCode"), code);
        if (line >= 0 && !code.isEmpty()) {
            clsMtlPtr mtl = RowMtl(*grdPage, line);
            // A row without a goods object gets one rebuilt from its cells, so the quantity raised
            // below starts from what the grid shows.
            if (!mtl) {
                mtl = std::make_shared<clsMtl>();
                UpdateGridRowToMtl(*grdPage, line, *mtl);
            }
            mtl->SetAmount(mtl->Amount() + 1);
            UpdateMtlToGrid(*grdPage, mtl, line, true);
        } else {
            // The text is tried as a bar code first and as a goods code second, so either can be
            // typed into the box.
            clsMtlPtr mtl = GetMtlFromDBByCode(code, 2, QString(), QStringLiteral("BarCode"));
            if (mtl && !mtl->Code.isEmpty())
                mtl->SetAmount(1);
            else
                mtl = GetMtlFromDBByCode(code, 2, QString(), QStringLiteral("Code"));
            // An empty box also ends here: the branch above refuses an empty code, even if
            // FindLine matched a row with a blank bar code.
            if (!mtl || mtl->Code.isEmpty() || code.isEmpty())
                return; // the box keeps the code for correction
            InsertMtl(*mtl, true);
        }
        // The header totals follow each scanned line.
        inputrules::UpdateTotalFromGrid(m_ctx);
        // InsertMtl marks the change for a new line itself, but the branch that raises a quantity
        // does not pass through it and depends on this.
        if (mblnElcInit)
            m_st.Changed = true;
        txtBarCode->SetText(QString());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("InsertMtlByCode"));
    }
}

// ---- asset lines ---------------------------------------------------------------------

void dlgInputEx::InsertSBBarCodeEx(const QString& sBarCode, double& dAmount)
{
    // A negative result means no line was taken, so the record is not marked as changed.
    if (inputdetail::InsertSBBarCodeEx(m_ctx, sBarCode, dAmount) >= 0 && mblnElcInit)
        m_st.Changed = true;
}

void dlgInputEx::ProcBarCode()
{
    // PropType decides what a scanned code stands for: 1 is goods, 6 is assets. With other kinds
    // Enter does nothing and the text stays.
    switch (m_st.PropType) {
    case 1:
        InsertMtlByCode();
        break;
    case 6: {
        // The row count is kept because the result alone is not enough: if the grid's rows changed
        // although the call failed, the record still has to count as changed.
        const int before = grdPage ? grdPage->Rows() : 0;
        const Result r = inputdetail::InsertSBByBarCode(m_ctx, txtBarCode->Text());
        if (grdPage && (grdPage->Rows() != before || r) && mblnElcInit)
            m_st.Changed = true;
        // Only a success empties the box; after a failure the code stays there to be corrected.
        if (r)
            txtBarCode->SetText(QString());
        else if (!r.reason.isEmpty())
            ui::MsgBox(r.reason, ui::vbExclamation);
        break;
    }
    default:
        break;
    }
}

bool dlgInputEx::InsertRelOrderInfo(grid::GridModel& grdSrc)
{
    int copied = 0;
    const Result r = inputdetail::InsertRelOrderInfo(m_ctx, grdSrc, copied);
    // Tested apart from r, since rows may have been copied before a failure. With 3 rows copied
    // and then an error, the record is marked as changed, yet the method returns false and shows
    // no message.
    if (copied > 0 && mblnElcInit)
        m_st.Changed = true;
    if (!r || copied == 0)
        return false;
    ui::MsgBox(QStringLiteral("成功导入") + QString::number(copied) + QStringLiteral("条记录!"), ui::vbInformation);
    return true;
}

void dlgInputEx::AutoEquipPD()
{
    const Result r = inputstocktake::FillDepartmentAssets(m_ctx);
    if (!r) {
        // Only the missing department is reported to the user; other failures end without a
        // message.
        if (r.reason == inputstocktake::NoDepartmentText())
            ui::MsgBox(r.reason);
        return;
    }
    if (mblnElcInit)
        m_st.Changed = true;
}

// ---- the detail tool bar ---------------------------------------------------------

void dlgInputEx::RunDetailCommand(const QString& key)
{
    // Picks made from here go to the detail grid.
    m_ctx.SelKey.clear();
    try {
        if (key == QLatin1String("Add")) {
            // A line added by hand takes the same path as a picked one, so it gets the same
            // numbering and totals.
            clsMtl line;
            line.EditFlag = 1;
            InsertMtl(line, true);
        } else if (key == QLatin1String("AddNew")) {
            ProcProp(2);
        } else if (key == QLatin1String("Sel")) {
            SelectDetailRecords();
        } else if (key == QLatin1String("Delete")) {
            if (m_subGrid && m_st.GridTypeC > 0)
                m_subGrid->RunCommand(inputsub::cmdDeleteRows);
        } else if (key == QLatin1String("Print")) {
            // Rows a module prints itself (asset documents) go to its printer.
            if (const SubGridPrinter& printer = InstalledSubGridPrinter();
                printer && printer(SubGridPrint{m_st.GridTypeC, grdPage, m_st.MsgID, RecordTemplatePath()}))
                return;
            // Reached when no module printer is installed or the installed one returned false.
            // Without a report file name the preview gets an empty template path.
            const QString tpl = m_st.RptFileName.isEmpty() ? QString() : RptTemplatePath(m_st.ParentPath, m_st.RptFileName);
            PrintGridPreview(this, grdPage, Caption(), {}, 0, false, {}, tpl);
        } else if (key == QLatin1String("Excel") || key == QLatin1String("Export")) {
            ProcExport(this, grdPage, Caption());
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrProp_ButtonClick"));
    }
}

void dlgInputEx::SelectMtlForProp()
{
    mDetailPickOpen = true;
    Pickers().SelectGoods(this);
    mDetailPickOpen = false;
}

// The order of the tests matters, because the sheet's own type is partly tested before PropType.
// GridType 5106 with PropType 6 gets the filtered equipment list, not the unfiltered one further
// down, whereas 5106 with PropType 1 already ends at the goods picker.
void dlgInputEx::SelectDetailRecords()
{
    const QString ioType = Field(QStringLiteral("ZCIOType")) ? Field(QStringLiteral("ZCIOType"))->Text() : QString();
    (void)ioType; // the equipment picker lists every kind alike
    mDetailPickOpen = true;
    const long t = m_st.GridType;
    if (t == 5003 || t == 5073 || t == 6003 || m_st.PropType == 1) {
        Pickers().SelectGoods(this);
    } else if (t == 5106) {
        // Leaves out the record being edited and equipment flagged as main. For ID 42 the
        // condition reads ID <>42 And (IsMain=0 Or IsMain Is Null).
        PickInputPlan(EquipPicker(true, QStringLiteral(" ID <>") + QString::number(m_st.ID) +
                                            QStringLiteral(" And (IsMain=0 Or IsMain Is Null) ")),
                      this);
    } else if (EquipPickSheet(t)) {
        QString cond;
        // This sheet offers just the equipment of the old department once that field is filled;
        // while it is empty the condition stays empty and does not narrow the list.
        if (t == 6053)
            if (ControlItem* old = Field(QStringLiteral("OldDepartMent")); old && !old->Text().isEmpty())
                cond = QStringLiteral(" UseDepartMent=") + db::Connection::Quote(old->Text());
        PickInputPlan(EquipPicker(true, cond), this);
    } else if (m_st.PropType == 6) {
        PickInputPlan(EquipPicker(true, QString()), this);
    } else if (m_st.PropType == 7) {
        Pickers().SelectEmployee(this, true);
    } else if (!m_st.TableRel.isEmpty()) {
        // The form is passed as the host, so the chosen rows come back through InsertRelOrderInfo.
        // The dialog deletes itself after Unloaded, hence the QPointer test before it is unloaded.
        auto* dlg = new dlgRelOrder;
        connect(dlg, &forms::Form::Unloaded, dlg, &QObject::deleteLater);
        dlg->InitRel(m_st.TableRel, m_st.DateCode, QVariant(qlonglong(m_st.GridTypeC + 1)), this);
        QPointer<dlgRelOrder> keep(dlg);
        dlg->Show(forms::vbModal, ui::MainShell().OwnerWindow());
        if (keep && keep->IsLoaded())
            keep->Unload();
    }
    mDetailPickOpen = false;
}

void dlgInputEx::ProcProp(int oper)
{
    try {
        RecordEditCall call;
        call.Oper = oper;
        call.Grid = grdPage;
        call.GridType = m_st.GridTypeC;
        call.TableName = m_st.TableSub;
        call.TableGroup = m_st.TableGroup;
        call.MsgID = 0;
        call.Conn = m_ctx.Conn;
        call.Owner = this;
        // Only a return of 1 means a sub-record was written; any other result leaves the totals
        // and the change mark alone.
        if (ObjectAddEdit(call) == 1) {
            inputrules::UpdateTotalFromGrid(m_ctx);
            if (mblnElcInit)
                m_st.Changed = true;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcProp"));
    }
}

// ---- remark boxes: no paste without the modify right ---------------------------

bool dlgInputEx::RemarkPasteDenied() const { return m_st.MsgID != 0 && IsOperDenied(m_st.MsgID, 3); }

void dlgInputEx::txtRemark_KeyDown(int, int& keyCode, int shift)
{
    // Operators with the modify right keep every key as it is.
    if (!RemarkPasteDenied())
        return;
    // Shift+Insert, and Ctrl+V before the box's own paste shortcut sees it.
    if ((keyCode == 45 && (shift & 1)) || (keyCode == 86 && (shift & 2)))
        keyCode = 0;
    else if (keyCode == 93)
        ShowRemarkMenu();
}

void dlgInputEx::ShowRemarkMenu()
{
    // 剪切, 复制 and 粘贴 of the edit menu: none for an operator without the modify right.
    if (!mEditBars)
        mEditBars = new cmdbars::CommandBars(this);
    cmdbars::CommandBar* bar = mEditBars->Add(QStringLiteral("mnuEdit"), cmdbars::BarPopup);
    bar->Controls().Add(cmdbars::ControlButton, 1, QStringLiteral("剪切"));
    bar->Controls().Add(cmdbars::ControlButton, 2, QStringLiteral("复制"));
    bar->Controls().Add(cmdbars::ControlButton, 3, QStringLiteral("粘贴"));
    // Zero means the menu was closed without a choice. Any of the three items, cut and copy
    // included, only brings up the message.
    if (bar->ShowPopup(cmdbars::TPM_NONOTIFY, QCursor::pos()) != 0)
        ui::MsgBox(QStringLiteral("您没有该操作的权限，请联系管理员授予相应修改的权限！"), ui::vbExclamation);
}

void dlgInputEx::txtRemark_KeyPress(int, int& keyAscii)
{
    // 22 is the control character that Ctrl+V produces; dropping it here backs up the KeyDown
    // handler.
    if (keyAscii == 22 && RemarkPasteDenied())
        keyAscii = 0;
}

// Lines put into the bill form from outside its grid: pickers, the goods
// tree, related bills; adding and deleting lines; the grid's cell editors.
#include "bills/forms/dlgOrder.h"
#include "bills/order/BillWindows.h"
#include "bills/order/CellEditors.h"
#include "bills/order/GoodsTree.h"
#include "bills/order/LineInsert.h"
#include "bills/order/OrderCalc.h"
#include "bills/order/OrderOps.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/db/SqlNames.h"
#include "platform/tree/TreeModel.h"
#include "trees/forms/TreeIndex.h"
#include <QDate>
#include <algorithm>
#include <exception>

// Fills the goods tree as its groups open, turns a double click on a node into a bill line or a
// picker, and serves the line grid's date editor, cell buttons, column widths and cell tip.
// WireInsert makes these connections and uses treeNavigate, grdPage and grdDetail without a null
// test, so they must exist before it is called. The remaining methods are entries for other
// windows: they pass m_ctx and the form to free functions of the same name, and some calculate the
// prices afterwards. Both halves work on the one bill held in m_ctx.
void dlgOrder::WireInsert()
{
    // A goods group fills on its first opening: its goods with their sale
    // price (codes shown by the option), then its sub-groups.
    connect(treeNavigate, &tree::TreeModel::Expand, this, [this](tree::Node node) {
        if (!node)
            return;
        rt::PassOver([&] {
            // A group not yet filled has a placeholder as its first child, recognised by the key
            // made from the group's own key. Once real children stand there the test fails, so
            // opening the group again does not load its goods twice.
            if (node.Children() > 0 && node.Child().Key() == GetTempNodeKey(node.Key())) {
                if (m_ctx.TableGroup.toLower() == u"pub_cjgroup") {
                    LoadIndexChild(treeNavigate, gDbAdo(), m_ctx.TableGroupEx, QStringLiteral("GroupID"), node,
                                   m_ctx.ShowCode != 0 ? 1 : 0, QStringLiteral("Name"), QStringLiteral("SalePrice"));
                } else if (db::IsSqlIdentifier(m_ctx.TableGroupEx) && (m_ctx.MsgID == 1162 || m_ctx.MsgID == 1163)) {
                    // The billable items of a hospitality group.
                    const QString id = QString::number(NodeKeyID(node.Key()));
                    // A table name cannot be bound as a query parameter, so it is joined into the
                    // text, which is why the branch requires IsSqlIdentifier. For ObjID 5, MsgID
                    // 1162 gives "Where ObjID=5 And (State = 0 Or State=2) Order By OrderNo"; 1163
                    // leaves the State condition out. LoadIndexChild receives this statement where
                    // the branch above gives it a table name.
                    const QString sql = QStringLiteral("Select * From ") + m_ctx.TableGroupEx + QStringLiteral(" Where ObjID=") + id +
                                        (m_ctx.MsgID == 1162 ? QStringLiteral(" And (State = 0 Or State=2) Order By OrderNo")
                                                             : QStringLiteral(" Order By OrderNo "));
                    // With SoftID 21 the nodes are labelled from the Code column and the code
                    // option is passed as 0, whatever ShowCode says.
                    const bool byCode = m_ctx.SoftID == 21;
                    LoadIndexChild(treeNavigate, gDbAdo(), sql, QStringLiteral("ObjID"), node,
                                   byCode ? 0 : (m_ctx.ShowCode != 0 ? 1 : 0),
                                   byCode ? QStringLiteral("Code") : QStringLiteral("Name"));
                }
            }
        });
        // Stands outside the placeholder test, so it runs on each expansion and for both kinds of
        // group table.
        rt::PassOver([&] { LoadIndexEx(treeNavigate, gDbAdo(), node, 0, 0); });
    });
    connect(treeNavigate, &tree::TreeModel::DblClick, this, [this] {
        const tree::Node node = treeNavigate->SelectedItem();
        if (!node)
            return;
        // The result names the window that has to take over; any other value ends the double click
        // here.
        switch (GoodsTreeDblClick(m_ctx, *this, node.Key(), node.Text(), node.Tag().toString())) {
        case TreeDblClickResult::PickTechnician:
            HotelModeWins().ShowTechnicianPicker(m_ctx, *this);
            break;
        case TreeDblClickResult::PickRoom:
            HotelModeWins().ShowRoomPicker(m_ctx, *this);
            break;
        case TreeDblClickResult::Resource:
            HotelModeWins().TreeDblClickResource(m_ctx, *this, node.Key(), node.Text(), node.Tag().toString());
            break;
        default:
            break;
        }
    });

    // The date editor opens on the cell's date, today for the empty date, the
    // day before today for a cell without a date.
    connect(grdPage, &grid::GridModel::editorOpened, this, [this](int row, int col) {
        QString value;
        // When the function returns false the editor keeps the text it opened with.
        if (DateEditorValue(*grdPage, row, col, QDate::currentDate(), value))
            grdPage->SetEditText(value);
    });
    connect(grdPage, &grid::GridModel::BeforeScroll, this, [this](int, int, int, int, bool& cancel) {
        // The grid stands still while the date editor is open, so the edited cell does not move
        // away from it.
        if (IsDateEditorOpen(*grdPage))
            cancel = true;
    });
    connect(grdPage, &grid::GridModel::BeforeUserResize, this, [this](int, int, bool& cancel) {
        // The tip is placed from the cell's bounds at the moment of selection and does not follow
        // a resize, so resizing waits until it is hidden.
        if (IsDateEditorOpen(*grdPage) || (lblTip && lblTip->Visible()))
            cancel = true;
    });
    connect(grdPage, &grid::GridModel::AfterUserResize, this, [this](int row, int col) {
        // Keeps the sum grid's columns in line with the grid above. Column 0 is copied only when
        // the row is negative: row 3, column 0 copies nothing, row 3, column 2 does.
        if (row < 0 || col > 0)
            CopyColWidth(*grdPage, grdSum, col);
    });
    connect(grdDetail, &grid::GridModel::AfterUserResize, this, [this](int row, int col) {
        if (row < 0 || col > 0)
            CopyColWidth(*grdDetail, grdDetailSum, col);
    });
    // Closing the drop-down list ends the edit at once, without a further key.
    connect(grdPage, &grid::GridModel::ComboCloseUp, this, [](int, int, bool& finishEdit) { finishEdit = true; });
    connect(grdPage, &grid::GridModel::CellButtonClick, this, [this](int row, int col) {
        try {
            // An empty listKey means there is no picker for this cell. That case and a picker left
            // without a choice both return before the bill is marked as changed.
            const CellPicker picker = CellButtonPicker(m_ctx, *grdPage, col);
            if (picker.listKey.isEmpty())
                return;
            QString picked;
            if (!BillWins().ShowTypeSetPick(this, picker.listKey, picker.table, picker.showTree, picked))
                return;
            ApplyCellPick(*grdPage, row, picker, picked);
            m_ctx.Changed = true;
        } catch (const std::exception& e) {
            // The error is recorded and stops here, because an exception must not leave a Qt slot.
            rt::Err().Set(e);
            WriteErrorLog(this, QStringLiteral("grdPage_CellButtonClick"));
        }
    });
    connect(grdPage, &grid::GridModel::AfterSelChange, this, [this](int, int, int newRow, int newCol) {
        if (!lblTip)
            return;
        rt::PassOver([&] {
            QString caption;
            // A result other than Hide or Show leaves the label as it is.
            const CellTip tip = CellTipFor(m_ctx, *grdPage, newRow, newCol, caption);
            if (tip == CellTip::Hide) {
                lblTip->SetVisible(false);
            } else if (tip == CellTip::Show) {
                lblTip->SetCaption(caption);
                lblTip->SetTag(grdPage->TextMatrix(newRow, newCol));
                // Beside the goods-name cell, under the remark cell (one
                // column wide); above the cell's lower edge when the grid
                // has no room below it.
                rt::PassOver([&] {
                    forms::Control* gc = Controls().Item(QStringLiteral("grdPage"));
                    if (!gc)
                        return;
                    int x = gc->Left(), y = gc->Top();
                    // Left and Top count from a control's own container, so the offsets are added
                    // up along the chain: a grid at 120 in a frame at 300 starts at 420.
                    for (forms::Control* p = gc->Container(); p; p = p->Container()) {
                        x += p->Left();
                        y += p->Top();
                    }
                    const int left = grdPage->Cell(grid::cpLeft, newRow, newCol).toInt();
                    const int top = grdPage->Cell(grid::cpTop, newRow, newCol).toInt();
                    const int width = grdPage->Cell(grid::cpWidth, newRow, newCol).toInt();
                    const int height = grdPage->Cell(grid::cpHeight, newRow, newCol).toInt();
                    const bool remarkTip = grdPage->ColKey(newCol) == u"Remark";
                    int tipWidth = lblTip->Width(), tipHeight = lblTip->Height();
                    if (remarkTip) {
                        tipWidth = grdPage->ColWidth(newCol);
                        tipHeight = std::max(tipHeight, 600);
                    }
                    const int tipLeft = remarkTip ? left : left + width;
                    // In a grid 3000 high, a tip of 600 for a cell at 1000 with height 300 ends at
                    // 1900 and goes below, at 1300. For a cell at 2600 it would end at 3500, so it
                    // goes to 2600 + 300 - 600 = 2300 and ends level with the cell.
                    const bool below = tipHeight + top + height <= gc->Height();
                    const int tipTop = below ? top + height : top + height - tipHeight;
                    lblTip->Move(x + tipLeft, y + tipTop, tipWidth, tipHeight);
                });
                // The return for a missing grid control leaves only the inner lambda, so the tip
                // is still shown then, at its previous place.
                lblTip->SetVisible(true);
            }
        });
    });
    connect(grdDetail, &grid::GridModel::DblClick, this, [this] { ProcAuth(m_ctx, *this, 3); });
}

void dlgOrder::SetMtl(const clsMtl& cMtl)
{
    // The free function gets a copy, since the caller's object is const.
    clsMtl copy = cMtl;
    ::SetMtl(m_ctx, *this, copy);
}

// The prices are calculated after the insert, so that the calculation meets the new line;
// ReplaceMtl keeps the same order.
void dlgOrder::InsertMtl(const clsMtl& tMtl, bool bAddRow)
{
    ::InsertMtl(m_ctx, *this, tMtl, bAddRow);
    ::CalcOrderMtlPrice(m_ctx);
}

void dlgOrder::InsertMtlEx(const QString& code, const QString& name, const QString& queue)
{
    // Unlike InsertMtl, no price calculation follows here.
    HotelModeWins().InsertMtlEx(m_ctx, *this, code, name, queue);
}

void dlgOrder::ReplaceMtl(const clsMtl& tMtl)
{
    ::ReplaceMtl(m_ctx, *this, tMtl);
    ::CalcOrderMtlPrice(m_ctx);
}

bool dlgOrder::InsertRelOrderInfo(grid::GridModel& grdSrc) { return ::InsertRelOrderInfo(m_ctx, *this, grdSrc); }
bool dlgOrder::InsertMtlByRelOrder(const QString& sCode, long lngOrderType, const QString& sCLCode, long lID)
{
    return ::InsertMtlByRelOrder(m_ctx, *this, sCode, lngOrderType, sCLCode, lID);
}
bool dlgOrder::InsertFeeBySQD(const QString& sCode, long lngOrderType) { return ::InsertFeeBySQD(m_ctx, *this, sCode, lngOrderType); }

// Fills the quick entry fields only; no line is added to the bill by this call.
void dlgOrder::ShowQuickEntryGoods(const clsMtl& goods)
{
    txtCLCode->SetText(goods.Code);
    txtCLName->SetText(goods.Name);
    rt::PassOver([&] {
        bool listed = false;
        // The comparison is exact, so "Box" and "box" count as two units. A unit missing from the
        // list is added before it is set as the text, and an empty one is never added.
        for (int i = 0; i < cmbUnit->ListCount(); ++i)
            if (cmbUnit->List(i) == goods.Unit)
                listed = true;
        if (!listed && !goods.Unit.isEmpty())
            cmbUnit->AddItem(goods.Unit);
        cmbUnit->SetText(goods.Unit);
    });
    // A price of 0 counts as not set: 0 with a sale price of 12.5 shows 12.5, and 0 is shown only
    // if both are 0.
    const double price = goods.Price() != 0 ? goods.Price() : goods.SalePrice;
    txtPrice->SetText(rt::NumText(price));
}

// PropType decides between goods lines (1) and fee lines (2); with another value the call does
// nothing.
void dlgOrder::ProcAddDelLine(long lngType)
{
    if (m_ctx.PropType == 1)
        ::ProcAddDelMtl(m_ctx, *this, lngType);
    else if (m_ctx.PropType == 2)
        ::ProcAddDelFee(m_ctx, *this, lngType);
}

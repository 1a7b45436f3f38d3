// The goods form's commands of the detail grids' menus (stock, prices, bill
// of materials) and of the group tree's delete and rights entries. The
// rights of the form's command identifier are tested by ProcMenuCommand
// before these run (GoodsMenus.h); the writes are goods/rules/GoodsTools.h.
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "goods/forms/GoodsDetailTabs.h"
#include "goods/forms/frmGoods.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/GoodsDetailRows.h"
#include "goods/rules/GoodsTools.h"
#include "grids/GridRows.h"
#include "grids/forms/dlgGridSet.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "security/Permissions.h"
#include "security/forms/dlgPerm.h"
#include "trees/forms/TreeIndex.h"
#include "trees/forms/TreeMaint.h"
#include <algorithm>

namespace {

// Indexed by GoodsDetailTabs::Tab, as is kDetailMenus, so both must keep the order of tabStock,
// tabPrice and tabBom: tab 2 gives grid type 154 and menu 4. tabIO (3) has no element and must not
// be used as an index.
const int kDetailGridTypes[3] = {21, 22, 154};
// The menu of each detail grid: stock, prices, bill of materials.
const int kDetailMenus[3] = {5, 3, 4};
// The permission object that deleting a goods group is tested on.
constexpr long kPermGroups = 1034;

// A column the grid does not hold reads as an empty cell.
QString CellText(const grid::GridModel& g, int row, const char* key)
{
    const int c = g.ColIndex(QLatin1String(key));
    return c < 0 ? QString() : g.TextMatrix(row, c);
}

// Refuses header rows, a negative row such as -1, and rows past the end.
bool IsDataRow(const grid::GridModel& g, int row) { return row >= g.FixedRows() && row < g.Rows(); }

// The detail tabs read the open set.
db::Connection* DetailDb() { return CurrentSession().Db(); }

// With no goods shown the answer is false, so the commands test Goods() themselves first.
bool Audited(const GoodsDetailTabs& tabs) { return tabs.Goods() && tabs.Goods()->CheckFlag != 0; }

// Numbers column 0 of the data rows again after rows left the grid.
void RenumberRows(grid::GridModel& g)
{
    // Without a fixed column, column 0 holds data and must not be overwritten with numbers.
    if (g.FixedCols() < 1)
        return;
    // Numbering starts at 1 below the header: with one fixed row, grid row 3 gets the number 3.
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        g.SetTextMatrix(r, 0, QString::number(r - g.FixedRows() + 1));
}

} // namespace

void frmGoods::WireDetailMenus()
{
    for (int tab = 0; tab < 3; ++tab) {
        grid::GridModel* g = tabsDetail->Grid(tab);
        if (!g)
            continue;
        // Both the grid and the tab number are captured by value, since the handler runs long
        // after this loop has ended.
        connect(g, &grid::GridModel::MouseDown, this, [this, g, tab](int button, int, double, double) {
            if (button != 2)
                return;
            // The row under the pointer becomes current unless it is one
            // of the selection the entry is for.
            const int row = g->MouseRow();
            // With rows 2 and 3 selected, a right click on 3 keeps both for the command, while a
            // click on 5 leaves just 5 selected. A click on the header or below the rows changes
            // no selection, but the menu still opens.
            if (IsDataRow(*g, row) && !g->IsSelected(row)) {
                // A click in a fixed column selects the first data column instead.
                const int col = g->MouseCol() >= g->FixedCols() ? g->MouseCol() : g->FixedCols();
                if (col < g->Cols()) {
                    // The old selection is cleared first, or the command would also act on rows
                    // the operator has clicked away from.
                    for (int r : g->SelectedRowList())
                        g->SetIsSelected(r, false);
                    g->Select(row, col);
                }
            }
            ShowPopupMenu(kDetailMenus[tab]);
        });
    }
}

// The results of the commands are dropped, as each one tells its own failures. An unknown number
// does nothing.
void frmGoods::RunDetailCommand(int id)
{
    switch (id) {
    case 11:
        ProcReCalcStock();
        break;
    case 17:
        ProcSortBom();
        break;
    case 1124:
        ProcAddDetailRow();
        break;
    case 1125:
        ProcSetDftPrice();
        break;
    case 1126:
        ProcDelDetailRows();
        break;
    case 1127:
        ShowDetailGridSet();
        break;
    default:
        break;
    }
}

bool frmGoods::ProcReCalcStock()
{
    const clsMtl* goods = tabsDetail->Goods();
    db::Connection* c = DetailDb();
    if (!goods || !c)
        return false;
    QStringList warehouses;
    // The warehouse list and the recompute share one Result, so a failure of either ends in the
    // same message and a failed list skips the recompute.
    Result r = ScopedWarehouses(warehouses);
    if (r) {
        // The busy pointer ends with this block, before a message can open.
        ui::BusyScope busy;
        r = RecalcGoodsStock(*c, goods->Code, warehouses);
    }
    if (!r) {
        ui::MsgBox(QStringLiteral("重算库存失败：") + r.reason, ui::vbExclamation);
        return false;
    }
    // Reload works on the current tab, so it is called when that tab shows the stock.
    if (tabsDetail->CurrentTab() == GoodsDetailTabs::tabStock)
        tabsDetail->Reload();
    return true;
}

bool frmGoods::ProcSetDftPrice()
{
    const clsMtl* goods = tabsDetail->Goods();
    grid::GridModel* prices = tabsDetail->Grid(GoodsDetailTabs::tabPrice);
    db::Connection* c = DetailDb();
    // The price rows shown are the shown goods' only on their own tab.
    if (!goods || !c || tabsDetail->CurrentTab() != GoodsDetailTabs::tabPrice || !IsDataRow(*prices, prices->Row()))
        return false;
    // The prices as the row stores them: its cells are written at once, and
    // the grid need not show the cost price.
    const long priceID = long(rt::Val(CellText(*prices, prices->Row(), "ID")));
    const QString code = goods->Code;
    double cost = 0, sale = 0;
    // The rule fills cost and sale with the prices it has set, and these go on to the list below.
    if (const Result r = SetGoodsDefaultPrice(*c, code, priceID, &cost, &sale); !r) {
        ui::MsgBox(r.reason, ui::vbExclamation);
        return false;
    }
    // The goods' row of the list shows the new prices.
    const int codeCol = grdPage->ColIndex(QStringLiteral("Code"));
    // The column test stands in the loop condition, so a list without a Code column is passed
    // over. The search ends at the first row with the code, and a list that does not hold the
    // goods still gives true.
    for (int row = grdPage->FixedRows(); codeCol >= 0 && row < grdPage->Rows(); ++row) {
        if (grdPage->TextMatrix(row, codeCol).compare(code, Qt::CaseInsensitive) != 0)
            continue;
        // RowGoods may give nothing; the row then keeps its old prices.
        if (clsMtlPtr line = RowGoods(row, true)) {
            line->CostPrice = cost;
            line->SalePrice = sale;
            UpdateMtlToGrid(*grdPage, line, row, true);
            // The current goods can be a second object for the same code. It gets the prices too,
            // so that the two do not differ; when it is the row's own object it already has them.
            if (m_curMtl && m_curMtl->Code.compare(code, Qt::CaseInsensitive) == 0 && m_curMtl != line) {
                m_curMtl->CostPrice = cost;
                m_curMtl->SalePrice = sale;
            }
        }
        break;
    }
    return true;
}

bool frmGoods::ProcAddDetailRow()
{
    const clsMtl* goods = tabsDetail->Goods();
    if (!goods)
        return false;
    try {
        // The tool bar's own command does the adding, so its checks apply here as well. Success is
        // read from the row count: 4 rows growing to 5 gives true, while a refusal leaves 4 and
        // gives false.
        if (tabsDetail->CurrentTab() == GoodsDetailTabs::tabBom) {
            // The component row as the tab's own 增加 adds it (refused
            // while the bill is audited).
            grid::GridModel* bom = tabsDetail->Grid(GoodsDetailTabs::tabBom);
            const int before = bom->Rows();
            tabsDetail->BomToolbar()->ClickButton(QStringLiteral("Add"));
            return bom->Rows() > before;
        }
        if (tabsDetail->CurrentTab() != GoodsDetailTabs::tabPrice)
            return false;
        db::Connection* c = DetailDb();
        grid::GridModel* prices = tabsDetail->Grid(GoodsDetailTabs::tabPrice);
        if (!c)
            return false;
        // A negative row number means that the row was not stored; the connection then holds the
        // reason.
        const int row = GridSaveNewRows(prices, 6, c, QStringLiteral("Pub_CJPrice"), QStringLiteral("Code"), goods->Code, 0);
        if (row < 0) {
            ui::MsgBox(QStringLiteral("增加价格失败：") + c->LastError(), ui::vbExclamation);
            return false;
        }
        RenumberRows(*prices);
        // Column 0 is kept out of the selection even when the grid has no fixed column.
        prices->Select(row, std::max(prices->FixedCols(), 1));
        return true;
    } catch (const std::exception& e) {
        // Failures thrown by either branch are logged under the menu number and reported to the
        // caller as false.
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcMenuCommand"), QStringLiteral("1124"));
        return false;
    }
}

bool frmGoods::ProcDelDetailRows()
{
    const clsMtl* goods = tabsDetail->Goods();
    const int tab = tabsDetail->CurrentTab();
    if (!goods || (tab != GoodsDetailTabs::tabPrice && tab != GoodsDetailTabs::tabBom))
        return false;
    const bool bom = tab == GoodsDetailTabs::tabBom;
    // Tested before the delete question, so nobody confirms a deletion that is then refused.
    if (bom && Audited(*tabsDetail)) {
        ui::MsgBox(QStringLiteral("已经审核不能再删除"));
        return false;
    }
    db::Connection* c = DetailDb();
    grid::GridModel* g = tabsDetail->Grid(tab);
    if (!c || !g)
        return false;
    QString text;
    std::vector<int> rows;
    // ShowDelMsg fills rows with the grid rows to delete; false or an empty list ends the command.
    if (!ShowDelMsg(g, text, 0, rows) || rows.empty())
        return false;
    // Each row by its own identifier: the ID cell of a price row or of a
    // component row (the SC_BOM row's). A component not stored yet (no ID)
    // only leaves the grid; a price row always is a stored one.
    QList<long> ids;
    const int idCol = g->ColIndex(QStringLiteral("ID"));
    for (int r : rows) {
        const long id = idCol < 0 ? 0 : long(rt::Val(g->TextMatrix(r, idCol)));
        if (id > 0)
            ids << id;
        else if (!bom) {
            ui::MsgBox(QStringLiteral("第%1行没有ID，无法删除！").arg(r - g->FixedRows() + 1), ui::vbExclamation);
            return false;
        }
    }
    // When the chosen components are all unsaved, the database is not touched.
    if (!ids.isEmpty()) {
        // The database goes first: if it fails, the grid keeps its rows and still matches what is
        // stored.
        const Result r = DeleteDetailRows(*c, bom ? DetailTable::Bom : DetailTable::Prices, goods->Code, ids);
        if (!r) {
            ui::MsgBox(QStringLiteral("删除失败：") + r.reason, ui::vbExclamation);
            return false;
        }
    }
    // Rows are removed from the highest down, because each removal moves the rows below it up. For
    // rows 2 and 5, removing 2 first would turn 5 into 4 and the next removal would hit the wrong
    // row.
    std::sort(rows.begin(), rows.end());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        g->RemoveItem(*it);
    RenumberRows(*g);
    return true;
}

bool frmGoods::ProcSortBom()
{
    const clsMtl* goods = tabsDetail->Goods();
    db::Connection* c = DetailDb();
    if (!goods || !c || tabsDetail->CurrentTab() != GoodsDetailTabs::tabBom)
        return false;
    if (Audited(*tabsDetail)) {
        ui::MsgBox(QStringLiteral("已经审核不能再修改"));
        return false;
    }
    // The order is changed in the database, not in the grid, so the tab has to be loaded again to
    // show it.
    if (const Result r = SortBomByCode(*c, goods->Code); !r) {
        ui::MsgBox(r.reason, ui::vbExclamation);
        return false;
    }
    tabsDetail->Reload();
    return true;
}

void frmGoods::ShowDetailGridSet()
{
    const int tab = tabsDetail->CurrentTab();
    // A tab without a grid, such as tabIO, falls back to the stock grid, which keeps the index
    // within the three-element tables.
    const int index = tab == GoodsDetailTabs::tabPrice || tab == GoodsDetailTabs::tabBom ? tab : GoodsDetailTabs::tabStock;
    auto* dlg = new dlgGridSet;
    // The dialog is modeless and outlives this call, so it deletes itself once unloaded.
    // deleteLater waits for the event loop, as the dialog is still sending its signal at that
    // moment.
    connect(dlg, &forms::Form::Unloaded, dlg, &QObject::deleteLater);
    dlg->Init(tabsDetail->Grid(index), kDetailGridTypes[index], 0, nullptr);
    dlg->Show(forms::vbModeless, ui::MainShell().OwnerWindow());
}

bool frmGoods::ProcDelGroup()
{
    try {
        tree::Node sel = treeGroup->SelectedItem();
        db::Connection* c = Connection();
        // Nodes that do not stand for a group carry no group ID and are left alone.
        if (sel.IsNothing() || !IsGroupNodeKey(sel.Key()) || !c)
            return false;
        if (IsOperDeniedMsg(kPermGroups, 4))
            return false;
        const long id = NodeKeyID(sel.Key());
        // Checked before the question, so the operator is not asked about a group that cannot be
        // deleted.
        if (const Result r = CheckGoodsGroupDelete(*c, id); !r) {
            ui::MsgBox(r.reason, ui::vbExclamation);
            return false;
        }
        if (ui::MsgBox(QStringLiteral("确实要删除分组：\r\r") + sel.Text() + QStringLiteral("吗？"),
                       ui::vbQuestion | ui::vbOKCancel) != ui::vbOK)
            return false;
        // The delete has its own result, so it can still fail after the check has passed; the tree
        // then stays as it was.
        if (const Result r = DeleteGoodsGroup(*c, id); !r) {
            ui::MsgBox(r.reason, ui::vbExclamation);
            return false;
        }
        // The node goes after the database has let the group go, so the tree does not lose a group
        // that still exists.
        treeGroup->Nodes().Remove(sel);
        // Deleting the current group empties the list down to its header. Deleting another group
        // held in m_nodeIndexs drops just its ID and leaves the rows shown.
        if (m_curGroup == id || m_nodeIndexs.contains(id)) {
            m_nodeIndexs.removeAll(id);
            if (m_curGroup == id) {
                m_curGroup = 0;
                m_nodeIndexs.clear();
                grdPage->SetRows(grdPage->FixedRows());
                // The empty code list tells the listeners that no goods is current any more.
                emit CurrentGoodsChanged({});
            }
        }
        return true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcMenuCommand"), QStringLiteral("1037"));
        return false;
    }
}

void frmGoods::ShowGroupRights()
{
    // Both rights are needed. The quiet tests decide, then the telling test runs on the object
    // that failed: 1073 if that one is denied, otherwise 1249. One message appears even when both
    // are denied.
    if (IsOperDenied(1073, 1) || IsOperDenied(1249, 1)) {
        IsOperDeniedMsg(IsOperDenied(1073, 1) ? 1073 : 1249, 1);
        return;
    }
    dlgPerm* dlg = dlgPerm::instance();
    // The dialog comes from instance() and not from new, so the group set is named before every
    // show.
    dlg->SetGroupSet(QStringLiteral("Pub_CJGroup"));
    // Being modal, it returns after it is closed, so the tree is loaded with the rights as they
    // were left.
    dlg->Show(forms::vbModal, ui::MainShell().OwnerWindow());
    // The operator's own scope may have changed.
    rt::PassOver([&] { LoadGroupTree(); });
}

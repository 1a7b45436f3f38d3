// The hospitality mode's entry and set-up: InitEx, InitFormEx and the
// preparation of each operation (LoadOrderEx).
#include "verticals/forms/HotelOrder.h"
#include "bills/forms/dlgOrder.h"
#include "bills/order/LineLoadSave.h"
#include "bills/order/OrderSetup.h"
#include "controls/ControlItems.h"
#include "controls/ControlItem.h"
#include "controls/ValueLists.h"
#include "controls/forms/frmPubRes.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "grids/GridLoad.h"
#include "grids/GridSetup.h"
#include "bills/order/LineGridSync.h"
#include "grids/GridSum.h"
#include "grids/GridTree.h"
#include "lookup/OrderCode.h"
#include "lookup/OrderTables.h"
#include "platform/ui/Dialogs.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/panes/ElasticModel.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "trees/GroupTree.h"
#include "trees/forms/TreeIndex.h"
#include "verticals/HotelBilling.h"
#include "verticals/HotelOps.h"
#include "verticals/HotelTexts.h"
#include <cmath>
#include <exception>

namespace {

// Days may be fractional and are rounded to whole milliseconds: 1.2 gives 103,680,000 ms, or 28 h
// 48 min from now, and 0.02 gives 28 min 48 s.
QString nowPlusDays(double days)
{
    return HotelDateText(rt::Now().addMSecs(qint64(std::llround(days * 86400000.0))));
}

// Null stands for a missing bar as well as a missing key, so callers test the result and a layout
// without the button is simply passed over.
cmdbars::ToolbarButton* button(cmdbars::Toolbar* bar, const QString& key)
{
    if (!bar || !bar->Buttons().Exists(key))
        return nullptr;
    return bar->Buttons().Item(key);
}

void showButton(cmdbars::Toolbar* bar, const QString& key, bool on)
{
    if (auto* b = button(bar, key))
        b->SetVisible(on);
}

// The control is looked up by name at run time; a form that does not host it is left as it is.
void showHosted(dlgOrder& f, const char* name, bool on)
{
    if (forms::Control* c = f.Controls().Find(QString::fromLatin1(name)))
        c->SetVisible(on);
}

// The line tool bar of the consumption modes: add, return, delete (and print).
void consumptionButtons(dlgOrder& f, bool print, const QString& deleteCaption)
{
    cmdbars::Toolbar* bar = f.tbrRelOper;
    if (!bar)
        return;
    // A button that is already there is reused and made visible, so a repeated call adds no
    // duplicate. Its caption is set only when it is created.
    auto add = [bar](const QString& key, const QString& caption) {
        if (!bar->Buttons().Exists(key))
            bar->Buttons().Add(0, key, caption);
        bar->Buttons().Item(key)->SetVisible(true);
    };
    add(QStringLiteral("Add"), QStringLiteral("增加消费"));
    add(QStringLiteral("AddLike"), QStringLiteral("消费退单"));
    add(QStringLiteral("Delete"), deleteCaption);
    if (print) {
        add(QStringLiteral("PrintNew"), QStringLiteral("打印"));
        bar->Buttons().Item(QStringLiteral("PrintNew"))->SetToolTipText(QStringLiteral("打印新增加的消费(Ctrl+P)"));
    }
    showButton(bar, QStringLiteral("relorder"), false);
    bar->SetVisible(true);
    f.tbrProp->SetVisible(false);
}

// The side list or the tree in the pane left of the lines.
void leftPane(dlgOrder& f, bool grid, bool treeShown)
{
    showHosted(f, "grdLeft", grid);
    showHosted(f, "treeNavigate", treeShown);
    // One width serves both controls: 3600 when either the list or the tree is shown, and 1 when
    // both are hidden, which leaves the pane's room to the lines.
    if (f.elcGrid)
        f.elcGrid->SetColWidth(0, grid || treeShown ? 3600 : 1);
}

// Null when the form has no header items, so callers test it before use.
ControlItem* item(OrderContext& ctx, const char* field)
{
    return ctx.mCtrlItems ? ctx.mCtrlItems->GetItem(QString::fromLatin1(field)) : nullptr;
}

void setItemText(OrderContext& ctx, const char* field, const QString& text)
{
    if (ControlItem* it = item(ctx, field))
        it->SetText(text);
}

// The number depends on the header table, prefix and format held in ctx and on the date shown by
// the view, so these must be settled before the call.
QString newBillCode(OrderContext& ctx, OrderView& view)
{
    return GetOrderCodeEx(ctx.HeadTable, QStringLiteral("BillCode"), ctx.PreCode, ctx.Format, view.DateText(),
                          QStringLiteral("BillDate"));
}

// One resource row of the line grid (the resource read by its code, bound).
void appendResource(grid::GridModel& g, const QString& code, const QString& source, db::Connection* c)
{
    // A code that is not found adds no row. UpdatePrice comes before SerialGridRow so that the row
    // is written with the refreshed prices.
    clsHotelPtr res;
    if (!GetHotelByCode(code, source, QStringLiteral("Code"), c, res) || !res)
        return;
    res->UpdatePrice();
    g.SetRows(g.Rows() + 1);
    res->SerialGridRow(true, g, g.Rows() - 1);
}

// Puts the record into the header's controls as it stands at this moment. A case of loadOrderEx
// therefore assigns its fields first and calls this afterwards; a later change to the record has
// to be written to its control separately.
void show(HotelFormState& s, OrderContext& ctx)
{
    s.working->SerialControls(true, ctx.mCtrlItems);
}

void expandFirstRoot(tree::TreeModel* t)
{
    if (t && t->Nodes().Count() > 0)
        t->Nodes().Item(1).Root().SetExpanded(true);
}

// Runs in three stages: a common start, one case for the operation in MsgID, and a common end. The
// cases hand their results to the end through lineKind and the working record's BillCode and
// BillDate, which the end copies to the context and the form.
void loadOrderEx(HotelFormState& s, OrderContext& ctx, OrderView& view)
{
    dlgOrder& f = *s.form;
    clsHotel& w = *s.working;
    db::Connection* c = gDbAdo();
    const long softID = HotelKindOf(SoftParm().SoftID, ctx.OrderType);
    const long msg = ctx.MsgID;
    try {
        // Common start.
        f.chkFZUnit->SetVisible(false);
        f.chkShowFZInPut->SetVisible(false);
        f.dtpDate->SetValue(rt::Now().date());
        f.dtpDate->SetVisible(false);
        if (forms::Control* l = f.Controls().Find(QStringLiteral("lblDate")))
            l->SetCaption(QStringLiteral("时间:\r") + HotelDateText(rt::Now()));
        s.lineKind = 1;
        // These products reserve hotel rooms, so IsHotel is forced before the word and the
        // resource table are derived from it just below.
        if (msg == hoReserve && (softID == 26 || softID == 27 || softID == 29)) {
            w.IsHotel = 1;
            s.hotelRoom = 1;
        }
        s.word = HotelResourceWord(softID, w.IsHotel);
        s.resourceTable = HotelResourceTable(softID, w.IsHotel);
        f.lblFlag->SetCaption(s.word + QStringLiteral("号：") + w.Code);
        f.lblFlag->SetFontSize(11);
        leftPane(f, false, false);

        switch (msg) {
        case hoOpen: {
            s.lineKind = 3;
            // A reserved stay takes its deposit rate and day price from the resource as it is now.
            // This has to precede the deposit and OriginPrice, which are computed from them.
            if (w.State == hrsReserved) {
                if (clsHotelPtr res = GetHotelByCode(w.Code, ctx.TableGroupEx)) {
                    w.PriceYJ = res->PriceYJ;
                    w.PriceDay = res->PriceDay;
                }
            }
            w.BillCode = newBillCode(ctx, view);
            w.BillDate = HotelDateText(rt::Now());
            w.EndDate = nowPlusDays(1);
            // The deposit starts at one day's worth: with YZDays 1 and a PriceYJ of 200, YJMoney
            // becomes 200. Other resources keep the YJMoney they came with.
            if (w.IsHotel != 0 || softID == 21) {
                w.YZDays = 1;
                w.YJMoney = w.YZDays * w.PriceYJ;
            }
            // A hotel room (the hotel product, or a room of another product) is
            // priced by the day unless billed by the hour.
            const bool hotelRoom = softID == 21 || w.IsHotel == 1;
            // A hotel room with HourJF 0 gets PriceDay and with HourJF 1 gets PriceHour; a table
            // or another resource gets PriceHour whatever its flag. Price then equals OriginPrice,
            // which agrees with the discount factor of 1 set below.
            w.OriginPrice = (!hotelRoom || w.HourJF != 0) ? w.PriceHour : w.PriceDay;
            w.Price = w.OriginPrice;
            w.Agio = 1;
            // A reservation's head count comes with it.
            if (w.State != hrsReserved || w.CusCount <= 0)
                w.CusCount = 1;
            show(s, ctx);
            leftPane(f, false, true);
            if (c)
                rt::PassOver([&] { LoadIndexEx(f.treeNavigate, c, tree::Node(), 0, 0); });
            // The grid is cut back to its fixed rows so that the stay's own resource becomes the
            // first line.
            f.grdPage->SetRows(f.grdPage->FixedRows());
            if (c)
                appendResource(*f.grdPage, w.Code, ctx.TableGroupEx, c);
            // Comes after appendResource because the row must exist. It replaces the resource's
            // own prices in that row with those just worked out for the stay.
            HotelMainRowPrices(*f.grdPage, w);
            if (softID == 22 || softID == 24 || softID == 26 || softID == 27 || softID == 29) {
                f.chkRelOper->SetVisible(true);
                f.chkRelOper->SetCaption(QStringLiteral("开单后立即增加消费"));
                // The choice is remembered per operation, as hoOpen is part of the setting's name.
                // With nothing stored the default of 1 ticks the box.
                ctx.mlngRelOper = GetRegSetting(QStringLiteral("chkRelOper") + QString::number(hoOpen), 1).toInt();
                f.chkRelOper->SetValue(ctx.mlngRelOper != 0 ? 1 : 0);
            }
            f.chkPrintOrder->SetVisible(true);
            f.chkPrintOrder->SetCaption(QStringLiteral("开单后立即打印单据"));
            // This choice is kept per form name and bill type instead, and starts unticked.
            s.printAfter = GetRegSetting(f.Name() + QStringLiteral("chkPrintOrder") + QString::number(ctx.OrderType), 0)
                               .toInt();
            f.chkPrintOrder->SetValue(s.printAfter != 0 ? 1 : 0);
            break;
        }
        case hoReserve: {
            s.lineKind = 3;
            // With FlagF 3 the record keeps its number, dates and head count. Otherwise it is
            // filled as new: it begins one day from now and ends two days from now.
            if (w.FlagF != 3) {
                w.BillCode = newBillCode(ctx, view);
                w.BillDate = HotelDateText(rt::Now());
                w.BeginDate = nowPlusDays(1);
                w.EndDate = nowPlusDays(2);
                // For products 21 and 29 this lies 4 h 48 min after the BeginDate set above (1.2
                // days against 1); for the others it is 28 min 48 s from now.
                w.RemainTimes = (softID == 21 || softID == 29) ? nowPlusDays(1.2) : nowPlusDays(0.02);
                w.CusCount = 1;
            }
            show(s, ctx);
            f.grdPage->SetRows(f.grdPage->FixedRows());
            // A record whose OrderType is 2 is looked up by its code in the header table, any
            // other in the table of resources.
            if (c)
                appendResource(*f.grdPage, w.Code, w.OrderType == 2 ? ctx.HeadTable : ctx.TableGroupEx, c);
            leftPane(f, false, true);
            if (c)
                rt::PassOver([&] { LoadIndexEx(f.treeNavigate, c, tree::Node(), 0, 0); });
            break;
        }
        case hoAddConsume: {
            showButton(f.tbrTop[1], QStringLiteral("SaveAdd"), false);
            showButton(f.tbrTop[1], QStringLiteral("JZ"), true);
            f.chkShowCode->SetVisible(true);
            f.chkShowFZInPut->SetVisible(true);
            consumptionButtons(f, true, QStringLiteral("删除消费"));
            f.lblFlag->SetCaption(s.word + QStringLiteral("号：") + w.Code);
            if (c) {
                // The minimum-consumption line goes first, so that CalcHotel and the lines loaded
                // below work without it. Check-out applies the minimum again through
                // ApplyMinConsume.
                if (softID == 21 || softID == 22 || softID == 24)
                    DelMinConsumeLine(*c, w);
                CalcHotel(*c, w.BillCode, &w);
            }
            show(s, ctx);
            if (c) {
                // The lines must be in the grid before GridCalcSumRow adds them up.
                LoadPropMtlRs(*c, *f.grdPage, ctx.LineTable, w.BillCode, true);
                GridCalcSumRow(f.grdPage, f.grdSum);
            }
            leftPane(f, false, true);
            if (c)
                rt::PassOver([&] { LoadIndex(f.treeNavigate, c, tree::Node(), 0, 1); });
            expandFirstRoot(f.treeNavigate);
            break;
        }
        case hoDeposit:
            f.lblFlag->SetCaption(s.word + QStringLiteral("号：") + w.Code);
            // The record still carries the stay's amounts. They are zeroed before show so that the
            // new deposit is typed into an empty form rather than on top of the earlier one.
            w.YJMoney = 0;
            w.XZDays = 0;
            // Deposits are numbered in their own table, Hotel_YJGL, and not in the context's
            // header table, which is why newBillCode is not used here.
            w.BillCode = GetOrderCodeEx(QStringLiteral("Hotel_YJGL"), QStringLiteral("BillCode"), ctx.PreCode, ctx.Format,
                                        QString(), QStringLiteral("BillDate"));
            w.TotalPrice = 0;
            show(s, ctx);
            break;
        case hoCheckOut: {
            // From here on SideListAfterRowColChange narrows the lines to the stay chosen in the
            // side list; in the other operations it returns at once.
            s.checkOutFilter = true;
            ctx.JZMode = 1;
            f.chkRelOper->SetVisible(true);
            f.chkRelOper->SetCaption(QStringLiteral("结帐后立刻打印账单"));
            // Unlike the box of hoOpen, this one starts unticked when nothing is stored.
            ctx.mlngRelOper = GetRegSetting(QStringLiteral("chkRelOper") + QString::number(hoCheckOut), 0).toInt();
            f.chkRelOper->SetValue(ctx.mlngRelOper != 0 ? 1 : 0);
            f.frameFkType->SetVisible(true);
            if (f.cmdSelect[0])
                f.cmdSelect[0]->SetVisible(false);
            if (f.cmdSelect[1])
                f.cmdSelect[1]->SetVisible(false);
            f.lblFlag->SetFontSize(9);
            if (auto* ok = button(f.tbrTop[0], QStringLiteral("OK")))
                ok->SetCaption(QStringLiteral("结账"));
            // An empty JSState gives FlagF 0 and a settled one gives 3; any other state, such as
            // 挂账, keeps the FlagF the record came with. The branches below rely on this value.
            if (w.JSState.isEmpty())
                w.FlagF = 0;
            else if (w.JSState == QStringLiteral("已结账"))
                w.FlagF = 3;
            leftPane(f, true, false);
            // An open stay gets its group listed and its total calculated. One that is settled or
            // on credit is not calculated again and shows its payment records instead.
            if (w.JSState != QStringLiteral("挂账") && w.FlagF != 3) {
                const QString table = ctx.TableGroupEx;
                auto masterSql = [&](long id) {
                    return QStringLiteral("Select * From ") + table + QStringLiteral(" Where State=1 And ID=") +
                           QString::number(id) + QStringLiteral(" Order By ObjID,OrderNo ");
                };
                // A stay with a ParentID has its parent as the master row, so the members are read
                // from the whole table and the stay is found among them. A stay without one is the
                // master itself and is left out of the members, which keeps it from being listed
                // twice.
                QString members = w.ParentID != 0
                                      ? QStringLiteral("Select * From ") + table + QStringLiteral(" ")
                                      : QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID<>") +
                                            QString::number(w.ID);
                f.grdLeft->SetRows(f.grdLeft->FixedRows());
                if (c) {
                    LoadGridIndexEx(f.grdLeft, c, masterSql(w.ParentID != 0 ? w.ParentID : w.ID), members,
                                    QStringLiteral("ParentID"), QStringLiteral("ID"), false);
                    // An empty list means that no master row was found with State 1, for example
                    // when the parent is no longer in that state. The stay is then loaded as its
                    // own master so that its lines can still be gathered.
                    if (f.grdLeft->Rows() <= f.grdLeft->FixedRows()) {
                        QString own = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID<>") +
                                      QString::number(w.ID);
                        LoadGridIndexEx(f.grdLeft, c, masterSql(w.ID), own, QStringLiteral("ParentID"),
                                        QStringLiteral("ID"), false);
                    }
                    // The group is totalled first and the minimum consumption applied to the
                    // result; the caption below reads TotalSumHK after both.
                    CalcHotels(*c, w, true, table);
                    if (softID == 21 || softID == 22 || softID == 24 || softID == 29)
                        ApplyMinConsume(*c, w, table);
                }
                f.lblFlag->SetCaption(QStringLiteral("消费金额：") + rt::NumText(w.TotalSumHK));
            } else {
                // The credit box, index 1, is disabled for a bill that is already on credit or
                // settled.
                if (s.chkFkType[1])
                    s.chkFkType[1]->SetEnabled(false);
                if (c)
                    if (db::RecordsetPtr rs = c->OpenRecordset(
                            QStringLiteral("Select * From Hotel_BKKD Where RelBillCode = ?"), {w.BillCode}))
                        LoadGridByRs(f.grdLeft, rs.get(), true);
                f.lblFlag->SetCaption(QStringLiteral("结账单号：") + w.BillCode);
                // Cleared only after it has decided the branch above; from here on FlagF alone
                // tells a settled bill from the others.
                w.JSState.clear();
            }
            // The grid is emptied once, before the loop, so that the lines of the listed stays
            // stand together in it and GridCalcSumRow sums the whole group.
            f.grdPage->SetRows(f.grdPage->FixedRows());
            const int billCol = f.grdLeft->ColIndex(QStringLiteral("BillCode"));
            if (c && billCol >= 0)
                for (int r = f.grdLeft->FixedRows(); r < f.grdLeft->Rows(); ++r) {
                    // A row without a bill number has no lines to load and is skipped.
                    const QString code = f.grdLeft->TextMatrix(r, billCol);
                    if (!code.isEmpty())
                        LoadPropMtlRs(*c, *f.grdPage, QStringLiteral("v_HotelXF"), code, false);
                }
            GridCalcSumRow(f.grdPage, f.grdSum);
            // A settled bill keeps its ID and number, and its total is opened for typing.
            if (w.FlagF == 3) {
                if (ControlItem* it = item(ctx, "TotalPrice")) {
                    it->SetEnabled(true);
                    if (it->txtBox)
                        it->txtBox->SetLocked(false);
                }
            } else {
                // The check-out bill gets its own ID and number only here. The group queries, the
                // calculation and the payment lookup above still need those of the stay, so this
                // must not move up. Without a connection the ID is 0.
                w.ID = c ? GetNewID(c, ctx.HeadTable) : 0;
                w.BillCode = newBillCode(ctx, view);
            }
            f.chkBCard->SetCaption(QStringLiteral("结账时自动退房卡"));
            show(s, ctx);
            break;
        }
        case hoMerge:
        case hoUnmerge: {
            // This changes the context itself, so whatever reads HeadTable after the load also
            // gets YL_Hotel.
            if (w.IsHotel == 0 && softID == 24)
                ctx.HeadTable = QStringLiteral("YL_Hotel");
            if (msg == hoMerge)
                show(s, ctx);
            leftPane(f, true, false);
            if (f.cmdSelect[0])
                f.cmdSelect[0]->SetVisible(true);
            if (f.cmdSelect[1])
                f.cmdSelect[1]->SetVisible(msg == hoMerge);
            if (msg == hoMerge)
                f.lblFlag->SetVisible(false);
            const QString table = ctx.TableGroupEx;
            QString members = QStringLiteral("Select * From ") + table;
            // Candidates for a merge are occupied stays without a parent, less the stay itself, so
            // that it cannot be chosen as its own master. For an unmerge the stay is not excluded,
            // since it may be the master whose group is split.
            const QString masters =
                msg == hoMerge ? QStringLiteral("Select * From ") + table +
                                     QStringLiteral(" Where State=1 And ParentID=0 And ID<>") +
                                     QString::number(w.ID) + QStringLiteral(" Order By ObjID,OrderNo ")
                               : QStringLiteral("Select * From ") + table +
                                     QStringLiteral(" Where State=1 And ParentID=0 Order By ObjID,OrderNo ");
            f.grdLeft->SetRows(f.grdLeft->FixedRows());
            if (c) {
                LoadGridIndexEx(f.grdLeft, c, masters, members, QStringLiteral("ParentID"), QStringLiteral("ID"), false);
                // The query for an unmerge also returns stays that stand alone; those without
                // members are dropped, which leaves the groups that can be split.
                if (msg == hoUnmerge)
                    GridDelNoChild(f.grdLeft);
            }
            break;
        }
        case hoChangeRoom:
            f.lblFlag->SetCaption(QStringLiteral("原") + s.word + QStringLiteral("号：") + w.Code +
                                  QStringLiteral("类型：") + w.GroupName);
            f.lblFlag->SetFontSize(9);
            if (s.lblTipMsg) {
                // The hint about room prices concerns bill type 2110 and stays hidden for other
                // resources.
                s.lblTipMsg->SetVisible(ctx.OrderType == 2110);
                s.lblTipMsg->SetCaption(QStringLiteral("注意：调换同类型房间时，房价更改无效！\r\n"
                                                       "类型不同时，不输入房价则目标房价同原房间相同！"));
            }
            show(s, ctx);
            break;
        case hoEditStay:
            f.lblFlag->SetCaption(s.word + QStringLiteral("号：") + w.Code);
            show(s, ctx);
            break;
        case hoQuickBill: {
            if (auto* ok = button(f.tbrTop[0], QStringLiteral("OK")))
                ok->SetCaption(QStringLiteral("开始结账"));
            showButton(f.tbrTop[0], QStringLiteral("Save"), true);
            consumptionButtons(f, false, QStringLiteral("删除"));
            f.lblFlag->SetCaption(QString());
            s.lineKind = 1;
            // A quick bill has no opened stay behind it, so number and times are made up here: it
            // begins now and ends 0.1 day later, which is 2 h 24 min.
            w.BillCode = newBillCode(ctx, view);
            w.BillDate = HotelDateText(rt::Now());
            w.BeginDate = HotelDateText(rt::Now());
            w.EndDate = nowPlusDays(0.1);
            show(s, ctx);
            leftPane(f, false, true);
            if (c)
                rt::PassOver([&] { LoadIndex(f.treeNavigate, c, tree::Node(), 0, 1); });
            expandFirstRoot(f.treeNavigate);
            break;
        }
        case hoExpense:
            s.lineKind = 2;
            showButton(f.tbrTop[0], QStringLiteral("Audit"), false);
            // The fee lines are added and deleted through the line tool bar;
            // the header's amount follows them as they are typed (the save
            // writes their sum into the receipt).
            f.tbrProp->SetVisible(true);
            // The flag keeps the handler from being connected twice, which would run the sum twice
            // for one edit.
            if (!s.expenseWired) {
                s.expenseWired = true;
                // Passing the form as context ends the connection when the form is destroyed, so
                // the captured reference is not used after that.
                QObject::connect(f.grdPage, &grid::GridModel::AfterEdit, &f, [&f](int, int) {
                    grid::GridModel& g = *f.grdPage;
                    const int col = g.ColIndex(QStringLiteral("BCSFMoney"));
                    if (col < 0)
                        return;
                    // The sum is taken afresh over all rows instead of adding the edited
                    // difference, so an overwritten cell cannot count twice: fees of 12.5 and 30
                    // show 42.5, and changing the 30 to 20 shows 32.5.
                    double total = 0;
                    for (int r = g.FixedRows(); r < g.Rows(); ++r)
                        total += rt::Val(g.TextMatrix(r, col));
                    setItemText(f.Context(), "TotalPrice", rt::NumText(rt::Round(total, 2)));
                    // The totals row under the fee grid counts the same cells.
                    ShowTotalsRow(f.grdPage, f.grdSum);
                });
            }
            f.lblFlag->SetCaption(QString());
            // The receipt is a new record, so the ID of the stay handed in is replaced, by 0 when
            // there is no connection.
            w.ID = c ? GetNewID(c, ctx.HeadTable) : 0;
            w.BillCode = newBillCode(ctx, view);
            w.BillDate = HotelDateText(rt::Now());
            show(s, ctx);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        // The error is logged and not passed on. The common end still runs, so the form opens with
        // whatever the case had set before it failed.
        rt::Err().Set(e);
        WriteErrorLog(&f, QStringLiteral("LoadOrderEx"), QStringLiteral("MSGID=") + QString::number(msg));
    }
    // Common end.
    ctx.PropType = s.lineKind;
    // Written straight to the form's own boxes, after the cases, because several of them renew the
    // number and date.
    f.txtCode->SetText(w.BillCode);
    f.txtBillDate->SetText(w.BillDate);
    if (forms::Control* l = f.Controls().Find(QStringLiteral("lblBillDate")))
        l->SetCaption(QStringLiteral("制单时间"));
    // The maker becomes the user logged in now, also for a stay that someone else opened.
    w.BillMan = LoginUser().UserName;
    f.txtBillMan->SetText(w.BillMan);
}

} // namespace

void HotelMainRowPrices(grid::GridModel& g, const clsHotel& w)
{
    const int codeCol = g.ColIndex(QStringLiteral("Code"));
    // Rows are matched by the stay's code, so resources added beside it keep their own prices. A
    // grid without a Code column is left alone, and so is a missing price column.
    for (int r = g.FixedRows(); codeCol >= 0 && r < g.Rows(); ++r) {
        if (g.TextMatrix(r, codeCol) != w.Code)
            continue;
        auto set = [&](const char* key, const QString& text) {
            if (const int c = g.ColIndex(QString::fromLatin1(key)); c >= 0)
                g.SetTextMatrix(r, c, text);
        };
        set("OriginPrice", rt::NumText(w.OriginPrice));
        set("Agio", rt::NumText(w.Agio));
        set("Price", rt::NumText(w.Price));
        set("HourJF", w.HourJF != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

HotelFormState* HotelStateOf(dlgOrder& form)
{
    return dynamic_cast<HotelFormState*>(form.Context().HotelState.get());
}

// Fills the context for one operation and creates the state that the other methods look up. A view
// that is not a dlgOrder, or a null stay, is refused before the context is touched; an exception
// is logged and also gives false, with the context filled only in part.
bool HotelOrderMode::InitEx(OrderContext& ctx, OrderView& view, const clsHotelPtr& stay, long orderType, int modal,
                            long objID, const QString& msg)
{
    auto* f = dynamic_cast<dlgOrder*>(&view);
    if (!f || !stay)
        return false;
    try {
        ctx.DefID = orderType;
        ctx.OrderType = orderType;
        ctx.HotelMode = true;
        ctx.Modal = modal;
        ctx.ObjID = objID;
        ctx.SeeMode = 0;
        ctx.LineTable = GetOrderDetailTableName(orderType);
        InitOrderInfo(ctx, orderType);
        // Consumption lines are sold: goods come in at their selling price.
        ctx.BusinessType = 2;
        ctx.Changed = false;
        auto state = std::make_shared<HotelFormState>();
        state->form = f;
        // Remembered here because the load of a check-out rewrites FlagF in the working record.
        state->flagFAtEntry = stay->FlagF;
        // Edits go to the copy, so the caller's record keeps the state before the operation.
        // TreeDblClickResource depends on this: it compares with the caller's BillCode after
        // hoOpen has renumbered the working record.
        state->working = stay->Clone();
        state->caller = stay;
        state->hotelRoom = stay->IsHotel;
        ctx.HotelState = state;
        ctx.Order = std::make_shared<clsOrder>();
        ctx.Message = msg;
        ctx.mRet = 2;
        ctx.mlngRelOper = 0;
        ctx.PropType = 1;
        return true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(f, QStringLiteral("InitEx"), QStringLiteral("cHotle"));
        // The error is cleared once logged, so the caller learns of the failure from the return
        // value alone.
        rt::Err().Clear();
    }
    return false;
}

// Has an effect only after InitEx, which creates the state and sets hotelRoom from the stay's
// IsHotel; this call then overrides that value.
void HotelOrderMode::SetKDModal(OrderContext& ctx, long type)
{
    if (auto* s = dynamic_cast<HotelFormState*>(ctx.HotelState.get()))
        s->hotelRoom = type;
}

void BuildHotelPanel(HotelFormState& s); // HotelOrderPanel.cpp

// The order matters: panel, tree and side list are prepared first, loadOrderEx then fills them for
// the operation, and the lists and payment amounts come last because they build on what the load
// has shown.
void HotelOrderMode::InitFormEx(OrderContext& ctx, OrderView& view)
{
    auto* s = dynamic_cast<HotelFormState*>(ctx.HotelState.get());
    if (!s || !s->form)
        return;
    dlgOrder& f = *s->form;
    for (forms::Control* c : {static_cast<forms::Control*>(f.lblAuthMan), static_cast<forms::Control*>(f.lblAuthDate),
                              static_cast<forms::Control*>(f.txtAuthDate), static_cast<forms::Control*>(f.txtAuthMan)})
        if (c)
            c->SetVisible(false);
    f.tbrProp->SetVisible(false);
    f.tbrRelOper->SetVisible(false);
    f.WireSideList();
    // loadOrderEx skips controls of the state that are still null, such as the credit box and the
    // hint label, so the panel has to be built before it.
    BuildHotelPanel(*s);
    StartHotelClock(*s);
    // The static initialiser runs once per process, so the card prompt is installed with the first
    // form and not again for later ones. The cast to void keeps the variable from being reported
    // as unused.
    static const bool prompt = (InstallHotelCardPrompt(), true);
    (void)prompt;
    f.treeNavigate->SetTag(ctx.TableGroup);
    f.treeNavigate->SetImageList(&frmPubRes::imgTreeIcons());
    // The side list needs its columns before the load, which fills its rows and looks up its
    // BillCode column.
    if (!ctx.TableGroup.isEmpty() && ctx.RelGridType != 0)
        GridInitByType(f.grdLeft, int(ctx.RelGridType), true, 0);
    clsHotel& w = *s->working;
    // A zero amount paid counts as not entered and is proposed as the amount due, before the load
    // shows the record.
    if (w.BKZFMoney == 0)
        w.BKZFMoney = w.SSMoney();
    loadOrderEx(*s, ctx, view);
    for (const char* key : {"inaccount", "skmode"}) {
        ControlItem* it = item(ctx, key);
        if (it && it->cmbBox) {
            LoadCmbList(it->cmbBox, QString::fromLatin1(key), true, 0);
            // The first entry is chosen only where the load left the box empty, so a value taken
            // from the record is kept.
            if (it->cmbBox->ListCount() > 0 && it->cmbBox->Text().isEmpty())
                it->cmbBox->SetListIndex(0);
        }
    }
    f.SetCaption(ctx.Caption + QStringLiteral(" 【快捷键 F5增加消费 F7开始结账 F8确定 F9保存 F10打印】"));
    if (ControlItem* it = item(ctx, "BKZFMoney")) {
        if (it->txtBox)
            it->txtBox->SetTabIndex(0);
        // Worked out again after the load, which may have changed the amounts it depends on. A due
        // of 120 proposes 120 as paid; a due of -80, where money goes back, gives 0 paid and 80 as
        // change.
        const double ss = w.SSMoney();
        if (ss >= 0) {
            w.BKZFMoney = ss;
        } else {
            w.BKZFMoney = 0;
            w.ZLMoney = std::abs(ss);
        }
        it->SetText(rt::NumText(w.BKZFMoney));
        if (it->txtBox) {
            // The whole amount is selected, so that typing replaces it instead of adding digits to
            // it.
            it->txtBox->SetSelStart(0);
            it->txtBox->SetSelLength(int(it->txtBox->Text().size()));
        }
        // Both amounts are written before the Change handler is connected below, so filling them
        // does not set off HotelShowChange.
        setItemText(ctx, "ZLMoney", rt::NumText(w.ZLMoney));
        // The change follows the amount paid as it is typed.
        if (it->txtBox && item(ctx, "ZLMoney"))
            QObject::connect(it->txtBox, &forms::Control::Change, &f, [&f] { HotelShowChange(f); });
    }
    // Comes last because filling the form may count as a change; a form just opened is to start as
    // unchanged.
    ctx.Changed = false;
}

// Works from the texts in the header and not from the record, so it follows typing that has not
// been read back yet. It writes only to the control; the record's ZLMoney stays as it was.
void HotelShowChange(dlgOrder& f)
{
    OrderContext& ctx = f.Context();
    ControlItem* paid = item(ctx, "BKZFMoney");
    ControlItem* change = item(ctx, "ZLMoney");
    if (!paid || !change)
        return;
    // What is due as the header shows it: the amount to pay, or without
    // that field the amount receivable.
    ControlItem* due = item(ctx, "SSMoney");
    if (!due)
        due = item(ctx, "TotalPrice");
    if (!due)
        return;
    // With 168.5 due, 200 paid shows 31.5 and 100 paid shows -68.5. Rounding to two places removes
    // the remainders of binary fractions.
    change->SetText(rt::NumText(rt::Round(rt::Val(paid->Text()) - rt::Val(due->Text()), 2)));
}

void HotelOrderMode::SideListAfterRowColChange(OrderContext& ctx, int, int newRow)
{
    auto* s = dynamic_cast<HotelFormState*>(ctx.HotelState.get());
    if (!s || !s->checkOutFilter || !ctx.grdLeft || !ctx.grdPage)
        return;
    const int col = ctx.grdLeft->ColIndex(QStringLiteral("BillCode"));
    QString code;
    // The range check keeps header rows and a cleared list from being read; the code then stays
    // empty and is passed on like that.
    if (col >= 0 && newRow >= ctx.grdLeft->FixedRows() && newRow < ctx.grdLeft->Rows())
        code = ctx.grdLeft->TextMatrix(newRow, col);
    UpdateGridShow(*ctx.grdPage, code);
}

void HotelOrderMode::TreeDblClickResource(OrderContext& ctx, OrderView&, const QString& key, const QString& text,
                                          const QString& tag)
{
    auto* s = dynamic_cast<HotelFormState*>(ctx.HotelState.get());
    db::Connection* c = gDbAdo();
    // Only node keys ending in "C" stand for a resource; a double click on another node does
    // nothing.
    if (!s || !c || !ctx.grdPage || !key.endsWith(QLatin1Char('C')))
        return;
    // The resource named by the node: its code is the text before "|" or the tag.
    const int bar = text.indexOf(QLatin1Char('|'));
    // "301|A" gives "301". Without a bar the tag is taken, and with an empty tag the whole text.
    const QString code = bar >= 0 ? text.left(bar) : (tag.isEmpty() ? text : tag);
    clsHotelPtr res = GetHotelByCode(code, ctx.TableGroupEx);
    if (!res)
        return;
    grid::GridModel& g = *ctx.grdPage;
    const int codeCol = g.ColIndex(QStringLiteral("Code"));
    for (int r = g.FixedRows(); codeCol >= 0 && r < g.Rows(); ++r)
        if (g.TextMatrix(r, codeCol) == res->Code)
            return; // listed already
    // An open accepts a free resource, or one reserved under the number the stay came in with. The
    // caller's record supplies that number, since the working record already has a new one.
    if (ctx.MsgID == hoOpen && res->State != hrsFree &&
        !(res->State == hrsReserved && res->BillCode == s->caller->BillCode)) {
        ui::MsgBox(QStringLiteral("该") + s->word + QStringLiteral("不是可供状态，不能开单！"), ui::vbExclamation);
        return;
    }
    // As in appendResource, prices are refreshed before the row is written.
    res->UpdatePrice();
    g.SetRows(g.Rows() + 1);
    res->SerialGridRow(true, g, g.Rows() - 1);
    ctx.Changed = true;
}

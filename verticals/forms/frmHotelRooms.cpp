/*
 * Lists the rooms, or another kind of resource, with their state and guest, and starts hotel
 * operations on the chosen one. Form_Load gets the kinds, and m_kind picks the one whose table
 * LoadMainRs reads into the grid. The tool bar, the pop-up and a double click lead to
 * RunOperation, which reads the row's resource again with RecordOfRow, tests its state with
 * HotelOperationAllowed and hands it to OpenHotelOrder. While loaded, the form leaves a reload
 * callback with SetHotelRoomsReload, and it must take that back when it goes away.
 */
#include "verticals/forms/frmHotelRooms.h"
#include "bills/forms/dlgOrder.h"
#include "controls/forms/DlgToolBar.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "verticals/HotelOps.h"
#include "verticals/HotelTexts.h"
#include "verticals/forms/HotelOrder.h"
#include <QCursor>
#include <QPointer>
#include <exception>
#include <iterator>

namespace {

// One grid column. The code finds columns by key; hidden ones carry values that are not meant for
// the operator.
struct Column {
    const char* key;
    const char* caption;
    int width;
    bool hidden;
};
// The order here is the order on screen and can change without touching the code that fills the
// cells. StateName is the one key with no field in LoadMainRs's query; it is worked out from
// State.
const Column kColumns[] = {
    {"ID", "ID", 0, true},           {"Code", "编号", 900, false},      {"Name", "名称", 1300, false},
    {"GroupName", "类型", 1300, false}, {"State", "状态码", 0, true},     {"StateName", "状态", 800, false},
    {"BillCode", "单号", 1900, false}, {"Customer", "客人", 1200, false}, {"BeginDate", "开单时间", 1900, false},
    {"TotalPrice", "消费金额", 1100, false}, {"ParentCode", "主单", 900, false},
};

// One operation as offered to the operator. The same table feeds the tool bar and the pop-up;
// group starts a new section in the pop-up and has no effect on the tool bar.
struct Operation {
    long id;
    const char* caption;
    bool group;
};
const Operation kOperations[] = {
    {hoOpen, "开单", false},        {hoReserve, "预订", false},      {hoAddConsume, "增加消费", true},
    {hoDeposit, "交押金", false},    {hoCheckOut, "结账", false},     {hoMerge, "合并账单", true},
    {hoUnmerge, "拆分账单", false},  {hoChangeRoom, "换房", false},   {hoEditStay, "修改开单", false},
    {hoQuickBill, "快速结账", true}, {hoExpense, "费用开支", false},
};
// Shares one number range with the operation IDs in the pop-up, so it must differ from all of
// them.
constexpr int cmdRefresh = 44710;

int col(const grid::GridModel& g, const char* key) { return g.ColIndex(QString::fromLatin1(key)); }

QPointer<frmHotelRooms>& shared()
{
    static QPointer<frmHotelRooms> p;
    return p;
}

} // namespace

// The kinds on offer for a softID. The hotel rooms come first for each value; 21 has nothing more,
// 22 and 24 have their own second kind, and other values get the YL_SP one. The combo box is
// filled in this order, so its index is also the index into this list.
QList<HotelRoomKind> HotelRoomKinds(long softID)
{
    QList<HotelRoomKind> kinds{{QStringLiteral("客房"), QStringLiteral("Hotel"), 1, softID != 21}};
    if (softID == 22)
        kinds.append({QStringLiteral("餐桌"), QStringLiteral("CY_Table"), 0, false});
    else if (softID == 24)
        kinds.append({QStringLiteral("包房"), QStringLiteral("YL_Hotel"), 0, false});
    else if (softID != 21)
        kinds.append({QStringLiteral("手牌"), QStringLiteral("YL_SP"), 0, false});
    return kinds;
}

// The state rule behind both the pop-up's enabled entries and the check in RunOperation. A stay
// can start on a free or reserved resource, work on a stay needs an open one, and a quick bill or
// an expense ignores the state. An unknown operation is refused, so a new one has to be added here
// too.
bool HotelOperationAllowed(long msgID, long state)
{
    switch (msgID) {
    case hoOpen:
        return state == hrsFree || state == hrsReserved;
    case hoReserve:
        return state == hrsFree || state == hrsReserved;
    case hoAddConsume:
    case hoDeposit:
    case hoCheckOut:
    case hoMerge:
    case hoUnmerge:
    case hoChangeRoom:
    case hoEditStay:
        return state == hrsOpen;
    case hoQuickBill:
    case hoExpense:
        return true;
    default:
        return false;
    }
}

frmHotelRooms* frmHotelRooms::instance()
{
    if (!shared())
        shared() = new frmHotelRooms();
    return shared();
}

frmHotelRooms::frmHotelRooms(QWidget* parent) : forms::Form(QStringLiteral("frmHotelRooms"), parent)
{
    SetCaption(QStringLiteral("客房管理"));
    Move(0, 0, 13500, 8400);
    tbrTop = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    // The operation's number goes into the button key after "op"; tbrTop_ButtonClick cuts it out
    // again.
    for (const Operation& op : kOperations)
        tbrTop->Buttons().Add(0, QStringLiteral("op") + QString::number(op.id), QString::fromUtf8(op.caption));
    tbrTop->Buttons().Add(0, QString(), QString(), cmdbars::tbrSeparator);
    tbrTop->Buttons().Add(0, QStringLiteral("Refresh"), QStringLiteral("刷新"));
    tbrTop->Buttons().Add(0, QStringLiteral("Exit"), QStringLiteral("退出"));
    auto* barView = new cmdbars::ToolbarView(tbrTop);
    barView->setGeometry(0, 0, 900, barView->sizeHint().height());
    m_barView = barView;
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), barView, tbrTop);
    auto* l = Create<forms::Label>(QStringLiteral("lblKind"));
    l->SetCaption(QStringLiteral("类别"));
    cmbKind = Create<forms::ComboBox>(QStringLiteral("cmbKind"));
    lblCount = Create<forms::Label>(QStringLiteral("lblCount"));

    grdRooms = new grid::GridModel(this);
    m_view = new grid::GridView(grdRooms);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdRooms"), m_view, grdRooms);
    grdRooms->SetCols(int(std::size(kColumns)));
    grdRooms->SetFixedCols(0);
    grdRooms->SetRows(1);
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        grdRooms->SetColKey(c, QString::fromLatin1(kColumns[c].key));
        grdRooms->SetTextMatrix(0, c, QString::fromUtf8(kColumns[c].caption));
        grdRooms->SetColWidth(c, kColumns[c].width);
        grdRooms->SetColHidden(c, kColumns[c].hidden);
    }
    grdRooms->SetEditable(grid::edNone);
    grdRooms->SetSelectionMode(1);

    connect(this, &forms::Form::LoadEvent, this, &frmHotelRooms::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &frmHotelRooms::Form_Unload);
    // A null button becomes an empty key, which matches no command.
    connect(tbrTop, &cmdbars::Toolbar::ButtonClick, this,
            [this](cmdbars::ToolbarButton* b) { tbrTop_ButtonClick(b ? b->Key() : QString()); });
    connect(cmbKind, &forms::Control::Click, this, [this] {
        // Choosing the current kind again does nothing. The test also ends the Click that SetKind
        // may cause by moving the combo box, as m_kind already has the new index then.
        if (cmbKind->ListIndex() >= 0 && cmbKind->ListIndex() != m_kind)
            SetKind(cmbKind->ListIndex());
    });
    connect(grdRooms, &grid::GridModel::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu();
    });
    connect(grdRooms, &grid::GridModel::DblClick, this, [this] {
        const clsHotelPtr rec = RecordOfRow(grdRooms->Row());
        if (!rec)
            return;
        // A double click adds consumption to an open stay and otherwise tries to open one;
        // RunOperation refuses the states in which that is not allowed.
        RunOperation(rec->State == hrsOpen ? hoAddConsume : hoOpen);
    });
    placeViews();
}

// Dropped here as well as in Form_Unload, which covers a form destroyed without being unloaded.
frmHotelRooms::~frmHotelRooms() { SetHotelRoomsReload({}); }

void frmHotelRooms::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    placeViews();
}

void frmHotelRooms::placeViews()
{
    // A resize can arrive while the constructor is still building the form. m_view is created
    // after the combo box and the labels, so once it is set they exist too.
    if (!m_barView || !m_view)
        return;
    // The lower bounds keep the views usable in a tiny window. With a bar 30 pixels high the grid
    // starts at 30 + 4 + 28 = 62; a form 80 high leaves 18, and the grid gets 40. The factor 15
    // turns pixels into the units Move takes.
    const int w = std::max(width(), 200);
    const int barH = m_barView->sizeHint().height();
    m_barView->setGeometry(0, 0, w, barH);
    const int kindTop = barH + 4;
    if (forms::Control* l = Controls().Find(QStringLiteral("lblKind")))
        l->Move(8 * 15, (kindTop + 3) * 15, 40 * 15, 20 * 15);
    cmbKind->Move(52 * 15, kindTop * 15, 120 * 15, 22 * 15);
    lblCount->Move(184 * 15, (kindTop + 3) * 15, 500 * 15, 20 * 15);
    const int gridTop = kindTop + 28;
    m_view->setGeometry(0, gridTop, w, std::max(height() - gridTop, 40));
}

void frmHotelRooms::Form_Load()
{
    try {
        SetDlgToolBar(tbrTop);
        m_kinds = HotelRoomKinds(SoftParm().SoftID);
        cmbKind->Clear();
        for (const HotelRoomKind& k : m_kinds)
            cmbKind->AddItem(k.caption);
        // Set before the list index, so the Click handler sees no change of kind and the list is
        // loaded once, at the end.
        m_kind = 0;
        cmbKind->SetListIndex(0);
        // The callback is held outside the form and may be called after it has gone; the guarded
        // pointer then reads null and the call does nothing.
        QPointer<frmHotelRooms> self(this);
        SetHotelRoomsReload([self] {
            if (!self || !self->IsLoaded())
                return;
            self->LoadMainRs();
            // The list comes to the front again after the operation's messages.
            self->raise();
        });
        LoadMainRs();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("Form_Load"));
    }
}

void frmHotelRooms::Form_Unload(int&) { SetHotelRoomsReload({}); }

void frmHotelRooms::SetKind(int index)
{
    if (index < 0 || index >= m_kinds.size())
        return;
    // Stored before the combo box is moved, so a Click raised by that finds the index unchanged
    // and does not come back in here.
    m_kind = index;
    if (cmbKind->ListIndex() != index)
        cmbKind->SetListIndex(index);
    LoadMainRs();
}

// The first row with exactly this code, or -1 when there is none.
int frmHotelRooms::RowOfCode(const QString& code) const
{
    const int c = col(*grdRooms, "Code");
    for (int r = grdRooms->FixedRows(); r < grdRooms->Rows(); ++r)
        if (grdRooms->TextMatrix(r, c) == code)
            return r;
    return -1;
}

// Rebuilds the list for the current kind, the counts by state and the current row. The guest comes
// from Hotel_BKKD for state 1 and from Hotel_Order for state 2, matched on both bill code and
// resource code; the left joins keep resources that have neither, with those cells blank.
void frmHotelRooms::LoadMainRs()
{
    db::Connection* c = gDbAdo();
    if (!c || m_kinds.isEmpty())
        return;
    const QString table = m_kinds[m_kind].table;
    // The current row is remembered by its code, not its number, because the order may differ
    // after the reload.
    QString current;
    if (grdRooms->Row() >= grdRooms->FixedRows() && grdRooms->Row() < grdRooms->Rows())
        current = grdRooms->TextMatrix(grdRooms->Row(), col(*grdRooms, "Code"));
    // Emptied before the query, so a failure leaves an empty list rather than outdated states.
    grdRooms->SetRows(grdRooms->FixedRows());
    // The table name is one of the kinds' fixed names, never operator text.
    db::RecordsetPtr rs = c->OpenRecordset(
        QStringLiteral("Select R.ID, R.Code, R.Name, R.GroupName, R.State, R.BillCode, R.ParentCode, "
                       "Case When R.State = 2 Then O.Customer Else B.Customer End As Customer, "
                       "B.BeginDate, B.TotalPrice From ") +
        table +
        QStringLiteral(" R Left Join Hotel_BKKD B On B.BillCode = R.BillCode And B.Code = R.Code And R.State = 1 "
                       "Left Join Hotel_Order O On O.BillCode = R.BillCode And O.Code = R.Code And R.State = 2 "
                       "Order By R.ObjID, R.OrderNo, R.Code"));
    if (!rs) {
        WriteErrorLog(this, QStringLiteral("LoadMainRs"), table, c->LastError());
        return;
    }
    // One counter for each of the states 0 to 6. A row with another state is still listed and
    // still part of the total, but has no count of its own.
    int counts[7] = {};
    for (; !rs->Eof(); rs->MoveNext()) {
        const int r = grdRooms->Rows();
        grdRooms->SetRows(r + 1);
        const long state = long(rt::Val(rs->Text(QStringLiteral("State"))));
        if (state >= 0 && state < 7)
            ++counts[state];
        for (const char* key : {"ID", "Code", "Name", "GroupName", "State", "BillCode", "ParentCode", "Customer",
                                "BeginDate"})
            grdRooms->SetTextMatrix(r, col(*grdRooms, key), rs->Text(QString::fromLatin1(key)));
        grdRooms->SetTextMatrix(r, col(*grdRooms, "StateName"), HotelStateName(state));
        // The amount is shown for an open stay alone, rounded to two places: 128.456 becomes
        // 128.46. Other rows keep the cell blank instead of showing 0.
        if (state == hrsOpen)
            grdRooms->SetTextMatrix(r, col(*grdRooms, "TotalPrice"),
                                    rt::NumText(rt::Round(rt::Val(rs->Text(QStringLiteral("TotalPrice"))), 2)));
    }
    // States without rows are left out. Three rows in state 0 and two in state 1 give the kind's
    // caption, the total 5, then the two state names with 3 and 2.
    QStringList parts;
    for (int s = 0; s < 7; ++s)
        if (counts[s] > 0)
            parts << HotelStateName(s) + QLatin1Char(' ') + QString::number(counts[s]);
    lblCount->SetCaption(m_kinds[m_kind].caption + QStringLiteral("：") +
                         QString::number(grdRooms->Rows() - grdRooms->FixedRows()) + QStringLiteral("　") +
                         parts.join(QStringLiteral("　")));
    // Back to the row with the remembered code, or to the first row when that code is gone or
    // nothing was current.
    const int row = current.isEmpty() ? -1 : RowOfCode(current);
    if (row >= 0)
        grdRooms->SetRow(row);
    else if (grdRooms->Rows() > grdRooms->FixedRows())
        grdRooms->SetRow(grdRooms->FixedRows());
}

// Reads the row's resource afresh from the database; the grid supplies just the code. Returns null
// for a row outside the list, without a connection or when the resource is not found, so callers
// have to test the result.
clsHotelPtr frmHotelRooms::RecordOfRow(int row) const
{
    if (row < grdRooms->FixedRows() || row >= grdRooms->Rows() || m_kinds.isEmpty())
        return nullptr;
    const HotelRoomKind& kind = m_kinds[m_kind];
    db::Connection* c = gDbAdo();
    clsHotelPtr rec;
    const QString code = grdRooms->TextMatrix(row, col(*grdRooms, "Code"));
    if (!c || !GetHotelByCode(code, kind.table, QStringLiteral("Code"), c, rec) || !rec)
        return nullptr;
    rec->IsHotel = kind.isHotel;
    if ((rec->State == hrsOpen || rec->State == hrsReserved) && !rec->BillCode.isEmpty()) {
        // The stay (or the reservation) on the resource over the resource's
        // own values: the guest, the phone and the head count come with it to
        // the next operation; the resource keeps its identity, state, links
        // and prices.
        const clsHotel resource = *rec;
        // An open resource has its details in the stay table, a reserved one in the order table.
        // If several rows match, the one with the lowest ID is used; if none does, the record
        // keeps the resource's own values.
        const QString source = rec->State == hrsOpen ? QStringLiteral("Hotel_BKKD") : QStringLiteral("Hotel_Order");
        db::RecordsetPtr rs = c->OpenRecordset(
            QStringLiteral("Select * From ") + source + QStringLiteral(" Where BillCode = ? And Code = ? Order By ID"),
            {rec->BillCode, code});
        if (rs && !rs->Eof()) {
            // Serial loads the bill row over the whole record, its ID included. The lines below
            // put the resource's values back from the copy; without them the next operation would
            // take the bill row's ID for the room's.
            rec->Serial(true, *rs);
            rec->ID = resource.ID;
            rec->ObjID = resource.ObjID;
            rec->State = resource.State;
            rec->ParentID = resource.ParentID;
            rec->ParentCode = resource.ParentCode;
            rec->PriceDay = resource.PriceDay;
            rec->PriceHour = resource.PriceHour;
            rec->PriceYJ = resource.PriceYJ;
            rec->MinConsume = resource.MinConsume;
            // Set a second time, because Serial may have replaced the value given above.
            rec->IsHotel = kind.isHotel;
            if (resource.State == hrsReserved) {
                // The reservation's code names it for the open; its own
                // settlement state is none of the stay's.
                rec->BillCode = resource.BillCode;
                rec->OrderType = resource.OrderType;
                rec->FlagF = resource.FlagF;
            }
        }
    }
    return rec;
}

// Runs one operation on the current row and returns true just when OpenHotelOrder succeeded. A
// missing row, a forbidden state and a failure each end in false.
bool frmHotelRooms::RunOperation(long msgID)
{
    if (m_kinds.isEmpty())
        return false;
    const HotelRoomKind& kind = m_kinds[m_kind];
    // A quick bill and an expense belong to no resource: the chosen row's
    // room would be written into them and counted as its consumption.
    const bool noResource = msgID == hoQuickBill || msgID == hoExpense;
    clsHotelPtr rec = noResource ? nullptr : RecordOfRow(grdRooms->Row());
    if (!rec) {
        if (!noResource) {
            ui::MsgBox(QStringLiteral("请先选择") + kind.caption + QStringLiteral("！"), ui::vbExclamation);
            return false;
        }
        // An operation without a resource gets a blank record that carries nothing but the kind's
        // IsHotel.
        rec = std::make_shared<clsHotel>();
        rec->IsHotel = kind.isHotel;
    }
    // The state tested was read a moment ago by RecordOfRow, so a room that changed since the list
    // was loaded is judged by its present state.
    if (!HotelOperationAllowed(msgID, rec->State)) {
        ui::MsgBox(kind.caption + rec->Code + QStringLiteral("处于") + HotelStateName(rec->State) +
                       QStringLiteral("状态，不能执行该操作！"),
                   ui::vbExclamation);
        return false;
    }
    dlgOrder* opened = nullptr;
    const Result r = OpenHotelOrder(msgID, rec, kind.forceHotel, this, false, &opened);
    if (!r) {
        // A failure without a reason ends quietly, with no message box.
        if (!r.reason.isEmpty())
            ui::MsgBox(r.reason, ui::vbExclamation);
        return false;
    }
    m_lastOpened = opened;
    return true;
}

void frmHotelRooms::ShowPopupMenu()
{
    try {
        const clsHotelPtr rec = RecordOfRow(grdRooms->Row());
        // With no resource the state is -1, which allows no operation bound to a state; the quick
        // bill and the expense stay enabled.
        const long state = rec ? rec->State : -1;
        cmdbars::CommandBars bars;
        cmdbars::CommandBar* bar = bars.Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        for (const Operation& op : kOperations) {
            cmdbars::CommandBarControl* c =
                bar->Controls().Add(cmdbars::ControlButton, int(op.id), QString::fromUtf8(op.caption));
            c->SetBeginGroup(op.group);
            c->SetEnabled(HotelOperationAllowed(op.id, state) &&
                          (rec || op.id == hoQuickBill || op.id == hoExpense));
        }
        bar->Controls().Add(cmdbars::ControlButton, cmdRefresh, QStringLiteral("刷新"))->SetBeginGroup(true);
        SetDlgPopupIcons(bars);
        PopupCommand(bar->ShowPopup(cmdbars::TPM_RETURNCMD | cmdbars::TPM_NONOTIFY, QCursor::pos()));
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ShowPopupMenu"));
    }
}

// Takes the number the pop-up returns. Zero or less means nothing was chosen and is ignored.
void frmHotelRooms::PopupCommand(int id)
{
    if (id == cmdRefresh)
        LoadMainRs();
    else if (id > 0)
        RunOperation(id);
}

// Cuts the operation number out of the key: "op12" gives 12. If the rest is not a number the
// result is 0, which goes to RunOperation like any other.
void frmHotelRooms::tbrTop_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Refresh"))
        LoadMainRs();
    else if (key == QLatin1String("Exit"))
        Unload();
    else if (key.startsWith(QLatin1String("op")))
        RunOperation(key.mid(2).toLong());
}

// The bill finder's conditions and list: the bill-type and report choices,
// the header-field condition panel and its pickers, the list load, the
// current row with its attachments, opening a listed bill, and the goods of
// listed lines handed to the bill form that opened the finder.
#include "bills/forms/OrderFormOpener.h"
#include "bills/forms/dlgFindOrder.h"
#include "bills/forms/dlgOrder.h"
#include "controls/ControlItems.h"
#include "controls/DropDown.h"
#include "controls/Layout.h"
#include "controls/Pickers.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "goods/line/clsMtl.h"
#include "goods/rules/MtlLookup.h"
#include "grids/GridLoad.h"
#include "grids/GridSetup.h"
#include "grids/GridSum.h"
#include "lookup/OrderTables.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableFound.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "records/RecordOpsEdit.h"
#include "security/Permissions.h"
#include <exception>

namespace {

// Gives empty text for a column the grid lacks and for a row outside the data, so callers can ask
// for optional columns; read through rt::Val, such a cell counts as 0.
QString cellOf(const grid::GridModel* g, int row, const QString& key)
{
    const int c = g->ColIndex(key);
    if (c < 0 || row < g->FixedRows() || row >= g->Rows())
        return {};
    return g->TextMatrix(row, c);
}

// The grid must not be null here. Heading rows do not count as data.
bool isDataRow(const grid::GridModel* g, int row) { return row >= g->FixedRows() && row < g->Rows(); }

// What a date picker stands for: its date alone (the whole day) unless it
// shows the time too.
QDateTime pickerValue(const forms::DTPicker* d)
{
    // A picker showing yyyy-MM-dd with 14:30 inside gives 00:00 of that day, while one showing
    // yyyy-MM-dd HH:mm keeps 14:30. Without this, a time of day the operator cannot see would
    // shift the range.
    const QDateTime at = d->Value().toDateTime();
    const QString shown = d->DisplayFormat();
    const bool time = d->Format() == forms::DTPicker::dtpTime || shown.contains(u'h') || shown.contains(u'H');
    return time ? at : QDateTime(at.date(), QTime(0, 0));
}

} // namespace

// ---- the bill type and the report file ---------------------------------------------

void dlgFindOrder::cmbType_Click()
{
    try {
        const int i = cmbType->ListIndex();
        // Nothing chosen gives index -1; the type, the grids and the filter then stay as they are.
        if (i < 0 || i >= cmbType->ListCount())
            return;
        mlngOrderType = cmbType->ItemData(i);
        // The conditions belong to the previous bill type. The flag must be cleared before
        // InitDynamicControl runs, which then empties and hides the panel instead of building one.
        mbShowFilter = false;
        cmdSql->SetCaption(QStringLiteral("设置过滤条件"));
        InitDynamicControl();
        // This has to come before LoadReportFiles, because reading the row also sets the template
        // name that the report combo starts from.
        mlngGridType = ReadOrderListRow(mlngOrderType);
        // Both grids are built from one grid type, so a totals column stands under the list column
        // of the same position.
        GridInitByType(grdPage, int(mlngGridType), true);
        GridInitByType(grdSum, int(mlngGridType), false);
        grdPage->SetSelectionMode(grid::selByRow);
        grdPage->SetAllowSelection(true);
        LoadReportFiles();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("cmbType_Click"));
    }
}

// Fills the combo and picks an entry in this order: the position saved for the bill type, then the
// type's own template. mstrRptFileName goes in as the type's own template and comes out as the
// chosen one.
void dlgFindOrder::LoadReportFiles()
{
    cmbFile->Clear();
    // The templates of the bill type in their order; the bill type's own one
    // is offered even when no row names it.
    QStringList files;
    // Without the system database the list holds just the bill type's own template, if it has one.
    if (db::Connection* sys = gDbSys()) {
        db::RecordsetPtr rs = sys->OpenRecordset(
            QStringLiteral("Select FileName From OrderDftRpt Where ObjID=? Order By OrderNo"), {qlonglong(mlngOrderType)});
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            // Blank names are dropped, and names that differ only in case are offered once, the
            // first spelling winning.
            const QString f = rs->Text(QStringLiteral("FileName")).trimmed();
            if (!f.isEmpty() && !files.contains(f, Qt::CaseInsensitive))
                files << f;
        }
    }
    // The added template goes to the front, which moves the others down by one; saved positions
    // count the list in this final form.
    if (!mstrRptFileName.isEmpty() && !files.contains(mstrRptFileName, Qt::CaseInsensitive))
        files.prepend(mstrRptFileName);
    int current = -1;
    for (const QString& f : files) {
        // Before the item is added, ListCount is the index it will get, so this notes the position
        // of the type's own template.
        if (current < 0 && f.compare(mstrRptFileName, Qt::CaseInsensitive) == 0)
            current = cmbFile->ListCount();
        cmbFile->AddItem(f);
    }
    // The setting is kept per bill type (type 41 uses dlgFindOrdercmbFile41) and holds a position,
    // not a name. The default of -1 means nothing was remembered.
    const int saved = int(rt::Val(
        GetRegSetting(QStringLiteral("dlgFindOrdercmbFile") + QString::number(mlngOrderType), QStringLiteral("-1"))
            .toString()));
    // With templates A and B and B as the type's own, current is 1. A saved 0 changes it to A; a
    // saved 5 is out of range and leaves B.
    if (saved >= 0 && saved < cmbFile->ListCount())
        current = saved;
    // With an empty list nothing is selected and the template name stays unchanged.
    if (current >= 0) {
        cmbFile->SetListIndex(current);
        mstrRptFileName = cmbFile->List(current);
    }
}

void dlgFindOrder::cmbFile_Click()
{
    try {
        // The position is stored under mlngOrderType, so that field must already hold the new type
        // when the combo is refilled.
        SaveRegSetting(QStringLiteral("dlgFindOrdercmbFile") + QString::number(mlngOrderType),
                       QString::number(cmbFile->ListIndex()));
        mstrRptFileName = cmbFile->Text();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("cmbFile_Click"));
    }
}

// ---- the header-field condition panel ------------------------------------------------

void dlgFindOrder::cmdSql_Click()
{
    // The flag is switched before the panel is rebuilt, since InitDynamicControl reads it. Hiding
    // the panel clears its controls, so showing it again starts with fresh conditions.
    mbShowFilter = !mbShowFilter;
    cmdSql->SetCaption(mbShowFilter ? QStringLiteral("隐藏过滤条件") : QStringLiteral("设置过滤条件"));
    InitDynamicControl();
}

void dlgFindOrder::InitDynamicControl()
{
    try {
        // The old controls go in both cases, before hiding and before rebuilding; otherwise
        // conditions of another bill type could remain in the panel.
        if (mCtrlItems)
            mCtrlItems->Clear();
        frameLine->SetVisible(mbShowFilter);
        if (mbShowFilter) {
            db::Connection* sys = gDbSys();
            db::RecordsetPtr rs;
            if (sys)
                rs = sys->OpenRecordset(QStringLiteral("Select * From OrderListField Where ObjID=? Order By Row, Col"),
                                        {qlonglong(mlngOrderType)});
            // A null recordset is a failed query and is logged. A type with no field rows is no
            // error: the panel is shown without conditions.
            if (sys && !rs)
                WriteErrorLog(this, QStringLiteral("InitDynamicControl"), {}, sys->LastError());
            if (rs && !rs->Eof()) {
                // The collection is created at the first use and kept for later bill types, so its
                // signals are connected once and a click opens one picker.
                if (!mCtrlItems) {
                    mCtrlItems = new ControlItems(this);
                    connect(mCtrlItems, &ControlItems::Click, this, [this](ControlItem* it) { mCtrlItems_Click(it); });
                    connect(mCtrlItems, &ControlItems::GotFocus, this,
                            [this](ControlItem* it) { mCtrlItems_GotFocus(it); });
                }
                // The form, the frame and the remark box are set before InitControls fills the
                // collection from the field rows.
                mCtrlItems->SetForm(this, frameLine);
                mCtrlItems->SetRemarkTextBox(this, 3);
                InitControls(*mCtrlItems, *rs);
            }
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("InitDynamicControl"));
    }
    // This stands outside the try block, so the widgets are arranged again even when building the
    // conditions failed; by then the frame may already have been shown or hidden.
    layoutWidgets();
}

// Opens the picker belonging to a button and stores in mstrPickKey which condition is waiting. The
// answer comes later through SetControlText or SetMtl, which find the condition again by that key.
void dlgFindOrder::mCtrlItems_Click(ControlItem* ctrlItem)
{
    try {
        if (!ctrlItem || ctrlItem->ControlType != ctlCommandButton)
            return;
        // The field name comes from the layout rows, so its case is ignored. A button on any other
        // field does nothing.
        const QString f = ctrlItem->FieldName.toLower();
        if (f == QLatin1String("vender")) {
            mstrPickKey = QStringLiteral("Vender");
            Pickers().SelectVender(this, false, QString());
        } else if (f == QLatin1String("customer")) {
            mstrPickKey = QStringLiteral("Customer");
            Pickers().SelectCustomer(this, false, QString());
        } else if (f == QLatin1String("clcode")) {
            mstrPickKey = QStringLiteral("clcode");
            // The goods picker answers with a goods object through SetMtl, while the other pickers
            // answer with text.
            Pickers().SelectGoods(this);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("mCtrlItems_Click"));
    }
}

void dlgFindOrder::mCtrlItems_GotFocus(ControlItem* ctrlItem)
{
    try {
        if (mCtrlItems && ctrlItem)
            CtrlItems_GotFocus(mCtrlItems, ctrlItem, 0);
    } catch (...) {
        // An error while the focus moves is dropped without a log entry, so the operator can go on
        // typing.
        rt::Err().Clear();
    }
}

void dlgFindOrder::cmdSelHT_Click()
{
    // This key sends the answer into the project part of SetControlText, which loads the project
    // and its documents.
    mstrPickKey = QStringLiteral("projname");
    Pickers().SelectXMObj(this, nullptr, nullptr, 0);
}

// The value control of a condition whose field is the key (case ignored).
static ControlItem* conditionItem(ControlItems* items, const QString& key)
{
    // An empty key, meaning that no picker was opened yet, matches nothing.
    if (!items || key.isEmpty())
        return nullptr;
    // Items are counted from 1. Buttons are skipped because a picker button can carry the same
    // field name as its value control, and the text belongs in the latter.
    for (int i = 1; i <= items->Count(); ++i)
        if (ControlItem* it = items->Item(i); it && it->ControlType != ctlCommandButton &&
                                               it->FieldName.compare(key, Qt::CaseInsensitive) == 0)
            return it;
    return nullptr;
}

// First fills the waiting condition, if there is one. For a project it then remembers the project,
// shows it in the labels and loads its documents into the list.
void dlgFindOrder::SetControlText(const QString& sCode, const QString& sText, int lID)
{
    (void)sCode;
    try {
        if (ControlItem* it = conditionItem(mCtrlItems, mstrPickKey))
            it->SetText(sText);
        // Vender and customer answers end here; only a project goes on to load the list.
        if (mstrPickKey != QLatin1String("htcode") && mstrPickKey != QLatin1String("projname"))
            return;
        db::Connection* c = gDbAdo();
        if (!c)
            return;
        // With an id of 0 or less, or no HTB record, the project chosen before stays in force and
        // the list is loaded for that one.
        if (lID > 0) {
            if (db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From HTB Where ID=?"), {lID});
                rs && !rs->Eof()) {
                // The four values are set together from one record. cmdAudid_Click relies on this:
                // it shows the name, checks with the type and settles by the code.
                mlngHTID = long(rt::Val(rs->Text(QStringLiteral("ID"))));
                mstrHTCode = rs->Text(QStringLiteral("Code"));
                mstrHTName = rs->Text(QStringLiteral("Name"));
                mstrGCType = rs->Text(QStringLiteral("GCType"));
                lblCode->SetCaption(mstrHTCode);
                // The label shows the code and the text box the name, so the code that ListRequest
                // reads from this box holds the project's name after a pick.
                txtCode->SetText(mstrHTName);
                lblGCType->SetCaption(mstrGCType);
            }
        }
        SqlPiece sql;
        // When no statement can be built, or when the query below fails, the reason is logged and
        // the rows already listed stay.
        if (const Result r = FindProjectAuthSql(mstrTableName, mlngHTID, mstrHTCode, sql); !r) {
            WriteErrorLog(this, QStringLiteral("SetControlText"), {}, r.reason);
            return;
        }
        db::RecordsetPtr rs = c->OpenRecordset(sql.text, sql.params);
        if (!rs) {
            WriteErrorLog(this, QStringLiteral("SetControlText"), sql.text, c->LastError());
            return;
        }
        LoadGridByRs(grdPage, rs.get(), true);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("SetControlText"));
    }
}

void dlgFindOrder::SetMtl(const clsMtl& cMtl)
{
    // The goods picker of a goods-code condition: its code into the condition.
    if (ControlItem* it = conditionItem(mCtrlItems, mstrPickKey))
        it->SetText(cMtl.Code);
}

// ---- the list --------------------------------------------------------------------------

FindListRequest dlgFindOrder::ListRequest() const
{
    // The request is a copy of the window's state. GetFindSqlWhere and LoadRsOrderToGrid both
    // start from it, so the condition text and the list follow the same choices.
    FindListRequest r;
    r.orderType = mlngOrderType;
    r.table = mstrTableName;
    r.approvalMode = mlngAuthFlag == 1;
    r.relatedMode = mlngRelFlag == 1;
    r.msgID = mlngMsgID;
    r.start = pickerValue(dtpStart);
    r.end = pickerValue(dtpEnd);
    r.auditIndex = cmbAutdit->ListIndex();
    r.billMan = cmbUserID->Text();
    r.code = txtCode->Text();
    // Visibility is passed apart from the tick, because the check box can keep its value while it
    // is hidden.
    r.showWSFVisible = chkShowWSF->Visible();
    r.showWSF = chkShowWSF->Value() == forms::CheckBox::vbChecked;
    r.showDel = chkShowDel->Value() == forms::CheckBox::vbChecked;
    r.panelShown = mbShowFilter;
    // Conditions count only while the panel is shown; a hidden one adds none.
    if (mbShowFilter && mCtrlItems) {
        for (int i = 1; i <= mCtrlItems->Count(); ++i) {
            ControlItem* it = mCtrlItems->Item(i);
            if (!it)
                continue;
            FindCondition c;
            c.controlType = it->ControlType;
            c.field = it->FieldName;
            // Each control has its own guard: one that cannot be read is left out, and the
            // remaining conditions are still collected.
            try {
                c.text = it->Text();
                if (it->ControlType == ctlComboBox && it->cmbBox) {
                    const int idx = it->cmbBox->ListIndex();
                    // The item's number counts only while the text still equals the list entry.
                    // With entry "Cash" of number 2 chosen, itemData is 2; after the text is
                    // changed to "Cas", only the text is passed on.
                    if (idx >= 0 && idx < it->cmbBox->ListCount() && it->cmbBox->List(idx) == c.text) {
                        c.itemChosen = true;
                        c.itemData = it->cmbBox->ItemData(idx);
                    }
                }
            } catch (...) {
                rt::Err().Clear();
                continue;
            }
            r.conditions.push_back(c);
        }
    }
    return r;
}

SqlPiece dlgFindOrder::GetFindSqlWhere() const { return FindSqlWhere(ListRequest()); }

void dlgFindOrder::LoadRsOrderToGrid()
{
    try {
        // With the type frame shown the combo decides, and a missing choice is refused with a
        // message. With the frame hidden the type set by the opener stands.
        if (Frame2->Visible()) {
            const int i = cmbType->ListIndex();
            if (i < 0 || i >= cmbType->ListCount()) {
                ui::MsgBox(QStringLiteral("请选择要查找的订单类型!"), ui::vbExclamation);
                cmbType->SetFocus();
                return;
            }
            mlngOrderType = cmbType->ItemData(i);
        }
        // The right belongs to the command of the bill type, so it can only be tested once the
        // type is settled, and it is tested before any statement is built.
        if (IsOperDenied(GetOrderCmdID(int(mlngOrderType)), 1)) {
            ui::MsgBox(QStringLiteral("用户") + LoginUser().UserName +
                           QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\r\r"
                                          "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
                       ui::vbExclamation);
            return;
        }
        // In approval and related-orders mode the opener has set the table or view, which must not
        // be replaced by the table of the bill type.
        if (mlngAuthFlag != 1 && mlngRelFlag != 1)
            mstrTableName = GetOrderTableName(mlngOrderType);
        SqlPiece sql;
        // Conditions that give no statement are logged, and the list keeps its rows.
        if (const Result r = FindListSql(ListRequest(), sql); !r) {
            WriteErrorLog(this, QStringLiteral("LoadRsOrderToGrid"), {}, r.reason);
            return;
        }
        db::Connection* c = gDbAdo();
        if (!c)
            return;
        mLastSql = sql;
        db::RecordsetPtr rs = c->OpenRecordset(sql.text, sql.params);
        if (!rs) {
            // The list stays as it was.
            WriteErrorLog("mdlGridEx", QStringLiteral("LoadGridBySQL"), sql.text, c->LastError());
            return;
        }
        LoadGridByRs(grdPage, rs.get(), true);
        rs->Close();
        // The open amounts have to be in the rows before the totals are summed. The test is on any
        // message identifier, so the approval mode with 1473 passes too; related-orders lists and
        // plain lists skip this step.
        if (mlngMsgID != 0 && mlngRelFlag != 1) {
            UpdateWSFMoney(grdPage, mlngMsgID);
            GridCalcSumRow(grdPage, grdSum);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("LoadRsOrderToGrid"));
    }
}

// ---- the current row and its attachments ---------------------------------------------

void dlgFindOrder::grdPage_AfterRowColChange(int oldRow, int oldCol, int newRow)
{
    // Moving sideways within a row keeps the bill, so its attachments are not read again.
    if (oldRow == newRow)
        return;
    try {
        // A price cell that is left loses its picture. The old row is tested because it may no
        // longer exist after a reload with fewer rows.
        if (oldCol >= 0 && oldCol < grdPage->Cols() && grdPage->ColKey(oldCol) == QLatin1String("Price") &&
            isDataRow(grdPage, oldRow))
            grdPage->SetCell(grid::cpPicture, QVariant(), oldRow, oldCol, oldRow, oldCol);
        const int idCol = grdPage->ColIndex(QStringLiteral("ID"));
        if (idCol > 0 && isDataRow(grdPage, newRow)) {
            // mlngCurID is also the parent of the attachment commands in WinCmdMsg, so it has to
            // follow the row. An ID that is not above 0 loads no attachments.
            mlngCurID = long(rt::Val(grdPage->TextMatrix(newRow, idCol)));
            if (mlngCurID > 0)
                LoadProp(mlngCurID);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("grdPage_AfterRowColChange"));
    }
}

void dlgFindOrder::LoadProp(long lID)
{
    try {
        // The columns are set up before any early return, so the pane has its layout even when
        // there is nothing to load.
        GridInitByType(grdProp, int(mlngGridTypeProp), true);
        db::Connection* c = gDbAdo();
        SqlPiece sql;
        if (!c || !FindAttachmentSql(mstrTableName, lID, sql))
            return;
        // A list of goods lines (a view) has no attachment table.
        if (!db::TableFound(*c, mstrTableName + QStringLiteral("FJ")))
            return;
        db::RecordsetPtr rs = c->OpenRecordset(sql.text, sql.params);
        if (!rs) {
            WriteErrorLog("mdlGridEx", QStringLiteral("LoadGridBySQL"), sql.text, c->LastError());
            return;
        }
        LoadGridByRs(grdProp, rs.get(), true);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("LoadProp"));
    }
}

// ---- opening a listed bill -----------------------------------------------------------------

void dlgFindOrder::ProcSeeOrder()
{
    try {
        // The first selected data row wins, then the current row; with neither, nothing opens.
        // When several rows are selected, only one bill is opened.
        int row = -1;
        for (int r : grdPage->SelectedRowList())
            if (isDataRow(grdPage, r)) {
                row = r;
                break;
            }
        if (row < 0 && isDataRow(grdPage, grdPage->Row()))
            row = grdPage->Row();
        if (row < 0)
            return;
        if (mlngAuthFlag == 1) {
            // ObjectEditFind is given the grid but no row, so the wanted row is made current for
            // the call and the earlier one is restored. The row count is tested again because the
            // list may be shorter afterwards.
            const int keep = grdPage->Row();
            grdPage->SetRow(row);
            ObjectEditFind(grdPage, gDbAdo(), mlngMsgID);
            if (keep != row && keep < grdPage->Rows())
                grdPage->SetRow(keep);
            return;
        }
        QString code;
        // Bill lists carry the number in Code; without that column it is taken from BillCode. A
        // row with no number opens nothing.
        const int codeCol = grdPage->ColIndex(QStringLiteral("Code"));
        if (codeCol > 0)
            code = grdPage->TextMatrix(row, codeCol);
        else
            code = cellOf(grdPage, row, QStringLiteral("BillCode"));
        code = code.trimmed();
        if (code.isEmpty())
            return;
        // In a finder of type 41, a line with OrderType 31 opens as 31; a line whose cell is empty
        // or missing reads as 0 and keeps 41.
        long type = mlngOrderType;
        // A list of lines of several bill types names each line's type.
        if (const long rowType = long(rt::Val(cellOf(grdPage, row, QStringLiteral("OrderType")))); rowType > 0)
            type = rowType;
        auto order = std::make_shared<clsOrder>();
        // The code and the type are set before the record goes to the form, whose Init receives it
        // as the bill to show.
        order->Code = code;
        order->SetOrderType(type);
        auto* form = new dlgOrder();
        form->Init(order, type, 0, 0, QString());
        // The command follows the type of the opened bill, which may differ from the finder's own
        // type.
        form->SetMsgID(GetOrderCmdID(int(type)));
        form->SetSeeMode(2);
        ShowOrderForm(form, false, this);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcSeeOrder"));
    }
}

void dlgFindOrder::grdPage_DblClick()
{
    try {
        if (mlngRelFlag == 1) {
            const int row = grdPage->Row();
            if (!isDataRow(grdPage, row))
                return;
            // A double click hands over one line without its amount, so the quantity stays as the
            // goods lookup gave it. ProcInsertMtl passes the amounts.
            InsertRowGoods({row}, false);
            return;
        }
        const int col = grdPage->Col();
        const QString key = col >= 0 && col < grdPage->Cols() ? grdPage->ColKey(col) : QString();
        // Double clicks on the tick and on the amount of this payment belong to working in the
        // list, so they do not open the bill.
        if (key.compare(QLatin1String("SFKFlag"), Qt::CaseInsensitive) == 0 ||
            key.compare(QLatin1String("BCSFMoney"), Qt::CaseInsensitive) == 0)
            return;
        ProcSeeOrder();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("grdPage_DblClick"));
    }
}

void dlgFindOrder::ProcInsertMtl()
{
    try {
        if (mlngRelFlag != 1)
            return;
        // Heading rows in the selection are dropped. An empty selection hands over nothing and
        // shows no message.
        std::vector<int> rows;
        for (int r : grdPage->SelectedRowList())
            if (isDataRow(grdPage, r))
                rows.push_back(r);
        InsertRowGoods(rows, true);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcInsertMtl"));
    }
}

int dlgFindOrder::InsertRowGoods(const std::vector<int>& rows, bool withAmount)
{
    ControlHost* host = HostOf(mfrmCaller.data());
    // The calling form may have been closed while the finder stayed open. mfrmCaller is a QPointer
    // and turns null when the form is destroyed; the loaded test covers a form that still exists
    // but is unloaded.
    if (!host || !mfrmCaller || !mfrmCaller->IsLoaded())
        return 0;
    int handed = 0;
    QStringList skipped;
    for (int row : rows) {
        const QString code = cellOf(grdPage, row, QStringLiteral("CLCode")).trimmed();
        const QString priceText = cellOf(grdPage, row, QStringLiteral("Price")).trimmed();
        bool priceOk = true;
        // An empty price counts as 0 and is accepted, "12.5" gives 12.5, and "abc" clears priceOk
        // so that the line is left out.
        const double price = priceText.isEmpty() ? 0 : priceText.toDouble(&priceOk);
        clsMtlPtr goods = code.isEmpty() ? nullptr : GetMtlFromDBByCode(code, 2);
        // A line whose goods is gone or whose price is no number is left out
        // (the others still go); the operator is told which.
        if (!goods || goods->Code.isEmpty() || !priceOk) {
            // A line without a goods code is reported by its row number in the grid, the others by
            // their code.
            skipped << (code.isEmpty() ? QStringLiteral("第%1行").arg(row) : code);
            continue;
        }
        // The goods record is read anew by its code, and the price of the listed line then
        // replaces the one it came with.
        goods->SalePrice = price;
        if (withAmount)
            goods->SetAmount(rt::Val(cellOf(grdPage, row, QStringLiteral("Amount"))));
        host->InsertMtl(*goods, true);
        ++handed;
    }
    // The lines left out are collected and reported in one message after the loop, so a long
    // selection is not interrupted line by line.
    if (!skipped.isEmpty())
        ui::MsgBox(QStringLiteral("以下商品没有引用（商品资料不存在或单价不是数字）：") + skipped.join(QStringLiteral("、")),
                   ui::vbExclamation);
    return handed;
}

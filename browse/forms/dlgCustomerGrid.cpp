// The browse form's panes and the events of its main list: which cells may
// be edited, the approval ticks, a double click (edit, approval, view or the
// picker's hand-back), keys, column sizes, drags; the row change.
#include "browse/forms/dlgCustomer.h"
#include "security/CardPin.h"
#include "bills/forms/dlgOrder.h"
#include "bills/record/OrderStore.h"
#include "browse/BrowseFilter.h"
#include "browse/BrowseList.h"
#include "browse/BrowseListRows.h"
#include "core/Settings.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridLoad.h"
#include "lookup/OrderTables.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/DateTime.h"
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/PanePos.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "core/Result.h"
#include "core/ui/ModuleWindows.h"
#include "grids/GridAuth.h"
#include "grids/GridMarks.h"
#include "grids/GridOrder.h"
#include "grids/GridSelect.h"
#include "lookup/BillServices.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/panes/ElasticModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "records/ApprovalBatch.h"
#include "records/RecordInputForm.h"
#include "records/RecordOpsEdit.h"
#include "records/RecordPickers.h"
#include "records/forms/dlgInput.h"
#include "security/Permissions.h"
#include "trees/forms/TreeIndex.h"
#include <QRegularExpression>
#include <algorithm>

namespace {

// Accepts "True", "1", "-1" and "yes" in any case and with blanks around them. Any other text
// counts as not ticked, and so does the empty string that Cell returns for a column the list
// lacks.
bool CellTrue(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("-1") || t == QLatin1String("yes");
}

// Gives -1 when no column has the key. Which columns a list has varies, so callers must test the
// result before they use it as an index. If a key occurs twice, the leftmost column wins.
int ColOf(grid::GridModel* g, const QString& key)
{
    for (int c = 0; c < g->Cols(); ++c)
        if (g->ColKey(c).compare(key, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// A missing column reads the same as an empty cell. Callers that need a record therefore turn the
// "ID" text into a number and go on only when it is above zero.
QString Cell(grid::GridModel* g, int row, const QString& key)
{
    const int c = ColOf(g, key);
    return c < 0 ? QString() : g->TextMatrix(row, c);
}

} // namespace

// ---- panes ----------------------------------------------------------------------

void dlgCustomer::ArrangeLeftPane()
{
    // The flag is static, so all instances of the form share it. It turns away a nested call that
    // arrives while the heights are still being set. Every way out after it is set has to clear
    // it, or the pane would not be arranged again.
    static bool busy = false;
    if (busy)
        return;
    busy = true;
    // An approval list and a list with the tree switched off both shrink the tree's row to height
    // 1 and hide its controls. No stored position is loaded for them.
    const bool collapse = mlngNeedAuth == 1 || mlngHideTreeGroup == 1;
    elcLeft->SetRowHeight(0, 1);
    if (collapse) {
        elcLeft->SetRowHeight(1, 1);
        treeGroupView->setVisible(false);
        chkSqlUnion->SetVisible(false);
    } else {
        int state = 1;
        // The key for the stored position includes both states, so each kind of list keeps its own
        // split. With mlngNeedAuth 0 and mlngAuthState 1, the pane name is followed by "0N1S".
        RegLoadSaveElasticPos(PaneName("elcLeft") + QString::number(mlngNeedAuth) + QLatin1Char('N') +
                                  QString::number(mlngAuthState) + QLatin1Char('S'),
                              elcLeft, panes::elcRowHeight, 1, state);
    }
    busy = false;
}

void dlgCustomer::ArrangeMainPane()
{
    // A separate guard from the one in ArrangeLeftPane, so either method may run while the other
    // is at work.
    static bool busy = false;
    if (busy)
        return;
    busy = true;
    if (mbShowProp) {
        int state = 1;
        RegLoadSaveElasticPos(PaneName("elcRight"), elcRight, panes::elcRowHeight, 2, state);
        // Only the state of the property pane is kept in the form. The one for the navigation pane
        // below is dropped after use.
        mlngElcState = state;
    } else {
        elcRight->SetRowHeight(2, 1);
    }
    if (mbShowNav) {
        int state = 1;
        RegLoadSaveElasticPos(PaneName("elcMain"), elcMain, panes::elcColWidth, 0, state);
    } else {
        elcMain->SetColWidth(0, 1);
    }
    // The sum rows take no stored position: they are 550 high when switched on and 1 when off.
    elcGridEx->SetRowHeight(1, mlngShowSum == 1 ? 550 : 1);
    elcGrid->SetRowHeight(2, mlngShowPropSum == 1 ? 550 : 1);
    elcLstPic->SetRowHeight(0, 1);
    busy = false;
}

// ---- approval ticks -------------------------------------------------------------

void dlgCustomer::GridAuthSel(grid::GridModel* g, const QString& colKey, long authState, int row)
{
    (void)authState;
    // The edit has already put the new value in the cell, so it is read back from the grid. The
    // first row below the fixed ones acts for the whole list. On any other row a tick only clears
    // the opposite tick, so that a record is never marked both passed and rejected.
    const int col = ColOf(g, colKey);
    if (col < 0)
        return;
    const QString key = colKey.toLower();
    QString opposite;
    if (key == QLatin1String("@authpass"))
        opposite = QStringLiteral("@AuthNoPass");
    else if (key == QLatin1String("@authnopass"))
        opposite = QStringLiteral("@AuthPass");
    // Only the pass and reject columns exclude each other. For "@AuthSubmit" opp stays -1 and no
    // other column is touched.
    const int opp = opposite.isEmpty() ? -1 : ColOf(g, opposite);
    const int first = g->FixedRows();
    const bool value = CellTrue(g->TextMatrix(row, col));
    const QString text = value ? QStringLiteral("True") : QStringLiteral("False");
    const int lock = ColOf(g, QStringLiteral("@IsLock"));
    if (row == first) {
        // With one fixed row and rows 1 to 4, of which row 3 is locked, a tick for pass in row 1
        // sets rows 1, 2 and 4 to "True" and their reject cells to "False". Clearing the tick in
        // row 1 spreads "False" down the same column but leaves the opposite column alone.
        for (int r = first; r < g->Rows(); ++r) {
            // A locked row keeps its ticks.
            if (r != first && lock >= 0 && CellTrue(g->TextMatrix(r, lock)))
                continue;
            g->SetTextMatrix(r, col, text);
            if (value && opp >= 0)
                g->SetTextMatrix(r, opp, QStringLiteral("False"));
        }
    } else if (value && opp >= 0) {
        g->SetTextMatrix(row, opp, QStringLiteral("False"));
    }
}

// After each load of a batch-approval list: the batch row (ticks for every
// row) at the top of a list whose rows the operator may act on, the submit
// column shown there, every tick cleared. The operator acts on the records
// waiting for him (state 1), on his own records (state 0, not a view-only
// list) and, in a list under approval, on those of "未提交/未通过".
void dlgCustomer::MarkBatchAuth()
{
    // The flag is reset before anything can fail and set again only once the extra row is in
    // place. The editing, double-click and saving code relies on it to tell the batch row from a
    // record.
    grid::GridModel* g = grdPage;
    mbBatchRow = false;
    const bool actOn = mlngAuthState == 1 || mstrAuthStateText == QStringLiteral("未提交/未通过") ||
                       (mlngAuthState == 0 && mlngBrowState != 1 && mlngNeedAuth != 1);
    try {
        if (actOn) {
            const int current = g->Row();
            // The row is added at the end and then moved to the top. With one fixed row and five
            // rows in all, the new row is number 5 and moves to 1. Each record slides down by one,
            // so a current row 3 has to become 4 to stay on the same record.
            g->SetRows(g->Rows() + 1);
            g->SetRowPosition(g->Rows() - 1, g->FixedRows());
            if (current >= g->FixedRows())
                g->SetRow(current + 1);
            if (g->Cols() > 1)
                g->SetCell(grid::cpBackColor, qint64(0x80000018), g->FixedRows(), 1, g->FixedRows(), g->Cols() - 1);
            mbBatchRow = true;
        }
        GridShowAuthSubmit(g, !actOn);
        // Looked up after the row is in place. The test c > 0 below passes over a column that is
        // missing (-1) and also column 0.
        const int cols[] = {ColOf(g, QStringLiteral("@AuthSubmit")), ColOf(g, QStringLiteral("@AuthPass")),
                            ColOf(g, QStringLiteral("@AuthNoPass"))};
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            for (int c : cols)
                if (c > 0)
                    g->SetTextMatrix(r, c, QStringLiteral("False"));
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("MarkBatchAuth"));
    }
    // Set outside the try block, so the button follows actOn even if marking the rows failed. In a
    // list with mlngNeedAuth at 1 the button stays as it was.
    if (mlngNeedAuth != 1 && tbrTop->Buttons().Exists(QStringLiteral("BatchSubmit")))
        tbrTop->Buttons().Item(QStringLiteral("BatchSubmit"))->SetVisible(actOn);
}

// The ticked rows submitted, passed or rejected by the approval engine; in
// state 0 the operator first chooses the flow for all of them. The rows
// done are locked and their flow shown; the summary tells the counts and
// why rows failed. False when nothing was sent (chooser cancelled, no flow
// chosen, the list lacks its flow column).
bool dlgCustomer::SaveBatchAuth(int mode)
{
    db::Connection* c = Db();
    grid::GridModel* g = grdPage;
    if (!c || mlngAuthBatch != 1)
        return false;
    // The engine works on a plain copy of the list, not on the grid. This method fills the
    // request, copies the cells, calls the engine and carries its marks back.
    approval::BatchRequest request;
    request.authState = mode;
    request.caption = mstrCaption;
    request.tableID = mlngGridType;
    request.table = mstrTableName;
    if (mode == 0) {
        dlgInput dlg;
        dlg.SetGridType(int(mlngGridType));
        dlg.Init(21);
        dlg.Show(forms::vbModal, this);
        if (dlg.mRet != 1)
            return false;
        const int i = dlg.cmbEdit->ListIndex();
        // The text must be that of the selected entry and the entry must carry a number above
        // zero. Text typed freely into the box, or an entry without a flow, is refused here before
        // any record is touched.
        if (i < 0 || dlg.cmbEdit->List(i) != dlg.cmbEdit->Text() || dlg.cmbEdit->ItemData(i) <= 0) {
            ui::MsgBox(QStringLiteral("还未选定审核流程!"), ui::vbExclamation);
            return false;
        }
        request.chosenFlow = dlg.cmbEdit->ItemData(i);
    }
    approval::BatchGrid rows;
    for (int col = 0; col < g->Cols(); ++col)
        rows.keys << g->ColKey(col);
    // Entry i of the copy stands for grid row FixedRows() + i, so with one fixed row entry 0 is
    // row 1. The write-back after the call depends on this, so no row may be left out or reordered
    // here.
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        QStringList cells;
        for (int col = 0; col < g->Cols(); ++col)
            cells << g->TextMatrix(r, col);
        rows.rows << cells;
    }
    // Without a batch row the first row is a record like the others.
    rows.firstIsBatchRow = mbBatchRow;
    approval::BatchReport report;
    const Result r = approval::SaveAuthInfoAll(*c, request, rows, report);
    // What the engine marked: the rows done and the flow chosen.
    const int lock = ColOf(g, QStringLiteral("@IsLock"));
    const int flow = ColOf(g, QStringLiteral("FlowID"));
    // The marks are written back before the result is tested, so the list shows whatever the
    // engine marked even when it reports a failure.
    for (int i = 0; i < rows.rows.size(); ++i) {
        const int row = g->FixedRows() + i;
        if (lock >= 0)
            g->SetTextMatrix(row, lock, rows.rows[i].value(rows.Col(QStringLiteral("@IsLock"))));
        if (flow >= 0)
            g->SetTextMatrix(row, flow, rows.rows[i].value(rows.Col(QStringLiteral("FlowID"))));
    }
    if (!r) {
        ui::MsgBox(r.reason, mode == 0 && request.chosenFlow <= 0 ? ui::vbExclamation : ui::vbInformation);
        return false;
    }
    QString text = report.Summary();
    if (!report.reasons.isEmpty())
        text += QStringLiteral("\r\n") + report.reasons.join(QStringLiteral("\r\n"));
    ui::MsgBox(text, ui::vbInformation);
    return true;
}

// ---- main grid events -----------------------------------------------------------

void dlgCustomer::grdPage_BeforeEdit(int row, int col, bool& cancel)
{
    // An approval cell is open unless its row is locked, and a list without "@IsLock" counts as
    // unlocked. All other columns start out refused and must pass every test below.
    const QString key = grdPage->ColKey(col);
    if (key == QLatin1String("@AuthPass") || key == QLatin1String("@AuthNoPass") || key == QLatin1String("@AuthNote") ||
        key == QLatin1String("@AuthSubmit")) {
        const QString lock = Cell(grdPage, row, QStringLiteral("@IsLock"));
        cancel = !lock.isEmpty() && CellTrue(lock);
        return;
    }
    // A date of a record may be changed in the list (the date editor over
    // the cell) by an operator with the change right, in a list that is
    // neither a picker, nor view-only, nor under approval.
    cancel = true;
    // The column and table names are tested because CommitDatePick puts both into the text of its
    // SQL statement. The batch row and rows without a positive ID are refused, since there is no
    // record to write to.
    if (grdPage->ColDataType(col) != grid::dtDate || mfrmParent || mlngBrowState == 1 || mlngAuthState != 0 ||
        !IsBrowseName(key) || !IsBrowseName(mstrTableName) || row < grdPage->FixedRows() ||
        (mbBatchRow && row == grdPage->FixedRows()) || rt::Val(Cell(grdPage, row, QStringLiteral("ID"))) <= 0)
        return;
    // A denied right is itself the answer, so the result goes straight into cancel. Number 1133
    // stands in when the list has no message number of its own.
    cancel = IsOperDenied(mlngMsgID != 0 ? mlngMsgID : 1133, 3);
}

// ---- the date editor over a cell ----------------------------------------------------

void dlgCustomer::grdPage_StartEdit(int row, int col, bool& cancel)
{
    if (grdPage->ColDataType(col) != grid::dtDate)
        return;
    // The form's own editor takes the cell instead of the grid's.
    cancel = true;
    ShowDatePick(row, col);
}

// The editor counts as open only while both indexes are set. Saving and cancelling put them back
// to -1 first, which makes a second call of either harmless.
bool dlgCustomer::DatePickShown() const { return dtPick && mlngPickRow >= 0 && mlngPickCol >= 0; }

void dlgCustomer::ShowDatePick(int row, int col)
{
    // One editor is made at first use and then moved from cell to cell. As a child of the viewport
    // it is deleted together with it, and the event filter brings its keys and loss of focus to
    // this form.
    if (!dtPick) {
        dtPick = new QDateEdit(grdPageView->viewport());
        dtPick->setObjectName(QStringLiteral("dtPick"));
        dtPick->setCalendarPopup(true);
        dtPick->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        dtPick->installEventFilter(this);
        dtPick->hide();
    }
    mlngPickRow = row;
    mlngPickCol = col;
    // The old text is kept for three uses: to put the cell back on cancel, to put it back when
    // saving fails, and to see whether the date changed at all.
    mstrPickText = grdPage->TextMatrix(row, col);
    // A cell whose text is no date opens on today. Confirming it at once does save today's date,
    // because CommitDatePick finds no old date to compare with.
    dtPick->setDate(rt::IsDate(mstrPickText) ? rt::CDate(mstrPickText).date() : QDate::currentDate());
    dtPick->setGeometry(grdPageView->CellRect(row, col).adjusted(0, 0, -1, -1));
    dtPick->show();
    dtPick->setFocus(Qt::OtherFocusReason);
    dtPick->setCurrentSection(QDateTimeEdit::DaySection);
}

void dlgCustomer::CancelDatePick()
{
    if (!DatePickShown())
        return;
    const int row = mlngPickRow, col = mlngPickCol;
    // The indexes are cleared before the editor is hidden. Hiding takes its focus away, and
    // eventFilter would otherwise treat that as a wish to save the date being dropped.
    mlngPickRow = mlngPickCol = -1;
    dtPick->hide();
    // The list may have become shorter since the editor opened, so the cell must still exist
    // before it is written.
    if (row < grdPage->Rows() && col < grdPage->Cols())
        grdPage->SetTextMatrix(row, col, mstrPickText);
    grdPageView->setFocus(Qt::OtherFocusReason);
}

bool dlgCustomer::CommitDatePick()
{
    // True means there is nothing left to save: no editor was open, the date was unchanged, or it
    // was written. False means that the date was not stored.
    if (!DatePickShown())
        return true;
    const int row = mlngPickRow, col = mlngPickCol;
    // Hidden first: the loss of its focus comes back here.
    mlngPickRow = mlngPickCol = -1;
    const QDate date = dtPick->date();
    dtPick->hide();
    grdPageView->setFocus(Qt::OtherFocusReason);
    if (row >= grdPage->Rows() || col >= grdPage->Cols())
        return false;
    const QString old = mstrPickText;
    // Only the day is compared. If the cell holds 2024-03-05 14:30 and the same day is confirmed,
    // nothing is written and the time stays. Another day is stored with the time 00:00.
    if (rt::IsDate(old) && rt::CDate(old).date() == date)
        return true;
    const QString key = grdPage->ColKey(col);
    const long id = long(rt::Val(Cell(grdPage, row, QStringLiteral("ID"))));
    db::Connection* c = Db();
    QString why;
    // Each test runs only if those before it passed, and the update itself is one link of the
    // chain. The names cannot be bound as parameters and are checked first, while the date and ID
    // are bound. An update that succeeds but touches no row means the record is gone. Whatever
    // fails leaves its reason in why.
    if (!c)
        why = QStringLiteral("没有打开的账套");
    else if (!IsBrowseName(key) || !IsBrowseName(mstrTableName) || id <= 0)
        why = QStringLiteral("该列不能修改");
    else if (!c->Execute(QStringLiteral("Update ") + mstrTableName + QStringLiteral(" Set ") + key + QStringLiteral("=? Where ID=?"),
                         {QDateTime(date, QTime(0, 0)), qlonglong(id)}, 600))
        why = c->LastError();
    else if (c->RowsAffected() < 1)
        why = QStringLiteral("该记录已不存在");
    if (!why.isEmpty()) {
        grdPage->SetTextMatrix(row, col, old);
        WriteErrorLog(QStringLiteral("dlgCustomer"), QStringLiteral("dtPick"), key, why);
        ui::MsgBox(QStringLiteral("日期没有保存：") + why, ui::vbExclamation);
        return false;
    }
    grdPage->SetTextMatrix(row, col, date.toString(QStringLiteral("yyyy-MM-dd")));
    // An already open record set of the current record would still hold the old date, so it is
    // read again. For another record, or with none open, there is nothing to refresh.
    if (mAdoRs && id == mlngCurID)
        mAdoRs = OpenRsByID(int(id), c, mstrTableName);
    return true;
}

bool dlgCustomer::eventFilter(QObject* watched, QEvent* event)
{
    // Enter and Escape are used up here and do not reach the date editor; other keys go on to it.
    // Leaving the editor by a click elsewhere saves the date, so Escape is the way to drop it.
    if (dtPick && watched == dtPick && DatePickShown()) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                CommitDatePick();
                return true;
            }
            if (key == Qt::Key_Escape) {
                CancelDatePick();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The calendar of the editor takes the focus for a while.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                CommitDatePick();
        }
    }
    return forms::Form::eventFilter(watched, event);
}

void dlgCustomer::grdPage_AfterEdit(int row, int col)
{
    const QString key = grdPage->ColKey(col);
    const QString lower = key.toLower();
    if (lower == QLatin1String("@authpass") || lower == QLatin1String("@authnopass") ||
        lower == QLatin1String("@authsubmit")) {
        // A tick changes only the grid. The records change later, when SaveBatchAuth sends the
        // ticked rows.
        GridAuthSel(grdPage, key, mlngAuthState, row);
        return;
    }
    // Columns whose key starts with "@" belong to the list and not to the table, so nothing is
    // written for them.
    if (lower == QLatin1String("@authnote") || lower.startsWith(u'@'))
        return;
    // A business cell that ended an edit without the start rule: written
    // back bound, its column a plain name of the table.
    const long id = long(rt::Val(Cell(grdPage, row, QStringLiteral("ID"))));
    db::Connection* c = Db();
    if (!c || id <= 0 || key.isEmpty() || mstrTableName.isEmpty())
        return;
    // Table and column names go into the statement as text, so each must be a single plain
    // identifier. "OrderNo" passes, while "a.OrderNo" or a name with a blank does not.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(key).hasMatch() || !plain.match(mstrTableName).hasMatch())
        return;
    if (!c->Execute(QStringLiteral("Update ") + mstrTableName + QStringLiteral(" Set ") + key +
                        QStringLiteral("=? Where ID=?"),
                    {grdPage->TextMatrix(row, col), qlonglong(id)}, 600))
        WriteErrorLog(QStringLiteral("dlgCustomer"), QStringLiteral("grdPage_AfterEdit"), {}, c->LastError());
}

void dlgCustomer::grdPage_DblClick()
{
    // The order of the tests matters: a picker hands its row back whatever the other states of the
    // list are.
    if (mfrmParent) {
        ProcSelect(0);
        return;
    }
    // A view-only list reacts to a double click only for admin on grid type 5114. The later branch
    // for mlngBrowState 1 is reached in that case alone.
    if (mlngBrowState == 1 &&
        !(LoginUser().UserName.toLower() == QLatin1String("admin") && mlngGridType == 5114))
        return;
    // In a batch list a double click on a tick or lock column is taken as work on the ticks, so it
    // opens no record. The column under the mouse decides, not the current one.
    if (mlngAuthBatch == 1) {
        const int col = grdPage->MouseCol();
        if (col < 0)
            return;
        const QString key = grdPage->ColKey(col);
        if (key == QLatin1String("@AuthPass") || key == QLatin1String("@AuthNoPass") ||
            key == QLatin1String("@AuthSubmit") || key == QLatin1String("@IsLock"))
            return;
    }
    const int row = grdPage->Row();
    if (row < grdPage->FixedRows() || row >= grdPage->Rows())
        return;
    // The batch row of the approval ticks stands for no record.
    if (mbBatchRow && row == grdPage->FixedRows())
        return;
    // The defaults go into the members and so outlast this call. Elsewhere in this code a message
    // number of 0 is replaced by the same 1133.
    if (mlngMsgID == 0)
        mlngMsgID = 1133;
    if (mCurGroupIndex == -1)
        mCurGroupIndex = 0;
    // The list of records waiting for the operator opens them with operation 5, any other list
    // with operation 3.
    const int oper = mlngAuthState == 1 ? 5 : 3;
    const long recordID = long(rt::Val(Cell(grdPage, row, QStringLiteral("ID"))));
    // The input form rewrites the row it opened from; the row is shown again after a save.
    const auto editHere = [&] {
        RecordEditCall call = InputCallOf(oper, mlngMsgID);
        call.RecordID = recordID;
        if (::ObjectAddEdit(call) == inputSaved)
            ShowCurrentRecord();
    };
    // With the navigation pane shown, the method ends here: bills open in the bill form and other
    // records in the input form. The approval branches below are for lists without that pane.
    if (mbShowNav) {
        if (mstrDefTable == QLatin1String("OrderList")) {
            OpenOrderDlg(oper, mlngOrderType, grdPage);
            return;
        }
        editHere();
        return;
    }
    // A record set that is already open is kept. Only when there is none is the clicked record
    // opened.
    if (!mAdoRs && Db())
        mAdoRs = OpenRsByID(int(recordID), Db(), mstrTableName);
    if (mlngAuthStateZH == 1) {
        ProcAuthZH(5);
        return;
    }
    if (mlngBrowState == 1) {
        ProcAuthZH(1);
        return;
    }
    editHere();
    // The waiting list is loaded again whether or not the form saved, since the form's result is
    // not passed out of editHere.
    if (mlngAuthState == 1)
        LoadList({}, 0);
}

void dlgCustomer::grdPage_KeyDown(int& keyCode, int shift)
{
    GridKeyPressEdit(grdPage, keyCode, shift);
    grdPage_KeyDownEx(grdPage, keyCode, shift);
}

void dlgCustomer::grdPage_KeyDownEx(grid::GridModel* g, int& keyCode, int shift)
{
    (void)g;
    // Enter in a picker hands the current row back, as a double click does.
    if (keyCode == 13 && mfrmParent) {
        // The key is set to 0 before the hand-back, because ProcSelect may unload this form.
        keyCode = 0;
        ProcSelect(0);
        return;
    }
    // Rows are not appended by key in a picker, a view-only list or the list of records waiting
    // for approval.
    if (mfrmParent || mlngBrowState == 1 || mlngAuthState == 1)
        return;
    // Insert alone or with Ctrl, and Down on the last row where the setting
    // asks for it, append a row.
    const bool insert = keyCode == 45 && (shift == 0 || (shift & 2) != 0);
    // Down needs at least one record row, so in an empty list only Insert appends. The Insert test
    // above checks the Ctrl bit: shift values 2 and 3 pass, while 1, Shift alone, does not.
    const bool down = keyCode == 40 && shift == 0 && grdPage->Row() == grdPage->Rows() - 1 &&
                      grdPage->Rows() > grdPage->FixedRows() && SysSetting().KeyDownAppend != 0;
    if (insert || down) {
        keyCode = 0;
        ObjectAddDel(2);
    }
}

void dlgCustomer::ObjectAddDel(int oper)
{
    (void)oper;
    db::Connection* c = Db();
    if (!c)
        return;
    if (IsOperDeniedMsg(mlngMsgID != 0 ? mlngMsgID : 1133, 2))
        return;
    // The row is written first; the list follows only a row the table took.
    long id = 0;
    if (const Result r = AppendBrowseRow(*c, mstrTableName, mCurGroupIndex, &id); !r) {
        WriteErrorLog(this, QStringLiteral("ObjectAddDel"), mstrTableName, r.reason);
        ui::MsgBox(QStringLiteral("增加记录失败：") + r.reason, ui::vbExclamation);
        return;
    }
    const int fixed = grdPage->FixedRows();
    // The new row goes below the current one, or to the end if no record row is current or the
    // list is empty. With one fixed row and six rows in all, a current row 3 gives 4 and a current
    // row 0 gives 6.
    int p = grdPage->Row() < fixed || grdPage->Rows() == fixed ? grdPage->Rows() : grdPage->Row() + 1;
    if (p < fixed)
        p = fixed;
    grdPage->AddItem(QString(), p);
    grdPage->SetTextMatrix(p, 0, QString::number(p));
    if (const int col = ColOf(grdPage, QStringLiteral("ID")); col >= 0)
        grdPage->SetTextMatrix(p, col, QString::number(id));
    // The row is filled by hand instead of being read back, and the new ID is shown as its code
    // too.
    if (const int col = ColOf(grdPage, QStringLiteral("Code")); col >= 0)
        grdPage->SetTextMatrix(p, col, QString::number(id));
    // No chosen group (-1) is shown as 0. The group name is filled in below only if the node
    // selected in the tree is this very group, so that name and number cannot disagree.
    if (const int col = ColOf(grdPage, QStringLiteral("GroupID")); col >= 0)
        grdPage->SetTextMatrix(p, col, QString::number(mCurGroupIndex < 0 ? 0 : mCurGroupIndex));
    // The group's name where the list shows it.
    if (const tree::Node node = treeGroup->SelectedItem(); !node.IsNothing() && mCurGroupIndex > 0 &&
                                                           NodeKeyID(node.Key()) == mCurGroupIndex)
        for (const char* key : {"GroupName", "ObjName"})
            if (const int col = ColOf(grdPage, QLatin1String(key)); col >= 0)
                grdPage->SetTextMatrix(p, col, node.Text());
    grdPage->SetRowData(p, qlonglong(id));
    // The new row alone is selected.
    for (int r : grdPage->SelectedRowList())
        grdPage->SetIsSelected(r, false);
    // Column 1 is selected, or column 0 in a list that has only one column.
    grdPage->Select(p, std::min(1, grdPage->Cols() - 1));
    grdPage->SetIsSelected(p, true);
    // The row must be made current before ShowCurrentRecord, which takes the ID from the current
    // row of the grid.
    grdPage->SetRow(p);
    mlngCurID = id;
    ShowCurrentRecord();
    // A row put in the middle shifts the order of those below it, so the numbering covers the
    // whole list from the first record row to the last.
    int from = fixed, to = grdPage->Rows() - 1;
    QString table = mstrTableName;
    if (ColOf(grdPage, QStringLiteral("OrderNo")) >= 0)
        if (const Result r = RefreshOrderNo(grdPage, from, to, true, c, table); !r)
            WriteErrorLog(this, QStringLiteral("ObjectAddDel"), mstrTableName, r.reason);
}

void dlgCustomer::grdPage_KeyUp(int& keyCode, int shift)
{
    (void)shift;
    // In a picker Enter was already used on key down to hand the row back, so its release is
    // passed over.
    if (keyCode == 13 && !mfrmParent)
        GridKeyEnter(grdPage, m_keyEnter);
}

void dlgCustomer::grdPage_AfterUserResize(int row, int col)
{
    (void)row;
    // The sum grid has the same columns at the same indexes, and its widths must follow for the
    // totals to stay under their figures. Column 0 is left out.
    if (col >= 1 && col < grdSum->Cols())
        grdSum->SetColWidth(col, grdPage->ColWidth(col));
}

void dlgCustomer::grdPage_StartDrag(QMimeData* data, int& allowedEffects)
{
    (void)data;
    allowedEffects = 2;
}

void dlgCustomer::grdPage_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol)
{
    (void)oldCol;
    (void)newCol;
    // Moving sideways within a row keeps the same record, so the detail is not loaded again.
    if (newRow <= 0 || newRow >= grdPage->Rows() || oldRow == newRow)
        return;
    ShowCurrentRecord();
}

// The current row's record: its identifier and the detail pane (which
// opens the record again).
void dlgCustomer::ShowCurrentRecord()
{
    const int row = grdPage->Row();
    if (row < grdPage->FixedRows() || row >= grdPage->Rows())
        return;
    // A row without an ID, such as the batch row, gives 0 here. No detail is loaded then, but
    // UpdateUI still runs so that the form follows the row.
    mlngCurID = long(rt::Val(Cell(grdPage, row, QStringLiteral("ID"))));
    if (mlngCurID > 0)
        LoadProp(mcurPropPage, mlngCurID, true);
    UpdateUI();
}

void dlgCustomer::grdPage_MouseDown(int button, int shift, double x, double y)
{
    (void)shift;
    (void)x;
    (void)y;
    // The row-number column flips the marks of the selected rows.
    if (button == 1 && grdPage->MouseCol() == 0 && grdPage->MouseRow() >= grdPage->FixedRows() && Db())
        GridMarkSelRows(grdPage, Db(), mstrTableName);
}

// ---- picker hand-back -----------------------------------------------------------

void dlgCustomer::ProcSelect(int mode)
{
    if (!mfrmParent)
        return;
    if (mode == 1) {
        // The group chosen in the tree goes to the record input form that
        // opened the picker (its group field); the picker stays open.
        RecordInputForm* input = InputFormOf(mfrmParent.data());
        const tree::Node node = treeGroup->SelectedItem();
        if (!input || node.IsNothing())
            return;
        input->SetSelGroup(NodeKeyID(node.Key()), node.Text(), treeGroup->Tag().toString());
        return;
    }
    const int row = grdPage->Row();
    if (row < grdPage->FixedRows() || row >= grdPage->Rows())
        return;
    // There may be no host. Nothing is written to a form then, but the rows still leave the list
    // and Picked still carries their count.
    ControlHost* host = HostOf(mfrmParent.data());
    // Technicians (262) and rooms (264) are handed over singly, from the current row, and the row
    // stays in the list. A technician must be idle ("闲") and a room must have state 0. Only a
    // technician brings an order number along.
    if (mlngSoftID == 262 || mlngSoftID == 264) {
        if (mlngSoftID == 262 && Cell(grdPage, row, QStringLiteral("JSState")) != QStringLiteral("闲")) {
            ui::MsgBox(QStringLiteral("只有处于闲状态的技师才能够上钟！"), ui::vbExclamation);
            return;
        }
        if (mlngSoftID == 264 && rt::Val(Cell(grdPage, row, QStringLiteral("State"))) != 0) {
            ui::MsgBox(QStringLiteral("该房间已经处于占用状态，非可供状态，不能选用！"), ui::vbExclamation);
            return;
        }
        // The technician or room goes back to the form's header field.
        if (host)
            host->InsertMtlEx(Cell(grdPage, row, QStringLiteral("Code")), Cell(grdPage, row, QStringLiteral("Name")),
                              mlngSoftID == 262 ? Cell(grdPage, row, QStringLiteral("OrderNo")) : QString());
        emit Picked(1);
        // With mlngMulInsert at 0 the picker closes after one hand-back. IsLoaded is asked because
        // a receiver of Picked may already have closed the form.
        if (mlngMulInsert == 0 && IsLoaded())
            Unload();
        return;
    }
    QList<int> rows;
    // The selection is copied into a list of its own, as the grid changes further down. With no
    // row selected, the current row is handed over.
    for (int r : grdPage->SelectedRowList())
        rows << r;
    if (rows.isEmpty())
        rows << row;
    int handed = 0;
    for (int r : rows) {
        if (r < grdPage->FixedRows() || r >= grdPage->Rows())
            continue;
        if (host)
            host->SetControlText(Cell(grdPage, r, QStringLiteral("Code")), Cell(grdPage, r, QStringLiteral("Name")),
                                 int(rt::Val(Cell(grdPage, r, QStringLiteral("ID")))));
        ++handed;
    }
    // Rows are removed only after all have been handed over, and from the bottom up so that the
    // remaining indexes stay right. For rows 2 and 5, row 5 goes first; the other way round, 5
    // would by then point at the former row 6.
    std::sort(rows.begin(), rows.end());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it >= grdPage->FixedRows() && *it < grdPage->Rows())
            grdPage->RemoveItem(*it);
    emit Picked(handed);
    if (mlngMulInsert == 0 && IsLoaded())
        Unload();
}

void dlgCustomer::ProcAuthZH(int eOper)
{
    const int row = grdPage->Row();
    if (row < grdPage->FixedRows() || row >= grdPage->Rows())
        return;
    // A row here points at a record of another table: DBID is the grid type that names the table
    // and ObjID is the record in it.
    const long objID = long(rt::Val(Cell(grdPage, row, QStringLiteral("ObjID"))));
    const long dbID = long(rt::Val(Cell(grdPage, row, QStringLiteral("DBID"))));
    ObjectAddEditArgs args;
    args.Oper = eOper;
    args.ParentValue = -1;
    args.GridType = dbID;
    args.RecordID = objID;
    // The table name and group are looked up by grid type in the system database. If that is not
    // open or has no such type, both stay empty and the call goes on without them.
    if (db::Connection* sys = gDbSys()) {
        if (db::RecordsetPtr rs =
                sys->OpenRecordset(QStringLiteral("Select tblName, TableGroup From DBTblList Where GridType=?"), {qlonglong(dbID)});
            rs && !rs->Eof()) {
            args.TableName = rs->Value(0).toString();
            args.TableGroup = rs->Value(1).toString();
        }
    }
    // Bills have a form of their own that works from the grid, so the arguments gathered above are
    // not used for them.
    if (mstrDefTable == QLatin1String("OrderList")) {
        OpenOrderDlg(eOper, mlngOrderType, grdPage);
        return;
    }
    Openers().ObjectAddEdit(args);
}

// The card's stored password alone decides which rule applies. A card that has its own does not
// accept the operator's.
bool MemberPwdMatches(const QString& typed, const QString& cardPwd, const QString& operatorPwd)
{
    // A card without a password of its own takes the operator's; a card's
    // own is kept as a salted hash only.
    return cardPwd.isEmpty() ? typed == operatorPwd : CardPinMatches(cardPwd, typed);
}

bool dlgCustomer::IsValidMemPwd()
{
    // Only the list with mlngSoftID 3 has cards to check. False covers a check that could not be
    // made as well as a wrong password.
    if (mlngSoftID != 3 || mlngCurID <= 0 || !Db())
        return false;
    // The card is read from the table again, not taken from the grid or mAdoRs, so the password
    // compared is the one stored now.
    db::RecordsetPtr rs = OpenRsByID(int(mlngCurID), Db(), mstrTableName);
    if (!rs || rs->Eof())
        return false;
    // A missing field and a null both read as empty. For "pwd" this means that such a card falls
    // back on the operator's password.
    const auto text = [&](const char* field) {
        const QString f = QString::fromLatin1(field);
        return rs->HasField(f) && !rs->Value(f).isNull() ? rs->Value(f).toString() : QString();
    };
    bool ok = false;
    const QString typed = ui::Ui().InputBox(QStringLiteral("会员卡号:") + text("Code") + QStringLiteral("  会员姓名：") +
                                                text("Name") + QStringLiteral("\r\n\r\n注意密码为空则默认是当前登陆操作员的密码"),
                                            {}, {}, &ok);
    // The flag tells a cancelled box from an empty entry. Cancelling ends the check without an
    // error message.
    if (!ok)
        return false;
    if (MemberPwdMatches(typed, text("pwd"), LoginUser().UserPwd))
        return true;
    // Each call allows one attempt; another try needs a new call.
    ui::MsgBox(QStringLiteral("密码错误，请重新输入！"), ui::vbExclamation);
    return false;
}

// ---- hand-ins -------------------------------------------------------------------

void dlgCustomer::SetControlText(const QString& sCode, const QString& sText, int lID)
{
    (void)sCode;
    (void)lID;
    // The code and ID handed in are ignored. What happens depends on mstrCurCtrlKey, which must
    // name the field before the call; a name not listed here does nothing.
    const QString field = mstrCurCtrlKey.toLower();
    if (field == QLatin1String("htcode") || field == QLatin1String("projname")) {
        // The list narrows to the equipment issued to the project named.
        db::Connection* c = Db();
        if (!c)
            return;
        QString text;
        if (const Result r = GetProjOutEquipIDs(*c, sText, text); !r) {
            WriteErrorLog(this, QStringLiteral("SetControlText"), sText, r.reason);
            ui::MsgBox(QStringLiteral("读取工程的出库设备失败：") + r.reason, ui::vbExclamation);
            return;
        }
        // Empty parts and parts that give no positive number are dropped: "12,,x,7" yields 12 and
        // 7.
        QList<long> ids;
        for (const QString& part : text.split(u',', Qt::SkipEmptyParts))
            if (const long id = long(rt::Val(part)); id > 0)
                ids << id;
        // Changed only after the project was read, so a failed read leaves both the list and its
        // caption as they were.
        mstrNavText = sText;
        lblNav->SetCaption(mstrNavText);
        LoadList(BrowseCondition::InIds(BrowseField(QStringLiteral("ID"), ListAlias()), ids), 0);
    } else if (field == QLatin1String("department")) {
        if (mCtrlItems)
            if (ControlItem* item = mCtrlItems->GetItem(QStringLiteral("department")))
                item->SetText(sText);
    }
}

void dlgCustomer::LoadOrderToGridByRow(const clsOrderPtr& order, long operType)
{
    try {
        if (!order)
            return;
        grid::GridModel* g = grdProp;
        // A bill added through the bill form (its operation 2, or a bill
        // whose code the detail rows do not show yet) gets a row of its own;
        // a changed one is written over its row.
        int row = -1;
        // Without a "Code" column nothing is searched and row stays -1; if several rows carry the
        // code, the last one is taken. A bill found in row 3 overwrites that row, unless operation
        // 2 asks for a new one.
        const int codeCol = ColOf(g, QStringLiteral("Code"));
        for (int r = g->FixedRows(); codeCol >= 0 && r < g->Rows(); ++r)
            if (!order->Code.isEmpty() && g->TextMatrix(r, codeCol) == order->Code)
                row = r;
        const bool added = operType == 2 || order->OperType == 2 || (row < 0 && codeCol >= 0);
        if (added)
            row = GridInsertRow(g, false);
        else if (row < 0)
            row = g->Row();
        clsOrderPtr bill = order;
        if (row >= g->FixedRows() && row < g->Rows()) {
            // The stored bill is read into a copy, so the caller's order keeps its values even if
            // reading fails.
            clsOrder stored = *order;
            bool found = false;
            if (db::Connection* c = Db(); c && !stored.Code.isEmpty())
                if (const Result r = GetOrderInfo(*c, stored, order->OrderType(), found); !r)
                    WriteErrorLog(this, QStringLiteral("LoadOrderToGridByRow"), order->Code, r.reason);
            // The bill's header row, where the bill form stored it.
            const QString table = GetOrderTableName(order->OrderType());
            // The table name becomes part of the statement and is checked first, while code and
            // type are bound. Both are needed to find the header row.
            if (found && Db() && IsBrowseName(table))
                if (db::RecordsetPtr rs = Db()->OpenRecordset(QStringLiteral("Select * From ") + table +
                                                                  QStringLiteral(" Where Code=? And OrderType=?"),
                                                              {stored.Code, qlonglong(order->OrderType())});
                    rs && !rs->Eof())
                    RefreshGridRowByRs(g, rs.get(), row);
            // The party's totals from the bill as stored.
            if (found)
                bill = std::make_shared<clsOrder>(stored);
        }
        // Both calls run even if no detail row was written. If the stored bill was not found, the
        // totals are worked out from the order as it was handed in.
        RollUpDetail(QStringLiteral("jxc_iock"));
        RefreshCurRow(QStringLiteral("jxc_iock"), bill);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("LoadOrderToGridByRow"));
    }
}

void dlgCustomer::RefreshCurRow(const QString& table, const clsOrderPtr& order)
{
    (void)table;
    db::Connection* c = Db();
    if (!c || mlngCurID <= 0)
        return;
    // Only a bill change in jxc_iock updates the party's totals. A failed update is logged and the
    // list row is still refreshed below.
    if (order && table.toLower() == QLatin1String("jxc_iock"))
        rt::PassOver([&] {
            if (const Result r = UpdateCrmInfoByOrder(*c, *order); !r)
                WriteErrorLog(this, QStringLiteral("RefreshCurRow"), order->Code, r.reason);
        });
    // Read after the update above, so that the new totals are in the record set when the row is
    // written.
    mAdoRs = OpenRsByID(int(mlngCurID), c, mstrTableName);
    // The current row may by now be another record. Its ID must equal mlngCurID, or the values
    // would land in the wrong row.
    const int row = grdPage->Row();
    if (mAdoRs && !mAdoRs->Eof() && row >= grdPage->FixedRows() && row < grdPage->Rows() &&
        long(rt::Val(Cell(grdPage, row, QStringLiteral("ID")))) == mlngCurID)
        RefreshGridRowByRs(grdPage, mAdoRs.get(), row);
}

void dlgCustomer::InsertMtl(const clsMtl& tMtl, bool bAddRow)
{
    (void)bAddRow;
    try {
        db::Connection* c = Db();
        if (!c || !mcurProp || mlngCurID <= 0)
            return;
        // The argument is constant and belongs to the caller, so a clone takes the changes made
        // below.
        clsMtlPtr goods = tMtl.Clone();
        goods->mOriginPrice = goods->SalePrice;
        // Each goods once per record.
        const int codeCol = ColOf(grdProp, QStringLiteral("CLCode"));
        // This looks only at the rows shown. If the column is missing the test is skipped, and
        // AddOwnerGoods still reports through added whether the table took the goods.
        for (int r = grdProp->FixedRows(); codeCol >= 0 && r < grdProp->Rows(); ++r)
            if (grdProp->TextMatrix(r, codeCol) == goods->Code)
                return;
        // The goods belong to the current record, whatever record the
        // picker's line came with.
        goods->CustomerID = int(mlngCurID);
        goods->ObjID = int(mlngCurID);
        bool added = false;
        long id = 0;
        if (const Result r = AddOwnerGoods(*c, mcurProp->TableName, mlngCurID, *goods, &added, &id); !r) {
            WriteErrorLog(this, QStringLiteral("InsertMtl"), goods->Code, r.reason);
            ui::MsgBox(QStringLiteral("货品没有加入：") + r.reason, ui::vbExclamation);
            return;
        }
        // No error, but nothing was added either, so the grid must not gain a row.
        if (!added)
            return;
        // The new ID is set before the grid row is written, so that the row is filled from goods
        // that already carry their stored number.
        goods->ID = int(id);
        const int row = GridInsertRow(grdProp, true);
        if (row >= grdProp->FixedRows())
            UpdateMtlToGrid(*grdProp, goods, row, false);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("InsertMtl"));
    }
}

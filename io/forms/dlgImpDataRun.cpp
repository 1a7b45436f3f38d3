// The import wizard's runs of master records, tree rows and detail rows:
// the request for the import engine, the operator's answers and the report
// of what came in and what was refused.
#include "io/forms/dlgImpData.h"
#include "platform/tree/TreeModel.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "grids/GridLoad.h"
#include "grids/GridOrder.h"
#include "io/ImportPayments.h"
#include "io/ImportRecords.h"
#include "platform/db/Connection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Feedback.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"

namespace {

// Refused rows listed in the closing message; the rest are counted.
constexpr int kListedRefusals = 30;

// Any result other than yes or no counts as a cancel, so a new button added to the box would
// cancel until it gets its own case.
ImpAnswer AskDuplicate(const ImpDuplicate& d)
{
    switch (ui::MsgBox(d.question, ui::vbYesNoCancel | ui::vbQuestion)) {
    case ui::vbYes: return ImpAnswer::Yes;
    case ui::vbNo: return ImpAnswer::No;
    default: return ImpAnswer::Cancel;
    }
}

// The main window's progress display while the run goes on.
class ShellProgress : public rt::Feedback {
protected:
    void Reported(int percent) override { ui::MainShell().ProgressValue(percent); }
};

// Builds the closing text of a run that succeeded. With 8 inserted and 2 merged, the first line
// says 10 and the second says that 2 of these were merged. A message that came with the outcome
// replaces the first line only; the merged, renamed and refused parts still follow it.
QString Report(const ImpOutcome& o)
{
    QString text = o.message;
    if (text.isEmpty())
        text = QStringLiteral("已成功导入") + QString::number(o.inserted + o.merged) + QStringLiteral("记录！");
    if (o.merged > 0)
        text += QStringLiteral("\r其中合并") + QString::number(o.merged) + QStringLiteral("条记录。");
    if (!o.renamed.isEmpty()) {
        text += QStringLiteral("\r以下行编码或名称重复，已加上后缀：");
        int n = 0;
        // The counter is raised before the test, so 30 lines fit; the refused rows below share the
        // same cap.
        for (const ImpRenamed& r : o.renamed) {
            if (++n > kListedRefusals)
                break;
            text += QStringLiteral("\r第") + QString::number(r.sourceRow) + QStringLiteral("行 ") + r.code +
                    QStringLiteral(" → ") + r.newCode;
        }
    }
    // The heading gives the full count: with 45 refused rows it says 45, then 30 are listed and an
    // ellipsis line closes the list.
    if (!o.refused.isEmpty()) {
        text += QStringLiteral("\r以下") + QString::number(o.refused.size()) + QStringLiteral("行未能导入：");
        int n = 0;
        for (const ImpRefusal& r : o.refused) {
            if (++n > kListedRefusals) {
                text += QStringLiteral("\r……");
                break;
            }
            text += QStringLiteral("\r第") + QString::number(r.sourceRow) + QStringLiteral("行：") + r.reason;
        }
    }
    return text;
}

} // namespace

// The part of the request that both kinds of run share. The tree flag and the options that
// ImportRecords adds stay at their ImpRequest defaults in a payments run.
ImpRequest dlgImpData::BaseRequest() const
{
    ImpRequest req;
    req.table = mstrTable;
    req.groupTable = mstrTableGroup;
    req.gridType = int(mlngGridType);
    req.groupID = mlngGroupID;
    req.parentID = mlngParentID;
    req.options.checkCode = chkCheck->Value() == forms::CheckBox::vbChecked;
    req.options.checkName = chkCheckName->Value() == forms::CheckBox::vbChecked;
    return req;
}

// Turns the ticked boxes into options and checks that the columns they depend on are assigned
// before RunImport starts. An early return here imports nothing, shows no report and leaves
// mLastOutcome as the previous run set it.
void dlgImpData::ImportRecords()
{
    ImpRequest req = BaseRequest();
    req.tree = mbTree;
    const auto ticked = [](forms::CheckBox* b) { return b->Value() == forms::CheckBox::vbChecked; };
    req.options.codeAuto = ticked(chkCodeAuto);
    req.options.dftDate = ticked(chkDftDate);
    req.options.mergeByCode = ticked(chkImpCol);
    req.options.insertAfterRow = ticked(chkImpRowPos);
    req.options.autoGroup = ticked(chkAutoGroup);
    if (req.options.autoGroup && !ColumnKeyed(QStringLiteral("GroupName"))) {
        ui::MsgBox(QStringLiteral("还未设置分组列，请设置对应的分组，请使用GroupName对应的中文字段！") + QChar(13) +
                       QStringLiteral("当勾选了【自动匹配分组】选项时候，必须设置分组列,如果没有勾选，请取消【自动匹配分组】的勾选！"),
                   ui::vbInformation);
        return;
    }
    // A tree needs its Name column whichever boxes are ticked, unlike the group and code columns,
    // which matter only with their option.
    if (mbTree && !ColumnKeyed(QStringLiteral("Name"))) {
        ui::MsgBox(QStringLiteral("还未选定主标识列Name列，请在第一行下拉地方选择哪一列作为主标志列！"), ui::vbExclamation);
        return;
    }
    if (req.options.mergeByCode && !ColumnKeyed(QStringLiteral("Code"))) {
        ui::MsgBox(QStringLiteral("还未选定主标识列 Code列，请在第一行下拉地方选择哪一列作为主标志列！"), ui::vbExclamation);
        return;
    }
    const ImpOutcome o = RunImport(req, false);
    // The grid is reloaded before the report, so the new rows are in place when the closing
    // message appears. Tree runs and runs without new IDs leave the caller's grid as it was.
    if (o.result.ok && !mbTree && !o.newIDs.isEmpty())
        ReloadCallerGrid(o.newIDs, o.firstNewID, req.options.insertAfterRow);
    TellOutcome(o);
}

// Takes the same path as ImportRecords but asks for no particular column. The false passed on
// means that the new rows are not placed at the current row and the order numbers are not
// refreshed.
void dlgImpData::ImportPayments()
{
    ImpRequest req = BaseRequest();
    const ImpOutcome o = RunImport(req, true);
    if (o.result.ok && !o.newIDs.isEmpty())
        ReloadCallerGrid(o.newIDs, o.firstNewID, false);
    TellOutcome(o);
}

// Looks past the fixed columns and ignores case, so a column keyed "groupname" satisfies a search
// for "GroupName".
bool dlgImpData::ColumnKeyed(const QString& key) const
{
    for (int c = grdTbl->FixedCols(); c < grdTbl->Cols(); ++c)
        if (grdTbl->ColKey(c).compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Completes the request with callbacks from which the engine draws its rows, runs it, and turns a
// thrown exception into a failed outcome. The callers therefore get an outcome to report in either
// case.
ImpOutcome dlgImpData::RunImport(ImpRequest& req, bool payments)
{
    // Grid column 0 is left out, so the keys are shifted by one: the key of grid column 3 lands in
    // columnKeys[2].
    req.columnKeys.resize(grdTbl->Cols() - 1);
    for (int c = 1; c < grdTbl->Cols(); ++c)
        req.columnKeys[c - 1] = grdTbl->ColKey(c);
    // The feed holds a bare pointer to this string, and the sourceError callback below holds the
    // shared owner. The string thus lives as long as that callback does, and the feed must not be
    // used after it is gone.
    auto error = std::make_shared<QString>();
    RowFeed feed = MakeRowFeed(error.get());
    req.rows = [feed](ImpRow* row) {
        // A false from the feed ends the rows. It does not tell a normal end from a read error;
        // sourceError answers that from the shared string.
        SourceRow s;
        if (!feed(&s))
            return false;
        row->cells = std::move(s.cells);
        row->sourceRow = int(s.rowNo);
        return true;
    };
    req.sourceError = [error] {
        return error->isEmpty() ? Result::Ok() : Result::Fail(QStringLiteral("读取工作表时出错：") + *error);
    };
    // The count is set only when it is known: the grid's rows less two once the preview is
    // complete (102 rows give 100), or the number of selected rows. Otherwise rowCount keeps its
    // default.
    if (mbPreviewComplete || !optRang[0]->Value())
        req.rowCount = optRang[0]->Value() ? grdTbl->Rows() - 2 : qint64(grdTbl->SelectedRowList().size());
    req.askDuplicate = AskDuplicate;
    // This object lives on the stack, so req.feedback is valid only until RunImport returns.
    ShellProgress progress;
    req.feedback = &progress;
    ui::MainShell().ProgressOn(QStringLiteral("正在导入数据！"));
    SetMousePointer(11);
    ImpOutcome o;
    try {
        o = payments ? ProcImpProp(req) : ProcInsDataEx(req);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, payments ? QStringLiteral("ProcImpProp") : QStringLiteral("ProcInsDataEx"));
        o.result = Result::Fail(QString::fromUtf8(e.what()));
    }
    // Placed after the catch, so that a failed run also gives back the pointer and takes down the
    // progress display.
    SetMousePointer(0);
    ui::MainShell().ProgressOff();
    return o;
}

// Keeps the outcome before anything is shown, so canceled and failed runs are recorded too. A
// canceled run shows no message, as the operator ended it; refused rows turn the icon of a
// successful run into a warning.
void dlgImpData::TellOutcome(const ImpOutcome& o)
{
    mLastOutcome = o;
    if (o.canceled)
        return;
    if (!o.result.ok) {
        ui::MsgBox(QStringLiteral("导入失败，没有导入任何记录：") + o.result.reason, ui::vbExclamation);
        return;
    }
    ui::MsgBox(Report(o), o.refused.isEmpty() ? ui::vbInformation : ui::vbExclamation);
}

// Reads the new records back from the table and loads them into the grid the wizard was called
// from. Without a grid or new IDs it does nothing.
void dlgImpData::ReloadCallerGrid(const QVector<long>& ids, long firstID, bool atRow)
{
    if (!mGrid || ids.isEmpty())
        return;
    try {
        db::Connection* c = gDbAdo();
        if (!c)
            return;
        // The records this run added, in the order they were added.
        QStringList marks;
        QVariantList params;
        // The IDs are bound as parameters, and batches keep each statement's parameter list short:
        // 1200 IDs make three queries, of 500, 500 and 200.
        const int chunk = 500;
        for (int at = 0; at < ids.size(); at += chunk) {
            marks.clear();
            params.clear();
            for (int i = at; i < std::min<int>(ids.size(), at + chunk); ++i) {
                marks << QStringLiteral("?");
                params << qlonglong(ids[i]);
            }
            const QString in = marks.join(QLatin1Char(','));
            // With the group's name, as the list shows it beside the group.
            db::RecordsetPtr rs;
            // The join is made only when there is a group table and the grid has a GroupName
            // column to fill.
            if (!mstrTableGroup.isEmpty() && mlImpType != 2 && mGrid->ColIndex(QStringLiteral("GroupName")) >= 0)
                rs = c->OpenRecordset(QStringLiteral("Select t.*, g.Name As GroupName From ") + mstrTable +
                                          QStringLiteral(" t Left Join ") + mstrTableGroup +
                                          QStringLiteral(" g On g.ID = t.GroupID Where t.ID In (") + in +
                                          QStringLiteral(") Order By t.ID"),
                                      params);
            // Serves the plain case and also steps in when the joined query gave no recordset.
            if (!rs)
                rs = c->OpenRecordset(QStringLiteral("Select * From ") + mstrTable + QStringLiteral(" Where ID In (") + in +
                                          QStringLiteral(") Order By ID"),
                                      params);
            if (!rs)
                return;
            // A current row inside the fixed rows is no place to insert, so it counts as 0, the
            // same as a load without a position.
            const int insertAt = atRow && mGrid->Row() >= mGrid->FixedRows() ? mGrid->Row() : 0;
            LoadGridByRs(mGrid, rs.get(), false, 0, false, insertAt);
        }
        // Rows placed in the middle shift those after them, so the order numbers are redone over
        // the whole grid, once, after the last batch.
        if (atRow) {
            int from = mGrid->FixedRows(), to = mGrid->Rows() - 1;
            QString table = mstrTable;
            RefreshOrderNo(mGrid, from, to, true, c, table);
        }
        (void)firstID;
    } catch (const std::exception& e) {
        // The import itself is finished by now, so a failed reload is only logged and the caller
        // still goes on to report the outcome.
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ReloadCallerGrid"));
    }
}

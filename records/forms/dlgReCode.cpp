/*
 * Asks the operator how records are to be renumbered, runs the engine over the chosen grid rows
 * and brings the grid in line with the result. ObjectReCode drives it all: it shows dlgReCode
 * modally, goes on when mRet is 1, and reads the choices from the dialog's fields and controls
 * while the object still exists. Form_Load fills the controls from the stored settings and
 * cmdOk_Click stores them again, so a cancelled dialog changes no setting. The engine's list of
 * changes then feeds both the grid cells and the temporary old-code column of the export.
 */
#include "records/forms/dlgReCode.h"
#include "core/ErrorLog.h"
#include "core/Settings.h"
#include "core/ui/WinPos.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <cmath>

namespace {

// Serves as the form's name and as the prefix of its setting names: "PreCode" is kept under
// "dlgReCodePreCode".
const QString kForm = QStringLiteral("dlgReCode");
const QString kOldCodeKey = QStringLiteral("OldCode_1_1_1");

// A setting that can't be read falls back to dflt, so the dialog opens even without its stored
// choices.
QVariant stored(const QString& name, const QVariant& dflt)
{
    try {
        return GetRegSetting(kForm + name, dflt);
    } catch (...) {
        rt::Err().Clear();
        return dflt;
    }
}

// The default goes through the same text conversion as a stored value. The result has no range
// limit; callers that use it as an index must bound it.
int storedInt(const QString& name, int dflt)
{
    return int(rt::Val(stored(name, QString::number(dflt)).toString()));
}

// Errors are swallowed for each setting separately, so one failed write doesn't stop the ones
// after it or the OK that triggered them.
void store(const QString& name, const QVariant& value)
{
    try {
        SaveRegSetting(kForm + name, value);
    } catch (...) {
        rt::Err().Clear();
    }
}

} // namespace

dlgReCode::dlgReCode(QWidget* parent) : forms::Form(kForm, parent)
{
    SetCaption(QStringLiteral("重新编码"));
    Move(0, 0, 7800, 6900);

    lblTip = Create<forms::Label>(QStringLiteral("lblTip"));
    lblTip->SetCaption(QStringLiteral("重新编码后，编码将变得比较规范方便查找，强烈建议用户从其他数据源（Excel，Access等）"
                                      "导入数据后做一次重新编码工作"));
    lblTip->Move(180, 120, 7300, 500);

    Frame1 = Create<forms::Frame>(QStringLiteral("Frame1"));
    Frame1->SetCaption(QStringLiteral("编码规则"));
    Frame1->Move(180, 700, 7300, 1700);
    // Each rule's line: the option, then its boxes and the rest of its text.
    optReCodeType[0] = Create<forms::OptionButton>(QStringLiteral("optReCodeType"), Frame1, 0);
    optReCodeType[0]->SetCaption(QStringLiteral("&1.按前最加前缀"));
    optReCodeType[0]->Move(150, 300, 2000, 330);
    txtPreCode = Create<forms::TextBox>(QStringLiteral("txtPreCode"), Frame1);
    txtPreCode->Move(2200, 300, 1000, 300);
    auto* lblCodeLen = Create<forms::Label>(QStringLiteral("lblCodeLen"), Frame1);
    lblCodeLen->SetCaption(QStringLiteral("编码长度为"));
    lblCodeLen->Move(3350, 340, 1300, 300);
    txtCodeLen = Create<forms::TextBox>(QStringLiteral("txtCodeLen"), Frame1);
    txtCodeLen->Move(4650, 300, 700, 300);
    optReCodeType[1] = Create<forms::OptionButton>(QStringLiteral("optReCodeType"), Frame1, 1);
    optReCodeType[1]->SetCaption(QStringLiteral("&2.改变Code字段，Code=CodeEx"));
    optReCodeType[1]->Move(150, 750, 3500, 330);
    chkAddTpye[0] = Create<forms::CheckBox>(QStringLiteral("chkAddTpye"), Frame1, 0);
    chkAddTpye[0]->SetCaption(QStringLiteral("+"));
    chkAddTpye[0]->Move(3700, 765, 550, 300);
    auto* lblAdd0 = Create<forms::Label>(QStringLiteral("lblAddType0"), Frame1);
    lblAdd0->SetCaption(QStringLiteral("ID,针对商品资料编码"));
    lblAdd0->Move(4300, 790, 2800, 300);
    optReCodeType[2] = Create<forms::OptionButton>(QStringLiteral("optReCodeType"), Frame1, 2);
    optReCodeType[2]->SetCaption(QStringLiteral("&3.改变CodeEx字段，CodeEx=Code"));
    optReCodeType[2]->Move(150, 1200, 3500, 330);
    chkAddTpye[1] = Create<forms::CheckBox>(QStringLiteral("chkAddTpye"), Frame1, 1);
    chkAddTpye[1]->SetCaption(QStringLiteral("+"));
    chkAddTpye[1]->Move(3700, 1215, 550, 300);
    auto* lblAdd1 = Create<forms::Label>(QStringLiteral("lblAddType1"), Frame1);
    lblAdd1->SetCaption(QStringLiteral("ID,针对商品资料编码"));
    lblAdd1->Move(4300, 1240, 2800, 300);

    Frame2 = Create<forms::Frame>(QStringLiteral("Frame2"));
    Frame2->SetCaption(QStringLiteral("重编编码 字段"));
    Frame2->Move(180, 2500, 3550, 700);
    // The position in optType is the value of mlngType, which CodeField turns into the field name;
    // reordering the buttons would change the field that is re-coded. optRange and optReCodeType
    // are tied to mlngRange and the rule in the same way.
    optType[0] = Create<forms::OptionButton>(QStringLiteral("optType"), Frame2, 0);
    optType[0]->SetCaption(QStringLiteral("编码Code"));
    optType[0]->Move(150, 300, 1500, 300);
    optType[1] = Create<forms::OptionButton>(QStringLiteral("optType"), Frame2, 1);
    optType[1]->SetCaption(QStringLiteral("条码BarCode"));
    optType[1]->Move(1750, 300, 1700, 300);

    Frame3 = Create<forms::Frame>(QStringLiteral("Frame3"));
    Frame3->SetCaption(QStringLiteral("编码范围"));
    Frame3->Move(3930, 2500, 3550, 700);
    optRange[0] = Create<forms::OptionButton>(QStringLiteral("optRange"), Frame3, 0);
    optRange[0]->SetCaption(QStringLiteral("全部"));
    optRange[0]->Move(150, 300, 1300, 300);
    optRange[1] = Create<forms::OptionButton>(QStringLiteral("optRange"), Frame3, 1);
    optRange[1]->SetCaption(QStringLiteral("选定行"));
    optRange[1]->Move(1750, 300, 1300, 300);

    chkReCodeNull = Create<forms::CheckBox>(QStringLiteral("chkReCodeNull"));
    chkReCodeNull->SetCaption(QStringLiteral("只对空编码重新编码"));
    chkReCodeNull->Move(180, 3350, 3000, 300);
    chkStartNo = Create<forms::CheckBox>(QStringLiteral("chkStartNo"));
    chkStartNo->SetCaption(QStringLiteral("应用起始编号"));
    chkStartNo->Move(3930, 3350, 1800, 300);
    txtStartNo = Create<forms::TextBox>(QStringLiteral("txtStartNo"));
    txtStartNo->Move(5800, 3330, 1500, 300);
    chkReCodeGroup = Create<forms::CheckBox>(QStringLiteral("chkReCodeGroup"));
    chkReCodeGroup->SetCaption(QStringLiteral("重新编码自动加上所在分组编码作为前缀"));
    chkReCodeGroup->Move(180, 3800, 7000, 300);
    chkReCodeGroup->SetEnabled(false); // no rule uses the group code yet
    chkRecodeAutoExport = Create<forms::CheckBox>(QStringLiteral("chkRecodeAutoExport"));
    chkRecodeAutoExport->SetCaption(QStringLiteral("重新编码完毕后，自动导出编码对照表到Excel"));
    chkRecodeAutoExport->Move(180, 4250, 7000, 300);

    lblTip2 = Create<forms::Label>(QStringLiteral("lblTip2"));
    lblTip2->SetCaption(QStringLiteral("注意：对于商品资料编码，Code必须唯一，可以采用规则2或者3快速生成编码规则"));
    lblTip2->Move(180, 4750, 7300, 500);

    cmdOk = Create<forms::CommandButton>(QStringLiteral("cmdOk"));
    cmdOk->SetCaption(QStringLiteral("确定"));
    cmdOk->SetDefault(true);
    cmdOk->Move(4700, 5500, 1300, 420);
    cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->SetCaption(QStringLiteral("取消"));
    cmdCancel->SetCancel(true);
    cmdCancel->Move(6150, 5500, 1300, 420);

    connect(this, &forms::Form::LoadEvent, this, &dlgReCode::Form_Load);
    connect(this, &forms::Form::QueryUnload, this, &dlgReCode::Form_QueryUnload);
    connect(this, &forms::Form::UnloadEvent, this, &dlgReCode::Form_Unload);
    connect(cmdOk, &forms::Control::Click, this, &dlgReCode::cmdOk_Click);
    connect(cmdCancel, &forms::Control::Click, this, &dlgReCode::cmdCancel_Click);
    // Keeps mlngRange in step while the dialog is open; cmdOk_Click reads the buttons once more
    // before it closes.
    for (int i = 0; i < 2; ++i)
        connect(optRange[i], &forms::Control::Click, this, [this, i] {
            if (optRange[i]->Value())
                mlngRange = i;
        });
    connect(chkReCodeNull, &forms::Control::Click, this, [this] { mlngReCodeNull = chkReCodeNull->Value() == 1 ? 1 : 0; });
}

void dlgReCode::Form_Load()
{
    mRet = 2;
    // The bounded values index the button arrays below, so a stray setting must not get through: a
    // stored 7 becomes 1 here, a stored -3 becomes 0.
    mlngType = qBound(0, storedInt(QStringLiteral("optType"), 0), 1);
    mlngReCodeNull = storedInt(QStringLiteral("chkReCodeNull"), 0) == 1 ? 1 : 0;
    mlngReCodeType = qBound(0, storedInt(QStringLiteral("optReCodeType"), 0), 2);
    mlngRange = qBound(0, storedInt(QStringLiteral("optRange"), 0), 1);
    optType[mlngType]->SetValue(true);
    optRange[mlngRange]->SetValue(true);
    optReCodeType[mlngReCodeType]->SetValue(true);
    // The two "+" boxes start differently when nothing is stored: off for rule 1, on for rule 2.
    chkAddTpye[0]->SetValue(storedInt(QStringLiteral("AddType0"), 0) == 1 ? 1 : 0);
    chkAddTpye[1]->SetValue(storedInt(QStringLiteral("AddType1"), 1) == 1 ? 1 : 0);
    chkReCodeNull->SetValue(mlngReCodeNull);
    txtPreCode->SetText(stored(QStringLiteral("PreCode"), QStringLiteral("A")).toString());
    txtCodeLen->SetText(QString::number(storedInt(QStringLiteral("CodeLen"), 6)));
    // Starts unticked at each opening; SaveChoices doesn't store this box.
    chkReCodeGroup->SetValue(0);
    chkRecodeAutoExport->SetValue(storedInt(QStringLiteral("RecodeAutoExport"), 0) == 1 ? 1 : 0);
    mlchkStartNo = storedInt(QStringLiteral("chkStartNo"), 0) == 1 ? 1 : 0;
    chkStartNo->SetValue(mlchkStartNo);
    // Fifteen significant digits keep a long number readable: 1234567 stays as it is, where the
    // default of six would show 1.23457e+06.
    txtStartNo->SetText(QString::number(rt::Val(stored(QStringLiteral("mlngStartNo"), QString::number(mlngStartNo)).toString()), 'g', 15));
    try { LoadFormPos(this); } catch (...) { rt::Err().Clear(); }
}

// Other unload modes leave mRet as the button handlers set it, so the unload that OK starts still
// ends with 1.
void dlgReCode::Form_QueryUnload(int&, int unloadMode)
{
    // Closing through the frame is a cancel.
    if (unloadMode == forms::vbFormControlMenu)
        mRet = 2;
}

void dlgReCode::Form_Unload(int&)
{
    try { SaveFormPos(this); } catch (...) { rt::Err().Clear(); }
}

// Takes some values from the fields and others straight from the controls, so cmdOk_Click must
// refresh the fields before calling it.
void dlgReCode::SaveChoices()
{
    store(QStringLiteral("optType"), QString::number(mlngType));
    store(QStringLiteral("chkReCodeNull"), QString::number(mlngReCodeNull));
    store(QStringLiteral("optReCodeType"), QString::number(mlngReCodeType));
    store(QStringLiteral("optRange"), QString::number(mlngRange));
    store(QStringLiteral("AddType0"), QString::number(chkAddTpye[0]->Value()));
    store(QStringLiteral("AddType1"), QString::number(chkAddTpye[1]->Value()));
    store(QStringLiteral("PreCode"), txtPreCode->Text());
    store(QStringLiteral("CodeLen"), txtCodeLen->Text());
    store(QStringLiteral("RecodeAutoExport"), QString::number(chkRecodeAutoExport->Value()));
    store(QStringLiteral("chkStartNo"), QString::number(mlchkStartNo));
    store(QStringLiteral("mlngStartNo"), QString::number(mlngStartNo, 'g', 15));
}

void dlgReCode::cmdOk_Click()
{
    // A group without a chosen button keeps the value from Form_Load.
    for (int i = 0; i < 3; ++i)
        if (optReCodeType[i]->Value())
            mlngReCodeType = i;
    for (int i = 0; i < 2; ++i) {
        if (optType[i]->Value())
            mlngType = i;
        if (optRange[i]->Value())
            mlngRange = i;
    }
    mlngReCodeNull = chkReCodeNull->Value() == 1 ? 1 : 0;
    mlchkStartNo = chkStartNo->Value() == 1 ? 1 : 0;
    mlngStartNo = rt::Val(txtStartNo->Text());
    SaveChoices();
    // Set before Unload, because the modal Show returns to ObjectReCode once the form has closed
    // and mRet is tested there.
    mRet = 1;
    Unload();
}

void dlgReCode::cmdCancel_Click()
{
    mRet = 2;
    Unload();
}

// Reads text boxes and check boxes as well as fields, so it needs the dialog object alive, though
// not visible.
ReCodeOptions dlgReCode::Options() const
{
    ReCodeOptions o;
    o.rule = mlngReCodeType;
    o.prefix = txtPreCode->Text();
    // Rounds to the nearest whole number, halves away from zero: "6.5" gives a width of 7.
    o.width = int(std::lround(rt::Val(txtCodeLen->Text())));
    // Without the tick the typed start number is ignored and numbering begins at 1.
    o.startNo = mlchkStartNo == 1 ? qint64(std::llround(mlngStartNo)) : 1;
    o.onlyEmpty = mlngReCodeNull == 1;
    // Each "+" box counts for its own rule alone; under rule 0 appendId keeps the default of
    // ReCodeOptions.
    if (o.rule == 1)
        o.appendId = chkAddTpye[0]->Value() == 1;
    else if (o.rule == 2)
        o.appendId = chkAddTpye[1]->Value() == 1;
    return o;
}

bool dlgReCode::ExportWanted() const
{
    return chkRecodeAutoExport->Value() == 1;
}

bool ObjectReCode(grid::GridModel& grid, const QString& table, db::Connection& c, const QList<CodeUse>& uses,
                  const ReCodeExporter& exporter)
{
    dlgReCode dlg;
    dlg.Show(forms::vbModal, ui::MainShell().OwnerWindow());
    if (dlg.mRet != 1)
        return false;
    const int idCol = grid.ColIndex(QStringLiteral("ID"));
    // The engine addresses records by ID, so a grid without that column can't be re-coded.
    if (idCol < 0) {
        ui::MsgBox(QStringLiteral("列表没有ID列，无法重新编码！"), ui::vbExclamation);
        return false;
    }
    ReCodeOptions options = dlg.Options();
    options.uses = uses;

    // The rows in the order the grid lists them, with their IDs.
    QList<int> gridRows;
    if (dlg.mlngRange == 0) {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            gridRows << r;
    } else {
        // The selection may include header rows, which hold no record.
        for (int r : grid.SelectedRowList())
            if (r >= grid.FixedRows())
                gridRows << r;
    }
    QList<long> ids;
    // Maps an ID back to its grid rows. It is a multi-hash because several rows can show the same
    // record, and each of them must get the new value.
    QMultiHash<long, int> rowOf;
    for (int r : std::as_const(gridRows)) {
        const long id = long(rt::Val(grid.TextMatrix(r, idCol)));
        // Rows whose ID reads as 0 are left out of the run and of the later grid update.
        if (id == 0)
            continue;
        ids << id;
        rowOf.insert(id, r);
    }
    if (ids.isEmpty()) {
        ui::MsgBox(QStringLiteral("没有要重新编码的记录！"), ui::vbExclamation);
        return false;
    }

    ReCodeOutcome outcome;
    Result r;
    {
        // The inner block ends the busy state before a message box can appear.
        ui::BusyScope busy;
        r = ReCodeRecords(c, table, dlg.CodeField(), ids, options, &outcome);
    }
    // Returns before any cell is touched, so the grid goes on showing the old codes that the table
    // still holds.
    if (!r) {
        rt::Err().Clear();
        WriteErrorLog(QStringLiteral("mdlDoc"), QStringLiteral("ObjectReCode"), table, r.reason);
        ui::MsgBox(QStringLiteral("重新编码失败，编码未作任何修改：") + QStringLiteral("\n") + r.reason, ui::vbExclamation);
        return false;
    }

    // The grid shows what was written.
    for (const ReCodeChange& ch : std::as_const(outcome.changes)) {
        // Each change names its own field; one that the grid has no column for is skipped here,
        // though it is written in the table.
        const int col = grid.ColIndex(ch.field);
        if (col < 0)
            continue;
        // Entries with equal keys lie next to each other in a QMultiHash, so the walk starts at
        // the first one and stops at the first other key.
        for (auto it = rowOf.constFind(ch.id); it != rowOf.constEnd() && it.key() == ch.id; ++it)
            grid.SetTextMatrix(it.value(), col, ch.newValue);
    }

    if (dlg.ExportWanted() && exporter) {
        // The old codes beside the new ones, while the export writes them.
        const int codeCol = grid.ColIndex(QStringLiteral("Code"));
        // The old column count is the index of the column about to be appended.
        const int added = grid.Cols();
        grid.SetCols(added + 1);
        grid.SetColKey(added, kOldCodeKey);
        if (grid.FixedRows() > 0)
            grid.SetTextMatrix(0, added, QStringLiteral("旧编码"));
        // First every row gets its present code, then the loop below puts the former code over it
        // for the re-coded rows. A row changed from "B7" to "A001" holds "A001" after this pass
        // and "B7" after the next; the reverse order would lose the old codes.
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            if (codeCol >= 0)
                grid.SetTextMatrix(row, added, grid.TextMatrix(row, codeCol));
        for (const ReCodeChange& ch : std::as_const(outcome.changes))
            for (auto it = rowOf.constFind(ch.id); it != rowOf.constEnd() && it.key() == ch.id; ++it)
                grid.SetTextMatrix(it.value(), added, ch.oldCode);
        int at = added;
        if (codeCol >= 0) {
            // Moving the column to codeCol pushes "Code" one place to the right. With 8 columns
            // and "Code" at 2, the new column goes from 8 to 2 and "Code" to 3; at remembers the 2
            // for the way back.
            grid.SetColPosition(added, codeCol);
            at = codeCol;
        }
        exporter(grid);
        // The column returns to the end first, so that cutting the count by one removes it and not
        // a data column.
        grid.SetColPosition(at, grid.Cols() - 1);
        grid.SetCols(grid.Cols() - 1);
    }
    // A run that succeeds without changing a code gives false, just as a cancelled dialog does.
    return !outcome.changes.isEmpty();
}

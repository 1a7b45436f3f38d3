/*
 * Previews a sheet of a workbook, exchange database or CSV file, lets the operator match its
 * columns to target fields, and passes the rows on to the import. Init, InitEx or InitTree sets
 * the target and the field list; OpenImpFile then lists the sheets, and picking one runs FillTable
 * and AutoMatchCols. ProcImpData checks rows and match, then picks the import by mlImpType and
 * mbTree. In grdTbl, row 0 holds the captions that keys are derived from, row 1 is the match row,
 * data starts at row 2 and column 0 holds row numbers. The grid shows at most kPreviewRows data
 * rows; MakeRowFeed reads the remainder from the source again when the whole sheet is wanted.
 */
#include "io/forms/dlgImpData.h"
#include "controls/ComboList.h"
#include "controls/ControlHost.h"
#include "controls/forms/DlgToolBar.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/ui/WinPos.h"
#include "grids/GridSelect.h"
#include "io/SheetSource.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/tree/TreeModel.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Also the prefix of the check box settings, so changing it would lose the saved options.
const QString kFormName = QStringLiteral("dlgImpData");
// The list entry that takes a match away: KeyOfText turns it into an empty key. Init puts it at
// the head of the field list; InitEx and InitTree do not.
const QString kNone = QStringLiteral("无");
const QString kNoData = QStringLiteral("无数据内容可导入！      ");
const QString kNoSelection = QStringLiteral("请选定数据内容，再导入！      ");
const QString kNoMatch = QStringLiteral("请至少选定一列匹配，在第一行中下拉选择，再导入！      ");
// The info background of tool tips: the match row's colour.
constexpr qint64 kInfoBack = 0xE1FFFF;

// The option is the index of the chosen optDbType button. With none chosen it is -1, which gives
// Unknown and makes OpenImpFile stop.
io::SourceKind KindOf(int option, const QString& path)
{
    switch (option) {
    case 0: {
        // A workbook: read by what the file is, .xlsx or .xls.
        const io::SourceKind k = io::SourceKindOfFile(path);
        // The file's own kind decides between the two workbook readers; whatever is not recognised
        // as .xls is tried as .xlsx.
        return k == io::SourceKind::Xls ? io::SourceKind::Xls : io::SourceKind::Xlsx;
    }
    case 1: return io::SourceKind::ExchangeDb;
    case 2: return io::SourceKind::Csv;
    default: return io::SourceKind::Unknown;
    }
}

// Trimmed here once, so header texts compare with the field captions and data cells arrive without
// spaces at their ends.
QString CellText(const QVariant& v) { return io::SheetCellText(v).trimmed(); }

} // namespace

dlgImpData::dlgImpData(QWidget* parent) : forms::Form(kFormName, parent)
{
    SetCaption(QStringLiteral("导入记录"));
    Move(0, 0, 12600, 8400);
    tbrTop = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    tbrTop->Buttons().Add(0, QStringLiteral("Import"), QStringLiteral("导入"));
    tbrTop->Buttons().Add(0, QStringLiteral("Cancel"), QStringLiteral("取消"));
    tbrTop->Buttons().Add(0, QStringLiteral("Exit"), QStringLiteral("退出"));
    auto* barView = new cmdbars::ToolbarView(tbrTop);
    barView->setGeometry(0, 0, 840, barView->sizeHint().height());
    // Move counts 15 units to a pixel, while setGeometry takes pixels. A bar 26 pixels high gives
    // (26 + 4) * 15 = 450 as the top of the first frame.
    const int top = (barView->height() + 4) * 15;
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), barView, tbrTop);

    Frame2 = Create<forms::Frame>(QStringLiteral("Frame2"));
    Frame2->SetCaption(QStringLiteral("导入类型："));
    Frame2->Move(60, top, 7000, 620);
    // The button index is the kind number used elsewhere: by KindOf, by the extensions in
    // cmdBrow_Click and by the saved ImportDataDbType. The order must stay the same in all of
    // them.
    const char* kinds[3] = {"&1.电子表格(*.xls)", "&2.Access数据库(*.mdb)", "&3.CSV 文件(.csv)"};
    for (int i = 0; i < 3; ++i) {
        optDbType[i] = Create<forms::OptionButton>(QStringLiteral("optDbType"), Frame2, i);
        optDbType[i]->SetCaption(QString::fromUtf8(kinds[i]));
        optDbType[i]->Move(120 + i * 2300, 260, 2250, 300);
    }
    lblFile = Create<forms::Label>(QStringLiteral("lblTil"));
    lblFile->SetCaption(QStringLiteral("从文件导入："));
    lblFile->Move(120, top + 760, 1200, 300);
    txtFile = Create<forms::TextBox>(QStringLiteral("txtFile"));
    txtFile->Move(1320, top + 700, 4800, 330);
    cmdBrow = Create<forms::CommandButton>(QStringLiteral("cmdBrow"));
    cmdBrow->SetCaption(QStringLiteral("..."));
    cmdBrow->Move(6180, top + 700, 500, 330);
    cmdBrowEx = Create<forms::CommandButton>(QStringLiteral("cmdBrowEx"));
    cmdBrowEx->SetCaption(QStringLiteral("重新载入"));
    cmdBrowEx->Move(6740, top + 700, 1100, 330);
    lblSheet = Create<forms::Label>(QStringLiteral("lblSheet"));
    lblSheet->SetCaption(QStringLiteral("工作表："));
    lblSheet->Move(120, top + 1200, 1200, 300);
    cmbSheet = Create<forms::ComboBox>(QStringLiteral("cmbSheet"));
    cmbSheet->SetStyle(2);
    cmbSheet->Move(1320, top + 1140, 3000, 330);
    lblGroup = Create<forms::Label>(QStringLiteral("lblGroup"));
    lblGroup->SetCaption(QStringLiteral("请选择导入组"));
    lblGroup->Move(4500, top + 1200, 1300, 300);
    cmbGroup = Create<forms::ComboBox>(QStringLiteral("cmbGroup"));
    cmbGroup->SetStyle(2);
    cmbGroup->Move(5820, top + 1140, 2000, 330);

    FrameRange = Create<forms::Frame>(QStringLiteral("FrameRange"));
    FrameRange->SetCaption(QStringLiteral("范围："));
    FrameRange->Move(7120, top, 2600, 620);
    optRang[0] = Create<forms::OptionButton>(QStringLiteral("optRang"), FrameRange, 0);
    optRang[0]->SetCaption(QStringLiteral("全部行"));
    optRang[0]->Move(120, 260, 1100, 300);
    optRang[1] = Create<forms::OptionButton>(QStringLiteral("optRang"), FrameRange, 1);
    optRang[1]->SetCaption(QStringLiteral("选定行"));
    optRang[1]->Move(1300, 260, 1100, 300);

    // The options in a band of two rows below the file and sheet lines.
    FrameP = Create<forms::Frame>(QStringLiteral("FrameP"));
    FrameP->SetCaption(QStringLiteral("选项："));
    FrameP->Move(60, top + 1560, 12420, 960);
    // A row of this table holds the address of the member, so the loop below can create the box
    // and store it in one place. The object name doubles as the name its setting is saved under.
    struct Opt { forms::CheckBox** box; const char* name; const char* caption; };
    const Opt opts[] = {
        {&chkCheck, "chkCheck", "编码相同时弹出提示"},       {&chkCheckName, "chkCheckName", "名称相同时弹出提示"},
        {&chkCodeAuto, "chkCodeAuto", "根据编码自动填充信息"}, {&chkDftDate, "chkDftDate", "日期为空时默认为当前日期"},
        {&chkImpCol, "chkImpCol", "编码相同时合并导入内容"},   {&chkImpRowPos, "chkImpRowPos", "导入内容插入到选定行之后"},
        {&chkAutoGroup, "chkAutoGroup", "自动匹配分组"},
    };
    // Four boxes fill a row. The seventh has at = 6, so column 2 and row 1: x is 120 + 2 * 3060 =
    // 6240 and y is 260 + 330 = 590.
    int at = 0;
    for (const Opt& o : opts) {
        *o.box = Create<forms::CheckBox>(QString::fromLatin1(o.name), FrameP);
        (*o.box)->SetCaption(QString::fromUtf8(o.caption));
        (*o.box)->Move(120 + (at % 4) * 3060, 260 + (at / 4) * 330, 3000, 300);
        ++at;
    }

    // Back from form units to pixels: with top = 450 the grid starts at (450 + 2580) / 15 = 202
    // and is 560 - 202 - 4 = 354 pixels high, which fits the form's 8400 / 15 = 560.
    const int gridTop = (top + 2580) / 15;
    grdTbl = new grid::GridModel(this);
    grdView = new grid::GridView(grdTbl);
    grdView->setGeometry(4, gridTop, 830, 560 - gridTop - 4);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdTbl"), grdView, grdTbl);
    grdTbl->SetEditable(grid::edKbdMouse);
    // Rows are picked for "选定行" as in a list: Ctrl adds a row, Shift a range.
    grdTbl->SetSelectionMode(grid::selListBox);
    grdTbl->SetRows(1);
    grdTbl->SetCols(1);
    grdTbl->SetFixedRows(1);
    grdTbl->SetFixedCols(0);

    connect(this, &forms::Form::LoadEvent, this, &dlgImpData::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgImpData::Form_Unload);
    connect(tbrTop, &cmdbars::Toolbar::ButtonClick, this, &dlgImpData::tbrTop_ButtonClick);
    connect(cmdBrow, &forms::Control::Click, this, &dlgImpData::cmdBrow_Click);
    // The argument 1 marks a reload, which tries to stay on the sheet shown now.
    connect(cmdBrowEx, &forms::Control::Click, this, [this] { OpenImpFile(1); });
    connect(cmbSheet, &forms::Control::Click, this, &dlgImpData::cmbSheet_Click);
    connect(cmbGroup, &forms::Control::Click, this, &dlgImpData::cmbGroup_Click);
    connect(chkAutoGroup, &forms::Control::Click, this, &dlgImpData::chkAutoGroup_Click);
    connect(grdTbl, &grid::GridModel::BeforeEdit, this, &dlgImpData::grdTbl_BeforeEdit);
    connect(grdTbl, &grid::GridModel::ValidateEdit, this, &dlgImpData::grdTbl_ValidateEdit);
    // A pick in the match row's list is taken as soon as the list closes.
    connect(grdTbl, &grid::GridModel::ComboCloseUp, this, [](int, int, bool& finish) { finish = true; });
    // Import stays off until FillTable has read a sheet.
    SetImportEnabled(false);
}

dlgImpData::~dlgImpData() = default;

// ---- set-up ----------------------------------------------------------

void dlgImpData::Init(forms::Form* frmP, long lngParentID, long lngGridType, const QString& strTableGroup,
                      const QString& strTable, grid::GridModel* Grid, const QString& strCaption, long lImpType)
{
    // This mode imports records into a master table, with an optional group table. It clears what
    // InitEx and InitTree leave behind (tree, bar-code field), since one wizard may be set up for
    // several targets in turn.
    mlngGridType = lngGridType;
    mlngParentID = lngParentID;
    // The group starts as the caller's parent ID; a pick in cmbGroup replaces it, while
    // mlngParentID keeps the original for preselecting the list.
    mlngGroupID = lngParentID;
    mfrmParent = frmP;
    mstrTable = strTable;
    mstrTableGroup = strTableGroup;
    mlImpType = lImpType;
    mGrid = Grid;
    mTree = nullptr;
    mbTree = false;
    mstrField.clear();
    // With the field captions "A|B" the match row offers "无|A|B", so the operator can undo a match
    // from the same list.
    LoadFieldList(lngGridType, kNone + QLatin1Char('|'));
    // 2 is also the result of Cancel and Exit. It is set in advance so that a wizard closed
    // without an import reads the same way.
    ModalResult = 2;
    if (strCaption != mstrCaption) {
        mstrCaption = strCaption;
        SetCaption(QStringLiteral("导入记录[") + strCaption + QLatin1Char(']'));
    }
    // A wizard that is loaded already gets the group list of the new target
    // (the form load does it for a new one).
    ShowGroupChoice(mlImpType != 1);
}

void dlgImpData::InitEx(forms::Form* frmP, grid::GridModel* Grid, long lngGridType, const QString& strTable,
                        long lObjID, const QString& strField)
{
    // This mode imports lines into the grid of the caller's form, or hands them to the form itself
    // when a bar-code field is named.
    mlngGridType = lngGridType;
    mfrmParent = frmP;
    mGrid = Grid;
    mTree = nullptr;
    mbTree = false;
    LoadFieldList(lngGridType, QString());
    // Type 1 without a tree sends ProcImpData to ImportGridLines.
    mlImpType = 1;
    mstrField = strField;
    // The column the caller reads the list by (a bill's bar codes) is
    // offered for matching even where the caller's grid type lacks it, under
    // the caption the definitions give that key.
    if (!strField.isEmpty() && !mdicField.Exists(strField)) {
        QString caption;
        // The lookup only finds a nicer caption. If the system database is not there, has no row
        // for the key, or throws, the key itself is shown.
        try {
            if (db::Connection* sys = gDbSys())
                if (db::RecordsetPtr rs = sys->OpenRecordset(
                        QStringLiteral("Select Caption From GridDisp Where Key = ? And Caption <> '' Order By GridType, OrderNo"),
                        {strField}))
                    if (!rs->Eof())
                        caption = rs->Text(QStringLiteral("Caption"));
        } catch (...) {
            rt::Err().Clear();
        }
        if (caption.isEmpty())
            caption = strField;
        // List text and item name have to be the same string: KeyOfText finds the key by the
        // caption the operator picks, so an entry added in one place alone could not be resolved.
        auto item = std::make_shared<clsCalcParm>();
        item->Key = strField;
        item->Name = caption;
        mdicField.Add(strField, item);
        mstrFieldList += QLatin1Char('|') + caption;
    }
    ModalResult = 2;
    // The line table and the owner of the lines are used by GridCopySrcToDst when the rows are
    // added.
    mstrTableEx = strTable;
    mlObjID = lObjID;
    // No group, no master table in this mode: nothing of an earlier target
    // may carry over into it.
    mstrTable.clear();
    mstrTableGroup.clear();
    mlngParentID = mlngGroupID = 0;
    ShowGroupChoice(false);
}

void dlgImpData::InitTree(forms::Form* frmP, tree::TreeModel* tree, long lngGridType, const QString& strTable)
{
    // This mode imports into a tree. Grid and group are cleared so that no step works on the
    // target of an earlier set-up.
    mlngGridType = lngGridType;
    mfrmParent = frmP;
    mTree = tree;
    mGrid = nullptr;
    mstrTable = strTable;
    mstrTableGroup.clear();
    mlngParentID = mlngGroupID = 0;
    mstrField.clear();
    LoadFieldList(lngGridType, QString());
    // Type 1 hides the group list as in InitEx, but together with mbTree it makes ProcImpData take
    // ImportRecords instead of ImportGridLines.
    mlImpType = 1;
    mbTree = true;
    ModalResult = 2;
    ShowGroupChoice(false);
}

void dlgImpData::LoadFieldList(long gridType, const QString& head)
{
    mdicField.Clear();
    try {
        // Fills both the drop-down text and mdicField, the dictionary KeyOfText searches. If
        // reading the definitions fails, the list shrinks to its head and the wizard still opens.
        mstrFieldList = head + GetGridDispList(int(gridType), mdicField, QStringLiteral("Caption"));
    } catch (...) {
        rt::Err().Clear();
        mstrFieldList = head;
    }
}

void dlgImpData::ShowGroupChoice(bool shown)
{
    // Before the first load there is nothing to refresh yet; Form_Load fills the list and sets its
    // visibility from mlImpType.
    if (!IsLoaded())
        return;
    LoadGroupList();
    cmbGroup->SetVisible(shown);
    lblGroup->SetVisible(shown);
}

void dlgImpData::Form_Load()
{
    // A step that throws loses only its own remainder. A damaged setting or a failed query
    // therefore does not keep the window from opening with the other parts set up.
    auto step = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {
            rt::Err().Clear();
        }
    };
    step([this] {
        SetDlgToolBar(tbrTop);
        SetImportEnabled(false);
    });
    step([this] {
        // A setting not yet stored reads as 0 and picks the first kind. A number outside 0 to 2 is
        // ignored, so the buttons stay as they are.
        const int k = int(rt::Val(GetRegSetting(QStringLiteral("ImportDataDbType"), 0).toString()));
        if (k >= 0 && k < 3)
            optDbType[k]->SetValue(true);
    });
    step([this] {
        const int k = int(rt::Val(GetRegSetting(QStringLiteral("ImportDataRang"), 0).toString()));
        if (k >= 0 && k < 2)
            optRang[k]->SetValue(true);
    });
    step([this] {
        auto read = [](const char* name) {
            return rt::Val(GetRegSetting(kFormName + QString::fromLatin1(name), 0).toString()) != 0
                       ? forms::CheckBox::vbChecked
                       : forms::CheckBox::vbUnchecked;
        };
        chkImpRowPos->SetValue(read("chkImpRowPos"));
        chkCheck->SetValue(read("chkCheck"));
        chkCheckName->SetValue(read("chkCheckName"));
        chkCodeAuto->SetValue(read("chkCodeAuto"));
        chkDftDate->SetValue(read("chkDftDate"));
        chkAutoGroup->SetValue(read("chkAutoGroup"));
        // Merge is chosen for each run anew.
        chkImpCol->SetValue(forms::CheckBox::vbUnchecked);
        // Called directly, because setting the box to the value it already has may raise no click,
        // and cmbGroup must match it from the start.
        chkAutoGroup_Click();
    });
    step([this] { LoadGroupList(); });
    step([this] {
        if (!mstrCaption.isEmpty())
            SetCaption(QStringLiteral("导入记录[") + mstrCaption + QLatin1Char(']'));
        cmbGroup->SetVisible(mlImpType != 1);
        lblGroup->SetVisible(mlImpType != 1);
    });
    step([this] {
        ModalResult = 2;
        // The position is kept per grid type. Form_Unload saves it under the same key, so the two
        // calls have to change together.
        LoadFormPosEx(this, QString::number(mlngGridType));
    });
}

void dlgImpData::LoadGroupList()
{
    cmbGroup->Clear();
    if (mstrTableGroup.isEmpty())
        return;
    try {
        const QString lower = mstrTableGroup.toLower();
        QString filter;
        // For these four group tables the list is narrowed to what GetGroupPermSql returns. Other
        // tables, and an empty filter, list the whole table.
        if (lower == u"pub_cusgroup" || lower == u"equip_group" || lower == u"mem_group" || lower == u"ht_group")
            filter = GetGroupPermSql(mstrTableGroup, QStringLiteral("ID"));
        const QString sql = filter.trimmed().isEmpty()
                                ? QStringLiteral("Select * From ") + mstrTableGroup + QStringLiteral("  Order By OrderNo")
                                : QStringLiteral("Select * From ") + mstrTableGroup + QStringLiteral(" Where ") + filter +
                                      QStringLiteral("  Order By  OrderNo");
        LoadComboListBySql(cmbGroup, gDbAdo(), sql, QStringLiteral("Name"));
        // Looks for the caller's group by item data. When it is not in the list nothing is
        // selected, and mlngGroupID keeps the value the set-up gave it.
        int pick = -1;
        for (int i = 0; i < cmbGroup->ListCount(); ++i)
            if (cmbGroup->ItemData(i) == mlngParentID)
                pick = i;
        if (pick >= 0)
            cmbGroup->SetListIndex(pick);
    } catch (...) {
        rt::Err().Clear();
    }
}

void dlgImpData::Form_Unload(int&)
{
    // Same rule as in Form_Load: one setting that cannot be saved does not stop the others.
    auto step = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {
            rt::Err().Clear();
        }
    };
    step([this] { SaveRegSetting(QStringLiteral("ImportDataFile"), txtFile->Text()); });
    step([this] { SaveRegSetting(QStringLiteral("ImportDataRang"), optRang[0]->Value() ? 0 : 1); });
    step([this] {
        // chkImpCol is left out on purpose of the load step, which clears it for a new run. The
        // names must match those Form_Load reads.
        const std::pair<const char*, forms::CheckBox*> boxes[] = {
            {"chkCheck", chkCheck},         {"chkCheckName", chkCheckName}, {"chkCodeAuto", chkCodeAuto},
            {"chkDftDate", chkDftDate},     {"chkAutoGroup", chkAutoGroup}, {"chkImpRowPos", chkImpRowPos},
        };
        for (const auto& [name, box] : boxes)
            SaveRegSetting(kFormName + QString::fromLatin1(name), box->Value() == forms::CheckBox::vbChecked ? 1 : 0);
    });
    step([this] {
        for (int i = 0; i < 3; ++i)
            if (optDbType[i]->Value())
                SaveRegSetting(QStringLiteral("ImportDataDbType"), i);
    });
    step([this] { SaveFormPosEx(this, QString::number(mlngGridType)); });
    // After an unload ProcImpData refuses to run until a sheet has been read again.
    mbLoaded = false;
}

void dlgImpData::SetImportEnabled(bool on)
{
    if (cmdbars::ToolbarButton* b = tbrTop->Buttons().Item(QStringLiteral("Import")))
        b->SetEnabled(on);
}

void dlgImpData::chkAutoGroup_Click()
{
    // With the group taken from the data the list has no say.
    cmbGroup->SetEnabled(chkAutoGroup->Value() != forms::CheckBox::vbChecked);
}

void dlgImpData::cmbGroup_Click()
{
    const int i = cmbGroup->ListIndex();
    if (i >= 0)
        mlngGroupID = cmbGroup->ItemData(i);
}

int dlgImpData::SourceKindIndex() const
{
    // Gives -1 when no kind is chosen; cmdBrow_Click then returns, and KindOf turns it into
    // Unknown.
    for (int i = 0; i < 3; ++i)
        if (optDbType[i]->Value())
            return i;
    return -1;
}

QString dlgImpData::SourcePath() const { return txtFile->Text().trimmed(); }

void dlgImpData::cmdBrow_Click()
{
    try {
        const int kind = SourceKindIndex();
        if (kind < 0)
            return;
        // Browsing starts in the folder of the current file. If there is none, or that folder is
        // gone, it starts in the default output folder.
        QString folder = SourcePath().isEmpty() ? QString() : QFileInfo(SourcePath()).absolutePath();
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = SysSetting().DftPathOutput;
        // In the order of the optDbType buttons, as kind is used as the index.
        const char* kinds[3] = {"xls", "mdb", "csv"};
        QString fileKind = QString::fromLatin1(kinds[kind]);
        const QString start = folder.isEmpty() ? QString() : folder + QLatin1Char('/');
        // The box takes whatever the dialog returns. An empty answer empties it, and OpenImpFile
        // then stops with Import switched off.
        txtFile->SetText(ShowOpenFileDlg(start, fileKind, false, folder));
        OpenImpFile(0);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("cmdBrow_Click"));
    }
}

// ---- reading ---------------------------------------------------------

void dlgImpData::OpenImpFile(long lReload)
{
    // Switched off before the checks, so every early return leaves Import off even though the grid
    // may still show the sheet read before.
    SetImportEnabled(false);
    const QString path = SourcePath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const int option = SourceKindIndex();
    const io::SourceKind kind = KindOf(option, path);
    if (kind == io::SourceKind::Unknown)
        return;
    // A reload keeps the sheet read before when the file still has it.
    const QString keep = lReload == 1 ? cmbSheet->Text() : QString();
    QStringList sheets;
    if (const Result r = io::ListSheets(path, kind, &sheets); !r) {
        ui::MsgBox(QStringLiteral("无法读取文件：") + path + QLatin1Char('\r') + r.reason, ui::vbInformation);
        return;
    }
    {
        // Clear and AddItem can change the selection. With the signals blocked no sheet is read
        // until the wanted one is picked below.
        const QSignalBlocker block(cmbSheet);
        cmbSheet->Clear();
        for (const QString& s : sheets)
            cmbSheet->AddItem(s);
    }
    if (cmbSheet->ListCount() == 0)
        return;
    // Path and kind are fixed here. FillTable and MakeRowFeed use them, so a change in the text
    // box or the kind buttons has no effect until a file is opened again.
    mSourcePath = path;
    mSourceKind = int(kind);
    // When the sheet to keep is no longer in the file, indexOf gives -1 and the first sheet is
    // taken.
    int pick = keep.isEmpty() ? 0 : int(sheets.indexOf(keep));
    if (pick < 0)
        pick = 0;
    // Selecting the position that is already current raises no click, so the handler is called by
    // hand in that case. Either way the sheet is read once.
    if (cmbSheet->ListIndex() == pick)
        cmbSheet_Click();
    else
        cmbSheet->SetListIndex(pick);
}

void dlgImpData::cmbSheet_Click()
{
    if (cmbSheet->ListIndex() < 0)
        return;
    // Matching needs the header texts that FillTable writes, so it is skipped when the sheet could
    // not be opened.
    if (FillTable(cmbSheet->Text()))
        AutoMatchCols();
}

bool dlgImpData::FillTable(const QString& sTable)
{
    SetImportEnabled(false);
    // The path and kind fixed by OpenImpFile come first; the controls are asked only when nothing
    // has been opened yet.
    const QString path = mSourcePath.isEmpty() ? SourcePath() : mSourcePath;
    const io::SourceKind kind =
        mSourceKind >= 0 ? io::SourceKind(mSourceKind) : KindOf(SourceKindIndex(), path);
    io::SheetReader reader;
    if (const Result r = reader.Open(path, kind, sTable); !r) {
        ui::MsgBox(QStringLiteral("无法读取工作表：") + sTable + QLatin1Char('\r') + r.reason, ui::vbInformation);
        return false;
    }
    mSourcePath = path;
    mSourceKind = int(kind);
    // The name the reader reports is kept, not the one asked for, since MakeRowFeed opens the
    // sheet by it a second time.
    mSourceSheet = reader.SheetName();
    grdTbl->SetRedraw(false);
    // The fixed column is released before the grid shrinks to one column; otherwise that single
    // column would be the fixed one.
    grdTbl->SetFixedCols(0);
    grdTbl->SetFixedRows(1);
    grdTbl->SetRows(2);
    grdTbl->SetCols(1);
    QVector<QVariant> cells;
    // The first row of the source is its header. An empty source leaves just the number column,
    // which ProcImpData later refuses as no data.
    const bool any = reader.Next(&cells);
    int cols = any ? int(cells.size()) : 0;
    grdTbl->SetCols(cols + 1);
    for (int c = 0; c < cols; ++c) {
        const QString name = CellText(cells[c]);
        // The header goes into row 0 and into the match row. AutoMatchCols replaces both where it
        // finds a field; elsewhere the source's own text stays visible.
        grdTbl->SetTextMatrix(0, c + 1, name);
        grdTbl->SetTextMatrix(1, c + 1, name);
        // Clears the key left by the sheet shown before, so a column without a match cannot
        // inherit one.
        grdTbl->SetColKey(c + 1, QString());
    }
    int row = 2;
    mbPreviewComplete = true;
    while (any && reader.Next(&cells)) {
        // The test comes after a row was read, so the preview counts as incomplete only if a
        // further row really exists. A sheet with exactly kPreviewRows data rows ends the loop
        // through Next and stays complete.
        if (row - 2 >= kPreviewRows) {
            mbPreviewComplete = false;
            break;
        }
        if (cells.size() > cols) {
            for (int c = cols; c < cells.size(); ++c)
                grdTbl->SetColKey(c + 1, QString());
            cols = int(cells.size());
            grdTbl->SetCols(cols + 1);
        }
        grdTbl->SetRows(row + 1);
        // Sized for the full width, so a row shorter than the header leaves its last cells empty.
        std::vector<QString> texts(size_t(cols + 1));
        // Grid row 2 is data row 1. MakeRowFeed numbers its rows by the same rule.
        texts[0] = QString::number(row - 1);
        for (int c = 0; c < cells.size(); ++c)
            texts[size_t(c + 1)] = CellText(cells[c]);
        grdTbl->SetRowTexts(row, std::move(texts));
        ++row;
        // Lets the window repaint at every 64th row. Import is switched off during the fill, so a
        // click on it has no effect on a half-filled grid.
        if ((row & 63) == 0)
            QCoreApplication::processEvents();
    }
    // The error is taken before Close and reported after redraw is back on, so the operator sees
    // the rows that could be read.
    const Result err = reader.Error();
    reader.Close();
    grdTbl->SetTextMatrix(0, 0, QString());
    grdTbl->SetTextMatrix(1, 0, QString());
    grdTbl->SetFixedCols(1);
    grdTbl->SetColWidth(0, 500);
    if (cols > 0)
        grdTbl->SetCell(grid::cpBackColor, kInfoBack, 1, 1, 1, cols);
    // Each column as wide as its longest text among the first rows shown.
    for (int c = 1; c <= cols; ++c) {
        // Lengths are counted in bytes of the local encoding, so a Chinese character weighs more
        // than a Latin letter. The longest text counts between 4 and 40: 10 bytes give 10 * 110 +
        // 200 = 1300, and 60 bytes are capped at 40 * 110 + 200 = 4600. Rows 0 to 51 are measured.
        int chars = 4;
        for (int r = 0; r < std::min(grdTbl->Rows(), 52); ++r)
            chars = std::max(chars, int(grdTbl->TextMatrix(r, c).toLocal8Bit().size()));
        grdTbl->SetColWidth(c, std::min(chars, 40) * 110 + 200);
    }
    grdTbl->SetRedraw(true);
    if (!err) {
        ui::MsgBox(QStringLiteral("读取工作表时出错：") + err.reason, ui::vbInformation);
        // The rows read so far stay usable for a selection. Marked incomplete, an import of the
        // whole sheet goes back to the source, so the read error shows up there instead of passing
        // for the end of the data.
        mbPreviewComplete = false;
    }
    mbLoaded = true;
    SetImportEnabled(true);
    return true;
}

QString dlgImpData::KeyOfText(const QString& text) const
{
    // An empty key means "not matched" to the callers; blank texts and the entry that removes a
    // match get it without a search.
    if (text.isEmpty() || text == kNone)
        return {};
    return GetCalcParmKeyByName(mdicField, text);
}

void dlgImpData::AutoMatchCols()
{
    for (int c = grdTbl->FixedCols(); c < grdTbl->Cols(); ++c) {
        // The header text decides. Where it is blank, the first data row is tried, which helps
        // with sheets whose headings stand one row lower.
        QString text = grdTbl->TextMatrix(1, c).trimmed();
        if (text.isEmpty() && grdTbl->Rows() > 2)
            text = grdTbl->TextMatrix(2, c).trimmed();
        // The caption as written, else in capitals (a header typed in
        // capitals finds a caption so written).
        QString key = KeyOfText(text);
        if (key.isEmpty())
            key = KeyOfText(text.toUpper());
        if (key.isEmpty())
            continue;
        // The field's own caption replaces the source text because SetColKeyByHead later derives
        // the key from row 0 again. A header "code" that matched only as "CODE" would not be found
        // a second time if left as written.
        const QString caption = mdicField.Item(key) ? mdicField.Item(key)->Name : text;
        grdTbl->SetTextMatrix(0, c, caption);
        grdTbl->SetTextMatrix(1, c, caption);
        grdTbl->SetColKey(c, key);
    }
}

// ---- matching --------------------------------------------------------

void dlgImpData::grdTbl_BeforeEdit(int row, int, bool& cancel)
{
    // Row 0 is a copy of the match and must not be edited by itself.
    if (row < grdTbl->FixedRows()) {
        cancel = true;
        return;
    }
    // Only the match row offers the target fields.
    grdTbl->SetComboList(row == 1 ? mstrFieldList : QString());
}

void dlgImpData::grdTbl_ValidateEdit(int row, int col, bool&)
{
    if (row != 1)
        return;
    // During validation the new text is still in the editor, not in the cell, so it is read from
    // there.
    const QString text = grdTbl->EditText();
    // Row 0 follows the match row, because ProcImpData and SetColKeyByHead read row 0. Picking the
    // entry for no match leaves an empty key.
    grdTbl->SetTextMatrix(0, col, text);
    grdTbl->SetColKey(col, KeyOfText(text));
}

void dlgImpData::SetColKeyByHead()
{
    // Derives the keys afresh from the visible captions, so the import uses what the operator sees
    // and a leftover key is dropped.
    for (int c = grdTbl->FixedCols(); c < grdTbl->Cols(); ++c)
        grdTbl->SetColKey(c, KeyOfText(grdTbl->TextMatrix(0, c)));
}

QVector<QPair<int, QString>> dlgImpData::ColumnMatch() const
{
    // Pairs a source cell index with a field key. Grid column 0 holds the row numbers, so grid
    // column 3 stands for cell 2. Columns without a key are left out.
    QVector<QPair<int, QString>> m;
    for (int c = grdTbl->FixedCols(); c < grdTbl->Cols(); ++c)
        if (!grdTbl->ColKey(c).isEmpty())
            m.append({c - 1, grdTbl->ColKey(c)});
    return m;
}

dlgImpData::RowFeed dlgImpData::MakeRowFeed(QString* error)
{
    // The feed's position lives in this shared state, so copies of the feed advance together and
    // one feed runs through the rows once.
    struct State {
        std::vector<int> rows;
        size_t next = 0;
        bool fromReader = false;
        std::shared_ptr<io::SheetReader> reader;
        long rowNo = 0;
        int cols = 0;
    };
    auto st = std::make_shared<State>();
    st->cols = grdTbl->Cols() - 1;
    const bool all = optRang[0]->Value();
    // Row numbers are collected now, so a selection changed during the import has no effect on
    // this feed.
    if (all) {
        for (int r = 2; r < grdTbl->Rows(); ++r)
            st->rows.push_back(r);
    } else {
        for (int r : grdTbl->SelectedRowList())
            if (r >= 2)
                st->rows.push_back(r);
    }
    // Only an import of the whole sheet goes on past the grid; selected rows are by nature rows
    // that are shown.
    st->fromReader = all && !mbPreviewComplete;
    // Copied so that the feed keeps its source even if the wizard opens another file meanwhile.
    const QString path = mSourcePath;
    const io::SourceKind kind = io::SourceKind(mSourceKind);
    const QString sheet = mSourceSheet;
    const long shown = grdTbl->Rows() - 2;
    // The feed may outlive the grid. If the grid is gone, its rows come back with empty cells
    // instead of reaching a deleted object.
    QPointer<grid::GridModel> g = grdTbl;
    return [st, g, path, kind, sheet, shown, error](SourceRow* out) -> bool {
        // The shown rows come from the grid, not from the file, so corrections typed into the
        // preview are imported.
        if (st->next < st->rows.size()) {
            const int r = st->rows[st->next++];
            out->cells.resize(st->cols);
            for (int c = 0; c < st->cols; ++c)
                out->cells[c] = g ? g->TextMatrix(r, c + 1) : QString();
            out->rowNo = r - 1;
            return true;
        }
        if (!st->fromReader)
            return false;
        if (!st->reader) {
            // The rows past the grid: the source again, from the row after
            // the last one shown.
            st->reader = std::make_shared<io::SheetReader>();
            // A source that can no longer be opened ends the feed with a reason in *error. The
            // return value is the same as at the end of the data, so a caller has to look at the
            // error after the loop.
            if (const Result r = st->reader->Open(path, kind, sheet); !r) {
                if (error)
                    *error = r.reason;
                st->fromReader = false;
                return false;
            }
            QVector<QVariant> skip;
            // Skips the header and the shown rows, shown + 1 in total. With 500 rows shown that is
            // 501 reads, so the next one returns data row 501, and rowNo counts on from 500.
            for (long i = 0; i <= shown; ++i)
                if (!st->reader->Next(&skip))
                    break;
            st->rowNo = shown;
        }
        QVector<QVariant> cells;
        if (!st->reader->Next(&cells)) {
            if (const Result r = st->reader->Error(); !r && error)
                *error = r.reason;
            // Cleared so that a further call returns false at once and does not open the source
            // anew.
            st->fromReader = false;
            st->reader->Close();
            return false;
        }
        out->cells.resize(st->cols);
        // The width is that of the grid: shorter rows are filled up with empty cells, and cells
        // past the last grid column are dropped.
        for (int c = 0; c < st->cols; ++c)
            out->cells[c] = c < cells.size() ? CellText(cells[c]) : QString();
        out->rowNo = ++st->rowNo;
        return true;
    };
}

// ---- commands --------------------------------------------------------

void dlgImpData::tbrTop_ButtonClick(cmdbars::ToolbarButton* button)
{
    try {
        const QString key = button->Key().toLower();
        if (key == u"import") {
            // The state is checked here too, so a click that arrives while a sheet is being read
            // starts nothing.
            if (button->Enabled())
                ProcImpData();
        } else if (key == u"cancel") {
            ProcCancel();
        } else if (key == u"exit") {
            // Exit unloads the window, which saves the settings through Form_Unload. Cancel only
            // hides it.
            Unload();
            ModalResult = 2;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"), button->Key());
    }
}

void dlgImpData::ProcCancel()
{
    try {
        // Hidden, not unloaded: the sheet and its matches are still there if the same wizard is
        // shown again.
        Hide();
    } catch (...) {
        rt::Err().Clear();
    }
    ModalResult = 2;
}

void dlgImpData::ProcImpData()
{
    // One column is just the row numbers, so there is no source column to import.
    if (grdTbl->Cols() <= 1 || !mbLoaded) {
        ui::MsgBox(kNoData, ui::vbExclamation);
        return;
    }
    if (optRang[0]->Value()) {
        // Two rows are the captions and the match row, without data below them.
        if (grdTbl->Rows() <= 2) {
            ui::MsgBox(kNoData, ui::vbExclamation);
            return;
        }
    } else {
        // The match row may have been selected while picking fields. It is taken out first, so
        // that it neither counts as a selection nor gets imported.
        grdTbl->SetIsSelected(1, false);
        bool any = false;
        for (int r : grdTbl->SelectedRowList())
            any = any || r >= 2;
        if (!any) {
            ui::MsgBox(kNoSelection, ui::vbExclamation);
            return;
        }
    }
    // Rebuilt for each run, so names from another group table do not linger. If loading fails the
    // import goes on without them.
    mdicGroup.Clear();
    if (chkAutoGroup->Value() == forms::CheckBox::vbChecked && !mstrTableGroup.isEmpty()) {
        try {
            LoadNameDictByID(mstrTableGroup, mdicGroup);
        } catch (...) {
            rt::Err().Clear();
        }
    }
    bool matched = false;
    // One matched column is enough. Column 0 has an empty caption, so including it does no harm.
    for (int c = 0; c < grdTbl->Cols() && !matched; ++c)
        matched = !KeyOfText(grdTbl->TextMatrix(0, c)).isEmpty();
    if (!matched) {
        ui::MsgBox(kNoMatch, ui::vbExclamation);
        return;
    }
    // From here on the import code can rely on the column keys, which now agree with row 0.
    SetColKeyByHead();
    try {
        // Grid lines need type 1 without a tree, payments are type 2, and the rest, including a
        // tree import of type 1, goes in as records.
        if (mlImpType == 1 && !mbTree)
            ImportGridLines();
        else if (mlImpType == 2)
            ImportPayments();
        else
            ImportRecords();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcImpData"));
    }
}

bool dlgImpData::FillFullGrid(grid::GridModel& g)
{
    // Gives the copy the layout of grdTbl, with captions in row 0 and row 1 kept free for the
    // match row, so the importers can treat both grids alike.
    g.SetRows(2);
    g.SetCols(grdTbl->Cols());
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    for (int c = 0; c < grdTbl->Cols(); ++c) {
        g.SetColKey(c, grdTbl->ColKey(c));
        g.SetTextMatrix(0, c, grdTbl->TextMatrix(0, c));
    }
    QString error;
    RowFeed feed = MakeRowFeed(&error);
    SourceRow row;
    while (feed(&row)) {
        const int r = g.Rows();
        g.SetRows(r + 1);
        g.SetTextMatrix(r, 0, QString::number(row.rowNo));
        for (int c = 0; c < row.cells.size(); ++c)
            g.SetTextMatrix(r, c + 1, row.cells[c].toString());
    }
    // A read error discards the copy as a whole: the caller returns and no lines are imported from
    // a partly read source.
    if (!error.isEmpty()) {
        ui::MsgBox(QStringLiteral("读取工作表时出错：") + error, ui::vbInformation);
        return false;
    }
    // The importers take the selected rows, so the data rows are selected here, as ImportGridLines
    // does when the preview is complete.
    for (int r = 2; r < g.Rows(); ++r)
        g.SetIsSelected(r, true);
    return true;
}

void dlgImpData::ImportGridLines()
{
    // The rows to take: every data row (past the grid's first rows too) or
    // the selected ones; never the match row.
    grid::GridModel full;
    grid::GridModel* src = grdTbl;
    if (optRang[0]->Value()) {
        // An incomplete preview needs the full copy. It is a local object, so whoever receives src
        // must be done with it when the call returns.
        if (!mbPreviewComplete) {
            if (!FillFullGrid(full))
                return;
            src = &full;
        } else {
            for (int r = 2; r < grdTbl->Rows(); ++r)
                grdTbl->SetIsSelected(r, true);
        }
    }
    src->SetIsSelected(1, false);
    if (!mstrField.isEmpty()) {
        // With a bar-code field the form itself takes the rows and mGrid is not used. A form that
        // is closed or does not implement the host gives null, and nothing is imported.
        if (auto* host = dynamic_cast<BarCodeImportHost*>(mfrmParent.data()))
            host->GridImpMtlByBarCode(*src);
        QCoreApplication::processEvents();
        return;
    }
    if (!mGrid)
        return;
    // Goods from the master by code, temporary IDs below the line table's
    // smallest, the owner of the lines, after the current row, and refusing
    // codes the grid holds already.
    const int before = mGrid->Rows();
    GridCopySrcToDst(src, mGrid, chkCodeAuto->Value() == forms::CheckBox::vbChecked ? 1 : 0, mstrTableEx, mlObjID,
                     chkImpRowPos->Value() == forms::CheckBox::vbChecked ? 1 : 0,
                     chkCheck->Value() == forms::CheckBox::vbChecked ? 1 : 0);
    // The caller takes the new lines as its own (a bill its totals).
    if (mGrid && mGrid->Rows() != before)
        if (auto* host = dynamic_cast<BarCodeImportHost*>(mfrmParent.data()))
            host->GridLinesImported(*mGrid);
}

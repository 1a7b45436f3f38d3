/*
 * Builds the export dialog and turns the operator's entries into an ExportChoice. Init has to run
 * before the dialog is shown: it fills the folder and kind lists, restores the last picks and
 * proposes a name. A change of kind goes through lstType_Click, which keeps mlngExportType, the
 * visible option box and the note in step. OK checks the entries and stores them in mstrPath,
 * mstrFileName and mRet before unloading, and the caller then fetches them with Choice.
 */
#include "io/forms/dlgExport.h"
#include "controls/ComboList.h"
#include "core/ErrorLog.h"
#include "core/Settings.h"
#include "core/ui/WinPos.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Error.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace {
// Init walks the codes 0 to 2 and stores them as item data, so a further kind has to continue that
// run and needs its text in KindText and KindNote.
constexpr int kKinds = 3;
}

// CSV is the default branch, so a code outside the named kinds also gets the CSV text.
QString dlgExport::KindText(int kind)
{
    switch (kind) {
    case ExportExcel:
        return QStringLiteral("Excel文件");
    case ExportExchangeFile:
        return QStringLiteral("导出到 交换数据库文件");
    default:
        return QStringLiteral("导出到 CSV 文件");
    }
}

// CSV has no description; the empty text clears the note left by the kind chosen before.
QString dlgExport::KindNote(int kind)
{
    switch (kind) {
    case ExportExcel:
        return QStringLiteral("导出为 Excel 文件格式");
    case ExportExchangeFile:
        return QStringLiteral("导出为 交换数据库文件格式（帐套格式的单机数据库，可导入到其他帐套）");
    default:
        return {};
    }
}

dlgExport::dlgExport(QWidget* parent) : forms::Form(QStringLiteral("dlgExport"), parent)
{
    SetCaption(QStringLiteral("导出向导"));
    Move(0, 0, 7000, 4000);
    lblType = Create<forms::Label>(QStringLiteral("lblType"));
    lblType->Move(240, 240, 1200, 300);
    lstType = Create<forms::ComboBox>(QStringLiteral("lstType"));
    lstType->SetStyle(forms::ComboBox::vbComboDropdownList);
    lstType->Move(1440, 200, 3000, 330);
    Label4 = Create<forms::Label>(QStringLiteral("Label4"));
    Label4->SetCaption(QStringLiteral("描述："));
    Label4->Move(240, 700, 1200, 300);
    lblNote = Create<forms::TextBox>(QStringLiteral("lblNote"));
    lblNote->SetMultiLine(true);
    lblNote->SetLocked(true);
    lblNote->Move(1440, 660, 5200, 640);
    chkExcelType = Create<forms::CheckBox>(QStringLiteral("chkExcelType"));
    chkExcelType->SetCaption(QStringLiteral("导出到Excel时自动调整格式"));
    chkExcelType->Move(1440, 1400, 5200, 300);
    // This box takes the same place as chkExcelType. That works because lstType_Click shows at
    // most one of the two, according to the kind.
    chkGB18030 = Create<forms::CheckBox>(QStringLiteral("chkGB18030"));
    chkGB18030->SetCaption(QStringLiteral("CSV文件用GB18030编码（默认UTF-8）"));
    chkGB18030->Move(1440, 1400, 5200, 300);
    lblFileName = Create<forms::Label>(QStringLiteral("lblFileName"));
    lblFileName->SetCaption(QStringLiteral("文件名称："));
    lblFileName->Move(240, 1900, 1200, 300);
    txtFileName = Create<forms::TextBox>(QStringLiteral("txtFileName"));
    txtFileName->Move(1440, 1860, 5200, 330);
    lblFilePath = Create<forms::Label>(QStringLiteral("lblFilePath"));
    lblFilePath->SetCaption(QStringLiteral("文件路径："));
    lblFilePath->Move(240, 2400, 1200, 300);
    cmbFilePath = Create<forms::ComboBox>(QStringLiteral("cmbFilePath"));
    cmbFilePath->SetStyle(forms::ComboBox::vbComboDropdownList);
    cmbFilePath->Move(1440, 2360, 4000, 330);
    cmbBrowFilePath = Create<forms::CommandButton>(QStringLiteral("cmbBrowFilePath"));
    cmbBrowFilePath->SetCaption(QStringLiteral("..."));
    cmbBrowFilePath->SetToolTipText(QStringLiteral("浏览其他文件夹"));
    cmbBrowFilePath->Move(5480, 2360, 420, 330);
    cmdBrowFolder = Create<forms::CommandButton>(QStringLiteral("cmdBrowFolder"));
    cmdBrowFolder->SetCaption(QStringLiteral("打开"));
    cmdBrowFolder->SetToolTipText(QStringLiteral("在文件管理器中打开该文件夹"));
    cmdBrowFolder->Move(5940, 2360, 700, 330);
    cmdOk = Create<forms::CommandButton>(QStringLiteral("cmdOk"));
    cmdOk->SetCaption(QStringLiteral("确定"));
    cmdOk->Move(4000, 3200, 1200, 420);
    cmdOk->SetDefault(true);
    cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->SetCaption(QStringLiteral("取消"));
    cmdCancel->Move(5400, 3200, 1200, 420);
    cmdCancel->SetCancel(true);

    // The handlers are connected after the last control is created, because lstType_Click touches
    // controls that are made later than the list.
    connect(lstType, &forms::Control::Click, this, &dlgExport::lstType_Click);
    connect(cmdOk, &forms::Control::Click, this, &dlgExport::cmdOk_Click);
    connect(cmdCancel, &forms::Control::Click, this, &dlgExport::cmdCancel_Click);
    connect(cmbBrowFilePath, &forms::Control::Click, this, &dlgExport::cmbBrowFilePath_Click);
    connect(cmdBrowFolder, &forms::Control::Click, this, &dlgExport::cmdBrowFolder_Click);
}

void dlgExport::Init(int lType, forms::Form* frmDoc, const QString& strCaption)
{
    // Each step on its own: one that fails is passed over, one line in the
    // error log at the end.
    bool failed = false;
    auto step = [&failed](const auto& f) {
        try {
            f();
        } catch (const std::exception& e) {
            rt::Err().Set(e);
            failed = true;
        }
    };
    // The history goes in first, so that the default folder and the saved index below work on the
    // filled list.
    step([&] { LoadCmbHistory(this, cmbFilePath); });
    m_caption = strCaption;
    step([&] {
        if (!SysSetting().DftPathOutput.isEmpty())
            AddToComboBoxList(cmbFilePath, QDir::toNativeSeparators(SysSetting().DftPathOutput));
        if (cmbFilePath->ListCount() > 0)
            cmbFilePath->SetListIndex(0);
    });
    step([&] {
        // The saved index overrides the first entry picked above only when it fits the list: with
        // three folders, 2 is taken, while 5 leaves the first one selected.
        const int index = GetRegSetting(QStringLiteral("ImpExpcmbFilePath"), 0).toString().toInt();
        if (index >= 0 && index < cmbFilePath->ListCount())
            cmbFilePath->SetListIndex(index);
    });
    mlImpExpType = lType;
    m_doc = frmDoc;
    lblType->SetCaption(QStringLiteral("导出类型："));
    step([&] {
        lstType->Clear();
        for (int k = 0; k < kKinds; ++k) {
            lstType->AddItem(KindText(k));
            // The kind is read back from the item data, not from the position, so the list could
            // be reordered without changing what a choice means.
            lstType->SetItemData(lstType->NewIndex(), k);
        }
        // A saved position outside the list falls back to the first kind, so a kind is selected
        // when the dialog opens.
        int index = GetRegSetting(QStringLiteral("ExportType"), 0).toString().toInt();
        if (index < 0 || index >= lstType->ListCount())
            index = 0;
        lstType->SetListIndex(index);
        lstType_Click(); // also when the index was the list's already
    });
    QString name = (strCaption.isEmpty() ? QStringLiteral("导出文件") : strCaption) +
                   QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // A bar cannot stand in a Windows file name, and captions may bring one along.
    name.remove(QLatin1Char('|'));
    txtFileName->SetText(name);
    if (failed)
        WriteErrorLog(this, QStringLiteral("Init"));
}

void dlgExport::lstType_Click()
{
    const int i = lstType->ListIndex();
    if (i < 0)
        return;
    mlngExportType = lstType->ItemData(i);
    chkExcelType->SetVisible(mlngExportType == ExportExcel);
    chkGB18030->SetVisible(mlngExportType == ExportCsv);
    // The list position is stored, as Init restores it with SetListIndex. It is saved at the
    // choice itself, so a dialog cancelled afterwards still changes the kind proposed next time.
    SaveRegSetting(QStringLiteral("ExportType"), i);
    lblNote->SetText(KindNote(mlngExportType));
    // The proposed name stays: a kind changes only the extension.
}

QString dlgExport::TargetPath() const
{
    // The list shows folders with native separators, while QDir works with forward slashes: on
    // Windows "D:\out" becomes "D:/out" before the name is added.
    return QDir(QDir::fromNativeSeparators(cmbFilePath->Text())).filePath(ExportFileName(txtFileName->Text(), mlngExportType));
}

ExportChoice dlgExport::Choice() const
{
    // Folder and name come from the fields OK filled, so they are empty until then. The two option
    // boxes are read from the controls, even the hidden one; an exporter should use only the
    // option that belongs to its kind.
    ExportChoice c;
    c.ok = mRet == 1;
    c.kind = mlngExportType;
    c.folder = mstrPath;
    c.fileName = mstrFileName;
    c.encoding = chkGB18030->Value() == forms::CheckBox::vbChecked ? rt::CsvEncoding::Gb18030 : rt::CsvEncoding::Utf8Bom;
    c.excelLook = chkExcelType->Value() == forms::CheckBox::vbChecked;
    return c;
}

void dlgExport::cmdOk_Click()
{
    try {
        if (txtFileName->Text().trimmed().isEmpty()) {
            ui::MsgBox(QStringLiteral("文件名不能为空！请重新输入！"), ui::vbExclamation);
            txtFileName->SetFocus();
            return;
        }
        if (lstType->ListIndex() < 0) {
            ui::MsgBox(QStringLiteral("请选择导出文件类型！"), ui::vbExclamation);
            return;
        }
        // The trimmed folder is the one checked, created and handed to the caller. Both sides of
        // the comparison below are cleaned, so "D:/out/" and "D:/out" count as the same default
        // folder.
        const QString folder = QDir::fromNativeSeparators(cmbFilePath->Text().trimmed());
        // The default output folder is the program's own: made when missing.
        if (!folder.isEmpty() && !QFileInfo::exists(folder) &&
            QDir::cleanPath(folder) == QDir::cleanPath(QDir::fromNativeSeparators(SysSetting().DftPathOutput)))
            QDir().mkpath(folder);
        // This also catches a default folder that mkpath could not create, and a path that names a
        // file.
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            ui::MsgBox(QStringLiteral("文件夹不存在，请重新选择！"), ui::vbExclamation);
            return;
        }
        // The history is saved before the index is read, so the stored index belongs to the list
        // as it stands after saving. Both are kept even if the overwrite question below is
        // declined.
        SaveCmbHistory(this, cmbFilePath);
        SaveRegSetting(QStringLiteral("ImpExpcmbFilePath"), cmbFilePath->ListIndex());
        // TargetPath reads mlngExportType, so the kind is taken from the list before the path is
        // built.
        mlngExportType = lstType->ItemData(lstType->ListIndex());
        const QString target = TargetPath();
        if (QFileInfo::exists(target) &&
            ui::MsgBox(QStringLiteral("文件") + QDir::toNativeSeparators(target) + QStringLiteral("已经存在！确实要覆盖吗？"),
                       ui::vbOKCancel | ui::vbInformation) != ui::vbOK) {
            txtFileName->SetFocus();
            return;
        }
        // The results are set before Unload, because the caller reads them as soon as the modal
        // Show returns.
        mstrPath = folder;
        mstrFileName = txtFileName->Text().trimmed();
        mRet = 1;
        Unload();
    } catch (const std::exception& e) {
        // An exception in the checks or while saving settings leaves mRet at 0 and the dialog
        // open, so the operator can try again or cancel.
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("cmdOk_Click"));
    }
}

void dlgExport::cmdCancel_Click()
{
    mRet = 2;
    Unload();
}

void dlgExport::cmbBrowFilePath_Click()
{
    const QString chosen = ui::Ui().BrowseFolder(QStringLiteral("浏览其他文件夹："), cmbFilePath->Text());
    if (chosen.isEmpty())
        return;
    // AddToComboBoxList gives back the position of the folder, which is selected at once so that
    // OK and TargetPath use it.
    cmbFilePath->SetListIndex(AddToComboBoxList(cmbFilePath, QDir::toNativeSeparators(chosen)));
}

void dlgExport::cmdBrowFolder_Click()
{
    const QString folder = QDir::fromNativeSeparators(cmbFilePath->Text().trimmed());
    if (!folder.isEmpty())
        ui::OpenWrittenFile(folder);
}

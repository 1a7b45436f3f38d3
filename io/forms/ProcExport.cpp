#include "io/forms/ProcExport.h"
#include "io/Export.h"
#include "core/ErrorLog.h"
#include "platform/forms/Form.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WorkRunner.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The export dialog: kind, folder and file name.
class frmExport : public forms::Form {
public:
    explicit frmExport(const QString& title) : forms::Form(QStringLiteral("frmExport"))
    {
        SetCaption(title.isEmpty() ? QStringLiteral("导出") : title);
        Move(0, 0, 5400, 3300);
        auto* fra = Create<forms::Frame>(QStringLiteral("fraKind"));
        fra->SetCaption(QStringLiteral("导出类别："));
        fra->Move(120, 120, 5100, 700);
        optKind[0] = Create<forms::OptionButton>(QStringLiteral("optKind"), fra, 0);
        optKind[0]->SetCaption(QStringLiteral("Excel"));
        optKind[0]->Move(120, 300, 1500, 300);
        optKind[1] = Create<forms::OptionButton>(QStringLiteral("optKind"), fra, 1);
        optKind[1]->SetCaption(QStringLiteral("单机数据库"));
        optKind[1]->Move(1700, 300, 1500, 300);
        optKind[2] = Create<forms::OptionButton>(QStringLiteral("optKind"), fra, 2);
        optKind[2]->SetCaption(QStringLiteral("CSV"));
        optKind[2]->Move(3300, 300, 1500, 300);
        optKind[0]->SetValue(true);
        auto* l1 = Create<forms::Label>(QStringLiteral("lblFolder"));
        l1->SetCaption(QStringLiteral("文件夹："));
        l1->Move(120, 960, 900, 300);
        txtFolder = Create<forms::TextBox>(QStringLiteral("txtFolder"));
        txtFolder->Move(1080, 900, 3300, 330);
        txtFolder->SetText(QDir::homePath());
        cmdBrow = Create<forms::CommandButton>(QStringLiteral("cmdBrow"));
        cmdBrow->SetCaption(QStringLiteral("..."));
        cmdBrow->Move(4440, 900, 600, 330);
        auto* l2 = Create<forms::Label>(QStringLiteral("lblFileName"));
        l2->SetCaption(QStringLiteral("文件名："));
        l2->Move(120, 1460, 900, 300);
        txtFileName = Create<forms::TextBox>(QStringLiteral("txtFileName"));
        txtFileName->Move(1080, 1400, 3960, 330);
        txtFileName->SetText(title);
        chkGB18030 = Create<forms::CheckBox>(QStringLiteral("chkGB18030"));
        chkGB18030->SetCaption(QStringLiteral("CSV文件用GB18030编码（默认UTF-8）"));
        chkGB18030->Move(1080, 1860, 3960, 300);
        cmdOK = Create<forms::CommandButton>(QStringLiteral("cmdOK"));
        cmdOK->SetCaption(QStringLiteral("确定(&O)"));
        cmdOK->Move(2400, 2300, 1200, 400);
        cmdOK->SetDefault(true);
        cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
        cmdCancel->SetCaption(QStringLiteral("取消(&C)"));
        cmdCancel->Move(3800, 2300, 1200, 400);
        cmdCancel->SetCancel(true);
        connect(cmdBrow, &forms::Control::Click, this, [this] {
            const QString f = ui::Ui().BrowseFolder(QStringLiteral("浏览其他文件夹："), txtFolder->Text());
            if (!f.isEmpty())
                txtFolder->SetText(f);
        });
        connect(cmdOK, &forms::Control::Click, this, [this] {
            if (txtFileName->Text().trimmed().isEmpty()) {
                ui::MsgBox(QStringLiteral("文件名不能为空！"), ui::vbExclamation);
                return;
            }
            if (txtFolder->Text().trimmed().isEmpty() || !QFileInfo(txtFolder->Text().trimmed()).isDir()) {
                ui::MsgBox(QStringLiteral("文件夹不存在，请重新选择！"), ui::vbExclamation);
                return;
            }
            choice.ok = true;
            for (int i = 0; i < 3; ++i)
                if (optKind[i]->Value())
                    choice.kind = i;
            choice.folder = txtFolder->Text().trimmed();
            choice.fileName = txtFileName->Text().trimmed();
            choice.encoding = chkGB18030->Value() == forms::CheckBox::vbChecked ? rt::CsvEncoding::Gb18030
                                                                                 : rt::CsvEncoding::Utf8Bom;
            Unload();
        });
        connect(cmdCancel, &forms::Control::Click, this, [this] { Unload(); });
    }
    forms::OptionButton* optKind[3] = {};
    forms::TextBox* txtFolder = nullptr;
    forms::TextBox* txtFileName = nullptr;
    forms::CheckBox* chkGB18030 = nullptr;
    forms::CommandButton* cmdBrow = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;
    ExportChoice choice;
};

} // namespace

ExportChoice ShowExportDialog(const QString& title)
{
    frmExport dlg(title);
    dlg.Show(forms::vbModal, ui::Ui().Owner());
    return dlg.choice;
}

void ProcExport(forms::Form* form, grid::GridModel* grid, const QString& title)
{
    try {
        if (!grid)
            return;
        const ExportChoice c = ShowExportDialog(title);
        if (!c.ok)
            return;
        const QString name = form ? form->Name() : QString();
        switch (c.kind) {
        case 0: {
            const QString path = QDir(c.folder).filePath(ExportFileName(c.fileName, 0));
            const Result r = ui::RunLongWork(QStringLiteral("正在导出"), [&](rt::Feedback& f) { return ExportGridXlsx(*grid, path, title, &f); });
            if (!r) {
                if (!r.reason.isEmpty())
                    ui::MsgBox(QStringLiteral("导出失败！") + r.reason, ui::vbExclamation);
                return;
            }
            if (ui::MsgBox(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"), ui::vbYesNo | ui::vbQuestion) == ui::vbYes)
                ui::OpenWrittenFile(path);
            break;
        }
        case 2: {
            const QString path = QDir(c.folder).filePath(ExportFileName(c.fileName, 2));
            const Result r = ui::RunLongWork(QStringLiteral("正在导出"), [&](rt::Feedback& f) { return ExportGridCsv(*grid, path, c.encoding, &f); });
            if (!r) {
                if (!r.reason.isEmpty())
                    ui::MsgBox(QStringLiteral("导出失败！") + r.reason, ui::vbExclamation);
                return;
            }
            if (ui::MsgBox(QStringLiteral("已成功导出,是否打开相应的目录? 单击是打开相应的文件夹目录！"), ui::vbYesNo | ui::vbQuestion) == ui::vbYes)
                ui::OpenWrittenFile(c.folder);
            break;
        }
        default:
            if (name != QLatin1String("dlgCustomer") && name != QLatin1String("frmDocument")) {
                ui::MsgBox(QStringLiteral("当前窗体的内容不支持导出到单机数据库 操作！"), ui::vbInformation);
                return;
            }
            // The browse and workspace forms export their tables themselves; this form kind has none here.
            ui::MsgBox(QStringLiteral("当前窗体的内容不支持导出到单机数据库 操作！"), ui::vbInformation);
            break;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        ui::MsgBox(QStringLiteral("导出失败！") + rt::Err().Description, ui::vbExclamation);
        WriteErrorLog("mdlExport", QStringLiteral("ProcExport"), title);
    }
}

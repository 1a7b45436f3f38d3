#pragma once
// The export dialog "导出向导": the kind of file (Excel, exchange database
// file, CSV), its name and its folder. It writes no file; the exporters
// (io/forms/ProcExport.h) show it modally and read its fields afterwards.
//
// Init proposes the caller's caption followed by today's date (yyyymmdd,
// every "|" taken out; "导出文件" + the date without a caption) and picks the
// kind and the folder chosen last. The folder list is the history of the
// folders exported to (most recent first, at most 8), the default output
// folder among them; the folder browser adds one at the top. The settings
// store keeps the kind ("ExportType", its list index, written at every
// choice), the folder list and the chosen folder ("ImpExpcmbFilePath", its
// index, written on OK).
//
// OK refuses an empty name ("文件名不能为空！请重新输入！"), a folder that is
// not there, and asks before a file of the target's name is replaced; then
// mRet is 1 and the dialog closes, its fields kept. Cancel gives mRet 2, the
// close box 0.
#include "io/Export.h"
#include "platform/forms/Form.h"
#include <QString>

class dlgExport : public forms::Form {
    Q_OBJECT
public:
    explicit dlgExport(QWidget* parent = nullptr);

    // lType 1: export (the only mode); frmDoc the caller's form (kept, not
    // read); strCaption the stem of the proposed name.
    void Init(int lType, forms::Form* frmDoc, const QString& strCaption);

    // The target the choice names: folder + base name + the kind's extension.
    QString TargetPath() const;
    // The dialog's outcome as the exporters take it.
    ExportChoice Choice() const;

    int mRet = 0;
    int mlngExportType = 0;
    QString mstrFileName;
    QString mstrPath;
    int mlImpExpType = 0;
    int mlRangType = 0;

    forms::Label* lblType = nullptr;
    forms::ComboBox* lstType = nullptr;
    forms::Label* Label4 = nullptr;
    forms::TextBox* lblNote = nullptr;
    forms::CheckBox* chkExcelType = nullptr;
    forms::CheckBox* chkGB18030 = nullptr;
    forms::Label* lblFileName = nullptr;
    forms::TextBox* txtFileName = nullptr;
    forms::Label* lblFilePath = nullptr;
    forms::ComboBox* cmbFilePath = nullptr;
    forms::CommandButton* cmbBrowFilePath = nullptr;
    forms::CommandButton* cmdBrowFolder = nullptr;
    forms::CommandButton* cmdOk = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

    // The list texts and descriptions of the kinds, by item data.
    static QString KindText(int kind);
    static QString KindNote(int kind);

private:
    void lstType_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmbBrowFilePath_Click();
    void cmdBrowFolder_Click();
    QString m_caption;
    forms::Form* m_doc = nullptr;
};

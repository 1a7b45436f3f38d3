#pragma once
// The common input dialog. Mode 22 is the permission-template chooser:
// caption and prompt "请选择权限模板", only the drop-down list cmbEdit shown,
// filled with the template users of the open account set (Name shown, the
// row's ID as item data). The opener shows it modally and reads mRet (1 OK,
// 2 Cancel or closed) and cmbEdit's ListIndex (-1: nothing chosen) and
// ItemData.
//
// Mode 3 is the batch edit of a grid column: prompt "请选择对应的字段信息进行
// 批量修改", the field box cmbField (entries "key|caption", filled by the
// caller) and the value box cmbEdit, which a choice of field fills with the
// value list of its key, and for GroupID with the rows of the group table
// when one is given (Name shown, ID as item data); a value may also be typed.
// The field chosen last is kept per grid type (RegLoadCmbField, saved on OK).
// Other modes prepare nothing.
#include "grids/GridCombo.h"
#include "platform/forms/Form.h"
#include <QString>
#include <QVariant>

class dlgInput : public forms::Form {
    Q_OBJECT
public:
    explicit dlgInput(QWidget* parent = nullptr);

    void Init(int mode, const QVariant& parm = {}, const QString& text = {});
    // Mode 3: chooses the entry of cmbField chosen last for the grid type.
    void RegLoadCmbField();

    int mRet = 2;

    forms::Label* lblPrompt = nullptr;
    forms::ComboBox* cmbEdit = nullptr;
    forms::ComboBox* cmbField = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmbField_Click();
    QString FieldSettingName() const;
    int m_mode = 0;
    int m_gridType = 0;
    QString m_groupTable;
};

// The batch-edit dialog of the grid library: dlgInput in mode 3 over the
// main window. Installed by the start of the program (SetBatchEditDialog).
BatchEditAnswer ShowBatchEditDialog(const BatchEditRequest& request);

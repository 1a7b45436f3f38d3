#pragma once
// The common input dialog. Mode 22 is the permission-template chooser:
// caption and prompt "请选择权限模板", only the drop-down list cmbEdit shown,
// filled with the template users of the open account set (Name shown, the
// row's ID as item data). The opener shows it modally and reads mRet (1 OK,
// 2 Cancel or closed) and cmbEdit's ListIndex (-1: nothing chosen) and
// ItemData. Other modes prepare nothing.
#include "platform/forms/Form.h"
#include <QString>
#include <QVariant>

class dlgInput : public forms::Form {
    Q_OBJECT
public:
    explicit dlgInput(QWidget* parent = nullptr);

    void Init(int mode, const QVariant& parm = {}, const QString& text = {});

    int mRet = 2;

    forms::Label* lblPrompt = nullptr;
    forms::ComboBox* cmbEdit = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void cmdOK_Click();
    void cmdCancel_Click();
    int m_mode = 0;
};

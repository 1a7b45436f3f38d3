#pragma once
// The appearance options dialog: the control font size.
#include "platform/forms/Form.h"

class frmOption : public forms::Form {
    Q_OBJECT
public:
    explicit frmOption(QWidget* parent = nullptr);
    forms::ComboBox* cmbFontSize = nullptr; // "标准", "中等", "大字体": NormalSize, MiddleSize, LargeSize
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;
    int Modal = 0;
    void cmdOK_Click();

private:
    void Form_Load();
};

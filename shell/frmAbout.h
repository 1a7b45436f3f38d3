#pragma once
// The about window "关于": the program's title and version, shown modally by
// the main window. Its place is restored when it loads and saved when it closes.
#include "platform/forms/Form.h"

// "版本：" followed by the major version, ".", the minor version, "." and the
// revision of the running program ("版本：1.0.0").
QString AppVersionText();

class frmAbout : public forms::Form {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;
    forms::Label* lblTitle = nullptr;
    forms::Label* lblVersion = nullptr;   // the version text and one blank
    forms::Label* lblSoftCorp = nullptr;
    forms::PictureBox* picSoft = nullptr; // the product picture, hidden
    forms::PictureBox* picLogo = nullptr; // the logo, shown
    forms::CommandButton* cmdClose = nullptr;

private:
    void Form_Load();
};

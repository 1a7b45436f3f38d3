#pragma once
// The about window "关于": the program's title and version.
#include "platform/forms/Form.h"

class frmAbout : public forms::Form {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;
};

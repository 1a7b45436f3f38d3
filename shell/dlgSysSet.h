#pragma once
// The options dialog "系统选项": a tree of option pages on the left, one
// page at a time on the right, and 确定, 取消 and 应用 for the whole dialog.
#include "platform/forms/Form.h"

class dlgSysSet : public forms::Form {
    Q_OBJECT
public:
    explicit dlgSysSet(QWidget* parent = nullptr);
    ~dlgSysSet() override;

    // The page to open on, by its tree key ("01K").
    void Init(const QString& strKey);

    QString mstrSysKey;
};

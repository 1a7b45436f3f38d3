#include "shell/frmOption.h"
#include "core/Settings.h"
#include "core/ui/CtrlFont.h"
#include "core/ui/WinPos.h"
#include "platform/runtime/Error.h"

frmOption::frmOption(QWidget* parent) : forms::Form(QStringLiteral("frmOption"), parent)
{
    SetCaption(QStringLiteral("外观选项"));
    Move(0, 0, 4800, 2400);
    auto* l = Create<forms::Label>(QStringLiteral("lblFontSize"));
    l->SetCaption(QStringLiteral("字体大小："));
    l->Move(240, 420, 1200, 300);
    cmbFontSize = Create<forms::ComboBox>(QStringLiteral("cmbFontSize"));
    cmbFontSize->SetStyle(forms::ComboBox::vbComboDropdownList);
    cmbFontSize->Move(1500, 360, 2800, 330);
    // The operator sees the names, the settings keep the values.
    for (const QString& value : FontSizeValues())
        cmbFontSize->AddItem(FontSizeName(value));
    cmdOK = Create<forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->SetCaption(QStringLiteral("确定(&O)"));
    cmdOK->SetDefault(true);
    cmdOK->Move(1700, 1300, 1200, 420);
    cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->SetCaption(QStringLiteral("取消(&C)"));
    cmdCancel->SetCancel(true);
    cmdCancel->Move(3100, 1300, 1200, 420);
    connect(this, &forms::Form::LoadEvent, this, &frmOption::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, [this](int&) {
        try { SaveFormPos(this); } catch (...) { rt::Err().Clear(); }
    });
    connect(cmdOK, &forms::Control::Click, this, &frmOption::cmdOK_Click);
    connect(cmdCancel, &forms::Control::Click, this, [this] {
        Modal = 2;
        Unload();
    });
}

void frmOption::Form_Load()
{
    Modal = 0;
    try { LoadFormPos(this); } catch (...) { rt::Err().Clear(); }
    const QString current = SysSetting().SysFontSize;
    const QStringList values = FontSizeValues();
    int index = 0;
    for (int i = 0; i < values.size(); ++i)
        if (values[i].compare(current, Qt::CaseInsensitive) == 0)
            index = i;
    cmbFontSize->SetListIndex(index);
}

void frmOption::cmdOK_Click()
{
    const QStringList values = FontSizeValues();
    const int index = cmbFontSize->ListIndex();
    SaveRegSetting(QStringLiteral("SysFontSize"), values.value(index < 0 ? 0 : index, values.first()));
    LoadSysSetting();
    Modal = 1;
    Unload();
}

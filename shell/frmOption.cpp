#include "shell/frmOption.h"
#include "core/Settings.h"
#include "core/ui/CtrlFont.h"
#include "core/ui/WinPos.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Twips.h"
#include <QListWidget>

namespace {
const char* const kThemeCaptions[] = {"Office 2000", "Office XP", "Office 2003", "Native WinXP", "Whidbey"};

// A step of the window that fails is passed over.
template <class F>
void Step(F&& f)
{
    try {
        f();
    } catch (...) {
        rt::Err().Clear();
    }
}

// While it lives, changes made by code raise none of the window's own actions.
class Quiet {
public:
    explicit Quiet(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~Quiet() { m_flag = m_old; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    bool& m_flag;
    bool m_old;
};
} // namespace

frmOption::frmOption(QWidget* parent) : forms::Form(QStringLiteral("frmOption"), parent)
{
    SetCaption(QStringLiteral("界面方案"));
    Move(0, 0, 8520, 5640);

    optSkinType = Create<forms::OptionButton>(QStringLiteral("optSkinType"));
    optSkinType->SetCaption(QStringLiteral("无皮肤"));
    optSkinType->Move(240, 180, 1300, 300);
    optSkinType->SetValue(true);
    optLocalSkins = Create<forms::OptionButton>(QStringLiteral("optLocalSkins"));
    optLocalSkins->SetCaption(QStringLiteral("本地皮肤"));
    optLocalSkins->Move(1620, 180, 1300, 300);
    optSystemSkins = Create<forms::OptionButton>(QStringLiteral("optSystemSkins"));
    optSystemSkins->SetCaption(QStringLiteral("系统皮肤"));
    optSystemSkins->Move(3000, 180, 1300, 300);

    lstSkinsView = new QListWidget;
    lstSkinsView->setGeometry(ui::RectFromTwips(240, 600, 4080, 1920));
    lstSkins = Host(QStringLiteral("ListBox"), QStringLiteral("lstSkins"), lstSkinsView);

    lblColorScheme = Create<forms::Label>(QStringLiteral("lblColorScheme"));
    lblColorScheme->SetCaption(QStringLiteral("颜色设置:"));
    lblColorScheme->Move(240, 2680, 1000, 300);
    cboColorScheme = Create<forms::ComboBox>(QStringLiteral("cboColorScheme"));
    cboColorScheme->SetStyle(forms::ComboBox::vbComboDropdownList);
    cboColorScheme->Move(1260, 2620, 1500, 330);
    cboFontSize = Create<forms::ComboBox>(QStringLiteral("cboFontSize"));
    cboFontSize->SetStyle(forms::ComboBox::vbComboDropdownList);
    cboFontSize->Move(2820, 2620, 1500, 330);
    lblFontSize = Create<forms::Label>(QStringLiteral("lblFontSize"));
    lblFontSize->SetCaption(QStringLiteral("字体:"));
    lblFontSize->Move(240, 3140, 1000, 300);
    cmbFontSize = Create<forms::ComboBox>(QStringLiteral("cmbFontSize"));
    cmbFontSize->SetStyle(forms::ComboBox::vbComboDropdownList);
    cmbFontSize->Move(1260, 3080, 3060, 330);

    frmOptions = Create<forms::Frame>(QStringLiteral("frmOptions"));
    frmOptions->SetCaption(QStringLiteral("皮肤选项"));
    frmOptions->Move(240, 3580, 4080, 1180);
    chkApplyColors = Create<forms::CheckBox>(QStringLiteral("chkApplyColors"), frmOptions);
    chkApplyColors->SetCaption(QStringLiteral("Apply Colors"));
    chkApplyColors->Move(180, 300, 1900, 300);
    chkApplyMetrics = Create<forms::CheckBox>(QStringLiteral("chkApplyMetrics"), frmOptions);
    chkApplyMetrics->SetCaption(QStringLiteral("Apply Metrics"));
    chkApplyMetrics->Move(2100, 300, 1860, 300);
    chkApplyFrameSkin = Create<forms::CheckBox>(QStringLiteral("chkApplyFrameSkin"), frmOptions);
    chkApplyFrameSkin->SetCaption(QStringLiteral("Apply Frame Skin"));
    chkApplyFrameSkin->Move(180, 720, 2400, 300);
    for (forms::CheckBox* c : {chkApplyColors, chkApplyMetrics, chkApplyFrameSkin})
        c->SetValue(forms::CheckBox::vbChecked);
    chkSaveToolBar = Create<forms::CheckBox>(QStringLiteral("chkSaveToolBar"));
    chkSaveToolBar->SetCaption(QStringLiteral("允许工具栏自定义保存"));
    chkSaveToolBar->Move(4560, 3700, 3600, 300);

    frmThemes = Create<forms::Frame>(QStringLiteral("frmThemes"));
    frmThemes->SetCaption(QStringLiteral("CommandBars 外观"));
    frmThemes->Move(4560, 180, 3720, 3360);
    for (int i = 0; i < 5; ++i) {
        auto* o = Create<forms::OptionButton>(QStringLiteral("optCommandBarTheme"), frmThemes, i);
        o->SetCaption(QString::fromLatin1(kThemeCaptions[i]));
        o->Move(240, 300 + i * 380, 3000, 300);
        optCommandBarTheme.append(o);
    }
    // The colour variants stand in a box of their own: choosing one leaves
    // the theme options as they are.
    auto* variants = Create<forms::Frame>(QStringLiteral("fraColors"), frmThemes);
    variants->Move(150, 2220, 3420, 960);
    optBlue = Create<forms::OptionButton>(QStringLiteral("optBlue"), variants);
    optBlue->SetCaption(QStringLiteral("Blue"));
    optBlue->Move(120, 360, 1000, 300);
    optOlive = Create<forms::OptionButton>(QStringLiteral("optOlive"), variants);
    optOlive->SetCaption(QStringLiteral("Olive"));
    optOlive->Move(1160, 360, 1000, 300);
    optMetallic = Create<forms::OptionButton>(QStringLiteral("optMetallic"), variants);
    optMetallic->SetCaption(QStringLiteral("Metallic"));
    optMetallic->Move(2200, 360, 1200, 300);

    cmdApply = Create<forms::CommandButton>(QStringLiteral("cmdApply"));
    cmdApply->SetCaption(QStringLiteral("应用(&A)"));
    cmdApply->Move(4560, 4920, 1140, 420);
    cmdOK = Create<forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->SetCaption(QStringLiteral("确  定"));
    cmdOK->SetDefault(true);
    cmdOK->Move(5790, 4920, 1140, 420);
    cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->SetCaption(QStringLiteral("取  消"));
    cmdCancel->SetCancel(true);
    cmdCancel->Move(7020, 4920, 1140, 420);

    connect(this, &forms::Form::LoadEvent, this, &frmOption::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, [this](int&) { Step([this] { SaveFormPos(this); }); });
    connect(optLocalSkins, &forms::Control::Click, this, [this] { if (!m_loading) ListSkins(0); });
    connect(optSystemSkins, &forms::Control::Click, this, [this] { if (!m_loading) ListSkins(1); });
    connect(lstSkinsView, &QListWidget::currentRowChanged, this, [this] { if (!m_loading) lstSkins_Click(); });
    connect(cboColorScheme, &forms::Control::Click, this, [this] { if (!m_loading) ApplySkin(); });
    connect(cboFontSize, &forms::Control::Click, this, [this] { if (!m_loading) ApplySkin(); });
    for (int i = 0; i < 5; ++i)
        connect(optCommandBarTheme[i], &forms::Control::Click, this, [this, i] { if (!m_loading) ThemeClick(i); });
    connect(optBlue, &forms::Control::Click, this, [this] { VariantClick(1); });
    connect(optOlive, &forms::Control::Click, this, [this] { VariantClick(2); });
    connect(optMetallic, &forms::Control::Click, this, [this] { VariantClick(3); });
    connect(chkApplyColors, &forms::Control::Click, this, [this] { ApplyOptionClick(chkApplyColors, SkinApplyColors); });
    connect(chkApplyFrameSkin, &forms::Control::Click, this, [this] { ApplyOptionClick(chkApplyFrameSkin, SkinApplyFrame); });
    connect(chkApplyMetrics, &forms::Control::Click, this, [this] {
        ApplyOptionClick(chkApplyMetrics, SkinApplyMetrics);
        if (!m_loading)
            cboFontSize->SetEnabled(chkApplyMetrics->Value() == forms::CheckBox::vbChecked);
    });
    connect(cmdApply, &forms::Control::Click, this, [this] { SaveSysSetting(); });
    connect(cmdOK, &forms::Control::Click, this, &frmOption::cmdOK_Click);
    connect(cmdCancel, &forms::Control::Click, this, [this] {
        Modal = 2;
        Unload();
    });
}

void frmOption::Form_Load()
{
    Modal = 0;
    m_main = ui::MainShell().OwnerWindow();
    const SysSettingValues& v = SysSetting();
    // The stored theme reaches the main window's command bars as the window opens.
    Step([&] {
        if (v.VisualTheme >= 0 && v.VisualTheme < optCommandBarTheme.size()) {
            {
                Quiet quiet(m_loading);
                optCommandBarTheme[v.VisualTheme]->SetValue(true);
            }
            ThemeClick(v.VisualTheme);
        }
    });
    Step([this] { LoadFormPos(this); });
    Step([&] {
        Quiet quiet(m_loading);
        for (forms::CheckBox* c : {chkApplyColors, chkApplyMetrics, chkApplyFrameSkin})
            c->SetValue(forms::CheckBox::vbChecked);
        cboFontSize->SetEnabled(true);
        if (v.SkinType == 0)
            optLocalSkins->SetValue(true);
        else if (v.SkinType == 1)
            optSystemSkins->SetValue(true);
        else
            optSkinType->SetValue(true);
    });
    Step([&] { ListSkins(v.SkinType == 0 || v.SkinType == 1 ? v.SkinType : 2); });
    Step([&] { SelectSkin(v.SkinFile >= 0 && v.SkinFile < lstSkinsView->count() ? v.SkinFile : -1); });
    // The window shows the stored scheme, so that confirming it untouched
    // keeps it; the first entries stand only where the skin lacks it.
    Step([&] {
        Quiet quiet(m_loading);
        for (const auto& [box, stored] : {std::pair{cboColorScheme, v.SkinColor}, std::pair{cboFontSize, v.SkinFontSize}})
            for (int i = 0; i < box->ListCount(); ++i)
                if (box->List(i) == stored)
                    box->SetListIndex(i);
    });
    Step([&] {
        chkSaveToolBar->SetValue(v.SkinSaveToolBar == 1 ? forms::CheckBox::vbChecked : forms::CheckBox::vbUnchecked);
    });
    Step([&] {
        cmbFontSize->Clear();
        // The operator sees the names, the settings keep the values.
        const QStringList values = FontSizeValues();
        for (const QString& value : values)
            cmbFontSize->AddItem(FontSizeName(value));
        cmbFontSize->SetListIndex(int(values.indexOf(v.SysFontSize)));
    });
}

void frmOption::ListSkins(int skinType)
{
    Quiet quiet(m_loading);
    lstSkinsView->clear();
    cboColorScheme->Clear();
    cboFontSize->Clear();
    Descriptions = EnumerateSkins(skinType);
    for (const SkinDescription& d : Descriptions)
        lstSkinsView->addItem(d.Name);
    lstSkinsView->setCurrentRow(-1);
}

int frmOption::SkinListIndex() const
{
    return lstSkinsView->currentRow();
}

void frmOption::SelectSkin(int index)
{
    {
        Quiet quiet(m_loading);
        lstSkinsView->setCurrentRow(index >= 0 && index < lstSkinsView->count() ? index : -1);
    }
    lstSkins_Click();
}

void frmOption::lstSkins_Click()
{
    const int index = SkinListIndex();
    if (index < 0 || index >= Descriptions.size())
        return;
    {
        Quiet quiet(m_loading);
        cboColorScheme->Clear();
        cboFontSize->Clear();
        for (const SkinScheme& s : Descriptions.at(index).Schemes)
            AddIniFile(s);
        if (cboColorScheme->ListCount() > 0)
            cboColorScheme->SetListIndex(0);
        if (cboFontSize->ListCount() > 0)
            cboFontSize->SetListIndex(0);
    }
    ApplySkin();
}

void frmOption::AddIniFile(const SkinScheme& iniFile)
{
    auto addOnce = [](forms::ComboBox* box, const QString& text) {
        for (int i = 0; i < box->ListCount(); ++i)
            if (box->List(i) == text)
                return;
        box->AddItem(text);
    };
    addOnce(cboColorScheme, iniFile.ColorSchemeName);
    addOnce(cboFontSize, iniFile.FontSizeName);
}

void frmOption::SetColorSystemTheme(int clr)
{
    CommandBarsGlobalSettings().SystemTheme = clr;
}

void frmOption::ApplyTheme(int iIndex)
{
    if (iIndex < 0 || iIndex > 4)
        return;
    SetColorSystemTheme(6);
    if (cmdbars::CommandBars* bars = MainCommandBars(m_main))
        bars->SetVisualTheme(iIndex);
    SkinEngine().SetCommandBarsLook(iIndex, 6);
}

void frmOption::ThemeClick(int index)
{
    SysSetting().VisualTheme = index;
    ApplyTheme(index);
}

void frmOption::VariantClick(int clr)
{
    SetColorSystemTheme(clr);
    if (cmdbars::CommandBars* bars = MainCommandBars(m_main))
        bars->SetVisualTheme(2);
    SkinEngine().SetCommandBarsLook(2, clr);
}

void frmOption::ApplyOptionClick(forms::CheckBox* box, int bit)
{
    if (m_loading)
        return;
    SkinFramework& engine = SkinEngine();
    int mask = engine.ApplyOptions();
    if (box->Value() == forms::CheckBox::vbChecked)
        mask |= bit;
    else
        mask &= ~bit;
    engine.SetApplyOptions(mask);
}

void frmOption::ApplySkin() {}

void frmOption::ApplySkinEx()
{
    SkinFramework& engine = SkinEngine();
    if (optSkinType->Value()) {
        engine.LoadSkin(QString(), QString());
        return;
    }
    const int index = SkinListIndex();
    if (index < 0 || index >= Descriptions.size() || cboFontSize->ListIndex() < 0 || cboColorScheme->ListIndex() < 0)
        return;
    const QString colour = cboColorScheme->Text();
    const QString size = cboFontSize->Text();
    bool found = false;
    const SkinDescription& d = Descriptions.at(index);
    for (const SkinScheme& s : d.Schemes)
        if (s.ColorSchemeName == colour && s.FontSizeName == size) {
            engine.LoadSkin(d.Path, s.IniName);
            found = true;
        }
    if (!found)
        engine.LoadSkin(QString(), QString());
    ApplyTheme(SysSetting().VisualTheme);
}

void frmOption::SaveSysSetting()
{
    auto check = [](forms::CheckBox* c) { return c->Value() == forms::CheckBox::vbChecked ? 1 : 0; };
    Step([this] { ApplySkinEx(); });
    SaveRegSetting(QStringLiteral("SkinType"), optLocalSkins->Value() ? 0 : optSystemSkins->Value() ? 1 : 2);
    SaveRegSetting(QStringLiteral("SkinFile"), SkinListIndex());
    SaveRegSetting(QStringLiteral("SkinColor"), cboColorScheme->ListIndex() >= 0 ? cboColorScheme->Text() : QString());
    SaveRegSetting(QStringLiteral("SkinFontSize"), cboFontSize->ListIndex() >= 0 ? cboFontSize->Text() : QString());
    const int size = cmbFontSize->ListIndex();
    SaveRegSetting(QStringLiteral("SysFontSize"), size >= 0 ? FontSizeValues().value(size) : QString());
    SaveRegSetting(QStringLiteral("SkinOption0"), check(chkApplyFrameSkin));
    SaveRegSetting(QStringLiteral("SkinOption1"), check(chkApplyMetrics));
    SaveRegSetting(QStringLiteral("SkinOption2"), check(chkApplyColors));
    SaveRegSetting(QStringLiteral("SkinSaveToolBar"), check(chkSaveToolBar));
    for (int i = 0; i < optCommandBarTheme.size(); ++i)
        if (optCommandBarTheme[i]->Value())
            SaveRegSetting(QStringLiteral("VisualTheme"), i);
    LoadSysSetting();
}

void frmOption::cmdOK_Click()
{
    SaveSysSetting();
    Modal = 1;
    Unload();
}

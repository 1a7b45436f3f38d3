#pragma once
// The appearance window "界面方案": the skin (its source, the skin, its colour
// scheme and font size), the apply options of the skin engine, the theme of
// the command bars with its colour variant, and the font size class of the
// forms. Theme, variant and apply options take effect on the main window the
// moment they are clicked; skin, scheme and size on "应用(&A)" or "确  定",
// which also store every choice in the settings store and reload the
// per-user options. "取  消" closes without storing. The main window shows
// it modeless, one window at a time.
#include "platform/forms/Form.h"
#include "shell/Skin.h"

class QListWidget;
namespace forms { class HostedControl; }

class frmOption : public forms::Form {
    Q_OBJECT
public:
    explicit frmOption(QWidget* parent = nullptr);

    forms::OptionButton* optSkinType = nullptr;    // "无皮肤"
    forms::OptionButton* optLocalSkins = nullptr;  // "本地皮肤"
    forms::OptionButton* optSystemSkins = nullptr; // "系统皮肤"
    forms::HostedControl* lstSkins = nullptr;      // the skin names
    QListWidget* lstSkinsView = nullptr;
    forms::Label* lblColorScheme = nullptr;
    forms::ComboBox* cboColorScheme = nullptr;
    forms::ComboBox* cboFontSize = nullptr;        // the font-size names of the skin
    forms::Label* lblFontSize = nullptr;
    forms::ComboBox* cmbFontSize = nullptr;        // "标准", "中等", "大字体": NormalSize, MiddleSize, LargeSize
    forms::Frame* frmOptions = nullptr;            // "皮肤选项"
    forms::CheckBox* chkApplyColors = nullptr;
    forms::CheckBox* chkApplyMetrics = nullptr;
    forms::CheckBox* chkApplyFrameSkin = nullptr;
    forms::CheckBox* chkSaveToolBar = nullptr;     // "允许工具栏自定义保存"
    forms::Frame* frmThemes = nullptr;             // "CommandBars 外观"
    QList<forms::OptionButton*> optCommandBarTheme; // 0 "Office 2000" .. 4 "Whidbey"
    forms::OptionButton* optBlue = nullptr;
    forms::OptionButton* optOlive = nullptr;
    forms::OptionButton* optMetallic = nullptr;
    forms::CommandButton* cmdApply = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;
    int Modal = 0; // 1 after "确  定", 2 after "取  消"

    // The skins listed (the source chosen).
    SkinDescriptions Descriptions;

    void SetColorSystemTheme(int clr);
    void ApplyTheme(int iIndex);
    void ApplySkin();
    void ApplySkinEx();
    void SaveSysSetting();
    void AddIniFile(const SkinScheme& iniFile);

    // The entry of lstSkins selected (-1 none); selecting one as the
    // operator's click does (the scheme lists fill).
    int SkinListIndex() const;
    void SelectSkin(int index);
    // The main window the window works on (the shell's window).
    QWidget* MainWindow() const { return m_main; }

    void cmdOK_Click();

private:
    void Form_Load();
    void ListSkins(int skinType);
    void lstSkins_Click();
    void ThemeClick(int index);
    void VariantClick(int clr);
    void ApplyOptionClick(forms::CheckBox* box, int bit);
    QWidget* m_main = nullptr;
    bool m_loading = false;
};

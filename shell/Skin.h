#pragma once
// The look of the program: skins, the theme of the command bars and the
// skin's font size. A skin is a Qt style with a style sheet and a font size
// per colour scheme. Skins come from one of two sources:
//  - local skins: the *.skin files of the folder Skin in the program folder
//    (text files, see below), that folder only;
//  - system skins: the Qt styles this platform offers (QStyleFactory), each a
//    skin with one scheme "NormalColor" / "NormalSize".
// The look is the application's: every window follows it.
//
// A skin file (UTF-8):
//   [Skin]
//   Name=经典蓝
//   Style=Fusion
//   [Scheme BlueNormal]          ; the scheme's ini name
//   Color=Blue                   ; colour-scheme name
//   FontSize=NormalSize          ; font-size name
//   Font=9                       ; point size of the application font (optional)
//   QWidget { ... }              ; every other line: the scheme's style sheet
// Lines starting with ";" are comments.
#include <QList>
#include <QString>

class QWidget;
namespace cmdbars { class CommandBars; }

struct SkinScheme {
    QString ColorSchemeName;
    QString FontSizeName;
    QString IniName;
};

struct SkinDescription {
    QString Name;
    QString Path; // the file; "style:" + key for a system skin
    QList<SkinScheme> Schemes;
};
using SkinDescriptions = QList<SkinDescription>;

// The apply options of the skin engine (a mask).
enum SkinApplyOption : int { SkinApplyMetrics = 1, SkinApplyFrame = 2, SkinApplyColors = 4 };

// The skin engine of the main window. Metrics: the scheme's font size; frame:
// the skin's Qt style; colours: the scheme's style sheet.
class SkinFramework {
public:
    // The skins of a folder in file-name order (sub-folders too with
    // recursive); files that cannot be read are left out. An empty or missing
    // folder gives an empty list.
    SkinDescriptions EnumerateSkinDirectory(const QString& folder, bool recursive) const;
    // The system skins.
    SkinDescriptions EnumerateSystemSkins() const;
    // Loads a skin with one of its schemes; two empty texts switch skinning
    // off (the look the program started with). False, with nothing changed,
    // for a skin or scheme that cannot be read.
    bool LoadSkin(const QString& path, const QString& iniName);
    // Puts a window under the skin (repaints it in the current look).
    void ApplyWindow(QWidget* window);
    int ApplyOptions() const { return m_options; }
    // Changes the mask; the loaded skin follows at once.
    void SetApplyOptions(int options);

    // What is loaded: the path and the scheme's ini name, "" when none.
    const QString& LoadedPath() const { return m_path; }
    const QString& LoadedIni() const { return m_ini; }
    // The look of the command bars (see SetCommandBarsLook), part of the
    // application's style sheet.
    void SetCommandBarsLook(int visualTheme, int colorTheme);
    // The application style sheet the engine composed last.
    const QString& StyleSheet() const { return m_sheet; }
    // The Qt style the engine set last ("" while the starting one stands).
    const QString& AppliedStyle() const { return m_appliedStyle; }

private:
    void apply();
    int m_options = SkinApplyMetrics | SkinApplyFrame | SkinApplyColors;
    QString m_path, m_ini;
    QString m_style, m_schemeSheet;
    double m_fontPoints = 0;
    int m_barTheme = -1, m_barColor = 0;
    QString m_sheet;
    QString m_appliedStyle;
    bool m_fontSet = false;
};
SkinFramework& SkinEngine();

// The skin list InitSkin enumerated, kept for the run.
SkinDescriptions& gSkinDescriptions();
// The folder of the local skins: Skin in the program folder.
QString LocalSkinFolder();
// The skins of a source: 0 local, 1 system; any other value none.
SkinDescriptions EnumerateSkins(int skinType);

// The colour manager of the command bars: its system colour theme (1 "Blue",
// 2 "Olive", 3 "Metallic" of the "Office 2003" theme; 6 the theme's own).
struct CommandBarsColorManager {
    int SystemTheme = 6;
};
CommandBarsColorManager& CommandBarsGlobalSettings();

// The command bars of the main window: the cmdbars::CommandBars object the
// window holds as a child, else the model of the CommandBarsView that shows
// the window's bars; null when it has neither.
cmdbars::CommandBars* MainCommandBars(QWidget* mainWindow);

// Loads the skin of the per-user settings (SysSetting(): SkinType, SkinFile,
// SkinColor, SkinFontSize) and puts the main window under it; called once by
// the main window as it loads. A failing step is passed over; a skin whose
// schemes do not offer the stored colour and size, a position outside the
// list or SkinType 2 leave the program without a skin.
void InitSkin(QWidget* mainWindow);

/*
 * Finds skins, loads one and applies it to the whole application as a widget style, a font size
 * and a style sheet. InitSkin drives this at start: it lists the skins for the stored type, picks
 * the stored one by position and has the engine load it. LoadSkin and the setters only change the
 * engine's members and then call apply(), which compares them with what is in force and changes
 * what differs. The look the program started with is recorded before the first change, because
 * unloading a skin means going back to it.
 */
#include "shell/Skin.h"
#include "core/Printers.h"
#include "core/Settings.h"
#include "core/System.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/CommandBarsView.h"
#include "platform/runtime/App.h"
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {

// The look the program started with, taken before the first skin changes it.
struct StartLook {
    bool taken = false;
    QString style;
    QFont font;
};
StartLook& startLook()
{
    static StartLook look;
    // Without an application object nothing is recorded and the next call tries again. Once taken,
    // the values stay fixed; a later reading would pick up a skin's own style and font.
    if (!look.taken && qApp) {
        look.taken = true;
        look.style = QApplication::style() ? QApplication::style()->name() : QString();
        look.font = QApplication::font();
    }
    return look;
}

// The parsed content of one skin file: the base style shared by its schemes, and for each scheme a
// font size in points and a style sheet.
struct SkinFile {
    QString name, style;
    struct Scheme {
        SkinScheme scheme;
        double font = 0;
        QString sheet;
    };
    QList<Scheme> schemes;
};

// Reads the file line by line under the section last opened. It returns false only when the file
// cannot be opened; unknown sections and unknown keys of the Skin section are skipped silently.
bool ReadSkinFile(const QString& path, SkinFile& out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    static const QRegularExpression header(QStringLiteral("^\\[(.+)\\]\\s*$"));
    static const QRegularExpression keyLine(QStringLiteral("^(\\w+)\\s*=(.*)$"));
    enum { None, Skin, Scheme } section = None;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // A semicolon starts a comment line in any section, so a style-sheet line must not begin
        // with one.
        if (trimmed.startsWith(QLatin1Char(';')))
            continue;
        if (const auto m = header.match(trimmed); m.hasMatch()) {
            const QString title = m.captured(1).trimmed();
            if (title.compare(QStringLiteral("Skin"), Qt::CaseInsensitive) == 0) {
                section = Skin;
            } else if (title.startsWith(QStringLiteral("Scheme "), Qt::CaseInsensitive)) {
                section = Scheme;
                SkinFile::Scheme s;
                // "Scheme " has seven characters, so "[Scheme Blue.ini]" yields the name
                // "Blue.ini", which LoadSkin later compares exactly.
                s.scheme.IniName = title.mid(7).trimmed();
                out.schemes.append(s);
            } else {
                section = None;
            }
            continue;
        }
        const auto kv = keyLine.match(trimmed);
        if (section == Skin && kv.hasMatch()) {
            const QString key = kv.captured(1), value = kv.captured(2).trimmed();
            if (key == QLatin1String("Name"))
                out.name = value;
            else if (key == QLatin1String("Style"))
                out.style = value;
        } else if (section == Scheme) {
            // The list cannot be empty here, since the section becomes Scheme only together with
            // an append.
            SkinFile::Scheme& s = out.schemes.last();
            // Key names are case-sensitive, unlike the section titles. Every line that is not one
            // of the three keys belongs to the style sheet and is kept with its indentation;
            // "color: red;" has no equals sign and ends up there.
            if (kv.hasMatch() && kv.captured(1) == QLatin1String("Color"))
                s.scheme.ColorSchemeName = kv.captured(2).trimmed();
            else if (kv.hasMatch() && kv.captured(1) == QLatin1String("FontSize"))
                s.scheme.FontSizeName = kv.captured(2).trimmed();
            else if (kv.hasMatch() && kv.captured(1) == QLatin1String("Font"))
                s.font = kv.captured(2).trimmed().toDouble();
            else
                s.sheet += line + QLatin1Char('\n');
        }
    }
    // A file without a name is listed under its file name: "Blue.skin" becomes "Blue".
    if (out.name.isEmpty())
        out.name = QFileInfo(path).completeBaseName();
    return true;
}

// The style sheet of a command-bar theme: the menu bar and the tool bars.
QString BarsSheet(int theme, int colour)
{
    // Builds the rules from four colours: gradient top, gradient bottom, tool-bar border and
    // highlight.
    auto bars = [](const QString& top, const QString& bottom, const QString& border, const QString& hover) {
        return QStringLiteral("QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); }\n"
                              "QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);"
                              " border-bottom: 1px solid %3; }\n"
                              "QMenuBar::item:selected, QToolBar QToolButton:hover { background: %4; }\n")
            .arg(top, bottom, border, hover);
    };
    // The colour variant counts only for theme 2. Theme 3 and unknown numbers give an empty sheet,
    // which leaves the bars to the widget style.
    switch (theme) {
    case 0: // Office 2000
        return bars(QStringLiteral("#d4d0c8"), QStringLiteral("#d4d0c8"), QStringLiteral("#808080"), QStringLiteral("#b6bdd2"));
    case 1: // Office XP
        return bars(QStringLiteral("#f6f6f6"), QStringLiteral("#ebe9e6"), QStringLiteral("#a7a6aa"), QStringLiteral("#c1d2ee"));
    case 2: // Office 2003 in its colour variant
        switch (colour) {
        case 2: return bars(QStringLiteral("#f4f7de"), QStringLiteral("#b7c691"), QStringLiteral("#608058"), QStringLiteral("#ffd591"));
        case 3: return bars(QStringLiteral("#f3f4fa"), QStringLiteral("#bbbacf"), QStringLiteral("#7c7c94"), QStringLiteral("#ffd591"));
        default: return bars(QStringLiteral("#e3effe"), QStringLiteral("#9ebff6"), QStringLiteral("#3b619c"), QStringLiteral("#ffd591"));
        }
    case 4: // Whidbey
        return bars(QStringLiteral("#fafaf7"), QStringLiteral("#e4e2d5"), QStringLiteral("#c1c1a8"), QStringLiteral("#c1d2ee"));
    default: // 3 Native WinXP: the style's own bars
        return {};
    }
}

// Under a style sheet a new application font reaches only part of the open
// windows, and a font a widget took over from its parent sticks to it. Every
// widget whose font no code set is made to take its parent's (a window: the
// application's) again, parents first; fonts that code set (the controls of
// the forms after the interface font size) stay as they are.
void FollowFont(QWidget* w)
{
    // A default QFont sets no attribute of its own, so the widget inherits again and its
    // WA_SetFont flag stays off, ready for the next change.
    if (!w->testAttribute(Qt::WA_SetFont))
        w->setFont(QFont());
    // Children come after their parent, so they inherit the font it has just received.
    for (QObject* o : w->children())
        if (auto* child = qobject_cast<QWidget*>(o))
            FollowFont(child);
}

void FollowApplicationFont()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        FollowFont(top);
}

} // namespace

SkinDescriptions SkinFramework::EnumerateSkinDirectory(const QString& folder, bool recursive) const
{
    SkinDescriptions out;
    if (folder.isEmpty() || !QDir(folder).exists())
        return out;
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.skin")}, QDir::Files,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext())
        files << it.next();
    // The stored setting SkinFile is a position in this list, and directory order is not
    // guaranteed; sorting by path keeps the position meaningful from run to run.
    files.sort();
    for (const QString& path : files) {
        SkinFile skin;
        if (!ReadSkinFile(path, skin))
            continue;
        SkinDescription d;
        d.Name = skin.name;
        d.Path = path;
        for (const SkinFile::Scheme& s : skin.schemes)
            d.Schemes.append(s.scheme);
        out.append(d);
    }
    return out;
}

SkinDescriptions SkinFramework::EnumerateSystemSkins() const
{
    SkinDescriptions out;
    // The "style:" prefix tells LoadSkin that the path names a Qt style and not a file, for
    // example "style:Fusion". Each style offers a single scheme with an empty ini name.
    for (const QString& key : QStyleFactory::keys())
        out.append({key, QStringLiteral("style:") + key, {{QStringLiteral("NormalColor"), QStringLiteral("NormalSize"), QString()}}});
    return out;
}

// Accepts an empty path, a "style:" path or a skin file. The members change only after the checks
// have passed, so a false result leaves the current skin in force.
bool SkinFramework::LoadSkin(const QString& path, const QString& iniName)
{
    // Must come before any change, or the skin's look would be recorded as the starting one.
    startLook();
    // Unloading clears the skin but not the command-bar look, so apply() still adds the bars'
    // sheet.
    if (path.isEmpty()) {
        m_path.clear();
        m_ini.clear();
        m_style.clear();
        m_schemeSheet.clear();
        m_fontPoints = 0;
        apply();
        return true;
    }
    if (path.startsWith(QLatin1String("style:"))) {
        const QString key = path.mid(6);
        if (!QStyleFactory::keys().contains(key, Qt::CaseInsensitive))
            return false;
        m_style = key;
        m_schemeSheet.clear();
        m_fontPoints = 0;
    } else {
        SkinFile skin;
        if (!ReadSkinFile(path, skin))
            return false;
        const SkinFile::Scheme* found = nullptr;
        // The ini name must match exactly; if two schemes share it, the last one is taken.
        for (const SkinFile::Scheme& s : skin.schemes)
            if (s.scheme.IniName == iniName)
                found = &s;
        if (!found)
            return false;
        m_style = skin.style.isEmpty() ? QStringLiteral("Fusion") : skin.style;
        m_schemeSheet = found->sheet;
        // A size of 0, which also results from a missing or unreadable number, means that the skin
        // sets no font.
        m_fontPoints = found->font;
    }
    m_path = path;
    m_ini = iniName;
    apply();
    return true;
}

void SkinFramework::ApplyWindow(QWidget* window)
{
    if (!window)
        return;
    if (QStyle* s = window->style()) {
        // Unpolishing and polishing again makes the style set up this window afresh; update() then
        // repaints it.
        s->unpolish(window);
        s->polish(window);
    }
    window->update();
}

void SkinFramework::SetApplyOptions(int options)
{
    // Unchanged options cost nothing, as apply() may restyle every widget.
    if (m_options == options)
        return;
    m_options = options;
    apply();
}

void SkinFramework::SetCommandBarsLook(int visualTheme, int colorTheme)
{
    m_barTheme = visualTheme;
    m_barColor = colorTheme;
    apply();
}

void SkinFramework::apply()
{
    if (!qApp)
        return;
    const StartLook& start = startLook();
    // Under a style sheet the application's style is the sheet's wrapper,
    // so the engine keeps the name of the style it set itself.
    const QString style = (m_options & SkinApplyFrame) && !m_style.isEmpty() ? m_style : start.style;
    // Until the engine has set a style itself, the starting style counts as the one in force. If
    // the factory does not know the name, create() returns null, the present style stays and
    // m_appliedStyle keeps its value.
    if (!style.isEmpty() && style.compare(m_appliedStyle.isEmpty() ? start.style : m_appliedStyle, Qt::CaseInsensitive) != 0)
        if (QStyle* s = QStyleFactory::create(style)) {
            QApplication::setStyle(s);
            m_appliedStyle = style;
        }
    // The font is touched only while a skin sets one, and given back after.
    const QFont fontBefore = QApplication::font();
    // The size is put on a copy of the starting font, so family and weight survive a change of
    // skins.
    if ((m_options & SkinApplyMetrics) && m_fontPoints > 0) {
        QFont font = start.font;
        font.setPointSizeF(m_fontPoints);
        QApplication::setFont(font);
        m_fontSet = true;
    } else if (m_fontSet) {
        QApplication::setFont(start.font);
        m_fontSet = false;
    }
    QString sheet;
    if ((m_options & SkinApplyColors) && !m_path.isEmpty())
        sheet += m_schemeSheet;
    sheet += BarsSheet(m_barTheme, m_barColor);
    // Setting a sheet restyles all widgets, so it is done only on a difference. The application's
    // own sheet is compared too, which catches a change made outside the engine.
    if (sheet != m_sheet || qApp->styleSheet() != sheet) {
        m_sheet = sheet;
        qApp->setStyleSheet(sheet);
    }
    // Comes last, when both the font and the sheet are in place, and only if the font really
    // changed.
    if (QApplication::font() != fontBefore)
        FollowApplicationFont();
}

SkinFramework& SkinEngine()
{
    static SkinFramework engine;
    return engine;
}

SkinDescriptions& gSkinDescriptions()
{
    static SkinDescriptions list;
    return list;
}

QString LocalSkinFolder()
{
    return rt::App().Path + QStringLiteral("/Skin");
}

SkinDescriptions EnumerateSkins(int skinType)
{
    // Type 0 lists the files directly in the Skin folder, type 1 the Qt styles; any other type
    // gives an empty list.
    if (skinType == 0)
        return SkinEngine().EnumerateSkinDirectory(LocalSkinFolder(), false);
    if (skinType == 1)
        return SkinEngine().EnumerateSystemSkins();
    return {};
}

CommandBarsColorManager& CommandBarsGlobalSettings()
{
    static CommandBarsColorManager m;
    return m;
}

cmdbars::CommandBars* MainCommandBars(QWidget* mainWindow)
{
    // Looks among the window's direct children for the bars, then for a view that has a model, and
    // returns null if neither exists.
    if (!mainWindow)
        return nullptr;
    if (auto* bars = mainWindow->findChild<cmdbars::CommandBars*>(QString(), Qt::FindDirectChildrenOnly))
        return bars;
    // Bars the window keeps itself are found through the view that shows them.
    for (auto* view : mainWindow->findChildren<cmdbars::CommandBarsView*>(QString(), Qt::FindDirectChildrenOnly))
        if (view->model())
            return view->model();
    return nullptr;
}

void InitSkin(QWidget* mainWindow)
{
    SysSettingValues& v = SysSetting();
    SkinFramework& engine = SkinEngine();
    if (GetOsVersion() >= 6 && IsWow64())
        v.SkinType = 2; // for this run only
    // Any type but 0 and 1 means no skin: it is normalised to 2, the starting look is applied and
    // the list of descriptions is left as it was.
    if (v.SkinType != 0 && v.SkinType != 1) {
        v.SkinType = 2;
        engine.LoadSkin(QString(), QString());
        return;
    }
    gSkinDescriptions() = EnumerateSkins(v.SkinType);
    bool found = false;
    // The stored position may be stale: with three skins only 0 to 2 are valid, and 3 leaves found
    // false.
    if (v.SkinFile >= 0 && v.SkinFile < gSkinDescriptions().size()) {
        const SkinDescription& d = gSkinDescriptions().at(v.SkinFile);
        // Every scheme of the stored colour and size is loaded; the last stays.
        for (const SkinScheme& s : d.Schemes)
            if (s.ColorSchemeName == v.SkinColor && s.FontSizeName == v.SkinFontSize) {
                engine.LoadSkin(d.Path, s.IniName);
                found = true;
            }
    }
    engine.ApplyWindow(mainWindow);
    // Metrics are switched on after loading; if that option was off, this call applies the skin
    // once more and its font size takes effect.
    engine.SetApplyOptions(engine.ApplyOptions() | SkinApplyMetrics);
    // Without a matching scheme the program returns to its starting look.
    if (!found)
        engine.LoadSkin(QString(), QString());
}

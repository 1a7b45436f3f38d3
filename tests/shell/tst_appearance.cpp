// Skins and the appearance window: skins listed from their folder, loaded
// with a scheme and applied to the application, the start's skin from the
// stored settings, and the window's round trip through the settings store.
#include "../TestSupport.h"
#include "../controls/SettingsHome.h"
#include "core/Settings.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/CommandBarsView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "shell/Skin.h"
#include "shell/frmOption.h"
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMainWindow>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

using testsupport::ProgramFolder;

namespace {
// Builds the UTF-8 text of one skin file. Each scheme needs all five entries, because s[0] to s[4]
// are read without a length check. The BlueLarge entry of a.skin becomes a section "[Scheme
// BlueLarge]" with Color=Blue, FontSize=LargeSize and Font=12, followed by its style sheet.
QByteArray SkinText(const QString& name, const QString& style, const QList<QStringList>& schemes)
{
    // schemes: ini name, colour, size, font points ("" none), style sheet
    QString t = QStringLiteral("; test skin\n[Skin]\n");
    // An empty name leaves the whole Name line out instead of writing an empty one. b.skin depends
    // on this: its title then has to come from the file name.
    if (!name.isEmpty())
        t += QStringLiteral("Name=") + name + QLatin1Char('\n');
    t += QStringLiteral("Style=") + style + QStringLiteral("\n\n");
    for (const QStringList& s : schemes) {
        t += QStringLiteral("[Scheme ") + s[0] + QStringLiteral("]\nColor=") + s[1] + QStringLiteral("\nFontSize=") + s[2] + QLatin1Char('\n');
        if (!s[3].isEmpty())
            t += QStringLiteral("Font=") + s[3] + QLatin1Char('\n');
        // The style sheet goes in as a bare line with no key, after the keyed lines of its
        // section. An empty one, as in d.skin, leaves a blank line.
        t += s[4] + QLatin1Char('\n');
    }
    return t.toUtf8();
}

// Three local skins (file-name order) and one in a sub-folder.
void WriteSkins(const ProgramFolder& folder)
{
    // mkpath also creates Skin on the way to Skin/more, so both folders exist before the files are
    // written.
    QDir(folder.path()).mkpath(QStringLiteral("Skin/more"));
    // Index 0. Its three schemes hold two distinct colours and two distinct sizes, and Olive with
    // LargeSize is not among them. Each scheme has its own background colour, so a test can tell
    // from the application's style sheet which one was loaded.
    folder.write(QStringLiteral("Skin/a.skin"),
                 SkinText(QStringLiteral("甲"), QStringLiteral("Fusion"),
                          {{QStringLiteral("BlueNormal"), QStringLiteral("Blue"), QStringLiteral("NormalSize"), QString(),
                            QStringLiteral("QMainWindow { background: #0000aa; }")},
                           {QStringLiteral("BlueLarge"), QStringLiteral("Blue"), QStringLiteral("LargeSize"), QStringLiteral("12"),
                            QStringLiteral("QMainWindow { background: #0000bb; }")},
                           {QStringLiteral("OliveNormal"), QStringLiteral("Olive"), QStringLiteral("NormalSize"), QString(),
                            QStringLiteral("QMainWindow { background: #00aa00; }")}}));
    // Index 1, with a single scheme. A stored Olive, or a stored LargeSize, therefore finds no
    // match here.
    folder.write(QStringLiteral("Skin/b.skin"),
                 SkinText(QString(), QStringLiteral("Windows"),
                          {{QStringLiteral("Silver"), QStringLiteral("Silver"), QStringLiteral("NormalSize"), QString(),
                            QStringLiteral("QMainWindow { background: #cccccc; }")}}));
    // Two schemes of one colour and size: the last one loaded stays.
    folder.write(QStringLiteral("Skin/c.skin"),
                 SkinText(QStringLiteral("丙"), QStringLiteral("Fusion"),
                          {{QStringLiteral("First"), QStringLiteral("Blue"), QStringLiteral("NormalSize"), QString(),
                            QStringLiteral("QMainWindow { background: #111111; }")},
                           {QStringLiteral("Second"), QStringLiteral("Blue"), QStringLiteral("NormalSize"), QString(),
                            QStringLiteral("QMainWindow { background: #222222; }")}}));
    // Found only by a search that goes into sub-folders: the flat listing gives 3 skins, the deep
    // one 4.
    folder.write(QStringLiteral("Skin/more/d.skin"),
                 SkinText(QStringLiteral("丁"), QStringLiteral("Fusion"),
                          {{QStringLiteral("X"), QStringLiteral("Blue"), QStringLiteral("NormalSize"), QString(), QString()}}));
    // Has another extension, so it must not raise either count.
    folder.write(QStringLiteral("Skin/readme.txt"), "not a skin");
}

// Sets the skin choice in the settings held in memory and calls no save, so GetRegSetting still
// returns what was stored before. In these tests type 0 means the local skin files, 1 the Qt
// styles and 2 no skin; file is a zero-based index into that source's list, with -1 for none.
void StoreSkin(int type, int file, const QString& colour, const QString& size)
{
    SysSettingValues& v = SysSetting();
    v.SkinType = type;
    v.SkinFile = file;
    v.SkinColor = colour;
    v.SkinFontSize = size;
}

// The main window the appearance window works on: a window with command bars.
struct MainWindowFixture {
    // The order of the members matters. The bars need the window as their parent, and the scope
    // uses both window and shell, so it comes last; destruction runs the other way and ends the
    // scope while both still exist.
    QMainWindow window;
    cmdbars::CommandBars* bars = new cmdbars::CommandBars(&window);
    ui::RecordingShell shell;
    // The lambda runs on the spot, so the shell already knows its owner window when the scope
    // receives it. A frmOption takes no window argument and reaches the main window this way, so a
    // test creates the fixture before the dialog.
    ui::ShellScope scope{[this] {
        shell.owner = &window;
        return &shell;
    }()};
};
} // namespace

// The skin engine, the application's style and the settings are shared by the whole process, so
// each test has to begin from a known state. init and cleanup run around each test function, and
// around each row of the data-driven ones.
class TstAppearance : public QObject {
    Q_OBJECT
    QString m_startStyle;
    // Held by pointer so that it can be replaced for each test: init makes a new one and cleanup
    // destroys it.
    std::unique_ptr<testsupport::SettingsHome> m_home;

private slots:
    // Runs once, before the first test and so before any skin is loaded. Read later, the name
    // could be that of a skin's style and would be no use as the reference for the starting look.
    void initTestCase() { m_startStyle = QApplication::style()->name(); }
    void init() { m_home = std::make_unique<testsupport::SettingsHome>(); }
    void cleanup()
    {
        m_home.reset();
        // QTest calls cleanup after a failed test too, so a check that returns early leaves no
        // skin behind. Two empty texts bring back the starting look; the apply options are
        // separate state, which startSkin and others change, so they are set again as well.
        SkinEngine().LoadSkin(QString(), QString());
        SkinEngine().SetApplyOptions(SkinApplyMetrics | SkinApplyFrame | SkinApplyColors);
        SkinEngine().SetCommandBarsLook(-1, 6);
    }

    void skinsOfAFolder()
    {
        // LocalSkinFolder() takes no argument, yet the paths checked below lie inside this folder.
        // The ProgramFolder must therefore exist before the skins are listed.
        ProgramFolder folder;
        WriteSkins(folder);
        const SkinDescriptions flat = SkinEngine().EnumerateSkinDirectory(LocalSkinFolder(), false);
        // a, b and c in file-name order. The sub-folder's skin and the text file are left out.
        QCOMPARE(flat.size(), 3);
        QCOMPARE(flat[0].Name, QStringLiteral("甲"));
        QCOMPARE(flat[1].Name, QStringLiteral("b")); // no name: the file's
        QCOMPARE(flat[2].Name, QStringLiteral("丙"));
        QCOMPARE(flat[0].Path, folder.file(QStringLiteral("Skin/a.skin")));
        // Schemes keep the order of the file, so index 1 is BlueLarge.
        QCOMPARE(flat[0].Schemes.size(), 3);
        QCOMPARE(flat[0].Schemes[1].ColorSchemeName, QStringLiteral("Blue"));
        QCOMPARE(flat[0].Schemes[1].FontSizeName, QStringLiteral("LargeSize"));
        QCOMPARE(flat[0].Schemes[1].IniName, QStringLiteral("BlueLarge"));
        const SkinDescriptions deep = SkinEngine().EnumerateSkinDirectory(LocalSkinFolder(), true);
        QCOMPARE(deep.size(), 4);
        // A folder that does not exist gives an empty list, not an error.
        QVERIFY(SkinEngine().EnumerateSkinDirectory(folder.file(QStringLiteral("none")), false).isEmpty());
        QCOMPARE(EnumerateSkins(0).size(), 3);
        // The Qt styles differ between machines, so the count is compared with the factory's own
        // list and not with a fixed number.
        QCOMPARE(EnumerateSkins(1).size(), QStyleFactory::keys().size());
        QVERIFY(EnumerateSkins(2).isEmpty());
    }

    // The skins the program ships: each offers the default colour and size.
    void shippedSkins()
    {
        // Reads the skins beside the built program instead of the written test skins, so the build
        // must have put them there.
        const QString dir = ProgramFolder::builtProgramDir() + QStringLiteral("/Skin");
        const SkinDescriptions skins = SkinEngine().EnumerateSkinDirectory(dir, false);
        QVERIFY2(skins.size() >= 3, qPrintable(dir)); // the stored default is the third
        for (const SkinDescription& d : skins) {
            bool normalBlue = false;
            for (const SkinScheme& s : d.Schemes) {
                // One matching scheme is enough, and once found it stays found. Both names are
                // compared with case, as the start's search for a scheme does.
                normalBlue = normalBlue || (s.ColorSchemeName == QLatin1String("Blue") && s.FontSizeName == QLatin1String("NormalSize"));
                // Every scheme is really loaded, each on top of the one before, and the message
                // names the skin file and scheme that failed.
                QVERIFY2(SkinEngine().LoadSkin(d.Path, s.IniName), qPrintable(d.Path + QLatin1Char(' ') + s.IniName));
                QVERIFY(!qApp->styleSheet().isEmpty());
            }
            QVERIFY2(normalBlue, qPrintable(d.Name));
        }
    }

    // A scheme's style sheet, style and font, each under its apply option.
    void loadingASkinFollowsTheApplyOptions()
    {
        ProgramFolder folder;
        WriteSkins(folder);
        // Read before the first load, because BlueLarge changes the application font and the later
        // checks need the original.
        const QFont startFont = QApplication::font();
        SkinFramework& e = SkinEngine();
        QVERIFY(e.LoadSkin(folder.file(QStringLiteral("Skin/b.skin")), QStringLiteral("Silver")));
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("#cccccc")));
        QCOMPARE(e.AppliedStyle(), QStringLiteral("Windows"));
        // Loaded straight over b.skin with nothing unloaded between. The new sheet is in force
        // afterwards, and Font=12 becomes a 12-point application font.
        QVERIFY(e.LoadSkin(folder.file(QStringLiteral("Skin/a.skin")), QStringLiteral("BlueLarge")));
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("#0000bb")));
        QCOMPARE(QApplication::font().pointSizeF(), 12.0);
        QCOMPARE(e.LoadedIni(), QStringLiteral("BlueLarge"));
        // Turning options off takes the sheet and the font away but does not forget the skin. That
        // is why the next SetApplyOptions brings the sheet back without another LoadSkin.
        e.SetApplyOptions(SkinApplyFrame); // colours and metrics off
        QVERIFY(!qApp->styleSheet().contains(QStringLiteral("#0000bb")));
        QCOMPARE(QApplication::font(), startFont);
        e.SetApplyOptions(SkinApplyColors | SkinApplyMetrics | SkinApplyFrame);
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("#0000bb")));
        // A scheme or file that is not there changes nothing.
        QVERIFY(!e.LoadSkin(folder.file(QStringLiteral("Skin/a.skin")), QStringLiteral("Nope")));
        QVERIFY(!e.LoadSkin(folder.file(QStringLiteral("Skin/gone.skin")), QStringLiteral("BlueNormal")));
        // Both failed loads leave BlueLarge as the loaded scheme, so a caller may try a skin
        // without losing the current one.
        QCOMPARE(e.LoadedIni(), QStringLiteral("BlueLarge"));
        // Two empty texts: the look the program started with.
        QVERIFY(e.LoadSkin(QString(), QString()));
        QVERIFY(qApp->styleSheet().isEmpty());
        QCOMPARE(QApplication::style()->name(), m_startStyle);
        // Compared in lower case because the engine and Qt may spell a style name differently;
        // QStyleFactory ignores case as well.
        QCOMPARE(e.AppliedStyle().toLower(), m_startStyle.toLower());
        QCOMPARE(QApplication::font(), startFont);
        QVERIFY(e.LoadedPath().isEmpty());
    }

    // Each row stores a choice and names what InitSkin must make of it. The file column counts
    // from 0 through a, b and c.
    void startSkin_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("file");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("path"); // "" = no skin
        QTest::addColumn<QString>("ini");
        QTest::addColumn<int>("typeAfter");
        // Index 0 is a.skin, and Olive with NormalSize matches its third scheme, OliveNormal.
        QTest::newRow("local, stored scheme") << 0 << 0 << "Olive" << "NormalSize" << "Skin/a.skin" << "OliveNormal" << 0;
        // b.skin has Silver in NormalSize only. Colour and size must both match; there is no
        // fallback to another size, and the stored type stays 0.
        QTest::newRow("size not offered") << 0 << 1 << "Silver" << "LargeSize" << "" << "" << 0;
        QTest::newRow("colour not offered") << 0 << 0 << "Metallic" << "NormalSize" << "" << "" << 0;
        QTest::newRow("colour compared with case") << 0 << 0 << "blue" << "NormalSize" << "" << "" << 0;
        // Index 2 is c.skin, where First and Second both match Blue with NormalSize. The later one
        // wins.
        QTest::newRow("several matches: the last") << 0 << 2 << "Blue" << "NormalSize" << "Skin/c.skin" << "Second" << 0;
        // With three skins the last valid index is 2, so 3 loads nothing and must not read past
        // the list.
        QTest::newRow("one past the end") << 0 << 3 << "Blue" << "NormalSize" << "" << "" << 0;
        QTest::newRow("none chosen") << 0 << -1 << "Blue" << "NormalSize" << "" << "" << 0;
        QTest::newRow("no skin") << 2 << 0 << "Blue" << "NormalSize" << "" << "" << 2;
        // A type outside the known sources is turned into 2, so later code sees plain "no skin".
        QTest::newRow("unknown source") << 7 << 0 << "Blue" << "NormalSize" << "" << "" << 2;
        // "style:" is only a marker. The test appends the first factory key at run time, and the
        // ini column is not checked for this row.
        QTest::newRow("system skin") << 1 << 0 << "NormalColor" << "NormalSize" << "style:" << "" << 1;
    }
    void startSkin()
    {
        QFETCH(int, type);
        QFETCH(int, file);
        QFETCH(QString, colour);
        QFETCH(QString, size);
        QFETCH(QString, path);
        QFETCH(QString, ini);
        QFETCH(int, typeAfter);
        ProgramFolder folder;
        WriteSkins(folder);
        QMainWindow main;
        // A skin loaded before must not survive a start without one.
        SkinEngine().LoadSkin(folder.file(QStringLiteral("Skin/b.skin")), QStringLiteral("Silver"));
        // Leaves the metrics bit off beforehand, so that finding it on after InitSkin shows that
        // InitSkin turned it on.
        SkinEngine().SetApplyOptions(SkinApplyColors);
        StoreSkin(type, file, colour, size);
        InitSkin(&main);
        QCOMPARE(SysSetting().SkinType, typeAfter);
        if (path.isEmpty()) {
            // b.skin was loaded just before, so an empty path proves that the start unloaded it
            // and did not merely skip loading.
            QVERIFY(SkinEngine().LoadedPath().isEmpty());
        } else if (path == QLatin1String("style:")) {
            QCOMPARE(SkinEngine().LoadedPath(), QStringLiteral("style:") + QStyleFactory::keys().value(0));
        } else {
            QCOMPARE(SkinEngine().LoadedPath(), folder.file(path));
            QCOMPARE(SkinEngine().LoadedIni(), ini);
        }
        // Without a source the start ends at once; otherwise metrics are on after it.
        QCOMPARE(bool(SkinEngine().ApplyOptions() & SkinApplyMetrics), typeAfter != 2);
        // The global list must match the stored source: 3 entries for the local files, or one per
        // factory style for type 1.
        if (typeAfter != 2)
            QCOMPARE(gSkinDescriptions().size(), EnumerateSkins(type).size());
    }

    // Opening lists the stored source's skins, selects the stored skin with
    // the first entries of its scheme lists, the stored theme and font size.
    void windowOpensOnTheStoredChoices()
    {
        ProgramFolder folder;
        WriteSkins(folder);
        MainWindowFixture m;
        StoreSkin(0, 0, QStringLiteral("Olive"), QStringLiteral("NormalSize"));
        SysSetting().VisualTheme = 4;
        SysSetting().SkinSaveToolBar = 1;
        SysSetting().SysFontSize = QStringLiteral("MiddleSize");
        // Created after the stored values are set, since opening the window reads them.
        frmOption dlg;
        dlg.Show();
        QCOMPARE(dlg.Caption(), QStringLiteral("界面方案"));
        QCOMPARE(dlg.MainWindow(), &m.window);
        QVERIFY(dlg.optLocalSkins->Value());
        QCOMPARE(dlg.lstSkinsView->count(), 3);
        QCOMPARE(dlg.SkinListIndex(), 0);
        // Distinct names in order of first appearance; the stored scheme selected.
        QCOMPARE(dlg.cboColorScheme->ListCount(), 2);
        QCOMPARE(dlg.cboColorScheme->List(0), QStringLiteral("Blue"));
        QCOMPARE(dlg.cboColorScheme->List(1), QStringLiteral("Olive"));
        // The schemes list NormalSize, LargeSize, NormalSize, which leaves two names once the
        // repeat is dropped.
        QCOMPARE(dlg.cboFontSize->ListCount(), 2);
        QCOMPARE(dlg.cboColorScheme->Text(), QStringLiteral("Olive"));
        QCOMPARE(dlg.cboFontSize->Text(), QStringLiteral("NormalSize"));
        QVERIFY(dlg.optCommandBarTheme[4]->Value());
        QCOMPARE(m.bars->VisualTheme(), 4); // applied as the window opens
        QCOMPARE(CommandBarsGlobalSettings().SystemTheme, 6);
        QCOMPARE(dlg.chkSaveToolBar->Value(), 1);
        for (forms::CheckBox* c : {dlg.chkApplyColors, dlg.chkApplyMetrics, dlg.chkApplyFrameSkin})
            QCOMPARE(c->Value(), 1);
        QCOMPARE(dlg.cmbFontSize->ListCount(), 3);
        // NormalSize, MiddleSize and LargeSize take the positions 0, 1 and 2, so the stored
        // MiddleSize is 1.
        QCOMPARE(dlg.cmbFontSize->ListIndex(), 1);
        dlg.Unload();
    }

    void windowOpeningEdges_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("file");
        QTest::addColumn<QString>("fontSize");
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("fontIndex");
        // An index past the end still fills the skin list but selects nothing.
        QTest::newRow("one past the end") << 0 << 3 << "NormalSize" << 3 << -1 << 0;
        // Without a source the list stays empty and the stored index 1 is ignored. The program's
        // font size does not depend on the skin and is still shown.
        QTest::newRow("no skin") << 2 << 1 << "LargeSize" << 0 << -1 << 2;
        // An unknown size leaves the box without a choice instead of falling back to the first
        // entry. The skin selection is not affected.
        QTest::newRow("unknown font size") << 0 << 1 << "Huge" << 3 << 1 << -1;
    }
    void windowOpeningEdges()
    {
        QFETCH(int, type);
        QFETCH(int, file);
        QFETCH(QString, fontSize);
        QFETCH(int, listed);
        QFETCH(int, selected);
        QFETCH(int, fontIndex);
        ProgramFolder folder;
        WriteSkins(folder);
        MainWindowFixture m;
        StoreSkin(type, file, QStringLiteral("Blue"), QStringLiteral("NormalSize"));
        SysSetting().SysFontSize = fontSize;
        frmOption dlg;
        dlg.Show();
        // This option button stands for "no skin", so it is on exactly when the stored type is 2.
        QCOMPARE(dlg.optSkinType->Value(), type == 2);
        QCOMPARE(dlg.lstSkinsView->count(), listed);
        QCOMPARE(dlg.SkinListIndex(), selected);
        QCOMPARE(dlg.cmbFontSize->ListIndex(), fontIndex);
        // The scheme lists belong to the selected skin, so with no selection there is no colour to
        // offer.
        if (selected < 0)
            QCOMPARE(dlg.cboColorScheme->ListCount(), 0);
        dlg.Unload();
    }

    // Apply stores every choice and loads the chosen skin; the per-user
    // options are read back.
    void applyStoresAndLoads()
    {
        ProgramFolder folder;
        WriteSkins(folder);
        MainWindowFixture m;
        StoreSkin(0, 0, QStringLiteral("Blue"), QStringLiteral("NormalSize"));
        SysSetting().VisualTheme = 2;
        SysSetting().SysFontSize = QStringLiteral("NormalSize");
        SysSetting().SkinSaveToolBar = 0;
        frmOption dlg;
        dlg.Show();
        // The skin is selected first, because the two lists set next hold that skin's colours and
        // sizes.
        dlg.SelectSkin(0);
        dlg.cboColorScheme->SetListIndex(0);
        dlg.cboFontSize->SetListIndex(1); // Blue / LargeSize
        // cleanup unloaded the previous test's skin, so an empty name here shows that choosing in
        // the lists loads nothing yet.
        QCOMPARE(SkinEngine().LoadedIni(), QString()); // not before Apply
        dlg.optCommandBarTheme[1]->OperatorClick();
        QCOMPARE(m.bars->VisualTheme(), 1); // at once
        dlg.chkSaveToolBar->OperatorClick();
        dlg.cmbFontSize->SetListIndex(2);
        dlg.cmdApply->OperatorClick();
        QVERIFY(dlg.IsShown());
        QCOMPARE(SkinEngine().LoadedIni(), QStringLiteral("BlueLarge"));
        // All expected values are text, since the loop compares every stored value as a string,
        // numbers included.
        const QList<QPair<QString, QString>> stored{
            {QStringLiteral("SkinType"), QStringLiteral("0")},      {QStringLiteral("SkinFile"), QStringLiteral("0")},
            {QStringLiteral("SkinColor"), QStringLiteral("Blue")},  {QStringLiteral("SkinFontSize"), QStringLiteral("LargeSize")},
            {QStringLiteral("SysFontSize"), QStringLiteral("LargeSize")}, {QStringLiteral("SkinOption0"), QStringLiteral("1")},
            {QStringLiteral("SkinOption1"), QStringLiteral("1")},   {QStringLiteral("SkinOption2"), QStringLiteral("1")},
            {QStringLiteral("SkinSaveToolBar"), QStringLiteral("1")}, {QStringLiteral("VisualTheme"), QStringLiteral("1")},
        };
        for (const auto& [name, value] : stored)
            QVERIFY2(GetRegSetting(name).toString() == value, qPrintable(name));
        // Apply has to update the settings in memory too, not only the store.
        QCOMPARE(SysSetting().SkinFontSize, QStringLiteral("LargeSize"));
        QCOMPARE(SysSetting().SysFontSize, QStringLiteral("LargeSize"));
        QCOMPARE(SysSetting().SkinSaveToolBar, 1);
        QCOMPARE(SysSetting().VisualTheme, 1);
        dlg.Unload();
    }

    // "确  定" untouched keeps the stored scheme (where the skin offers it;
    // else its first); "取  消" stores nothing.
    void okAndCancel()
    {
        ProgramFolder folder;
        WriteSkins(folder);
        MainWindowFixture m;
        // StoreSkin touches memory only, so the store needs its own value for the check after
        // Cancel. The settings are loaded before StoreSkin is called, because a later load would
        // replace the values it sets.
        SaveRegSetting(QStringLiteral("SkinColor"), QStringLiteral("Olive"));
        LoadSysSetting();
        StoreSkin(0, 0, QStringLiteral("Olive"), QStringLiteral("NormalSize"));
        {
            frmOption dlg;
            dlg.Show();
            // Moves to b.skin, whose only colour is Silver. If Cancel stored anything, the Olive
            // check below would fail.
            dlg.SelectSkin(1);
            dlg.cmdCancel->OperatorClick();
            // Modal tells how the window was closed: 2 after Cancel, 1 after OK.
            QCOMPARE(dlg.Modal, 2);
            QVERIFY(!dlg.IsLoaded());
            QCOMPARE(GetRegSetting(QStringLiteral("SkinColor")).toString(), QStringLiteral("Olive"));
        }
        frmOption dlg;
        dlg.Show();
        dlg.cmdOK->OperatorClick();
        QCOMPARE(dlg.Modal, 1);
        QVERIFY(!dlg.IsLoaded());
        QCOMPARE(GetRegSetting(QStringLiteral("SkinColor")).toString(), QStringLiteral("Olive"));
        QCOMPARE(GetRegSetting(QStringLiteral("SkinFontSize")).toString(), QStringLiteral("NormalSize"));
        QCOMPARE(GetRegSetting(QStringLiteral("SkinFile")).toInt(), 0);
        // Olive is the second colour in the list, so keeping it shows that OK used the stored
        // scheme and not the first entries, which would give BlueNormal.
        QCOMPARE(SkinEngine().LoadedIni(), QStringLiteral("OliveNormal"));
        // A scheme the stored skin lacks: its first one is shown and stored.
        StoreSkin(0, 1, QStringLiteral("Olive"), QStringLiteral("NormalSize"));
        frmOption other;
        other.Show();
        QCOMPARE(other.cboColorScheme->Text(), QStringLiteral("Silver"));
        other.cmdOK->OperatorClick();
        QCOMPARE(GetRegSetting(QStringLiteral("SkinColor")).toString(), QStringLiteral("Silver"));
        QCOMPARE(SkinEngine().LoadedIni(), QStringLiteral("Silver"));
    }

    // "无皮肤" switches the skin off and stores source 2; no skin selected stores -1.
    void noSkinStored()
    {
        ProgramFolder folder;
        WriteSkins(folder);
        MainWindowFixture m;
        StoreSkin(0, 0, QStringLiteral("Blue"), QStringLiteral("NormalSize"));
        // Loads a skin first, so that the empty path after Apply shows it was switched off and had
        // not simply been missing.
        SkinEngine().LoadSkin(folder.file(QStringLiteral("Skin/a.skin")), QStringLiteral("BlueNormal"));
        frmOption dlg;
        dlg.Show();
        dlg.optSkinType->OperatorClick();
        dlg.SelectSkin(-1);
        dlg.cmdApply->OperatorClick();
        QVERIFY(SkinEngine().LoadedPath().isEmpty());
        QCOMPARE(GetRegSetting(QStringLiteral("SkinType")).toInt(), 2);
        QCOMPARE(GetRegSetting(QStringLiteral("SkinFile")).toInt(), -1);
        QCOMPARE(SysSetting().SkinType, 2);
        dlg.Unload();
    }

    // A colour variant applies "Office 2003" in its colours at once; a
    // following Apply with a skin brings back the theme's own colours.
    void colourVariant()
    {
        ProgramFolder folder;
        WriteSkins(folder);
        MainWindowFixture m;
        StoreSkin(0, 0, QStringLiteral("Blue"), QStringLiteral("NormalSize"));
        SysSetting().VisualTheme = 0;
        frmOption dlg;
        dlg.Show();
        QCOMPARE(m.bars->VisualTheme(), 0);
        // Acts on the bars at once: their theme goes from 0 to 2, while the theme option and the
        // stored value stay at 0. The later Apply can therefore return to theme 0.
        dlg.optMetallic->OperatorClick();
        QCOMPARE(m.bars->VisualTheme(), 2);
        QCOMPARE(CommandBarsGlobalSettings().SystemTheme, 3);
        QVERIFY(dlg.optCommandBarTheme[0]->Value()); // the theme options keep their choice
        QCOMPARE(SysSetting().VisualTheme, 0);
        // Kept for comparison, because the sheet after Apply must differ from the variant's.
        const QString metallic = SkinEngine().StyleSheet();
        dlg.cmdApply->OperatorClick();
        QCOMPARE(m.bars->VisualTheme(), 0);
        QCOMPARE(CommandBarsGlobalSettings().SystemTheme, 6);
        QVERIFY(SkinEngine().StyleSheet() != metallic);
        QCOMPARE(GetRegSetting(QStringLiteral("VisualTheme")).toInt(), 0);
        dlg.Unload();
    }

    // The check boxes set their bits of the engine's mask at once; unticking
    // "Apply Metrics" disables the skin's font-size list.
    void applyOptions()
    {
        ProgramFolder folder;
        WriteSkins(folder);
        MainWindowFixture m;
        StoreSkin(0, 0, QStringLiteral("Blue"), QStringLiteral("NormalSize"));
        frmOption dlg;
        dlg.Show();
        // 7 is the full mask with all three options on. It is set after Show so that the expected
        // values below do not depend on what opening did.
        SkinEngine().SetApplyOptions(7);
        const struct { forms::CheckBox* box; int bit; } boxes[] = {
            {dlg.chkApplyColors, SkinApplyColors}, {dlg.chkApplyFrameSkin, SkinApplyFrame}, {dlg.chkApplyMetrics, SkinApplyMetrics}};
        for (const auto& b : boxes) {
            b.box->OperatorClick();
            // The first click clears this box's bit alone, and the second click brings the mask
            // back to 7. Each pass of the loop therefore starts from the same state.
            QCOMPARE(SkinEngine().ApplyOptions(), 7 & ~b.bit);
            QCOMPARE(dlg.cboFontSize->Enabled(), b.bit != SkinApplyMetrics);
            b.box->OperatorClick();
            QCOMPARE(SkinEngine().ApplyOptions(), 7);
            QVERIFY(dlg.cboFontSize->Enabled());
        }
        dlg.Unload();
    }

    // The main window's bars are found as its child or through their view.
    void commandBarsOfTheMainWindow()
    {
        QMainWindow withChild;
        auto* child = new cmdbars::CommandBars(&withChild);
        QCOMPARE(MainCommandBars(&withChild), child);
        QMainWindow withView;
        cmdbars::CommandBars own;
        // The view is a stack object attached to the window. Declared after the window and the
        // bars, it is destroyed before them and leaves the window's children in time, so the
        // window does not delete it again.
        cmdbars::CommandBarsView view(&own, &withView);
        QCOMPARE(MainCommandBars(&withView), &own);
        QMainWindow bare;
        // A window without bars and a null window both give null, so callers must check the
        // result.
        QCOMPARE(MainCommandBars(&bare), nullptr);
        QCOMPARE(MainCommandBars(nullptr), nullptr);
    }
};

// The application must exist before any widget, style or font is used. The dialog scope is opened
// after it and lasts through qExec, so scripted dialogs are in place for all the tests. The return
// value is nonzero if a test failed.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::ScriptedDialogsScope dialogs;
    TstAppearance t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_appearance.moc"

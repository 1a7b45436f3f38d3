// Skins and the interface font size: the font of a skin's scheme reaches the
// windows that follow the application font at once and leaves them again
// with a scheme without one, with "Apply Metrics" unticked or without a
// skin; the control fonts a window's restore set for the interface font size
// stay as they are throughout.
#include "../TestSupport.h"
#include "../controls/SettingsHome.h"
#include "core/Settings.h"
#include "core/ui/CtrlFont.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/ui/Dialogs.h"
#include "shell/Skin.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

using testsupport::ProgramFolder;

namespace {
// One skin, two schemes with the same style sheet: one of them sets a font.
void WriteSkin(const ProgramFolder& folder)
{
    QDir(folder.path()).mkpath(QStringLiteral("Skin"));
    folder.write(QStringLiteral("Skin/s.skin"),
                 "[Skin]\nName=S\nStyle=Fusion\n\n"
                 "[Scheme N]\nColor=Blue\nFontSize=NormalSize\nQMainWindow { background: #0000aa; }\n"
                 "[Scheme L]\nColor=Blue\nFontSize=LargeSize\nFont=14\nQMainWindow { background: #0000aa; }\n");
}

class Probe : public forms::Form {
public:
    Probe() : forms::Form(QStringLiteral("frmProbe"))
    {
        lbl = Create<forms::Label>(QStringLiteral("lblA"));
        lbl->SetCaption(QStringLiteral("标签"));
        lbl->Move(100, 100, 2000, 300);
        chk = Create<forms::CheckBox>(QStringLiteral("chkA"));
        chk->SetCaption(QStringLiteral("选中"));
        chk->Move(100, 600, 2000, 300);
    }
    forms::Label* lbl;
    forms::CheckBox* chk;
};
} // namespace

class TstSkinFonts : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        SkinEngine().LoadSkin(QString(), QString());
        SkinEngine().SetApplyOptions(SkinApplyMetrics | SkinApplyFrame | SkinApplyColors);
    }

    void schemeFontComesAndGoes()
    {
        testsupport::SettingsHome home;
        ProgramFolder folder;
        WriteSkin(folder);
        const QString skin = folder.file(QStringLiteral("Skin/s.skin"));
        const double start = QApplication::font().pointSizeF();
        QVERIFY(start != 14);
        QMainWindow main;
        auto* text = new QLabel(QStringLiteral("主窗口"));
        main.setCentralWidget(text);
        main.menuBar()->addMenu(QStringLiteral("文件(&F)"));
        main.statusBar()->showMessage(QStringLiteral("状态"));
        main.show();
        // A window restored under the large interface font size.
        SysSetting().SysFontSize = QStringLiteral("LargeSize");
        Probe probe;
        probe.Show();
        LoadCtrlFont(&probe);
        auto check = [&](double expected, const char* step) {
            QApplication::processEvents();
            for (QWidget* w : {static_cast<QWidget*>(text), static_cast<QWidget*>(main.menuBar()),
                               static_cast<QWidget*>(main.statusBar())})
                QVERIFY2(w->font().pointSizeF() == expected,
                         qPrintable(QStringLiteral("%1: %2 %3").arg(QLatin1String(step), QLatin1String(w->metaObject()->className())).arg(w->font().pointSizeF())));
            QVERIFY2(probe.lbl->View()->font().pointSizeF() == 13, step);
            QVERIFY2(probe.chk->View()->font().pointSizeF() == 13, step);
        };
        check(start, "before");
        QVERIFY(SkinEngine().LoadSkin(skin, QStringLiteral("L")));
        check(14, "large scheme");
        QVERIFY(SkinEngine().LoadSkin(skin, QStringLiteral("N")));
        check(start, "scheme without a font");
        QVERIFY(SkinEngine().LoadSkin(skin, QStringLiteral("L")));
        check(14, "large again");
        SkinEngine().SetApplyOptions(SkinApplyFrame | SkinApplyColors);
        check(start, "metrics off");
        SkinEngine().SetApplyOptions(SkinApplyMetrics | SkinApplyFrame | SkinApplyColors);
        check(14, "metrics on");
        QVERIFY(SkinEngine().LoadSkin(QString(), QString()));
        check(start, "no skin");
        probe.Unload();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::ScriptedDialogsScope dialogs;
    TstSkinFonts t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_skinfonts.moc"

// The manual, the tool program and the tool-bar icon size: present and
// missing files, the desktop's viewer and the program start replaced.
#include "../TestSupport.h"
#include "../controls/SettingsHome.h"
#include "core/Settings.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include "shell/HelpTools.h"
#include <QApplication>
#include <QTest>

using testsupport::ProgramFolder;

// The replaced dialogs, desktop and program start are scope objects held as locals, so each
// replacement ends with its test. The application title is global and has no such scope; the class
// puts it back itself.
class TstHelpTools : public QObject {
    Q_OBJECT
    QString m_title;

private slots:
    // Qt Test calls init and cleanup around every data row, and cleanup runs after a failed check
    // too, so a title set by one row can't reach the next.
    void init() { m_title = rt::App().Title; }
    void cleanup() { rt::App().Title = m_title; }

    void missingManualIsNamed()
    {
        ProgramFolder folder;
        ui::ScriptedDialogsScope dialogs;
        QStringList opened;
        ui::DesktopOpenerScope desktop([&](const QString& p) { opened << p; return true; });
        rt::App().Title = QStringLiteral("Velbo销售管理");
        // A name that differs in case only is another file.
        folder.write(QStringLiteral("Velbo销售管理软件操作手册.chm"), "x");
        // Only the lower-case .chm exists, so the search has to fail and the message has to name
        // the .CHM path.
        ShowHelpFile(nullptr);
        const QString path = folder.path() + QStringLiteral("/Velbo销售管理软件操作手册.CHM");
        QCOMPARE(AppHelpFile(), path);
        QVERIFY(opened.isEmpty());
        // The count is checked first because a failed QCOMPARE leaves the function, so shown()[0]
        // is never read from an empty list.
        QCOMPARE(dialogs->shown().size(), 1);
        QCOMPARE(dialogs->shown()[0].text, QStringLiteral("无法显示帮助文件[") + path + QStringLiteral("]，该工程没有相关联的帮助。"));
        QCOMPARE(dialogs->shown()[0].style, int(ui::vbInformation));
        QCOMPARE(dialogs->shown()[0].title, QStringLiteral("Velbo销售管理"));
    }

    // The manual's name follows the title the start set.
    void presentManualOpensWithTheDesktop_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("product title") << QStringLiteral("Velbo销售管理");
        QTest::newRow("another title") << QStringLiteral("Velbo进销存");
    }
    void presentManualOpensWithTheDesktop()
    {
        QFETCH(QString, title);
        ProgramFolder folder;
        ui::ScriptedDialogsScope dialogs;
        QStringList opened;
        ui::DesktopOpenerScope desktop([&](const QString& p) { opened << p; return true; });
        // Both manuals are present in each row, so the title alone decides: "Velbo进销存" must open
        // Velbo进销存软件操作手册.CHM and leave the other alone.
        folder.write(QStringLiteral("Velbo销售管理软件操作手册.CHM"), "x");
        folder.write(QStringLiteral("Velbo进销存软件操作手册.CHM"), "x");
        rt::App().Title = title;
        ShowHelpFile(nullptr);
        QCOMPARE(opened, QStringList{folder.path() + QLatin1Char('/') + title + QStringLiteral("软件操作手册.CHM")});
        QVERIFY(dialogs->shown().isEmpty());
    }

    void viewerRefusingIsTold()
    {
        ProgramFolder folder;
        ui::ScriptedDialogsScope dialogs;
        // Returning false plays a desktop that won't take the file. The manual itself exists, so
        // the message can't be the one for a missing file.
        ui::DesktopOpenerScope desktop([](const QString&) { return false; });
        rt::App().Title = QStringLiteral("Velbo");
        folder.write(QStringLiteral("Velbo软件操作手册.CHM"), "x");
        ShowHelpFile(nullptr);
        QCOMPARE(dialogs->messages(), QStringList{ui::CannotOpenText(HelpFilePath())});
        QCOMPARE(dialogs->shown()[0].style, int(ui::vbInformation));
    }

    void toolProgramModes_data()
    {
        QTest::addColumn<int>("cmd");
        QTest::addColumn<QString>("mode"); // "" = nothing starts
        // The modes don't follow the order of the identifiers: 1027 gives 2, 1028 gives 4 and 1030
        // gives 3. A mode can't be computed from its command.
        QTest::newRow("邮编查询") << 1104 << QStringLiteral("1");
        QTest::newRow("电话号码归属地") << 1027 << QStringLiteral("2");
        QTest::newRow("万年历") << 1030 << QStringLiteral("3");
        QTest::newRow("IP地址查询") << 1028 << QStringLiteral("4");
        QTest::newRow("身份证验证") << 1160 << QStringLiteral("5");
        // 1029 lies between two served identifiers, so a plain range test in RunToolExe would fail
        // this row.
        QTest::newRow("no mode") << 1029 << QString();
    }
    void toolProgramModes()
    {
        QFETCH(int, cmd);
        QFETCH(QString, mode);
        ProgramFolder folder;
        ui::ScriptedDialogsScope dialogs;
        // One entry per start, the program first and its arguments after it, for example {path,
        // "1"} for 1104.
        QList<QStringList> started;
        ProgramStarterScope starter([&](const QString& program, const QStringList& args) {
            started.append(QStringList{program} + args);
            return true;
        });
        // Missing: the message, for an identifier without a mode too.
        RunToolExe(cmd);
        const QString path = folder.path() + QStringLiteral("/vqTool");
        QCOMPARE(ToolExePath(), path);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("文件[") + path + QStringLiteral("]丢失，请重装或者修复后再运行！")});
        QCOMPARE(dialogs->shown()[0].style, int(ui::vbExclamation));
        QCOMPARE(dialogs->shown()[0].title, rt::App().Title);
        QVERIFY(started.isEmpty());
        // Present: started with its mode, or nothing at all.
        dialogs->clear();
        // The starter is replaced, so the content is never run; it matters only that the file now
        // exists.
        folder.write(QStringLiteral("vqTool"), "#!/bin/sh\n");
        RunToolExe(cmd);
        QVERIFY(dialogs->shown().isEmpty());
        // The list was still empty after the first call, so the comparison also proves that
        // exactly one start happened.
        if (mode.isEmpty())
            QVERIFY(started.isEmpty());
        else
            QCOMPARE(started, (QList<QStringList>{{path, mode}}));
    }

    // A start that fails is passed over without a word.
    void failedStartIsSilent()
    {
        ProgramFolder folder;
        ui::ScriptedDialogsScope dialogs;
        // The file must exist, or RunToolExe would show its missing-file message and the silence
        // checked below would fail.
        folder.write(QStringLiteral("vqTool"), "not a program");
        RunToolExe(1104); // the real start: the file is no program
        QVERIFY(dialogs->shown().isEmpty());
    }

    void toolBarIconSizes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("pixels"); // 0: the size stays
        QTest::newRow("small") << 0 << 16;
        QTest::newRow("medium") << 1 << 24;
        QTest::newRow("large") << 2 << 32;
        QTest::newRow("unknown code") << 3 << 0;
        QTest::newRow("negative code") << -1 << 0;
    }
    void toolBarIconSizes()
    {
        QFETCH(int, code);
        QFETCH(int, pixels);
        testsupport::SettingsHome home;
        cmdbars::CommandBars bars;
        // Added first, the menu bar is Item(1); the bars count from 1.
        bars.AddMenuBar(QStringLiteral("菜单"));
        cmdbars::CommandBar* tools = bars.Add(QStringLiteral("工具栏"), cmdbars::BarTop);
        // No code yields 20 pixels, so an unknown code that changed the size would show.
        tools->SetIconSize(20, 20);
        int changed = 0;
        // Connected after the bars are set up, so their own changes aren't counted.
        connect(&bars, &cmdbars::CommandBars::Changed, this, [&] { ++changed; });
        SetToolBarIconSize(bars, code);
        QCOMPARE(tools->IconSize(), pixels ? QSize(pixels, pixels) : QSize(20, 20));
        // QSize() is the invalid size (-1, -1), not 0 by 0: no size was ever set on the menu bar.
        QCOMPARE(bars.Item(1)->IconSize(), QSize()); // the menu bar keeps its own
        // Unknown codes are kept as given: 3 and -1 leave the icons at 20 pixels, yet both are
        // stored and saved unchanged.
        QCOMPARE(SysSetting().ShowIconSize, code);
        QCOMPARE(GetRegSetting(QStringLiteral("ShowIconSize")).toInt(), code);
        QVERIFY(changed > 0); // the bars laid themselves out again
    }

    // Without a tool bar the code is still kept and saved.
    void iconSizeWithoutToolBar()
    {
        testsupport::SettingsHome home;
        cmdbars::CommandBars bars;
        bars.AddMenuBar(QStringLiteral("菜单"));
        SetToolBarIconSize(bars, 0);
        QCOMPARE(SysSetting().ShowIconSize, 0);
        QCOMPARE(GetRegSetting(QStringLiteral("ShowIconSize")).toInt(), 0);
        // Code 0 stands for 16 pixels, which the menu bar must not take in place of the absent
        // tool bar.
        QCOMPARE(bars.Item(1)->IconSize(), QSize());
    }
};

// qExec returns the number of failed tests, so the exit code is 0 only when all pass.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstHelpTools t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_helptools.moc"

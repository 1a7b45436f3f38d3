#include "TestSupport.h"
#include "core/FileDialogs.h"
#include "core/Settings.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QFileInfo>

// The per-user folders of one test, restored afterwards.
class UserFoldersScope {
public:
    UserFoldersScope() : m_saved(SysSetting())
    {
        SysSettingValues& s = SysSetting();
        s.DftPathWork = QStringLiteral("/u/work");
        s.DftPathOutput = QStringLiteral("/u/work/Output");
        s.DftPathBackup = QStringLiteral("/u/work/Backup");
        s.DftPathMtl = QStringLiteral("/u/work/Price");
        s.DftPathPhoto = QStringLiteral("/u/work/Image");
        s.DftPathRpt = QStringLiteral("/prog/Report");
    }
    ~UserFoldersScope() { SysSetting() = m_saved; }

private:
    SysSettingValues m_saved;
};

class TstFileDialogs : public QObject {
    Q_OBJECT

private slots:
    void saveSetup_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filterStart");
        QTest::newRow("folder with separator") << "/data/out/" << "xls" << "/data/out" << "" << "电子表格文件(*.xls)";
        QTest::newRow("file path") << "/data/out/a.csv" << "csv" << "/data/out" << "a.csv" << "电子表格文件(*.csv)";
        QTest::newRow("bare name") << "销售单" << "xls" << "/u/work/Output" << "销售单" << "电子表格文件(*.xls)";
        QTest::newRow("tab without folder") << "样式" << "tab" << "/prog/Report" << "样式" << "报表文件(*.tab)";
        QTest::newRow("rpt") << "" << "rpt" << "/prog/Report" << "" << "报表文件(*.tab)";
        QTest::newRow("grd") << "" << "grd" << "/u/work" << "" << "设计样式文件";
        QTest::newRow("mdb") << "" << "mdb" << "/u/work" << "" << "单机数据库";
        QTest::newRow("bak") << "x.bak" << "bak" << "/u/work/Backup" << "x.bak" << "备份文件";
        QTest::newRow("bmp") << "" << "bmp" << "/u/work/Backup" << "" << "位图文件";
        QTest::newRow("txt") << "" << "txt" << "/u/work/Backup" << "" << "文本文件";
        QTest::newRow("mtl") << "" << "mtl" << "/u/work/Price" << "" << "电子表格文件(*.mtl)";
        QTest::newRow("upper case key") << "" << "XLS" << "/u/work/Output" << "" << "电子表格文件(*.xls)";
        QTest::newRow("unknown key") << "p" << "pdf" << "" << "p" << "";
        QTest::newRow("file under the root") << "/x.txt" << "txt" << "/" << "x.txt" << "文本文件";
    }
    void saveSetup()
    {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        QFETCH(QString, dir);
        QFETCH(QString, name);
        QFETCH(QString, filterStart);
        UserFoldersScope folders;
        const FileDlgSetup s = SaveFileDlgSetup(path, kind, {});
        QCOMPARE(s.InitDir, dir);
        QCOMPARE(s.FileName, name);
        if (filterStart.isEmpty())
            QCOMPARE(s.Filter, QString());
        else
            QVERIFY2(s.Filter.startsWith(filterStart), qPrintable(s.Filter));
        QCOMPARE(s.DefaultExt, kind); // as the caller wrote it
        QCOMPARE(s.DialogTitle, QStringLiteral("另存为..."));
        QCOMPARE(s.Flags, 0x80806);
        QVERIFY(s.Save && s.CancelError);
    }

    void openSetup_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("filterStart");
        QTest::newRow("grd") << "grd" << "打开" << "/u/work" << "设计样式文件";
        QTest::newRow("bmp") << "bmp" << "打开" << "/u/work" << "位图文件";
        QTest::newRow("mdb") << "mdb" << "单机数据库" << "/u/work" << "单机数据库";
        QTest::newRow("lb_mdb") << "lb_mdb" << "鲁班算量接口" << "/u/work/Output" << "鲁班算量接口";
        QTest::newRow("yd_mdb") << "yd_mdb" << "易达招投标接口" << "/u/work/Output" << "易达招投标接口";
        QTest::newRow("xls") << "xls" << "电子表格文件" << "/u/work" << "电子表格文件(*.xls)";
        QTest::newRow("XLS") << "XLS" << "电子表格文件" << "/u/work" << "电子表格文件(*.xls)";
        QTest::newRow("sys") << "sys" << "打开" << "/u/work" << "系统文件";
        QTest::newRow("mtl") << "mtl" << "商品价格文件" << "/u/work/Price" << "电子表格文件(*.mtl)";
        QTest::newRow("ini") << "ini" << "打开" << "/u/work" << "INI文件";
        QTest::newRow("txt") << "txt" << "文本文件" << "/u/work/Backup" << "文本文件";
        QTest::newRow("rtf") << "rtf" << "打开" << "/u/work" << "RTF 格式";
        QTest::newRow("doc") << "doc" << "打开" << "/u/work" << "Word 文档";
        QTest::newRow("xls_mdb") << "xls_mdb" << "打开" << "/u/work" << "电子表格文件(*.xls)|*.xls|单机数据库";
        QTest::newRow("fmt") << "fmt" << "打开" << "/prog/Report" << "报表文件(*.tab)";
        QTest::newRow("bak") << "bak" << "选用备份文件" << "/u/work/Backup" << "备份文件";
        QTest::newRow("jpg") << "jpg" << "选用图片文件" << "/u/work/Image" << "图片文件(*.jpg)";
        QTest::newRow("pic") << "pic" << "选用图片文件" << "/u/work/Image" << "所有图片文件|*.jpg;*.bmp;";
        QTest::newRow("picex") << "picex" << "选用图片文件" << "" << "所有图片文件|*.jpg;*.bmp;";
        QTest::newRow("csv") << "csv" << "打开" << "" << "";
        QTest::newRow("mdf") << "mdf" << "打开" << "" << "";
    }
    void openSetup()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, dir);
        QFETCH(QString, filterStart);
        UserFoldersScope folders;
        // A bare name: the kind's folder, and the open dialog never takes a file name.
        const FileDlgSetup s = OpenFileDlgSetup(QStringLiteral("名称"), kind, false, {});
        QCOMPARE(s.DialogTitle, title);
        QCOMPARE(s.InitDir, dir);
        QCOMPARE(s.FileName, QString());
        if (filterStart.isEmpty())
            QCOMPARE(s.Filter, QString());
        else
            QVERIFY2(s.Filter.startsWith(filterStart), qPrintable(s.Filter));
        QCOMPARE(s.DefaultExt, kind.toLower());
        QCOMPARE(s.Flags, 0x80806);
        QVERIFY(!s.Save);
        // a folder from the caller always wins
        QCOMPARE(OpenFileDlgSetup(QStringLiteral("/mine/a.x"), kind, false, {}).InitDir, QStringLiteral("/mine"));
    }

    void reportFolderArgument()
    {
        UserFoldersScope folders;
        QCOMPARE(OpenFileDlgSetup("/mine/a.tab", "tab", false, "/rpt").InitDir, QStringLiteral("/rpt"));
        QCOMPARE(OpenFileDlgSetup("", "rpt", false, "/rpt").InitDir, QStringLiteral("/rpt"));
        QCOMPARE(OpenFileDlgSetup("", "rpt", false, "").InitDir, QStringLiteral("/prog/Report"));
        QCOMPARE(OpenFileDlgSetup("", "xls", false, "/rpt").InitDir, QStringLiteral("/u/work"));
        QCOMPARE(OpenFileDlgSetup("", "picex", true, "").Flags, 0x80A06);
    }

    void saveDialog()
    {
        UserFoldersScope folders;
        ui::ScriptedDialogsScope dlg;
        QTemporaryDir tmp;
        const QString target = tmp.path() + QStringLiteral("/报表.xls");

        dlg->QueueText(target);
        QCOMPARE(ShowSaveFileDlg(tmp.path() + "/", QStringLiteral("xls"), QStringLiteral("导出")), target);
        QCOMPARE(dlg->shown().last().kind, QStringLiteral("file"));
        QCOMPARE(dlg->shown().last().style, 1);
        QCOMPARE(dlg->shown().last().title, QStringLiteral("导出"));
        QCOMPARE(dlg->shown().last().detail, QStringLiteral("电子表格文件(*.xls)|*.xls|所有文件(*.*)|*.*"));
        QCOMPARE(LastFileDlgSetup().InitDir, tmp.path());

        // a name typed without extension gets the default one
        dlg->QueueText(tmp.path() + QStringLiteral("/备份"));
        QCOMPARE(ShowSaveFileDlg(QString(), QStringLiteral("bak")), tmp.path() + QStringLiteral("/备份.bak"));
        QCOMPARE(dlg->shown().last().title, QStringLiteral("另存为..."));

        dlg->QueueCancel();
        QCOMPARE(ShowSaveFileDlg(QString(), QStringLiteral("xls")), QString());
        QVERIFY(dlg->messages().isEmpty());
        QVERIFY(dlg->problems().isEmpty());
    }

    void saveOverReadOnlyFile()
    {
        ui::ScriptedDialogsScope dlg;
        QTemporaryDir tmp;
        const QString target = tmp.path() + QStringLiteral("/ro.xls");
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadUser));

        dlg->QueueText(target);
        dlg->QueueMsgResult(ui::vbNo);
        QCOMPARE(ShowSaveFileDlg(target, QStringLiteral("xls")), QString());
        QCOMPARE(dlg->messages(), QStringList{u'[' + target + QStringLiteral("]是一个只读文件,是否强行覆盖它?")});
        QCOMPARE(dlg->shown().last().style, ui::vbQuestion + ui::vbYesNo);

        dlg->QueueText(target);
        dlg->QueueMsgResult(ui::vbYes);
        QCOMPARE(ShowSaveFileDlg(target, QStringLiteral("xls")), target);
        QVERIFY(!QFileInfo(target).permission(QFileDevice::WriteOwner)); // no attribute changed

        // a writable existing file needs no question
        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        dlg->clear();
        dlg->QueueText(target);
        QCOMPARE(ShowSaveFileDlg(target, QStringLiteral("xls")), target);
        QVERIFY(dlg->messages().isEmpty());
        QVERIFY(dlg->problems().isEmpty());
    }

    void openDialog()
    {
        UserFoldersScope folders;
        ui::ScriptedDialogsScope dlg;
        QString kind = QStringLiteral("XLS");
        dlg->QueueText(QStringLiteral("/d/a.xls"));
        QCOMPARE(ShowOpenFileDlg(QStringLiteral("/d/old.xls"), kind), QStringLiteral("/d/a.xls"));
        QCOMPARE(kind, QStringLiteral("xls")); // comes back in lower case
        QCOMPARE(dlg->shown().last().style, 0);
        QCOMPARE(dlg->shown().last().title, QStringLiteral("电子表格文件"));
        QCOMPARE(LastFileDlgSetup().InitDir, QStringLiteral("/d"));
        QCOMPARE(LastFileDlgSetup().FileName, QString());

        kind = QStringLiteral("csv");
        dlg->QueueCancel();
        QCOMPARE(ShowOpenFileDlg(QStringLiteral("/d/x.csv"), kind), QString());
        QCOMPARE(dlg->shown().last().title, QStringLiteral("打开"));
        QCOMPARE(dlg->shown().last().detail, QString());

        // multiple selection: one file gives its path, several the folder and names split by NUL
        dlg->QueueText(QStringLiteral("/pics/a.jpg"));
        QCOMPARE(ShowOpenFileDlg(QString(), QStringLiteral("picex"), true), QStringLiteral("/pics/a.jpg"));
        QCOMPARE(LastFileDlgSetup().Flags, 0x80A06);
        const QString several = QStringLiteral("/pics") + QChar(0) + "a.jpg" + QChar(0) + "b.png";
        dlg->QueueText(several);
        QCOMPARE(ShowOpenFileDlg(QString(), QStringLiteral("picex"), true), several);
        QVERIFY(dlg->messages().isEmpty());
        QVERIFY(dlg->problems().isEmpty());
    }
};

QTEST_MAIN(TstFileDialogs)
#include "tst_filedialogs.moc"

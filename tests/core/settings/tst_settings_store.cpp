/*
 * Checks the settings code on three levels: the key and value calls of the per-user store,
 * SaveRegSetting and GetRegSetting on top of that store or of Config.ini, and LoadSysSetting,
 * which fills SysSetting() from what was saved. Each test builds its own Sandbox, whose first
 * argument chooses between the two stores. Results are checked by reading back through the same
 * calls, and in places against the raw bytes of a file, the folders on disk or the log lines.
 */
#include "SettingsFixture.h"
#include "core/ErrorLog.h"
#include "core/Printers.h"
#include "core/SoftParm.h"
#include "platform/runtime/Gbk.h"
#include <QDate>
#include <cstdio>

using namespace settingstest;
using namespace rt::reg;

namespace {

// A printing system that counts how often its default printer is asked for.
class CountedPrinters : public PrinterPlatform {
public:
    // Mutable because the overridden functions are const and one of them has to count.
    mutable int asked = 0;
    QStringList PrinterNames() const override { return {QStringLiteral("本机打印机")}; }
    // The comma operator raises the count first and then yields the name, so one call is one
    // question.
    QString SystemDefaultPrinter() const override { return ++asked, QStringLiteral("本机打印机"); }
    QString PrinterDriver(const QString&) const override { return QStringLiteral("Drv"); }
    QString PrinterPort(const QString&) const override { return QStringLiteral("queue:p"); }
};

} // namespace

class TstSettingsStore : public QObject {
    Q_OBJECT

private slots:
    // ---- the per-user store ----
    void storeKeysAndValues()
    {
        Sandbox box(false);
        HKEY k = 0;
        // Opening never makes a key: this fails as long as nothing has been created under A.
        QVERIFY(!OpenKey(HKEY_CURRENT_USER, QStringLiteral("A\\B"), &k));
        // One call also makes the missing parents, which is why A can be opened and listed further
        // down.
        QVERIFY(CreateKey(HKEY_CURRENT_USER, QStringLiteral("A\\B\\C"), &k));
        // The text is full of characters that mean something in an ini file: equals sign,
        // brackets, line break, percent and semicolon. A reader that took %41 for an escape would
        // give back the letter A in its place.
        QVERIFY(SetString(k, QStringLiteral("Text"), QStringLiteral("中文=[x]\r\n%41;y")));
        QVERIFY(SetDword(k, QStringLiteral("Num"), -7));
        // The length is given because a byte array made from the bare literal would end at its
        // first zero byte and be empty.
        QVERIFY(SetBinary(k, QStringLiteral("Bin"), QByteArray("\x00\x01", 2)));
        CloseKey(k);

        // a new handle reads what the file holds; names compare without case
        QVERIFY(OpenKey(HKEY_CURRENT_USER, QStringLiteral("a\\b\\c"), &k));
        int type = 0, bytes = 0;
        QVERIFY(QueryValueInfo(k, QStringLiteral("TEXT"), &type, &bytes));
        QCOMPARE(type, int(REG_SZ));
        // The size is counted in GBK bytes without a closing zero: two Chinese characters of 2
        // bytes and 11 plain ones make 15, while the string has 13 characters.
        QCOMPARE(bytes, int(rt::ToGbk(QStringLiteral("中文=[x]\r\n%41;y")).size()));
        QString text;
        QVERIFY(QueryString(k, QStringLiteral("text"), &text));
        QCOMPARE(text, QStringLiteral("中文=[x]\r\n%41;y"));
        qint32 n = 0;
        // The value exists, but a number query on a text value fails and does not convert.
        QVERIFY(!QueryDword(k, QStringLiteral("Text"), &n)); // another type
        QVERIFY(QueryDword(k, QStringLiteral("Num"), &n));
        QCOMPARE(n, -7);
        QVERIFY(QueryValueInfo(k, QStringLiteral("Bin"), &type, &bytes));
        QCOMPARE(type, int(REG_BINARY));
        QCOMPARE(bytes, 2);
        QVERIFY(!QueryValueInfo(k, QStringLiteral("Missing"), &type, &bytes));
        QVERIFY(DeleteValue(k, QStringLiteral("Num")));
        QVERIFY(!QueryDword(k, QStringLiteral("Num"), &n));
        CloseKey(k);

        // subkeys in name order, direct children only; a key with subkeys stays
        HKEY a = 0;
        // A space sorts before a backslash, so in a plain sort of full paths "A\B a" would fall
        // between "A\B" and "A\B\C". The listing below must still give B once and then "B a".
        QVERIFY(CreateKey(HKEY_CURRENT_USER, QStringLiteral("A\\B a"), &k));
        CloseKey(k);
        QVERIFY(OpenKey(HKEY_CURRENT_USER, QStringLiteral("A"), &a));
        QString name;
        QVERIFY(EnumKey(a, 0, &name));
        QCOMPARE(name, QStringLiteral("B"));
        QVERIFY(EnumKey(a, 1, &name));
        QCOMPARE(name, QStringLiteral("B a"));
        // The first index past the end fails, which is how a caller finds the end. C is not
        // counted, being a child of B.
        QVERIFY(!EnumKey(a, 2, &name));
        // B still holds C here. Once C is gone the same call succeeds, and repeating it fails
        // because the key no longer exists.
        QVERIFY(!DeleteKey(a, QStringLiteral("B")));
        QVERIFY(DeleteKey(a, QStringLiteral("B\\C")));
        QVERIFY(DeleteKey(a, QStringLiteral("B")));
        QVERIFY(!DeleteKey(a, QStringLiteral("B")));
        CloseKey(a);
        // The sibling begins with the same letters as the deleted key, so a delete that matched by
        // bare prefix would have taken it too.
        QVERIFY(keyExists(QStringLiteral("A\\B a")));
        QVERIFY(!keyExists(QStringLiteral("A\\B")));
    }

    void storeFileCanBeRedirected()
    {
        Sandbox box(false);
        HKEY k = 0;
        QVERIFY(CreateKey(HKEY_CURRENT_USER, QStringLiteral("K"), &k));
        QVERIFY(SetDword(k, QStringLiteral("V"), 1));
        CloseKey(k);
        QVERIFY(QFileInfo::exists(box.registryFile()));
        QTemporaryDir other;
        // Values read from the first file must not show through after the switch, and must be
        // found again on switching back.
        SetStoreFile(other.filePath(QStringLiteral("r.ini")));
        QVERIFY(!keyExists(QStringLiteral("K")));
        SetStoreFile(box.registryFile());
        QVERIFY(keyExists(QStringLiteral("K")));
    }

    // A value another program (or another copy of this one) writes into the
    // file is read at the next call, however the file was changed: both the
    // settings file (file mode) and the per-user store keep what they read.
    void changesOfOthersAreRead_data()
    {
        QTest::addColumn<bool>("fileMode");
        QTest::addColumn<QString>("change");
        for (bool fileMode : {true, false}) {
            const char* store = fileMode ? "Config.ini" : "registry";
            // Two stores by five kinds of change give ten rows; the text of the change picks the
            // branch in the test.
            for (const char* change : {"in place", "in place, file settled", "replaced", "deleted", "after own write"})
                QTest::addRow("%s %s", store, change) << fileMode << QString::fromLatin1(change);
        }
    }
    void changesOfOthersAreRead()
    {
        QFETCH(bool, fileMode);
        QFETCH(QString, change);
        Sandbox box(fileMode);
        const QString file = fileMode ? box.folder.file(QStringLiteral("Config.ini")) : box.registryFile();
        SaveRegSetting(QStringLiteral("Name"), QStringLiteral("aaaa"));
        SaveRegSetting(QStringLiteral("Other"), QStringLiteral("x"));
        if (change == QLatin1String("in place, file settled"))
            QTest::qWait(2100); // past the time within which two writes could look alike
        // Reads the value once before the file is changed, so that a kept copy exists which could
        // wrongly be returned later.
        QCOMPARE(GetRegSetting(QStringLiteral("Name"), QString()).toString(), QStringLiteral("aaaa"));
        if (change == QLatin1String("after own write")) {
            // The program's own write and read come right before the foreign change, so the two
            // writes lie very close together in time.
            SaveRegSetting(QStringLiteral("Other"), QStringLiteral("y"));
            QCOMPARE(GetRegSetting(QStringLiteral("Other"), QString()).toString(), QStringLiteral("y"));
        }
        // Reads the file past the settings code. A file that cannot be opened gives an empty
        // array, and the contains checks then fail.
        const auto readAll = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QByteArray bytes = readAll();
        QVERIFY(bytes.contains("aaaa"));
        bytes.replace("aaaa", "bbbb"); // the same size: only the file's times tell
        if (change == QLatin1String("deleted")) {
            QVERIFY(QFile::remove(file));
        } else if (change == QLatin1String("replaced")) {
            QFile f(file + QStringLiteral(".new"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            f.close();
            // The C function replaces an existing target in one step, which QFile::rename refuses
            // to do. The name then belongs to a different file of the same size.
            QVERIFY(::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(file).constData()) == 0);
        } else {
            QFile f(file);
            // ReadWrite does not truncate, so the file keeps its identity. The new bytes have the
            // same length and leave no old tail, and the destructor writes them out before the
            // next read.
            QVERIFY(f.open(QIODevice::ReadWrite)); // the same file, written over
            f.write(bytes);
        }
        const QString expected = change == QLatin1String("deleted") ? QStringLiteral("gone") : QStringLiteral("bbbb");
        // After a delete the caller's default must come back, not the remembered aaaa.
        QCOMPARE(GetRegSetting(QStringLiteral("Name"), QStringLiteral("gone")).toString(), expected);
        if (change != QLatin1String("deleted")) {
            // and a write of the program's own keeps the other program's value
            SaveRegSetting(QStringLiteral("Third"), QStringLiteral("z"));
            // A save that wrote out an old copy of the whole file would bring aaaa back here.
            QVERIFY(readAll().contains("bbbb"));
        }
    }

    // ---- the settings store ----
    void keyPaths()
    {
        Sandbox box;
        QCOMPARE(SettingsStore().SettingKey, kSetting);
        QCOMPARE(SettingsStore().PosKey, kPos);
        QCOMPARE(SettingsStore().WzdFileKey, QStringLiteral("SOFTWARE\\Pelvarin\\velbo\\WzdFile"));
        QCOMPARE(SettingsStore().RecentFileKey, QStringLiteral("SOFTWARE\\Pelvarin\\velbo\\RecentFile"));
        // The mode follows from the SetIniStore call in the Sandbox, whose fileMode is true by
        // default.
        QCOMPARE(SettingsStore().FileMode, 1);
    }

    void fileModeWritesConfigIni()
    {
        Sandbox box;
        SaveRegSetting(QStringLiteral("ShowPage"), 1);
        // The settings file holds text, so the number 1 is expected back as the text 1, unlike in
        // the per-user store.
        QCOMPARE(GetRegSetting(QStringLiteral("ShowPage"), 0), QVariant(QStringLiteral("1")));
        // Spaces around the text do not survive the way through the file.
        SaveRegSetting(QStringLiteral("Name"), QStringLiteral("  仓库一  "));
        QCOMPARE(GetRegSetting(QStringLiteral("Name"), QString()).toString(), QStringLiteral("仓库一"));
        SaveRegSetting(QStringLiteral("Blank"), QString());
        // A blank entry counts as not set: the default 5 comes back, as text like any value in
        // file mode.
        QCOMPARE(GetRegSetting(QStringLiteral("Blank"), 5).toString(), QStringLiteral("5"));
        QCOMPARE(GetRegSetting(QStringLiteral("Missing"), 2.5).toString(), QStringLiteral("2.5"));

        const QByteArray ini = box.folder.read(QStringLiteral("Config.ini"));
        // The section name is the full key path, backslashes included.
        QVERIFY(ini.contains("[" + kSetting.toLatin1() + "]"));
        QVERIFY(ini.contains("ShowPage=1"));
        QVERIFY(ini.contains(rt::ToGbk(QStringLiteral("仓库一"))));
        // nothing went to the per-user store
        QVERIFY(!keyExists(kSetting));
    }

    void valueKinds_data()
    {
        QTest::addColumn<bool>("fileMode");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected"); // read back with the default "d"
        const QVariant d = QStringLiteral("d");
        // In the per-user store true is kept as the number -1, so a caller that compares with 1
        // would miss it; the settings file keeps the word True.
        QTest::newRow("reg true") << false << QVariant(true) << QVariant(-1);
        QTest::newRow("reg false") << false << QVariant(false) << QVariant(0);
        QTest::newRow("reg short") << false << QVariant::fromValue<short>(-3) << QVariant(-3);
        QTest::newRow("reg byte") << false << QVariant::fromValue<uchar>(200) << QVariant(200);
        QTest::newRow("reg int") << false << QVariant(70000) << QVariant(70000);
        // Whole numbers stay numbers in the per-user store, while a fraction is stored as text.
        QTest::newRow("reg double") << false << QVariant(2.5) << QVariant(QStringLiteral("2.5"));
        QTest::newRow("reg text") << false << QVariant(QStringLiteral("文本")) << QVariant(QStringLiteral("文本"));
        // Here an empty text is a stored value and comes back empty. In file mode a blank entry
        // gives the default.
        QTest::newRow("reg empty text") << false << QVariant(QString()) << QVariant(QString());
        QTest::newRow("reg date") << false << QVariant(QDate(2024, 3, 5)) << QVariant(QStringLiteral("2024-03-05"));
        // Currency, empty, null and object values leave nothing to read in the per-user store, so
        // the default d comes back.
        QTest::newRow("reg currency") << false << QVariant::fromValue(RegCurrency{12.5}) << d;
        QTest::newRow("reg empty") << false << QVariant() << d;
        QTest::newRow("reg null") << false << QVariant::fromValue(nullptr) << d;
        QTest::newRow("reg object") << false << QVariant::fromValue<QObject*>(this) << d;
        QTest::newRow("ini true") << true << QVariant(true) << QVariant(QStringLiteral("True"));
        QTest::newRow("ini int") << true << QVariant(-4) << QVariant(QStringLiteral("-4"));
        // The settings file does take a currency value, as the plain text 12.5, where the per-user
        // store gives the default.
        QTest::newRow("ini currency") << true << QVariant::fromValue(RegCurrency{12.5}) << QVariant(QStringLiteral("12.5"));
        QTest::newRow("ini empty") << true << QVariant() << d;
        QTest::newRow("ini null") << true << QVariant::fromValue(nullptr) << d;
    }
    void valueKinds()
    {
        QFETCH(bool, fileMode);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        Sandbox box(fileMode);
        SaveRegSetting(QStringLiteral("V"), value);
        QCOMPARE(GetRegSetting(QStringLiteral("V"), QStringLiteral("d")), expected);
    }

    void nullWritesNothingInFile()
    {
        Sandbox box;
        SaveRegSetting(QStringLiteral("Keep"), QStringLiteral("x"));
        // Saving null neither deletes nor blanks the entry: the x saved before stays.
        SaveRegSetting(QStringLiteral("Keep"), QVariant::fromValue(nullptr));
        QCOMPARE(GetRegSetting(QStringLiteral("Keep"), QString()).toString(), QStringLiteral("x"));
    }

    void forcedCallsUseTheUserStore()
    {
        Sandbox box;
        // The last argument forces the per-user store although the Sandbox is in file mode. True
        // is read back as -1 there.
        RegWriteValue(HKEY_CURRENT_USER, kPos + QStringLiteral("\\frmX"), QStringLiteral("cmbA"), true, true);
        QCOMPARE(RegReadValue(HKEY_CURRENT_USER, kPos + QStringLiteral("\\frmX"), QStringLiteral("cmbA"), 0, true), QVariant(-1));
        // the ordinary call reads the file, which has no such value
        QCOMPARE(RegReadValue(HKEY_CURRENT_USER, kPos + QStringLiteral("\\frmX"), QStringLiteral("cmbA"), 0, false),
                 QVariant(QStringLiteral("0")));
        QVERIFY(!box.folder.read(QStringLiteral("Config.ini")).contains("cmbA"));
    }

    void unwritableStoreGivesDefaults()
    {
        Sandbox box(false);
        // /dev/null is no folder, so nothing can be created below it, whatever rights the test
        // runs with.
        SetStoreFile(QStringLiteral("/dev/null/velbo/registry.ini"));
        // The failed save raises nothing; the loss shows only in the next read, which gives the
        // default 9 and not 3.
        SaveRegSetting(QStringLiteral("A"), 3);
        QCOMPARE(GetRegSetting(QStringLiteral("A"), 9), QVariant(9));
        QVERIFY(!RegDeleteKeyTree(HKEY_CURRENT_USER, kPos));
    }

    void resetsActOnTheUserStoreOnly()
    {
        Sandbox box;
        SaveRegSetting(QStringLiteral("SkinType"), 1);
        // The same name now stands in both stores, which lets the test tell which of them the
        // resets empty.
        RegWriteValue(HKEY_CURRENT_USER, kSetting, QStringLiteral("SkinType"), 1, true);
        RegWriteValue(HKEY_CURRENT_USER, kPos + QStringLiteral("\\dlgA"), QStringLiteral("cmb"), QStringLiteral("x\r"), true);
        // Two more levels below dlgA: a key with subkeys cannot be deleted directly, so the reset
        // has to work from the deepest key upwards.
        RegWriteValue(HKEY_CURRENT_USER, kPos + QStringLiteral("\\dlgA\\Deep\\Deeper"), QStringLiteral("v"), 1, true);
        ClearRegSetting();
        QVERIFY(!keyExists(kSetting));
        ClearRegPostion();
        QVERIFY(!keyExists(kPos));
        // The common parent has to outlive both resets.
        QVERIFY(keyExists(QStringLiteral("SOFTWARE\\Pelvarin\\velbo")));
        QCOMPARE(GetRegSetting(QStringLiteral("SkinType"), 0).toString(), QStringLiteral("1")); // Config.ini kept
        // The tree is already gone, and deleting a missing one returns false.
        QVERIFY(!RegDeleteKeyTree(HKEY_CURRENT_USER, kPos));
    }

    void clearSettingLeavesKeyWithSubkeys()
    {
        Sandbox box(false);
        // Writing to the subkey makes the Setting key above it as well.
        RegWriteValue(HKEY_CURRENT_USER, kSetting + QStringLiteral("\\Sub"), QStringLiteral("v"), 1, true);
        ClearRegSetting();
        // ClearRegSetting does not go down into subkeys, so the key stays while Sub exists.
        // RegDeleteKeyTree takes both.
        QVERIFY(keyExists(kSetting));
        QVERIFY(RegDeleteKeyTree(HKEY_CURRENT_USER, kSetting));
        QVERIFY(!keyExists(kSetting));
    }

    void registryModeBeforeTheFileIsNamed()
    {
        Sandbox box(false);
        SaveRegSetting(QStringLiteral("ShowPage"), 1);
        QCOMPARE(GetRegSetting(QStringLiteral("ShowPage"), 0), QVariant(1));
        // Neither the save nor the read may create the settings file before it has been named.
        QVERIFY(!QFileInfo::exists(box.folder.file(QStringLiteral("Config.ini"))));
    }

    // ---- the per-user options ----
    void loadOnFreshInstallation()
    {
        Sandbox box;
        SetProductParm();
        // Takes away an empty Log folder, so the one found below must have been made by the load.
        QDir(box.folder.path()).rmdir(QStringLiteral("Log"));
        // The options are process-wide and a load can leave old values standing, so the test
        // starts from fresh ones.
        SysSetting() = SysSettingValues();
        LoadSysSetting();
        const SysSettingValues& v = SysSetting();
        const QString corp = box.drive() + QStringLiteral("/Velbo软件");
        const QString work = corp + QLatin1Char('/') + rt::App().Title;
        QCOMPARE(v.DftPathCorp, corp);
        QCOMPARE(v.DftPathWork, work);
        // The empty entry stands for the work folder itself; the others are its subfolders.
        for (const char* sub : {"", "/Data", "/Image", "/Price", "/Output", "/Backup"})
            QVERIFY2(QFileInfo(work + QString::fromLatin1(sub)).isDir(), sub);
        QCOMPARE(v.DftPathPhoto, work + QStringLiteral("/Image"));
        QCOMPARE(v.DftPathBackup, work + QStringLiteral("/Backup"));
        QCOMPARE(v.DftPathLog, box.folder.file(QStringLiteral("Log")));
        QVERIFY(QFileInfo(v.DftPathLog).isDir());
        QCOMPARE(v.DftPathRpt, box.folder.file(QStringLiteral("Report")));
        // Only the path of the report folder is set. Unlike the log folder it is not created.
        QVERIFY(!QFileInfo::exists(v.DftPathRpt));
        QCOMPARE(v.RemindMinutes, 10);
        QCOMPARE(v.ShowSysIcon, 1);
        QCOMPARE(v.SkinFile, 2);
        QCOMPARE(v.SkinColor, QStringLiteral("Blue"));
        QCOMPARE(v.SysFontSize, QStringLiteral("NormalSize"));
        QCOMPARE(v.VisualTheme, 2);
        QCOMPARE(v.AutoLog, 1.0);
        QCOMPARE(v.AutoCKTip, 1);
        QCOMPARE(v.ImgBrowMode, 1);
        QVERIFY(box.folder.logLines().isEmpty());
    }

    void reminderNamesCarryTheSoftwareId()
    {
        Sandbox box;
        SetProductParm(); // software identifier 12
        // A decoy: if the load read the name without the identifier, 99 would appear in place of
        // 25.
        SaveRegSetting(QStringLiteral("RemindMinutes"), 99);
        SaveRegSetting(QStringLiteral("RemindMinutes12"), 25);
        SaveRegSetting(QStringLiteral("ShowRemind12"), 1);
        LoadSysSetting();
        QCOMPARE(SysSetting().RemindMinutes, 25);
        QCOMPARE(SysSetting().ShowRemind, 1);
        QCOMPARE(SysSetting().ShowRemindMinutesFlag, 0);
    }

    void badNumbers()
    {
        Sandbox box;
        SetProductParm();
        // Preset so the test can see that a text which is no number leaves the old value in place
        // and does not turn it into 0.
        SysSetting().KeyEnter = 3;
        SaveRegSetting(QStringLiteral("KeyEnter"), QStringLiteral("abc"));
        SaveRegSetting(QStringLiteral("AutoLog"), QStringLiteral("abc"));
        SaveRegSetting(QStringLiteral("KeyDownAppend"), 1);
        LoadSysSetting();
        QCOMPARE(SysSetting().KeyEnter, 3);
        // The same bad text gives 0 for this option, and the single line expected below comes from
        // KeyEnter alone.
        QCOMPARE(SysSetting().AutoLog, 0.0);
        QCOMPARE(SysSetting().KeyDownAppend, 1); // the load went on
        const QStringList lines = box.folder.logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QStringLiteral("mdlMain.LoadSysSetting()")), qPrintable(lines[0]));

        // a number text alone gives no line
        SaveRegSetting(QStringLiteral("KeyEnter"), QStringLiteral("2"));
        // AutoLog still holds abc in this second load, so the unchanged line count also shows that
        // it logs nothing.
        LoadSysSetting();
        QCOMPARE(SysSetting().KeyEnter, 2);
        QCOMPARE(box.folder.logLines().size(), 1);
    }

    // The options page's default printers wait for their first user: the
    // start does not ask the printing system; the first question reads the
    // stored names and asks only for one never stored, in either store.
    void printersWaitForTheirUser_data()
    {
        QTest::addColumn<bool>("fileMode");
        QTest::newRow("settings file") << true;
        QTest::newRow("per-user store") << false;
    }
    void printersWaitForTheirUser()
    {
        QFETCH(bool, fileMode);
        Sandbox box(fileMode);
        SetProductParm();
        // Shared ownership lets the test go on reading the count after handing the object over.
        auto printers = std::make_shared<CountedPrinters>();
        SetPrinterPlatform(printers);
        // One name is stored and the other is not, so exactly one question to the printing system
        // is expected.
        SaveRegSetting(QStringLiteral("PrinterDftNameAfter"), QStringLiteral("票据打印机"));
        LoadSysSetting();
        QCOMPARE(printers->asked, 0);
        // The load itself leaves the name empty; LoadPrinterDftNames has to run before anyone uses
        // it.
        QCOMPARE(SysSetting().PrinterDftNamePre, QString());
        LoadPrinterDftNames();
        QCOMPARE(printers->asked, 1);
        QCOMPARE(SysSetting().PrinterDftNamePre, QStringLiteral("本机打印机"));
        QCOMPARE(SysSetting().PrinterDftNameAfter, QStringLiteral("票据打印机"));
        // A repeated call uses the names already found and does not ask again.
        LoadPrinterDftNames();
        QCOMPARE(printers->asked, 1);

        // Both stored: read again after the next load, nothing asked.
        SaveRegSetting(QStringLiteral("PrinterDftNamePre"), QStringLiteral("前台打印机"));
        // Each load makes the names due for reading again. Without it the call below would keep
        // the old ones.
        LoadSysSetting();
        LoadPrinterDftNames();
        QCOMPARE(printers->asked, 1);
        QCOMPARE(SysSetting().PrinterDftNamePre, QStringLiteral("前台打印机"));
        QCOMPARE(SysSetting().PrinterDftNameAfter, QStringLiteral("票据打印机"));
        // The Sandbox destructor makes no call for the printing system, so the test takes its own
        // object out here.
        SetPrinterPlatform(nullptr);
    }

    void workFolderElsewhere()
    {
        Sandbox box;
        SetProductParm();
        QTemporaryDir other;
        // Only the work folder is stored. Output and the other subfolders follow from it, while
        // Log and Report stay with the program folder.
        SaveRegSetting(QStringLiteral("DftPathWork"), other.filePath(QStringLiteral("W")));
        LoadSysSetting();
        QCOMPARE(SysSetting().DftPathWork, other.filePath(QStringLiteral("W")));
        QCOMPARE(SysSetting().DftPathOutput, other.filePath(QStringLiteral("W/Output")));
        QVERIFY(QFileInfo(other.filePath(QStringLiteral("W/Output"))).isDir());
        QVERIFY(QFileInfo(other.filePath(QStringLiteral("W/Data"))).isDir());
        QCOMPARE(SysSetting().DftPathLog, box.folder.file(QStringLiteral("Log")));
        QCOMPARE(SysSetting().DftPathRpt, box.folder.file(QStringLiteral("Report")));

        // a second load after the options changed it makes the new one
        SaveRegSetting(QStringLiteral("DftPathWork"), other.filePath(QStringLiteral("V")));
        LoadSysSetting();
        QVERIFY(QFileInfo(other.filePath(QStringLiteral("V/Backup"))).isDir());

        // a folder whose parent is missing is not made, and nothing is shown or logged
        SaveRegSetting(QStringLiteral("DftPathWork"), other.filePath(QStringLiteral("no/such/W")));
        LoadSysSetting();
        // Looks at the topmost missing folder, which would exist if the load created whole paths.
        QVERIFY(!QFileInfo::exists(other.filePath(QStringLiteral("no"))));
        QVERIFY(box.folder.logLines().isEmpty());
    }
};

QTEST_MAIN(TstSettingsStore)
#include "tst_settings_store.moc"

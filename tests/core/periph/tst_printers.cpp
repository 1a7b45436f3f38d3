#include "core/Printers.h"
#include "core/ui/PrinterSystem.h"
#include "platform/forms/Intrinsics.h"
#include <QApplication>
#include <QFontDatabase>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>

namespace {

// Printers of a test: names, default and which of them lack a driver.
class FakePrinters : public PrinterPlatform {
public:
    QStringList names;
    QString systemDefault;
    QStringList withoutDriver;

    QStringList PrinterNames() const override { return names; }
    QString SystemDefaultPrinter() const override { return systemDefault; }
    QString PrinterDriver(const QString& name) const override
    {
        return names.contains(name) && !withoutDriver.contains(name) ? QStringLiteral("Drv ") + name : QString();
    }
    QString PrinterPort(const QString& name) const override
    {
        return names.contains(name) ? QStringLiteral("queue:") + name : QString();
    }
};

std::shared_ptr<FakePrinters> install(QStringList names, QString dft)
{
    auto p = std::make_shared<FakePrinters>();
    p->names = std::move(names);
    p->systemDefault = std::move(dft);
    SetPrinterPlatform(p);
    return p;
}

} // namespace

class TstPrinters : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { SetPrinterPlatform(nullptr); }

    void switchAndRestore()
    {
        auto fake = install({QStringLiteral("A"), QStringLiteral("B C")}, QStringLiteral("A"));
        QSignalSpy spy(&PrinterNotifier::instance(), &PrinterNotifier::DefaultPrinterChanged);
        {
            clsPrint p;
            const QString kept = p.GetDftPrintName();
            QCOMPARE(kept, QStringLiteral("A"));
            QVERIFY(p.SetPrinterAsDefault(QStringLiteral("A"))); // the current one: nothing to do
            QCOMPARE(spy.count(), 0);
            QCOMPARE(JobPrinterName(), QString());

            QVERIFY(p.SetPrinterAsDefault(QStringLiteral("B C")));
            QCOMPARE(JobPrinterName(), QStringLiteral("B C"));
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("B C"));
            QCOMPARE(fake->systemDefault, QStringLiteral("A")); // the system's default is left alone
            QCOMPARE(clsPrint().GetDftPrintName(), QStringLiteral("B C"));

            QVERIFY(p.SetPrinterAsDefault(kept));
            QCOMPARE(JobPrinterName(), QStringLiteral("A"));
            QVERIFY(p.SetPrinterAsDefault(QStringLiteral("B C")));
        }
        // The destructor put back the default read last.
        QCOMPARE(JobPrinterName(), QStringLiteral("A"));
    }

    void refusedSwitchChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("not installed") << QStringLiteral("Z");
        QTest::newRow("no driver") << QStringLiteral("Raw");
    }
    void refusedSwitchChangesNothing()
    {
        QFETCH(QString, name);
        auto fake = install({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Raw")}, QStringLiteral("A"));
        fake->withoutDriver = {QStringLiteral("Raw")};
        clsPrint p;
        p.GetDftPrintName();
        QVERIFY(p.SetPrinterAsDefault(QStringLiteral("B")));
        QVERIFY(!p.SetPrinterAsDefault(name));
        QCOMPARE(JobPrinterName(), QStringLiteral("B"));
        QCOMPARE(p.CurrentPrinter(), QStringLiteral("B"));
    }

    void noPrinterAtAll()
    {
        install({}, QString());
        clsPrint p;
        QCOMPARE(p.GetDftPrintName(), QString());
        QCOMPARE(p.GetCmbListString(), QString());
        forms::ComboBox cmb;
        cmb.AddItem(QStringLiteral("old"));
        LoadCmbPrint(p, &cmb);
        QCOMPARE(cmb.ListCount(), 0);
        QCOMPARE(cmb.ListIndex(), -1);
        QPrinter printer;
        QVERIFY(!ApplyJobPrinter(printer));
    }

    void driverAndPort_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("port");
        QTest::newRow("with time-outs") << "winspool,Ne00:,15,45" << "winspool" << "Ne00:";
        QTest::newRow("driver and port only") << "winspool,Ne00:" << "winspool" << "";
        QTest::newRow("no comma") << "winspool" << "" << "";
        QTest::newRow("empty driver") << ",LPT1:,15" << "" << "LPT1:";
    }
    void driverAndPort()
    {
        QFETCH(QString, entry);
        QFETCH(QString, driver);
        QFETCH(QString, port);
        QString d = QStringLiteral("x"), p = QStringLiteral("y");
        clsPrint::GetDriverAndPort(entry, d, p);
        QCOMPARE(d, driver);
        QCOMPARE(p, port);
    }

    void parseCombo_data()
    {
        QTest::addColumn<QString>("buffer");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        const QChar z(0);
        QTest::newRow("two and blank rest")
            << (QStringLiteral("A") + z + QStringLiteral("B") + z + z + QStringLiteral("     "))
            << QStringList{QStringLiteral("A"), QStringLiteral("B")} << 1;
        QTest::newRow("blank entry skipped")
            << (QStringLiteral("B") + z + QStringLiteral("  ") + z + QStringLiteral(" A ") + z + z)
            << QStringList{QStringLiteral("B"), QStringLiteral(" A ")} << 0;
        QTest::newRow("empty") << QString() << QStringList{} << -1;
    }
    void parseCombo()
    {
        QFETCH(QString, buffer);
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        install({QStringLiteral("B")}, QStringLiteral("B"));
        clsPrint p;
        p.GetDftPrintName();
        forms::ComboBox cmb;
        cmb.AddItem(QStringLiteral("old"));
        ParseComboxEx(p, &cmb, buffer);
        QStringList got;
        for (int i = 0; i < cmb.ListCount(); ++i)
            got << cmb.List(i);
        QCOMPARE(got, items);
        QCOMPARE(cmb.ListIndex(), selected);
    }

    void listsOfInstalledPrinters()
    {
        install({QStringLiteral("A"), QStringLiteral("B C"), QStringLiteral("D")}, QStringLiteral("B C"));
        clsPrint p;
        QCOMPARE(p.GetCmbListString(), QStringLiteral("A|B C|D||"));
        forms::ComboBox cmb;
        cmb.SetStyle(forms::ComboBox::vbComboDropdownList);
        LoadCmbPrint(p, &cmb);
        QCOMPARE(cmb.ListCount(), 3);
        QCOMPARE(cmb.Text(), QStringLiteral("B C"));
        // After a switch the list selects the printer now in use.
        QVERIFY(p.SetPrinterAsDefault(QStringLiteral("D")));
        LoadCmbPrint(p, &cmb);
        QCOMPARE(cmb.Text(), QStringLiteral("D"));
    }

    void installedPrintersNeedNone()
    {
        // Whatever is installed here (often nothing), the answers hold together.
        UseInstalledPrinters();
        SetPrinterPlatform(nullptr);
        clsPrint p;
        const QString dft = p.GetDftPrintName();
        const QString list = p.GetCmbListString();
        QVERIFY(list.isEmpty() || list.endsWith(QStringLiteral("||")));
        if (!dft.isEmpty())
            QVERIFY(list.startsWith(dft + QLatin1Char('|')) || list.contains(QLatin1Char('|') + dft + QLatin1Char('|')));
        QVERIFY(!p.SetPrinterAsDefault(QStringLiteral("no such printer \u2603")));
    }

    void fontSizes()
    {
        forms::ComboBox cmb;
        LoadCmbFontSize(&cmb);
        QCOMPARE(cmb.ListCount(), 30);
        QCOMPARE(cmb.ListIndex(), 11);
        QCOMPARE(cmb.List(11), QStringLiteral("小五"));
        QCOMPARE(cmb.ItemData(11), 36);
        QCOMPARE(cmb.List(0), QStringLiteral("初号"));
        QCOMPARE(cmb.ItemData(0), 168);
        QCOMPARE(cmb.List(2), QStringLiteral("一号"));
        QCOMPARE(cmb.ItemData(2), 105);
        QCOMPARE(cmb.ItemData(1), 144); // 小初, 36 points
        QCOMPARE(cmb.List(13), QStringLiteral("小六"));
        QCOMPARE(cmb.ItemData(13), 27);
        QCOMPARE(cmb.List(14), QStringLiteral("8"));
        QCOMPARE(cmb.ItemData(14), 32);
        QCOMPARE(cmb.List(15), QStringLiteral("9"));
        QCOMPARE(cmb.ItemData(15), 36);
        QCOMPARE(cmb.List(16), QStringLiteral("10"));
        QCOMPARE(cmb.List(29), QStringLiteral("36"));
        QCOMPARE(cmb.ItemData(29), 144);
        // A second fill appends; the selection stays at position 11.
        LoadCmbFontSize(&cmb);
        QCOMPARE(cmb.ListCount(), 60);
        QCOMPARE(cmb.ListIndex(), 11);
    }

    void fontNames()
    {
        const QStringList families = QFontDatabase::families();
        forms::ComboBox edit;
        LoadCmbFontNames(&edit);
        QCOMPARE(edit.ListCount(), int(families.size()));
        QCOMPARE(edit.Text(), QStringLiteral("宋体"));

        // A list-only box without that font keeps no selection and raises nothing.
        forms::ComboBox list;
        list.SetStyle(forms::ComboBox::vbComboDropdownList);
        LoadCmbFontNames(&list);
        QCOMPARE(list.ListCount(), int(families.size()));
        if (!families.contains(QStringLiteral("宋体")))
            QCOMPARE(list.ListIndex(), -1);
    }

    void osNames_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("version");
        QTest::newRow("95") << 1 << 4 << 0 << "Windows 95" << 1;
        QTest::newRow("98") << 1 << 4 << 10 << "Windows 98" << 1;
        QTest::newRow("me") << 1 << 4 << 90 << "Windows Mellinnium" << 1;
        QTest::newRow("9x other") << 1 << 4 << 20 << "" << 1;
        QTest::newRow("nt 3") << 2 << 3 << 51 << "Windows NT 3.51" << 3;
        QTest::newRow("nt 4") << 2 << 4 << 0 << "Windows NT 4.0" << 4;
        QTest::newRow("2000") << 2 << 5 << 0 << "Windows 2000" << 5;
        QTest::newRow("xp") << 2 << 5 << 1 << "Windows XP" << 5;
        QTest::newRow("2003") << 2 << 5 << 2 << "Windows 2003" << 5;
        QTest::newRow("5 other") << 2 << 5 << 3 << "" << 5;
        QTest::newRow("6.1") << 2 << 6 << 1 << "Windows Vista" << 6;
        QTest::newRow("7") << 2 << 7 << 0 << "Windows 7" << 7;
        QTest::newRow("8") << 2 << 8 << 0 << "Windows 8" << 8;
        QTest::newRow("10.0") << 2 << 10 << 0 << "" << 10;
        QTest::newRow("other platform") << 0 << 6 << 1 << "Failed" << 0;
        QTest::newRow("platform 3") << 3 << 10 << 0 << "Failed" << 0;
    }
    void osNames()
    {
        QFETCH(int, platform);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, name);
        QFETCH(int, version);
        OsVersionInfo v;
        v.PlatformId = platform;
        v.MajorVersion = major;
        v.MinorVersion = minor;
        QCOMPARE(OsNameOf(v), name);
        QCOMPARE(OsVersionOf(v), version);
    }

    void thisSystem()
    {
        QCOMPARE(GetOsVersion(), 0);
        QVERIFY(!GetOsName().isEmpty());
        QVERIFY(GetOsName() != QStringLiteral("Failed"));
    }
};

QTEST_MAIN(TstPrinters)
#include "tst_printers.moc"

// Qt's own texts in the interface language: the translation files found in
// the program folder or in Qt's folder, and the standard buttons they give.
#include "TestSupport.h"
#include "core/System.h"
#include "core/ui/QtTranslations.h"
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QPushButton>

using namespace testsupport;

namespace {
QString cancelText()
{
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}
} // namespace

class TstQtTranslations : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        InstallQtTranslations(QStringLiteral("none"));
        SysIni() = SysInfoValues();
    }

    void localeFollowsBothLanguageSwitches_data()
    {
        QTest::addColumn<double>("kind");
        QTest::addColumn<double>("mul");
        QTest::addColumn<QString>("locale");
        QTest::newRow("shipped: Chinese") << 0.0 << 1.0 << "zh_CN";
        QTest::newRow("second language") << 1.0 << 1.0 << "en";
        QTest::newRow("kind without the multi-language switch") << 1.0 << 0.0 << "zh_CN";
        QTest::newRow("neither") << 0.0 << 0.0 << "zh_CN";
    }
    void localeFollowsBothLanguageSwitches()
    {
        QFETCH(double, kind);
        QFETCH(double, mul);
        QFETCH(QString, locale);
        SysIni().LanKind = kind;
        SysIni().LanMul = mul;
        QCOMPARE(InterfaceLocale(), locale);
        QCOMPARE(SecondLanguageOn(), locale == QLatin1String("en"));
    }

    // The standard buttons read Chinese with the Chinese file installed, and
    // Qt's English again when the second language replaces it.
    void standardButtonsSpeakTheInstalledLanguage()
    {
        if (QtTranslationFile(QStringLiteral("zh_CN")).isEmpty())
            QSKIP("qtbase_zh_CN.qm is not installed (Debian package qt6-translations-l10n)");
        QVERIFY(!InstallQtTranslations(QStringLiteral("zh_CN")).isEmpty());
        QCOMPARE(cancelText(), QStringLiteral("取消"));
        SysIni().LanKind = 1;
        SysIni().LanMul = 1;
        InstallQtTranslations(); // the second language: the Chinese file goes
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
        SysIni().LanKind = 0;
        InstallQtTranslations();
        QCOMPARE(cancelText(), QStringLiteral("取消"));
    }

    // A copy in the program folder's "translations" comes before the system's.
    void programFolderCopyComesFirst()
    {
        ProgramFolder folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("translations")));
        QCOMPARE(QtTranslationFile(QStringLiteral("xx_YY")), QString());
        folder.write(QStringLiteral("translations/qtbase_xx_YY.qm"), QByteArray("not a translation"));
        QCOMPARE(QtTranslationFile(QStringLiteral("xx_YY")), folder.file(QStringLiteral("translations/qtbase_xx_YY.qm")));
        // A file that does not load installs nothing and says so.
        QCOMPARE(InstallQtTranslations(QStringLiteral("xx_YY")), QString());
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
    }
};

QTEST_MAIN(TstQtTranslations)
#include "tst_qttranslations.moc"

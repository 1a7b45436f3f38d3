// The font names of the templates and windows after the start's font set-up:
// each resolves to its Noto CJK face, and measures as that face does, so the
// screen, the preview and the printer lay out the same glyphs.
#include "platform/runtime/App.h"
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>

class TstFonts : public QObject {
    Q_OBJECT
private slots:
    void setUpNamesTheProgramFile()
    {
        QCOMPARE(qEnvironmentVariable("FONTCONFIG_FILE"),
                 qEnvironmentVariable("VELBO_PROGRAM_DIR") + QStringLiteral("/fonts/fonts.conf"));
    }

    void namesResolveToNoto_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("face");
        const QString serif = QStringLiteral("Noto Serif CJK SC"), sans = QStringLiteral("Noto Sans CJK SC");
        QTest::newRow("宋体") << QStringLiteral("宋体") << serif;
        QTest::newRow("SimSun") << QStringLiteral("SimSun") << serif;
        QTest::newRow("新宋体") << QStringLiteral("新宋体") << serif;
        QTest::newRow("黑体") << QStringLiteral("黑体") << sans;
        QTest::newRow("SimHei") << QStringLiteral("SimHei") << sans;
        QTest::newRow("微软雅黑") << QStringLiteral("微软雅黑") << sans;
        QTest::newRow("楷体") << QStringLiteral("楷体") << serif;
        QTest::newRow("KaiTi") << QStringLiteral("KaiTi") << serif;
        QTest::newRow("仿宋") << QStringLiteral("仿宋") << serif;
        QTest::newRow("FangSong") << QStringLiteral("FangSong") << serif;
    }
    void namesResolveToNoto()
    {
        QFETCH(QString, family);
        QFETCH(QString, face);
        QVERIFY2(QFontDatabase::families().contains(face), qPrintable(face + QStringLiteral(" is not installed (fonts-noto-cjk)")));
        QFont asked(family, 12);
        QCOMPARE(QFontInfo(asked).family(), face);
        // Chinese and Latin text alike measure as in the Noto face itself.
        const QString text = QStringLiteral("销售单 No.0012 合计：¥1,234.50");
        QCOMPARE(QFontMetricsF(asked).horizontalAdvance(text), QFontMetricsF(QFont(face, 12)).horizontalAdvance(text));
    }

    // A name the aliases do not know keeps the system's own choice.
    void otherNamesAreLeftAlone()
    {
        if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
            QSKIP("DejaVu Sans is not installed");
        QVERIFY(!QFontInfo(QFont(QStringLiteral("DejaVu Sans"), 12)).family().contains(QLatin1String("CJK")));
    }
};

int main(int argc, char** argv)
{
    rt::UseProgramFonts(); // as the program's start does, before the application object
    QGuiApplication app(argc, argv);
    TstFonts t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_fonts.moc"

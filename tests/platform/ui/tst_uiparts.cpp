// Colours as stored numbers, key codes, twips and image lists.
#include "platform/runtime/Error.h"
#include "platform/ui/FileIcon.h"
#include "platform/ui/IconTheme.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/SysColor.h"
#include "platform/ui/Twips.h"
#include <QApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <QTest>

using namespace ui;

class TestUiParts : public QObject {
    Q_OBJECT
private slots:
    void colors_data()
    {
        QTest::addColumn<qint64>("ole");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("red is the low byte") << qint64(0x0000FF) << QColor(255, 0, 0);
        QTest::newRow("blue is the high byte") << qint64(0xFF0000) << QColor(0, 0, 255);
        QTest::newRow("RGB") << RGB(1, 2, 3) << QColor(1, 2, 3);
        QTest::newRow("window background") << qint64(0x80000005) << QApplication::palette().color(QPalette::Base);
        QTest::newRow("signed system colour") << qint64(-2147483643) << QApplication::palette().color(QPalette::Base);
        QTest::newRow("tool-tip background") << qint64(0x80000018) << QApplication::palette().color(QPalette::ToolTipBase);
        QTest::newRow("out of range") << qint64(0x1000000) << QColor(Qt::black);
    }
    void colors()
    {
        QFETCH(qint64, ole);
        QFETCH(QColor, expected);
        QCOMPARE(ToQColor(ole), expected);
        if (!(ole & SysColorFlag) && ole >= 0 && ole <= 0xFFFFFF)
            QCOMPARE(ToOleColor(ToQColor(ole)), ole);
    }

    void keyCodesRoundTrip()
    {
        for (int code : {int(vbKeyReturn), int(vbKeyTab), int(vbKeyEscape), int(vbKeyF3), int(vbKeyF10), int(vbKeyA),
                         int(vbKey9), int(vbKeyDelete), int(vbKeyDown)})
            QCOMPARE(KeyCodeFromQt(QtKeyFromKeyCode(code)), code);
        QCOMPARE(KeyCodeFromQt(Qt::Key_Enter), int(vbKeyReturn));
        QCOMPARE(KeyCodeFromQt(Qt::Key_Backtab), int(vbKeyTab));
        QCOMPARE(ShiftFromQt(Qt::ShiftModifier | Qt::ControlModifier), vbShiftMask | vbCtrlMask);
        QCOMPARE(QtFromShift(vbAltMask), Qt::KeyboardModifiers(Qt::AltModifier));
    }

    void twips()
    {
        QCOMPARE(ToPixels(300), 20);
        QCOMPARE(ToPixels(7), 0);
        QCOMPARE(ToPixels(8), 1);
        QCOMPARE(ToTwips(20), 300);
        QCOMPARE(RectFromTwips(150, 300, 1500, 3000), QRect(10, 20, 100, 200));
    }

    void imageListKeysAndPositions()
    {
        ImageList list(QStringLiteral("t"));
        QImage a(16, 16, QImage::Format_ARGB32), b(8, 8, QImage::Format_ARGB32);
        QCOMPARE(list.Add(a, QStringLiteral("BA")), 1);
        QCOMPARE(list.Add(b, QStringLiteral("1221K")), 2);
        QCOMPARE(list.Add(a, {}, 1), 1); // inserted in front, no key
        QCOMPARE(list.Count(), 3);
        QCOMPARE(list.IndexOf(QStringLiteral("BA")), 2);
        QCOMPARE(list.Picture(QStringLiteral("1221K")).size(), QSize(8, 8));
        QCOMPARE(list.Picture(3).size(), QSize(8, 8));
        QCOMPARE(list.Picture(QStringLiteral("3")).size(), QSize(8, 8)); // a numeric text is a position
        QVERIFY(list.IconOrNull(QStringLiteral("none")).isNull());
        try {
            list.Add(a, QStringLiteral("BA"));
            QFAIL("duplicate key accepted");
        } catch (const rt::Error& e) {
            QCOMPARE(e.number(), int(rt::errKeyNotUnique));
        }
        try {
            list.Picture(QStringLiteral("ba"));
            QFAIL("keys must compare case-sensitively");
        } catch (const rt::Error& e) {
            QCOMPARE(e.number(), int(rt::errElementNotFound));
        }
        QCOMPARE(&SharedImageList(QStringLiteral("imgTreeIcons")), &SharedImageList(QStringLiteral("imgTreeIcons")));
    }

    // An icon's picture is drawn when first asked for, at the list's size of
    // the moment the icon was added; the icon itself is handed back as given.
    void imageListIconsDrawnWhenAsked()
    {
        ImageList list(QStringLiteral("i"));
        QPixmap red(32, 32);
        red.fill(Qt::red);
        const QIcon icon(red);
        list.Add(icon, QStringLiteral("small"));
        list.SetImageSize(QSize(24, 24));
        list.Add(icon, QStringLiteral("large"));
        QCOMPARE(list.IconOrNull(QStringLiteral("small")).cacheKey(), icon.cacheKey());
        QCOMPARE(list.Picture(QStringLiteral("small")).size(), QSize(16, 16));
        QCOMPARE(list.Picture(QStringLiteral("large")).size(), QSize(24, 24));
        QCOMPARE(list.Picture(QStringLiteral("small")).pixelColor(8, 8), QColor(Qt::red));
        QCOMPARE(list.Icon(QStringLiteral("small")).cacheKey(), icon.cacheKey());

        // A picture of the theme: not null before its picture is first drawn
        // (answered from the theme's folders) and a real picture when drawn.
        const QIcon present = ThemeIcon(QStringLiteral("document-save"));
        QVERIFY(!present.isNull());
        QVERIFY(!present.pixmap(QSize(16, 16)).isNull());
        QVERIFY(!present.isNull());

        // A picture the theme lacks: null as an icon, before and after its picture is asked for.
        const QIcon missing = ThemeIcon(QStringLiteral("no-such-picture-in-the-theme"));
        QVERIFY(missing.isNull());
        list.Add(missing, QStringLiteral("missing"));
        QVERIFY(list.IconOrNull(QStringLiteral("missing")).isNull());
        QVERIFY(list.Picture(QStringLiteral("missing")).isNull());
        QVERIFY(list.IconOrNull(QStringLiteral("missing")).isNull());
    }

    // The icon of picture files reads them when a picture is first asked for:
    // pictures changed after it was made show as changed; a missing file is
    // left out, and an icon of none is null.
    void iconOfFilesReadsAtFirstUse()
    {
        QTemporaryDir dir;
        const auto paint = [&](int size, const QColor& c) {
            QImage img(size, size, QImage::Format_ARGB32);
            img.fill(c);
            QVERIFY(img.save(dir.filePath(QStringLiteral("%1.png").arg(size))));
        };
        paint(16, Qt::red);
        paint(32, Qt::red);
        const QIcon icon = IconFromFiles({{QSize(16, 16), dir.filePath(QStringLiteral("16.png"))},
                                          {QSize(32, 32), dir.filePath(QStringLiteral("32.png"))},
                                          {QSize(48, 48), dir.filePath(QStringLiteral("48.png"))}});
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
        paint(16, Qt::blue);
        paint(32, Qt::green);
        const QIcon copy = icon; // copies share the one reading
        QCOMPARE(copy.pixmap(QSize(16, 16)).toImage().pixelColor(8, 8), QColor(Qt::blue));
        QCOMPARE(icon.pixmap(QSize(32, 32)).toImage().pixelColor(8, 8), QColor(Qt::green));
        QCOMPARE(icon.actualSize(QSize(64, 64)), QSize(32, 32));
        QVERIFY(IconFromFiles({{QSize(16, 16), dir.filePath(QStringLiteral("none.png"))}}).isNull());
    }
};

QTEST_MAIN(TestUiParts)
#include "tst_uiparts.moc"

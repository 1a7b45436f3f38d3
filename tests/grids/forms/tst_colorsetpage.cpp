// The colour page of the options, driven as the operator uses it: it opens
// with the saved colours, a swatch's cell button and the background button
// ask the colour dialog, the reset button restores the defaults, and saving
// writes the colours back; on a set of each kind.
#include "../ColorFixture.h"
#include "grids/forms/ColorSetPage.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QDir>
#include <QSignalSpy>

using colortest::Env;

class TstColorSetPage : public QObject {
    Q_OBJECT

    // With VELBO_TEST_SHOTS set, the page as it is shown goes there as a picture.
    static void shot(QWidget* w, const QString& name)
    {
        const QString dir = qEnvironmentVariable("VELBO_TEST_SHOTS");
        if (!dir.isEmpty() && QDir().mkpath(dir))
            w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

private slots:
    void roundTrip_data() { dbtest::AddKindRows(); }
    void roundTrip()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_PG(kind);
        Env env;
        env.folder().write(QStringLiteral("SysInfo.ini"), "[Color]\r\nForeColor=0\r\nBackColor=16777215\r\n");
        db::Connection* c = env.openSet(kind);
        QVERIFY(c);
        const auto saved = Env::Table(c);
        ui::ScriptedDialogsScope dialogs;

        SaveRegSetting(QString::fromLatin1(ObjBackColorSetting), 0x808080LL);
        {
            ColorSetPage unopened; // saved before it was filled: nothing is written
            QVERIFY(unopened.SavePage().ok);
            QCOMPARE(GetRegSetting(QString::fromLatin1(ObjBackColorSetting)).toLongLong(), 0x808080LL);
        }
        ColorSetPage page;
        QSignalSpy changed(&page, &ColorSetPage::Changed);
        page.Show();
        page.InitPage();
        grid::GridModel& g = *page.grdColor;
        QCOMPARE(g.BackColorBkg(), qint64(0x808080));
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("作废单据"));
        QCOMPARE(g.CellForeColor(2, 1), qint64(255));
        QApplication::processEvents();
        shot(&page, QStringLiteral("colour-page-open-") + dbtest::KindName(kind));

        // Untouched, saving changes nothing.
        QVERIFY(page.SavePage().ok);
        QCOMPARE(Env::Table(c), saved);
        QCOMPARE(GetRegSetting(QString::fromLatin1(ObjBackColorSetting)).toLongLong(), 0x808080LL);

        // The back-colour swatch of row 2 through its cell button, clicked on the view.
        g.Select(2, 4);
        QApplication::processEvents();
        const QRect cell = page.grdColorView->CellRect(2, 4);
        QVERIFY(!cell.isEmpty());
        dialogs->QueueColor(0x00FFFF); // yellow
        QTest::mouseClick(page.grdColorView->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(cell.right() - 3, cell.center().y()));
        QCOMPARE(dialogs->shown().size(), 1);
        QCOMPARE(dialogs->shown().last().text, QStringLiteral("背景颜色"));
        QCOMPARE(g.CellBackColor(2, 1), qint64(0x00FFFF));
        QCOMPARE(g.CellBackColor(2, 4), qint64(0x00FFFF));
        QCOMPARE(changed.count(), 1);
        // The fore colour of row 3, and a cancelled pick that changes nothing.
        dialogs->QueueColor(0xFF0000);
        page.grdColor_CellButtonClick(3, 3);
        QCOMPARE(dialogs->shown().last().text, QStringLiteral("字体颜色"));
        QCOMPARE(g.CellForeColor(3, 2), qint64(0xFF0000));
        dialogs->QueueCancel();
        page.grdColor_CellButtonClick(3, 4);
        QCOMPARE(changed.count(), 2);
        // The background of objects.
        dialogs->QueueColor(0xC0C0C0);
        page.cmdBackColor->OperatorClick();
        QCOMPARE(dialogs->shown().last().text, QStringLiteral("设置背景色"));
        QCOMPARE(dialogs->shown().last().detail, QString::number(g.BackColor()));
        QCOMPARE(g.BackColorBkg(), qint64(0xC0C0C0));
        QCOMPARE(gBackColors()(9), qint64(0xC0C0C0));
        QCOMPARE(changed.count(), 3);
        QApplication::processEvents();
        shot(&page, QStringLiteral("colour-page-picked-") + dbtest::KindName(kind));

        QVERIFY(page.SavePage().ok);
        auto table = Env::Table(c);
        QCOMPARE(table.value({2, 5}), (QPair<qint64, qint64>(255, 0x00FFFF)));
        QCOMPARE(table.value({3, 5}).first, qint64(0xFF0000));
        QCOMPARE(table.value({1, 5}), saved.value({1, 5}));
        QCOMPARE(GetRegSetting(QString::fromLatin1(ObjBackColorSetting)).toLongLong(), 0xC0C0C0LL);

        // Reset: text colours 0, the window background; saved, the table follows.
        page.cmdReset->OperatorClick();
        QCOMPARE(changed.count(), 4);
        QCOMPARE(g.CellForeColor(2, 1), qint64(0));
        QCOMPARE(g.BackColorBkg(), qint64(0x80000005LL));
        QCOMPARE(gBackColors()(2), qint64(16777215));
        QVERIFY(page.SavePage().ok);
        table = Env::Table(c);
        QCOMPARE(table.value({2, 5}), (QPair<qint64, qint64>(0, 0x00FFFF)));
        QCOMPARE(table.value({3, 5}).first, qint64(0));

        // Opened again after another set was opened: the saved colours show.
        CurrentSession().AnnounceOpened();
        ColorSetPage again;
        again.InitPage();
        QCOMPARE(again.grdColor->CellBackColor(2, 4), qint64(0x00FFFF));
        QCOMPARE(again.grdColor->CellForeColor(3, 1), qint64(0));
        QVERIFY(dialogs->problems().isEmpty());
        page.Unload();
    }
};

QTEST_MAIN(TstColorSetPage)
#include "tst_colorsetpage.moc"

// Dialog tool bars: every button key of the dialogs has its picture from the
// program's icon theme; buttons without a key, separators and keys without a
// picture keep the picture they had.
#include "controls/forms/DlgToolBar.h"
#include "controls/forms/ToolIconTable.h"
#include "controls/forms/frmPubRes.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/ui/IconTheme.h"
#include "platform/ui/ImageList.h"
#include <QApplication>
#include <QTest>

namespace {
// The button keys the dialogs use, in the order of the shared list.
const QStringList kDialogKeys = QStringLiteral(
    "Delete AddNew Card orderedit orderdel Del Save ChartWizard Refresh PrintPaperSet Apply SaveAs Excel Edit ReName "
    "First Pre Next Last Exit Close FindNext Find AdvSql FindPre Redo Audit Preview PrintPreview UnAudit Set SaveAdd "
    "Undo Top Bottom Up Down Insert Add AddSame AddLike AddUser DelUser DelNull CheckUser Import GroupAdd GroupAddChild "
    "GroupEdit GroupDel Export Restore Backup Cancel Open OK Design SearchOrder ReCode bkjz bkkd Employee HT Member "
    "Customer Equip SB JXC ReCalc RSGZ GZ SALE CG Check Build Select FindOrder Oper JZ Help Hotel Exec FindProjIO "
    "Print BatchSubmit AdvSqlFind Sel FindText").split(QLatin1Char(' '));
} // namespace

// Private slots run in declaration order. Only the first test installs the icon theme; the second
// compares image keys and never draws an icon, so it doesn't depend on the first.
class TstDlgToolBar : public QObject {
    Q_OBJECT
private slots:
    void everyDialogKeyHasAThemePicture()
    {
        // Both counts must hold before the loop below, because its index runs over kDialogKeys and
        // also reads toolicons::kTable. A failed QCOMPARE leaves the test at once, so a shorter
        // table is never read past its end.
        QCOMPARE(kDialogKeys.size(), 88);
        QCOMPARE(toolicons::kDialogKeyCount, 88);
        ui::InstallIconTheme();
        QVERIFY2(!ui::IconThemeFolder().isEmpty(), "no icon theme in the program folder");
        cmdbars::Toolbar bar;
        for (const QString& key : kDialogKeys)
            bar.Buttons().Add(0, key, key);
        // The buttons were added without a picture, so any image key found on them afterwards
        // comes from this call.
        SetDlgToolBar(&bar);
        ui::ImageList& images = frmPubRes::imlToolbarIcons();
        // Comparing addresses shows that the bar refers to the shared list itself, not to a copy
        // with equal contents.
        QCOMPARE(bar.ImageList(), &images);
        for (int i = 0; i < kDialogKeys.size(); ++i) {
            const QString& key = kDialogKeys[i];
            QCOMPARE(QString::fromLatin1(toolicons::kTable[i].key), key); // the list's order
            // Buttons count from 1 while the key list counts from 0, so key 0, "Delete", belongs
            // to button 1.
            QCOMPARE(bar.Buttons().Item(i + 1)->Image().toString(), key);
            const QIcon icon = images.Icon(key);
            QCOMPARE(icon.name(), QString::fromLatin1(toolicons::kTable[i].icon));
            // A matching name doesn't prove that a picture exists, so the icon is also rendered at
            // size 16 and must give a non-null image.
            QVERIFY2(!icon.pixmap(16).toImage().isNull(), qPrintable(key));
        }
    }

    void buttonsThatKeepTheirPicture()
    {
        cmdbars::Toolbar bar;
        // "Old" is a marker set before the call, so finding it afterwards shows that the button
        // was left alone.
        bar.Buttons().Add(0, QStringLiteral("sep"), QString(), cmdbars::tbrSeparator)->SetImage(QStringLiteral("Old"));
        bar.Buttons().Add(0, QString(), QStringLiteral("无键"))->SetImage(QStringLiteral("Old"));
        bar.Buttons().Add(0, QStringLiteral("Mystery"), QStringLiteral("其他"))->SetImage(QStringLiteral("Old"));
        bar.Buttons().Add(0, QStringLiteral("rename"), QStringLiteral("改名"));
        bar.Buttons().Add(0, QStringLiteral("Save"), QStringLiteral("保存"), cmdbars::tbrCheck);
        SetDlgToolBar(&bar);
        QCOMPARE(bar.Buttons().Item(1)->Image().toString(), QStringLiteral("Old"));
        QCOMPARE(bar.Buttons().Item(2)->Image().toString(), QStringLiteral("Old"));
        QCOMPARE(bar.Buttons().Item(3)->Image().toString(), QStringLiteral("Old"));
        // The button's key is "rename", yet its image takes the list's spelling, "ReName".
        QCOMPARE(bar.Buttons().Item(4)->Image().toString(), QStringLiteral("ReName")); // keys without case
        QCOMPARE(bar.Buttons().Item(5)->Image().toString(), QStringLiteral("Save"));
        // A tool bar without buttons still gets the list.
        cmdbars::Toolbar empty;
        SetDlgToolBar(&empty);
        QCOMPARE(empty.ImageList(), &frmPubRes::imlToolbarIcons());
        // Nothing is compared after the null call; the test passes if it returns normally.
        SetDlgToolBar(nullptr);
    }
};

int main(int argc, char** argv)
{
    // Pixmaps need a live application object, so it is constructed before the tests run and
    // outlives them.
    QApplication app(argc, argv);
    TstDlgToolBar t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_dlgtoolbar.moc"

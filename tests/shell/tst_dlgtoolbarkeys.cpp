// The dialogs whose tool bars take the shared pictures: after the set-up
// every button with a key (separators excepted) and every entry of a
// drop-down button shows a picture of the program's icon theme.
#include "../controls/SettingsHome.h"
#include "accounts/forms/dlgSysInfo.h"
#include "accounts/forms/dlgWzdFile.h"
#include "controls/forms/DlgToolBar.h"
#include "controls/forms/dlgAdvSql.h"
#include "controls/forms/frmPubRes.h"
#include "grids/forms/dlgGridSet.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/IconTheme.h"
#include "platform/ui/ImageList.h"
#include "security/forms/dlgSysLog.h"
#include "trees/forms/dlgTree.h"
#include <QApplication>
#include <QTest>
#include <memory>

namespace {
// The keys of the bar that show no picture of the theme after the set-up.
QStringList KeysWithoutPicture(cmdbars::Toolbar* bar)
{
    // The set-up has to run first: the image list and the pictures read below are taken from the
    // bar as it stands afterwards, so this helper also changes the bar it is given.
    SetDlgToolBar(bar);
    QStringList missing;
    const ui::ImageList* images = bar->ImageList();
    // A key passes only if the list holds an icon for it, that icon carries a name, and the theme
    // yields an icon of that name. An icon built from plain pixels has no name and fails at the
    // second test. A bar with no image list fails for each key looked up.
    auto themed = [&](const QString& key) {
        const QIcon icon = images ? images->IconOrNull(key) : QIcon();
        return !icon.isNull() && !icon.name().isEmpty() && !ui::ThemeIcon(icon.name()).isNull();
    };
    for (int i = 1; i <= bar->Buttons().Count(); ++i) {
        cmdbars::ToolbarButton* b = bar->Buttons().Item(i);
        if (b->Key().isEmpty() || b->Style() == cmdbars::tbrSeparator)
            continue;
        // A button is looked up by its Image value, a drop-down entry by its own key. A failing
        // entry is reported as button/entry, so the message shows which level lacks the picture.
        if (!themed(b->Image().toString()))
            missing << b->Key();
        for (int m = 1; m <= b->ButtonMenus().Count(); ++m)
            if (!themed(b->ButtonMenus().Item(m)->Key()))
                missing << b->Key() + QLatin1Char('/') + b->ButtonMenus().Item(m)->Key();
    }
    return missing;
}
} // namespace

class TstDlgToolBarKeys : public QObject {
    Q_OBJECT
private slots:
    void everyDialogButtonHasAPicture_data()
    {
        QTest::addColumn<QString>("dialog");
        // The row name is also the value the test branches on. A name added here without a branch
        // of its own would fall into the last else and test dlgSysLog a second time.
        for (const char* name : {"dlgTree", "dlgAdvSql", "dlgGridSet", "dlgWzdFile", "dlgSysInfo", "dlgSysLog"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyDialogButtonHasAPicture()
    {
        QFETCH(QString, dialog);
        testsupport::SettingsHome home;
        ui::InstallIconTheme();
        // Without a theme folder the later check could only list keys, so this stops the row at
        // the cause.
        QVERIFY(!ui::IconThemeFolder().isEmpty());
        // form owns the dialog while bar only points to its tool bar. Being declared after home,
        // form is destroyed before it.
        std::unique_ptr<forms::Form> form;
        cmdbars::Toolbar* bar = nullptr;
        if (dialog == QLatin1String("dlgTree")) {
            auto* d = new dlgTree;
            bar = d->tbrGroup;
            form.reset(d);
        } else if (dialog == QLatin1String("dlgAdvSql")) {
            auto* d = new dlgAdvSql;
            bar = d->tbrTop;
            form.reset(d);
        } else if (dialog == QLatin1String("dlgGridSet")) {
            auto* d = new dlgGridSet;
            bar = d->tbrTop;
            form.reset(d);
        } else if (dialog == QLatin1String("dlgWzdFile")) {
            auto* d = new dlgWzdFile;
            bar = d->tbrTop;
            form.reset(d);
        } else if (dialog == QLatin1String("dlgSysInfo")) {
            auto* d = new dlgSysInfo;
            bar = d->tbrTop;
            form.reset(d);
        } else {
            auto* d = new dlgSysLog;
            bar = d->tbrTop;
            form.reset(d);
        }
        QVERIFY(bar);
        // An empty bar would give an empty list of failures and pass without a single button being
        // looked at.
        QVERIFY(bar->Buttons().Count() > 0);
        const QStringList missing = KeysWithoutPicture(bar);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
        // Addresses are compared, so the bar must use the shared list itself and not a copy with
        // the same pictures.
        QCOMPARE(bar->ImageList(), &frmPubRes::imlToolbarIcons());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::ScriptedDialogsScope dialogs;
    TstDlgToolBarKeys t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_dlgtoolbarkeys.moc"

// The time-billing settings' page of the options dialog, driven as an
// administrator uses it: the page a module contributes is listed under
// 高级选项 and shown by its node, it shows the settings of the open set, Apply
// writes them there and into the settings in force, and a clock text that is
// no time is refused with nothing written; on a set of each kind.
#include "../../grids/ColorFixture.h"
#include "core/SysParm.h"
#include "platform/forms/Intrinsics.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "shell/dlgSysSet.h"
#include "verticals/HotelBilling.h"
#include "verticals/forms/HotelJFPage.h"
#include <QApplication>
#include <QDir>
#include <QPointer>

namespace {

QString parm(db::Connection* c, const QString& code)
{
    auto rs = c->OpenRecordset(QStringLiteral("Select Value From Pub_ParmSet Where Code=?"), {code});
    if (!rs || rs->Eof())
        return QStringLiteral("<none>");
    return rs->Text(QStringLiteral("Value"));
}

void closeDialog(QPointer<dlgSysSet>& d)
{
    if (d && d->IsLoaded())
        d->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TstHotelBillingPage : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        SoftParm().SoftID = 21;
        CurrentSession().Reset();
        gstrHotelJF() = HotelJFDesignValues();
        AddHotelJFPage();
    }
    void cleanup() { RemoveOptionPage(QStringLiteral("hoteljf")); }

    void pageWritesTheSet_data() { dbtest::AddKindRows(); }
    void pageWritesTheSet()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_PG(kind);
        colortest::Env env;
        db::Connection* c = env.openSet(kind);
        QVERIFY(c);
        QVERIFY(c->Execute(QStringLiteral("CREATE TABLE Pub_ParmSet (ParentID INTEGER DEFAULT 0, ID INTEGER DEFAULT 0, "
                                          "Code VARCHAR(50), Name VARCHAR(50), OrderNo INTEGER DEFAULT 0, "
                                          "Value TEXT DEFAULT '0', IsSys INTEGER)")));
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO Pub_ParmSet (ParentID, ID, Code, Value) VALUES (1, 1, 'HotelJF7', '10')")));
        LoadParmSet();
        ui::ScriptedDialogsScope dialogs;

        QPointer<dlgSysSet> d = new dlgSysSet;
        d->Show(forms::vbModeless);
        QVERIFY(d->IsShown());
        QVERIFY(d->ValuesLoaded());
        QCOMPARE(d->modulePages.size(), 1);
        tree::Node node = d->treeNavigate->Nodes().Find(QStringLiteral("101K"));
        QVERIFY(!node.IsNothing());
        QCOMPARE(node.Text(), QStringLiteral("计时计费设置"));
        QCOMPARE(node.Parent().Key(), QStringLiteral("1K"));
        d->treeNavigate->OperatorClick(node);
        QVERIFY(d->modulePages[0].frame->Visible());
        QVERIFY(!d->fraPage[0]->Visible());
        QCOMPARE(d->lblCaption->Caption(), QStringLiteral("计时计费设置"));
        // With VELBO_TEST_SHOTS set, the page as shown goes there as a picture.
        if (const QString dir = qEnvironmentVariable("VELBO_TEST_SHOTS"); !dir.isEmpty() && QDir().mkpath(dir)) {
            QApplication::processEvents();
            d->grab().save(QDir(dir).filePath(QStringLiteral("options-hoteljf-") + dbtest::KindName(kind) + QStringLiteral(".png")));
        }

        auto* page = dynamic_cast<HotelJFPage*>(d->modulePages[0].page.get());
        QVERIFY(page);
        QCOMPARE(page->txtJF.size(), 9);
        QCOMPARE(page->txtJF[0]->Text(), QStringLiteral("06:00")); // no row: the design value
        QCOMPARE(page->txtJF[7]->Text(), QStringLiteral("10"));    // the set's own

        page->txtJF[0]->SetText(QStringLiteral("07:00"));
        page->txtJF[8]->SetText(QStringLiteral("0"));
        d->cmdApply->OperatorClick();
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(parm(c, QStringLiteral("HotelJF0")), QStringLiteral("07:00"));
        QCOMPARE(parm(c, QStringLiteral("HotelJF8")), QStringLiteral("0"));
        QCOMPARE(gstrHotelJF().at(0), QStringLiteral("07:00"));

        // A clock text that is no time: told, nothing written.
        page->txtJF[1]->SetText(QStringLiteral("中午"));
        page->txtJF[8]->SetText(QStringLiteral("15"));
        d->cmdApply->OperatorClick();
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().at(0).contains(QStringLiteral("时:分")), qPrintable(dialogs->messages().at(0)));
        QCOMPARE(parm(c, QStringLiteral("HotelJF8")), QStringLiteral("0"));
        QVERIFY(d->IsShown());
        closeDialog(d);

        // The next opening shows what was stored.
        QPointer<dlgSysSet> again = new dlgSysSet;
        again->Show(forms::vbModeless);
        auto* shown = dynamic_cast<HotelJFPage*>(again->modulePages[0].page.get());
        QVERIFY(shown);
        QCOMPARE(shown->txtJF[0]->Text(), QStringLiteral("07:00"));
        closeDialog(again);
    }
};

QTEST_MAIN(TstHotelBillingPage)
#include "tst_hotel_billing_page.moc"

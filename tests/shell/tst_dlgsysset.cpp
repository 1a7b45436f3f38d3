// The options dialog driven as an administrator uses it: it opens on the
// stored page, its values go to their three stores on Apply and come back on
// the next opening; a damaged load refuses Apply; operators without the
// administration rights never see it; the connection test tries the server
// typed in; on a set of each kind.
#include "../grids/ColorFixture.h"
#include "PermSupport.h"
#include "core/Passwords.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysParm.h"
#include "core/System.h"
#include "grids/forms/ColorSetPage.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "shell/SysSetValues.h"
#include "shell/dlgSysSet.h"
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QSet>
#include <QTcpServer>

using colortest::Env;

namespace {

const char kCreateParmSet[] = "CREATE TABLE Pub_ParmSet (ParentID INTEGER DEFAULT 0, ID INTEGER DEFAULT 0, "
                              "Code VARCHAR(50), Name VARCHAR(50), OrderNo INTEGER DEFAULT 0, "
                              "Value TEXT DEFAULT '0', IsSys INTEGER)";

// The set of the env with a parameter table holding the given rows, loaded;
// the rows carry no identifiers of their own (ID 0), as in sets grown over time.
db::Connection* openSetWithParms(Env& env, int kind, const QList<QPair<QString, QString>>& rows)
{
    db::Connection* c = env.openSet(kind);
    if (!c)
        return nullptr;
    if (!c->Execute(QString::fromLatin1(kCreateParmSet))) {
        QTest::qFail(qPrintable(c->LastError()), __FILE__, __LINE__);
        return nullptr;
    }
    for (const auto& r : rows)
        c->Execute(QStringLiteral("INSERT INTO Pub_ParmSet (ParentID, Code, Value) VALUES (1, ?, ?)"), {r.first, r.second});
    LoadParmSet();
    LoadSysSetting();
    ReadDBSetting();
    return c;
}

// The Value of a Pub_ParmSet row; "<none>" when there is no row.
QString parm(db::Connection* c, const QString& code)
{
    auto rs = c->OpenRecordset(QStringLiteral("Select Value From Pub_ParmSet Where Code=?"), {code});
    if (!rs || rs->Eof())
        return QStringLiteral("<none>");
    return rs->Text(QStringLiteral("Value"));
}

int parmRows(db::Connection* c, const QString& code)
{
    auto rs = c->OpenRecordset(QStringLiteral("Select Count(*) From Pub_ParmSet Where Code=?"), {code});
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
}

QString setting(const QString& name) { return GetRegSetting(name, QStringLiteral("<none>")).toString(); }
QString dbSet(const QString& key) { return gIniSys().ReadString(QStringLiteral("DBSet"), key); }

// Opens a dialog as the menu does (no Init).
QPointer<dlgSysSet> open()
{
    QPointer<dlgSysSet> d = new dlgSysSet;
    d->Show(forms::vbModeless);
    return d;
}

void click(tree::TreeModel* t, const QString& key) { t->OperatorClick(t->Nodes().Item(key)); }

// With VELBO_TEST_SHOTS set, every page of the dialog as shown goes there as a picture.
void shotPages(dlgSysSet* d, const QString& prefix)
{
    const QString dir = qEnvironmentVariable("VELBO_TEST_SHOTS");
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return;
    const QString keep = d->mstrSysKey;
    for (int i = 0; i < d->treeNavigate->Nodes().Count(); ++i) {
        tree::Node n = d->treeNavigate->Nodes().Item(i + 1);
        if (n.Tag().toInt() < 0)
            continue;
        d->treeNavigate->OperatorClick(n);
        QApplication::processEvents();
        d->grab().save(QDir(dir).filePath(prefix + n.Key() + QStringLiteral(".png")));
    }
    if (tree::Node n = d->treeNavigate->Nodes().Find(keep))
        d->treeNavigate->OperatorClick(n);
}

void closeDialog(QPointer<dlgSysSet>& d)
{
    if (d && d->IsLoaded())
        d->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TstDlgSysSet : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        SoftParm().SoftID = 12;
        CurrentSession().Reset();
    }

    void valuesReachTheirStoresAndComeBack_data() { dbtest::AddKindRows(); }
    void valuesReachTheirStoresAndComeBack()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_PG(kind);
        Env env;
        db::Connection* c = openSetWithParms(env, kind, {{QStringLiteral("NeedAudit"), QStringLiteral("0")},
                                                        {QStringLiteral("MoneyLen"), QStringLiteral("2")}});
        QVERIFY(c);
        ui::ScriptedDialogsScope dialogs;
        const int typeBefore = DBSetting().DBType;

        QPointer<dlgSysSet> d = open();
        QVERIFY(d->IsShown());
        QVERIFY(d->ValuesLoaded());
        QCOMPARE(d->CurrentPage(), 0); // nothing stored: the bills page, chosen in the tree
        QCOMPARE(d->treeNavigate->SelectedItem().Key(), QStringLiteral("01K"));
        QCOMPARE(d->lblCaption->Caption(), QStringLiteral("进销存设置"));
        QCOMPARE(d->txtZDDays->Text(), QStringLiteral("22")); // no row: the default
        QCOMPARE(d->txtMoneyDecimalLen->Text(), QStringLiteral("2"));
        shotPages(d, QStringLiteral("options-") + dbtest::KindName(kind) + QStringLiteral("-"));

        // One change or more on each store.
        d->chkNeedAudit->OperatorClick();
        d->txtMoneyDecimalLen->SetText(QString());
        d->txtMoneyDecimalLen->TypeText(QStringLiteral("3"));
        d->txtCess->SetText(QStringLiteral("17"));
        d->chkShowRemind->OperatorClick();
        d->optEnter[2]->OperatorClick();
        d->cmbDept->SetText(QStringLiteral("  销售部 "));
        d->optVersion[1]->OperatorClick();
        d->txtServer->SetText(QStringLiteral(" db.example "));
        d->txtPwd->SetText(QStringLiteral("s3cret"));
        d->txtDBName->SetText(QStringLiteral("velbo_mgr"));
        d->cmbDftPriceType->SetListIndex(-1);
        click(d->treeNavigate, QStringLiteral("07K"));
        QCOMPARE(d->CurrentPage(), 6);
        d->cmdApply->OperatorClick();
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'\n')));
        QVERIFY(d->IsShown()); // Apply keeps the dialog open

        QCOMPARE(parm(c, QStringLiteral("NeedAudit")), QStringLiteral("1"));
        QCOMPARE(parmRows(c, QStringLiteral("NeedAudit")), 1);
        QCOMPARE(parm(c, QStringLiteral("MoneyLen")), QStringLiteral("3"));
        QCOMPARE(parm(c, QStringLiteral("Cess")), QStringLiteral("17"));
        QCOMPARE(parm(c, QStringLiteral("ZDDays")), QStringLiteral("22"));  // a new row of the default
        QCOMPARE(parm(c, QStringLiteral("OnlyOperMe")), QStringLiteral("0")); // switches of no page too
        QCOMPARE(ParmSet().MoneyLen, 3.0);
        QCOMPARE(ParmSet().NeedAudit, 1);
        QCOMPARE(setting(QStringLiteral("ShowRemind12")), QStringLiteral("1"));
        QCOMPARE(setting(QStringLiteral("KeyEnter")), QStringLiteral("2"));
        QCOMPARE(setting(QStringLiteral("CurDept")), QStringLiteral("销售部"));
        QCOMPARE(setting(QStringLiteral("SysKey")), QStringLiteral("07K"));
        QCOMPARE(setting(QStringLiteral("DftPriceType")), QStringLiteral("-1")); // nothing chosen
        QCOMPARE(setting(QStringLiteral("PrintAfter")), QStringLiteral("<none>")); // printing: products 21 and 22
        QCOMPARE(setting(QStringLiteral("PrinterDftNamePre")), QStringLiteral("<none>"));
        QCOMPARE(SysSetting().KeyEnter, 2);
        QCOMPARE(dbSet(QStringLiteral("DBSource")), QStringLiteral("db.example"));
        QCOMPARE(dbSet(QStringLiteral("DBType")), QStringLiteral("1"));
        QVERIFY(dbSet(QStringLiteral("DBPwd")) != QStringLiteral("s3cret"));
        QCOMPARE(DecodePwd(dbSet(QStringLiteral("DBPwd"))), QStringLiteral("s3cret"));
        QCOMPARE(DBSetting().DBSource, QStringLiteral("db.example"));
        QCOMPARE(DBSetting().DBType, typeBefore); // the kind changes at the next start

        d->cmdOK->OperatorClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!d); // closed and gone

        QPointer<dlgSysSet> again = open();
        QCOMPARE(again->CurrentPage(), 6);
        QCOMPARE(again->lblCaption->Caption(), QStringLiteral("版本设置"));
        QCOMPARE(again->chkNeedAudit->Value(), 1);
        QCOMPARE(again->txtMoneyDecimalLen->Text(), QStringLiteral("3"));
        QCOMPARE(again->txtCess->Text(), QStringLiteral("17"));
        QCOMPARE(again->chkShowRemind->Value(), 1);
        QVERIFY(again->optEnter[2]->Value());
        QCOMPARE(again->cmbDept->Text(), QStringLiteral("销售部"));
        QVERIFY(again->optVersion[1]->Value());
        QVERIFY(again->fraConnect->Visible());
        QCOMPARE(again->txtServer->Text(), QStringLiteral("db.example"));
        QCOMPARE(again->txtPwd->Text(), QStringLiteral("s3cret"));

        // Back to single-user: the frame goes, the connection values are still written.
        again->optVersion[0]->OperatorClick();
        QVERIFY(!again->fraConnect->Visible());
        again->txtServer->SetText(QStringLiteral("other.host"));
        // A second Apply changes one of the rows the first one added, and only that one.
        again->txtZDDays->SetText(QStringLiteral("25"));
        again->cmdApply->OperatorClick();
        QCOMPARE(dbSet(QStringLiteral("DBType")), QStringLiteral("0"));
        QCOMPARE(dbSet(QStringLiteral("DBSource")), QStringLiteral("other.host"));
        QCOMPARE(parm(c, QStringLiteral("ZDDays")), QStringLiteral("25"));
        QCOMPARE(parm(c, QStringLiteral("WHDays")), QStringLiteral("22"));
        QCOMPARE(parm(c, QStringLiteral("MoneyLen")), QStringLiteral("3"));
        QCOMPARE(parm(c, QStringLiteral("NeedAudit")), QStringLiteral("1"));
        QCOMPARE(ParmSet().ZDDays, 25.0);
        closeDialog(again);
    }

    void leadingNumbers()
    {
        const struct { const char* text; long number; } cases[] = {
            {"17", 17}, {"17abc", 17}, {"abc", 0}, {"", 0}, {" 3", 3}, {"3.9", 3}, {"-2", -2}};
        for (const auto& c : cases)
            QCOMPARE(LeadingNumber(QString::fromLatin1(c.text)), c.number);
    }

    // Which page each way of opening shows, and what is remembered.
    void pagesAndTheStoredKey()
    {
        Env env;
        QVERIFY(openSetWithParms(env, db::KindFile, {{QStringLiteral("MoneyLen"), QStringLiteral("2")}}));
        ui::ScriptedDialogsScope dialogs;
        const struct { const char* key; int page; } keys[] = {
            {"01K", 0}, {"02K", 1}, {"07K", 6}, {"08K", 7}, {"0K", -1}, {"09K", -1}, {"K", -1}, {"01", -1}};
        for (const auto& k : keys)
            QCOMPARE(dlgSysSet::PageOfKey(QString::fromLatin1(k.key)), k.page);

        SaveRegSetting(QStringLiteral("SysKey"), QStringLiteral("04K"));
        QPointer<dlgSysSet> d = open();
        QCOMPARE(d->CurrentPage(), 3);
        QVERIFY(d->fraPage[3]->Visible());
        QVERIFY(!d->fraPage[0]->Visible());
        QVERIFY(!d->treeNavigate->Nodes().Exists(QStringLiteral("08K"))); // printing: products 21 and 22 only
        click(d->treeNavigate, QStringLiteral("0K")); // a group node changes nothing
        QCOMPARE(d->CurrentPage(), 3);
        QCOMPARE(d->mstrSysKey, QStringLiteral("04K"));
        click(d->treeNavigate, QStringLiteral("02K"));
        QCOMPARE(d->CurrentPage(), 1);
        d->cmdCancel->OperatorClick(); // Cancel keeps the stored page
        QCOMPARE(setting(QStringLiteral("SysKey")), QStringLiteral("04K"));
        closeDialog(d);

        // The router's opening stores its page first; the menu's then opens on it too.
        QPointer<dlgSysSet> routed = new dlgSysSet;
        routed->Init(QStringLiteral("01K"));
        QCOMPARE(setting(QStringLiteral("SysKey")), QStringLiteral("01K"));
        routed->Show();
        QCOMPARE(routed->CurrentPage(), 0);
        closeDialog(routed);

        // A stored page of the printing products in another product: no page is switched.
        SaveRegSetting(QStringLiteral("SysKey"), QStringLiteral("08K"));
        d = open();
        QCOMPARE(d->CurrentPage(), 0); // the first page, chosen by no node
        QVERIFY(d->treeNavigate->SelectedItem().IsNothing());
        QCOMPARE(d->mstrSysKey, QStringLiteral("08K"));
        closeDialog(d);
        SoftParm().SoftID = 22;
        d = open();
        QCOMPARE(d->CurrentPage(), 7);
        closeDialog(d);
    }

    // A load that could not fill the pages leaves Apply refusing: the stored
    // options are never overwritten with the blanks of unfilled controls.
    void applyAfterAFailedLoadIsRefused()
    {
        Env env;
        db::Connection* c = openSetWithParms(env, db::KindFile, {{QStringLiteral("NeedAudit"), QStringLiteral("1")},
                                                                {QStringLiteral("AllowZeroKC"), QStringLiteral("1")}});
        QVERIFY(c);
        SaveRegSetting(QStringLiteral("KeyEnter"), 7); // no such Enter option: the fill stops there
        SaveRegSetting(QStringLiteral("AutoLog"), 1);
        LoadSysSetting();
        ui::ScriptedDialogsScope dialogs;
        QPointer<dlgSysSet> d = open();
        QVERIFY(d->IsShown());
        QVERIFY(!d->ValuesLoaded());
        QCOMPARE(d->chkAllowZeroKC->Value(), 0); // never filled
        const QStringList log = env.folder().logLines();
        QVERIFY(!log.isEmpty());
        QVERIFY2(log.last().contains(QStringLiteral("InitSetting")) && log.last().contains(QStringLiteral("ndParent")),
                 qPrintable(log.last()));

        d->cmdApply->OperatorClick();
        d->cmdOK->OperatorClick();
        QCOMPARE(dialogs->messages().size(), 2);
        QVERIFY(dialogs->messages().first().contains(QStringLiteral("不能应用")));
        QVERIFY(d && d->IsShown()); // OK refused as well: the dialog stays
        QCOMPARE(parm(c, QStringLiteral("NeedAudit")), QStringLiteral("1"));
        QCOMPARE(parm(c, QStringLiteral("AllowZeroKC")), QStringLiteral("1"));
        QCOMPARE(setting(QStringLiteral("AutoLog")), QStringLiteral("1"));
        QCOMPARE(setting(QStringLiteral("KeyEnter")), QStringLiteral("7"));
        closeDialog(d);

        // Mended store: the dialog loads and applies again.
        SaveRegSetting(QStringLiteral("KeyEnter"), 1);
        LoadSysSetting();
        d = open();
        QVERIFY(d->ValuesLoaded());
        d->cmdApply->OperatorClick();
        QCOMPARE(dialogs->messages().size(), 2);
        QCOMPARE(parm(c, QStringLiteral("AllowZeroKC")), QStringLiteral("1"));
        closeDialog(d);
    }

    // The dialog stays open while another account set is opened under it
    // (it is modeless): its values are those of the set it was loaded from,
    // and Apply refuses rather than write them over the other set's options.
    void applyAfterAnotherSetWasOpenedIsRefused_data() { dbtest::AddKindRows(); }
    void applyAfterAnotherSetWasOpenedIsRefused()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_PG(kind);
        Env first;
        QVERIFY(openSetWithParms(first, kind, {{QStringLiteral("NeedAudit"), QStringLiteral("1")}}));
        ui::ScriptedDialogsScope dialogs;
        QPointer<dlgSysSet> d = open();
        QVERIFY(d->ValuesLoaded());
        QCOMPARE(d->chkNeedAudit->Value(), 1);

        Env second;
        db::Connection* other = openSetWithParms(second, kind, {{QStringLiteral("NeedAudit"), QStringLiteral("0")}});
        QVERIFY(other);
        d->cmdOK->OperatorClick();
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(d && d->IsShown());
        QCOMPARE(parm(other, QStringLiteral("NeedAudit")), QStringLiteral("0"));
        QCOMPARE(ParmSet().NeedAudit, 0);
        closeDialog(d);

        // Opened again on the set now open: it applies to that set.
        d = open();
        QCOMPARE(d->chkNeedAudit->Value(), 0);
        d->chkNeedAudit->OperatorClick();
        d->cmdApply->OperatorClick();
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(parm(other, QStringLiteral("NeedAudit")), QStringLiteral("1"));
        closeDialog(d);
    }

    // The set's parameters could not be read when it was opened: the dialog
    // shows what the option values held before (nothing of this set), and
    // Apply refuses rather than write that over the set's stored switches.
    void applyAfterAFailedParameterLoadIsRefused()
    {
        Env env;
        db::Connection* c = openSetWithParms(env, db::KindFile, {{QStringLiteral("NeedAudit"), QStringLiteral("1")},
                                                                {QStringLiteral("AllowZeroKC"), QStringLiteral("1")}});
        QVERIFY(c);
        ui::ScriptedDialogsScope dialogs;
        ParmSet() = ParmSetValues(); // the first load of the run
        QVERIFY(c->Execute(QStringLiteral("ALTER TABLE Pub_ParmSet RENAME TO Pub_ParmSetAway")));
        LoadParmSet(); // the table cannot be read
        QVERIFY(c->Execute(QStringLiteral("ALTER TABLE Pub_ParmSetAway RENAME TO Pub_ParmSet")));
        QCOMPARE(dialogs->messages().size(), 1);
        QPointer<dlgSysSet> d = open();
        QVERIFY(d->IsShown());
        QVERIFY(!d->ValuesLoaded());
        QCOMPARE(d->chkNeedAudit->Value(), 0);
        d->cmdOK->OperatorClick();
        QCOMPARE(dialogs->messages().size(), 2);
        QVERIFY2(dialogs->messages().last().contains(QStringLiteral("不能应用")), qPrintable(dialogs->messages().last()));
        QVERIFY(d && d->IsShown());
        QCOMPARE(parm(c, QStringLiteral("NeedAudit")), QStringLiteral("1"));
        QCOMPARE(parm(c, QStringLiteral("AllowZeroKC")), QStringLiteral("1"));
        closeDialog(d);

        // Loaded again: the dialog shows the set's values and applies.
        LoadParmSet();
        d = open();
        QVERIFY(d->ValuesLoaded());
        QCOMPARE(d->chkNeedAudit->Value(), 1);
        d->cmdApply->OperatorClick();
        QCOMPARE(dialogs->messages().size(), 2);
        QCOMPARE(parm(c, QStringLiteral("NeedAudit")), QStringLiteral("1"));
        closeDialog(d);
    }

    // The database kind chosen takes effect at the next start, however often
    // it is applied: the run keeps the kind of the set it has open.
    void kindInForceKeepsItsValueForTheRun()
    {
        Env env;
        QVERIFY(openSetWithParms(env, db::KindFile, {{QStringLiteral("MoneyLen"), QStringLiteral("2")}}));
        ui::ScriptedDialogsScope dialogs;
        const int typeBefore = DBSetting().DBType;
        QPointer<dlgSysSet> d = open();
        QVERIFY(d->ValuesLoaded());
        d->optVersion[1 - typeBefore]->OperatorClick();
        d->cmdApply->OperatorClick();
        d->cmdApply->OperatorClick();
        d->cmdOK->OperatorClick();
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'\n')));
        QCOMPARE(dbSet(QStringLiteral("DBType")), QString::number(1 - typeBefore));
        QCOMPARE(DBSetting().DBType, typeBefore);
        ReadDBSetting(); // as the next start reads it
        QCOMPARE(DBSetting().DBType, 1 - typeBefore);
        DBSetting().DBType = typeBefore;
        // Opened again in this run, the dialog shows the kind chosen, so that
        // applying other options never takes the choice back.
        d = open();
        QVERIFY(d->optVersion[1 - typeBefore]->Value());
        d->cmdOK->OperatorClick();
        QCOMPARE(dbSet(QStringLiteral("DBType")), QString::number(1 - typeBefore));
        closeDialog(d);
    }

    // In single-user mode the run's connection source is the file of the open
    // set (opening the set put it there, reconnecting takes it from there):
    // Apply stores the server typed for the next start and leaves it.
    void openFileSetKeepsItsSource()
    {
        Env env;
        db::Connection* c = openSetWithParms(env, db::KindFile, {{QStringLiteral("MoneyLen"), QStringLiteral("2")}});
        QVERIFY(c);
        ui::ScriptedDialogsScope dialogs;
        DBSetting().DBType = db::KindFile;
        DBSetting().DBSource = c->Source(); // as opening the set leaves it
        QPointer<dlgSysSet> d = open();
        QVERIFY(d->ValuesLoaded());
        d->txtServer->SetText(QStringLiteral("db.example"));
        d->cmdOK->OperatorClick();
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'\n')));
        QCOMPARE(dbSet(QStringLiteral("DBSource")), QStringLiteral("db.example"));
        QCOMPARE(DBSetting().DBSource, c->Source());
        closeDialog(d);
    }

    // Every option of the vocabulary has its control on the dialog, on the page it names.
    void everyOptionHasItsControl()
    {
        Env env;
        QVERIFY(openSetWithParms(env, db::KindFile, {{QStringLiteral("MoneyLen"), QStringLiteral("2")}}));
        ui::ScriptedDialogsScope dialogs;
        QPointer<dlgSysSet> d = open();
        QSet<QString> names;
        for (const OptionEntry& e : OptionVocabulary()) {
            QVERIFY2(!names.contains(QString::number(int(e.store)) + e.name + e.control), qPrintable(e.name));
            names << QString::number(int(e.store)) + e.name + e.control;
            if (e.control.isEmpty())
                continue;
            const QList<forms::Control*> controls = d->Controls().Array(e.control);
            QVERIFY2(!controls.isEmpty() || d->Controls().Find(e.control), qPrintable(e.control));
            forms::Control* c = controls.isEmpty() ? d->Controls().Find(e.control) : controls.first();
            const int page = dlgSysSet::PageOfKey(e.page.isEmpty() ? QStringLiteral("05K") : e.page);
            forms::Control* up = c;
            while (up && !(up->Name() == u"fraPage"))
                up = up->Container();
            QVERIFY2(up && up->Index() == page, qPrintable(e.control));
        }
        QCOMPARE(StoredName(OptionVocabulary().first()), QStringLiteral("ShowRemind12"));
        closeDialog(d);
    }

    // A save that fails part way is told, keeps what it wrote and keeps the dialog open.
    void aFailedSaveIsTold()
    {
        Env env;
        db::Connection* c = openSetWithParms(env, db::KindFile, {{QStringLiteral("MoneyLen"), QStringLiteral("2")}});
        QVERIFY(c);
        ui::ScriptedDialogsScope dialogs;
        QPointer<dlgSysSet> d = open();
        QVERIFY(d->ValuesLoaded());
        QVERIFY(c->Execute(QStringLiteral("DROP TABLE Pub_ParmSet")));
        d->chkShowSysIcon->SetValue(0);
        d->cmdOK->OperatorClick();
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().startsWith(QStringLiteral("系统选项没有全部保存")), qPrintable(dialogs->messages().first()));
        QVERIFY(d && d->IsShown());
        QCOMPARE(setting(QStringLiteral("ShowSysIcon")), QStringLiteral("0")); // written before the failure
        QCOMPARE(SysSetting().ShowSysIcon, 1);                            // no reload after it
        QVERIFY(env.folder().logLines().last().contains(QStringLiteral("SaveSysSetting")));
        closeDialog(d);
    }

    void onlyAdministratorsGetTheDialog_data()
    {
        QTest::addColumn<QList<int>>("lacking");
        QTest::newRow("no 1073") << QList<int>{1073};
        QTest::newRow("no 1249") << QList<int>{1249};
        QTest::newRow("neither") << QList<int>{1073, 1249};
    }
    void onlyAdministratorsGetTheDialog()
    {
        QFETCH(QList<int>, lacking);
        Env env;
        QVERIFY(openSetWithParms(env, db::KindFile, {{QStringLiteral("MoneyLen"), QStringLiteral("2")}}));
        for (int obj : {1073, 1249})
            testsupport::GrantOpers(7, obj, lacking.contains(obj) ? QList<int>{2, 3} : QList<int>{1});
        ui::ScriptedDialogsScope dialogs;
        QPointer<dlgSysSet> d = open();
        QVERIFY(!d || !d->IsShown());
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("您没有权限执行此项操作")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!d);
    }

    // The boxes that act at once: decimal keys, the mirrored stock boxes, the
    // unified kitchen printing, the folder buttons.
    void boxesThatActAtOnce()
    {
        Env env;
        db::Connection* c = openSetWithParms(env, db::KindFile, {{QStringLiteral("MoneyLen"), QStringLiteral("2")}});
        QVERIFY(c);
        QVERIFY(c->Execute(QStringLiteral("CREATE TABLE Pub_CJGroup (ID INTEGER, Code VARCHAR(20), Name VARCHAR(50), "
                                          "OrderNo INTEGER, DftPrint VARCHAR(100))")));
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO Pub_CJGroup VALUES (1, '01', '凉菜', 2, NULL), (2, '02', '热菜', 1, 'P1')")));
        SoftParm().SoftID = 22;
        ui::ScriptedDialogsScope dialogs;
        QPointer<dlgSysSet> d = open();
        QVERIFY(d->ValuesLoaded());
        shotPages(d, QStringLiteral("options-22-"));

        const struct { const char* typed; const char* shown; } keys[] = {
            {"12", "212"}, {"a", "2"}, {"-", "2"}, {".", "2"}, {"\b", ""}};
        for (const auto& k : keys) {
            d->txtMoneyDecimalLen->SetText(QStringLiteral("2"));
            d->txtMoneyDecimalLen->SetSelStart(1);
            d->txtMoneyDecimalLen->TypeText(QString::fromLatin1(k.typed));
            QCOMPARE(d->txtMoneyDecimalLen->Text(), QString::fromLatin1(k.shown));
        }

        const int tip = d->chkAutoCKTip[0]->Value();
        d->chkAutoCKTip[1]->OperatorClick();
        QCOMPARE(d->chkAutoCKTip[0]->Value(), 1 - tip);
        QCOMPARE(d->chkAutoCKTip[1]->Value(), 1 - tip);
        d->chkAutoCKTip[0]->OperatorClick();
        QCOMPARE(d->chkAutoCKTip[1]->Value(), tip);

        // Printing: the group rows in their order, a group without a printer on the default one.
        QCOMPARE(d->grdPrint->Rows(), 3);
        QCOMPARE(d->grdPrint->TextMatrix(1, 2), QStringLiteral("热菜"));
        QCOMPARE(d->grdPrint->TextMatrix(1, 3), QStringLiteral("P1"));
        d->chkPrintAfter->SetValue(1);
        QVERIFY(!d->fraPrintByType->Visible());
        QVERIFY(!d->chkPrintByType->Visible());
        d->chkPrintAfter->SetValue(0);
        QVERIFY(d->fraPrintByType->Visible());
        d->grdPrint->SetTextMatrix(2, 3, QStringLiteral("Kitchen 'B'"));
        d->txtMoneyDecimalLen->SetText(QStringLiteral("2"));
        d->cmdApply->OperatorClick();
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'\n')));
        QCOMPARE(testsupport_scalar(c, 1), QStringLiteral("Kitchen 'B'"));
        QCOMPARE(testsupport_scalar(c, 2), QStringLiteral("P1"));

        // A folder chosen is stored at once, whatever Cancel does after.
        click(d->treeNavigate, QStringLiteral("02K"));
        grid::GridModel& g = *d->grdFilePath;
        QCOMPARE(g.Rows(), 8);
        int backup = -1;
        for (int r = 1; r < g.Rows(); ++r)
            if (g.RowData(r).toString() == u"DftPathBackup")
                backup = r;
        QVERIFY(backup > 0);
        QCOMPARE(g.TextMatrix(backup, 0), QStringLiteral("备份文件"));
        bool cancel = false;
        d->grdFilePath_BeforeEdit(backup, 0, cancel);
        QVERIFY(cancel);
        d->grdFilePath_BeforeEdit(backup, 1, cancel);
        QVERIFY(!cancel);
        const QString storedBefore = setting(QStringLiteral("DftPathBackup"));
        dialogs->QueueCancel();
        g.UserCellButton(backup, 1);
        QCOMPARE(setting(QStringLiteral("DftPathBackup")), storedBefore);
        QCOMPARE(g.TextMatrix(backup, 1), SysSetting().DftPathBackup);
        const QString chosen = env.folder().path() + QStringLiteral("/elsewhere");
        dialogs->QueueText(chosen);
        g.UserCellButton(backup, 1);
        QCOMPARE(g.TextMatrix(backup, 1), chosen);
        d->cmdCancel->OperatorClick();
        QCOMPARE(setting(QStringLiteral("DftPathBackup")), chosen);
        closeDialog(d);
    }

    // Group tables of the shared format (no printer column) and sets without
    // goods groups still load; only product 22 writes the group printers.
    void groupPrintersOnOlderSets()
    {
        Env env;
        db::Connection* c = openSetWithParms(env, db::KindFile, {{QStringLiteral("MoneyLen"), QStringLiteral("2")}});
        QVERIFY(c);
        SoftParm().SoftID = 21;
        ui::ScriptedDialogsScope dialogs;
        QPointer<dlgSysSet> d = open();
        QVERIFY(d->ValuesLoaded()); // no Pub_CJGroup at all
        QCOMPARE(d->grdPrint->Rows(), 1);
        closeDialog(d);

        QVERIFY(c->Execute(QStringLiteral("CREATE TABLE Pub_CJGroup (ID INTEGER, ParentID INTEGER, OrderNo INTEGER, "
                                          "Code VARCHAR(20), Name VARCHAR(50), RelKey VARCHAR(250), IsHide INTEGER)")));
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) VALUES (1, 0, 1, '01', '酒水')")));
        d = open();
        QVERIFY(d->ValuesLoaded());
        QCOMPARE(d->grdPrint->Rows(), 2);
        QCOMPARE(d->grdPrint->TextMatrix(1, 2), QStringLiteral("酒水"));
        d->grdPrint->SetTextMatrix(1, 3, QStringLiteral("Bar"));
        d->cmdApply->OperatorClick();
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'\n')));
        QCOMPARE(testsupport_scalar(c, 1), QString()); // the column is there, product 21 leaves it
        closeDialog(d);
    }

    void connectionTest_data()
    {
        QTest::addColumn<QString>("dbName"); // "*": the scratch database of the set
        QTest::addColumn<bool>("closedPort");
        QTest::addColumn<QString>("message");
        QTest::newRow("server and database") << QStringLiteral("*") << false << QStringLiteral("连接服务器和数据库成功!");
        QTest::newRow("no such database") << QStringLiteral("NoSuchDb_x1") << false
                                          << QStringLiteral("连接服务器成功，但是数据库NoSuchDb_x1并不存在，建议先创建数据库！");
        QTest::newRow("closed port") << QStringLiteral("x") << true << QStringLiteral("连接服务器错误，");
    }
    void connectionTest()
    {
        QFETCH(QString, dbName);
        QFETCH(bool, closedPort);
        QFETCH(QString, message);
        SKIP_WITHOUT_PG(db::KindServer);
        Env env;
        db::Connection* c = openSetWithParms(env, db::KindServer, {{QStringLiteral("MoneyLen"), QStringLiteral("2")}});
        QVERIFY(c);
        const dbtest::Server s = dbtest::TestServer();
        QString source = s.source;
        if (closedPort) {
            QTcpServer probe; // a port nobody listens on once the probe is gone
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            source = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
        }
        ui::ScriptedDialogsScope dialogs;
        QPointer<dlgSysSet> d = open();
        const QByteArray iniBefore = env.folder().read(QStringLiteral("SysInfo.ini"));
        d->optVersion[1]->OperatorClick();
        d->txtServer->SetText(source);
        d->txtUserName->SetText(QStringLiteral(" ") + s.user + QStringLiteral(" "));
        d->txtPwd->SetText(s.password);
        d->txtDBName->SetText(dbName == u"*" ? c->DBName() : dbName);
        d->cmdTest->OperatorClick();
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().startsWith(message), qPrintable(dialogs->messages().first()));
        QCOMPARE(env.folder().read(QStringLiteral("SysInfo.ini")), iniBefore); // the test writes nothing
        closeDialog(d);
    }

    // The test only asks the server: a login that may create nothing there
    // (its schema path names no schema) still gets its answer.
    void connectionTestAsAPlainLogin()
    {
        SKIP_WITHOUT_PG(db::KindServer);
        Env env;
        db::Connection* c = openSetWithParms(env, db::KindServer, {{QStringLiteral("MoneyLen"), QStringLiteral("2")}});
        QVERIFY(c);
        const QString role = QStringLiteral("velbo_plain_%1").arg(QCoreApplication::applicationPid());
        c->Execute(QStringLiteral("DROP ROLE IF EXISTS ") + role);
        QVERIFY2(c->Execute(QStringLiteral("CREATE ROLE ") + role + QStringLiteral(" LOGIN")), qPrintable(c->LastError()));
        QVERIFY(c->Execute(QStringLiteral("ALTER ROLE ") + role + QStringLiteral(" SET search_path = ") + role));
        const dbtest::Server s = dbtest::TestServer();
        ui::ScriptedDialogsScope dialogs;
        QPointer<dlgSysSet> d = open();
        d->optVersion[1]->OperatorClick();
        d->txtServer->SetText(s.source);
        d->txtUserName->SetText(role);
        d->txtPwd->SetText(QString());
        d->txtDBName->SetText(c->DBName());
        d->cmdTest->OperatorClick();
        closeDialog(d);
        c->Execute(QStringLiteral("DROP ROLE IF EXISTS ") + role);
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().startsWith(QStringLiteral("连接服务器和数据库成功!")), qPrintable(dialogs->messages().first()));
    }

private:
    static QString testsupport_scalar(db::Connection* c, int id)
    {
        auto rs = c->OpenRecordset(QStringLiteral("Select DftPrint From Pub_CJGroup Where ID=?"), {id});
        return rs && !rs->Eof() ? rs->Text(QStringLiteral("DftPrint")) : QStringLiteral("<none>");
    }
};

QTEST_MAIN(TstDlgSysSet)
#include "tst_dlgsysset.moc"

/*
 * Drives input fields through the focus and key handlers and checks the lists they get and the
 * look-up that Enter starts. Each test first calls openSet(), which makes a filled scratch
 * database the program's current one, then builds a Form whose controls are registered with
 * ControlItems under a field name. CtrlItems_GotFocus fills the list for that field;
 * CtrlItems_KeyPress offers matching venders to the chooser set with SetPopCodeChooser. Database,
 * chooser and member switch are global, so their order and their clearing matter.
 */
#include "ListDb.h"
#include "TestSupport.h"
#include "controls/SettingsHome.h"
#include "controls/ComboList.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/DropDown.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "grids/PopCodeList.h"
#include "controls/ValueLists.h"
#include "platform/db/DbFixture.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Registry.h"

using namespace testsupport;

class TstDropDown : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::SettingsHome> m_settings;

    // Makes the set for one test. If the connection cannot be made or filled it returns false
    // before handing anything over, though the session has been reset by then.
    bool openSet(int kind)
    {
        CurrentSession().Reset();
        std::unique_ptr<db::Connection> c = m_scratch.make(kind);
        if (!c || !listdb::Fill(*c))
            return false;
        // Ownership passes to the global here; the tests reach the database through gDbAdo() from
        // now on.
        gDbAdoRef() = std::move(c);
        return true;
    }

    // The form is declared before the items, so the items, which were given a pointer to it, are
    // destroyed first.
    struct Form {
        forms::Form form{QStringLiteral("frmInput")};
        ControlItems items;
        Form() { items.SetForm(&form); }
        // Any type other than "ComboBox" gives a text box. The field name, not the control name,
        // is what the tests vary to get another list or look-up.
        ControlItem* add(const char* type, const QString& name, const QString& field)
        {
            forms::Control* c = nullptr;
            // Wrapped in QByteArray so that the characters are compared; two plain char pointers
            // would compare by address.
            if (QByteArray(type) == "ComboBox")
                c = form.Create<forms::ComboBox>(name);
            else
                c = form.Create<forms::TextBox>(name);
            return items.Add(c, name, field);
        }
    };

private slots:
    void initTestCase()
    {
        m_settings = std::make_unique<testsupport::SettingsHome>();
    }
    void cleanupTestCase()
    {
        // The session is reset while the settings home still stands.
        CurrentSession().Reset();
        m_settings.reset();
    }
    // Runs after every test function, also after a failed check. The choosers capture local
    // variables by reference, so one left in place would reach into a function that has ended.
    void cleanup() { SetPopCodeChooser({}); }

    void fillsOnceAndKeepsTheText_data() { dbtest::AddKindRows(); }
    void fillsOnceAndKeepsTheText()
    {
        QFETCH(int, kind);
        QVERIFY(openSet(kind));
        Form f;
        ControlItem* vender = f.add("ComboBox", QStringLiteral("cmbJsdw"), QStringLiteral("JSDW"));
        ControlItem* check = f.add("ComboBox", QStringLiteral("cmbCheck"), QStringLiteral("CheckFlag"));
        // A text of the user's own, set before the first focus, to show that filling the list does
        // not overwrite it.
        vender->SetText(QStringLiteral("手写"));
        CtrlItems_GotFocus(&f.items, vender, 0);
        QCOMPARE(vender->cmbBox->ListCount(), 3);
        QCOMPARE(vender->Text(), QStringLiteral("手写"));
        QVERIFY(vender->IsLoadList);
        CtrlItems_GotFocus(&f.items, vender, 0);
        QCOMPARE(vender->cmbBox->ListCount(), 3); // filled once
        // Clearing the flag makes the next focus load again: the 3 rows are added to the 3 already
        // there, which gives 6.
        vender->IsLoadList = false;
        CtrlItems_GotFocus(&f.items, vender, 0);
        QCOMPARE(vender->cmbBox->ListCount(), 6); // the statement loader appends
        CtrlItems_GotFocus(&f.items, check, 0);
        // The same reload on a fixed value list ends at 2 entries and not 4.
        check->IsLoadList = false;
        CtrlItems_GotFocus(&f.items, check, 0);
        QCOMPARE(check->cmbBox->ListCount(), 2); // the value list is cleared first
    }

    void listsKeepToTheDataScope_data() { dbtest::AddKindRows(); }
    void listsKeepToTheDataScope()
    {
        QFETCH(int, kind);
        QVERIFY(openSet(kind));
        // Has to be in place before the first focus, since the lists are filled then. The checks
        // below show the effect: two customers and a single vender remain.
        EXEC(*gDbAdo(), QStringLiteral("INSERT INTO Sys_Permission VALUES (1, 0, 120000, '|3|5|', 0, 0), (2, 0, 110000, '|3|', 0, 0)"));
        Form f;
        ControlItem* customer = f.add("ComboBox", QStringLiteral("cmbCustomer"), QStringLiteral("Customer"));
        CtrlItems_GotFocus(&f.items, customer, 0);
        QCOMPARE(customer->cmbBox->ListCount(), 2);
        QCOMPARE(customer->cmbBox->List(1), QStringLiteral("乙客户"));
        glngUseMember() = 1; // members carry no scope
        ControlItem* member = f.add("ComboBox", QStringLiteral("cmbMember"), QStringLiteral("J_CorpName"));
        CtrlItems_GotFocus(&f.items, member, 0);
        // Switched back before the checks, because a failing QCOMPARE returns at once and would
        // leave the member switch on for later tests.
        glngUseMember() = 0;
        QCOMPARE(member->cmbBox->ListCount(), 2);
        QCOMPARE(member->cmbBox->List(0), QStringLiteral("会员一"));
        ControlItem* vender = f.add("ComboBox", QStringLiteral("cmbVender"), QStringLiteral("Y_CorpName"));
        CtrlItems_GotFocus(&f.items, vender, 0);
        QCOMPARE(vender->cmbBox->ListCount(), 1);
        QCOMPARE(vender->cmbBox->List(0), QStringLiteral("华南100%纸业"));
        QStringList seen;
        // Notes the codes offered and returns -1, which stands for a cancelled choice.
        SetPopCodeChooser([&](const PopCodeRequest&, const db::RecordsetPtr& rows) {
            for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext())
                seen << rows->Text(QStringLiteral("Code"));
            return -1;
        });
        ControlItem* typed = f.add("TextBox", QStringLiteral("txtVender"), QStringLiteral("vender"));
        typed->SetText(QStringLiteral("纸业"));
        // 13 is the Enter key. Without the scope rows the same text finds V01 and V03, as
        // enterLookUp_data shows.
        CtrlItems_KeyPress(&f.items, typed, 13);
        QCOMPARE(seen, QStringList{QStringLiteral("V01")}); // 华北纸业 lies outside the scope
        QCOMPARE(typed->Text(), QStringLiteral("纸业"));     // cancelled: the text stays
    }

    // The card kind is read when the discount field gets the focus, and that call refills its list
    // and enables or disables both it and the password field. IsLoadList is not cleared here, so
    // this list is not held to a single filling.
    void cardKindRulesTheDiscountType()
    {
        QVERIFY(openSet(db::KindFile));
        Form f;
        ControlItem* card = f.add("ComboBox", QStringLiteral("cmbCard"), QStringLiteral("MemCardType"));
        ControlItem* yh = f.add("ComboBox", QStringLiteral("cmbYH"), QStringLiteral("YHType"));
        ControlItem* pwd = f.add("TextBox", QStringLiteral("txtPwd"), QStringLiteral("Pwd"));
        for (const char* k : {"折扣卡", "储值卡", "计次卡"})
            card->cmbBox->AddItem(QString::fromUtf8(k));
        card->cmbBox->SetListIndex(0);
        // A discount card leaves nothing to choose: the list is empty and both fields are locked.
        CtrlItems_GotFocus(&f.items, yh, 0);
        QCOMPARE(yh->cmbBox->ListCount(), 0);
        QVERIFY(!yh->Enabled());
        QVERIFY(!pwd->Enabled());
        card->cmbBox->SetListIndex(1);
        CtrlItems_GotFocus(&f.items, yh, 0);
        QCOMPARE(yh->cmbBox->ListCount(), 2);
        QCOMPARE(yh->cmbBox->List(1), QStringLiteral("储值八折"));
        QVERIFY(yh->Enabled());
        QVERIFY(pwd->Enabled());
        card->cmbBox->SetListIndex(2);
        CtrlItems_GotFocus(&f.items, yh, 0);
        // One entry after the two of the stored-value card: the old list is cleared before each
        // filling.
        QCOMPARE(yh->cmbBox->ListCount(), 1);
        QCOMPARE(yh->cmbBox->List(0), QStringLiteral("十次卡"));
    }

    // typed text -> what the pick list was offered, the field's text afterwards, focus moved on
    void enterLookUp_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("movedOn");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            // The kind goes into the row name, so the same case can be told apart on file and
            // server.
            const QByteArray k = dbtest::KindName(kind).toLatin1() + ": ";
            // Hands back the row with the kind already streamed in, so each line below goes on
            // with the field column.
            auto row = [&](const char* name) -> QTestData& { return QTest::newRow(k + name) << kind; };
            // The text is already a full vender name, so nothing is offered and Enter moves on.
            // The capital V shows that the field name is matched without case.
            row("exact name") << "Vender" << "华北纸业" << QStringList{} << "华北纸业" << true;
            // Two venders match and the chooser takes the first, V01, so its name replaces the
            // typed part. The focus stays on the field after a pick.
            row("part of a name") << "vender" << "纸业" << QStringList{"V01", "V03"} << "华南100%纸业" << false;
            row("percent is literal") << "vender" << "100%" << QStringList{"V01"} << "华南100%纸业" << false;
            // As a LIKE wildcard the underscore would stand for any one character and match the
            // venders' names; taken literally it finds none.
            row("underscore is literal") << "vender" << "_" << QStringList{} << "_" << false;
            row("quote in the text") << "vender" << "O'N" << QStringList{"V02"} << "O'Neil贸易" << false;
            // Pasted bare into a statement, this text would close the string and make the
            // condition true for all rows; the expected offer is empty.
            row("quote breaks nothing") << "vender" << "x' Or '1'='1" << QStringList{} << "x' Or '1'='1" << false;
            row("by short name") << "vender" << "hbzy" << QStringList{"V03"} << "华北纸业" << false;
            // The text matches two venders, but only the vender field has this look-up, so nothing
            // is offered.
            row("other field") << "jsdw" << "纸业" << QStringList{} << "纸业" << false;
        }
    }
    void enterLookUp()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        QFETCH(QString, text);
        QFETCH(bool, movedOn);
        QVERIFY(openSet(kind));
        ProgramFolder folder;
        QStringList seen;
        SetPopCodeChooser([&](const PopCodeRequest&, const db::RecordsetPtr& rows) {
            for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext())
                seen << rows->Text(QStringLiteral("Code"));
            // Takes the first row offered.
            return 0;
        });
        Form f;
        ControlItem* item = f.add("TextBox", QStringLiteral("txtVender"), field);
        // Gives the focus somewhere to go when Enter moves on.
        f.add("TextBox", QStringLiteral("txtNext"), QStringLiteral("Remark"));
        f.form.SetFocusTo(item->mCtrl);
        item->SetText(typed);
        // 9 is the Tab key, which must leave the focus alone. The codes seen are compared only
        // after both keys, so an offer made here would show up there.
        CtrlItems_KeyPress(&f.items, item, 9);
        QCOMPARE(f.form.ActiveControl(), item->mCtrl.data());
        CtrlItems_KeyPress(&f.items, item, 13);
        QCOMPARE(seen, offered);
        QCOMPARE(item->Text(), text);
        QCOMPARE(f.form.ActiveControl() != item->mCtrl.data(), movedOn);
        // Holds for every row, those with a quote in the text included.
        QCOMPARE(folder.logLines(), QStringList());
    }
};

QTEST_MAIN(TstDropDown)
#include "tst_dropdown.moc"

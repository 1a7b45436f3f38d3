// The login dialog against Sys_Users of a scratch account set.
#include "AccountSetFixture.h"
#include "accounts/forms/dlgLogin.h"
#include "accounts/SysLock.h"
#include "core/Passwords.h"
#include "core/ui/WinPos.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include "platform/ui/Twips.h"
#include <QImage>
#include <QTest>

using acctest::AccountSet;

// Each test points the run at an account set, either the scratch file of AccountSet or the kind
// chosen through SetOfKind, and adds rows to Sys_Users. It then sets the texts of frmLogin and
// presses OK, as TryLogin does in one step. The form reports through Modal, which is 1 after an
// accepted login and 0 after a refusal, and through its user fields. Messages, Sys_Log and the
// GetRegSetting store show the side effects. The connection behind gDbAdo() is shared by the whole
// run, so it must be in place before rows are added or the form is shown.
class TstDlgLogin : public QObject {
    Q_OBJECT

    static void AddClerk(AccountSet& set, const QString& name, const QString& pwd)
    {
        // The ID is fixed at 3, which the tests expect back in mlngLoginID. The password is stored
        // encoded, since the login check does not accept plain text in that column.
        QVERIFY(set.conn()->Execute(QStringLiteral("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, Pwd, IsGroup) Values (?, 1, ?, ?, ?, 0)"),
                                    QVariantList{3, 2, name, EncodePwd(pwd)}));
    }
    // The comparison is exact, case included, and the first match wins; -1 means the text is not
    // listed.
    static int IndexOf(forms::ComboBox* cmb, const QString& text)
    {
        for (int i = 0; i < cmb->ListCount(); ++i)
            if (cmb->List(i) == text)
                return i;
        return -1;
    }
    static int LoginRows(AccountSet& set)
    {
        // Only 'Login' rows count, so other log entries do not disturb the tests that expect this
        // number to stay unchanged.
        return set.scalar(QStringLiteral("Select Count(*) From Sys_Log Where Action='Login'")).toInt();
    }
    // A user row with the stored password as it stands.
    static void AddUserRow(int id, const QString& name, const QString& storedPwd)
    {
        // Unlike AddClerk, this does no encoding, so a test can store values that EncodePwd would
        // not produce. The id doubles as OrderNo, and the row goes through gDbAdo(), which is the
        // server for rows of that kind.
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, Pwd, IsGroup) Values (?, 1, ?, ?, ?, 0)"),
                                  QVariantList{id, id, name, storedPwd}));
    }
    // One OK press with these texts: the message shown, "" when none.
    static QString TryLogin(frmLogin& dlg, ui::ScriptedDialogs& dialogs, const QString& name, const QString& pwd)
    {
        // The dialogs object keeps the messages of earlier presses, so the count is taken first.
        // After one refusal it is 1; a following success leaves it at 1, and "" is returned
        // instead of the old refusal.
        const int before = int(dialogs.messages().size());
        dlg.cmbUserID->SetText(name);
        dlg.txtPwd->SetText(pwd);
        dlg.cmdOK->OperatorClick();
        return dialogs.messages().size() > before ? dialogs.messages().last() : QString();
    }

    // The run's account set of the row's kind: the scratch file, or a fresh
    // server database made from the same template (ok false without a server).
    struct SetOfKind {
        // Built for both kinds, because a server run still needs the settings store and run values
        // that come with it. As a member it is constructed before the body replaces the
        // connection.
        AccountSet file;
        dbtest::Scratch scratch;
        bool ok = true;
        explicit SetOfKind(int kind)
        {
            // For the file kind ok stays true and the connection made by AccountSet remains in
            // use.
            if (kind != db::KindServer)
                return;
            const dbtest::Server s = dbtest::TestServer();
            ok = s.ok;
            if (!ok)
                return;
            auto c = std::make_unique<db::Connection>();
            dbtest::SetServer(*c, s);
            // The random number is written in base 16, so 255 would give vbt_login_ff. Differing
            // names keep runs on one server from colliding.
            const QString name = QStringLiteral("vbt_login_%1").arg(QRandomGenerator::global()->generate(), 0, 16);
            // CreateDatabase returns an error text, and an empty one means success. The name is
            // selected and the connection opened only after that.
            ok = c->CreateDatabase(name, acctest::TemplateDir()).isEmpty();
            if (!ok)
                return;
            // The name is handed over only once the database exists, and before the steps that can
            // still fail, so a failed Open leaves it owned as well.
            scratch.own(name);
            c->SetDBName(name);
            ok = c->Open();
            // Ownership passes to the global connection, so the form and the helpers that use
            // gDbAdo() now work on the server.
            gDbAdoRef() = std::move(c);
        }
        // The destructor body runs before the members are destroyed, so the connection is gone
        // before scratch is. PostgreSQL refuses to drop a database that still has a session.
        ~SetOfKind() { gDbAdoRef().reset(); }
    };
// This has to be a macro: QSKIP and QFAIL return from the function they stand in, and var must
// live until the test ends. A missing server skips the row, while a server that is there but
// cannot make the set fails it.
#define SET_OF_KIND(var, kind)                              \
    SetOfKind var(kind);                                    \
    if (!var.ok) {                                          \
        if (kind == db::KindServer && !dbtest::TestServer().ok) \
            QSKIP("VELBO_TEST_PG is not set");              \
        QFAIL("cannot make the server account set");        \
    }

private slots:
    // OK is pressed without typing anything, so the defaults alone must be enough to log in to a
    // fresh set.
    void firstLoginAsAdminWithEmptyPassword()
    {
        AccountSet set;
        ui::ScriptedDialogsScope dialogs;
        frmLogin dlg;
        dlg.Show();
        // Nothing remembered yet: the account set's users, "Admin" proposed, nothing in the password box.
        QCOMPARE(dlg.cmbUserID->Text(), QStringLiteral("Admin"));
        QCOMPARE(dlg.chkLoadDB->Value(), 1);
        QCOMPARE(dlg.chkIsSave->Value(), 1);
        QCOMPARE(dlg.cmbUserID->ListCount(), 1); // the group row stays out
        QVERIFY(!dlg.cmbBranch->Visible());
        dlg.cmdOK->OperatorClick();
        QVERIFY(dialogs->messages().isEmpty());
        QVERIFY(!dlg.IsShown());
        // An accepted login hides the form but leaves the object alive, so Modal and the user
        // fields can still be read.
        QCOMPARE(dlg.Modal, 1);
        QCOMPARE(dlg.mstrUserName, QStringLiteral("Admin"));
        QCOMPARE(dlg.mstrUserPwd, QString());
        // The ID is kept as text here, while LoginUser().UserID holds a number.
        QCOMPARE(dlg.mlngLoginID, QStringLiteral("2"));
        QCOMPARE(LoginUser().BranchName, QStringLiteral("总部"));
        // The settings key is built from the prefix tester and the value's name; the remembered
        // passwords add the user name behind testerUserPwd.
        QCOMPARE(GetRegSetting(QStringLiteral("testerUserName")).toString(), QStringLiteral("Admin"));
    }

    // The box across the top shows the program's banner, not an empty frame.
    void bannerFillsTheTopBox()
    {
        AccountSet set;
        ui::ScriptedDialogsScope dialogs;
        frmLogin dlg;
        dlg.Show();
        const QImage& banner = dlg.picBanner->Picture();
        QVERIFY(!banner.isNull());
        // The box measures in twips and the image in pixels, so the sizes agree only after
        // ToPixels.
        QCOMPARE(banner.size(), QSize(ui::ToPixels(dlg.picBanner->Width()), ui::ToPixels(dlg.picBanner->Height())));
        // The two points lie equally far from the left and right edges, at x = 2 and x = width -
        // 3. A picture filled with one flat colour would fail here.
        QVERIFY(banner.pixelColor(2, 2) != banner.pixelColor(banner.width() - 3, 2)); // the band of colour
        dlg.cmdCancel->OperatorClick();
    }

    // Two texts are expected: one for a name that is no user, the other for a known user whose
    // password does not match.
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown user") << "Nobody" << "" << "用户Nobody不存在！请重新输入";
        // The stored password is "secret", so this row shows that the check respects case.
        QTest::newRow("wrong password") << "Clerk" << "Secret" << "用户Clerk不存在或者密码错误！请重新输入";
        QTest::newRow("empty for a password") << "Clerk" << "" << "用户Clerk不存在或者密码错误！请重新输入";
        // The group has a row in Sys_Users but is no user, so it gets the text for an unknown
        // name.
        QTest::newRow("group row") << "管理员组" << "" << "用户管理员组不存在！请重新输入";
        // The apostrophe would end a quoted SQL text early; the name must arrive as data and come
        // back unchanged in the message.
        QTest::newRow("quote in the name") << "O'Neil" << "" << "用户O'Neil不存在！请重新输入";
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, pwd);
        QFETCH(QString, message);
        AccountSet set;
        AddClerk(set, QStringLiteral("Clerk"), QStringLiteral("secret"));
        ui::ScriptedDialogsScope dialogs;
        frmLogin dlg;
        dlg.Show();
        dlg.cmbUserID->SetText(name);
        dlg.txtPwd->SetText(pwd);
        dlg.cmdOK->OperatorClick();
        // The whole list is compared, so a second message after the refusal would fail too.
        QCOMPARE(dialogs->messages(), QStringList{message});
        QCOMPARE(dialogs->shown().first().style, int(ui::vbExclamation));
        // The dialog stays open and nothing is written.
        QVERIFY(dlg.IsShown());
        QCOMPARE(dlg.Modal, 0);
        QVERIFY(dlg.mstrUserName.isEmpty());
        QCOMPARE(LoginRows(set), 0);
        // The default "none" comes back only when the key is absent, which tells a name never
        // saved from one saved empty.
        QVERIFY(GetRegSetting(QStringLiteral("testerUserName"), QStringLiteral("none")).toString() == QStringLiteral("none"));
        // A second try with the right password goes through.
        dlg.cmbUserID->SetText(QStringLiteral("Admin"));
        // The box still holds the refused password, and Admin's is empty, so it has to be cleared
        // before the second try.
        dlg.txtPwd->SetText(QString());
        dlg.cmdOK->OperatorClick();
        QCOMPARE(dlg.Modal, 1);
        QVERIFY(!dlg.IsShown());
    }

    void aUserNamedLikeAGroupLogsIn()
    {
        AccountSet set;
        // The group row comes first; the user row of the same name is the one checked.
        QVERIFY(set.conn()->Execute(QStringLiteral("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, Pwd, IsGroup) Values (7, 0, 0, 'Clerk', '', 1)")));
        AddClerk(set, QStringLiteral("Clerk"), QStringLiteral("secret"));
        ui::ScriptedDialogsScope dialogs;
        frmLogin dlg;
        dlg.Show();
        dlg.cmbUserID->SetText(QStringLiteral("Clerk"));
        // The group row stores an empty password. If the check took that row, this press would be
        // let in; the refusal proves that the user row was used.
        dlg.txtPwd->SetText(QString());
        dlg.cmdOK->OperatorClick();
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("用户Clerk不存在或者密码错误！请重新输入")});
        dlg.txtPwd->SetText(QStringLiteral("secret"));
        dlg.cmdOK->OperatorClick();
        QCOMPARE(dlg.Modal, 1);
        // ID 3 belongs to the user row, 7 to the group.
        QCOMPARE(dlg.mlngLoginID, QStringLiteral("3"));
    }

    void blanksAreIgnoredForTheCheckButKeptInTheStore()
    {
        AccountSet set;
        AddClerk(set, QStringLiteral("Clerk"), QStringLiteral("secret"));
        ui::ScriptedDialogsScope dialogs;
        frmLogin dlg;
        dlg.Show();
        // One blank leads and two follow. They are dropped for the lookup and in mstrUserName, but
        // the saved name and the key of the saved password keep all three.
        dlg.cmbUserID->SetText(QStringLiteral(" Clerk  "));
        dlg.txtPwd->SetText(QStringLiteral(" secret "));
        dlg.cmdOK->OperatorClick();
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(dlg.Modal, 1);
        QCOMPARE(dlg.mstrUserName, QStringLiteral("Clerk"));
        QCOMPARE(dlg.mstrUserPwd, QStringLiteral("secret"));
        QCOMPARE(dlg.mlngLoginID, QStringLiteral("3"));
        QCOMPARE(GetRegSetting(QStringLiteral("testerUserName")).toString(), QStringLiteral(" Clerk  "));
        // The remembered password is the text as typed, under the name as typed.
        QCOMPARE(DecodePwd(GetRegSetting(QStringLiteral("testerUserPwd Clerk  ")).toString()), QStringLiteral(" secret "));
    }

    // Three forms are opened one after another on the same settings store, and each block depends
    // on what the previous login saved.
    void rememberedPasswords()
    {
        AccountSet set;
        AddClerk(set, QStringLiteral("Clerk"), QStringLiteral("secret"));
        ui::ScriptedDialogsScope dialogs;
        {
            frmLogin dlg;
            dlg.Show();
            dlg.cmbUserID->SetText(QStringLiteral("Clerk"));
            dlg.txtPwd->SetText(QStringLiteral("secret"));
            dlg.cmdOK->OperatorClick();
            QCOMPARE(dlg.Modal, 1);
        }
        {
            // Filled in next time; choosing another user fills in that user's (none for Admin).
            frmLogin dlg;
            dlg.Show();
            QCOMPARE(dlg.cmbUserID->Text(), QStringLiteral("Clerk"));
            QCOMPARE(dlg.txtPwd->Text(), QStringLiteral("secret"));
            // The set's users, without the group row.
            QCOMPARE(dlg.cmbUserID->ListCount(), 2);
            const int admin = IndexOf(dlg.cmbUserID, QStringLiteral("Admin"));
            const int clerk = IndexOf(dlg.cmbUserID, QStringLiteral("Clerk"));
            QVERIFY(admin >= 0 && clerk >= 0);
            dlg.cmbUserID->ChooseEntry(admin);
            // Admin has not logged in during this test, so no password is saved for that name, and
            // choosing it must empty the box rather than keep Clerk's.
            QCOMPARE(dlg.txtPwd->Text(), QString());
            dlg.cmbUserID->ChooseEntry(clerk);
            QCOMPARE(dlg.txtPwd->Text(), QStringLiteral("secret"));
            // Without "记住密码" a choice fills in nothing.
            dlg.chkIsSave->SetValue(0);
            // The box is emptied first, otherwise a password left from the previous choice would
            // look like one that was filled in.
            dlg.txtPwd->SetText(QString());
            dlg.cmbUserID->ChooseEntry(clerk);
            QCOMPARE(dlg.txtPwd->Text(), QString());
            dlg.txtPwd->SetText(QStringLiteral("secret"));
            dlg.cmdOK->OperatorClick();
            QCOMPARE(dlg.Modal, 1);
        }
        // The default is "x", so an empty result means the key exists and holds nothing: logging
        // in with the box unticked overwrote the saved password.
        QCOMPARE(GetRegSetting(QStringLiteral("testerUserPwdClerk"), QStringLiteral("x")).toString(), QString());
        {
            frmLogin dlg;
            dlg.Show();
            // The tick itself is remembered too, so the next form opens with it off.
            QCOMPARE(dlg.chkIsSave->Value(), 0);
            QCOMPARE(dlg.txtPwd->Text(), QString());
            dlg.Unload();
        }
    }

    void loginRecordsTheRun()
    {
        AccountSet set;
        ui::ScriptedDialogsScope dialogs;
        frmLogin dlg;
        dlg.Show();
        dlg.cmdOK->OperatorClick();
        QCOMPARE(dlg.Modal, 1);
        // The conditions are joined, so exactly one row must carry the action, the result '1' and
        // the user name together.
        QCOMPARE(set.scalar(QStringLiteral("Select Count(*) From Sys_Log Where Action='Login' And Resultion='1' And LoginUserName='Admin'")),
                 QStringLiteral("1"));
    }

    void emptyUserListGetsTheGroupColumn()
    {
        // The table is created by the test itself, without the IsGroup column that the user list
        // depends on.
        AccountSet set(false);
        QVERIFY(set.conn()->Execute(QStringLiteral("Create Table Sys_Users (ID INTEGER, OrderNo INTEGER, Name VARCHAR(50), Pwd VARCHAR(255))")));
        ui::ScriptedDialogsScope dialogs;
        frmLogin dlg;
        dlg.Show();
        QCOMPARE(dlg.cmbUserID->ListCount(), 0);
        QCOMPARE(dlg.cmbUserID->Text(), QStringLiteral("Admin"));
        // The query can only be opened if the column exists by now, so showing the form must have
        // added it.
        QVERIFY(set.conn()->OpenRecordset(QStringLiteral("Select IsGroup From Sys_Users")) != nullptr);
        dlg.Unload();
    }

    void userListFromTheSetOrTheHistory()
    {
        AccountSet set;
        ui::ScriptedDialogsScope dialogs;
        frmLogin dlg;
        dlg.Show();
        QCOMPARE(dlg.cmbUserID->ListCount(), 1);
        // A typed name joins the list on leaving the box.
        dlg.cmbUserID->SetText(QStringLiteral("Walker"));
        // The event is raised by hand, since the test does not move the focus out of the box.
        bool cancel = false;
        emit dlg.cmbUserID->Validate(cancel);
        // The typed name goes to the front of the list, ahead of the set's users.
        QCOMPARE(dlg.cmbUserID->List(0), QStringLiteral("Walker"));
        // At this moment the list holds Walker and Admin, which is why two entries come back when
        // the set's users are switched off.
        SaveCmbHistory(&dlg, dlg.cmbUserID);
        dlg.chkLoadDB->SetValue(0);
        QCOMPARE(dlg.cmbUserID->ListCount(), 2); // the history saved above
        QCOMPARE(dlg.cmbUserID->List(0), QStringLiteral("Walker"));
        // Rebuilding the list also resets the text: Walker was typed, and Admin is proposed again.
        QCOMPARE(dlg.cmbUserID->Text(), QStringLiteral("Admin"));
        // Ticking again adds the set's users after the history.
        dlg.chkLoadDB->SetValue(1);
        // Two entries from the history plus one user of the set make three. Admin is then listed
        // twice, as the lists are joined without removing duplicates.
        QCOMPARE(dlg.cmbUserID->ListCount(), 3);
        QCOMPARE(dlg.cmbUserID->List(0), QStringLiteral("Walker"));
        // The box is unticked before Unload so that the stored value checked below is 0 and not
        // the default 1.
        dlg.chkLoadDB->SetValue(0);
        dlg.Unload();
        QCOMPARE(GetRegSetting(QStringLiteral("testerchkLoadDB")).toString().toInt(), 0);
    }

    void loginOnTheServer()
    {
        const dbtest::Server s = dbtest::TestServer();
        if (!s.ok)
            QSKIP("VELBO_TEST_PG is not set");
        // It must be created before the server connection takes over gDbAdoRef(), so that the
        // server connection is the one left in place.
        AccountSet file; // the settings store and the run's values
        dbtest::Scratch scratch;
        auto c = std::make_unique<db::Connection>();
        dbtest::SetServer(*c, s);
        const QString name = QStringLiteral("vbt_login_%1").arg(QRandomGenerator::global()->generate(), 0, 16);
        QCOMPARE(c->CreateDatabase(name, acctest::TemplateDir()), QString());
        scratch.own(name);
        c->SetDBName(name);
        QVERIFY(c->Open());
        gDbAdoRef() = std::move(c);
        // The row has to land on the server although it is added through file: the test relies on
        // file.conn() following the connection set just above.
        AddClerk(file, QStringLiteral("Clerk"), QStringLiteral("secret"));
        ui::ScriptedDialogsScope dialogs;
        frmLogin dlg;
        dlg.Show();
        // Admin and Clerk are listed; the group row stays out on the server as well.
        QCOMPARE(dlg.cmbUserID->ListCount(), 2);
        dlg.cmbUserID->SetText(QStringLiteral("管理员组"));
        dlg.cmdOK->OperatorClick();
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("用户管理员组不存在！请重新输入")});
        dlg.cmbUserID->SetText(QStringLiteral("Clerk"));
        dlg.txtPwd->SetText(QStringLiteral("secret"));
        dlg.cmdOK->OperatorClick();
        QCOMPARE(dlg.Modal, 1);
        QCOMPARE(dlg.mlngLoginID, QStringLiteral("3"));
        // The session is reset at the end of the test while file and scratch still exist, as
        // locals are destroyed only on leaving the function.
        CurrentSession().Reset();
    }

    // A stored value the transform never writes is no password at all: the
    // empty password does not open it.
    void storedValuesThatDoNotDecodeMatchNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("stored");
        const QList<QPair<const char*, QString>> values{{"value above 255", QStringLiteral("zz")},
                                                        {"punctuation", QStringLiteral("secret!")},
                                                        {"a single blank", QStringLiteral(" ")},
                                                        {"chinese text", QStringLiteral("管理员")},
                                                        {"a plain one-letter password", QStringLiteral("6")},
                                                        {"a salt the encoder never draws", QStringLiteral("cG")}};
        // Every stored value is tried on both kinds, 6 values times 2 kinds giving 12 rows, each
        // named by its kind and its value.
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const auto& v : values)
                QTest::newRow(qPrintable(dbtest::KindName(kind) + QStringLiteral(": ") + QLatin1String(v.first))) << kind << v.second;
    }
    void storedValuesThatDoNotDecodeMatchNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, stored);
        SET_OF_KIND(set, kind);
        AddUserRow(3, QStringLiteral("Clerk"), stored);
        ui::ScriptedDialogsScope dialogs;
        frmLogin dlg;
        dlg.Show();
        QCOMPARE(TryLogin(dlg, *dialogs, QStringLiteral("Clerk"), QString()), QStringLiteral("用户Clerk不存在或者密码错误！请重新输入"));
        // The stored text itself is typed as the password: a value that cannot be decoded must not
        // be compared as plain text either.
        QCOMPARE(TryLogin(dlg, *dialogs, QStringLiteral("Clerk"), stored), QStringLiteral("用户Clerk不存在或者密码错误！请重新输入"));
        QCOMPARE(dlg.Modal, 0);
        // The refusals must leave no login row, and the count is taken through set.file for both
        // kinds.
        QCOMPARE(LoginRows(set.file), 0);
        dlg.Unload();
    }

    // A password with characters code page 936 lacks is that password, not
    // its look-alike with question marks; remembering it keeps it whole.
    void passwordsBeyondCodePage936_data() { dbtest::AddKindRows(); }
    void passwordsBeyondCodePage936()
    {
        QFETCH(int, kind);
        SET_OF_KIND(set, kind);
        // The letters ä and ö are the ones missing from the code page; a conversion would turn the
        // word into p?ssw?rd, which is tried first and must be refused.
        const QString pwd = QStringLiteral("pässwörd");
        AddUserRow(3, QStringLiteral("Clerk"), EncodePwd(pwd));
        ui::ScriptedDialogsScope dialogs;
        {
            frmLogin dlg;
            dlg.Show();
            QCOMPARE(TryLogin(dlg, *dialogs, QStringLiteral("Clerk"), QStringLiteral("p?ssw?rd")),
                     QStringLiteral("用户Clerk不存在或者密码错误！请重新输入"));
            QCOMPARE(TryLogin(dlg, *dialogs, QStringLiteral("Clerk"), pwd), QString());
            QCOMPARE(dlg.Modal, 1);
            QCOMPARE(dlg.mstrUserPwd, pwd);
        }
        QCOMPARE(DecodePwd(GetRegSetting(QStringLiteral("testerUserPwdClerk")).toString()), pwd);
        frmLogin again;
        again.Show();
        QCOMPARE(again.txtPwd->Text(), pwd);
        // OK is pressed on the remembered text alone, so the password must survive being encoded,
        // stored, decoded and checked again.
        again.cmdOK->OperatorClick();
        QCOMPARE(again.Modal, 1);
    }

    // Blanks and tabs at either end count on neither side of the check.
    void blanksAroundTheStoredPassword_data() { dbtest::AddKindRows(); }
    void blanksAroundTheStoredPassword()
    {
        QFETCH(int, kind);
        SET_OF_KIND(set, kind);
        // The blank and the tab are part of the encoded password here, while the next row has its
        // blanks behind the encoded text. Both forms must match the bare word.
        AddUserRow(3, QStringLiteral("Clerk"), EncodePwd(QStringLiteral(" secret\t")));
        AddUserRow(4, QStringLiteral("Walker"), EncodePwd(QStringLiteral("walk")) + QStringLiteral("  "));
        ui::ScriptedDialogsScope dialogs;
        frmLogin dlg;
        dlg.Show();
        // One letter is missing, so trimming must not shorten the password by more than its
        // blanks.
        QCOMPARE(TryLogin(dlg, *dialogs, QStringLiteral("Clerk"), QStringLiteral("secre")), QStringLiteral("用户Clerk不存在或者密码错误！请重新输入"));
        QCOMPARE(TryLogin(dlg, *dialogs, QStringLiteral("Clerk"), QStringLiteral("secret")), QString());
        QCOMPARE(dlg.Modal, 1);
        QCOMPARE(dlg.mstrUserPwd, QStringLiteral("secret"));
        frmLogin second;
        second.Show();
        // Now the typed side carries the tab and the blank, and the stored side has blanks of its
        // own.
        QCOMPARE(TryLogin(second, *dialogs, QStringLiteral("Walker"), QStringLiteral("\twalk ")), QString());
        QCOMPARE(second.mlngLoginID, QStringLiteral("4"));
    }

    // Names that differ only by case: each is a user of its own with its own
    // password; a name of several variants is taken by exact case only, a
    // name of one variant in any case.
    void caseVariantsOfAName_data() { dbtest::AddKindRows(); }
    void caseVariantsOfAName()
    {
        QFETCH(int, kind);
        SET_OF_KIND(set, kind);
        AddUserRow(3, QStringLiteral("clerk"), EncodePwd(QStringLiteral("lower")));
        AddUserRow(4, QStringLiteral("Clerk"), EncodePwd(QStringLiteral("upper")));
        AddUserRow(5, QStringLiteral("walker"), EncodePwd(QStringLiteral("walk")));
        ui::ScriptedDialogsScope dialogs;
        // An empty message means the login is expected to succeed, and an empty id that it is
        // refused; in each entry exactly one of the two is filled.
        struct Try { QString name, pwd, message, id; };
        const QList<Try> tries{
            {QStringLiteral("Clerk"), QStringLiteral("lower"), QStringLiteral("用户Clerk不存在或者密码错误！请重新输入"), {}},
            {QStringLiteral("clerk"), QStringLiteral("upper"), QStringLiteral("用户clerk不存在或者密码错误！请重新输入"), {}},
            {QStringLiteral("CLERK"), QStringLiteral("upper"), QStringLiteral("用户CLERK不存在！请重新输入"), {}},
            {QStringLiteral("Clerk"), QStringLiteral("upper"), {}, QStringLiteral("4")},
            {QStringLiteral("clerk"), QStringLiteral("lower"), {}, QStringLiteral("3")},
            {QStringLiteral(" WALKER "), QStringLiteral("walk"), {}, QStringLiteral("5")},
        };
        // Each try gets a form of its own, so the Modal value and ID of an accepted login cannot
        // carry over. CLERK matches neither of the two variants exactly and counts as unknown,
        // while WALKER has one candidate and is accepted.
        for (const Try& t : tries) {
            frmLogin dlg;
            dlg.Show();
            QCOMPARE(TryLogin(dlg, *dialogs, t.name, t.pwd), t.message);
            QCOMPARE(dlg.mlngLoginID, t.id);
            QCOMPARE(dlg.Modal, t.id.isEmpty() ? 0 : 1);
            // The name is compared with the stored row and not with the typed text: " WALKER " has
            // to come out as walker.
            if (!t.id.isEmpty())
                QCOMPARE(dlg.mstrUserName, set.file.scalar(QStringLiteral("Select Name From Sys_Users Where ID=") + t.id));
            // An accepted form has already hidden itself, so only the refused ones are unloaded.
            if (dlg.IsShown())
                dlg.Unload();
        }
    }

    // A row without a name is no user: an empty name typed does not open it,
    // as the name compared in the set never matched a missing one.
    void aRowWithoutANameIsNoUser_data() { dbtest::AddKindRows(); }
    void aRowWithoutANameIsNoUser()
    {
        QFETCH(int, kind);
        SET_OF_KIND(set, kind);
        // Name and password are both Null, so treating Null as empty text would make this row
        // match an empty name with an empty password.
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, Pwd, IsGroup) Values (3, 1, 3, Null, Null, 0)")));
        ui::ScriptedDialogsScope dialogs;
        frmLogin dlg;
        dlg.Show();
        QCOMPARE(TryLogin(dlg, *dialogs, QString(), QString()), QStringLiteral("用户不存在！请重新输入"));
        // The message is the same as for no name at all, so the blanks are removed before the name
        // is put into the text.
        QCOMPARE(TryLogin(dlg, *dialogs, QStringLiteral("  "), QString()), QStringLiteral("用户不存在！请重新输入"));
        QCOMPARE(dlg.Modal, 0);
        QCOMPARE(LoginRows(set.file), 0);
        dlg.Unload();
    }

    void showLoginKeepsTheIdentityOnlyWhenConfirmed()
    {
        AccountSet set;
        ui::ScriptedDialogsScope dialogs;
        {
            // The hook acts on the form in place of the user while ShowLogin has it open as modal.
            // Closing it from the window menu must count as not confirmed.
            forms::ModalHookScope hook([](forms::Form& f) { f.Unload(forms::vbFormControlMenu); });
            QVERIFY(!ShowLogin());
            QVERIFY(!LoginUser().LoggedIn);
        }
        {
            forms::ModalHookScope hook([](forms::Form& f) { static_cast<frmLogin&>(f).cmdCancel->OperatorClick(); });
            QVERIFY(!ShowLogin());
        }
        // This hook stays active to the end of the test. The cast relies on ShowLogin opening a
        // frmLogin.
        forms::ModalHookScope hook([](forms::Form& f) { static_cast<frmLogin&>(f).cmdOK->OperatorClick(); });
        QVERIFY(ShowLogin());
        QVERIFY(LoginUser().LoggedIn);
        QCOMPARE(LoginUser().UserName, QStringLiteral("Admin"));
        // The suffix L is needed because QCOMPARE wants both sides to have the same type.
        QCOMPARE(LoginUser().UserID, 2L);
    }

    // A locked set (系统锁定) lets in only the operators who hold the right
    // of the lock command: the administrator holds it, a clerk does not
    // until his own row grants it; the refused login logs nothing. Unlocked,
    // everyone enters again. The lock is read from the set itself, so one
    // set by another PC counts at once.
    void lockedSetAdmitsOnlyTheLockRight_data() { dbtest::AddKindRows(); }
    void lockedSetAdmitsOnlyTheLockRight()
    {
        QFETCH(int, kind);
        SET_OF_KIND(set, kind);
        AddUserRow(3, QStringLiteral("Clerk"), EncodePwd(QStringLiteral("c1")));
        const QString refused = QStringLiteral("当前帐套已经被锁定，只有具有系统锁定权限的用户才能进入帐套！");
        // The value is written straight to the set and no program state is touched, just as a
        // change from another PC would arrive.
        auto lock = [](const char* value) {
            QVERIFY(gDbAdo()->Execute(QStringLiteral("Update Pub_ParmSet Set Value=? Where Code='SysLock'"),
                                      {QString::fromLatin1(value)}));
        };
        struct Case {
            const char* lock;
            const char* user;
            const char* pwd;
            bool grant;         // the clerk holds the lock right by his own row
            bool admitted;
        };
        // The cases share one set and run in order. Both "1" and "2" lock out a clerk without the
        // right, and the last case returns to "0" to show that the lock leaves nothing behind.
        const Case cases[] = {
            {"0", "Clerk", "c1", false, true},  {"1", "Clerk", "c1", false, false}, {"1", "Admin", "", false, true},
            {"1", "Clerk", "c1", true, true},   {"2", "Clerk", "c1", false, false}, {"0", "Clerk", "c1", false, true},
        };
        ui::ScriptedDialogsScope dialogs;
        for (const Case& k : cases) {
            lock(k.lock);
            // A grant from the case before would otherwise stay in force: the fourth case grants
            // the right, and the fifth expects a refusal.
            QVERIFY(gDbAdo()->Execute(QStringLiteral("Delete From Sys_Permission Where UserID=3")));
            // The role's ID is looked up by its Code in the same set, so the grant does not depend
            // on how that set numbers its roles.
            if (k.grant)
                QVERIFY(gDbAdo()->Execute(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString, IsRpt, PermID) "
                                                         "Select 3, ID, 'AAAAAAAXAA', 0, 3 From Sys_Roles Where Code='1906'")));
            // Admitted cases add login rows to the shared set, so a refusal is checked against the
            // count just before it and not against zero.
            const int logged = LoginRows(set.file);
            frmLogin dlg;
            dlg.Show();
            const QString told = TryLogin(dlg, *dialogs, QString::fromLatin1(k.user), QString::fromLatin1(k.pwd));
            // The cases of this loop are not data rows of their own, so the label tells which one
            // failed.
            const QString at = QStringLiteral("lock %1 %2 grant %3").arg(QLatin1String(k.lock), QLatin1String(k.user)).arg(k.grant);
            QVERIFY2(told == (k.admitted ? QString() : refused), qPrintable(at + u' ' + told));
            QVERIFY2((dlg.Modal == 1) == k.admitted, qPrintable(at));
            if (!k.admitted) {
                QCOMPARE(LoginRows(set.file), logged);
                dlg.Unload();
            }
        }
    }

    // 系统锁定 asks before it locks a set that is open and before it unlocks a
    // locked one (so locking twice in a row is not possible); Cancel changes
    // nothing.
    void lockAndUnlock_data() { dbtest::AddKindRows(); }
    void lockAndUnlock()
    {
        QFETCH(int, kind);
        SET_OF_KIND(set, kind);
        const QString lockAsk = QStringLiteral("是否确定锁定系统？\r锁定之后，将只有具有系统锁定功能的人进入帐套哦，其他用户均无法进入帐套操作？");
        const QString unlockAsk = QStringLiteral("当前系统已经锁定，是否确定解锁？");
        auto stored = [] {
            const db::RecordsetPtr rs = gDbAdo()->OpenRecordset(QStringLiteral("Select Value From Pub_ParmSet Where Code='SysLock'"));
            return rs && !rs->Eof() ? rt::CStr(rs->Value(0)) : QStringLiteral("<none>");
        };
        struct Case {
            int answer;
            QStringList told;
            const char* after;
        };
        // Each case starts from the state the one before left behind: the stored value goes 0, 0,
        // 1, 1, 0. Changing the order would change which question is asked.
        const QList<Case> cases{
            {ui::vbCancel, {lockAsk}, "0"},
            {ui::vbOK, {lockAsk, QStringLiteral("系统已锁定！")}, "1"},
            {ui::vbCancel, {unlockAsk}, "1"},
            {ui::vbOK, {unlockAsk, QStringLiteral("系统已解锁！")}, "0"},
        };
        QCOMPARE(stored(), QStringLiteral("0"));
        for (const Case& k : cases) {
            // A new scope for each case keeps its message list apart, so told can be compared as a
            // whole. After Cancel it holds the question alone.
            ui::ScriptedDialogsScope dialogs;
            dialogs->QueueMsgResult(k.answer);
            ProcSysLock();
            QCOMPARE(dialogs->messages(), k.told);
            QCOMPARE(stored(), QString::fromLatin1(k.after));
            // IsSetLocked must agree with the stored text after every step, including the
            // cancelled ones.
            QCOMPARE(IsSetLocked(*gDbAdo()), k.after[0] == '1');
        }
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstDlgLogin t;
    // The result of qExec becomes the exit code, so any failed test makes the program end with a
    // value other than zero.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_dlglogin.moc"

// The rights tests before protected commands and the server connection settings dialog.
#include "TestSupport.h"
#include "PermSupport.h"
#include "core/Session.h"
#include "core/Passwords.h"
#include "core/Settings.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Registry.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include "security/forms/frmLoginDB.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks the rights tests and the server connection dialog by calling them as the program would
// and comparing results, collected messages and stored values. The rights tests log a user in,
// give records through GrantOpers and ask IsOperDenied; the dialog tests fill the boxes, press a
// button and then compare SysInfo.ini and DBSetting(). Login, rights and gIniSys() are shared by
// the whole process, so a test sets what it relies on itself. A dialog test that reads or compares
// the file therefore points gIniSys() at its own folder before it presses a button.
class TstSecurity : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // The whole identity is replaced first, so that no field of an earlier login survives beside
    // the three set here.
    static void LogIn(const QString& name, long id)
    {
        LoginUser() = LoginIdentity();
        LoginUser().UserName = name;
        LoginUser().UserID = id;
        LoginUser().LoggedIn = true;
    }

private slots:
    void initTestCase()
    {
        // The store file comes first, so the reset already works with the temporary file in place.
        rt::reg::SetStoreFile(m_dir.filePath(QStringLiteral("registry.ini")));
        ResetSettingsStore();
    }
    // QtTest runs this after every test function and every data row, failed ones included, so a
    // row of operDenied does not start with the login of the row before.
    void cleanup() { CurrentSession().Reset(); }

    void operDenied_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QList<int>>("held"); // empty = no record for the object
        QTest::addColumn<int>("oper");
        QTest::addColumn<bool>("denied");
        // With no record for the object nothing is refused: operation 4 is allowed although it was
        // never granted.
        QTest::newRow("no record") << "Clerk" << QList<int>{} << 4 << false;
        QTest::newRow("held") << "Clerk" << QList<int>{1, 2} << 2 << false;
        QTest::newRow("not held") << "Clerk" << QList<int>{1, 2} << 4 << true;
        // The list is not empty, so a record is made, but -1 does not match operation 1. That
        // separates a record that grants nothing, which refuses, from a missing record, which
        // allows.
        QTest::newRow("record without operations") << "Clerk" << QList<int>{-1} << 1 << true;
        // The administrator has exactly the rights its records give.
        QTest::newRow("administrator without the right") << "Admin" << QList<int>{-1} << 1 << true;
        // The small initial shows that the spelling of the name makes no difference to the
        // outcome; the record holding operation 3 decides.
        QTest::newRow("administrator with the right") << "admin" << QList<int>{3} << 3 << false;
    }
    void operDenied()
    {
        QFETCH(QString, user);
        QFETCH(QList<int>, held);
        QFETCH(int, oper);
        QFETCH(bool, denied);
        // The ID has to be the 7 used for the grant below. The name matters for the text of the
        // message.
        LogIn(user, 7);
        if (!held.isEmpty())
            testsupport::GrantOpers(7, 1073, held);
        // Collects the messages raised from here on, so it must exist before the first rights
        // test.
        ui::ScriptedDialogsScope dialogs;
        QCOMPARE(IsOperDenied(1073, oper), denied);
        // The plain test stays silent even when it refuses; reporting is left to IsOperDeniedMsg.
        QVERIFY(dialogs->messages().isEmpty());
        // Another object and another user are not touched by the record.
        QVERIFY(!IsOperDenied(1249, oper));
        // Must give the same verdict as IsOperDenied and adds exactly one message when it refuses.
        QCOMPARE(IsOperDeniedMsg(1073, oper), denied);
        if (denied)
            QCOMPARE(dialogs->messages(),
                     QStringList{QStringLiteral("用户") + user +
                                 QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\r\r您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！")});
        else
            QVERIFY(dialogs->messages().isEmpty());
    }

    void initUserPermAllWithoutASetRefusesEverything()
    {
        // The rights cannot be read: the old records go and, since what the
        // operator may do is not known, every test refuses.
        LogIn(QStringLiteral("Clerk"), 3);
        testsupport::GrantOpers(3, 1249, {1});
        // The starting point: the granted operation is allowed, so the refusal further down can
        // only come from the failed read.
        QVERIFY(!IsOperDenied(1249, 1));
        QVERIFY(!InitUserPermAll(0).ok);
        QCOMPARE(UserPerms().Count(), 0);
        QVERIFY(IsOperDenied(1249, 1));
        // This object never had a record and would normally be allowed. Its refusal shows that a
        // failed read is kept apart from an empty list of records, although Count() is 0 in both
        // cases.
        QVERIFY(IsOperDenied(999999, 1));
    }

    void loginDbOkWritesDBSetAndReloads()
    {
        testsupport::ProgramFolder folder;
        const QString ini = folder.file(QStringLiteral("SysInfo.ini"));
        // The file holds other values than the connection, so the checks on the boxes show that
        // Init takes its values from the connection and not from DBSource=old.
        folder.write(QStringLiteral("SysInfo.ini"), "[DBSet]\r\nDBType=1\r\nDBSource=old\r\n");
        // Has to precede the press of OK, because the dialog saves through gIniSys().
        gIniSys().SpecifyIni(ini, true);
        db::Connection c;
        c.SetKind(db::KindServer);
        c.SetSource(QStringLiteral("10.1.1.1:5432"));
        c.SetUser(QStringLiteral("postgres"));
        c.SetPassword(QStringLiteral("pw"));
        c.SetDBName(QStringLiteral("velbo_mgr"));
        ui::ScriptedDialogsScope dialogs;
        frmLoginDB dlg;
        dlg.Init(&c);
        dlg.Show();
        QCOMPARE(dlg.txtServer->Text(), QStringLiteral("10.1.1.1:5432"));
        QCOMPARE(dlg.txtUserName->Text(), QStringLiteral("postgres"));
        QCOMPARE(dlg.txtPwd->Text(), QStringLiteral("pw"));
        QCOMPARE(dlg.txtDBName->Text(), QStringLiteral("velbo_mgr"));
        dlg.txtServer->SetText(QStringLiteral("db.example"));
        dlg.txtUserName->SetText(QStringLiteral("velbo"));
        // The blanks around the password are dropped before it is encoded: " 密码x " is read back as
        // 密码x, both from the file and from DBSetting().
        dlg.txtPwd->SetText(QStringLiteral(" 密码x "));
        dlg.txtDBName->SetText(QStringLiteral("shop_mgr"));
        dlg.cmdOK->OperatorClick();
        QCOMPARE(dlg.Modal, 1);
        QVERIFY(!dlg.IsShown());
        QVERIFY(dlg.IsLoaded()); // the opener reads the boxes, then unloads it
        QCOMPARE(gIniSys().ReadString(QStringLiteral("DBSet"), QStringLiteral("DBSource")), QStringLiteral("db.example"));
        QCOMPARE(gIniSys().ReadString(QStringLiteral("DBSet"), QStringLiteral("DBUser")), QStringLiteral("velbo"));
        QCOMPARE(DecodePwd(gIniSys().ReadString(QStringLiteral("DBSet"), QStringLiteral("DBPwd"))), QStringLiteral("密码x"));
        QCOMPARE(gIniSys().ReadString(QStringLiteral("DBSet"), QStringLiteral("DBProj")), QStringLiteral("shop_mgr"));
        // Read after OK without any reload by the test, so the dialog itself must have refreshed
        // these values.
        const DBSettingValues& s = DBSetting();
        QCOMPARE(s.DBSource, QStringLiteral("db.example"));
        QCOMPARE(s.DBUser, QStringLiteral("velbo"));
        QCOMPARE(s.DBPwd, QStringLiteral("密码x"));
        QCOMPARE(s.DBProj, QStringLiteral("shop_mgr"));
        // DBType is not changed through any box here; the 1 written to the file at the start has
        // to survive the save.
        QCOMPARE(s.DBType, 1);
        dlg.Unload();
    }

    // A server password with characters code page 936 lacks is kept whole.
    void loginDbKeepsAPasswordBeyondCodePage936()
    {
        testsupport::ProgramFolder folder;
        folder.write(QStringLiteral("SysInfo.ini"), "[DBSet]\r\nDBType=1\r\n");
        gIniSys().SpecifyIni(folder.file(QStringLiteral("SysInfo.ini")), true);
        db::Connection c;
        c.SetKind(db::KindServer);
        ui::ScriptedDialogsScope dialogs;
        frmLoginDB dlg;
        dlg.Init(&c);
        dlg.Show();
        dlg.txtPwd->SetText(QStringLiteral("pässwörd€"));
        dlg.cmdOK->OperatorClick();
        QCOMPARE(dlg.Modal, 1);
        // The password is compared in the file and again in DBSetting(), so a character lost in
        // encoding or in reloading would show up.
        QCOMPARE(DecodePwd(gIniSys().ReadString(QStringLiteral("DBSet"), QStringLiteral("DBPwd"))), QStringLiteral("pässwörd€"));
        QCOMPARE(DBSetting().DBPwd, QStringLiteral("pässwörd€"));
        dlg.Unload();
    }

    // 应用 writes trimmed values as often as it is pressed; Cancel after it keeps them.
    void loginDbApplyThenCancel()
    {
        testsupport::ProgramFolder folder;
        folder.write(QStringLiteral("SysInfo.ini"), "[DBSet]\r\nDBType=1\r\n");
        gIniSys().SpecifyIni(folder.file(QStringLiteral("SysInfo.ini")), true);
        ui::ScriptedDialogsScope dialogs;
        frmLoginDB dlg;
        // The arguments go to server, user, password and database in that order. The password is
        // left empty so that the first press of the button can show what is stored for it.
        dlg.InitEx(QStringLiteral("srv"), QStringLiteral("u"), QString(), QStringLiteral("p_mgr"));
        dlg.Show();
        QCOMPARE(dlg.Caption(), QStringLiteral("数据库连接设置"));
        QCOMPARE(dlg.txtServer->Text(), QStringLiteral("srv"));
        QCOMPARE(dlg.txtDBName->Text(), QStringLiteral("p_mgr"));
        dlg.txtServer->SetText(QStringLiteral(" host1 "));
        dlg.txtUserName->SetText(QStringLiteral(" velbo "));
        dlg.txtDBName->SetText(QStringLiteral(" shop_mgr "));
        dlg.cmdApply->OperatorClick();
        // Unlike OK, this button leaves the dialog open, so the same window can be changed and
        // saved again.
        QVERIFY(dlg.IsShown());
        QCOMPARE(gIniSys().ReadString(QStringLiteral("DBSet"), QStringLiteral("DBSource")), QStringLiteral("host1"));
        QCOMPARE(gIniSys().ReadString(QStringLiteral("DBSet"), QStringLiteral("DBUser")), QStringLiteral("velbo"));
        QCOMPARE(gIniSys().ReadString(QStringLiteral("DBSet"), QStringLiteral("DBPwd")), QString()); // empty stays empty
        QCOMPARE(gIniSys().ReadString(QStringLiteral("DBSet"), QStringLiteral("DBProj")), QStringLiteral("shop_mgr"));
        QCOMPARE(DBSetting().DBSource, QStringLiteral("host1"));
        dlg.txtPwd->SetText(QStringLiteral("pw2"));
        dlg.cmdApply->OperatorClick();
        // The file must hold something other than the typed text, and that must decode back to it.
        const QString stored = gIniSys().ReadString(QStringLiteral("DBSet"), QStringLiteral("DBPwd"));
        QVERIFY(stored != QStringLiteral("pw2"));
        QCOMPARE(DecodePwd(stored), QStringLiteral("pw2"));
        // Typed after the last save, so Cancel drops it and DBSource stays host1.
        dlg.txtServer->SetText(QStringLiteral("other"));
        dlg.cmdCancel->OperatorClick();
        QCOMPARE(dlg.Modal, 2);
        QCOMPARE(gIniSys().ReadString(QStringLiteral("DBSet"), QStringLiteral("DBSource")), QStringLiteral("host1"));
        QVERIFY(dialogs->messages().isEmpty());
    }

    // 测试连接 against the test server: a missing project database is told
    // apart from a server that cannot be reached.
    void loginDbTest()
    {
        // Needs a running server, described by pairs parted by blanks such as "host=h port=5433
        // user=u"; without the variable the test is skipped.
        const QString pg = qEnvironmentVariable("VELBO_TEST_PG");
        if (pg.trimmed().isEmpty())
            QSKIP("VELBO_TEST_PG is not set");
        QString host = QStringLiteral("127.0.0.1"), port, user, password;
        for (const QString& part : pg.split(u' ', Qt::SkipEmptyParts)) {
            // Only the first equals sign parts key from value, so "password=a=b" gives a=b. A
            // value cannot contain a blank, since the text is split there first.
            const QString key = part.section(u'=', 0, 0), value = part.section(u'=', 1);
            if (key == u"host") host = value;
            else if (key == u"port") port = value;
            else if (key == u"user") user = value;
            else if (key == u"password") password = value;
        }
        // Joins the two the way the server box expects them, for instance h:5433, or just h when
        // no port was given.
        const QString source = port.isEmpty() ? host : host + u':' + port;
        testsupport::ProgramFolder folder;
        folder.write(QStringLiteral("SysInfo.ini"), "[DBSet]\r\nDBType=1\r\n");
        gIniSys().SpecifyIni(folder.file(QStringLiteral("SysInfo.ini")), true);
        // Kept to show at the end that testing a connection, successful or not, leaves the file
        // byte for byte as it was.
        const QByteArray before = folder.read(QStringLiteral("SysInfo.ini"));
        ui::ScriptedDialogsScope dialogs;
        frmLoginDB dlg;
        dlg.InitEx(source, user, password, QStringLiteral("no_such_db_here"));
        dlg.Show();
        dlg.cmdTest->OperatorClick();
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("连接服务器成功，但是数据库no_such_db_here并不存在，建议先创建数据库！")});
        // Messages pile up and the whole list is compared, so it is emptied before each further
        // press.
        dialogs->clear();
        // The blanks must be trimmed for the test as well, otherwise this name would not be found
        // on the server.
        dlg.txtDBName->SetText(QStringLiteral(" postgres "));
        dlg.cmdTest->OperatorClick();
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("连接服务器和数据库成功!")});
        dialogs->clear();
        // Port 1 is chosen so that no server answers. Only the start of the message is compared,
        // because the error text after it varies.
        dlg.txtServer->SetText(QStringLiteral("127.0.0.1:1"));
        dlg.cmdTest->OperatorClick();
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages()[0].startsWith(QStringLiteral("连接服务器错误，请确定PostgreSQL数据库服务器是否开启以及网络连接是否正确!错误信息：")));
        QCOMPARE(folder.read(QStringLiteral("SysInfo.ini")), before);
        dlg.Unload();
    }

    void loginDbCancelWritesNothing()
    {
        testsupport::ProgramFolder folder;
        folder.write(QStringLiteral("SysInfo.ini"), "[DBSet]\r\nDBSource=old\r\n");
        gIniSys().SpecifyIni(folder.file(QStringLiteral("SysInfo.ini")), true);
        const QByteArray before = folder.read(QStringLiteral("SysInfo.ini"));
        ui::ScriptedDialogsScope dialogs;
        frmLoginDB dlg;
        dlg.Show();
        dlg.txtServer->SetText(QStringLiteral("other"));
        dlg.cmdCancel->OperatorClick();
        QCOMPARE(dlg.Modal, 2);
        // Cancel unloads the dialog itself, whereas OK leaves it loaded for its opener; hence
        // there is no Unload() here.
        QVERIFY(!dlg.IsLoaded());
        QCOMPARE(folder.read(QStringLiteral("SysInfo.ini")), before);
    }
};

QTEST_MAIN(TstSecurity)
#include "tst_security.moc"

// The second caption set as shipped: the windows and menus of the shell, the
// account-set windows and the rights windows set up in translation mode
// (LanKind, LanMul and LanDebug at 1) record every caption key they ask for
// that the shipped language database lacks; none may be recorded. And no
// shipped text is empty or still Chinese (a title hint such as "576351剪切").
#include "app/Modules.h"
#include "TestSupport.h"
#include "MainWindowSupport.h"
#include "accounts/dialogs/AccountSetFixture.h"
#include "accounts/forms/dlgBackRestore.h"
#include "accounts/forms/dlgDBClear.h"
#include "accounts/forms/dlgLogin.h"
#include "accounts/forms/dlgSysInfo.h"
#include "accounts/forms/dlgWzdFile.h"
#include "core/SysDb.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/panes/TabControl.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "security/forms/dlgAddUser.h"
#include "security/forms/dlgPerm.h"
#include "security/forms/dlgPwd.h"
#include "security/forms/dlgSysLog.h"
#include "security/forms/dlgUserSet.h"
#include "security/forms/frmLoginDB.h"
#include "shell/dlgSysSet.h"
#include "shell/frmAbout.h"
#include "shell/frmDocument.h"
#include "shell/frmMain.h"
#include "shell/frmOption.h"
#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <functional>

using acctest::AccountSet;
using shelltest::LogIn;

namespace {

struct LanSettings {
    LanSettings(double kind, double mul, double debug)
    {
        SysIni().LanKind = kind;
        SysIni().LanMul = mul;
        SysIni().LanDebug = debug;
    }
    ~LanSettings()
    {
        SysIni().LanKind = 0;
        SysIni().LanMul = 0;
        SysIni().LanDebug = 0;
    }
};

int MaxID(db::Connection& c, const QString& table)
{
    auto rs = c.OpenRecordset(QStringLiteral("Select Max(ID) As M From ") + table);
    return rs && !rs->Eof() ? rs->Value(QStringLiteral("M")).toInt() : 0;
}

// The item rows added after the identifier: "set / item = caption".
QStringList RecordedSince(db::Connection& c, int lastID)
{
    QStringList out;
    auto rs = c.OpenRecordset(QStringLiteral("Select L.Code As SetCode, D.Code As ItemCode, D.Caption As Caption "
                                             "From FrmDetail D Left Join FrmList L On L.ID=D.ObjID "
                                             "Where D.ID>? Order By D.ID"),
                              {lastID});
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << rs->Text(QStringLiteral("SetCode")) + QStringLiteral(" / ") + rs->Text(QStringLiteral("ItemCode")) +
                   QStringLiteral(" = ") + rs->Text(QStringLiteral("Caption"));
    return out;
}

// Loads and unloads a window, as it is set up when opened.
void LoadOnce(forms::Form& f)
{
    rt::PassOver([&] { f.Load(); });
    rt::PassOver([&] { f.Unload(); });
}

} // namespace

class TstSecondLanguage : public QObject {
    Q_OBJECT

private slots:
    void shippedTextsAreTranslated()
    {
        testsupport::ProgramFolder prog(true);
        LanSettings lan(1, 1, 0);
        QVERIFY(OpenDbLan());
        db::Connection& c = *gDbLan();
        auto rs = c.OpenRecordset(QStringLiteral("Select L.Code As SetCode, D.Code As ItemCode, D.Title As Title, "
                                                 "D.Name As Name From FrmDetail D Left Join FrmList L On L.ID=D.ObjID"));
        QVERIFY(rs);
        static const QRegularExpression han(QStringLiteral("\\p{Han}"));
        QStringList bad;
        int n = 0;
        for (; !rs->Eof(); rs->MoveNext(), ++n) {
            const QString title = rs->Text(QStringLiteral("Title"));
            // An item without a caption (a column without a heading) keeps none.
            const bool untitled = title.trimmed().isEmpty() && !rs->Text(QStringLiteral("Name")).trimmed().isEmpty();
            if (untitled || title.contains(han) || rs->Text(QStringLiteral("SetCode")).isEmpty())
                bad << rs->Text(QStringLiteral("SetCode")) + QStringLiteral(" / ") + rs->Text(QStringLiteral("ItemCode")) +
                           QStringLiteral(" = ") + title;
        }
        QVERIFY(n > 100);
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(u'\n')));
        CloseSysDbs();
    }

    void everyKeyOfTheWindowsHasAText()
    {
        testsupport::ProgramFolder prog(true);
        QVERIFY(OpenDbSys()); // the workspace's pages and the grids' columns
        AccountSet set;
        LogIn();
        ui::ScriptedDialogsScope dialogs;
        LanSettings lan(1, 1, 1); // record what is missing, then apply
        QVERIFY(OpenDbLan());
        db::Connection& c = *gDbLan();
        const int lastID = MaxID(c, QStringLiteral("FrmDetail"));
        QVERIFY(lastID > 0);

        // The main window with its menus and the workspace on every page.
        frmMain* m = frmMain::instance();
        m->show();
        m->OpenFile();
        frmDocument* doc = m->Workspace();
        QVERIFY(doc);
        for (int t = 0; t < doc->TabMain()->Count(); ++t)
            rt::PassOver([&] { doc->TabMain()->ClickTab(t); });

        // The windows of the shell, of the account sets and of the rights.
        const QList<std::function<forms::Form*()>> windows = {
            [] { return new dlgSysSet; },     [] { return new frmOption; },   [] { return new frmAbout; },
            [] { return new frmLogin; },      [] { return new frmLoginDB; },  [] { return new dlgBackRestore; },
            [] { return new dlgDBClear; },    [] { return new dlgWzdFile; },  [] { return new dlgAddUser; },
            [] { return new dlgPwd; },        [] { return new dlgUserSet; },
        };
        for (const auto& make : windows) {
            std::unique_ptr<forms::Form> f(make());
            LoadOnce(*f);
        }
        LoadOnce(*dlgSysInfo::instance());
        LoadOnce(*dlgSysLog::instance());
        LoadOnce(*dlgPerm::instance());
        dialogs->clear();

        const QStringList missing = RecordedSince(c, lastID);
        for (const QString& line : missing) // the whole list: the failure message is cut short
            qInfo().noquote() << "no text:" << line;
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 keys without a text:\n").arg(missing.size()) +
                                               missing.join(u'\n')));
        frmMain::destroy();
        CloseSysDbs();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallBuiltModules();
    ui::ScriptedDialogsScope dialogs;
    TstSecondLanguage t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_secondlanguage.moc"

// The second caption set as shipped: the windows and menus of the shell, the
// account-set windows, the rights windows and the windows of the modules (the
// bill form of every bill command, its pickers and dialogs, every grid
// layout) set up in translation mode
// (LanKind, LanMul and LanDebug at 1) record every caption key they ask for
// that the shipped language database lacks; none may be recorded. And no
// shipped text is empty or still Chinese (a title hint such as "576351剪切").
#include "app/Modules.h"
#include "bills/forms/dlgOrder.h"
#include "bills/forms/dlgPrice.h"
#include "bills/forms/dlgRelOrder.h"
#include "controls/ControlHost.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridSetup.h"
#include "grids/forms/dlgGridSet.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Shell.h"
#include "records/forms/dlgInput.h"
#include "records/forms/dlgInputDB.h"
#include "reports/forms/frmPreview.h"
#include "trees/forms/dlgTree.h"
#include "TestSupport.h"
#include "MainWindowSupport.h"
#include "accounts/dialogs/AccountSetFixture.h"
#include "accounts/forms/dlgBackRestore.h"
#include "accounts/forms/dlgDBClear.h"
#include "accounts/forms/dlgLogin.h"
#include "accounts/forms/dlgSysInfo.h"
#include "accounts/forms/dlgWzdFile.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "core/System.h"
#include "core/ui/WinPos.h"
#include "platform/commandbars/Toolbar.h"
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

// A calling window of the related-bill picker that takes nothing.
class PickerCaller : public forms::Form, public RelOrderHost {
public:
    PickerCaller() : forms::Form(QStringLiteral("frmCaller")) {}
    bool InsertRelOrderInfo(grid::GridModel&) override { return true; }
    bool InsertMtlByRelOrder(const QString&, long, const QString&, long) override { return true; }
    bool InsertFeeBySQD(const QString&, long) override { return true; }
};

// The bill windows of the menus: definition and command number of every
// command of the system database that opens the bill form.
QList<QPair<long, long>> BillCommands()
{
    QList<QPair<long, long>> out;
    auto rs = gDbSys()->OpenRecordset(QStringLiteral("Select NumArg, MsgID From CmdTable Where Kind=? Order By CmdID"),
                                      {QStringLiteral("dlgOrder")});
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << qMakePair(long(rs->Value(QStringLiteral("NumArg")).toLongLong()),
                         long(rs->Value(QStringLiteral("MsgID")).toLongLong()));
    return out;
}

// Every grid layout shipped, set up and opened in its column settings.
QList<long> GridTypes()
{
    QList<long> out;
    auto rs = gDbSys()->OpenRecordset(QStringLiteral("Select GridType From GridList Order By GridType"));
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << long(rs->Value(QStringLiteral("GridType")).toLongLong());
    return out;
}

// Captions a window writes at run time over the looked-up text, so that a
// shipped text would stand for the wrong thing: the bill form's state labels
// (audited, referenced, what is owed), and the input boxes' title and prompt
// and the related-bill picker's search labels, which the caller or the
// column definitions give. They keep the text they are given.
bool RunTimeCaption(const QString& line)
{
    static const QRegularExpression order(QStringLiteral("^dlgOrder\\d+(_1)? / (lblFlag|lblFlagF|lblSFK) = "));
    static const QStringList others = {QStringLiteral("dlgInput / dlgInput = "), QStringLiteral("dlgInput / lblPrompt = "),
                                       QStringLiteral("dlgInputDB / dlgInputDB = "), QStringLiteral("dlgRelOrder / lblField = ")};
    if (order.match(line).hasMatch())
        return true;
    for (const QString& o : others)
        if (line.startsWith(o))
            return true;
    return false;
}

void FailOnMissing(db::Connection& c, int lastID)
{
    QStringList missing = RecordedSince(c, lastID);
    missing.removeIf(RunTimeCaption);
    for (const QString& line : missing) // the whole list: the failure message is cut short
        qInfo().noquote() << "no text:" << line;
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 keys without a text:\n").arg(missing.size()) +
                                           missing.join(u'\n')));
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

    // The windows the modules open: the bill form of every shipped bill type
    // (its tool bars, panes and line grids), the price dialog, the
    // related-bill picker, every grid layout with its column settings, the
    // group tree, the input boxes and the print preview.
    void everyKeyOfTheModuleWindowsHasAText()
    {
        ui::RecordingShellScope shell;
        testsupport::ProgramFolder prog(true);
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
        InstallGoodsLineServices();
        AccountSet set;
        LogIn();
        SetPosStoreDb(gDbSys()); // after the login the windows keep their places there, as at the start
        ui::ScriptedDialogsScope dialogs;
        LanSettings lan(1, 1, 1);
        QVERIFY(OpenDbLan());
        db::Connection& c = *gDbLan();
        const int lastID = MaxID(c, QStringLiteral("FrmDetail"));

        // Every bill the menus open: its definition and the command's number
        // (the group tree of its department field is kept under that number).
        const QList<QPair<long, long>> bills = BillCommands();
        QVERIFY(bills.size() > 30);
        for (const auto& [defID, msgID] : bills) {
            dlgOrder f;
            f.Init(nullptr, defID);
            f.SetMsgID(msgID);
            LoadOnce(f);
            dlgTree d;
            d.Init(gDbAdo(), nullptr, QStringLiteral("Sys_UGroup"), msgID, 0);
            LoadOnce(d);
        }
        {
            dlgPrice d;
            d.Init(clsMtl());
            LoadOnce(d);
        }
        for (long type : {41L, 71L}) {
            PickerCaller caller;
            dlgRelOrder p;
            p.Init({}, QStringLiteral("甲"), type, type == 41 ? 302 : 301, &caller);
            LoadOnce(p);
        }
        const QList<long> gridTypes = GridTypes();
        QVERIFY(gridTypes.size() > 10);
        for (long type : gridTypes) {
            grid::GridModel g;
            GridInitByType(&g, int(type), true, 0);
            dlgGridSet d;
            d.Init(&g, type, 0, nullptr);
            LoadOnce(d);
        }
        for (int mode : {0, 1, 2, 3}) {
            dlgInput d;
            d.Init(mode);
            LoadOnce(d);
        }
        {
            dlgInputDB d;
            d.Init(QStringLiteral("新建帐套"), QStringLiteral("velbo1"), QString());
            LoadOnce(d);
        }
        {
            frmPreview* p = frmPreview::instance();
            p->Init(0, qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/Report/销售/销售开单.tab"),
                    gDbAdo()->Source(), nullptr, nullptr);
            LoadOnce(*p);
            delete p;
        }
        dialogs->clear();
        FailOnMissing(c, lastID);
        ResetPosStore();
        CurrentSession().Reset();
        CloseSysDbs();
    }
    // In the second language the bill form shows the shipped texts: its
    // title, fixed labels, the header field labels of its bill type, the line
    // grid's headings and its tool-bar buttons.
    void theBillFormShowsTheShippedTexts()
    {
        ui::RecordingShellScope shell;
        testsupport::ProgramFolder prog(true);
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
        InstallGoodsLineServices();
        AccountSet set;
        LogIn();
        SetPosStoreDb(gDbSys());
        ui::ScriptedDialogsScope dialogs;
        LanSettings lan(1, 1, 0);
        QVERIFY(OpenDbLan());
        {
            dlgOrder f;
            f.Init(nullptr, 41);
            f.SetMsgID(1084);
            rt::PassOver([&] { f.Load(); });
            QCOMPARE(f.Caption(), QStringLiteral("Sales Issue"));
            const auto caption = [&](const char* name) {
                forms::Control* c = f.Controls().Find(QString::fromLatin1(name));
                return c ? c->Caption() : QStringLiteral("<none>");
            };
            QCOMPARE(caption("lblCode"), QStringLiteral("Bill No."));
            QCOMPARE(caption("lblframeLineCustomer"), QStringLiteral("Customer*"));
            QCOMPARE(caption("lblframeLineOutCK"), QStringLiteral("Warehouse*"));
            QCOMPARE(caption("chkPrintOrder"), QStringLiteral("Print after OK"));
            QCOMPARE(f.grdPage->TextMatrix(0, f.grdPage->ColIndex(QStringLiteral("Amount"))), QStringLiteral("Quantity"));
            QCOMPARE(f.grdPage->TextMatrix(0, f.grdPage->ColIndex(QStringLiteral("OriginPrice"))),
                     QStringLiteral("Sale Price"));
            QCOMPARE(f.tbrTop[0]->Buttons().Item(QStringLiteral("Save"))->Caption(), QStringLiteral("Save"));
            QCOMPARE(f.tbrTop[0]->Buttons().Item(QStringLiteral("PrintPreview"))->Caption(), QStringLiteral("Print"));
            rt::PassOver([&] { f.Unload(); });
        }
        dialogs->clear();
        ResetPosStore();
        CurrentSession().Reset();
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

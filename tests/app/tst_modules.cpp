// The modules: the order in which they are installed, a command two modules
// claim, the registry's replacements, the run of a module's command behind
// the open-set gate, and what the program's list installs.
#include "TestSupport.h"
#include "app/Modules.h"
#include "core/ErrorLog.h"
#include "core/Module.h"
#include "core/NotBuilt.h"
#include "core/Session.h"
#include "core/ui/ModuleWindows.h"
#include "accounts/OpenSet.h"
#include "platform/ui/Dialogs.h"
#include "shell/CmdRouter.h"
#include <QApplication>
#include <QFile>
#include <QTest>

namespace {

// Writes what it is asked into one shared journal.
class JournalModule : public Module {
public:
    JournalModule(QString name, QStringList& journal, QList<int> ids) : m_name(std::move(name)), m_journal(journal), m_ids(std::move(ids)) {}
    QString Name() const override { return m_name; }
    void Install(Services&) override { m_journal << m_name + QStringLiteral(".Install"); }
    void Commands(CommandTable& table) override
    {
        m_journal << m_name + QStringLiteral(".Commands");
        for (const int id : m_ids)
            table.Add(id, [this, id](const CommandCall&) { m_journal << m_name + QStringLiteral(".run %1").arg(id); });
    }

private:
    QString m_name;
    QStringList& m_journal;
    QList<int> m_ids;
};

QString ReadLog()
{
    QFile f(ErrorLogPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct Uninstalled {
    Uninstalled() { UninstallModules(); }
    ~Uninstalled() { UninstallModules(); }
};

} // namespace

class TstModules : public QObject {
    Q_OBJECT
private slots:
    // Install of every module comes before Commands of any; a command a
    // later module claims again stays with the first, and the refusal names
    // both and reaches the error log, while the other commands go in.
    void orderAndClaimedCommands()
    {
        testsupport::ProgramFolder prog;
        Uninstalled clean;
        QStringList journal;
        JournalModule low(QStringLiteral("low"), journal, {10, 11});
        JournalModule high(QStringLiteral("high"), journal, {11, 12});
        const Result r = InstallModules({&low, &high});
        QCOMPARE(journal, (QStringList{"low.Install", "high.Install", "low.Commands", "high.Commands"}));
        QVERIFY(!r);
        QVERIFY2(r.reason.contains(QLatin1String("11")) && r.reason.contains(QLatin1String("low")) && r.reason.contains(QLatin1String("high")),
                 qPrintable(r.reason));
        QVERIFY(ReadLog().contains(r.reason));
        QCOMPARE(InstalledCommands().Ids(), (QList<int>{10, 11, 12}));
        QCOMPARE(InstalledCommands().Find(11)->module, QStringLiteral("low"));
        QCOMPARE(InstalledModules(), (QStringList{"low", "high"}));
        journal.clear();
        ui::ScriptedDialogsScope dialogs;
        for (const int id : {11, 12})
            QVERIFY(RunModuleCommand(id, QString(), nullptr));
        QCOMPARE(journal, (QStringList{"low.run 11", "high.run 12"}));
        QVERIFY(!RunModuleCommand(13, QString(), nullptr));
    }

    // A service provided again replaces the first; null takes it away and
    // the stand-in answers again.
    void registryReplaces()
    {
        Uninstalled clean;
        struct Mine : GoodsWindowService {};
        Mine first, second;
        QCOMPARE(InstalledServices().Find<GoodsWindowService>(), nullptr);
        GoodsWindowService& standIn = ModuleWindows<GoodsWindowService>();
        InstalledServices().Provide<GoodsWindowService>(&first);
        InstalledServices().Provide<GoodsWindowService>(&second);
        QCOMPARE(&ModuleWindows<GoodsWindowService>(), static_cast<GoodsWindowService*>(&second));
        InstalledServices().Provide<GoodsWindowService>(nullptr);
        QCOMPARE(&ModuleWindows<GoodsWindowService>(), &standIn);
        // Another type under the same registry is a key of its own.
        QCOMPARE(InstalledServices().Find<BillWindowService>(), nullptr);
    }

    // A handler that needs an open set tells the operator instead of running
    // while none is open; the other runs, with the identifier, caption, the
    // session and the owner it was given.
    void openSetGate()
    {
        Uninstalled clean;
        CurrentSession().Reset();
        struct Ran {
            int id;
            QString caption;
            Session* session;
            QWidget* owner;
        };
        QList<Ran> ran;
        const auto keep = [&](const CommandCall& c) { ran.append({c.id, c.caption, &c.session, c.owner}); };
        InstalledCommands().Add(1, keep, CommandTable::NeedsOpenSet, QStringLiteral("m"));
        InstalledCommands().Add(2, keep, CommandTable::Nothing, QStringLiteral("m"));
        ui::ScriptedDialogsScope dialogs;
        QWidget owner;
        QVERIFY(RunModuleCommand(1, QStringLiteral("甲"), &owner));
        QVERIFY(ran.isEmpty());
        QCOMPARE(dialogs->messages(), QStringList{NoOpenSetText()});
        dialogs->clear();
        QVERIFY(RunModuleCommand(2, QStringLiteral("乙"), &owner));
        QCOMPARE(ran.size(), 1);
        QCOMPARE(ran[0].id, 2);
        QCOMPARE(ran[0].caption, QStringLiteral("乙"));
        QCOMPARE(ran[0].session, &CurrentSession());
        QCOMPARE(ran[0].owner, &owner);
        QVERIFY(dialogs->messages().isEmpty());
    }

    // The program's list: each command with the module that serves it, the
    // window services of the modules that build windows, and no claim
    // refused. A second install changes nothing.
    void builtModules()
    {
        testsupport::ProgramFolder prog;
        Uninstalled clean;
        InstallBuiltModules();
        QCOMPARE(InstalledModules(), (QStringList{"core", "grids", "controls", "records", "reports", "trees", "security", "io",
                                                  "designers", "goods", "bills", "browse", "verticals", "accounts", "shell"}));
        const QList<QPair<QString, QList<int>>> commands = {
            {"records", {1043, 1161, 1182, 1189, 1192, 1198, 1199, 1205, 1207, 1208, 1219, 1902}},
            {"goods", {1175}},
            {"reports", {1203, 1204}},
            {"security", {1031, 1073, 1074}},
            {"accounts", {1184, 1186, 1187, 1191, 1193}},
            {"designers", {43100}},
            {"verticals", {44700}},
        };
        int count = 0;
        for (const auto& [module, ids] : commands)
            for (const int id : ids) {
                const CommandTable::Entry* e = InstalledCommands().Find(id);
                QVERIFY2(e && e->module == module, qPrintable(QString::number(id)));
                ++count;
            }
        QCOMPARE(InstalledCommands().Ids().size(), count);
        for (const int id : {1031, 1073, 1074, 1184, 1186, 1187, 1191, 1193, 43100, 44700})
            QCOMPARE(InstalledCommands().Find(id)->need, CommandTable::NeedsOpenSet);
        QVERIFY(InstalledServices().Find<BillWindowService>());
        QVERIFY(InstalledServices().Find<RecordWindowService>());
        QVERIFY(InstalledServices().Find<RightsWindowService>());
        QVERIFY(InstalledServices().Find<SetWindowService>());
        QVERIFY(InstalledServices().Find<OptionsWindowService>());
        QVERIFY(InstalledServices().Find<GoodsWindowService>());
        QVERIFY(InstalledServices().Find<ReportWindowService>());
        QVERIFY(InstalledServices().Find<VerticalWindowService>());
        QCOMPARE(ReadLog(), QString());
        InstallBuiltModules();
        QCOMPARE(InstalledModules().size(), 15);
    }

    // Without the module of a window the stand-in names the window, through
    // the one notice.
    void standInsNameTheirWindow()
    {
        Uninstalled clean;
        ui::ScriptedDialogsScope dialogs;
        OrderWindow* bill = Openers().NewOrder();
        QVERIFY(bill->Init(1, 0, 0, QString()).ok);
        bill->Show(0, nullptr); // gives itself back
        Openers().ShowSysLog(110);
        Openers().ShowBackRestore(0, 0);
        Openers().ShowSysSet(QString());
        QCOMPARE(dialogs->messages(), (QStringList{NotBuiltText(QStringLiteral("单据")), NotBuiltText(QStringLiteral("系统日志")),
                                                   NotBuiltText(QStringLiteral("备份恢复")), NotBuiltText(QStringLiteral("系统选项"))}));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::ScriptedDialogsScope dialogs;
    TstModules t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_modules.moc"

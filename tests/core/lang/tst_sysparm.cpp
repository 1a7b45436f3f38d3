// The system parameters of an account set: the load with its conversions and
// its repair of an empty table, the reads and writes by code, the month days.
#include "TestSupport.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "platform/db/DbFixture.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include <QThread>
#include <atomic>
#include <thread>

namespace {
const char kTable[] = "CREATE TABLE Pub_ParmSet (ParentID INTEGER DEFAULT 0, ID INTEGER DEFAULT 0, Code VARCHAR(50), "
                      "Name VARCHAR(50), OrderNo INTEGER DEFAULT 0, Value TEXT DEFAULT '0', IsSys INTEGER)";
const QString kOld = QStringLiteral("检测到数据库结构过旧，可能需要升级,请联系开发商升级数据库！");
const QString kTemplate = QStringLiteral("系统检测到您的配置文件[tmpvq.sys]不是最新版本！请联系我们升级最新版本！");
const QString kNoTable = QStringLiteral("系统参数表不存在，请联系开发商索取最新版本数据库！");

int rowCount(db::Connection& c, const QString& where = QStringLiteral("1=1"))
{
    return dbtest::Scalar(c, QStringLiteral("Select Count(*) From Pub_ParmSet Where ") + where).toInt();
}
} // namespace

class TstSysParm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void conversions_data();
    void conversions();
    void conversionFailureKeepsValue();
    void firstRowOfACodeWins();
    void emptyTableTakesTheTemplate_data() { dbtest::AddKindRows(); }
    void emptyTableTakesTheTemplate();
    void templateWithoutTableGivesDefaultRows_data() { dbtest::AddKindRows(); }
    void templateWithoutTableGivesDefaultRows();
    void defaultRowsAllOrNone();
    void missingTableIsCreatedForTheKind_data() { dbtest::AddKindRows(); }
    void missingTableIsCreatedForTheKind();
    void missingTableLoadWarns();
    void getAndSetByCode_data() { dbtest::AddKindRows(); }
    void getAndSetByCode();
    void setParmValueDbLeavesCache();
    void twoStationsAddingAtOnce();
    void getTakesARowAddedSinceTheLoad_data() { dbtest::AddKindRows(); }
    void getTakesARowAddedSinceTheLoad();
    void shippedTemplate();
    void daysOfMonth_data();
    void daysOfMonth();

private:
    db::Connection* account(int kind, bool withTable = true);
    // A connection of its own on the template Data/tmpvq.sys of the program folder.
    std::unique_ptr<db::Connection> templateFile();
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<ui::ScriptedDialogsScope> m_dialogs; // answers what a test does not look at
    db::Connection* m_account = nullptr;
    int m_copies = 0;
};

db::Connection* TstSysParm::account(int kind, bool withTable)
{
    if (kind == db::KindServer && !dbtest::TestServer().ok)
        return nullptr;
    m_account = m_scratch.open(kind);
    // The rows of a data-driven function share one database: start afresh.
    if (m_account && m_account->TableExists(QStringLiteral("Pub_ParmSet")))
        m_account->Execute(QStringLiteral("Drop Table Pub_ParmSet"));
    if (m_account && withTable && !m_account->Execute(QString::fromLatin1(kTable)))
        return nullptr;
    return m_account;
}

std::unique_ptr<db::Connection> TstSysParm::templateFile()
{
    auto c = std::make_unique<db::Connection>();
    c->SetKind(db::KindFile);
    c->SetSource(m_folder->file(QStringLiteral("Data/tmpvq.sys")));
    return c->Open() ? std::move(c) : nullptr;
}

void TstSysParm::init()
{
    m_folder = std::make_unique<testsupport::ProgramFolder>();
    m_dialogs = std::make_unique<ui::ScriptedDialogsScope>();
    QDir(m_folder->path()).mkpath(QStringLiteral("Data"));
    db::Connection maker;
    maker.SetKind(db::KindFile);
    QCOMPARE(maker.CreateDatabase(m_folder->file(QStringLiteral("Data/tmpvq.sys")), {}), QString());
    // A template of other tables: one without any table is no template at all
    // (opening it tells the operator and ends the program).
    {
        std::unique_ptr<db::Connection> t = templateFile();
        QVERIFY(t);
        EXEC(*t, QStringLiteral("CREATE TABLE Pub_TypeList (ID INTEGER)"));
    }
    m_account = nullptr;
    m_copies = 0;
    ParmSet() = ParmSetValues();
    SetParmSetDb([this] { return m_account; });
    // The table copy of the account-set layer: the template's rows replace the set's.
    SetParmTableCopy([this](db::Connection* source, const QString& table) {
        ++m_copies;
        db::Connection* from = source;
        if (from != gDbTemp() || !from->TableExists(table) || !m_account)
            return false;
        db::RecordsetPtr rs = from->OpenRecordset(QStringLiteral("Select * From ") + table);
        if (!rs)
            return false;
        m_account->Execute(QStringLiteral("Delete From ") + table);
        for (; !rs->Eof(); rs->MoveNext())
            m_account->Execute(QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, Value) Values (?,?,?,?)"),
                               QVariantList{rs->Value(QStringLiteral("ParentID")), rs->Value(QStringLiteral("ID")),
                                            rs->Value(QStringLiteral("Code")), rs->Value(QStringLiteral("Value"))});
        return true;
    });
}

void TstSysParm::cleanup()
{
    SetParmSetDb({});
    SetParmTableCopy({});
    CloseSysDbs();
    m_dialogs.reset();
    m_folder.reset();
}

void TstSysParm::conversions_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QVariant>("stored"); // invalid: no row
    QTest::addColumn<QString>("loaded");

    QTest::newRow("integer 1.5 rounds up") << "NeedAudit" << QVariant("1.5") << "2";
    QTest::newRow("integer 2.5 to even") << "NeedAudit" << QVariant("2.5") << "2";
    QTest::newRow("integer no row") << "PrintOne" << QVariant() << "0";
    QTest::newRow("Cess keeps decimals") << "Cess" << QVariant("13.5") << "13.5";
    QTest::newRow("number leading part") << "MoneyLen" << QVariant("3abc") << "3";
    QTest::newRow("number rounds to even") << "AmountLen" << QVariant("2.5") << "2";
    QTest::newRow("ZDDays no row") << "ZDDays" << QVariant() << "22";
    QTest::newRow("ZDDays empty text") << "ZDDays" << QVariant("") << "0";
    QTest::newRow("WHDays no row") << "WHDays" << QVariant() << "22";
    QTest::newRow("WHDays value") << "WHDays" << QVariant("25") << "25";
    QTest::newRow("ImgSaveMode always 0") << "ImgSaveMode" << QVariant("1") << "0";
    QTest::newRow("text") << "ServerHTTP" << QVariant("http://files.local/") << "http://files.local/";
    QTest::newRow("text no row") << "StrBarCodeMode" << QVariant() << "";
    QTest::newRow("number as text") << "UseServerShare" << QVariant("1.0") << "1";
    QTest::newRow("number as text no row") << "UseServerShare" << QVariant() << "0";
}

static QString optionText(const QString& code)
{
    const ParmSetValues& p = ParmSet();
    if (code == u"NeedAudit") return QString::number(p.NeedAudit);
    if (code == u"PrintOne") return QString::number(p.PrintOne);
    if (code == u"Cess") return QString::number(p.Cess);
    if (code == u"MoneyLen") return QString::number(p.MoneyLen);
    if (code == u"AmountLen") return QString::number(p.AmountLen);
    if (code == u"ZDDays") return QString::number(p.ZDDays);
    if (code == u"WHDays") return QString::number(p.WHDays);
    if (code == u"ImgSaveMode") return QString::number(p.ImgSaveMode);
    if (code == u"ServerHTTP") return p.ServerHTTP;
    if (code == u"StrBarCodeMode") return p.StrBarCodeMode;
    if (code == u"UseServerShare") return p.UseServerShare;
    return QStringLiteral("?");
}

void TstSysParm::conversions()
{
    QFETCH(QString, code);
    QFETCH(QVariant, stored);
    QFETCH(QString, loaded);
    QVERIFY(account(db::KindFile));
    // One unrelated row keeps the table from counting as empty.
    EXEC(*m_account, QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, Value) Values (1, 1, 'Other', '5')"));
    if (stored.isValid())
        QVERIFY(m_account->Execute(QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, Value) Values (1, 2, ?, ?)"),
                                   QVariantList{code, stored}));
    ui::ScriptedDialogsScope dialogs;
    LoadParmSet();
    QCOMPARE(dialogs->messages(), QStringList());
    QCOMPARE(optionText(code), loaded);
}

void TstSysParm::conversionFailureKeepsValue()
{
    QVERIFY(account(db::KindFile));
    EXEC(*m_account, QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, Value) Values (1, 1, 'NeedAudit', '1')"));
    LoadParmSet();
    QCOMPARE(ParmSet().NeedAudit, 1);
    EXEC(*m_account, QStringLiteral("Update Pub_ParmSet Set Value='' Where Code='NeedAudit'"));
    LoadParmSet();
    QCOMPARE(ParmSet().NeedAudit, 1); // the empty text is no number: the value loaded before stays
    QCOMPARE(ParmSetCache().value(QStringLiteral("NeedAudit")), QString());
}

void TstSysParm::firstRowOfACodeWins()
{
    QVERIFY(account(db::KindFile));
    EXEC(*m_account, QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, Value) Values (0, 7, 'PrintOne', '0')"));
    EXEC(*m_account, QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, Value) Values (1, 3, 'PrintOne', '1')"));
    // Rows under other parents are not loaded.
    EXEC(*m_account, QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, Value) Values (2, 1, 'DelState', '1')"));
    LoadParmSet();
    QCOMPARE(ParmSet().PrintOne, 1);
    QCOMPARE(ParmSet().DelState, 0);
    QVERIFY(!ParmSetCache().contains(QStringLiteral("DelState")));
}

void TstSysParm::emptyTableTakesTheTemplate()
{
    QFETCH(int, kind);
    if (!account(kind))
        QSKIP("no database of this kind");
    {
        std::unique_ptr<db::Connection> temp = templateFile();
        QVERIFY(temp);
        EXEC(*temp, QString::fromLatin1(kTable));
        EXEC(*temp, QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, Value) Values (1, 1, 'NeedAudit', '1')"));
        EXEC(*temp, QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, Value) Values (1, 2, 'MoneyLen', '4')"));
    }
    // Rows under another parent do not count: the set's own rows are replaced.
    EXEC(*m_account, QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, Value) Values (5, 1, 'Mine', '9')"));
    ui::ScriptedDialogsScope dialogs;
    LoadParmSet();
    QCOMPARE(dialogs->messages(), QStringList());
    QCOMPARE(m_copies, 1);
    QVERIFY(gDbTemp() && gDbTemp()->IsOpen()); // opened on demand, and kept
    QCOMPARE(ParmSet().NeedAudit, 1);
    QCOMPARE(ParmSet().MoneyLen, 4.0);
    QCOMPARE(rowCount(*m_account), 2);
}

void TstSysParm::templateWithoutTableGivesDefaultRows()
{
    QFETCH(int, kind);
    if (!account(kind))
        QSKIP("no database of this kind");
    // The template has no Pub_ParmSet.
    ui::ScriptedDialogsScope dialogs;
    LoadParmSet();
    QCOMPARE(dialogs->messages(), QStringList{kTemplate});
    QCOMPARE(rowCount(*m_account, QStringLiteral("ParentID=1")), 9);
    const ParmSetValues& p = ParmSet();
    QCOMPARE(p.NeedAudit, 1);
    QCOMPARE(p.AllowSameMakeOrder, 1);
    QCOMPARE(p.AllowZeroKC, 1);
    QCOMPARE(p.AllowFKCJZ, 1);
    QCOMPARE(p.THAutoCalcDD, 1);
    QCOMPARE(p.GoodsPriceCalcType, 0.0);
    QCOMPARE(p.AmountLen, 2.0);
    QCOMPARE(p.MoneyLen, 2.0);
    QCOMPARE(ParmSetCache().size(), 9);
}

void TstSysParm::defaultRowsAllOrNone()
{
    QVERIFY(account(db::KindFile));
    // The sixth default row is refused: none of the nine may stay.
    EXEC(*m_account, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Pub_ParmSet WHEN NEW.Code = 'GoodsPriceCalcType' "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    QVERIFY_THROWS_EXCEPTION(rt::Error, CreateParmSetTable());
    QCOMPARE(rowCount(*m_account), 0);
    QVERIFY(!m_account->InTransaction());

    // The load keeps trying and gives up with an empty cache.
    ui::ScriptedDialogsScope dialogs;
    ParmSet().NeedAudit = 7;
    LoadParmSet();
    QCOMPARE(dialogs->messages(), (QStringList{kTemplate, kTemplate}));
    QVERIFY(ParmSetCache().isEmpty());
    QCOMPARE(ParmSet().NeedAudit, 7);
    QCOMPARE(rowCount(*m_account), 0);
}

void TstSysParm::missingTableIsCreatedForTheKind()
{
    QFETCH(int, kind);
    if (!account(kind, false))
        QSKIP("no database of this kind");
    ui::ScriptedDialogsScope dialogs;
    CreateParmSetTable();
    QCOMPARE(dialogs->messages(), QStringList{kNoTable});
    QCOMPARE(dialogs->shown().value(0).style, int(ui::vbOKOnly));
    QVERIFY(m_account->TableExists(QStringLiteral("Pub_ParmSet")));
    QCOMPARE(rowCount(*m_account), 0);
    // Value holds text, ParentID defaults to 0 (so the row is loaded).
    SetParmValue(QStringLiteral("ServerHTTP"), QStringLiteral("http://pics/"));
    QCOMPARE(dbtest::Scalar(*m_account, QStringLiteral("Select ParentID From Pub_ParmSet Where Code='ServerHTTP'")).toInt(), 0);
    LoadParmSet();
    QCOMPARE(ParmSet().ServerHTTP, QStringLiteral("http://pics/"));
}

void TstSysParm::missingTableLoadWarns()
{
    QVERIFY(account(db::KindFile, false));
    ParmSet().MoneyLen = 3;
    ui::ScriptedDialogsScope dialogs;
    LoadParmSet();
    QCOMPARE(dialogs->messages(), QStringList{kOld});
    QCOMPARE(dialogs->shown().value(0).style, int(ui::vbExclamation));
    QVERIFY(ParmSetCache().isEmpty());
    QCOMPARE(ParmSet().MoneyLen, 3.0);
    // Without an account set at all, the same.
    m_account = nullptr;
    LoadParmSet();
    QCOMPARE(dialogs->messages().size(), 2);
}

void TstSysParm::getAndSetByCode()
{
    QFETCH(int, kind);
    if (!account(kind))
        QSKIP("no database of this kind");
    EXEC(*m_account, QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, Value) Values (1, 1, 'NeedAudit', '1')"));
    LoadParmSet();
    QCOMPARE(GetParmValue(QStringLiteral("SysLock"), QStringLiteral("0")), QStringLiteral("0"));
    QCOMPARE(rowCount(*m_account, QStringLiteral("Code='SysLock' And Value='0'")), 1);
    // The second read comes from the cache: the table is not asked again.
    EXEC(*m_account, QStringLiteral("Delete From Pub_ParmSet Where Code='SysLock'"));
    QCOMPARE(GetParmValue(QStringLiteral("SysLock"), QStringLiteral("1")), QStringLiteral("0"));
    QCOMPARE(rowCount(*m_account, QStringLiteral("Code='SysLock'")), 0);

    // A write changes the first row of the code, or adds one; the cache follows.
    SetParmValue(QStringLiteral("NeedAudit"), QStringLiteral("0"));
    QCOMPARE(rowCount(*m_account, QStringLiteral("Code='NeedAudit'")), 1);
    QCOMPARE(dbtest::Scalar(*m_account, QStringLiteral("Select Value From Pub_ParmSet Where Code='NeedAudit'")).toString(),
             QStringLiteral("0"));
    QCOMPARE(GetParmValue(QStringLiteral("NeedAudit"), QStringLiteral("9")), QStringLiteral("0"));
    QCOMPARE(ParmSet().NeedAudit, 1); // the option values change at the next load
    // Codes and values go in bound: quotes are data.
    const QString code = QStringLiteral("Pub_Cus'fieldlist");
    const QString value = QStringLiteral("Code|Name|O'Neil");
    SetParmValue(code, value);
    QCOMPARE(rowCount(*m_account, QStringLiteral("Code=") + db::Connection::Quote(code)), 1);
    LoadParmSet();
    QCOMPARE(ParmSetCache().value(code), value);
    QCOMPARE(ParmSet().NeedAudit, 0);

    // Without the database the cache still takes the value.
    m_account = nullptr;
    SetParmValue(QStringLiteral("UseGroup"), QStringLiteral("1"));
    QCOMPARE(GetParmValue(QStringLiteral("UseGroup"), QStringLiteral("0")), QStringLiteral("1"));
}

void TstSysParm::setParmValueDbLeavesCache()
{
    QVERIFY(account(db::KindFile));
    EXEC(*m_account, QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, Value) Values (1, 1, 'NeedAudit', '1')"));
    LoadParmSet();
    std::unique_ptr<db::Connection> other = m_scratch.make(db::KindFile);
    EXEC(*other, QString::fromLatin1(kTable));
    SetParmValueDb(other.get(), QStringLiteral("SoftVerDB"), QStringLiteral("12"));
    SetParmValueDb(other.get(), QStringLiteral("SoftVerDB"), QStringLiteral("13"));
    QCOMPARE(dbtest::Scalar(*other, QStringLiteral("Select Value From Pub_ParmSet Where Code='SoftVerDB'")).toString(),
             QStringLiteral("13"));
    QCOMPARE(dbtest::Scalar(*other, QStringLiteral("Select Count(*) From Pub_ParmSet")).toInt(), 1);
    QVERIFY(!ParmSetCache().contains(QStringLiteral("SoftVerDB")));
    SetParmValueDb(nullptr, QStringLiteral("SoftVerDB"), QStringLiteral("1")); // nothing to write to: no harm
}

// Two PCs on one server set adding parameters at the same moment: while the
// first one's new row is not yet committed, the second waits for it, so new
// rows never share an identifier and one code never gets two rows.
void TstSysParm::twoStationsAddingAtOnce()
{
    const dbtest::Server s = dbtest::TestServer();
    if (!s.ok)
        QSKIP("VELBO_TEST_PG is not set");
    QVERIFY(account(db::KindServer));
    EXEC(*m_account, QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, Value) Values (1, 4, 'NeedAudit', '1')"));
    const QString dbName = m_account->DBName();
    // The other PC writes in a thread of its own while this one's transaction is open.
    auto otherPC = [&](const QString& code, const QString& value, std::atomic<int>& state) {
        return std::thread([&, code, value] {
            db::Connection b;
            dbtest::SetServer(b, s, dbName);
            if (!b.Open()) {
                state = -2;
                return;
            }
            SetParmValueDb(&b, code, value);
            state = 1;
        });
    };
    const struct { const char* mine; const char* theirs; } cases[] = {{"SoftVerDB", "ZDDays"}, {"SysLock", "SysLock"}};
    for (const auto& c : cases) {
        const QString mine = QString::fromLatin1(c.mine), theirs = QString::fromLatin1(c.theirs);
        QVERIFY(m_account->BeginTrans());
        SetParmValueDb(m_account, mine, QStringLiteral("mine"));
        std::atomic<int> state{0};
        std::thread other = otherPC(theirs, QStringLiteral("theirs"), state);
        QThread::msleep(400);
        const int whileOpen = state.load();
        QVERIFY(m_account->CommitTrans());
        other.join();
        QCOMPARE(whileOpen, 0); // it waited for this PC's row
        QCOMPARE(state.load(), 1);
        QCOMPARE(rowCount(*m_account, QStringLiteral("Code=") + db::Connection::Quote(theirs)), 1);
    }
    QCOMPARE(rowCount(*m_account), 4);
    QCOMPARE(dbtest::Scalar(*m_account, QStringLiteral("Select Count(Distinct ID) From Pub_ParmSet")).toInt(), 4);
    QCOMPARE(dbtest::Scalar(*m_account, QStringLiteral("Select Value From Pub_ParmSet Where Code='SysLock'")).toString(),
             QStringLiteral("theirs"));
    QCOMPARE(dbtest::Scalar(*m_account, QStringLiteral("Select Max(ID) From Pub_ParmSet")).toInt(), 7);
}

// Another PC added the code after this one loaded the set (it locked the
// system): the first read here takes that row, it never writes the default
// over it.
void TstSysParm::getTakesARowAddedSinceTheLoad()
{
    QFETCH(int, kind);
    if (!account(kind))
        QSKIP("no database of this kind");
    EXEC(*m_account, QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, Value) Values (1, 1, 'NeedAudit', '1')"));
    LoadParmSet();
    EXEC(*m_account, QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, Value) Values (1, 2, 'SysLock', '1')"));
    QCOMPARE(GetParmValue(QStringLiteral("SysLock"), QStringLiteral("0")), QStringLiteral("1"));
    QCOMPARE(dbtest::Scalar(*m_account, QStringLiteral("Select Value From Pub_ParmSet Where Code='SysLock'")).toString(),
             QStringLiteral("1"));
    QCOMPARE(rowCount(*m_account, QStringLiteral("Code='SysLock'")), 1);
    // Now cached: the table is not asked again.
    EXEC(*m_account, QStringLiteral("Update Pub_ParmSet Set Value='0' Where Code='SysLock'"));
    QCOMPARE(GetParmValue(QStringLiteral("SysLock"), QStringLiteral("0")), QStringLiteral("1"));
    // A code with no row at all still gets its default stored once.
    QCOMPARE(GetParmValue(QStringLiteral("fieldcrypt4"), QString()), QString());
    QCOMPARE(rowCount(*m_account, QStringLiteral("Code='fieldcrypt4'")), 1);
}

void TstSysParm::shippedTemplate()
{
    // A set made from the shipped template loads every option with its default.
    db::Connection c;
    c.SetKind(db::KindFile);
    const QString file = m_folder->file(QStringLiteral("set.sys"));
    QCOMPARE(c.CreateDatabase(file, qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq")), QString());
    c.SetSource(file);
    QVERIFY(c.Open());
    m_account = &c;
    ParmSet().ZDDays = 5;
    ui::ScriptedDialogsScope dialogs;
    LoadParmSet();
    m_account = nullptr;
    QCOMPARE(dialogs->messages(), QStringList());
    const ParmSetValues& p = ParmSet();
    QCOMPARE(p.NeedAudit, 1);
    QCOMPARE(p.AllowZeroKC, 1);
    QCOMPARE(p.MoneyLen, 2.0);
    QCOMPARE(p.ZDDays, 22.0);
    QCOMPARE(p.WHDays, 22.0);
    QCOMPARE(p.StrBarCodeMode, QString());
    QCOMPARE(p.UseServerShare, QStringLiteral("0"));
    QCOMPARE(ParmSetCache().size(), 54); // with the field lists of the record input form, the set lock and the daily calculations
    QVERIFY(ParmSetCache().contains(QStringLiteral("ServerHTTP")));
}

void TstSysParm::daysOfMonth_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");
    QTest::newRow("leap February") << 2024 << 2 << 29;
    QTest::newRow("February") << 2023 << 2 << 28;
    QTest::newRow("century February") << 1900 << 2 << 28;
    QTest::newRow("400-year February") << 2000 << 2 << 29;
    QTest::newRow("December") << 2023 << 12 << 31;
    QTest::newRow("April") << 2023 << 4 << 30;
    QTest::newRow("month 0 is the December before") << 2023 << 0 << 31;
    QTest::newRow("month 13 is the January after") << 2023 << 13 << 31;
    QTest::newRow("month 14 is the February after") << 2023 << 14 << 29;
    QTest::newRow("month -10 is February of the year before") << 2025 << -10 << 29;
}

void TstSysParm::daysOfMonth()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, days);
    QCOMPARE(GetDaysOfMonth(year, month), days);
}

QTEST_GUILESS_MAIN(TstSysParm)
#include "tst_sysparm.moc"

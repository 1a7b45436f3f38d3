// The roll-ups after saves and deletes of detail records, on account sets of
// both kinds: which table names choose a case, the member card totals, each
// contract, project and seal case after a save and after the detail rows
// were deleted (no controls, no record, as the browse form calls), a refused
// statement that is logged while the case and the caller's transaction go
// on, and the record input form's roll-ups as the module installs them.
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Shell.h"
#include "records/InputContext.h"
#include "records/InputSave.h"
#include "verticals/Rollups.h"
#include "../platform/db/DbFixture.h"
#include "../TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

namespace {

// True just for the server kind when no test server is configured, so rows of the file kind run on
// a machine without one.
bool noServer(int kind) { return kind == db::KindServer && !dbtest::TestServer().ok; }

// The rows of each statement (separated by "\n"), cells joined by "|", rows
// by ";", statements by " / "; numbers in their general text, dates as
// yyyy-MM-dd, a Null as empty.
QString rowsText(db::Connection& c, const QString& queries)
{
    // One entry per statement goes in here, even for a statement without rows, so the positions
    // between the " / " marks stay fixed. No rows and a single Null cell both come out as empty
    // text, so an expected empty part cannot tell the two apart.
    QStringList parts;
    for (const QString& sql : queries.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList out;
        db::RecordsetPtr rs = c.OpenRecordset(sql);
        // A refused query ends the whole call, and the text gathered so far is replaced by the
        // error. The comparison in the test then fails and shows the database's message instead of
        // a missing row.
        if (!rs)
            return QStringLiteral("<error: %1>").arg(c.LastError());
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const QVariant v = rs->Value(i);
                if (v.isNull())
                    cells << QString();
                else if (v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate)
                    cells << v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
                else if (rt::IsNumeric(v))
                    cells << rt::NumText(rt::Val(rt::CStr(v)));
                else
                    cells << v.toString();
            }
            out << cells.join(QLatin1Char('|'));
        }
        parts << out.join(QLatin1Char(';'));
    }
    return parts.join(QStringLiteral(" / "));
}

// qFail records the failure but does not leave the test function. The returned bool is what stops
// the test, so callers wrap the call in QVERIFY or return on false.
bool exec(db::Connection& c, const QString& sql)
{
    if (c.Execute(sql))
        return true;
    QTest::qFail(qPrintable(c.LastError() + QStringLiteral(" in ") + sql), __FILE__, __LINE__);
    return false;
}

// Statements are split at line breaks, so one statement must not contain a line break itself.
// Empty pieces are skipped: a trailing "\n" does no harm, and an empty string runs nothing and
// returns true, which contractCases uses for rows that delete nothing.
bool execAll(db::Connection& c, const QString& statements)
{
    for (const QString& sql : statements.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!exec(c, sql))
            return false;
    return true;
}

// Gives empty text when the log cannot be opened, for example because nothing has been logged yet.
// A size taken from it is then 0, which still works as a starting point for reading what was added
// later.
QString logText()
{
    QFile f(ErrorLogPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The input controls of a saved record: "Field=text;..." as text boxes.
struct Controls {
    // Declared before items, so it is destroyed after them. The items keep a pointer to the form
    // and to boxes created on it.
    forms::Form form{QStringLiteral("dlgInputEx")};
    ControlItems items;

    explicit Controls(const QString& fields)
    {
        items.SetForm(&form);
        // A field listed with nothing after "=" gets a box with empty text, while a field left out
        // gets no box at all. sealUse depends on the difference: "YZCode=" names no seal, whereas
        // a missing JCDate stands for a layout without that control.
        for (const QString& p : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString field = p.section(QLatin1Char('='), 0, 0);
            // The control is named "c" plus the field, and the bare field name is registered
            // beside it as the third argument of Add.
            auto* box = form.Create<forms::TextBox>(QStringLiteral("c") + field);
            items.Add(box, QStringLiteral("c") + field, field);
            box->SetText(p.section(QLatin1Char('='), 1));
        }
    }
};

// Tables that set() empties before it hands out a connection. A table that a new test fills must
// be added here, or its rows stay for the tests that follow on the same set. HT_SKB and HT_FKB are
// passed as table names in contractLabels but are not emptied here.
const char* kTables[] = {"Member",  "Mem_Pay", "JXC_IOCK", "Hotel_SFB", "HTB",    "HT_XMB",     "HT_YJS",
                         "HT_SFJH", "HT_SFB",  "HT_COST",  "HT_PRODUCT", "HT_CLGY", "HT_JSGL",   "HT_CBF",
                         "HT_YZB",  "HT_FJ_YZSP", "HT_FPGL"};

// Contract 1 with a total price of 10000, no approved amount, the status 已结算 and project 7. The
// text ends with a line break so that more statements can be appended directly; without it the
// next Insert would run into this one.
const QString kContract = QStringLiteral(
    "Insert Into HTB (ID, Code, Name, TotalPrice, AuthMoney, GCJSQK, XMID) Values (1, 'HT1', '合同一', 10000, 0, "
    "'已结算', 7)\n");

} // namespace

// The tests share one pattern. A _data function writes its rows through addKinds, so that each
// case runs on a file set and on a server set. The test function skips a missing server, takes an
// emptied set from set(), inserts its rows, calls the roll-up and compares what rowsText reads
// back. Connections and databases last for the whole run, so a test that changes the structure of
// a table must restore it before it ends.
class TstRollups : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Names of the databases created on the server, which cleanupTestCase drops. File sets need no
    // entry because they lie in m_dir, which QTemporaryDir removes.
    QStringList m_created;
    // The open set of each kind, keyed by kind. This map owns the connections; set() hands out
    // plain pointers that are valid until cleanupTestCase clears it.
    QMap<int, std::shared_ptr<db::Connection>> m_sets;
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<testsupport::ProgramFolder> m_program;

    // The set of the kind, made from the shipped template once; the tables
    // of the roll-ups emptied.
    db::Connection* set(int kind)
    {
        // Building a set from the template is done once per kind, and later calls just empty the
        // tables. Changes to the structure therefore carry over from test to test, while rows in
        // the listed tables do not.
        if (!m_sets.contains(kind)) {
            auto c = std::make_shared<db::Connection>();
            // A random hexadecimal suffix keeps runs that share one server from meeting each
            // other's databases.
            const QString name = QStringLiteral("vbt_roll%1").arg(QRandomGenerator::global()->generate(), 0, 16);
            // The template folder is found through the environment variable VELBO_SOURCE_DIR. If
            // it is not set, the path shrinks to /data/tmpvq.
            const QString source = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq");
            QString why;
            if (kind == db::KindFile) {
                c->SetKind(db::KindFile);
                const QString file = m_dir.filePath(name + QStringLiteral(".sys"));
                why = c->CreateDatabase(file, source);
                c->SetSource(file);
            } else {
                dbtest::SetServer(*c, dbtest::TestServer());
                why = c->CreateDatabase(name, source);
                c->SetDBName(name);
                // Noted before the result in why is looked at, so a database that was created only
                // in part is also on the list to be dropped.
                m_created << name;
            }
            // CreateDatabase reports through its text: empty means success, anything else is the
            // reason, which becomes the failure message.
            if (!why.isEmpty()) {
                QTest::qFail(qPrintable(why), __FILE__, __LINE__);
                return nullptr;
            }
            if (!c->Open()) {
                QTest::qFail(qPrintable(c->LastError()), __FILE__, __LINE__);
                return nullptr;
            }
            // Stored only once the connection is open. After a failure the next call starts again
            // with a new name instead of returning a broken set.
            m_sets[kind] = c;
        }
        db::Connection* c = m_sets[kind].get();
        for (const char* t : kTables)
            if (!exec(*c, QStringLiteral("Delete From ") + QString::fromLatin1(t)))
                return nullptr;
        // Member 1 starts with 7 in all four totals, a value that no expected result contains as a
        // total. A total that reads 0 afterwards was therefore written by the roll-up, and four
        // times 7 means it wrote nothing. Member 2 is there to own rows that must not count for
        // member 1.
        if (!exec(*c, QStringLiteral("Insert Into Member (ID, Code, Name, TotalJE, TotalJF, TotalXF, TotalXFCZK) "
                                     "Values (1, 'HY001', '王五', 7, 7, 7, 7)")) ||
            !exec(*c, QStringLiteral("Insert Into Member (ID, Code, Name) Values (2, 'HY002', '赵六')")))
            return nullptr;
        return c;
    }

    // Adds one row per kind, prefixed with the name of the kind. The kind is streamed first, so a
    // _data function must declare its "kind" column first, and the callback then fills the
    // remaining columns in their declared order. The callback runs before this returns, so callers
    // can safely capture loop variables by reference.
    static void addKinds(const char* name, const std::function<void(QTestData&)>& values)
    {
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            QTestData& row = QTest::newRow(qPrintable(dbtest::KindName(kind) + QStringLiteral(": ") +
                                                      QString::fromUtf8(name)));
            // Rows for the server are added even when no server is configured; the test functions
            // then skip them, which keeps them visible in the report.
            row << kind;
            values(row);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_program = std::make_unique<testsupport::ProgramFolder>();
        LoginUser().UserName = QStringLiteral("Admin");
    }
    void cleanupTestCase()
    {
        // The connections are released before the databases are dropped, because a server such as
        // PostgreSQL refuses to drop a database that is still in use.
        m_sets.clear();
        if (dbtest::TestServer().ok) {
            // A separate connection does the dropping, since those to the sets are gone by now. No
            // database name is set on it.
            db::Connection admin;
            dbtest::SetServer(admin, dbtest::TestServer());
            for (const QString& n : m_created)
                admin.DropDatabase(n);
        }
        // Released in the reverse order of their creation in initTestCase.
        m_program.reset();
        m_shell.reset();
    }

    // The table name chooses the member totals in any letter case, but
    // untrimmed; a name no case knows writes nothing.
    void labelSelection_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("expected");
        // The test inserts a single top-up of 500 with no points, bills or receipts, so a roll-up
        // that runs leaves 500 in TotalJE and 0 in the other three. The other text is the starting
        // state from set().
        const QString written = QStringLiteral("500|0|0|0");
        const QString untouched = QStringLiteral("7|7|7|7");
        struct Row {
            const char* name;
            const char* table;
            // The value UpdateRelTableInfo must return: whether a case took the table name. The
            // flag after it says whether the member's totals change.
            bool taken;
            bool writes;
        };
        for (const Row& r : {Row{"lower", "jxc_iock", true, true}, Row{"mixed", "Jxc_Iock", true, true},
                             Row{"upper", "JXC_IOCK", true, true}, Row{"top-ups", "mem_pay", true, true},
                             Row{"check-out receipts", "Hotel_SFB", true, true},
                             Row{"leading blank", " JXC_IOCK", false, false},
                             Row{"trailing blank", "JXC_IOCK ", false, false},
                             Row{"other table", "Member", false, false}, Row{"empty", "", false, false}})
            addKinds(r.name, [&](QTestData& row) {
                row << QString::fromUtf8(r.table) << r.taken << (r.writes ? written : untouched);
            });
    }
    void labelSelection()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(bool, taken);
        QFETCH(QString, expected);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        // The row is the same whatever table name is tested, because the name only selects the
        // case; the case itself reads all its source tables.
        QVERIFY(execAll(*c, QStringLiteral("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 1, 500, 0)")));
        QCOMPARE(UpdateRelTableInfo(*c, nullptr, table, 1, 0), taken);
        QCOMPARE(rowsText(*c, QStringLiteral("Select TotalJE, TotalJF, TotalXF, TotalXFCZK From Member Where ID=1")),
                 expected);
    }

    // Every label of the contract cases is taken.
    void contractLabels_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        // Two names are in lower case to cover the letter case here as well. HT_SKB and HT_FKB are
        // tested nowhere else in this class.
        for (const char* t : {"HT_XMB", "ht_fj_yzsp", "HTB", "HT_YJS", "HT_SFJH", "HT_COST", "HT_PRODUCT", "HT_FPGL",
                              "HT_SFB", "HT_SKB", "HT_FKB", "HT_CLGY", "HT_JSGL", "HT_CBF"})
            addKinds(t, [&](QTestData& row) { row << QString::fromUtf8(t); });
    }
    void contractLabels()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(execAll(*c, kContract));
        // Checks just the return value, with contract 1 as owner and no saved record. What the
        // cases write is checked in contractCases.
        QVERIFY(UpdateRelTableInfo(*c, nullptr, table, 1, 0));
    }

    // The member's totals: TotalJE, TotalJF, TotalXF, TotalXFCZK after the
    // rows of member 1 (and of member 2, which do not count).
    void memberTotals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("expected");
        // InOutType -1 is a sale and 1 a return, which is subtracted. The SKMode 储值卡扣除 marks an
        // amount paid from the member's card, and such an amount also lowers the balance in
        // TotalJE.
        const QString bill = QStringLiteral(
            "Insert Into JXC_IOCK (ID, Code, ObjID, OrderType, InOutType, TotalPrice, SKMode, TotalJF) Values ");
        const QString topUp = QStringLiteral("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values ");
        const QString receipt =
            QStringLiteral("Insert Into Hotel_SFB (ID, CustomerCode, TotalPrice, SKMode) Values ");
        // Top-up 500, a bill of 120 paid by card and a check-out of 80 in cash. The balance is 500
        // - 120 = 380, spending is 120 + 80 = 200, and 120 of it came from the card. The text ends
        // with a line break so that the return rows can append a second bill.
        const QString usual = topUp + QStringLiteral("(1, 1, 500, 0)\n") + bill +
                              QStringLiteral("(1, 'B1', 1, 41, -1, 120, '储值卡扣除', 0)\n") + receipt +
                              QStringLiteral("(1, 'HY001', 80, '现金')\n");
        struct Row {
            const char* name;
            QString rows;
            const char* expected;
        };
        // A card return of 50 gives 380 + 50 = 430 for the balance, 200 - 50 = 150 spent and 120 -
        // 50 = 70 by card. A cash return lowers only the spending, to 150. A card check-out of 60
        // without a top-up leaves -60, so the balance is not cut off at 0. With 100 points from a
        // top-up, a bill with 30 points gives 130 for type 46, 70 for type 47 and 100 for type 41.
        const QList<Row> rows = {
            {"nothing", QString(), "0|0|0|0"},
            {"top-up, card bill, cash check-out", usual, "380|0|200|120"},
            {"card return", usual + bill + QStringLiteral("(2, 'B2', 1, 41, 1, 50, '储值卡扣除', 0)"), "430|0|150|70"},
            {"cash return", usual + bill + QStringLiteral("(2, 'B2', 1, 41, 1, 50, '现金', 0)"), "380|0|150|120"},
            {"card check-out", receipt + QStringLiteral("(1, 'HY001', 60, '储值卡扣除')"), "-60|0|60|60"},
            {"points of type 46 credited", topUp + QStringLiteral("(1, 1, 0, 100)\n") + bill +
                                               QStringLiteral("(1, 'B1', 1, 46, -1, 0, '现金', 30)"),
             "0|130|0|0"},
            {"points of type 47 redeemed", topUp + QStringLiteral("(1, 1, 0, 100)\n") + bill +
                                               QStringLiteral("(1, 'B1', 1, 47, -1, 0, '现金', 30)"),
             "0|70|0|0"},
            {"points of type 41 not counted", topUp + QStringLiteral("(1, 1, 0, 100)\n") + bill +
                                                  QStringLiteral("(1, 'B1', 1, 41, -1, 0, '现金', 30)"),
             "0|100|0|0"},
            {"another member's rows", topUp + QStringLiteral("(1, 2, 900, 90)\n") + bill +
                                          QStringLiteral("(1, 'B1', 2, 46, -1, 300, '储值卡扣除', 30)\n") + receipt +
                                          QStringLiteral("(1, 'HY002', 40, '储值卡扣除')"),
             "0|0|0|0"},
        };
        for (const Row& r : rows)
            addKinds(r.name, [&](QTestData& row) { row << r.rows << QString::fromUtf8(r.expected); });
    }
    void memberTotals()
    {
        QFETCH(int, kind);
        QFETCH(QString, rows);
        QFETCH(QString, expected);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(execAll(*c, rows));
        // The one table name serves rows from three source tables, because the case recalculates
        // all four totals from bills, top-ups and receipts together.
        QVERIFY(UpdateRelTableInfo(*c, nullptr, QStringLiteral("JXC_IOCK"), 1, 0));
        QCOMPARE(rowsText(*c, QStringLiteral("Select TotalJE, TotalJF, TotalXF, TotalXFCZK From Member Where ID=1")),
                 expected);
        // A member that is not there: nothing written, nothing refused.
        QVERIFY(UpdateRelTableInfo(*c, nullptr, QStringLiteral("JXC_IOCK"), 99, 0));
    }

    // Top-up rows deleted in the member browse: the totals without them.
    void memberTopUpDeleted()
    {
        // Both kinds run inside one test function instead of as data rows. A missing server is
        // therefore passed over without a skip message, and a failed check on the file set ends
        // the test before the server's turn.
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            if (noServer(kind))
                continue;
            db::Connection* c = set(kind);
            QVERIFY(c);
            QVERIFY(execAll(*c, QStringLiteral("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 1, 500, 50)\n"
                                               "Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (2, 1, 300, 20)")));
            // Both top-ups count: 500 + 300 = 800 and 50 + 20 = 70. The saved record's ID 2 does
            // not limit the sum to that row.
            QVERIFY(UpdateRelTableInfo(*c, nullptr, QStringLiteral("Mem_Pay"), 1, 2));
            QCOMPARE(rowsText(*c, QStringLiteral("Select TotalJE, TotalJF From Member Where ID=1")),
                     QStringLiteral("800|70"));
            QVERIFY(exec(*c, QStringLiteral("Delete From Mem_Pay Where ID=2")));
            // The member still holds 800 and 70 at this point. Reaching 500 and 50 shows that the
            // totals are summed afresh from the rows that remain, since the call does not say
            // which row went.
            QVERIFY(UpdateRelTableInfo(*c, nullptr, QStringLiteral("mem_pay"), 1, 0));
            QCOMPARE(rowsText(*c, QStringLiteral("Select TotalJE, TotalJF From Member Where ID=1")),
                     QStringLiteral("500|50"));
        }
    }

    // Each contract case after a save (the saved record's ID) and after its
    // detail rows were deleted (no record, as the browse form calls): the
    // rows set up, the rows deleted before the call, the call and the
    // fields read back.
    void contractCases_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("objID");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        const QString yjs = QStringLiteral("Insert Into HT_YJS (ID, ObjID, JSMoney, JSDate, GCJSQK) Values ");
        // Two settlements, 3000 + 2000 = 5000 in total. The later one by date carries 已结算.
        const QString settled = yjs + QStringLiteral("(1, 1, 3000, '2026-03-01', '部分结算')\n") + yjs +
                                QStringLiteral("(2, 1, 2000, '2026-04-01', '已结算')\n");
        // Reads the settled amount, the open amount and the settlement status, in that order.
        const QString amounts = QStringLiteral("Select SumJSMoney, SumWJSMoney, GCJSQK From HTB Where ID=1");
        // A plan item is matched to its receipts by contract and by name: Name here against
        // SFKName in HT_SFB. When item 进度款一 is saved with 800, receipt 1 changes to 800, while
        // receipt 2 (another item) and receipt 3 (another contract) keep 500.
        const QString plan = QStringLiteral("Insert Into HT_SFJH (ID, HTID, Name, YSMoney) Values ");
        const QString sfb = QStringLiteral("Insert Into HT_SFB (ID, ObjID, SFKName, YSMoney, SSMoney, SSDate, GCJSState) Values ");
        // Two plan items, of 1000 and 700. Receipts of 300 and 200 against the first give 500
        // received and 500 outstanding; the second has no receipts and must read 0 and 700, not
        // Null.
        const QString plans = plan + QStringLiteral("(5, 1, '进度款一', 1000)\n") + plan +
                              QStringLiteral("(6, 1, '进度款二', 700)\n");
        // Two statements, so the expected text has two parts. The part after " / " is the
        // contract's receipt state, which is empty once the last receipt is gone.
        const QString planRows = QStringLiteral("Select ID, YiShouMoney, WSFMoney From HT_SFJH Order By ID\n"
                                                "Select GCJSState From HTB Where ID=1");
        // In the test the older issue has the higher ID: row 1 is from February, row 2 from
        // January. The expected 钢筋 of row 1 shows that the date decides which is latest, not the
        // ID. The total takes both, 300 + 100 = 400.
        const QString clgy = QStringLiteral("Insert Into HT_CLGY (ID, ObjID, CLDate, CLGY, SumP) Values ");
        // As with the material issues, the newer date sits on the lower ID, so the values of row 1
        // must win although the call names row 2 as the saved record.
        const QString jsgl = QStringLiteral("Insert Into HT_JSGL (ID, ObjID, BookinDate, CusVal1, CusVal2) Values ");
        // Two rows of 100, 50, Null and 20, Null, 30 give the column sums 120, 50 and 30, and 200
        // for SumCost.
        const QString cbf = QStringLiteral("Insert Into HT_CBF (ID, ObjID, RGF, CLF, FBF) Values ");
        // Project 7 owns contracts 1 and 2; contract 3 belongs to project 8 and must keep its
        // empty name. The project's Null in XMVal2 must read 0 in its contracts, while the text
        // fields left out of the Insert stay empty.
        const QString project = QStringLiteral(
            "Insert Into HT_XMB (ID, Code, Name, HTCust1, HTCust5, XMVal1, XMVal2, XMVal5) Values "
            "(7, 'XM7', '滨江花园', '甲方', '监理', 5, NULL, 2.5)\n"
            "Insert Into HTB (ID, Code, Name, XMID) Values (2, 'HT2', '合同二', 7)\n"
            "Insert Into HTB (ID, Code, Name, XMID) Values (3, 'HT3', '合同三', 8)\n");
        struct Row {
            const char* name;
            QString rows;
            // Statements run after the setup and before the call. An empty text deletes nothing.
            QString deleted;
            const char* table;
            // For a detail table objID is the contract and id the saved detail row, or 0 after a
            // deletion. For HTB and HT_XMB objID is 0 and id is the saved contract or project
            // itself.
            int objID, id;
            QString query;
            const char* expected;
        };
        // The open amount is the approved amount less the settled one, or the total price less it
        // when the approved amount is below 0.1: 9000 - 5000 = 4000, but 10000 - 5000 = 5000 for
        // both 0 and 0.05. In the row "latest by date", record 1 is dated after the saved record
        // 2, so its status is taken. The deletion rows first put old totals on the contract or
        // rely on its initial status, so a case that wrote nothing would fail.
        const QList<Row> rows = {
            // A saved contract: settled and open amounts; its settlement status stays.
            {"contract saved, no approved amount", kContract + settled, {}, "HTB", 0, 1, amounts, "5000|5000|已结算"},
            {"contract saved, approved amount", kContract + settled +
                                                    QStringLiteral("Update HTB Set AuthMoney=9000 Where ID=1"),
             {}, "HTB", 0, 1, amounts, "5000|4000|已结算"},
            {"contract saved, approved amount below 0.1", kContract + settled +
                                                              QStringLiteral("Update HTB Set AuthMoney=0.05 Where ID=1"),
             {}, "HTB", 0, 1, amounts, "5000|5000|已结算"},
            {"settlement saved", kContract + settled + QStringLiteral("Update HTB Set AuthMoney=9000 Where ID=1"), {},
             "HT_YJS", 1, 2, amounts, "5000|4000|已结算"},
            {"settlement saved, latest by date", kContract + yjs +
                                                     QStringLiteral("(1, 1, 3000, '2026-05-01', '部分结算')\n") + yjs +
                                                     QStringLiteral("(2, 1, 2000, '2026-04-01', '已结算')"),
             {}, "HT_YJS", 1, 2, amounts, "5000|5000|部分结算"},
            {"last settlement deleted", kContract + settled, QStringLiteral("Delete From HT_YJS"), "ht_yjs", 1, 0,
             amounts, "0|10000|"},
            {"last settlement deleted, approved amount", kContract + settled +
                                                             QStringLiteral("Update HTB Set AuthMoney=9000 Where ID=1"),
             QStringLiteral("Delete From HT_YJS"), "HT_YJS", 1, 0, amounts, "0|9000|"},
            // A plan row saved: the receipts of its item carry its amount due.
            {"plan row saved", kContract + plan + QStringLiteral("(5, 1, '进度款一', 800)\n") + sfb +
                                   QStringLiteral("(1, 1, '进度款一', 500, 0, NULL, NULL)\n") + sfb +
                                   QStringLiteral("(2, 1, '进度款二', 500, 0, NULL, NULL)\n") + sfb +
                                   QStringLiteral("(3, 2, '进度款一', 500, 0, NULL, NULL)"),
             {}, "HT_SFJH", 1, 5, QStringLiteral("Select ID, YSMoney From HT_SFB Order By ID"), "1|800;2|500;3|500"},
            {"plan row deleted", kContract + sfb + QStringLiteral("(1, 1, '进度款一', 500, 0, NULL, NULL)"), {},
             "HT_SFJH", 1, 0, QStringLiteral("Select ID, YSMoney From HT_SFB Order By ID"), "1|500"},
            // Receipts against the plan: received and outstanding per item, the latest receipt's state.
            {"receipts saved", kContract + plans + sfb +
                                   QStringLiteral("(1, 1, '进度款一', 1000, 300, '2026-05-01', '部分收款')\n") + sfb +
                                   QStringLiteral("(2, 1, '进度款一', 1000, 200, '2026-06-01', '已收款')"),
             {}, "HT_SFB", 1, 2, planRows, "5|500|500;6|0|700 / 已收款"},
            {"last receipt deleted", kContract + plans + sfb +
                                         QStringLiteral("(1, 1, '进度款一', 1000, 300, '2026-05-01', '部分收款')\n") +
                                         QStringLiteral("Update HT_SFJH Set YiShouMoney=300, WSFMoney=700 Where ID=5\n"
                                                        "Update HTB Set GCJSState='部分收款' Where ID=1"),
             QStringLiteral("Delete From HT_SFB"), "HT_SFB", 1, 0, planRows, "5|0|1000;6|0|700 / "},
            // Cost rows and product rows: the contract's cost total.
            {"cost rows saved", kContract + QStringLiteral("Insert Into HT_COST (ID, ObjID, CBMoney) Values (1, 1, 100)\n"
                                                           "Insert Into HT_COST (ID, ObjID, CBMoney) Values (2, 1, 250.5)\n"
                                                           "Insert Into HT_COST (ID, ObjID, CBMoney) Values (3, 2, 9)"),
             {}, "HT_COST", 1, 2, QStringLiteral("Select SumCost From HTB Where ID=1"), "350.5"},
            {"last cost row deleted", kContract + QStringLiteral("Insert Into HT_COST (ID, ObjID, CBMoney) Values (1, 1, 100)\n"
                                                                 "Update HTB Set SumCost=100 Where ID=1"),
             QStringLiteral("Delete From HT_COST"), "HT_COST", 1, 0, QStringLiteral("Select SumCost From HTB Where ID=1"),
             "0"},
            {"product rows saved", kContract + QStringLiteral("Insert Into HT_PRODUCT (ID, ObjID, SumP) Values (1, 1, 40)\n"
                                                              "Insert Into HT_PRODUCT (ID, ObjID, SumP) Values (2, 1, 60)"),
             {}, "HT_PRODUCT", 1, 2, QStringLiteral("Select SumCost From HTB Where ID=1"), "100"},
            // The latest material issue and the issues' total.
            {"material issues saved", kContract + clgy + QStringLiteral("(1, 1, '2026-02-05', '钢筋', 300)\n") + clgy +
                                          QStringLiteral("(2, 1, '2026-01-05', '水泥', 100)"),
             {}, "HT_CLGY", 1, 2, QStringLiteral("Select CLGY, SumCLCB From HTB Where ID=1"), "钢筋|400"},
            {"last material issue deleted", kContract + clgy + QStringLiteral("(1, 1, '2026-02-05', '钢筋', 300)\n") +
                                                QStringLiteral("Update HTB Set CLGY='钢筋', SumCLCB=300 Where ID=1"),
             QStringLiteral("Delete From HT_CLGY"), "HT_CLGY", 1, 0,
             QStringLiteral("Select CLGY, SumCLCB From HTB Where ID=1"), "|0"},
            // The latest settlement record's two values.
            {"settlement records saved", kContract + jsgl + QStringLiteral("(1, 1, '2026-03-01', '甲二', '乙二')\n") +
                                             jsgl + QStringLiteral("(2, 1, '2026-01-01', '甲一', '乙一')"),
             {}, "HT_JSGL", 1, 2, QStringLiteral("Select CusVal1, CusVal2 From HTB Where ID=1"), "甲二|乙二"},
            {"last settlement record deleted", kContract + jsgl + QStringLiteral("(1, 1, '2026-03-01', '甲二', '乙二')\n") +
                                                   QStringLiteral("Update HTB Set CusVal1='甲二', CusVal2='乙二' Where ID=1"),
             QStringLiteral("Delete From HT_JSGL"), "HT_JSGL", 1, 0,
             QStringLiteral("Select CusVal1, CusVal2 From HTB Where ID=1"), "|"},
            // The cost sheet: empty costs count as 0.
            {"cost sheet saved", kContract + cbf + QStringLiteral("(1, 1, 100, 50, NULL)\n") + cbf +
                                     QStringLiteral("(2, 1, 20, NULL, 30)"),
             {}, "HT_CBF", 1, 2, QStringLiteral("Select SumRGF, SumCLF, SumFBF, SumCost From HTB Where ID=1"),
             "120|50|30|200"},
            {"last cost sheet row deleted", kContract + cbf + QStringLiteral("(1, 1, 100, 50, 10)\n") +
                                                QStringLiteral("Update HTB Set SumRGF=100, SumCLF=50, SumFBF=10, "
                                                               "SumCost=160 Where ID=1"),
             QStringLiteral("Delete From HT_CBF"), "HT_CBF", 1, 0,
             QStringLiteral("Select SumRGF, SumCLF, SumFBF, SumCost From HTB Where ID=1"), "0|0|0|0"},
            // A saved project hands its name and custom values to its contracts only.
            {"project saved", kContract + project, {}, "HT_XMB", 0, 7,
             QStringLiteral("Select ID, XMName, HTCust1, HTCust2, HTCust5, XMVal1, XMVal2, XMVal5 From HTB Order By ID"),
             "1|滨江花园|甲方||监理|5|0|2.5;2|滨江花园|甲方||监理|5|0|2.5;3|||||0|0|0"},
        };
        for (const Row& r : rows)
            addKinds(r.name, [&](QTestData& row) {
                row << r.rows << r.deleted << QString::fromUtf8(r.table) << r.objID << r.id << r.query
                    << QString::fromUtf8(r.expected);
            });
    }
    void contractCases()
    {
        QFETCH(int, kind);
        QFETCH(QString, rows);
        QFETCH(QString, deleted);
        QFETCH(QString, table);
        QFETCH(int, objID);
        QFETCH(int, id);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(execAll(*c, rows));
        // Runs after the setup, so totals stored by the setup are out of date when the roll-up is
        // called, just as after a deletion in the browse form.
        QVERIFY(execAll(*c, deleted));
        QVERIFY(UpdateRelTableInfo(*c, nullptr, table, objID, id));
        QCOMPARE(rowsText(*c, query), expected);
    }

    // A saved seal use record (its controls): a completed outbound use lends
    // the seal, an outbound use in progress leaves it, any other movement puts
    // it back in place (department and project cleared, date and person kept).
    void sealUse_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("seal");
        QTest::addColumn<QString>("controls");
        QTest::addColumn<QString>("expected");
        // The values follow the column order of the Insert in sealUse: code, name, state,
        // department, date, person, project.
        const QString inPlace = QStringLiteral("('YZ01', '公章', '正常', NULL, NULL, NULL, NULL)");
        const QString lent = QStringLiteral("('YZ01', '公章', '借出', '工程部', '2026-05-06', '李四', '滨江花园')");
        // Ends at "JCState=" so that a row can append the state it tests.
        const QString out = QStringLiteral("ZCIOType=出库;YZCode=YZ01;DepartMent=工程部;JCDate=2026-05-06;LYMan=李四;"
                                           "projname=滨江花园;JCState=");
        struct Row {
            const char* name;
            QString seal, controls;
            const char* expected;
        };
        // Without a JCDate control a completed outbound use leaves the seal as it was, unlike the
        // same record with a date. An empty movement type is handled like a return, and an empty
        // seal code changes nothing.
        const QList<Row> rows = {
            {"outbound in progress", inPlace, out + QStringLiteral("进行中"), "正常||||"},
            {"outbound completed", inPlace, out + QStringLiteral("已完成"), "借出|工程部|2026-05-06|李四|滨江花园"},
            {"outbound completed without a date in the layout", inPlace,
             QStringLiteral("ZCIOType=出库;YZCode=YZ01;DepartMent=工程部;LYMan=李四;projname=滨江花园;JCState=已完成"),
             "正常||||"},
            {"returned", lent, QStringLiteral("ZCIOType=入库;YZCode=YZ01;DepartMent=工程部;JCState=已完成"),
             "正常||2026-05-06|李四|"},
            {"no movement type", lent, QStringLiteral("ZCIOType=;YZCode=YZ01"), "正常||2026-05-06|李四|"},
            {"no seal named", lent, QStringLiteral("ZCIOType=入库;YZCode="), "借出|工程部|2026-05-06|李四|滨江花园"},
        };
        for (const Row& r : rows)
            addKinds(r.name, [&](QTestData& row) { row << r.seal << r.controls << QString::fromUtf8(r.expected); });
    }
    void sealUse()
    {
        QFETCH(int, kind);
        QFETCH(QString, seal);
        QFETCH(QString, controls);
        QFETCH(QString, expected);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        // The Insert is put together here because the seal's starting state differs from row to
        // row.
        QVERIFY(exec(*c, QStringLiteral("Insert Into HT_YZB (Code, Name, YZState, DepartMent, JCDate, LYMan, ProjName) "
                                        "Values ") + seal));
        // A seal without a code, lent: a record that names no seal leaves it.
        QVERIFY(exec(*c, QStringLiteral("Insert Into HT_YZB (Code, Name, YZState, ProjName) Values ('', '旧章', '借出', '城南')")));
        Controls items(controls);
        // This test puts no row into HT_FJ_YZSP, so the values the roll-up writes can come only
        // from the controls passed in.
        QVERIFY(UpdateRelTableInfo(*c, &items.items, QStringLiteral("HT_FJ_YZSP"), 1, 3));
        QCOMPARE(rowsText(*c, QStringLiteral("Select YZState, DepartMent, JCDate, LYMan, ProjName From HT_YZB "
                                             "Where Code='YZ01'")),
                 expected);
        // An empty YZCode would match this seal's empty Code in a plain comparison, so it checks
        // that a record without a seal code is not used to look one up.
        QCOMPARE(rowsText(*c, QStringLiteral("Select YZState, ProjName From HT_YZB Where Code=''")),
                 QStringLiteral("借出|城南"));
    }

    // A deleted seal use record returns the seal it lent; a seal whose
    // lending record is still there stays lent.
    void sealUseDeleted()
    {
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            if (noServer(kind))
                continue;
            db::Connection* c = set(kind);
            QVERIFY(c);
            // YZ01 loses its only record and comes back. YZ02 still has its completed outbound
            // record and stays lent. YZ03 was lent, returned and lent again; deleting record 5
            // leaves the outbound record 3 followed by the return 4, so the seal counts as back
            // although a lending record remains.
            QVERIFY(execAll(
                *c, QStringLiteral(
                        "Insert Into HT_YZB (Code, Name, YZState, DepartMent, ProjName) Values ('YZ01', '公章', '借出', '工程部', '滨江')\n"
                        "Insert Into HT_YZB (Code, Name, YZState, DepartMent, ProjName) Values ('YZ02', '合同章', '借出', '财务部', '城南')\n"
                        "Insert Into HT_YZB (Code, Name, YZState, DepartMent, ProjName) Values ('YZ03', '财务章', '借出', '财务部', '城北')\n"
                        "Insert Into HT_FJ_YZSP (ID, ObjID, ZCIOType, YZCode, JCState) Values (1, 1, '出库', 'YZ01', '已完成')\n"
                        "Insert Into HT_FJ_YZSP (ID, ObjID, ZCIOType, YZCode, JCState) Values (2, 1, '出库', 'YZ02', '已完成')\n"
                        "Insert Into HT_FJ_YZSP (ID, ObjID, ZCIOType, YZCode, JCState) Values (3, 1, '出库', 'YZ03', '已完成')\n"
                        "Insert Into HT_FJ_YZSP (ID, ObjID, ZCIOType, YZCode, JCState) Values (4, 1, '入库', 'YZ03', '已完成')\n"
                        "Insert Into HT_FJ_YZSP (ID, ObjID, ZCIOType, YZCode, JCState) Values (5, 1, '出库', 'YZ03', '已完成')\n"
                        "Delete From HT_FJ_YZSP Where ID In (1, 5)")));
            // Neither controls nor an ID say which record was deleted, so the outcome for the
            // three seals has to be worked out from the tables.
            QVERIFY(UpdateRelTableInfo(*c, nullptr, QStringLiteral("HT_FJ_YZSP"), 1, 0));
            QCOMPARE(rowsText(*c, QStringLiteral("Select Code, YZState, DepartMent, ProjName From HT_YZB Order By Code")),
                     QStringLiteral("YZ01|正常||;YZ02|借出|财务部|城南;YZ03|正常||"));
        }
    }

    // Inside the caller's transaction (the input form's save) a refused
    // query is logged, the case goes on with its other sums, and the
    // transaction stays usable.
    void refusedStatementLogged()
    {
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            if (noServer(kind))
                continue;
            db::Connection* c = set(kind);
            QVERIFY(c);
            QVERIFY(execAll(*c, QStringLiteral("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 1, 500, 0)\n"
                                               "Insert Into JXC_IOCK (ID, Code, ObjID, OrderType, InOutType, TotalPrice, "
                                               "SKMode) Values (1, 'B1', 1, 41, -1, 120, '储值卡扣除')")));
            // Only text after this position is examined, so messages that earlier tests logged
            // cannot satisfy the check.
            const qsizetype before = logText().size();
            {
                db::Transaction tr(*c);
                // Dropping the table makes the query for the check-out receipts fail inside the
                // roll-up. The commit below makes the drop permanent in the shared set, which is
                // why the table is created again at the end.
                QVERIFY(exec(*c, QStringLiteral("Drop Table Hotel_SFB")));
                // Still returns true: a refused statement does not change the answer that the
                // table name was taken.
                QVERIFY(UpdateRelTableInfo(*c, nullptr, QStringLiteral("jxc_iock"), 1, 0));
                // The receipts contribute nothing, while top-ups and bills still count: 500 - 120
                // = 380, with 120 spent and 120 of it by card.
                QCOMPARE(rowsText(*c, QStringLiteral("Select TotalJE, TotalXF, TotalXFCZK From Member Where ID=1")),
                         QStringLiteral("380|120|120"));
                // PostgreSQL rejects further statements in a transaction once one has failed,
                // until a rollback, at least to a savepoint. That this update and the commit
                // succeed shows the refused query did not leave the transaction in that state.
                QVERIFY(c->Execute(QStringLiteral("Update Member Set Name='王五' Where ID=1")));
                QVERIFY(tr.Commit());
            }
            const QString added = logText().mid(before);
            // The log must name both the source mdlRollup and the missing table, so an unrelated
            // message does not pass.
            QVERIFY2(added.contains(QStringLiteral("mdlRollup")) && added.contains(QStringLiteral("Hotel_SFB")),
                     qPrintable(added));
            // Read again after the commit, to see that the total was really stored and not just
            // visible inside the transaction.
            QCOMPARE(rowsText(*c, QStringLiteral("Select TotalJE From Member Where ID=1")), QStringLiteral("380"));
            // The set of the next test has its table again.
            QVERIFY(exec(*c, QStringLiteral("Create Table Hotel_SFB (ID INTEGER, Code VARCHAR(50), BillCode VARCHAR(50), "
                                            "BillDate DATETIME, CustomerCode VARCHAR(50), SKMode VARCHAR(50), "
                                            "TotalPrice MONEYDEC DEFAULT 0, BillMan VARCHAR(50), Remark VARCHAR(255))")));
        }
    }

    // The record input form's roll-ups as the module installs them: the
    // form's table, its owner (or else its parent) and the saved record, in
    // the save's transaction.
    void inputFormRollups_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("owner");
        QTest::addColumn<int>("parent");
        QTest::addColumn<QString>("expected");
        // The expected text lists contract 1, then contract 2. The cost row of 100 belongs to
        // contract 1, so contract 2 stays at 0. With neither owner nor parent, both stay at 0.
        addKinds("owner", [](QTestData& row) { row << 1 << 0 << QStringLiteral("100;0"); });
        addKinds("parent", [](QTestData& row) { row << 0 << 1 << QStringLiteral("100;0"); });
        addKinds("none", [](QTestData& row) { row << 0 << 0 << QStringLiteral("0;0"); });
    }
    void inputFormRollups()
    {
        QFETCH(int, kind);
        QFETCH(int, owner);
        QFETCH(int, parent);
        QFETCH(QString, expected);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(execAll(*c, kContract + QStringLiteral("Insert Into HTB (ID, Code, Name) Values (2, 'HT2', '合同二')\n"
                                                       "Insert Into HT_COST (ID, ObjID, CBMoney) Values (1, 1, 100)")));
        // Puts the roll-ups where Rollups() finds them, so the test goes through the same entry as
        // the input form's save instead of calling UpdateRelTableInfo directly.
        InstallRollups();
        InputContext ctx;
        ctx.Conn = c;
        // Lower case on purpose of the test data: the name must still choose the cost case when it
        // arrives through the context.
        ctx.TableName = QStringLiteral("ht_cost");
        ctx.OwnerID = owner;
        ctx.ParentID = parent;
        {
            // The roll-up runs before the commit, as in a save, and the totals are read after the
            // transaction has ended.
            db::Transaction tr(*c);
            QVERIFY(Rollups().AfterSave(ctx, 1).ok);
            QVERIFY(tr.Commit());
        }
        QCOMPARE(rowsText(*c, QStringLiteral("Select SumCost From HTB Order By ID")), expected);
        // The installation is not tied to an object of this test, so it is reset here by hand and
        // does not reach the tests or rows that run later.
        InstallInputRollups(nullptr);
    }
};

int main(int argc, char** argv)
{
    // Created before the test object and destroyed after it, so the forms and text boxes built by
    // the tests exist only while the application object does.
    QApplication app(argc, argv);
    TstRollups t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_rollups.moc"

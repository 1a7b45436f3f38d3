// Printed batches of asset documents: the rules over the selected rows, and
// on account sets of both kinds the batch row with the totals of the whole
// batch, its own key as the flow code, the rows coded, printed again under
// the same code, and the refusals that leave nothing behind.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Shell.h"
#include "verticals/EquipPrint.h"
#include "../../platform/db/DbFixture.h"
#include "../../TestSupport.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTest>

using equipprint::DocRow;

namespace {

// True when a data row asks for the server kind but no test server is available; the test
// functions turn that into a skip, so the file kind still runs without a server.
bool noServer(int kind) { return kind == db::KindServer && !dbtest::TestServer().ok; }

// qFail marks the running test as failed but does not leave the function that called it. The false
// return is what lets a caller stop, hence the QVERIFY around each call in the tests. The failure
// location is this helper, so the SQL is put in the message to tell which statement was refused.
bool exec(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    if (c.Execute(sql, params))
        return true;
    QTest::qFail(qPrintable(c.LastError() + QStringLiteral(" in ") + sql), __FILE__, __LINE__);
    return false;
}

// No rows give an empty string and a refused query gives the "<error: ...>" text, so a failed
// query shows up as a readable mismatch in QCOMPARE. A query for a single cell gives just that
// cell with no separators, which batches() relies on to read a count.
QString rowsText(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    QStringList out;
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs)
        return QStringLiteral("<error: %1>").arg(c.LastError());
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            cells << rt::CStr(rs->Value(i));
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

// "AuthStatus=办理审结;DepartMent=工程部" as a selected row.
DocRow row(const QString& cells)
{
    DocRow r;
    // SkipEmptyParts lets a shared prefix such as "AuthStatus=办理审结;" stand alone or have more
    // cells appended. "DepartMent=" sets the column to an empty value, while leaving the cell out
    // leaves the column missing; the selection rules treat the two differently.
    for (const QString& p : cells.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        r.Set(p.section(QLatin1Char('='), 0, 0), p.section(QLatin1Char('='), 1));
    return r;
}

// The approval status that lets a document be printed, for the tests that build their grid rows by
// hand.
const QString kOK = QStringLiteral("办理审结");

} // namespace

// The account sets are costly, so each kind is created once and shared by the test functions. The
// tests stay independent because set() empties and refills the tables on every call, which means a
// test must call it once, before its own inserts.
class TstAssetBatches : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Names of the server databases to drop in cleanupTestCase. File sets need no entry, since
    // they live in m_dir and QTemporaryDir removes them with the folder.
    QStringList m_created;
    QMap<int, std::shared_ptr<db::Connection>> m_sets;
    // Held by pointer so that initTestCase and cleanupTestCase decide their lifetime, with the
    // program folder released before the shell.
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<testsupport::ProgramFolder> m_program;

    // The set of the kind, made from the shipped template once; the asset
    // documents and batches emptied, three assets registered.
    db::Connection* set(int kind)
    {
        // A connection is cached only after it has opened, so a kind whose creation failed is
        // tried again by the next test instead of handing out a dead connection.
        if (!m_sets.contains(kind)) {
            auto c = std::make_shared<db::Connection>();
            // The random number, written in hexadecimal, keeps test runs that share one server
            // from colliding on a database name.
            const QString name = QStringLiteral("vbt_batches%1").arg(QRandomGenerator::global()->generate(), 0, 16);
            const QString source = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq");
            // CreateDatabase reports by text: an empty string is success, anything else is the
            // reason for the failure.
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
                // Recorded before the result is checked, so that a database left half made by a
                // failed creation is also dropped at the end.
                m_created << name;
            }
            if (!why.isEmpty()) {
                QTest::qFail(qPrintable(why), __FILE__, __LINE__);
                return nullptr;
            }
            if (!c->Open()) {
                QTest::qFail(qPrintable(c->LastError()), __FILE__, __LINE__);
                return nullptr;
            }
            m_sets[kind] = c;
        }
        db::Connection* c = m_sets[kind].get();
        // Runs on every call, also for a cached set, so rows inserted by an earlier data row
        // cannot leak into the next totals or batch counts.
        for (const char* sql : {"Delete From Equip_LSM", "Delete From Equip_ZCIO", "Delete From Equip_ZCCZ",
                                "Delete From Equip_ZCBG", "Delete From Equip_FS", "Delete From EquipMent"})
            if (!exec(*c, QString::fromUtf8(sql)))
                return nullptr;
        // Gives assets 1 to 3 with codes ZC001 to ZC003, each with a registered quantity of 10 at
        // price 100. Approval status, source and departments are not set here; the register case
        // of batchTotals fills them in for the assets it prints.
        for (int id = 1; id <= 3; ++id)
            if (!exec(*c, QStringLiteral("Insert Into EquipMent (ID, Code, Name, AmountDJ, Amount, Price) Values (?, ?, ?, 10, 10, 100)"),
                      {id, QStringLiteral("ZC00%1").arg(id), QStringLiteral("资产%1").arg(id)}))
                return nullptr;
        return c;
    }

    // Counts the batch rows of the whole table, including those a test inserted itself.
    int batches(db::Connection& c) { return int(rt::Val(rowsText(c, QStringLiteral("Select Count(*) From Equip_LSM")))); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_program = std::make_unique<testsupport::ProgramFolder>();
        // A fixed time keeps whatever the printing code takes from the clock the same on every
        // run; cleanupTestCase undoes it.
        rt::FixClock(QDateTime(QDate(2026, 6, 15), QTime(10, 30)));
    }
    void cleanupTestCase()
    {
        rt::SetClock({});
        // The connections are released before the databases are dropped, because a PostgreSQL
        // server refuses to drop a database that still has sessions open. The drop then goes
        // through a separate connection that names none of the test databases.
        m_sets.clear();
        if (dbtest::TestServer().ok) {
            db::Connection admin;
            dbtest::SetServer(admin, dbtest::TestServer());
            for (const QString& n : m_created)
                admin.DropDatabase(n);
        }
        m_program.reset();
        m_shell.reset();
    }

    // The rules over the selected rows, in their order: the refusal the
    // operator reads, or the IDs that go on the form.
    void selectionRules_data()
    {
        // The columns must be declared in the order in which the rows below stream their values,
        // and with the types that QFETCH names. "expected" holds either the full refusal text or
        // "ids 4,2", with " code 57" added when the selection carries a flow code.
        QTest::addColumn<long>("gridType");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("expected");
        const QString a = QStringLiteral("AuthStatus=办理审结;");
        const QString notConcluded = QStringLiteral("还未通过最后审批，暂时不能打印！");
        const QString dept = QStringLiteral("必须是同一个部门才能在一起打印，不同部门的不能混合在一起打印！");
        // Approval.
        QTest::newRow("approved") << 5102L << "资产出库单" << QStringList{a + "ID=4", a + "ID=2"} << "ids 4,2";
        QTest::newRow("one not approved") << 5102L << "资产出库单" << QStringList{a + "ID=4", "AuthStatus=审批中;ID=2"}
                                          << notConcluded;
        // Both shapes pass for this grid: the first row has no approval column at all, the second
        // has an empty one.
        QTest::newRow("changes need no approval") << 5107L << "资产变更单" << QStringList{"ID=1", "AuthStatus=;ID=2"}
                                                  << "ids 1,2";
        QTest::newRow("sheet lines need no approval") << 6094L << "处置单" << QStringList{"ID=7"} << "ids 7";
        // A missing column is refused by its name, and not taken for a row that is still waiting
        // for approval.
        QTest::newRow("approval column missing") << 5105L << "处置单" << QStringList{"ID=7"} << "表格缺少列AuthStatus";
        QTest::newRow("ID column missing") << 5102L << "资产出库单" << QStringList{a} << "表格缺少列ID";
        QTest::newRow("not an asset grid") << 4108L << "x" << QStringList{a + "ID=1"} << "该表格的记录不能按资产单据打印！";
        QTest::newRow("nothing selected") << 5102L << "x" << QStringList{} << "请先选中要打印的记录！";
        // One value per form; an empty kept value takes the next row's.
        QTest::newRow("two departments") << 5102L << "x" << QStringList{a + "ID=1;DepartMent=工程部", a + "ID=2;DepartMent=财务部"}
                                         << dept;
        // The reverse order of the next case. Here 工程部 is already kept, so the empty department of
        // the second row counts as a different one and the selection is refused.
        QTest::newRow("department then empty") << 5102L << "x" << QStringList{a + "ID=1;DepartMent=工程部", a + "ID=2;DepartMent="}
                                               << dept;
        QTest::newRow("empty then department") << 5102L << "x" << QStringList{a + "ID=1;DepartMent=", a + "ID=2;DepartMent=工程部"}
                                               << "ids 1,2";
        QTest::newRow("kinds mixed") << 5102L << "x"
                                     << QStringList{a + "ID=1;EquipType=库存物资", a + "ID=2;EquipType=固定资产"}
                                     << "选定的包含库存物资和固定资产，不能混合在一起打印！";
        // These rows carry no EquipType, so the checks on subject, funding department and source
        // apply without that column being there.
        QTest::newRow("funding subjects") << 5103L << "x" << QStringList{a + "ID=1;LBSubject=办公费", a + "ID=2;LBSubject=维修费"}
                                          << "选定的库存物资列报经费科目必须一致才能一起打印！";
        QTest::newRow("funding departments") << 5103L << "x"
                                             << QStringList{a + "ID=1;AccountType=后勤部", a + "ID=2;AccountType=财务部"}
                                             << "选定的库存物资经费管理部门必须一致才能一起打印！";
        QTest::newRow("asset sources") << 5103L << "x"
                                       << QStringList{a + "ID=1;EquipAddType=上级调拨", a + "ID=2;EquipAddType=本级自筹"}
                                       << "选定的库存物资资产来源必须一致才能一起打印！";
        // LYType is not a grouping value. A mixed batch is allowed, and batchTotals shows how it
        // is stored: the values are joined by a comma and the prices split between the supplied
        // and the other totals.
        QTest::newRow("LYType differs, prints together")
            << 5103L << "x" << QStringList{a + "ID=1;LYType=供应部队", a + "ID=2;LYType=其他"} << "ids 1,2";
        QTest::newRow("documents: in/out states differ") << 5102L << "x"
                                                         << QStringList{a + "ID=1;ZCIOType=入库", a + "ID=2;ZCIOType=出库"}
                                                         << "ids 1,2";
        // The register's own rules.
        const QString reg = a + QStringLiteral("AccountType=后勤部;");
        // The rows built from "reg" carry a funding department because the register refuses stock
        // goods without one; otherwise that refusal could hide the rule under test. Differing
        // in/out states are refused here, while the document grid 5102 accepts them.
        QTest::newRow("register: in/out states differ")
            << 5101L << "资产明细" << QStringList{reg + "ID=1;EquipType=库存物资;ZCIOType=入库", reg + "ID=2;EquipType=库存物资;ZCIOType=直接领用"}
            << "选定的库存物资必须是都是直接领用或者都是入库的，不能混合在一起打印！";
        QTest::newRow("register: funding department empty")
            << 5101L << "资产明细" << QStringList{a + "ID=1;EquipType=库存物资;AccountType="}
            << "选定的库存物资经费管理部门不能为空，为空则不能打印！";
        // On the register the name of the chosen form matters as well: the same grid accepts or
        // refuses a row depending on the form it is to be printed on.
        QTest::newRow("register: direct-use form, stock-in row")
            << 5101L << "库存物资直接领用单" << QStringList{reg + "ID=1;EquipType=库存物资;ZCIOType=入库"}
            << "资产明细这里只能打印库存物资直接领用单，出入库状态为【直接领用】才能打印！";
        QTest::newRow("register: direct-use form, fixed asset")
            << 5101L << "库存物资直接领用单" << QStringList{reg + "ID=1;EquipType=固定资产;ZCIOType=直接领用"}
            << "库存物资才能打印库存物资直接领用单，资产类型必须为【固定资产】，请在右上角选择固定资产减少报表！";
        QTest::newRow("register: fixed-asset form, stock goods")
            << 5101L << "固定资产减少单" << QStringList{reg + "ID=1;EquipType=库存物资;ZCIOType=直接领用"}
            << "库存物资只能选择库存物资直接领用单，资产类型必须为【固定资产】，请在右上角选择固定资产减少报表！";
        // The IDs keep the order of the selection, 3 before 1, and are not sorted. PrintBatch
        // stores that order in ObjIDList.
        QTest::newRow("register: direct-use form, direct use")
            << 5101L << "库存物资直接领用单"
            << QStringList{reg + "ID=3;EquipType=库存物资;ZCIOType=直接领用", reg + "ID=1;EquipType=库存物资;ZCIOType=直接领用"}
            << "ids 3,1";
        // Flow codes: one batch, whole, whichever row comes first.
        QTest::newRow("same flow code") << 5102L << "x" << QStringList{a + "ID=1;CWCode=57", a + "ID=2;CWCode=57"} << "ids 1,2 code 57";
        // Unlike the department, an empty flow code does not take the next row's value: coded and
        // uncoded rows are refused in either order. The brackets list the codes found in the order
        // of the rows, so "[57,]" is 57 followed by an empty code.
        QTest::newRow("coded, then uncoded") << 5102L << "x" << QStringList{a + "ID=1;CWCode=57", a + "ID=2;CWCode="}
                                             << "同一个流水码才能一起打印，不同部门的不能混合在一起打印！流水码[57,]";
        QTest::newRow("uncoded, then coded") << 5102L << "x" << QStringList{a + "ID=1;CWCode=", a + "ID=2;CWCode=57"}
                                             << "同一个流水码才能一起打印，不同部门的不能混合在一起打印！流水码[,57]";
        QTest::newRow("two batches") << 5102L << "x" << QStringList{a + "ID=1;CWCode=57", a + "ID=2;CWCode=58"}
                                     << "同一个流水码才能一起打印，不同部门的不能混合在一起打印！流水码[57,58]";
    }
    void selectionRules()
    {
        QFETCH(long, gridType);
        QFETCH(QString, form);
        QFETCH(QStringList, rows);
        QFETCH(QString, expected);
        QList<DocRow> selected;
        for (const QString& r : rows)
            selected << row(r);
        equipprint::Selection sel;
        const Result r = equipprint::CheckSelection(gridType, selected, form, sel);
        // Refusal and success are folded into one string so that a single column can describe
        // both. As the code is appended whenever it is not empty, a plain "ids 1,2" also proves
        // that no flow code was set.
        QString got;
        if (!r.ok) {
            got = r.reason;
        } else {
            QStringList ids;
            for (const qlonglong id : sel.ids)
                ids << QString::number(id);
            got = QStringLiteral("ids ") + ids.join(QLatin1Char(','));
            if (!sel.flowCode.isEmpty())
                got += QStringLiteral(" code ") + sel.flowCode;
        }
        QCOMPARE(got, expected);
    }

    // The batch row of a first print, per kind of document: the totals of
    // every row of the batch, split by asset source and LYType
    // (TotalAmount|TotalPrice|1|11|12|2|21|22), and its grouping values
    // (EquipAddType|LYType|DepartMent|UseDepartMent|OldDepartMent).
    void batchTotals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("gridType");
        QTest::addColumn<QStringList>("inserts");
        QTest::addColumn<QString>("totals");
        QTest::addColumn<QString>("values");
        // The rows that print stock documents share this column list and append only their values.
        const QString io = QStringLiteral("Insert Into Equip_ZCIO (ID, ObjID, ZCIOType, AuthStatus, DepartMent, UseDepartMent, "
                                          "EquipAddType, LYType, AmountEx, Price) Values ");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + QStringLiteral(": ");
            // Starts a data row for the current kind and returns it for the other columns. The
            // return type is spelled out because a deduced one would drop the reference, and
            // QTestData cannot be copied.
            const auto add = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(k + QLatin1String(name))) << kind; };
            // 2×500 + 1×300 + 1×50 = 1350, all of it own funds and so under TotalPrice2. The
            // supplied row gives 1000 in TotalPrice21; the other 300 and the 50 without LYType
            // give 350 in TotalPrice22. The missing LYType adds nothing to the joined text, and
            // the repeated 一队 appears once.
            add("own funds, supplied and other") << 5102L
                << QStringList{io + "(1, 1, '入库', '办理审结', '工程部', '一队', '本级自筹', '供应部队', 2, 500)",
                               io + "(2, 2, '入库', '办理审结', '工程部', '二队', '本级自筹', '其他', 1, 300)",
                               io + "(3, 3, '入库', '办理审结', '工程部', '一队', '本级自筹', NULL, 1, 50)"}
                << "4|1350|0|0|0|1350|1000|350" << "本级自筹|供应部队,其他|工程部|一队,二队|";
            add("from above, supplied only") << 5103L
                << QStringList{io + "(1, 1, '出库', '办理审结', '工程部', '一队', '上级调拨', '供应部队', 2, 500)"}
                << "2|1000|1000|1000|0|0|0|0" << "上级调拨|供应部队|工程部|一队|";
            // A source that is neither 上级调拨 nor 本级自筹 counts in TotalPrice but in none of the split
            // totals, so the splits need not add up to the total.
            add("another source") << 5103L
                << QStringList{io + "(1, 1, '出库', '办理审结', '工程部', '一队', '捐赠', '供应部队', 2, 500)"}
                << "2|1000|0|0|0|0|0|0" << "捐赠|供应部队|工程部|一队|";
            // An update, since set() has already registered the assets. Each of the two gives 3×20
            // = 60, so 6 pieces and 120 in all.
            add("register rows: registered quantity at price") << 5101L
                << QStringList{"Update EquipMent Set AuthStatus='办理审结', EquipAddType='上级调拨', LYType='其他', "
                               "DepartMent='后勤部', AmountDJ=3, Price=20 Where ID In (1, 2)"}
                << "6|120|120|0|120|0|0|0" << "上级调拨|其他|后勤部||";
            // The value is taken from SumP, not from quantity times price, which would give 300.
            // The row with a NULL SumP adds 0 but its piece still counts, and BJMoney is left out:
            // 3 pieces, 150.
            add("disposals: their value") << 5105L
                << QStringList{"Insert Into Equip_ZCCZ (ID, ObjID, AuthStatus, EquipAddType, LYType, AmountEx, Price, SumP, BJMoney) "
                               "Values (1, 1, '办理审结', '本级自筹', '供应部队', 2, 100, 150, 20), "
                               "(2, 1, '办理审结', '本级自筹', '供应部队', 1, 100, NULL, 0)"}
                << "3|150|0|0|0|150|150|0" << "本级自筹|供应部队|||";
            // SumP gives 80 + 20 = 100. The rows have no LYType, so the amount falls under
            // TotalPrice12, and the two old departments are joined while the shared new one
            // appears once.
            add("changes: their value, the old departments") << 5107L
                << QStringList{"Insert Into Equip_ZCBG (ID, ObjID, OldDepartMent, DepartMent, EquipAddType, AmountEx, SumP) "
                               "Values (1, 1, '工程部', '后勤部', '上级调拨', 1, 80), (2, 2, '财务部', '后勤部', '上级调拨', 1, 20)"}
                << "2|100|100|0|100|0|0|0" << "上级调拨||后勤部||工程部,财务部";
            add("sheet lines: quantity at price") << 6094L
                << QStringList{"Insert Into Equip_FS (ID, PID, ObjID, EquipAddType, LYType, AmountEx, Price) "
                               "Values (1, 1, 1, '本级自筹', '', 4, 25)"}
                << "4|100|0|0|0|100|0|100" << "本级自筹||||";
        }
    }
    void batchTotals()
    {
        QFETCH(int, kind);
        QFETCH(long, gridType);
        QFETCH(QStringList, inserts);
        QFETCH(QString, totals);
        QFETCH(QString, values);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        for (const QString& sql : inserts)
            QVERIFY(exec(*c, sql));
        // Dereferenced without a check, so each grid type in the data table must be one that
        // DocKindOf knows.
        const auto doc = *equipprint::DocKindOf(gridType);
        const QString ids = rowsText(*c, QStringLiteral("Select ID From %1 Order By ID").arg(doc.table)).replace(QLatin1Char(';'), QLatin1Char(','));
        QList<qlonglong> list;
        // For the register the document table is EquipMent itself, where set() put three assets.
        // Asset 3 was not touched by the case's update and must stay out, or its 10 pieces would
        // change the totals.
        for (const QString& id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (gridType != 5101 || id != QLatin1String("3"))
                list << id.toLongLong();
        QString code;
        // Called directly, without CheckSelection and PrintBatch, so a failure here points at the
        // building of the batch row and not at the selection rules.
        const Result r = equipprint::BuildEquipLSM(*c, nullptr, QStringLiteral("张三"), gridType, list, code);
        QVERIFY2(r.ok, qPrintable(r.reason));
        // There is no Where clause: set() emptied the table, so the comparison also fails if more
        // than one batch row was written.
        QCOMPARE(rowsText(*c, QStringLiteral("Select TotalAmount, TotalPrice, TotalPrice1, TotalPrice11, TotalPrice12, "
                                             "TotalPrice2, TotalPrice21, TotalPrice22 From Equip_LSM")),
                 totals);
        QCOMPARE(rowsText(*c, QStringLiteral("Select EquipAddType, LYType, DepartMent, UseDepartMent, OldDepartMent "
                                             "From Equip_LSM")),
                 values);
        // The batch remembers where its rows came from: DBID holds the grid type and tblName the
        // document table.
        QCOMPARE(rowsText(*c, QStringLiteral("Select CWCode, BillMan, DBID, tblName From Equip_LSM")),
                 code + QStringLiteral("|张三|%1|%2").arg(gridType).arg(doc.table));
    }

    // A first print makes one batch whose key is its flow code (also when
    // the table holds a higher key the database did not give out), codes
    // the rows and recounts their assets; a second print of the rows reuses
    // the batch, and the form shows every row of the batch.
    void firstPrintAndReprint_data() { dbtest::AddKindRows(); }
    void firstPrintAndReprint()
    {
        QFETCH(int, kind);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_LSM (ID, CWCode, BillMan) Values (900, '900', '李四')")));
        // Rows 1 and 2 hold an empty and a NULL flow code, and both must count as uncoded. Row 3
        // belongs to another department and asset and is not selected at first, so it shows
        // whether coding touches more than the selection.
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_ZCIO (ID, ObjID, ZCIOType, AuthStatus, DepartMent, LBSubject, AmountEx, Price, CWCode) "
                                        "Values (1, 1, '入库', '办理审结', 'D1', 'S2', 3, 10, ''), "
                                        "(2, 1, '入库', '办理审结', 'D1', 'S1', 2, 10, NULL), "
                                        "(3, 2, '入库', '办理审结', 'D0', 'S9', 1, 10, '')")));
        equipprint::Selection sel;
        QVERIFY(equipprint::CheckSelection(5102, {row(QStringLiteral("ID=2;ObjID=1;AuthStatus=") + kOK),
                                                  row(QStringLiteral("ID=1;ObjID=1;AuthStatus=") + kOK)},
                                           QStringLiteral("资产入库单"), sel)
                    .ok);
        // PrintBatch hands the flow code back in the selection, which is why sel.flowCode is read
        // only afterwards.
        const Result r = equipprint::PrintBatch(*c, nullptr, QStringLiteral("张三"), sel);
        QVERIFY2(r.ok, qPrintable(r.reason));
        const QString code = sel.flowCode;
        QVERIFY(!code.isEmpty());
        // The batch is found by using the code as the key. ObjIDList holds the IDs of the document
        // rows in selection order, 2 then 1, although both rows have asset 1. The totals are 3 + 2
        // = 5 pieces and 5×10 = 50.
        QCOMPARE(rowsText(*c, QStringLiteral("Select ObjIDList, TotalAmount, TotalPrice From Equip_LSM Where ID=?"),
                          {code.toLongLong()}),
                 QStringLiteral("2,1|5|50"));
        QCOMPARE(rowsText(*c, QStringLiteral("Select ID, CWCode From Equip_ZCIO Order By ID")),
                 QStringLiteral("1|%1;2|%1;3|").arg(code));
        QCOMPARE(rowsText(*c, QStringLiteral("Select BillMan From Equip_LSM Where ID=900")), QStringLiteral("李四"));
        // The two stock-in rows of asset 1, 3 + 2, are recounted into the asset.
        QCOMPARE(rowsText(*c, QStringLiteral("Select AmountInReal From EquipMent Where ID=1")), QStringLiteral("5"));

        // Another row of the batch, coded since; the second print reuses the code.
        QVERIFY(exec(*c, QStringLiteral("Update Equip_ZCIO Set CWCode=? Where ID=3"), {code}));
        equipprint::Selection again;
        // The grid row carries no CWCode and names only row 1, so the code that comes back must
        // have been read from the database.
        QVERIFY(equipprint::CheckSelection(5102, {row(QStringLiteral("ID=1;AuthStatus=") + kOK)}, QStringLiteral("x"), again).ok);
        QVERIFY(equipprint::PrintBatch(*c, nullptr, QStringLiteral("张三"), again).ok);
        QCOMPARE(again.flowCode, code);
        // The inserted row 900 and the one batch of the first print; the second print has added
        // none.
        QCOMPARE(batches(*c), 2);
        db::RecordsetPtr main, sub;
        QVERIFY(equipprint::OpenBatch(*c, 5102, code, main, sub).ok);
        QVERIFY(main && !main->Eof());
        QCOMPARE(main->Text(QStringLiteral("CWCode")), code);
        QStringList printed;
        for (; !sub->Eof(); sub->MoveNext())
            printed << sub->Text(QStringLiteral("ID"));
        // All three rows of the batch come back, although the second print selected only row 1.
        // The order fits department and then subject: D0/S9, D1/S1, D1/S2, where ascending IDs
        // would give 1,2,3.
        QCOMPARE(printed.join(QLatin1Char(',')), QStringLiteral("3,2,1"));
    }

    // Refusals that leave no batch row and no code behind: rows the
    // database knows coded where the grid showed none, rows that are gone,
    // a batch built over a coded row.
    void refusalsLeaveNothing_data() { dbtest::AddKindRows(); }
    void refusalsLeaveNothing()
    {
        QFETCH(int, kind);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_FS (ID, PID, ObjID, AmountEx, Price, CWCode) "
                                        "Values (1, 1, 1, 1, 10, ''), (2, 1, 2, 1, 10, '12')")));
        equipprint::Selection sel;
        // Passes, because CheckSelection sees only the grid rows and both show an empty code. Row
        // 2 already has code 12 in the database, so the refusal has to come from PrintBatch.
        QVERIFY(equipprint::CheckSelection(6094, {row(QStringLiteral("ID=1;CWCode=")), row(QStringLiteral("ID=2;CWCode="))},
                                           QStringLiteral("x"), sel)
                    .ok);
        Result r = equipprint::PrintBatch(*c, nullptr, QStringLiteral("张三"), sel);
        QCOMPARE(r.reason, QStringLiteral("同一个流水码才能一起打印，不同部门的不能混合在一起打印！流水码[,12]"));
        // Row 1 exists and is uncoded, row 77 does not exist; one missing row is enough to refuse
        // the whole print.
        sel.ids = {1, 77};
        r = equipprint::PrintBatch(*c, nullptr, QStringLiteral("张三"), sel);
        QCOMPARE(r.reason, QStringLiteral("选定的记录已不存在，请刷新后再打印！"));
        QString code;
        // BuildEquipLSM has its own guard against coded rows, with its own message, for a caller
        // that reaches it without PrintBatch. The code must stay empty so that the caller cannot
        // take it for a batch.
        r = equipprint::BuildEquipLSM(*c, nullptr, QStringLiteral("张三"), 6094, {1, 2}, code);
        QCOMPARE(r.reason, QStringLiteral("选定的记录已由其他用户打印，请刷新后再打印！"));
        QVERIFY(code.isEmpty());
        r = equipprint::BuildEquipLSM(*c, nullptr, QStringLiteral("张三"), 6094, {55}, code);
        QVERIFY(!r.ok);
        // Checked after all four refusals together: no batch row remains, row 1 is still uncoded
        // and row 2 keeps its 12.
        QCOMPARE(batches(*c), 0);
        QCOMPARE(rowsText(*c, QStringLiteral("Select ID, CWCode From Equip_FS Order By ID")), QStringLiteral("1|;2|12"));
        // The sheet lines print with their quantity as the registered one.
        QVERIFY(equipprint::BuildEquipLSM(*c, nullptr, QStringLiteral("张三"), 6094, {1}, code).ok);
        db::RecordsetPtr main, sub;
        QVERIFY(equipprint::OpenBatch(*c, 6094, code, main, sub).ok);
        QVERIFY(sub && !sub->Eof());
        // The asset is registered with a quantity of 10, so a 1 here can only come from the sheet
        // line's AmountEx.
        QCOMPARE(rt::Val(sub->Text(QStringLiteral("AmountDJ"))), 1.0);
    }
};

// The application object is created before the test object and outlives it, so Qt is still in
// place when the remaining members are destroyed. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstAssetBatches t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_asset_batches.moc"

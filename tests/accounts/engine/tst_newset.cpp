/*
 * Checks how a new account set is filled with company rows and goods. A test typically lays out a
 * program folder with a goods template, makes a set as a file or a server database, lets DBInitMtl
 * work on it and compares the result with the template. The engine finds the set through the
 * source, user and database name passed to it together with the run-wide DBSetting, so those
 * settings must match the set before the call. Between tests, cleanup resets that shared state and
 * drops the server databases. The last tests cover copying a single table and the template's path.
 */
#include "platform/db/DbFixture.h"
#include "EngineFixture.h"
#include "TestSupport.h"
#include "accounts/DbOpen.h"
#include "accounts/NewSet.h"
#include "core/ErrorLog.h"
#include "core/SoftParm.h"
#include "core/System.h"
#include "platform/ui/Dialogs.h"
#include <QCoreApplication>

using namespace enginetest;

namespace {
// Groups come first and goods after them in one list, so a single comparison covers both tables.
// Ordering by ID makes the lists of two databases comparable whatever order the rows are stored
// in. A column not named here is not compared.
QStringList goods(db::Connection* c)
{
    return Rows(c, QStringLiteral("Select ID, ParentID, Code, Name From Pub_CJGroup Order By ID")) +
           Rows(c, QStringLiteral("Select ID, GroupID, Code, Name, XHType, Unit, FZUnit, SalePrice, AgioFlag, Cess From Pub_CJB Order By ID"));
}
// The sequence by OrderNo is part of what the tests check: the expected lists start with CorpName
// and end with Mobile. A row without content ends at the bar, as in "LinkMan|".
QStringList company(db::Connection* c)
{
    return Rows(c, QStringLiteral("Select Code, Cont From Sys_Info Order By OrderNo"));
}
} // namespace

class TstNewSet : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    // Full path of the goods template; tests open it for the expected rows, alter it or delete it.
    QString m_mtl;

    // Must run before newSet, whose file branch takes its path from m_prog, and before m_mtl is
    // opened. DftDBMtlFile and m_mtl have to name the same file, or the engine would read a
    // different template from the one the tests compare with. RunInfo 0 makes the engine look
    // below the program folder, as mtlFilePath shows.
    void makeFolder()
    {
        m_prog = std::make_unique<testsupport::ProgramFolder>();
        SysIni().RunInfo = 0;
        SoftParm().DftDBMtlFile = QStringLiteral("mtl12.sys");
        m_mtl = m_prog->file(QStringLiteral("Data/mtl12.sys"));
        QVERIFY(MakeFile(m_mtl, QStringLiteral("mtl12")));
    }

    // A new account set of that kind made from the template; the run-wide
    // settings name it as the caller of DBInitMtl would.
    std::unique_ptr<db::Connection> newSet(int kind, QString& source, QString& user, QString& dbName)
    {
        auto c = std::make_unique<db::Connection>();
        DBSettingValues& s = DBSetting();
        // Starting from default settings keeps values of an earlier set out. DBType and, for a
        // server, the password are filled in further down.
        s = DBSettingValues();
        if (kind == db::KindFile) {
            source = m_prog->file(QStringLiteral("new.sys"));
            if (!MakeFile(source, QStringLiteral("tmpvq")))
                return {};
            c = OpenFile(source);
            // A file set is identified by its path alone, so the other two outputs are emptied in
            // case the caller's strings were in use.
            user.clear();
            dbName.clear();
        } else {
            const dbtest::Server srv = dbtest::TestServer();
            db::Connection admin;
            dbtest::SetServer(admin, srv);
            // The 64-bit random number in hexadecimal keeps the names of parallel runs on one
            // server apart; a value of 255 would give vbt_ns_ff.
            dbName = QStringLiteral("vbt_ns_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
            // CreateDatabase answers with an error text, which is empty on success.
            const QString why = admin.CreateDatabase(dbName, SourceData(QStringLiteral("tmpvq")));
            if (!why.isEmpty()) {
                qWarning("%s", qPrintable(why));
                return {};
            }
            // Noted before the connection is opened, so that cleanup drops the database even when
            // Open fails below.
            m_dropLater << dbName;
            dbtest::SetServer(*c, srv, dbName);
            if (!c->Open())
                return {};
            source = srv.source;
            user = srv.user;
            // DBInitMtl takes no password argument, so a server set hands it over through the
            // settings.
            s.DBPwd = srv.password;
        }
        s.DBType = kind;
        return c;
    }
    // A new set of that kind, closed, filled by DBInitMtl (for the company
    // given) and opened again; nullptr when a step fails.
    std::unique_ptr<db::Connection> initialisedSet(int kind, const QString& corpName = {})
    {
        QString source, user, dbName;
        auto set = newSet(kind, source, user, dbName);
        if (!set)
            return {};
        // DBInitMtl works from the three names, not from this connection. The set is therefore
        // closed first and opened again afterwards to read what was written.
        set->Close();
        DBInitMtl(source, user, dbName, corpName);
        if (!set->Open())
            return {};
        return set;
    }
    QStringList m_dropLater;

private slots:
    // Qt Test runs this after each test function and data row, failed ones included, so a test
    // that returns early still gets its databases dropped. Connections held in a test's local
    // variables are gone by then and do not hold up the drop.
    void cleanup()
    {
        CurrentSession().Reset();
        DBSetting() = DBSettingValues();
        if (!m_dropLater.isEmpty()) {
            db::Connection admin;
            dbtest::SetServer(admin, dbtest::TestServer());
            for (const QString& n : m_dropLater)
                admin.DropDatabase(n);
            m_dropLater.clear();
        }
        m_prog.reset();
    }

    void initWritesCompanyAndGoods_data() { dbtest::AddKindRows(); }
    void initWritesCompanyAndGoods()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_SERVER(kind);
        makeFolder();
        QString source, user, dbName;
        auto set = newSet(kind, source, user, dbName);
        QVERIFY(set);
        // These three statements leave traces that must be gone after the call: two contact rows
        // with content, expected back empty, and one goods row, which would show up as an extra
        // entry in the comparison with the template.
        EXEC_ON(set, QStringLiteral("Update Sys_Info Set Cont='张三' Where Code='LinkMan'"));
        EXEC_ON(set, QStringLiteral("Update Sys_Info Set Cont='13800000000' Where Code='Mobile'"));
        EXEC_ON(set, QStringLiteral("Insert Into Pub_CJB (ID, Code, Name) Values (90, 'OLD', '旧商品')"));
        set->Close();

        DBInitMtl(source, user, dbName);

        QVERIFY(set->Open());
        const CorpDefaults& d = DefaultCorp();
        QCOMPARE(company(set.get()),
                 QStringList({QStringLiteral("CorpName|") + d.CorpName, QStringLiteral("CorpAddress|") + d.CorpAddress,
                              QStringLiteral("CorpTel|") + d.CorpTel, QStringLiteral("CorpFax|") + d.CorpFax,
                              QStringLiteral("CorpPost|") + d.CorpPost, QStringLiteral("CorpWebUrl|") + d.CorpWebUrl,
                              QStringLiteral("CorpBankName|") + d.CorpBankName,
                              QStringLiteral("CorpBankNumber|") + d.CorpBankNumber, QStringLiteral("LinkMan|"),
                              QStringLiteral("Mobile|")}));
        auto mtl = OpenFile(m_mtl);
        const QStringList expected = goods(mtl.get());
        // Two empty lists would compare equal, so the template must first prove to have rows.
        QVERIFY(expected.size() > 5);
        QCOMPARE(goods(set.get()), expected);
    }

    // The goods a new set starts with: auxiliary units, list prices, kinds,
    // discount flags and tax rates; each goods under its group in the goods
    // views; the warehouses' stock rows and the bills of materials (a shared
    // component under two products of one product) name goods of the set.
    void newSetHoldsTheDemoGoods_data() { dbtest::AddKindRows(); }
    void newSetHoldsTheDemoGoods()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_SERVER(kind);
        makeFolder();
        auto set = initialisedSet(kind);
        QVERIFY(set);
        db::Connection* c = set.get();
        // Bars separate the selected columns: 010101 has Unit 瓶, FZUnit 箱/提=24=6, MtlType 0,
        // AgioFlag 1, Cess 13, Price1 1.4 and Price2 1.3. The empty FZUnit of 050101 shows as two
        // bars side by side.
        QCOMPARE(Rows(c, QStringLiteral("Select Code, Unit, FZUnit, MtlType, AgioFlag, Cess, Price1, Price2 From Pub_CJB "
                                        "Where Code In ('010101', '020102', '050101') Order By Code")),
                 QStringList({QStringLiteral("010101|瓶|箱/提=24=6|0|1|13|1.4|1.3"),
                              QStringLiteral("020102|支|箱/盒=72=12|0|0|13|9.5|9"),
                              QStringLiteral("050101|次||1|0|6|10|8")}));
        QCOMPARE(Scalar(c, QStringLiteral("Select Count(*) From Pub_CJB Where Remark Is Null Or BarCode Is Null Or FZUnit Is Null Or XHType Is Null")),
                 QStringLiteral("0"));
        QCOMPARE(Rows(c, QStringLiteral("Select GroupCode, GroupName From v_PubCJB Where Code = '010101'")),
                 QStringList{QStringLiteral("0101|饮料")});
        // Equal counts catch a view that drops goods or repeats them.
        QCOMPARE(Scalar(c, QStringLiteral("Select Count(*) From v_Pub_CJB")),
                 Scalar(c, QStringLiteral("Select Count(*) From Pub_CJB")));
        // Counts rows whose code matches no goods. The first argument fills both places of %1, so
        // JXC_CKCJB with CLCode ends in "M.Code = JXC_CKCJB.CLCode". A Null code matches nothing
        // and is counted too.
        const QString orphans = QStringLiteral(
            "Select Count(*) From %1 Where Not Exists (Select 1 From Pub_CJB As M Where M.Code = %1.%2)");
        QCOMPARE(Scalar(c, orphans.arg(QStringLiteral("JXC_CKCJB"), QStringLiteral("CLCode"))), QStringLiteral("0"));
        QCOMPARE(Scalar(c, orphans.arg(QStringLiteral("SC_BOM"), QStringLiteral("Code"))), QStringLiteral("0"));
        QCOMPARE(Scalar(c, orphans.arg(QStringLiteral("SC_BOM"), QStringLiteral("ParentCode"))), QStringLiteral("0"));
        // The shared component is 040104: it belongs to 040102 and 040103, and the next check
        // finds those two under 040101.
        QCOMPARE(Rows(c, QStringLiteral("Select ParentCode From SC_BOM Where Code = '040104' Order By ParentCode")),
                 QStringList({QStringLiteral("040102"), QStringLiteral("040103")}));
        QCOMPARE(Rows(c, QStringLiteral("Select Code From SC_BOM Where ParentCode = '040101' Order By OrderNo")),
                 QStringList({QStringLiteral("040102"), QStringLiteral("040103"), QStringLiteral("050102")}));
    }

    // Every column of the template's goods and groups comes over as it is
    // stored there, Nulls as Nulls, numbers as numbers.
    void newSetGoodsEqualTheTemplateColumnByColumn_data() { dbtest::AddKindRows(); }
    void newSetGoodsEqualTheTemplateColumnByColumn()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_SERVER(kind);
        makeFolder();
        auto set = initialisedSet(kind);
        QVERIFY(set);
        auto mtl = OpenFile(m_mtl);
        const QString nulls = QStringLiteral(
            "Select Count(*) From Pub_CJB Where %1 Is Null");
        // The price query depends on numeric storage: 050101 has Price1 10 and Price2 8, and as
        // text 10 would sort below 8 and drop the row. The sums cover number columns in the same
        // way. Counting Is Null tells Null from empty text without relying on how Rows prints
        // either.
        for (const QString& sql : {QStringLiteral("Select * From Pub_CJGroup Order By ID"), QStringLiteral("Select * From Pub_CJB Order By ID"),
                                   QStringLiteral("Select Code From Pub_CJB Where SalePrice > Price1 And Price1 > Price2 Order By Code"),
                                   QStringLiteral("Select Sum(Cess) As C, Sum(AgioFlag) As A, Sum(MtlType) As M, Sum(UseDate) As U From Pub_CJB"),
                                   nulls.arg(QStringLiteral("DefaultCK")), nulls.arg(QStringLiteral("BillDate")),
                                   nulls.arg(QStringLiteral("JF"))})
            QCOMPARE(Rows(set.get(), sql), Rows(mtl.get(), sql));
    }

    // A set made for a named company shows that company, not the product's
    // default one: its name, and the contact rows left for the operator.
    void aNamedSetGetsItsOwnCompany_data() { dbtest::AddKindRows(); }
    void aNamedSetGetsItsOwnCompany()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_SERVER(kind);
        makeFolder();
        // The blanks around the name are deliberate: CorpName is expected back without them.
        auto set = initialisedSet(kind, QStringLiteral(" 甲有限公司 "));
        QVERIFY(set);
        QCOMPARE(company(set.get()),
                 QStringList({QStringLiteral("CorpName|甲有限公司"), QStringLiteral("CorpAddress|"), QStringLiteral("CorpTel|"),
                              QStringLiteral("CorpFax|"), QStringLiteral("CorpPost|"), QStringLiteral("CorpWebUrl|"),
                              QStringLiteral("CorpBankName|"), QStringLiteral("CorpBankNumber|"), QStringLiteral("LinkMan|"),
                              QStringLiteral("Mobile|")}));
        auto mtl = OpenFile(m_mtl);
        QCOMPARE(goods(set.get()), goods(mtl.get())); // the goods as for any new set
    }

    // When the template has no group table, the set must keep both its groups and its goods, the
    // company rows are written all the same, and the error log names DBInitMtl. The set gets one
    // group and one goods row of its own first, so that a loss would be visible.
    void templateWithoutGroupsKeepsTheGoods()
    {
        makeFolder();
        {
            auto mtl = OpenFile(m_mtl);
            EXEC_ON(mtl, QStringLiteral("Drop Table Pub_CJGroup"));
        }
        QString source, user, dbName;
        auto set = newSet(db::KindFile, source, user, dbName);
        QVERIFY(set);
        EXEC_ON(set, QStringLiteral("Insert Into Pub_CJGroup (ID, Code, Name) Values (1, 'G', '组')"));
        EXEC_ON(set, QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name) Values (1, 1, 'A', '甲')"));
        const QStringList before = goods(set.get());
        // An entry left by an earlier run would satisfy the check at the end, so the log has to
        // start out absent.
        QFile::remove(ErrorLogPath());
        DBInitMtl(source, user, dbName);
        QCOMPARE(goods(set.get()), before);
        QVERIFY(company(set.get()).first() != QStringLiteral("CorpName|")); // the company rows are still written
        QFile log(ErrorLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("DBInitMtl")));
    }

    // Two cases in one test: an existing set whose template is gone keeps its goods, and a set
    // file that does not exist is not created. Opening a file database can create an empty file,
    // hence the checks on both paths.
    void missingTemplateOrSetChangesNothing()
    {
        makeFolder();
        QString source, user, dbName;
        auto set = newSet(db::KindFile, source, user, dbName);
        QVERIFY(set);
        EXEC_ON(set, QStringLiteral("Insert Into Pub_CJB (ID, Code, Name) Values (1, 'A', '甲')"));
        QVERIFY(QFile::remove(m_mtl));
        const QStringList before = goods(set.get());
        DBInitMtlGoods(source, user, dbName);
        QCOMPARE(goods(set.get()), before);
        QVERIFY(!QFile::exists(m_mtl)); // not made by the attempt

        const QString missing = m_prog->file(QStringLiteral("none.sys"));
        DBInitMtl(missing, QString(), QString());
        QVERIFY(!QFile::exists(missing));
    }

    // The template gets a filled column that the set does not have. The copy must go on with the
    // columns the two share instead of failing on the unknown one; goods() does not select Extra,
    // so it compares just the others.
    void goodsTemplateColumnsTheSetLacksAreLeftOut()
    {
        makeFolder();
        {
            auto mtl = OpenFile(m_mtl);
            EXEC_ON(mtl, QStringLiteral("Alter Table Pub_CJB Add Column Extra VARCHAR(20)"));
            EXEC_ON(mtl, QStringLiteral("Update Pub_CJB Set Extra='x'"));
        }
        QString source, user, dbName;
        auto set = newSet(db::KindFile, source, user, dbName);
        QVERIFY(set);
        DBInitMtl(source, user, dbName);
        auto mtl = OpenFile(m_mtl);
        QCOMPARE(goods(set.get()), goods(mtl.get()));
    }

    void updateTableFromAnotherDatabase()
    {
        makeFolder();
        QString source, user, dbName;
        auto set = newSet(db::KindFile, source, user, dbName);
        QVERIFY(set);
        // The test's own connection is given up before the same file is opened again as the
        // run-wide one, which DBAdoConnect sets up from DBSetting.
        set.reset();
        DBSetting().DBSource = source;
        QVERIFY(DBAdoConnect(gDbAdoRef()));
        db::Connection* ado = gDbAdo();

        auto other = OpenNewFile(m_prog->file(QStringLiteral("other.sys")));
        QVERIFY(other);
        EXEC_ON(other, QStringLiteral("Create Table Pub_TypeList (ID INTEGER, Code VARCHAR(50), Name VARCHAR(100), Foreign1 INTEGER)"));
        EXEC_ON(other, QStringLiteral("Insert Into Pub_TypeList Values (1, 'A', '甲', 5)"));
        EXEC_ON(other, QStringLiteral("Insert Into Pub_TypeList Values (2, 'B', '乙', 6)"));
        EXEC_ON(other, QStringLiteral("Create Table OnlyHere (ID INTEGER)"));

        // The target is the run-wide connection, the source the one passed in. Exactly two rows
        // are expected afterwards, so the copy replaces what the table held.
        QVERIFY(DBUpdateTableSysToAdo(other.get(), QStringLiteral("Pub_TypeList")));
        QCOMPARE(Rows(ado, QStringLiteral("Select ID, Code, Name From Pub_TypeList Order By ID")),
                 QStringList({QStringLiteral("1|A|甲"), QStringLiteral("2|B|乙")}));

        // A table the source lacks, or one the set lacks, changes nothing.
        const QStringList units = Rows(ado, QStringLiteral("Select * From Sys_UnitTran Order By OrderNo"));
        // With no rows to begin with, the comparison after the refused copy could not tell an
        // emptied table from an untouched one.
        QVERIFY(!units.isEmpty());
        QVERIFY(!DBUpdateTableSysToAdo(other.get(), QStringLiteral("Sys_UnitTran")));
        QCOMPARE(Rows(ado, QStringLiteral("Select * From Sys_UnitTran Order By OrderNo")), units);
        QVERIFY(!DBUpdateTableSysToAdo(other.get(), QStringLiteral("OnlyHere")));
        QVERIFY(!ado->TableExists(QStringLiteral("OnlyHere")));

        // A table that cannot be emptied keeps its rows: the copy is not appended to them.
        QVERIFY(ado->Execute(QStringLiteral("Create Trigger KeepTypes Before Delete On Pub_TypeList "
                                            "Begin Select Raise(Abort, 'kept'); End")));
        // The trigger aborts deletes on the target. This third source row makes the outcome
        // visible: C would appear if the copy went ahead after the failed delete.
        EXEC_ON(other, QStringLiteral("Insert Into Pub_TypeList Values (3, 'C', '丙', 7)"));
        QVERIFY(!DBUpdateTableSysToAdo(other.get(), QStringLiteral("Pub_TypeList")));
        QCOMPARE(Rows(ado, QStringLiteral("Select ID, Code, Name From Pub_TypeList Order By ID")),
                 QStringList({QStringLiteral("1|A|甲"), QStringLiteral("2|B|乙")}));
    }

    void mtlFilePath_data()
    {
        QTest::addColumn<int>("runInfo");
        QTest::addColumn<bool>("parent");
        QTest::newRow("program folder") << 0 << false;
        QTest::newRow("data root above") << 1 << true;
    }
    // With RunInfo 0 the template lies in Data below the program folder, with 1 in Data beside it:
    // for a program folder /a/b that is /a/b/Data/mtl12.sys and /a/Data/mtl12.sys. Just the path
    // is compared, so the file need not exist.
    void mtlFilePath()
    {
        QFETCH(int, runInfo);
        QFETCH(bool, parent);
        testsupport::ProgramFolder prog;
        SysIni().RunInfo = runInfo;
        SoftParm().DftDBMtlFile = QStringLiteral("mtl12.sys");
        const QString root = parent ? QFileInfo(prog.path()).absolutePath() : prog.path();
        QCOMPARE(DftMtlFilePath(), root + QStringLiteral("/Data/mtl12.sys"));
        SysIni().RunInfo = 0;
    }
};

// A main of its own keeps one scripted dialogs scope alive for the whole run, so no test needs to
// set one up. The application object comes first because the other objects live inside its
// lifetime.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ui::ScriptedDialogsScope dialogs;
    TstNewSet t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_newset.moc"

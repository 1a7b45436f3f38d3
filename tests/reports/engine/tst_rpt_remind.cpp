// Reminder marks of the report tree and what the report and reminder
// openers hand to the report window, headless: the definitions on a small
// system database of their own, the reminder statements on an account set of
// each kind.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/System.h"
#include "reports/RptOpen.h"
#include "reports/RptRemind.h"
#include <QCoreApplication>
#include <QTest>

namespace {

// One row for the AnlyList table; initTestCase derives OrderNo and Name from the id.
struct Def {
    long id, parent;
    int isTip;
    QString query;
};

// The definitions of the tests: a folder 38 holding reminders of every kind,
// a folder 44 that is no reminder itself, rows that loop back, and a
// top-level reminder outside 38.
QList<Def> Defs()
{
    // Parent 0 is the top level. The statements are picked for their outcome on the three rows
    // OpenSet writes: Flag In (2,3) finds two, Flag=2 one, Flag=9 none, Count(*) returns one row
    // in any case, and vbt_no_such_table is never created. 60 and 61 name each other as parent, so
    // a walk from 0 does not reach them.
    return {
        {38, 0, 0, QString()},
        {40, 38, 1, QStringLiteral("Select * From vbt_tip Where Flag In (2,3)")},
        {41, 38, 1, QStringLiteral("Select Count(*) As N From vbt_tip")},
        {42, 38, 1, QStringLiteral("Select ID From vbt_tip Where Flag=9")},
        {43, 38, 1, QStringLiteral("Select * From vbt_no_such_table")},
        {44, 38, 0, QStringLiteral("Select * From vbt_tip")},
        {45, 44, 1, QStringLiteral("Select ID, Flag From vbt_tip Where Flag=2")},
        {46, 38, 1, QString()}, // a folder of reminders
        // A second row 38 below 45: the parent chain loops back to the folder.
        {38, 45, 1, QStringLiteral("Select * From vbt_tip")},
        {60, 61, 1, QStringLiteral("Select * From vbt_tip")},
        {61, 60, 1, QStringLiteral("Select * From vbt_tip Where Flag=9")},
        {70, 0, 1, QStringLiteral("Select * From vbt_tip")},
    };
}

} // namespace

// The system database with the definitions is built once and shared by all tests here; the account
// set is opened anew by each test that runs reminder statements.
class TstRptRemind : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    // Declared before m_sys and so destroyed after it: the connection is gone before the folder
    // that holds its file.
    testsupport::ProgramFolder m_folder;
    db::Connection m_sys;

    // The account set is asked for at the moment of the call, so take the sources after OpenSet.
    // The const_cast is needed because this method is const while RemindSources holds a plain
    // pointer.
    RemindSources Sources() const
    {
        RemindSources s;
        s.sys = const_cast<db::Connection*>(&m_sys);
        s.set = gDbAdo();
        return s;
    }

    // Gives each test the same start: vbt_tip is dropped if an earlier run left it in the reused
    // set, then created with the flags 2, 3 and 5, on which the expected marks rest.
    void OpenSet(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("JXC_CKCJB"), QStringLiteral("Pub_CJB")}));
        billtest::Exec(QStringLiteral("Drop Table If Exists vbt_tip"));
        QVERIFY(billtest::Exec(QStringLiteral("Create Table vbt_tip (ID INTEGER, Flag INTEGER)")));
        QVERIFY(billtest::Exec(QStringLiteral("Insert Into vbt_tip (ID, Flag) Values (1, 2), (2, 3), (3, 5)")));
    }

private slots:
    void initTestCase()
    {
        SetRegBase(QStringLiteral("SOFTWARE\\Pelvarin\\velbo"),
                   {QStringLiteral("Postion"), QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile")});
        // The kind is set before the file is created, and the source before the connection is
        // opened.
        m_sys.SetKind(db::KindFile);
        const QString file = m_folder.file(QStringLiteral("sys.sys"));
        QVERIFY(m_sys.CreateDatabase(file, {}).isEmpty());
        m_sys.SetSource(file);
        QVERIFY2(m_sys.Open(), qPrintable(m_sys.LastError()));
        QVERIFY(m_sys.Execute(QStringLiteral("Create Table AnlyList (ID INTEGER, ParentID INTEGER, OrderNo INTEGER, "
                                             "Name VARCHAR(100), IsTip INTEGER, SqlQuery TEXT, IsHide INTEGER)")));
        // The statements are bound as values, so their text needs no quoting. The casts to
        // qlonglong are there because QVariant has no constructor of its own for long.
        for (const Def& d : Defs())
            QVERIFY(m_sys.Execute(QStringLiteral("Insert Into AnlyList (ID, ParentID, OrderNo, Name, IsTip, SqlQuery) "
                                                 "Values (?, ?, ?, ?, ?, ?)"),
                                  {qlonglong(d.id), qlonglong(d.parent), qlonglong(d.id), QStringLiteral("R%1").arg(d.id),
                                   d.isTip, d.query}));
    }

    void topOneRewrite_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("runs");
        // The star is replaced by "Top 1 * " with a blank of its own, which is why two blanks
        // stand before From.
        QTest::newRow("select star") << QStringLiteral("Select * From Equip_JYJH Where JHState In (2,3)")
                                     << QStringLiteral("Select Top 1 *  From Equip_JYJH Where JHState In (2,3)");
        QTest::newRow("no star") << QStringLiteral("Select ID From T") << QStringLiteral("Select ID From T");
        // The star inside Count(*) is replaced too, which no longer makes a valid statement. Such
        // a reminder has to run as stored, which marksBelowAFolder checks with definition 41.
        QTest::newRow("every star") << QStringLiteral("Select *, Count(*) From T")
                                    << QStringLiteral("Select Top 1 * , Count(Top 1 * ) From T");
    }
    void topOneRewrite()
    {
        QFETCH(QString, stored);
        QFETCH(QString, runs);
        QCOMPARE(RemindTopOne(stored), runs);
    }

    void marksBelowAFolder_data() { dbtest::AddKindRows(); }
    void marksBelowAFolder()
    {
        QFETCH(int, kind);
        OpenSet(kind);
        RemindMarks marks;
        // A fresh object has no marks yet, which is different from an empty list made by Create.
        QVERIFY(!marks.Exists());
        // A mark from an earlier refresh on the report whose statement now fails.
        marks.Create();
        // A mark's key is the report's id followed by K.
        marks.Mark(QStringLiteral("43K"));
        // The log is shared by the tests of this class, so only the lines added after this point
        // are looked at.
        const int logBefore = m_folder.logLines().size();

        // The walk starts at parent 0 and is narrowed to definition 38 and what lies below it.
        const Result r = UpdateRemindCount(Sources(), marks, 0, QStringLiteral("38"));
        QVERIFY2(r.ok, qPrintable(r.reason));
        // 40 through its one-row form, 41 as stored (Count(*) fails rewritten),
        // 45 below a folder that is no reminder; the row 38 that loops back
        // is met again and neither counted nor entered;
        // 42 finds nothing, 46 has no statement, 43 fails both ways and loses its mark, 70 lies
        // outside the list, 60 and 61 below no visited row.
        QCOMPARE(marks.Keys(), (QStringList{QStringLiteral("40K"), QStringLiteral("41K"), QStringLiteral("45K")}));
        const QStringList log = m_folder.logLines().mid(logBefore);
        // Just one line, for 43. The rewritten form of 41 fails as well, but its stored form then
        // succeeds, so it is not reported.
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().contains(QLatin1String("UpdateRemindCount")) && log.first().contains(QLatin1String("43K")),
                 qPrintable(log.first()));
    }

    void refreshKeepsWhatItDoesNotVisit_data() { dbtest::AddKindRows(); }
    void refreshKeepsWhatItDoesNotVisit()
    {
        QFETCH(int, kind);
        OpenSet(kind);
        RemindMarks marks;
        // An empty list sets no limit: everything reachable from the top is visited, 70 included.
        QVERIFY(UpdateRemindCount(Sources(), marks, 0, QString()).ok);
        QVERIFY(marks.Has(QStringLiteral("70K")));
        QVERIFY(marks.Has(QStringLiteral("40K")));
        // The rows go: a refresh of 38 takes the marks below it away, 70 keeps its own.
        QVERIFY(billtest::Exec(QStringLiteral("Delete From vbt_tip")));
        QVERIFY(UpdateRemindCount(Sources(), marks, 0, QStringLiteral("38")).ok);
        // 41 keeps its mark on the empty table because Count(*) still returns a row, holding 0. 40
        // and 45 find nothing now and lose theirs; 70 would find nothing either but was not
        // visited.
        QCOMPARE(marks.Keys(), (QStringList{QStringLiteral("41K"), QStringLiteral("70K")}));
    }

    void loopStartingInside_data() { dbtest::AddKindRows(); }
    void loopStartingInside()
    {
        QFETCH(int, kind);
        OpenSet(kind);
        RemindMarks marks;
        // 60 and 61 are each other's parent: 61 is read once, 60 (the start) not again.
        QVERIFY(UpdateRemindCount(Sources(), marks, 60, QString()).ok);
        // From 60 the walk reads 61, whose Flag=9 finds nothing, and stops there because its child
        // is the start.
        QCOMPARE(marks.Keys(), QStringList());
        QVERIFY(UpdateRemindCount(Sources(), marks, 61, QString()).ok);
        // From 61 it reads 60, which selects the whole table and is marked.
        QCOMPARE(marks.Keys(), QStringList{QStringLiteral("60K")});
    }

    void refusedInputs()
    {
        RemindMarks marks;
        RemindSources s = Sources();
        // The list becomes part of a statement. This text would close the bracket and add a
        // condition that holds for every row, so it has to be refused, and no mark may be set.
        const Result bad = UpdateRemindCount(s, marks, 0, QStringLiteral("38) Or (1=1"));
        QVERIFY(!bad.ok);
        QVERIFY(marks.Keys().isEmpty());
        // A missing system connection is reported as a failed result.
        s.sys = nullptr;
        QVERIFY(!UpdateRemindCount(s, marks, 0, QString()).ok);
        // A definitions table that is not there, and a table that is none.
        s = Sources();
        s.table = QStringLiteral("AnlyListEx");
        QVERIFY(!UpdateRemindCount(s, marks, 0, QString()).ok);
        s.table = QStringLiteral("Pub_Customer");
        QVERIFY(!UpdateRemindCount(s, marks, 0, QString()).ok);
    }

    void stockLimit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("warehouses");
        QTest::addColumn<bool>("marked");
        // The rows are written by hand because the kind is crossed with the warehouses granted:
        // two kinds by four cases make eight rows.
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            QTest::newRow(qPrintable(k + " every warehouse")) << kind << true << QStringList() << true;
            QTest::newRow(qPrintable(k + " the short one")) << kind << false << QStringList{QStringLiteral("O'Neil仓")}
                                                           << true;
            QTest::newRow(qPrintable(k + " another")) << kind << false << QStringList{QStringLiteral("总仓")} << false;
            // An empty list without the right to every warehouse means none, not all.
            QTest::newRow(qPrintable(k + " none granted")) << kind << false << QStringList() << false;
        }
    }
    void stockLimit()
    {
        QFETCH(int, kind);
        QFETCH(bool, all);
        QFETCH(QStringList, warehouses);
        QFETCH(bool, marked);
        OpenSet(kind);
        // m_sys lives on from row to row; a run that stopped before its own clean-up at the end
        // would otherwise leave a second 406.
        QVERIFY(m_sys.Execute(QStringLiteral("Delete From AnlyList Where ID=406")));
        // The stored statement can never find a row, as 1=0 is false, so a mark on 406 can come
        // only from the check of the stock limits.
        QVERIFY(m_sys.Execute(QStringLiteral("Insert Into AnlyList (ID, ParentID, OrderNo, Name, IsTip, SqlQuery) "
                                             "Values (406, 0, 406, '库存报警', 1, 'Select * From vbt_tip Where 1=0')")));
        QVERIFY(billtest::Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name) Values (1, 'G1', '螺丝'), (2, 'G2', '螺母')")));
        // G1 in O'Neil仓 below its lower limit; G2 in 总仓 within its limits.
        QVERIFY(billtest::Exec(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) "
                                              "Values (?, 'G1', 2, 0, 5), ('总仓', 'G2', 10, 20, 5)"),
                               {QStringLiteral("O'Neil仓")}));
        RemindSources s = Sources();
        s.allWarehouses = all;
        s.warehouses = warehouses;
        RemindMarks marks;
        QVERIFY(UpdateRemindCount(s, marks, 0, QStringLiteral("406")).ok);
        QCOMPARE(marks.Has(QStringLiteral("406K")), marked);
        // Above a set upper limit counts as well; an upper limit of 0 is none.
        QVERIFY(billtest::Exec(QStringLiteral("Update JXC_CKCJB Set Amount=3")));
        // Sets G2 to 30, above its upper limit of 20, while G1 stays at 3, below 5. Now each
        // warehouse has one article outside its limits.
        QVERIFY(billtest::Exec(QStringLiteral("Update JXC_CKCJB Set Amount=30 Where CLCode='G2'")));
        QVERIFY(UpdateRemindCount(s, marks, 0, QStringLiteral("406")).ok);
        // Either warehouse is now enough for a mark; the row with none granted is the one that
        // stays unmarked.
        QCOMPARE(marks.Has(QStringLiteral("406K")), all || warehouses.contains(QStringLiteral("O'Neil仓")) ||
                                                       warehouses.contains(QStringLiteral("总仓")));
        // Takes 406 out again, since a refresh from the top in another test would visit it too.
        QVERIFY(m_sys.Execute(QStringLiteral("Delete From AnlyList Where ID=406")));
    }

    void markedTexts()
    {
        RemindMarks marks;
        // Asking before Create is allowed and gives the plain text.
        QCOMPARE(RemindMarkedText(marks, QStringLiteral("412K"), QStringLiteral("X")), QStringLiteral("X"));
        marks.Create();
        marks.Mark(QStringLiteral("412K"));
        QCOMPARE(RemindMarkedText(marks, QStringLiteral("412K"), QStringLiteral("X")), QStringLiteral("X[*]"));
        // The key has to match in full: without its K it finds no mark.
        QCOMPARE(RemindMarkedText(marks, QStringLiteral("412"), QStringLiteral("X")), QStringLiteral("X"));
    }

    // An invalid QVariant means that the setting is not written at all, which is not the same as a
    // stored 0.
    void openings_data()
    {
        QTest::addColumn<QVariant>("showRemind");
        QTest::addColumn<QVariant>("tipType");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<long>("type");
        QTest::newRow("settings missing") << QVariant() << QVariant() << false << 0L;
        QTest::newRow("off") << QVariant(0) << QVariant(7) << false << 0L;
        // Reminders are on but no type is stored: the window opens with type 1.
        QTest::newRow("on, no type") << QVariant(1) << QVariant() << true << 1L;
        // Settings stored as text count as numbers, both the switch and the type.
        QTest::newRow("on, type") << QVariant(QStringLiteral("1")) << QVariant(QStringLiteral("412")) << true << 412L;
    }
    void openings()
    {
        QFETCH(QVariant, showRemind);
        QFETCH(QVariant, tipType);
        QFETCH(bool, opens);
        QFETCH(long, type);
        // The number becomes the end of the setting's name, so each product has a switch of its
        // own.
        SoftParm().SoftID = 12;
        SoftParm().RptStrIndex = QStringLiteral("1,2,3");
        SysIni().ShowDebug = 1;
        QCOMPARE(RemindSettingName(), QStringLiteral("ShowRemind12"));
        // Settings outlast a row: without this "on, no type" would still read the 7 that "off" has
        // stored and open with that type.
        ClearRegSetting();
        // The setting of another product does not count.
        SaveRegSetting(QStringLiteral("ShowRemind95"), 1);
        if (showRemind.isValid())
            SaveRegSetting(QStringLiteral("ShowRemind12"), showRemind);
        if (tipType.isValid())
            SaveRegSetting(QStringLiteral("TipAnlyType"), tipType);
        const std::optional<ReportOpenCall> c = RemindOpening();
        QCOMPARE(bool(c), opens);
        // The fields can be read only when there is an opening; the rows that do not open end with
        // the check above.
        if (c) {
            QCOMPARE(c->anlyType, type);
            QCOMPARE(c->table, QStringLiteral("AnlyList"));
            QCOMPARE(c->rptIndex, QStringLiteral("1,2,3"));
            QVERIFY(c->showNav && c->remind);
            QCOMPARE(c->showDebug, 1);
            QCOMPARE(c->caption, QStringLiteral("提醒显示"));
        }
        // An ordinary opening passes its type on unchanged, here -1, and shows neither the tree
        // nor the reminder caption. The index list comes from the product's settings in both ways
        // of opening.
        const ReportOpenCall r = ReportOpening(-1, false);
        QCOMPARE(r.anlyType, -1L);
        QVERIFY(!r.showNav && !r.remind && r.caption.isEmpty());
        QCOMPARE(r.rptIndex, QStringLiteral("1,2,3"));
    }
};

// A QCoreApplication is enough, as nothing here creates a window.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstRptRemind t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_rpt_remind.moc"

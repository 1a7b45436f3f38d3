// The workspace's data: the built-in page catalogue, the workspace icons and
// their pictures, the saved page layouts and the report lists, on both kinds
// of database.
#include "controls/forms/CommandIconTable.h"
#include "controls/forms/frmPubRes.h"
#include "core/Module.h"
#include "core/SysDb.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/listview/ListViewModel.h"
#include "platform/ui/IconTheme.h"
#include "platform/ui/ImageList.h"
#include "records/forms/Module.h"
#include "shell/CmdTable.h"
#include "shell/NavCatalog.h"
#include "shell/WorkspacePos.h"
#include "shell/frmDocument.h"
#include "TestSupport.h"
#include <QHash>
#include <QSet>
#include <QTest>

namespace {

// MakeTables puts the table name in for %1, so both position tables have the same columns. The
// CHECK turns away exactly one key, "9999K", which gives failedSaveKeepsTheEarlierLayout a row
// that fails while the row before it is accepted.
const char kPosTable[] = "CREATE TABLE %1 (CurPage INTEGER, No INTEGER, Key VARCHAR(50) CHECK (Key <> '9999K'), "
                         "Name VARCHAR(100), Left FLOAT, Top FLOAT)";
// IsHide has neither a default nor a NOT NULL, so a report row can leave it open. reportList needs
// that for its report without an IsHide value.
const char kAnlyTable[] = "CREATE TABLE AnlyList (ID INTEGER, ParentID INTEGER, OrderNo INTEGER, Name VARCHAR(100), "
                          "IsHide INTEGER)";

void MakeTables(db::Connection& c)
{
    QVERIFY2(c.Execute(QString::fromLatin1(kPosTable).arg(QStringLiteral("ListViewPos"))), qPrintable(c.LastError()));
    QVERIFY2(c.Execute(QString::fromLatin1(kPosTable).arg(QStringLiteral("ListRelViewPos"))), qPrintable(c.LastError()));
    QVERIFY2(c.Execute(QString::fromLatin1(kAnlyTable)), qPrintable(c.LastError()));
}

// A function list as the workspace makes it.
void MakeList(listview::ListViewModel& l, const QString& table = QStringLiteral("ListViewPos"))
{
    l.SetView(listview::lvwIcon);
    // The tag is how a list tells SaveListViewPos and LoadListViewPos which table holds its rows,
    // as neither takes a table name. A list with the wrong tag would read or write the other
    // list's layout.
    l.SetTag(table);
    l.SetIcons(&frmPubRes::imgListSamll());
}

// The keys in list order, counted from 1 as the list items are. Comparing two results therefore
// checks the order of the items as well as which ones are there.
QStringList Keys(const listview::ListViewModel& l)
{
    QStringList out;
    for (int i = 1; i <= l.ListItems().Count(); ++i)
        out << l.ListItems().Item(i).Key();
    return out;
}

// The captions in the same order as Keys, so entry n of both results belongs to the same item.
QStringList Texts(const listview::ListViewModel& l)
{
    QStringList out;
    for (int i = 1; i <= l.ListItems().Count(); ++i)
        out << l.ListItems().Item(i).Text();
    return out;
}

} // namespace

// The catalogue, icon and report group tests need no database. Those on shipped data open the
// system database of a ProgramFolder, and those on saving, loading and report rows make their own
// tables through MakeTables in m_scratch. A slot with a "_data" partner runs once per row, and the
// partners that call AddKindRows repeat the test for each kind of database.
class TstWorkspace : public QObject {
    Q_OBJECT

private slots:
    // --- the built-in catalogue ---

    void catalogueOfEachPage_data()
    {
        QTest::addColumn<int>("page");
        // nav and rel are the item counts of the two lists of a page; first and last are the
        // captions at both ends of the nav list, which pin its order without naming every item.
        QTest::addColumn<int>("nav");
        QTest::addColumn<int>("rel");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("1 purchase") << 1 << 6 << 5 << "采购订单" << "采购付款";
        QTest::newRow("2 selling") << 2 << 7 << 5 << "销售订单" << "现款销售";
        QTest::newRow("3 warehouse") << 3 << 8 << 5 << "领料" << "库存调拨";
        QTest::newRow("4 vouchers") << 4 << 6 << 0 << "期末结账" << "凭证录入";
        QTest::newRow("5 cash and bank") << 5 << 4 << 4 << "费用开支" << "银行存取款";
        QTest::newRow("7 personnel") << 7 << 6 << 0 << "调动管理" << "人事档案";
        QTest::newRow("8 payroll") << 8 << 7 << 4 << "帐套设置" << "帐套人员设置";
        QTest::newRow("15 personnel data") << 15 << 3 << 4 << "人事资料" << "类别维护";
        QTest::newRow("16 simple stock") << 16 << 5 << 3 << "采购收货" << "库存调拨";
        QTest::newRow("107 analyses") << 107 << 4 << 4 << "采购分析" << "销售分析";
        QTest::newRow("108 master data") << 108 << 6 << 5 << "客户资料" << "供应商";
        QTest::newRow("109 maintenance") << 109 << 6 << 3 << "系统选项" << "数据备份";
        // Pages without a catalogue must give two empty lists, not an error. first and last are
        // not compared for them.
        QTest::newRow("0 none") << 0 << 0 << 0 << "" << "";
        QTest::newRow("6 none") << 6 << 0 << 0 << "" << "";
        QTest::newRow("13 none") << 13 << 0 << 0 << "" << "";
    }
    void catalogueOfEachPage()
    {
        QFETCH(int, page);
        QFETCH(int, nav);
        QFETCH(int, rel);
        QFETCH(QString, first);
        QFETCH(QString, last);
        listview::ListViewModel lstNav, lstRel;
        MakeList(lstNav);
        MakeList(lstRel, QStringLiteral("ListRelViewPos"));
        // Whatever the lists held before goes, and a second fill gives the same items.
        lstNav.ListItems().Add(0, QStringLiteral("1K"), QStringLiteral("old"));
        // "1K" reads as command 1, so a leftover would fail the check for ids above 1000 as well
        // as the count.
        lstRel.ListItems().Add(0, QStringLiteral("1K"), QStringLiteral("old"));
        LoadNavFuncList(&lstNav, page);
        LoadRelFuncList(&lstRel, page);
        const QStringList once = Keys(lstNav);
        LoadNavFuncList(&lstNav, page);
        QCOMPARE(Keys(lstNav), once);
        QCOMPARE(lstNav.ListItems().Count(), nav);
        QCOMPARE(lstRel.ListItems().Count(), rel);
        // An empty list has no item 1 to ask for, so the captions are compared only on pages with
        // entries.
        if (nav > 0) {
            QCOMPARE(lstNav.ListItems().Item(1).Text(), first);
            QCOMPARE(lstNav.ListItems().Item(nav).Text(), last);
        }
        for (listview::ListViewModel* l : {&lstNav, &lstRel})
            for (int i = 1; i <= l->ListItems().Count(); ++i) {
                const listview::ListItem it = l->ListItems().Item(i);
                QVERIFY(it.Key().endsWith(QLatin1Char('K')));
                QVERIFY2(CmdIdOfKey(it.Key()) > 1000, qPrintable(it.Key()));
                // The key must be the bare number plus "K". A key such as "1e3K" ends in K too,
                // but reads as 1 and comes back as "1K", which differs.
                QCOMPARE(QString::number(CmdIdOfKey(it.Key())) + QLatin1Char('K'), it.Key());
                // toInt gives 0 for text that is no number, so the range check also proves that
                // the catalogue stores a picture's position and not its key.
                const int pic = it.Icon().toInt();
                QVERIFY(pic >= 1 && pic <= 8);
            }
    }

    void catalogueSharesPicturesByPosition()
    {
        listview::ListViewModel l;
        MakeList(l);
        LoadNavFuncList(&l, 3);
        // "库存变更单", "库存盘点" and "库存调拨" all show picture 6, the image keyed "1319K".
        for (const QString& key : {QStringLiteral("1051K"), QStringLiteral("1382K"), QStringLiteral("1094K")})
            QCOMPARE(l.ListItems().Item(key).Icon().toInt(), 6);
        // Ties the number 6 to a key. An icon put in before that position would shift the picture
        // of every catalogue entry that counts on it, and this line would show it.
        QCOMPARE(frmPubRes::imgListSamll().Key(6), QStringLiteral("1319K"));
    }

    // The id is the run of digits at the start of the key; 0 is the answer when there is none or
    // the number cannot be held.
    void cmdIdOfKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("id");
        QTest::newRow("command key") << "1221K" << 1221;
        QTest::newRow("no K") << "1381" << 1381;
        QTest::newRow("letters first") << "K1221" << 0;
        QTest::newRow("empty") << "" << 0;
        // Reading stops at the first character that is no digit, so this gives 1 and not 1000.
        QTest::newRow("exponent is no number") << "1e3K" << 1;
        // 99999999999 is beyond the largest 32-bit int, 2147483647. The result is 0, not a clipped
        // or wrapped number that could hit another command.
        QTest::newRow("too long") << "99999999999K" << 0;
    }
    void cmdIdOfKey()
    {
        QFETCH(QString, key);
        QFETCH(int, id);
        QCOMPARE(CmdIdOfKey(key), id);
    }

    // --- the workspace icons ---

    void workspaceIconsInTheirOrderWithPictures()
    {
        ui::ImageList& icons = frmPubRes::imgListSamll();
        QCOMPARE(icons.Count(), 101);
        // The catalogue refers to pictures by the positions 1 to 8, so these eight keys must keep
        // their places.
        const QStringList first8 = {"1221K", "1067K", "1298K", "1318K", "1317K", "1319K", "1357K", "1295K"};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(icons.Key(i + 1), first8[i]);
        QCOMPARE(icons.Key(88), QStringLiteral("1078K"));
        QCOMPARE(frmPubRes::WorkspaceIconKeys().size(), 101);
        const QStringList keys = frmPubRes::WorkspaceIconKeys();
        // A set drops repeats, so its size equals the length of the list only if no key occurs
        // twice.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 101);
    }

    // Every command of the icon list, the catalogue and the shipped layouts
    // has a picture of the theme the build ships (not a drawn stand-in).
    void everyCommandHasAThemePicture()
    {
        testsupport::ProgramFolder folder(true);
        QVERIFY(OpenDbSys());
        // Ids from the icon list, the catalogue, the router's table and both layout tables meet
        // here. The set keeps an id found in several of them from being looked up and reported
        // more than once.
        QSet<int> ids;
        for (const QString& k : frmPubRes::WorkspaceIconKeys())
            ids << CmdIdOfKey(k);
        for (int page : NavCatalogPages()) {
            for (const NavCatalogEntry& e : NavFuncCatalog(page))
                ids << e.cmdId;
            for (const NavCatalogEntry& e : RelFuncCatalog(page))
                ids << e.cmdId;
        }
        QList<CmdEntry> routed;
        QVERIFY(ReadCmdTable(*gDbSys(), &routed).ok);
        // Without this a nearly empty command table would let the test pass with hardly anything
        // checked.
        QVERIFY(routed.size() > 100);
        for (const CmdEntry& e : std::as_const(routed))
            ids << e.CmdID;
        for (const char* table : {"ListViewPos", "ListRelViewPos"}) {
            db::RecordsetPtr rs = gDbSys()->OpenRecordset(QStringLiteral("Select * From ") + QLatin1String(table));
            QVERIFY(rs);
            for (; !rs->Eof(); rs->MoveNext())
                ids << CmdIdOfKey(rs->Text(QStringLiteral("Key")));
        }
        QStringList missing;
        // Failures are gathered and shown together as "id:name". Nothing after the colon means the
        // command has no icon name; a name there means the theme has no picture for it.
        for (int id : std::as_const(ids)) {
            const QString name = frmPubRes::CommandIconName(id);
            if (name.isEmpty() || ui::ThemeIcon(name).isNull())
                missing << QString::number(id) + QLatin1Char(':') + name;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
        // The connections are closed while the program folder still exists; it goes when the
        // function returns.
        CloseSysDbs();
    }

    // --- the shipped layouts and report lists ---

    void shippedPagesAreNotEmpty()
    {
        testsupport::ProgramFolder folder(true);
        QVERIFY(OpenDbSys());
        // Page 6 is in this list although its built-in catalogue is empty, so its icons must come
        // from the stored layout.
        for (int page : {1, 2, 3, 4, 5, 6, 7, 8, 107, 108, 109}) {
            listview::ListViewModel nav, rel, rpt;
            MakeList(nav);
            MakeList(rel, QStringLiteral("ListRelViewPos"));
            LoadListViewPos(nav, page);
            LoadListViewPos(rel, page);
            // With false the hidden reports stay out, so a page whose reports are all hidden fails
            // here. This list needs no tag, as the group is found from the page number.
            LoadRptList(rpt, page, gDbSys(), false);
            QVERIFY2(nav.ListItems().Count() > 0, qPrintable(QString::number(page)));
            QVERIFY2(rel.ListItems().Count() > 0, qPrintable(QString::number(page)));
            QVERIFY2(rpt.ListItems().Count() > 0, qPrintable(QString::number(page)));
        }
        CloseSysDbs();
    }

    // Every icon of a page the workspace's tabs show, as shipped, is served by
    // the command router or a module's command: a click opens a window, says
    // that its module is not built yet, or runs an action; no shipped icon is
    // dead.
    void shippedIconsReachTheRouter()
    {
        testsupport::ProgramFolder folder(true);
        QVERIFY(OpenDbSys());
        QList<CmdEntry> table;
        const Result r = ReadCmdTable(*gDbSys(), &table);
        QVERIFY2(r.ok, qPrintable(r.reason));
        // Maps a command id to the kind of its router row, or to "module" where only the records
        // module knows the command.
        QHash<int, QString> kindOf;
        for (const CmdEntry& e : std::as_const(table))
            kindOf.insert(e.CmdID, e.Kind);
        // A picture of a command the router has no row for reaches the
        // module that registered it (the type lists of the records module).
        CommandTable moduleCommands;
        RecordsModule records;
        records.Commands(moduleCommands);
        for (int id : moduleCommands.Ids())
            if (!kindOf.contains(id))
                kindOf.insert(id, QStringLiteral("module"));
        QStringList dead;
        for (int page : {2, 3, 4, 5, 6, 107, 108, 109}) {
            for (const QString& tableName : {QStringLiteral("ListViewPos"), QStringLiteral("ListRelViewPos")}) {
                listview::ListViewModel l;
                MakeList(l, tableName);
                LoadListViewPos(l, page);
                for (int i = 1; i <= l.ListItems().Count(); ++i) {
                    const listview::ListItem it = l.ListItems().Item(i);
                    // value() gives an empty string for an id that is not in the map, so an
                    // unknown command and a row without a kind are caught by the same test.
                    if (kindOf.value(CmdIdOfKey(it.Key())).isEmpty())
                        dead << QStringLiteral("%1:%2:%3").arg(tableName).arg(page).arg(it.Key());
                }
            }
        }
        QVERIFY2(dead.isEmpty(), qPrintable(dead.join(QLatin1Char(' '))));
        CloseSysDbs();
    }

    // --- saving and loading a page's layout ---

    void saveThenLoadRestoresEveryIcon_data() { dbtest::AddKindRows(); }
    void saveThenLoadRestoresEveryIcon()
    {
        QFETCH(int, kind);
        DB_OPEN(c, m_scratch, kind);
        MakeTables(*c);
        listview::ListViewModel l;
        MakeList(l);
        LoadNavFuncList(&l, 2);
        for (int i = 1; i <= l.ListItems().Count(); ++i) {
            // Each icon gets its own place: the first 100.5 and 2950, the seventh 700.5 and 2650.
            // The half shows whether a position is cut to a whole number, and Left rising while
            // Top falls shows whether the two are swapped.
            l.ListItems().Item(i).SetLeft(100.0 * i + 0.5);
            l.ListItems().Item(i).SetTop(3000 - 50.0 * i);
        }
        QVERIFY(SaveListViewPos(l, 2, c).ok);
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From ListViewPos Where CurPage=2")).toInt(), 7);
        // Seven rows with 7 as the highest No fit a numbering from 1. No is what keeps the order
        // of the icons for the next load.
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Max(No) From ListViewPos Where CurPage=2")).toInt(), 7);

        listview::ListViewModel back;
        MakeList(back);
        // An item from before the load, which must be gone afterwards; its caption "old" would
        // show up in the comparison of the texts.
        back.ListItems().Add(0, QStringLiteral("1221K"), QStringLiteral("old"), QStringLiteral("1221K"));
        LoadListViewPos(back, 2, c);
        QCOMPARE(Keys(back), Keys(l));
        QCOMPARE(Texts(back), Texts(l));
        for (int i = 1; i <= back.ListItems().Count(); ++i) {
            const listview::ListItem it = back.ListItems().Item(i);
            QCOMPARE(it.Left(), 100.0 * i + 0.5);
            QCOMPARE(it.Top(), 3000 - 50.0 * i);
            // A loaded item carries its key as icon, whereas one filled from the catalogue carries
            // a position from 1 to 8.
            QCOMPARE(it.Icon().toString(), it.Key()); // the picture of its own key
        }
        // Another page and the other table are untouched.
        listview::ListViewModel other;
        MakeList(other, QStringLiteral("ListRelViewPos"));
        LoadListViewPos(other, 2, c);
        QCOMPARE(other.ListItems().Count(), 0);

        // Saving the page again rewrites it: one row per icon, never twice.
        l.ListItems().Remove(1);
        QVERIFY(SaveListViewPos(l, 2, c).ok);
        // Seven saved icons less one leave six. If the save only added rows, the page would now
        // have thirteen.
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From ListViewPos Where CurPage=2")).toInt(), 6);
        // An empty list leaves the page without rows.
        l.ListItems().Clear();
        // Saving an empty list must succeed and still delete the six rows. Treating it as nothing
        // to do would bring the removed icons back at the next load.
        QVERIFY(SaveListViewPos(l, 2, c).ok);
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From ListViewPos Where CurPage=2")).toInt(), 0);
    }

    // A layout that cannot be written whole is not written at all: the
    // page keeps the layout it had.
    void failedSaveKeepsTheEarlierLayout_data() { dbtest::AddKindRows(); }
    void failedSaveKeepsTheEarlierLayout()
    {
        QFETCH(int, kind);
        DB_OPEN(c, m_scratch, kind);
        MakeTables(*c);
        listview::ListViewModel l;
        MakeList(l);
        LoadNavFuncList(&l, 1);
        QVERIFY(SaveListViewPos(l, 1, c).ok);
        // The layout that must survive: the keys of page 1 as just saved.
        const QStringList before = Keys(l);

        listview::ListViewModel bad;
        MakeList(bad);
        bad.ListItems().Add(0, QStringLiteral("1083K"), QStringLiteral("销售订单"));
        // The refused key has to come second. By then the save has got past the accepted "1083K",
        // so the test shows that work already done is undone. With the refused key alone, a
        // half-written page could not be told from a kept one.
        bad.ListItems().Add(0, QStringLiteral("9999K"), QStringLiteral("refused by the table"));
        const Result r = SaveListViewPos(bad, 1, c);
        QVERIFY(!r.ok);
        QVERIFY(!r.reason.isEmpty());
        // The failed save must end its own transaction; left open, it would take in whatever is
        // run next on this connection.
        QVERIFY(!c->InTransaction());

        listview::ListViewModel back;
        MakeList(back);
        LoadListViewPos(back, 1, c);
        QCOMPARE(Keys(back), before);
    }

    // The rows are written directly, so that a key without a picture is certain to be in the
    // table. The load must leave out that row alone and go on with the ones after it.
    void loadPassesOverKeysWithoutPicture_data() { dbtest::AddKindRows(); }
    void loadPassesOverKeysWithoutPicture()
    {
        QFETCH(int, kind);
        DB_OPEN(c, m_scratch, kind);
        MakeTables(*c);
        // The brackets quote column names that are also SQL words, and the statement must work on
        // both kinds of database.
        const QString ins = QStringLiteral("Insert Into ListViewPos (CurPage, No, [Key], Name, [Left], [Top]) Values (?, ?, ?, ?, ?, ?)");
        QVERIFY(c->Execute(ins, {5, 1, QStringLiteral("1063K"), QStringLiteral("费用开支"), 240, 240}));
        QVERIFY(c->Execute(ins, {5, 2, QStringLiteral("5555K"), QStringLiteral("no picture"), 1530, 240}));
        QVERIFY(c->Execute(ins, {5, 3, QStringLiteral("1064K"), QStringLiteral("银行存取款"), 2820, 240}));
        listview::ListViewModel l;
        MakeList(l);
        LoadListViewPos(l, 5, c);
        QCOMPARE(Keys(l), QStringList({"1063K", "1064K"}));
        // Item 2 is the row with No 3. Its Left of 2820, not the 1530 of the row left out, shows
        // that the later item closes up in the list but keeps its own position.
        QCOMPARE(l.ListItems().Item(2).Left(), 2820.0);
    }

    // The tag names neither position table. The save must then report failure, while the load
    // still clears the list, so that no icons of an earlier page stay on view.
    void listWithoutPositionTable()
    {
        listview::ListViewModel l;
        MakeList(l, QStringLiteral("Sys_Users; Drop Table X"));
        l.ListItems().Add(0, QStringLiteral("1221K"), QStringLiteral("x"), QStringLiteral("1221K"));
        QVERIFY(!SaveListViewPos(l, 1, nullptr).ok);
        LoadListViewPos(l, 1, nullptr);
        QCOMPARE(l.ListItems().Count(), 0); // cleared, nothing read
    }

    void reportGroupOfPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("group");
        // These pages are their own report group.
        for (int p : {1, 2, 5, 8, 107, 108, 109})
            QTest::addRow("%d", p) << p << p;
        // From here on a page number leads to another group, and not by its last digit alone: 162
        // gives 2 but 172 gives 20, and 152 gives 2 but 182 gives 11.
        QTest::newRow("162") << 162 << 2;
        QTest::newRow("172") << 172 << 20;
        QTest::newRow("161") << 161 << 1;
        QTest::newRow("171") << 171 << 20;
        QTest::newRow("181") << 181 << 1;
        QTest::newRow("182") << 182 << 11;
        QTest::newRow("152") << 152 << 2;
        QTest::newRow("155") << 155 << 5;
        QTest::newRow("145") << 145 << 5;
        QTest::newRow("150") << 150 << 10;
        QTest::newRow("131") << 131 << 1;
        // 157, 165 and 183 come back unchanged although pages close to them, such as 155 and 182,
        // do not. A rule over a whole range of numbers would break these rows.
        QTest::newRow("157") << 157 << 157;
        QTest::newRow("165") << 165 << 165;
        QTest::newRow("183") << 183 << 183;
    }
    void reportGroupOfPage()
    {
        QFETCH(int, page);
        QFETCH(int, group);
        QCOMPARE(RptGroupOfPage(page), group);
    }

    // Reports of the page's group in OrderNo order; hidden ones only when
    // asked; one without an IsHide value is shown.
    void reportList_data() { dbtest::AddKindRows(); }
    void reportList()
    {
        QFETCH(int, kind);
        DB_OPEN(c, m_scratch, kind);
        MakeTables(*c);
        const QString ins = QStringLiteral("Insert Into AnlyList (ID, ParentID, OrderNo, Name, IsHide) Values (?, ?, ?, ?, ?)");
        // The rows go in out of order, 9003 with OrderNo 3 before 9001 with OrderNo 1, so a list
        // in the order of insertion fails.
        QVERIFY(c->Execute(ins, {9003, 2, 3, QStringLiteral("销售汇总表"), 0}));
        QVERIFY(c->Execute(ins, {9001, 2, 1, QStringLiteral("销售明细表"), QVariant()}));
        QVERIFY(c->Execute(ins, {9002, 2, 2, QStringLiteral("已停用"), 1}));
        // Belongs to group 3 and must not appear in any of the lists below.
        QVERIFY(c->Execute(ins, {9004, 3, 1, QStringLiteral("库存查询"), 0}));
        QVERIFY(c->Execute(ins, {9005, 2, 4, QVariant(), 0}));
        listview::ListViewModel l;
        l.SetView(listview::lvwReport);
        // Page 162 belongs to group 2, so this finds the rows with ParentID 2 and shows that the
        // load goes through the page's group.
        LoadRptList(l, 162, c, false);
        QCOMPARE(Keys(l), QStringList({"9001K", "9003K", "9005K"}));
        QCOMPARE(l.ListItems().Item(1).Text(), QStringLiteral("销售明细表"));
        // Report 9005 has a Null name. It is still listed, with an empty caption.
        QCOMPARE(l.ListItems().Item(3).Text(), QString());
        // The tag holds the bare report ID, while the key is the same number with "K" after it:
        // 9003 and "9003K".
        QCOMPARE(l.ListItems().Item(2).Tag().toLongLong(), 9003LL);
        // The same list is filled again without being cleared here. Four keys, not seven, show
        // that the load replaces what was there, and 9002 now takes its place by OrderNo.
        LoadRptList(l, 2, c, true);
        QCOMPARE(Keys(l), QStringList({"9001K", "9002K", "9003K", "9005K"}));
        // No report has group 4, so the four items of the previous load must go and nothing comes
        // in.
        LoadRptList(l, 4, c, false);
        QCOMPARE(l.ListItems().Count(), 0);
    }

private:
    // Shared by every database test and each of its rows. MakeTables uses a plain CREATE TABLE, so
    // DB_OPEN has to hand over a database that does not have these tables yet.
    dbtest::Scratch m_scratch;
};

// Supplies main() and the application object, which must exist before icons and pictures are
// loaded. The moc file is included below because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TstWorkspace)
#include "tst_workspace.moc"

// The report file tree: from a folder with sub-folders on disk, and from the
// rows of RptList on both database kinds; its keyed children, searches,
// paths and page totals.
#include "platform/db/DbFixture.h"
#include "reports/RptFileTree.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes a node that belongs to no tree yet. The caller passes the unique_ptr on to Add or AddNew,
// which takes over ownership.
std::unique_ptr<clsRpt> Node(const QString& key, const QString& file, bool folder = false, long pages = 0)
{
    auto n = std::make_unique<clsRpt>();
    n->Key = key;
    n->FileName = file;
    n->IsFolder = folder;
    n->SetPageNumber(pages);
    return n;
}

// Lists the keys of the direct children in their stored order, so one comparison checks both
// content and order. Nodes further down do not appear.
QStringList Keys(const clsRpt& r)
{
    QStringList k;
    for (const auto& c : r)
        k << c->Key;
    return k;
}

// A folder gets a "/" after its name, so the same comparison also checks which children are
// folders.
QStringList Names(const clsRpt& r)
{
    QStringList k;
    for (const auto& c : r)
        k << c->FileName + (c->IsFolder ? QStringLiteral("/") : QString());
    return k;
}

// Creates an empty file. The folder must already exist, since QFile does not create one; hence the
// mkpath calls before it.
void Touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

class TstRptFileTree : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

private slots:
    void fromAFolderWithSubFolders()
    {
        QTemporaryDir tmp;
        const QDir d(tmp.path());
        // mkpath also creates 销售 on the way, which gives two levels below the root.
        QVERIFY(d.mkpath(QStringLiteral("销售/退货")));
        QVERIFY(d.mkpath(QStringLiteral("采购")));
        Touch(d.filePath(QStringLiteral("公用.tab")));
        Touch(d.filePath(QStringLiteral("说明.txt")));
        // The capitals show that the ending is matched without regard to case; the .txt and .bak
        // files must be left out.
        Touch(d.filePath(QStringLiteral("Grid.TAB")));
        Touch(d.filePath(QStringLiteral("销售/销售单.tab")));
        Touch(d.filePath(QStringLiteral("销售/退货/退货单.tab")));
        Touch(d.filePath(QStringLiteral("销售/退货/退货单.bak")));

        clsRpt root;
        // Paths are put together from the root's FileName downwards, so the root has to carry the
        // whole folder path for GetFileName() to lead to a real file.
        root.FileName = tmp.path();
        QVERIFY(root.Init(tmp.path()));
        // The templates first, then the sub-folders; other files left out.
        QCOMPARE(Names(root), (QStringList{QStringLiteral("Grid.TAB"), QStringLiteral("公用.tab"),
                                           QStringLiteral("采购/"), QStringLiteral("销售/")}));
        // Every key is its parent's own.
        QCOMPARE(Keys(root), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                          QStringLiteral("4")}));
        clsRpt* sales = root.GetRptByFileName(QStringLiteral("销售"));
        QVERIFY(sales && sales->IsFolder && sales->Parent == &root);
        QCOMPARE(Names(*sales), (QStringList{QStringLiteral("销售单.tab"), QStringLiteral("退货/")}));
        // A folder without templates is still listed, just with no children.
        QCOMPARE(root.GetRptByFileName(QStringLiteral("采购"))->Count(), 0);
        clsRpt* ret = sales->GetRptByFileName(QStringLiteral("退货"));
        QVERIFY(ret);
        QCOMPARE(Names(*ret), QStringList{QStringLiteral("退货单.tab")});
        // Its path leads back to the file on disk.
        const QString path = ret->Item(1)->GetFileName();
        QCOMPARE(path, tmp.path() + QStringLiteral("/销售/退货/退货单.tab"));
        QVERIFY(QFile::exists(path));
        // A folder that is not there fails and adds nothing.
        clsRpt none;
        QVERIFY(!none.Init(tmp.filePath(QStringLiteral("没有"))));
        QCOMPARE(none.Count(), 0);
    }

    void fromRptList_data() { dbtest::AddKindRows(); }
    void fromRptList()
    {
        QFETCH(int, kind);
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        DB_OPEN(c, m_scratch, kind);
        c->Execute(QStringLiteral("CREATE TABLE RptList (ID INTEGER, ParentID INTEGER, FileName VARCHAR(100), "
                                  "RptType INTEGER, OrderNo INTEGER)"));
        // Rows 1 and 2 are the top level, 3 and 4 lie under 1, and 5 lies under 4. Row 4 has no
        // RptType and row 5 no OrderNo, to cover empty columns, and the name in row 2 contains a
        // quote.
        const QList<QVariantList> rows = {
            {1, 0, QStringLiteral("销售报表"), 1, 2}, {2, 0, QStringLiteral("采购'报表.tab"), 2, 1},
            {3, 1, QStringLiteral("日报.tab"), 3, 2}, {4, 1, QStringLiteral("月报"), QVariant(), 1},
            {5, 4, QStringLiteral("一月.tab"), 5, QVariant()}};
        for (const QVariantList& r : rows)
            c->Execute(QStringLiteral("INSERT INTO RptList (ID, ParentID, FileName, RptType, OrderNo) VALUES (?, ?, ?, ?, ?)"),
                       r);
        // The root takes the rows 1 and 2 it is given.
        db::RecordsetPtr top = c->OpenRecordset(QStringLiteral("SELECT * FROM RptList WHERE ID IN (1, 2) ORDER BY ID"));
        clsRpt root;
        // The recordset supplies only this level; InitEx reads the levels below through the
        // connection, so rows 3, 4 and 5 turn up although the query did not select them.
        QVERIFY(root.InitEx(*c, *top));
        // A key is the row's ID followed by K, which is how the nodes are looked up from here on.
        QCOMPARE(Keys(root), (QStringList{QStringLiteral("1K"), QStringLiteral("2K")}));
        clsRpt* one = root.Item(QStringLiteral("1K"));
        QVERIFY(one->IsFolder);
        QVERIFY(!root.Item(QStringLiteral("2K"))->IsFolder);
        QCOMPARE(root.Item(QStringLiteral("2K"))->FileName, QStringLiteral("采购'报表.tab"));
        QCOMPARE(root.Item(QStringLiteral("2K"))->RptType, 2L);
        // The children by their order numbers; an empty one counts 0.
        QCOMPARE(Keys(*one), (QStringList{QStringLiteral("4K"), QStringLiteral("3K")}));
        // An empty RptType is read as 0.
        QCOMPARE(one->Item(QStringLiteral("4K"))->RptType, 0L);
        QCOMPARE(one->Item(QStringLiteral("4K"))->OrderNo, 1L);
        // Depth first through the folders.
        clsRpt* five = root.FindItem(QStringLiteral("5K"));
        // 5K lies two levels below the children of the root, by way of 1K and 4K, so looking at
        // direct children alone would miss it.
        QVERIFY(five);
        QCOMPARE(five->FileName, QStringLiteral("一月.tab"));
        QCOMPARE(five->Parent->Key, QStringLiteral("4K"));
        QVERIFY(root.FindItem(QStringLiteral("3K")));
        QVERIFY(!root.FindItem(QStringLiteral("9K")));
        // InitEx moves the recordset it is given and leaves it at its end.
        QVERIFY(top->Eof());
        // Rows that name each other as parents: the row met again below
        // itself is left out, the tree ends there.
        c->Execute(QStringLiteral("INSERT INTO RptList (ID, ParentID, FileName, RptType, OrderNo) VALUES (?, ?, ?, ?, ?)"),
                   {7, 8, QStringLiteral("甲"), 0, 1});
        c->Execute(QStringLiteral("INSERT INTO RptList (ID, ParentID, FileName, RptType, OrderNo) VALUES (?, ?, ?, ?, ?)"),
                   {8, 7, QStringLiteral("乙"), 0, 1});
        // Starts the ring at row 7: its child is 8, whose child would be 7 again. That one is
        // dropped, so the tree is 7K with 8K below it and nothing further.
        db::RecordsetPtr ring = c->OpenRecordset(QStringLiteral("SELECT * FROM RptList WHERE ID = 7"));
        clsRpt looped;
        QVERIFY(looped.InitEx(*c, *ring));
        QCOMPARE(Keys(looped), QStringList{QStringLiteral("7K")});
        QCOMPARE(Keys(*looped.Item(QStringLiteral("7K"))), QStringList{QStringLiteral("8K")});
        QCOMPARE(looped.Item(QStringLiteral("7K"))->Item(QStringLiteral("8K"))->Count(), 0);
        // A table that is not there: the level fails, nothing added.
        db::RecordsetPtr again = c->OpenRecordset(QStringLiteral("SELECT * FROM RptList WHERE ID = 1"));
        // The recordset is already open, so row 1 can still be read; it is the query for its
        // children that fails.
        c->Execute(QStringLiteral("DROP TABLE RptList"));
        clsRpt broken;
        QVERIFY(!broken.InitEx(*c, *again));
        QCOMPARE(Keys(broken), QStringList{QStringLiteral("1K")}); // the node added before the failure stays
    }

    void addingAndInserting()
    {
        clsRpt root;
        root.Add(Node(QStringLiteral("a"), QStringLiteral("甲.tab")));
        root.Add(Node(QStringLiteral("b"), QStringLiteral("乙.tab")));
        // The same file name replaces that child, at the end.
        clsRpt* again = root.Add(Node(QStringLiteral("c"), QStringLiteral("甲.tab")));
        // The children were a and b; c brings the file name of a, so a goes and c is put after b.
        QCOMPARE(Keys(root), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
        // Add makes the tree the node's parent; AddNew, used below, does not.
        QCOMPARE(again->Parent, &root);
        // The same key too.
        root.Add(Node(QStringLiteral("b"), QStringLiteral("丙.tab")));
        QCOMPARE(Names(root), (QStringList{QStringLiteral("甲.tab"), QStringLiteral("丙.tab")}));

        // before and after are positions counted from 1, and 0 means not given.
        struct Case {
            const char* key;
            int before, after;
            QStringList keys;
        };
        // Each case works on the list left by the one before, starting from c, b, so their order
        // matters. A valid before wins: x goes ahead of position 1. For z, 9 is beyond the four
        // children, so after 1 applies and z lands second. For v neither -1 nor 9 fits, so it goes
        // to the end, as y does with no position at all.
        const Case cases[] = {
            {"x", 1, 0, {"x", "c", "b"}},
            {"y", 0, 0, {"x", "c", "b", "y"}},
            {"z", 9, 1, {"x", "z", "c", "b", "y"}},
            {"w", 0, 5, {"x", "z", "c", "b", "y", "w"}},
            {"v", -1, 9, {"x", "z", "c", "b", "y", "w", "v"}},
        };
        for (const Case& k : cases) {
            clsRpt* put = root.AddNew(Node(QString::fromLatin1(k.key), QString::fromLatin1(k.key)), k.before, k.after);
            QVERIFY(put);
            QCOMPARE(Keys(root), k.keys);
            QCOMPARE(put->Parent, nullptr);
        }
        // A key already in use is refused with a null result, where Add would have replaced the
        // child. The count stays at 7.
        QVERIFY(!root.AddNew(Node(QStringLiteral("x"), QStringLiteral("别的")), 1, 0));
        QCOMPARE(root.Count(), 7);
        QCOMPARE(root.Item(1)->Key, QStringLiteral("x"));
        // Positions run from 1 to Count(); 0, 8 and an unknown key all give null, not an error.
        QVERIFY(!root.Item(0) && !root.Item(8) && !root.Item(QStringLiteral("q")));
        QVERIFY(root.Remove(QStringLiteral("z")));
        QVERIFY(!root.Remove(QStringLiteral("z")));
        // Removing by position shifts the rest: with z gone the list is x, c, b, y, w, v, and
        // position 1 is x.
        QVERIFY(root.Remove(1));
        QVERIFY(!root.Remove(9));
        QCOMPARE(Keys(root), (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("y"),
                                          QStringLiteral("w"), QStringLiteral("v")}));
        // GetRptKey() offers a positive number that no child uses as its key yet.
        QVERIFY(root.GetRptKey() > 0 && !root.IsExistEx(QString::number(root.GetRptKey())));
        root.Clear();
        QCOMPARE(root.Count(), 0);
    }

    void searchesPathsAndPages()
    {
        clsRpt root;
        root.FileName = QStringLiteral("/rpt");
        // Add returns a plain pointer to a node the tree owns; it may be used only while that node
        // stays in the tree.
        clsRpt* x = root.Add(Node(QStringLiteral("1"), QStringLiteral("x"), true));
        clsRpt* c = x->Add(Node(QStringLiteral("11"), QStringLiteral("c.tab"), false, 4));
        x->Add(Node(QStringLiteral("12"), QStringLiteral("same.tab")));
        root.Add(Node(QStringLiteral("2"), QStringLiteral("f2.tab"), false, 2));
        root.Add(Node(QStringLiteral("3"), QStringLiteral("f3.tab"), false, 3));
        root.Add(Node(QStringLiteral("4"), QStringLiteral("same.tab")));
        QCOMPARE(c->GetFileName(), QStringLiteral("/rpt/x/c.tab"));
        QCOMPARE(root.GetFileName(), QStringLiteral("/rpt"));
        long total = 0;
        // The sum is added to the argument and the return value is 0, so read total. It covers
        // every level: 4 in the folder x, plus 2 and 3 beside it, makes 9; both same.tab nodes
        // have 0 pages.
        QCOMPARE(root.GetTotalPageNumberEx(total), 0L);
        QCOMPARE(total, 9L);
        // Direct children only, or the whole tree.
        QVERIFY(!root.IsExist(QStringLiteral("c.tab")));
        QVERIFY(!root.GetRptByFileName(QStringLiteral("c.tab")));
        QVERIFY(x->IsExist(QStringLiteral("c.tab")));
        QCOMPARE(root.FindItem(QStringLiteral("11")), c);
        // A name also found in a folder before the child goes there too.
        root.RemoveByFileName(QStringLiteral("same.tab"));
        QVERIFY(!root.IsExist(QStringLiteral("same.tab")));
        QVERIFY(!x->IsExist(QStringLiteral("same.tab")));
        // c.tab exists only inside x, so the removal goes down into folders even when no direct
        // child has the name. The pointer c must not be used after this.
        root.RemoveByFileName(QStringLiteral("c.tab"));
        QVERIFY(!root.FindItem(QStringLiteral("11")));
        // The folder x stays although its last child is gone.
        QCOMPARE(Keys(root), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    }
};

// The tree needs no widgets, so this main creates a QCoreApplication and the test runs without a
// display.
QTEST_GUILESS_MAIN(TstRptFileTree)
#include "tst_rpt_file_tree.moc"

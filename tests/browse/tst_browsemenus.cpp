// The pop-up menus of the browse form as data: the entries of each area by
// the form's product row, the running product, the tree mode, the grid type,
// the listed table, the list's columns and the current detail tab; the
// sub-menu 检查数据; which entries a view-only list leaves enabled.
#include "browse/BrowseMenus.h"
#include <QCoreApplication>
#include <QTest>

namespace {

// The entries as one line each: "-" before an entry that begins a group,
// "caption=id", a sub-menu's entries after ">" joined by ",".
QStringList Lines(const QList<BrowseMenuItem>& entries)
{
    // Only one sub-menu level is rendered, and a sub-entry's own beginGroup is not looked at, so a
    // separator inside a sub-menu would go unnoticed by these tests.
    QStringList out;
    for (const BrowseMenuItem& e : entries) {
        // The separator becomes a list element of its own, so a flag on the very first entry shows
        // as a leading "-" in the expected list.
        if (e.beginGroup)
            out << QStringLiteral("-");
        // The caption and the number share one string, so a right caption with a wrong command id
        // fails the comparison too.
        QString line = e.caption + QLatin1Char('=') + QString::number(e.id);
        if (!e.items.isEmpty()) {
            QStringList sub;
            for (const BrowseMenuItem& s : e.items)
                sub << s.caption + QLatin1Char('=') + QString::number(s.id);
            line += QStringLiteral(">") + sub.join(u',');
        }
        out << line;
    }
    return out;
}

// Some rows cut this list by position, counting each "-" as an element: index 0 is the pinyin
// entry, 7 the second "-", and 8 批量修改. Adding or moving an entry here shifts those cuts.
const QStringList kTail{"生成拼音码=1092", "导出选定字段=2", "按照当前排序生产新序号=3", "-", "查找编码相同=9",
                        "查找条形码相同=11", "查找名称相同=10", "-", "批量修改=-2"};

// The head is taken by value, so the shared lists the rows pass in stay unchanged. A row whose
// tail differs passes its own second argument.
QStringList WithTail(QStringList head, const QStringList& tail = kTail) { return head + tail; }

} // namespace

// Each test slot gets its rows from the slot of the same name ending in _data. The class is
// declared in a .cpp file, so the moc include at the end of the file is needed for it to link.
class TestBrowseMenus : public QObject {
    Q_OBJECT
private slots:
    // The main list's menu (kind 1) and the other areas' by the state.
    void menus_data()
    {
        // The values of a row must follow this column order and match these types exactly, which
        // is why the numbers after the first carry an L. Qt Test checks the type of each value
        // when the row is added, not when it is compiled.
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("soft");
        QTest::addColumn<long>("product");
        QTest::addColumn<long>("showTree");
        QTest::addColumn<long>("gridType");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("filePath");
        QTest::addColumn<long>("tabGridType");
        QTest::addColumn<QStringList>("expected");

        const QStringList customers{"-", "增加=1134", "复制增加=1135", "-", "删除=1137", "删除名称为空的记录=1138",
                                    "自定义排列顺序=1155", "提醒显示=1156", "重新编码=1159", "发送Email=1149", "-",
                                    "显示隐藏列=1142", "显示隐藏属性=1158"};
        QTest::newRow("customers") << 1 << 2L << 12L << 0L << 5202L << "Pub_Customer" << false << 0L
                                   << WithTail(customers);
        // The table name is deliberately different from the row above while the grid type is the
        // same, so the customers' entries cannot depend on the table Pub_Customer here.
        QTest::newRow("2082 as customers") << 1 << 2082L << 12L << 0L << 5202L << "X" << false << 0L
                                           << WithTail(customers);
        // The neighbouring literals without a comma between them form one string, the 检查数据 line
        // with its five sub-entries. A comma put there would turn it into two expected entries.
        QTest::newRow("members") << 1 << 3L << 12L << 0L << 5203L << "Member" << false << 0L
                                 << WithTail({"会员卡挂失=20031", "取消挂失=20032", "会员卡换卡=20033", "-", "增加=1134",
                                              "复制增加=1135", "删除=1137", "自定义排列顺序=1155",
                                              "检查数据=1139>编码相同=1152,名称相同=1146,手机相同=1147,邮件相同=1148,"
                                              "公司相同=1153",
                                              "提醒显示=1156", "-", "重新编码=1159", "-", "给选定用户发送Email=1149", "-",
                                              "显示隐藏列=1142", "显示隐藏属性=1158"});
        const QStringList contracts{"-", "增加=1134", "复制增加=1135", "-", "删除=1137", "删除名称为空的记录=1138",
                                    "自定义排列顺序=1155", "-", "显示隐藏列=1142", "显示隐藏属性=1158", "-",
                                    "发送通知信息=1901"};
        QTest::newRow("contracts, flat") << 1 << 4L << 12L << 0L << 0L << "HTB" << false << 0L << WithTail(contracts);
        QStringList contractTree = contracts;
        // Index 3 is the second "-", so the new entry lands after 复制增加 and still inside the first
        // group.
        contractTree.insert(3, QStringLiteral("增加子合同=12"));
        QTest::newRow("contracts, tree") << 1 << 82L << 12L << 1L << 0L << "HTB" << false << 0L << WithTail(contractTree);
        const QStringList assets{"-", "新增资产=1134", "复制增加=1135", "删除=1137", "自定义排列顺序=1155",
                                 "检查数据=1139>编码相同=1152,名称相同=1146", "资产清理=1151", "重新编码=1159", "-",
                                 "显示隐藏列=1142", "显示隐藏属性=1158", "查看折旧信息=1154", "资产拆分=1855", "-",
                                 "自动报废=1467"};
        QTest::newRow("assets") << 1 << 6L << 12L << 0L << 6020L << "EquipMent" << false << 0L << WithTail(assets);
        // The extra group stands between the asset entries and the common tail, whereas the
        // additions for single grid types further down come after the tail.
        QTest::newRow("assets, product 89") << 1 << 95L << 89L << 0L << 6020L << "EquipMent" << false << 0L
                                            << WithTail(assets + QStringList{"-", "自动计算日租金=1468"});
        // Without a head the list starts directly with 生成拼音码, with no "-" before it.
        QTest::newRow("no product row: the tail alone") << 1 << 0L << 12L << 0L << 0L << "T" << false << 0L << kTail;
        // mid(1) drops only the first element, the pinyin entry; the rest of the tail keeps its
        // order and its separators.
        QTest::newRow("product 38: no pinyin") << 1 << 0L << 38L << 0L << 0L << "T" << false << 0L << kTail.mid(1);
        const QStringList others{"-", "增加=1134", "复制增加=1135", "-", "删除=1137", "删除名称为空的记录=1138",
                                 "自定义排列顺序=1155", "提醒显示=1156", "重新编码=1159", "发送Email=1149", "-",
                                 "显示隐藏列=1142", "显示隐藏属性=1158"};
        // mid(0, 7) keeps the tail up to 查找名称相同 and cuts the "-" and 批量修改. Both are added again
        // behind the calculation, so 批量修改 stays last in a group of its own.
        QTest::newRow("employees: daily calculation")
            << 1 << 7L << 12L << 0L << 5207L << "RS_Employee" << false << 0L
            << WithTail(others, kTail.mid(0, 7) + QStringList{"-", "自动计算=1515", "-", "批量修改=-2"});
        QTest::newRow("a list with files")
            << 1 << 7L << 12L << 0L << 4213L << "HT_File" << true << 0L
            << WithTail(others, kTail + QStringList{"-", "查看附件=13"});
        QStringList treeOthers = others;
        treeOthers.insert(3, QStringLiteral("增加子节点=12"));
        // The second 增加子节点 has no "-" before it, so it continues the group of 批量修改. Both entries
        // carry the same id, 12.
        QTest::newRow("5121 as a tree: 增加子节点 twice")
            << 1 << 7L << 12L << 1L << 5121L << "Sys_Users" << false << 0L
            << WithTail(treeOthers, kTail + QStringList{"增加子节点=12"});
        // Together with the next row this shows that the grid type alone is not enough: product 12
        // gets the plain list, product 95 the additional entry.
        QTest::newRow("5101 without product 95") << 1 << 7L << 12L << 0L << 5101L << "T" << false << 0L
                                                 << WithTail(others);
        QTest::newRow("5101 with product 95") << 1 << 7L << 95L << 0L << 5101L << "T" << false << 0L
                                              << WithTail(others, kTail + QStringList{"-", "自动生成附属设备=1829"});
        // The id 1829 is the same as for 5101 with product 95, but the caption differs, and here
        // product 12 already gets the entry.
        QTest::newRow("5301") << 1 << 7L << 12L << 0L << 5301L << "T" << false << 0L
                              << WithTail(others, kTail + QStringList{"-", "自动生成资产明细=1829"});

        // These rows leave gridType at 0 and vary tabGridType, because the detail grid's additions
        // follow the current tab and not the main list.
        const QStringList detail{"增加=1124", "删除=1126", "查看=1131", "-", "导出=1129", "-", "显示隐藏列=1127", "-",
                                 "设置自定义排列顺序=20"};
        QTest::newRow("detail grid") << 2 << 2L << 12L << 0L << 0L << "T" << false << 15000L << detail;
        // The copy entry joins the last group without a separator, while the plan entry of 6021
        // and 6025 begins a new one.
        QTest::newRow("detail grid of 6005: property copy")
            << 2 << 2L << 12L << 0L << 0L << "T" << false << 6005L << detail + QStringList{"拷贝属性到选定主表内容=14"};
        QTest::newRow("detail grid of 6021: the plan")
            << 2 << 2L << 12L << 0L << 0L << "T" << false << 6021L << detail + QStringList{"-", "执行此计划=1044"};
        QTest::newRow("detail grid of 6025: the plan")
            << 2 << 2L << 12L << 0L << 0L << "T" << false << 6025L << detail + QStringList{"-", "执行此计划=1044"};
        QTest::newRow("group tree") << 0 << 2L << 12L << 0L << 0L << "T" << false << 0L
                                    << QStringList{"增加分组=1035", "增加子分组=1036", "删除分组=1037", "重命名分组=1038", "-",
                                                   "分组上移=1041", "分组下移=1042", "-", "查看权限设置=1034"};
        // The tree mode, grid type 5121 and file path set here would add entries to a main list;
        // the picker must ignore them all.
        QTest::newRow("picker list, whatever the table")
            << 5 << 3L << 12L << 1L << 5121L << "HT_File" << true << 0L << QStringList{"选择插入=1145", "显示隐藏列=1142"};
        QTest::newRow("tab strip") << 6 << 2L << 12L << 0L << 0L << "T" << false << 0L << QStringList{"属性页显示设置=1150"};
        QTest::newRow("picture list") << 7 << 2L << 12L << 0L << 0L << "T" << false << 0L << QStringList{"重命名文件=1125"};
        QTest::newRow("navigation tree") << 8 << 2L << 12L << 0L << 0L << "T" << false << 0L
                                         << QStringList{"导航显示设置=1123"};
        QTest::newRow("child grid") << 9 << 2L << 12L << 0L << 0L << "T" << false << 0L << QStringList{"显示隐藏列=-3"};
        // The entries match the start of the detail grid's menu, but the column command has id 7
        // instead of 1127 and there is no custom order entry.
        QTest::newRow("picture grid") << 10 << 2L << 12L << 0L << 0L << "T" << false << 0L
                                      << QStringList{"增加=1124", "删除=1126", "查看=1131", "-", "导出=1129", "-",
                                                     "显示隐藏列=7"};
        // An unknown kind counts as success with an empty list, since menus() checks r.ok before
        // it compares. Only the missing tab is expected to be reported as a failure.
        QTest::newRow("no such area") << 3 << 2L << 12L << 0L << 0L << "T" << false << 0L << QStringList{};
    }
    void menus()
    {
        QFETCH(int, kind);
        QFETCH(long, soft);
        QFETCH(long, product);
        QFETCH(long, showTree);
        QFETCH(long, gridType);
        QFETCH(QString, table);
        QFETCH(bool, filePath);
        QFETCH(long, tabGridType);
        QFETCH(QStringList, expected);
        BrowseMenuState s;
        s.softID = soft;
        s.productID = product;
        s.showTree = showTree;
        s.gridType = gridType;
        s.tableName = table;
        s.hasFilePath = filePath;
        // Set for every row, though only the detail grid is known to need it; the case without a
        // tab has its own test below.
        s.hasCurrentTab = true;
        s.tabGridType = tabGridType;
        QList<BrowseMenuItem> entries;
        const Result r = BrowseMenu(kind, s, entries);
        // Checked first so that a refusal shows its reason instead of a mere difference between
        // lists.
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(Lines(entries), expected);
    }

    // The detail grid's menu needs the current tab; without one nothing is offered.
    void detailWithoutTab()
    {
        BrowseMenuState s;
        // The list starts with a dummy entry so that the last check proves the call empties it
        // even when it fails. Starting from an empty list would prove nothing.
        QList<BrowseMenuItem> entries{BrowseMenuItem{1, QStringLiteral("x"), false, {}}};
        const Result r = BrowseMenu(2, s, entries);
        QVERIFY(!r.ok);
        QVERIFY(!r.reason.isEmpty());
        QVERIFY(entries.isEmpty());
    }

    void enabled_data()
    {
        QTest::addColumn<long>("id");
        QTest::addColumn<bool>("showProp");
        QTest::addColumn<bool>("viewOnly");
        QTest::addColumn<bool>("expected");
        QTest::newRow("add") << 1134L << true << false << true;
        QTest::newRow("add, view only") << 1134L << true << true << false;
        QTest::newRow("columns, view only") << 1142L << true << true << true;
        // showProp is false here and the entry is still expected to be enabled, so that flag must
        // not affect the column command.
        QTest::newRow("detail columns, view only") << 1127L << false << true << true;
        QTest::newRow("group commands, view only") << 1035L << true << true << true;
        // View-only does not treat the group commands alike: 1035 stays enabled in the row above,
        // while 1041 is disabled.
        QTest::newRow("group move up, view only") << 1041L << true << true << false;
        QTest::newRow("detail pane toggle, shown") << 1158L << true << false << true;
        QTest::newRow("detail pane toggle, no pane") << 1158L << false << false << false;
        // The toggle needs both conditions, a detail pane and a list that is not view-only. The
        // three rows for 1158 cover one success and each condition failing alone.
        QTest::newRow("detail pane toggle, view only") << 1158L << true << true << false;
    }
    void enabled()
    {
        QFETCH(long, id);
        QFETCH(bool, showProp);
        QFETCH(bool, viewOnly);
        QFETCH(bool, expected);
        QCOMPARE(BrowseMenuEnabled(id, showProp, viewOnly), expected);
    }
};

int main(int argc, char** argv)
{
    // The menus are compared as plain data and no widget is created, so a core application is
    // enough and the test needs no display.
    QCoreApplication app(argc, argv);
    TestBrowseMenus t;
    // qExec returns the number of failed tests, so the process exit code is zero only when none
    // failed.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_browsemenus.moc"

/*
 * Builds the entries of a pop-up menu as plain values from the menu kind and the state the caller
 * filled in. The main list's menu is put together from a head chosen by softID and a tail that
 * follows every head; the other kinds are short lists of their own. Entries are appended, so the
 * order in the code is the order in the menu. Whether an entry is enabled is asked separately, by
 * command id, and does not use the menu state.
 */
#include "browse/BrowseMenus.h"
#include <QSet>

namespace {

BrowseMenuItem Item(long id, const char* caption, bool group = false)
{
    // The caption bytes are read as UTF-8, so the literals passed in must be stored that way.
    BrowseMenuItem m;
    m.id = id;
    m.caption = QString::fromUtf8(caption);
    m.beginGroup = group;
    return m;
}

// The sub-menu 检查数据 with the duplicate searches named.
BrowseMenuItem CheckData(const QList<BrowseMenuItem>& items)
{
    BrowseMenuItem m = Item(1139, "检查数据");
    m.items = items;
    return m;
}

void GroupTree(QList<BrowseMenuItem>& out)
{
    out << Item(1035, "增加分组") << Item(1036, "增加子分组") << Item(1037, "删除分组") << Item(1038, "重命名分组")
        << Item(1041, "分组上移", true) << Item(1042, "分组下移") << Item(1034, "查看权限设置", true);
}

// The first part of the main list's menu, by the form's product row.
void ListHead(const BrowseMenuState& s, QList<BrowseMenuItem>& out)
{
    // softID 0 adds no head, but BrowseMenu still appends the tail, so the menu is not empty then.
    switch (s.softID) {
    case 0:
        return;
    case 3: // members
        out << Item(20031, "会员卡挂失") << Item(20032, "取消挂失") << Item(20033, "会员卡换卡")
            << Item(1134, "增加", true) << Item(1135, "复制增加") << Item(1137, "删除") << Item(1155, "自定义排列顺序")
            << CheckData({Item(1152, "编码相同"), Item(1146, "名称相同"), Item(1147, "手机相同"), Item(1148, "邮件相同"),
                          Item(1153, "公司相同")})
            << Item(1156, "提醒显示") << Item(1159, "重新编码", true) << Item(1149, "给选定用户发送Email", true)
            << Item(1142, "显示隐藏列", true) << Item(1158, "显示隐藏属性");
        return;
    case 2:
    case 2082:
        out << Item(1134, "增加", true) << Item(1135, "复制增加") << Item(1137, "删除", true)
            << Item(1138, "删除名称为空的记录") << Item(1155, "自定义排列顺序") << Item(1156, "提醒显示")
            << Item(1159, "重新编码") << Item(1149, "发送Email") << Item(1142, "显示隐藏列", true)
            << Item(1158, "显示隐藏属性");
        return;
    case 4:
    case 82:
        out << Item(1134, "增加", true) << Item(1135, "复制增加");
        // The entry for a child stands between copying and deleting, so the list is appended in
        // separate steps.
        if (s.showTree != 0)
            out << Item(12, "增加子合同");
        out << Item(1137, "删除", true) << Item(1138, "删除名称为空的记录") << Item(1155, "自定义排列顺序")
            << Item(1142, "显示隐藏列", true) << Item(1158, "显示隐藏属性") << Item(1901, "发送通知信息", true);
        return;
    case 5:
    case 6:
    case 35:
    case 36:
    case 38:
    case 89:
    case 95: // asset lists
        out << Item(1134, "新增资产", true) << Item(1135, "复制增加") << Item(1137, "删除") << Item(1155, "自定义排列顺序")
            << CheckData({Item(1152, "编码相同"), Item(1146, "名称相同")}) << Item(1151, "资产清理")
            << Item(1159, "重新编码") << Item(1142, "显示隐藏列", true) << Item(1158, "显示隐藏属性")
            << Item(1154, "查看折旧信息") << Item(1855, "资产拆分") << Item(1467, "自动报废", true);
        // softID chose this branch, but this entry depends on the running product: softID 5 under
        // product 89 gets it, softID 89 under product 5 does not.
        if (s.productID == 89)
            out << Item(1468, "自动计算日租金", true);
        return;
    default:
        out << Item(1134, "增加", true) << Item(1135, "复制增加");
        if (s.showTree != 0)
            out << Item(12, "增加子节点");
        out << Item(1137, "删除", true) << Item(1138, "删除名称为空的记录") << Item(1155, "自定义排列顺序")
            << Item(1156, "提醒显示") << Item(1159, "重新编码") << Item(1149, "发送Email")
            << Item(1142, "显示隐藏列", true) << Item(1158, "显示隐藏属性");
        return;
    }
}

// The tail every main list's menu ends with.
void ListTail(const BrowseMenuState& s, QList<BrowseMenuItem>& out)
{
    if (s.productID != 38)
        out << Item(1092, "生成拼音码");
    out << Item(2, "导出选定字段") << Item(3, "按照当前排序生产新序号") << Item(9, "查找编码相同", true)
        << Item(11, "查找条形码相同") << Item(10, "查找名称相同");
    // Lower case, so the names match however the definition row spells them.
    const QString table = s.tableName.toLower();
    if (table == QLatin1String("rs_employee") || table == QLatin1String("ht_zwb"))
        out << Item(1515, "自动计算", true);
    out << Item(-2, "批量修改", true);
    if (s.hasFilePath)
        out << Item(13, "查看附件", true);
    // At most one of these entries is added. The first needs the grid type and the product
    // together: 5101 under another product than 95 gets none of them.
    if (s.gridType == 5101 && s.productID == 95)
        out << Item(1829, "自动生成附属设备", true);
    else if (s.gridType == 5121 && s.showTree == 1)
        out << Item(12, "增加子节点");
    else if (s.gridType == 5301)
        out << Item(1829, "自动生成资产明细", true);
}

} // namespace

Result BrowseMenu(int kind, const BrowseMenuState& state, QList<BrowseMenuItem>& entries)
{
    // Cleared first, so a kind without a menu returns Ok with an empty list, while kind 2 without
    // a current tab is a failure.
    entries.clear();
    switch (kind) {
    case 0:
        GroupTree(entries);
        break;
    case 1:
        ListHead(state, entries);
        ListTail(state, entries);
        break;
    case 2:
        if (!state.hasCurrentTab) {
            entries.clear();
            return Result::Fail(QStringLiteral("没有当前的属性页"));
        }
        entries << Item(1124, "增加") << Item(1126, "删除") << Item(1131, "查看") << Item(1129, "导出", true)
                << Item(1127, "显示隐藏列", true) << Item(20, "设置自定义排列顺序", true);
        if (state.tabGridType == 6005)
            entries << Item(14, "拷贝属性到选定主表内容");
        else if (state.tabGridType == 6021 || state.tabGridType == 6025)
            entries << Item(1044, "执行此计划", true);
        break;
    case 5:
        entries << Item(1145, "选择插入") << Item(1142, "显示隐藏列");
        break;
    case 6:
        entries << Item(1150, "属性页显示设置");
        break;
    case 7:
        entries << Item(1125, "重命名文件");
        break;
    case 8:
        entries << Item(1123, "导航显示设置");
        break;
    case 9:
        entries << Item(-3, "显示隐藏列");
        break;
    case 10:
        // The first four commands are those of the detail grid, but the column entry has its own
        // id: 7 here, 1127 in the detail grid, -3 in the child grid, 1142 in the main list and the
        // picker. The id, not the caption, tells these entries apart.
        entries << Item(1124, "增加") << Item(1126, "删除") << Item(1131, "查看") << Item(1129, "导出", true)
                << Item(7, "显示隐藏列", true);
        break;
    default:
        break;
    }
    return Result::Ok();
}

bool BrowseViewOnlyCommand(long id)
{
    static const QSet<long> ids{1034, 1035, 1036, 1037, 1038, 1040, 1042, 1127, 1142, 1155};
    return ids.contains(id);
}

bool BrowseMenuEnabled(long id, bool showProp, bool viewOnly)
{
    // The view-only test comes first. 1158 is not among the commands left open there, so it is off
    // in such a list even when showProp is true.
    if (viewOnly && !BrowseViewOnlyCommand(id))
        return false;
    if (id == 1158)
        return showProp;
    return true;
}

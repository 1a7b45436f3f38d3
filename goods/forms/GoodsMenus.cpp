/*
 * Holds the menu contents and the entry rights as two fixed tables. An entry is known by its
 * number alone and may stand in several menus, so its right is the same in each of them: 1124
 * needs right 2 on the price grid as well as on the bill of materials.
 */
#include "goods/forms/GoodsMenus.h"

QList<GoodsMenuEntry> GoodsMenuEntries(int menu)
{
    switch (menu) {
    case 0:
        // The third value draws the separator; left out, it is false.
        return {{1060, QStringLiteral("增加货品")},
                {1061, QStringLiteral("修改货品")},
                {1062, QStringLiteral("删除货品")},
                {-2, QStringLiteral("批量修改"), true},
                {8, QStringLiteral("显示隐藏列"), true},
                {1155, QStringLiteral("自定义排列顺序")},
                {1092, QStringLiteral("生成拼音码"), true},
                {9, QStringLiteral("查找编码相同"), true},
                {10, QStringLiteral("查找名称相同"), true},
                {12, QStringLiteral("同步名称型号规格"), true},
                {13, QStringLiteral("同步单位")},
                {18, QStringLiteral("按照当前排序生产新序号"), true}};
    case 1:
        return {{1035, QStringLiteral("增加分组")},
                {1036, QStringLiteral("增加子分组")},
                {1038, QStringLiteral("修改分组名称")},
                {1037, QStringLiteral("删除分组")},
                {1041, QStringLiteral("上移"), true},
                {1042, QStringLiteral("下移")},
                {1034, QStringLiteral("查看权限设置"), true},
                {14, QStringLiteral("显示编码"), true},
                {15, QStringLiteral("显示所有"), true}};
    case 2:
        return {{1, QStringLiteral("插入商品")}, {2, QStringLiteral("替换商品")}, {8, QStringLiteral("显示隐藏列"), true}};
    case 3:
        return {{1124, QStringLiteral("增加价格")},
                {1126, QStringLiteral("删除")},
                {1127, QStringLiteral("显示隐藏列")},
                {1125, QStringLiteral("设置为当前缺省价格")}};
    case 4:
        return {{1124, QStringLiteral("增加")},
                {1126, QStringLiteral("删除")},
                {1127, QStringLiteral("显示隐藏列")},
                {17, QStringLiteral("按编码重新排序"), true}};
    case 5:
        // 1127 opens the column settings of a detail grid, while 8 carries the same caption in the
        // goods list menus.
        return {{11, QStringLiteral("重算并刷新库存")}, {1127, QStringLiteral("显示隐藏列")}};
    // An unknown menu number gives an empty menu.
    default:
        return {};
    }
}

int GoodsMenuRight(int id)
{
    switch (id) {
    case 1060:
    case 1124:
        return 2;
    case 1061:
    case -2:
    case 1092:
    case 1155:
    case 18:
    case 1125:
    case 17:
        return 3;
    case 1062:
    case 1126:
        return 4;
    case 12:
    case 13:
        return 6;
    // An entry without a case here passes this test unchecked, so a new entry that needs a right
    // must be added above.
    default:
        return 0;
    }
}

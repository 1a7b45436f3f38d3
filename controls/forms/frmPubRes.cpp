#include "controls/forms/frmPubRes.h"
#include "controls/forms/ToolIconTable.h"
#include "platform/ui/IconTheme.h"
#include "platform/ui/ImageList.h"
#include <QAnyStringView>
#include <QPainter>

namespace {
const QRgb kFallbackColours[] = {0x2e7d32, 0x1565c0, 0xc62828, 0x6a1b9a, 0x455a64, 0x5d4037, 0xef6c00, 0x00838f};

// A stand-in picture for an entry whose picture the theme lacks: a coloured
// rounded square of `size` pixels with a short white text.
QImage FallbackPicture(int size, QRgb colour, const QString& text, int fontPx)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(colour));
    p.setPen(Qt::NoPen);
    const qreal inset = size / 32.0;
    p.drawRoundedRect(QRectF(inset, inset, size - 2 * inset, size - 2 * inset), size * 3 / 16.0, size * 3 / 16.0);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(fontPx);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text);
    return img;
}

// A small picture for a tool-bar key: a coloured square with the key's first letter.
QImage KeyPicture(const QString& key, QRgb colour)
{
    return FallbackPicture(16, colour, key.left(1).toUpper(), 11);
}

// Fills `list` from a key/icon table; a key whose picture the theme lacks
// (its files were not installed) gets a coloured square with its first letter.
template <class Table>
void AddKeyIcons(ui::ImageList& list, const Table& table)
{
    int n = 0;
    for (const auto& e : table) {
        const QString key = QString::fromUtf8(e.key);
        const QIcon icon = ui::ThemeIcon(QString::fromLatin1(e.icon));
        if (!icon.isNull())
            list.Add(icon, key);
        else
            list.Add(KeyPicture(key, kFallbackColours[n % std::size(kFallbackColours)]), key);
        ++n;
    }
}
} // namespace

QString frmPubRes::ToolIconName(const QString& key)
{
    for (const toolicons::Entry& e : toolicons::kTable)
        if (QAnyStringView::compare(key, QUtf8StringView(e.key), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(e.icon);
    return {};
}

QIcon frmPubRes::ToolIcon(const QString& key)
{
    ui::ImageList& list = imlToolbarIcons();
    for (int i = 1; i <= list.Count(); ++i)
        if (list.Key(i).compare(key, Qt::CaseInsensitive) == 0)
            return list.Icon(i);
    return {};
}

ui::ImageList& frmPubRes::imlToolbarIcons()
{
    ui::ImageList& list = ui::SharedImageList(QStringLiteral("imlToolbarIcons"));
    if (list.Count() == 0)
        AddKeyIcons(list, toolicons::kTable);
    return list;
}

int frmPubRes::ToolIconId(const QString& key)
{
    int id = 0;
    for (const toolicons::Entry& e : toolicons::kTable) {
        ++id;
        if (QAnyStringView::compare(key, QUtf8StringView(e.key), Qt::CaseInsensitive) == 0)
            return id;
    }
    return 0;
}

ui::ImageList& frmPubRes::imlCommandIcons()
{
    ui::ImageList& list = ui::SharedImageList(QStringLiteral("imlCommandIcons"));
    if (list.Count() == 0) {
        ui::ImageList& tools = imlToolbarIcons();
        for (int i = 1; i <= tools.Count(); ++i)
            list.Add(tools.Icon(i), QString::number(ToolIconId(tools.Key(i))));
    }
    return list;
}

// ---------------------------------------------------------------- workspace icons

#include "controls/forms/CommandIconTable.h"
#include <QPixmap>

namespace {
// The command keys of the workspace icon list, in their order.
const int kWorkspaceIconIds[] = {
    1221, 1067, 1298, 1318, 1317, 1319, 1357, 1295, 1296, 1297, 1355, 1315, 1314, 1313, 1312, 1311, 1310, 1309,
    1381, 1082, 1080, 1081, 1079, 1083, 1084, 1085, 1086, 1089, 1087, 1088, 1047, 1090, 1091, 1049, 1092, 1094,
    1382, 1095, 1063, 1064, 1076, 1237, 1239, 1240, 1238, 1242, 1243, 1244, 1245, 1246, 1186, 1187, 1073, 1266,
    1292, 1293, 1294, 1303, 1304, 1305, 1306, 1307, 1308, 1051, 1022, 1703, 1704, 1404, 1405, 1418, 1602, 1601,
    1603, 1604, 1605, 1606, 1610, 1711, 1608, 1611, 1474, 1609, 1431, 1432, 1433, 1607, 1612, 1078,
    // The bills of the production and cash pages that open from an icon too.
    1485, 1613, 1268,
    // The purchase contract of the sales page.
    1475,
    // The equipment issue and stock-in sheets and the repair record of the fixed-assets page, and
    // the asset register whose cards print their in and out sheets.
    1804, 1805, 1208, 46401,
    // The approval flows, hand tags and interface texts of the maintenance page.
    1218, 1199, 1902,
    // The contracts' receipts and settlements of the master-data page.
    46100,
    // The contracts of the basic-data page.
    46200,
};

// A stand-in for a command whose picture the theme lacks: a rounded square
// with the command's last two digits.
QImage CommandPicture(int cmdId)
{
    return FallbackPicture(32, kFallbackColours[cmdId % std::size(kFallbackColours)], QString::number(cmdId % 100), 13);
}
} // namespace

QStringList frmPubRes::WorkspaceIconKeys()
{
    QStringList keys;
    for (const int id : kWorkspaceIconIds)
        keys << QString::number(id) + QLatin1Char('K');
    return keys;
}

QString frmPubRes::CommandIconName(int cmdId)
{
    for (const cmdicons::Entry& e : cmdicons::kTable)
        if (e.id == cmdId)
            return QString::fromLatin1(e.icon);
    return {};
}

QIcon frmPubRes::CommandIcon(int cmdId)
{
    const QString name = CommandIconName(cmdId);
    QIcon icon = name.isEmpty() ? QIcon() : ui::ThemeIcon(name);
    if (icon.isNull())
        icon = QIcon(QPixmap::fromImage(CommandPicture(cmdId)));
    return icon;
}

ui::ImageList& frmPubRes::imgListSamll()
{
    ui::ImageList& list = ui::SharedImageList(QStringLiteral("imgListSamll"));
    if (list.Count() == 0) {
        list.SetImageSize(QSize(32, 32));
        for (const int id : kWorkspaceIconIds)
            list.Add(CommandIcon(id), QString::number(id) + QLatin1Char('K'));
    }
    return list;
}

// ---- Group-tree pictures ----------------------------------------------------

#include "trees/TreeIconTable.h"

ui::ImageList& frmPubRes::imgTreeIcons()
{
    ui::ImageList& list = ui::SharedImageList(QStringLiteral("imgTreeIcons"));
    if (list.Count() == 0)
        AddKeyIcons(list, treeicons::kTable);
    return list;
}

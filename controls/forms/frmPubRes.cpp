#include "controls/forms/frmPubRes.h"
#include "controls/forms/ToolIconTable.h"
#include "platform/ui/IconTheme.h"
#include "platform/ui/ImageList.h"
#include <QPainter>

namespace {
const QRgb kFallbackColours[] = {0x2e7d32, 0x1565c0, 0xc62828, 0x6a1b9a, 0x455a64, 0x5d4037, 0xef6c00, 0x00838f};

// A small picture for a tool-bar key: a coloured square with the key's first letter.
QImage KeyPicture(const QString& key, QRgb colour)
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(colour));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, key.left(1).toUpper());
    return img;
}
} // namespace

QString frmPubRes::ToolIconName(const QString& key)
{
    for (const toolicons::Entry& e : toolicons::kTable)
        if (key.compare(QLatin1String(e.key), Qt::CaseInsensitive) == 0)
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
    if (list.Count() == 0) {
        // A key whose picture the theme lacks (its files were not installed)
        // gets a coloured square with its first letter.
        int n = 0;
        for (const toolicons::Entry& e : toolicons::kTable) {
            const QString key = QString::fromLatin1(e.key);
            const QIcon icon = ui::ThemeIcon(QString::fromLatin1(e.icon));
            if (!icon.isNull())
                list.Add(icon, key);
            else
                list.Add(KeyPicture(key, kFallbackColours[n % std::size(kFallbackColours)]), key);
            ++n;
        }
    }
    return list;
}

int frmPubRes::ToolIconId(const QString& key)
{
    int id = 0;
    for (const toolicons::Entry& e : toolicons::kTable) {
        ++id;
        if (key.compare(QLatin1String(e.key), Qt::CaseInsensitive) == 0)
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

// ---- Group-tree pictures ----------------------------------------------------

#include "trees/TreeIconTable.h"

ui::ImageList& frmPubRes::imgTreeIcons()
{
    ui::ImageList& list = ui::SharedImageList(QStringLiteral("imgTreeIcons"));
    if (list.Count() == 0) {
        int n = 0;
        for (const treeicons::Entry& e : treeicons::kTable) {
            const QString key = QString::fromLatin1(e.key);
            const QIcon icon = ui::ThemeIcon(QString::fromLatin1(e.icon));
            if (!icon.isNull())
                list.Add(icon, key);
            else
                list.Add(KeyPicture(key, kFallbackColours[n % std::size(kFallbackColours)]), key);
            ++n;
        }
    }
    return list;
}

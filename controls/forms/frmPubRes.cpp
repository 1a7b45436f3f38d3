#include "controls/forms/frmPubRes.h"
#include "platform/ui/ImageList.h"
#include <QPainter>

namespace {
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

ui::ImageList& frmPubRes::imlToolbarIcons()
{
    ui::ImageList& list = ui::SharedImageList(QStringLiteral("imlToolbarIcons"));
    if (list.Count() == 0) {
        struct K { const char* key; QRgb colour; };
        const K keys[] = {{"Add", 0x2e7d32}, {"Edit", 0x1565c0}, {"Delete", 0xc62828}, {"Export", 0x6a1b9a},
                          {"Excel", 0x2e7d32}, {"First", 0x455a64}, {"Up", 0x455a64}, {"Down", 0x455a64},
                          {"Last", 0x455a64}, {"Save", 0x1565c0}, {"PrintPreview", 0x5d4037}, {"Print", 0x5d4037},
                          {"Cancel", 0x757575}, {"Set", 0xef6c00}, {"Exit", 0xb71c1c}, {"Refresh", 0x00838f},
                          {"Find", 0x00838f}};
        for (const K& k : keys)
            list.Add(KeyPicture(QString::fromUtf8(k.key), k.colour), QString::fromUtf8(k.key));
    }
    return list;
}

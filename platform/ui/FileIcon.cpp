/*
 * Builds icons whose picture files stay unread until something has to be drawn or measured.
 * IconFromFiles drops paths that do not exist and hands the rest to a FileIconEngine, which
 * answers the null and size-list questions from that list alone. Its painting, pixmap and
 * actualSize calls go through loaded(), which fills one real QIcon on the first of them.
 */
#include "platform/ui/FileIcon.h"
#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <memory>

namespace ui {

namespace {

class FileIconEngine : public QIconEngine {
public:
    explicit FileIconEngine(QList<IconFile> files) : m_files(std::move(files)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The size comes in device pixels, but QIcon::pixmap with a ratio takes logical ones:
        // 32x32 at scale 2 asks for 16x16 at ratio 2, again 32 pixels wide.
        return loaded().pixmap(size / scale, scale, mode, state);
    }
    // The sizes of the files, without reading them.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const IconFile& f : m_files)
            sizes << f.size;
        return sizes;
    }
    bool isNull() override { return m_files.isEmpty(); }
    QString key() const override { return QStringLiteral("FileIconEngine"); }
    QIconEngine* clone() const override
    {
        auto* copy = new FileIconEngine(m_files);
        // Before the first read this is a null pointer, so such a copy reads the files for itself.
        copy->m_icon = m_icon;
        return copy;
    }

private:
    const QIcon& loaded()
    {
        if (!m_icon) {
            m_icon = std::make_shared<QIcon>();
            for (const IconFile& f : m_files)
                m_icon->addFile(f.path, f.size);
        }
        return *m_icon;
    }

    QList<IconFile> m_files;
    std::shared_ptr<QIcon> m_icon; // the files read, shared with the copies made after
};

} // namespace

QIcon IconFromFiles(const QList<IconFile>& files)
{
    QList<IconFile> present;
    for (const IconFile& f : files)
        if (QFileInfo::exists(f.path))
            present << f;
    if (present.isEmpty())
        return QIcon();
    return QIcon(new FileIconEngine(present));
}

} // namespace ui

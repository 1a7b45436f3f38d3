/*
 * Keeps pictures in one ordered list, where an entry holds either a finished image or an icon that
 * is turned into an image on demand. Callers name an entry by position or key, and Resolve turns
 * both into the 0-based index that the look-ups and Remove share. Positions shift when entries are
 * inserted or removed before them; keys stay with their entries.
 */
#include "platform/ui/ImageList.h"

#include "platform/runtime/Error.h"

#include <QHash>
#include <QPixmap>
#include <memory>

namespace ui {

ImageList::ImageList(QString name, QSize imageSize) : m_name(std::move(name)), m_size(imageSize) {}

int ImageList::Add(const QImage& picture, const QString& key, int index)
{
    if (!key.isEmpty() && IndexOf(key) > 0)
        rt::Raise(rt::errKeyNotUnique);
    if (index < 0 || index > Count() + 1)
        rt::Raise(rt::errBadIndex);
    // With three entries, index 2 inserts at offset 1 and returns 2, moving the old second entry
    // to third; 0 and 4 both append.
    const int at = index == 0 ? Count() : index - 1;
    m_images.insert(at, Entry{key, picture});
    return at + 1;
}

int ImageList::Add(const QIcon& icon, const QString& key, int index)
{
    // The other Add does the key and range checks, so a refused icon leaves the list unchanged.
    const int at = Add(QImage(), key, index);
    Entry& e = m_images[at - 1];
    e.icon = icon;
    e.drawAt = m_size;
    e.drawn = false; // drawing every picture of a theme at once is what slows a start
    return at;
}

void ImageList::Remove(const QVariant& indexOrKey)
{
    const int i = Resolve(indexOrKey);
    if (i < 0)
        rt::Raise(rt::errElementNotFound);
    m_images.removeAt(i);
}

void ImageList::Clear() { m_images.clear(); }

int ImageList::IndexOf(const QString& key) const
{
    // Entries without a key store an empty one, so searching for it would wrongly find the first
    // of them.
    if (key.isEmpty())
        return 0;
    for (int i = 0; i < m_images.size(); ++i)
        if (m_images[i].key == key)
            return i + 1;
    return 0;
}

QString ImageList::Key(int index) const
{
    if (index < 1 || index > Count())
        rt::Raise(rt::errElementNotFound);
    return m_images[index - 1].key;
}

int ImageList::Resolve(const QVariant& v) const
{
    if (!v.isValid())
        return -1;
    const auto type = v.typeId();
    // Text that reads as a whole number counts as a position: "3" means the third entry, even if a
    // key "3" exists.
    if (type == QMetaType::QString) {
        bool isNumber = false;
        v.toString().toInt(&isNumber);
        if (!isNumber)
            return IndexOf(v.toString()) - 1;
    }
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok || n < 1 || n > Count())
        return -1;
    return n - 1;
}

const QImage& ImageList::Picture(const QVariant& indexOrKey) const
{
    const int i = Resolve(indexOrKey);
    if (i < 0)
        rt::Raise(rt::errElementNotFound);
    // The reference returned points into the list, so copy the image before adding or removing
    // entries.
    const Entry& e = m_images[i];
    if (!e.drawn) {
        e.image = e.icon.pixmap(e.drawAt).toImage();
        e.drawn = true;
    }
    return e.image;
}

QIcon ImageList::Icon(const QVariant& indexOrKey) const
{
    const int i = Resolve(indexOrKey);
    if (i < 0)
        rt::Raise(rt::errElementNotFound);
    return IconOrNull(i + 1);
}

QIcon ImageList::IconOrNull(const QVariant& indexOrKey) const
{
    const int i = Resolve(indexOrKey);
    if (i < 0)
        return {};
    if (!m_images[i].drawn || !m_images[i].icon.isNull()) // an icon's entry, not yet drawn or drawn
        return m_images[i].icon;
    return QIcon(QPixmap::fromImage(m_images[i].image));
}

ImageList& SharedImageList(const QString& name)
{
    static QHash<QString, std::shared_ptr<ImageList>> lists;
    auto& slot = lists[name];
    // The hash may move its slots as it grows, but each list has its own heap object, so
    // references handed out earlier stay valid.
    if (!slot)
        slot = std::make_shared<ImageList>(name);
    return *slot;
}

} // namespace ui

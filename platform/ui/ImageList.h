#pragma once
// Image lists: pictures kept by position (1-based) and by an optional key,
// shared by the trees, list views, tool bars and grids that show them. The
// shared lists of the program are found by name (SharedImageList("imgTreeIcons")).
#include <QIcon>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QVariant>

namespace ui {

class ImageList {
public:
    explicit ImageList(QString name = {}, QSize imageSize = QSize(16, 16));

    const QString& Name() const { return m_name; }
    QSize ImageSize() const { return m_size; }
    void SetImageSize(QSize size) { m_size = size; }

    int Count() const { return int(m_images.size()); }
    // Adds a picture at a 1-based position (0 = at the end) under a key
    // (empty = none). Returns its position. A key already used raises 35602.
    int Add(const QImage& picture, const QString& key = {}, int index = 0);
    // The same for an icon (a theme icon drawn at whatever size it is shown);
    // its picture is the icon drawn at the list's image size of the moment it
    // was added, drawn when the picture is first asked for.
    int Add(const QIcon& icon, const QString& key = {}, int index = 0);
    void Remove(const QVariant& indexOrKey);
    void Clear();

    // Position of a key (1-based; keys compared case-sensitively), 0 when absent.
    int IndexOf(const QString& key) const;
    bool HasKey(const QString& key) const { return IndexOf(key) > 0; }
    QString Key(int index) const;
    // A position (number) or a key (text). Bad ones raise 35601.
    const QImage& Picture(const QVariant& indexOrKey) const;
    QIcon Icon(const QVariant& indexOrKey) const;
    // The same as Icon, but an empty icon for a missing entry instead of an error.
    QIcon IconOrNull(const QVariant& indexOrKey) const;

private:
    int Resolve(const QVariant& indexOrKey) const; // 0-based, -1 when absent
    struct Entry {
        QString key;
        mutable QImage image;
        QIcon icon;          // null for a plain picture
        QSize drawAt;        // an icon's picture: the size it is drawn at
        mutable bool drawn = true;
    };
    QString m_name;
    QSize m_size;
    QList<Entry> m_images;
};

// The program-wide image list of a name, created empty on first use.
ImageList& SharedImageList(const QString& name);

} // namespace ui

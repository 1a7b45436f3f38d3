#pragma once
// A list of database entries: clsDbList is one entry (identifier, descriptive
// texts, a connection text and a database object opened on it when first
// asked for); clsDbLists is a keyed collection of entries (key: ID & "K").
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace db { class Connection; }

class clsDbList {
public:
    long ID = 0;
    QString Name;      // a file path; FileName uses its base name
    QString Year;
    long RgnID = 0;
    QString Province;  // a folder; FileName starts with it
    QString Connect;   // the data source (a database file) DbTool opens
    QString PriceUse;
    long ProfID = 0;
    QString ProfCode;
    QString ProfName;
    QString DftRateDe;
    QString DftRateQd;
    long QdkID = 0;

    // The entry's database object: created and opened on Connect at the first
    // call (file kind, empty password) and kept, whether the open succeeded
    // or not. Null when it could not be created.
    std::shared_ptr<db::Connection> DbTool();
    void SetDbTool(std::shared_ptr<db::Connection> conn);
    // Province & "/" & the base name of Name & ".cfg".
    QString FileName() const;

private:
    std::shared_ptr<db::Connection> m_db;
};

using clsDbListPtr = std::shared_ptr<clsDbList>;

class clsDbLists {
public:
    // Adds under ID & "K"; a second entry with the same ID raises error 457.
    void Add(const clsDbListPtr& entry);
    void Clear();
    // By position (from 1; a number or a number-valued QVariant) or by key
    // text. A missing position raises 9, a missing key 5.
    clsDbListPtr Item(const QVariant& index) const;
    long Count() const;
    void Remove(const QVariant& index);
    // Iteration over the entries in insertion order (NewEnum).
    QList<clsDbListPtr>::const_iterator begin() const { return m_items.cbegin(); }
    QList<clsDbListPtr>::const_iterator end() const { return m_items.cend(); }
    // A new list holding the same entry objects in the same order.
    clsDbLists Clone() const;

private:
    int position(const QVariant& index) const; // 0-based; raises when missing
    QList<clsDbListPtr> m_items;
    QList<QString> m_keys;
};

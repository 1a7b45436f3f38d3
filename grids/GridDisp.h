#pragma once
// The run-wide cache of grid definitions: one clsGridDisp per row of GridList
// of the product's grid lists, keyed by the grid type followed by "K". The
// columns of a grid type are read from GridDisp when a grid of it is first set up.
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

class clsGridDisp {
public:
    int GridType = 0;
    QVariantMap List;        // the GridList row, by field name
    bool ColumnsLoaded = false;
    QList<QVariantMap> Cols; // the GridDisp rows, once loaded
};

class GridDispCache {
public:
    void Clear();
    void Add(std::shared_ptr<clsGridDisp> item); // replaces an entry of the same key
    std::shared_ptr<clsGridDisp> Item(const QString& key) const; // null when absent
    std::shared_ptr<clsGridDisp> ByType(int gridType) const { return Item(QString::number(gridType) + QLatin1Char('K')); }
    int Count() const { return int(m_items.size()); }

private:
    QHash<QString, std::shared_ptr<clsGridDisp>> m_items;
};

// The cache; null until InitGridDispFromDB made it.
GridDispCache* gGridDisp();

// Makes a new cache from GridList of the system database.
void InitGridDispFromDB();

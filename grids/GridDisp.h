#pragma once
// The column definitions of a grid type and the run-wide cache of them.
//
// A grid type is one row of GridList (header rows, minimum row height, word
// wrap) and its rows of GridDisp (one per column, in OrderNo order), both in
// the system database. clsGridDisp holds the columns of one grid type as
// clsGridCol records, keyed by their column key without regard to letter
// case, and applies them to a grid, a list box or a list view.
//
// Errors: the loads (CreatePage, CreatePageEx) and UpdateGridDispEx write
// their failures to the error log under "clsGridDisp" and return; every other
// operation lets an rt::Error reach the caller (Item of a position out of
// range or of a key no record has: 9; a grid index the grid refuses: 381).
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace grid { class GridModel; }
namespace db { class Connection; }
namespace listview { class ListViewModel; }

// One column definition.
class clsGridCol {
public:
    QString Key;       // GridDisp.Key: the record-set field that fills the column
    QString Name;      // not filled by the loads
    QString Caption;   // GridDisp.Caption: the header text
    int Width = 0;     // twips
    int DataType = 0;  // the grid's column data-type code (0, 3, 5, 7, 8, 11)
    int Alignment = 0; // the grid's alignment code (1 left, 4 centred, 7 right)
    QString Format;    // the column format; empty = none
    bool Hidden = false;
    int OrderNo = 0;   // not filled by the loads
    int SqlNo = 0;     // sort priority; 0 = not in the default sort
    int SQLFlag = 0;   // 1 = offered as a search condition
    int FlagC = 0;     // not filled by the loads
};

// The definitions of one grid type.
class clsGridDisp {
public:
    clsGridDisp() = default;

    // Appends the columns of the grid type from "Select * From GridDisp Where
    // GridType=? Order By OrderNo": through the system database (CreatePage)
    // or the given connection (CreatePageEx). Nothing is cleared first. False
    // when the grid type has no rows or the load failed (logged); the columns
    // added before a failure stay. A row whose key repeats an earlier key
    // (letter case not counting) is logged and skipped.
    bool CreatePage(int lGridType);
    bool CreatePageEx(db::Connection* db, int lGridType);

    void SetFixRows(int lFixRows) { m_fixRows = lFixRows; }
    int GetFixRows() const { return m_fixRows; }
    // 0 stores 300.
    void SetRowHeightMin(int lRowHeighMin) { m_rowHeightMin = lRowHeighMin == 0 ? 300 : lRowHeighMin; }
    // A stored value below 270 is first replaced by 300 (and kept so).
    int GetRowHeightMin();
    // The width of the fixed column 0; LoadToGrid gives it at least 250 twips.
    void SetFixColWidth(int lFixColWidth) { m_fixColWidth = lFixColWidth; }
    int GetFixColWidth() const { return m_fixColWidth; }
    void SetWordWrap(int lWordWrap) { m_wordWrap = lWordWrap; }
    int GetWordWrap() const { return m_wordWrap; }

    // Sets the grid up from the definitions: one fixed column, one column per
    // record with key, width, data type, format, hidden flag and alignment,
    // header cells centred, columns mergeable, fixed cells merged. With
    // bCaption every row goes, FixRows fixed rows are made and the caption
    // fills each of them (header rows 350 twips high for one row, 250 each
    // for more); without it rows and fixed rows stay and no caption is
    // written. Drawing and merging are off while it works.
    void LoadToGrid(grid::GridModel* GridIn, bool bCaption);
    // Adds one entry "Key|Caption" per record to a list box (anything with
    // AddItem(QString)); the list is not cleared first.
    template <class ListBox>
    void LoadToListBox(ListBox* lstBox) const
    {
        for (const clsGridCol& c : m_cols)
            lstBox->AddItem(c.Key + QLatin1Char('|') + c.Caption);
    }
    // Clears the list view's column headers and adds one per record (key,
    // caption, width).
    void LoadToListView(listview::ListViewModel* lstView) const;
    // Applies the definitions again to a grid that has its columns, by
    // position (column i shows record i), captions always written. Rows,
    // columns, fixed rows and column 0 are left as they are.
    void UpdateGridDisp(grid::GridModel* GridIn);
    // Applies the definitions again by column key and moves each column to
    // the place of its record; the definition takes the grid's fixed-row
    // count. Stops at the first record whose key the grid lacks (the later
    // ones are not applied and merging stays off). Nothing without a grid;
    // errors are logged.
    void UpdateGridDispEx(grid::GridModel* GridIn);

    // The sort clause of the grid type; empty = not computed yet.
    QString SearchSqlString() const { return m_searchSql; }
    void SetSearchSqlString(const QString& strSql) { m_searchSql = strSql; }

    // The record at a position (from 1) or of a key (letter case not
    // counting); raises 9 when there is none. The reference holds until the
    // next append or Clear.
    clsGridCol& Item(int index);
    const clsGridCol& Item(int index) const;
    clsGridCol& Item(const QString& key);
    const clsGridCol& Item(const QString& key) const;
    bool Exists(const QString& key) const { return m_index.contains(key.toLower()); }
    int Count() const { return int(m_cols.size()); }
    // Removes every record; the grid settings stay.
    void Clear();

    // The records in order.
    std::vector<clsGridCol>::iterator begin() { return m_cols.begin(); }
    std::vector<clsGridCol>::iterator end() { return m_cols.end(); }
    std::vector<clsGridCol>::const_iterator begin() const { return m_cols.begin(); }
    std::vector<clsGridCol>::const_iterator end() const { return m_cols.end(); }

private:
    bool createPage(db::Connection* db, int lGridType, const char* procedure);
    // Adds a record under its key; a key already held raises 35602.
    void AddGridCol(const QString& key, const QString& caption, int width, int dataType, int alignment,
                    const QString& format, bool hidden, int sqlNo, int sqlFlag);
    void applyColumn(grid::GridModel* g, int col, const clsGridCol& def, int fixRows, bool caption) const;
    void applyHeaderRows(grid::GridModel* g, int fixRows) const;

    std::vector<clsGridCol> m_cols;
    QHash<QString, int> m_index; // lower-case key -> position in m_cols
    int m_fixRows = 0;
    int m_rowHeightMin = 0;
    int m_wordWrap = 0;
    int m_fixColWidth = 0;
    QString m_searchSql;
};

// The definition cache: one clsGridDisp per grid type under the key
// "<grid type>K", keys compared without regard to letter case.
class clsGridDisps {
public:
    static QString KeyOf(int gridType) { return QString::number(gridType) + QLatin1Char('K'); }

    int Count() const { return int(m_items.size()); }
    bool Exists(const QString& key) const { return m_items.contains(key.toLower()); }
    // Null when the key is not held.
    std::shared_ptr<clsGridDisp> Item(const QString& key) const { return m_items.value(key.toLower()); }
    std::shared_ptr<clsGridDisp> ByType(int gridType) const { return Item(KeyOf(gridType)); }
    // Adds an entry; a key already held raises 35602.
    void Add(std::shared_ptr<clsGridDisp> item, const QString& key);
    // Removes the entry of the key; nothing when there is none.
    void Remove(const QString& key) { m_items.remove(key.toLower()); }
    void Clear() { m_items.clear(); }

private:
    QHash<QString, std::shared_ptr<clsGridDisp>> m_items;
};

// The cache; null until InitGridDispFromDB (grids/GridSetup.h) made it.
clsGridDisps* gGridDisps();
// Makes a new empty cache in place of the old one.
clsGridDisps& ResetGridDisps();

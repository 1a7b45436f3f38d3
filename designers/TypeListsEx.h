#pragma once
// Grouped type lists: a row of TypeList (system database) names a group
// table and an item table whose rows belong to a group through ObjID = the
// group's ID. These are the statements of the grouped type-list editor
// without its window: reading the entry, the Code drop-down of its items,
// the cell writes of items and groups, the delete checks and the insert of a
// new item under the current group.
//
// Every value goes into a statement bound; a table or column name is
// checked as a plain name first. A number typed into a numeric column must
// be a number; a truth value is stored as 1 or 0. A failure comes back as a
// Result whose reason the window tells the operator; nothing is written then.
#include "core/Result.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace db { class Connection; }
namespace grid { class GridModel; }

// One row of TypeList.
struct GroupedListDef {
    bool found = false;
    long id = 0;
    QString code;         // "ZTSZ": the payroll account sets
    QString name;         // window caption
    QString tableName;    // items
    QString tableGroup;   // groups
    long gridType = 0;    // item grid layout
    long gridTypeG = 0;   // group grid layout
    long gridTypeCmb = 0; // layout whose columns feed the item Code drop-down

    bool IsPayroll() const { return code.trimmed().toUpper() == QLatin1String("ZTSZ"); }
};

// Reads "Select * From TypeList Where ID=" id on the system database. A
// missing row is no failure: found stays false and def keeps its values.
Result ReadGroupedListDef(db::Connection& sys, long id, GroupedListDef* def);

// The Code drop-down of the items and its lookup, from the GridDisp rows of
// a grid type in OrderNo order: list = "|" + the keys joined by "|" (empty
// when there is no key); names maps every distinct non-empty key and
// caption to the row's caption.
struct CodeLookup {
    QString list;
    QHash<QString, QString> names;
};
CodeLookup ReadCodeLookup(db::Connection& sys, long gridType);

// The drop-down lists of the special item columns ("#value;caption").
QString ItemColumnList(const QString& key);
// The columns whose numeric value is the code of the chosen list entry.
bool IsCodedItemColumn(const QString& key);

// What a cell edit writes.
enum class CellKind { Number, Truth, Text };
// The kind of a grid column data type (grid::DataType).
CellKind CellKindOf(int gridDataType);
// A truth value read from a cell's text: "True" or a number other than 0.
bool CellTextChecked(const QString& text);

struct CellWrite {
    QString table;
    long id = 0;          // the row's ID
    QString key;          // the column key = the field
    QString caption;      // the column caption, for the messages
    CellKind kind = CellKind::Text;
    QString text;         // the edited text
    QString entryCode;    // the chosen drop-down entry's code, empty when none
    QString list;         // the column's drop-down list, if any
};

// The value a cell edit stores: a number (validated), 1/0, or the text.
// Fails with the reason when the text is no number where one is needed.
Result CellValue(const CellWrite& w, QVariant* value);

// Writes one item cell: "Update table Set key=? Where ID=?". When the key is
// exactly "Code" and the text is a key or caption of the lookup, Name takes
// that caption in the same statement (*name gets it, else it is cleared).
Result WriteItemCell(db::Connection& c, const CellWrite& w, const CodeLookup& codes, QString* name = nullptr);
// Writes one group cell the same way (no Name lookup).
Result WriteGroupCell(db::Connection& c, const CellWrite& w);

// Code and Name of a new item made like the one above it.
Result WriteItemCodeName(db::Connection& c, const QString& table, long id, const QString& code, const QString& name);

// The delete checks of the selected item rows (ascending), before anything
// is deleted: a row whose State is above 0 ("该" + the first two characters
// of the Name column's caption + "已处于占用状态，无法删除！"), and, on the
// payroll entry, an item of a protected code. Empty when every row passes.
QString ItemDeleteRefusal(const grid::GridModel& g, const std::vector<int>& rows, bool payroll);

// The refusal when no group is current.
QString NoGroupMessage();

// Deletes a group of a tree-shaped group table together with its items
// (rows of itemTable whose ObjID is the group), in one transaction. Refused
// for a top-level group ("根目录不能删除！") and for a group with sub-groups
// ("不能删除此目录,请先删除该目录的子目录!"). items gets the number of items
// the group holds (read before the delete, for the question).
Result CountGroupItems(db::Connection& c, const QString& groupTable, const QString& itemTable, long groupID, int* items);
Result DeleteGroupWithItems(db::Connection& c, const QString& groupTable, const QString& itemTable, long groupID);

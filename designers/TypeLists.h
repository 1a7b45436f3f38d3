#pragma once
// The statements of the type-list editor (designers/forms/dlgTypeSet): the
// definition of a classification list (Pub_TypeList), the statement that
// lists its items, the writing of one edited cell, colours and report
// templates of an item, the custodian rule of list 86, the refresh of the
// lists from the system database and the nodes of a list kept as a tree.
//
// Every value goes into its statement bound; table and column names come
// from the definitions and are checked to be plain names. A write that
// touches more than one row (a name with its initials, a node with its
// parent and list, the refresh) is one transaction. Failures come back as a
// Result carrying the reason, nothing half written.
#include "core/Result.h"
#include <QString>
#include <QVariant>

namespace db { class Connection; }

// The list whose items are the custodians of assets.
inline constexpr long kCustodianList = 86;
// The grid layout of an ordinary list's items.
inline constexpr long kTypeDetailGrid = 12;

// One row of Pub_TypeList as the editor uses it.
struct TypeListDef {
    bool found = false;   // a row exists for the number
    long id = 0;
    QString code;
    QString name;
    QString itemTable;    // the table of the items ("Pub_TypeDetail" when TblName is empty)
    long gridType = kTypeDetailGrid; // 0 in the row becomes 12
    int isTree = -1;      // IsTree; -1 when the column is missing
};

// The item table a TblName names: empty gives "Pub_TypeDetail", a name
// beginning with "HTB" gives "HTB".
QString TypeItemTable(const QString& tblName);
// True for Pub_TypeDetail in any letter case: its items carry their list in ObjID.
bool IsTypeDetailTable(const QString& table);
// The leading number of a key ("82K", "82k" -> 82; "Bank" -> 0).
long TypeKeyNumber(const QString& key);

// The list a key names by its code ("Bank"): its ID, or 0 when no list has
// that code (or the key starts with a number already).
Result TypeListIdByCode(db::Connection& c, const QString& key, long* id);

// Reads the definition of list n (one statement; IsTree read with the row
// when the column exists). No row: def->found false, the rest defaults.
Result ReadTypeListDef(db::Connection& c, long n, TypeListDef* def);

// The statement of the items of a list: of Pub_TypeDetail the items whose
// ObjID is the list (also in the grouped-table mode, where listNo is the
// group), of any other table all rows; in OrderNo order. Bound values in
// *params.
QString TypeItemsSql(const QString& itemTable, long listNo, bool grouped, QVariantList* params);

// How a cell's text is turned into the stored value.
enum class TypeCellKind { Text, Number, Boolean };

// One accepted cell edit.
struct TypeCellEdit {
    QString table;
    QString key;           // column key = field name
    long id = 0;           // the row's ID
    long listNo = 0;       // the list shown (ChangeType, InOutType are written with it)
    long gridType = 0;
    TypeCellKind kind = TypeCellKind::Text;
    QString text;          // what the operator typed (or chose)
    bool hasListData = false; // a value-list entry was chosen: listData is stored
    QVariant listData;
};

// What a cell write stored.
struct TypeCellWritten {
    QString shown;         // the cell's text after the write (numbers with a leading blank)
    QString initials;      // the SName written with a Name of grid 12 (empty otherwise)
    bool wroteInitials = false;
};

// Turns a number cell's text into its value: the whole text (blanks around
// it ignored) must be a number; an empty text is 0. False with the reason
// otherwise (nothing is written then).
bool ParseTypeNumber(const QString& text, double* value, QString* why);
// A Boolean cell's text as stored: 1 for a true text ("True", "-1", "1",
// any number other than 0), 0 otherwise.
int TypeBoolValue(const QString& text);
// A number as the editor shows it: a leading blank when not negative.
QString TypeNumberText(double value);

// Writes one edited cell: "Update table Set key = ? Where ID = ?" (with
// "And ObjID = ?" for ChangeType and InOutType), and for Name in grid 12
// also SName = the pinyin initials when the table has that column, in the
// same transaction. A statement that fails or matches no row fails it all.
Result WriteTypeCell(db::Connection& c, const TypeCellEdit& edit, TypeCellWritten* written);

// Stores a chosen colour (a colour number; black is 0) in the column.
Result WriteTypeColour(db::Connection& c, const QString& table, const QString& key, long id, qint64 colour);

// The report template chosen for an item: the folder it belongs in
// (reportFolder + "/" + group), the target path and the base name.
struct TemplateCopy {
    QString folder;
    QString target;
    QString baseName;
    bool same = false;     // the chosen file is the target itself: nothing to copy
    bool exists = false;   // another file lies at the target already
};
TemplateCopy PlanTemplateCopy(const QString& chosen, const QString& reportFolder, const QString& group);
// Makes the folder and copies the chosen file to the target (over an
// existing one). Nothing to do when plan.same.
Result CopyTemplate(const QString& chosen, const TemplateCopy& plan);
// Writes the base name into the item's FileName column.
Result WriteTypeFileName(db::Connection& c, const QString& table, const QString& key, long id, const QString& baseName);

// The custodian rule: true in *holds when list 86's item name still keeps
// assets (an EquipMent row whose BGMan is the name). Any other list, or an
// account set whose EquipMent has no BGMan column, holds none. A query that
// fails fails the result (the caller refuses the delete then).
Result CustodianHoldsAssets(db::Connection& c, long listNo, const QString& name, bool* holds);

// Replaces the account set's Pub_TypeList by the system database's rows
// (every row deleted, every row copied), in one transaction on the account set.
Result RefreshTypeLists(db::Connection& sys, db::Connection& ado);

// Switches list n to tree form (1) or grid form (0). An account set
// without the IsTree column gets IsTree and Pub_TypeDetail.ParentID added
// (the items at the top level) and *schemaAdded true; the list itself then
// keeps grid form until the switch is given again.
Result SetTypeTreeForm(db::Connection& c, long n, int treeForm, bool* schemaAdded);

// A node of a list in tree form.
struct TypeTreeNode {
    long id = 0;
    long parentID = 0;
    QString code;
    QString name;
};

// Adds a node (new ID, ParentID, Code, Name, OrderNo after its siblings and,
// for Pub_TypeDetail, ObjID = the list) in one transaction.
Result AddTypeTreeNode(db::Connection& c, const QString& table, long listNo, long parentID, const QString& code,
                       const QString& name, TypeTreeNode* added);
// The first node of an empty tree: "所有" at the top level, carrying the
// list in ObjID (Pub_TypeDetail) so that the list shows it when loaded again.
Result AddTypeTreeRoot(db::Connection& c, const QString& table, long listNo, TypeTreeNode* added);
// Reads a node by ID; false in *found when there is none.
Result ReadTypeTreeNode(db::Connection& c, const QString& table, long id, TypeTreeNode* node, bool* found);
// Writes code and name of a node.
Result EditTypeTreeNode(db::Connection& c, const QString& table, long id, const QString& code, const QString& name);
// Deletes a node without children; a node with children is refused with a
// reason and nothing is deleted.
Result DeleteTypeTreeNode(db::Connection& c, const QString& table, long id);

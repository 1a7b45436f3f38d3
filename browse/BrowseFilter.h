#pragma once
// The filters of the browse form's list: the search bar (a value or a date
// range on one field), the advanced search, the duplicate search, the
// navigation tree's classification values, the group restriction, and the
// move of list rows into another group. Each condition is a BrowseCondition
// whose values are bound; field and table names come from the definition
// rows (grid columns, navigation lists, the form's tables) and must be plain
// names, or the condition is refused.
//
// A list that joins its table with the group table (BrowseList.h) names the
// table's columns through the alias "M": the conditions then take the alias
// in front of the field, and the group's columns of the list (GroupCode,
// GroupName, ObjCode, ObjName) stand for the group table's Code and Name.
#include "browse/BrowseCondition.h"
#include "core/Result.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace db { class Connection; }

// ---- names ----
// The alias the list statement gives the main table ("M" when it joins the
// group table, else empty).
QString BrowseListAlias(const QString& tableGroup, const QString& viewName);
// The field as the list's condition names it (alias in front; the group
// columns of a joined list mapped to the group table). Empty when the field
// is not a plain name.
QString BrowseField(const QString& field, const QString& alias = {});

// ---- search bar ----
// A typed text: the field contains it (LIKE, wildcards escaped); an empty
// text gives no condition. kind is the database kind of the list
// (db::KindFile, db::KindServer): on the server the field is read as text
// for the comparison, so a number or a date column matches as it prints.
Result SearchTextCondition(const QString& field, const QString& text, const QString& alias, BrowseCondition* out,
                           int kind = 0);
// A value chosen in the value list. "所有" and an empty text give no
// condition. The field "MemCardType" (any letter case) and numeric columns
// (data type 3 or 5) compare the chosen entry's number (itemIndex >= 0); a
// number typed by hand without an entry compares that number, other typed
// text gives no condition. Other columns match as a typed text.
Result SearchListCondition(const QString& field, const QString& text, int itemIndex, long itemData, int dataType,
                           const QString& alias, BrowseCondition* out, int kind = 0);
// A date range: from start to end, both included. A value without a time of
// day stands for the whole day (00:00:00 to 23:59:59); a value with a time
// keeps it. An empty field gives no condition.
Result SearchDateCondition(const QString& field, const QDateTime& start, const QDateTime& end, const QString& alias,
                           BrowseCondition* out);
// The rows of the groups of nodeIndexs ("3,5,8") on the group field; an empty
// list restricts nothing; a list that is not whole numbers is refused.
Result GroupRestriction(const QString& groupField, const QString& nodeIndexs, const QString& alias,
                        BrowseCondition* out);

// What the search bar holds.
struct SearchBarInput {
    QString field;      // key of the chosen column; empty: none chosen yet
    int mode = 0;       // 0 date range, 1 value
    int dataType = 0;   // the column's data type
    // mode 1: the value list when listShown, else the text box.
    bool listShown = false;
    QString text;
    int itemIndex = -1;
    long itemData = 0;
    // mode 0.
    QDateTime start, end;
    // The group restriction (仅显示选定组).
    bool selectedGroupOnly = false;
    QString groupField;
    QString nodeIndexs;
    QString alias;
    int kind = 0;       // the database kind of the list (for the text match)
};
// The search bar's condition: the field's value or range, restricted to the
// selected groups when asked and a group is selected. No field chosen: an
// empty condition.
Result SearchBarCondition(const SearchBarInput& in, BrowseCondition* out);

// ---- advanced search ----
// One restriction of the advanced search.
struct SearchTerm {
    enum Op { AtLeast, AtMost, Equals, Contains };
    QString field;
    Op op = Equals;
    QVariant value; // a number, a date-time or a text
};
// Every term, joined with "and"; kind as for SearchTextCondition.
Result AdvancedCondition(const QList<SearchTerm>& terms, const QString& alias, BrowseCondition* out, int kind = 0);

// ---- duplicates ----
// The rows whose field holds a value that more than one row of the table
// holds (名称相同 …); rows whose field is Null are not duplicates.
Result DuplicateCondition(const QString& table, const QString& field, const QString& alias, BrowseCondition* out);

// ---- navigation tree ----
// One classification list of the navigation tree (Pub_TypeList).
struct NavList {
    long id = 0;
    QString name;    // the branch caption
    QString code;    // the listed table's field the list classifies
    QString tblName; // where the values come from; empty: Pub_TypeDetail
};
// The lists of the identifiers ("3,5,8"), ordered by ParentID and OrderNo;
// an empty list gives none; identifiers that are not whole numbers are refused.
Result ReadNavLists(db::Connection& c, const QString& navIndex, QList<NavList>* out);
// The statement that reads a list's values for the tree (the rows' Name as
// text, Code as tag): the list's own Pub_TypeDetail rows in OrderNo order,
// the contracts outside lending (HTB, narrowed by scope when it is not
// empty), the equipment kinds, or every row of a table named plainly.
// Refused for any other table text.
Result NavValuesStatement(const NavList& list, const QString& htbScope, QString* out);

// A click on a node of the navigation tree.
struct NavClick {
    QString key;       // the node's key: a value ends in "C", a list in "K"
    QString text;      // the node's text (the value)
    QString parentTag; // a value's parent list's tag (the field)
    QString tableName; // the listed table
    bool combine = false; // 导航自动组合分组查询
    QString groupField;
    QString nodeIndexs;
    QString alias;
};
// A value: its field equals the value (the department of the equipment and
// employee tables is UseDepartMent / NewDepartMent). A list: every row
// ("1=1"). Any other node: no condition. Combined with the selected groups
// when asked and a group is selected.
Result NavigationCondition(const NavClick& in, BrowseCondition* out);

// Stores the chosen navigation lists: DBTblList of the grid type from
// definition version 2 on, else (and when the grid type has no DBTblList
// row) SoftParm of the product; the OrderList row of
// the bill type too when the form was opened from OrderList. The list must
// be whole numbers; it is bound.
Result SaveNavLists(db::Connection& sys, int sysVer, long gridType, long softID, const QString& defTable,
                    long orderType, const QString& navIndex);

// ---- periods of the find button ----
// The period keys of the find button's menu with their captions, in order.
QList<QPair<QString, QString>> SearchPeriods();
// The range of a period key (any letter case) on the day today: from its
// start to one second before its boundary. False for an unknown key.
bool SearchPeriodRange(const QString& key, const QDate& today, QDateTime* from, QDateTime* to);

// ---- moving rows into a group ----
// Whether the operator's permitted groups ("12,30", "all" or empty for every
// group) let rows move into the group: the list's parts compared whole.
bool GroupMovePermitted(const QString& permList, long group);
// Writes the group into the group field of each row (by ID) of the table,
// one statement a row; a refused group moves nothing. *moved counts the rows
// written. A failing row is skipped and the others go on; the failure is
// then the result (rows moved before and after it stay moved).
Result MoveRowsToGroup(db::Connection& c, const QString& table, const QString& groupField, long group,
                       const QList<long>& ids, const QString& permList, int* moved = nullptr);

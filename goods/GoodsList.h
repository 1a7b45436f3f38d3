#pragma once
// The statements of the goods form's list: which goods a group shows, the
// search conditions of the search bar, and the list of goods outside their
// stock limits. No widgets; the form hands the pieces in and loads the
// statement it gets back (LoadMtlRsToGrid with the bound values).
//
// Groups: a group lists the goods of the group and of every group below it
// in the table (by ParentID, whether the tree has loaded those levels or
// not); a top-level group (ParentID 0) lists every goods. A group table
// whose parent chain loops is walked without looping.
//
// Conditions carry their values bound: a typed text is matched with LIKE,
// its wildcards escaped; dates are bound as date-time values. Field names
// come from the grid definitions and must be plain names (letters, digits,
// "_"), else the condition is refused. The data-scope condition of the
// goods groups (GetGroupPermSql) and the advanced search's condition are
// the program's own text.
#include "core/Result.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

namespace db { class Connection; }

// A piece of a WHERE clause with its bound values; empty text narrows nothing.
struct SqlCond {
    QString text;
    QVariantList params;
    bool IsEmpty() const { return text.trimmed().isEmpty(); }
};

// True for a plain column name (letters, digits and "_", not starting with a digit).
bool IsPlainFieldName(const QString& name);

// The group and the groups below it in the group table, the group first; a
// group the table does not hold gives itself alone. *topLevel tells whether
// the group has ParentID 0 (or no parent row), which lists every goods.
Result GroupWithDescendants(db::Connection& c, const QString& groupTable, long groupID, QList<long>* ids,
                            bool* topLevel = nullptr);

// ---- search bar ----
// A text box: "field like '%text%'" with the text bound and escaped; empty
// text gives an empty condition.
SqlCond TextSearchCond(const QString& field, const QString& text);
// A value list: "所有" and an empty text give an empty condition; the field
// "MemCardType" compares its item's number; any other text matches as in
// the text box.
SqlCond ListSearchCond(const QString& field, const QString& text, long itemData = 0);
// A date range: from the start of the first day to the end of the last
// (a value without a time of day takes 00:00:00 and 23:59:59). An empty field
// gives an empty condition.
SqlCond DateSearchCond(const QString& field, const QDateTime& start, const QDateTime& end);

// What the list shows.
struct GoodsListQuery {
    QString view = QStringLiteral("v_Pub_CJB");
    // The groups whose goods are listed; allGroups lists every goods.
    QList<long> groups;
    bool allGroups = true;
    // A search condition: when it is not empty it alone narrows the list,
    // whatever group is selected; a text starting with "and" is appended
    // after "Where 1=1", any other after "Where".
    SqlCond condition;
    // The data-scope condition of the goods groups on GroupID (empty: all).
    QString groupPermSql;
    // The goods with a stock limit (upper or lower, not 0) in a warehouse
    // of warehouseList ('A','B'; empty: every warehouse); the search
    // condition does not apply, the group and the data scope do.
    bool stockLimitsOnly = false;
    QString warehouseList;
    // The sort clause (" Order By ..."), appended last.
    QString orderBy;
};

// The statement of the list; a failure when a group list or a field name
// is not what the program makes.
Result GoodsListStatement(const GoodsListQuery& q, SqlCond* out);

// The goods whose value of the field (Code, Name) occurs more than once
// among the goods of the data scope (the scope narrows both the count and
// the list), ordered by that field.
Result DuplicateStatement(const QString& view, const QString& field, const QString& groupPermSql, SqlCond* out);

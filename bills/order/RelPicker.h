#pragma once
// The statements of the related-bill picker: which earlier bills a calling
// bill type may take lines from and which of them are still open, the lines
// of one listed bill, and the search conditions of the picker's Find.
//
// Every value an operator or a header gives (vendor, customer, workshop, bill
// man, typed search texts, dates) is bound ("?"), never pasted into the
// statement; field and table names taken from definitions or callers are
// checked with db::IsSqlIdentifier and a name that is none is left out.
// Dates are bound as date-time values, so each engine compares them in its
// own form. Nothing here writes to the database.
//
// Source lists (BuildRelList): the source table and bill types follow from
// the calling type and the source type chosen on the caller's menu; only
// unfinished bills (FlagF=0) are listed; with YYCheck 1 only audited ones
// (CheckFlag>0); on account sets of data version above 10 void bills
// (FlagE -1) are left out of the JXC_ lists, which the chosen bill man
// narrows too. In statements that join a line table to its header the
// status fields and the date are read from the header (M. / C.).
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

// A piece of SQL and the values its "?" take, in order.
struct SqlPiece {
    QString text;
    QVariantList params;
    bool isEmpty() const { return text.trimmed().isEmpty(); }
    // Appends text and its values.
    void add(const QString& more, const QVariantList& values = {})
    {
        text += more;
        params += values;
    }
    void add(const SqlPiece& more) { add(more.text, more.params); }
};

// What a calling bill type lists.
struct RelSource {
    bool ok = false;     // false: the calling type has no source list
    QString table;       // the source table
    SqlPiece cond;        // the party condition and the bill types
    long n = 0;          // the source type the lines of this list carry
    long relOrderType = 0; // the caller's source type after the choice (71 without 101 becomes 31)
};

// The source of the calling type orderType with the caller's source type;
// orderType -1 is the record input form's mode over tableRel.
RelSource RelSourceFor(long orderType, long relOrderType, const QString& vender, const QString& customer,
                       const QString& tableRel = {});

// What one load of the picker's list needs.
struct RelListRequest {
    long orderType = 0;
    long relOrderType = 0;
    QString vender;
    QString customer;
    QString tableRel;       // input-form mode: the caller's table
    SqlPiece filter;         // the Find condition (GetRelSqlCon), may be empty
    QString billMan;        // the chosen bill man, empty = all
    long yyCheck = 0;       // 1: only audited bills
    long dbVer = 0;         // the account set's data version
    QString tablePropBefore;  // the line table and grid type of the previous load
    long gridTypePropBefore = 0;
};

// The statement of the list and what follows from it.
struct RelList {
    bool ok = false;        // false: the calling type lists nothing (the caller tells so)
    SqlPiece sql;
    QString tableRel;       // the source table listed
    QString tableProp;      // the line table of the line pane
    long gridTypeProp = 0;  // 120 goods lines, 37 requisition rows, 0 no line pane
    long n = 0;
    long relOrderType = 0;  // the source type after the load (n when a line pane is set up)
    QString qualifier;      // "M." / "C." for joined lists, else empty
};

RelList BuildRelList(const RelListRequest& r);

// The lines of the listed bill code for the line pane of gridTypeProp;
// goods lines carry their open quantity as UnAmountExec.
SqlPiece RelPropSql(long gridTypeProp, const QString& tableProp, const QString& code);

// One search field of the picker as the operator left it.
struct RelSearchField {
    QString key;        // the column key (the field)
    QString text;       // the combo's text
    QVariant itemData;  // the selected entry's code; invalid when none is selected
    int dataType = 0;   // the list column's data type (3, 5 numbers, 11 truth value)
};

// What the search conditions read besides the fields.
struct RelSearchRequest {
    QString dateCode;          // the date field; empty: no condition at all
    QString qualifier;         // "M." etc. before the date field in joined lists
    QDateTime start, end;      // the date pickers
    std::vector<RelSearchField> fields;
    bool sqlLike = false;      // text fields match by containment
    long autoCalcCMtlAmount = 0; // 1: goods lines carry a code range in CusText1..CusText2
    QString curDept;           // the operator's own department
    bool deptRights = true;    // the operator may look at every department
    QString userName;          // for the department message
};

// The conditions of the search fields, each beginning " And "; a field at
// "所有" or empty, a truth-value field and a numeric field without a chosen
// entry add nothing. An operator without the department rights who chose
// another department is told so (ui::MsgBox) and filtered on the own one.
SqlPiece GetRelFieldSql(const RelSearchRequest& r);

// The Find condition: the date range on the date field (the start day from
// 00:00:00, the end day to 23:59:59 when the pickers carry no time), then the
// field conditions. Empty without a date field.
SqlPiece GetRelSqlCon(const RelSearchRequest& r);

// The group table the search fields' captions choose (customer, vendor or
// goods groups) when the product names none.
QString RelGroupTableOf(const QString& caption, const QString& current);

#pragma once
// One builder for the statements of the analyses: text and bound values
// appended in order, with the pieces that differ between the two kinds
// (0 file, 1 server) made here. The connection translates the rest
// (platform/db/SqlTranslate.h).
#include "core/Result.h"
#include "platform/db/Recordset.h"
#include "reports/RptDefs.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db { class Connection; }

class AnlySql {
public:
    explicit AnlySql(int kind = 0) : m_kind(kind) {}
    int Kind() const { return m_kind; }

    // Text as it stands (never an operator's value).
    AnlySql& operator<<(const QString& text);
    AnlySql& operator<<(const char* text) { return *this << QString::fromUtf8(text); }
    // "?" with its value bound.
    AnlySql& Value(const QVariant& v);
    // A condition piece: its text and its values in order.
    AnlySql& Piece(const BoundSql& piece);
    // A condition piece behind a test already written: " And " + piece
    // unless it begins with "And" (any case) already; nothing when empty.
    AnlySql& AndPiece(const BoundSql& piece);

    // Date bounds, bound as date-times: col >= from; col <= to.
    AnlySql& DateFrom(const QString& col, const QDateTime& from);
    AnlySql& DateTo(const QString& col, const QDateTime& to);
    // The half-open end of a period that ends on lastDay: col < the first
    // day of the next one.
    AnlySql& DateBeforeNext(const QString& col, const QDate& lastDay);

    // A grouping key that matches Null with Null: a = b (either may be
    // Null) in the form of the kind.
    AnlySql& KeyEq(const QString& a, const QString& b);
    // A text key with Null read as the empty text (for keys the work tables
    // store).
    static QString NullKey(const QString& col);
    // Each column of a comma list through NullKey, "col" keeping its name
    // ("Coalesce(CLCode,'') As CLCode, ...").
    static QString NullKeyList(const QString& cols);

    BoundSql Sql() const { return m_sql; }
    const QString& Text() const { return m_sql.text; }
    const QVariantList& Params() const { return m_sql.params; }

    // Runs it: failure with the engine's reason.
    Result Exec(db::Connection& c, int timeoutSec = 600) const;
    db::RecordsetPtr Open(db::Connection& c, Result* r = nullptr, int timeoutSec = 300) const;

private:
    int m_kind = 0;
    BoundSql m_sql;
};

// A multi-table UPDATE: target's columns set from the rows of source (a
// table, view or "(select ...)") matched on keys, in the form of the kind.
// sets: "Col = s.Col, Other = s.Other" (s names the source; target columns
// unqualified); match: "t.K = s.K And ..." (t names the target).
BoundSql AnlyUpdateFrom(int kind, const QString& target, const QString& sets, const BoundSql& source,
                        const QString& match);

// The columns of a grouping field list ("CLCode,Unit,CLName,XHType ,PiHao"),
// each matched without regard to case against allowed and given as allowed
// spells it, each once, in the order of the list; a name that allowed does
// not hold is refused (the names are written into the statements). An
// empty list gives no columns.
Result AnlyGroupColumns(const QString& list, const QStringList& allowed, QStringList& cols);

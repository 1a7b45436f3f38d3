#pragma once
// Copying the rows of one record set into another, field by field by name:
// from the source's current row to its end, each row added to the
// destination and written. Fields the destination lacks are passed over.
// While it runs the main window's progress line shows "开始复制数据" (when
// there is a main window; otherwise nothing shows) and the message loop runs
// once after every row; the line goes off on every way out.
//
// Two forms share one loop:
// - the lenient form (the DBCopy... routines, CopyRows with strict false)
//   never reports an error: every step passes over its own failure, so a
//   value the destination refuses is left out of its row and a row the
//   destination refuses is left out of the copy (inside a transaction it takes
//   back only itself, and the transaction goes on);
// - the strict form (strict true) raises rt::Error at the first failure: a
//   value of the wrong type (13), a row the destination refuses
//   (rt::errDatabase with the database's reason), a set that is closed (3704)
//   or missing (91); the rows written before it stay written, so the caller
//   runs it inside a transaction it rolls back.
#include "platform/db/Recordset.h"
#include <QSet>
#include <QString>

// How CopyRows copies one row.
struct RowCopyRule {
    // A field not copied (empty: none), its name compared by skipCase.
    QString skipField;
    Qt::CaseSensitivity skipCase = Qt::CaseSensitive;
    // The value written: as read, or converted by the kind of a field
    // (db::GetFieldKind): numbers (Null for an empty text, else the number the
    // text begins with), dates (Null when the text is no date), truth values
    // (StrToBool of the text), texts.
    //  BySourceKind: by the source field's kind, a Null read as the empty text
    //                (so Null numbers and dates stay Null, Null truth values
    //                become False and Null texts the empty text);
    //  ByTargetKind: by the destination field's kind, a Null staying Null.
    enum Kinds { AsIs, BySourceKind, ByTargetKind } kinds = AsIs;
    // When given, each row's ID (whatever its case) is not copied; the row gets
    // *nextID instead and *nextID goes up by one, also for a row the lenient
    // form leaves out.
    long* nextID = nullptr;
    // When given, a row whose ID is in the set goes without it (the
    // destination numbers the row): identifiers the destination gives to
    // other rows.
    const QSet<qlonglong>* takenIDs = nullptr;
    bool strict = false;
};

void CopyRows(db::Recordset* src, db::Recordset* dst, const RowCopyRule& rule);

// The lenient copies.
// Every field as read; the field named exactly skipField (case counts) is
// left out (empty: none).
void DBCopyRecordset(db::Recordset* src, db::Recordset* dst, const QString& skipField = {});
// Values converted by the kind of the source field (BySourceKind above).
void DBCopyRsByType(db::Recordset* src, db::Recordset* dst, const QString& unused = {});
// As DBCopyRsByType, the destination ID set to nextID, nextID + 1, ...;
// on return nextID is one past the last identifier given.
void DBCopyRsByTypeNewID(db::Recordset* src, db::Recordset* dst, long& nextID);

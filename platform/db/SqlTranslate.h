#pragma once
// Translation of the program's SQL text into the dialect of one engine.
//
// The program writes statements in two flavours: the file-database flavour
// (#date# literals, [bracket] names, Top N, "Delete * From", "Select … Into",
// True/False, "&" concatenation, IIf/Format/DateDiff('d', …) …) and the server
// flavour (GetDate(), IsNull(a,b), DateDiff(day, …) …). Both are accepted for
// either kind; the output is SQL that SQLite (kind 0) or PostgreSQL (kind 1)
// runs with the same meaning. A tokenizer splits the text first, so string
// literals and comments are never touched.
//
// Operators: a chain of "+" with one text operand (a literal or a text
// function) joins texts ("||"). Other "+" and "-" go to vb_plus / vb_minus on
// the file engine, which decide by the values (numbers add, texts join, a
// date moves by days); the server has operators of its own for text + text,
// date +/- number and text compared with a number. "/" and "%" go to vb_div /
// vb_mod on the file engine, which refuse a zero divisor as the server does
// (vb_div never divides whole numbers as integers). On the server a number
// column standing alone as a condition ("Where IsGroup") becomes a truth
// value. The server-flavour catalogs (sysobjects, [master..]sysdatabases,
// sysprocesses, object_id(), db_id(), "kill n") read this engine's catalogs.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db::sql {

struct Translation {
    QString text;            // the statement(s) for the engine
    int paramCount = 0;      // "?" placeholders seen (numbered $1… for kind 1)
    // "Select … Into T From …": the new table and the query that fills it
    // (both already translated); text holds the CREATE TABLE … AS form.
    QString intoTable;
    QString intoQuery;
};

Translation Translate(const QString& sql, int kind);

// The column type of neutral DDL as the engine declares it (e.g. "DATETIME"
// -> "timestamp(0)" for kind 1); empty when the type is not one we know.
QString TranslateType(const QString& typeName, const QString& args, int kind, bool* isText = nullptr);

// Parses the text of a date literal (between the "#" signs): yyyy-m-d, yyyy/m/d
// or m/d/yyyy, each optionally followed by h:m[:s]; a time alone counts on
// 1899-12-30. Returns an invalid QDateTime when the text is none of these.
QDateTime ParseDateLiteral(const QString& text);

// The stored text form of a date and time: "yyyy-MM-dd HH:mm:ss".
QString DateText(const QDateTime& at);

// The interval letter of date arithmetic ("yyyy", "q", "m", "y", "d", "w",
// "ww", "h", "n", "s") for an interval word of either flavour ("day", "dd",
// "Month", "mi" …); empty when the word is no interval.
QString IntervalLetter(const QString& word);

} // namespace db::sql

#pragma once
// The sources an import reads: a workbook (.xlsx, .xls), a comma-separated
// text file (.csv) and an exchange database file (an SQLite file of the
// account-set layout, named .mdb). A source is read sheet by sheet (a table
// of an exchange file counts as a sheet, a CSV file has one), row by row, so
// that a large file never stands whole in memory.
//
// Workbooks are parsed in a short-lived child program (velbo-sheetread) that
// runs with limits on memory, processor time and files: whatever a hostile
// file does to the parser, this process only sees the rows it writes, or a
// refusal. An exchange file is opened read-only; no reader ever writes to its
// source.
//
// Cells come typed: QString for text, double for numbers, bool, QDate for a
// date cell without time, QDateTime for one with it, QTime for a time of day
// alone; an empty cell is a null QVariant. A CSV file gives texts only (its fields carry no types); an
// exchange file gives what its columns hold (texts; whole numbers as
// qlonglong, others as double; the texts of date columns as dates; null for
// anything else). Its first row is the column names.
#include "core/Result.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace io {

enum class SourceKind : int { Unknown = -1, Xlsx = 0, Xls = 1, Csv = 2, ExchangeDb = 3 };

// The kind of a file by its suffix (case-insensitive): .xlsx/.xlsm → Xlsx,
// .xls → Xls, .csv/.txt → Csv, .mdb/.db/.sqlite → ExchangeDb; else Unknown.
SourceKind SourceKindOfPath(const QString& path);
// The kind of a file by its first bytes (a zip archive → Xlsx, a compound
// document → Xls, an SQLite file → ExchangeDb), else by its suffix. A
// workbook saved under the other workbook suffix is read by what it is.
SourceKind SourceKindOfFile(const QString& path);

// The limits of the child program that parses workbooks.
struct SheetReaderLimits {
    QString program;                                 // empty: velbo-sheetread beside the program
    qint64 memoryBytes = qint64(1024) * 1024 * 1024; // address space of the child
    int seconds = 120;                               // processor time of the child, and the
                                                     // longest wait for its next row
    qint64 rowBytes = qint64(64) * 1024 * 1024;      // the largest row frame taken
};

// The names of the sheets of a workbook (in workbook order), the tables of
// an exchange file (its own tables, by name; the engine's are left out), or
// one entry for a CSV file (its base name). The file is not changed.
Result ListSheets(const QString& path, SourceKind kind, QStringList* names);
Result ListSheets(const QString& path, SourceKind kind, QStringList* names, const SheetReaderLimits& limits);

// Reads one sheet row by row:
//
//   io::SheetReader reader;
//   if (Result r = reader.Open(path, kind, sheet); !r) return r;
//   QVector<QVariant> cells;
//   while (reader.Next(&cells)) { ... }          // the first row: the captions
//   if (Result r = reader.Error(); !r) return r;  // a fault during the read
//
// Rows come in sheet order, the first as it stands in the file (the column
// captions, typed as any row). Every row has ColumnCount() cells at the time
// it is given: shorter rows are filled up with null cells; a row wider than
// those before raises ColumnCount(). Empty rows between used rows of a sheet
// come as rows of null cells; empty rows before the first and after the last
// used one do not come. Blank lines of a CSV file are passed over.
class SheetReader {
public:
    SheetReader();
    ~SheetReader();
    SheetReader(const SheetReader&) = delete;
    SheetReader& operator=(const SheetReader&) = delete;

    void SetLimits(const SheetReaderLimits& limits);

    // Opens sheet (a name from ListSheets; empty = the first sheet or table)
    // of the file at path. A reader open before is closed first.
    Result Open(const QString& path, SourceKind kind, const QString& sheet = {});
    // The next row into *cells; false at the end or on a fault (Error tells
    // which).
    bool Next(QVector<QVariant>* cells);
    // Ok while reading and after the last row; the reason after a fault.
    Result Error() const;
    // The columns of the rows given so far (for a workbook sheet at least the
    // width of its used range when the file tells it; for a table its
    // column count from the start).
    int ColumnCount() const;
    // How many rows Next has given.
    qint64 RowsRead() const;
    // Where the row Next gave last stands in the source (1-based): its row
    // in a workbook sheet, its record (blank lines counted) in a CSV file,
    // its place in a table (the column names being 1).
    qint64 SourceRow() const;
    // The sheet being read (the name, also when Open chose the first).
    QString SheetName() const;
    bool IsOpen() const;
    // Ends the read (and the child program, when one runs).
    void Close();

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
    SheetReaderLimits m_limits;
};

// A cell as the text the wizard shows and the import parses: texts as they
// stand, whole numbers without a decimal point, other numbers with up to 15
// significant digits, dates as yyyy-MM-dd, date-times as yyyy-MM-dd hh:mm:ss
// true/false as "TRUE"/"FALSE", null as "".
QString SheetCellText(const QVariant& cell);

} // namespace io

#pragma once
// A record set: rows buffered in memory with an exact count, a cursor, fields
// by name (case-insensitive) or position, and edits written back to the base
// table of a single-table SELECT as bound INSERT / UPDATE / DELETE.
// Misuse raises rt::Error: 3265 for an unknown field, 3021 without a current
// row, 3704 on a closed set or connection, 3001 for a page or position out of
// range, 13 for a value that does not fit the field's type, and the database
// error (rt::errDatabase) when a write is refused or its row is gone.
// Values: numbers as int / qlonglong / double, dates as QDateTime, truth
// values as bool, texts as QString, Null as an invalid QVariant.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace db {

class Connection;

// Field type codes as record-set fields report them.
enum FieldTypeCode : int {
    adSmallInt = 2, adInteger = 3, adSingle = 4, adDouble = 5, adCurrency = 6,
    adDate = 7, adBoolean = 11, adVariant = 12, adDecimal = 14, adTinyInt = 16,
    adBigInt = 20, adBinary = 128, adNumeric = 131, adDBDate = 133, adDBTime = 134,
    adDBTimeStamp = 135, adVarWChar = 202, adLongVarWChar = 203,
};

class Recordset;
using RecordsetPtr = std::shared_ptr<Recordset>;

class Recordset {
public:
    struct FieldDef {
        QString name;
        int type = adVarWChar; // one of FieldTypeCode
    };

    // A record set that lives in memory only (no base table).
    static RecordsetPtr CreateDetached(const QList<FieldDef>& fields);

    ~Recordset();

    // Shape and cursor.
    int RecordCount() const;
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int rows);
    int AbsolutePosition() const;   // 1-based, 0 when at BOF/EOF
    void SetAbsolutePosition(int pos);
    bool IsClosed() const;
    void Close();

    // Paging.
    int PageSize() const;            // 10 unless set
    void SetPageSize(int rows);
    int PageCount() const;
    int AbsolutePage() const;        // 1-based; -2 at BOF, -3 at EOF
    void SetAbsolutePage(int page);  // moves to the first row of the page

    // Fields.
    int FieldCount() const;
    QString FieldName(int index) const;
    int FieldType(int index) const;
    int FieldType(const QString& name) const;
    int FieldIndex(const QString& name) const; // -1 when absent
    bool HasField(const QString& name) const;
    QVariant Value(const QString& name) const;
    QVariant Value(int index) const;
    bool IsNull(const QString& name) const;
    QString Text(const QString& name) const;  // value as text, empty for Null
    // The current row's value of a field for a list to show: as Value gives
    // it, except that a date field's value still held as the text the
    // database gave, in the form "yyyy-MM-dd HH:mm:ss" (the form lists show
    // dates in), stays that text. A reference to the value held, without a
    // copy: valid until the set moves or its row changes.
    const QVariant& ListValue(int index) const;
    void SetValue(const QString& name, const QVariant& value);
    void SetValue(int index, const QVariant& value);
    // The values of every live row, in order, as Value reads them on the row
    // (a pending edit's values included). Reads only: the cursor stays where
    // it is and a pending edit stays pending, unwritten.
    QList<QVariantList> RowValues() const;

    // Editing. AddNew starts a new row; SetValue on the current row starts an
    // edit; Update writes it (and re-reads generated keys and defaults);
    // CancelUpdate drops it. Moving with an edit pending writes it first.
    // The row is found by its ID column when the set has one, otherwise by
    // all the values it had when read (one row only). Delete marks the row:
    // the cursor stays on it until the next move.
    void AddNew();
    void Update();
    // Update in the "try and go on" form, for work that leaves out the rows
    // the database refuses: a refused write (or a row no longer there) gives
    // false with the reason in why, keeps the edit pending (for
    // CancelUpdate), and inside a transaction takes back only itself, so that
    // the transaction goes on. Misuse raises as with Update.
    bool TryUpdate(QString* why = nullptr);
    void CancelUpdate();
    void Delete();                   // the current row
    bool EditPending() const;
    QString BaseTable() const;       // empty for a detached or non-updatable set

    struct Impl;
    explicit Recordset(std::unique_ptr<Impl> impl);
    Impl* impl() const { return d.get(); }

private:
    void write(QString* refused); // Update; refused given: the "try and go on" form
    std::unique_ptr<Impl> d;
};

// Field-kind mapping: 1 numeric, 2 date, 3 truth value, 0 anything else.
int GetFieldKind(int typeCode);

} // namespace db

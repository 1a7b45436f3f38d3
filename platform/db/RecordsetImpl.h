#pragma once
// The inside of a record set (internal to the database layer).
#include "platform/db/Engine.h"
#include "platform/db/Recordset.h"

#include <QStringView>
#include <array>
#include <memory>
#include <vector>

namespace db {

struct Recordset::Impl {
    struct Row {
        QVariantList values;   // current values (edits included)
        QVariantList original; // as last read from or written to the database; empty: the same as values
        QList<bool> dirty;     // empty: no column set since the last write
        bool deleted = false;
        bool added = false;    // a new row not yet written
    };
    enum class Edit { None, Editing, Adding };

    // A write statement made once for a shape of row and used again for
    // every row of that shape.
    struct WriteText {
        int mode = 0;                    // WriteMode in Recordset.cpp
        std::vector<quint64> set, back, nulls; // bits by column (64 a word): written, read back, Null in the row's condition
        QString sql;
        QList<int> setCols;   // parameters: the new values of these columns, in order,
        QList<int> whereCols; // then the values these columns had when read
        QList<int> backCols;  // the columns of RETURNING, in order
    };

    std::weak_ptr<detail::Engine> engine; // empty for a detached set
    bool detached = false;
    QList<detail::Column> columns;
    std::vector<char> dateColumn; // by column: a date kind, whose texts become dates when first read
    std::vector<int> nameSlots;   // open-addressing table of column numbers by name (case-insensitive), -1 free
    // The names last asked for, by the address of their text: a loop asks for
    // the same few names row after row. The copy kept holds its text alive and
    // unchanged (a text is copied before it is changed while shared), so the
    // same address is the same name.
    struct AskedName {
        QString name;
        int column = -1;
    };
    mutable std::array<AskedName, 16> asked;
    int fieldByAddress(const QString& name) const;
    QList<Row> rows;
    int deletedRows = 0;  // rows marked deleted, so that the live count costs nothing
    int pos = 0;          // -1 = BOF, rows.size() = EOF
    int posBeforeAdd = 0;
    bool closed = false;
    int pageSize = 10;
    Edit edit = Edit::None;
    QString baseTable;    // quoted; empty when not updatable
    int keyColumn = -1;   // the column "ID" of the base table
    std::vector<WriteText> writeTexts; // most recently used last
    int fileTriggers = -1; // file engine: whether triggers fill columns of the base table (-1: not asked yet)

    // Column bookkeeping after columns is filled: the name table, the date columns.
    void indexColumns();
    // The first column of that name, case-insensitive; -1 when none.
    int findField(QStringView name) const;
    // Cell i of a row as Value reads it: a date column's stored text becomes
    // a date here, once, in the current and the original values alike.
    const QVariant& cell(Row& row, int i);
    // Cell i as the row was last read or written.
    const QVariant& originalCell(Row& row, int i);

    static RecordsetPtr FromResult(std::weak_ptr<detail::Engine> engine, detail::Result&& result);
};

} // namespace db

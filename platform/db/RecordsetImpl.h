#pragma once
// The inside of a record set (internal to the database layer).
#include "platform/db/Engine.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <memory>

namespace db {

struct Recordset::Impl {
    struct Row {
        QVariantList values;   // current values (edits included)
        QVariantList original; // as last read from or written to the database
        QList<bool> dirty;
        bool deleted = false;
        bool added = false;    // a new row not yet written
    };
    enum class Edit { None, Editing, Adding };

    std::weak_ptr<detail::Engine> engine; // empty for a detached set
    bool detached = false;
    QList<detail::Column> columns;
    QHash<QString, int> index; // lower-case name -> first column of that name
    QList<Row> rows;
    int deletedRows = 0;  // rows marked deleted, so that the live count costs nothing
    int pos = 0;          // -1 = BOF, rows.size() = EOF
    int posBeforeAdd = 0;
    bool closed = false;
    int pageSize = 10;
    Edit edit = Edit::None;
    QString baseTable;    // quoted; empty when not updatable
    int keyColumn = -1;   // the column "ID" of the base table

    static RecordsetPtr FromResult(std::weak_ptr<detail::Engine> engine, detail::Result&& result);
};

} // namespace db

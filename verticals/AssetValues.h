#pragma once
// What the asset-sheet rules read of a saved sheet: its header values (from
// the input form's controls by field name, or, without controls, from the
// stored record of its table) and the cells of its lines in the sub-record
// grid by column key.
#include "core/Result.h"
#include "records/ApprovalEquip.h"
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

struct InputContext;

namespace assets {

// The date of a stored value or a control's text ("yyyy-M-d", "yyyy/M/d",
// with or without a time); an invalid date for anything else.
QDate DateOf(const QVariant& v);
// The whole number nearest the numeric value of a text ("12", "12.6" → 13).
long WholeOf(const QString& text);

class SheetValues {
public:
    // Reads the stored record once when the context has no controls; fails
    // when that record cannot be read.
    Result Open(const InputContext& ctx);

    // The header value of a field as text; none when the layout (or, without
    // controls, the record) has no such field.
    std::optional<QString> Text(const QString& field) const;
    // The control's value (a check box's state, a list's chosen entry) or
    // the stored value, as a whole number; none as Text.
    std::optional<long> Value(const QString& field) const;
    // The item data of the chosen entry of the field's list (-1 when none is
    // chosen), or the stored value; none as Text.
    std::optional<long> ChosenData(const QString& field) const;

    // A field the rules need: its text, or a failure naming it.
    Result Required(const QString& field, QString& text) const;

private:
    const InputContext* m_ctx = nullptr;
    approval::RecordRow m_row;
    bool m_fromRecord = false;
};

// The data rows of the sheet's lines and their cells by column key.
class SheetLines {
public:
    explicit SheetLines(const InputContext& ctx);
    int First() const;
    int End() const;   // one past the last data row
    int Count() const { return End() - First(); }
    bool HasColumn(const QString& key) const;
    // The cell's text; empty when the grid has no such column.
    QString Text(int row, const QString& key) const;
    long Whole(int row, const QString& key) const { return WholeOf(Text(row, key)); }

private:
    const InputContext& m_ctx;
};

} // namespace assets

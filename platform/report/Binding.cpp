#include "platform/report/Binding.h"

namespace report {

int DataTable::FieldIndex(const QString& name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant DataTable::Value(int row, const QString& field) const
{
    const int i = FieldIndex(field);
    if (row < 0 || row >= rows.size() || i < 0 || i >= rows[row].size())
        return {};
    return rows[row][i];
}

DataTable DataTable::FromRecordset(db::Recordset&) { return {}; }

Outcome Fill(const Sheet&, const BoundData&, FilledReport& out, const FillOptions&)
{
    out = {};
    return Outcome::Fail(QStringLiteral("not yet"));
}

void ApplyParameters(Sheet&, const QVariantMap&) {}

} // namespace report

/*
 * Gives the sheet rules one way to read a sheet, whether it is open in a form or only stored.
 * SheetValues takes header fields from the form's controls when there are any, else from the
 * record that Open reads. An empty optional means the field does not exist, which is different
 * from an empty text. SheetLines reads the rows of the sub-grid and acts as an empty list when
 * there is none.
 */
#include "verticals/AssetValues.h"
#include "controls/ControlItems.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "records/InputContext.h"
#include <cmath>

namespace assets {

// Anything that is not a readable date gives an invalid QDate, so callers test isValid. IsDate is
// asked first so that CDate gets only text it can convert.
QDate DateOf(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    const QString t = v.toString().trimmed();
    if (t.isEmpty() || !rt::IsDate(t))
        return {};
    return rt::CDate(t).date();
}

// Halves round away from zero: "2.5" gives 3 and "-2.5" gives -3.
long WholeOf(const QString& text)
{
    return long(std::llround(rt::Val(text.trimmed())));
}

// Keeps a pointer to the context, which must outlive this object. With neither controls nor a
// record to read it still succeeds; the missing fields come to light later, in Required.
Result SheetValues::Open(const InputContext& ctx)
{
    m_ctx = &ctx;
    m_fromRecord = !ctx.Ctrls;
    if (!m_fromRecord || ctx.RecordID < 1 || ctx.TableName.isEmpty() || !ctx.Conn)
        return Result::Ok();
    return approval::ReadRecord(*ctx.Conn, ctx.TableName, ctx.RecordID, m_row);
}

std::optional<QString> SheetValues::Text(const QString& field) const
{
    if (!m_ctx)
        return std::nullopt;
    if (m_fromRecord) {
        if (!m_row.Has(field))
            return std::nullopt;
        return m_row.Text(field);
    }
    const ControlItem* item = m_ctx->Ctrls->GetItem(field);
    if (!item)
        return std::nullopt;
    return item->Text();
}

// For a control the order matters: its own value first, then the data of the chosen list entry,
// and its text last. With a null value and a chosen entry whose data is 7, the result is 7.
std::optional<long> SheetValues::Value(const QString& field) const
{
    if (!m_ctx)
        return std::nullopt;
    if (m_fromRecord) {
        if (!m_row.Has(field))
            return std::nullopt;
        return WholeOf(m_row.Text(field));
    }
    const ControlItem* item = m_ctx->Ctrls->GetItem(field);
    if (!item)
        return std::nullopt;
    const QVariant v = item->Value();
    if (!v.isNull())
        return WholeOf(v.toString());
    if (item->cmbBox && item->cmbBox->ListIndex() >= 0)
        return long(item->cmbBox->ItemData(item->cmbBox->ListIndex()));
    return WholeOf(item->Text());
}

// Unlike Value, it does not fall back to the text: a control without a list gives no value, and a
// list with nothing chosen gives -1.
std::optional<long> SheetValues::ChosenData(const QString& field) const
{
    if (!m_ctx)
        return std::nullopt;
    if (m_fromRecord) {
        if (!m_row.Has(field))
            return std::nullopt;
        return WholeOf(m_row.Text(field));
    }
    const ControlItem* item = m_ctx->Ctrls->GetItem(field);
    if (!item || !item->cmbBox)
        return std::nullopt;
    const int i = item->cmbBox->ListIndex();
    return i < 0 ? -1L : long(item->cmbBox->ItemData(i));
}

// Checks presence only, so an empty text passes. On failure the caller's text is left untouched.
Result SheetValues::Required(const QString& field, QString& text) const
{
    const std::optional<QString> v = Text(field);
    if (!v)
        return Result::Fail(QStringLiteral("设备单据缺少字段[%1]，无法更新设备状态！").arg(field));
    text = *v;
    return Result::Ok();
}

SheetLines::SheetLines(const InputContext& ctx) : m_ctx(ctx) {}

int SheetLines::First() const { return m_ctx.SubGrid ? m_ctx.SubGrid->FixedRows() : 0; }

// One past the last row. The maximum keeps it from falling below First, so loops from First to End
// simply do not run on a grid without lines.
int SheetLines::End() const { return m_ctx.SubGrid ? std::max(m_ctx.SubGrid->Rows(), First()) : 0; }

bool SheetLines::HasColumn(const QString& key) const
{
    return m_ctx.SubGrid && m_ctx.SubGrid->ColIndex(key) >= 0;
}

// An unknown column reads as empty text, just like an empty cell; HasColumn tells the two apart.
QString SheetLines::Text(int row, const QString& key) const
{
    if (!m_ctx.SubGrid)
        return {};
    const int c = m_ctx.SubGrid->ColIndex(key);
    return c < 0 ? QString() : m_ctx.SubGrid->TextMatrix(row, c);
}

} // namespace assets

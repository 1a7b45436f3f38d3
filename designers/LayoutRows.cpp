#include "designers/LayoutRows.h"
#include "platform/db/Connection.h"

namespace layout {

LayoutTables LayoutTables::Bills() { return {QStringLiteral("OrderList"), QStringLiteral("OrderField"), QStringLiteral("OrderDftRpt")}; }
LayoutTables LayoutTables::Tables() { return {QStringLiteral("DBTblList"), QStringLiteral("DBTblField"), QStringLiteral("DBTblDftRpt")}; }
LayoutTables LayoutTables::OfReportTable(const QString& r) { return r == QLatin1String("OrderDftRpt") ? Bills() : Tables(); }
bool LayoutTables::Valid() const
{
    const LayoutTables b = Bills(), t = Tables();
    return (list == b.list && field == b.field) || (list == t.list && field == t.field);
}
QString RemarkText() { return QStringLiteral("备注说明行"); }
QString RemarkField() { return QStringLiteral("@备注说明行"); }
QString RemarkCode(int row, int col) { return QStringLiteral("rem_ark") + QString::number(row) + QString::number(col); }
Result EnsureLayoutColumns(db::Connection&) { return Result::Ok(); }
Result ReadListRows(db::Connection&, const LayoutTables&, long, long, long, QList<ListRow>*) { return Result::Fail(); }
Result ReadListRow(db::Connection&, const LayoutTables&, long, ListRow*, bool*) { return Result::Fail(); }
Result ReadFieldRows(db::Connection&, const LayoutTables&, long, QList<FieldRow>*) { return Result::Fail(); }
Result ReadFieldChoices(db::Connection&, long, QList<FieldChoice>*) { return Result::Fail(); }
QString FieldListText(const QList<FieldChoice>&) { return {}; }
QString TitleListText(const QList<FieldChoice>&) { return {}; }
Result PlaceField(db::Connection&, const LayoutTables&, long, long, int, int, const FieldChoice&, long*) { return Result::Fail(); }
Result RemoveField(db::Connection&, const LayoutTables&, long) { return Result::Fail(); }
Result SetFieldTitle(db::Connection&, const LayoutTables&, long, const QString&) { return Result::Fail(); }
Result InsertLayoutRow(db::Connection&, const LayoutTables&, long, int) { return Result::Fail(); }
Result DeleteLayoutRows(db::Connection&, const LayoutTables&, long, QList<int>) { return Result::Fail(); }
Result DeleteFieldAt(db::Connection&, const LayoutTables&, long, int, int) { return Result::Fail(); }
Result DeleteFieldOf(db::Connection&, const LayoutTables&, long, long) { return Result::Fail(); }
QString SameFinding::Message() const { return {}; }
QList<SameFinding> FindSame(const QList<PlacedCell>&) { return {}; }
Result NextVariantID(db::Connection&, const LayoutTables&, long, long*) { return Result::Fail(); }
Result MakeVariant(db::Connection&, const LayoutTables&, long, long*) { return Result::Fail(); }
Result DeleteVariants(db::Connection&, const LayoutTables&, long, const QList<long>&) { return Result::Fail(); }

} // namespace layout

/*
 * Adds and copies single rows and gathers mail addresses for a browse list, through a connection
 * the caller passes in. The writing functions open a transaction, do their reading inside it, fill
 * a recordset opened without rows and commit last, so an early return leaves nothing written.
 * Output values are emptied at the start and get their result only once it is certain. Both
 * functions that read addresses from a table pass their cells through MailAddresses, which trims
 * them and drops the blank ones.
 */
#include "browse/BrowseListRows.h"
#include "browse/BrowseList.h"
#include "core/RecordCopy.h"
#include "goods/line/clsMtl.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Error.h"
#include "trees/GroupTree.h"
#include <QHash>
#include <QVariantMap>

namespace {

Result BadName(const QString& name) { return Result::Fail(QStringLiteral("“%1”不是有效的表或字段名称").arg(name)); }

// The condition 1=0 matches no row, so the recordset brings just the table's columns; callers use
// it for HasField tests and as the target of a new row. The name is joined in without a test here,
// so callers pass one they have tested or a literal.
db::RecordsetPtr OpenEmpty(db::Connection& c, const QString& table)
{
    return c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
}

} // namespace

Result AppendBrowseRow(db::Connection& c, const QString& table, long groupID, long* newID)
{
    *newID = 0;
    if (!IsBrowseName(table))
        return BadName(table);
    // The transaction spans taking the number and storing the row; leaving before Commit drops the
    // row.
    db::Transaction tr(c);
    const int id = GetNewID(&c, table, QStringLiteral("ID"));
    if (id <= 0)
        return Result::Fail(QStringLiteral("无法取得新的编号：") + c.LastError());
    db::RecordsetPtr rs = OpenEmpty(c, table);
    if (!rs)
        return Result::Fail(c.LastError());
    rs->AddNew();
    rs->SetValue(QStringLiteral("ID"), id);
    if (rs->HasField(QStringLiteral("GroupID")))
        rs->SetValue(QStringLiteral("GroupID"), qlonglong(groupID < 0 ? 0 : groupID));
    // A record holds a code and a name: the new identifier stands for the
    // code (codes are unique) and the name is empty until the operator
    // types them.
    if (rs->HasField(QStringLiteral("Code")))
        rs->SetValue(QStringLiteral("Code"), QString::number(id));
    if (rs->HasField(QStringLiteral("Name")))
        rs->SetValue(QStringLiteral("Name"), QString());
    QString why;
    if (!rs->TryUpdate(&why))
        return Result::Fail(why);
    if (!tr.Commit())
        return Result::Fail(c.LastError());
    *newID = id;
    return Result::Ok();
}

Result AddOwnerGoods(db::Connection& c, const QString& table, long ownerID, const clsMtl& goods, bool* added,
                     long* newID)
{
    *added = false;
    *newID = 0;
    if (!IsBrowseName(table))
        return BadName(table);
    if (goods.Code.trimmed().isEmpty())
        return Result::Fail(QStringLiteral("货品没有编码"));
    db::Transaction tr(c);
    db::RecordsetPtr rs = OpenEmpty(c, table);
    if (!rs)
        return Result::Fail(c.LastError());
    // The record's rows are those of its ObjID (the detail tabs read them
    // so), or of its CustomerID in a table without ObjID.
    const QString owner = rs->HasField(QStringLiteral("ObjID"))        ? QStringLiteral("ObjID")
                          : rs->HasField(QStringLiteral("CustomerID")) ? QStringLiteral("CustomerID")
                                                                       : QString();
    // The duplicate test comes before an ID is taken. With an owner column the same code may still
    // exist under another owner; without one the code alone decides, so it is added once for the
    // whole table.
    db::RecordsetPtr there =
        !owner.isEmpty()
            ? c.OpenRecordset(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where ") + owner +
                                  QStringLiteral("=? And Code=?"),
                              {qlonglong(ownerID), goods.Code})
            : c.OpenRecordset(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where Code=?"), {goods.Code});
    if (!there)
        return Result::Fail(c.LastError());
    if (!there->Eof())
        return Result::Ok();
    const int id = GetNewID(&c, table, QStringLiteral("ID"));
    if (id <= 0)
        return Result::Fail(QStringLiteral("无法取得新的编号：") + c.LastError());
    // Both owner columns are offered the same ownerID. The loop below skips the pairs whose column
    // the table lacks, so a further column needs one more pair here and nothing else.
    const QList<QPair<QString, QVariant>> values{
        {QStringLiteral("ID"), id},
        {QStringLiteral("ObjID"), qlonglong(ownerID)},
        {QStringLiteral("CustomerID"), qlonglong(ownerID)},
        {QStringLiteral("Code"), goods.Code},
        {QStringLiteral("Name"), goods.Name},
        {QStringLiteral("ProductArea"), goods.ProductArea},
        {QStringLiteral("XHType"), goods.XHType},
        {QStringLiteral("GroupID"), goods.GroupID},
        {QStringLiteral("Unit"), goods.Unit},
        {QStringLiteral("BuyPrice"), goods.BuyPrice},
        {QStringLiteral("SalePrice"), goods.SalePrice},
        {QStringLiteral("CostPrice"), goods.CostPrice},
        {QStringLiteral("Remark"), goods.Remark},
    };
    rs->AddNew();
    for (const auto& [field, value] : values)
        if (rs->HasField(field))
            rs->SetValue(field, value);
    QString why;
    if (!rs->TryUpdate(&why))
        return Result::Fail(why);
    if (!tr.Commit())
        return Result::Fail(c.LastError());
    *added = true;
    *newID = id;
    return Result::Ok();
}

Result CopyEquipmentToScrap(db::Connection& c, long equipID)
{
    db::Transaction tr(c);
    // The source is read before the old copy is deleted, so a missing piece of equipment fails
    // before Equip_BF is touched.
    db::RecordsetPtr src = c.OpenRecordset(QStringLiteral("Select * From EquipMent Where ID=?"), {qlonglong(equipID)});
    if (!src)
        return Result::Fail(c.LastError());
    if (src->Eof())
        return Result::Fail(QStringLiteral("资产设备已不存在"));
    if (!c.Execute(QStringLiteral("Delete From Equip_BF Where ID=?"), {qlonglong(equipID)}, 600))
        return Result::Fail(c.LastError());
    db::RecordsetPtr dst = OpenEmpty(c, QStringLiteral("Equip_BF"));
    if (!dst)
        return Result::Fail(c.LastError());
    RowCopyRule rule;
    rule.kinds = RowCopyRule::ByTargetKind;
    rule.strict = true;
    // CopyRows reports a bad value by throwing. The error becomes a Result here, and leaving
    // without Commit also brings back the row deleted above.
    try {
        CopyRows(src.get(), dst.get(), rule);
    } catch (const rt::Error& e) {
        return Result::Fail(e.description());
    }
    if (!tr.Commit())
        return Result::Fail(c.LastError());
    return Result::Ok();
}

QStringList MailAddresses(const QStringList& cells)
{
    // Order and duplicates are kept: the cells " x ", "" and "y" give "x" and "y", and two equal
    // cells give the address twice.
    QStringList out;
    for (const QString& cell : cells)
        if (const QString a = cell.trimmed(); !a.isEmpty())
            out << a;
    return out;
}

QString MailtoText(const QStringList& addresses)
{
    return addresses.isEmpty() ? QString() : QStringLiteral("mailto:") + addresses.join(u';');
}

Result RecordMailAddresses(db::Connection& c, const QString& table, const QString& groupField,
                           const QString& nodeIndexs, QStringList* out)
{
    out->clear();
    if (!IsBrowseName(table))
        return BadName(table);
    QList<long> ids;
    if (const Result r = ParseIdList(nodeIndexs, &ids); !r)
        return r;
    BrowseCondition where;
    if (!ids.isEmpty()) {
        // Without groups the field does not enter the statement, so it is tested only here and may
        // otherwise be empty.
        if (!IsBrowseName(groupField))
            return BadName(groupField);
        where = BrowseCondition::InIds(groupField, ids);
    }
    const QString sql = QStringLiteral("Select Email From ") + table +
                        (where.IsEmpty() ? QString() : QStringLiteral(" Where ") + where.text) +
                        QStringLiteral(" Order By ID");
    db::RecordsetPtr rs = c.OpenRecordset(sql);
    if (!rs)
        return Result::Fail(c.LastError());
    QStringList cells;
    for (; !rs->Eof(); rs->MoveNext())
        cells << rs->Text(QStringLiteral("Email"));
    *out = MailAddresses(cells);
    return Result::Ok();
}

Result MailAddressesOfRecords(db::Connection& c, const QString& table, const QList<long>& ids, QStringList* out)
{
    out->clear();
    if (!IsBrowseName(table))
        return BadName(table);
    // Here no ids means no addresses, unlike RecordMailAddresses, where an empty list means every
    // record.
    if (ids.isEmpty())
        return Result::Ok();
    const BrowseCondition where = BrowseCondition::InIds(QStringLiteral("ID"), ids);
    db::RecordsetPtr rs =
        c.OpenRecordset(QStringLiteral("Select ID, Email From ") + table + QStringLiteral(" Where ") + where.text);
    if (!rs)
        return Result::Fail(c.LastError());
    // The rows may arrive in any order, so they are kept by ID and read back along ids. For ids 8,
    // 3, 5 with no row 3, the cells are the text of 8, an empty text and the text of 5, and
    // MailAddresses drops the empty one.
    QHash<long, QString> byID;
    for (; !rs->Eof(); rs->MoveNext())
        byID.insert(long(rs->Value(QStringLiteral("ID")).toLongLong()), rs->Text(QStringLiteral("Email")));
    QStringList cells;
    for (long id : ids)
        cells << byID.value(id);
    *out = MailAddresses(cells);
    return Result::Ok();
}

/*
 * Lists the tabs of a product and saves their shown flags and captions. SaveTabProps turns each
 * shown-flag text into 1 or 0 through TabVisibleValue and updates the rows one by one by ID in a
 * single transaction, so one bad row stops the whole save.
 */
#include "designers/TabProps.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include <QRegularExpression>

namespace {

bool IsTableName(const QString& name)
{
    // The table name becomes part of the statement text, so a dotted, bracketed or spaced name is
    // refused.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

} // namespace

// The result carries no parameter list, so the number is written into the text: 3 gives
// "SoftID=3".
QString TabPropListSql(long softID)
{
    return QStringLiteral("Select * From TabPropInfo Where SoftID=") + QString::number(softID) +
           QStringLiteral(" Order By OrderNo");
}

bool TabPropColumnEditable(const QString& key)
{
    return key == QLatin1String("TabVisible") || key == QLatin1String("TabCaption");
}

int TabVisibleValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return 1;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return 0;
    // Reached after the two words: "-1" gives 1, "0" gives 0, and "abc" falls through to shown.
    if (!t.isEmpty() && rt::IsNumeric(t))
        return rt::Val(t) != 0 ? 1 : 0;
    return 1;
}

Result SaveTabProps(db::Connection& sys, const QList<TabPropEdit>& rows, const QString& table)
{
    const QString name = table.isEmpty() ? QString::fromLatin1(kTabPropTable) : table;
    if (!IsTableName(name))
        return Result::Fail(QStringLiteral("属性页表名不正确：") + name);
    if (!sys.IsOpen())
        return Result::Fail(QStringLiteral("系统数据库没有打开，属性页设置没有保存。"));
    const QString sql =
        QStringLiteral("Update ") + name + QStringLiteral(" Set TabVisible=?, TabCaption=? Where ID=?");
    db::Transaction tr(sys);
    for (const TabPropEdit& row : rows) {
        if (!sys.Execute(sql, {TabVisibleValue(row.visible), row.caption, qlonglong(row.id)}))
            return Result::Fail(QStringLiteral("属性页“") + row.caption + QStringLiteral("”保存失败：") +
                                sys.LastError());
        // An update that matches no row is not an error to the database, so the count has to be
        // checked after each one.
        if (sys.RowsAffected() < 1)
            return Result::Fail(QStringLiteral("属性页“") + row.caption + QStringLiteral("”(ID=") +
                                QString::number(row.id) + QStringLiteral(")已经不存在，属性页设置没有保存。"));
    }
    if (!tr.Commit())
        return Result::Fail(QStringLiteral("属性页设置保存失败：") + sys.LastError());
    return Result::Ok();
}

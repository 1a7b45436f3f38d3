#include "lookup/SetIndexes.h"
#include "lookup/ChangeNo.h"
#include "platform/db/Connection.h"
#include <QHash>
#include <QSet>

namespace {

// The line tables of the bill types (GetOrderDetailTableName), and whether
// their lines name goods (CLCode).
struct LineTable {
    const char* name;
    bool goods;
};

constexpr LineTable kLineTables[] = {
    {"JXC_OrderCJB", true}, {"JXC_IOCKCJB", true},  {"JXC_SQDetail", true},  {"SC_JGDetail", true},
    {"SC_FYDetail", true},  {"SC_YSDetail", true},  {"JXC_SFDetail", false}, {"CW_CertDetail", false},
};

// Tables whose new rows take the largest ID plus one, beside the bill tables.
constexpr const char* kNumberedTables[] = {"Pub_CJB", "Pub_Customer", "Pub_Vender", "JXC_OrderAuth"};

// The names of the set's indexes, in lower case (the catalog read once for all
// of them); empty also when the catalog cannot be read.
QSet<QString> indexNames(db::Connection& c)
{
    const QString sql = c.Kind() == db::KindServer
                            ? QStringLiteral("Select indexname From pg_catalog.pg_indexes Where schemaname = current_schema()")
                            : QStringLiteral("Select name From sqlite_master Where type = 'index' And name Is Not Null");
    QSet<QString> names;
    db::RecordsetPtr rs = c.OpenRecordset(sql);
    for (; rs && !rs->Eof(); rs->MoveNext())
        names.insert(rs->Value(0).toString().toLower());
    return names;
}

} // namespace

QList<SetIndex> SetIndexes()
{
    QList<SetIndex> list;
    auto add = [&list](const QString& table, const QString& suffix, const QString& columns) {
        list.push_back({table + u'_' + suffix, table, columns});
    };
    for (const QString& head : BillHeadTables()) {
        add(head, QStringLiteral("ID"), QStringLiteral("ID"));
        add(head, QStringLiteral("TypeDate"), QStringLiteral("OrderType, BillDate"));
        add(head, QStringLiteral("CustomerCode"), QStringLiteral("CustomerCode"));
    }
    for (const LineTable& t : kLineTables) {
        const QString table = QString::fromLatin1(t.name);
        add(table, QStringLiteral("ID"), QStringLiteral("ID"));
        if (t.goods)
            add(table, QStringLiteral("CLCode"), QStringLiteral("CLCode"));
    }
    add(QStringLiteral("JXC_CKCJB"), QStringLiteral("CLCode"), QStringLiteral("CLCode"));
    for (const char* t : kNumberedTables)
        add(QString::fromLatin1(t), QStringLiteral("ID"), QStringLiteral("ID"));
    return list;
}

Result AddSetIndexes(db::Connection& c)
{
    QHash<QString, bool> tables;
    const QSet<QString> made = indexNames(c);
    Result first = Result::Ok();
    for (const SetIndex& ix : SetIndexes()) {
        auto t = tables.find(ix.table);
        if (t == tables.end())
            t = tables.insert(ix.table, c.TableExists(ix.table));
        if (!*t || made.contains(ix.name.toLower()))
            continue;
        // An older table without one of the columns has no use for the index.
        if (!c.TryExecute(QStringLiteral("Select ") + ix.columns + QStringLiteral(" From ") + ix.table +
                          QStringLiteral(" Where 1 = 0")))
            continue;
        // Another station opening the same set may have made it meanwhile.
        const QString make =
            QStringLiteral("Create Index ") + ix.name + QStringLiteral(" On ") + ix.table + QStringLiteral(" (") + ix.columns + u')';
        // One index that cannot be made leaves the others to be made all the same.
        if (c.TryExecute(make))
            continue;
        const QString why = c.LastError(); // before the catalog is read again
        if (!indexNames(c).contains(ix.name.toLower()) && first.ok)
            first = Result::Fail(QStringLiteral("无法建立索引[%1]：%2").arg(ix.name, why));
    }
    return first;
}

#include "accounts/DBList.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"
#include <QFileInfo>

namespace {
// The collection's "this key is already associated with an element".
constexpr int errDuplicateKey = 457;

QString keyOf(long id) { return QString::number(id) + QLatin1Char('K'); }
} // namespace

std::shared_ptr<db::Connection> clsDbList::DbTool()
{
    if (m_db)
        return m_db;
    try {
        auto conn = std::make_shared<db::Connection>();
        conn->SetKind(db::KindFile);
        conn->SetSource(Connect);
        conn->SetPassword(QString());
        conn->Open(); // kept whether it opened or not
        m_db = conn;
    } catch (...) {
        return {};
    }
    return m_db;
}

void clsDbList::SetDbTool(std::shared_ptr<db::Connection> conn) { m_db = std::move(conn); }

QString clsDbList::FileName() const
{
    // Names may come with either separator.
    QString n = Name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return Province + QLatin1Char('/') + QFileInfo(n).completeBaseName() + QStringLiteral(".cfg");
}

void clsDbLists::Add(const clsDbListPtr& entry)
{
    if (!entry)
        rt::Raise(rt::errObjectNotSet);
    const QString key = keyOf(entry->ID);
    if (m_keys.contains(key, Qt::CaseInsensitive))
        rt::Raise(errDuplicateKey, QStringLiteral("此键已与该集合的一个元素相关联"));
    m_items.append(entry);
    m_keys.append(key);
}

void clsDbLists::Clear()
{
    m_items.clear();
    m_keys.clear();
}

int clsDbLists::position(const QVariant& index) const
{
    if (index.typeId() == QMetaType::QString) {
        const int i = m_keys.indexOf(index.toString());
        if (i < 0) {
            for (int k = 0; k < m_keys.size(); ++k)
                if (m_keys[k].compare(index.toString(), Qt::CaseInsensitive) == 0)
                    return k;
            rt::Raise(rt::errInvalidCall);
        }
        return i;
    }
    bool ok = false;
    const qlonglong pos = index.toLongLong(&ok);
    if (!ok || pos < 1 || pos > m_items.size())
        rt::Raise(rt::errSubscript);
    return int(pos - 1);
}

clsDbListPtr clsDbLists::Item(const QVariant& index) const { return m_items.at(position(index)); }

long clsDbLists::Count() const { return long(m_items.size()); }

void clsDbLists::Remove(const QVariant& index)
{
    const int i = position(index);
    m_items.removeAt(i);
    m_keys.removeAt(i);
}

clsDbLists clsDbLists::Clone() const
{
    clsDbLists copy;
    for (const clsDbListPtr& e : m_items)
        copy.Add(e);
    return copy;
}

#pragma once
// A bounded map that keeps the entries used last (internal to the database
// layer: translated statements, prepared statements).
//
// At most bound() entries are kept. Finding an entry makes it the most
// recently used; inserting into a full cache drops the least recently used
// entry (its value is destroyed then, so a value that owns a resource frees it
// in its destructor). Nothing else drops entries but remove, takeLeastRecent
// and clear: a full cache is never emptied whole. A pointer or reference to a kept value stays valid until that
// entry is dropped, replaced or the cache cleared.
#include <QHash>
#include <QString>
#include <QtGlobal>
#include <list>
#include <type_traits>
#include <utility>

namespace db::detail {

template <typename Key, typename Value>
class LruCache {
public:
    explicit LruCache(qsizetype bound) : m_bound(bound < 1 ? 1 : bound) {}
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The value kept for key, made the most recently used; nullptr when none is kept.
    Value* find(const Key& key)
    {
        // The same text as the last one found (a caller running one
        // statement again and again): neither hashed nor compared.
        if (!m_order.empty() && sameText(key, m_order.front().first)) return &m_order.front().second;
        const auto it = m_index.constFind(key);
        if (it == m_index.constEnd()) return nullptr;
        m_order.splice(m_order.begin(), m_order, *it);
        return &m_order.front().second;
    }

    // Keeps value for key as the most recently used entry, in place of one
    // kept for the same key; drops the least recently used entry when full.
    Value& insert(const Key& key, Value value)
    {
        remove(key);
        while (qsizetype(m_order.size()) >= m_bound) {
            m_index.remove(m_order.back().first);
            m_order.pop_back();
        }
        m_order.emplace_front(key, std::move(value));
        m_index.insert(key, m_order.begin());
        return m_order.front().second;
    }

    // Drops the entry of key, if one is kept.
    void remove(const Key& key)
    {
        const auto it = m_index.find(key);
        if (it == m_index.end()) return;
        m_order.erase(*it);
        m_index.erase(it);
    }

    // Drops the least recently used entry and gives its value (for a value
    // whose resource is freed elsewhere); the cache must not be empty.
    Value takeLeastRecent()
    {
        Value value = std::move(m_order.back().second);
        m_index.remove(m_order.back().first);
        m_order.pop_back();
        return value;
    }

    // Drops every entry (for a change that makes all of them wrong).
    void clear()
    {
        m_index.clear();
        m_order.clear();
    }

    qsizetype size() const { return qsizetype(m_order.size()); }
    qsizetype bound() const { return m_bound; }

private:
    // A text sharing the kept key's own characters (its data block, which the
    // kept key holds, so it cannot change or go): the same text.
    static bool sameText(const Key& a, const Key& b)
    {
        if constexpr (std::is_same_v<Key, QString>) {
            // data_ptr() of a non-const text only gives its block away.
            const QArrayData* block = const_cast<Key&>(b).data_ptr().d_ptr();
            return block && const_cast<Key&>(a).data_ptr().d_ptr() == block && a.constData() == b.constData() &&
                   a.size() == b.size();
        } else {
            (void)a;
            (void)b;
            return false;
        }
    }

    using Entries = std::list<std::pair<Key, Value>>;
    qsizetype m_bound;
    Entries m_order; // most recently used first
    QHash<Key, typename Entries::iterator> m_index;
};

} // namespace db::detail

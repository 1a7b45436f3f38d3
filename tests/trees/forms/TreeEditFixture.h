#pragma once
// A small group table and its member table on a scratch database of either
// kind, and a tree shaped as the level loader leaves it (tags = levels,
// placeholders under groups whose level is not loaded).
//
//   1 所有            (root, RelKey empty)
//     2 华东 code 01  (RelKey ,2)
//       4 上海        (RelKey ,2,4)
//     3 华北 code 02  (RelKey ,3)   its child 6 天津 is stored, not loaded
//
// Members (table Mem): 1 in group 2 "华东", 2 in group 3 with a stale copy of
// the name "华东", 3 in group 4.
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/tree/TreeModel.h"
#include "trees/forms/TreeIndex.h"
#include <QTest>

namespace treetest {

struct GroupRow { int id, parent, order; const char* code; const char* name; const char* relKey; };

inline const GroupRow kGroups[] = {
    {1, 0, 1, "", "所有", ""},     {2, 1, 0, "01", "华东", ",2"}, {3, 1, 1, "02", "华北", ",3"},
    {4, 2, 0, "", "上海", ",2,4"}, {6, 3, 0, "", "天津", ",3,6"},
};

// Makes the tables afresh (the group table under the given name).
inline bool MakeTables(db::Connection* c, const QString& table, bool withRows = true)
{
    for (const QString& t : {table, QStringLiteral("Mem")})
        c->Execute(QStringLiteral("DROP TABLE IF EXISTS ") + t);
    if (!c->Execute(QStringLiteral("CREATE TABLE ") + table +
                    QStringLiteral(" (ID INTEGER PRIMARY KEY, ParentID INTEGER, OrderNo INTEGER, Code VARCHAR(50),"
                                   " Name VARCHAR(50), RelKey VARCHAR(255), IsHide INTEGER)")) ||
        !c->Execute(QStringLiteral("CREATE TABLE Mem (ID INTEGER PRIMARY KEY, GroupID INTEGER, GroupName VARCHAR(50))")))
        return false;
    if (!withRows)
        return true;
    for (const GroupRow& g : kGroups)
        if (!c->Execute(QStringLiteral("Insert Into ") + table +
                            QStringLiteral(" (ID, ParentID, OrderNo, Code, Name, RelKey, IsHide) Values (?, ?, ?, ?, ?, ?, 0)"),
                        QVariantList{g.id, g.parent, g.order, QString::fromUtf8(g.code), QString::fromUtf8(g.name),
                                     QString::fromUtf8(g.relKey)}))
            return false;
    return c->Execute(QStringLiteral("Insert Into Mem (ID, GroupID, GroupName) Values (1, 2, '华东'), (2, 3, '华东'), (3, 4, '上海')"));
}

// The tree of the fixture rows as the level loader leaves it after 1 and 2
// were expanded.
inline void FillTree(tree::TreeModel* t, const QString& table)
{
    t->Nodes().Clear();
    t->SetTag(table);
    auto add = [&](const char* parent, int id, const char* text, int level) {
        const QString key = QString::number(id) + QStringLiteral("K");
        tree::Node n = parent ? t->Nodes().Add(QString::fromLatin1(parent), tree::tvwChild, key, QString::fromUtf8(text), 1, 2)
                              : t->Nodes().Add(tree::Node(), tree::tvwLast, key, QString::fromUtf8(text), 1);
        n.SetTag(level);
        return n;
    };
    add(nullptr, 1, "所有", 1);
    add("1K", 2, "华东", 2);
    add("2K", 4, "上海", 3);
    tree::Node north = add("1K", 3, "华北", 2);
    t->Nodes().Add(north, tree::tvwChild, GetTempNodeKey(QStringLiteral("3K")), QString());
}

inline tree::Node Select(tree::TreeModel* t, const char* key)
{
    tree::Node n = t->Nodes().Item(QString::fromLatin1(key));
    t->SetSelectedItem(n);
    return n;
}

// The keys of a node's children in tree order (the top level for none).
inline QStringList ChildKeys(tree::TreeModel* t, const char* parent)
{
    QStringList out;
    tree::Node first;
    if (parent)
        first = t->Nodes().Item(QString::fromLatin1(parent)).Child();
    else if (t->Nodes().Count() > 0)
        first = t->Nodes().Item(1).Root().FirstSibling();
    for (tree::Node n = first; !n.IsNothing(); n = n.Next())
        out << n.Key();
    return out;
}

inline QString Scalar(db::Connection* c, const QString& sql, const QVariantList& params = {})
{
    db::RecordsetPtr rs = c->OpenRecordset(sql, params);
    if (!rs)
        return QStringLiteral("<error: ") + c->LastError() + u'>';
    return rs->Eof() ? QStringLiteral("<none>") : rs->Value(0).toString();
}

// "id:value" of one column over every row of the table in ID order.
inline QStringList Column(db::Connection* c, const QString& table, const QString& column)
{
    QStringList out;
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select ID, ") + column + QStringLiteral(" From ") + table +
                                           QStringLiteral(" Order By ID"));
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << rs->Value(0).toString() + u':' + rs->Value(1).toString();
    return out;
}

} // namespace treetest

// Network-mode rows skip without the test server.
#define TREE_OPEN(c, scratch)                                                                                        \
    QFETCH(int, kind);                                                                                               \
    if (kind == db::KindServer && !dbtest::TestServer().ok)                                                          \
        QSKIP("VELBO_TEST_PG is not set");                                                                           \
    db::Connection* c = (scratch).open(kind);                                                                        \
    QVERIFY(c)

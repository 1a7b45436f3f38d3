/*
 * Builds, changes and searches a tree of report files in which folders are nodes of the same type.
 * InitEx fills a node from rows and follows ParentID downwards; Init fills it from a disk folder
 * and its sub-folders. Both attach nodes through Add, which makes the parent their owner and sets
 * the Parent link that the loop test and GetFileName climb. Row keys are the ID plus "K", while
 * disk keys are plain numbers, unique only among the children of one node.
 */
#include "reports/RptFileTree.h"
#include "platform/db/Connection.h"
#include <QDir>
#include <QFileInfo>

namespace {

// A missing value, a Null or text that is no number gives 0; a fraction is cut, so "12.9" gives
// 12.
long fieldLong(db::Recordset& rs, const QString& name)
{
    const QVariant v = rs.Value(name);
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? long(d) : 0;
}

} // namespace

// Reads rs from its current row to the end. On a failure the nodes added so far stay in the tree.
Result clsRpt::InitEx(db::Connection& db, db::Recordset& rs)
{
    try {
        while (!rs.Eof()) {
            const long id = fieldLong(rs, QStringLiteral("ID"));
            const QString key = QString::number(id) + QLatin1Char('K');
            // A row that is this node or one above it (rows naming each
            // other as parents) is left out: the tree ends there.
            bool above = false;
            // Suppose rows 5 and 7 name each other as parent: 7 is added under 5, and when the
            // children of 7 are read, "5K" is found above and skipped. Without this the recursion
            // would not end.
            for (const clsRpt* p = this; p && !above; p = p->Parent)
                above = p->Key == key;
            if (above) {
                rs.MoveNext();
                continue;
            }
            auto node = std::make_unique<clsRpt>();
            node->Key = key;
            node->FileName = rs.Text(QStringLiteral("FileName"));
            node->RptType = fieldLong(rs, QStringLiteral("RptType"));
            node->OrderNo = fieldLong(rs, QStringLiteral("OrderNo"));
            // The node has to be attached before its own InitEx runs, because the loop test below
            // climbs through Parent.
            clsRpt* added = Add(std::move(node));
            db::RecordsetPtr children = db.OpenRecordset(
                QStringLiteral("SELECT * FROM RptList WHERE ParentID = ? ORDER BY OrderNo, ID"), QVariantList{QVariant(qlonglong(id))});
            if (!children)
                return Result::Fail(db.LastError());
            // Having child rows makes a node a folder; RptType plays no part.
            if (!children->Eof()) {
                added->IsFolder = true;
                // A level below that fails keeps what it added; this level goes on.
                added->InitEx(db, *children);
            }
            rs.MoveNext();
        }
    } catch (const std::exception& e) {
        return Result::Fail(QString::fromUtf8(e.what()));
    }
    return Result::Ok();
}

Result clsRpt::Init(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return Result::Fail(QStringLiteral("文件夹[") + folder + QStringLiteral("]不存在"));
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.tab")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& f : files) {
        auto node = std::make_unique<clsRpt>();
        // The key depends on the children already present, so it is taken just before each Add:
        // the first file in an empty node gets "1", the next "2".
        node->Key = QString::number(GetRptKey());
        node->FileName = f.fileName();
        Add(std::move(node));
    }
    const QFileInfoList dirs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& d : dirs) {
        auto node = std::make_unique<clsRpt>();
        node->Key = QString::number(GetRptKey());
        node->FileName = d.fileName();
        node->IsFolder = true;
        clsRpt* added = Add(std::move(node));
        added->Init(d.filePath()); // a sub-folder that cannot be read leaves its node empty
    }
    return Result::Ok();
}

// The new node goes to the end, not to the place of the one it replaces. One call can remove two
// children, one with the same name and another with the same key. They are destroyed with
// everything below them, so pointers to them end here.
clsRpt* clsRpt::Add(std::unique_ptr<clsRpt> cRpt)
{
    if (!cRpt)
        return nullptr;
    // Only a child of this node gives way: a file of that name in a folder
    // below is another file.
    for (auto it = m_children.begin(); it != m_children.end(); ++it)
        if ((*it)->FileName == cRpt->FileName) {
            m_children.erase(it);
            break;
        }
    // Searched only now, since the erase above may have shifted the positions.
    if (const int i = indexOf(cRpt->Key); i >= 0)
        m_children.erase(m_children.begin() + i);
    cRpt->Parent = this;
    m_children.push_back(std::move(cRpt));
    return m_children.back().get();
}

// Positions count from 1 and iBefore wins over iAfter. With three children, iBefore 2 inserts
// ahead of the second, iAfter 2 behind it, and 0 for both appends. Unlike Add, a key already
// present is refused; the node passed in is then destroyed.
clsRpt* clsRpt::AddNew(std::unique_ptr<clsRpt> cRpt, int iBefore, int iAfter)
{
    if (!cRpt || indexOf(cRpt->Key) >= 0)
        return nullptr;
    const int n = Count();
    auto at = m_children.end();
    if (iBefore >= 1 && iBefore <= n)
        at = m_children.begin() + (iBefore - 1);
    else if (iAfter >= 1 && iAfter <= n)
        at = m_children.begin() + iAfter;
    return m_children.insert(at, std::move(cRpt))->get();
}

// Gives a position counted from 0, or -1, among the direct children; Item and Remove count from 1.
int clsRpt::indexOf(const QString& key) const
{
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]->Key == key)
            return int(i);
    return -1;
}

clsRpt* clsRpt::Item(int index) const
{
    return index >= 1 && index <= Count() ? m_children[size_t(index - 1)].get() : nullptr;
}

clsRpt* clsRpt::Item(const QString& key) const
{
    const int i = indexOf(key);
    return i >= 0 ? m_children[size_t(i)].get() : nullptr;
}

bool clsRpt::Remove(int index)
{
    if (index < 1 || index > Count())
        return false;
    m_children.erase(m_children.begin() + (index - 1));
    return true;
}

bool clsRpt::Remove(const QString& key)
{
    const int i = indexOf(key);
    if (i < 0)
        return false;
    m_children.erase(m_children.begin() + i);
    return true;
}

// Goes depth first: a folder's contents are searched before its next sibling. Since disk keys
// repeat from folder to folder, the first match in that order is returned.
clsRpt* clsRpt::FindItem(const QString& key) const
{
    for (const auto& c : m_children) {
        if (c->Key == key)
            return c.get();
        if (c->IsFolder)
            if (clsRpt* found = c->FindItem(key))
                return found;
    }
    return nullptr;
}

clsRpt* clsRpt::GetRptByFileName(const QString& sFileName) const
{
    for (const auto& c : m_children)
        if (c->FileName == sFileName)
            return c.get();
    return nullptr;
}

void clsRpt::RemoveByFileName(const QString& sFileName)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if ((*it)->FileName == sFileName) {
            m_children.erase(it);
            // The erase ends the iterator, so the loop must stop here. Levels above go on with
            // their next child.
            return;
        }
        if ((*it)->IsFolder)
            (*it)->RemoveByFileName(sFileName);
    }
}

// Climbs to the root, whose own name comes first: root "R", folder "a" and file "b.tab" give
// "R/a/b.tab".
QString clsRpt::GetFileName() const
{
    return Parent ? Parent->GetFileName() + QLatin1Char('/') + FileName : FileName;
}

// Adds to the caller's variable, which must hold its starting value beforehand. The total is
// there; the return value is always 0.
long clsRpt::GetTotalPageNumberEx(long& lTotalPageNumber) const
{
    for (const auto& c : m_children) {
        if (c->IsFolder)
            c->GetTotalPageNumberEx(lTotalPageNumber);
        else
            lTotalPageNumber += c->PageNumber();
    }
    return 0;
}

// Count plus one can be taken after a removal: with "1" and "3" left it tries 3, then gives 4.
long clsRpt::GetRptKey() const
{
    long key = Count() + 1;
    while (indexOf(QString::number(key)) >= 0)
        ++key;
    return key;
}

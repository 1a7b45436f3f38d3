#pragma once
// The report file tree: report files and folders (or the rows of the table
// RptList, linked to their parent row by ParentID) held as a tree. Each node
// is one clsRpt: a file or a folder with its name, kind and order, holding its
// children in order under their keys. A tree is filled from RptList (InitEx)
// or from a folder on disk (Init: its .tab templates, then its sub-folders,
// each filled the same way). The root is made by the caller; its FileName
// (a folder path for a tree from disk) begins every path GetFileName gives.
//
// A node owns its children; Parent points back to the node that holds it
// (nothing for the root, and for a node AddNew put in).
#include "core/Result.h"
#include "platform/db/Recordset.h"
#include <QString>
#include <memory>
#include <vector>

namespace db { class Connection; }

class clsRpt {
public:
    clsRpt() = default;
    clsRpt(const clsRpt&) = delete;
    clsRpt& operator=(const clsRpt&) = delete;

    QString Key;             // the collection key: a RptList row's ID followed by "K" ("12K")
    long ParentID = 0;       // kept for the users of the tree; not set here
    QString Path;            // not set here
    QString FileName;        // a file's name, or a folder's
    QString FilePathName;    // not set here
    bool IsCheck = false;    // not set here
    bool IsCal = false;      // not set here
    bool IsFolder = false;   // a folder, or a RptList row with child rows
    clsRpt* Parent = nullptr;
    long OrderNo = 0;        // RptList.OrderNo
    long RptType = 0;        // RptList.RptType
    long Level = 0;          // not set here

    long PageNumber() const { return m_pageNumber; }
    void SetPageNumber(long pages) { m_pageNumber = pages; }
    long StartPageNumber() const { return m_startPageNumber; }
    void SetStartPageNumber(long page) { m_startPageNumber = page; }

    // One child per row of rs, from its current row to its end, each with
    // its own child rows read from RptList through db (ParentID = the row's
    // ID, by OrderNo), and theirs in turn. A failure ends this level: the
    // nodes added so far stay, and a level below that fails lets its caller
    // go on with the next row. The result is this level's failure.
    Result InitEx(db::Connection& db, db::Recordset& rs);
    // The .tab files of the folder (in name order), then its sub-folders as
    // folder nodes filled the same way. A folder that cannot be read fails
    // this level only.
    Result Init(const QString& folder);

    // Adds cRpt at the end as this node's child: a child of the same file
    // name goes first, then one of the same key. The node added.
    clsRpt* Add(std::unique_ptr<clsRpt> cRpt);
    // Puts cRpt in before position iBefore (1..Count), else after position
    // iAfter (1..Count), else at the end; Parent stays as it was. Nothing
    // (and cRpt dropped) when a child has its key already.
    clsRpt* AddNew(std::unique_ptr<clsRpt> cRpt, int iBefore, int iAfter);

    // Children by position (from 1) or key; nothing for one that is not there.
    clsRpt* Item(int index) const;
    clsRpt* Item(const QString& key) const;
    int Count() const { return int(m_children.size()); }
    // False when there is no such child.
    bool Remove(int index);
    bool Remove(const QString& key);
    void Clear() { m_children.clear(); }
    // The children in order.
    auto begin() const { return m_children.begin(); }
    auto end() const { return m_children.end(); }

    // Depth first, in order: the first node below this one with the key.
    clsRpt* FindItem(const QString& key) const;
    // Direct children only.
    bool IsExist(const QString& sFileName) const { return GetRptByFileName(sFileName) != nullptr; }
    bool IsExistEx(const QString& sKey) const { return Item(sKey) != nullptr; }
    clsRpt* GetRptByFileName(const QString& sFileName) const;
    // Removes the first child of that file name; a folder child that does
    // not match is searched on the way, and the search goes on after it.
    void RemoveByFileName(const QString& sFileName);
    // The node's path: its parent's path + "/" + its file name; the root's
    // file name alone.
    QString GetFileName() const;
    // Adds the page numbers of the files below this node to lTotalPageNumber
    // (folders through their own files); returns 0.
    long GetTotalPageNumberEx(long& lTotalPageNumber) const;
    // A key number no child has yet (the key of a node from disk).
    long GetRptKey() const;

private:
    int indexOf(const QString& key) const; // 0-based, -1 when absent
    std::vector<std::unique_ptr<clsRpt>> m_children;
    long m_pageNumber = 0;
    long m_startPageNumber = 0;
};

/*
 * Reads and changes the parameter rows of Sys_Info. SaveSysInfo loads the current rows through
 * LoadSysInfoRows, checks the whole change set against that copy in memory, and only then writes
 * inside one transaction. A refused change therefore returns before any statement has run.
 * SysInfoValue is a separate lookup that queries the table directly.
 */
#include "accounts/SysInfo.h"
#include "accounts/OpenSet.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"
#include <QHash>

namespace {

// The form in which codes are compared, never stored: " A01 " and "a01" both give "a01".
QString codeKey(const QString& code) { return code.trimmed().toLower(); }

QString shownName(const SysInfoRow& r) { return r.Name.trimmed().isEmpty() ? r.Code.trimmed() : r.Name.trimmed(); }

// In a return statement this reads the error text before local objects, such as an open
// transaction, are destroyed.
Result failed(db::Connection* c) { return Result::Fail(c->LastError(), rt::errDatabase); }

} // namespace

// The list is emptied first, so a failed load never leaves the caller with earlier rows.
Result LoadSysInfoRows(db::Connection* c, QList<SysInfoRow>* rows)
{
    rows->clear();
    if (!c || !c->IsOpen())
        return Result::Fail(NoOpenSetText(), rt::errObjectRequired);
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Sys_Info "));
    if (!rs)
        return failed(c);
    for (; !rs->Eof(); rs->MoveNext()) {
        SysInfoRow r;
        r.ID = long(rs->Value(QStringLiteral("ID")).toLongLong());
        r.OrderNo = long(rs->Value(QStringLiteral("OrderNo")).toLongLong());
        r.Code = rs->Text(QStringLiteral("Code"));
        r.Name = rs->Text(QStringLiteral("Name"));
        r.Cont = rs->Text(QStringLiteral("Cont"));
        r.IsOrg = rs->Value(QStringLiteral("IsOrg")).toBool();
        rows->append(r);
    }
    return Result::Ok();
}

Result SaveSysInfo(db::Connection* c, const SysInfoChanges& changes, QList<long>* newIDs)
{
    if (newIDs)
        newIDs->clear();
    QList<SysInfoRow> rows;
    // The load also checks the connection, so even an empty change set fails without an open one.
    if (const Result r = LoadSysInfoRows(c, &rows); !r)
        return r;
    if (changes.isEmpty())
        return Result::Ok();

    QHash<long, SysInfoRow> byID;
    // Both maxima include rows about to be deleted: if 9 is the largest ID and that row goes, a
    // new row still gets 10. An empty table starts at 1.
    long maxID = 0, maxOrder = 0;
    for (const SysInfoRow& r : rows) {
        byID.insert(r.ID, r);
        maxID = qMax(maxID, r.ID);
        maxOrder = qMax(maxOrder, r.OrderNo);
    }
    auto missing = [](long id) {
        return Result::Fail(QStringLiteral("参数[") + QString::number(id) + QStringLiteral("]已经不存在，请取消后重新打开！"));
    };

    // The codes the table holds once the changes are made; a code that is
    // given (changed or new) must not be there twice. Codes stored twice
    // already are left as they are.
    QHash<long, QString> codes;
    for (const SysInfoRow& r : rows)
        codes.insert(r.ID, r.Code);
    for (long id : changes.deleted) {
        if (!byID.contains(id))
            return missing(id);
        if (byID[id].IsOrg)
            return Result::Fail(QStringLiteral("[") + shownName(byID[id]) + QStringLiteral("]是系统数据，不能删除！"));
        // Frees the code, so one save can delete a row and give its code to another.
        codes.remove(id);
    }
    QList<QPair<long, QString>> given; // id (0 for a new row) and the code given
    for (const SysInfoEdit& e : changes.edits) {
        if (!byID.contains(e.ID) || changes.deleted.contains(e.ID))
            return missing(e.ID);
        const SysInfoRow& was = byID[e.ID];
        // This comparison respects case: "a1" to "A1" is a change, and is refused for a system
        // row. A difference in outer spaces alone passes here, and the code is still written
        // trimmed below.
        if (!e.Code || e.Code->trimmed() == was.Code.trimmed())
            continue;
        if (was.IsOrg)
            return Result::Fail(QStringLiteral("[") + shownName(was) + QStringLiteral("]是系统数据，编码不能修改！"));
        if (e.Code->trimmed().isEmpty())
            return Result::Fail(QStringLiteral("[") + shownName(was) + QStringLiteral("]的编码不能为空！"));
        // Replacing the old code lets two rows exchange codes: the check below sees only the final
        // state.
        codes.insert(e.ID, e.Code->trimmed());
        given.append({e.ID, e.Code->trimmed()});
    }
    for (const SysInfoNew& n : changes.added) {
        if (n.Code.trimmed().isEmpty())
            return Result::Fail(QStringLiteral("新增参数") + (n.Name.trimmed().isEmpty() ? QString() : QStringLiteral("[") + n.Name.trimmed() + QStringLiteral("]")) +
                                QStringLiteral("的编码不能为空！"));
        given.append({0, n.Code.trimmed()});
    }
    for (int i = 0; i < given.size(); ++i) {
        const QString k = codeKey(given[i].second);
        bool taken = false;
        // A row is not compared with itself, so changing only the case of its own code is
        // accepted.
        for (auto it = codes.constBegin(); it != codes.constEnd() && !taken; ++it)
            taken = it.key() != given[i].first && codeKey(it.value()) == k;
        // New rows are not in codes, so they are compared with the codes given earlier: adding
        // "X1" and "x1" refuses the second.
        for (int j = 0; j < i && !taken; ++j)
            taken = codeKey(given[j].second) == k;
        if (taken)
            return Result::Fail(QStringLiteral("编码[") + given[i].second + QStringLiteral("]已经存在，请输入其他编码！"));
    }

    // Any return before Commit abandons the statements already executed.
    db::Transaction t(*c);
    for (long id : changes.deleted)
        if (!c->Execute(QStringLiteral("Delete From Sys_Info Where ID=?"), QVariantList{qlonglong(id)}))
            return failed(c);
    for (const SysInfoEdit& e : changes.edits) {
        QStringList sets;
        QVariantList values;
        if (e.Code) {
            sets << QStringLiteral("Code=?");
            values << e.Code->trimmed();
        }
        if (e.Name) {
            sets << QStringLiteral("Name=?");
            values << *e.Name;
        }
        // A field that is not given keeps its column out of the statement, while one given as
        // empty text is still written.
        if (e.Cont) {
            sets << QStringLiteral("Cont=?");
            values << *e.Cont;
        }
        if (sets.isEmpty())
            continue;
        // Bound last, to match the placeholder of the Where clause.
        values << qlonglong(e.ID);
        if (!c->Execute(QStringLiteral("Update Sys_Info Set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" Where ID=?"), values))
            return failed(c);
    }
    QList<long> ids;
    for (const SysInfoNew& n : changes.added) {
        // With largest ID 12 and OrderNo 5, two new rows get 13 and 6, then 14 and 7.
        const long id = ++maxID;
        if (!c->Execute(QStringLiteral("Insert Into Sys_Info (ID, OrderNo, Code, Name, Cont, IsOrg) Values (?, ?, ?, ?, ?, 0)"),
                        QVariantList{qlonglong(id), qlonglong(++maxOrder), n.Code.trimmed(), n.Name, n.Cont}))
            return failed(c);
        ids << id;
    }
    if (!t.Commit())
        return failed(c);
    // Handed over only after the commit, so a failed save leaves the caller's list empty.
    if (newIDs)
        *newIDs = ids;
    return Result::Ok();
}

QString SysInfoValue(db::Connection* c, const QString& code)
{
    if (!c || !c->IsOpen())
        return {};
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select Cont From Sys_Info Where Code=?"), QVariantList{code});
    // A failed query, a missing row and empty content all look the same to the caller.
    return rs && !rs->Eof() ? rs->Text(QStringLiteral("Cont")) : QString();
}

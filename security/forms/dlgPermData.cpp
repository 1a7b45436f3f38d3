#include "security/forms/dlgPermData.h"
#include "core/SoftParm.h"
#include "platform/db/Connection.h"
#include "trees/GroupTree.h"

namespace permdata {

namespace {

QString PermTable() { return QStringLiteral("Sys_Permission"); }

Result Fail(db::Connection* c)
{
    // A null connection or an empty LastError gives the general text, so the caller has something
    // to show.
    return Result::Fail(c && !c->LastError().isEmpty() ? c->LastError() : QStringLiteral("数据库操作失败"));
}

// Writes the PermString of one (UserID, RoleID) row, adding the row when missing.
bool WriteRow(db::Connection* c, long rightsID, qlonglong roleID, const QString& perm, bool newIDs)
{
    db::RecordsetPtr rs = c->OpenRecordset(
        QStringLiteral("Select ID From Sys_Permission Where UserID=? And RoleID=?"),
        QVariantList{qlonglong(rightsID), roleID});
    // A null recordset means the query failed; a missing row shows up as Eof instead.
    if (!rs)
        return false;
    // The update goes by UserID and RoleID, not by the ID just read, so duplicate rows of the pair
    // all get the same string.
    if (!rs->Eof())
        return c->Execute(QStringLiteral("Update Sys_Permission Set PermString=? Where UserID=? And RoleID=?"),
                          QVariantList{perm, qlonglong(rightsID), roleID});
    // The ID is fetched right before its own insert, so rows inserted earlier in the same save are
    // already counted. An ID of 0 or less stops the save.
    if (newIDs) {
        const int id = GetNewID(c, PermTable());
        return id > 0 &&
               c->Execute(QStringLiteral("Insert Into Sys_Permission (ID, UserID, RoleID, PermString) Values (?, ?, ?, ?)"),
                          QVariantList{id, qlonglong(rightsID), roleID, perm});
    }
    return c->Execute(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, ?)"),
                      QVariantList{qlonglong(rightsID), roleID, perm});
}

} // namespace

// With a SoftID of 7 this gives 100007.
long RptRoleID() { return 100000 + SoftParm().SoftID; }

QChar LetterAt(const QString& rights, int n)
{
    // For "XAS", position 2 gives "A"; positions 0 and 4 give the null character, which equals
    // neither "A" nor "S".
    return n >= 1 && n <= rights.size() ? rights.at(n - 1) : QChar();
}

QString BuildPermString(const QString& current, const QMap<int, bool>& ticked)
{
    QString out(10, u'X');
    for (auto it = ticked.begin(); it != ticked.end(); ++it) {
        if (it.key() < 1 || it.key() > 10)
            return {};
        out[it.key() - 1] = it.value() ? u'A' : u'X';
    }
    // An "S" in current wins over the tick, but only at a position that ticked contains: current
    // "SX" with 1 and 2 both ticked starts "SA".
    for (int n = 1; n <= 10; ++n)
        if (LetterAt(current, n) == u'S' && ticked.contains(n))
            out[n - 1] = u'S';
    out[7] = u'X';
    return out;
}

QString BuildIdList(const QList<long>& ids)
{
    // The leading bar gives the first ID a delimiter on both sides too: 3 and 12 become "|3|12|".
    QString list = QStringLiteral("|");
    for (long id : ids)
        list += QString::number(id) + u'|';
    return list;
}

// The bars keep an ID from matching inside a longer one: 1 is not found in "|12|".
bool ListHasID(const QString& list, long id) { return list.contains(u'|' + QString::number(id) + u'|'); }

Result SaveRights(db::Connection* c, long rightsID, const QList<RightsRow>& rows, const QString& rptList, bool newIDs)
{
    if (!c)
        return Result::Fail(QStringLiteral("没有打开的帐套"));
    db::Transaction trans(*c);
    for (const RightsRow& r : rows)
        if (!WriteRow(c, rightsID, r.roleID.toLongLong(), r.permString, newIDs))
            return Fail(c);
    // The report row's PermString holds the "|id|" list instead of letters.
    const qlonglong rpt = RptRoleID();
    if (!WriteRow(c, rightsID, rpt, rptList, newIDs))
        return Fail(c);
    // Both updates follow WriteRow because the report row must exist before it can be marked. The
    // PermID update has no Where and touches the rows of other subjects as well.
    if (!c->Execute(QStringLiteral("Update Sys_Permission Set IsRpt=1 Where UserID=? And RoleID=?"),
                    QVariantList{qlonglong(rightsID), rpt}, 600) ||
        !c->Execute(QStringLiteral("Update Sys_Permission Set PermID=UserID"), 600))
        return Fail(c);
    if (!trans.Commit())
        return Fail(c);
    return Result::Ok();
}

Result CopyRights(db::Connection* c, long source, long target)
{
    if (!c)
        return Result::Fail(QStringLiteral("没有打开的帐套"));
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select RoleID, PermString From Sys_Permission Where UserID=? Order By ID"),
                                           QVariantList{qlonglong(source)});
    if (!rs)
        return Fail(c);
    // The source rows are read completely before the delete, so copying a subject onto itself
    // keeps its rights. A source without rows leaves the target with none.
    QList<QPair<QVariant, QString>> rows;
    for (; !rs->Eof(); rs->MoveNext())
        rows.append({rs->Value(QStringLiteral("RoleID")), rs->Text(QStringLiteral("PermString"))});
    rs->Close();
    db::Transaction trans(*c);
    if (!c->Execute(QStringLiteral("Delete From Sys_Permission Where UserID=?"), QVariantList{qlonglong(target)}, 600))
        return Fail(c);
    for (const auto& r : rows)
        if (!c->Execute(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString, PermID) Values (?, ?, ?, ?)"),
                        QVariantList{qlonglong(target), r.first, r.second, qlonglong(target)}))
            return Fail(c);
    if (!trans.Commit())
        return Fail(c);
    return Result::Ok();
}

Result DeleteSubject(db::Connection* c, const QString& table, long id, const QString& relTable)
{
    if (!c)
        return Result::Fail(QStringLiteral("没有打开的帐套"));
    db::Transaction trans(*c);
    if (!c->Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID =?"), QVariantList{qlonglong(id)}, 600))
        return Fail(c);
    if (table.compare(QStringLiteral("Sys_Users"), Qt::CaseInsensitive) == 0 &&
        !c->Execute(QStringLiteral("Delete From Sys_Permission Where UserID=?"), QVariantList{qlonglong(id)}, 600))
        return Fail(c);
    if (!relTable.isEmpty() &&
        !c->Execute(QStringLiteral("Update ") + relTable + QStringLiteral(" set GroupID=1 where GroupID=?"),
                    QVariantList{qlonglong(id)}, 600))
        return Fail(c);
    if (!trans.Commit())
        return Fail(c);
    return Result::Ok();
}

Result SetTemplateMark(db::Connection* c, long user, int temp, bool& upgraded)
{
    upgraded = false;
    if (!c)
        return Result::Fail(QStringLiteral("没有打开的帐套"));
    if (c->Execute(QStringLiteral("Update  Sys_Users Set  IsTemp=? Where ID=?"), QVariantList{temp, qlonglong(user)}))
        return Result::Ok();
    // A database from before templates: the columns are added, the mark is set next time.
    const QString why = c->LastError();
    // Both columns are tried because either may already exist; one success is enough to count as
    // an upgrade.
    const bool a = c->TryExecute(QStringLiteral("alter table Sys_Users add UserAuthID int default 0"));
    const bool b = c->TryExecute(QStringLiteral("alter table Sys_Users add IsTemp int default 0 "));
    // When neither column could be added, the cause lies elsewhere, so the reason of the failed
    // update is returned, saved before these attempts could replace it.
    if (!a && !b)
        return Result::Fail(why);
    // The result is Ok although no mark was stored, so a caller has to test upgraded and call
    // again.
    upgraded = true;
    return Result::Ok();
}

Result SetTemplateOf(db::Connection* c, long user, long templateID)
{
    if (!c)
        return Result::Fail(QStringLiteral("没有打开的帐套"));
    if (!c->Execute(QStringLiteral("Update  Sys_Users Set  UserAuthID=? Where ID=?"),
                    QVariantList{qlonglong(templateID), qlonglong(user)}))
        return Fail(c);
    return Result::Ok();
}

} // namespace permdata

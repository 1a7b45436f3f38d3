/*
 * Loads the groups of a kind, "Color" or "Size", into a dictionary of member dictionaries, and
 * builds a list text naming the same groups. InitColorGroups and InitSizeGroups fill the shared
 * dictionaries and texts, which are empty until then. Each load goes through InitFZGroupDic, which
 * calls InitColorSizeDicChild once per group. The kind becomes part of table names, so both check
 * it as an identifier before building a statement.
 */
#include "lookup/SizeGroups.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

namespace {

Result badKind(const QString& kind)
{
    return Result::Fail(QStringLiteral("分组种类不合法：") + kind, rt::errInvalidCall);
}

// Goes through a whole number and back, so keys and list entries write an ID the same way.
QString idOf(db::Recordset& rs) { return QString::number(qlonglong(rt::Val(rs.Text(QStringLiteral("ID"))))); }

// A failure ends in the error log and is not returned; the dictionary and text then keep the
// groups read before it.
void initGroups(const QString& kind, GroupDict& dict, QString& listText, const QString& noGroup)
{
    QString list;
    const Result r = InitFZGroupDic(kind, dict, list);
    if (!r)
        WriteErrorLog("mdlMain", QStringLiteral("InitFZGroupDic"), kind, r.reason);
    // noGroup ends with the bar that separates entries, so it can stand directly before the list;
    // with no groups its entry is left out too.
    listText = list.isEmpty() ? QString() : noGroup + list;
}

} // namespace

// Created on the first call and returned by reference, so every caller works on the same
// dictionary.
GroupDict& gdicColorGroup()
{
    static GroupDict d;
    return d;
}

GroupDict& gdicSizeGroup()
{
    static GroupDict d;
    return d;
}

QString& gstrColorGroupList()
{
    static QString s;
    return s;
}

QString& gstrSizeGroupList()
{
    static QString s;
    return s;
}

Result InitColorSizeDicChild(const QString& kind, long groupID, CalcParmDict& dict)
{
    dict.Clear();
    if (!db::IsSqlIdentifier(kind))
        return badKind(kind);
    db::Connection* c = gDbAdo();
    if (!c)
        return Result::Fail(rt::ErrorText(rt::errObjectNotSet), rt::errObjectNotSet);
    // For "Color" this joins FZ_ColorRel to FZ_Color; a relation row whose ID has no match there
    // yields no member.
    const QString sql = QStringLiteral("SELECT R.ObjID, B.ID, B.OrderNo, B.Code, B.Name  FROM FZ_") + kind +
                        QStringLiteral("Rel AS R INNER JOIN FZ_") + kind +
                        QStringLiteral(" AS B ON R.ID = B.ID Where R.ObjID=? Order By B.OrderNo");
    db::RecordsetPtr rs = c->OpenRecordset(sql, {qlonglong(groupID)});
    if (!rs)
        return Result::Fail(c->LastError(), rt::errDatabase);
    for (; !rs->Eof(); rs->MoveNext()) {
        auto p = std::make_shared<clsCalcParm>();
        // ID 7 gets the key "7K"; the group dictionary forms its keys the same way.
        p->Key = idOf(*rs) + u'K';
        p->Code = rs->Text(QStringLiteral("Code"));
        p->Name = rs->Text(QStringLiteral("Name"));
        // An ID listed twice in one group ends the load as a failure, with the members added so
        // far left in dict.
        if (!dict.Add(p->Key, p))
            return Result::Fail(rt::ErrorText(rt::errKeyNotUnique) + QStringLiteral("：") + p->Key, rt::errKeyNotUnique);
    }
    return Result::Ok();
}

Result InitFZGroupDic(const QString& kind, GroupDict& dict, QString& listText)
{
    dict.Clear();
    listText.clear();
    if (!db::IsSqlIdentifier(kind))
        return badKind(kind);
    db::Connection* c = gDbAdo();
    if (!c)
        return Result::Fail(rt::ErrorText(rt::errObjectNotSet), rt::errObjectNotSet);
    db::RecordsetPtr rs =
        c->OpenRecordset(QStringLiteral("Select * From FZ_") + kind + QStringLiteral("Group Order By OrderNo"));
    if (!rs)
        return Result::Fail(c->LastError(), rt::errDatabase);
    QStringList items;
    Result result = Result::Ok();
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString id = idOf(*rs);
        auto members = std::make_shared<CalcParmDict>();
        result = InitColorSizeDicChild(kind, long(id.toLongLong()), *members);
        // Leaves the loop instead of returning, so the list text is still built from the groups
        // already added.
        if (!result)
            break;
        if (!dict.Add(id + u'K', members)) {
            result = Result::Fail(rt::ErrorText(rt::errKeyNotUnique) + QStringLiteral("：") + id + u'K',
                                  rt::errKeyNotUnique);
            break;
        }
        // Reached only after the group was added, so the text names no group the dictionary lacks.
        // Groups 3 and 5 named A and B give "#3;A|#5;B".
        items << u'#' + id + u';' + rs->Text(QStringLiteral("Name"));
    }
    listText = items.join(u'|');
    return result;
}

void InitColorGroups()
{
    initGroups(QStringLiteral("Color"), gdicColorGroup(), gstrColorGroupList(), QStringLiteral("#0;无颜色组设置|"));
}

void InitSizeGroups()
{
    initGroups(QStringLiteral("Size"), gdicSizeGroup(), gstrSizeGroupList(), QStringLiteral("#0;无尺寸组设置|"));
}

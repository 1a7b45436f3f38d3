#include "lookup/SizeGroups.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

GroupDict& gdicSizeGroup()
{
    static GroupDict d;
    return d;
}

QString& gstrSizeGroupList()
{
    static QString s;
    return s;
}

Result InitColorSizeDicChild(const QString& kind, long groupID, CalcParmDict& dict)
{
    dict.Clear();
    db::Connection* c = gDbAdo();
    if (!c)
        return Result::Fail(rt::ErrorText(rt::errObjectNotSet), rt::errObjectNotSet);
    const QString sql = QStringLiteral("SELECT R.ObjID, B.ID, B.OrderNo, B.Code, B.Name  FROM FZ_") + kind +
                        QStringLiteral("Rel AS R INNER JOIN FZ_") + kind +
                        QStringLiteral(" AS B ON R.ID = B.ID Where R.ObjID=? Order By B.OrderNo");
    db::RecordsetPtr rs = c->OpenRecordset(sql, {qlonglong(groupID)});
    if (!rs)
        return Result::Fail(c->LastError(), rt::errDatabase);
    for (; !rs->Eof(); rs->MoveNext()) {
        auto p = std::make_shared<clsCalcParm>();
        p->Key = QString::number(qlonglong(rt::Val(rs->Text(QStringLiteral("ID"))))) + u'K';
        p->Code = rs->Text(QStringLiteral("Code"));
        p->Name = rs->Text(QStringLiteral("Name"));
        dict.Add(p->Key, p);
    }
    return Result::Ok();
}

Result InitFZGroupDic(const QString& kind, GroupDict& dict, QString& listText)
{
    dict.Clear();
    listText.clear();
    db::Connection* c = gDbAdo();
    if (!c)
        return Result::Fail(rt::ErrorText(rt::errObjectNotSet), rt::errObjectNotSet);
    db::RecordsetPtr rs =
        c->OpenRecordset(QStringLiteral("Select * From FZ_") + kind + QStringLiteral("Group Order By OrderNo"));
    if (!rs)
        return Result::Fail(c->LastError(), rt::errDatabase);
    for (; !rs->Eof(); rs->MoveNext()) {
        const long id = long(rt::Val(rs->Text(QStringLiteral("ID"))));
        auto members = std::make_shared<CalcParmDict>();
        const Result r = InitColorSizeDicChild(kind, id, *members);
        if (!r)
            return r;
        dict.Add(QString::number(id) + u'K', members);
        listText += u'#' + QString::number(id) + u';' + rs->Text(QStringLiteral("Name")) + u'|';
    }
    return Result::Ok();
}

void InitSizeGroups()
{
    QString list;
    const Result r = InitFZGroupDic(QStringLiteral("Size"), gdicSizeGroup(), list);
    if (!r)
        WriteErrorLog("mdlMain", QStringLiteral("InitFZGroupDic"), QStringLiteral("Size"), r.reason);
    gstrSizeGroupList() = list.isEmpty() ? QString() : QStringLiteral("#0;无尺寸组设置|") + list;
}

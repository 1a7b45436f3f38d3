#include "core/SoftParm.h"
#include "core/ErrorLog.h"
#include "core/SysDb.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

SoftParmValues& SoftParm()
{
    static SoftParmValues v;
    return v;
}

void SetProductParm()
{
    SoftParmValues& p = SoftParm();
    p.BomSwitch = 1;
    p.PlanSwitch = 0;
    p.Brand = QStringLiteral("Velbo");
    p.CompanyName = QStringLiteral("Velbo软件");
    p.CompanyFolder = QStringLiteral("Velbo软件");
    p.ProductCaption = QStringLiteral("销售管理");
    p.SoftID = 12;
    rt::App().Title = p.Brand + p.ProductCaption;
}

void InitSoftParm()
{
    SoftParmValues& p = SoftParm();
    if (p.SoftID == 0)
        return;
    const QString sql = QStringLiteral("select *  From SoftParm where SoftID= ") + QString::number(p.SoftID);
    db::Connection* sys = gDbSys();
    if (!sys) {
        WriteErrorLog("mdlSoftPram", QStringLiteral("InitSoftParm"), QString(),
                      QStringLiteral("gDbSys 错误数据库访问出错！") + QString::number(p.SoftID));
        rt::End(0);
    }
    db::RecordsetPtr rs = sys->OpenRecordset(sql);
    if (!rs) {
        WriteErrorLog("mdlSoftPram", QStringLiteral("InitSoftParm"), QString(),
                      QStringLiteral("rs 为空 数据库访问出错！") + QString::number(p.SoftID) + sys->LastError());
        rt::End(0);
    }
    if (rs->RecordCount() == 0 || rs->Eof()) {
        WriteErrorLog("mdlSoftPram", QStringLiteral("InitSoftParm"), QString(), QStringLiteral("无法读取软件配置信息"));
        rt::End(0);
    }
    // Single columns may be missing; each is passed over on its own.
    auto text = [&](const char* field, QString& into) {
        try {
            into = rs->Text(QString::fromLatin1(field));
        } catch (const rt::Error&) {
        }
    };
    text("Caption", p.Caption);
    p.ProductCaption = p.Caption;
    text("GridType", p.GridType);
    text("TableGroup", p.TableGroup);
    text("TableName", p.TableName);
    text("StrIndex", p.StrIndex);
    text("StrNavIndex", p.StrNavIndex);
    text("RoleStrIndex", p.RoleStrIndex);
    text("StrGridListIndex", p.StrGridListIndex);
    text("RptStrIndex", p.RptStrIndex);
    text("DftDBMtlFile", p.DftDBMtlFile);
    text("TableColor", p.TableColor);
    text("DftCfgFile", p.DftCfgFile);
    QString color;
    text("ColorObjID", color);
    p.ColorObjID = rt::Val(color);
    p.PropTable = QStringLiteral("TabPropInfo");
    if (SysVersions().SysVer >= 3) {
        text("DBIDIndex", p.DBIDIndex);
        text("FLowIndex", p.FLowIndex);
        text("CheckList", p.CheckList);
    }
}

void InitDocTabs(QObject* tabControl)
{
    Q_UNUSED(tabControl);
    SoftParm().SoftID = 12;
}

QList<long> ParseRptIndex(const QString& list)
{
    QList<long> ids;
    for (const QString& part : list.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const long id = part.trimmed().toLong(&ok);
        if (ok && id != 0) // no report has ID 0: the product's "0" lists every report
            ids << id;
    }
    return ids;
}

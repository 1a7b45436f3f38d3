#include "grids/GridDisp.h"
#include "core/ErrorLog.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

namespace {
std::unique_ptr<GridDispCache> cache;
}

void GridDispCache::Clear()
{
    m_items.clear();
}

void GridDispCache::Add(std::shared_ptr<clsGridDisp> item)
{
    m_items.insert(QString::number(item->GridType) + QLatin1Char('K'), std::move(item));
}

std::shared_ptr<clsGridDisp> GridDispCache::Item(const QString& key) const
{
    return m_items.value(key);
}

GridDispCache* gGridDisp() { return cache.get(); }

void InitGridDispFromDB()
{
    try {
        cache = std::make_unique<GridDispCache>();
        const SoftParmValues& p = SoftParm();
        const QString sql = p.SoftID == 0
            ? QStringLiteral("Select * From GridList   Order By GridType")
            : QStringLiteral("Select * From GridList Where SoftID In (") + p.StrGridListIndex + QStringLiteral(") Order By GridType");
        db::Connection* sys = gDbSys();
        if (!sys)
            rt::Raise(rt::errObjectRequired);
        db::RecordsetPtr rs = sys->OpenRecordset(sql);
        if (!rs)
            rt::Raise(rt::errDatabase, sys->LastError());
        for (; !rs->Eof(); rs->MoveNext()) {
            auto item = std::make_shared<clsGridDisp>();
            for (int i = 0; i < rs->FieldCount(); ++i)
                item->List.insert(rs->FieldName(i), rs->Value(i));
            item->GridType = int(rt::Val(rs->Text(QStringLiteral("GridType"))));
            cache->Add(std::move(item));
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlGridEx", QStringLiteral("InitGridDispFromDB"), QString(), rt::Err().Description);
    }
}

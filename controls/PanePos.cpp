/*
 * Keeps the size and open state of elastic panes in RegPostion, one record per name. Both public
 * functions do their work inside trapped, so an error raised at any step is logged and not passed
 * on to the caller. Both get their record through openRows, which turns an absent or closed
 * database and a failed statement into such an error.
 */
#include "controls/PanePos.h"
#include "core/ErrorLog.h"
#include "core/SysDb.h"
#include "core/ui/WinPos.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/panes/ElasticModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include <cmath>

namespace {

const char kSelect[] = "Select * From RegPostion Where Name =?";

db::Connection* paneDb()
{
    db::Connection* c = PosStoreDb();
    return c ? c : gDbSys();
}

QString sizeColumn(int dim)
{
    return dim == panes::elcRowHeight ? QStringLiteral("Height") : QStringLiteral("Width");
}

db::RecordsetPtr openRows(const QString& name)
{
    db::Connection* c = paneDb();
    if (!c)
        rt::Raise(rt::errObjectNotSet, QStringLiteral("系统数据库未打开"));
    if (!c->IsOpen())
        rt::Raise(rt::errObjectClosed);
    db::RecordsetPtr rs = c->OpenRecordset(QString::fromLatin1(kSelect), {name});
    if (!rs)
        rt::Raise(rt::errDatabase, c->LastError());
    return rs;
}

// The number of a stored value; empty or Null gives 0.
double number(const db::RecordsetPtr& rs, const QString& field)
{
    return rs->IsNull(field) ? 0.0 : rt::Val(rs->Text(field));
}

template <typename F>
void trapped(const char* proc, F&& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlControl", QString::fromLatin1(proc));
    }
}

} // namespace

void RegLoadSaveElasticPos(const QString& regName, panes::ElasticModel* elc, int dim, int index, int& state)
{
    trapped("RegLoadSaveElasticPos", [&] {
        if (!elc)
            rt::Raise(rt::errObjectNotSet);
        db::RecordsetPtr rs = openRows(regName);
        int size = 0;
        if (!rs->Eof()) {
            state = int(number(rs, QStringLiteral("State")));
            size = int(std::lround(number(rs, sizeColumn(dim))));
        } else {
            size = elc->Size(dim, index);
            state = 1;
        }
        rs->Close();
        // This also runs when no record was found: state is 1 then, and the pane is given the size
        // just read from it.
        elc->SetSize(dim, index, state == 1 ? size : 0);
    });
}

void RegSaveElasticPos(const QString& regName, panes::ElasticModel* elc, int dim, int index, int state)
{
    trapped("RegSaveElasticPos", [&] {
        if (!elc)
            rt::Raise(rt::errObjectNotSet);
        // The size is read before the record is opened, so a pane the control refuses raises
        // before anything is added or edited.
        const int size = elc->Size(dim, index);
        db::RecordsetPtr rs = openRows(regName);
        if (rs->Eof())
            rs->AddNew();
        else
            rs->MoveFirst();
        rs->SetValue(QStringLiteral("Name"), regName);
        rs->SetValue(QStringLiteral("State"), state);
        // If Width holds 1800 and the pane is saved at size 0, only State changes; a later load
        // with state 1 brings back 1800.
        if (size >= 21)
            rs->SetValue(sizeColumn(dim), size);
        rs->Update();
        rs->Close();
    });
}

// The report window's tree editing and query text: the group commands of
// the tree menu through the installed group-tree tools, and the statement
// box of debug mode written back into the report's definition row.
#include "reports/forms/frmReportTools.h"
#include "core/ErrorLog.h"
#include "core/NotBuilt.h"
#include "core/SysDb.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "reports/RptDefs.h"
#include "reports/forms/frmReport.h"

namespace {

ReportWindowTools& Tools()
{
    static ReportWindowTools tools;
    return tools;
}

} // namespace

void InstallReportWindowTools(ReportWindowTools tools)
{
    Tools() = std::move(tools);
}

const ReportWindowTools& InstalledReportWindowTools()
{
    return Tools();
}

void frmReport::EditGroups(long id)
{
    const ReportWindowTools& t = Tools();
    db::Connection* sys = gDbSys();
    if (!sys)
        return;
    switch (id) {
    case 1035:
    case 1036:
        if (t.addGroup)
            return t.addGroup(treeGroup, sys, id == 1035 ? 0 : 1);
        break;
    case 1037:
        if (t.deleteGroup)
            return t.deleteGroup(treeGroup, sys, m_tablName, true, false);
        break;
    case 1038:
        if (t.renameGroup)
            return t.renameGroup(treeGroup, sys, QString());
        break;
    case 1041:
    case 1042:
        if (t.moveGroup)
            return t.moveGroup(treeGroup, sys, id == 1041 ? 0 : 1);
        break;
    default:
        return;
    }
    ShowNotBuilt(QStringLiteral("报表分组维护"));
}

void frmReport::txtSql_Validate()
{
    // The row takes the text as it stands; the window keeps running the
    // statement it loaded until the definition is loaded again.
    db::Connection* sys = gDbSys();
    if (!sys || !txtSql || !IsAnlyTable(m_tablName) || m_id <= 0)
        return;
    if (!sys->Execute(QStringLiteral("Update %1 Set SqlQuery=? Where ID=?").arg(m_tablName),
                      {txtSql->Text(), QVariant(qlonglong(m_id))})) {
        const QString why = sys->LastError();
        WriteErrorLog(Name(), QStringLiteral("txtSql_Validate"), QString(), why);
        ui::MsgBox(QStringLiteral("报表语句没有保存：") + why, ui::vbExclamation);
    }
}

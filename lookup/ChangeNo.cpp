/*
 * Brings a set up to date in place: it walks a fixed list of tables, passes over those the set
 * lacks, and adds the column only where a probe shows it missing, so a repeated run changes
 * nothing.
 */
#include "lookup/ChangeNo.h"
#include "platform/db/Connection.h"

QStringList BillHeadTables()
{
    return {QStringLiteral("JXC_Order"), QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_SFB"),
            QStringLiteral("JXC_SQD"),   QStringLiteral("SC_JHD"),   QStringLiteral("SC_JGD"),
            QStringLiteral("SC_FYD"),    QStringLiteral("SC_YSD"),   QStringLiteral("CW_Cert")};
}

Result AddChangeNoColumns(db::Connection& c)
{
    for (const QString& table : BillHeadTables()) {
        if (!c.TableExists(table))
            continue;
        // Where 1=0 matches no row, so the statement only tests whether the column can be named.
        const QString probe = QStringLiteral("Select ChangeNo From ") + table + QStringLiteral(" Where 1=0");
        if (c.TryExecute(probe))
            continue;
        // Another station opening the same set may have added it meanwhile.
        const QString add = QStringLiteral("Alter Table ") + table + QStringLiteral(" Add ChangeNo INTEGER DEFAULT 0");
        if (!c.TryExecute(add) && !c.TryExecute(probe))
            return Result::Fail(QStringLiteral("单据表[%1]无法加入修改次数：%2").arg(table, c.LastError()));
    }
    return Result::Ok();
}

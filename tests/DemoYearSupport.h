#pragma once
// The account-set template ships a demo year of bills (tools/demo-year.py):
// tests whose meaning needs a set without bills take it out right after the
// set is made, and get the set as it was before the demo year: no stock
// bills, money bills or their lines, no stays, the template's stock
// rows at 0 (the demo's own rows, which have no limits, gone) and the
// parties' running totals at 0.
#include "platform/db/Connection.h"
#include <QDebug>
#include <QStringList>

namespace demoyear {

inline const QStringList& TakeOutStatements()
{
    static const QStringList s = {
        QStringLiteral("Delete From JXC_IOCKCJB"),
        QStringLiteral("Delete From JXC_IOCK"),
        QStringLiteral("Delete From JXC_SFDetail"),
        QStringLiteral("Delete From JXC_SFB"),
        // The demo stays of the hospitality analyses, their lines and receipts.
        QStringLiteral("Delete From Hotel_XFMX"),
        QStringLiteral("Delete From Hotel_BKKD"),
        QStringLiteral("Delete From Hotel_SFB"),
        QStringLiteral("Delete From JXC_CKCJB Where UpAmount = 0 And DownAmount = 0"),
        QStringLiteral("Update JXC_CKCJB Set Amount = 0"),
        QStringLiteral("Update Pub_Customer Set TotalJE = 0, TotalYSFMoney = 0, TotalWSFMoney = 0"),
        QStringLiteral("Update Pub_Vender Set TotalJE = 0, TotalYSFMoney = 0, TotalWSFMoney = 0"),
    };
    return s;
}

// False, with a warning, when a statement is refused.
inline bool TakeOut(db::Connection& c)
{
    for (const QString& sql : TakeOutStatements())
        if (!c.Execute(sql)) {
            qWarning() << c.LastError() << sql;
            return false;
        }
    return true;
}

} // namespace demoyear

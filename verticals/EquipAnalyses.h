#pragma once
// The equipment analyses of the report window: the cost statistics per asset
// and the asset registers of stock goods and fixed assets.
//
// Both are analysis builders (reports/AnlyFrame.h). They read the begin and
// end days of the panel (a.start, a.end: whole days, both included; an
// invalid one sets no bound) and its field condition (a.fieldSqlCon, values
// bound), and fill the operator's own work table of the connection
// (AnlyWorkTable, AnlyWorkTableAs: a temporary copy named after the base
// table and the operator's identifier), so that two operators of one server
// set never see or overwrite each other's figures. Each work table is filled
// by one statement: a failure leaves it empty (or, made from the select on
// the server, not there) and fails the run with the engine's reason (the
// window logs it and clears the grid).
#include "reports/AnlyFrame.h"
#include <QString>

inline constexpr long kGridEquipCosts = 6122;
inline constexpr long kGridEquipStockRegister = 6097;
inline constexpr long kGridEquipFixedRegister = 5117;

// The asset kinds of the registers (EquipType).
QString EquipKindStock();   // 库存物资
QString EquipKindFixed();   // 固定资产

// The cost statistics (Anly_SBFYTJ): one row per asset of EquipMent, every
// asset listed whatever the condition, with the period's sums, each 0 where
// the asset has no row in the period:
//   LJYZHours  hours run, Sum(Period) of Equip_YX by DateN;
//   InMoney    income, Sum(SumJS) of v_HT_SBJS by JSDate;
//   OutMoney   costs, Sum(ZJF + GPSF + RYFY + RANYOU + WXF) of Equip_FY by
//              TJDate, an empty amount counting 0 (the rest of its row counts);
//   YKMoney    InMoney - OutMoney.
// The condition applies to each of the three sources (it may only name
// columns all three have, such as ObjID). The result is every column of
// EquipMent with the four figures of this run; EquipMent is not written.
Result AnlySBFYTJ(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);

// The register of one asset kind (Anly_EquipIO): the approved entries
// (AuthStatus 办理审结) of that kind (EquipType) in the days of the panel, of
// the user groups the operator may see (GetGroupPermSql of Sys_UGroup on
// GroupID), from v_Equip_ZCOper for fixed assets and v_Equip_ZCIOEx for
// stock goods, in the order of their article NameX (Name + "_" + XHType,
// empty when either is; those come first), date and entry; ID rises in that order
// (not from 1 on every run). Amount3 and SumP3 are the running balances of
// Amount1 - Amount2 and SumP1 - SumP2 (an empty amount counting 0), computed
// in the same statement: for stock goods they start again at each article
// (the entries without an article forming one), for fixed assets they run
// over the whole list. MemoF is the purchase day (yyyy-MM-dd), the keeper
// and the supplier joined by "_" (empty when one of them is).
Result AnlyEquipIO(db::Connection& c, const AnlyArgs& a, const QString& kind, AnlyOutput& out,
                   grid::GridModel* grid);

// Installs the builders of 6122, 6097 (stock goods) and 5117 (fixed assets)
// into the analysis catalogue (again replaces them).
void InstallEquipAnalyses();

#pragma once
// The builders of the analyses (AnlyFrame.h: what they take and leave).
// Each reports failure as a Result; the catalogue (AnlyFrame.cpp) names the
// grid types that run them.
#include "reports/AnlyFrame.h"

// ---- stock (AnlyStock.cpp)
// Stock balance: opening, receipts, issues and closing per goods (per
// warehouse, with merged units, under goods groups, per goods group).
Result AnlyCKCJB(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);
// The stock-take base: the book stock of one warehouse per goods up to now,
// in out.rs (the grouping columns, CKName, Amount, ...). The warehouse is
// compared as given (bound).
Result AnlyPDCKCJB(db::Connection& c, const AnlyArgs& a, const QString& warehouse, AnlyOutput& out);

// ---- stock ledger, by month, structure (AnlyLedger.cpp)
Result AnlyCJBMX(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);
Result AnlyCKKCByMonth(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);
Result AnlyCKKCJG(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);

// ---- money (AnlyMoney.cpp)
Result AnlyBankIO(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);
Result AnlyYSF(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);
Result AnlySFB(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);

// ---- goods flows (AnlyFlows.cpp)
Result AnlyIOAmountByMonth(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);
Result AnlyIOPrice(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);
Result AnlyGXCJB(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);
Result AnlyIOAmountByPeriod(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);

// ---- the others (AnlyMisc.cpp)
Result AnlySalesByMonthInYear(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);
Result AnlyCrmWX(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);
// Operator activity of one month: the report grid's pop-up command (year,
// month of the panel and its condition).
Result InitUserOper(db::Connection& c, int year, int month, const BoundSql& condition);
Result AnlyHTSFByMonth(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);
Result AnlyIOMoneyType(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);

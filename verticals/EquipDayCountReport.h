#pragma once
// The report of the equipment day counts (grid type 6065): one row per piece
// of equipment for the period of the report's year-and-period panel, the
// month rows (Equip_TJD) for a month, the quarter rows (Equip_TJS) for a
// quarter, the year rows (Equip_TJY) for the year, the sums of the month rows
// for a half year; the panel's field conditions (Code, Name ...) apply.
#include "reports/AnlyFrame.h"

Result AnlyEquipTJ(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);

// Installs the report's builder into the report window's catalogue.
bool InstallEquipDayCountReport();

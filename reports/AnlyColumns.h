#pragma once
// The column definitions (GridDisp, GridList) of an analysis report's grid.
// Most analysis grid types have their columns under their own number; the
// few whose number a bill list's grid takes already (the list grids of
// bill types 51 to 53, 61 to 64, 71 and 81) have theirs under 30000 + the
// number, so that the report and the bill list each keep their columns.

// The grid type whose column definitions an analysis report of gridType
// shows (its condition slots, order and column widths go with them).
long AnlyColumnsType(long gridType);

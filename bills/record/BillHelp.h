#pragma once
// Two fixed tables of bill types the bill form uses: the caption of its
// command that references source bills (and whether the command is shown),
// and the source-bill type assumed for a goods line whose source-bill number
// is typed in.
#include <QString>

// For the bill types that have a reference command, writes its caption into
// caption; true when the command is shown. Bill type 51 answers true with
// caption unchanged; any other type answers false with caption unchanged.
bool GetRelOperCaption(long orderType, QString& caption);

// 5 for bill type 1; 7 for 4, 7, 51 and 2451; 0 for any other.
long GetDftRelOrderType(long orderType);

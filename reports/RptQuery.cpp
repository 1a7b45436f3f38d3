#include "reports/RptQuery.h"

BoundSql RptDatePiece(const RptPanel&) { return {}; }
BoundSql RptFieldPieces(const RptPanel&, bool*) { return {}; }
BoundSql RptCondition(const RptPanel&, bool*) { return {}; }
QString RptProjectName(const RptPanel&) { return {}; }
QDateTime RptDayStart(const QDate& d, const QString&) { return QDateTime(d, QTime(0, 0)); }
QDateTime RptDayEnd(const QDate& d, const QString&) { return QDateTime(d, QTime(23, 59, 59)); }
bool RptPresetRange(const QString&, const QDate&, const QString&, QDateTime&, QDateTime&) { return false; }

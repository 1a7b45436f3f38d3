#include "platform/report/TabFormat.h"

namespace report {

QString ToTabText(const Sheet&) { return {}; }
Outcome FromTabText(const QString&, Sheet&) { return Outcome::Fail(QStringLiteral("not yet")); }
Outcome LoadTabFile(const QString&, Sheet&) { return Outcome::Fail(QStringLiteral("not yet")); }
Outcome SaveTabFile(const QString&, const Sheet&) { return Outcome::Fail(QStringLiteral("not yet")); }

} // namespace report

#include "controls/Layout.h"
#include "controls/ControlItems.h"
#include "platform/db/Recordset.h"

void InitControls(ControlItems&, db::Recordset&) {}
int InitCmbListByKey(forms::ComboBox*, const QString&) { return 0; }
QString FieldLayoutSql(int) { return {}; }
QString OrderLayoutSql(int) { return {}; }

/*
 * Passes the field-kind lookup and the text-to-Boolean conversion unchanged to the platform
 * libraries.
 */
#include "records/RecordHelp.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"

int GetFieldKind(int fieldType)
{
    return db::GetFieldKind(fieldType);
}

bool StrToBool(const QString& text)
{
    return rt::StrToBool(text);
}

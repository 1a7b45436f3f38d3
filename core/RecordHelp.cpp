#include "core/RecordHelp.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"

bool IsNumericType(int fieldType)
{
    return db::GetFieldKind(fieldType) == 1;
}

int GetFieldKind(int fieldType)
{
    return db::GetFieldKind(fieldType);
}

bool StrToBool(const QString& text)
{
    return rt::StrToBool(text);
}

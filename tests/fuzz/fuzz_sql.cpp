// The SQL translator for both kinds, and the date literal reader.
#include "FuzzMain.h"
#include "platform/db/SqlTranslate.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString sql = fuzz::Text(data, size);
    (void)db::sql::Translate(sql, 0);
    (void)db::sql::Translate(sql, 1);
    if (size < 64) {
        (void)db::sql::ParseDateLiteral(sql);
        (void)db::sql::IntervalLetter(sql);
        (void)db::sql::TranslateType(sql, QStringLiteral("10,2"), 1);
    }
    return 0;
}

// CSV import: the record reader of the data files, the formula mark and the
// schema splitter.
#include "FuzzMain.h"
#include "platform/db/DataSource.h"
#include "platform/runtime/CsvText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::Text(data, size);
    QList<QList<db::CsvField>> records;
    QString error;
    if (db::ParseCsv(text, &records, &error)) {
        for (const auto& record : records)
            for (const db::CsvField& f : record)
                (void)rt::CsvUnmarked(f.text);
    }
    (void)db::SplitSchema(text);
    (void)rt::CsvField(text);
    return 0;
}

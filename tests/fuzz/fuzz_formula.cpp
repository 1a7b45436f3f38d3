// The formula reader of report cells, over a small sheet and fields.
#include "FuzzMain.h"
#include "platform/report/Formula.h"
#include "platform/report/Sheet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Bytes that are not valid UTF-8 become replacement characters, so the reader is always given
    // a well-formed string.
    const QString formula = fuzz::Text(data, size);
    report::FormulaContext ctx;
    ctx.row = 2;
    ctx.col = 2;
    ctx.rows = 5;
    ctx.cols = 5;
    // Each cell's number comes from its own position: row 2, column 3 gives 23.
    ctx.cell = [](int r, int c) { return QVariant(double(r * 10 + c)); };
    ctx.field = [](const QString& f, bool main) { return QVariant(main ? f : f + QStringLiteral("x")); };
    // The running sum and the other one differ, 3.5 against 1.0.
    ctx.pageFieldSum = [](const QString&, bool upToHere) { return upToHere ? 3.5 : 1.0; };
    ctx.page = 2;
    ctx.maxPage = 3;
    (void)report::EvaluateFormula(formula, ctx);
    (void)report::UsesPageFunctions(formula);
    (void)report::IsFormulaText(formula);
    report::Sheet s(3, 3);
    s.SetCellText(1, 1, formula);
    // Names other cells of a sheet that also holds the input, so showing it has to resolve
    // references.
    s.SetCellText(2, 2, QStringLiteral("=A1&B1"));
    (void)report::DisplayText(s, 1, 1);
    (void)report::DisplayText(s, 2, 2);
    return 0;
}

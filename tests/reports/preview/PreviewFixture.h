/*
 * Builds the inputs of preview tests in memory: sheets set up cell by cell, and detached record
 * sets to fill them. The two sides meet by name only, since the text after "@" in a bill cell is a
 * column name in BillHeader or BillLines, so a rename must be made in both. ReportFolder puts a
 * sheet on disk as a template file and points the global settings at its own folder while it
 * lives, so it has to exist before code that reads those paths runs.
 */
#pragma once
// Templates and record sets of the preview tests: a bill template (header
// fields of the main record, detail lines bound to the sub record set with
// 10 rows per page, a page subtotal, the total, company values and the
// operator as parameters), a grid template and a template without data.
#include "TestSupport.h"
#include "core/Settings.h"
#include "platform/db/Recordset.h"
#include "platform/report/Sheet.h"
#include <QDir>

namespace previewtest {

// Rows from top to bottom: title, company, bill fields, headings, detail line, total, page
// subtotal, page footer. The calls use literal row numbers, so an inserted row shifts every range
// below it. minRecords goes into the user value of cell (1, 2) only; the ten rows per page set
// near the end do not follow it.
inline report::Sheet BillTemplate(int minRecords = 10)
{
    report::Sheet s(8, 6);
    s.SetCellText(1, 1, QStringLiteral("销售单"));
    s.MergeCells(report::Range(1, 1, 1, 6));
    s.SetBold(report::Range(1, 1, 1, 1), true);
    s.SetFontSize(report::Range(1, 1, 1, 1), 16);
    s.SetHorzAlign(report::Range(1, 1, 2, 1), report::alCenter);
    s.SetRowHeight(1, 36);
    s.SetColWidth(2, 160);
    s.SetColWidth(6, 110);
    s.SetCellUserValue(1, 1, 1);          // main record with its lines
    s.SetCellUserValue(1, 2, minRecords); // lines padded to whole pages
    s.SetCellUserString(2, 1, QStringLiteral("l_corpname"));
    s.SetCellText(2, 1, QStringLiteral("公司名称"));
    s.MergeCells(report::Range(2, 1, 2, 6));
    s.SetCellText(3, 1, QStringLiteral("单号："));
    s.SetCellText(3, 2, QStringLiteral("@BillCode"));
    s.SetCellText(3, 3, QStringLiteral("客户："));
    s.SetCellText(3, 4, QStringLiteral("@Customer"));
    s.SetCellUserString(3, 6, QStringLiteral("c_tel"));
    const QStringList heads = {QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("数量"),
                               QStringLiteral("单价"), QStringLiteral("金额"), QStringLiteral("备注")};
    const QStringList fields = {QStringLiteral("@CLCode"), QStringLiteral("@CLName"), QStringLiteral("@Quantity"),
                                QStringLiteral("@Price"), QStringLiteral("@Amount"), QStringLiteral("@Remark")};
    for (int c = 1; c <= 6; ++c) {
        s.SetCellText(4, c, heads[c - 1]);
        s.SetCellText(5, c, fields[c - 1]);
    }
    // Columns 3 to 5 are quantity, price and amount; rows 5 to 7 give the detail line, total and
    // subtotal the same format.
    s.SetNumberStyle(report::Range(5, 3, 7, 5), report::nsThousands, 2);
    s.SetCellText(6, 1, QStringLiteral("合计"));
    s.SetCellText(6, 5, QStringLiteral("=FieldPageCount(\"@Amount\",1)"));
    s.SetCellText(7, 1, QStringLiteral("本页小计"));
    // The second argument is 0 for the page subtotal and 1 for the total above. The separator here
    // is a full-width comma, the one above an ASCII comma, so the formula code meets both
    // spellings.
    s.SetCellText(7, 5, QStringLiteral("=FieldPageCount(\"@Amount\"，0)"));
    s.SetCellText(8, 1, QStringLiteral("制单人："));
    s.SetCellUserString(8, 2, QStringLiteral("billman"));
    s.SetCellText(8, 5, QStringLiteral("=\"第\"&Page()&\"页  共\"& MaxPage()&\"页\""));
    s.MergeCells(report::Range(8, 5, 8, 6));
    s.SetHorzAlign(report::Range(8, 5, 8, 5), report::alFar);
    s.SetBold(report::Range(4, 1, 4, 6), true);
    s.SetHorzAlign(report::Range(4, 1, 4, 6), report::alCenter);
    s.DrawCellBorder(report::Range(4, 1, 7, 6), report::lsThin, report::bkAll);
    // Drawn after the thin grid, so the heavier line ends up on the outside edges.
    s.DrawCellBorder(report::Range(4, 1, 7, 6), report::lsMedium, report::bkOuter);
    s.SetDetailBand(5, 1);
    s.SetFixedRows(4);
    s.SetDetailRowsPerPage(10);
    s.SetPreFooterRows(1);
    s.SetFooterRows(1);
    return s;
}

// A template that binds nothing: its own texts with the parameters.
inline report::Sheet PlainTemplate()
{
    report::Sheet s(3, 3);
    s.SetCellUserString(1, 1, QStringLiteral("1001"));
    s.SetCellText(2, 1, QStringLiteral("名称"));
    // This cell has both a parameter name and a text of its own, so the output shows which of the
    // two was used.
    s.SetCellUserString(2, 2, QStringLiteral("c_name"));
    s.SetCellText(2, 2, QStringLiteral("模板文字"));
    return s;
}

// The grid template: data kind 1000, title from "rpttitle" in row 2, the
// header from row 4, a page-number footer.
inline report::Sheet GridTemplate()
{
    report::Sheet s(6, 3);
    s.SetCellUserString(1, 1, QStringLiteral("1000"));
    // The 4 is the row where the header begins; rows 4 and 5 stay empty in the template.
    s.SetCellUserValue(2, 1, 4);
    s.SetRowHeight(1, 4);
    s.SetCellUserString(2, 1, QStringLiteral("rpttitle"));
    s.MergeCells(report::Range(2, 1, 2, 3));
    s.SetBold(report::Range(2, 1, 2, 1), true);
    s.SetFontSize(report::Range(2, 1, 2, 1), 16);
    s.SetHorzAlign(report::Range(2, 1, 2, 1), report::alCenter);
    s.SetRowHeight(2, 36);
    s.SetCellText(3, 1, QStringLiteral("=\"打印时间：\"&Now()"));
    s.SetHorzAlign(report::Range(3, 1, 3, 1), report::alFar);
    s.MergeCells(report::Range(3, 1, 3, 3));
    s.SetCellText(6, 1, QStringLiteral("=\"第\"&Page()&\"页  共\"& MaxPage()&\"页\""));
    s.MergeCells(report::Range(6, 1, 6, 3));
    s.SetFooterRows(1);
    return s;
}

inline db::RecordsetPtr BillHeader(const QString& code = QStringLiteral("XS-001"))
{
    auto rs = db::Recordset::CreateDetached({{QStringLiteral("BillCode")}, {QStringLiteral("Customer")},
                                             {QStringLiteral("Amount"), db::adDouble}});
    rs->AddNew();
    rs->SetValue(QStringLiteral("BillCode"), code);
    // The leading "=" makes this plain data look like a formula.
    rs->SetValue(QStringLiteral("Customer"), QStringLiteral("=客户甲"));
    // BillLines has an Amount column too. With 0 here, a total read from this record cannot pass
    // for the sum of the lines.
    rs->SetValue(QStringLiteral("Amount"), 0.0);
    rs->Update();
    rs->MoveFirst();
    return rs;
}

// Line i has quantity i and amount 2.5 * i. For n = 12 the first ten lines add up to 137.5, the
// last two to 57.5, and all to 195. Remark is never set, and n = 0 gives a set with columns but no
// records.
inline db::RecordsetPtr BillLines(int n)
{
    auto rs = db::Recordset::CreateDetached({{QStringLiteral("CLCode")}, {QStringLiteral("CLName")},
                                             {QStringLiteral("Quantity"), db::adDouble},
                                             {QStringLiteral("Price"), db::adDouble},
                                             {QStringLiteral("Amount"), db::adDouble}, {QStringLiteral("Remark")}});
    for (int i = 1; i <= n; ++i) {
        rs->AddNew();
        rs->SetValue(QStringLiteral("CLCode"), QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')));
        rs->SetValue(QStringLiteral("CLName"), i == 1 ? QStringLiteral("=Sum(A1:A2)") : QStringLiteral("螺丝%1").arg(i));
        rs->SetValue(QStringLiteral("Quantity"), double(i));
        rs->SetValue(QStringLiteral("Price"), 2.5);
        rs->SetValue(QStringLiteral("Amount"), 2.5 * i);
        rs->Update();
    }
    // An empty set has no first record to move to.
    if (n > 0)
        rs->MoveFirst();
    return rs;
}

// A program folder whose report folder holds the test templates.
class ReportFolder {
public:
    // prog is already constructed when this body runs, although it is declared last. Only Output
    // is created here; save() makes the report folders as needed.
    ReportFolder()
    {
        SysSetting().DftPathRpt = prog.file(QStringLiteral("Report"));
        SysSetting().DftPathOutput = prog.file(QStringLiteral("Output"));
        QDir(prog.path()).mkpath(QStringLiteral("Output"));
    }
    // Clears the path instead of restoring an earlier one, so lifetimes of two instances should
    // not overlap.
    ~ReportFolder() { SysSetting().DftPathRpt.clear(); }
    // Saves a template under Report/<group>/<name>.tab and gives its path.
    QString save(const report::Sheet& s, const QString& group, const QString& name) const
    {
        const QString dir = prog.file(QStringLiteral("Report/") + group);
        QDir().mkpath(dir);
        const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".tab");
        // The caller's sheet is const, so a copy is saved.
        report::Sheet copy = s;
        const report::Outcome o = copy.SaveFile(path);
        if (!o)
            qWarning("template not saved: %s", qPrintable(o.reason));
        // The path is returned even after a failed save, which leaves only the warning as a trace.
        return path;
    }
    QString output(const QString& name) const { return prog.file(QStringLiteral("Output/") + name); }
    testsupport::ProgramFolder prog;
};

} // namespace previewtest

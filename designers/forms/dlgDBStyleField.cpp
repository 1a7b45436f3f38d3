// The property grid of the layout designer: the stored properties of the
// field row in the current field cell, each edit written back at once
// (designers/DesignProps.h). An edit that is not stored is told and the
// cell shows the stored value again.
#include "core/SysDb.h"
#include "designers/DesignProps.h"
#include "designers/forms/dlgDBStyle.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"

void dlgDBStyle::LoadFieldProp(long id)
{
    grdPropEx->SetRows(grdPropEx->FixedRows());
    mlngPropID = 0;
    Result ok;
    const QList<dsg::FieldPropRow> rows = dsg::LoadFieldProps(gDbSys(), mstrFieldTable, int(id), &ok);
    if (!ok)
        LogFailure(QStringLiteral("LoadFieldProp"), ok.reason);
    if (rows.isEmpty())
        return;
    mlngPropID = id;
    grdPropEx->SetRedraw(false);
    // The pane is narrow: the row numbers of the fixed column take little.
    grdPropEx->SetColWidth(0, 240);
    for (const dsg::FieldPropRow& p : rows) {
        const int r = grdPropEx->AddItem();
        grdPropEx->SetTextMatrix(r, 1, p.name);
        grdPropEx->SetTextMatrix(r, 2, p.shown);
    }
    grdPropEx->SetRedraw(true);
}

void dlgDBStyle::grdPropEx_BeforeEdit(int row, int col, bool& cancel)
{
    // The names are not edited, nor the values that are never written
    // (ID, Code, Row, Col).
    if (col != 2 || row < grdPropEx->FixedRows() || row >= grdPropEx->Rows()) {
        cancel = true;
        return;
    }
    const QString name = grdPropEx->TextMatrix(row, 1);
    if (dsg::FieldPropRuleOf(name) == dsg::FieldPropRule::Fixed) {
        cancel = true;
        return;
    }
    grdPropEx->SetComboList(dsg::FieldCodeListText(name));
}

void dlgDBStyle::grdPropEx_ValidateEdit(int row, int col, bool&)
{
    if (col != 2 || row < grdPropEx->FixedRows() || row >= grdPropEx->Rows() || mlngPropID <= 0)
        return;
    const QString name = grdPropEx->TextMatrix(row, 1);
    const QString text = grdPropEx->EditText();
    const QString before = grdPropEx->TextMatrix(row, 2);
    if (text == before)
        return;
    const bool chosen = grdPropEx->ComboIndex() >= 0;
    const int code = chosen ? grdPropEx->ComboData().toInt() : 0;
    const Result r = dsg::SaveFieldProp(gDbSys(), mstrFieldTable, int(mlngPropID), name, text, chosen, code);
    if (r) {
        // A number property stores the number the text begins with: shown so.
        if (dsg::FieldPropRuleOf(name) == dsg::FieldPropRule::Number)
            grdPropEx->SetEditText(QString::number(qint64(rt::Val(text))));
        return;
    }
    LogFailure(QStringLiteral("grdPropEx_ValidateEdit"), name + QStringLiteral(": ") + r.reason);
    grdPropEx->SetEditText(before);
    ui::MsgBox(r.reason, ui::vbExclamation);
}

// The list grid's rows as the current layout, the list-row properties, the
// default report list and the automatic layout of the layout designer.
//
// Every edit is written at once through the engine (designers/DesignProps.h,
// designers/LayoutAuto.h), its values bound. An edit the engine refuses, or
// one the database does not take, is logged and told, and the cell shows
// the stored value again, so that the grid never shows what is not stored.
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/SysDb.h"
#include "designers/DesignProps.h"
#include "designers/LayoutAuto.h"
#include "designers/forms/dlgDBStyle.h"
#include "grids/GridLoad.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include <QPointer>
#include <QWindow>

namespace {

// Takes the window out of the always-on-top band while a dialog of its own
// is open, and puts it back on every way out.
class TopmostPause {
public:
    explicit TopmostPause(QWidget* w) : m_w(w)
    {
        m_was = w && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        if (m_was)
            set(false);
    }
    ~TopmostPause()
    {
        if (m_was && m_w)
            set(true);
    }
    TopmostPause(const TopmostPause&) = delete;
    TopmostPause& operator=(const TopmostPause&) = delete;

private:
    void set(bool on)
    {
        if (QWindow* h = m_w->windowHandle())
            h->setFlag(Qt::WindowStaysOnTopHint, on);
    }
    QPointer<QWidget> m_w;
    bool m_was = false;
};

QString colKey(const grid::GridModel* g, int col)
{
    return col >= 0 && col < g->Cols() ? g->ColKey(col) : QString();
}

} // namespace

void dlgDBStyle::grdPage_AfterRowColChange(int oldRow, int, int newRow, int)
{
    // Another column of the same row reloads nothing.
    if (newRow == oldRow)
        return;
    ChooseListRow(newRow);
    LoadDftRptList(mlngObjID);
}

void dlgDBStyle::grdPage_BeforeEdit(int, int col, bool& cancel)
{
    // "Name" and "ID" are never typed (the layout and report rows hang on
    // the ID); the report file is chosen with the cell's button only.
    if (!dsg::ListPropTypable(colKey(grdPage, col)))
        cancel = true;
}

void dlgDBStyle::grdPage_ValidateEdit(int row, int col, bool&)
{
    if (row < grdPage->FixedRows() || row >= grdPage->Rows())
        return;
    const QString key = colKey(grdPage, col);
    const QString text = grdPage->EditText();
    const QString before = grdPage->TextMatrix(row, col);
    if (text == before)
        return;
    mlngObjID = long(grdPage->RowData(row).toLongLong());
    const Result r = dsg::SaveListProp(gDbSys(), mstrListTable, int(mlngObjID), key, text);
    if (r)
        return;
    LogFailure(QStringLiteral("grdPage_ValidateEdit"), key + QStringLiteral(": ") + r.reason);
    grdPage->SetEditText(before);
    ui::MsgBox(r.reason, ui::vbExclamation);
}

void dlgDBStyle::grdPage_CellButtonClick(int row, int col)
{
    if (colKey(grdPage, col).compare(QLatin1String("RptFileName"), Qt::CaseInsensitive) != 0)
        return;
    if (row < grdPage->FixedRows() || row >= grdPage->Rows())
        return;
    QString path;
    {
        TopmostPause pause(this);
        path = ShowOpenFileDlg(QString(), QStringLiteral("tab"), false, dsg::DesignRptFolder());
    }
    mlngObjID = long(grdPage->RowData(row).toLongLong());
    const QString base = dsg::TemplateBaseName(path);
    if (base.isEmpty())
        return;
    // Only the name is recorded; the file stays where it is.
    const Result r = dsg::SaveListRptFile(gDbSys(), mstrListTable, int(mlngObjID), base);
    if (!r) {
        LogFailure(QStringLiteral("grdPage_CellButtonClick"), r.reason);
        ui::MsgBox(r.reason, ui::vbExclamation);
        return;
    }
    grdPage->SetTextMatrix(row, col, base);
}

void dlgDBStyle::LoadDftRptList(long objID)
{
    // The report file cells are chosen with their button.
    if (const int c = grdPage->ColIndex(QStringLiteral("RptFileName")); c >= 0)
        grdPage->SetColComboList(c, QStringLiteral("..."));
    if (const int c = grdProp->ColIndex(QStringLiteral("FileName")); c >= 0)
        grdProp->SetColComboList(c, QStringLiteral("..."));
    // A list that cannot be read shows no rows rather than another's.
    grdProp->SetRows(grdProp->FixedRows());
    if (!dsg::IsReportTable(mstrRptTable))
        return;
    LoadGridBySQL(grdProp, gDbSys(), dsg::DftRptListSql(mstrRptTable, int(objID)));
}

void dlgDBStyle::grdProp_BeforeEdit(int, int, bool& cancel)
{
    // The report rows are changed by the tool bar and the file button; a
    // cell typed by hand would show what is never stored.
    cancel = true;
}

void dlgDBStyle::grdProp_CellButtonClick(int row, int col)
{
    if (colKey(grdProp, col).compare(QLatin1String("FileName"), Qt::CaseInsensitive) != 0)
        return;
    if (row < grdProp->FixedRows() || row >= grdProp->Rows())
        return;
    TopmostPause pause(this);
    const QString source = ShowOpenFileDlg(QString(), QStringLiteral("tab"), false, dsg::DesignRptFolder());
    if (dsg::TemplateBaseName(source).isEmpty())
        return;
    QString parentPath;
    if (HasListRow())
        if (const int c = grdPage->ColIndex(QStringLiteral("ParentPath")); c >= 0)
            parentPath = grdPage->TextMatrix(grdPage->Row(), c);
    auto fail = [this](const QString& why) {
        LogFailure(QStringLiteral("grdProp_CellButtonClick"), why);
        ui::MsgBox(why, ui::vbExclamation);
    };
    dsg::TemplateCopy plan;
    if (const Result r = dsg::PlanTemplateCopy(dsg::DesignRptFolder(), parentPath, source, &plan); !r)
        return fail(r.reason);
    if (!plan.sameFile) {
        if (plan.targetExists)
            ui::MsgBox(QStringLiteral("[") + plan.targetFolder + QStringLiteral("]路径下已经存在文件[") + plan.baseName +
                           QStringLiteral("],新的文件将会替换原来的文件"),
                       ui::vbInformation);
        if (const Result r = dsg::CopyTemplate(plan); !r)
            return fail(r.reason);
    }
    const int idCol = grdProp->ColIndex(QStringLiteral("ID"));
    const int id = idCol >= 0 ? int(rt::Val(grdProp->TextMatrix(row, idCol))) : 0;
    if (const Result r = dsg::SaveDftRptFile(gDbSys(), mstrRptTable, id, plan.baseName); !r)
        return fail(r.reason);
    grdProp->SetTextMatrix(row, col, plan.baseName);
}

void dlgDBStyle::grdLeft()
{
    if (ui::MsgBox(dsg::AutoLayoutQuestion(), ui::vbOKCancel | ui::vbQuestion) != ui::vbOK)
        return;
    const dsg::AutoLayoutOutcome out =
        dsg::ApplyAutoLayout(gDbSys(), {mstrListTable, mstrFieldTable, int(mlngObjID), int(mlngCurGridType), {}});
    if (!out.result) {
        LogFailure(QStringLiteral("grdLeft"), out.result.reason);
        ui::MsgBox(QStringLiteral("自动填充没有完成，原来的录入样式保持不变。") + QLatin1Char('\r') + out.result.reason,
                   ui::vbExclamation);
        return;
    }
    LoadTableField(mlngObjID);
    // The rows the property grid showed are gone.
    LoadFieldProp(0);
}

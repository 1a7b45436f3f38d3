// Placing fields in the layout designer's layout grid: the choices of a
// field cell come from the column definitions of the current grid type;
// a choice places, replaces or removes a field row at once, a title edit
// changes the row's title.
#include "designers/forms/dlgDBStyle.h"
#include "core/SysDb.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

namespace {

bool isFieldColumn(const QString& key) { return key.left(5).compare(QLatin1String("Field"), Qt::CaseInsensitive) == 0; }
bool isTitleColumn(const QString& key) { return key.left(5).compare(QLatin1String("Title"), Qt::CaseInsensitive) == 0; }

} // namespace

void dlgDBStyle::LoadFieldList(long gridType)
{
    mstrFieldList.clear();
    mstrTitleList.clear();
    mdicField.clear();
    db::Connection* sys = gDbSys();
    if (!sys)
        return;
    QList<layout::FieldChoice> choices;
    if (const Result r = layout::ReadFieldChoices(*sys, gridType, &choices); !r) {
        LogFailure(QStringLiteral("LoadFieldList"), r.reason);
        choices = {{-1, QString(), layout::RemarkText()}};
    }
    mstrFieldList = layout::FieldListText(choices);
    mstrTitleList = layout::TitleListText(choices);
    for (const layout::FieldChoice& c : choices)
        mdicField.insert(QString::number(c.id) + QLatin1Char('K'), c);
}

void dlgDBStyle::grdField_BeforeEdit(int, int col, bool&)
{
    const QString key = grdField->ColKey(col);
    if (isFieldColumn(key))
        grdField->SetComboList(mstrFieldList);
    else if (isTitleColumn(key))
        grdField->SetComboList(mstrTitleList);
    else
        grdField->SetComboList(QString());
}

void dlgDBStyle::grdField_ValidateEdit(int row, int col, bool&)
{
    db::Connection* sys = gDbSys();
    if (!sys)
        return;
    const QString key = grdField->ColKey(col);
    const QString text = grdField->EditText();
    if (isFieldColumn(key)) {
        const long cellID = long(grdField->Cell(grid::cpData, row, col).toLongLong());
        if (text.isEmpty()) {
            if (const Result r = layout::RemoveField(*sys, Tables(), cellID); !r)
                LogFailure(QStringLiteral("grdField_ValidateEdit"), r.reason);
            return;
        }
        // The chosen entry by its data; text typed in full finds its entry too.
        auto it = mdicField.constFind(grdField->ComboData() + QLatin1Char('K'));
        if (it == mdicField.constEnd())
            for (auto e = mdicField.constBegin(); e != mdicField.constEnd(); ++e)
                if (QLatin1Char('@') + e->name == text) {
                    it = e;
                    break;
                }
        if (it == mdicField.constEnd()) {
            LogFailure(QStringLiteral("grdField_ValidateEdit"), QStringLiteral("没有这个字段：") + text);
            return;
        }
        long id = 0;
        if (const Result r = layout::PlaceField(*sys, Tables(), mlngObjID, cellID, row, col, *it, &id); !r) {
            LogFailure(QStringLiteral("grdField_ValidateEdit"), r.reason);
            return;
        }
        grdField->SetTextMatrix(row, col - 1, it->name);
        grdField->SetCell(grid::cpData, qlonglong(id), row, col);
        if (grdField->TextMatrix(row, 0).isEmpty())
            grdField->SetTextMatrix(row, 0, QString::number(row));
        return;
    }
    if (isTitleColumn(key) && col + 1 < grdField->Cols()) {
        const long id = long(grdField->Cell(grid::cpData, row, col + 1).toLongLong());
        if (const Result r = layout::SetFieldTitle(*sys, Tables(), id, text); !r) {
            LogFailure(QStringLiteral("grdField_ValidateEdit"), r.reason);
            return;
        }
        grdField->SetCell(grid::cpData, qlonglong(id), row, col);
    }
}

void dlgDBStyle::grdField_AfterEdit(int row, int col)
{
    if (!isFieldColumn(grdField->ColKey(col)) || col < 1)
        return;
    if (!grdField->TextMatrix(row, col).isEmpty())
        grdField->SetTextMatrix(row, col, QLatin1Char('@') + grdField->TextMatrix(row, col - 1));
}

void dlgDBStyle::grdField_AfterRowColChange(int, int, int newRow, int newCol)
{
    if (newRow < grdField->FixedRows() || newRow >= grdField->Rows() || newCol < 0 || newCol >= grdField->Cols())
        return;
    if (!isFieldColumn(grdField->ColKey(newCol)))
        return;
    LoadFieldProp(long(grdField->Cell(grid::cpData, newRow, newCol).toLongLong()));
}

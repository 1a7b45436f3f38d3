#pragma once
// The detail-tab settings of a browse form ("属性页显示设置"): the TabPropInfo
// rows of one product in a list laid out by its grid type (112 from the
// browse form), where the administrator shows or hides each tab, renames it
// and moves it.
//
// Shown flags and captions are held in the list until 应用 or 确定, which
// write every row in one transaction and then ask the owner form to build its
// tabs again (TabPropOwner); a refused save is told and the edits stay on
// screen. Moves are written at once (OrderNo of the rows whose place
// changed) and stay after 取消. Only the columns the save writes can be
// edited. 设置 opens the column settings of the list's grid type.
//
// One shared instance (ShowPropSet): asked again while open, it takes the
// new owner and shows itself again; its list is loaded again only when the
// product or the grid type changed.
#include "core/Result.h"
#include "platform/forms/Form.h"
#include <QPointer>

namespace grid { class GridModel; class GridView; }
namespace cmdbars { class Toolbar; class ToolbarButton; }
class TabPropOwner;

class dlgPropSet : public forms::Form {
    Q_OBJECT
public:
    explicit dlgPropSet(QWidget* parent = nullptr);
    ~dlgPropSet() override;

    // The owner form (whose detail tabs follow a save; an object that is no
    // TabPropOwner is not asked), the grid type of the list and the product.
    void Init(QObject* frmP, long lGridType, long lSoftID);

    // The tool-bar commands by key, compared in lower case: top, up, down,
    // bottom, set, ok, apply, cancel.
    void RunCommand(const QString& key);
    // Writes the shown flags and captions of every row when a cell was
    // edited since the dialog was made; nothing otherwise.
    Result SaveTabProp();

    long GridType() const { return m_gridType; }
    long SoftID() const { return m_softID; }
    QString TableName() const { return m_tableName; }
    bool Changed() const { return m_changed; }
    // Loads the list again (the product's rows by OrderNo).
    void LoadList();
    bool ListLoadedFor(long gridType, long softID) const
    {
        return m_loadedGridType == gridType && m_loadedSoftID == softID;
    }

    cmdbars::Toolbar* tbrTop = nullptr;
    grid::GridModel* grdPage = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_ValidateEdit(int row, int col, bool& cancel);
    void tbrTop_ButtonClick(cmdbars::ToolbarButton* button);
    // Save, then the owner's tabs; false when the save was refused (told).
    bool Apply();
    void LayoutControls();

    QPointer<QObject> m_owner;
    long m_gridType = 0;
    long m_softID = 0;
    long m_loadedGridType = -1;
    long m_loadedSoftID = -1;
    QString m_tableName;
    bool m_changed = false;
    grid::GridView* m_view = nullptr;
    QWidget* m_barView = nullptr;
};

// The shared dialog: Init with the owner, grid type and product, then shown
// modeless over the main window (again, when it is open already).
dlgPropSet* ShowPropSet(QObject* owner, long gridType, long softID);
// The shared dialog while it is loaded; null otherwise.
dlgPropSet* OpenPropSet();

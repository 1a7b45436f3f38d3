#pragma once
// The pop-up cell editor: a small modal window under a grid cell with a
// title and one editor by kind: 0 a text box for free text, 1 a choice among
// the comma-separated items of the text, 3 a list of goods codes and names
// (Pub_CJB) whose chosen code is the result. Kind 2, the goods picker, is
// not available here. Enter or OK confirms (ModalResult 1, ResultText),
// Esc, Cancel or closing leaves ModalResult 2.
#include "grids/GridPop.h"
#include "platform/forms/Form.h"
#include <QString>

namespace db { class Connection; }
namespace grid { class GridModel; class GridView; }

class popParms : public forms::Form {
    Q_OBJECT
public:
    explicit popParms(QWidget* parent = nullptr);
    ~popParms() override;

    void Init(const QString& title, const QString& text, int kind, db::Connection* c);

    int ModalResult = 2;
    QString ResultText;

    forms::Label* lblTitle = nullptr;
    forms::TextBox* txtEdit = nullptr;
    forms::ComboBox* cmbList = nullptr;
    grid::GridModel* grdList = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

    void Confirm();
    void Cancel();

private:
    void grdList_KeyDown(int& keyCode, int shift);
    void grdList_DblClick();
    grid::GridView* m_view = nullptr;
    int m_kind = 0;
};

// The editor service of the grid library (SetPopEditorService): kind 2 is
// reported as not built; the others open popParms under the grid's current
// cell over the main window.
bool ShowPopParms(const PopEditorRequest& request, QString& result);

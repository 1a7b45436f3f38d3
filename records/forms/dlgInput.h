#pragma once
// The common input dialog "输入框": one modal box for small questions, its
// mode chosen by number. The mode sets the caption, the prompt, which input
// controls show and what they are filled with:
//   0 a text (txtEdit); 2 a password (txtEdit masked, the message as prompt);
//   3 the batch edit of a grid column (cmbField "key|caption" filled by the
//     caller, cmbEdit the values of the chosen field, for GroupID the rows of
//     the group table; the field chosen last is kept per grid type);
//   4 the rate type (value list "ratetype"); 5 a quantity; 6 the shift start
//     time; 13 a value (txtEdit := the message each);
//   7 a row of the list lstBox the caller fills (the message is caption and
//     prompt, and the grid type as a number);
//   9 the column and the values per row of an export (cmbField by the
//     caller, txtEdit);
//   10, 11 a user (cmbField, the users of the set, the message chosen) and
//     the password (masked; 11 empties it);
//   12 a font: cmbField 常规/粗体, cmbEdit the type sizes (the message a QFont);
//   14 the bill types to hide (ticked: IsHide not 0); 15, 19, 20 the check,
//     secret and strict fields of the grid type (ticked: keys listed in the
//     message, each followed by "|"), each in the list layout;
//   16 a review comment (value list "AuthCont", the message chosen when listed);
//   17 a vendor (item data its ID); 18 a material receiver ("empman");
//   21 the approval flow of the grid type the operator may start (by whole
//     user name or "[所有人]"; item data the flow's ID);
//   22 a permission template (the template users; item data the user's ID).
// OK gives mRet 1 (the controls keep what was entered); Cancel and a close
// through the frame give mRet 2. The dialog checks nothing: the opener reads
// mRet and the controls and decides. The window keeps one position for
// every mode, under the caption set of its name.
#include "grids/GridCombo.h"
#include "platform/forms/Form.h"
#include <QString>
#include <QVariant>

namespace grid { class GridModel; }

class dlgInput : public forms::Form {
    Q_OBJECT
public:
    explicit dlgInput(QWidget* parent = nullptr);

    // Builds the mode; text is the table of the group list (mode 3: the
    // group table of the field GroupID).
    void Init(int mode, const QVariant& parm = {}, const QString& text = {});
    // Replaces the prompt.
    void SetMsg(const QString& msg);
    // The grid type of the field memory, the field lists and the flows;
    // modes 15, 19, 20 and 21 need it before Init.
    void SetGridType(int gridType) { m_gridType = gridType; }
    int GridType() const { return m_gridType; }
    // Chooses the entry of cmbField chosen last for the grid type.
    void RegLoadCmbField();

    // The rows of lstBox: text, item data, tick.
    int ListCount() const;
    void AddListItem(const QString& text, int itemData = 0, bool ticked = false);
    QString ListText(int i) const;
    int ListItemData(int i) const;
    bool ListTicked(int i) const;
    // The current row (-1: none).
    int ListIndex() const;
    void SetListIndex(int i);

    int mRet = 2;

    forms::Label* lblPrompt = nullptr;
    forms::ComboBox* cmbField = nullptr;
    forms::TextBox* txtEdit = nullptr;
    forms::ComboBox* cmbEdit = nullptr;
    grid::GridModel* lstBox = nullptr;
    forms::Control* lstBoxCtl = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

private:
    void LoadEx(int mode, const QVariant& parm);
    void ListLayout();
    void LoadUsers(const QString& chosen);
    void LoadFieldTicks(const QString& msg, bool ordered);
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload(int& cancel);
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmbField_Click();
    QString FieldSettingName() const;
    int m_mode = 0;
    int m_gridType = 0;
    QString m_groupTable;
};

// The batch-edit dialog of the grid library: dlgInput in mode 3 over the
// main window. Installed by the start of the program (SetBatchEditDialog).
BatchEditAnswer ShowBatchEditDialog(const BatchEditRequest& request);

#pragma once
// The advanced search ("高级查询"): search controls built from the searchable
// columns of a grid type (GridDisp rows with SQLFlag 1), and on OK the
// condition they give, as text that starts with " and " (or is empty) for
// the opener to append to the Where clause of its list statement.
//
// An opener calls Init, shows the dialog modally, then reads mRet (1 OK,
// 2 cancelled or closed) and, when it is 1, mstrSqlCont. Texts in the
// condition are quoted literals with LIKE wildcards escaped; dates are
// #yyyy-MM-dd[ HH:mm:ss]#, which both database kinds read (an opener that
// turns "#" into "'" for the server still gets valid bounds). A date range
// left at (or set back to) "所有" restricts nothing.
//
// The tick of "模糊查询" (text matches by containment) is kept in the setting
// "dlgAdvSqlchkSelType"; the window's place under the grid type's number.
// The controls and the entries are built again at every opening.
//
// Errors: building the controls logs what fails (see controls/Search.h) and
// leaves the dialog with what was built; a failing period or list click is
// logged ("dlgAdvSql", "mCtrlItems_Click"); saving the place or the setting
// is logged ("dlgAdvSql", "Form_Unload") and the dialog closes all the same.
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include <QPointer>

class ControlItems;
class ControlItem;
namespace cmdbars { class Toolbar; class ToolbarButton; }

class dlgAdvSql : public forms::Form {
    Q_OBJECT
public:
    // The one shared instance both openers use.
    static dlgAdvSql* instance();

    explicit dlgAdvSql(QWidget* parent = nullptr);
    ~dlgAdvSql() override;

    // rs: a row of the opener's table (only its field types are read: a list
    // over a numeric field compares the chosen entry's code); may be null.
    // strTableGroup: the table of the list's groups, empty when none.
    void Init(long lngGridType, long lngMsgID, const db::RecordsetPtr& rs, const QString& strTableGroup);
    long GetMsgID() const { return mlngMsgID; }

    // Writes the text into the item of the current field key; nothing when
    // no item has that key.
    void SetControlText(const QString& sText, long lID);
    // "code", then "name": the first of them that is on the dialog and empty
    // is named in a warning ("…不能为空") and gives false.
    bool IsValidData();
    // "所有": the from picker 1900-01-01, the to picker tomorrow; other texts
    // change nothing.
    void DateComboSelect(const QString& sText, forms::DTPicker* dtpStart, forms::DTPicker* dtpEnd);
    // The period menu of the tool bar (button "Period" 期间, the texts of
    // DateRangeTexts): sets the from and to pickers of the date field last
    // worked on (its period list or a picker had the focus; before any, the
    // first date field) and shows the text in its period list; "所有" clears
    // the range. False when the dialog has no date field or the text is no
    // period.
    bool SetPeriod(const QString& text);

    // Outcome, read by the opener after the dialog closed.
    long mRet = 2;
    QString mstrSqlCont;
    long mlngGridType = 0;
    db::RecordsetPtr mAdoRs;

    cmdbars::Toolbar* tbrTop = nullptr;
    forms::CheckBox* chkSelType = nullptr;
    forms::Frame* frameParent = nullptr;
    // The collection of the search controls (rebuilt at every opening).
    ControlItems* mCtrlItems = nullptr;

    // The tool-bar commands by key: "OK", "Cancel" ("Set", "Design" do nothing).
    void RunCommand(const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void tbrTop_ButtonClick(cmdbars::ToolbarButton* button);
    void chkSelType_Click();
    void mCtrlItems_Click(ControlItem* item);
    void mCtrlItems_GotFocus(ControlItem* item);
    void BuildControls();
    void LayOut();
    QString PosName() const;

    QString strTableGroup;
    long mlngMsgID = 0;
    bool m_ready = false;
    bool m_loadingList = false; // a list being filled raises no clicks of its own
    int m_fuzzy = 0;
    QString m_fieldKey;
    QString m_periodField; // the date field the period menu sets
    QWidget* m_barView = nullptr;
    int m_barHeight = 0;
};

#pragma once
// The account-set list: the rows of DBList in a grid, with the commands to
// open a set (connect, then log in), create, delete, import, rename, mark the
// default and, in network mode, edit the server connection settings.
// ModalResult is 2 once a set is connected and an operator has logged in.
#include "platform/forms/Form.h"
#include <QString>

namespace db { class Connection; }
namespace grid { class GridModel; class GridView; }
namespace cmdbars { class Toolbar; class ToolbarButton; class ButtonMenu; }

class dlgWzdFile : public forms::Form {
    Q_OBJECT
public:
    explicit dlgWzdFile(QWidget* parent = nullptr);
    ~dlgWzdFile() override;

    long ModalResult = 0;  // 2: a set is connected and an operator logged in

    grid::GridModel* grdPage = nullptr;
    cmdbars::Toolbar* tbrTop = nullptr;

    // The management connection the list works on (not owned); null takes gDbMng().
    void SetConnection(db::Connection* c) { m_db = c; }
    db::Connection* Connection() const;

    // The grid definition's display name ("帐套") and grid type.
    QString CaptionText() const { return m_caption; }
    long GridType() const { return m_gridType; }

    // Commands, as the tool bar and the grid's pop-up menu run them.
    void RunCommand(const QString& key);   // tool-bar or drop-down key, compared in lower case
    void PopupCommand(int id);             // 1 rename
    void LoadDbList();
    void ProcOpenFile();
    void ProcRenameFile();
    // Create (2) or delete (4) a set (SetMaint.cpp); the second argument is not read.
    void ProcAddDelFile(long& operation, long unused = 0);
    // List a set that exists already: a set file where it lies, or a
    // database on the server (dlgWzdFileSets.cpp).
    void ProcAddExistFile();
    // Import a set file or a server backup (ImportSet.cpp).
    void ProcImportDB();

    // The grid's default-mark edit and its guard, as the grid raises them.
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_AfterEdit(int row, int col);

    // Inserts a grid row after the current one and fills it.
    void AddListRow(const QString& dbName, const QString& chineseName, const QString& source, const QString& created);
    // Writes the DBList row of a set just made or found, dated now, and shows
    // it in the list; raises when the row cannot be written.
    void ListNewSet(const QString& dbName, const QString& chineseName, const QString& source);

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void tbrTop_ButtonClick(cmdbars::ToolbarButton* button);
    void tbrTop_ButtonMenuClick(cmdbars::ButtonMenu* menu);
    void grdPage_DblClick();
    void grdPage_MouseDown(int button, int shift, double x, double y);
    void ShowPopupMenu(int entry);
    // Makes the default set's row current, or the first row when none is marked.
    void SelectDefaultRow();
    QString CellText(int row, const QString& key) const;
    // Shows the refusal of an entered code, when there is one: true when the code is free.
    static bool CodeAccepted(const QString& refusal);

    db::Connection* m_db = nullptr;
    QString m_caption;
    long m_gridType = 0;
    grid::GridView* m_view = nullptr;
};

#pragma once
// The import wizard "导入记录": reads a workbook sheet, a table of an
// exchange database file or a CSV file into its grid, lets the operator
// match each source column to a field of a target grid type (row 1 of the
// grid, automatic by caption after a read, "无" unmatches) and hands the
// rows to the import of its mode:
//
//   Init, lImpType 0 (or any other than 1, 2)   master records of a table,
//                                               into the group of cmbGroup
//   Init, lImpType 2                            member payments and property
//                                               rows of an owner record
//   Init, lImpType 1 / InitEx                   goods lines of a grid (or the
//                                               caller's bar-code import when
//                                               InitEx names a field)
//   InitTree                                    entries of a type tree
//
// The grid shows the first kPreviewRows rows of the source; the import of
// all rows reads the rest through the reader (rows the operator corrected
// in the grid go as corrected), so a large file never stands whole in the
// grid. "选定行" imports the selected grid rows. The source file is only
// read, never written.
//
// One instance serves every import command (ImportEntry.h finds it by the
// name "dlgImpData"); "取消" hides it, "退出" and the close box unload it.
#include "io/ImportRecords.h"
#include "lookup/Lists.h"
#include "platform/forms/Form.h"
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace cmdbars { class Toolbar; class ToolbarButton; }
namespace grid { class GridModel; class GridView; }
namespace tree { class TreeModel; }
namespace forms { class ComboBox; class TextBox; class CommandButton; class OptionButton; class CheckBox; class Frame; class Label; }
namespace io { class SheetReader; }

class dlgImpData : public forms::Form {
    Q_OBJECT
public:
    // Rows shown in the grid after a read; the import reads past them.
    static constexpr int kPreviewRows = 1000;

    explicit dlgImpData(QWidget* parent = nullptr);
    ~dlgImpData() override;

    int ModalResult = 2;

    void Init(forms::Form* frmP, long lngParentID, long lngGridType, const QString& strTableGroup,
              const QString& strTable, grid::GridModel* Grid, const QString& strCaption, long lImpType);
    QString GetCaption() const { return mstrCaption; }
    void InitEx(forms::Form* frmP, grid::GridModel* Grid, long lngGridType, const QString& strTable, long lObjID,
                const QString& strField);
    void InitTree(forms::Form* frmP, tree::TreeModel* tree, long lngGridType, const QString& strTable);
    void SetByNameImp() { mbByNameImp = true; }
    // Reads a sheet (or table) of the file in txtFile into the grid and
    // matches its columns by caption; false when the source cannot be read
    // (the reason was told).
    bool FillTable(const QString& sTable);

    // The state the import uses (read by tests and by the import run).
    long GridType() const { return mlngGridType; }
    long ImpType() const { return mlImpType; }
    bool IsTree() const { return mbTree; }
    long GroupID() const { return mlngGroupID; }
    QString TableName() const { return mstrTable; }
    QString TableGroup() const { return mstrTableGroup; }
    QString FieldList() const { return mstrFieldList; }
    const CalcParmDict& Fields() const { return mdicField; }
    // Whether the grid holds every row of the source (no row past the preview).
    bool PreviewComplete() const { return mbPreviewComplete; }
    // What the last import of records or rows gave (tests read it).
    const ImpOutcome& LastOutcome() const { return mLastOutcome; }

    // The controls (tests drive them like the operator).
    cmdbars::Toolbar* tbrTop = nullptr;
    forms::Frame* Frame2 = nullptr;
    forms::OptionButton* optDbType[3] = {};
    forms::Label* lblFile = nullptr;
    forms::TextBox* txtFile = nullptr;
    forms::CommandButton* cmdBrow = nullptr;
    forms::CommandButton* cmdBrowEx = nullptr;
    forms::Label* lblSheet = nullptr;
    forms::ComboBox* cmbSheet = nullptr;
    forms::Frame* FrameRange = nullptr;
    forms::OptionButton* optRang[2] = {};
    forms::Frame* FrameP = nullptr;
    forms::CheckBox* chkCheck = nullptr;
    forms::CheckBox* chkCheckName = nullptr;
    forms::CheckBox* chkCodeAuto = nullptr;
    forms::CheckBox* chkDftDate = nullptr;
    forms::CheckBox* chkImpCol = nullptr;
    forms::CheckBox* chkImpRowPos = nullptr;
    forms::CheckBox* chkAutoGroup = nullptr;
    forms::Label* lblGroup = nullptr;
    forms::ComboBox* cmbGroup = nullptr;
    grid::GridModel* grdTbl = nullptr;
    grid::GridView* grdView = nullptr;

    // The key matched for a text of row 0 or 1: the first target field whose
    // caption equals it ("" for "无", an empty text or no caption).
    QString KeyOfText(const QString& text) const;
    // Rebuilds the column keys from row 0.
    void SetColKeyByHead();
    // The import command ("导入").
    void ProcImpData();

    // One source row for the import: the cells of the source columns (grid
    // column c is source column c - 1) and the row's number in the source
    // (1 = the first row below the captions).
    struct SourceRow {
        QVector<QVariant> cells;
        long rowNo = 0;
    };
    // Gives the rows to import one after the other: the chosen grid rows,
    // then (all rows, when the grid shows only the first rows) the rest of
    // the source through its reader. False at the end; *error is set when
    // the source failed part way.
    using RowFeed = std::function<bool(SourceRow*)>;
    RowFeed MakeRowFeed(QString* error);
    // The source column index of each matched column, by its target key.
    QVector<QPair<int, QString>> ColumnMatch() const;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void tbrTop_ButtonClick(cmdbars::ToolbarButton* button);
    void cmdBrow_Click();
    void cmbGroup_Click();
    void cmbSheet_Click();
    void chkAutoGroup_Click();
    void grdTbl_BeforeEdit(int row, int col, bool& cancel);
    void grdTbl_ValidateEdit(int row, int col, bool& cancel);
    void OpenImpFile(long lReload);
    void AutoMatchCols();
    void ProcCancel();
    void SetImportEnabled(bool on);
    void LoadGroupList();
    // The columns of the grid type offered in the match row, after head.
    void LoadFieldList(long gridType, const QString& head);
    // A wizard loaded already takes the group list of a new target; the
    // group box shows when the mode has one.
    void ShowGroupChoice(bool shown);
    int SourceKindIndex() const;
    QString SourcePath() const;

    // Imports by mode; each reports its own outcome.
    void ImportGridLines();
    void ImportRecords();
    void ImportPayments();
    // Fills a grid with every row to import (grid-lines mode over a source
    // longer than the preview), keys as in grdTbl, all data rows selected.
    bool FillFullGrid(grid::GridModel& g);
    bool ColumnKeyed(const QString& key) const;
    // The target, its group and the duplicate checks of a run.
    ImpRequest BaseRequest() const;
    ImpOutcome RunImport(ImpRequest& req, bool payments);
    void TellOutcome(const ImpOutcome& o);
    void ReloadCallerGrid(const QVector<long>& ids, long firstID, bool atRow);

    long mlngGridType = 0;
    QPointer<forms::Form> mfrmParent;
    QPointer<grid::GridModel> mGrid;
    QPointer<tree::TreeModel> mTree;
    QString mstrTableGroup;
    QString mstrTable;
    long mlngParentID = 0;
    long mlngGroupID = 0;
    long mlImpType = 0;
    bool mbTree = false;
    QString mstrField;
    QString mstrTableEx;
    long mlObjID = 0;
    QString mstrCaption;
    CalcParmDict mdicField;
    QString mstrFieldList;
    CalcParmDict mdicGroup;
    bool mbByNameImp = false;

    // The source read into the grid: its file, kind and sheet, and whether
    // the grid holds all of its rows.
    QString mSourcePath;
    int mSourceKind = -1;
    QString mSourceSheet;
    bool mbPreviewComplete = true;
    bool mbLoaded = false;
    ImpOutcome mLastOutcome;
};

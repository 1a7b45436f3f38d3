#pragma once
// The re-coding dialog "重新编码" and the re-coding of the rows of a grid.
//
// The dialog asks the numbering rule (prefix and serial number of a width;
// Code := CodeEx; CodeEx := Code, each of the last two with "_" + ID when
// its "+" box is ticked), the field (Code or BarCode), the range (all rows or
// the selected ones), whether only empty codes are re-coded, the start
// number and whether the table of old and new codes is exported. Every
// choice comes back at the next opening (settings "dlgReCode" + the name).
// OK closes it with mRet 1; Cancel and the frame's close give mRet 2.
//
// ObjectReCode shows it over the grid's rows and hands the choice to the
// engine (records/ReCode.h): one transaction, a refusal or failure told to
// the operator with its reason and nothing written. The grid then shows the
// new values in its "Code", "BarCode" or "CodeEx" cells. With the export the
// grid carries the column "旧编码" (key "OldCode_1_1_1", left of "Code",
// holding each re-coded row's code from before the run) while the caller's
// exporter writes it out; the column goes again afterwards.
#include "records/ReCode.h"
#include "platform/forms/Form.h"
#include <QString>
#include <functional>

namespace db { class Connection; }
namespace grid { class GridModel; }

class dlgReCode : public forms::Form {
    Q_OBJECT
public:
    explicit dlgReCode(QWidget* parent = nullptr);

    // Public fields the run reads after the dialog closed.
    int mRet = 2;            // 1 accepted, 2 cancelled or closed
    int mlngReCodeType = 0;  // rule: 0, 1, 2
    int mlngType = 0;        // 0 Code, 1 BarCode
    int mlngRange = 0;       // 0 all rows, 1 the selected rows
    double mlngStartNo = 0;  // the start number when mlchkStartNo is 1
    int mlchkStartNo = 0;
    int mlngReCodeNull = 0;  // 1: only empty codes

    // The options of the engine as the dialog holds them.
    ReCodeOptions Options() const;
    QString CodeField() const { return mlngType == 0 ? QStringLiteral("Code") : QStringLiteral("BarCode"); }
    bool ExportWanted() const;

    forms::Label* lblTip = nullptr;
    forms::Label* lblTip2 = nullptr;
    forms::Frame* Frame1 = nullptr;
    forms::Frame* Frame2 = nullptr;
    forms::Frame* Frame3 = nullptr;
    forms::OptionButton* optReCodeType[3] = {};
    forms::TextBox* txtPreCode = nullptr;
    forms::TextBox* txtCodeLen = nullptr;
    forms::CheckBox* chkAddTpye[2] = {};
    forms::OptionButton* optType[2] = {};
    forms::OptionButton* optRange[2] = {};
    forms::CheckBox* chkReCodeNull = nullptr;
    forms::CheckBox* chkStartNo = nullptr;
    forms::TextBox* txtStartNo = nullptr;
    forms::CheckBox* chkReCodeGroup = nullptr;
    forms::CheckBox* chkRecodeAutoExport = nullptr;
    forms::CommandButton* cmdOk = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

private:
    void Form_Load();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload(int& cancel);
    void cmdOk_Click();
    void cmdCancel_Click();
    void SaveChoices();
};

// Writes the grid's rows out (the caller's export window); called while the
// grid carries the old-code column.
using ReCodeExporter = std::function<void(grid::GridModel& grid)>;

// Re-codes the rows of the grid (keys "ID", "Code", "BarCode", "CodeEx"; row
// 0 the header) in table on the connection: the dialog, then the engine over
// the rows' IDs in the order the grid lists them. uses: where the table's
// codes are named (records/ReCode.h). True when codes were written.
bool ObjectReCode(grid::GridModel& grid, const QString& table, db::Connection& c, const QList<CodeUse>& uses = {},
                  const ReCodeExporter& exporter = {});

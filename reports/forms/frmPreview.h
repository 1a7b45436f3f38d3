#pragma once
// The print preview: the one window every printout of the program passes
// through. A caller hands it a template file, the connection text, a main and
// a sub record set, the print parameters, a title and a grid, and shows it;
// the window opens the template, puts the data in, writes the parameters into
// the cells that name them and then, as the caller asked, shows the filled
// sheet, prints it at once and closes, exports it to an Excel file, or shows
// the bare template for design.
//
// Calling order (one shared instance, frmPreview::instance()):
//
//     frmPreview* p = frmPreview::instance();
//     p->Init(0, path, dbSource, header, lines);   // clears every earlier choice
//     p->SetDirectToPrint(1);                     // or SetExportExcel(1, file)
//     p->SetParms(parms, title, grid);
//     p->Show(forms::vbModal, ui::MainShell().OwnerWindow());
//     if (p->PrintSent()) ...                     // mark the bill printed
//
// Init starts every print clean: besides the template, the record sets and
// the flags it drops the parameters, the title, the grid, the export file and
// the picture of the print before, and it closes the window when it is still
// open, so that the next Show opens the new print. Nothing is opened before
// Show: the window's load opens the template.
//
// Outcome, read after the window closed (or after PrintFinished for a
// modeless window): PrintSent() is true only when a print job was really
// handed to a printer or written to a file; BuildResult() tells whether the
// data went into the sheet, with the reason when it did not (the operator
// was told as well).
//
// Templates: ".tab" sheet files are opened as they are; an ".xls" workbook is
// imported and is never written over: a save of an imported template writes
// a ".tab" beside it.
#include "core/Result.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include "platform/report/ReportControl.h"
#include "reports/RptParms.h"
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

namespace grid { class GridModel; }
namespace panes { class TabModel; class TabControl; }
namespace forms { class ComboBox; class CheckBox; }
namespace cmdbars { class Toolbar; class ToolbarButton; class ButtonMenu; }
class QComboBox;

namespace report { class SheetPreview; class SheetDesigner; class SheetPreviewWindow; }

class frmPreview : public forms::Form {
    Q_OBJECT
public:
    // The one shared instance, made at its first use.
    static frmPreview* instance();

    explicit frmPreview(QWidget* parent = nullptr);
    ~frmPreview() override;

    // ---- what the caller sets before Show
    // Preview type 0 preview (also direct print and export), 1 design.
    void Init(long lPriViewType, const QString& sFileName, const QString& sDBSource, db::RecordsetPtr rs,
              db::RecordsetPtr rsSub);
    // Not 0: print at once and close, without showing the preview.
    void SetDirectToPrint(long lDirectToPrint);
    // 1: export the filled sheet to the file (".xls" is written as ".xlsx").
    void SetExportExcel(long lngExportExcel, const QString& strExcelFile);
    // The preview shows this picture instead of bound data. Width and height
    // are not used.
    void SetPrintPicture(const QImage& picChart, long lWidth = 0, long lHeight = 0);
    // One parameter under the lower-cased key, replacing an earlier one.
    void AddParm(const QString& sKey, const QString& sValue);
    // The parameters (a copy; keys used as they are), the title of a report
    // built from a grid (it becomes "rpttitle") and that grid (not owned;
    // may be null).
    void SetParms(const RptParms& dicParms, const QString& strTitle = {}, grid::GridModel* Grid = nullptr);
    void SetFileName(const QString& sFileName);
    // The connection text, handed to the report control at once.
    void SetDatabaseSource(const QString& sDBSource);
    // The record sets of the previews from now on: one record set alone
    // (SetRecordset), or a main and a sub record set; the template's main/sub
    // flag chooses how they bind. A preview on screen is built again.
    void SetRecordset(db::RecordsetPtr rs);
    void SetMainSubRecordSet(db::RecordsetPtr rsMain, db::RecordsetPtr rsSub);
    // A direct print (SetDirectToPrint) goes into this PDF file instead of a
    // printer; empty: the printer. Init clears it.
    void SetPrintFile(const QString& pdfFile);
    QString PrintFile() const { return m_printFile; }

    // ---- the window's own work (public as the callers and tests use it)
    // Opens a template in mode lOpentype (0 preview, 1 design, -1 the current
    // tab, written back into lOpentype), then previews, prints or exports.
    bool OpenRptFile(const QString& sFileName, long& lOpentype, bool bReOpenFile = false);
    // Builds the preview (0) or shows the template for design (1). With
    // PreviewMode the filled pages open in a print-preview window of their
    // own ("Velbo打印预览"), whose prints count as this window's.
    void PrintPreviewEx(bool PreviewMode, long lOpentype, bool IsAfterPrintPreview = false);
    // "单价\r单价" gives "单价" (reports/RptTemplate.h).
    QString MergeText(const QString& sText) const;

    // ---- state, read by callers and tests
    long PreviewType() const { return m_previewType; }
    QString FileName() const { return m_fileName; }
    QString DBSource() const { return m_dbSource; }
    const RptParms& Parms() const { return m_parms; }
    QString Title() const { return m_title; }
    long DirectToPrint() const { return m_directToPrint; }
    long ExportExcel() const { return m_exportExcel; }
    QString ExportFile() const { return m_exportFile; }
    bool PictureMode() const { return m_pictureMode; }
    bool Loaded() const { return m_loaded == 1; }
    bool TemplateChanged() const { return m_changed; }
    // The tab shown: 0 preview, 1 design.
    int CurrentTab() const;
    // Whether a print of this window was sent since Init.
    bool PrintSent() const { return m_printSent; }
    // Whether the last export wrote its file.
    bool Exported() const { return m_exported; }
    // Whether the data went into the sheet at the last preview.
    const Result& BuildResult() const { return m_build; }
    // The pages of the filled sheet at the last preview (0 before).
    int PageCount() const;

    // The report control: its sheet is the template as the design tab shows it.
    report::ReportControl& ExcelRpt() { return m_rpt; }
    // The filled pages of the last preview (what a print or export sends).
    const report::Printout& Pages() const { return m_fill.Pages(); }

    // The operator's actions, headless.
    // "打印" of the preview tab: the print set-up dialog, then the print.
    bool PrintShown();
    // "导出" of the preview tab: the filled pages to a spreadsheet file
    // (".xlsx"; asked for when none is given); then the question whether to
    // open it. True when the file was written.
    bool ExportShown(const QString& file = {});
    // "PDF" of the preview tab: the filled pages into a PDF file (asked for
    // when none is given); counts as a print sent. True when it was written.
    bool PrintToPdf(const QString& file = {});
    void ClickTab(int tab);
    void ClickMainSub();
    void ChooseFontName(const QString& name);
    void ChooseFontSize(int listIndex, const QString& typedText = {});
    // The designer's current cell moved or its format changed.
    void CurrentCellChanged();
    report::SheetDesigner* Designer() const { return m_designView; }
    report::SheetPreview* Preview() const { return m_previewView; }
    report::SheetPreviewWindow* PrintPreviewWindow() const;

    forms::ComboBox* cmbFontName = nullptr;
    forms::ComboBox* cmbFontSize = nullptr;
    forms::CheckBox* chkMainSub = nullptr;
    panes::TabModel* tabRpt = nullptr;

    // ---- design tab: its tool bars and the template editing commands (frmPreviewDesign.cpp)
public:
    // tbToolBar: file, print and format commands, the border drop-downs
    // "DrawLine" and "ClearCellBorder"; tbRptEx: cells, rows, colours, sums,
    // fixed header rows; tbToolBarEx: the drop-downs "常规操作" and "函数公式"
    // (key "Func"). Buttons and entries are told apart by their key.
    cmdbars::Toolbar* tbToolBar = nullptr;
    cmdbars::Toolbar* tbRptEx = nullptr;
    cmdbars::Toolbar* tbToolBarEx = nullptr;
    // The line styles of the border calls by position (0 细线 … 6 点点划线);
    // none chosen = -1.
    QComboBox* cmbLineStyle = nullptr;
    void tbToolBar_ButtonClick(cmdbars::ToolbarButton* Button);
    void tbToolBar_ButtonMenuClick(cmdbars::ButtonMenu* ButtonMenu);
    void tbRptEx_ButtonClick(cmdbars::ToolbarButton* Button);
    void tbRptEx_ButtonMenuClick(cmdbars::ButtonMenu* ButtonMenu);
    void tbToolBarEx_ButtonMenuClick(cmdbars::ButtonMenu* ButtonMenu);
    // The operator's clicks, headless: a button, or an entry of a drop-down
    // button's menu, of one of the three bars by key.
    bool ClickDesignButton(cmdbars::Toolbar* bar, const QString& key);
    bool ClickDesignMenu(cmdbars::Toolbar* bar, const QString& buttonKey, const QString& menuKey);
    // Whether the window stands above the others (the design commands take
    // it out of that band while they run).
    bool IsTopmost() const;

private:
    void SetUpDesignBars();                 // once, from the constructor
    void FollowDesignCell();                // the buttons show the current cell's format
    void SetTopmost(bool on);
    void DesignSaveAs(bool tellDone);       // the save-as of the sheet; the path stays
    void DesignOpen();
    void DesignDataWizard();
    // The page rows' input boxes: an empty answer changes nothing; another
    // is converted (a text that is no number raises, changing nothing).
    void DesignPageRows(const QString& key);
    void DesignMinRows();
    void DesignNotBuilt(const QString& caption);

signals:
    // A print or export of this window ended: sent = a job reached a printer
    // or a file.
    void PrintFinished(bool sent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void tabRpt_Switch(int oldTab, int newTab, bool& cancel);
    void chkMainSub_Click();
    void cmbFontName_Click();
    void cmbFontSize_Click();
    void AdjustRptChange(long lType);
    void SetPreviewTitle();
    bool BuildRptData();
    bool BindRptRecordsets();
    // Records why a sheet build failed (m_build, the error log); false.
    bool BuildFailed(const std::exception& e);
    bool BuildRptDataFromGrid(grid::GridModel* Grid);
    void PrintPicture(bool PreviewMode, long lOpentype);
    // The filled pages to the program's printer (through the print set-up
    // dialog when asked), or to a PDF file the operator names when there is
    // no printer; true when the job was sent.
    bool PrintNow(bool withDialog = false);
    // The filled pages to the export file; true when the window closes.
    bool ExportNow();
    // The PDF file the operator names for the pages ("" when cancelled).
    QString AskPdfFile();
    // Where a save of the template goes: the template path, or for an
    // imported workbook the ".tab" beside it.
    QString SavePath() const;
    // The print job's name: the title, else the template's file name.
    QString DocumentName() const;
    bool SaveTemplate();
    void ShowPages();
    void Layout();
    void Reset();

    long m_previewType = 0;
    QString m_fileName;
    QString m_dbSource;
    db::RecordsetPtr m_rs;
    db::RecordsetPtr m_rsSub;
    bool m_changed = false;
    RptParms m_parms;
    QString m_title;
    QPointer<grid::GridModel> m_grid;
    QImage m_picture;
    bool m_pictureMode = false;
    long m_directToPrint = 0;
    long m_exportExcel = 0;
    QString m_exportFile;
    QString m_printFile;
    int m_loaded = 0;
    bool m_printSent = false;
    bool m_exported = false;
    bool m_closeAfterLoad = false;
    bool m_following = false; // the font boxes are being set to the current cell
    bool m_adjusting = false; // the tab is being set by the look, not by the operator
    Result m_build;

    report::ReportControl m_rpt;  // the template
    report::ReportControl m_fill; // a copy of it with the data, filled
    QString m_snapshot;
    panes::TabControl* m_tabView = nullptr;
    report::SheetPreview* m_previewView = nullptr;
    report::SheetDesigner* m_designView = nullptr;
    QPointer<report::SheetPreviewWindow> m_printPreview;
};

// Installs the program's printer behind the report control's direct print
// (report::SetDirectPrinter: the program's default printer, no dialog), so
// that a bill printed without the preview (reports/BillPrint.h PrintOrder)
// reaches it. Done by the preview's first use; callers that print before
// may call it themselves. Calling it again changes nothing.
void InstallDirectPrinter();

// A batch print of saved bills through the one preview: the lines of the
// bills (reports/BillPrint.h OpenBillBatch) bound alone to a grouped template
// (one group per bill number, each bill on pages of its own), all in one
// print job. kind 1 opens the template in the design tab without data.
struct BillBatchJob {
    QString templatePath;      // the template of the bill type
    QStringList codes;         // the bills' numbers
    long kind = 0;             // 0 print (preview, or direct), 1 design the template
    bool direct = false;       // print at once without showing the preview
    QString pdfFile;           // with direct: into this PDF file instead of the printer
    RptParms parms;            // further parameters beside the company values and "billman"
    QWidget* owner = nullptr;  // the window's owner; null: the main window
    bool modal = false;        // modal (waits until the window closes) or modeless
};
// Refuses, with the message shown: a missing template ("报表文件[…]不存在，
// 请在样式设计中选择相应的报表文件！"; design still opens), a main/sub
// template, no bill, lines that cannot be read. Ok when the preview was
// shown (or the direct print ran: frmPreview::instance()->PrintSent()).
Result PrintBillBatch(const BillBatchJob& job);


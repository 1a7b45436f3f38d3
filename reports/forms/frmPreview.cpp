/*
 * Runs the print window: it opens a template, fills a copy of it, and shows, prints, exports or
 * edits the result. A caller takes the shared instance, calls Init, then the setters, then Show,
 * whose load event opens the file and builds the pages. m_rpt holds the template, m_fill the
 * filled copy that printing and exporting read, and m_snapshot the template as opened or last
 * saved on leaving the design tab. m_build keeps the outcome of the last build, and a direct print
 * or an export at load runs only when it succeeded.
 */
#include "reports/forms/frmPreview.h"
#include "core/ErrorLog.h"
#include "core/Printers.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/ui/PrinterSystem.h"
#include "core/ui/WinPos.h"
#include "platform/forms/Intrinsics.h"
#include "platform/forms/WaitCursor.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/panes/TabControl.h"
#include "platform/report/ExcelFiles.h"
#include "platform/report/Formula.h"
#include "platform/report/PrintJob.h"
#include "platform/report/SheetDesigner.h"
#include "platform/report/SheetPreview.h"
#include "platform/runtime/Error.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "reports/BillPrint.h"
#include "reports/RptSheet.h"
#include "reports/forms/GridSheet.h"
#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QResizeEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A QPointer turns null when the window is destroyed, so instance() then makes a new one instead
// of handing out a dead pointer.
QPointer<frmPreview> shared;

const char16_t kAskSave[] = u"报表已经修改,是否保存更改?";

void DoEvents()
{
    // Lets repaints and timers through while clicks and keys wait, so the operator cannot start a
    // second action in the middle of a load.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Heights of the design band and the tab strip, in twips.
constexpr int kBandTwips = 420;

} // namespace

void InstallDirectPrinter()
{
    // instance() calls this each time; the flag keeps the handler from being installed again.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    report::SetDirectPrinter([](const report::Printout& pages, const QString& name) {
        report::PrintJob job;
        job.printerName = ProgramDefaultPrinter();
        job.documentName = name;
        const report::PrintResult r = report::PrintReport(pages, job);
        // A job that was not sent counts as a failure, one the operator cancelled included.
        return r.sent ? report::Outcome::Ok() : report::Outcome::Fail(r.reason);
    });
}

frmPreview* frmPreview::instance()
{
    InstallDirectPrinter();
    if (!shared)
        shared = new frmPreview();
    return shared;
}

frmPreview::frmPreview(QWidget* parent) : forms::Form(QStringLiteral("frmPreview"), parent)
{
    SetCaption(QStringLiteral("报表预览"));
    Move(0, 0, 13500, 10500);

    cmbFontName = Create<forms::ComboBox>(QStringLiteral("cmbFontName"));
    cmbFontName->Move(60, 45, 2400);
    cmbFontName->SetToolTipText(QStringLiteral("字体"));
    cmbFontSize = Create<forms::ComboBox>(QStringLiteral("cmbFontSize"));
    cmbFontSize->Move(2520, 45, 1050);
    cmbFontSize->SetToolTipText(QStringLiteral("字号"));
    chkMainSub = Create<forms::CheckBox>(QStringLiteral("chkMainSub"));
    chkMainSub->SetCaption(QStringLiteral("是否为主从"));
    chkMainSub->Move(3720, 60, 1500, 300);

    tabRpt = new panes::TabModel(this);
    tabRpt->AddTab(QStringLiteral("&1.预览"));
    tabRpt->AddTab(QStringLiteral("&2.设计"));
    tabRpt->SetCurrTab(0);
    m_tabView = new panes::TabControl(tabRpt);
    // Preview tab: the filled pages under a print command.
    auto* page = new QWidget();
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto* bar = new QToolBar(page);
    bar->setObjectName(QStringLiteral("tbPreview"));
    const auto addButton = [&](const QString& name, const QString& caption, auto&& slot) {
        QAction* a = bar->addAction(caption, this, slot);
        a->setObjectName(name);
        // The action and its tool button carry the same object name, so either can be found by it.
        if (QWidget* w = bar->widgetForAction(a))
            w->setObjectName(name);
    };
    addButton(QStringLiteral("Print"), QStringLiteral("打印"), [this] { PrintShown(); });
    addButton(QStringLiteral("PrintPdf"), QStringLiteral("PDF"), [this] { PrintToPdf(); });
    addButton(QStringLiteral("Export"), QStringLiteral("导出"), [this] { ExportShown(); });
    addButton(QStringLiteral("Close"), QStringLiteral("关闭"), [this] { Unload(); });
    box->addWidget(bar);
    m_previewView = new report::SheetPreview(page);
    box->addWidget(m_previewView, 1);
    m_tabView->SetPage(0, page);
    // Design tab: the template itself.
    m_designView = new report::SheetDesigner();
    // The designer works on the sheet of m_rpt, the template itself, and not on the filled copy in
    // m_fill; what is edited here is what SaveTemplate writes.
    m_designView->SetSheet(&m_rpt.sheet());
    connect(m_designView, &report::SheetDesigner::CurrentCellChanged, this, [this](int, int) { CurrentCellChanged(); });
    // Changes on the sheet while the preview tab is in front, such as those of loading, do not
    // count as the operator's edits.
    connect(m_designView, &report::SheetDesigner::SheetChanged, this, [this] {
        if (tabRpt->CurrTab() == 1)
            m_changed = true;
    });
    m_tabView->SetPage(1, m_designView);
    SetUpDesignBars();
    Host(QStringLiteral("TabStrip"), QStringLiteral("tabRpt"), m_tabView, tabRpt);

    connect(this, &forms::Form::LoadEvent, this, &frmPreview::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &frmPreview::Form_Unload);
    connect(tabRpt, &panes::TabModel::Switch, this, &frmPreview::tabRpt_Switch);
    connect(chkMainSub, &forms::Control::Click, this, &frmPreview::chkMainSub_Click);
    connect(cmbFontName, &forms::Control::Click, this, &frmPreview::cmbFontName_Click);
    connect(cmbFontSize, &forms::Control::Click, this, &frmPreview::cmbFontSize_Click);
    AdjustRptChange(0);
    // AdjustRptChange has just set the caption of the preview tab, so the window's own caption is
    // put back.
    SetCaption(QStringLiteral("报表预览"));
    Layout();
}

frmPreview::~frmPreview() = default;

// ---- the caller's settings

void frmPreview::Reset()
{
    m_parms.Clear();
    m_title.clear();
    m_grid = nullptr;
    m_picture = QImage();
    m_exportFile.clear();
    m_printFile.clear();
    // A fresh control drops the pages and record sets of the print before, so they cannot be
    // printed or exported under the new settings.
    m_fill = report::ReportControl();
    m_printSent = false;
    m_exported = false;
    m_closeAfterLoad = false;
    m_build = Result::Ok();
}

// Has to come before the other setters: it clears the parameters, title, grid, picture and files,
// and sets the direct print and export flags to 0. A setter called earlier would lose its value.
void frmPreview::Init(long lPriViewType, const QString& sFileName, const QString& sDBSource, db::RecordsetPtr rs,
                      db::RecordsetPtr rsSub)
{
    // A print still on screen gives way to the new one, which opens at Show.
    if (IsLoaded())
        Unload();
    Reset();
    m_previewType = lPriViewType;
    m_fileName = sFileName;
    m_dbSource = sDBSource;
    m_rs = std::move(rs);
    m_rsSub = std::move(rsSub);
    m_changed = false;
    m_pictureMode = false;
    m_directToPrint = 0;
    m_exportExcel = 0;
    m_loaded = 0;
}

void frmPreview::SetDirectToPrint(long lDirectToPrint)
{
    m_directToPrint = lDirectToPrint;
}

void frmPreview::SetExportExcel(long lngExportExcel, const QString& strExcelFile)
{
    m_exportExcel = lngExportExcel;
    m_exportFile = strExcelFile;
}

void frmPreview::SetPrintPicture(const QImage& picChart, long, long)
{
    m_picture = picChart;
    // Makes the preview show the picture instead of bound data until the next Init; the two
    // numbers are not used.
    m_pictureMode = true;
}

void frmPreview::AddParm(const QString& sKey, const QString& sValue)
{
    m_parms.Add(sKey, sValue);
}

void frmPreview::SetParms(const RptParms& dicParms, const QString& strTitle, grid::GridModel* Grid)
{
    // Replaces whatever AddParm collected before. The grid is read at each build, at load and
    // again on every return to the preview tab, so it must stay alive as long as the window is in
    // use.
    m_parms = dicParms;
    m_title = strTitle;
    m_grid = Grid;
}

void frmPreview::SetFileName(const QString& sFileName)
{
    m_fileName = sFileName;
}

void frmPreview::SetDatabaseSource(const QString& sDBSource)
{
    m_dbSource = sDBSource;
    m_rpt.SetDatabaseSource(sDBSource);
}

void frmPreview::SetRecordset(db::RecordsetPtr rs)
{
    // A single record set goes in as the lines, since a template without main and sub is bound to
    // m_rsSub.
    SetMainSubRecordSet(nullptr, std::move(rs));
}

void frmPreview::SetMainSubRecordSet(db::RecordsetPtr rsMain, db::RecordsetPtr rsSub)
{
    m_rs = std::move(rsMain);
    m_rsSub = std::move(rsSub);
    // Rebuilds only when the loaded window shows the preview. Before loading, or on the design
    // tab, the sets are just kept for the next build.
    if (m_loaded == 1 && tabRpt->CurrTab() == 0 && !m_fileName.isEmpty())
        PrintPreviewEx(false, 0, false);
}

void frmPreview::SetPrintFile(const QString& pdfFile)
{
    m_printFile = pdfFile;
}

QString frmPreview::MergeText(const QString& sText) const
{
    // The leading :: names the free function; without it the method would call itself.
    return ::MergeText(sText);
}

int frmPreview::CurrentTab() const
{
    return tabRpt->CurrTab();
}

int frmPreview::PageCount() const
{
    return m_fill.PageCount();
}

// ---- loading and closing

void frmPreview::Form_Load()
{
    // Cleared at each load as well as in Init, so a window shown again without Init does not
    // report the earlier print as its own.
    m_printSent = false;
    m_exported = false;
    m_closeAfterLoad = false;
    m_build = Result::Ok();
    // A position that cannot be read must not stop the print, so the error is dropped; the menu
    // and the font lists below are treated the same way.
    try {
        LoadFormPos(this);
    } catch (const std::exception&) {
    }
    try {
        struct Entry { const char16_t* caption; const char* command; int kind; };
        static const Entry entries[] = {
            {u"", "", 3},
            {u"设置取数向导", "ExcelRpt.OnStatWizard", 1},
            {u"1", "1", 3},
            {u"设置单元字体", "ExcelRpt.OnChooseFont", 1},
            {u"设置单元时间格式", "ExcelRpt.OnSetCellExcelFormat", 1},
            {u"设置单元数字显示格式", "ExcelRpt.OnSetCellShowStyle", 1},
            {u"", "", 3},
            {u"设置用户自定义数值", "ExcelRpt.OnSetCellUserValue", 1},
            {u"设置用户自定义字符串", "ExcelRpt.OnSetCellUserStringValue", 1},
            {u"设置文字自动换行", "ExcelRpt.AutoWrap = Not ExcelRpt.AutoWrap", 2},
        };
        // The load event can come more than once for the shared window, so the old entries go
        // first or the menu would grow each time. The font lists are cleared for the same reason.
        m_designView->ClearContextMenu();
        for (const Entry& e : entries)
            m_designView->AddContextMenuItem(QString::fromUtf16(e.caption), QString::fromUtf8(e.command), e.kind,
                                             e.kind == 2 && m_designView->WordWrap());
    } catch (const std::exception&) {
    }
    try {
        cmbFontName->Clear();
        LoadCmbFontNames(cmbFontName);
        cmbFontSize->Clear();
        LoadCmbFontSize(cmbFontSize);
    } catch (const std::exception&) {
    }
    // OpenRptFile takes the type by reference and may replace -1 with the current tab; the copy
    // keeps m_previewType as Init set it.
    long type = m_previewType;
    OpenRptFile(m_fileName, type, false);
    // Set only after the file is open. While it is 0, a click event of the main/sub box shows no
    // warning and new record sets start no second build.
    m_loaded = 1;
    // A print sent at once, or an export the operator opened, closes the
    // window before it is shown.
    if (m_closeAfterLoad)
        Unload();
}

void frmPreview::Form_Unload(int&)
{
    // The pages' own print-preview window goes with the print.
    if (m_printPreview)
        m_printPreview->hide();
    try {
        SaveFormPos(this);
    } catch (const std::exception&) {
    }
    m_changed = false;
    m_loaded = 0;
}

// ---- opening a template

QString frmPreview::SavePath() const
{
    return report::TemplateSavePath(m_fileName);
}

QString frmPreview::DocumentName() const
{
    // completeBaseName cuts the last extension only, so "a.b.tab" gives "a.b". The name also
    // serves as the proposed file name for PDF and Excel.
    return m_title.isEmpty() ? QFileInfo(m_fileName).completeBaseName() : m_title;
}

bool frmPreview::SaveTemplate()
{
    const QString path = SavePath();
    // m_fileName changes only after the save succeeded, so a failed one leaves the window on the
    // file it had.
    const report::Outcome o = m_rpt.SaveFile(path);
    if (!o) {
        ui::MsgBox(QStringLiteral("保存报表文件[") + path + QStringLiteral("]失败：") + o.reason, ui::vbExclamation);
        return false;
    }
    // An imported workbook stays as it was; the template is the .tab from now on.
    m_fileName = path;
    return true;
}

// Returns whether the template could be read, not whether its pages were built; a failed build is
// told by m_build. The tab is switched first, so it changes even when the file turns out not to
// exist.
bool frmPreview::OpenRptFile(const QString& sFileName, long& lOpentype, bool)
{
    forms::WaitCursor wait;
    DoEvents();
    bool opened = false;
    try {
        if (lOpentype == -1)
            lOpentype = tabRpt->CurrTab();
        AdjustRptChange(lOpentype);
        if (!m_fileName.isEmpty() && m_rpt.IsModified() && m_changed && lOpentype == 1
            && ui::MsgBox(QString::fromUtf16(kAskSave), ui::vbYesNo | ui::vbQuestion) == ui::vbYes) {
            if (SaveTemplate())
                m_changed = false;
        }
        // A picture print stops here too when it has no file, since the pages are built further
        // down, on the opened template.
        if (sFileName.isEmpty())
            return false;
        if (!QFileInfo::exists(sFileName)) {
            ui::MsgBox(QStringLiteral("报表文件") + sFileName + QStringLiteral("不存在!") + QLatin1Char('\r')
                           + QStringLiteral("请拷贝相应的文件拷贝到报表格式目录下"),
                       ui::vbInformation);
            return false;
        }
        // The extension is compared in capitals, so "a.Tab" opens as a template. Any other kind of
        // file is turned down without a message.
        const QString ext = QFileInfo(sFileName).suffix().toUpper();
        report::Outcome o;
        if (ext == QLatin1String("TAB"))
            o = m_rpt.OpenFile(sFileName);
        else if (ext == QLatin1String("XLS"))
            o = report::ImportXls(sFileName, m_rpt.sheet());
        else
            return false;
        // Raised errors end in the rt::Error handler below, which logs them and shows their text.
        if (!o)
            rt::Raise(10002, QStringLiteral("打开报表文件出错!") + o.reason);
        m_fileName = sFileName;
        m_designView->Reload();
        const double flag = m_rpt.sheet().CellUserValue(1, 1);
        // The flag becomes the value of the check box, so it must be exactly 0, 1 or 2. Tested
        // before the conversion to int, which would turn 1.5 into 1.
        if (flag != 0 && flag != 1 && flag != 2)
            rt::Raise(rt::errInvalidPropertyValue, QStringLiteral("主从标志无效：") + QString::number(flag));
        if (chkMainSub->Value() != int(flag))
            chkMainSub->SetValue(int(flag));
        m_rpt.SetDatabaseSource(m_dbSource);
        DoEvents();
        // A .tab file without the mark gets it at its first opening and is written back at once.
        // If the folder cannot be written, that is only logged and the print goes on.
        if (!m_rpt.TemplateMark() && ext == QLatin1String("TAB")) {
            m_rpt.SetTemplateMark(true);
            if (const report::Outcome s = m_rpt.SaveFile(m_fileName); !s)
                WriteErrorLog(tabRpt, QStringLiteral("OpenRptFile"), QString::number(tabRpt->CurrTab()), s.reason);
        }
        // The mark and the check box may have touched the sheet, so it is declared unmodified
        // before the snapshot is taken; otherwise leaving the design tab could ask about changes
        // the operator never made.
        m_rpt.sheet().SetModified(false);
        m_snapshot = m_rpt.Snapshot();
        opened = true;
        PrintPreviewEx(false, lOpentype, false);
        // An export goes before a direct print. The window closes by itself only if ExportNow
        // returns true, which needs the operator to open the written file; otherwise the pages
        // stay on screen.
        if (m_exportExcel == 1) {
            if (m_build && ExportNow())
                m_closeAfterLoad = true;
        } else if (lOpentype == 0 && m_directToPrint != 0 && m_build) {
            // The result is not looked at: the window closes after a job given up as well, and the
            // caller learns from PrintSent() whether one went out.
            PrintNow();
            m_closeAfterLoad = true;
        }
    } catch (const rt::Error& e) {
        rt::Err().Set(e);
        const QString text = e.description();
        WriteErrorLog(tabRpt, QStringLiteral("OpenRptFile"), QString::number(tabRpt->CurrTab()));
        ui::MsgBox(text, ui::vbExclamation);
    } catch (const std::exception& e) {
        // Other exceptions are logged without a message to the operator.
        WriteErrorLog(tabRpt, QStringLiteral("OpenRptFile"), QString::number(tabRpt->CurrTab()),
                      QString::fromUtf8(e.what()));
    }
    return opened;
}

// ---- preview and design

void frmPreview::PrintPreviewEx(bool PreviewMode, long lOpentype, bool)
{
    try {
        // The design tab starts from the snapshot, and the designer is reloaded after the restore
        // so that it shows the sheet put back.
        if (lOpentype == 1) {
            if (!m_snapshot.isEmpty())
                m_rpt.Restore(m_snapshot);
            m_designView->Reload();
            m_designView->SetEditable(true);
        } else if (lOpentype == 0 && m_pictureMode) {
            PrintPicture(PreviewMode, lOpentype);
        } else if (lOpentype == 0) {
            m_build = Result::Ok();
            // Nothing of the fill before stays: a build that fails leaves no pages.
            m_fill = report::ReportControl();
            // Filling works on a copy, because a grid build changes columns and inserts rows; done
            // on m_rpt, that would end up in the designer and in the saved template.
            m_fill.sheet() = m_rpt.sheet();
            m_fill.SetDatabaseSource(m_dbSource);
            if (BuildRptData()) {
                // Comes after the build, which may have put the title into m_parms as "rpttitle",
                // and before Fill, which lays out the pages from the finished cells.
                CalcRptUserValue(m_fill.sheet(), 1, m_parms);
                forms::WaitCursor wait;
                ui::ProgressScope progress(QStringLiteral("正在加载报表数据，请稍侯！"));
                progress.SetValue(30);
                DoEvents();
                const report::Outcome filled = m_fill.Fill();
                progress.SetValue(50);
                DoEvents();
                // Ends the first progress display before the second one starts; its scope would
                // otherwise last to the end of the block.
                progress.Off();
                ui::ProgressScope format(QStringLiteral("正在设置报表格式，请稍候！"));
                if (!filled) {
                    m_build = Result::Fail(filled.reason);
                    WriteErrorLog(this, QStringLiteral("PrintPreviewEx"), {}, filled.reason);
                }
                ShowPages();
                if (PreviewMode && m_build)
                    SetPreviewTitle();
                format.SetValue(100);
            }
            // Covers both a build that returned false, which skipped the block above, and a Fill
            // that failed inside it.
            if (!m_build) {
                ShowPages();
                // Questions stand over this window while it is on screen.
                ui::DialogOwnerScope owner(isVisible() ? this : nullptr);
                ui::MsgBox(QStringLiteral("报表数据生成失败，报表没有完整生成：") + m_build.reason, ui::vbExclamation);
            }
        }
    } catch (const std::exception& e) {
        if (auto* re = dynamic_cast<const rt::Error*>(&e))
            rt::Err().Set(*re);
        WriteErrorLog(this, QStringLiteral("PrintPreviewEx"), {}, QString::fromUtf8(e.what()));
    }
    // Stands after the handlers, so the shell's progress display goes away after an exception too.
    ui::MainShell().ProgressOff();
}

void frmPreview::ShowPages()
{
    // A failed build empties the view, so the pages of an earlier build do not stay there looking
    // like the new ones.
    if (m_build)
        m_previewView->SetPrintout(m_fill.Pages());
    else
        m_previewView->Clear();
}

// False means that m_build holds the failure. The data kind is read from the filled copy, and the
// two kinds without record sets drop any binding so that Fill repeats no rows for one.
bool frmPreview::BuildRptData()
{
    try {
        switch (RptSheetDataKind(m_fill.sheet())) {
        case RptDataKind::None:
            m_fill.ClearBinding();
            return true;
        case RptDataKind::FromGrid:
            m_fill.ClearBinding();
            if (!m_grid || m_grid->Rows() < 1)
                return true; // nothing to build: the template as it stands
            return BuildRptDataFromGrid(m_grid);
        case RptDataKind::Records:
            return BindRptRecordsets();
        }
    } catch (const std::exception& e) {
        return BuildFailed(e);
    }
    return true;
}

bool frmPreview::BuildFailed(const std::exception& e)
{
    if (auto* re = dynamic_cast<const rt::Error*>(&e))
        rt::Err().Set(*re);
    // Returns false in every case, so a handler can hand the result straight on as its own.
    m_build = Result::Fail(QString::fromUtf8(e.what()));
    WriteErrorLog(this, QStringLiteral("BuildRptData"), {}, m_build.reason);
    return false;
}

bool frmPreview::BindRptRecordsets()
{
    // The template decides and not the caller: without the main/sub flag a main record set that
    // was handed over is left unused.
    if (RptIsMainSub(m_fill.sheet()))
        m_fill.SetMainSubRecordset(m_rs, m_rsSub); // without a main record set the lines alone
    else
        m_fill.SetRecordset(m_rsSub);
    return true;
}

bool frmPreview::BuildRptDataFromGrid(grid::GridModel* Grid)
{
    if (!Grid)
        return false;
    ui::ProgressScope progress(QStringLiteral("开始从网格导入数据"));
    try {
        const Result r = BuildSheetFromGrid(*Grid, m_fill.sheet(), [&](int percent) { progress.SetValue(percent); });
        if (!r) {
            m_build = r;
            WriteErrorLog(this, QStringLiteral("BuildRptData"), {}, r.reason);
            return false;
        }
        // Only done once the sheet is built; CalcRptUserValue reads the parameters afterwards.
        if (!m_title.isEmpty())
            m_parms.Set(QStringLiteral("rpttitle"), m_title);
    } catch (const std::exception& e) {
        return BuildFailed(e);
    }
    return true;
}

void frmPreview::PrintPicture(bool, long lOpentype)
{
    if (lOpentype != 0)
        return;
    report::Sheet& s = m_fill.sheet();
    // The template lends its settings to the picture's page. Cell (1, 1) is emptied and the sheet
    // is set to 25 rows and 2 columns, with the picture in cell (2, 2).
    s = m_rpt.sheet();
    s.SetCellText(1, 1, QString());
    s.SetRows(25);
    s.SetCols(2);
    // The picture is encoded to PNG in memory, as the sheet takes the bytes of an image file.
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    m_picture.save(&buf, "PNG");
    report::Picture pic;
    pic.inCell = true;
    pic.cells = report::Range::Cell(2, 2);
    pic.data = png;
    // The cell takes the picture's size, within the width of the paper.
    if (!m_picture.isNull()) {
        // A picture 1360 wide and 900 high is scaled by 0.5 to 680 by 450; one 400 wide keeps its
        // size, because the scale never exceeds 1. The null test above also keeps the width from
        // being 0 in the division.
        const double scale = qMin(1.0, 680.0 / m_picture.width());
        s.SetColWidth(2, int(std::lround(m_picture.width() * scale)));
        s.SetRowHeight(2, int(std::lround(m_picture.height() * scale)));
    }
    s.AddPicture(pic);
    m_fill.ClearBinding();
    m_build = Result::Ok();
    if (const report::Outcome o = m_fill.Fill(); !o)
        m_build = Result::Fail(o.reason);
    ShowPages();
}

// ---- output

bool frmPreview::PrintShown()
{
    return PrintNow(true);
}

// Sends the filled pages to a file, a printer or, without a printer, to a PDF the operator names.
// PrintFinished is emitted on every way out, so a listener also hears of a job given up.
bool frmPreview::PrintNow(bool withDialog)
{
    ui::DialogOwnerScope owner(isVisible() ? this : nullptr);
    report::PrintJob job;
    job.documentName = DocumentName();
    job.owner = this;
    job.printerName = ProgramDefaultPrinter();
    job.showDialog = withDialog;
    // The preset file serves only jobs without a dialog: a direct print goes there unasked, while
    // the print button still goes to a printer.
    if (!m_printFile.isEmpty() && !withDialog) {
        job.outputFile = m_printFile;
    } else if (m_fill.PageCount() > 0 && job.printerName.isEmpty()) {
        // No printer: the job may go into a PDF file instead.
        if (ui::MsgBox(QStringLiteral("没有可用的打印机，是否打印到PDF文件？"), ui::vbYesNo | ui::vbQuestion) != ui::vbYes) {
            emit PrintFinished(false);
            return false;
        }
        job.outputFile = AskPdfFile();
        if (job.outputFile.isEmpty()) {
            emit PrintFinished(false);
            return false;
        }
        // With no printer there is nothing to choose, so the dialog is left out even for the print
        // button.
        job.showDialog = false;
    }
    const report::PrintResult r = report::PrintReport(m_fill.Pages(), job);
    // A later print given up leaves one sent before as sent.
    m_printSent = m_printSent || r.sent;
    // A job the operator cancelled needs no message; only a real failure is told.
    if (!r.sent && !r.cancelled)
        ui::MsgBox(QStringLiteral("打印任务没有发出：") + r.reason, ui::vbExclamation);
    emit PrintFinished(r.sent);
    return r.sent;
}

QString frmPreview::AskPdfFile()
{
    ui::FileDialogRequest req;
    req.title = QStringLiteral("打印到文件");
    req.filter = QStringLiteral("PDF文件(*.pdf)|*.pdf|所有文件(*.*)|*.*");
    req.initialDir = SysSetting().DftPathOutput;
    req.fileName = DocumentName() + QStringLiteral(".pdf");
    req.save = true;
    req.defaultSuffix = QStringLiteral("pdf");
    // The callers take an empty name as the operator having given up.
    return ui::Ui().FileDialog(req);
}

bool frmPreview::PrintToPdf(const QString& file)
{
    ui::DialogOwnerScope owner(isVisible() ? this : nullptr);
    if (m_fill.PageCount() < 1) {
        ui::MsgBox(QStringLiteral("报表没有可打印的页"), ui::vbExclamation);
        return false;
    }
    // A name handed in skips the file dialog.
    const QString path = file.isEmpty() ? AskPdfFile() : file;
    if (path.isEmpty())
        return false;
    report::PrintJob job;
    job.documentName = DocumentName();
    job.outputFile = path;
    const report::PrintResult r = report::PrintReport(m_fill.Pages(), job);
    // A PDF counts as a print sent, just as paper does.
    m_printSent = m_printSent || r.sent;
    if (!r.sent)
        ui::MsgBox(QStringLiteral("打印任务没有发出：") + r.reason, ui::vbExclamation);
    emit PrintFinished(r.sent);
    return r.sent;
}

bool frmPreview::ExportShown(const QString& file)
{
    ui::DialogOwnerScope owner(isVisible() ? this : nullptr);
    if (m_fill.PageCount() < 1) {
        ui::MsgBox(QStringLiteral("报表没有可导出的页"), ui::vbExclamation);
        return false;
    }
    QString path = file;
    if (path.isEmpty()) {
        ui::FileDialogRequest req;
        req.title = QStringLiteral("导出到Excel文件");
        req.filter = QStringLiteral("Excel文件(*.xlsx)|*.xlsx|所有文件(*.*)|*.*");
        req.initialDir = SysSetting().DftPathOutput;
        req.fileName = DocumentName() + QStringLiteral(".xlsx");
        req.save = true;
        req.defaultSuffix = QStringLiteral("xlsx");
        path = ui::Ui().FileDialog(req);
        if (path.isEmpty())
            return false;
    }
    // The file is written as xlsx, so "a.xls" becomes "a.xlsx"; other names are used as given.
    if (path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        path += QLatin1Char('x');
    // Cleared first, so a failed export does not leave the success of an earlier one standing.
    m_exported = false;
    if (const report::Outcome o = report::ExportXlsx(m_fill.Pages(), path); !o) {
        ui::MsgBox(QStringLiteral("导出到文件[") + path + QStringLiteral("]失败：") + o.reason, ui::vbExclamation);
        return false;
    }
    m_exported = true;
    if (ui::MsgBox(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"), ui::vbYesNo | ui::vbQuestion)
        == ui::vbYes)
        ui::OpenWrittenFile(path);
    return true;
}

// The export of a caller that named its file. False means either that writing failed or that the
// operator chose not to open the file, and the window then stays open; m_exported tells the two
// apart.
bool frmPreview::ExportNow()
{
    ui::DialogOwnerScope owner(isVisible() ? this : nullptr);
    m_exported = false;
    QString path = m_exportFile;
    if (path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        path += QLatin1Char('x');
    // Keeps the name really written, with the extension added.
    m_exportFile = path;
    const report::Outcome o = report::ExportXlsx(m_fill.Pages(), path);
    if (!o) {
        ui::MsgBox(QStringLiteral("导出到文件[") + path + QStringLiteral("]失败：") + o.reason, ui::vbExclamation);
        return false;
    }
    m_exported = true;
    if (ui::MsgBox(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"), ui::vbYesNo | ui::vbQuestion)
        != ui::vbYes)
        return false;
    ui::OpenWrittenFile(path);
    m_changed = false;
    return true;
}

// ---- the look and the tabs

void frmPreview::AdjustRptChange(long lType)
{
    // Any type other than preview (0) and design (1) leaves the window as it is.
    if (lType != 0 && lType != 1)
        return;
    const bool design = lType == 1;
    cmbFontName->SetVisible(design);
    cmbFontSize->SetVisible(design);
    chkMainSub->SetVisible(design);
    SetCaption(design ? QStringLiteral("报表设计") : QStringLiteral("Velbo打印预览"));
    if (tabRpt->CurrTab() != lType) {
        // SetCurrTab would otherwise run tabRpt_Switch as if the operator had clicked, with its
        // question about saving and a second build.
        m_adjusting = true;
        tabRpt->SetCurrTab(int(lType));
        m_adjusting = false;
    }
    // The font band has just appeared or gone, and Layout reads its visibility to place the tabs.
    Layout();
}

void frmPreview::SetPreviewTitle()
{
    // The print-preview window of the filled pages, made at its first use.
    if (!m_printPreview) {
        m_printPreview = new report::SheetPreviewWindow(this);
        connect(m_printPreview, &report::SheetPreviewWindow::Printed, this, [this](const report::PrintResult& r) {
            // Prints from that window count as prints of this one, so PrintSent() covers both.
            m_printSent = m_printSent || r.sent;
            emit PrintFinished(r.sent);
        });
    }
    // The job and pages are handed over at each call, because the window is kept while title,
    // printer and pages may have changed.
    report::PrintJob job;
    job.printerName = ProgramDefaultPrinter();
    job.documentName = DocumentName();
    m_printPreview->SetPrintJob(job);
    m_printPreview->SetPrintout(m_fill.Pages());
    m_printPreview->setWindowTitle(QStringLiteral("Velbo打印预览"));
    m_printPreview->show();
    m_printPreview->raise();
}

void frmPreview::ClickTab(int tab)
{
    tabRpt->ClickTab(tab);
}

void frmPreview::tabRpt_Switch(int oldTab, int newTab, bool&)
{
    // Switches made by AdjustRptChange, and clicks on the tab already in front, need no question
    // and no new build.
    if (m_adjusting || oldTab == newTab)
        return;
    ui::DialogOwnerScope owner(isVisible() ? this : nullptr);
    try {
        if (m_fileName.isEmpty())
            return;
        if (m_rpt.IsModified() && m_changed && oldTab == 1) {
            if (ui::MsgBox(QString::fromUtf16(kAskSave), ui::vbYesNo | ui::vbQuestion) == ui::vbYes) {
                if (SaveTemplate()) {
                    // Without a new snapshot the next visit to the design tab would restore the
                    // template as it was before this save.
                    m_snapshot = m_rpt.Snapshot();
                    m_changed = false;
                }
            } else if (!m_snapshot.isEmpty()) {
                // Declined changes are taken back before the preview is built, so it shows the
                // template without them.
                m_rpt.Restore(m_snapshot);
                m_designView->Reload();
            }
        }
        AdjustRptChange(newTab);
        PrintPreviewEx(false, newTab, false);
    } catch (const std::exception& e) {
        WriteErrorLog(this, QStringLiteral("tabRpt_Switch"), {}, QString::fromUtf8(e.what()));
    }
}

// ---- the design band

void frmPreview::ClickMainSub()
{
    chkMainSub->OperatorClick();
}

void frmPreview::chkMainSub_Click()
{
    ui::DialogOwnerScope owner(isVisible() ? this : nullptr);
    if (m_loaded == 1)
        ui::MsgBox(QStringLiteral("对于一般的打印单个出库单，入库单等应设置为主从报表，就是一条主表记录和一个从表记录，切勿随意更改！"),
                   ui::vbExclamation);
    // Written only when the values differ, so setting the box from an opened file does not write
    // the same flag back to the sheet.
    if (m_rpt.sheet().CellUserValue(1, 1) != chkMainSub->Value())
        m_rpt.sheet().SetUserValue(report::Range::Cell(1, 1), chkMainSub->Value());
}

void frmPreview::CurrentCellChanged()
{
    if (tabRpt->CurrTab() != 1)
        return;
    // Tells the two font handlers that the boxes merely follow the cell; without it the shown font
    // would be applied to the cell again.
    m_following = true;
    try {
        cmbFontSize->SetText(QString::number(int(std::lround(m_designView->FontSize()))));
    } catch (const std::exception&) {
    }
    try {
        cmbFontName->SetText(m_designView->FontName());
    } catch (const std::exception&) {
    }
    m_following = false;
    // Moving to another cell is enough to set this, but the question about saving also needs
    // m_rpt.IsModified().
    m_changed = true;
    // The wrap entry of the context menu shows the current cell's setting.
    const QString wrap = QStringLiteral("设置文字自动换行");
    m_designView->RemoveContextMenuItem(wrap);
    m_designView->AddContextMenuItem(wrap, QStringLiteral("ExcelRpt.AutoWrap = Not ExcelRpt.AutoWrap"), 2,
                                     m_designView->WordWrap());
}

void frmPreview::ChooseFontName(const QString& name)
{
    for (int i = 0; i < cmbFontName->ListCount(); ++i)
        if (cmbFontName->List(i) == name) {
            cmbFontName->ChooseEntry(i);
            return;
        }
    // A name that is not in the list goes in as typed text and the handler is called directly; a
    // listed one has already returned.
    cmbFontName->SetTextFromView(name);
    cmbFontName_Click();
}

void frmPreview::ChooseFontSize(int listIndex, const QString& typedText)
{
    if (listIndex >= 0) {
        cmbFontSize->ChooseEntry(listIndex);
        return;
    }
    // Cleared first, because the handler prefers the list entry: with an old index left in place,
    // the typed size would be ignored.
    cmbFontSize->SetListIndex(-1);
    cmbFontSize->SetTextFromView(typedText);
    cmbFontSize_Click();
}

void frmPreview::cmbFontName_Click()
{
    if (m_following)
        return;
    const QString name = cmbFontName->Text();
    if (name.isEmpty())
        return;
    m_designView->SetFontName(name);
}

void frmPreview::cmbFontSize_Click()
{
    if (m_following)
        return;
    try {
        // List entries hold four times the size, so 42 means 10.5. A typed text that is no number
        // gives 0 and is dropped by the test below.
        double size = 0;
        if (cmbFontSize->ListIndex() >= 0)
            size = cmbFontSize->ItemData(cmbFontSize->ListIndex()) / 4.0;
        else
            size = cmbFontSize->Text().trimmed().toDouble();
        if (size <= 0)
            return;
        m_designView->SetFontSize(float(size));
    } catch (const std::exception&) {
    }
}

// ---- layout

void frmPreview::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    Layout();
}

void frmPreview::Layout()
{
    // Widget sizes are in pixels and Move takes twips, 15 to a pixel. A window of 900 by 700
    // pixels is 13500 by 10500 twips, and with the design band of 420 the tabs get a height of
    // 10080.
    const int tw = 15;
    const int w = width() * tw, h = height() * tw;
    const int top = chkMainSub->Visible() ? kBandTwips : 0;
    if (auto* c = Controls().Find(QStringLiteral("tabRpt")))
        c->Move(0, top, qMax(0, w), qMax(0, h - top));
}

report::SheetPreviewWindow* frmPreview::PrintPreviewWindow() const
{
    return m_printPreview;
}

// ---- a batch of bills

Result PrintBillBatch(const BillBatchJob& job)
{
    QWidget* owner = job.owner ? job.owner : ui::MainShell().OwnerWindow();
    // Tells the reason once and hands the same result back; a result without a reason is passed on
    // in silence.
    const auto refuse = [](const Result& r) {
        if (!r.reason.isEmpty())
            ui::MsgBox(r.reason, ui::vbExclamation);
        return r;
    };
    const bool exists = QFileInfo::exists(job.templatePath);
    if (!exists) {
        const Result missing = refuse(Result::Fail(QStringLiteral("报表文件[") + job.templatePath
                                                   + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！")));
        // Designing goes on after the message, while every other kind needs the template and ends
        // here.
        if (job.kind != 1)
            return missing;
    }
    db::Connection* c = gDbAdo();
    // The design branch runs without an open connection too, with an empty source; printing is
    // refused further down in that case.
    const QString source = c ? c->Source() : QString();
    frmPreview* p = frmPreview::instance();
    if (job.kind == 1) {
        p->Init(1, job.templatePath, source, nullptr, nullptr);
        p->Show(job.modal ? forms::vbModal : forms::vbModeless, owner);
        return Result::Ok();
    }
    if (const Result r = CheckBatchTemplate(job.templatePath); !r)
        return refuse(r);
    if (!c)
        return refuse(Result::Fail(QStringLiteral("没有打开的帐套")));
    db::RecordsetPtr lines;
    RptParms parms;
    if (const Result r = OpenBillBatch(*c, job.codes, lines, parms); !r)
        return refuse(r);
    // The caller's values are set after those that OpenBillBatch supplied.
    for (const QString& k : job.parms.Keys())
        parms.Set(k, job.parms.Value(k));
    // All the bills go in as one record set of lines, with no main record set. Init comes before
    // the setters below, which it would otherwise clear.
    p->Init(0, job.templatePath, source, nullptr, lines);
    if (job.direct) {
        p->SetDirectToPrint(1);
        p->SetPrintFile(job.pdfFile);
    }
    p->SetParms(parms, QString(), nullptr);
    // A direct print is always modal, so the call returns only after the job is done and the
    // window closed.
    p->Show(job.modal || job.direct ? forms::vbModal : forms::vbModeless, owner);
    return Result::Ok();
}

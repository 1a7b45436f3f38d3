/*
 * Sends a stay's consumption tickets to their printers and prints, previews or exports the bill
 * itself. HotelPrintPreview copies the stay into a PrintHotel, reads the parameters and the
 * header, and then, for added consumption, either passes template, header and parameters to
 * PrintTickets or picks a printer for the bill, before it opens the preview window. PrintTickets
 * needs no form, only a connection and a TicketRequest. A process-wide hook can turn its tickets
 * into files.
 */
#include "verticals/forms/HotelTickets.h"
#include "bills/forms/dlgOrder.h"
#include "bills/record/PrintData.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/Printers.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/grid/GridModel.h"
#include "platform/report/PrintJob.h"
#include "platform/report/ReportControl.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "reports/RptParms.h"
#include "reports/RptSheet.h"
#include "reports/forms/frmPreview.h"
#include "verticals/HotelLines.h"
#include "verticals/clsHotel.h"
#include <QDir>
#include <QFileInfo>

namespace {

TicketFileOf& fileHook()
{
    static TicketFileOf hook;
    return hook;
}

// The column's texts of every data row of the grid ("" when it has no such column).
QStringList ColumnTexts(const grid::GridModel* g, const QString& key)
{
    QStringList out;
    if (!g)
        return out;
    const int col = g->ColIndex(key);
    if (col < 0)
        return out;
    // Starting at FixedRows skips the heading rows. Blank cells are dropped and repeats kept, so
    // positions in the list need not match grid rows.
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        const QString t = g->TextMatrix(r, col).trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

// Flattens the stay and two grids into plain values for the print queries. StayBills and LineCodes
// come from the form's grids, so two stays taken from one context get the same lists.
PrintHotel PrintHotelOf(const clsHotel& stay, const OrderContext& ctx, db::Connection& c)
{
    PrintHotel h;
    h.Code = stay.Code;
    h.BillCode = stay.BillCode;
    h.BeginDate = stay.BeginDate;
    h.ChildCodeList = stay.Clone()->GetChildCodeList(&c);
    h.FlagF = stay.FlagF;
    h.TotalSumHK = stay.TotalSumHK;
    h.TotalPrice = stay.TotalPrice;
    h.YJMoney = stay.YJMoney;
    h.DJQMoney = stay.DJQMoney;
    h.BKZFMoney = stay.BKZFMoney;
    h.GZMoney = stay.GZMoney;
    h.YHMoney = stay.YHMoney();
    h.SSMoney = stay.mSSMoney;
    h.ZLMoney = stay.ZLMoney;
    h.StayBills = ColumnTexts(ctx.grdLeft, QStringLiteral("BillCode"));
    h.LineCodes = ColumnTexts(ctx.grdPage, QStringLiteral("Code"));
    return h;
}

// Switches the program's default printer for one print and puts the one
// before back (the system's default printer is never touched).
class PrinterForOnePrint {
public:
    explicit PrinterForOnePrint(const QString& name)
    {
        if (name.isEmpty())
            return;
        m_before = gPrint().GetDftPrintName();
        // A name that is already the default makes no call, and a refused switch leaves m_switched
        // false; in both cases the destructor has nothing to put back.
        m_switched = name != m_before && gPrint().SetPrinterAsDefault(name);
    }
    ~PrinterForOnePrint()
    {
        if (m_switched)
            gPrint().SetPrinterAsDefault(m_before);
    }
    PrinterForOnePrint(const PrinterForOnePrint&) = delete;
    PrinterForOnePrint& operator=(const PrinterForOnePrint&) = delete;

private:
    QString m_before;
    bool m_switched = false;
};

} // namespace

// The old hook is copied out before the new one replaces it, so a caller can restore it later by
// passing the returned value back.
TicketFileOf SetTicketFileOf(TicketFileOf hook)
{
    TicketFileOf before = fileHook();
    fileHook() = std::move(hook);
    return before;
}

QString MissingTemplateMessage(const QString& path)
{
    return QStringLiteral("报表文件[") + QDir::toNativeSeparators(path) +
           QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！");
}

// Each printer gets its own pass of read, open, fill and send; a failing step notes the reason and
// goes on to the next printer. With printers K1 and Bar and K1 failing, printed holds Bar, failed
// holds "K1: reason" and the result is a failure, so a second call would print Bar's ticket again.
// No printers at all gives Ok.
Result PrintTickets(db::Connection& c, const TicketRequest& req, TicketOutcome* out)
{
    TicketOutcome local;
    TicketOutcome& o = out ? *out : local;
    // Cleared before the first check, so an early failure does not leave results of a previous
    // call in the caller's object.
    o = {};
    if (!QFileInfo::exists(req.templatePath))
        return Result::Fail(MissingTemplateMessage(req.templatePath));
    QStringList printers;
    if (const Result r = TicketPrinters(c, req.billCode, printers); !r)
        return r;
    for (const QString& printer : printers) {
        auto fail = [&](const QString& why) { o.failed << printer + QStringLiteral(": ") + why; };
        db::RecordsetPtr lines;
        if (const Result r = TicketLines(c, req.billCode, printer, lines); !r) {
            fail(r.reason);
            continue;
        }
        report::ReportControl rpt;
        if (const report::Outcome r = rpt.OpenFile(req.templatePath); !r) {
            fail(QStringLiteral("打开报表文件出错!") + r.reason);
            continue;
        }
        // Main/sub filling needs both the template kind and a header; without a header the lines
        // alone fill the report.
        if (RptIsMainSub(rpt.sheet()) && req.header)
            rpt.SetMainSubRecordset(req.header, lines);
        else
            rpt.SetRecordset(lines);
        rpt.ApplyParameters(req.parms);
        if (const report::Outcome r = rpt.Fill(); !r) {
            fail(QStringLiteral("报表数据生成失败：") + r.reason);
            continue;
        }
        report::PrintJob job;
        job.printerName = printer;
        job.documentName = req.billCode;
        if (fileHook())
            job.outputFile = fileHook()(printer);
        const report::PrintResult sent = report::PrintPages(report::PagesOf(rpt.Pages()), job);
        if (!sent) {
            fail(sent.reason);
            continue;
        }
        o.printed << (job.outputFile.isEmpty() ? printer : job.outputFile);
    }
    if (!o.failed.isEmpty())
        return Result::Fail(QStringLiteral("出单打印失败：") + o.failed.join(QStringLiteral("；")));
    return Result::Ok();
}

void HotelPrintPreview(dlgOrder& f, const clsHotel* stay, const clsHotel* caller, long mode, long direct, long merge,
                       long newOnly)
{
    // Declared outside the try so that the handler can log the statement; it is still empty when
    // the failure came before the lines were read.
    QString lineSql;
    try {
        OrderContext& ctx = f.Context();
        db::Connection* c = gDbAdo();
        if (!c || !ctx.Order)
            return;
        clsHotel none;
        const PrintHotel hotel = PrintHotelOf(stay ? *stay : none, ctx, *c);
        const PrintHotel callerHotel = caller ? PrintHotelOf(*caller, ctx, *c) : hotel;
        PrintSource src;
        src.MsgID = ctx.MsgID;
        src.Saved = ctx.Saved;
        // src keeps the addresses of these two locals, so they must live until its last use in
        // GetPrintMtlSql.
        src.Hotel = &hotel;
        src.CallerHotel = &callerHotel;

        PrintParms built;
        BuildRptParm(*c, built, *ctx.Order, ctx.OrderType, ctx.LineTable);
        RptParms parms;
        QVariantMap parmMap;
        for (const auto& [k, v] : built) {
            parms.Add(k, v);
            parmMap.insert(k, v);
        }
        // Added after the built parameters, so in the map the logged-in user replaces an earlier
        // "billman".
        parms.Add(QStringLiteral("billman"), LoginUser().UserName);
        parmMap.insert(QStringLiteral("billman"), LoginUser().UserName);

        QString why;
        db::RecordsetPtr header = GetPrintOrderSql(*c, src, *ctx.Order, ctx.HeadTable, ctx.OrderType, &why);
        if (!header) {
            ui::MsgBox(QStringLiteral("读取单据出错：") + why, ui::vbExclamation);
            return;
        }
        const QString path = f.OrderTemplatePath();
        // Checked before the tickets go out, because they and the bill use the same template.
        if (!QFileInfo::exists(path)) {
            ui::MsgBox(MissingTemplateMessage(path), ui::vbExclamation);
            return;
        }

        // The new consumption goes to the kitchens and bars first, or the
        // bill itself to the printer named for added consumption.
        const bool adding = ctx.MsgID == 1164 && mode == 0;
        QString afterPrinter;
        // PrintAfter wins: when both settings are 1, the bill goes to the named printer and no
        // tickets are printed.
        if (adding && SysSetting().PrintAfter == 1) {
            LoadPrinterDftNames();
            afterPrinter = SysSetting().PrinterDftNameAfter;
        } else if (adding && SysSetting().PrintByType == 1) {
            TicketRequest req;
            req.billCode = hotel.BillCode;
            req.templatePath = path;
            req.header = header;
            req.parms = parmMap;
            // A ticket failure is logged and shown, but the bill is still printed.
            if (const Result r = PrintTickets(*c, req); !r) {
                WriteErrorLog("dlgOrder", QStringLiteral("ProcPrintPreviewEx"), {}, r.reason);
                ui::MsgBox(r.reason, ui::vbExclamation);
            }
            // The header set was read by the tickets: read it again for the bill.
            header = GetPrintOrderSql(*c, src, *ctx.Order, ctx.HeadTable, ctx.OrderType, &why);
            if (!header) {
                ui::MsgBox(QStringLiteral("读取单据出错：") + why, ui::vbExclamation);
                return;
            }
        }

        db::RecordsetPtr lines;
        // Mode 1 passes no lines on. The other modes use the line query, and fall back to the
        // header set when the statement is empty or does not open.
        if (mode != 1) {
            lineSql = GetPrintMtlSql(*c, src, *ctx.Order, ctx.OrderType, ctx.LineTable, merge, newOnly, ctx.PrintGroup);
            if (!lineSql.isEmpty())
                lines = c->OpenRecordset(lineSql, 300);
            if (!lines)
                lines = header;
        }
        // Must stay a named object declared before Show: it holds the switched printer until the
        // try block is left, by return or exception too. An empty name switches nothing.
        PrinterForOnePrint switched(afterPrinter);
        frmPreview* p = frmPreview::instance();
        if (mode == 0) {
            p->Init(0, path, c->Source(), header, lines);
            p->SetDirectToPrint(direct);
        } else if (mode == 1) {
            p->Init(1, path, c->Source(), header, lines);
        } else if (mode == 2) {
            const QString file = ShowSaveFileDlg(QString(), QStringLiteral("xlsx"));
            if (file.isEmpty())
                return;
            p->Init(0, path, c->Source(), header, lines);
            p->SetExportExcel(1, file);
        } else {
            return;
        }
        p->SetParms(parms, QString(), nullptr);
        // Shown modally, so the code below runs after the window has closed and PrintSent can tell
        // how it ended.
        p->Show(forms::vbModal, ui::MainShell().OwnerWindow());

        // Only lines that went out on paper count as printed.
        if (mode == 0 && p->PrintSent() && db::IsSqlIdentifier(ctx.LineTable) && !hotel.BillCode.isEmpty()) {
            if (!c->Execute(QStringLiteral("Update ") + ctx.LineTable + QStringLiteral(" Set PrintFlag=1 Where BillCode=?"),
                            {hotel.BillCode}))
                WriteErrorLog("dlgOrder", QStringLiteral("ProcPrintPreview"), {}, c->LastError());
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        if (rt::Err().Number == 11)
            ui::MsgBox(rt::Err().Description + u' ' + QString::number(rt::Err().Number), ui::vbCritical);
        // Every error caught here is logged; only number 11 is also shown to the user.
        WriteErrorLog("dlgOrder", QStringLiteral("ProcPrintPreview"), lineSql, rt::Err().Description);
        rt::Err().Clear();
    }
}

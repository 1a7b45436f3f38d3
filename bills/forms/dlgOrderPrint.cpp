// Printing the bill through its report template.
#include "bills/forms/dlgOrder.h"
#include "bills/order/OrderOps.h"
#include "bills/order/OrderPrint.h"
#include "bills/record/PrintData.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/Session.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "reports/RptTemplate.h"
#include "reports/forms/frmPreview.h"
#include "platform/grid/GridView.h"
#include "security/Permissions.h"
#include <QDir>
#include <QFileInfo>

namespace {

// The path as it stands when it exists; otherwise each missing part is
// looked for in its folder without regard to case (a template name stored
// in other letters than the file on disk), the path as built when none fits.
QString ExistingPathNoCase(const QString& path)
{
    if (QFileInfo::exists(path))
        return path;
    const QString clean = QDir::cleanPath(path);
    const QStringList parts = clean.split(QLatin1Char('/'));
    // A leading slash is put back because splitting turns it into an empty part, which the loop
    // skips. A relative path starts from the current folder.
    QString at = clean.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        const QString exact = at.isEmpty() ? part : QDir(at).filePath(part);
        // The exact spelling wins at each level; the folder is searched only when it is missing. A
        // stored /rpt/sale/bill with /rpt/SALE/Bill on disk keeps rpt and takes the other two from
        // the listing.
        if (QFileInfo::exists(exact)) {
            at = exact;
            continue;
        }
        const QStringList names = QDir(at.isEmpty() ? QStringLiteral(".") : at)
                                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QString found;
        for (const QString& n : names)
            if (n.compare(part, Qt::CaseInsensitive) == 0) {
                found = n;
                break;
            }
        // The untouched path is returned, so that the caller's message names the file as it was
        // configured.
        if (found.isEmpty())
            return path;
        at = at.isEmpty() ? found : QDir(at).filePath(found);
    }
    return at;
}

} // namespace

// Creates the size-printing box hidden. A click stores its state in the context as 0 or 1.
void dlgOrder::WirePrint()
{
    chkPrintCM = Create<forms::CheckBox>(QStringLiteral("chkPrintCM"));
    chkPrintCM->SetCaption(QStringLiteral("打印尺码"));
    chkPrintCM->SetVisible(false);
    connect(chkPrintCM, &forms::Control::Click, this, [this]() { m_ctx.PrintCM = chkPrintCM->Value() ? 1 : 0; });
}

void dlgOrder::FocusLineGrid()
{
    if (m_pageView && IsShown())
        m_pageView->setFocus();
}

QString dlgOrder::OrderTemplatePath() const
{
    return ExistingPathNoCase(RptTemplatePath(m_ctx.ParentPath, m_ctx.RptFileName));
}

// Mode 0 previews or prints, 1 opens the template with the header alone, 2 writes a workbook. The
// steps build on each other: permission, saving, parameters, header, lines, template, and last the
// preview window.
void dlgOrder::ProcPrintPreview(long mode, long direct, long merge, long newOnly)
{
    // Declared outside the try block so that the error log can include the line query. It stays
    // empty if the failure came before the query was built.
    QString lineSql;
    try {
        // Asked first, so that an operator without the right to print causes neither a save nor a
        // read.
        if (IsOperDeniedMsg(m_ctx.MsgID, operPrint))
            return;
        if (m_ctx.HotelMode) {
            HotelModeWins().PrintPreview(m_ctx, *this, mode, direct, merge, newOnly);
            return;
        }
        db::Connection* c = gDbAdo();
        if (!c || !m_ctx.Order)
            return;
        if (PrintOnceRefused(*m_ctx.Order, mode)) {
            ui::MsgBox(QString::fromUtf8(PrintOnceMessage()), ui::vbExclamation);
            return;
        }
        // What prints is what is stored: a changed or new bill is saved first
        // (an audited bill cannot change: it prints as stored).
        if (mode == 0 || mode == 2) {
            // A bill without an ID is saved in any case, a changed one only while its CheckFlag is
            // 0. Mode 1 skips this and works with the bill as it stands.
            if ((m_ctx.Changed && m_ctx.Order->CheckFlag == 0) || m_ctx.Order->ID <= 0) {
                if (!ProcSaveOrder(m_ctx, *this, 0) || !m_ctx.Order)
                    return;
            }
        }
        // Bound only now, because saving works on the context and the order it holds is tested
        // again afterwards.
        clsOrder& order = *m_ctx.Order;

        PrintParms built;
        BuildRptParm(*c, built, order, m_ctx.OrderType, m_ctx.LineTable);
        RptParms parms;
        for (const auto& [k, v] : built)
            parms.Add(k, v);
        parms.Add(QStringLiteral("billman"), LoginUser().UserName);

        PrintSource src;
        src.MsgID = m_ctx.MsgID;
        src.Saved = m_ctx.Saved;
        QString why;
        db::RecordsetPtr header = GetPrintOrderSql(*c, src, order, m_ctx.HeadTable, m_ctx.OrderType, &why);
        if (!header) {
            ui::MsgBox(QStringLiteral("读取单据出错：") + why, ui::vbExclamation);
            return;
        }
        // A ticked box forces size printing, while an unticked one leaves the context's value as
        // it was. Grouping below follows its box alone.
        m_ctx.PrintCM = chkPrintCM && chkPrintCM->Value() ? 1 : m_ctx.PrintCM;
        m_ctx.PrintGroup = chkPrintGroup && chkPrintGroup->Value() ? 1 : 0;
        db::RecordsetPtr lines;
        if (mode != 1) {
            if (PrintsSizes(m_ctx)) {
                lines = GetSubRsEx();
            } else {
                lineSql = GetPrintMtlSql(*c, src, order, m_ctx.OrderType, m_ctx.LineTable, merge, newOnly, m_ctx.PrintGroup);
                if (!lineSql.isEmpty())
                    lines = c->OpenRecordset(lineSql, 300);
                // When there is no query or it opens nothing, the header's record set stands in,
                // so that the template still has rows for its lines.
                if (!lines)
                    lines = header;
            }
        }

        const QString path = OrderTemplatePath();
        if (!QFileInfo::exists(path)) {
            ui::MsgBox(QStringLiteral("报表文件[") + QDir::toNativeSeparators(path) +
                           QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"),
                       ui::vbExclamation);
            return;
        }
        frmPreview* p = frmPreview::instance();
        if (mode == 0) {
            p->Init(0, path, c->Source(), header, lines);
            p->SetDirectToPrint(direct);
        } else if (mode == 1) {
            p->Init(1, path, c->Source(), header, lines);
        } else if (mode == 2) {
            const QString file = ShowSaveFileDlg(QString(), QStringLiteral("xlsx")); // the workbook written
            // An empty name means no file was chosen; nothing has been set up in the preview yet.
            if (file.isEmpty())
                return;
            p->Init(0, path, c->Source(), header, lines);
            p->SetExportExcel(1, file);
        } else {
            return;
        }
        p->SetParms(parms, QString(), nullptr);
        // Modal, so the code below runs once the window is closed and PrintSent can tell whether
        // anything was printed.
        p->Show(forms::vbModal, ui::MainShell().OwnerWindow());

        // Only a print that went out marks the bill.
        if (mode == 0 && p->PrintSent()) {
            const Result marked = MarkOrderPrinted(*c, order, m_ctx.HeadTable);
            // The paper is already out, so a failed mark is reported without undoing anything, and
            // the flag label is refreshed only after a successful one.
            if (!marked)
                ui::MsgBox(QStringLiteral("单据已打印，但打印标记没有保存：") + marked.reason, ui::vbExclamation);
            else
                ShowOrderFlag();
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        // Error number 11 is also shown to the operator; the others go to the log without a
        // message.
        if (rt::Err().Number == 11)
            ui::MsgBox(QString::number(rt::Err().Number) + u' ' + rt::Err().Description, ui::vbCritical);
        WriteErrorLog(this, QStringLiteral("ProcPrintPreview"), lineSql);
    }
}

db::RecordsetPtr dlgOrder::GetSubRsEx()
{
    db::Connection* c = gDbAdo();
    if (!c)
        return {};
    db::RecordsetPtr out;
    const Result r = GetSizePrintLines(*c, m_ctx, PrintSessionKey(), out);
    // A failure is logged with its reason and gives an empty pointer, the same result as having no
    // connection.
    if (!r) {
        WriteErrorLog(this, QStringLiteral("GetSubRsEx"), QString(), r.reason);
        return {};
    }
    return out;
}

db::RecordsetPtr dlgOrder::GetSubRsSel() { return {}; }

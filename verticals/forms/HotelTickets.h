#pragma once
// The prints of the bill form's hospitality mode.
//
// Consumption tickets (PrintTickets): one ticket per printer named by the
// goods groups of the stay's stored lines (verticals/HotelLines.h), each
// filled from the bill type's template and sent to its printer by name
// (QPrinter::setPrinterName): neither the system's default printer nor the
// program's is switched. A printer that fails does not stop the tickets of
// the others; the result names the ones that failed.
//
// The mode's bill print (HotelPrintPreview): in the add-consumption mode
// (1164) first the tickets when PrintByType is 1, or the bill on the printer
// PrinterDftNameAfter when PrintAfter is 1 (the program's default printer
// switched for that print only and put back); then the bill through the
// preview (or straight to the printer). Only a print that went out marks the
// stay's lines printed (PrintFlag 1, bound by bill code).
#include "core/Result.h"
#include "platform/db/Recordset.h"
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class clsHotel;
class dlgOrder;
namespace db { class Connection; }

struct TicketRequest {
    QString billCode;        // the stay's bill
    QString templatePath;    // the bill type's template
    db::RecordsetPtr header; // the main source of a main/sub template
    QVariantMap parms;       // print parameters
};

struct TicketOutcome {
    QStringList printed;     // printers (or files) a ticket went to, in order
    QStringList failed;      // "printer: reason"
};

// Where the ticket of a printer goes instead of the printer: a PDF file
// (tests, a station without the printer); empty answer = the printer.
// Returns the hook installed before.
using TicketFileOf = std::function<QString(const QString& printer)>;
TicketFileOf SetTicketFileOf(TicketFileOf hook);

// The message of a missing template.
QString MissingTemplateMessage(const QString& path);

// Prints the stay's tickets. Fails without printing for a missing template
// or a failed read; fails after the others printed when a printer failed.
Result PrintTickets(db::Connection& c, const TicketRequest& req, TicketOutcome* out = nullptr);

// The hospitality print of the form (arguments as dlgOrder::ProcPrintPreview),
// for the working stay record stay and the one the form was opened with
// (caller; null: the working one stands in).
void HotelPrintPreview(dlgOrder& f, const clsHotel* stay, const clsHotel* caller, long mode, long direct, long merge,
                       long newOnly);

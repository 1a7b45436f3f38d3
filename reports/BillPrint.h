#pragma once
// Printing bills through their report templates without the preview window:
// one saved bill straight to the printer on a report control the caller
// holds (PrintOrder), the lines and parameters of a batch of bills for one
// grouped template (OpenBillBatch), the template choice of a bill type
// (LoadCmbOrderDftRpt) and the data-scope condition of a grouped master
// table for report statements (GetRptGroupPermSql).
//
// Values from the bill and the operator go into the statements bound; table
// names come from the bill-type tables and are checked as identifiers.
#include "core/Result.h"
#include "platform/db/Recordset.h"
#include "reports/RptParms.h"
#include <QString>
#include <QStringList>

class clsOrder;
namespace db { class Connection; }
namespace forms { class ComboBox; }
namespace report { class ReportControl; }

// The header record set (header table of the bill type, by Code) and the
// line record set (line table, by BillCode in OrderNo order) of a saved bill,
// with its print parameters (bills/record/PrintData.h BuildRptParm: party,
// company and assembly values) and "billman", the operator.
struct BillPrintData {
    db::RecordsetPtr header;
    db::RecordsetPtr lines;
    RptParms parms;
};
Result OpenBillPrintData(db::Connection& c, const clsOrder& bill, BillPrintData& out);

// Prints the saved bill at once on rpt: the template at templatePath is
// opened, the header and lines bound (main and sub when the main/sub flag of
// cell (1, 1) is 1, otherwise the lines alone), filled, the parameters
// written in, and the pages sent to the program's printer without a dialog
// (into the PDF file instead when pdfFile is given). A template that does not
// open stops the print with its reason: nothing is printed. Every failure is
// also written to the error log ("mdlRpt", "PrintOrder").
Result PrintOrder(db::Connection& c, const clsOrder& bill, report::ReportControl& rpt, const QString& templatePath,
                  const QString& pdfFile = {});

// The message of a batch print on a main/sub template.
QString BatchMainSubMessage();
// The message of a batch print without a chosen bill.
QString BatchNoBillMessage();

// Whether the template suits a batch print: it opens, and it is no main/sub
// template (a batch binds one record set, grouped per bill by the template's
// group field, so that each bill starts its own pages). The failure carries
// the message to show.
Result CheckBatchTemplate(const QString& templatePath);

// The lines of the bills numbered codes (every goods line of v_cjio, bill
// after bill in BillCode order, each bill's lines in the order entered), and
// the parameters of a batch print: the company values ("l_" + Sys_Info
// codes) and "billman". An empty list fails with BatchNoBillMessage(). The
// codes are bound, one placeholder each.
Result OpenBillBatch(db::Connection& c, const QStringList& codes, db::RecordsetPtr& lines, RptParms& parms);

// Fills combo with the templates of the bill type (OrderDftRpt on the system
// database in OrderNo order, the entry remembered under the form's name, the
// combo's name and the bill type chosen), then chooses the entry whose text
// equals currentFile exactly; a list still empty gets currentFile as its only
// entry. formName names the settings key ("dlgOrder" gives
// "dlgOrdercmbFile31" for bill type 31). The combo is not cleared first.
void LoadCmbOrderDftRpt(long orderType, const QString& currentFile, forms::ComboBox* combo, const QString& formName);

// The operator's data-scope condition on GroupID for the grouped master
// tables (pub_customer, equipment, member, htb, rs_employee, pub_cjb, in any
// letter case), without a leading "And"; empty for every other table and
// when nothing restricts.
QString GetRptGroupPermSql(const QString& table);

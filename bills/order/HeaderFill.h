#pragma once
// The counterpart of the bill form filled from its stored row: a customer
// or member (UpdateCtrlByRs with the row, UpdateCustomerInfo), a vendor
// (UpdateVenderInfo): the header record, the dependent header fields and,
// where the header shows a discount, the goods lines.
//
// UpdateCtrlByRs: a record set on a customer (or member) row gives the bill
// CustomerCode (Code), Customer (Name), JHAddress (HomeAddress) and Agio
// (YHAgio; a counterpart without a discount deals at 1, the full price);
// UpdateCustomerInfo then fills the contact fields; a header "Agio" field
// shows the discount and every line takes it (UpdateAllMtlByKey). The bill
// is marked changed. A record set without a row changes nothing.
//
// UpdateCustomerInfo (nothing with glngUseMember() 1) and UpdateVenderInfo
// read the customer (Pub_Customer) or vendor (Pub_Vender) of the bill's
// Customer or Vender name and set the bill's CustomerCode; the header
// fields the layout has take the row's values:
//   customer  JHAddress CorpAddress, LinkMan, LinkCall Phone, Custom1
//             CrmCust1, Custom2 CrmCust2, EmpMan BillMan, CorpFax, CustomerCode Code
//   vendor    LinkMan, LinkCall CorpTel, HeadShip, CorpFax, CorpAddress, CustomerCode Code
// A name no row has leaves the bill and the header as they were. The
// fill-ins do not mark the bill: their callers do.
//
// Every step stands alone: a field the row or the header lacks, or a read
// that fails, leaves its own value as it was and the next step runs;
// nothing is shown or logged here (the look-up by name logs its failure).
// Names reach the statements bound.
#include "bills/order/OrderContext.h"

namespace db { class Recordset; }

void UpdateCtrlByRs(OrderContext& ctx, OrderView& view, db::Recordset& rs);
// The discount of the bill's customer (Pub_Customer by the bill's Customer
// name: YHAgio, 1 without one) into the bill, the header "Agio" field and
// every goods line, as UpdateCtrlByRs gives it: for a customer chosen in the
// header's list or through its picker. A name no row has changes nothing.
void UpdateCustomerAgio(OrderContext& ctx, OrderView& view);
void UpdateCustomerInfo(OrderContext& ctx, OrderView& view);
void UpdateVenderInfo(OrderContext& ctx, OrderView& view);

#pragma once
// The detail tabs of the browse form, without widgets: their definitions,
// what a tab shows of the current record, and the remark it writes back.
//
// Definitions live in the system database. A tab set (the form's PropID, by
// default its product SoftID; product 4213 always takes set 34) may have an
// upper strip, the TabPropM rows of the set, each of which names through its
// TabData the ObjID of its detail tabs in TabPropInfo; without upper rows the
// detail tabs are every TabPropInfo row of the set. A set of -1 takes
// instead the DBTblList entries of the form's own PropIDList (each visible,
// TabData and OrderType 0). Tabs are numbered by position from 0 (TabIndex,
// key "0K", "1K" ...). Numbers are read from the start of their text (empty
// gives 0), the flags TabVisible and HasToolBar from "True"/"False"/"-1"/
// "0"/"1" (an empty flag keeps the default: shown, no tool bar); a column a
// definition table lacks leaves its field at the default.
//
// Kinds of tab (ControlType): 0 the record's own fields in the controls laid
// out from a DBTblField layout, 5 rows related to the record, 6 its pictures
// and files, 7 its Remark; the others show nothing here.
//
// Every value goes into a statement bound; table names come from the
// definition rows and are used only when they are plain names.
#include "bills/record/clsOrder.h"
#include "browse/BrowseCondition.h"
#include "core/Result.h"
#include <functional>
#include "security/PropInfo.h"
#include <QList>
#include <QString>

namespace db { class Connection; class Recordset; }

// Tab kinds.
enum BrowseTabKind : int { tabRecord = 0, tabText = 4, tabGrid = 5, tabPictures = 6, tabRemark = 7 };

// The tab set of a form: propID, or softID when propID is 0; product 4213
// always uses set 34.
long BrowseTabSetID(long softID, long propID);

// One tab from the current row of a TabPropM or TabPropInfo record set, or
// (fromDBTblList) of a DBTblList record set, numbered tabIndex.
clsProp ReadTabRow(const db::Recordset& rs, bool fromDBTblList, long tabIndex);

// The upper tabs: the TabPropM rows of the set by OrderNo. No rows is no
// failure (tabs stays empty); a table that cannot be read fails.
Result ReadUpperTabs(db::Connection& sys, long setID, QList<clsProp>& tabs);
// The detail tabs: the TabPropInfo rows of the set by OrderNo, of the upper
// tab's objID when it is above 0; for set -1 the DBTblList rows of idList
// (whole numbers, as the form's PropIDList) by ID.
Result ReadDetailTabs(db::Connection& sys, long setID, long objID, const QString& idList, QList<clsProp>& tabs);

// The tab to show first: the remembered index when it lies inside the tabs,
// one further when that tab is hidden (once, without a further test), else 0.
int BrowseStartTab(const QList<clsProp>& tabs, int remembered);

// The settings-store names of the remembered tabs of a product.
QString UpperTabSetting(long softID);  // "CurTabPropM" + SoftID
QString DetailTabSetting(long softID); // "CurTabPropEx" + SoftID

// Stores the child-grid band of a grid tab in its own TabPropInfo row (by
// the tab's ID; a tab without ID writes nothing).
Result SaveGridChildWidth(db::Connection& sys, const clsProp& tab, long width);

// The layout of a record tab (kind 0): the tab's GridType when it names a
// DBTblList entry with layout rows, else the entry of the form's grid type;
// 0 when neither has any.
long RecordTabLayoutID(db::Connection& sys, const clsProp& tab, long formGridType);

// The picture and file rows of a pictures tab for the record: the fixed
// column list (in list mode, browse mode 2, with FileDate and NoteF too),
// ObjID bound, then the sort clause given. Fails for a table that is not a
// plain name.
Result PictureRowsStatement(const clsProp& tab, long recordID, int browseMode, const QString& orderBy,
                            BrowseCondition& out);

// The rows of the child grid for a row of a grid tab: a tab of bills
// (OrderType not 0) whose TabData is 7 or 8 reads the lines of the row's bill
// (BillCode = code; bill types 51 and 3651 from the line table of 51); a tab
// of sub-table rows with a child grid reads its ChildTableName by PID = id.
// Other tabs, and tables that are no plain names, have none: false, out
// left alone.
bool ChildRowsStatement(const clsProp& tab, const QString& code, long id, BrowseCondition& out);

// The Remark of the record (found false, text empty, when the record is gone).
Result ReadRemark(db::Connection& c, const QString& table, long recordID, QString& text, bool& found);

// What the edit rules of a record need to know of the operator.
struct RecordEditFacts {
    bool mayAudit = false;   // holds the audit right of the form's object
    bool onlyOwn = false;    // system parameter OnlyOperMe is 1
    QString userName;        // the operator
};
// The edit rules of a stored record: the administrator of Sys_Users is never
// changed; an operator without the audit right may not change a record
// whose approval has begun (AuthResult neither empty nor "未通过"), nor, with
// onlyOwn, one another operator made (BillMan). A missing record passes.
// A refusal carries the text the operator is shown.
Result CheckRecordEdit(db::Connection& c, const QString& table, long recordID, const RecordEditFacts& facts);

// The outcome of a remark write.
enum class RemarkWrite { Written, Unchanged, NoRecord, Refused };
// Writes text into the record's Remark when it differs from the stored one,
// after the edit rules; an equal text, or a record that is gone, writes
// nothing. A refusal of the rules (outcome Refused) or of the database
// fails with its reason.
Result WriteRemark(db::Connection& c, const QString& table, long recordID, const QString& text,
                   const RecordEditFacts& facts, RemarkWrite* outcome = nullptr);

// ---- grid tabs (kind 5) -------------------------------------------------------

// The rows of a grid tab for the record (ID recordID, whose Code and Name
// are code and name), the sort clause orderBy appended:
// - a tab of bills (OrderType not 0) lists the bills of its table naming the
//   record: by ObjID, or by the party's code and name (3: Customer, 5 and 31:
//   Vender), or by the record's code in OldCode (51 and 3651, both read as
//   51); 48 lists 48, 41 and 44 too; other types by ObjID and the type. A
//   table named exactly "Hotel_SFB" lists its rows by CustomerCode alone.
// - a tab of sub-table rows (OrderType 0) lists the rows of its ViewName, else
//   its TableName, by ObjID, with the columns of its SqlFieldList ("*" when
//   empty); the approval steps (OA_AuthStep, any case) of the form's own
//   table only (DBID = formGridType).
// Every value is bound; a table that is no plain name fails.
Result TabGridStatement(const clsProp& tab, long recordID, const QString& code, const QString& name, long formGridType,
                        const QString& orderBy, BrowseCondition& out);

// The parties of the bill types: 1, 4, 5, 31 and 33 have a vendor, 51 and 3651
// the record's code as OldCode, the others a customer.
enum class BillParty { Vendor, OldCode, Customer };
BillParty BillPartyOf(long orderType);

// What the bill form is opened with from a row of a bill tab.
struct PropBillArgs {
    int oper = 3;          // 3 the row's bill, 2 a new bill
    long recordID = 0;     // the current record: the bill's ObjID
    QString code, name;    // the record's Code and Name
    QString rowCode;       // the row's bill number (oper 3)
    long rowOrderType = 0; // the row's OrderType column, 0 without a current row
    bool memberAgio = false; // the running product takes the member's discount
    double agio = 0;       // that discount (YHAgio)
};
// The bill for the bill form and the type it opens with: oper 3 reads the
// stored bill of the row (3651 looked up as 51), and fails when it is gone;
// both set the record's ID and code and its party by the bill type; a tab
// of type 48 opens the type of the row's OrderType column when a row is
// current.
Result PropBill(db::Connection& c, const clsProp& tab, const PropBillArgs& args, clsOrderPtr& bill, long& openType);

// ---- property copy ----------------------------------------------------------

// Copies the rows sourceIDs of the tab's table (rows of the record
// currentID) to every record of targets other than currentID (a target
// of 0 or less names no record and is passed over): each a new
// row with every column as stored (types and Null kept), ObjID the target
// record and a new ID from the table's numbering (GetNewIDs: past the
// largest ID, on a server past those another station holds). One
// transaction: a failure leaves the table as it was and gives its reason.
// copied counts the rows written; progress (when given) gets the share of
// the targets done, 0 to 100, after each target.
Result CopyTabRows(db::Connection& c, const QString& table, const QList<long>& sourceIDs, long currentID,
                   const QList<long>& targets, int& copied, const std::function<void(int)>& progress = {});

// ---- relation rows ----------------------------------------------------------

// Whether a tab lists relation rows of CRM_RelInfo (TabData 9, 10, 11).
bool IsRelationTab(const clsProp& tab);
// The outcome of a relation cell's write.
enum class RelationWrite { Written, NotDate, NoColumn, NoRow, Failed };
// Writes the text of the cell keyed key into the CRM_RelInfo row of the
// ID: relbegintime, nextreldate and bookindate (any case) only as dates
// (stored as the date; an empty text stores Null), other columns as the
// text typed. A key that names no column of the table, a row that is gone
// and a refused write fail with the reason; outcome tells which.
Result WriteRelationCell(db::Connection& c, long id, const QString& key, const QString& text,
                         RelationWrite* outcome = nullptr);

// Brings a system database up to the tab definitions: TabPropM and
// TabPropInfo made when missing and given their shipped rows from the
// program's own system database (shipped; null: tables without rows), the
// columns an older table lacks added. One transaction: a failure leaves the
// tables as they were and gives its reason.
Result UpgradeTabTables(db::Connection& sys, db::Connection* shipped);

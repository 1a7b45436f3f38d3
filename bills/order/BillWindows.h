#pragma once
// The windows of other modules that the bill form opens: the goods finder,
// the master-data browse form as a picker, the bill finder, the import
// dialog, the layout designer and the stock-take base of a stock count.
// Those modules are not part of this build yet: the default service tells
// the operator so (ShowNotBuilt) and does nothing else; an installed
// service opens the real windows. Tests install a fake.
//
// The windows answer the form that opened them through its public
// operations (ControlHost: SetControlText, SetMtl, InsertMtl, ReplaceMtl;
// BarCodeImportHost: GridImpMtlByBarCode).
#include "bills/record/clsOrder.h"
#include "goods/line/clsMtl.h"
#include <QString>

namespace forms { class Form; }
namespace grid { class GridModel; }

// A list window that shows bills (the master-data browse form): the bill
// form confirmed with OK hands it the bill; operType 2 adds a row for a new
// bill, any other value refreshes the current row.
class OrderListHost {
public:
    virtual ~OrderListHost() = default;
    virtual void LoadOrderToGridByRow(const clsOrderPtr& order, long operType) = 0;
};

class BillWindows {
public:
    virtual ~BillWindows() = default;
    // Each block below belongs to one part of the bill form: add the windows
    // your part opens inside your own block, each defaulting to ShowNotBuilt.
    // ---- form set-up, options and commands ----
    // The goods browser as the form's goods finder (kind 1, the calling
    // form, the current line or null); modal as the form is.
    virtual void ShowGoodsFinder(forms::Form* caller, const clsMtlPtr& line, bool modal);
    // The layout and report-template designer (table "OrderDftRpt"): true
    // when the layout was changed and confirmed.
    virtual bool ShowDBStyle(forms::Form* owner, long id, long id2, const QString& table);
    // The import dialog of goods lines over the line grid (parent: the main
    // window's form, owner objID of the lines).
    virtual void GridImportMtl(forms::Form* parent, grid::GridModel* grid, long gridType, const QString& table, long objID);
    // The stock-take base of a stock-count bill: replaces the goods lines of
    // the grid by one line per goods item of the warehouse's book stock (the
    // warehouse compared as given), asking first when the grid has lines.
    // True when the lines were replaced.
    virtual bool AnlyPDCKCJB(forms::Form* caller, grid::GridModel* grid, const QString& warehouse);

    // ---- header keys and fill-in ----

    // ---- header events, pickers and bill-wide line updates ----
    // The master-data browse form as a picker of one record of the kind
    // (4 the bills' old codes, 6 the same for product 36), modal over the
    // main window; a chosen row goes to the caller's SetControlText.
    virtual void ShowCustomerPicker(forms::Form* caller, int kind);

    // ---- line editing and totals ----

    // ---- line insertion, related lines, adding and deleting ----
    // The master-data browse form as the technician list of a labour service
    // picked in the goods tree (modal over the main window).
    virtual void ShowTechnicianPicker(forms::Form* caller);
    // The type-list dialog behind a line cell button (list key "191K"
    // subjects with their tree, "193K" summary texts): true with the chosen
    // text ("code|name" for a subject, the name for a summary) when confirmed.
    virtual bool ShowTypeSetPick(forms::Form* caller, const QString& listKey, const QString& table, bool showTree,
                                 QString& picked);

    // ---- printing, price dialog, unique codes ----

    // ---- related-bill picker ----
    // The bill finder in its goods-movement mode for the bill form (modeless).
    virtual void ShowFindOrder(forms::Form* caller, long orderType);

    // ---- bar codes and the detail grid ----
    // The import dialog over the grid (modeless); when it finishes with a
    // key column it calls the caller's GridImpMtlByBarCode.
    virtual void ShowImpData(forms::Form* caller, grid::GridModel* grid, long gridType, const QString& table, long objID,
                             const QString& keyColumn);
};

// A module's service: it opens the windows its own folder builds (the
// methods it overrides) and leaves every other window to the service that
// was installed before it (before; null: the default service).
class ForwardingBillWindows : public BillWindows {
public:
    BillWindows* before = nullptr;

    void ShowGoodsFinder(forms::Form* caller, const clsMtlPtr& line, bool modal) override;
    bool ShowDBStyle(forms::Form* owner, long id, long id2, const QString& table) override;
    void GridImportMtl(forms::Form* parent, grid::GridModel* grid, long gridType, const QString& table, long objID) override;
    bool AnlyPDCKCJB(forms::Form* caller, grid::GridModel* grid, const QString& warehouse) override;
    void ShowCustomerPicker(forms::Form* caller, int kind) override;
    void ShowTechnicianPicker(forms::Form* caller) override;
    bool ShowTypeSetPick(forms::Form* caller, const QString& listKey, const QString& table, bool showTree,
                         QString& picked) override;
    void ShowFindOrder(forms::Form* caller, long orderType) override;
    void ShowImpData(forms::Form* caller, grid::GridModel* grid, long gridType, const QString& table, long objID,
                     const QString& keyColumn) override;

protected:
    BillWindows& Before();
};

// The installed service (the default one unless another is installed).
BillWindows& BillWins();
// Installs a service (null: the default again); returns the one before.
BillWindows* InstallBillWindows(BillWindows* service);

#pragma once
// The detail tabs of a browse form as their editor changes them, without
// widgets: which columns of the tab list may be edited, how a shown flag
// reads, and the save of the shown flags and captions.
//
// The tabs are the TabPropInfo rows of one product (SoftID) in the system
// database, listed by OrderNo. The editor writes two columns of a row,
// TabVisible (1 shown, 0 hidden) and TabCaption; the moves renumber OrderNo
// through the grid library. Every value goes into the statements bound.
#include "core/Result.h"
#include <QList>
#include <QString>

namespace db { class Connection; }

// The form whose detail tabs the editor changes: asked to build its tabs
// again from their definition rows after a save (the browse form
// implements it). lID 0: the tabs of the form's whole tab set.
class TabPropOwner {
public:
    virtual ~TabPropOwner() = default;
    virtual void InitTabPropEx(long lID = 0) = 0;
};

// The table the editor works on.
inline constexpr const char* kTabPropTable = "TabPropInfo";

// The statement that lists the tabs of a product, in their order.
QString TabPropListSql(long softID);

// Whether the operator may edit the column of the tab list keyed key: only
// the columns the save writes, TabVisible and TabCaption (key compared
// exactly, as the grid's column keys are).
bool TabPropColumnEditable(const QString& key);

// The value a shown-flag cell saves: 1 for True (any letter case) or a
// number other than 0, 0 for False or 0, and 1 for anything that reads as
// neither (an empty cell).
int TabVisibleValue(const QString& text);

// One row of the tab list as the save takes it.
struct TabPropEdit {
    long id = 0;          // the row's TabPropInfo ID
    QString visible;      // the text of its TabVisible cell
    QString caption;      // the text of its TabCaption cell
};

// Writes the shown flag and the caption of every row into the table (a
// plain name; empty: TabPropInfo), all in one transaction: a refused
// statement, or a row whose ID names no row of the table, leaves the table
// as it was and fails with the reason (the row's caption named).
Result SaveTabProps(db::Connection& sys, const QList<TabPropEdit>& rows, const QString& table = {});

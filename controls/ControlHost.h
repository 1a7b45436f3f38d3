#pragma once
// What a form that hosts generated controls offers to the pickers and fills
// of its collection. A form implements it beside forms::Form; the click
// dispatch and the pickers find it through the collection's form (HostOf).
// A form that does not implement it receives nothing.
#include <QString>

class ControlItems;
class clsMtl;
namespace forms { class Form; }
namespace grid { class GridModel; }

class ControlHost {
public:
    virtual ~ControlHost() = default;
    // A choice made in a master-data picker or the group-tree picker: the
    // chosen row's code, text and identifier (once per chosen row).
    virtual void SetControlText(const QString& sCode, const QString& sText, int lID) = 0;
    // The goods line chosen in the goods picker.
    virtual void SetMtl(const clsMtl& cMtl) { (void)cMtl; }
    // A goods line the goods picker or the bill finder adds as a new line
    // (after the current row when bAddRow, else at it), or puts in place of
    // the current line.
    virtual void InsertMtl(const clsMtl& tMtl, bool bAddRow = true) { (void)tMtl; (void)bAddRow; }
    virtual void ReplaceMtl(const clsMtl& tMtl) { (void)tMtl; }
    // A technician (with his queue number) or a resource chosen in the
    // hospitality lists of the browse form, for the header field whose picker
    // is open.
    virtual void InsertMtlEx(const QString& code, const QString& name, const QString& queue = {})
    {
        (void)code; (void)name; (void)queue;
    }
    // The form's command identifier (handed to the group-tree picker).
    virtual int GetMsgID() const { return 0; }
};

// The host of a form, or null when the form does not implement ControlHost.
ControlHost* HostOf(forms::Form* form);
// The host of the collection's form.
ControlHost* HostOf(const ControlItems& items);

// What a form that takes lines from the related-bill picker offers it: the
// bill form and the record input form. Each returns false when the pass
// ended early (a refusal or an error); the picker does not look further.
class RelOrderHost {
public:
    virtual ~RelOrderHost() = default;
    // What every selected source bill of the picker's list grid brings
    // (columns Code and OrderType).
    virtual bool InsertRelOrderInfo(grid::GridModel& grdSrc) = 0;
    // The open lines of one source bill, or the one line lID of goods sCLCode.
    virtual bool InsertMtlByRelOrder(const QString& sCode, long lngOrderType, const QString& sCLCode = {},
                                     long lID = 0) { (void)sCode; (void)lngOrderType; (void)sCLCode; (void)lID; return false; }
    // The requisition rows that list bill sCode, as money lines.
    virtual bool InsertFeeBySQD(const QString& sCode, long lngOrderType) { (void)sCode; (void)lngOrderType; return false; }
};

// What a form offers the import dialog: the chosen rows of its grid, read
// as bar codes and quantities; and the word that the dialog put lines into
// the form's grid itself, so the form takes them as any other lines (its
// totals, its changed mark).
class BarCodeImportHost {
public:
    virtual ~BarCodeImportHost() = default;
    virtual void GridImpMtlByBarCode(grid::GridModel& grdSrc) = 0;
    virtual void GridLinesImported(grid::GridModel& grid) { (void)grid; }
};

#pragma once
// Fill-ins of dependent fields from a linked record: when a generated form
// gets a project, a contract, a seal, a department or an employee, the items
// that name fields of that record are filled from it. Items are found by
// field name (any letter case) and skipped when the form has none; every
// value is written as text (Null as the empty text). Names and codes reach
// the statements as bound values.
//
// Records read (account set):
//   HT_XMB        xmname = Name (tag = ID), HTCust1..HTCust5, XMVal1..XMVal5
//   HTB           htcode = Code, projname = Name, Custom1..Custom3
//   HT_YZB        yzcode = Code of a seal in state "正常" not lent to a project
//   Pub_TypeDetail deptcode = Code
//   RS_Employee   EmpMan = Name, DepartMent = NewDepartMent
#include <QString>

class ControlItems;

// A form that is told which contract its fields were filled from (the record
// input form keeps it as the record's object). A form that is not one is
// told nothing.
class ContractHost {
public:
    virtual ~ContractHost() = default;
    virtual void SetObjID(int id) = 0;
};

// The project of that name (id below 1) or of that id fills its items and
// id takes its ID (the first row when several share the name). No project,
// no connection or a statement that cannot run: nothing changes. Each item
// is a step of its own: a field the record lacks leaves its item as it was.
void UpdateCtrlByXMB(ControlItems& items, const QString& name, int& id);

// The same for a contract; a ContractHost form is told the contract's ID.
void UpdateCtrlByHTB(ControlItems& items, const QString& name, int& id);

// Whether a row picked for a field stands, filling its code field: "yzname"
// takes a seal (HT_YZB) that is in the state "正常" and not lent to a project
// (a warning says why not otherwise) and writes its Code into yzcode;
// "department" takes an entry of the classification lists and writes its
// Code into deptcode; any other field stands as it is. A missing row gives
// false; an unexpected error is logged ("mdlControl",
// "UpdateCtrlCodeByName", the field as context) and gives false.
bool UpdateCtrlCodeByName(ControlItems& items, const QString& fieldName, int id);

// The employee of that code fills EmpMan (Name) and DepartMent
// (NewDepartMent); true when the employee was found. No employee, or a
// statement that cannot run: false, nothing changes, nothing is logged.
bool UpdateEmpByCode(ControlItems& items, const QString& code);

#pragma once
// Saving a product's bill of materials from its grid, and the audit mark of
// the bill, on the open account set (gDbAdo()); every value is bound.
//
// The bill is the grid's data rows (column "Code" the component, the row's
// goods line carrying Amount, BarCode, CodeEx, the custom texts and Remark):
// a row whose code is empty is no component and is left out. The save checks
// first, then writes in one transaction: the product's SC_BOM rows are
// deleted and the rows written again with new identifiers, OrderNo the grid
// row, and at the first save (no maker yet) the product's goods row gets the
// maker and the date. A check or a write that fails leaves the database and
// the product record as they were.
//
// The maker and the audit state (BillMan, BillDate, CheckFlag, AuthMan,
// AuthDate) are columns of the product's Pub_CJB row, found by its ID.
#include "core/Result.h"
#include <QDate>
#include <QString>

namespace grid { class GridModel; }
class clsMtl;

// The checks before a save, in this order, the first refusal told in the
// reason: a component naming no goods of Pub_CJB ("编码【X】 的商品不存在！"),
// a code held by two rows ("编码【X】 已经存在！", letter case ignored), the
// product's own code ("编码【X】 跟主编码相同，请重新选择!"), then the cycle
// check against the saved bills (IsValidBOM, which shows its own message and
// refuses when a query of its walk failed; the reason is then empty).
Result CheckBomRows(const grid::GridModel& g, const QString& productCode);

// The save of the grid as the bill of materials of product (its Code and ID
// must be set). userName and today stamp a first save. On success the
// product record holds the stamp and every row its new identifier (its line
// and its "ID" cell); on failure all of them are as they were.
Result SaveBomGrid(grid::GridModel& g, clsMtl& product, const QString& userName,
                   const QDate& today = QDate::currentDate());

// Audits (kind 1) or un-audits (kind 0) the product's bill of materials and
// stores the mark in its goods row. Refusals: auditing an audited bill
// ("已经审核不能再审核！"), a product without ID ("还未选择单据！请选择单据！或先保存当前单据！"),
// and, with auditSame 1, an un-audit by another user than the auditor
// (the box text of the system's rule, number 1 marks it as information).
// A store that fails gives "无法完成此操作" and puts CheckFlag, AuthMan and
// AuthDate of the record back as they were.
Result StoreBomAudit(clsMtl& product, int kind, const QString& userName, int auditSame,
                     const QDate& today = QDate::currentDate());

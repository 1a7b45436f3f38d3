#pragma once
// Goods files (.mtl): SQLite files that carry goods between account sets and
// between bills. Every goods file is a copy of the template Data/vqMtl.mtl in
// the data folder, so it holds all four tables of the format: the goods
// library (Pub_CJGroup, Pub_CJB, SC_BOM) and the price list (Pub_CJPrice,
// one row per bill line, its columns named after the goods line's members).
// A goods file is a local file in both modes: it is opened on a connection of
// its own (kind 0), never on the account set's.
//
// The price list is keyed by the pair (goods code, unit), compared exactly
// (upper and lower case distinct): a code and a unit are never run together,
// so code "A1" with unit "0" and code "A" with unit "10" are two keys.
//
// A grid row that carries no goods line, or only the empty line (no code, no
// name) of the row the operator types the next goods into, is no line of the
// bill: the export writes nothing for it and the import leaves it alone.
#include "core/Result.h"
#include <QString>
#include <memory>

namespace db { class Connection; }
namespace grid { class GridModel; }

// The template goods files are copied from: Data/vqMtl.mtl under the data
// folder (DataRoot()).
QString MtlTemplatePath();

// Opens the goods file at path into conn, a connection of its own (kind 0).
// With create a missing file is first copied from the template (a file that
// exists is opened as it is); without it a missing file is a failure and
// nothing is made. The password is accepted and not used: goods files carry
// none, so a file opens alike with and without one. On failure conn is null,
// the reason says which file and why, and a file this call copied is gone.
Result OpenMtlFile(const QString& path, bool create, std::unique_ptr<db::Connection>& conn,
                   const QString& password = {});

// Writes the goods lines of the grid's data rows into the price list of the
// goods file at path (made from the template when missing): the old rows
// are deleted and one row per line is stored by field name, all in one
// transaction. On failure the file holds what it held before (a file made by
// this call is removed) and the reason tells why.
Result ExportPriceList(const grid::GridModel& g, const QString& path);

// Reads the price list of the goods file at path and prices the grid's lines
// from it: the first row of each (code, unit) pair counts, later ones are
// passed over. A matched line takes CostPrice, SalePrice, CJPrice (through
// its property) and then the row's tax-inclusive Price (when the row has
// none, the one its CJPrice and Cess make) through UpdatePrice, so that the
// line's own tax rate gives the deal price; every line, matched or not,
// then has its quantity, price and money columns rewritten
// (UpdateTailGridByRow). The file is read whole before any line changes, so
// a failure leaves every line as it was.
Result ImportPriceList(grid::GridModel& g, const QString& path);

// The bill form's "导出单价" (mode other than 1) and "导入单价" (mode 1):
// the save or open dialog of kind "mtl", then the export or the import, and
// "已经成功导出！" / "已经成功导入！" with the warning icon. A cancelled dialog
// does nothing. A failure is logged (mdlMtl, LoadProp) and told to the
// operator in a warning box. True when prices were imported into the lines.
bool LoadProp(grid::GridModel& g, int mode);

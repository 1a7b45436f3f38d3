#pragma once
// The import commands of the list windows. Each sets up the one import
// wizard (a loaded one is reused, its earlier target replaced) and shows it
// owned by the main window without blocking the caller; when a modal window
// is up (the caller itself may be one) the wizard is shown modal over it.
//
//   ProcImport       master records of strTable into a group of strTableGroup
//   ProcImportProp   detail rows (member payments, property rows) of strTable,
//                    their owners found in strTableGroup, lngParentID the
//                    owner of rows that name none
//   ProcImportTree   rows of a type tree's table
//   GridImportMtl    goods lines into a grid (table and owner of its lines)
#include <QString>

namespace forms { class Form; }
namespace grid { class GridModel; }
namespace tree { class TreeModel; }
class dlgImpData;

void ProcImport(forms::Form* frmP, long lngParentID, long lngGridType, const QString& strTableGroup,
                const QString& strTable, grid::GridModel* Grid, const QString& strCaption);
void ProcImportProp(forms::Form* frmP, long lngParentID, long lngGridType, const QString& strTableGroup,
                    const QString& strTable, grid::GridModel* Grid, const QString& strCaption);
void ProcImportTree(forms::Form* frmP, long lngParentID, long lngGridType, const QString& strTableGroup,
                    const QString& strTable, tree::TreeModel* tree, const QString& strCaption);
void GridImportMtl(forms::Form* frmP, grid::GridModel* Grid, long lngGridType, const QString& strTable, long lObjID);
// The bill form's bar-code list: the rows go back to the caller's
// GridImpMtlByBarCode (BarCodeImportHost) by the column keyed strField.
void ShowImpBarCodes(forms::Form* frmP, grid::GridModel* Grid, long lngGridType, const QString& strTable, long lObjID,
                     const QString& strField);

// The wizard in use (the loaded one, or a new one); for tests.
dlgImpData* ImpDataWizard();

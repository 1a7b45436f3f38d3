#pragma once
// The product identity and the product's row of SoftParm in the system database.
#include <QList>
#include <QString>

class QObject;

struct SoftParmValues {
    int SoftID = 0;
    QString Brand, ProductCaption, CompanyName, CompanyFolder;
    int BomSwitch = 0;   // 1 = no bill-of-materials features
    int PlanSwitch = 0;  // non-zero = related purchase-plan commands
    // Copied from SoftParm.
    QString Caption, GridType, TableGroup, TableName, StrIndex, StrNavIndex, RoleStrIndex,
        StrGridListIndex, RptStrIndex, DftDBMtlFile, TableColor, DftCfgFile;
    double ColorObjID = 0;
    QString DBIDIndex, FLowIndex, CheckList; // definition version 3 and later
    QString PropTable;                       // "TabPropInfo"
};
SoftParmValues& SoftParm();

void SetProductParm();
// Reads the product's SoftParm row; ends the program when it cannot.
void InitSoftParm();
// The product's tailoring of the workspace's main tab control (a
// panes::TabControl or its model): our tab control needs none beyond the
// product identity, which is set again here.
void InitDocTabs(QObject* tabControl);

// The report IDs of a comma list such as RptStrIndex ("1,2, 5"); parts that
// are no whole number, and 0 (no report has it: a product's list "0" limits
// nothing), are left out.
QList<long> ParseRptIndex(const QString& list);

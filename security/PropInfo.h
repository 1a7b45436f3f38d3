#pragma once
// One detail tab of a master-data browse form: a row of TabPropM,
// TabPropInfo or DBTblList. The rights tests read its identifier, grid type
// and control type; the browse form keeps the rest.
#include <QString>

struct clsProp {
    long ID = 0;
    int GridType = 0;
    int ControlType = 0;
    long TabIndex = 0;    // position of the tab, counted by the tab set-up
    QString TabCaption;   // also the title of the tab's exports
    long TabData = 0;
    bool TabVisible = true;
    bool HasToolBar = false;
    long GridChild = 0;   // grid type of the child grid
    QString TableName;    // rows with ObjID = the current record
    QString ChildTableName;
    QString ViewName;
    long GridChildWidth = 0;
    long OrderType = 0;   // bill type of a tab of bills
    QString SqlFieldList;
    // The position followed by "K" ("0K" for the first tab).
    QString Key() const { return QString::number(TabIndex) + QLatin1Char('K'); }
};

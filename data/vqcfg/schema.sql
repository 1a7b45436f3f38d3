-- System database: product rows, versions, window positions, reports and the screen definitions (grids, bill types, business tables and their layouts).

-- Product rows, one per software identifier.
CREATE TABLE SoftParm (
  SoftID INTEGER,
  Name VARCHAR(100),
  Caption VARCHAR(100),
  GridType INTEGER,
  TableGroup VARCHAR(50),
  TableName VARCHAR(50),
  ViewName VARCHAR(50),
  ParentKey VARCHAR(50),
  StrIndex TEXT,
  StrNavIndex TEXT,
  RoleStrIndex TEXT,
  StrGridListIndex TEXT,
  RptStrIndex TEXT,
  DftDBMtlFile VARCHAR(100),
  TableColor VARCHAR(50),
  DftCfgFile VARCHAR(100),
  ColorObjID INTEGER,
  DBIDIndex TEXT,
  FLowIndex TEXT,
  CheckList TEXT,
  TableList TEXT
);

-- Schema version of this database per data version.
CREATE TABLE DBInfo (
  DBVer INTEGER,
  DBSysVer INTEGER
);

-- Version of the definitions.
CREATE TABLE SysVer (
  ValueF INTEGER
);

-- 1 once the definitions have been filled from the product's definition file.
CREATE TABLE SysInfo (
  ValueF INTEGER
);

-- Saved window positions and pane sizes.
CREATE TABLE RegPostion (
  Name VARCHAR(255),
  State INTEGER,
  Left FLOAT,
  Top FLOAT,
  Width FLOAT,
  Height FLOAT
);

-- Reports and analyses, arranged as a tree.
CREATE TABLE AnlyList (
  ID INTEGER,
  ParentID INTEGER,
  OrderNo INTEGER,
  Code VARCHAR(50),
  Name VARCHAR(100),
  RelKey VARCHAR(255),
  GridType INTEGER,
  SqlQuery TEXT,
  tblType INTEGER,
  SqlConType INTEGER,
  ShowPhoto INTEGER,
  RptFileName VARCHAR(255),
  TblName VARCHAR(50),
  DateCode VARCHAR(50),
  BuildType INTEGER,
  IsTip INTEGER,
  TipDays INTEGER,
  GroupCode VARCHAR(255),
  ChartType VARCHAR(50),
  ShowXJ INTEGER,
  ShowZJ INTEGER,
  RsCount INTEGER,
  IsHide INTEGER
);

-- The second copy of the report definitions: the analysis areas the menus
-- open (采购分析, 销售分析, 仓库分析, 往来分析), same columns.
CREATE TABLE AnlyListEx (
  ID INTEGER,
  ParentID INTEGER,
  OrderNo INTEGER,
  Code VARCHAR(50),
  Name VARCHAR(100),
  RelKey VARCHAR(255),
  GridType INTEGER,
  SqlQuery TEXT,
  tblType INTEGER,
  SqlConType INTEGER,
  ShowPhoto INTEGER,
  RptFileName VARCHAR(255),
  TblName VARCHAR(50),
  DateCode VARCHAR(50),
  BuildType INTEGER,
  IsTip INTEGER,
  TipDays INTEGER,
  GroupCode VARCHAR(255),
  ChartType VARCHAR(50),
  ShowXJ INTEGER,
  ShowZJ INTEGER,
  RsCount INTEGER,
  IsHide INTEGER
);

-- Countries and provinces (AreaGroup: ParentID 0 countries, 1 provinces) and
-- the cities of each province with their post codes (AreaCity: ObjID is the
-- province's AreaGroup ID; the post code is the first column).
CREATE TABLE AreaGroup (
  ID INTEGER,
  ParentID INTEGER,
  OrderNo INTEGER,
  Code VARCHAR(50),
  Name VARCHAR(100)
);

CREATE TABLE AreaCity (
  PostCode VARCHAR(20),
  ID INTEGER,
  ObjID INTEGER,
  OrderNo INTEGER,
  City VARCHAR(100)
);

-- Workspace page layouts: ListViewPos (the functions of each page) and
-- ListRelViewPos (the related functions), one row per icon and page, its
-- place in twips.
CREATE TABLE ListViewPos (
  CurPage INTEGER,
  No INTEGER,
  Key VARCHAR(50),
  Name VARCHAR(100),
  Left FLOAT,
  Top FLOAT
);

CREATE TABLE ListRelViewPos (
  CurPage INTEGER,
  No INTEGER,
  Key VARCHAR(50),
  Name VARCHAR(100),
  Left FLOAT,
  Top FLOAT
);

-- The main window's command bars (CmdBarItem, CmdBarState). CmdBarItem holds
-- one row a control: BarID 1 is the menu bar, 143 the tool bar "标准"; ItemNo
-- numbers the rows, ParentNo is the ItemNo of the pop-up a control sits in (0:
-- on the bar itself), OrderNo its place there. CmdID is the command identifier
-- (-1 for a pop-up without one), CmdKey the short English key of its tool tip,
-- IsPopup 1 for a pop-up, BeginGroup 1 for a control with a separator before
-- it. CmdBarState gives the rule that decides whether a command is enabled
-- (Never, ActiveChild, FileDB, ShowDebug, SoftID, LanKind).
CREATE TABLE CmdBarItem (
  ItemNo INTEGER,
  BarID INTEGER,
  ParentNo INTEGER,
  OrderNo INTEGER,
  CmdID INTEGER,
  Caption VARCHAR(100),
  CmdKey VARCHAR(50),
  Category VARCHAR(50),
  BeginGroup INTEGER,
  IsPopup INTEGER
);

CREATE TABLE CmdBarState (
  CmdID INTEGER,
  Rule VARCHAR(20)
);

-- CmdTable: the command router's table, one row per command identifier the
-- router serves. Pattern: 1 bill form, 2 bill finder, 3 browse form, 4 type
-- list, 5 grouped type list, 6 report, 7 record addition, 8 tool dialog,
-- 9 action, 10 no effect. Kind names the window or action (empty: none).
-- RightID: right 1 of that object is tested besides the command's own.
-- MsgID: the identifier handed to SetMsgID (empty: SetMsgID is not called).
-- Before / After: further calls before and after SetMsgID, ";"-separated
-- "Name value" entries (HideProp: the "HideProp" argument test).
CREATE TABLE CmdTable (
  CmdID INTEGER,
  Pattern INTEGER,
  Kind VARCHAR(30),
  Caption VARCHAR(50),
  Instance VARCHAR(10),
  RightID INTEGER,
  InitName VARCHAR(20),
  NumArg INTEGER,
  TextArg VARCHAR(50),
  TextArg2 VARCHAR(50),
  KeyField VARCHAR(50),
  Flag INTEGER,
  Conn VARCHAR(10),
  MsgID INTEGER,
  Setting VARCHAR(20),
  ParentValue INTEGER,
  Modal INTEGER,
  Before VARCHAR(200),
  After VARCHAR(200)
);

-- SysTblRelD: what depends on a record of a master table when it is deleted.
-- TableRel: the dependent tables, joined by "|"; RelKey: their column(s)
-- holding the record's value, joined by ","; RelField: the record's field(s)
-- whose values those columns hold, pair by pair (empty: the record's ID);
-- RelKey2: a further column equal to the master table's list identifier
-- (tables several masters share); RelMode: 0 the dependent rows are deleted
-- with the record, 1 a dependent row refuses the delete (the record is in use).
CREATE TABLE SysTblRelD (
  ID INTEGER,
  TableName VARCHAR(50),
  TableRel TEXT,
  RelKey VARCHAR(100),
  RelKey2 VARCHAR(50),
  RelField VARCHAR(100),
  RelMode INTEGER DEFAULT 0,
  Remark VARCHAR(255)
);
-- The detail tabs of the browse form. TabPropM: the upper strip of a tab set
-- (SoftID), each tab naming through TabData the ObjID of its detail tabs;
-- TabPropInfo: the detail tabs of a set, in OrderNo order. ControlType is
-- the kind of a tab (0 the record's fields in the layout of the DBTblList
-- entry GridType names, 5 related rows, 6 pictures and files of the table
-- TableName, 7 the record's Remark); GridChildWidth keeps the band of a
-- grid tab's child grid. The flags hold 1 or 0.
CREATE TABLE TabPropM (
  ID INTEGER,
  SoftID INTEGER,
  ObjID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  TabData INTEGER DEFAULT 0,
  GridType INTEGER DEFAULT 0,
  GridChild INTEGER DEFAULT 0,
  HasToolBar INTEGER DEFAULT 0,
  TabVisible INTEGER DEFAULT 1,
  TabCaption VARCHAR(100),
  TableName VARCHAR(100),
  ChildTableName VARCHAR(100),
  ViewName VARCHAR(100),
  GridChildWidth INTEGER DEFAULT 0,
  ControlType INTEGER DEFAULT 0,
  OrderType INTEGER DEFAULT 0
);
CREATE TABLE TabPropInfo (
  ID INTEGER,
  SoftID INTEGER,
  ObjID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  TabData INTEGER DEFAULT 0,
  GridType INTEGER DEFAULT 0,
  GridChild INTEGER DEFAULT 0,
  HasToolBar INTEGER DEFAULT 0,
  TabVisible INTEGER DEFAULT 1,
  TabCaption VARCHAR(100),
  TableName VARCHAR(100),
  ChildTableName VARCHAR(100),
  ViewName VARCHAR(100),
  GridChildWidth INTEGER DEFAULT 0,
  ControlType INTEGER DEFAULT 0,
  OrderType INTEGER DEFAULT 0
);
CREATE INDEX TabPropInfo_SoftID ON TabPropInfo (SoftID);

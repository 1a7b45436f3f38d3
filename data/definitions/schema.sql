-- The definition tables: grids and their columns, bill types and their fields, business tables and their input layouts.

-- Grid types: header rows, row height and word wrap of every grid.
CREATE TABLE GridList (
  GridType INTEGER,
  SoftID INTEGER,
  FixRows INTEGER,
  RowHeight INTEGER,
  WordWrap INTEGER,
  TblName VARCHAR(50),
  ChineseName VARCHAR(100)
);

-- Grid columns: one row per column of a grid type.
CREATE TABLE GridDisp (
  ID COUNTER,
  GridType INTEGER,
  OrderNo INTEGER,
  [Key] VARCHAR(50), -- bracketed so that it is not read as a key constraint
  Name VARCHAR(250),
  Caption VARCHAR(100),
  Width INTEGER,
  DataType INTEGER,
  Alignment INTEGER,
  Format VARCHAR(100),
  IsHidden BIT DEFAULT 0,
  SqlNo INTEGER,
  SQLFlag INTEGER,
  SortMode VARCHAR(50),
  EditType VARCHAR(50),
  DBNotExist INTEGER,
  FlagC INTEGER
);

-- Bill types, with the measures of their input layout.
CREATE TABLE OrderList (
  ID INTEGER,
  ParentID INTEGER,
  OrderType INTEGER,
  Name VARCHAR(100),
  Caption VARCHAR(100),
  OrderCaption VARCHAR(100),
  BusinessType INTEGER,
  SoftID INTEGER DEFAULT 0,
  GridType INTEGER,
  GridTypeG INTEGER,
  ChildGridType INTEGER DEFAULT 0,
  RelGridType INTEGER,
  InOutType INTEGER DEFAULT 0,
  IsHide INTEGER DEFAULT 0,
  TableName VARCHAR(50),
  TableProp VARCHAR(50),
  TableGroup VARCHAR(50),
  TableGroupEx VARCHAR(50),
  TableSubView VARCHAR(50),
  TableView VARCHAR(50),
  tblName VARCHAR(50),
  TGField VARCHAR(50),
  StrNavIndex TEXT,
  PreCode VARCHAR(50),
  Format VARCHAR(50),
  AutoCode BIT DEFAULT 0,
  DateField VARCHAR(50),
  RptFileName VARCHAR(255),
  ParentPath VARCHAR(255),
  Rows INTEGER,
  Cols INTEGER,
  RowHeight FLOAT,
  ColWidth FLOAT,
  lblWidth FLOAT,
  SpaceColWidth FLOAT,
  SpaceRowHeight FLOAT
);

-- Fields of the bill types' input layouts.
CREATE TABLE OrderField (
  ID INTEGER,
  ObjID INTEGER,
  GridType INTEGER,
  OrderType INTEGER,
  Row INTEGER,
  Col INTEGER,
  Code VARCHAR(50),
  Name VARCHAR(100),
  Title VARCHAR(100),
  Field VARCHAR(100),
  Style INTEGER DEFAULT 0,
  RowCount INTEGER DEFAULT 1,
  ColCount INTEGER DEFAULT 1,
  HasButton INTEGER,
  DataType INTEGER,
  DataFormat INTEGER,
  IsMultiLine INTEGER,
  CmbStyle INTEGER,
  IsLocked INTEGER,
  NotNull INTEGER,
  BtnCaption VARCHAR(50)
);

-- Business tables: one entry per master table or document, with its input layout measures.
CREATE TABLE DBTblList (
  ID INTEGER,
  ParentID INTEGER,
  GridType INTEGER,
  GridTypeC INTEGER,
  GridTypeG INTEGER,
  SoftID INTEGER,
  Name VARCHAR(100),
  Caption VARCHAR(100),
  tblName VARCHAR(50),
  TableGroup VARCHAR(50),
  TGField VARCHAR(50),
  TableView VARCHAR(50),
  TableSub VARCHAR(50),
  TableSubView VARCHAR(50),
  TableRel VARCHAR(50),
  RelField VARCHAR(50),
  ParentPath VARCHAR(255),
  RptFileName VARCHAR(255),
  StrNavIndex TEXT,
  PropIDList TEXT,
  MsgID INTEGER,
  NeedAuth INTEGER,
  PropType INTEGER,
  ControlType INTEGER,
  HasToolBar INTEGER,
  ShowSelObj INTEGER,
  ShowExec INTEGER,
  AutoCode BIT DEFAULT 0,
  PreCode VARCHAR(50),
  DateField VARCHAR(50),
  DateCode VARCHAR(50),
  Format VARCHAR(50),
  Rows INTEGER,
  Cols INTEGER,
  RowHeight FLOAT,
  ColWidth FLOAT,
  lblWidth FLOAT,
  SpaceColWidth FLOAT,
  SpaceRowHeight FLOAT
);

-- Fields of the business tables' input layouts.
CREATE TABLE DBTblField (
  ID INTEGER,
  ObjID INTEGER,
  GridType INTEGER,
  Row INTEGER,
  Col INTEGER,
  Code VARCHAR(50),
  Title VARCHAR(100),
  Field VARCHAR(100),
  Style INTEGER DEFAULT 0,
  RowCount INTEGER DEFAULT 1,
  ColCount INTEGER DEFAULT 1,
  HasButton INTEGER,
  DataType INTEGER,
  DataFormat INTEGER,
  IsMultiLine INTEGER,
  CmbStyle INTEGER,
  IsLocked INTEGER,
  NotNull INTEGER,
  BtnCaption VARCHAR(50)
);

-- Fields of the bill headers' input layouts as the bill form and the layout
-- engine read them: the rows of OrderField with the layout measures of their
-- bill type's OrderList row on every row. The rows are kept in OrderField
-- alone (the designers and the style files work on it).
CREATE VIEW OrderListField AS
SELECT f.ID, f.ObjID, f.OrderType, f.GridType, f.Row, f.Col, f.Code, f.Name, f.Title, f.Field, f.Style,
  f.RowCount, f.ColCount, f.HasButton, f.DataType, f.DataFormat, f.IsMultiLine, f.CmbStyle, f.IsLocked,
  f.NotNull, f.BtnCaption, l.RowHeight, l.ColWidth, l.lblWidth, l.SpaceColWidth, l.SpaceRowHeight
FROM OrderField f LEFT JOIN OrderList l ON l.ID = f.ObjID;

-- Report templates offered per bill type (ObjID = OrderType), in OrderNo order;
-- FileName is the template's name below the bill type's report folder.
CREATE TABLE OrderDftRpt (
  ID INTEGER,
  ObjID INTEGER,
  OrderNo INTEGER DEFAULT 0,
  FileName VARCHAR(255),
  IsSys BIT DEFAULT 0
);

-- Report templates offered per record table (ObjID = the DBTblList ID), in
-- OrderNo order; FileName is the template's name below the table's report folder.
CREATE TABLE DBTblDftRpt (
  ID INTEGER,
  ObjID INTEGER,
  OrderNo INTEGER DEFAULT 0,
  FileName VARCHAR(255),
  IsSys BIT DEFAULT 0
);

-- Print styles of the bill types: per OrderType twelve title-and-field pairs,
-- FieldNo 0 to 8 the three body rows, 9 to 11 the footer row (three pairs a
-- row). Field is a field name of the bill type as typed (an "@" before it
-- allowed), Code that field's OrderField.Code (Null when the bill type has
-- no field of that name).
CREATE TABLE OrderStyle (
  OrderType INTEGER,
  FieldNo INTEGER,
  Title VARCHAR(100),
  Field VARCHAR(100),
  Code VARCHAR(50)
);
CREATE INDEX OrderStyle_OrderType ON OrderStyle (OrderType);

-- The equipment module's sheets entered in the record input form, loaded
-- into every account set after the bill tables (the register EquipMent and
-- the issue and stock-in lines Equip_IOD are there already; they gain the
-- columns the sheets keep up to date here).

-- The register's state: use and repair state, inspection certificate, state,
-- result and dates, where it is (project and address), custodian, using
-- department, transfer state, scrapping reason and date; ZCIOType how it came
-- in, BookInDate the day it was registered.
ALTER TABLE EquipMent ADD COLUMN UseState VARCHAR(50) DEFAULT '完好';
ALTER TABLE EquipMent ADD COLUMN WXState VARCHAR(50);
ALTER TABLE EquipMent ADD COLUMN JYZSCode VARCHAR(100);
ALTER TABLE EquipMent ADD COLUMN JYState VARCHAR(50);
ALTER TABLE EquipMent ADD COLUMN JYResult VARCHAR(255);
ALTER TABLE EquipMent ADD COLUMN JYDateL DATETIME;
ALTER TABLE EquipMent ADD COLUMN JYDateN DATETIME;
ALTER TABLE EquipMent ADD COLUMN JYPeriod VARCHAR(50);
ALTER TABLE EquipMent ADD COLUMN ProjName VARCHAR(255);
ALTER TABLE EquipMent ADD COLUMN Address VARCHAR(255);
ALTER TABLE EquipMent ADD COLUMN BGMan VARCHAR(50);
ALTER TABLE EquipMent ADD COLUMN UseDepartMent VARCHAR(100);
ALTER TABLE EquipMent ADD COLUMN DBState VARCHAR(50);
ALTER TABLE EquipMent ADD COLUMN DelReason VARCHAR(255);
ALTER TABLE EquipMent ADD COLUMN DelDate DATETIME;
ALTER TABLE EquipMent ADD COLUMN ZCIOType VARCHAR(50);
ALTER TABLE EquipMent ADD COLUMN EquipType VARCHAR(50);
ALTER TABLE EquipMent ADD COLUMN BookInDate DATETIME;
-- The label a piece carries (scanned into the sheets' bar-code box) and the
-- department it was last moved to.
ALTER TABLE EquipMent ADD COLUMN BarCode VARCHAR(50);
ALTER TABLE EquipMent ADD COLUMN NewDepartMent VARCHAR(100);
CREATE VIEW v_EquipMent AS
SELECT * FROM EquipMent;

-- Repair records (one piece of equipment, ObjID): the bill code, the days
-- from WXDate to WXEndDate, the state it leaves the equipment in (在修 while
-- under repair), the maintenance kind (一保, 二保), own (WXCorpType 0) or
-- outside repair (1) and the plan row carried out (RelID, Equip_WXJH).
CREATE TABLE Equip_WX (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  BillCode VARCHAR(50),
  WXDate DATETIME,
  WXEndDate DATETIME,
  WXState VARCHAR(50),
  BYType VARCHAR(50),
  WXCorpType INTEGER DEFAULT 0,
  WXCorp VARCHAR(100),
  WXMoney MONEYDEC DEFAULT 0,
  WXContent TEXT,
  RelID INTEGER DEFAULT 0,
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX Equip_WX_ObjID ON Equip_WX (ObjID);

-- Maintenance (Equip_WXJH) and inspection (Equip_JYJH) plans of one piece of
-- equipment: last and next date, the period and its unit, the plan's state.
CREATE TABLE Equip_WXJH (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  JHType INTEGER DEFAULT 0,
  JHState INTEGER DEFAULT 0,
  DateL DATETIME,
  DateN DATETIME,
  Period INTEGER DEFAULT 0,
  PeriodUnit VARCHAR(20),
  Remark VARCHAR(255)
);
CREATE TABLE Equip_JYJH (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  JHType INTEGER DEFAULT 0,
  JHState INTEGER DEFAULT 0,
  DateL DATETIME,
  DateN DATETIME,
  Period INTEGER DEFAULT 0,
  PeriodUnit VARCHAR(20),
  Remark VARCHAR(255)
);

-- Issue (出库, list 6027) and stock-in (入库, list 6073) sheets; their lines
-- are Equip_IOD (PID the sheet), one piece of equipment each.
CREATE TABLE Equip_IOM (
  ID INTEGER,
  Code VARCHAR(50),
  BillDate DATETIME,
  ZCIOType VARCHAR(50),
  ProjName VARCHAR(255),
  Address VARCHAR(255),
  DepartMent VARCHAR(100),
  BGMan VARCHAR(50),
  TotalAmount FLOAT DEFAULT 0,
  TotalPrice MONEYDEC DEFAULT 0,
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
-- The line's quantities: AmountEx moved by the sheet, Amount the registered
-- quantity, Amount1 / Amount2 in and out, AmountDiff the difference, with
-- their sums at Price; IOState the state it comes back in.
ALTER TABLE Equip_IOD ADD COLUMN Code VARCHAR(50);
ALTER TABLE Equip_IOD ADD COLUMN Name VARCHAR(100);
ALTER TABLE Equip_IOD ADD COLUMN IOState VARCHAR(50);
ALTER TABLE Equip_IOD ADD COLUMN AmountEx FLOAT DEFAULT 0;
ALTER TABLE Equip_IOD ADD COLUMN Amount FLOAT DEFAULT 0;
ALTER TABLE Equip_IOD ADD COLUMN AmountDiff FLOAT DEFAULT 0;
ALTER TABLE Equip_IOD ADD COLUMN Amount1 FLOAT DEFAULT 0;
ALTER TABLE Equip_IOD ADD COLUMN Amount2 FLOAT DEFAULT 0;
ALTER TABLE Equip_IOD ADD COLUMN Price PRICEDEC DEFAULT 0;
ALTER TABLE Equip_IOD ADD COLUMN SumP MONEYDEC DEFAULT 0;
ALTER TABLE Equip_IOD ADD COLUMN SumP1 MONEYDEC DEFAULT 0;
ALTER TABLE Equip_IOD ADD COLUMN SumP2 MONEYDEC DEFAULT 0;
ALTER TABLE Equip_IOD ADD COLUMN SumPrice MONEYDEC DEFAULT 0;
ALTER TABLE Equip_IOD ADD COLUMN BJMoney MONEYDEC DEFAULT 0;
ALTER TABLE Equip_IOD ADD COLUMN ISState VARCHAR(50);
ALTER TABLE Equip_IOD ADD COLUMN Memo VARCHAR(255);
CREATE VIEW v_Equip_IOD AS
SELECT D.*, E.XHType, E.UseState, E.AmountIn, E.AmountOut, E.AmountKC FROM Equip_IOD D LEFT JOIN EquipMent E ON E.ID = D.ObjID;

-- Use sheets (list 6026): from SYBeginDate to SYEndDate on a project; the
-- equipment used are the lines Equip_SYD (PID the sheet).
CREATE TABLE Equip_SYM (
  ID INTEGER,
  Code VARCHAR(50),
  SYBeginDate DATETIME,
  SYEndDate DATETIME,
  ProjName VARCHAR(255),
  DepartMent VARCHAR(100),
  BGMan VARCHAR(50),
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE TABLE Equip_SYD (
  ID INTEGER,
  PID INTEGER DEFAULT 0,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  AmountEx FLOAT DEFAULT 0,
  Memo VARCHAR(255)
);
CREATE INDEX Equip_SYD_ObjID ON Equip_SYD (ObjID);
CREATE VIEW v_Equip_SYD AS
SELECT D.*, E.XHType, E.UseState, M.SYBeginDate, M.SYEndDate FROM Equip_SYD D
LEFT JOIN EquipMent E ON E.ID = D.ObjID LEFT JOIN Equip_SYM M ON M.ID = D.PID;

-- Scrapping records: one row per piece of equipment scrapped (ObjID), with the
-- state it was in, the reason and the day.
CREATE TABLE Equip_BF (
  ID INTEGER,
  PID INTEGER DEFAULT 0,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  UseState VARCHAR(50),
  DelReason VARCHAR(255),
  DelDate DATETIME,
  Memo VARCHAR(255)
);
CREATE INDEX Equip_BF_ObjID ON Equip_BF (ObjID);

-- Disposal sheets (list 5106, Equip_FSD) and their lines (Equip_FS).
ALTER TABLE Equip_FSD ADD COLUMN BillDate DATETIME;
ALTER TABLE Equip_FSD ADD COLUMN GroupID INTEGER DEFAULT 0;
ALTER TABLE Equip_FSD ADD COLUMN DepartMent VARCHAR(100);
ALTER TABLE Equip_FSD ADD COLUMN BGMan VARCHAR(50);
ALTER TABLE Equip_FSD ADD COLUMN Remark VARCHAR(255);
ALTER TABLE Equip_FS ADD COLUMN Code VARCHAR(50);
ALTER TABLE Equip_FS ADD COLUMN Name VARCHAR(100);
ALTER TABLE Equip_FS ADD COLUMN Amount FLOAT DEFAULT 0;
ALTER TABLE Equip_FS ADD COLUMN Price PRICEDEC DEFAULT 0;
ALTER TABLE Equip_FS ADD COLUMN SumP MONEYDEC DEFAULT 0;
ALTER TABLE Equip_FS ADD COLUMN SumPrice MONEYDEC DEFAULT 0;
ALTER TABLE Equip_FS ADD COLUMN DelReason VARCHAR(255);
ALTER TABLE Equip_FS ADD COLUMN Memo VARCHAR(255);
CREATE VIEW v_Equip_FS AS
SELECT F.*, E.XHType, E.UseState FROM Equip_FS F LEFT JOIN EquipMent E ON E.ID = F.ObjID;

-- Monthly statistics of one piece of equipment (TJYear, TJMonth): days under
-- repair, days in use, running hours of the month and in all, days with a
-- running record.
CREATE TABLE Equip_TJD (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  TJYear INTEGER DEFAULT 0,
  TJMonth INTEGER DEFAULT 0,
  WHDays FLOAT DEFAULT 0,
  SYDays FLOAT DEFAULT 0,
  YZHours FLOAT DEFAULT 0,
  LJYZHours FLOAT DEFAULT 0,
  XCLYDays FLOAT DEFAULT 0
);
CREATE INDEX Equip_TJD_ObjID ON Equip_TJD (ObjID);

-- Running records (one piece of equipment, ObjID): the day (DateL), hours
-- run (Period) and the maintenance bill codes of that day (BY1 一保, BY2 二保).
CREATE TABLE Equip_YX (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  DateL DATETIME,
  Period FLOAT DEFAULT 0,
  BY1 VARCHAR(50) DEFAULT '',
  BY2 VARCHAR(50) DEFAULT '',
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX Equip_YX_ObjID ON Equip_YX (ObjID);

-- Moves of equipment to and from projects (list 4077; JCState 进行中 while on
-- site) and the asset in and out sheets of list 4108 (Equip_ZCIO).
CREATE TABLE Equip_JCD (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  JCDate DATETIME,
  ProjName VARCHAR(255),
  Address VARCHAR(255),
  JCState VARCHAR(50),
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
ALTER TABLE Equip_ZCIO ADD COLUMN JCState VARCHAR(50);
ALTER TABLE Equip_ZCIO ADD COLUMN BillDate DATETIME;

-- Asset stock-take sheets (list 5036, Equip_PDM): a department's equipment
-- counted, one line each (Equip_PDD, PID the sheet): the registered quantity
-- (Amount), the counted one (AmountEx), the difference (AmountDiff), gains
-- (Amount1) and losses (Amount2), with their sums at Price.
CREATE TABLE Equip_PDM (
  ID INTEGER,
  Code VARCHAR(50),
  BillDate DATETIME,
  DepartMent VARCHAR(100),
  EmpMan VARCHAR(50),
  TotalAmount FLOAT DEFAULT 0,
  TotalAmountEx FLOAT DEFAULT 0,
  TotalPrice MONEYDEC DEFAULT 0,
  TotalPriceEx MONEYDEC DEFAULT 0,
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE TABLE Equip_PDD (
  ID INTEGER,
  PID INTEGER DEFAULT 0,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  XHType VARCHAR(100),
  BarCode VARCHAR(50),
  Amount FLOAT DEFAULT 0,
  AmountEx FLOAT DEFAULT 0,
  AmountDiff FLOAT DEFAULT 0,
  Amount1 FLOAT DEFAULT 0,
  Amount2 FLOAT DEFAULT 0,
  Price PRICEDEC DEFAULT 0,
  SumP MONEYDEC DEFAULT 0,
  SumP1 MONEYDEC DEFAULT 0,
  SumP2 MONEYDEC DEFAULT 0,
  SumPrice MONEYDEC DEFAULT 0,
  Memo VARCHAR(255)
);
CREATE INDEX Equip_PDD_PID ON Equip_PDD (PID);
CREATE VIEW v_Equip_PDD AS
SELECT D.*, E.UseState, E.UseDepartMent FROM Equip_PDD D LEFT JOIN EquipMent E ON E.ID = D.ObjID;

-- Equipment movements, hand-overs, transfers and cost tables.

-- Statistics of days and hours.

-- Batches of printed asset documents.
-- One row per printed batch: CWCode is its ID as text and is written into
-- every document of the batch (ObjIDList the documents' IDs joined by ",",
-- tblName their table, DBID the list they were printed from); the totals of
-- the batch, its value split by asset source (1 上级调拨, 2 本级自筹) and by
-- LYType (x1 供应部队, x2 any other), and the grouping values of the batch.
-- CWFlag is the batch's finance write-off mark.
CREATE TABLE Equip_LSM (
  ID COUNTER,
  CWCode VARCHAR(50),
  BillMan VARCHAR(50),
  BillDate DATETIME,
  DBID INTEGER DEFAULT 0,
  OrderCaption VARCHAR(100),
  tblName VARCHAR(50),
  ObjIDList TEXT,
  TotalAmount FLOAT DEFAULT 0,
  TotalPrice MONEYDEC DEFAULT 0,
  TotalPrice1 MONEYDEC DEFAULT 0,
  TotalPrice11 MONEYDEC DEFAULT 0,
  TotalPrice12 MONEYDEC DEFAULT 0,
  TotalPrice2 MONEYDEC DEFAULT 0,
  TotalPrice21 MONEYDEC DEFAULT 0,
  TotalPrice22 MONEYDEC DEFAULT 0,
  EquipAddType VARCHAR(50),
  LYType VARCHAR(50),
  DepartMent VARCHAR(100),
  UseDepartMent VARCHAR(100),
  AccountType VARCHAR(100),
  LBSubject VARCHAR(100),
  OldDepartMent VARCHAR(100),
  OldUseDepartMent VARCHAR(100),
  CWFlag INTEGER DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX Equip_LSM_CWCode ON Equip_LSM (CWCode);
-- The register as its printed documents list it.
CREATE VIEW v_EquipMentEx AS
SELECT * FROM EquipMent;

-- Plans.
-- Inspection records (Equip_JYJLM, entry 6022): the day and the state the
-- inspection leaves the equipment in; one line per piece inspected
-- (Equip_JYJLD, PID the record) with the inspection plan it carries out
-- (RelID, Equip_JYJH), the certificate and the result. v_Equip_JYJLD gives
-- each line its record's day, which the run-hour plans count from.
CREATE TABLE Equip_JYJLM (
  ID INTEGER,
  Code VARCHAR(50),
  BillCode VARCHAR(50),
  JYDate DATETIME,
  JYState VARCHAR(50),
  JYCorp VARCHAR(100),
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE TABLE Equip_JYJLD (
  ID INTEGER,
  PID INTEGER DEFAULT 0,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  RelID INTEGER DEFAULT 0,
  ZSCode VARCHAR(100),
  JYResult VARCHAR(255),
  Memo VARCHAR(255)
);
CREATE INDEX Equip_JYJLD_ObjID ON Equip_JYJLD (ObjID);
CREATE VIEW v_Equip_JYJLD AS
SELECT D.*, M.JYDate, M.JYState FROM Equip_JYJLD D LEFT JOIN Equip_JYJLM M ON M.ID = D.PID;

-- Analysis work tables.

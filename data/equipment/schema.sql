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
-- The repair cycle: BeginDate the day it was taken into use, EditDate the day
-- of its last repair, WXPeriod the months between repairs and WXDateN the
-- next repair; BYDateN the next maintenance; CWFlag the finance write-off
-- mark of a printed batch.
ALTER TABLE EquipMent ADD COLUMN BeginDate DATETIME;
ALTER TABLE EquipMent ADD COLUMN EditDate DATETIME;
ALTER TABLE EquipMent ADD COLUMN WXPeriod INTEGER DEFAULT 0;
ALTER TABLE EquipMent ADD COLUMN WXDateN DATETIME;
ALTER TABLE EquipMent ADD COLUMN BYDateN DATETIME;
ALTER TABLE EquipMent ADD COLUMN CWFlag INTEGER DEFAULT 0;
-- The label a piece carries (scanned into the sheets' bar-code box) and the
-- department it was last moved to.
ALTER TABLE EquipMent ADD COLUMN BarCode VARCHAR(50);
ALTER TABLE EquipMent ADD COLUMN NewDepartMent VARCHAR(100);
-- The service life in years (fractional years allowed; a year counts 365
-- days), the store it is kept in and the rent per day while lent.
ALTER TABLE EquipMent ADD COLUMN UseYears FLOAT;
ALTER TABLE EquipMent ADD COLUMN CKName VARCHAR(100);
ALTER TABLE EquipMent ADD COLUMN DayRent MONEYDEC DEFAULT 0;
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
  TotalPrice MONEYDEC DEFAULT 0,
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
  JHType VARCHAR(50),
  JHState VARCHAR(50),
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
  JHType VARCHAR(50),
  JHState VARCHAR(50),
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
ALTER TABLE Equip_FS ADD COLUMN CWFlag INTEGER DEFAULT 0;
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

-- Movements of one asset (ObjID): checked out (出库), back in stock (入库),
-- lent (借出) or returned (归还) on JCDate (list ZCIOType); SumRent the rent
-- so far of a lent asset.
CREATE TABLE Equip_IO (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  ZCIOType VARCHAR(50),
  JCDate DATETIME,
  ProjName VARCHAR(255),
  Address VARCHAR(255),
  EmpMan VARCHAR(50),
  SumRent MONEYDEC DEFAULT 0,
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX Equip_IO_ObjID ON Equip_IO (ObjID);

-- Maintenance of one asset (ObjID): the day, the kind and the next
-- maintenance day it sets.
CREATE TABLE Equip_BY (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  BYDate DATETIME,
  BYType VARCHAR(50),
  BYContent TEXT,
  BYDateN DATETIME,
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX Equip_BY_ObjID ON Equip_BY (ObjID);

-- Transfers of one asset (ObjID) to another department, keeper and place.
CREATE TABLE EQUIP_DBGL (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  DBDate DATETIME,
  OldDepartment VARCHAR(100),
  NewDepartment VARCHAR(100),
  OldEmpMan VARCHAR(50),
  NewEmpMan VARCHAR(50),
  OldAddress VARCHAR(255),
  NewAddress VARCHAR(255),
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX EQUIP_DBGL_ObjID ON EQUIP_DBGL (ObjID);

-- Transfer documents and their approval rows (EQUIP_DBAUTH, ObjID the
-- document, FlowCurNo the step's order): the document carries the state of
-- its latest approval row.
CREATE TABLE Equip_DBM (
  ID INTEGER,
  Code VARCHAR(50),
  BillDate DATETIME,
  OldDepartment VARCHAR(100),
  NewDepartment VARCHAR(100),
  DBReason VARCHAR(255),
  AuthResult VARCHAR(50),
  FlowState VARCHAR(50),
  FlowCurStep VARCHAR(100),
  FlowCurNo INTEGER DEFAULT 0,
  AuthDate DATETIME,
  AuthMan VARCHAR(50),
  AuthManList TEXT,
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE TABLE EQUIP_DBAUTH (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  FlowCurNo INTEGER DEFAULT 0,
  FlowCurStep VARCHAR(100),
  FlowState VARCHAR(50),
  AuthResult VARCHAR(50),
  AuthNote TEXT,
  AuthMan VARCHAR(50),
  AuthDate DATETIME,
  AuthManList TEXT
);
CREATE INDEX EQUIP_DBAUTH_ObjID ON EQUIP_DBAUTH (ObjID);

-- Hand-over of every asset and asset document from one person to another:
-- the documents' maker (BillMan) and the assets' keeper (BGMan).
CREATE TABLE Equip_ZCJJ (
  ID INTEGER,
  Code VARCHAR(50),
  BillDate DATETIME,
  OldBillMan VARCHAR(50),
  NewBillMan VARCHAR(50),
  OldBGMan VARCHAR(50),
  NewBGMan VARCHAR(50),
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
ALTER TABLE Equip_ZCIO ADD COLUMN CWFlag INTEGER DEFAULT 0;
ALTER TABLE Equip_ZCCZ ADD COLUMN CWFlag INTEGER DEFAULT 0;
ALTER TABLE Equip_ZCBG ADD COLUMN CWFlag INTEGER DEFAULT 0;

-- Running costs: fee allocations (Equip_FYM) shared out over their detail
-- rows in Equip_FY (PID the allocation), fuel records (Equip_RY) and repair
-- sheets, each owning one cost row (RYID, WXID). A cost row charges one asset
-- (ObjID) on its statistics day TJDate; FYLY names its source, IOType -1 an
-- outgoing amount.
CREATE TABLE Equip_FYM (
  ID INTEGER,
  Code VARCHAR(50),
  TJDate DATETIME,
  RYFY MONEYDEC DEFAULT 0,
  GPSF MONEYDEC DEFAULT 0,
  WXJJF MONEYDEC DEFAULT 0,
  DepartMent VARCHAR(100),
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE TABLE Equip_RY (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  JYDate DATETIME,
  RYType VARCHAR(50),
  Amount FLOAT DEFAULT 0,
  Price PRICEDEC DEFAULT 0,
  SumP MONEYDEC DEFAULT 0,
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX Equip_RY_ObjID ON Equip_RY (ObjID);
CREATE TABLE Equip_FY (
  ID INTEGER,
  PID INTEGER DEFAULT 0,
  WXID INTEGER DEFAULT 0,
  RYID INTEGER DEFAULT 0,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  TJDate DATETIME,
  ZJF MONEYDEC DEFAULT 0,
  GPSF MONEYDEC DEFAULT 0,
  RYFY MONEYDEC DEFAULT 0,
  WXJJF MONEYDEC DEFAULT 0,
  WXF MONEYDEC DEFAULT 0,
  RANYOU MONEYDEC DEFAULT 0,
  FYLY VARCHAR(50),
  IOType INTEGER DEFAULT -1,
  Memo VARCHAR(255)
);
CREATE INDEX Equip_FY_PID ON Equip_FY (PID);
CREATE INDEX Equip_FY_WXID ON Equip_FY (WXID);
CREATE INDEX Equip_FY_RYID ON Equip_FY (RYID);
CREATE INDEX Equip_FY_ObjID ON Equip_FY (ObjID);

-- Statistics of days and hours.

-- Batches of printed asset documents.

-- Plans.

-- Analysis work tables.

-- One row per unit of an asset (ObjID), as the asset's units are generated
-- (definition row 5120): the unit's bar code is the asset's code and its
-- number, LYType 入库 stocked in, DBState 调拨中 in transfer.
CREATE TABLE Equip_ZCMX (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  BarCode VARCHAR(50),
  Address VARCHAR(255),
  CKName VARCHAR(100),
  Amount FLOAT DEFAULT 0,
  LYType VARCHAR(50),
  DBState VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX Equip_ZCMX_ObjID ON Equip_ZCMX (ObjID);

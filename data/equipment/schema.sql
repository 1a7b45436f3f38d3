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
-- What the asset registers show of a card: its purchase (supplier Vender,
-- buyer EmpMan, BuyDate), its funding subject SJSubject and unit. (The
-- columns of a table that a view lists with "*" come before the view: the
-- server fixes the view's columns when it is made.)
ALTER TABLE EquipMent ADD COLUMN Vender VARCHAR(100);
ALTER TABLE EquipMent ADD COLUMN EmpMan VARCHAR(50);
ALTER TABLE EquipMent ADD COLUMN BuyDate DATETIME;
ALTER TABLE EquipMent ADD COLUMN SJSubject VARCHAR(100);
ALTER TABLE EquipMent ADD COLUMN Unit VARCHAR(20);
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
-- The month row (Equip_TJD) carries, besides the counts above, the quarter
-- and first day of its month, the scheduled days (ZDDays, set when the row is
-- made), the days checked out (CKDays), in use or checked out (LYDays), under
-- repair while checked out (XCGZDays), checked out in good order (XCWHDays).
-- WHDays of a month row is the days in good order. The running records carry
-- the day their run ended (DateN: the running hours count in its month).
ALTER TABLE Equip_TJD ADD COLUMN TJSeason INTEGER DEFAULT 0;
ALTER TABLE Equip_TJD ADD COLUMN TJDate DATETIME;
ALTER TABLE Equip_TJD ADD COLUMN ZDDays FLOAT DEFAULT 0;
ALTER TABLE Equip_TJD ADD COLUMN CKDays FLOAT DEFAULT 0;
ALTER TABLE Equip_TJD ADD COLUMN LYDays FLOAT DEFAULT 0;
ALTER TABLE Equip_TJD ADD COLUMN XCGZDays FLOAT DEFAULT 0;
ALTER TABLE Equip_TJD ADD COLUMN XCWHDays FLOAT DEFAULT 0;
CREATE INDEX Equip_TJD_Month ON Equip_TJD (TJYear, TJMonth, ObjID);
ALTER TABLE Equip_YX ADD COLUMN DateN DATETIME;
-- The kind of a repair record: "保养" is maintenance, which leaves the days in
-- good order as they are; any other kind, or none, is a repair.
ALTER TABLE Equip_WX ADD COLUMN WXType VARCHAR(50);
-- Quarter rows (Equip_TJS): sums of the month rows of one quarter, and each
-- count of its first, second and third month (suffix 1, 2, 3).
CREATE TABLE Equip_TJS (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  TJYear INTEGER DEFAULT 0,
  TJSeason INTEGER DEFAULT 0,
  TJDate DATETIME,
  ZDDays FLOAT DEFAULT 0,
  WHDays FLOAT DEFAULT 0,
  WHDays1 FLOAT DEFAULT 0,
  WHDays2 FLOAT DEFAULT 0,
  WHDays3 FLOAT DEFAULT 0,
  SYDays FLOAT DEFAULT 0,
  SYDays1 FLOAT DEFAULT 0,
  SYDays2 FLOAT DEFAULT 0,
  SYDays3 FLOAT DEFAULT 0,
  CKDays FLOAT DEFAULT 0,
  CKDays1 FLOAT DEFAULT 0,
  CKDays2 FLOAT DEFAULT 0,
  CKDays3 FLOAT DEFAULT 0,
  LYDays FLOAT DEFAULT 0,
  LYDays1 FLOAT DEFAULT 0,
  LYDays2 FLOAT DEFAULT 0,
  LYDays3 FLOAT DEFAULT 0,
  XCGZDays FLOAT DEFAULT 0,
  XCGZDays1 FLOAT DEFAULT 0,
  XCGZDays2 FLOAT DEFAULT 0,
  XCGZDays3 FLOAT DEFAULT 0,
  XCWHDays FLOAT DEFAULT 0,
  XCWHDays1 FLOAT DEFAULT 0,
  XCWHDays2 FLOAT DEFAULT 0,
  XCWHDays3 FLOAT DEFAULT 0,
  XCLYDays FLOAT DEFAULT 0,
  XCLYDays1 FLOAT DEFAULT 0,
  XCLYDays2 FLOAT DEFAULT 0,
  XCLYDays3 FLOAT DEFAULT 0,
  YZHours FLOAT DEFAULT 0,
  YZHours1 FLOAT DEFAULT 0,
  YZHours2 FLOAT DEFAULT 0,
  YZHours3 FLOAT DEFAULT 0
);
CREATE INDEX Equip_TJS_ObjID ON Equip_TJS (ObjID, TJYear);
-- Year rows (Equip_TJY): sums of the month rows of one year, and each count
-- of its four quarters (suffix 1 to 4).
CREATE TABLE Equip_TJY (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  TJYear INTEGER DEFAULT 0,
  WHDays FLOAT DEFAULT 0,
  WHDays1 FLOAT DEFAULT 0,
  WHDays2 FLOAT DEFAULT 0,
  WHDays3 FLOAT DEFAULT 0,
  WHDays4 FLOAT DEFAULT 0,
  SYDays FLOAT DEFAULT 0,
  SYDays1 FLOAT DEFAULT 0,
  SYDays2 FLOAT DEFAULT 0,
  SYDays3 FLOAT DEFAULT 0,
  SYDays4 FLOAT DEFAULT 0,
  CKDays FLOAT DEFAULT 0,
  CKDays1 FLOAT DEFAULT 0,
  CKDays2 FLOAT DEFAULT 0,
  CKDays3 FLOAT DEFAULT 0,
  CKDays4 FLOAT DEFAULT 0,
  LYDays FLOAT DEFAULT 0,
  LYDays1 FLOAT DEFAULT 0,
  LYDays2 FLOAT DEFAULT 0,
  LYDays3 FLOAT DEFAULT 0,
  LYDays4 FLOAT DEFAULT 0,
  XCGZDays FLOAT DEFAULT 0,
  XCGZDays1 FLOAT DEFAULT 0,
  XCGZDays2 FLOAT DEFAULT 0,
  XCGZDays3 FLOAT DEFAULT 0,
  XCGZDays4 FLOAT DEFAULT 0,
  XCWHDays FLOAT DEFAULT 0,
  XCWHDays1 FLOAT DEFAULT 0,
  XCWHDays2 FLOAT DEFAULT 0,
  XCWHDays3 FLOAT DEFAULT 0,
  XCWHDays4 FLOAT DEFAULT 0,
  XCLYDays FLOAT DEFAULT 0,
  XCLYDays1 FLOAT DEFAULT 0,
  XCLYDays2 FLOAT DEFAULT 0,
  XCLYDays3 FLOAT DEFAULT 0,
  XCLYDays4 FLOAT DEFAULT 0,
  YZHours FLOAT DEFAULT 0,
  YZHours1 FLOAT DEFAULT 0,
  YZHours2 FLOAT DEFAULT 0,
  YZHours3 FLOAT DEFAULT 0,
  YZHours4 FLOAT DEFAULT 0
);
CREATE INDEX Equip_TJY_ObjID ON Equip_TJY (ObjID, TJYear);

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
-- The inspection records of an asset (ObjID the asset of a line): one row
-- per record and line, keyed by the record, as the asset card lists them.
CREATE VIEW v_Equip_JYJLMByAsset AS
SELECT M.*, D.ObjID, D.ZSCode, D.JYResult FROM Equip_JYJLM M INNER JOIN Equip_JYJLD D ON D.PID = M.ID;

-- Analysis work tables.

-- Settlements of the equipment a contract rents (HTID the contract, ObjID
-- the asset): the day settled and the amount; the cost statistics count
-- them as the asset's income.
CREATE TABLE HT_SBJS (
  ID INTEGER,
  HTID INTEGER DEFAULT 0,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  JSDate DATETIME,
  SumJS MONEYDEC DEFAULT 0,
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX HT_SBJS_ObjID ON HT_SBJS (ObjID);
CREATE VIEW v_HT_SBJS AS
SELECT ID, HTID, ObjID, Code, JSDate, SumJS, BillMan, Remark FROM HT_SBJS;

-- The registers' entries: every in and out sheet of an asset (Equip_ZCIO)
-- with the asset's card, the sheet's own kind, departments, subjects, price
-- and value where it has them (else the card's); 入库 counts in (Amount1,
-- SumP1), 出库 and 直接领用 out (Amount2, SumP2). The fixed-asset register
-- adds the disposals (Equip_ZCCZ) as entries out.
CREATE VIEW v_Equip_ZCIOEx AS
SELECT ID, ObjID, Vender, EmpMan, BuyDate, Department, UseDepartMent, SumMary, BillDate, SJSubject, LBSubject,
  EquipType, LYType, ZCIOType, Code, Name, BarCode, XHType, BGMan, Unit, Price, SumP, AccountType, GroupID,
  AmountEx,
  CASE WHEN ZCIOType = '入库' THEN AmountEx ELSE 0 END AS Amount1,
  CASE WHEN ZCIOType = '入库' THEN SumP ELSE 0 END AS SumP1,
  CASE WHEN ZCIOType IN ('出库', '直接领用') THEN AmountEx ELSE 0 END AS Amount2,
  CASE WHEN ZCIOType IN ('出库', '直接领用') THEN SumP ELSE 0 END AS SumP2,
  AuthStatus
FROM (SELECT Z.ID AS ID, Z.ObjID AS ObjID, E.Vender AS Vender, E.EmpMan AS EmpMan, E.BuyDate AS BuyDate,
    Coalesce(Z.DepartMent, E.DepartMent) AS Department, Coalesce(Z.UseDepartMent, E.UseDepartMent) AS UseDepartMent,
    Z.SumMary AS SumMary, Z.BillDate AS BillDate, E.SJSubject AS SJSubject,
    Coalesce(Z.LBSubject, E.LBSubject) AS LBSubject, Coalesce(Z.EquipType, E.EquipType) AS EquipType,
    Z.LYType AS LYType, Z.ZCIOType AS ZCIOType, E.Code AS Code, E.Name AS Name, E.BarCode AS BarCode,
    E.XHType AS XHType, E.BGMan AS BGMan, E.Unit AS Unit,
    CASE WHEN Coalesce(Z.Price, 0) <> 0 THEN Z.Price ELSE E.Price END AS Price,
    CASE WHEN Coalesce(Z.SumP, 0) <> 0 THEN Z.SumP
      ELSE Z.AmountEx * CASE WHEN Coalesce(Z.Price, 0) <> 0 THEN Z.Price ELSE E.Price END END AS SumP,
    Coalesce(Z.AccountType, E.AccountType) AS AccountType, E.GroupID AS GroupID, Z.AmountEx AS AmountEx,
    Z.AuthStatus AS AuthStatus
  FROM Equip_ZCIO Z INNER JOIN EquipMent E ON E.ID = Z.ObjID) M;
CREATE VIEW v_Equip_ZCOper AS
SELECT ID, ObjID, Vender, EmpMan, BuyDate, Department, UseDepartMent, SumMary, BillDate, SJSubject, LBSubject,
  EquipType, LYType, ZCIOType, Code, Name, BarCode, XHType, BGMan, Unit, Price, SumP, AccountType, GroupID,
  AmountEx, Amount1, SumP1, Amount2, SumP2, AuthStatus
FROM v_Equip_ZCIOEx
UNION ALL
SELECT C.ID AS ID, C.ObjID AS ObjID, E.Vender AS Vender, E.EmpMan AS EmpMan, E.BuyDate AS BuyDate,
  Coalesce(C.DepartMent, E.DepartMent) AS Department, Coalesce(C.UseDepartMent, E.UseDepartMent) AS UseDepartMent,
  C.SumMary AS SumMary, C.BillDate AS BillDate, E.SJSubject AS SJSubject,
  Coalesce(C.LBSubject, E.LBSubject) AS LBSubject, Coalesce(C.EquipType, E.EquipType) AS EquipType,
  C.LYType AS LYType, '处置' AS ZCIOType, E.Code AS Code, E.Name AS Name, E.BarCode AS BarCode,
  E.XHType AS XHType, E.BGMan AS BGMan, E.Unit AS Unit,
  CASE WHEN Coalesce(C.Price, 0) <> 0 THEN C.Price ELSE E.Price END AS Price,
  CASE WHEN Coalesce(C.SumP, 0) <> 0 THEN C.SumP
    ELSE C.AmountEx * CASE WHEN Coalesce(C.Price, 0) <> 0 THEN C.Price ELSE E.Price END END AS SumP,
  Coalesce(C.AccountType, E.AccountType) AS AccountType, E.GroupID AS GroupID, C.AmountEx AS AmountEx,
  0 AS Amount1, 0 AS SumP1, C.AmountEx AS Amount2,
  CASE WHEN Coalesce(C.SumP, 0) <> 0 THEN C.SumP
    ELSE C.AmountEx * CASE WHEN Coalesce(C.Price, 0) <> 0 THEN C.Price ELSE E.Price END END AS SumP2,
  C.AuthStatus AS AuthStatus
FROM Equip_ZCCZ C INNER JOIN EquipMent E ON E.ID = C.ObjID;

-- The cost statistics of one operator's run (a temporary copy per
-- connection): per asset the hours run, the income settled, the costs and
-- the balance of the period.
CREATE TABLE Anly_SBFYTJ (
  ObjID INTEGER,
  LJYZHours FLOAT DEFAULT 0,
  InMoney MONEYDEC DEFAULT 0,
  OutMoney MONEYDEC DEFAULT 0,
  YKMoney MONEYDEC DEFAULT 0
);

-- The register of one operator's run (a temporary copy per connection): one
-- row per approved entry in article (NameX) and date order (ID), with the
-- running balances of quantity (Amount3) and value (SumP3). The values are
-- kept as the entry views compute them, in floating point.
CREATE TABLE Anly_EquipIO (
  ID COUNTER,
  NameX VARCHAR(255),
  Vender VARCHAR(100),
  EmpMan VARCHAR(50),
  BuyDate DATETIME,
  Department VARCHAR(100),
  UseDepartMent VARCHAR(100),
  SumMary VARCHAR(255),
  BillDate DATETIME,
  SJSubject VARCHAR(100),
  LBSubject VARCHAR(100),
  EquipType VARCHAR(50),
  LYType VARCHAR(50),
  ZCIOType VARCHAR(50),
  Code VARCHAR(50),
  Name VARCHAR(100),
  BarCode VARCHAR(50),
  XHType VARCHAR(100),
  BGMan VARCHAR(50),
  Unit VARCHAR(20),
  Price PRICEDEC DEFAULT 0,
  SumP FLOAT DEFAULT 0,
  AccountType VARCHAR(100),
  GroupID INTEGER DEFAULT 0,
  AmountEx FLOAT DEFAULT 0,
  Amount1 FLOAT DEFAULT 0,
  SumP1 FLOAT DEFAULT 0,
  Amount2 FLOAT DEFAULT 0,
  SumP2 FLOAT DEFAULT 0,
  MemoF VARCHAR(255),
  Amount3 FLOAT DEFAULT 0,
  SumP3 FLOAT DEFAULT 0
);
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

-- Hospitality billing: the resources that can be occupied, the stays opened
-- on them, their consumption lines, deposits, check-out receipts,
-- reservations and the technicians of the entertainment trade. Loaded into
-- every account set after the bill tables (the check-out receipts Hotel_SFB
-- are there already; they gain the columns of the stay record here), and run
-- again on a set made before these tables when it is opened.
--
-- Resource tables Hotel (hotel rooms), CY_Table (catering tables), YL_Hotel
-- (entertainment rooms) and YL_SP (entertainment hand tags), one row per
-- resource: Code is the key every statement uses; ObjID the group (Hotel_Group,
-- CY_Group, YL_SPGroup) and OrderNo the order within it; GroupName the group's
-- name as shown (the room type of a room); State 0 可供, 1 开单, 2 预订, 3 清洁,
-- 4 维修, 5 保留, 6 停用; BillCode the stay or reservation occupying the
-- resource (empty when free); ParentID and ParentCode the main resource of a
-- merged one (0 and empty otherwise); the prices, the standard deposit and the
-- minimum consumption. Other columns are named like the stay record's members,
-- which a row is read into by name.

CREATE TABLE Hotel (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  GroupName VARCHAR(100),
  State INTEGER DEFAULT 0,
  BillCode VARCHAR(50),
  ParentID INTEGER DEFAULT 0,
  ParentCode VARCHAR(50),
  PriceDay PRICEDEC DEFAULT 0,
  PriceHalf PRICEDEC DEFAULT 0,
  PriceHour PRICEDEC DEFAULT 0,
  PriceYJ MONEYDEC DEFAULT 0,
  MinConsume MONEYDEC DEFAULT 0,
  MaxMans FLOAT DEFAULT 0,
  CanHourJF INTEGER DEFAULT 0,
  RoomTel VARCHAR(50),
  GateKeyCode VARCHAR(50),
  Address VARCHAR(255),
  Remark VARCHAR(255),
  PriceBed PRICEDEC DEFAULT 0
);
CREATE INDEX Hotel_Code ON Hotel (Code);
CREATE INDEX Hotel_BillCode ON Hotel (BillCode);
CREATE INDEX Hotel_ParentID ON Hotel (ParentID);

CREATE TABLE CY_Table (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  GroupName VARCHAR(100),
  State INTEGER DEFAULT 0,
  BillCode VARCHAR(50),
  ParentID INTEGER DEFAULT 0,
  ParentCode VARCHAR(50),
  PriceDay PRICEDEC DEFAULT 0,
  PriceHalf PRICEDEC DEFAULT 0,
  PriceHour PRICEDEC DEFAULT 0,
  PriceYJ MONEYDEC DEFAULT 0,
  MinConsume MONEYDEC DEFAULT 0,
  MaxMans FLOAT DEFAULT 0,
  CanHourJF INTEGER DEFAULT 0,
  RoomTel VARCHAR(50),
  GateKeyCode VARCHAR(50),
  Address VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX CY_Table_Code ON CY_Table (Code);
CREATE INDEX CY_Table_BillCode ON CY_Table (BillCode);
CREATE INDEX CY_Table_ParentID ON CY_Table (ParentID);

CREATE TABLE YL_Hotel (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  GroupName VARCHAR(100),
  State INTEGER DEFAULT 0,
  BillCode VARCHAR(50),
  ParentID INTEGER DEFAULT 0,
  ParentCode VARCHAR(50),
  PriceDay PRICEDEC DEFAULT 0,
  PriceHalf PRICEDEC DEFAULT 0,
  PriceHour PRICEDEC DEFAULT 0,
  PriceYJ MONEYDEC DEFAULT 0,
  MinConsume MONEYDEC DEFAULT 0,
  MaxMans FLOAT DEFAULT 0,
  CanHourJF INTEGER DEFAULT 0,
  RoomTel VARCHAR(50),
  GateKeyCode VARCHAR(50),
  Address VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX YL_Hotel_Code ON YL_Hotel (Code);
CREATE INDEX YL_Hotel_BillCode ON YL_Hotel (BillCode);
CREATE INDEX YL_Hotel_ParentID ON YL_Hotel (ParentID);

CREATE TABLE YL_SP (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  GroupName VARCHAR(100),
  State INTEGER DEFAULT 0,
  BillCode VARCHAR(50),
  ParentID INTEGER DEFAULT 0,
  ParentCode VARCHAR(50),
  PriceDay PRICEDEC DEFAULT 0,
  PriceHalf PRICEDEC DEFAULT 0,
  PriceHour PRICEDEC DEFAULT 0,
  PriceYJ MONEYDEC DEFAULT 0,
  MinConsume MONEYDEC DEFAULT 0,
  MaxMans FLOAT DEFAULT 0,
  CanHourJF INTEGER DEFAULT 0,
  RoomTel VARCHAR(50),
  GateKeyCode VARCHAR(50),
  Address VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX YL_SP_Code ON YL_SP (Code);
CREATE INDEX YL_SP_BillCode ON YL_SP (BillCode);
CREATE INDEX YL_SP_ParentID ON YL_SP (ParentID);

-- The rooms with their group (GroupName the room type) and the hand tags with
-- theirs; a resource merged under another is a row whose ParentID is that
-- resource's ID.
CREATE VIEW v_Hotel AS
SELECT H.* FROM Hotel AS H;

CREATE VIEW v_YL_SP AS
SELECT S.* FROM YL_SP AS S;

-- Stay headers, one row per stay (open bill) of one resource: BillCode the
-- stay's key; BillDate the check-in, BeginDate the start, YZDays the planned
-- days, YDLKDate the expected departure, EndDate the check-out (empty while it
-- runs); RZState 正在消费 / 已经离店; TotalSumHK the consumption at list prices,
-- TotalPrice after discount, YJMoney the deposits; RelBillCode the receipt
-- that settled it. Every other column is a member of the stay record.
CREATE TABLE Hotel_BKKD (
  ID INTEGER,
  OrderType INTEGER DEFAULT 0,
  ObjID INTEGER DEFAULT 0,
  ParentID INTEGER DEFAULT 0,
  ParentCode VARCHAR(50),
  BillCode VARCHAR(50),
  Code VARCHAR(50),
  Name VARCHAR(100),
  GroupName VARCHAR(100),
  State INTEGER DEFAULT 0,
  RoomTel VARCHAR(50),
  Address VARCHAR(255),
  BeginDate DATETIME,
  EndDate DATETIME,
  YZDays INTEGER DEFAULT 1,
  XZDays INTEGER DEFAULT 0,
  YDLKDate DATETIME,
  BillMan VARCHAR(50),
  BillDate DATETIME,
  RemainTimes DATETIME,
  RZState VARCHAR(20),
  AutoCancel INTEGER DEFAULT 0,
  OutDepartMent VARCHAR(100),
  InDepartMent VARCHAR(100),
  Remark VARCHAR(255),
  FlagF INTEGER DEFAULT 0,
  EmpMan VARCHAR(50),
  OrderCaption VARCHAR(50),
  MinConsume MONEYDEC DEFAULT 0,
  MaxMans FLOAT DEFAULT 0,
  PriceDay PRICEDEC DEFAULT 0,
  PriceHalf PRICEDEC DEFAULT 0,
  PriceHour PRICEDEC DEFAULT 0,
  PriceYJ MONEYDEC DEFAULT 0,
  OriginPrice PRICEDEC DEFAULT 0,
  Price PRICEDEC DEFAULT 0,
  AmountBed INTEGER DEFAULT 0,
  CanHourJF INTEGER DEFAULT 0,
  TotalSumHK MONEYDEC DEFAULT 0,
  TotalPrice MONEYDEC DEFAULT 0,
  InvoiceFlag VARCHAR(10),
  YJMoney MONEYDEC DEFAULT 0,
  DJQMoney MONEYDEC DEFAULT 0,
  QDMoney MONEYDEC DEFAULT 0,
  SSMoney MONEYDEC DEFAULT 0,
  YHMoney MONEYDEC DEFAULT 0,
  JSState VARCHAR(20),
  HourJF INTEGER DEFAULT 0,
  SKMode VARCHAR(50),
  FKMode VARCHAR(50),
  Sex VARCHAR(10),
  CusSource VARCHAR(50),
  CusType VARCHAR(50),
  CusGrade VARCHAR(50),
  CusArea VARCHAR(50),
  CustomerCode VARCHAR(50),
  Customer VARCHAR(100),
  CorpName VARCHAR(255),
  CusCount INTEGER DEFAULT 1,
  CusAddress VARCHAR(255),
  Tel VARCHAR(50),
  IDClass VARCHAR(50),
  IDNumber VARCHAR(50),
  Agio FLOAT DEFAULT 1,
  Cess FLOAT DEFAULT 0,
  InCK VARCHAR(50),
  OutCK VARCHAR(50),
  InAccount VARCHAR(50),
  OutAccount VARCHAR(50),
  RateType INTEGER DEFAULT 0,
  IsHotel INTEGER DEFAULT 0,
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255),
  RelBillCode VARCHAR(50)
);
CREATE INDEX Hotel_BKKD_BillCode ON Hotel_BKKD (BillCode);
CREATE INDEX Hotel_BKKD_Code ON Hotel_BKKD (Code);
CREATE INDEX Hotel_BKKD_RelBillCode ON Hotel_BKKD (RelBillCode);
CREATE INDEX Hotel_BKKD_EndDate ON Hotel_BKKD (EndDate);

-- Consumption lines, one row per line of a stay: CLCode and CLName the item
-- (goods, technician, room fee), Amount, OriginPrice (list price), Agio,
-- CJPrice, Price and SumP (line amount); IsRoom 1 on a room-fee line; MtlType
-- 1 technician, 2 entertainment room, 6 room fee, other goods; StopJS 0 while
-- the line's time billing runs, 1 stopped or frozen; GroupName and RateType of
-- a room line; OrderNo the place in the bill's grid; PrintFlag 1 once printed
-- or saved; XFDate the consumption time; Remark 已退单 / 退单 / 赠; TDFlag 1 on
-- a returned line; CodeEx, CusText1 and CusText2 the technician's code, way of
-- assignment (轮单) and name. The time billing of a running line: JSBeginDate
-- the start of the span running now, JSStopDate when it was last stopped and
-- JSMinutes the minutes billed by the spans before (kept by the billing); HourJF
-- 1 on a line billed by the hour. The other columns are those of a goods line.
CREATE TABLE Hotel_XFMX (
  ID INTEGER,
  BillCode VARCHAR(50),
  CLCode VARCHAR(50),
  CLName VARCHAR(100),
  CLSpec VARCHAR(100),
  Unit VARCHAR(20),
  Amount FLOAT DEFAULT 0,
  OriginPrice PRICEDEC DEFAULT 0,
  Agio FLOAT DEFAULT 1,
  CJPrice PRICEDEC DEFAULT 0,
  Price PRICEDEC DEFAULT 0,
  SumP MONEYDEC DEFAULT 0,
  IsRoom INTEGER DEFAULT 0,
  MtlType INTEGER DEFAULT 0,
  StopJS INTEGER DEFAULT 0,
  GroupName VARCHAR(100),
  RateType INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  PrintFlag INTEGER DEFAULT 0,
  BillMan VARCHAR(50),
  CKName VARCHAR(50),
  XFDate DATETIME,
  XFRemark VARCHAR(255),
  Remark VARCHAR(255),
  TDFlag INTEGER DEFAULT 0,
  CodeEx VARCHAR(50),
  CusText1 VARCHAR(100),
  CusText2 VARCHAR(100),
  JSBeginDate DATETIME,
  JSStopDate DATETIME,
  JSMinutes FLOAT DEFAULT 0,
  HourJF INTEGER DEFAULT 0,
  XHType VARCHAR(100),
  Cess FLOAT DEFAULT 0,
  SumHK MONEYDEC DEFAULT 0,
  SumYH MONEYDEC DEFAULT 0,
  XQDate DATETIME
);
CREATE INDEX Hotel_XFMX_BillCode ON Hotel_XFMX (BillCode);
CREATE INDEX Hotel_XFMX_XFDate ON Hotel_XFMX (XFDate);
CREATE INDEX Hotel_XFMX_CLCode ON Hotel_XFMX (CLCode);

-- The consumption lines with the columns of their stay header. It gives the
-- lines as stored: the quantity and amount a running line (StopJS 0) has
-- accrued up to a moment are computed by the program's time billing, which
-- totals, analyses and the check-out go through.
CREATE VIEW v_HotelXF AS
SELECT X.*, B.RZState, B.BillDate, B.BeginDate, B.EndDate, B.Code, B.Customer, B.CustomerCode, B.CusSource,
  B.IsHotel, B.RelBillCode
FROM Hotel_XFMX AS X LEFT JOIN Hotel_BKKD AS B ON B.BillCode = X.BillCode;

-- Check-out receipts (one row per check-out, quick bill or expense; BillCode
-- the receipt's own code, OrderCaption 费用开支 for an expense) gain the
-- members of the stay record.
ALTER TABLE Hotel_SFB ADD COLUMN OrderType INTEGER DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN ObjID INTEGER DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN ParentID INTEGER DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN ParentCode VARCHAR(50);
ALTER TABLE Hotel_SFB ADD COLUMN Name VARCHAR(100);
ALTER TABLE Hotel_SFB ADD COLUMN GroupName VARCHAR(100);
ALTER TABLE Hotel_SFB ADD COLUMN State INTEGER DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN RoomTel VARCHAR(50);
ALTER TABLE Hotel_SFB ADD COLUMN Address VARCHAR(255);
ALTER TABLE Hotel_SFB ADD COLUMN BeginDate DATETIME;
ALTER TABLE Hotel_SFB ADD COLUMN EndDate DATETIME;
ALTER TABLE Hotel_SFB ADD COLUMN YZDays INTEGER DEFAULT 1;
ALTER TABLE Hotel_SFB ADD COLUMN XZDays INTEGER DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN YDLKDate DATETIME;
ALTER TABLE Hotel_SFB ADD COLUMN RemainTimes DATETIME;
ALTER TABLE Hotel_SFB ADD COLUMN RZState VARCHAR(20);
ALTER TABLE Hotel_SFB ADD COLUMN AutoCancel INTEGER DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN OutDepartMent VARCHAR(100);
ALTER TABLE Hotel_SFB ADD COLUMN InDepartMent VARCHAR(100);
ALTER TABLE Hotel_SFB ADD COLUMN FlagF INTEGER DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN EmpMan VARCHAR(50);
ALTER TABLE Hotel_SFB ADD COLUMN OrderCaption VARCHAR(50);
ALTER TABLE Hotel_SFB ADD COLUMN MinConsume MONEYDEC DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN MaxMans FLOAT DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN PriceDay PRICEDEC DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN PriceHalf PRICEDEC DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN PriceHour PRICEDEC DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN PriceYJ MONEYDEC DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN OriginPrice PRICEDEC DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN Price PRICEDEC DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN AmountBed INTEGER DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN CanHourJF INTEGER DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN TotalSumHK MONEYDEC DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN InvoiceFlag VARCHAR(10);
ALTER TABLE Hotel_SFB ADD COLUMN YJMoney MONEYDEC DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN DJQMoney MONEYDEC DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN QDMoney MONEYDEC DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN SSMoney MONEYDEC DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN YHMoney MONEYDEC DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN JSState VARCHAR(20);
ALTER TABLE Hotel_SFB ADD COLUMN HourJF INTEGER DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN FKMode VARCHAR(50);
ALTER TABLE Hotel_SFB ADD COLUMN Sex VARCHAR(10);
ALTER TABLE Hotel_SFB ADD COLUMN CusSource VARCHAR(50);
ALTER TABLE Hotel_SFB ADD COLUMN CusType VARCHAR(50);
ALTER TABLE Hotel_SFB ADD COLUMN CusGrade VARCHAR(50);
ALTER TABLE Hotel_SFB ADD COLUMN CusArea VARCHAR(50);
ALTER TABLE Hotel_SFB ADD COLUMN Customer VARCHAR(100);
ALTER TABLE Hotel_SFB ADD COLUMN CorpName VARCHAR(255);
ALTER TABLE Hotel_SFB ADD COLUMN CusCount INTEGER DEFAULT 1;
ALTER TABLE Hotel_SFB ADD COLUMN CusAddress VARCHAR(255);
ALTER TABLE Hotel_SFB ADD COLUMN Tel VARCHAR(50);
ALTER TABLE Hotel_SFB ADD COLUMN IDClass VARCHAR(50);
ALTER TABLE Hotel_SFB ADD COLUMN IDNumber VARCHAR(50);
ALTER TABLE Hotel_SFB ADD COLUMN Agio FLOAT DEFAULT 1;
ALTER TABLE Hotel_SFB ADD COLUMN Cess FLOAT DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN InCK VARCHAR(50);
ALTER TABLE Hotel_SFB ADD COLUMN OutCK VARCHAR(50);
ALTER TABLE Hotel_SFB ADD COLUMN InAccount VARCHAR(50);
ALTER TABLE Hotel_SFB ADD COLUMN OutAccount VARCHAR(50);
ALTER TABLE Hotel_SFB ADD COLUMN RateType INTEGER DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN IsHotel INTEGER DEFAULT 0;
ALTER TABLE Hotel_SFB ADD COLUMN Custom1 VARCHAR(255);
ALTER TABLE Hotel_SFB ADD COLUMN Custom2 VARCHAR(255);
ALTER TABLE Hotel_SFB ADD COLUMN Custom3 VARCHAR(255);
ALTER TABLE Hotel_SFB ADD COLUMN Custom4 VARCHAR(255);
ALTER TABLE Hotel_SFB ADD COLUMN Custom5 VARCHAR(255);
ALTER TABLE Hotel_SFB ADD COLUMN RelBillCode VARCHAR(50);
CREATE INDEX Hotel_SFB_BillCode ON Hotel_SFB (BillCode);
CREATE INDEX Hotel_SFB_BillDate ON Hotel_SFB (BillDate);

-- Deposits, one row per deposit: BillCode the deposit's own code,
-- RelBillCode the stay, TotalPrice the amount (negative for a refund), SKMode
-- the payment mode.
CREATE TABLE Hotel_YJGL (
  ID INTEGER,
  OrderType INTEGER DEFAULT 0,
  ObjID INTEGER DEFAULT 0,
  ParentID INTEGER DEFAULT 0,
  ParentCode VARCHAR(50),
  BillCode VARCHAR(50),
  Code VARCHAR(50),
  Name VARCHAR(100),
  GroupName VARCHAR(100),
  State INTEGER DEFAULT 0,
  RoomTel VARCHAR(50),
  Address VARCHAR(255),
  BeginDate DATETIME,
  EndDate DATETIME,
  YZDays INTEGER DEFAULT 1,
  XZDays INTEGER DEFAULT 0,
  YDLKDate DATETIME,
  BillMan VARCHAR(50),
  BillDate DATETIME,
  RemainTimes DATETIME,
  RZState VARCHAR(20),
  AutoCancel INTEGER DEFAULT 0,
  OutDepartMent VARCHAR(100),
  InDepartMent VARCHAR(100),
  Remark VARCHAR(255),
  FlagF INTEGER DEFAULT 0,
  EmpMan VARCHAR(50),
  OrderCaption VARCHAR(50),
  MinConsume MONEYDEC DEFAULT 0,
  MaxMans FLOAT DEFAULT 0,
  PriceDay PRICEDEC DEFAULT 0,
  PriceHalf PRICEDEC DEFAULT 0,
  PriceHour PRICEDEC DEFAULT 0,
  PriceYJ MONEYDEC DEFAULT 0,
  OriginPrice PRICEDEC DEFAULT 0,
  Price PRICEDEC DEFAULT 0,
  AmountBed INTEGER DEFAULT 0,
  CanHourJF INTEGER DEFAULT 0,
  TotalSumHK MONEYDEC DEFAULT 0,
  TotalPrice MONEYDEC DEFAULT 0,
  InvoiceFlag VARCHAR(10),
  YJMoney MONEYDEC DEFAULT 0,
  DJQMoney MONEYDEC DEFAULT 0,
  QDMoney MONEYDEC DEFAULT 0,
  SSMoney MONEYDEC DEFAULT 0,
  YHMoney MONEYDEC DEFAULT 0,
  JSState VARCHAR(20),
  HourJF INTEGER DEFAULT 0,
  SKMode VARCHAR(50),
  FKMode VARCHAR(50),
  Sex VARCHAR(10),
  CusSource VARCHAR(50),
  CusType VARCHAR(50),
  CusGrade VARCHAR(50),
  CusArea VARCHAR(50),
  CustomerCode VARCHAR(50),
  Customer VARCHAR(100),
  CorpName VARCHAR(255),
  CusCount INTEGER DEFAULT 1,
  CusAddress VARCHAR(255),
  Tel VARCHAR(50),
  IDClass VARCHAR(50),
  IDNumber VARCHAR(50),
  Agio FLOAT DEFAULT 1,
  Cess FLOAT DEFAULT 0,
  InCK VARCHAR(50),
  OutCK VARCHAR(50),
  InAccount VARCHAR(50),
  OutAccount VARCHAR(50),
  RateType INTEGER DEFAULT 0,
  IsHotel INTEGER DEFAULT 0,
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255),
  RelBillCode VARCHAR(50)
);
CREATE INDEX Hotel_YJGL_BillCode ON Hotel_YJGL (BillCode);
CREATE INDEX Hotel_YJGL_RelBillCode ON Hotel_YJGL (RelBillCode);

-- Reservations: Code the resource, BillCode the reservation, BillDate the
-- reservation date, BeginDate the expected arrival; removed when the resource
-- is opened.
CREATE TABLE Hotel_Order (
  ID INTEGER,
  OrderType INTEGER DEFAULT 0,
  ObjID INTEGER DEFAULT 0,
  ParentID INTEGER DEFAULT 0,
  ParentCode VARCHAR(50),
  BillCode VARCHAR(50),
  Code VARCHAR(50),
  Name VARCHAR(100),
  GroupName VARCHAR(100),
  State INTEGER DEFAULT 0,
  RoomTel VARCHAR(50),
  Address VARCHAR(255),
  BeginDate DATETIME,
  EndDate DATETIME,
  YZDays INTEGER DEFAULT 1,
  XZDays INTEGER DEFAULT 0,
  YDLKDate DATETIME,
  BillMan VARCHAR(50),
  BillDate DATETIME,
  RemainTimes DATETIME,
  RZState VARCHAR(20),
  AutoCancel INTEGER DEFAULT 0,
  OutDepartMent VARCHAR(100),
  InDepartMent VARCHAR(100),
  Remark VARCHAR(255),
  FlagF INTEGER DEFAULT 0,
  EmpMan VARCHAR(50),
  OrderCaption VARCHAR(50),
  MinConsume MONEYDEC DEFAULT 0,
  MaxMans FLOAT DEFAULT 0,
  PriceDay PRICEDEC DEFAULT 0,
  PriceHalf PRICEDEC DEFAULT 0,
  PriceHour PRICEDEC DEFAULT 0,
  PriceYJ MONEYDEC DEFAULT 0,
  OriginPrice PRICEDEC DEFAULT 0,
  Price PRICEDEC DEFAULT 0,
  AmountBed INTEGER DEFAULT 0,
  CanHourJF INTEGER DEFAULT 0,
  TotalSumHK MONEYDEC DEFAULT 0,
  TotalPrice MONEYDEC DEFAULT 0,
  InvoiceFlag VARCHAR(10),
  YJMoney MONEYDEC DEFAULT 0,
  DJQMoney MONEYDEC DEFAULT 0,
  QDMoney MONEYDEC DEFAULT 0,
  SSMoney MONEYDEC DEFAULT 0,
  YHMoney MONEYDEC DEFAULT 0,
  JSState VARCHAR(20),
  HourJF INTEGER DEFAULT 0,
  SKMode VARCHAR(50),
  FKMode VARCHAR(50),
  Sex VARCHAR(10),
  CusSource VARCHAR(50),
  CusType VARCHAR(50),
  CusGrade VARCHAR(50),
  CusArea VARCHAR(50),
  CustomerCode VARCHAR(50),
  Customer VARCHAR(100),
  CorpName VARCHAR(255),
  CusCount INTEGER DEFAULT 1,
  CusAddress VARCHAR(255),
  Tel VARCHAR(50),
  IDClass VARCHAR(50),
  IDNumber VARCHAR(50),
  Agio FLOAT DEFAULT 1,
  Cess FLOAT DEFAULT 0,
  InCK VARCHAR(50),
  OutCK VARCHAR(50),
  InAccount VARCHAR(50),
  OutAccount VARCHAR(50),
  RateType INTEGER DEFAULT 0,
  IsHotel INTEGER DEFAULT 0,
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255)
);
CREATE INDEX Hotel_Order_BillCode ON Hotel_Order (BillCode);
CREATE INDEX Hotel_Order_Code ON Hotel_Order (Code);

-- Reservation records the analyses read (OrderCaption 预定入住 when the
-- guest arrived).
CREATE TABLE Hotel_YDGL (
  ID INTEGER,
  BillCode VARCHAR(50),
  Code VARCHAR(50),
  Customer VARCHAR(100),
  CusType VARCHAR(50),
  BillDate DATETIME,
  BeginDate DATETIME,
  EndDate DATETIME,
  OrderCaption VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX Hotel_YDGL_BillCode ON Hotel_YDGL (BillCode);

-- Technicians of the entertainment trade: JSState 闲 (free), 忙 (busy), 休假
-- (on leave); OrderNo the place in the rotation queue, 1 to their number.
CREATE TABLE YL_JS (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  Sex VARCHAR(10),
  JSState VARCHAR(20),
  Price PRICEDEC DEFAULT 0,
  BillCode VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX YL_JS_Code ON YL_JS (Code);

-- Work tables of the hospitality analyses, emptied and filled by each run.
-- Guest sources and room types: month-to-date and day figures of departed
-- stays (count, revenue, average, occupancy in percent).

CREATE TABLE Anly_Hotel_BKLY (
  ID INTEGER,
  Name VARCHAR(100),
  MonFJS FLOAT DEFAULT 0,
  MonSJSR MONEYDEC DEFAULT 0,
  MonPerPrice MONEYDEC DEFAULT 0,
  MonKFL FLOAT DEFAULT 0,
  DayFJS FLOAT DEFAULT 0,
  DaySJSR MONEYDEC DEFAULT 0,
  DayPerPrice MONEYDEC DEFAULT 0,
  DayKFL FLOAT DEFAULT 0
);

CREATE TABLE Anly_Hotel_FJLX (
  ID INTEGER,
  Name VARCHAR(100),
  MonFJS FLOAT DEFAULT 0,
  MonSJSR MONEYDEC DEFAULT 0,
  MonPerPrice MONEYDEC DEFAULT 0,
  MonKFL FLOAT DEFAULT 0,
  DayFJS FLOAT DEFAULT 0,
  DaySJSR MONEYDEC DEFAULT 0,
  DayPerPrice MONEYDEC DEFAULT 0,
  DayKFL FLOAT DEFAULT 0
);

-- Rankings by consumption item and by payment mode.

CREATE TABLE Anly_Hotel_PHB_I (
  ID INTEGER,
  Name VARCHAR(100),
  SumCount FLOAT DEFAULT 0,
  SumJZ MONEYDEC DEFAULT 0,
  SumYHMoney MONEYDEC DEFAULT 0,
  SumPrice MONEYDEC DEFAULT 0
);

CREATE TABLE Anly_Hotel_PHB_O (
  ID INTEGER,
  Name VARCHAR(100),
  SumCount FLOAT DEFAULT 0,
  SumJZ MONEYDEC DEFAULT 0,
  SumYHMoney MONEYDEC DEFAULT 0,
  SumPrice MONEYDEC DEFAULT 0
);

-- The year's comparison, one row per month (MonthEx 1..12) against the same
-- month of the year before.
CREATE TABLE Anly_Hotel_Year (
  ID INTEGER,
  MonthEx INTEGER DEFAULT 0,
  SumFJS FLOAT DEFAULT 0,
  SumKFL FLOAT DEFAULT 0,
  SumFJFY MONEYDEC DEFAULT 0,
  PerPrice MONEYDEC DEFAULT 0,
  SumPrice MONEYDEC DEFAULT 0,
  SumFJSPre FLOAT DEFAULT 0,
  SumKFLPre FLOAT DEFAULT 0,
  SumFJFYPre MONEYDEC DEFAULT 0,
  PerPricePre MONEYDEC DEFAULT 0,
  SumPricePre MONEYDEC DEFAULT 0
);

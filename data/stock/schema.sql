-- Stock of the account sets: the stock rows per warehouse and goods, the bill
-- tables the goods lines live in, and the views over the stock-moving lines.
--
-- Quantities (line Amount, stock Amount) are NUMERIC(18,4): stock figures are
-- compared rounded to 4 decimal places.
--
-- Money (amounts, taxes, totals) is MONEYDEC and prices are PRICEDEC: doubles
-- in the embedded file, written rounded, and fixed decimals on the server
-- (numeric of the scales in platform/runtime/Decimals.h).

-- One row per warehouse (CKName = JXC_CK.Name) and goods (CLCode =
-- Pub_CJB.Code): the stock (Amount, the balance of the stock-moving lines in
-- v_cjkc) and the goods' limits in that warehouse (UpAmount, DownAmount,
-- 0 = none). GG is "1" once the row was rebuilt from the lines.
CREATE TABLE JXC_CKCJB (
  ID COUNTER,
  CKName VARCHAR(100) NOT NULL,
  CLCode VARCHAR(50) NOT NULL,
  Amount NUMERIC(18,4) DEFAULT 0,
  UpAmount FLOAT DEFAULT 0,
  DownAmount FLOAT DEFAULT 0,
  GG VARCHAR(10),
  Remark VARCHAR(255)
);
CREATE UNIQUE INDEX JXC_CKCJB_CKCL ON JXC_CKCJB (CKName, CLCode);
CREATE INDEX JXC_CKCJB_CLCode ON JXC_CKCJB (CLCode);

-- Bill headers. JXC_Order holds the orders (bill types below 20), JXC_IOCK the
-- stock bills (bill types 21 to 59). Every header table of the bills (these
-- two and those of data/bills) has the same columns: the bill header record's
-- and the approval state. A bill is found by its type and ID; its Code is
-- unique within its header table (lines know their bill only by BillCode), so
-- two stations can never store one number twice. FlagE -1 marks a voided
-- bill (its lines then carry EditFlag -1). ChangeNo counts the writes of the
-- stored bill: a station writes it only while it still holds the number read
-- with the bill, so a bill changed by another station meanwhile is refused.
-- InCK is the receiving and OutCK the issuing warehouse; InOutType the
-- stock direction of the bill (1 in, -1 out).
CREATE TABLE JXC_Order (
  ID INTEGER NOT NULL,
  ChangeNo INTEGER DEFAULT 0,
  OrderType INTEGER DEFAULT 0,
  OrderCaption VARCHAR(50),
  Code VARCHAR(50) NOT NULL,
  ObjID INTEGER DEFAULT 0,
  BillDate DATETIME,
  BillMan VARCHAR(50),
  CheckFlag INTEGER DEFAULT 0,
  AuthMan VARCHAR(50),
  AuthDate DATETIME,
  AuthStatus VARCHAR(50),
  FlowID INTEGER DEFAULT 0,
  NextAuthMan VARCHAR(255),
  AuthStepNo INTEGER DEFAULT 0,
  FlagE INTEGER DEFAULT 0,
  FlagF INTEGER DEFAULT 0,
  FlagY INTEGER DEFAULT 0,
  FlagFinish INTEGER DEFAULT 0,
  EditFlag INTEGER DEFAULT 0,
  PrintFlag INTEGER DEFAULT 0,
  PrintExec INTEGER DEFAULT 0,
  DDState VARCHAR(50),
  InOutType INTEGER DEFAULT 0,
  InCK VARCHAR(100),
  OutCK VARCHAR(100),
  CustomerCode VARCHAR(50),
  Customer VARCHAR(100),
  Vender VARCHAR(100),
  LinkMan VARCHAR(50),
  LinkCall VARCHAR(50),
  CorpAddress VARCHAR(255),
  CorpFax VARCHAR(50),
  HeadShip VARCHAR(50),
  EmpCode VARCHAR(50),
  EmpMan VARCHAR(50),
  BGMan VARCHAR(50),
  YSMan VARCHAR(50),
  InDepartMent VARCHAR(100),
  OutDepartMent VARCHAR(100),
  Branch VARCHAR(100),
  RelBillCode VARCHAR(50),
  OldCode VARCHAR(50),
  CheckCode VARCHAR(50),
  HTCode VARCHAR(50),
  ProjName VARCHAR(100),
  MoneyType VARCHAR(20),
  InvoiceType VARCHAR(50),
  SHType VARCHAR(50),
  SRType VARCHAR(50),
  ZCType VARCHAR(50),
  ChangeType VARCHAR(50),
  AgioType VARCHAR(50),
  InAccount VARCHAR(100),
  OutAccount VARCHAR(100),
  FKMode VARCHAR(50),
  SKMode VARCHAR(50),
  JSType INTEGER DEFAULT 0,
  JSTypeEx VARCHAR(50),
  FKType INTEGER DEFAULT 0,
  SKType INTEGER DEFAULT 0,
  TKType INTEGER DEFAULT 0,
  FKTypeT VARCHAR(50),
  SKTypeT VARCHAR(50),
  TKTypeT VARCHAR(50),
  SFKTimeLimit INTEGER DEFAULT 0,
  JHQX INTEGER DEFAULT 0,
  ZZCXType INTEGER DEFAULT 0,
  TotalSumHK MONEYDEC DEFAULT 0,
  TotalPrice MONEYDEC DEFAULT 0,
  YHMoney MONEYDEC DEFAULT 0,
  YUSFK MONEYDEC DEFAULT 0,
  RealSFMoney MONEYDEC DEFAULT 0,
  YSFMoney MONEYDEC DEFAULT 0,
  YTMoney MONEYDEC DEFAULT 0,
  TotalJF FLOAT DEFAULT 0,
  Agio FLOAT DEFAULT 1,
  Cess FLOAT DEFAULT 0,
  JHDate DATETIME,
  DHDate DATETIME,
  JHAddress VARCHAR(255),
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255),
  Custom6 VARCHAR(255),
  Custom7 VARCHAR(255),
  Custom8 VARCHAR(255),
  Custom9 VARCHAR(255),
  Custom10 VARCHAR(255),
  Remark TEXT
);
CREATE UNIQUE INDEX JXC_Order_UCode ON JXC_Order (Code);
CREATE UNIQUE INDEX JXC_Order_TypeID ON JXC_Order (OrderType, ID);
CREATE INDEX JXC_Order_RelBillCode ON JXC_Order (RelBillCode);
CREATE INDEX JXC_Order_OldCode ON JXC_Order (OldCode);
-- New identifiers (the largest ID), the numbering of a type over its period
-- and the party totals read through these; lookup/SetIndexes.cpp makes them
-- in sets made before them, with those of the line, stock and party tables.
CREATE INDEX JXC_Order_ID ON JXC_Order (ID);
CREATE INDEX JXC_Order_TypeDate ON JXC_Order (OrderType, BillDate);
CREATE INDEX JXC_Order_CustomerCode ON JXC_Order (CustomerCode);

CREATE TABLE JXC_IOCK (
  ID INTEGER NOT NULL,
  ChangeNo INTEGER DEFAULT 0,
  OrderType INTEGER DEFAULT 0,
  OrderCaption VARCHAR(50),
  Code VARCHAR(50) NOT NULL,
  ObjID INTEGER DEFAULT 0,
  BillDate DATETIME,
  BillMan VARCHAR(50),
  CheckFlag INTEGER DEFAULT 0,
  AuthMan VARCHAR(50),
  AuthDate DATETIME,
  AuthStatus VARCHAR(50),
  FlowID INTEGER DEFAULT 0,
  NextAuthMan VARCHAR(255),
  AuthStepNo INTEGER DEFAULT 0,
  FlagE INTEGER DEFAULT 0,
  FlagF INTEGER DEFAULT 0,
  FlagY INTEGER DEFAULT 0,
  FlagFinish INTEGER DEFAULT 0,
  EditFlag INTEGER DEFAULT 0,
  PrintFlag INTEGER DEFAULT 0,
  PrintExec INTEGER DEFAULT 0,
  DDState VARCHAR(50),
  InOutType INTEGER DEFAULT 0,
  InCK VARCHAR(100),
  OutCK VARCHAR(100),
  CustomerCode VARCHAR(50),
  Customer VARCHAR(100),
  Vender VARCHAR(100),
  LinkMan VARCHAR(50),
  LinkCall VARCHAR(50),
  CorpAddress VARCHAR(255),
  CorpFax VARCHAR(50),
  HeadShip VARCHAR(50),
  EmpCode VARCHAR(50),
  EmpMan VARCHAR(50),
  BGMan VARCHAR(50),
  YSMan VARCHAR(50),
  InDepartMent VARCHAR(100),
  OutDepartMent VARCHAR(100),
  Branch VARCHAR(100),
  RelBillCode VARCHAR(50),
  OldCode VARCHAR(50),
  CheckCode VARCHAR(50),
  HTCode VARCHAR(50),
  ProjName VARCHAR(100),
  MoneyType VARCHAR(20),
  InvoiceType VARCHAR(50),
  SHType VARCHAR(50),
  SRType VARCHAR(50),
  ZCType VARCHAR(50),
  ChangeType VARCHAR(50),
  AgioType VARCHAR(50),
  InAccount VARCHAR(100),
  OutAccount VARCHAR(100),
  FKMode VARCHAR(50),
  SKMode VARCHAR(50),
  JSType INTEGER DEFAULT 0,
  JSTypeEx VARCHAR(50),
  FKType INTEGER DEFAULT 0,
  SKType INTEGER DEFAULT 0,
  TKType INTEGER DEFAULT 0,
  FKTypeT VARCHAR(50),
  SKTypeT VARCHAR(50),
  TKTypeT VARCHAR(50),
  SFKTimeLimit INTEGER DEFAULT 0,
  JHQX INTEGER DEFAULT 0,
  ZZCXType INTEGER DEFAULT 0,
  TotalSumHK MONEYDEC DEFAULT 0,
  TotalPrice MONEYDEC DEFAULT 0,
  YHMoney MONEYDEC DEFAULT 0,
  YUSFK MONEYDEC DEFAULT 0,
  RealSFMoney MONEYDEC DEFAULT 0,
  YSFMoney MONEYDEC DEFAULT 0,
  YTMoney MONEYDEC DEFAULT 0,
  TotalJF FLOAT DEFAULT 0,
  Agio FLOAT DEFAULT 1,
  Cess FLOAT DEFAULT 0,
  JHDate DATETIME,
  DHDate DATETIME,
  JHAddress VARCHAR(255),
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  Custom4 VARCHAR(255),
  Custom5 VARCHAR(255),
  Custom6 VARCHAR(255),
  Custom7 VARCHAR(255),
  Custom8 VARCHAR(255),
  Custom9 VARCHAR(255),
  Custom10 VARCHAR(255),
  Remark TEXT
);
CREATE UNIQUE INDEX JXC_IOCK_UCode ON JXC_IOCK (Code);
CREATE UNIQUE INDEX JXC_IOCK_TypeID ON JXC_IOCK (OrderType, ID);
CREATE INDEX JXC_IOCK_RelBillCode ON JXC_IOCK (RelBillCode);
CREATE INDEX JXC_IOCK_OldCode ON JXC_IOCK (OldCode);
-- The stock views read the headers by code, type and void mark.
CREATE INDEX JXC_IOCK_Code ON JXC_IOCK (Code, OrderType, FlagE);
CREATE INDEX JXC_IOCK_ID ON JXC_IOCK (ID);
CREATE INDEX JXC_IOCK_TypeDate ON JXC_IOCK (OrderType, BillDate);
CREATE INDEX JXC_IOCK_CustomerCode ON JXC_IOCK (CustomerCode);

-- Goods lines of the orders (JXC_OrderCJB) and of the stock bills
-- (JXC_IOCKCJB), in the layout the goods line record stores: BillCode is the
-- bill's Code, CLCode/CLName the goods, Amount the quantity in the base unit,
-- IOType the line's direction (1 in, -1 out) in its warehouse CKName.
-- RelBillCode/RelOrderType/RelLineID name the bill and line a line was taken
-- from. IsZZCX 1 marks the product line of an assembly bill.
-- A line is read back column by column in this order: the quantity parts in
-- the auxiliary units (UAmount1, UBAmount, UAmount2) come before Amount, so
-- that the stored base quantity, not a recount of the parts, is what a line
-- reads back. A line's Agio is its discount factor (1: no discount).
CREATE TABLE JXC_OrderCJB (
  ID INTEGER,
  OrderNo INTEGER DEFAULT 0,
  BillCode VARCHAR(50),
  ObjID INTEGER DEFAULT 0,
  RowLevel INTEGER DEFAULT 0,
  ParentID INTEGER DEFAULT 0,
  CheckFlag INTEGER DEFAULT 0,
  BillMan VARCHAR(50),
  BillDate DATETIME,
  AuthMan VARCHAR(50),
  AuthDate DATETIME,
  IOType INTEGER DEFAULT 0,
  CKName VARCHAR(100),
  CLCode VARCHAR(50),
  CLName VARCHAR(100),
  ParentCode VARCHAR(50),
  MtlType INTEGER DEFAULT 0,
  BarCode VARCHAR(50),
  Color VARCHAR(50),
  SizeEx VARCHAR(50),
  PinPai VARCHAR(50),
  PiHao VARCHAR(50),
  SNPre VARCHAR(20),
  SNLen INTEGER DEFAULT 0,
  FCode VARCHAR(50),
  PosCode VARCHAR(50),
  SName VARCHAR(50),
  GroupID INTEGER DEFAULT 0,
  GroupName VARCHAR(100),
  RelBillCode VARCHAR(50),
  RelBillDate DATETIME,
  RelOrderType INTEGER DEFAULT 0,
  RelLineID INTEGER DEFAULT 0,
  ProductArea VARCHAR(100),
  Provide VARCHAR(100),
  XHType VARCHAR(100),
  Unit VARCHAR(20),
  FZUnit VARCHAR(100),
  MoneyType VARCHAR(20),
  CodeEx VARCHAR(50),
  UAmount1 FLOAT DEFAULT 0,
  UBAmount FLOAT DEFAULT 0,
  UAmount2 FLOAT DEFAULT 0,
  Amount NUMERIC(18,4) DEFAULT 0,
  AmountExec NUMERIC(18,4) DEFAULT 0,
  PDAmount NUMERIC(18,4) DEFAULT 0,
  QMAmount NUMERIC(18,4) DEFAULT 0,
  UpAmount FLOAT DEFAULT 0,
  DownAmount FLOAT DEFAULT 0,
  UPrice1 PRICEDEC DEFAULT 0,
  OriginPrice PRICEDEC DEFAULT 0,
  CJPrice PRICEDEC DEFAULT 0,
  BuyPrice PRICEDEC DEFAULT 0,
  CostPrice FLOAT DEFAULT 0,
  SalePrice PRICEDEC DEFAULT 0,
  Price PRICEDEC DEFAULT 0,
  Price1 PRICEDEC DEFAULT 0,
  Price2 PRICEDEC DEFAULT 0,
  Agio FLOAT DEFAULT 1,
  Cess FLOAT DEFAULT 0,
  SumCess MONEYDEC DEFAULT 0,
  SumP MONEYDEC DEFAULT 0,
  SumPEx MONEYDEC DEFAULT 0,
  JF FLOAT DEFAULT 0,
  SumJF FLOAT DEFAULT 0,
  DefaultCK VARCHAR(100),
  AgioFlag INTEGER DEFAULT 1,
  TDFlag INTEGER DEFAULT 0,
  EmpMan VARCHAR(50),
  IsRoom INTEGER DEFAULT 0,
  RateType INTEGER DEFAULT 0,
  UseDate INTEGER DEFAULT 0,
  ExpDate DATETIME,
  XFDate DATETIME,
  XQDate DATETIME,
  SJJHDate DATETIME,
  StopJS INTEGER DEFAULT 0,
  HourJF INTEGER DEFAULT 0,
  JS FLOAT DEFAULT 0,
  ColorID INTEGER DEFAULT 0,
  SizeGroupID INTEGER DEFAULT 0,
  ColorGroupID INTEGER DEFAULT 0,
  CusVal1 MONEYDEC DEFAULT 0,
  CusVal2 MONEYDEC DEFAULT 0,
  CusVal3 MONEYDEC DEFAULT 0,
  CusText1 VARCHAR(100),
  CusText2 VARCHAR(100),
  CusText3 VARCHAR(100),
  CusText4 VARCHAR(100),
  CusText5 VARCHAR(100),
  IsZZCX INTEGER DEFAULT 0,
  PrintFlag INTEGER DEFAULT 0,
  EditFlag INTEGER DEFAULT 0,
  Remark VARCHAR(255),
  Memos TEXT
);
CREATE INDEX JXC_OrderCJB_BillCode ON JXC_OrderCJB (BillCode);
CREATE INDEX JXC_OrderCJB_CKCL ON JXC_OrderCJB (CKName, CLCode);
CREATE INDEX JXC_OrderCJB_BarCode ON JXC_OrderCJB (BarCode);
CREATE INDEX JXC_OrderCJB_PiHao ON JXC_OrderCJB (PiHao);
CREATE INDEX JXC_OrderCJB_RelBillCode ON JXC_OrderCJB (RelBillCode);
CREATE INDEX JXC_OrderCJB_ID ON JXC_OrderCJB (ID);
CREATE INDEX JXC_OrderCJB_CLCode ON JXC_OrderCJB (CLCode);

CREATE TABLE JXC_IOCKCJB (
  ID INTEGER,
  OrderNo INTEGER DEFAULT 0,
  BillCode VARCHAR(50),
  ObjID INTEGER DEFAULT 0,
  RowLevel INTEGER DEFAULT 0,
  ParentID INTEGER DEFAULT 0,
  CheckFlag INTEGER DEFAULT 0,
  BillMan VARCHAR(50),
  BillDate DATETIME,
  AuthMan VARCHAR(50),
  AuthDate DATETIME,
  IOType INTEGER DEFAULT 0,
  CKName VARCHAR(100),
  CLCode VARCHAR(50),
  CLName VARCHAR(100),
  ParentCode VARCHAR(50),
  MtlType INTEGER DEFAULT 0,
  BarCode VARCHAR(50),
  Color VARCHAR(50),
  SizeEx VARCHAR(50),
  PinPai VARCHAR(50),
  PiHao VARCHAR(50),
  SNPre VARCHAR(20),
  SNLen INTEGER DEFAULT 0,
  FCode VARCHAR(50),
  PosCode VARCHAR(50),
  SName VARCHAR(50),
  GroupID INTEGER DEFAULT 0,
  GroupName VARCHAR(100),
  RelBillCode VARCHAR(50),
  RelBillDate DATETIME,
  RelOrderType INTEGER DEFAULT 0,
  RelLineID INTEGER DEFAULT 0,
  ProductArea VARCHAR(100),
  Provide VARCHAR(100),
  XHType VARCHAR(100),
  Unit VARCHAR(20),
  FZUnit VARCHAR(100),
  MoneyType VARCHAR(20),
  CodeEx VARCHAR(50),
  UAmount1 FLOAT DEFAULT 0,
  UBAmount FLOAT DEFAULT 0,
  UAmount2 FLOAT DEFAULT 0,
  Amount NUMERIC(18,4) DEFAULT 0,
  AmountExec NUMERIC(18,4) DEFAULT 0,
  PDAmount NUMERIC(18,4) DEFAULT 0,
  QMAmount NUMERIC(18,4) DEFAULT 0,
  UpAmount FLOAT DEFAULT 0,
  DownAmount FLOAT DEFAULT 0,
  UPrice1 PRICEDEC DEFAULT 0,
  OriginPrice PRICEDEC DEFAULT 0,
  CJPrice PRICEDEC DEFAULT 0,
  BuyPrice PRICEDEC DEFAULT 0,
  CostPrice FLOAT DEFAULT 0,
  SalePrice PRICEDEC DEFAULT 0,
  Price PRICEDEC DEFAULT 0,
  Price1 PRICEDEC DEFAULT 0,
  Price2 PRICEDEC DEFAULT 0,
  Agio FLOAT DEFAULT 1,
  Cess FLOAT DEFAULT 0,
  SumCess MONEYDEC DEFAULT 0,
  SumP MONEYDEC DEFAULT 0,
  SumPEx MONEYDEC DEFAULT 0,
  JF FLOAT DEFAULT 0,
  SumJF FLOAT DEFAULT 0,
  DefaultCK VARCHAR(100),
  AgioFlag INTEGER DEFAULT 1,
  TDFlag INTEGER DEFAULT 0,
  EmpMan VARCHAR(50),
  IsRoom INTEGER DEFAULT 0,
  RateType INTEGER DEFAULT 0,
  UseDate INTEGER DEFAULT 0,
  ExpDate DATETIME,
  XFDate DATETIME,
  XQDate DATETIME,
  SJJHDate DATETIME,
  StopJS INTEGER DEFAULT 0,
  HourJF INTEGER DEFAULT 0,
  JS FLOAT DEFAULT 0,
  ColorID INTEGER DEFAULT 0,
  SizeGroupID INTEGER DEFAULT 0,
  ColorGroupID INTEGER DEFAULT 0,
  CusVal1 MONEYDEC DEFAULT 0,
  CusVal2 MONEYDEC DEFAULT 0,
  CusVal3 MONEYDEC DEFAULT 0,
  CusText1 VARCHAR(100),
  CusText2 VARCHAR(100),
  CusText3 VARCHAR(100),
  CusText4 VARCHAR(100),
  CusText5 VARCHAR(100),
  IsZZCX INTEGER DEFAULT 0,
  PrintFlag INTEGER DEFAULT 0,
  EditFlag INTEGER DEFAULT 0,
  Remark VARCHAR(255),
  Memos TEXT
);
CREATE INDEX JXC_IOCKCJB_BillCode ON JXC_IOCKCJB (BillCode);
-- The pair's index carries every column v_cjkc reads of a line (and the
-- header's index the columns its test reads), so the sum of one pair and the
-- whole-set aggregate read the indexes alone.
CREATE INDEX JXC_IOCKCJB_CKCL ON JXC_IOCKCJB (CKName, CLCode, BillCode, EditFlag, Amount, IOType);
CREATE INDEX JXC_IOCKCJB_BarCode ON JXC_IOCKCJB (BarCode);
CREATE INDEX JXC_IOCKCJB_PiHao ON JXC_IOCKCJB (PiHao);
CREATE INDEX JXC_IOCKCJB_RelBillCode ON JXC_IOCKCJB (RelBillCode);
CREATE INDEX JXC_IOCKCJB_ID ON JXC_IOCKCJB (ID);
CREATE INDEX JXC_IOCKCJB_CLCode ON JXC_IOCKCJB (CLCode);

-- Size printing: the goods lines of one bill as the print reads them, the
-- size quantities in the numbered fields 1M, 2M, ... (the k-th size column
-- of the line grid), PerJS, and the key of the program run that printed
-- them (a print clears and reads only its own rows).
CREATE TABLE JXC_IOCKCJBEx (
  ID INTEGER,
  OrderNo INTEGER DEFAULT 0,
  BillCode VARCHAR(50),
  ObjID INTEGER DEFAULT 0,
  RowLevel INTEGER DEFAULT 0,
  ParentID INTEGER DEFAULT 0,
  CheckFlag INTEGER DEFAULT 0,
  BillMan VARCHAR(50),
  BillDate DATETIME,
  AuthMan VARCHAR(50),
  AuthDate DATETIME,
  IOType INTEGER DEFAULT 0,
  CKName VARCHAR(100),
  CLCode VARCHAR(50),
  CLName VARCHAR(100),
  ParentCode VARCHAR(50),
  MtlType INTEGER DEFAULT 0,
  BarCode VARCHAR(50),
  Color VARCHAR(50),
  SizeEx VARCHAR(50),
  PinPai VARCHAR(50),
  PiHao VARCHAR(50),
  SNPre VARCHAR(20),
  SNLen INTEGER DEFAULT 0,
  FCode VARCHAR(50),
  PosCode VARCHAR(50),
  SName VARCHAR(50),
  GroupID INTEGER DEFAULT 0,
  GroupName VARCHAR(100),
  RelBillCode VARCHAR(50),
  RelBillDate DATETIME,
  RelOrderType INTEGER DEFAULT 0,
  RelLineID INTEGER DEFAULT 0,
  ProductArea VARCHAR(100),
  Provide VARCHAR(100),
  XHType VARCHAR(100),
  Unit VARCHAR(20),
  FZUnit VARCHAR(100),
  MoneyType VARCHAR(20),
  CodeEx VARCHAR(50),
  UAmount1 FLOAT DEFAULT 0,
  UBAmount FLOAT DEFAULT 0,
  UAmount2 FLOAT DEFAULT 0,
  Amount NUMERIC(18,4) DEFAULT 0,
  AmountExec NUMERIC(18,4) DEFAULT 0,
  PDAmount NUMERIC(18,4) DEFAULT 0,
  QMAmount NUMERIC(18,4) DEFAULT 0,
  UpAmount FLOAT DEFAULT 0,
  DownAmount FLOAT DEFAULT 0,
  UPrice1 PRICEDEC DEFAULT 0,
  OriginPrice PRICEDEC DEFAULT 0,
  CJPrice PRICEDEC DEFAULT 0,
  BuyPrice PRICEDEC DEFAULT 0,
  CostPrice FLOAT DEFAULT 0,
  SalePrice PRICEDEC DEFAULT 0,
  Price PRICEDEC DEFAULT 0,
  Price1 PRICEDEC DEFAULT 0,
  Price2 PRICEDEC DEFAULT 0,
  Agio FLOAT DEFAULT 1,
  Cess FLOAT DEFAULT 0,
  SumCess MONEYDEC DEFAULT 0,
  SumP MONEYDEC DEFAULT 0,
  SumPEx MONEYDEC DEFAULT 0,
  JF FLOAT DEFAULT 0,
  SumJF FLOAT DEFAULT 0,
  DefaultCK VARCHAR(100),
  AgioFlag INTEGER DEFAULT 1,
  TDFlag INTEGER DEFAULT 0,
  EmpMan VARCHAR(50),
  IsRoom INTEGER DEFAULT 0,
  RateType INTEGER DEFAULT 0,
  UseDate INTEGER DEFAULT 0,
  ExpDate DATETIME,
  XFDate DATETIME,
  XQDate DATETIME,
  SJJHDate DATETIME,
  StopJS INTEGER DEFAULT 0,
  HourJF INTEGER DEFAULT 0,
  JS FLOAT DEFAULT 0,
  ColorID INTEGER DEFAULT 0,
  SizeGroupID INTEGER DEFAULT 0,
  ColorGroupID INTEGER DEFAULT 0,
  CusVal1 MONEYDEC DEFAULT 0,
  CusVal2 MONEYDEC DEFAULT 0,
  CusVal3 MONEYDEC DEFAULT 0,
  CusText1 VARCHAR(100),
  CusText2 VARCHAR(100),
  CusText3 VARCHAR(100),
  CusText4 VARCHAR(100),
  CusText5 VARCHAR(100),
  IsZZCX INTEGER DEFAULT 0,
  PrintFlag INTEGER DEFAULT 0,
  EditFlag INTEGER DEFAULT 0,
  Remark VARCHAR(255),
  Memos TEXT,
  "1M" FLOAT DEFAULT 0,
  "2M" FLOAT DEFAULT 0,
  "3M" FLOAT DEFAULT 0,
  "4M" FLOAT DEFAULT 0,
  "5M" FLOAT DEFAULT 0,
  "6M" FLOAT DEFAULT 0,
  "7M" FLOAT DEFAULT 0,
  "8M" FLOAT DEFAULT 0,
  "9M" FLOAT DEFAULT 0,
  "10M" FLOAT DEFAULT 0,
  "11M" FLOAT DEFAULT 0,
  "12M" FLOAT DEFAULT 0,
  PerJS FLOAT DEFAULT 0,
  SessionID VARCHAR(40)
);
CREATE INDEX JXC_IOCKCJBEx_SessionID ON JXC_IOCKCJBEx (SessionID, BillCode);

-- Bar-code detail lines of the stock bills: the bar and anti-counterfeit codes
-- recorded against a bill's goods.
CREATE TABLE JXC_IOCKCJBAnti (
  ID COUNTER,
  BillCode VARCHAR(50),
  CLCode VARCHAR(50),
  CLName VARCHAR(100),
  Unit VARCHAR(20),
  CKName VARCHAR(100),
  BarCode VARCHAR(50),
  AntiCode VARCHAR(100),
  Amount NUMERIC(18,4) DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX JXC_IOCKCJBAnti_AntiCode ON JXC_IOCKCJBAnti (AntiCode);
CREATE INDEX JXC_IOCKCJBAnti_BillCode ON JXC_IOCKCJBAnti (BillCode);
CREATE INDEX JXC_IOCKCJBAnti_BarCode ON JXC_IOCKCJBAnti (BarCode);

-- Every goods line of every bill, orders and stock bills alike, with the
-- type, party and date of its bill. IOType is the line's direction.
CREATE VIEW v_cjio AS
SELECT H.OrderType AS OrderType, H.OrderCaption AS OrderCaption, H.Code AS Code,
  H.Customer AS Customer, H.Vender AS Vender, H.CustomerCode AS CustomerCode,
  H.BillDate AS billdate, H.FlagE AS FlagE, L.EditFlag AS EditFlag,
  L.CKName AS CkName, L.BillCode AS BillCode, L.CLCode AS CLCode, L.CLName AS CLName,
  L.Unit AS Unit, L.ID AS ID, L.Price AS Price, L.CJPrice AS CJPrice, L.SumP AS SumP,
  L.Amount AS Amount, L.IOType AS IOType, L.RelBillCode AS RelBillCode,
  L.RelOrderType AS RelOrderType, L.PiHao AS PiHao
FROM JXC_IOCKCJB AS L LEFT JOIN JXC_IOCK AS H ON H.Code = L.BillCode
UNION ALL
SELECT H.OrderType, H.OrderCaption, H.Code, H.Customer, H.Vender, H.CustomerCode,
  H.BillDate, H.FlagE, L.EditFlag, L.CKName, L.BillCode, L.CLCode, L.CLName,
  L.Unit, L.ID, L.Price, L.CJPrice, L.SumP, L.Amount, L.IOType, L.RelBillCode,
  L.RelOrderType, L.PiHao
FROM JXC_OrderCJB AS L LEFT JOIN JXC_Order AS H ON H.Code = L.BillCode;

-- The stock-moving goods lines: the one set that both the stock check and the
-- stock rebuild sum (Sum(Amount*IOType) per CkName and CLCode), and that the
-- stock analyses group and filter.
-- Which bills move stock:
--   * stock bills only (JXC_IOCK / JXC_IOCKCJB, bill types 21 to 59), each
--     line in its own warehouse (CKName) and direction (IOType); a transfer
--     (57) has its out-lines and its in-lines, a stock count (56) lines whose
--     Amount is the count difference;
--   * not void: the bill's header has FlagE > -1 and the line EditFlag > -1;
--   * orders (JXC_Order, bill types below 20) move nothing, nor do lines whose
--     bill header is missing.
-- Beside the line's goods columns (GroupID its goods group as the line was
-- entered, 0 none) it gives its bill's date, type and party; the header is
-- joined on its unique number, so the sum of one pair reads the line's index
-- and the header's as before.
CREATE VIEW v_cjkc AS
SELECT L.CKName AS CkName, L.CLCode AS CLCode, L.BillCode AS BillCode,
  L.Amount AS Amount, L.IOType AS IOType, L.ID AS ID,
  H.BillDate AS BillDate, H.OrderType AS OrderType, H.OrderCaption AS OrderCaption,
  H.CustomerCode AS CustomerCode, H.Customer AS Customer, H.Vender AS Vender,
  H.InCK AS InCK, H.OutCK AS OutCK, H.BillMan AS BillMan, H.EmpMan AS EmpMan,
  H.InDepartMent AS InDepartMent, H.OutDepartMent AS OutDepartMent,
  H.ProjName AS ProjName, H.HTCode AS HTCode, H.CheckFlag AS CheckFlag,
  L.CLName AS CLName, L.Unit AS Unit, L.XHType AS XHType, L.Color AS Color, L.SizeEx AS SizeEx,
  L.PiHao AS PiHao, L.BarCode AS BarCode, L.PinPai AS PinPai, L.ProductArea AS ProductArea,
  L.CostPrice AS CostPrice, L.Price AS Price, L.SumP AS SumP,
  L.CusVal1 AS CusVal1, L.CusVal2 AS CusVal2, L.CusVal3 AS CusVal3,
  L.OriginPrice AS OriginPrice, L.CJPrice AS CJPrice, L.SumCess AS SumCess,
  L.CusText1 AS CusText1, L.CusText2 AS CusText2, L.CusText3 AS CusText3,
  L.GroupID AS GroupID
FROM JXC_IOCKCJB AS L INNER JOIN JXC_IOCK AS H ON H.Code = L.BillCode
WHERE COALESCE(L.EditFlag, 0) > -1
  AND H.OrderType >= 21 AND H.OrderType <= 59
  AND COALESCE(H.FlagE, 0) > -1;

-- The goods lines the bill finder lists for a bill form (its "引用出入库商品"):
-- each line with the header fields of its bill, so that the finder's
-- conditions (type, date, audit state, maker, number, voided state and the
-- header-field conditions) apply to it. ID is the line's. v_cjStock holds
-- the lines of the stock-in purchases (31, 36), v_cjSale those of every
-- other bill with goods lines (orders and stock bills).
CREATE VIEW v_cjStock AS
SELECT L.ID AS ID, H.OrderType AS OrderType, H.OrderCaption AS OrderCaption, H.Code AS Code,
  H.BillDate AS BillDate, H.CheckFlag AS CheckFlag, H.FlagE AS FlagE, H.BillMan AS BillMan,
  H.EmpMan AS EmpMan, H.Customer AS Customer, H.Vender AS Vender, H.CustomerCode AS CustomerCode,
  H.InCK AS InCK, H.OutCK AS OutCK, H.InDepartMent AS InDepartMent, H.OutDepartMent AS OutDepartMent,
  H.HTCode AS HTCode, H.ProjName AS ProjName, H.RelBillCode AS RelBillCode, H.MoneyType AS MoneyType,
  H.JSType AS JSType, H.InvoiceType AS InvoiceType, H.AgioType AS AgioType, H.FKType AS FKType,
  H.SKType AS SKType, H.TKType AS TKType, H.SFKTimeLimit AS SFKTimeLimit, H.ZZCXType AS ZZCXType,
  H.InOutType AS InOutType, H.Agio AS Agio, H.Cess AS Cess, H.Remark AS Remark,
  L.BillCode AS BillCode, L.CLCode AS CLCode, L.CLName AS CLName, L.XHType AS XHType, L.Unit AS Unit,
  L.CKName AS CKName, L.Amount AS Amount, L.AmountExec AS AmountExec, L.Price AS Price,
  L.CJPrice AS CJPrice, L.SumP AS SumP, L.IOType AS IOType, L.PiHao AS PiHao, L.EditFlag AS EditFlag,
  L.Remark AS LineRemark
FROM JXC_IOCKCJB AS L INNER JOIN JXC_IOCK AS H ON H.Code = L.BillCode
WHERE H.OrderType IN (31, 36);

CREATE VIEW v_cjSale AS
SELECT L.ID AS ID, H.OrderType AS OrderType, H.OrderCaption AS OrderCaption, H.Code AS Code,
  H.BillDate AS BillDate, H.CheckFlag AS CheckFlag, H.FlagE AS FlagE, H.BillMan AS BillMan,
  H.EmpMan AS EmpMan, H.Customer AS Customer, H.Vender AS Vender, H.CustomerCode AS CustomerCode,
  H.InCK AS InCK, H.OutCK AS OutCK, H.InDepartMent AS InDepartMent, H.OutDepartMent AS OutDepartMent,
  H.HTCode AS HTCode, H.ProjName AS ProjName, H.RelBillCode AS RelBillCode, H.MoneyType AS MoneyType,
  H.JSType AS JSType, H.InvoiceType AS InvoiceType, H.AgioType AS AgioType, H.FKType AS FKType,
  H.SKType AS SKType, H.TKType AS TKType, H.SFKTimeLimit AS SFKTimeLimit, H.ZZCXType AS ZZCXType,
  H.InOutType AS InOutType, H.Agio AS Agio, H.Cess AS Cess, H.Remark AS Remark,
  L.BillCode AS BillCode, L.CLCode AS CLCode, L.CLName AS CLName, L.XHType AS XHType, L.Unit AS Unit,
  L.CKName AS CKName, L.Amount AS Amount, L.AmountExec AS AmountExec, L.Price AS Price,
  L.CJPrice AS CJPrice, L.SumP AS SumP, L.IOType AS IOType, L.PiHao AS PiHao, L.EditFlag AS EditFlag,
  L.Remark AS LineRemark
FROM JXC_IOCKCJB AS L INNER JOIN JXC_IOCK AS H ON H.Code = L.BillCode
WHERE H.OrderType NOT IN (31, 36)
UNION ALL
SELECT L.ID, H.OrderType, H.OrderCaption, H.Code, H.BillDate, H.CheckFlag, H.FlagE, H.BillMan,
  H.EmpMan, H.Customer, H.Vender, H.CustomerCode, H.InCK, H.OutCK, H.InDepartMent, H.OutDepartMent,
  H.HTCode, H.ProjName, H.RelBillCode, H.MoneyType, H.JSType, H.InvoiceType, H.AgioType, H.FKType,
  H.SKType, H.TKType, H.SFKTimeLimit, H.ZZCXType, H.InOutType, H.Agio, H.Cess, H.Remark,
  L.BillCode, L.CLCode, L.CLName, L.XHType, L.Unit, L.CKName, L.Amount, L.AmountExec, L.Price,
  L.CJPrice, L.SumP, L.IOType, L.PiHao, L.EditFlag, L.Remark
FROM JXC_OrderCJB AS L INNER JOIN JXC_Order AS H ON H.Code = L.BillCode;

-- The stock balance, the stock-take base and the purchase-sales summary: the
-- work table whose temporary copies of the connection (named after the
-- operator) the analyses fill. Grouping columns, then per figure the
-- quantity, the value at cost and the three user values: QC opening, BQ...In
-- in, BQ...Out out, BQ net and QM closing of the range.
CREATE TABLE Anly_CKCJB (
  CKName VARCHAR(100),
  CLCode VARCHAR(50),
  Unit VARCHAR(20),
  CLName VARCHAR(100),
  XHType VARCHAR(100),
  Color VARCHAR(50),
  SizeEx VARCHAR(50),
  PiHao VARCHAR(50),
  QCAmount NUMERIC(18,4) DEFAULT 0,
  QCSumPrice FLOAT DEFAULT 0,
  QCCusVal1 FLOAT DEFAULT 0,
  QCCusVal2 FLOAT DEFAULT 0,
  QCCusVal3 FLOAT DEFAULT 0,
  BQAmountIn NUMERIC(18,4) DEFAULT 0,
  BQSumPriceIn FLOAT DEFAULT 0,
  BQCusValIn1 FLOAT DEFAULT 0,
  BQCusValIn2 FLOAT DEFAULT 0,
  BQCusValIn3 FLOAT DEFAULT 0,
  BQAmountOut NUMERIC(18,4) DEFAULT 0,
  BQSumPriceOut FLOAT DEFAULT 0,
  BQCusValOut1 FLOAT DEFAULT 0,
  BQCusValOut2 FLOAT DEFAULT 0,
  BQCusValOut3 FLOAT DEFAULT 0,
  BQAmount NUMERIC(18,4) DEFAULT 0,
  BQSumPrice FLOAT DEFAULT 0,
  BQCusVal1 FLOAT DEFAULT 0,
  BQCusVal2 FLOAT DEFAULT 0,
  BQCusVal3 FLOAT DEFAULT 0,
  QMAmount NUMERIC(18,4) DEFAULT 0,
  QMSumPrice FLOAT DEFAULT 0,
  QMCusVal1 FLOAT DEFAULT 0,
  QMCusVal2 FLOAT DEFAULT 0,
  QMCusVal3 FLOAT DEFAULT 0
);
CREATE INDEX Anly_CKCJB_CLCode ON Anly_CKCJB (CLCode);
-- Stock detail ledger: the opening ("期初") and closing ("期末") rows of each
-- goods group of one run (RowKind 0 opening, 2 closing; 1 is a bill line,
-- which the ledger reads from v_cjkc itself). MoveCount is the number of the
-- group's lines inside the period. Each run works in TEMPORARY copies of the
-- connection; the table itself only gives their columns.
CREATE TABLE Anly_CJMX (
  RowKind INTEGER DEFAULT 0,
  CKName VARCHAR(100),
  CLCode VARCHAR(50),
  CLName VARCHAR(100),
  Unit VARCHAR(20),
  XHType VARCHAR(100),
  Color VARCHAR(50),
  SizeEx VARCHAR(50),
  PiHao VARCHAR(50),
  BarCode VARCHAR(50),
  PinPai VARCHAR(50),
  FCode VARCHAR(50),
  PosCode VARCHAR(50),
  Customer VARCHAR(100),
  Vender VARCHAR(100),
  CorpName VARCHAR(200),
  BillCode VARCHAR(50),
  OrderType INTEGER DEFAULT 0,
  OrderCaption VARCHAR(50),
  BillDate DATETIME,
  LineID INTEGER DEFAULT 0,
  Amount NUMERIC(18,4) DEFAULT 0,
  CostPrice FLOAT DEFAULT 0,
  OriginPrice PRICEDEC DEFAULT 0,
  Price PRICEDEC DEFAULT 0,
  CJPrice PRICEDEC DEFAULT 0,
  SumP MONEYDEC DEFAULT 0,
  SumHK MONEYDEC DEFAULT 0,
  SumPrice MONEYDEC DEFAULT 0,
  CusVal1 MONEYDEC DEFAULT 0,
  CusVal2 MONEYDEC DEFAULT 0,
  CusVal3 MONEYDEC DEFAULT 0,
  CusText1 VARCHAR(100),
  CusText2 VARCHAR(100),
  CusText3 VARCHAR(100),
  CusText4 VARCHAR(100),
  CusText5 VARCHAR(100),
  InDepartMent VARCHAR(100),
  OutDepartMent VARCHAR(100),
  Remark VARCHAR(255),
  Memos TEXT,
  MoveCount INTEGER DEFAULT 0
);

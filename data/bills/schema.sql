-- The bill tables beside the orders and stock bills of data/stock: money
-- bills (receipts, payments and the other amount bills) with their fee lines,
-- requisitions, production bills, vouchers; the review notes of bills, the
-- approval history, and the customers and vendors with their running totals.
-- Every header table has the columns of JXC_IOCK (data/stock/schema.sql).
-- Money bills (every bill type above 60 that has no table of its own).
CREATE TABLE JXC_SFB (
  ID INTEGER NOT NULL,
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
  TotalSumHK FLOAT DEFAULT 0,
  TotalPrice FLOAT DEFAULT 0,
  YHMoney FLOAT DEFAULT 0,
  YUSFK FLOAT DEFAULT 0,
  RealSFMoney FLOAT DEFAULT 0,
  YSFMoney FLOAT DEFAULT 0,
  YTMoney FLOAT DEFAULT 0,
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
CREATE UNIQUE INDEX JXC_SFB_UCode ON JXC_SFB (Code);
CREATE UNIQUE INDEX JXC_SFB_TypeID ON JXC_SFB (OrderType, ID);
CREATE INDEX JXC_SFB_RelBillCode ON JXC_SFB (RelBillCode);
CREATE INDEX JXC_SFB_OldCode ON JXC_SFB (OldCode);

-- Fee lines: one amount per line, optionally settling a source bill
-- (RelBillCode of type RelOrderType); BCSFMoney is the amount received or
-- paid with the line. EditFlag -1 on the lines of a void bill.
CREATE TABLE JXC_SFDetail (
  BillCode VARCHAR(50),
  OrderNo INTEGER DEFAULT 0,
  RelBillDate DATETIME,
  RelTotalPrice FLOAT DEFAULT 0,
  RelOrderType INTEGER DEFAULT 0,
  WSFMoney FLOAT DEFAULT 0,
  BCSFMoney FLOAT DEFAULT 0,
  BCJHMoney FLOAT DEFAULT 0,
  FeeType VARCHAR(50),
  FeeName VARCHAR(100),
  Remark VARCHAR(255),
  Memos VARCHAR(255)
CREATE INDEX JXC_SFDetail_BillCode ON JXC_SFDetail (BillCode);
CREATE INDEX JXC_SFDetail_RelBillCode ON JXC_SFDetail (RelBillCode);

-- Requisitions (bill type 101) and their goods lines.
CREATE TABLE JXC_SQD (
CREATE UNIQUE INDEX JXC_SQD_UCode ON JXC_SQD (Code);
CREATE UNIQUE INDEX JXC_SQD_TypeID ON JXC_SQD (OrderType, ID);
CREATE INDEX JXC_SQD_RelBillCode ON JXC_SQD (RelBillCode);
CREATE INDEX JXC_SQD_OldCode ON JXC_SQD (OldCode);
CREATE TABLE JXC_SQDetail (
  ID INTEGER,
  RowLevel INTEGER DEFAULT 0,
  ParentID INTEGER DEFAULT 0,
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
  RelLineID INTEGER DEFAULT 0,
  ProductArea VARCHAR(100),
  Provide VARCHAR(100),
  XHType VARCHAR(100),
  Unit VARCHAR(20),
  FZUnit VARCHAR(100),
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
  UPrice1 FLOAT DEFAULT 0,
  OriginPrice FLOAT DEFAULT 0,
  CJPrice FLOAT DEFAULT 0,
  BuyPrice FLOAT DEFAULT 0,
  CostPrice FLOAT DEFAULT 0,
  SalePrice FLOAT DEFAULT 0,
  Price FLOAT DEFAULT 0,
  Price1 FLOAT DEFAULT 0,
  Price2 FLOAT DEFAULT 0,
  SumCess FLOAT DEFAULT 0,
  SumP FLOAT DEFAULT 0,
  SumPEx FLOAT DEFAULT 0,
  JF FLOAT DEFAULT 0,
  SumJF FLOAT DEFAULT 0,
  DefaultCK VARCHAR(100),
  AgioFlag INTEGER DEFAULT 1,
  TDFlag INTEGER DEFAULT 0,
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
  CusVal1 FLOAT DEFAULT 0,
  CusVal2 FLOAT DEFAULT 0,
  CusVal3 FLOAT DEFAULT 0,
  CusText1 VARCHAR(100),
  CusText2 VARCHAR(100),
  CusText3 VARCHAR(100),
  CusText4 VARCHAR(100),
  CusText5 VARCHAR(100),
  IsZZCX INTEGER DEFAULT 0,
  Memos TEXT
CREATE INDEX JXC_SQDetail_BillCode ON JXC_SQDetail (BillCode);
CREATE INDEX JXC_SQDetail_RelBillCode ON JXC_SQDetail (RelBillCode);

-- Production bills: plans (4701, no lines), processing (4702), costs (4703)
-- and acceptance (4704), with goods lines.
CREATE TABLE SC_JHD (
CREATE UNIQUE INDEX SC_JHD_UCode ON SC_JHD (Code);
CREATE UNIQUE INDEX SC_JHD_TypeID ON SC_JHD (OrderType, ID);
CREATE INDEX SC_JHD_RelBillCode ON SC_JHD (RelBillCode);
CREATE INDEX SC_JHD_OldCode ON SC_JHD (OldCode);
CREATE TABLE SC_JGD (
CREATE UNIQUE INDEX SC_JGD_UCode ON SC_JGD (Code);
CREATE UNIQUE INDEX SC_JGD_TypeID ON SC_JGD (OrderType, ID);
CREATE INDEX SC_JGD_RelBillCode ON SC_JGD (RelBillCode);
CREATE INDEX SC_JGD_OldCode ON SC_JGD (OldCode);
CREATE TABLE SC_JGDetail (
CREATE INDEX SC_JGDetail_BillCode ON SC_JGDetail (BillCode);
CREATE INDEX SC_JGDetail_RelBillCode ON SC_JGDetail (RelBillCode);
CREATE TABLE SC_FYD (
CREATE UNIQUE INDEX SC_FYD_UCode ON SC_FYD (Code);
CREATE UNIQUE INDEX SC_FYD_TypeID ON SC_FYD (OrderType, ID);
CREATE INDEX SC_FYD_RelBillCode ON SC_FYD (RelBillCode);
CREATE INDEX SC_FYD_OldCode ON SC_FYD (OldCode);
CREATE TABLE SC_FYDetail (
CREATE INDEX SC_FYDetail_BillCode ON SC_FYDetail (BillCode);
CREATE INDEX SC_FYDetail_RelBillCode ON SC_FYDetail (RelBillCode);
CREATE TABLE SC_YSD (
CREATE UNIQUE INDEX SC_YSD_UCode ON SC_YSD (Code);
CREATE UNIQUE INDEX SC_YSD_TypeID ON SC_YSD (OrderType, ID);
CREATE INDEX SC_YSD_RelBillCode ON SC_YSD (RelBillCode);
CREATE INDEX SC_YSD_OldCode ON SC_YSD (OldCode);
CREATE TABLE SC_YSDetail (
CREATE INDEX SC_YSDetail_BillCode ON SC_YSDetail (BillCode);
CREATE INDEX SC_YSDetail_RelBillCode ON SC_YSDetail (RelBillCode);

-- Vouchers (5101) and their debit and credit lines.
CREATE TABLE CW_Cert (
CREATE UNIQUE INDEX CW_Cert_UCode ON CW_Cert (Code);
CREATE UNIQUE INDEX CW_Cert_TypeID ON CW_Cert (OrderType, ID);
CREATE INDEX CW_Cert_RelBillCode ON CW_Cert (RelBillCode);
CREATE INDEX CW_Cert_OldCode ON CW_Cert (OldCode);
CREATE TABLE CW_CertDetail (
  Summary VARCHAR(255),
  KMCode VARCHAR(50),
  KMName VARCHAR(100),
  DebitMoney FLOAT DEFAULT 0,
  CreditMoney FLOAT DEFAULT 0,
  Remark VARCHAR(255)
CREATE INDEX CW_CertDetail_BillCode ON CW_CertDetail (BillCode);

-- Review notes of bills, tied to the bill by BillCode.
CREATE TABLE JXC_OrderAuth (
  AuthCont TEXT
CREATE INDEX JXC_OrderAuth_BillCode ON JXC_OrderAuth (BillCode);

-- Approval history (one row per action on a record: DBID the table's grid
-- type, ObjID the record's ID) and the approval state of each record.
CREATE TABLE OA_AuthStep (
  DBID INTEGER DEFAULT 0,
  StepNo INTEGER DEFAULT 0,
  StepName VARCHAR(100),
  AuthTime DATETIME,
  AuthResult VARCHAR(50),
  AuthCont TEXT,
  NextAuthMan VARCHAR(255)
CREATE INDEX OA_AuthStep_Obj ON OA_AuthStep (DBID, FlowID, ObjID);
CREATE TABLE OA_FlowAuthList (
CREATE INDEX OA_FlowAuthList_Obj ON OA_FlowAuthList (DBID, ObjID);

-- Customers and vendors. TotalJE, TotalYSFMoney and TotalWSFMoney are the
-- running totals the bills keep (stock bills, money bills, outstanding).
CREATE TABLE Pub_Vender (
  Name VARCHAR(100) NOT NULL,
  Address VARCHAR(255),
  Fax VARCHAR(50),
  MemGrade VARCHAR(50),
  TotalJE FLOAT DEFAULT 0,
  TotalYSFMoney FLOAT DEFAULT 0,
  TotalWSFMoney FLOAT DEFAULT 0,
  IsHide INTEGER DEFAULT 0,
CREATE UNIQUE INDEX Pub_Vender_Code ON Pub_Vender (Code);
CREATE TABLE Pub_Customer (
CREATE UNIQUE INDEX Pub_Customer_Code ON Pub_Customer (Code);

-- Receipt, payment and refund types of the money bills: one row per code, the
-- three kinds side by side (a bill's SKType, FKType and TKType each find
-- their caption in the row holding that code).
CREATE TABLE Pub_SFType (
  SKType INTEGER,
  SKTypeEx VARCHAR(50),
  FKType INTEGER,
  FKTypeEx VARCHAR(50),
  TKType INTEGER,
  TKTypeEx VARCHAR(50)

-- Colour groups of goods, as the size groups: FZ_ColorGroup (the groups),
-- FZ_Color (the colours) and FZ_ColorRel (one row per colour of a group:
-- ID = the colour, ObjID = the group).
CREATE TABLE FZ_ColorGroup (
  Code VARCHAR(50),
  Name VARCHAR(50)

CREATE TABLE FZ_Color (

CREATE TABLE FZ_ColorRel (
  ObjID INTEGER

-- Member payments: stored value (JFValue) and points (JF) of a member
-- (ObjID = the member's ID).
CREATE TABLE Mem_Pay (
  PayDate DATETIME,
  JFValue FLOAT DEFAULT 0,
CREATE INDEX Mem_Pay_ObjID ON Mem_Pay (ObjID);

-- Hospitality payments (CustomerCode = the member's code).
CREATE TABLE Hotel_SFB (
CREATE INDEX Hotel_SFB_CustomerCode ON Hotel_SFB (CustomerCode);

-- Approval flows: one row per flow (DBID = the grid type of the records it
-- approves, UserListPerm = who may start it, "[所有人]" for everyone, StepS =
-- its number of steps) and its steps.
CREATE TABLE OA_FlowList (
  Name VARCHAR(100),
  UserListPerm TEXT,
  StepS INTEGER DEFAULT 0,
  IsStop INTEGER DEFAULT 0,

CREATE TABLE OA_FlowDetail (
  UserList TEXT

-- The flows a record may be submitted to: the flows in use.
CREATE VIEW v_OA_FlowList AS
SELECT ID, GroupID, OrderNo, Code, Name, DBID, UserListPerm, StepS, Remark
FROM OA_FlowList WHERE IsStop = 0;
-- Production quantities that the bills made from plans and processing bills
-- keep up to date: issued, used and scrapped per processing line; accepted,
-- scrapped and processed per processing bill; given out per plan; accepted
-- and scrapped per acceptance line.
ALTER TABLE SC_JGDetail ADD COLUMN LYAmount NUMERIC(18,4) DEFAULT 0;
ALTER TABLE SC_JGDetail ADD COLUMN SYAmount NUMERIC(18,4) DEFAULT 0;
ALTER TABLE SC_JGDetail ADD COLUMN FPAmount NUMERIC(18,4) DEFAULT 0;
ALTER TABLE SC_JGD ADD COLUMN SYAmount NUMERIC(18,4) DEFAULT 0;
ALTER TABLE SC_JGD ADD COLUMN FPAmount NUMERIC(18,4) DEFAULT 0;
ALTER TABLE SC_JGD ADD COLUMN JGAmount NUMERIC(18,4) DEFAULT 0;
ALTER TABLE SC_JHD ADD COLUMN YXDAmount NUMERIC(18,4) DEFAULT 0;
ALTER TABLE SC_YSDetail ADD COLUMN YSAmount NUMERIC(18,4) DEFAULT 0;
ALTER TABLE SC_YSDetail ADD COLUMN FPAmount NUMERIC(18,4) DEFAULT 0;

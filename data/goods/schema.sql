-- The goods tables that the account sets, the goods template (mtl12) and the
-- goods files (.mtl, made from vqMtl) share.
--
-- Money (amounts, taxes, totals) is MONEYDEC and prices are PRICEDEC: doubles
-- in the embedded file, written rounded, and fixed decimals on the server
-- (numeric of the scales in platform/runtime/Decimals.h).

-- Goods groups, arranged as a tree.
CREATE TABLE Pub_CJGroup (
  ID INTEGER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  DftPrint VARCHAR(255),
  RelKey VARCHAR(255),
  IsHide INTEGER DEFAULT 0
);

-- Goods, each under a goods group (GroupID). Code is the goods' key: bill
-- lines, stock rows and bills of materials name a goods by it. FZUnit is the
-- auxiliary-unit text "unit names=base units in unit 1=base units in unit 2"
-- (for example "箱/提=24=6"); MtlType 0 goods, 1 labour service, 2 room,
-- 3 dish, 6 package, 7 fee; AgioFlag 1: the goods may carry a discount;
-- Cess the tax rate in percent; UseDate the shelf life in months;
-- UpAmount/DownAmount the default stock limits (0 = none). BillMan to
-- AuthDate are the maker and approval state of the goods' bill of materials.
CREATE TABLE Pub_CJB (
  ID INTEGER,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50) NOT NULL,
  Name VARCHAR(100),
  SName VARCHAR(50),
  XHType VARCHAR(100),
  Unit VARCHAR(20),
  FZUnit VARCHAR(100),
  BarCode VARCHAR(50),
  MtlType INTEGER DEFAULT 0,
  BuyPrice PRICEDEC DEFAULT 0,
  SalePrice PRICEDEC DEFAULT 0,
  CostPrice FLOAT DEFAULT 0,
  Price1 PRICEDEC DEFAULT 0,
  Price2 PRICEDEC DEFAULT 0,
  AgioFlag INTEGER DEFAULT 1,
  Cess FLOAT DEFAULT 0,
  JF FLOAT DEFAULT 0,
  UpAmount FLOAT DEFAULT 0,
  DownAmount FLOAT DEFAULT 0,
  UseDate INTEGER DEFAULT 0,
  DefaultCK VARCHAR(50),
  ProductArea VARCHAR(100),
  Provide VARCHAR(100),
  PinPai VARCHAR(50),
  Color VARCHAR(50),
  SizeEx VARCHAR(50),
  FCode VARCHAR(50),
  CodeEx VARCHAR(50),
  PosCode VARCHAR(50),
  SNPre VARCHAR(20),
  SNLen INTEGER DEFAULT 0,
  MoneyType VARCHAR(20),
  SizeGroupID INTEGER DEFAULT 0,
  ColorGroupID INTEGER DEFAULT 0,
  IsRoom INTEGER DEFAULT 0,
  RateType INTEGER DEFAULT 0,
  HourJF INTEGER DEFAULT 0,
  CusText1 VARCHAR(100),
  CusText2 VARCHAR(100),
  CusText3 VARCHAR(100),
  CusText4 VARCHAR(100),
  CusText5 VARCHAR(100),
  CusVal1 MONEYDEC DEFAULT 0,
  CusVal2 MONEYDEC DEFAULT 0,
  CusVal3 MONEYDEC DEFAULT 0,
  BillMan VARCHAR(50),
  BillDate DATETIME,
  CheckFlag INTEGER DEFAULT 0,
  AuthMan VARCHAR(50),
  AuthDate DATETIME,
  IsSys INTEGER DEFAULT 0,
  IsStop INTEGER DEFAULT 0,
  Remark TEXT,
  Memos TEXT
);
CREATE UNIQUE INDEX Pub_CJB_Code ON Pub_CJB (Code);
CREATE INDEX Pub_CJB_BarCode ON Pub_CJB (BarCode);
CREATE INDEX Pub_CJB_GroupID ON Pub_CJB (GroupID);
CREATE INDEX Pub_CJB_ID ON Pub_CJB (ID);

-- Bills of materials: one row per component (Code) of a product (ParentCode),
-- Amount of the component in one unit of the product, in OrderNo order; the
-- component's bar code, second code and custom texts as the bill gives them.
CREATE TABLE SC_BOM (
  ID INTEGER,
  ParentCode VARCHAR(50),
  Code VARCHAR(50),
  Name VARCHAR(100),
  Unit VARCHAR(20),
  Amount FLOAT DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Remark VARCHAR(255),
  BarCode VARCHAR(50),
  CodeEx VARCHAR(50),
  CusText1 VARCHAR(100),
  CusText2 VARCHAR(100),
  CusText3 VARCHAR(100)
);
CREATE INDEX SC_BOM_ParentCode ON SC_BOM (ParentCode);

-- Price rows: of a goods (by Code) in an account set; of a bill's lines in a
-- price-list file. The columns are named after the goods line's members;
-- BeginDate and EndDate are the days a price row is valid from and to.
CREATE TABLE Pub_CJPrice (
  ID INTEGER,
  Code VARCHAR(50),
  Name VARCHAR(100),
  XHType VARCHAR(100),
  Unit VARCHAR(20),
  Amount FLOAT DEFAULT 0,
  OriginPrice PRICEDEC DEFAULT 0,
  Agio FLOAT DEFAULT 1,
  CJPrice PRICEDEC DEFAULT 0,
  Cess FLOAT DEFAULT 0,
  Price PRICEDEC DEFAULT 0,
  CostPrice FLOAT DEFAULT 0,
  SalePrice PRICEDEC DEFAULT 0,
  BuyPrice PRICEDEC DEFAULT 0,
  Price1 PRICEDEC DEFAULT 0,
  Price2 PRICEDEC DEFAULT 0,
  MoneyType VARCHAR(20),
  BeginDate DATETIME,
  EndDate DATETIME,
  OrderNo INTEGER DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX Pub_CJPrice_Code ON Pub_CJPrice (Code);

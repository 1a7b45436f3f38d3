-- Account-set template: the empty set of books that every new account set starts from, with its users, log, company data and system parameters.
--
-- Money (amounts, taxes, totals) is MONEYDEC and prices are PRICEDEC: doubles
-- in the embedded file, written rounded, and fixed decimals on the server
-- (numeric of the scales in platform/runtime/Decimals.h).

-- Size groups of goods: FZ_SizeGroup (the groups), FZ_Size (the sizes) and
-- FZ_SizeRel (one row per size of a group: ID = the size, ObjID = the group).
CREATE TABLE FZ_SizeGroup (
  ID INTEGER,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(50)
);

CREATE TABLE FZ_Size (
  ID INTEGER,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(50)
);

CREATE TABLE FZ_SizeRel (
  ID INTEGER,
  ObjID INTEGER
);

-- Colour groups of goods, kept like the size groups: FZ_ColorGroup,
-- FZ_Color (the colours) and FZ_ColorRel (ID = the colour, ObjID = the group).
CREATE TABLE FZ_ColorGroup (
  ID INTEGER,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(50)
);

CREATE TABLE FZ_Color (
  ID INTEGER,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(50)
);

CREATE TABLE FZ_ColorRel (
  ID INTEGER,
  ObjID INTEGER
);

-- Data version of the account set.
CREATE TABLE Sys_DBInfo (
  DBVer INTEGER
);

-- Operators, grouped under top-level rows.
CREATE TABLE Sys_Users (
  ID INTEGER,
  ParentID INTEGER,
  OrderNo INTEGER,
  Code VARCHAR(50),
  Name VARCHAR(50),
  Pwd VARCHAR(255),
  IsGroup INTEGER DEFAULT 0,
  GroupID INTEGER,
  AuthGrade INTEGER,
  PermID INTEGER,
  UserAuthID INTEGER DEFAULT 0,
  IsTemp INTEGER DEFAULT 0,
  UserName VARCHAR(50),
  Grade INTEGER
);

-- Action log and login records.
CREATE TABLE Sys_Log (
  ID COUNTER,
  BillCode VARCHAR(50),
  Operation VARCHAR(255),
  Action TEXT,
  LoginUserName VARCHAR(50),
  Resultion VARCHAR(10),
  OccurTime DATETIME,
  ComputerIP VARCHAR(50),
  ComputerName VARCHAR(255),
  ComputerUser VARCHAR(255),
  TJYear INTEGER,
  TJMonth INTEGER,
  FlagL SMALLINT DEFAULT 0,
  FlagO SMALLINT DEFAULT 0
);

-- Company information, one row per attribute.
CREATE TABLE Sys_Info (
  ID INTEGER,
  OrderNo INTEGER,
  Code VARCHAR(50),
  Name VARCHAR(100),
  Cont TEXT,
  IsOrg BIT DEFAULT 0
);

-- System parameters by code, values kept as text.
CREATE TABLE Pub_ParmSet (
  ParentID INTEGER DEFAULT 0,
  ID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(50),
  OrderNo INTEGER DEFAULT 0,
  Value TEXT DEFAULT '0',
  IsSys INTEGER
);

-- Classification lists.
CREATE TABLE Pub_TypeList (
  ID INTEGER,
  ParentID INTEGER,
  OrderNo INTEGER,
  Code VARCHAR(50),
  Name VARCHAR(100),
  DataField VARCHAR(50),
  tblName VARCHAR(50),
  GridType INTEGER,
  NotDropDown INTEGER,
  IsTree INTEGER DEFAULT 0
);

-- Entries of the classification lists.
CREATE TABLE Pub_TypeDetail (
  ID INTEGER,
  ObjID INTEGER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER,
  Code VARCHAR(50),
  Name VARCHAR(100),
  SName VARCHAR(50),
  Data INTEGER,
  InOutType INTEGER,
  Agio FLOAT,
  YHAgio FLOAT,
  BackColor INTEGER,
  Remark TEXT
);

-- Unit conversions: factor of each unit to its base unit.
CREATE TABLE Sys_UnitTran (
  Name VARCHAR(50),
  BaseUnit VARCHAR(50),
  XS FLOAT,
  OrderNo INTEGER
);

-- Currencies: rate of each currency to the base currency.
CREATE TABLE Sys_MoneyTran (
  Name VARCHAR(50),
  BaseUnit VARCHAR(50),
  XS FLOAT,
  OrderNo INTEGER
);

-- Numbering: TP_OrderCode, TP_OrderCodeTaken; members: Mem_YHType, Mem_Grade, Member.

-- Counters of the bill types, one row per type.
CREATE TABLE TP_OrderCode (
  OrderType INTEGER,
  OrderNumber INTEGER DEFAULT 0
);

-- Numbers given out on a server set and not yet saved in their table.
CREATE TABLE TP_OrderCodeTaken (
  TableName VARCHAR(50),
  CodeField VARCHAR(50),
  Code VARCHAR(100),
  UserID INTEGER,
  TakenAt DATETIME
);
CREATE UNIQUE INDEX TP_OrderCodeTaken_Code ON TP_OrderCodeTaken (TableName, CodeField, Code);

-- Discount types of member cards (YHType 3: counted-use cards).
CREATE TABLE Mem_YHType (
  ID INTEGER,
  Code VARCHAR(50),
  Name VARCHAR(50),
  Agio FLOAT,
  YHType INTEGER,
  OrderNo INTEGER
);

-- Member grades by spending threshold.
CREATE TABLE Mem_Grade (
  ID INTEGER,
  Code VARCHAR(50),
  Name VARCHAR(50),
  Data FLOAT,
  Agio FLOAT,
  OrderNo INTEGER
);

-- Members.
CREATE TABLE Member (
  ID INTEGER,
  Code VARCHAR(50),
  Name VARCHAR(100),
  YHType INTEGER,
  YHAgio FLOAT,
  MemGrade VARCHAR(50),
  TotalXF MONEYDEC DEFAULT 0,
  TotalJE MONEYDEC DEFAULT 0,
  TotalJF FLOAT DEFAULT 0,
  TotalXFCZK MONEYDEC DEFAULT 0
);

-- Tables the look-up fills of the generated forms read: bank accounts,
-- contracts with their payment plans and seals, equipment sub-types and
-- employees (columns those fills use; the modules that own them add theirs).
CREATE TABLE Pub_Bank (
  ID INTEGER,
  OrderNo INTEGER,
  Code VARCHAR(50),
  Name VARCHAR(100),
  BANKAccount VARCHAR(100)
);

CREATE TABLE HTB (
  ID INTEGER,
  Code VARCHAR(50),
  ZLList VARCHAR(255),
  Name VARCHAR(255),
  BeginDate DATETIME,
  Custom1 VARCHAR(255),
  Custom2 VARCHAR(255),
  Custom3 VARCHAR(255),
  XMID INTEGER DEFAULT 0,
  HTCust1 VARCHAR(255),
  HTCust2 VARCHAR(255),
  HTCust3 VARCHAR(255),
  HTCust4 VARCHAR(255),
  HTCust5 VARCHAR(255),
  XMVal1 MONEYDEC DEFAULT 0,
  XMVal2 MONEYDEC DEFAULT 0,
  XMVal3 MONEYDEC DEFAULT 0,
  XMVal4 MONEYDEC DEFAULT 0,
  XMVal5 MONEYDEC DEFAULT 0,
  SumJSMoney MONEYDEC DEFAULT 0,
  SumWJSMoney MONEYDEC DEFAULT 0,
  GCJSQK VARCHAR(255),
  GCJSState VARCHAR(50),
  SumCost MONEYDEC DEFAULT 0,
  CLGY VARCHAR(255),
  SumCLCB MONEYDEC DEFAULT 0,
  CusVal1 VARCHAR(255),
  CusVal2 VARCHAR(255),
  SumRGF MONEYDEC DEFAULT 0,
  SumCLF MONEYDEC DEFAULT 0,
  SumFBF MONEYDEC DEFAULT 0
);

CREATE TABLE HT_SFJH (
  ID INTEGER,
  HTID INTEGER,
  Name VARCHAR(100),
  HTSFType INTEGER,
  YSMoney MONEYDEC,
  WSFMoney MONEYDEC,
  YSDate DATETIME,
  YiShouMoney MONEYDEC
);

CREATE TABLE HT_YZB (
  ID INTEGER,
  Code VARCHAR(50),
  Name VARCHAR(100),
  YZState VARCHAR(50),
  ProjName VARCHAR(255),
  DepartMent VARCHAR(100),
  JCDate DATETIME,
  LYMan VARCHAR(50)
);

CREATE TABLE Equip_TypeX (
  ID INTEGER,
  EquipType VARCHAR(100),
  Code VARCHAR(50),
  Name VARCHAR(100),
  OrderNo INTEGER
);

CREATE TABLE RS_Employee (
  ID INTEGER,
  GroupID INTEGER,
  Code VARCHAR(50),
  Name VARCHAR(50),
  NewDepartMent VARCHAR(100),
  HeadShip VARCHAR(50),
  HSTxDays FLOAT DEFAULT 0,
  Tel VARCHAR(50),
  MobileTel VARCHAR(50),
  -- Entry into service, birthday and state (在职 in service); the daily
  -- calculation keeps the completed years of service and of age.
  RZDate DATETIME,
  Birthday DATETIME,
  ZZState VARCHAR(50),
  WorkYears FLOAT,
  Age FLOAT
);

-- Rights: Sys_Roles (the role tree: one node per protected object, Code = its
-- command identifier, 0 for a heading; PermString = the default letters),
-- Sys_Permission (one row per subject and object), Sys_PermGroup (the
-- permission groups) and Sys_UGroup (the user groups).
CREATE TABLE Sys_Roles (
  ID INTEGER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  PermString VARCHAR(50),
  RelKey VARCHAR(255)
);

CREATE TABLE Sys_Permission (
  ID COUNTER,
  UserID INTEGER,
  RoleID INTEGER,
  PermString TEXT,
  IsRpt INTEGER DEFAULT 0,
  PermID INTEGER DEFAULT 0
);

CREATE TABLE Sys_PermGroup (
  ID INTEGER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(50),
  RelKey VARCHAR(255)
);

CREATE TABLE Sys_UGroup (
  ID INTEGER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(50),
  RelKey VARCHAR(255),
  IsHide INTEGER DEFAULT 0
);

-- The colour categories of the product (the product's TableColor; its rows
-- are those of the product's ColorObjID): ID is also the index of the row's
-- colours in force (-1 to 20); ForeColor / BackColor hold the saved colours
-- as signed 32-bit colour numbers.
CREATE TABLE Sys_Color (
  ID INTEGER,
  ObjID INTEGER,
  Name1 VARCHAR(50),
  Name VARCHAR(100),
  RowOutlineLevel INTEGER DEFAULT 0,
  ForeColor INTEGER DEFAULT 0,
  BackColor INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0
);

-- Pictures of a goods (ObjID = Pub_CJB.ID): the picture's name, the file it
-- was taken from and its bytes, in ID order.
CREATE TABLE Pub_CJImg (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  FileName VARCHAR(255),
  FilePath VARCHAR(255),
  ContB BLOB,
  Remark VARCHAR(255),
  OrderNo INTEGER DEFAULT 0,
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50)
);
CREATE INDEX Pub_CJImg_ObjID ON Pub_CJImg (ObjID);

-- Contact records of customers (the browse form's relation tabs): ObjID the
-- customer, the contact's time, person, way, content and result, the next
-- contact planned, the day it was entered and who made it.
CREATE TABLE CRM_RelInfo (
  ID INTEGER NOT NULL,
  ObjID INTEGER DEFAULT 0,
  RelID INTEGER DEFAULT 0,
  PropType INTEGER DEFAULT 0,
  CustomerID INTEGER DEFAULT 0,
  Name VARCHAR(100),
  PersonType VARCHAR(50),
  ProjectName VARCHAR(100),
  RelContent VARCHAR(255),
  RelBeginTime DATETIME,
  RelTime VARCHAR(50),
  RelAddress VARCHAR(255),
  RelMode VARCHAR(50),
  RelType VARCHAR(50),
  RelName VARCHAR(50),
  RelResult VARCHAR(255),
  RelCourse VARCHAR(255),
  NextRelDate DATETIME,
  NextRelContent VARCHAR(255),
  BookinDate DATETIME,
  Remark VARCHAR(255),
  Title VARCHAR(100),
  Cont TEXT,
  Result VARCHAR(255),
  EmpMan VARCHAR(50),
  RelDate DATETIME,
  RelMan VARCHAR(50)
);
CREATE INDEX CRM_RelInfo_ObjID ON CRM_RelInfo (ObjID);

-- Attachment rows of records, one table per record kind, all of one shape:
-- ObjID the owning record, GroupID its picture group (HT_FileGroup), the
-- file as kept (FilePath), the name shown (FileName), its extension, size,
-- time and folder below the picture folder or the share (RelPath), its
-- bytes on a server set (ContB), and the notes the browse form lists.
-- <master>FJ: the pictures and files of a customer, vendor, employee,
-- member or contract; <master>Img: its main picture (one row per record);
-- <bill header>FJ: the files of a bill.
CREATE TABLE Pub_CustomerFJ (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX Pub_CustomerFJ_ObjID ON Pub_CustomerFJ (ObjID);
CREATE TABLE Pub_CustomerImg (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX Pub_CustomerImg_ObjID ON Pub_CustomerImg (ObjID);
CREATE TABLE Pub_VenderFJ (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX Pub_VenderFJ_ObjID ON Pub_VenderFJ (ObjID);
CREATE TABLE Pub_VenderImg (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX Pub_VenderImg_ObjID ON Pub_VenderImg (ObjID);
CREATE TABLE RS_EmployeeFJ (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX RS_EmployeeFJ_ObjID ON RS_EmployeeFJ (ObjID);
CREATE TABLE RS_EmployeeImg (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX RS_EmployeeImg_ObjID ON RS_EmployeeImg (ObjID);
CREATE TABLE MemberFJ (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX MemberFJ_ObjID ON MemberFJ (ObjID);
CREATE TABLE MemberImg (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX MemberImg_ObjID ON MemberImg (ObjID);
CREATE TABLE HTBFJ (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX HTBFJ_ObjID ON HTBFJ (ObjID);
CREATE TABLE HTBImg (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX HTBImg_ObjID ON HTBImg (ObjID);
CREATE TABLE JXC_OrderFJ (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX JXC_OrderFJ_ObjID ON JXC_OrderFJ (ObjID);
CREATE TABLE JXC_IOCKFJ (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX JXC_IOCKFJ_ObjID ON JXC_IOCKFJ (ObjID);
CREATE TABLE JXC_SFBFJ (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX JXC_SFBFJ_ObjID ON JXC_SFBFJ (ObjID);
CREATE TABLE JXC_SQDFJ (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX JXC_SQDFJ_ObjID ON JXC_SQDFJ (ObjID);
CREATE TABLE SC_JHDFJ (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX SC_JHDFJ_ObjID ON SC_JHDFJ (ObjID);
CREATE TABLE SC_JGDFJ (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX SC_JGDFJ_ObjID ON SC_JGDFJ (ObjID);
CREATE TABLE SC_FYDFJ (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX SC_FYDFJ_ObjID ON SC_FYDFJ (ObjID);
CREATE TABLE SC_YSDFJ (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX SC_YSDFJ_ObjID ON SC_YSDFJ (ObjID);
CREATE TABLE CW_CertFJ (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX CW_CertFJ_ObjID ON CW_CertFJ (ObjID);
CREATE TABLE Hotel_SFBFJ (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  FilePath VARCHAR(255),
  FileName VARCHAR(255),
  FileExt VARCHAR(50),
  FileLength BIGINT DEFAULT 0,
  FileDate DATETIME,
  RelPath VARCHAR(255),
  ContB BLOB,
  Cont TEXT,
  NoteF TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX Hotel_SFBFJ_ObjID ON Hotel_SFBFJ (ObjID);

-- Group tables of the grouped master data, each a tree in the shared group
-- format: ID, ParentID (0 on the top level), OrderNo among siblings, Code,
-- Name, RelKey (the parent's RelKey, a comma and the row's ID) and IsHide
-- (1 = hidden). Members point to their group through GroupID. Tables: JXC_CK (the warehouses), Pub_CusGroup (customer groups), Pub_VenGroup (vendor groups), RS_EmpGroup (employee groups), HT_Group (contract groups), HT_FileGroup (contract file groups), Equip_Group (equipment groups), Hotel_Group (room groups), CY_Group (table groups of the restaurant), RS_DAGroup (personnel file groups), OA_FlowGroup (workflow groups), YL_SPGroup (groups of medical goods).
CREATE TABLE JXC_CK (
  ID INTEGER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  RelKey VARCHAR(255),
  IsHide INTEGER DEFAULT 0
);

CREATE TABLE Pub_CusGroup (
  ID INTEGER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  RelKey VARCHAR(255),
  IsHide INTEGER DEFAULT 0
);

CREATE TABLE Pub_VenGroup (
  ID INTEGER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  RelKey VARCHAR(255),
  IsHide INTEGER DEFAULT 0
);

CREATE TABLE RS_EmpGroup (
  ID INTEGER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  RelKey VARCHAR(255),
  IsHide INTEGER DEFAULT 0
);

CREATE TABLE HT_Group (
  ID INTEGER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  RelKey VARCHAR(255),
  IsHide INTEGER DEFAULT 0
);

CREATE TABLE HT_FileGroup (
  ID INTEGER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  RelKey VARCHAR(255),
  IsHide INTEGER DEFAULT 0
);

CREATE TABLE Equip_Group (
  ID INTEGER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  RelKey VARCHAR(255),
  IsHide INTEGER DEFAULT 0
);

CREATE TABLE Hotel_Group (
  ID INTEGER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  RelKey VARCHAR(255),
  IsHide INTEGER DEFAULT 0
);

CREATE TABLE CY_Group (
  ID INTEGER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  RelKey VARCHAR(255),
  IsHide INTEGER DEFAULT 0
);

CREATE TABLE RS_DAGroup (
  ID INTEGER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  RelKey VARCHAR(255),
  IsHide INTEGER DEFAULT 0
);

CREATE TABLE OA_FlowGroup (
  ID INTEGER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  RelKey VARCHAR(255),
  IsHide INTEGER DEFAULT 0
);

CREATE TABLE YL_SPGroup (
  ID INTEGER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  RelKey VARCHAR(255),
  IsHide INTEGER DEFAULT 0
);

-- Goods with the code and name of their group (a goods outside any group
-- keeps its row with an empty group). v_PubCJB serves the goods look-ups,
-- v_Pub_CJB the goods form; both are the same statement.
CREATE VIEW v_PubCJB AS
SELECT G.Code AS GroupCode, G.Name AS GroupName, M.*
FROM Pub_CJB AS M LEFT JOIN Pub_CJGroup AS G ON G.ID = M.GroupID;

CREATE VIEW v_Pub_CJB AS
SELECT G.Code AS GroupCode, G.Name AS GroupName, M.*
FROM Pub_CJB AS M LEFT JOIN Pub_CJGroup AS G ON G.ID = M.GroupID;

-- The pick lists of employees and members match the short name too; a
-- member named in a bill gives its delivery address.
ALTER TABLE RS_Employee ADD COLUMN SName VARCHAR(50);
ALTER TABLE Member ADD COLUMN SName VARCHAR(50);
ALTER TABLE Member ADD COLUMN HomeAddress VARCHAR(255);

-- The lists the browse form opens by product row and definition row that
-- have no table of their own module yet: equipment, rooms, technicians and
-- the project documents under approval (the columns the lists show; their
-- modules add the rest). The equipment list is EquipMent of the approval tables.
CREATE TABLE Hotel_Room (
  ID INTEGER,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  State INTEGER DEFAULT 0,
  Remark VARCHAR(255)
);

CREATE TABLE Hotel_JS (
  ID INTEGER,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  JSState VARCHAR(20),
  Remark VARCHAR(255)
);

CREATE TABLE HT_File (
  ID INTEGER,
  ParentID INTEGER DEFAULT 0,
  GroupID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(255),
  BillMan VARCHAR(50),
  Remark VARCHAR(255),
  FlowID INTEGER DEFAULT 0,
  AuthStepNo INTEGER DEFAULT 0,
  AuthStepName VARCHAR(100),
  AuthStatus VARCHAR(50),
  AuthResult VARCHAR(50),
  AuthNote VARCHAR(255),
  AuthMan VARCHAR(50),
  AuthTime DATETIME,
  NextAuthMan VARCHAR(255),
  AuthEdManList VARCHAR(255),
  FlowSDate DATETIME,
  FlowEDate DATETIME,
  CheckFlag INTEGER DEFAULT 0,
  AuthDate DATETIME
);

-- A member card's state (可用, 不可用 once reported lost) and its password,
-- kept as a salted hash only ("pbkdf2-sha256$rounds$salt$hash"; empty: the
-- card has no password).
ALTER TABLE Member ADD COLUMN UseFlag VARCHAR(20);
ALTER TABLE Member ADD COLUMN Pwd VARCHAR(160);

-- A project's kind (管线 a pipeline project, which needs no tank cleaning
-- document, every other kind no pipeline sheet) and whether it may be
-- settled: 完工 once every document it requires is agreed.
ALTER TABLE HTB ADD COLUMN GCType VARCHAR(50);
ALTER TABLE HTB ADD COLUMN WGState VARCHAR(20);

-- What the contract receipt and payment analyses read: a contract's project
-- (XMName), category (GCLBCode, GCLB), party (Vender), signing date and
-- amounts; the projects with their areas (HT_XMB); the receipts and payments
-- made against the plan (HT_SFB, ObjID the contract); and the plan rows and
-- the receipts with their contract's columns, so that one condition on Code,
-- Name, XMName, GCLBCode, GCLB or Vender applies to contracts, plans and
-- receipts alike.
ALTER TABLE HTB ADD COLUMN XMName VARCHAR(255);
ALTER TABLE HTB ADD COLUMN GCLBCode VARCHAR(50);
ALTER TABLE HTB ADD COLUMN GCLB VARCHAR(100);
ALTER TABLE HTB ADD COLUMN Vender VARCHAR(255);
ALTER TABLE HTB ADD COLUMN BillDate DATETIME;
ALTER TABLE HTB ADD COLUMN TotalPrice MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN BZRate FLOAT DEFAULT 0;
ALTER TABLE HTB ADD COLUMN AuthMoney MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN AuthDiffMoney MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN SumWSFMoney MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN SumYSFMoney MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN SumCont MONEYDEC DEFAULT 0;

CREATE TABLE HT_XMB (
  ID INTEGER,
  Code VARCHAR(50),
  Name VARCHAR(255),
  HTCust1 VARCHAR(255),
  HTCust2 VARCHAR(255),
  HTCust3 VARCHAR(255),
  HTCust4 VARCHAR(255),
  HTCust5 VARCHAR(255),
  XMVal1 MONEYDEC DEFAULT 0,
  XMVal2 MONEYDEC DEFAULT 0,
  XMVal3 MONEYDEC DEFAULT 0,
  XMVal4 MONEYDEC DEFAULT 0,
  XMVal5 MONEYDEC DEFAULT 0,
  GCJZMJ FLOAT DEFAULT 0,
  GCJRMJ FLOAT DEFAULT 0,
  GCKGJZMJ FLOAT DEFAULT 0,
  GCKGJRMJ FLOAT DEFAULT 0,
  -- The year's plan (executed, received) and the sums over the project's
  -- contracts in units of ten thousand, with the shares of the plan.
  YearJHExec MONEYDEC DEFAULT 0,
  YearJHTZ MONEYDEC DEFAULT 0,
  SumExec MONEYDEC DEFAULT 0,
  MonthExec MONEYDEC DEFAULT 0,
  MonthYSF MONEYDEC DEFAULT 0,
  YearSJExec MONEYDEC DEFAULT 0,
  YearSJTZ MONEYDEC DEFAULT 0,
  SumYSF MONEYDEC DEFAULT 0,
  PerYearExec FLOAT DEFAULT 0,
  PerYearTZ FLOAT DEFAULT 0
);

CREATE TABLE HT_SFB (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  SFKName VARCHAR(100),
  YSMoney MONEYDEC DEFAULT 0,
  SSMoney MONEYDEC DEFAULT 0,
  SSDate DATETIME,
  GCJSState VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX HT_SFB_ObjID ON HT_SFB (ObjID);
CREATE INDEX HT_SFJH_HTID ON HT_SFJH (HTID);

CREATE VIEW v_HT_SFJH AS
SELECT P.ID AS ID, P.HTID AS HTID, P.Name AS SFKName, P.HTSFType AS HTSFType, P.YSDate AS YSDate,
  P.YSMoney AS YSMoney, P.WSFMoney AS WSFMoney, P.YiShouMoney AS YiShouMoney,
  H.Code AS Code, H.Name AS Name, H.XMName AS XMName, H.GCLBCode AS GCLBCode, H.GCLB AS GCLB,
  H.Vender AS Vender, H.BillDate AS BillDate
FROM HT_SFJH AS P INNER JOIN HTB AS H ON H.ID = P.HTID;

CREATE VIEW v_HTSFB AS
SELECT S.ID AS ID, S.ObjID AS HTID, S.SFKName AS SFKName, S.SSDate AS SSDate, S.SSMoney AS SSMoney,
  H.Code AS Code, H.Name AS Name, H.XMName AS XMName, H.GCLBCode AS GCLBCode, H.GCLB AS GCLB,
  H.Vender AS Vender, H.BillDate AS BillDate
FROM HT_SFB AS S INNER JOIN HTB AS H ON H.ID = S.ObjID;

-- Contract detail tables of the roll-ups.
-- Every row names its contract in ObjID. Settlements (HT_YJS), cost rows
-- (HT_COST), product rows (HT_PRODUCT), invoices (HT_FPGL), material issues
-- (HT_CLGY), settlement records (HT_JSGL), the cost sheet (HT_CBF: labour,
-- material and subcontract costs, each may be left empty) and the seal use
-- records (HT_FJ_YZSP: YZCode the seal, ZCIOType "出库" or another movement,
-- JCState "已完成" once the seal is out).
CREATE TABLE HT_YJS (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  JSDate DATETIME,
  JSMoney MONEYDEC DEFAULT 0,
  GCJSQK VARCHAR(255),
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX HT_YJS_ObjID ON HT_YJS (ObjID);

CREATE TABLE HT_COST (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  CBDate DATETIME,
  CBName VARCHAR(100),
  CBMoney MONEYDEC DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX HT_COST_ObjID ON HT_COST (ObjID);

CREATE TABLE HT_PRODUCT (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  CLCode VARCHAR(50),
  CLName VARCHAR(100),
  Amount FLOAT DEFAULT 0,
  Price MONEYDEC DEFAULT 0,
  SumP MONEYDEC DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX HT_PRODUCT_ObjID ON HT_PRODUCT (ObjID);

CREATE TABLE HT_FPGL (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  FPCode VARCHAR(50),
  FPDate DATETIME,
  FPMoney MONEYDEC DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX HT_FPGL_ObjID ON HT_FPGL (ObjID);

CREATE TABLE HT_CLGY (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  CLDate DATETIME,
  CLGY VARCHAR(255),
  SumP MONEYDEC DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX HT_CLGY_ObjID ON HT_CLGY (ObjID);

CREATE TABLE HT_JSGL (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  BookinDate DATETIME,
  CusVal1 VARCHAR(255),
  CusVal2 VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX HT_JSGL_ObjID ON HT_JSGL (ObjID);

CREATE TABLE HT_CBF (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  CBDate DATETIME,
  RGF MONEYDEC,
  CLF MONEYDEC,
  FBF MONEYDEC,
  Remark VARCHAR(255)
);
CREATE INDEX HT_CBF_ObjID ON HT_CBF (ObjID);

CREATE TABLE HT_FJ_YZSP (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  ZCIOType VARCHAR(50),
  YZCode VARCHAR(50),
  YZName VARCHAR(100),
  DepartMent VARCHAR(100),
  JCState VARCHAR(50),
  JCDate DATETIME,
  LYMan VARCHAR(50),
  ProjName VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX HT_FJ_YZSP_ObjID ON HT_FJ_YZSP (ObjID);
CREATE INDEX HT_FJ_YZSP_YZCode ON HT_FJ_YZSP (YZCode);

-- Contract progress, acceptance, approval and archive tables.
-- Every row belongs to its contract through ObjID (HTB.ID).

-- The contract's columns the progress, receipt and profit figures fill (its
-- project XMID and summed costs SumCost come with the roll-ups' columns).
-- The subcontract and material budgets, which the shares paid are taken of.
ALTER TABLE HTB ADD COLUMN FBF MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN CLF MONEYDEC DEFAULT 0;
-- Copied from the newest progress report (KGDate and JDMemo from the
-- first one by start date; WGDate from a report of state 竣工).
ALTER TABLE HTB ADD COLUMN PerExec FLOAT DEFAULT 0;
ALTER TABLE HTB ADD COLUMN GCState VARCHAR(50);
ALTER TABLE HTB ADD COLUMN JDMemo VARCHAR(255);
ALTER TABLE HTB ADD COLUMN CurCont MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN CurExec MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN WGDate DATETIME;
ALTER TABLE HTB ADD COLUMN KGDate DATETIME;
-- The newest approval record, the approver list, the newest change and
-- archive records.
ALTER TABLE HTB ADD COLUMN AuthResult VARCHAR(50);
ALTER TABLE HTB ADD COLUMN FlowState VARCHAR(50);
ALTER TABLE HTB ADD COLUMN FlowCurStep VARCHAR(100);
ALTER TABLE HTB ADD COLUMN AuthManList VARCHAR(400);
ALTER TABLE HTB ADD COLUMN BGDate DATETIME;
ALTER TABLE HTB ADD COLUMN GDCode VARCHAR(50);
ALTER TABLE HTB ADD COLUMN GDDate DATETIME;
-- Executed progress and receipts (HT_JDGL, HT_SFB) in all, this month and
-- this year, and the share received.
ALTER TABLE HTB ADD COLUMN SumExec MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN CurMonExec MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN CurYearExec MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN CurMonYSF MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN CurYearYSF MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN PerYSF FLOAT DEFAULT 0;
-- Receipts (HT_SKB) and concluded payments (HT_FKB), what is left of the
-- budgets, the shares paid, the profit and its rate.
ALTER TABLE HTB ADD COLUMN SumYSMoney MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN SumWSMoney MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN SumFKMoneySQ MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN SumFKMoneySJ MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN SumYFFBF MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN SumYFCLF MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN SumWFFBF MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN SumWFCLF MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN PerYFFBF FLOAT DEFAULT 0;
ALTER TABLE HTB ADD COLUMN PerYFCLF FLOAT DEFAULT 0;
ALTER TABLE HTB ADD COLUMN LR MONEYDEC DEFAULT 0;
ALTER TABLE HTB ADD COLUMN LRL FLOAT DEFAULT 0;

-- Progress reports: the report date, the work's start and end, its state
-- (竣工 once finished), the share done, the amount executed in the period,
-- the work contracted in the period and in all, and a memo.
CREATE TABLE HT_JDGL (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  JDDate DATETIME,
  SDate DATETIME,
  EDate DATETIME,
  GCState VARCHAR(50),
  PerExec FLOAT DEFAULT 0,
  CurExec MONEYDEC DEFAULT 0,
  CurCont MONEYDEC DEFAULT 0,
  LJCont MONEYDEC DEFAULT 0,
  JDMemo VARCHAR(255),
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX HT_JDGL_ObjID ON HT_JDGL (ObjID);

-- Weekly work reports, kept like the progress reports.
CREATE TABLE HT_FJ_GZZB (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  JDDate DATETIME,
  SDate DATETIME,
  EDate DATETIME,
  GCState VARCHAR(50),
  PerExec FLOAT DEFAULT 0,
  CurExec MONEYDEC DEFAULT 0,
  CurCont MONEYDEC DEFAULT 0,
  LJCont MONEYDEC DEFAULT 0,
  JDMemo VARCHAR(255),
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX HT_FJ_GZZB_ObjID ON HT_FJ_GZZB (ObjID);

-- Completion records: one per required item, 通过 once agreed.
CREATE TABLE HT_XMJS (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(255),
  AuthResult VARCHAR(50),
  AuthMan VARCHAR(50),
  AuthDate DATETIME,
  Remark VARCHAR(255)
);
CREATE INDEX HT_XMJS_ObjID ON HT_XMJS (ObjID);

-- Approval records of a contract.
CREATE TABLE OA_AUTH (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  AuthDate DATETIME,
  AuthMan VARCHAR(50),
  AuthResult VARCHAR(50),
  FlowState VARCHAR(50),
  FlowCurStep VARCHAR(100),
  AuthNote VARCHAR(255)
);
CREATE INDEX OA_AUTH_ObjID ON OA_AUTH (ObjID);

-- The approvers of a contract, up to seven.
CREATE TABLE HT_SCS (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  EmpMan1 VARCHAR(50),
  EmpMan2 VARCHAR(50),
  EmpMan3 VARCHAR(50),
  EmpMan4 VARCHAR(50),
  EmpMan5 VARCHAR(50),
  EmpMan6 VARCHAR(50),
  EmpMan7 VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX HT_SCS_ObjID ON HT_SCS (ObjID);

-- Change records.
CREATE TABLE HT_CBG (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  BGDate DATETIME,
  BGMan VARCHAR(50),
  BGContent VARCHAR(255),
  BGMoney MONEYDEC DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX HT_CBG_ObjID ON HT_CBG (ObjID);

-- Archive records.
CREATE TABLE HT_GD (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  GDCode VARCHAR(50),
  GDDate DATETIME,
  GDMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX HT_GD_ObjID ON HT_GD (ObjID);

-- Receipts against a contract: every row counts, whatever its state.
CREATE TABLE HT_SKB (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  SSDate DATETIME,
  SSMoney MONEYDEC DEFAULT 0,
  SKMode VARCHAR(50),
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX HT_SKB_ObjID ON HT_SKB (ObjID);

-- Payments of a contract: subcontract (FKFBF) and material (FKCLF) shares,
-- the amount asked (FKMoneySQ) and paid (FKMoneySJ = FKFBF + FKCLF); they
-- count once their approval is concluded (办理审结), the paid ones once
-- executed (FlagE 1).
CREATE TABLE HT_FKB (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  FKDate DATETIME,
  FKFBF MONEYDEC DEFAULT 0,
  FKCLF MONEYDEC DEFAULT 0,
  FKMoneySQ MONEYDEC DEFAULT 0,
  FKMoneySJ MONEYDEC DEFAULT 0,
  FlagE INTEGER DEFAULT 0,
  ExecMan VARCHAR(50),
  BillMan VARCHAR(50),
  Remark VARCHAR(255),
  FlowID INTEGER DEFAULT 0,
  AuthStepNo INTEGER DEFAULT 0,
  AuthStepName VARCHAR(100),
  AuthStatus VARCHAR(50),
  AuthResult VARCHAR(50),
  AuthNote VARCHAR(255),
  AuthMan VARCHAR(50),
  AuthTime DATETIME,
  NextAuthMan VARCHAR(255),
  AuthEdManList VARCHAR(255),
  FlowSDate DATETIME,
  FlowEDate DATETIME,
  CheckFlag INTEGER DEFAULT 0,
  AuthDate DATETIME
);
CREATE INDEX HT_FKB_ObjID ON HT_FKB (ObjID);

-- Staff, personnel-file, customer-service and vendor detail tables.

-- Staff transfers of one employee (ObjID) and the attendance rows (rs_kqb):
-- overtime (JBDays) and time off (TXDays) on TXDate.
CREATE TABLE RS_DDGL (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  ddDate DATETIME,
  OldDepartment VARCHAR(100),
  NewDepartment VARCHAR(100),
  OldHeadShip VARCHAR(50),
  NewHeadShip VARCHAR(50),
  DDReason VARCHAR(255),
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX RS_DDGL_ObjID ON RS_DDGL (ObjID);
CREATE TABLE rs_kqb (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  TXDate DATETIME,
  JBDays FLOAT DEFAULT 0,
  TXDays FLOAT DEFAULT 0,
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX rs_kqb_ObjID ON rs_kqb (ObjID);

-- Personnel files and their lending (RS_DAIO, ObjID the file): the file
-- shows whether it is out, to whom and since when.
CREATE TABLE RS_DAB (
  ID INTEGER,
  GroupID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  EmpCode VARCHAR(50),
  DAType VARCHAR(50),
  Address VARCHAR(255),
  ZCIOType VARCHAR(50),
  JYManL VARCHAR(50),
  JYDate DATETIME,
  Remark VARCHAR(255)
);
CREATE TABLE RS_DAIO (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  JCDate DATETIME,
  ZCIOType VARCHAR(50),
  EmpMan VARCHAR(50),
  GHDate DATETIME,
  BillMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX RS_DAIO_ObjID ON RS_DAIO (ObjID);

-- Contact notes of a customer (ObjID) and the maintenance visits of a
-- service record (CRM_SALEBY first, CRM_SALEBY2 second visits).
CREATE TABLE CRM_NOTE (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  RelDate DATETIME,
  RelMode VARCHAR(50),
  LinkMan VARCHAR(50),
  Content TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX CRM_NOTE_ObjID ON CRM_NOTE (ObjID);
CREATE TABLE CRM_SALEBY (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  BYDate1 DATETIME,
  BYContent TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX CRM_SALEBY_ObjID ON CRM_SALEBY (ObjID);
CREATE TABLE CRM_SALEBY2 (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  BYDate2 DATETIME,
  BYContent TEXT,
  EmpMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX CRM_SALEBY2_ObjID ON CRM_SALEBY2 (ObjID);

-- Gradings of a vendor (ObjID): up to sixteen scores on GradeDate.
CREATE TABLE VEN_GRADE (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  GradeDate DATETIME,
  Grade0 FLOAT,
  Grade1 FLOAT,
  Grade2 FLOAT,
  Grade3 FLOAT,
  Grade4 FLOAT,
  Grade5 FLOAT,
  Grade6 FLOAT,
  Grade7 FLOAT,
  Grade8 FLOAT,
  Grade9 FLOAT,
  Grade10 FLOAT,
  Grade11 FLOAT,
  Grade12 FLOAT,
  Grade13 FLOAT,
  Grade14 FLOAT,
  Grade15 FLOAT,
  GradeMan VARCHAR(50),
  Remark VARCHAR(255)
);
CREATE INDEX VEN_GRADE_ObjID ON VEN_GRADE (ObjID);

-- Premises let under a contract (ObjID): the premises code and area.
CREATE TABLE HT_ZLZW (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  ZLCode VARCHAR(50),
  ZLName VARCHAR(100),
  Area FLOAT DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX HT_ZLZW_ObjID ON HT_ZLZW (ObjID);

-- Member cards at check-out.

-- Daily calculations.

-- Premises (Code) and their rental state ZLState: 未租 not let, 出租 let out,
-- 承租 rented in. The daily calculation sets it from the lease contracts
-- running now: a contract's premises are its HT_ZLZW rows, HTSFType 1 a
-- contract under which the firm lets them out (收款), -1 one under which it
-- rents them in (付款); a contract runs from BeginDate to EndDate.
CREATE TABLE HT_ZWB (
  ID INTEGER,
  GroupID INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  Address VARCHAR(255),
  Area FLOAT DEFAULT 0,
  ZLState VARCHAR(50) DEFAULT '未租',
  Remark VARCHAR(255)
);
CREATE INDEX HT_ZWB_Code ON HT_ZWB (Code);
ALTER TABLE HTB ADD COLUMN EndDate DATETIME;
ALTER TABLE HTB ADD COLUMN HTSFType INTEGER DEFAULT 0;
CREATE VIEW v_htzlb AS
SELECT H.ID AS ID, H.Code AS Code, Z.ZLCode AS ZLCode, H.BeginDate AS BeginDate, H.EndDate AS EndDate,
  H.HTSFType AS HTSFType
FROM HTB H INNER JOIN HT_ZLZW Z ON Z.ObjID = H.ID;

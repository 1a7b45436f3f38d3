-- Payroll, loaded into every account set after the staff table: the payroll
-- account sets (GZ_ZTB) with their items (GZ_ZTDetail, one column of the
-- payroll sheet each) and their employees (GZ_ZTRYB), the monthly periods of
-- an account set (GZ_GZZT) and the period sheets (GZ_GZDetail, one row per
-- employee and period).

-- Account sets: a group table (ID, ParentID, OrderNo, Code, Name).
CREATE TABLE GZ_ZTB (
  ID INTEGER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  Remark VARCHAR(255)
);

-- Items of an account set (ObjID): Code the key of a sheet column, Name its
-- caption; Alignment 1 left, 4 centred, 7 right; DataType 0 automatic, 8
-- text, 5 number, 11 Boolean, 7 date; TypeF 2 text item, 0 wage item, 1
-- calculated item, -1 income-tax item; IsUse whether the item is shown and
-- takes part in an import; IsSys a column the program itself fills.
CREATE TABLE GZ_ZTDetail (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  Width INTEGER DEFAULT 1005,
  Alignment INTEGER DEFAULT 1,
  Format VARCHAR(50),
  DataType INTEGER DEFAULT 0,
  TypeF INTEGER DEFAULT 0,
  IsUse BIT DEFAULT 1,
  IsSys BIT DEFAULT 0,
  Formula VARCHAR(255),
  Remark VARCHAR(255)
);
CREATE INDEX GZ_ZTDetail_ObjID ON GZ_ZTDetail (ObjID);

-- Employees of an account set (ZTID; EmpID an RS_Employee).
CREATE TABLE GZ_ZTRYB (
  ID INTEGER,
  ZTID INTEGER DEFAULT 0,
  EmpID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0
);
CREATE INDEX GZ_ZTRYB_ZTID ON GZ_ZTRYB (ZTID);

-- Periods of an account set: Name "2017年3月", GZDate the day it was added,
-- GZDays the days of the month, QQDays the days entered by hand, IsJZ 1 once
-- closed, IsDft 1 for the default period whose sheet is carried into new ones.
CREATE TABLE GZ_GZZT (
  ID INTEGER,
  ZTID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Name VARCHAR(50),
  GZDate DATETIME,
  GZYear INTEGER DEFAULT 0,
  GZMonth INTEGER DEFAULT 0,
  GZDays INTEGER DEFAULT 0,
  QQDays FLOAT DEFAULT 0,
  IsJZ INTEGER DEFAULT 0,
  IsDft INTEGER DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX GZ_GZZT_ZTID ON GZ_GZZT (ZTID);

-- Period sheets (ObjID the period, EmpID the employee): the employee's texts,
-- the day counts, the wage items (JBGZ basic, GWGZ post, JXGZ merit, GLGZ
-- seniority, JBF overtime, JJ bonus, JTBT transport, CBBT meals, QTBT other
-- allowances), the deductions (QQKK absence, SBKK social insurance, GJJKK
-- housing fund, QTKK other), YFGZ gross pay, SDS income tax, Sum the
-- deductions and SJ the net pay.
CREATE TABLE GZ_GZDetail (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  ZTID INTEGER DEFAULT 0,
  EmpID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  GZDate DATETIME,
  GZYear INTEGER DEFAULT 0,
  GZMonth INTEGER DEFAULT 0,
  GZYearMonth INTEGER DEFAULT 0,
  EmpCode VARCHAR(50),
  EmpMan VARCHAR(50),
  IDCard VARCHAR(50),
  HeadShip VARCHAR(50),
  TechPost VARCHAR(50),
  Department VARCHAR(100),
  Func VARCHAR(100),
  GZBankNumber VARCHAR(50),
  Signer VARCHAR(50),
  WorkYears FLOAT DEFAULT 0,
  GZDays FLOAT DEFAULT 0,
  QQDays FLOAT DEFAULT 0,
  CQDays FLOAT DEFAULT 0,
  HSTXDays FLOAT DEFAULT 0,
  CurMonQJDays FLOAT DEFAULT 0,
  CurMonTXDays FLOAT DEFAULT 0,
  CurMonJBDays FLOAT DEFAULT 0,
  DayGZ MONEYDEC DEFAULT 0,
  JBGZ MONEYDEC DEFAULT 0,
  GWGZ MONEYDEC DEFAULT 0,
  JXGZ MONEYDEC DEFAULT 0,
  GLGZ MONEYDEC DEFAULT 0,
  JBF MONEYDEC DEFAULT 0,
  JJ MONEYDEC DEFAULT 0,
  JTBT MONEYDEC DEFAULT 0,
  CBBT MONEYDEC DEFAULT 0,
  QTBT MONEYDEC DEFAULT 0,
  QQKK MONEYDEC DEFAULT 0,
  SBKK MONEYDEC DEFAULT 0,
  GJJKK MONEYDEC DEFAULT 0,
  QTKK MONEYDEC DEFAULT 0,
  YFGZ MONEYDEC DEFAULT 0,
  SDS MONEYDEC DEFAULT 0,
  Sum MONEYDEC DEFAULT 0,
  SJ MONEYDEC DEFAULT 0,
  IsJZ INTEGER DEFAULT 0,
  IsDft INTEGER DEFAULT 0,
  FlagF INTEGER DEFAULT 0,
  MarkF INTEGER DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX GZ_GZDetail_ObjEmp ON GZ_GZDetail (ObjID, EmpID);

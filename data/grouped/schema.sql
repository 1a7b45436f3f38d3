-- Grouped lists of the account set that the grouped type-list editor keeps:
-- the banks of payroll transfers (GZ_YHDF) with the fields of each bank's
-- transfer file (GZ_YHDFDetail, ObjID the bank; Code a payroll sheet
-- column), and the overtime job types of the payroll items list
-- (GZ_GZSZ, ObjID the list).
CREATE TABLE GZ_YHDF (
  ID INTEGER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  BankName VARCHAR(100),
  BankAccount VARCHAR(100),
  Remark VARCHAR(255)
);

CREATE TABLE GZ_YHDFDetail (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  Width INTEGER DEFAULT 1005,
  Alignment INTEGER DEFAULT 1,
  Format VARCHAR(50),
  DataType INTEGER DEFAULT 0,
  IsSys BIT DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX GZ_YHDFDetail_ObjID ON GZ_YHDFDetail (ObjID);

CREATE TABLE GZ_GZSZ (
  ID INTEGER,
  ObjID INTEGER DEFAULT 0,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  JBPrice MONEYDEC DEFAULT 0,
  IsSys BIT DEFAULT 0,
  Remark VARCHAR(255)
);
CREATE INDEX GZ_GZSZ_ObjID ON GZ_GZSZ (ObjID);

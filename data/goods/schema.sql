-- The goods tables that the account sets and the goods template share.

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

-- Goods, each under a goods group (ParentID).
CREATE TABLE Pub_CJB (
  ID COUNTER,
  ParentID INTEGER DEFAULT 0,
  OrderNo INTEGER DEFAULT 0,
  Code VARCHAR(50),
  Name VARCHAR(100),
  PYCode VARCHAR(50),
  Model VARCHAR(100),
  Unit VARCHAR(20),
  BarCode VARCHAR(50),
  PriceIn FLOAT DEFAULT 0,
  PriceOut FLOAT DEFAULT 0,
  CostPrice FLOAT DEFAULT 0,
  IsStop INTEGER DEFAULT 0,
  Remark TEXT
);

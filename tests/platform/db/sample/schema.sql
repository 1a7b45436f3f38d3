-- A small data source for the tests of the loader and the generator.
CREATE TABLE Sys_Users (
  ID COUNTER,
  Code VARCHAR(20),
  Name VARCHAR(50),   -- shown in the login list; may hold ";" and ","
  Pwd VARCHAR(50),
  IsGroup BIT DEFAULT 0,
  LoginDate DATETIME,
  Memo TEXT
);
CREATE TABLE Pub_ParmSet (ParentID INTEGER DEFAULT 0, ID INTEGER, Code VARCHAR(50), Name VARCHAR(50),
  OrderNo INTEGER, Value NUMERIC(18,8), IsSys INTEGER);
-- Empty table: no rows file.
CREATE TABLE Sys_Log (ID INTEGER, LoginUserName VARCHAR(50), OccurTime DATETIME);

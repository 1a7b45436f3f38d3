-- Management database: the list of account sets.

CREATE TABLE DBList (
  DBName VARCHAR(100),
  ChineseName VARCHAR(255),
  DBSource TEXT,
  CreateTime DATETIME,
  IsDft BIT DEFAULT 0
);

-- A code is listed once.
CREATE UNIQUE INDEX DBList_DBName ON DBList (DBName);

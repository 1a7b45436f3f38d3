-- The grouped type lists of the grouped type-list editor: one row per list,
-- naming its item table (TableName) and group table (TableGroup), the grid
-- layouts of the items (GridType) and groups (GridTypeG), and the layout
-- whose columns are offered in the items' Code drop-down (GridTypeCmb).
-- Items belong to a group through ObjID = the group's ID. Code "ZTSZ" marks
-- the payroll account sets.
CREATE TABLE TypeList (
  ID INTEGER,
  Code VARCHAR(50),
  Name VARCHAR(100),
  TableName VARCHAR(50),
  TableGroup VARCHAR(50),
  GridType INTEGER DEFAULT 0,
  GridTypeG INTEGER DEFAULT 0,
  GridTypeCmb INTEGER DEFAULT 0,
  Remark VARCHAR(255)
);

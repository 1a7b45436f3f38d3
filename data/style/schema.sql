-- The template of the grid style files: the six definition tables of the
-- system database in its structure, without rows. A style file starts as a
-- copy of it and collects the layouts exported into it.
DELETE FROM GridList;
DELETE FROM GridDisp;
DELETE FROM OrderList;
DELETE FROM OrderField;
DELETE FROM DBTblList;
DELETE FROM DBTblField;
DROP VIEW OrderListField;

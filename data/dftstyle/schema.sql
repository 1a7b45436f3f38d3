-- The default grid style file: the shipped grid, bill-type and table layouts
-- in the six definition tables. Importing all grid types from it puts the
-- grids back to the layouts the program shipped with.
DROP VIEW OrderListField;

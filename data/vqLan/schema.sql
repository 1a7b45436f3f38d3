-- Language database: the recorded captions of forms and controls with their second-language titles.

-- One caption set per form or control code.
CREATE TABLE FrmList (
  ID INTEGER,
  OrderNo INTEGER,
  Code VARCHAR(255),
  Name VARCHAR(255)
);

-- One row per item of a caption set.
CREATE TABLE FrmDetail (
  ID INTEGER,
  OrderNo INTEGER,
  ObjID INTEGER,
  Code VARCHAR(255),
  Name VARCHAR(255),
  Caption VARCHAR(255),
  Title VARCHAR(255)
);

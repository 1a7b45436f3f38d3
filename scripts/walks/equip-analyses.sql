-- Equipment of the template's demo set for the walks of the cost statistics
-- and the asset registers: kinds and purchases of the five demo assets,
-- approved movements of 2026 (one not yet approved), a disposal, contract
-- settlements, the running records' counting days and cost rows; the same
-- text for the set file and the server.
update EquipMent set EquipType = '固定资产', Vender = '华东机械', EmpMan = '赵采购', BuyDate = '2025-10-20 00:00:00', DepartMent = '工程部', Unit = '台' where ID in (1, 2);
update EquipMent set EquipType = '固定资产', Vender = '精测仪器', EmpMan = '赵采购', BuyDate = '2026-01-10 00:00:00', DepartMent = '技术部', Unit = '台' where ID = 4;
update EquipMent set EquipType = '库存物资', Vender = '五金商行', EmpMan = '钱采购', BuyDate = '2025-12-01 00:00:00', DepartMent = '工程部', Unit = '台' where ID = 3;
update EquipMent set EquipType = '库存物资', Vender = '精测仪器', EmpMan = '钱采购', BuyDate = '2026-01-10 00:00:00', DepartMent = '技术部', Unit = '台' where ID = 5;
insert into Equip_ZCIO (ID, ObjID, Code, Name, ZCIOType, AmountEx, BillDate, AuthStatus, SumMary, BillMan) values
(46601, 1, 'ZC46601', '塔式起重机', '入库', 1, '2026-01-03 09:00:00', '办理审结', '购入塔吊', 'Admin'),
(46602, 2, 'ZC46602', '混凝土搅拌机', '入库', 2, '2026-01-08 09:00:00', '办理审结', '购入搅拌机', 'Admin'),
(46603, 4, 'ZC46603', '全站仪', '入库', 1, '2026-01-15 09:00:00', '办理审结', '购入全站仪', 'Admin'),
(46604, 3, 'ZC46604', '钢筋切断机', '入库', 2, '2026-01-05 09:00:00', '办理审结', '采购入库', 'Admin'),
(46605, 3, 'ZC46605', '钢筋切断机', '出库', 1, '2026-02-10 09:00:00', '办理审结', '领出到滨江花园', 'Admin'),
(46606, 3, 'ZC46606', '钢筋切断机', '入库', 3, '2026-12-01 09:00:00', '办理审结', '补充采购', 'Admin'),
(46607, 5, 'ZC46607', '水准仪', '入库', 3, '2026-01-15 09:00:00', '办理审结', '采购入库', 'Admin'),
(46608, 5, 'ZC46608', '水准仪', '直接领用', 1, '2026-12-02 09:00:00', '办理审结', '技术部领用', 'Admin'),
(46609, 5, 'ZC46609', '水准仪', '出库', 2, '2026-12-05 09:00:00', '未提交/未通过', '待审出库', 'Admin');
insert into Equip_ZCCZ (ID, ObjID, Code, AmountEx, BillDate, AuthStatus, SumMary, BillMan) values
(46601, 2, 'CZ46601', 1, '2026-12-03 09:00:00', '办理审结', '搅拌机报废处置', 'Admin');
insert into HT_SBJS (ID, HTID, ObjID, Code, JSDate, SumJS, BillMan) values
(46601, 1, 1, 'JS46601', '2026-03-31 00:00:00', 120000, 'Admin'),
(46602, 1, 1, 'JS46602', '2026-12-01 00:00:00', 150000, 'Admin'),
(46603, 1, 2, 'JS46603', '2026-12-10 00:00:00', 18000, 'Admin');
update Equip_YX set DateN = DateL;
insert into Equip_YX (ID, ObjID, Code, DateL, DateN, Period, BY1, BY2, BillMan) values
(46601, 1, 'YX46601', '2026-12-01 00:00:00', '2026-12-01 00:00:00', 9, '', '', 'Admin'),
(46602, 1, 'YX46602', '2026-12-15 00:00:00', '2026-12-15 00:00:00', 7.5, '', '', 'Admin'),
(46603, 2, 'YX46603', '2026-12-20 00:00:00', '2026-12-20 00:00:00', 4, '', '', 'Admin');
insert into Equip_FY (ID, ObjID, TJDate, ZJF, GPSF, RYFY, RANYOU, WXF) values
(46601, 1, '2026-12-05 00:00:00', 20000, 1500, 30000, 8000, 2500),
(46602, 2, '2026-12-12 00:00:00', 0, 0, 6000, 1200, NULL);

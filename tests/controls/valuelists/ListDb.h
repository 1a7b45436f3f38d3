/*
 * Creates the tables and rows that the value-list tests expect, through one function that sends a
 * fixed list of statements to an open connection. The expected entries in those tests repeat these
 * IDs, names and order numbers, so a change here has to be made there too. Several rows exist for
 * one edge case only, such as a quote in a code, a list without entries or rows stored out of
 * order.
 */
#pragma once
// A small account set for the value-list tests: the classification lists and
// the master tables the lists read, on either kind of database.
#include "platform/db/Connection.h"
#include <QStringList>

namespace listdb {

// Expects a database without these tables, since a CREATE TABLE for one that exists would fail. It
// is inline because it is defined in a header.
inline bool Fill(db::Connection& c)
{
    // Cheque (202) is stored before cash (201) and warehouse 11 before 10, so only sorting by
    // OrderNo gives the expected lists. Details 7201 and 7202 belong to list 72, which has no row
    // in Pub_TypeList.
    const QStringList sql = {
        "CREATE TABLE Pub_TypeList (ID INTEGER, ParentID INTEGER, OrderNo INTEGER, Code VARCHAR(50), Name VARCHAR(100),"
        " tblName VARCHAR(50), GridType INTEGER)",
        "CREATE TABLE Pub_TypeDetail (ID INTEGER, ObjID INTEGER, OrderNo INTEGER, Code VARCHAR(50), Name VARCHAR(100),"
        " Data FLOAT, InOutType INTEGER)",
        "INSERT INTO Pub_TypeList VALUES (1, 0, 1, 'jcflag', '奖惩', '', 0), (2, 0, 2, 'SFKMode', '收付款方式', '', 0),"
        " (3, 0, 3, 'memcerttype', '证件', '', 0), (4, 0, 4, 'CkList', '仓库表', 'JXC_CK', 0),"
        " (5, 0, 5, 'Empty', '空', '', 0), (6, 0, 6, 'O''Brien', '引号', '', 0), (7, 0, 7, 'HeadShip', '职务', '', 0),"
        " (8, 0, 8, 'vender', '供应商类', '', 0)",
        "INSERT INTO Pub_TypeDetail VALUES (101, 1, 1, '', '记功', 0, 0), (102, 1, 2, '', '警告', 0, 0),"
        " (202, 2, 2, '', '支票', 0, 0), (201, 2, 1, '', '现金', 0, 0),"
        " (301, 3, 1, '', '身份证', 2.5, 0), (302, 3, 2, '', '护照', 3.5, 0),"
        " (601, 6, 1, '', '引号项', 0, 0), (701, 7, 1, '', '经理', 0, 0), (801, 8, 1, '', '外协', 0, 0),"
        " (7201, 72, 1, '', '盘盈', 0, 1), (7202, 72, 2, '', '盘亏', 0, -1)",
        "CREATE TABLE Sys_Permission (ID INTEGER, UserID INTEGER, RoleID INTEGER, PermString TEXT, IsRpt INTEGER, PermID INTEGER)",
        "CREATE TABLE JXC_CK (ID INTEGER, OrderNo INTEGER, Code VARCHAR(50), Name VARCHAR(50))",
        "INSERT INTO JXC_CK VALUES (11, 2, '02', '二号仓'), (10, 1, '01', '总仓'), (12, 3, '03', '退货仓')",
        "CREATE TABLE Sys_UGroup (ID INTEGER, ParentID INTEGER, Code VARCHAR(50), Name VARCHAR(50))",
        "INSERT INTO Sys_UGroup VALUES (2, 1, '02', '销售部'), (1, 0, '01', '总部')",
        "CREATE TABLE Pub_Customer (ID INTEGER, GroupID INTEGER, Code VARCHAR(50), Name VARCHAR(50), SName VARCHAR(50))",
        "INSERT INTO Pub_Customer VALUES (1, 3, 'C01', '甲客户', 'jkh'), (2, 5, 'C02', '乙客户', 'ykh'), (3, 9, 'C03', '丙客户', 'bkh')",
        "CREATE TABLE Member (ID INTEGER, GroupID INTEGER, Code VARCHAR(50), Name VARCHAR(50))",
        "INSERT INTO Member VALUES (1, 0, 'M01', '会员一'), (2, 0, 'M02', '会员二')",
        "CREATE TABLE Pub_Vender (ID INTEGER, GroupID INTEGER, Code VARCHAR(50), Name VARCHAR(50), SName VARCHAR(50))",
        "INSERT INTO Pub_Vender VALUES (1, 3, 'V01', '华南100%纸业', 'hnzy'), (2, 5, 'V02', 'O''Neil贸易', 'onmy'),"
        " (3, 9, 'V03', '华北纸业', 'hbzy')",
        "CREATE TABLE Mem_YHType (ID INTEGER, OrderNo INTEGER, YHType INTEGER, Name VARCHAR(50))",
        "INSERT INTO Mem_YHType VALUES (1, 1, 1, '储值九折'), (2, 2, 3, '十次卡'), (3, 3, 2, '储值八折')",
        "CREATE TABLE Sys_Users (ID INTEGER, ParentID INTEGER, OrderNo INTEGER, Code VARCHAR(50), Name VARCHAR(50))",
        "INSERT INTO Sys_Users VALUES (1, 0, 1, '', '管理组'), (2, 1, 2, 'A', 'Admin'), (3, 1, 3, 'B', '张三')",
    };
    // Runs in list order, because each table must exist before its rows go in. The first failure
    // ends the run and leaves the earlier statements in place.
    for (const QString& s : sql)
        if (!c.Execute(s))
            return false;
    // Reached only when every statement succeeded.
    return true;
}

} // namespace listdb

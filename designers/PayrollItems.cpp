/*
 * Holds the rules and texts for payroll items, and the automatic fill that rebuilds them.
 * AutoFillPayrollItems reads the sheet's columns from one connection into memory, then deletes and
 * re-inserts the account set's items on the other inside a transaction, with IsPayrollTextColumn
 * deciding the format of each item. The protected-code check is separate from the fill: a caller
 * that deletes single items has to ask it first and can show the matching message on refusal.
 */
#include "designers/PayrollItems.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlNames.h"
#include "platform/runtime/Convert.h"
#include "trees/GroupTree.h"
#include <QList>
#include <QSet>

namespace {

// One GridDisp row held in memory, so that the fill no longer depends on the recordset once it
// starts writing.
struct SheetColumn {
    QString key;
    QString caption;
    qlonglong orderNo = 0;
};

} // namespace

QString PayrollItemsNote()
{
    return QStringLiteral("注意:ID,EmpID,CurMonQJDays,CQDays,EmpCode,EmpName,Sum,SJ,YFGZ等字段不能删除") +
           QChar(u'\r') + QStringLiteral("首次做工资帐套可以在下方点击右键利用自动填充数据功能！");
}

bool IsProtectedPayrollCode(const QString& code)
{
    // The entries must be in lower case because the code is lowered before the look-up; an entry
    // with a capital would never match. "CQDays" is found as "cqdays".
    static const QSet<QString> codes{
        QStringLiteral("id"),     QStringLiteral("ztid"),         QStringLiteral("gzdate"),
        QStringLiteral("gzyear"), QStringLiteral("gzmonth"),      QStringLiteral("qqdays"),
        QStringLiteral("hstxdays"), QStringLiteral("gzdays"),     QStringLiteral("cqdays"),
        QStringLiteral("curmonqjdays"), QStringLiteral("curmontxdays"), QStringLiteral("empid"),
        QStringLiteral("empman"), QStringLiteral("yfgz"),         QStringLiteral("sum"),
        QStringLiteral("sj")};
    return codes.contains(code.toLower());
}

QString ProtectedPayrollCodeMessage(const QString& code, const QString& name)
{
    return QStringLiteral("字段[") + code + QStringLiteral("]") + name + QStringLiteral("不能删除！") + QChar(u'\r') +
           QStringLiteral("如果不想显示，可以取消显示钩钩!");
}

bool IsPayrollTextColumn(const QString& key)
{
    // Unlike the protected codes, these are matched with their exact letter case: "EmpCode" is
    // text, but "empcode" would be filled as a number column.
    static const QSet<QString> keys{QStringLiteral("ID"),         QStringLiteral("GZDate"),   QStringLiteral("EmpCode"),
                                    QStringLiteral("EmpMan"),     QStringLiteral("IDCard"),   QStringLiteral("HeadShip"),
                                    QStringLiteral("TechPost"),   QStringLiteral("Department"), QStringLiteral("Func"),
                                    QStringLiteral("GZBankNumber"), QStringLiteral("Signer")};
    return keys.contains(key);
}

QString AutoFillQuestion()
{
    return QStringLiteral("确定要重新生成帐套数据吗，新生成的将会覆盖当前的工资帐套！单击确定继续，单击取消退出");
}

Result AutoFillPayrollItems(db::Connection& ado, db::Connection& sys, const QString& itemTable, long objID,
                            long gridTypeCmb, int* added)
{
    // Set to 0 before the first check, so a caller that passes it reads 0 after any failure; the
    // real count is stored only after the commit.
    if (added)
        *added = 0;
    if (objID <= 0)
        return Result::Fail(QStringLiteral("请先在左边选择一个工资帐套！"));
    // A table name cannot be bound as a parameter and is put into the statements as text, so it
    // has to pass this check before the first of them is built.
    if (!db::IsSqlIdentifier(itemTable))
        return Result::Fail(QStringLiteral("表名[%1]无效。").arg(itemTable));
    // The sheet's columns first: without them the items are left alone.
    QList<SheetColumn> columns;
    db::RecordsetPtr rs = sys.OpenRecordset(
        QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo, ID"), {qlonglong(gridTypeCmb)});
    if (!rs)
        return Result::Fail(QStringLiteral("读取工资表的列失败：") + sys.LastError());
    // The order of this list, OrderNo and then ID, is also the order in which the new identifiers
    // are handed out.
    for (; !rs->Eof(); rs->MoveNext())
        columns.append({rs->Text(QStringLiteral("Key")), rs->Text(QStringLiteral("Caption")),
                        qlonglong(rt::Val(rs->Text(QStringLiteral("OrderNo"))))});
    if (columns.isEmpty())
        return Result::Fail(QStringLiteral("工资表没有定义任何列（网格类型 %1），无法自动填充！").arg(gridTypeCmb));

    // From here on an early return leaves the transaction uncommitted, which is what keeps the old
    // items when a later step fails. The error text in each return is read before the transaction
    // object is destroyed.
    db::Transaction trans(ado);
    if (!ado.Execute(QStringLiteral("Delete From %1 Where ObjID=?").arg(itemTable), {qlonglong(objID)}))
        return Result::Fail(QStringLiteral("删除原有项目失败：") + ado.LastError());
    // Takes one block of identifiers for all columns, and the loop counts up from its start: with
    // three columns and a first number of 41 the items get 41, 42 and 43. Zero or less means no
    // block was obtained.
    const int first = GetNewIDs(&ado, itemTable, int(columns.size()));
    if (first <= 0)
        return Result::Fail(QStringLiteral("取得新编号失败：") + ado.LastError());
    int id = first;
    for (const SheetColumn& col : columns) {
        bool ok;
        // The two statements differ in their column lists: a text column leaves DataType out and
        // binds an empty Format, while a number column sets DataType and "0.00". A column added to
        // one list usually belongs in the other as well.
        if (IsPayrollTextColumn(col.key))
            ok = ado.Execute(QStringLiteral("Insert Into %1 (ID, ObjID, OrderNo, Code, Name, Width, Alignment, Format) "
                                            "Values (?, ?, ?, ?, ?, 1005, 1, ?)")
                                 .arg(itemTable),
                             {id, qlonglong(objID), col.orderNo, col.key, col.caption, QString()});
        else
            ok = ado.Execute(QStringLiteral("Insert Into %1 (ID, ObjID, OrderNo, Code, Name, Width, Alignment, Format, "
                                            "DataType) Values (?, ?, ?, ?, ?, 1005, 7, ?, 5)")
                                 .arg(itemTable),
                             {id, qlonglong(objID), col.orderNo, col.key, col.caption, QStringLiteral("0.00")});
        if (!ok)
            return Result::Fail(QStringLiteral("增加项目[%1]失败：").arg(col.key) + ado.LastError());
        ++id;
    }
    if (!trans.Commit())
        return Result::Fail(QStringLiteral("保存失败：") + ado.LastError());
    if (added)
        *added = int(columns.size());
    return Result::Ok();
}

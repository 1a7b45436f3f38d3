/*
 * Builds an entry layout from a grid's column settings and replaces the stored one with it.
 * ApplyAutoLayout reads the width from the list row and the source columns from GridDisp, lets
 * PlanAutoLayout place the fields in memory, and only then opens a transaction that deletes the
 * old field rows and inserts the new ones. Everything that can be refused early is settled before
 * the delete, and the commit comes last, so the old layout is given up only when the new one is
 * complete.
 */
#include "designers/LayoutAuto.h"
#include "designers/DesignProps.h"
#include "lookup/Lists.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/WholeTransaction.h"
#include "platform/runtime/Convert.h"
#include "trees/GroupTree.h"

namespace dsg {

QString AutoLayoutQuestion()
{
    return QStringLiteral("自动填充功能是根据当前列设置自动填充，生成录入界面，将会删除以前的录入样式!") +
           QLatin1Char('\r') + QStringLiteral("请慎重使用此功能，单击确定自动填充！");
}

int AutoLayoutWidth(int cols)
{
    // Each field takes two columns, so an odd count is rounded down: 5 gives 4. Counts of 1, 0 or
    // less give 2, room for one field.
    const int even = cols / 2 * 2;
    return even < 2 ? 2 : even;
}

HasTypeList SetTypeLists()
{
    // The dictionary is looked up at each call, not when the function is made, and the key must
    // already be in lower case.
    return [](const QString& lowerKey) { return gdicTypeList().Exists(lowerKey); };
}

QVector<AutoField> PlanAutoLayout(const QVector<AutoSourceColumn>& columns, int cols, const HasTypeList& hasList)
{
    const int width = AutoLayoutWidth(cols);
    QVector<AutoField> out;
    // Fields sit on the even columns. With width 4 they go to (1,2), (1,4), (2,2) and so on; with
    // width 2 each gets its own row.
    int r = 1, c = 2;
    for (const AutoSourceColumn& col : columns) {
        const QString k = col.key.trimmed();
        // Skipped before a place is given out, so key columns leave no gap in the layout. The
        // comparison is case-sensitive.
        if (k == QLatin1String("ID") || k == QLatin1String("ObjID"))
            continue;
        AutoField f;
        f.row = r;
        f.col = c;
        f.code = k;
        f.title = col.caption;
        f.field = QLatin1Char('@') + col.caption;
        // Later rules win over earlier ones.
        if (k.contains(QLatin1String("Date")))
            f.style = StyleDate;
        if (col.dataType == 7)
            f.style = StyleDate;
        const QString lower = k.toLower();
        // An empty function counts as "no lists". A date column whose key has a list ends as a
        // combo box with a button.
        if (hasList && hasList(lower)) {
            f.style = StyleCombo;
            f.hasButton = 1;
        }
        // Makes the group a combo box even without a list; the button is set only by the rule
        // above.
        if (lower == QLatin1String("groupid"))
            f.style = StyleCombo;
        out.append(f);
        if (c >= width) {
            ++r;
            c = 2;
        } else {
            c += 2;
        }
    }
    return out;
}

Result ReadAutoSourceColumns(db::Connection* c, int gridType, QVector<AutoSourceColumn>* columns)
{
    // Emptied first, so a failed read never leaves columns from an earlier call.
    columns->clear();
    if (!c)
        return Result::Fail(QStringLiteral("没有打开系统数据库"));
    // GroupID is taken even when hidden or without a caption. OrderNo sets the order in which the
    // plan fills the rows.
    db::RecordsetPtr rs = c->OpenRecordset(
        QStringLiteral("Select * From GridDisp Where GridType =? And (((IsHidden = False Or IsHidden Is Null) And "
                       "Caption <>'') Or [Key]='GroupID') Order By OrderNo"),
        {gridType});
    if (!rs)
        return Result::Fail(c->LastError());
    for (; !rs->Eof(); rs->MoveNext()) {
        AutoSourceColumn col;
        col.key = rs->Text(QStringLiteral("Key"));
        col.caption = rs->Text(QStringLiteral("Caption"));
        col.dataType = int(rt::Val(rs->Text(QStringLiteral("DataType"))));
        columns->append(col);
    }
    return Result::Ok();
}

AutoLayoutOutcome ApplyAutoLayout(db::Connection* c, const AutoLayoutRequest& request)
{
    AutoLayoutOutcome out;
    if (!IsListTable(request.listTable) || !IsFieldTable(request.fieldTable)) {
        out.result = Result::Fail(QStringLiteral("“%1”“%2”不是布局的表").arg(request.listTable, request.fieldTable));
        return out;
    }
    if (!c) {
        out.result = Result::Fail(QStringLiteral("没有打开系统数据库"));
        return out;
    }
    db::RecordsetPtr list =
        c->OpenRecordset(QStringLiteral("Select * From %1 Where ID = ?").arg(request.listTable), {request.objId});
    if (!list) {
        out.result = Result::Fail(c->LastError());
        return out;
    }
    if (list->Eof()) {
        out.result = Result::Fail(QStringLiteral("请先选定要自动填充的表格或单据类型"));
        return out;
    }
    out.width = AutoLayoutWidth(int(rt::Val(list->Text(QStringLiteral("Cols")))));
    list.reset();

    QVector<AutoSourceColumn> columns;
    if (Result r = ReadAutoSourceColumns(c, request.gridType, &columns); !r) {
        out.result = r;
        return out;
    }
    const QVector<AutoField> fields =
        PlanAutoLayout(columns, out.width, request.hasList ? request.hasList : SetTypeLists());

    // Only DBTblField is given a GridType value; the insert for OrderField leaves that column out.
    const bool withGridType = request.fieldTable.compare(QLatin1String("DBTblField"), Qt::CaseInsensitive) == 0;
    auto failed = [&](const QString& why) {
        // The count goes back to 0 because rows inserted so far do not stand without the commit.
        out.fields = 0;
        out.result = Result::Fail(why.isEmpty() ? c->LastError() : why);
        return out;
    };
    db::WholeTransaction trans(*c);
    if (!c->Execute(QStringLiteral("Delete From %1 Where ObjID=?").arg(request.fieldTable), {request.objId}))
        return failed({});
    // With no source columns no numbers are drawn, and the commit just leaves the layout empty.
    if (!fields.isEmpty()) {
        if (!LockNewID(c, request.fieldTable))
            return failed({});
        // One number is drawn per field in a single call, and the loop counts up from the first: 3
        // fields from 41 get 41, 42 and 43.
        const int first = GetNewIDs(c, request.fieldTable, int(fields.size()));
        if (first < 1)
            return failed(QStringLiteral("无法取得新的字段编号：%1").arg(c->LastError()));
        int id = first;
        for (const AutoField& f : fields) {
            QStringList names = {QStringLiteral("ID"), QStringLiteral("ObjID")};
            QVariantList values = {id, request.objId};
            if (withGridType) {
                names << QStringLiteral("GridType");
                values << request.objId;
            }
            names << QStringLiteral("Code") << QStringLiteral("Field") << QStringLiteral("Title") << QStringLiteral("Row")
                  << QStringLiteral("Col");
            values << f.code << f.field << f.title << f.row << f.col;
            // A negative style or button means no rule set it; the column is then left out and the
            // table's own default applies.
            if (f.style >= 0) {
                names << QStringLiteral("Style");
                values << f.style;
            }
            if (f.hasButton >= 0) {
                names << QStringLiteral("HasButton");
                values << f.hasButton;
            }
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            const QString sql = QStringLiteral("Insert Into %1 (%2) Values (%3)")
                                    .arg(request.fieldTable, names.join(QStringLiteral(", ")),
                                         marks.join(QStringLiteral(", ")));
            if (!c->Execute(sql, values))
                return failed(QStringLiteral("字段“%1”无法写入：%2").arg(f.code, c->LastError()));
            ++id;
            ++out.fields;
        }
    }
    if (!trans.Commit())
        return failed({});
    out.result = Result::Ok();
    return out;
}

} // namespace dsg

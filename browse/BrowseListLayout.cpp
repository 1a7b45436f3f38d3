/*
 * Writes a layout number into the GridType column of group rows and leaves the choice of that
 * number to an installed chooser. The chooser is one process-wide value, which
 * InstallGroupLayoutChooser swaps and ChooseGroupLayout reads. SetGroupLayout does not depend on
 * it and works through the connection alone.
 */
#include "browse/BrowseListLayout.h"
#include "browse/BrowseList.h"
#include "core/NotBuilt.h"
#include "platform/db/Connection.h"

namespace {

GroupLayoutChooser& Installed()
{
    static GroupLayoutChooser chooser;
    return chooser;
}

} // namespace

GroupLayoutChooser InstallGroupLayoutChooser(GroupLayoutChooser chooser)
{
    GroupLayoutChooser before = std::move(Installed());
    Installed() = std::move(chooser);
    return before;
}

bool ChooseGroupLayout(QWidget* owner, const GroupLayoutAsk& ask, long* chosen)
{
    *chosen = 0;
    if (Installed())
        return Installed()(owner, ask, chosen);
    ShowNotBuilt(QStringLiteral("输入框设计"));
    return false;
}

Result SetGroupLayout(db::Connection& c, const QString& groupTable, long layout, int mode, long current,
                      const QString& nodeIndexs, int* rows)
{
    if (rows)
        *rows = 0;
    // A table name cannot be bound, so it is tested before it is joined into the statement.
    if (!IsBrowseName(groupTable))
        return Result::Fail(QStringLiteral("分组表“%1”不是有效的名称").arg(groupTable));
    const QString update = QStringLiteral("Update ") + groupTable + QStringLiteral(" Set GridType=?");
    bool ran = false;
    if (mode == 0) {
        if (current < 0)
            return Result::Ok();
        ran = c.Execute(update + QStringLiteral(" Where ID=?"), {qlonglong(layout), qlonglong(current)}, 600);
    } else {
        QList<long> ids;
        if (const Result r = ParseIdList(nodeIndexs, &ids); !r)
            return r;
        // An empty list updates without a Where. ParseIdList fails on a bad part first, so a
        // mistyped list never reaches this line as an empty one.
        ran = ids.isEmpty() ? c.Execute(update, {qlonglong(layout)}, 600)
                            : c.Execute(update + QStringLiteral(" Where ") + BrowseCondition::InIds(QStringLiteral("ID"), ids).text,
                                        {qlonglong(layout)}, 600);
    }
    if (!ran)
        return Result::Fail(c.LastError());
    if (rows)
        *rows = c.RowsAffected();
    return Result::Ok();
}

/*
 * Turns what the operator types, picks or clicks in a browse form into WHERE conditions with bound
 * values. A condition builder empties *out, passes the field through Named and BrowseField, which
 * refuse anything but a plain name because the name goes into the SQL text, and then fills *out.
 * Both a failure and a search that restricts nothing leave *out empty, so the Result tells them
 * apart. SearchBarCondition and NavigationCondition join the smaller builders with
 * GroupRestriction. The remaining functions read and store the navigation lists, resolve search
 * periods and move rows into a group.
 */
#include "browse/BrowseFilter.h"
#include "controls/DateRange.h"
#include "browse/BrowseList.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"

namespace {

Result BadField(const QString& field)
{
    return Result::Fail(QStringLiteral("查询字段“%1”不是有效的名称").arg(field));
}

// The field as a condition names it, or a failure.
Result Named(const QString& field, const QString& alias, QString* out)
{
    *out = BrowseField(field, alias);
    // BrowseField reports a bad name as an empty string, so *out is empty after a failure.
    return out->isEmpty() ? BadField(field) : Result::Ok();
}

// The field contains the text. The server compares only texts with Like,
// so there the field is read as text first (a number or a date as it
// prints; a text column keeps its case-blind comparison); the embedded
// engine reads every value as text by itself.
BrowseCondition LikeCondition(const QString& named, const QString& text, int kind)
{
    // Searching Code for ab gives Code::citext Like ? on the server and Code Like ? otherwise,
    // with %ab% bound in both cases. LikeEscape and LikeEscapeClause belong together: the first
    // marks wildcards within the text, the second tells the engine which mark was used, so a typed
    // percent sign matches itself.
    const QString field = kind == db::KindServer ? named + QStringLiteral("::citext") : named;
    return BrowseCondition(field + QStringLiteral(" Like ?") + db::Connection::LikeEscapeClause(),
                           {QStringLiteral("%") + db::Connection::LikeEscape(text) + QStringLiteral("%")});
}

// A picker's value without a time of day stands for the whole day.
QDateTime DayStart(const QDateTime& v) { return v.time() == QTime(0, 0) ? QDateTime(v.date(), QTime(0, 0, 0)) : v; }
// The late end lets the inclusive <= cover the last day: a range picked from the 5th to the 5th
// runs from 00:00:00 to 23:59:59 instead of matching one instant. An end entered as exactly
// midnight cannot be told from a bare date and is widened too.
QDateTime DayEnd(const QDateTime& v) { return v.time() == QTime(0, 0) ? QDateTime(v.date(), QTime(23, 59, 59)) : v; }

} // namespace

QString BrowseListAlias(const QString& tableGroup, const QString& viewName)
{
    // Must stay the same test as joined in SelectPart, or conditions would use an alias the
    // statement does not define. A view name wins over the group table, so a list with both gets
    // no alias.
    return !tableGroup.isEmpty() && viewName.isEmpty() ? QStringLiteral("M") : QString();
}

QString BrowseField(const QString& field, const QString& alias)
{
    // Checked before anything else because the name is spliced into the SQL text, where it cannot
    // be bound.
    if (!IsBrowseName(field))
        return {};
    // Without a join the group columns, if present, belong to the source itself, so GroupCode
    // stays GroupCode.
    if (alias.isEmpty())
        return field;
    // With alias M, GroupName becomes G.Name and Name becomes M.Name. The mapping is needed
    // because GroupName is merely a select alias of the joined statement, which a WHERE clause
    // cannot refer to.
    const QString lower = field.toLower();
    if (lower == QLatin1String("groupcode") || lower == QLatin1String("objcode"))
        return QStringLiteral("G.Code");
    if (lower == QLatin1String("groupname") || lower == QLatin1String("objname"))
        return QStringLiteral("G.Name");
    return alias + QLatin1Char('.') + field;
}

// ---- search bar ----------------------------------------------------------------

Result SearchTextCondition(const QString& field, const QString& text, const QString& alias, BrowseCondition* out,
                           int kind)
{
    *out = {};
    // Tested before the name check, so an unset field is no failure here.
    if (field.isEmpty() || text.isEmpty())
        return Result::Ok();
    QString named;
    if (const Result r = Named(field, alias, &named); !r)
        return r;
    *out = LikeCondition(named, text, kind);
    return Result::Ok();
}

Result SearchListCondition(const QString& field, const QString& text, int itemIndex, long itemData, int dataType,
                           const QString& alias, BrowseCondition* out, int kind)
{
    *out = {};
    // This comes before the number branch, so a chosen entry with an empty text gives no condition
    // whatever its itemData holds.
    if (field.isEmpty() || text == QStringLiteral("所有") || text.isEmpty())
        return Result::Ok();
    QString named;
    if (const Result r = Named(field, alias, &named); !r)
        return r;
    // Numeric columns must compare the entry's number, since the text shown in the list is a
    // caption and not the stored value.
    const bool byNumber = field.compare(QLatin1String("MemCardType"), Qt::CaseInsensitive) == 0 || dataType == 3 ||
                          dataType == 5;
    if (!byNumber) {
        *out = LikeCondition(named, text, kind);
        return Result::Ok();
    }
    // An entry with itemData 7 gives field=? with 7 bound. The cast selects the 64-bit QVariant
    // constructor, as a plain long matches none of them exactly.
    if (itemIndex >= 0) {
        *out = BrowseCondition(named + QStringLiteral("=?"), {qlonglong(itemData)});
        return Result::Ok();
    }
    // Typed by hand: a number compares as typed, anything else finds nothing to compare.
    bool ok = false;
    // Typing 12.5 binds 12.5; typing abc leaves ok false and *out empty, and the call still
    // succeeds, so the search is then unrestricted by this field.
    const double n = text.trimmed().toDouble(&ok);
    if (ok)
        *out = BrowseCondition(named + QStringLiteral("=?"), {n});
    return Result::Ok();
}

Result SearchDateCondition(const QString& field, const QDateTime& start, const QDateTime& end, const QString& alias,
                           BrowseCondition* out)
{
    *out = {};
    if (field.isEmpty())
        return Result::Ok();
    // The name appears twice in the condition, so the binds must be given in the order start, end.
    QString named;
    if (const Result r = Named(field, alias, &named); !r)
        return r;
    *out = BrowseCondition(named + QStringLiteral(">=? And ") + named + QStringLiteral("<=?"), {DayStart(start), DayEnd(end)});
    return Result::Ok();
}

Result GroupRestriction(const QString& groupField, const QString& nodeIndexs, const QString& alias, BrowseCondition* out)
{
    *out = {};
    QList<long> ids;
    if (const Result r = ParseIdList(nodeIndexs, &ids); !r)
        return r;
    // Returns before the group field is looked at, so a form without a group field succeeds as
    // long as no group is selected.
    if (ids.isEmpty())
        return Result::Ok();
    QString named;
    if (const Result r = Named(groupField, alias, &named); !r)
        return r;
    *out = BrowseCondition::InIds(named, ids);
    return Result::Ok();
}

Result SearchBarCondition(const SearchBarInput& in, BrowseCondition* out)
{
    *out = {};
    // Without a field even selectedGroupOnly has no effect, because the group restriction is added
    // further down.
    if (in.field.isEmpty())
        return Result::Ok();
    BrowseCondition value;
    Result r = Result::Ok();
    // Mode 0 reads start and end; any other mode reads the text, and listShown decides whether the
    // entry's number may be used as well.
    if (in.mode == 0)
        r = SearchDateCondition(in.field, in.start, in.end, in.alias, &value);
    else if (in.listShown)
        r = SearchListCondition(in.field, in.text, in.itemIndex, in.itemData, in.dataType, in.alias, &value, in.kind);
    else
        r = SearchTextCondition(in.field, in.text, in.alias, &value, in.kind);
    if (!r)
        return r;
    // Joined to a local value first: if the group list is refused, *out stays empty instead of
    // holding half of the search.
    if (in.selectedGroupOnly) {
        BrowseCondition group;
        if (const Result g = GroupRestriction(in.groupField, in.nodeIndexs, in.alias, &group); !g)
            return g;
        value.And(group);
    }
    *out = value;
    return Result::Ok();
}

// ---- advanced search -------------------------------------------------------------

Result AdvancedCondition(const QList<SearchTerm>& terms, const QString& alias, BrowseCondition* out, int kind)
{
    *out = {};
    // Collected locally so that a bad field in a later term does not leave the earlier terms in
    // *out. No terms at all give an empty condition and success.
    BrowseCondition all;
    for (const SearchTerm& t : terms) {
        QString named;
        if (const Result r = Named(t.field, alias, &named); !r)
            return r;
        switch (t.op) {
        case SearchTerm::AtLeast:
            all.And(BrowseCondition(named + QStringLiteral(">=?"), {t.value}));
            break;
        case SearchTerm::AtMost:
            all.And(BrowseCondition(named + QStringLiteral("<=?"), {t.value}));
            break;
        case SearchTerm::Equals:
            all.And(BrowseCondition(named + QStringLiteral("=?"), {t.value}));
            break;
        case SearchTerm::Contains:
            // The value is turned into text here, while the other operators bind the variant as it
            // is.
            all.And(LikeCondition(named, t.value.toString(), kind));
            break;
        }
    }
    *out = all;
    return Result::Ok();
}

// ---- duplicates --------------------------------------------------------------------

Result DuplicateCondition(const QString& table, const QString& field, const QString& alias, BrowseCondition* out)
{
    *out = {};
    // The table name is spliced in as well, so it passes the same test as the field.
    if (!IsBrowseName(table))
        return Result::Fail(QStringLiteral("表名“%1”不是有效的名称").arg(table));
    // Two spellings are needed: outside, the field carries the list's alias; inside, the subquery
    // reads the table alone as Tmp and uses the bare field, which Named has already checked. For
    // field Phone of table T with alias M it reads M.Phone In (Select Tmp.Phone From T As Tmp
    // ...).
    QString named;
    if (const Result r = Named(field, alias, &named); !r)
        return r;
    *out = BrowseCondition(named + QStringLiteral(" In (Select Tmp.") + field + QStringLiteral(" From ") + table +
                           QStringLiteral(" As Tmp Where Tmp.") + field + QStringLiteral(" Is Not Null Group By Tmp.") +
                           field + QStringLiteral(" Having Count(*)>1)"));
    return Result::Ok();
}

// ---- navigation tree ---------------------------------------------------------------

Result ReadNavLists(db::Connection& c, const QString& navIndex, QList<NavList>* out)
{
    out->clear();
    QList<long> ids;
    if (const Result r = ParseIdList(navIndex, &ids); !r)
        return r;
    // An empty list returns without a query, leaving *out empty.
    if (ids.isEmpty())
        return Result::Ok();
    // The query below is given the text alone, so it relies on InIds writing the numbers into the
    // text and leaving nothing to bind.
    const BrowseCondition in = BrowseCondition::InIds(QStringLiteral("ID"), ids);
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From Pub_TypeList Where ") + in.text +
                                          QStringLiteral(" Order By ParentID, OrderNo"));
    if (!rs)
        return Result::Fail(c.LastError());
    for (; !rs->Eof(); rs->MoveNext()) {
        NavList l;
        l.id = long(rt::Val(rs->Text(QStringLiteral("ID"))));
        l.name = rs->Text(QStringLiteral("Name"));
        l.code = rs->Text(QStringLiteral("Code"));
        // The column may be absent from the table. An empty tblName then sends NavValuesStatement
        // to Pub_TypeDetail.
        l.tblName = rs->HasField(QStringLiteral("tblName")) ? rs->Text(QStringLiteral("tblName")) : QString();
        out->append(l);
    }
    return Result::Ok();
}

Result NavValuesStatement(const NavList& list, const QString& htbScope, QString* out)
{
    out->clear();
    // The special table texts are compared before the plain-name test: the HTB text has spaces and
    // would be refused by it, and Equip_TypeX would pass it and lose its Data filter and order.
    const QString t = list.tblName;
    if (t.isEmpty()) {
        *out = QStringLiteral("Select * From Pub_TypeDetail Where ObjID=") + QString::number(list.id) +
               QStringLiteral(" Order By OrderNo");
    } else if (t == QLatin1String("HTB Where SBIOType<>1")) {
        *out = QStringLiteral("Select * From HTB Where SBIOType<>1");
        // The scope may come written as a continuation. From "and X=1" the leading four characters
        // are cut, leaving X=1, and one " and " is put back, so the word never appears twice.
        QString scope = htbScope.trimmed();
        if (scope.startsWith(QLatin1String("and "), Qt::CaseInsensitive))
            scope = scope.mid(4);
        if (!scope.isEmpty())
            *out += QStringLiteral(" and ") + scope;
    } else if (t == QLatin1String("Equip_TypeX")) {
        *out = QStringLiteral("Select * From Equip_TypeX Where Data<>1 Order By OrderNo");
    } else if (IsBrowseName(t)) {
        *out = QStringLiteral("Select * From ") + t;
    } else {
        return Result::Fail(QStringLiteral("分类“%1”的数据表“%2”不是有效的名称").arg(list.name, t));
    }
    return Result::Ok();
}

Result NavigationCondition(const NavClick& in, BrowseCondition* out)
{
    *out = {};
    BrowseCondition c;
    // The last letter of the key gives the node's type and is case-sensitive. A key with neither
    // ending leaves the condition empty.
    if (in.key.endsWith(QLatin1Char('C'))) {
        QString field = in.parentTag;
        const QString table = in.tableName.toLower();
        // These tables keep the department under another column name, so the tag is translated
        // before Named adds the alias.
        if (field.compare(QLatin1String("department"), Qt::CaseInsensitive) == 0) {
            if (table == QLatin1String("equipment"))
                field = QStringLiteral("UseDepartMent");
            else if (table == QLatin1String("rs_employee"))
                field = QStringLiteral("NewDepartMent");
        }
        QString named;
        if (const Result r = Named(field, in.alias, &named); !r)
            return r;
        c = BrowseCondition(named + QStringLiteral("=?"), {in.text});
    } else if (in.key.endsWith(QLatin1Char('K'))) {
        c = BrowseCondition(QStringLiteral("1=1"));
    }
    // Applies to any kind of node; for a list node the result is 1=1 narrowed to the selected
    // groups.
    if (in.combine) {
        BrowseCondition group;
        if (const Result r = GroupRestriction(in.groupField, in.nodeIndexs, in.alias, &group); !r)
            return r;
        c.And(group);
    }
    *out = c;
    return Result::Ok();
}

Result SaveNavLists(db::Connection& sys, int sysVer, long gridType, long softID, const QString& defTable,
                    long orderType, const QString& navIndex)
{
    // Parsed as a check alone; the text is stored as it was given, spaces included.
    QList<long> ids;
    if (const Result r = ParseIdList(navIndex, &ids); !r)
        return r;
    bool stored = false;
    if (sysVer >= 2) {
        if (!sys.Execute(QStringLiteral("Update DBTblList Set StrNavIndex=? Where GridType=?"), {navIndex, qlonglong(gridType)}))
            return Result::Fail(sys.LastError());
        // The affected row count decides whether the fallback runs, so it must be read before
        // another statement is executed on the connection.
        stored = sys.RowsAffected() > 0;
    }
    // Without a definition row of the grid type the product row holds the lists.
    if (!stored && softID != 0 &&
        !sys.Execute(QStringLiteral("Update SoftParm Set StrNavIndex=? Where SoftID=?"), {navIndex, qlonglong(softID)}))
        return Result::Fail(sys.LastError());
    if (defTable == QLatin1String("OrderList") &&
        !sys.Execute(QStringLiteral("Update OrderList Set StrNavIndex=? Where OrderType=?"), {navIndex, qlonglong(orderType)}))
        return Result::Fail(sys.LastError());
    return Result::Ok();
}

// ---- periods -------------------------------------------------------------------------

QList<QPair<QString, QString>> SearchPeriods() { return DateButtonMenu(0); }

bool SearchPeriodRange(const QString& key, const QDate& today, QDateTime* from, QDateTime* to)
{
    // Midnight is passed as the time of day at which a period begins.
    return DatePeriodRange(key, today, QTime(0, 0), from, to);
}

// ---- moving rows into a group ----------------------------------------------------------

bool GroupMovePermitted(const QString& permList, long group)
{
    const QString list = permList.trimmed();
    if (list.isEmpty() || list.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
        return true;
    // Whole parts are compared, so group 3 is not permitted by "12,30". A list of commas alone is
    // not empty and permits nothing.
    for (const QString& part : list.split(u','))
        if (part.trimmed() == QString::number(group))
            return true;
    return false;
}

Result MoveRowsToGroup(db::Connection& c, const QString& table, const QString& groupField, long group,
                       const QList<long>& ids, const QString& permList, int* moved)
{
    if (moved)
        *moved = 0;
    if (!IsBrowseName(table) || !IsBrowseName(groupField))
        return Result::Fail(QStringLiteral("表名或分组字段不是有效的名称"));
    // A refusal returns Ok with *moved at 0, so a caller that wants to report it has to look at
    // the count.
    if (!GroupMovePermitted(permList, group))
        return Result::Ok();
    // The rows move together or not at all.
    const QString sql = QStringLiteral("Update ") + table + QStringLiteral(" Set ") + groupField + QStringLiteral("=? Where ID=?");
    // Opened after the checks, so a refused call starts no transaction. A failing row returns
    // before Commit, with *moved still 0.
    db::Transaction tr(c);
    for (long id : ids)
        if (!c.Execute(sql, {qlonglong(group), qlonglong(id)}))
            return Result::Fail(c.LastError());
    if (!tr.Commit())
        return Result::Fail(c.LastError());
    // Set after the commit, from the number of ids passed in.
    if (moved)
        *moved = int(ids.size());
    return Result::Ok();
}

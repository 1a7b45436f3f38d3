/*
 * Gives chosen records of one table new values in Code, BarCode or CodeEx, inside one transaction.
 * Rule 0 numbers them in sequence, rule 1 copies CodeEx to Code and rule 2 copies Code to CodeEx.
 * ReCodeRecords reads the whole table and the columns that name its codes, works out every new
 * value, and refuses the run before the first write if a value is empty, taken or must stay. Only
 * then does it update the records and the uses that follow them. Values are compared in folded
 * form throughout, so that the checks agree with the database.
 */
#include "records/ReCode.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Error.h"
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// Table and column names cannot be bound as parameters, so they are joined into the SQL and must
// pass this first. "Bill_2" passes; "2Bill", "a.b" and empty text do not.
bool isIdentifier(const QString& name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

// The codes of a list for a message: the first eight, then "等N个".
QString listed(const QStringList& codes)
{
    QString text = codes.mid(0, 8).join(QStringLiteral("、"));
    // The number is the total, not the rest: ten codes give eight of them followed by "等10个".
    if (codes.size() > 8)
        text += QStringLiteral("等%1个").arg(codes.size());
    return text;
}

// The columns of a table (lower case); empty when it cannot be read.
QSet<QString> columnsOf(db::Connection& c, const QString& table)
{
    QSet<QString> cols;
    // The condition is false for every row, so the query returns no data but still describes the
    // columns.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
    if (!rs)
        return cols;
    for (int i = 0; i < rs->FieldCount(); ++i)
        cols.insert(rs->FieldName(i).toLower());
    return cols;
}

// A code as the database compares it: text columns compare without letter
// case (every letter on the server, the ASCII letters in the file).
QString folded(int kind, const QString& code)
{
    if (kind == db::KindServer)
        return code.toLower();
    // Letters beyond ASCII stay as they are, so in the file two codes differing only in the case
    // of such a letter count as different.
    QString out = code;
    for (QChar& ch : out)
        if (ch.unicode() < 128)
            ch = ch.toLower();
    return out;
}

// One record of the table as the run sees it.
struct Row {
    long id = 0;
    QString code, codeEx, barCode;
    // Expects the name in lower case. Any name other than barcode and codeex yields Code.
    QString value(const QString& fieldLower) const
    {
        if (fieldLower == u"barcode")
            return barCode;
        if (fieldLower == u"codeex")
            return codeEx;
        return code;
    }
};

// A use the set has, with the codes its rows name.
struct LiveUse {
    CodeUse use;
    QSet<QString> named; // as the database compares them (folded)
};

} // namespace

// Width counts the digits alone, without prefix or sign, and a longer number is not cut. With
// prefix "A" and width 3, 7 gives A007, 1234 gives A1234 and -5 gives A-005.
QString ReCodeNumbered(const QString& prefix, qint64 n, int width)
{
    QString digits = QString::number(n < 0 ? -n : n);
    if (width > 0 && digits.size() < width)
        digits = QString(width - digits.size(), u'0') + digits;
    return prefix + (n < 0 ? QStringLiteral("-") : QString()) + digits;
}

QList<CodeUse> DetailCodeUses(const QString& detailTable)
{
    // A blank name yields no uses at all. The trimming below matters because ReCodeRecords refuses
    // a name with spaces around it.
    if (detailTable.trimmed().isEmpty())
        return {};
    return {CodeUse{detailTable.trimmed(), QStringLiteral("BillCode"), true}};
}

Result ReCodeRecords(db::Connection& c, const QString& table, const QString& codeField, const QList<long>& ids,
                     const ReCodeOptions& options, ReCodeOutcome* outcome)
{
    ReCodeOutcome local;
    ReCodeOutcome& out = outcome ? *outcome : local;
    // Cleared at the start so that nothing from an earlier run remains. The lists of missing,
    // passed over and unchanged IDs may be filled even when the run is refused later; changes is
    // set only after the commit.
    out = ReCodeOutcome{};
    const QString fieldLower = codeField.toLower();
    if (!isIdentifier(table))
        return Result::Fail(QStringLiteral("表名无效：") + table, rt::errInvalidCall);
    if (fieldLower != u"code" && fieldLower != u"barcode")
        return Result::Fail(QStringLiteral("只能对编码Code或条码BarCode重新编码：") + codeField, rt::errInvalidCall);
    if (options.rule < 0 || options.rule > 2)
        return Result::Fail(QStringLiteral("编码规则无效"), rt::errInvalidCall);
    for (const CodeUse& u : options.uses)
        if (!isIdentifier(u.table) || !isIdentifier(u.column))
            return Result::Fail(QStringLiteral("引用编码的表或字段名无效：") + u.table + u'.' + u.column, rt::errInvalidCall);

    const int kind = c.Kind();
    auto fold = [kind](const QString& code) { return folded(kind, code); };

    // The field each rule writes.
    const QString written = options.rule == 0 ? (fieldLower == u"barcode" ? QStringLiteral("BarCode") : QStringLiteral("Code"))
                          : options.rule == 1 ? QStringLiteral("Code")
                                              : QStringLiteral("CodeEx");
    const QString writtenLower = written.toLower();
    // The uses name records by Code, so they matter only when Code is the field written.
    const bool writesCode = writtenLower == u"code";
    // CodeEx may repeat among records; Code and BarCode may not.
    const bool unique = writtenLower != u"codeex";

    try {
        const QSet<QString> cols = columnsOf(c, table);
        if (cols.isEmpty())
            return Result::Fail(QStringLiteral("无法读取表%1：%2").arg(table, c.LastError()), rt::errDatabase);
        if (!cols.contains(QStringLiteral("id")))
            return Result::Fail(QStringLiteral("表%1没有ID字段，无法重新编码").arg(table), rt::errInvalidCall);
        QStringList needed{written};
        // The field tested for emptiness can differ from the one written: rule 2 with codeField
        // BarCode tests BarCode and writes CodeEx.
        if (options.onlyEmpty)
            needed << codeField;
        if (options.rule == 1)
            needed << QStringLiteral("CodeEx");
        if (options.rule == 2)
            needed << QStringLiteral("Code");
        for (const QString& f : needed)
            if (!cols.contains(f.toLower()))
                return Result::Fail(QStringLiteral("表%1没有%2字段，无法按此规则重新编码").arg(table, f), rt::errInvalidCall);

        // The uses the set has.
        QList<LiveUse> uses;
        if (writesCode)
            for (const CodeUse& u : options.uses)
                if (c.TableExists(u.table) && columnsOf(c, u.table).contains(u.column.toLower()))
                    uses.append({u, {}});

        // Opened before the rows are read, so that the checks and the writes belong to one
        // transaction. Every return before Commit leaves the run uncommitted.
        db::Transaction tr(c);

        // Every row of the table: the values the new codes must not take.
        QStringList select{QStringLiteral("ID")};
        // Columns the table lacks are not selected, and their members in Row stay empty.
        for (const char* f : {"Code", "CodeEx", "BarCode"})
            if (cols.contains(QString::fromLatin1(f).toLower()))
                select << QString::fromLatin1(f);
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select ") + select.join(u',') + QStringLiteral(" From ") + table);
        if (!rs)
            return Result::Fail(c.LastError(), rt::errDatabase);
        QHash<long, Row> rows;
        QList<Row> all;
        all.reserve(rs->RecordCount());
        for (; !rs->Eof(); rs->MoveNext()) {
            Row r;
            r.id = long(rs->Value(QStringLiteral("ID")).toLongLong());
            if (rs->HasField(QStringLiteral("Code")))
                r.code = rs->Text(QStringLiteral("Code"));
            if (rs->HasField(QStringLiteral("CodeEx")))
                r.codeEx = rs->Text(QStringLiteral("CodeEx"));
            if (rs->HasField(QStringLiteral("BarCode")))
                r.barCode = rs->Text(QStringLiteral("BarCode"));
            all.append(r);
            rows.insert(r.id, r);
        }
        rs.reset();
        for (LiveUse& u : uses) {
            db::RecordsetPtr named = c.OpenRecordset(QStringLiteral("Select Distinct ") + u.use.column + QStringLiteral(" From ") +
                                                     u.use.table + QStringLiteral(" Where ") + u.use.column + QStringLiteral(" Is Not Null"));
            if (!named)
                return Result::Fail(c.LastError(), rt::errDatabase);
            for (; !named->Eof(); named->MoveNext())
                u.named.insert(fold(named->Text(u.use.column)));
        }

        // The records of the run, in the order given.
        QList<Row> work;
        QSet<long> seen;
        // The order of ids decides the order of numbering. An ID given twice is taken once, at its
        // first place.
        for (long id : ids) {
            if (seen.contains(id))
                continue;
            seen.insert(id);
            const auto it = rows.constFind(id);
            if (it == rows.constEnd()) {
                out.missing << id;
                continue;
            }
            // A value made of spaces counts as empty, so such a record is still recoded.
            if (options.onlyEmpty && !it->value(fieldLower).trimmed().isEmpty()) {
                out.passedOver << id;
                continue;
            }
            work.append(*it);
        }
        QSet<long> working;
        for (const Row& r : work)
            working.insert(r.id);

        // Taken: the values of the rows outside the run, and the codes the
        // uses name that are not a code of a record of the run.
        // Every value compares as the database compares it.
        QHash<QString, long> heldBy;
        QSet<QString> workCodes;
        for (const Row& r : work)
            workCodes.insert(fold(r.value(writtenLower)));
        // Values held inside the run are not counted as taken, because their records are about to
        // give them up. This lets two records exchange codes.
        if (unique)
            for (const Row& r : std::as_const(all))
                if (!working.contains(r.id) && !r.value(writtenLower).isEmpty())
                    heldBy.insert(fold(r.value(writtenLower)), r.id);
        // Such a code belongs to a record outside the run or to none at all. Giving it to a record
        // here would attach the rows that name it to the wrong record.
        QSet<QString> namedElsewhere;
        for (const LiveUse& u : std::as_const(uses))
            for (const QString& v : u.named)
                if (!v.isEmpty() && !workCodes.contains(v))
                    namedElsewhere.insert(v);
        auto taken = [&](const QString& v) {
            return unique && (heldBy.contains(fold(v)) || namedElsewhere.contains(fold(v)));
        };

        // The new values.
        QList<ReCodeChange> changes;
        QHash<QString, long> newValues;
        // The counter runs on across records and does not return to a number it has passed.
        qint64 n = options.startNo;
        const int width = qBound(0, options.width, 30);
        QStringList collisions, empties;
        for (const Row& r : std::as_const(work)) {
            ReCodeChange ch;
            ch.id = r.id;
            ch.field = written;
            ch.oldValue = r.value(writtenLower);
            ch.oldCode = r.code;
            if (options.rule == 0) {
                QString v = ReCodeNumbered(options.prefix, n++, width);
                // Skips taken numbers. With prefix A, start 1, width 3 and A002 held by a record
                // outside the run, two records get A001 and A003.
                for (int guard = 0; taken(v) && guard < 1000000; ++guard)
                    v = ReCodeNumbered(options.prefix, n++, width);
                ch.newValue = v;
            } else {
                ch.newValue = options.rule == 1 ? r.codeEx : r.code;
                // Makes repeated source values distinct: K7 on record 15 becomes K7_15. With an
                // empty source the result is _15, which the test for empty values below lets
                // through.
                if (options.appendId)
                    ch.newValue += u'_' + QString::number(r.id);
                // Goes on to the next record instead of returning, so that the message can name
                // all the empty ones.
                if (writesCode && ch.newValue.trimmed().isEmpty()) {
                    empties << QString::number(r.id);
                    continue;
                }
                // Checks against records outside the run and against values already given to
                // earlier records of this run.
                if (unique && !ch.newValue.isEmpty() && (taken(ch.newValue) || newValues.contains(fold(ch.newValue))))
                    collisions << ch.newValue;
            }
            // Entered before the test for an unchanged value, so that a record keeping its code
            // still blocks it for later ones.
            if (unique && !ch.newValue.isEmpty())
                newValues.insert(fold(ch.newValue), r.id);
            // An exact comparison: changing ab1 to AB1 is a change and is written, though both
            // fold to the same text.
            if (ch.newValue == ch.oldValue) {
                out.unchanged << r.id;
                continue;
            }
            changes.append(ch);
        }
        if (!empties.isEmpty())
            return Result::Fail(QStringLiteral("ID为%1的记录的CodeEx为空，新编码不能为空，未重新编码！").arg(listed(empties)));
        if (!collisions.isEmpty())
            return Result::Fail(QStringLiteral("新编码[%1]已被其他记录使用，编码必须唯一，未重新编码！").arg(listed(collisions)));

        // A code named where it must stay keeps its record's code.
        QStringList kept;
        for (const ReCodeChange& ch : std::as_const(changes)) {
            if (ch.oldValue.isEmpty())
                continue;
            // Only uses that do not follow can forbid a change; those that do are updated together
            // with the record.
            for (const LiveUse& u : std::as_const(uses))
                if (!u.use.follows && u.named.contains(fold(ch.oldValue))) {
                    kept << ch.oldValue;
                    break;
                }
        }
        if (!kept.isEmpty())
            return Result::Fail(QStringLiteral("编码[%1]已经被单据或其他资料使用，不能重新编码！").arg(listed(kept)));

        // Writes one record's value and carries a code into the uses that follow.
        auto move = [&](long id, const QString& from, const QString& to) -> bool {
            if (!c.Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set ") + written + QStringLiteral("=? Where ID=?"),
                           {QVariant(to), QVariant(qlonglong(id))}))
                return false;
            // An empty old code names nothing, so there are no uses to carry along.
            if (from.isEmpty())
                return true;
            for (const LiveUse& u : std::as_const(uses))
                if (u.use.follows && u.named.contains(fold(from)))
                    if (!c.Execute(QStringLiteral("Update ") + u.use.table + QStringLiteral(" Set ") + u.use.column +
                                       QStringLiteral("=? Where ") + u.use.column + QStringLiteral("=?"),
                                   {to, from}))
                        return false;
            return true;
        };

        // Records whose old value another record takes step aside first, so
        // that codes may change places under a unique index.
        QHash<long, QString> current;
        QSet<QString> everyValue;
        for (const Row& r : std::as_const(all))
            everyValue.insert(fold(r.value(writtenLower)));
        // Includes the codes named by uses, so that an interim value cannot match a row that names
        // something else.
        for (const LiveUse& u : std::as_const(uses))
            everyValue.unite(u.named);
        for (const ReCodeChange& ch : std::as_const(changes)) {
            // Take record 1 going from A to B and record 2 from B to A. Both old values are among
            // the new ones, so both step aside, to ~rc~1 and ~rc~2. Written directly, detail rows
            // moved from A to B would be carried back to A by the second record. A change of
            // letter case alone finds its own ID here and needs no detour.
            const auto other = newValues.constFind(fold(ch.oldValue));
            if (ch.oldValue.isEmpty() || other == newValues.constEnd() || other.value() == ch.id)
                continue;
            QString aside = QStringLiteral("~rc~") + QString::number(ch.id);
            // Lengthens the interim value until no record, use or earlier interim value has it.
            while (everyValue.contains(fold(aside)))
                aside += u'~';
            everyValue.insert(fold(aside));
            if (!move(ch.id, ch.oldValue, aside))
                return Result::Fail(c.LastError(), rt::errDatabase);
            // The move below looks for its old value in named. Without this entry the following
            // rows would be left holding the interim value.
            for (LiveUse& u : uses)
                if (u.use.follows && u.named.contains(fold(ch.oldValue)))
                    u.named.insert(fold(aside));
            current.insert(ch.id, aside);
        }
        for (const ReCodeChange& ch : std::as_const(changes))
            if (!move(ch.id, current.value(ch.id, ch.oldValue), ch.newValue))
                return Result::Fail(c.LastError(), rt::errDatabase);
        if (!tr.Commit())
            return Result::Fail(c.LastError(), rt::errDatabase);
        // Filled only after the commit, so a caller never sees changes that were not stored.
        out.changes = changes;
    } catch (const rt::Error& e) {
        return Result::Fail(e.description(), e.number());
    } catch (const std::exception& e) {
        return Result::Fail(QString::fromLocal8Bit(e.what()), rt::errInvalidCall);
    }
    return Result::Ok();
}

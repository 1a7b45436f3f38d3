/*
 * Appends the rows of one recordset to another, matching fields by name. CopyRows walks the source
 * from where it stands, without rewinding it, to its end; the DBCopy functions only fill in a
 * RowCopyRule for it. Nearly every database call goes through step(), which decides whether an
 * error ends the copy or costs just that step.
 */
#include "core/RecordCopy.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Shell.h"

namespace {

// Converts by way of the value's text. A null that is not kept becomes empty text, which yields
// null for kinds 1 and 2, StrToBool("") for kind 3 and "" for the others.
QVariant valueByKind(int fieldType, const QVariant& value, bool keepNull)
{
    const bool null = !value.isValid() || value.isNull();
    if (null && keepNull)
        return QVariant();
    const QString s = null ? QString() : rt::CStr(value);
    switch (db::GetFieldKind(fieldType)) {
    case 1:
        return s.isEmpty() ? QVariant() : QVariant(rt::Val(s));
    case 2:
        // A value that is a date already is not read back from text, so it does not depend on how
        // dates are written.
        if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
            return value;
        return !s.isEmpty() && rt::IsDate(s) ? QVariant(rt::CDate(s)) : QVariant();
    case 3:
        return rt::StrToBool(s);
    default:
        return s;
    }
}

// Runs one step of the copy. In the strict form its error goes to the
// caller; in the lenient form it is passed over and false comes back.
template <class Step>
bool step(bool strict, Step&& f)
{
    if (strict) {
        f();
        return true;
    }
    try {
        f();
        return true;
    } catch (...) {
        return false;
    }
}

bool isID(const QString& name) { return name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0; }

void copyField(db::Recordset* src, db::Recordset* dst, int f, const RowCopyRule& rule, bool dropID)
{
    const QString name = src->FieldName(f);
    if (!rule.skipField.isEmpty() && name.compare(rule.skipField, rule.skipCase) == 0)
        return;
    if ((dropID && isID(name)) || !dst->HasField(name))
        return;
    switch (rule.kinds) {
    case RowCopyRule::AsIs:
        dst->SetValue(name, src->Value(f));
        break;
    case RowCopyRule::BySourceKind:
        dst->SetValue(name, valueByKind(src->FieldType(f), src->Value(f), false));
        break;
    case RowCopyRule::ByTargetKind:
        dst->SetValue(name, valueByKind(dst->FieldType(name), src->Value(f), true));
        break;
    }
}

} // namespace

void CopyRows(db::Recordset* src, db::Recordset* dst, const RowCopyRule& rule)
{
    const bool strict = rule.strict;
    if (!src || !dst) {
        if (strict)
            rt::Raise(rt::errObjectNotSet);
        return;
    }
    int n = 0;
    // A count that fails or is negative ends the copy; with 0 the rows are still walked, only
    // without progress.
    if (!step(strict, [&] { n = src->RecordCount(); }) || n < 0)
        return;
    ui::ProgressScope progress(QStringLiteral("开始复制数据"));
    bool hasID = false;
    step(strict, [&] { hasID = src->HasField(QStringLiteral("ID")); });
    for (int i = 1;; ++i) {
        bool atEnd = true;
        if (!step(strict, [&] { atEnd = src->Eof(); }) || atEnd)
            break;
        step(strict, [&] { dst->AddNew(); });
        // New numbering goes before takenIDs: the source ID is then dropped in every row, whether
        // taken or not.
        bool dropID = rule.nextID != nullptr;
        if (!dropID && rule.takenIDs && hasID)
            step(strict, [&] { dropID = rule.takenIDs->contains(qlonglong(rt::Val(src->Text(QStringLiteral("ID"))))); });
        int fields = 0;
        step(strict, [&] { fields = src->FieldCount(); });
        // One step per field, so in the lenient form a field that fails does not cost the rest of
        // the row.
        for (int f = 0; f < fields; ++f)
            step(strict, [&] { copyField(src, dst, f, rule, dropID); });
        if (rule.nextID) {
            // The number is used up even when the row is refused: starting at 100 with the second
            // of three rows refused, 100 and 102 are written and the caller gets 103 back.
            const long id = (*rule.nextID)++;
            step(strict, [&] { dst->SetValue(QStringLiteral("ID"), qlonglong(id)); });
        }
        if (strict) {
            dst->Update();
        } else {
            // A row the destination refuses is left out; the next one goes on.
            const bool written = step(false, [&] {
                if (!dst->TryUpdate())
                    dst->CancelUpdate();
            });
            // Reached when TryUpdate or the cancelling itself threw; the pending row must be gone
            // before the next AddNew.
            if (!written)
                step(false, [&] { dst->CancelUpdate(); });
        }
        // A source that cannot move on would deliver the same row without end, so this stops the
        // lenient form too.
        if (!step(strict, [&] { src->MoveNext(); }))
            break;
        // Guards the division; row 1 of 4 shows 25.
        if (n > 0)
            progress.SetValue(int(rt::Round(double(i) * 100.0 / n)));
        // Event handlers run here between two rows, so both recordsets must stay alive and in
        // place meanwhile.
        rt::DoEvents();
    }
}

void DBCopyRecordset(db::Recordset* src, db::Recordset* dst, const QString& skipField)
{
    RowCopyRule rule;
    rule.skipField = skipField;
    CopyRows(src, dst, rule);
}

void DBCopyRsByType(db::Recordset* src, db::Recordset* dst, const QString& /*unused*/)
{
    RowCopyRule rule;
    rule.kinds = RowCopyRule::BySourceKind;
    CopyRows(src, dst, rule);
}

void DBCopyRsByTypeNewID(db::Recordset* src, db::Recordset* dst, long& nextID)
{
    RowCopyRule rule;
    rule.kinds = RowCopyRule::BySourceKind;
    rule.nextID = &nextID;
    CopyRows(src, dst, rule);
}

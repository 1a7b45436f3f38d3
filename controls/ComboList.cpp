/*
 * Fills combo box lists from rows and maintains a short history list with the newest entry on top.
 * The loaders form a chain: the table variant builds a statement, the statement variant opens it
 * and reports failures, and the record set variant appends the rows and then restores the
 * remembered position. Rows must be in before the position is chosen, because the stored index is
 * held against the current entry count.
 */
#include "controls/ComboList.h"
#include "controls/FillSteps.h"
#include "core/ErrorLog.h"
#include "core/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/ControlCollection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include <cmath>

int AddToComboBoxList(forms::ComboBox* combo, const QString& text)
{
    int result = 0;
    bool failed = false;
    // Runs one step and records its failure without leaving the function, so a refused insert does
    // not keep the trimming from being tried, and several failures still give one log line at the
    // end.
    auto step = [&](auto&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            failed = true;
            rt::Err().Set(e);
        }
    };
    step([&] {
        if (!combo)
            rt::Raise(rt::errObjectNotSet);
    });
    if (combo) {
        int found = -1;
        step([&] {
            for (int i = 0; i < combo->ListCount(); ++i)
                if (combo->List(i).compare(text, Qt::CaseInsensitive) == 0) {
                    found = i;
                    break;
                }
        });
        if (found >= 0) {
            result = found;
        } else {
            step([&] { combo->AddItem(text, 0); });
            step([&] {
                // With eight entries the insert at the top makes nine, and dropping index 8
                // removes the bottom one; a single entry goes per call.
                if (combo->ListCount() >= 9)
                    combo->RemoveItem(8);
            });
        }
    }
    if (failed)
        WriteErrorLog("mdlPublic", QStringLiteral("AddToComboBoxList"));
    return result;
}

int ComboItemData(const QVariant& v)
{
    if (v.isNull() || !rt::IsNumeric(v))
        return 0;
    const double d = std::nearbyint(rt::CDbl(v)); // the default rounding: halves to even
    // Checked after rounding and before the cast, since converting an out-of-range double to int
    // is undefined: 2147483647.4 rounds into range and passes, 2147483648 gives 0.
    if (d > 2147483647.0 || d < -2147483648.0)
        return 0;
    return int(d);
}

namespace {

int itemCode(const db::RecordsetPtr& rs)
{
    try {
        return ComboItemData(rs->Value(QStringLiteral("ID")));
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

void LoadComboListByRs(forms::ComboBox* combo, const db::RecordsetPtr& rs, const QString& field,
                       const QString& selKey, bool select)
{
    if (!combo || !rs)
        return;
    try {
        while (!rs->Eof()) {
            try {
                const QString text = rt::CStr(rs->Value(field));
                combo->AddItem(text);
                combo->SetItemData(combo->NewIndex(), itemCode(rs));
            } catch (const std::exception&) {
                // a row that cannot be read adds nothing
            }
            // Stands outside the inner try so that an unreadable row is still stepped over;
            // otherwise the loop would stay on that row.
            rs->MoveNext();
        }
    } catch (const std::exception&) {
    }
    if (!select)
        return;
    QString key = selKey;
    if (key.isEmpty())
        key = (combo->Parent() ? forms::FormObject(combo->Parent())->objectName() : QString()) + combo->Name();
    try {
        int index = int(rt::Val(rt::CStr(GetRegSetting(key, 0))));
        if (index < 0)
            index = 0;
        // With five entries a stored 7 chooses index 4; an empty list gets no choice.
        if (combo->ListCount() > 0)
            combo->SetListIndex(index < combo->ListCount() ? index : combo->ListCount() - 1);
    } catch (const std::exception&) {
    }
}

void LoadComboListBySql(forms::ComboBox* combo, db::Connection* conn, const QString& sql, const QString& field,
                        const QString& selKey, bool select)
{
    auto fail = [&](const QString& why) {
        WriteErrorLog("mdlControl", QStringLiteral("LoadComboListBySql"), field + QLatin1Char('|') + sql, why);
    };
    try {
        if (!combo || !conn)
            rt::Raise(rt::errObjectNotSet);
        db::RecordsetPtr rs = conn->OpenRecordset(sql, 300);
        if (!rs) {
            fail(conn->LastError());
            return;
        }
        if (rs->RecordCount() < 1)
            return;
        LoadComboListByRs(combo, rs, field, selKey, select);
        rs->Close();
    } catch (const rt::Error& e) {
        if (SkipsOneStep(e))
            return;
        rt::Err().Set(e);
        fail({});
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        fail({});
    }
}

void LoadComboListByTable(forms::ComboBox* combo, db::Connection* conn, const QString& table, const QString& field,
                          const QString& selKey, bool select)
{
    LoadComboListBySql(combo, conn, QStringLiteral("Select * From ") + table + QStringLiteral(" Order By OrderNo"), field,
                       selKey, select);
}


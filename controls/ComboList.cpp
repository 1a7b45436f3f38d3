#include "controls/ComboList.h"
#include "core/ErrorLog.h"
#include "core/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

int AddToComboBoxList(forms::ComboBox* combo, const QString& text)
{
    int result = 0;
    bool failed = false;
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
                if (combo->ListCount() >= 9)
                    combo->RemoveItem(8);
            });
        }
    }
    if (failed)
        WriteErrorLog("mdlPublic", QStringLiteral("AddToComboBoxList"));
    return result;
}

void LoadComboListBySql(forms::ComboBox* combo, db::Connection* conn, const QString& sql, const QString& dispField,
                        const QString& selKey, bool restore)
{
    // 381 and 3265 are passed over; any other error ends the fill and is logged.
    auto step = [&](auto&& f) -> bool {
        try {
            f();
        } catch (const rt::Error& e) {
            if (e.number() == rt::errBadIndex || e.number() == rt::errItemNotFound)
                return true;
            rt::Err().Set(e);
            WriteErrorLog("mdlPublic", QStringLiteral("LoadComboListBySql"), dispField + QLatin1Char('|') + sql);
            return false;
        } catch (const std::exception& e) {
            rt::Err().Set(e);
            WriteErrorLog("mdlPublic", QStringLiteral("LoadComboListBySql"), dispField + QLatin1Char('|') + sql);
            return false;
        }
        return true;
    };
    db::RecordsetPtr rs;
    if (!step([&] {
            if (!combo || !conn)
                rt::Raise(rt::errObjectNotSet);
            rs = conn->OpenRecordset(sql, 300);
            if (!rs)
                rt::Raise(rt::errDatabase, conn->LastError());
        }))
        return;
    while (!rs->Eof()) {
        if (!step([&] {
                combo->AddItem(rs->Text(dispField));
                combo->SetItemData(combo->NewIndex(), int(rt::Val(rs->Text(QStringLiteral("ID")))));
            }))
            return;
        rs->MoveNext();
    }
    rs->Close();
    if (!restore)
        return;
    step([&] {
        QString key = selKey;
        if (key.isEmpty())
            key = (combo->Parent() ? combo->Parent()->Name() : QString()) + combo->Name();
        int index = int(rt::Val(rt::CStr(GetRegSetting(key, 0))));
        if (index < 0)
            index = 0;
        if (index > combo->ListCount() - 1)
            index = combo->ListCount() - 1;
        combo->SetListIndex(index);
    });
}

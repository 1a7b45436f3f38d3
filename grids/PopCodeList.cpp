#include "grids/PopCodeList.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"

namespace {
PopCodeChooser& chooser()
{
    static PopCodeChooser c;
    return c;
}
} // namespace

PopCodeChooser SetPopCodeChooser(PopCodeChooser c)
{
    PopCodeChooser before = std::move(chooser());
    chooser() = std::move(c);
    return before;
}

bool ShowPopCodeListByTextBoxEx(forms::Control* ctrl, QString& code, const QString& table, QString& name,
                                const QString& condition)
{
    const QString proc = QStringLiteral("ShowPopCodeListByTextBox");
    db::Connection* conn = gDbAdo();
    const QString like = QStringLiteral(" Like ?") + db::Connection::LikeEscapeClause();
    const QString sql = QStringLiteral("Select * From ") + table + QStringLiteral(" where (Code") + like +
                        QStringLiteral(" Or Name") + like + QStringLiteral(" Or SName") + like + QStringLiteral("  ) And ") +
                        condition + QStringLiteral(" order by Code");
    try {
        if (!conn)
            rt::Raise(rt::errObjectNotSet);
        const QString pattern = QStringLiteral("%") + db::Connection::LikeEscape(code) + QStringLiteral("%");
        db::RecordsetPtr rs = conn->OpenRecordset(sql, QVariantList{pattern, pattern, pattern});
        if (!rs) {
            WriteErrorLog("mdlControl", proc, sql, conn->LastError());
            return false;
        }
        if (rs->RecordCount() < 1)
            return false;
        const int chosen = chooser() ? chooser()(ctrl, rs) : -1;
        if (chosen < 0 || chosen >= rs->RecordCount()) {
            code = name;
            return false;
        }
        rs->MoveFirst();
        rs->Move(chosen);
        const QString chosenCode = rs->Text(QStringLiteral("Code"));
        const QString chosenName = rs->Text(QStringLiteral("Name"));
        db::RecordsetPtr found =
            conn->OpenRecordset(QStringLiteral("Select Code From ") + table + QStringLiteral(" Where Code=?"), {chosenCode});
        if (!found || found->RecordCount() < 1) {
            code = name;
            return false;
        }
        code = chosenCode;
        name = chosenName;
        return true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlControl", proc, sql);
        return false;
    }
}

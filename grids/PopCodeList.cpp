/*
 * Finds the rows of a code table that match the typed text, lets the installed chooser point at
 * one by position, and looks that row's code up once more before accepting it. SetPopCodeChooser
 * and OfferCodeList share a single chooser slot, so a chooser has to be installed before an offer
 * can end in Chosen. ShowPopCodeListByTextBoxEx maps the outcome to its bool result and to the
 * caller's code and name.
 */
#include "grids/PopCodeList.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "grids/GridPop.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"

namespace {
// The slot is a local static, built on first use, so a chooser can be installed at any point of
// start-up.
PopCodeChooser& chooser()
{
    static PopCodeChooser c;
    return c;
}
} // namespace

PopCodeChooser SetPopCodeChooser(PopCodeChooser c)
{
    // The old chooser is moved out before the slot is overwritten, so the caller can put it back
    // later.
    PopCodeChooser before = std::move(chooser());
    chooser() = std::move(c);
    return before;
}

PopChoice OfferCodeList(const PopCodeRequest& request, const QString& table, const QString& typed,
                        const QString& condition)
{
    PopChoice r;
    db::Connection* conn = gDbAdo();
    if (!conn) {
        r.outcome = PopOutcome::Failed;
        r.reason = rt::ErrorText(rt::errObjectNotSet);
        return r;
    }
    // The escape clause has to go with LikeEscape below: one declares the escape character, the
    // other applies it to the typed text.
    const QString like = QStringLiteral(" Like ?") + db::Connection::LikeEscapeClause();
    // The brackets hold the three Or tests together; without them the added And would bind to the
    // SName test alone.
    QString sql = QStringLiteral("Select * From ") + table + QStringLiteral(" where (Code") + like +
                  QStringLiteral(" Or Name") + like + QStringLiteral(" Or SName") + like + QStringLiteral("  )");
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" And ") + condition;
    sql += QStringLiteral(" order by Code");
    const QString pattern = QStringLiteral("%") + db::Connection::LikeEscape(typed) + QStringLiteral("%");
    for (;;) {
        db::RecordsetPtr rs = conn->OpenRecordset(sql, QVariantList{pattern, pattern, pattern});
        if (!rs) {
            r.outcome = PopOutcome::Failed;
            r.reason = conn->LastError();
            return r;
        }
        if (rs->RecordCount() < 1) {
            r.outcome = PopOutcome::NoMatch;
            return r;
        }
        // A missing chooser counts as -1. With 3 rows the positions 0 to 2 are taken; -1 or 3 ends
        // as Cancelled.
        const int chosen = chooser() ? chooser()(request, rs) : -1;
        if (chosen < 0 || chosen >= rs->RecordCount()) {
            r.outcome = PopOutcome::Cancelled;
            return r;
        }
        // The chooser may have moved the shared recordset, so the position is counted from the
        // first row again.
        rs->MoveFirst();
        rs->Move(chosen);
        const QString code = rs->Text(QStringLiteral("Code"));
        const QString name = rs->Text(QStringLiteral("Name"));
        db::RecordsetPtr found =
            conn->OpenRecordset(QStringLiteral("Select Code From ") + table + QStringLiteral(" Where Code=?"), {code});
        if (!found) {
            r.outcome = PopOutcome::Failed;
            r.reason = conn->LastError();
            return r;
        }
        if (found->RecordCount() > 0) {
            r.outcome = PopOutcome::Chosen;
            r.code = code;
            r.name = name;
            return r;
        }
        // Nothing of that code to take: the list comes again.
    }
}

bool ShowPopCodeListByTextBoxEx(forms::Control* ctrl, QString& code, const QString& table, QString& name,
                                const QString& condition)
{
    PopCodeRequest req;
    req.nearCtrl = ctrl;
    req.gridType = GetCodeTableByKey(table);
    const PopChoice c = OfferCodeList(req, table, code, condition);
    switch (c.outcome) {
    case PopOutcome::Chosen:
        code = c.code;
        name = c.name;
        return true;
    case PopOutcome::Cancelled:
        code = name;
        return false;
    case PopOutcome::NoMatch:
        return false;
    case PopOutcome::Failed:
        WriteErrorLog("mdlGridEx", QStringLiteral("ShowPopCodeListByTextBox"), table, c.reason);
        return false;
    }
    return false;
}

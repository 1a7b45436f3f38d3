/*
 * Audits or executes a record, reverses both, and serves the form's three field lists. ProcAudit
 * and ProcExec share Run, which learns the columns, the right and the messages from a Kind. Run
 * checks right, table, record and repetition, then updates the row in a transaction, and only
 * after the commit changes the caller's flag. The helpers further down give captions and labels,
 * and map a field list to its menu key, mode, code and member of the form state.
 */
#include "records/InputAudit.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "records/InputSave.h"
#include "records/RecordOpsLog.h"
#include "security/Permissions.h"
#include <QDateTime>

namespace inputaudit {

namespace {

const QString kSource = QStringLiteral("dlgInputEx");

// What differs between the audit and the execution.
struct Kind {
    const char* flagColumn;  // CheckFlag, FlagE
    const char* dateColumn;  // AuthDate, FKDate
    const char* manColumn;   // AuthMan, ExecMan
    int right;               // 5, 6
    const char* notSupported;
    const char* notSaved;
    const char* again;
    const char* done;
    const char* undone;
    const char* procName;
};

// The messages are UTF-8 literals and are read with fromUtf8; the column names are plain ASCII and
// go through fromLatin1. Run also compares the address of this object, so it must be passed by
// reference, not copied.
const Kind kAudit{"CheckFlag", "AuthDate", "AuthMan", 5, "不支持审核操作！", "还未保存不能审核！", "已经审核不能再审核！",
                  "单据审核成功！", "单据反审核成功！", "ProcAudit"};
const Kind kExec{"FlagE", "FKDate", "ExecMan", 6, "不支持执行操作！", "还未保存不能执行！", "已经执行不能再执行！",
                 "单据执行成功！", "单据反执行成功！", "ProcExec"};

Outcome Tell(const QString& text, int style)
{
    ui::MsgBox(text, style);
    return Outcome{false, text};
}

QString Field(db::Recordset* rs, const char* column)
{
    // A null recordset, one without a current row, or a column the table lacks gives an empty
    // text, so callers need no checks of their own.
    const QString c = QString::fromLatin1(column);
    return rs && !rs->Eof() && rs->HasField(c) ? rs->Text(c) : QString();
}

// The log row of an audit: the record's Code and Name, for grid type 4006
// those of the parent with the record's SFKName in brackets.
void LogAudit(const InputFormState& st, db::Recordset* stored, db::Recordset* parent, int flag)
{
    if (SysSetting().AutoLog == 0)
        return;
    QString code = Field(stored, "Code");
    QString name = Field(stored, "Name");
    if (st.GridType == 4006) {
        // A parent with Code A12 and Name Bridge and a record with SFKName Rent log the code A12
        // and the name Bridge[Rent]. Without a parent the code is empty and the name is [Rent].
        code = Field(parent, "Code");
        name = Field(parent, "Name") + QLatin1Char('[') + Field(stored, "SFKName") + QLatin1Char(']');
    }
    const QString action = st.Caption + QLatin1Char(':') + (flag == 1 ? AuditCaption() : UnAuditCaption());
    db::Connection* c = gDbAdo();
    if (!c)
        return;
    // A failed log row is only noted in the error log: the audit is committed by then and stands.
    if (const Result r = WriteRecordLog(*c, code, name, action); !r)
        WriteErrorLog(kSource, QStringLiteral("ProcAudit"), code, r.reason);
}

Outcome Run(const Kind& k, InputFormState& st, InputContext& ctx, int flag, long& state, db::Recordset* parent)
{
    try {
        if (st.MsgID != 0 && IsOperDeniedMsg(st.MsgID, k.right))
            return Outcome{};
        db::Connection* c = ctx.Conn ? ctx.Conn : gDbAdo();
        const QString flagCol = QString::fromLatin1(k.flagColumn);
        db::RecordsetPtr stored;
        if (c && IsPlainSqlName(st.TableName))
            stored = c->OpenRecordset(QStringLiteral("Select * From ") + st.TableName + QStringLiteral(" Where ID=?"),
                                      {qlonglong(st.ID)});
        // Asked before the ID: even the empty result for an unsaved record has the table's
        // columns, so a table without the flag is reported as unsupported first.
        if (!stored || !stored->HasField(flagCol))
            return Tell(QString::fromUtf8(k.notSupported), ui::vbExclamation);
        if (st.ID <= 0 || stored->Eof())
            return Tell(QString::fromUtf8(k.notSaved), ui::vbExclamation);
        if (flag == 1 && state == 1)
            return Tell(QString::fromUtf8(k.again), ui::vbExclamation);

        // The columns the table has, the values bound: the date as a date.
        QStringList sets{flagCol + QStringLiteral("=?")};
        // sets and values must grow in step, since the placeholders are bound by position; the
        // row's ID comes last, for the Where.
        QVariantList values{flag == 1 ? 1 : 0};
        const QString dateCol = QString::fromLatin1(k.dateColumn);
        const QString manCol = QString::fromLatin1(k.manColumn);
        if (stored->HasField(dateCol)) {
            sets << dateCol + QStringLiteral("=?");
            // Setting stores today at midnight, a date without a time; reversing binds a typed
            // null that clears the column.
            values << (flag == 1 ? QVariant(QDateTime(rt::Now().date(), QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime)));
        }
        if (stored->HasField(manCol)) {
            sets << manCol + QStringLiteral("=?");
            values << (flag == 1 ? LoginUser().UserName : QString());
        }
        values << qlonglong(st.ID);
        QString why;
        {
            db::Transaction tr(*c);
            bool ok = c->Execute(QStringLiteral("Update ") + st.TableName + QStringLiteral(" Set ") + sets.join(u',') +
                                     QStringLiteral(" Where ID=?"),
                                 values, 600);
            // The statement can succeed and still hit no row, when the record was deleted after it
            // was read; that counts as a failure too.
            if (!ok)
                why = c->LastError();
            else if (c->RowsAffected() < 1) {
                ok = false;
                why = QStringLiteral("记录已被删除");
            }
            // The contract's totals follow an executed payment record.
            if (ok && &k == &kExec && st.TableName.toLower() == QLatin1String("ht_fkb") && st.ParentID > 0) {
                // Works on a copy of the context, so the owner and record IDs set for the rollup
                // do not reach the caller's. The copy uses connection c, so the rollup belongs to
                // this transaction, and its failure prevents the commit.
                InputContext roll = ctx;
                roll.Conn = c;
                roll.OwnerID = st.ParentID;
                roll.RecordID = st.ID;
                if (const Result r = Rollups().AfterSave(roll, st.ID); !r) {
                    ok = false;
                    why = r.reason;
                }
            }
            if (ok && !tr.Commit()) {
                ok = false;
                why = c->LastError();
            }
            if (!ok) {
                WriteErrorLog(kSource, QString::fromLatin1(k.procName), st.TableName, why);
                QString text = QStringLiteral("无法完成此操作");
                if (!why.isEmpty())
                    text += QLatin1Char('\n') + why;
                return Tell(text, ui::vbExclamation);
            }
        }
        state = flag == 1 ? 1 : 0;
        if (&k == &kAudit)
            LogAudit(st, stored.get(), parent, flag);
        const QString text = QString::fromUtf8(flag == 1 ? k.done : k.undone);
        ui::MsgBox(text, ui::vbInformation);
        return Outcome{true, text};
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kSource, QString::fromLatin1(k.procName));
        return Outcome{};
    }
}

}  // namespace

QString AuditCaption()
{
    const QString s = Start().ApproveCaption;
    return s.isEmpty() ? QStringLiteral("审核") : s;
}

QString UnAuditCaption()
{
    const QString s = Start().UnApproveCaption;
    return s.isEmpty() ? QStringLiteral("反审") : s;
}

Outcome ProcAudit(InputFormState& st, InputContext& ctx, int flag, db::Recordset* parent)
{
    return Run(kAudit, st, ctx, flag, st.CheckFlag, parent);
}

Outcome ProcExec(InputFormState& st, InputContext& ctx, int flag)
{
    return Run(kExec, st, ctx, flag, st.FlagE, nullptr);
}

QString AuditLabel(long checkFlag) { return checkFlag == 1 ? QStringLiteral("已审核") : QStringLiteral("未审核"); }
QString AuditButton(long checkFlag) { return checkFlag != 0 ? UnAuditCaption() : AuditCaption(); }
QString ExecLabel(long flagE) { return flagE != 0 ? QStringLiteral("已执行") : QStringLiteral("未执行"); }
QString ExecButton(long flagE) { return flagE != 0 ? QStringLiteral("反执行") : QStringLiteral("执行"); }

bool FieldListOfKey(const QString& menuKey, FieldList& out)
{
    // The key matches in any letter case. out is written only for a known key; on false it keeps
    // its old value.
    const QString k = menuKey.toLower();
    if (k == QLatin1String("setfield"))
        out = FieldList::Check;
    else if (k == QLatin1String("setcryptfield"))
        out = FieldList::Crypt;
    else if (k == QLatin1String("setfieldstrict"))
        out = FieldList::Strict;
    else
        return false;
    return true;
}

int FieldListMode(FieldList list)
{
    switch (list) {
    case FieldList::Check: return 15;
    case FieldList::Crypt: return 19;
    case FieldList::Strict: return 20;
    }
    return 15;
}

QString FieldListCode(const InputFormState& st, FieldList list)
{
    // The check list is kept per table, the other two per grid type: grid type 4006 gives
    // 4006fieldcrypt and 4006fieldstrict.
    switch (list) {
    case FieldList::Check: return st.TableName + QStringLiteral("fieldlist");
    case FieldList::Crypt: return QString::number(st.GridType) + QStringLiteral("fieldcrypt");
    case FieldList::Strict: return QString::number(st.GridType) + QStringLiteral("fieldstrict");
    }
    return {};
}

QString& FieldListOf(InputFormState& st, FieldList list)
{
    // Returns the member itself, so assigning to the result changes st; the reference lives no
    // longer than st.
    switch (list) {
    case FieldList::Crypt: return st.FieldCrypt;
    case FieldList::Strict: return st.FieldStrict;
    case FieldList::Check: break;
    }
    return st.FieldList;
}

QString JoinFieldList(const QStringList& chosenEntries)
{
    QString out;
    for (const QString& e : chosenEntries) {
        const int bar = e.indexOf(QLatin1Char('|'));
        // Keeps the part up to and including the first bar, and adds a bar where there is none:
        // "Code|Number" and "Name" give "Code|Name|".
        out += bar >= 0 ? e.left(bar + 1) : e + QLatin1Char('|');
    }
    return out;
}

bool MayChangeFieldLists()
{
    // Both rights are needed: being denied either 1073 or 1249 refuses the change with a message.
    if (!IsOperDenied(1073, 1) && !IsOperDenied(1249, 1))
        return true;
    ui::MsgBox(QStringLiteral("用户") + LoginUser().UserName +
                   QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\r\r您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
               ui::vbExclamation);
    return false;
}

}  // namespace inputaudit

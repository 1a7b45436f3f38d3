#include "accounts/forms/dlgDBClear.h"
#include "accounts/DbOpen.h"
#include "bills/SysLog.h"
#include "core/Calc.h"
#include "core/ErrorLog.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/ui/WinPos.h"
#include "platform/db/Connection.h"
#include "platform/forms/WaitCursor.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include <QListWidget>

QList<TableGroup> ParseTableList(const QString& tableList)
{
    QList<TableGroup> groups;
    if (tableList.isEmpty())
        return groups;
    const QStringList entries = tableList.split(QLatin1Char(';'));
    for (int i = 0; i < entries.size(); ++i) {
        const QString& e = entries[i];
        TableGroup g;
        g.Key = QString::number(i) + QLatin1Char('K');
        const int colon = e.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            g.Func = e;
        } else {
            g.Name = e.left(colon);
            g.Func = e.mid(colon + 1);
        }
        groups << g;
    }
    return groups;
}

dlgDBClear::dlgDBClear(QWidget* parent) : forms::Form(QStringLiteral("dlgDBClear"), parent)
{
    SetCaption(QStringLiteral("数据清除"));
    Move(0, 0, 4800, 5400);
    m_list = new QListWidget;
    m_list->setGeometry(8, 8, 300, 280);
    lstTable = Host(QStringLiteral("ListBox"), QStringLiteral("lstTable"), m_list);
    cmdOK = Create<forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->SetCaption(QStringLiteral("清  除"));
    cmdOK->Move(1200, 4500, 1500, 420);
    cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->SetCaption(QStringLiteral("关  闭"));
    cmdCancel->SetCancel(true);
    cmdCancel->Move(3000, 4500, 1500, 420);
    connect(this, &forms::Form::LoadEvent, this, &dlgDBClear::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgDBClear::Form_Unload);
    connect(cmdOK, &forms::Control::Click, this, &dlgDBClear::cmdOK_Click);
    connect(cmdCancel, &forms::Control::Click, this, [this] { Unload(); });
}

void dlgDBClear::Init(db::Connection* db, std::map<QString, std::shared_ptr<clsCalcParm>>* dicTable)
{
    m_db = db;
    m_dic = dicTable;
}

int dlgDBClear::ListCount() const { return m_list->count(); }

bool dlgDBClear::Selected(int index) const
{
    QListWidgetItem* it = m_list->item(index);
    return it && it->checkState() == Qt::Checked;
}

void dlgDBClear::SetSelected(int index, bool marked)
{
    if (QListWidgetItem* it = m_list->item(index))
        it->setCheckState(marked ? Qt::Checked : Qt::Unchecked);
}

void dlgDBClear::Form_Load()
{
    try {
        if (IsOperDenied(1073, 1) || IsOperDenied(1249, 1)) {
            ui::MsgBox(QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"),
                       ui::vbExclamation);
            Unload();
            return;
        }
        QString tableList;
        if (db::Connection* sys = gDbSys()) {
            db::RecordsetPtr rs = sys->OpenRecordset(QStringLiteral("Select * From SoftParm Where SoftID=?"),
                                                     QVariantList{SoftParm().SoftID});
            if (rs && !rs->Eof() && rs->HasField(QStringLiteral("TableList")))
                tableList = rs->Text(QStringLiteral("TableList"));
        }
        m_groups = ParseTableList(tableList);
        if (m_dic)
            m_dic->clear();
        m_list->clear();
        for (const TableGroup& g : m_groups) {
            if (m_dic) {
                auto p = std::make_shared<clsCalcParm>();
                p->Key = g.Key;
                p->Name = g.Name;
                p->Func = g.Func;
                (*m_dic)[g.Key] = p;
            }
            auto* it = new QListWidgetItem(g.Name, m_list);
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
        LoadFormPos(this);
    } catch (const std::exception&) {
        rt::Err().Clear();
    }
}

QStringList dlgDBClear::DeleteArrTable(const QString& tables)
{
    QStringList failed;
    db::Connection* c = m_db ? m_db : gDbAdo();
    for (const QString& raw : tables.split(QLatin1Char('|'))) {
        const QString t = raw.trimmed();
        if (t.isEmpty())
            continue;
        if (!c) {
            failed << t;
            continue;
        }
        // A table this set does not have holds nothing to clear.
        if (!c->TableExists(t))
            continue;
        if (!c->EmptyTable(t, 600))
            failed << t;
    }
    return failed;
}

void dlgDBClear::cmdOK_Click()
{
    if (ui::MsgBox(QStringLiteral("确定要删除选中资料吗？删除后将不能恢复，建议先备份后再删除，单击确定开始删除数据！"),
                   ui::vbOKCancel | ui::vbQuestion) != ui::vbOK)
        return;
    forms::WaitCursor wait;
    db::Connection* c = m_db ? m_db : gDbAdo();
    QStringList failed;
    for (int i = 0; i < m_list->count() && i < m_groups.size(); ++i) {
        if (!Selected(i))
            continue;
        // One entry is emptied whole or not at all.
        bool ok = c && c->BeginTrans();
        QStringList bad = ok ? DeleteArrTable(m_groups[i].Func) : QStringList{m_groups[i].Name};
        if (ok && bad.isEmpty())
            ok = c->CommitTrans();
        else if (ok)
            c->RollbackTrans();
        if (!ok || !bad.isEmpty()) {
            failed << (m_groups[i].Name + (bad.isEmpty() ? QString() : QStringLiteral("(") + bad.join(QLatin1Char(',')) + QLatin1Char(')')));
            continue;
        }
        AddLogInfoEx(QStringLiteral("数据清理"), QStringLiteral("数据清理"), QStringLiteral("删除"), false);
    }
    wait.Restore();
    if (!failed.isEmpty()) {
        ui::MsgBox(QStringLiteral("以下资料清除失败，数据未作改动：") + QStringLiteral("\r\n") + failed.join(QStringLiteral("\r\n")),
                   ui::vbExclamation);
        return;
    }
    ui::MsgBox(QStringLiteral("清除数据成功！"), ui::vbInformation);
}

void dlgDBClear::Form_Unload(int&)
{
    try {
        SaveFormPos(this);
    } catch (...) {
        rt::Err().Clear();
    }
}

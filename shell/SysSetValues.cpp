#include "shell/SysSetValues.h"
#include "controls/ValueLists.h"
#include "core/ErrorLog.h"
#include "core/Passwords.h"
#include "core/Printers.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysParm.h"
#include "core/System.h"
#include "core/ui/Language.h"
#include "core/ui/PrinterSystem.h"
#include "grids/forms/ColorSetPage.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "shell/dlgSysSet.h"
#include <QCoreApplication>
#include <functional>

namespace {

// How a control's value is written to its store.
enum class Conv {
    Check,       // a check box: "0" / "1"
    Text,        // the text as typed
    Trimmed,     // the text without surrounding blanks
    Number,      // the decimal text of the number at the start of the text
    Encoded,     // trimmed, through the stored-password encoding
    ListIndex,   // a list's position (-1 when nothing is chosen)
    OptionGroup, // the number of the chosen button; nothing when none is chosen
};

struct Entry {
    OptionEntry info;
    Conv conv;
    int index = -1;                  // position in a control array (-1: none)
    std::function<QString()> current; // the option variable as the control shows it
};

QString num(double v) { return rt::NumText(v); }
QString num(int v) { return QString::number(v); }

const QList<Entry>& entries()
{
    using S = OptionStore;
    static const QList<Entry> all = [] {
        SysSettingValues& s = SysSetting();
        ParmSetValues& p = ParmSet();
        DBSettingValues& d = DBSetting();
        const auto str = [](const char* t) { return QString::fromUtf8(t); };
        QList<Entry> e;
        auto add = [&](S store, const char* name, const char* control, const char* page, const char* dft, Conv conv,
                       std::function<QString()> current, int index = -1, bool perProduct = false) {
            e.append({{store, str(name), str(control), str(page), str(dft), perProduct}, conv, index, std::move(current)});
        };
        // The settings store, in the order of the save.
        add(S::Settings, "ShowRemind", "chkShowRemind", "04K", "0", Conv::Check, [&s] { return num(s.ShowRemind); }, -1, true);
        add(S::Settings, "ShowRemindMinutesFlag", "chkRemindMinutes", "04K", "0", Conv::Check,
            [&s] { return num(s.ShowRemindMinutesFlag); }, -1, true);
        add(S::Settings, "RemindMinutes", "txtRemindMinutes", "04K", "10", Conv::Text, [&s] { return num(s.RemindMinutes); }, -1, true);
        add(S::Settings, "ShowSysIcon", "chkShowSysIcon", "04K", "1", Conv::Check, [&s] { return num(s.ShowSysIcon); });
        add(S::Settings, "KeyEnter", "optEnter", "04K", "0", Conv::OptionGroup, [&s] { return num(s.KeyEnter); });
        add(S::Settings, "KeyDownAppend", "chkAllowAppend", "04K", "0", Conv::Check, [&s] { return num(s.KeyDownAppend); });
        add(S::Settings, "DftCK", "cmbCK", "04K", "", Conv::Trimmed, [&s] { return s.DftCK; });
        add(S::Settings, "CurDept", "cmbDept", "04K", "", Conv::Trimmed, [&s] { return s.CurDept; });
        add(S::Settings, "AutoCKTip", "chkAutoCKTip", "01K", "1", Conv::Check, [&s] { return num(s.AutoCKTip); }, 0);
        add(S::Settings, "DftPriceType", "cmbDftPriceType", "04K", "0", Conv::ListIndex, [&s] { return num(s.DftPriceType); });
        add(S::Settings, "PrintAfter", "chkPrintAfter", "08K", "0", Conv::Check, [&s] { return num(s.PrintAfter); });
        add(S::Settings, "PrintByType", "chkPrintByType", "08K", "0", Conv::Check, [&s] { return num(s.PrintByType); });
        add(S::Settings, "PrinterDftNamePre", "cmbPrint", "08K", "", Conv::Text, [&s] { LoadPrinterDftNames(); return s.PrinterDftNamePre; }, 0);
        add(S::Settings, "PrinterDftNameAfter", "cmbPrint", "08K", "", Conv::Text, [&s] { LoadPrinterDftNames(); return s.PrinterDftNameAfter; }, 1);
        add(S::Settings, "AutoLog", "chkAutoLog", "04K", "1", Conv::Check, [&s] { return num(s.AutoLog); });
        add(S::Settings, "grdFontSize", "cmbFontSize", "03K", "14", Conv::Text, [] { return rt::CStr(GetRegSetting(QStringLiteral("grdFontSize"), 14)); });
        add(S::Settings, "SysKey", "", "", "01K", Conv::Text, nullptr);
        add(S::Settings, "DftPathWork", "grdFilePath", "02K", "", Conv::Text, [&s] { return s.DftPathWork; });
        add(S::Settings, "DftPathPhoto", "grdFilePath", "02K", "", Conv::Text, [&s] { return s.DftPathPhoto; });
        add(S::Settings, "DftPathMtl", "grdFilePath", "02K", "", Conv::Text, [&s] { return s.DftPathMtl; });
        add(S::Settings, "DftPathRpt", "grdFilePath", "02K", "", Conv::Text, [&s] { return s.DftPathRpt; });
        add(S::Settings, "DftPathBackup", "grdFilePath", "02K", "", Conv::Text, [&s] { return s.DftPathBackup; });
        add(S::Settings, "DftPathLog", "grdFilePath", "02K", "", Conv::Text, [&s] { return s.DftPathLog; });
        add(S::Settings, "DftPathOutput", "grdFilePath", "02K", "", Conv::Text, [&s] { return s.DftPathOutput; });
        // SysInfo.ini, section DBSet.
        // The kind the next start takes (the file's), as the server box: the kind
        // in force stays the one of the open set until then.
        add(S::DBSet, "DBType", "optVersion", "07K", "0", Conv::OptionGroup,
            [] { return num(rt::CInt(gIniSys().ReadStringEx(QStringLiteral("DBSet"), QStringLiteral("DBType"), 0))); });
        add(S::DBSet, "DBSource", "txtServer", "07K", "127.0.0.1", Conv::Trimmed,
            [] { return gIniSys().ReadStringEx(QStringLiteral("DBSet"), QStringLiteral("DBSource"), QStringLiteral("127.0.0.1")).toString(); });
        add(S::DBSet, "DBUser", "txtUserName", "07K", "sa", Conv::Trimmed, [&d] { return d.DBUser; });
        add(S::DBSet, "DBPwd", "txtPwd", "07K", "", Conv::Encoded, [&d] { return d.DBPwd; });
        add(S::DBSet, "DBProj", "txtDBName", "07K", "", Conv::Trimmed, [&d] { return d.DBProj; });
        // Pub_ParmSet, in the order of SaveParmSetting (the two decimal lengths first: the save writes them apart).
        add(S::ParmSet, "MoneyLen", "txtMoneyDecimalLen", "01K", "0", Conv::Number, [&p] { return num(p.MoneyLen); });
        add(S::ParmSet, "AmountLen", "txtAmountDecimalLen", "01K", "0", Conv::Number, [&p] { return num(p.AmountLen); });
        const struct { const char* code; const char* control; const char* page; int ParmSetValues::*member; } checks[] = {
            {"NeedAudit", "chkNeedAudit", "01K", &ParmSetValues::NeedAudit},
            {"AuditSame", "chkAuditSame", "01K", &ParmSetValues::AuditSame},
            {"AllowSameMakeOrder", "chkAllowSameMakeOrder", "01K", &ParmSetValues::AllowSameMakeOrder},
            {"AllowFKCJZ", "chkAllowFKCJZ", "01K", &ParmSetValues::AllowFKCJZ},
            {"AllowZeroKC", "chkAllowZeroKC", "01K", &ParmSetValues::AllowZeroKC},
            {"THAutoCalcDD", "chkTHAutoCalcDD", "01K", &ParmSetValues::THAutoCalcDD},
        };
        for (const auto& c : checks)
            add(S::ParmSet, c.code, c.control, c.page, "0", Conv::Check, [&p, m = c.member] { return num(p.*m); });
        add(S::ParmSet, "AutoBuildLLD", "chkAutoBuildLLD", "01K", "0", Conv::Check, [&p] { return num(p.AutoBuildLLD); });
        add(S::ParmSet, "Cess", "txtCess", "01K", "0", Conv::Text, [&p] { return num(p.Cess); });
        const struct { const char* code; const char* control; const char* page; int ParmSetValues::*member; } rights[] = {
            {"OnlySeeMe", "chkOnlySeeMe", "01K", &ParmSetValues::OnlySeeMe},
            {"YYCheck", "chkYYCheck", "01K", &ParmSetValues::YYCheck},
            {"DelState", "chkDelState", "01K", &ParmSetValues::DelState},
            {"PrintOne", "chkPrintOne", "01K", &ParmSetValues::PrintOne},
            {"PrintFlagAuth", "chkPrintFlagAuth", "", &ParmSetValues::PrintFlagAuth},
            {"UseSysUGruopDept", "chkUseSysGDept", "", &ParmSetValues::UseSysUGruopDept},
            {"UseDftDept", "chkUseDftDept", "", &ParmSetValues::UseDftDept},
            {"OnlySeeDept", "chkOnlySeeDept", "", &ParmSetValues::OnlySeeDept},
            {"OnlyOperMe", "chkOnlyOperMe", "", &ParmSetValues::OnlyOperMe},
            {"PrintExec", "chkPrintExec", "01K", &ParmSetValues::PrintExec},
        };
        for (const auto& c : rights)
            add(S::ParmSet, c.code, c.control, c.page, "0", Conv::Check, [&p, m = c.member] { return num(p.*m); });
        add(S::ParmSet, "StrBarCodeMode", "cmbBarCodeMode", "01K", "", Conv::Text, [&p] { return p.StrBarCodeMode; });
        add(S::ParmSet, "SoftVerDB", "txtSoftVerDB", "07K", "0", Conv::Number, [&p] { return num(p.SoftVerDB); });
        add(S::ParmSet, "SoftVerPath", "txtSoftVerPath", "07K", "", Conv::Text, [&p] { return p.SoftVerPath; });
        add(S::ParmSet, "SoftVerUser", "txtSoftVerUser", "07K", "", Conv::Text, [&p] { return p.SoftVerUser; });
        add(S::ParmSet, "SoftVerPwd", "txtSoftVerPwd", "07K", "", Conv::Text, [&p] { return p.SoftVerPwd; });
        add(S::ParmSet, "ZDDays", "txtZDDays", "04K", "22", Conv::Number, [&p] { return num(p.ZDDays); });
        add(S::ParmSet, "WHDays", "txtWHDays", "04K", "22", Conv::Number, [&p] { return num(p.WHDays); });
        add(S::ParmSet, "UseZRDaysLY", "chkUseZRDaysLY", "04K", "0", Conv::Check, [&p] { return num(p.UseZRDaysLY); });
        add(S::ParmSet, "UseZRDaysWH", "chkUseZRDaysWH", "04K", "0", Conv::Check, [&p] { return num(p.UseZRDaysWH); });
        add(S::ParmSet, "GoodsPriceCalcType", "optGoodsPriceCalcType", "01K", "0", Conv::OptionGroup,
            [&p] { return num(p.GoodsPriceCalcType); });
        add(S::ParmSet, "ImgSaveMode", "optImgSaveMode", "02K", "0", Conv::OptionGroup, [&p] { return num(p.ImgSaveMode); });
        add(S::ParmSet, "ServerFTP", "txtServerFTP", "02K", "", Conv::Text, [&p] { return p.ServerFTP; });
        add(S::ParmSet, "ServerHTTP", "txtServerHttp", "02K", "", Conv::Text, [&p] { return p.ServerHTTP; });
        add(S::ParmSet, "FtpUser", "txtFtpUser", "02K", "", Conv::Text, [&p] { return p.FtpUser; });
        add(S::ParmSet, "FtpPwd", "txtFtpPwd", "02K", "", Conv::Text, [&p] { return p.FtpPwd; });
        add(S::ParmSet, "ImgPath", "cmbImgPath", "02K", "0", Conv::ListIndex, [&p] { return num(p.ImgPath); });
        add(S::ParmSet, "ServerSharePath", "txtServerSharePath", "02K", "", Conv::Text, [&p] { return p.ServerSharePath; });
        add(S::ParmSet, "UseServerShare", "chkUseServerShare", "02K", "0", Conv::Check, [&p] { return p.UseServerShare; });
        add(S::ParmSet, "FileSaveToDB", "chkFileSaveDB", "02K", "0", Conv::Check, [&p] { return num(p.FileSaveToDB); });
        return e;
    }();
    return all;
}

const Entry& entry(OptionStore store, const char* name)
{
    const QString n = QString::fromLatin1(name);
    for (const Entry& e : entries())
        if (e.info.store == store && e.info.name == n)
            return e;
    rt::Raise(rt::errInvalidCall, QStringLiteral("no option ") + n);
}

// The control of an entry (the element of its array when it has an index).
forms::Control* controlOf(dlgSysSet& dlg, const Entry& e, int index = -1)
{
    return dlg.Controls().Item(e.info.control, index >= 0 ? index : e.index);
}

// Puts the option variable of the entry into its control; what the control
// cannot show raises.
void show(dlgSysSet& dlg, const Entry& e)
{
    const QString value = e.current();
    switch (e.conv) {
    case Conv::Check:
        static_cast<forms::CheckBox*>(controlOf(dlg, e))->SetValue(rt::CInt(value));
        break;
    case Conv::OptionGroup:
        static_cast<forms::OptionButton*>(dlg.Controls().Item(e.info.control, rt::CInt(value)))->SetValue(true);
        break;
    case Conv::ListIndex:
        static_cast<forms::ComboBox*>(controlOf(dlg, e))->SetListIndex(rt::CInt(value));
        break;
    default:
        controlOf(dlg, e)->SetText(value);
        break;
    }
}

void show(dlgSysSet& dlg, OptionStore store, const char* name) { show(dlg, entry(store, name)); }

// The text a control gives its store; false when nothing is to be written
// (an option group without a chosen button).
bool valueOf(dlgSysSet& dlg, const Entry& e, QString* out)
{
    switch (e.conv) {
    case Conv::Check:
        *out = QString::number(static_cast<forms::CheckBox*>(controlOf(dlg, e))->Value());
        return true;
    case Conv::OptionGroup:
        for (forms::Control* c : dlg.Controls().Array(e.info.control))
            if (static_cast<forms::OptionButton*>(c)->Value()) {
                *out = QString::number(c->Index());
                return true;
            }
        return false;
    case Conv::ListIndex:
        *out = QString::number(static_cast<forms::ComboBox*>(controlOf(dlg, e))->ListIndex());
        return true;
    case Conv::Text:
        *out = controlOf(dlg, e)->Text();
        return true;
    case Conv::Trimmed:
        *out = controlOf(dlg, e)->Text().trimmed();
        return true;
    case Conv::Number:
        *out = QString::number(LeadingNumber(controlOf(dlg, e)->Text()));
        return true;
    case Conv::Encoded:
        *out = EncodePwd(controlOf(dlg, e)->Text().trimmed());
        return true;
    }
    return false;
}

// Writes one settings-store option from its control.
void saveSetting(dlgSysSet& dlg, const char* name)
{
    const Entry& e = entry(OptionStore::Settings, name);
    QString v;
    if (valueOf(dlg, e, &v))
        SaveRegSetting(StoredName(e.info), v);
}

// Writes one Pub_ParmSet option from its control; raises when the row cannot be stored.
void saveParm(dlgSysSet& dlg, const Entry& e)
{
    QString v;
    if (!valueOf(dlg, e, &v))
        return;
    if (!StoreParmValue(e.info.name, v)) {
        db::Connection* c = gDbAdo();
        rt::Raise(rt::errDatabase, QStringLiteral("系统参数") + e.info.name + QStringLiteral("未能保存") +
                                       (c && !c->LastError().isEmpty() ? QStringLiteral("：") + c->LastError() : QString()));
    }
}

bool printingProduct() { return SoftParm().SoftID == 21 || SoftParm().SoftID == 22; }

// The folder rows of the files page: caption and value name.
struct FolderRow {
    const char* caption;
    const char* name;
};
const FolderRow kFolders[] = {
    {"帐套目录", "DftPathWork"},   {"照片文件", "DftPathPhoto"},  {"价格文件", "DftPathMtl"}, {"报表文件", "DftPathRpt"},
    {"备份文件", "DftPathBackup"}, {"日志文件", "DftPathLog"},    {"输出文件", "DftPathOutput"},
};

void fillFolders(dlgSysSet& dlg)
{
    grid::GridModel& g = *dlg.grdFilePath;
    g.SetRows(g.FixedRows());
    const int cName = g.ColIndex(QStringLiteral("Name")), cPath = g.ColIndex(QStringLiteral("FilePath"));
    for (const FolderRow& f : kFolders) {
        const int r = g.AddItem();
        g.SetTextMatrix(r, cName, QString::fromUtf8(f.caption));
        g.SetTextMatrix(r, cPath, entry(OptionStore::Settings, f.name).current());
        g.SetRowData(r, QString::fromLatin1(f.name));
    }
}

void fillGroupPrinters(dlgSysSet& dlg)
{
    grid::GridModel& g = *dlg.grdPrint;
    g.SetRows(g.FixedRows());
    g.SetColComboList(g.ColIndex(QStringLiteral("DftPrint")), gPrint().GetCmbListString());
    db::Connection* c = gDbAdo();
    if (!c || !c->TableExists(QStringLiteral("Pub_CJGroup")))
        return; // a set without goods groups: no rows
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Pub_CJGroup Order By OrderNo"));
    if (!rs)
        rt::Raise(rt::errDatabase, c->LastError());
    if (rs->FieldIndex(QStringLiteral("DftPrint")) < 0) {
        // The printer of a group came with kitchen printing: older group tables get the column now.
        rs->Close();
        if (!c->Execute(QStringLiteral("Alter Table Pub_CJGroup Add DftPrint Varchar(100)")))
            rt::Raise(rt::errDatabase, c->LastError());
        rs = c->OpenRecordset(QStringLiteral("Select * From Pub_CJGroup Order By OrderNo"));
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
    }
    const QString dft = gPrint().GetDftPrintName();
    for (; !rs->Eof(); rs->MoveNext()) {
        const int r = g.AddItem();
        for (const char* key : {"ID", "Code", "Name"})
            g.SetTextMatrix(r, g.ColIndex(QString::fromLatin1(key)), rs->Text(QString::fromLatin1(key)));
        const QString printer = rs->Text(QStringLiteral("DftPrint"));
        g.SetTextMatrix(r, g.ColIndex(QStringLiteral("DftPrint")), printer.isEmpty() ? dft : printer);
    }
}

void saveGroupPrinters(dlgSysSet& dlg)
{
    grid::GridModel& g = *dlg.grdPrint;
    db::Connection* c = gDbAdo();
    if (!c)
        rt::Raise(rt::errObjectNotSet);
    const int cID = g.ColIndex(QStringLiteral("ID")), cPrint = g.ColIndex(QStringLiteral("DftPrint"));
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (!c->Execute(QStringLiteral("Update Pub_CJGroup Set DftPrint=? Where ID=?"),
                        QVariantList{g.TextMatrix(r, cPrint), rt::CLng(g.TextMatrix(r, cID))}))
            rt::Raise(rt::errDatabase, c->LastError());
}

} // namespace

const QList<OptionEntry>& OptionVocabulary()
{
    static const QList<OptionEntry> list = [] {
        QList<OptionEntry> out;
        for (const Entry& e : entries())
            out << e.info;
        return out;
    }();
    return list;
}

QString StoredName(const OptionEntry& e)
{
    return e.perProduct ? e.name + QString::number(SoftParm().SoftID) : e.name;
}

long LeadingNumber(const QString& text)
{
    return long(rt::Val(text));
}

Result InitSetting(dlgSysSet& dlg)
{
    using S = OptionStore;
    try {
        show(dlg, S::Settings, "ShowRemind");
        show(dlg, S::Settings, "ShowRemindMinutesFlag");
        show(dlg, S::Settings, "RemindMinutes");

        // The option tree, then the stored page.
        tree::TreeModel& t = *dlg.treeNavigate;
        t.Nodes().Clear();
        const struct { const char* key; const char* text; const char* parent; int tag; } nodes[] = {
            {"0K", "常规选项", "", -1}, {"01K", "进销存设置", "0K", 0}, {"02K", "文件设置", "0K", 2},
            {"03K", "颜色设置", "0K", 3}, {"04K", "操作设置", "0K", 4},  {"1K", "高级选项", "", -1},
            {"07K", "版本设置", "1K", 7}, {"08K", "打印设置", "1K", 8},
        };
        for (const auto& n : nodes) {
            if (QByteArray(n.key) == "08K" && !printingProduct())
                continue;
            tree::Node node = *n.parent ? t.Nodes().Add(QString::fromLatin1(n.parent), tree::tvwChild,
                                                        QString::fromLatin1(n.key), QString::fromUtf8(n.text))
                                        : t.Nodes().Add(tree::Node(), tree::tvwLast, QString::fromLatin1(n.key),
                                                        QString::fromUtf8(n.text));
            node.SetTag(n.tag);
        }
        t.Nodes().Item(QStringLiteral("0K")).SetExpanded(true);
        t.Nodes().Item(QStringLiteral("1K")).SetExpanded(true);
        dlg.mstrSysKey = rt::CStr(GetRegSetting(QStringLiteral("SysKey"), QStringLiteral("01K")));
        if (tree::Node open = t.Nodes().Find(dlg.mstrSysKey)) {
            t.SetSelectedItem(open);
            dlg.ShowPageOfNode(open);
        }

        fillFolders(dlg);

        show(dlg, S::DBSet, "DBType");
        for (const char* k : {"DBSource", "DBUser", "DBPwd", "DBProj"})
            show(dlg, S::DBSet, k);
        dlg.optVersion_Click();

        show(dlg, S::Settings, "ShowSysIcon");
        show(dlg, S::Settings, "KeyEnter");
        show(dlg, S::Settings, "KeyDownAppend");

        LoadCmbList(dlg.cmbCK, QStringLiteral("CKSet"), true, 0);
        LoadCmbList(dlg.cmbDept, QStringLiteral("DepartMent"), true, 0);
        LoadCmbList(dlg.cmbDftPriceType, QStringLiteral("DftPriceType"), true, 0);
        show(dlg, S::Settings, "DftPriceType");
        show(dlg, S::Settings, "DftCK");
        show(dlg, S::Settings, "CurDept");
        show(dlg, S::Settings, "AutoCKTip");
        dlg.chkAutoCKTip[1]->SetValue(dlg.chkAutoCKTip[0]->Value());

        show(dlg, S::ParmSet, "AmountLen");
        show(dlg, S::ParmSet, "MoneyLen");
        show(dlg, S::ParmSet, "Cess");

        for (const char* code : {"AllowSameMakeOrder", "OnlySeeMe", "YYCheck", "DelState", "PrintOne", "PrintFlagAuth",
                                 "UseSysUGruopDept", "UseDftDept", "OnlySeeDept", "OnlyOperMe", "PrintExec", "NeedAudit",
                                 "AuditSame", "AllowFKCJZ", "THAutoCalcDD", "AutoBuildLLD", "AllowZeroKC",
                                 "GoodsPriceCalcType"})
            show(dlg, S::ParmSet, code);
        show(dlg, S::Settings, "AutoLog");

        show(dlg, S::ParmSet, "ImgSaveMode");
        for (const char* code : {"ServerFTP", "ServerHTTP", "FtpUser", "FtpPwd"})
            show(dlg, S::ParmSet, code);
        for (const char* path : {"材料类别", "姓名/材料类别", "姓名_出生日期"})
            dlg.cmbImgPath->AddItem(QString::fromUtf8(path));
        show(dlg, S::ParmSet, "ImgPath");
        for (const char* code : {"ServerSharePath", "UseServerShare", "FileSaveToDB"})
            show(dlg, S::ParmSet, code);

        for (const char* code : {"SoftVerDB", "SoftVerPath", "SoftVerUser", "SoftVerPwd", "ZDDays", "WHDays",
                                 "UseZRDaysLY", "UseZRDaysWH"})
            show(dlg, S::ParmSet, code);

        if (printingProduct()) {
            show(dlg, S::Settings, "PrintByType");
            for (int i = 0; i < 2; ++i) {
                dlg.cmbPrint[i]->Clear();
                LoadCmbPrint(gPrint(), dlg.cmbPrint[i]);
            }
            show(dlg, S::Settings, "PrinterDftNamePre");
            show(dlg, S::Settings, "PrinterDftNameAfter");
            show(dlg, S::Settings, "PrintAfter");
            dlg.chkPrintAfter_Click();
            fillGroupPrinters(dlg);
        }
        SetFormLanguage(dlg.treeNavigate, dlg.Name() + QStringLiteral("treeNavigate"), QStringLiteral("系统选项-操作导航"));
        return Result::Ok();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        const QString why = rt::Err().Description;
        WriteErrorLog(&dlg, QStringLiteral("InitSetting"), QStringLiteral("ndParent"));
        return Result::Fail(why);
    }
}

Result SaveParmSetting(dlgSysSet& dlg)
{
    try {
        for (const Entry& e : entries())
            if (e.info.store == OptionStore::ParmSet && e.info.name != u"MoneyLen" && e.info.name != u"AmountLen")
                saveParm(dlg, e);
        return Result::Ok();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        const QString why = rt::Err().Description;
        WriteErrorLog(&dlg, QStringLiteral("SaveSysSetting"), QStringLiteral("ndParent"));
        return Result::Fail(why);
    }
}

Result SaveSysSetting(dlgSysSet& dlg)
{
    try {
        for (const char* name : {"ShowRemind", "ShowRemindMinutesFlag", "RemindMinutes", "ShowSysIcon"})
            saveSetting(dlg, name);
        if (dlg.optVersion[0]->Value())
            gIniSys().WriteString(QStringLiteral("DBSet"), QStringLiteral("DBType"), QStringLiteral("0"));
        if (dlg.optVersion[1]->Value())
            gIniSys().WriteString(QStringLiteral("DBSet"), QStringLiteral("DBType"), QStringLiteral("1"));
        saveSetting(dlg, "KeyEnter");
        saveSetting(dlg, "KeyDownAppend");
        SaveRegSetting(QStringLiteral("SysKey"), dlg.mstrSysKey);
        if (Result r = dlg.pageColor->SavePage(); !r)
            rt::Raise(rt::errDatabase, r.reason);
        saveParm(dlg, entry(OptionStore::ParmSet, "MoneyLen"));
        saveParm(dlg, entry(OptionStore::ParmSet, "AmountLen"));
        for (const char* name : {"DftCK", "CurDept", "AutoCKTip", "DftPriceType"})
            saveSetting(dlg, name);
        if (printingProduct())
            for (const char* name : {"PrintAfter", "PrintByType", "PrinterDftNamePre", "PrinterDftNameAfter"})
                saveSetting(dlg, name);
        if (SoftParm().SoftID == 22)
            saveGroupPrinters(dlg);
        saveSetting(dlg, "AutoLog");
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        const QString why = rt::Err().Description;
        WriteErrorLog(&dlg, QStringLiteral("SaveSysSetting"), QStringLiteral("ndParent"));
        return Result::Fail(why);
    }
    if (Result r = SaveParmSetting(dlg); !r)
        return r;
    LoadSysSetting();
    LoadParmSet();
    QCoreApplication::processEvents();
    return Result::Ok();
}

void SaveDBSetting(dlgSysSet& dlg)
{
    for (const char* key : {"DBSource", "DBUser", "DBPwd", "DBProj"}) {
        rt::PassOver([&] {
            const Entry& e = entry(OptionStore::DBSet, key);
            QString v;
            if (valueOf(dlg, e, &v))
                gIniSys().WriteString(QStringLiteral("DBSet"), e.info.name, v);
        });
    }
    // The kind in force stays the one of the set that is open: a kind chosen
    // here (written by SaveSysSetting) takes effect at the next start, also
    // when the dialog is applied more than once. In single-user mode the
    // source in force is the open set's file, which a reconnection takes: the
    // server typed here waits for the next start as well.
    const DBSettingValues before = DBSetting();
    db::Connection* set = gDbAdo();
    const bool fileSetOpen = before.DBType == db::KindFile && set && set->IsOpen() && set->Kind() == db::KindFile &&
                             set->Source() == before.DBSource;
    rt::PassOver([] { ReadDBSetting(); });
    DBSetting().DBType = before.DBType;
    if (fileSetOpen)
        DBSetting().DBSource = before.DBSource;
    rt::Err().Clear();
}

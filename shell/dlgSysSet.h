#pragma once
// The options dialog "系统选项": a tree of option pages on the left, one
// page at a time on the right, and 确定, 取消 and 应用 for the whole dialog.
//
// The controls show the option values in force (SysSetting(), ParmSet(),
// DBSetting(), SysInfo.ini) when the dialog loads; 应用 writes them to their
// stores in one fixed order (shell/SysSetValues.h) and reloads the values.
// Only an operator with the browse right of objects 1249 and 1073 gets the
// dialog; anyone else is told so and the dialog unloads before it shows.
//
// When the load could not fill every page, or the open set's parameters
// could not be read when it was opened, 应用 and 确定 refuse with a message:
// writing the unfilled controls back would replace the stored options with
// blanks.
//
// The dialog deletes itself once unloaded: callers make it with new, or find
// the open one by its name "dlgSysSet".
#include "platform/forms/Form.h"
#include <QList>
#include <memory>

class ColorSetPage;
class OptionPage;
namespace tree { class TreeModel; class Node; }
namespace grid { class GridModel; }

class dlgSysSet : public forms::Form {
    Q_OBJECT
public:
    explicit dlgSysSet(QWidget* parent = nullptr);
    ~dlgSysSet() override;

    // The page to open on, by its tree key ("01K"). An empty key takes the
    // stored "SysKey"; any other key is stored as "SysKey" at once.
    void Init(const QString& strKey);
    // Sets the page key without storing it; the first argument is not read.
    void SetParm(const QVariant& unused, const QString& strKey);

    // The page shown now: its position in the page control (the first page
    // until a node is chosen).
    int CurrentPage() const { return m_currentPage; }
    // The page control's position of a page key ("07K" -> 6), -1 for a key
    // that names no position.
    static int PageOfKey(const QString& key);
    // Shows the page of a tree node as its click would.
    void ShowPageOfNode(const tree::Node& node);
    // False when the last load of the values failed part way (Apply refuses).
    bool ValuesLoaded() const { return m_loadOk; }

    void Form_Load();
    void Form_Unload(int& cancel);
    void treeNavigate_NodeClick(const tree::Node& node);
    void cmdOK_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdTest_Click();
    void optVersion_Click();
    void chkAutoCKTip_Click(int index);
    void chkPrintAfter_Click();
    void txtDecimalLen_KeyPress(int& keyAscii);
    void grdFilePath_BeforeEdit(int row, int col, bool& cancel);
    void grdFilePath_CellButtonClick(int row, int col);

    QString mstrSysKey;

    // The option tree and the pages (one frame per position of the page control).
    tree::TreeModel* treeNavigate = nullptr;
    QList<forms::Frame*> fraPage;
    forms::Label* lblCaption = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;
    forms::CommandButton* cmdApply = nullptr;

    // "01K" bills and stock
    forms::CheckBox *chkNeedAudit = nullptr, *chkAuditSame = nullptr, *chkAllowSameMakeOrder = nullptr,
                    *chkOnlySeeMe = nullptr, *chkYYCheck = nullptr, *chkDelState = nullptr, *chkPrintOne = nullptr,
                    *chkPrintExec = nullptr, *chkTHAutoCalcDD = nullptr, *chkAutoBuildLLD = nullptr,
                    *chkAllowZeroKC = nullptr, *chkAllowFKCJZ = nullptr;
    QList<forms::CheckBox*> chkAutoCKTip;           // 0 on "01K", 1 on "04K"
    QList<forms::OptionButton*> optGoodsPriceCalcType; // 0 .. 2
    forms::TextBox *txtAmountDecimalLen = nullptr, *txtMoneyDecimalLen = nullptr, *txtCess = nullptr;
    forms::ComboBox* cmbBarCodeMode = nullptr;
    // "02K" files
    grid::GridModel* grdFilePath = nullptr;
    forms::TextBox* txtServerSharePath = nullptr;
    forms::CheckBox *chkUseServerShare = nullptr, *chkFileSaveDB = nullptr;
    forms::Frame* fraFileService = nullptr; // always hidden
    QList<forms::OptionButton*> optImgSaveMode; // 0, 1
    forms::TextBox *txtServerFTP = nullptr, *txtServerHttp = nullptr, *txtFtpUser = nullptr, *txtFtpPwd = nullptr;
    forms::ComboBox* cmbImgPath = nullptr;
    // "03K" colours
    ColorSetPage* pageColor = nullptr;
    forms::ComboBox* cmbFontSize = nullptr;
    // "04K" operation
    forms::CheckBox *chkShowRemind = nullptr, *chkRemindMinutes = nullptr, *chkAllowAppend = nullptr,
                    *chkAutoLog = nullptr, *chkShowSysIcon = nullptr;
    forms::TextBox* txtRemindMinutes = nullptr;
    QList<forms::OptionButton*> optEnter; // 0 .. 3
    forms::ComboBox *cmbCK = nullptr, *cmbDept = nullptr, *cmbDftPriceType = nullptr;
    forms::TextBox *txtZDDays = nullptr, *txtWHDays = nullptr;
    forms::CheckBox *chkUseZRDaysLY = nullptr, *chkUseZRDaysWH = nullptr;
    // the page no node opens
    forms::CheckBox *chkPrintFlagAuth = nullptr, *chkUseSysGDept = nullptr, *chkUseDftDept = nullptr,
                    *chkOnlySeeDept = nullptr, *chkOnlyOperMe = nullptr;
    // "07K" database kind
    QList<forms::OptionButton*> optVersion; // 0 single-user, 1 network
    forms::Frame* fraConnect = nullptr;
    forms::TextBox *txtServer = nullptr, *txtUserName = nullptr, *txtPwd = nullptr, *txtDBName = nullptr;
    forms::CommandButton* cmdTest = nullptr;
    forms::TextBox *txtSoftVerDB = nullptr, *txtSoftVerPath = nullptr, *txtSoftVerUser = nullptr,
                   *txtSoftVerPwd = nullptr;
    // "08K" printing (products 21 and 22)
    QList<forms::ComboBox*> cmbPrint; // 0 front desk, 1 unified kitchen printer
    forms::CheckBox *chkPrintAfter = nullptr, *chkPrintByType = nullptr;
    forms::Frame* fraPrintByType = nullptr;
    grid::GridModel* grdPrint = nullptr;

    // The pages modules add (core/ui/OptionPages.h), each in a frame of its
    // own, listed under 高级选项 with the keys "101K", "102K", ...
    struct ModulePage {
        QString key;
        std::shared_ptr<OptionPage> page;
        forms::Frame* frame = nullptr;
    };
    QList<ModulePage> modulePages;

private:
    void buildPages();
    void buildModulePages();
    void listModulePages();
    int m_currentPage = 0;
    bool m_loadOk = false;
    bool m_applyOk = false;
    QString m_loadedSet; // the account set the values were loaded from
};

#pragma once
// The backup and restore dialog of the open account set. A file set is
// backed up and restored by copying its file (a restore goes through a
// temporary file beside the live one and then replaces it); a server set by
// the server's backup and restore.
#include "platform/forms/Form.h"

namespace db { class Connection; }

class dlgBackRestore : public forms::Form {
    Q_OBJECT
public:
    explicit dlgBackRestore(QWidget* parent = nullptr);

    // The account-set connection (not owned) and 0 backup / 1 restore.
    void Init(db::Connection* dbAdo, int lOperType);

    bool mblnSuccess = false;

    forms::Frame* fraDbType = nullptr;
    forms::OptionButton* optDbType0 = nullptr; // "&1.单机数据库"
    forms::OptionButton* optDbType1 = nullptr; // "&2.数据库服务器"
    forms::ComboBox* cmbDB = nullptr;
    forms::TextBox* txtFileName = nullptr;
    forms::Label* lblFolder = nullptr;
    forms::ComboBox* cmbFilePath = nullptr;
    forms::CommandButton* cmbBrowFilePath = nullptr;
    forms::CommandButton* cmbBrow = nullptr;
    forms::CommandButton* cmdBrowFolder = nullptr;
    forms::CommandButton* cmdBackup = nullptr;
    forms::CommandButton* cmdRestore = nullptr;
    forms::CommandButton* cmdClose = nullptr;
    forms::Label* lblMsg = nullptr;

    int OperType() const { return m_operType; }
    // Fills the database list (only once the dialog is loaded).
    void LoadDBList();
    // The proposed backup file name for a database entry at a moment.
    static QString ProposedBackupName(const QString& dbEntry, int dbKind, const QDateTime& at);

    void cmdBackup_Click();
    void cmdRestore_Click();

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void cmbDB_Click();
    void cmbBrow_Click();
    void cmbBrowFilePath_Click();
    void cmdBrowFolder_Click();
    void cmdClose_Click();

    db::Connection* m_db = nullptr;
    int m_operType = 0;
};

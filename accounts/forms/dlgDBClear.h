#pragma once
// The data clean-up dialog: empties chosen groups of tables of the open
// account set. The groups come from SoftParm.TableList of the product row:
// entries "caption:table|table|..." separated by ";".
#include "platform/forms/Form.h"
#include <QList>
#include <QString>
#include <map>
#include <memory>

namespace db { class Connection; }
class clsCalcParm;

// The entries of a TableList text, keyed "0K", "1K" ... in list order.
// Name = the text before the first ":", Func = the text after it (an entry
// without ":" has an empty Name and the whole entry as Func).
struct TableGroup {
    QString Key;
    QString Name;
    QString Func;
};
QList<TableGroup> ParseTableList(const QString& tableList);

class dlgDBClear : public forms::Form {
    Q_OBJECT
public:
    explicit dlgDBClear(QWidget* parent = nullptr);

    // The account-set connection (not owned); the dictionary, when given, is
    // filled with the entries built when the dialog loads.
    void Init(db::Connection* db, std::map<QString, std::shared_ptr<clsCalcParm>>* dicTable = nullptr);
    // Empties every non-empty name of the "|"-separated text, in order.
    // Returns the names that could not be emptied.
    QStringList DeleteArrTable(const QString& tables);

    const QList<TableGroup>& Groups() const { return m_groups; }

    forms::Control* lstTable = nullptr; // the list with check marks (hosted list view)
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

    // The marks of the list, by position.
    int ListCount() const;
    bool Selected(int index) const;
    void SetSelected(int index, bool marked);

    void cmdOK_Click();

private:
    void Form_Load();
    void Form_Unload(int& cancel);

    db::Connection* m_db = nullptr;
    std::map<QString, std::shared_ptr<clsCalcParm>>* m_dic = nullptr;
    QList<TableGroup> m_groups;
    class QListWidget* m_list = nullptr;
};

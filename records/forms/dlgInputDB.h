#pragma once
// A small modal dialog for a code and a name (groups, new account sets,
// imports and the project database of the server). OK needs a name: an empty
// one, or one of blanks only, is refused with "名称不能为空!" and the dialog
// stays open with what was typed. The opener reads the trimmed texts from
// mstrCode and mstrName when Modal is 1; Cancel and a close through the frame
// leave Modal 2 and the texts given to Init.
#include "platform/forms/Form.h"
#include <QString>
#include <functional>

class dlgInputDB : public forms::Form {
    Q_OBJECT
public:
    explicit dlgInputDB(QWidget* parent = nullptr);

    // Sets the caption and the starting texts of the two boxes (and of
    // mstrCode and mstrName); Modal becomes 2.
    void Init(const QString& caption, const QString& code, const QString& name);

    // The opener's test of the entries (trimmed code and name), run by OK
    // after the name test. False keeps the dialog open with what was typed
    // and the code selected for correction; the test has told the operator why.
    using EntryCheck = std::function<bool(const QString& code, const QString& name)>;
    void SetCheck(EntryCheck check) { m_check = std::move(check); }

    // Public fields read by the opener after the dialog closed.
    int Modal = 2;       // 1 OK, 2 cancelled or closed
    QString mstrCode;
    QString mstrName;

    forms::Label* lblCode = nullptr;
    forms::Label* lblName = nullptr;
    forms::TextBox* txtCode = nullptr;
    forms::TextBox* txtName = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void cmdOK_Click();
    void cmdCancel_Click();

    EntryCheck m_check;
};

// Shows dlgInputDB modally over the main window. On OK code and name take the
// entered texts and the result is true. check, when given, must accept the
// entries before the dialog closes.
bool ShowInputDB(const QString& caption, QString& code, QString& name, const dlgInputDB::EntryCheck& check = {});

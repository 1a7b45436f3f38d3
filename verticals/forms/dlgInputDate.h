#pragma once
// The year-and-month picker ("时间选择"), one shared instance shown again
// for each use. Init before each showing sets Modal to 2; 确定 (Enter) sets it
// to 1 with mlngYear and mlngMonth the leading numbers of the year and month
// texts as plain decimals ("2017年" gives 2017, a year of blanks 0); an empty
// year or month keeps the dialog open with a warning. 取消 (Esc) sets Modal to
// 2; the close box leaves it. Every showing starts at the current month; the
// caption given by SetCaption, when not empty, replaces the design caption.
#include "platform/forms/Form.h"
#include <QString>

class dlgInputDate : public forms::Form {
    Q_OBJECT
public:
    static dlgInputDate* instance();
    explicit dlgInputDate(QWidget* parent = nullptr);

    void Init() { Modal = 2; }
    // Kept for the next load (hides Form::SetCaption on purpose).
    void SetCaption(const QString& caption) { m_caption = caption; }

    int Modal = 2;
    QString mlngMonth;
    QString mlngYear;

    forms::Frame* Frame1 = nullptr;
    forms::Label* lblYear = nullptr;
    forms::TextBox* txtYear = nullptr;
    forms::UpDown* UpDownYear = nullptr;
    forms::Label* lblMonth = nullptr;
    forms::ComboBox* cmbPeriod = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void cmdOK_Click();
    void cmdCancel_Click();

    QString m_caption;
};

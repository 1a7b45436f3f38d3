#pragma once
// The workspace window "导航窗口": the home page of an open account set,
// shown in the main window's client area. Its business-area tabs show the
// icons of each area's functions and the list of its reports; a click on an
// icon sends the command identifier through WinCmdMsg to the command router.
#include "platform/forms/Form.h"

class frmDocument : public forms::Form {
    Q_OBJECT
public:
    explicit frmDocument(QWidget* parent = nullptr);
    ~frmDocument() override;

    // The page to open on and the single-page switch (1: no tab column, the
    // lists come from the built-in catalogue).
    void Init(int lngPage, int lngHideNav);
    // Hands a command identifier on to the command router unchanged.
    void WinCmdMsg(int iMsgID, const QString& wParam = {}, const QString& lParam = {});

    int mcurPage = 0;
    bool mbCanDrag = false;
    int mlngHideNav = 0;
};

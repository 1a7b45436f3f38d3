#pragma once
// Small helpers of the bill form window tests: the program the windows need,
// a line-grid column by key and typing into a header field.
#include "bills/forms/dlgOrder.h"
#include "controls/ControlItems.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridSetup.h"
#include "platform/forms/Control.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Shell.h"
#include "../../TestSupport.h"

#include <QTest>

#include <memory>

namespace formtest {

// What a window test opens once for all its cases: a recording main window,
// a program folder with the shipped data, the system database, the grid
// layouts and the goods-line services. Open in initTestCase, Close in
// cleanupTestCase.
class WindowProgram {
public:
    void Open()
    {
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
        InstallGoodsLineServices();
    }
    void Close()
    {
        CurrentSession().Reset();
        CloseSysDbs();
        m_prog.reset();
        m_shell.reset();
    }
    const testsupport::ProgramFolder& Folder() const { return *m_prog; }

private:
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;
};

inline int col(dlgOrder& f, const char* key) { return f.grdPage->ColIndex(QString::fromLatin1(key)); }

// Types text into the header field (fails the test when the layout lacks it).
inline void header(dlgOrder& f, const char* field, const QString& text)
{
    forms::Control* c = f.Context().mCtrlItems ? f.Context().mCtrlItems->GetItemCtrl(QString::fromLatin1(field)) : nullptr;
    QVERIFY2(c, field);
    c->SetText(text);
}

// The text of the header field ("<no field>" when the layout lacks it).
inline QString headerText(dlgOrder& f, const char* field)
{
    forms::Control* c = f.Context().mCtrlItems ? f.Context().mCtrlItems->GetItemCtrl(QString::fromLatin1(field)) : nullptr;
    return c ? c->Text() : QStringLiteral("<no field>");
}

} // namespace formtest

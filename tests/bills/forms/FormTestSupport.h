#pragma once
// Small helpers of the bill form window tests: a line-grid column by key and
// typing into a header field.
#include "bills/forms/dlgOrder.h"
#include "controls/ControlItems.h"
#include "platform/forms/Control.h"
#include "platform/grid/GridModel.h"

#include <QTest>

namespace formtest {

inline int col(dlgOrder& f, const char* key) { return f.grdPage->ColIndex(QString::fromLatin1(key)); }

// Types text into the header field (fails the test when the layout lacks it).
inline void header(dlgOrder& f, const char* field, const QString& text)
{
    forms::Control* c = f.Context().mCtrlItems ? f.Context().mCtrlItems->GetItemCtrl(QString::fromLatin1(field)) : nullptr;
    QVERIFY2(c, field);
    c->SetText(text);
}

} // namespace formtest

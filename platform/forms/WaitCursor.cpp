#include "platform/forms/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace forms {

namespace {
int g_depth = 0;
bool HaveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }
} // namespace

WaitCursor::WaitCursor()
{
    ++g_depth;
    if (HaveGui())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor()
{
    Restore();
}

void WaitCursor::Restore()
{
    if (!m_active)
        return;
    m_active = false;
    --g_depth;
    if (HaveGui())
        QGuiApplication::restoreOverrideCursor();
}

int WaitCursor::Depth()
{
    return g_depth;
}

} // namespace forms

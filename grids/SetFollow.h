#pragma once
// Caches of the grid services that belong to the open account set: they are
// emptied whenever a set opens or closes, since another set (or none) may
// hold other rows.
#include "core/Session.h"
#include <QList>
#include <QObject>

// Has clear called on every opening and closing of a set from now on; asking
// again for the same function changes nothing.
inline void ClearWithEachSet(void (*clear)())
{
    static QList<void (*)()> hooked;
    if (hooked.contains(clear))
        return;
    hooked << clear;
    Session& s = CurrentSession();
    QObject::connect(&s, &Session::SetOpened, &s, clear);
    QObject::connect(&s, &Session::SetClosed, &s, clear);
}

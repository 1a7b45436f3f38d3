#pragma once
// Drop effects as the drag events of the trees, lists and grids pass them,
// and their Qt drop actions.
#include <QDropEvent>
#include <Qt>

namespace ui {

enum DropEffect : int { vbDropEffectNone = 0, vbDropEffectCopy = 1, vbDropEffectMove = 2 };

inline int EffectsFromActions(Qt::DropActions actions)
{
    int effect = vbDropEffectNone;
    if (actions & Qt::CopyAction)
        effect |= vbDropEffectCopy;
    if (actions & Qt::MoveAction)
        effect |= vbDropEffectMove;
    return effect;
}

inline Qt::DropActions ActionsFromEffects(int effect)
{
    Qt::DropActions actions;
    if (effect & vbDropEffectCopy)
        actions |= Qt::CopyAction;
    if (effect & vbDropEffectMove)
        actions |= Qt::MoveAction;
    return actions;
}

// Accepts a drag event with the action the handlers' effect names (move
// before copy), or refuses it for no effect.
inline void ApplyEffect(QDropEvent* event, int effect)
{
    if (effect & vbDropEffectMove) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else if (effect & vbDropEffectCopy) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

} // namespace ui

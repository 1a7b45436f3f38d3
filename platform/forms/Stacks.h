#pragma once
// Window panes made of widgets stacked top to bottom without margins or
// spacing: one of them (stretchIndex, -1 none) takes the height left over.
#include <QVBoxLayout>
#include <QWidget>
#include <initializer_list>

namespace forms {

inline QWidget* StackedColumn(std::initializer_list<QWidget*> widgets, int stretchIndex)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    int i = 0;
    for (QWidget* c : widgets)
        l->addWidget(c, i++ == stretchIndex ? 1 : 0);
    return w;
}

} // namespace forms

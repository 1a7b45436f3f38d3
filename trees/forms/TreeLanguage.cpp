/*
 * Lets the core's caption walk read and replace the captions of four kinds of control and set font
 * sizes. Each adapter first resolves an object to the model it handles, or to null when the object
 * is of another type. Items then lists that model's captions, each with a function that writes a
 * new text back, and SetFontSize takes the same model. Both cast the model without a check, so
 * they may only be given what the same adapter's Model returned.
 */
#include "trees/forms/TreeLanguage.h"
#include "core/ui/CtrlFont.h"
#include "core/ui/Language.h"
#include "platform/listview/ListView.h"
#include "platform/listview/ListViewModel.h"
#include "platform/panes/ShortcutBar.h"
#include "platform/panes/TabControl.h"
#include "platform/runtime/Convert.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "trees/GroupTree.h"
#include "platform/runtime/Error.h"
#include <QPointer>

namespace {

class TreeFamily : public CaptionFamily {
public:
    CaptionKind Kind() const override { return CaptionKind::Tree; }
    // A view and its model are both accepted and lead to the same TreeModel, so a caller may hand
    // in either one.
    QObject* Model(QObject* obj) const override
    {
        if (auto* m = qobject_cast<tree::TreeModel*>(obj))
            return m;
        if (auto* v = qobject_cast<tree::TreeView*>(obj))
            return v->Model();
        return nullptr;
    }
    QList<CaptionItem> Items(QObject* model, int, const QString&) const override
    {
        auto* t = static_cast<tree::TreeModel*>(model);
        QList<CaptionItem> items;
        // Node positions run from 1 to Count, unlike the tabs further down, which start at 0.
        for (int i = 1; i <= t->Nodes().Count(); ++i) {
            rt::PassOver([&] {
                tree::Node n = t->Nodes().Item(i);
                const QString code = n.Key();
                // The node key serves as both the first and the third value. The function holds
                // its own copy of n, because the local one is gone when the caption is written.
                items.append({code, n.Text(), code, [n](const QString& s) { n.SetText(s); }, true});
            });
        }
        return items;
    }
    void SetFontSize(QObject* model, int size) const override
    {
        static_cast<tree::TreeModel*>(model)->SetFontSize(size);
    }
};

class ListFamily : public CaptionFamily {
public:
    CaptionKind Kind() const override { return CaptionKind::ListView; }
    QObject* Model(QObject* obj) const override
    {
        if (auto* m = qobject_cast<listview::ListViewModel*>(obj))
            return m;
        if (auto* v = qobject_cast<listview::ListView*>(obj))
            return v->Model();
        return nullptr;
    }
    QList<CaptionItem> Items(QObject* model, int, const QString&) const override
    {
        auto* l = static_cast<listview::ListViewModel*>(model);
        QList<CaptionItem> items;
        for (int i = 1; i <= l->ListItems().Count(); ++i) {
            rt::PassOver([&] {
                listview::ListItem it = l->ListItems().Item(i);
                const QString code = it.Key();
                const QString text = it.Text();
                // The third value joins key and text, so an item with key A1 and text Paper gives
                // A1|Paper.
                items.append({code, text, code + QLatin1Char('|') + text,
                              [it](const QString& s) { it.SetText(s); }, true});
            });
        }
        return items;
    }
    void SetFontSize(QObject* model, int size) const override
    {
        static_cast<listview::ListViewModel*>(model)->SetFontSize(size);
    }
};

class TabFamily : public CaptionFamily {
public:
    CaptionKind Kind() const override { return CaptionKind::Tab; }
    QObject* Model(QObject* obj) const override
    {
        if (auto* m = qobject_cast<panes::TabModel*>(obj))
            return m;
        if (auto* v = qobject_cast<panes::TabControl*>(obj))
            return v->model();
        return nullptr;
    }
    QList<CaptionItem> Items(QObject* model, int, const QString&) const override
    {
        auto* tabs = static_cast<panes::TabModel*>(model);
        QList<CaptionItem> items;
        for (int i = 0; i < tabs->Count(); ++i) {
            rt::PassOver([&] {
                // Tabs the form numbers (data above 0) are coded by that number, others by position.
                const double data = rt::Val(tabs->TabData(i).toString());
                // Data 12 gives 12K and data 2.7 is cut to 2K; a tab without a number at position
                // 0 gives 0K.
                const QString code =
                    (data > 0 ? QString::number(qlonglong(data)) : QString::number(i)) + QLatin1Char('K');
                const QString caption = tabs->TabCaption(i);
                // The function can outlive the tab model. QPointer turns null when the model is
                // destroyed, and the write is then skipped.
                QPointer<panes::TabModel> guard(tabs);
                items.append({code, caption, code + QLatin1Char('_') + caption,
                              [guard, i](const QString& s) {
                                  if (guard)
                                      guard->SetTabCaption(i, s);
                              },
                              true});
            });
        }
        return items;
    }
    void SetFontSize(QObject* model, int size) const override
    {
        static_cast<panes::TabModel*>(model)->SetFontSize(float(size));
    }
};

class BandFamily : public CaptionFamily {
public:
    CaptionKind Kind() const override { return CaptionKind::Band; }
    // A band is its own model: the object itself is returned, or null when it is of another type.
    QObject* Model(QObject* obj) const override { return qobject_cast<panes::ShortcutCaption*>(obj); }
    QList<CaptionItem> Items(QObject* model, int, const QString& name) const override
    {
        // A band has a single caption and no key to read, so the name passed in becomes its code.
        QPointer<panes::ShortcutCaption> band(static_cast<panes::ShortcutCaption*>(model));
        return {{name, band->Caption(), name,
                 [band](const QString& s) {
                     if (band)
                         band->SetCaption(s);
                 },
                 false}};
    }
    // Bands keep their font; a size request is ignored.
    void SetFontSize(QObject*, int) const override {}
};

} // namespace

void InstallTreeLanguage()
{
    InstallCaptionFamily(std::make_unique<TreeFamily>());
    InstallCaptionFamily(std::make_unique<ListFamily>());
    InstallCaptionFamily(std::make_unique<TabFamily>());
    InstallCaptionFamily(std::make_unique<BandFamily>());
    SetLanNewID([](db::Connection* c, const QString& table, const QString& field) { return GetNewID(c, table, field); });
}

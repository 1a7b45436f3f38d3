/*
 * Sends an edit command to the handling that fits the run-time type of the focused object. The
 * public clipboard commands go through run, which unwraps a hosted control, and dispatch, which
 * tries grid, text box and rich text in turn; select all takes the same path through selectAllIn.
 * Both helpers return whether they recognised the object, and that result decides whether a hosted
 * control's view is tried after its model. The form reset and the list view setters stand apart
 * from this path.
 */
#include "controls/EditCmds.h"
#include "platform/forms/ControlCollection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/forms/RichText.h"
#include "platform/grid/GridModel.h"
#include "platform/listview/ListViewModel.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QMetaObject>

namespace {

enum class Cmd { Cut, Copy, Paste };

QClipboard* clipboard() { return QGuiApplication::clipboard(); }

void clearClipboard()
{
    if (QClipboard* c = clipboard())
        c->clear();
}

void putText(const QString& text)
{
    if (QClipboard* c = clipboard())
        c->setText(text);
}

// Without a clipboard object the result is an empty string, the same as for a clipboard that holds
// no text.
QString clipText()
{
    QClipboard* c = clipboard();
    return c ? c->text() : QString();
}

void onGrid(grid::GridModel* g, Cmd cmd)
{
    // Paste is left out because it still has to read the clipboard further down.
    if (cmd != Cmd::Paste)
        clearClipboard();
    // Rows includes the fixed rows: a grid with 1 row and 1 fixed row has no data cell, so the
    // command ends here.
    if (g->Rows() <= g->FixedRows())
        return;
    if (QObject* editor = g->EditWindow()) {
        // The cell editor does the work on its own selection.
        const char* slot = cmd == Cmd::Cut ? "cut" : cmd == Cmd::Copy ? "copy" : "paste";
        // The slot is found by name at run time, so the editor class need not be known here; an
        // editor without such a slot makes the call return false, which is ignored.
        QMetaObject::invokeMethod(editor, slot);
        return;
    }
    switch (cmd) {
    case Cmd::Cut:
        // The cell text must reach the clipboard before the cell is emptied, or the cut would
        // store an empty string.
        putText(g->Text());
        g->SetEditText(QString());
        g->Select(g->Row(), g->Col());
        break;
    case Cmd::Copy:
        putText(g->Text());
        break;
    case Cmd::Paste:
        g->SetEditText(clipText());
        g->Select(g->Row(), g->Col());
        break;
    }
}

void onTextBox(forms::TextBox* t, Cmd cmd)
{
    switch (cmd) {
    case Cmd::Cut:
        // Checked before the clipboard is cleared, so a cut on a locked box keeps the earlier
        // clipboard content.
        if (t->Locked())
            return;
        clearClipboard();
        putText(t->SelText());
        t->SetSelText(QString());
        break;
    case Cmd::Copy:
        clearClipboard();
        putText(t->SelText());
        break;
    case Cmd::Paste:
        if (!t->Locked())
            t->SetSelText(clipText());
        break;
    }
}

// True means the type was recognised, not that something changed: a locked text box still gives
// true, which keeps run from going on to the view.
bool dispatch(QObject* o, Cmd cmd)
{
    if (!o)
        return false;
    if (auto* g = qobject_cast<grid::GridModel*>(o)) {
        onGrid(g, cmd);
        return true;
    }
    if (auto* t = qobject_cast<forms::TextBox*>(o)) {
        onTextBox(t, cmd);
        return true;
    }
    const forms::ClipboardCommand rich = cmd == Cmd::Cut    ? forms::ClipboardCommand::Cut
                                         : cmd == Cmd::Copy ? forms::ClipboardCommand::Copy
                                                            : forms::ClipboardCommand::Paste;
    return forms::RichTextCommand(o, rich);
}

bool selectAllIn(QObject* o)
{
    if (!o)
        return false;
    if (auto* g = qobject_cast<grid::GridModel*>(o)) {
        g->SelectAll();
        return true;
    }
    if (auto* t = qobject_cast<forms::TextBox*>(o)) {
        // The selection starts at 0 and runs for the text's length, so a text of 5 characters gets
        // start 0 and length 5.
        t->SetSelStart(0);
        t->SetSelLength(int(t->Text().size()));
        return true;
    }
    return forms::RichTextSelectAll(o);
}

void run(QObject* control, Cmd cmd)
{
    rt::PassOver([&] {
        if (auto* h = qobject_cast<forms::HostedControl*>(control)) {
            // A hosted control without a model passes null, for which dispatch returns false, so
            // the view object gets its turn.
            if (!dispatch(h->Model(), cmd))
                dispatch(h->ViewObject(), cmd);
            return;
        }
        dispatch(control, cmd);
    });
}

} // namespace

void EditCut(QObject* control) { run(control, Cmd::Cut); }
void EditCopy(QObject* control) { run(control, Cmd::Copy); }
void EditPaste(QObject* control) { run(control, Cmd::Paste); }

void EditSelectAll(QObject* control)
{
    rt::PassOver([&] {
        if (auto* h = qobject_cast<forms::HostedControl*>(control)) {
            if (!selectAllIn(h->Model()))
                selectAllIn(h->ViewObject());
            return;
        }
        selectAllIn(control);
    });
    // Clears the shared error state after the pass-over, so that callers do not find an error left
    // behind by this command.
    rt::Err().Clear();
}

void ResetFormControls(forms::Form* form)
{
    if (!form)
        return;
    const forms::ControlCollection& all = forms::ControlsOf(*form);
    for (int i = 0; i < all.Count(); ++i) {
        // The pass-over sits inside the loop, so a control that refuses its value does not stop
        // the ones after it.
        rt::PassOver([&] {
            forms::Control* c = all.Item(i);
            if (auto* t = qobject_cast<forms::TextBox*>(c))
                t->SetText(QString());
            else if (auto* d = qobject_cast<forms::DTPicker*>(c))
                d->SetValue(rt::Now());
        });
    }
}

void SetListViewFlag(listview::ListViewModel* list, bool flag)
{
    // Unlike the edit commands, the two list view functions raise an error for a missing list
    // instead of ignoring it.
    if (!list)
        rt::Raise(rt::errObjectNotSet);
    list->SetLabelEdit(flag ? listview::lvwAutomatic : listview::lvwManual);
}

void SetListViewCursor(listview::ListViewModel* list, int button, int shift, double x, double y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    if (!list)
        rt::Raise(rt::errObjectNotSet);
    const listview::ListItem item = list->HitTest(x, y);
    list->SetMousePointer(item.IsNothing() ? listview::ccDefault : listview::ccCustom);
}

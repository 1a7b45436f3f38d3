#include "platform/forms/RichText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextEdit>

namespace forms {

namespace {

void clearClipboard()
{
    if (QClipboard* c = QGuiApplication::clipboard())
        c->clear();
}

void putText(const QString& text)
{
    if (QClipboard* c = QGuiApplication::clipboard())
        c->setText(text);
}

QString clipText()
{
    QClipboard* c = QGuiApplication::clipboard();
    return c ? c->text() : QString();
}

} // namespace

bool RichTextCommand(QObject* object, ClipboardCommand command)
{
    auto* r = qobject_cast<QTextEdit*>(object);
    if (!r)
        return false;
    QTextCursor cursor = r->textCursor();
    // Paragraph breaks of a selection come as U+2029; the clipboard gets new lines.
    const QString selected = cursor.selectedText().replace(QChar(0x2029), QLatin1Char('\n'));
    switch (command) {
    case ClipboardCommand::Cut:
        if (r->isReadOnly())
            return true;
        clearClipboard();
        putText(selected);
        cursor.insertText(QString());
        r->setTextCursor(cursor);
        break;
    case ClipboardCommand::Copy:
        clearClipboard();
        putText(selected);
        break;
    case ClipboardCommand::Paste:
        if (r->isReadOnly())
            return true;
        cursor.insertText(clipText());
        r->setTextCursor(cursor);
        break;
    }
    return true;
}

bool RichTextSelectAll(QObject* object)
{
    auto* r = qobject_cast<QTextEdit*>(object);
    if (!r)
        return false;
    r->selectAll();
    return true;
}

} // namespace forms

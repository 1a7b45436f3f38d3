#pragma once
// The clipboard commands and select-all on a rich text box (a QTextEdit),
// taken as an object, for the edit commands of the engines, which do not
// include the widget headers. Cut and copy empty the clipboard first and put
// the selection there with new lines for paragraph breaks; a read-only box
// lets nothing be cut or pasted but still copies.
class QObject;

namespace forms {

enum class ClipboardCommand { Cut, Copy, Paste };

// Carries the command out when the object is a rich text box; false (and
// nothing done) for any other object or none.
bool RichTextCommand(QObject* object, ClipboardCommand command);
// Selects the whole text of a rich text box; false for any other object.
bool RichTextSelectAll(QObject* object);

} // namespace forms

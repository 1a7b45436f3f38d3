#pragma once
// Operator dialogs: message boxes, the input box and the file and folder
// dialogs, behind one service. The program installs the Qt implementation;
// tests install ScriptedDialogs, which answers from a queue and records every
// text it was asked to show.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;
class QMessageBox;

namespace ui {

// Message box style: one button set plus one icon, added together.
enum MsgStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
// Message box answers.
enum MsgResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The buttons of a style, left to right ({vbYes, vbNo} for vbYesNo).
QList<int> MsgButtons(int style);
// The button a style makes the default (vbDefaultButton2/3, else the first).
int MsgDefaultButton(int style);
// The answer when the box is closed without a button (Esc, close box): Cancel
// when the box has one, else No, OK for an OK box; 0 for Abort/Retry/Ignore
// (it cannot be closed so).
int MsgEscapeButton(int style);

struct FileDialogRequest {
    QString title;
    QString filter;       // "说明|*.xls|所有文件|*.*" pairs, as the callers write them
    QString initialDir;
    QString fileName;
    bool save = false;
    bool multiSelect = false; // open: several files, answered as folder, NUL, name, NUL, name ...
    QString defaultSuffix;    // added to a name typed without an extension (before any overwrite question)
};

// The caption a dialog shows: the title, or the application title when empty.
QString DialogCaption(const QString& title);

// "说明|*.xls;*.xlsx|所有文件|*.*" as a Qt name filter:
// "说明 (*.xls *.xlsx);;所有文件 (*.*)".
QString QtFileFilter(const QString& filter);

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // title empty = the application title (rt::App().Title).
    virtual int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = {}) = 0;
    // Returns the typed text; cancelled sets *ok false (when given) and returns "".
    virtual QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {},
                             bool* ok = nullptr) = 0;
    // The chosen path, empty when cancelled.
    virtual QString FileDialog(const FileDialogRequest& request) = 0;
    virtual QString BrowseFolder(const QString& title, const QString& initialDir = {}) = 0;

    // ---- colour choice
    // The colour dialog: caption title (empty = the application title),
    // starting at initial (a stored colour number, SysColor.h). True with
    // *chosen set (0x00BBGGRR) when the operator chose a colour; false, with
    // *chosen untouched, when the dialog was cancelled. A service without a
    // colour dialog answers as cancelled.
    virtual bool ColorDialog(const QString& title, qint64 initial, qint64* chosen);

    // The window dialogs are shown over (the main window once it exists).
    virtual void SetOwner(QWidget* owner) { m_owner = owner; }
    QWidget* Owner() const { return m_owner; }

protected:
    QWidget* m_owner = nullptr;
};

// The installed service. Until one is installed it only keeps the owner
// window; a dialog asked of it is a fatal error.
Dialogs& Ui();
void InstallDialogs(std::unique_ptr<Dialogs> dialogs); // nullptr removes the installed one
// Installs dialogs and hands back the one installed before (may be null).
std::unique_ptr<Dialogs> ReplaceDialogs(std::unique_ptr<Dialogs> dialogs);

// Makes owner the window the installed service's dialogs open over, for the
// life of the object (nullptr keeps the present one); the owner before comes
// back on every way out.
class DialogOwnerScope {
public:
    explicit DialogOwnerScope(QWidget* owner) : m_dialogs(Ui()), m_before(m_dialogs.Owner())
    {
        if (owner)
            m_dialogs.SetOwner(owner);
    }
    ~DialogOwnerScope() { m_dialogs.SetOwner(m_before); }
    DialogOwnerScope(const DialogOwnerScope&) = delete;
    DialogOwnerScope& operator=(const DialogOwnerScope&) = delete;

private:
    Dialogs& m_dialogs;
    QWidget* m_before;
};

// Shorthands.
inline int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = {})
{
    return Ui().MsgBox(text, style, title);
}

// Qt widgets implementation (target velbo_ui; the rest of this header is the
// service alone, velbo_ui_service, which needs no widgets).
std::unique_ptr<Dialogs> CreateQtDialogs();
// The message box the Qt implementation shows for a style: buttons, default
// and escape buttons, icon, caption (the application title when title is
// empty) and plain text with CR / CR LF line breaks as new lines.
std::unique_ptr<QMessageBox> BuildMessageBox(const QString& text, int style, const QString& title, QWidget* parent);
// The least width of a message box whose title bar shows the title whole
// (the title in the bold application font, the window's icon and buttons).
int MessageBoxTitleWidth(const QString& title);
// The answer (vbOK ... vbNo) of a box built by BuildMessageBox after it ran.
int MessageBoxResult(const QMessageBox& box, int style);
// The window a dialog asked for now opens over: the modal window on top when
// one is shown, else the program's active window (not a splash window or a
// pop-up), else the fallback's window (the dialogs' owner) or the first of
// its owners that is on screen, else the shell's main window when it is on
// screen, else the fallback's window as it stands.
QWidget* DialogParent(QWidget* fallback);

// Test double: answers from one queue, records what was shown.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind;   // "msgbox", "input", "file", "folder", "color"
        QString text;   // the message, the prompt, or the dialog title
        int style = 0;  // message box style; for "file" 1 when saving
        QString title;  // the caption as shown (the application title when none was given)
        QString detail; // input: the default text; file: the filter; folder: the initial folder;
                        // color: the initial colour as a decimal number
    };
    struct Answer {
        enum Kind { Button, Text, Cancel } kind = Button;
        int button = 0;
        QString text;
    };

    // Answers in the order the dialogs come up. A button answers a message
    // box; a text answers an input box, file or folder dialog; a cancel
    // closes any of them without choice (the box's MsgEscapeButton).
    // When the queue is empty a message box gets its default button, an
    // input box its default text, file and folder dialogs a cancel.
    // An answer that does not fit the dialog (a text for a message box, a
    // button the box does not have) is dropped: the dialog gets the answer
    // of an empty queue and the mismatch is listed in problems().
    void QueueMsgResult(int result) { m_queue.append({Answer::Button, result, {}}); }
    void QueueText(const QString& text) { m_queue.append({Answer::Text, 0, text}); }
    void QueueCancel() { m_queue.append({Answer::Cancel, 0, {}}); }
    // A colour dialog answer (a cancel closes it without a colour); an empty
    // queue cancels it too.
    void QueueColor(qint64 color) { m_queue.append({Answer::Text, 0, QString::number(color)}); }

    int MsgBox(const QString& text, int style, const QString& title) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok) override;
    QString FileDialog(const FileDialogRequest& request) override;
    QString BrowseFolder(const QString& title, const QString& initialDir) override;
    bool ColorDialog(const QString& title, qint64 initial, qint64* chosen) override;

    const QList<Shown>& shown() const { return m_shown; }
    QStringList messages() const;                   // the texts of the message boxes shown, in order
    int pending() const { return int(m_queue.size()); } // answers not used yet
    const QStringList& problems() const { return m_problems; }
    void clear();

private:
    void problem(const Shown& shown, const Answer& answer);
    QString takeChosenText(); // the answer of a file or folder dialog: a text, or "" for a cancel
    QList<Shown> m_shown;
    QList<Answer> m_queue;
    QStringList m_problems;
};

// Installs a ScriptedDialogs for the life of the object and gives access to
// it; the service installed before comes back afterwards.
class ScriptedDialogsScope {
public:
    ScriptedDialogsScope();
    ~ScriptedDialogsScope();
    ScriptedDialogsScope(const ScriptedDialogsScope&) = delete;
    ScriptedDialogsScope& operator=(const ScriptedDialogsScope&) = delete;
    ScriptedDialogs& operator*() { return *m_d; }
    ScriptedDialogs* operator->() { return m_d; }

private:
    ScriptedDialogs* m_d;
    std::unique_ptr<Dialogs> m_previous;
};

} // namespace ui

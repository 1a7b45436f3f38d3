#pragma once
// Operator dialogs: message boxes, the input box and the file and folder
// dialogs, behind one service. The program installs the Qt implementation;
// tests install ScriptedDialogs, which answers from a queue and records every
// text it was asked to show.
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace ui {

// Message box style: one button set plus one icon, added together.
enum MsgStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
// Message box answers.
enum MsgResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct FileDialogRequest {
    QString title;
    QString filter;       // "说明|*.xls|所有文件|*.*" pairs, as the callers write them
    QString initialDir;
    QString fileName;
    bool save = false;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // title empty = the application title.
    virtual int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = {}) = 0;
    // Returns the typed text; cancelled sets *ok false (when given) and returns "".
    virtual QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {},
                             bool* ok = nullptr) = 0;
    // The chosen path, empty when cancelled.
    virtual QString FileDialog(const FileDialogRequest& request) = 0;
    virtual QString BrowseFolder(const QString& title, const QString& initialDir = {}) = 0;
    // The window dialogs are shown over (the main window once it exists).
    virtual void SetOwner(QWidget* owner) { m_owner = owner; }
    QWidget* Owner() const { return m_owner; }

protected:
    QWidget* m_owner = nullptr;
};

// The installed service (a Qt one unless something else was installed).
Dialogs& Ui();
void InstallDialogs(std::unique_ptr<Dialogs> dialogs);

// Shorthands.
inline int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = {})
{
    return Ui().MsgBox(text, style, title);
}

// Qt widgets implementation.
std::unique_ptr<Dialogs> CreateQtDialogs();

// Test double: answers from a queue, records what was shown.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind;   // "msgbox", "input", "file", "folder"
        QString text;   // message or prompt or dialog title
        int style = 0;
        QString title;
    };
    // Queued answers, consumed in order. For a message box an empty queue
    // answers the box's first button (OK or Yes or Abort or Retry).
    void QueueMsgResult(int result) { m_msg.append(result); }
    void QueueText(const QString& text) { m_text.append(text); }   // input box, file and folder dialogs
    void QueueCancel() { m_text.append(QString()); m_cancelNext.append(m_text.size() - 1); }

    int MsgBox(const QString& text, int style, const QString& title) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok) override;
    QString FileDialog(const FileDialogRequest& request) override;
    QString BrowseFolder(const QString& title, const QString& initialDir) override;

    const QList<Shown>& shown() const { return m_shown; }
    QStringList messages() const; // the texts of the message boxes shown, in order
    void clear() { m_shown.clear(); m_msg.clear(); m_text.clear(); m_cancelNext.clear(); }

private:
    QString takeText(bool* cancelled);
    QList<Shown> m_shown;
    QList<int> m_msg;
    QStringList m_text;
    QList<int> m_cancelNext;
    int m_textTaken = 0;
};

// Installs a ScriptedDialogs for the life of the object and gives access to it.
class ScriptedDialogsScope {
public:
    ScriptedDialogsScope();
    ~ScriptedDialogsScope();
    ScriptedDialogs& operator*() { return *m_d; }
    ScriptedDialogs* operator->() { return m_d; }

private:
    ScriptedDialogs* m_d;
};

} // namespace ui

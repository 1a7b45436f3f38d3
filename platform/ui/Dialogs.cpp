/*
 * Decodes message box style numbers, converts file filters and routes dialog requests to one
 * replaceable service. Ui() hands out the service held in a function-local static and fills an
 * empty slot with a NoDialogs. ScriptedDialogs records a request first and then takes at most one
 * answer from its queue, so problem() can report a misfit against the last record.
 * ScriptedDialogsScope puts such a double in the slot and later restores what was there.
 */
#include "platform/ui/Dialogs.h"
#include "platform/runtime/App.h"
#include <QRegularExpression>

namespace ui {

// ---- styles --------------------------------------------------------------

QList<int> MsgButtons(int style)
{
    // The low three bits select the button set; icon and default-button bits lie above them.
    // vbYesNo + vbQuestion + vbDefaultButton2 is 4 + 32 + 256 = 292, and 292 & 7 = 4 gives Yes and
    // No.
    switch (style & 0x7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int MsgDefaultButton(int style)
{
    const QList<int> buttons = MsgButtons(style);
    // Bits 8 and 9 hold the default's position counted from zero: 292 >> 8 = 1 picks No. A
    // position past the last button, such as vbDefaultButton3 on a Yes/No box, falls back to the
    // first.
    const int index = (style >> 8) & 0x3;
    return index < buttons.size() ? buttons[index] : buttons[0];
}

int MsgEscapeButton(int style)
{
    const QList<int> buttons = MsgButtons(style);
    if (buttons.contains(vbCancel))
        return vbCancel;
    if (buttons.contains(vbNo))
        return vbNo;
    if (buttons.size() == 1)
        return buttons[0];
    return 0;
}

QString DialogCaption(const QString& title)
{
    return title.isEmpty() ? rt::App().Title : title;
}

QString QtFileFilter(const QString& filter)
{
    if (filter.isEmpty())
        return {};
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Names and patterns alternate, hence the step of two. A last name without a pattern gets "*",
    // so "All" becomes "All (*)".
    for (int i = 0; i < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        const QString raw = i + 1 < parts.size() ? parts[i + 1].trimmed() : QStringLiteral("*");
        QStringList patterns = raw.split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        const QString spaced = patterns.join(u' ');
        // "Excel文件(*.xls)" already names its patterns; do not show them twice.
        const QString tail = QStringLiteral("(") + raw + QStringLiteral(")");
        // raw still has its semicolons here, so the tail matches only a name that spells the
        // patterns the same way: "Excel文件(*.xls)|*.xls" becomes "Excel文件 (*.xls)".
        if (name.endsWith(tail))
            name.chop(tail.size());
        name = name.trimmed();
        out << (name.isEmpty() ? spaced : name + QStringLiteral(" (") + spaced + QStringLiteral(")"));
    }
    return out.join(QStringLiteral(";;"));
}

bool Dialogs::ColorDialog(const QString&, qint64, qint64*)
{
    return false;
}

// ---- the installed service -----------------------------------------------

namespace {

// Stands in until a service is installed: it keeps the owner window, and a
// dialog asked of it ends the run, since nobody could answer it.
class NoDialogs : public Dialogs {
public:
    // qFatal ends the program, and the attribute lets the overrides below go without a return
    // statement.
    [[noreturn]] static void missing(const QString& what)
    {
        qFatal("ui::Ui(): no dialogs service installed to show %s (the program installs the Qt one at start, "
               "tests install ui::ScriptedDialogsScope)", qPrintable(what));
    }
    int MsgBox(const QString& text, int, const QString&) override { missing(text); }
    QString InputBox(const QString& prompt, const QString&, const QString&, bool*) override { missing(prompt); }
    QString FileDialog(const FileDialogRequest& request) override { missing(request.title); }
    QString BrowseFolder(const QString& title, const QString&) override { missing(title); }
    bool ColorDialog(const QString& title, qint64, qint64*) override { missing(title); }
};

std::unique_ptr<Dialogs>& installed()
{
    static std::unique_ptr<Dialogs> d;
    return d;
}

} // namespace

Dialogs& Ui()
{
    auto& d = installed();
    if (!d)
        d = std::make_unique<NoDialogs>();
    return *d;
}

void InstallDialogs(std::unique_ptr<Dialogs> dialogs)
{
    // The assignment destroys the earlier service, so a reference obtained from Ui() must not be
    // used after this call.
    installed() = std::move(dialogs);
}

std::unique_ptr<Dialogs> ReplaceDialogs(std::unique_ptr<Dialogs> dialogs)
{
    // The earlier service is moved out before the slot is overwritten, which keeps it alive for
    // the caller to put back.
    std::unique_ptr<Dialogs> previous = std::move(installed());
    installed() = std::move(dialogs);
    return previous;
}

// ---- scripted test double ------------------------------------------------

static QString describe(const ScriptedDialogs::Answer& a)
{
    switch (a.kind) {
    case ScriptedDialogs::Answer::Button: return QStringLiteral("button %1").arg(a.button);
    case ScriptedDialogs::Answer::Text: return QStringLiteral("text \"%1\"").arg(a.text);
    case ScriptedDialogs::Answer::Cancel: return QStringLiteral("cancel");
    }
    return {};
}

void ScriptedDialogs::problem(const Shown& shown, const Answer& answer)
{
    const QString p = QStringLiteral("%1 \"%2\" (style %3) cannot take the answer %4")
                          .arg(shown.kind, shown.text)
                          .arg(shown.style)
                          .arg(describe(answer));
    qWarning("ScriptedDialogs: %s", qUtf8Printable(p));
    m_problems << p;
}

int ScriptedDialogs::MsgBox(const QString& text, int style, const QString& title)
{
    m_shown.append({QStringLiteral("msgbox"), text, style, DialogCaption(title), {}});
    const int def = MsgDefaultButton(style);
    if (m_queue.isEmpty())
        return def;
    const Answer a = m_queue.takeFirst();
    // The button must belong to the box's set: vbOK queued for a Yes/No box is used up, listed as
    // a problem and answered with the default.
    if (a.kind == Answer::Button && MsgButtons(style).contains(a.button))
        return a.button;
    // An escape button of 0 means the box cannot be cancelled, so a queued cancel then counts as a
    // problem too.
    if (a.kind == Answer::Cancel && MsgEscapeButton(style))
        return MsgEscapeButton(style);
    problem(m_shown.last(), a);
    return def;
}

QString ScriptedDialogs::InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok)
{
    m_shown.append({QStringLiteral("input"), prompt, 0, DialogCaption(title), defaultText});
    bool accepted = true;
    QString result = defaultText;
    if (!m_queue.isEmpty()) {
        const Answer a = m_queue.takeFirst();
        if (a.kind == Answer::Text) {
            result = a.text;
        } else if (a.kind == Answer::Cancel) {
            accepted = false;
            result.clear();
        } else {
            // accepted and result are untouched here, so a button answer acts like an accepted
            // default text.
            problem(m_shown.last(), a);
        }
    }
    if (ok)
        *ok = accepted;
    return result;
}

QString ScriptedDialogs::FileDialog(const FileDialogRequest& request)
{
    m_shown.append({QStringLiteral("file"), request.title, request.save ? 1 : 0, request.title, request.filter});
    return takeChosenText();
}

QString ScriptedDialogs::BrowseFolder(const QString& title, const QString& initialDir)
{
    m_shown.append({QStringLiteral("folder"), title, 0, title, initialDir});
    return takeChosenText();
}

bool ScriptedDialogs::ColorDialog(const QString& title, qint64 initial, qint64* chosen)
{
    m_shown.append({QStringLiteral("color"), title, 0, DialogCaption(title), QString::number(initial)});
    if (m_queue.isEmpty())
        return false;
    const Answer a = m_queue.takeFirst();
    bool ok = false;
    const qint64 color = a.kind == Answer::Text ? a.text.toLongLong(&ok) : 0;
    // A cancel leaves ok false as well, so it has to return before the check below. That check
    // then catches button answers and texts that are not numbers.
    if (a.kind == Answer::Cancel)
        return false;
    if (!ok) {
        problem(m_shown.last(), a);
        return false;
    }
    if (chosen)
        *chosen = color;
    return true;
}

QString ScriptedDialogs::takeChosenText()
{
    if (m_queue.isEmpty())
        return {};
    const Answer a = m_queue.takeFirst();
    if (a.kind == Answer::Text)
        return a.text;
    // A cancel returns the same empty string without being listed. A queued empty text therefore
    // looks like a cancel to the caller.
    if (a.kind == Answer::Button)
        problem(m_shown.last(), a);
    return {};
}

QStringList ScriptedDialogs::messages() const
{
    QStringList out;
    for (const Shown& s : m_shown)
        if (s.kind == u"msgbox")
            out << s.text;
    return out;
}

void ScriptedDialogs::clear()
{
    // Unused answers are dropped as well, so a scope ending after this does not warn about them.
    m_shown.clear();
    m_queue.clear();
    m_problems.clear();
}

ScriptedDialogsScope::ScriptedDialogsScope()
{
    auto d = std::make_unique<ScriptedDialogs>();
    // The slot takes ownership and m_d only borrows, so the double must stay installed until the
    // scope ends.
    m_d = d.get();
    m_previous = ReplaceDialogs(std::move(d));
}

ScriptedDialogsScope::~ScriptedDialogsScope()
{
    // The count is read first because the ReplaceDialogs call below discards its result, which
    // destroys the double.
    if (m_d->pending() > 0)
        qWarning("ScriptedDialogs: %d queued answer(s) not used", m_d->pending());
    ReplaceDialogs(std::move(m_previous));
}

} // namespace ui

#include "platform/ui/Dialogs.h"
#include "platform/runtime/App.h"
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace ui {

// ---- styles --------------------------------------------------------------

QList<int> MsgButtons(int style)
{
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
    const int index = (style >> 8) & 0x3;
    return index < buttons.size() ? buttons[index] : buttons[0];
}

int MsgEscapeButton(int style)
{
    const QList<int> buttons = MsgButtons(style);
    if (buttons.contains(vbCancel))
        return vbCancel;
    if (buttons.size() == 1)
        return buttons[0];
    return 0;
}

static QString caption(const QString& title)
{
    return title.isEmpty() ? rt::App().Title : title;
}

QString QtFileFilter(const QString& filter)
{
    if (filter.isEmpty())
        return {};
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        const QString raw = i + 1 < parts.size() ? parts[i + 1].trimmed() : QStringLiteral("*");
        QStringList patterns = raw.split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        const QString spaced = patterns.join(u' ');
        // "Excel文件(*.xls)" already names its patterns; do not show them twice.
        const QString tail = QStringLiteral("(") + raw + QStringLiteral(")");
        if (name.endsWith(tail))
            name.chop(tail.size());
        name = name.trimmed();
        out << (name.isEmpty() ? spaced : name + QStringLiteral(" (") + spaced + QStringLiteral(")"));
    }
    return out.join(QStringLiteral(";;"));
}

// ---- Qt implementation ---------------------------------------------------

static QString buttonText(int result)
{
    switch (result) {
    case vbOK: return QStringLiteral("确定");
    case vbCancel: return QStringLiteral("取消");
    case vbAbort: return QStringLiteral("中止(&A)");
    case vbRetry: return QStringLiteral("重试(&R)");
    case vbIgnore: return QStringLiteral("忽略(&I)");
    case vbYes: return QStringLiteral("是(&Y)");
    case vbNo: return QStringLiteral("否(&N)");
    default: return {};
    }
}

static const char* const kResultProperty = "msgResult";

std::unique_ptr<QMessageBox> BuildMessageBox(const QString& text, int style, const QString& title, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(caption(title));
    box->setTextFormat(Qt::PlainText);
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    box->setText(t);
    switch (style & 0x70) {
    case vbCritical: box->setIcon(QMessageBox::Critical); break;
    case vbQuestion: box->setIcon(QMessageBox::Question); break;
    case vbExclamation: box->setIcon(QMessageBox::Warning); break;
    case vbInformation: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
    }
    const int def = MsgDefaultButton(style);
    const int esc = MsgEscapeButton(style);
    for (int result : MsgButtons(style)) {
        // All plain actions: they stay in the order of the style, and Qt does
        // not pick an answer to Esc by itself (only the escape set below).
        QPushButton* b = box->addButton(buttonText(result), QMessageBox::ActionRole);
        b->setProperty(kResultProperty, result);
        if (result == def)
            box->setDefaultButton(b);
        if (result == esc)
            box->setEscapeButton(b);
    }
    return box;
}

int MessageBoxResult(const QMessageBox& box, int style)
{
    if (QAbstractButton* b = box.clickedButton()) {
        const QVariant r = b->property(kResultProperty);
        if (r.isValid())
            return r.toInt();
    }
    const int esc = MsgEscapeButton(style);
    return esc ? esc : MsgDefaultButton(style);
}

namespace {

class QtDialogs : public Dialogs {
public:
    int MsgBox(const QString& text, int style, const QString& title) override
    {
        auto box = BuildMessageBox(text, style, title, m_owner);
        box->exec();
        return MessageBoxResult(*box, style);
    }

    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok) override
    {
        QInputDialog dlg(m_owner);
        dlg.setWindowTitle(caption(title));
        dlg.setLabelText(prompt);
        dlg.setTextValue(defaultText);
        dlg.setOkButtonText(QStringLiteral("确定"));
        dlg.setCancelButtonText(QStringLiteral("取消"));
        const bool accepted = dlg.exec() == QDialog::Accepted;
        if (ok)
            *ok = accepted;
        return accepted ? dlg.textValue() : QString();
    }

    QString FileDialog(const FileDialogRequest& request) override
    {
        QString start = request.initialDir;
        if (!request.fileName.isEmpty())
            start = start.isEmpty() ? request.fileName : QDir(start).filePath(request.fileName);
        QFileDialog dlg(m_owner, request.title, start, QtFileFilter(request.filter));
        dlg.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(request.save ? QFileDialog::AnyFile
                                     : (request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
        if (!request.defaultSuffix.isEmpty())
            dlg.setDefaultSuffix(request.defaultSuffix);
        if (dlg.exec() != QDialog::Accepted)
            return {};
        const QStringList files = dlg.selectedFiles();
        if (request.multiSelect && !request.save && files.size() > 1) {
            QString answer = QFileInfo(files.first()).absolutePath();
            for (const QString& f : files)
                answer += QChar(0) + QFileInfo(f).fileName();
            return answer;
        }
        return files.value(0);
    }

    QString BrowseFolder(const QString& title, const QString& initialDir) override
    {
        return QFileDialog::getExistingDirectory(m_owner, title, initialDir);
    }
};

std::unique_ptr<Dialogs>& installed()
{
    static std::unique_ptr<Dialogs> d;
    return d;
}

} // namespace

std::unique_ptr<Dialogs> CreateQtDialogs()
{
    return std::make_unique<QtDialogs>();
}

Dialogs& Ui()
{
    auto& d = installed();
    if (!d) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            qFatal("ui::Ui(): no dialogs service installed and no QApplication to show Qt dialogs "
                   "(tests install one with ui::ScriptedDialogsScope)");
        d = CreateQtDialogs();
    }
    return *d;
}

void InstallDialogs(std::unique_ptr<Dialogs> dialogs)
{
    installed() = std::move(dialogs);
}

std::unique_ptr<Dialogs> ReplaceDialogs(std::unique_ptr<Dialogs> dialogs)
{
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
    m_shown.append({QStringLiteral("msgbox"), text, style, caption(title), {}});
    const int def = MsgDefaultButton(style);
    if (m_queue.isEmpty())
        return def;
    const Answer a = m_queue.takeFirst();
    if (a.kind == Answer::Button && MsgButtons(style).contains(a.button))
        return a.button;
    if (a.kind == Answer::Cancel && MsgEscapeButton(style))
        return MsgEscapeButton(style);
    problem(m_shown.last(), a);
    return def;
}

QString ScriptedDialogs::InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok)
{
    m_shown.append({QStringLiteral("input"), prompt, 0, caption(title), defaultText});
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

QString ScriptedDialogs::takeChosenText()
{
    if (m_queue.isEmpty())
        return {};
    const Answer a = m_queue.takeFirst();
    if (a.kind == Answer::Text)
        return a.text;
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
    m_shown.clear();
    m_queue.clear();
    m_problems.clear();
}

ScriptedDialogsScope::ScriptedDialogsScope()
{
    auto d = std::make_unique<ScriptedDialogs>();
    m_d = d.get();
    m_previous = ReplaceDialogs(std::move(d));
}

ScriptedDialogsScope::~ScriptedDialogsScope()
{
    if (m_d->pending() > 0)
        qWarning("ScriptedDialogs: %d queued answer(s) not used", m_d->pending());
    ReplaceDialogs(std::move(m_previous));
}

} // namespace ui

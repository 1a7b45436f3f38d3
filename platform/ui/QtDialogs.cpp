#include "platform/ui/Dialogs.h"
#include "platform/ui/SysColor.h"
#include "platform/ui/Shell.h"
#include <QApplication>
#include <QDir>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

namespace ui {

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

// The answer of a box that went without a button being clicked.
static int unansweredResult(int style)
{
    const int esc = MsgEscapeButton(style);
    return esc ? esc : MsgDefaultButton(style);
}

std::unique_ptr<QMessageBox> BuildMessageBox(const QString& text, int style, const QString& title, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(DialogCaption(title));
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
    // The title bar shows the title beside the window's icon and its buttons
    // (Qt leaves room for the title only): the box is at least that wide, so
    // that the title shows whole. Added last, since setting the icon lays the
    // box out anew.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(MessageBoxTitleWidth(box->windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, qMax(1, grid->columnCount()));
    return box;
}

int MessageBoxTitleWidth(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics fm(font);
    // The window's icon, the three buttons of the title bar and the margins.
    constexpr int decoration = 150;
    return fm.horizontalAdvance(title) + decoration;
}

int MessageBoxResult(const QMessageBox& box, int style)
{
    if (QAbstractButton* b = box.clickedButton()) {
        const QVariant r = b->property(kResultProperty);
        if (r.isValid())
            return r.toInt();
    }
    return unansweredResult(style);
}

QWidget* DialogParent(QWidget* fallback)
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) {
        const Qt::WindowType type = active->windowType();
        if (type != Qt::SplashScreen && type != Qt::Popup && type != Qt::ToolTip)
            return active;
    }
    // The owner's window, or the first of its owners on screen: a dialog that
    // asks while it loads is not shown yet, and a box over its place would
    // stand beside the window the operator sees.
    for (QWidget* w = fallback ? fallback->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w->isVisible())
            return w;
    if (QWidget* main = MainShell().OwnerWindow(); main && main->isVisible())
        return main;
    return fallback ? fallback->window() : nullptr;
}

namespace {

class QtDialogs : public Dialogs {
public:
    int MsgBox(const QString& text, int style, const QString& title) override
    {
        QPointer<QWidget> over = DialogParent(m_owner);
        auto box = BuildMessageBox(text, style, title, over);
        QPointer<QMessageBox> alive(box.get());
        box->exec();
        if (!alive) { // went with the window it stood over
            (void)box.release();
            return unansweredResult(style);
        }
        // The window the box stood over takes the operator back, so that a
        // window manager handing the focus to the main window does not leave
        // the window asked over behind it.
        if (over && over->isVisible()) {
            over->raise();
            over->activateWindow();
        }
        return MessageBoxResult(*box, style);
    }

    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok) override
    {
        QInputDialog dlg(DialogParent(m_owner));
        dlg.setWindowTitle(DialogCaption(title));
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
        QFileDialog dlg(DialogParent(m_owner), request.title, start, QtFileFilter(request.filter));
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
        return QFileDialog::getExistingDirectory(DialogParent(m_owner), title, initialDir);
    }

    bool ColorDialog(const QString& title, qint64 initial, qint64* chosen) override
    {
        QColorDialog dlg(ToQColor(initial), DialogParent(m_owner));
        dlg.setWindowTitle(DialogCaption(title));
        if (dlg.exec() != QDialog::Accepted || !dlg.selectedColor().isValid())
            return false;
        if (chosen)
            *chosen = ToOleColor(dlg.selectedColor());
        return true;
    }
};

} // namespace

std::unique_ptr<Dialogs> CreateQtDialogs()
{
    return std::make_unique<QtDialogs>();
}

} // namespace ui

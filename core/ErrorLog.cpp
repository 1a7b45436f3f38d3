#include "core/ErrorLog.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QObject>

QString LogSource::Piece() const
{
    if (!m_isObject)
        return m_text;
    if (!m_object)
        return QStringLiteral("Nothing.");
    QString name = QString::fromLatin1(m_object->metaObject()->className());
    int ns = name.lastIndexOf(QLatin1String("::"));
    if (ns >= 0)
        name = name.mid(ns + 2);
    return name + QLatin1Char('.');
}

QString ErrorLogPath()
{
    return rt::StateFolder() + QStringLiteral("/Log/ErrorOper.log");
}

QString ErrorLogLine(const LogSource& source, const QString& procName, const QString& context, const QString& text)
{
    const rt::AppInfo& app = rt::App();
    const rt::ErrObject& err = rt::Err();
    const QDateTime now = rt::Now();
    QString line = app.Title + QStringLiteral(".Ver:") + QStringLiteral("%1.%2.%3").arg(app.Major).arg(app.Minor).arg(app.Revision)
        + QLatin1Char(' ') + now.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + now.toString(QStringLiteral("H:mm:ss")) + QLatin1Char(' ');
    line += source.Piece() + procName + QLatin1Char('(') + context + QLatin1Char(')');
    line += QStringLiteral(" Err(%1):").arg(err.Number);
    line += text.isEmpty() ? QStringLiteral(" : ") + err.Description : text;
    return line;
}

void WriteErrorLog(const LogSource& source, const QString& procName, const QString& context, const QString& text)
{
    const QString line = ErrorLogLine(source, procName, context, text);
    rt::Err().Clear();
    if (!rt::App().StatePath.isEmpty())
        QDir().mkpath(rt::App().StatePath + QStringLiteral("/Log")); // the state folder is made on first use
    QFile f(ErrorLogPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return; // a missing folder or a locked file loses the line silently
    f.write("\"" + line.toUtf8() + "\"\r\n"); // UTF-8, as the tools of the system read text
}

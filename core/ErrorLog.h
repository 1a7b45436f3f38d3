#pragma once
// The central error log: one quoted line per call in Log/ErrorOper.log under
// the program folder, written in UTF-8. It never shows anything and never
// fails its caller.
#include <QString>

class QObject;

// The source of a log line: a module word ("mdlSystem") or an object, whose
// run-time type name is written followed by ".".
class LogSource {
public:
    LogSource(const char* moduleWord) : m_text(QString::fromUtf8(moduleWord)) {}
    LogSource(const QString& moduleWord) : m_text(moduleWord) {}
    LogSource(const QObject* object) : m_isObject(true), m_object(object) {}
    LogSource(std::nullptr_t) : m_isObject(true) {}
    QString Piece() const; // what the line shows for this source

private:
    QString m_text;
    bool m_isObject = false;
    const QObject* m_object = nullptr;
};

// Writes the line for the current error (rt::Err()) and clears it.
void WriteErrorLog(const LogSource& source, const QString& procName, const QString& context = {},
                   const QString& text = {});

// The line WriteErrorLog would write now (without the quotes and line end).
QString ErrorLogLine(const LogSource& source, const QString& procName, const QString& context, const QString& text);

// Log/ErrorOper.log under the program folder.
QString ErrorLogPath();

#pragma once
// Code page 936 (GBK) conversion through iconv.
#include <QByteArray>
#include <QString>

namespace rt {

QByteArray ToGbk(const QString& text);   // characters GBK lacks become '?'
QString FromGbk(const QByteArray& bytes); // invalid bytes become U+FFFD

} // namespace rt

#pragma once
// Run-time errors with the classic numbers that handlers test ("skip error 381
// and go on"), plus the one current error state that the error log reads.
#include <QString>
#include <exception>

namespace rt {

// Error numbers the program tests by value.
enum ErrNo : int {
    errNone = 0,
    errInvalidCall = 5,        // invalid procedure call or argument
    errOverflow = 6,
    errSubscript = 9,          // subscript out of range
    errDivByZero = 11,
    errTypeMismatch = 13,
    errFileNotFound = 53,
    errObjectNotSet = 91,      // an object was needed and none was given
    errObjectRequired = 424,
    errInvalidPropertyValue = 380, // a value the property does not take
    errBadIndex = 381,         // invalid property-array index (grid rows/columns)
    errNoCurrentRecord = 3021, // BOF or EOF is true
    errItemNotFound = 3265,    // no field of that name in the record set
    errObjectClosed = 3704,    // operation not allowed when the object is closed
    errIndexOutOfBounds = 35600, // a collection position past its ends
    errElementNotFound = 35601, // no item of that key or index in a control's collection
    errKeyNotUnique = 35602,   // the key is already used in the collection
    errControlRemoved = 35605, // the item was removed from its control
    errDatabase = -2147217900, // a statement the database refused
};

class Error : public std::exception {
public:
    Error(int number, QString description, QString source = {});
    int number() const noexcept { return m_number; }
    const QString& description() const noexcept { return m_description; }
    const QString& source() const noexcept { return m_source; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QString m_source;
    QByteArray m_what;
};

// The standard description of an error number ("类型不匹配" for 13 ...).
QString ErrorText(int number);

// Throws rt::Error; the description defaults to ErrorText(number).
[[noreturn]] void Raise(int number, const QString& description = {}, const QString& source = {});

// The current error, as handlers see it. A handler that catches an error sets
// it here (Err().Set(e)) before it calls the error log, which reads and clears it.
struct ErrObject {
    int Number = 0;
    QString Description;
    QString Source;
    void Clear();
    void Set(const Error& e);
    void Set(const std::exception& e); // non-rt exceptions count as number 5
};
ErrObject& Err();

// Runs one statement whose error is passed over, as a step that goes on with
// the next one whatever the statement raised.
template <typename F>
void PassOver(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

} // namespace rt

#pragma once
// The outcome of a piece of engine work: it succeeded, or it failed for a
// reason the window may show the operator as it stands. A failure without a
// reason means that there is nothing to tell (the operator cancelled, or has
// been told already). number keeps the error number where one applies.
#include <QString>

struct Result {
    bool ok = true;
    QString reason;
    int number = 0;

    static Result Ok() { return {}; }
    static Result Fail(const QString& reason = {}, int number = 0) { return {false, reason, number}; }
    explicit operator bool() const { return ok; }
};

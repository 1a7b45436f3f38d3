/*
 * Two ways to look at the number of an rt::Error: a function that hands it back for any callable,
 * and a macro that compares it with an expected number and fails the running test.
 */
#pragma once
// Checks that an expression raises rt::Error with a given number.
#include "platform/runtime/Error.h"
#include <QTest>

// The error number an operation raises, 0 when it raises none.
template <class F>
int ErrorOf(F&& f)
{
    try {
        // Other exception types are not caught here and go on to the caller.
        f();
    } catch (const rt::Error& e) {
        return e.number();
    }
    return 0;
}

// An expected 0 asserts that nothing is raised. QFAIL returns from the enclosing function, so use
// this only where a plain return is allowed, not in a helper with a result.
#define QVERIFY_RT_ERROR(expr, expectedNo)                                                                       \
    do {                                                                                                     \
        int raised_ = 0;                                                                                     \
        try {                                                                                                \
            (void)(expr);                                                                                    \
        } catch (const rt::Error& e_) {                                                                      \
            raised_ = e_.number();                                                                           \
        }                                                                                                    \
        if (raised_ != (expectedNo))                                                                             \
            QFAIL(qPrintable(QStringLiteral("%1: expected error %2, got %3").arg(#expr).arg(expectedNo).arg(raised_))); \
    } while (0)

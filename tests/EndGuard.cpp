// Linked into every test program: a program end that no test asked for
// (rt::End outside a CatchEnd) fails the test program instead of ending it
// with the status given, which would let the test functions after it go
// unrun while the program still reports success.
#include "platform/runtime/App.h"
#include <cstdio>
#include <cstdlib>

namespace {
const bool installed = [] {
    rt::SetEndHandler([](int code) {
        std::fprintf(stderr, "FAIL: the program was ended during a test (status %d); the tests after it did not run\n",
                     code);
        std::fflush(stderr);
        std::_Exit(70);
    });
    return true;
}();
} // namespace

// What a test needs from another build (the cross-built executable, the mingw-w64 fixture):
// run by hand, a test skips while it is missing; under test.sh, which sets
// CALYRA_REQUIRE_BUILT, it fails, so that no test passes by not running.
#pragma once
#include <cstdlib>

#include <gtest/gtest.h>

#define REQUIRE_BUILT(available, why)                                                              \
    if (available) {                                                                               \
    } else if (std::getenv("CALYRA_REQUIRE_BUILT"))                                                \
        FAIL() << why;                                                                             \
    else                                                                                           \
        GTEST_SKIP() << why

// What the game prints on stderr, for the tests of its one-line complaints.
#ifndef POUNCE_STDERR_H
#define POUNCE_STDERR_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Runs f with stderr sent to a file and answers what it printed.
template <typename F> std::string stderrOf(F f)
{
    std::fflush(stderr);
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

#endif

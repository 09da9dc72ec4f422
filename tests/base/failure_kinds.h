#pragma once
// A failure handler for death tests that assert on the kind of a failure rather than on
// its boxes: it writes "failure <name>" to standard error and ends the process with the
// kind's exit code.
#include <cstdio>
#include <cstdlib>

#include "base/failure.h"

inline void printFailureKind(const FailureKind& kind, const char*) {
    std::fprintf(stderr, "failure %s\n", kind.name);
    std::fflush(stderr);
    if (kind.endsProcess) std::exit(kind.exitCode);
}

#include "base/failure.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace {

const FailureKind kFailureKinds[] = {
    // failure, name, caption, text, warning icon, ends window library, ends process, code
    {Failure::kWindowLibraryStart, "window-library-start", caption::kDebug,
     "Failed to initialize GLFW", false, false, false, 0},
    {Failure::kWindowOpen, "window-open", caption::kDebug, "Failed to open window", false, true,
     true, 0},
    {Failure::kUnsupportedContext, "unsupported-context", caption::kDebug, nullptr, false, false,
     true, 0},
    {Failure::kVertexShaderCompile, "vertex-shader-compile", caption::kDebug,
     "Vertex shader compilation error", false, false, true, 0},
    {Failure::kFragmentShaderCompile, "fragment-shader-compile", caption::kDebug,
     "Fragment shader compilation error", false, false, true, 0},
    {Failure::kMeshLoad, "mesh-load", caption::kDebug, "Failed to load mesh", false, true, true, 0},
    {Failure::kAboutRegistration, "about-registration", caption::kAbout,
     "Window Registration Failed!", true, false, false, 0},
    {Failure::kAboutCreation, "about-creation", caption::kAbout, "Window Creation Failed!", true,
     false, true, 0},
    {Failure::kWindowLibraryError, "window-library-error", caption::kError, nullptr, false, false,
     false, 0},
};

static_assert(sizeof kFailureKinds / sizeof kFailureKinds[0] == static_cast<std::size_t>(Failure::kCount),
              "every kind of failure has a row");

void writeToStandardError(const FailureKind& kind, const char* detail) {
    if (detail) std::fprintf(stderr, "%s: %s\n", kind.caption, detail);
    if (kind.text) std::fprintf(stderr, "%s: %s\n", kind.caption, kind.text);
    std::fflush(stderr);
    if (kind.endsProcess) std::exit(kind.exitCode);
}

FailureHandler gHandler = nullptr;

}  // namespace

const FailureKind& failureKind(Failure failure) {
    for (const FailureKind& kind : kFailureKinds)
        if (kind.failure == failure) return kind;
    // Every enumerator has a row; the table test keeps it so.
    std::abort();
}

void setFailureHandler(FailureHandler handler) {
    gHandler = handler;
}

void reportFailure(Failure failure, const char* detail) {
    const FailureKind& kind = failureKind(failure);
    (gHandler ? gHandler : writeToStandardError)(kind, detail);
    // A handler that returns from a failure that ends the process breaks its contract.
    if (kind.endsProcess) std::exit(kind.exitCode);
}

void fail(Failure failure, const char* detail) {
    reportFailure(failure, detail);
    // Only reached for a kind that does not end the process: end it anyway.
    std::exit(failureKind(failure).exitCode);
}

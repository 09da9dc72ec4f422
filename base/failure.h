#pragma once
// The one way a failure reaches the user: every message box that reports a failure,
// and every end of the process that follows one, goes through reportFailure. The
// application installs the handler that shows the boxes; each floor only names the
// kind of failure.

// Message-box captions shared by every part of the program.
namespace caption {
constexpr const char* kInfo = "Info";      // diagnostic information
constexpr const char* kDebug = "Debug";    // failures of the program's own start-up steps
constexpr const char* kError = "Error";    // the window library's error descriptions
constexpr const char* kAbout = "Error!";   // the About window's own failures
}  // namespace caption

enum class Failure {
    kWindowLibraryStart,     // the window library did not start (the window then fails too)
    kWindowOpen,             // no window could be created or attached
    kUnsupportedContext,     // the context cannot run the program; the detail says why
    kVertexShaderCompile,    // the detail is the compiler's log (or the missing text)
    kFragmentShaderCompile,  // the same for the fragment shader
    kMeshLoad,               // a model or the mesh cache could not be loaded
    kAboutRegistration,      // the About window's class could not be registered
    kAboutCreation,          // the About window could not be created
    kWindowLibraryError,     // the window library's own error; the detail is its description
    kCount,                  // not a kind: how many there are (new kinds go above)
};

// What a kind of failure shows and what follows it.
struct FailureKind {
    Failure failure;
    const char* name;             // short and stable, for tests and logs ("mesh-load")
    const char* caption;
    const char* text;             // null: the detail is the whole message
    bool warningIcon;             // else the information icon
    bool endsWindowLibrary;       // the window library is ended before the process
    bool endsProcess;             // else reportFailure returns after the boxes
    int exitCode;
};

// The row of `failure` in the table of kinds.
const FailureKind& failureKind(Failure failure);

// Receives every failure: `detail` (may be null) is shown before the kind's text, in a
// box of the same caption. A handler must not return when the kind ends the process.
using FailureHandler = void (*)(const FailureKind& kind, const char* detail);

// Installs `handler`; null restores the default, which writes "caption: text" lines to
// standard error and, for kinds that end the process, exits with the kind's code.
void setFailureHandler(FailureHandler handler);

// Hands the failure to the installed handler. Returns only for kinds that do not end
// the process.
void reportFailure(Failure failure, const char* detail = nullptr);

// reportFailure for a kind that ends the process.
[[noreturn]] void fail(Failure failure, const char* detail = nullptr);

#pragma once
// Every OpenGL call goes through the entry-point table; including this header gives
// each slot the entry point's own name (glClear, glDrawElements, ...).
#include "gl_api.h"

// The context version recorded by glLoaderInit; 0.0 until then.
struct GLLoaderVersion {
    int major;
    int minor;
};
extern GLLoaderVersion glLoaderVersion;

// The two places an entry point is looked up, in order: the current context's
// proc-address query, then the system OpenGL library's exports. `context` is passed to
// both.
struct GLProcSource {
    void* (*contextQuery)(void* context, const char* name);
    void* (*libraryExport)(void* context, const char* name);
    void* context;
};

// Resolves `name` from `source`: the context query's answer unless it is null or one of
// the values some drivers return for names they do not know (1, 2, 3, -1); then the
// library export. Null when neither has it.
void* glLoaderResolve(const GLProcSource& source, const char* name);

// Fills every slot through the platform's two-step lookup and records the context
// version. Needs a current context. Returns 0, or -1 when glGetIntegerv is missing or
// the context is older than 3.0.
int glLoaderInit();

// glLoaderInit from another source (tests use this to stand in for a driver).
int glLoaderInitFrom(const GLProcSource& source);

// 1 when version major.minor is available by the recorded version, else 0. Any
// requested major below 3 is refused.
int glLoaderIsSupported(int major, int minor);

// The address the two-step lookup finds for `name`, or null.
void* glLoaderGetProcAddress(const char* name);

// The first entry point that the program needs (render/gl_calls.txt) and that stayed
// null, or null when the program has all it needs.
const char* glLoaderFirstMissing();

// Whether the program ever calls the entry point `name` ("glClear"): one it needs, or
// one it calls only when the driver has it. Only those are declared to the program.
bool glLoaderIsCalled(const char* name);

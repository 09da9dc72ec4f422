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

// Resolves a name to an address, or null; `context` is passed through.
using GLProcResolver = void* (*)(void* context, const char* name);

// Fills every slot through the platform's two-step lookup and records the context
// version. Needs a current context. Returns 0, or -1 when glGetIntegerv is missing or
// the context is older than 3.0.
int glLoaderInit();

// glLoaderInit with another resolver (tests use this to stand in for a driver).
int glLoaderInitWith(GLProcResolver resolve, void* context);

// 1 when version major.minor is available by the recorded version, else 0. Any
// requested major below 3 is refused.
int glLoaderIsSupported(int major, int minor);

// The address the two-step lookup finds for `name`, or null.
void* glLoaderGetProcAddress(const char* name);

// The first entry point that the program calls and that stayed null, or null when the
// program has all it calls.
const char* glLoaderFirstMissing();

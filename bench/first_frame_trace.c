// The way from process start to the first frame shown, taken apart without touching
// the program: a library to preload (LD_PRELOAD) that stands between the program and a
// few entry points of the C library, Xlib, GLX and OpenGL, notes when each is first
// called and how long that call took, how often it was called and for how long in all,
// and prints that on stderr when a buffer swap returns (the first unless told):
//   first-frame-trace NAME BEGIN_MS END_MS COUNT TOTAL_MS LAST_END_MS
// BEGIN_MS and END_MS are the first call's start and return, in milliseconds since the
// process started; COUNT and TOTAL_MS cover the calls up to the end of that swap, and
// LAST_END_MS is when the last of them returned.
// Libraries opened with dlopen get a line each ("dlopen:NAME"), in the order opened.
//
// The process start is VESTRELLE_TRACE_T0 (seconds since the epoch, as bash's
// $EPOCHREALTIME gives it just before exec) when set, else the start time in
// /proc/self/stat (10 ms steps). VESTRELLE_TRACE_SWAP=N reports at the end of swap
// number N (the window library clears a new window to black and swaps once, before the
// program draws); with VESTRELLE_TRACE_EXIT=1 the process ends with 0 right after it.
//
// The program opens libGL itself and the window library takes GLX from it with dlsym:
// dlsym and the GL loaders (glXGetProcAddress[ARB]) hand out this library's stand-ins
// for the names below; Xlib is linked and is met through the symbols themselves.
// NOTE: with dlsym standing in, a dlsym(RTLD_NEXT, ...) made elsewhere looks for the
// next definition after this library rather than after its caller. The program makes
// none; a library that made one could find another definition than it meant.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

typedef unsigned int GLenum;
typedef unsigned int GLuint;
typedef unsigned int GLbitfield;
typedef int GLint;
typedef int GLsizei;
typedef ptrdiff_t GLsizeiptr;
typedef void* GLXContext;
typedef void* GLXFBConfig;
typedef XID GLXDrawable;
typedef XID GLXWindow;

// ---------------------------------------------------------------------------------------
// Time

static double gStartRealtime;  // the process start, in seconds since the epoch

static double realtimeNow(void) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

static double msSinceStart(void) {
    return (realtimeNow() - gStartRealtime) * 1000.0;
}

// The start from /proc/self/stat: field 22, clock ticks after boot.
static double startFromProcStat(void) {
    char text[1024] = {0};
    FILE* file = fopen("/proc/self/stat", "r");
    if (!file) return realtimeNow();
    size_t length = fread(text, 1, sizeof text - 1, file);
    fclose(file);
    text[length] = '\0';
    const char* field = strrchr(text, ')');
    unsigned long long ticks = 0;
    if (!field || sscanf(field + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                         &ticks) != 1)
        return realtimeNow();
    struct timespec boot;
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double sinceStart = (double)boot.tv_sec + (double)boot.tv_nsec * 1e-9 -
                              (double)ticks / (double)sysconf(_SC_CLK_TCK);
    return realtimeNow() - sinceStart;
}

// ---------------------------------------------------------------------------------------
// Events

typedef struct {
    char name[96];
    double begin, end;  // the first call's, in ms since the start
    long count;
    double total;       // ms in all calls so far
    double lastEnd;     // the last call's return
} Event;

enum { kMaxEvents = 128 };
static Event gEvents[kMaxEvents];
static int gEventCount;
static int gReported;
static pthread_mutex_t gLock = PTHREAD_MUTEX_INITIALIZER;

static Event* eventNamed(const char* name) {
    for (int i = 0; i < gEventCount; ++i)
        if (strcmp(gEvents[i].name, name) == 0) return &gEvents[i];
    if (gEventCount == kMaxEvents) return NULL;
    Event* event = &gEvents[gEventCount++];
    snprintf(event->name, sizeof event->name, "%s", name);
    event->begin = event->end = -1.0;
    return event;
}

static void noteCall(const char* name, double begin, double end) {
    if (gStartRealtime == 0.0) return;  // before the constructor: the C library's own
    pthread_mutex_lock(&gLock);
    if (!gReported) {
        Event* event = eventNamed(name);
        if (event) {
            if (event->count == 0) {
                event->begin = begin;
                event->end = end;
            }
            ++event->count;
            event->total += end - begin;
            event->lastEnd = end;
        }
    }
    pthread_mutex_unlock(&gLock);
}

static void report(void) {
    pthread_mutex_lock(&gLock);
    if (!gReported) {
        gReported = 1;
        for (int i = 0; i < gEventCount; ++i) {
            const Event* e = &gEvents[i];
            fprintf(stderr, "first-frame-trace %s %.2f %.2f %ld %.2f %.2f\n", e->name, e->begin, e->end, e->count,
                    e->total, e->lastEnd);
        }
        fflush(stderr);
    }
    pthread_mutex_unlock(&gLock);
}

// A call of REAL noted as NAME; the result goes to RESULT.
#define TIMED(name, result, call)             \
    do {                                      \
        const double begin_ = msSinceStart(); \
        result = call;                        \
        noteCall(name, begin_, msSinceStart()); \
    } while (0)
#define TIMED_VOID(name, call)                \
    do {                                      \
        const double begin_ = msSinceStart(); \
        call;                                 \
        noteCall(name, begin_, msSinceStart()); \
    } while (0)

// ---------------------------------------------------------------------------------------
// The real dlsym, and the next definition of a symbol

static void* (*gRealDlsym)(void*, const char*);

static void findRealDlsym(void) {
    if (gRealDlsym) return;
    gRealDlsym = (void* (*)(void*, const char*))dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
    if (!gRealDlsym) gRealDlsym = (void* (*)(void*, const char*))dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
}

static void* nextSymbol(const char* name) {
    findRealDlsym();
    return gRealDlsym(RTLD_NEXT, name);
}

__attribute__((constructor)) static void start(void) {
    const char* t0 = getenv("VESTRELLE_TRACE_T0");
    gStartRealtime = t0 && *t0 ? strtod(t0, NULL) : startFromProcStat();
    findRealDlsym();
    const double now = msSinceStart();
    noteCall("preload", now, now);
}

// ---------------------------------------------------------------------------------------
// main

static int (*gMain)(int, char**, char**);

static int tracedMain(int argc, char** argv, char** envp) {
    const double now = msSinceStart();
    noteCall("main", now, now);
    return gMain(argc, argv, envp);
}

int __libc_start_main(int (*main)(int, char**, char**), int argc, char** argv, void (*init)(void),
                      void (*fini)(void), void (*rtldFini)(void), void* stackEnd) {
    int (*real)(int (*)(int, char**, char**), int, char**, void (*)(void), void (*)(void), void (*)(void), void*) =
        nextSymbol("__libc_start_main");
    gMain = main;
    return real(tracedMain, argc, argv, init, fini, rtldFini, stackEnd);
}

// ---------------------------------------------------------------------------------------
// dlopen

void* dlopen(const char* file, int mode) {
    static void* (*real)(const char*, int);
    if (!real) real = nextSymbol("dlopen");
    void* handle;
    char name[96];
    const char* slash = file ? strrchr(file, '/') : NULL;
    snprintf(name, sizeof name, "dlopen:%s", file ? (slash ? slash + 1 : file) : "(self)");
    TIMED(name, handle, real(file, mode));
    return handle;
}

// ---------------------------------------------------------------------------------------
// Xlib

Display* XOpenDisplay(const char* display) {
    static Display* (*real)(const char*);
    if (!real) real = nextSymbol("XOpenDisplay");
    Display* result;
    TIMED("XOpenDisplay", result, real(display));
    return result;
}

Window XCreateWindow(Display* d, Window parent, int x, int y, unsigned int w, unsigned int h, unsigned int border,
                     int depth, unsigned int cls, Visual* visual, unsigned long mask, XSetWindowAttributes* attrs) {
    static Window (*real)(Display*, Window, int, int, unsigned int, unsigned int, unsigned int, int, unsigned int,
                          Visual*, unsigned long, XSetWindowAttributes*);
    if (!real) real = nextSymbol("XCreateWindow");
    Window result;
    TIMED("XCreateWindow", result, real(d, parent, x, y, w, h, border, depth, cls, visual, mask, attrs));
    return result;
}

int XMapWindow(Display* d, Window w) {
    static int (*real)(Display*, Window);
    if (!real) real = nextSymbol("XMapWindow");
    int result;
    TIMED("XMapWindow", result, real(d, w));
    return result;
}

int XMapRaised(Display* d, Window w) {
    static int (*real)(Display*, Window);
    if (!real) real = nextSymbol("XMapRaised");
    int result;
    TIMED("XMapRaised", result, real(d, w));
    return result;
}

int XSync(Display* d, Bool discard) {
    static int (*real)(Display*, Bool);
    if (!real) real = nextSymbol("XSync");
    int result;
    TIMED("XSync", result, real(d, discard));
    return result;
}

int XGetWindowAttributes(Display* d, Window w, XWindowAttributes* attrs) {
    static int (*real)(Display*, Window, XWindowAttributes*);
    if (!real) real = nextSymbol("XGetWindowAttributes");
    int result;
    TIMED("XGetWindowAttributes", result, real(d, w, attrs));
    return result;
}

// ---------------------------------------------------------------------------------------
// OpenGL, handed out by the GL loaders

#define GL_STAND_IN(ret, name, params, args)        \
    static ret (*real_##name) params;              \
    static ret traced_##name params {              \
        ret result;                                \
        TIMED(#name, result, real_##name args);    \
        return result;                             \
    }
#define GL_STAND_IN_VOID(name, params, args)        \
    static void (*real_##name) params;             \
    static void traced_##name params {             \
        TIMED_VOID(#name, real_##name args);       \
    }

GL_STAND_IN_VOID(glCompileShader, (GLuint s), (s))
GL_STAND_IN_VOID(glLinkProgram, (GLuint p), (p))
GL_STAND_IN_VOID(glGetShaderiv, (GLuint s, GLenum n, GLint* v), (s, n, v))
GL_STAND_IN_VOID(glGetProgramiv, (GLuint p, GLenum n, GLint* v), (p, n, v))
GL_STAND_IN_VOID(glTexImage2D,
                 (GLenum t, GLint l, GLint f, GLsizei w, GLsizei h, GLint b, GLenum fm, GLenum ty, const void* p),
                 (t, l, f, w, h, b, fm, ty, p))
GL_STAND_IN_VOID(glTexSubImage2D,
                 (GLenum t, GLint l, GLint x, GLint y, GLsizei w, GLsizei h, GLenum fm, GLenum ty, const void* p),
                 (t, l, x, y, w, h, fm, ty, p))
GL_STAND_IN_VOID(glTexStorage2D, (GLenum t, GLsizei l, GLenum f, GLsizei w, GLsizei h), (t, l, f, w, h))
GL_STAND_IN_VOID(glRenderbufferStorageMultisample, (GLenum t, GLsizei s, GLenum f, GLsizei w, GLsizei h),
                 (t, s, f, w, h))
GL_STAND_IN_VOID(glBufferData, (GLenum t, GLsizeiptr n, const void* p, GLenum u), (t, n, p, u))
GL_STAND_IN(GLenum, glCheckFramebufferStatus, (GLenum t), (t))
GL_STAND_IN_VOID(glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
GL_STAND_IN_VOID(glClear, (GLbitfield m), (m))
GL_STAND_IN_VOID(glDrawArrays, (GLenum m, GLint f, GLsizei c), (m, f, c))
GL_STAND_IN_VOID(glDrawElements, (GLenum m, GLsizei c, GLenum t, const void* i), (m, c, t, i))
GL_STAND_IN_VOID(glBlitFramebuffer,
                 (GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h, GLbitfield m, GLenum fl),
                 (a, b, c, d, e, f, g, h, m, fl))
GL_STAND_IN_VOID(glFinish, (void), ())
GL_STAND_IN_VOID(glFlush, (void), ())

// ---------------------------------------------------------------------------------------
// GLX, handed out by dlsym and the GL loaders

GL_STAND_IN(GLXFBConfig*, glXGetFBConfigs, (Display * d, int s, int* n), (d, s, n))
GL_STAND_IN(GLXFBConfig*, glXChooseFBConfig, (Display * d, int s, const int* a, int* n), (d, s, a, n))
GL_STAND_IN(XVisualInfo*, glXGetVisualFromFBConfig, (Display * d, GLXFBConfig c), (d, c))
GL_STAND_IN(GLXContext, glXCreateContextAttribsARB, (Display * d, GLXFBConfig c, GLXContext s, Bool r, const int* a),
            (d, c, s, r, a))
GL_STAND_IN(GLXContext, glXCreateNewContext, (Display * d, GLXFBConfig c, int t, GLXContext s, Bool r),
            (d, c, t, s, r))
GL_STAND_IN(GLXWindow, glXCreateWindow, (Display * d, GLXFBConfig c, Window w, const int* a), (d, c, w, a))
GL_STAND_IN(Bool, glXMakeCurrent, (Display * d, GLXDrawable w, GLXContext c), (d, w, c))
GL_STAND_IN(Bool, glXMakeContextCurrent, (Display * d, GLXDrawable w, GLXDrawable r, GLXContext c), (d, w, r, c))
GL_STAND_IN(Bool, glXQueryExtension, (Display * d, int* e, int* v), (d, e, v))
GL_STAND_IN(const char*, glXQueryExtensionsString, (Display * d, int s), (d, s))
GL_STAND_IN_VOID(glXSwapIntervalEXT, (Display * d, GLXDrawable w, int i), (d, w, i))
GL_STAND_IN(int, glXSwapIntervalMESA, (unsigned int i), (i))

static void traced_glXSwapBuffers(Display* d, GLXDrawable w);
static void* traced_glXGetProcAddress(const unsigned char* name);
static void* traced_glXGetProcAddressARB(const unsigned char* name);

typedef struct {
    const char* name;
    void** real;
    void* standIn;
} StandIn;

#define ENTRY(name) {#name, (void**)&real_##name, (void*)traced_##name}
static void (*real_glXSwapBuffers)(Display*, GLXDrawable);
static void* (*real_glXGetProcAddress)(const unsigned char*);
static void* (*real_glXGetProcAddressARB)(const unsigned char*);
static StandIn gStandIns[] = {
    ENTRY(glCompileShader), ENTRY(glLinkProgram), ENTRY(glGetShaderiv), ENTRY(glGetProgramiv),
    ENTRY(glTexImage2D), ENTRY(glTexSubImage2D), ENTRY(glTexStorage2D),
    ENTRY(glRenderbufferStorageMultisample), ENTRY(glBufferData), ENTRY(glCheckFramebufferStatus),
    ENTRY(glViewport), ENTRY(glClear), ENTRY(glDrawArrays), ENTRY(glDrawElements), ENTRY(glBlitFramebuffer),
    ENTRY(glFinish), ENTRY(glFlush), ENTRY(glXGetFBConfigs), ENTRY(glXChooseFBConfig),
    ENTRY(glXGetVisualFromFBConfig), ENTRY(glXCreateContextAttribsARB), ENTRY(glXCreateNewContext),
    ENTRY(glXCreateWindow), ENTRY(glXMakeCurrent), ENTRY(glXMakeContextCurrent), ENTRY(glXQueryExtension),
    ENTRY(glXQueryExtensionsString), ENTRY(glXSwapIntervalEXT), ENTRY(glXSwapIntervalMESA),
    ENTRY(glXSwapBuffers), ENTRY(glXGetProcAddress), ENTRY(glXGetProcAddressARB),
};

// The stand-in for `name`, its real entry point kept; `real` itself when there is none.
static void* standInFor(const char* name, void* real) {
    if (!real) return NULL;
    for (size_t i = 0; i < sizeof gStandIns / sizeof gStandIns[0]; ++i) {
        if (strcmp(gStandIns[i].name, name) != 0) continue;
        if (real == gStandIns[i].standIn) return real;
        *gStandIns[i].real = real;
        return gStandIns[i].standIn;
    }
    return real;
}

// Each of the first swaps gets a line of its own ("glXSwapBuffers#1", ...); the report
// is made when swap number VESTRELLE_TRACE_SWAP (1 unless set) returns.
static void traced_glXSwapBuffers(Display* d, GLXDrawable w) {
    static long swaps;
    static long reportAt;
    if (!reportAt) {
        const char* at = getenv("VESTRELLE_TRACE_SWAP");
        reportAt = at && atol(at) > 0 ? atol(at) : 1;
    }
    char name[48];
    snprintf(name, sizeof name, "glXSwapBuffers#%ld", ++swaps);
    TIMED_VOID(name, real_glXSwapBuffers(d, w));
    if (swaps == reportAt) {
        report();
        const char* exitAfter = getenv("VESTRELLE_TRACE_EXIT");
        if (exitAfter && strcmp(exitAfter, "1") == 0) _exit(0);
    }
}

// The program's own loader asks for the "gl" names; the window library for "glX" ones.
static void* lookUp(void* (*real)(const unsigned char*), const unsigned char* name) {
    void* result;
    const char* kind = strncmp((const char*)name, "glX", 3) == 0 ? "getProcAddress:glX" : "getProcAddress:gl";
    TIMED(kind, result, real(name));
    return standInFor((const char*)name, result);
}

static void* traced_glXGetProcAddress(const unsigned char* name) {
    return lookUp(real_glXGetProcAddress, name);
}

static void* traced_glXGetProcAddressARB(const unsigned char* name) {
    return lookUp(real_glXGetProcAddressARB, name);
}

void* dlsym(void* handle, const char* name) {
    findRealDlsym();
    return standInFor(name, gRealDlsym(handle, name));
}

__attribute__((destructor)) static void finish(void) {
    // A run that never swapped still tells how far it got.
    if (!gReported) {
        const double now = msSinceStart();
        noteCall("exit-without-swap", now, now);
        report();
    }
}

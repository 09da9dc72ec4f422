#pragma once
// Records the window-library calls of the context request and the swap interval
// (WindowHint, its two arguments as values; SwapInterval) into the live GLCallRecorder,
// in order with the GL calls, passing each on to the library: the slots of
// gWindowLibraryCalls are wrapped while a recorder of this kind lives.
#include "app/glfw_context_hints.h"
#include "render/gl_call_recorder.h"

class WindowLibraryRecorder {
public:
    WindowLibraryRecorder() : real_(gWindowLibraryCalls) {
        realCalls() = real_;
        gWindowLibraryCalls = {windowHint, swapInterval};
    }
    ~WindowLibraryRecorder() { gWindowLibraryCalls = real_; }
    WindowLibraryRecorder(const WindowLibraryRecorder&) = delete;
    WindowLibraryRecorder& operator=(const WindowLibraryRecorder&) = delete;

private:
    static WindowLibraryCalls& realCalls() {
        static WindowLibraryCalls calls = {};
        return calls;
    }
    static void windowHint(int hint, int value) {
        GLCallRecorder::note({"WindowHint", -1, {static_cast<float>(hint), static_cast<float>(value)}, 0});
        realCalls().windowHint(hint, value);
    }
    static void swapInterval(int interval) {
        GLCallRecorder::note({"SwapInterval", -1, {static_cast<float>(interval)}, 0});
        realCalls().swapInterval(interval);
    }

    WindowLibraryCalls real_;
};

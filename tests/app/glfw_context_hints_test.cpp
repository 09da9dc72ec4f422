// The scene's context as the window library's hints, recorded on their way to it.
#include "app/glfw_context_hints.h"

#include <gtest/gtest.h>

#include "app/context_request.h"
#include "app/window_library_recorder.h"
#include "render/gl_call_recorder.h"

namespace {

TEST(GLFWContextHints, ContextRequestIsPinned) {
    GLCallRecorder recorder;
    WindowLibraryRecorder library;
    requestSceneContext();
    EXPECT_EQ(hintsOf(recorder.calls), kContextRequest);
}

}  // namespace

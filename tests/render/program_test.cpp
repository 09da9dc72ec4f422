/*
 * Checks the shader programs built from text resources: the scene's vertex and fragment pairs
 * compile and link, names the shaders read are active while declared or bound but unread names
 * report -1, each text is cut at its marker line, and location lookups reach OpenGL once per name
 * through a cache shared by attributes and uniforms. The registry is checked to keep the first
 * program added under a name and to switch the current program only for registered names. Failure
 * paths run in child processes through EXPECT_EXIT and are judged by what they write to standard
 * error and by their exit code.
 */
#include "render/program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/failure_kinds.h"
#include "platform/resources.h"
#include "render/gl_test_fixture.h"
#include "resources/text_resources.h"
#include "resources/resource_ids.h"

namespace {

class ProgramTest : public GLTest {};

// Starts at GL_FALSE so a query that writes nothing reads as not linked.
GLint linkStatus(GLuint program) {
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status;
}

TEST_F(ProgramTest, SceneProgramsCompileAndLink) {
    struct Case {
        const char* name;
        int vertexId, fragmentId;
        const char* activeAttribute;
        const char* activeUniform;
        const char* inactive;  // declared or bound by the drawables, never read
    };
    const Case cases[] = {
        {"heart", RES_HEART_VERT, RES_HEART_FRAG, "material_specular", "light_pos", "position_bitangent"},
        {"heart's misspelt bitangent is not read either", RES_HEART_VERT, RES_HEART_FRAG, "position_normal", "model_world",
         "position_bitagent"},
        {"heart's tangent is not read", RES_HEART_VERT, RES_HEART_FRAG, "material_ambient", "world_projection",
         "position_tangent"},
        {"background", RES_BACKGROUND_VERT, RES_BACKGROUND_FRAG, "position", "ballTurn", "position_normal"},
        {"background reads only the full matrix", RES_BACKGROUND_VERT, RES_BACKGROUND_FRAG, "position", "model_projection",
         "model_world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLFWProgram program(c.vertexId, c.fragmentId);
        EXPECT_NE(program.getProgramId(), 0u);
        EXPECT_EQ(linkStatus(program.getProgramId()), GL_TRUE);
        EXPECT_GE(program.getAttribLocation(c.activeAttribute), 0);
        EXPECT_GE(program.getUniformLocation(c.activeUniform), 0);
        // OpenGL gives -1 for an attribute the linked program does not use, even when the
        // drawables bind or declare it.
        EXPECT_EQ(program.getAttribLocation(c.inactive), -1);
        EXPECT_EQ(program.getUniformLocation(c.inactive), -1);  // served from the cache
    }
    // front() is only evaluated when the expectation fails, that is when the list is non-empty,
    // because gtest streams the message only on failure.
    EXPECT_TRUE(messages().empty()) << messages().front();
}

TEST_F(ProgramTest, BackgroundUsesTheViewportUniforms) {
    GLFWProgram program(RES_BACKGROUND_VERT, RES_BACKGROUND_FRAG);
    for (const char* name : {"ballTurn", "ballRise", "viewportWidth", "viewportHeight"}) {
        SCOPED_TRACE(name);
        EXPECT_GE(program.getUniformLocation(name), 0);
    }
}

// Each text ends at a "//~" line; what follows the marker never reaches the compiler.
TEST_F(ProgramTest, ShaderTextsEndAtTheirMarkerLine) {
    struct Case {
        int id;
        const char* version;
        bool textAfterMarker;
    };
    // Only the background fragment text has bytes after its marker line, including a second "void
    // main" that must stay out of the compiled text.
    const Case cases[] = {{RES_BACKGROUND_FRAG, "#version 110", true}, {RES_BACKGROUND_VERT, "#version 110", false},
                          {RES_HEART_VERT, "#version 130", false}, {RES_HEART_FRAG, "#version 130", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        platform::ResourceBytes raw;
        ASSERT_TRUE(platform::findResource("TEXTFILE", c.id, &raw));
        std::string whole(reinterpret_cast<const char*>(raw.data), raw.size);
        std::vector<char> buffer(GLFWProgram::kTextBufferSize);
        // The returned length must equal the C-string length of the buffer, so the text is
        // terminated right after the marker's "//".
        int length = readTextResource(c.id, buffer.data(), GLFWProgram::kTextCapacity);
        std::string text(buffer.data());
        ASSERT_EQ(static_cast<int>(text.size()), length);
        // rfind from position 0 only matches at the start, so this checks the text begins with the
        // version line.
        EXPECT_EQ(text.rfind(c.version, 0), 0u);
        // The marker line: "//" ends the text, "~" follows right after.
        EXPECT_EQ(text.substr(text.size() - 4), "\r\n//");
        // The raw resource carries on from the cut with the rest of the marker line, so the cut
        // falls between "//" and "~".
        EXPECT_EQ(whole.substr(length, 3), "~\r\n");
        EXPECT_EQ(whole.size() > static_cast<std::size_t>(length) + 3, c.textAfterMarker);
        // find and rfind agree only when "void main" appears at most once in the compiled text.
        EXPECT_EQ(text.find("void main"), text.rfind("void main"));
        if (c.textAfterMarker) {
            EXPECT_NE(whole.find("void main", length), std::string::npos);
        }
    }
}

// Counters and the saved loader functions used by the counting wrappers below.
int gUniformQueries = 0;
int gAttribQueries = 0;
PFNGLGETUNIFORMLOCATIONPROC gRealGetUniformLocation = nullptr;
PFNGLGETATTRIBLOCATIONPROC gRealGetAttribLocation = nullptr;

// Counts each uniform lookup and forwards it to the loader's previous function, so results are
// unchanged.
GLint VGL_APIENTRY countedGetUniformLocation(GLuint program, const GLchar* name) {
    ++gUniformQueries;
    return gRealGetUniformLocation(program, name);
}

GLint VGL_APIENTRY countedGetAttribLocation(GLuint program, const GLchar* name) {
    ++gAttribQueries;
    return gRealGetAttribLocation(program, name);
}

TEST_F(ProgramTest, LocationCacheAsksOpenGLOncePerName) {
    GLFWProgram program(RES_HEART_VERT, RES_HEART_FRAG);
    // The program is built first and the counters reset after wrapping, so only the lookups below
    // are counted; original() gives the function the slot held before, which the wrappers call.
    SlotWrap<PFNGLGETUNIFORMLOCATIONPROC> uniforms(&vgl_glGetUniformLocation, countedGetUniformLocation);
    SlotWrap<PFNGLGETATTRIBLOCATIONPROC> attribs(&vgl_glGetAttribLocation, countedGetAttribLocation);
    gRealGetUniformLocation = uniforms.original();
    gRealGetAttribLocation = attribs.original();
    gUniformQueries = gAttribQueries = 0;

    EXPECT_EQ(program.getUniformLocation("no_such_uniform"), -1);
    // A missing name is cached with its -1 as well: the repeat does not reach OpenGL, so the count
    // stays 1.
    EXPECT_EQ(program.getUniformLocation("no_such_uniform"), -1);
    EXPECT_EQ(gUniformQueries, 1);

    GLint light = program.getUniformLocation("light_pos");
    EXPECT_GE(light, 0);
    EXPECT_EQ(program.getUniformLocation("light_pos"), light);
    // Two queries in all: one for the missing name and one for light_pos, whose repeat came from
    // the cache.
    EXPECT_EQ(gUniformQueries, 2);

    EXPECT_EQ(program.getAttribLocation("position_bitangent"), -1);
    EXPECT_EQ(program.getAttribLocation("position_bitangent"), -1);
    EXPECT_EQ(gAttribQueries, 1);

    // One map serves both kinds: a name cached by either query answers the other.
    EXPECT_EQ(program.getAttribLocation("light_pos"), light);
    EXPECT_EQ(gAttribQueries, 1);
}

TEST_F(ProgramTest, RegistryKeepsTheFirstProgramOfAName) {
    GLFWProgramRegistry registry;
    // An unknown name gives a null program and an id of 0.
    EXPECT_EQ(registry.getProgram("BigHeartProgram"), nullptr);
    EXPECT_EQ(registry.getProgramId("BigHeartProgram"), 0);

    registry.addProgram("BigHeartProgram", RES_HEART_VERT, RES_HEART_FRAG);
    registry.addProgram("BackgroundProgram", RES_BACKGROUND_VERT, RES_BACKGROUND_FRAG);
    GLFWProgram* heart = registry.getProgram("BigHeartProgram");
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(registry.getProgramId("BigHeartProgram"), static_cast<GLint>(heart->getProgramId()));
    EXPECT_NE(registry.getProgramId("BackgroundProgram"), registry.getProgramId("BigHeartProgram"));

    // Adding under a taken name keeps the first program, which still has the heart's
    // material_diffuse attribute.
    registry.addProgram("BigHeartProgram", RES_BACKGROUND_VERT, RES_BACKGROUND_FRAG);
    EXPECT_EQ(registry.getProgram("BigHeartProgram"), heart);
    EXPECT_EQ(registry.getProgramId("BigHeartProgram"), static_cast<GLint>(heart->getProgramId()));
    EXPECT_GE(registry.getProgram("BigHeartProgram")->getAttribLocation("material_diffuse"), 0);

    struct Case {
        const char* name;
        GLint expectedCurrent;
    };
    // Expected ids are read before the loop; the unregistered case expects the heart program
    // because it is the one left current by the previous case, so the order of cases matters.
    const Case cases[] = {
        {"BackgroundProgram", registry.getProgramId("BackgroundProgram")},
        {"BigHeartProgram", registry.getProgramId("BigHeartProgram")},
        {"Unregistered", registry.getProgramId("BigHeartProgram")},  // nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        registry.useProgram(c.name);
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(current, c.expectedCurrent);
    }
    // Unbinds the program so later tests start with none current.
    glUseProgram(0);
    EXPECT_TRUE(messages().empty());
}

// A deliberately broken fragment text after a good vertex text, built in a child
// process (the failure ends the process). Each box is written to standard error as
// "[box N caption] text" on one line.
int gBoxes = 0;
// Replaces CR and LF with spaces so every box stays on one line, and flushes so the text reaches
// standard error before the process ends.
void boxToStderr(const char* caption, const char* text, platform::MessageIcon) {
    std::string flat(text);
    for (char& ch : flat)
        if (ch == '\n' || ch == '\r') ch = ' ';
    std::fprintf(stderr, "[box %d %s] %s ", ++gBoxes, caption, flat.c_str());
    std::fflush(stderr);
}

void buildBrokenFragmentProgram() {
    platform::setMessageSink(boxToStderr);
    // If GLFW, the hidden window or the loader cannot start, the child returns without any box,
    // and the death test fails on the missing output.
    if (!glfwInit() || !createHiddenGLWindow(16, 16) || glLoaderInit() != 0) return;
    const char* vertex = "#version 110\nvoid main() { gl_Position = vec4(0.0); }\n";
    const char* fragment = "#version 110\nvoid main() { gl_FragColor = undeclared_name; }\n";
    // Built from literal texts rather than resources; the fragment text reads an undeclared name,
    // so its compile fails after the vertex shader compiled.
    GLFWProgram program(ShaderTexts{vertex, fragment});
    // Written only if construction comes back, leaving a trace in the child's output.
    std::fprintf(stderr, "construction returned");
}

// A missing shader text fails as a compile error of its own shader.
TEST(ProgramDeathTest, MissingShaderTextFailsAsItsShadersCompile) {
    struct Case {
        GLenum type;
        const char* expected;
    };
    // The patterns are anchored at both ends, so the child's standard error must be exactly the
    // one failure line for the shader whose text is missing.
    const Case cases[] = {{GL_VERTEX_SHADER, "^failure vertex-shader-compile\n$"},
                          {GL_FRAGMENT_SHADER, "^failure fragment-shader-compile\n$"}};
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                setFailureHandler(printFailureKind);
                readShaderText(9999, c.type);
            },
            testing::ExitedWithCode(0), c.expected);
    }
}

TEST(ProgramDeathTest, BrokenFragmentShowsTheLogThenTheErrorAndExitsZero) {
    // The threadsafe style reruns the test binary for the child instead of forking, so GLFW and
    // the loader start in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Box 1 is the compile log naming undeclared_name, and box 2 the error caption text, both
    // shown under the "Debug" caption.
    EXPECT_EXIT(buildBrokenFragmentProgram(), testing::ExitedWithCode(0),
                "\\[box 1 Debug\\] .*undeclared_name.*\\[box 2 Debug\\] Fragment shader compilation error ");
}

}  // namespace

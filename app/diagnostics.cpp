/*
 * Builds two plain-text reports, three floats and a summary of the current GL context, and shows
 * each in an "Info" message box with the information icon. The text builders return strings and
 * the show functions only wrap them, so the text can be produced without a box. glInfoText needs a
 * current context with loaded entry points, and it also writes version, profile mask and flags
 * into the caller's description.
 */
#include "app/diagnostics.h"

#include <sstream>

#include "base/failure.h"
#include "platform/message_box.h"
#include "render/gl_loader.h"

// Lines are separated by "\r\n", as in the GL report.
std::string threeFloatsText(float x, float y, float z) {
    std::ostringstream text;
    text << "Float X: " << x << "\r\nFloat Y: " << y << "\r\nFloat Z: " << z;
    return text.str();
}

void showThreeFloats(float x, float y, float z) {
    platform::showMessageBox(caption::kInfo, threeFloatsText(x, y, z).c_str(),
                             platform::MessageIcon::Information);
}

// The seven limits start at 0 so each has a defined value in the text even if its query is not
// answered.
std::string glInfoText(GLContextDescription* context) {
    GLint maxAttribs = 0, maxVertexUniforms = 0, maxFragmentUniforms = 0;
    GLint maxIndices = 0, maxVertices = 0, maxTextureSize = 0, maxUniformLocations = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &context->glMajor);
    glGetIntegerv(GL_MINOR_VERSION, &context->glMinor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &context->glProfileMask);
    glGetIntegerv(GL_CONTEXT_FLAGS, &context->glContextFlags);
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttribs);
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &maxVertexUniforms);
    glGetIntegerv(GL_MAX_FRAGMENT_UNIFORM_COMPONENTS, &maxFragmentUniforms);
    glGetIntegerv(GL_MAX_ELEMENTS_INDICES, &maxIndices);
    glGetIntegerv(GL_MAX_ELEMENTS_VERTICES, &maxVertices);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    glGetIntegerv(GL_MAX_UNIFORM_LOCATIONS, &maxUniformLocations);

    // glGetString can return null, for instance when no context is current; the lambda turns that
    // into an empty text so the stream never receives a null pointer.
    auto str = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? reinterpret_cast<const char*>(s) : "";
    };
    std::ostringstream text;
    text << "OpenGL Major and Minor version: " << context->glMajor << "." << context->glMinor
         << "\r\nOpenGL Version string: " << str(GL_VERSION)
         << "\r\nOpenGL Renderer string: " << str(GL_RENDERER)
         << "\r\nMax Attrib Count: " << maxAttribs
         << "\r\nMax Uniform Locations: " << maxUniformLocations
         << "\r\nMax Vertex Uniform Count: " << maxVertexUniforms
         << "\r\nMax Fragment Uniform Count: " << maxFragmentUniforms
         << "\r\nMax Elements Indices: " << maxIndices
         << "\r\nMax Elements Vertices: " << maxVertices
         << "\r\nMax Texture Size: " << maxTextureSize;
    return text.str();
}

void showGLInfo(GLContextDescription* context) {
    platform::showMessageBox(caption::kInfo, glInfoText(context).c_str(),
                             platform::MessageIcon::Information);
}

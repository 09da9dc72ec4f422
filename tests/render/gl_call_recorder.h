/*
 * Swaps function pointers in the loader's vgl_gl* slots for the static wrappers below, and puts
 * the saved pointers back in the destructor. Each wrapper appends a GLCall built from its
 * arguments to the recorder reached through instance(), then forwards to the function the slot
 * held before, so drawing still happens. The wrappers are plain functions without an object, so
 * the recorder is reached through a static pointer that the constructor sets and the destructor
 * clears. Tests read calls in order, or filter it by name with only().
 */
#pragma once
// Records the calls that the program makes through some entry-point table slots,
// passing each on to the driver: the slots are wrapped while a recorder lives. A
// recorder made with kStateCalls also records the fixed-state calls (Enable, Disable,
// CullFace, FrontFace, DepthFunc, DepthRange, BlendFunc). Calls that do not go through
// the table (the window library's, in the app tests) can be added with note().
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "render/gl_loader.h"

// One recorded call. Which arguments land in which field depends on the entry point, as each
// wrapper below sets them.
struct GLCall {
    std::string name;         // the entry point, without "gl"
    GLint location = -1;      // uniform or attribute location; the target for binds
    std::vector<float> values;  // uploaded floats, or the integer arguments as floats
    std::uintptr_t pointer = 0;  // offsets and data pointers
};

class GLCallRecorder {
public:
    // Names the constructor's argument at the call site, as in GLCallRecorder
    // recorder(GLCallRecorder::kStateCalls).
    static constexpr bool kStateCalls = true;

    // instance() is set before any slot is wrapped, so a wrapper can never run without a recorder.
    // stateCalls_ tells the destructor which slots it has to restore.
    explicit GLCallRecorder(bool stateCalls = false) : stateCalls_(stateCalls) {
        instance() = this;
        if (stateCalls_) {
            wrap(&vgl_glEnable, enable, &real_.enable);
            wrap(&vgl_glDisable, disable, &real_.disable);
            wrap(&vgl_glCullFace, cullFace, &real_.cullFace);
            wrap(&vgl_glFrontFace, frontFace, &real_.frontFace);
            wrap(&vgl_glDepthFunc, depthFunc, &real_.depthFunc);
            wrap(&vgl_glDepthRange, depthRange, &real_.depthRange);
            wrap(&vgl_glBlendFunc, blendFunc, &real_.blendFunc);
        }
        wrap(&vgl_glUniformMatrix4fv, uniformMatrix4fv, &real_.uniformMatrix4fv);
        wrap(&vgl_glUniform1f, uniform1f, &real_.uniform1f);
        wrap(&vgl_glUniform2f, uniform2f, &real_.uniform2f);
        wrap(&vgl_glUniform3fv, uniform3fv, &real_.uniform3fv);
        wrap(&vgl_glEnableVertexAttribArray, enableVertexAttribArray, &real_.enableVertexAttribArray);
        wrap(&vgl_glVertexAttribPointer, vertexAttribPointer, &real_.vertexAttribPointer);
        wrap(&vgl_glDrawElements, drawElements, &real_.drawElements);
        wrap(&vgl_glBindBuffer, bindBuffer, &real_.bindBuffer);
        wrap(&vgl_glBufferData, bufferData, &real_.bufferData);
        wrap(&vgl_glViewport, viewport, &real_.viewport);
        wrap(&vgl_glUseProgram, useProgram, &real_.useProgram);
    }
    // Each wrapped slot gets back the pointer it held at construction. Slots that were not wrapped
    // are left alone.
    ~GLCallRecorder() {
        vgl_glUniformMatrix4fv = real_.uniformMatrix4fv;
        vgl_glUniform1f = real_.uniform1f;
        vgl_glUniform2f = real_.uniform2f;
        vgl_glUniform3fv = real_.uniform3fv;
        vgl_glEnableVertexAttribArray = real_.enableVertexAttribArray;
        vgl_glVertexAttribPointer = real_.vertexAttribPointer;
        vgl_glDrawElements = real_.drawElements;
        vgl_glBindBuffer = real_.bindBuffer;
        vgl_glBufferData = real_.bufferData;
        vgl_glViewport = real_.viewport;
        vgl_glUseProgram = real_.useProgram;
        if (stateCalls_) {
            vgl_glEnable = real_.enable;
            vgl_glDisable = real_.disable;
            vgl_glCullFace = real_.cullFace;
            vgl_glFrontFace = real_.frontFace;
            vgl_glDepthFunc = real_.depthFunc;
            vgl_glDepthRange = real_.depthRange;
            vgl_glBlendFunc = real_.blendFunc;
        }
        instance() = nullptr;
    }
    // Copying is deleted because a copy's destructor would restore the slots and clear instance()
    // while the original still expects to record.
    GLCallRecorder(const GLCallRecorder&) = delete;
    GLCallRecorder& operator=(const GLCallRecorder&) = delete;

    // All recorded calls, in the order they were made, whether appended by a wrapper or by note().
    std::vector<GLCall> calls;

    // Adds `call` to the calls of the live recorder, if any, in order with the rest.
    static void note(GLCall call) {
        // The wrappers assume a live recorder, but note() checks first, so it can be called
        // whether or not one exists.
        if (instance()) instance()->calls.push_back(std::move(call));
    }

    // The recorded calls whose name is one of `names`, in order.
    std::vector<GLCall> only(std::initializer_list<const char*> names) const {
        // The output keeps the recording order of calls, not the order of names; a name listed
        // twice copies each of its calls twice.
        std::vector<GLCall> out;
        for (const GLCall& call : calls)
            for (const char* name : names)
                if (call.name == name) out.push_back(call);
        return out;
    }

private:
    // The functions the slots held when the recorder was made. The wrappers forward to them and
    // the destructor writes them back.
    struct Real {
        PFNGLUNIFORMMATRIX4FVPROC uniformMatrix4fv;
        PFNGLUNIFORM1FPROC uniform1f;
        PFNGLUNIFORM2FPROC uniform2f;
        PFNGLUNIFORM3FVPROC uniform3fv;
        PFNGLENABLEVERTEXATTRIBARRAYPROC enableVertexAttribArray;
        PFNGLVERTEXATTRIBPOINTERPROC vertexAttribPointer;
        PFNGLDRAWELEMENTSPROC drawElements;
        PFNGLBINDBUFFERPROC bindBuffer;
        PFNGLBUFFERDATAPROC bufferData;
        PFNGLVIEWPORTPROC viewport;
        PFNGLUSEPROGRAMPROC useProgram;
        PFNGLENABLEPROC enable;
        PFNGLDISABLEPROC disable;
        PFNGLCULLFACEPROC cullFace;
        PFNGLFRONTFACEPROC frontFace;
        PFNGLDEPTHFUNCPROC depthFunc;
        PFNGLDEPTHRANGEPROC depthRange;
        PFNGLBLENDFUNCPROC blendFunc;
    };

    // The slot's current pointer is saved before it is overwritten, so the wrapper forwards to
    // exactly what the table held.
    template <typename Proc>
    static void wrap(Proc* slot, Proc replacement, Proc* saved) {
        *saved = *slot;
        *slot = replacement;
    }
    // Defined in the class, so the function is inline and every test file that includes this
    // header shares the one pointer. It is null whenever no recorder is alive.
    static GLCallRecorder*& instance() {
        static GLCallRecorder* self = nullptr;
        return self;
    }
    // instance() is not checked here, because only the wrappers call record() and they sit in the
    // table only while a recorder lives.
    static void record(GLCall call) { instance()->calls.push_back(std::move(call)); }
    static const Real& real() { return instance()->real_; }

    static void VGL_APIENTRY uniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose,
                                              const GLfloat* value) {
        // Sixteen floats are copied per matrix, so count 2 records 32 values. The transpose flag
        // goes in the pointer field as 0 or 1.
        record({"UniformMatrix4fv", location, std::vector<float>(value, value + 16 * count),
                transpose});
        real().uniformMatrix4fv(location, count, transpose, value);
    }
    static void VGL_APIENTRY uniform1f(GLint location, GLfloat v0) {
        record({"Uniform1f", location, {v0}, 0});
        real().uniform1f(location, v0);
    }
    static void VGL_APIENTRY uniform2f(GLint location, GLfloat v0, GLfloat v1) {
        record({"Uniform2f", location, {v0, v1}, 0});
        real().uniform2f(location, v0, v1);
    }
    static void VGL_APIENTRY uniform3fv(GLint location, GLsizei count, const GLfloat* value) {
        // Three floats per vector: count 4 records 12 values.
        record({"Uniform3fv", location, std::vector<float>(value, value + 3 * count), 0});
        real().uniform3fv(location, count, value);
    }
    static void VGL_APIENTRY enableVertexAttribArray(GLuint index) {
        record({"EnableVertexAttribArray", static_cast<GLint>(index), {}, 0});
        real().enableVertexAttribArray(index);
    }
    static void VGL_APIENTRY vertexAttribPointer(GLuint index, GLint size, GLenum type,
                                                 GLboolean normalized, GLsizei stride,
                                                 const void* pointer) {
        // Size, type, normalized and stride become the four values, and the offset becomes the
        // pointer. For example, size 3, GL_FLOAT, not normalized, stride 24 and offset 12 record
        // {3, GL_FLOAT, 0, 24} and 12.
        record({"VertexAttribPointer", static_cast<GLint>(index),
                {static_cast<float>(size), static_cast<float>(type), static_cast<float>(normalized),
                 static_cast<float>(stride)},
                reinterpret_cast<std::uintptr_t>(pointer)});
        real().vertexAttribPointer(index, size, type, normalized, stride, pointer);
    }
    static void VGL_APIENTRY drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
        // A draw has no location, so -1 is stored. Mode, count and index type are the values, and
        // the index offset is the pointer.
        record({"DrawElements", -1,
                {static_cast<float>(mode), static_cast<float>(count), static_cast<float>(type)},
                reinterpret_cast<std::uintptr_t>(indices)});
        real().drawElements(mode, count, type, indices);
    }
    static void VGL_APIENTRY bindBuffer(GLenum target, GLuint buffer) {
        // The target takes the location field, as GLCall notes, and the buffer name is the only
        // value.
        record({"BindBuffer", static_cast<GLint>(target), {static_cast<float>(buffer)}, 0});
        real().bindBuffer(target, buffer);
    }
    static void VGL_APIENTRY bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
        // Size and usage are stored as floats, so a size above 2^24 bytes is rounded.
        record({"BufferData", static_cast<GLint>(target), {static_cast<float>(size), static_cast<float>(usage)},
                reinterpret_cast<std::uintptr_t>(data)});
        real().bufferData(target, size, data, usage);
    }
    static void VGL_APIENTRY viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
        record({"Viewport", -1,
                {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                 static_cast<float>(height)},
                0});
        real().viewport(x, y, width, height);
    }
    static void VGL_APIENTRY useProgram(GLuint program) {
        // The program name goes in the location field, with no values.
        record({"UseProgram", static_cast<GLint>(program), {}, 0});
        real().useProgram(program);
    }

    // These wrappers reach the table only when kStateCalls was passed.
    static void VGL_APIENTRY enable(GLenum cap) {
        record({"Enable", -1, {static_cast<float>(cap)}, 0});
        real().enable(cap);
    }
    static void VGL_APIENTRY disable(GLenum cap) {
        record({"Disable", -1, {static_cast<float>(cap)}, 0});
        real().disable(cap);
    }
    static void VGL_APIENTRY cullFace(GLenum mode) {
        record({"CullFace", -1, {static_cast<float>(mode)}, 0});
        real().cullFace(mode);
    }
    static void VGL_APIENTRY frontFace(GLenum mode) {
        record({"FrontFace", -1, {static_cast<float>(mode)}, 0});
        real().frontFace(mode);
    }
    static void VGL_APIENTRY depthFunc(GLenum func) {
        record({"DepthFunc", -1, {static_cast<float>(func)}, 0});
        real().depthFunc(func);
    }
    static void VGL_APIENTRY depthRange(GLdouble nearValue, GLdouble farValue) {
        // The doubles are narrowed to float; 0.25 and 0.75 survive exactly.
        record({"DepthRange", -1, {static_cast<float>(nearValue), static_cast<float>(farValue)}, 0});
        real().depthRange(nearValue, farValue);
    }
    static void VGL_APIENTRY blendFunc(GLenum source, GLenum destination) {
        record({"BlendFunc", -1, {static_cast<float>(source), static_cast<float>(destination)}, 0});
        real().blendFunc(source, destination);
    }

    // Read by the destructor so that it restores the state slots only if the constructor wrapped
    // them.
    bool stateCalls_ = false;
    // Value-initialised, so the entries for state calls stay null when those slots are not
    // wrapped.
    Real real_{};
};

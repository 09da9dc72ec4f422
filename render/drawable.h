#pragma once
#include <memory>

#include "render/gl_loader.h"
#include "base/math.h"

class GLFWCamera;
class GLFWProgram;
class GLFWProgramRegistry;
class GLFWSceneInfo;
class GLFWVertexBuffer;
class InterleavedGeometry;
struct SharedVertices;

// One indexed triangle mesh drawn with one named program. It owns its geometry and its
// vertex buffer; scene info, camera and registry are the scene's.
class GLFWDrawableObject {
public:
    // Model-backed: imports the OBJ resource `modelId` with the MTL resource
    // `materialId` at `scale` (a model that cannot be imported ends the process).
    GLFWDrawableObject(GLFWSceneInfo* sceneInfo, GLFWCamera* camera, GLFWProgramRegistry* registry,
                       const char* programName, int modelId, int materialId, float scale);
    // Cache-backed: views `vertexCount` records of resource `vertexId` and `indexCount`
    // indices of resource `indexId` in place.
    GLFWDrawableObject(GLFWSceneInfo* sceneInfo, GLFWCamera* camera, GLFWProgramRegistry* registry,
                       const char* programName, int vertexId, int vertexCount, int indexId,
                       int indexCount);
    // Destroys the geometry, then the vertex buffer.
    virtual ~GLFWDrawableObject();
    GLFWDrawableObject(const GLFWDrawableObject&) = delete;
    GLFWDrawableObject& operator=(const GLFWDrawableObject&) = delete;

    // Object space to world space for the next draws.
    void setModelMatrix(Matrix4f model) { model_ = model; }
    // Resolves the program by its name and the locations of the uniforms that drawing
    // sets, registers the attributes and uploads the buffers, with the corners that the
    // program cannot tell apart folded into shared vertices; once, before the first draw.
    void init();
    // Program, matrices, the subclass's uniforms, buffers, one indexed draw, with
    // `projectionView` = P x V: the frame's, multiplied once for all its drawables.
    void draw(const Matrix4f& projectionView);
    // The same with the camera's projection times its view, for a drawable drawn alone.
    void draw();
    // Uploads "model_world" = M, "world_projection" = P x V, "model_projection" =
    // P x V x M to the current program.
    void setMatrixUniforms(const Matrix4f& projectionView);
    // Writes the geometry as the two mesh-cache files in the current directory.
    bool saveCache() const;

    const InterleavedGeometry* geometry() const { return geometry_.get(); }
    GLFWVertexBuffer* vertexBuffer() const { return vertexBuffer_.get(); }
    // What init uploaded instead of the geometry's own arrays; null when it uploaded those.
    const SharedVertices* sharedVertices() const { return shared_.get(); }

protected:
    // Registers the drawable's vertex attributes with its vertex buffer.
    virtual void declareAttributes() = 0;
    // Looks up the locations of the drawable's own uniforms in program_ (not null).
    virtual void findUniforms() = 0;
    // Uploads the drawable's own uniforms to the current program.
    virtual void setUniforms() = 0;
    // Runs right after the program is made current.
    virtual void prepareDraw() = 0;

    GLFWSceneInfo* sceneInfo_;
    GLFWProgramRegistry* registry_;
    std::unique_ptr<InterleavedGeometry> geometry_;
    std::unique_ptr<GLFWVertexBuffer> vertexBuffer_;
    GLFWCamera* camera_;
    const char* programName_;
    GLFWProgram* program_ = nullptr;  // resolved from programName_ by init
    Matrix4f model_;

private:
    // Where the three matrices go, -1 for those the program does not read; found by init.
    GLint modelWorldLocation_ = -1;
    GLint worldProjectionLocation_ = -1;
    GLint modelProjectionLocation_ = -1;

    void setUpVertexBuffer();
    void shareVertices();

    std::unique_ptr<SharedVertices> shared_;  // the arrays the vertex buffer holds, if not the geometry's
};

// The lit heart, from the mesh cache: all eight attributes of the record, and the light
// position as "light_pos".
class GLFWDrawableMesh : public GLFWDrawableObject {
public:
    GLFWDrawableMesh(GLFWSceneInfo* sceneInfo, GLFWCamera* camera, GLFWProgramRegistry* registry,
                     const char* programName, int vertexId, int vertexCount, int indexId, int indexCount);

protected:
    void declareAttributes() override;
    void findUniforms() override;
    void setUniforms() override;
    void prepareDraw() override {}

private:
    GLint lightLocation_ = -1;
};

/*
 * Builds a drawable from imported or cached geometry and gives it a vertex buffer in the
 * constructor. On init it resolves the program, uniform locations and attributes, then folds
 * duplicate corners into shared vertices before uploading. Drawing makes the program current, lets
 * the subclass bind extras, sets the three matrices and the subclass's uniforms, binds the buffers
 * and issues one indexed triangle draw. Subclasses supply the attribute, uniform and preparation
 * steps through four hooks, and init must run once before any draw.
 */
#include "render/drawable.h"

#include "geometry/interleaved_geometry.h"
#include "geometry/mesh_cache.h"
#include "geometry/shared_vertices.h"
#include "geometry/vertex_layout.h"
#include "render/camera.h"
#include "render/gl_loader.h"
#include "render/program.h"
#include "render/scene_info.h"
#include "render/vertex_buffer.h"

namespace {

Matrix4f identity() {
    return Matrix4f(Vector4f(1, 0, 0, 0), Vector4f(0, 1, 0, 0), Vector4f(0, 0, 1, 0), Vector4f(0, 0, 0, 1));
}

}  // namespace

GLFWDrawableObject::GLFWDrawableObject(GLFWSceneInfo* sceneInfo, GLFWCamera* camera,
                                       GLFWProgramRegistry* registry, const char* programName,
                                       int modelId, int materialId, float scale)
    : sceneInfo_(sceneInfo),
      registry_(registry),
      geometry_(std::make_unique<InterleavedGeometry>(modelId, materialId, scale)),
      camera_(camera),
      programName_(programName),
      model_(identity()) {
    // The buffer starts on the geometry's own arrays; init may later swap in shared ones.
    setUpVertexBuffer();
}

GLFWDrawableObject::GLFWDrawableObject(GLFWSceneInfo* sceneInfo, GLFWCamera* camera,
                                       GLFWProgramRegistry* registry, const char* programName,
                                       int vertexId, int vertexCount, int indexId, int indexCount)
    : sceneInfo_(sceneInfo),
      registry_(registry),
      geometry_(std::make_unique<InterleavedGeometry>(vertexId, vertexCount, indexId, indexCount)),
      camera_(camera),
      programName_(programName),
      model_(identity()) {
    setUpVertexBuffer();
}

GLFWDrawableObject::~GLFWDrawableObject() {
    // The geometry goes first: the buffer may still hold a copy of its arrays.
    geometry_.reset();
    vertexBuffer_.reset();
}

void GLFWDrawableObject::setUpVertexBuffer() {
    vertexBuffer_ = std::make_unique<GLFWVertexBuffer>(registry_);
    vertexBuffer_->setVertexData(static_cast<int>(geometry_->vertexBytes()), geometry_->vertexData(),
                                 geometry_->floatsPerVertex());
    vertexBuffer_->setIndexData(static_cast<int>(geometry_->indexBytes()), geometry_->indexData(),
                                geometry_->indexCount());
}

void GLFWDrawableObject::init() {
    // A name the registry does not resolve leaves program_ null: uniform lookups are skipped and
    // every location stays -1, which GL ignores on upload, but attributes are still declared and
    // buffers uploaded.
    program_ = registry_->getProgram(programName_);
    if (program_) {
        modelWorldLocation_ = program_->getUniformLocation("model_world");
        worldProjectionLocation_ = program_->getUniformLocation("world_projection");
        modelProjectionLocation_ = program_->getUniformLocation("model_projection");
        findUniforms();
    }
    // Attributes are registered before sharing, since sharing asks the vertex buffer for its
    // readRanges.
    declareAttributes();
    shareVertices();
    // Uploading comes last, so the GPU receives the shared arrays when sharing succeeded and the
    // geometry's own arrays otherwise.
    vertexBuffer_->upload();
}

void GLFWDrawableObject::shareVertices() {
    // The geometry holds a record per triangle corner, and neighbouring triangles' corners
    // often differ only in what the program does not read.
    std::optional<SharedVertices> shared =
        ::shareVertices(geometry_->vertexData(), geometry_->vertexCount(), geometry_->floatsPerVertex(),
                        geometry_->indexData(), geometry_->indexCount(), vertexBuffer_->readRanges());
    // No result leaves the buffer on the geometry's arrays and shared_ null.
    if (!shared) return;
    shared_ = std::make_unique<SharedVertices>(std::move(*shared));
    // Byte sizes are element count times element size: 1,200 floats give 4,800 bytes, and the
    // record stride stays the geometry's floatsPerVertex.
    vertexBuffer_->setVertexData(static_cast<int>(shared_->records.size() * sizeof(float)), shared_->records.data(),
                                 geometry_->floatsPerVertex());
    // The indices are 32-bit, matching the GL_UNSIGNED_INT draw.
    vertexBuffer_->setIndexData(static_cast<int>(shared_->indices.size() * sizeof(std::uint32_t)),
                                shared_->indices.data(), static_cast<int>(shared_->indices.size()));
}

void GLFWDrawableObject::draw(const Matrix4f& projectionView) {
    // A name the registry does not hold leaves the current program as it is.
    if (program_) program_->use();
    prepareDraw();
    setMatrixUniforms(projectionView);
    setUniforms();
    vertexBuffer_->bindAll();
    // The index count comes from the buffer, and the null offset reads indices from the start of
    // the bound element buffer.
    glDrawElements(GL_TRIANGLES, vertexBuffer_->getIndexCount(), GL_UNSIGNED_INT, nullptr);
}

void GLFWDrawableObject::draw() {
    // Projection times view, in that order, so V is applied to a point before P.
    draw(camera_->getProjection() * camera_->getView());
}

void GLFWDrawableObject::setMatrixUniforms(const Matrix4f& projectionView) {
    glUniformMatrix4fv(modelWorldLocation_, 1, GL_FALSE, model_.data());
    glUniformMatrix4fv(worldProjectionLocation_, 1, GL_FALSE, projectionView.data());
    // P x V x M is formed on every draw; applied to a point, it takes the model matrix first.
    const Matrix4f full = projectionView * model_;
    glUniformMatrix4fv(modelProjectionLocation_, 1, GL_FALSE, full.data());
}

bool GLFWDrawableObject::saveCache() const {
    return ::saveCache(*geometry_);
}

GLFWDrawableMesh::GLFWDrawableMesh(GLFWSceneInfo* sceneInfo, GLFWCamera* camera,
                                   GLFWProgramRegistry* registry, const char* programName, int vertexId,
                                   int vertexCount, int indexId, int indexCount)
    : GLFWDrawableObject(sceneInfo, camera, registry, programName, vertexId, vertexCount, indexId,
                         indexCount) {}

void GLFWDrawableMesh::declareAttributes() {
    // Every entry of the attribute table is declared, unlike the background rectangle.
    for (const VertexAttribute& attribute : kVertexAttributes)
        vertexBuffer_->addAttribute(programName_, attribute.name, attribute.components, attribute.offset);
}

void GLFWDrawableMesh::findUniforms() {
    // Only reached through init once a program was found, so program_ is not null here.
    lightLocation_ = program_->getUniformLocation("light_pos");
}

void GLFWDrawableMesh::setUniforms() {
    const Vector3f light = sceneInfo_->getLightPosition();
    glUniform3fv(lightLocation_, 1, &light.x);
}

#include "render/drawable.h"

#include "geometry/interleaved_geometry.h"
#include "geometry/mesh_cache.h"
#include "render/camera.h"
#include "render/gl_loader.h"
#include "render/program.h"
#include "render/scene_info.h"
#include "render/vertex_buffer.h"

namespace {

struct AttributeRow {
    const char* name;
    int components;
    int offset;  // floats into the 24-float record
};

// The heart binds every field of the record; the background the first three.
const AttributeRow kMeshAttributes[] = {
    {"position", 3, 0},           {"position_tex", 2, 3},       {"position_normal", 3, 5},
    {"position_tangent", 3, 8},   {"position_bitangent", 3, 11}, {"material_ambient", 3, 14},
    {"material_diffuse", 3, 17},  {"material_specular", 4, 20},
};
constexpr int kSkyAttributeCount = 3;

Matrix4f identity() {
    return Matrix4f(Vector4f(1, 0, 0, 0), Vector4f(0, 1, 0, 0), Vector4f(0, 0, 1, 0), Vector4f(0, 0, 0, 1));
}

}  // namespace

GLFWDrawableObject::GLFWDrawableObject(GLFWSceneInfo* sceneInfo, GLFWCamera* camera,
                                       GLFWProgramRegistry* registry, const char* programName,
                                       int modelId, int materialId, float scale)
    : sceneInfo_(sceneInfo),
      registry_(registry),
      geometry_(new InterleavedGeometry(modelId, materialId, scale)),
      camera_(camera),
      programName_(programName),
      model_(identity()) {
    setUpVertexBuffer();
}

GLFWDrawableObject::GLFWDrawableObject(GLFWSceneInfo* sceneInfo, GLFWCamera* camera,
                                       GLFWProgramRegistry* registry, const char* programName,
                                       int vertexId, int vertexCount, int indexId, int indexCount)
    : sceneInfo_(sceneInfo),
      registry_(registry),
      geometry_(new InterleavedGeometry(vertexId, vertexCount, indexId, indexCount)),
      camera_(camera),
      programName_(programName),
      model_(identity()) {
    setUpVertexBuffer();
}

GLFWDrawableObject::~GLFWDrawableObject() {
    delete geometry_;
    delete vertexBuffer_;
}

void GLFWDrawableObject::setUpVertexBuffer() {
    vertexBuffer_ = new GLFWVertexBuffer(registry_);
    vertexBuffer_->setVertexData(static_cast<int>(geometry_->vertexBytes()), geometry_->vertexData(),
                                 geometry_->floatsPerVertex());
    vertexBuffer_->setIndexData(static_cast<int>(geometry_->indexBytes()), geometry_->indexData(),
                                geometry_->indexCount());
}

void GLFWDrawableObject::init() {
    declareAttributes();
    vertexBuffer_->upload();
}

void GLFWDrawableObject::draw() {
    registry_->useProgram(programName_);
    prepareDraw();
    setMatrixUniforms();
    setUniforms();
    vertexBuffer_->bindAll();
    glDrawElements(GL_TRIANGLES, vertexBuffer_->getIndexCount(), GL_UNSIGNED_INT, nullptr);
}

void GLFWDrawableObject::setMatrixUniforms() {
    const Matrix4f view = camera_->getView();
    const Matrix4f projection = camera_->getProjection();
    GLFWProgram* program = registry_->getProgram(programName_);
    glUniformMatrix4fv(program->getUniformLocation("model_world"), 1, GL_FALSE, model_.data());
    const Matrix4f projectionView = projection * view;
    glUniformMatrix4fv(program->getUniformLocation("world_projection"), 1, GL_FALSE, projectionView.data());
    const Matrix4f full = (projection * view) * model_;
    glUniformMatrix4fv(program->getUniformLocation("model_projection"), 1, GL_FALSE, full.data());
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
    for (const AttributeRow& row : kMeshAttributes)
        vertexBuffer_->addAttribute(programName_, row.name, row.components, row.offset);
}

void GLFWDrawableMesh::setUniforms() {
    GLFWProgram* program = registry_->getProgram(programName_);
    const Vector3f light = sceneInfo_->getLightPosition();
    glUniform3fv(program->getUniformLocation("light_pos"), 1, &light.x);
}

GLFWDrawableSky::GLFWDrawableSky(GLFWSceneInfo* sceneInfo, GLFWCamera* camera,
                                 GLFWProgramRegistry* registry, const char* programName, int modelId,
                                 int materialId, float scale)
    : GLFWDrawableObject(sceneInfo, camera, registry, programName, modelId, materialId, scale) {}

void GLFWDrawableSky::declareAttributes() {
    for (int i = 0; i < kSkyAttributeCount; ++i) {
        const AttributeRow& row = kMeshAttributes[i];
        vertexBuffer_->addAttribute(programName_, row.name, row.components, row.offset);
    }
}

void GLFWDrawableSky::setUniforms() {
    GLFWProgram* program = registry_->getProgram(programName_);
    glUniform1f(program->getUniformLocation("iTime"), sceneInfo_->getCurrentTime());
    glUniform1f(program->getUniformLocation("viewportWidth"), sceneInfo_->getViewportWidth());
    glUniform1f(program->getUniformLocation("viewportHeight"), sceneInfo_->getViewportHeight());
}

void GLFWDrawableSkyTexture::prepareDraw() {
    registry_->getProgram(programName_)->setTexture("field", 0, texture_);
}

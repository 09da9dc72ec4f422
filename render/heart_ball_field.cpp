#include "render/heart_ball_field.h"

#include <cstdint>
#include <string>

#include "base/build_switches.h"
#include "geometry/interleaved_geometry.h"
#include "render/camera.h"
#include "render/program.h"
#include "render/scene_info.h"
#include "render/vertex_buffer.h"
#include "resources/resource_ids.h"

namespace {

const char* const kBallProgram = "HeartBallProgram";
const char* const kCompositeProgram = "HeartBallCompositeProgram";

// Each ball's octagon: eight corners (corner number, ball) as a fan of six triangles.
constexpr int kFloatsPerCorner = 2;
constexpr int kCorners = 8;

// Everything after the first line (the #version line) of `text`.
std::string afterFirstLine(const std::string& text) {
    const std::size_t end = text.find('\n');
    return end == std::string::npos ? std::string() : text.substr(end + 1);
}

// The ball's fragment text: its own #version line, then the background shader's text
// with its main renamed out of the way, then the rest of the ball's text, whose main
// calls the background shader's HeartBall.
std::string ballFragmentText() {
    const std::string background = readShaderText(RES_BACKGROUND_FRAG, GL_FRAGMENT_SHADER);
    const std::string ball = readShaderText(RES_BALL_FIELD_FRAG, GL_FRAGMENT_SHADER);
    const std::string version = ball.substr(0, ball.find('\n'));
    return version + "\n#define main backgroundMain\n" + afterFirstLine(background) + "\n#undef main\n" +
           afterFirstLine(ball);
}

}  // namespace

int HeartBallField::ballCount() {
    int count = 0;
    // Volatile keeps each step a single-precision sum, whatever the compiler does.
    for (volatile float i = 0.0f; i < 1.0f; i = i + 1.0f / 50.0f) ++count;
    return count;
}

HeartBallField::HeartBallField(GLFWSceneInfo* sceneInfo, GLFWCamera* camera, GLFWProgramRegistry* registry,
                               int modelId, int materialId, float scale)
    : sceneInfo_(sceneInfo), camera_(camera), registry_(registry), model_(translate(0.0f, 0.0f, 0.0f)) {
    const std::string ballVertex = readShaderText(RES_BALL_FIELD_VERT, GL_VERTEX_SHADER);
    const std::string ballFragment = ballFragmentText();
    registry_->addProgram(kBallProgram, ShaderTexts{ballVertex.c_str(), ballFragment.c_str()});
    ballProgram_ = registry_->getProgram(kBallProgram);
    ballUniforms_.find(*ballProgram_);
    registry_->addProgram(kCompositeProgram, RES_BACKGROUND_VERT, RES_FIELD_COMPOSITE_FRAG);

    const int balls = ballCount();
    for (int ball = 0; ball < balls; ++ball) {
        const unsigned int first = static_cast<unsigned int>(outlineVertices_.size() / kFloatsPerCorner);
        for (int corner = 0; corner < kCorners; ++corner)
            outlineVertices_.insert(outlineVertices_.end(), {static_cast<float>(corner), static_cast<float>(ball)});
        for (unsigned int corner = 1; corner + 1 < kCorners; ++corner)
            outlineIndices_.insert(outlineIndices_.end(), {first, first + corner, first + corner + 1});
    }
    outlines_ = std::make_unique<GLFWVertexBuffer>(registry_);
    outlines_->setVertexData(static_cast<int>(outlineVertices_.size() * sizeof(float)), outlineVertices_.data(),
                          kFloatsPerCorner);
    outlines_->setIndexData(static_cast<int>(outlineIndices_.size() * sizeof(unsigned int)), outlineIndices_.data(),
                         static_cast<int>(outlineIndices_.size()));
    outlines_->addAttribute(kBallProgram, "corner", 1, 0);
    outlines_->addAttribute(kBallProgram, "ball", 1, 1);
    outlines_->upload();

    composite_ = std::make_unique<TexturedSky>(sceneInfo, camera, registry, kCompositeProgram, modelId,
                                               materialId, scale);
    composite_->init();

    composite_->setTexture(target_.texture());
}

HeartBallField::~HeartBallField() = default;

void HeartBallField::reshape(int width, int height) {
    target_.size(width, height);
}

void HeartBallField::setModelMatrix(const Matrix4f& model) {
    model_ = model;
    composite_->setModelMatrix(model);
}

bool HeartBallField::coversViewport() const {
    const InterleavedGeometry& rectangle = *composite_->geometry();
    const Matrix4f toClip = (camera_->getProjection() * camera_->getView()) * model_;
    // Each corner of the viewport must lie inside one of the triangles, a little away
    // from its edges; the projected rectangle is convex, so it then covers every pixel.
    constexpr float kInside = 1e-3f;
    const float viewportCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
    bool inside[4] = {};
    for (int i = 0; i + 2 < rectangle.indexCount(); i += 3) {
        // The triangle's corners on the screen, in normalised device coordinates.
        Vector3f corner[3];
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = rectangle.indexData()[i + k];
            if (v >= static_cast<std::uint32_t>(rectangle.vertexCount())) return false;
            const float* p = rectangle.vertexData() + v * rectangle.floatsPerVertex() + rectangle.layout().positionOffset;
            const Vector4f clip = transformPoint(toClip, p);
            // A corner behind the camera (or at its plane) has no place on the screen.
            if (!(clip.w > 0.0f)) return false;
            corner[k] = Vector3f(clip.x / clip.w, clip.y / clip.w, 0.0f);
        }
        const Vector3f& a = corner[0];
        const Vector3f& b = corner[1];
        const Vector3f& c = corner[2];
        // The signed area of each edge with the point, against the triangle's own.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (area == 0.0f) continue;
        for (int q = 0; q < 4; ++q) {
            const float x = viewportCorners[q][0];
            const float y = viewportCorners[q][1];
            const float ab = ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / area;
            const float bc = ((c.x - b.x) * (y - b.y) - (c.y - b.y) * (x - b.x)) / area;
            const float ca = ((a.x - c.x) * (y - c.y) - (a.y - c.y) * (x - c.x)) / area;
            inside[q] = inside[q] || (ab > kInside && bc > kInside && ca > kInside);
        }
    }
    return inside[0] && inside[1] && inside[2] && inside[3];
}

void HeartBallField::drawBalls() {
    static const GLfloat kTransparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glClearBufferfv(GL_COLOR, 0, kTransparent);
    // The fixed state's blending (source alpha, one minus source alpha, on colour and
    // alpha alike) is the background shader loop's mix(col, heart, heart.a). Smoothing
    // would thin the alpha along the edges between the outlines' triangles: it is off
    // meanwhile.
    if constexpr (buildswitch::kPolygonSmooth) glDisable(GL_POLYGON_SMOOTH);
    ballProgram_->use();
    ballUniforms_.upload(*sceneInfo_);
    outlines_->bindAll();
    glDrawElements(GL_TRIANGLES, outlines_->getIndexCount(), GL_UNSIGNED_INT, nullptr);
    if constexpr (buildswitch::kPolygonSmooth) glEnable(GL_POLYGON_SMOOTH);
}

void HeartBallField::accumulate() {
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    target_.bind();
    drawBalls();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
}

void HeartBallField::composite(const Matrix4f& projectionView, bool wholeViewport) {
    // The rectangle lies behind everything else in the scene, so its depth would decide
    // nothing: it is drawn without the depth test, which spares a read and a write of
    // every sample. Its shader blends over the clear colour itself, which spares reading
    // the samples back. Where it covers every pixel, each pixel's samples all take the
    // same colour: coverage sample by sample would only cost time.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    if (wholeViewport) glDisable(GL_MULTISAMPLE);
    composite_->draw(projectionView);
    if (buildswitch::kMultisample && wholeViewport) glEnable(GL_MULTISAMPLE);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

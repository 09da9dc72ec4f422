// The heart model that the executable carries (RES_HEART_OBJ, RES_HEART_MTL): the figures
// it must meet and the shape the scene relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "objl/model_importer.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"
#include "geometry/mesh_cache.h"

namespace {

// Extents are checked at this factor: each raw coordinate is multiplied by it first, so an
// expected low of -9.07 along x stands for a raw value near -30.2.
constexpr float kCacheScale = 0.3f;

// Copies the TEXTFILE resource by its size rather than to a terminator, so CR bytes and any zero
// byte stay in the string; a failed lookup is reported with the id.
std::string resource(int id) {
    platform::ResourceBytes bytes;
    EXPECT_TRUE(platform::findResource("TEXTFILE", id, &bytes)) << id;
    return std::string(reinterpret_cast<const char*>(bytes.data), bytes.size);
}

// The model read straight from its text, independently of the importer.
struct RawModel {
    // One entry per v, vn or vt line in file order, holding every number on that line, so entry i
    // is the file's index i + 1.
    std::vector<std::vector<double>> positions, normals, texCoords;
    std::vector<std::vector<int>> faces;  // position indices from 0
    // Every line as getline returns it; with CR LF line ends each keeps its trailing CR.
    std::vector<std::string> lines;
};

// Splits the text at LF and reads the first word of each line as the keyword; lines with any other
// keyword (comments, mtllib, usemtl) are kept only in `lines`.
RawModel readRaw(const std::string& text) {
    RawModel model;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        model.lines.push_back(line);
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        std::vector<double> numbers;
        if (keyword == "v" || keyword == "vn" || keyword == "vt") {
            double value;
            while (words >> value) numbers.push_back(value);
            (keyword == "v" ? model.positions : keyword == "vn" ? model.normals : model.texCoords)
                .push_back(numbers);
        } else if (keyword == "f") {
            std::vector<int> face;
            std::string corner;
            // Each corner must read p/t/n with all three equal, so one index serves position,
            // texture and normal alike; the later tests rely on this when they look up m.normals
            // by a position index. "12/12/12" is stored as 11.
            while (words >> corner) {
                int p = 0, t = 0, n = 0;
                char slash1 = 0, slash2 = 0;
                std::istringstream parts(corner);
                // A corner without slashes stops the extraction early and leaves a slash at 0,
                // which fails the check below.
                parts >> p >> slash1 >> t >> slash2 >> n;
                EXPECT_TRUE(slash1 == '/' && slash2 == '/' && p == t && t == n) << corner;
                face.push_back(p - 1);
            }
            model.faces.push_back(face);
        }
    }
    return model;
}

// Uses only the first three components.
double dot(const std::vector<double>& a, const std::vector<double>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The cross product (b - a) x (c - a), not normalised; it points to the side from which the
// corners run counter-clockwise. a = (0,0,0), b = (1,0,0), c = (0,1,0) gives (0,0,1).
std::vector<double> faceNormal(const RawModel& m, const std::vector<int>& f) {
    const auto& a = m.positions[f[0]];
    const auto& b = m.positions[f[1]];
    const auto& c = m.positions[f[2]];
    const double u[] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

class HeartModelTest : public testing::Test {
protected:
    // Parsed once and shared read-only by every test of the suite; TearDownTestSuite frees it.
    static void SetUpTestSuite() { model_ = new RawModel(readRaw(resource(RES_HEART_OBJ))); }
    static void TearDownTestSuite() {
        delete model_;
        model_ = nullptr;
    }
    static RawModel* model_;
};
RawModel* HeartModelTest::model_ = nullptr;

TEST_F(HeartModelTest, TextFigures) {
    const std::string text = resource(RES_HEART_OBJ);
    const RawModel& m = *model_;
    // The three lists match in length because every corner uses one index for all three.
    EXPECT_EQ(m.positions.size(), 2666u);
    EXPECT_EQ(m.normals.size(), 2666u);
    EXPECT_EQ(m.texCoords.size(), 2666u);
    EXPECT_EQ(m.faces.size(), 5328u);
    for (const auto& f : m.faces) ASSERT_EQ(f.size(), 3u);
    ASSERT_FALSE(m.lines.empty());
    // rfind at position 0 tests whether the line starts with "# ".
    EXPECT_EQ(m.lines[0].rfind("# ", 0), 0u) << "an exporter comment comes first";
    EXPECT_TRUE(std::any_of(m.lines.begin(), m.lines.end(), [](const std::string& l) {
        return l.rfind("mtllib ", 0) == 0;
    }));
    // CR LF line ends throughout, no "~" anywhere.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "byte " << i;
        }
        // Checked both ways: a lone LF and a lone CR each fail.
        if (text[i] == '\r') {
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "byte " << i;
        }
    }
    // '~' is the character at which copyTextToMarker stops.
    EXPECT_EQ(text.find('~'), std::string::npos);
    const std::string mtl = resource(RES_HEART_MTL);
    for (std::size_t i = 0; i < mtl.size(); ++i) {
        if (mtl[i] == '\n') {
            ASSERT_TRUE(i > 0 && mtl[i - 1] == '\r');
        }
    }
}

TEST_F(HeartModelTest, ImportsAsOneMeshWithItsMaterial) {
    objl::ModelImporter importer;
    importer.setProgressOutput(nullptr);
    ASSERT_TRUE(importer.importModel(RES_HEART_OBJ, RES_HEART_MTL));
    ASSERT_EQ(importer.meshes.size(), 1u);
    const objl::Mesh& mesh = importer.meshes[0];
    EXPECT_EQ(mesh.vertices.size(), static_cast<std::size_t>(kHeartMeshRecords));
    EXPECT_EQ(mesh.indices.size(), static_cast<std::size_t>(kHeartMeshRecords));
    // Indices run 0, 1, 2, ... in order, so each index names its own record and none are shared.
    for (std::uint32_t i = 0; i < mesh.indices.size(); ++i) ASSERT_EQ(mesh.indices[i], i);
    const objl::Material& mat = mesh.material;
    EXPECT_EQ(importer.materials.size(), 1u);
    EXPECT_EQ(mat.ambientColor, objl::Vector3(0.2f, 0, 0));
    EXPECT_EQ(mat.diffuseColor, objl::Vector3(0.8f, 0, 0));
    EXPECT_EQ(mat.specularColor, objl::Vector3(0.8f, 0, 0));
    EXPECT_EQ(mat.specularExponent, 16.0f);
    EXPECT_EQ(mat.opticalDensity, 1.5f);
    EXPECT_EQ(mat.dissolve, 1.0f);
    EXPECT_EQ(mat.illuminationModel, 2);
}

TEST_F(HeartModelTest, ExtentsAtTheCacheScale) {
    const RawModel& m = *model_;
    // (low, high) along x (thickness), y (height) and z (width).
    const double expected[3][2] = {{-9.07, 8.92}, {-21.20, 20.41}, {-22.45, 22.47}};
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        // The sentinels are replaced by the first position. Along y the expected centre is (-21.20
        // + 20.41) / 2 = -0.395, inside the half unit.
        double lo = 1e9, hi = -1e9;
        for (const auto& p : m.positions) {
            lo = std::min(lo, p[axis] * kCacheScale);
            hi = std::max(hi, p[axis] * kCacheScale);
        }
        EXPECT_NEAR(lo, expected[axis][0], 0.05);
        EXPECT_NEAR(hi, expected[axis][1], 0.05);
        EXPECT_LT(std::abs((lo + hi) / 2), 0.5) << "centred within half a unit";
    }
}

TEST_F(HeartModelTest, ClosedAndOutward) {
    const RawModel& m = *model_;
    // Every edge is used once in each direction: a closed surface, consistently wound.
    std::map<std::pair<int, int>, int> edges;
    // Counts each directed edge a -> b of every triangle.
    for (const auto& f : m.faces)
        for (int k = 0; k < 3; ++k) ++edges[{f[k], f[(k + 1) % 3]}];
    for (const auto& [edge, count] : edges) {
        ASSERT_EQ(count, 1) << edge.first << "-" << edge.second;
        // A closed, consistently wound surface has each directed edge exactly once and its reverse
        // exactly once.
        ASSERT_EQ(edges.count({edge.second, edge.first}), 1u) << edge.first << "-" << edge.second;
    }
    // One directed edge per triangle side, with none repeated: 3 x 5328.
    EXPECT_EQ(edges.size(), 3u * 5328u);
    // The faces wind outwards: the enclosed volume is positive.
    double volume = 0.0;
    for (const auto& f : m.faces) {
        const auto& a = m.positions[f[0]];
        const auto& b = m.positions[f[1]];
        const auto& c = m.positions[f[2]];
        // Sums a . (b x c), six times the signed volume; only the sign is checked, so there is no
        // division by 6.
        volume += a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) +
                  a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    EXPECT_GT(volume, 0.0);
    // Smooth normals: unit length (to the file's four decimals), and on the outer side of
    // every face around the corner.
    for (const auto& n : m.normals) ASSERT_NEAR(std::sqrt(dot(n, n)), 1.0, 2e-4);
    for (const auto& f : m.faces) {
        const std::vector<double> n = faceNormal(m, f);
        // Each corner's smooth normal must lie on the same side as its face's winding normal.
        for (int corner : f) ASSERT_GT(dot(n, m.normals[corner]), 0.0) << "corner " << corner;
    }
}

TEST_F(HeartModelTest, LooksLikeAHeartFromTheSide) {
    const RawModel& m = *model_;
    double xLo = 1e9, xHi = -1e9, zLo = 1e9, zHi = -1e9, yHi = -1e9, yLo = 1e9;
    double lowestZ = 0, middleTop = -1e9, highestZ = 0;
    for (const auto& p : m.positions) {
        xLo = std::min(xLo, p[0]);
        xHi = std::max(xHi, p[0]);
        zLo = std::min(zLo, p[2]);
        zHi = std::max(zHi, p[2]);
        // A strict comparison keeps the first point found when several share the top or bottom y.
        if (p[1] > yHi) {
            yHi = p[1];
            highestZ = p[2];
        }
        if (p[1] < yLo) {
            yLo = p[1];
            lowestZ = p[2];
        }
        // The highest y within 3 units of z = 0: the dip between the lobes.
        if (std::abs(p[2]) < 3.0) middleTop = std::max(middleTop, p[1]);
    }
    const double width = zHi - zLo;
    const double height = yHi - yLo;
    // Broad side in the y-z plane, thin along x.
    EXPECT_LT(xHi - xLo, 0.5 * width);
    // The point at the bottom, in the middle.
    EXPECT_LT(std::abs(lowestZ), 0.02 * width);
    // Lobes on both sides at the top, a dip between them.
    EXPECT_GT(std::abs(highestZ), 0.15 * width);
    // The dip must sit at least a tenth of the height below the top.
    EXPECT_LT(middleTop, yHi - 0.1 * height);
}

}  // namespace

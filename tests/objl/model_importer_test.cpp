/*
 * Exercises ModelImporter's OBJ import, from resource ids with importModel or from OBJ and MTL
 * text with importModelText, checking meshes, their materials, the combined allVertices and
 * allIndices lists and the progress text. Every face corner becomes its own vertex; polygons are
 * clipped into triangles, and a mesh's indices are local while allIndices are shifted by the
 * vertices of earlier meshes. Group lines and usemtl lines decide where faces split into meshes,
 * and the usemtl names pair with the finished meshes by position, each name then looked up among
 * the materials read on mtllib lines. QuietImporter captures the progress text so that tests can
 * compare it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "objl/model_importer.h"
#include "resources/resource_ids.h"

namespace {

using objl::ModelImporter;
using objl::Vector3;

// Compares with exact float equality, so each expected value must be the same float the parser
// makes from the same digits.
void expectVector(const Vector3& actual, float x, float y, float z) {
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.z, z);
}

// An importer whose progress lines go to `out` instead of standard output.
struct QuietImporter : ModelImporter {
    // Collects every progress line the importer writes.
    std::ostringstream out;
    QuietImporter() { setProgressOutput(&out); }
};

// Unit square corners in the z = 0 plane, referenced as positions 1 to 4.
const char* const kSquare =
    "v 0 0 0\n"
    "v 1 0 0\n"
    "v 1 1 0\n"
    "v 0 1 0\n";

// The rectangle resource holds two triangles; each corner becomes its own vertex, giving six
// vertices with indices 0 to 5.
TEST(ModelImporterTest, BackgroundRectangle) {
    QuietImporter importer;
    ASSERT_TRUE(importer.importModel(RES_RECTANGLE_OBJ, RES_RECTANGLE_MTL));
    ASSERT_EQ(importer.meshes.size(), 1u);
    const objl::Mesh& mesh = importer.meshes[0];
    EXPECT_EQ(mesh.name, "Plane001");
    ASSERT_EQ(mesh.vertices.size(), 6u);
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(mesh.material.name, "wire_198225087");
    EXPECT_EQ(importer.allVertices.size(), 6u);
    EXPECT_EQ(importer.allIndices, mesh.indices);
    // Face corners 1/1/1 2/2/1 3/3/1 and 4/4/1 3/3/1 2/2/1.
    expectVector(mesh.vertices[0].pos, -2.5f, 2.3698f, 0.0f);
    expectVector(mesh.vertices[3].pos, 2.5f, -2.6302f, 0.0f);
    expectVector(mesh.vertices[5].pos, -2.5f, -2.6302f, 0.0f);
    EXPECT_EQ(mesh.vertices[0].texCoord.y, 1.0f);
    EXPECT_EQ(mesh.vertices[4].texCoord.x, 1.0f);
    for (const objl::Vertex& v : mesh.vertices) expectVector(v.normal, 0, 0, 1);
}

TEST(ModelImporterTest, BackgroundRectangleProgressOutput) {
    QuietImporter importer;
    ASSERT_TRUE(importer.importModel(RES_RECTANGLE_OBJ, RES_RECTANGLE_MTL));
    // Each progress line starts with a carriage return, so on a terminal it overwrites the one
    // before.
    const std::string progress =
        "\r- Plane001\t| vertices > 4\t| texcoords > 4\t| normals > 1\t| triangles > 0";
    // After the "o" line; on the "g" line and after it; on the "usemtl" line; on the
    // first face line with the material; after the last line.
    const std::string expected = "\n" + progress + "\n" + progress + progress +
                                 "\t| material: wire_198225087" + "\n";
    EXPECT_EQ(importer.out.str(), expected);
}

TEST(ModelImporterTest, ProgressEveryThousandLines) {
    std::string text = "g big\n";
    // With the group line the text has 2501 lines.
    for (int i = 0; i < 2500; ++i) text += "# filler\n";
    QuietImporter importer;
    importer.importModelText(text, "");
    const std::string progress =
        "\r- big\t| vertices > 0\t| texcoords > 0\t| normals > 0\t| triangles > 0";
    // Line 2 (first after the group line), then lines 1002 and 2002.
    EXPECT_EQ(importer.out.str(), "\n" + progress + progress + progress + "\n");
}

// Without a group name no progress line is written; only the final newline remains.
TEST(ModelImporterTest, NoGroupLineGivesOneUnnamedMeshAndNoProgress) {
    QuietImporter importer;
    ASSERT_TRUE(importer.importModelText(std::string(kSquare) + "f 1 2 3\nf 1 3 4\n", ""));
    ASSERT_EQ(importer.meshes.size(), 1u);
    EXPECT_EQ(importer.meshes[0].name, "");
    EXPECT_EQ(importer.meshes[0].indices.size(), 6u);
    EXPECT_EQ(importer.out.str(), "\n");
}

// The o and g lines carry the same name with no face between them, so they yield a single mesh.
TEST(ModelImporterTest, ObjectThenGroupOfTheSameNameIsOneMesh) {
    QuietImporter importer;
    ASSERT_TRUE(importer.importModelText(std::string(kSquare) + "o Box\ng Box\nf 1 2 3\n", ""));
    ASSERT_EQ(importer.meshes.size(), 1u);
    EXPECT_EQ(importer.meshes[0].name, "Box");
}

TEST(ModelImporterTest, ThreeGroupsWithTheirMaterials) {
    // The name after mtllib does not matter; importModelText reads its mtl argument as the
    // material text.
    const std::string obj = std::string("mtllib any_name.mtl\n") + kSquare +
                            "o A\nusemtl red\nf 1 2 3\n"
                            "o B\nusemtl green\nf 1 3 4\nf 2 3 4\n"
                            "g C\nusemtl blue\nf 4 3 2 1\n";
    // Materials are listed in another order than the usemtl lines, so each mesh's material is
    // found by name.
    const std::string mtl =
        "newmtl blue\nKd 0 0 1\nnewmtl red\nKd 1 0 0\nnewmtl green\nKd 0 1 0\n";
    QuietImporter importer;
    ASSERT_TRUE(importer.importModelText(obj, mtl));
    ASSERT_EQ(importer.meshes.size(), 3u);
    struct Expected {
        const char* name;
        const char* material;
        std::size_t vertices;
        std::vector<std::uint32_t> indices;
    };
    // Mesh C's quad "4 3 2 1" is clipped into two triangles over its own four vertices: 0,1,3 and
    // 1,2,3.
    const Expected expected[] = {
        {"A", "red", 3, {0, 1, 2}},
        {"B", "green", 6, {0, 1, 2, 3, 4, 5}},
        {"C", "blue", 4, {0, 1, 3, 1, 2, 3}},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(importer.meshes[i].name, expected[i].name);
        EXPECT_EQ(importer.meshes[i].material.name, expected[i].material);
        EXPECT_EQ(importer.meshes[i].vertices.size(), expected[i].vertices);
        EXPECT_EQ(importer.meshes[i].indices, expected[i].indices);
    }
    expectVector(importer.meshes[1].material.diffuseColor, 0, 1, 0);
    // allIndices run over all meshes' vertices together.
    EXPECT_EQ(importer.allVertices.size(), 13u);
    // A has 3 vertices and B has 6, so C's local indices 0,1,3,1,2,3 become 9,10,12,10,11,12.
    EXPECT_EQ(importer.allIndices,
              (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 10, 11, 12}));
}

TEST(ModelImporterTest, UsemtlSplitsAGroupWithUniqueNames) {
    // Each usemtl line moves the group's faces read so far into a new mesh with the next free
    // numbered name; the faces after the last usemtl keep the plain group name and come last.
    const std::string obj = "mtllib parts.mtl\n" + std::string(kSquare) +
                            "g Part_2\nf 1 2 3\n"
                            "g Part\nf 1 2 3\nusemtl first\nf 1 3 4\nusemtl second\n"
                            "f 2 3 4\nusemtl third\nf 1 2 4\n";
    QuietImporter importer;
    ASSERT_TRUE(importer.importModelText(obj, "newmtl first\nnewmtl second\nnewmtl third\n"));
    std::vector<std::string> names;
    for (const objl::Mesh& m : importer.meshes) names.push_back(m.name);
    // "Part_2" is taken by the first group, so the first split takes "Part_3".
    EXPECT_EQ(names, (std::vector<std::string>{"Part_2", "Part_3", "Part_4", "Part_5", "Part"}));
    // Names pair with meshes by position, whatever the meshes' names.
    EXPECT_EQ(importer.meshes[0].material.name, "first");
    EXPECT_EQ(importer.meshes[1].material.name, "second");
    EXPECT_EQ(importer.meshes[2].material.name, "third");
    // Only three usemtl names exist, so the last two meshes keep an empty material name.
    EXPECT_EQ(importer.meshes[3].material.name, "");
    EXPECT_EQ(importer.meshes[4].material.name, "");
}

TEST(ModelImporterTest, FacesBeforeTheFirstUsemtlGetItsMaterial) {
    const std::string obj =
        "mtllib red.mtl\n" + std::string(kSquare) + "g Part\nf 1 2 3\nusemtl red\nf 1 3 4\n";
    QuietImporter importer;
    ASSERT_TRUE(importer.importModelText(obj, "newmtl red\nKa 1 0 0\n"));
    // The usemtl line splits f 1 2 3 off as Part_2, which takes red by position even though red is
    // named after that face.
    ASSERT_EQ(importer.meshes.size(), 2u);
    EXPECT_EQ(importer.meshes[0].name, "Part_2");
    EXPECT_EQ(importer.meshes[0].material.name, "red");
    EXPECT_EQ(importer.meshes[1].name, "Part");
    EXPECT_EQ(importer.meshes[1].material.name, "");
}

TEST(ModelImporterTest, MoreMaterialNamesThanMeshes) {
    const std::string obj = "mtllib m\nusemtl a\nusemtl b\nusemtl c\n" + std::string(kSquare) +
                            "f 1 2 3\n";
    QuietImporter importer;
    ASSERT_TRUE(importer.importModelText(obj, "newmtl c\nnewmtl b\nnewmtl a\n"));
    ASSERT_EQ(importer.meshes.size(), 1u);
    // Only the first usemtl name pairs with the one mesh; the MTL order c, b, a shows that the
    // match is by name.
    EXPECT_EQ(importer.meshes[0].material.name, "a");
}

TEST(ModelImporterTest, FacesBeforeTheFirstGroupJoinIt) {
    const std::string obj = std::string(kSquare) + "f 1 2 3\ng First\nf 1 3 4\ng Second\nf 2 3 4\n";
    QuietImporter importer;
    ASSERT_TRUE(importer.importModelText(obj, ""));
    ASSERT_EQ(importer.meshes.size(), 2u);
    EXPECT_EQ(importer.meshes[0].name, "First");
    // The face before "g First" and the one after it share this mesh: 2 × 3 = 6 vertices.
    EXPECT_EQ(importer.meshes[0].vertices.size(), 6u);
    EXPECT_EQ(importer.meshes[1].name, "Second");
}

TEST(ModelImporterTest, GroupLineNames) {
    struct Case {
        const char* name;
        const char* obj;
        std::vector<std::string> meshNames;
    };
    // A group line with no face after it makes no mesh of its own; the next group line's name
    // replaces it.
    const Case cases[] = {
        {"any line starting with g opens a group", "gizmo x\nf 1 2 3\n", {"unnamed"}},
        {"a later g-line takes its rest", "g a\nf 1 2 3\ngizmo x\nf 1 2 3\n", {"a", "x"}},
        {"a later empty g-line without faces", "g a\ngizmo x\nf 1 2 3\n", {"unnamed"}},
        {"indented o", "  o inner\nf 1 2 3\n", {"inner"}},
        {"group without faces only renames", "o a\no b\nf 1 2 3\n", {"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuietImporter importer;
        ASSERT_TRUE(importer.importModelText(std::string(kSquare) + c.obj, ""));
        std::vector<std::string> names;
        for (const objl::Mesh& m : importer.meshes) names.push_back(m.name);
        EXPECT_EQ(names, c.meshNames);
    }
}

TEST(ModelImporterTest, RelativeIndices) {
    QuietImporter importer;
    ASSERT_TRUE(importer.importModelText("v 1 0 0\nv 2 0 0\nv 3 0 0\nf -3 -2 -1\n"
                                         "v 9 9 9\nf -4 -1 -2\n",
                                         ""));
    // The first face's -3, -2, -1 with three positions read mean 1, 2, 3; after v 9 9 9 there are
    // four, so -4, -1, -2 mean 1, 4, 3, giving x = 1, 9, 3.
    const auto& v = importer.allVertices;
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].pos.x, 1.0f);
    EXPECT_EQ(v[1].pos.x, 2.0f);
    EXPECT_EQ(v[2].pos.x, 3.0f);
    EXPECT_EQ(v[3].pos.x, 1.0f);
    EXPECT_EQ(v[4].pos.x, 9.0f);
    EXPECT_EQ(v[5].pos.x, 3.0f);
}

TEST(ModelImporterTest, FaceForms) {
    // Two texture coordinates and two normals, so corner indices 1 and 2 are valid for both.
    const std::string lists =
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.75\nvt 0.5 0.5\nvn 0 0 1\nvn 1 0 0\n";
    struct Case {
        const char* name;
        const char* face;
        Vector3 normals[3];
        float u[3];
    };
    // A generated normal equals (third − first) × (second − first) of the face's positions: for 1
    // 2 3 that is (0,1,0) × (1,0,0) = (0,0,-1).
    const Case cases[] = {
        // Counter-clockwise corners seen from +z give a normal towards -z.
        {"positions only", "f 1 2 3", {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}, {0, 0, 0}},
        {"position/texture", "f 1/1 2/2 3/1", {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}},
         {0.25f, 0.5f, 0.25f}},
        {"position//normal", "f 1//2 2//1 3//2", {{1, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 0, 0}},
        {"all three", "f 1/2/1 2/1/2 3/2/1", {{0, 0, 1}, {1, 0, 0}, {0, 0, 1}},
         {0.5f, 0.25f, 0.5f}},
        // One corner without a normal replaces the normals of all corners.
        {"mixed", "f 1/1/1 2/2 3/1/2", {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}},
         {0.25f, 0.5f, 0.25f}},
        // The generated normal is not normalised, and corners may come clockwise.
        {"clockwise generated", "f 1 3 2", {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuietImporter importer;
        ASSERT_TRUE(importer.importModelText(lists + c.face + "\n", ""));
        ASSERT_EQ(importer.allVertices.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const objl::Vertex& v = importer.allVertices[i];
            expectVector(v.normal, c.normals[i].x, c.normals[i].y, c.normals[i].z);
            // Corners without a texture index get u = 0.
            EXPECT_EQ(v.texCoord.x, c.u[i]);
        }
    }
}

TEST(ModelImporterTest, GeneratedNormalIsNotNormalised) {
    QuietImporter importer;
    // (0,3,0) × (2,0,0) = (0,0,-6): length 6, twice the triangle's area of 3.
    ASSERT_TRUE(importer.importModelText("v 0 0 0\nv 2 0 0\nv 0 3 0\nf 1 2 3\n", ""));
    expectVector(importer.allVertices[0].normal, 0, 0, -6);
}

TEST(ModelImporterTest, TwoCornerFaceGivesVerticesButNoMesh) {
    QuietImporter importer;
    // Two corners still add two vertices and the import reports success, but no triangle forms, so
    // there is no mesh and no index.
    EXPECT_TRUE(importer.importModelText("v 0 0 0\nv 1 0 0\nvn 0 0 1\nf 1//1 2//1\n", ""));
    EXPECT_TRUE(importer.meshes.empty());
    EXPECT_EQ(importer.allVertices.size(), 2u);
    EXPECT_TRUE(importer.allIndices.empty());
    // Without normals there is none to generate from two corners.
    QuietImporter noNormals;
    EXPECT_TRUE(noNormals.importModelText("v 0 0 0\nv 1 0 0\nf 1 2\n", ""));
    expectVector(noNormals.allVertices[1].normal, 0, 0, 0);
}

TEST(ModelImporterTest, PolygonFacesAreClipped) {
    QuietImporter importer;
    ASSERT_TRUE(importer.importModelText(std::string(kSquare) + "f 1 2 3 4\n"
                                         "v 0 0 0\nv 4 0 0\nv 4 4 0\nv 2 1 0\nv 0 4 0\n"
                                         "f 5 6 7 8 9\n",
                                         ""));
    // Four square corners plus five pentagon corners.
    EXPECT_EQ(importer.allVertices.size(), 9u);
    // The square splits along its corners 2 and 4 into 0,1,3 and 1,2,3; the pentagon, at vertices
    // 4 to 8, has a notch at (2,1), and no triangle is (0,0),(4,0),(4,4), which would cover it.
    EXPECT_EQ(importer.allIndices,
              (std::vector<std::uint32_t>{0, 1, 3, 1, 2, 3, 5, 6, 7, 4, 5, 8, 5, 7, 8}));
}

TEST(ModelImporterTest, EmptyModels) {
    struct Case {
        const char* name;
        const char* obj;
    };
    const Case cases[] = {
        {"empty text", ""},
        {"comments only", "# nothing\n\n"},
        {"positions but no face", "v 0 0 0\nv 1 1 1\n"},
        {"group without faces", "o Empty\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuietImporter importer;
        // None of these texts has a face, so no mesh forms and the import returns false.
        EXPECT_FALSE(importer.importModelText(c.obj, ""));
    }
    QuietImporter importer;
    // 9999 names no resource, so there is no OBJ text to import.
    EXPECT_FALSE(importer.importModel(9999, RES_RECTANGLE_MTL));
}

TEST(ModelImporterTest, CarriageReturns) {
    struct Case {
        const char* name;
        std::string obj;
        std::size_t positions;
    };
    const Case cases[] = {
        {"CR LF", "v 1 2 3\r\nv 4 5 6\r\nf 1 2 1\r\n", 2},
        {"last line without line end", "v 1 2 3\r\nv 4 5 6\r\nf 1 2 1", 2},
        // A lone carriage return takes the next character with it.
        {"lone CR at the start", "\rxv 1 2 3\nv 4 5 6\nf 1 2 1\n", 2},
        {"CR in the middle", "v 1 2 3\nv 4\r 5 6\nf 1 2 1\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuietImporter importer;
        // The two-position cases read both vertex lines; the other one loses a line to the
        // carriage return.
        if (c.positions == 2) {
            ASSERT_TRUE(importer.importModelText(c.obj, ""));
            expectVector(importer.allVertices[1].pos, 4, 5, 6);
        } else {
            // "v 4\r 5 6" loses "\r " and becomes "v 45 6": too few numbers.
            EXPECT_THROW(importer.importModelText(c.obj, ""), std::invalid_argument);
        }
    }
}

TEST(ModelImporterTest, MaterialIdsDecideAloneAndFirstNameWins) {
    const std::string obj = "mtllib first.mtl\nmtllib second.mtl\ng a\nusemtl m\n" +
                            std::string(kSquare) + "f 1 2 3\n";
    QuietImporter importer;
    ASSERT_TRUE(importer.importModelText(obj, "newmtl m\nNs 7\nnewmtl m\nNs 9\n"));
    // Two mtllib lines read the one MTL text twice.
    EXPECT_EQ(importer.materials.size(), 4u);
    // Both materials are named m; the first one read, with Ns 7, is the one taken.
    EXPECT_EQ(importer.meshes[0].material.specularExponent, 7.0f);
}

TEST(ModelImporterTest, ReimportEmptiesResultsButKeepsMaterials) {
    QuietImporter importer;
    ASSERT_TRUE(importer.importModel(RES_RECTANGLE_OBJ, RES_RECTANGLE_MTL));
    ASSERT_TRUE(importer.importModel(RES_RECTANGLE_OBJ, RES_RECTANGLE_MTL));
    EXPECT_EQ(importer.meshes.size(), 1u);
    EXPECT_EQ(importer.allVertices.size(), 6u);
    EXPECT_EQ(importer.allIndices.size(), 6u);
    // Materials are appended on each import: the rectangle MTL holds one, so two imports leave
    // two, while meshes and vertex lists are replaced.
    EXPECT_EQ(importer.materials.size(), 2u);
}

TEST(ModelImporterTest, BuildFaceVerticesAlone) {
    const std::vector<Vector3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<objl::Vector2> uvs = {{0.5f, 0.25f}};
    const std::vector<Vector3> normals = {{0, 1, 0}};
    // Indices in the face line are 1-based into the given lists, so 3/1/1 takes positions[2] =
    // (0,1,0), uvs[0] and normals[0].
    std::vector<objl::Vertex> face = objl::buildFaceVertices(positions, uvs, normals, "f 3/1/1 1/1/1 2/1/1");
    ASSERT_EQ(face.size(), 3u);
    expectVector(face[0].pos, 0, 1, 0);
    expectVector(face[2].normal, 0, 1, 0);
    EXPECT_EQ(face[1].texCoord.y, 0.25f);
}

}  // namespace

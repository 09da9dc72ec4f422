// The box stack (RES_BOX_STACK_OBJ, RES_BOX_STACK_MTL): three groups, each with its own material.
#include <gtest/gtest.h>

#include <string>

#include "objl/model_importer.h"
#include "resources/resource_ids.h"

namespace {

// Reads only the MTL resource, with no OBJ; the three names must come out in exactly this order.
TEST(BoxStackTest, MaterialsInOrder) {
    objl::ModelImporter importer;
    ASSERT_TRUE(importer.importMaterials(RES_BOX_STACK_MTL));
    ASSERT_EQ(importer.materials.size(), 3u);
    EXPECT_EQ(importer.materials[0].name, "mat_top");
    EXPECT_EQ(importer.materials[1].name, "mat_mid");
    EXPECT_EQ(importer.materials[2].name, "mat_bot");
}

TEST(BoxStackTest, ThreeMeshesWithTheirMaterials) {
    objl::ModelImporter importer;
    importer.setProgressOutput(nullptr);
    ASSERT_TRUE(importer.importModel(RES_BOX_STACK_OBJ, RES_BOX_STACK_MTL));
    ASSERT_EQ(importer.meshes.size(), 3u);
    // Meshes come bottom first, the reverse of the MTL's material order, so each mesh must find
    // its material by name rather than by its position in materials.
    const char* names[] = {"box_bot", "box_mid", "box_top"};
    const char* materials[] = {"mat_bot", "mat_mid", "mat_top"};
    const float tops[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const objl::Mesh& mesh = importer.meshes[i];
        EXPECT_EQ(mesh.name, names[i]);
        EXPECT_EQ(mesh.material.name, materials[i]);
        // Six quads, each four corners and two triangles.
        EXPECT_EQ(mesh.vertices.size(), 24u);
        EXPECT_EQ(mesh.indices.size(), 36u);
        // Every box reaches above -1, so after the loop top holds the highest y of the mesh.
        float top = -1;
        for (const objl::Vertex& v : mesh.vertices) top = std::max(top, v.pos.y);
        EXPECT_EQ(top, tops[i]);
    }
    // Three meshes give 3 × 24 = 72 vertices and 3 × 36 = 108 indices.
    EXPECT_EQ(importer.allVertices.size(), 72u);
    EXPECT_EQ(importer.allIndices.size(), 108u);
    // Index 36 is the first one of the second mesh: its local index 0 shifted by the first mesh's
    // 24 vertices.
    EXPECT_EQ(importer.allIndices[36], 24u);
}

}  // namespace

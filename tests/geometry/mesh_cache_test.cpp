/*
 * Tests the interleaved geometry's two ways of getting data and the cache writer that joins them.
 * Built from resource ids and counts, a geometry views the embedded vertex and index blobs in
 * place and owns no arrays; built from an OBJ and MTL pair or from vertex arrays, it owns its
 * data. saveCache writes vertexBytes() from vertexData() to kCacheDataFile and indexBytes() from
 * indexData() to kCacheIndexFile, so building the heart and saving it reproduces the embedded
 * blobs. Write failures return false with no message box, while a missing or short resource ends
 * the process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "geometry/interleaved_geometry.h"
#include "geometry/mesh_cache.h"
#include "geometry/message_recorder.h"
#include "geometry/scratch_dir.h"
#include "objl/model_importer.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"

namespace {

// Copies a TEXTFILE resource into a string so whole blobs compare with ==; the id goes into the
// failure message when the lookup fails.
std::string resource(int id) {
    platform::ResourceBytes bytes;
    EXPECT_TRUE(platform::findResource("TEXTFILE", id, &bytes)) << id;
    return std::string(reinterpret_cast<const char*>(bytes.data), bytes.size);
}

std::string bytesOf(const void* data, std::size_t size) {
    return std::string(static_cast<const char*>(data), size);
}

TEST(MeshCacheTest, HeartCacheResources) {
    InterleavedGeometry g(RES_HEART_MESH_DATA, kHeartMeshRecords, RES_HEART_MESH_INDEX, kHeartMeshRecords);
    EXPECT_FALSE(g.ownsArrays());
    EXPECT_EQ(g.arrays(), nullptr);
    EXPECT_EQ(g.floatsPerVertex(), 24);
    // At 24 floats a record is 96 bytes, so 1534464 bytes is 15984 records, and 63936 bytes is
    // 15984 four-byte indices, one per record.
    EXPECT_EQ(g.vertexBytes(), 1534464u);
    EXPECT_EQ(g.indexBytes(), 63936u);
    EXPECT_EQ(resource(RES_HEART_MESH_DATA).size(), 1534464u);
    EXPECT_EQ(resource(RES_HEART_MESH_INDEX).size(), 63936u);
    // The views are aligned for their element types.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(g.vertexData()) % alignof(float), 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(g.indexData()) % alignof(std::uint32_t), 0u);
    // Indices run 0, 1, 2, ... so every record is drawn once and no corner is shared.
    for (int i = 0; i < kHeartMeshRecords; ++i) ASSERT_EQ(g.indexData()[i], static_cast<std::uint32_t>(i));
    for (int v = 0; v < kHeartMeshRecords; ++v) {
        const float* r = g.vertexData() + 24 * v;
        // Floats 5 to 7 of each record form a vector of unit length, within 1e-5.
        ASSERT_NEAR(std::sqrt(r[5] * r[5] + r[6] * r[6] + r[7] * r[7]), 1.0f, 1e-5f) << v;
        const float material[] = {0.2f, 0, 0, 0.8f, 0, 0, 0.8f, 0, 0, 16};
        // Floats 14 to 23 hold the same ten values in every record, compared exactly.
        for (int k = 0; k < 10; ++k) ASSERT_EQ(r[14 + k], material[k]) << v;
    }
}

TEST(MeshCacheTest, ViewsTheResourceBytesInPlace) {
    platform::ResourceBytes vertices;
    platform::ResourceBytes indices;
    ASSERT_TRUE(platform::findResource("TEXTFILE", RES_HEART_MESH_DATA, &vertices));
    ASSERT_TRUE(platform::findResource("TEXTFILE", RES_HEART_MESH_INDEX, &indices));
    // A view of 10 records and 6 indices: 10 × 96 = 960 and 6 × 4 = 24 bytes, each starting at the
    // resource's own address.
    InterleavedGeometry g(RES_HEART_MESH_DATA, 10, RES_HEART_MESH_INDEX, 6);
    EXPECT_EQ(static_cast<const void*>(g.vertexData()), static_cast<const void*>(vertices.data));
    EXPECT_EQ(static_cast<const void*>(g.indexData()), static_cast<const void*>(indices.data));
    // A count smaller than the blob uses only the first records.
    EXPECT_EQ(g.vertexBytes(), 960u);
    EXPECT_EQ(g.indexBytes(), 24u);
}

// Building the heart model through the importer, the builder and saveCache gives the
// cache that the executable carries, byte for byte; viewing that cache gives the same
// records as the build.
TEST(MeshCacheTest, HeartCacheIsRebuiltByteForByte) {
    InterleavedGeometry built(RES_HEART_OBJ, RES_HEART_MTL, 0.3f);
    ASSERT_EQ(built.vertexCount(), kHeartMeshRecords);
    ASSERT_EQ(built.indexCount(), kHeartMeshRecords);
    ScratchDir dir;
    ASSERT_TRUE(saveCache(built, dir.path()));
    const std::string data = dir.read(kCacheDataFile);
    const std::string index = dir.read(kCacheIndexFile);
    EXPECT_EQ(data.size(), 1534464u);
    EXPECT_EQ(index.size(), 63936u);
    // EXPECT_TRUE over == keeps a mismatch from printing both megabyte-long strings.
    EXPECT_TRUE(data == resource(RES_HEART_MESH_DATA)) << "the vertex cache differs from the vertex resource";
    EXPECT_TRUE(index == resource(RES_HEART_MESH_INDEX)) << "the index cache differs from the index resource";

    InterleavedGeometry cached(RES_HEART_MESH_DATA, kHeartMeshRecords, RES_HEART_MESH_INDEX, kHeartMeshRecords);
    EXPECT_EQ(std::memcmp(cached.vertexData(), built.vertexData(), built.vertexBytes()), 0);
    EXPECT_EQ(std::memcmp(cached.indexData(), built.indexData(), built.indexBytes()), 0);
}

TEST(MeshCacheTest, RoundTripThroughFiles) {
    InterleavedGeometry built(RES_BOX_STACK_OBJ, RES_BOX_STACK_MTL, 3.0f);
    ScratchDir dir;
    ASSERT_TRUE(saveCache(built, dir.path()));
    EXPECT_EQ(dir.read(kCacheDataFile), bytesOf(built.vertexData(), built.vertexBytes()));
    EXPECT_EQ(dir.read(kCacheIndexFile), bytesOf(built.indexData(), built.indexBytes()));
    // The box stack builds 72 records of 96 bytes each.
    EXPECT_EQ(built.vertexBytes(), 72u * 96u);
}

TEST(MeshCacheTest, SaveCacheOfACacheBackedGeometryWritesTheResourceBytes) {
    struct Case {
        int records;
        int indices;
    };
    // Full, partial and empty views; in the zero case substr(0, 0) is empty, so both files must be
    // empty.
    for (const Case& c : {Case{kHeartMeshRecords, kHeartMeshRecords}, Case{7, 3}, Case{0, 0}}) {
        SCOPED_TRACE(c.records);
        InterleavedGeometry g(RES_HEART_MESH_DATA, c.records, RES_HEART_MESH_INDEX, c.indices);
        ScratchDir dir;
        ASSERT_TRUE(saveCache(g, dir.path()));
        // Only the viewed prefix is written: 7 records give 96 × 7 = 672 bytes and 3 indices give
        // 12.
        EXPECT_TRUE(dir.read(kCacheDataFile) == resource(RES_HEART_MESH_DATA).substr(0, 96u * c.records));
        EXPECT_TRUE(dir.read(kCacheIndexFile) == resource(RES_HEART_MESH_INDEX).substr(0, 4u * c.indices));
    }
}

TEST(MeshCacheTest, EmptyGeometryWritesTwoEmptyFiles) {
    objl::ModelImporter importer;
    // An importer that has loaded nothing gives no meshes, so there is nothing to write, yet
    // saveCache still creates both files.
    InterleavedGeometry g(std::make_unique<VertexArrays>(importer.meshes, 1.0f));
    ScratchDir dir;
    ASSERT_TRUE(saveCache(g, dir.path()));
    EXPECT_TRUE(std::filesystem::exists(dir.file(kCacheDataFile)));
    EXPECT_TRUE(std::filesystem::exists(dir.file(kCacheIndexFile)));
    EXPECT_EQ(std::filesystem::file_size(dir.file(kCacheDataFile)), 0u);
    EXPECT_EQ(std::filesystem::file_size(dir.file(kCacheIndexFile)), 0u);
}

TEST(MeshCacheTest, WritingOverOldFilesTruncatesThem) {
    ScratchDir dir;
    for (const char* name : {kCacheDataFile, kCacheIndexFile}) {
        // Both files hold 5000 bytes first, so the smaller sizes afterwards show the writes
        // truncate them.
        std::ofstream(dir.file(name), std::ios::binary) << std::string(5000, 'x');
    }
    InterleavedGeometry g(RES_HEART_MESH_DATA, 2, RES_HEART_MESH_INDEX, 3);
    ASSERT_TRUE(saveCache(g, dir.path()));
    // 2 records × 96 = 192 bytes and 3 indices × 4 = 12 bytes.
    EXPECT_EQ(std::filesystem::file_size(dir.file(kCacheDataFile)), 192u);
    EXPECT_EQ(std::filesystem::file_size(dir.file(kCacheIndexFile)), 12u);
}

TEST(MeshCacheTest, UnwritableDirectoryFailsBothWritesWithoutAMessage) {
    MessageRecorder recorder;
    ScratchDir dir;
    // A directory that does not exist cannot take a file (a read-only one would not
    // stop a test that runs as root).
    const std::string missing = dir.file("no_such_directory");
    InterleavedGeometry g(RES_HEART_MESH_DATA, 2, RES_HEART_MESH_INDEX, 3);
    EXPECT_FALSE(saveCache(g, missing));
    // Each write alone fails too, and none of the failures shows a message box, as the empty
    // recorder confirms.
    EXPECT_FALSE(writeBinaryFile(missing + "/" + kCacheDataFile, g.vertexData(), g.vertexBytes()));
    EXPECT_FALSE(writeBinaryFile(missing + "/" + kCacheIndexFile, g.indexData(), g.indexBytes()));
    EXPECT_TRUE(MessageRecorder::messages().empty());
}

TEST(MeshCacheTest, FailedFirstWriteStillWritesTheIndexFile) {
    MessageRecorder recorder;
    ScratchDir dir;
    // A directory in the way of the vertex file.
    std::filesystem::create_directory(dir.file(kCacheDataFile));
    InterleavedGeometry g(RES_HEART_MESH_DATA, 2, RES_HEART_MESH_INDEX, 3);
    // saveCache reports the failed vertex write but still makes the index write, which succeeds
    // with the first 12 bytes.
    EXPECT_FALSE(saveCache(g, dir.path()));
    EXPECT_EQ(dir.read(kCacheIndexFile), resource(RES_HEART_MESH_INDEX).substr(0, 12));
    EXPECT_TRUE(MessageRecorder::messages().empty());
}

TEST(MeshCacheTest, WriteBinaryFileWritesExactlyTheBytes) {
    ScratchDir dir;
    // Zero bytes, carriage return, line feed and 0x1a are bytes a text-mode stream could change,
    // so equality shows a binary write.
    const unsigned char bytes[] = {0, '~', '\r', '\n', 0xff, 0x1a, 0};
    ASSERT_TRUE(writeBinaryFile(dir.file("blob.bin"), bytes, sizeof bytes));
    EXPECT_EQ(dir.read("blob.bin"), bytesOf(bytes, sizeof bytes));
}

// Each case runs in a child process whose sink turns the message box into a line on standard
// error; the child must exit with code 0 after reporting the mesh load failure as an information
// message. The short cases ask for one record or index more than the blobs hold.
TEST(MeshCacheDeathTest, MissingOrShortCacheResourceEndsTheProcess) {
    struct Case {
        const char* name;
        int vertexId, vertexCount, indexId, indexCount;
    };
    const Case cases[] = {
        {"missing vertex resource", 9999, 1, RES_HEART_MESH_INDEX, 1},
        {"missing index resource", RES_HEART_MESH_DATA, 1, 9998, 1},
        {"one record too many", RES_HEART_MESH_DATA, kHeartMeshRecords + 1, RES_HEART_MESH_INDEX, kHeartMeshRecords},
        {"one index too many", RES_HEART_MESH_DATA, kHeartMeshRecords, RES_HEART_MESH_INDEX, kHeartMeshRecords + 1},
        {"negative count", RES_HEART_MESH_DATA, -1, RES_HEART_MESH_INDEX, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                platform::setMessageSink(&messageToStderr);
                InterleavedGeometry g(c.vertexId, c.vertexCount, c.indexId, c.indexCount);
            },
            testing::ExitedWithCode(0), "Debug: Failed to load mesh \\(information\\)");
    }
}

}  // namespace

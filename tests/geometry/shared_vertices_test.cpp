/*
 * Tests shareVertices, which folds corners whose read floats match bit for bit into one vertex and
 * rewrites the indices to point at the kept copies. Each case gives records of three floats, an
 * index list and read ranges, and checks the new indices and, for each kept vertex, the record it
 * was copied from; the second test lists inputs it refuses with an empty result.
 */
#include "geometry/shared_vertices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Records of three floats: a position along x, then two floats (y, and one that the
// drawing in these cases does not read).
constexpr int kFloats = 3;
// A range is a first float and a count, so {0, 2} reads floats 0 and 1 and leaves float 2 out.
const std::vector<FloatRange> kReadFirstTwo = {{0, 2}};

struct Case {
    const char* name;
    std::vector<float> records;
    std::vector<std::uint32_t> indices;
    std::vector<FloatRange> read;
    std::vector<std::uint32_t> sharedIndices;  // expected
    std::vector<int> keptFrom;                 // the record each kept one copies
};

TEST(SharedVertices, FoldsCornersThatDrawingCannotTellApart) {
    const float negativeZero = -0.0f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In the first case records 3 and 4 read the same as 1 and 2 (their third floats, 8 against 9,
    // are not read), so indices 3 and 4 become 1 and 2 and record 5 becomes the fourth vertex. Two
    // NaNs with the same bits fold, while -0 and 0 stay apart.
    const Case cases[] = {
        {"two triangles over one edge: its two points are shared",
         {0, 0, 9, 1, 0, 9, 0, 1, 9, 1, 0, 8, 0, 1, 8, 1, 1, 8},
         {0, 1, 2, 3, 4, 5}, kReadFirstTwo, {0, 1, 2, 1, 2, 3}, {0, 1, 2, 5}},
        {"a float that is read keeps corners apart",
         {0, 0, 9, 0, 0, 8}, {0, 1, 0}, {{0, 3}}, {0, 1, 0}, {0, 1}},
        {"bit for bit: -0 is not 0, and a NaN is itself",
         {0, 0, 0, negativeZero, 0, 0, nan, 0, 0, nan, 0, 1}, {0, 1, 2, 3}, kReadFirstTwo, {0, 1, 2, 2},
         {0, 1, 2}},
        {"kept in the order of first use, whatever the records' order",
         {5, 5, 0, 6, 6, 0, 7, 7, 0}, {2, 0, 1, 2}, kReadFirstTwo, {0, 1, 2, 0}, {2, 0, 1}},
        {"nothing read: every corner is one vertex", {1, 2, 3, 4, 5, 6}, {0, 1}, {}, {0, 0}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three floats a record: the first case's 18 floats make 6 records.
        const int vertexCount = static_cast<int>(c.records.size() / kFloats);
        const auto shared = shareVertices(c.records.data(), vertexCount, kFloats, c.indices.data(),
                                          static_cast<int>(c.indices.size()), c.read);
        ASSERT_TRUE(shared.has_value());
        EXPECT_EQ(shared->indices, c.sharedIndices);
        ASSERT_EQ(shared->records.size(), c.keptFrom.size() * kFloats);
        for (std::size_t v = 0; v < c.keptFrom.size(); ++v)
            for (int f = 0; f < kFloats; ++f) {
                const float kept = shared->records[v * kFloats + f];
                const float source = c.records[static_cast<std::size_t>(c.keptFrom[v]) * kFloats + f];
                // A NaN never equals itself, so NaN floats are matched with isnan.
                EXPECT_TRUE(kept == source || (std::isnan(kept) && std::isnan(source))) << v << "," << f;
            }
    }
}

// An index of 2 among 2 records, a range reaching float 4 of 3, a negative start and records of
// zero floats each give no result; the same records with valid input fold.
TEST(SharedVertices, RefusesWhatItCannotFoldSafely) {
    const std::vector<float> records = {0, 0, 0, 1, 1, 1};
    const std::vector<std::uint32_t> outside = {0, 1, 2};
    const std::vector<std::uint32_t> inside = {0, 1, 1};
    EXPECT_FALSE(shareVertices(records.data(), 2, kFloats, outside.data(), 3, kReadFirstTwo)) << "index 2 of 2";
    EXPECT_FALSE(shareVertices(records.data(), 2, kFloats, inside.data(), 3, {{2, 2}})) << "range past the record";
    EXPECT_FALSE(shareVertices(records.data(), 2, kFloats, inside.data(), 3, {{-1, 1}})) << "range before it";
    EXPECT_FALSE(shareVertices(records.data(), 2, 0, inside.data(), 3, {})) << "records of no floats";
    EXPECT_TRUE(shareVertices(records.data(), 2, kFloats, inside.data(), 3, kReadFirstTwo));
}

}  // namespace

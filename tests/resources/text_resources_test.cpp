#include "resources/text_resources.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Case {
    const char* name;
    std::string bytes;
    int capacity;
    std::string expected;
};

TEST(TextResources, CopiesToMarkerAndTerminates) {
    const Case cases[] = {
        {"marker ends the text", "void main() {}\r\n//~\r\nvoid old() {}", 64, "void main() {}\r\n//"},
        {"marker first", "~rest", 64, ""},
        {"no marker: the resource's end", "abc", 64, "abc"},
        {"capacity stops the copy", "abcdefgh~", 4, "abcd"},
        {"zero capacity", "abc~", 0, ""},
        {"only the first marker counts", "a~b~c", 64, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[80];
        std::memset(buffer, 'x', sizeof buffer);
        int length = copyTextToMarker(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                      c.bytes.size(), buffer, c.capacity);
        EXPECT_EQ(length, static_cast<int>(c.expected.size()));
        EXPECT_EQ(std::string(buffer, length), c.expected);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(buffer[length + i], '\0') << "zero byte " << i;
        EXPECT_EQ(buffer[length + 4], 'x') << "wrote past the four zero bytes";
    }
}

TEST(TextResources, MissingResource) {
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(readTextResource(9999, buffer, 8), -1);
    EXPECT_EQ(buffer[0], '\0');
    std::string text = "stale";
    EXPECT_FALSE(readModelText(9999, &text));
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(resourceBytes(9999, 1), nullptr);
}

}  // namespace

namespace {

// The background rectangle's model text holds no marker and no terminating zero: it is
// read by the resource's size, to its last byte.
TEST(TextResources, ModelTextIsReadBySize) {
    std::string obj, mtl;
    ASSERT_TRUE(readModelText(RES_RECTANGLE_OBJ, &obj));
    EXPECT_EQ(obj.size(), 553u);
    EXPECT_EQ(obj.compare(obj.size() - 2, 2, "\r\n"), 0);
    EXPECT_NE(obj.find("mtllib rectangle_object.mtl"), std::string::npos);
    ASSERT_TRUE(readModelText(RES_RECTANGLE_MTL, &mtl));
    EXPECT_EQ(mtl.size(), 242u);

    // Without a marker, the shader reader stops at the resource's end, not beyond it.
    static char buffer[16388];
    std::memset(buffer, 'x', sizeof buffer);
    ASSERT_EQ(readTextResource(RES_RECTANGLE_OBJ, buffer, 16384), 553);
    EXPECT_EQ(std::string(buffer, 553), obj);
    EXPECT_EQ(buffer[553], '\0');

    // In place: as long as the caller's count fits the resource, and not beyond.
    const unsigned char* bytes = resourceBytes(RES_RECTANGLE_OBJ, 553);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 553), obj);
    EXPECT_EQ(resourceBytes(RES_RECTANGLE_OBJ, 554), nullptr);
}

}  // namespace

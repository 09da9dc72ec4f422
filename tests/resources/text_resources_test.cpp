#include "resources/text_resources.h"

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

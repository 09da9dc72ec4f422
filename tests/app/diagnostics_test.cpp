/*
 * Checks that three floats go out as one information box captioned "Info". Each value is written
 * as a stream would write it, such as 1e-07 or 3e+09, with lines split by "\r\n". The platform's
 * message sink is replaced by a recorder and is reset to null afterwards.
 */
#include "app/diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_box.h"

namespace {

struct Shown {
    std::string caption, text;
    platform::MessageIcon icon;
};
std::vector<Shown> gShown;

void record(const char* caption, const char* text, platform::MessageIcon icon) {
    gShown.push_back({caption, text, icon});
}

TEST(Diagnostics, ThreeFloatsUseStreamFormatting) {
    gShown.clear();
    platform::setMessageSink(record);
    showThreeFloats(16.6667f, 12.0f, 25.5f);
    platform::setMessageSink(nullptr);
    ASSERT_EQ(gShown.size(), 1u);
    EXPECT_EQ(gShown[0].caption, "Info");
    EXPECT_EQ(gShown[0].text, "Float X: 16.6667\r\nFloat Y: 12\r\nFloat Z: 25.5");
    EXPECT_EQ(gShown[0].icon, platform::MessageIcon::Information);
}

TEST(Diagnostics, ThreeFloatsExtremeMagnitudes) {
    EXPECT_EQ(threeFloatsText(1e-7f, 3e9f, -0.5f),
              "Float X: 1e-07\r\nFloat Y: 3e+09\r\nFloat Z: -0.5");
}

}  // namespace

#include "app/idle_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each showing runs with the line the user gave, but "--idle": what the options say of a
// full-screen run reaches it, and nothing makes it resident in turn.
TEST(IdleRun, ShowingsTakeTheLineWithoutIdle) {
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> showing;
    };
    const Case cases[] = {
        {{"--idle", "5m"}, {}},
        {{"--idle=5m"}, {}},
        {{"-idle", "90s", "--monitors", "primary"}, {"--monitors", "primary"}},
        {{"--max-fps", "20", "-idle=2s", "--x11"}, {"--max-fps", "20", "--x11"}},
        {{"--wayland", "--idle", "1h", "--fps", "/s"}, {"--wayland", "--fps", "/s"}},
        // The last "--idle" takes its value along wherever it stands.
        {{"--idle", "5m", "--delay", "1000", "--idle", "2s"}, {"--delay", "1000"}},
        // Nothing after "--" is an option.
        {{"--idle", "5m", "--", "--idle"}, {"--", "--idle"}},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& word : c.words) line += "[" + word + "]";
        SCOPED_TRACE(line);
        EXPECT_EQ(wordsWithoutIdle(c.words), c.showing);
    }
}

}  // namespace

/*
 * Checks the table of failure kinds against rows written out here, and how reportFailure and fail
 * hand a kind to the handler installed with setFailureHandler. The table test walks every value
 * below Failure::kCount, so each kind needs a row. The non-death test installs recordKind, which
 * appends to gSeen, and removes it again afterwards. The death tests install their handlers inside
 * the child process that EXPECT_EXIT runs. Kinds marked to end the process exit with code 0,
 * whether or not the handler returns.
 */
#include "base/failure.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/failure_kinds.h"

namespace {

// The kinds as the user sees them: caption, text, icon, and what follows the boxes. The
// loop goes over every kind the enumeration has, so a kind without its row here fails.
TEST(FailureTest, EveryKindHasItsRow) {
    // A null `text` means the kind's text must itself be null; the message passed in stands as the
    // detail instead.
    struct Case {
        Failure failure;
        const char* caption;
        const char* text;  // null: the detail is the message
        bool warning, endsWindowLibrary, endsProcess;
    };
    const Case cases[] = {
        {Failure::kWindowLibraryStart, "Debug", "Failed to initialize GLFW", false, false, false},
        {Failure::kWindowOpen, "Debug", "Failed to open window", false, true, true},
        {Failure::kUnsupportedContext, "Debug", nullptr, false, false, true},
        {Failure::kVertexShaderCompile, "Debug", "Vertex shader compilation error", false, false, true},
        {Failure::kFragmentShaderCompile, "Debug", "Fragment shader compilation error", false, false, true},
        {Failure::kMeshLoad, "Debug", "Failed to load mesh", false, true, true},
        {Failure::kAboutRegistration, "Error!", "Window Registration Failed!", true, false, false},
        {Failure::kAboutCreation, "Error!", "Window Creation Failed!", true, false, true},
        {Failure::kWindowLibraryError, "Error", nullptr, false, false, false},
    };
    // Collects each kind's name, so a repeated name makes insert answer false.
    std::set<std::string> names;
    // Walks the enumeration by integer cast. A kind added before kCount without a row stops the
    // test at the ASSERT below.
    for (int k = 0; k < static_cast<int>(Failure::kCount); ++k) {
        const Failure failure = static_cast<Failure>(k);
        const Case* row = nullptr;
        // If two rows share a kind, the later one is used.
        for (const Case& c : cases)
            if (c.failure == failure) row = &c;
        ASSERT_NE(row, nullptr) << "kind " << k << " has no row in this test";
        const FailureKind& kind = failureKind(failure);
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(kind.failure, failure);
        EXPECT_STREQ(kind.caption, row->caption);
        if (row->text)
            EXPECT_STREQ(kind.text, row->text);
        else
            EXPECT_EQ(kind.text, nullptr);
        EXPECT_EQ(kind.warningIcon, row->warning);
        EXPECT_EQ(kind.endsWindowLibrary, row->endsWindowLibrary);
        EXPECT_EQ(kind.endsProcess, row->endsProcess);
        EXPECT_EQ(kind.exitCode, 0) << "every exit of the process has code 0";
        EXPECT_TRUE(names.insert(kind.name).second) << "names are unique";
    }
}

std::vector<std::string> gSeen;
void recordKind(const FailureKind& kind, const char* detail) {
    // The detail is appended after " / " only when non-null, giving for example
    // "about-registration / why".
    gSeen.push_back(std::string(kind.name) + (detail ? std::string(" / ") + detail : ""));
}

// Both kinds are marked in the table as not ending the process, so reportFailure returns and the
// second call runs.
TEST(FailureTest, AKindThatDoesNotEndTheProcessReturnsAfterTheHandler) {
    gSeen.clear();
    setFailureHandler(recordKind);
    reportFailure(Failure::kWindowLibraryStart);
    reportFailure(Failure::kAboutRegistration, "why");
    // Cleared so that later tests in this process see the default handler.
    setFailureHandler(nullptr);
    EXPECT_EQ(gSeen, (std::vector<std::string>{"window-library-start", "about-registration / why"}));
}

// A handler that returns from a kind that ends the process does not keep it alive.
TEST(FailureDeathTest, AKindThatEndsTheProcessEndsItEvenIfTheHandlerReturns) {
    // recordKind returns, and the child still exits with code 0. Standard error is not checked
    // here.
    EXPECT_EXIT(
        {
            setFailureHandler(recordKind);
            fail(Failure::kMeshLoad);
        },
        testing::ExitedWithCode(0), "");
    // "^$" demands an empty standard error. recordKind writes nothing, so the fprintf after
    // reportFailure must never run.
    EXPECT_EXIT(
        {
            setFailureHandler(recordKind);
            reportFailure(Failure::kWindowOpen);
            std::fprintf(stderr, "reportFailure returned");
        },
        testing::ExitedWithCode(0), "^$");
}

// Without an installed handler (the tools), the boxes become lines on standard error.
TEST(FailureDeathTest, TheDefaultWritesTheDetailThenTheText) {
    // With no handler, the output is two lines, each prefixed by the kind's caption: the detail
    // first, then the kind's text. The parentheses are escaped because the expected output is a
    // regular expression.
    EXPECT_EXIT(
        {
            setFailureHandler(nullptr);
            fail(Failure::kFragmentShaderCompile, "0:1(2): error");
        },
        testing::ExitedWithCode(0), "Debug: 0:1\\(2\\): error\nDebug: Fragment shader compilation error\n");
}

}  // namespace

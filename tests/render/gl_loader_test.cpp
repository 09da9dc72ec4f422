#include "render/gl_loader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "render/fake_gl_driver.h"
#include "gl_checks_api.h"

namespace {

using fake_gl::FakeDriver;
using fake_gl::fullDriver;
using fake_gl::marker;

// Each name has one slot, and every name the program calls, needed or optional, has
// one: a name missing from the table would never be loaded, a second slot never be
// filled where the calls look.
TEST(GLLoader, EveryNameTheProgramCallsHasOneSlot) {
    std::map<std::string, int> slots;
    for (const GLEntryPoint& entry : kGLEntryPoints) ++slots[entry.name];
    for (const auto& [name, count] : slots) EXPECT_EQ(count, 1) << name;
    std::map<GLUse, int> uses;
    for (const GLEntryPoint& entry : kGLEntryPoints) {
        ++uses[entry.use];
        EXPECT_EQ(glLoaderIsCalled(entry.name), entry.use == GLUse::kRequired || entry.use == GLUse::kOptional)
            << entry.name;
    }
    EXPECT_GT(uses[GLUse::kRequired], 50);
    EXPECT_EQ(uses[GLUse::kOptional], 2);
    for (const char* name : {"glScissor", "glBlitFramebuffer", "glClearColor", "glRenderbufferStorageMultisample"})
        EXPECT_TRUE(glLoaderIsCalled(name)) << name;
    // The table covers the extensions too, though nothing calls them.
    for (const char* name : {"glGetTextureHandleARB", "glTexPageCommitmentARB", "glTextureBarrier"}) {
        EXPECT_EQ(slots.count(name), 1u) << name;
        EXPECT_FALSE(glLoaderIsCalled(name)) << name;
    }
}

TEST(GLLoader, ResolveRejectsDriverSentinels) {
    struct Case {
        const char* name;
        std::intptr_t contextAnswer;
        std::intptr_t expected;
    };
    const Case cases[] = {
        {"valid context answer is kept", 0x5000, 0x5000},
        {"null falls back to the export", 0, 0x7000},
        {"1 is not an address", 1, 0x7000},
        {"2 is not an address", 2, 0x7000},
        {"3 is not an address", 3, 0x7000},
        {"-1 is not an address", -1, 0x7000},
        {"4 counts as found", 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDriver driver;
        driver.context["glClear"] = marker(c.contextAnswer);
        driver.library["glClear"] = marker(0x7000);
        EXPECT_EQ(glLoaderResolve(driver.source(), "glClear"), marker(c.expected));
    }
    FakeDriver empty;
    EXPECT_EQ(glLoaderResolve(empty.source(), "glClear"), nullptr);
}

TEST(GLLoader, InitRecordsVersionAndRefusesOldContexts) {
    struct Case {
        int major, minor;
        int result;
        int recordedMajor, recordedMinor;
    };
    const Case cases[] = {
        {4, 5, 0, 4, 5}, {3, 0, 0, 3, 0}, {2, 1, -1, 0, 0}, {1, 1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "context " << c.major << "." << c.minor);
        FakeDriver driver = fullDriver(c.major, c.minor);
        EXPECT_EQ(glLoaderInitFrom(driver.source()), c.result);
        EXPECT_EQ(glLoaderVersion.major, c.recordedMajor);
        EXPECT_EQ(glLoaderVersion.minor, c.recordedMinor);
    }
}

TEST(GLLoader, InitWithoutVersionQueryFails) {
    FakeDriver driver = fullDriver(4, 5);
    driver.library.erase("glGetIntegerv");
    EXPECT_EQ(glLoaderInitFrom(driver.source()), -1);
    EXPECT_EQ(glLoaderVersion.major, 0);
    EXPECT_EQ(glLoaderVersion.minor, 0);
    EXPECT_EQ(glGetIntegerv, nullptr);
}

// A driver without any extension entry point (the names ending in ARB) and without the
// optional ones still has all the program needs.
TEST(GLLoader, MissingExtensionsAreNotAFailure) {
    FakeDriver driver = fullDriver(3, 0);
    int erased = 0;
    for (const GLEntryPoint& entry : kGLEntryPoints) {
        const std::string name = entry.name;
        if (name.size() > 3 && name.compare(name.size() - 3, 3, "ARB") == 0) erased += static_cast<int>(driver.library.erase(name));
    }
    for (const GLEntryPoint& entry : kGLEntryPoints)
        if (entry.use == GLUse::kOptional) erased += static_cast<int>(driver.library.erase(entry.name));
    ASSERT_GT(erased, 2);
    EXPECT_EQ(glLoaderInitFrom(driver.source()), 0);
    EXPECT_EQ(glGetTextureHandleARB, nullptr);
    EXPECT_EQ(glTexStorage2D, nullptr);
    EXPECT_NE(glClear, nullptr);
    EXPECT_EQ(glLoaderFirstMissing(), nullptr);
}

// Each entry point the program needs, missing alone, is the one the check names; the
// optional ones and the others are never named.
TEST(GLLoader, TheCheckNamesEachNeededEntryPointThatIsMissing) {
    for (const GLEntryPoint& entry : kGLEntryPoints) {
        FakeDriver driver = fullDriver(3, 3);
        if (std::string(entry.name) == "glGetIntegerv") continue;  // the version query: init fails first
        driver.library.erase(entry.name);
        ASSERT_EQ(glLoaderInitFrom(driver.source()), 0) << entry.name;
        const char* missing = glLoaderFirstMissing();
        if (entry.use == GLUse::kRequired) {
            EXPECT_STREQ(missing, entry.name);
        } else {
            EXPECT_EQ(missing, nullptr) << entry.name;
        }
    }
}

TEST(GLLoader, IsSupportedRule) {
    struct Case {
        int contextMajor, contextMinor, major, minor, expected;
    };
    const Case cases[] = {
        {4, 5, 2, 1, 0},  // any major below 3 is refused
        {4, 5, 1, 0, 0},
        {3, 3, 3, 3, 1}, {3, 3, 3, 2, 1}, {3, 3, 3, 4, 0}, {3, 3, 4, 0, 0},
        {4, 0, 3, 9, 1},  // majors differ: only majors compared
        {4, 5, 4, 6, 0}, {4, 5, 4, 5, 1}, {3, 0, 3, 0, 1},
        {2, 1, 3, 0, 0},  // recorded 0.0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "context " << c.contextMajor << "." << c.contextMinor
                                        << " asked " << c.major << "." << c.minor);
        FakeDriver driver = fullDriver(c.contextMajor, c.contextMinor);
        glLoaderInitFrom(driver.source());
        EXPECT_EQ(glLoaderIsSupported(c.major, c.minor), c.expected);
    }
}

}  // namespace

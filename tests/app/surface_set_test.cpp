// The rules every window route keeps for its surfaces, on stand-in surfaces that write
// what is done to them into a journal: which outputs get a surface and in what order,
// which are released, what each is given when arranged (context, fixed state, swap
// interval, scene or black), and what the set leaves current.
#include "app/surface_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "render/gl_test_fixture.h"

namespace {

std::vector<std::string> gJournal;

void note(const std::string& line) {
    gJournal.push_back(line);
}

// A surface on output `id` that shares the test's one context.
class StandIn : public Surface {
public:
    StandIn(OutputId id, GLFWwindow* context) : Surface(64, 64), id_(id), context_(context) {}
    ~StandIn() override {
        releaseScene();
        note("release " + std::to_string(id_));
    }
    OutputId id() const { return id_; }
    void makeCurrent() override {
        glfwMakeContextCurrent(context_);
        note("current " + std::to_string(id_));
    }
    void present() override {}
    void setSwapInterval(int interval) override {
        note("swap interval " + std::to_string(id_) + " " + std::to_string(interval));
    }

protected:
    void setBlack(bool black) override { note((black ? "black " : "scene ") + std::to_string(id_)); }

private:
    OutputId id_;
    GLFWwindow* context_;
};

// The fixed state's depth function stands for the whole of it in the journal.
void VGL_APIENTRY depthFuncNoted(GLenum) {
    note("fixed state");
}

std::vector<OutputReading> outputs(std::initializer_list<OutputId> ids, double refreshHz = 60.0) {
    std::vector<OutputReading> list;
    for (OutputId id : ids) list.push_back(OutputReading{id, refreshHz});
    return list;
}

std::vector<OutputId> order(const SurfaceSet& set) {
    std::vector<OutputId> ids;
    for (const std::unique_ptr<Surface>& surface : set.surfaces()) ids.push_back(static_cast<StandIn&>(*surface).id());
    return ids;
}

class SurfaceSetTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        gJournal.clear();
        failing_.clear();
    }
    // Opens a stand-in on every output but those in failing_, noting each try.
    SurfaceSet::Open opener() {
        return [this](OutputId id) -> std::unique_ptr<Surface> {
            if (failing_.count(id)) {
                note("open " + std::to_string(id) + " failed");
                return nullptr;
            }
            note("open " + std::to_string(id));
            return std::make_unique<StandIn>(id, window_);
        };
    }
    std::set<OutputId> failing_;
};

// One turn of following after another: what went, what came, the order, and whether
// the surfaces want arranging. The set is arranged after each turn, whatever is left.
TEST_F(SurfaceSetTest, FollowsTheOutputs) {
    struct Case {
        const char* name;
        std::vector<OutputReading> before;
        std::vector<OutputReading> after;
        std::set<OutputId> failing;  // on the second turn
        std::vector<OutputId> order;
        bool changed;
        std::vector<std::string> journal;  // the second turn's opens and releases
    };
    const Case cases[] = {
        {"nothing changed", outputs({1, 2}), outputs({1, 2}), {}, {1, 2}, false, {}},
        {"output gone", outputs({1, 2}), outputs({1}), {}, {1}, true, {"release 2"}},
        {"output added", outputs({1}), outputs({1, 3}), {}, {1, 3}, true, {"open 3"}},
        {"primary moved", outputs({1, 2}), outputs({2, 1}), {}, {2, 1}, true, {}},
        {"open failed", outputs({1}), outputs({1, 2}), {2}, {1}, false, {"open 2 failed"}},
        {"every output gone", outputs({1, 2}), outputs({}), {}, {}, true, {"release 2", "release 1"}},
        {"outputs back", outputs({}), outputs({1, 2}), {}, {1, 2}, true, {"open 1", "open 2"}},
        // Every output replaced at once, and the new one cannot be opened on: the set is
        // empty, and has no primary to hand out.
        {"every output replaced, none opens", outputs({1}), outputs({2}), {2}, {}, true,
         {"release 1", "open 2 failed"}},
        {"primary's refresh rate changed", outputs({1, 2}, 60), outputs({1, 2}, 75), {}, {1, 2}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failing_.clear();
        SurfaceSet set(1.0 / 60, true);
        set.follow(c.before, opener());
        set.arrange();
        gJournal.clear();
        failing_ = c.failing;
        EXPECT_EQ(set.follow(c.after, opener()), c.changed);
        EXPECT_EQ(order(set), c.order);
        EXPECT_EQ(gJournal, c.journal);
        EXPECT_EQ(set.empty(), c.order.empty());
        set.arrange();
        if (c.order.empty()) {
            EXPECT_EQ(set.primary(), nullptr);
            EXPECT_EQ(set.refreshRate(), 0.0);
            set.buildScenes();
            set.makePrimaryCurrent();
        } else {
            ASSERT_NE(set.primary(), nullptr);
            EXPECT_EQ(static_cast<StandIn*>(set.primary())->id(), c.order.front());
            EXPECT_EQ(set.refreshRate(), c.after.front().refreshHz);
        }
    }
}

// An output a surface could not be opened on is not tried again while it stays listed,
// and is tried afresh once it went and came back.
TEST_F(SurfaceSetTest, AFailedOutputIsTriedAgainOnlyAfterItCameBack) {
    SurfaceSet set(1.0 / 60, true);
    failing_ = {2};
    set.follow(outputs({1, 2}), opener());
    EXPECT_TRUE(set.anyOpenFailed());
    set.follow(outputs({1, 2}), opener());
    set.follow(outputs({1}), opener());
    EXPECT_FALSE(set.anyOpenFailed());
    failing_.clear();
    set.follow(outputs({1, 2}), opener());
    EXPECT_EQ(gJournal, (std::vector<std::string>{"open 1", "open 2 failed", "open 2"}));
    EXPECT_EQ(order(set), (std::vector<OutputId>{1, 2}));
}

// Each surface is arranged with its own context current: the fixed state once in each
// context, however often it is arranged; the primary presents every few vertical blanks
// (the refreshes a frame lasts at its output's rate, every one with no cap or no known
// rate), the others never wait; the primary shows the scene, the others as asked. The
// primary's context is current afterwards.
TEST_F(SurfaceSetTest, ArrangesEachSurfaceOnce) {
    struct Case {
        const char* name;
        double capInterval;
        double refreshHz;
        bool sceneOnEveryOutput;
        int primarySwapInterval;
    };
    const Case cases[] = {
        {"144 Hz under 60", 1.0 / 60, 144, true, 2},
        {"60 Hz under 60, primary only", 1.0 / 60, 60, false, 1},
        {"165 Hz under 60", 1.0 / 60, 165, true, 3},
        {"refresh rate unknown", 1.0 / 60, 0, false, 1},
        {"no cap", 0.0, 144, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotWrap<PFNGLDEPTHFUNCPROC> fixed(&vgl_glDepthFunc, depthFuncNoted);
        SurfaceSet set(c.capInterval, c.sceneOnEveryOutput);
        set.follow(outputs({1, 2}, c.refreshHz), opener());
        gJournal.clear();
        set.arrange();
        const std::string other = c.sceneOnEveryOutput ? "scene 2" : "black 2";
        std::vector<std::string> expected = {
            "current 1", "fixed state", "swap interval 1 " + std::to_string(c.primarySwapInterval), "scene 1",
            "current 2", "fixed state", "swap interval 2 0"};
        expected.push_back(other);
        expected.push_back("current 1");
        EXPECT_EQ(gJournal, expected);
        EXPECT_EQ(set.primary()->showsScene(), true);
        EXPECT_EQ(set.surfaces()[1]->showsScene(), c.sceneOnEveryOutput);

        // Arranged again after a third output came: only its context gets the fixed
        // state.
        set.follow(outputs({1, 2, 3}, c.refreshHz), opener());
        gJournal.clear();
        set.arrange();
        EXPECT_EQ(std::count(gJournal.begin(), gJournal.end(), "fixed state"), 1);
        auto third = std::find(gJournal.begin(), gJournal.end(), "current 3");
        ASSERT_NE(third, gJournal.end());
        EXPECT_EQ(*(third + 1), "fixed state");
        EXPECT_EQ(gJournal.back(), "current 1");
    }
}

// Once the scenes are built, a surface that comes later gets its scene when it is
// arranged; a black one gets none.
TEST_F(SurfaceSetTest, ASurfaceThatComesAfterTheBuildGetsItsScene) {
    DriverAllocations ignore;
    for (bool sceneOnEveryOutput : {true, false}) {
        SCOPED_TRACE(sceneOnEveryOutput ? "scene on every output" : "primary only");
        SurfaceSet set(1.0 / 60, sceneOnEveryOutput);
        set.follow(outputs({1}), opener());
        set.arrange();
        EXPECT_EQ(set.primary()->scene(), nullptr);
        set.buildScenes();
        EXPECT_NE(set.primary()->scene(), nullptr);
        set.follow(outputs({1, 2}), opener());
        set.arrange();
        EXPECT_EQ(set.surfaces()[1]->scene() != nullptr, sceneOnEveryOutput);
    }
}

// The others go before the primary, the last first.
TEST_F(SurfaceSetTest, ReleasesThePrimaryLast) {
    {
        SurfaceSet set(1.0 / 60, true);
        set.follow(outputs({1, 2, 3}), opener());
        gJournal.clear();
    }
    EXPECT_EQ(gJournal, (std::vector<std::string>{"release 3", "release 2", "release 1"}));
}

}  // namespace

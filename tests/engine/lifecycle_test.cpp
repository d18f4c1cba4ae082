// The order of the hooks a component gets: at load, in each frame, on activation and at quit.
#include <string>
#include <vector>

#include "tests/engine/engine_test_support.h"

namespace enginetest {
namespace {

using strings = std::vector<std::string>;

// "Off" is inactive with a child that is active by itself, and "muted" is a disabled component on
// an active object, so the tests can tell the two ways of being switched off apart.
constexpr const char* kScene = R"({"objects": [
  {"name": "One", "components": [{"type": "EngineProbe", "label": "one"}]},
  {"name": "Off", "active": false, "components": [{"type": "EngineProbe", "label": "off"}],
   "children": [{"name": "OffKid", "components": [{"type": "EngineProbe", "label": "offkid"}]}]},
  {"name": "Two", "components": [{"type": "EngineProbe", "label": "two"},
                                  {"type": "EngineProbe", "label": "muted", "enabled": false}]}
]})";

class EngineLifecycleTest : public engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        ASSERT_TRUE(start_scene(kScene));
        // Taking the journal also empties it, so a test's first frame() or take_journal() holds
        // only what happened after the load.
        at_load = take_journal();
    }
    strings at_load;
};

TEST_F(EngineLifecycleTest, LoadCreatesActiveObjectsOnlyInSceneOrder) {
    // "muted" is disabled: whatever it gets at load, it is never enabled.
    EXPECT_EQ(lines_of(at_load, "one."), (strings{"one.created", "one.enable"}));
    EXPECT_EQ(lines_of(at_load, "two."), (strings{"two.created", "two.enable"}));
    EXPECT_EQ(count_of(at_load, "muted.enable"), 0);
    // "off" without a dot matches the lines of both "off" and "offkid".
    EXPECT_TRUE(lines_of(at_load, "off").empty()) << "nothing below an inactive object is created";
    auto one = std::find(at_load.begin(), at_load.end(), "one.created");
    auto two = std::find(at_load.begin(), at_load.end(), "two.created");
    // Both iterators point at real lines here, as the checks above found each "created"; the
    // comparison is then one of load order.
    EXPECT_LT(one, two);
}

TEST_F(EngineLifecycleTest, AFrameRunsFirstFrameThenFixedStepsThenUpdateThenLateUpdate) {
    // 0.05 s at 0.02 s steps: two fixed steps in the first frame.
    EXPECT_EQ(frame(0.05f), (strings{"one.first_frame", "two.first_frame", "one.fixed", "two.fixed", "one.fixed",
                                     "two.fixed", "one.update", "two.update", "one.late", "two.late"}));
    // The accumulator keeps 0.01 s: one step now, and no second first frame.
    EXPECT_EQ(frame(0.02f), (strings{"one.fixed", "two.fixed", "one.update", "two.update", "one.late", "two.late"}));
}

// delta_time() depends on who asks: inside a fixed step it is the step's 0.02 s, in an update the
// frame's whole 0.05 s. The hooks do the checking while the frame runs, and the list of seen
// values proves that the fixed hook ran exactly twice.
TEST_F(EngineLifecycleTest, TheFixedStepSeesTheFixedDeltaTime) {
    std::vector<float> seen;
    probe_at("One")->do_fixed = [&](probe&) {
        EXPECT_TRUE(rt().time().in_fixed_step());
        seen.push_back(rt().time().delta_time());
    };
    probe_at("One")->do_update = [&](probe&) {
        EXPECT_FALSE(rt().time().in_fixed_step());
        EXPECT_FLOAT_EQ(rt().time().delta_time(), 0.05f);
    };
    rt().frame(0.05f);
    EXPECT_EQ(seen, (std::vector<float>{0.02f, 0.02f}));
}

// One row of the accumulator test. frame_times and steps run in parallel and must have the same
// length, since the whole vectors are compared.
struct step_case {
    const char* name;
    float fixed;
    std::vector<float> frame_times;
    std::vector<int> steps;  // fixed steps expected in each frame
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const step_case& c, std::ostream* os) { *os << c.name; }

class EngineFixedStepTest : public EngineLifecycleTest, public ::testing::WithParamInterface<step_case> {};

// SetUp has loaded the scene but run no frame, so the first frame time starts from an empty
// accumulator. Counting "one.fixed" gives the steps, as "One" has a single probe that gets one
// call a step.
TEST_P(EngineFixedStepTest, StepsPerFrameFollowTheAccumulator) {
    const step_case& c = GetParam();
    rt().time().set_fixed_delta_time(c.fixed);
    std::vector<int> steps;
    for (float dt : c.frame_times) steps.push_back(count_of(frame(dt), "one.fixed"));
    EXPECT_EQ(steps, c.steps);
}

// At 1/60 s a frame and 0.02 s a step, the first frame holds 0.0167 s and runs nothing; the second
// brings 0.0333 s, runs one step and keeps 0.0133 s. After six frames 0.1 s has been used up by
// five steps, so the seventh again runs none. The parentheses in vector<float>(12, ...) matter:
// braces would make a list of two numbers. In the stall case 1 s would be 50 steps, but 8 run, and
// the next 0.01 s finds nothing left over.
INSTANTIATE_TEST_SUITE_P(
    , EngineFixedStepTest,
    ::testing::Values(
        step_case{"sixtieths_at_fiftieths", 0.02f, std::vector<float>(12, 1.0f / 60), {0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
        step_case{"half_a_step_a_frame", 0.25f, {0.125f, 0.125f, 0.125f, 0.125f}, {0, 1, 0, 1}},
        step_case{"two_and_a_half_steps_a_frame", 0.125f, {0.3125f, 0.3125f, 0.3125f, 0.3125f}, {2, 3, 2, 3}},
        // A stall runs at most max_fixed_steps and drops the rest instead of catching up later.
        step_case{"a_stall_drops_its_backlog", 0.02f, {1.0f, 0.01f, 0.01f}, {8, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineLifecycleTest, InactiveObjectsAndDisabledComponentsGetNoCalls) {
    strings all;
    for (int i = 0; i < 5; ++i) {
        strings f = frame(0.05f);
        all.insert(all.end(), f.begin(), f.end());
    }
    EXPECT_TRUE(lines_of(all, "off").empty());
    EXPECT_TRUE(lines_of(all, "muted").empty());
    EXPECT_EQ(count_of(all, "one.update"), 5);
}

// A component enabled in the middle of a frame gets its enable call at once but no first_frame,
// update or late call until the next frame, even though "Two" comes after "One" in the scene.
TEST_F(EngineLifecycleTest, EnablingAComponentLaterStartsItInTheNextFrame) {
    frame(0.01f);
    probe* muted = probe_at("Two", 1);
    ASSERT_NE(muted, nullptr);
    probe_at("One")->do_update = [&](probe&) { muted->set_enabled(true); };
    strings during = frame(0.01f);
    EXPECT_EQ(lines_of(during, "muted."), (strings{"muted.enable"}));
    // The hook must go before the disabling below, or One's next update would enable "muted"
    // again.
    probe_at("One")->do_update = nullptr;
    EXPECT_EQ(lines_of(frame(0.01f), "muted."), (strings{"muted.first_frame", "muted.update", "muted.late"}));

    muted->set_enabled(false);
    EXPECT_EQ(take_journal(), (strings{"muted.disable"}));
    EXPECT_TRUE(lines_of(frame(0.01f), "muted.").empty());
}

// Activation from inside an update creates the whole branch on the spot, parent before child and
// each created before enabled, while the per-frame calls wait for the next frame.
TEST_F(EngineLifecycleTest, ActivatingAnInactiveObjectCreatesItThenAndStartsItNextFrame) {
    frame(0.01f);
    engine::game_object* off = scene().find("Off");
    ASSERT_NE(off, nullptr);
    probe_at("One")->do_update = [&](probe& self) {
        off->set_active(true);
        // Clearing the hook limits the activation to this one frame.
        self.do_update = nullptr;
    };
    strings during = frame(0.01f);
    EXPECT_EQ(lines_of(during, "off"), (strings{"off.created", "off.enable", "offkid.created", "offkid.enable"}));
    auto update = std::find(during.begin(), during.end(), "one.update");
    ASSERT_NE(update, during.end());
    // The line right after one.update must be off.created; were creation put off to the end of the
    // frame, two.update would stand between them.
    EXPECT_EQ(*(update + 1), "off.created") << "created at once, inside one.update";

    strings next = frame(0.01f);
    EXPECT_EQ(lines_of(next, "off"), (strings{"off.first_frame", "offkid.first_frame", "off.update", "offkid.update",
                                              "off.late", "offkid.late"}));
    // The first_frame calls come before the updates of the frame, also for objects that join late,
    // so a component is started before the others are updated.
    EXPECT_LT(std::find(next.begin(), next.end(), "offkid.first_frame"), std::find(next.begin(), next.end(), "one.update"));

    // A second activation only enables: creation happens once.
    off->set_active(false);
    EXPECT_EQ(take_journal(), (strings{"off.disable", "offkid.disable"}));
    off->set_active(true);
    EXPECT_EQ(take_journal(), (strings{"off.enable", "offkid.enable"}));
}

// A child runs only while its own flag and its parent's are both on. Off is activated first so
// that both probes exist, then the child is switched off by itself; from there on the parent's
// changes must not journal anything for it.
TEST_F(EngineLifecycleTest, DeactivatingAParentLeavesAnAlreadyInactiveChildAlone) {
    engine::game_object* off = scene().find("Off");
    engine::game_object* kid = scene().find("Off/OffKid");
    off->set_active(true);
    kid->set_active(false);
    // Throws away the lines of the set-up above, so that the checks below see one change each.
    take_journal();

    off->set_active(false);
    EXPECT_EQ(take_journal(), (strings{"off.disable"})) << "offkid was disabled already";
    off->set_active(true);
    EXPECT_EQ(take_journal(), (strings{"off.enable"})) << "offkid stays inactive by itself";
    kid->set_active(true);
    EXPECT_EQ(take_journal(), (strings{"offkid.enable"}));
}

TEST_F(EngineLifecycleTest, AComponentAddedDuringAnUpdateStartsInTheNextFrame) {
    frame(0.01f);
    probe* added = nullptr;
    // The component is added by a running component to its own object, so the object's component
    // list grows while the frame is under way.
    probe_at("One")->do_update = [&](probe& self) {
        added = &self.object().add_component<probe>();
        self.do_update = nullptr;
    };
    // The label is set after the component is made, so its on_created journals as "probe".
    strings during = frame(0.01f);
    ASSERT_NE(added, nullptr);
    // Renaming the probe after the frame splits the lines: those from its creation stay under
    // "probe", and those from the next frame on come under "added".
    added->label = "added";
    EXPECT_EQ(lines_of(during, "probe."), (strings{"probe.created", "probe.enable"}));
    EXPECT_TRUE(lines_of(during, "added.").empty());

    strings next = frame(0.01f);
    EXPECT_EQ(lines_of(next, "added."), (strings{"added.first_frame", "added.update", "added.late"}));
    EXPECT_LT(std::find(next.begin(), next.end(), "added.first_frame"), std::find(next.begin(), next.end(), "one.update"));
}

// The created and enable calls happen inside add_component, before the label is assigned, which is
// why they are journalled as "probe".
TEST_F(EngineLifecycleTest, AnObjectMadeInCodeOnALiveSceneIsCreatedAtOnce) {
    engine::game_object& made = scene().create_object("Made");
    made.add_component<probe>().label = "made";
    EXPECT_EQ(take_journal(), (strings{"probe.created", "probe.enable"}));
    EXPECT_EQ(lines_of(frame(0.01f), "made."), (strings{"made.first_frame", "made.update", "made.late"}));
}

// Three kinds of component are checked at quit: one from the scene, one made in code, and one
// destroyed earlier, which must get no call.
TEST_F(EngineLifecycleTest, QuitReachesEveryLiveComponentAndCommitsTheStore) {
    frame(0.01f);
    engine::game_object& made = scene().create_object("Made");
    made.add_component<probe>().label = "made";
    probe_at("Two")->destroy();
    frame(0.01f);
    // The value is written from inside the quit hook, so finding it in the backend afterwards
    // proves that the store is committed after the hooks have run, not before.
    probe_at("One")->do_quit = [](probe&) { engine::runtime::current().prefs().set_int("quit_seen", 1); };
    take_journal();

    rt().quit();
    strings seen = take_journal();
    EXPECT_EQ(lines_of(seen, "one."), (strings{"one.quit"}));
    EXPECT_EQ(lines_of(seen, "made."), (strings{"made.quit"}));
    EXPECT_TRUE(lines_of(seen, "two.").empty()) << "destroyed";
    EXPECT_TRUE(rt().app().quit_requested());
    EXPECT_FALSE(rt().prefs().has_pending());
    // The cast is unchecked and holds only while the fixture gives the runtime a
    // memory_store_backend; looking at its rows shows that the value went through to the backend
    // and is not just cached.
    auto& rows = static_cast<engine::memory_store_backend&>(rt().prefs().backend()).rows;
    EXPECT_TRUE(rows.contains("quit_seen"));
}

TEST_F(EngineLifecycleTest, PauseReachesLiveComponentsAndCommitsTheStore) {
    // Leaves a pending write for pause(true) to commit.
    rt().prefs().set_int("k", 3);
    rt().pause(true);
    strings seen = take_journal();
    EXPECT_EQ(count_of(seen, "one.pause"), 1);
    EXPECT_EQ(count_of(seen, "two.pause"), 1);
    EXPECT_TRUE(lines_of(seen, "off").empty());
    EXPECT_FALSE(rt().prefs().has_pending());
    rt().pause(false);
    EXPECT_EQ(count_of(take_journal(), "one.resume"), 1);
}

}  // namespace
}  // namespace enginetest

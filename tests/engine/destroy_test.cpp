// Destroying objects and components: deferred to the end of the frame, children included, and
// nothing the destroyed component owned runs afterwards.
#include <string>
#include <vector>

#include "tests/engine/engine_test_support.h"

namespace enginetest {
namespace {

using strings = std::vector<std::string>;

// Destroys parts of this scene while a frame is running and compares the journal with the hooks
// that should still run. SetUp starts the scene and uses up its first frame; each test then acts
// from inside Other's update through frame_where_other_does, which returns that frame's lines.
// Scene order matters: Car, Wheel and Hub update before Other, while "second" comes after it, so
// the two sides show what a destroy does to hooks already run and hooks still due.
constexpr const char* kScene = R"({"objects": [
  {"name": "Car", "components": [{"type": "EngineProbe", "label": "car"}],
   "children": [{"name": "Wheel", "components": [{"type": "EngineProbe", "label": "wheel"}],
                 "children": [{"name": "Hub", "components": [{"type": "EngineProbe", "label": "hub"}]}]}]},
  {"name": "Other", "components": [{"type": "EngineProbe", "label": "other"},
                                    {"type": "EngineProbe", "label": "second"}]},
  {"name": "Sleeper", "active": false, "components": [{"type": "EngineProbe", "label": "sleeper"}]}
]})";

class EngineDestroyTest : public engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        ASSERT_TRUE(start_scene(kScene));
        // Has to follow start_scene, which creates the runtime that rt() dereferences.
        rt().time().set_fixed_delta_time(100);  // no fixed steps in the journals
        // Uses up the start-up and first-frame hooks, so later frames journal only updates, late
        // updates and what the test causes.
        frame(0.25f);
    }
    // Runs a frame in which the probe on "Other" calls what once, during its update.
    strings frame_where_other_does(std::function<void()> what) {
        probe_at("Other")->do_update = [what](probe& self) {
            what();
            // Clearing comes last because it destroys this lambda and the copy of what it holds.
            self.do_update = nullptr;
        };
        return frame(0.25f);
    }
};

TEST_F(EngineDestroyTest, AnObjectStaysFindableUntilTheEndOfTheFrameThenGoesWithItsChildren) {
    engine::game_object* car = scene().find("Car");
    bool seen_in_late = false;
    probe_at("Other")->do_late = [&](probe& self) {
        // Late updates run after the destroy but before the sweep, so the whole subtree must still
        // be reachable here, with Car marked as pending.
        seen_in_late = scene().find("Car/Wheel/Hub") != nullptr && car->destroy_pending();
        self.do_late = nullptr;
    };
    strings f = frame_where_other_does([&] {
        car->destroy();
        EXPECT_EQ(scene().find("Car"), car);
    });
    EXPECT_TRUE(seen_in_late);
    // Car, Wheel and Hub updated before Other destroyed them; after that they get nothing but on_destroy.
    EXPECT_EQ(f, (strings{"car.update", "wheel.update", "hub.update", "other.update", "second.update", "other.late",
                          "second.late", "car.destroy", "wheel.destroy", "hub.destroy"}));
    EXPECT_EQ(scene().find("Car"), nullptr);
    EXPECT_EQ(scene().find("Car/Wheel"), nullptr);
    // Other and the inactive Sleeper remain as roots.
    EXPECT_EQ(scene().roots().size(), 2u);
    EXPECT_EQ(frame(0.25f), (strings{"other.update", "second.update", "other.late", "second.late"}));
}

TEST_F(EngineDestroyTest, DestroyingAChildKeepsTheParent) {
    strings f = frame_where_other_does([&] { scene().find("Car/Wheel")->destroy(); });
    EXPECT_EQ(count_of(f, "wheel.destroy"), 1);
    EXPECT_EQ(count_of(f, "hub.destroy"), 1);
    EXPECT_TRUE(lines_of(f, "car.destroy").empty());
    ASSERT_NE(scene().find("Car"), nullptr);
    EXPECT_TRUE(scene().find("Car")->children().empty());
    EXPECT_EQ(lines_of(frame(0.25f), "car."), (strings{"car.update", "car.late"}));
}

TEST_F(EngineDestroyTest, AComponentDestroyIsDeferredAndLeavesItsObject) {
    probe* second = probe_at("Other", 1);
    // The reference is taken now because second dangles once the frame ends; later checks go
    // through its object.
    engine::game_object& other = second->object();
    strings f = frame_where_other_does([&] {
        second->destroy();
        EXPECT_EQ(other.components().size(), 2u) << "still there until the end of the frame";
        EXPECT_TRUE(second->destroy_pending());
    });
    // Unlike Car in the first test, second had not yet updated when it was destroyed, so it loses
    // its update in this very frame as well.
    EXPECT_EQ(lines_of(f, "second."), (strings{"second.destroy"})) << "no update or late update once destroyed";
    EXPECT_EQ(other.components().size(), 1u);
    ASSERT_NE(other.get_component<probe>(), nullptr);
    EXPECT_EQ(other.get_component<probe>()->label, "other");
    EXPECT_EQ(lines_of(frame(0.25f), "other."), (strings{"other.update", "other.late"}));
}

TEST_F(EngineDestroyTest, DestroyingTwiceOrAlongWithTheParentCallsOnDestroyOnce) {
    // Mixes a component, a child object and the parent twice, so Wheel's probe and Hub are each
    // reached both directly and through Car. The repeated lookups work because pending objects
    // stay findable.
    strings f = frame_where_other_does([&] {
        probe_at("Car/Wheel")->destroy();
        scene().find("Car/Wheel/Hub")->destroy();
        scene().find("Car")->destroy();
        scene().find("Car")->destroy();
    });
    EXPECT_EQ(count_of(f, "car.destroy"), 1);
    EXPECT_EQ(count_of(f, "wheel.destroy"), 1);
    EXPECT_EQ(count_of(f, "hub.destroy"), 1);
    EXPECT_EQ(scene().find("Car"), nullptr);
}

TEST_F(EngineDestroyTest, AnInactiveObjectNeverCreatedGoesWithoutOnDestroy) {
    strings f = frame_where_other_does([&] { scene().find("Sleeper")->destroy(); });
    // Sleeper was inactive from the start and never got on_created, so on_destroy would have
    // nothing to pair with.
    EXPECT_TRUE(lines_of(f, "sleeper").empty());
    EXPECT_EQ(scene().find("Sleeper"), nullptr);
}

TEST_F(EngineDestroyTest, RoutinesAndDelayedCallsOfADestroyedComponentEnd) {
    auto hub_routine_gone = new_flag();
    probe* hub = probe_at("Car/Wheel/Hub");
    hub->start_routine(forever("hub.routine", hub_routine_gone));
    // Due at 0.75 s: one frame passes, the second destroys Car at 0.5 s, and the call would fire
    // in the third, well within the eight frames watched below.
    probe_at("Car/Wheel")->invoke("Ping", 0.75f);
    // No frame has run since the routine started, so this step shows that start_routine runs the
    // body at once up to its first co_await.
    EXPECT_EQ(count_of(take_journal(), "hub.routine.step"), 1);
    EXPECT_EQ(count_of(frame(0.25f), "hub.routine.step"), 1);

    frame_where_other_does([&] { scene().find("Car")->destroy(); });
    EXPECT_TRUE(*hub_routine_gone) << "the routine's frame is destroyed with its component";
    strings later;
    for (int i = 0; i < 8; ++i) {
        strings f = frame(0.25f);
        later.insert(later.end(), f.begin(), f.end());
    }
    EXPECT_TRUE(lines_of(later, "hub").empty());
    EXPECT_TRUE(lines_of(later, "wheel").empty()) << "the delayed Ping is dropped";
    EXPECT_EQ(rt().tasks().routine_count(), 0u);
}

TEST_F(EngineDestroyTest, ADestroyedComponentGetsNoDelayedCallOrRoutineStepLaterInThatFrame) {
    // Wheel's Ping falls due in the frame in which Other destroys it; its routine would step then too.
    auto gone = new_flag();
    probe* wheel = probe_at("Car/Wheel");
    wheel->invoke("Ping", 0.25f);
    wheel->start_routine(forever("wheel.routine", gone));
    // Drops the step that start_routine journaled at once; otherwise the count of routine steps
    // below would be 1.
    take_journal();
    strings f = frame_where_other_does([&] { wheel->destroy(); });
    EXPECT_EQ(count_of(f, "wheel.Ping"), 0) << "a destroyed component gets no further calls";
    EXPECT_EQ(count_of(f, "wheel.routine.step"), 0) << "a destroyed component gets no further calls";
    EXPECT_EQ(count_of(f, "wheel.destroy"), 1);
    EXPECT_TRUE(*gone);
}

TEST_F(EngineDestroyTest, AnObjectDestroyedFromOnDestroyGoesTooWithItsOnDestroy) {
    // Car's on_destroy takes Other with it, as game code tidying up what belongs to it would.
    engine::game_object* other = scene().find("Other");
    probe_at("Car")->do_destroy = [other](probe&) { other->destroy(); };
    strings f = frame_where_other_does([&] { scene().find("Car")->destroy(); });
    EXPECT_EQ(count_of(f, "car.destroy"), 1);
    strings next = frame(0.25f);
    // Other is destroyed while the sweep is already under way, so its own removal may fall in this
    // frame or the next. Joining both journals accepts either, yet still demands exactly one
    // on_destroy for each probe.
    strings both = f;
    both.insert(both.end(), next.begin(), next.end());
    EXPECT_EQ(count_of(both, "other.destroy"), 1);
    EXPECT_EQ(count_of(both, "second.destroy"), 1);
    EXPECT_EQ(scene().find("Other"), nullptr);
    EXPECT_TRUE(lines_of(frame(0.25f), "other.").empty());
    // Sleeper is still in the scene, so an empty result also relies on find_components leaving out
    // inactive objects.
    EXPECT_TRUE(scene().find_components<probe>().empty());
}

TEST_F(EngineDestroyTest, ComponentsAddedFromOnDestroyDoNotUpsetTheSweep) {
    // Many additions force the runtime's component list to grow while it is being swept.
    probe_at("Car")->do_destroy = [this](probe&) {
        engine::game_object& o = scene().create_object("Debris");
        for (int i = 0; i < 64; ++i) o.add_component<marker>();
    };
    frame_where_other_does([&] { scene().find("Car")->destroy(); });
    // A further frame runs over the grown list, and Debris, made during the sweep, must outlive
    // it.
    frame(0.25f);
    ASSERT_NE(scene().find("Debris"), nullptr);
    EXPECT_EQ(scene().find("Debris")->components().size(), 64u);
}

}  // namespace
}  // namespace enginetest

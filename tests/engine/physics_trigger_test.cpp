// Triggers with the Bullet world behind the runtime: enter, stay and leave reach the components
// of both objects, and a switched-off collider reports nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/backends/bullet/bullet_physics_world.h"
#include "tests/engine/engine_test_support.h"

namespace enginetest {
namespace {

using strings = std::vector<std::string>;

// The two extras decide what kind of body each side is. They are pasted into a JSON array in front
// of another component, so each is either empty or ends with a comma.
struct mover_case {
    const char* name;
    const char* zone_extra;  // components put on the zone before its trigger box
    const char* car_extra;   // components put on the car before its box
};

void PrintTo(const mover_case& c, std::ostream* os) { *os << c.name; }

const mover_case kKinematicCar{"kinematic_car_into_static_zone", "", R"({"type": "Rigidbody", "is_kinematic": true}, )"};

// The collider comes before the probes on both objects. The car carries two probes, which shows
// that a contact reaches each component of an object and not just the first.
std::string scene_for(const mover_case& c) {
    return std::string(R"({"objects": [
      {"name": "Zone", "position": [0, 1, 0], "components": [)") +
           c.zone_extra + R"({"type": "BoxCollider", "is_trigger": true, "size": [2, 2, 2]},
          {"type": "EngineProbe", "label": "zone"}]},
      {"name": "Car", "position": [10, 1, 0], "components": [)" +
           c.car_extra + R"({"type": "BoxCollider", "size": [0.8, 0.8, 0.8]},
          {"type": "EngineProbe", "label": "car"}, {"type": "EngineProbe", "label": "car2"}]}]})";
}

// The trigger lines of a journal.
strings contacts(const strings& lines) {
    strings out;
    for (auto& l : lines)
        if (l.find(".enter(") != std::string::npos || l.find(".stay(") != std::string::npos ||
            l.find(".leave(") != std::string::npos)
            out.push_back(l);
    return out;
}

// The expected order within a step: the zone's probe first, then the car's probes in component
// order. Each line names the other object.
const strings kEnter{"zone.enter(Car)", "car.enter(Zone)", "car2.enter(Zone)"};
const strings kStay{"zone.stay(Car)", "car.stay(Zone)", "car2.stay(Zone)"};
const strings kLeave{"zone.leave(Car)", "car.leave(Zone)", "car2.leave(Zone)"};

class trigger_fixture : public engine_fixture {
protected:
    // Replaces the runtime from the base SetUp with one backed by Bullet, so it must come before
    // the scene is started. Gravity is off so that a dynamic car stays where the test puts it.
    void set_up_with(const mover_case& c) {
        make_runtime(engine::make_bullet_physics_world());
        rt().physics()->set_gravity({0, 0, 0});
        ASSERT_TRUE(start_scene(scene_for(c)));
        car = scene().find("Car");
        zone = scene().find("Zone");
        ASSERT_NE(car, nullptr);
        ASSERT_NE(zone, nullptr);
        // This uses up exactly one fixed step, so the accumulator is empty again and later frame
        // times count from zero.
        step();  // the first frame: nobody is inside yet
    }
    // One frame of exactly one fixed step (0.02 s); the trigger lines it brought.
    strings step() { return contacts(frame(0.02f)); }
    // The zone spans x from -1 to 1. The car is 0.8 wide, so at 0.5 it covers 0.1 to 0.9 and lies
    // wholly inside; at 10 it is far clear.
    void move_in() { car->set_position({0.5f, 1, 0}); }
    void move_out() { car->set_position({10, 1, 0}); }

    engine::game_object* car = nullptr;
    engine::game_object* zone = nullptr;
};

class EnginePhysicsTriggerTest : public trigger_fixture, public ::testing::WithParamInterface<mover_case> {
protected:
    void SetUp() override {
        trigger_fixture::SetUp();
        set_up_with(GetParam());
    }
};

// Enter comes once, on the first step with an overlap, stay on each later one, and leave once, on
// the first step without. The teleports are seen only by the next fixed step.
TEST_P(EnginePhysicsTriggerTest, EnterStayAndLeaveReachBothObjects) {
    EXPECT_TRUE(step().empty());
    move_in();
    EXPECT_EQ(step(), kEnter);
    EXPECT_EQ(step(), kStay);
    EXPECT_EQ(step(), kStay);
    // The car now covers x from -0.7 to 0.1 and y from 0.8 to 1.6, still within the zone, so
    // moving must not bring a second enter.
    car->set_position({-0.3f, 1.2f, 0.1f});  // moving about inside
    EXPECT_EQ(step(), kStay);
    move_out();
    EXPECT_EQ(step(), kLeave);
    EXPECT_TRUE(step().empty());
    move_in();
    EXPECT_EQ(step(), kEnter) << "a second visit enters again";
    // The physics step may write a body's pose back to its object; the position set by move_in
    // must survive that round trip.
    EXPECT_TRUE(near(car->position(), {0.5f, 1, 0})) << "the pose comes back from the body unchanged";
}

TEST_P(EnginePhysicsTriggerTest, NothingIsReportedWithoutAFixedStep) {
    move_in();
    EXPECT_TRUE(contacts(frame(0.005f)).empty()) << "a frame shorter than a step runs no physics";
    // The 0.005 s kept from the frame before and these 0.015 s add up to one step of 0.02 s, which
    // finds the overlap.
    EXPECT_EQ(contacts(frame(0.015f)), kEnter);
}

// In each pair at least one side has a rigidbody, kinematic or dynamic, and it may be on the zone
// as well as on the car.
INSTANTIATE_TEST_SUITE_P(
    , EnginePhysicsTriggerTest,
    ::testing::Values(kKinematicCar,
                      mover_case{"dynamic_car_into_static_zone", "", R"({"type": "Rigidbody", "mass": 2}, )"},
                      mover_case{"static_car_into_kinematic_zone", R"({"type": "Rigidbody", "is_kinematic": true}, )", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A way to silence one side of a contact and, where there is one, the way back. Both functions get
// both objects, so each case picks the side it acts on.
struct switch_off_case {
    const char* name;
    std::function<void(engine::game_object& zone, engine::game_object& car)> off;
    std::function<void(engine::game_object& zone, engine::game_object& car)> on;  // null: it cannot come back
};

void PrintTo(const switch_off_case& c, std::ostream* os) { *os << c.name; }

class EnginePhysicsSwitchOffTest : public trigger_fixture, public ::testing::WithParamInterface<switch_off_case> {
protected:
    void SetUp() override {
        trigger_fixture::SetUp();
        set_up_with(kKinematicCar);
    }
};

// Switching off ends the contact silently: there is no leave, and moving while switched off brings
// nothing either. Switching on again inside the zone counts as a new visit, so it starts with
// enter and not with stay.
TEST_P(EnginePhysicsSwitchOffTest, ASwitchedOffColliderReportsNothingNotEvenALeave) {
    move_in();
    ASSERT_EQ(step(), kEnter);
    ASSERT_EQ(step(), kStay);
    GetParam().off(*zone, *car);
    EXPECT_TRUE(step().empty());
    EXPECT_TRUE(step().empty());
    // The cases without a way back have destroyed the collider or the whole car, so the car must
    // not be moved or used after this.
    if (!GetParam().on) return;
    move_out();
    EXPECT_TRUE(step().empty());
    // The car goes back inside before the switch-on, so the enter that follows comes from the
    // switch alone and not from a movement.
    move_in();
    EXPECT_TRUE(step().empty()) << "moving in while switched off";
    GetParam().on(*zone, *car);
    EXPECT_EQ(step(), kEnter) << "switched on inside: it enters";
    EXPECT_EQ(step(), kStay);
}

// The object must still have its box collider, as the pointer is dereferenced without a check; the
// cases call this before the collider is destroyed.
engine::box_collider& box_of(engine::game_object& o) { return *o.get_component<engine::box_collider>(); }

// Three ways of switching off are covered: disabling the collider, deactivating its object and
// destroying. The first two are tried on the zone and on the car, destroying on the car alone. The
// enable and disable lines these bring do not disturb the checks, since step() keeps only the
// trigger lines.
INSTANTIATE_TEST_SUITE_P(
    , EnginePhysicsSwitchOffTest,
    ::testing::Values(
        switch_off_case{"trigger_collider_disabled", [](auto& zone, auto&) { box_of(zone).set_enabled(false); },
                        [](auto& zone, auto&) { box_of(zone).set_enabled(true); }},
        switch_off_case{"mover_collider_disabled", [](auto&, auto& car) { box_of(car).set_enabled(false); },
                        [](auto&, auto& car) { box_of(car).set_enabled(true); }},
        switch_off_case{"trigger_object_deactivated", [](auto& zone, auto&) { zone.set_active(false); },
                        [](auto& zone, auto&) { zone.set_active(true); }},
        switch_off_case{"mover_object_deactivated", [](auto&, auto& car) { car.set_active(false); },
                        [](auto&, auto& car) { car.set_active(true); }},
        switch_off_case{"mover_collider_destroyed", [](auto&, auto& car) { box_of(car).destroy(); }, nullptr},
        switch_off_case{"mover_object_destroyed", [](auto&, auto& car) { car.destroy(); }, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enginetest

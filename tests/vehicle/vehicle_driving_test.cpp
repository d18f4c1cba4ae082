// The four vehicle presets driven on flat ground: they settle on their springs, accelerate, brake,
// turn the way they are steered, slide in a hard turn and come out the same on every run.
#include <cstring>

#include "engine/physics_components.h"
#include "engine/wheel_collider.h"
#include "platform/vehicle/trailer_hitch.h"
#include "tests/vehicle/vehicle_fixture.h"

namespace vehicletest {
namespace {

// Every TEST_P body below runs once for each entry of all_presets, each run with a fixture object
// and SetUp of its own, so the checks have to hold for the bus and the sports car alike.
class EveryPreset : public vehicle_fixture, public ::testing::WithParamInterface<preset> {};

TEST_P(EveryPreset, IsALevelTemplateWithItsBodyPartsAndWheels) {
    start_vehicle(GetParam());
    frames(1);
    engine::game_object& v = vehicle();
    EXPECT_EQ(v.tag, "Vehicle");
    EXPECT_NE(v.get_component<platform::player_vehicle>(), nullptr);
    engine::game_object* body = v.find("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->tag, "Body");
    EXPECT_NE(body->get_component<engine::collider>(), nullptr);
    engine::game_object* parts = v.find("Parts");
    ASSERT_NE(parts, nullptr);
    EXPECT_TRUE(parts->children().empty());
    std::size_t wheels = controller().wheels.size();
    EXPECT_TRUE(wheels == 4 || wheels == 6) << wheels;
    for (auto& w : controller().wheels) {
        EXPECT_NE(w.collider, nullptr);
        EXPECT_NE(w.model, nullptr);
    }
    // SetUp empties the log before the scene starts, so a warning found here came from loading the
    // level, spawning the vehicle or its first frame.
    for (auto& l : engine::debug_log::lines()) EXPECT_NE(l.level, engine::log_level::warning) << l.text;
}

TEST_P(EveryPreset, SettlesOnItsSuspensionWithEveryWheelOnTheGround) {
    start_vehicle(GetParam());
    seconds(3);
    auto& c = controller();
    EXPECT_LT(std::fabs(c.velocity().y), 0.02f);
    EXPECT_LT(engine::length(c.velocity()), 0.05f);
    EXPECT_GT(vehicle().up().y, 0.999f);
    float weight = vehicle().get_component<engine::rigidbody>()->mass * 9.81f;
    // A towing vehicle also carries what its trailer's own wheels leave of the trailer's weight.
    if (auto* hitch = vehicle().get_component<platform::trailer_hitch>()) {
        ASSERT_NE(hitch->towed(), nullptr);
        // The towing vehicle's share is found by subtraction: the whole trailer's weight is added,
        // then the force in each trailer wheel's spring is taken off. A 1000 kg trailer weighs
        // 9810 N; if its own wheels hold 8000 N, the hitch puts the other 1810 N on the vehicle.
        weight += hitch->towed()->get_component<engine::rigidbody>()->mass * 9.81f;
        for (auto& child : hitch->towed()->find("Wheels")->children()) {
            auto* w = child->get_component<engine::wheel_collider>();
            weight -= rt_->physics()->wheel(w->vehicle(), w->wheel_index()).suspension_force;
        }
    }
    float carried = 0;
    for (std::size_t i = 0; i < c.wheels.size(); ++i) {
        SCOPED_TRACE(i);
        engine::wheel_state s = c.wheel_state(i);
        EXPECT_TRUE(s.contact);
        EXPECT_TRUE(c.wheels[i].collider->is_grounded());
        // Compressed, but neither bottomed out nor hanging free.
        EXPECT_GT(s.suspension_length, 0.02f);
        // The length shrinks under load: near zero the spring is bottomed out, and at
        // suspension_travel the wheel hangs free. Both ends are kept 2 cm away.
        EXPECT_LT(s.suspension_length, c.suspension_travel - 0.02f);
        carried += s.suspension_force;
        // The drawn wheel stands on the ground.
        EXPECT_NEAR(c.wheels[i].model->position().y, c.wheels[i].collider->radius, 0.02f);
    }
    // At rest the spring forces must add up to the weight. This holds only because the velocity
    // checks above have shown that the vehicle has stopped bouncing.
    EXPECT_NEAR(carried, weight, weight * 0.02f);
    EXPECT_EQ(c.gear(), 1);
    EXPECT_FLOAT_EQ(c.rpm(), c.idle_rpm);
}

TEST_P(EveryPreset, FullThrottleAcceleratesAndTheBrakesStopIt) {
    start_vehicle(GetParam());
    seconds(1);
    drive(1, 0, 5);
    float fast = speed();
    EXPECT_GT(fast, 25.0f);
    EXPECT_LT(fast, controller().top_speed + 1);
    EXPECT_GT(controller().rpm(), controller().idle_rpm);
    // Straight ahead, wheels not sliding.
    EXPECT_NEAR(vehicle().position().x, 0.0f, 0.2f);
    int steps = 0;
    // The cap of 400 steps, 8 s, ends the loop for a vehicle that never stops. The time limit
    // below depends on the starting speed: from 90 km/h it is 90 / 3.6 / 4 = 6.25 s, or 312 steps.
    while (speed() > 0.1f && steps < 400) {
        // Braking for dt runs exactly one frame. The override is cleared and set again with no
        // frame in between, so the pedal is in effect held down while the speed is read after
        // every step.
        brake(dt);
        ++steps;
    }
    EXPECT_LT(speed(), 0.1f);
    // A firm stop: at least 4 m/s² on average.
    EXPECT_LT(steps * dt, fast / 3.6f / 4.0f) << "from " << fast << " km/h";
    seconds(1);
    EXPECT_LT(engine::length(controller().velocity()), 0.05f) << "rolls on after stopping";
}

// The preset's name becomes the test's suffix, so it must be unique and hold only characters that
// GoogleTest accepts in a name.
INSTANTIATE_TEST_SUITE_P(Presets, EveryPreset, ::testing::ValuesIn(all_presets),
                         [](const auto& info) { return std::string(info.param.name); });

class Driving : public vehicle_fixture {
protected:
    // Returns km/h reached from a standstill. The speed is read before the reset because speed()
    // looks the vehicle up through rt_. The reset also ends the old runtime before the next call
    // builds another.
    float speed_after_full_throttle(const preset& p, float s) {
        start_vehicle(p);
        frames(2);
        drive(1, 0, s);
        float v = speed();
        rt_.reset();
        return v;
    }
};

TEST_F(Driving, TheSportsCarOutAcceleratesTheCarWhichOutAcceleratesTheBus) {
    float bus = speed_after_full_throttle(city_bus, 5);
    float car_speed = speed_after_full_throttle(car, 5);
    float sports = speed_after_full_throttle(sports_car, 5);
    // The factors demand a clear gap, not just an order: with the bus at 40 km/h the car must pass
    // 60, and the sports car must then pass 72.
    EXPECT_LT(bus * 1.5f, car_speed);
    EXPECT_LT(car_speed * 1.2f, sports);
}

TEST_F(Driving, SteeringTurnsTheWayItIsSteered) {
    // Multiplying by steer lets one set of checks serve both directions: a heading of -30 steered
    // with -1 gives 30, which passes the limit of 20.
    for (float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        start_vehicle(car);
        frames(2);
        drive(0.5f, steer, 3);
        float heading = heading_degrees();
        // Positive steering turns right: the nose swings from +z toward +x.
        EXPECT_GT(heading * steer, 20.0f);
        EXPECT_GT(vehicle().position().x * steer, 1.0f);
        EXPECT_GT(controller().steer_angle() * steer, 0.0f);
        rt_.reset();
    }
}

TEST_F(Driving, BackwardsFromAStandstillReversesAndForwardsBrakesIt) {
    start_vehicle(car);
    frames(2);
    drive(-1, 0, 2);
    EXPECT_EQ(controller().gear(), -1);
    float reversing = speed();
    EXPECT_LT(reversing, -5.0f);
    drive(1, 0, 0.5f);
    // Speed is signed, so braking in reverse raises it: from -12 km/h it must get above -7 within
    // half a second.
    EXPECT_GT(speed(), reversing + 5.0f) << "forward should brake a reversing vehicle";
    EXPECT_EQ(controller().gear(), -1) << "still rolling backwards: no gear change yet";
    // The command held only throttle, so this brake value was made by the controller from a pedal
    // pushed against the motion.
    EXPECT_GT(controller().brake(), 0.0f);
}

// The brake pedal held through a stop (a bus at its stop) keeps the vehicle there; only a fresh
// press from a standstill reverses.
TEST_F(Driving, BackwardsHeldThroughAStopHoldsItAndAFreshPressReverses) {
    for (const preset& p : {car, city_bus}) {
        SCOPED_TRACE(p.name);
        start_vehicle(p);
        frames(2);
        drive(1, 0, 3);
        ASSERT_GT(speed(), 15.0f);
        // Six seconds is meant to outlast the stop, so the same held input covers both the braking
        // and the standing still afterwards.
        drive(-1, 0, 6);
        EXPECT_EQ(controller().gear(), 1) << "held from braking: no reverse";
        EXPECT_GT(speed(), -0.5f) << "the vehicle crept backwards";
        EXPECT_LT(speed(), 0.5f);
        EXPECT_GT(controller().brake(), 0.9f);
        // Ten frames without throttle count as letting go. Without them the two drives would join
        // into one unbroken press, since no frame runs between calls, and the vehicle would stay
        // held.
        drive(0, 0, 0.2f);
        drive(-1, 0, 2);
        EXPECT_EQ(controller().gear(), -1);
        EXPECT_LT(speed(), -3.0f) << "let go and pressed again, it reverses";
        rt_.reset();
    }
}

TEST_F(Driving, WheelsTouchTheGroundOnItAndNothingInTheAir) {
    start_vehicle(truck);
    seconds(1);
    auto& c = controller();
    engine::collider* ground_collider = rt_->active_scene()->find("Ground")->get_component<engine::collider>();
    for (auto& w : c.wheels) {
        engine::wheel_hit hit;
        ASSERT_TRUE(w.collider->get_ground_hit(hit));
        EXPECT_EQ(hit.touched, ground_collider);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    }
    vehicle().set_position({0, 20, 0});
    controller().clear_override();
    // One frame of falling is only about 4 mm, so the wheels are still far above the ground when
    // they are checked.
    frames(1);
    for (std::size_t i = 0; i < c.wheels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(c.wheel_state(i).contact);
        EXPECT_FALSE(c.wheels[i].collider->is_grounded());
        engine::wheel_hit hit;
        EXPECT_FALSE(c.wheels[i].collider->get_ground_hit(hit));
        // Hanging at full travel.
        EXPECT_NEAR(c.wheel_state(i).suspension_length, c.suspension_travel, 1e-4f);
    }
}

TEST_F(Driving, SidewaysSlipRisesInAHardTurn) {
    start_vehicle(car);
    frames(2);
    drive(1, 0, 4);
    // Gives the largest slip, left or right, among the wheels touching the ground at this moment,
    // and 0 if none do. The loops below call it after every single step so that a short peak is
    // not missed.
    auto most_slip = [&] {
        float most = 0;
        for (auto& w : controller().wheels) {
            engine::wheel_hit hit;
            if (w.collider->get_ground_hit(hit)) most = std::max(most, std::fabs(hit.sideways_slip));
        }
        return most;
    };
    float straight = 0;
    for (int i = 0; i < 50; ++i) {
        drive(1, 0, dt);
        straight = std::max(straight, most_slip());
    }
    float turning = 0;
    for (int i = 0; i < 50; ++i) {
        drive(1, 1, dt);
        turning = std::max(turning, most_slip());
    }
    // The skid marks' thresholds: at most 0.01 is no slide, above 0.07 a slide.
    EXPECT_LT(straight, 0.01f);
    EXPECT_GT(turning, 0.07f);
}

TEST_F(Driving, LosingTheChassisColliderStopsTheDrivingWithOneWarning) {
    start_vehicle(car);
    frames(2);
    vehicle().get_component<engine::box_collider>()->destroy();
    drive(1, 0.5f, 1);
    int warnings = 0;
    for (auto& l : engine::debug_log::lines())
        if (l.level == engine::log_level::warning) {
            ++warnings;
            EXPECT_NE(l.text.find("its chassis is gone"), std::string::npos) << l.text;
        }
    // The drive ran 50 frames without a chassis, so a warning repeated each frame would show up
    // here as a higher count.
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(controller().physics_vehicle(), engine::no_vehicle);
    // The wheels go back to feeling the ground with rays of their own.
    EXPECT_EQ(controller().wheels[0].collider->vehicle(), engine::no_vehicle);
    EXPECT_TRUE(controller().wheels[0].collider->is_grounded());
}

TEST_F(Driving, TheSameInputsGiveBitIdenticalEndPoses) {
    // Plays a fixed script of 280 steps in a new runtime and copies the end pose out before that
    // runtime is destroyed.
    auto run = [&](engine::vec3& position, engine::quat& rotation) {
        start_vehicle(sports_car);
        frames(5);
        drive(1, 0, 2);
        drive(1, 0.6f, 1.5f, true);
        drive(-1, -0.3f, 1);
        brake(1);
        position = vehicle().position();
        rotation = vehicle().rotation();
        rt_.reset();
    };
    engine::vec3 p1, p2;
    engine::quat r1, r2;
    run(p1, r1);
    run(p2, r2);
    // Two vehicles that never moved would also match bit for bit, so the distance is checked
    // first.
    EXPECT_GT(engine::length(p1), 10.0f) << "the run should have gone somewhere";
    // Comparing bytes allows no tolerance: a difference in the last bit of one coordinate fails.
    EXPECT_EQ(std::memcmp(&p1, &p2, sizeof p1), 0) << p1.x << " " << p1.z << " vs " << p2.x << " " << p2.z;
    EXPECT_EQ(std::memcmp(&r1, &r2, sizeof r1), 0);
}

}  // namespace
}  // namespace vehicletest

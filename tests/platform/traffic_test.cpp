// City traffic on real Bullet triggers: cars drive their waypoint loop as kinematic bodies, halt
// inside "Stop" zones while the zone's light is red, and wait behind vehicles in their lane.
#include <string>

#include "engine/physics_components.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_light.h"
#include "tests/missions/world_fixture.h"

namespace worldtest {
namespace {

// A square loop 30 on a side at y 0.5, driven at 6 units a second from its first corner along
// +x; a zone 2 long across the first side at x 15.
json traffic_scene(json zone, float speed = 6) {
    json waypoints = object("Waypoints", {}, json::array(),
                            json::array({object("W0", {0, 0.5f, 0}), object("W1", {30, 0.5f, 0}), object("W2", {30, 0.5f, 30}),
                                         object("W3", {0, 0.5f, 30})}));
    json car = object("Car", {0, 0.5f, 0},
                      json::array({kinematic(), box({1, 1, 2}),
                                   {{"type", "TrafficCar"},
                                    {"speed", speed},
                                    {"waypoints", {"Waypoints/W0", "Waypoints/W1", "Waypoints/W2", "Waypoints/W3"}}}}));
    return json::array({waypoints, car, zone});
}

json light(bool red) { return {{"type", "TrafficLight"}, {"red", red}}; }

json zone(const std::string& tag, json components) {
    components.insert(components.begin(), box({2, 2, 4}, true));
    return tagged(object("Zone", {15, 0.5f, 0}, components), tag);
}

struct zone_case {
    const char* name;
    json zone;
    bool halts;
};

class TrafficZones : public world_fixture, public ::testing::WithParamInterface<zone_case> {};

TEST_P(TrafficZones, HaltsOnlyInAStopZoneWhoseLightIsRed) {
    start(traffic_scene(GetParam().zone));
    seconds(4);
    auto* car = get<platform::traffic_car>("Car");
    float x = at("Car")->position().x;
    if (GetParam().halts) {
        EXPECT_TRUE(car->halted());
        EXPECT_GT(x, 12.5f);
        EXPECT_LT(x, 16.0f) << "it drove through the zone";
        seconds(2);
        EXPECT_FLOAT_EQ(at("Car")->position().x, x) << "it crept on while red";
    } else {
        EXPECT_FALSE(car->halted());
        EXPECT_NEAR(x, 24.0f, 0.3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, TrafficZones,
    ::testing::Values(zone_case{"red_light_on_the_zone", zone("Stop", json::array({light(true)})), true},
                      zone_case{"red_light_on_the_parent",
                                object("Crossing", {}, json::array({light(true)}), json::array({zone("Stop", json::array())})), true},
                      zone_case{"green_light", zone("Stop", json::array({light(false)})), false},
                      zone_case{"no_light", zone("Stop", json::array()), false},
                      zone_case{"not_a_stop_zone", zone("Untagged", json::array({light(true)})), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(world_fixture, TrafficMovesOnWhenTheLightTurnsGreen) {
    start(traffic_scene(zone("Stop", json::array({light(true)}))));
    seconds(4);
    auto* car = get<platform::traffic_car>("Car");
    ASSERT_TRUE(car->halted());
    float x = at("Car")->position().x;
    get<platform::traffic_light>("Zone")->set_red(false);
    seconds(1);
    EXPECT_FALSE(car->halted());
    // From standing it gathers speed at its acceleration: half of 3 x 1 x 1 in the first second.
    EXPECT_NEAR(at("Car")->position().x, x + 1.5f, 0.2f);
}

TEST_F(world_fixture, TrafficLightCyclesOnGameTime) {
    json cycling = {{"type", "TrafficLight"}, {"red", true}, {"red_seconds", 3}, {"green_seconds", 2}};
    start(traffic_scene(zone("Stop", json::array({cycling}))));
    auto* l = get<platform::traffic_light>("Zone");
    seconds(2.9f);
    EXPECT_TRUE(l->red);
    seconds(0.2f);
    EXPECT_FALSE(l->red);
    rt_->time().set_time_scale(0);
    seconds(5);
    EXPECT_FALSE(l->red) << "the cycle ran while the game was paused";
    rt_->time().set_time_scale(1);
    seconds(1.8f);
    EXPECT_FALSE(l->red);
    seconds(0.2f);
    EXPECT_TRUE(l->red);
}

TEST_F(world_fixture, TrafficDrivesTheLoopRoundAndFacesItsWay) {
    start(traffic_scene(zone("Untagged", json::array()), 10));
    auto* car = get<platform::traffic_car>("Car");
    seconds(3.5f);  // 35 units: the second side, 5 along it
    EXPECT_TRUE(near(at("Car")->position(), {30, 0.5f, 5}, 0.3f));
    EXPECT_EQ(car->target_index(), 2);
    EXPECT_TRUE(near(at("Car")->forward(), {0, 0, 1}, 1e-3f));
    seconds(9);  // 125 units: round the 120 of the loop and 5 along the first side again
    EXPECT_TRUE(near(at("Car")->position(), {5, 0.5f, 0}, 0.3f));
    EXPECT_EQ(car->target_index(), 1);
    EXPECT_TRUE(near(at("Car")->forward(), {1, 0, 0}, 1e-3f));
}

TEST_F(world_fixture, TrafficStopsHaltingWhenItsZoneIsSwitchedOff) {
    start(traffic_scene(zone("Stop", json::array({light(true)}))));
    seconds(4);
    ASSERT_TRUE(get<platform::traffic_car>("Car")->halted());
    float x = at("Car")->position().x;
    at("Zone")->set_active(false);
    seconds(1);
    EXPECT_FALSE(get<platform::traffic_car>("Car")->halted());
    EXPECT_GT(at("Car")->position().x, x + 1.0f);
}

// A vehicle standing on the first side of the loop, a heavy dynamic box on the ground like the
// player's bus at a stop, with the ground under it.
json ground() { return object("Ground", {15, -0.5f, 15}, json::array({box({200, 1, 200})})); }
json standing_vehicle(engine::vec3 at) {
    return object("Bus", at, json::array({{{"type", "Rigidbody"}, {"mass", 9000}}, box({11, 3, 2.4f})}));  // long along x, the lane
}

// Contacts the vehicle "Bus" has had with anything but the ground, counted after each step.
class contact_counter final : public engine::component {
public:
    int touches = 0;
    void on_collision(const engine::collision& c) override {
        if (c.other && c.other->object().name != "Ground") ++touches;
    }
};

TEST_F(world_fixture, TrafficWaitsBehindAVehicleInItsLaneWithoutTouchingIt) {
    json scene = traffic_scene(zone("Untagged", json::array()));
    scene.push_back(ground());
    scene.push_back(standing_vehicle({20, 1.5f, 0}));
    start(scene);
    auto& counter = at("Bus")->add_component<contact_counter>();
    seconds(1);
    engine::vec3 bus = at("Bus")->position();
    seconds(8);
    auto* car = get<platform::traffic_car>("Car");
    EXPECT_TRUE(car->waiting());
    EXPECT_FLOAT_EQ(car->current_speed(), 0);
    // Its front (1 ahead of its centre) stands its gap (3) short of the bus's back (at 20 - 5.5).
    EXPECT_NEAR(at("Car")->position().x, 20 - 5.5f - 3 - 1, 0.5f);
    EXPECT_TRUE(near(at("Bus")->position(), bus, 0.01f)) << "the bus was pushed";
    EXPECT_EQ(counter.touches, 0);
    // Once the bus has gone, it drives on.
    at("Bus")->set_active(false);
    seconds(2);
    EXPECT_FALSE(car->waiting());
    EXPECT_GT(at("Car")->position().x, 12.0f);
}

TEST_F(world_fixture, TrafficQueuesBehindACarHaltedAtARedLight) {
    json scene = traffic_scene(zone("Stop", json::array({light(true)})));
    // A second car on the same loop, 8 behind the first, on the loop's last side.
    json second = scene[1];
    second["name"] = "Second";
    second["position"] = {0, 0.5f, 8};
    second["components"][2]["next_waypoint"] = 0;
    scene.push_back(second);
    start(scene);
    seconds(8);
    ASSERT_TRUE(get<platform::traffic_car>("Car")->halted());
    auto* follower = get<platform::traffic_car>("Second");
    EXPECT_FALSE(follower->halted()) << "it is not in the zone itself";
    EXPECT_TRUE(follower->waiting());
    float gap = at("Car")->position().x - at("Second")->position().x;
    // Centre to centre: its gap of 3 and the two half lengths of 1, give or take one step's travel.
    EXPECT_NEAR(gap, 5.0f, 0.3f);
}

TEST_F(world_fixture, TrafficStartingInsideAVehicleMovesOnAlongItsLane) {
    json scene = traffic_scene(zone("Untagged", json::array()));
    scene.push_back(ground());
    scene.push_back(standing_vehicle({0, 1.5f, 0}));  // on the car's spawn point
    start(scene);
    auto& counter = at("Bus")->add_component<contact_counter>();
    engine::vec3 bus = at("Bus")->position();
    seconds(2);
    EXPECT_TRUE(near(at("Bus")->position(), bus, 0.05f)) << "the bus was pushed";
    EXPECT_EQ(counter.touches, 0);
    EXPECT_GT(std::fabs(at("Car")->position().x), 1 + 5.5f);
    EXPECT_GT(log_count("traffic_car Car moved on along its lane: another vehicle stood where it starts"), 0);
}

TEST_F(world_fixture, TrafficStandsStillForAVehicleThatComesIntoItsSide) {
    json scene = traffic_scene(zone("Untagged", json::array()));
    scene.push_back(ground());
    // Beside the lane, clear of the car's look-ahead; it is sent sideways into the car's flank.
    scene.push_back(object("Bus", {11, 1.5f, 3}, json::array({{{"type", "Rigidbody"}, {"mass", 9000}}, box({4, 3, 2})})));
    start(scene);
    seconds(1.8f);  // the car's middle is level with the bus
    ASSERT_GT(at("Car")->position().x, 9.0f);
    ASSERT_LT(at("Car")->position().x, 13.0f);
    get<engine::rigidbody>("Bus")->set_velocity({0, 0, -8});
    auto* car = get<platform::traffic_car>("Car");
    bool stood = false;
    for (int i = 0; i < 180; ++i) {
        frames(1);
        stood = stood || car->current_speed() == 0;
    }
    EXPECT_TRUE(stood);
    // It moves on a second after the bus has come off it, from standing.
    EXPECT_LT(at("Car")->position().x, 14.0f) << "it drove on, shoving the bus aside";
}

}  // namespace
}  // namespace worldtest

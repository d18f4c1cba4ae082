// The town's people on real Bullet traffic: a person walks its route there and back, waits at the
// kerb of its crossing while the traffic has green and crosses on the traffic's red, swings its
// limbs as it walks, and a computer-driven car brakes for a person in its way.
#include <cmath>

#include "platform/traffic/pedestrian.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_light.h"
#include "tests/missions/world_fixture.h"

namespace worldtest {
namespace {

// A limb's swing in degrees either side of hanging straight down.
float swing(const engine::game_object* limb) {
    const float x = limb->local_euler_angles().x;
    return x > 180 ? x - 360 : x;
}

json figure(const std::string& name, engine::vec3 at, json pedestrian) {
    return object(name, at, json::array({pedestrian}),
                  json::array({object("LegL", {-0.1f, 0.9f, 0}), object("LegR", {0.1f, 0.9f, 0}), object("ArmL", {-0.3f, 1.5f, 0}),
                               object("ArmR", {0.3f, 1.5f, 0})}));
}

// A pavement at z -6..-2, a road from z -2 to 2 and the far pavement to z 6, along x 0; the light
// starts green for the traffic.
json crossing_scene() {
    json route = object("Route", {}, json::array(),
                        json::array({object("P0", {0, 0, -6}), object("P1", {0, 0, -2}), object("P2", {0, 0, 2}), object("P3", {0, 0, 6})}));
    json light = object("Light", {}, json::array({{{"type", "TrafficLight"}, {"red", false}}}));
    json person = figure("Person", {0, 0, -6},
                         {{"type", "Pedestrian"},
                          {"waypoints", {"Route/P0", "Route/P1", "Route/P2", "Route/P3"}},
                          {"speed", 1},
                          {"next_waypoint", 1},
                          {"crossing_from", 1},
                          {"light", "Light"}});
    return json::array({route, light, person});
}

TEST_F(world_fixture, APersonWaitsAtTheKerbWhileTrafficHasGreenAndCrossesOnItsRed) {
    start(crossing_scene());
    auto* p = get<platform::pedestrian>("Person");
    seconds(6);
    EXPECT_TRUE(p->waiting());
    EXPECT_NEAR(at("Person")->position().z, -2, 1e-3f) << "at the kerb, not on the road";
    EXPECT_NEAR(swing(at("Person/LegL")), 0, 1e-3f) << "standing still";
    get<platform::traffic_light>("Light")->set_red(true);
    seconds(1);
    EXPECT_FALSE(p->waiting());
    EXPECT_TRUE(p->on_crossing());
    EXPECT_NEAR(at("Person")->position().z, -1, 0.1f);
    // The light changing back while it is half way over does not strand it in the road.
    get<platform::traffic_light>("Light")->set_red(false);
    seconds(3.5f);
    EXPECT_FALSE(p->on_crossing());
    EXPECT_GT(at("Person")->position().z, 2.4f);
    // At the end of the route it turns and comes back, and waits again at the far kerb.
    seconds(8);
    EXPECT_TRUE(p->waiting());
    EXPECT_NEAR(at("Person")->position().z, 2, 1e-3f);
}

TEST_F(world_fixture, APersonSwingsItsLegsAndArmsAsItWalks) {
    start(crossing_scene());
    float widest_leg = 0, widest_arm = 0;
    bool opposite = false;
    for (int i = 0; i < 60; ++i) {
        seconds(1.0f / 30);
        const float leg = swing(at("Person/LegL")), other = swing(at("Person/LegR"));
        widest_leg = std::max(widest_leg, std::fabs(leg));
        widest_arm = std::max(widest_arm, std::fabs(swing(at("Person/ArmL"))));
        opposite = opposite || (std::fabs(leg) > 5 && leg * other < 0);
    }
    EXPECT_GT(widest_leg, 15) << "a stride, not a shuffle";
    EXPECT_LT(widest_leg, 45);
    EXPECT_GT(widest_arm, 10);
    EXPECT_TRUE(opposite) << "one leg forward while the other is back";
}

// A car driving along +x at 6 units a second meets a person already crossing its lane at x 15,
// slowly: the person is in the lane from 1 s to 9 s, the car would be there at 2.3 s.
TEST_F(world_fixture, TrafficBrakesForAPersonInItsWayAndGoesOnWhenTheWayIsClear) {
    json waypoints = object("Waypoints", {}, json::array(),
                            json::array({object("W0", {0, 0.5f, 0}), object("W1", {60, 0.5f, 0}), object("W2", {60, 0.5f, 30}),
                                         object("W3", {0, 0.5f, 30})}));
    json car = object("Car", {0, 0.5f, 0},
                      json::array({kinematic(), box({1, 1, 2}),
                                   {{"type", "TrafficCar"},
                                    {"speed", 6},
                                    {"waypoints", {"Waypoints/W0", "Waypoints/W1", "Waypoints/W2", "Waypoints/W3"}}}}));
    json route = object("Route", {}, json::array(), json::array({object("P0", {15, 0, -1.6f}), object("P1", {15, 0, 40})}));
    json person = figure("Person", {15, 0, -1.6f},
                         {{"type", "Pedestrian"}, {"waypoints", {"Route/P0", "Route/P1"}}, {"speed", 0.3f}, {"next_waypoint", 1}});
    start(json::array({waypoints, car, route, person}));
    float closest = 1e9f;
    for (int i = 0; i < 120; ++i) {
        seconds(0.1f);
        const engine::vec3 c = at("Car")->position(), p = at("Person")->position();
        if (std::fabs(p.z) < 1.2f && c.x < p.x) closest = std::min(closest, p.x - (c.x + 1));
        if (i == 60) {
            EXPECT_TRUE(get<platform::traffic_car>("Car")->waiting()) << "held back, 6 s in";
        }
    }
    EXPECT_GT(closest, 0.5f) << "the car's nose kept clear of the person";
    EXPECT_GT(at("Person")->position().z, 1.9f);
    EXPECT_GT(at("Car")->position().x, 16) << "it went on once the person had crossed";
}

}  // namespace
}  // namespace worldtest

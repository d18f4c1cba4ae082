// The waypoint route and its follower on a straight test route along +z: nodes every 10 units,
// a car moved by hand (no physics needed for the node tests), laps, warnings, putting a lost car
// back, steering aim and braking nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/route/ai_control.h"
#include "game/route/ai_node.h"
#include "game/route/ai_path.h"
#include "game/route/ai_vehicle.h"
#include "game/route/route_math.h"
#include "platform/race/race_vehicle.h"
#include "tests/missions/world_fixture.h"

namespace routetest {
namespace {

using game::AIVehicle;
using json = nlohmann::json;
using worldtest::near;
using worldtest::object;
using worldtest::same_rotation;

constexpr int node_count = 12;
constexpr float ring_radius = 19;  // nodes about 9.9 apart

engine::vec3 ring_point(int k) {
    const float a = 2 * engine::pi * static_cast<float>(k - 1) / node_count;
    return {ring_radius * std::sin(a), 0, ring_radius * std::cos(a) - ring_radius};
}

// A closed route of node_count nodes round a ring, each facing the next, clockwise seen from
// above; node 1 at the origin facing about +x. Brake flags on the nodes listed.
json route(std::vector<int> braking = {}) {
    json nodes = json::array();
    for (int k = 1; k <= node_count; ++k) {
        bool brake = std::find(braking.begin(), braking.end(), k) != braking.end();
        engine::vec3 at = ring_point(k), to = ring_point(k % node_count + 1) - at;
        json node = object(std::to_string(k), at,
                           {{{"type", "AINode"},
                             {"nextNode", "Path/" + std::to_string(k % node_count + 1)},
                             {"previousNode", "Path/" + std::to_string((k + node_count - 2) % node_count + 1)},
                             {"nodeSetting", {{"brakeing", brake}}}}});
        node["rotation"] = {0, std::atan2(to.x, to.z) * engine::rad_to_deg, 0};
        nodes.push_back(node);
    }
    return object("Path", {0, 0, 0}, {{{"type", "AIPath"}}}, nodes);
}

// A car whose follower starts at node 1 with the lap counted (it stands at the line).
json car(bool player) {
    return object("Car", {0, 0, 0},
                  {{{"type", "Rigidbody"}, {"is_kinematic", true}},
                   {{"type", "RaceVehicle"}, {"player", player}},
                   {{"type", "AIVehicle"}, {"frontPoint", "Car/Front"}, {"nextNode", "Path/1"}, {"wrongNode", "Path/1"}, {"getLap", true}}},
                  // An array of one, spelled out: a brace list holding one json is that json itself to clang.
                  json::array({object("Front", {0, 0, 2})}));
}

json manager() {
    return object("AIControl", {0, 0, 0}, {{{"type", "AIControl"}, {"firstAINode", "Path/1"}, {"startPoint", "Path/1"}, {"CarsPrefabs", json::array()}}});
}

class route_fixture : public worldtest::world_fixture {
protected:
    // The car on the grid: its front 1 behind node 1's plane, facing along the route (or turned
    // by yaw degrees from it).
    void start_route(bool player = true, std::vector<int> braking = {}, float yaw = 0) {
        json c = car(player);
        start(json::array({route(braking), manager(), c}));
        place(1, -1, yaw);
        race()->race_started = true;
    }
    // A piece missing from the scene ends the test with a failure (the exception's message), not
    // with a crash on a null pointer.
    AIVehicle* follower() { return present(get<AIVehicle>("Car"), "the follower"); }
    platform::race_vehicle* race() { return present(get<platform::race_vehicle>("Car"), "the race vehicle"); }
    engine::game_object* node(int k) {
        return present(at("Path/" + std::to_string((k - 1 + node_count) % node_count + 1)), "a node");
    }
    engine::game_object* car_object() { return present(at("Car"), "the car"); }
    template <class T>
    static T* present(T* p, const char* what) {
        if (!p) throw std::runtime_error(std::string(what) + " is missing from the route scene");
        return p;
    }
    // The car facing along node k with its front `by` past the node's plane, then a frame.
    void place(int k, float by, float yaw = 0, float side = 0) {
        engine::game_object* n = node(k);
        const engine::quat facing = n->rotation() * engine::angle_axis(yaw, {0, 1, 0});
        car_object()->set_rotation(facing);
        car_object()->set_position(n->position() + n->forward() * by + n->right() * side - engine::rotate(facing, {0, 0, 2}));
        frames(1);
    }
    void front_past(int k) { place(k, 1); }
    // Drives the front forward node by node from node `from` to just past node `to`.
    void drive_to(int from, int to) {
        for (int k = from; k <= to; ++k) front_past(k);
    }
};

TEST_F(route_fixture, PassingNodesInOrderMovesCurrentAndRespawnPoint) {
    start_route();
    EXPECT_EQ(follower()->nextNode, node(1));
    drive_to(1, 4);
    EXPECT_EQ(follower()->currentNode, node(4));
    EXPECT_EQ(follower()->wrongNode, node(4));
    EXPECT_EQ(follower()->nextNode, node(5));
    EXPECT_EQ(follower()->currentLap, 0) << "leaving the line is no lap";
}

TEST_F(route_fixture, LapCountedOnceAtTheLineWithLastAndBestTimes) {
    start_route();
    drive_to(1, 12);
    EXPECT_EQ(follower()->currentLap, 0);
    follower()->playerCurrentTime = 40;
    front_past(1);
    EXPECT_EQ(follower()->wrongNode, node(1));
    frames(1);  // the line is tested before the nodes: the crossing counts on the next frame
    EXPECT_EQ(follower()->currentLap, 1);
    EXPECT_TRUE(race()->race_finished) << "the first lap finishes the race";
    EXPECT_NEAR(follower()->playerLastTime, 40, 0.05);
    EXPECT_NEAR(follower()->playerBestTime, 40, 0.05);
    EXPECT_NEAR(follower()->playerCurrentTime, 0, 0.05);
    frames(10);
    EXPECT_EQ(follower()->currentLap, 1) << "one crossing, one lap";

    // A slower second lap keeps the best; a quicker third takes it.
    drive_to(2, 12);
    follower()->playerCurrentTime = 55;
    front_past(1);
    frames(1);
    EXPECT_EQ(follower()->currentLap, 2);
    EXPECT_NEAR(follower()->playerLastTime, 55, 0.05);
    EXPECT_NEAR(follower()->playerBestTime, 40, 0.05);
    drive_to(2, 12);
    follower()->playerCurrentTime = 30;
    front_past(1);
    frames(1);
    EXPECT_EQ(follower()->currentLap, 3);
    EXPECT_NEAR(follower()->playerBestTime, 30, 0.05);
}

// Backing over the lap line and crossing it again is still the one lap.
TEST_F(route_fixture, BackingOverTheLineCountsNoSecondLap) {
    start_route();
    drive_to(1, 12);
    front_past(1);
    frames(1);
    ASSERT_EQ(follower()->currentLap, 1);
    // Back behind node 1's plane (the follower steps back to node 12), then forward again.
    place(1, -1);
    frames(2);
    EXPECT_EQ(follower()->currentNode, node(12));
    EXPECT_EQ(follower()->currentLap, 1);
    front_past(1);
    frames(3);
    EXPECT_EQ(follower()->currentLap, 1);
}

TEST_F(route_fixture, FiveStepsBackPutsTheCarAboveTheRespawnNode) {
    start_route();
    drive_to(1, 9);
    ASSERT_EQ(follower()->wrongNode, node(9));
    // Back past nodes 9, 8, 7, 6 and 5: the fifth step puts it back.
    for (int k = 9; k >= 6; --k) {
        place(k, -1);
        EXPECT_EQ(follower()->respawns(), 0) << "after backing past node " << k;
    }
    place(5, -1);
    EXPECT_EQ(follower()->respawns(), 1);
    EXPECT_TRUE(near(car_object()->position(), node(9)->position() + engine::vec3{0, 1, 0}));
    EXPECT_TRUE(same_rotation(car_object()->rotation(), node(9)->rotation()));
    EXPECT_EQ(follower()->carPreviousNodes, 0);
    EXPECT_EQ(follower()->currentNode, node(9));
}

// More than five reach distances (25) from the next node puts the car back, in either mode.
class stray_fixture : public route_fixture, public ::testing::WithParamInterface<bool> {};

TEST_P(stray_fixture, StrayingBeyondFiveReachesPutsTheCarBack) {
    const bool player = GetParam();
    start_route(player);
    // In computer mode a node counts as reached within 5 units of it.
    for (int k = 1; k <= 3; ++k) place(k, player ? 1 : 0);
    ASSERT_EQ(follower()->wrongNode, node(3));
    place(4, -3, 0, 22);  // beside node 4, within 25 of it
    EXPECT_EQ(follower()->respawns(), 0);
    place(4, -3, 0, 30);
    EXPECT_EQ(follower()->respawns(), 1);
    EXPECT_TRUE(near(car_object()->position(), node(3)->position() + engine::vec3{0, 1, 0}));
}
INSTANTIATE_TEST_SUITE_P(Modes, stray_fixture, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? std::string("Player") : std::string("Computer"); });

TEST_F(route_fixture, WrongWayWhenFacingAgainstTheRouteUntilTheFinish) {
    start_route(true, {}, 180);
    EXPECT_TRUE(race()->wrong_way);
    place(1, -1, 100);  // 100 degrees off the next node's facing: not yet
    EXPECT_FALSE(race()->wrong_way);
    place(1, -1, 130);
    EXPECT_TRUE(race()->wrong_way);
    race()->race_finished = true;
    frames(1);
    EXPECT_FALSE(race()->wrong_way) << "no warning once the race is finished";
}

struct aim_case {
    const char* name;
    engine::vec3 next_at;  // where node 1 is put, seen from the car at the origin facing +z
    float aim;             // targetAngle / 60 the steering moves toward
};

void PrintTo(const aim_case& c, std::ostream* os) { *os << c.name; }

class aim_fixture : public route_fixture, public ::testing::WithParamInterface<aim_case> {};

TEST_P(aim_fixture, SteeringMovesASmoothstepTowardTheClampedAim) {
    start_route(true);
    AIVehicle* f = follower();
    f->AISteer = 0;
    f->nextNode = node(3);
    // The node seen from the car at next_at, facing away from it (so it is not yet passed).
    const engine::vec3 to = engine::rotate(car_object()->rotation(), GetParam().next_at);
    node(3)->set_position(car_object()->position() + to);
    node(3)->set_rotation(game::route_math::look_rotation(to));
    f->AICarControl();
    // smoothstep(0, aim, 1/3): s = 3/9 - 2/27 = 7/27.
    EXPECT_NEAR(f->AISteer, GetParam().aim * 7.0f / 27.0f, 1e-4f);
    for (int i = 0; i < 60; ++i) f->AICarControl();
    EXPECT_NEAR(f->AISteer, GetParam().aim, 1e-3f);
}
INSTANTIATE_TEST_SUITE_P(Aims, aim_fixture,
                         ::testing::Values(aim_case{"Ahead", {0, 0, 10}, 0}, aim_case{"RightAngle", {10, 0, 0}, 65.0f / 60},
                                           aim_case{"LeftAngle", {-10, 0, 0}, -65.0f / 60},
                                           aim_case{"ThirtyRight", {10 * std::sin(0.5235988f), 0, 10 * std::cos(0.5235988f)}, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct brake_case {
    const char* name;
    float steer, speed;
    bool braking_node;
    float accel;
    bool warning;
};

void PrintTo(const brake_case& c, std::ostream* os) { *os << c.name; }

class brake_fixture : public route_fixture, public ::testing::WithParamInterface<brake_case> {};

TEST_P(brake_fixture, BrakingNodesBrakeAFastSteeringCar) {
    const brake_case& c = GetParam();
    std::vector<int> all;
    for (int k = 1; k <= node_count; ++k) all.push_back(k);
    start_route(true, c.braking_node ? all : std::vector<int>{});
    AIVehicle* f = follower();
    race()->speed = c.speed;
    f->AISteer = c.steer;
    f->AICarControl();
    EXPECT_FLOAT_EQ(f->AIAccel, c.accel);
    EXPECT_EQ(race()->brake_warning, c.warning);
}
INSTANTIATE_TEST_SUITE_P(Cases, brake_fixture,
                         ::testing::Values(brake_case{"FastSteering", 0.4f, 80, true, -0.4f, true},
                                           brake_case{"FastSteeringLeft", -0.4f, 80, true, -0.4f, true},
                                           brake_case{"NoSteering", 0.0f, 80, true, 0.2f, false},
                                           brake_case{"AtSeventy", 0.4f, 70, true, 0.2f, false},
                                           brake_case{"PlainNode", 0.4f, 80, false, 0.2f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(route_fixture, ComputerModeReachesNodesWithinReachAndFinishesIntoComputerMode) {
    start_route(false);
    place(2, -4.5f);  // the front 4.5 short of node 2: reached
    EXPECT_EQ(follower()->currentNode, node(2));
    EXPECT_EQ(follower()->wrongNode, node(2));
    EXPECT_EQ(follower()->nextNode, node(3));
}

TEST_F(route_fixture, TemplateCarWithoutNodesStartsAtTheFirstNode) {
    json c = car(true);
    c["components"][2].erase("nextNode");
    c["components"][2].erase("wrongNode");
    start(json::array({route(), manager(), c}));
    place(1, -1);
    EXPECT_EQ(follower()->wrongNode, node(1));
    EXPECT_EQ(follower()->nextNode, node(1)) << "behind the line, the car heads for it";
    front_past(1);
    front_past(2);
    EXPECT_EQ(follower()->wrongNode, node(2));
}

// The editor's drawing of a path: names by sibling order, links by name, colours.
TEST_F(route_fixture, PathDrawingNamesLinksAndColoursItsChildren) {
    json a = object("a", {0, 0, 0}, {{{"type", "AINode"}, {"previousNode", "Elsewhere"}}});
    json b = object("b", {0, 0, 10});
    json c = object("c", {10, 0, 10}, {{{"type", "AINode"}, {"nextNode", "Elsewhere"}, {"nodeSetting", {{"brakeing", true}}}}});
    start(json::array({object("Elsewhere", {50, 0, 50}), object("Path", {0, 0, 0}, {{{"type", "AIPath"}}}, {a, b, c})}));
    auto* path = get<game::AIPath>("Path");
    path->OnDrawGizmos();
    engine::game_object* p = at("Path");
    ASSERT_EQ(p->child(0)->name, "1");
    EXPECT_EQ(p->child(1)->name, "2");
    EXPECT_EQ(p->child(2)->name, "3");
    auto node = [&](int i) { return p->child(static_cast<std::size_t>(i))->get_component<game::AINode>(); };
    ASSERT_NE(node(1), nullptr) << "a child without a node gains one";
    EXPECT_EQ(node(1)->GizmosColor, (engine::color{1, 0.5f, 0, 1}));
    path->OnDrawGizmos();
    EXPECT_EQ(node(0)->nextNode, p->child(1));
    EXPECT_EQ(node(1)->nextNode, p->child(2));
    EXPECT_EQ(node(1)->previousNode, p->child(0));
    EXPECT_EQ(node(2)->previousNode, p->child(1));
    EXPECT_EQ(node(0)->previousNode, at("Elsewhere")) << "the first node keeps its scene-given previous node";
    EXPECT_EQ(node(2)->nextNode, at("Elsewhere")) << "the last node keeps its scene-given next node";
    EXPECT_EQ(path->lines().size(), 2u);
    // Node drawing: facing the next node, red when braking.
    EXPECT_EQ(node(1)->OnDrawGizmos(), node(1)->GizmosColor);
    EXPECT_TRUE(near(p->child(1)->forward(), {1, 0, 0}));
    EXPECT_EQ(node(2)->OnDrawGizmos(), game::AINode::brake_color);
}

}  // namespace
}  // namespace routetest

namespace routetest {
namespace {

class keyboard_mover : public worldtest::world_fixture {};

// W and S move along the object's own z by the speed, A and D turn it by the brake torque, per
// frame, each key on its own.
TEST_F(keyboard_mover, KeysMoveAndTurnByFixedAmountsPerFrame) {
    start(json::array({object("Model", {0, 0, 0},
                              {{{"type", "CarController2"}, {"CarMaxSpeed", 0.5}, {"TuningSpeed", 0.25}, {"CarBrakeTorque", 2},
                                {"TuningBrake", 1}, {"CarTorque", 99}, {"TuningTorque", 99}}})}));
    frames(1);
    engine::game_object* model = at("Model");
    rt_->input().press("w");
    frames(4);
    EXPECT_TRUE(near(model->position(), {0, 0, -3}, 1e-4f));
    rt_->input().release("w");
    rt_->input().press("d");
    frames(1);
    rt_->input().release("d");
    frames(1);
    EXPECT_NEAR(model->euler_angles().y, 3, 1e-3f);
    rt_->input().press("a");
    rt_->input().press("d");
    frames(3);
    EXPECT_NEAR(model->euler_angles().y, 3, 1e-3f) << "A and D together cancel";
    rt_->input().release("a");
    rt_->input().release("d");
    rt_->input().press("s");
    frames(2);
    const float yaw = 3 * engine::deg_to_rad;
    EXPECT_TRUE(near(model->position(), {1.5f * std::sin(yaw), 0, -3 + 1.5f * std::cos(yaw)}, 1e-3f));
}

}  // namespace
}  // namespace routetest

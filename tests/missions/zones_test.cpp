// Trigger zones of the world on real Bullet triggers: the gate that swings for the player's
// vehicle and trailer, and the red-light fine logged when driving into a "Stop" zone.
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "tests/missions/world_fixture.h"

namespace worldtest {
namespace {

const engine::vec3 away{-20, 0.5f, 0};
const engine::vec3 inside{0, 0.5f, 0};

// A gate zone at the origin whose arm is turned 90 degrees about y, so that a turn in world
// space would show; and kinematic bodies with the given tags parked away from it.
json gate_scene(const std::vector<std::string>& tags) {
    json arm = object("Arm", {0, 1, 2});
    arm["rotation"] = {0, 90, 0};
    json objects = json::array({object("GateZone", {}, json::array({box({4, 2, 4}, true), {{"type", "GateControl"}, {"gate", "GateZone/Arm"}}}),
                                       json::array({arm}))});
    for (std::size_t i = 0; i < tags.size(); ++i)
        objects.push_back(tagged(object("Body" + std::to_string(i), away, json::array({kinematic(), box({1, 1, 1})})), tags[i]));
    return objects;
}

struct gate_case {
    const char* name;
    std::vector<std::string> entering;  // tags, entering one after the other
    int quarter_turns;
};

class GateEntries : public world_fixture, public ::testing::WithParamInterface<gate_case> {};

TEST_P(GateEntries, TurnsAQuarterAboutItsOwnZPerVehicleOrTrailer) {
    const auto& c = GetParam();
    start(gate_scene(c.entering));
    frames(2);
    engine::quat before = at("GateZone/Arm")->local_rotation();
    for (std::size_t i = 0; i < c.entering.size(); ++i) {
        std::string body = "Body" + std::to_string(i);
        move_to(body, inside);
        frames(5);  // staying in turns nothing further
        move_to(body, away);
    }
    engine::quat expected = before * engine::angle_axis(-90.0f * static_cast<float>(c.quarter_turns), {0, 0, 1});
    EXPECT_TRUE(same_rotation(at("GateZone/Arm")->local_rotation(), expected));
    EXPECT_EQ(log_count("Gate"), c.quarter_turns);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, GateEntries,
    ::testing::Values(gate_case{"vehicle", {"Vehicle"}, 1}, gate_case{"vehicle_then_trailer", {"Vehicle", "Trailer"}, 2},
                      gate_case{"others_ignored", {"Untagged", "Player", "Body"}, 0},
                      gate_case{"mixed", {"Player", "Trailer", "Untagged"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(world_fixture, GateKeepsTurningOnEveryNewEntry) {
    start(gate_scene({"Vehicle"}));
    frames(2);
    engine::vec3 up_before = at("GateZone/Arm")->up();
    for (int i = 0; i < 4; ++i) {
        move_to("Body0", inside);
        move_to("Body0", away);
    }
    EXPECT_EQ(log_count("Gate"), 4);
    EXPECT_TRUE(near(at("GateZone/Arm")->up(), up_before, 1e-4f)) << "four quarter turns are a full one";
    EXPECT_TRUE(near(at("GateZone/Arm")->local_position(), {0, 1, 2})) << "the arm turns in place";
}

struct fine_case {
    const char* name;
    const char* zone_tag;
    int fines;
};

class RedLightZones : public world_fixture, public ::testing::WithParamInterface<fine_case> {};

TEST_P(RedLightZones, LogsTheFineOnlyForStopZones) {
    const auto& c = GetParam();
    start(json::array({tagged(object("Zone", {}, json::array({box({4, 2, 4}, true)})), c.zone_tag),
                       tagged(object("Car", away, json::array({kinematic(), box({1, 1, 1}), {{"type", "RedLightCeza"}}})), "Vehicle")}));
    frames(2);
    move_to("Car", inside);
    frames(10);
    EXPECT_EQ(log_count("250$ CEZAA"), c.fines) << log_text();
    move_to("Car", away);
    move_to("Car", inside);
    EXPECT_EQ(log_count("250$ CEZAA"), 2 * c.fines);
    EXPECT_TRUE(rt_->prefs().values().empty()) << "the fine charges no balance";
}

INSTANTIATE_TEST_SUITE_P(Tags, RedLightZones,
                         ::testing::Values(fine_case{"stop", "Stop", 1}, fine_case{"untagged", "Untagged", 0},
                                           fine_case{"park", "park", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace worldtest

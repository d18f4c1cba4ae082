// The finish zone on real Bullet triggers: the vehicle's "park" sensor lights it and brings up the
// HUD's park button; other colliders do nothing.
#include <string>

#include "engine/material.h"
#include "game/level/finish.h"
#include "tests/level/level_test_support.h"

namespace leveltest {
namespace {

const engine::color white{1, 1, 1, 1};
const engine::color green{0, 1, 0, 1};

class FinishZone : public level_fixture {
protected:
    engine::color light() { return rt().materials().get("FinishLight").get_color("_Color"); }
    bool park_offered() { return active("Canvas/ParkButton"); }

    // A loose collider of the given tag, on a kinematic body of its own, placed far away.
    engine::game_object& loose_collider(const std::string& name, const std::string& tag) {
        json doc = level_scene();
        doc["objects"].push_back({{"name", name},
                                  {"tag", tag},
                                  {"position", {-50, 0, 0}},
                                  {"components", json::array({{{"type", "Rigidbody"}, {"is_kinematic", true}},
                                                              {{"type", "BoxCollider"}, {"size", {1, 1, 1}}}})}});
        start_set_up(1, {}, doc);
        return *at(name);
    }
};

TEST_F(FinishZone, TheParkSensorShowsAndHidesTheParkButton) {
    start_set_up(1);
    EXPECT_EQ(light(), white);
    EXPECT_EQ(get<game::Finish>("FinishZone")->hud(), &hud());
    EXPECT_FALSE(park_offered());
    drive_to(finish_x - 20);
    EXPECT_FALSE(park_offered()) << "offered before reaching the zone";
    drive_to(finish_x);
    EXPECT_TRUE(park_offered());
    EXPECT_EQ(light(), green);
    frames(30);
    EXPECT_TRUE(park_offered()) << "standing in the zone hid the button";
    drive_to(finish_x + 20);
    EXPECT_FALSE(park_offered());
    EXPECT_EQ(light(), white);
    drive_to(finish_x);
    EXPECT_TRUE(park_offered()) << "a second visit";
}

TEST_F(FinishZone, ABodyColliderChangesNothing) {
    engine::game_object& body = loose_collider("Stray", "Body");
    body.set_position({finish_x, 1, 0});
    frames(3);
    EXPECT_FALSE(park_offered());
    EXPECT_EQ(light(), white);
    body.set_position({-50, 1, 0});
    frames(3);
    drive_to(finish_x);
    EXPECT_TRUE(park_offered()) << "the vehicle's sensor is still seen";
    body.set_position({finish_x, 1, 0});
    frames(3);
    body.set_position({-50, 1, 0});
    frames(3);
    EXPECT_TRUE(park_offered()) << "a Body collider leaving hid the button";
}

// The zone keeps no count: one sensor leaving empties it while another is still inside.
TEST_F(FinishZone, AnyParkSensorLeavingEmptiesTheZone) {
    engine::game_object& other = loose_collider("OtherSensor", "park");
    drive_to(finish_x);
    other.set_position({finish_x, 1, 0});
    frames(3);
    ASSERT_TRUE(park_offered());
    other.set_position({-50, 1, 0});
    frames(3);
    EXPECT_FALSE(park_offered());
    EXPECT_EQ(light(), white);
}

TEST_F(FinishZone, ParkingFinishesTheLevel) {
    start_set_up(2, {row(game::keys::GameScore, 5)});
    park();
    EXPECT_TRUE(active("Canvas/FinishPanel"));
    EXPECT_EQ(game::read(store(), game::keys::GameScore), 2005);
    // The finish silences the level: the horn's holder and the door's speaker go quiet.
    EXPECT_FALSE(active("AIControl"));
    EXPECT_FALSE(vehicle()->find("DoorSpeaker")->active_in_hierarchy());
    EXPECT_TRUE(vehicle()->active_in_hierarchy());
}

}  // namespace
}  // namespace leveltest

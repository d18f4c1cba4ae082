// The minimap camera, its markers and the map manager's vehicle.
#include <gtest/gtest.h>

#include "engine/post_effects.h"
#include "game/cameras/camera_load_options.h"
#include "game/cameras/mini_map.h"
#include "game/route/ai_control.h"
#include "tests/misc/scene_fixture.h"

namespace {

using misctest::json;
using misctest::node;
using misctest::row;

// Supplies the small map scene that the four tests below extend or bypass. Scene data links
// components to objects by name, so MiniMap finds its plane and camera through the strings "Plane"
// and "MapCamera".
class MiniMapScene : public misctest::scene_fixture {
protected:
    // The plane's height of 3 is what the expected camera height rests on. Objects in extra go in
    // after the three fixed ones, and an empty extra leaves just those.
    json scene(json extra = json::array()) {
        json plane = node("Plane");
        plane["position"] = {0, 3, 0};
        json objects = json::array({plane, node("MapCamera"), node("MiniMap", json::array({{{"type", "MiniMap"},
                                                                                           {"mapPlane", "Plane"},
                                                                                           {"miniMapCamera", "MapCamera"}}}))});
        for (auto& e : extra) objects.push_back(e);
        return json{{"objects", objects}};
    }
};

// One running scene serves all the cases, so each pose also has to replace the one before. The
// expected height is the plane's 3 plus 25, which is 28 even for the vehicle at y 40 or y -6.
TEST_F(MiniMapScene, CameraStays25AboveThePlaneTurnedWithTheVehicle) {
    game::AIControl spawner;
    json car = node("Car");
    start(scene(json::array({car})));
    engine::game_object& vehicle = find("Car");
    // The vehicle reaches the map through this static pointer and not through the scene data. It
    // points at a local of the test, which is why it goes back to null at the end: left set, it
    // would dangle for whatever runs next.
    game::AIControl::manage = &spawner;
    spawner.InstantiatedCar = &vehicle;
    const struct {
        engine::vec3 at;
        float heading;
    } cases[] = {{{5, 0, 7}, 90}, {{-3, 40, 2}, 0}, {{0, -6, 0}, -45}};
    for (auto& c : cases) {
        vehicle.set_position(c.at);
        vehicle.set_euler_angles({0, c.heading, 0});
        frames(1);
        engine::game_object& cam = find("MapCamera");
        EXPECT_NEAR(cam.position().x, c.at.x, 1e-4);
        EXPECT_NEAR(cam.position().y, 28, 1e-4);  // whatever the vehicle's height
        EXPECT_NEAR(cam.position().z, c.at.z, 1e-4);
        // Looking straight down, the top of the picture where the vehicle points.
        EXPECT_NEAR(cam.forward().y, -1, 1e-4);
        const engine::vec3 up = cam.up();
        // Heading 0 means +z and turns towards +x. At 90 the camera's up is (1, 0) in x and z, at
        // 0 it is (0, 1), and at -45 it is about (-0.71, 0.71).
        EXPECT_NEAR(up.x, std::sin(c.heading * 3.14159265f / 180), 1e-4);
        EXPECT_NEAR(up.z, std::cos(c.heading * 3.14159265f / 180), 1e-4);
    }
    game::AIControl::manage = nullptr;
}

TEST_F(MiniMapScene, MarkersTurnWithTheMainCamera) {
    json cam = node("Cam");
    cam["tag"] = "MainCamera";
    cam["rotation"] = {10, 70, 0};
    start(scene(json::array({cam, node("Marker", json::array({{{"type", "BilboardRender"}}}))})));
    frames(1);
    const engine::quat a = find("Marker").rotation(), b = find("Cam").rotation();
    // A quaternion and its negation describe the same rotation, so the components can't be
    // compared one by one. The absolute dot product of two unit quaternions is 1 exactly when the
    // rotations agree.
    EXPECT_NEAR(std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1, 1e-5);
}

TEST_F(MiniMapScene, MapManagerMakesTheChosenVehicleAtTheSpawnPoint) {
    // Two cars are listed, so the valid indices are 0 and 1. With no stored row the first car is
    // made, 1 makes Blue, and 5 lies past the end and falls back to Red with ActiveCarNum 0.
    const struct {
        bool stored;
        int chosen;
        const char* made;
    } cases[] = {{false, 0, "Red(Clone)"}, {true, 1, "Blue(Clone)"}, {true, 5, "Red(Clone)"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        json spawn = node("Spawn");
        spawn["position"] = {4, 1, -2};
        json s{{"objects", json::array({spawn, node("Map", json::array({{{"type", "MapManager"}, {"Cars", {"Red", "Blue"}},
                                                                          {"SpawnPoint", "Spawn"}}}))})},
               {"templates", json::array({node("Red"), node("Blue")})}};
        misctest::rows stored;
        // A missing row and a stored 0 are different inputs, so the first case leaves the key out
        // altogether.
        if (c.stored) stored.insert(row(game::keys::SelectedCarrr, c.chosen));
        // Each start throws away the previous runtime, so no clone from an earlier case can
        // satisfy the lookup, and references taken in that case are no longer valid.
        start(s, stored);
        frames(1);
        engine::game_object& made = find(c.made);
        EXPECT_NEAR(made.position().x, 4, 1e-4);
        EXPECT_NEAR(made.position().z, -2, 1e-4);
        EXPECT_EQ(get<game::MapManager>("Map").ActiveCarNum, c.stored && c.chosen == 1 ? 1 : 0);
    }
}

// Effects and loaders sit on the same object, and each loader names "Cam" as the holder of its
// effect.
TEST_F(MiniMapScene, CameraEffectsFollowTheStoredSettings) {
    json cam = node("Cam", json::array({{{"type", "BloomEffect"}}, {{"type", "ColorGrading"}},
                                        {{"type", "CameraLoadOptions"}, {"Bloom", "Cam"}},
                                        {{"type", "CameraLoadAmplifyColor"}, {"Grading", "Cam"}}}));
    start(json{{"objects", json::array({cam})}});
    auto& bloom = get<engine::bloom_effect>("Cam");
    auto& grade = get<engine::color_grading>("Cam");
    // The two keys use different encodings: bloom is on for 1 and 2, grading for 1 and 3. The
    // second 0, 0 row proves that an effect can be switched off again. The last row starts with
    // both off, so it shows only that 7 and 5 don't switch them on.
    const struct {
        int bloom_key, grade_key;
        bool bloom_on, grade_on;
    } cases[] = {{0, 0, false, false}, {1, 3, true, true}, {2, 1, true, true}, {0, 0, false, false}, {7, 5, false, false}};
    for (auto& c : cases) {
        // The keys change while the scene runs, and one frame must be enough for the loaders to
        // pick them up.
        game::write(prefs(), game::keys::Bloom, c.bloom_key);
        game::write(prefs(), game::keys::amplifyColor, c.grade_key);
        frames(1);
        EXPECT_EQ(bloom.enabled(), c.bloom_on) << c.bloom_key;
        EXPECT_EQ(grade.enabled(), c.grade_on) << c.grade_key;
        // A disabled effect must also vanish from the collected set, where its pointer is null,
        // and not merely report itself as disabled.
        EXPECT_EQ(engine::post_effects_of(find("Cam").get_component<engine::bloom_effect>()).bloom != nullptr, c.bloom_on);
    }
}

}  // namespace

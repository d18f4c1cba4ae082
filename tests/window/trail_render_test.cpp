// A trail drawn by the desktop renderer: a dark ribbon laid over a grey ground.
#include "tests/window/window_fixture.h"

#include <fstream>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/trail_renderer.h"

namespace window_test {
namespace {

// Draws a small scene twice, before and after an object with a trail component crosses the view,
// and compares pixels of the two pictures. The camera looks straight down, so the picture is a map
// of the ground and the trail runs through its middle. The centre has to darken while a point near
// the top edge keeps its brightness.
class TrailRender : public WindowFixture {};

TEST_F(TrailRender, RibbonDarkensTheGroundUnderItOnly) {
    std::filesystem::path file = dir_ / "trail.json";
    std::ofstream(file) << R"({"name": "TrailTest", "objects": [
      {"name": "Top Camera", "position": [0, 10, 0], "rotation": [90, 0, 0],
       "components": [{"type": "Camera", "field_of_view": 60, "far_clip": 100}]},
      {"name": "Sun", "rotation": [60, 0, 0], "components": [{"type": "Light", "intensity": 1}]},
      {"name": "Ground", "scale": [100, 1, 100],
       "components": [{"type": "MeshRenderer", "mesh": 3, "material": "TrailTestGround"}]},
      {"name": "Wheel", "position": [-4, 0, 0],
       "components": [{"type": "TrailRenderer", "width": 2, "material": "TrailTestMark"}]}]})";
    auto& rt = start({{"TrailTest", file.string()}});
    rt.materials().get("TrailTestGround").set_color("_Color", {0.5f, 0.5f, 0.5f, 1});
    rt.materials().get("TrailTestMark").set_color("_Color", {0.05f, 0.05f, 0.05f, 0.8f});
    frames(2);
    picture before = shot();

    auto* wheel = rt.active_scene()->find("Wheel");
    ASSERT_NE(wheel, nullptr);
    // Half a metre a frame from x = -4 to x = 4, passing the centre at i = 8. The frame after each
    // move lets the trail see that position.
    for (int i = 0; i <= 16; ++i) {
        wheel->set_position({-4.0f + 0.5f * static_cast<float>(i), 0, 0});
        frames(1);
    }
    // A ribbon needs two points to have any length.
    ASSERT_GE(wheel->get_component<engine::trail_renderer>()->points().size(), 2u);
    frames(1);
    picture after = shot();

    rgb was = before.at(width / 2, height / 2), now = after.at(width / 2, height / 2);
    EXPECT_LT(now.luminance(), was.luminance() - 40) << "under the trail: " << str(was) << " -> " << str(now);
    // The ribbon is 2 m wide along x: well off to the side in z the ground is as it was.
    rgb side_was = before.at(width / 2, 20), side_now = after.at(width / 2, 20);
    // The allowance is 3, against the drop of more than 40 asked for under the trail.
    EXPECT_NEAR(side_now.luminance(), side_was.luminance(), 3) << str(side_was) << " -> " << str(side_now);
}

}  // namespace
}  // namespace window_test

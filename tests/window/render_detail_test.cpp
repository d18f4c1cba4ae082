// Round shapes a few dozen pixels across on screen are drawn with fewer segments: the outline
// stays within a pixel, and a software GL's vertex work drops.
#include "tests/window/window_fixture.h"

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/scene.h"

namespace window_test {
namespace {

class WindowRenderDetail : public WindowFixture {};

TEST_F(WindowRenderDetail, RoundShapesSmallOnScreenAreDrawnCoarse) {
    struct detail_case {
        int quality;  // 1 draws the scene at half the window's height, 3 at all of it
        float wheel_z;
        int coarse;
    };
    // The wheel is about 9 m from the camera: 33 pixels in radius at full height, 16 at half.
    const detail_case cases[] = {{3, -1, 0}, {1, -1, 1}, {3, 40, 1}, {1, 40, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("quality " + std::to_string(c.quality) + ", wheel at z " + std::to_string(c.wheel_z));
        engine::runtime& rt = start_level({});
        rt.app().set_quality_level(c.quality);
        rt.active_scene()->find("Wheel")->set_local_position({3, 0.5f, c.wheel_z});
        frames(1);
        EXPECT_EQ(stats().meshes_coarse, c.coarse);
        EXPECT_EQ(stats().meshes_drawn, 3);  // ground, crate and wheel: coarse or not, drawn
    }
}

TEST_F(WindowRenderDetail, AShapeNumberNoPrimitiveHasDrawsAsABox) {
    engine::runtime& rt = start_level({});
    frames(1);
    const picture box = shot();
    for (int n : {5, 99, -1}) {
        SCOPED_TRACE("mesh " + std::to_string(n));
        rt.active_scene()->find("Crate")->get_component<engine::mesh_renderer>()->mesh = static_cast<engine::mesh_kind>(n);
        frames(1);
        EXPECT_EQ(stats().meshes_drawn, 3);
        EXPECT_EQ(shot().rgba, box.rgba);
    }
}

}  // namespace
}  // namespace window_test

// A phone's GL context can go with the app to the background; SDL makes a new one and says so
// (SDL_RENDER_DEVICE_RESET). The renderer then builds its programs, buffers, targets and textures
// again, and the game looks as it did.
#include "tests/window/window_fixture.h"

#include <cstdlib>

#include "engine/game_object.h"
#include "engine/post_effects.h"
#include "engine/scene.h"

namespace window_test {
namespace {

class WindowContextLoss : public WindowFixture {
protected:
    // The current state drawn again, without a step of the game in between: the window's events
    // (the context-lost one among them) are polled first, as every frame does.
    picture draw_still() {
        host_->begin_frame();
        host_->end_frame();
        return shot();
    }
    // Lost as on a phone: the driver's objects are gone and SDL tells the next frame.
    void lose_context() {
        backend_->renderer->drop_gl_objects();
        ASSERT_TRUE(backend_->window->push_context_lost());
    }
    // Pixels further apart than a rounding step on any channel.
    static int differing(const picture& a, const picture& b) {
        if (a.rgba.size() != b.rgba.size()) return -1;
        int n = 0;
        for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
            for (std::size_t c = 0; c < 3; ++c)
                if (std::abs(a.rgba[i + c] - b.rgba[i + c]) > 2) {
                    ++n;
                    break;
                }
        return n;
    }
};

TEST_F(WindowContextLoss, TheMenuAndATownLevelLookTheSameOnceTheirObjectsAreBuiltAgain) {
    struct scene_case {
        const char* what;
        bool menu;
        int quality;  // 1: the cheap lighting; 3: every pixel lit, shadows, anti-aliasing
    };
    const scene_case cases[] = {{"menu", true, 1}, {"menu", true, 3}, {"level", false, 1}, {"level", false, 3}};
    int rebuilds = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at quality " + std::to_string(c.quality));
        engine::runtime& rt = c.menu ? start({{"MainMenu", app::default_assets_dir() + "/scenes/main_menu.json"}}) : start_level({});
        if (c.menu)
            for (int i = 0; i < 200; ++i) rt.frame(1.0f / 60);
        rt.app().set_quality_level(c.quality);
        frames(2);
        const picture before = draw_still();
        const auto stats_before = stats();
        lose_context();
        const picture after = draw_still();
        EXPECT_EQ(backend_->renderer->context_rebuilds(), ++rebuilds);
        EXPECT_EQ(differing(before, after), 0);
        EXPECT_EQ(stats().draw_calls, stats_before.draw_calls);
        EXPECT_EQ(stats().shadow_pass, stats_before.shadow_pass);
        EXPECT_EQ(stats().samples, stats_before.samples);
        // Lost again straight away, and again the same picture; then the game goes on.
        lose_context();
        EXPECT_EQ(differing(before, draw_still()), 0);
        EXPECT_EQ(backend_->renderer->context_rebuilds(), ++rebuilds);
        frames(2);
        EXPECT_EQ(backend_->renderer->context_rebuilds(), rebuilds);
    }
}

// The screen effects keep programs and half-size targets of their own: lost with the rest, they
// are built again, and the glow and grade look as before.
TEST_F(WindowContextLoss, ScreenEffectsAreBuiltAgainWithTheRest) {
    for (int quality : {1, 3}) {
        SCOPED_TRACE("quality " + std::to_string(quality));
        engine::runtime& rt = start_level({});
        engine::game_object* cam = rt.active_scene()->find("Main Camera");
        ASSERT_NE(cam, nullptr);
        cam->add_component<engine::bloom_effect>().threshold = 0.3f;
        cam->add_component<engine::color_grading>();
        rt.app().set_quality_level(quality);
        frames(2);
        const picture before = draw_still();
        lose_context();
        EXPECT_EQ(differing(before, draw_still()), 0);
        // Without the effects the picture is another: they were drawn, not dropped.
        cam->get_component<engine::bloom_effect>()->set_enabled(false);
        cam->get_component<engine::color_grading>()->set_enabled(false);
        EXPECT_GT(differing(before, draw_still()), 0);
    }
}

TEST_F(WindowContextLoss, AQualityLevelChosenAfterTheLossBuildsItsOwnProgram) {
    engine::runtime& rt = start_level({});
    rt.app().set_quality_level(1);
    frames(2);
    EXPECT_TRUE(stats().cheap_shading);
    lose_context();
    frames(1);
    rt.app().set_quality_level(3);
    frames(1);
    const picture lost_then_changed = draw_still();
    EXPECT_FALSE(stats().cheap_shading);
    EXPECT_TRUE(stats().shadow_pass);
    // The same as a level that never lost its context.
    start_level({}).app().set_quality_level(3);
    frames(2);
    EXPECT_EQ(differing(lost_then_changed, draw_still()), 0);
}

}  // namespace
}  // namespace window_test

// The UI's cached layer in a real window: put over the scaled picture in the window's one pass,
// drawn again when (and only where) anything on it changes, and looking as the UI drawn straight
// onto the window does.
#include <SDL.h>

#include <functional>
#include <fstream>
#include <string>

#include "engine/backends/sdl_gles/gl_renderer.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "tests/window/window_fixture.h"

namespace window_test {
namespace {

// A sky, a see-through panel with a label and a button, and a small badge apart from them.
const char* ui_scene = R"({"name": "Layered", "objects": [
  {"name": "Main Camera", "components": [{"type": "Camera", "background": [0.3, 0.5, 0.8, 1]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"},
    {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]}],
   "children": [
     {"name": "Panel", "components": [{"type": "RectTransform", "size_delta": [300, 160], "anchored_position": [-100, 0]},
       {"type": "Image", "color": [0.1, 0.1, 0.1, 0.6]}],
      "children": [
        {"name": "Label", "components": [{"type": "RectTransform", "size_delta": [280, 40], "anchored_position": [0, 40]},
          {"type": "Text", "text": "FIRST", "font_size": 28, "color": [1, 1, 1, 1]}]},
        {"name": "Go", "components": [{"type": "RectTransform", "size_delta": [160, 50], "anchored_position": [0, -40]},
          {"type": "Image", "color": [0.2, 0.7, 0.3, 1]}, {"type": "Button"}]}]},
     {"name": "Badge", "components": [{"type": "RectTransform", "size_delta": [40, 40], "anchored_position": [250, 130]},
       {"type": "Image", "color": [0.9, 0.2, 0.2, 1]}]}]}]})";

class UiLayerWindow : public WindowFixture {
protected:
    engine::runtime& start_ui() {
        const std::string file = (dir_ / "layered.json").string();
        std::ofstream(file) << ui_scene;
        auto& rt = start({{"Layered", file}});
        rt.app().set_quality_level(1);  // a scaled picture: the layer is in use
        return rt;
    }
    engine::game_object& find(const std::string& path) {
        auto* o = rt_->active_scene()->find("Canvas/" + path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void mouse(Uint32 type, engine::vec2 ui_point) {
        SDL_Event e{};
        e.type = type;
        const int x = static_cast<int>(ui_point.x), y = height - 1 - static_cast<int>(ui_point.y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(backend_->window->handle());
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(backend_->window->handle());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x, e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // The largest difference of a channel between this frame from the layer and the same frame
    // with the UI drawn straight onto the window.
    int difference_from_straight() {
        picture layered = shot();
        backend_->renderer->set_ui_layer(false);
        frames(1);  // nothing in the scene moves by itself
        picture straight = shot();
        backend_->renderer->set_ui_layer(true);
        int worst = 0;
        for (std::size_t i = 0; i < layered.rgba.size() && i < straight.rgba.size(); ++i)
            worst = std::max(worst, std::abs(static_cast<int>(layered.rgba[i]) - static_cast<int>(straight.rgba[i])));
        return worst;
    }
};

TEST_F(UiLayerWindow, AnUnchangedUiIsNotDrawnAgainAndEachKindOfChangeIsDrawnWhereItHappened) {
    start_ui();
    frames(2);
    ASSERT_TRUE(stats().ui_layer);
    EXPECT_EQ(stats().ui_pixels_drawn, 0) << "nothing changed since the frame before";
    EXPECT_LE(difference_from_straight(), 3);
    frames(2);  // the layer is made again after the straight frame

    const engine::vec2 go = centre_of("Canvas/Panel/Go");
    struct change {
        const char* what;
        std::function<void()> make;
        bool whole;  // the draws' order changes: the whole screen is drawn again
    };
    const change changes[] = {
        {"a colour", [&] { find("Badge").get_component<engine::ui_image>()->tint = {0.2f, 0.2f, 0.9f, 1}; }, false},
        {"a text", [&] { find("Panel/Label").get_component<engine::ui_text>()->text = "SECOND!"; }, true},
        {"a place", [&] { find("Badge").get_component<engine::rect_transform>()->anchored_position = {200, 100}; }, false},
        {"an object switched off", [&] { find("Badge").set_active(false); }, true},
        {"an object switched on", [&] { find("Badge").set_active(true); }, true},
        {"the pointer over a button", [&] { mouse(SDL_MOUSEMOTION, go); }, false},
        {"a pressed button", [&] { mouse(SDL_MOUSEBUTTONDOWN, go); }, false},
        {"a released button", [&] { mouse(SDL_MOUSEBUTTONUP, go); }, false},
    };
    for (const change& c : changes) {
        SCOPED_TRACE(c.what);
        const picture before = shot();
        c.make();
        frames(1);
        ASSERT_TRUE(stats().ui_layer);
        EXPECT_GT(stats().ui_pixels_drawn, 0);
        if (c.whole) EXPECT_EQ(stats().ui_pixels_drawn, static_cast<long>(width) * height);
        else EXPECT_LT(stats().ui_pixels_drawn, static_cast<long>(width) * height / 4) << "only around the change";
        EXPECT_NE(shot().rgba, before.rgba) << "the change is seen";
        EXPECT_LE(difference_from_straight(), 3);
        frames(1);  // the layer is drawn whole again after the straight frame
        frames(1);
        EXPECT_EQ(stats().ui_pixels_drawn, 0) << "drawn once for the change, then kept";
    }
}

TEST_F(UiLayerWindow, AnUnscaledPictureHasTheUiDrawnOntoTheWindow) {
    start_ui().app().set_quality_level(3);
    frames(2);
    EXPECT_FALSE(stats().ui_layer);
    EXPECT_EQ(stats().ui_pixels_drawn, static_cast<long>(width) * height);
}

// The picture's density on a dense screen: bounded by the render scale times 320 dpi; a desktop's
// or an unknown density leaves the render scale alone.
TEST(SceneScale, ADenseScreenBoundsThePicturesDensity) {
    struct row {
        float render_scale, dpi, scale;
    } rows[] = {
        {0.5f, 0, 0.5f}, {0.5f, 96, 0.5f}, {0.5f, 400, 0.4f}, {1, 400, 0.8f}, {1, 160, 1},
        {0.4f, 640, 0.2f}, {3, 0, 1}, {0.01f, 0, 0.1f}, {0.5f, 100000, 0.1f}, {0.5f, -5, 0.5f},
    };
    for (const row& r : rows)
        EXPECT_FLOAT_EQ(engine::gles::scene_scale(r.render_scale, r.dpi), r.scale) << r.render_scale << " at " << r.dpi << " dpi";
}

}  // namespace
}  // namespace window_test

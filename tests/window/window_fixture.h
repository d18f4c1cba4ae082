#pragma once
// A real window backend on SDL's offscreen driver (an EGL pbuffer on Mesa), so drawing and the
// SDL event path run without a display. Where that cannot start, the tests skip and say why.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/backends/bullet/bullet_physics_world.h"
#include "engine/backends/sdl_gles/desktop_backend.h"
#include "engine/frame_host.h"
#include "engine/runtime.h"
#include "engine/store.h"
#include "tests/window/window_test_scene.h"

namespace window_test {

struct rgb {
    int r = 0, g = 0, b = 0;
    float luminance() const { return 0.2126f * static_cast<float>(r) + 0.7152f * static_cast<float>(g) + 0.0722f * static_cast<float>(b); }
};

// A picture with its first row at the top, as PNGs and people see it.
struct picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    rgb at(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // At a UI point: y up from the bottom edge.
    rgb at_ui(float x, float y) const { return at(static_cast<int>(x), height - 1 - static_cast<int>(y)); }
    float mean_luminance(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) sum += at(x, y).luminance();
        return n ? static_cast<float>(sum / n) : 0;
    }
};

inline picture load_png(const std::string& path) {
    picture p;
    int n = 0;
    if (unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &n, 4)) {
        p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
        stbi_image_free(data);
    }
    return p;
}

inline int channel(float v) { return static_cast<int>(v * 255.0f + 0.5f); }
inline bool near(rgb a, engine::color c, int tolerance = 3) {
    return std::abs(a.r - channel(c.r)) <= tolerance && std::abs(a.g - channel(c.g)) <= tolerance && std::abs(a.b - channel(c.b)) <= tolerance;
}
inline std::string str(rgb a) {
    return "(" + std::to_string(a.r) + ", " + std::to_string(a.g) + ", " + std::to_string(a.b) + ")";
}

class WindowFixture : public ::testing::Test {
protected:
    static constexpr int width = 640, height = 360;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        app::register_all_types();
        std::string tmpl = (std::filesystem::temp_directory_path() / "drivesim-window-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        engine::gles::window_options o;
        o.width = width, o.height = height, o.hidden = true;
        std::string why;
        backend_ = engine::gles::start_desktop_backend(o, why, false);
        if (!backend_) GTEST_SKIP() << "offscreen rendering is not possible on this machine: " << why;
    }
    void TearDown() override {
        host_.reset();
        rt_.reset();
        backend_.reset();
        std::filesystem::remove_all(dir_);
    }

    // A runtime on the given build list, started at its first scene, drawn through the backend.
    engine::runtime& start(std::vector<engine::build_entry> build_list) {
        // One runtime at a time: the next is made once the last is gone.
        host_.reset();
        rt_.reset();
        rt_ = std::make_unique<engine::runtime>(std::make_unique<engine::store>(), engine::make_bullet_physics_world());
        paint(rt_->materials());
        rt_->scenes().set_build_list(std::move(build_list));
        EXPECT_TRUE(rt_->start(0));
        host_ = std::make_unique<engine::frame_host>(*rt_, *backend_->window, *backend_->renderer, *backend_->sound);
        return *rt_;
    }
    engine::runtime& start_level(const level_options& o) {
        static int n = 0;
        return start({{"Level", write_level(dir_, o, "level" + std::to_string(n++) + ".json")}});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) host_->frame(1.0f / 60);
    }
    picture shot() {
        picture p;
        p.rgba = backend_->renderer->read_pixels(p.width, p.height);
        return p;
    }
    engine::gles::render_stats stats() const { return backend_->renderer->stats(); }
    // The centre of a UI object's rectangle, in UI pixels (y up).
    engine::vec2 centre_of(const std::string& path) {
        auto* o = rt_->active_scene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        auto r = o->get_component<engine::rect_transform>()->screen_rect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::gles::desktop_backend> backend_;
    std::unique_ptr<engine::runtime> rt_;
    std::unique_ptr<engine::frame_host> host_;
};

}  // namespace window_test

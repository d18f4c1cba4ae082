// What the desktop renderer draws, read back from the offscreen window.
#include "tests/window/window_fixture.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/camera.h"
#include "engine/data_file.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/texture_library.h"

namespace window_test {
namespace {

class WindowRender : public WindowFixture {};

// A second camera looking straight down on the level, drawn after the main one into the top-right
// corner, as the minimap is.
engine::camera& add_map_camera(engine::runtime& rt) {
    auto& map = rt.active_scene()->create_object("MapCamera");
    map.set_position({0, 50, 0});
    map.set_euler_angles({90, 0, 0});
    auto& cam = map.add_component<engine::camera>();
    cam.orthographic = true;
    cam.depth = 1;
    cam.viewport_x = 0.7f, cam.viewport_y = 0.7f, cam.viewport_w = 0.3f, cam.viewport_h = 0.3f;
    return cam;
}

TEST_F(WindowRender, LevelShowsSkyAboveGroundAndTheButtonInItsColour) {
    start_level({});
    frames(3);
    picture p = shot();
    ASSERT_EQ(p.width, width);
    ASSERT_EQ(p.height, height);

    EXPECT_TRUE(near(p.at(width / 2, 8), sky)) << "sky at the top: " << str(p.at(width / 2, 8));
    rgb g = p.at(width / 8, height - 12);
    EXPECT_GT(g.g, g.r + 20) << "ground at the bottom: " << str(g);
    EXPECT_GT(g.g, g.b + 20) << "ground at the bottom: " << str(g);
    EXPECT_FALSE(near(g, sky, 30));

    // Off the label, the button's rectangle is its image colour.
    auto go = rt_->active_scene()->find("Canvas/Go")->get_component<engine::rect_transform>()->screen_rect();
    rgb b = p.at_ui(go.x + 10, go.y + go.height - 10);
    EXPECT_TRUE(near(b, button)) << "button: " << str(b);

    // Not blank: many colours, and the crate shows in the middle of the view.
    std::set<int> colours;
    for (int y = 0; y < height; y += 4)
        for (int x = 0; x < width; x += 4) {
            rgb c = p.at(x, y);
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 50u);
    rgb mid = p.at(width / 2, height / 2 + 20);
    EXPECT_GT(mid.r, mid.b + 20) << "crate: " << str(mid);
}

TEST_F(WindowRender, NightIsDarkerThanDayAndItsLampLightsTheGround) {
    int level = 1;
    auto ground_light = [&](const level_options& o) {
        start_level(o).app().set_quality_level(level);
        frames(2);
        picture p = shot();
        // The lower half of the view: ground and crate, below the horizon and beside the UI.
        return p.mean_luminance(width / 4, height * 5 / 8, width * 3 / 4, height - 4);
    };
    // The cheap shading of the low levels lights lamps too, only without highlights.
    for (int l : {0, 1, 3}) {
        level = l;
        float day = ground_light({1.0f, false, true});
        float night = ground_light({0.08f, false, true});
        float night_with_lamp = ground_light({0.08f, true, true});
        EXPECT_LT(night, day * 0.5f) << "quality " << level << ": day " << day << ", night " << night;
        EXPECT_GT(night_with_lamp, night * 1.15f) << "quality " << level << ": night " << night << ", with the lamp " << night_with_lamp;
    }
}

// A lamp lights what it reaches, however far that object's middle is: the near end of a long
// wall by a lamp, and what a spot light points at, but not what is behind it.
TEST_F(WindowRender, LampsLightTheEndOfALongWallAndSpotsOnlyWhatTheyPointAt) {
    struct lamp_case {
        const char* what;
        engine::light_type type;
        engine::vec3 position, rotation;
        bool lights_the_wall;
    };
    const lamp_case cases[] = {
        {"a lamp by its near end", engine::light_type::point, {-1.5f, 1.2f, -2.5f}, {0, 0, 0}, true},
        {"a spot light pointing at it", engine::light_type::spot, {0, 1.5f, -6}, {0, 0, 0}, true},
        {"a spot light pointing away", engine::light_type::spot, {0, 1.5f, -6}, {0, 180, 0}, false},
    };
    for (int level : {1, 3})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", quality " + std::to_string(level));
            auto wall_light = [&](bool lamp_on) {
                engine::runtime& rt = start_level({0.08f, true, false});
                rt.app().set_quality_level(level);
                // The crate becomes a wall 120 m long, starting 9 m ahead of the camera.
                engine::game_object* wall = rt.active_scene()->find("Crate");
                wall->set_local_position({0, 1, 60});
                wall->set_local_rotation(engine::quat{});
                wall->set_local_scale({2, 2, 120});
                engine::game_object* lamp = rt.active_scene()->find("Lamp");
                lamp->set_local_position(c.position);
                lamp->set_local_rotation(engine::from_euler(c.rotation));
                auto* light = lamp->get_component<engine::light>();
                light->type = c.type;
                light->range = 12;
                light->spot_angle = 60;
                light->intensity = lamp_on ? 4.0f : 0.0f;
                frames(2);
                // The wall's near face, in the middle of the view.
                return shot().mean_luminance(width / 2 - 20, height / 2 - 10, width / 2 + 20, height / 2 + 30);
            };
            float dark = wall_light(false), lit = wall_light(true);
            if (c.lights_the_wall) EXPECT_GT(lit, dark * 1.3f + 2) << "dark " << dark << ", lit " << lit;
            else EXPECT_NEAR(lit, dark, 1.0f);
        }
}

TEST_F(WindowRender, QualityLevelsChangeSamplesShadowsDrawDistanceAndRenderScale) {
    auto& rt = start_level({});
    // A second crate far down the road: beyond the lowest draw distance, within the highest.
    auto& far = rt.active_scene()->create_object("FarCrate");
    far.set_position({0, 1, 500});
    far.add_component<engine::mesh_renderer>().surface = &rt.materials().get("TestCrate");

    rt.app().set_quality_level(0);
    frames(1);
    auto low = stats();
    rt.app().set_quality_level(4);
    frames(1);
    auto ultra = stats();

    EXPECT_EQ(low.samples, 0);
    EXPECT_GT(ultra.samples, 0);
    EXPECT_FALSE(low.shadow_pass);
    EXPECT_TRUE(ultra.shadow_pass);
    EXPECT_EQ(low.scene_width, static_cast<int>(std::lround(static_cast<float>(width) * 0.4f)));
    EXPECT_TRUE(low.cheap_shading);
    EXPECT_FALSE(ultra.cheap_shading);
    EXPECT_EQ(ultra.scene_width, width);
    EXPECT_EQ(low.meshes_culled, 1);
    EXPECT_EQ(ultra.meshes_culled, 0);
    EXPECT_EQ(ultra.meshes_drawn, low.meshes_drawn + 1);
}

TEST_F(WindowRender, MeshesBehindTheCameraAreNotDrawnAndASkyCameraShadesItsBackground) {
    auto& rt = start_level({});
    frames(1);
    const int drawn = stats().meshes_drawn;
    // A crate behind the camera (at z = -9, looking along +z) is never drawn.
    auto& behind = rt.active_scene()->create_object("BehindCrate");
    behind.set_position({0, 1, -30});
    behind.add_component<engine::mesh_renderer>().surface = &rt.materials().get("TestCrate");
    frames(1);
    EXPECT_EQ(stats().meshes_drawn, drawn);
    EXPECT_EQ(stats().meshes_outside, 1);

    // With "sky" the flat background becomes a gradient: deeper at the top than toward the horizon.
    picture flat = shot();
    rt.active_scene()->find("Main Camera")->get_component<engine::camera>()->sky = true;
    frames(1);
    picture sky_shot = shot();
    rgb top = sky_shot.at(width / 2, 4), flat_top = flat.at(width / 2, 4);
    EXPECT_GT(std::abs(top.r - flat_top.r) + std::abs(top.g - flat_top.g) + std::abs(top.b - flat_top.b), 12)
        << "sky " << str(top) << ", flat " << str(flat_top);
    EXPECT_GT(top.b, top.r) << str(top);
}

TEST_F(WindowRender, CopiesOfOneShapeAndMaterialAreOneDraw) {
    auto& rt = start_level({});
    frames(1);
    const auto before = stats();
    const picture empty = shot();
    // A row of twenty posts in view, all boxes of one material: twenty meshes, at most one more
    // draw (boxes of the same textures, as the crate's, share one whatever their colour).
    for (int i = 0; i < 20; ++i) {
        auto& post = rt.active_scene()->create_object("Post" + std::to_string(i));
        post.set_position({-6.0f + 0.6f * static_cast<float>(i), 0.5f, 4});
        post.set_local_scale({0.2f, 1, 0.2f});
        post.add_component<engine::mesh_renderer>().surface = &rt.materials().get("TestPost");
    }
    frames(1);
    EXPECT_EQ(stats().meshes_drawn, before.meshes_drawn + 20);
    EXPECT_LE(stats().draw_calls, before.draw_calls + 1);
    // Each copy stands where its own object is: the row shows across the view, not in one place.
    picture p = shot();
    const int row = height / 2 + height / 50;
    int posts = 0;
    bool last = false;
    for (int x = 0; x < width; ++x) {
        rgb a = p.at(x, row), b = empty.at(x, row);
        bool now = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
        posts += now && !last;
        last = now;
    }
    EXPECT_GE(posts, 10);
}

TEST_F(WindowRender, MetreMappedTexturesRepeatOverALongObject) {
    auto& rt = start_level({});
    auto& lib = engine::texture_library::shared();
    lib.set("test_stripes", engine::make_checker_texture(8, 2, {1, 1, 1, 1}, {0, 0, 0, 1}));
    auto& m = rt.materials().get("TestStripes");
    m.set_color("_Color", {1, 1, 1, 1});
    m.set_texture("_MainTex", "test_stripes");
    m.set_color("_EmissionColor", {1, 1, 1, 1});
    m.set_texture("_EmissionMap", "test_stripes");
    // A wall across the view, 20 m wide: stretched, one checker over it; by metres, ten.
    auto& wall = rt.active_scene()->create_object("Wall");
    wall.set_position({0, 2.5, 2});
    wall.set_local_scale({20, 3, 0.2f});
    wall.add_component<engine::mesh_renderer>().surface = &m;
    auto changes_along_row = [&] {
        picture p = shot();
        int changes = 0;
        // The white cells glow at full white; the others are lit by the sun.
        bool last = p.at(0, height / 3).r > 240;
        for (int x = 1; x < width; ++x) {
            bool now = p.at(x, height / 3).r > 240;
            changes += now != last;
            last = now;
        }
        return changes;
    };
    frames(1);
    int stretched = changes_along_row();
    m.set_float("_UVMeters", 2);
    frames(1);
    int by_metres = changes_along_row();
    EXPECT_LE(stretched, 4) << "stretched";
    EXPECT_GE(by_metres, 10) << "by metres";
}

TEST_F(WindowRender, ShadowsDarkenTheGroundBehindTheCrate) {
    auto& rt = start_level({});
    // From the left: the crate's shadow falls on the ground to its right, in view.
    rt.active_scene()->find("Sun")->set_euler_angles({40, 90, 0});
    auto mean_under_crate = [&](int level) {
        rt.app().set_quality_level(level);
        frames(1);
        picture p = shot();
        // The ground to the right of the crate's foot, where its shadow falls.
        return p.mean_luminance(width / 2 + 30, height / 2 + 35, width / 2 + 90, height / 2 + 52);
    };
    float without = mean_under_crate(1);
    float with = mean_under_crate(3);
    EXPECT_LT(with, without * 0.9f) << "without shadows " << without << ", with " << with;
}

TEST_F(WindowRender, CornerCameraDrawsItsViewportOrthographicFromAbove) {
    auto& cam = add_map_camera(start_level({}));
    cam.orthographic_size = 6;
    cam.background = {1, 0, 0, 1};
    frames(2);
    picture p = shot();
    // The top-right corner looks down on the ground (and the crate in its centre), not the sky.
    rgb corner = p.at(width - 12, 12);
    EXPECT_GT(corner.g, corner.b + 20) << "map corner: " << str(corner);
    rgb centre = p.at(static_cast<int>(width * 0.85f), static_cast<int>(height * 0.15f));
    EXPECT_GT(centre.r, centre.b + 20) << "the crate from above: " << str(centre);
    EXPECT_TRUE(near(p.at(width / 2, 8), sky)) << "the main view keeps its sky";
    EXPECT_EQ(stats().cameras, 2);
}

TEST(RendererHandOver, OnlyASoftwareRasterizerGetsTheSceneInPieces) {
    struct named {
        const char* renderer;
        bool in_pieces;
    };
    for (const named& n : {named{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, named{"SwiftShader Device (Subzero)", true},
                           named{"Mali-G52", false}, named{"Adreno (TM) 610", false}, named{"PowerVR Rogue GE8320", false},
                           named{"", false}})
        EXPECT_EQ(engine::gles::hand_over_size(n.renderer) > 0, n.in_pieces) << n.renderer;
}

TEST_F(WindowRender, EachCameraAndThePictureAreHandedOverInTurnOnASoftwareRasterizer) {
    if (engine::gles::hand_over_size(backend_->renderer->name()) == 0) GTEST_SKIP() << "a GPU draws the frame whole";
    add_map_camera(start_level({}));
    frames(2);
    EXPECT_EQ(stats().cameras, 2);
    EXPECT_EQ(stats().hand_overs, 3);  // each camera, then the picture scaled into the window
}

TEST_F(WindowRender, MenuSceneShowsItsButtonsOverTheShowroom) {
    auto& rt = start({{"MainMenu", app::default_assets_dir() + "/scenes/main_menu.json"}});
    // Past the start-up loading screen, without drawing every frame of it.
    for (int i = 0; i < 200; ++i) rt.frame(1.0f / 60);
    frames(1);
    picture p = shot();
    auto* showroom = rt.active_scene()->find("Canvas/MainMenu/Showroom");
    ASSERT_NE(showroom, nullptr);
    ASSERT_TRUE(showroom->active_in_hierarchy());
    auto r = showroom->get_component<engine::rect_transform>()->screen_rect();
    engine::color tint = showroom->get_component<engine::ui_image>()->tint;
    EXPECT_TRUE(near(p.at_ui(r.x + 8, r.y + r.height / 2), tint)) << str(p.at_ui(r.x + 8, r.y + r.height / 2));
    auto* cam = rt.active_scene()->find("Main Camera")->get_component<engine::camera>();
    EXPECT_TRUE(near(p.at(4, 4), cam->background)) << "sky: " << str(p.at(4, 4));
    // The label is drawn: white text inside the button.
    int white = 0;
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        rgb c = p.at_ui(static_cast<float>(x), r.y + r.height / 2);
        if (c.r > 230 && c.g > 230 && c.b > 230) ++white;
    }
    EXPECT_GT(white, 10);
}

TEST_F(WindowRender, ScreenshotRequestWritesWhatTheWindowShows) {
    auto& rt = start_level({});
    std::string path = (dir_ / "shot.png").string();
    rt.app().request_screenshot(path);
    frames(1);
    picture live = shot();
    picture file = load_png(path);
    ASSERT_EQ(file.width, width);
    ASSERT_EQ(file.height, height);
    EXPECT_EQ(file.rgba, live.rgba);
    EXPECT_TRUE(rt.app().take_screenshot_requests().empty());
}

}  // namespace
}  // namespace window_test

namespace window_test {
namespace {

class WindowLooks : public WindowFixture {};

TEST_F(WindowLooks, GameTexturesByNameEmissionAndImageFills) {
    auto& lib = engine::texture_library::shared();
    lib.set("test_checker", engine::make_checker_texture(64, 8, {1, 1, 1, 1}, {0, 0, 0, 1}));
    auto& rt = start_level({0.08f, false, false});
    auto& ground = rt.materials().get("TestGround");
    ground.set_texture("_MainTex", "test_checker");
    ground.set_float("_MainTex_Scale", 40);
    rt.materials().get("TestCrate").set_color("_EmissionColor", {1, 1, 1, 1});
    // A bar filled halfway from the left.
    auto* canvas = rt.active_scene()->find("Canvas");
    auto& bar = rt.active_scene()->create_object("Bar", canvas);
    auto& rect = bar.add_component<engine::rect_transform>();
    rect.anchor_min = rect.anchor_max = {0, 1};
    rect.size_delta = {200, 20};
    rect.anchored_position = {120, -30};
    auto& img = bar.add_component<engine::ui_image>();
    img.tint = {0, 0, 1, 1};
    img.set_fill_amount(0.5f);
    frames(1);
    picture p = shot();

    // The checker shows as light and dark cells on the ground.
    int light = 0, dark = 0;
    for (int x = 0; x < width; x += 3) {
        float l = p.at(x, height - 8).luminance();
        light += l > 8;
        dark += l <= 8;
    }
    EXPECT_GT(light, 10);
    EXPECT_GT(dark, 10);
    // The emissive crate glows in the night.
    rgb crate_px = p.at(width / 2, height / 2 + 20);
    EXPECT_GT(crate_px.r, 200) << str(crate_px);
    auto r = rect.screen_rect();
    EXPECT_TRUE(near(p.at_ui(r.x + r.width * 0.25f, r.y + r.height / 2), img.tint)) << "the filled half";
    EXPECT_FALSE(near(p.at_ui(r.x + r.width * 0.75f, r.y + r.height / 2), img.tint, 60)) << "the empty half";

    // A replaced texture is uploaded again.
    lib.set("test_checker", engine::make_solid_texture({0, 0, 0, 1}));
    frames(1);
    picture again = shot();
    int lit = 0;
    for (int x = 0; x < width; x += 3) lit += again.at(x, height - 8).luminance() > 8;
    EXPECT_EQ(lit, 0);
    lib.erase("test_checker");
}

TEST_F(WindowLooks, FrameTimeOverlayShowsWhenTheDeveloperAsksForIt) {
    start_level({});
    frames(2);
    float before = shot().mean_luminance(12, 12, 200, 30);
    host_->show_frame_overlay(true);
    frames(2);
    float with = shot().mean_luminance(12, 12, 200, 30);
    EXPECT_LT(with, before * 0.7f) << "a dark box over the sky at the top left";
}

// A shot is written whole or not at all: a link planted at its name is replaced, not written
// through, and a shot with no room for it is logged as not written, leaving nothing behind.
TEST_F(WindowRender, AScreenshotIsWrittenWholeOrNotAtAll) {
    auto& rt = start_level({});
    const std::filesystem::path at = dir_ / "shot.png", elsewhere = dir_ / "elsewhere.png";
    std::filesystem::create_symlink(elsewhere, at);
    rt.app().request_screenshot(at.string());
    frames(1);
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(at)));
    EXPECT_EQ(load_png(at.string()).width, width);

    const std::filesystem::path full = dir_ / "full.png";
    engine::set_free_space_query([](const std::string&) -> std::optional<std::uint64_t> { return 1000; });
    engine::debug_log::clear();
    rt.app().request_screenshot(full.string());
    frames(1);
    engine::set_free_space_query(nullptr);
    EXPECT_FALSE(std::filesystem::exists(full));
    EXPECT_FALSE(std::filesystem::exists(full.string() + ".part"));
    EXPECT_TRUE(engine::debug_log::contains("cannot write the screenshot: " + full.string()));
    EXPECT_FALSE(engine::debug_log::contains("screenshot " + full.string() + " ("));
}

}  // namespace
}  // namespace window_test

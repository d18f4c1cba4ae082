// The shipped menu and level UI on phone screens: at each shape and density every control that
// can be touched lies on the screen, clear of the others and of the ad banner, and is at least 7 mm
// across; no text lies over a control it is not part of. Headless: the layout is the rectangles the window
// draws and routes touches by.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/game_setup.h"
#include "engine/backends/sdl_gles/sdl_window.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/ads/banner_reklam_base.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_sdk.h"
#include "platform/vehicle/on_screen_controls.h"

namespace {

namespace fs = std::filesystem;
using rect = engine::rect_transform::rect;

struct screen {
    const char* name;
    int width, height;
    float dpi;
};

// Landscape phones of each shape at a typical density, a 4:3 tablet, and a desktop window (no
// density reported: one pixel a unit).
constexpr screen screens[] = {
    {"20:9 at 400 dpi", 2400, 1080, 400},    {"20:9 at 270 dpi", 1600, 720, 270},
    {"19.5:9 at 400 dpi", 2340, 1080, 400},  {"16:9 at 400 dpi", 1920, 1080, 400},
    {"4:3 at 264 dpi", 2048, 1536, 264},     {"16:9 desktop window", 1280, 720, 0},
};

struct control {
    std::string path;
    rect r;
};

std::string path_of(const engine::game_object& o) {
    std::string p = o.name;
    for (const engine::game_object* q = o.parent(); q; q = q->parent()) p = q->name + "/" + p;
    return p;
}

std::string str(const rect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
}

bool overlap(const rect& a, const rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool is_control(const engine::game_object& o) {
    return o.get_component<engine::ui_button>() || o.get_component<engine::ui_toggle>() || o.get_component<engine::ui_slider>() ||
           o.get_component<engine::ui_input_field>();
}

rect joined(const rect& a, const rect& b) {
    const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

// Where a touch reaches a control: its own rectangle and every graphic it holds (the router takes a
// touch on any of them), short of the controls nested in it.
void grow_by_graphics(const engine::game_object& o, rect& r) {
    for (const auto& c : o.children()) {
        if (!c->active_self() || is_control(*c)) continue;
        if (c->get_component<engine::ui_image>() || c->get_component<engine::ui_text>())
            if (auto* rt = c->get_component<engine::rect_transform>()) r = joined(r, rt->screen_rect());
        grow_by_graphics(*c, r);
    }
}

// A slider that can't be moved is a readout (a stat bar), not a control.
bool is_touched(const engine::game_object& o) {
    auto* s = o.get_component<engine::ui_slider>();
    return is_control(o) && (!s || s->interactable);
}

void collect(engine::game_object& o, std::vector<control>& out) {
    if (!o.active_self()) return;
    if (is_touched(o))
        if (auto* rt = o.get_component<engine::rect_transform>()) {
            rect r = rt->screen_rect();
            grow_by_graphics(o, r);
            out.push_back({path_of(o), r});
        }
    for (const auto& c : o.children()) collect(*c, out);
}

// Texts shown with their words, outside any control (a control's own label lies on it).
void collect_texts(engine::game_object& o, std::vector<control>& out) {
    if (!o.active_self() || is_control(o)) return;
    if (auto* t = o.get_component<engine::ui_text>(); t && !t->text.empty())
        if (auto* rt = o.get_component<engine::rect_transform>()) out.push_back({path_of(o), rt->screen_rect()});
    for (const auto& c : o.children()) collect_texts(*c, out);
}

class PhoneLayout : public ::testing::TestWithParam<screen> {
protected:
    void SetUp() override {
        engine::debug_log::set_sink([](const engine::log_line&) {});
        std::string tmpl = (fs::temp_directory_path() / "drivesim-layout-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
    }
    void TearDown() override {
        rt_.reset();
        fs::remove_all(dir_);
        engine::debug_log::set_sink(nullptr);
    }
    engine::scene& start(int index, float seconds) {
        if (!rt_) rt_ = app::make_game_runtime(dir_.string(), DRIVESIM_ASSETS_DIR);
        const screen& s = GetParam();
        rt_->app().set_resolution(s.width, s.height, true);
        rt_->app().set_ui_scale(engine::gles::sdl_window::ui_scale_for(s.dpi, s.width, s.height));
        EXPECT_TRUE(rt_->start(index));
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) rt_->frame(1.0f / 60);
        // A phone's screen keeps its size whatever resolution a scene asks for (the window reports
        // its real size back the same way).
        rt_->app().set_resolution(s.width, s.height, true);
        rt_->app().set_ui_scale(engine::gles::sdl_window::ui_scale_for(s.dpi, s.width, s.height));
        rt_->frame(1.0f / 60);
        return *rt_->active_scene();
    }
    // Each panel alone over what always shows; the controls checked against the screen, the
    // banner, each other (unless one holds the other) and the size a thumb needs.
    void check(const std::string& what, const std::vector<control>& controls, bool banner, bool thumb_sized) {
        const screen& s = GetParam();
        const float smallest = s.dpi * 7 / 25.4f;
        const rect strip = platform::ad_overlay::banner_strip(s.width, s.height);
        const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const control& c = controls[i];
            const rect& r = c.r;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h)
                << what << ": " << c.path << " leaves the screen " << str(r);
            if (banner) {
                EXPECT_FALSE(overlap(r, strip)) << what << ": " << c.path << " is under the ad banner " << str(r);
            }
            if (thumb_sized) {
                EXPECT_GE(std::min(r.width, r.height), smallest - 0.5f) << what << ": " << c.path << " is smaller than 7 mm " << str(r);
            }
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const control& d = controls[j];
                if (d.path.rfind(c.path + "/", 0) == 0 || c.path.rfind(d.path + "/", 0) == 0) continue;
                EXPECT_FALSE(overlap(r, d.r)) << what << ": " << c.path << " " << str(r) << " overlaps " << d.path << " " << str(d.r);
            }
        }
    }

    // No text lies over a control it does not belong to, nor, in a level, under the ad banner.
    void check_texts(const std::string& what, const std::vector<control>& texts, const std::vector<control>& controls,
                     bool banner = false) {
        const screen& s = GetParam();
        const rect strip = platform::ad_overlay::banner_strip(s.width, s.height);
        for (const control& t : texts) {
            if (banner) {
                EXPECT_FALSE(overlap(t.r, strip)) << what << ": the text " << t.path << " " << str(t.r) << " is under the ad banner";
            }
        }
        for (const control& t : texts)
            for (const control& c : controls) {
                if (t.path.rfind(c.path + "/", 0) == 0) continue;
                EXPECT_FALSE(overlap(t.r, c.r)) << what << ": the text " << t.path << " " << str(t.r) << " lies over "
                                                << c.path << " " << str(c.r);
            }
    }

    // The scene's top-level canvases: the objects holding a canvas component.
    static std::vector<engine::game_object*> canvases(engine::scene& s) {
        std::vector<engine::game_object*> out;
        for (const auto& o : s.roots())
            if (o->get_component<engine::canvas>()) out.push_back(o.get());
        return out;
    }

    void check_menu();

    fs::path dir_;
    std::unique_ptr<engine::runtime> rt_;
};

// Each panel of the menu alone, the night list, the shops' screens in each state and the dialogs.
void PhoneLayout::check_menu() {
    engine::scene& s = start(0, 3);
    engine::game_object* canvas = s.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    std::vector<engine::game_object*> panels;
    for (const auto& c : canvas->children())
        if (c->name != "Altpanel") panels.push_back(c.get());
    for (engine::game_object* panel : panels) {
        for (engine::game_object* other : panels) other->set_active(other == panel);
        std::vector<control> controls, texts;
        collect(*canvas, controls);
        collect_texts(*canvas, texts);
        check("menu " + panel->name, controls, false, true);
        check_texts("menu " + panel->name, texts, controls);
        // The night list, which a tab opens in the day list's place.
        for (const auto& inner : panel->children()) {
            if (inner->active_self() || inner->name != "NightList") continue;
            engine::game_object* day = inner->name == "NightList" ? panel->find("LevelList") : nullptr;
            if (day) day->set_active(false);
            inner->set_active(true);
            controls.clear();
            texts.clear();
            collect(*canvas, controls);
            collect_texts(*canvas, texts);
            check("menu " + panel->name + "/" + inner->name, controls, false, true);
            check_texts("menu " + panel->name + "/" + inner->name, texts, controls);
            inner->set_active(false);
            if (day) day->set_active(true);
        }
    }
    // The shops' own screens, which the customise panel opens inside their panels, in each state
    // they show: the paint shop's two sections, and the tuning shop before a category is picked and
    // with its part controls offering BUY or FIT.
    struct shop_state {
        const char* what;
        const char* panel;
        std::vector<std::pair<const char*, bool>> shown;
    };
    const shop_state shops[] = {
        {"paint shop, body", "PaintShop", {{"Screen", true}, {"Screen/Body", true}, {"Screen/Details", false}}},
        {"paint shop, details", "PaintShop", {{"Screen", true}, {"Screen/Body", false}, {"Screen/Details", true}}},
        {"tuning shop", "TuningShop", {{"Screen", true}, {"Screen/PartButtons", false}}},
        {"tuning shop, buying", "TuningShop",
         {{"Screen", true}, {"Screen/PartButtons", true}, {"Screen/PartButtons/Buy", true}, {"Screen/PartButtons/Fit", false}}},
        {"tuning shop, fitting", "TuningShop",
         {{"Screen", true}, {"Screen/PartButtons", true}, {"Screen/PartButtons/Buy", false}, {"Screen/PartButtons/Fit", true}}},
    };
    for (const shop_state& st : shops) {
        SCOPED_TRACE(st.what);
        engine::game_object* shop = canvas->find(st.panel);
        ASSERT_NE(shop, nullptr) << st.panel;
        for (engine::game_object* other : panels) other->set_active(other == shop);
        for (const auto& [path, on] : st.shown) {
            engine::game_object* o = shop->find(path);
            ASSERT_NE(o, nullptr) << st.panel << "/" << path;
            o->set_active(on);
        }
        std::vector<control> controls, texts;
        collect(*canvas, controls);
        collect_texts(*canvas, texts);
        EXPECT_GE(controls.size(), 4u) << "the " << st.what << " shows its controls";
        check(std::string("menu ") + st.what, controls, false, true);
        check_texts(std::string("menu ") + st.what, texts, controls);
    }
    // A dialog over its panel takes every touch: only its own controls count.
    for (const char* dialog : {"Canvas/Settings/EraseConfirm", "Canvas/TuningShop/NotMoney"}) {
        engine::game_object* d = s.find(dialog);
        ASSERT_NE(d, nullptr) << dialog;
        d->parent()->set_active(true);
        d->set_active(true);
        std::vector<control> controls, texts;
        collect(*d, controls);
        collect_texts(*d, texts);
        check(std::string("menu ") + dialog, controls, false, true);
        check_texts(std::string("menu ") + dialog, texts, controls);
    }
}

TEST_P(PhoneLayout, EveryMenuPanelFitsTheScreenWithRoomForAThumb) { check_menu(); }

// The 4:3 windows the options screen offers, with no density known: the menu shrinks to fit them.
constexpr screen desktop_screens[] = {{"4:3 desktop window", 640, 480, 0}, {"4:3 desktop window", 800, 600, 0}};
using DesktopMenuLayout = PhoneLayout;
TEST_P(DesktopMenuLayout, EveryMenuPanelFitsTheSmallWindowsTheOptionsOffer) { check_menu(); }

TEST_P(PhoneLayout, TheLevelsControlsFitBesideTheDrivingControlsOfEachMode) {
    engine::scene& s = start(1, 4);
    engine::game_object* canvas = s.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    const screen& sc = GetParam();
    using platform::on_screen_controls;
    using mode = platform::driving_controls;
    for (mode m : {mode::touch_buttons, mode::tilt, mode::steering_wheel}) {
        const auto layout = on_screen_controls::layout_for(m, sc.width, sc.height);
        std::vector<control> controls;
        // While driving: the control panel, and the park and fuel buttons when they come up.
        for (const char* p : {"Canvas/ControlPanel", "Canvas/ParkButton", "Canvas/FuelButton"}) {
            engine::game_object* o = s.find(p);
            ASSERT_NE(o, nullptr) << p;
            o->set_active(true);
            collect(*o, controls);
        }
        using c = on_screen_controls::control;
        for (c k : {c::gas, c::brake, c::left, c::right, c::wheel})
            if (layout.has(k)) controls.push_back({"driving control " + std::to_string(static_cast<int>(k)), layout.of(k)});
        check("level, mode " + std::to_string(static_cast<int>(m)), controls, true, true);
        // The readouts beside them: the dashboard, the objective, a notice, the out-of-fuel message and
        // the bus's passengers with their alerts at a stop.
        std::vector<control> texts;
        for (const char* p : {"Canvas/ControlPanel", "Canvas/Objective", "Canvas/Notice", "Canvas/PassengerUI",
                              "Canvas/PassengerUI/StopAlert", "Canvas/PassengerUI/BoardAlert"}) {
            engine::game_object* o = s.find(p);
            ASSERT_NE(o, nullptr) << p;
            o->set_active(true);
            if (auto* t = o->get_component_in_children<engine::ui_text>(); t && t->text.empty()) t->text = "Drive to the bus stop";
            collect_texts(*o, texts);
        }
        check_texts("level, mode " + std::to_string(static_cast<int>(m)), texts, controls, true);
    }
    // The out-of-fuel panel covers the screen as the pause panel does, with its own ways out.
    for (const char* panel : {"Canvas/StopPanel", "Canvas/FinishPanel", "Canvas/GameOverPanel", "Canvas/FuelPanel", "Canvas/OutOfFuel"}) {
        engine::game_object* o = s.find(panel);
        ASSERT_NE(o, nullptr) << panel;
        o->set_active(true);
        std::vector<control> controls;
        collect(*o, controls);
        check(std::string("level ") + panel, controls, true, true);
        std::vector<control> texts;
        collect_texts(*o, texts);
        check_texts(std::string("level ") + panel, texts, controls, true);
        o->set_active(false);
    }
}

// The screens entered by name: the per-type level lists, the parking levels, the garage, the race
// tracks, the two options screens and the rim shop. Each is checked as it opens and with each of its
// panels shown alone; every control a thumb must find. On the screens marked, no text lies over a
// control it is not part of either.
TEST_P(PhoneLayout, EveryOtherScreenFitsTheScreenWithRoomForAThumb) {
    struct named_screen {
        const char* name;
        bool texts;
    };
    for (const auto [name, texts] : {named_screen{"CarMissions", true}, {"BusMissions", true}, {"TruckMissions", true},
                                     {"CarParkingDay", true}, {"BusParkingNight", true}, {"TruckParkingDay", true},
                                     {"Garage Bus", true}, {"Track1", true}, {"Track2", true}, {"Track3", true},
                                     {"OptionsMenu", true}, {"SettingsMenu", true}, {"RimShop", true}}) {
        SCOPED_TRACE(name);
        rt_.reset();
        rt_ = app::make_game_runtime(dir_.string(), DRIVESIM_ASSETS_DIR);
        const std::optional<int> index = rt_->scenes().index_of(name);
        ASSERT_TRUE(index.has_value()) << name;
        engine::scene& s = start(*index, 3);
        for (engine::game_object* canvas : canvases(s)) {
            const std::string what = std::string(name) + " " + canvas->name;
            std::vector<engine::game_object*> shown, hidden;
            for (const auto& c : canvas->children()) (c->active_self() ? shown : hidden).push_back(c.get());
            std::vector<control> controls;
            collect(*canvas, controls);
            check(what, controls, false, true);
            if (texts) {
                std::vector<control> shown_texts;
                collect_texts(*canvas, shown_texts);
                check_texts(what, shown_texts, controls);
            }
            for (engine::game_object* panel : hidden) {
                for (const auto& c : canvas->children()) c->set_active(c.get() == panel);
                controls.clear();
                collect(*canvas, controls);
                check(what + "/" + panel->name, controls, false, true);
                if (texts) {
                    std::vector<control> shown_texts;
                    collect_texts(*canvas, shown_texts);
                    check_texts(what + "/" + panel->name, shown_texts, controls);
                }
            }
            for (const auto& c : canvas->children()) c->set_active(std::find(shown.begin(), shown.end(), c.get()) != shown.end());
        }
        // A dialog over its panel takes every touch: only its own controls count.
        for (const char* dialog : {"Canvas/TrackPanel/NotMoney", "Canvas/CarSelect/Shop", "Canvas/RimPanel/NoCoins"}) {
            engine::game_object* d = s.find(dialog);
            if (!d) continue;
            d->parent()->set_active(true);
            d->set_active(true);
            std::vector<control> controls;
            collect(*d, controls);
            check(std::string(name) + " " + dialog, controls, false, true);
        }
    }
}

// The level's HUD as a whole: every readout, gauge, panel and control that shows while driving,
// the minimap's corner and the driving controls of each mode, each clear of the others, on the
// screen and below the ad banner. The phone shapes, and the 800x600 window the options offer.
constexpr screen hud_screens[] = {
    {"20:9 at 400 dpi", 2400, 1080, 400},   {"20:9 at 270 dpi", 1600, 720, 270},  {"19.5:9 at 400 dpi", 2340, 1080, 400},
    {"16:9 at 400 dpi", 1920, 1080, 400},   {"4:3 at 264 dpi", 2048, 1536, 264},  {"16:9 desktop window", 1280, 720, 0},
    {"4:3 desktop window", 800, 600, 0},
};

class LevelHudLayout : public PhoneLayout {
protected:
    // A full-screen holder with nothing of its own to show only lays out what it holds.
    static bool is_layer(const engine::game_object& o, float w, float h) {
        auto* rt = o.get_component<engine::rect_transform>();
        if (!rt) return true;
        const rect r = rt->screen_rect();
        auto* image = o.get_component<engine::ui_image>();
        return r.x <= 0 && r.y <= 0 && r.width >= w && r.height >= h && !is_control(o) && (!image || image->tint.a <= 0);
    }
    // What an object shows: its own rectangle where it draws or is touched, and that of every graphic
    // and text (with words) it holds.
    static void shown_area(const engine::game_object& o, std::optional<rect>& r) {
        if (!o.active_self()) return;
        auto* image = o.get_component<engine::ui_image>();
        auto* text = o.get_component<engine::ui_text>();
        const bool draws = (image && image->tint.a > 0) || (text && !text->text.empty()) || is_control(o);
        if (auto* rt = o.get_component<engine::rect_transform>(); rt && draws) r = r ? joined(*r, rt->screen_rect()) : rt->screen_rect();
        for (const auto& c : o.children()) shown_area(*c, r);
    }
    // The pieces under a layer: each child that is not itself a layer, with all it shows.
    static void pieces(engine::game_object& o, float w, float h, std::vector<control>& out, const std::vector<std::string>& skip) {
        if (!o.active_self()) return;
        for (const auto& c : o.children()) {
            if (!c->active_self() || std::find(skip.begin(), skip.end(), c->name) != skip.end()) continue;
            if (is_layer(*c, w, h)) {
                pieces(*c, w, h, out, skip);
                continue;
            }
            std::optional<rect> r;
            shown_area(*c, r);
            if (r) out.push_back({path_of(*c), *r});
        }
    }
    static bool inside(const rect& a, const rect& b) {
        return a.x >= b.x && a.y >= b.y && a.x + a.width <= b.x + b.width && a.y + a.height <= b.y + b.height;
    }
    // The minimap: its camera's corner of the screen and the frame drawn round it.
    static std::optional<control> minimap(engine::scene& s, float w, float h) {
        engine::game_object* o = s.find("MiniMapCamera");
        if (!o || !o->active_self()) return std::nullopt;
        auto* cam = o->get_component<engine::camera>();
        if (!cam) return std::nullopt;
        std::optional<rect> r = rect{cam->viewport_x * w, cam->viewport_y * h, cam->viewport_w * w, cam->viewport_h * h};
        if (engine::game_object* frame = s.find("MapFrame")) shown_area(*frame, r);
        return control{"minimap", *r};
    }
    // Every piece on the screen, below the banner (where the scene shows one) and clear of every
    // other; a piece lying wholly on another UI piece is drawn on it (a gauge's label on its bar),
    // which the minimap and the driving controls, drawn apart from the UI, never are.
    void check_pieces(const std::string& what, const std::vector<control>& ui, const std::vector<control>& apart, bool banner) {
        const screen& s = GetParam();
        const rect strip = platform::ad_overlay::banner_strip(s.width, s.height);
        const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
        std::vector<control> all = ui;
        all.insert(all.end(), apart.begin(), apart.end());
        for (std::size_t i = 0; i < all.size(); ++i) {
            const rect& r = all[i].r;
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= w + 0.5f && r.y + r.height <= h + 0.5f)
                << what << ": " << all[i].path << " leaves the screen " << str(r);
            if (banner) {
                EXPECT_FALSE(overlap(r, strip)) << what << ": " << all[i].path << " is under the ad banner " << str(r);
            }
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const rect& q = all[j].r;
                const bool both_ui = i < ui.size() && j < ui.size();
                if (both_ui && (inside(r, q) || inside(q, r))) continue;
                EXPECT_FALSE(overlap(r, q)) << what << ": " << all[i].path << " " << str(r) << " overlaps " << all[j].path << " "
                                            << str(q);
            }
        }
    }
    void check_level(int index, bool mission = true) {
        engine::scene& s = start(index, 1);
        const screen& sc = GetParam();
        const float w = static_cast<float>(sc.width), h = static_cast<float>(sc.height);
        const std::string level = "level " + std::to_string(index);
        const bool banner = s.find("AdsManager") != nullptr;
        // What comes and goes while driving, all shown at once: a notice, the park and fuel buttons
        // and the bus's alerts at a stop (the out-of-fuel panel is a panel of its own, held with the
        // other panels).
        for (const char* p : {"Canvas/Notice", "Canvas/ParkButton", "Canvas/FuelButton",
                              "Canvas/PassengerUI/StopAlert", "Canvas/PassengerUI/BoardAlert"})
            if (engine::game_object* o = s.find(p)) o->set_active(true);
        for (const char* p : {"Canvas/Notice/Text", "Canvas/Objective/Text"})
            if (engine::game_object* o = s.find(p))
                if (auto* t = o->get_component<engine::ui_text>(); t && t->text.empty()) t->text = "Low fuel: drive to the fuel point";
        std::vector<control> ui;
        // The minimap's frame is counted with its map.
        for (engine::game_object* canvas : canvases(s))
            if (canvas->name != "MapFrame") pieces(*canvas, w, h, ui, {});
        std::vector<control> apart;
        if (auto m = minimap(s, w, h)) apart.push_back(*m);
        if (mission) {
            ASSERT_TRUE(banner) << level << " has no ads";
            ASSERT_FALSE(apart.empty()) << level << " has no minimap";
            ASSERT_GE(ui.size(), 12u) << level << " shows too little of its HUD";
        }
        using platform::on_screen_controls;
        using mode = platform::driving_controls;
        using c = on_screen_controls::control;
        for (mode m : {mode::touch_buttons, mode::tilt, mode::steering_wheel}) {
            std::vector<control> with = apart;
            const auto layout = on_screen_controls::layout_for(m, sc.width, sc.height);
            for (c k : {c::gas, c::brake, c::left, c::right, c::wheel})
                if (layout.has(k)) with.push_back({"driving control " + std::to_string(static_cast<int>(k)), layout.of(k)});
            check_pieces(level + ", mode " + std::to_string(static_cast<int>(m)), ui, with, banner);
        }
        // On foot, the walking panel takes the driving panel's place; its sticks stand where the
        // thumbs land.
        engine::game_object* on_foot = s.find("Canvas/OnFootPanel");
        if (!on_foot) return;
        on_foot->set_active(true);
        s.find("Canvas/ControlPanel")->set_active(false);
        ui.clear();
        for (engine::game_object* canvas : canvases(s))
            if (canvas->name != "MapFrame") pieces(*canvas, w, h, ui, {"AnalogLeft", "LookDirection"});
        check_pieces(level + " on foot", ui, apart, banner);
    }
};

// Day and night, each kind of vehicle: the bus (with the walk and the second pause menu), the
// truck and the car.
TEST_P(LevelHudLayout, EveryReadoutAndControlOfTheLevelHudStandsApart) {
    for (int index : {1, 2, 3, 11, 12, 13}) {
        SCOPED_TRACE(index);
        rt_.reset();
        check_level(index);
    }
}

// The parking levels keep the mission HUD with panels of their own; the race tracks have theirs.
TEST_P(LevelHudLayout, EveryReadoutAndControlOfTheParkingAndRaceHudsStandsApart) {
    for (const char* name : {"CarParkingDay", "BusParkingNight", "TruckParkingDay", "Track1", "Track2", "Track3"}) {
        SCOPED_TRACE(name);
        rt_.reset();
        rt_ = app::make_game_runtime(dir_.string(), DRIVESIM_ASSETS_DIR);
        const std::optional<int> index = rt_->scenes().index_of(name);
        ASSERT_TRUE(index.has_value()) << name;
        check_level(*index, false);
    }
}

// The banner as the network draws it, at its real size in the UI's units, over every scene of the
// build: wherever one shows, no control, readout, text, minimap or driving control lies under it;
// and every scene holding a banner component shows one.
TEST_P(LevelHudLayout, TheBannerCoversNoControlOrReadoutInAnyScene) {
    platform::ad_sdk::set_fill(true);
    platform::ad_sdk sdk;
    sdk.set_load_delay(0.001);
    const screen& sc = GetParam();
    const float w = static_cast<float>(sc.width), h = static_cast<float>(sc.height);
    rt_ = app::make_game_runtime(dir_.string(), DRIVESIM_ASSETS_DIR);
    const int scenes = static_cast<int>(rt_->scenes().entries().size());
    ASSERT_GT(scenes, 30);
    int with_banner = 0;
    for (int index = 0; index < scenes; ++index) {
        SCOPED_TRACE("scene " + std::to_string(index));
        rt_.reset();
        engine::scene& s = start(index, 1);
        ASSERT_TRUE(sdk.wait_idle(std::chrono::seconds(10)));
        rt_->frame(1.0f / 60);
        const bool holds = !s.find_components<game::BannerReklamBase>(true).empty();
        EXPECT_EQ(sdk.banner_shown(), holds) << s.name();
        if (!sdk.banner_shown()) continue;
        ++with_banner;
        const rect banner = platform::ad_overlay::banner_area(sc.width, sc.height, rt_->app().ui_scale());
        std::vector<control> shown;
        for (engine::game_object* canvas : canvases(s)) {
            pieces(*canvas, w, h, shown, {});
            collect(*canvas, shown);
            collect_texts(*canvas, shown);
        }
        if (auto m = minimap(s, w, h)) shown.push_back(*m);
        using platform::on_screen_controls;
        using mode = platform::driving_controls;
        using c = on_screen_controls::control;
        for (mode m : {mode::touch_buttons, mode::tilt, mode::steering_wheel}) {
            const auto layout = on_screen_controls::layout_for(m, sc.width, sc.height);
            for (c k : {c::gas, c::brake, c::left, c::right, c::wheel})
                if (layout.has(k)) shown.push_back({"driving control " + std::to_string(static_cast<int>(k)), layout.of(k)});
        }
        EXPECT_GE(shown.size(), 10u) << s.name() << " shows too little to check";
        for (const control& piece : shown)
            EXPECT_FALSE(overlap(piece.r, banner)) << s.name() << ": " << piece.path << " " << str(piece.r) << " is under the banner "
                                                   << str(banner);
    }
    // The mission levels, day and night, and the parking levels.
    EXPECT_GE(with_banner, 26);
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelHudLayout, ::testing::ValuesIn(hud_screens), [](const auto& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
           std::to_string(static_cast<int>(info.param.dpi)) + "dpi";
});

INSTANTIATE_TEST_SUITE_P(Screens, DesktopMenuLayout, ::testing::ValuesIn(desktop_screens), [](const auto& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

INSTANTIATE_TEST_SUITE_P(Screens, PhoneLayout, ::testing::ValuesIn(screens), [](const auto& info) {
    std::string n = std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
                    std::to_string(static_cast<int>(info.param.dpi)) + "dpi";
    return n;
});

}  // namespace

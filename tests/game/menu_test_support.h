/*
 * Gives the menu tests a fixture that owns one runtime at a time and drives it by fixed steps.
 * start() replaces that runtime with one whose store is filled from the given rows; frames() then
 * advances it, and look-ups by path feed the checks and the simulated clicks. Passing stored()
 * back into start() imitates quitting and reopening the game. A runtime must exist before any
 * helper that reads or advances it is called, and object pointers obtained from one runtime end
 * with it.
 */
#pragma once
// A runtime playing the real menu scene (assets/scenes/main_menu.json) on an in-memory store,
// with the controls used as a player would, and variants of the scene data for settings the
// shipped scene does not use.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "game/menu/main_menu.h"
#include "game/state/keys.h"
#include "platform/vehicle/control_mode_switch.h"

namespace menutest {

using rows = std::map<std::string, engine::stored_value>;

inline std::string menu_scene_file() { return std::string(DRIVESIM_ASSETS_DIR) + "/scenes/main_menu.json"; }

// A row of the store under a key of keys.h.
template <class K, class V>
std::pair<const std::string, engine::stored_value> row(const K& key, V value) {
    using T = typename K::value_type;
    // The variant alternative comes from the key's value_type, not from the argument, so an int
    // literal given for a float key is still stored as a float.
    return {std::string(key.text), engine::stored_value(std::in_place_type<T>, value)};
}

// The paint shop's first start: every showroom vehicle white, and the flag that it happened.
inline void add_first_paint_keys(rows& r, int vehicles = 4) {
    // Three float rows per vehicle, so the default of 4 gives 12 rows at 1.0 plus the int32 flag
    // below. Rows already present under these keys are overwritten.
    for (int n = 0; n < vehicles; ++n)
        for (auto key : {game::keys::RedMat(n), game::keys::GreenMat(n), game::keys::BlueMat(n)})
            r.insert_or_assign(key.text, engine::stored_value(std::in_place_type<float>, 1.0f));
    r.insert_or_assign(std::string(game::keys::ColorChange.text), engine::stored_value(std::in_place_type<std::int32_t>, 1));
}

class menu_fixture : public ::testing::Test {
protected:
    static constexpr float dt = 1.0f / 60;

    void SetUp() override {
        // Engine, platform and game types, once per process.
        app::register_all_types();
        // The log and the control mode switch keep state for the whole process, so both are
        // cleared before each test.
        engine::debug_log::clear();
        platform::control_mode_switch::reset_for_new_run();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id together keep tests running in parallel processes out of
        // each other's files.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("drivesim_menu_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The runtime goes before the directory holding its scene files. The error_code overload
        // keeps a failed removal from throwing out of the teardown.
        rt_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Starts scene 0 on a store that already holds rows, as a restart of the game on that data.
    // Only the creation step has run when this returns; no frame yet.
    engine::runtime& start(const rows& stored = {}, const std::string& scene_file = menu_scene_file()) {
        // Ends the old runtime before the new one is built; plain assignment would build the new
        // one first and have both alive at once.
        rt_.reset();
        auto backend = std::make_unique<engine::memory_store_backend>();
        for (auto& [k, v] : stored) backend->rows.insert_or_assign(k, v);
        // Taken before the move, since the unique_ptr is empty afterwards. The store owns the
        // backend, so this pointer is good only while rt_ lives.
        backend_ = backend.get();
        rt_ = std::make_unique<engine::runtime>(std::make_unique<engine::store>(std::move(backend)), nullptr);
        rt_->scenes().set_build_list({{"MainMenu", scene_file}});
        // ASSERT cannot be used in a function that returns a value, so a failed load is recorded
        // and the caller carries on.
        EXPECT_TRUE(rt_->start(0)) << "the menu scene did not load";
        return *rt_;
    }

    // The shipped scene with its MainMenu component's data changed by edit, as a scene file.
    std::string menu_variant(const std::function<void(nlohmann::json& main_menu)>& edit,
                             const std::function<void(nlohmann::json& scene)>& edit_scene = {}) {
        // Works on a parsed copy, leaving the shipped file untouched. edit runs on the matching
        // component first, then edit_scene, if given, sees the whole document with that change in
        // it.
        std::ifstream in(menu_scene_file());
        nlohmann::json doc = nlohmann::json::parse(in);
        for (auto& o : doc["objects"])
            if (o["name"] == "Main Camera")
                for (auto& c : o["components"])
                    if (c["type"] == "MainMenu") edit(c);
        if (edit_scene) edit_scene(doc);
        // The counter gives each variant its own file, variant1.json and so on, so one test can
        // hold several.
        auto path = dir_ / ("variant" + std::to_string(++variants_) + ".json");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path) << doc.dump(1);
        return path.string();
    }

    std::string write_scene(const std::string& name, const std::string& text) {
        auto path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt_->frame(dt);
    }
    // Rounds to the nearest whole frame, because a quotient just short of a whole number would
    // lose a frame if cut. 2.5 seconds gives 150 frames.
    void seconds(float s) { frames(static_cast<int>(std::lround(s / dt))); }

    engine::runtime& rt() { return *rt_; }
    engine::store& store() { return rt_->prefs(); }
    rows stored() const {
        const auto& v = rt_->prefs().values();
        return rows(v.begin(), v.end());
    }
    // Needs a runtime made by start(), the one place that sets backend_.
    int backend_commits() const { return backend_->commits; }

    // A missing object is recorded as a failure but still returned as null, so callers have to
    // check before using it.
    engine::game_object* at(const std::string& path) const {
        engine::game_object* o = rt_->active_scene() ? rt_->active_scene()->find(path) : nullptr;
        EXPECT_NE(o, nullptr) << "no object at " << path;
        return o;
    }
    template <class T>
    T* get(const std::string& path) const {
        // A missing object is reported twice, once by at() and once as a missing component.
        engine::game_object* o = at(path);
        T* c = o ? o->get_component<T>() : nullptr;
        EXPECT_NE(c, nullptr) << "no such component at " << path;
        return c;
    }
    game::MainMenu& menu() const { return *get<game::MainMenu>("Main Camera"); }
    // Takes the parents into account: a child that is switched on under a hidden panel is false
    // here but true for active_self().
    bool active(const std::string& path) const {
        engine::game_object* o = at(path);
        return o && o->active_in_hierarchy();
    }
    bool active_self(const std::string& path) const {
        engine::game_object* o = at(path);
        return o && o->active_self();
    }
    std::string text(const std::string& path) const {
        auto* t = get<engine::ui_text>(path);
        // The placeholder sets a missing text component apart from one whose text is empty.
        return t ? t->text : "<none>";
    }

    // Controls used as a player would: only when shown and usable.
    void click(const std::string& path) {
        auto* b = get<engine::ui_button>(path);
        // A failed ASSERT leaves only this helper, so the press is skipped but the calling test
        // goes on.
        ASSERT_TRUE(b && b->interactable && b->is_active_and_enabled()) << path << " cannot be clicked";
        b->click();
    }
    void toggle(const std::string& path, bool on) {
        auto* t = get<engine::ui_toggle>(path);
        ASSERT_TRUE(t && t->interactable && t->is_active_and_enabled()) << path << " cannot be toggled";
        t->set_is_on(on);
    }
    void slide(const std::string& path, float value) {
        auto* s = get<engine::ui_slider>(path);
        ASSERT_TRUE(s && s->interactable && s->is_active_and_enabled()) << path << " cannot be moved";
        s->set_value(value);
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::runtime> rt_;
    engine::memory_store_backend* backend_ = nullptr;
    int variants_ = 0;
};

// Compares all four channels, alpha included, each within tol. Returning an AssertionResult lets a
// failing check print both colours. A NaN channel never matches, since its comparison is false.
inline ::testing::AssertionResult same_color(engine::color a, engine::color b, float tol = 1e-6f) {
    if (std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
        std::fabs(a.a - b.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") is not ("
                                         << b.r << ", " << b.g << ", " << b.b << ", " << b.a << ")";
}

}  // namespace menutest

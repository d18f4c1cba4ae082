/*
 * Runs small scenes written as JSON inside a test, with no asset files and no stored settings from
 * the machine. A test calls start, which writes each scene to a temporary file, fills an in-memory
 * store with the given rows and loads the first scene. It then moves time on with frames or
 * seconds and inspects the result through find, get and prefs. References from these belong to the
 * current runtime and end with the next start or with the test.
 */
#pragma once
// A runtime on a scene written by the test (JSON objects given inline), on an in-memory store,
// for the small presentation, garage, camera and options components.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/type_registry.h"
#include "game/state/keys.h"

namespace misctest {

using json = nlohmann::json;
using rows = std::map<std::string, engine::stored_value>;

// The key's own type picks the alternative to store, not the type of the argument, so the value
// only has to convert to it.
template <class K, class V>
std::pair<const std::string, engine::stored_value> row(const K& key, V value) {
    using T = typename K::value_type;
    return {std::string(key.text), engine::stored_value(std::in_place_type<T>, value)};
}

// Callers wrap their lists in json::array because a braced list made only of string and value
// pairs would otherwise turn into an object.
inline json node(const std::string& name, json components = json::array(), json children = json::array()) {
    return json{{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

class scene_fixture : public ::testing::Test {
protected:
    static constexpr float dt = 1.0f / 60;

    void SetUp() override {
        app::register_all_types();
        // The log isn't tied to a runtime, so lines from an earlier test could otherwise satisfy a
        // contains check.
        engine::debug_log::clear();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id keep tests that run in parallel out of each other's
        // files.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("drivesim_misc_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The runtime goes before the files it was started on. The error_code form keeps a failed
        // clean-up from throwing.
        rt_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Starts a run on the given scenes (the first is loaded), with the store holding rows.
    engine::runtime& start(const std::vector<json>& scenes, const rows& stored = {}) {
        rt_.reset();
        auto backend = std::make_unique<engine::memory_store_backend>();
        // The rows must go in now, as the backend is moved into the store on the next line.
        for (auto& [k, v] : stored) backend->rows.insert_or_assign(k, v);
        rt_ = std::make_unique<engine::runtime>(std::make_unique<engine::store>(std::move(backend)), nullptr);
        std::vector<engine::build_entry> list;
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            const std::string file = (dir_ / ("scene" + std::to_string(i) + ".json")).string();
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before the runtime reads it.
            std::ofstream(file) << scenes[i].dump(1);
            list.push_back({"Scene" + std::to_string(i), file});
        }
        rt_->scenes().set_build_list(list);
        EXPECT_TRUE(rt_->start(0)) << "the test scene did not load";
        return *rt_;
    }
    engine::runtime& start(const json& scene, const rows& stored = {}) { return start(std::vector<json>{scene}, stored); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt_->frame(dt);
    }
    // Rounds to the nearest frame, so 1.9 s is 114 frames. Plain truncation could lose one to
    // float error.
    void seconds(float s) { frames(static_cast<int>(s / dt + 0.5f)); }

    engine::game_object& find(const std::string& path) {
        engine::game_object* o = rt_->active_scene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        // The expectation above records the failure but doesn't stop the test. The throw does,
        // since there is no object to return a reference to.
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& get(const std::string& path) {
        T* c = find(path).get_component<T>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }
    engine::store& prefs() { return rt_->prefs(); }

    std::filesystem::path dir_;
    std::unique_ptr<engine::runtime> rt_;
};

}  // namespace misctest

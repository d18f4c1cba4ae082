/*
 * Tests describe a scene as JSON with the free helpers and hand an array of root objects to
 * start(), which writes it to disk and loads it into a new runtime. They then step time with
 * frames(), seconds() or move_to(), and look up objects and components by path to check the
 * result. The runtime in rt_ is shared by these calls, so start() has to come before any stepping.
 */
#pragma once
// A headless run of one small level scene with Bullet physics and an in-memory store, for the
// world's components: scene files written into the test's own directory, frames of game time,
// and kinematic bodies moved by hand into and out of trigger zones.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/backends/bullet/bullet_physics_world.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace worldtest {

using json = nlohmann::json;

// Scene data pieces.
inline json object(const std::string& name, engine::vec3 at, json components = json::array(), json children = json::array()) {
    // In a nested brace list, pairs that each begin with a string become a JSON object, while the
    // three floats become an array, so position is written as [x, y, z].
    return {{"name", name}, {"position", {at.x, at.y, at.z}}, {"components", components}, {"children", children}};
}
// The size is in full edge lengths: {10, 1, 10} centred on y = 0 has its top at y = 0.5.
inline json box(engine::vec3 size, bool trigger = false) {
    return {{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}, {"is_trigger", trigger}};
}
inline json kinematic() { return {{"type", "Rigidbody"}, {"is_kinematic", true}}; }
inline json tagged(json o, const std::string& tag) {
    o["tag"] = tag;
    return o;
}

class world_fixture : public ::testing::Test {
protected:
    static constexpr float dt = 1.0f / 60;

    void SetUp() override {
        app::register_all_types();
        // The log outlives a single test, so it is emptied here for log_count() to see only this
        // test's lines.
        engine::debug_log::clear();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid());
        // Parameterised tests have '/' in their suite and test names, which would otherwise split
        // the leaf into nested directories.
        std::replace(leaf.begin(), leaf.end(), '/', '_');
        dir_ = std::filesystem::path(::testing::TempDir()) / ("drivesim_world_" + leaf);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The runtime goes first, so nothing of it is still alive when its scene directory is
        // deleted.
        rt_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Starts a scene holding the given root objects.
    engine::runtime& start(const json& objects) {
        json doc = {{"objects", objects}};
        auto path = dir_ / "level.json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the runtime loads it.
        std::ofstream(path) << doc.dump(1);
        rt_ = std::make_unique<engine::runtime>(std::make_unique<engine::store>(), engine::make_bullet_physics_world());
        rt_->scenes().set_build_list({{"Level", path.string()}});
        EXPECT_TRUE(rt_->start(0)) << log_text();
        return *rt_;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt_->frame(dt);
    }
    // Rounding keeps a quotient just under a whole number from losing a frame: 0.1 s is 6 frames,
    // 3.5 s is 210.
    void seconds(float s) { frames(static_cast<int>(std::lround(s / dt))); }

    engine::game_object* at(const std::string& path) const {
        engine::scene* s = rt_ ? rt_->active_scene() : nullptr;
        if (!s) {
            ADD_FAILURE() << "no scene is running to find " << path << " in";
            return nullptr;
        }
        // A missing object is recorded as a failure but still returned as null, because EXPECT
        // does not stop the test.
        engine::game_object* o = s->find(path);
        EXPECT_NE(o, nullptr) << "no object at " << path;
        return o;
    }
    template <class T>
    T* get(const std::string& path) const {
        engine::game_object* o = at(path);
        T* c = o ? o->get_component<T>() : nullptr;
        EXPECT_NE(c, nullptr) << "no such component at " << path;
        return c;
    }
    // Places a body and runs frames enough for a fixed step to see it there.
    void move_to(const std::string& path, engine::vec3 p) {
        at(path)->set_position(p);
        frames(3);
    }

    static std::string log_text() {
        std::string out;
        for (auto& l : engine::debug_log::lines()) out += std::string(engine::to_string(l.level)) + ": " + l.text + "\n";
        return out;
    }
    static int log_count(const std::string& text) {
        const auto& lines = engine::debug_log::lines();
        // The whole text must match; a line merely containing it is not counted.
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const engine::log_line& l) { return l.text == text; }));
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::runtime> rt_;
};

// The tolerance applies to each axis separately, not to the distance, and a NaN coordinate fails.
inline ::testing::AssertionResult near(engine::vec3 a, engine::vec3 b, float tol = 1e-4f) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << tol
                                         << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// The same turn, whichever sign the quaternion carries.
inline ::testing::AssertionResult same_rotation(engine::quat a, engine::quat b, float tol = 1e-4f) {
    // For unit quaternions this is the cosine of half the angle between them: 1 for equal turns,
    // about 0.707 for turns 90 degrees apart. The default tolerance accepts roughly 1.6 degrees.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    if (std::fabs(d - 1.0f) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") is not ("
                                         << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

}  // namespace worldtest

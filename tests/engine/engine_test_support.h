#pragma once
// Shared pieces of the engine core tests: a probe component that writes every hook it gets into
// one journal, a fixture that owns a runtime and writes scene files into its own directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/type_registry.h"

namespace enginetest {

// Every hook and operation a probe sees, as "label.hook", in call order.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}
inline void note(std::string line) { journal().push_back(std::move(line)); }
inline std::vector<std::string> take_journal() {
    std::vector<std::string> out = std::move(journal());
    journal().clear();
    return out;
}
// The lines of a journal that begin with prefix.
inline std::vector<std::string> lines_of(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}
inline int count_of(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// A component that journals its hooks; tests give it behaviour through the do_* hooks.
class probe : public engine::component {
public:
    std::string label = "probe";
    float number = 0;
    int count = 0;
    bool flag = false;
    engine::color tint{};
    engine::game_object* other = nullptr;
    probe* peer = nullptr;
    engine::material* paint = nullptr;
    engine::object_template prefab;
    std::vector<engine::game_object*> list;

    std::function<void(probe&)> do_created, do_first_frame, do_fixed, do_update, do_late, do_destroy, do_quit, do_ping;

    void on_created() override { hook("created", do_created); }
    void on_first_frame() override { hook("first_frame", do_first_frame); }
    void on_enable() override { note(label + ".enable"); }
    void on_disable() override { note(label + ".disable"); }
    void on_fixed_step() override { hook("fixed", do_fixed); }
    void on_update() override { hook("update", do_update); }
    void on_late_update() override { hook("late", do_late); }
    void on_destroy() override { hook("destroy", do_destroy); }
    void on_application_quit() override { hook("quit", do_quit); }
    void on_application_pause(bool paused) override { note(label + (paused ? ".pause" : ".resume")); }
    void on_trigger_enter(engine::collider& c) override { note(label + ".enter(" + c.object().name + ")"); }
    void on_trigger_stay(engine::collider& c) override { note(label + ".stay(" + c.object().name + ")"); }
    void on_trigger_leave(engine::collider& c) override { note(label + ".leave(" + c.object().name + ")"); }

    // Operations, reachable by name.
    void ping() { hook("Ping", do_ping); }
    void pong() { note(label + ".Pong"); }
    void say(std::string s) { note(label + ".Say(" + s + ")"); }
    void set_count(int n) {
        count = n;
        note(label + ".Count(" + std::to_string(n) + ")");
    }
    void set_number(float f) {
        number = f;
        note(label + ".Number(" + engine::describe(engine::op_arg{f}) + ")");
    }
    void set_flag(bool b) {
        flag = b;
        note(label + ".Flag(" + (b ? "true" : "false") + ")");
    }
    void pick(engine::game_object* o) { note(label + ".Pick(" + (o ? o->path() : std::string("null")) + ")"); }

private:
    void hook(const char* name, const std::function<void(probe&)>& extra) {
        note(label + "." + name);
        if (extra) extra(*this);
    }
};

// Everything logged so far, one line each, for failure messages.
inline std::string log_text() {
    std::string out;
    for (auto& l : engine::debug_log::lines()) out += std::string(engine::to_string(l.level)) + ": " + l.text + "\n";
    return out;
}

// A component with nothing on it, for references that need some other type.
class marker final : public engine::component {};

inline void register_test_types() {
    static const bool done = [] {
        auto& types = engine::type_registry::global();
        engine::register_engine_types(types);
        types.add<probe>("EngineProbe")
            .field("label", &probe::label)
            .field("number", &probe::number)
            .field("count", &probe::count)
            .field("flag", &probe::flag)
            .field("tint", &probe::tint)
            .field("other", &probe::other)
            .field("peer", &probe::peer)
            .field("paint", &probe::paint)
            .field("prefab", &probe::prefab)
            .field("list", &probe::list)
            .op("Ping", &probe::ping)
            .op("Pong", &probe::pong)
            .op("Say", &probe::say)
            .op("Count", &probe::set_count)
            .op("Number", &probe::set_number)
            .op("Flag", &probe::set_flag)
            .op("Pick", &probe::pick);
        types.add<marker>("EngineMarker");
        return true;
    }();
    (void)done;
}

// Owns a runtime (no physics unless asked) and a directory for scene files.
class engine_fixture : public ::testing::Test {
protected:
    void SetUp() override {
        register_test_types();
        take_journal();
        engine::debug_log::clear();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid());
        std::replace(leaf.begin(), leaf.end(), '/', '_');
        dir_ = std::filesystem::path(::testing::TempDir()) / ("drivesim_engine_" + leaf);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        rt_.reset();
        take_journal();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    engine::runtime& make_runtime(std::unique_ptr<engine::physics_world> physics = nullptr) {
        rt_ = std::make_unique<engine::runtime>(std::make_unique<engine::store>(), std::move(physics));
        return *rt_;
    }
    engine::runtime& rt() { return *rt_; }
    engine::scene& scene() { return *rt_->active_scene(); }

    std::string write_file(const std::string& name, const std::string& text) {
        std::filesystem::path p = dir_ / name;
        std::ofstream(p) << text;
        return p.string();
    }

    // Writes each (name, document) as a scene file, makes them the build list and starts the
    // first; a runtime is made if there is none.
    bool start(const std::vector<std::pair<std::string, std::string>>& scenes, int index = 0) {
        if (!rt_) make_runtime();
        std::vector<engine::build_entry> list;
        for (auto& [name, text] : scenes) list.push_back({name, write_file(name + ".json", text)});
        rt_->scenes().set_build_list(std::move(list));
        bool started = rt_->start(index);
        if (!started) ADD_FAILURE() << "the scene did not start:\n" << log_text();
        return started;
    }
    bool start_scene(const std::string& text) { return start({{"Main", text}}); }

    probe* probe_at(const std::string& path, std::size_t nth = 0) const {
        engine::game_object* o = rt_->active_scene() ? rt_->active_scene()->find(path) : nullptr;
        if (!o) return nullptr;
        for (auto& c : o->components())
            if (auto* p = dynamic_cast<probe*>(c.get()))
                if (nth-- == 0) return p;
        return nullptr;
    }

    // Runs one frame and returns what the probes journaled during it.
    std::vector<std::string> frame(float dt) {
        rt_->frame(dt);
        return take_journal();
    }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) rt_->frame(dt);
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::runtime> rt_;
};

// A flag that outlives the test body, for routines that may outlive it.
using flag = std::shared_ptr<bool>;
inline flag new_flag() { return std::make_shared<bool>(false); }

// Sets a flag when the routine frame that holds it is destroyed.
struct frame_guard {
    flag gone;
    ~frame_guard() { *gone = true; }
};

// Journals "<name>.step" once a frame until it is ended; gone is set when its frame is destroyed.
inline engine::routine forever(std::string name, flag gone) {
    frame_guard guard{gone};
    for (;;) {
        note(name + ".step");
        co_await engine::next_frame{};
    }
}

inline ::testing::AssertionResult near(engine::vec3 a, engine::vec3 b, float tol = 1e-4f) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << tol
                                         << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace enginetest

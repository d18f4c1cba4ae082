#pragma once
// A headless run with an ad SDK of its own (short delays, fill on) and scenes written to a temp
// directory. The SDK outlives the run, as the application's does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/ads_commands.h"
#include "app/game_setup.h"
#include "engine/backends/bullet/bullet_physics_world.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/type_registry.h"
#include "engine/ui.h"
#include "game/ads/ads_types.h"
#include "game/ads/odullu_reklam_base.h"
#include "game/state/keys.h"
#include "platform/ads/ad_sdk.h"

namespace adstest {

// A rewarded component that notes the thread and number of its rewards. The notes outlive the
// probe, as a reward may be paid after it is gone.
class RewardProbe final : public game::OdulluReklamBase {
public:
    std::shared_ptr<std::vector<std::thread::id>> reward_threads = std::make_shared<std::vector<std::thread::id>>();
    game::reward_payment Payment() const override {
        return [notes = reward_threads](engine::runtime&) { notes->push_back(std::this_thread::get_id()); };
    }
};

// Runs a test's code after the frame's delivery of SDK events (in on_late_update).
class LateHook final : public engine::component {
public:
    std::function<void()> late;
    void on_late_update() override {
        if (auto f = std::exchange(late, nullptr)) f();
    }
};

// Holds the SDK's worker busy, so whatever the SDK does next waits until open().
class worker_gate {
public:
    explicit worker_gate(platform::ad_sdk& sdk) {
        // The flags outlive the gate: the worker looks at them once more after open().
        sdk.network()->after(0, [f = flags_] {
            f->running = true;
            for (int i = 0; i < 10000 && !f->open; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        for (int i = 0; i < 10000 && !flags_->running; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~worker_gate() { open(); }
    bool holding() const { return flags_->running && !flags_->open; }
    void open() { flags_->open = true; }

private:
    struct flags {
        std::atomic<bool> running{false}, open{false};
    };
    std::shared_ptr<flags> flags_ = std::make_shared<flags>();
};

inline void register_types() {
    static const bool done = [] {
        app::register_all_types();
        game::add_rewarded_type<RewardProbe>(engine::type_registry::global(), "AdsTestRewardProbe");
        engine::type_registry::global().add<LateHook>("AdsTestLateHook");
        return true;
    }();
    (void)done;
}

class ads_fixture : public ::testing::Test {
protected:
    static constexpr float dt = 1.0f / 60;

    void SetUp() override {
        register_types();
        engine::debug_log::clear();
        platform::ad_sdk::set_fill(true);
        sdk = std::make_unique<platform::ad_sdk>();
        sdk->set_load_delay(0.005);
        sdk->set_show_time(0.005);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid());
        std::replace(leaf.begin(), leaf.end(), '/', '_');
        dir = std::filesystem::path(::testing::TempDir()) / ("drivesim_ads_" + leaf);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The run's components hold the SDK's shared rewarded object, so the run goes first.
        rt.reset();
        sdk.reset();
        platform::ad_sdk::set_fill(true);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Makes the run (with the given stored values) and starts the first of the scenes.
    void start(const std::vector<std::pair<std::string, std::string>>& scenes, int remove_ads = 0) {
        rt = std::make_unique<engine::runtime>(std::make_unique<engine::store>(), engine::make_bullet_physics_world());
        if (remove_ads) game::write(rt->prefs(), game::keys::RemoveAds, remove_ads);
        std::vector<engine::build_entry> list;
        for (auto& [name, text] : scenes) {
            std::filesystem::path p = dir / (name + ".json");
            std::ofstream(p) << text;
            list.push_back({name, p.string()});
        }
        rt->scenes().set_build_list(std::move(list));
        ASSERT_TRUE(rt->start(0));
    }
    void start_scene(const std::string& text, int remove_ads = 0) { start({{"Main", text}}, remove_ads); }

    void frame() { rt->frame(dt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until the SDK is idle and what it sent has been handled.
    void settle() { ASSERT_TRUE(app::settle_ads(*rt, [this] { frame(); })); }
    // The worker's work done, its events queued but not yet handled (no frame runs).
    void wait_worker() { ASSERT_TRUE(sdk->wait_idle(std::chrono::seconds(10))); }

    template <class T>
    T* at(const std::string& path) const {
        engine::game_object* o = rt->active_scene()->find(path);
        return o ? o->get_component<T>() : nullptr;
    }
    int score() const { return game::read(rt->prefs(), game::keys::GameScore); }
    static int log_count(const std::string& text) {
        return static_cast<int>(std::count_if(engine::debug_log::lines().begin(), engine::debug_log::lines().end(),
                                              [&](const engine::log_line& l) { return l.text == text; }));
    }

    std::unique_ptr<platform::ad_sdk> sdk;
    std::unique_ptr<engine::runtime> rt;
    std::filesystem::path dir;
};

}  // namespace adstest

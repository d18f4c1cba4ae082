// The parking scenes as the level tool writes them, where a layout is timed either by the
// manager's own clock or by a TimeDown beside it: one clock per layout, only the switched-on
// layout's clock runs, and a TimeDown running out fails the level once and pays nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/missions/parking_manager.h"
#include "game/missions/time_down.h"
#include "game/state/keys.h"

namespace timedlayouts {
namespace {

namespace keys = game::keys;
using game::VehicleType;

constexpr float frame_time = 1.0f / 60;

struct layout {
    engine::game_object* root;
    game::ParkingManager* manager;
    game::TimeDown* clock;  // null: timed by the manager alone, or not at all
};

std::vector<layout> layouts_of(const engine::scene& s) {
    std::vector<layout> out;
    engine::game_object* all = s.find("Layouts");
    if (!all) return out;
    for (const auto& l : all->children()) {
        engine::game_object* m = s.find(l->path() + "/Manager");
        out.push_back({l.get(), m ? m->get_component<game::ParkingManager>() : nullptr,
                       m ? m->get_component<game::TimeDown>() : nullptr});
    }
    return out;
}

// A TimeDown's clock as the scene sets it.
struct clock_start {
    float minutes, seconds;
};

// What a TimeDown shows less than a second after its start: the minutes and one second less, unpadded.
std::string shown_after_a_moment(const clock_start& c) {
    return std::to_string(static_cast<int>(c.minutes)) + ":" + std::to_string(static_cast<int>(c.seconds) - 1);
}

// How long a TimeDown runs: its seconds, then 59 for each minute (each minute restarts at 59).
float running_time(const clock_start& c) { return c.seconds + 59 * c.minutes; }

class TimedParkingScene : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        engine::debug_log::clear();
        dir_ = std::filesystem::path(::testing::TempDir()) / ("drivesim_timed_" + std::string(GetParam()) + std::to_string(::getpid()));
    }
    void TearDown() override {
        rt_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A fresh install with level `level` of every type chosen, the scene started and its layout on.
    engine::scene& start(int level) {
        rt_.reset();
        std::filesystem::remove_all(dir_);
        rt_ = app::make_game_runtime(dir_.string(), DRIVESIM_ASSETS_DIR);
        for (VehicleType t : {VehicleType::Car, VehicleType::Bus, VehicleType::Truck}) game::write(rt_->prefs(), keys::LevelID(t), level);
        const std::optional<int> index = rt_->scenes().index_of(GetParam());
        EXPECT_TRUE(index.has_value()) << GetParam() << " is not in the build list";
        EXPECT_TRUE(rt_->start(index.value_or(0)));
        rt_->frame(frame_time);
        return *rt_->active_scene();
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / frame_time + 0.5f); ++i) rt_->frame(frame_time);
    }
    long played(const std::string& clip) const {
        const auto& p = rt_->audio().played;
        return std::count(p.begin(), p.end(), clip);
    }
    // The layouts with a TimeDown of their own, by index, with its clock as the scene sets it
    // (read while layout 0 is on: none of them is layout 0, which is timed by its manager or not
    // at all).
    struct clocked_layout {
        int index;
        clock_start start;
    };
    std::vector<clocked_layout> clocked() {
        std::vector<clocked_layout> out;
        const auto all = layouts_of(start(0));
        EXPECT_FALSE(all.empty() || all[0].clock);
        for (std::size_t k = 0; k < all.size(); ++k) {
            if (!all[k].clock) continue;
            out.push_back({static_cast<int>(k), {all[k].clock->minutes, all[k].clock->seconds}});
        }
        return out;
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::runtime> rt_;
};

TEST_P(TimedParkingScene, EachLayoutHasOneClockShownOnlyWithItsLayout) {
    const auto all = layouts_of(start(0));
    ASSERT_EQ(all.size(), 5u);
    int by_manager = 0, by_clock = 0;
    for (const layout& l : all) {
        SCOPED_TRACE(l.root->path());
        ASSERT_NE(l.manager, nullptr);
        by_manager += l.manager->timeLimit;
        if (!l.clock) continue;
        ++by_clock;
        EXPECT_FALSE(l.manager->timeLimit) << "two clocks would both count down and both fail the level";
        ASSERT_NE(l.clock->_text, nullptr);
        EXPECT_EQ(l.manager->_text, l.clock->_text) << "the failure's 00:00 belongs on the clock the player watches";
        const std::string label = l.clock->_text->object().path();
        EXPECT_EQ(label.rfind(l.root->path() + "/", 0), 0u) << label << " would show with every layout";
        EXPECT_GT(running_time({l.clock->minutes, l.clock->seconds}), 30.0f);
    }
    EXPECT_GE(by_clock, 1) << "no layout of this type is timed by a TimeDown";
    EXPECT_GE(by_manager, 1) << "no layout of this type is timed by the manager's own clock";
}

TEST_P(TimedParkingScene, OnlyTheSwitchedOnLayoutsClockRuns) {
    const auto timed = clocked();
    ASSERT_FALSE(timed.empty());
    engine::scene& s = start(0);
    std::vector<std::string> before;
    for (const auto& t : timed) before.push_back(layouts_of(s)[t.index].clock->_text->text);
    seconds(2);
    for (std::size_t i = 0; i < timed.size(); ++i) {
        const layout l = layouts_of(s)[timed[i].index];
        SCOPED_TRACE(l.root->path());
        EXPECT_FALSE(l.clock->_text->object().active_in_hierarchy());
        EXPECT_EQ(l.clock->seconds, timed[i].start.seconds);
        EXPECT_EQ(l.clock->_text->text, before[i]);
    }
}

TEST_P(TimedParkingScene, ATimeDownRunningOutFailsTheLevelOnceAndPaysNothing) {
    const auto timed = clocked();
    ASSERT_FALSE(timed.empty());
    for (const auto& [k, clock] : timed) {
        SCOPED_TRACE("layout " + std::to_string(k));
        engine::scene& s = start(k);
        const layout l = layouts_of(s)[k];
        ASSERT_TRUE(l.root->active_self());
        const float run = running_time(clock);
        seconds(0.5f);
        EXPECT_EQ(l.clock->_text->text, shown_after_a_moment(clock));
        ASSERT_NE(l.manager->TimeDownMenu, nullptr);
        EXPECT_FALSE(l.manager->TimeDownMenu->active_self()) << "the manager's own clock is up beside the TimeDown";
        seconds(run - 2);
        EXPECT_FALSE(l.manager->FailedMenu->active_self()) << "failed early";
        EXPECT_EQ(played("park_lost"), 0);
        seconds(3);
        EXPECT_TRUE(l.manager->FailedMenu->active_self());
        EXPECT_FALSE(l.manager->Controller->active_self());
        EXPECT_EQ(l.clock->_text->text, "00:00");
        // A good while later the level has still failed once, and nothing was paid or recorded.
        seconds(run);
        EXPECT_EQ(played("park_lost"), 1);
        EXPECT_EQ(l.clock->_text->text, "00:00");
        EXPECT_FALSE(l.manager->TimeDownMenu->active_self());
        EXPECT_FALSE(game::has(rt_->prefs(), keys::Coins));
        EXPECT_FALSE(game::has(rt_->prefs(), keys::GameScore));
        EXPECT_FALSE(game::has(rt_->prefs(), keys::Minutes(l.manager->vType, k)));
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, TimedParkingScene,
                         ::testing::Values("CarParkingDay", "CarParkingNight", "BusParkingDay", "BusParkingNight",
                                           "TruckParkingDay", "TruckParkingNight"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace timedlayouts

// A rewarded video pays what was offered when it started, exactly once, whatever scene is current
// when the SDK grants it: leaving or restarting the scene while it plays, a grant delivered twice,
// a video closed early and one the game never started.
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "game/ads/odullu_reklam.h"
#include "game/ads/reward_ledger.h"
#include "platform/vehicle/player_vehicle.h"
#include "tests/ads/ads_test_support.h"

namespace adstest {
namespace {

// A money video (2500), a fuel video and a probe, all on the one shared object.
constexpr const char* kOffers = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Money", "components": [{"type": "Button", "on_click": [{"target": "Ads", "op": "ShowAd"}]}]}]},
  {"name": "Ads", "components": [{"type": "odulluReklam", "id": "video-unit", "RewardedButton": "Canvas/Money"}]},
  {"name": "Fuel", "components": [{"type": "OdulluFuelADS", "id": "video-unit"}]},
  {"name": "Probe", "components": [{"type": "AdsTestRewardProbe", "id": "video-unit"}]}
]})";

constexpr const char* kNoOffers = R"({"objects": [{"name": "Nothing"}]})";

// A level of its own: a player vehicle that holds 12 litres, and no rewarded components.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Truck", "components": [{"type": "PlayerVehicle", "fuel": 12, "consume_fuel": false}]}
]})";

class RewardLedgerTest : public ads_fixture {
protected:
    void start_ready() {
        start({{"Offers", kOffers}, {"Elsewhere", kNoOffers}, {"Level", kLevel}});
        game::write(rt->prefs(), game::keys::SavedFuel, 10.0f);
        frame();
        settle();
        ASSERT_TRUE(sdk->rewarded().is_loaded());
    }
    game::OdulluReklamBase* money() const { return at<game::odulluReklam>("Ads"); }
    float fuel() const { return game::read(rt->prefs(), game::keys::SavedFuel); }
    // Frames until the requested scene is current and its components have had their first frame.
    void change_scene(int index) {
        rt->scenes().load(index);
        for (int i = 0; i < 10 && rt->scenes().current_index() != index; ++i) frame();
        ASSERT_EQ(rt->scenes().current_index(), index);
        frame();
    }
};

enum class leave_by { other_scene, restart };

void PrintTo(leave_by l, std::ostream* os) { *os << (l == leave_by::restart ? "Restart" : "OtherScene"); }

class LeaveWhileTheVideoPlaysTest : public RewardLedgerTest, public ::testing::WithParamInterface<leave_by> {};

TEST_P(LeaveWhileTheVideoPlaysTest, TheVideoPaysWhatWasOfferedOnceInTheSceneCurrentThen) {
    start_ready();
    const auto probe_notes = at<RewardProbe>("Probe")->reward_threads;
    {
        worker_gate gate(*sdk);  // the video stays on screen until the gate opens
        money()->ShowAd();
        change_scene(GetParam() == leave_by::restart ? 0 : 1);
        EXPECT_EQ(score(), 0) << "paid before the grant";
    }
    settle();
    EXPECT_EQ(score(), 2500) << "lost, or paid again by the restarted scene's components";
    EXPECT_EQ(fuel(), 50.0f);
    EXPECT_EQ(probe_notes->size(), 1u);
    EXPECT_EQ(game::reward_ledger::instance().owing(), 0u);

    if (GetParam() == leave_by::restart) {
        // The restarted scene's own components offer and pay the next video as usual.
        ASSERT_TRUE(sdk->rewarded().is_loaded()) << "the close did not load the next video";
        money()->ShowAd();
        settle();
        EXPECT_EQ(score(), 5000);
        EXPECT_EQ(at<RewardProbe>("Probe")->reward_threads->size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveWhileTheVideoPlaysTest, ::testing::Values(leave_by::other_scene, leave_by::restart),
                         [](const auto& info) { return info.param == leave_by::restart ? "Restart" : "OtherScene"; });

// The level saves its vehicle's tank on the way out; a full tank granted there goes into the
// vehicle as well, or that saving would take it back.
TEST_F(RewardLedgerTest, AFullTankGrantedInALevelFillsItsVehicleToo) {
    start_ready();
    {
        worker_gate gate(*sdk);
        money()->ShowAd();
        change_scene(2);
        ASSERT_NE(platform::player_vehicle::active(), nullptr);
    }
    settle();
    EXPECT_EQ(fuel(), 50.0f);
    EXPECT_EQ(platform::player_vehicle::active()->fuel, 50.0f);
    EXPECT_EQ(score(), 2500);
}

TEST_F(RewardLedgerTest, AGrantDeliveredTwiceOrLatePaysOnce) {
    start_ready();
    std::mutex m;
    std::optional<platform::video_showing> granted;
    auto note = sdk->rewarded().rewarded_event().subscribe([&](const platform::video_showing& s) {
        std::lock_guard lock(m);
        granted = s;
    });
    money()->ShowAd();
    wait_worker();
    ASSERT_TRUE(granted.has_value());
    sdk->rewarded().rewarded_event().fire(*granted);  // again, before the first is delivered
    frame();
    EXPECT_EQ(score(), 2500);
    sdk->rewarded().rewarded_event().fire(*granted);  // and once more, after the close
    settle();
    EXPECT_EQ(score(), 2500);
    EXPECT_TRUE(engine::debug_log::contains("rewarded video " + std::to_string(granted->id) +
                                            " was settled already; nothing paid"));
}

TEST_F(RewardLedgerTest, AVideoClosedBeforeItsEndPaysNothingAndIsOwedNothing) {
    start_ready();
    sdk->set_show_time(30);
    money()->ShowAd();
    EXPECT_EQ(game::reward_ledger::instance().owing(), 1u);
    ASSERT_TRUE(sdk->close_full_screen());
    settle();
    EXPECT_EQ(score(), 0);
    EXPECT_EQ(fuel(), 10.0f);
    EXPECT_EQ(game::reward_ledger::instance().owing(), 0u);
}

TEST_F(RewardLedgerTest, AVideoTheGameDidNotStartPaysNothing) {
    start_ready();
    money()->ShowAd();
    settle();
    ASSERT_EQ(score(), 2500);
    ASSERT_TRUE(sdk->rewarded().is_loaded());
    const std::uint64_t id = sdk->rewarded().show();
    ASSERT_NE(id, 0u);
    settle();
    EXPECT_EQ(score(), 2500);
    EXPECT_TRUE(engine::debug_log::contains("rewarded video " + std::to_string(id) + " was not started by the game; nothing paid"));
}

TEST_F(RewardLedgerTest, WhatIsOwedIsFixedWhenTheVideoStarts) {
    start_ready();
    {
        worker_gate gate(*sdk);
        money()->ShowAd();
        at<game::odulluReklam>("Ads")->odulsayı = 99;  // a change while it plays is for the next video
    }
    settle();
    EXPECT_EQ(score(), 2500);
}

}  // namespace
}  // namespace adstest

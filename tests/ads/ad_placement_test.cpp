// The game's ad components in a headless run: when interstitials and banners show, how
// "RemoveAds" suppresses them, and how rewarded videos pay on the main thread.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/script_runner.h"
#include "game/ads/ads_gecis.h"
#include "game/ads/ads_manager.h"
#include "game/ads/banner_reklam.h"
#include "game/ads/odullu_reklam.h"
#include "tests/ads/ads_test_support.h"

namespace adstest {
namespace {

using strings = std::vector<std::string>;

// Log text that log_count looks for. It has to match the game's line letter for letter, Turkish
// characters included, or the counts below fall to 0.
constexpr const char* kAdsOff = "Reklam goster Kapalı";

// A banner, an interstitial, two money videos and a probe video, with buttons for each.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Money", "components": [{"type": "Button", "on_click": [{"target": "Ads", "op": "ShowAd"}]}]},
    {"name": "Money2", "components": [{"type": "Button", "on_click": [{"target": "Small", "op": "ShowAd"}]}]},
    {"name": "Gecis", "components": [{"type": "Button", "on_click": [{"target": "Ads", "op": "DirectGecisShow"}]}]}
  ]},
  {"name": "Ads", "components": [
    {"type": "BannerReklam", "idAndroid": "banner-unit"},
    {"type": "AdsGecis", "id_Android": "inter-unit"},
    {"type": "odulluReklam", "id": "video-unit", "RewardedButton": "Canvas/Money"},
    {"type": "AdsManager", "adsGecis": "Ads", "odulluReklam": "Ads", "bannerReklam": "Ads"}]},
  {"name": "Small", "components": [
    {"type": "odulluReklam", "id": "video-unit", "RewardedButton": "Canvas/Money2", "odulsayı": 100}]},
  {"name": "Probe", "components": [{"type": "AdsTestRewardProbe", "id": "video-unit"}]},
  {"name": "Hook", "components": [{"type": "AdsTestLateHook"}]}
]})";

// Somewhere to go when a test leaves the ad scene: it holds no ad component, so nothing in it can
// take an event meant for the old scene.
constexpr const char* kEmptyScene = R"({"objects": [{"name": "Nothing"}]})";

class AdPlacementTest : public ads_fixture {
protected:
    // Started, first frame run, every first load answered and handled.
    void start_ready(int remove_ads = 0) {
        // The order gives the scenes their indexes: Ads is 0 and Empty is 1, which the scene
        // change case below loads by number.
        start({{"Ads", kScene}, {"Empty", kEmptyScene}}, remove_ads);
        frame();
        settle();
    }
    // Steps whole frames, so it stops on the first frame at or past the given time and can
    // overshoot by up to one frame. Checks around an event therefore leave a margin on both sides.
    // A time already reached runs nothing.
    void run_until(double game_seconds) {
        while (rt->time().time() < game_seconds) frame();
    }
    // One object, "Ads", carries the manager and the components it refers to, so these lookups
    // differ only by type. They search again on each call; a pointer kept from one is no use after
    // its object is destroyed.
    game::AdsManager* manager() const { return at<game::AdsManager>("Ads"); }
    game::AdsGecis* gecis() const { return at<game::AdsGecis>("Ads"); }
    game::BannerReklam* banner() const { return at<game::BannerReklam>("Ads"); }
    engine::ui_button* button(const std::string& name) const { return at<engine::ui_button>("Canvas/" + name); }
    RewardProbe* probe() const { return at<RewardProbe>("Probe"); }
};

// What 13 calls in a row must do for one value of "RemoveAds".
struct sixth_case {
    const char* name;
    int remove_ads;
    std::vector<int> interstitial_on_call;  // 1-based calls that show one
    strings banner_after_call;              // "shown" or "hidden" after each call
    int off_lines;
};

// googletest finds this by argument type and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const sixth_case& c, std::ostream* os) { *os << c.name; }

class ShowInterstitialTest : public AdPlacementTest, public ::testing::WithParamInterface<sixth_case> {};

// Thirteen calls cover two full rounds of six and the start of a third, so calls 1, 7 and 13 are
// the ones due to show an interstitial.
TEST_P(ShowInterstitialTest, EverySixthCallFromTheFirstShowsAndTheCallsBetweenBringTheBannerBack) {
    const sixth_case& c = GetParam();
    start_ready(c.remove_ads);
    // With ads removed the banner goes one second in. Starting before that would find it still up
    // on the first calls, where the case expects "hidden".
    run_until(1.1);  // past cagır
    settle();
    std::vector<int> shown_on;
    strings banner_after;
    for (int call = 1; call <= 13; ++call) {
        // The SDK keeps a running total, so only the difference across the call tells whether this
        // call showed one.
        int before = sdk->interstitials_shown();
        manager()->ShowInterstitial();
        if (sdk->interstitials_shown() > before) shown_on.push_back(call);
        banner_after.push_back(sdk->banner_shown() ? "shown" : "hidden");
        // The component's own flag has to agree with what the SDK has on screen after every call,
        // shown or hidden.
        EXPECT_EQ(banner()->isShowed, sdk->banner_shown()) << "call " << call;
        settle();  // the closed interstitial is replaced by a loaded one
    }
    EXPECT_EQ(shown_on, c.interstitial_on_call);
    EXPECT_EQ(banner_after, c.banner_after_call);
    EXPECT_EQ(log_count(kAdsOff), c.off_lines);
    // Suppressed calls count too: the counter reaches 13 in both cases.
    EXPECT_EQ(manager()->ad_count(), 13);
}

// Entries 0, 6 and 12 are calls 1, 7 and 13, where the interstitial takes the banner's place.
const strings kHiddenOnSixths = {"hidden", "shown", "shown", "shown", "shown", "shown", "hidden",
                                 "shown",  "shown", "shown", "shown", "shown", "hidden"};
// With ads removed, calls 1, 7 and 13 still come due and each logs one line, hence 3; the ten
// calls between log nothing. The round brackets in strings(13, "hidden") make thirteen copies.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowInterstitialTest,
    ::testing::Values(sixth_case{"AdsOn", 0, {1, 7, 13}, kHiddenOnSixths, 0},
                      sixth_case{"AdsRemoved", 1, {}, strings(13, "hidden"), 3}),
    [](const auto& info) { return std::string(info.param.name); });

// One click on the direct button: interstitials shown, whether the banner is still up, and lines
// logged.
struct direct_case {
    const char* name;
    int remove_ads;
    int shown;
    bool banner_after;
    int off_lines;
};

void PrintTo(const direct_case& c, std::ostream* os) { *os << c.name; }

class DirectGecisShowTest : public AdPlacementTest, public ::testing::WithParamInterface<direct_case> {};

TEST_P(DirectGecisShowTest, ShowsALoadedInterstitialUnlessAdsAreRemoved) {
    const direct_case& c = GetParam();
    start_ready(c.remove_ads);
    // The interstitial is created by a request, so the pointer is tested before it is used.
    // Without a loaded one, a count of 0 would prove nothing about "RemoveAds".
    ASSERT_TRUE(gecis()->inter && gecis()->inter->is_loaded());
    ASSERT_TRUE(sdk->banner_shown()) << "the banner loaded at start is up until cagır";
    ASSERT_TRUE(button("Gecis")->click());
    EXPECT_EQ(sdk->interstitials_shown(), c.shown);
    // A shown interstitial takes the banner down. A suppressed one leaves it up, because this
    // click comes before the one-second mark at which removed ads hide it.
    EXPECT_EQ(sdk->banner_shown(), c.banner_after);
    EXPECT_EQ(log_count(kAdsOff), c.off_lines);
    settle();
    EXPECT_EQ(sdk->banner_shown(), c.banner_after) << "nothing brings the banner back";
    EXPECT_EQ(gecis()->inter->is_loaded(), true) << "a closed interstitial is followed by a loaded one";
}

// The value 7 shows that anything tried other than 0 removes ads, not just 1.
INSTANTIATE_TEST_SUITE_P(Cases, DirectGecisShowTest,
                         ::testing::Values(direct_case{"AdsOn", 0, 1, false, 0},
                                           direct_case{"RemovedByOne", 1, 0, true, 1},
                                           direct_case{"RemovedByAnyOtherValue", 7, 0, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class BannerAtStartTest : public AdPlacementTest, public ::testing::WithParamInterface<int> {};

TEST_P(BannerAtStartTest, ABannerLoadedAtStartGoesOneSecondInWhenAdsAreRemoved) {
    const int remove_ads = GetParam();
    start_ready(remove_ads);
    EXPECT_TRUE(sdk->banner_shown());
    EXPECT_TRUE(banner()->isShowed);
    // The checks at 0.95 and 1.05 seconds bracket the one-second mark, so a hide that comes early
    // or late fails.
    run_until(0.95);
    EXPECT_TRUE(sdk->banner_shown());
    run_until(1.05);
    EXPECT_EQ(sdk->banner_shown(), remove_ads == 0);
    EXPECT_EQ(banner()->isShowed, remove_ads == 0);
}

INSTANTIATE_TEST_SUITE_P(RemoveAds, BannerAtStartTest, ::testing::Values(0, 1));

TEST_F(AdPlacementTest, ABannerStillLoadingWhenCagirRunsStaysHidden) {
    // Set before start(), so the first requests already use it. start_ready() is avoided because
    // it waits for those first loads to be answered.
    sdk->set_load_delay(60);  // answered long after the run is over
    start({{"Ads", kScene}}, 1);
    run_until(1.05);
    EXPECT_FALSE(banner()->isShowed);
    EXPECT_FALSE(sdk->banner_shown());
}

TEST_F(AdPlacementTest, RewardsFromTheSdkThreadAreAllPaidOnTheMainThreadInOneFrame) {
    start_ready();
    ASSERT_TRUE(sdk->rewarded().is_loaded());
    // Three videos complete on the worker while no frame runs.
    for (int video = 0; video < 3; ++video) {
        // Each pass uses up the loaded video, lets the worker finish it, then loads the next one
        // by hand. wait_worker() is used rather than settle() so that no frame runs and the
        // rewards pile up unpaid.
        at<game::odulluReklam>("Ads")->ShowAd();
        wait_worker();
        sdk->rewarded().load({}, "video-unit");
        wait_worker();
    }
    EXPECT_EQ(score(), 0) << "nothing is paid off the main thread";
    EXPECT_TRUE(probe()->reward_threads->empty());
    frame();
    // Each video pays 2500 for the component on "Ads" and 100 for the one on "Small": three videos
    // make 7800, all in the single frame above.
    EXPECT_EQ(score(), 3 * (2500 + 100));
    ASSERT_EQ(probe()->reward_threads->size(), 3u);
    for (auto id : *probe()->reward_threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(AdPlacementTest, ARewardNeverWrapsTheBalanceRound) {
    start_ready();
    // The balance starts 1000 below the 32-bit maximum, so the 2600 on offer would overshoot by
    // 1600. It must stop at 2147483647 instead of turning negative.
    game::write(rt->prefs(), game::keys::GameScore, std::numeric_limits<std::int32_t>::max() - 1000);
    ASSERT_TRUE(button("Money")->click());
    settle();
    EXPECT_EQ(score(), std::numeric_limits<std::int32_t>::max());
}

class OneVideoPaysEveryoneTest : public AdPlacementTest, public ::testing::WithParamInterface<std::string> {};

// Both components share the SDK's one rewarded video, so a click on either button starts the same
// video and pays 2500 + 100. The probe's single entry shows that nobody is paid twice.
TEST_P(OneVideoPaysEveryoneTest, EveryRewardedComponentPaysOnceWhicheverButtonStartedIt) {
    start_ready();
    frame();
    ASSERT_TRUE(button(GetParam())->interactable);
    ASSERT_TRUE(button(GetParam())->click());
    settle();
    EXPECT_EQ(sdk->rewarded_shown(), 1);
    EXPECT_EQ(score(), 2500 + 100);
    EXPECT_EQ(probe()->reward_threads->size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Buttons, OneVideoPaysEveryoneTest, ::testing::Values("Money", "Money2"),
                         [](const auto& info) { return info.param; });

TEST_F(AdPlacementTest, ShowRewardedVideoPlaysTheMoneyVideoOnlyWhenOneIsLoaded) {
    platform::ad_sdk::set_fill(false);
    start_ready();
    manager()->ShowRewardedVideo();
    settle();
    EXPECT_EQ(sdk->rewarded_shown(), 0);
    EXPECT_EQ(log_count("rewarded video: nothing loaded to show"), 0) << "it checks before asking";
    platform::ad_sdk::set_fill(true);
    // Turning fill back on loads nothing by itself; a component has to ask again.
    at<game::odulluReklam>("Ads")->RequestAds();
    settle();
    manager()->ShowRewardedVideo();
    settle();
    EXPECT_EQ(sdk->rewarded_shown(), 1);
    EXPECT_EQ(score(), 2600);
}

TEST_F(AdPlacementTest, ACompletedVideoDisablesTheButtonsUntilTheNextVideoHasLoaded) {
    start_ready();
    frame();
    ASSERT_TRUE(button("Money")->interactable);
    {
        // Holds the SDK's worker so the video stays in mid-play while a frame runs. The gate opens
        // at the end of this block, letting the video complete.
        worker_gate gate(*sdk);
        ASSERT_TRUE(button("Money")->click());
        frame();
        EXPECT_FALSE(button("Money")->interactable) << "no video is loaded while one plays";
        EXPECT_FALSE(button("Money2")->interactable);
    }
    // Has to come before settle(), which handles the close and the reload that follows it; with
    // fill still on, that reload would enable the buttons again.
    platform::ad_sdk::set_fill(false);  // the reload after the close finds nothing
    settle();
    EXPECT_EQ(score(), 2600);
    // Repeated over thirty frames, because a button that was re-enabled a few frames later would
    // slip past a single check.
    for (int i = 0; i < 30; ++i) {
        frame();
        ASSERT_FALSE(button("Money")->interactable) << "frame " << i;
        ASSERT_FALSE(button("Money2")->interactable) << "frame " << i;
    }
    platform::ad_sdk::set_fill(true);
    // Only "Small" asks, yet both buttons come back, since the loaded video is shared.
    at<game::odulluReklam>("Small")->RequestAds();
    settle();
    EXPECT_TRUE(button("Money")->interactable);
    EXPECT_TRUE(button("Money2")->interactable);
}

TEST_F(AdPlacementTest, WithoutFillNothingLoadsNothingShowsAndNothingIsRetried) {
    platform::ad_sdk::set_fill(false);
    start_ready();
    run_until(1.1);
    manager()->DirectGecisShow();
    manager()->ShowInterstitial();
    manager()->ShowRewardedVideo();
    EXPECT_FALSE(button("Money")->click()) << "the watch button stays non-interactable";
    settle();
    EXPECT_EQ(sdk->interstitials_shown(), 0);
    EXPECT_EQ(sdk->rewarded_shown(), 0);
    EXPECT_FALSE(sdk->banner_shown());
    EXPECT_EQ(score(), 0);

    // Ads are available from here on, but the failed requests are over and no one asks again, so
    // ten more frames change nothing.
    platform::ad_sdk::set_fill(true);
    settle();
    frames(10);
    EXPECT_FALSE(gecis()->inter->is_loaded());
    EXPECT_FALSE(sdk->rewarded().is_loaded());
    EXPECT_FALSE(sdk->banner_shown());
    EXPECT_FALSE(button("Money")->interactable);
}

// Three ways for the components to go while their ad events are under way: marked destroyed with
// the events already queued, destroyed in the frame in which the events arrive, or dropped with
// their scene.
enum class gone_by { destroy_pending, swept, scene_change };

// These strings become part of the test names, so they have to be distinct and free of spaces and
// punctuation.
std::string name_of(gone_by g) {
    switch (g) {
        case gone_by::destroy_pending: return "DestroyPending";
        case gone_by::swept: return "Swept";
        case gone_by::scene_change: return "SceneChange";
    }
    return "Unknown";
}
void PrintTo(gone_by g, std::ostream* os) { *os << name_of(g); }

class GoneBeforeDeliveryTest : public AdPlacementTest, public ::testing::WithParamInterface<gone_by> {};

// Under ASan this also shows that no handler reaches a freed component. The video they offered
// still pays what they offered when it started: that is the ledger's, not theirs.
TEST_P(GoneBeforeDeliveryTest, EventsForAComponentThatIsGoneAreDroppedButTheVideoStillPays) {
    start_ready();
    // Taken now because the probe itself is gone by the time the notes are counted.
    const auto probe_notes = probe()->reward_threads;
    // "Hook" is spared: the swept case runs this from inside its callback.
    auto destroy_all = [this] {
        for (const char* name : {"Ads", "Small", "Probe"}) rt->active_scene()->find(name)->destroy();
    };
    {
        // With the worker held, both ads start but neither can post an event until post_late opens
        // the gate, which lets each case choose the exact moment.
        worker_gate gate(*sdk);
        ASSERT_TRUE(gate.holding());
        at<game::odulluReklam>("Ads")->ShowAd();
        manager()->DirectGecisShow();
        ASSERT_EQ(sdk->interstitials_shown(), 1);
        // The events come after this frame's delivery but before the components go at its end,
        // so they wait in the queue for components that are freed by the next delivery.
        auto post_late = [&] {
            gate.open();
            wait_worker();
        };
        switch (GetParam()) {
            case gone_by::destroy_pending:
                post_late();  // queued before the frame in which the objects are marked destroyed
                destroy_all();
                frame();
                break;
            case gone_by::swept:
                at<LateHook>("Hook")->late = [&] {
                    destroy_all();
                    post_late();
                };
                frame();
                break;
            case gone_by::scene_change:
                // The load is asked for before the frame and done by its end, so the hook still
                // runs in the old scene and queues events for components that leave with it.
                rt->scenes().load(1);
                at<LateHook>("Hook")->late = post_late;
                frame();
                ASSERT_EQ(rt->scenes().current_index(), 1);
                break;
        }
        // The first case is left out because its events were queued before the frame, which has
        // already delivered them.
        if (GetParam() != gone_by::destroy_pending) {
            ASSERT_GT(rt->main_thread().size(), 0u) << "the events were to wait for the next frame";
        }
    }
    wait_worker();
    frames(3);
    EXPECT_EQ(score(), 2500 + 100);
    // The probe's reward ran once although the probe was gone, so the payment did not depend on
    // the component being alive.
    EXPECT_EQ(probe_notes->size(), 1u);
    EXPECT_EQ(rt->main_thread().size(), 0u);
    EXPECT_EQ(sdk->rewarded().rewarded_event().subscriber_count(), 1u) << "gone components leave the shared video";
    EXPECT_EQ(sdk->rewarded().closed_event().subscriber_count(), 1u) << "only the ledger listens";
    EXPECT_EQ(game::reward_ledger::instance().owing(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, GoneBeforeDeliveryTest,
                         ::testing::Values(gone_by::destroy_pending, gone_by::swept, gone_by::scene_change),
                         [](const auto& info) { return name_of(info.param); });

TEST_F(AdPlacementTest, AReplacedInterstitialsQueuedCloseDoesNotReplaceItsSuccessor) {
    start_ready();
    {
        worker_gate gate(*sdk);
        // Shown with the worker held, so its close is posted only after this block. No frame runs
        // before the next request, which leaves that close waiting while a new interstitial takes
        // its place.
        gecis()->Show();
    }
    wait_worker();  // the first one's close waits in the queue
    gecis()->Request();
    platform::interstitial_ad* second = gecis()->inter.get();
    settle();
    // Settling delivers the old close. If it were taken for the current interstitial's, another
    // request would follow and this pointer would differ.
    EXPECT_EQ(gecis()->inter.get(), second);
    EXPECT_TRUE(second->is_loaded());
}

class AdsScriptTest : public AdPlacementTest {
protected:
    // Runs the lines against the game already started, so start() comes first. Each call uses a
    // fresh runner and overwrites errors with that run's messages alone.
    app::script_result run(const strings& lines) {
        std::ostringstream out, err;
        app::script_runner runner(*rt, dt, out, err);
        auto r = runner.run(lines);
        errors = err.str();
        return r;
    }
    std::string errors;
};

TEST_F(AdsScriptTest, ScriptsSetTheSdkUpWaitForItAndCheckWhatItShowed) {
    start({{"Ads", kScene}});
    // The delays are set before "frames 1", the first frame of this run, so the first loads
    // already use them. The final 2600 is one video's 2500 + 100.
    EXPECT_EQ(run({"ads delay load 0.001", "ads delay show 0.001", "frames 1", "ads settle", "expect ads banner shown",
                   "expect ads interstitials 0", "use DirectGecisShow", "ads settle", "expect ads interstitials 1",
                   "expect ads banner hidden", "click Canvas/Money", "ads settle", "expect ads rewarded 1",
                   "expect store GameScore 2600"}),
              app::script_result::finished)
        << errors;
    EXPECT_DOUBLE_EQ(sdk->load_delay(), 0.001);
    EXPECT_EQ(run({"ads fill off"}), app::script_result::finished);
    EXPECT_FALSE(platform::ad_sdk::fill());
}

TEST_F(AdsScriptTest, WrongCountsFailAndBadLinesAreMalformed) {
    start({{"Ads", kScene}});
    // No frame has run, so nothing has been shown: a well-formed line with a wrong expectation
    // gives check_failed, while the lines below cannot be parsed and give malformed.
    EXPECT_EQ(run({"expect ads interstitials 2"}), app::script_result::check_failed);
    EXPECT_NE(errors.find("expected 2 interstitials shown, found 0"), std::string::npos) << errors;
    EXPECT_EQ(run({"expect ads banner shown"}), app::script_result::check_failed);
    for (const char* line : {"ads fill maybe", "ads delay load -1", "expect ads banner up", "expect ads rewarded x", "ads"})
        EXPECT_EQ(run({line}), app::script_result::malformed) << line;
}

}  // namespace
}  // namespace adstest

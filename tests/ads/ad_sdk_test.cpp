// The SDK stand-in on its own: events come from its worker, fill decides loads, and it can be
// destroyed while the worker is busy.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ad_sdk.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_video_ad.h"

namespace adstest {
namespace {

using namespace std::chrono_literals;

// Each test gets a fresh SDK with fill on and short delays, subscribes handlers to ad events,
// calls load or show, and then blocks in wait() until the worker has nothing left to do. The
// handlers run on the worker's thread, so the recorded names and counts are compared only once the
// worker is idle or gone. Fill is a static setting shared by SDK objects, which is why it is set
// before construction and put back afterwards. Subscriptions are held in locals because dropping
// one ends its delivery.
class AdSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ad_sdk::set_fill(true);
        sdk = std::make_unique<platform::ad_sdk>();
        sdk->set_load_delay(0.002);
        sdk->set_show_time(0.002);
    }
    void TearDown() override {
        sdk.reset();
        platform::ad_sdk::set_fill(true);
    }
    // A fatal assertion inside a helper returns from the helper alone: if ten seconds pass without
    // idling, the test is marked failed but its remaining lines still run.
    void wait() { ASSERT_TRUE(sdk->wait_idle(10s)); }

    // Event names in firing order, with the thread each came on.
    struct record {
        std::mutex m;
        std::vector<std::string> names;
        std::vector<std::thread::id> threads;
        // The handler keeps a pointer to this record, so the record must outlive the subscription.
        // The tests declare it first, and locals are destroyed in reverse order.
        std::function<void()> note(std::string name) {
            return [this, name] {
                std::lock_guard lock(m);
                names.push_back(name);
                threads.push_back(std::this_thread::get_id());
            };
        }
    };

    std::unique_ptr<platform::ad_sdk> sdk;
};

TEST_F(AdSdkTest, TheNewestSdkIsCurrentAndTheSharedRewardedObjectIsItsOwn) {
    EXPECT_EQ(&platform::ad_sdk::current(), sdk.get());
    EXPECT_EQ(&platform::rewarded_video_ad::instance(), &sdk->rewarded());
    {
        platform::ad_sdk inner;
        EXPECT_EQ(&platform::ad_sdk::current(), &inner);
    }
    // Destroying the inner SDK makes the fixture's one current again, so nested SDKs behave like a
    // stack.
    EXPECT_EQ(&platform::ad_sdk::current(), sdk.get());
}

TEST_F(AdSdkTest, EventsComeFromTheWorkerAndAVideoRewardsBeforeItCloses) {
    record r;
    platform::interstitial_ad inter("inter", *sdk);
    platform::rewarded_video_ad& video = sdk->rewarded();
    auto s1 = inter.loaded_event().subscribe(r.note("inter.loaded"));
    auto s2 = inter.closed_event().subscribe(r.note("inter.closed"));
    auto s3 = video.loaded_event().subscribe(r.note("video.loaded"));
    auto s4 = video.rewarded_event().subscribe(r.note("video.rewarded"));
    auto s5 = video.closed_event().subscribe(r.note("video.closed"));

    inter.load({});
    // The load is answered on the worker, so the wait has to come before is_loaded() is checked
    // and show() is called.
    wait();
    ASSERT_TRUE(inter.is_loaded());
    inter.show();
    EXPECT_FALSE(inter.is_loaded()) << "a shown interstitial is spent";
    // Letting the interstitial close before the video is requested fixes the order of all five
    // events, so they can be compared as one list.
    wait();
    video.load({}, "video");
    wait();
    ASSERT_TRUE(video.is_loaded());
    video.show();
    wait();
    EXPECT_FALSE(video.is_loaded());

    EXPECT_EQ(r.names, (std::vector<std::string>{"inter.loaded", "inter.closed", "video.loaded", "video.rewarded",
                                                  "video.closed"}));
    // Names and threads are pushed together, so the comparison above also proves that this loop
    // sees five ids.
    for (auto id : r.threads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(sdk->interstitials_shown(), 1);
    EXPECT_EQ(sdk->rewarded_shown(), 1);
}

TEST_F(AdSdkTest, WithoutFillNothingLoadsAndNothingShows) {
    // Turned off after SetUp has built the SDK, so the setting has to affect an SDK that already
    // exists.
    platform::ad_sdk::set_fill(false);
    record r;
    platform::interstitial_ad inter("inter", *sdk);
    platform::banner_view banner("banner", platform::ad_size::banner, platform::ad_position::top, *sdk);
    auto s1 = inter.loaded_event().subscribe(r.note("inter.loaded"));
    auto s2 = sdk->rewarded().loaded_event().subscribe(r.note("video.loaded"));
    inter.load({});
    banner.load({});
    sdk->rewarded().load({}, "video");
    wait();
    inter.show();
    sdk->rewarded().show();
    // A second wait gives a show that was wrongly started the time to fire an event or be counted.
    wait();
    EXPECT_TRUE(r.names.empty());
    EXPECT_FALSE(inter.is_loaded());
    EXPECT_FALSE(banner.is_loaded());
    EXPECT_FALSE(sdk->banner_shown());
    EXPECT_EQ(sdk->interstitials_shown(), 0);
    EXPECT_EQ(sdk->rewarded_shown(), 0);
}

TEST_F(AdSdkTest, ABannerIsOnScreenWhenLoadedAndNotHiddenWhicheverCameFirst) {
    platform::banner_view early("a", platform::ad_size::banner, platform::ad_position::top, *sdk);
    early.hide();  // hidden before its load is answered
    early.load({});
    wait();
    EXPECT_TRUE(early.is_loaded());
    EXPECT_FALSE(early.is_shown());
    EXPECT_FALSE(sdk->banner_shown());
    // No wait follows: the ad is loaded already, so showing it takes effect within the call.
    early.show();
    EXPECT_TRUE(sdk->banner_shown());
    {
        platform::banner_view second("b", platform::ad_size::banner, platform::ad_position::top, *sdk);
        second.load({});
        wait();
        // The second view was never told to show; loading is enough for a view that is not hidden.
        // The count goes from 2 to 1 when it is destroyed, then to 0 when the first is hidden.
        EXPECT_EQ(sdk->banners_on_screen(), 2);
    }
    EXPECT_EQ(sdk->banners_on_screen(), 1) << "a destroyed view leaves the screen";
    early.hide();
    EXPECT_EQ(sdk->banners_on_screen(), 0);
}

TEST_F(AdSdkTest, TheSharedVideoTakesOneLoadAtATimeAndPaysEverySubscriber) {
    std::atomic<int> loads{0}, rewards{0};
    auto s1 = sdk->rewarded().loaded_event().subscribe([&] { ++loads; });
    auto s2 = sdk->rewarded().rewarded_event().subscribe([&] { ++rewards; });
    auto s3 = sdk->rewarded().rewarded_event().subscribe([&] { ++rewards; });
    sdk->rewarded().load({}, "one");
    // This request is ignored rather than queued, so loads ends at 1, not 2.
    sdk->rewarded().load({}, "two");
    wait();
    EXPECT_EQ(loads, 1);
    sdk->rewarded().show();
    wait();
    EXPECT_EQ(rewards, 2);
    s3.reset();
    // Unlike an interstitial, the shared video can be loaded again after a show. Two subscribers
    // made rewards 2; the one that is left brings it to 3.
    sdk->rewarded().load({}, "one");
    wait();
    sdk->rewarded().show();
    wait();
    EXPECT_EQ(rewards, 3) << "a dropped subscription hears nothing more";
}

TEST_F(AdSdkTest, AnInterstitialLoadsOnce) {
    platform::interstitial_ad inter("inter", *sdk);
    inter.load({});
    wait();
    inter.show();
    wait();
    // An interstitial object is good for one load, so this second request has no effect even
    // though the first ad has been shown and closed.
    inter.load({});
    wait();
    EXPECT_FALSE(inter.is_loaded());
}

TEST_F(AdSdkTest, DestroyingTheSdkWhileItsWorkerIsBusyWaitsForItAndDropsTheRest) {
    // Fetched beforehand so the handler can poll stopped() without going through the sdk pointer,
    // which reset() clears before it deletes the object.
    auto network = sdk->network();
    std::atomic<bool> entered{false}, finished{false};
    std::atomic<int> loaded{0};
    auto first = std::make_unique<platform::interstitial_ad>("first", *sdk);
    auto second = std::make_unique<platform::interstitial_ad>("second", *sdk);
    auto s1 = first->loaded_event().subscribe([&] {
        ++loaded;
        entered = true;
        // Busy until the destructor has begun.
        for (int i = 0; i < 10000 && !network->stopped(); ++i) std::this_thread::sleep_for(1ms);
        finished = true;
    });
    auto s2 = second->loaded_event().subscribe([&] { ++loaded; });
    first->load({});
    for (int i = 0; i < 10000 && !entered; ++i) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(entered);
    second->load({});  // waits behind the busy handler
    // The destructor marks the network stopped, which lets the first handler leave its loop and
    // set finished. The second load is still queued then and is dropped, so loaded stays at 1.
    sdk.reset();
    EXPECT_TRUE(finished) << "the destructor returned while an event was still running";
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(second->is_loaded());
    // Ads outliving their SDK are inert.
    second->show();
    second->load({});
    EXPECT_EQ(loaded, 1);
}

}  // namespace
}  // namespace adstest

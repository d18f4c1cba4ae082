// The window's view of the ad network: what is on screen, read from the SDK, and the close control
// of a full-screen ad, which closes it at once on the SDK's worker.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_sdk.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_video_ad.h"

namespace adstest {
namespace {

using namespace std::chrono_literals;
using platform::full_screen_kind;

constexpr int W = 800, H = 480;

class AdOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ad_sdk::set_fill(true);
        sdk = std::make_unique<platform::ad_sdk>();
        sdk->set_load_delay(0.001);
        // Longer than any test runs: only the close control ends a show here.
        sdk->set_show_time(600);
    }
    void TearDown() override { sdk.reset(); }

    void wait_loaded() { ASSERT_TRUE(sdk->wait_idle(10s)); }
    // A closed-early ad's closing is due at once: the worker is idle only after it has run, long
    // before the show time.
    void wait_closed() { ASSERT_TRUE(sdk->wait_idle(10s)); }
    void click(engine::vec2 p) {
        if (overlay.pointer_down(-1, p, W, H)) overlay.pointer_up(-1, p, W, H);
    }
    engine::vec2 close_centre() const {
        auto r = platform::ad_overlay::close_control(W, H);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    std::vector<engine::overlay_shape> paint() {
        std::vector<engine::overlay_shape> out;
        overlay.paint(W, H, out);
        return out;
    }

    std::unique_ptr<platform::ad_sdk> sdk;
    platform::ad_overlay overlay;
};

TEST_F(AdOverlayTest, NothingOnScreenDrawsNothingAndTakesNoPointer) {
    EXPECT_TRUE(paint().empty());
    EXPECT_FALSE(overlay.pointer_down(-1, {W / 2.0f, H - 5.0f}, W, H));
    EXPECT_FALSE(overlay.blocks_pointer());
}

TEST_F(AdOverlayTest, AShownBannerIsAStripAcrossTheTopWithItsUnitId) {
    platform::banner_view banner("banner-unit-7", platform::ad_size::banner, platform::ad_position::top);
    banner.load({});
    wait_loaded();
    auto shapes = paint();
    ASSERT_FALSE(shapes.empty());
    auto strip = shapes.front().area;
    EXPECT_EQ(strip.y + strip.height, static_cast<float>(H));
    EXPECT_EQ(strip.width, static_cast<float>(W));
    bool labelled = false;
    for (auto& s : shapes) labelled = labelled || s.text == "AD  banner-unit-7";
    EXPECT_TRUE(labelled);
    // The game below sees presses beside the strip, not on it.
    EXPECT_TRUE(overlay.pointer_down(-1, {10, H - 2.0f}, W, H));
    EXPECT_FALSE(overlay.pointer_down(-1, {10, 10}, W, H));
    banner.hide();
    EXPECT_TRUE(paint().empty());
}

TEST_F(AdOverlayTest, AClickOnTheCloseControlClosesTheInterstitialAtOnceOnTheWorker) {
    platform::interstitial_ad ad("inter-1");
    std::atomic<int> closed{0};
    std::atomic<bool> on_worker{false};
    auto main_thread = std::this_thread::get_id();
    auto sub = ad.closed_event().subscribe([&] {
        on_worker = std::this_thread::get_id() != main_thread;
        ++closed;
    });
    ad.load({});
    wait_loaded();
    ad.show();
    auto up = sdk->full_screen_showing();
    EXPECT_EQ(up.kind, full_screen_kind::interstitial);
    EXPECT_EQ(up.unit_id, "inter-1");
    EXPECT_GT(up.seconds_left, 500);
    EXPECT_TRUE(overlay.blocks_pointer());
    EXPECT_FALSE(paint().empty());

    // Elsewhere on the ad: taken from the game, but nothing closes.
    EXPECT_TRUE(overlay.pointer_down(-1, {W / 2.0f, H / 2.0f}, W, H));
    overlay.pointer_up(-1, {W / 2.0f, H / 2.0f}, W, H);
    // Pressed on the close control and let go beside it: no click either.
    EXPECT_TRUE(overlay.pointer_down(-1, close_centre(), W, H));
    overlay.pointer_up(-1, {10, 10}, W, H);
    EXPECT_EQ(sdk->full_screen_showing().kind, full_screen_kind::interstitial);

    click(close_centre());
    wait_closed();
    EXPECT_EQ(closed.load(), 1);
    EXPECT_TRUE(on_worker.load());
    EXPECT_FALSE(ad.is_showing());
    EXPECT_FALSE(overlay.blocks_pointer());
    EXPECT_FALSE(sdk->close_full_screen());
}

TEST_F(AdOverlayTest, AVideoClosedBeforeItsCountdownRanOutClosesWithoutPaying) {
    auto& video = sdk->rewarded();
    std::atomic<int> rewarded{0}, closed{0};
    auto r = video.rewarded_event().subscribe([&] { ++rewarded; });
    auto c = video.closed_event().subscribe([&] { ++closed; });
    video.load({}, "video-unit");
    wait_loaded();
    video.show();
    EXPECT_EQ(sdk->full_screen_showing().kind, full_screen_kind::rewarded);
    EXPECT_EQ(sdk->full_screen_showing().unit_id, "video-unit");
    click(close_centre());
    wait_closed();
    EXPECT_EQ(closed.load(), 1);
    EXPECT_EQ(rewarded.load(), 0);
    EXPECT_FALSE(video.is_showing());
}

TEST_F(AdOverlayTest, AVideoThatRunsItsCountdownPaysThenCloses) {
    sdk->set_show_time(0.001);
    auto& video = sdk->rewarded();
    std::atomic<int> rewarded{0}, closed{0};
    auto r = video.rewarded_event().subscribe([&] { ++rewarded; });
    auto c = video.closed_event().subscribe([&] { ++closed; });
    video.load({}, "video-unit");
    wait_loaded();
    video.show();
    ASSERT_TRUE(sdk->wait_idle(10s));
    EXPECT_EQ(rewarded.load(), 1);
    EXPECT_EQ(closed.load(), 1);
    EXPECT_EQ(sdk->full_screen_showing().kind, full_screen_kind::none);
}

}  // namespace
}  // namespace adstest

// The window's view of the ad network: what is on screen, read from the SDK, and the close control
// of a full-screen ad, which closes it at once on the SDK's worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ad_creatives.h"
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
        // Its close control shows at once here; the countdown before it has a test of its own.
        sdk->set_close_delay(0);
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

bool has_text(const std::vector<engine::overlay_shape>& shapes, const std::string& text) {
    return std::any_of(shapes.begin(), shapes.end(), [&](const auto& s) { return s.text == text; });
}

bool within(const engine::rect_transform::rect& a, const engine::rect_transform::rect& b) {
    return a.x >= b.x - 0.01f && a.y >= b.y - 0.01f && a.x + a.width <= b.x + b.width + 0.01f && a.y + a.height <= b.y + b.height + 0.01f;
}

TEST_F(AdOverlayTest, AShownBannerIsACreativeWithPictureHeadlineAndButtonCentredAtTheTop) {
    platform::banner_view banner("banner-unit-7", platform::ad_size::banner, platform::ad_position::top);
    banner.load({});
    wait_loaded();
    auto shapes = paint();
    ASSERT_GT(shapes.size(), 6u) << "a picture, words and a button, not a bare strip";
    const auto area = platform::ad_overlay::banner_area(W, H, 1);
    EXPECT_EQ(shapes.front().area.x, area.x);
    EXPECT_EQ(shapes.front().area.width, area.width);
    EXPECT_EQ(area.y + area.height, static_cast<float>(H));
    EXPECT_NEAR(area.x + area.width / 2, W / 2.0f, 1);
    // Everything it draws stays on the banner.
    for (const auto& s : shapes) EXPECT_TRUE(within(s.area, area)) << s.text;
    const auto& creative = platform::ad_creative_at(overlay.banner_creative());
    EXPECT_TRUE(has_text(shapes, creative.headline));
    EXPECT_TRUE(has_text(shapes, creative.action));
    EXPECT_TRUE(has_text(shapes, "Ad"));
    EXPECT_FALSE(has_text(shapes, "banner-unit-7")) << "a unit id is the game's business, not the player's";
    // The game below sees presses beside the banner, not on it.
    EXPECT_TRUE(overlay.pointer_down(-1, {W / 2.0f, H - 2.0f}, W, H));
    EXPECT_FALSE(overlay.pointer_down(-1, {area.x - 2, H - 2.0f}, W, H));
    EXPECT_FALSE(overlay.pointer_down(-1, {10, 10}, W, H));
    banner.hide();
    EXPECT_TRUE(paint().empty());
}

// The standard banner's size in the UI's units; the leaderboard where the top row and the width
// have room for it; shrunk only where even the standard one does not fit.
TEST(AdBannerArea, IsTheStandardSizeInTheUisUnitsAndStaysInTheTopRow) {
    struct sized {
        int width, height;
        float scale;
        float banner_width, banner_height;
    };
    const sized cases[] = {
        {2400, 1080, 1.72f, 550, 86},   // a phone: the leaderboard would reach below the row
        {1600, 720, 1.163f, 372, 58},   //
        {2048, 1536, 1.137f, 828, 102},  // a tablet: the leaderboard
        {1920, 1080, 1, 728, 90},       // a desktop window
        {1280, 720, 1, 320, 50},        //
        {800, 600, 1, 320, 50},         //
        {320, 240, 1, 205, 32},         // smaller than the banner: shrunk to the row
        {800, 600, 0, 320, 50},         // no scale known: one pixel a unit
    };
    for (const sized& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto r = platform::ad_overlay::banner_area(c.width, c.height, c.scale);
        EXPECT_NEAR(r.width, c.banner_width, 1);
        EXPECT_NEAR(r.height, c.banner_height, 1);
        EXPECT_EQ(r.y + r.height, static_cast<float>(c.height));
        EXPECT_NEAR(r.x + r.width / 2, c.width / 2.0f, 1);
        EXPECT_TRUE(within(r, platform::ad_overlay::banner_strip(c.width, c.height)));
    }
}

TEST_F(AdOverlayTest, TheCloseControlShowsOnlyAfterTheCountdownAndTakesNoClickBefore) {
    sdk->set_close_delay(600);
    platform::interstitial_ad ad("inter-wait");
    ad.load({});
    wait_loaded();
    ad.show();
    auto shapes = paint();
    EXPECT_TRUE(has_text(shapes, "600")) << "the countdown stands where the close control will be";
    EXPECT_FALSE(has_text(shapes, "X"));
    click(close_centre());
    EXPECT_EQ(sdk->full_screen_showing().kind, full_screen_kind::interstitial) << "no close before the countdown ran out";
    EXPECT_TRUE(sdk->close_full_screen());
    wait_closed();
}

TEST_F(AdOverlayTest, FullScreenAdsShowACreativeAndRotateThroughThem) {
    std::vector<std::size_t> seen;
    for (int i = 0; i < 2; ++i) {
        platform::interstitial_ad ad("inter-" + std::to_string(i));
        ad.load({});
        wait_loaded();
        ad.show();
        auto shapes = paint();
        const auto& creative = platform::ad_creative_at(overlay.full_screen_creative());
        EXPECT_TRUE(has_text(shapes, creative.headline));
        EXPECT_TRUE(has_text(shapes, creative.tagline));
        EXPECT_TRUE(has_text(shapes, creative.action));
        EXPECT_TRUE(has_text(shapes, "X"));
        EXPECT_GT(shapes.size(), 12u);
        seen.push_back(overlay.full_screen_creative());
        click(close_centre());
        wait_closed();
        EXPECT_TRUE(paint().empty());
    }
    EXPECT_NE(seen[0], seen[1]) << "the next ad shows the next creative";
}

TEST_F(AdOverlayTest, AVideoShowsItsCountdownAndTheRewardItsUnitPays) {
    sdk->set_unit_reward("video-unit", "2500 GameScore");
    auto& video = sdk->rewarded();
    video.load({}, "video-unit");
    wait_loaded();
    video.show();
    auto shapes = paint();
    EXPECT_TRUE(has_text(shapes, "Reward in 600 s: 2500 GameScore"));
    click(close_centre());
    wait_closed();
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

// The ad network's screens and the on-screen driving controls in a real window: drawn over the
// game, and taking mouse presses through SDL's event path before the UI does.
#include <SDL.h>

#include <chrono>
#include <memory>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "platform/ads/ad_creatives.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_sdk.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/vehicle/on_screen_controls.h"
#include "tests/window/window_fixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;

// Draws the ad overlay and the driving controls over a running game window, then checks pixels and
// who receives mouse presses. The fixture hands both overlays to the backend, and the tests steer
// them through shared fields and a local ad service. Mouse events are only queued by the helpers,
// so a frame has to run before a press shows in the game, in an ad or in the touch state. Pictures
// taken before, during and after an overlay is up are compared at the same points.
class ScreenOverlayWindow : public WindowFixture {
protected:
    // The base goes first because it makes the backend used below. A skipped base ends here, so
    // the later lines can count on a window.
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        platform::ad_sdk::set_fill(true);
        sdk = std::make_unique<platform::ad_sdk>();
        sdk->set_load_delay(0.001);
        sdk->set_show_time(600);  // only the close control ends a show here
        sdk->set_close_delay(0);
        // Read through the captured fixture at each call, so a test shows or hides the controls
        // just by changing the flag.
        controls.shown = [this] { return driving; };
        controls.mode = [] { return platform::driving_controls::touch_buttons; };
        controls.state = &touch;
        backend_->overlays = {&controls, &ads};
    }
    // The backend holds plain pointers to members of this fixture, so they are taken out before
    // the base tears the window down. The backend may be null when the setup was skipped.
    void TearDown() override {
        if (backend_) backend_->overlays.clear();
        WindowFixture::TearDown();
        sdk.reset();
    }
    // Queues one left button event at a point given in UI coordinates. A failed push ends only
    // this helper, not the test that called it.
    void mouse(Uint32 type, engine::vec2 ui_point) {
        SDL_Event e{};
        e.type = type;
        // UI points count up from the bottom edge and SDL's count down from the top. In a window
        // 720 high, UI y 0 becomes 719 and UI y 719 becomes 0.
        int x = static_cast<int>(ui_point.x), y = height - 1 - static_cast<int>(ui_point.y);
        e.button.windowID = SDL_GetWindowID(backend_->window->handle());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x, e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Press and release are both queued before the single frame, so they are handled together. A
    // test that needs the button held calls mouse itself.
    void click(engine::vec2 at) {
        mouse(SDL_MOUSEBUTTONDOWN, at);
        mouse(SDL_MOUSEBUTTONUP, at);
        frames(1);
    }
    static engine::vec2 middle(const engine::rect_transform::rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

    std::unique_ptr<platform::ad_sdk> sdk;
    platform::ad_overlay ads;
    platform::on_screen_controls controls;
    platform::touch_driving_state touch;
    bool driving = false;
};

TEST_F(ScreenOverlayWindow, TheBannerCreativeIsDrawnAtTheTopOnlyWhileTheBannerIsShown) {
    start_level({});
    frames(1);
    const auto area = platform::ad_overlay::banner_area(width, height, 1);
    // The creative's backdrop shows at the banner's lower corners; beside the banner the game does.
    const engine::vec2 probes[] = {{area.x + 2, area.y + 2}, {area.x + area.width - 3, area.y + 2}};
    // Six pixels left of the banner at half its height. This needs a banner narrower than the
    // window, which is asserted before the point is read.
    const engine::vec2 beside{area.x - 6, area.y + area.height / 2};
    picture before = shot();

    platform::banner_view banner("strip-unit", platform::ad_size::banner, platform::ad_position::top);
    banner.load({});
    ASSERT_TRUE(sdk->wait_idle(10s));
    frames(1);
    picture with = shot();
    // The overlay is asked which creative it picked, so the expected colour follows whichever one
    // was drawn.
    const engine::color backdrop = platform::ad_creative_at(ads.banner_creative()).backdrop;
    for (auto p : probes) EXPECT_TRUE(near(with.at_ui(p.x, p.y), backdrop, 6)) << str(with.at_ui(p.x, p.y));
    // A picture, words and a button on it: many colours across its middle, not one.
    int changes = 0;
    rgb last = with.at_ui(area.x + 1, area.y + area.height / 2);
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
        rgb here = with.at_ui(static_cast<float>(x), area.y + area.height / 2);
        // Pixels are bytes while the colour compared with runs from 0 to 1, hence the division.
        // The wide tolerance of 40 lets soft shading pass and counts only hard edges.
        if (!near(here, {last.r / 255.0f, last.g / 255.0f, last.b / 255.0f, 1}, 40)) ++changes;
        last = here;
    }
    // One plain block on a plain backdrop would give two changes, going in and coming out, so more
    // than six needs several shapes.
    EXPECT_GT(changes, 6);
    ASSERT_GT(beside.x, 0) << "the window is wider than the banner";
    const rgb was = before.at_ui(beside.x, beside.y);
    EXPECT_TRUE(near(with.at_ui(beside.x, beside.y), {was.r / 255.0f, was.g / 255.0f, was.b / 255.0f, 1}, 10));

    banner.hide();
    frames(1);
    for (auto p : probes) {
        const rgb b = before.at_ui(p.x, p.y);
        EXPECT_TRUE(near(shot().at_ui(p.x, p.y), {b.r / 255.0f, b.g / 255.0f, b.b / 255.0f, 1}, 10));
    }
}

TEST_F(ScreenOverlayWindow, AnInterstitialCoversTheGameTakesItsClicksAndItsCloseControlClosesIt) {
    auto& rt = start_level({});
    frames(1);
    int clicks = 0;
    rt.active_scene()->find("Canvas/Go")->get_component<engine::ui_button>()->on_click.listeners.push_back([&](const engine::op_arg&) { ++clicks; });
    engine::vec2 go = centre_of("Canvas/Go");
    rgb before = shot().at_ui(go.x, go.y);

    platform::interstitial_ad ad("inter-window");
    int closed = 0;
    auto sub = ad.closed_event().subscribe([&] { ++closed; });
    ad.load({});
    ASSERT_TRUE(sdk->wait_idle(10s));
    ad.show();
    frames(1);
    EXPECT_FALSE(near(shot().at_ui(go.x, go.y), {before.r / 255.0f, before.g / 255.0f, before.b / 255.0f, 1}, 10))
        << "the ad covers the game's button";
    // The point lies under the ad and away from its close control, so the click must neither reach
    // the button nor end the show.
    click(go);
    EXPECT_EQ(clicks, 0) << "while the ad is up, the game gets no clicks";
    EXPECT_TRUE(ad.is_showing());

    click(middle(platform::ad_overlay::close_control(width, height)));
    ASSERT_TRUE(sdk->wait_idle(10s));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ad.is_showing());
    frames(1);
    EXPECT_TRUE(near(shot().at_ui(go.x, go.y), {before.r / 255.0f, before.g / 255.0f, before.b / 255.0f, 1}, 3));
    // The same click at the same point now counts, which proves that the zero above came from the
    // ad and not from a missed button.
    click(go);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenOverlayWindow, HoldingTheDrawnGasButtonWithTheMouseSetsGasUntilReleased) {
    start_level({});
    driving = true;
    frames(1);
    auto gas = platform::on_screen_controls::layout_for(platform::driving_controls::touch_buttons, width, height).gas;
    engine::vec2 at = middle(gas);
    // Inside the rounded corners, clear of the icon and the name.
    engine::vec2 edge{gas.x + gas.width * 0.1f, gas.y + gas.height * 0.5f};
    rgb idle = shot().at_ui(edge.x, edge.y);
    // Only the press is sent, so the button is still down while the frame is drawn and the pixel
    // read.
    mouse(SDL_MOUSEBUTTONDOWN, at);
    frames(1);
    EXPECT_TRUE(touch.gas);
    rgb held = shot().at_ui(edge.x, edge.y);
    // Compares how far green exceeds red rather than brightness, since the game behind also tints
    // the pixel.
    EXPECT_GT(held.g - held.r, idle.g - idle.r) << "a held pedal looks stronger: " << str(idle) << " " << str(held);
    mouse(SDL_MOUSEBUTTONUP, at);
    frames(1);
    EXPECT_FALSE(touch.gas);

    driving = false;
    // A frame passes with the controls hidden before the press, so the press meets the new state.
    frames(1);
    mouse(SDL_MOUSEBUTTONDOWN, at);
    frames(1);
    EXPECT_FALSE(touch.gas) << "no controls without a vehicle";
    mouse(SDL_MOUSEBUTTONUP, at);
    frames(1);
}

}  // namespace
}  // namespace window_test

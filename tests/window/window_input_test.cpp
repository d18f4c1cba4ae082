// Synthetic SDL events through the real event path: SDL's queue, the window's poll, the UI router.
#include "tests/window/window_fixture.h"

#include <SDL.h>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace window_test {
namespace {

// The helpers only queue events. Nothing reaches the game until frames() runs the host, which
// takes up all that is queued in order, so several calls before one frames(1) land in that single
// frame.
class WindowInput : public WindowFixture {
protected:
    // UI pixels (y up) to window coordinates (y down); the offscreen window has no high-DPI scaling.
    void mouse(Uint32 type, engine::vec2 ui_point) {
        SDL_Event e{};
        e.type = type;
        // The window is 360 high, so a UI y of 0 becomes row 359 and a y of 359 becomes row 0.
        // Fractions are cut off, not rounded.
        int x = static_cast<int>(ui_point.x), y = height - 1 - static_cast<int>(ui_point.y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(backend_->window->handle());
            e.motion.x = x, e.motion.y = y;
            // Every motion event claims the left button is held, even a move made before a press
            // or after a release. The tests therefore rely on the button events to begin and end a
            // drag.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = SDL_GetWindowID(backend_->window->handle());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x, e.button.y = y;
        }
        // SDL_PushEvent gives 1 when queued, 0 when filtered out and a negative number on error. A
        // failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(backend_->window->handle());
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        // The scancode is looked up from the keycode, so both fields describe the same key
        // whichever one the window reads.
        e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
};

TEST_F(WindowInput, ClickOnAButtonCallsItOnceAndAClickBesideItDoesNot) {
    auto& rt = start_level({});
    frames(1);
    int clicks = 0;
    // The listener holds a reference to the local counter, so no frame may deliver a click once
    // the test body has ended.
    rt.active_scene()->find("Canvas/Go")->get_component<engine::ui_button>()->on_click.listeners.push_back([&](const engine::op_arg&) { ++clicks; });
    engine::vec2 at = centre_of("Canvas/Go");

    mouse(SDL_MOUSEMOTION, at);
    mouse(SDL_MOUSEBUTTONDOWN, at);
    frames(1);
    EXPECT_EQ(clicks, 0) << "a press alone is no click";
    EXPECT_TRUE(host_->pointer().is_pressed(rt.active_scene()->find("Canvas/Go")));
    mouse(SDL_MOUSEBUTTONUP, at);
    frames(1);
    EXPECT_EQ(clicks, 1);

    // Pressed on the button, released beside it: no click, as a player dragging off expects.
    mouse(SDL_MOUSEBUTTONDOWN, at);
    // Only x changes, so the pointer leaves the button sideways. The 200 pixels must stay more
    // than half the button's width, or the release would count as a click.
    mouse(SDL_MOUSEMOTION, {at.x - 200, at.y});
    mouse(SDL_MOUSEBUTTONUP, {at.x - 200, at.y});
    frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowInput, PressedButtonLooksDarkerWhileHeld) {
    auto& rt = start_level({});
    frames(1);
    auto r = rt.active_scene()->find("Canvas/Go")->get_component<engine::rect_transform>()->screen_rect();
    engine::vec2 at = centre_of("Canvas/Go");
    // UI y runs upwards, so r.y + r.height is the top edge. The probe lies 10 pixels in from the
    // left and top edges.
    engine::vec2 probe{r.x + 10, r.y + r.height - 10};
    mouse(SDL_MOUSEBUTTONDOWN, at);
    frames(1);
    rgb held = shot().at_ui(probe.x, probe.y);
    // Holding multiplies each colour channel by 0.78. A channel of 0.5 should read 0.39 * 255,
    // about 99, and near() lets it be off by 3.
    EXPECT_TRUE(near(held, {button.r * 0.78f, button.g * 0.78f, button.b * 0.78f, 1})) << str(held);
    mouse(SDL_MOUSEBUTTONUP, at);
    // The button is switched off before the frame that reads the release, so the next picture
    // shows the disabled look with no press left on it.
    rt.active_scene()->find("Canvas/Go")->get_component<engine::ui_button>()->interactable = false;
    frames(1);
    rgb disabled = shot().at_ui(probe.x, probe.y);
    // Passes once a single channel is more than 10 steps away from the plain colour; how the
    // fading is done is left open.
    EXPECT_FALSE(near(disabled, button, 10)) << "a disabled button looks faded: " << str(disabled);
}

TEST_F(WindowInput, DraggingTheSliderSetsItsValueAlongTheWay) {
    auto& rt = start_level({});
    frames(1);
    auto* slider = rt.active_scene()->find("Canvas/Volume")->get_component<engine::ui_slider>();
    std::vector<float> heard;
    // The new value arrives as a float inside the argument; std::get would throw if the slider
    // sent another type.
    slider->on_value_changed.listeners.push_back([&](const engine::op_arg& v) { heard.push_back(std::get<float>(v)); });
    auto r = rt.active_scene()->find("Canvas/Volume")->get_component<engine::rect_transform>()->screen_rect();
    float y = r.y + r.height / 2;

    // The expected values follow from a range of 0 to 10: a tenth of the width gives 1, half of it
    // gives 5. The press alone already moves the value, without a drag.
    mouse(SDL_MOUSEBUTTONDOWN, {r.x + r.width * 0.1f, y});
    frames(1);
    EXPECT_NEAR(slider->value, 1.0f, 0.1f);
    mouse(SDL_MOUSEMOTION, {r.x + r.width * 0.5f, y});
    frames(1);
    EXPECT_NEAR(slider->value, 5.0f, 0.1f);
    // Past the end the value stops at the maximum; off the slider vertically the drag goes on.
    mouse(SDL_MOUSEMOTION, {r.x + r.width * 1.5f, y + 100});
    mouse(SDL_MOUSEBUTTONUP, {r.x + r.width * 1.5f, y + 100});
    frames(1);
    EXPECT_FLOAT_EQ(slider->value, 10.0f);
    // One call each for the press, the move to the middle and the move past the end. The release
    // at the same spot must not add a fourth.
    ASSERT_EQ(heard.size(), 3u);
    // A move after the release drags nothing.
    mouse(SDL_MOUSEMOTION, {r.x, y});
    frames(1);
    EXPECT_FLOAT_EQ(slider->value, 10.0f);
}

TEST_F(WindowInput, ClickingAToggleTogglesItAndShowsItsCheckmark) {
    auto& rt = start_level({});
    frames(1);
    auto* toggle = rt.active_scene()->find("Canvas/Lights")->get_component<engine::ui_toggle>();
    engine::vec2 at = centre_of("Canvas/Lights");
    // The check's elbow: a little left of and below the box's centre, in UI units (the small
    // window draws the UI smaller).
    const float s = rt.app().ui_scale();
    // Takes a new picture at each call, so a frame has to be drawn between a change and the check.
    // The offsets are scaled because at is in pixels: with a scale of 0.5 the probe is 1.875 left
    // of the centre and 4.5 below it. Green has to beat red by more than 60 to count as the
    // checkmark.
    auto green_in_box = [&] {
        picture p = shot();
        rgb c = p.at_ui(at.x - 3.75f * s, at.y - 9.0f * s);
        return c.g > c.r + 60;
    };
    frames(1);
    EXPECT_FALSE(green_in_box());
    // Press and release are read in the same frame, and such a quick click must still toggle
    // exactly once.
    mouse(SDL_MOUSEBUTTONDOWN, at);
    mouse(SDL_MOUSEBUTTONUP, at);
    frames(1);
    EXPECT_TRUE(toggle->is_on);
    EXPECT_TRUE(green_in_box());
    mouse(SDL_MOUSEBUTTONDOWN, at);
    mouse(SDL_MOUSEBUTTONUP, at);
    frames(1);
    EXPECT_FALSE(toggle->is_on);
}

TEST_F(WindowInput, KeysArriveByTheirEngineNames) {
    auto& rt = start_level({});
    key(SDL_KEYDOWN, SDLK_a);
    key(SDL_KEYDOWN, SDLK_LSHIFT);
    frames(1);
    EXPECT_TRUE(rt.input().key("a"));
    EXPECT_TRUE(rt.input().key("left shift"));
    key(SDL_KEYUP, SDLK_a);
    // Only one key is let go. The other gets no new event and must stay held from the earlier
    // frame.
    frames(1);
    EXPECT_FALSE(rt.input().key("a"));
    EXPECT_TRUE(rt.input().key("left shift"));
}

TEST_F(WindowInput, KeyAxesFollowTheGamesFrameTimeNotTheWallClock) {
    auto& rt = start_level({});
    frames(1);
    key(SDL_KEYDOWN, SDLK_d);
    // Frames of 1/60 s that take far longer to come: a slow machine playing a script.
    for (int i = 0; i < 4; ++i) {
        // Four waits of 60 ms take at least 240 ms of real time, while the game is told of 4/60 s,
        // about 67 ms. Following the wall clock at 3 a second would reach at least 0.72 instead of
        // 0.2, far outside the tolerance.
        SDL_Delay(60);
        frames(1);
    }
    // Four frames of following at 3 a second.
    EXPECT_NEAR(rt.input().axis("Horizontal"), 4 * 3.0f / 60, 0.02f);
    key(SDL_KEYUP, SDLK_d);
    frames(1);
}

}  // namespace
}  // namespace window_test

namespace window_test {
namespace {

class WindowTouch : public WindowFixture {
protected:
    // SDL gives finger positions as fractions of the window with y downwards. In the 640 by 360
    // window, the UI point {100, 300} becomes x 0.156 and y 0.167.
    void finger(Uint32 type, SDL_FingerID id, engine::vec2 ui_point) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = ui_point.x / width;
        e.tfinger.y = 1 - ui_point.y / height;
        e.tfinger.pressure = 1;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
};

TEST_F(WindowTouch, FingersBecomeTouchesAndTapButtons) {
    auto& rt = start_level({});
    frames(1);
    int clicks = 0;
    rt.active_scene()->find("Canvas/Go")->get_component<engine::ui_button>()->on_click.listeners.push_back([&](const engine::op_arg&) { ++clicks; });
    engine::vec2 go = centre_of("Canvas/Go");
    finger(SDL_FINGERDOWN, 77, go);
    // The second finger goes down away from the button, so the tap has to be followed by finger
    // and not by the number of touches.
    finger(SDL_FINGERDOWN, 78, {100, 300});
    frames(1);
    // An ASSERT, since the lines below index both touches.
    ASSERT_EQ(rt.input().touch_count(), 2u);
    EXPECT_EQ(rt.input().touches()[0].id, 0) << "finger numbers start at 0, whatever SDL calls them";
    EXPECT_EQ(rt.input().touches()[1].id, 1);
    EXPECT_NEAR(rt.input().touches()[0].position.x, go.x, 1);
    EXPECT_NEAR(rt.input().touches()[0].position.y, go.y, 1);
    finger(SDL_FINGERMOTION, 78, {140, 300});
    // One finger moves and the other lifts within the same frame; the move must neither cancel the
    // tap nor end the touch that stays.
    finger(SDL_FINGERUP, 77, go);
    frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rt.input().touch_count(), 1u) << "the lifted finger is gone after its last frame";
    finger(SDL_FINGERUP, 78, {140, 300});
    frames(1);
    EXPECT_EQ(rt.input().touch_count(), 0u);
}

TEST_F(WindowTouch, ControllerPluggedInWhilePlayingSteersAndUnplugsCleanly) {
    auto& rt = start_level({});
    frames(1);
    // The offscreen window never has the focus, and SDL keeps controllers quiet for unfocused windows.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // Declared as a game controller with the full set of axes and buttons, so the SDL_CONTROLLER_
    // numbers used below match the joystick's own.
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "test pad";
    int index = SDL_JoystickAttachVirtualEx(&d);
    if (index < 0) GTEST_SKIP() << "no virtual controllers in this SDL: " << SDL_GetError();
    frames(2);
    ASSERT_EQ(backend_->window->controllers(), 1);
    // Device indices shift as devices come and go, so the joystick is fetched by its instance id.
    // SDL finds only opened joysticks this way, so a null here means that the window never opened
    // the pad.
    SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(j, nullptr);
    // 32767 is the largest value of a 16-bit axis, full right, and should read as 1. The values
    // set here show only after SDL updates its joysticks, hence the frames that follow.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
    frames(2);
    EXPECT_NEAR(rt.input().axis("Horizontal"), 1, 0.01);
    EXPECT_TRUE(rt.input().key("joystick button 0"));
    SDL_JoystickDetachVirtual(index);
    frames(2);
    EXPECT_EQ(backend_->window->controllers(), 0);
    EXPECT_FALSE(rt.input().key("joystick button 0")) << "an unplugged controller holds no button";
    EXPECT_EQ(rt.input().axis("Horizontal"), 0);
    // Hints hold for the whole process, so this one is put back for the tests that run after it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
}

}  // namespace
}  // namespace window_test

namespace window_test {
namespace {

// A phone's app events through SDL's queue: the background pauses, silences and commits before
// any frame runs; coming back resumes; the system ending the app asks for the quit path.
class WindowLifecycle : public WindowFixture {
protected:
    void app_event(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // The cast is unchecked: it holds only while the fixture's backend plays through a
    // null_audio_device.
    const engine::null_audio_device& sound() const { return static_cast<const engine::null_audio_device&>(*backend_->sound); }
};

// Records the pauses the runtime hands its components.
class pause_watcher final : public engine::component {
public:
    // One entry per call, in order, with true for a pause and false for a resume, so repeated
    // calls show up as extra entries.
    std::vector<bool> pauses;
    void on_application_pause(bool paused) override { pauses.push_back(paused); }
};

TEST_F(WindowLifecycle, BackgroundCommitsPausesAndSilencesBeforeTheNextFrameAndForegroundResumes) {
    auto& rt = start_level({});
    // The component belongs to the scene's object; the pointer is good only while that scene is
    // loaded.
    auto* watcher = &rt.active_scene()->find("Crate")->add_component<pause_watcher>();
    frames(2);
    // Leaves a write waiting, so the check after the background events can tell a commit from
    // having had nothing to save.
    rt.prefs().set_int("Written", 7);
    ASSERT_TRUE(rt.prefs().has_pending());
    app_event(SDL_APP_WILLENTERBACKGROUND);
    app_event(SDL_APP_DIDENTERBACKGROUND);
    // Only the first half of a frame runs here. The checks below thus see what handling the events
    // did by itself, before the runtime has had a frame.
    host_->begin_frame();
    EXPECT_FALSE(rt.prefs().has_pending()) << "committed on the way out, before a kill could come";
    EXPECT_TRUE(backend_->window->minimised());
    EXPECT_TRUE(host_->inactive());
    EXPECT_TRUE(sound().suspended());
    EXPECT_EQ(watcher->pauses, (std::vector<bool>{true}));
    // Finishes by hand the frame opened above, so that begin_frame and end_frame stay paired
    // before frames() opens the next.
    rt.frame(1.0f / 60);
    host_->end_frame();
    frames(3);
    EXPECT_EQ(watcher->pauses, (std::vector<bool>{true})) << "one pause however long the background lasts";
    app_event(SDL_APP_WILLENTERFOREGROUND);
    frames(1);
    EXPECT_TRUE(host_->inactive()) << "still hidden until it did enter the foreground";
    app_event(SDL_APP_DIDENTERFOREGROUND);
    frames(1);
    EXPECT_FALSE(host_->inactive());
    EXPECT_FALSE(sound().suspended());
    EXPECT_EQ(watcher->pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(backend_->window->close_requested());
}

TEST_F(WindowLifecycle, FingersAndKeysHeldWhenTheAppLeavesAreLetGo) {
    auto& rt = start_level({});
    frames(1);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1, e.tfinger.fingerId = 5, e.tfinger.x = 0.5f, e.tfinger.y = 0.5f;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    // Goes through the window's own push_key, which takes the engine's key name, and not through a
    // hand-made SDL event.
    ASSERT_TRUE(backend_->window->push_key("w", true));
    frames(1);
    ASSERT_EQ(rt.input().touch_count(), 1u);
    ASSERT_TRUE(rt.input().key("w"));
    // Only the first of the two background events is sent, so letting go may not wait for the
    // second.
    app_event(SDL_APP_WILLENTERBACKGROUND);
    frames(1);
    EXPECT_FALSE(rt.input().key("w"));
    // The key must be up after one frame, while the touch is given a second one to leave the list.
    frames(1);
    EXPECT_EQ(rt.input().touch_count(), 0u) << "no finger stays down for the system's lost lift";
}

TEST_F(WindowLifecycle, TheSystemEndingTheAppAsksForTheQuitPath) {
    start_level({});
    frames(1);
    app_event(SDL_APP_TERMINATING);
    frames(1);
    // The event only raises the request; this test runs no quit itself and reads just the flag.
    EXPECT_TRUE(backend_->window->close_requested());
}

}  // namespace
}  // namespace window_test

namespace window_test {
namespace {

// The accelerometer's reading, turned to the landscape screen: a phone at rest on a table reads
// -1 towards the player's back (z), and a phone held up like a wheel and leant to the right
// steers right (x above 0) whichever way round it is held.
TEST(ScreenAcceleration, GravityAndLeaningComeOutInTheScreensAxes) {
    using engine::gles::sdl_window;
    // device holds the raw sensor reading in m/s², expected the result in units of gravity on the
    // screen's axes.
    struct tilt_case {
        const char* what;
        float device[3];
        SDL_DisplayOrientation orientation;
        engine::vec3 expected;
    };
    // Standard gravity in m/s². The leaning cases use 0.8 and 0.6 of it, and since 0.64 + 0.36 = 1
    // they still describe a phone at rest, only turned.
    constexpr float g = 9.80665f;
    const tilt_case cases[] = {
        {"flat on a table", {0, 0, g}, SDL_ORIENTATION_LANDSCAPE, {0, 0, -1}},
        // Landscape: the device's top is at the screen's left; upright, the push is along +x.
        {"upright, landscape", {g, 0, 0}, SDL_ORIENTATION_LANDSCAPE, {0, -1, 0}},
        {"leant right, landscape", {g * 0.8f, g * 0.6f, 0}, SDL_ORIENTATION_LANDSCAPE, {0.6f, -0.8f, 0}},
        {"upright, flipped landscape", {-g, 0, 0}, SDL_ORIENTATION_LANDSCAPE_FLIPPED, {0, -1, 0}},
        {"leant right, flipped landscape", {-g * 0.8f, -g * 0.6f, 0}, SDL_ORIENTATION_LANDSCAPE_FLIPPED, {0.6f, -0.8f, 0}},
        {"upright, portrait", {0, g, 0}, SDL_ORIENTATION_PORTRAIT, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        // In landscape, screen x comes from device y, and screen y from device x negated: {0.8g,
        // 0.6g, 0} gives {0.6, -0.8, 0}. Flipped landscape reverses both signs, so the opposite
        // reading gives the same result. The function is called without an object, so no window or
        // fixture is needed.
        engine::vec3 a = sdl_window::screen_acceleration(c.device, c.orientation);
        EXPECT_NEAR(a.x, c.expected.x, 1e-4) << c.what;
        EXPECT_NEAR(a.y, c.expected.y, 1e-4) << c.what;
        EXPECT_NEAR(a.z, c.expected.z, 1e-4) << c.what;
    }
}

}  // namespace
}  // namespace window_test

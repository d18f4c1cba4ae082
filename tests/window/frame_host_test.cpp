// The frame host with stand-in seams: focus and minimising pause the game and its sound,
// screenshot requests never pile up, and the engine note's rpm reaches the sound device.
#include "engine/frame_host.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "tests/engine/engine_test_support.h"

namespace {

// The tests set focus and minimise between frames to play the user's part; the counters tell how
// often the host polled and presented.
class scripted_window final : public engine::window_system {
public:
    bool focus = true, minimise = false;
    int polls = 0, presents = 0;
    void poll(engine::runtime&, engine::ui_pointer_router&) override { ++polls; }
    void present() override { ++presents; }
    void apply(engine::application&) override {}
    bool close_requested() const override { return false; }
    bool minimised() const override { return minimise; }
    bool focused() const override { return focus; }
    std::string name() const override { return "scripted"; }
};

// Keeps each call in order, so a suspend sent twice would show up as an extra entry.
class recording_sound final : public engine::audio_device {
public:
    std::vector<engine::audio_frame> frames;
    std::vector<bool> suspends;
    void play(const engine::audio_frame& f) override { frames.push_back(f); }
    void suspend(bool on) override { suspends.push_back(on); }
    bool has_output() const override { return true; }
    std::string name() const override { return "recording"; }
};

class FrameHost : public enginetest::engine_fixture {
protected:
    // The scene must be running before the host is built on its runtime. The journal is emptied
    // last, so what the probe noted while the scene started is not counted by a test.
    void SetUp() override {
        engine_fixture::SetUp();
        ASSERT_TRUE(start_scene(R"({"objects": [{"name": "P", "components": [{"type": "EngineProbe", "label": "p"}]}]})"));
        host = std::make_unique<engine::frame_host>(rt(), window, drawing, sound);
        enginetest::take_journal();
    }
    // The host goes on using these three after it is built, so they are declared before it:
    // members are destroyed in reverse order, and the host goes first.
    scripted_window window;
    engine::null_renderer drawing;
    recording_sound sound;
    std::unique_ptr<engine::frame_host> host;
};

TEST_F(FrameHost, LosingFocusPausesTheGameAndSilencesItOnceUntilItComesBack) {
    host->frame(0.016f);
    window.focus = false;
    host->frame(0.016f);
    // A second unfocused frame: pausing on every inactive frame, not just on the change, would
    // give two pauses here.
    host->frame(0.016f);
    // Both flags change between two frames, so the host never sees an active window in the middle
    // of the spell.
    window.focus = true;
    window.minimise = true;
    host->frame(0.016f);
    window.minimise = false;
    host->frame(0.016f);
    auto journal = enginetest::take_journal();
    // Unfocused, then minimised while focused again: one inactive spell, one pause and one resume.
    EXPECT_EQ(enginetest::count_of(journal, "p.pause"), 1);
    EXPECT_EQ(enginetest::count_of(journal, "p.resume"), 1);
    EXPECT_EQ(sound.suspends, (std::vector<bool>{true, false}));
    EXPECT_FALSE(host->inactive());
}

// Two frames run, the second minimised: one drawn, one presented, but two polled.
TEST_F(FrameHost, NothingIsDrawnOrShownWhileMinimised) {
    host->frame(0.016f);
    window.minimise = true;
    host->frame(0.016f);
    EXPECT_EQ(drawing.frames(), 1);
    EXPECT_EQ(window.presents, 1);
    EXPECT_EQ(window.polls, 2) << "events are still taken, so the window can come back";
}

TEST_F(FrameHost, ScreenshotRequestsAreTakenEachFrameEvenWithoutAPicture) {
    // Cleared first, so the message found below can only come from this frame.
    engine::debug_log::clear();
    rt().app().request_screenshot("/tmp/never.png");
    host->frame(0.016f);
    EXPECT_TRUE(rt().app().take_screenshot_requests().empty());
    EXPECT_TRUE(engine::debug_log::contains("no picture taken for /tmp/never.png"));
}

TEST_F(FrameHost, EngineRpmAndClipStartsReachTheSoundDevice) {
    host->engine_rpm = [] { return 2400.0f; };
    // The rpm comes back as a value, while this callback fills in the frame it is handed.
    host->vehicle_sound = [](engine::audio_frame& f) {
        f.engine_load = 0.75f;
        f.gear = 3;
        f.tyre_slip = 0.5f;
    };
    // The horn starts before the first frame and must be reported in that one alone; listed again
    // in the second, it would be started twice.
    scene().find("P")->add_component<engine::audio_source>().play_one_shot("horn");
    host->frame(0.016f);
    host->frame(0.016f);
    ASSERT_EQ(sound.frames.size(), 2u);
    EXPECT_FLOAT_EQ(sound.frames[0].engine_rpm, 2400);
    EXPECT_FLOAT_EQ(sound.frames[0].engine_load, 0.75f);
    EXPECT_EQ(sound.frames[0].gear, 3);
    EXPECT_FLOAT_EQ(sound.frames[0].tyre_slip, 0.5f);
    EXPECT_EQ(sound.frames[0].started, std::vector<std::string>{"horn"});
    EXPECT_TRUE(sound.frames[1].started.empty());
}

}  // namespace

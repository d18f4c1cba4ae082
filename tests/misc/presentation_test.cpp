// Rain, clock, frame-rate label, screenshot key and button sounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/script_runner.h"
#include "engine/audio.h"
#include "engine/ui.h"
#include "game/presentation/date_hour.h"
#include "game/presentation/fps.h"
#include "game/presentation/scren_shot_capture.h"
#include "game/presentation/sound_manager.h"
#include "tests/misc/scene_fixture.h"

namespace {

using misctest::json;
using misctest::node;

TEST(FpsLabel, RoundsHalvesToTheEvenNumber) {
    // A half goes to the even neighbour, not upwards: 45.5 gives 46 but 44.5 gives 44, and 0.5
    // gives 0. Halves like these are exact in a float, so the cases really sit on the tie.
    const struct {
        float fps;
        const char* label;
    } cases[] = {{45.5f, "FPS :46"}, {44.5f, "FPS :44"}, {60.0f, "FPS :60"}, {59.4f, "FPS :59"},
                 {0.5f, "FPS :0"}, {1.5f, "FPS :2"}, {2.5f, "FPS :2"}};
    for (auto& c : cases) EXPECT_EQ(game::fps_label(c.fps), c.label) << c.fps;
}

TEST(DateHourFormat, FollowsTheLocaleFormats) {
    // 25 December 2026, 14:05:09 local time.
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026. The -1 in
    // tm_isdst leaves it to mktime to work out whether summer time applies, so the hour stays 14.
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 25, t.tm_hour = 14, t.tm_min = 5, t.tm_sec = 9, t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    game::clock_texts c = game::format_clock(when, "C");
    EXPECT_EQ(c.short_date, "12/25/26");
    EXPECT_EQ(c.short_time, "14:05");
    // The nine seconds appear in none of the three texts: the clock stops at minutes.
    EXPECT_EQ(c.full, "Friday, December 25, 2026 14:05");
    // A locale the machine lacks reads as the plain one rather than failing.
    EXPECT_EQ(game::format_clock(when, "xx_NOWHERE.UTF-8").short_time, "14:05");
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class PresentationScene : public misctest::scene_fixture {};

TEST_F(PresentationScene, FpsShowsPauseWhilePausedAndTheRateOtherwise) {
    start(json{{"objects", json::array({node("Fps", json::array({{{"type", "Text"}}, {{"type", "Fps"}}}))})}});
    seconds(1);
    EXPECT_EQ(get<engine::ui_text>("Fps").text, "FPS :60");
    // At scale 0 game time stands still, yet the label still has to change.
    rt_->time().set_time_scale(0);
    seconds(1);
    EXPECT_EQ(get<engine::ui_text>("Fps").text, "Pause");
    EXPECT_EQ(get<engine::ui_text>("Fps").font_size, 32);
    rt_->time().set_time_scale(1);
    seconds(1.5f);
    EXPECT_EQ(get<engine::ui_text>("Fps").text, "FPS :60");
}

TEST_F(PresentationScene, FpssLiftsTheFrameRateCap) {
    start(json{{"objects", json::array({node("Caps", json::array({{{"type", "fpss"}}}))})}});
    // The cap is set after start(), so the 500 read below has to come from the frame that follows.
    rt_->app().set_target_frame_rate(60);
    frames(1);
    EXPECT_EQ(rt_->app().target_frame_rate(), 500);
}

TEST_F(PresentationScene, RainJoinsTheVehicleAfterTwoSeconds) {
    json rain = node("Rain", json::array({{{"type", "RainFallow"}, {"Effect", "Rain/Effect"}}}),
                     json::array({node("Effect", json::array({{{"type", "RainEmitter"}, {"count", 20}}}))}));
    json truck = node("Truck");
    truck["tag"] = "Vehicle";
    // The truck stands away from the origin on purpose: an effect that snapped to its new parent
    // would read x 10 below, where one that stays put reads 0.
    truck["position"] = {10, 0, 5};
    start(json{{"objects", json::array({rain, truck})}});
    // The two waits bracket the delay: at 1.9 s the effect is still under Rain, at 2.1 s it hangs
    // under Truck.
    seconds(1.9f);
    EXPECT_EQ(find("Rain/Effect").parent()->name, "Rain");
    seconds(0.2f);
    engine::game_object& effect = find("Truck/Effect");
    EXPECT_EQ(effect.children().size(), 20u);  // the streaks came with it
    EXPECT_NEAR(effect.position().x, 0, 1e-4);  // it kept its world position
    // The streaks fall and start again at the top.
    const float y0 = effect.child(0)->local_position().y;
    frames(1);
    // Checks for a change and not for a lower value, because a streak that has just started again
    // at the top would be higher than before.
    EXPECT_NE(effect.child(0)->local_position().y, y0);
}

TEST_F(PresentationScene, RainStaysWithoutAVehicle) {
    json rain = node("Rain", json::array({{{"type", "RainFallow"}, {"Effect", "Rain/Effect"}}}), json::array({node("Effect")}));
    start(json{{"objects", json::array({rain})}});
    // Three seconds is well past the two-second delay, so the effect has had its chance to move
    // and stayed for want of a vehicle.
    seconds(3);
    EXPECT_EQ(find("Rain/Effect").parent()->name, "Rain");
    EXPECT_TRUE(engine::debug_log::contains("RainFallow: no vehicle to follow"));
}

// Three presses in one scene write three names; a press in the next scene, whose count starts at
// 0 again, writes a fourth instead of overwriting the first; a file already on disk is skipped.
TEST_F(PresentationScene, ScreenshotKeyNeverOverwritesAnEarlierShot) {
    json scene{{"objects", json::array({node("Shots", json::array({{{"type", "ScrenShotCapture"}}}))})}};
    // The same scene is given twice so that load(1) brings in a fresh component with its count
    // back at 0.
    start(std::vector<json>{scene, scene});
    const std::filesystem::path shots = dir_ / "data";
    std::filesystem::create_directories(shots);
    rt_->app().set_data_directory(shots.string());
    // Takes the second name before any press, so the first scene's three shots must be 0, 2 and 3.
    std::ofstream(shots / "ScrenShot1.png") << "a shot of an earlier run";
    // One frame sees the key down and the next sees it up, so each call is a press of its own and
    // not one long hold.
    auto press = [&] {
        rt_->input().press("p");
        frames(1);
        rt_->input().release("p");
        frames(1);
    };
    press(), press(), press();
    rt_->scenes().load(1);
    frames(2);
    // The count is back at 0 here, so names 0 to 3 are passed over as taken and 4 is the first one
    // free.
    press();
    auto asked = rt_->app().take_screenshot_requests();
    // Stops the test on a wrong count, because the loop below indexes four entries.
    ASSERT_EQ(asked.size(), 4u);
    const char* names[] = {"ScrenShot0.png", "ScrenShot2.png", "ScrenShot3.png", "ScrenShot4.png"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(std::filesystem::path(asked[i]).filename(), names[i]);
    std::ifstream kept(shots / "ScrenShot1.png");
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    // The names alone would not show that the earlier file was left untouched, so its content is
    // read back as well.
    EXPECT_EQ(text, "a shot of an earlier run");
}

// A link planted at a shot's name, even one to nowhere, keeps the name: the shot never goes
// through it to wherever it leads.
TEST_F(PresentationScene, ScreenshotKeySkipsALinkAtAName) {
    json scene{{"objects", json::array({node("Shots", json::array({{{"type", "ScrenShotCapture"}}}))})}};
    start(std::vector<json>{scene});
    const std::filesystem::path shots = dir_ / "data";
    std::filesystem::create_directories(shots);
    rt_->app().set_data_directory(shots.string());
    // The link's target is never created. std::filesystem::exists follows links and would report
    // this name as free, so the lookup has to notice the link itself.
    std::filesystem::create_symlink(dir_ / "elsewhere.png", shots / "ScrenShot0.png");
    rt_->input().press("p");
    frames(1);
    auto asked = rt_->app().take_screenshot_requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(std::filesystem::path(asked[0]).filename(), "ScrenShot1.png");
}

// A script's key is the key a player presses: written as a window names it or not, it reaches the
// screenshot key as the real key does.
TEST_F(PresentationScene, AScriptsKeyPressReachesTheScreenshotKey) {
    start(json{{"objects", json::array({node("Shots", json::array({{{"type", "ScrenShotCapture"}}}))})}});
    const std::filesystem::path shots = dir_ / "data";
    std::filesystem::create_directories(shots);
    rt_->app().set_data_directory(shots.string());
    std::ostringstream out, err;
    app::script_runner runner(*rt_, 1.0f / 60, out, err);
    // Three presses in all: one with the capital letter, one with the small one, and one spelt out
    // as down and up. The frames between them let the game see each press separately.
    ASSERT_EQ(runner.run(std::vector<std::string>{"key press P", "frames 2", "key press p", "frames 2", "key down P",
                                                  "frames 1", "key up P", "frames 1"}),
              app::script_result::finished)
        << err.str();
    // One request for each press: a spelling that did not reach the key would leave fewer than 3,
    // and a held key that fired again on a later frame would give more.
    EXPECT_EQ(rt_->app().take_screenshot_requests().size(), 3u) << out.str();
}

// And the keys that edit an input field reach the one a finger focused, as a real key's do.
TEST_F(PresentationScene, AScriptsEditKeysReachTheFocusedField) {
    // The canvas is anchored from corner to corner with no size of its own to add, so it fills the
    // screen, and the touch at 0.5 0.5 lands on the field.
    json canvas = node("Canvas", json::array({{{"type", "Canvas"}}, {{"type", "RectTransform"}, {"anchor_min", {0, 0}},
                                                                        {"anchor_max", {1, 1}}, {"size_delta", {0, 0}}}}),
                       json::array({node("Name", json::array({{{"type", "RectTransform"}, {"size_delta", {300, 50}}},
                                                              {{"type", "Image"}}, {{"type", "InputField"}, {"text", "Ali"}}}))}));
    start(json{{"objects", json::array({canvas})}});
    frames(1);
    std::ostringstream out, err;
    app::script_runner runner(*rt_, 1.0f / 60, out, err);
    // The text shows who has the focus. Before the touch a backspace leaves "Ali" alone; after it,
    // one backspace gives "Al"; return ends the editing, so the last backspace changes nothing.
    // The key is written both as "backspace" and "Backspace".
    ASSERT_EQ(runner.run(std::vector<std::string>{"key press backspace", "frames 1", "expect text Canvas/Name Ali",
                                                  "touch down 0.5 0.5", "touch up 0.5 0.5", "key press Backspace",
                                                  "frames 1", "expect text Canvas/Name Al", "key press return", "frames 1",
                                                  "key press backspace", "frames 1", "expect text Canvas/Name Al"}),
              app::script_result::finished)
        << err.str();
}

// The stored value reads the other way round from what its name suggests: 1 is silent and 0 plays.
// Music is switched by the manager during a frame, so each change of the key needs one before the
// check.
TEST_F(PresentationScene, ButtonSoundsFollowTheSoundKey) {
    json sounds = node("Sounds", json::array({{{"type", "AudioSource"}},
                                              {{"type", "SoundManager"}, {"audioSource", "Sounds"},
                                               {"buttonClickSound", "click"}, {"notBuyingSound", "nope"}, {"anases", "Music"}}}));
    start(json{{"objects", json::array({sounds, node("Music")})}}, {misctest::row(game::keys::Sound, 1)});
    auto& manager = get<game::SoundManager>("Sounds");
    frames(1);
    EXPECT_FALSE(find("Music").active_self());
    manager.ButtonClickManager();
    // With the sound off, a click plays nothing and leaves a log line instead.
    EXPECT_TRUE(rt_->audio().played.empty());
    EXPECT_TRUE(engine::debug_log::contains("ses kapalı"));
    game::write(prefs(), game::keys::Sound, 0);
    frames(1);
    EXPECT_TRUE(find("Music").active_self());
    manager.ButtonClickManager();
    manager.notBuying();
    // Both sounds must have been asked for, in the order of the calls; the size is asserted first
    // because the entries are indexed next.
    ASSERT_EQ(rt_->audio().played.size(), 2u);
    EXPECT_EQ(rt_->audio().played[0], "click");
    EXPECT_EQ(rt_->audio().played[1], "nope");
    // Another value changes nothing.
    game::write(prefs(), game::keys::Sound, 2);
    // Music is switched off by hand first: if 2 were treated like 0, the next frame would switch
    // it back on.
    find("Music").set_active(false);
    frames(1);
    EXPECT_FALSE(find("Music").active_self());
}

}  // namespace

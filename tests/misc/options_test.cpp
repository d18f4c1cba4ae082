// The graphics options screen and the settings screen, each with its own encodings.
#include <gtest/gtest.h>

#include "engine/ui.h"
#include "engine/post_effects.h"
#include "game/menu/options.h"
#include "game/menu/settings.h"
#include "tests/misc/scene_fixture.h"

namespace {

using misctest::json;
using misctest::node;
using misctest::row;
namespace keys = game::keys;

// A bare object with a text component, enough for a screen to write its output into.
json label(const std::string& name) { return node(name, json::array({{{"type", "Text"}}})); }

// Builds the graphics screen: the outputs are children of UI, hence the "UI/..." paths in the
// component's fields, and Blur is a separate object whose effect starts disabled so that opening
// the screen has something to switch on. The AudioSource shares the object with Options, and the
// sounds are plain names that the tests look for in the list of played clips.
json options_scene() {
    json ui = node("UI", json::array(), json::array({label("Resolution"), label("FullScreen"), label("Quality"), label("Bloom"),
                                                     node("Name", json::array({{{"type", "InputField"}}}))}));
    json options = node("Options", json::array({{{"type", "AudioSource"}},
                                                {{"type", "Options"}, {"PlayerNameInput", "UI/Name"}, {"ResolutionOutput", "UI/Resolution"},
                                                 {"FullScreenOutput", "UI/FullScreen"}, {"QualityOutput", "UI/Quality"},
                                                 {"BloomOutput", "UI/Bloom"}, {"ButtonSound", "click"}, {"Back", "back"},
                                                 {"Blur", "Blur"}}}));
    json blur = node("Blur", json::array({{{"type", "BlurEffect"}, {"enabled", false}}}));
    return json{{"objects", json::array({ui, options, blur})}};
}

class OptionsScreens : public misctest::scene_fixture {
protected:
    // Looks the label up again on every call and returns a copy, so a string kept from before a
    // frame doesn't change with it.
    std::string text(const std::string& path) { return get<engine::ui_text>(path).text; }
};

// With an empty store each setting falls back to its first choice: index 0 is 640x480 for the
// resolution and Fastest for the quality. Labels and the application's own state are both checked,
// since either could be right without the other.
TEST_F(OptionsScreens, AFreshInstallStartsSmallWindowedFastestWithoutBloom) {
    start(options_scene());
    frames(2);
    EXPECT_EQ(text("UI/Resolution"), "640x480");
    EXPECT_EQ(text("UI/FullScreen"), "False");
    EXPECT_EQ(text("UI/Quality"), "Fastest");
    EXPECT_EQ(text("UI/Bloom"), "False");
    EXPECT_EQ(get<engine::ui_input_field>("UI/Name").text, "");
    EXPECT_EQ(rt_->app().screen_width(), 640);
    EXPECT_EQ(rt_->app().screen_height(), 480);
    EXPECT_FALSE(rt_->app().full_screen());
    EXPECT_EQ(rt_->app().quality_level(), 0);
}

// The stored value is an index into three sizes, not a size. Starting from 0, the presses go 1, 2
// and back to 0.
TEST_F(OptionsScreens, NextResolutionThreeTimesReturnsTo640x480) {
    start(options_scene());
    frames(1);
    auto& o = get<game::Options>("Options");
    const struct {
        int width, height;
        const char* label;
    } expected[] = {{800, 600, "800x600"}, {1280, 720, "1280x720"}, {640, 480, "640x480"}};
    for (auto& e : expected) {
        o.NextResolution();
        // The screen and the label are checked a frame after the press.
        frames(1);
        EXPECT_EQ(rt_->app().screen_width(), e.width);
        EXPECT_EQ(rt_->app().screen_height(), e.height);
        EXPECT_EQ(text("UI/Resolution"), e.label);
    }
    EXPECT_EQ(game::read(prefs(), keys::Resolution), 0);
    o.PreviousResolution();
    // Stepping back from 0 wraps to 2, the last index. No frame runs in between, so the press
    // itself must write the store.
    EXPECT_EQ(game::read(prefs(), keys::Resolution), 2);
    // Three steps forward and one back make four presses, with one sound for each.
    EXPECT_EQ(rt_->audio().played.size(), 4u);
}

// The store is filled before the run, so this covers both directions: stored choices reach the
// screen, and presses reach the store.
TEST_F(OptionsScreens, ButtonsStoreTheirChoicesAndTheNameIsKept) {
    start(options_scene(), {row(keys::Quality, 4), row(keys::FullScreen, 1), row(keys::Bloom, 1),
                            row(keys::PLayerName, std::string("Ayse"))});
    frames(1);
    auto& o = get<game::Options>("Options");
    EXPECT_EQ(get<engine::ui_input_field>("UI/Name").text, "Ayse");
    EXPECT_EQ(text("UI/Quality"), "Fantastic");
    EXPECT_TRUE(rt_->app().full_screen());
    // Index 4 is the last quality on this screen, so the next one wraps to 0, and stepping back
    // from 0 returns to 4.
    o.NextQuality();
    EXPECT_EQ(game::read(prefs(), keys::Quality), 0);
    o.PreviousQuality();
    EXPECT_EQ(game::read(prefs(), keys::Quality), 4);
    o.ChangeFullScreen();
    o.ChangeBloom();
    // The application's full-screen state and the bloom label follow after a frame, so both are
    // compared only then.
    frames(1);
    EXPECT_EQ(game::read(prefs(), keys::FullScreen), 0);
    EXPECT_EQ(game::read(prefs(), keys::Bloom), 0);
    EXPECT_FALSE(rt_->app().full_screen());
    EXPECT_EQ(text("UI/Bloom"), "False");
    get<engine::ui_input_field>("UI/Name").set_text("Mehmet");
    frames(1);
    EXPECT_EQ(game::read(prefs(), keys::PLayerName), "Mehmet");
    // Opening and leaving the screen switch the blur on and off at once, with no frame needed.
    // Leaving also plays its own sound, so that must be the last one in the list.
    o.OpenOptions();
    EXPECT_TRUE(get<engine::blur_effect>("Blur").enabled());
    o.BackVoid();
    EXPECT_FALSE(get<engine::blur_effect>("Blur").enabled());
    EXPECT_EQ(rt_->audio().played.back(), "back");
}

TEST_F(OptionsScreens, StoredValuesOutsideTheListsLeaveTheScreenAlone) {
    start(options_scene(), {row(keys::Resolution, 9), row(keys::Quality, -3)});
    // The baseline is read before the frames run, so the comparison shows whether running the
    // screen with 9 and -3 in the store changes anything.
    const int w = rt_->app().screen_width(), q = rt_->app().quality_level();
    frames(2);
    EXPECT_EQ(rt_->app().screen_width(), w);
    EXPECT_EQ(rt_->app().quality_level(), q);
    // A step from the out-of-range 9 lands on 0 and not on 10, so one press brings the index back
    // into the list.
    get<game::Options>("Options").NextResolution();
    EXPECT_EQ(game::read(prefs(), keys::Resolution), 0);
}

// Builds the second settings screen, where the toggles call operations on the Settings object by
// name. The op strings must match the registered names, including "amplifyColor_Sea" for the
// grading toggle, which has nothing to do with the Sea toggle.
json settings_scene() {
    auto toggle = [](const std::string& n, const std::string& op) {
        return node(n, json::array({{{"type", "Toggle"}, {"on_value_changed", json::array({{{"target", "Settings"}, {"op", op}}})}}}));
    };
    json ui = node("UI", json::array(), json::array({toggle("Ambient", "Set_AmbientSound"), toggle("Sea", "Set_Sea"),
                                                     toggle("Grade", "amplifyColor_Sea"), label("Resolution"), label("Quality")}));
    json settings = node("Settings", json::array({{{"type", "Settings"}, {"AmbientSound", "UI/Ambient"}, {"Sea", "UI/Sea"},
                                                  {"amplifyColor", "UI/Grade"}, {"resolutionState", "UI/Resolution"},
                                                  {"qualityState", "UI/Quality"}}}));
    return json{{"objects", json::array({ui, settings})}};
}

// The key is the one the options screen uses, but the encoding differs: here the value is a number
// such as 720, there an index from 0 to 2. A value written by one screen therefore doesn't mean
// the same to the other.
TEST_F(OptionsScreens, SettingsOnAFreshInstallWrites720) {
    start(settings_scene());
    frames(1);
    EXPECT_EQ(game::read(prefs(), keys::Resolution), 720);
    EXPECT_EQ(text("UI/Resolution"), "720P");
    EXPECT_FALSE(get<engine::ui_toggle>("UI/Sea").is_on);
}

// A toggle that is on is stored as 3 and one that is off as 0, so the stored 3 must bring Sea up
// switched on.
TEST_F(OptionsScreens, SettingsTogglesStoreTheirStateAfterTheWait) {
    start(settings_scene(), {row(keys::Sea, 3), row(keys::Resolution, 1080), row(keys::Quality, 3)});
    frames(1);
    EXPECT_TRUE(get<engine::ui_toggle>("UI/Sea").is_on);
    EXPECT_EQ(text("UI/Resolution"), "1080P");
    EXPECT_EQ(text("UI/Quality"), "Good");
    // Changed twice within 0.3 s: only the final state is stored.
    auto& grade = get<engine::ui_toggle>("UI/Grade");
    grade.set_is_on(true);
    // Six frames are 0.1 s. The first wait ends 0.3 s after the first change and the second 0.4 s
    // after it.
    frames(6);
    grade.set_is_on(false);
    // The key must still be missing here, which is not the same as holding 0: nothing may be
    // written before a wait ends.
    EXPECT_FALSE(prefs().has_key("amplifyColor"));
    seconds(0.25f);  // the first routine's wait is over: it reads the toggle as it is now
    EXPECT_EQ(game::read(prefs(), keys::amplifyColor), 0);
    // By now 0.55 s have passed since the first change, so the second wait is over too and its
    // write must leave the same 0.
    seconds(0.2f);
    EXPECT_EQ(game::read(prefs(), keys::amplifyColor), 0);
    get<engine::ui_toggle>("UI/Ambient").set_is_on(true);
    seconds(0.4f);
    EXPECT_EQ(game::read(prefs(), keys::AmbientSound), 3);
}

// Values go to the store exactly as passed, even those without a label of their own.
TEST_F(OptionsScreens, SettingsButtonsStoreWhatTheyPass) {
    start(settings_scene());
    frames(1);
    auto& s = get<game::Settings>("Settings");
    // On this screen Fantastic is 5, while the options screen stores it as 4 under the same key.
    // The 2 comes straight after the 3, so its Good holds whether the label is rewritten or left
    // as it was.
    const struct {
        int id;
        const char* label;
    } quality[] = {{0, "Fastest"}, {5, "Fantastic"}, {3, "Good"}, {2, "Good"}};
    for (auto& q : quality) {
        s.SetQualityLevel(q.id);
        EXPECT_EQ(game::read(prefs(), keys::Quality), q.id);
        EXPECT_EQ(text("UI/Quality"), q.label);
    }
    // The label for 506 has no P, unlike 720P and 1080P. The unknown 333 is stored all the same
    // but leaves the old label standing, so label and store then differ.
    s.SetResolution(506);
    EXPECT_EQ(text("UI/Resolution"), "506");
    s.SetResolution(333);
    EXPECT_EQ(game::read(prefs(), keys::Resolution), 333);
    EXPECT_EQ(text("UI/Resolution"), "506");
}

}  // namespace

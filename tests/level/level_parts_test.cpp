// The small level components: time formatting, the elapsed-time label, the alternative pause
// menu, the developer keys and the level-wide mute.
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/type_registry.h"
#include "game/level/format_seconds_script.h"
#include "game/level/pause_men.h"
#include "game/presentation/clsoe_stop_audio.h"
#include "tests/level/level_test_support.h"

namespace leveltest {
namespace {

namespace keys = game::keys;

// --- FormatSeconds --------------------------------------------------------------------------------

struct format_case {
    // The input is in seconds; the expected text is minutes, seconds and hundredths, so 75.5 reads
    // 01:15.50.
    float seconds;
    const char* text;
};

TEST(LevelFormatSeconds, MinutesSecondsAndHundredths) {
    // Hundredths are cut, not rounded: 59.999 stays at 00:59.99 instead of turning into a full
    // minute. Minutes never roll over into hours, so 3600 gives 60:00.00 and 6000 widens the field
    // to three digits.
    const format_case cases[] = {{0, "00:00.00"},    {59.999f, "00:59.99"},    {3600, "60:00.00"},
                                 {75.5f, "01:15.50"}, {6000, "100:00.00"},      {0.07f, "00:00.07"}};
    // The free function and the component's method of the same name must agree, so every row goes
    // through both.
    game::FormatSecondsScript script;
    for (const auto& c : cases) {
        EXPECT_EQ(game::FormatSeconds(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(script.FormatSeconds(c.seconds), c.text) << c.seconds;
    }
}

// --- Timer ----------------------------------------------------------------------------------------

class LevelTimer : public level_fixture {};

// The label's fields are minutes, seconds and hundredths. After the starting frame, 100 steps of
// 0.25 make 25 s. With the time scale at 0, another 145 steps add 36.25 s, giving 61.25 s or 01 :
// 01 : 25. A clock that followed scaled time would stay at 25.
TEST_F(LevelTimer, CountsEngineTimeEvenWhilePaused) {
    start(1, {}, json{{"objects", json::array({{{"name", "Clock"},
                                                {"components", json::array({{{"type", "Text"}}, {{"type", "Timer"}, {"timerLabel", "Clock"}}})}}})}});
    // Quarter seconds add up exactly, so the label can be read to the hundredth.
    const float step = 0.25f;
    rt().frame(step);  // the timer's first frame: the clock starts here
    for (int i = 0; i < 100; ++i) rt().frame(step);
    EXPECT_EQ(text_of("Clock"), "00 : 25 : 00");
    rt().time().set_time_scale(0);
    for (int i = 0; i < 145; ++i) rt().frame(step);
    EXPECT_EQ(text_of("Clock"), "01 : 01 : 25");
}

// --- PauseMen -------------------------------------------------------------------------------------

class LevelPauseMen : public level_fixture {
protected:
    // Builds a pause menu whose fields name their objects by path, with the panel inactive at
    // first so that a test can see Pause turn it on. The index picks the level, which matters to
    // Retry. The result is a plain component because the tests drive it through op names.
    engine::component& start_menu(int index, const rows& stored = {}) {
        json menu = {{"name", "Pause"},
                     {"components", json::array({{{"type", "PauseMen"},
                                                  {"PauseMenu", "Pause/Menu"},
                                                  {"LoadingText", "Pause/Loading"},
                                                  {"AllScore", "Pause/Menu/Score"}}})},
                     {"children", json::array({{{"name", "Menu"}, {"active", false}, {"children", json::array({text("Score")})}}, text("Loading")})}};
        start(index, stored, json{{"objects", json::array({menu})}});
        frames(1);
        return *get<game::PauseMen>("Pause");
    }
};

TEST_F(LevelPauseMen, PauseShowsTheCoinsAndStopsTime) {
    // With no coins stored the line must read 0. Each pass starts the level again with its own
    // store, so the component is fetched anew.
    for (auto [stored, line] : {std::pair{rows{}, "Total Score is :   0"}, std::pair{rows{row(keys::Coins, 75)}, "Total Score is :   75"}}) {
        SCOPED_TRACE(line);
        engine::component& pm = start_menu(4, stored);
        ASSERT_TRUE(engine::call_op(pm, "Pause"));
        EXPECT_TRUE(active("Pause/Menu"));
        EXPECT_EQ(text_of("Pause/Menu/Score"), line);
        EXPECT_EQ(rt().time().time_scale(), 0.0f);
        ASSERT_TRUE(engine::call_op(pm, "Resume"));
        EXPECT_FALSE(active("Pause/Menu"));
        EXPECT_EQ(rt().time().time_scale(), 1.0f);
    }
}

struct pause_leave_case {
    const char* op;
    const char* scene_after;
    // GoogleTest finds this by argument lookup and prints the op in failure messages instead of
    // the struct's raw bytes.
    friend void PrintTo(const pause_leave_case& c, std::ostream* os) { *os << c.op; }
};

class LevelPauseMenLeave : public LevelPauseMen, public ::testing::WithParamInterface<pause_leave_case> {};

TEST_P(LevelPauseMenLeave, WaitsWithTimeRunningAndLoads) {
    engine::component& pm = start_menu(4);
    // Pausing first puts the time scale at 0, so the later check for 1 proves that leaving
    // restored it.
    engine::call_op(pm, "Pause");
    ASSERT_TRUE(engine::call_op(pm, GetParam().op));
    // Read before the next frame, because the scene holding this label is replaced once the load
    // goes through.
    EXPECT_EQ(text_of("Pause/Loading"), "Please Wait...");
    EXPECT_EQ(rt().time().time_scale(), 1.0f);
    frames(1);
    EXPECT_EQ(rt().scenes().current_name(), GetParam().scene_after);
    EXPECT_EQ(game::read(store(), keys::Coins), 0) << "the pause menu saves nothing";
}

INSTANTIATE_TEST_SUITE_P(Ops, LevelPauseMenLeave,
                         ::testing::Values(pause_leave_case{"Retry", "Level4"}, pause_leave_case{"Exit", "Garage Bus"}),
                         [](const auto& info) { return std::string(info.param.op); });

// --- developer keys -------------------------------------------------------------------------------

struct key_case {
    const char* name;
    const char* key;
    const char* scene_after;
    bool quits;
    friend void PrintTo(const key_case& c, std::ostream* os) { *os << c.name; }
};

class LevelKeys : public level_fixture, public ::testing::WithParamInterface<key_case> {};

TEST_P(LevelKeys, EachKeyDoesItsOwnThing) {
    const key_case& c = GetParam();
    // All the key components share one object, so each row also checks that the others ignore a
    // key that isn't theirs.
    json keys_object = {{"name", "Keys"},
                        {"components", json::array({{{"type", "RestartScene"}, {"Scene", "Level2"}},
                                                    {{"type", "ChangeSceneWithReturn"}, {"scene", "Garage Bus"}},
                                                    {{"type", "Quit"}, {"esc", "escape"}},
                                                    {{"type", "Quit"}}})}};  // no key: never quits
    // Starting in level 5, which no key loads, lets an unchanged scene be told apart from a
    // restart into Level2.
    start(5, {}, json{{"objects", json::array({keys_object})}});
    frames(2);
    rt().input().press(c.key);
    frames(1);
    rt().input().release(c.key);
    frames(1);
    EXPECT_EQ(rt().scenes().current_name(), c.scene_after);
    // Quitting is read as a request flag, and the scene stays Level5 in that row.
    EXPECT_EQ(rt().app().quit_requested(), c.quits);
}

INSTANTIATE_TEST_SUITE_P(Keys, LevelKeys,
                         ::testing::Values(key_case{"restart", "r", "Level2", false}, key_case{"return", "return", "Garage Bus", false},
                                           key_case{"quit", "escape", "Level5", true}, key_case{"other", "x", "Level5", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- ClsoeStopAudio -------------------------------------------------------------------------------

class LevelMute : public level_fixture {
protected:
    // A and B start active and Off inactive. Late is only a template, so it isn't in the scene
    // until a test instantiates it.
    game::ClsoeStopAudio& start_sources() {
        auto source = [](const std::string& name, bool on) {
            return json{{"name", name}, {"active", on}, {"components", json::array({{{"type", "AudioSource"}}})}};
        };
        json doc = {{"objects", json::array({{{"name", "Mute"}, {"components", json::array({{{"type", "ClsoeStopAudio"}}})}},
                                              source("A", true), source("B", true), source("Off", false)})},
                    {"templates", json::array({source("Late", true)})}};
        start(1, {}, doc);
        return *get<game::ClsoeStopAudio>("Mute");
    }
};

TEST_F(LevelMute, SilencesWhatPlayedAtTwoSecondsOnly) {
    game::ClsoeStopAudio& mute = start_sources();
    // One second is before the collection at two seconds, so this first mute has nothing to act
    // on. The next 1.5 s bring the total to 2.5 s, past that point.
    seconds(1);
    mute.MuteAudio();
    EXPECT_TRUE(active("A")) << "muted before the sources were collected";
    seconds(1.5f);
    EXPECT_EQ(mute.a_source.size(), 2u) << "an inactive source was collected";
    // Created after the collection, so muting must leave it playing.
    engine::game_object* late = rt().instantiate(*rt().active_scene()->find_template("Late"));
    mute.MuteAudio();
    EXPECT_FALSE(active("A"));
    EXPECT_FALSE(active("B"));
    EXPECT_TRUE(late->active_in_hierarchy());
    mute.UnMuteAudio();
    EXPECT_TRUE(active("A"));
    EXPECT_TRUE(active("B"));
}

TEST_F(LevelMute, ASourceGoneSinceIsSkipped) {
    game::ClsoeStopAudio& mute = start_sources();
    seconds(2.5f);
    at("A")->destroy();
    // Lets the destruction take effect before muting. The collected list still has an entry for A,
    // which must be skipped with a warning while B is still silenced.
    frames(1);
    mute.MuteAudio();
    EXPECT_FALSE(active("B"));
    EXPECT_TRUE(logged_warning_with("no longer in the scene"));
}

}  // namespace
}  // namespace leveltest

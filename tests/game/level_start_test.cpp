// Starting a level from the menu's list: the fade, the level circle and the background load of
// scene entry + 1, played on the real menu scene with small stand-in level scenes.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/game/menu_test_support.h"

namespace menutest {
namespace {

namespace keys = game::keys;

const std::string L = "Canvas/SelectLevelsnow/LevelList/Level";
const std::string percent = "Canvas/FadeBackGround/Percent";
const std::string circle = "Canvas/FadeBackGround/Circle";

class MainMenuLevelStart : public menu_fixture {
protected:
    // The menu (scene 0) followed by `levels` empty level scenes named "Level1" and up.
    engine::runtime& start_with_levels(int levels, const rows& stored = {},
                                       const std::string& menu_file = menu_scene_file()) {
        start(stored, menu_file);
        std::vector<engine::build_entry> list{{"MainMenu", menu_file}};
        for (int i = 1; i <= levels; ++i) {
            const std::string name = "Level" + std::to_string(i);
            list.push_back({name, write_scene(name + ".json", R"({"objects": [{"name": ")" + name + R"(Ground"}]})")});
        }
        rt().scenes().set_build_list(list);
        return rt();
    }

    // Frames run until the scene changes, at most `limit`; the count, or nullopt if it never did.
    std::optional<int> frames_until_switch(int limit, const std::function<void()>& each_frame = {}) {
        const engine::scene* menu_scene = rt().active_scene();
        for (int n = 1; n <= limit; ++n) {
            frames(1);
            if (rt().active_scene() != menu_scene) return n;
            if (each_frame) each_frame();
        }
        return std::nullopt;
    }

    // The level circle's text as a number ("80 %" -> 80).
    int shown_percent() const {
        const std::string t = text(percent);
        EXPECT_EQ(t.substr(t.size() - 2), " %") << t;
        return std::atoi(t.c_str());
    }
};

TEST_F(MainMenuLevelStart, PlayLoadsTheChosenEntrysSceneFourSecondsAfterTheTap) {
    for (int entry : {0, 2}) {
        SCOPED_TRACE(entry);
        start_with_levels(3, {row(keys::CurrentLevelUnlocked, 2)});
        seconds(3);
        click("Canvas/MainMenu/Levels");
        click(L + std::to_string(entry + 1));
        click("Canvas/SelectLevelsnow/Play");
        EXPECT_TRUE(active("Canvas/FadeBackGround"));
        EXPECT_TRUE(menu().starting_game());

        // Nothing is asked of the engine for 4 s (240 frames); then the background load starts.
        int asked_at = 0;
        for (int n = 1; n <= 250 && !asked_at; ++n) {
            frames(1);
            if (rt().scenes().pending()) asked_at = n;
        }
        EXPECT_GE(asked_at, 239);
        EXPECT_LE(asked_at, 241);
        ASSERT_TRUE(rt().scenes().pending());
        EXPECT_EQ(rt().scenes().pending()->index, entry + 1);
        EXPECT_TRUE(rt().scenes().pending()->background);
        EXPECT_EQ(rt().scenes().current_index(), 0);
        // The circle is at about 80 % when the load begins.
        EXPECT_GE(shown_percent(), 79);
        EXPECT_LE(shown_percent(), 81);

        // The engine switches as soon as the scene is ready: the next frame.
        EXPECT_EQ(frames_until_switch(5), 1);
        EXPECT_EQ(rt().scenes().current_index(), entry + 1);
        EXPECT_NE(rt().active_scene()->find("Level" + std::to_string(entry + 1) + "Ground"), nullptr);
    }
}

TEST_F(MainMenuLevelStart, OnlyTheFirstStartCounts) {
    struct tap_case {
        const char* what;
        std::function<void()> taps;
    };
    const std::vector<tap_case> cases = {
        {"two entries in one frame", [this] { menu().StartGame(0), menu().StartGame(1); }},
        {"play twice, then another entry and play again",
         [this] {
             click(L + "1");
             click("Canvas/SelectLevelsnow/Play");
             click("Canvas/SelectLevelsnow/Play");
             seconds(2);
             click(L + "2");
             click("Canvas/SelectLevelsnow/Play");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start_with_levels(2, {row(keys::CurrentLevelUnlocked, 1)});
        seconds(3);
        click("Canvas/MainMenu/Levels");
        c.taps();
        ASSERT_TRUE(frames_until_switch(300));
        EXPECT_EQ(rt().scenes().current_index(), 1);
        // No later load follows the first.
        const engine::scene* level = rt().active_scene();
        seconds(6);
        EXPECT_EQ(rt().active_scene(), level);
        EXPECT_FALSE(rt().scenes().pending());
    }
}

TEST_F(MainMenuLevelStart, TheCircleNeverShowsMoreThanNinetyPercent) {
    // At the scene's own speed the load comes before the cap; at 100 % a second the circle sits
    // at 90 % for three seconds before it.
    for (float speed : {20.0f, 100.0f}) {
        SCOPED_TRACE(speed);
        std::string file = menu_variant([speed](nlohmann::json& m) { m["loadingEnter"]["enterkatsayi"] = speed; });
        start_with_levels(1, {}, file);
        seconds(3);
        menu().StartGame(0);
        int highest = 0, frames_at_cap = 0;
        auto switched = frames_until_switch(300, [&] {
            const int shown = shown_percent();
            highest = std::max(highest, shown);
            if (shown == 90) ++frames_at_cap;
            EXPECT_LE(get<engine::ui_image>(circle)->fill_amount, 0.9f + 1e-6f);
        });
        ASSERT_TRUE(switched);
        EXPECT_LE(highest, 90);
        if (speed == 100.0f) EXPECT_GT(frames_at_cap, 150);
        else EXPECT_EQ(frames_at_cap, 0);
    }
}

TEST_F(MainMenuLevelStart, AnEntryWithoutALevelSceneIsRefusedAndTheMenuStaysUsable) {
    start_with_levels(2);
    seconds(3);
    for (int entry : {2, 9, -1, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(entry);
        engine::debug_log::clear();
        menu().StartGame(entry);
        EXPECT_TRUE(engine::debug_log::contains("MainMenu: level entry " + std::to_string(entry) + " has no level scene"));
        EXPECT_FALSE(active("Canvas/FadeBackGround"));
        EXPECT_FALSE(menu().starting_game());
    }
    seconds(5);
    EXPECT_EQ(rt().scenes().current_index(), 0);
    EXPECT_FALSE(rt().scenes().pending());
    // A level that exists still starts.
    menu().StartGame(1);
    ASSERT_TRUE(frames_until_switch(300));
    EXPECT_EQ(rt().scenes().current_index(), 2);
}

TEST_F(MainMenuLevelStart, PlayWithNoChosenEntryStartsNothing) {
    // A stored choice outside the list leaves no entry chosen.
    start_with_levels(20, {row(keys::CurrentLevelNumber, 20)});
    seconds(3);
    click("Canvas/MainMenu/Levels");
    engine::debug_log::clear();
    click("Canvas/SelectLevelsnow/Play");
    EXPECT_TRUE(engine::debug_log::contains("MainMenu: no level entry is chosen (20 is not one of the 20 entries)"));
    EXPECT_FALSE(menu().starting_game());
    seconds(5);
    EXPECT_EQ(rt().scenes().current_index(), 0);
    click(L + "1");
    click("Canvas/SelectLevelsnow/Play");
    ASSERT_TRUE(frames_until_switch(300));
    EXPECT_EQ(rt().scenes().current_index(), 1);
}

TEST_F(MainMenuLevelStart, EntriesAreTheDayScenesOfTheShippedBuildList) {
    for (int entry : {0, 9}) {
        SCOPED_TRACE(entry);
        start();
        ASSERT_TRUE(rt().scenes().load_build_list(std::string(DRIVESIM_ASSETS_DIR) + "/scenes/build_list.json"));
        seconds(3);
        menu().StartGame(entry);
        ASSERT_TRUE(frames_until_switch(300));
        EXPECT_EQ(rt().scenes().current_index(), entry + 1);
        EXPECT_EQ(rt().scenes().current_name(), "Level" + std::to_string(entry + 1));
    }
}

}  // namespace
}  // namespace menutest

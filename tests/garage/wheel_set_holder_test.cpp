// The game's scenes keep the holder object of every wheel set but the first switched off. A set
// that is fitted (browsed in the shop, loaded on a level's copy, drawn for a display vehicle) must
// still come into view with its wheels; nothing above the car's parts is switched on for it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "game/garage/random_tuning.h"
#include "game/garage/tuning_controller.h"
#include "game/menu/main_menu.h"
#include "tests/garage/tuning_test_support.h"

namespace garagetest {
namespace {

namespace keys = game::keys;

const category& wheels() { return categories()[6]; }

class WheelSetHolderTest : public garage_fixture {
protected:
    engine::runtime& start_stored_like_the_game(const rows& stored, json display_components = json::array()) {
        scene_options o;
        o.sets_after_first_off = true;
        o.display_components = std::move(display_components);
        return start(stored, garage_scene(o));
    }
    game::TuningController& shop() const { return *at("Shop")->get_component<game::TuningController>(); }
    void click(const std::string& path) {
        auto* b = at(path)->get_component<engine::ui_button>();
        ASSERT_TRUE(b->is_active_and_enabled()) << path << " is not on screen";
        b->click();
    }
    engine::game_object& spawn() {
        engine::game_object* v = rt_->instantiate(*rt_->active_scene()->find_template("Vehicle1"));
        frames(1);
        return *v;
    }
};

TEST_F(WheelSetHolderTest, TheShopShowsTheSecondSetWhileBrowsingAfterFittingAndAfterBack) {
    start_stored_like_the_game({row(keys::GameScore, 100000)});
    frames(1);
    ASSERT_EQ(shown_parts("Car0", wheels()), std::vector<int>{0});
    shop().OpenCategoryImage(6);
    click("UI/Buttons/Next");
    EXPECT_EQ(shown_parts("Car0", wheels()), std::vector<int>{1}) << "browsing shows the set on the model";
    click("UI/Buttons/Buy");
    click("UI/Buttons/Fit");
    ASSERT_EQ(game::read(store(), keys::WheelSelected(0)), 1);
    click("UI/Back");
    EXPECT_EQ(shown_parts("Car0", wheels()), std::vector<int>{1}) << "the fitted set stays on after Back";
    click("UI/Buttons/Next");  // back to set 0: the second set's wheels go, the first's come back
    EXPECT_EQ(shown_parts("Car0", wheels()), std::vector<int>{0});
}

TEST_F(WheelSetHolderTest, AFittedSecondSetShowsWhenTheShopLoadsTheVehicle) {
    start_stored_like_the_game({row(keys::WheelSelected(1), 1)});
    frames(1);
    at("Menu")->get_component<game::MainMenu>()->currentVehicleNumber = 1;
    frames(1);
    EXPECT_EQ(shown_parts("Car1", wheels()), std::vector<int>{1});
}

TEST_F(WheelSetHolderTest, AHiddenShowroomModelStaysHiddenWhenItsPartsAreFitted) {
    json scene = [] {
        scene_options o;
        o.sets_after_first_off = true;
        return garage_scene(o);
    }();
    for (json& o : scene["objects"])
        if (o["name"] == "Car0") o["active"] = false;
    start({row(keys::WheelSelected(0), 1)}, scene);
    frames(1);
    EXPECT_FALSE(at("Car0")->active_self());
    EXPECT_TRUE(at("Car0/Parts/Wheels/1")->active_self()) << "the set's own holder is switched on";
    EXPECT_FALSE(shown("Car0/Parts/Wheels/1/FL"));
}

struct level_case {
    const char* name;
    int stored_set;
};
void PrintTo(const level_case& c, std::ostream* os) { *os << c.name; }

class WheelSetInLevelTest : public WheelSetHolderTest, public ::testing::WithParamInterface<level_case> {};

TEST_P(WheelSetInLevelTest, TheLevelsCopyShowsExactlyTheFittedSet) {
    const int set = GetParam().stored_set;
    start_stored_like_the_game({row(keys::WheelSelected(0), set)},
                               json::array({{{"type", "TuningLoader"},
                                             {"TuningCar", tuning_car("", "Sport", lists_for::loader)},
                                             {"CarNumber", 0}}}));
    engine::game_object& v = spawn();
    EXPECT_EQ(shown_parts(v.name, wheels()), std::vector<int>{set});
    // Set 0 needs no holder switched on: the second set's stays as the scene stored it.
    if (set == 0) {
        EXPECT_FALSE(at(v.name + "/Parts/Wheels/1")->active_self());
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, WheelSetInLevelTest,
                         ::testing::Values(level_case{"FirstSet", 0}, level_case{"SecondSet", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WheelSetHolderTest, ADisplayVehicleShowsWhicheverSetItDrew) {
    engine::runtime& rt = start_stored_like_the_game(
        {}, json::array({{{"type", "RandomTuning"}, {"TuningCar", tuning_car("", "Sport", lists_for::random)}}}));
    std::vector<engine::game_object*> copies;
    for (int i = 0; i < 24; ++i) {
        copies.push_back(rt.instantiate(*rt.active_scene()->find_template("Vehicle1")));
        copies.back()->name = "Display" + std::to_string(i);
    }
    frames(1);
    int second_sets = 0;
    for (engine::game_object* v : copies) {
        const int drawn = v->get_component<game::RandomTuning>()->WheelSelected;
        second_sets += drawn == 1;
        for (const char* w : road_wheels)
            EXPECT_TRUE(shown(v->name + "/Parts/Wheels/" + std::to_string(drawn) + "/" + w)) << v->name << " " << w;
    }
    // 24 draws of two sets: none of the second is below one in ten million.
    EXPECT_GT(second_sets, 0);
}

}  // namespace
}  // namespace garagetest

/*
 * Checks how spawned vehicles choose their visible parts: TuningLoader takes them from saved
 * selections, RandomTuning draws them. Each test puts the component under test into the scene's
 * vehicle template, instantiates copies and runs a frame before looking. The parts on show are
 * then compared with the component's own selection fields or with expected picks. Bad input, such
 * as an index out of range or an empty list, must be logged and leave the vehicle standing.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "game/garage/random_tuning.h"
#include "game/garage/tuning_loader.h"
#include "tests/garage/tuning_test_support.h"

namespace garagetest {
namespace {

namespace keys = game::keys;

// CarNumber decides whose selection keys the loader reads, so it must match the number used when
// the rows are seeded.
json loader_component(int car_number) {
    json c = tuning_car("", "Sport", lists_for::loader);
    return json::array({{{"type", "TuningLoader"}, {"TuningCar", c}, {"CarNumber", car_number}}});
}

class TuningLoaderTest : public garage_fixture {
protected:
    // A copy of the level template "Vehicle1", made as the level's spawner makes it.
    engine::game_object& spawn(const rows& stored, const json& components) {
        scene_options o;
        // The components go in before the scene is built, so the template already carries them
        // when it is copied.
        o.display_components = components;
        engine::runtime& rt = start(stored, garage_scene(o));
        const engine::object_template* t = rt.active_scene()->find_template("Vehicle1");
        EXPECT_NE(t, nullptr);
        engine::game_object* v = rt.instantiate(*t);
        // The copy's parts are examined only after this frame, which gives its components the
        // chance to start.
        frames(1);
        return *v;
    }
    // Parts are found through the vehicle's name, so copies that live side by side need different
    // names.
    std::vector<std::vector<int>> shown_on(const engine::game_object& v) const {
        std::vector<std::vector<int>> out;
        for (const category& c : categories()) out.push_back(shown_parts(v.name, c));
        return out;
    }
};

using picks = std::array<int, 7>;

// Both arrays follow the order of categories(), from front bumper at 0 to wheels at 6.
struct loader_case {
    const char* name;
    int car_number;
    picks stored;  // -1: no key
    picks expected;
};

class TuningLoaderSelectionTest : public TuningLoaderTest, public ::testing::WithParamInterface<loader_case> {};

TEST_P(TuningLoaderSelectionTest, ShowsExactlyTheFittedPartOfEveryCategory) {
    const loader_case& lc = GetParam();
    rows stored;
    for (std::size_t c = 0; c < 7; ++c) {
        // A negative entry writes no row at all, which is how a category that was never tuned
        // looks in the store.
        if (lc.stored[c] >= 0) stored.insert(row(keys::PartSelected(categories()[c].part, lc.car_number), lc.stored[c]));
        // Another vehicle number's selections must not leak in.
        stored.insert(row(keys::PartSelected(categories()[c].part, lc.car_number + 1), 1));
    }
    engine::game_object& v = spawn(stored, loader_component(lc.car_number));
    const auto shown_now = shown_on(v);
    for (std::size_t c = 0; c < 7; ++c)
        EXPECT_EQ(shown_now[c], std::vector<int>{lc.expected[c]}) << categories()[c].folder;
    // The fields must agree with the visible parts; the first and last categories stand for the
    // rest.
    auto* loader = v.get_component<game::TuningLoader>();
    EXPECT_EQ(loader->FrontBumperSelected, lc.expected[0]);
    EXPECT_EQ(loader->WheelSelected, lc.expected[6]);
}

// In the last case front bumper 3, rear bumper 9, hood 2 and wheels 2 lie past their lists and
// become 0, while roof 1 and spoiler 2 are valid and stay.
INSTANTIATE_TEST_SUITE_P(
    Selections, TuningLoaderSelectionTest,
    ::testing::Values(loader_case{"NeverTuned", 0, {-1, -1, -1, -1, -1, -1, -1}, {0, 0, 0, 0, 0, 0, 0}},
                      loader_case{"EveryCategoryFitted", 2, {2, 1, 1, 1, 1, 2, 1}, {2, 1, 1, 1, 1, 2, 1}},
                      loader_case{"ExtraAxleSetOnly", 1, {-1, -1, -1, -1, -1, -1, 1}, {0, 0, 0, 0, 0, 0, 1}},
                      loader_case{"OutOfRangeFallsBackToZero", 0, {3, 9, -1, 2, 1, 2, 2}, {0, 0, 0, 0, 1, 2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TuningLoaderTest, OutOfRangeIndexIsLoggedAndALaterFitWaitsForTheNextStart) {
    engine::game_object& v = spawn({row(keys::HoodSelected(0), 5)}, loader_component(0));
    EXPECT_TRUE(engine::debug_log::contains("TuningLoader: stored 0HoodSelected 5 is not among the 2 parts"));
    // Index 1 is valid, yet the hood stays at 0 two frames later: the running vehicle does not
    // follow the store.
    game::write(store(), keys::HoodSelected(0), 1);
    frames(2);
    EXPECT_EQ(shown_parts(v.name, categories()[3]), std::vector<int>{0});
}

TEST_F(TuningLoaderTest, ListOfOnePartAlwaysShowsIt) {
    json c = tuning_car("", "Sport", lists_for::loader);
    // Keeps only the second roof, so list index 0 now means the object Roof/1; index and object
    // name no longer agree.
    c["Roofs"] = json::array({c["Roofs"][1]});
    engine::game_object& v = spawn({row(keys::RoofSelected(0), 1)},
                                   json::array({{{"type", "TuningLoader"}, {"TuningCar", c}, {"CarNumber", 0}}}));
    // The stored 1 is past a list of one: its only part (the model's Roof/1) is shown.
    EXPECT_TRUE(shown(v.name + "/Parts/Roof/1"));
    EXPECT_EQ(v.get_component<game::TuningLoader>()->RoofSelected, 0);
}

TEST_F(TuningLoaderTest, RandomTuningShowsOneDrawnPartPerCategoryAndCanDrawEvery) {
    json c = tuning_car("", "Sport", lists_for::random);
    scene_options o;
    o.display_components = json::array({{{"type", "RandomTuning"}, {"TuningCar", c}}});
    engine::runtime& rt = start({}, garage_scene(o));
    const engine::object_template* t = rt.active_scene()->find_template("Vehicle1");
    ASSERT_NE(t, nullptr);
    std::vector<engine::game_object*> copies;
    // With even, independent draws, one given part of three is missed by all 40 copies with a
    // chance of (2/3)^40, about 1 in 11 million.
    for (int i = 0; i < 40; ++i) {
        copies.push_back(rt.instantiate(*t));
        // Renamed because the lookups below go by name and would otherwise not tell the copies
        // apart.
        copies.back()->name = "Display" + std::to_string(i);
    }
    frames(1);

    std::array<std::set<int>, 7> drawn;
    for (engine::game_object* v : copies) {
        auto* r = v->get_component<game::RandomTuning>();
        // Listed in the order of categories(), since the loop below pairs field k with category k.
        const picks fields{r->FrontBumperSelected, r->RearBumperSelected, r->SideSkirtSelected, r->HoodSelected,
                           r->RoofSelected,        r->SpoilerSelected,    r->WheelSelected};
        for (std::size_t k = 0; k < 7; ++k) {
            const category& cat = categories()[k];
            // The range is checked first, so a bad draw stops the test here instead of showing up
            // as a confusing mismatch of parts.
            ASSERT_GE(fields[k], 0);
            ASSERT_LT(fields[k], cat.parts);
            if (cat.part == game::TuningPart::Wheel) {
                // This component knows no extra axles: they stay as the scene left them.
                for (int s = 0; s < cat.parts; ++s)
                    for (const char* w : road_wheels)
                        EXPECT_EQ(shown(v->name + "/Parts/Wheels/" + std::to_string(s) + "/" + w), s == fields[k]);
            } else {
                EXPECT_EQ(shown_parts(v->name, cat), std::vector<int>{fields[k]}) << cat.folder;
            }
            drawn[k].insert(fields[k]);
        }
    }
    // 40 draws from at most three parts: missing one by chance is far below one in a million.
    for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(drawn[k].size(), static_cast<std::size_t>(categories()[k].parts)) << categories()[k].folder;
}

TEST_F(TuningLoaderTest, RandomTuningWithAnEmptyListStaysUp) {
    json c = tuning_car("", "Sport", lists_for::random);
    c["Hoods"] = json::array();
    scene_options o;
    o.display_components = json::array({{{"type", "RandomTuning"}, {"TuningCar", c}}});
    engine::runtime& rt = start({}, garage_scene(o));
    engine::game_object* v = rt.instantiate(*rt.active_scene()->find_template("Vehicle1"));
    frames(1);
    // The message carries the name that instantiate gave the copy, so this test must not rename
    // it.
    EXPECT_TRUE(engine::debug_log::contains("RandomTuning: Hoods of Vehicle1(Clone) is empty"));
    // An empty hood list must not stop the other categories: the front bumper still shows exactly
    // one part.
    EXPECT_EQ(shown_parts(v->name, categories()[0]).size(), 1u);
}

}  // namespace
}  // namespace garagetest

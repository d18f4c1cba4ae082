// The first start's own choice of quality, stored as the player's choice would be.
#include "app/auto_quality.h"

#include "tests/game/menu_test_support.h"

namespace menutest {
namespace {

namespace keys = game::keys;

// Checks how a first start is told from a later one, what storing a chosen level changes in the
// store, the app and the settings screen, and the order in which the probe tries the levels.
const std::string S = "Canvas/Settings/";

class AutoQuality : public menu_fixture {};

TEST_F(AutoQuality, OnlyAStoreWithoutAQualityIsAFirstStart) {
    engine::store empty;
    EXPECT_TRUE(app::quality_unset(empty));
    // A stored 0 counts as a choice too, so quality_unset can't go by whether the value reads as
    // zero.
    for (int stored : {0, 1, 4, 9}) {
        engine::store s;
        game::write(s, keys::QualitySettings, stored);
        EXPECT_FALSE(app::quality_unset(s)) << stored;
    }
}

TEST_F(AutoQuality, TheChosenLevelIsStoredAndMarkedLikeAPressOfItsButton) {
    start();
    frames(2);
    app::store_chosen_quality(rt(), 3);
    EXPECT_EQ(game::read(rt().prefs(), keys::QualitySettings), 3);
    EXPECT_EQ(rt().app().quality_level(), 3);
    EXPECT_TRUE(active_self(S + "High/Check"));
    EXPECT_FALSE(active_self(S + "Low/Check"));
    EXPECT_EQ(menu().menuGUI.activecheck, at(S + "High/Check"));
    // The next start applies it.
    rows kept = stored();
    start(kept);
    frames(1);
    EXPECT_EQ(rt().app().quality_level(), 3);
}

TEST_F(AutoQuality, TheLevelsAreTriedHighestFirstDownToLevelOne) {
    engine::quality_probe p = app::make_quality_probe();
    std::vector<int> tried;
    while (!p.done()) {
        // The probe may stay on a level for several frames, so a level is noted only when it
        // differs from the last one noted.
        if (tried.empty() || tried.back() != p.level()) tried.push_back(p.level());
        p.frame_took(1000);  // hopelessly slow everywhere
    }
    EXPECT_EQ(tried, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(p.level(), 1);
}

}  // namespace
}  // namespace menutest

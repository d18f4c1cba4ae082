/*
 * Drives the tuning shop through its on-screen buttons and the controller's own methods, then
 * compares the store, the labels, the part objects on the showroom models, the sounds and the log.
 * Each test starts a scene on a store filled with chosen rows and runs a frame or two before
 * touching the shop. Later frames let the controller take in what changed outside it, such as a
 * balance, a stored selection or the menu's vehicle number, so the order of writes, frames and
 * checks matters. A selection is stored per vehicle, while ownership is stored per CarName, which
 * both test vehicles share.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui.h"
#include "game/garage/tuning_controller.h"
#include "game/menu/main_menu.h"
#include "tests/garage/tuning_test_support.h"

namespace garagetest {
namespace {

using game::TuningController;
namespace keys = game::keys;

class TuningShopTest : public garage_fixture {
protected:
    TuningController& shop() const { return *at("Shop")->get_component<TuningController>(); }
    game::MainMenu& menu() const { return *at("Menu")->get_component<game::MainMenu>(); }
    std::string text(const std::string& path) const { return at(path)->get_component<engine::ui_text>()->text; }
    bool blur_on() const { return at("UI/Blur")->get_component<engine::ui_image>()->enabled(); }
    // ASSERT_TRUE returns from this helper alone: a hidden or disabled button records a failure
    // and is not pressed, but the calling test carries on.
    void click(const std::string& path) {
        auto* b = at(path)->get_component<engine::ui_button>();
        ASSERT_TRUE(b->is_active_and_enabled()) << path << " is not on screen";
        b->click();
    }
    // Reads the stored balance rather than the controller's Money, so a purchase counts only once
    // it has reached the store.
    int gamescore() { return game::read(store(), keys::GameScore); }
    // Every category shows exactly the given part on model v.
    void expect_model(int v, const std::vector<int>& parts) {
        // parts is indexed in the order of categories(), with wheels last, and must hold an entry
        // for every category, since a shorter list would be read past its end. {2, 0, 0, 1, 0, 0,
        // 1} means front bumper 2, hood 1, wheel set 1 and part 0 elsewhere. Comparing with a
        // one-element list also fails when two parts of a category show at once.
        for (std::size_t c = 0; c < categories().size(); ++c)
            EXPECT_EQ(shown_parts("Car" + std::to_string(v), categories()[c]), std::vector<int>{parts[c]})
                << categories()[c].folder << " on Car" << v;
    }
};

// The parameter is an index into categories(), and the same number serves as the shop's category
// number and as the first argument of price().
class TuningShopCategoryTest : public TuningShopTest, public ::testing::WithParamInterface<int> {
protected:
    const category& cat() const { return categories()[static_cast<std::size_t>(GetParam())]; }
};

TEST_P(TuningShopCategoryTest, BuyIsRefusedShortOfThePriceThenSucceedsAndFitStoresTheSelection) {
    const int c = GetParam();
    const int part_price = price(c, 1);
    // One short of the price: for category 0, part 1 costs 1000 + 0 + 10 = 1010 and the balance is
    // 1009. With no selection stored, browsing starts at part 0, so a single Next reaches part 1.
    start({row(keys::GameScore, part_price - 1)});
    frames(1);
    shop().OpenCategoryImage(c);
    click("UI/Buttons/Next");
    frames(1);
    EXPECT_EQ(shown_parts("Car0", cat()), std::vector<int>{1}) << "browsing puts the part on the model";
    EXPECT_EQ(text("UI/Locked"), "Locked");
    EXPECT_EQ(text("UI/PartPrice"), std::to_string(part_price) + " $");

    click("UI/Buttons/Buy");
    EXPECT_EQ(gamescore(), part_price - 1);
    // Asks for the absence of the row, not for a zero in it: a refused purchase must write no
    // ownership at all.
    EXPECT_FALSE(game::has(store(), keys::PartOwned("Sport", cat().part, 1)));
    EXPECT_TRUE(shown("UI/NotMoney"));
    EXPECT_EQ(played("nomoney"), 1);
    // The popup appears in every category, but the blur behind it is expected only for front
    // bumper, side skirt, hood and roof.
    EXPECT_EQ(blur_on(), cat().blur_when_refused);
    click("UI/NotMoneyClose");
    EXPECT_FALSE(blur_on());

    // The balance raised elsewhere counts from the next frame; exactly the price is enough.
    game::write(store(), keys::GameScore, part_price);
    frames(1);
    click("UI/Buttons/Buy");
    EXPECT_EQ(gamescore(), 0);
    EXPECT_EQ(game::read(store(), keys::PartOwned("Sport", cat().part, 1)), 1);
    EXPECT_EQ(played("buy"), 1);
    EXPECT_EQ(game::read(store(), keys::PartSelected(cat().part, 0)), 1) << "buying fits the part";
    frames(1);
    EXPECT_EQ(text("UI/Locked"), "Fitted");
    EXPECT_EQ(text("UI/PartPrice"), "");
    EXPECT_FALSE(shown("UI/Buttons/Fit")) << "fitted already";
    EXPECT_FALSE(shown("UI/Buttons/Buy"));

    // Another part fitted meanwhile: the bought one reads "Owned" and FIT puts it back on.
    game::write(store(), keys::PartSelected(cat().part, 0), 2);
    frames(1);
    EXPECT_EQ(text("UI/Locked"), "Owned");
    EXPECT_TRUE(shown("UI/Buttons/Fit"));
    click("UI/Buttons/Fit");
    EXPECT_EQ(game::read(store(), keys::PartSelected(cat().part, 0)), 1);
    frames(1);
    EXPECT_EQ(text("UI/Locked"), "Fitted");
    // Buying and fitting may write the selection of the open category only; a row for any other
    // would mean a mixed-up key.
    for (const category& other : categories()) {
        if (other.part == cat().part) continue;
        EXPECT_FALSE(game::has(store(), keys::PartSelected(other.part, 0))) << other.folder;
    }
    EXPECT_FALSE(game::has(store(), keys::PartSelected(cat().part, 1))) << "vehicle 1 keeps its own selection";
}

// Range excludes its upper end, so this gives 0 to 6, one run per entry of categories(); a longer
// table needs a higher bound. The folder names become test name suffixes and so must stay unique
// and free of punctuation.
INSTANTIATE_TEST_SUITE_P(Categories, TuningShopCategoryTest, ::testing::Range(0, 7),
                         [](const auto& info) { return std::string(categories()[static_cast<std::size_t>(info.param)].folder); });

// With an empty store even part 0 has to be bought: it is on the model but not owned, and price(0,
// 0) gives the 1000 on the label. Category 0 is open without any call to OpenCategoryImage.
TEST_F(TuningShopTest, NeverTunedVehicleShowsPartZeroLockedWithItsPrice) {
    start();
    frames(2);
    expect_model(0, {0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(text("UI/Locked"), "Locked");
    EXPECT_EQ(text("UI/PartPrice"), "1000 $");
    EXPECT_TRUE(shown("UI/Buttons/Buy"));
    EXPECT_FALSE(shown("UI/Buttons/Fit"));
    EXPECT_EQ(shop().Money, 0);
}

TEST_F(TuningShopTest, PartsAndCategoriesWrapAtBothEnds) {
    start();
    frames(1);
    shop().OpenCategoryImage(0);
    EXPECT_TRUE(engine::debug_log::contains("CATOGORYYY0"));
    click("UI/Buttons/Previous");
    // The front bumper list has three parts, so Previous from 0 lands on 2 and Next from 2 returns
    // to 0.
    EXPECT_EQ(shop().FrontBumperSelected, 2);
    click("UI/Buttons/Next");
    EXPECT_EQ(shop().FrontBumperSelected, 0);
    shop().PreviousTuningCategory();
    EXPECT_EQ(shop().CategorySelected, 6);
    shop().NextTuningCategory();
    EXPECT_EQ(shop().CategorySelected, 0);
    // Opened out of range by a miswired button: the arrows bring it back, the screen stays up.
    shop().OpenCategoryImage(9);
    frames(1);
    click("UI/Buttons/Buy");
    shop().NextTuningCategory();
    EXPECT_EQ(shop().CategorySelected, 0);
}

TEST_F(TuningShopTest, BackRestoresTheFittedPartsAfterBrowsingAndKeepsWhatWasBought) {
    const rows stored{row(keys::FrontBumperSelected(0), 2), row(keys::WheelSelected(0), 1), row(keys::HoodSelected(0), 1),
                      row(keys::GameScore, 100000)};
    start(stored);
    frames(1);
    expect_model(0, {2, 0, 0, 1, 0, 0, 1});

    shop().OpenCategoryImage(0);
    click("UI/Buttons/Next");  // front bumper 2 -> 0
    shop().OpenCategoryImage(6);
    click("UI/Buttons/Next");  // wheels 1 -> 0
    click("UI/Buttons/Buy");
    shop().OpenCategoryImage(3);
    click("UI/Buttons/Previous");  // hood 1 -> 0
    click("UI/Buttons/Fit");
    expect_model(0, {0, 0, 0, 0, 0, 0, 0});

    // Taken after the wheel purchase, so the comparison at the end shows that Back neither refunds
    // nor charges anything.
    const int balance = gamescore();
    click("UI/Back");
    // The wheel set bought is fitted with it; the front bumper only browsed goes back to 2.
    expect_model(0, {2, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(shop().FrontBumperSelected, 2);
    EXPECT_EQ(shop().WheelSelected, 0);
    EXPECT_EQ(game::read(store(), keys::FrontBumperSelected(0)), 2);
    EXPECT_EQ(game::read(store(), keys::WheelSelected(0)), 0);
    EXPECT_EQ(game::read(store(), keys::PartOwned("Sport", game::TuningPart::Wheel, 0)), 1) << "the bought set stays owned";
    EXPECT_EQ(gamescore(), balance);
}

TEST_F(TuningShopTest, ShowroomChangeLoadsTheOtherVehicleWithOwnershipSharedByCarName) {
    start({row(keys::GameScore, 100000), row(keys::SpoilerSelected(1), 2)});
    frames(1);
    shop().OpenCategoryImage(5);
    click("UI/Buttons/Next");
    click("UI/Buttons/Buy");
    EXPECT_EQ(game::read(store(), keys::SpoilerSelected(0)), 1);

    // Stands in for the showroom's own switch; the shop notices the new number during the next
    // frame.
    menu().currentVehicleNumber = 1;
    frames(1);
    EXPECT_EQ(shop().TuningCarSelected, 1);
    EXPECT_EQ(shop().CategorySelected, 5) << "the open category survives the change";
    EXPECT_EQ(shop().SpoilerSelected, 2);
    EXPECT_EQ(shown_parts("Car1", categories()[5]), std::vector<int>{2});
    // Spoiler 2 is stored as vehicle 1's selection but was never bought, and ownership decides the
    // label: a selected part without an ownership row still reads "Locked".
    EXPECT_EQ(text("UI/Locked"), "Locked");

    click("UI/Buttons/Previous");  // spoiler 1: bought on vehicle 0 under the same CarName
    frames(1);
    EXPECT_EQ(text("UI/Locked"), "Owned");
    EXPECT_EQ(game::read(store(), keys::SpoilerSelected(1)), 2) << "browsing stores nothing";
    EXPECT_EQ(game::read(store(), keys::SpoilerSelected(0)), 1);
}

TEST_F(TuningShopTest, StoredIndexOutsideItsListShowsPartZeroAndIsLogged) {
    // Roof has two parts, so 7 lies past the end, and -3 lies below the start. Wheel set 1 is
    // valid and must survive, which shows that one bad row does not reset the other categories.
    start({row(keys::RoofSelected(0), 7), row(keys::SideSkirtSelected(0), -3), row(keys::WheelSelected(0), 1)});
    frames(2);
    expect_model(0, {0, 0, 0, 0, 0, 0, 1});
    EXPECT_EQ(shop().RoofSelected, 0);
    EXPECT_EQ(shop().SideSkirtSelected, 0);
    EXPECT_TRUE(engine::debug_log::contains("TuningController: stored 0RoofSelected 7 is not among the 2 parts"));
    shop().OpenCategoryImage(4);
    click("UI/Buttons/Next");
    // Next counts on from the replacement index 0, not from the stored 7.
    EXPECT_EQ(shop().RoofSelected, 1);
}

TEST_F(TuningShopTest, VehicleWithoutAnEntryLeavesTheShopUp) {
    scene_options o;
    // The shop gets an entry for vehicle 0 only, although the scene still contains the Car1 model,
    // so moving the menu to 1 selects a vehicle with no part lists.
    o.shop_vehicles = 1;
    start({row(keys::GameScore, 100000)}, garage_scene(o));
    frames(1);
    menu().currentVehicleNumber = 1;
    frames(1);
    shop().OpenCategoryImage(0);
    click("UI/Buttons/Next");
    click("UI/Buttons/Buy");
    click("UI/Back");
    frames(1);
    // The balance would have covered any part, so an unchanged 100000 shows that Buy did nothing
    // without an entry.
    EXPECT_EQ(gamescore(), 100000);
    EXPECT_TRUE(engine::debug_log::contains("vehicle 1 has no entry among the 1 of TuningCar"));
    menu().currentVehicleNumber = 0;
    frames(1);
    EXPECT_EQ(shop().TuningCarSelected, 0);
}

}  // namespace
}  // namespace garagetest

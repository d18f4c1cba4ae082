// Random paint and neon, the rims on show and the rim shop, the suspension screen.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/material.h"
#include "engine/ui.h"
#include "game/garage/car_rings.h"
#include "game/garage/details_tuning1.h"
#include "game/garage/random_color.h"
#include "game/garage/ring_sport.h"
#include "tests/misc/scene_fixture.h"

namespace {

using misctest::json;
using misctest::node;
using misctest::row;
namespace keys = game::keys;

// The cars made here name the same material, so a script that painted the shared one instead of a
// copy would be noticed.
json painted(const std::string& name, json random_color) {
    return node(name, json::array({{{"type", "MeshRenderer"}, {"material", "TestPaint"}}, std::move(random_color)}));
}

class GarageLooks : public misctest::scene_fixture {};

// The draws are random, so the test checks limits over sixty cars instead of exact values. With a
// single livery in the list the index can only be 0 and the texture "only".
TEST_F(GarageLooks, RandomPaintStaysInItsRanges) {
    json objects = json::array();
    for (int i = 0; i < 60; ++i)
        objects.push_back(painted("Car" + std::to_string(i),
                                  {{"type", "RandomColor"}, {"LiveryTexture", json::array({"only"})}}));
    start(json{{"objects", objects}});
    frames(1);
    for (int i = 0; i < 60; ++i) {
        auto& rc = get<game::RandomColor>("Car" + std::to_string(i));
        SCOPED_TRACE(i);
        EXPECT_GE(rc.gloss, 0.4f);
        EXPECT_LE(rc.gloss, 1.0f);
        for (float v : {rc.color.r, rc.color.g, rc.color.b, rc.metal}) EXPECT_TRUE(v >= 0 && v <= 1);
        // Emission may exceed 1, up to 1.5, unlike the paint channels. Its alpha is not drawn: it
        // is 1.5 on each car.
        for (float v : {rc.EmitColor.r, rc.EmitColor.g, rc.EmitColor.b}) EXPECT_TRUE(v >= 0 && v <= 1.5f);
        EXPECT_FLOAT_EQ(rc.EmitColor.a, 1.5f);
        EXPECT_EQ(rc.LiveryIndex, 0);
        // Fatal, since the next lines go through the pointer.
        ASSERT_NE(rc.CarMaterial, nullptr);
        EXPECT_EQ(rc.CarMaterial->get_texture("_MainTex"), "only");
        EXPECT_FLOAT_EQ(rc.CarMaterial->get_float("_Glossiness"), rc.gloss);
    }
    // Each car painted its own copy: the shared material is untouched.
    EXPECT_FALSE(rt_->materials().get("TestPaint").has_property("_Glossiness"));
}

// The copying part comes first in the scene, so it starts before the part it copies: it has that
// part draw first instead of copying its scene values.
TEST_F(GarageLooks, ACopyingPartShowsTheDrawingPartsLookWhicheverStartsFirst) {
    // Controller false makes this part a copier, and script names the part whose look it takes.
    json copy = painted("Door", {{"type", "RandomColor"}, {"Controller", false}, {"script", "Roof"},
                                 {"LiveryTexture", json::array({"a", "b", "c"})}});
    // Three liveries, so that an equal index says something; with one in the list both parts would
    // show it without copying.
    json draw = painted("Roof", {{"type", "RandomColor"}, {"LiveryTexture", json::array({"a", "b", "c"})}});
    start(json{{"objects", json::array({copy, draw})}});
    frames(1);
    auto& d = get<game::RandomColor>("Roof");
    auto& c = get<game::RandomColor>("Door");
    // Compared exactly, floats included: the copier must hold the same values, not a draw of its
    // own that comes close.
    EXPECT_EQ(c.color.r, d.color.r);
    EXPECT_EQ(c.color.g, d.color.g);
    EXPECT_EQ(c.color.b, d.color.b);
    EXPECT_EQ(c.metal, d.metal);
    EXPECT_EQ(c.gloss, d.gloss);
    EXPECT_EQ(c.EmitColor.a, d.EmitColor.a);
    EXPECT_EQ(c.LiveryIndex, d.LiveryIndex);
    EXPECT_EQ(c.CarMaterial->get_texture("_MainTex"), d.CarMaterial->get_texture("_MainTex"));
}

TEST_F(GarageLooks, NeonGlowsInItsRandomColour) {
    json neon = node("Neon", json::array({{{"type", "MeshRenderer"}, {"material", "TestNeon"}},
                                          {{"type", "Light"}, {"light_type", 1}},
                                          {{"type", "RandomNeonColor"}, {"texture", "falloff"}}}));
    // The Neon component sits on the parent and reaches the glowing child by path, so the child's
    // name is part of the set-up.
    json car = node("Car", json::array({{{"type", "Neon"}, {"neon", "Car/Neon"}}}), json::array({neon}));
    start(json{{"objects", json::array({car})}});
    frames(1);
    auto& n = get<game::RandomNeonColor>("Car/Neon");
    ASSERT_NE(n.NeonMat, nullptr);
    // One colour has to reach three places, and each is checked on a different channel: red in the
    // main colour, green in the emission, blue in the light's tint.
    EXPECT_EQ(n.NeonMat->get_color("_Color").r, n.color.r);
    EXPECT_EQ(n.NeonMat->get_color("_EmissionColor").g, n.color.g);
    EXPECT_EQ(n.NeonMat->get_texture("_ShadowTex"), "falloff");
    EXPECT_EQ(n.NeonMat->get_texture("_FalloffTex"), "falloff");
    EXPECT_EQ(get<engine::light>("Car/Neon").tint.b, n.color.b);
    // No neon row is stored here, and the child is still showing after the start.
    EXPECT_TRUE(find("Car/Neon").active_self());
}

// Rim sets of a two-wheel model: "Rims/k/W0", "Rims/k/W1".
json rim_car(const std::string& name) {
    json sets = json::array();
    json rings{{"type", "CarRings"}};
    // The nodes and the CarRings lists are made in one loop so that they agree. The paths begin at
    // the car's name, so the car has to be a root object of the scene. All four designs start
    // active, which is the state shown_design reports as -2.
    for (int k = 0; k < 4; ++k) {
        sets.push_back(node(std::to_string(k), json::array(), json::array({node("W0"), node("W1")})));
        rings["rings_" + std::to_string(k)] = {name + "/Rims/" + std::to_string(k) + "/W0",
                                                name + "/Rims/" + std::to_string(k) + "/W1"};
    }
    json car = node(name, json::array({rings}), json::array({node("Rims", json::array(), sets)}));
    car["tag"] = "Player";
    return car;
}

// Gives the index of the one design on show, -1 for none and -2 for more than one. The car must
// come from rim_car with its wheels in place, since the lookups are used unchecked.
int shown_design(misctest::scene_fixture& f, engine::runtime& rt, const std::string& car) {
    int shown = -1;
    for (int k = 0; k < 4; ++k) {
        bool w0 = rt.active_scene()->find(car + "/Rims/" + std::to_string(k) + "/W0")->active_self();
        bool w1 = rt.active_scene()->find(car + "/Rims/" + std::to_string(k) + "/W1")->active_self();
        // Both wheels must agree, so reading the first is enough from here on.
        EXPECT_EQ(w0, w1) << "design " << k << " shows on one wheel only";
        if (w0) {
            if (shown != -1) return -2;  // two designs at once: the scene's own state
            shown = k;
        }
    }
    (void)f;
    return shown;
}

TEST_F(GarageLooks, CarRingsShowTheStoredDesign) {
    const struct {
        // When false no row is written and design is ignored: the first case expects the default,
        // design 0.
        bool stored;
        int design;
        int shown;  // -2: every design as the scene has it
    } cases[] = {{false, 0, 0}, {true, 3, 3}, {true, 1, 1}, {true, 7, -2}, {true, -1, -2}};
    // 7 and -1 lie outside the four designs: the component must then hide nothing, which leaves
    // them all on show. No frame is run before the check, so the choice has to be applied by the
    // time start returns.
    for (auto& c : cases) {
        SCOPED_TRACE(c.design);
        misctest::rows stored{row(keys::CarID, 2)};
        // The design is stored per vehicle, so the row is written for vehicle 2, the one chosen by
        // CarID.
        if (c.stored) stored.insert(row(keys::RingID(2), c.design));
        auto& rt = start(json{{"objects", json::array({rim_car("Car")})}}, stored);
        EXPECT_EQ(shown_design(*this, rt, "Car"), c.shown);
    }
}

// A design set shorter than the one shown has nothing at that wheel: it is skipped, not read past.
TEST_F(GarageLooks, CarRingsWithAShortSetShowTheDesignOnEveryWheelItHas) {
    json car = rim_car("Car");
    // Component 0 is the CarRings that rim_car put there. Its third set now lists one wheel of
    // two, so W1 of design 2 belongs to no set.
    car["components"][0]["rings_2"] = {"Car/Rims/2/W0"};
    // No CarID is stored, so the row for vehicle 0 is the one that counts.
    auto& rt = start(json{{"objects", json::array({car})}}, {row(keys::RingID(0), 1)});
    EXPECT_TRUE(rt.active_scene()->find("Car/Rims/1/W1")->active_self());
    EXPECT_FALSE(rt.active_scene()->find("Car/Rims/2/W0")->active_self());
    EXPECT_TRUE(rt.active_scene()->find("Car/Rims/2/W1")->active_self());  // in no set's list: as the scene has it
}

// The prices are 0, coins_price, 900 and 1200 for designs 0 to 3, and lock k belongs to design k.
// A test varies the price of design 1.
json rim_shop(int coins_price) {
    json locks = json::array(), lock_objects = json::array();
    for (int k = 0; k < 4; ++k) {
        lock_objects.push_back(node("Lock" + std::to_string(k)));
        locks.push_back("UI/Lock" + std::to_string(k));
    }
    lock_objects.push_back(node("Coins", json::array({{{"type", "Text"}}})));
    json notice = node("NoCoins");
    // Starts hidden, so finding it active later shows that the shop raised it.
    notice["active"] = false;
    lock_objects.push_back(notice);
    return json{{"objects", json::array({rim_car("Car"), node("UI", json::array(), lock_objects),
                                         node("Shop", json::array({{{"type", "RingSport"},
                                                                    {"ringPrice", {0, coins_price, 900, 1200}},
                                                                    {"ScoreText", "UI/Coins"},
                                                                    {"ringLocks", locks},
                                                                    {"Shop", "UI/NoCoins"}}}))})}};
}

TEST_F(GarageLooks, RimBoughtWithExactlyItsPriceLeavesNoCoins) {
    // Coins equal to the price is the edge of the comparison: 500 - 500 leaves 0, and a shop that
    // asked for more than the price would refuse.
    auto& rt = start(rim_shop(500), {row(keys::Coins, 500), row(keys::CarID, 1)});
    frames(2);
    // Design 0 of vehicles 0 and 1 is owned as soon as the screen has started.
    EXPECT_EQ(game::read(prefs(), keys::Ring(0, 0)), 3);
    // A Ring row of 3 is what these tests read as owned.
    EXPECT_EQ(game::read(prefs(), keys::Ring(1, 0)), 3);
    EXPECT_FALSE(find("UI/Lock0").active_self());
    EXPECT_TRUE(find("UI/Lock1").active_self());
    EXPECT_EQ(shown_design(*this, rt, "Car"), 0);
    auto& shop = get<game::RingSport>("Shop");
    // One call has to do the whole purchase: take the coins, mark the design owned, store it as
    // chosen, refresh the text, drop the lock and change the rims. The checks below take these in
    // turn.
    shop.SelectRing(1);
    EXPECT_EQ(game::read(prefs(), keys::Coins), 0);
    EXPECT_EQ(game::read(prefs(), keys::Ring(1, 1)), 3);
    EXPECT_EQ(game::read(prefs(), keys::RingID(1)), 1);
    EXPECT_EQ(get<engine::ui_text>("UI/Coins").text, "0");
    EXPECT_FALSE(find("UI/Lock1").active_self());
    EXPECT_EQ(shown_design(*this, rt, "Car"), 1);
    // Too few coins: the notice, and the design chosen before stays.
    shop.SelectRing(2);
    // Design 2 costs 900 and no coins are left.
    EXPECT_TRUE(find("UI/NoCoins").active_self());
    EXPECT_EQ(game::read(prefs(), keys::RingID(1)), 1);
    EXPECT_EQ(shown_design(*this, rt, "Car"), 1);
    // An owned design costs nothing.
    game::write(prefs(), keys::Coins, 10);
    // Design 0 has been owned since the screen started, so the 10 coins stay and the choice goes
    // from 1 back to 0.
    shop.SelectRing(0);
    EXPECT_EQ(game::read(prefs(), keys::Coins), 10);
    EXPECT_EQ(shown_design(*this, rt, "Car"), 0);
    // A design the shop does not have is refused and nothing changes.
    shop.SelectRing(9);
    // Still the 0 chosen just before: number 9 is neither stored nor shown.
    EXPECT_EQ(game::read(prefs(), keys::RingID(1)), 0);
}

TEST_F(GarageLooks, OtherVehiclesOwnNoRimUntilBought) {
    start(rim_shop(500), {row(keys::Coins, 100), row(keys::CarID, 4)});
    frames(2);
    // Vehicle 4 gets no free design, so even lock 0 is up although design 0 costs nothing.
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(find("UI/Lock" + std::to_string(k)).active_self()) << k;
    // The purchase still has to be made: it writes the ownership row and takes 100 - 0, leaving
    // 100.
    get<game::RingSport>("Shop").SelectRing(0);  // price 0: bought for nothing
    EXPECT_EQ(game::read(prefs(), keys::Ring(4, 0)), 3);
    EXPECT_EQ(game::read(prefs(), keys::Coins), 100);
}

// One car with a single tuning record. The Stock values repeat the positions of the nodes, so a
// car that was never adjusted should not move; change them together.
json suspension_scene() {
    auto wheel = [](const std::string& n, json pos) {
        json w = node(n);
        w["position"] = std::move(pos);
        return w;
    };
    json car = node("Car", json::array(), json::array({wheel("FL", {-1, 0.5, 1.5}), wheel("FR", {1, 0.5, 1.5}),
                                                        wheel("RL", {-1, 0.5, -1.5}), wheel("RR", {1, 0.5, -1.5}),
                                                        wheel("Body", {0, 0.8, 0}), wheel("Parts", {0, 0, 0})}));
    json rec{{"name", "Sport"},          {"WheelFL", "Car/FL"},         {"WheelFR", "Car/FR"},
             {"WheelRL", "Car/RL"},      {"WheelRR", "Car/RR"},         {"Body", "Car/Body"},
             {"Tuning", "Car/Parts"},    {"StockWheelFL", {-1, 0.5, 1.5}}, {"StockWheelFR", {1, 0.5, 1.5}},
             {"StockWheelRL", {-1, 0.5, -1.5}}, {"StockWheelRR", {1, 0.5, -1.5}}, {"StockBody", {0, 0.8, 0}},
             {"StockTuning", {0, 0, 0}}};
    json tuning = node("Suspension", json::array({{{"type", "AudioSource"}},
                                                  {{"type", "DetailsTuning1"}, {"car", json::array({rec})}, {"ButtonSound", "click"}}}));
    return json{{"objects", json::array({car, tuning})}};
}

// Compares local positions, which are measured from the car. The tolerance covers float sums such
// as -1 + 0.1.
void expect_at(engine::game_object& o, engine::vec3 p) {
    EXPECT_NEAR(o.local_position().x, p.x, 1e-5) << o.name;
    EXPECT_NEAR(o.local_position().y, p.y, 1e-5) << o.name;
    EXPECT_NEAR(o.local_position().z, p.z, 1e-5) << o.name;
}

TEST_F(GarageLooks, SuspensionWorksFromTheStockPositions) {
    start(suspension_scene());
    frames(1);
    auto& t = get<game::DetailsTuning1>("Suspension");
    // Never adjusted: stock.
    expect_at(find("Car/FL"), {-1, 0.5f, 1.5f});
    expect_at(find("Car/Body"), {0, 0.8f, 0});
    t.SetFrontHeight(0.2f);
    // Set twice on purpose: the height is counted from stock, so the body stands at 0.8 + 0.2 =
    // 1.0. Adding to the current position would give 1.2.
    t.SetFrontHeight(0.2f);
    expect_at(find("Car/Body"), {0, 1.0f, 0});
    expect_at(find("Car/Parts"), {0, 0.2f, 0});
    t.SetFrontOffSet(0.1f);
    // A positive offset brings both wheels inward: the left goes from -1 to -0.9 and the right
    // from 1 to 0.9, so the sign depends on the side.
    expect_at(find("Car/FL"), {-0.9f, 0.5f, 1.5f});
    expect_at(find("Car/FR"), {0.9f, 0.5f, 1.5f});
    t.SetFrontCamber(5);
    // Camber is mirrored too: the left wheel turns by 5 and the right by -5, both about y.
    EXPECT_NEAR(find("Car/FL").local_euler_angles().y, 5, 1e-3);
    EXPECT_NEAR(find("Car/FR").local_euler_angles().y, 355, 1e-3);  // -5, as the engine reads angles back
    // The rear height is kept and stored, and moves nothing.
    t.SetBackHeight(0.15f);
    expect_at(find("Car/RL"), {-1, 0.5f, -1.5f});
    expect_at(find("Car/Body"), {0, 1.0f, 0});
    // Only Back stores.
    EXPECT_FALSE(prefs().has_key("Sport_FrontHeight"));
    // Back writes the four values set above under the record's name, "Sport", and plays the
    // ButtonSound.
    t.Back();
    EXPECT_FLOAT_EQ(game::read(prefs(), keys::FrontHeight("Sport")), 0.2f);
    EXPECT_FLOAT_EQ(game::read(prefs(), keys::FrontOffset("Sport")), 0.1f);
    EXPECT_FLOAT_EQ(game::read(prefs(), keys::FrontCamber("Sport")), 5.0f);
    EXPECT_FLOAT_EQ(game::read(prefs(), keys::BackHeight("Sport")), 0.15f);
    EXPECT_EQ(rt_->audio().played.back(), "click");
}

TEST_F(GarageLooks, SuspensionLoadsTheStoredValuesAndSkipsAVehicleItLacks) {
    // Three values are stored and the others are left out, so the screen has to start with a mix
    // of stored values and defaults.
    start(suspension_scene(), {row(keys::FrontHeight("Sport"), 0.2f), row(keys::BackHeight("Sport"), 0.1f),
                               row(keys::BackOffset("Sport"), 0.05f)});
    frames(1);
    auto& t = get<game::DetailsTuning1>("Suspension");
    EXPECT_FLOAT_EQ(t.BackHeight, 0.1f);
    // The stored front height alone lifts the body: 0.8 + 0.2 = 1.0. The rear height of 0.1,
    // though loaded, adds nothing.
    expect_at(find("Car/Body"), {0, 1.0f, 0});
    // The rear offset works as the front one does: 1 - 0.05 = 0.95 on the right side.
    expect_at(find("Car/RR"), {0.95f, 0.5f, -1.5f});
    // A vehicle number beyond the list adjusts nothing and reads nowhere past it.
    t.CarSelected = 5;
    // Had this reached the car, the body would stand at 0.8 + 0.3 = 1.1. Back is called with the
    // same bad number because it looks up the record too.
    t.SetFrontHeight(0.3f);
    t.Back();
    expect_at(find("Car/Body"), {0, 1.0f, 0});
    // The warning gives the number asked for and the length of the list, here one record.
    EXPECT_TRUE(engine::debug_log::contains("DetailsTuning1: vehicle 5 is not one of the 1"));
}

}  // namespace

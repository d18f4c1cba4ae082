// The timed parking levels on a small scene with real Bullet physics and the in-memory store:
// the hold that finishes, what a finish pays and opens, best times, the time limit, obstacles,
// the panels' buttons, and the loaders and marker of the level.
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/material.h"
#include "engine/physics_components.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "game/garage/color_loader.h"
#include "game/level/car_loader.h"
#include "game/level/helper.h"
#include "game/level/level_loader.h"
#include "game/missions/collision_item.h"
#include "game/missions/collision_item_car.h"
#include "game/missions/parking_manager.h"
#include "game/missions/parking_trigger.h"
#include "game/missions/success.h"
#include "game/missions/time_down.h"
#include "game/missions/trigger_front_back.h"
#include "tests/missions/world_fixture.h"

namespace worldtest {
namespace {

// Panels start hidden unless asked otherwise, so a test that finds one shown knows that the game
// code opened it.
json ui(const std::string& name, json children = json::array(), bool active = false) {
    json o = object(name, {}, json::array(), children);
    o["active"] = active;
    return o;
}
// A label stays active and starts with the given text, empty by default, so any later text was
// written by a component.
json label(const std::string& name, const std::string& value = "") {
    return object(name, {}, json::array({{{"type", "Text"}, {"text", value}}}));
}

// The HUD panels a manager points at, all under "Canvas".
json canvas() {
    // Only Controls among the panels starts shown, because finishing and failing are expected to
    // hide it. The names here must match the paths in manager_fields.
    return object("Canvas", {}, json::array(), json::array({
        ui("Finish", json::array({ui("Stars1"), ui("Stars2"), ui("Stars3"), label("Reward"), label("Best"), label("Time"),
                                  label("Loading")})),
        ui("Failed"), ui("Hold", json::array({label("Count")})), ui("Controls", json::array(), true),
        ui("Limit", json::array({label("Text")})), label("Hits"), ui("Hint"),
    }));
}

// References are given as scene paths and must match canvas(). vType 0 selects the keys that start
// with Car, and Marking is the object whose TestMarking material shows the hold. It is also used
// for a second manager in the countdown tests.
json manager_fields(bool time_limit, float minutes) {
    return {{"type", "ParkingManager"},      {"FinishMenu", "Canvas/Finish"},       {"TimerCountMen", "Canvas/Hold"},
            {"Controller", "Canvas/Controls"}, {"FailedMenu", "Canvas/Failed"},     {"CountDownText", "Canvas/Hold/Count"},
            {"CollistionCountText", "Canvas/Hits"}, {"FinishScoreText", "Canvas/Finish/Reward"}, {"Helper", "Canvas/Hint"},
            {"star1", "Canvas/Finish/Stars1"}, {"star2", "Canvas/Finish/Stars2"}, {"star3", "Canvas/Finish/Stars3"},
            {"clipSucces", "park_success"},  {"clipLost", "park_lost"},           {"timeLimit", time_limit},
            {"TimeDownMenu", "Canvas/Limit"}, {"bestTime", "Canvas/Finish/Best"}, {"currentTime", "Canvas/Finish/Time"},
            {"vType", 0},                      {"_text", "Canvas/Limit/Text"},       {"minutes", minutes},
            {"ParkRenderer", "Marking"}};
}

// The car form adds a child lamp and lists it by path in AlarmLights, so the name must be unique
// in the scene. An AlarmDelay of 1.0 makes the lights flip once a second.
json item(const std::string& name, engine::vec3 at, bool car = false) {
    json c = car ? json{{"type", "CollisionItemCar"}, {"AlarmLights", {name + "/Lamp"}}, {"AlarmDelay", 1.0}}
                 : json{{"type", "CollisionItem"}};
    json kids = json::array();
    if (car) kids.push_back(object("Lamp", {}, json::array({{{"type", "Light"}, {"light_type", 1}}})));
    return object(name, at, json::array({box({1, 1, 1}), c}), kids);
}

// The helpers look objects up again on each call, so they keep working after a scene is reloaded
// or a component is destroyed; a test that stores a pointer has to think of that itself.
class Parking : public world_fixture {
protected:
    // The space's manager, its panels, a success panel, two obstacles and the vehicle's "Body".
    void start_level(bool time_limit = false, float minutes = 0, json extra = json::array()) {
        // The obstacles stand 10 to either side and the Body waits at z -20, away from them, so
        // physics makes no hit on its own and the counts come from hit() alone.
        json objects = json::array({
            canvas(),
            tagged(object("Manager", {}, json::array({manager_fields(time_limit, minutes)})), "Manager"),
            object("Marking", {0, -5, 0}, json::array({{{"type", "MeshRenderer"}, {"material", "TestMarking"}}})),
            object("Panels", {}, json::array({{{"type", "Success"}, {"LoadingTXT", "Canvas/Finish/Loading"}, {"listName", "List"}}})),
            item("Cone", {10, 0.5f, 0}), item("Car", {-10, 0.5f, 0}, true),
            tagged(object("Body", {0, 0.5f, -20}, json::array({kinematic(), box({1, 1, 1})})), "Body"),
        });
        // A test's own objects join the same list before the load, so they can refer to Canvas and
        // Manager by name.
        for (auto& o : extra) objects.push_back(o);
        start(objects);
        // Two frames let the components start and write their first texts before a test looks at
        // them.
        frames(2);
    }
    // The object must exist, but the result is null once the manager component has been destroyed,
    // as after the fourth hit.
    game::ParkingManager* manager() const { return rt_->active_scene()->find("Manager")->get_component<game::ParkingManager>(); }
    // Reads the object's own flag and ignores its parents, so a child of a hidden panel can still
    // count as shown.
    bool shown(const std::string& path) const { return at(path)->active_self(); }
    std::string label_text(const std::string& path) const { return get<engine::ui_text>(path)->text; }
    engine::store& prefs() const { return rt_->prefs(); }
    // Stands in for the four corner zones and the front and back zones; the manager notices the
    // change on its next frame.
    void hold(bool on) {
        auto* m = manager();
        m->t0 = m->t1 = m->t2 = m->t3 = m->tFront = m->tBack = on;
    }
    // Delivers the collision straight to the obstacle with the Body's collider and empty contact
    // data. No time passes, so two calls in a row fall in the same instant.
    void hit(const std::string& obstacle) {
        auto* body = get<engine::box_collider>("Body");
        engine::collision c{body, {}, {}};
        get<game::CollisionItem>(obstacle)->on_collision(c);
    }
    // Asks for the highest first, so the answer is still right if lower star panels are shown
    // along with it.
    int stars() const {
        if (shown("Canvas/Finish/Stars3")) return 3;
        if (shown("Canvas/Finish/Stars2")) return 2;
        if (shown("Canvas/Finish/Stars1")) return 1;
        return 0;
    }
};

TEST_F(Parking, HoldingFourSecondsFinishesAndPaysOnce) {
    start_level();
    // Set after start-up, which is enough because the finish reads the count from the store when
    // it pays.
    prefs().set_int("CarLevelNum", 1);
    // The scene leaves this label empty, so the 3 was written by the manager.
    EXPECT_EQ(label_text("Canvas/Hold/Count"), "3");
    hold(true);
    seconds(1.5f);
    EXPECT_TRUE(shown("Canvas/Hold"));
    EXPECT_EQ(label_text("Canvas/Hold/Count"), "2");
    // The marking turns green while the vehicle is held in place.
    EXPECT_EQ(rt_->materials().get("TestMarking").get_color("_Color"), (engine::color{0, 1, 0, 1}));
    EXPECT_FALSE(shown("Canvas/Finish"));
    // Brings the hold to 4.2 s, just past the four seconds it takes.
    seconds(2.7f);
    ASSERT_TRUE(shown("Canvas/Finish"));
    EXPECT_TRUE(manager()->finished());
    EXPECT_FALSE(shown("Canvas/Hold"));
    EXPECT_FALSE(shown("Canvas/Controls"));
    // Three coins less one for each collision, and there were none. Level index 0 was the last of
    // one open level, so the count goes to 2 and the score is 50 x 2 = 100.
    EXPECT_EQ(prefs().get_int("Coins"), 3);
    EXPECT_EQ(prefs().get_int("CarLevelNum"), 2);
    EXPECT_EQ(prefs().get_int("GameScore"), 100) << "50 x the opened count, read after the unlock";
    EXPECT_EQ(label_text("Canvas/Finish/Reward"), "100 $");
    EXPECT_EQ(log_count("CARRRRRRRR0"), 1);
    // The checks started on every later holding frame find the result paid.
    seconds(5);
    EXPECT_EQ(prefs().get_int("Coins"), 3);
    EXPECT_EQ(prefs().get_int("GameScore"), 100);
    EXPECT_EQ(prefs().get_int("CarLevelNum"), 2);
    EXPECT_EQ(log_count("CARRRRRRRR0"), 1);
}

TEST_F(Parking, LeavingResetsTheCountdownButAPendingCheckFinishesIfBackInTime) {
    start_level();
    hold(true);
    seconds(3);
    hold(false);
    // One frame is needed for the manager to see the cleared flags and put the countdown and the
    // marking back.
    frames(1);
    EXPECT_EQ(label_text("Canvas/Hold/Count"), "3");
    EXPECT_FALSE(shown("Canvas/Hold"));
    EXPECT_EQ(rt_->materials().get("TestMarking").get_color("_Color"), (engine::color{1, 1, 1, 1}));
    seconds(0.5f);
    hold(true);  // back before the first check, started 4 s ago, runs
    // About 4.1 s after the first check was started it has run and found the flags set, although
    // the vehicle was back for only 0.6 s.
    seconds(0.6f);
    EXPECT_TRUE(shown("Canvas/Finish"));
}

TEST_F(Parking, LeavingAfterThreeSecondsForGoodFinishesNothing) {
    start_level();
    hold(true);
    seconds(3);
    hold(false);
    // Checks started during the three seconds fall due between 4 s and 7 s; running to 9 s covers
    // the last of them, and each finds the flags cleared.
    seconds(6);
    EXPECT_FALSE(shown("Canvas/Finish"));
    // The key must be missing altogether; a stored 0 would mean that a payment had been made.
    EXPECT_FALSE(prefs().has_key("Coins"));
}

// The collision count at the finish with the coins and stars expected for it.
struct pay_case {
    int collisions, coins, stars;
};
class PayByCollisions : public Parking, public ::testing::WithParamInterface<pay_case> {};

TEST_P(PayByCollisions, CoinsAndStars) {
    start_level();
    // Set directly, which avoids the obstacles' cool-down and leaves only the pay under test.
    manager()->CollisionCount = GetParam().collisions;
    hold(true);
    seconds(4.2f);
    ASSERT_TRUE(shown("Canvas/Finish"));
    EXPECT_EQ(prefs().get_int("Coins"), GetParam().coins);
    EXPECT_EQ(stars(), GetParam().stars);
    const auto& played = rt_->audio().played;
    // Three collisions still finish the level and show the panel, but with no coins, no stars and
    // the losing clip. An exact count of one also catches a clip that is started again on later
    // frames.
    EXPECT_EQ(std::count(played.begin(), played.end(), GetParam().collisions == 3 ? "park_lost" : "park_success"), 1);
}

// Coins are 3 minus the collisions, so 1 collision gives 2 coins and 2 stars, and 3 collisions
// give 0 of both.
INSTANTIATE_TEST_SUITE_P(Defaults, PayByCollisions,
                         ::testing::Values(pay_case{0, 3, 3}, pay_case{1, 2, 2}, pay_case{2, 1, 1}, pay_case{3, 0, 0}));

// The level is an index from 0 while open is a count, so the last open level is the one where
// level + 1 equals open.
struct unlock_case {
    int level, open, open_after;
};
class Unlock : public Parking, public ::testing::WithParamInterface<unlock_case> {};

TEST_P(Unlock, OnlyTheLastOpenLevelOpensOneMore) {
    start_level();
    prefs().set_int("CarLevelID", GetParam().level);
    prefs().set_int("CarLevelNum", GetParam().open);
    hold(true);
    seconds(4.2f);
    EXPECT_EQ(prefs().get_int("CarLevelNum"), GetParam().open_after);
    // The score follows the count as it stands after the unlock, even on a replay: level 0 with 3
    // open still pays 50 x 3 = 150.
    EXPECT_EQ(prefs().get_int("GameScore"), 50 * GetParam().open_after);
}

// Index 2 of 3 open levels is the last, so a fourth opens; indexes 0 and 1 are replays and leave
// the 3 as it is.
INSTANTIATE_TEST_SUITE_P(Levels, Unlock,
                         ::testing::Values(unlock_case{0, 1, 2}, unlock_case{2, 3, 4}, unlock_case{0, 3, 3}, unlock_case{1, 3, 3}));

// Upper-case fields are the stored record and lower-case ones the new result; M and S are ignored
// when stored is false.
struct best_case {
    const char* name;
    bool stored;
    float M, S;          // stored best
    float m, s;          // the manager's remaining time at the finish (time limit off: it stays)
    float M_after, S_after;
    const char* best_text;
};
class BestTime : public Parking, public ::testing::WithParamInterface<best_case> {};

TEST_P(BestTime, KeepsTheLargestRemainingTime) {
    const auto& c = GetParam();
    start_level();
    // The level index is part of the record's key, so level 2 uses CarMinutes2 and CarSeconds2.
    prefs().set_int("CarLevelID", 2);
    if (c.stored) {
        prefs().set_float("CarMinutes2", c.M);
        prefs().set_float("CarSeconds2", c.S);
    }
    // Must come after start_level, and works because a level without a time limit leaves these
    // fields alone through the hold.
    manager()->minutes = c.m;
    manager()->seconds = c.s;
    hold(true);
    seconds(4.2f);
    EXPECT_FLOAT_EQ(prefs().get_float("CarMinutes2"), c.M_after);
    EXPECT_FLOAT_EQ(prefs().get_float("CarSeconds2"), c.S_after);
    EXPECT_EQ(label_text("Canvas/Finish/Best"), c.best_text);
}

// Minutes decide before seconds: 1:05 replaces 0:50 although 5 is less than 50, and 1:50 does not
// replace 2:05. With equal minutes the larger seconds win. The stored value keeps its fraction
// while the text drops it, so 20.5 s is shown as 01:20.
INSTANTIATE_TEST_SUITE_P(Records, BestTime, ::testing::Values(
    best_case{"first", false, 0, 0, 1, 20.5f, 1, 20.5f, "01:20"},
    best_case{"more_seconds", true, 1, 10, 1, 30, 1, 30, "01:30"},
    best_case{"fewer_seconds", true, 1, 40, 1, 30, 1, 40, "01:40"},
    best_case{"more_minutes", true, 0, 50, 1, 5, 1, 5, "01:05"},
    best_case{"fewer_minutes", true, 2, 5, 1, 50, 2, 5, "02:05"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Parking, TimeLimitRunsFrom0158To0000ThenFails) {
    start_level(true, 1);
    // The panel starts hidden in the scene and is opened by the manager because the limit is on.
    EXPECT_TRUE(shown("Canvas/Limit"));
    frames(1);
    EXPECT_EQ(label_text("Canvas/Limit/Text"), "01:58");
    seconds(30);
    EXPECT_EQ(label_text("Canvas/Limit/Text"), "01:28");
    seconds(29);  // past the first minute
    // Half a second more moves the clock clear of the change of minute, so the next reading does
    // not depend on the exact frame.
    frames(30);
    EXPECT_EQ(label_text("Canvas/Limit/Text"), "00:58");
    // From 00:58, 57 s leave a little time, so the level must not have failed yet; the two seconds
    // after that use it up.
    seconds(57);
    EXPECT_FALSE(shown("Canvas/Failed"));
    seconds(2);
    EXPECT_TRUE(shown("Canvas/Failed"));
    EXPECT_EQ(label_text("Canvas/Limit/Text"), "00:00");
    // A disabled manager stops counting, which keeps the text at 00:00 and the losing clip at a
    // single play.
    EXPECT_FALSE(manager()->enabled());
    EXPECT_FALSE(shown("Canvas/Controls"));
    const auto& played = rt_->audio().played;
    EXPECT_EQ(std::count(played.begin(), played.end(), "park_lost"), 1);
}

TEST_F(Parking, AFinishCheckPendingWhenTheTimeRunsOutPaysNothing) {
    start_level(true, 0);
    // Two seconds run out before the first four-second check falls due. Running for 6 s lets
    // checks started before the failure come due while the flags are still set.
    manager()->seconds = 2;
    hold(true);
    seconds(6);
    EXPECT_TRUE(shown("Canvas/Failed"));
    EXPECT_FALSE(shown("Canvas/Finish")) << "a check started while holding finished a failed level";
    // Missing keys show that no payment was written, which a hidden finish panel alone would not
    // prove.
    EXPECT_FALSE(prefs().has_key("Coins"));
    EXPECT_FALSE(prefs().has_key("GameScore"));
}

TEST_F(Parking, TimeDownComponentCountsUnpaddedAndFailsItsManager) {
    // The countdown sits beside a manager of its own, tagged Other so that a search for the
    // Manager tag still finds the usual one. The usual manager has no time limit and so does not
    // write to the shared label.
    start_level(false, 0, json::array({tagged(object("Timed", {}, json::array({
        manager_fields(false, 0), {{"type", "TimeDown"}, {"_text", "Canvas/Limit/Text"}, {"minutes", 1}}})), "Other")}));
    frames(1);
    // Minutes are written without a leading zero here, unlike the manager's own 01:58, yet the end
    // is still written as 00:00.
    EXPECT_EQ(label_text("Canvas/Limit/Text"), "1:58");
    seconds(60);
    EXPECT_EQ(label_text("Canvas/Limit/Text"), "0:57");
    seconds(60);
    EXPECT_TRUE(shown("Canvas/Failed"));
    EXPECT_EQ(label_text("Canvas/Limit/Text"), "00:00");
    // Asks for the manager on Timed, since manager() would return the one that has no part in this
    // countdown.
    EXPECT_FALSE(rt_->active_scene()->find("Timed")->get_component<game::ParkingManager>()->enabled());
}

// Times far past any clock, from the store or from a scene, read as the largest whole number the
// texts show rather than whatever an unchecked conversion makes of them.
TEST_F(Parking, HugeTimesShowTheLargestWholeNumber) {
    // The largest 32-bit signed value as text. Converting a float beyond that range to int is
    // undefined in C++, so the limit has to be applied before the conversion.
    const std::string most = "2147483647";
    {
        SCOPED_TRACE("a stored best time");
        start_level();
        // The stored 5 minutes beat the 0 minutes left at this finish, so the huge record is kept
        // and shown. CarLevelID is not set, which gives the keys the suffix 0.
        prefs().set_float("CarMinutes0", 5);
        prefs().set_float("CarSeconds0", 1e30f);
        hold(true);
        seconds(4.3f);
        EXPECT_EQ(label_text("Canvas/Finish/Best"), "05:" + most);
    }
    {
        SCOPED_TRACE("the manager's time limit");
        start_level(true, 1);
        // Set on the running manager; a single frame takes too little off 1e30 to matter and
        // rewrites the text.
        manager()->seconds = 1e30f;
        frames(1);
        EXPECT_EQ(label_text("Canvas/Limit/Text"), "01:" + most);
    }
    {
        SCOPED_TRACE("the separate countdown");
        // Here the minutes are huge, and the seconds beside them must still read 58.
        start_level(false, 0, json::array({tagged(object("Timed", {}, json::array({
            manager_fields(false, 0), {{"type", "TimeDown"}, {"_text", "Canvas/Limit/Text"}, {"minutes", 1e30}}})), "Other")}));
        frames(1);
        EXPECT_EQ(label_text("Canvas/Limit/Text"), most + ":58");
    }
    {
        SCOPED_TRACE("a race's start countdown");
        // The race countdown shows one number with no minutes, so the text is the limit alone.
        start_level(false, 0, json::array({object("Race", {}, json::array({
            {{"type", "RaceHud"}, {"countdown", 1e30}, {"countdown_text", "Canvas/Limit/Text"}}}))}));
        frames(1);
        EXPECT_EQ(label_text("Canvas/Limit/Text"), most);
    }
}

TEST_F(Parking, ObstaclesCountOnceInThreeSecondsAndTheFourthHitFails) {
    start_level();
    hit("Cone");
    hit("Cone");
    // Both hits came in the same instant, so the second falls within the cone's cool-down.
    EXPECT_EQ(manager()->CollisionCount, 1) << "a second hit within the cool-down counted";
    EXPECT_EQ(label_text("Canvas/Hits"), "1");
    EXPECT_EQ(log_count("CAOLLLLLADLALWD"), 1);
    // Just over the three seconds, after which the same cone counts again.
    seconds(3.1f);
    hit("Cone");
    EXPECT_EQ(manager()->CollisionCount, 2);
    // Counts at once although the cone was hit a moment ago: each obstacle keeps its own
    // cool-down.
    hit("Car");
    EXPECT_EQ(manager()->CollisionCount, 3);
    EXPECT_EQ(log_count("ALARMMMMMManager"), 1);
    // Waits out the car's cool-down, or its next hit would be ignored and the level would not
    // fail.
    seconds(3.1f);
    hit("Car");  // the car obstacle's fourth hit leaves the controls up
    EXPECT_TRUE(shown("Canvas/Failed"));
    EXPECT_TRUE(shown("Canvas/Controls"));
    // The component is gone by the end of the next frame, while its object stays in the scene and
    // can still be found.
    frames(1);
    EXPECT_EQ(rt_->active_scene()->find("Manager")->get_component<game::ParkingManager>(), nullptr);
    // A later hit finds no manager; it neither counts nor reaches through the destroyed one.
    seconds(3.1f);
    hit("Cone");
    hit("Car");
    // The failure panel's hint still shows the overlay the manager named.
    engine::call_op(*get<game::Success>("Panels"), "ActiveHelper");
    EXPECT_TRUE(shown("Canvas/Hint"));
}

TEST_F(Parking, TheConesFourthHitHidesTheControls) {
    start_level();
    // Starting from three makes a single hit the fourth one, with no cool-downs to wait for.
    manager()->CollisionCount = 3;
    hit("Cone");
    EXPECT_TRUE(shown("Canvas/Failed"));
    // This is where the cone differs from the car obstacle, which fails the level but leaves the
    // controls shown.
    EXPECT_FALSE(shown("Canvas/Controls"));
}

TEST_F(Parking, HitsAfterTheFinishDoNotFailIt) {
    start_level();
    manager()->CollisionCount = 3;
    hold(true);
    seconds(4.2f);
    ASSERT_TRUE(shown("Canvas/Finish"));
    hit("Cone");
    // A finished level ignores the hit altogether; counting it would be the fourth and would fail
    // a level already paid.
    EXPECT_EQ(manager()->CollisionCount, 3);
    EXPECT_FALSE(shown("Canvas/Failed"));
    // Destruction takes effect with a frame, so the manager's survival can only be judged after
    // one has run.
    frames(1);
    EXPECT_NE(manager(), nullptr);
}

TEST_F(Parking, ACarsAlarmFlashesItsLightsOnceStartedWhateverTheHits) {
    start_level();
    // The pointer stays usable because this test does not reload the scene.
    auto* lamp = get<engine::light>("Car/Lamp");
    hit("Car");
    EXPECT_FALSE(lamp->enabled());
    // Just past the first delay of 1 s, so the lamp has flipped once.
    seconds(1.05f);
    EXPECT_TRUE(lamp->enabled());
    // Gets past the cool-down, so that the next hit counts and could start another alarm.
    seconds(3);
    hit("Car");  // a second alarm would flip the lights back in step
    const bool before = lamp->enabled();
    // About 4.55 s after the first hit, between the flips at 4 s and 5 s, so nothing may change
    // yet.
    seconds(0.5f);
    EXPECT_EQ(lamp->enabled(), before);
    seconds(0.6f);
    // By 5.15 s the first alarm has flipped once more. A second alarm started at about 4.05 s
    // would also have flipped by now, and the two flips would cancel out.
    EXPECT_NE(lamp->enabled(), before);
}

TEST_F(Parking, ZonesSetTheFlagsForTheVehiclesBodyAndMarkers) {
    // The zones are triggers at z 5 and z 10, far enough apart that a body at the centre of one
    // does not touch the other. The markers wait well behind them at z -30 and -40.
    start_level(false, 0, json::array({
        object("Corner", {0, 0.5f, 5}, json::array({box({2, 2, 2}, true), {{"type", "ParkingTrigger"}, {"tNum", 3}, {"tManager", "Manager"}}})),
        object("FrontZone", {0, 0.5f, 10}, json::array({box({2, 2, 2}, true), {{"type", "TriggerFrontBack"}, {"manager", "Manager"}, {"triggerType", 0}}})),
        tagged(object("FrontMarker", {0, 0.5f, -30}, json::array({kinematic(), box({0.4f, 0.4f, 0.4f})})), "Front"),
        tagged(object("BackMarker", {0, 0.5f, -40}, json::array({kinematic(), box({0.4f, 0.4f, 0.4f})})), "Back"),
    }));
    move_to("Body", {0, 0.5f, 5});
    // Corner numbers count from 1 and the flags from 0, so tNum 3 sets t2.
    EXPECT_TRUE(manager()->t2);
    EXPECT_GE(log_count("CARPTIII3"), 1);
    move_to("Body", {0, 0.5f, -20});
    // Leaving must clear the flag again, or a vehicle that only passed through would count as
    // parked.
    EXPECT_FALSE(manager()->t2);
    move_to("BackMarker", {0, 0.5f, 10});
    // The zone has triggerType 0 and answers to the Front tag only.
    EXPECT_FALSE(manager()->tFront) << "the front zone took the back marker";
    move_to("FrontMarker", {0, 0.5f, 10});
    EXPECT_TRUE(manager()->tFront);
    move_to("FrontMarker", {0, 0.5f, -30});
    // The back marker is still inside the zone, so the flag follows the front marker and not
    // whether the zone is empty.
    EXPECT_FALSE(manager()->tFront);
}

TEST_F(Parking, ContinueGoesToTheNextLevelAndBackToTheListAfterTheLast) {
    start_level(false, 0, json::array({
        object("Loader", {}, json::array({{{"type", "LevelLoader"}, {"Levels", {"L0", "L1"}}}})),
        ui("L0"), ui("L1"),
    }));
    // Both names load the same file, so arriving in List can be told from a reload only by the
    // scene's name.
    rt_->scenes().set_build_list({{"Level", (dir_ / "level.json").string()}, {"List", (dir_ / "level.json").string()}});
    auto* panels = get<game::Success>("Panels");
    engine::call_op(*panels, "Continue");
    // The change of scene happens on a frame, after which the old scene's pointers, panels among
    // them, must not be used.
    frames(1);
    EXPECT_EQ(prefs().get_int("CarLevelID"), 1);
    // From level 0 of two the index goes to 1 and the same scene is loaded again; the level is
    // chosen by the stored index.
    EXPECT_EQ(rt_->scenes().current_index(), 0);
    frames(2);
    // The panel is looked up again because the first one went with the old scene.
    engine::call_op(*get<game::Success>("Panels"), "Continue");
    frames(1);
    // Index 1 is the last of two levels, so the index stays and the scene named in listName is
    // loaded instead.
    EXPECT_EQ(prefs().get_int("CarLevelID"), 1) << "counted past the last level";
    EXPECT_EQ(rt_->scenes().current_name(), "List");
}

TEST_F(Parking, PanelButtonsRetryExitAndTheHint) {
    start_level();
    rt_->scenes().set_build_list({{"Level", (dir_ / "level.json").string()}, {"Garage Bus", (dir_ / "level.json").string()}});
    auto* panels = get<game::Success>("Panels");
    // The panel looks for its manager a little after the start, so some time has to pass before
    // the pointer is set.
    seconds(0.4f);
    EXPECT_EQ(panels->manager, manager());
    engine::call_op(*panels, "ActiveHelper");
    EXPECT_TRUE(shown("Canvas/Hint"));
    engine::call_op(*panels, "ActiveHelper");
    EXPECT_FALSE(shown("Canvas/Hint"));
    engine::call_op(*panels, "Exit");
    // The text is written by the call itself, before the frame that changes the scene, so the
    // player sees it while loading.
    EXPECT_EQ(label_text("Canvas/Finish/Loading"), "Loading...");
    frames(1);
    EXPECT_EQ(rt_->scenes().current_name(), "Garage Bus");
}

// chosen is the index the loaders should end up with, and logged tells whether they should report
// the stored value.
struct index_case {
    const char* name;
    bool stored;
    int value, chosen;
    bool logged;
};
class StoredIndex : public Parking, public ::testing::WithParamInterface<index_case> {};

TEST_P(StoredIndex, LoadersFallBackToZeroOutsideTheirLists) {
    const auto& c = GetParam();
    // The scene is written out by hand because it needs a templates list beside its objects, from
    // which the vehicle loader makes its copy.
    json objects = json::array({
        object("Loader", {}, json::array({{{"type", "LevelLoader"}, {"vehicleType", 1}, {"Levels", {"L0", "L1", "L2"}}}})),
        ui("L0"), ui("L1"), ui("L2"),
        ui("Start", json::array({object("Spawn", {3, 0, 4}, json::array({{{"type", "CarLoader"}, {"vehicleType", 1},
                                                                          {"Car", {"M0", "M1", "M2"}}}}))}), true),
    });
    json doc_templates = json::array();
    for (int i = 0; i < 3; ++i) doc_templates.push_back(object("M" + std::to_string(i), {}));
    json doc = {{"objects", objects}, {"templates", doc_templates}};
    auto path = dir_ / "loaders.json";
    std::ofstream(path) << doc.dump(1);
    // The runtime is made first so that the store can be filled before start(0) loads the scene.
    rt_ = std::make_unique<engine::runtime>(std::make_unique<engine::store>(), engine::make_bullet_physics_world());
    if (c.stored) {
        // The same value goes to both keys, one for the layout and one for the vehicle, so each
        // case tries both loaders.
        rt_->prefs().set_int("BusLevelID", c.value);
        rt_->prefs().set_int("BusID", c.value);
    }
    rt_->scenes().set_build_list({{"Loaders", path.string()}});
    ASSERT_TRUE(rt_->start(0)) << log_text();
    frames(2);
    // Checks all three layouts, so a second one left on is caught as well as a wrong choice.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shown("L" + std::to_string(i)), i == c.chosen) << "layout " << i;
    // A copy made from a template carries its name with (Clone) added, and it must stand where its
    // Spawn object is.
    const std::string made = "M" + std::to_string(c.chosen) + "(Clone)";
    ASSERT_NE(rt_->active_scene()->find(made), nullptr) << log_text();
    EXPECT_TRUE(near(at(made)->position(), {3, 0, 4}));
    const auto& lines = engine::debug_log::lines();
    const bool logged = std::any_of(lines.begin(), lines.end(), [](const engine::log_line& l) {
        return l.text.find("outside the 3") != std::string::npos;
    });
    EXPECT_EQ(logged, c.logged);
}

// Three entries allow indexes 0 to 2, so a stored 3 or -1 falls back to 0 with a log line. A
// missing key also gives 0, but silently, as that is a normal first start.
INSTANTIATE_TEST_SUITE_P(Values, StoredIndex, ::testing::Values(
    index_case{"missing", false, 0, 0, false}, index_case{"last", true, 2, 2, false},
    index_case{"past_the_end", true, 3, 0, true}, index_case{"negative", true, -1, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

class ParkingMarker : public world_fixture {
protected:
    // A build list of four copies of one scene: the marker behaves by the index it starts at.
    void start_at(int index) {
        // The marker has two renderers among its children, Arrow before Head, and the order
        // matters because only the first is hidden.
        json marker = object("Marker", {0, 2, -20}, json::array({{{"type", "Helper"}, {"DistanceToHide", 5}}}), json::array({
            object("Arrow", {0, 0, 0.5f}, json::array({{{"type", "MeshRenderer"}}})),
            object("Head", {0, 0, 1.3f}, json::array({{{"type", "MeshRenderer"}}}))}));
        json doc = {{"objects", json::array({marker, tagged(object("Place", {0, 0, 0}), "ParkPlace")})}};
        auto path = (dir_ / "marker.json").string();
        std::ofstream(path) << doc.dump(1);
        // A fresh runtime and store for each start, so a loop over the indexes carries nothing
        // over.
        rt_ = std::make_unique<engine::runtime>(std::make_unique<engine::store>(), engine::make_bullet_physics_world());
        rt_->scenes().set_build_list({{"S0", path}, {"S1", path}, {"S2", path}, {"S3", path}});
        ASSERT_TRUE(rt_->start(index));
        frames(3);
    }
    engine::mesh_renderer* renderer(const std::string& child) const { return get<engine::mesh_renderer>("Marker/" + child); }
};

TEST_F(ParkingMarker, RemovesItselfInScenesOneAndTwo) {
    // The file is the same for all four entries, so only the index can make the difference.
    for (int index : {0, 1, 2, 3}) {
        start_at(index);
        EXPECT_EQ(rt_->active_scene()->find("Marker") == nullptr, index == 1 || index == 2) << "scene " << index;
    }
}

TEST_F(ParkingMarker, PointsAtThePlaceThenHidesForGoodWhenNear) {
    start_at(3);
    EXPECT_TRUE(get<game::Helper>("Marker")->started());
    frames(1);  // the look-up ends after the frame's updates
    // From (0, 2, -20) to the place at the origin the direction is (0, -2, 20), scaled to length
    // 1.
    EXPECT_TRUE(near(at("Marker")->forward(), engine::normalized(engine::vec3{0, -2, 20}), 1e-3f));
    at("Marker")->set_position({10, 0, 0});
    frames(1);
    EXPECT_TRUE(near(at("Marker")->forward(), {-1, 0, 0}, 1e-3f));
    // The distance is the square root of 4 + 16, about 4.47, which is under the DistanceToHide of
    // 5.
    at("Marker")->set_position({0, 2, -4});
    frames(1);
    EXPECT_FALSE(renderer("Arrow")->enabled());
    EXPECT_TRUE(renderer("Head")->enabled()) << "only the first renderer among the children goes";
    // Now about 30 away, well beyond the limit, yet the arrow must not return.
    at("Marker")->set_position({0, 2, -30});
    frames(2);
    EXPECT_FALSE(renderer("Arrow")->enabled());
}

// painted tells whether the material should change, and logged whether a short palette should be
// reported.
struct paint_case {
    const char* name;
    bool stored;
    int index;
    int palette;  // colours in the palette
    bool painted;
    bool logged;
};
class ParkingPaint : public world_fixture, public ::testing::WithParamInterface<paint_case> {};

TEST_P(ParkingPaint, StoredIndexPicksThePaletteColour) {
    const auto& c = GetParam();
    json colours = json::array();
    // Red rises and blue falls by 0.1 with each index, so the colour read back shows which entry
    // was used.
    for (int i = 0; i < c.palette; ++i) colours.push_back({0.1 * i, 0.5, 1.0 - 0.1 * i, 1});
    start(json::array({object("Truck", {}, json::array({{{"type", "ColorLoader"}, {"Colors", colours}, {"mat", "TestPaint"},
                                                          {"CarID", "2"}, {"vehicleType", 2}}}))}));
    // A grey known in advance, set before the first frame; it stays if the loader decides not to
    // paint.
    rt_->materials().get("TestPaint").set_color("_Color", {0.3f, 0.3f, 0.3f, 1});
    // The key is made up of the vehicle type's name and the CarID, here 2.
    if (c.stored) rt_->prefs().set_int("TruckColor2", c.index);
    frames(2);
    const engine::color have = rt_->materials().get("TestPaint").get_color("_Color");
    // A missing key counts as index 0, so it is painted with the first colour, red 0 and blue 1.
    const int k = c.stored ? c.index : 0;
    const engine::color expected = c.painted ? engine::color{0.1f * k, 0.5f, 1.0f - 0.1f * k, 1} : engine::color{0.3f, 0.3f, 0.3f, 1};
    // Green is left out because it is the same in every palette entry and tells nothing about the
    // index.
    EXPECT_NEAR(have.r, expected.r, 1e-5f);
    EXPECT_NEAR(have.b, expected.b, 1e-5f);
    const auto& lines = engine::debug_log::lines();
    EXPECT_EQ(std::any_of(lines.begin(), lines.end(), [](const engine::log_line& l) { return l.text.find("palette holds") != std::string::npos; }),
              c.logged);
}

// Index 7 is the last of eight colours. With 8 or -1 the paint stays as it was and nothing is
// logged, while 6 in a palette of three also paints nothing but is reported.
INSTANTIATE_TEST_SUITE_P(Indices, ParkingPaint, ::testing::Values(
    paint_case{"missing", false, 0, 8, true, false}, paint_case{"five", true, 5, 8, true, false},
    paint_case{"seven", true, 7, 8, true, false}, paint_case{"eight", true, 8, 8, false, false},
    paint_case{"negative", true, -1, 8, false, false}, paint_case{"past_a_short_palette", true, 6, 3, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace worldtest

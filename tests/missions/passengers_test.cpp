// Passenger transport on real Bullet triggers: a bus sensor (kinematic, tagged "Body") moved by
// hand into stop zones tagged "BusStop", the door opened and closed by its flag, and the HUD's
// passenger texts and alerts read back.
#include <set>
#include <string>

#include "engine/camera.h"
#include "engine/material.h"
#include "engine/time_state.h"
#include "game/missions/get_passangers.h"
#include "game/missions/load_pessenger.h"
#include "game/missions/open_kapi.h"
#include "game/missions/passangers_ui.h"
#include "game/state/keys.h"
#include "tests/missions/world_fixture.h"

namespace worldtest {
namespace {

namespace keys = game::keys;

// The stops are 30 apart and the road point is 20 from the nearer one, well beyond the size of the
// zones and the sensor. Moving between these points therefore fully leaves one zone before
// entering another.
const engine::vec3 road{-20, 0.5f, 0};
const engine::vec3 stop_a{0, 0.5f, 0};
const engine::vec3 stop_b{30, 0.5f, 0};

json text(const std::string& name) { return {{"name", name}, {"components", json::array({{{"type", "Text"}}})}}; }

// Both stops name the same marker material, which is what makes it worth testing that each ends up
// with its own. Without the component the zone still carries the tag "BusStop", so the sensor
// notices a stop it cannot serve.
json stop(const std::string& name, engine::vec3 at, bool with_component = true) {
    json components = json::array({box({4, 2, 4}, true)});
    if (with_component)
        components.push_back({{"type", "LoadPessenger"}, {"passengers", name + "/Group"}, {"gm", name + "/Marker"}});
    return tagged(object(name, at, components,
                         json::array({object("Group", {}),
                                      object("Marker", {0, 3, 0}, json::array({{{"type", "MeshRenderer"}, {"material", "StopMarker"}}}))})),
                  "BusStop");
}

// Each switch removes one part that the sensor can cope without, and the defaults give the
// complete scene.
struct scene_options {
    bool ui = true;
    bool door_reference = true;
    bool second_stop_component = true;
};

json bus_level(const scene_options& o = {}) {
    const std::string U = "Canvas/PassengerUI/";
    json ui = {{"type", "PassangersUI"},
               {"gameMoneyText", U + "Money"},
               {"insedePassengers", U + "OnBoard"},
               {"stopEnterBusST", U + "StopAlert"},
               {"allertTextGameObject", U + "BoardAlert"},
               {"gettingPass", U + "BoardAlert/GotOn"},
               {"leavePass", U + "BoardAlert/GotOff"}};
    json canvas = object("Canvas", {}, json::array({{{"type", "Canvas"}}}),
                         json::array({object("PassengerUI", {}, o.ui ? json::array({ui}) : json::array(),
                                             json::array({text("Money"), text("OnBoard"), {{"name", "StopAlert"}, {"active", false}},
                                                          {{"name", "BoardAlert"},
                                                           {"active", false},
                                                           {"children", json::array({text("GotOn"), text("GotOff")})}}}))}));
    json sensor = {{"type", "GetPassangers"}};
    if (o.door_reference) sensor["openKapı"] = "Bus";
    // The sensor is a child of the bus, so moving the bus carries it into the zones. The door sits
    // on the parent, where the sensor can find it when its own reference is left out.
    json bus = tagged(object("Bus", road, json::array({{{"type", "OpenKapı"}}}),
                             json::array({tagged(object("Sensor", {}, json::array({kinematic(), box({2, 1, 4}), sensor})), "Body")})),
                      "Vehicle");
    return json::array({canvas, bus, stop("StopA", stop_a), stop("StopB", stop_b, o.second_stop_component)});
}

class Passengers : public world_fixture {
protected:
    // The balance is written after the scene starts but before the two frames, so the money text
    // already shows it when a test begins.
    void begin(const scene_options& o = {}, int balance = 100) {
        start(bus_level(o));
        game::write(rt_->prefs(), keys::GameScore, balance);
        frames(2);
    }
    game::LoadPessenger& stop_at(const std::string& name) { return *get<game::LoadPessenger>(name); }
    game::GetPassangers& sensor() { return *get<game::GetPassangers>("Bus/Sensor"); }
    game::PassangersUI& ui() { return *get<game::PassangersUI>("Canvas/PassengerUI"); }
    void door(bool open) { get<game::OpenKapı>("Bus")->deger = open; }
    void drive(engine::vec3 p) { move_to("Bus", p); }
    int balance() { return game::read(rt_->prefs(), keys::GameScore); }
    std::string text_of(const std::string& path) { return get<engine::ui_text>(path)->text; }
    // Takes the parents into account, so a text inside a hidden alert counts as hidden even if it
    // is active itself.
    bool shown(const std::string& path) { return at(path)->active_in_hierarchy(); }
    // A stop without a material gives a default colour, so a colour check fails with a message
    // instead of following a null pointer.
    engine::color marker(const std::string& name) {
        auto* m = stop_at(name).marker_material();
        return m ? m->get_color("_EmissionColor") : engine::color{};
    }
    static bool is(engine::color c, engine::color want) { return c.r == want.r && c.g == want.g && c.b == want.b && c.a == want.a; }
    // Opens the door in StopA and drives off with it closed at once.
    int board_at_a_and_leave() {
        drive(stop_a);
        door(true);
        frames(2);
        // The group size is read while the passengers are still waiting, because a refill draws a
        // new number. Boarding is still pending when this returns, so callers wait another 3.5 s
        // before checking the payment.
        const int group = stop_at("StopA").passengersCount;
        door(false);
        drive(road);
        return group;
    }
};

const engine::color green{0, 1, 0, 1};
const engine::color red{1, 0, 0, 1};

// The group size is random, so only its range is checked here, and later tests calculate with the
// size they read.
TEST_F(Passengers, StopsStartWaitingWithAGroupOfOneToSixAndAGreenMarkerOfTheirOwn) {
    begin();
    for (auto* name : {"StopA", "StopB"}) {
        EXPECT_GE(stop_at(name).passengersCount, 1);
        EXPECT_LE(stop_at(name).passengersCount, 6);
        EXPECT_FALSE(stop_at(name).isThisGetting);
        EXPECT_TRUE(is(marker(name), green));
    }
    EXPECT_NE(stop_at("StopA").marker_material(), stop_at("StopB").marker_material()) << "stops share one marker material";
    EXPECT_EQ(text_of("Canvas/PassengerUI/OnBoard"), "0");
    EXPECT_EQ(text_of("Canvas/PassengerUI/Money"), "100$");
}

TEST_F(Passengers, BoardingComesThreeSecondsAfterTheDoorOpensEvenAfterDrivingOff) {
    begin();
    drive(stop_a);
    EXPECT_TRUE(shown("Canvas/PassengerUI/StopAlert"));
    seconds(1);
    EXPECT_FALSE(stop_at("StopA").isThisGetting) << "a closed door started boarding";
    const int group = board_at_a_and_leave();
    EXPECT_TRUE(stop_at("StopA").isThisGetting) << "the stop is served at once";
    EXPECT_TRUE(shown("StopA/Group")) << "the group left before the 3 s";
    // Still short of three seconds, so nothing may be paid yet. The further second brings the
    // total to 3.5 s and past the boarding.
    seconds(2.5f);
    EXPECT_EQ(balance(), 100) << "paid early";
    seconds(1);
    // Each boarding passenger pays 20, so a group of 4 raises the balance from 100 to 180.
    EXPECT_EQ(balance(), 100 + 20 * group);
    EXPECT_EQ(ui().gettingPassenger, group);
    EXPECT_EQ(text_of("Canvas/PassengerUI/OnBoard"), std::to_string(group));
    EXPECT_EQ(text_of("Canvas/PassengerUI/BoardAlert/GotOn"), std::to_string(group));
    EXPECT_EQ(text_of("Canvas/PassengerUI/BoardAlert/GotOff"), "0") << "nobody gets off an empty bus";
    EXPECT_TRUE(shown("Canvas/PassengerUI/BoardAlert"));
    EXPECT_FALSE(shown("StopA/Group"));
    EXPECT_TRUE(is(marker("StopA"), red));
    EXPECT_TRUE(is(marker("StopB"), green)) << "the other stop's marker changed";
    // The balance changes with the boarding, but the money text is allowed one more frame to
    // follow.
    frames(1);
    EXPECT_EQ(text_of("Canvas/PassengerUI/Money"), std::to_string(100 + 20 * group) + "$");
    seconds(4);
    EXPECT_FALSE(shown("Canvas/PassengerUI/BoardAlert")) << "the boarding alert stayed";
    EXPECT_FALSE(shown("Canvas/PassengerUI/StopAlert")) << "the entry alert stayed";
}

// The number getting off is drawn when the bus enters the zone, from zero up to one fewer than
// those aboard: five aboard give 0 to 4, and one aboard gives 0.
TEST_F(Passengers, TheNumberLeavingIsDrawnOnEntryAndSomeoneStaysAboard) {
    begin();
    std::set<int> seen;
    // Forty visits make it practically impossible for a working random draw to give the same
    // number each time.
    for (int visit = 0; visit < 40; ++visit) {
        ui().gettingPassenger = 5;
        drive(stop_b);
        const int drawn = sensor().leaving();
        ASSERT_GE(drawn, 0);
        ASSERT_LE(drawn, 4);
        seen.insert(drawn);
        // Lowering the count after entry would limit a new draw to 0, so a number that stays the
        // same shows that nothing is drawn again while the bus stands in the zone.
        ui().gettingPassenger = 1;  // the count after entry changes nothing
        frames(2);
        ASSERT_EQ(sensor().leaving(), drawn);
        drive(road);
    }
    EXPECT_GT(seen.size(), 1u) << "the same number left every time";

    ui().gettingPassenger = 1;
    drive(stop_b);
    EXPECT_EQ(sensor().leaving(), 0) << "the only passenger got off";
    drive(road);

    ui().gettingPassenger = 6;
    drive(stop_b);
    const int leaving = sensor().leaving();
    const int group = stop_at("StopB").passengersCount;
    door(true);
    seconds(3.5f);
    // With 6 aboard, a group of 3 and 2 leaving, 7 remain. Only the 3 who board pay, so the
    // balance rises by 60.
    EXPECT_EQ(ui().gettingPassenger, 6 + group - leaving);
    EXPECT_EQ(text_of("Canvas/PassengerUI/BoardAlert/GotOff"), std::to_string(leaving));
    EXPECT_EQ(balance(), 100 + 20 * group) << "those getting off paid or were refunded";
}

TEST_F(Passengers, AServedStopBoardsNobodyUntilItRefillsAfterFourMinutes) {
    begin();
    const int first = board_at_a_and_leave();
    seconds(3.5f);
    ASSERT_EQ(balance(), 100 + 20 * first);

    seconds(100);
    drive(stop_a);
    EXPECT_TRUE(shown("Canvas/PassengerUI/StopAlert")) << "returning showed no entry alert";
    // Opening the door at a served stop must neither board anyone nor restart the refill. The
    // times below are measured from the first boarding, so a restart would make the stop refill
    // too late.
    door(true);
    seconds(5);
    EXPECT_EQ(balance(), 100 + 20 * first) << "a served stop boarded again";
    door(false);
    drive(road);

    seconds(130);  // 235.5 s since the group went
    EXPECT_TRUE(stop_at("StopA").isThisGetting) << "refilled early";
    // Brings the time since the group left to about 240.5 s, just past the four minutes.
    seconds(5);
    EXPECT_FALSE(stop_at("StopA").isThisGetting);
    EXPECT_TRUE(shown("StopA/Group"));
    EXPECT_TRUE(is(marker("StopA"), green));
    EXPECT_GE(stop_at("StopA").passengersCount, 1);
    EXPECT_LE(stop_at("StopA").passengersCount, 6);

    // The bus now carries the first group, so some of them may get off on this visit. With 4
    // aboard, 3 boarding and 1 leaving, the new count is 6.
    const int onboard = ui().gettingPassenger;
    const int second = board_at_a_and_leave();
    seconds(3.5f);
    EXPECT_EQ(balance(), 100 + 20 * (first + second));
    EXPECT_EQ(ui().gettingPassenger, onboard + second - sensor().leaving());
}

TEST_F(Passengers, BoardingAndRefillHaltWhilePaused) {
    begin();
    const int group = board_at_a_and_leave();
    rt_->time().set_time_scale(0);
    // Ten seconds' worth of frames with the time scale at zero. Boarding must wait on game time,
    // since a timer that counted frames or real time would have paid by now.
    frames(600);
    EXPECT_EQ(balance(), 100) << "boarded while paused";
    EXPECT_TRUE(shown("StopA/Group"));
    rt_->time().set_time_scale(1);
    seconds(3.5f);
    ASSERT_EQ(balance(), 100 + 20 * group);

    rt_->time().set_time_scale(0);
    for (int i = 0; i < 300 * 60; i += 60) frames(60);  // five minutes of paused frames
    EXPECT_TRUE(stop_at("StopA").isThisGetting) << "refilled while paused";
    EXPECT_TRUE(shown("Canvas/PassengerUI/BoardAlert")) << "the alert hid while paused";
    rt_->time().set_time_scale(1);
    // About half a second of the refill had passed before the pause, so 241 s of running time
    // completes the four minutes. The five paused minutes add nothing.
    seconds(241);
    EXPECT_FALSE(stop_at("StopA").isThisGetting);
}

// The second door opens before the first group has boarded, so the sensor must remember both
// stops, each with its own delay. Keeping only the latest one would lose the first group or leave
// its stop served for good.
TEST_F(Passengers, TwoStopsWithinTheThreeSecondsBothBoardAndBothRefill) {
    begin();
    const int a = board_at_a_and_leave();
    drive(stop_b);
    door(true);
    frames(2);
    const int b = stop_at("StopB").passengersCount;
    door(false);
    EXPECT_EQ(sensor().boardings_waiting(), 2);
    // Counted from the second door, so both delays have run out by the time the balance is read.
    seconds(3.5f);
    EXPECT_EQ(balance(), 100 + 20 * (a + b));
    EXPECT_FALSE(shown("StopA/Group"));
    EXPECT_FALSE(shown("StopB/Group"));
    seconds(241);
    EXPECT_FALSE(stop_at("StopA").isThisGetting) << "the first stop stayed served for good";
    EXPECT_FALSE(stop_at("StopB").isThisGetting);
}

TEST_F(Passengers, AStopWithoutItsComponentIsLoggedAndSkipped) {
    // Only the named option changes and the others keep their defaults. StopB stays in the scene
    // as a tagged zone without its component.
    begin({.second_stop_component = false});
    drive(stop_b);
    door(true);
    seconds(4);
    EXPECT_EQ(balance(), 100);
    EXPECT_TRUE(engine::debug_log::contains("GetPassangers on Bus/Sensor: the stop StopB has no LoadPessenger; nobody boards there"));
    door(false);
    // A stop that cannot be served must not block the sensor, so StopA is served afterwards in the
    // same run.
    const int group = board_at_a_and_leave();  // the others still work
    seconds(3.5f);
    EXPECT_EQ(balance(), 100 + 20 * group);
}

// The count of people aboard lives in the HUD part, so without it nobody can get off. Payment and
// the group's departure must not depend on it.
TEST_F(Passengers, WithoutTheHudPartPassengersStillBoardAndPay) {
    begin({.ui = false});
    const int group = board_at_a_and_leave();
    seconds(3.5f);
    EXPECT_EQ(balance(), 100 + 20 * group);
    EXPECT_FALSE(shown("StopA/Group"));
    EXPECT_TRUE(engine::debug_log::contains(
        "GetPassangers on Bus/Sensor: no PassangersUI in the scene; passengers board and pay, but nobody gets off and nothing is shown"));
}

TEST_F(Passengers, AnUnsetDoorIsTakenFromTheBus) {
    begin({.door_reference = false});
    // The sensor must end up with the very door component on its bus, and the boarding that
    // follows shows that it reacts to that door's flag.
    EXPECT_EQ(sensor().openKapı, get<game::OpenKapı>("Bus"));
    const int group = board_at_a_and_leave();
    seconds(3.5f);
    EXPECT_EQ(balance(), 100 + 20 * group);
}

TEST_F(Passengers, TheLogNotesEveryStepInAStop) {
    begin();
    drive(road);
    // Clears lines written during the start, so the count below covers only the time in the stop.
    engine::debug_log::clear();
    // Sets the position directly and steps a single frame, so the first count is taken right after
    // entry. The bus then stands still, and a rising count shows that a line is written for
    // staying in the zone and not only for entering it.
    at("Bus")->set_position(stop_a);
    frames(1);
    const int first = log_count("PASSNGERSSS");
    EXPECT_GE(first, 1);
    frames(5);
    EXPECT_GT(log_count("PASSNGERSSS"), first);
}

}  // namespace
}  // namespace worldtest

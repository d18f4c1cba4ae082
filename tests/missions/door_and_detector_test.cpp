// The vehicle's door as the HUD toggles it, and the traffic detector's delayed switch-on.
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/type_registry.h"
#include "game/missions/open_kapi.h"
#include "tests/missions/world_fixture.h"

namespace worldtest {
namespace {

// Builds the vehicle with its door. The animator's openKapi starts as asked, while deger is always
// true in the data, so a test can tell which of the two the door goes by. Without an animator the
// door's reference to it is left out as well.
json bus(bool door_open_in_animator, bool with_animator = true) {
    json components = json::array();
    if (with_animator)
        components.push_back({{"type", "Animator"}, {"bools", {{{"name", "openKapi"}, {"value", door_open_in_animator}}}}});
    components.push_back({{"type", "AudioSource"}});
    json door = {{"type", "OpenKapı"}, {"source", "Bus"}, {"beepsound", "beep"}, {"deger", true}};
    if (with_animator) door["kapıAnimator"] = "Bus";
    components.push_back(door);
    return tagged(object("Bus", {}, components), "Vehicle");
}

// Counts from the start of the run, so the result is a running total and not the beeps since the
// last call.
int beeps(engine::runtime& rt) {
    const auto& played = rt.audio().played;
    return static_cast<int>(std::count(played.begin(), played.end(), "beep"));
}

// The name becomes the suffix of the generated test name.
struct door_case {
    const char* name;
    bool animator_open;
};

class DoorPresses : public world_fixture, public ::testing::WithParamInterface<door_case> {};

// With the animator open, deger is false after the first frame although the data says true. The
// first press then turns the animator from true to false, and deger stays false. A door that
// inverted its own field would give true here, so this case shows that the press follows the
// animator.
TEST_P(DoorPresses, EachPressInvertsTheAnimatorsStateAndBeeps) {
    const bool first = GetParam().animator_open;
    start(json::array({bus(first)}));
    frames(1);
    auto* door = get<game::OpenKapı>("Bus");
    auto* anim = get<engine::animator>("Bus");
    EXPECT_FALSE(door->deger) << "the door starts closed in every level";

    std::vector<bool> seen;
    // The operation is called by its registered name, so a missing registration stops the test
    // here. Field and animator must agree after every press.
    for (int press = 1; press <= 3; ++press) {
        // As the HUD's door button reaches it.
        ASSERT_TRUE(engine::call_op(*door, "OpenKapi"));
        EXPECT_EQ(door->deger, anim->get_bool("openKapi")) << "press " << press;
        EXPECT_EQ(beeps(*rt_), press);
        seen.push_back(door->deger);
        frames(1);
    }
    EXPECT_EQ(seen, (std::vector<bool>{!first, first, !first}));
}

INSTANTIATE_TEST_SUITE_P(FromEitherAnimatorState, DoorPresses,
                         ::testing::Values(door_case{"closed", false}, door_case{"open", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no animator to read, the door inverts its own field: false, then true, then false again. It
// still beeps each time, and the log mentions the missing animator.
TEST_F(world_fixture, DoorWithoutAnimatorStillTogglesAndSaysSo) {
    start(json::array({bus(false, false)}));
    frames(1);
    auto* door = get<game::OpenKapı>("Bus");
    door->OpenKapi();
    EXPECT_TRUE(door->deger);
    door->OpenKapi();
    EXPECT_FALSE(door->deger);
    EXPECT_EQ(beeps(*rt_), 2);
    EXPECT_NE(log_text().find("no animator"), std::string::npos) << log_text();
}

// The cube starts inactive, so becoming active can only come from the detector. The lambda is
// there because the active flag has to be added after the object is built.
json detector_scene() {
    return json::array({object("Detector", {}, json::array({{{"type", "TraficDetect"}, {"cube", "Cube"}}})),
                        [] {
                            json c = object("Cube", {});
                            c["active"] = false;
                            return c;
                        }()});
}

// The two checks bracket the delay: still off at 4.9 s and on by 5.1 s.
TEST_F(world_fixture, DetectorCubeWakesAfterFiveSecondsOfGameTime) {
    start(detector_scene());
    seconds(4.9f);
    EXPECT_FALSE(at("Cube")->active_self());
    seconds(0.2f);
    EXPECT_TRUE(at("Cube")->active_self());
}

// Game time reaches 3 s before the pause and 4.9 s after the 1.9 s that follow it, so the cube is
// still off there. The last 0.2 s take it past 5. If the ten paused seconds counted, the cube
// would wake during the pause.
TEST_F(world_fixture, DetectorWaitsOutAPauseOfTimeScaleZero) {
    start(detector_scene());
    seconds(3);
    rt_->time().set_time_scale(0);
    seconds(10);
    EXPECT_FALSE(at("Cube")->active_self()) << "engine time ran on, game time did not";
    rt_->time().set_time_scale(1);
    seconds(1.9f);
    EXPECT_FALSE(at("Cube")->active_self());
    seconds(0.2f);
    EXPECT_TRUE(at("Cube")->active_self());
}

}  // namespace
}  // namespace worldtest

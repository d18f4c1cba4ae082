// How driving sounds and how a collision feels: what the sound seam is told about the driven
// vehicle (load, gear, tyre slip), and the crash, scrape, sparks and door the level's VehicleFeel
// makes from the vehicle's own impacts and contacts.
#include "engine/audio.h"
#include "engine/audio_device.h"
#include "engine/physics_components.h"
#include "game/level/vehicle_feel.h"
#include "game/missions/open_kapi.h"
#include "platform/vehicle/vehicle_sound.h"
#include "tests/vehicle/vehicle_fixture.h"

namespace vehicletest {
namespace {

// The first test feeds hand-made wheel states to tyre_slip_amount and needs no scene. The Feel
// tests place a VehicleFeel object beside the vehicle, drive it into or along things, and compare
// what the controller recorded with the crashes, clips and particles that followed. Reactions are
// read a frame or more after their cause. start_with has to run first, because the helpers look
// everything up in the current scene.
TEST(TyreSlip, OnlyRollingWheelsOnTheGroundSlideAndAFullSlideIsOne) {
    auto wheel = [](bool contact, float speed, float slip) {
        engine::wheel_state w;
        w.contact = contact;
        w.forward_speed = speed;
        w.sideways_slip = slip;
        return w;
    };
    struct row {
        std::vector<engine::wheel_state> wheels;
        float amount;
    };
    // The amount is the largest slip, sign ignored, doubled and capped at 1: 0.25 beside -0.1
    // gives 0.5, and 2 gives 1. A wheel in the air or rolling at only 1 counts for nothing, while
    // -8 counts, so reversing can squeal too.
    const row rows[] = {
        {{}, 0},
        {{wheel(true, 10, 0), wheel(true, 10, 0)}, 0},
        {{wheel(true, 10, 0.25f), wheel(true, 10, -0.1f)}, 0.5f},
        {{wheel(true, 10, -0.25f)}, 0.5f},
        {{wheel(true, 10, 2)}, 1},
        {{wheel(false, 10, 0.4f)}, 0},
        {{wheel(true, 1, 0.4f)}, 0},
        {{wheel(true, -8, 0.4f)}, 0.8f},
    };
    for (const row& r : rows) EXPECT_NEAR(platform::tyre_slip_amount(r.wheels), r.amount, 1e-5f) << r.wheels.size();
}

class Feel : public vehicle_fixture {
protected:
    // The source paths must match the names of the child objects below, or the component would be
    // pointed at sounds that are not there.
    static json feel_object() {
        json feel = object("VehicleFeel", {}, json::array({{{"type", "VehicleFeel"},
                                                             {"crashSource", "VehicleFeel/CrashSound"},
                                                             {"scrapeSource", "VehicleFeel/ScrapeSound"},
                                                             {"doorSource", "VehicleFeel/DoorSound"}}}),
                           json::array({object("CrashSound", {}, json::array({{{"type", "AudioSource"}, {"clip", "crash"}}})),
                                        object("ScrapeSound", {}, json::array({{{"type", "AudioSource"}, {"clip", "scrape"}, {"loop", true}}})),
                                        object("DoorSound", {}, json::array({{{"type", "AudioSource"}, {"clip", "bus_door"}}}))}));
        return feel;
    }
    // Takes the extra objects by value, so adding to them leaves the caller's array alone. The two
    // frames let the scene get going before a test reads it.
    void start_with(json extra, const preset& p = car) {
        extra.push_back(feel_object());
        start_vehicle(p, {}, {}, extra);
        frames(2);
    }
    game::VehicleFeel& feel() const { return *rt_->active_scene()->find("VehicleFeel")->get_component<game::VehicleFeel>(); }
    engine::audio_source& scrape() const {
        return *rt_->active_scene()->find("VehicleFeel/ScrapeSound")->get_component<engine::audio_source>();
    }
    long played(const std::string& clip) const {
        const auto& p = rt_->audio().played;
        return std::count(p.begin(), p.end(), clip);
    }
    // Counts the particles alive in the scene now, unlike particles_made(), which still holds its
    // total after they are gone.
    int pieces() const {
        int n = 0;
        rt_->active_scene()->each_object([&](engine::game_object& o) { n += o.name == "Spark" || o.name == "Puff"; });
        return n;
    }
};

TEST_F(Feel, TheSoundSeamHearsTheLoadTheGearAndNoSlipOnAStraightRun) {
    start_with(json::array());
    engine::audio_frame idle;
    // A value set beforehand shows that the fill leaves the rpm untouched.
    idle.engine_rpm = 900;
    platform::fill_vehicle_sound(idle);
    EXPECT_FLOAT_EQ(idle.engine_load, 0);
    EXPECT_EQ(idle.gear, 1);
    EXPECT_FLOAT_EQ(idle.engine_rpm, 900) << "the rpm comes from its own reading";

    drive(1, 0, 4);
    // drive() clears its override on return, so full throttle is set again by hand and kept while
    // the load is read.
    platform::driver_command c;
    c.throttle = 1;
    controller().set_override(c);
    frames(1);
    engine::audio_frame hard;
    platform::fill_vehicle_sound(hard);
    EXPECT_FLOAT_EQ(hard.engine_load, 1);
    EXPECT_GE(hard.gear, 2) << "four seconds of full throttle shifts up";
    EXPECT_LT(hard.tyre_slip, 0.05f) << "a straight run does not squeal";

    rt_.reset();
    engine::audio_frame none;
    none.engine_rpm = -1;
    platform::fill_vehicle_sound(none);
    EXPECT_EQ(none.gear, 0) << "no vehicle: the frame stays as it was";
}

// The chassis of none of the shipped vehicles drags on the road: a plain drive is silent.
TEST_F(Feel, NoVehicleScrapesOnAnOpenRoad) {
    for (const preset& p : all_presets) {
        SCOPED_TRACE(p.name);
        start_with(json::array(), p);
        bool scraped = false;
        for (int i = 0; i < 250; ++i) {
            // Frames 0 to 150 run straight and the last 99 steer, so cornering is covered as well.
            // The flag keeps a scrape that lasts a single frame.
            drive(1, i > 150 ? 0.4f : 0, dt);
            scraped = scraped || feel().scraping();
        }
        EXPECT_FALSE(scraped);
        EXPECT_EQ(played("scrape"), 0);
        EXPECT_EQ(feel().crashes(), 0u);
        rt_.reset();
    }
}

TEST_F(Feel, AHardHitCrashesOnceAndThrowsSparksThatGoWithinASecond) {
    start_with(json::array({object("Wall", {0, 1.5f, 14}, json::array({box({10, 3, 1})}))}));
    // The number of particles depends on the quality level, so it is asked for rather than fixed
    // here.
    const int expected = game::VehicleFeel::particles_for_quality(rt_->app().quality_level());
    for (int i = 0; i < 300 && controller().impact_count() == 0; ++i) drive(1, 0, dt);
    ASSERT_GE(controller().impact_count(), 1u);
    // The hit must reach the hard threshold, or the crash expected below would have no cause.
    ASSERT_GE(controller().last_impact().speed, controller().hard_impact_speed);
    frames(1);
    EXPECT_EQ(feel().crashes(), 1u);
    EXPECT_EQ(played("crash"), 1);
    EXPECT_EQ(feel().particles_made(), expected);
    // The total is known as soon as the particles are made; their objects are looked for in the
    // scene a frame later.
    frames(1);
    EXPECT_EQ(pieces(), expected);
    brake(1.5f);
    EXPECT_EQ(pieces(), 0) << "the sparks and the dust are gone";
}

TEST_F(Feel, ASoftTouchMakesNoCrash) {
    start_with(json::array({object("Wall", {0, 1.5f, 12}, json::array({box({10, 3, 1})}))}));
    for (int i = 0; i < 400 && controller().impact_count() == 0; ++i) drive(0.15f, 0, dt);
    // Without a recorded touch, the zeros below would pass for a car that never reached the wall.
    ASSERT_GE(controller().impact_count(), 1u);
    frames(2);
    EXPECT_EQ(feel().crashes(), 0u);
    EXPECT_EQ(played("crash"), 0);
    EXPECT_EQ(feel().particles_made(), 0);
}

TEST_F(Feel, RubbingAlongAWallScrapesUntilTheBodyComesAway) {
    // A long wall just right of the car, its face 0.1 m from the body's side.
    start_with(json::array({object("Wall", {1.5f, 1.5f, 40}, json::array({box({1, 3, 100})}))}));
    bool heard = false;
    // Light steering presses the car to the right until the first scrape, for at most 300 frames
    // or 6 s.
    for (int i = 0; i < 300 && !heard; ++i) {
        drive(1, 0.15f, dt);
        heard = feel().scraping();
    }
    ASSERT_TRUE(heard) << "steering into the wall at speed scrapes";
    frames(1);
    EXPECT_TRUE(scrape().is_playing());
    EXPECT_GT(scrape().volume, 0.25f);
    EXPECT_GE(played("scrape"), 1);
    // Two seconds of braking bring the car to rest, and 20 more frames give the sound time to
    // stop.
    brake(2);
    frames(20);
    EXPECT_FALSE(feel().scraping()) << "standing still against it is no scrape";
    EXPECT_FALSE(scrape().is_playing());
}

TEST_F(Feel, TheDoorsAirIsHeardEachTimeItOpensOrShuts) {
    start_with(json::array(), city_bus);
    auto* door = vehicle().get_component<game::OpenKapı>();
    ASSERT_NE(door, nullptr);
    door->OpenKapi();
    frames(1);
    EXPECT_EQ(played("bus_door"), 1);
    // Five frames with the door left alone must add no further play.
    frames(5);
    EXPECT_EQ(played("bus_door"), 1) << "once per change";
    // The second call is a new change of the door, so the count goes from 1 to 2.
    door->OpenKapi();
    frames(1);
    EXPECT_EQ(played("bus_door"), 2);
}

}  // namespace
}  // namespace vehicletest

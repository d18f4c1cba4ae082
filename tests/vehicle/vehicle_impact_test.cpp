// What the vehicle meets: walls it hits (kept for the camera, felt through the phone when
// vibration is on) and zones it drives into (its "Body" collider is what fuel points look for).
#include "engine/physics_components.h"
#include "game/state/keys.h"
#include "tests/vehicle/vehicle_fixture.h"

namespace vehicletest {
namespace {

class zone_probe final : public engine::component {
public:
    std::vector<std::string> entered;  // tags, in order
    void on_trigger_enter(engine::collider& other) override { entered.push_back(other.object().tag); }
};

class Impacts : public vehicle_fixture {
protected:
    // A wall across the road 12 m ahead.
    void start_before_wall(std::optional<int> vibration) {
        json wall = object("Wall", {0, 1.5f, 12}, json::array({box({10, 3, 1})}));
        start_vehicle(car, {}, [vibration](engine::store& s) {
            if (vibration) game::write(s, game::keys::VibrationActive, *vibration);
        }, json::array({wall}));
        frames(2);
    }
    void hit_the_wall() {
        drive(1, 0, 3);
        brake(1);
    }
};

TEST_F(Impacts, AHardHitIsKeptWithItsSpeedAndPlace) {
    start_before_wall(std::nullopt);
    EXPECT_EQ(controller().impact_count(), 0u);
    for (int i = 0; i < 300 && controller().impact_count() == 0; ++i) drive(1, 0, dt);
    ASSERT_EQ(controller().impact_count(), 1u);
    const platform::vehicle_impact& hit = controller().last_impact();
    // The wall's face is at z = 11.5; the nose meets it head on.
    EXPECT_NEAR(hit.point.z, 11.5f, 0.3f);
    EXPECT_GT(hit.relative_velocity.z, 5.0f);
    EXPECT_GT(hit.speed, controller().hard_impact_speed);
    brake(2);
    EXPECT_LT(vehicle().position().z, 11.5f) << "the wall stops the vehicle";
}

TEST_F(Impacts, AHardHitVibratesOnlyWhileVibrationIsOn) {
    struct row {
        std::optional<int> stored;
        bool vibrates;
    };
    for (auto [stored, vibrates] : {row{std::nullopt, true}, row{0, true}, row{1, false}}) {
        SCOPED_TRACE(stored ? std::to_string(*stored) : "missing");
        engine::debug_log::clear();
        start_before_wall(stored);
        hit_the_wall();
        bool logged = false;
        for (auto& l : engine::debug_log::lines()) logged |= l.text.rfind("vibrate: impact at ", 0) == 0;
        EXPECT_EQ(logged, vibrates) << log_text();
        rt_.reset();
    }
}

TEST_F(Impacts, ASoftTouchDoesNotVibrate) {
    start_before_wall(0);
    // Creep up to the wall and lean on it.
    for (int i = 0; i < 400 && controller().impact_count() == 0; ++i) drive(0.15f, 0, dt);
    ASSERT_GE(controller().impact_count(), 1u);
    EXPECT_LT(controller().last_impact().speed, controller().hard_impact_speed);
    EXPECT_FALSE(engine::debug_log::contains("vibrate"));
}

TEST_F(Impacts, AZoneSeesTheBodyColliderEnterAndTheVehicleKeepsItsOwnPartsApart) {
    json zone = object("FuelPoint", {0, 1.5f, 10}, json::array({box({6, 3, 4}, true)}));
    start_vehicle(car, {}, {}, json::array({zone}));
    auto& probe = rt_->active_scene()->find("FuelPoint")->add_component<zone_probe>();
    seconds(1);
    // The Body collider sits inside the chassis: had they pushed each other, the car would not
    // have settled still.
    EXPECT_LT(engine::length(controller().velocity()), 0.05f);
    EXPECT_EQ(controller().impact_count(), 0u);
    EXPECT_TRUE(probe.entered.empty());
    drive(0.6f, 0, 3);
    EXPECT_NE(std::find(probe.entered.begin(), probe.entered.end(), "Body"), probe.entered.end());
    EXPECT_NE(std::find(probe.entered.begin(), probe.entered.end(), "Vehicle"), probe.entered.end());
}

}  // namespace
}  // namespace vehicletest

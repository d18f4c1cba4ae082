// The objective keeps what it found in the level (fuel points, the finish, the camera) between
// frames: a fuel point that appears or goes in play must still be seen, and a gone one forgotten.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/level/driving_hud.h"
#include "game/missions/bidon_control.h"
#include "game/state/keys.h"
#include "platform/vehicle/player_vehicle.h"

namespace {

class DrivingHudLookups : public ::testing::Test {
protected:
    void SetUp() override {
        engine::debug_log::clear();
        dir_ = std::filesystem::path(::testing::TempDir()) / ("drivesim_hud_lookups_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        rt_ = app::make_game_runtime(dir_.string(), DRIVESIM_ASSETS_DIR);
        ASSERT_TRUE(rt_);
        game::write(rt_->prefs(), game::keys::SavedFuel, 5.0f);  // low: the fuel point is the objective
        ASSERT_TRUE(rt_->start(3));
        frames(210);
        hud_ = rt_->active_scene()->find_component<game::DrivingHud>();
        ASSERT_NE(hud_, nullptr);
        ASSERT_NE(platform::player_vehicle::active(), nullptr);
    }
    void TearDown() override {
        rt_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt_->frame(1.0f / 60);
    }
    static float ground_gap(engine::vec3 a, engine::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    std::filesystem::path dir_;
    std::unique_ptr<engine::runtime> rt_;
    game::DrivingHud* hud_ = nullptr;
};

TEST_F(DrivingHudLookups, AFuelPointThatComesOrGoesInPlayIsSeenAtOnce) {
    engine::scene& s = *rt_->active_scene();
    ASSERT_EQ(hud_->objective(), "Low fuel: drive to the fuel point");
    ASSERT_TRUE(hud_->has_target());
    const engine::vec3 first_point = hud_->target();

    // A nearer fuel point put down in play becomes the target.
    const engine::vec3 at = platform::player_vehicle::active()->object().position();
    engine::game_object& near = s.create_object("NearFuel");
    near.set_position(at + engine::vec3{6, 0, 0});
    near.add_component<game::BidonControl>();
    frames(1);
    ASSERT_TRUE(hud_->has_target());
    EXPECT_LT(ground_gap(hud_->target(), near.position()), 0.01f);

    // Switched off, then gone: the level's own point again.
    near.set_active(false);
    frames(1);
    EXPECT_LT(ground_gap(hud_->target(), first_point), 0.01f);
    near.set_active(true);
    frames(1);
    EXPECT_LT(ground_gap(hud_->target(), near.position()), 0.01f);
    near.destroy();
    frames(2);
    EXPECT_LT(ground_gap(hud_->target(), first_point), 0.01f);

    // With no fuel point left the objective moves on to the finish.
    for (auto* point : s.find_components<game::BidonControl>(true)) point->object().destroy();
    frames(2);
    EXPECT_EQ(hud_->objective(), "Drive the bus to the finish");
}

}  // namespace

// The driver's readouts: the speedometer's and gear's texts and the route arrow's direction.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math.h"
#include "game/level/driving_hud.h"

namespace {

using game::DrivingHud;

TEST(DrivingHudReadouts, SpeedIsWholeKilometresAnHourEitherWay) {
    struct row {
        float kmh;
        const char* text;
    };
    const row rows[] = {{0, "0"}, {0.49f, "0"}, {0.5f, "1"}, {41.6f, "42"}, {-12.4f, "12"}, {123.5f, "124"}, {1e9f, "9999"}};
    for (const auto& r : rows) EXPECT_EQ(DrivingHud::speed_text(r.kmh), r.text) << r.kmh;
}

TEST(DrivingHudReadouts, GearShowsReverseNeutralOrItsNumber) {
    EXPECT_EQ(DrivingHud::gear_text(-1), "R");
    EXPECT_EQ(DrivingHud::gear_text(0), "N");
    EXPECT_EQ(DrivingHud::gear_text(1), "1");
    EXPECT_EQ(DrivingHud::gear_text(5), "5");
}

TEST(DrivingHudReadouts, ArrowPointsFromTheVehiclesHeading) {
    struct row {
        engine::vec3 forward;
        engine::vec3 to_target;
        int sector;
    };
    const engine::vec3 north{0, 0, 1}, east{1, 0, 0};
    const row rows[] = {
        {north, {0, 0, 50}, 0},      // straight ahead
        {north, {30, 0, 30}, 1},     // ahead right
        {north, {10, 0, 0}, 2},      // right
        {north, {10, 0, -10}, 3},    // behind right
        {north, {0, 0, -5}, 4},      // behind
        {north, {-10, 0, -10}, 5},   // behind left
        {north, {-10, 0, 0}, 6},     // left
        {north, {-10, 0, 10}, 7},    // ahead left
        {east, {10, 0, 0}, 0},       // facing east, the target east: ahead
        {east, {0, 0, -10}, 2},      // facing east, the target south: right
        {east, {0, 0, 10}, 6},       // facing east, the target north: left
        {north, {0, 40, 50}, 0},     // height does not count
        {north, {0, 0, 0}, 0},       // standing on it
        {north, {1, 0, 10}, 0},      // a little off still reads ahead
    };
    for (const auto& r : rows)
        EXPECT_EQ(DrivingHud::arrow_sector(r.forward, r.to_target), r.sector)
            << r.forward.x << "," << r.forward.z << " -> " << r.to_target.x << "," << r.to_target.z;
}

}  // namespace

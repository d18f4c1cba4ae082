// The trail's recorded points: spacing, the point cap, ageing out and strips split by emission.
#include "engine/trail_renderer.h"

#include "engine/render_list.h"
#include "tests/engine/engine_test_support.h"

namespace enginetest {
namespace {

// Drives a car along the x axis and checks which points its trail keeps. Each drive places the car
// and runs one frame, whose late update does the recording, and the tests then compare the x
// values of the stored points from oldest to newest. The scene sets a spacing of 1 and a cap of 5
// points, small enough to work out by hand, and single tests change the cap, lifetime or emission
// on the live component. The last two tests also look at the render list built from the scene.
class TrailRendererTest : public engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        // The values differ from the component's defaults, so a field that was not read from the
        // scene would be noticed.
        ASSERT_TRUE(start_scene(R"({"objects": [{"name": "Car", "components": [
            {"type": "TrailRenderer", "width": 0.5, "min_vertex_distance": 1, "max_points": 5}]}]})"));
        car = scene().find("Car");
        ASSERT_NE(car, nullptr);
        trail = car->get_component<engine::trail_renderer>();
        ASSERT_NE(trail, nullptr);
    }
    // Places the car, then runs a frame so late update records it.
    void drive_to(float x, float dt = 0.1f) {
        // With y and z at 0, the distance between two points is simply their difference in x.
        car->set_position({x, 0, 0});
        frame(dt);
    }
    std::vector<float> xs() const {
        std::vector<float> out;
        for (auto& p : trail->points()) out.push_back(p.position.x);
        return out;
    }
    // Both pointers refer to objects of the scene started in SetUp.
    engine::game_object* car = nullptr;
    engine::trail_renderer* trail = nullptr;
};

TEST_F(TrailRendererTest, SceneFieldsAndDefaults) {
    EXPECT_FLOAT_EQ(trail->width, 0.5f);
    EXPECT_FLOAT_EQ(trail->min_vertex_distance, 1);
    EXPECT_EQ(trail->max_points, 5);
    // Made outside any scene, so it shows the defaults with no scene data applied.
    engine::trail_renderer fresh;
    EXPECT_FLOAT_EQ(fresh.width, 0.3f);
    EXPECT_FLOAT_EQ(fresh.min_vertex_distance, 0.1f);
    EXPECT_EQ(fresh.max_points, 512);
    EXPECT_FLOAT_EQ(fresh.lifetime, 0);
    EXPECT_EQ(fresh.material, nullptr);
}

TEST_F(TrailRendererTest, AddsAPointOnlyAfterMovingFarEnoughFromTheLast) {
    // 0.4 and 0.9 lie too close to 0, while 1.0 is exactly the spacing away and counts. Distance
    // is measured from the last recorded point, not the last position: 1.5 is only 0.5 from 1, and
    // 2.2 is 1.2 from it.
    for (float x : {0.0f, 0.4f, 0.9f, 1.0f, 1.5f, 2.2f, 2.2f}) drive_to(x);
    EXPECT_EQ(xs(), (std::vector<float>{0, 1, 2.2f}));
    // A roll of 90 degrees turns the car's up from (0, 1, 0) to (-1, 0, 0), and the next point
    // stores the up direction at its recording.
    car->set_euler_angles({0, 0, 90});
    drive_to(4);
    ASSERT_EQ(trail->points().size(), 4u);
    engine::vec3 up = trail->points().back().up;
    EXPECT_NEAR(up.x, -1, 1e-5);
    EXPECT_NEAR(up.y, 0, 1e-5);
}

TEST_F(TrailRendererTest, KeepsAtMostMaxPointsDroppingTheOldest) {
    for (int i = 0; i < 9; ++i) drive_to(static_cast<float>(i));
    // Nine points were recorded, 0 to 8. The cap of 5 drops 0 to 3.
    EXPECT_EQ(xs(), (std::vector<float>{4, 5, 6, 7, 8}));
    // A lowered cap also trims points that are already stored: after the next frame only 8 and the
    // new 9 are left.
    trail->max_points = 2;
    drive_to(9);
    EXPECT_EQ(xs(), (std::vector<float>{8, 9}));
    trail->max_points = 0;
    drive_to(10);
    EXPECT_TRUE(trail->points().empty());
}

TEST_F(TrailRendererTest, LifetimeDropsOldPointsInGameTimeAndHaltsAtTimeScaleZero) {
    trail->lifetime = 0.25f;
    drive_to(0);
    drive_to(1);
    drive_to(2);
    drive_to(3);
    // The point at 1 is 0.2 seconds old, still under the lifetime of 0.25.
    EXPECT_EQ(xs(), (std::vector<float>{1, 2, 3}));  // the first is 0.3 s old by now

    rt().time().set_time_scale(0);
    // Two seconds of engine time, many times the lifetime, but no game time, so nothing ages.
    for (int i = 0; i < 20; ++i) frame(0.1f);
    EXPECT_EQ(xs(), (std::vector<float>{1, 2, 3}));

    rt().time().set_time_scale(1);
    // Even the newest point passes 0.25 seconds now. The car stands still at 3, and this frame
    // leaves no fresh point behind.
    frame(0.3f);
    EXPECT_TRUE(trail->points().empty());
}

TEST_F(TrailRendererTest, LifetimeZeroKeepsPointsForever) {
    drive_to(0);
    drive_to(1);
    // A hundred seconds go by, so a lifetime of 0 means no limit, not instant removal.
    for (int i = 0; i < 10; ++i) frame(10);
    EXPECT_EQ(xs(), (std::vector<float>{0, 1}));
}

TEST_F(TrailRendererTest, TurningEmissionOffEndsTheStripAndOnStartsANewOne) {
    // Raised so that the cap cannot drop points and blur the split between strips.
    trail->max_points = 100;
    drive_to(0);
    drive_to(1);
    trail->emitting = false;
    drive_to(2);
    drive_to(3);
    // Switching emission off stops recording but leaves the points already there.
    EXPECT_EQ(xs(), (std::vector<float>{0, 1}));
    trail->emitting = true;
    drive_to(3.5f);  // a new strip's first point needs no distance from the old strip
    drive_to(5);
    auto strips = trail->strips();
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0].size(), 2u);
    ASSERT_EQ(strips[1].size(), 2u);
    EXPECT_FLOAT_EQ(strips[1][0].position.x, 3.5f);

    // The renderer gets the strips apart, never a ribbon bridging the gap.
    auto list = engine::collect_render_list(scene());
    // Both entries come from the one component, so the list holds an entry per strip, not per
    // trail.
    ASSERT_EQ(list.trails.size(), 2u);
    EXPECT_EQ(list.trails[0].source, trail);
    EXPECT_FLOAT_EQ(list.trails[0].positions.back().x, 1);
    EXPECT_FLOAT_EQ(list.trails[1].positions.front().x, 3.5f);
}

TEST_F(TrailRendererTest, ClearForgetsThePointsAndASinglePointDrawsNothing) {
    drive_to(0);
    drive_to(1);
    trail->clear();
    EXPECT_TRUE(trail->points().empty());
    // Only 0.2 from the cleared point at 1, which would be too close if the trail still remembered
    // it.
    drive_to(1.2f);  // the first point after a clear is recorded wherever the car is
    EXPECT_EQ(xs(), (std::vector<float>{1.2f}));
    // A ribbon needs two points, so a strip of one is left out of the render list.
    EXPECT_TRUE(engine::collect_render_list(scene()).trails.empty());
}

}  // namespace
}  // namespace enginetest

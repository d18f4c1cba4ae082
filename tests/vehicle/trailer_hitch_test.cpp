#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics_components.h"
#include "engine/wheel_collider.h"
#include "platform/vehicle/trailer_hitch.h"
#include "tests/vehicle/vehicle_fixture.h"

namespace vehicletest {
namespace {

// The truck as the levels spawn it, standing at the origin heading +z, with its trailer template.
class TrailerHitchTest : public vehicle_fixture {
protected:
    void start_truck(json extra_objects = json::array()) {
        json truck_template = load_preset(truck);
        extra_objects.push_back(ground());
        engine::runtime& rt = start(extra_objects, json::array({truck_template, load_trailer()}));
        const engine::object_template* t = rt.active_scene()->find_template(truck.name);
        ASSERT_NE(t, nullptr);
        name_ = rt.instantiate(*t, engine::vec3{}, engine::quat{})->name;
        frames(2);
        ASSERT_NE(hitch().towed(), nullptr) << log_text();
    }

    platform::trailer_hitch& hitch() const { return *vehicle().get_component<platform::trailer_hitch>(); }
    engine::game_object& trailer() const { return *hitch().towed(); }
    float coupling_gap() const {
        return engine::length(vehicle().transform_point(hitch().hitch_point) - trailer().transform_point(hitch().kingpin));
    }
    float trailer_heading() const {
        engine::vec3 f = trailer().forward();
        return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    }
    int grounded_trailer_wheels() const {
        int n = 0;
        std::vector<engine::wheel_collider*> wheels;
        for (auto& c : trailer().find("Wheels")->children())
            if (auto* w = c->get_component<engine::wheel_collider>(); w && w->is_grounded()) ++n;
        return n;
    }
};

TEST_F(TrailerHitchTest, TheTruckTowsItsTrailerOnTheTrailersOwnWheels) {
    start_truck();
    EXPECT_EQ(trailer().tag, "Trailer");
    EXPECT_TRUE(hitch().hitched());
    seconds(1);
    EXPECT_EQ(grounded_trailer_wheels(), 4);
    // Held up by its suspension, not lying on its box.
    auto* body = trailer().get_component<engine::box_collider>();
    float box_bottom = trailer().position().y + body->center.y - body->size.y / 2;
    EXPECT_GT(box_bottom, 0.2f);

    float start_z = trailer().position().z;
    drive(1, 0, 6);
    EXPECT_GT(speed(), 15.0f);
    EXPECT_GT(trailer().position().z - start_z, 15.0f);
    EXPECT_LT(coupling_gap(), 0.15f);

    // Round a bend and out of it: the trailer swings in behind the truck again.
    drive(0.6f, 1, 3);
    drive(0.6f, 0, 6);
    EXPECT_GT(std::abs(heading_degrees()), 20.0f) << "the truck did not turn";
    EXPECT_NEAR(trailer_heading(), heading_degrees(), 6.0f);
    EXPECT_LT(coupling_gap(), 0.15f);
    EXPECT_EQ(grounded_trailer_wheels(), 4);
    EXPECT_LT(std::abs(trailer().up().y - 1), 0.05f) << "the trailer tipped";
}

TEST_F(TrailerHitchTest, AMovedTruckTakesItsTrailerAlong) {
    start_truck();
    seconds(0.5f);
    // As the level does with a restored pose or the runner with a teleport.
    vehicle().set_position({40, 2, 25});
    vehicle().set_euler_angles({0, 90, 0});
    seconds(1.5f);
    EXPECT_LT(coupling_gap(), 0.15f);
    EXPECT_NEAR(trailer_heading(), 90.0f, 3.0f);
    EXPECT_NEAR(trailer().position().x, 40 - 8.2f, 0.5f);
    EXPECT_EQ(grounded_trailer_wheels(), 4);
}

TEST_F(TrailerHitchTest, TheTrailerGoesWithItsTruck) {
    start_truck();
    std::string trailer_name = trailer().name;
    EXPECT_EQ(trailer_name, "Trailer1(Clone)");
    vehicle().destroy();
    frames(1);
    EXPECT_EQ(rt_->active_scene()->find(trailer_name), nullptr);
    frames(3);  // the world steps on without either
}

// A gate turns for the truck and again for its trailer.
TEST_F(TrailerHitchTest, AGateTurnsOnceForTheTruckAndOnceForTheTrailer) {
    json zone = object("GateZone", {0, 1.5f, 20},
                       json::array({box({6, 3, 1}, true), {{"type", "GateControl"}, {"gate", "Gate"}}}));
    json gate = object("Gate", {4, 1, 20});
    start_truck(json::array({zone, gate}));
    drive(1, 0, 5);
    ASSERT_GT(trailer().position().z, 24.0f) << "the trailer did not pass the gate";
    engine::vec3 angles = rt_->active_scene()->find("Gate")->local_euler_angles();
    EXPECT_NEAR(std::abs(angles.z), 180.0f, 0.5f);
}

// The heavy chase preset stands back by the trailer's length at its own angle down, so the view
// takes in the whole rig instead of the trailer's roof.
TEST_F(TrailerHitchTest, TheChaseCameraStandsBackByTheTrailersLength) {
    json cam = {{"type", "TruckCam"}, {"pivot", "TruckCam/Pivot"}, {"TPSDistance", 10}, {"TPSHeight", 6},
                {"TPSOffsetY", 0}, {"TPSPitchAngle", 0}};
    json camera = object("Camera", {}, json::array({{{"type", "Camera"}}}));
    json rig = object("TruckCam", {0, 20, 0}, json::array({cam}), json::array({object("Pivot", {}, json::array(), json::array({camera}))}));
    start_truck(json::array({rig}));
    seconds(2);
    // From the kingpin 4.5 ahead of the trailer's origin to the back of its 6 m box.
    EXPECT_NEAR(hitch().towed_length(), 7.5f, 1e-4f);
    // The tongue load pitches the truck a little; the chase follows its heading.
    const engine::vec3 expected = vehicle().position() - vehicle().forward() * 17.5f + engine::vec3{0, 6 * 17.5f / 10, 0};
    const engine::vec3 eye = rt_->active_scene()->find("TruckCam")->position();
    EXPECT_NEAR(eye.x, expected.x, 0.05f);
    EXPECT_NEAR(eye.y, expected.y, 0.05f);
    EXPECT_NEAR(eye.z, expected.z, 0.05f);

    // Without its trailer the truck is chased from the preset's own distance.
    trailer().destroy();
    frames(2);
    EXPECT_EQ(hitch().towed_length(), 0.0f);
    EXPECT_NEAR(vehicle().position().z - rt_->active_scene()->find("TruckCam")->position().z, 10.0f, 0.05f);
}

}  // namespace
}  // namespace vehicletest

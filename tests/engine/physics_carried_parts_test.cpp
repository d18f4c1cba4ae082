// Parts a dynamic body carries below it (a vehicle's kinematic sensors, a fixed bracket) move
// with it: they must never shove their carrier, however they overlap it.
#include <string>

#include "engine/backends/bullet/bullet_physics_world.h"
#include "engine/game_object.h"
#include "tests/engine/engine_test_support.h"

namespace enginetest {
namespace {

struct carried_case {
    const char* name;
    const char* part_body;  // components before the part's box
};

void PrintTo(const carried_case& c, std::ostream* os) { *os << c.name; }

class CarriedPartsTest : public engine_fixture, public ::testing::WithParamInterface<carried_case> {};

TEST_P(CarriedPartsTest, APartOverlappingItsCarrierNeverPushesIt) {
    make_runtime(engine::make_bullet_physics_world());
    rt().physics()->set_gravity({0, 0, 0});
    // Off centre, so a push would have a sideways part as well.
    ASSERT_TRUE(start_scene(std::string(R"({"objects": [
      {"name": "Carrier", "position": [0, 5, 0], "components": [
          {"type": "Rigidbody", "mass": 1000}, {"type": "BoxCollider", "size": [2, 2, 6]}],
       "children": [{"name": "Part", "position": [0.4, 0.2, 1], "components": [)") +
                            GetParam().part_body + R"({"type": "BoxCollider", "size": [1.5, 1.5, 3]}]}]}]})"));
    for (int i = 0; i < 10; ++i) frame(0.02f);
    engine::game_object* carrier = scene().find("Carrier");
    ASSERT_NE(carrier, nullptr);
    EXPECT_NEAR(carrier->position().x, 0, 1e-4f);
    EXPECT_NEAR(carrier->position().y, 5, 1e-4f);
    EXPECT_NEAR(carrier->position().z, 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Parts, CarriedPartsTest,
                         ::testing::Values(carried_case{"kinematic_sensor", R"({"type": "Rigidbody", "is_kinematic": true}, )"},
                                           carried_case{"plain_collider", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enginetest

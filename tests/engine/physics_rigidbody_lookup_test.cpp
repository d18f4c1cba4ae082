// A collider keeps the rigidbody it found on its object between physics steps; that must follow
// the object's components as they come and go, never reading one that was destroyed.
#include <string>

#include "engine/backends/bullet/bullet_physics_world.h"
#include "engine/game_object.h"
#include "tests/engine/engine_test_support.h"

namespace enginetest {
namespace {

class RigidbodyLookupTest : public engine_fixture {};

TEST_F(RigidbodyLookupTest, ThePoseFollowsTheBodyOnlyWhileARigidbodyIsOnTheObject) {
    make_runtime(engine::make_bullet_physics_world());
    ASSERT_TRUE(start_scene(R"({"objects": [
      {"name": "Box", "position": [0, 50, 0], "components": [
          {"type": "Rigidbody", "mass": 1}, {"type": "BoxCollider"}]}]})"));
    engine::game_object* box = scene().find("Box");
    ASSERT_NE(box, nullptr);
    frames(10, 0.02f);
    const float fallen = box->position().y;
    EXPECT_LT(fallen, 50.0f);

    // Without its rigidbody the object no longer takes the falling body's pose.
    box->get_component<engine::rigidbody>()->destroy();
    frames(1, 0.02f);
    const float left_at = box->position().y;
    frames(10, 0.02f);
    EXPECT_FLOAT_EQ(box->position().y, left_at);

    // A rigidbody added in play makes it follow again.
    box->add_component<engine::rigidbody>();
    frames(2, 0.02f);
    EXPECT_LT(box->position().y, left_at);

    // Made kinematic, it is the game's to move: physics no longer writes it back.
    box->get_component<engine::rigidbody>()->is_kinematic = true;
    frames(1, 0.02f);
    const float held_at = box->position().y;
    frames(5, 0.02f);
    EXPECT_FLOAT_EQ(box->position().y, held_at);
}

}  // namespace
}  // namespace enginetest

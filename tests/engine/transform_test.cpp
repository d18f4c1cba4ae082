// Poses through the hierarchy, the Euler convention, and finding objects.
#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/engine_test_support.h"

namespace enginetest {
namespace {

using engine::quat;
using engine::vec3;

// Rotations are equal when they turn every axis the same way (q and -q included).
::testing::AssertionResult same_rotation(quat a, quat b, float tol = 1e-4f) {
    // Where the three unit axes end up determines a rotation completely, so no other vectors need
    // checking.
    for (vec3 axis : {vec3{1, 0, 0}, vec3{0, 1, 0}, vec3{0, 0, 1}}) {
        vec3 ra = engine::rotate(a, axis), rb = engine::rotate(b, axis);
        // The axes have length 1, so for small differences this distance is close to the angle in
        // radians.
        if (engine::distance(ra, rb) > tol)
            return ::testing::AssertionFailure() << "axis (" << axis.x << ", " << axis.y << ", " << axis.z << ") goes to ("
                                                 << ra.x << ", " << ra.y << ", " << ra.z << ") and to (" << rb.x << ", " << rb.y
                                                 << ", " << rb.z << ")";
    }
    return ::testing::AssertionSuccess();
}

float wrap360(float d) {
    // fmod keeps the sign of its input, so -30 stays -30 here and the next line lifts it to 330.
    d = std::fmod(d, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

class EngineTransformTest : public engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        // An empty scene lets each test build its own hierarchy with nothing else among the roots.
        ASSERT_TRUE(start_scene(R"({"objects": []})"));
    }
};

// The axes are x right, y up and z forward. Each check turns one unit axis by 90 degrees, so a
// wrong sign shows up as an opposite vector.
TEST(EngineEulerTest, YawTurnsForwardToRightAndEachAngleTurnsAboutItsAxis) {
    EXPECT_TRUE(near(engine::rotate(engine::from_euler({0, 90, 0}), {0, 0, 1}), {1, 0, 0}));
    EXPECT_TRUE(near(engine::rotate(engine::from_euler({0, 90, 0}), {1, 0, 0}), {0, 0, -1}));
    // Pitch turns forward down (y up, left-handed), roll turns right up.
    EXPECT_TRUE(near(engine::rotate(engine::from_euler({90, 0, 0}), {0, 0, 1}), {0, -1, 0}));
    EXPECT_TRUE(near(engine::rotate(engine::from_euler({0, 0, 90}), {1, 0, 0}), {0, 1, 0}));
}

TEST(EngineEulerTest, RollThenPitchThenYaw) {
    // z about forward first, then x about right, then y about up: Ry * Rx * Rz.
    vec3 e{30, 50, 70};
    // In a quaternion product the rightmost factor acts on the vector first, so the roll stands
    // last.
    quat composed = engine::angle_axis(e.y, {0, 1, 0}) * engine::angle_axis(e.x, {1, 0, 0}) * engine::angle_axis(e.z, {0, 0, 1});
    EXPECT_TRUE(same_rotation(engine::from_euler(e), composed));
    // The reversed product must differ. This proves that the chosen angles are sensitive to order,
    // without which the check above would say little.
    quat other_order = engine::angle_axis(e.z, {0, 0, 1}) * engine::angle_axis(e.x, {1, 0, 0}) * engine::angle_axis(e.y, {0, 1, 0});
    EXPECT_FALSE(same_rotation(engine::from_euler(e), other_order));
}

class EngineEulerRoundTripTest : public ::testing::TestWithParam<vec3> {};

// Several angle triples name one rotation: (120, 10, 20) is the same as (60, 190, 200). So the
// rotation is compared for every case, and the angles only where they are unambiguous.
TEST_P(EngineEulerRoundTripTest, ToEulerGivesBackTheRotation) {
    vec3 e = GetParam();
    quat q = engine::from_euler(e);
    vec3 back = engine::to_euler(q);
    for (float a : {back.x, back.y, back.z}) {
        // Results lie in [0, 360), so 360 itself must come back as 0.
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
    // 1e-3 rad: float noise at the poles stays below it.
    EXPECT_TRUE(same_rotation(engine::from_euler(back), q, 1e-3f));
    // Away from the poles the angles themselves come back (pitch within -90..90).
    if (std::fabs(std::sin(e.x * engine::deg_to_rad)) < 0.999f && std::fabs(std::cos(e.x * engine::deg_to_rad)) > 1e-3f &&
        std::cos(e.x * engine::deg_to_rad) > 0) {
        // A pitch of 80 has a sine of 0.985 and gets here, while 89.3 with 0.9999 does not, since
        // near the poles yaw and roll blend into each other. Expected angles are wrapped first, as
        // -30 comes back as 330.
        EXPECT_NEAR(back.x, wrap360(e.x), 1e-2f);
        EXPECT_NEAR(back.y, wrap360(e.y), 1e-2f);
        EXPECT_NEAR(back.z, wrap360(e.z), 1e-2f);
    }
}

// Besides ordinary angles, the cases cover pitches just short of the poles, exactly on them (270
// equals -90), and beyond 90, where the same pitch cannot come back.
INSTANTIATE_TEST_SUITE_P(
    , EngineEulerRoundTripTest,
    ::testing::Values(vec3{0, 0, 0}, vec3{0, 90, 0}, vec3{30, 45, 60}, vec3{-30, 200, 10}, vec3{10, -170, -45},
                      vec3{45, 0, 0}, vec3{0, 0, 270}, vec3{80, 120, 30}, vec3{-80, 300, 200}, vec3{89.5f, 30, 10},
                      vec3{-89.5f, 60, 20}, vec3{89.3f, 180, 0}, vec3{90, 0, 0}, vec3{90, 40, 10}, vec3{-90, 25, 0}, vec3{270, 15, 5},
                      vec3{120, 10, 20}, vec3{180, 0, 0}),
    [](const auto& info) {
        std::string n;
        for (float a : {info.param.x, info.param.y, info.param.z}) {
            // Test names allow neither a dot nor a minus sign. Whole tenths keep 89.5 and 89.3
            // apart, and m stands for minus, so (-89.5, 60, 20) becomes m895_600_200.
            std::string part = std::to_string(static_cast<int>(std::lround(a * 10)));
            if (part[0] == '-') part[0] = 'm';
            n += (n.empty() ? "" : "_") + part;
        }
        return n;  // tenths of a degree: pitch_yaw_roll
    });

TEST_F(EngineTransformTest, AChildFollowsARotatedScaledParent) {
    engine::game_object& parent = scene().create_object("Parent");
    engine::game_object& child = scene().create_object("Child", &parent);
    parent.set_local_position({10, 0, 0});
    parent.set_local_euler_angles({0, 90, 0});
    parent.set_local_scale({2, 2, 2});
    child.set_local_position({1, 0, 0});
    child.set_local_euler_angles({0, 90, 0});

    // Local (1, 0, 0) scaled to (2, 0, 0), turned right by 90 about up: (0, 0, -2), plus the parent.
    EXPECT_TRUE(near(child.position(), {10, 0, -2}));
    // Two yaws of 90 add up to 180, so the child looks along -z.
    EXPECT_TRUE(same_rotation(child.rotation(), engine::from_euler({0, 180, 0})));
    EXPECT_TRUE(near(child.forward(), {0, 0, -1}));
    EXPECT_TRUE(near(child.lossy_scale(), {2, 2, 2}));

    child.set_position({10, 0, 4});
    // The reverse path: less the parent's position this is (0, 0, 4), turned back by 90 it is (-4,
    // 0, 0), and divided by the scale of 2 it is (-2, 0, 0).
    EXPECT_TRUE(near(child.local_position(), {-2, 0, 0}));
    EXPECT_TRUE(near(child.position(), {10, 0, 4}));
    child.set_rotation(engine::from_euler({0, 0, 0}));
    // World rotation zero under a parent turned by 90 takes a local turn of -90.
    EXPECT_TRUE(same_rotation(child.local_rotation(), engine::from_euler({0, -90, 0})));
    EXPECT_TRUE(near(child.forward(), {0, 0, 1}));

    vec3 p{3, -1, 7};
    EXPECT_TRUE(near(child.inverse_transform_point(child.transform_point(p)), p));
    // (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by 10 along x.
    EXPECT_TRUE(near(parent.transform_point({0, 0, 1}), {12, 0, 0}));
}

TEST_F(EngineTransformTest, MovingTheParentMovesTheChildAndBumpsItsPoseVersion) {
    engine::game_object& parent = scene().create_object("Parent");
    engine::game_object& child = scene().create_object("Child", &parent);
    child.set_local_position({0, 1, 0});
    std::uint64_t before = child.pose_version();
    parent.set_position({0, 0, 5});
    // Only growth is required, not a step of exactly one. It is checked before the child's
    // position is asked for, so the bump does not depend on that call.
    EXPECT_GT(child.pose_version(), before);
    EXPECT_TRUE(near(child.position(), {0, 1, 5}));
    parent.set_local_euler_angles({0, 0, 90});
    // A roll of 90 takes the child's offset (0, 1, 0) to (-1, 0, 0), and the parent's z of 5 is
    // added.
    EXPECT_TRUE(near(child.position(), {-1, 0, 5}));
}

TEST_F(EngineTransformTest, ReparentingKeepsTheWorldPose) {
    engine::game_object& a = scene().create_object("A");
    engine::game_object& b = scene().create_object("B");
    engine::game_object& c = scene().create_object("C");
    a.set_local_position({5, 0, 0});
    a.set_local_euler_angles({0, 90, 0});
    c.set_local_position({1, 2, 3});
    c.set_local_euler_angles({0, 45, 0});
    // Saved before the parent changes, as c is still a root here and its world and local poses
    // agree.
    quat world_rot = c.rotation();
    c.set_parent(&a);
    EXPECT_TRUE(near(c.position(), {1, 2, 3}));
    EXPECT_TRUE(same_rotation(c.rotation(), world_rot));
    EXPECT_EQ(scene().find("A/C"), &c);
    // C has left the list of roots, so just A and B remain.
    EXPECT_EQ(scene().roots().size(), 2u);
    // A null parent makes the object a root again, and the world pose has to survive this
    // direction too.
    c.set_parent(nullptr);
    EXPECT_TRUE(near(c.position(), {1, 2, 3}));
    EXPECT_EQ(scene().find("C"), &c);
    a.set_parent(&b);
    b.set_parent(&a);  // would make a cycle: refused
    EXPECT_EQ(a.parent(), &b);
    EXPECT_EQ(b.parent(), nullptr);
}

TEST_F(EngineTransformTest, RotateAroundTurnsPositionAndRotation) {
    engine::game_object& o = scene().create_object("O");
    o.set_position({3, 0, 0});
    o.rotate_around({2, 0, 0}, {0, 1, 0}, 90);
    // The offset from the pivot is (1, 0, 0). A yaw of 90 makes it (0, 0, -1), and adding the
    // pivot gives (2, 0, -1).
    EXPECT_TRUE(near(o.position(), {2, 0, -1}));
    EXPECT_TRUE(near(o.forward(), {1, 0, 0}));
    o.rotate_around({2, 0, 0}, {0, 2, 0}, -90);  // the axis need not be unit length
    EXPECT_TRUE(near(o.position(), {3, 0, 0}));
    EXPECT_TRUE(near(o.forward(), {0, 0, 1}));
    // The pivot is now the origin, so the whole position (3, 0, 0) swings over to (-3, 0, 0) and
    // the object ends upside down.
    o.rotate_around({0, 0, 0}, {0, 0, 1}, 180);
    EXPECT_TRUE(near(o.position(), {-3, 0, 0}));
    EXPECT_TRUE(near(o.up(), {0, -1, 0}));
}

// Two roots share the name Canvas, and an inactive Car stands before the active ones, so a search
// that stops at the first name or ignores the active flag gives a wrong answer.
constexpr const char* kFindScene = R"({"objects": [
  {"name": "Canvas", "children": [{"name": "Settings", "children": [{"name": "Music", "tag": "Knob"}]}]},
  {"name": "Hidden", "tag": "Car", "active": false, "components": [{"type": "EngineProbe", "label": "hidden"}]},
  {"name": "Canvas", "children": [{"name": "Other", "tag": "Car", "components": [{"type": "EngineProbe", "label": "first"}]}]},
  {"name": "Last", "tag": "Car", "components": [{"type": "EngineProbe", "label": "second"}]}
]})";

TEST_F(EngineTransformTest, FindsByPathTagAndComponent) {
    // Replaces the empty scene from SetUp, so the reference to the scene is taken only afterwards.
    ASSERT_TRUE(start_scene(kFindScene));
    engine::scene& s = scene();
    ASSERT_NE(s.find("Canvas/Settings/Music"), nullptr);
    EXPECT_EQ(s.find("Canvas/Settings/Music")->name, "Music");
    // A search on an object takes its path relative to that object, not from the roots.
    EXPECT_EQ(s.find("Canvas/Settings")->find("Music"), s.find("Canvas/Settings/Music"));
    // Index 2 is the second Canvas, because Hidden is a root as well and takes index 1.
    EXPECT_EQ(s.find("Canvas/Other"), s.roots()[2]->child(0)) << "the second root of that name is searched too";
    EXPECT_EQ(s.find("Canvas/Settings/Nope"), nullptr);
    EXPECT_EQ(s.find("Nope"), nullptr);
    EXPECT_EQ(s.find("Canvas/Settings/Music")->path(), "Canvas/Settings/Music");

    EXPECT_EQ(s.find_with_tag("Car"), s.find("Canvas/Other")) << "the first active one, depth first";
    EXPECT_EQ(s.find_all_with_tag("Car"), (std::vector<engine::game_object*>{s.find("Canvas/Other"), s.find("Last")}));
    EXPECT_EQ(s.find_with_tag("Knob"), s.find("Canvas/Settings/Music"));
    EXPECT_EQ(s.find_with_tag("Nobody"), nullptr);
    // Changes what the component searches below can see: this object carries the probe labelled
    // first.
    s.find("Canvas/Other")->set_active(false);
    EXPECT_EQ(s.find_with_tag("Car"), s.find("Last"));

    ASSERT_NE(s.find_component<probe>(), nullptr);
    // Of the three probes, hidden was never active and first has just been switched off, which
    // leaves second.
    EXPECT_EQ(s.find_component<probe>()->label, "second");
    EXPECT_EQ(s.find_components<probe>().size(), 1u);
    // Passing true brings the inactive ones back into the result.
    EXPECT_EQ(s.find_components<probe>(true).size(), 3u);
    EXPECT_EQ(s.find_component<marker>(), nullptr);
}

}  // namespace
}  // namespace enginetest

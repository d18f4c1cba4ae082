// The primitive meshes and the drawing matrices.
#include <cmath>

#include "engine/backends/sdl_gles/font_atlas.h"
#include "engine/backends/sdl_gles/primitive_mesh.h"
#include "engine/matrix.h"

#include <gtest/gtest.h>

namespace {

using engine::mesh_kind;
using engine::vec3;

// Each test of this suite runs once for every mesh kind listed in the instantiation below.
class Primitive : public ::testing::TestWithParam<mesh_kind> {};

TEST_P(Primitive, UnitSizedWithFacesWoundForTheFrontFaceRule) {
    auto m = engine::gles::build_primitive(GetParam());
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // The bounds start inside out, so the first vertex replaces both of them.
    vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (auto& v : m.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        EXPECT_NEAR(engine::length(v.normal), 1, 1e-4);
    }
    EXPECT_NEAR(hi.x - lo.x, 1, 1e-4);
    EXPECT_NEAR(hi.z - lo.z, 1, 1e-4);
    // A plane is flat, so its height is 0 where the other kinds have 1.
    EXPECT_NEAR(hi.y - lo.y, GetParam() == mesh_kind::plane ? 0 : 1, 1e-4);
    // Counter-clockwise on screen seen from outside: corners turn against the outward normal.
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        auto& a = m.vertices[m.indices[i]];
        auto& b = m.vertices[m.indices[i + 1]];
        auto& c = m.vertices[m.indices[i + 2]];
        // Example: a floor triangle a (0,0,0), b (1,0,0), c (0,0,1) with normals up. The edges'
        // cross product is (0,-1,0) and the normals sum to (0,3,0), so the dot product is -3 and
        // the winding passes.
        vec3 turn = engine::cross(b.position - a.position, c.position - a.position);
        // A triangle with no area has no direction to turn in; its dot product would be about 0
        // and fail the strict comparison.
        if (engine::length(turn) < 1e-9f) continue;
        EXPECT_LT(engine::dot(turn, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(All, Primitive,
                         ::testing::Values(mesh_kind::box, mesh_kind::cylinder, mesh_kind::sphere, mesh_kind::plane, mesh_kind::wheel));

TEST(Wheel, TurnsOnAnAxleAlongXWithADarkTyreAndARimInTheMaterialColour) {
    auto m = engine::gles::build_primitive(mesh_kind::wheel);
    // Takes the darkest shade found on the tread. If no vertex matched, it would stay 1 and fail
    // the check below, so a missing tread can't pass.
    float tread = 1;
    bool rim_in_full_colour = false;
    for (auto& v : m.vertices) {
        // The tread faces away from the axle; the rim faces along it.
        if (std::fabs(v.normal.x) < 1e-3f && engine::length(vec3{0, v.position.y, v.position.z}) > 0.49f) tread = std::min(tread, v.shade);
        if (std::fabs(v.normal.x) > 0.99f && v.shade == 1) rim_in_full_colour = true;
    }
    EXPECT_LT(tread, 0.3f);
    EXPECT_TRUE(rim_in_full_colour);
}

// The view looks along positive z: the near distance 0.5 lands on depth -1 and the far distance
// 200 on 1.
TEST(Matrices, PerspectiveMapsNearAndFarToTheDepthRange) {
    auto p = engine::perspective(60, 16.0f / 9, 0.5f, 200);
    EXPECT_NEAR(engine::transform_point(p, {0, 0, 0.5f}).z, -1, 1e-4);
    EXPECT_NEAR(engine::transform_point(p, {0, 0, 200}).z, 1, 1e-3);
    // The top of the view at 60 degrees: y = tan(30°) × z.
    EXPECT_NEAR(engine::transform_point(p, {0, std::tan(30 * engine::deg_to_rad) * 10, 10}).y, 1, 1e-4);
    // Half the height is 5 and the aspect 2, so half the width is 10 and the point (10, 5) is the
    // view's corner. Its z of 51 is midway between 1 and 101, hence depth 0.
    auto o = engine::orthographic(5, 2, 1, 101);
    vec3 c = engine::transform_point(o, {10, 5, 51});
    EXPECT_NEAR(c.x, 1, 1e-5);
    EXPECT_NEAR(c.y, 1, 1e-5);
    EXPECT_NEAR(c.z, 0, 1e-5);
}

TEST(Matrices, ViewUndoesTheCameraPoseAndNormalsStayPerpendicular) {
    engine::quat r = engine::from_euler({20, -35, 10});
    vec3 eye{3, 4, -5};
    auto round_trip = engine::view_from(eye, r) * engine::trs(eye, r, {1, 1, 1});
    // A view matrix times the pose it was made from must give the identity, which is what a
    // default mat4 holds.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(round_trip.m[i], engine::mat4{}.m[i], 1e-5);
    EXPECT_NEAR(engine::transform_point(engine::view_looking(eye, {0, 0, 1}), eye + vec3{0, 0, 7}).z, 7, 1e-5);

    // A surface squashed in y: its normal must stay perpendicular to the squashed surface.
    auto model = engine::trs({}, engine::from_euler({0, 0, 30}), {1, 0.2f, 1});
    // Before the turn, the squash takes the direction (1,-1) to (1,-0.2). A right normal goes from
    // (1,1) to (1,5), and 1 - 1 = 0; squashed like the surface it would be (1,0.2), and the dot
    // product 0.96.
    vec3 along = engine::transform_direction(model, engine::normalized(vec3{1, -1, 0}));
    auto n = engine::normal_matrix(model);
    vec3 local_n = engine::normalized(vec3{1, 1, 0});
    // The 3x3 matrix is stored column by column, so the x row is entries 0, 3 and 6.
    vec3 world_n{n.m[0] * local_n.x + n.m[3] * local_n.y + n.m[6] * local_n.z,
                 n.m[1] * local_n.x + n.m[4] * local_n.y + n.m[7] * local_n.z,
                 n.m[2] * local_n.x + n.m[5] * local_n.y + n.m[8] * local_n.z};
    EXPECT_NEAR(engine::dot(world_n, along), 0, 1e-5);
}

class Font : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font = engine::gles::font_atlas::load(engine::gles::font_path(), error);
        // Skipping in SetUp also skips the test body, so the tests below can use font without
        // checking it.
        if (!font) GTEST_SKIP() << error;
    }
    std::unique_ptr<engine::gles::font_atlas> font;
};

TEST_F(Font, TurkishLettersHaveGlyphsAndBrokenBytesReadAsQuestionMarks) {
    std::string s = "şĞı\xff";
    // next_code_point moves i on itself. It must do so for the broken byte too, or the loop would
    // not end: 7 bytes give 4 code points.
    std::size_t i = 0;
    std::vector<std::uint32_t> cps;
    while (i < s.size()) cps.push_back(engine::gles::font_atlas::next_code_point(s, i));
    EXPECT_EQ(cps, (std::vector<std::uint32_t>{0x15F, 0x11E, 0x131, '?'}));
    EXPECT_GT(font->measure(24, "ş"), font->measure(24, "ı"));
    std::vector<engine::gles::glyph_quad> q;
    font->layout_line(24, "İĞ", 0, 100, q);
    ASSERT_EQ(q.size(), 2u);
    // y grows upwards from the baseline at 100, so the top must lie above 116.8.
    EXPECT_GT(q[0].y1, 100 + 24 * 0.7f) << "the dotted capital rises well above the baseline";
}

TEST_F(Font, WrapBreaksAtSpacesWithinTheWidth) {
    // The 2 units of slack allow for rounding but leave no room for another word, so each line
    // holds the phrase once, without the space it broke at.
    float word = font->measure(20, "PARK HERE");
    auto lines = font->wrap(20, "PARK HERE PARK HERE PARK HERE", word + 2);
    ASSERT_EQ(lines.size(), 3u);
    for (auto& l : lines) {
        EXPECT_EQ(l.text, "PARK HERE");
        EXPECT_LE(l.width, word + 2);
    }
    EXPECT_EQ(font->wrap(20, "a\nb", 1000).size(), 2u);
    EXPECT_EQ(font->wrap(20, "UNBREAKABLEWORD", 5).size(), 1u) << "a word wider than the line stands alone";
}

TEST_F(Font, GlyphsArePackedAsTextsUseThemAndAFullAtlasGrowsKeepingThem) {
    // A fresh size holds only what was asked for; a new glyph changes the version to upload.
    const auto& a = font->size_for(120, "AB");
    // The version and width are copied because a is a reference, and later calls may change the
    // atlas behind it.
    const std::uint64_t first = a.version;
    const int side = a.width;
    std::vector<engine::gles::glyph_quad> before;
    font->layout_line(120, "A", 0, 0, before);
    // The same letters in another order add no glyph.
    EXPECT_EQ(font->size_for(120, "BA").version, first) << "nothing new: no upload";
    EXPECT_NE(font->size_for(120, "C").version, first);

    // Every supported letter at a large size cannot fit the first atlas: it grows, and a glyph
    // packed before still draws the same size and advance.
    std::string all;
    // The printable ASCII characters, without the space.
    for (std::uint32_t cp = 33; cp < 127; ++cp) all += static_cast<char>(cp);
    all += "çğıöşüÇĞİÖŞÜ";
    const float width = font->measure(120, "A");
    const auto& grown = font->size_for(120, all);
    EXPECT_GT(grown.width, side);
    std::vector<engine::gles::glyph_quad> after;
    font->layout_line(120, "A", 0, 0, after);
    ASSERT_EQ(after.size(), 1u);
    ASSERT_EQ(before.size(), 1u);
    // Only sizes are compared: the s and t coordinates are fractions of the atlas, so they change
    // when it grows.
    EXPECT_FLOAT_EQ(after[0].x1 - after[0].x0, before[0].x1 - before[0].x0);
    EXPECT_FLOAT_EQ(font->measure(120, "A"), width);
    // The glyph's pixels are in the grown atlas where its quad points.
    int x = static_cast<int>((after[0].s0 + after[0].s1) / 2 * static_cast<float>(grown.width));
    int y0 = static_cast<int>(std::min(after[0].t0, after[0].t1) * static_cast<float>(grown.height));
    int y1 = static_cast<int>(std::max(after[0].t0, after[0].t1) * static_cast<float>(grown.height));
    int covered = 0;
    for (int y = y0; y < y1; ++y) covered += grown.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(grown.width) + static_cast<std::size_t>(x)] > 128;
    EXPECT_GT(covered, 10);
}

}  // namespace

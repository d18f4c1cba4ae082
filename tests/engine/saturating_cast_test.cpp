// The one float-to-int conversion of game values: truncation inside the range, the range's ends
// beyond it, 0 for NaN; never the undefined behaviour of a plain cast.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/math.h"
#include "engine/type_registry.h"

namespace {

using engine::saturating_cast;
constexpr int int_max = std::numeric_limits<int>::max();
constexpr int int_min = std::numeric_limits<int>::min();
constexpr float inf = std::numeric_limits<float>::infinity();

struct float_case {
    float in;
    int out;
};

TEST(SaturatingCast, FloatsToIntTruncateInsideAndHoldAtTheEnds) {
    const float_case cases[] = {
        {0.0f, 0},           {-0.0f, 0},           {2.9f, 2},
        {-2.9f, -2},         {1e9f, 1000000000},   {2147483520.0f, 2147483520},  // the last float below 2^31
        {2147483648.0f, int_max}, {-2147483648.0f, int_min}, {3e9f, int_max},
        {-3e9f, int_min},    {1e38f, int_max},     {-1e38f, int_min},
        {inf, int_max},      {-inf, int_min},      {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(saturating_cast<int>(c.in), c.out) << c.in;
}

TEST(SaturatingCast, DoublesAndOtherIntegerTypes) {
    EXPECT_EQ(saturating_cast<int>(2147483647.0), int_max);
    EXPECT_EQ(saturating_cast<int>(2147483647.9), int_max);
    EXPECT_EQ(saturating_cast<int>(2147483646.9), 2147483646);
    EXPECT_EQ(saturating_cast<int>(-2147483648.9), int_min);
    EXPECT_EQ(saturating_cast<std::int64_t>(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(saturating_cast<std::int64_t>(-9.3e18), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(saturating_cast<std::uint8_t>(300.0f), 255);
    EXPECT_EQ(saturating_cast<std::uint8_t>(-1.0f), 0);
    EXPECT_EQ(saturating_cast<std::uint32_t>(inf), std::numeric_limits<std::uint32_t>::max());
    static_assert(saturating_cast<int>(-7.5) == -7, "usable in constant expressions");
}

// A scene's button may pass any float to an operation that takes an int.
TEST(SaturatingCast, OperationArgumentsGivenAsFloatsToAnInt) {
    const float_case cases[] = {{7.9f, 7}, {1e30f, int_max}, {-inf, int_min}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        int out = -1;
        ASSERT_TRUE(engine::convert_arg(engine::op_arg{c.in}, out)) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
}

}  // namespace

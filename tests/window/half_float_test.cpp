// Floats packed as the half floats the low quality lamps reach the GL in.
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "engine/backends/sdl_gles/gl_program.h"

namespace {

TEST(HalfFloats, PackAsGlslUnpacksThemLowFirst) {
    struct packed {
        float value;
        std::uint32_t half;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const packed& p : {packed{0, 0x0000}, packed{-0.0f, 0x8000}, packed{1, 0x3c00}, packed{-2, 0xc000},
                            packed{0.5f, 0x3800}, packed{65504, 0x7bff}, packed{1e6f, 0x7bff}, packed{-inf, 0xfbff},
                            packed{nan, 0x7e00}, packed{6.103515625e-05f, 0x0400},  // the smallest normal
                            packed{5.9604645e-08f, 0x0001},  // the smallest subnormal
                            packed{1.0009766f, 0x3c01}, packed{0.33333334f, 0x3555}, packed{2047.5f, 0x6800}})
        EXPECT_EQ(engine::gles::pack_halves(p.value, 0), p.half) << p.value;
    EXPECT_EQ(engine::gles::pack_halves(1, -2), 0xc0003c00u);
}

}  // namespace

// The shapes the renderer draws for named UI sprites: every name reaches its shape, and each
// icon is a figure of its own (neither empty nor a filled square, and unlike the others).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/sdl_gles/ui_sprites.h"

namespace {

using engine::gles::sprite_shape;

// Averages the alpha bytes, at offsets 3, 7, 11 and so on, into a share from 0 (transparent) to 1
// (opaque). A 4 by 4 image with 8 opaque pixels gives 2040 / (255 * 16) = 0.5. An image without
// pixels gives 0/0, a NaN that fails both bounds below.
float covered(const engine::texture_image& t) {
    long sum = 0;
    for (std::size_t i = 3; i < t.rgba.size(); i += 4) sum += t.rgba[i];
    return static_cast<float>(sum) / (255.0f * static_cast<float>(t.width * t.height));
}

TEST(UiSprites, EachIconIsAFigureOfItsOwn) {
    const std::vector<std::pair<std::string, sprite_shape>> icons = {
        {"icon_gas", sprite_shape::gas},   {"icon_brake", sprite_shape::brake}, {"icon_horn", sprite_shape::horn},
        {"icon_door", sprite_shape::door}, {"icon_pause", sprite_shape::pause}, {"icon_camera", sprite_shape::camera},
        {"icon_gamescore", sprite_shape::gamescore}, {"icon_money", sprite_shape::money}, {"icon_coins", sprite_shape::coins},
        {"icon_bus", sprite_shape::bus},   {"icon_truck", sprite_shape::truck}, {"icon_car", sprite_shape::car},
    };
    // Filled in the order of icons, so the same index finds an image here and its name there when
    // a pair turns out equal.
    std::vector<engine::texture_image> made;
    for (const auto& [name, shape] : icons) {
        SCOPED_TRACE(name);
        EXPECT_EQ(engine::gles::shape_for_sprite(name), shape);
        made.push_back(engine::gles::make_shape(shape));
        const float c = covered(made.back());
        EXPECT_GT(c, 0.08f) << "something to see";
        EXPECT_LT(c, 0.7f) << "a figure, not a block";
        EXPECT_EQ(engine::gles::slice_border(shape), 0) << "icons stretch whole";
    }
    // Starting j at i + 1 compares each pair once and no image with itself: 66 pairs for 12 icons.
    for (std::size_t i = 0; i < made.size(); ++i)
        for (std::size_t j = i + 1; j < made.size(); ++j)
            EXPECT_NE(made[i].rgba, made[j].rgba) << icons[i].first << " and " << icons[j].first;
    EXPECT_EQ(engine::gles::shape_for_sprite("button"), sprite_shape::rounded) << "the buttons' rounded corners";
    // The icon_ prefix alone earns no shape; an unlisted name has to come back as none.
    EXPECT_EQ(engine::gles::shape_for_sprite("icon_unknown"), sprite_shape::none);
}

}  // namespace

// The towns' textures are drawn in code: every name the materials use is made, the same pixels
// each time, and a texture the game set under that name first is left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/world_textures.h"

namespace {

TEST(WorldTextures, EachIsAValidImageDrawnTheSameEveryTime) {
    for (const std::string& name : engine::world_texture_names()) {
        engine::texture_image a = engine::make_world_texture(name), b = engine::make_world_texture(name);
        ASSERT_TRUE(a.valid()) << name;
        EXPECT_EQ(a.width, a.height) << name;
        EXPECT_EQ(a.rgba, b.rgba) << name;
        // Not one flat colour: each carries a pattern.
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i + 3 < a.rgba.size() && colours.size() < 3; i += 4)
            colours.insert(a.rgba[i] | a.rgba[i + 1] << 8 | a.rgba[i + 2] << 16);
        EXPECT_GE(colours.size(), 3u) << name;
    }
    EXPECT_FALSE(engine::make_world_texture("no such texture").valid());
}

TEST(WorldTextures, AddingKeepsATextureAlreadySet) {
    engine::texture_library library;
    library.set("road", engine::make_solid_texture({1, 0, 0, 1}));
    engine::add_world_textures(library);
    for (const std::string& name : engine::world_texture_names()) EXPECT_NE(library.find(name), nullptr) << name;
    EXPECT_EQ(library.find("road")->width, 1);
}

TEST(WorldTextures, EveryTextureTheMaterialsNameIsMade) {
    std::ifstream in(std::filesystem::path(DRIVESIM_ASSETS_DIR) / "materials.json");
    auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object());
    const auto names = engine::world_texture_names();
    const std::set<std::string> made(names.begin(), names.end());
    for (auto& [material, props] : doc.items())
        for (const char* key : {"_MainTex", "_EmissionMap", "_DetailAlbedoMap"})
            if (props.contains(key)) {
                EXPECT_TRUE(made.contains(props[key].get<std::string>())) << material << "." << key;
            }
}

}  // namespace

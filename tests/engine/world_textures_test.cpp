// The towns' textures are drawn in code: every name the materials use is made, the same pixels
// each time, and a texture the game set under that name first is left alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/world_textures.h"

namespace {

// Textures are made by name, held in a library and optionally kept on disk, and these tests follow
// that path. The first ones draw images directly and compare them with the name list and the
// materials file. The library tests then check that a lazy recipe runs at the first lookup and not
// before, and gives way to a texture set under its name. The cache tests give each case its own
// temporary folder, look a texture up to have it written, and use new library objects to stand for
// later starts of the program.
TEST(WorldTextures, EachIsAValidImageDrawnTheSameEveryTime) {
    for (const std::string& name : engine::world_texture_names()) {
        engine::texture_image a = engine::make_world_texture(name), b = engine::make_world_texture(name);
        ASSERT_TRUE(a.valid()) << name;
        EXPECT_EQ(a.width, a.height) << name;
        EXPECT_EQ(a.rgba, b.rgba) << name;
        // Not one flat colour: each carries a pattern.
        std::set<std::uint32_t> colours;
        // Each pixel is four bytes, of which the first three are packed into one number; alpha is
        // left out, so a change in opacity alone does not count as a pattern. The scan stops at
        // the third colour, which is all the check needs.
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
    // The solid texture is one pixel wide. A drawn one is square and has at least three colours,
    // so it cannot be that narrow, and the width tells which of the two is held.
    EXPECT_EQ(library.find("road")->width, 1);
}

TEST(WorldTextures, EveryTextureTheMaterialsNameIsMade) {
    std::ifstream in(std::filesystem::path(DRIVESIM_ASSETS_DIR) / "materials.json");
    // With exceptions turned off, an absent or malformed file gives a discarded value instead of
    // throwing, and the is_object check reports it.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object());
    const auto names = engine::world_texture_names();
    const std::set<std::string> made(names.begin(), names.end());
    // The texture keys are optional, so a material is checked only for those it has.
    for (auto& [material, props] : doc.items())
        for (const char* key : {"_MainTex", "_EmissionMap", "_DetailAlbedoMap"})
            if (props.contains(key)) {
                EXPECT_TRUE(made.contains(props[key].get<std::string>())) << material << "." << key;
            }
}

TEST(TextureLibrary, ALazyTextureIsMadeOnItsFirstLookupOnly) {
    engine::texture_library library;
    int made = 0;
    // The counter shows when the recipe runs: still 0 after contains and made, and 1 after two
    // lookups.
    ASSERT_TRUE(library.set_lazy("stripes", [&] {
        ++made;
        return engine::make_checker_texture(4, 2, {1, 1, 1, 1}, {0, 0, 0, 1});
    }));
    EXPECT_TRUE(library.contains("stripes"));
    EXPECT_FALSE(library.made("stripes"));
    EXPECT_EQ(made, 0);
    // The version is already set before any pixels exist, and is compared again after the lookups.
    std::uint64_t version = library.version("stripes");
    EXPECT_NE(version, 0u);
    ASSERT_NE(library.find("stripes"), nullptr);
    ASSERT_NE(library.find("stripes"), nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(library.made("stripes"));
    // Making it is not replacing it: a renderer that uploaded nothing yet uploads once.
    EXPECT_EQ(library.version("stripes"), version);
    // A name held already is not taken over.
    EXPECT_FALSE(library.set_lazy("stripes", [] { return engine::make_solid_texture({1, 0, 0, 1}); }));
    // The checker is 4 wide and the refused solid one would be 1 wide, so the first recipe's image
    // is still there.
    EXPECT_EQ(library.find("stripes")->width, 4);
}

TEST(TextureLibrary, ARecipeThatMakesNoImageLeavesTheNameOut) {
    engine::texture_library library;
    // A default image is not valid. The failed lookup removes the name, so a later one gives null
    // as well.
    library.set_lazy("broken", [] { return engine::texture_image{}; });
    EXPECT_EQ(library.find("broken"), nullptr);
    EXPECT_FALSE(library.contains("broken"));
    EXPECT_EQ(library.find("broken"), nullptr);
}

TEST(TextureLibrary, SettingANameReplacesItsRecipe) {
    engine::texture_library library;
    bool made = false;
    library.set_lazy("sign", [&] {
        made = true;
        return engine::make_solid_texture({0, 1, 0, 1});
    });
    library.set("sign", engine::make_solid_texture({1, 0, 0, 1}));
    ASSERT_NE(library.find("sign"), nullptr);
    // The image that was set is red; the recipe's green would have 0 in this byte.
    EXPECT_EQ(library.find("sign")->rgba[0], 255);
    EXPECT_FALSE(made);
}

class WorldTextureCache : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X characters in place, so it needs a writable string of its own
        // rather than a constant.
        std::string tmpl = (std::filesystem::temp_directory_path() / "drivesim-textures-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path file(const std::string& name) const { return dir_ / "textures" / (name + ".rgba"); }
    // A file that cannot be opened gives an empty vector, so callers check the size before relying
    // on the content.
    static std::vector<char> bytes_of(const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Creates the folder if needed and replaces the whole file. The stream is a temporary, so it
    // is flushed and closed before the function returns and a library can read the bytes straight
    // away.
    static void write(const std::filesystem::path& f, const std::vector<char>& bytes) {
        std::filesystem::create_directories(f.parent_path());
        std::ofstream(f, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path dir_;
};

TEST_F(WorldTextureCache, NothingIsDrawnBeforeItIsShownAndWhatIsDrawnIsKept) {
    engine::texture_library library;
    engine::add_world_textures(library, dir_.string());
    for (const std::string& name : engine::world_texture_names()) EXPECT_FALSE(library.made(name)) << name;
    // Registering the names touches no disk; even the folder waits for the first texture looked
    // up.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "textures"));
    ASSERT_NE(library.find("fence"), nullptr);
    EXPECT_EQ(library.find("fence")->rgba, engine::make_world_texture("fence").rgba);
    EXPECT_TRUE(std::filesystem::exists(file("fence")));
    EXPECT_FALSE(std::filesystem::exists(file("road")));
    // The finished file stands under its own name, with no partial file left beside it.
    EXPECT_FALSE(std::filesystem::exists(file("fence").string() + ".part"));
}

TEST_F(WorldTextureCache, ANextStartReadsTheKeptPixels) {
    {
        engine::texture_library first;
        engine::add_world_textures(first, dir_.string());
        ASSERT_NE(first.find("bark"), nullptr);
    }
    // Pixels of its own in the kept file show that the next start reads it rather than drawing.
    std::vector<char> kept = bytes_of(file("bark"));
    ASSERT_GT(kept.size(), 16u);
    // The first 16 bytes are the header and stay as they are, and the length does not change, so
    // the file still passes as a good one with different pixels.
    for (std::size_t i = 16; i < kept.size(); ++i) kept[i] = 7;
    write(file("bark"), kept);
    engine::texture_library next;
    engine::add_world_textures(next, dir_.string());
    const engine::texture_image* bark = next.find("bark");
    ASSERT_NE(bark, nullptr);
    EXPECT_EQ(bark->rgba.front(), 7);
    EXPECT_EQ(bark->rgba.back(), 7);
}

TEST_F(WorldTextureCache, AShortDamagedOrOutdatedFileIsDrawnAgainAndReplaced) {
    {
        engine::texture_library first;
        engine::add_world_textures(first, dir_.string());
        ASSERT_NE(first.find("bark"), nullptr);
    }
    const std::vector<char> good = bytes_of(file("bark"));
    ASSERT_GT(good.size(), 16u);
    auto older = good;
    // Byte 4 carries the recipe number. Any value other than the current one makes the file
    // outdated, and here it is one higher.
    older[4] = static_cast<char>(engine::world_texture_recipe + 1);
    auto huge = good;
    huge[10] = 0x7f;  // a width far beyond what the file holds
    auto not_ours = good;
    not_ours[0] = 'X';
    const std::vector<std::vector<char>> cases = {
        {good.begin(), good.begin() + 100},  // cut short
        {good.begin(), good.begin() + 3},    // not even a header
        older, huge, not_ours, {},
    };
    const auto fresh = engine::make_world_texture("bark").rgba;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Each round damages the file anew and uses a new library, since one that already held the
        // texture would not go back to the disk.
        write(file("bark"), cases[i]);
        engine::texture_library library;
        engine::add_world_textures(library, dir_.string());
        const engine::texture_image* bark = library.find("bark");
        ASSERT_NE(bark, nullptr) << "case " << i;
        EXPECT_EQ(bark->rgba, fresh) << "case " << i;
        // The rewritten file matches the first one byte for byte, so both its header and its
        // pixels are the same each time.
        EXPECT_EQ(bytes_of(file("bark")), good) << "case " << i;
    }
}

TEST_F(WorldTextureCache, AnUnwritableFolderStillShowsTheTextures) {
    // A file where the cache's folder would be: nothing can be kept, everything is still drawn.
    std::ofstream(dir_ / "textures") << "in the way";
    engine::texture_library library;
    engine::add_world_textures(library, dir_.string());
    ASSERT_NE(library.find("fence"), nullptr);
    EXPECT_EQ(library.find("fence")->rgba, engine::make_world_texture("fence").rgba);
}

}  // namespace

// A mesh drawn with a material that materials.json does not define renders plain white: every
// material the scenes and templates name must be defined there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

using nlohmann::json;

// Gathers the material names used by MeshRenderer components in the listed scenes and the template
// files, then looks each up as a key of materials.json. Parsing runs without exceptions, so a
// broken file comes back as a discarded value and the test can name it. The object tree is walked
// recursively into one set per file.
json load(const std::filesystem::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in.good()) << file;
    return json::parse(in, nullptr, false);
}

void drawn_materials(const json& o, std::set<std::string>& out) {
    if (!o.is_object()) return;
    // A renderer without a material field adds the empty name, which must then be defined like the
    // others.
    if (o.contains("components"))
        for (const json& c : o["components"])
            if (c.value("type", "") == "MeshRenderer") out.insert(c.value("material", ""));
    if (o.contains("children"))
        for (const json& k : o["children"]) drawn_materials(k, out);
}

TEST(SceneMaterials, EveryDrawnMaterialIsDefined) {
    const std::filesystem::path assets(DRIVESIM_ASSETS_DIR);
    const json defined = load(assets / "materials.json");
    ASSERT_TRUE(defined.is_object());
    std::set<std::filesystem::path> files;
    const json build_list = load(assets / "scenes/build_list.json");
    for (const json& s : build_list.value("scenes", json::array()))
        files.insert(assets / "scenes" / s["file"].get<std::string>());
    for (const auto& e : std::filesystem::recursive_directory_iterator(assets / "templates"))
        if (e.path().extension() == ".json") files.insert(e.path());
    // Keeps the test from passing on a nearly empty file list.
    ASSERT_GT(files.size(), 20u);
    for (const auto& file : files) {
        const json doc = load(file);
        ASSERT_FALSE(doc.is_discarded()) << file;
        std::set<std::string> used;
        // Covers a file whose root is itself an object with components.
        drawn_materials(doc, used);
        for (const char* key : {"objects", "templates"})
            if (doc.contains(key))
                for (const json& o : doc[key]) drawn_materials(o, used);
        for (const std::string& m : used) EXPECT_TRUE(defined.contains(m)) << m << " in " << file.filename();
    }
}

}  // namespace
